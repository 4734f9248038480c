// Dialog 85 "Scatter Point Set Display Options": how every scatter set of
// the module's dimension is drawn, and the active set's symbol.
#include "ui/display/contour/contour_dialogs.h"
#include "ui/interp/scatter/scatter_display_dialog.h"

#include <string>

#include "data/display/contour_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// The numbers after this one are controls of dialog 85. They also arrive as event codes in the
// dialog's switch, so a sample or button is handled under the same constant that draws or enables
// it.
constexpr int kScatterDisplayDialog = 85;
constexpr int kCancelButton = 2;
constexpr int kActiveLabel = 4;
constexpr int kSymbolSample = 6;
constexpr int kSymbolsCheck = 7;
constexpr int kIdSample = 8;
constexpr int kIdCheck = 9;
constexpr int kValueSample = 10;
constexpr int kValueCheck = 11;
constexpr int kLegendCheck = 12;
constexpr int kDataColorButton = 14;
constexpr int kDataColorCheck = 15;
constexpr int kFringeCheck = 16;
constexpr int kFringeButton = 17;
constexpr int kInactiveCheck = 18;
constexpr int kInactiveSample = 19;

// Any module other than 3D scatter counts as 2D here, and the two lookups below follow that
// choice. They return references to the global options, so edits through them take effect at once.
bool is3DModule() { return currentModule == MODULE_3DSCAT; }
ScatterDisplayOptions& options() { return is3DModule() ? scatter3DDisplay : scatter2DDisplay; }
DataColorOptions& dataColors() { return is3DModule() ? dataColor3D : dataColor2D; }

// Each Options... button works only while its switch is on.
void enableOptionButtons() {
    // Reads the check boxes rather than the options, so it must run after the checks are bound and
    // again after each click on either switch.
    std::int8_t colors = 0, fringes = 0;
    tkGetCheck(kScatterDisplayDialog, kDataColorCheck, &colors);
    tkGetCheck(kScatterDisplayDialog, kFringeCheck, &fringes);
    const bool colorsOn = colors != 0;
    const bool fringesOn = fringes != 0;
    colorsOn ? tkEnableControl(kScatterDisplayDialog, kDataColorButton) : tkDisableControl(kScatterDisplayDialog, kDataColorButton);
    fringesOn ? tkEnableControl(kScatterDisplayDialog, kFringeButton) : tkDisableControl(kScatterDisplayDialog, kFringeButton);
}

// Gives the screen position of a sample, so that its picker opens beside the control that was
// clicked.
void pickerAt(int control, int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    drGetWindowScreenPosition(sx, sy, kScatterDisplayDialog, control);
}

}  // namespace

// Also runs on every redraw event of the dialog. Without an active set it leaves before touching
// the canvas, since two of the samples need that set's symbol.
void scDrawScatterDisplaySamples() {
    ScatterSetList* list = scListOfModule(is3DModule() ? MODULE_3DSCAT : MODULE_2DSCAT);
    ScatterSet* set = list->active;
    if (!set) return;
    ScatterDisplayOptions& o = options();
    int window = 0, control = -1;
    // The samples draw on canvases of their own, so the current one is remembered here and
    // selected again at the end; a negative window means there was none to return to.
    drGetCurrentCanvas(&window, &control);
    apDrawTextSample(kScatterDisplayDialog, kIdSample, &o.pointNumbers, "123");
    apDrawTextSample(kScatterDisplayDialog, kValueSample, &o.scalarValues, "123");
    apDrawSymbolSample(kScatterDisplayDialog, kSymbolSample, &set->style);
    // Inactive points are drawn with the set's symbol in their own colour.
    o.inactivePoints.u.symbol = set->style.u.symbol;
    // Must follow the symbol copy above, or the sample would show the symbol of a previously
    // active set.
    apDrawSymbolSample(kScatterDisplayDialog, kInactiveSample, &o.inactivePoints);
    if (window >= 0) drSelectCanvas(window, control);
}

bool scScatterDisplayOptionsDialog() {
    const bool is3D = is3DModule();
    ScatterSetList* list = scListOfModule(is3D ? MODULE_3DSCAT : MODULE_2DSCAT);
    ScatterSet* set = list->active;
    // The style pointers below reach into the active set, so the dialog cannot open without one.
    if (!set) {
        gnMessage(mkWarning,
                  is3D ? "No 3D scattered data currently defined." : "No 2D scattered data currently defined.");
        return false;
    }
    ScatterDisplayOptions& o = options();
    // The pickers write straight into these four styles, so copies are taken before anything can
    // change them. Three belong to the module's options and one to the active set.
    DisplayStyle saved[4];
    DisplayStyle* styles[4] = {&o.pointNumbers, &o.scalarValues, &set->style, &o.inactivePoints};
    for (int i = 0; i < 4; ++i) dpCopyDisplayStyle(&saved[i], styles[i]);

    tkFindWindow(kScatterDisplayDialog, 1, 1);
    tkSetLabel(kScatterDisplayDialog, kActiveLabel, gnFormatText("Active scatter point set:   %s", set->name).c_str());
    tkBindCheck(kScatterDisplayDialog, kSymbolsCheck, reinterpret_cast<std::int8_t*>(&o.displayPointSymbols));
    tkBindCheck(kScatterDisplayDialog, kIdCheck, reinterpret_cast<std::int8_t*>(&o.pointNumbers.display));
    tkBindCheck(kScatterDisplayDialog, kValueCheck, reinterpret_cast<std::int8_t*>(&o.scalarValues.display));
    tkBindCheck(kScatterDisplayDialog, kLegendCheck, reinterpret_cast<std::int8_t*>(&o.displayPointSymbolsLegend));
    tkBindCheck(kScatterDisplayDialog, kFringeCheck, reinterpret_cast<std::int8_t*>(&fringeOptions.displayFringes));
    tkBindCheck(kScatterDisplayDialog, kInactiveCheck, reinterpret_cast<std::int8_t*>(&o.inactivePoints.display));
    tkBindCheck(kScatterDisplayDialog, kDataColorCheck, reinterpret_cast<std::int8_t*>(&dataColors().displayDataColors));
    // Sets the initial state of the two Options buttons from the checks just bound.
    enableOptionButtons();

    // The handler captures by reference; that holds because it is used only while tkRunDialog is
    // running, when set and o still exist.
    const bool ok = tkRunDialog(kScatterDisplayDialog, [&](int code) {
        int sx = 0, sy = 0;
        switch (code) {
            case EV_DIALOG_REDRAW: scDrawScatterDisplaySamples(); break;
            case kSymbolSample:
                if (apSymbolPickerDialog(&set->style, backgroundColor)) scDrawScatterDisplaySamples();
                break;
            // Both text samples share one path, and the event code picks the style to edit.
            case kIdSample:
            case kValueSample:
                pickerAt(code, &sx, &sy);
                apTextAttributesDialog(sx, sy, code == kIdSample ? &o.pointNumbers : &o.scalarValues);
                scDrawScatterDisplaySamples();
                break;
            case kInactiveSample: {
                pickerAt(code, &sx, &sy);
                // Starts as the present colour, so the assignment below changes nothing if the
                // picker leaves it untouched.
                int chosen = o.inactivePoints.color;
                apColorPatternDialog(1, sx, sy, o.inactivePoints.color, &chosen);
                o.inactivePoints.color = chosen;
                scDrawScatterDisplaySamples();
                break;
            }
            case kDataColorButton:
                // What the options dialog changed stays: Cancel becomes Close.
                cnDataColorOptionsDialog();
                tkSetLabel(kScatterDisplayDialog, kCancelButton, "Close");
                break;
            case kFringeButton:
                // Unlike the data colour case, the label changes only when this dialog returns
                // true.
                if (cnColorFringeOptionsDialog())
                    tkSetLabel(kScatterDisplayDialog, kCancelButton, "Close");
                break;
            case kDataColorCheck:
            case kFringeCheck: enableOptionButtons(); break;
            default: break;
        }
    });
    if (ok) {
        tkRequestRedraw(0);
    } else {
        // Writes back through the pointers taken at the start, so the symbol returns to the set
        // that was active when the dialog opened. The switches come back through their bindings;
        // anything else changed in the nested options dialogs is not covered by the four copies.
        for (int i = 0; i < 4; ++i) dpCopyDisplayStyle(styles[i], &saved[i]);
        tkRestoreBoundValues(kScatterDisplayDialog);
    }
    // Moves drawing off the dialog's sample canvases before their window is closed.
    drSelectCanvas(0, -1);
    // Takes back a Close label, so that it does not carry over to the next opening.
    tkSetLabel(kScatterDisplayDialog, kCancelButton, "Cancel");
    tkCloseWindow(kScatterDisplayDialog);
    return ok;
}
