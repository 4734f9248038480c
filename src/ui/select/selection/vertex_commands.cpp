#include "ui/select/selection/vertex_commands.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "data/interp/scatter/scatter.h"
#include "render/scene/item_draw.h"
#include "render/style/display_style.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/id_dialogs.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "toolkit/controls/controls.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kRealInputDialog = 23;

const DisplayStyle& styleOf(int locked) { return locked ? tinDisplay.lockedVertices : tinDisplay.unlockedVertices; }

// -1 when the user cancels the choice between the two states.
int askLockState() {
    const int answer = gnInquiryYesNoCancel(mkInquiry, "Both locked and unlocked vertices exist.", "Lock All",
                                            "Unlock All", "Cancel");
    return answer < 0 ? -1 : answer;
}

// The state the command gives: the opposite of a common state, or the
// user's choice when both occur (-1: cancelled).
int newLockState(bool anyLocked, bool anyUnlocked) {
    if (anyLocked && anyUnlocked) return askLockState();
    return anyLocked ? 0 : 1;
}

void redrawVertexWithState(TinVertex* v, int state) {
    dpSetDisplayStyle(&dpScratchStyle, dsPoint, backgroundColor, 0, styleOf(v->locked).u.point.radius, 0);
    dpApplyDisplayStyle(&dpScratchStyle);
    dpDrawVertex(v);
    v->locked = static_cast<std::uint8_t>(state);
    dpApplyDisplayStyle(&styleOf(state));
    dpDrawVertex(v);
}

double planLength(const TinVertex* a, const TinVertex* b) { return std::hypot(b->x - a->x, b->y - a->y); }

// From a boundary edge inward: a triangle whose edge i is long against the
// other two is selected and the search goes on through those two edges.
// The walk keeps its own stack, since ratio 0 takes every triangle and a
// recursive walk would go as deep as the TIN is large; the order of visits
// is that of a depth-first walk, the neighbour across edge j before the one
// across edge k, each tested for a visit only when its turn comes.
// With fresh set the selection held no triangle when the command began:
// the walk's marks already keep a triangle from coming twice, so it is
// appended without a search.
void seiSelectThinBoundaryTriangle(TinTriangle* start, int startEdge, bool fresh) {
    struct Step {
        TinTriangle* triangle;
        TinTriangle* from;  // null for the boundary start; else the edge is the one facing it
        int edge;
    };
    std::vector<Step> pending{{start, nullptr, startEdge}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        TinTriangle* t = step.triangle;
        int i = step.edge;
        if (step.from) {
            if (t->workMark) continue;
            i = trGetEdgeIndexToNeighbor(t, step.from);
            if (i < 0) continue;
        }
        // 2 marks a triangle already taken: a later boundary start may test
        // it again across another edge, but never lists it twice.
        const bool taken = t->workMark == 2;
        if (!taken) t->workMark = 1;
        const int j = trNextIndex(i), k = trNextIndex(j);
        const double l1 = planLength(t->corners[i], t->corners[j]);
        const double l2 = planLength(t->corners[j], t->corners[k]);
        const double l3 = planLength(t->corners[k], t->corners[i]);
        if (!(l1 / (l2 + l3) >= tinOptions.minLengthRatio)) continue;
        if (!taken) {
            if (!seiAddTriangleToSelection(t, fresh)) continue;
            t->workMark = 2;
        }
        // Pushed in reverse, so that edge j's side is walked first.
        for (int edge : {k, j}) {
            TinTriangle* n = trGetAdjacentTriangle(t, edge);
            if (n) pending.push_back({n, t, 0});
        }
    }
}

void setSelectedVerticesActive(std::uint8_t active) {
    for (SelectionCell* c = seSelectedVertexList.first; c; c = c->next) static_cast<TinVertex*>(c->item)->active = active;
    seClearSelectedVertices(0);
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
    const bool fresh = seSelectedTriangleList.first == nullptr;
    // A selection already there is searched for every triangle taken: its
    // index gets the room for all of them at once.
    if (!fresh) seReserveSelection(&seSelectedTriangleList, tnActiveTin->triangles.count);
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) t->workMark = 0;
    for (TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next) {
        for (int i = 0; i < 3; ++i) {
            if (trGetAdjacentTriangle(t, i)) continue;
            seiSelectThinBoundaryTriangle(t, i, fresh);
            break;
        }
    }
    gnBusyCursor(0);
}

void seActivateSelectedVertices() { setSelectedVerticesActive(1); }

void seInactivateSelectedVertices() { setSelectedVerticesActive(0); }

void seFindScatterPointById() {
    seClearAllSelections(0);
    const bool is2D = currentModule == MODULE_2DSCAT;
    const ScatterSetList& sets = is2D ? sc2DScatterSets : sc3DScatterSets;
    if (!sets.active) {
        gnMessage(mkWarning, is2D ? "A 2D Scatter data set must exist." : "A 3D Scatter data set must exist.");
        return;
    }
    int id = 1;
    if (!seAskForId("Enter the id number:", &id)) return;
    TinVertex* found = nullptr;
    for (TinVertex* v = sets.active->vertices.first; v && !found; v = v->next)
        if (v->id == id) found = v;
    if (!found) {
        char text[80];
        std::snprintf(text, sizeof text, "No scatter point was found with id of %d.", id);
        gnMessage(mkInformation, text);
        return;
    }
    const int pointTool = is2D ? 33 : 34;
    if (currentTool != pointTool) gsSelectTool(pointTool);
    seClearSelectedVertices(0);
    seInsertVertexIntoSelectedVertices(found, 0);
}
