// The statistics of the Data Set Info dialog over the active values of a
// data set's active time step.
#include "data/datasets/dataset_statistics.h"

#include <cmath>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/datasets/datum_active.h"
#include "data/common/module_codes.h"

// Scalars are moved straight into the result, while vectors are read into a local buffer and
// reduced to one magnitude per value, so callers handle both kinds alike.
bool fniReadStep(const DataSet* d, const DataSetTimeStep* s, bool vector, int valueCount, int cellCount,
                 std::vector<float>& magnitudes, std::vector<std::uint8_t>& flags) {
    std::vector<float> values;
    const bool ok = vector ? fnGetVectorDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount,
                                                           values, flags)
                           : fnGetScalarDataFromBinaryFile(d->fileName.c_str(), s->fileOffset, valueCount, cellCount,
                                                           values, flags);
    if (!ok) return false;
    if (!vector) {
        magnitudes = std::move(values);
        return true;
    }
    // Components lie together, three floats to a vector: 6 floats give 2 magnitudes, the second
    // from values 3, 4 and 5.
    magnitudes.resize(values.size() / 3);
    for (std::size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = fnVectorMagnitude(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    return true;
}

namespace {

// A step without flags counts every value. The empty test must come first, since the kind's rule
// may index the flags, which are looked up for the current module.
bool fniActive(const std::vector<std::uint8_t>& flags, int index) {
    return flags.empty() || gnIsDatumActive(index, flags.data(), ModuleCode);
}

bool fniCellCentredGrid() {
    return (ModuleCode == 7 && gd2DGrid.type == 1) || (ModuleCode == 10 && gd3DGrid.type == 1);
}

}  // namespace

// With 4 digits the lower limit is 0.001, so 0.0005 takes exponent form and 0.25 does not; zero
// fails the 1e-30 test and stays plain.
bool fniShowInExponentForm(double value, int digits) {
    const double a = std::fabs(value);
    return a > 1e6 || (a > 1e-30 && a < 1.0 / std::pow(10.0, digits - 1));
}

bool fniComputeDataSetStatistics(DataSet* d, int kind, int valueCount, int cellCount, FnDataSetStatistics* out) {
    *out = FnDataSetStatistics{};
    // The result is already cleared here, so a null data set or one without an active step leaves
    // zeros.
    if (!d || !d->activeTimeStep) return false;
    const bool vector = kind == 2000;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    const DataSetTimeStep* active = d->activeTimeStep;
    out->minimum = active->min;
    out->maximum = active->max;
    out->dataSetMinimum = d->min;
    out->dataSetMaximum = d->max;
    if (fniCellCentredGrid()) {
        // The stored ranges may hold inactive cells: take them again.
        double allLo = 1e37, allHi = -1e37;
        // A step with no active value keeps lo at 1e37 and hi at -1e37, which leaves the overall
        // range unchanged.
        for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next) {
            if (!fniReadStep(d, s, vector, valueCount, cellCount, values, flags)) return false;
            double lo = 1e37, hi = -1e37;
            for (int i = 0; i < static_cast<int>(values.size()); ++i) {
                if (!fniActive(flags, i)) continue;
                lo = std::fmin(lo, values[static_cast<std::size_t>(i)]);
                hi = std::fmax(hi, values[static_cast<std::size_t>(i)]);
            }
            if (s == active) out->minimum = lo, out->maximum = hi;
            allLo = std::fmin(allLo, lo);
            allHi = std::fmax(allHi, hi);
        }
        out->dataSetMinimum = allLo;
        out->dataSetMaximum = allHi;
    }
    // The loop above reuses these buffers and ends on the last step, so the active step is read
    // again.
    if (!fniReadStep(d, active, vector, valueCount, cellCount, values, flags)) return false;
    out->currentTime = active->time;
    out->flagsExist = !flags.empty();
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        if (fniActive(flags, i)) sum += values[static_cast<std::size_t>(i)], ++n;
    out->activeCount = n;
    // Stopping here avoids a division by zero; the ranges, time and flag state are already set.
    if (n == 0) return true;
    out->mean = sum / n;
    // Sample deviation, divided by n - 1: values 1, 2, 3 have mean 2 and squares summing to 2,
    // giving 1.
    if (n > 1) {
        double squares = 0.0;
        for (int i = 0; i < static_cast<int>(values.size()); ++i)
            if (fniActive(flags, i)) {
                const double e = out->mean - values[static_cast<std::size_t>(i)];
                squares += e * e;
            }
        out->deviation = std::sqrt(squares / (n - 1));
    }
    return true;
}
