// Drawing the grids' contours: the node and side values of the 3D grid's
// layer contours worked out for a drawing, the 2D grid's contours and the
// 3D grid's layer contours (directly or through one TIN per layer). The
// values the contours are made from are the data tier's
// (data/grid/display/grid_contours.h).
#pragma once

#include "data/grid/display/grid_contours.h"
#include "platform/types.h"

struct GridCell;
struct Tin;
struct TriangleList;
struct VertexList;

// ---- Layer contour information of the 3D grid ----------------------------------------------------

// Computes the node (and side) values from the values (by cell id - 1, or
// the active data set's step when null) unless they are current.
void gdiGenerateLayerContourInfo(const float* values, BYTE allCellsHaveValues);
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

// ---- 2D grid contours ------------------------------------------------------------------------

void gdDisplay2DGridContours(BYTE* interrupt);
void gdiContour2DGridCell(const GridCell* cell, const float* values, int ni, int nj, double minimum, double maximum);
void gdBuild2DGridContourLists(TriangleList* triangles, VertexList* vertices);
// The route through a temporary TIN; the labels stay with the 2D grid.
void gdContour2DGridThroughTin(BYTE* interrupt);

// ---- Layer contours of the 3D grid -----------------------------------------------------------

extern LayerContourTinList gdLayerContourTins;

bool gdDisplay3DGridLayerContours(BYTE* interrupt);
bool gdDisplay3DGridLayerContourTins(BYTE* interrupt);
// By the contour method: directly, or through the layer TINs (asTins).
bool gdDraw3DGridLayerContours(int asTins, BYTE* interrupt);
bool gdiDisplay3DGridLayerMeshCenteredContours(BYTE mode, BYTE* interrupt, double maximum, double minimum);
bool gdiDisplay3DGridLayerCellCenteredContours(BYTE mode, BYTE* interrupt);
void gdiFreeLayerContourTin(Tin** tin);
void gdFreeLayerContourTins();
void gdiAverageFourPoints(const double* a, const double* b, const double* c, const double* d, double* result);
float gdiAverageFourValues(float a, float b, float c, float d);
// True when the layer TINs must be rebuilt before the next drawing.
bool gdLayerContoursStale();

// Hands a triangle to gdiContourTriangleSink (data/grid/display/
// grid_contours_internal.h) or draws it by the contour method.
void gdiSendContourTriangle(const double* a, const double* b, const double* c, double va, double vb, double vc,
                            double maximum, double minimum);
