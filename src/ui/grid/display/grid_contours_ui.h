// Drawing the grids' contours: the node and side values of the 3D grid's
// layer contours worked out for a drawing's levels, the 2D grid's contours
// and the 3D grid's layer contours (directly or through one TIN per layer).
// The values the contours are made from are the data tier's
// (data/grid/display/grid_contours.h).
#pragma once

#include "data/grid/display/grid_contours.h"
#include "platform/types.h"

struct GridCell;
struct Tin;
struct TriangleList;
struct VertexList;

// ---- Layer contour information of the 3D grid ----------------------------------------------------

// gdiComputeLayerContourInfo (data/grid/display/grid_contours.h) with the
// data range of the contour levels of the drawing (cnLevels).
void gdiGenerateLayerContourInfo(const float* values, BYTE allCellsHaveValues);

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
