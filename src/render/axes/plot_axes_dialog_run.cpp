// The plot axes options dialog (228) and the attribute dialog of one item of
// the selected axes (229): the modal loops that bind the controls, hand the
// events to the dialog's logic (plot_axes_dialog.cpp) and draw the preview.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/controls/controls.h"
#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"


namespace {

constexpr int kPlotAxesRunDialog = axPreviewWindow;
constexpr int kItemDialog = axAttributesWindow;
constexpr int kLabelEdit = 10;
constexpr int kSizeEdit = 9;
constexpr int kSizeLabel = 8;

// Waits on a single dialog, so the address of n serves as a list of one. The result is the id of
// the control used or one of the EV_ codes; x and y take the position, and shift, which may be
// null, the first of the six modifiers.
int waitOn(int n, int* x, int* y, int* shift) {
    int dialog = -1, window = -1, modifiers[6] = {};
    const int code = tkWaitEvent(0, &n, 1, nullptr, 0, x, y, &dialog, &window, modifiers);
    if (shift) *shift = modifiers[0];
    return code;
}

// The check box binding takes signed bytes while the settings hold BYTE flags. The cast keeps the
// same storage, so a click writes straight into the flag.
std::int8_t* flagOf(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// A double edit shows 4 decimals, or the exponent form with 4 when the
// magnitude that decides it is very large or very small.
int digitsFor(double magnitude) {
    // A negative result asks for the exponent form: 2500000 and 0.0005 give -4, while 1000000
    // gives 4. Zero also gives 4, because it fails the test against 1e-30.
    const double m = std::fabs(magnitude);
    return (m > 1e6 || (m < 0.001 && m > 1e-30)) ? -4 : 4;
}

void setEnabled(int n, int id, bool enabled) {
    if (enabled)
        tkEnableControl(n, id);
    else
        tkDisableControl(n, id);
}

// ---- The attribute dialog (229) ---------------------------------------------------------------

enum class ItemUse { Label, Ticks, Numbers, Line };

// The caller's values of one item; null where the use has none.
struct ItemValues {
    std::int32_t* color = nullptr;
    std::int32_t* manual = nullptr;
    double* size = nullptr;
    char* text = nullptr;
    std::int32_t* choice = nullptr;
    std::int32_t* width = nullptr;
};

// The values as they were at entry. The text is copied into a string because the dialog edits the
// caller's buffer in place.
struct ItemEntry {
    std::int32_t color = 0, manual = 0, choice = 0, width = 0;
    double size = 0;
    std::string text;
};

// What the use lacks stays zero or empty. The colour is read without a test, so it must be
// present; runItemDialog leaves early when it is null.
ItemEntry entryOf(const ItemValues& v) {
    ItemEntry e;
    e.color = *v.color;
    if (v.manual) e.manual = *v.manual;
    if (v.size) e.size = *v.size;
    if (v.text) e.text = v.text;
    if (v.choice) e.choice = *v.choice;
    if (v.width) e.width = *v.width;
    return e;
}

// Compares the values at the end with those at entry, not the events between them. A value changed
// and then set back counts as unchanged, so nothing is spread to the selected axes for it.
bool differs(const ItemValues& v, const ItemEntry& e) {
    return *v.color != e.color || (v.manual && *v.manual != e.manual) || (v.size && *v.size != e.size) ||
           (v.text && e.text != v.text) || (v.choice && *v.choice != e.choice) || (v.width && *v.width != e.width);
}

void setHelp(const std::initializer_list<std::pair<int, const char*>>& texts) {
    for (const auto& t : texts) tkSetHelpText(kItemDialog, t.first, t.second);
}

// The numbers are the ids of the controls that take the texts; a null text leaves its caption as
// it is.
struct UseTexts {
    const char* title;
    const char* sizeTitle;   // 4
    const char* editLabel;   // 11
    const char* groupTitle;  // 17
    const char* choices[3];  // 13, 14, 15
};

void setTexts(const UseTexts& t) {
    const int n = kItemDialog;
    tkSetWindowTitle(n, t.title, 7);
    const std::pair<int, const char*> labels[] = {{4, t.sizeTitle}, {11, t.editLabel}, {17, t.groupTitle},
                                                  {13, t.choices[0]}, {14, t.choices[1]}, {15, t.choices[2]}};
    for (const auto& l : labels)
        if (l.second) tkSetLabel(n, l.first, l.second);
}

// Titles, captions, help texts and which controls show, by use.
void describeUse(ItemUse use) {
    // One window serves all four uses, so controls without a value in a use are hidden here, and
    // bindUse finds null for the same ones. A change to one of the two functions usually needs the
    // matching change in the other.
    const int n = kItemDialog;
    switch (use) {
        case ItemUse::Label:
            setTexts({"Axis Label Attributes", "Axis label size", "Axis label", "Label Orientation",
                      {"Parallel", "Perdendicular", " "}});
            // Labels have two orientations, so the third button gets a blank caption and is
            // disabled. Ticks have three styles and enable it.
            tkDisableControl(n, 15);
            setHelp({{3, "Select the desired color for the label of the selected axis"},
                     {6, "ZUV will calculate the size of the axis label automatically."},
                     {7, "Specify manually the size of the axis label."},
                     {9, "Enter the size for the axis label.  The size is the height of the label in world "
                         "coordinates."},
                     {10, "Enter the text to appear as the label for the selected axis."},
                     {13, "The axis label will be positioned parallel to the selected axis."},
                     {14, "The axis label will be positioned perpendicular to the selected axis."}});
            break;
        case ItemUse::Ticks:
            setTexts({"Tick Attributes", "Tick Length", "Tick width", "Tick Style", {"Outside", "Inside", "Straddle"}});
            tkEnableControl(n, 15);
            setHelp({{3, "Choose a color for the ticks of the currently selected axis."},
                     {6, "ZUV will automatically calculate the length of the ticks for the currently selected "
                         "axis."},
                     {7, "Manually enter the length of the ticks for the currently selected axis."},
                     {9, "Enter the length of the ticks for the currently selected axis.  The length is specified "
                         "in world coordinates."},
                     {10, "Enter the width (in pixels) of the ticks."},
                     {13, "The ticks will be placed on the currently selected axis outside of the plot axes "
                          "volume."},
                     {14, "The ticks will be placed on the axis inside of the plot axes volume."},
                     {15, "The ticks will be placed on the currently selected axis straddling the axis."}});
            break;
        case ItemUse::Numbers:
            setTexts({"Tick Numbers Attributes", "Tick Numbers Size", nullptr, nullptr, {nullptr, nullptr, nullptr}});
            // Tick numbers have no text, width or style, so edit 10 with its caption 11 and group
            // 12 with its title 17 are taken away.
            for (int id : {10, 11, 12, 17}) tkHideControl(n, id);
            setHelp({{3, "Choose a color for the tick numbers for the currently selected axis."},
                     {6, "ZUV will automatically calculate an appropriate size for the tick numbers for the "
                         "currently selected axis."},
                     {7, "Manually specify the size of the tick numbers for the currently selected axis."},
                     {9, "Enter the size of the tick numbers for the currently selected axis.  The size is the "
                         "height of the label in world coordinates."}});
            break;
        case ItemUse::Line:
            setTexts({"Axis Attributes", nullptr, "Line width", nullptr, {nullptr, nullptr, nullptr}});
            // A line has no size and no style, which leaves the colour and edit 10 for its width.
            for (int id : {4, 5, 8, 9, 12, 17}) tkHideControl(n, id);
            setHelp({{3, "Choose a color the for the currently selected axis."},
                     {10, "Enter the width (in pixels) for the currently selected axis."}});
            break;
    }
}

void bindUse(const ItemValues& v) {
    // The controls are bound to the caller's own variables, so these change while the dialog is
    // still open. That is why Cancel in runItemDialog has something to undo.
    const int n = kItemDialog;
    // Edit 10 does two jobs: it holds the text of a label, or the width of ticks and lines. Tick
    // numbers have neither, and nothing is bound to it.
    if (v.text) {
        tkBindString(n, kLabelEdit, v.text, axLabelTextSize);
        // Typing stops one character short of the buffer, which leaves room for the terminating
        // zero.
        if (HWND edit = tkGetControlHandle(n, kLabelEdit)) SendMessageA(edit, EM_LIMITTEXT, axLabelTextSize - 1, 0);
    } else if (v.width) {
        tkBindLong(n, kLabelEdit, v.width);
        tkSetLongLimits(n, kLabelEdit, 1, 50);
    }
    // The format is chosen once, from the size at opening: 0.0005 is shown in exponent form, 2.5
    // with 4 decimals.
    if (v.size) tkBindReal(n, kSizeEdit, v.size, digitsFor(*v.size));
    // Group 5 holds buttons 6 and 7: 0 means automatic and any other value is treated as manual by
    // runItemDialog.
    if (v.manual) tkBindSelection(n, 5, v.manual);
    if (v.choice) tkBindSelection(n, 12, v.choice);
}

void enableSize(bool manual) {
    setEnabled(kItemDialog, kSizeEdit, manual);
    setEnabled(kItemDialog, kSizeLabel, manual);
}

int runItemDialog(ItemUse use, const ItemValues& v, bool* changed) {
    const int n = kItemDialog;
    if (changed) *changed = false;
    // Without a colour the dialog is not run at all, and the caller sees the same as after Cancel:
    // result 0 and *changed false.
    if (!v.color) return 0;
    // Taken before bindUse, since from then on the controls can write into the caller's values.
    const ItemEntry entry = entryOf(v);
    int noteWindow = -1, noteControl = -1;
    // Drawing the swatches moves the current canvas. The one found here is selected again at the
    // end, unless there was none and the window is still negative.
    drGetCurrentCanvas(&noteWindow, &noteControl);
    describeUse(use);
    bindUse(v);
    const bool manual = v.manual && *v.manual != 0;
    if (v.manual) enableSize(manual);
    tkSetFocusEdit(n, use == ItemUse::Numbers && manual ? kSizeEdit : kLabelEdit);

    ApSwatchClicks clicks;
    int result = 0;
    for (;;) {
        int x = 0, y = 0;
        const int code = waitOn(n, &x, &y, nullptr);
        if (code == EV_ENTER) {
            // The bound values already stand in the caller's variables, so OK only has to compare
            // them with the entry.
            if (changed) *changed = differs(v, entry);
            result = 1;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // This covers the controls that were bound. The colour is picked on a canvas and has
            // no binding, so it is put back from the entry copy.
            tkRestoreBoundValues(n);
            *v.color = entry.color;
            break;
        }
        if (code == EV_DIALOG_REDRAW) {
            apDrawColorSwatches(n, 3, *v.color);
            drFlush();
        } else if (code == 3) {
            if (!clicks.accept(x, y)) continue;
            const int chosen = apSwatchAtClick(n, 3, x, y);
            // The old swatch loses its highlight while *v.color still names it, so the colour is
            // assigned only afterwards. A click on the present colour draws nothing.
            if (chosen != *v.color) {
                drSetLineStyle(0, 2);
                apUnhighlightSwatch(n, 3, *v.color);
                apHighlightSwatch(n, 3, chosen);
                drSetLineStyle(0, 1);
            }
            *v.color = chosen;
        } else if (code == 6 && v.manual) {
            // Only the enabled state and the focus are handled here; the choice itself is stored
            // through the binding of group 5. The test of v.manual keeps uses without a size out
            // of this branch.
            enableSize(false);
            tkSetFocusEdit(n, kLabelEdit);
        } else if (code == 7 && v.manual) {
            enableSize(true);
            tkSetFocusEdit(n, kSizeEdit);
        }
    }
    if (noteWindow >= 0) drSelectCanvas(noteWindow, noteControl);
    tkCloseWindow(n);
    return result;
}

// ---- The options dialog (228) -----------------------------------------------------------------

// The text sample of the label and number canvases.
DisplayStyle textSample() {
    // The colour is not set here; paintItemCanvas fills it in before the sample is drawn.
    DisplayStyle s;
    s.kind = dsText;
    s.u.text.font = 2;
    s.u.text.fill = 0;
    return s;
}

void paintItemCanvas(const AxDialogSession& s, int item) {
    // The canvases follow the order of AxItem, so item 2, the ticks, is canvas 6. Lines and ticks
    // fill theirs with the colour itself, while labels and numbers draw a sample in it on the
    // background colour.
    const int id = 4 + item;
    DisplayStyle sample = textSample();
    switch (item) {
        case axLineItem: gnFillCanvas(kPlotAxesRunDialog, id, s.current.lineColor); break;
        case axTicksItem: gnFillCanvas(kPlotAxesRunDialog, id, s.current.tickColor); break;
        case axLabelItem:
        case axNumbersItem:
            sample.color = item == axLabelItem ? s.current.labelColor : s.current.numberColor;
            drSetWindowBackground(backgroundColor, kPlotAxesRunDialog, id);
            apDrawTextSample(kPlotAxesRunDialog, id, &sample, item == axLabelItem ? "ABC" : "123");
            break;
        default: break;
    }
}

// The item canvases of the selection: a group whose axes differ is greyed,
// the others show their colour.
void paintItemCanvases(const AxDialogSession& s) {
    for (int item = 0; item < 4; ++item) {
        // A mixed item has no single colour to show: s.current holds only that of the axis
        // selected last.
        if (s.mixed[item]) {
            tkDisableControl(kPlotAxesRunDialog, 4 + item);
        } else {
            tkEnableControl(kPlotAxesRunDialog, 4 + item);
            paintItemCanvas(s, item);
        }
    }
}

void applyControlStates(const AxDialogSession& s) {
    // Has to run again when displayAxes or the origin changes, since both decide which controls
    // are enabled.
    for (const AxControlState& c : axiPlotAxesControlStates(&s)) {
        if (c.shown)
            tkShowControl(kPlotAxesRunDialog, c.id);
        else
            tkHideControl(kPlotAxesRunDialog, c.id);
        setEnabled(kPlotAxesRunDialog, c.id, c.enabled);
    }
}

// The minimum edits are 104, 204 and 304. The maximum, the interval and the label step follow at
// plus 1, 2 and 3.
int minimumEdit(int k) { return 104 + 100 * k; }

double extentMin(int k) { return k == 0 ? viewExtents.xmin : k == 1 ? viewExtents.ymin : viewExtents.zmin; }
double extentMax(int k) { return k == 0 ? viewExtents.xmax : k == 1 ? viewExtents.ymax : viewExtents.zmax; }

void bindOptions(AxDialogSession& s) {
    // The bindings lead into the live record and into the session, so s must stay in place while
    // the window is open. A value is stored before its event is handled, which is why the choice
    // functions compare with the last values kept in the session and not with the bound ones.
    const int n = kPlotAxesRunDialog;
    PlotAxes& a = axPlotAxes;
    tkBindCheck(n, 313, flagOf(&a.displayAxes));
    tkBindCheck(n, 335, flagOf(&a.useExponential));
    tkBindSelection(n, 54, &axPlacement.origin);
    // Bound to the session and not to axPlacement, so the live coordinates change only when
    // axiChooseCoordinates, axiChooseOrigin or the closing sets them.
    tkBindSelection(n, 59, &s.coordinateChoice);
    tkBindSelection(n, 62, &axPlacement.placement);
    for (int k = 0; k < 3; ++k) {
        const int base = minimumEdit(k);
        tkBindSelection(n, 110 + 100 * k, &a.scaleMode[k]);
        // The format comes from the extents and not from the value in the edit. With extents from
        // 0 to 2000000 the minimum is shown with 4 decimals, since digitsFor(0) is 4, while the
        // maximum and the interval use the exponent form.
        tkBindReal(n, base, &a.rangeMin[k], digitsFor(extentMin(k)));
        tkBindReal(n, base + 1, &a.rangeMax[k], digitsFor(extentMax(k)));
        tkBindReal(n, base + 2, &a.tickInterval[k], digitsFor(extentMax(k) - extentMin(k)));
        tkBindLong(n, base + 3, &a.labelEvery[k]);
        tkSetLongLimits(n, base + 3, 1, INT32_MAX);
    }
    // These four boxes show the flags of the axis selected last, and a click changes only
    // s.current until showItem passes the flag on to the axes.
    tkBindCheck(n, 8, flagOf(&s.current.lineShown));
    tkBindCheck(n, 9, flagOf(&s.current.labelShown));
    tkBindCheck(n, 10, flagOf(&s.current.ticksShown));
    tkBindCheck(n, 11, flagOf(&s.current.numbersShown));
}

// Minimum up to the maximum, maximum from the minimum, a positive interval.
void setRangeLimits() {
    // The minimum's upper limit is the present maximum, and the other way round, so these limits
    // go stale whenever a range changes. axPlotAxesOptionsDialog sets them again after each change
    // it notices.
    const PlotAxes& a = axPlotAxes;
    for (int k = 0; k < 3; ++k) {
        const int base = minimumEdit(k);
        tkSetRealLimits(kPlotAxesRunDialog, base, -1e37, a.rangeMax[k]);
        tkSetRealLimits(kPlotAxesRunDialog, base + 1, a.rangeMin[k], 1e37);
        tkSetRealLimits(kPlotAxesRunDialog, base + 2, 1e-37, 1e37);
    }
}

// The edits of a dimension show its values again (held to their limits, or
// found by the automatic scale).
void showRangeEdits(int k) {
    // Covers four edits, label step included: 204 to 207 for y. A control that is not found is
    // skipped.
    for (int id = minimumEdit(k); id <= minimumEdit(k) + 3; ++id)
        if (ControlRecord* c = tkFindWindowControl(kPlotAxesRunDialog, id, 0)) tkShowBoundValue(c, 0);
}

void showAutomaticRanges() {
    // A manual dimension is left out, so a redraw does not write over what the user is typing
    // there.
    for (int k = 0; k < 3; ++k)
        if (axPlotAxes.scaleMode[k] == 0) showRangeEdits(k);
}

void redrawPreview() {
    // Drawing comes first, so that the edits show the ranges as they stand after it.
    axiRedrawPreview();
    showAutomaticRanges();
}

void drawTriad() {
    // The style and length of the triad are shared settings, so they are changed for this one
    // drawing and put back. The preview thus shows a triad of length 40 even when triadStyle has
    // it switched off.
    const BYTE shown = triadStyle.display;
    const std::int32_t length = triadLength;
    triadStyle.display = 1;
    triadLength = 40;
    dpDrawOrientationTriad(kPlotAxesRunDialog, axPreviewCanvas, 0);
    triadStyle.display = shown;
    triadLength = length;
}

void repaint(const AxDialogSession& s) {
    // The full painting, for a redraw event; handle calls it only while the axes are displayed.
    // Lesser changes go through redrawPreview, which leaves the prompt, the triad and the item
    // canvases alone.
    gnBusyCursor(1);
    axDrawPlotAxes(kPlotAxesRunDialog, axPreviewCanvas);
    axiDrawHiddenAxes();
    if (axPlacement.selectedAxes)
        for (int item = 0; item < 4; ++item)
            if (!s.mixed[item]) paintItemCanvas(s, item);
    // The item canvases painted above are other canvases of the same window, so the preview is
    // selected again before the prompt and the triad are drawn.
    drSelectCanvas(kPlotAxesRunDialog, axPreviewCanvas);
    const char* prompt = "Select axis with mouse to edit.";
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(prompt, reinterpret_cast<const void*>(std::intptr_t{1}), &width, &ascent, &descent);
    // The colour is 1 unless the background itself is 1, which keeps the prompt visible. The
    // measured ascent serves as its row, so the text sits at the top of the canvas.
    drDrawTextInColor(prompt, 5, ascent, 1, 0, backgroundColor == 1 ? 0 : 1);
    drawTriad();
    for (int id = 8; id <= 11; ++id) tkRedrawControl(kPlotAxesRunDialog, id);
    showAutomaticRanges();
    drFlush();
    tkCancelRedraw(kPlotAxesRunDialog);
    gnBusyCursor(0);
}

void pick(AxDialogSession& s, int x, int y, bool extend) {
    // The selection markers are drawn into the current canvas, so the preview has to be selected
    // before the pick.
    drSelectCanvas(kPlotAxesRunDialog, axPreviewCanvas);
    // True means that memory ran out, which has been reported already. The controls and current
    // values then stay as they were.
    if (axiPickAxes(x, y, extend)) return;
    axiLoadSelectionValues(&s);
    if (!axPlacement.selectedAxes) {
        tkDisableControls(kPlotAxesRunDialog, 4, 11);
        return;
    }
    // This enables the whole run, and paintItemCanvases then disables the canvases of mixed items.
    // In the opposite order the mixed ones would end up enabled.
    tkEnableControls(kPlotAxesRunDialog, 4, 11);
    for (int item = 0; item < 4; ++item) {
        // The bound flag tells only about the axis selected last, so a box whose axes differ gets
        // the mixed state on top of it.
        tkSetMixedState(kPlotAxesRunDialog, 8 + item, s.mixed[item] ? 1 : 0);
        tkRedrawControl(kPlotAxesRunDialog, 8 + item);
    }
    paintItemCanvases(s);
}

// An item canvas: its attribute dialog; what it changed goes to every
// selected axis.
void editItem(AxDialogSession& s, int item) {
    // The attribute dialog works directly on s.current. Cancel puts those values back and an OK
    // without a change leaves nothing to spread, so the axes are written only when ok and changed
    // are both set.
    AxSelectionValues& c = s.current;
    bool changed = false;
    int ok = 0;
    switch (item) {
        case axLineItem:
            ok = axiAxisAttributesDialog(&c.lineColor, &c.lineWidth, &changed);
            if (ok && changed) axiApplyLineAttributes(&s);
            break;
        case axLabelItem:
            ok = axiAxisLabelAttributesDialog(&c.labelColor, &c.labelSizeManual, &c.labelSize, c.labelText,
                                              &c.labelOrientation, &changed);
            if (ok && changed) axiApplyLabelAttributes(&s);
            break;
        case axTicksItem:
            ok = axiTickAttributesDialog(&c.tickColor, &c.tickLengthManual, &c.tickLength, &c.tickStyle,
                                         &c.tickWidth, &changed);
            if (ok && changed) axiApplyTickAttributes(&s);
            break;
        default:
            ok = axiTickNumbersAttributesDialog(&c.numberColor, &c.numberSizeManual, &c.numberSize, &changed);
            if (ok && changed) axiApplyNumberAttributes(&s);
            break;
    }
    // The preview and the item canvas show the change at the next repaint.
    if (ok && changed) tkRequestRedraw(kPlotAxesRunDialog);
}

// A check box of the selection.
void showItem(AxDialogSession& s, int item) {
    // The control itself is asked, because s.mixed still holds what the last pick found and a
    // click does not update it. While the box is mixed the axes keep their own flags.
    int mixed = 0;
    tkIsMixedState(kPlotAxesRunDialog, 8 + item, &mixed);
    if (mixed) {
        tkDisableControl(kPlotAxesRunDialog, 4 + item);
    } else {
        // The box is bound to its flag in s.current, so the flag has its new value by now. The
        // array follows the order of AxItem, which lets item serve as the index.
        const BYTE flags[4] = {s.current.lineShown, s.current.labelShown, s.current.ticksShown,
                               s.current.numbersShown};
        axiSetSelectedItemShown(&s, item, flags[item] != 0);
        tkEnableControl(kPlotAxesRunDialog, 4 + item);
        paintItemCanvas(s, item);
    }
    redrawPreview();
}

void chooseOrigin(AxDialogSession& s) {
    // The binding has already overwritten axPlacement.origin, so the change is recognised by
    // lastOrigin moving during the call.
    const std::int32_t before = s.lastOrigin;
    axiChooseOrigin(&s, axPlacement.origin);
    // Origin 0 makes axiChooseOrigin reset coordinateChoice behind the control's back, so group 59
    // has to be told to show its value again.
    if (s.lastOrigin != before && axPlacement.origin == 0)
        if (ControlRecord* c = tkFindWindowControl(kPlotAxesRunDialog, 59, 0)) tkShowBoundValue(c, 1);
    // The new origin decides whether group 59 may be used, and axiPlotAxesControlStates reads it
    // from lastOrigin; hence this follows axiChooseOrigin.
    applyControlStates(s);
    redrawPreview();
}

// True when the dialog ends.
bool handle(AxDialogSession& s, int code, int x, int y, int shift) {
    // Apart from the EV_ codes, a code is the id of the control used. Canvases 4 to 7 and boxes 8
    // to 11 become items 0 to 3 by taking away the first id, so canvas 6 and box 10 both mean the
    // ticks.
    switch (code) {
        case EV_ENTER:
            axiEndPlotAxesDialog(&s, true);
            return true;
        case EV_CANCEL:
        case EV_CLOSE:
            axiEndPlotAxesDialog(&s, false);
            return true;
        case EV_DIALOG_REDRAW:
            if (axPlotAxes.displayAxes) repaint(s);
            return false;
        case 3: pick(s, x, y, shift != 0); return false;
        case 4:
        case 5:
        case 6:
        case 7: editItem(s, code - 4); return false;
        case 8:
        case 9:
        case 10:
        case 11: showItem(s, code - 8); return false;
        case 55:
        case 56:
        case 57: chooseOrigin(s); return false;
        case 60:
        case 61:
            // The binding of group 59 has stored the choice in the session; this call compares it
            // with lastCoordinates and passes it on to axPlacement.
            axiChooseCoordinates(&s, s.coordinateChoice);
            redrawPreview();
            return false;
        case 63:
        case 64:
            axiChoosePlacement(&s, axPlacement.placement);
            redrawPreview();
            return false;
        case 111:
        case 211:
        case 311:
            // Button 211 gives 211 / 100 - 1 = 1, the y dimension, and disables 200 to 208, the
            // same run that axiPlotAxesControlStates ties to manual scale.
            axiChooseScaleMode(code / 100 - 1, 0);
            tkDisableControls(kPlotAxesRunDialog, code - 11, code - 3);
            return false;
        case 112:
        case 212:
        case 312: {
            const int k = code / 100 - 1;
            axiChooseScaleMode(k, 1);
            // Button 212 enables the same run, 212 - 12 = 200 to 212 - 4 = 208. This comes before
            // the focus, because a disabled edit cannot take it.
            tkEnableControls(kPlotAxesRunDialog, code - 12, code - 4);
            tkSetFocusEdit(kPlotAxesRunDialog, minimumEdit(k));
            return false;
        }
        case 313:
            // The states are applied in both directions, since switching the axes off disables
            // nearly every other control. Only switching them on draws the preview.
            applyControlStates(s);
            if (axPlotAxes.displayAxes) redrawPreview();
            drFlush();
            return false;
        case 335:
            // The binding has already turned the flag.
            axPlotAxes.layoutValid = 0;
            redrawPreview();
            return false;
        default: return false;
    }
}

}  // namespace

int axiAxisAttributesDialog(std::int32_t* color, std::int32_t* width, bool* changed) {
    // The pointers left null tell runItemDialog what a line lacks: there is no size to choose and
    // no style, and edit 10 takes the width.
    ItemValues v;
    v.color = color;
    v.width = width;
    return runItemDialog(ItemUse::Line, v, changed);
}

int axiAxisLabelAttributesDialog(std::int32_t* color, std::int32_t* sizeManual, double* size,
                                 char (&text)[axLabelTextSize], std::int32_t* orientation, bool* changed) {
    // The parameter is a reference to an array, so the compiler guarantees the buffer length that
    // bindUse assumes when it binds the text edit.
    ItemValues v;
    v.color = color;
    v.manual = sizeManual;
    v.size = size;
    v.text = text;
    v.choice = orientation;
    return runItemDialog(ItemUse::Label, v, changed);
}

int axiTickAttributesDialog(std::int32_t* color, std::int32_t* lengthManual, double* length, std::int32_t* style,
                            std::int32_t* width, bool* changed) {
    // Ticks use every field except the text, which is why edit 10 is free to hold their width.
    ItemValues v;
    v.color = color;
    v.manual = lengthManual;
    v.size = length;
    v.choice = style;
    v.width = width;
    return runItemDialog(ItemUse::Ticks, v, changed);
}

int axiTickNumbersAttributesDialog(std::int32_t* color, std::int32_t* sizeManual, double* size, bool* changed) {
    // With neither text nor width, edit 10 stays unbound and the size is the only value that can
    // be typed.
    ItemValues v;
    v.color = color;
    v.manual = sizeManual;
    v.size = size;
    return runItemDialog(ItemUse::Numbers, v, changed);
}

void axPlotAxesOptionsDialog() {
    // The bindings point into this object, so it lives until after the window is closed. When the
    // opening returns false nothing has been bound and no closing call is due.
    AxDialogSession s{};
    if (!axiBeginPlotAxesDialog(&s)) return;
    bindOptions(s);
    setRangeLimits();
    applyControlStates(s);
    for (;;) {
        int x = 0, y = 0, shift = 0;
        const int code = waitOn(kPlotAxesRunDialog, &x, &y, &shift);
        // Typed ranges, intervals and label steps are taken between events.
        if (axiNoteEditedValues(&s)) {
            // The limits are set again first, then the edits show the values as they were held: a
            // typed minimum of 12 over a maximum of 10 turns into 10 on the screen. All this comes
            // before handle, so an OK closes on the held values and not on the typed ones.
            setRangeLimits();
            for (int k = 0; k < 3; ++k) showRangeEdits(k);
        }
        if (handle(s, code, x, y, shift)) break;
    }
    // handle has already finished the session through axiEndPlotAxesDialog, which erases the
    // markers while the preview still exists; only then may the window go.
    tkCloseWindow(kPlotAxesRunDialog);
}
