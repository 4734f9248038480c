// The transport model over the scene: point source/sink symbols at the
// cells of the first stress period's list and constant-concentration
// symbols at the cells with a negative ICBUND, their redrawing over an
// erased selection marker, and their legend "MT3D BC Symbols". The settings
// live in `mtDisplay` (models/mt3d/mt3d_options.h).
#pragma once

struct GridCell;

// Whether the scene draws the transport symbols: a transport model with a
// basic package.
bool mtTransportSymbolsExist();

// The point sources/sinks and the constant-concentration cells, each when
// shown; only active, shown cells, and in the ortho view only those on the
// slice.
void mtDrawSymbols();

// The symbols of one cell (by 1-based id), after a selection marker over it
// was erased: its point sources/sinks while the source/sink mixing package
// is in use, and its constant-concentration symbol.
void mtDrawCellSymbols(int cellId);
// The same for every cell of the grid line through the cell that runs
// along the line of sight of the plan, front or side view; nothing in an
// oblique view.
void mtDrawLineSymbols(int cellId);

// Whether the legend has an entry to draw.
bool mtLegendShown();
// The legend's texts (the title with isTitle set), for the legend column's
// width; none when the legend would draw nothing.
void mtLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context);
// The legend: from the cursor (x, *y in pixels) upward, the entries lowest
// and the title on top; *y moves up by the height used. Nothing without a
// basic transport package or when no entry qualifies.
void mtDrawLegend(int x, int* y);
