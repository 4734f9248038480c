/*
 * Hands the selection module's functions to layers that don't include it: the input toolkit gets a
 * pen, a snapping function and a cursor callback, the scene pass gets a marker drawer, and the
 * data layer gets the functions that drop records from the selections. The three connect functions
 * only store callbacks, and none reads what another has set.
 */
#include "ui/select/select_connect.h"

#include "data/common/selection_hooks.h"
#include "render/style/display_style.h"
#include "render/scene/scene_hooks.h"
#include "render/view/view.h"
#include "ui/select/marks/icons.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "ui/common/module_state.h"

namespace {

// The view call works on a pixel pair in place and also wants a world point, which is thrown away
// here.
void snapPixel(int* x, int* y) {
    int pixel[2] = {*x, *y};
    double point[3] = {0.0, 0.0, 0.0};
    vwSnapScreenPoint(pixel, point);
    *x = pixel[0];
    *y = pixel[1];
}

// The tools that cut sections keep their knife while the user draws.
void keepKnife() {
    if (currentTool != 15 && currentTool != 41 && currentTool != 43) return;
    tkSetWindowCursor(0, -1, TK_CURSOR_KNIFE);
    toolCursor = TK_CURSOR_KNIFE;
}

}  // namespace

void seConnectSelection() {
    // The style is read each time a band is drawn, so later changes to seMarkerStyle show up
    // without connecting again.
    iaSetRubberBandPen([] { dpApplyDisplayStyle(&seMarkerStyle); });
    PolylineServices services;
    services.snap = snapPixel;
    services.afterEvent = keepKnife;
    iaSetPolylineServices(services);
}

void seConnectScene() {
    dpSceneDrawers[DP_SLOT_SELECTION_MARKERS].draw = [](DpScenePass*) {
        seDrawSelectionMarkers();
        return true;
    };
}

void seConnectUpkeep() {
    daSelectionHooks.seClearAllSelections = seClearAllSelections;
    daSelectionHooks.seForgetTin = seForgetTin;
    daSelectionHooks.seForgetScatterSet = seForgetScatterSet;
    daSelectionHooks.seForgetXSection = seForgetXSection;
    daSelectionHooks.seForgetSolid = seForgetSolid;
    // All three lists refer to contacts, a whole borehole being entered through its first one, so
    // all three are emptied together.
    daSelectionHooks.seForgetBoreholes = [] {
        seClearSelectedInterfaces(0);
        seClearSelectedBhRegions(0);
        seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    };
    daSelectionHooks.seComputeTinIconPoints = seComputeTinIconPoints;
}
