// The time line of the general options dialog: the stress periods and steps
// of the flow model along an axis, the tracking range as an exclusive-or
// bar, the reference time as a triangle and the stop time as a line, and
// the mouse that drags each of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/models/modflow/stress_periods.h"
#include "ui/models/modpath/dialogs/general_options_dialog.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

// State shared by the drawing and the mouse code. tmin and tmax scale the conversions and are only
// read here; the bar fields hold the rectangle last drawn so that it can be erased; drag, anchor
// and stopTime carry one drag from press to release.
MpTimeLine mpiTimeLine;

namespace {

struct Frame {
    double w = 0, h = 0, a = 0, m = 0, d = 0;
};

// Measures the canvas anew on each call, so a resize needs no stored state updated. The side
// margin is 5% of the width: at w = 400, a is 20, m is 20.5 and the drawable length d is 359.
Frame frame() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, kMpGeneralDialog, kMpTimeLineCanvas);
    Frame f;
    f.w = std::max(w, 0);
    f.h = std::max(h, 0);
    f.a = 0.05 * f.w;
    f.m = f.a + 0.5;
    f.d = f.w - 2.0 * f.m;
    return f;
}

// Guards the divisions by tmax - tmin: each conversion between time and position returns the axis
// start when this is false.
bool hasSpan() { return mpiTimeLine.tmax != mpiTimeLine.tmin; }

void selectCanvas() { rdSelectCanvas(kMpGeneralDialog, kMpTimeLineCanvas); }

void useBackground() {
    double rgb[3] = {1.0, 1.0, 1.0};
    drGetBackgroundColor(&rgb[0], &rgb[1], &rgb[2]);
    rdSetColorRGB(rgb);
}

void line(double x0, double y0, double x1, double y1) {
    rdMoveTo(x0, y0);
    rdLineTo(x1, y1);
}

// Direction 0 tracks forward, nonzero backward: with refTime 100 and maxTrackingTime 30 the stop
// is at 130 or 70.
double stopTime(const MpGeneralWork& g) {
    return g.direction ? g.refTime - g.maxTrackingTime : g.refTime + g.maxTrackingTime;
}

// A 1-based (period, step) pair and the relative time of a simulation time.
struct StepAt {
    int period = 1, step = 1;
    double relative = 0.0;
};
StepAt stepAt(double t) {
    StepAt s;
    mfGetTimestepFromTime(t, &s.period, &s.step, &s.relative);
    if (s.period < 1) s = StepAt{};
    return s;
}

void showRange() {
    const MpGeneralWork& g = mpiGeneralWork;
    // Mid-drag the fields only show where the range has got to: their limits
    // are those of the range at the press, which would hold the values back.
    int most = std::max(1, g.nSP);
    // The four fields share one limit, wide enough for a period or a step number: 3 periods of 5,
    // 10 and 2 steps give 10.
    for (int p = 1; p <= g.nSP; ++p) most = std::max(most, mfGetNumTimeSteps(p));
    for (int id : {11, 12, 13, 26}) tkSetLongLimits(kMpGeneralDialog, id, 1, most);
    char text[64];
    tkSetLong(kMpGeneralDialog, 11, g.beginPeriod);
    tkSetLong(kMpGeneralDialog, 12, g.beginStep);
    tkSetLong(kMpGeneralDialog, 13, g.endPeriod);
    tkSetLong(kMpGeneralDialog, 26, g.endStep);
    std::snprintf(text, sizeof text, "%.1f ", g.beginTime);
    tkSetText(kMpGeneralDialog, 17, text);
    std::snprintf(text, sizeof text, "%.1f ", g.endTime);
    tkSetText(kMpGeneralDialog, 25, text);
}

void showReference() {
    const MpGeneralWork& g = mpiGeneralWork;
    tkSetLong(kMpGeneralDialog, 27, g.refPeriod);
    tkSetLong(kMpGeneralDialog, 36, g.refStep);
    tkSetReal(kMpGeneralDialog, 38, g.refRelativeTime, 2);
    tkSetReal(kMpGeneralDialog, 41, g.refTime, 1);
}

// Step 3 of a range drag: the side of the anchor the pointer is on follows
// the step under it.
void dragRangeTo(double t) {
    MpGeneralWork& g = mpiGeneralWork;
    const StepAt s = stepAt(t);
    // Snaps outward to whole steps: with steps 10 long and the anchor at 34, a pointer at 57 puts
    // the end at 60, and one at 12 puts the begin at 10. The side not followed keeps its last
    // value.
    if (t > mpiTimeLine.anchor) {
        g.endPeriod = s.period;
        g.endStep = s.step;
        g.endTime = mfGetTimeInTimestep(s.period, s.step, 1.0);
    } else {
        g.beginPeriod = s.period;
        g.beginStep = s.step;
        g.beginTime = mfGetTimeInTimestep(s.period, s.step, 0.0);
    }
    showRange();
    mpiDrawTimeRangeBar(g.beginTime, g.endTime, true);
}

// Step 5 of a stop drag: the line follows the pointer while it stays on
// the tracking side of the range.
void dragStopTo(double t) {
    MpGeneralWork& g = mpiGeneralWork;
    mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, true);
    if (g.direction == 0) {
        // A pointer past the end of the range leaves the last length standing. One before refTime
        // gives a negative length, which mpiTimeLineRelease raises to 0.
        if (t < g.endTime) g.maxTrackingTime = t - g.refTime;
    } else if (t > g.beginTime) {
        g.maxTrackingTime = g.refTime - t;
    }
    mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, false);
}

}  // namespace

int mpiTimeToPixel(double t) {
    const Frame f = frame();
    const MpTimeLine& l = mpiTimeLine;
    if (!hasSpan()) return static_cast<int>(f.a + 0.5);
    // Lands within about a pixel of mpiDrawX: at w = 400, tmax comes to 381 here and 380 there.
    // The 5-pixel reach of the press test absorbs the difference.
    const double x = f.a + 0.5 + (f.w - 2.0 * f.a + 0.5) * (t - l.tmin) / (l.tmax - l.tmin);
    return drPixel(x);
}

double mpiPixelToTime(int x) {
    const Frame f = frame();
    const MpTimeLine& l = mpiTimeLine;
    if (!hasSpan()) return l.tmin;
    // Inverse of mpiTimeToPixel: at w = 400 with times 0 to 100, x = 200 gives about 49.8. The
    // added 0.5 keeps the divisor above zero even for a canvas of width 0.
    const double t = l.tmin + (l.tmax - l.tmin) * (x - (f.a + 0.5)) / (f.w - 2.0 * f.a + 0.5);
    // A pointer in the margin or outside the canvas gets the nearer end of the axis. The bounds
    // are ordered first, as std::clamp requires, should tmax be below tmin.
    return std::clamp(t, std::min(l.tmin, l.tmax), std::max(l.tmin, l.tmax));
}

double mpiDrawX(double t) {
    const Frame f = frame();
    const MpTimeLine& l = mpiTimeLine;
    if (!hasSpan()) return f.m + 0.5;
    return f.m + f.d * (t - l.tmin) / (l.tmax - l.tmin) + 0.5;
}

void mpiDrawStressPeriodAxis() {
    const Frame f = frame();
    selectCanvas();
    // This wipes the markers as well as the bar, so a caller that wants them must draw them
    // afterwards, as mpiDrawTimeLine does.
    rdClearCanvas();
    // A cleared canvas holds no bar to erase.
    mpiTimeLine.barWidth = 0;
    // An axis without length draws nothing; the dialog says why once, away
    // from the drawing, since a message over the dialog redraws it.
    if (!hasSpan()) return;
    rdSetColor(1);
    rdSetLineStyle(0, 1);
    line(f.m, 0.4 * f.h, f.w - f.m, 0.4 * f.h);
    DisplayStyle text{};
    dpSetDisplayStyle(&text, dsText, 1, 1, 0, 0);
    const int nSP = mpiGeneralWork.nSP;
    for (int p = 1; p <= nSP; ++p) {
        const double x = mpiDrawX(mfGetTimeInTimestep(p, 1, 0.0));
        rdSetColor(1);
        line(x, 0.55 * f.h, x, 0.25 * f.h);
        char number[16];
        std::snprintf(number, sizeof number, "%d", p);
        rdDrawStyledText(number, drPixel(x + 0.5), drPixel(0.25 * f.h - 2.0), &text, 1);
    }
    const double end = mpiDrawX(mpiTimeLine.tmax);
    rdSetColor(1);
    line(end, 0.55 * f.h, end, 0.25 * f.h);
    for (int p = 1; p <= nSP; ++p) {
        const int steps = mfGetNumTimeSteps(p);
        // Step 1 starts where its period does and already has the taller tick.
        for (int s = 2; s <= steps; ++s) {
            const double x = mpiDrawX(mfGetTimeInTimestep(p, s, 0.0));
            line(x, 0.3 * f.h, x, 0.5 * f.h);
        }
    }
}

void mpiDrawTimeRangeBar(double beginTime, double endTime, bool erase) {
    const Frame f = frame();
    MpTimeLine& l = mpiTimeLine;
    selectCanvas();
    rdSetColor(18);
    rdSetDrawMode(1);
    // A second exclusive-or of the same rectangle restores what was under it, so the erase uses
    // the stored rectangle and not the new times.
    if (erase && l.barWidth > 0) rdDrawFilledRectangle(l.barX, l.barY, l.barWidth, l.barHeight);
    l.barWidth = 0;
    const double left = std::max(mpiDrawX(beginTime), f.m);
    const double right = std::min(mpiDrawX(endTime), f.w - f.m);
    const int x = drPixel(left);
    // The extra 1 keeps a range of no length visible as a thin bar. A range well off the axis
    // gives a negative width; barWidth then stays 0 and the next erase is skipped.
    const int width = drPixel(right - left + 1.0);
    if (width > 0 && hasSpan()) {
        l.barX = x;
        l.barY = drPixel(0.25 * f.h);
        l.barWidth = width;
        l.barHeight = drPixel(0.3 * f.h + 1.0);
        rdDrawFilledRectangle(l.barX, l.barY, l.barWidth, l.barHeight);
    }
    rdSetDrawMode(0);
    rdSetColor(1);
}

// Erasing paints the same triangle in the background colour, so the caller must erase with the old
// time before changing it. The tip points the way the particles are tracked: right when direction
// is 0.
void mpiDrawReferenceMarker(double time, int direction, bool erase) {
    const Frame f = frame();
    selectCanvas();
    if (erase)
        useBackground();
    else
        rdSetColor(1);
    rdSetFillPattern(0);
    const double x = mpiDrawX(time);
    const double tip = direction ? x - 5.0 : x + 5.0;
    const Mpoint2 triangle[3] = {{x, 0.6 * f.h}, {x, 0.9 * f.h}, {tip, 0.75 * f.h}};
    rdDrawPolygon(3, triangle);
    rdSetColor(1);
}

void mpiDrawStopTimeLine(double referenceTime, double maxTime, int direction, bool erase) {
    const Frame f = frame();
    selectCanvas();
    if (erase)
        useBackground();
    else
        rdSetColor(1);
    rdSetLineStyle(0, 2);
    const double x = mpiDrawX(direction ? referenceTime - maxTime : referenceTime + maxTime);
    line(x, 0.6 * f.h, x, 0.9 * f.h);
    rdSetLineStyle(0, 1);
    rdSetColor(1);
}

void mpiDrawTimeLine() {
    const MpGeneralWork& g = mpiGeneralWork;
    mpiDrawStressPeriodAxis();
    if (!hasSpan()) return;
    mpiDrawReferenceMarker(g.refTime, g.direction, false);
    if (g.stopAtMaxTime) mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, false);
    // Drawn last, because the exclusive-or must go over a finished axis for the erase to bring
    // that axis back.
    mpiDrawTimeRangeBar(g.beginTime, g.endTime, false);
}

void mpiTimeLinePress(int x, int y) {
    MpGeneralWork& g = mpiGeneralWork;
    MpTimeLine& l = mpiTimeLine;
    const Frame f = frame();
    const double t = mpiPixelToTime(x);
    l.drag = MpTimeDrag::none;
    // The markers fill 0.6 to 0.9 of the height while the ticks and the bar end at 0.55, so the
    // height of the press tells taking hold of a marker from starting a new range.
    if (y >= 0.6 * f.h) {
        // Tested before the stop line, so the reference wins where both are within reach, as when
        // maxTrackingTime is 0.
        if (std::abs(x - mpiTimeToPixel(g.refTime)) <= 5) {
            // The stop time stays where it is while the reference moves.
            l.stopTime = stopTime(g);
            g.refTime = std::clamp(t, g.beginTime, std::max(g.beginTime, g.endTime));
            tkSetReal(kMpGeneralDialog, 41, g.refTime, 1);
            l.drag = MpTimeDrag::reference;
        } else if (g.stopAtMaxTime && std::abs(x - mpiTimeToPixel(stopTime(g))) <= 5) {
            // Only a stop line that is drawn can be taken hold of.
            g.maxTrackingTime = g.direction ? g.refTime - t : t - g.refTime;
            tkSetReal(kMpGeneralDialog, 55, g.maxTrackingTime, 1);
            l.drag = MpTimeDrag::stop;
        } else {
            return;
        }
        mpiDrawTimeLine();
        // The stop line just drawn applies the old length to the moved reference, so it is hidden
        // until the release works out the new length.
        if (l.drag == MpTimeDrag::reference && g.stopAtMaxTime)
            mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, true);
        return;
    }
    l.drag = MpTimeDrag::range;
    l.anchor = t;
    g.beginTime = g.endTime = g.refTime = t;
    g.maxTrackingTime = 0.0;
    const StepAt s = stepAt(t);
    g.beginPeriod = g.endPeriod = g.refPeriod = s.period;
    g.beginStep = g.endStep = g.refStep = s.step;
    g.refRelativeTime = s.relative;
    mpiUpdateTimeRangeControls();
    showRange();
    showReference();
    tkSetReal(kMpGeneralDialog, 55, g.maxTrackingTime, 1);
    mpiDrawTimeLine();
}

void mpiTimeLineDrag(int x, int) {
    MpGeneralWork& g = mpiGeneralWork;
    const double t = mpiPixelToTime(x);
    switch (mpiTimeLine.drag) {
        case MpTimeDrag::range: dragRangeTo(t); break;
        case MpTimeDrag::reference:
            mpiDrawReferenceMarker(g.refTime, g.direction, true);
            g.refTime = std::clamp(t, g.beginTime, std::max(g.beginTime, g.endTime));
            mpiDrawReferenceMarker(g.refTime, g.direction, false);
            break;
        case MpTimeDrag::stop: dragStopTo(t); break;
        case MpTimeDrag::none: break;
    }
}

void mpiTimeLineRelease(int x, int) {
    MpGeneralWork& g = mpiGeneralWork;
    MpTimeLine& l = mpiTimeLine;
    const double t = mpiPixelToTime(x);
    const MpTimeDrag drag = l.drag;
    l.drag = MpTimeDrag::none;
    switch (drag) {
        case MpTimeDrag::range:
            l.drag = MpTimeDrag::range;
            dragRangeTo(t);
            l.drag = MpTimeDrag::none;
            mpiUpdateTimeRangeControls();
            mpiDrawTimeLine();
            break;
        case MpTimeDrag::reference: {
            mpiDrawReferenceMarker(g.refTime, g.direction, true);
            const double stop = l.stopTime;
            g.refTime = std::clamp(t, g.beginTime, std::max(g.beginTime, g.endTime));
            const StepAt s = stepAt(g.refTime);
            g.refPeriod = s.period;
            g.refStep = s.step;
            g.refRelativeTime = s.relative;
            // A time on a step boundary names the earlier step, which may lie
            // before the range: the update pulls it back onto the same time.
            mpiUpdateTimeRangeControls();
            showReference();
            mpiDrawReferenceMarker(g.refTime, g.direction, false);
            // The stop time saved at the press stays and the length gives way: tracking forward
            // with the stop at 60, moving the reference from 10 to 25 turns 50 into 35. A
            // reference moved past the stop gives 0.
            g.maxTrackingTime = std::max(0.0, g.direction ? g.refTime - stop : stop - g.refTime);
            if (g.stopAtMaxTime) mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, false);
            tkSetReal(kMpGeneralDialog, 55, g.maxTrackingTime, 1);
            break;
        }
        case MpTimeDrag::stop:
            dragStopTo(t);
            // Raising a negative length to 0 moves the line, so it is first erased where the drag
            // left it.
            mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, true);
            g.maxTrackingTime = std::max(0.0, g.maxTrackingTime);
            mpiDrawStopTimeLine(g.refTime, g.maxTrackingTime, g.direction, false);
            tkSetReal(kMpGeneralDialog, 55, g.maxTrackingTime, 1);
            break;
        case MpTimeDrag::none: break;
    }
}
