// Values of a data set between its time steps, for film loops and for
// whoever needs a data set at a time it has no step for.
#include "work/media/film/film_data.h"

#include <cmath>
#include <new>

#include "data/datasets/dataset.h"
#include "foundation/messages.h"

namespace {

// The resize gives both steps around a time the same length, which lets the caller blend them
// index by index. A failed read leaves the vectors as the reader left them.
bool flReadStep(const DataSet* d, const DataSetTimeStep* s, bool vector, int valueCount, int cellCount,
                std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    const bool ok = vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount,
                                                           values, flags)
                           : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount,
                                                           values, flags);
    // A step with fewer values than asked for is padded with zeros and a longer one is cut;
    // vectors take three floats per value.
    if (ok) values.resize(static_cast<std::size_t>(valueCount) * (vector ? 3 : 1), 0.0f);
    return ok;
}

// Finds the steps around t, then reads one step or blends two. The outputs are emptied first, and
// outFlags is filled only on success.
bool flDataAtTime(double t, DataSet* d, int valueCount, bool vector, std::vector<float>& out,
                  std::vector<std::uint8_t>* outFlags, int cellCount, const char* name) {
    out.clear();
    if (outFlags) outFlags->clear();
    if (!d || !d->timeSteps || valueCount < 0) return false;
    try {
        const DataSetTimeStep* previous = nullptr;
        const DataSetTimeStep* s = d->timeSteps;
        // Relies on steps linked in rising time: it stops at the first one at or after t, with
        // previous the last one before it.
        while (s && !(std::fabs(s->time - t) <= 1e-20 || s->time > t)) {
            previous = s;
            s = s->next;
        }
        std::vector<std::uint8_t> flags;
        // Exact, before the first step or past the last: one step as it is.
        const DataSetTimeStep* exact = !s ? previous : (!previous || std::fabs(s->time - t) <= 1e-20) ? s : nullptr;
        if (exact) {
            if (!flReadStep(d, exact, vector, valueCount, cellCount, out, flags)) return false;
            if (outFlags) *outFlags = std::move(flags);
            return true;
        }
        std::vector<float> before, after;
        std::vector<std::uint8_t> flagsBefore, flagsAfter;
        if (!flReadStep(d, previous, vector, valueCount, cellCount, before, flagsBefore) ||
            !flReadStep(d, s, vector, valueCount, cellCount, after, flagsAfter))
            return false;
        // Here previous->time < t < s->time, so the divisor is positive. With steps at 10 and 20
        // and t = 12.5, w is 0.25: a quarter of the later step plus three quarters of the earlier.
        const double w = (t - previous->time) / (s->time - previous->time);
        out.resize(before.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<float>(after[i] * w + before[i] * (1.0 - w));
        if (outFlags) {
            // Active where each step that has flags says so.
            if (flagsBefore.empty()) {
                *outFlags = std::move(flagsAfter);
            } else {
                *outFlags = std::move(flagsBefore);
                // Past the end of the shorter list the earlier step's flags stand unchanged.
                for (std::size_t i = 0; i < outFlags->size() && i < flagsAfter.size(); ++i)
                    (*outFlags)[i] = ((*outFlags)[i] && flagsAfter[i]) ? 1 : 0;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The failure may come midway through the blend, so partial values are dropped.
        out.clear();
        gnOutOfMemory(name);
        return false;
    }
}

}  // namespace

bool flGetScalarDataAtTime(double time, DataSet* dataSet, int valueCount, std::vector<float>& values,
                           std::vector<std::uint8_t>* flags, int cellCount) {
    return flDataAtTime(time, dataSet, valueCount, false, values, flags, cellCount, "flGetScalarDataAtTime");
}

bool flGetVectorDataAtTime(double time, DataSet* dataSet, int valueCount, std::vector<float>& values) {
    return flDataAtTime(time, dataSet, valueCount, true, values, nullptr, 0, "flGetVectorDataAtTime");
}
