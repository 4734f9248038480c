/*
 * Gives the conversion code its time windows, the values that hold in them, access to areal
 * arrays, and flow packages made on first need. A caller steps through the stress periods with
 * nextWindow and passes each window's bounds to windowValue, which chooses between a constant and
 * a time series. The ensure functions share one helper that works on the global package pointers
 * and the IUNIT table, so they can be called before every use of a package.
 */
#include <new>

#include "data/grid/grid.h"
#include "work/map/tomodel/tomodel_internal.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/series/xy/xy_series.h"

namespace tomodel {

// Each window starts where the previous one ended. Periods of length 10 and 20 give [0, 10] and
// [10, 30], then a null period, which ends the caller's loop.
PeriodWindow nextWindow(const PeriodWindow* previous) {
    if (!previous) {
        const double length = mfStressPeriods ? mfStressPeriods->perlen : 0.0;
        return {mfStressPeriods, 0.0, length};
    }
    StressPeriod* p = previous->period ? previous->period->next : nullptr;
    return {p, previous->t1, previous->t1 + (p ? p->perlen : 0.0)};
}

double windowValue(std::int32_t constant, double value, const TimeSeries* series, double t0, double t1) {
    if (constant || !series || series->count < 1) return value;
    if (!(t1 > t0)) return xyGetValueAtTime(series, t0);
    return xyGetMeanValueOverInterval(series, t0, t1);
}

double valueAt(std::int32_t constant, double value, const TimeSeries* series, double t) {
    if (constant || !series || series->count < 1) return value;
    return xyGetValueAtTime(series, t);
}

double firstValue(std::int32_t constant, double value, const TimeSeries* series) {
    if (constant || !series || series->count < 1 || !series->y) return value;
    return series->y[0];
}

double* arealElement(ArrayControl& array, const GridCell* cell) {
    int rows = 0, columns = 0;
    if (!cell || !mfArrayShape(array, &rows, &columns)) return nullptr;
    // j is the row and i the column, both counted from 1: j = 2, i = 3 is values[1][2].
    if (cell->j < 1 || cell->j > rows || cell->i < 1 || cell->i > columns) return nullptr;
    return &array.values[cell->j - 1][cell->i - 1];
}

namespace {

// A package that is present keeps its unit. Otherwise the unit is stored before `create` runs, and
// a slot outside 0 to 24 skips only that store, not the creation.
bool ensure(void* present, std::int32_t MfIunitSlots::*slot, int unit, int (*create)()) {
    if (present) return true;
    const int n = mfIunitSlots.*slot;
    if (mfBasic && n >= 0 && n < 25) mfBasic->iunit[n] = unit;
    return create() != 0;
}

}  // namespace

bool ensureRiver() { return ensure(mfRiver, &MfIunitSlots::riv1, 15, mfInitializeRiver); }
bool ensureWell() { return ensure(mfWell, &MfIunitSlots::wel1, 13, mfInitializeWell); }
bool ensureDrain() { return ensure(mfDrain, &MfIunitSlots::drn1, 14, mfInitializeDrain); }
bool ensureGeneralHead() { return ensure(mfGeneralHead, &MfIunitSlots::ghb1, 16, mfInitializeGeneralHead); }
bool ensureSpecHead() { return ensure(mfSpecHead, &MfIunitSlots::chd1, 21, mfInitializeSpecHead); }
bool ensureRecharge() { return ensure(mfRecharge, &MfIunitSlots::rch1, 20, mfInitializeRecharge); }
bool ensureET() { return ensure(mfET, &MfIunitSlots::evt1, 19, mfInitializeET); }
bool ensureStream() { return ensure(mfStream, &MfIunitSlots::str1, 17, mfInitializeStream); }
bool ensureBarrier() { return ensure(mfBarrier, &MfIunitSlots::hfb1, 18, mfInitializeBarrier); }

}  // namespace tomodel
