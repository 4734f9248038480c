// Dialog 38 "TIN Display Options": what is drawn of every TIN and how.
#include <cmath>
#include <cstdio>

#include "ui/display/contour/contour_dialogs.h"
#include "data/display/contour_options.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "foundation/display_style.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Many of these numbers do double duty: they address a control of the dialog and come back as the
// event code in tnDisplayOptionsDialog's callback, so a number changed here changes both uses.
constexpr int kTinDisplayDialog = 38;
constexpr int kVerticesCheck = 5;
constexpr int kLockedSample = 29;
constexpr int kUnlockedSample = 50;
constexpr int kTrianglesCheck = 8;
constexpr int kBoundaryCheck = 10;
constexpr int kBoundarySample = 32;
constexpr int kThiessenCheck = 18;
constexpr int kThiessenSample = 40;
constexpr int kCircleCheck = 19;
constexpr int kCircleSample = 41;
constexpr int kElevationCheck = 11;
constexpr int kElevationSample = 33;
constexpr int kNumberCheck = 242;
constexpr int kNumberSample = 243;
constexpr int kFringeCheck = 125;
constexpr int kFringeButton = 124;
constexpr int kContourCheck = 9;
constexpr int kContourButton = 54;
constexpr int kVectorCheck = 105;
constexpr int kVectorButton = 104;
constexpr int kVectorSample = 55;
constexpr int kOpacityGroup = 246;
constexpr int kMaterialOpacityButton = 247;
constexpr int kDefaultOpacityButton = 248;
constexpr int kOpacityBar = 249;
constexpr int kOpacityText = 1001;
constexpr int kCancelButton = 2;

// The object kind of the vector options of the current module.
int tniVectorObjectKind() {
    // The kinds do not follow the menu numbers in order: menu index 6 gives 2 and menu index 4
    // gives 3. An index without a case gives 0.
    switch (currentMenuIndex) {
        case 3: return 1;
        case 6: return 2;
        case 4: return 3;
        case 7: return 4;
        default: return 0;
    }
}

// The caller keeps the value last written to the label, and the label is rewritten when the option
// differs from it, so this can run after every event. The text is padded on the right to six
// characters: 0.5 shows as "0.50" and two spaces.
void tniShowOpacity(double* shown) {
    if (*shown == tinDisplay.opacity) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", tinDisplay.opacity);
    tkSetLabel(kTinDisplayDialog, kOpacityText, text);
    *shown = tinDisplay.opacity;
}

// Each Options... button is live only while its switch is on.
void tniEnableOptionButtons() {
    // Pairs each switch with the button it governs; a further pair needs just another row here and
    // its two codes in the callback.
    const struct {
        int check, button;
    } rows[] = {{kFringeCheck, kFringeButton}, {kContourCheck, kContourButton}, {kVectorCheck, kVectorButton}};
    for (const auto& r : rows) {
        // Starts at 0, so a switch whose state is not delivered counts as off and its button is
        // greyed.
        std::int8_t on = 0;
        tkGetCheck(kTinDisplayDialog, r.check, &on);
        if (on)
            tkEnableControl(kTinDisplayDialog, r.button);
        else
            tkDisableControl(kTinDisplayDialog, r.button);
    }
}

// The bar is live for index 1 of the group, the choice that tnDisplayOptionsDialog stores as
// useMaterialOpacity = 0. With index 0 the opacity comes from the materials, and the bar is
// greyed.
void tniEnableOpacityBar() {
    std::int32_t index = 0;
    tkGetSelection(kTinDisplayDialog, kOpacityGroup, &index);
    if (index == 1)
        tkEnableControl(kTinDisplayDialog, kOpacityBar);
    else
        tkDisableControl(kTinDisplayDialog, kOpacityBar);
}

// Gives the screen position of a control, at which the attribute dialogs open; both coordinates
// are zeroed first so that they are defined whatever the lookup does.
void tniPickerAt(int control, int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    drGetWindowScreenPosition(sx, sy, kTinDisplayDialog, control);
}

}  // namespace

// Repaints every sample from the current options. It serves both the dialog's redraw event and the
// return from an attribute dialog, so it leaves the caller's canvas selected as it found it.
void tniDrawDisplayOptionSamples() {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawPointSample(kTinDisplayDialog, kLockedSample, &tinDisplay.lockedVertices);
    apDrawPointSample(kTinDisplayDialog, kUnlockedSample, &tinDisplay.unlockedVertices);
    apDrawLineSample(kTinDisplayDialog, kBoundarySample, &tinDisplay.boundary);
    apDrawLineSample(kTinDisplayDialog, kThiessenSample, &tinDisplay.thiessenPolygons);
    apDrawLineSample(kTinDisplayDialog, kCircleSample, &tinDisplay.circumcircles);
    apDrawTextSample(kTinDisplayDialog, kElevationSample, &tinDisplay.elevations, "123");
    apDrawTextSample(kTinDisplayDialog, kNumberSample, &tinDisplay.vertexNumbers, "123");
    // The vector colour is a bare colour number without a display style, so its sample is an empty
    // canvas filled by clearing it. The background has to be set before the clear.
    drSetWindowBackground(tinDisplay.vectorColor, kTinDisplayDialog, kVectorSample);
    drSelectCanvas(kTinDisplayDialog, kVectorSample);
    drClearCanvas();
    drFlush();
    // A negative window number means that there was no canvas to go back to.
    if (window >= 0) drSelectCanvas(window, control);
}

// Lets the user choose a colour and repaints the sample at once. On return the sample's canvas
// stays selected if the colour changed; an unchanged colour returns before any drawing.
void tniPickVectorColor(int window, int control, int sx, int sy, std::int32_t* color) {
    // Preset to the present colour, so a picker that leaves it untouched reads as no change.
    int chosen = *color;
    apColorPatternDialog(1, sx, sy, *color, &chosen);
    if (chosen == *color) return;
    *color = chosen;
    drSetWindowBackground(chosen, window, control);
    drSelectCanvas(window, control);
    drClearCanvas();
    drFlush();
}

// Runs the dialog directly on tinDisplay, not on a working copy, so a cancel has to undo the
// edits. Styles and colours are put back from the copies taken here, and the bound controls'
// values through tkRestoreBoundValues. The result goes to *cancelled, which may be null.
void tnDisplayOptionsDialog(std::uint8_t* cancelled) {
    TinDisplayOptions& d = tinDisplay;
    DisplayStyle saved[8];
    // saved[i] belongs to styles[i], in the copy out and in the copy back. A style added to the
    // dialog needs an entry here, and the 8 in both arrays and both loops must grow with it.
    DisplayStyle* styles[8] = {&d.lockedVertices, &d.unlockedVertices, &d.circumcircles, &d.thiessenPolygons,
                               &d.boundary,       &d.triangles,        &d.elevations,    &d.vertexNumbers};
    for (int i = 0; i < 8; ++i) dpCopyDisplayStyle(&saved[i], styles[i]);
    // These two contour colours lie outside tinDisplay, so the loop over the styles does not cover
    // them.
    const std::int32_t savedContourColor = contourOptions.lineStyle.color;
    const std::int32_t savedContourDrawColor = contourDrawColor;
    const std::int32_t savedVectorColor = d.vectorColor;

    tkFindWindow(kTinDisplayDialog, 1, 1);
    // The group works with an index while the option is a flag with the opposite sense:
    // useMaterialOpacity 1 is index 0. The local is bound by address and is turned back into the
    // flag after an OK, so a cancel needs no undo for it.
    std::int32_t opacityIndex = d.useMaterialOpacity ? 0 : 1;
    tkBindSelection(kTinDisplayDialog, kOpacityGroup, &opacityIndex);
    // The switches are bound to the options' own bytes; the casts change just the pointer type the
    // toolkit asks for.
    tkBindCheck(kTinDisplayDialog, kVerticesCheck, reinterpret_cast<std::int8_t*>(&d.displayVertices));
    tkBindCheck(kTinDisplayDialog, kTrianglesCheck, reinterpret_cast<std::int8_t*>(&d.triangles.display));
    tkBindCheck(kTinDisplayDialog, kBoundaryCheck, reinterpret_cast<std::int8_t*>(&d.boundary.display));
    tkBindCheck(kTinDisplayDialog, kThiessenCheck, reinterpret_cast<std::int8_t*>(&d.thiessenPolygons.display));
    tkBindCheck(kTinDisplayDialog, kCircleCheck, reinterpret_cast<std::int8_t*>(&d.circumcircles.display));
    tkBindCheck(kTinDisplayDialog, kElevationCheck, reinterpret_cast<std::int8_t*>(&d.elevations.display));
    tkBindCheck(kTinDisplayDialog, kNumberCheck, reinterpret_cast<std::int8_t*>(&d.vertexNumbers.display));
    tkBindCheck(kTinDisplayDialog, kFringeCheck, reinterpret_cast<std::int8_t*>(&fringeOptions.displayFringes));
    tkBindCheck(kTinDisplayDialog, kContourCheck, reinterpret_cast<std::int8_t*>(&d.displayContours));
    tkBindCheck(kTinDisplayDialog, kVectorCheck, reinterpret_cast<std::int8_t*>(&d.displayVectors));
    tkSetRealLimits(kTinDisplayDialog, kOpacityBar, 0.0, 1.0);
    tkBindReal(kTinDisplayDialog, kOpacityBar, &d.opacity, 3);
    // With scroll events reported, the callback runs while the bar is moved and its last line
    // keeps the number beside the bar in step.
    tkSetScrollNotify(kTinDisplayDialog, kOpacityBar, 1);
    // Both calls read the state of controls, so they follow the bindings that supply it.
    tniEnableOpacityBar();
    tniEnableOptionButtons();
    // Not a number compares unequal to everything, itself included, so the first tniShowOpacity
    // writes the label whatever the opacity is.
    double shown = std::nan("");
    tniShowOpacity(&shown);

    const bool ok = tkRunDialog(kTinDisplayDialog, [&](int code) {
        int sx = 0, sy = 0;
        switch (code) {
            case EV_DIALOG_REDRAW: tniDrawDisplayOptionSamples(); break;
            case kLockedSample:
            case kUnlockedSample:
                // Both samples share this branch; the code names the control to open beside and,
                // in the next call, the style to edit.
                tniPickerAt(code, &sx, &sy);
                apPointAttributesDialog(sx, sy, code == kLockedSample ? &d.lockedVertices : &d.unlockedVertices);
                tniDrawDisplayOptionSamples();
                break;
            case kBoundarySample:
            case kThiessenSample:
            case kCircleSample:
                tniPickerAt(code, &sx, &sy);
                apLineAttributesDialog(sx, sy,
                                       code == kBoundarySample    ? &d.boundary
                                       : code == kThiessenSample ? &d.thiessenPolygons
                                                                 : &d.circumcircles);
                tniDrawDisplayOptionSamples();
                break;
            case kElevationSample:
            case kNumberSample:
                tniPickerAt(code, &sx, &sy);
                apTextAttributesDialog(sx, sy, code == kElevationSample ? &d.elevations : &d.vertexNumbers);
                tniDrawDisplayOptionSamples();
                break;
            case kVectorSample:
                tniPickerAt(code, &sx, &sy);
                tniPickVectorColor(kTinDisplayDialog, kVectorSample, sx, sy, &d.vectorColor);
                break;
            case kFringeCheck:
            case kContourCheck:
            // All three buttons are set again whichever switch was clicked, so the branch need not
            // tell the switches apart.
            case kVectorCheck: tniEnableOptionButtons(); break;
            case kContourButton:
            case kVectorButton:
            case kFringeButton: {
                bool changed = false;
                if (code == kContourButton)
                    changed = cnContourOptionsDialog(0);
                else if (code == kVectorButton)
                    changed = arVectorOptionsDialog(tniVectorObjectKind()) != 0;
                else if (code == kFringeButton)
                    changed = cnColorFringeOptionsDialog();
                // Only the button's text changes: it keeps its number and still ends the dialog as
                // a cancel.
                if (changed) tkSetLabel(kTinDisplayDialog, kCancelButton, "Close");
                break;
            }
            // The group and each of its two buttons have a code of their own, and all lead to the
            // same update.
            case kOpacityGroup:
            case kMaterialOpacityButton:
            case kDefaultOpacityButton: tniEnableOpacityBar(); break;
            default: break;
        }
        tniShowOpacity(&shown);
    });
    if (ok) {
        // Stored on OK alone, as the flag is not bound to a control.
        d.useMaterialOpacity = opacityIndex == 0 ? 1 : 0;
    } else {
        // The styles go back whole, with the attributes set in the nested dialogs; the bound
        // values follow in the next call.
        for (int i = 0; i < 8; ++i) dpCopyDisplayStyle(styles[i], &saved[i]);
        tkRestoreBoundValues(kTinDisplayDialog);
        contourOptions.lineStyle.color = savedContourColor;
        contourDrawColor = savedContourDrawColor;
        d.vectorColor = savedVectorColor;
    }
    // tniPickVectorColor can leave the vector sample as the current canvas, so another is selected
    // before its window closes.
    drSelectCanvas(0, -1);
    // The label may have become "Close"; it is set back for the next time the dialog opens.
    tkSetLabel(kTinDisplayDialog, kCancelButton, "Cancel");
    tkCloseWindow(kTinDisplayDialog);
    if (cancelled) *cancelled = ok ? 0 : 1;
}
