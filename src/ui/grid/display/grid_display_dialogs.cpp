// The display option dialogs of the grids: 107 "2D Grid Display Options",
// 106 "3D Grid Display Options", 94 "2D Grid Contour Options" and 144
// "Grid Layer Options".
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/common/shell_services.h"
#include "data/datasets/values.h"
#include "ui/display/contour/contour_dialogs.h"
#include "data/display/contour_options.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_dialogs.h"
#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// Runs four event-loop dialogs whose controls are bound straight to the global grid display
// options, so leaving by Cancel has to put values back. Dialogs 107 and 106 share MainDialog: open
// saves the styles and binds the opacity controls, the dialog function binds the rest, run handles
// events until OK or Cancel, and close commits or restores. They open 94 and 144 from their option
// buttons, and a reported change there turns the Cancel label into Close. Control ids double as
// event codes throughout, which is how a click finds its sample, swatch or handler.
constexpr int kCancelButton = 2;

// Kind 0 is the contour set of the grid's own data; dialog 144 passes its source selection, 0 to
// 3, straight through as the kind.
bool contourOptionsDialog(int kind) { return cnContourOptionsDialog(kind) != 0; }

void pickerAt(int n, int control, int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    drGetWindowScreenPosition(sx, sy, n, control);
}

// Leaves the swatch as the current canvas. A caller that still needs the earlier canvas has to
// select it again, as drawSamples does.
void fillSwatch(int n, int control, int color) {
    drSetWindowBackground(color, n, control);
    drSelectCanvas(n, control);
    drClearCanvas();
    drFlush();
}

// Asks the control for its state, not the option bound to it, so the enable functions below follow
// what is on screen.
bool checked(int n, int id) {
    std::int8_t on = 0;
    tkGetCheck(n, id, &on);
    return on != 0;
}

void enableIf(int n, int id, bool on) {
    if (on)
        tkEnableControl(n, id);
    else
        tkDisableControl(n, id);
}

// Rewrites the label only when the number differs from the last one shown, because run calls this
// after every event it handles. 0.5 is written as "0.50" padded to six characters.
void showOpacity(int n, double value, double* shown) {
    if (*shown == value) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", value);
    tkSetLabel(n, 1001, text);
    *shown = value;
}

// The opacity bar is live only with the default opacity chosen.
void enableOpacityBar(int n, int group, int bar) {
    // Index 0 is the material opacity and 1 the default opacity, the same numbering
    // MainDialog::open gives opacityIndex.
    std::int32_t index = 0;
    tkGetSelection(n, group, &index);
    enableIf(n, bar, index == 1);
}

// One sample of a dialog: its canvas, its style and how it is drawn.
struct Sample {
    // The id serves both to draw the sample and to recognise the click on it, since editSample
    // compares it with the event code.
    int control;
    // Points into the global options record and is not owned, so an edit through it changes the
    // live options at once.
    DisplayStyle* style;
    char kind;  // 'p' point, 'l' line, 't' text
};

// Paints all samples and swatches, then goes back to the canvas that was current on entry, so a
// redraw does not divert later drawing into the dialog.
void drawSamples(int n, const std::vector<Sample>& samples, const std::vector<std::pair<int, int>>& swatches) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (const Sample& s : samples) {
        if (s.kind == 'p') apDrawPointSample(n, s.control, s.style);
        else if (s.kind == 'l') apDrawLineSample(n, s.control, s.style);
        else apDrawTextSample(n, s.control, s.style, "123");
    }
    for (auto [swatch, color] : swatches) fillSwatch(n, swatch, color);
    // A negative window means there was no canvas to return to.
    if (window >= 0) drSelectCanvas(window, control);
}

// Opens the attribute dialog of the sample clicked; false when the
// control is no sample.
bool editSample(int n, int code, const std::vector<Sample>& samples) {
    // The result tells only that a sample was hit, not that its style changed, so the callers
    // redraw after the attribute dialog either way.
    for (const Sample& s : samples) {
        if (s.control != code) continue;
        int sx = 0, sy = 0;
        pickerAt(n, code, &sx, &sy);
        // The attribute dialogs get the live style; undoing their edits on Cancel relies on the
        // copies the calling dialog took when it opened.
        if (s.kind == 'p') apPointAttributesDialog(sx, sy, s.style);
        else if (s.kind == 'l') apLineAttributesDialog(sx, sy, s.style);
        else apTextAttributesDialog(sx, sy, s.style);
        return true;
    }
    return false;
}

// Waits on this one dialog and returns just the event code, either a control id or one of the EV_
// constants; position, window and modifiers are dropped.
int waitEvent(int n) {
    int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
    int dialog = n;
    return tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
}

// Both types are one byte wide, so the toolkit's check binding can read and write the option byte
// in place.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// The frame both main dialogs share: the style records and vector colour
// set aside for Cancel, the opacity choice, the samples and swatches, and
// the event loop that handles them; each dialog's own controls go to
// `handle`.
struct MainDialog {
    // Both dialogs fill this struct by position, so a member added or moved here needs the same
    // change in the two initialiser lists.
    int n;
    // Whole style records restored on Cancel. The orientation style is listed too although it has
    // no sample: its colour is edited through a swatch and would otherwise survive a Cancel.
    std::vector<DisplayStyle*> styles;
    // Kept apart because the vector colour is a plain number in the options and belongs to none of
    // the styles above.
    std::int32_t* vectorColor;
    BYTE* useMaterialOpacity;
    double* opacity;
    int opacityGroup, opacityBar;
    std::vector<Sample> samples;
    // Pointers rather than values, so that a picked colour goes directly into the options.
    std::vector<std::pair<int, std::int32_t*>> swatches;
    void (*drawAll)();

    // Runs parallel to styles: saved[q] is the entry state of styles[q].
    std::vector<DisplayStyle> saved;
    std::int32_t savedVectorColor = 0;
    // Bound to the toolkit by address in open, so the MainDialog object must stay where it is
    // until close has run.
    std::int32_t opacityIndex = 0;

    // Has to run before the dialog binds its own controls: the styles must be copied while still
    // unedited, and the window is looked up here.
    void open() {
        saved.resize(styles.size());
        for (std::size_t q = 0; q < styles.size(); ++q) dpCopyDisplayStyle(&saved[q], styles[q]);
        savedVectorColor = *vectorColor;
        tkFindWindow(n, 1, 1);
        // The flag and the selection run opposite ways: a set flag gives index 0, a clear one
        // index 1. close turns it back.
        opacityIndex = *useMaterialOpacity ? 0 : 1;
        tkBindSelection(n, opacityGroup, &opacityIndex);
        tkSetRealLimits(n, opacityBar, 0.0, 1.0);
        // The bar writes the option itself, which is why run can show the current opacity just by
        // reading it.
        tkBindReal(n, opacityBar, opacity, 3);
        tkSetScrollNotify(n, opacityBar, 1);
        enableOpacityBar(n, opacityGroup, opacityBar);
    }

    // True after OK.
    bool run(const std::function<void(int)>& handle) {
        // NaN compares unequal to every number, so the first showOpacity call is sure to write the
        // label.
        double shown = std::nan("");
        showOpacity(n, *opacity, &shown);
        for (;;) {
            const int code = waitEvent(n);
            if (code == EV_ENTER) return true;
            if (code == EV_CANCEL || code == EV_CLOSE) return false;
            // The test does work of its own: editSample opens the attribute dialog when the code
            // is a sample. A redraw event short-circuits it, and both cases end in a full repaint.
            if (code == EV_DIALOG_REDRAW || editSample(n, code, samples)) {
                drawAll();
            } else if (code == opacityGroup || code == opacityGroup + 1 || code == opacityGroup + 2) {
                enableOpacityBar(n, opacityGroup, opacityBar);
            } else {
                bool swatch = false;
                // A swatch needs no full repaint, since gdiPickSwatchColor fills it again itself
                // when the colour changes.
                for (auto [control, color] : swatches) {
                    if (control != code) continue;
                    int sx = 0, sy = 0;
                    pickerAt(n, code, &sx, &sy);
                    gdiPickSwatchColor(n, code, sx, sy, color);
                    swatch = true;
                }
                // The dialog's handler sees only codes that are no sample, opacity choice or
                // swatch, so an id used for one of those would never reach it.
                if (!swatch) handle(code);
            }
            showOpacity(n, *opacity, &shown);
        }
    }

    // After OK only the opacity choice is still to be written, as the other options were edited in
    // place.
    void close(bool ok, BYTE* cancelled) {
        if (ok) {
            *useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
        } else {
            // Styles and vector colour are changed through pointers and not only through bound
            // controls, so tkRestoreBoundValues alone would leave sample and swatch edits
            // standing.
            for (std::size_t q = 0; q < styles.size(); ++q) dpCopyDisplayStyle(styles[q], &saved[q]);
            tkRestoreBoundValues(n);
            *vectorColor = savedVectorColor;
        }
        // Lets go of the sample canvas before the window that holds it is closed.
        drSelectCanvas(0, -1);
        // A sub-dialog may have changed the label to Close; the next opening has to start with
        // Cancel again.
        tkSetLabel(n, kCancelButton, "Cancel");
        tkCloseWindow(n);
        // A caller that does not care about the outcome may pass null.
        if (cancelled) *cancelled = ok ? 0 : 1;
    }
};

// ---- Dialog 107 ------------------------------------------------------------------------------

constexpr int k2D = 107;

// Lets each dependent control follow its check box. It reads the boxes, so it has to run after
// they are bound and again whenever one of the five is clicked.
void enable2DControls() {
    enableIf(k2D, 22, checked(k2D, 8));
    enableIf(k2D, 23, checked(k2D, 8));
    enableIf(k2D, 41, checked(k2D, 100));
    enableIf(k2D, 42, checked(k2D, 100));
    enableIf(k2D, 24, checked(k2D, 25));
    // A cell-centred grid has its own contour options.
    enableIf(k2D, 3, checked(k2D, 11));
    enableIf(k2D, 4, checked(k2D, 12));
}

}  // namespace

// Starts the choice at the present colour, so a picker that is left without choosing compares
// equal and neither the option nor the swatch is touched.
void gdiPickSwatchColor(int window, int control, int sx, int sy, std::int32_t* color) {
    int chosen = *color;
    apColorPatternDialog(1, sx, sy, *color, &chosen);
    if (chosen == *color) return;
    *color = chosen;
    fillSwatch(window, control, chosen);
}

namespace {

// Built anew on each call from addresses in the global options, so the list holds no state. The IJ
// orientation has no sample here and appears as swatch 20 instead.
std::vector<Sample> samples2D() {
    Grid2DDisplayOptions& d = grid2DDisplay;
    return {{14, &d.nodes, 'p'},          {200, &d.cells, 'l'},         {243, &d.inactiveCells, 'l'},
            {16, &d.gridBoundary, 'l'},   {17, &d.nodalElevations, 't'}, {246, &d.ijIndices, 't'}};
}

}  // namespace

void gdiDraw2DGridDisplayOptionSamples() {
    // Reads the colours at the time of drawing, so a redraw after a pick shows the new ones.
    drawSamples(k2D, samples2D(), {{19, grid2DDisplay.vectorColor}, {20, grid2DDisplay.ijOrientation.color}});
}

void gd2DGridDisplayOptionsDialog(BYTE* cancelled) {
    Grid2DDisplayOptions& d = grid2DDisplay;
    MainDialog dialog{k2D,
                      {&d.nodes, &d.cells, &d.inactiveCells, &d.gridBoundary, &d.nodalElevations, &d.ijIndices,
                       &d.ijOrientation},
                      &d.vectorColor,
                      &d.useMaterialOpacity,
                      &d.defaultOpacity,
                      249,
                      252,
                      samples2D(),
                      {{19, &d.vectorColor}, {20, &d.ijOrientation.color}},
                      gdiDraw2DGridDisplayOptionSamples,
                      {},
                      0,
                      0};
    // open finds the window first; the bindings below then refer to controls of a window already
    // looked up.
    dialog.open();
    tkBindCheck(k2D, 6, flag(&d.nodes.display));
    tkBindCheck(k2D, 8, flag(&d.cells.display));
    tkBindCheck(k2D, 80, flag(&d.displayCellMaterials));
    tkBindCheck(k2D, 244, flag(&d.inactiveCells.display));
    tkBindCheck(k2D, 10, flag(&d.nodalElevations.display));
    tkBindCheck(k2D, 9, flag(&d.gridBoundary.display));
    tkBindCheck(k2D, 245, flag(&d.ijIndices.display));
    tkBindSelection(k2D, 21, &d.gridDisplayMethod);
    tkBindCheck(k2D, 100, flag(&d.ijOrientation.display));
    tkBindLong(k2D, 41, &d.ijAxisLength);
    // The fringe switch is one flag shared with dialog 106, so switching it here switches it for
    // the 3D grid as well.
    tkBindCheck(k2D, 25, flag(&fringeOptions.displayFringes));
    tkBindCheck(k2D, 11, flag(&d.displayContours));
    tkBindCheck(k2D, 12, flag(&d.displayVectors));
    // Brings the dependent controls into line with the check boxes just bound, before the first
    // event arrives.
    enable2DControls();
    const bool ok = dialog.run([](int code) {
        if (code == 8 || code == 100 || code == 25 || code == 11 || code == 12) {
            enable2DControls();
        } else if (code == 3 || code == 4 || code == 24) {
            bool changed = false;
            // Type 1, the cell-centred grid, goes through dialog 94, which adds the contour
            // optimise choice; other types open the contour options directly.
            if (code == 3)
                changed = gd2DGrid.type == 1 ? gd2DGridContourOptionsDialog() : contourOptionsDialog(0);
            else if (code == 4)
                changed = arVectorOptionsDialog(ak2DGrid) != 0;
            else if (code == 24)
                changed = cnColorFringeOptionsDialog();
            // Cancel can no longer undo everything from here on: a choice accepted in dialog 94,
            // for example, is not among the values close puts back.
            if (changed) tkSetLabel(k2D, kCancelButton, "Close");
        }
    });
    dialog.close(ok, cancelled);
}

// ---- Dialog 94 -------------------------------------------------------------------------------

bool gd2DGridContourOptionsDialog() {
    // Returns true after OK, even with nothing altered, and also after Cancel when the nested
    // contour dialog reported a change.
    constexpr int n = 94;
    std::int32_t& option = grid2DDisplay.contourOptimizeOption;
    // The choice is bound in place, so the entry value is needed to tell after OK whether it
    // really changed.
    const std::int32_t entry = option;
    bool result = false;
    tkFindWindow(n, 1, 1);
    tkBindSelection(n, 23, &option);
    bool ok = false;
    for (;;) {
        const int code = waitEvent(n);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        // The result is set at once and stays set, since cancelling this dialog does not take back
        // what the nested one accepted.
        if (code == 11 && contourOptionsDialog(0)) {
            result = true;
            tkSetLabel(n, kCancelButton, "Close");
        }
    }
    if (ok) {
        result = true;
        // Any change of the choice makes the gradients anew: going to
        // Quality from an unset choice must not keep stale ones.
        if (option != entry) {
            int ni = 0, nj = 0;
            if (gdGet2DGridDimensions(&ni, &nj) && gd2DGrid.type == 1) {
                // Buffers first, then the calculation that relies on them. With ni = 10 and nj = 5
                // the two sizes are 50 and 66.
                gdAllocGridValueBuffers(ni * nj, (ni + 1) * (nj + 1));
                gdCalc2DGridCellContourInfo(nullptr);
            }
        }
    } else {
        tkRestoreBoundValues(n);
    }
    tkSetLabel(n, kCancelButton, "Cancel");
    tkCloseWindow(n);
    return result;
}

// ---- Dialog 144 ------------------------------------------------------------------------------

bool gdGridLayerOptionsDialog() {
    // Works on the global 3D options in place and returns true after OK or when the contour dialog
    // reported a change.
    constexpr int n = 144;
    Grid3DDisplayOptions& d = grid3DDisplay;
    // A source whose model is gone falls back to the data set.
    const bool present[4] = {true, modflowPresent != 0, mpModelDefined != 0, mtModelExists != 0};
    // The range is tested first because the stored option is then used as an index into present.
    if (d.layerContouringOption < 0 || d.layerContouringOption > 3 || !present[d.layerContouringOption])
        d.layerContouringOption = 0;
    const std::int32_t source = d.layerContouringOption;
    DisplayStyle savedBoundary;
    // Only the display flag of this style is bound; colour and the rest are edited through the
    // sample, so Cancel needs a full copy.
    dpCopyDisplayStyle(&savedBoundary, &d.layerBoundary);
    tkFindWindow(n, 1, 1);
    tkBindSelection(n, 3, &d.layerContouringOption);
    tkBindSelection(n, 12, &d.layerDisplayOption);
    tkBindCheck(n, 21, flag(&d.layerBoundary.display));
    tkBindSelection(n, 23, &d.layerOptimizeOption);
    // Controls 5, 6 and 7 are the choices for sources 1, 2 and 3. The data set's own choice is
    // never greyed.
    for (int q = 1; q <= 3; ++q) enableIf(n, 4 + q, present[q]);
    if (orthoMode) {
        // Ortho mode locks the layerDisplayOption group, so its value stays as it was on entry.
        tkDisableControls(n, 12, 16);
    }
    const std::vector<Sample> samples = {{22, &d.layerBoundary, 'l'}};
    bool ok = false, changed = false;
    for (;;) {
        const int code = waitEvent(n);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_DIALOG_REDRAW || editSample(n, code, samples)) {
            drawSamples(n, samples, {});
        } else if (code == 11) {
            std::int32_t kind = 0;
            // Asks the control for the source, so the contour options opened belong to the choice
            // now on screen, even before OK.
            tkGetSelection(n, 3, &kind);
            if (contourOptionsDialog(kind)) {
                changed = true;
                tkSetLabel(n, kCancelButton, "Close");
            }
        }
    }
    if (ok) {
        // OK drops the boundary list whenever boundaries are shown, changed or not, and always
        // makes the layer contours anew; the contour values are recalculated only for a different
        // source.
        if (d.layerBoundary.display) gdInvalidate3DGridLayerBoundaryList();
        if (d.layerContouringOption != source) gdLayerContourInfo.isCurrent = 0;
        layerContoursValid = 0;
    } else {
        tkRestoreBoundValues(n);
        // Puts back the whole boundary style, including attributes the bound check box knows
        // nothing of.
        dpCopyDisplayStyle(&d.layerBoundary, &savedBoundary);
    }
    drSelectCanvas(0, -1);
    tkSetLabel(n, kCancelButton, "Cancel");
    tkCloseWindow(n);
    return ok || changed;
}

// ---- Dialog 106 ------------------------------------------------------------------------------

namespace {

constexpr int k3D = 106;

// The Data menu's iso-surface items, which ortho mode greys; outside it
// the shell's own rules (what this build can carry out) decide.
void greyIsoSurfaceItems() {
    // Only turns items off, and only those now enabled; nothing here turns them on again.
    for (int item : {8, 9})
        if (gsMenuItemEnabled(4, item)) gsEnableMenuItem(4, item, false);
}

// Dependent controls follow their check boxes as in the 2D dialog, but ortho mode overrides the
// boxes for grid contours and iso-surfaces together with their option buttons.
void enable3DControls() {
    enableIf(k3D, 41, checked(k3D, 24));
    enableIf(k3D, 42, checked(k3D, 24));
    enableIf(k3D, 3, checked(k3D, 25));
    enableIf(k3D, 34, checked(k3D, 33));
    enableIf(k3D, 5, checked(k3D, 27));
    if (orthoMode) {
        for (int id : {26, 28, 4, 6}) tkDisableControl(k3D, id);
    } else {
        tkEnableControl(k3D, 26);
        tkEnableControl(k3D, 28);
        enableIf(k3D, 4, checked(k3D, 26));
        enableIf(k3D, 6, checked(k3D, 28));
    }
}

// The orientation style has no sample; its colour is swatch 13.
std::vector<Sample> samples3D() {
    Grid3DDisplayOptions& d = grid3DDisplay;
    return {{7, &d.nodes, 'p'},
            {9, &d.cellNumbers, 't'},
            {10, &d.gridShell, 'l'},
            {12, &d.inactiveCells, 'l'},
            {32, &d.ijkIndices, 't'}};
}

}  // namespace

void gdiDraw3DGridDisplayOptionSamples() {
    drawSamples(k3D, samples3D(), {{13, grid3DDisplay.ijkOrientation.color}, {15, grid3DDisplay.vectorColor}});
}

void gd3DGridDisplayOptionsDialog(BYTE* cancelled) {
    Grid3DDisplayOptions& d = grid3DDisplay;
    // These entry values decide at the end which derived data has to be rebuilt, so they are read
    // before any control can change the options.
    const std::int32_t entryOptimize = d.layerOptimizeOption;
    const std::int32_t entryOrientation = d.layerDisplayOption;
    const BYTE entryInactive = d.inactiveCells.display;
    // Ortho mode clears both flags directly below, so they are kept here for Cancel.
    const BYTE entryGridContours = d.displayGridContours, entryIsosurfaces = d.displayIsosurfaces;
    MainDialog dialog{k3D,
                      {&d.nodes, &d.cellNumbers, &d.gridShell, &d.inactiveCells, &d.ijkIndices, &d.ijkOrientation},
                      &d.vectorColor,
                      &d.useMaterialOpacity,
                      &d.defaultOpacity,
                      38,
                      35,
                      samples3D(),
                      {{13, &d.ijkOrientation.color}, {15, &d.vectorColor}},
                      gdiDraw3DGridDisplayOptionSamples,
                      {},
                      0,
                      0};
    dialog.open();
    tkBindCheck(k3D, 17, flag(&d.nodes.display));
    tkBindCheck(k3D, 19, flag(&d.displayCells));
    tkBindCheck(k3D, 20, flag(&d.cellNumbers.display));
    tkBindCheck(k3D, 21, flag(&d.gridShell.display));
    tkBindCheck(k3D, 23, flag(&d.inactiveCells.display));
    tkBindCheck(k3D, 31, flag(&d.ijkIndices.display));
    tkBindCheck(k3D, 24, flag(&d.ijkOrientation.display));
    tkBindLong(k3D, 41, &d.ijkAxisLength);
    tkBindCheck(k3D, 25, flag(&fringeOptions.displayFringes));
    tkBindCheck(k3D, 26, flag(&d.displayGridContours));
    tkBindCheck(k3D, 33, flag(&d.displayLayerContours));
    tkBindCheck(k3D, 27, flag(&d.displayVectors));
    tkBindCheck(k3D, 28, flag(&d.displayIsosurfaces));
    // One slice on screen: no grid contours or iso-surfaces (Cancel gives
    // them back).
    if (orthoMode) {
        d.displayGridContours = 0;
        d.displayIsosurfaces = 0;
        // The check boxes are cleared along with the flags because enable3DControls and the
        // toolkit bindings go by the boxes.
        tkSetCheck(k3D, 26, 0);
        tkSetCheck(k3D, 28, 0);
        greyIsoSurfaceItems();
    }
    enable3DControls();
    const bool ok = dialog.run([&](int code) {
        if (code == 24 || code == 25 || code == 26 || code == 27 || code == 28 || code == 33) {
            // Switching grid or layer contours drops the layer contours at once, whether the
            // dialog later ends with OK or Cancel.
            if (code == 26 || code == 33) layerContoursValid = 0;
            enable3DControls();
        } else if (code == 4) {
            if (contourOptionsDialog(0)) {
                layerContoursValid = 0;
                tkSetLabel(k3D, kCancelButton, "Close");
            }
        } else if (code == 6) {
            // Without cells there is no grid to take iso-surfaces from, so the user gets a warning
            // and the label stays as it is.
            if (!gd3DGrid.cells)
                gnMessage(mkWarning, "A 3D grid must be initialized before entering the Iso-surface Options.");
            else {
                isIsoSurfaceOptionsDialog(0);
                // The iso-surface dialog's outcome is not examined, so the label changes after
                // every visit.
                tkSetLabel(k3D, kCancelButton, "Close");
            }
        } else if (code == 3 || code == 5) {
            bool changed = false;
            if (code == 3) changed = cnColorFringeOptionsDialog();
            if (code == 5) changed = arVectorOptionsDialog(ak3DGrid) != 0;
            if (changed) tkSetLabel(k3D, kCancelButton, "Close");
        } else if (code == 34) {
            // Read before the call because dialog 144 edits the flag in place. Only a change from
            // hidden to shown asks for a rebuild.
            const BYTE boundariesBefore = d.layerBoundary.display;
            if (gdGridLayerOptionsDialog()) tkSetLabel(k3D, kCancelButton, "Close");
            if (!boundariesBefore && d.layerBoundary.display) gdLayerBoundaryRebuild = 1;
        }
    });
    dialog.close(ok, cancelled);
    // Runs after close, so the entry values win over the zeros ortho mode stored.
    if (!ok) {
        d.displayGridContours = entryGridContours;
        d.displayIsosurfaces = entryIsosurfaces;
    }
    // The layer values are laid out by orientation and detail: new arrays
    // and node values when either changed.
    if (d.layerOptimizeOption != entryOptimize || d.layerDisplayOption != entryOrientation) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        gdAllocGridDisplayArrays(ni, nj, nk, 1);
        // The arrays are new at this point, so outside ortho mode the node values have to be
        // loaded again.
        if (!orthoMode) noLoad3DGridScalarValues();
        layerContoursValid = 0;
    }
    // After Cancel the restored style equals the entry value, so the display list is dropped only
    // for a change that was kept.
    if (d.inactiveCells.display != entryInactive) gd3DGridDisplayValid = 0;
}

// ---- Connection ------------------------------------------------------------------------------

void gdConnectGridDisplayDialogs() {
    GsSharedMenuHooks& m = gsSharedMenuHooks;
    // Slot 4 opens the 2D dialog and slot 7 the 3D one. Each reports true only after OK; leaving
    // by Close counts as cancelled even if a sub-dialog changed something.
    m.displayOptions[4] = [] {
        BYTE cancelled = 1;
        gd2DGridDisplayOptionsDialog(&cancelled);
        return cancelled == 0;
    };
    m.displayOptions[7] = [] {
        BYTE cancelled = 1;
        gd3DGridDisplayOptionsDialog(&cancelled);
        return cancelled == 0;
    };
}
