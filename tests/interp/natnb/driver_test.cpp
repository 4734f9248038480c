// Natural neighbour through the interpolation driver: a scatter set's time
// steps onto the active TIN, in both weight modes, with the set left as it
// was.
#include "../scatter/scatter_fixture.h"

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

}  // namespace
