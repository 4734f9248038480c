// "Contour Options", "Contour Values" and "Contour Label Options", and the
// throwing away of built contours and labels when their options change.
#include "ui/display/contour/contour_dialogs.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/grid/display/grid_contours.h"
#include "render/style/color_ramp_options.h"
#include "foundation/display_style.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Dialog numbers, passed as n to the toolkit calls; kCancel below is a control id within the
// Contour Options dialog instead.
constexpr int kOptions = 6;
constexpr int kValues = 7;
constexpr int kLabels = 5;
constexpr int kCancel = 2;

// Gives the zero-based choice that the rules below test, such as 0, 1 or 2 for the interval kind;
// index starts at 0, so the first choice is the default.
std::int32_t selection(int n, int id) {
    std::int32_t index = 0;
    tkGetSelection(n, id, &index);
    return index;
}

// Gives the screen position of a control, which the attribute dialogs take as their place to open.
void pickerAt(int n, int control, int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    drGetWindowScreenPosition(sx, sy, n, control);
}

// The owners keep their list head as void*, so the delete works on a typed copy that is then
// written back. Without the write-back the owner would still point at freed labels. The exist flag
// is handed on to be cleared along with the list.
void deleteLabels(void** head, std::uint8_t* exist) {
    ContourLabel* labels = static_cast<ContourLabel*>(*head);
    cnDeleteContourLabels(&labels, exist);
    *head = labels;
}

// The three range statics: smallest, largest, difference, or "?" each.
void showDataRange(int n, int first, bool none, double minimum, double maximum) {
    // With no data the numbers passed in are only the caller's defaults, so question marks are
    // shown in their place.
    if (none) {
        for (int id = first; id < first + 3; ++id) tkSetText(n, id, "?");
        return;
    }
    // The three controls must have consecutive ids: with first = 17, control 17 gets the minimum,
    // 18 the maximum and 19 the difference. A range of 2 to 10 shows 2, 10 and 8.
    const double values[3] = {minimum, maximum, maximum - minimum};
    for (int k = 0; k < 3; ++k) tkSetReal(n, first + k, values[k], tkExponentDigits(values[k], 4));
}

// ---- Contour Options ---------------------------------------------------------------------------

void applyOptionRules() {
    // Sets which controls can be used from what the controls hold now. It has no state of its own,
    // so it can be run again after any event.
    constexpr int n = kOptions;
    const std::int32_t interval = selection(n, 26);
    const std::int32_t method = selection(n, 30);
    const std::int32_t color = selection(n, 45);
    const bool label = cniChecked(n, 37);
    // Interval choice 0 goes with the number of contours, 1 with the fixed interval and 2 with the
    // button that opens the specified values.
    tkSetControlEnabled(n, 20, interval == 0);
    tkSetControlEnabled(n, 21, interval == 1);
    tkSetControlEnabled(n, 3, interval == 2);
    tkSetControlEnabled(n, 36, interval != 2);
    // The range fields follow their check box only while the box itself counts. With interval
    // choice 2 a ticked box stays ticked, but its fields are disabled.
    const bool range = interval != 2 && cniChecked(n, 36);
    tkSetControlEnabled(n, 10, range);
    tkSetControlEnabled(n, 11, range);
    tkSetControlEnabled(n, 22, range);
    tkSetControlEnabled(n, 23, range);
    // The tension matters only to the spline method, choice 2.
    tkSetControlEnabled(n, 39, method == 2);
    if (method == 1) {
        // Colour fill has neither a line colour nor bold or labelled lines.
        for (int id : {46, 47, 40, 12, 13, 14, 24, 25, 37, 38, 5}) tkDisableControl(n, id);
        // Filling takes its colours from the ramp, so the ramp button stays usable whatever the
        // colour choice is. The return keeps the line rules below from enabling what was just
        // disabled.
        tkEnableControl(n, 4);
        return;
    }
    // Undoes the colour fill branch when the user goes back to a line method; the controls that
    // depend on a further choice are set one by one after this.
    for (int id : {46, 47, 13, 14, 24, 25, 37, 38}) tkEnableControl(n, id);
    tkSetControlEnabled(n, 5, label);
    // Colour choice 0 draws lines in the line style's own colour, so the sample is open to
    // editing; choice 1 opens the ramp options instead.
    tkSetControlEnabled(n, 40, color == 0);
    tkSetControlEnabled(n, 12, color == 0);
    tkSetControlEnabled(n, 4, color == 1);
}

// Reads the two numbers from their fields and sets the matching ending beside each: control 14
// belongs to the bold number in 25, control 13 to the label number in 24.
void showSuffixes() {
    std::int32_t bold = 0, label = 0;
    tkGetLong(kOptions, 25, &bold);
    tkGetLong(kOptions, 24, &label);
    cnSetOrdinalSuffixText(14, bold);
    cnSetOrdinalSuffixText(13, label);
}

void drawLineSample() {
    // Drawing the sample may select another canvas, so the current one is noted and selected again
    // afterwards. A window still below zero means there was none to return to.
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    apDrawLineSample(kOptions, 40, &contourOptions.lineStyle);
    if (window >= 0) drSelectCanvas(window, control);
}

void showTension(double* shown) {
    const double t = contourOptions.splineTension;
    // Called after every event, so the text is rewritten only when the tension differs from what
    // was last shown.
    if (*shown == t) return;
    char text[32];
    // Padded on the right to six characters: 0.5 becomes "0.50" and two blanks.
    std::snprintf(text, sizeof text, "%-6.2f", t);
    tkSetText(kOptions, 1001, text);
    *shown = t;
}

// ---- Contour Values ------------------------------------------------------------------------------

// Room for any float printed whole (39 digits and a sign) with up to 17
// decimals, so no stored value is cut when it is shown and stored again.
constexpr std::size_t kValueText = 64;

bool onlyNumberCharacters(const char* text) {
    // Turns away letters, signs of plus and blanks, so forms that strtod would accept, such as
    // "1e5", "inf" or "0x10", do not get through. An empty text passes; the caller skips empty
    // fields first.
    for (const char* p = text; *p; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == '-')) return false;
    return true;
}

// The number a field holds; false for a text such as "-" or "." that
// passes the character check but is no number.
bool readValue(const char* text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text, &end);
    // end stays at the start of the text when no number could be read, and the finite test refuses
    // a value too large for a double.
    return end != text && std::isfinite(*value);
}

int typedDecimals(const char* text) {
    // Counts what follows the first point, so the value can be shown again as it was typed: "2.50"
    // gives 2, while "12." and "12" give 0.
    const char* point = std::strchr(text, '.');
    return point ? static_cast<int>(std::strlen(point + 1)) : 0;
}

// ---- Label options -------------------------------------------------------------------------------

void drawLabelSample() {
    // The sample goes through the same formatting as real labels, so it shows the current
    // decimals. The canvas is kept and selected again as in drawLineSample.
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    char text[64];
    cnFormatContourLabel(1234.5678, text, sizeof text);
    apDrawTextSample(kLabels, 15, &contourOptions.labelStyle, text);
    if (window >= 0) drSelectCanvas(window, control);
}

}  // namespace

bool cniChecked(int n, int id) {
    std::int8_t on = 0;
    tkGetCheck(n, id, &on);
    return on != 0;
}

// ---- Throwing away ---------------------------------------------------------------------------------

void cnDeleteCrossSectionLabels() {
    for (XSection* s = xsectionList; s; s = s->next)
        for (XSectionLayer* l = s->layers; l; l = l->next) deleteLabels(&l->contourLabels, &l->hasContourLabels);
}

void cnDeleteAllContourLabels() {
    deleteLabels(&gd3DGrid.contourLabels, &gd3DGrid.contourLabelsFlag);
    deleteLabels(&me3DMesh.elements.contourLabels, &me3DMesh.elements.labelsExist);
    deleteLabels(&gd2DGrid.contourLabels, &gd2DGrid.contourLabelsFlag);
    deleteLabels(&me2DMesh.elements.contourLabels, &me2DMesh.elements.labelsExist);
    cnInvalidateTinContours();
    cnDeleteCrossSectionLabels();
}

bool cnContourLabelsExist() {
    // Goes by the list heads and not by the exist flags; a TIN has its labels in its own record,
    // so the TINs are walked one by one.
    for (Tin* t = tnFirstTin; t; t = t->next)
        if (t->contourLabels) return true;
    return gd3DGrid.contourLabels || me3DMesh.elements.contourLabels || gd2DGrid.contourLabels ||
           me2DMesh.elements.contourLabels;
}

int cnShortestDecimals(float value) {
    // No number of decimals would make an infinity or NaN compare usefully, so these get 0.
    if (!std::isfinite(value)) return 0;
    char text[64];
    for (int d = 0; d < 9; ++d) {
        std::snprintf(text, sizeof text, "%.*f", d, static_cast<double>(value));
        // Tries 0 decimals first and goes up: for 0.25 the text of 0 decimals reads back as 0,
        // that of 1 as a one-decimal value, and "0.25" matches, giving 2. The comparison is made
        // in float, as digits beyond float precision do not matter. A value such as 1e-12 never
        // matches and falls through to 9.
        if (std::strtof(text, nullptr) == value) return d;
    }
    return 9;
}

void cnMarkSpecifiedContours() {
    ContourOptions& c = contourOptions;
    // The count is held to the ten entries of the table, so a bad stored count cannot lead outside
    // it.
    const int count = c.specifiedCount < 0 ? 0 : (c.specifiedCount > 10 ? 10 : c.specifiedCount);
    for (int i = 1; i <= count; ++i) {
        SpecifiedContour& e = c.specified[i - 1];
        // Positions count from 1: with labelNth 4 and ten values, the fourth and eighth are
        // labelled. The test for above zero must come first, since it also prevents a division by
        // zero. Marks go by position, so the values have to be sorted beforehand.
        e.label = c.labelNth > 0 && i % c.labelNth == 0 ? 1 : 0;
        e.bold = c.boldNth > 0 && i % c.boldNth == 0 ? 1 : 0;
    }
}

// ---- Contour Options ---------------------------------------------------------------------------------

BYTE cnContourOptionsDialog(int source) {
    // The bound controls change contourOptions directly while the dialog runs. OK therefore only
    // has to discard what was built from the old options, while Cancel has to put the old values
    // back.
    constexpr int n = kOptions;
    ContourOptions& c = contourOptions;
    DisplayStyle savedLine;
    // The line style is not bound to a control, so it needs its own copy. The copy is taken before
    // kind is set, so Cancel brings back the earlier kind as well.
    dpCopyDisplayStyle(&savedLine, &c.lineStyle);
    c.lineStyle.kind = 1;
    noRefreshStaleGridElevations(&gd3DGrid, 10);
    // Sources 1 to 3 are the MODFLOW, MODPATH and MT3D layer arrays, over
    // the cells their layer contours take; any other the data shown.
    double maximum = 1.0, minimum = 0.0;
    // Both calls give nonzero when there is no range to show, and none then leads to question
    // marks.
    const bool none = source >= 1 && source <= 3 ? gdGetLayerContourRange(source, &maximum, &minimum) != 0
                                                 : fnGetActiveScalarRange(&maximum, &minimum, 0);

    tkFindWindow(n, 1, 1);
    showDataRange(n, 17, none, minimum, maximum);
    tkBindSelection(n, 26, &c.intervalOption);
    tkSetLongLimits(n, 20, 0, INT_MAX);
    tkBindLong(n, 20, &c.numberOfContours);
    // The lower limit keeps the interval above zero.
    tkSetRealLimits(n, 21, 1e-16, 1e37);
    tkBindReal(n, 21, &c.contourInterval, tkExponentDigits(c.contourInterval, 4));
    tkBindCheck(n, 36, cniFlag(&c.useSpecifiedRange));
    tkBindReal(n, 22, &c.specifiedMin, 3);
    tkBindReal(n, 23, &c.specifiedMax, 3);
    tkBindSelection(n, 30, &c.contouringMethod);
    tkSetRealLimits(n, 39, 0.0, 1.0);
    tkBindReal(n, 39, &c.splineTension, 2);
    tkSetScrollNotify(n, 39, 1);
    tkBindCheck(n, 38, cniFlag(&c.boldContours));
    tkSetLongLimits(n, 25, 0, INT_MAX);
    tkBindLong(n, 25, &c.boldNth);
    tkBindCheck(n, 37, cniFlag(&c.labelContours));
    tkSetLongLimits(n, 24, 0, INT_MAX);
    tkBindLong(n, 24, &c.labelNth);
    tkBindSelection(n, 45, &c.colorOption);
    applyOptionRules();
    showSuffixes();
    // NaN equals nothing, itself included, so the first showTension call always writes the text.
    double shown = std::nan("");
    showTension(&shown);

    bool applied = false;
    auto handle = [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            drawLineSample();
        } else if (code == 40) {
            // The picker works on contourOptions.lineStyle itself; Cancel in this dialog still
            // undoes it through savedLine.
            const std::int32_t before = c.lineStyle.color;
            int sx = 0, sy = 0;
            pickerAt(n, 40, &sx, &sy);
            apLineAttributesDialog(sx, sy, &c.lineStyle);
            if (c.lineStyle.color != before) drawLineSample();
        } else if (code == 3 || code == 4 || code == 5) {
            const BYTE changed = code == 3   ? cnContourValuesDialog()
                                 : code == 4 ? cnColorRampOptionsDialog()
                                             : cnContourLabelOptionsDialog();
            // What a sub-dialog accepted is already stored and is not among the values bound here,
            // so Cancel no longer undoes everything. The button then reads "Close", and applied
            // makes the function return 1 even after it is pressed.
            if (changed) {
                applied = true;
                tkSetLabel(n, kCancel, "Close");
            }
        } else if (code == 31 || code == 32 || code == 33 || code == 30) {
            applyOptionRules();
            // With colour fill the sample's control is disabled, so it is not drawn again.
            if (selection(n, 30) != 1) drawLineSample();
        }
        // Run after every event, whatever its code, so the text, the enabled controls and the
        // endings keep up with the fields.
        showTension(&shown);
        applyOptionRules();
        showSuffixes();
    };
    // A range that cannot be changed while the specified values are chosen
    // does not hold OK back.
    auto rangeOk = [&] { return !c.useSpecifiedRange || c.intervalOption == 2 || !(c.specifiedMin > c.specifiedMax); };
    bool ok;
    // Only OK leads to the range check, and a refused range opens the dialog again with its
    // entries. Cancel ends the loop at once.
    while ((ok = tkRunDialog(n, handle)) && !rangeOk())
        gnMessage(mkWarning, "Minimum contour elevation should be less than maximum contour elevation.");

    if (ok) {
        // Any accepted OK discards the labels of every kind of object, without comparing old and
        // new options.
        cnDeleteCrossSectionLabels();
        cnInvalidateTinContours();
        deleteLabels(&me2DMesh.elements.contourLabels, &me2DMesh.elements.labelsExist);
        deleteLabels(&gd2DGrid.contourLabels, &gd2DGrid.contourLabelsFlag);
        deleteLabels(&me3DMesh.elements.contourLabels, &me3DMesh.elements.labelsExist);
        deleteLabels(&gd3DGrid.contourLabels, &gd3DGrid.contourLabelsFlag);
        // The nth numbers or the two switches may have changed, so the marks are worked out anew.
        // With both switches off the marks are left as they are.
        if (c.labelContours || c.boldContours) cnMarkSpecifiedContours();
        // Marks the built layer contours as out of date.
        layerContoursValid = 0;
    } else {
        // Puts back the fields bound to this dialog; the line style is restored separately because
        // it was never bound.
        tkRestoreBoundValues(n);
        dpCopyDisplayStyle(&c.lineStyle, &savedLine);
    }
    // A sub-dialog may have turned this text into "Close", and the next opening should start with
    // "Cancel" again.
    tkSetLabel(n, kCancel, "Cancel");
    tkCloseWindow(n);
    if (ok) {
        // Choice 0 takes the line style's colour, the other the ramp's, and this has to be settled
        // before the redraw is requested.
        contourDrawColor = c.colorOption == 0 ? c.lineStyle.color : colorRampOptions.rampColor;
        tkRequestRedraw(0);
        return 1;
    }
    return applied ? 1 : 0;
}

// ---- Contour Values ------------------------------------------------------------------------------------

void cniSortSpecifiedContours() {
    ContourOptions& c = contourOptions;
    const int count = c.specifiedCount < 0 ? 0 : (c.specifiedCount > 10 ? 10 : c.specifiedCount);
    // An insertion sort: each entry moves left past larger values. For 5, 2, 3 the 2 goes in front
    // of the 5, then the 3 goes between them. The strict comparison keeps equal values in their
    // order, and whole entries are moved so decimals and marks stay with their value.
    for (int i = 1; i < count; ++i) {
        const SpecifiedContour moving = c.specified[i];
        int j = i;
        while (j > 0 && c.specified[j - 1].value > moving.value) {
            c.specified[j] = c.specified[j - 1];
            --j;
        }
        c.specified[j] = moving;
    }
}

BYTE cnContourValuesDialog() {
    constexpr int n = kValues;
    ContourOptions& c = contourOptions;
    double maximum = 1.0, minimum = 0.0;
    const bool none = fnGetActiveScalarRange(&maximum, &minimum, 2);
    // All ten texts start empty, so the fields beyond the stored count are blank.
    char texts[10][kValueText] = {};
    const int count = c.specifiedCount < 0 ? 0 : (c.specifiedCount > 10 ? 10 : c.specifiedCount);
    for (int i = 0; i < count; ++i) {
        int d = c.specified[i].decimals;
        // With at most 17 decimals the longest text is a sign, 39 digits, a point and 17 decimals,
        // 58 characters plus the end mark, which fits in kValueText.
        d = d < 0 ? 0 : (d > 17 ? 17 : d);
        std::snprintf(texts[i], kValueText, "%1.*f", d, static_cast<double>(c.specified[i].value));
    }
    tkFindWindow(n, 1, 1);
    for (int i = 0; i < 10; ++i) tkBindString(n, 14 + i, texts[i], kValueText);

    // Every field is checked before any is stored, so a refused list
    // leaves the stored one as it was.
    auto store = [&]() {
        double values[10] = {};
        bool filled[10] = {};
        for (int i = 0; i < 10; ++i) {
            // Reads the field as it stands at OK. An empty field is allowed and simply gives no
            // entry.
            tkGetString(n, 14 + i, texts[i], kValueText);
            if (!texts[i][0]) continue;
            if (!onlyNumberCharacters(texts[i]) || !readValue(texts[i], &values[i])) return false;
            filled[i] = true;
        }
        bool outside = false;
        // The count also serves as the write position, so gaps close up: with only the first and
        // third fields filled, their values become entries 0 and 1.
        c.specifiedCount = 0;
        for (int i = 0; i < 10; ++i) {
            if (!filled[i]) continue;
            SpecifiedContour& e = c.specified[c.specifiedCount++];
            e.value = static_cast<float>(values[i]);
            e.decimals = typedDecimals(texts[i]);
            // Only noted here, so that one message covers all the values. Without a data range
            // there is nothing to compare with.
            if (!none && (values[i] < minimum || values[i] > maximum)) outside = true;
        }
        // The fields may be filled in any order, but marking by position needs ascending values.
        cniSortSpecifiedContours();
        // This is information only: values outside the data are stored all the same, and the
        // dialog closes.
        if (outside)
            gnMessage(mkInformation,
                      "One or more values are out of range for the current dataset (value is larger or smaller than "
                      "bounds).");
        return true;
    };
    bool ok;
    // store runs only after OK; if it refuses a field, the dialog opens again for correction.
    // Cancel skips store, so the stored list is not touched.
    while ((ok = tkRunDialog(n, [](int) {})) && !store())
        gnMessage(mkStop, "Error: Invalid contour value. Please supply only numeric values.");
    tkCloseWindow(n);
    return ok ? 1 : 0;
}

// ---- Contour Label Options ---------------------------------------------------------------------------

BYTE cnContourLabelOptionsDialog() {
    constexpr int n = kLabels;
    ContourOptions& c = contourOptions;
    DisplayStyle savedStyle;
    // These copies are taken before anything is bound, since the dialog edits contourOptions in
    // place. The style copy serves Cancel; the font, decimals and spacing are compared after OK.
    dpCopyDisplayStyle(&savedStyle, &c.labelStyle);
    const FontValue font = c.labelStyle.u.text.font;
    const std::int32_t decimals = c.labelDecimals;
    const double spacing = c.labelSpacing;

    tkFindWindow(n, 1, 1);
    tkSetLongLimits(n, 14, 0, INT_MAX);
    tkBindLong(n, 14, &c.labelDecimals);
    tkBindReal(n, 17, &c.labelSpacing, 2);
    tkBindSelection(n, 22, &c.placedLabelValue);

    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == EV_DIALOG_REDRAW) {
            drawLabelSample();
        } else if (code == 15) {
            int sx = 0, sy = 0;
            pickerAt(n, 15, &sx, &sy);
            apTextAttributesDialog(sx, sy, &c.labelStyle);
            drawLabelSample();
        } else if (code == 13) {
            // Takes effect at once, and Cancel does not bring the labels back. The button is then
            // disabled because nothing is left for it to delete.
            cnDeleteAllContourLabels();
            tkDisableControl(n, 13);
            tkRedrawControl(n, 13);
        }
    });
    if (ok) {
        // Only the font, decimals and spacing count as changes here; a different choice of placed
        // label value leaves existing labels alone. The spacing is compared with a tolerance, so
        // tiny differences from passing through its field are ignored.
        const bool changed = c.labelStyle.u.text.font != font || c.labelDecimals != decimals ||
                             std::fabs(c.labelSpacing - spacing) > 1e-6;
        // The question is asked only if there are labels to lose; otherwise the new options simply
        // stand.
        if (changed && cnContourLabelsExist()) {
            BYTE answer = 0;
            gnInquiry(mkInquiry, "New contour label options will delete current labels.", &answer);
            if (answer)
                cnDeleteAllContourLabels();
            else
                tkRestoreBoundValues(n);
        }
    } else {
        // The label style is edited outside the bound controls, so Cancel restores it from the
        // copy and the rest through the binding.
        dpCopyDisplayStyle(&c.labelStyle, &savedStyle);
        tkRestoreBoundValues(n);
    }
    tkCloseWindow(n);
    return ok ? 1 : 0;
}
