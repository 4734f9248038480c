/*
 * Edits the tracking options on a global working copy whose fields are bound directly to the
 * controls. mpiLoadGeneralWork fills the copy; the event loop then compares it with its previous
 * state to find typed changes, steps it for the arrows and passes mouse events to the time line.
 * Changes of range or reference period and step go through mpiUpdateTimeRangeControls, which first
 * brings the values into order and then sets limits, arrows and derived times. The dialog writes
 * the stored record only after OK. Separately, mpFitGeneralOptionsToStressPeriods corrects that
 * record itself when the flow model's periods have changed.
 */
#include "ui/models/modpath/dialogs/general_options_dialog.h"

#include <algorithm>
#include <cstdio>

#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_data.h"
#include "platform/gdi/gdi.h"
#include "render/style/draw_calls.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

// The controls hold pointers into this object while the dialog is open, so it must stay in place
// and be changed field by field.
MpGeneralWork mpiGeneralWork;

namespace {

constexpr int kGeneralOptionsDialog = kMpGeneralDialog;
enum : int {
    kBeginPeriodDown = 7,
    kBeginPeriodUp = 8,
    kStartTime = 10,
    kBeginPeriod = 11,
    kBeginStep = 12,
    kEndPeriod = 13,
    kBeginTimeText = 17,
    kEndTimeText = 25,
    kEndStep = 26,
    kRefPeriod = 27,
    kDirection = 30,
    kForward = 31,
    kBackward = 32,
    kRefStep = 36,
    kRelativeBar = 38,
    kRelativeEdit = 39,
    kRefTime = 41,
    kBeginStepDown = 42,
    kBeginStepUp = 43,
    kEndPeriodDown = 44,
    kEndPeriodUp = 45,
    kEndStepDown = 46,
    kEndStepUp = 47,
    kRefPeriodDown = 48,
    kRefPeriodUp = 49,
    kRefStepDown = 50,
    kRefStepUp = 51,
    kStopBox = 53,
    kMaxTimeLabel = 54,
    kMaxTime = 55,
    kBudgetGroup = 57,
    kBalanceBox = 62,
    kToleranceLabel = 63,
    kTolerance = 64,
};

// Pairs of an arrow's control number and its icon: 105 for the down arrows, 106 for the up arrows.
constexpr int kArrows[][2] = {{kBeginPeriodDown, 105}, {kBeginPeriodUp, 106}, {kBeginStepDown, 105},
                              {kBeginStepUp, 106},     {kEndPeriodDown, 105}, {kEndPeriodUp, 106},
                              {kEndStepDown, 105},     {kEndStepUp, 106},     {kRefPeriodDown, 105},
                              {kRefPeriodUp, 106},     {kRefStepDown, 105},   {kRefStepUp, 106}};

// A period's steps; a period of no steps still spans one.
int steps(int p) { return std::max(1, mfGetNumTimeSteps(p)); }

// The time at a position of a step, with period and step held to the list
// so that a stored pair the periods no longer have still gives a time.
double timeAt(int p, int s, double r) {
    // With no periods the upper bound of the clamp below would be 0, under its lower bound of 1,
    // so this case returns first. With three periods, period 5 is read as period 3. The position r
    // is passed on as it is.
    const int count = mfCountSP();
    if (count < 1) return 0.0;
    p = std::clamp(p, 1, count);
    s = std::clamp(s, 1, steps(p));
    return mfGetTimeInTimestep(p, s, r);
}

void enable(int id, bool on) { on ? tkEnableControl(kGeneralOptionsDialog, id) : tkDisableControl(kGeneralOptionsDialog, id); }

// Lowers the maximum time to the available span but never raises it. Tracking backward from 300
// with a range that begins at 100 leaves 200, so 500 becomes 200 while 150 stays. A negative span
// counts as 0.
void limitMaxTime() {
    MpGeneralWork& g = mpiGeneralWork;
    const double span = std::max(0.0, mpiAvailableSpan());
    if (g.maxTrackingTime > span) {
        g.maxTrackingTime = span;
        tkSetReal(kGeneralOptionsDialog, kMaxTime, g.maxTrackingTime, 1);
    }
    tkSetRealLimits(kGeneralOptionsDialog, kMaxTime, 0.0, span);
}

// Shows the copy in the fields. A bound field is held to its limits when shown, so with an active
// range the limits are renewed before this is called. The relative edit needs no call of its own
// because it is linked to the bar.
void showAll() {
    const MpGeneralWork& g = mpiGeneralWork;
    tkSetLong(kGeneralOptionsDialog, kBeginPeriod, g.beginPeriod);
    tkSetLong(kGeneralOptionsDialog, kBeginStep, g.beginStep);
    tkSetLong(kGeneralOptionsDialog, kEndPeriod, g.endPeriod);
    tkSetLong(kGeneralOptionsDialog, kEndStep, g.endStep);
    tkSetLong(kGeneralOptionsDialog, kRefPeriod, g.refPeriod);
    tkSetLong(kGeneralOptionsDialog, kRefStep, g.refStep);
    tkSetReal(kGeneralOptionsDialog, kRelativeBar, g.refRelativeTime, 2);
    tkSetReal(kGeneralOptionsDialog, kRefTime, g.refTime, 1);
    tkSetReal(kGeneralOptionsDialog, kMaxTime, g.maxTrackingTime, 1);
}

void redraw() {
    if (mpiGeneralWork.active) mpiDrawTimeLine();
}

// The arrows: each steps its field unless it stands at its limit.
void arrow(int id) {
    MpGeneralWork& g = mpiGeneralWork;
    const int nSP = g.nSP;
    // Each case returns at its limit, before anything is changed or redrawn. The limits keep begin
    // at or before end, and the reference period and step between them.
    switch (id) {
        case kBeginPeriodDown:
            if (g.beginPeriod <= 1) return;
            --g.beginPeriod;
            // The old step number may not exist in the new period. Begin restarts at step 1 and
            // end takes the last step, so the two stay in order even when the periods become
            // equal.
            g.beginStep = 1;
            break;
        case kBeginPeriodUp:
            if (g.beginPeriod >= nSP || g.beginPeriod >= g.endPeriod) return;
            ++g.beginPeriod;
            g.beginStep = 1;
            break;
        case kBeginStepDown:
            if (g.beginStep <= 1) return;
            --g.beginStep;
            break;
        case kBeginStepUp:
            if (g.beginStep >= steps(g.beginPeriod) ||
                (g.beginPeriod == g.endPeriod && g.beginStep >= g.endStep))
                return;
            ++g.beginStep;
            break;
        case kEndPeriodDown:
            if (g.endPeriod <= g.beginPeriod || g.endPeriod <= 1) return;
            --g.endPeriod;
            g.endStep = steps(g.endPeriod);
            break;
        case kEndPeriodUp:
            if (g.endPeriod >= nSP) return;
            ++g.endPeriod;
            g.endStep = steps(g.endPeriod);
            break;
        case kEndStepDown:
            if (g.endStep <= 1 || (g.beginPeriod == g.endPeriod && g.endStep <= g.beginStep)) return;
            --g.endStep;
            break;
        case kEndStepUp:
            if (g.endStep >= steps(g.endPeriod)) return;
            ++g.endStep;
            break;
        case kRefPeriodDown:
            if (g.refPeriod <= g.beginPeriod) return;
            --g.refPeriod;
            // Step 1 may lie before the range. With begin at period 2, step 4, going down from
            // period 3 gives period 2, step 1, which mpiUpdateTimeRangeControls then lifts to step
            // 4.
            g.refStep = 1;
            g.refRelativeTime = 0.0;
            break;
        case kRefPeriodUp:
            if (g.refPeriod >= g.endPeriod) return;
            ++g.refPeriod;
            g.refStep = 1;
            g.refRelativeTime = 0.0;
            break;
        case kRefStepDown:
            if (g.refStep <= 1 || (g.refPeriod == g.beginPeriod && g.refStep <= g.beginStep)) return;
            --g.refStep;
            g.refRelativeTime = 0.0;
            break;
        case kRefStepUp:
            if (g.refStep >= steps(g.refPeriod) || (g.refPeriod == g.endPeriod && g.refStep >= g.endStep)) return;
            ++g.refStep;
            g.refRelativeTime = 0.0;
            break;
        // The event loop sends every code it does not handle itself here, so a code that is no
        // arrow must leave without a refresh.
        default: return;
    }
    // Limits and derived times come first, because showAll and the drawing use them.
    mpiUpdateTimeRangeControls();
    showAll();
    redraw();
}

void relativeTimeChanged() {
    MpGeneralWork& g = mpiGeneralWork;
    // Moving within a step changes neither period nor step, so only the reference time and what
    // depends on it are renewed, not the limits and arrows.
    g.refRelativeTime = std::clamp(g.refRelativeTime, 0.0, 1.0);
    g.refTime = timeAt(g.refPeriod, g.refStep, g.refRelativeTime);
    tkSetReal(kGeneralOptionsDialog, kRefTime, g.refTime, 1);
    if (g.stopAtMaxTime) limitMaxTime();
    redraw();
}

void refTimeTyped(int code) {
    MpGeneralWork& g = mpiGeneralWork;
    int p = 0, s = 0;
    double r = 0.0;
    // The reverse of timeAt: it turns the typed time into period, step and relative position. If
    // no period comes back, the old three values stay, and with an active range
    // mpiUpdateTimeRangeControls recomputes refTime from them, replacing what was typed.
    mfGetTimestepFromTime(g.refTime, &p, &s, &r);
    if (p >= 1) {
        g.refPeriod = p;
        g.refStep = s;
        g.refRelativeTime = r;
    }
    if (g.active) mpiUpdateTimeRangeControls();
    showAll();
    redraw();
    // The user typed here and the event is the focus moving on: it comes back.
    if (code > 0 && code != 1 && code != 2) tkSetFocusEdit(kGeneralOptionsDialog, kRefTime);
}

void stopChanged() {
    const MpGeneralWork& g = mpiGeneralWork;
    // Switching the option off leaves maxTrackingTime in the copy, so the value is there again if
    // the box is ticked once more.
    enable(kMaxTimeLabel, g.stopAtMaxTime != 0);
    enable(kMaxTime, g.stopAtMaxTime != 0);
    if (g.stopAtMaxTime) limitMaxTime();
    if (g.active) {
        mpiUpdateTimeRangeControls();
        redraw();
    }
}

void balanceChanged() {
    const bool on = mpiGeneralWork.checkBalance != 0;
    enable(kToleranceLabel, on);
    enable(kTolerance, on);
}

// Edits report no event when they are left; what was typed shows as a
// changed copy at the next event, and is handled then.
void handleTyped(MpGeneralWork& last, int code) {
    MpGeneralWork& g = mpiGeneralWork;
    // One branch at most runs for each event. A changed reference time goes first because it sets
    // period, step and position together; a changed range comes next, and its refresh recomputes
    // the reference time as well.
    const bool range = g.beginPeriod != last.beginPeriod || g.beginStep != last.beginStep ||
                       g.endPeriod != last.endPeriod || g.endStep != last.endStep ||
                       g.refPeriod != last.refPeriod || g.refStep != last.refStep;
    if (g.refTime != last.refTime) {
        refTimeTyped(code);
    } else if (range && g.active) {
        mpiUpdateTimeRangeControls();
        showAll();
        redraw();
    } else if (g.refRelativeTime != last.refRelativeTime) {
        relativeTimeChanged();
    } else if (g.maxTrackingTime != last.maxTrackingTime) {
        redraw();
    }
    // The handlers change further fields themselves, such as refTime after a new period. Taking
    // the copy afterwards keeps these from looking typed at the next event.
    last = g;
}

void bindControls() {
    MpGeneralWork& g = mpiGeneralWork;
    tkBindSelection(kGeneralOptionsDialog, kDirection, &g.direction);
    tkBindReal(kGeneralOptionsDialog, kStartTime, &g.simStartTime, 1);
    tkBindLong(kGeneralOptionsDialog, kBeginPeriod, &g.beginPeriod);
    tkBindLong(kGeneralOptionsDialog, kBeginStep, &g.beginStep);
    tkBindLong(kGeneralOptionsDialog, kEndPeriod, &g.endPeriod);
    tkBindLong(kGeneralOptionsDialog, kEndStep, &g.endStep);
    tkBindLong(kGeneralOptionsDialog, kRefPeriod, &g.refPeriod);
    tkBindLong(kGeneralOptionsDialog, kRefStep, &g.refStep);
    tkBindReal(kGeneralOptionsDialog, kRelativeBar, &g.refRelativeTime, 2);
    // The bar and the edit share one variable, so either of them changes the same relative time.
    tkBindReal(kGeneralOptionsDialog, kRelativeEdit, &g.refRelativeTime, 2);
    tkSetRealLimits(kGeneralOptionsDialog, kRelativeBar, 0.0, 1.0);
    tkSetRealLimits(kGeneralOptionsDialog, kRelativeEdit, 0.0, 1.0);
    tkLinkScrollEdit(kGeneralOptionsDialog, kRelativeBar, kRelativeEdit);
    tkBindReal(kGeneralOptionsDialog, kRefTime, &g.refTime, 1);
    tkBindCheck(kGeneralOptionsDialog, kStopBox, &g.stopAtMaxTime);
    tkBindReal(kGeneralOptionsDialog, kMaxTime, &g.maxTrackingTime, 1);
    tkBindSelection(kGeneralOptionsDialog, kBudgetGroup, &g.budgetFileOption);
    tkBindCheck(kGeneralOptionsDialog, kBalanceBox, &g.checkBalance);
    tkBindReal(kGeneralOptionsDialog, kTolerance, &g.balanceTolerance, 3);
    tkSetRealLimits(kGeneralOptionsDialog, kTolerance, 0.0, 1e37);
    for (const auto& a : kArrows) tkSetIconBitmap(kGeneralOptionsDialog, a[0], a[1], 0, 0, 0);
}

}  // namespace

double mpiAvailableSpan() {
    const MpGeneralWork& g = mpiGeneralWork;
    // With a range from 100 to 1000 and the reference at 300, forward gives 700 and backward 200.
    // The result is negative if the reference lies outside the range; the callers here raise that
    // to 0.
    return g.direction ? g.refTime - g.beginTime : g.endTime - g.refTime;
}

void mpiLoadGeneralWork() {
    const ModpathGeneralOptions& o = *mpGeneralOptions;
    MpGeneralWork& g = mpiGeneralWork;
    // Clears whatever an earlier opening left before the record is copied in.
    g = MpGeneralWork{};
    g.direction = o.trackBackward ? 1 : 0;
    g.simStartTime = o.simStartTime;
    g.beginPeriod = o.beginPeriod;
    g.beginStep = o.beginStep;
    g.endPeriod = o.endPeriod;
    g.endStep = o.endStep;
    g.refPeriod = o.refPeriod;
    g.refStep = o.refStep;
    g.refRelativeTime = o.refRelativeTime;
    g.refTime = o.refTime;
    g.stopAtMaxTime = o.stopAtMaxTime ? 1 : 0;
    g.maxTrackingTime = o.maxTrackingTime;
    g.budgetFileOption = o.budgetFileOption ? 1 : 0;
    g.checkBalance = o.checkBalance ? 1 : 0;
    g.balanceTolerance = o.balanceTolerance;
    g.nSP = mfGetNumSP();
    // Without mfBCF the flow model does not count as steady. The range is active only for a model
    // that is not steady and has more than one period.
    const bool steady = mfBCF && mfBCF->iss != 0;
    g.active = !steady && g.nSP > 1;
    // Position 0.0 is the start of the begin step and 1.0 the end of the end step, so both steps
    // lie wholly inside the range.
    g.beginTime = timeAt(g.beginPeriod, g.beginStep, 0.0);
    g.endTime = timeAt(g.endPeriod, g.endStep, 1.0);
    // Also drops the drag and the bar of an earlier opening. With no periods tmin and tmax both
    // stay 0.
    mpiTimeLine = MpTimeLine{};
    if (g.nSP >= 1) {
        mpiTimeLine.tmin = timeAt(1, 1, 0.0);
        mpiTimeLine.tmax = timeAt(g.nSP, steps(g.nSP), 1.0);
    }
}

void mpiUpdateTimeRangeControls() {
    MpGeneralWork& g = mpiGeneralWork;
    const int nSP = std::max(1, g.nSP);
    // Stored or typed pairs the periods do not have are held to them first.
    g.beginPeriod = std::clamp(g.beginPeriod, 1, nSP);
    // Begin is already valid here and serves as the lower bound, so a begin after the end pushes
    // the end up: begin 5 and end 3 of 8 periods become 5 and 5.
    g.endPeriod = std::clamp(g.endPeriod, g.beginPeriod, nSP);
    g.beginStep = std::clamp(g.beginStep, 1, steps(g.beginPeriod));
    g.endStep = std::clamp(g.endStep, 1, steps(g.endPeriod));
    // Within one period the end step gives way too: begin step 4 and end step 2 become 4 and 4.
    // Begin step was held to the same period's steps, so the result exists.
    if (g.beginPeriod == g.endPeriod) g.endStep = std::max(g.endStep, g.beginStep);
    const int B = g.beginPeriod, E = g.endPeriod;
    const int b = g.beginStep, e = g.endStep;

    // 1. Periods.
    tkSetLongLimits(kGeneralOptionsDialog, kBeginPeriod, 1, E);
    tkSetLongLimits(kGeneralOptionsDialog, kEndPeriod, B, nSP);
    enable(kBeginPeriodDown, B != 1);
    enable(kBeginPeriodUp, B != nSP && B != E);
    enable(kEndPeriodDown, E != 1 && E != B);
    enable(kEndPeriodUp, E != nSP);

    // 2. Steps.
    if (B == E) {
        tkSetLongLimits(kGeneralOptionsDialog, kBeginStep, 1, e);
        tkSetLongLimits(kGeneralOptionsDialog, kEndStep, b, steps(E));
        enable(kBeginStepDown, b != 1);
        // A range of one step cannot shrink, so both inward arrows go off. Otherwise b is below e,
        // and the end step can still move down.
        if (b == e) {
            enable(kBeginStepUp, false);
            enable(kEndStepDown, false);
        } else {
            enable(kBeginStepUp, b != steps(B));
            enable(kEndStepDown, true);
        }
        enable(kEndStepUp, e != steps(E));
    } else {
        tkSetLongLimits(kGeneralOptionsDialog, kBeginStep, 1, steps(B));
        tkSetLongLimits(kGeneralOptionsDialog, kEndStep, 1, steps(E));
        enable(kBeginStepDown, b != 1);
        enable(kBeginStepUp, b != steps(B));
        enable(kEndStepDown, e != 1);
        enable(kEndStepUp, e != steps(E));
    }

    // 3. Times of the range.
    g.beginTime = timeAt(B, b, 0.0);
    g.endTime = timeAt(E, e, 1.0);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ", g.beginTime);
    tkSetText(kGeneralOptionsDialog, kBeginTimeText, text);
    std::snprintf(text, sizeof text, "%.1f ", g.endTime);
    tkSetText(kGeneralOptionsDialog, kEndTimeText, text);

    // 4. The reference inside the range.
    g.refRelativeTime = std::clamp(g.refRelativeTime, 0.0, 1.0);
    // A reference outside the range snaps to the nearer end. For a range from period 2, step 3 to
    // period 4, step 5, a reference in period 6 becomes period 4, step 5, position 1.0, and period
    // 2, step 1 becomes period 2, step 3, position 0.0. The periods are settled first because the
    // step count depends on them.
    if (g.refPeriod < B) {
        g.refPeriod = B;
        g.refStep = b;
        g.refRelativeTime = 0.0;
    } else if (g.refPeriod > E) {
        g.refPeriod = E;
        g.refStep = e;
        g.refRelativeTime = 1.0;
    }
    g.refStep = std::clamp(g.refStep, 1, steps(g.refPeriod));
    if (g.refPeriod == B && g.refStep < b) {
        g.refStep = b;
        g.refRelativeTime = 0.0;
    }
    if (g.refPeriod == E && g.refStep > e) {
        g.refStep = e;
        g.refRelativeTime = 1.0;
    }
    // Taken only now, after the last correction of the reference; the limits and arrows below rely
    // on the final pair.
    const int R = g.refPeriod, r = g.refStep;

    // 5. Reference limits and arrows; a bound field is held to its limits
    // when shown, so they come first.
    if (R == B && R == E)
        tkSetLongLimits(kGeneralOptionsDialog, kRefStep, b, e);
    else if (R == B)
        tkSetLongLimits(kGeneralOptionsDialog, kRefStep, b, steps(R));
    else if (R == E)
        tkSetLongLimits(kGeneralOptionsDialog, kRefStep, 1, e);
    else
        tkSetLongLimits(kGeneralOptionsDialog, kRefStep, 1, steps(R));
    enable(kRefStepDown, !(r == 1 || (R == B && r == b)));
    enable(kRefStepUp, !(r == steps(R) || (R == E && r == e)));
    tkSetLongLimits(kGeneralOptionsDialog, kRefPeriod, B, E);
    enable(kRefPeriodDown, !(R == 1 || R == B));
    enable(kRefPeriodUp, !(R == nSP || R == E));
    tkSetLong(kGeneralOptionsDialog, kRefPeriod, R);
    tkSetLong(kGeneralOptionsDialog, kRefStep, r);
    tkSetReal(kGeneralOptionsDialog, kRelativeBar, g.refRelativeTime, 2);

    // 6. The reference time.
    g.refTime = timeAt(R, r, g.refRelativeTime);
    tkSetRealLimits(kGeneralOptionsDialog, kRefTime, g.beginTime, g.endTime);
    tkSetReal(kGeneralOptionsDialog, kRefTime, g.refTime, 1);

    // 7. The stop time within what is left.
    if (g.stopAtMaxTime) limitMaxTime();
}

void mpFitGeneralOptionsToStressPeriods() {
    if (!mpGeneralOptions) return;
    const int n = mfGetNumSP();
    if (n < 1) return;
    // Works on the stored record, not on the dialog's copy.
    ModpathGeneralOptions& o = *mpGeneralOptions;
    if (o.beginPeriod > n) {
        o.beginPeriod = n;
        // Begin moves to the first step of the last period and end to its last step. When ten
        // periods shrink to six, begin at period 8, step 2 becomes period 6, step 1.
        o.beginStep = 1;
    }
    if (o.endPeriod > n) {
        o.endPeriod = n;
        o.endStep = steps(n);
    }
    bool referenceMoved = false;
    if (o.refPeriod > n) {
        o.refPeriod = n;
        o.refStep = steps(n);
        referenceMoved = true;
    }
    // A period that lost steps must not leave a step the tracker would be
    // asked for and the flow model never ran.
    o.beginStep = std::min(o.beginStep, steps(o.beginPeriod));
    o.endStep = std::min(o.endStep, steps(o.endPeriod));
    if (o.refStep > steps(o.refPeriod)) {
        o.refStep = steps(o.refPeriod);
        referenceMoved = true;
    }
    // The relative position is kept, so 0.25 now means a quarter of the new step. If the reference
    // did not have to move, the stored time stays as it is.
    if (referenceMoved) o.refTime = timeAt(o.refPeriod, o.refStep, o.refRelativeTime);
}

void mpGeneralOptionsDialog() {
    if (!mpGeneralOptions) return;
    int window = 0, control = -1;
    // Remembered so that drawing returns to this canvas after the dialog closes.
    rdGetCurrentCanvas(&window, &control);
    mpiLoadGeneralWork();
    MpGeneralWork& g = mpiGeneralWork;
    tkFindWindow(kGeneralOptionsDialog, 1, 1);
    // The time line lies on the dialog's own face, not on a white field.
    double face[3] = {0.0, 0.0, 0.0};
    drSplitColorref(GetSysColor(COLOR_BTNFACE), &face[0], &face[1], &face[2]);
    drSetWindowBackgroundRGB(face, kGeneralOptionsDialog, kMpTimeLineCanvas);
    bindControls();
    const bool active = g.active;
    // Control numbers from first to last, both included, that follow the active state. The maximum
    // time and the tolerance lie outside these ranges, because their own check boxes govern them.
    for (const auto& range : {std::pair{7, 9}, {11, 21}, {24, 29}, {34, 51}, {10, 10}, {14, 14}, {57, 60}})
        active ? tkEnableControls(kGeneralOptionsDialog, range.first, range.second)
               : tkDisableControls(kGeneralOptionsDialog, range.first, range.second);
    enable(kMaxTimeLabel, g.stopAtMaxTime != 0);
    enable(kMaxTime, g.stopAtMaxTime != 0);
    // With an inactive range the redraw event skips mpiUpdateTimeRangeControls, so the limit is
    // set here.
    if (!active) tkSetRealLimits(kGeneralOptionsDialog, kMaxTime, 0.0, std::max(0.0, mpiAvailableSpan()));
    balanceChanged();

    MpGeneralWork last = g;
    bool ok = false, drawn = false, warned = false;
    for (;;) {
        int x = 0, y = 0, w = -1, modifiers[6] = {};
        int dialog = kGeneralOptionsDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &w, &w, modifiers);
        const int where = tkCurrentEvent.control;
        // Leaving before handleTyped means that text typed just before Cancel is not worked
        // through. EV_ENTER is tested after it, so that a value typed just before OK still adjusts
        // the fields that depend on it.
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        handleTyped(last, code);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        // The code is either an event or the number of the control that was used, so both kinds
        // appear as cases.
        switch (code) {
            case EV_DIALOG_REDRAW:
                if (g.active) {
                    mpiUpdateTimeRangeControls();
                    showAll();
                    mpiDrawTimeLine();
                }
                drawn = true;
                break;
            case kForward:
            case kBackward:
            case kDirection:
                if (g.stopAtMaxTime) limitMaxTime();
                redraw();
                break;
            case kRelativeBar:
            case kRelativeEdit: break;  // the changed copy was handled above
            case kStopBox: stopChanged(); break;
            case kBalanceBox: balanceChanged(); break;
            case kMpTimeLineCanvas:
                if (g.active) mpiTimeLinePress(x, y);
                break;
            case EV_DRAG:
                if (g.active && where == kMpTimeLineCanvas) mpiTimeLineDrag(x, y);
                break;
            case EV_BUTTON_UP:
                // Tests the drag and not the control under the mouse, so a drag let go outside the
                // canvas still ends.
                if (g.active && mpiTimeLine.drag != MpTimeDrag::none) mpiTimeLineRelease(x, y);
                break;
            default: arrow(code); break;
        }
        // The cases above may have changed the copy; without this the next handleTyped would take
        // an arrow's step for typed input.
        last = g;
        // Said once, after the first picture and outside the drawing: the
        // message over the dialog redraws it, which must not ask again.
        if (drawn && !warned && g.active && mpiTimeLine.tmax == mpiTimeLine.tmin) {
            warned = true;
            gnMessage(mkWarning, "There is no difference between your beginning time and ending time.");
        }
    }

    if (ok) {
        ModpathGeneralOptions& o = *mpGeneralOptions;
        o.trackBackward = g.direction ? 1 : 0;
        o.simStartTime = g.simStartTime;
        o.beginPeriod = g.beginPeriod;
        o.beginStep = g.beginStep;
        o.endPeriod = g.endPeriod;
        o.endStep = g.endStep;
        o.refPeriod = g.refPeriod;
        o.refStep = g.refStep;
        o.refRelativeTime = g.refRelativeTime;
        o.refTime = g.refTime;
        o.stopAtMaxTime = g.stopAtMaxTime ? 1 : 0;
        // The maximum time, like the tolerance below, is stored only while its option is on;
        // otherwise the record keeps its earlier value.
        if (g.stopAtMaxTime) o.maxTrackingTime = g.maxTrackingTime;
        o.budgetFileOption = g.budgetFileOption;
        o.checkBalance = g.checkBalance ? 1 : 0;
        if (g.checkBalance) o.balanceTolerance = g.balanceTolerance;
    }
    // The time line's state outlives the dialog, so no drag may stay under way in it.
    mpiTimeLine.drag = MpTimeDrag::none;
    tkCloseWindow(kGeneralOptionsDialog);
    rdSelectCanvas(window, control);
}
