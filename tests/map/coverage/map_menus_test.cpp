// The Feature Objects menu wishes and the map's attribute series lists.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/grid/grid_frame.h"
#include "data/models/model_flags.h"
#include "data/series/xy/xy_series.h"
#include "map_fixture.h"

namespace {

// Adds the grid frame and the model flags to the fresh map. Both are globals that resetting the
// coverages does not cover, so the fixture puts them back itself.
class MapMenus : public maptest::MapTest {
protected:
    void TearDown() override {
        // The frame is a member of this fixture; gridFrame must stop pointing at it before the
        // fixture is destroyed.
        gridFrame = savedFrame;
        modflowPresent = mpModelDefined = mtModelExists = 0;
        maptest::MapTest::TearDown();
    }
    // The items the wishes enable.
    static std::string enabled() {
        // Item numbers come out in row order, each followed by a space, so the expected strings
        // depend on the order of the rows and end in a space.
        MapMenuWish rows[16];
        const int n = feiMapMenuWishes(rows);
        std::string on;
        for (int i = 0; i < n; ++i)
            if (rows[i].enabled) on += std::to_string(rows[i].item) + " ";
        return on;
    }
    GridFrame* savedFrame = gridFrame;
    GridFrame frame{};
};

// A frame alone enables 16 and 17, and so do arcs without a frame. Any selection but a vertex adds
// 1, and a selected arc adds 9 and 10 as well.
TEST_F(MapMenus, WishesFollowTheCoverageAndTheSelection) {
    struct Case {
        const char* name;
        bool frame;
        int build;  // 0 empty, 1 nodes and an arc, 2 also a polygon
        int select;  // 0 none, 1 vertex, 2 polygon, 3 arc, 4 point
        const char* on;
    };
    const Case cases[] = {
        {"empty, no frame", false, 0, 0, ""},
        {"empty, frame", true, 0, 0, "16 17 "},
        {"arcs, nothing selected", false, 1, 0, "5 6 12 15 16 17 "},
        {"only a vertex selected", false, 1, 1, "5 6 12 15 16 17 "},
        {"a polygon selected", false, 2, 2, "1 5 6 12 15 16 17 "},
        {"an arc selected", false, 1, 3, "1 5 6 9 10 12 15 16 17 "},
        {"a plain point selected", false, 1, 4, "1 5 6 12 15 16 17 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feResetCoverages();
        gridFrame = c.frame ? &frame : nullptr;
        if (c.build >= 1) {
            FeaturePoint* a = node(0, 0);
            FeatureArc* r = arc(a, node(4, 0), {{2, 1}});
            FeaturePoint* p = node(9, 9, 'p');
            if (c.select == 1) r->vertices->vertex->selected = 1;
            if (c.select == 3) r->selected = 1;
            if (c.select == 4) p->selected = 1;
        }
        // Build 2 has already made the nodes and the arc above, so the polygon comes on top of
        // them.
        if (c.build == 2) polygon()->selected = 1;
        EXPECT_EQ(enabled(), c.on);
    }
}

// The coverage type changes nothing here: 19 follows modflowPresent under both types, and the
// other two flags bring 20 and 21.
TEST_F(MapMenus, ModelItemsFollowTheModelsAndArcItemsTheArcs) {
    FeaturePoint* a = node(0, 0);
    FeatureArc* r = arc(a, node(1, 0));
    r->selected = 1;
    cov()->type = ctMfLayer;
    EXPECT_EQ(enabled(), "1 5 6 9 10 12 15 16 17 ");
    modflowPresent = 1;
    EXPECT_EQ(enabled(), "1 5 6 9 10 12 15 16 17 19 ");
    cov()->type = ctGeneral;
    mpModelDefined = mtModelExists = 1;
    EXPECT_EQ(enabled(), "1 5 6 9 10 12 15 16 17 19 20 21 ");
    // Every arc deleted while one was selected: the arc items grey.
    feDeleteFeatureArc(cov(), &r, 0);
    // The 0 kept the arc's two nodes, so the map is not empty and 15 to 17 stay enabled.
    EXPECT_EQ(enabled(), "15 16 17 19 20 21 ");
}

TEST_F(MapMenus, SeriesListsStartEmptyEveryTime) {
    TimeSeriesList* before = feGetAttSeriesList(aslWellFlux);
    const double x[] = {0, 1}, y[] = {1, 2};
    ASSERT_NE(xyAddTimeSeries(before, x, y, 2, "q", 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4), nullptr);
    EXPECT_TRUE(feInitFeatureSeriesLists());
    EXPECT_TRUE(feInitFeatureSeriesLists());
    // List numbers start at 1 and include the count itself. Each list is fetched afresh rather
    // than read through the earlier pointer.
    for (int i = 1; i <= kAttSeriesListCount; ++i) {
        ASSERT_NE(feGetAttSeriesList(i), nullptr) << i;
        EXPECT_EQ(feGetAttSeriesList(i)->head, nullptr) << i;
        EXPECT_EQ(feGetAttSeriesList(i)->count, 0) << i;
    }
    EXPECT_TRUE(feFreeFeatureData());
    for (int i = 1; i <= kAttSeriesListCount; ++i) EXPECT_EQ(feGetAttSeriesList(i), nullptr);
    // TearDown frees the feature data once more, so the state SetUp left is built again.
    EXPECT_TRUE(feInitFeatureData());
}

}  // namespace
