// The TIN through the 2D mesh with elevations from borehole data, as the
// borehole module's TIN commands offer it.
#pragma once

// Mode 0 (waterTable false): the selected contacts; mode 1: the water table
// of every hole that has one. A new TIN (through the TIN attributes dialog)
// gets the mesh's corner nodes and split elements, their elevations by
// natural neighbour interpolation from the points, and the points
// themselves. True when it failed or was cancelled: no new TIN is left
// then, and the TIN active before is active again.
bool bmMakeTinFrom2DMesh(bool waterTable);
