// Connects the selection module to the layers below it.
#pragma once

// The rubber bands of direct input are drawn with the selection marker
// style; polyline input snaps to the drawing grid through the view.
void seConnectSelection();
// The selection markers are the last slot of the scene pass.
void seConnectScene();
// The selections behind data/common/selection_hooks.h: deleted records leave
// them.
void seConnectUpkeep();
