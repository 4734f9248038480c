// Arcs -> Cross Sections on a plan view whose screen is the world itself:
// the dialog offers only what exists, no selection means every arc, and the
// sections are those the section tool cuts along the same points.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "../coverage/map_fixture.h"
#include "foundation/bbox.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/solids/solid.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "ui/map/menus/map_popups.h"
#include "foundation/trilist.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/input/interactive_input.h"
#include "toolkit/toolkit.h"
#include "ui/common/view_geometry.h"
#include "support/saved_view.h"

namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

constexpr int kDialog = 225;

class ArcsToSections : public GridsWithMaterials {
protected:
    void SetUp() override {
        GridsWithMaterials::SetUp();
        map.SetUpMap();
        saved.emplace();
        ASSERT_TRUE(vwAllocViewMatrices());
        vwView.planView = 1;
        vwView.xScale = vwView.yScale = 1.0;
        vwView.xOffset = vwView.yOffset = 0.0;
        savedSnap = drawingGrid.snapToGrid;
        drawingGrid.snapToGrid = 0;
    }
    void TearDown() override {
        xsDeleteAllXSections();
        drawingGrid.snapToGrid = savedSnap;
        saved->restore();
        map.TearDownMap();
        GridsWithMaterials::TearDown();
    }
    // The map fixture's builders without its test body.
    struct Map : maptest::MapTest {
        void TestBody() override {}
        void SetUpMap() { SetUp(); }
        void TearDownMap() { TearDown(); }
        using MapTest::arc;
        using MapTest::node;
    } map;
    std::optional<zuvtest::SavedView> saved;
    decltype(drawingGrid.snapToGrid) savedSnap{};
};

std::vector<double> sectionAreas() {
    std::vector<double> areas;
    for (const XSection* x = xsectionList; x; x = x->next) {
        double a = 0;
        for (const XSectionLayer* l = x->layers; l; l = l->next) a += soComputeSurfaceArea(l->trilist);
        areas.push_back(a);
    }
    return areas;
}

InputPoint* line(const std::vector<std::pair<int, int>>& xy) {
    auto* p = new InputPoint[xy.size() + 1]{};
    for (std::size_t i = 0; i < xy.size(); ++i) p[i + 1] = {xy[i].first, xy[i].second};
    return p;
}

// Only a 3D grid: its box starts checked, the others greyed; no arc is
// selected, so "Selected arcs only" is greyed and every arc is cut. The
// sections match the tool's along the same points, bent arc included.
TEST_F(ArcsToSections, OnlyAGridWithNoSelectionCutsEveryArcAsTheToolWould) {
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20, 30}, {0, 10, 20}, {0, 10});
    ASSERT_TRUE(g.built());
    map.arc(map.node(-5, 5), map.node(35, 5));
    map.arc(map.node(-5, 5 + 100), map.node(25, 25), {{25, 5}});  // begins beside the grid
    // The same traces through the tool's cut first.
    xsComputeGridXSection(gmGet3DGridViewBox(), line({{-5, 5}, {35, 5}}), 2);
    xsComputeGridXSection(gmGet3DGridViewBox(), line({{-5, 105}, {25, 5}, {25, 25}}), 3);
    const std::vector<double> expected = sectionAreas();
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_NEAR(expected.back(), 300, 1e-6);  // the straight arc, cut first
    xsDeleteAllXSections();

    bool gridChecked = false, solidsEnabled = true, meshEnabled = true, selectedEnabled = true;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            std::int8_t flag = 0;
            tkGetCheck(kDialog, 12, &flag);
            gridChecked = flag != 0;
            solidsEnabled = IsWindowEnabled(zuvtest::dialogItem(kDialog, 10));
            meshEnabled = IsWindowEnabled(zuvtest::dialogItem(kDialog, 11));
            selectedEnabled = IsWindowEnabled(zuvtest::dialogItem(kDialog, 8));
            zuvtest::savePng(tkGetWindowHandle(kDialog), "arcs_to_sections_dialog");
            zuvtest::clickItem(kDialog, 1);
        })});
        EXPECT_TRUE(feArcsToCrossSections());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_TRUE(gridChecked);
    EXPECT_FALSE(solidsEnabled);
    EXPECT_FALSE(meshEnabled);
    EXPECT_FALSE(selectedEnabled);
    // Newest first: the arcs are cut in list order, as the tool's were.
    const std::vector<double> got = sectionAreas();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
}

// A selected arc: the dialog starts at "Selected arcs only" and cuts it
// alone; a second click on the grid box turns the kind off, so nothing is
// cut; Cancel cuts nothing either.
TEST_F(ArcsToSections, SelectedArcsOnlyAndAKindClickedOffOrCancel) {
    BuiltGrid g(true, 1, 2, 3, {0, 10, 20, 30}, {0, 10, 20}, {0, 10});
    ASSERT_TRUE(g.built());
    map.arc(map.node(-5, 5), map.node(35, 5));
    FeatureArc* chosen = map.arc(map.node(-5, 15), map.node(35, 15));
    chosen->selected = 1;
    zuvtest::runInToolkit([&] {
        {
            // Through the menu, as the user reaches it.
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 1); })});
            gsiDoFeatureObjectsMenu(12);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(sectionAreas().size(), 1u);
        xsDeleteAllXSections();
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] {
                zuvtest::toggleCheck(kDialog, 12);
                zuvtest::clickItem(kDialog, 1);
            })});
            EXPECT_TRUE(feArcsToCrossSections());
        }
        EXPECT_TRUE(sectionAreas().empty());
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
            EXPECT_FALSE(feArcsToCrossSections());
        }
        EXPECT_TRUE(sectionAreas().empty());
    });
    chosen->selected = 0;
}

}  // namespace
