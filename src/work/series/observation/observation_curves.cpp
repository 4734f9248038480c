/*
 * Builds the curves of a coverage's observation plots: computed against observed values,
 * residuals, error statistics, time series and profiles along arcs. obBuildPlotData opens a value
 * scope, brings the compared data set up to date, locates the points ahead and hands over to the
 * builder for the plot's kind. Computed values depend on the compared data set and step held in
 * the coverage's settings, so builders that go through several set those fields before asking for
 * values and have them put back on leaving. The statistics builders use the plot's own curve list
 * as workspace: they build the residual curve there for each step, sum it, then replace it with
 * the result. Curves are allocated with malloc and belong to the plot once pushed.
 */
#include "work/series/observation/observation_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"
#include "foundation/numeric.h"
#include "foundation/progress.h"
#include "data/series/observation/plot_records.h"
#include "work/series/observation/computed_values.h"
#include "work/series/observation/profile_walks.h"

namespace {

// A curve from obInitPlotCurve with room for n points (labels " "), or
// null after the out-of-memory report.
ObsPlotCurve* newCurve(int n, bool colours, const char* builder) {
    // Curves are plain malloc memory, so whatever releases one must use free, as freeCurve does.
    // obInitPlotCurve has to run before the arrays are allocated, because the failure path frees
    // all four pointers, including the colours that may never have been asked for.
    auto* c = static_cast<ObsPlotCurve*>(std::malloc(sizeof(ObsPlotCurve)));
    if (!c) {
        gnOutOfMemory(builder);
        return nullptr;
    }
    obInitPlotCurve(c);
    // A curve with no points is still a valid result: it gets no arrays and a count of 0, so loops
    // over it do nothing.
    if (n > 0) {
        c->x = static_cast<double*>(std::malloc(n * sizeof(double)));
        c->y = static_cast<double*>(std::malloc(n * sizeof(double)));
        c->labels = static_cast<char(*)[255]>(std::malloc(static_cast<std::size_t>(n) * 255));
        if (colours) c->colours = static_cast<std::int32_t*>(std::malloc(n * sizeof(std::int32_t)));
        if (!c->x || !c->y || !c->labels || (colours && !c->colours)) {
            std::free(c->x);
            std::free(c->y);
            std::free(c->labels);
            std::free(c->colours);
            std::free(c);
            gnOutOfMemory(builder);
            return nullptr;
        }
        for (int k = 0; k < n; ++k) std::snprintf(c->labels[k], 255, " ");
    }
    c->count = n;
    return c;
}

// Names longer than the field are cut.
void setName(char (&field)[255], const std::string& name) {
    // One byte is held back for the terminator, so at most 254 characters of the name are kept.
    const std::size_t n = std::min(name.size(), sizeof field - 1);
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}

// For a curve that has not been pushed; after push the plot's list refers to it and
// obFreePlotCurves releases it.
void freeCurve(ObsPlotCurve* c) {
    if (!c) return;
    std::free(c->x);
    std::free(c->y);
    std::free(c->labels);
    std::free(c->colours);
    std::free(c);
}

// Adds at the head, so the list reads in the reverse of the order of building, and the curve just
// built is plot->curves. sumResiduals and obBuildResidualVsObserved rely on that.
void push(ObservationPlot* plot, ObsPlotCurve* c) {
    c->next = plot->curves;
    plot->curves = c;
}

// Both tests run for every value, so the first one sets minimum and maximum alike. This needs a
// range that starts inverted, with the minimum above the maximum.
void takeX(ObsPlotCurve* c, double x) {
    if (x < c->xMin) c->xMin = x;
    if (x > c->xMax) c->xMax = x;
}
void takeY(ObsPlotCurve* c, double y) {
    if (y < c->yMin) c->yMin = y;
    if (y > c->yMax) c->yMax = y;
}

// Null when the plot, its coverage or the settings are missing; the builders take that as nothing
// to do.
ObservationSettings* settingsOf(const ObservationPlot* plot) {
    return plot && plot->coverage ? plot->coverage->observationSettings : nullptr;
}

const ObservationAtts* obsOf(const FeaturePoint* p) { return p->nodeData ? p->nodeData->atts.observation : nullptr; }

// The point's measurement of the active type, or null when the point has no observation part, the
// type is outside its measurements, or that measurement is not marked observed. Every pass that
// counts or fills points uses this one test, so their counts agree.
const ObservationMeasurement* observedMeasurement(const FeaturePoint* p, const ObservationSettings& s) {
    const ObservationAtts* obs = obsOf(p);
    const int m = s.activeType;
    if (!obs || !obs->measurements || m < 0 || m >= obs->measurementCount || !obs->measurements[m].observed)
        return nullptr;
    return &obs->measurements[m];
}

// The computed value at the point for the coverage's compared data set and
// step; no value where it cannot be computed.
double computedAt(const FeaturePoint* p) {
    BYTE error = 0;
    const double v = obComputedValue(p, &error);
    return error ? kObNoValue : v;
}

// Steps are addressed by their position in this list, so valid values of obts run from 0 to the
// count less 1. A null data set has 0 steps.
int stepCount(const DataSet* d) {
    int n = 0;
    for (const DataSetTimeStep* t = d ? d->timeSteps : nullptr; t; t = t->next) ++n;
    return n;
}

// Restores the compared data set and step when a builder leaves.
class ComparedKept {
public:
    // The computed-value functions take data set and step from the settings, so a builder has to
    // change them to read another step. Holding the old pair in an object puts it back on every
    // return, including those after a failed allocation. Create it before the first change to
    // either field.
    explicit ComparedKept(ObservationSettings* s) : s_(s), dataSet_(s->dataSet), step_(s->obts) {}
    ~ComparedKept() {
        s_->dataSet = dataSet_;
        s_->obts = step_;
    }
    ComparedKept(const ComparedKept&) = delete;
    ComparedKept& operator=(const ComparedKept&) = delete;

private:
    ObservationSettings* s_;
    DataSet* dataSet_;
    std::int32_t step_;
};

// ---- Statistics ----

struct Sums {
    // Running totals over one or more residual curves. noValue counts the points left out, which
    // statistics takes off the number of points.
    double error = 0.0, absolute = 0.0, squared = 0.0;
    int noValue = 0;
};

// Each field is kObNoStatistic when no residual had a value.
struct Statistics {
    double mean, meanAbsolute, rootMeanSquared;
};

// Adds one residual curve to the totals. A total whose flag is off in the plot stays 0, but points
// without a value are counted whatever the flags are. A null curve adds nothing.
void addResiduals(const ObservationPlot* plot, const ObsPlotCurve* residuals, Sums* sums) {
    for (int k = 0; residuals && k < residuals->count; ++k) {
        const double r = residuals->y[k];
        if (r == kObNoValue) {
            ++sums->noValue;
            continue;
        }
        if (plot->meanError) sums->error += r;
        if (plot->meanAbsoluteError) sums->absolute += std::fabs(r);
        if (plot->rootMeanSquaredError) sums->squared += r * r;
    }
}

Statistics statistics(const Sums& sums, int n, int steps) {
    // n is the number of points in each step's curve, so n times steps is the number of residuals
    // looked at. With 10 points, 3 steps and 4 missing values the divisor is 26. The product is
    // formed in 64 bits so that many points over many steps do not overflow.
    const long long valid = static_cast<long long>(n) * steps - sums.noValue;
    if (valid < 1) return {kObNoStatistic, kObNoStatistic, kObNoStatistic};
    const double v = static_cast<double>(valid);
    return {sums.error / v, sums.absolute / v, std::sqrt(sums.squared / v)};
}

// The residual curve of the compared data set and step summed; its point count.
int sumResiduals(ObservationPlot* plot, Sums* sums) {
    // Replaces the curves of the plot, so a caller must free the last residual curve before
    // pushing its own result. The point count is that of the observed points and does not change
    // with the step, which lets callers keep the count of the last call.
    obBuildResidualVsObserved(plot);
    addResiduals(plot, plot->curves, sums);
    return plot->curves ? plot->curves->count : 0;
}

// The curves of the three statistics whose flags are set, one point per
// entry, pushed so that the list reads root mean squared, mean absolute,
// mean error.
void statisticCurves(ObservationPlot* plot, const std::vector<double>& xs, const std::vector<Statistics>& stats,
                     const char* builder) {
    struct Which {
        BYTE on;
        const char* name;
        double Statistics::*field;
    };
    const Which which[3] = {{plot->meanError, "mean error", &Statistics::mean},
                            {plot->meanAbsoluteError, "mean absolute error", &Statistics::meanAbsolute},
                            {plot->rootMeanSquaredError, "root mean squared", &Statistics::rootMeanSquared}};
    const int n = static_cast<int>(stats.size());
    for (const Which& w : which) {
        if (!w.on) continue;
        ObsPlotCurve* c = newCurve(n, false, builder);
        // The curves already pushed stay in the plot.
        if (!c) return;
        std::snprintf(c->name, sizeof c->name, "%s", w.name);
        for (int k = 0; k < n; ++k) {
            c->x[k] = xs[k];
            c->y[k] = stats[k].*w.field;
            takeX(c, c->x[k]);
            takeY(c, c->y[k]);
        }
        push(plot, c);
    }
}

// ---- Profiles ----

std::vector<Mpoint3> arcPoints(const FeatureArc* arc) {
    // Begin node, vertices in list order, end node. Empty when either node is missing, which
    // intersectArc treats as no profile.
    std::vector<Mpoint3> points;
    if (!arc || !arc->beginNode || !arc->endNode) return points;
    points.push_back({arc->beginNode->x, arc->beginNode->y, arc->beginNode->z});
    for (const ArcVertex* v = arc->vertices; v; v = v->next)
        if (v->vertex) points.push_back({v->vertex->x, v->vertex->y, v->vertex->z});
    points.push_back({arc->endNode->x, arc->endNode->y, arc->endNode->z});
    return points;
}

// Equal but for the rounding of a trip through a grid's frame.
bool samePlace(const Mpoint3& a, const Mpoint3& b) {
    // The tolerance grows with the size of the coordinates, as rounding does: at x 500000 and y
    // 4000000 it is about 4.5e-6. The 1.0 keeps it above zero near the origin. z is not compared.
    const double scale = 1.0 + std::fabs(a.x) + std::fabs(a.y);
    return std::fabs(a.x - b.x) <= 1e-12 * scale && std::fabs(a.y - b.y) <= 1e-12 * scale;
}

using SegmentWalk = void (*)(Mpoint3, Mpoint3, std::vector<Mpoint3>&);

// Walks each segment of the arc through the object and joins the results into one run of points.
// On success the caller owns the malloc array and must free it; on failure the pointer is null and
// the count 0.
bool intersectArc(const FeatureArc* arc, Mpoint3** points, int* count, SegmentWalk walk, const char* name) {
    *points = nullptr;
    *count = 0;
    const std::vector<Mpoint3> arcXYZ = arcPoints(arc);
    if (arcXYZ.size() < 2) return false;
    std::vector<Mpoint3> all, segment;
    for (std::size_t k = 1; k < arcXYZ.size(); ++k) {
        // The walk gets an emptied vector each time, so that segment[0] is the first point of this
        // segment, which the test for a repeated joint needs.
        segment.clear();
        walk(arcXYZ[k - 1], arcXYZ[k], segment);
        for (std::size_t q = 0; q < segment.size(); ++q) {
            // A segment starts where the one before ended; its entry into
            // the object, when it starts outside, is a point of its own.
            if (q == 0 && !all.empty() && samePlace(segment[0], all.back())) continue;
            all.push_back(segment[q]);
        }
    }
    // No segment gave a point, so there is no profile.
    if (all.empty()) return false;
    auto* out = static_cast<Mpoint3*>(std::malloc(all.size() * sizeof(Mpoint3)));
    if (!out) {
        gnOutOfMemory(name);
        return false;
    }
    std::memcpy(out, all.data(), all.size() * sizeof(Mpoint3));
    *points = out;
    *count = static_cast<int>(all.size());
    return true;
}

}  // namespace

// ---- Plot curves ------------------------------------------------------------------------------

void obBuildPlotData(ObservationPlot* plot) {
    if (!plot) return;
    if (!plot->coverage || !plot->coverage->observationSettings) {
        obFreePlotCurves(plot);
        return;
    }
    // Must stand before the points are located, since locating ahead does nothing without a scope.
    // When obGeneratePlotData is the caller, its outer scope is the one that remembers, so plots
    // share the values read.
    ObValueScope scope;
    obSyncCurrentDataSet(plot->coverage);
    // A profile takes its values at places found by walking the arcs, not at the coverage's
    // points, so there is nothing to locate here.
    if (plot->kind != opkProfile) {
        // The points whose values the plot reads, found before the first
        // value so that each step is read once for all of them.
        const ObservationSettings& s = *plot->coverage->observationSettings;
        // The tests match those of the builders: a time series computes values for selected points
        // with an observation part, the other kinds for points with an observed measurement of the
        // active type. The list order is kept because the builders ask in that order.
        std::vector<const FeaturePoint*> ahead;
        for (const FeaturePoint* p = plot->coverage->points.head; p; p = p->next)
            if (plot->kind == opkTimeSeries ? p->selected && obsOf(p) : observedMeasurement(p, s) != nullptr)
                ahead.push_back(p);
        obLocatePointsAhead(ahead);
    }
    switch (plot->kind) {
        case opkComputedVsObserved: obBuildComputedVsObserved(plot); break;
        case opkResidualVsObserved: obBuildResidualVsObserved(plot); break;
        case opkErrorVsSimulation: obBuildErrorVsSimulation(plot); break;
        case opkErrorVsTimeStep: obBuildErrorVsTimeStep(plot); break;
        case opkErrorSummary: obBuildErrorSummary(plot); break;
        case opkTimeSeries: obBuildTimeSeries(plot); break;
        case opkProfile: obBuildProfile(plot); break;
        default: break;
    }
}

void obGeneratePlotData() {
    // One scope around all plots, so that a step needed by several of them is not read again for
    // each.
    ObValueScope scope;
    gnProgress(0.0, "Generating plot data.", 0);
    int i = 0;
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        if (p->displayed) obBuildPlotData(p);
        // Escape does not stop it: a plot is drawn only complete.
        gnProgress(obPlotCount > 0 ? static_cast<double>(i) / obPlotCount : 1.0, "Generating plot data.", 1);
        // Plots that are not displayed are counted too, as obPlotCount is the divisor. With 4
        // plots the loop reports 0, 0.25, 0.5 and 0.75, and the call after it reports 1.0.
        ++i;
    }
    gnProgress(1.0, "Generating plot data.", 2);
}

void obSyncShownDataSets(ObservationPlot* plot) {
    if (plot) obSyncCoverageShownDataSets(plot->coverage);
}

// One point per observed measurement of the active type: observed value as x, computed value as y,
// with the point's name and colour. A first pass counts the points for the allocation, a second
// fills them.
void obBuildComputedVsObserved(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return;
    int n = 0;
    for (const FeaturePoint* p = plot->coverage->points.head; p; p = p->next)
        if (observedMeasurement(p, *s)) ++n;
    ObsPlotCurve* c = newCurve(n, true, "obBuildComputedVsObserved");
    // The old curves go even when the new one could not be allocated, so the plot ends up empty
    // and not out of date. This also keeps curves from piling up when the statistics call here
    // once per step.
    obFreePlotCurves(plot);
    if (!c) return;
    int k = 0;
    for (const FeaturePoint* p = plot->coverage->points.head; p && k < n; p = p->next) {
        if (!observedMeasurement(p, *s)) continue;
        const ObservationAtts* obs = obsOf(p);
        double observed = 0.0;
        obObservedValueOfPoint(p, &observed);
        c->x[k] = observed;
        takeX(c, observed);
        c->y[k] = computedAt(p);
        // A missing value stays in the curve as kObNoValue but is kept out of the range, which it
        // would stretch to about -1e9.
        if (c->y[k] != kObNoValue) takeY(c, c->y[k]);
        std::snprintf(c->labels[k], 255, "%s", obs->name);
        c->colours[k] = obs->colorIndex;
        ++k;
    }
    push(plot, c);
}

// Turns the computed-against-observed curve into residuals in place: y becomes computed less
// observed, so 12.5 against 12.0 gives 0.5, and x stays the observed value.
void obBuildResidualVsObserved(ObservationPlot* plot) {
    obBuildComputedVsObserved(plot);
    ObsPlotCurve* c = plot ? plot->curves : nullptr;
    if (!c) return;
    // The range still holds computed values and has to start afresh for the residuals.
    c->yMin = 1e38;
    c->yMax = -1e38;
    for (int k = 0; k < c->count; ++k) {
        // The marker must stay exact, as addResiduals recognises a missing value by comparing with
        // it; subtracting the observed value would turn it into an enormous residual.
        if (c->y[k] == kObNoValue) continue;
        c->y[k] -= c->x[k];
        takeY(c, c->y[k]);
    }
    // The zero line is always inside the range.
    if (c->yMax < 0.0) c->yMax = 0.0;
    // With no valid residual the two limits still have their starting values, and these two tests
    // bring both to 0.
    if (c->yMin > 0.0) c->yMin = 0.0;
}

// Draws one computed curve for each selected point and shown data set, then the observed series of
// the selected points, each with a target band when the plot asks for one.
void obBuildTimeSeries(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return;
    obFreePlotCurves(plot);
    ComparedKept kept(s);
    // Brings the per-data-set arrays into line with the object's list, since the loop below uses
    // the position in that list as the index into dataSetShown.
    obSyncShownDataSets(plot);
    DataSetList* list = obObjectDataSets(s->objectKind);
    // Shared by the computed and the observed curves, so the symbols continue from one group to
    // the next.
    int symbol = -1;
    bool anySelected = false;
    for (const FeaturePoint* p = plot->coverage->points.head; p; p = p->next) {
        const ObservationAtts* obs = obsOf(p);
        if (!p->selected || !obs) continue;
        anySelected = true;
        int i = 0;
        for (DataSet* d = list ? list->first : nullptr; d; d = d->next, ++i) {
            if (i >= s->dataSetCount || !s->dataSetShown || !s->dataSetShown[i]) continue;
            s->dataSet = d;
            const int steps = stepCount(d);
            ObsPlotCurve* c = newCurve(steps, false, "obBuildTimeSeries");
            // Curves pushed so far stay, and kept restores the compared data set and step.
            if (!c) return;
            setName(c->name, std::string(obs->name) + " (" + d->name + ")");
            c->colour = obs->colorIndex;
            c->symbol = *obNextCycleIndex(&symbol);
            c->symbolSize = 5;
            int j = 0;
            for (const DataSetTimeStep* t = d->timeSteps; t && j < steps; t = t->next, ++j) {
                // computedAt reads the step from the settings, so this must be set before the
                // call.
                s->obts = j;
                c->x[j] = t->time;
                takeX(c, t->time);
                c->y[j] = computedAt(p);
                if (c->y[j] != kObNoValue) takeY(c, c->y[j]);
            }
            push(plot, c);
        }
    }
    if (!anySelected || obNoObservedMeasurement) return;
    for (const FeaturePoint* p = plot->coverage->points.head; p; p = p->next) {
        if (!p->selected) continue;
        const ObservationMeasurement* m = observedMeasurement(p, *s);
        if (!m || !m->series) continue;
        const ObservationAtts* obs = obsOf(p);
        const TimeSeries* series = m->series;
        const int n = std::max(0, series->count);
        ObsPlotCurve* c = newCurve(n, false, "obBuildTimeSeries");
        if (!c) return;
        std::snprintf(c->name, sizeof c->name, "%s", obs->name);
        c->colour = obs->colorIndex;
        c->lineStyle = 1;
        c->symbol = *obNextCycleIndex(&symbol);
        c->symbolSize = 5;
        for (int k = 0; k < n; ++k) {
            c->x[k] = series->x[k];
            c->y[k] = series->y[k];
            takeX(c, c->x[k]);
            takeY(c, c->y[k]);
        }
        ObsPlotCurve* band = nullptr;
        if (plot->calibrationTarget) {
            // Half the height of the band: two standard deviations for target kind 1, otherwise
            // the measurement's interval. A deviation of 0.5 gives 1.0 above and 1.0 below.
            const double w = plot->targetKind == 1 ? 2.0 * m->standardDeviation : m->interval;
            // The band is an outline: the upper edge forwards in the first n places, then the
            // lower edge backwards in the rest. With n = 3 the upper edge fills 0, 1, 2 and the
            // lower edge 5, 4, 3, so the points run round the band without crossing it.
            band = newCurve(2 * n, false, "obBuildTimeSeries");
            if (!band) {
                // The observed curve is not in the plot's list yet, so it has to be freed here.
                freeCurve(c);
                return;
            }
            std::snprintf(band->name, sizeof band->name, "target");
            for (int k = 0; k < n; ++k) {
                band->x[k] = c->x[k];
                band->y[k] = c->y[k] + w;
                band->x[2 * n - 1 - k] = c->x[k];
                band->y[2 * n - 1 - k] = c->y[k] - w;
            }
            for (int k = 0; k < 2 * n; ++k) {
                takeX(band, band->x[k]);
                takeY(band, band->y[k]);
            }
        }
        // Pushed after the observed curve, the band comes directly before it in the list.
        push(plot, c);
        if (band) push(plot, band);
    }
}

// ---- Calibration error statistics ----------------------------------------------------------

void obBuildErrorVsSimulation(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return;
    ComparedKept kept(s);
    const DataSetList* list = obObjectDataSets(s->objectKind);
    std::vector<double> xs;
    std::vector<Statistics> stats;
    int n = 0;
    for (int j = 0; j < s->dataSetCount && s->dataSetShown; ++j) {
        if (!s->dataSetShown[j]) continue;
        DataSet* d = list ? list->first : nullptr;
        // dataSetShown is indexed by position in the object's list, so entry j belongs to the data
        // set j links from the head. An entry beyond the end of the list is passed over.
        for (int q = 0; q < j && d; ++q) d = d->next;
        if (!d) continue;
        s->dataSet = d;
        Sums sums;
        const int steps = stepCount(d);
        for (int t = 0; t < steps; ++t) {
            s->obts = t;
            n = sumResiduals(plot, &sums);
        }
        // x numbers the data sets that are plotted, not their places in the list: with entries 0
        // and 3 shown, x is 1 and 2.
        xs.push_back(static_cast<double>(stats.size() + 1));
        stats.push_back(statistics(sums, n, steps));
    }
    // Removes the residual curve of the last step, which would otherwise remain among the
    // statistic curves.
    obFreePlotCurves(plot);
    statisticCurves(plot, xs, stats, "obBuildErrorVsSimulation");
}

void obBuildErrorVsTimeStep(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s || !s->dataSet) return;
    ComparedKept kept(s);
    const DataSet* d = s->dataSet;
    std::vector<double> xs;
    std::vector<Statistics> stats;
    int t = 0;
    for (const DataSetTimeStep* step = d->timeSteps; step; step = step->next, ++t) {
        s->obts = t;
        // Fresh totals for each step, hence the step count of 1 passed to statistics; x is the
        // time of the step.
        Sums sums;
        const int n = sumResiduals(plot, &sums);
        xs.push_back(step->time);
        stats.push_back(statistics(sums, n, 1));
    }
    obFreePlotCurves(plot);
    statisticCurves(plot, xs, stats, "obBuildErrorVsTimeStep");
}

// Gives a single curve of three points, in the order mean, mean absolute and root mean squared
// error, with the value stored as both x and y. It covers every step of the compared data set when
// obAllTimeSteps is set, otherwise the compared step alone.
void obBuildErrorSummary(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s) return;
    ComparedKept kept(s);
    std::vector<int> steps;
    if (obAllTimeSteps) {
        const int count = stepCount(s->dataSet);
        for (int t = 0; t < count; ++t) steps.push_back(t);
    } else {
        steps.push_back(s->obts);
    }
    Sums sums;
    int n = 0;
    for (int t : steps) {
        s->obts = t;
        n = sumResiduals(plot, &sums);
    }
    Statistics st{kObNoStatistic, kObNoStatistic, kObNoStatistic};
    // Without a step or an observed point all three stay kObNoStatistic.
    if (!steps.empty() && n >= 1) st = statistics(sums, n, static_cast<int>(steps.size()));
    obFreePlotCurves(plot);
    ObsPlotCurve* c = newCurve(3, false, "obBuildErrorSummary");
    if (!c) return;
    const double values[3] = {st.mean, st.meanAbsolute, st.rootMeanSquared};
    for (int k = 0; k < 3; ++k) c->x[k] = c->y[k] = values[k];
    push(plot, c);
}

// ---- Profiles -------------------------------------------------------------------------------

bool obiIntersectFarcWith2dMesh(const FeatureArc* arc, Mpoint3** points, int* count) {
    return intersectArc(arc, points, count, obiWalkSegmentThroughMesh, "obiIntersectFarcWith2dMesh");
}

bool obiIntersectFarcWith2dGrid(const FeatureArc* arc, Mpoint3** points, int* count) {
    return intersectArc(arc, points, count, obiWalkSegmentThroughGrid, "obiIntersectFarcWith2dGrid");
}

// Only the 2D mesh (0) and the 2D grid (1) can be walked. The result is false for other kinds and
// for an arc without a coverage or settings. The caller frees the array.
bool obIntersectArcWithObject(const FeatureArc* arc, Mpoint3** points, int* count) {
    *points = nullptr;
    *count = 0;
    const Coverage* c = arc ? arc->coverage : nullptr;
    const ObservationSettings* s = c ? c->observationSettings : nullptr;
    if (!s) return false;
    if (s->objectKind == 0) return obiIntersectFarcWith2dMesh(arc, points, count);
    if (s->objectKind == 1) return obiIntersectFarcWith2dGrid(arc, points, count);
    return false;
}

// Draws, for each selected arc, one curve per shown data set: the computed value against the
// distance along the arc. The 3D kinds are left before the plot's curves are touched.
void obBuildProfile(ObservationPlot* plot) {
    ObservationSettings* s = settingsOf(plot);
    if (!s || s->objectKind == 2 || s->objectKind == 3) return;
    obFreePlotCurves(plot);
    ComparedKept kept(s);
    // The computed-value functions read only a point's place and coverage.
    FeaturePoint probe{};
    probe.kind = 'p';
    // The value functions find data set and step through the point's coverage, so the changes made
    // to the settings below take effect for this stand-alone point.
    probe.coverage = plot->coverage;
    const DataSetList* list = obObjectDataSets(s->objectKind);
    int symbol = -1;
    for (const FeatureArc* arc = plot->coverage->arcs.head; arc; arc = arc->next) {
        if (!arc->selected) continue;
        Mpoint3* points = nullptr;
        int n = 0;
        // The first arc without profile points ends the profile.
        if (!obIntersectArcWithObject(arc, &points, &n)) break;
        obSyncShownDataSets(plot);
        int i = 0;
        for (DataSet* d = list ? list->first : nullptr; d; d = d->next, ++i) {
            if (i >= s->dataSetCount || !s->dataSetShown || !s->dataSetShown[i]) continue;
            s->dataSet = d;
            // Each data set is read at its own step from dataSetTimeStep, or at its first step
            // when there is no such array.
            s->obts = s->dataSetTimeStep ? s->dataSetTimeStep[i] : 0;
            ObsPlotCurve* c = newCurve(n, false, "obBuildProfile");
            // Leaves only the data set loop, so the points of this arc are still freed below.
            if (!c) break;
            std::snprintf(c->name, sizeof c->name, "%s", d->name.c_str());
            c->colour = arc->atts.observation ? *arc->atts.observation : 1;
            c->symbol = *obNextCycleIndex(&symbol);
            c->symbolSize = 5;
            for (int k = 0; k < n; ++k) {
                // The distance is a running sum from the start of the profile: legs of 5 and 6
                // give x values 0, 5 and 11.
                c->x[k] = k == 0 ? 0.0 : c->x[k - 1] + gnDistance2D(points[k - 1], points[k]);
                takeX(c, c->x[k]);
                probe.x = points[k].x;
                probe.y = points[k].y;
                probe.z = points[k].z;
                BYTE error = 0;
                const double v = s->objectKind == 0 ? obComputed2DMeshValue(&probe, &error)
                                                    : obComputed2DGridValue(&probe, &error);
                c->y[k] = error ? kObNoValue : v;
                if (c->y[k] != kObNoValue) takeY(c, c->y[k]);
            }
            push(plot, c);
        }
        std::free(points);
    }
}
