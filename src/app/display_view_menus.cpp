// The Display and View popups.
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "render/scene/legends.h"
#include "render/scene/drawing_grid.h"
#include "render/axes/plot_axes.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting.h"
#include "render/shading/shaded_render.h"
#include "ui/select/selection/selection_lists.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "ui/select/marks/hide_show.h"
#include "ui/display/shading/shading_options.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/observation/plot_options_dialog.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Called on the paths that bring the picture up to date: Shade, turning autoRedraw on, and View
// item 0 while autoRedraw is off.
void resetRefreshButton() { gsSetPaletteBitmap(47, 149); }

void invalidateGridDisplayLists() { gd3DGridDisplayValid = 0; }

void frameAndRedraw() {
    vwFrameImage();
    tkRequestRedraw(0);
}

// The standard views keep the view they leave for View Last. In the 3D
// grid's ortho mode the slices follow the view (the palette's slice button
// of the plane; 0 for the oblique view, which has none).
void standardView(void (*set)(), int orthoButton) {
    // Has to come before set(), which replaces the view being saved.
    vwSavePreviousView();
    set();
    // Front view (item 12) in ortho mode passes 41 and steps that slice by 1; the oblique view
    // passes 0 and steps nothing.
    if (orthoMode == 1 && orthoButton) orStepOrthoSlice(orthoButton, 1);
    // The matrix is rebuilt after the view has changed and before the framing, so that the image
    // is framed for the new view.
    vwBuildViewMatrix();
    frameAndRedraw();
}

void viewAngle() {
    // The view before the dialog is the one View Last returns to: the
    // dialog changes the angles in place, so the view is kept before it
    // opens, and put back as it was when the dialog is cancelled.
    const PreviousView before = vwView.previousView;
    vwSavePreviousView();
    // Starts as cancelled, so a dialog that returns without writing it leads to the restore below.
    BYTE cancelled = 1;
    vwViewAngleDialog(&cancelled);
    if (cancelled) {
        vwView.previousView = before;
        return;
    }
    vwBuildViewMatrix();
    frameAndRedraw();
}

}  // namespace

void gsiSwitchOrthoMode() {
    // Rotating makes no sense on one slice.
    if (currentTool == 54) gsSelectTool(gsGetDefaultTool());
    // Only 0 and 1 are switched. Another value stays as it is, yet the display arrays, slice and
    // controls are still refreshed below.
    if (orthoMode == 1) {
        orthoMode = 0;
    } else if (orthoMode == 0) {
        // The mode is set before orEnterOrthoMode runs, so code called from there already sees
        // ortho mode on.
        orthoMode = 1;
        orEnterOrthoMode();
    }
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Done in both directions with the grid's present dimensions; the display lists and the slice
    // are then marked out of date, so the redraw does not use what was built for the other mode.
    gdAllocGridDisplayArrays(ni, nj, nk, 1);
    invalidateGridDisplayLists();
    orInvalidateOrthoSlice();
    orUpdateOrthoControls(0);
    tkRequestRedraw(0);
    vwFrameImage();
}

void gsiDisplayOptions() {
    const int module = currentMenuIndex;
    // The range test must stay first: it keeps the index within the hook table before the table is
    // read. A module with no dialog gets the same message.
    if (module < 0 || module > 9 || !gsSharedMenuHooks.displayOptions[module]) {
        gsCommandNotBuilt();
        return;
    }
    // Edited elevations are stored before the dialog opens, so it works on current data sets.
    if (currentModule == MODULE_3DGRID) gsStorePendingElevationEdits();
    const bool changed = gsSharedMenuHooks.displayOptions[module]();
    // The shaded scene is invalidated whether or not the dialog reported a change; only the redraw
    // below depends on that.
    if ((currentModule == MODULE_2DMESH || currentModule == MODULE_2DGRID) &&
        gsSharedMenuHooks.invalidateShadedScene)
        gsSharedMenuHooks.invalidateShadedScene();
    // The scatter dialogs redraw by themselves.
    if (changed && currentModule != MODULE_2DSCAT && currentModule != MODULE_3DSCAT) tkRequestRedraw(0);
}

// Display > Shade (and the palette's Shade button): the scene drawn in the
// display mode into the graphics window.
void gsiShade() {
    // Pending elevations go in first so that the rendering uses them, and selections are cleared
    // before the scene is drawn.
    gsStorePendingElevationEdits();
    resetRefreshButton();
    gnBusyCursor(1);
    drSelectCanvas(0, -1);
    seClearAllSelections(1);
    sdRenderScene();
    gnBusyCursor(0);
}

void gsiBackgroundColor() {
    const int chosen = vwPickColor(backgroundColor);
    // Getting the present colour back means nothing to do, so the window background and the
    // picture are left alone.
    if (chosen == backgroundColor) return;
    backgroundColor = chosen;
    drSetWindowBackground(backgroundColor, 0, -1);
    tkRequestRedraw(0);
}

void gsiDoDisplayMenu(int item) {
    // The numbers here match gsSharedCommandBuilt: menu 2 is Display, 3 is View and 1 is Edit. An
    // item added to one of the switches needs its entry there as well.
    if (!gsCommandBuilt(currentMenuIndex, 2, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0: gsiDisplayOptions(); break;
        case 1: gsiBackgroundColor(); break;
        case 3: seHideSelectedObjects(); break;
        case 4: seShowObjects(); break;
        case 5: seIsolateSelectedObjects(); break;
        case 7: dpLightingOptionsDialog(); break;
        // The new mode shows at the next Shade: the dialog draws nothing.
        case 8: sdShadingOptionsDialog(); break;
        case 9: gsiShade(); break;
        case 11: vwDrawingGridDialog(); break;
        case 15: obTogglePlotWindow(); break;
        case 16: obPlotOptions(); break;
        case 13:
            // Turning it on requests a redraw at once, to catch up with changes made while it was
            // off; turning it off draws nothing.
            autoRedraw = autoRedraw == 0 ? 1 : 0;
            if (autoRedraw) {
                tkRequestRedraw(0);
                resetRefreshButton();
            }
            break;
        default: break;
    }
}

void gsiDoViewMenu(int item) {
    if (!gsCommandBuilt(currentMenuIndex, 3, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            // The axes layout and the grid display lists are dropped first, so this redraw builds
            // them anew instead of reusing them.
            axPlotAxes.layoutValid = 0;
            invalidateGridDisplayLists();
            if (autoRedraw) {
                tkRequestRedraw(0);
            } else {
                // With autoRedraw off the window is redrawn by a direct call, not by a request.
                gsRedrawGraphicsWindow(0);
                resetRefreshButton();
            }
            break;
        case 1:
            vwFrameImage();
            invalidateGridDisplayLists();
            tkRequestRedraw(0);
            break;
        case 2: {
            vwSavePreviousView();
            BYTE changed = 0;
            vwWindowBoundsDialog(&changed);
            if (changed) {
                // The new bounds must reach the projection cache before the redraw that depends on
                // them.
                vwRefreshProjectionCache();
                tkRequestRedraw(0);
            }
            break;
        }
        case 3: {
            vwSavePreviousView();
            // As in viewAngle, a dialog that writes nothing counts as cancelled, and the picture
            // stays as it is.
            BYTE cancelled = 1;
            vwZMagnificationDialog(&cancelled);
            if (!cancelled) frameAndRedraw();
            break;
        }
        case 8: gsiSwitchOrthoMode(); break;
        case 5:
            // The axes may have changed the scene's extents, even after Cancel.
            axPlotAxesOptionsDialog();
            frameAndRedraw();
            break;
        case 6: dpTriadOptionsDialog(); break;
        case 9: viewAngle(); break;
        case 10: standardView(vwSetPlanView, 38); break;
        case 11: standardView(vwSetObliqueView, 0); break;
        case 12: standardView(vwSetFrontView, 41); break;
        case 13: standardView(vwSetSideView, 42); break;
        case 15: vwSwapPreviousView(); break;
        default: break;
    }
}

bool gsSharedCommandBuilt(int menuIndex, int menu, int item) {
    const int module = menuIndex;
    // Guards the hook tables below, which are indexed by module; outside 0 to 9 nothing counts as
    // built.
    if (module < 0 || module > 9) return false;
    const GsSharedMenuHooks& h = gsSharedMenuHooks;
    switch (menu) {
        case 1:
            switch (item) {
                case 0:
                case 3:
                case 4:
                case 5:
                case 6:
                case 8:
                case 9:
                case 10:
                case 12: return true;
                case 1: return h.deleteAll[module] != nullptr;
                default: return false;
            }
        case 2:
            switch (item) {
                // The answer follows the module's hook, so one item can be built in one module and
                // not in another.
                case 0: return h.displayOptions[module] != nullptr;
                case 1: return vwColorPatternDialog != nullptr;
                case 9: return sdShadedRendererBuilt();
                case 3:
                case 4:
                case 5:
                case 7:
                case 8:
                case 11:
                case 13: return true;
                case 15:
                // Menu indexes run 3 below the module codes, so the Map module is compared after
                // taking off 3.
                case 16: return module == MODULE_MAP - 3;
                default: return false;
            }
        case 3:
            // Ortho mode belongs to the 3D grid module.
            if (item == 8) return currentModule == MODULE_3DGRID;
            // Items 4, 7 and 14 are the gaps below 15 and answer false; 8 has been answered above.
            return item == 0 || item == 1 || item == 2 || item == 3 || item == 5 || item == 6 || (item >= 9 && item <= 13) ||
                   item == 15;
        default: return false;
    }
}
