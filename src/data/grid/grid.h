// Grid records: the headers of the one 2D and the one 3D grid, their cells
// and nodes, the index-to-id rules and the node and cell geometry.
//
// Each index direction i, j (k) of a grid runs along one world axis named
// by a signed code: 1 x, 2 y, 3 z, negative when the index decreases along
// the axis. Ids are 1-based, j fastest, then i, then k; the header's record
// arrays are indexed by id - 1. Cells (kind -4) and nodes (kind -3) are
// pooled records.
#pragma once

#include <cstdint>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/types.h"

struct Material;
struct MaterialZone;

struct ModflowCellValues;
struct TransportCellData;
struct ModpathCellValues;

// The model values hung on a grid cell: one heap block per model, each
// present or none, all freed with std::free (the transport block's species
// array too).
struct CellModelData {
    ModflowCellValues* modflowValues;
    TransportCellData* transportValues;
    ModpathCellValues* particleValues;
};

struct GridCell {
    std::int32_t id;
    std::int16_t i, j, k;
    Material* material;
    std::uint8_t active;
    std::uint8_t faceFlags;
    std::uint8_t shown;
    std::uint8_t selected;
    std::uint8_t onScreen;
    std::uint8_t candidate;  // scratch of the cross-section cut: the cell's box meets the cut's
    CellModelData* modelData;
};

struct GridNode {
    std::int32_t id;
    std::int16_t i, j, k;
    float value;      // active scalar value
    float vector[3];  // active vector value
    std::uint8_t active;
    std::uint8_t contourFlag;
    std::uint8_t shown;
    std::uint8_t selected;
    std::uint8_t onScreen;
};

struct GridHeader {
    std::int32_t type;  // 0 mesh-centred (values at nodes), 1 cell-centred
    std::int32_t codeI, codeJ, codeK;
    double originX, originY, originZ;
    double angle;  // rotation about z through the origin, degrees
    double lengthX, lengthY, lengthZ;
    Mtx4x4 gridToWorld;  // refreshed from the angle before every use
    Mtx4x4 worldToGrid;
    std::int32_t countX, countY, countZ;  // cells along world x, y, z
    double* coordX;  // grid-line coordinates, count + 1 each; null for count 0
    double* coordY;
    double* coordZ;
    GridCell** cells;  // by id - 1
    GridNode** nodes;  // by id - 1
    MaterialZone* materialZones;
    std::int32_t materialZoneCount;
    void* shellDisplay;
    void* vectorDisplay;
    void* orthoSliceBuffer;
    std::int32_t orthoSliceWord;
    void* contourLabels;
    std::uint8_t contourLabelsFlag;
    std::uint8_t elevationStale;
    std::uint8_t elevationsEdited;
    std::uint8_t hasDataSets;
    DataSetList scalarDataSets;
    DataSetList vectorDataSets;
    double* nodeElevations;  // 2D grid: out-of-plane coordinate per node, relative to the origin
    double defaultThirdCoordinate;
    void* cellContourInfo;
    // The activity the loaded step of the active scalar (vector) data set
    // gives the cells, by cell id - 1; empty when it gives none. See
    // gdCellShowsScalars.
    std::vector<std::uint8_t> scalarCellFlags;
    std::vector<std::uint8_t> vectorCellFlags;
};

extern GridHeader gd2DGrid;
extern GridHeader gd3DGrid;

// Indices are 16-bit and node indices reach n + 1.
constexpr int kGridMaxCellsPerDirection = 32766;

// ---- The activity data sets give the cells -----------------------------------------------

// A cell's `active` is the grid's own: the grid file stores it, the edits
// change it and interpolation to the grid goes by it. A data set's flags
// (and, for the elevation data set without flags, the models) only decide
// what that data set shows: which cells are drawn, contoured, labelled and
// counted in its ranges as active. A cell shows the values of the active
// scalar (vector) data set when it is active itself and the loaded step
// does not flag it off.
// Defined here: the passes over the whole grid ask it of every cell.
// Whether the loaded step of the active data set flags the cell with this
// id - 1 off (false when it has no flags).
inline bool gdCellFlaggedOff(const GridHeader& grid, int index, bool vector = false) {
    const std::vector<std::uint8_t>& flags = vector ? grid.vectorCellFlags : grid.scalarCellFlags;
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() && !flags[static_cast<std::size_t>(index)];
}
inline bool gdCellShowsScalars(const GridHeader& grid, const GridCell* cell) {
    return cell && cell->active && !gdCellFlaggedOff(grid, cell->id - 1, false);
}
inline bool gdCellShowsVectors(const GridHeader& grid, const GridCell* cell) {
    return cell && cell->active && !gdCellFlaggedOff(grid, cell->id - 1, true);
}
// Forgets both data sets' flags: every cell shows as its own flag says.
void gdClearCellValueFlags(GridHeader* grid);

// ---- Records ------------------------------------------------------------------------------

// A node from the pool with its creation values, stored in *node (null when
// the pool has none). The first new node of a grid that carries data sets
// deletes them all and marks the elevation data set stale.
void noNewGridNode(GridHeader* grid, GridNode** node);
// Gives the node back to the pool and stores null; the same data set rule.
void noDeleteGridNode(GridHeader* grid, GridNode** node);
// Clears the header's data set flags and lists and makes a new "elevation"
// data set, active and mapped.
void noInitGridNodeData(GridHeader* grid);
// A cell from the pool with its creation values and the material, stored in
// *cell (null when the pool has none).
void elNewCell(GridCell** cell, Material* material);
// Frees the cell's model values and gives it back to the pool; stores null.
void elDeleteCell(GridCell** cell);

// The grid's two rotation matrices from its angle: only the upper-left
// 2 x 2 block is set.
void fdComputeGridToWorldMatrix(GridHeader* grid);
void fdComputeWorldToGridMatrix(GridHeader* grid);

// Cells ni x nj and nodes (ni + 1) x (nj + 1) of the 2D grid; the outputs
// are left alone when its codes do not name two different axes.
void gdGet2DGridCellAndNodeCounts(int* cells, int* nodes);
// ni and nj of the 2D grid; returns nj, or 0 (outputs untouched) when the
// codes do not name two different axes.
int gdGet2DGridDimensions(int* ni, int* nj);
// ni, nj, nk of the 3D grid; an output whose code names no axis is left alone.
void gdGet3DGridDimensions(int* ni, int* nj, int* nk);
// Cells ni x nj x nk and nodes (ni + 1) x (nj + 1) x (nk + 1) of the 3D grid.
void gdGet3DGridCellAndNodeCounts(int* cells, int* nodes);
// The 3D grid's cell at 1-based (i, j, k); null outside the grid or when it
// has no cells.
GridCell* gdGet3DGridCell(int i, int j, int k);

int gdGet2DGridNodeId(int i, int j, int codeI, int codeJ);
int gdGet2DGridCellId(int i, int j, int codeI, int codeJ);
int gdGet3DGridNodeId(int i, int j, int k, int codeI, int codeJ, int codeK);
int gdGet3DGridCellId(int i, int j, int k, int codeI, int codeJ, int codeK);

// World x, y, z of a node, by indices or by node id (from 1).
void gdGet2DGridNodeXYZFromIJ(double* x, double* y, double* z, int i, int j);
Mpoint3 gdGet2DGridNodeXYZ(int id);
void gdGet3DGridNodeXYZFromIJK(double* x, double* y, double* z, int i, int j, int k);
// Writes the node's world x, y, z into xyz and returns it.
double* gdGet3DGridNodeXYZ(double* xyz, int id);

// World bounds of 2D cell (i, j): the box of its nodes (i, j) and (i + 1, j + 1).
void gdGet2DGridCellBounds(int i, int j, double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax);

// World centre of a 2D cell (id from 1); with node elevations the
// out-of-plane coordinate is the mean of its four corners' elevations.
Mpoint3 gdGet2DGridCellCenter(int id);

// Corner node ids of a 2D cell: (i, j), (i+1, j), (i+1, j+1), (i, j+1).
void gdGet2DGridCellNodeIds(int id, int ids[4]);
// Corner node ids of a 3D cell: the four corners of its layer k in that
// order, then the same four at k + 1. Returns the last id written.
int gdGet3DGridCellNodeIds(int id, int ids[8]);

// ---- Geometry -----------------------------------------------------------------------------

// Grid-frame coordinates of a 3D node, unrotated and without the origin;
// each index is clamped to 1..n + 1 first.
void gdGet3DGridNodeLocalXYZ(double* x, double* y, double* z, int i, int j, int k);
void gdGet3DGridCellBounds(int i, int j, int k, double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax);
// World extent of a 2D cell between its corners (i, j) and (i + 1, j + 1).
void gdGet2DGridCellSize(int i, int j, double* sx, double* sy, double* sz);
// Grid-frame extent of a 3D cell.
void gdGet3DGridCellSize(int i, int j, int k, double* sx, double* sy, double* sz);
// World z at fraction t of the cell's height (0 bottom, 1 top).
double gdGet3DGridCellElevationAtFraction(int i, int j, int k, double t);
// Areas of the x, y and z faces of the cell at array index (id - 1).
void gdGet3DGridCellFaceAreas(int index, double* areaX, double* areaY, double* areaZ);
Mpoint3 gdGet3DGridCellCenter(int id);
// The 2D cell's corners counter-clockwise seen from the positive side of
// the out-of-plane axis.
void gdGet2DGridCellNodeIdsCCW(int id, int ids[4]);
// The corners in fixed world order: bottom (+x-y, +x+y, -x+y, -x-y), then
// the top in the same turn.
void gdGet3DGridCellHexNodeIds(int id, int ids[8]);
// Face 0..5 of the hexahedron (bottom, top, +x, +y, -x, -y); another face
// number leaves ids alone.
void gdGet3DGridCellHexFaceNodeIds(const GridCell* cell, int face, int ids[4]);
// Face 0..5 (+i, -i, +j, -j, +k, -k) of the grid cell, turning by the sign
// of the product of the three codes.
void gdGet3DGridCellFaceNodeIds(const GridCell* cell, int face, int ids[4]);
// World unit vectors of +i, -i, +j, -j of the 2D grid (no rotation).
void gdGet2DGridSideDirections(double directions[4][3]);
// Outward unit normals of faces 0..5 of every 3D cell, rotated with the grid.
void gdGet3DGridFaceNormals(double normals[6][3]);
// The four corners of the side of the cell's world bounds on which face lies.
void gdGet3DGridCellFaceCorners(const GridCell* cell, int face, double corners[4][3]);
// Index of a node (flag 1) or cell (flag 0) in world order with node strides.
int gdGet3DGridWorldOrderIndex(int i, int j, int k, int nodeFlag);

// ---- Neighbours and point location --------------------------------------------------------

// One step in direction 0..5 (+i, -i, +j, -j, +k, -k); null outside the
// grid; another direction gives the record itself.
GridNode* gdGet2DGridNeighborNode(const GridNode* node, int direction);
GridCell* gdGet2DGridNeighborCell(const GridCell* cell, int direction);
GridNode* gdGet3DGridNeighborNode(const GridNode* node, int direction);
GridCell* gdGet3DGridNeighborCell(const GridCell* cell, int direction);
// Ids of the nodes in world directions +x, -x, +y, -y, +z, -z; -1 for none.
void gdGet2DGridNodeNeighbors(int id, int ids[6]);
void gdGet3DGridNodeNeighbors(int id, int ids[6]);
// Cells around a node (their number returned).
int gdGet2DGridNodeCells(int id, int ids[4]);
int gdGet2DGridNodeActiveCells(int id, int ids[4]);
int gdGet3DGridNodeCells(int id, int ids[8]);
int gdGet3DGridNodeActiveCells(int id, int ids[8]);
// The index steps from a node of the 3D grid to the cells around it, in
// the order the two calls above give them.
extern const int gd3DGridNodeCellSteps[8][3];
// The cells on both sides of a face of four nodes (c and d null: the
// vertical face one layer above the edge a-b).
void gdGet3DGridFaceCells(const GridNode* a, const GridNode* b, const GridNode* c, const GridNode* d,
                          GridCell** lower, GridCell** upper);
// Records at 0-based world positions; null outside the grid.
GridNode* gdFind2DGridNodeAtIndices(int px, int py, int pz);
GridNode* gdFind3DGridNodeAtIndices(int px, int py, int pz);
GridCell* gdFind2DGridCellAtPositions(int x1, int x2, int y1, int y2, int z1, int z2);
GridCell* gdFind3DGridCellAtPositions(int x1, int x2, int y1, int y2, int z1, int z2);
// Nearest node and containing cell of a world point; null outside.
GridNode* gdFindNearest2DGridNode(double x, double y, double z);
GridNode* gdFindNearest3DGridNode(double x, double y, double z);
GridCell* gdFind2DGridCellContaining(double x, double y, double z);
GridCell* gdFind3DGridCellContaining(double x, double y, double z);
// Cell indices of a point; 0 along an axis the point lies outside of.
void gdGet3DGridCellIndicesAtPoint(int* i, int* j, int* k, double x, double y, double z);
// The first visible cell along the axis of the missing (null) coordinate.
GridCell* gdFindFirstVisible3DGridCell(const double* x, const double* y, const double* z);
// On the visible surface of the 3D grid.
bool gdIs3DGridCellExposed(int id);
bool gdIs3DGridNodeExposed(int id);

// ---- Grid lines and axis-position maps ----------------------------------------------------

// Moves the grid lines through the node so that they pass through the
// world point.
void geMove2DGridNode(const GridNode* node, double x, double y, double z);
void geMove3DGridNode(const GridNode* node, double x, double y, double z);
void geMove2DGridNodeAndRedraw(const GridNode* node, double x, double y, double z);
void geMove3DGridNodeAndRedraw(const GridNode* node, double x, double y, double z);
// Copies the node's value to every node of its plane across world z.
void geSet3DGridLayerNodeValues(const GridNode* node);
bool geInitialize2DGridXYZArrays(int codeI, int codeJ);
bool geInitialize3DGridXYZArrays(int codeI, int codeJ, int codeK);
void geFree2DGridXYZArrays();
void geFree3DGridXYZArrays();
void geGetRenumbered2DGridNodeIndices(int i, int j, int* newI, int* newJ, int codeI, int codeJ);
void geGetRenumbered2DGridCellIndices(int i, int j, int* newI, int* newJ, int codeI, int codeJ);
void geGetRenumbered3DGridNodeIndices(int i, int j, int k, int* newI, int* newJ, int* newK, int codeI, int codeJ,
                                      int codeK);
void geGetRenumbered3DGridCellIndices(int i, int j, int k, int* newI, int* newJ, int* newK, int codeI, int codeJ,
                                      int codeK);

// ---- Cells around a node -----------------------------------------------------------------

void gdHide2DGridNodeCells(int id);
void gdShow2DGridNodeCells(int id);
void gdInactivate2DGridNodeCells(int id);
void gdActivate2DGridNodeCells(int id);
void gdHide3DGridNodeCells(int id);
void gdShow3DGridNodeCells(int id);
void gdInactivate3DGridNodeCells(int id);
void gdActivate3DGridNodeCells(int id);
bool gdIs2DGridCellNodeInactive(int cellId);
bool gdIs3DGridCellNodeInactive(int cellId);
void gdHide2DGridOrphanNodes(int id);
void gdInactivate2DGridOrphanNodes(int id);
void gdHide3DGridOrphanNodes(int id);
void gdInactivate3DGridOrphanNodes(int id);

// ---- Renumbering --------------------------------------------------------------------------

void geRenumber3DGrid(int newI, int newJ, int newK, int oldI, int oldJ, int oldK);
void geRenumber2DGrid(int newI, int newJ, int oldI, int oldJ);

// ---- Boundary node codes ------------------------------------------------------------------

int geGet2DGridCornerNodeCode(const GridNode* node);
int geGet2DGridBoundaryNodeSide(const GridNode* node);
int geGet3DGridCornerNodeCode(const GridNode* node);
int geGet3DGridEdgeNodeCode(const GridNode* node);
int geGet3DGridFaceNodeSide(const GridNode* node);
