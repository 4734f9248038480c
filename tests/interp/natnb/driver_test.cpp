// Natural neighbour through the interpolation driver: a scatter set's time
// steps onto the active TIN, in both weight modes, with the set left as it
// was.
#include <array>

#include "../../grid/grid_fixture.h"
#include "../scatter/scatter_fixture.h"
#include "data/grid/grid.h"
#include "data/common/module_codes.h"

namespace {

using NaturalNeighborDriver = ScatterTest;

TEST_F(NaturalNeighborDriver, EveryTimeStepOfAPlaneReachesTheTin) {
    // Two steps on two different planes: the second run must fit its own
    // values, not reuse the first's.
    const double xy[8][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}, {2, 7}, {8, 3}, {4, 1}};
    std::vector<float> first, second;
    for (const auto& p : xy) {
        addPoint(p[0], p[1]);
        first.push_back(static_cast<float>(p[0] + 2 * p[1]));
        second.push_back(static_cast<float>(3 * p[0] - p[1] + 4));
    }
    addDataSet("head", {{1.0, first, {}}, {2.0, second, {}}}, 1);
    const double targets[4][2] = {{1, 1}, {9, 2}, {5, 9.5}, {12, 5}};  // the last beyond the hull
    for (const auto& t : targets) addTarget(t[0], t[1]);
    inOptions2D.method = 3;
    interpolateAllTimeSteps2D = 1;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        nbOptions = NaturalNeighborOptions{};
        nbOptions.weightMode = mode;
        interpolatedDataSetName = "made";
        scInterpolateFromScatteredDataToActiveTin(true);
        DataSet* made = tin_.vertices.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->numTimeSteps, 2);
        const std::vector<float> a = valuesOf(made, made->timeSteps, 4);
        const std::vector<float> b = valuesOf(made, made->timeSteps->next, 4);
        int k = 0;
        for (const TinVertex* v = tin_.vertices.first; v; v = v->next, ++k) {
            EXPECT_NEAR(a[v->id - 1], v->x + 2 * v->y, 1e-4) << k;
            EXPECT_NEAR(b[v->id - 1], 3 * v->x - v->y + 4, 1e-4) << k;
        }
        fnDeleteFunction(&tin_.vertices.scalarDataSets, &made);
        EXPECT_EQ(set_.vertices.count, 8);
    }
}

TEST_F(NaturalNeighborDriver, ThreeDimensionalGridTakesEveryStepWithARepeatedPoint) {
    // Two steps on two planes and a point given twice: each step fits its
    // own values, and the repeated point stays with its values.
    ModuleCode = 11;
    sc2DScatterSets = ScatterSetList{};
    sc3DScatterSets = ScatterSetList{&set_, &set_, 1};
    std::vector<float> first, second;
    for (int k = 0; k < 24; ++k) {
        const double x = (k * 7 % 5) * 2.5 + k * 0.01, y = (k * 3 % 4) * 3.0 + k * 0.02, z = (k % 3) * 1.5;
        addPoint(x, y, z);
        first.push_back(static_cast<float>(x + 2 * y + 3 * z));
        second.push_back(static_cast<float>(4 - x + y - 2 * z));
    }
    addPoint(2.5 * 2 + 0.01 * 1, 3.0 * 3 + 0.02, 1.5);  // repeats point 2
    first.push_back(first[1]);
    second.push_back(second[1]);
    addDataSet("head", {{1.0, first, {}}, {2.0, second, {}}});
    BuiltGrid grid(true, 1, 2, 3, {2, 5, 8}, {2, 5, 8}, {0.5, 2.5}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(grid.built());
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const int nodes = (ni + 1) * (nj + 1) * (nk + 1);
    inOptions3D.method = 1;
    interpolateAllTimeSteps3D = 1;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        nbOptions = NaturalNeighborOptions{};
        nbOptions.weightMode = mode;
        nbOptions.nodalFunctionsFrom = 1;
        nbOptions.closestPoints = 10;
        interpolatedDataSetName = "made";
        scInterpolateFromScatteredDataToGrid(true, 10);
        DataSet* made = gd3DGrid.scalarDataSets.active;
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->numTimeSteps, 2);
        const std::vector<float> a = valuesOf(made, made->timeSteps, nodes);
        const std::vector<float> b = valuesOf(made, made->timeSteps->next, nodes);
        for (int id = 1; id <= nodes; ++id) {
            double p[3];
            gdGet3DGridNodeXYZ(p, id);
            EXPECT_NEAR(a[id - 1], p[0] + 2 * p[1] + 3 * p[2], 1e-3) << id;
            EXPECT_NEAR(b[id - 1], 4 - p[0] + p[1] - 2 * p[2], 1e-3) << id;
        }
        fnDeleteFunction(&gd3DGrid.scalarDataSets, &made);
        EXPECT_EQ(set_.vertices.count, 25);
    }
}

}  // namespace
