// The slot operations of the editor's table, whose slots may be empty, and
// the time conversions of its hours-and-minutes mode.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/heap.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

// An x and a y array and at least one slot; the loops below and the reads of slot 0 and slot
// capacity - 1 rely on this check. It looks at capacity, not count, because slots beyond count may
// hold values during editing.
bool hasArrays(const TimeSeries* s) { return s && s->x && s->y && s->capacity > 0; }

// One value is enough to make a slot used, while complete() needs both. In values-only mode both
// tests look at y alone, so a slot is then either complete or unused.
bool used(const TimeSeries* s, int i) {
    if (xyValuesOnly) return xyIsValid(s->y[i]);
    return xyIsValid(s->x[i]) || xyIsValid(s->y[i]);
}

bool complete(const TimeSeries* s, int i) {
    if (xyValuesOnly) return xyIsValid(s->y[i]);
    return xyIsValid(s->x[i]) && xyIsValid(s->y[i]);
}

}  // namespace

// The search starts at after + 1, so -1 begins at slot 0 and passing back the last result walks on
// through the table. -1 means no further slot or no arrays.
int xyNextUsedSlot(int after, const TimeSeries* s) {
    if (!hasArrays(s)) return -1;
    for (int i = std::max(after + 1, 0); i < s->capacity; ++i)
        if (used(s, i)) return i;
    return -1;
}

int xyNextIncompleteSlot(int after, const TimeSeries* s) {
    if (!hasArrays(s)) return -1;
    for (int i = std::max(after + 1, 0); i < s->capacity; ++i)
        if (!complete(s, i)) return i;
    return -1;
}

// The end of the unbroken run of complete slots from slot 0: with slots 0, 1 and 3 complete and 2
// empty the result is 1. It is -1 when slot 0 is incomplete.
int xyLastCompleteSlot(const TimeSeries* s) {
    if (!hasArrays(s)) return -1;
    for (int i = 0; i < s->capacity; ++i)
        if (!complete(s, i)) return i - 1;
    return s->capacity - 1;
}

void xyCompactTimeSeries(TimeSeries* s) {
    if (xyValuesOnly || !hasArrays(s)) return;
    int i = xyNextIncompleteSlot(-1, s);
    if (i == -1) {
        s->count = s->capacity;
        return;
    }
    // The read slot j stays ahead of the write slot i, so no slot is overwritten before it has
    // been read. With slots 0 and 2 of four complete and the others empty, i starts at 1, slot 2
    // moves there, slots 2 and 3 are cleared and count becomes 2.
    for (int j = xyNextUsedSlot(i, s); j != -1; j = xyNextUsedSlot(j, s)) {
        s->x[i] = s->x[j];
        s->y[i] = s->y[j];
        ++i;
    }
    for (int k = i; k < s->capacity; ++k) s->x[k] = s->y[k] = XY_NO_DATA;
    s->count = i;
}

void xyFillTimeSeriesGaps(TimeSeries* s) {
    int a = xyNextUsedSlot(-1, s);
    if (a == -1) return;
    // Each pass fills the slots strictly between two neighbouring used ones, a and b. Slots before
    // the first used one and after the last keep their marker.
    for (int b = xyNextUsedSlot(a, s); b != -1; a = b, b = xyNextUsedSlot(b, s)) {
        for (int i = a + 1; i < b; ++i) {
            if (xyValuesOnly) {
                // The x values are given here, so y follows the position of x[i] between its
                // neighbours, not the slot number.
                const double dx = s->x[b] - s->x[a];
                // Slots at one x take the first value rather than a division by zero.
                const double f = dx != 0.0 ? (s->x[i] - s->x[a]) / dx : 0.0;
                s->y[i] = s->y[a] + (s->y[b] - s->y[a]) * f;
            } else {
                // Evenly spaced by slot number: between a = 1 and b = 4, slots 2 and 3 lie at 1/3
                // and 2/3 of the way.
                const double t = static_cast<double>(i - a) / (b - a);
                s->x[i] = s->x[a] + (s->x[b] - s->x[a]) * t;
                s->y[i] = s->y[a] + (s->y[b] - s->y[a]) * t;
            }
        }
    }
}

bool xyInsertTimeSeriesPoint(TimeSeries* s, double x, double y, int append, std::vector<XyCellText>* xTexts,
                             std::vector<XyCellText>* yTexts) {
    if (!s) return false;
    // Without arrays there is no last slot to look at: the point is appended.
    if (!hasArrays(s)) append = 1;
    // An insertion in order needs a free last slot to shift into; when that slot holds an x or a
    // y, the arrays grow first.
    if (append || xyIsValid(s->x[s->capacity - 1]) || xyIsValid(s->y[s->capacity - 1])) {
        const bool fresh = !hasArrays(s);
        const int from = fresh ? 0 : s->capacity;
        const int capacity = from + 1;
        const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(capacity);
        double* nx = static_cast<double*>(fresh ? utMalloc(bytes) : utRealloc(s->x, bytes));
        double* ny = nx ? static_cast<double*>(fresh ? utMalloc(bytes) : utRealloc(s->y, bytes)) : nullptr;
        if (!ny) {
            // A grown x block is kept (the capacity says how much of it counts).
            if (fresh)
                std::free(nx);
            else if (nx)
                s->x = nx;
            gnOutOfMemory("xyInsertTimeSeriesPoint");
            return false;
        }
        // A series without usable arrays may still hold one block, or blocks with a capacity of 0;
        // they are released before being replaced.
        if (fresh) {
            std::free(s->x);
            std::free(s->y);
        }
        s->x = nx;
        s->y = ny;
        for (int i = from; i < capacity; ++i) s->x[i] = s->y[i] = XY_NO_DATA;
        s->capacity = capacity;
        if (xTexts) xTexts->resize(static_cast<std::size_t>(capacity), XyCellText{});
        if (yTexts) yTexts->resize(static_cast<std::size_t>(capacity), XyCellText{});
    }
    if (append) {
        s->x[s->capacity - 1] = x;
        s->y[s->capacity - 1] = y;
        return true;
    }
    // Closing the gaps first makes the complete slots one run from slot 0, which the search below
    // walks.
    xyCompactTimeSeries(s);
    int i = 0;
    while (i < s->capacity && xyIsValid(s->x[i]) && xyIsValid(s->y[i])) {
        // The strict comparison puts a point after those of equal x. Inserting 2 into 1, 3, empty
        // stops at i = 1, shifts 3 into the last slot and gives 1, 2, 3.
        if (s->x[i] > x) {
            for (int k = s->capacity - 1; k > i; --k) {
                s->x[k] = s->x[k - 1];
                s->y[k] = s->y[k - 1];
            }
            break;
        }
        ++i;
    }
    if (i >= s->capacity) i = s->capacity - 1;
    s->x[i] = x;
    s->y[i] = y;
    return true;
}

int xyFindNearestSlot(const TimeSeries* s, double x) {
    if (!hasArrays(s)) return -1;
    int result = -1;
    double previous = 1e37;
    for (int i = 0; i < s->capacity; ++i) {
        const double d = std::fabs(x - s->x[i]);
        // Stops at the first slot that is no nearer, so x should be in order. For x = 12 over 0,
        // 10, 20 the distances are 12, 2, 8 and slot 1 is returned; a tie keeps the earlier slot.
        // The negated test also stops at a NaN distance.
        if (!(d < previous)) break;
        result = i;
        previous = d;
    }
    return result;
}

void xySetValueNearTime(TimeSeries* s, double x, double y) {
    const int i = xyFindNearestSlot(s, x);
    if (i >= 0) s->y[i] = y;
}

void xyGenerateTimeSeriesValues(TimeSeries* s, int doX, int doY) {
    if (!hasArrays(s)) return;
    auto generate = [s](double* v, double begin, double step, double growth) {
        v[0] = begin;
        for (int i = 1; i < s->capacity; ++i) {
            v[i] = v[i - 1] + step;
            // The step grows after each use: begin 0, step 1 and growth 0.5 give 0, 1, 2.5, 4.75.
            // Growth 0 keeps the spacing even.
            step *= growth + 1.0;
        }
    };
    if (doX) generate(s->x, s->xBegin, s->xIncrement, s->xGrowth);
    if (doY) generate(s->y, s->yBegin, s->yIncrement, s->yGrowth);
}

int xyMinutesToHoursMinutes(double minutes, int* hours, int* minutesOut) {
    // Hundredths of an hour, rounded up; kept within what the counts can hold.
    double t = minutes * 100.0 / 60.0 + 0.999;
    // Written as a negation so that NaN is caught as well, since converting it to an integer is
    // undefined.
    if (!(t > -2.0e11)) t = -2.0e11;
    if (t > 2.0e11) t = 2.0e11;
    const long long r = static_cast<long long>(t);
    const long long h = r / 100;
    // The hundredths left over become whole minutes, truncated: 90 minutes give 150, so 1 hour and
    // 50 * 60 / 100 = 30. The rounding up above matters here: 1 minute gives 2 hundredths and
    // comes back as 1, where 1 hundredth would give 0.
    const long long m = (r % 100) * 60 / 100;
    if (hours) *hours = static_cast<int>(std::clamp<long long>(h, INT32_MIN, INT32_MAX));
    if (minutesOut) *minutesOut = static_cast<int>(m);
    return 1;
}

double xyHoursMinutesToMinutes(int hours, int minutes) { return hours * 60.0 + minutes; }
