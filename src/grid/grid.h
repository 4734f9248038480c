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

#include "datasets/dataset.h"
#include "foundation/types.h"

struct Material;
struct CellModelData;
struct MaterialZone;

struct GridCell {
    std::int32_t id;
    std::int16_t i, j, k;
    Material* material;
    std::uint8_t active;
    std::uint8_t faceFlags;
    std::uint8_t shown;
    std::uint8_t selected;
    std::uint8_t onScreen;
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
};

extern GridHeader gd2DGrid;
extern GridHeader gd3DGrid;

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
