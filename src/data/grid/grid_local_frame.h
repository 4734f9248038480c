// The local frame of a grid: x and y along its rows and columns from its
// origin, z above the origin's elevation. The 3D grid's frame when is3D is
// set, else the 2D grid's.
#pragma once

void gdWorldToGridFrame(double x, double y, double z, double* gx, double* gy, double* gz, int is3D);
void gdGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D);
