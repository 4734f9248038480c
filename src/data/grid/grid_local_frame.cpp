/*
 * Converts points between the world and a grid's own frame. Each direction refreshes its matrix in
 * the grid header before using it; the origin is removed before turning into the frame and added
 * after turning out, while z is only shifted.
 */
#include "data/grid/grid_local_frame.h"

#include "data/grid/grid.h"
#include "data/grid/grid_internal.h"
#include "foundation/transform.h"

void gdWorldToGridFrame(double x, double y, double z, double* gx, double* gy, double* gz, int is3D) {
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    fdComputeWorldToGridMatrix(&grid);
    double v[4] = {x - grid.originX, y - grid.originY, 0.0, 0.0};
    utMtxTransformVector4(v, grid.worldToGrid);
    *gx = v[0];
    *gy = v[1];
    *gz = z - grid.originZ;
}

void gdGridFrameToWorld(double gx, double gy, double gz, double* x, double* y, double* z, int is3D) {
    GridHeader& grid = is3D ? gd3DGrid : gd2DGrid;
    fdComputeGridToWorldMatrix(&grid);
    gdi::turnToWorld(grid, gx, gy, gz, x, y, z);
}
