// What the plot axes' layout, lists and dialog share inside the module:
// the grid whose origin or frame the axes follow, and the candidate test.
#pragma once

// The 3D (origin 1) or 2D (origin 2) grid exists.
bool axiGridExists(int origin);
// The axes follow the local frame of the grid named by the origin (local
// coordinates chosen and that grid present).
bool axiUsesLocalFrame();
// The grid flag of the frame calls: 1 for the 3D grid.
int axiGridFlag();
// The offset that ranges and numbers are measured from: the grid's origin
// in world coordinates, else zero.
void axiOriginOffset(double o[3]);
// A point or a direction (normalised) out of the grid frame into world
// coordinates, and a point into the frame; unchanged in world coordinates.
void axiFromGridFrame(double p[3]);
void axiIntoGridFrame(double p[3]);
void axiDirectionFromGridFrame(const double in[3], double out[3]);
bool axiIsCandidate(int axis);
