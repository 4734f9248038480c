// Drawing the 2D and 3D grids: the 2D grid's layers, the 3D grid's visible
// cell faces per material zone and its shell, the layer boundaries, labels,
// orientation triads, the node-drag rubber bands, the boundary contours and
// the 2D grid's material lists for the shaded display.
//
// The 3D grid's face lists (data/grid/grid_faces.h) are current while
// gd3DGridDisplayValid is set (data/grid/grid_display_options.h); every edit
// of the grid clears it and the next drawing or extents walk rebuilds them.
#pragma once

#include <cstdint>

#include "data/grid/grid_display_options.h"
#include "platform/types.h"
#include "data/grid/grid_faces.h"

struct GridCell;
struct GridHeader;
struct TriList;
struct TriangleList;
struct VertexList;
struct MaterialZone;

// ---- 3D grid cell faces and shell ---------------------------------------------------------

// False when the user interrupted the drawing.
bool gdDisplayGridBoundaryTrilists();
void gdDraw3DGridShell();
void gdDisplay3DGridShell();
// Frees the shell list (the grid is deleted).
void gdFree3DGridShell();
// The shell list (null until built).
TriList* gdGridShellTriList();
// The shell list, built again first when the grid or its frame changed;
// null without cells.
TriList* gdCurrent3DGridShell();
bool gdGet3DGridLayerBoundaryExtents(double* minimum, double* maximum);
void gdBuildShellTrilistForRaytracer(TriList* list);

// ---- 3D grid layer boundaries -------------------------------------------------------------

struct LayerBoundaryEdge {
    double start[3];
    double end[3];
    std::int32_t kind;  // 1 from an active cell, 2 from an inactive one
};

// The list: its edges (null when none), count, capacity and rebuild flag.
extern LayerBoundaryEdge* gdLayerBoundaryEdges;
extern int gdLayerBoundaryCount;
extern int gdLayerBoundaryCapacity;
extern std::uint8_t gdLayerBoundaryRebuild;

void gdBuild3DGridLayerBoundaryList();
void gdInvalidate3DGridLayerBoundaryList();
bool gdDisplay3DGridLayerBoundary();
void gdiAddEdgeToBoundaryList(double x1, double y1, double z1, double x2, double y2, double z2, int kind,
                              int* capacity);

// ---- 2D grid layers -----------------------------------------------------------------------

void gdDisplay2DGridMaterials(BYTE* abort);
void gdDisplay2DGridCells(BYTE* abort);
void gdDisplay2DGridBoundary();
void gdDisplay2DGridNodes();
void gdDisplay2DGridCellMaterial(const GridCell* cell);
void gdGet2DGridCellScreenPolygon(const GridCell* cell, double points[5][2], int* count);
void gdDraw2DGridCellOutline(const GridCell* cell);
void gdDraw2DGridCellBoundaryEdges(const GridCell* cell);
void gdDraw2DGridPointMarker(double x, double y, double z);

// ---- Labels --------------------------------------------------------------------------------

void gdDisplayAllCellCentered3DCellNodes();
void gdDisplayAllMeshCentered3DCellNodes();
void gdDisplayAllCellCentered3DCellNumbers();
void gdDisplayAllMeshCentered3DCellNumbers();
void gdiDisplayAllCellCentered3DOrientationIndices();
void gdiDisplayAllMeshCentered3DOrientationIndices();
void gdiDisplayAllCellCentered2DOrientationIndices();
void gdiDisplayAllMeshCentered2DOrientationIndices();
void gdDisplay3DGridOrientationIndices();
void gdDisplay2DGridOrientationIndices();
// By grid type: the 3D markers and numbers.
void gdDisplay3DGridNodes();
void gdDisplay3DGridCellNumbers();

// ---- Orientation triads -------------------------------------------------------------------

void gdDisplay2DGridOrientation();
void gdDisplay3DGridOrientation();

// ---- Node drag outlines -------------------------------------------------------------------

void gdDraw2DGridNodeDragLines(double x, double y, double z, int cornerCode, int sideCode);
void gdDraw3DGridNodeDragLines(double x, double y, double z, int cornerCode, int edgeCode, int faceCode);
void gdiDraw3DGridNodeDragLinesOrtho(double x, double y, double z, int cornerCode, int edgeCode, int faceCode);
void gdiDraw3DGridNodeDragBox(double x, double y, double z, int cornerCode, int edgeCode, int faceCode);

// ---- Boundary contours ----------------------------------------------------------------------

struct BoundaryFillTriangle {
    double v[12];  // x, y, z, value of each of the three vertices
};

void gdDisp3DgridBoundaryContours(BYTE* interrupt);
int gdiCompareFillTriangleDepth(const void* a, const void* b);
void gdBuild3DGridContourLists(TriangleList* triangles, VertexList* vertices);
// The route through a temporary TIN: linked, labelled contour strings whose
// labels stay with the 3D grid.
void gdContour3DGridThroughTin(BYTE* interrupt);

// ---- 2D grid material lists ---------------------------------------------------------------

// Every zone's list, the zones on all cores; false when Escape stopped the
// run (every list then stays as it was).
bool bdBuild2DGridMaterialTrilists();
TriList* bdiBuild2DGridMaterialTrilist(MaterialZone* zone);
