/*
 * Runs the drivers that interpolate a scatter set onto TIN vertices, grid cells or nodes and mesh
 * nodes, and checks the data sets they make, mostly against direct2D and direct3D calls on the
 * same points. A driver test fills set_ with addPoint and addDataSet, sets the global options and
 * interpolatedDataSetName, calls the driver, and then picks up the result as the active data set
 * of the target. Made values are indexed by id - 1, whereas direct results follow the order of the
 * targets passed in, so the comparisons walk the target list with a separate counter. Results are
 * deleted between passes because the target lists outlive a single run. Two tests stand apart,
 * covering default names and the lending of kriging data.
 */
#include <array>
#include <cmath>

#include "data/grid/grid.h"
#include "data/interp/kriging/kriging.h"
#include "data/mesh/mesh.h"
#include "scatter_fixture.h"
#include "../../grid/grid_fixture.h"
#include "data/common/module_codes.h"

namespace {

using Drivers = ScatterTest;

// The active points of the set as (x, y, value) in its list order, which is
// the order the drivers' copy gives the frame.
std::vector<std::array<double, 3>> activePoints(const ScatterSet& set) {
    // Reads value and active from the vertices as they stand at the call, so the data set has to
    // be added to the set first.
    std::vector<std::array<double, 3>> out;
    for (const TinVertex* v = set.vertices.first; v; v = v->next)
        if (v->active) out.push_back({v->x, v->y, static_cast<double>(v->value)});
    return out;
}

TEST(DefaultNames, FollowTheSourceDataSet) {
    // The steps live on the stack and are linked a, b, c. The steady set shares step a, whose next
    // is not null, so numTimeSteps and not the chain has to mark it as steady.
    DataSetTimeStep a{}, b{}, c{};
    a.time = 1.0, b.time = 2.5, c.time = 4.0;
    a.next = &b, b.next = &c;
    DataSet steady{}, transient{};
    steady.name = "head";
    steady.numTimeSteps = 1;
    steady.timeSteps = &a;
    steady.activeTimeStep = &a;
    transient.name = "head";
    transient.numTimeSteps = 3;
    transient.timeSteps = &a;
    transient.activeTimeStep = &b;
    struct Case {
        const DataSet* data;
        bool all;
        const char* name;
        double time;
    };
    // A steady source gives the same name whether or not all steps are asked for. With several
    // steps, one step puts its time into the name with two decimals, 2.5 becoming 2.50, and all
    // steps give the suffix _all. The time is handed back only in the one-step case and is 0
    // otherwise.
    for (const Case& k : {Case{&steady, false, "head_interp", 0.0}, Case{&steady, true, "head_interp", 0.0},
                          Case{&transient, false, "head_2.50_interp", 2.5}, Case{&transient, true, "head_all", 0.0}}) {
        // Starts at -1, which no case expects, so a call that failed to write the time would show.
        double remembered = -1.0;
        EXPECT_EQ(sciDefaultInterpolatedName(k.data, k.all, &remembered), k.name);
        EXPECT_EQ(remembered, k.time) << k.name;
    }
}

TEST_F(Drivers, ATinGetsTheValuesOfDirectCallsForEachMethod) {
    const double xs[] = {0, 4, 9, 1, 6, 10, 0, 5, 10, 3};
    const double ys[] = {0, 1, 0, 5, 4, 5, 10, 9, 10, 7};
    std::vector<float> values;
    for (int k = 0; k < 10; ++k) {
        addPoint(xs[k], ys[k]);
        // The product term bends the surface. On a plain plane, different methods could agree and
        // a mix-up between them would pass unseen.
        values.push_back(static_cast<float>(2 * xs[k] + 3 * ys[k] + xs[k] * ys[k] / 7));
    }
    addDataSet("head", {{0.0, values, {}}});
    // The target (12, 3) lies outside the points, whose x ends at 10, so the default extrapolation
    // value set below can come into play.
    const std::vector<std::pair<double, double>> where = {{2, 2}, {7.5, 3}, {5, 5}, {8, 8.5}, {12, 3}, {0.5, 9}};
    for (const auto& w : where) addTarget(w.first, w.second, 3.0);
    // Targets in the TIN's list order.
    std::vector<std::pair<double, double>> order;
    for (const TinVertex* v = tin_.vertices.first; v; v = v->next) order.push_back({v->x, v->y});
    for (int method : {0, 1, 2}) {
        // direct2D takes no method argument, so the options have to be set before it as well as
        // before the driver for both to work alike.
        inOptions2D.method = method;
        inOptions2D.defaultExtrapolationValue = -5.0;
        const std::vector<float> expected = direct2D(activePoints(set_), order);
        ASSERT_EQ(expected.size(), order.size());
        interpolatedDataSetName = "head_interp";
        scInterpolateFromScatteredDataToActiveTin(true);
        DataSet* made = tin_.vertices.scalarDataSets.active;
        ASSERT_NE(made, nullptr) << method;
        EXPECT_EQ(made->name, "head_interp");
        ASSERT_EQ(made->numTimeSteps, 1);
        const std::vector<float> got = valuesOf(made, made->timeSteps, tin_.vertices.count);
        // Counts positions in the vertex list, which is the order of expected, while got is looked
        // up by vertex id.
        std::size_t k = 0;
        for (const TinVertex* v = tin_.vertices.first; v; v = v->next, ++k)
            EXPECT_EQ(got[static_cast<std::size_t>(v->id - 1)], expected[k]) << "method " << method << " at " << k;
        // Clears the result so that the active data set found in the next pass is the one that
        // pass made.
        fnDeleteFunction(&tin_.vertices.scalarDataSets, &made);
    }
    // The set itself is as it was.
    EXPECT_EQ(set_.vertices.count, 10);
    // The results belong to the TIN, so the scatter set still holds its single source data set.
    EXPECT_EQ(set_.vertices.scalarDataSets.count, 1);
}

TEST_F(Drivers, CoincidingTargetsTakeTheKnownValue) {
    const double xs[] = {0, 10, 0, 10, 5, 2};
    const double ys[] = {0, 0, 10, 10, 5, 8};
    std::vector<float> values = {1, 2, 3, 4, 50, 7};
    for (int k = 0; k < 6; ++k) addPoint(xs[k], ys[k], 0.0);
    addDataSet("head", {{0.0, values, {}}});
    // Truncation tells a value taken from the table (50) from one
    // interpolated at the same x and y (cut to 10).
    inOptions2D.method = 1;
    inOptions2D.truncate = 1;
    inOptions2D.truncateMin = 0.0;
    inOptions2D.truncateMax = 10.0;
    TinVertex* atPoint = addTarget(5, 5, 0.0);
    // The match with a known point includes z. All scatter points have z 0, so the target at z 0
    // takes 50 straight from the data, while this one at z 2 is interpolated and then cut to the
    // maximum of 10.
    TinVertex* otherZ = addTarget(5, 5, 2.0);
    TinVertex* first = addTarget(3, 6, 1.0);
    // Two targets at one place must both be filled, not just the first of them.
    TinVertex* second = addTarget(3, 6, 1.0);
    interpolatedDataSetName = "x";
    scInterpolateFromScatteredDataToActiveTin(true);
    DataSet* made = tin_.vertices.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    const std::vector<float> got = valuesOf(made, made->timeSteps, 4);
    const std::vector<float> at55 = direct2D(activePoints(set_), {{5, 5}, {3, 6}});
    EXPECT_EQ(got[atPoint->id - 1], 50.0f);
    EXPECT_EQ(got[otherZ->id - 1], at55[0]);
    EXPECT_EQ(at55[0], 10.0f);
    EXPECT_EQ(got[first->id - 1], at55[1]);
    EXPECT_EQ(got[second->id - 1], got[first->id - 1]);
    // That message is for coinciding scatter points, as the next test shows. Coinciding targets
    // are allowed and must not raise it.
    EXPECT_FALSE(shown("Serious problem here!"));
}

TEST_F(Drivers, CoincidingScatterPointsAreReportedOncePerRun) {
    for (int k = 0; k < 3; ++k) addPoint(k, k * k);
    // The loop already placed (1, 1) at k = 1, so with these two the spot holds three scatter
    // points. Together with two time steps this gives several chances to report, of which one may
    // be used.
    addPoint(1, 1);
    addPoint(1, 1);
    addDataSet("head", {{0.0, {1, 2, 3, 4, 5}, {}}, {1.0, {1, 2, 3, 4, 5}, {}}});
    interpolateAllTimeSteps2D = 1;
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    addTarget(0.5, 0.5);
    interpolatedDataSetName = "x";
    scInterpolateFromScatteredDataToActiveTin(true);
    int count = 0;
    for (const auto& m : shownMessages()) count += m.second == "Serious problem here!";
    EXPECT_EQ(count, 1);
    ASSERT_NE(tin_.vertices.scalarDataSets.active, nullptr);
    // The report does not stop the run: both steps are still written.
    EXPECT_EQ(tin_.vertices.scalarDataSets.active->numTimeSteps, 2);
}

TEST_F(Drivers, InactivePointsTakeNoPart) {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    for (int k = 0; k < 10; ++k) {
        // The small terms in k push the points off a regular lattice. For k = 5 the point is (1 *
        // 3 + 0.5, 1 * 4 + 1.0) = (3.5, 5).
        addPoint(k % 4 * 3.0 + k * 0.1, k / 4 * 4.0 + k * 0.2);
        values.push_back(static_cast<float>(k * k));
        flags.push_back(k == 2 || k == 5 || k == 7 ? 0 : 1);
    }
    addDataSet("head", {{0.0, values, flags}});
    addTarget(4, 3);
    addTarget(7, 5);
    for (int method : {0, 1}) {
        inOptions2D.method = method;
        std::vector<std::pair<double, double>> order;
        for (const TinVertex* v = tin_.vertices.first; v; v = v->next) order.push_back({v->x, v->y});
        const auto seven = activePoints(set_);
        // Ten points less the three flagged 0 leaves seven. This confirms that the flags reached
        // the vertices before the driver is compared with a call on those seven.
        ASSERT_EQ(seven.size(), 7u);
        const std::vector<float> expected = direct2D(seven, order);
        interpolatedDataSetName = "x";
        scInterpolateFromScatteredDataToActiveTin(true);
        DataSet* made = tin_.vertices.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        const std::vector<float> got = valuesOf(made, made->timeSteps, 2);
        std::size_t k = 0;
        for (const TinVertex* v = tin_.vertices.first; v; v = v->next, ++k) EXPECT_EQ(got[v->id - 1], expected[k]);
        fnDeleteFunction(&tin_.vertices.scalarDataSets, &made);
    }
}

TEST_F(Drivers, TimeStepsOneOrAll) {
    // The remainder scatters the y values so that the points do not fall on one line: for k = 0 to
    // 4 they are 0, 4, 8, 2 and 6.
    for (int k = 0; k < 5; ++k) addPoint(k * 2.0, (k * 7) % 5 * 2.0);
    // The last argument makes the second step, at time 2.5, the active one, and a single-step run
    // takes that step.
    addDataSet("head", {{1.0, {1, 2, 3, 4, 5}, {}}, {2.5, {2, 3, 4, 5, 6}, {}}, {4.0, {9, 8, 7, 6, 5}, {}}}, 1);
    inOptions2D.method = 0;
    addTarget(4, 4);
    struct Case {
        std::uint8_t all;
        std::vector<double> times;
    };
    for (const Case& c : {Case{0, {2.5}}, Case{1, {1.0, 2.5, 4.0}}}) {
        interpolateAllTimeSteps2D = c.all;
        interpolatedDataSetName = "made";
        scInterpolateFromScatteredDataToActiveTin(true);
        DataSet* made = tin_.vertices.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        std::vector<double> times;
        for (const DataSetTimeStep* s = made->timeSteps; s; s = s->next) times.push_back(s->time);
        EXPECT_EQ(times, c.times);
        ASSERT_NE(made->activeTimeStep, nullptr);
        // The result's active step follows the source's in both cases, although at all steps it is
        // the second of three.
        EXPECT_EQ(made->activeTimeStep->time, 2.5);
        fnDeleteFunction(&tin_.vertices.scalarDataSets, &made);
    }
    // The source keeps its active step.
    EXPECT_EQ(set_.vertices.scalarDataSets.active->activeTimeStep->time, 2.5);
}

// Points on a square lattice lie at equal distances from many targets, so
// which of them a search takes depends on the order of the points; every
// step of an all-steps run must see the order a run of that step alone sees.
TEST_F(Drivers, EveryStepOfAnAllStepsRunEqualsARunOfThatStepAlone) {
    // The points form a 7 by 7 lattice with spacing 10, and the 36 targets sit at the centres of
    // its squares. The target (5, 5) is about 7.07 from each of (0, 0), (10, 0), (0, 10) and (10,
    // 10), so no distance decides between them.
    std::vector<float> first, second;
    for (int k = 0; k < 49; ++k) {
        const double x = (k % 7) * 10.0, y = (k / 7) * 10.0;
        addPoint(x, y);
        first.push_back(static_cast<float>(0.3 * x - 0.02 * y * y));
        second.push_back(static_cast<float>(x * y * 0.01 + (k % 5)));
    }
    // The second step is active, so the run of one step produces time 2, the later one. In the run
    // of all steps it comes after another step has been worked, when a changed point order would
    // show.
    addDataSet("head", {{1.0, first, {}}, {2.0, second, {}}}, 1);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) addTarget(i * 10.0 + 5.0, j * 10.0 + 5.0);
    struct Case {
        const char* name;
        int method;
        int nodal;
    };
    for (const Case& c : {Case{"gradient", 1, 1}, Case{"constant", 1, 0}, Case{"clough-tocher", 2, 1}}) {
        SCOPED_TRACE(c.name);
        inOptions2D.method = c.method;
        inOptions2D.idwNodalFunction = c.nodal;
        std::vector<float> alone, all;
        for (std::uint8_t allSteps : {0, 1}) {
            interpolateAllTimeSteps2D = allSteps;
            interpolatedDataSetName = "made";
            scInterpolateFromScatteredDataToActiveTin(true);
            DataSet* made = tin_.vertices.scalarDataSets.active;
            ASSERT_NE(made, nullptr);
            // The step is found by its time because it is the only step of the first run but the
            // second step of the other.
            const DataSetTimeStep* s = made->timeSteps;
            while (s && s->time != 2.0) s = s->next;
            ASSERT_NE(s, nullptr);
            (allSteps ? all : alone) = valuesOf(made, s, tin_.vertices.count);
            fnDeleteFunction(&tin_.vertices.scalarDataSets, &made);
        }
        // The comparison is exact, with no tolerance, because the same points in the same order
        // must give the same floats.
        EXPECT_EQ(all, alone);
    }
}

TEST_F(Drivers, TooFewPointsMakeNothing) {
    // Two points are one short of the three the driver asks for. It must give the message and
    // leave the TIN without even an empty data set.
    addPoint(0, 0);
    addPoint(1, 0);
    addDataSet("head", {{0.0, {1, 2}, {}}});
    addTarget(0.5, 0.5);
    inOptions2D.method = 0;
    interpolatedDataSetName = "x";
    scInterpolateFromScatteredDataToActiveTin(true);
    EXPECT_EQ(tin_.vertices.scalarDataSets.count, 0);
    EXPECT_TRUE(shown("At least 3 active scattered data points"));
}

class GridDrivers : public ScatterTest {};

TEST_F(GridDrivers, InactiveCellsGetZeroAndFlagZero) {
    const double xs[] = {0, 10, 0, 10, 4, 7};
    const double ys[] = {0, 0, 10, 10, 3, 8};
    for (int k = 0; k < 6; ++k) addPoint(xs[k], ys[k], 0.0);
    addDataSet("head", {{0.0, {1, 2, 3, 4, 5, 6}, {}}});
    // Five x and three y boundaries make 4 by 2 = 8 cells. Values belong to cells here, so the
    // direct call is made at the cell centres.
    BuiltGrid grid(false, 1, 2, 0, {0, 2.5, 5, 7.5, 10}, {0, 5, 10}, {}, 0, 0, 0, 0, 1);
    ASSERT_TRUE(grid.built());
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    ASSERT_EQ(cells, 8);
    inOptions2D.method = 1;
    std::vector<std::pair<double, double>> centres;
    for (int id = 1; id <= cells; ++id) {
        const Mpoint3 c = gdGet2DGridCellCenter(id);
        centres.push_back({c.x, c.y});
    }
    const std::vector<float> expected = direct2D(activePoints(set_), centres);
    // All active: written without flags.
    interpolatedDataSetName = "head_interp";
    scInterpolateFromScatteredDataToGrid(true, 7);
    DataSet* made = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    std::vector<std::uint8_t> flags;
    std::vector<float> got = valuesOf(made, made->timeSteps, cells, &flags);
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(got, expected);
    fnDeleteFunction(&gd2DGrid.scalarDataSets, &made);

    grid.cell(2, 1)->active = 0;
    // The id is asked of the grid, so the test does not depend on how cells are numbered.
    const int off = gdGet2DGridCellId(2, 1, 1, 2);
    scInterpolateFromScatteredDataToGrid(true, 7);
    made = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    got = valuesOf(made, made->timeSteps, cells, &flags);
    ASSERT_EQ(flags.size(), static_cast<std::size_t>(cells));
    // Switching one cell off must leave the other seven values exactly as they were in the first
    // run, since each target is computed from the scatter points alone.
    for (int id = 1; id <= cells; ++id) {
        EXPECT_EQ(flags[id - 1], id == off ? 0 : 1);
        EXPECT_EQ(got[id - 1], id == off ? 0.0f : expected[id - 1]);
    }
    // The inactive cell takes no part in the range.
    float lo = 1e30f, hi = -1e30f;
    // The range is rebuilt from the active cells. The 0 stored for the inactive cell could
    // otherwise become the minimum, the source values running from 1 to 6.
    for (int id = 1; id <= cells; ++id)
        if (id != off) lo = std::min(lo, expected[id - 1]), hi = std::max(hi, expected[id - 1]);
    EXPECT_EQ(made->timeSteps->min, lo);
    EXPECT_EQ(made->timeSteps->max, hi);
}

TEST_F(GridDrivers, ThreeDimensionalGridUsesTheScaledZ) {
    ModuleCode = 11;
    // The fixture's set is taken out of the 2D list and made the only and active entry of the 3D
    // list, so that the driver finds it as a 3D set.
    sc2DScatterSets = ScatterSetList{};
    sc3DScatterSets = ScatterSetList{&set_, &set_, 1};
    std::vector<std::array<double, 4>> points;
    std::vector<float> values;
    for (int k = 0; k < 12; ++k) {
        // Integer division and remainder place the points on a 3 by 2 by 2 block, and the terms in
        // k shift them slightly. For k = 7 this gives x = 5.7, y = 2.1 and z = 2.35.
        const double x = k % 3 * 5.0 + k * 0.1, y = k / 3 % 2 * 8.0 + k * 0.3, z = k / 6 * 2.0 + k * 0.05;
        addPoint(x, y, z);
        values.push_back(static_cast<float>(x + 2 * y - 3 * z + k));
    }
    // Both steps carry the same values, so one expected vector serves for each of them.
    addDataSet("conc", {{0.0, values, {}}, {5.0, values, {}}});
    interpolateAllTimeSteps3D = 1;
    inOptions3D.method = 0;
    inOptions3D.zScale = inOptions3D.zScaleEffective = 10.0;
    // The direct call gets z already multiplied by 10, for the points here and for the grid nodes
    // below, so the driver must scale both sides to agree. A node at z 2 is passed as 20.
    for (const TinVertex* v = set_.vertices.first; v; v = v->next)
        points.push_back({v->x, v->y, v->z * 10.0, static_cast<double>(v->value)});
    BuiltGrid grid(true, 1, 2, 3, {0, 5, 10}, {0, 4, 8}, {0, 1, 2}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(grid.built());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The dimensions count cells, so each direction has one node more. Three boundaries per axis
    // give 3 * 3 * 3 = 27 nodes.
    const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
    std::vector<std::array<double, 3>> targets;
    for (int id = 1; id <= nodes; ++id) {
        double xyz[3];
        gdGet3DGridNodeXYZ(xyz, id);
        targets.push_back({xyz[0], xyz[1], xyz[2] * 10.0});
    }
    std::vector<float> expected = direct3D(points, targets);
    // Node 1 lies on the first scatter point and takes its value exactly.
    ASSERT_FALSE(expected.empty());
    // The driver copies a known value to a target that coincides with a point, whereas the direct
    // call interpolates there, so that one entry is replaced before comparing.
    expected[0] = values[0];
    interpolatedDataSetName = "conc_all";
    scInterpolateFromScatteredDataToGrid(true, 10);
    DataSet* made = gd3DGrid.scalarDataSets.active;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->numTimeSteps, 2);
    for (const DataSetTimeStep* s = made->timeSteps; s; s = s->next)
        EXPECT_EQ(valuesOf(made, s, nodes), expected) << s->time;
    // The set's own points keep their z.
    EXPECT_LT(set_.vertices.first->z, 3.0);
}

TEST_F(Drivers, KrigingDataAreLentToStepsThatLackThem) {
    for (int k = 0; k < 3; ++k) addPoint(k, 0);
    DataSet* d = addDataSet("head", {{1, {1, 2, 3}, {}}, {2, {1, 2, 3}, {}}, {3, {1, 2, 3}, {}}});
    KrigingData* model = ikNewKrigingDataType();
    // Only the first step owns a model. The loan puts the same pointer into the two steps that
    // have none.
    d->timeSteps->variograms = model;
    SciKrigingLoan* loan = sciSetTemporaryKrigingPointers(d);
    EXPECT_EQ(d->timeSteps->next->variograms, model);
    EXPECT_EQ(d->timeSteps->next->next->variograms, model);
    // Giving back the loan clears just the borrowed pointers, sets the loan itself to null and
    // leaves the owner's model in place. A pointer left behind would make three steps appear to
    // own one model.
    sciResetTemporaryKrigingPointers(d, &loan);
    EXPECT_EQ(loan, nullptr);
    EXPECT_EQ(d->timeSteps->variograms, model);
    EXPECT_EQ(d->timeSteps->next->variograms, nullptr);
    EXPECT_EQ(d->timeSteps->next->next->variograms, nullptr);
}

}  // namespace

namespace {

TEST_F(Drivers, MeshNodesAreIndexedByIdAndIdsWithoutANodeKeepZero) {
    const double xs[] = {0, 10, 0, 10, 4, 7};
    const double ys[] = {0, 0, 10, 10, 3, 8};
    for (int k = 0; k < 6; ++k) addPoint(xs[k], ys[k], 0.0);
    addDataSet("head", {{0.0, {1, 2, 3, 4, 5, 6}, {}}});
    inOptions2D.method = 0;
    NodeList& nodes = me2DMesh.nodes;
    std::vector<MeshNode*> made;
    for (int k = 0; k < 4; ++k) {
        MeshNode* n = nullptr;
        noNewNode(&nodes, &n);
        ASSERT_NE(n, nullptr);
        n->x = 2 + k * 1.5, n->y = 3 + k, n->z = 1.0;
        made.push_back(n);
    }
    // A gap in the ids: the second node goes.
    noDeleteNode(&nodes, &made[1]);
    // The pointer no longer refers to a live node, so it is dropped from the vector too.
    made.erase(made.begin() + 1);
    ASSERT_EQ(nodes.maxId, 4);
    ASSERT_EQ(nodes.count, 3);
    std::vector<std::pair<double, double>> order;
    for (const MeshNode* n = nodes.first; n; n = n->next) order.push_back({n->x, n->y});
    std::vector<std::array<double, 3>> points;
    for (const TinVertex* v = set_.vertices.first; v; v = v->next) points.push_back({v->x, v->y, v->value});
    const std::vector<float> expected = direct2D(points, order);
    interpolatedDataSetName = "head_interp";
    scInterpolateFromScatteredDataToNodelist(true, 6);
    DataSet* result = nodes.scalarDataSets.active;
    ASSERT_NE(result, nullptr);
    const std::vector<float> got = valuesOf(result, result->timeSteps, 4);
    std::size_t k = 0;
    // The counter k runs over the three live nodes while the id skips 2: the second node in
    // expected may be found at got[2], and got[1] keeps its 0.
    for (const MeshNode* n = nodes.first; n; n = n->next, ++k) EXPECT_EQ(got[n->id - 1], expected[k]);
    EXPECT_EQ(got[1], 0.0f);
    // The mesh is a global, so its data sets and nodes are released here to leave it empty for
    // later tests.
    fnDeleteAllFunctions(&nodes.scalarDataSets);
    noFreeNodeList(&nodes);
}

}  // namespace
