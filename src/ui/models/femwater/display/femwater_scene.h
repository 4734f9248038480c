// FEMWATER's part of the scene: the boundary conditions' symbol legend,
// registered with the render core.
#pragma once

void fwConnectScene();
