// A data set's values at any time: a step's own at its time, the end steps
// outside the span, the straight line between two steps.
#include <gtest/gtest.h>

#include <vector>

#include "../../datasets/scratch.h"
#include "work/media/film/film_data.h"

namespace {

using FilmData = ScratchTest;

TEST_F(FilmData, ValuesAtAnyTime) {
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* d = makeDataSet(&list, "head", {{0.0, {0, 4}, {1, 1}}, {10.0, {10, 8}, {1, 0}}, {20.0, {30, 0}, {}}});
    ASSERT_NE(d, nullptr);
    const struct {
        double time;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
    } cases[] = {
        {0.0, {0, 4}, {1, 1}},     // exactly a step
        {-5.0, {0, 4}, {1, 1}},    // before the first
        {99.0, {30, 0}, {}},       // after the last
        {5.0, {5, 6}, {1, 0}},     // halfway: each step that has flags says
        {2.5, {2.5f, 5}, {1, 0}},  // a quarter of the way
        {15.0, {20, 4}, {1, 0}},   // one step without flags
    };
    for (const auto& c : cases) {
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        ASSERT_TRUE(flGetScalarDataAtTime(c.time, d, 2, values, &flags, 2)) << c.time;
        EXPECT_EQ(values, c.values) << c.time;
        EXPECT_EQ(flags, c.flags) << c.time;
    }
    fnDeleteAllFunctions(&list);
}

TEST_F(FilmData, VectorsBetweenSteps) {
    DataSetList list;
    fnInitFunctionList(&list);
    DataSet* d = makeDataSet(&list, "flow", {{0.0, {0, 0, 0}, {}}, {10.0, {10, -10, 2}, {}}}, 0, dok2DScatter, true);
    std::vector<float> values;
    ASSERT_TRUE(flGetVectorDataAtTime(5.0, d, 1, values));
    EXPECT_EQ(values, (std::vector<float>{5, -5, 1}));
    // Nothing to read: no values.
    DataSet empty{};
    EXPECT_FALSE(flGetVectorDataAtTime(5.0, &empty, 1, values));
    EXPECT_TRUE(values.empty());
    fnDeleteAllFunctions(&list);
}

}  // namespace
