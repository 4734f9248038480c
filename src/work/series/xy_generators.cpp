/*
 * Generates harmonic and growth or decay curves, and removes repeated points from a series. A
 * curve is first built completely in vectors, optionally repeated, and checked for finite values;
 * only a curve without a problem is then put into a series, in freshly allocated arrays. So a
 * refused setting or a failed allocation leaves the series as it was. Whether a harmonic's
 * frequency field is read as a period depends on the global xyPeriodOrAngularFrequency, unless the
 * caller says it is already converted.
 */
#include "work/series/xy_generators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "foundation/messages.h"

namespace {

// Rounding residue such as sin(pi) becomes a plain 0. NaN fails the comparison and passes through,
// to be caught by the finite check.
double small(double v) { return std::fabs(v) < 0.00001 ? 0.0 : v; }

// One cycle's points, then `copies` more: each copy starts at the x the one
// before ended at, with the cycle's values, its points spaced dt, and its
// last point `lastStep` after the one before it.
XyCurveProblem repeatCycle(std::vector<double>& x, std::vector<double>& y, std::int64_t copies, double dt,
                           double lastStep) {
    const std::size_t m = x.size();
    if (copies <= 0 || m == 0) return XyCurveProblem::None;
    // The limit is tested before anything is reserved, on the final size: the first cycle plus its
    // copies.
    if (static_cast<std::int64_t>(m) * (copies + 1) > XY_MAX_GENERATED_POINTS) return XyCurveProblem::TooManyPoints;
    const std::size_t total = m * static_cast<std::size_t>(copies + 1);
    x.reserve(total);
    y.reserve(total);
    for (std::int64_t c = 0; c < copies; ++c) {
        // The x where two cycles meet occurs twice, once with the last value and once with the
        // first. The cycle x = 0, 1, 2 with one copy becomes 0, 1, 2, 2, 3, 4.
        double at = x.back();
        for (std::size_t k = 0; k < m; ++k) {
            if (k > 0) at += k + 1 == m ? lastStep : dt;
            x.push_back(at);
            y.push_back(y[k]);
        }
    }
    return XyCurveProblem::None;
}

bool allFinite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// Every result passes through here, so a caller gets either a whole finite curve or two empty
// vectors, never a part.
XyCurveProblem finish(XyCurveProblem problem, std::vector<double>& x, std::vector<double>& y) {
    if (problem == XyCurveProblem::None && !(allFinite(x) && allFinite(y))) problem = XyCurveProblem::NotFinite;
    if (problem != XyCurveProblem::None) {
        x.clear();
        y.clear();
    }
    return problem;
}

// The angular frequency the harmonic is computed with.
double angularFrequency(const XySimpleHarmonicSettings& p, bool converted) {
    // In period mode a value of 2 gives pi. The zero check in harmonic must come before this
    // division.
    if (converted || xyPeriodOrAngularFrequency != 0) return p.frequency;
    return XY_TWO_PI / p.frequency;
}

XyCurveProblem harmonic(const XySimpleHarmonicSettings& p, bool converted, std::vector<double>& x,
                        std::vector<double>& y) {
    const bool period = !converted && xyPeriodOrAngularFrequency == 0;
    if (!(p.frequency != 0.0))
        return period ? XyCurveProblem::PeriodZero : XyCurveProblem::AngularFrequencyZero;
    // Written as a negation so that NaN is refused as well.
    if (!(p.numberOfPeriods > 0.0)) return XyCurveProblem::PeriodsNotPositive;
    XySimpleHarmonicSettings q = p;
    q.frequency = angularFrequency(p, converted);
    // A negative frequency turns the wave round; its points still go
    // forward in x, a quarter period over the density apart.
    const double cycle = XY_TWO_PI / std::fabs(q.frequency);
    const std::int32_t density = std::max<std::int32_t>(p.pointDensity, 1);
    const double dt = cycle / 4 / density;
    // Four quarters per period times the density, plus the starting point. With density 5 and
    // 1.125 periods this is 23.5, cut to 23 points, the last one at 22 dt.
    const double count = 4.0 * density * p.numberOfPeriods + 1.0;
    // Compared as a double, because casting a huge value or NaN to an integer would be undefined.
    if (!(count <= static_cast<double>(XY_MAX_GENERATED_POINTS))) return XyCurveProblem::TooManyPoints;
    const std::int64_t n = static_cast<std::int64_t>(count);
    x.reserve(static_cast<std::size_t>(n) + 1);
    y.reserve(static_cast<std::size_t>(n) + 1);
    for (std::int64_t k = 0; k < n; ++k) {
        // Multiplying rather than adding up keeps rounding errors from growing. The wave is
        // computed from t without the time offset, so the offset shifts the curve but not its
        // phase.
        const double t = k * dt;
        x.push_back(p.timeOffset + t);
        y.push_back(xyiShComputeValue(&q, t));
    }
    const double last = p.timeOffset + (n - 1) * dt;
    const double end = p.timeOffset + p.numberOfPeriods * cycle;
    double lastStep = dt;
    // The fixed spacing may stop short of the requested length; then one closing point is added at
    // a shorter step. In the example of 1.125 periods the end is at 22.5 dt, so lastStep is half
    // of dt. A gap within the tolerance adds nothing.
    if (std::fabs(end - last) > 0.00001) {
        lastStep = end - last;
        x.push_back(end);
        y.push_back(xyiShComputeValue(&q, end - p.timeOffset));
    }
    // The closing point can push a curve that just met the limit over it.
    if (static_cast<std::int64_t>(x.size()) > XY_MAX_GENERATED_POINTS) return XyCurveProblem::TooManyPoints;
    return p.repeatHarmonic ? repeatCycle(x, y, p.numberOfRepetitions, dt, lastStep) : XyCurveProblem::None;
}

XyCurveProblem growthDecay(const XyGrowthDecaySettings& p, std::vector<double>& x, std::vector<double>& y) {
    if (!(p.timeConstant != 0.0)) return XyCurveProblem::TimeConstantZero;
    if (!(p.curveLength > 0.0)) return XyCurveProblem::LengthNotPositive;
    // The setting counts intervals, so 10 gives 11 points; anything below 1 is taken as 1.
    const std::int64_t intervals = std::max<std::int32_t>(p.numberOfPoints, 1);
    if (intervals + 1 > XY_MAX_GENERATED_POINTS) return XyCurveProblem::TooManyPoints;
    const double dt = p.curveLength / static_cast<double>(intervals);
    x.reserve(static_cast<std::size_t>(intervals) + 1);
    y.reserve(static_cast<std::size_t>(intervals) + 1);
    for (std::int64_t k = 0; k <= intervals; ++k) {
        const double t = k * dt;
        x.push_back(p.timeOffset + t);
        y.push_back(xyiGdComputeValue(&p, t));
    }
    // The intervals divide the length evenly, so the last step is dt like the others.
    return p.repeatCycle ? repeatCycle(x, y, p.numberOfRepetitions, dt, dt) : XyCurveProblem::None;
}

// The series' slots before firstSlot, then the curve, then empty slots up
// to 12, in new arrays that replace the old ones.
bool putCurve(TimeSeries* s, const std::vector<double>& x, const std::vector<double>& y, int append, int firstSlot,
              const char* caller) {
    // Without append the curve replaces everything. With it, the slots from firstSlot on are
    // dropped, and the clamp keeps the copy within the old arrays.
    const int first = append ? std::clamp(firstSlot, 0, std::max(s->capacity, 0)) : 0;
    const std::int64_t used = static_cast<std::int64_t>(first) + static_cast<std::int64_t>(x.size());
    if (used > INT32_MAX) {
        gnOutOfMemory(caller);
        return false;
    }
    // Keeping 5 slots and adding 3 points uses 8 of 12 slots; adding 20 points makes the capacity
    // exactly 25.
    const int capacity = static_cast<int>(std::max<std::int64_t>(12, used));
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(capacity);
    // Both arrays are obtained before the series is touched, so a failure here loses no data.
    double* nx = static_cast<double*>(utMalloc(bytes));
    double* ny = nx ? static_cast<double*>(utMalloc(bytes)) : nullptr;
    if (!ny) {
        std::free(nx);
        gnOutOfMemory(caller);
        return false;
    }
    if (first > 0 && s->x && s->y) {
        std::memcpy(nx, s->x, sizeof(double) * static_cast<std::size_t>(first));
        std::memcpy(ny, s->y, sizeof(double) * static_cast<std::size_t>(first));
    }
    std::copy(x.begin(), x.end(), nx + first);
    std::copy(y.begin(), y.end(), ny + first);
    std::fill(nx + used, nx + capacity, XY_NO_DATA);
    std::fill(ny + used, ny + capacity, XY_NO_DATA);
    // Freed only now, since the kept slots were copied out of them. The series owns the new arrays
    // from here on.
    std::free(s->x);
    std::free(s->y);
    s->x = nx;
    s->y = ny;
    s->capacity = capacity;
    s->count = static_cast<int>(used);
    return true;
}

}  // namespace

const char* xyCurveProblemText(XyCurveProblem problem) {
    switch (problem) {
        case XyCurveProblem::TimeConstantZero: return "The time constant must not be 0.";
        case XyCurveProblem::PeriodZero: return "The period must not be 0.";
        case XyCurveProblem::AngularFrequencyZero: return "The angular frequency must not be 0.";
        case XyCurveProblem::PeriodsNotPositive: return "The number of periods must be positive.";
        case XyCurveProblem::LengthNotPositive: return "The curve length must be positive.";
        case XyCurveProblem::TooManyPoints: return "The curve would have more than 1000000 points.";
        case XyCurveProblem::NotFinite: return "The curve's values would be too large to hold.";
        case XyCurveProblem::None:
        // Running out of memory has no text here because the series functions report it through
        // gnOutOfMemory.
        case XyCurveProblem::OutOfMemory: break;
    }
    return "";
}

// Takes the frequency as angular, so a period must be converted first. The phase constant counts
// in units of pi: 0.5 at t = 0 gives the full magnitude above the displacement.
double xyiShComputeValue(const XySimpleHarmonicSettings* p, double t) {
    const double damping = p->dampHarmonic ? p->dampingFactor : 0.0;
    return small(p->displacement +
                 p->magnitude * std::exp(-damping * t) * std::sin(p->frequency * t + p->phaseConstant * XY_PI));
}

// With a distance of 10, at t equal to the time constant growth has reached about 6.32 above the
// displacement, while decay has about 3.68 left.
double xyiGdComputeValue(const XyGrowthDecaySettings* p, double t) {
    const double e = std::exp(-t / p->timeConstant);
    const double v = p->decayOrGrowth == 1 ? p->asymptoteDistance * (1.0 - e) : p->asymptoteDistance * e;
    return small(p->displacement + v);
}

XyCurveProblem xyHarmonicCurve(const XySimpleHarmonicSettings& p, bool frequencyConverted, std::vector<double>& x,
                               std::vector<double>& y) {
    x.clear();
    y.clear();
    try {
        return finish(harmonic(p, frequencyConverted, x, y), x, y);
    } catch (const std::bad_alloc&) {
        // An allocation can fail midway through filling, so finish also discards the points made
        // so far.
        return finish(XyCurveProblem::OutOfMemory, x, y);
    }
}

XyCurveProblem xyGrowthDecayCurve(const XyGrowthDecaySettings& p, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    try {
        return finish(growthDecay(p, x, y), x, y);
    } catch (const std::bad_alloc&) {
        return finish(XyCurveProblem::OutOfMemory, x, y);
    }
}

bool xyiShComputeTimeseries(const XySimpleHarmonicSettings* p, TimeSeries* s, int frequencyConverted, int append,
                            int firstSlot) {
    if (!p || !s) return false;
    std::vector<double> x, y;
    const XyCurveProblem problem = xyHarmonicCurve(*p, frequencyConverted != 0, x, y);
    // Only lack of memory is announced; other problems just return false. A caller that wants
    // their text must use xyHarmonicCurve and xyCurveProblemText.
    if (problem == XyCurveProblem::OutOfMemory) gnOutOfMemory("xyiShComputeTimeseries");
    return problem == XyCurveProblem::None && putCurve(s, x, y, append, firstSlot, "xyiShComputeTimeseries");
}

bool xyiGdComputeTimeSeries(const XyGrowthDecaySettings* p, TimeSeries* s, int append, int firstSlot) {
    if (!p || !s) return false;
    std::vector<double> x, y;
    const XyCurveProblem problem = xyGrowthDecayCurve(*p, x, y);
    if (problem == XyCurveProblem::OutOfMemory) gnOutOfMemory("xyiGdComputeTimeSeries");
    return problem == XyCurveProblem::None && putCurve(s, x, y, append, firstSlot, "xyiGdComputeTimeSeries");
}

bool xyRemoveRepeatedPoints(TimeSeries* s) {
    const int last = xyLastCompleteSlot(s);
    bool emptied = false;
    // From the end, so that each slot is held against the point before it
    // as it was: a run of equal points keeps its first.
    for (int p = last; p >= 1; --p) {
        // Both coordinates must agree, so a vertical step, two values at one x, is kept.
        if (std::fabs(s->x[p] - s->x[p - 1]) < 0.00001 && std::fabs(s->y[p] - s->y[p - 1]) < 0.00001) {
            s->x[p] = XY_NO_DATA;
            s->y[p] = XY_NO_DATA;
            emptied = true;
        }
    }
    if (emptied) xyCompactTimeSeries(s);
    return emptied;
}
