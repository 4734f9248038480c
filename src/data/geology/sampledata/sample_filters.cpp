// The sample-profile filters and the filtering of whole sample data set
// lists into the data sets of a 3D scatter set.
#include "data/geology/sampledata/sample_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "data/datasets/dataset.h"
#include "foundation/geom3d.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "data/interp/scatter/scatter.h"
#include "foundation/messages.h"

// The starting numbers barely touch a profile: a window of 1 averages each point with itself, a
// skip of 0 keeps every point, and an angle limit of 0 lets every angle pass. A deviation of 0
// percent drops just those points that coincide with both neighbours.
FilterOptions bhDefaultFilterOptions() {
    FilterOptions o{};
    o.method = bhfAverage;
    o.averageCount = 1;
    o.skipCount = 0;
    o.removeAngleDeviations = 1;
    o.minAngleDeviation = 0.0;
    o.removeValueDeviations = 1;
    o.maxDeviationPercent = 0.0;
    return o;
}

namespace {

// Method 0 on one array: consecutive windows of `window` points averaged
// into one, the last window possibly shorter.
void averageArray(const double* in, int n, int window, bool keepEnds, std::vector<double>& out) {
    // With keepEnds the first and last points are copied and only those between are averaged. Six
    // points and a window of 3 give point 0, the mean of points 1 to 3, point 4 alone, and point
    // 5.
    out.clear();
    if (n <= 0) return;
    // Two points or fewer are all ends. Without this return, a single point would be written
    // twice.
    if (keepEnds && n <= 2) {
        out.assign(in, in + n);
        return;
    }
    const int first = keepEnds ? 1 : 0;
    const int last = keepEnds ? n - 2 : n - 1;
    if (keepEnds) out.push_back(in[0]);
    for (int i = first; i <= last; i += window) {
        const int end = std::min(last, i + window - 1);
        double sum = 0.0;
        for (int j = i; j <= end; ++j) sum += in[j];
        // Divided by the points really in the window, so a short last window is still a true mean.
        out.push_back(sum / (end - i + 1));
    }
    if (keepEnds) out.push_back(in[n - 1]);
}

// Method 1 on one array.
void skipArray(const double* in, int n, int skip, bool keepEnds, std::vector<double>& out) {
    // Without keepEnds the first point kept is index skip: with skip 2 and 7 points, indexes 2 and
    // 5. With keepEnds it starts at 0 and gives 0, 3 and 6.
    out.clear();
    if (n <= 0) return;
    const int step = skip + 1;
    if (!keepEnds) {
        for (int i = skip; i < n; i += step) out.push_back(in[i]);
        return;
    }
    out.push_back(in[0]);
    // Stops short of the last index, which is added below; otherwise a step landing on it would
    // write that point twice.
    for (int i = step; i < n - 1; i += step) out.push_back(in[i]);
    if (n > 1) out.push_back(in[n - 1]);
}

// Value and elevation differences are combined as plain numbers, so the units of the values affect
// which of the two dominates.
double stepLength(double v0, double e0, double v1, double e1) {
    return std::sqrt((v1 - v0) * (v1 - v0) + (e1 - e0) * (e1 - e0));
}

// Method 2: points as (value, elevation) pairs.
void deviationFilter(const double* values, const double* elevations, int n, const FilterOptions& o,
                     std::vector<double>& outV, std::vector<double>& outE) {
    // The output starts as a full copy, so the early return hands the profile back unchanged.
    // Fewer than three points have no inner point to test.
    outV.assign(values, values + n);
    outE.assign(elevations, elevations + n);
    if ((!o.removeAngleDeviations && !o.removeValueDeviations) || n < 3) return;

    // The points the jump test looks at: the angle test's survivors, or all.
    std::vector<double> tv, te;
    if (o.removeAngleDeviations) {
        tv.push_back(values[0]);
        te.push_back(elevations[0]);
        for (int i = 1; i <= n - 2; ++i) {
            Mpoint3 a{}, b{};
            // a is the direction into point i and b the direction out of it, so their angle is the
            // turn at i: 0 on a straight run, 90 at a right-angled bend. The neighbours are those
            // of the original profile, even when one of them has been dropped.
            gmNormalizeVector(values[i] - values[i - 1], elevations[i] - elevations[i - 1], 0.0, &a);
            gmNormalizeVector(values[i + 1] - values[i], elevations[i + 1] - elevations[i], 0.0, &b);
            // Rounding can push the dot product of parallel steps past 1.
            const double dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
            // acos gives radians; the factor turns them into degrees, the unit minAngleDeviation
            // is compared in.
            const double angle = std::acos(dot) * 57.29577950560105;
            if (angle >= o.minAngleDeviation) {
                tv.push_back(values[i]);
                te.push_back(elevations[i]);
            }
        }
        tv.push_back(values[n - 1]);
        te.push_back(elevations[n - 1]);
    } else {
        tv = outV;
        te = outE;
    }
    if (!o.removeValueDeviations) {
        outV = std::move(tv);
        outE = std::move(te);
        return;
    }
    const int m = static_cast<int>(tv.size());
    double longest = -1e37;
    // Both ends are always in tv, so there is at least one step to measure.
    for (int i = 1; i < m; ++i) longest = std::max(longest, stepLength(tv[i - 1], te[i - 1], tv[i], te[i]));
    // The limit is a share of the longest step among the points tested. With a longest step of 8
    // and 25 percent it is 2: an inner point with steps of 1.5 and 2 goes, one with 1.5 and 2.1
    // stays.
    const double limit = o.maxDeviationPercent * longest / 100.0;
    outV.assign(1, tv[0]);
    outE.assign(1, te[0]);
    for (int i = 1; i <= m - 2; ++i) {
        // The steps run between neighbours in tv, so dropping a point here does not change the
        // test of the next one.
        const double before = stepLength(tv[i - 1], te[i - 1], tv[i], te[i]);
        const double after = stepLength(tv[i], te[i], tv[i + 1], te[i + 1]);
        if (std::max(before, after) > limit) {
            outV.push_back(tv[i]);
            outE.push_back(te[i]);
        }
    }
    // The last point is kept untested, as the first was, so the profile keeps its full extent.
    outV.push_back(values[n - 1]);
    outE.push_back(elevations[n - 1]);
}

}  // namespace

// Values and elevations pass through the same index pattern, so entry i of one output belongs to
// entry i of the other. The deviation method keeps both ends whatever keepEnds says, and an
// unknown method averages. On 0, *count is not written.
int bhNewFilter(const double* values, const double* elevations, int n, std::vector<double>& outValues,
                std::vector<double>& outElevations, int* count, FilterOptions options, int keepEnds) {
    if (n < 0) n = 0;
    try {
        switch (options.method) {
            case bhfSkip: {
                // A negative skip would step backwards for ever.
                const int skip = std::max(0, options.skipCount);
                skipArray(values, n, skip, keepEnds != 0, outValues);
                skipArray(elevations, n, skip, keepEnds != 0, outElevations);
                break;
            }
            case bhfDeviation:
                deviationFilter(values, elevations, n, options, outValues, outElevations);
                break;
            default: {
                // A window of 0 would never move on.
                const int window = std::max(1, options.averageCount);
                averageArray(values, n, window, keepEnds != 0, outValues);
                averageArray(elevations, n, window, keepEnds != 0, outElevations);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhNewFilter");
        return 0;
    }
    if (count) *count = static_cast<int>(outValues.size());
    return 1;
}

// Finds a value at each kept elevation, by matching a sample or interpolating between two. Both
// lists must run downwards, since i and j only move forward; a kept elevation that is never
// reached keeps the value 0.
int bhiFilterDataset(const double* elevations, int n, const double* kept, int keptCount, const double* values,
                     std::vector<double>& out) {
    try {
        out.assign(static_cast<std::size_t>(std::max(0, keptCount)), 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiFilterDataset");
        return 0;
    }
    int j = 0;
    for (int i = 0; i < n && j < keptCount; ++i) {
        // Several kept elevations can lie between the same two samples, so j moves on while i
        // stays.
        while (j < keptCount) {
            const double k = kept[j];
            // The tolerance takes over a sample's own value without interpolation; this also
            // serves the last sample, which has no next one.
            if (std::fabs(k - elevations[i]) < 1e-7) {
                out[j++] = values[i];
            } else if (i + 1 < n && elevations[i + 1] < k) {
                // Linear between sample i and the one below: elevations 10 and 8 with values 1 and
                // 5, asked at 9, give 1 + 1 * 4 / 2 = 3.
                out[j++] = values[i] + (elevations[i] - k) * (values[i + 1] - values[i]) /
                                           (elevations[i] - elevations[i + 1]);
            } else {
                break;
            }
        }
    }
    return 1;
}

// A data set holds the samples of all holes end to end; a hole with first index 4 and 3 samples
// takes entries 4 to 6. The stretch is cut at the end of the array, so callers must check the
// length they get.
void bhiSliceBoreholeValues(const Borehole* borehole, const std::vector<float>& all, std::vector<double>& out) {
    out.clear();
    if (!borehole || borehole->sampleCount <= 0 || borehole->firstSampleIndex < 0) return;
    const std::size_t from = static_cast<std::size_t>(borehole->firstSampleIndex);
    if (from >= all.size()) return;
    const std::size_t to = std::min(all.size(), from + static_cast<std::size_t>(borehole->sampleCount));
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to));
}

bool bhiReadAllBoreholeValues(const DataSet* dataSet, std::vector<float>& out) {
    return bhiReadSampleValues(dataSet, bhCountAllSamplePoints(boreholeList), out);
}

int bhGetArrayFromBoreholeDataset(const Borehole* borehole, const DataSet* dataSet, std::vector<double>& out) {
    // A missing hole or data set, or a hole without samples, counts as success with an empty
    // result.
    if (!borehole || !dataSet || borehole->sampleCount <= 0) {
        out.clear();
        out.shrink_to_fit();
        return 1;
    }
    try {
        std::vector<float> all;
        if (!bhiReadSampleValues(dataSet, bhCountAllSamplePoints(boreholeList), all)) {
            gnOutOfMemory("bhGetArrayFromBoreholeDataset");
            return 0;
        }
        bhiSliceBoreholeValues(borehole, all, out);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhGetArrayFromBoreholeDataset");
        return 0;
    }
    return 1;
}

namespace {

// Writes one produced data set: a one-step file of the 3D scatter kind.
bool writeFilteredDataSet(DataSetList* dst, const std::string& name, const std::vector<float>& values,
                          std::uint32_t scatterId, DataSet** made) {
    *made = bhiWriteSampleDataSet(dst, name, values, dok3DScatter, static_cast<int>(scatterId));
    return *made != nullptr;
}

}  // namespace

// Works in three stages: read the sources, filter hole by hole into produced, then write. A
// failure in the first two leaves dst untouched, while a failed write leaves the data sets already
// written in it.
bool bhFilterDatasetList(DataSetList* dst, const DataSetList* src, FilterOptions options, bool allDataSets,
                         const DataSet* selected) {
    if (!dst || !src) return false;
    std::vector<const DataSet*> sources;
    if (allDataSets) {
        for (const DataSet* d = src->first; d; d = d->next) sources.push_back(d);
    } else if (selected) {
        sources.push_back(selected);
    }
    if (sources.empty()) return true;
    // Without a selection the first source supplies the profile.
    if (!selected) selected = sources.front();
    const int total = bhCountAllSamplePoints(boreholeList);

    std::vector<std::vector<float>> produced(sources.size());
    try {
        // Every data set is read once for all holes; each hole takes its stretch.
        std::vector<std::vector<float>> all(sources.size());
        std::vector<float> selectedAll;
        for (std::size_t s = 0; s < sources.size(); ++s)
            if (!bhiReadSampleValues(sources[s], total, all[s])) return false;
        for (auto& p : produced) p.reserve(static_cast<std::size_t>(std::max(0, total)));
        // The deviation filter chooses points by their values, so each data set would keep
        // different ones. The selected data set decides for all, and the others are resampled at
        // the elevations it kept. The average and skip methods go by position alone and need no
        // such guide.
        const bool profileFromSelected = allDataSets && options.method == bhfDeviation;
        if (profileFromSelected) {
            // The selected data set may lie outside the source list, and is then read on its own.
            const auto it = std::find(sources.begin(), sources.end(), selected);
            if (it != sources.end()) {
                selectedAll = all[static_cast<std::size_t>(it - sources.begin())];
            } else if (!bhiReadSampleValues(selected, total, selectedAll)) {
                return false;
            }
        }
        std::vector<double> elev, vals, fv, fe, own;
        for (const Borehole* b = boreholeList; b; b = b->next) {
            if (b->sampleCount <= 0) continue;
            elev.clear();
            for (int i = 0; i < b->sampleCount && i < static_cast<int>(b->samplePoints.size()); ++i)
                elev.push_back(b->samplePoints[static_cast<std::size_t>(i)].z);
            const int n = static_cast<int>(elev.size());
            int k = 0;
            if (profileFromSelected) {
                bhiSliceBoreholeValues(b, selectedAll, vals);
                // A hole lacking selected values is left out of every data set, so the produced
                // arrays stay equally long.
                if (static_cast<int>(vals.size()) < n) continue;
                if (!bhNewFilter(vals.data(), elev.data(), n, fv, fe, &k, options, 1)) return false;
                for (std::size_t s = 0; s < sources.size(); ++s) {
                    bhiSliceBoreholeValues(b, all[s], own);
                    // Padded with zeros because bhiFilterDataset reads n values through the bare
                    // pointer.
                    if (static_cast<int>(own.size()) < n) own.resize(static_cast<std::size_t>(n), 0.0);
                    // fv is reused as output, which is possible because only the elevations in fe
                    // are still needed, and they serve each data set in turn.
                    if (!bhiFilterDataset(elev.data(), n, fe.data(), k, own.data(), fv)) return false;
                    for (double v : fv) produced[s].push_back(static_cast<float>(v));
                }
            } else {
                for (std::size_t s = 0; s < sources.size(); ++s) {
                    bhiSliceBoreholeValues(b, all[s], vals);
                    if (static_cast<int>(vals.size()) < n) vals.resize(static_cast<std::size_t>(n), 0.0);
                    if (!bhNewFilter(vals.data(), elev.data(), n, fv, fe, &k, options, 1)) return false;
                    for (double v : fv) produced[s].push_back(static_cast<float>(v));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhFilterDatasetList");
        return false;
    }

    const std::uint32_t scatterId = sc3DScatterSets.active ? sc3DScatterSets.active->id : 0;
    const std::string activeName = src->active ? src->active->name : std::string();
    // s is unsigned, so it is tested before it is lowered: the loop runs from the last source down
    // to index 0 and then ends.
    for (std::size_t s = sources.size(); s-- > 0;) {
        DataSet* made = nullptr;
        if (!writeFilteredDataSet(dst, sources[s]->name, produced[s], scatterId, &made)) return false;
        // A single filtered data set becomes active at once. With all of them, the active one is
        // found by its name matching that of the source list's active data set.
        if (!allDataSets || (src->active && made->name == activeName)) dst->active = made;
    }
    return true;
}
