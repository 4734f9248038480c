// The DXF drawing's interface: drawing it into the scene, its extents, the
// layer options dialog and the conversions to feature objects and TINs.
#pragma once

#include <array>
#include <vector>

#include "data/map/dxf/dxf.h"

struct VwExtentsWalk;

// ---- Display ----------------------------------------------------------------------------

void dxDisplayDXF();
// The drawers: offset added after the matrix, both from the inserts above.
void dxiDrawPoint(const DxfPoint* p, const double* offset, const Mtx4x4 m);
void dxiDrawLine(const DxfLine* l, const double* offset, const Mtx4x4 m);
void dxiDraw3DFace(const Dxf3DFace* f, const double* offset, const Mtx4x4 m);
void dxiDrawSolid(const DxfSolid* s, const double* offset, const Mtx4x4 m);
void dxiDrawTrace(const DxfTrace* t, const double* offset, const Mtx4x4 m);
void dxiDrawArc(const DxfArc* a, const double* offset, const Mtx4x4 m, double kx, double ky, double kz);
void dxiDrawCircle(const DxfCircle* c, const double* offset, const Mtx4x4 m);
void dxiDrawText(const DxfText* t, const double* offset, const Mtx4x4 m, double heightScale);
void dxiDrawPolyline(const DxfPolyline* p, const double* offset, const Mtx4x4 m);
// Every copy of the insert's block; insertLayer is the layer the insert is
// drawn on (an entity of the block on layer "0" takes it).
void dxiDrawInsert(const DxfInsert* insert, const InsertTransform& outer, int insertLayer);
void dxiSetDXFColor(int color);
void dxiSetDXFLineType(BYTE lineType);
// Forgets the last colour applied, so the next dxiSetDXFColor sets it again.
void dxiResetDXFColor();

// ---- Extents ----------------------------------------------------------------------------

void dxiExtendBounds(double x, double y, double z, double* xMin, double* xMax, double* yMin, double* yMax,
                     double* zMin, double* zMax, BYTE* first);
void dxGetDXFExtents(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin, double* zMax,
                     BYTE* worldFirst, BYTE* viewFirst);
void dxGetDXFGridFrameExtents(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                              double* zMax, BYTE* first, int gridSelector);
// The scene extents walk's step: every measured point into the walk; true
// when a point was measured.
bool dxExtendSceneExtents(VwExtentsWalk* walk);

// ---- Layer options ----------------------------------------------------------------------

// The layer selected in the options dialog's list; kept between openings.
extern int dxfSelectedLayer;

// The DXF Display Options dialog. True when the DXF data or its display
// changed (OK, or a confirmed delete); false with no layers.
bool dxDisplayOptionsDialog();
// One row per layer ("v" and two blanks before a shown layer's name, three
// blanks before a hidden one's) into the list box.
void dxSetUpLayerWindow(int window, int control, std::vector<std::array<char, 255>>& rows);
// Enables, binds and (with draw) draws the kind checks, samples and colour
// choice for layer n.
void dxiUpdateLayerControls(int n, bool draw);
// The copies of every layer's colour mode and styles that Cancel puts
// back: 0, or 1 after the out-of-memory report.
int dxiInitializeTempDXFDisplayAttributes();
void dxiRestoreDXFDisplayAttributes();
void dxiFreeTempDXFDisplayAttributes();
// Frees every entity on the layer, in the drawing and in every block.
void dxiDeleteLayerEntities(int layer);
// Removes the layer record; entities on higher layers move down one index.
void dxiRenumberLayers(int layer);

// ---- Conversions --------------------------------------------------------------------------

// The "DXF --> Feature Objects" command: points, lines and polylines on
// shown layers into the current coverage or a new one. True after OK.
bool dxDXFToFeatureObjects();
// The "DXF --> TIN" command: a new TIN from every point or every 3D face.
// True after OK, also when the TIN's name prompt is then cancelled.
bool dxDXFToTIN();
// The conversions themselves, on the drawing's own lists.
void dxiPointsToFeaturePoints();
// Lines joined at shared end points; chains of lines become single arcs.
void dxiLinesToFeatureArcs();
// One arc per polyline, from its last vertex to its first.
void dxiPolylinesToFeatureArcs();
void dxiPointsToTINVertices();
void dxiFacesToTIN();

