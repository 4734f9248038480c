// The model's value at an observation point: a value of the compared data
// set of the point's coverage (its `dataSet` at step `obts`), taken from the
// nodes or cells around the point by inverse-distance weights, for each kind
// of compared object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

struct FeaturePoint;
struct GridCell;
struct Coverage;

// The value of a point outside the object or in an inactive element or cell
// (also where every candidate is flagged off in the step read): no value,
// not an error. Callers skip it.
constexpr double kObNoValue = -999999999.0;

// The four kinds (0 2D mesh, 1 2D grid, 2 3D mesh, 3 3D grid). The error
// flag is set, and the result is 0.0, when the coverage has no settings, no
// data set or one without steps, or when the step's values cannot be read
// (then after the Stop "Error getting scalar data for observation point",
// once per call). The point's x, y, z and coverage are read, and for the 3D
// grid its observation part's layer fields when it has one.
double obComputed2DMeshValue(const FeaturePoint* point, BYTE* error);
double obComputed2DGridValue(const FeaturePoint* point, BYTE* error);
double obComputed3DMeshValue(const FeaturePoint* point, BYTE* error);
double obComputed3DGridValue(const FeaturePoint* point, BYTE* error);
// The function of the coverage's object kind; the error flag for another.
double obComputedValue(const FeaturePoint* point, BYTE* error);

// w = 1/d² (1e10 for d² below 1e-20: the point is on the node or centre),
// times flags[flagIndex[i]] (0 or 1) when flags are given, then divided by
// the sum of all; every weight 0 when that sum is 0. False in that case.
bool obiInverseDistanceWeights(int n, const int* flagIndex, const double* d2, const std::uint8_t* flags,
                               double* weights);
// The sum of values[i] x weights[i] over the n candidates.
double obiWeightedSum(int n, const float* values, const double* weights);
// The id of the corner of the 3D grid cell nearest to the point (corner
// order, the first of equal distances); 0 without corners.
int obiNearestCellCorner(const GridCell* cell, double x, double y, double z);

// While one lives (the outermost of nested ones), computed values remember
// each point's location and candidates and the values already read per data
// set step: for one rebuild of the plots, one drawing of the targets, one
// export. A step is read once for every point located so far (the items
// they need, not the whole step), so points located ahead make one read of
// each step. Nothing is kept beyond it, so an edit between two user actions
// is always seen.
// Within a scope: the points located ahead, in an order in which each
// search starts near the one before (a walk through a large mesh from afar
// is long). Nothing without a scope.
void obPrelocatePoints(std::vector<const FeaturePoint*> points);
// Within a scope: the points located ahead in the order given, the order in
// which their values will be asked for (a mesh search starts where the one
// before ended, so the same order finds the same elements).
void obLocatePointsAhead(const std::vector<const FeaturePoint*>& points);

class ObValueScope {
public:
    ObValueScope();
    ~ObValueScope();
    ObValueScope(const ObValueScope&) = delete;
    ObValueScope& operator=(const ObValueScope&) = delete;

    struct State;

private:
    std::unique_ptr<State> own_;
};

// The coverage's compared data set and step brought to the active data set
// of its object and that data set's active step (a step not in its list
// gives the step count), unless the coverage compares a data set of its
// own choosing (`useSelectedDataSet`). Without an active data set the step
// stays.
void obSyncCurrentDataSet(Coverage* coverage);
// Unless the coverage compares a chosen data set: the per-data-set arrays
// brought to the object's list (new entries 0), and only the compared data
// set shown.
void obSyncCoverageShownDataSets(Coverage* coverage);
// The observed value of a point's current measurement: the series at the
// compared step for a transient type, else the measurement's value. False
// when the point has no observed current measurement.
bool obObservedValueOfPoint(const FeaturePoint* point, double* observed);
