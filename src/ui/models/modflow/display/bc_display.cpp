/*
 * Draws the flow model's boundary-condition symbols over the 3D grid, together with barrier faces,
 * dry cells and the legend. Each point kind takes one path: drawKind tests the display flag and
 * the package, eachCellOf walks the kind's cells, cellDrawn filters them, and KindPass projects
 * each centre and hands it to a SymbolPen. Barriers and dry cells have their own routines, because
 * their data come from the barrier layers and from the active scalar data set. Settings, grid and
 * ortho state are globals read afresh at each drawing, while failedRead carries a read failure
 * from one redraw to the next. Both legend functions take their rows from legendEntries, so the
 * text list and the drawing agree.
 */
#include "ui/models/modflow/display/bc_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr FontValue kLegendFont = 2;

// Cuts toward zero rather than rounding, so 3.5 becomes 3 and -2.5 becomes -2.
int truncInt(double v) { return static_cast<int>(std::trunc(v)); }

// One symbol shape at one size: the pen is set once for a whole kind, then
// each symbol costs only its projection and its figure.
struct SymbolPen {
    int shape = 10;
    int size = 0;
    int h = 0;

    // The half size is truncated: size 9 gives h = 4. The filled square then starts 4 pixels
    // before the centre and is 9 wide, while the figures built from h reach exactly 4 pixels to
    // each side.
    SymbolPen(int shape_, int size_) : shape(shape_), size(size_), h(truncInt(size_ * 0.5)) {}

    bool drawable() const { return shape >= 0 && shape <= 9; }

    // The filled square's rectangle would spread its outline with a wide
    // pen, so it is filled with a 1-pixel pen; the point marker takes its
    // size from the pen state.
    void prepare() const {
        if (shape == 1) rdSetLineStyle(0, 1);
        if (shape == 0) rdSetPointSize(h);
    }
    // Brings back the 2-pixel pen that the callers set before prepare, so that what follows a
    // filled square does not inherit its 1-pixel pen.
    void finish() const {
        if (shape == 1) rdSetLineStyle(0, 2);
    }

    // Shapes 2 and 7, and 3 and 8, share their points and differ only in being filled or outlined.
    // Screen y grows downward, so y - d is the upper tip: size 10 at (100, 50) gives h = 5 and a
    // diamond with tips at y 45 and 55 and at x 95 and 105.
    void draw(double x, double y) const {
        const double d = h;
        switch (shape) {
            case 0: rdDrawPointMarker(x, y, 1); break;
            case 1: rdDrawFilledRectangle(truncInt(x) - h, truncInt(y) - h, size, size); break;
            case 2:
            case 7: {
                const Mpoint2 diamond[4] = {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
                if (shape == 2)
                    rdDrawPolygon(4, diamond);
                else
                    rdDrawPolygonOutline(4, diamond);
                break;
            }
            case 3:
            case 8: {
                const Mpoint2 triangle[3] = {{x, y - d}, {x + d, y + d}, {x - d, y + d}};
                if (shape == 3)
                    rdDrawPolygon(3, triangle);
                else
                    rdDrawPolygonOutline(3, triangle);
                break;
            }
            case 4:
                rdMoveTo(x, y - d);
                rdLineTo(x, y + d);
                rdMoveTo(x - d, y);
                rdLineTo(x + d, y);
                break;
            case 5: rdDrawArc(truncInt(x) - h, truncInt(y) - h, size, size, 0, 360); break;
            case 6: {
                const Mpoint2 square[4] = {{x - d, y - d}, {x + d, y - d}, {x + d, y + d}, {x - d, y + d}};
                rdDrawPolygonOutline(4, square);
                break;
            }
            case 9:
                rdMoveTo(x - d, y - d);
                rdLineTo(x + d, y + d);
                rdMoveTo(x + d, y - d);
                rdLineTo(x - d, y + d);
                break;
            default: break;
        }
    }
};

// The symbols of one kind: colour and pen once, then one symbol per cell.
class KindPass {
public:
    // The order matters: prepare may narrow the pen to 1 pixel for a filled square, so the general
    // 2-pixel pen has to be set before it. The export flag is read once and holds for the whole
    // pass.
    explicit KindPass(const DisplayStyle& style)
        : pen_(style.u.symbol.shape, style.u.symbol.size), dxf_(dxExporting != 0) {
        rdSetColor(style.color);
        rdSetLineStyle(0, 2);
        pen_.prepare();
    }
    ~KindPass() { pen_.finish(); }
    // A copy would run finish a second time from its own destructor, changing the pen at a moment
    // nobody expects.
    KindPass(const KindPass&) = delete;
    KindPass& operator=(const KindPass&) = delete;

    void atCell(const GridCell* cell) {
        const Mpoint3 p = gdGet3DGridCellCenter(cell->id);
        at(p.x, p.y, p.z);
    }

    // A shape outside 0 to 9 leaves before the projection, so it is missing from the DXF export as
    // well as from the screen. The export receives the world point, not the projected one.
    void at(double x, double y, double z) {
        if (!pen_.drawable()) return;
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(x, y, z, &sx, &sy);
        pen_.draw(sx, sy);
        if (dxf_) dxWriteSymbol(x, y, z, pen_.shape, pen_.size);
    }

private:
    SymbolPen pen_;
    bool dxf_;
};

// A package counts as switched on when its IUNIT slot holds a unit and its
// record exists: a slot without a record has no cells to show.
bool packageOn(std::int32_t slot, const void* record) {
    // The range test comes before the array access, so a slot of -1 or 25 simply means off.
    // Callers may also read the record after a true result, since a null record gives false.
    return record && mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0;
}

// The null test comes first because list entries are passed on unchecked by eachCellOf.
bool cellShown(const GridCell* cell) { return cell && cell->active && cell->shown; }

// The common rule of every point kind: an active, shown cell, on the slice
// in the ortho view.
bool cellDrawn(const GridCell* cell) { return cellShown(cell) && mfCellOnSlice(cell); }

bool constantHead(const GridCell* cell) {
    // Only a negative ibound counts: -1 is a constant head, 0 and 1 are not. A cell without model
    // data or flow values is not one either.
    return cell && cell->modelData && cell->modelData->modflowValues && cell->modelData->modflowValues->ibound < 0;
}

// The point kinds of the stress-period lists, wells to transient heads, in
// the drawing order; constant heads (by ibound) come between general heads
// and transient heads.
enum PointKind { pkWells, pkDrains, pkRivers, pkStreams, pkGeneralHeads, pkConstantHeads, pkTransientHeads, pkCount };

// The default branch stands for transient heads here and in kindOn. A kind added before pkCount
// therefore needs its own case in both, or it would take the transient heads' style and package;
// in eachCellOf it would have no cells at all.
const DisplayStyle& styleOf(PointKind kind) {
    switch (kind) {
        case pkWells: return mfDisplay.wells;
        case pkDrains: return mfDisplay.drains;
        case pkRivers: return mfDisplay.rivers;
        case pkStreams: return mfDisplay.streams;
        case pkGeneralHeads: return mfDisplay.generalHeads;
        case pkConstantHeads: return mfDisplay.constantHeads;
        default: return mfDisplay.transientHeads;
    }
}

bool kindOn(PointKind kind) {
    switch (kind) {
        case pkWells: return packageOn(mfIunitSlots.wel1, mfWell);
        case pkDrains: return packageOn(mfIunitSlots.drn1, mfDrain);
        case pkRivers: return packageOn(mfIunitSlots.riv1, mfRiver);
        case pkStreams: return packageOn(mfIunitSlots.str1, mfStream);
        case pkGeneralHeads: return packageOn(mfIunitSlots.ghb1, mfGeneralHead);
        // These cells are found by ibound in the grid, not in a package's list, so there is no
        // unit slot to test.
        case pkConstantHeads: return true;
        default: return packageOn(mfIunitSlots.chd1, mfSpecHead);
    }
}

template <typename Cell, typename F>
void eachListCell(const Cell* first, F&& f) {
    // Hands over the cell pointer as stored, possibly null; the filtering is left to f.
    for (const Cell* c = first; c; c = c->next) f(c->cell);
}

// Calls f with every cell of the kind in the first stress period (every
// period holds the same cells), constant heads from the grid.
template <typename F>
void eachCellOf(PointKind kind, F&& f) {
    if (kind == pkConstantHeads) {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        // A count alone does not prove that the cell array exists, so the array is tested before
        // it is indexed.
        if (!gd3DGrid.cells) return;
        for (int n = 0; n < cells; ++n)
            if (constantHead(gd3DGrid.cells[n])) f(gd3DGrid.cells[n]);
        return;
    }
    const StressPeriod* first = mfGetStressPeriod(1);
    // Without a first period f is never called, which makes the kind look empty both to the
    // drawing and to the legend.
    if (!first) return;
    switch (kind) {
        case pkWells: eachListCell(first->wells, f); break;
        case pkDrains: eachListCell(first->drains, f); break;
        case pkRivers: eachListCell(first->rivers, f); break;
        case pkStreams:
            // Streams are the one kind stored in two levels: a linked list of segments, each
            // holding its reaches, and the cell belongs to the reach.
            for (const StreamSegment* s = first->streamSegments; s; s = s->next)
                for (const StreamReach& r : s->reaches) f(r.cell);
            break;
        case pkGeneralHeads: eachListCell(first->generalHeads, f); break;
        case pkTransientHeads: eachListCell(first->specHeads, f); break;
        default: break;
    }
}

void drawKind(PointKind kind) {
    const DisplayStyle& style = styleOf(kind);
    // Both tests come before the KindPass is made, so a hidden kind leaves colour and pen
    // untouched.
    if (!style.display || !kindOn(kind)) return;
    KindPass pass(style);
    eachCellOf(kind, [&](const GridCell* cell) {
        if (cellDrawn(cell)) pass.atCell(cell);
    });
}

// ---- Barriers ------------------------------------------------------------------------------

bool barrierOnSlice(const GridCell* a, const GridCell* b) {
    // Along i and j the barrier lies between two slices and belongs to both: cells with i 4 and 5
    // show it on slice 4 and on slice 5. Along k one cell is enough, because barrierFace rejects a
    // pair from different layers.
    if (!orthoMode) return true;
    switch (orthoDirection) {
        case 1: return a->k == orthoSlice;
        case 2: return a->i == orthoSlice || b->i == orthoSlice;
        case 3: return a->j == orthoSlice || b->j == orthoSlice;
        default: return true;
    }
}

// The four corner nodes of the face two side neighbours of one layer share;
// false for any other pair, which has no such face.
bool barrierFace(const GridCell* a, const GridCell* b, int corners[4][3]) {
    if (a->k != b->k) return false;
    const int k = a->k;
    if (a->i == b->i && std::abs(a->j - b->j) == 1) {
        // Taking the smaller index makes the order of the two cells irrelevant. Cells (2, 3, 1)
        // and (2, 4, 1) give j = 3 and the nodes (2, 4, 1), (3, 4, 1), (3, 4, 2) and (2, 4, 2).
        // They run around the face, so the polygon does not cross itself.
        const int i = a->i, j = std::min(a->j, b->j);
        const int c[4][3] = {{i, j + 1, k}, {i + 1, j + 1, k}, {i + 1, j + 1, k + 1}, {i, j + 1, k + 1}};
        std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
        return true;
    }
    if (a->j == b->j && std::abs(a->i - b->i) == 1) {
        const int i = std::min(a->i, b->i), j = a->j;
        const int c[4][3] = {{i + 1, j, k}, {i + 1, j + 1, k}, {i + 1, j + 1, k + 1}, {i + 1, j, k + 1}};
        std::copy(&c[0][0], &c[0][0] + 12, &corners[0][0]);
        return true;
    }
    return false;
}

void drawBarriers() {
    const DisplayStyle& style = mfDisplay.barrier;
    // packageOn has to precede the nhfb test, since it is what rules out a null mfBarrier.
    if (!style.display || !packageOn(mfIunitSlots.hfb1, mfBarrier) || mfBarrier->nhfb <= 0) return;
    rdSetColor(style.color);
    // Width and style are kept as read; only the pen never goes below a pixel.
    rdSetLineStyle(style.u.line.style, std::max(1, static_cast<int>(style.u.line.width)));
    for (const BarrierLayer* layer = mfBarrier->layers; layer; layer = layer->next) {
        for (const FlowBarrier* b = layer->first; b; b = b->next) {
            const GridCell *a = b->cell1, *c = b->cell2;
            // Both cells must be active and shown: hiding either side hides the barrier between
            // them.
            if (!cellShown(a) || !cellShown(c) || !barrierOnSlice(a, c)) continue;
            int corners[4][3];
            if (!barrierFace(a, c, corners)) continue;
            Mpoint2 q[4];
            for (int n = 0; n < 4; ++n) {
                double x = 0.0, y = 0.0, z = 0.0;
                gdGet3DGridNodeXYZFromIJK(&x, &y, &z, corners[n][0], corners[n][1], corners[n][2]);
                vwWorldToScreen(x, y, z, &q[n].x, &q[n].y);
            }
            rdDrawPolygon(4, q);
            // A face seen edge-on, such as an upright one in plan view, projects to a line with no
            // area to fill; the outline still marks it.
            rdDrawPolygonOutline(4, q);
        }
    }
}

// ---- Dry cells -----------------------------------------------------------------------------

// The data set whose values could not be read: its message was shown once
// and stays quiet on the redraws that follow until a read succeeds.
struct FailedRead {
    const DataSet* dataSet = nullptr;
    std::string fileName;
    std::int64_t offset = 0;
};
FailedRead failedRead;

// Needs a data set with an active time step. The remembered pointer is only compared, never
// followed. Another file or another step's offset counts as a new failure and is reported again.
bool sameFailure(const DataSet* d) {
    return failedRead.dataSet == d && failedRead.fileName == d->fileName &&
           failedRead.offset == d->activeTimeStep->fileOffset;
}

// The active step's values of the 3D grid's active scalar data set, one per
// cell; false (nothing drawn) when there is none or it cannot be read. The
// elevation data set holds the cell centres' heights, which the caller
// takes from the grid (`elevations` set, `values` left empty).
bool dryCellValues(int cells, std::vector<float>& values, bool* elevations) {
    *elevations = false;
    const DataSet* d = gd3DGrid.scalarDataSets.active;
    if (!d || !d->activeTimeStep || gd3DGrid.type != 1) return false;
    if (d == gd3DGrid.scalarDataSets.mapped) {
        *elevations = true;
        return true;
    }
    std::vector<std::uint8_t> flags;
    std::vector<GnHeldMessage> held;
    // Messages raised during the read are collected instead of shown, because only afterwards is
    // it known whether this failure has been reported. The hold points at a local vector, so it
    // must end before the function returns, on success and failure alike.
    gnHoldMessages(&held);
    const bool ok = fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, cells, cells,
                                                  values, flags) &&
                    values.size() >= static_cast<std::size_t>(cells);
    gnHoldMessages(nullptr);
    if (ok) {
        // Forgetting the old failure lets the same step be reported again if a later read of it
        // fails.
        failedRead = FailedRead();
        return true;
    }
    if (!sameFailure(d)) {
        failedRead = FailedRead{d, d->fileName, d->activeTimeStep->fileOffset};
        gnShowHeldMessages(held);
        gnMessage(mkStop, "Error getting scalar data for observation point");
    }
    return false;
}

void drawDryCells() {
    const DisplayStyle& style = mfDisplay.dryCells;
    // The dry-cell value hdry is kept in the BCF record, so without that record there is nothing
    // to compare with.
    if (!style.display || !mfBCF || !gd3DGrid.cells) return;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    std::vector<float> values;
    bool elevations = false;
    if (cells <= 0 || !dryCellValues(cells, values, &elevations)) return;
    const double hdry = mfBCF->hdry;
    {
        // This block ends the pass before the pen is set to 1 pixel below it. Otherwise the pass's
        // destructor would come last and could put the 2-pixel pen back.
        KindPass pass(style);
        for (int n = 0; n < cells; ++n) {
            const GridCell* cell = gd3DGrid.cells[n];
            // Only the slice is tested here; the active and shown flags that cellDrawn asks for
            // play no part.
            if (!cell || !mfCellOnSlice(cell)) continue;
            // The array index starts at 0 and cell numbers at 1, hence n + 1 for the cell at index
            // n.
            const double v = elevations ? gdGet3DGridCellCenter(n + 1).z : static_cast<double>(values[n]);
            // The values are floats and hdry is a double, so equality would miss matches: -999.9
            // stored as a float is off by about 0.00002. With this tolerance it matches, while
            // -999.902 does not.
            if (std::fabs(v - hdry) < 0.001) pass.atCell(cell);
        }
    }
    rdSetLineStyle(0, 1);
}

// ---- Legend --------------------------------------------------------------------------------

struct LegendEntry {
    const char* label;
    const DisplayStyle* style;
    bool line;
};

// Asks only whether the list holds an entry, whatever its visibility, so a legend row stays when
// its cells are hidden or off the slice.
bool listNotEmpty(PointKind kind) {
    bool any = false;
    eachCellOf(kind, [&](const GridCell*) { any = true; });
    return any;
}

// The order here is the order on screen from the bottom up, as the legend is drawn upward.
// Constant heads, streams and barriers are listed without a search for cells; the other kinds need
// at least one.
std::vector<LegendEntry> legendEntries() {
    std::vector<LegendEntry> entries;
    const BCDisplaySettings& o = mfDisplay;
    auto listed = [](PointKind kind) { return styleOf(kind).display && kindOn(kind) && listNotEmpty(kind); };
    if (o.constantHeads.display) entries.push_back({"Constant Head", &o.constantHeads, false});
    if (listed(pkTransientHeads)) entries.push_back({"Changing Head", &o.transientHeads, false});
    if (listed(pkGeneralHeads)) entries.push_back({"General Head", &o.generalHeads, false});
    if (listed(pkRivers)) entries.push_back({"River", &o.rivers, false});
    if (listed(pkDrains)) entries.push_back({"Drain", &o.drains, false});
    if (listed(pkWells)) entries.push_back({"Well", &o.wells, false});
    if (o.streams.display && kindOn(pkStreams)) entries.push_back({"Stream", &o.streams, false});
    if (o.barrier.display && packageOn(mfIunitSlots.hfb1, mfBarrier))
        entries.push_back({"Horiz. Flow Barr.", &o.barrier, true});
    return entries;
}

constexpr const char* kLegendTitle = "MODFLOW BC Symbols";

}  // namespace

// The cell is read without a null test in the ortho view, so callers test it first, as cellDrawn
// and drawDryCells do.
bool mfCellOnSlice(const GridCell* cell) {
    if (!orthoMode) return true;
    switch (orthoDirection) {
        case 1: return cell->k == orthoSlice;
        case 2: return cell->i == orthoSlice;
        case 3: return cell->j == orthoSlice;
        default: return true;
    }
}

void mfDrawBCSymbolShape(double sx, double sy, int shape, int size) {
    const SymbolPen pen(shape, size);
    if (!pen.drawable()) return;
    pen.prepare();
    pen.draw(sx, sy);
    pen.finish();
}

void mfDrawBCSymbol(double x, double y, double z, int size, int shape) {
    const SymbolPen pen(shape, size);
    if (!pen.drawable()) return;
    // Comes before prepare for the same reason as in KindPass: a filled square must be able to
    // replace this pen with its own.
    rdSetLineStyle(0, 2);
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    pen.prepare();
    pen.draw(sx, sy);
    pen.finish();
    if (dxExporting) dxWriteSymbol(x, y, z, shape, size);
}

void mfDrawBoundaryConditions() {
    if (!gd3DGrid.cells) return;
    // The enum order decides what lies on top: where two kinds share a cell, the later one covers
    // the earlier. Barriers and dry cells follow and cover them all.
    for (int kind = pkWells; kind < pkCount; ++kind) drawKind(static_cast<PointKind>(kind));
    drawBarriers();
    drawDryCells();
}

void mfDrawCellBCSymbols(const GridCell* cell) {
    if (!cellShown(cell)) return;
    for (int k = pkWells; k < pkCount; ++k) {
        const PointKind kind = static_cast<PointKind>(k);
        const DisplayStyle& style = styleOf(kind);
        if (!style.display || !kindOn(kind)) continue;
        // The kind's whole list is searched by pointer for this cell. However often the cell is
        // listed, two wells for instance, it gets one symbol of the kind.
        bool here = false;
        if (kind == pkConstantHeads)
            here = constantHead(cell);
        else
            eachCellOf(kind, [&](const GridCell* c) { here = here || c == cell; });
        if (!here) continue;
        KindPass pass(style);
        pass.atCell(cell);
    }
}

void mfForEachCellOnLineOfSight(const GridCell* cell, const std::function<void(const GridCell*)>& f) {
    if (!cell || !gd3DGrid.cells) return;
    // The code names the world axis being looked along: 3 for z, 2 for y, 1 for x. An oblique view
    // gives 0 and visits no cell.
    const int code = vwView.planView ? 3 : vwView.frontView ? 2 : vwView.sideView ? 1 : 0;
    if (code == 0) return;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The grid axis along the line of sight, tried k, j, i.
    int axis = -1, count = 0;
    // Only the size of the grid axis code counts, since its sign does not change which cells lie
    // on the line. In plan view a codeK of -3 matches 3, so k runs from 1 to nk while i and j stay
    // those of the cell.
    if (std::abs(gd3DGrid.codeK) == code) {
        axis = 2;
        count = nk;
    } else if (std::abs(gd3DGrid.codeJ) == code) {
        axis = 1;
        count = nj;
    } else if (std::abs(gd3DGrid.codeI) == code) {
        axis = 0;
        count = ni;
    }
    // The axis stays -1 when no grid axis follows the line of sight, and the loop then does not
    // start.
    for (int n = 1; axis >= 0 && n <= count; ++n) {
        const GridCell* c = gdGet3DGridCell(axis == 0 ? n : cell->i, axis == 1 ? n : cell->j, axis == 2 ? n : cell->k);
        if (c) f(c);
    }
}

void mfDrawColumnBCSymbols(const GridCell* cell) { mfForEachCellOnLineOfSight(cell, mfDrawCellBCSymbols); }

void mfBCLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context) {
    if (!text || !modflowPresent) return;
    const std::vector<LegendEntry> entries = legendEntries();
    if (entries.empty()) return;
    // Rows first and title last, the same order in which mfDrawBCLegend draws them.
    for (const LegendEntry& e : entries) text(e.label, false, context);
    text(kLegendTitle, true, context);
}

void mfDrawBCLegend(int x, int* y) {
    if (!y || !modflowPresent) return;
    const std::vector<LegendEntry> entries = legendEntries();
    if (entries.empty()) return;
    rdSelectCanvas(0, -1);
    const int ink = backgroundColor == 1 ? 0 : 1;
    DisplayStyle font;
    dpSetDisplayStyle(&font, dsText, ink, kLegendFont, 0, 0);
    *y -= 15;
    const int x1 = x, x2 = x + 24, xc = (x1 + x2) / 2;
    for (const LegendEntry& e : entries) {
        // Starting from *y = 500, the first row is 485 with its frame from 465 to 489; the next is
        // 461 with a frame from 441 to 465. The step of 24 equals the frame height, so
        // neighbouring frames share an edge, and a changed height needs a changed step.
        const int row = *y;
        // The previous row left its symbol colour and pen behind, so both are set again before
        // each frame.
        rdSetColor(ink);
        rdSetLineStyle(0, 1);
        rdMoveTo(x1, row - 20);
        rdLineTo(x2, row - 20);
        rdLineTo(x2, row + 4);
        rdLineTo(x1, row + 4);
        rdLineTo(x1, row - 20);
        rdDrawStyledText(e.label, x + 29, row, &font, 0);
        rdSetColor(e.style->color);
        if (e.line) {
            rdSetLineStyle(e.style->u.line.style, std::max(1, static_cast<int>(e.style->u.line.width)));
            // row - 8 is the middle of the frame, halfway between row - 20 and row + 4; symbols
            // use the same height.
            rdMoveTo(x2, row - 8);
            rdLineTo(x1, row - 8);
        } else {
            rdSetLineStyle(0, 2);
            mfDrawBCSymbolShape(xc, row - 8, e.style->u.symbol.shape, e.style->u.symbol.size);
        }
        *y -= 24;
    }
    // By now *y is one step above the last row, which is where the title goes; its ascent is then
    // taken off so that the caller's cursor ends above the text.
    rdDrawStyledText(kLegendTitle, x1, *y, &font, 0);
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(kLegendTitle, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent;
}
