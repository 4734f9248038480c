/*
 * Marks grid cells that carry a point source or sink or a constant concentration, and draws the
 * legend for these two symbols. Shapes, sizes, colors and the switches come from mtDisplay.
 * mtDrawSymbols goes over the whole grid and honors the slice, while mtDrawLineSymbols hands
 * single cells to mtDrawCellSymbols. mtLegendTexts and mtDrawLegend ask the same two qualifying
 * functions, so they agree on which entries the legend has.
 */
#include "ui/models/mt3d/display/transport_symbols.h"

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "ui/models/modflow/display/bc_display.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr FontValue kLegendFont = 2;  // the toolkit's default font
constexpr const char* kLegendTitle = "MT3D BC Symbols";
constexpr const char* kPointLabel = "Point Source/Sink";
constexpr const char* kConstantLabel = "Constant Conc.";

int cellCount() {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    return gd3DGrid.cells ? cells : 0;
}

// Cell ids start at 1 and the array at 0, so id 1 reads cells[0]. Id 0 or one past the count gives
// null.
const GridCell* cellOf(int id) { return id >= 1 && id <= cellCount() ? gd3DGrid.cells[id - 1] : nullptr; }

bool cellShown(const GridCell* cell) { return cell && cell->active && cell->shown; }

// Any negative ICBUND marks a constant-concentration cell.
bool constantConcentration(const GridCell* cell) {
    return cell && cell->modelData && cell->modelData->transportValues &&
           cell->modelData->transportValues->icbund < 0;
}

// Only the first stress period's list is used. With no periods it is null and the loops over it do
// nothing.
const PointSourceSinkCell* firstPeriodPoints() { return mfStressPeriods ? mfStressPeriods->transportPoints : nullptr; }

// Uses the color set last, so the caller sets the style's color beforehand.
void drawAt(const GridCell* cell, const DisplayStyle& style) {
    const Mpoint3 p = gdGet3DGridCellCenter(cell->id);
    mfDrawBCSymbol(p.x, p.y, p.z, style.u.symbol.size, style.u.symbol.shape);
}

// A non-empty list is enough; whether its cells are visible is not asked, so the entry can appear
// while no symbol is in view.
bool pointEntryQualifies() {
    return mtDisplay.pointSourcesSinks.display && mtTrnop.sourceSink && firstPeriodPoints();
}

// Stops at the first such cell, but goes through the whole grid when there is none.
bool constantEntryQualifies() {
    if (!mtDisplay.constantConcentration.display) return false;
    const int cells = cellCount();
    for (int n = 0; n < cells; ++n)
        if (constantConcentration(gd3DGrid.cells[n])) return true;
    return false;
}

}  // namespace

bool mtTransportSymbolsExist() { return mtModelExists && mtBasic; }

void mtDrawSymbols() {
    const TransportDisplayOptions& o = mtDisplay;
    if (o.pointSourcesSinks.display) {
        rdSetColor(o.pointSourcesSinks.color);
        // cellShown comes first because it also rejects a null cell, so mfCellOnSlice and drawAt
        // never receive one.
        for (const PointSourceSinkCell* e = firstPeriodPoints(); e; e = e->next)
            if (cellShown(e->cell) && mfCellOnSlice(e->cell)) drawAt(e->cell, o.pointSourcesSinks);
    }
    if (o.constantConcentration.display) {
        rdSetColor(o.constantConcentration.color);
        const int cells = cellCount();
        for (int n = 0; n < cells; ++n) {
            const GridCell* cell = gd3DGrid.cells[n];
            if (constantConcentration(cell) && cellShown(cell) && mfCellOnSlice(cell)) drawAt(cell, o.constantConcentration);
        }
    }
}

void mtDrawCellSymbols(int cellId) {
    const GridCell* cell = cellOf(cellId);
    if (!cellShown(cell)) return;
    const TransportDisplayOptions& o = mtDisplay;
    if (o.pointSourcesSinks.display && mtTrnop.sourceSink) {
        rdSetColor(o.pointSourcesSinks.color);
        // A cell listed several times gets its symbol once per entry. If it also has a constant
        // concentration, that symbol is drawn over it.
        for (const PointSourceSinkCell* e = firstPeriodPoints(); e; e = e->next)
            if (e->cell == cell) drawAt(cell, o.pointSourcesSinks);
    }
    if (o.constantConcentration.display && constantConcentration(cell)) {
        rdSetColor(o.constantConcentration.color);
        drawAt(cell, o.constantConcentration);
    }
}

void mtDrawLineSymbols(int cellId) {
    // Goes through the single-cell function so that hidden and inactive cells on the line are
    // dropped there.
    mfForEachCellOnLineOfSight(cellOf(cellId), [](const GridCell* c) { mtDrawCellSymbols(c->id); });
}

bool mtLegendShown() { return mtDisplay.displaySymbolLegend != 0; }

void mtLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context) {
    if (!text || !mtBasic) return;
    const bool point = pointEntryQualifies(), constant = constantEntryQualifies();
    if (!point && !constant) return;
    if (point) text(kPointLabel, false, context);
    if (constant) text(kConstantLabel, false, context);
    // The title comes after the entries, the order in which mtDrawLegend puts them on the canvas.
    text(kLegendTitle, true, context);
}

// On return y has moved down past the legend, so the caller can go on from there. It is left
// untouched when there is nothing to draw.
void mtDrawLegend(int x, int* y) {
    if (!y || !mtBasic) return;
    const bool point = pointEntryQualifies(), constant = constantEntryQualifies();
    if (!point && !constant) return;
    rdSelectCanvas(0, -1);
    // The frames and texts stand out from the window's background.
    const int ink = backgroundColor == 1 ? 0 : 1;
    DisplayStyle font;
    dpSetDisplayStyle(&font, dsText, ink, kLegendFont, 0, 0);
    *y -= 15;
    // Each entry takes 24 units, the height of its frame, so two frames share an edge. From y =
    // 100 the first row is 85 with a frame from 65 to 89, and the second is 61 with a frame from
    // 41 to 65.
    auto entry = [&](const char* label, const DisplayStyle& style) {
        const int row = *y;
        rdSetColor(ink);
        rdSetLineStyle(0, 1);
        rdMoveTo(x, row - 20);
        rdLineTo(x + 24, row - 20);
        rdLineTo(x + 24, row + 4);
        rdLineTo(x, row + 4);
        rdLineTo(x, row - 20);
        rdDrawStyledText(label, x + 29, row, &font, 0);
        rdSetColor(style.color);
        rdSetLineStyle(0, 2);
        // x + 12 and row - 8 are the middle of the 24 by 24 frame.
        mfDrawBCSymbolShape(x + 12, row - 8, style.u.symbol.shape, style.u.symbol.size);
        *y -= 24;
    };
    if (point) entry(kPointLabel, mtDisplay.pointSourcesSinks);
    if (constant) entry(kConstantLabel, mtDisplay.constantConcentration);
    rdSetColor(ink);
    rdDrawStyledText(kLegendTitle, x, *y, &font, 0);
    int width = 0, ascent = 0, descent = 0;
    // The font number itself goes into the pointer argument, not the address of a font. Only the
    // ascent is used, to move y past the title.
    tkMeasureText(kLegendTitle, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent;
}
