/*
 * Turns a cursor pixel into the text of the edit strip. ewTrackCursor converts the pixel to a
 * world point, asks the TIN or mesh look-up for elevation and value in plan view, then passes the
 * results to the field writers. The look-ups keep the triangle where the last walk stopped in
 * globals, so a small mouse move needs only a short walk. The file's own state is the last pixel
 * and the enabled state of the fields.
 */
#include "select/editwin/cursor_readout.h"

#include <cstdint>
#include <cstdio>

#include "app/shell.h"
#include "foundation/tinlocate.h"
#include "interp/frame/interpolate.h"
#include "mesh/element_topology.h"
#include "mesh/mesh.h"
#include "mesh/mesh_locate.h"
#include "render/view/view.h"
#include "select/editwin/edit_window.h"
#include "select/selection/element_selection.h"
#include "select/selection/mesh_node_selection.h"
#include "select/selection/selection_lists.h"
#include "tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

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
// One state for the whole program. Its shown flags start true, so the fields are taken to be
// enabled at first.
TrackState track;

// z on the plane a x + b y + c z + d = 0.
double ewiOnPlane(double a, double b, double c, double d, double x, double y) {
    return c != 0.0 ? -(a * x + b * y + d) / c : 0.0;
}

}  // namespace

void ewForgetCursorPixel() { track.known = false; }

void ewShowPickedId(const int* id) {
    // With the strip closed nothing is written and idShown stays as it was, so the flag keeps
    // matching the controls.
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
    // The text is written on each call, but label and field change state only on a difference.
    // Going from all known to only i known disables 32, 34, 35 and 37 and leaves 29 and 31 alone.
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

bool ewiTinValueAt(double wx, double wy, double* z, double* value) {
    const Tin* tin = tnActiveTin;
    if (!tin || !tin->triangles.first) return false;
    // Preset to failure, so that only a walk which clears it counts as a hit. On a false return z
    // and value are left untouched.
    std::uint8_t failed = 1;
    TinTriangle* t = gmLastTriangle;
    gmWalkToTriangleContainingPoint(&tin->triangles, &t, wx, wy, &failed);
    // Where the walk stopped is the next one's start, found or not: a walk
    // cut short by its step limit goes on from there at the next move.
    if (t) gmLastTriangle = t;
    if (failed || !t) return false;
    *z = inComputeTriangleElevation(t, wx, wy);
    *value = inComputeTriangleLinearValue(t, wx, wy);
    return true;
}

bool ewiMeshValueAt(double wx, double wy, double* z, double* value, int* elementId) {
    if (!me2DMesh.elements.first) return false;
    // Resumes from the sub-triangle of the previous walk; before there is one, the walk starts at
    // the first of the mesh.
    SubTriangle s = meLastHitSubTriangle.element ? meLastHitSubTriangle : elFirstSubTriangle(&me2DMesh.elements);
    int outside = 1;
    meWalkToPoint(&me2DMesh.elements, &s, wx, wy, &outside);
    if (s.element) meLastHitSubTriangle = s;
    if (outside || !s.element) return false;
    // The four plane coefficients are filled twice, first for z and then for the scalar, so z must
    // be evaluated before the second call overwrites them.
    double a = 0, b = 0, c = 0, d = 0;
    elInterpolateZInSubTriangle(s, &a, &b, &c, &d);
    *z = ewiOnPlane(a, b, c, d, wx, wy);
    elInterpolateScalarInSubTriangle(s, &a, &b, &c, &d);
    *value = ewiOnPlane(a, b, c, d, wx, wy);
    *elementId = s.element->id;
    return true;
}

void ewTrackCursor(bool, int x, int y) {
    if (track.known && track.x == x && track.y == y) return;
    track.known = true;
    track.x = x;
    track.y = y;
    double w[3] = {0.0, 0.0, 0.0};
    vwScreenToWorld(x, y, w);
    const ViewState& v = vwView;
    // Each view hides the axis it looks along: x and y in plan, x and z in front, y and z in side
    // view. A hit below turns z on in plan view as well.
    bool showX = v.planView || v.frontView, showY = v.planView || v.sideView, showZ = v.frontView || v.sideView;
    double value = 0.0;
    bool haveValue = false;
    if (v.planView && currentModule == MODULE_TIN) {
        // The look-up replaces w[2] with the surface elevation, so z shown in plan view is that of
        // the TIN under the cursor.
        if (ewiTinValueAt(w[0], w[1], &w[2], &value)) showZ = haveValue = true;
    } else if (currentModule == MODULE_2DMESH) {
        int elementId = 0;
        const bool inside = v.planView && ewiMeshValueAt(w[0], w[1], &w[2], &value, &elementId);
        if (inside) showZ = haveValue = true;
        // The id is the one selected node's, else the element's.
        int id = 0;
        bool haveId = false;
        // Exactly one selected node wins over the element under the cursor, which wins over a
        // single selected element. With two nodes selected the cursor's element is shown; with
        // none of the three, a null id greys the field.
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
    }
    ewShowCoordinates(w[0], w[1], w[2], haveValue ? &value : nullptr, showX, showY, showZ);
}
