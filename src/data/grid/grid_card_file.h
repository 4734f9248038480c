// The 2D and 3D grid files: type, axes, origin, rotation, grid lines and
// per cell its material, activity and visibility ("GRID2D" or "GRID3D"
// first).
#pragma once

#include <cstdio>

// Read the open file and build the grid of that kind from it. The old grid
// is deleted only once the whole file was read and found sound. 0 when the
// grid was built, 1 when reading stopped (after a message; the old grid
// then stays). The caller closes the file; name is used in messages.
int daiRead2DGridData(std::FILE* file, const char* name);
int daiRead3DGridData(std::FILE* file, const char* name);

// Write the grid to the file at path; true when the file was written.
bool daiWrite2DGridData(const char* path);
bool daiWrite3DGridData(const char* path);
