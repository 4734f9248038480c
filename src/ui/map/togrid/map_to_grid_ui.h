// The map's services to the grids and meshes as the interface gives them:
// the extents a new grid starts from, what the grid builders read of the
// map, and the Map -> 2D Mesh command.
#pragma once

#include <vector>

#include "work/map/togrid/map_to_grid.h"

struct GridMapCoverage;

// The minimum and maximum x, y, z of the current coverage's plain points,
// nodes and vertices, as they are; false when it has none.
bool feGetActiveCoverageExtents(double minimum[3], double maximum[3]);
// The coverages of the type with their refine points, the current one
// flagged.
std::vector<GridMapCoverage> feGetRefineCoverages(int type);
// The extents proposed for a new grid: the current coverage's features with
// 5 % margins (the middle two-thirds of the view window when it has none),
// z widened. True when each maximum is at least its minimum.
bool feComputeGridExtentsFromMap(double* xMin, double* yMin, double* zMin, double* xMax, double* yMax, double* zMax);

// Map -> 2D Mesh: the current coverage must be a 2D mesh coverage with
// polygons; the mesh generator's dialog and conversion follow. False when
// refused or cancelled.
bool feMapTo2DMesh();

// The mesh generator's side of Map -> 2D Mesh, filled by that subsystem when
// it connects itself; while empty the command is refused loudly.
struct MapMeshHooks {
    // The "Map -> 2D Mesh" options dialog; true for OK.
    bool (*myMapToMeshDialog)() = nullptr;
    // Meshes the current coverage's polygons; true when a mesh was made.
    bool (*myConvertMapToMesh)() = nullptr;
};
extern MapMeshHooks feMeshHooks;

// Fills the grids' map source and the rest of this module's wiring.
void feConnectMapToGrid();
