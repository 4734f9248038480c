// The curves of the XY Series Editor's generators: a simple harmonic,
// optionally damped, and an exponential growth or decay towards an
// asymptote, each sampled as one cycle and as many copies of it as asked,
// and put into a series from its first slot (Replace) or after its leading
// run of complete slots (Append).
#pragma once

#include <cstdint>
#include <vector>

#include "data/series/xy/xy_generator_settings.h"

struct TimeSeries;

// The constants of the formulas, as the dialogs show and convert them.
constexpr double XY_TWO_PI = 6.283185308;
constexpr double XY_PI = 3.141592654;
// The most points a generated curve may have: beyond it a series would
// only slow the editor to a halt.
constexpr std::int64_t XY_MAX_GENERATED_POINTS = 1000000;

// What keeps parameters from giving a curve.
enum class XyCurveProblem {
    None,
    TimeConstantZero,
    PeriodZero,
    AngularFrequencyZero,
    PeriodsNotPositive,
    LengthNotPositive,
    TooManyPoints,
    NotFinite,
    OutOfMemory,
};

// The Stop text of a problem ("" for None and OutOfMemory, which has its
// own report).
const char* xyCurveProblemText(XyCurveProblem problem);

// The value at t after the time offset. The harmonic takes `frequency` as
// the angular frequency. Values nearer 0 than 0.00001 are 0.
double xyiShComputeValue(const XySimpleHarmonicSettings* p, double t);
double xyiGdComputeValue(const XyGrowthDecaySettings* p, double t);

// The points of the whole curve, first cycle and copies, in x order. The
// harmonic's `frequency` is the angular frequency when frequencyConverted,
// else what xyPeriodOrAngularFrequency says. Nothing is reported; x and y
// are left empty unless the result is None.
XyCurveProblem xyHarmonicCurve(const XySimpleHarmonicSettings& p, bool frequencyConverted, std::vector<double>& x,
                               std::vector<double>& y);
XyCurveProblem xyGrowthDecayCurve(const XyGrowthDecaySettings& p, std::vector<double>& x, std::vector<double>& y);

// The curve into the series: from slot 0 (append 0) or from firstSlot
// (append 1), the slots before it kept. The arrays are made anew at
// max(12, first slot + the curve's points) slots, the rest empty, and
// swapped in only when whole. False (the series as it was) when the
// parameters give no curve, and after the out-of-memory report.
bool xyiShComputeTimeseries(const XySimpleHarmonicSettings* p, TimeSeries* series, int frequencyConverted, int append,
                            int firstSlot);
bool xyiGdComputeTimeSeries(const XyGrowthDecaySettings* p, TimeSeries* series, int append, int firstSlot);

// Slot by slot over the leading run of complete slots: a slot within
// 0.00001 in x and y of the slot before it (the first point of an appended
// curve or of a copy) is emptied, and the series compressed when one was.
// True when one was.
bool xyRemoveRepeatedPoints(TimeSeries* series);
