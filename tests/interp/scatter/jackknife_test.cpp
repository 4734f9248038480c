/*
 * Runs the jackknife on small sets whose outcome can be reasoned out by hand, and checks the data
 * set it makes along with the state it leaves behind. Each test adds points and a source data set,
 * sets the options and the name of the result, and calls scJackknife; on success the new data set
 * is then the active one. The refused runs must leave the source as the only data set and show a
 * message. Values and flags are looked up by point id - 1, because the vertex list need not be in
 * the order of creation.
 */
#include <array>

#include "scatter_fixture.h"

namespace {

using Jackknife = ScatterTest;

// Without the centre, (5, 5) lies on both diagonals of the square, and either one gives 2.5: (1 +
// 4) / 2 or (2 + 3) / 2. The centre's own 100 must not enter. A left-out corner lies outside the
// triangle of the other three, so it gets the extrapolation value -7, which also counts as the
// minimum of the step.
TEST_F(Jackknife, SquarePlusCentreLinear) {
    std::vector<TinVertex*> p;
    const double xy[5][2] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}};
    for (const auto& c : xy) p.push_back(addPoint(c[0], c[1]));
    addDataSet("conc", {{0.0, {1, 2, 3, 4, 100}, {}}});
    inOptions2D.method = 0;
    inOptions2D.defaultExtrapolationValue = -7.0;
    // The corners as the copy without the centre holds them.
    std::vector<std::array<double, 3>> corners;
    for (const TinVertex* v = set_.vertices.first; v; v = v->next)
        if (v != p[4]) corners.push_back({v->x, v->y, static_cast<double>(v->value)});
    const std::vector<float> centre = direct2D(corners, {{5, 5}});
    ASSERT_EQ(centre.size(), 1u);

    interpolatedDataSetName = "conc_interp";
    scJackknife(true);
    DataSetList& list = set_.vertices.scalarDataSets;
    ASSERT_EQ(list.count, 2);
    DataSet* made = list.active;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "conc_interp");
    ASSERT_EQ(made->numTimeSteps, 1);
    std::vector<std::uint8_t> flags;
    const std::vector<float> got = valuesOf(made, made->timeSteps, 5, &flags);
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(got[p[4]->id - 1], centre[0]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[p[k]->id - 1], -7.0f) << k;
    EXPECT_EQ(made->timeSteps->min, -7.0);
    EXPECT_EQ(made->timeSteps->max, centre[0]);
    for (const TinVertex* v = set_.vertices.first; v; v = v->next) EXPECT_EQ(v->active, 1);
}

TEST_F(Jackknife, OneStepOrAllSteps) {
    for (int k = 0; k < 6; ++k) addPoint(k * 2.0 + (k % 2), (k * 5) % 6 * 1.5);
    // The step at time 2 is the active one at the start, so a run over one step must pick it and
    // not the first.
    addDataSet("conc",
               {{1.0, {1, 2, 3, 4, 5, 6}, {}}, {2.0, {2, 4, 6, 8, 10, 12}, {}}, {3.0, {6, 5, 4, 3, 2, 1}, {}}}, 1);
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    struct Case {
        std::uint8_t all;
        std::vector<double> times;
    };
    for (const Case& c : {Case{0, {2.0}}, Case{1, {1.0, 2.0, 3.0}}}) {
        DataSet* source = set_.vertices.scalarDataSets.active;
        interpolateAllTimeSteps2D = c.all;
        interpolatedDataSetName = "made";
        scJackknife(true);
        DataSet* made = set_.vertices.scalarDataSets.active;
        ASSERT_NE(made, source);
        std::vector<double> times;
        for (const DataSetTimeStep* s = made->timeSteps; s; s = s->next) times.push_back(s->time);
        EXPECT_EQ(times, c.times);
        ASSERT_NE(made->activeTimeStep, nullptr);
        EXPECT_EQ(made->activeTimeStep->time, 2.0);
        // Deletes the result, makes the source active again and reloads its values into the
        // points. Otherwise the second case would take the first one's result as its source.
        fnDeleteFunction(&set_.vertices.scalarDataSets, &made);
        set_.vertices.scalarDataSets.active = source;
        vrLoadActiveDataSetValues(&set_.vertices);
    }
}

TEST_F(Jackknife, InactivePointsGetZeroAndFlagZero) {
    std::vector<TinVertex*> p;
    for (int k = 0; k < 6; ++k) p.push_back(addPoint(k * 2.0, (k * 5) % 6 * 1.5));
    // With constant nodal functions each result is a weighted mean of the other active values, so
    // it stays within 10 to 60. The 0 stored for the inactive point would pull the minimum below
    // 10 if it were counted.
    addDataSet("conc", {{0.0, {10, 20, 30, 40, 50, 60}, {1, 1, 0, 1, 1, 1}}});
    inOptions2D.method = 1;
    inOptions2D.idwNodalFunction = 0;
    interpolatedDataSetName = "made";
    scJackknife(true);
    DataSet* made = set_.vertices.scalarDataSets.active;
    ASSERT_EQ(made->name, "made");
    std::vector<std::uint8_t> flags;
    const std::vector<float> got = valuesOf(made, made->timeSteps, 6, &flags);
    ASSERT_EQ(flags.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(flags[p[k]->id - 1], k == 2 ? 0 : 1);
        if (k == 2) {
            EXPECT_EQ(got[p[k]->id - 1], 0.0f);
        }
    }
    // The inactive value (30) is no part of the range.
    EXPECT_GE(made->timeSteps->min, 10.0);
}

TEST_F(Jackknife, NoActivePointMakesNothing) {
    for (int k = 0; k < 4; ++k) addPoint(k, k * k);
    addDataSet("conc", {{0.0, {1, 2, 3, 4}, {0, 0, 0, 0}}});
    inOptions2D.method = 0;
    interpolatedDataSetName = "made";
    scJackknife(true);
    EXPECT_EQ(set_.vertices.scalarDataSets.count, 1);
    EXPECT_TRUE(shown("At least 3 active scattered data points"));
}

// Three points are enough for the first check, but only 2 remain once one is left out, so the
// refusal comes later, with another message. The points are not in line, so their number is the
// only reason. The left-out point must be active again on this path too.
TEST_F(Jackknife, TooFewPointsWithoutTheLeftOutOneMakeNothing) {
    for (int k = 0; k < 3; ++k) addPoint(k, k * k);
    addDataSet("conc", {{0.0, {1, 2, 3}, {}}});
    inOptions2D.method = 0;
    interpolatedDataSetName = "made";
    scJackknife(true);
    EXPECT_EQ(set_.vertices.scalarDataSets.count, 1);
    EXPECT_TRUE(shown("You only have 2"));
    for (const TinVertex* v = set_.vertices.first; v; v = v->next) EXPECT_EQ(v->active, 1);
}

}  // namespace
