// The materials' part of the scene: their symbol legend, registered with
// the render core.
#pragma once

void mlConnectScene();
