/*
 * Applies the choices of the plot axes dialog straight to the live record axPlotAxes and to
 * axPlacement, with an AxDialogSession holding what is needed to undo or compare them.
 * axiBeginPlotAxesDialog fills the session and must succeed before the other session calls;
 * axiEndPlotAxesDialog keeps the live settings or puts the copy back. In between, a pick builds
 * the linked selection, axiLoadSelectionValues copies the newest axis into the session's current
 * values, and the apply calls spread those over the selected axes. A change of range, origin or
 * text clears layoutValid. Picking, markers and preview all project through the mapping in vwView.
 */
#include "render/axes/plot_axes_dialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/geom2d.h"
#include "foundation/geom3d.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/axes/plot_axes_layout.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/services/messages.h"
#include "toolkit/drawing/draw.h"


namespace {

// The next pointer is read before the node is freed, because it lies in the node itself. The loop
// leaves *head null, so the same chain can be freed twice or built again at once.
void axiFreeChain(TriList** head) {
    while (*head) {
        TriList* next = (*head)->next;
        soFreeTriList(head);
        *head = next;
    }
}

// The nine doubles of the dialog's edits: minimum, maximum and interval of
// each dimension.
double* axiEditedDouble(int n) {
    // Number n counts through the fields of x, then y, then z, the order lastSeen uses: n = 5
    // gives 5 % 3 = 2 and 5 / 3 = 1, the interval of y.
    PlotAxes& a = axPlotAxes;
    switch (n % 3) {
    case 0: return &a.rangeMin[n / 3];
    case 1: return &a.rangeMax[n / 3];
    default: return &a.tickInterval[n / 3];
    }
}

// Takes the present values as the base for the next comparison in axiNoteEditedValues. It has to
// run after the limits are applied, or a corrected value would count as a new edit at the next
// event.
void axiRemember(AxDialogSession* s) {
    for (int n = 0; n < 9; ++n) s->lastSeen[n] = *axiEditedDouble(n);
    for (int k = 0; k < 3; ++k) s->lastSeenSteps[k] = axPlotAxes.labelEvery[k];
}

// The record without its display lists, which belong to the live record.
void axiCopySettings(PlotAxes* to, const PlotAxes& from) {
    // The assignment of the whole record overwrites the list pointers and layoutValid, so they are
    // set aside first. Without this, restoring the saved copy, whose pointers are null, would lose
    // the live lists and nothing could free them.
    BYTE layoutValid = to->layoutValid;
    TriList* lists[axAxisCount][4];
    for (int i = 0; i < axAxisCount; ++i) {
        const PlotAxis& a = to->axes[i];
        lists[i][0] = a.lineList;
        lists[i][1] = a.labelList;
        lists[i][2] = a.tickLists;
        lists[i][3] = a.numberLists;
    }
    *to = from;
    to->layoutValid = layoutValid;
    for (int i = 0; i < axAxisCount; ++i) {
        PlotAxis& a = to->axes[i];
        a.lineList = lists[i][0];
        a.labelList = lists[i][1];
        a.tickLists = lists[i][2];
        a.numberLists = lists[i][3];
    }
}

// Origin 1 asks for grid frame 1 and origin 2 for grid frame 0; other origins have no grid. The
// frame is not initialised here, so its angle is read only after the call has reported success.
bool axiGridRotated(int origin) {
    RdGridFrame frame;
    if (origin != 1 && origin != 2) return false;
    return vwGetGridFrame(origin == 1 ? 1 : 0, &frame) && frame.angle != 0.0;
}

// Axes come in runs of four: 0 to 3 are X, 4 to 7 are Y and the rest are Z.
char axiGroupLetter(int axis) { return axis < 4 ? 'X' : axis < 8 ? 'Y' : 'Z'; }

// These four comparisons are exact, also for doubles, and cover the shown flag and everything the
// attribute dialog of the item can change. A field added to AxSelectionValues belongs here too, or
// axes that differ in it would not be marked as mixed.
bool axiSameLine(const PlotAxis& a, const AxSelectionValues& c) {
    return a.line.display == c.lineShown && a.line.color == c.lineColor && a.line.u.line.width == c.lineWidth;
}
// strcmp needs both texts terminated; axiLoadSelectionValues and axiApplyLabelAttributes write a
// zero into the last byte for that.
bool axiSameLabel(const PlotAxis& a, const AxSelectionValues& c) {
    return a.label.display == c.labelShown && a.label.color == c.labelColor &&
           a.labelSizeManual == c.labelSizeManual && a.labelSize == c.labelSize &&
           a.labelOrientation == c.labelOrientation && std::strcmp(a.labelText, c.labelText) == 0;
}
bool axiSameTicks(const PlotAxis& a, const AxSelectionValues& c) {
    return a.ticks.display == c.ticksShown && a.ticks.color == c.tickColor && a.ticks.u.line.width == c.tickWidth &&
           a.tickLengthManual == c.tickLengthManual && a.tickLength == c.tickLength && a.tickStyle == c.tickStyle;
}
bool axiSameNumbers(const PlotAxis& a, const AxSelectionValues& c) {
    return a.numbers.display == c.numbersShown && a.numbers.color == c.numberColor &&
           a.numberSizeManual == c.numberSizeManual && a.numberSize == c.numberSize;
}

// Builds the label, tick and number lists of the selected axes again,
// computing the default size and directions once per group.
void axiRebuildSelectedTexts() {
    // Zero matches no group letter, so the first axis computes the values. The list runs from the
    // newest axis to the oldest, and a result serves only neighbours of the same group: axes 1, 2,
    // 5 compute twice, axes 1, 5, 2 three times.
    char previous = 0;
    double size = 0.0, d[3] = {0, 0, 0}, u[3] = {0, 0, 0};
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        const char group = axiGroupLetter(n->axis);
        if (group != previous) {
            axiComputeDefaultSize(&size);
            axiComputeTextDirections(group, d, u);
            previous = group;
        }
        PlotAxis& axis = axPlotAxes.axes[n->axis];
        // Ticks and numbers are built by one call, so both of their lists are dropped together
        // even when only one of the items changed.
        axiFreeChain(&axis.labelList);
        axiFreeChain(&axis.tickLists);
        axiFreeChain(&axis.numberLists);
        axiBuildTickAndTickNumbersTriLists(n->axis, group, d, u, size);
        axiBuildAxisLabelTriList(n->axis, group, d, u, size);
    }
}

void axiProject(const double p[3], double* sx, double* sy) { vwWorldToScreen(p[0], p[1], p[2], sx, sy); }

}  // namespace

// ---- Opening and closing ----------------------------------------------------------------------

bool axiBeginPlotAxesDialog(AxDialogSession* s) {
    rdGetCurrentCanvas(&s->canvasWindow, &s->canvasControl);
    s->xScale = vwView.xScale;
    s->xOffset = vwView.xOffset;
    s->yScale = vwView.yScale;
    s->yOffset = vwView.yOffset;
    axiFreeAxisTriLists();
    BYTE empty = 1;
    vwComputeSceneExtents(&empty, 0);
    // The copy of the settings has not been made at this point. A caller that gets false must not
    // go on to axiEndPlotAxesDialog, whose Cancel path would write back a record that was never
    // filled.
    if (empty) {
        gnMessage(mkInformation, "No object is defined in ZUV.  Define an object before specifying the plot axes.");
        return false;
    }
    s->saved = axPlotAxes;
    // The assignment above copied the list pointers as well. The saved copy must not hold them,
    // since the lists belong to the live record.
    for (PlotAxis& a : s->saved.axes) a.lineList = a.labelList = a.tickLists = a.numberLists = nullptr;
    s->savedOrigin = s->lastOrigin = axPlacement.origin;
    s->savedCoordinates = axPlacement.coordinates;
    // Coordinates other than 1 show as choice 0, while savedCoordinates keeps the exact value for
    // Cancel.
    s->coordinateChoice = s->lastCoordinates = axPlacement.coordinates == 1 ? 1 : 0;
    s->savedPlacement = s->lastPlacement = axPlacement.placement;
    s->current = AxSelectionValues{};
    std::fill(s->mixed, s->mixed + 4, false);
    axiFindCandidateAxes();
    axPlotAxes.layoutValid = 0;
    axiRemember(s);
    return true;
}

void axiEndPlotAxesDialog(AxDialogSession* s, bool ok) {
    if (ok) {
        // The radio group writes into the session, so its choice is carried over to the live
        // placement here.
        axPlacement.coordinates = s->coordinateChoice;
    } else {
        // axiCopySettings leaves the live list pointers in place, so the freeing below still finds
        // the lists.
        axiCopySettings(&axPlotAxes, s->saved);
        axPlacement.origin = s->savedOrigin;
        axPlacement.coordinates = s->savedCoordinates;
        axPlacement.placement = s->savedPlacement;
        // Lists built for the abandoned settings must not outlive them.
        if (axPlotAxes.displayAxes)
            axBuildPlotAxes();
        else
            axiFreeAxisTriLists();
    }
    // Clearing draws each marker once more to erase it, through the mapping still in vwView. With
    // the saved mapping already back, the second band would fall in another place and erase
    // nothing.
    axiClearSelectedAxes();
    rdSelectCanvas(0, -1);
    vwView.xScale = s->xScale;
    vwView.xOffset = s->xOffset;
    vwView.yScale = s->yScale;
    vwView.yOffset = s->yOffset;
    rdSelectCanvas(s->canvasWindow, s->canvasControl);
}

bool axiNoteEditedValues(AxDialogSession* s) {
    bool changed = false;
    // A NaN differs from every value, so an edit that gave no number counts as changed and reaches
    // the repair below.
    for (int n = 0; n < 9; ++n) changed = changed || *axiEditedDouble(n) != s->lastSeen[n];
    for (int k = 0; k < 3; ++k) changed = changed || axPlotAxes.labelEvery[k] != s->lastSeenSteps[k];
    if (!changed) return false;
    PlotAxes& a = axPlotAxes;
    for (int k = 0; k < 3; ++k) {
        // What cannot be read as a number keeps the value seen before.
        if (!std::isfinite(a.rangeMin[k])) a.rangeMin[k] = s->lastSeen[3 * k];
        if (!std::isfinite(a.rangeMax[k])) a.rangeMax[k] = s->lastSeen[3 * k + 1];
        if (!std::isfinite(a.tickInterval[k])) a.tickInterval[k] = s->lastSeen[3 * k + 2];
        // std::clamp needs a lower bound that is not above the upper one, hence the inner max and
        // min. The minimum gives way first: with 12 as minimum and 10 as maximum, the minimum
        // becomes 10 and the maximum stays 10. A maximum lowered to -5 likewise pulls a minimum of
        // 0 down to -5.
        a.rangeMin[k] = std::clamp(a.rangeMin[k], -1e37, std::max(a.rangeMax[k], -1e37));
        a.rangeMax[k] = std::clamp(a.rangeMax[k], std::min(a.rangeMin[k], 1e37), 1e37);
        // Zero or a negative interval becomes 1e-37, so the interval stays positive.
        a.tickInterval[k] = std::clamp(a.tickInterval[k], 1e-37, 1e37);
        a.labelEvery[k] = std::max(1, a.labelEvery[k]);
    }
    axiRemember(s);
    axPlotAxes.layoutValid = 0;
    return true;
}

std::vector<AxControlState> axiPlotAxesControlStates(const AxDialogSession* s) {
    std::vector<AxControlState> out;
    // A hidden control is reported as disabled, whatever the call asks for.
    auto put = [&](int id, bool shown, bool enabled) { out.push_back({id, shown, shown && enabled}); };
    const bool on = axPlotAxes.displayAxes != 0;
    const bool selected = axPlacement.selectedAxes != nullptr;
    put(3, true, on);
    for (int id = 4; id <= 11; ++id) put(id, true, on && selected);
    put(55, true, on);
    put(56, true, on && axiGridExists(1));
    put(57, true, on && axiGridExists(2));
    // Without a session the live origin decides. The coordinate choice 59 to 61 is then enabled
    // only for a grid turned by a nonzero angle.
    const int origin = s ? s->lastOrigin : axPlacement.origin;
    const bool local = on && origin != 0 && axiGridRotated(origin);
    for (int id : {59, 60, 61}) put(id, true, local);
    for (int id : {62, 63, 64, 335}) put(id, true, on);
    for (int k = 0; k < 3; ++k) {
        const int base = 100 * (k + 1);
        const bool available = axPlacement.available[k] != 0;
        const bool manual = axPlotAxes.scaleMode[k] != 0;
        // For k = 1 the ids are 200 to 208, 210 to 212 and, for the note, 323 to 328. The first
        // run needs manual scale; the second holds the radio group that switches the scale, so it
        // stays enabled under automatic scale.
        for (int id = base; id <= base + 8; ++id) put(id, available, on && manual);
        for (int id = base + 10; id <= base + 12; ++id) put(id, available, on);
        for (int id = 317 + 6 * k; id <= 322 + 6 * k; ++id) put(id, !available, on);
    }
    return out;
}

// ---- Choices ----------------------------------------------------------------------------------

void axiChooseOrigin(AxDialogSession* s, int origin) {
    axPlacement.origin = origin;
    // The radio group is bound to axPlacement.origin, so that field may hold the new value before
    // this call. Only lastOrigin can tell whether the choice changed.
    if (s->lastOrigin == origin) return;
    s->lastOrigin = origin;
    axPlotAxes.layoutValid = 0;
    if (origin == 0) {
        // The session's choice must be reset along with the live value, because closing with OK
        // writes coordinateChoice over axPlacement.coordinates.
        axPlacement.coordinates = 0;
        s->coordinateChoice = 0;
    }
}

void axiChooseCoordinates(AxDialogSession* s, int choice) {
    s->coordinateChoice = choice;
    // A click on the button already chosen leaves the layout valid, so nothing is computed again
    // for it.
    if (choice == s->lastCoordinates) return;
    s->lastCoordinates = choice;
    axPlacement.coordinates = choice;
    axPlotAxes.layoutValid = 0;
}

void axiChoosePlacement(AxDialogSession* s, int placement) {
    axPlacement.placement = placement;
    if (placement == s->lastPlacement) return;
    s->lastPlacement = placement;
    axPlotAxes.layoutValid = 0;
}

void axiChooseScaleMode(int dimension, int mode) {
    if (dimension < 0 || dimension > 2) return;
    axPlotAxes.scaleMode[dimension] = mode;
    // Going to manual keeps the present ranges, so the layout stays valid until
    // axiNoteEditedValues sees one of them change. Going to automatic needs them worked out again.
    if (mode == 0) axPlotAxes.layoutValid = 0;
}

// For callers without a bound control. Check box 335 turns the flag through its binding, and
// calling this as well would turn it back.
void axiToggleExponentForm() {
    axPlotAxes.useExponential = axPlotAxes.useExponential ? 0 : 1;
    axPlotAxes.layoutValid = 0;
}

// ---- Picking and the selection ------------------------------------------------------------

bool axiPickAxes(int x, int y, bool extend) {
    // A plain press starts from an empty selection, which is why the click below asks for an axis
    // already selected only when extending.
    if (!extend) axiClearSelectedAxes();
    const bool drag = iaIsDrag(axPreviewWindow, axPreviewCanvas, x, y);
    if (!drag) {
        const Mpoint3 press{static_cast<double>(x), static_cast<double>(y), 0.0};
        for (int c = 0; c < axPlacement.candidateCount; ++c) {
            const int i = axPlacement.candidates[c];
            const PlotAxis& axis = axPlotAxes.axes[i];
            Mpoint3 s{0, 0, 0}, e{0, 0, 0};
            axiProject(axis.start, &s.x, &s.y);
            axiProject(axis.end, &e.x, &e.y);
            // The distance is taken on the screen, to the segment and not to the endless line.
            // Candidates are tried in their order and the first one near enough ends the search,
            // even if a later one lies closer.
            if (gmDistancePointToSegment2D(s, e, press) >= 10.0) continue;
            if (extend && axiIsAxisSelected(i))
                axiRemoveAxisFromSelected(i);
            else if (axiAddAxisToSelected(i))
                return true;
            break;
        }
    } else {
        ScreenRect r{};
        iaGetRectangle(x, y, &r);
        // A band of at most 2 pixels in both directions is refused; one that is long but thin is
        // still used.
        if (std::abs(r.right - r.left) <= 2 && std::abs(r.bottom - r.top) <= 2) {
            tkBeep();
        } else {
            for (int c = 0; c < axPlacement.candidateCount; ++c) {
                const int i = axPlacement.candidates[c];
                const PlotAxis& axis = axPlotAxes.axes[i];
                double sx, sy, ex, ey;
                axiProject(axis.start, &sx, &sy);
                axiProject(axis.end, &ex, &ey);
                // Both ends must lie inside, so an axis that merely crosses the band is not taken.
                // When memory runs out the loop stops, and the axes added so far stay selected.
                if (gmPointInScreenRect(drPixel(sx), drPixel(sy), r.top, r.left, r.bottom, r.right) &&
                    gmPointInScreenRect(drPixel(ex), drPixel(ey), r.top, r.left, r.bottom, r.right) &&
                    axiAddAxisToSelected(i))
                    return true;
            }
        }
    }
    // Toggling off the last selected axis also ends here with a beep.
    if (!axPlacement.selectedAxes) tkBeep();
    return false;
}

bool axiAddAxisToSelected(int axis) {
    AxesSelection* node = new (std::nothrow) AxesSelection{axis, axPlacement.selectedAxes};
    if (!node) {
        gnOutOfMemory("axiAddAxisToSelected");
        return true;
    }
    // The new node goes to the head of the list. axiLoadSelectionValues relies on this when it
    // takes the head as the axis selected last.
    axPlacement.selectedAxes = node;
    axiDrawSelectionMarker(axis);
    return false;
}

void axiRemoveAxisFromSelected(int axis) {
    // link is the address of the pointer that leads to the node, so unlinking the head needs no
    // case of its own. The marker is drawn a second time to erase it.
    for (AxesSelection** link = &axPlacement.selectedAxes; *link; link = &(*link)->next) {
        if ((*link)->axis != axis) continue;
        AxesSelection* node = *link;
        *link = node->next;
        axiDrawSelectionMarker(axis);
        delete node;
        return;
    }
}

bool axiIsAxisSelected(int axis) {
    for (const AxesSelection* n = axPlacement.selectedAxes; n; n = n->next)
        if (n->axis == axis) return true;
    return false;
}

void axiClearSelectedAxes() {
    while (AxesSelection* node = axPlacement.selectedAxes) {
        axPlacement.selectedAxes = node->next;
        axiDrawSelectionMarker(node->axis);
        delete node;
    }
}

int axiSelectedAxisCount() {
    int n = 0;
    for (const AxesSelection* s = axPlacement.selectedAxes; s; s = s->next) ++n;
    return n;
}

void axiLoadSelectionValues(AxDialogSession* s) {
    std::fill(s->mixed, s->mixed + 4, false);
    // With no selection the current values keep what they last held; only the mixed flags are
    // cleared.
    if (!axPlacement.selectedAxes) return;
    const PlotAxis& head = axPlotAxes.axes[axPlacement.selectedAxes->axis];
    AxSelectionValues& c = s->current;
    c.lineShown = head.line.display;
    c.lineColor = head.line.color;
    c.lineWidth = head.line.u.line.width;
    c.labelShown = head.label.display;
    c.labelColor = head.label.color;
    c.labelSizeManual = head.labelSizeManual;
    c.labelSize = head.labelSize;
    c.labelOrientation = head.labelOrientation;
    std::memcpy(c.labelText, head.labelText, sizeof c.labelText);
    c.labelText[sizeof c.labelText - 1] = '\0';
    c.ticksShown = head.ticks.display;
    c.tickColor = head.ticks.color;
    c.tickWidth = head.ticks.u.line.width;
    c.tickLengthManual = head.tickLengthManual;
    c.tickLength = head.tickLength;
    c.tickStyle = head.tickStyle;
    c.numbersShown = head.numbers.display;
    c.numberColor = head.numbers.color;
    c.numberSizeManual = head.numberSizeManual;
    c.numberSize = head.numberSize;
    if (!axPlacement.selectedAxes->next) return;
    for (const AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        const PlotAxis& a = axPlotAxes.axes[n->axis];
        // Once set, a flag stays set. With line widths 2, 2 and 3 the axis of width 3 makes the
        // line item mixed, whichever of them is the head; the other items are judged by their own
        // fields.
        s->mixed[axLineItem] = s->mixed[axLineItem] || !axiSameLine(a, c);
        s->mixed[axLabelItem] = s->mixed[axLabelItem] || !axiSameLabel(a, c);
        s->mixed[axTicksItem] = s->mixed[axTicksItem] || !axiSameTicks(a, c);
        s->mixed[axNumbersItem] = s->mixed[axNumbersItem] || !axiSameNumbers(a, c);
    }
}

void axiSetSelectedItemShown(AxDialogSession* s, int item, bool shown) {
    // Selected axes that differed in the item's colour or width become alike here, while sizes,
    // text and styles stay with each axis. No test for a mixed item is made: showItem makes it
    // before calling.
    AxSelectionValues& c = s->current;
    const BYTE flag = shown ? 1 : 0;
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        PlotAxis& a = axPlotAxes.axes[n->axis];
        switch (item) {
        case axLineItem:
            a.line.display = flag;
            a.line.color = c.lineColor;
            a.line.u.line.width = c.lineWidth;
            axiFreeChain(&a.lineList);
            axiBuildAxisTriList(n->axis);
            break;
        case axLabelItem:
            a.label.display = flag;
            a.label.color = c.labelColor;
            break;
        case axTicksItem:
            a.ticks.display = flag;
            a.ticks.color = c.tickColor;
            a.ticks.u.line.width = c.tickWidth;
            break;
        default:
            a.numbers.display = flag;
            a.numbers.color = c.numberColor;
            break;
        }
    }
    switch (item) {
    // The line lists were built again in the loop, so the line item leaves before the rebuild of
    // labels, ticks and numbers.
    case axLineItem: c.lineShown = flag; return;
    case axLabelItem: c.labelShown = flag; break;
    case axTicksItem: c.ticksShown = flag; break;
    default: c.numbersShown = flag; break;
    }
    axiRebuildSelectedTexts();
}

void axiApplyLineAttributes(AxDialogSession* s) {
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        PlotAxis& a = axPlotAxes.axes[n->axis];
        a.line.color = s->current.lineColor;
        // The dialog's width edit has the same limits, 1 to 50; clamping here also covers values
        // that did not come through that edit.
        a.line.u.line.width = std::clamp(s->current.lineWidth, 1, 50);
    }
}

void axiApplyLabelAttributes(AxDialogSession* s) {
    const AxSelectionValues& c = s->current;
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        PlotAxis& a = axPlotAxes.axes[n->axis];
        std::memcpy(a.labelText, c.labelText, sizeof a.labelText);
        a.labelText[sizeof a.labelText - 1] = '\0';
        a.labelSizeManual = c.labelSizeManual;
        // An automatic size stays as each axis has it, because the size in the session was read
        // from one axis only. Tick lengths and number sizes follow the same rule.
        if (c.labelSizeManual) a.labelSize = c.labelSize;
        a.label.color = c.labelColor;
        a.labelOrientation = c.labelOrientation;
    }
    axPlotAxes.layoutValid = 0;
}

void axiApplyTickAttributes(AxDialogSession* s) {
    const AxSelectionValues& c = s->current;
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        PlotAxis& a = axPlotAxes.axes[n->axis];
        a.ticks.color = c.tickColor;
        a.tickLengthManual = c.tickLengthManual;
        if (c.tickLengthManual) a.tickLength = c.tickLength;
        a.tickStyle = c.tickStyle;
        a.ticks.u.line.width = std::clamp(c.tickWidth, 1, 50);
    }
    axPlotAxes.layoutValid = 0;
}

void axiApplyNumberAttributes(AxDialogSession* s) {
    const AxSelectionValues& c = s->current;
    for (AxesSelection* n = axPlacement.selectedAxes; n; n = n->next) {
        PlotAxis& a = axPlotAxes.axes[n->axis];
        a.numbers.color = c.numberColor;
        a.numberSizeManual = c.numberSizeManual;
        if (c.numberSizeManual) a.numberSize = c.numberSize;
    }
    axPlotAxes.layoutValid = 0;
}

// ---- Preview ------------------------------------------------------------------------------

void axiSetUpPreviewMapping() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, axPreviewWindow, axPreviewCanvas);
    h -= 20;
    // Both sides are kept at 1 or more after the strip is taken off, because the aspect divides by
    // the width and the scales are formed from both.
    w = std::max(w, 1);
    h = std::max(h, 1);
    double worldMin[3], worldMax[3], lo[3], hi[3];
    axGetPlotAxesExtents(worldMin, worldMax, lo, hi);
    for (const PlotAxis& axis : axPlotAxes.axes) {
        // Axes with a visible line are left to axGetPlotAxesExtents; hidden ones are added so that
        // their dashed lines fit as well. vwTransformXYZ works in place, so it gets a copy of the
        // point.
        if (axis.line.display) continue;
        for (const double* p : {axis.start, axis.end}) {
            double v[3] = {p[0], p[1], p[2]};
            vwTransformXYZ(&v[0], &v[1], &v[2]);
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
    }
    // Nothing to show: a unit box keeps the mapping finite.
    for (int k = 0; k < 2; ++k) {
        if (lo[k] > hi[k]) {
            lo[k] = 0.0;
            hi[k] = 1.0;
        }
        const double margin = 0.05 * (hi[k] - lo[k]);
        lo[k] -= margin;
        hi[k] += margin;
    }
    const double rx = std::max(hi[0] - lo[0], 1e-6), ry = hi[1] - lo[1];
    const double aspect = static_cast<double>(h) / w;
    // The box is widened in one direction until it has the canvas's shape, which gives both
    // directions the same scale. A canvas of 400 by 220 leaves 400 by 200, aspect 0.5; a box of 10
    // by 10 then gets half = 10 / 0.5 / 2 = 10, so it spans 20 in x, and both scales are 20 pixels
    // per unit in size.
    if (aspect < ry / rx) {
        const double c = (lo[0] + hi[0]) / 2.0, half = ry / aspect / 2.0;
        lo[0] = c - half;
        hi[0] = c + half;
    } else {
        const double c = (lo[1] + hi[1]) / 2.0, half = aspect * rx / 2.0;
        lo[1] = c - half;
        hi[1] = c + half;
    }
    const double xRange = hi[0] - lo[0], yRange = hi[1] - lo[1];
    vwView.xScale = xRange != 0.0 ? w / xRange : w / 1e-6;
    vwView.xOffset = -lo[0] * vwView.xScale;
    // Pixel rows grow downwards, so the y scale is negative. The lower edge lo[1] falls on row h
    // and the upper edge on row 0, which keeps the strip below row h free.
    vwView.yScale = yRange != 0.0 ? -h / yRange : -h / 1e-6;
    vwView.yOffset = h - vwView.yScale * lo[1];
}

void axiDrawHiddenAxes() {
    rdSetLineStyle(1, 1);
    for (int c = 0; c < axPlacement.candidateCount; ++c) {
        const PlotAxis& axis = axPlotAxes.axes[axPlacement.candidates[c]];
        if (axis.line.display) continue;
        rdSetColor(axis.line.color);
        vwMoveTo3D(axis.start[0], axis.start[1], axis.start[2]);
        vwLineTo3D(axis.end[0], axis.end[1], axis.end[2]);
    }
}

void axiRedrawPreview() {
    // This call is told its window and canvas, while axiDrawHiddenAxes draws into whichever canvas
    // is current, so the order matters.
    axDrawPlotAxes(axPreviewWindow, axPreviewCanvas);
    axiDrawHiddenAxes();
    rdFlush();
}

void axiDrawSelectionMarker(int i) {
    const PlotAxis& axis = axPlotAxes.axes[i];
    double sx, sy, ex, ey;
    axiProject(axis.start, &sx, &sy);
    axiProject(axis.end, &ex, &ey);
    const double dx = ex - sx, dy = ey - sy;
    // An axis seen end on has no direction on the screen and gets no band; the erasing call leaves
    // here in the same way.
    if (std::fabs(dx) < 1e-8 && std::fabs(dy) < 1e-8) return;
    Mpoint3 n{};
    // (dy, -dx) is perpendicular to the axis. From (100, 50) to (200, 50) the unit normal is (0,
    // -1) and the offset (0, -10), so the band runs from row 40 to row 60 between columns 100 and
    // 200.
    gmNormalizeVector(dy, -dx, 0.0, &n);
    const double ox = 10.0 * n.x, oy = 10.0 * n.y;
    // The second drawing cancels the first only where it covers the same pixels, which needs the
    // same mapping and the same axis ends.
    rdSetDrawMode(1);
    rdSetLineStyle(0, 3);
    rdSetColor(backgroundColor);
    rdMoveTo(sx + ox, sy + oy);
    rdLineTo(sx - ox, sy - oy);
    rdLineTo(ex - ox, ey - oy);
    rdLineTo(ex + ox, ey + oy);
    rdLineTo(sx + ox, sy + oy);
    rdFlush();
    rdSetDrawMode(0);
}
