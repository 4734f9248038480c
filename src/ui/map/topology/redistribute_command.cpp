/*
 * Redistributes the vertices along the selected arcs of the current coverage.
 * feRedistributeVertices runs the dialog and, after OK, passes the arcs one at a time to the
 * spline or the linear routine. The two steps share feRedistributeSettings: the dialog's controls
 * are bound to it and the work reads it afterwards, so the choices last from one use to the next.
 * The dialog measures the selected arcs before it opens, because its statistics, limits and
 * proposed spacing come from their lengths.
 */
#include "ui/map/topology/redistribute_command.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "ui/select/feature_selection.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "work/map/topology/redistribute.h"

namespace {

constexpr int kRedistributeCommandDialog = 216;
constexpr int kLines = 3;  // the four statistics lines, 3 to 6
constexpr int kInterpolationGroup = 10;
// The two buttons of a group must keep consecutive numbers: the event loop subtracts the first
// from the event code to get the setting, so 12 becomes interpolation 1 and 22 becomes method 1.
constexpr int kLinear = 11;
constexpr int kSpline = 12;
constexpr int kMethodGroup = 20;
constexpr int kBySubdivisions = 21;
constexpr int kBySpacing = 22;
constexpr int kSubdivisionsEdit = 23;
constexpr int kLinearSpacingEdit = 24;
constexpr int kSplineSpacingLabel = 30;
constexpr int kSplineSpacingEdit = 31;

// Compares the node pointers, not the positions: two separate nodes at the same place do not close
// an arc.
bool closedArc(const FeatureArc* arc) { return arc->beginNode == arc->endNode; }

// Leaves one edit field enabled at a time: the spline spacing, or for linear the field of the
// chosen method. With focus set, the cursor goes to that same field, so it does not land on a
// disabled one.
void applyEnabling(bool focus) {
    const RedistributeSettings& s = feRedistributeSettings;
    const auto enable = [](int id, bool on) { on ? tkEnableControl(kRedistributeCommandDialog, id) : tkDisableControl(kRedistributeCommandDialog, id); };
    const bool linear = s.interpolation == 0;
    for (int id : {kMethodGroup, kBySubdivisions, kBySpacing}) enable(id, linear);
    enable(kSplineSpacingLabel, !linear);
    enable(kSplineSpacingEdit, !linear);
    enable(kSubdivisionsEdit, linear && s.method == 0);
    enable(kLinearSpacingEdit, linear && s.method == 1);
    if (!focus) return;
    if (!linear) tkSetFocusEdit(kRedistributeCommandDialog, kSplineSpacingEdit);
    else tkSetFocusEdit(kRedistributeCommandDialog, s.method == 0 ? kSubdivisionsEdit : kLinearSpacingEdit);
}

int waitDialogEvent() {
    int n = kRedistributeCommandDialog, x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
    return tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
}

}  // namespace

bool feRedistributeVerticesDialog() {
    RedistributeSettings& s = feRedistributeSettings;
    gnBusyCursor(1);
    bool anyClosed = false;
    // The start values are extremes that the first segment replaces. With no segment they would be
    // meaningless, which is why the count is tested before they are shown or divided.
    double shortest = 1e37, longest = -5e36, smallest = 5e36, sum = 0.0;
    long count = 0;
    for (const FeatureArc* a = currentCoverage ? currentCoverage->arcs.head : nullptr; a; a = a->next) {
        // The segment walk reads both end nodes, so an arc lacking either one is left out of the
        // statistics.
        if (!a->selected || !a->beginNode || !a->endNode) continue;
        anyClosed = anyClosed || closedArc(a);
        shortest = std::min(shortest, feComputeArcLength(a));
        const FeaturePoint* last = a->beginNode;
        // Measures from the previous point to the next in x and y, leaving z out, and then moves
        // last along. The order of calls therefore matters: the vertices in sequence, then the end
        // node. An arc with two vertices gives three segments, one without vertices gives one.
        const auto segment = [&](const FeaturePoint* to) {
            const double d = std::hypot(to->x - last->x, to->y - last->y);
            longest = std::max(longest, d);
            smallest = std::min(smallest, d);
            sum += d;
            ++count;
            last = to;
        };
        for (const ArcVertex* v = a->vertices; v; v = v->next) segment(v->vertex);
        segment(a->endNode);
    }
    gnBusyCursor(0);
    // A closed arc needs at least three segments to enclose an area. One closed arc in the
    // selection applies this to all: with a shortest arc of 30 the limit is 10 and the fewest
    // subdivisions 3, while open arcs alone give 30 and 1.
    const double limit = anyClosed ? shortest / 3.0 : shortest;
    const std::int32_t fewest = anyClosed ? 3 : 1;
    if (count == 0) {
        gnMessage(mkWarning, "There are no feature arcs selected.");
        return false;
    }
    const double average = sum / static_cast<double>(count);

    tkFindWindow(kRedistributeCommandDialog, 1, 1);
    const std::string lines[4] = {
        gnFormatText("Number arc segments :   %d", static_cast<int>(count)),
        gnFormatText(" Maximum length :     %1.3lf", longest),
        gnFormatText(" Average length :     %1.3lf", average),
        gnFormatText(" Minimum length :     %1.3lf", smallest),
    };
    for (int i = 0; i < 4; ++i) tkSetLabel(kRedistributeCommandDialog, kLines + i, lines[i].c_str());
    tkBindSelection(kRedistributeCommandDialog, kInterpolationGroup, &s.interpolation);
    tkBindSelection(kRedistributeCommandDialog, kMethodGroup, &s.method);
    if (s.subdivisions < fewest) s.subdivisions += 1;
    tkSetLongLimits(kRedistributeCommandDialog, kSubdivisionsEdit, fewest, 2147483647);
    // The value remembered from an earlier selection may be too small for this one, so it is
    // raised before the control is bound. That also keeps the division below from meeting zero.
    if (s.subdivisions < fewest) s.subdivisions = fewest;
    tkBindLong(kRedistributeCommandDialog, kSubdivisionsEdit, &s.subdivisions);
    // The linear spacing is proposed afresh at each opening: an average segment of 12 with 4
    // subdivisions gives 3. The spline spacing is carried over from the last use.
    s.linearSpacing = average / s.subdivisions;
    if (s.linearSpacing > limit) s.linearSpacing -= 0.01;
    if (s.splineSpacing > limit) s.splineSpacing -= 0.01;
    tkBindReal(kRedistributeCommandDialog, kLinearSpacingEdit, &s.linearSpacing, 2);
    tkBindReal(kRedistributeCommandDialog, kSplineSpacingEdit, &s.splineSpacing, 2);
    applyEnabling(true);

    bool ok = false;
    for (;;) {
        const int code = waitDialogEvent();
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The controls are bound directly to the shared settings, so Cancel has to put the old
            // values back; closing the window alone would not undo an edit.
            tkRestoreBoundValues(kRedistributeCommandDialog);
            break;
        }
        if (code == kLinear || code == kSpline) {
            s.interpolation = code - kLinear;
            applyEnabling(true);
        } else if (code == kBySubdivisions || code == kBySpacing) {
            s.method = code - kBySubdivisions;
            applyEnabling(true);
        }
    }
    tkCloseWindow(kRedistributeCommandDialog);
    return ok;
}

void feRedistributeVertices() {
    // False covers both a cancel and an empty selection, for which the dialog has already shown
    // its message.
    if (!feRedistributeVerticesDialog() || !currentCoverage) return;
    const RedistributeSettings& s = feRedistributeSettings;
    // The arcs are gathered first, so the work that changes them does not depend on walking the
    // coverage's list at the same time.
    std::vector<FeatureArc*> selected;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->selected) selected.push_back(a);
    if (s.interpolation == 1) {
        for (FeatureArc* a : selected) {
            // The string of the arc: begin node, vertices, end node.
            std::vector<ArcString> cells;
            cells.push_back({a->beginNode, nullptr});
            for (ArcVertex* v = a->vertices; v; v = v->next) cells.push_back({v->vertex, nullptr});
            cells.push_back({a->endNode, nullptr});
            // The cells are linked only once all have been added: a growing vector may move its
            // elements, and pointers taken earlier would then dangle. The last cell keeps its null
            // next, which ends the string.
            for (std::size_t i = 0; i + 1 < cells.size(); ++i) cells[i].next = &cells[i + 1];
            feiRedistributeSpline(cells.data());
        }
    } else {
        // The measure that is not in use is passed as zero: method 0 with 4 subdivisions passes 4
        // and 0.0, method 1 with a spacing of 2.5 passes 0 and 2.5.
        for (FeatureArc* a : selected)
            feRedistributeArcVertices(a, s.method == 0 ? s.subdivisions : 0, s.method == 0 ? 0.0 : s.linearSpacing);
    }
    // The arcs' vertices moved: their old markers go with the redraw.
    seClearSelectedFeatureArcs(1);
    tkRequestRedraw(0);
}
