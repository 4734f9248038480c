/*
 * Toggles vertex locks and selects long, thin triangles inward from the edge of the active TIN.
 * The lock command surveys its vertices first, settles on one target state, then writes and
 * redraws them. The ratio dialog edits tinOptions.minLengthRatio in place, and the boundary
 * selection reads it from there. That selection recurses from triangle to neighbour, with workMark
 * recording where it has been.
 */
#include "tin/tin_selection_commands.h"

#include <cmath>

#include "app/shell_options.h"
#include "render/scene/item_draw.h"
#include "render/style/display_style.h"
#include "select/marks/markers.h"
#include "select/selection/tin_selection.h"
#include "tin/tin.h"
#include "tin/tin_options.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/controls/controls.h"

namespace {

constexpr int kRealInputDialog = 23;

const DisplayStyle& styleOf(int locked) { return locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices; }

// -1 when the user cancels the choice between the two states.
int askLockState() {
    const int answer = gnInquiryYesNoCancel(mkInquiry, "Both locked and unlocked vertices exist.", "Lock All",
                                            "Unlock All", "Cancel");
    // The answer is used as the new state itself, so 1 locks and 0 unlocks; every negative answer
    // becomes -1.
    return answer < 0 ? -1 : answer;
}

// The state the command gives: the opposite of a common state, or the
// user's choice when both occur (-1: cancelled).
int newLockState(bool anyLocked, bool anyUnlocked) {
    if (anyLocked && anyUnlocked) return askLockState();
    return anyLocked ? 0 : 1;
}

void redrawVertexWithState(TinVertex* v, int state) {
    // Paints over the old symbol in the background colour. This must come before locked changes,
    // because the radius is taken from the old state's style.
    dpSetDisplayStyle(&dpScratchStyle, dsPoint, backgroundColor, 0, styleOf(v->locked).u.point.radius, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
    dpDrawVertex(v);
    v->locked = static_cast<std::uint8_t>(state);
    dpApplyDisplayStyle(&styleOf(state));
    dpDrawVertex(v);
}

double planLength(const TinVertex* a, const TinVertex* b) { return std::hypot(b->x - a->x, b->y - a->y); }

// Selects the triangle when edge i is long against the other two, then
// goes on inward through those two edges.
void seiSelectThinBoundaryTriangle(TinTriangle* t, int i) {
    // Marked before the ratio test, so the recursion also skips triangles that failed it and
    // cannot run in circles.
    t->workMark = 1;
    // Edge i runs from corner i to the next corner, so j and k are the other two edges.
    const int j = trNextIndex(i), k = trNextIndex(j);
    const double l1 = planLength(t->corners[i], t->corners[j]);
    const double l2 = planLength(t->corners[j], t->corners[k]);
    const double l3 = planLength(t->corners[k], t->corners[i]);
    // With lengths 10, 6 and 5 the ratio is 10 / 11, about 0.91, which passes a minimum of 0.9.
    // The negated test also rejects the NaN that three coincident corners give.
    if (!(l1 / (l2 + l3) >= tinOptions.minLengthRatio)) return;
    if (!seiInsertTriangleIntoSelectedTriangles(t, 0)) return;
    for (int edge : {j, k}) {
        TinTriangle* n = trGetAdjacentTriangle(t, edge);
        if (!n || n->workMark) continue;
        // The shared edge, by its index in n, becomes L1 for the neighbour.
        const int facing = trGetEdgeIndexToNeighbor(n, t);
        if (facing >= 0) seiSelectThinBoundaryTriangle(n, facing);
    }
}

}  // namespace

void seLockUnlockVertices() {
    if (seSelectedVertexList.first) {
        bool anyLocked = false, anyUnlocked = false;
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next)
            (static_cast<const TinVertex*>(c->item)->locked ? anyLocked : anyUnlocked) = true;
        const int state = newLockState(anyLocked, anyUnlocked);
        if (state < 0) return;
        for (const SelectionCell* c = seSelectedVertexList.first; c; c = c->next) {
            TinVertex* v = static_cast<TinVertex*>(c->item);
            seToggleVertexMarker(v);
            redrawVertexWithState(v, state);
            seToggleVertexMarker(v);
        }
    } else {
        if (!tnActiveTin || !tnActiveTin->vertices.first) return;
        bool anyLocked = false, anyUnlocked = false;
        for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) (v->locked ? anyLocked : anyUnlocked) = true;
        const int state = newLockState(anyLocked, anyUnlocked);
        if (state < 0) return;
        // All vertices end in the same state, so one style serves the whole loop.
        dpApplyDisplayStyle(&styleOf(state));
        for (TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) {
            v->locked = static_cast<std::uint8_t>(state);
            dpDrawVertex(v);
        }
    }
    drFlush();
}

void seLengthRatioDialog() {
    tkFindWindow(kRealInputDialog, 1, 1);
    tkSetLabel(kRealInputDialog, 5, "Min Length Ratio (L1/(L2 + L3)) for");
    tkSetLabel(kRealInputDialog, 6, "Selecting Triangles on the Boundary:");
    tkBindReal(kRealInputDialog, 3, &tinOptions.minLengthRatio, 4);
    tkSetFocusEdit(kRealInputDialog, 3);
    // The field is bound to the option itself, so a cancelled dialog has to put the old value
    // back.
    if (!tkRunDialog(kRealInputDialog, [](int) {})) tkRestoreBoundValues(kRealInputDialog);
    tkSetLabel(kRealInputDialog, 5, "");
    tkCloseWindow(kRealInputDialog);
}

void seSelectBoundaryTriangles() {
    if (!tnActiveTin || !tnActiveTin->triangles.first) {
        tkBeep();
        return;
    }
    gnBusyCursor(1);
    // Other TIN code uses workMark too, so old marks are cleared from the whole list before the
    // first recursion.
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) t->workMark = 0;
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) {
        for (int i = 0; i < 3; ++i) {
            if (trGetAdjacentTriangle(t, i)) continue;
            seiSelectThinBoundaryTriangle(t, i);
            // Only the first open edge counts: a triangle with edges 0 and 2 on the boundary is
            // measured from edge 0.
            break;
        }
    }
    gnBusyCursor(0);
}
