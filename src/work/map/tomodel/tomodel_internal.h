// What the conversion files share: stress-period time windows, values
// that may come from a series, and the flow packages made on demand.
#pragma once

#include <cstdint>

struct ArrayControl;
struct GridCell;
struct StressPeriod;
struct TimeSeries;

namespace tomodel {

// A stress period and its time window [t0, t1].
struct PeriodWindow {
    StressPeriod* period;
    double t0, t1;
};

// The window of the period that follows `previous` (null: the first).
PeriodWindow nextWindow(const PeriodWindow* previous);

// A value-or-series field over a window: the constant, else the series'
// mean over the window (its value at the start for a window of length 0).
// A transient field without a series stands for its constant.
double windowValue(std::int32_t constant, double value, const TimeSeries* series, double t0, double t1);
// The field's value at time t.
double valueAt(std::int32_t constant, double value, const TimeSeries* series, double t);
// The first y value of the series, or the constant when there is none.
double firstValue(std::int32_t constant, double value, const TimeSeries* series);

// The element of an areal array at the cell's column; null without a
// matrix or outside it.
double* arealElement(ArrayControl& array, const GridCell* cell);

// Creates the flow package when absent, storing its unit in its IUNIT
// slot; false after the out-of-memory report.
bool ensureRiver();
bool ensureWell();
bool ensureDrain();
bool ensureGeneralHead();
bool ensureSpecHead();
bool ensureRecharge();
bool ensureET();
bool ensureStream();
bool ensureBarrier();

}  // namespace tomodel
