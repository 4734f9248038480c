// The histogram's breaks and counts, and the Histogram Intervals dialog that
// edits an explicit list of cut-offs.
#include "ui/datasets/histogram.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

// For 0 to 10 and n = 4 the breaks are 0, 2.5, 5, 7.5 and 10. Each is computed from the minimum
// rather than from its predecessor, so rounding does not add up along the row.
std::vector<double> fniComputeHistogramBreaks(double minimum, double maximum, int n) {
    n = std::clamp(n, 1, 100);
    std::vector<double> breaks(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) breaks[static_cast<std::size_t>(i)] = minimum + i * (maximum - minimum) / n;
    // Set directly, since the formula could round to just below the maximum and the largest value
    // would then fall in no interval.
    breaks[static_cast<std::size_t>(n)] = maximum;
    return breaks;
}

// The minimum alone picks the tolerance. 2000000 and 2000000.0000005 count as equal, their
// difference of 5e-7 being under 1e-6; any negative minimum takes the smallest tolerance.
bool fniHistogramValuesEqual(double minimum, double maximum) {
    double tolerance = 1e-37;
    if (minimum > 1e6)
        tolerance = 1e-6;
    else if (minimum > 1e-6)
        tolerance = 1e-16;
    return std::fabs(maximum - minimum) < tolerance;
}

// Fewer than two breaks give an empty result. The counts are doubles so that normalising can
// divide them in place.
std::vector<double> fniCountHistogramValues(const std::vector<double>& values, const std::vector<double>& breaks) {
    if (breaks.size() < 2) return {};
    const std::size_t n = breaks.size() - 1;
    std::vector<double> counts(n, 0.0);
    for (const double v : values) {
        for (std::size_t j = 0; j < n; ++j) {
            const bool last = j + 1 == n;
            // With breaks 0, 5, 10 the value 5 goes to the second interval, and 10 does too
            // through the test for the last one. A NaN fails every comparison and is left out.
            if (breaks[j] <= v && (v < breaks[j + 1] || (last && v == breaks[j + 1]))) {
                counts[j] += 1.0;
                // Stops at the first match, so a value is counted once even when unordered
                // cut-offs make intervals overlap.
                break;
            }
        }
    }
    return counts;
}

namespace {

// A new cut-off above or below `row` (clamped to the sheet): the mean of its
// new neighbours, or at the first row half the row below, at the last row
// twice the row above. An empty sheet gets one row of 0.
int fniAddCutoff(std::vector<double>* cutoffs, int row, bool below) {
    if (cutoffs->empty()) {
        cutoffs->push_back(0.0);
        return 0;
    }
    const int last = static_cast<int>(cutoffs->size()) - 1;
    row = std::clamp(row, 0, last);
    const auto at = static_cast<std::size_t>(row);
    const double here = (*cutoffs)[at];
    // From 10, 20, 40: above row 0 gives 5, above row 1 gives 15, below row 1 gives 30, below row
    // 2 gives 80.
    double value = 0.0;
    if (below)
        value = row == last ? here * 2.0 : (here + (*cutoffs)[at + 1]) / 2.0;
    else
        value = row == 0 ? here / 2.0 : ((*cutoffs)[at - 1] + here) / 2.0;
    // Above inserts at the row itself, so the returned row is the new cut-off; below inserts after
    // it, so the returned row is still the one the user was on.
    cutoffs->insert(cutoffs->begin() + row + (below ? 1 : 0), value);
    return row;
}

}  // namespace

int fniAddCutoffAbove(std::vector<double>* cutoffs, int row) { return fniAddCutoff(cutoffs, row, false); }

int fniAddCutoffBelow(std::vector<double>* cutoffs, int row) { return fniAddCutoff(cutoffs, row, true); }

int fniDeleteCutoff(std::vector<double>* cutoffs, int row) {
    const int rows = static_cast<int>(cutoffs->size());
    // Two cut-offs bound the one interval that must remain, so the request is ignored and only a
    // valid row comes back, 0 for an empty sheet.
    if (rows <= 2) return std::clamp(row, 0, std::max(rows - 1, 0));
    row = std::clamp(row, 0, rows - 1);
    cutoffs->erase(cutoffs->begin() + row);
    // rows - 2 is the last index after the removal: deleting row 3 of 4 makes row 2 current.
    return std::min(row, rows - 2);
}

namespace {

constexpr int kIntervalsDialog = 194;
constexpr int kCutoffSheet = 6;
constexpr int kDigits = 4;

// The sheet shows the cut-offs one a row, titled from "1".
void fniShowCutoffs(const std::vector<double>& cutoffs, int currentRow) {
    const int rows = static_cast<int>(cutoffs.size());
    tkSetSheetSize(kIntervalsDialog, kCutoffSheet, 1, rows);
    for (int r = 0; r < rows; ++r)
        tkSetSheetRowTitle(kIntervalsDialog, kCutoffSheet, r, std::to_string(r + 1).c_str());
    const double* column[1] = {cutoffs.data()};
    if (rows > 0) tkSetSheetReals(kIntervalsDialog, kCutoffSheet, 1, rows, 0, 0, column, kDigits);
    tkSetSheetCurrentCell(kIntervalsDialog, kCutoffSheet, 0, currentRow);
    // Greys the delete button at two rows, in step with the limit in fniDeleteCutoff.
    tkSetControlGreyed(kIntervalsDialog, 5, rows > 2 ? 0 : 1);
}

// The cut-offs as the user left them in the sheet.
void fniReadCutoffs(std::vector<double>* cutoffs) {
    // Reads straight into the vector, which must still have the size last given to fniShowCutoffs
    // so that its rows match the sheet's.
    double* column[1] = {cutoffs->data()};
    if (!cutoffs->empty())
        tkGetSheetReals(kIntervalsDialog, kCutoffSheet, 1, static_cast<int>(cutoffs->size()), 0, 0, column);
}

int fniCurrentRow() {
    int id = 0, column = 0, row = 0;
    tkGetSheetCurrentCell(kIntervalsDialog, &id, &column, &row);
    return row;
}

}  // namespace

// Edits a copy of at most count + 1 cut-offs: a count of 3 on a list of 10 takes the first 4.
// Codes 3, 4 and 5 add above, add below and delete; after each one the whole sheet is written
// again.
bool fniGetIntervals(std::vector<double>* cutoffs, int* count) {
    // The caller's array is only touched on OK: Cancel leaves it and the
    // count exactly as they were.
    std::vector<double> working(cutoffs->begin(),
                                cutoffs->begin() + std::min<std::size_t>(cutoffs->size(),
                                                                         static_cast<std::size_t>(std::max(*count, 0)) + 1));
    tkSetSheetColumnTitle(kIntervalsDialog, kCutoffSheet, 0, "Cutoffs");
    tkSetSheetColumnWidth(kIntervalsDialog, kCutoffSheet, 0, 85);
    fniShowCutoffs(working, 0);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kIntervalsDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_ENTER) {
            fniReadCutoffs(&working);
            ok = true;
            break;
        }
        if (code < 3 || code > 5) continue;
        // Fetches what the user has typed before the edit; otherwise fniShowCutoffs would
        // overwrite it with the older values.
        fniReadCutoffs(&working);
        const int row = fniCurrentRow();
        int current = row;
        if (code == 3)
            current = fniAddCutoffAbove(&working, row);
        else if (code == 4)
            current = fniAddCutoffBelow(&working, row);
        else
            current = fniDeleteCutoff(&working, row);
        fniShowCutoffs(working, current);
    }
    tkCloseWindow(kIntervalsDialog);
    if (!ok) return false;
    *cutoffs = std::move(working);
    *count = static_cast<int>(cutoffs->size()) - 1;
    return true;
}

bool fniComputeHistogram(const DataSet* d, int kind, int valueCount, int cellCount, bool automatic, int count,
                         bool normalise, std::vector<double>* breaks, FnHistogram* out) {
    *out = FnHistogram{};
    if (!d || !d->activeTimeStep) return false;
    const DataSetTimeStep* step = d->activeTimeStep;
    // Done before the test for equal values, so the caller has breaks even when no bars are shown.
    if (automatic) *breaks = fniComputeHistogramBreaks(step->min, step->max, count);
    // Decided from the stored range, so the step's values are not read for it.
    if (fniHistogramValuesEqual(step->min, step->max)) {
        out->allEqual = true;
        return true;
    }
    if (breaks->size() < 2) return false;
    std::vector<float> read;
    std::vector<std::uint8_t> flags;
    if (!fniReadStep(d, step, kind != dskScalar, valueCount, cellCount, read, flags)) return false;
    out->counts = fniCountHistogramValues(std::vector<double>(read.begin(), read.end()), *breaks);
    double largest = -1e37;
    for (const double c : out->counts) largest = std::max(largest, c);
    out->top = largest;
    // Divides by all values read, including those outside the cut-offs, so the shares can add up
    // to less than 1: 50 of 200 values give 0.25. The test for an empty step prevents a division
    // by zero.
    if (normalise && !read.empty()) {
        for (double& c : out->counts) c /= static_cast<double>(read.size());
        out->top = 1.0;
    }
    return true;
}
