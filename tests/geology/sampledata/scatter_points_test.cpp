// Sample data made into a 3D scatter set: points and data sets filtered alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "geology/boreholes/boreholes_fixture.h"
#include "data/geology/sampledata/sample_filters.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_convert.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "data/tin/tin.h"

namespace {

// The lambda keeps the pointer, not a copy of the text, so the string must still exist when the
// step runs; a literal does.
std::function<bool()> answerName(const char* name) {
    return zuvtest::whenShown(49, [name] {
        SetWindowTextA(zuvtest::dialogItem(49, 3), name);
        zuvtest::clickItem(49, 1);
    });
}

class SampleScatterTest : public bhtest::BoreholeTest {
protected:
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        // Starting from an empty list makes sc3DScatterSets.first the set that the test itself
        // built.
        saved = sc3DScatterSets;
        sc3DScatterSets = ScatterSetList{};
    }
    void TearDown() override {
        // Must come before the saved list is put back, or the sets from before the test would be
        // deleted instead.
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        sc3DScatterSets = saved;
        bhtest::BoreholeTest::TearDown();
    }
    ScatterSetList saved;
};

TEST_F(SampleScatterTest, HolesGiveConsecutiveIdsAndMatchingValues) {
    zuvtest::runWithFrame([this] {
        Borehole* a = hole("A", {100, 90}, 5.0, 6.0);
        samples(a, {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}}, {"qc", "fs"});
        hole("none", {70, 60});
        Borehole* c = hole("C", {80, 70}, 7.0, 8.0);
        samples(c, {{9, 8, 7, 6}, {1, 1, 1, 1}}, {"qc", "fs"});
        FilterOptions o = bhDefaultFilterOptions();
        o.averageCount = 2;  // ends kept: 4 points of A, 3 of C
        // The script has to exist before the conversion starts, because dialog 49 is answered
        // while that call is still running.
        zuvtest::IdleScript script({answerName("samples")});
        ASSERT_TRUE(scConvertSampleDataToScatterPoints(o, 0, boreholeDataSets.first));
        const ScatterSet* set = sc3DScatterSets.first;
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->name, "samples");
        std::vector<const TinVertex*> points;
        // The list runs from the last point to the first, so inserting at the front puts id 1 at
        // index 0.
        for (const TinVertex* v = set->vertices.first; v; v = v->next) points.insert(points.begin(), v);
        ASSERT_EQ(points.size(), 7u);
        // A is sampled at 100, 99, ... 95: the ends stay, and the pairs between give (99 + 98) / 2
        // = 98.5 and (97 + 96) / 2 = 96.5.
        const std::vector<double> z{100, 98.5, 96.5, 95, 80, 78.5, 77};
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i]->id, static_cast<int>(i) + 1);
            EXPECT_EQ(points[i]->labelId, static_cast<int>(i) + 1);
            EXPECT_DOUBLE_EQ(points[i]->z, z[i]) << i;
            // The hole without samples adds no point and uses up no id: 4 is the last of A and 5
            // the first of C.
            EXPECT_DOUBLE_EQ(points[i]->x, i < 4 ? 5.0 : 7.0);
        }
        const DataSetList& sets = set->vertices.scalarDataSets;
        ASSERT_EQ(sets.count, 2);
        // The data sets are listed in reverse as well, so "qc" is found behind "fs".
        EXPECT_EQ(sets.first->name, "fs");
        std::vector<float> qc;
        ASSERT_TRUE(bhiReadSampleValues(sets.first->next, 7, qc));
        EXPECT_EQ(qc, (std::vector<float>{1, 2.5f, 4.5f, 6, 9, 7.5f, 6}));
        EXPECT_EQ(sets.mapped, nullptr);
    });
}

}  // namespace
