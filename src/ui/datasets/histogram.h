// The histogram of a data set's active time step in the Data Set Info
// dialog: its breaks, its counts and the editor of explicit cut-offs.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/display_style.h"

// n + 1 breaks of n equal intervals from `minimum` to `maximum`, the last one
// exactly `maximum`. n is held to 1..100: no interval count divides by zero.
std::vector<double> fniComputeHistogramBreaks(double minimum, double maximum, int n);

// Whether a step's range is too small to show: the tolerance follows the
// size of the minimum (1e-6 above 1e6, 1e-16 down to 1e-6, 1e-37 below).
bool fniHistogramValuesEqual(double minimum, double maximum);

// The count of values in each interval: a value goes to the first interval
// j with breaks[j] <= v < breaks[j + 1]; the last interval also keeps its
// upper bound, so the step's maximum is counted. Values in no interval are
// left out. Cut-offs out of order are taken as they stand.
std::vector<double> fniCountHistogramValues(const std::vector<double>& values, const std::vector<double>& breaks);

// The Histogram Intervals sheet's edits on the cut-offs, at row `row`; each
// returns the row that stays current. Add Above puts the new row at `row`
// (the mean of its neighbours, half the row below on the first row), Add
// Below after it (the mean of its neighbours, twice the row on the last
// row). Delete keeps at least two rows.
int fniAddCutoffAbove(std::vector<double>* cutoffs, int row);
int fniAddCutoffBelow(std::vector<double>* cutoffs, int row);
int fniDeleteCutoff(std::vector<double>* cutoffs, int row);

// Dialog 194 on count + 1 cut-offs. True on OK with the edited cut-offs and
// the new interval count (rows - 1); false on Cancel with both as they were.
bool fniGetIntervals(std::vector<double>* cutoffs, int* count);

struct DataSet;

// What the histogram of a data set's active step shows.
struct FnHistogram {
    bool allEqual = false;       // the step's range is too small: no bars
    std::vector<double> counts;  // one a interval, divided by the value count when normalised
    double top = 0.0;            // top of the y range: the largest count, 1 when normalised
};

// The active step of the data set (kind 1000 scalar, else vector
// magnitudes). Automatic: the breaks become `count` equal intervals of the
// step's stored range; otherwise they are used as given. Inactive values are
// counted too. False when the step cannot be read: nothing is shown.
bool fniComputeHistogram(const DataSet* dataSet, int kind, int valueCount, int cellCount, bool automatic, int count,
                         bool normalise, std::vector<double>* breaks, FnHistogram* out);

// The histogram's settings: program-wide, kept for the whole run and not
// saved.
struct FnHistogramSettings {
    DisplayStyle outline;           // set to shown, colour 1, width 1, solid when the Info dialog first opens
    bool outlineSet = false;        // whether that first opening has happened
    BYTE fill = 1;
    std::int32_t fillColour = 9;
    std::int32_t fillPattern = 0;
    std::int32_t mode = 0;          // 0 automatic intervals, 1 specified cut-offs
    std::int32_t automaticCount = 20;  // 0 to 100
    BYTE normalise = 0;
    bool specifiedSet = false;      // the cut-offs were taken from the breaks the first time they were asked for
    std::vector<double> specified;  // specifiedCount + 1 cut-offs
    int specifiedCount = 0;
    std::vector<double> breaks;     // count + 1 breaks of the last drawing
    int count = 20;
};
extern FnHistogramSettings fnHistogramSettings;

// Draws the histogram of the data set's active step (kind 1000 scalar,
// else vector magnitudes) into the canvas: "All values are equal." for a
// step without range, else a chart titled "Histogram" with the bars. In
// automatic mode the breaks are rebuilt as `count` equal intervals. False
// when the step cannot be read.
bool fniDrawHistogram(int window, int control, const DataSet* dataSet, int kind, int valueCount, int cellCount,
                      const DisplayStyle* outline, bool fill, int fillColour, int fillPattern, bool automatic,
                      std::vector<double>* breaks, int count, bool normalise);
