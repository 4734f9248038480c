// The Grids menus driven headless: Grid -> TIN, Grid -> 2D Grid and the
// warnings without a grid, and the 2D row insert tool clicked into a cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ui/files/new_project.h"
#include "data/grid/edit/grid_interfaces.h"
#include "ui/grid/edit/grid_interface_tools.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "ui/grid/grid_menus.h"
#include "ui/select/selection/grid_find_cell.h"
#include "platform/gdi/gdi.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "../grid_fixture.h"

namespace {

constexpr int kRealPrompt = 23;
constexpr int kTinAttributes = 56;

void withGraphics(const std::function<void()>& body) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runInToolkit([&] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        body();
        tnDeleteAllTins();
        daDelete2DGrid();
        daDelete3DGrid();
    });
}

}  // namespace

TEST(GridsMenu, GridToTinThenDeleteTheGrid) {
    withGraphics([] {
        MessageLog log;
        BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2}, {});
        zuvtest::IdleScript script({
            zuvtest::whenShown(kTinAttributes, [] {
                zuvtest::typeInto(kTinAttributes, 3, "from grid");
                zuvtest::clickItem(kTinAttributes, 1);
            }),
        });
        gsiDo2DGridGridsMenu(9);
        ASSERT_NE(tnActiveTin, nullptr);
        EXPECT_STREQ(tnActiveTin->name, "from grid");
        EXPECT_EQ(tnActiveTin->vertices.count, 6);
        // The log answers No: the grid stays.
        EXPECT_TRUE(log.contains(mkInquiry, "Delete existing 2D grid data?"));
        EXPECT_NE(gd2DGrid.cells, nullptr);
    });
}

TEST(GridsMenu, ThreeDGridToTwoDGridAndTheWarningsWithoutAGrid) {
    withGraphics([] {
        MessageLog log;
        gsiDo2DGridGridsMenu(9);
        EXPECT_TRUE(log.contains(mkWarning, "There must be 2D grid data to perform this operation."));
        gsiDo3DGridGridsMenu(8);
        EXPECT_TRUE(log.contains(mkWarning, "There must be 3D grid data to perform this operation."));
        gsiDo3DGridGridsMenu(10);
        EXPECT_TRUE(log.contains(mkWarning, "A 3D grid has not yet been defined."));

        BuiltGrid grid(true, -2, 1, -3, {0, 1, 2}, {0, 1}, {0, 4});
        zuvtest::IdleScript script({zuvtest::whenShown(kRealPrompt, [] { zuvtest::clickItem(kRealPrompt, 1); })});
        gsiDo3DGridGridsMenu(10);
        ASSERT_NE(gd2DGrid.cells, nullptr);
        EXPECT_EQ(gd2DGrid.countX, 2);
        EXPECT_EQ(gd2DGrid.countY, 1);
        EXPECT_DOUBLE_EQ(gd2DGrid.originZ, 2.0);
        // Before the 3D grid's fixture empties the record pools.
        daDelete2DGrid();
    });
}

// Inactivate Selected, then Activate Selected, of the 3D grid's menu on
// one selected cell of a cell-centred grid.
TEST(GridsMenu, InactivateAndActivateSelectedOf3DGrid) {
    withGraphics([] {
        MessageLog log;
        BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 4});
        GridCell* cell = grid.cell(2, 1, 1);
        cell->selected = 1;
        gsiDo3DGridGridsMenu(4);
        EXPECT_EQ(cell->active, 0);
        EXPECT_EQ(cell->selected, 0);
        EXPECT_EQ(grid.cell(1, 1, 1)->active, 1);
        cell->selected = 1;
        gsiDo3DGridGridsMenu(3);
        EXPECT_EQ(cell->active, 1);
    });
}

TEST(FindCell, IdRangesText) {
    auto chars = [](const char* text) { return static_cast<int>(std::strlen(text)) * 6; };
    struct Case {
        std::vector<int> ids;
        int width;
        const char* text;
    };
    std::vector<int> many;
    for (int id = 1; id <= 400; id += 2) many.push_back(id);
    const Case cases[] = {
        {{1, 2, 3, 5}, 1000, "1,2,3,5"},
        {{9, 1, 2, 3, 4, 5, 6}, 1000, "1-6,9"},
        {{4}, 1000, "4"},
        {{}, 1000, ""},
        {{1, 2, 3, 4, 7, 8, 9, 10, 12}, 1000, "1-4,7-10,12"},
        // Cut to the width, then marked.
        {{1, 3, 5, 7, 9, 11}, 6 * 7, "1,3,5,7..."},
    };
    for (const Case& c : cases) EXPECT_EQ(seiFormatIdRanges(c.ids, c.width, +chars), c.text) << c.text;
    // No id is added once the text is past 256 characters.
    const std::string text = seiFormatIdRanges(many, 1 << 30, +chars);
    EXPECT_GT(text.size(), 256u);
    EXPECT_LT(text.size(), 256u + 8u);
}

TEST(FindCell, IdsOfAnIndexLine) {
    BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {});  // 3 x 4 cells
    const std::vector<int> row = seiListGridIds(true, 3, 4, 1, 0, 3, 0);
    ASSERT_EQ(row.size(), 3u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(row[i - 1], gdGet2DGridCellId(i, 3, 1, 2));
    EXPECT_EQ(seiListGridIds(true, 3, 4, 1, 0, 0, 0).size(), 12u);
    EXPECT_EQ(seiListGridIds(false, 3, 4, 2, 2, 0, 2).size(), 4u);
}

// I = 0, J = 3: the ids of J line 3 are listed and all selected on OK; an
// id typed into the id field moves I and J to its cell.
TEST(FindCell, DialogSelectsALineOrOneCell) {
    withGraphics([] {
        BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {});  // 3 x 4 cells
        std::string listed;
        bool idHidden = false;
        zuvtest::IdleScript script({zuvtest::whenShown(195, [] { zuvtest::typeInto(195, 5, "0"); }),
                                    zuvtest::whenShown(195, [] { zuvtest::typeInto(195, 6, "3"); }),
                                    zuvtest::whenShown(195, [&] {
            listed = zuvtest::text(zuvtest::dialogItem(195, 12));
            idHidden = !IsWindowVisible(zuvtest::dialogItem(195, 4));
            zuvtest::clickItem(195, 1);
        })});
        gsiDo2DGridGridsMenu(6);
        // Ids run along J first under these codes.
        EXPECT_EQ(listed, "3,7,11");
        EXPECT_TRUE(idHidden);
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(grid.cell(i, j)->selected, j == 3 ? 1 : 0) << i << "," << j;
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 3; ++i) grid.cell(i, j)->selected = 0;

        std::string typedI, typedJ;
        zuvtest::IdleScript second({zuvtest::whenShown(195, [] { zuvtest::typeInto(195, 5, "1"); }),
                                    zuvtest::whenShown(195, [] { zuvtest::typeInto(195, 6, "1"); }),
                                    zuvtest::whenShown(195, [] {
                                        zuvtest::typeInto(195, 4, std::to_string(gdGet2DGridCellId(2, 4, 1, 2)));
                                    }),
                                    zuvtest::whenShown(195, [&] {
            typedI = zuvtest::text(zuvtest::dialogItem(195, 5));
            typedJ = zuvtest::text(zuvtest::dialogItem(195, 6));
            zuvtest::clickItem(195, 1);
        })});
        gsiDo2DGridGridsMenu(6);
        EXPECT_EQ(typedI, "2");
        EXPECT_EQ(typedJ, "4");
        EXPECT_EQ(grid.cell(2, 4)->selected, 1);
        EXPECT_EQ(grid.cell(1, 1)->selected, 0);
    });
}

TEST(InsertTool, AClickInPlanViewSplitsTheRowAtThePointClicked) {
    withGraphics([] {
        MessageLog log;
        BuiltGrid grid(false, 2, 1, 0, {0, 10, 20}, {0, 10, 20, 30}, {});
        vwFrameImage();
        double sx = 0, sy = 0;
        vwWorldToScreen(5, 12.5, 0, &sx, &sy);
        geInsert2DGridRowInterface(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        ASSERT_EQ(gd2DGrid.countY, 4);
        // Within the pixel the click was rounded to.
        EXPECT_NEAR(gd2DGrid.coordY[2], 12.5, std::fabs(vwPixelToWorldY(1) - vwPixelToWorldY(0)));
        EXPECT_GT(gd2DGrid.coordY[2], 10.0);
        EXPECT_LT(gd2DGrid.coordY[2], 20.0);
        // Outside the grid: a beep and no change.
        vwWorldToScreen(5, 45, 0, &sx, &sy);
        geInsert2DGridRowInterface(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        EXPECT_EQ(gd2DGrid.countY, 4);
    });
}

TEST(InsertTool, ThreeDLayersOnlyThroughASideFace) {
    withGraphics([] {
        MessageLog log;
        // i down y, j along x, k down z over 0..30.
        BuiltGrid grid(true, -2, 1, -3, {0, 10, 20}, {0, 10}, {0, 10, 20, 30});
        int ni = 0, nj = 0, nk = 0;
        // Plan view: the top face is clicked, which lies in a layer plane.
        vwSetPlanView();
        vwBuildViewMatrix();
        vwFrameImage();
        double sx = 0, sy = 0;
        vwWorldToScreen(5, 5, 30, &sx, &sy);
        geInsert3DGridLayerInterface(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(nk, 3);
        // The same click splits a column through the top face.
        geInsert3DGridColumnInterface(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(nj, 3);
        // Front view: a side face, and the layer plane goes through the
        // height clicked.
        vwSetFrontView();
        vwBuildViewMatrix();
        vwFrameImage();
        vwWorldToScreen(15, 0, 12, &sx, &sy);
        geInsert3DGridLayerInterface(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        gdGet3DGridDimensions(&ni, &nj, &nk);
        EXPECT_EQ(nk, 4);
        ASSERT_EQ(gd3DGrid.countZ, 4);
        EXPECT_NEAR(gd3DGrid.coordZ[2], 12.0, 0.5);
        EXPECT_EQ(gd3DGrid.elevationStale, 0);
    });
}
