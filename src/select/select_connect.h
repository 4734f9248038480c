// Connects the selection module to the layers below it.
#pragma once

// The rubber bands of direct input are drawn with the selection marker
// style the user picks.
void seConnectSelection();
