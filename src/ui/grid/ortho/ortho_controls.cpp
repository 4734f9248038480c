// The ortho mode's slice axis and number, its view, and its palette and menu
// controls: the step buttons (64, 65), the number field (66), its label
// (67) and the cube icon (63) of the palette (window 1).
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "ui/common/shell_services.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Window number of the palette. The palette calls and lookups here are guarded, since the window
// may be closed.
constexpr int kPalette = 1;
constexpr int kIcon = 63, kStepDown = 64, kStepUp = 65, kNumber = 66, kLabel = 67;

// The slice axis in use before the last change of axis, and 1 while there has been none.
// orStepOrthoSlice writes it only when the axis really changes, so a forced refresh of the same
// axis leaves it alone.
int previousAxis = 1;
// Axis set by the last reset, or 0 for none. Since 0 matches no axis, orUpdateOrthoControls then
// runs orStepOrthoSlice on each update in ortho mode until a reset sets it to 1.
int resetAxis = 0;
// A 0 means that no slice is remembered for the axis, and oriChooseSliceNumber then falls back to
// slice 1.
int rememberedSlice[4] = {0, 0, 0, 0};  // by axis 1 layer, 2 row, 3 column
// Cell counts as of the last cacheCounts call. The count functions and the cube icon read these
// and not the grid, so cacheCounts must run after the grid changes and before they are used.
int countI = 0, countJ = 0, countK = 0;

// Reads any direction outside 1 to 3 as the layer axis, so the lookups below always get a valid
// axis.
int axisNow() { return orthoDirection >= 1 && orthoDirection <= 3 ? orthoDirection : 1; }

// Signed code of the world axis that a slice axis runs along: the size 1, 2 or 3 picks x, y or z,
// and the sign tells which way the slice numbers grow. Layers use k, rows i and columns j.
int codeOfAxis(int axis) {
    const GridHeader& g = gd3DGrid;
    return axis == 2 ? g.codeI : axis == 3 ? g.codeJ : g.codeK;
}

// The counts are zeroed first, so they do not keep the values of an earlier grid if the call fills
// nothing in.
void cacheCounts() {
    countI = countJ = countK = 0;
    gdGet3DGridDimensions(&countI, &countJ, &countK);
}

int countOfAxis(int axis) { return axis == 2 ? countI : axis == 3 ? countJ : countK; }

bool hasCells() { return gd3DGrid.cells != nullptr; }

// The palette's controls follow the mode only while the palette is open:
// touching a control of a closed palette would open it.
bool paletteShown() { return tkFindWindow(kPalette, 1, 0) != nullptr; }

// Ties the number field directly to orthoSlice and limits it to the current axis. It has to run
// again whenever the axis changes, because the limit is that axis's count; a count of 0 still
// gives the valid range 1 to 1.
void rebindNumber() {
    if (!paletteShown()) return;
    const int count = std::max(orSliceCount(), 1);
    tkBindLong(kPalette, kNumber, &orthoSlice);
    tkSetLongLimits(kPalette, kNumber, 1, count);
}

void redrawControls(std::initializer_list<int> ids) {
    if (!paletteShown()) return;
    for (int id : ids) tkRedrawControl(kPalette, id);
}

}  // namespace

void orForgetSliceNumbers() {
    std::fill(std::begin(rememberedSlice), std::end(rememberedSlice), 0);
    previousAxis = 1;
    // The palette's label no longer names the axis of the last reset: the
    // next update in ortho mode writes it again.
    resetAxis = 0;
}

int orButtonOfAxis(int axis) { return axis == 2 ? 42 : axis == 3 ? 41 : 38; }
int orGetPreviousSliceAxis() { return previousAxis; }
int orGetOrthoCountI() { return countI; }
int orGetOrthoCountJ() { return countJ; }
int orGetOrthoCountK() { return countK; }
int orSliceCount() { return countOfAxis(axisNow()); }
bool orSliceCodeNegative() { return codeOfAxis(axisNow()) < 0; }

// Greys the step button that would leave the range 1 to count. Between the two ends neither button
// is touched; orUpdateOrthoControls enables both before it calls this.
void oriEnableStepButtons() {
    if (!paletteShown()) return;
    const int count = orSliceCount();
    // With a negative code the buttons swap roles. For example, at slice 1 of 5 with code -3,
    // button 65 is greyed and 64 stays usable; with code 3 it is the other way round.
    const bool negative = orSliceCodeNegative();
    // The button that steps below 1 and the one that steps above the count.
    const int down = negative ? kStepUp : kStepDown;
    const int up = negative ? kStepDown : kStepUp;
    if (count <= 1) {
        tkDisableControls(kPalette, kStepDown, kStepUp);
        return;
    }
    if (orthoSlice <= 1) {
        tkDisableControls(kPalette, down, down);
        tkEnableControls(kPalette, up, up);
    } else if (orthoSlice >= count) {
        tkDisableControls(kPalette, up, up);
        tkEnableControls(kPalette, down, down);
    }
}

// Picks the slice to show on the current axis: the lowest one holding a selected cell, else the
// one remembered for the axis, else 1. orthoDirection must already be the new axis, while
// orthoSlice must still hold the number used on oldAxis, because that number is stored here.
int oriChooseSliceNumber(int oldAxis) {
    const int axis = axisNow();
    const GridHeader& g = gd3DGrid;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int total = ni * nj * nk;
    int lowestSelected = 0;
    bool anyActive = false;
    // Without a cell array the loop does not run, and the result is 1. Empty entries in the array
    // are skipped.
    for (int n = 0; g.cells && n < total; ++n) {
        const GridCell* c = g.cells[n];
        if (!c) continue;
        anyActive = anyActive || gdCellShowsScalars(g, c);
        if (!c->selected) continue;
        const int index = axis == 2 ? c->i : axis == 3 ? c->j : c->k;
        // Here 0 stands for "none found yet". Selected cells in layers 4, 2 and 3 give 2.
        if (!lowestSelected || index < lowestSelected) lowestSelected = index;
    }
    if (lowestSelected) return lowestSelected;
    if (!anyActive) return 1;
    // Saved before the lookup on purpose: when a forced refresh keeps the axis, the number just
    // stored is the one returned, so the slice does not jump.
    if (oldAxis >= 1 && oldAxis <= 3) rememberedSlice[oldAxis] = orthoSlice;
    return rememberedSlice[axis] > 0 ? rememberedSlice[axis] : 1;
}

// The view exists once the graphics window has its matrices.
static bool viewReady() { return vwView.viewMatrix.block() != nullptr; }

// Turns the view to look along the world axis of the slice axis. The present view is saved before
// it is replaced, and the matrix is built last, from the new viewing direction.
void oriSetOrthoView() {
    if (!viewReady()) return;
    vwSavePreviousView();
    const int code = codeOfAxis(axisNow());
    const int world = code < 0 ? -code : code;
    // The view follows the world axis, not the grid's own: a layer axis whose code is 2 or -2 gets
    // the front view.
    if (world == 3)
        vwSetPlanView();
    else if (world == 2)
        vwSetFrontView();
    else
        vwSetSideView();
    vwBuildViewMatrix();
}

// Switches the slice axis and brings everything that depends on it in line. When the axis stays
// and force is 0, the view and the built slice are left alone and only the label, pictures, number
// limits, buttons and icon are refreshed.
void orStepOrthoSlice(int button, int force) {
    // Comes first because orSliceCount and the icon read the cached counts.
    cacheCounts();
    const int axis = button == 42 ? 2 : button == 41 ? 3 : 1;
    const char* label = axis == 2 ? "Row (i):" : axis == 3 ? "Col (j):" : "Lay (k):";
    const int code = codeOfAxis(axis);
    const int world = code < 0 ? -code : code;
    // Bitmaps of the two step buttons, indexed by world axis 1 to 3; row 0 only fills the unused
    // index.
    static const int pictures[4][2] = {{0, 0}, {304, 305}, {307, 306}, {302, 303}};
    if (world >= 1 && world <= 3 && paletteShown()) {
        gsSetPaletteBitmap(kStepDown, pictures[world][0]);
        gsSetPaletteBitmap(kStepUp, pictures[world][1]);
    }
    if (paletteShown()) tkSetLabel(kPalette, kLabel, label);
    // The old axis has to be read before orthoDirection is overwritten, and orthoDirection set
    // before oriChooseSliceNumber, which works on the new axis.
    const int oldAxis = axisNow();
    const bool changed = axis != oldAxis;
    orthoDirection = axis;
    if (changed) previousAxis = oldAxis;
    if (force || changed) {
        orthoSlice = oriChooseSliceNumber(oldAxis);
        oriSetOrthoView();
        // A new slice makes the stored grid display and contour lists out of date, so both are
        // marked invalid before the slice is rebuilt and a redraw requested.
        gd3DGridDisplayValid = 0;
        gd3DGridContourListsValid = 0;
        orInvalidateOrthoSlice();
        orBuildOrthoSlice();
        if (viewReady()) vwFrameImage();
        tkRequestRedraw(0);
    }
    // Brings the number into range before the buttons, the icon and the number field read it. An
    // empty grid gives 1.
    orthoSlice = std::clamp(orthoSlice, 1, std::max(orSliceCount(), 1));
    oriEnableStepButtons();
    orDrawSliceIcon(orthoDirection, orthoSlice);
    rebindNumber();
    if (force || changed) redrawControls({38, 42, 41, kIcon, kStepDown, kStepUp, kNumber, kLabel});
}

// Gives the three view buttons and the view menu their meaning in the current mode: slice axes in
// ortho mode, fixed views in general mode.
void oriUpdateViewButtons() {
    const bool ortho = orthoMode == 1;
    struct Button {
        int control, orthoPicture, generalPicture;
        const char *orthoHelp, *generalHelp;
    };
    static const Button buttons[3] = {
        {42, 310, 144, "Change the viewing position to look down the i axis",
         "Side View.  Change the viewing position to side (looking down the -X axis) and refresh the display."},
        {38, 308, 140, "Change the viewing position to look down the k axis",
         "Plan View.  Change the viewing position to plan (looking down the -Z axis) and refresh the display."},
        {41, 309, 143, "Change the viewing position to look down the j axis",
         "Front View.  Change the viewing position to front (looking down the +Y axis) and refresh the display."},
    };
    for (const Button& b : buttons) {
        if (paletteShown()) gsSetPaletteBitmap(b.control, ortho ? b.orthoPicture : b.generalPicture);
        // The help text lives in the control's own record, so it can be changed only when the
        // control is found. snprintf cuts a text too long for the buffer.
        if (ControlRecord* c = tkFindWindowControl(kPalette, b.control, 0))
            std::snprintf(c->helpText, sizeof c->helpText, "%s", ortho ? b.orthoHelp : b.generalHelp);
    }
    constexpr int kViewMenu = 3, kDisplayMenu = 2;
    gsSetMenuItemText(kViewMenu, 10, ortho ? "View the K axis" : "Plan View", ortho ? 'K' : 'P');
    gsSetMenuItemText(kViewMenu, 12, ortho ? "View the J axis" : "Front View", ortho ? 'J' : 'n');
    gsSetMenuItemText(kViewMenu, 13, ortho ? "View the I axis" : "Side View", ortho ? 'I' : 'd');
    // This display menu item can be used only in general mode.
    gsEnableMenuItem(kDisplayMenu, 9, !ortho);
}

// Brings menu and palette in line with orthoMode and the grid. The menu is updated even when the
// palette is closed. A nonzero reset goes back to the layer axis and forces a full rebuild of the
// slice.
void orUpdateOrthoControls(int reset) {
    constexpr int kViewMenu = 3;
    gsEnableMenuItem(kViewMenu, 8, hasCells());
    const bool palette = paletteShown();
    if (orthoMode != 1) {
        gsSetMenuItemText(kViewMenu, 8, "Switch to Ortho Mode", 'w');
        if (palette) {
            tkEnableControls(kPalette, 18, 18);
            tkEnableControls(kPalette, 39, 39);
            tkEnableControls(kPalette, 49, 49);
            // General mode has no slice to show, so the cube is wiped; the canvas is then set back
            // to window 0.
            if (drSelectCanvas(kPalette, kIcon) == 0) drClearCanvas();
            drSelectCanvas(0, -1);
            tkDisableControls(kPalette, kIcon, kLabel);
            tkEnableControls(kPalette, 26, 29);
        }
    } else {
        gsSetMenuItemText(kViewMenu, 8, "Switch to General Mode", 'w');
        if (palette) {
            tkDisableControls(kPalette, 18, 18);
            tkDisableControls(kPalette, 39, 39);
            tkDisableControls(kPalette, 49, 49);
        }
        if (hasCells()) {
            cacheCounts();
            if (palette) {
                // The range 63 to 67 covers the icon, both step buttons, the number and its label.
                tkEnableControls(kPalette, kIcon, kLabel);
                if (currentModule == MODULE_3DGRID) {
                    tkEnableControls(kPalette, 26, 28);
                    // In the 3D grid module one of the controls 26 to 28 is greyed according to
                    // the slice axis: 26 for rows, 27 for columns, 28 for layers. The other two
                    // stay enabled.
                    const int off = axisNow() == 1 ? 28 : axisNow() == 3 ? 27 : 26;
                    tkDisableControls(kPalette, off, off);
                } else {
                    tkEnableControls(kPalette, 26, 29);
                }
                // Both are enabled first, so that oriEnableStepButtons only has to grey the one at
                // an end of the range.
                tkEnableControls(kPalette, kStepDown, kStepUp);
            }
            orthoSlice = std::clamp(orthoSlice, 1, std::max(orSliceCount(), 1));
            oriEnableStepButtons();
        } else if (palette) {
            tkDisableControls(kPalette, kIcon, kLabel);
        }
        if (reset) {
            orthoDirection = resetAxis = 1;
            orStepOrthoSlice(38, 1);
            lastOrthoSlice = orthoSlice;
        } else if (orthoDirection < 1 || orthoDirection > 3) {
            orthoDirection = 1;
            orStepOrthoSlice(38, 0);
        }
        // The axis is unchanged here, so this call refreshes the controls without choosing another
        // slice or turning the view.
        if (orthoDirection != resetAxis) orStepOrthoSlice(orButtonOfAxis(axisNow()), 0);
    }
    oriUpdateViewButtons();
    redrawControls({18, 39, 49, 38, 42, 41, kIcon, kStepDown, kStepUp, kNumber, kLabel});
    if (orthoMode == 1) orDrawSliceIcon(orthoDirection, orthoSlice);
}

// The mode is set first, then the view is turned; the slice is only marked invalid here, not
// built.
void orEnterOrthoMode() {
    orthoMode = 1;
    oriSetOrthoView();
    orInvalidateOrthoSlice();
}

// ---- The cube icon ----------------------------------------------------------------------------

namespace {

// Sets the line style on each call, so no segment inherits dots from the one before.
void segment(int x1, int y1, int x2, int y2, bool dotted) {
    drSetLineStyle(dotted ? 3 : 0, 1);
    drMoveTo(x1, y1);
    drLineTo(x2, y2);
}

}  // namespace

// The front square spans 15 to 55 across and 30 to 70 down; the back square is the same one moved
// 20 right and 20 up. Every slab in orDrawSliceIcon relies on these numbers.
void oriDrawSliceIconCube() {
    drSetColor(1);
    // Front square, top and right faces, and the three hidden edges.
    segment(15, 30, 55, 30, false);
    segment(55, 30, 55, 70, false);
    segment(55, 70, 15, 70, false);
    segment(15, 70, 15, 30, false);
    segment(15, 30, 35, 10, false);
    segment(35, 10, 75, 10, false);
    segment(75, 10, 55, 30, false);
    segment(75, 10, 75, 50, false);
    segment(75, 50, 55, 70, false);
    segment(35, 50, 35, 10, true);
    segment(35, 50, 75, 50, true);
    segment(35, 50, 15, 70, true);
}

// Draws the cube with the slice as a coloured slab inside it, placed by the world axis and the
// sign of its code. The canvas that was current on entry is selected again at the end, so callers
// in the middle of drawing are not disturbed.
void orDrawSliceIcon(int axis, int slice) {
    if (!hasCells() || drClipboardCopyActive || !paletteShown()) return;
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    if (drSelectCanvas(kPalette, kIcon) != 0) return;
    drClearCanvas();
    oriDrawSliceIconCube();
    const int code = codeOfAxis(axis);
    const int world = code < 0 ? -code : code;
    // At least 1, so the divisions below cannot divide by zero.
    const int n = std::max(countOfAxis(axis), 1);
    const int s = std::clamp(slice, 1, n);
    const bool negative = code < 0;
    if (world == 3) {
        drSetColor(9);
        const double f = 40.0 / n;
        const int ft = static_cast<int>(f);
        // Horizontal slab. With 4 layers each is 10 high: slice 2 runs from 50 to 60 when numbers
        // grow upward, and from 40 to 50 when the code is negative and they grow downward.
        const int y0 = negative ? 30 + static_cast<int>((s - 1) * f) : 70 - static_cast<int>(s * f);
        const int y1 = y0 + ft;
        // The back edges of the upper face are solid only for the topmost slab; lower down the
        // cube would hide them, so they are dotted.
        const bool top = negative ? s == 1 : s == n;
        segment(15, y0, 55, y0, false);
        segment(55, y0, 75, y0 - 20, false);
        segment(75, y0 - 20, 35, y0 - 20, !top);
        segment(35, y0 - 20, 15, y0, !top);
        const int corners[4][2] = {{15, y0}, {55, y0}, {75, y0 - 20}, {35, y0 - 20}};
        for (const auto& c : corners) segment(c[0], c[1], c[0], c[1] + ft, false);
        segment(15, y1, 55, y1, false);
        segment(55, y1, 75, y1 - 20, false);
        segment(75, y1 - 20, 35, y1 - 20, true);
        segment(35, y1 - 20, 15, y1, true);
    } else if (world == 2) {
        drSetColor(15);
        const double f = 20.0 / n;
        const int ft = static_cast<int>(f);
        // Slab parallel to the front square, moved along the slanted depth edges, hence 20 pixels
        // and equal steps in x and y. With 4 slices and a positive code, slice 1 has its back
        // corner at 20, 65 and its front corner at 15, 70, on the cube's front face.
        const int xb = negative ? 35 - static_cast<int>((s - 1) * f) : 15 + static_cast<int>(s * f);
        const int yb = negative ? 50 + static_cast<int>((s - 1) * f) : 70 - static_cast<int>(s * f);
        const int xf = xb - ft, yf = yb + ft;
        const bool front = negative ? s == n : s == 1;
        // Back square.
        segment(xb, yb, xb + 40, yb, true);
        segment(xb, yb, xb, yb - 40, true);
        segment(xb + 40, yb, xb + 40, yb - 40, false);
        segment(xb, yb - 40, xb + 40, yb - 40, false);
        // Depth edges.
        segment(xb, yb, xf, yf, true);
        segment(xb + 40, yb, xf + 40, yf, false);
        segment(xb + 40, yb - 40, xf + 40, yf - 40, false);
        segment(xb, yb - 40, xf, yf - 40, false);
        // Front square.
        segment(xf + 40, yf, xf + 40, yf - 40, false);
        segment(xf, yf - 40, xf + 40, yf - 40, false);
        segment(xf, yf, xf + 40, yf, !front);
        segment(xf, yf, xf, yf - 40, !front);
    } else if (world == 1) {
        drSetColor(19);
        const double f = 40.0 / n;
        const int ft = static_cast<int>(f);
        // Slab parallel to the right face. With 4 slices, slice 1 spans 15 to 25 for a positive
        // code and 45 to 55 for a negative one.
        const int xr = negative ? 55 - static_cast<int>((s - 1) * f) : 15 + static_cast<int>(s * f);
        const int xl = xr - ft;
        const bool right = negative ? s == 1 : s == n;
        // Right face.
        segment(xr, 70, xr, 30, false);
        segment(xr, 30, xr + 20, 10, false);
        segment(xr + 20, 10, xr + 20, 50, !right);
        segment(xr + 20, 50, xr, 70, !right);
        // The edges joining the faces.
        segment(xl, 70, xr, 70, false);
        segment(xl, 30, xr, 30, false);
        segment(xl + 20, 10, xr + 20, 10, false);
        segment(xl + 20, 50, xr + 20, 50, true);
        // Left face.
        segment(xl, 70, xl, 30, false);
        segment(xl, 30, xl + 20, 10, false);
        segment(xl + 20, 10, xl + 20, 50, true);
        segment(xl + 20, 50, xl, 70, true);
    }
    // Leaves a solid line in colour 1 behind and flushes while the icon is still the selected
    // canvas.
    drSetColor(1);
    drSetLineStyle(0, 1);
    drFlush();
    drSelectCanvas(window, control);
}
