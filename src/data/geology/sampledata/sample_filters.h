// Thinning and smoothing of borehole sample profiles before they become
// scatter points or contacts. A profile is two parallel arrays, values and
// elevations, in the stored order of the samples (top to bottom).
#pragma once

#include <cstdint>
#include <vector>

struct Borehole;
struct DataSet;
struct DataSetList;

enum BhFilterMethod : std::int32_t {
    bhfAverage = 0,    // "Reduce by averaging points"
    bhfSkip = 1,       // "Reduce by skipping points"
    bhfDeviation = 2,  // "Reduce using deviations"
};

struct FilterOptions {
    std::int32_t method;
    std::int32_t averageCount;  // points averaged into one (method 0)
    std::int32_t skipCount;     // points dropped between two kept ones (method 1)
    std::uint8_t removeAngleDeviations;
    double minAngleDeviation;  // degrees
    std::uint8_t removeValueDeviations;
    double maxDeviationPercent;  // of the longest step of the profile
};

// Averaging by 1 with both deviation tests on: the profile comes back as it was.
FilterOptions bhDefaultFilterOptions();

// Filters the profile of n points into outValues / outElevations (replaced,
// both *count long). keepEnds keeps the first and last points as they are
// and averages or skips only the inner ones. A window below 1 counts as 1
// and a negative skip as 0. 1, or 0 after the out-of-memory report.
int bhNewFilter(const double* values, const double* elevations, int n, std::vector<double>& outValues,
                std::vector<double>& outElevations, int* count, FilterOptions options, int keepEnds);

// For each kept elevation, the value of a second data set there: its own
// value where the elevation is a sample's, else the linear interpolation
// between the two samples around it. The full elevations run downward.
int bhiFilterDataset(const double* elevations, int n, const double* kept, int keptCount, const double* values,
                     std::vector<double>& out);

// The hole's stretch of the data set's values. Without hole, data set or
// samples, out is emptied and the result is 1. 0 after the out-of-memory
// report (or the read's own message).
int bhGetArrayFromBoreholeDataset(const Borehole* borehole, const DataSet* dataSet, std::vector<double>& out);
// Every hole's values of the data set at once, for a caller that then
// takes each hole's stretch; false after the message.
bool bhiReadAllBoreholeValues(const DataSet* dataSet, std::vector<float>& out);
// The hole's stretch from the data set's values already read for all holes.
void bhiSliceBoreholeValues(const Borehole* borehole, const std::vector<float>& all, std::vector<double>& out);

// Filters every hole's samples of every data set of src (allDataSets) or of
// `selected` alone, and appends the results as new data sets of dst (in
// reverse order of src, object kind 3D scatter, tied to the active 3D
// scatter set). The one whose name is src's active one's (or the only one)
// becomes dst's active set. False after the message.
bool bhFilterDatasetList(DataSetList* dst, const DataSetList* src, FilterOptions options, bool allDataSets,
                         const DataSet* selected);
