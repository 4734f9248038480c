// The Clean command: dialog 253, the snapping point picked in the graphics
// window, and the operations of data/map/featureedit/featureedit.h run on
// the current coverage.
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/status.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

// Both lists are walked because a selected vertex counts too: vertices are kept in the nodes list
// with the nodes.
int countSelectedPoints(const Coverage* c) {
    int n = 0;
    for (const FeaturePointList* list : {&c->nodes, &c->points})
        for (const FeaturePoint* p = list->head; p; p = p->next) n += p->selected ? 1 : 0;
    return n;
}

}  // namespace

// With a selection this waits for a press and returns the result of feiSnapSelectedPointsTo. With
// none it asks for nothing, goes straight to feRemoveDuplicateArcs and returns true.
bool feSnapSelectedPoints() {
    Coverage* c = currentCoverage;
    if (!c) return false;
    FeaturePoint* target = nullptr;
    if (countSelectedPoints(c) > 0) {
        tkBeep();
        gnShowPrompt("Select a snapping point...");
        InputPoint press{};
        iaGetClickPoint(&press);
        gnClearPrompt();
        double world[3] = {0.0, 0.0, 0.0};
        vwScreenToWorld(press.x, press.y, world);
        // A press has no height of its own, so the search is made at the coverage's elevation.
        feFindClosestFeaturePoint(world[0], world[1], c->elevation, &target);
        if (!target) return false;
        return feiSnapSelectedPointsTo(target);
    }
    feRemoveDuplicateArcs(c);
    return true;
}

// ---- The Clean command ------------------------------------------------------------------------

namespace {

constexpr int kCleanDialog = 253;
constexpr int kSnapCheck = 3, kIntersectCheck = 4, kDanglesCheck = 5;
constexpr int kToleranceEdit = 10, kMinimumEdit = 11, kToleranceLabel = 20, kMinimumLabel = 21;

// Reads the options and not the check boxes, so a caller must copy the checks into feCleanOptions
// first, as the event loop does before each call.
void cleanEnabling() {
    const auto enable = [](int id, bool on) {
        on ? tkEnableControl(kCleanDialog, id) : tkDisableControl(kCleanDialog, id);
    };
    enable(kToleranceEdit, feCleanOptions.snapNodes);
    enable(kToleranceLabel, feCleanOptions.snapNodes);
    enable(kMinimumEdit, feCleanOptions.removeDangles);
    enable(kMinimumLabel, feCleanOptions.removeDangles);
}

}  // namespace

void feDialogClean() {
    Coverage* c = currentCoverage;
    if (!c) return;
    CleanOptions& o = feCleanOptions;
    // Copied before the flags are cleared below; the end of the function puts them back from here.
    const CleanOptions remembered = o;
    bool snapSelected = false, intersectSelected = false;
    // With points or arcs selected the command works on them; the options
    // then start cleared and are not remembered so.
    if (countSelectedPoints(c) > 0) {
        snapSelected = true;
    } else {
        // Arcs are looked at only when no point is selected, so snapSelected and intersectSelected
        // are never both true.
        for (const FeatureArc* a = c->arcs.head; a && !intersectSelected; a = a->next) intersectSelected = a->selected;
    }
    if (snapSelected || intersectSelected) o.snapNodes = o.intersectArcs = o.removeDangles = 0;

    tkFindWindow(kCleanDialog, 1, 1);
    tkBindCheck(kCleanDialog, kSnapCheck, &o.snapNodes);
    tkBindCheck(kCleanDialog, kIntersectCheck, &o.intersectArcs);
    tkBindCheck(kCleanDialog, kDanglesCheck, &o.removeDangles);
    tkBindReal(kCleanDialog, kToleranceEdit, &o.tolerance, 6);
    tkBindReal(kCleanDialog, kMinimumEdit, &o.minimumLength, 6);
    cleanEnabling();
    bool ok = false;
    for (;;) {
        int n = kCleanDialog, x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The controls are bound to the fields of feCleanOptions itself, so leaving without OK
            // has to put the old values back.
            tkRestoreBoundValues(kCleanDialog);
            break;
        }
        // Any other event may have changed a check. These two decide which edit fields are
        // enabled, so they are fetched before cleanEnabling.
        tkGetCheck(kCleanDialog, kSnapCheck, &o.snapNodes);
        tkGetCheck(kCleanDialog, kDanglesCheck, &o.removeDangles);
        cleanEnabling();
    }
    // The dialog goes before the work starts, as feSnapSelectedPoints waits for a press in the
    // graphics window.
    tkCloseWindow(kCleanDialog);
    if (ok) {
        if (o.snapNodes) feCleanCoincidentNodeAndVertices(o.tolerance);
        if (o.intersectArcs) feIntersectAllArcs();
        if (o.removeDangles) feRemoveDanglingArcs(o.minimumLength);
        if (snapSelected) feSnapSelectedPoints();
        if (intersectSelected) feIntersectSelectedArcs();
        // The selected flags are cleared only now, because the two calls above work from them.
        if (snapSelected)
            for (FeaturePointList* list : {&c->nodes, &c->points})
                for (FeaturePoint* p = list->head; p; p = p->next) p->selected = 0;
        if (intersectSelected)
            for (FeatureArc* a = c->arcs.head; a; a = a->next) a->selected = 0;
        tkRequestRedraw(0);
    }
    // Only the three checks return to their former state, after OK and Cancel alike. With
    // snapNodes at 1 and a point selected, the dialog opens with 0 and the option is 1 again here.
    // A tolerance or minimum length accepted with OK stays for the next run.
    if (snapSelected || intersectSelected) {
        o.snapNodes = remembered.snapNodes;
        o.intersectArcs = remembered.intersectArcs;
        o.removeDangles = remembered.removeDangles;
    }
}
