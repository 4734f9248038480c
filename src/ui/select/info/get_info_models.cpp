// Get Info of the meshes, the grids and the scatter point sets.
#include <algorithm>
#include <cstdlib>

#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "ui/select/info/get_info.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kMeshDialog = 104;
constexpr int kGridDialog = 105;
constexpr int kScatterDialog = 32;

// The extremes of a data set's active time step; empty fields when there
// is no data set or no active step.
void setStepExtremes(int dialog, int minControl, int maxControl, const DataSet* d) {
    // A missing data set and one without an active step end the same way, with both fields blank.
    // The minimum's control comes first here, unlike in setExtremes.
    const DataSetTimeStep* step = d ? d->activeTimeStep : nullptr;
    if (!step) {
        tkSetText(dialog, minControl, "");
        tkSetText(dialog, maxControl, "");
        return;
    }
    giiSetReal(dialog, minControl, step->min, 3);
    giiSetReal(dialog, maxControl, step->max, 3);
}

}  // namespace

// ---- Meshes ----------------------------------------------------------------------------------

long giiElementNodeIdSpan(const Element* element) {
    // Gives the difference between the largest and smallest node id: ids 12, 15, 40 and 18 give 40
    // - 12 = 28. Null node slots are skipped, and an element with no node or a single one gives 0.
    if (!element || element->nodeCount <= 0) return 0;
    long lo = 0, hi = 0;
    bool any = false;
    for (int k = 0; k < element->nodeCount; ++k) {
        const MeshNode* node = element->nodes[k];
        if (!node) continue;
        // The first node found seeds both bounds. Starting from the initial 0 instead would make
        // the span of ids 12 to 40 come out as 40.
        lo = any ? std::min<long>(lo, node->id) : node->id;
        hi = any ? std::max<long>(hi, node->id) : node->id;
        any = true;
    }
    return hi - lo;
}

long giiMaxHalfBandWidth(const ElementList* elements) {
    // An empty mesh gives 0, whereas a mesh with elements gives at least 1, so the two can be told
    // apart.
    if (!elements || !elements->first) return 0;
    long widest = 0;
    for (const Element* e = elements->first; e; e = e->next) widest = std::max(widest, giiElementNodeIdSpan(e));
    // A widest span of 28 gives a half band width of 29.
    return 1 + widest;
}

void giShowMeshInfo(bool twoD) {
    const int n = kMeshDialog;
    const Mesh& mesh = twoD ? me2DMesh : me3DMesh;
    tkFindWindow(n, 1, 1);
    tkSetLong(n, 11, mesh.nodes.count);
    tkSetLong(n, 12, mesh.nodes.maxId);
    tkSetLong(n, 13, static_cast<std::int32_t>(giiMaxHalfBandWidth(&mesh.elements)));
    // The mapped data set goes to 14 and 16 because 15 holds the element count; the active one
    // goes to 17 and 18.
    setStepExtremes(n, 14, 16, mesh.nodes.scalarDataSets.mapped);
    setStepExtremes(n, 17, 18, mesh.nodes.scalarDataSets.active);
    tkSetLong(n, 15, mesh.elements.count);
    tkSetLong(n, 19, mesh.elements.maxId);
    // The four element rows: by shape and, in 2D, by order as well.
    int rows[4] = {0, 0, 0, 0};
    for (const Element* e = mesh.elements.first; e; e = e->next) {
        const int k = e->nodeCount;
        if (twoD) {
            // Each comparison adds 0 or 1. A 2D element of 3, 4, 6 or 8 nodes is counted twice,
            // once by shape and once by order: 6 nodes raise rows 0 and 3, as a quadratic
            // triangle. The four rows therefore add up to twice the number of such elements.
            rows[0] += k == 3 || k == 6;
            rows[1] += k == 4 || k == 8;
            rows[2] += k == 3 || k == 4;
            rows[3] += k == 6 || k == 8;
        } else {
            // In 3D the node count alone decides the shape, so an element raises at most one row,
            // and one with another node count raises none.
            rows[0] += k == 4;
            rows[1] += k == 5;
            rows[2] += k == 6;
            rows[3] += k == 8;
        }
    }
    static const char* const k2D[4] = {": Num triangular elements", ": Num quadrilateral elements",
                                       ": Num linear elements", ": Num quadratic elements"};
    static const char* const k3D[4] = {": Num tetrahedral elements", ": Num pyramid elements", ": Num wedge elements",
                                       ": Num hexahedral elements"};
    for (int i = 0; i < 4; ++i) {
        // The same dialog serves both dimensions, so the labels are set on each opening. Row i has
        // its label at 200 + 10 * i and its number at 20 + i, which makes 220 and 22 for the third
        // row.
        tkSetLabel(n, 200 + 10 * i, (twoD ? k2D : k3D)[i]);
        tkSetLong(n, 20 + i, rows[i]);
    }
    // The dialog only displays figures, so the handler has nothing to react to.
    tkRunDialog(n, [](int) {});
    tkCloseWindow(n);
}

// ---- Grids -----------------------------------------------------------------------------------

void giShowGridInfo(bool twoD) {
    const int n = kGridDialog;
    // The reference is not const because the 3D branch may rebuild elevations and clear the stale
    // flag in the grid itself.
    GridHeader& g = twoD ? gd2DGrid : gd3DGrid;
    tkFindWindow(n, 1, 1);
    tkSetText(n, 60, twoD ? "2D GRID" : "3D GRID");
    tkSetText(n, 11, g.type == 1 ? "Cell Centered" : "Mesh Centered");
    if (!twoD) {
        // The rebuild comes before the figures are read, and clearing the flag saves repeating it
        // at the next opening. A grid without cells keeps its flag, so the work is still pending
        // when cells appear.
        if (g.elevationStale && g.cells) {
            noBuildGridNodeElevationFunction(&g, MODULE_3DGRID);
            g.elevationStale = 0;
        }
        // The 2D branch can disable these labels in the same dialog, so they are enabled again
        // here.
        for (int label : {120, 130, 140, 160, 170, 180, 300}) tkEnableControl(n, label);
        giiSetReal(n, 12, g.originX, 3);
        giiSetReal(n, 13, g.lengthX, 3);
        giiSetReal(n, 14, g.originY, 3);
        giiSetReal(n, 16, g.lengthY, 3);
        giiSetReal(n, 17, g.originZ, 3);
        giiSetReal(n, 18, g.lengthZ, 3);
        giiSetReal(n, 19, g.angle, 3);
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        tkSetLong(n, 23, ni);
        tkSetLong(n, 24, nj);
        tkSetLong(n, 30, nk);
        setStepExtremes(n, 21, 22, g.scalarDataSets.active);
        const long nx = g.countX, ny = g.countY, nz = g.countZ;
        // Each direction has one more node than cells: 10 by 20 by 5 cells give 11 * 21 * 6 = 1386
        // nodes and 1000 cells. The counts are copied to long first so that the products are
        // formed in that type.
        tkSetLong(n, 15, static_cast<std::int32_t>((nx + 1) * (ny + 1) * (nz + 1)));
        tkSetLong(n, 25, static_cast<std::int32_t>(nx * ny * nz));
    } else {
        // The plane of the grid from its two axis codes: x-y, x-z or y-z.
        const int plane = std::abs(g.codeI) + std::abs(g.codeJ);
        // The sign of a code does not matter: codes 1 and -3 add up to 4, which turns on the x and
        // z rows and turns off y. A sum other than 3, 4 or 5 turns off all three.
        const bool x = plane == 3 || plane == 4, y = plane == 3 || plane == 5, z = plane == 4 || plane == 5;
        // Handles one axis. For the axis missing from the grid's plane, both labels are disabled
        // and both fields blanked, so that no figure is left standing beside a disabled label.
        auto row = [&](bool on, int origin, int length, double o, double l, int originLabel, int lengthLabel) {
            tkSetControlEnabled(n, originLabel, on);
            tkSetControlEnabled(n, lengthLabel, on);
            if (on) {
                giiSetReal(n, origin, o, 3);
                giiSetReal(n, length, l, 3);
            } else {
                tkSetText(n, origin, "");
                tkSetText(n, length, "");
            }
        };
        row(x, 12, 13, g.originX, g.lengthX, 120, 130);
        row(y, 14, 16, g.originY, g.lengthY, 140, 160);
        row(z, 17, 18, g.originZ, g.lengthZ, 170, 180);
        giiSetReal(n, 19, g.angle, 3);
        int ni = 0, nj = 0;
        gdGet2DGridDimensions(&ni, &nj);
        tkSetLong(n, 23, ni);
        tkSetLong(n, 24, nj);
        // A 2D grid has no third dimension, so its field is blanked and its label disabled; the 3D
        // branch enables that label again.
        tkSetText(n, 30, "");
        tkDisableControl(n, 300);
        setStepExtremes(n, 21, 22, g.scalarDataSets.active);
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        tkSetLong(n, 15, nodes);
        tkSetLong(n, 25, cells);
    }
    tkRunDialog(n, [](int) {});
    tkCloseWindow(n);
}

// ---- Scatter point sets ----------------------------------------------------------------------

namespace {

// These numbers serve both as controls to draw or enable and as the codes that tkWaitEvent returns
// when they are pressed, so the loop compares its code with them directly.
constexpr int kScatterPrevious = 2;
constexpr int kScatterNext = 3;
constexpr int kSymbol = 4;

// Read again on each fill, so the z fields follow the current module rather than the set's own
// list.
bool threeDScatter() { return currentModule == MODULE_3DSCAT; }

// The point extremes of a set, or false for a set without points.
bool setExtents(const ScatterSet* s, double lo[3], double hi[3]) {
    // On false the bounds stay unwritten; callers either pass zeroed arrays and hide the fields,
    // or skip the set.
    if (!s->vertices.first) return false;
    double vlo = 0, vhi = 0;
    // The fourth pair of extremes has to be supplied to the call but is not used.
    vrGetVertexListExtents(&lo[0], &lo[1], &lo[2], &vlo, &hi[0], &hi[1], &hi[2], &vhi, &s->vertices, 0.0);
    return true;
}

void setPair(int lowControl, int highControl, double lo, double hi, bool shown) {
    if (!shown) {
        tkSetText(kScatterDialog, lowControl, "");
        tkSetText(kScatterDialog, highControl, "");
        return;
    }
    giiSetReal(kScatterDialog, lowControl, lo, 2);
    giiSetReal(kScatterDialog, highControl, hi, 2);
}

ScatterSet* nextSelected(ScatterSet* s) {
    // The loop header does all the work: it starts after the given set and stops at the next
    // selected one, or at null.
    for (s = s ? s->next : nullptr; s && !s->selected; s = s->next) {
    }
    return s;
}

// The last selected set before `set` in list order; null when none.
ScatterSet* previousSelected(ScatterSetList* list, const ScatterSet* set) {
    // The list is walked from its head because the search goes backwards. If A, C and D are
    // selected and D is given, the result is C; for A it is null.
    ScatterSet* found = nullptr;
    for (ScatterSet* s = list->first; s && s != set; s = s->next)
        if (s->selected) found = s;
    return found;
}

}  // namespace

void giiFillScatterInfo(const ScatterSet* set) {
    if (!set) return;
    const int n = kScatterDialog;
    tkSetText(n, 24, set->name);
    tkSetLong(n, 60, static_cast<std::int32_t>(set->id));
    tkSetLong(n, 26, set->vertices.count);
    double lo[3] = {}, hi[3] = {};
    const bool any = setExtents(set, lo, hi);
    setPair(28, 30, lo[0], hi[0], any);
    setPair(32, 34, lo[1], hi[1], any);
    // The z pair needs both a point in the set and the 3D module; otherwise its two fields are
    // blank.
    setPair(36, 38, lo[2], hi[2], any && threeDScatter());
}

void giShowScatterInfo() {
    const bool threeD = threeDScatter();
    ScatterSetList* list = threeD ? &sc3DScatterSets : &sc2DScatterSets;
    // The rest relies on at least one selected set: current is dereferenced for its style as soon
    // as the part is first shown.
    if (!seIsAnyScatteredDataSetSelected(list)) return;
    const int n = kScatterDialog;
    tkFindWindow(n, 1, 1);
    tkSetWindowTitle(n, threeD ? "3D Scattered Data Info" : "2D Scattered Data Info", 0);
    tkSetText(n, 5, threeD ? "All 3D Scattered Data" : "All 2D Scattered Data");
    tkSetText(n, 22, threeD ? "Selected 3D Scattered Data" : "Selected 2D Scattered Data");
    tkSetControlsEnabled(n, 18, 21, threeD);
    tkSetControlsEnabled(n, 36, 39, threeD);
    tkSetLong(n, 6, list->count);
    long points = 0;
    // The bounds start inverted so that the first set with points replaces them. While no set has
    // done so, lo[0] stays above hi[0], and that is the test used below for blanking the fields.
    double lo[3] = {1e37, 1e37, 1e37}, hi[3] = {-1e37, -1e37, -1e37};
    ScatterSet* current = nullptr;
    for (ScatterSet* s = list->first; s; s = s->next) {
        if (!s->selected) continue;
        // Overwritten on each pass, so after the loop it holds the last selected set in list
        // order.
        current = s;
        points += s->vertices.count;
        double l[3] = {}, h[3] = {};
        // A set without points is left out of the bounds, since its zeroed arrays would otherwise
        // pull them towards 0.
        if (!setExtents(s, l, h)) continue;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], l[k]);
            hi[k] = std::max(hi[k], h[k]);
        }
    }
    tkSetLong(n, 8, static_cast<std::int32_t>(points));
    // Nothing to show when no selected set holds a point.
    const bool any = lo[0] <= hi[0];
    auto overall = [&](int low, int high, int k, bool shown) {
        if (!shown) {
            tkSetText(n, low, "");
            tkSetText(n, high, "");
            return;
        }
        giiSetReal(n, low, lo[k], 2);
        giiSetReal(n, high, hi[k], 2);
    };
    overall(10, 12, 0, any);
    overall(14, 16, 1, any);
    overall(18, 20, 2, any && threeD);
    // The part opens on the last selected set, with none after it.
    ScatterSet* previous = previousSelected(list, current);
    ScatterSet* next = nullptr;
    tkSetIconBitmap(n, kScatterPrevious, 68, -9999, -9999, 0);
    tkSetIconBitmap(n, kScatterNext, 69, -9999, -9999, 0);
    // Captures by reference, so it draws whichever set is current at the time of the call. Text
    // and symbol sample are refreshed together to keep them on the same set.
    auto show = [&] {
        giiFillScatterInfo(current);
        apDrawSymbolSample(n, kSymbol, &current->style);
    };
    auto enable = [&] {
        tkSetControlEnabled(n, kScatterPrevious, previous != nullptr);
        tkSetControlEnabled(n, kScatterNext, next != nullptr);
    };
    show();
    enable();
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = n;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // The previous button's code is the one Cancel has elsewhere: this
        // dialog has no Cancel, so only OK and closing the window end it.
        if (code == EV_ENTER || code == EV_CLOSE) break;
        // Stepping back hands the old current set to next, and only the new previous one has to be
        // searched for. With A, C and D selected and D shown, one step leaves A, C and D as
        // previous, current and next.
        if (code == kScatterPrevious && previous) {
            next = current;
            current = previous;
            previous = previousSelected(list, current);
            show();
        } else if (code == kScatterNext && next) {
            previous = current;
            current = next;
            next = nextSelected(current);
            show();
        } else if (code == EV_DIALOG_REDRAW) {
            // Only the drawn sample is repeated here; the text fields are not written again.
            apDrawSymbolSample(n, kSymbol, &current->style);
        }
        // Runs after every event that does not end the loop, so the buttons match the neighbours
        // just found and are disabled at either end of the selection.
        enable();
    }
    tkCloseWindow(n);
}
