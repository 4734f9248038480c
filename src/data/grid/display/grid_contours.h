// Contours of the grids' values: the model values a 3D grid cell can be
// contoured by, the cell gradients of a cell-centred 2D grid, and the arrays
// of the node and side values of the 3D grid's layer contours with their
// working out. Drawing the contours is the interface's
// (ui/grid/display/grid_contours_ui.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/matrix.h"
#include "foundation/types.h"
#include "platform/types.h"

struct GridCell;
struct GridNode;
struct Tin;

// ---- Model values of the 3D grid's cells ----------------------------------------------------

// The value the model's display options chose under "Generate Layer
// Contours Using:" for the cell (id from 1); 0 when there is none. Callers
// ask the matching test first.
double gdGetCellMODFLOWContourValue(int id);
double gdGetCellMODPATHContourValue(int id);
double gdGetCellMT3DContourValue(int id);
bool gdHasCellMODFLOWContourValue(int id, int nk);
bool gdHasCellMODPATHContourValue(int id);
bool gdHasCellMT3DContourValue(int id);

// The cells that take part in the layer contours of a model array (source
// 1 MODFLOW, 2 MODPATH, 3 MT3D, by its display options' "Layer Contour
// Value"), with their values: the cells that show scalars and have the
// array's value, that value a finite number, while the model is loaded.
// The layer drawer contours exactly these cells.
void gdForEachLayerContourCell(int source, const std::function<void(GridCell*, double)>& visit);
// The largest and smallest value over those cells: 0 with the range, non-zero
// (and the outputs untouched) when no cell takes part.
int gdGetLayerContourRange(int source, double* maximum, double* minimum);
int gdGetMODFLOWLayerContourRange(double* maximum, double* minimum);
int gdGetMODPATHLayerContourRange(double* maximum, double* minimum);
int gdGetMT3DLayerContourRange(double* maximum, double* minimum);

// ---- Cell gradients of a cell-centred 2D grid -------------------------------------------------

struct CellGradientBuffers {
    UtLargeVector<float> cellGradientU;  // by cell id - 1; empty when not made
    UtLargeVector<float> cellGradientV;
    UtLargeVector<float> savedGradientU;  // set aside by the last push
    UtLargeVector<float> savedGradientV;
    // The 2 x 2 normal equations (band storage), reused for every cell.
    DoubleMatrix2D matrix;
    DoubleVector rightHandSide;
    DoubleVector solution;
};
extern CellGradientBuffers gdCellGradients;

// False after the out-of-memory report.
bool gdAllocGridValueBuffers(int cellCount, int nodeCount);
void gdFreeGridValueBuffers();
void gdPushGridValueBuffers(int cellCount);
void gdPopGridValueBuffers();
// The gradients of every active cell from the values (by cell id - 1), or
// from the active step of the 2D grid's active data set when null.
void gdCalc2DGridCellContourInfo(const float* values);
float gdInterpolateCellValuesAtPoint(double x, double y, double z, int nodeId, const float* values);
// What gdInterpolateCellValuesAtPoint gives at every active node's own
// position, by node id - 1 (0 at the others), worked out in one pass; false
// (after the out-of-memory report, if any) when there is no grid or values.
bool gdInterpolateCellValuesAtNodes(const float* values, std::vector<float>& out);
// Both at once, for a data set just made active: the gradients of
// gdCalc2DGridCellContourInfo (when the buffers fit the grid) and the value
// gdInterpolateCellValuesAtNodes gives each active node, handed to store
// with the node's id as soon as the cells about it are solved. False
// (after the out-of-memory report, if any) when there is no grid or values.
bool gdCalc2DGridCellAndNodeValues(const float* values, const std::function<void(GridNode*, int, float)>& store);
float gdCalc2DGridMidsideValue(const float* values, double x, double y, double z, const double* centreA, int idA,
                               int idB, double minimum, double maximum);
void gdMidpoint3D(double x1, double y1, double z1, double x2, double y2, double z2, double* result);

// ---- Layer contour information of the 3D grid ----------------------------------------------------

constexpr float kLayerNodeUnset = -1e37f;
constexpr float kLayerMidsideUnset = -81969.0f;

struct LayerContourInfo {
    std::vector<float> nodeValues;     // by node id - 1, or one slice in ortho mode
    std::vector<float> midsideValues;  // Quality only; empty otherwise
    BYTE isCurrent = 0;
};
extern LayerContourInfo gdLayerContourInfo;

// Mode -1 only marks the information out of date, mode 2 does nothing;
// any other mode remakes the arrays of a cell-centred 3D grid.
void gdAllocGridDisplayArrays(int ni, int nj, int nk, int mode);
void gdFreeGridDisplayArrays(int mode);

// The orientation of the layers: 0 I, 1 J, 2 K (the ortho axis in ortho mode).
int gdiLayerOrientation();

// Computes the node (and side) values from the values (by cell id - 1, or
// the active data set's step when null) unless they are current. With
// specified or automatic intervals they are held to the contour levels'
// data range, contourMin to contourMax.
void gdiComputeLayerContourInfo(const float* values, BYTE allCellsHaveValues, double contourMin, double contourMax);
int gdiGetLayerCellsAtNode(int nodeId, int cells[4], int ni, int nj, int nk);
int gdiCountActiveSliceNeighbours(int cellId, int ni, int nj, int nk);
int gdiClassifyCellPair(int cellA, int cellB, int ni, int nj, int nk);
int gdiGetSliceFaceNeighbour(int cellId, int side, int ni, int nj, int nk);
void gdiGetSliceFaceMidpoint(int cellId, int side, const double* centre, double* point);
// Entries of the arrays: -1 when the node or side has none.
int gdiLayerNodeIndex(int nodeId, int ni, int nj, int nk);
int gdiLayerMidsideIndex(int cellId, int side, int ni, int nj, int nk);
float gdiGetLayerNodeValue(int nodeId, int ni, int nj, int nk);
float gdiGetLayerCellMidsideValue(int cellId, int side, int ni, int nj, int nk);

// ---- Layer contours of the 3D grid -----------------------------------------------------------

// One TIN per layer (empty entries for layers not built).
struct LayerContourTinList {
    std::vector<Tin*> entries;
};
