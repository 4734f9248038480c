// The grids' part of the scene: the drawers of the 2D and 3D grid and of
// the grid frame, their steps of the extents walk, the on-screen flags of
// nodes and cells, the grids' local frames and View Previous in the ortho
// mode, registered with the render core.
#pragma once

void gdConnectScene();
