// The flow model's boundary conditions over the scene: point symbols at the
// cell centres (wells, drains, rivers, streams, general-head, constant-head
// and time-variant specified-head cells, dry cells), horizontal flow
// barriers as filled faces, and their legend "MODFLOW BC Symbols". The
// settings live in `mfDisplay` (models/modflow/modflow_options.h).
//
// `mfDrawBCSymbol` is the one symbol drawer the particle-tracking and
// transport displays share: it draws on the current canvas through the rd*
// forwarders and, while a DXF export runs, writes the symbol too.
#pragma once

#include <functional>

struct GridCell;
struct DisplayStyle;

// Projects the world point and draws the symbol there in the current colour
// with a solid 2-pixel pen (h = size / 2): 0 round point marker of size h,
// 1 filled square, 2 filled diamond, 3 filled triangle apex up, 4 plus, 5
// circle, 6 square outline, 7 diamond outline, 8 triangle outline, 9
// diagonal cross; 10 (and any other shape) draws and writes nothing.
void mfDrawBCSymbol(double x, double y, double z, int size, int shape);

// The same shape at a screen point, with the pen as it stands.
void mfDrawBCSymbolShape(double sx, double sy, int shape, int size);

// Every shown kind of the first stress period, in the fixed order, then the
// barriers and the dry cells. The scene calls it while a flow model exists
// and the 3D grid has cells.
void mfDrawBoundaryConditions();

// The symbols of one cell (wells to transient heads, no ortho filter), and
// of every cell on the line of sight through it in plan, front or side
// view; the selection markers call them after erasing a cell's marker.
void mfDrawCellBCSymbols(const GridCell* cell);
void mfDrawColumnBCSymbols(const GridCell* cell);
// Whether a cell lies on the ortho view's slice (always outside that view):
// the slice is a k index along ortho axis 1, an i index along 2, a j index
// along 3.
bool mfCellOnSlice(const GridCell* cell);
// Every cell of the grid line through `cell` that runs along the line of
// sight of the plan (z), front (y) or side (x) view, the grid's k, j and i
// axes tried in that order; none in an oblique view.
void mfForEachCellOnLineOfSight(const GridCell* cell, const std::function<void(const GridCell*)>& f);

// The legend: from the cursor (x, *y in pixels) upward, the entries lowest
// and the title on top; *y moves up by the height used. Nothing without a
// flow model or when no entry would be drawn.
void mfDrawBCLegend(int x, int* y);
// The legend's texts (the title with isTitle set), for the legend column's
// width; none when the legend would draw nothing.
void mfBCLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context);
