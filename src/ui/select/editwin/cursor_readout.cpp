#include "ui/select/editwin/cursor_readout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "data/tin/tinlocate.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_locate.h"
#include "data/grid/grid_display_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_cursor.h"
#include "ui/mesh/mesh_locate.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "data/tin/tin_cursor.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "ui/common/cell_picking.h"

namespace {

constexpr int kStrip = 2;

struct TrackState {
    bool known = false;
    int x = 0, y = 0;
    // Whether each index field and the id field last showed a number: they
    // are greyed or enabled only when that changes.
    bool indexShown[3] = {true, true, true};
    bool idShown = true;
};
TrackState track;

// A data set file read for the cursor or the selected cell: a file that
// cannot be read has no value to show, and saying so at every mouse move
// would put a message under the cursor for as long as it moves. The
// reader's messages are held and dropped; any of them means no value.
class EwiQuietRead {
public:
    EwiQuietRead() { gnHoldMessages(&held_); }
    ~EwiQuietRead() { gnHoldMessages(nullptr); }
    EwiQuietRead(const EwiQuietRead&) = delete;
    EwiQuietRead& operator=(const EwiQuietRead&) = delete;
    bool failed() const { return !held_.empty(); }

private:
    std::vector<GnHeldMessage> held_;
};

// z on the plane a x + b y + c z + d = 0.
double ewiOnPlane(double a, double b, double c, double d, double x, double y) {
    return c != 0.0 ? -(a * x + b * y + d) / c : 0.0;
}

}  // namespace

void ewForgetCursorPixel() { track.known = false; }

void ewShowPickedId(const int* id) {
    if (!ewiStripOpen()) return;
    if (id) {
        char text[32];
        std::snprintf(text, sizeof text, "%d   ", *id);
        tkSetText(kStrip, 40, text);
        if (!track.idShown) {
            tkEnableControl(kStrip, 38);
            tkEnableControl(kStrip, 40);
            track.idShown = true;
        }
    } else {
        tkSetText(kStrip, 40, "###");
        if (track.idShown) {
            tkDisableControl(kStrip, 38);
            tkDisableControl(kStrip, 40);
            track.idShown = false;
        }
    }
}

void ewShowCellIndices(int i, int j, int k, bool iKnown, bool jKnown, bool kKnown) {
    if (!ewiStripOpen()) return;
    const int values[3] = {i, j, k};
    const bool known[3] = {iKnown, jKnown, kKnown};
    static constexpr int kLabel[3] = {29, 32, 35}, kField[3] = {31, 34, 37};
    static const char* const kPlaceholder[3] = {"II", "JJ", "KK"};
    for (int a = 0; a < 3; ++a) {
        if (known[a]) {
            char text[32];
            std::snprintf(text, sizeof text, "%d   ", values[a]);
            tkSetText(kStrip, kField[a], text);
        } else {
            tkSetText(kStrip, kField[a], kPlaceholder[a]);
        }
        if (known[a] != track.indexShown[a]) {
            if (known[a]) {
                tkEnableControl(kStrip, kLabel[a]);
                tkEnableControl(kStrip, kField[a]);
            } else {
                tkDisableControl(kStrip, kLabel[a]);
                tkDisableControl(kStrip, kField[a]);
            }
            track.indexShown[a] = known[a];
        }
    }
}

namespace {

// z and the value of the active TIN on a triangle that holds (wx, wy).
void ewiTinValueOn(const TinTriangle* t, double wx, double wy, double* z, double* value) {
    *z = inComputeTriangleElevation(t, wx, wy);
    *value = inComputeTriangleLinearValue(t, wx, wy);
}

void ewiMeshValueOn(SubTriangle s, double wx, double wy, double* z, double* value, int* elementId) {
    double a = 0, b = 0, c = 0, d = 0;
    elInterpolateZInSubTriangle(s, &a, &b, &c, &d);
    *z = ewiOnPlane(a, b, c, d, wx, wy);
    elInterpolateScalarInSubTriangle(s, &a, &b, &c, &d);
    *value = ewiOnPlane(a, b, c, d, wx, wy);
    *elementId = s.element->id;
}

// An event for the program waits: input, a command, a message posted to a
// window, one the toolkit has already queued, or a window to paint (the
// program's own loop paints). A due timer alone is not.
bool ewiEventWaiting() {
    if (tkQueueHead()) return true;
    MSG m;
    return PeekMessageA(&m, nullptr, 0, WM_TIMER - 1, PM_NOREMOVE) ||
           PeekMessageA(&m, nullptr, WM_TIMER + 1, 0xFFFFFFFFu, PM_NOREMOVE);
}

// Waits for a message. An idle hook (a headless driver) may act without
// leaving a message the pump sees, filling the toolkit's queue through its
// own pumping: a null message to the strip then ends the wait, so that the
// program's loop looks at what came.
void ewiWaitForMessage() {
    platform::IdleHook previous = platform::setIdleHook(nullptr);
    if (!previous) {
        WaitMessage();
        return;
    }
    auto wake = [previous] {
        const bool acted = previous();
        if (acted) PostMessageA(tkGetWindowHandle(kStrip), WM_NULL, 0, 0);
        return acted;
    };
    platform::setIdleHook(wake);
    WaitMessage();
    // A hook that put another in its place meanwhile keeps it.
    platform::IdleHook now = platform::setIdleHook(previous);
    if (now && !now.target<decltype(wake)>()) platform::setIdleHook(std::move(now));
}

// Follows the cursor beyond the TIN or the mesh: shows where it is (x and
// y, nothing under it, painted at once), then waits until it moves to
// another pixel (true, with the world point there) or an event waits
// (false). Waiting in the message pump keeps an idle machine idle and lets
// a headless driver act.
bool ewiFollowCursor(double* x, double* y) {
    ewShowCoordinates(*x, *y, 0.0, nullptr, true, true, false);
    if (HWND strip = tkGetWindowHandle(kStrip))
        RedrawWindow(strip, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int round = 0;; ++round) {
        if (ewiEventWaiting()) return false;
        int px = 0, py = 0;
        if (tkGetCursorPosition(0, -1, nullptr, nullptr, &px, &py) == 0 && (px != track.x || py != track.y)) {
            track.x = px;
            track.y = py;
            double w[3] = {0.0, 0.0, 0.0};
            vwScreenToWorld(px, py, w);
            *x = w[0];
            *y = w[1];
            return true;
        }
        // The pump woke for something only the program's own loop serves
        // (a timer): that loop takes over, and the next event brings the
        // cursor back here.
        if (round > 0) return false;
        ewiWaitForMessage();
    }
}

// The walk from the cached triangle; where it stopped is the next one's
// start, found or not: a walk cut short by its step limit goes on from
// there at the next move.
TinTriangle* ewiWalkTin(const Tin* tin, double wx, double wy) {
    std::uint8_t failed = 1;
    TinTriangle* t = gmLastTriangle;
    gmWalkToTriangleContainingPoint(&tin->triangles, &t, wx, wy, &failed);
    if (t) gmLastTriangle = t;
    return failed ? nullptr : t;
}

bool ewiWalkMesh(double wx, double wy, SubTriangle* s) {
    *s = meLastHitSubTriangle.element ? meLastHitSubTriangle : elFirstSubTriangle(&me2DMesh.elements);
    int outside = 1;
    meWalkToPoint(&me2DMesh.elements, s, wx, wy, &outside);
    if (s->element) meLastHitSubTriangle = *s;
    return !outside && s->element;
}

// The TIN's z and value under the cursor at w; with searchOutside, a point
// the walk cannot reach is followed until the cursor is over the TIN (w
// then the point there) or an event waits.
bool ewiTinReadout(bool searchOutside, double w[3], double* value) {
    const Tin* tin = tnActiveTin;
    if (!tin || !tin->triangles.first) return false;
    TinTriangle* t = ewiWalkTin(tin, w[0], w[1]);
    if (!t && searchOutside) {
        int outside = 1;
        tnTrackCursorOutsideHull(tin, &w[0], &w[1], ewiFollowCursor, &t, &outside);
        if (outside) t = nullptr;
        else gmLastTriangle = t;
    }
    if (!t) return false;
    ewiTinValueOn(t, w[0], w[1], &w[2], value);
    return true;
}

bool ewiMeshReadout(bool searchOutside, double w[3], double* value, int* elementId) {
    if (!me2DMesh.elements.first) return false;
    SubTriangle s{nullptr, 0};
    bool inside = ewiWalkMesh(w[0], w[1], &s);
    if (!inside && searchOutside) {
        int outside = 1;
        meTrackCursorOutsideMesh(&me2DMesh.nodes, &w[0], &w[1], ewiFollowCursor, &s, &outside);
        inside = !outside && s.element;
        if (inside) meLastHitSubTriangle = s;
    }
    if (!inside) return false;
    ewiMeshValueOn(s, w[0], w[1], &w[2], value, elementId);
    return true;
}

}  // namespace

bool ewiTinValueAt(double wx, double wy, double* z, double* value) {
    const Tin* tin = tnActiveTin;
    if (!tin || !tin->triangles.first) return false;
    const TinTriangle* t = ewiWalkTin(tin, wx, wy);
    if (!t) return false;
    ewiTinValueOn(t, wx, wy, z, value);
    return true;
}

bool ewiMeshValueAt(double wx, double wy, double* z, double* value, int* elementId) {
    if (!me2DMesh.elements.first) return false;
    SubTriangle s{nullptr, 0};
    if (!ewiWalkMesh(wx, wy, &s)) return false;
    ewiMeshValueOn(s, wx, wy, z, value, elementId);
    return true;
}

bool ewiGridCellDataSetValue(bool twoD, const GridCell* cell, double* value) {
    const GridHeader& grid = twoD ? gd2DGrid : gd3DGrid;
    const DataSet* active = grid.scalarDataSets.active;
    if (!cell || !active || !active->activeTimeStep) return false;
    int cells = 0, nodes = 0;
    twoD ? gdGet2DGridCellAndNodeCounts(&cells, &nodes) : gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    std::uint8_t flag = 1;
    EwiQuietRead quiet;
    const float v = fnGetScalarDatumFromBinaryFile(active->fileName.c_str(), active->activeTimeStep->fileOffset,
                                                   cell->id, &flag, cells);
    if (quiet.failed() || !flag) return false;
    *value = v;
    return true;
}

int ewiLayerContourSource() {
    if (!grid3DDisplay.displayLayerContours) return 0;
    const int source = grid3DDisplay.layerContouringOption;
    return source >= 1 && source <= 3 ? source : 0;
}

bool ewiLayerContourValue(int source, const GridCell* cell, double* value) {
    if (!cell || !cell->active) return false;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    switch (source) {
        case 1:
            if (!gdHasCellMODFLOWContourValue(cell->id, nk)) return false;
            *value = gdGetCellMODFLOWContourValue(cell->id);
            return true;
        case 2:
            if (!gdHasCellMODPATHContourValue(cell->id)) return false;
            *value = gdGetCellMODPATHContourValue(cell->id);
            return true;
        case 3:
            if (!gdHasCellMT3DContourValue(cell->id)) return false;
            *value = gdGetCellMT3DContourValue(cell->id);
            return true;
        default: return false;
    }
}

namespace {

// The world axis (0 x, 1 y, 2 z) the 2D grid does not span.
int ewi2DGridOffAxis() {
    switch (std::abs(gd2DGrid.codeI) + std::abs(gd2DGrid.codeJ)) {
        case 3: return 2;
        case 4: return 1;
        case 5: return 0;
        default: return -1;
    }
}

// The coordinate along axis of the point w on the plane p[0] x + p[1] y +
// p[2] z + p[3] = 0; false when the plane runs along that axis.
bool ewiSolveOnPlane(const double p[4], const double w[3], int axis, double* out) {
    if (p[axis] == 0.0) return false;
    double sum = p[3];
    for (int a = 0; a < 3; ++a)
        if (a != axis) sum += p[a] * w[a];
    *out = -sum / p[axis];
    return true;
}

void ewiNoCell() {
    ewShowPickedId(nullptr);
    ewShowCellIndices(0, 0, 0, false, false, false);
}

// The 2D grid under the cursor in the view that looks along the axis the
// grid does not span: the cell's id and indices, its off-plane coordinate
// and the data value on the cell's triangle under the pixel.
void ewi2DGridReadout(int offAxis, int sx, int sy, double w[3], bool* showOff, double* value, bool* haveValue) {
    if (!gd2DGrid.cells || ewi2DGridOffAxis() != offAxis) {
        ewiNoCell();
        return;
    }
    const GridCell* cell = gdFind2DGridCellContaining(w[0], w[1], w[2]);
    if (!cell || !seIs2DGridRecordSelectable(cell->shown, cell->active)) {
        ewiNoCell();
        return;
    }
    const int id = cell->id;
    ewShowPickedId(&id);
    ewShowCellIndices(cell->i, cell->j, 0, true, true, false);
    double p[4];
    if (gmGetCellTrianglePlane(cell, &p[0], &p[1], &p[2], &p[3], sx, sy) && ewiSolveOnPlane(p, w, offAxis, &w[offAxis]))
        *showOff = true;
    double off = 0.0;
    EwiQuietRead quiet;
    if (gmGetCellTriangleDataPlane(cell, &p[0], &p[1], &p[2], &p[3], sx, sy) && !quiet.failed() &&
        ewiSolveOnPlane(p, w, offAxis, &off)) {
        *value = off;
        *haveValue = true;
    }
}

// The 3D grid cell at the two coordinates the view shows (offAxis the one
// it does not): id, indices (the ortho slice fixing one in plan view) and
// the cell's value.
void ewi3DGridReadout(int offAxis, const double w[3], double* value, bool* haveValue) {
    if (!gd3DGrid.cells) {
        ewiNoCell();
        return;
    }
    const double* at[3] = {&w[0], &w[1], &w[2]};
    at[offAxis] = nullptr;
    const GridCell* cell = gdFind3DGridCellAtPlanePoint(at[0], at[1], at[2]);
    if (!cell) {
        ewiNoCell();
        return;
    }
    int i = cell->i, j = cell->j, k = cell->k, id = cell->id;
    if (offAxis == 2 && orthoMode) {
        if (orthoDirection == 1) k = orthoSlice;
        else if (orthoDirection == 2) i = orthoSlice;
        else if (orthoDirection == 3) j = orthoSlice;
        id = gdGet3DGridCellId(i, j, k, gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK);
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        cell = id >= 1 && id <= cells ? gd3DGrid.cells[id - 1] : nullptr;
    }
    ewShowPickedId(&id);
    ewShowCellIndices(i, j, k, true, true, true);
    if (!cell || gd3DGrid.type != 1) return;
    noRefreshStaleGridElevations(&gd3DGrid, MODULE_3DGRID);
    const int source = ewiLayerContourSource();
    *haveValue = source ? ewiLayerContourValue(source, cell, value) : ewiGridCellDataSetValue(false, cell, value);
}

// The 3D mesh's id: the first selected boundary node's mesh node, else the
// one selected element, else the one selected node.
void ewi3DMeshId() {
    int id = 0;
    bool have = false;
    if (seCountSelection(&seSelected3DNodes) == 1) {
        id = static_cast<const MeshNode*>(seSelected3DNodes.first->item)->id;
        have = true;
    }
    if (const MeshNode* boundary = seGetFirstSelected3DMeshNode()) {
        id = boundary->id;
        have = true;
    } else if (const Element* e = seGetSingleSelected3DMeshElement()) {
        id = e->id;
        have = true;
    }
    ewShowPickedId(have ? &id : nullptr);
}

// The first selected record of a grid in an oblique view.
void ewiObliqueGrid(bool twoD) {
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = twoD ? seGetSelected2DGridCells(&cells, &nodes) : seGetSelectedGridCells(&cells, &nodes);
    if (count > 0 && (cells || nodes)) {
        const int id = cells ? cells[0]->id : nodes[0]->id;
        const int i = cells ? cells[0]->i : nodes[0]->i, j = cells ? cells[0]->j : nodes[0]->j;
        const int k = cells ? cells[0]->k : nodes[0]->k;
        ewShowPickedId(&id);
        ewShowCellIndices(i, j, k, true, true, !twoD);
    } else {
        ewiNoCell();
    }
    std::free(cells);
    std::free(nodes);
}

}  // namespace

void ewTrackCursor(bool searchOutside, int x, int y) {
    if (track.known && track.x == x && track.y == y) return;
    track.known = true;
    track.x = x;
    track.y = y;
    double w[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(x, y, w);
    const ViewState& v = vwView;
    bool showX = v.planView || v.frontView, showY = v.planView || v.sideView, showZ = v.frontView || v.sideView;
    double value = 0.0;
    bool haveValue = false;
    if (v.planView && currentModule == MODULE_TIN) {
        if (ewiTinReadout(searchOutside, w, &value)) showZ = haveValue = true;
    } else if (currentModule == MODULE_2DMESH) {
        int elementId = 0;
        const bool inside = v.planView && ewiMeshReadout(searchOutside, w, &value, &elementId);
        if (inside) showZ = haveValue = true;
        // The id is the one selected node's, else the element's.
        int id = 0;
        bool haveId = false;
        if (seCountSelection(&seSelected2DNodes) == 1) {
            id = static_cast<const MeshNode*>(seSelected2DNodes.first->item)->id;
            haveId = true;
        } else if (v.planView && inside) {
            id = elementId;
            haveId = true;
        } else if (seCountSelected2DMeshElements() == 1) {
            id = seGetFirstSelected2DMeshElement()->id;
            haveId = true;
        }
        ewShowPickedId(haveId ? &id : nullptr);
    } else if (currentModule == MODULE_2DGRID || currentModule == MODULE_3DGRID) {
        const bool twoD = currentModule == MODULE_2DGRID;
        // The axis the view looks along: z in plan, y in front, x in side view.
        const int offAxis = v.planView ? 2 : v.frontView ? 1 : v.sideView ? 0 : -1;
        if (offAxis < 0) {
            ewiObliqueGrid(twoD);
        } else if (twoD) {
            bool showOff = false;
            ewi2DGridReadout(offAxis, x, y, w, &showOff, &value, &haveValue);
            if (showOff) (offAxis == 2 ? showZ : offAxis == 1 ? showY : showX) = true;
        } else {
            ewi3DGridReadout(offAxis, w, &value, &haveValue);
        }
    } else if (currentModule == MODULE_3DMESH) {
        ewi3DMeshId();
    }
    ewShowCoordinates(w[0], w[1], w[2], haveValue ? &value : nullptr, showX, showY, showZ);
}
