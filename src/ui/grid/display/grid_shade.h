// The grids in the rendered pictures: the 2D grid's material zones (with
// the map image where it is draped on the grid), the 3D grid's cell faces
// per material zone, inactive cells where they are shown, the 3D grid's
// shell lines, both grids' vector arrows and their orientation symbols.
#pragma once

// Fills the grids' groups of the rendered pictures.
void gdConnectShading();
