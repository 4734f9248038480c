// A series as numbers: its value at one x, its mean over an interval, and
// the blend of two series by a weight.
#include <cstdlib>
#include <string>

#include "foundation/heap.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

// Here count decides, not capacity: only slots 0..count-1 are read as points.
bool hasPoints(const TimeSeries* s) { return s && s->count > 0 && s->x && s->y; }

// The weight of b at x between a and b; 0 when the two coincide.
double fraction(double x, double a, double b) { return b != a ? (x - a) / (b - a) : 0.0; }

// A name in a blended series' name: whole up to 20 characters, else its
// first 17 and "...".
std::string shortName(const char* name) {
    std::string s = name ? name : "";
    if (s.size() > 20) s = s.substr(0, 17) + "...";
    return s;
}

}  // namespace

// Expects x in ascending order; a series without points gives 0. The two end tests come first, so
// the search below runs only for t strictly between the first and the last x.
double xyGetValueAtTime(const TimeSeries* s, double t) {
    if (!hasPoints(s)) return 0.0;
    const int last = s->count - 1;
    if (s->x[last] <= t) return s->y[last];
    if (s->x[0] >= t) return s->y[0];
    // Finds the first point beyond t. Where an inner x is repeated, the later value wins: with
    // (0,1), (5,1), (5,9), (10,9) and t = 5, i becomes 3, the weight is 0 and the result is 9.
    int i = 1;
    while (i < last && !(s->x[i] > t)) ++i;
    const double w = fraction(t, s->x[i - 1], s->x[i]);
    return (1.0 - w) * s->y[i - 1] + w * s->y[i];
}

// Sums trapezoids between a and b, adds the constant stretches outside the points, and divides by
// b - a. For (0,0), (10,10) over [5, 20] the trapezoid is 37.5 and the tail 100, so the mean is
// 137.5 / 15, about 9.17. An empty or reversed interval gives the value at its midpoint.
double xyGetMeanValueOverInterval(const TimeSeries* s, double a, double b) {
    if (!hasPoints(s)) return 0.0;
    if (b <= a) return xyGetValueAtTime(s, (a + b) / 2.0);
    const double* x = s->x;
    const double* y = s->y;
    const int last = s->count - 1;
    double sum = 0.0;
    double px = a, py = y[0];
    if (x[0] >= a) {
        if (x[0] >= b) return y[0];
        // The stretch from a to the first point, at the first value.
        sum = (x[0] - a) * y[0];
    }
    bool started = false;
    for (int i = 0; i < last; ++i) {
        // px, py is the left end of the current trapezoid: the point itself, or the value
        // interpolated at a when a falls inside this segment.
        if (x[i] >= a) {
            px = x[i], py = y[i];
            started = true;
        } else if (x[i + 1] > a) {
            const double w = fraction(a, x[i], x[i + 1]);
            px = a, py = (1.0 - w) * y[i] + w * y[i + 1];
            started = true;
        }
        if (!started) continue;
        if (x[i + 1] < b) {
            sum += (y[i + 1] + py) / 2.0 * (x[i + 1] - px);
        } else {
            // The segment reaches b, so it is cut there and the sum over the points ends.
            const double w = fraction(b, x[i], x[i + 1]);
            const double yb = (1.0 - w) * y[i] + w * y[i + 1];
            sum += (yb + py) / 2.0 * (b - px);
            break;
        }
    }
    if (x[last] <= b) {
        // All points lie at or before a, so the whole interval has the last value.
        if (x[last] <= a) return y[last];
        sum += (b - x[last]) * y[last];
    }
    return sum / (b - a);
}

TimeSeries* xyInterpolateTimeseries(const TimeSeries* p, const TimeSeries* q, TimeSeriesList* list, double weight) {
    if (!hasPoints(p) || !hasPoints(q) || !list) return nullptr;
    // The merged x values number at most the sum of both counts, reached when no x is shared.
    const std::size_t room = static_cast<std::size_t>(p->count) + static_cast<std::size_t>(q->count);
    double* mx = static_cast<double*>(utMalloc(sizeof(double) * room));
    double* mv = mx ? static_cast<double*>(utMalloc(sizeof(double) * room)) : nullptr;
    if (!mv) {
        std::free(mx);
        gnOutOfMemory("xyInterpolateTimeseries");
        return nullptr;
    }
    int i = 0, j = 0, n = 0;
    while (i < p->count && j < q->count) {
        // Merges two ascending x lists; an x found in both is taken once and both indexes advance.
        // Only exactly equal values count as shared.
        if (q->x[j] == p->x[i]) {
            mx[n++] = p->x[i++];
            ++j;
        } else if (q->x[j] > p->x[i]) {
            mx[n++] = p->x[i++];
        } else {
            mx[n++] = q->x[j++];
        }
    }
    while (i < p->count) mx[n++] = p->x[i++];
    while (j < q->count) mx[n++] = q->x[j++];

    if (weight <= 0.0) weight = 0.0;
    if (weight >= 1.0) weight = 1.0;
    // Both series are evaluated at each merged x, so every bend of either one is kept. Beyond its
    // own ends a series contributes its end value.
    for (int k = 0; k < n; ++k)
        mv[k] = weight * xyGetValueAtTime(q, mx[k]) + (1.0 - weight) * xyGetValueAtTime(p, mx[k]);

    const std::string name = "Interp--" + shortName(p->name) + gnFormatText("(%0.0g%%),", (1.0 - weight) * 100.0) +
                             shortName(q->name) + gnFormatText("(%0.0g%%)", weight * 100.0);
    TimeSeries* s = xyAddTimeSeries(list, mx, mv, n, name.c_str(), 0, 0.0, 1.0, 0.0, 0, 0.0, 1.0, 0.0, 0, 0.0,
                                    list->count + 1, 4, 4);
    // The new series has its own copies of the points, so the work arrays are freed whether or not
    // it was made.
    std::free(mx);
    std::free(mv);
    return s;
}
