// Calibration targets on the recorder and the curves of the point-based and
// statistic plots over a one-element mesh whose every node holds the same
// value in each step, so that every computed value is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../map/coverage/map_fixture.h"
#include "mesh_cleanup.h"
#include "../../render/geometry/canvas_recorder.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/mesh/mesh.h"
#include "data/series/observation_options.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/heap.h"
#include "render/view/view.h"
#include "ui/select/info/status_info.h"
#include "support/tool_run.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "work/series/observation/computed_values.h"

namespace calibration_curves_test {
namespace {

// One square element of 10 by 10 serves these tests. Because its four nodes share one value, a
// weighted mean with any weights gives that value, so the expected curves can be worked out by
// hand without knowing where in the element a point lies.
class Calibration : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The plot list and its count are globals, and plot() appends to the one and numbers from
        // the other, so the reset comes before a test adds its own.
        obResetPlots();
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, nullptr, 4);
        const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int k = 0; k < 4; ++k) {
            MeshNode* n = nullptr;
            noNewNode(&me2DMesh.nodes, &n);
            n->x = corners[k][0], n->y = corners[k][1], n->z = 0;
            // The slots have to be filled in this loop before the linking and the centroid below,
            // since both work from the element's nodes.
            e->nodes[k] = n;
        }
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        obiAddMeasurementType(c, "head", 0);
        // Kind 0 goes with data sets on the 2D mesh. With useSelectedDataSet at 1 the tests choose
        // the compared set through settings().dataSet; those that set it to 0 use the mesh's
        // active set instead.
        settings().objectKind = 0;
        settings().useSelectedDataSet = 1;
        // The display options are one global struct. The copy is put back in TearDown, so the
        // scale and statistic chosen here do not reach later tests.
        savedOptions_ = obDisplayOptions;
        obDisplayOptions.targetScale = 1.0;
        obDisplayOptions.targetStat = 0;
    }
    void TearDown() override {
        obDisplayOptions = savedOptions_;
        // Plots hold a pointer to the coverage, so they go before the base fixture takes its turn.
        obDeleteAllPlots();
        obtest::free2DMesh();
        MapTest::TearDown();
    }
    ObservationSettings& settings() { return *cov()->observationSettings; }
    // A data set whose step t holds values[t] at every node.
    DataSet* uniform(const char* name, const std::vector<float>& values) {
        // Step t gets time 10 * t, so {4, 6, 8} stands at times 0, 10 and 20. The four floats are
        // one per node, and the empty third part of each step means no activity flags.
        std::vector<StepSpec> steps;
        for (std::size_t t = 0; t < values.size(); ++t)
            steps.push_back({double(t) * 10.0, std::vector<float>(4, values[t]), {}});
        return makeDataSet(&me2DMesh.nodes.scalarDataSets, name, steps, 0, dok2DMesh);
    }
    // Adds a point with a single measurement to the coverage. The value is what was observed and
    // the interval is the target's half width W, by which the error is divided. With isObserved
    // false the point stays in the coverage but its measurement is marked as absent.
    FeaturePoint* observed(double x, double y, double value, double interval, bool isObserved = true) {
        FeaturePoint* p = node(x, y, 'p');
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        // The measurement array hangs off the observation attributes made on the line before, so
        // the order of these two calls matters.
        obResizeMeasurements(p->nodeData->atts.observation, 1);
        ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
        m.observed = isObserved ? 1 : 0;
        m.value = value;
        m.interval = interval;
        return p;
    }
    ObservationPlot* plot(int kind) {
        // Zeroed memory gives a null next pointer, which the walk below relies on to find the end
        // of the list, and clear statistic flags, which each test then sets as it needs.
        auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        obiInitPlot(p, obPlotCount + 1);
        p->kind = kind;
        p->coverage = cov();
        // Walking the address of the link instead of the plot lets an empty list and a filled one
        // take the same path: the new plot is stored where the null was.
        ObservationPlot** link = &obPlotList;
        while (*link) link = &(*link)->next;
        *link = p;
        ++obPlotCount;
        return p;
    }
    // Collects the linked curves in list order so that tests can index them. The pointers belong
    // to the plot, so tests collect them again after each obBuildPlotData.
    static std::vector<const ObsPlotCurve*> curves(const ObservationPlot* p) {
        std::vector<const ObsPlotCurve*> out;
        for (const ObsPlotCurve* c = p->curves; c; c = c->next) out.push_back(c);
        return out;
    }

    zuvtest::DataSetScratch scratch_;
    ObservationDisplayOptions savedOptions_;
};

TEST_F(Calibration, TargetsShowTheErrorInReferenceWidths) {
    settings().dataSet = uniform("heads", {5.0f});
    // Widths 2, 1 and 0: the mean is 1, so the first target stands twice
    // as tall as the second and the third has no height.
    struct Case {
        // The computed value is 5 throughout, so the error is (5 - observed) / interval: (5 - 2) /
        // 2 = 1.5 for the first case and (5 - 2) / 1 = 3 for the second, which is cut to 2 and
        // earns the arrow.
        double observed, interval;
        int colour;
        double factor, barHeight;  // in half heights h
        bool upArrow;
    };
    const Case cases[] = {
        {2.0, 2.0, 6, 2.0, 1.5, false},  // e = 1.5
        {2.0, 1.0, 9, 1.0, 2.0, true},   // e = 3, capped at 2
        {5.0, 0.0, 18, 0.0, 0.0, false},  // W = 0 and a hit: no error
    };
    std::vector<FeaturePoint*> points;
    for (const Case& c : cases) points.push_back(observed(5, 5, c.observed, c.interval));
    // The size factor relates a point's width to the mean over the coverage's points, so the three
    // points must exist before drawing begins.
    obBeginTargetDrawing();
    for (std::size_t q = 0; q < points.size(); ++q) {
        const Case& c = cases[q];
        EXPECT_DOUBLE_EQ(obiTargetSizeFactor(points[q]), c.factor) << q;
        // A fresh recorder per target keeps the previous target's polygons and lines out of the
        // counts below.
        CanvasRecorder rec;
        rec.recordSymbols();
        obDrawCalibrationTarget(points[q]);
        double sx = 0, sy = 0;
        vwWorldToScreen(5, 5, 0, &sx, &sy);
        // Half the target's height in pixels at scale 1: 40, 20 and 0 for the three cases.
        const double h = 20.0 * c.factor;
        // The bar: the last filled polygon of four corners, in its colour.
        int colour = -1, lastColour = -1;
        std::vector<Mpoint2> bar;
        int arrows = 0;
        for (const CanvasCall& call : rec.calls) {
            if (call.op == "color") lastColour = call.n;
            // A later polygon of four corners replaces an earlier one, and the colour in force at
            // that moment is kept with it.
            if (call.op == "polygon" && call.n == 4) bar = call.points, colour = lastColour;
            if (call.op == "polygon" && call.n == 3) {
                ++arrows;
                // Screen y falls towards the top, so a smaller y than sy - 2h means the arrow's
                // third corner lies above the full height of the target.
                EXPECT_LT(call.points[2].y, sy - 2 * h) << q;
            }
        }
        ASSERT_EQ(bar.size(), 4u) << q;
        EXPECT_EQ(colour, c.colour) << q;
        // In pixels the bar rises 1.5 * 40 = 60, 2 * 20 = 40 and 0.
        EXPECT_NEAR(sy - bar[1].y, c.barHeight * h, 1e-9) << q;
        EXPECT_EQ(arrows, c.upArrow ? 1 : 0) << q;
        // The bars at plus and minus h: the first two lines drawn.
        const auto moves = rec.only("move");
        ASSERT_GE(moves.size(), 2u);
        EXPECT_NEAR(moves[0].b, sy - h, 1e-9) << q;
        EXPECT_NEAR(moves[1].b, sy + h, 1e-9) << q;
    }
    obEndTargetDrawing();
    // W = 0 with a miss: the largest error, downwards.
    points[2]->nodeData->atts.observation->measurements[0].value = 9.0;
    // Now 5 - 9 = -4 meets a width of 0. No quotient exists, so the error takes its limit, and the
    // count of two polygons tells this case from the plain hit drawn earlier.
    CanvasRecorder rec;
    rec.recordSymbols();
    obDrawCalibrationTarget(points[2]);
    EXPECT_EQ(rec.count("polygon"), 2) << "the down arrow and the bar";
}

TEST_F(Calibration, PointCurvesAndStatisticsFollowTheirRules) {
    // Three steps of 4, 6 and no value (all flagged off is not possible on
    // one element, so the third data set is outside: a point off the mesh).
    DataSet* a = uniform("a", {4.0f, 6.0f});
    DataSet* b = uniform("b", {1.0f});
    settings().dataSet = a;
    // At step 0 the computed value is 4, so this point has a residual of 4 - 2 = 2 and the next
    // one 4 - 6 = -2. At step 1 the value is 6 and they become 4 and 0.
    FeaturePoint* p1 = observed(2, 2, 2.0, 1.0);
    FeaturePoint* p2 = observed(8, 8, 6.0, 1.0);
    observed(20, 20, 3.0, 1.0);         // off the mesh: no computed value
    observed(5, 5, 1.0, 1.0, false);    // not observed: not plotted
    (void)p1;
    (void)p2;

    ObservationPlot* computed = plot(opkComputedVsObserved);
    obBuildPlotData(computed);
    ASSERT_EQ(curves(computed).size(), 1u);
    const ObsPlotCurve* c = computed->curves;
    // The point off the mesh keeps its place in the curve with kObNoValue as its y; the point
    // without an observation has no place at all.
    ASSERT_EQ(c->count, 3);
    // The coverage's points newest first.
    EXPECT_EQ(std::vector<double>(c->x, c->x + 3), (std::vector<double>{3, 6, 2}));
    EXPECT_EQ(c->y[0], kObNoValue);
    EXPECT_NEAR(c->y[1], 4.0, 1e-9);
    EXPECT_NEAR(c->yMin, 4.0, 1e-9) << "no value keeps out of the range";
    EXPECT_EQ(c->xMax, 6.0);

    ObservationPlot* residual = plot(opkResidualVsObserved);
    obBuildPlotData(residual);
    c = residual->curves;
    EXPECT_EQ(c->y[0], kObNoValue);
    // Residuals are computed minus observed, so a model that is too low gives a negative value.
    EXPECT_NEAR(c->y[1], -2.0, 1e-9);
    EXPECT_NEAR(c->y[2], 2.0, 1e-9);
    EXPECT_NEAR(c->yMin, -2.0, 1e-9);
    EXPECT_NEAR(c->yMax, 2.0, 1e-9);

    // Residuals of +2 and -2 at step 0, +4 and 0 at step 1; one missing
    // sample per step.
    ObservationPlot* summary = plot(opkErrorSummary);
    summary->meanError = summary->meanAbsoluteError = summary->rootMeanSquaredError = 1;
    // With residuals 2 and -2 the mean is 0, the mean absolute error 2 and the root mean square
    // sqrt(8 / 2) = 2. Adding 4 and 0 from step 1 gives 4 / 4 = 1, 8 / 4 = 2 and sqrt(24 / 4). The
    // missing samples are left out of the divisor.
    struct Case {
        BYTE allSteps;
        double me, mae, rmse;
    };
    const Case cases[] = {
        {0, 0.0, 2.0, 2.0},
        {1, 1.0, 2.0, std::sqrt(24.0 / 4.0)},
    };
    for (const Case& k : cases) {
        obAllTimeSteps = k.allSteps;
        obBuildPlotData(summary);
        c = summary->curves;
        ASSERT_EQ(c->count, 3);
        EXPECT_NEAR(c->y[0], k.me, 1e-9);
        EXPECT_NEAR(c->y[1], k.mae, 1e-9);
        EXPECT_NEAR(c->y[2], k.rmse, 1e-9);
        EXPECT_EQ(settings().obts, 0) << "the compared step comes back";
    }
    // A global, so it is set back before the other plot kinds are built.
    obAllTimeSteps = 0;
    summary->meanError = 0;
    obBuildPlotData(summary);
    EXPECT_EQ(summary->curves->y[0], 0.0) << "a statistic whose flag is clear";

    // Error vs. simulation: one point per shown data set, x = 1, 2.
    ObservationPlot* simulation = plot(opkErrorVsSimulation);
    simulation->meanError = simulation->meanAbsoluteError = simulation->rootMeanSquaredError = 1;
    settings().dataSetCount = 2;
    // Both arrays need one entry per data set, matching dataSetCount. The zeroed time steps choose
    // step 0 for each.
    settings().dataSetShown = static_cast<BYTE*>(std::calloc(2, 1));
    settings().dataSetTimeStep = static_cast<std::int32_t*>(std::calloc(2, sizeof(std::int32_t)));
    settings().dataSetShown[0] = settings().dataSetShown[1] = 1;
    obBuildPlotData(simulation);
    auto list = curves(simulation);
    ASSERT_EQ(list.size(), 3u);
    // The curves come in the reverse of the order mean, absolute, root mean squared.
    EXPECT_STREQ(list[0]->name, "root mean squared");
    EXPECT_STREQ(list[1]->name, "mean absolute error");
    EXPECT_STREQ(list[2]->name, "mean error");
    EXPECT_EQ(std::vector<double>(list[2]->x, list[2]->x + 2), (std::vector<double>{1, 2}));
    // b: residuals -1 and -5.
    EXPECT_NEAR(list[2]->y[0], 1.0, 1e-9);
    // Set b has one step, giving (-1 - 5) / 2 = -3. The 1.0 of set a is the mean over both its
    // steps, (2 - 2 + 4 + 0) / 4, even though obAllTimeSteps is 0.
    EXPECT_NEAR(list[2]->y[1], -3.0, 1e-9);
    // Building this plot goes through other data sets, so the user's choice has to be restored
    // afterwards.
    EXPECT_EQ(settings().dataSet, a);

    // Error vs. time step: x the step times.
    ObservationPlot* steps = plot(opkErrorVsTimeStep);
    steps->meanError = 1;
    steps->meanAbsoluteError = steps->rootMeanSquaredError = 0;
    obBuildPlotData(steps);
    ASSERT_EQ(curves(steps).size(), 1u);
    EXPECT_EQ(std::vector<double>(steps->curves->x, steps->curves->x + 2), (std::vector<double>{0, 10}));
    // Each step is summarised by itself here: (4 + 0) / 2 = 2 at time 10.
    EXPECT_NEAR(steps->curves->y[1], 2.0, 1e-9);

    // No observed point: every statistic missing, the residual range 0..0.
    for (FeaturePoint* p = cov()->points.head; p; p = p->next)
        p->nodeData->atts.observation->measurements[0].observed = 0;
    // With no samples there is nothing to divide by, so the statistic takes the marker
    // kObNoStatistic instead of a zero that would read as a perfect fit.
    obBuildPlotData(summary);
    EXPECT_EQ(summary->curves->y[2], kObNoStatistic);
    obBuildPlotData(residual);
    EXPECT_EQ(residual->curves->count, 0);
    EXPECT_EQ(residual->curves->yMin, 0.0);
    EXPECT_EQ(residual->curves->yMax, 0.0);
    (void)b;
}

TEST_F(Calibration, TimeSeriesCurvesAndBands) {
    DataSet* a = uniform("a", {4.0f, 6.0f, 8.0f});
    settings().dataSet = a;
    // The curves now follow the mesh's active data set, and its name is what appears in brackets
    // after the point's name.
    settings().useSelectedDataSet = 0;
    me2DMesh.nodes.scalarDataSets.active = a;
    a->activeTimeStep = a->timeSteps;
    FeaturePoint* p = observed(2, 2, 2.0, 0.5);
    ObservationPlot* series = plot(opkTimeSeries);
    obBuildPlotData(series);
    EXPECT_TRUE(curves(series).empty()) << "no point selected";
    p->selected = 1;
    obBuildPlotData(series);
    auto list = curves(series);
    ASSERT_EQ(list.size(), 1u) << "a steady measurement has no observed curve";
    EXPECT_STREQ(list[0]->name, "Observation Point (a)");
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(list[0]->y[t], 4.0 + 2 * t, 1e-9);
    EXPECT_EQ(list[0]->symbol, 0);

    // A transient measurement: its observed curve, and before it its band
    // (two standard deviations wide here); a series of one point gives a
    // band of two.
    settings().typeFlags[0] = 1;
    // These arrays and the series live on the stack and are only lent to the measurement, which is
    // why its pointer is cleared at the end of the test.
    double xs[1] = {10}, ys[1] = {5};
    TimeSeries one{};
    one.x = xs, one.y = ys, one.count = one.capacity = 1;
    ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
    m.series = &one;
    m.standardDeviation = 0.25;
    series->calibrationTarget = 1;
    series->targetKind = 1;
    obBuildPlotData(series);
    list = curves(series);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0]->name, "target");
    ASSERT_EQ(list[0]->count, 2);
    // The band is 5 plus and minus 2 * 0.25, and its two points share time 10. The upper edge
    // comes first.
    EXPECT_EQ(list[0]->y[0], 5.5);
    EXPECT_EQ(list[0]->y[1], 4.5);
    EXPECT_EQ(list[0]->x[1], 10.0);
    EXPECT_STREQ(list[1]->name, "Observation Point");
    EXPECT_EQ(list[1]->lineStyle, 1);
    EXPECT_EQ(list[1]->symbol, 1);
    // "none" observed: computed curves only.
    obNoObservedMeasurement = 1;
    obBuildPlotData(series);
    EXPECT_EQ(curves(series).size(), 1u);
    obNoObservedMeasurement = 0;
    m.series = nullptr;
}


TEST_F(Calibration, TheStatusLineComparesATransientPoint) {
    DataSet* a = uniform("a", {4.0f, 6.0f});
    settings().useSelectedDataSet = 0;
    me2DMesh.nodes.scalarDataSets.active = a;
    // At time 10 the computed value is 6 and the series gives 3, so the residual is 3 and the
    // target runs from 3 - 0.5 to 3 + 0.5. The measurement's steady value of 0 plays no part.
    a->activeTimeStep = a->timeSteps->next;  // time 10
    settings().typeFlags[0] = 1;
    FeaturePoint* p = observed(2, 2, 0.0, 0.5);
    p->selected = 1;
    p->shown = 1;
    double xs[2] = {0, 10}, ys[2] = {1, 3};
    TimeSeries series{};
    series.x = xs, series.y = ys, series.count = series.capacity = 2;
    ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
    m.series = &series;
    bool found = false;
    const std::string text = gnBuildSelectionInfo(siFeaturePoint, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(text, "ID: " + std::to_string(p->nodeData->id) +
                        "; Name = Observation Point; COMPUTED SET: Name = a, Value = 6; OBSERVED SET: Name = head, "
                        "Value = 3; Residual = 3; Min. target = 2.5; Max target = 3.5");
    // Off the object: the observed value alone.
    p->x = 50;
    // At x = 50 the point has left the mesh, so the computed set, the residual and the target
    // limits all drop out of the text, while the observed value needs no mesh.
    EXPECT_EQ(gnBuildSelectionInfo(siFeaturePoint, &found),
              "ID: " + std::to_string(p->nodeData->id) + "; Name = Observation Point; OBSERVED SET: Name = head, Value = 3");
    m.series = nullptr;
}

TEST_F(Calibration, SideArrowsStandLeftOfTheArcAtBothEnds) {
    FeaturePoint* b = node(0, 0);
    FeaturePoint* e = node(10, 0);
    FeatureArc* a = arc(b, e, {{5, 5}});
    CanvasRecorder rec;
    obDrawArcSideArrows(a);
    const auto moves = rec.only("move"), lines = rec.only("line");
    // Each end takes three strokes, a shaft and the two sides of its head, so the strokes of end k
    // start at index 3 * k.
    ASSERT_EQ(moves.size(), 6u);
    ASSERT_EQ(lines.size(), 6u);
    double bx, by, vx, vy, ex, ey;
    vwWorldToScreen(0, 0, 0, &bx, &by);
    vwWorldToScreen(5, 5, 0, &vx, &vy);
    vwWorldToScreen(10, 0, 0, &ex, &ey);
    struct End {
        double x, y, dx, dy;
    };
    // Both directions run along the arc from start to end: into the vertex at the first node, out
    // of it at the last. Using them the other way round at one end would put that arrow on the
    // right.
    const End ends[2] = {{bx, by, vx - bx, vy - by}, {ex, ey, ex - vx, ey - vy}};
    for (int k = 0; k < 2; ++k) {
        const End& n = ends[k];
        const double l = std::hypot(n.dx, n.dy);
        EXPECT_NEAR(moves[3 * k].a, n.x, 1e-9);
        EXPECT_NEAR(moves[3 * k].b, n.y, 1e-9);
        // Turning (dx, dy) into (dy, -dx) is a left turn where screen y points down: a run to the
        // right, (1, 0), gives (0, -1), which is upwards. The shaft is 15 pixels long.
        EXPECT_NEAR(lines[3 * k].a, n.x + 15 * n.dy / l, 1e-9) << k;
        EXPECT_NEAR(lines[3 * k].b, n.y - 15 * n.dx / l, 1e-9) << k;
        // The head's strokes end 4 pixels either side of the shaft.
        for (int s = 1; s <= 2; ++s) {
            // Measured from the shaft's tip, each stroke goes 6 pixels back and 4 sideways.
            const double hx = lines[3 * k + s].a - lines[3 * k].a, hy = lines[3 * k + s].b - lines[3 * k].b;
            EXPECT_NEAR(std::hypot(hx, hy), std::hypot(6.0, 4.0), 1e-9);
        }
    }
}

TEST_F(Calibration, TheSummaryMatchesNumpyOverRandomResiduals) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    settings().dataSet = uniform("a", {4.0f, 7.0f});
    // The fixed seed repeats the same sixty points, so a failure can be reproduced.
    std::mt19937 random(121);
    std::uniform_real_distribution<double> observedValue(-3.0, 12.0), place(0.5, 9.5);
    std::ostringstream input;
    for (int q = 0; q < 60; ++q) {
        // Nine of the sixty points (3, 10, ... 59) are put at x = 30, off the mesh. They carry a 0
        // in the second column, by which the script drops them as the plot must.
        const bool off = q % 7 == 3;  // no computed value: skipped
        const double o = observedValue(random);
        observed(off ? 30.0 : place(random), place(random), o, 1.0);
        char row[64];
        // Seventeen significant digits carry a double through text unchanged, so both sides work
        // on the same observed values.
        std::snprintf(row, sizeof row, "%.17g %d\n", o, off ? 0 : 1);
        input << row;
    }
    const char* script = R"(
import sys
import numpy as np
rows = np.array([[float(v) for v in l.split()] for l in sys.stdin if l.strip()])
for computed in ([4.0], [4.0, 7.0]):
    r = np.concatenate([c - rows[rows[:, 1] == 1, 0] for c in computed])
    print(repr(r.mean()), repr(np.abs(r).mean()), repr(np.sqrt((r * r).mean())))
)";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", script}, ".", input.str());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    ObservationPlot* summary = plot(opkErrorSummary);
    summary->meanError = summary->meanAbsoluteError = summary->rootMeanSquaredError = 1;
    // The order matches the script, which prints the result for step 0 first and for both steps
    // pooled second.
    for (BYTE all : {0, 1}) {
        double me = 0, mae = 0, rmse = 0;
        lines >> me >> mae >> rmse;
        obAllTimeSteps = all;
        obBuildPlotData(summary);
        ASSERT_EQ(summary->curves->count, 3);
        EXPECT_NEAR(summary->curves->y[0], me, 1e-9) << int(all);
        EXPECT_NEAR(summary->curves->y[1], mae, 1e-9) << int(all);
        EXPECT_NEAR(summary->curves->y[2], rmse, 1e-9) << int(all);
    }
    obAllTimeSteps = 0;
}

}  // namespace
}  // namespace calibration_curves_test
