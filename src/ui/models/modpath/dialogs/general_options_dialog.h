// The general options of the particle-tracking simulation: the dialog that
// edits direction, start time, tracking range, reference time, stop time,
// composite budget choice and balance check, the time line on its canvas
// that shows the flow model's stress periods and steps and can be dragged,
// and the fit of the stored options to changed stress periods.
#pragma once

#include <cstdint>

// The dialog's number and its time-line canvas.
constexpr int kMpGeneralDialog = 148;
constexpr int kMpTimeLineCanvas = 9;

// The dialog's copies of the record's fields and what is derived from
// them while it is open. Periods and steps are 1-based.
struct MpGeneralWork {
    std::int32_t direction = 0;  // 0 forward, 1 backward
    double simStartTime = 0.0;
    std::int32_t beginPeriod = 1, beginStep = 1;
    std::int32_t endPeriod = 1, endStep = 1;
    std::int32_t refPeriod = 1, refStep = 1;
    double refRelativeTime = 0.0;
    double refTime = 0.0;
    std::int8_t stopAtMaxTime = 0;
    double maxTrackingTime = 0.0;
    std::int32_t budgetFileOption = 1;
    std::int8_t checkBalance = 0;
    double balanceTolerance = 0.0;
    // Derived.
    int nSP = 1;
    double beginTime = 0.0, endTime = 0.0;
    bool active = false;  // the time line and the range fields can be used
};

// The time line's own state: the span it shows and the last range bar drawn
// (width 0 when none is on the canvas), and the drag under way.
enum class MpTimeDrag { none, range, reference, stop };
struct MpTimeLine {
    double tmin = 0.0, tmax = 0.0;
    int barX = 0, barY = 0, barWidth = 0, barHeight = 0;
    MpTimeDrag drag = MpTimeDrag::none;
    double anchor = 0.0;    // the range drag's press time
    double stopTime = 0.0;  // a reference drag's stop time, taken before the reference moved
};

extern MpGeneralWork mpiGeneralWork;
extern MpTimeLine mpiTimeLine;

// The dialog on copies of mpGeneralOptions; OK writes them back.
void mpGeneralOptionsDialog();
// Keeps begin, end and reference inside the flow model's stress periods
// and their steps after these changed; recomputes refTime when the
// reference moved.
void mpFitGeneralOptionsToStressPeriods();

// Copies the record into mpiGeneralWork and computes the derived values and
// the time line's span from the flow model's stress periods.
void mpiLoadGeneralWork();
// Re-establishes every limit, arrow and derived field after a change of
// begin, end or reference (each step shown in the open dialog).
void mpiUpdateTimeRangeControls();
// The span a maximum tracking time may have: end time - refTime forward,
// refTime - begin time backward.
double mpiAvailableSpan();

// ---- The time line (canvas 9 of the dialog) -----------------------------------------
// Hit-test mapping between simulation time and canvas x. With no span every
// time maps to the left margin and every pixel to tmin.
int mpiTimeToPixel(double t);
double mpiPixelToTime(int x);
// Where the drawing puts time t.
double mpiDrawX(double t);
void mpiDrawStressPeriodAxis();
void mpiDrawTimeRangeBar(double beginTime, double endTime, bool erase);
void mpiDrawReferenceMarker(double time, int direction, bool erase);
void mpiDrawStopTimeLine(double referenceTime, double maxTime, int direction, bool erase);
void mpiDrawTimeLine();
// The mouse on the time line, in canvas pixels.
void mpiTimeLinePress(int x, int y);
void mpiTimeLineDrag(int x, int y);
void mpiTimeLineRelease(int x, int y);
