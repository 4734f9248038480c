// The transport source/sink commands of the MT3D/RT3D menu as a user meets
// them: cells picked with the 3D grid's cell select tool in a plan view,
// the menu items that follow the selection, and the two dialogs driven
// from the menu (a well added, differing series shown as "Multi", an areal
// series edited in the XY Series Editor).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../files/package_files_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "data/models/mt3d/source_sink_data.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/point_sources_check.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "support/own_materials.h"

namespace {

constexpr int kTransportMenu = 8, kPointItem = 7, kArealItem = 8;
constexpr int kPoint = 178, kAreal = 177, kEditor = 57;
constexpr int kWellCheck = 21, kWellEdit = 25, kWellPlot = 26, kRiverPlot = 36;
constexpr double kScale = 40.0, kLeft = 100.0, kTop = 600.0;

std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}

void pickCellsItem(int item) {
    BYTE quit = 0;
    gsiDo3DGridMenu(&quit, kTransportMenu, item);
}

class SourceSinkMenuTest : public pkgtest::PackageFileTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        PackageFileTest::SetUp();
        materials_.emplace();
        savedModule_ = currentModule;
        editTool_ = xyEditTool;
    }
    void TearDown() override {
        seClearSelected3DGridCells(0);
        currentModule = savedModule_;
        xyEditTool = editTool_;
        PackageFileTest::TearDown();
        materials_.reset();
    }
    // The frame with the 3D grid module's menus over a plan view of kScale
    // pixels per unit.
    template <typename Body>
    void inProgram(Body body) {
        zuvtest::runWithFrame([&] {
            currentMenuIndex = 7;
            currentModule = MODULE_3DGRID;
            gsLoadModuleMenu(7);
            ASSERT_TRUE(vwAllocViewMatrices());
            vwSetIdentity(vwView.viewMatrix);
            vwView.planView = 1;
            vwView.frontView = vwView.sideView = 0;
            vwView.xScale = kScale;
            vwView.xOffset = kLeft;
            vwView.yScale = -kScale;
            vwView.yOffset = kTop;
            body();
            vwFreeViewMatrices();
        });
    }
    // A transport model of one mobile species over three periods with the
    // source/sink package on.
    void transport() {
        model(2, 1, 0, 3);
        mtTrnop.sourceSink = 1;
        ASSERT_TRUE(mtInitializeSourceSink());
        mtResetArealSourceSinkArrays(0);
    }
    // A click of the cell select tool on the top cell of column (i, j).
    static void toolClick(int i, int j) {
        const Mpoint3 c = gdGet3DGridCellCenter(gdGet3DGridCell(i, j, 1)->id);
        seClickSelect3DGridCell(static_cast<int>(c.x * kScale + kLeft), static_cast<int>(kTop - c.y * kScale));
    }
    static std::vector<double> wellPeriods(const GridCell* cell, int type) {
        std::vector<double> out;
        for (const StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next)
                if (e->cell == cell && e->type == type) out.push_back(e->concentrations[0]);
        return out;
    }
    static void putSeries(GridCell* cell, int type, std::vector<double> row) {
        const double* values[] = {row.data()};
        ASSERT_TRUE(mtSetPointSourceSinkCell(nullptr, cell->i, cell->j, cell->k, 1, values, type));
    }

    int savedModule_ = 0;
    std::int32_t editTool_ = 0;
};

}  // namespace

// Point Sources/Sinks...: offered once a cell is picked; Well ticked and
// 2.5 typed gives the cell a well in every period. Then two cells whose
// wells differ: "Multi" until a click, back with Shift; OK keeps each
// cell's series, and the river both share is written as shown.
TEST_F(SourceSinkMenuTest, PointSourcesFromTheMenu) {
    transport();
    inProgram([&] {
        mtUpdateMenu();
        EXPECT_FALSE(gsMenuItemEnabled(kTransportMenu, kPointItem));
        toolClick(1, 1);
        mtUpdateMenu();
        EXPECT_TRUE(gsMenuItemEnabled(kTransportMenu, kPointItem));
        EXPECT_TRUE(gsMenuItemEnabled(kTransportMenu, kArealItem));
        GridCell* a = gdGet3DGridCell(1, 1, 1);
        ASSERT_TRUE(a->selected);
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kPoint, [] { zuvtest::clickItem(kPoint, kWellCheck); }),
                                        act([] {
                                            zuvtest::typeInto(kPoint, kWellEdit, "2.5");
                                            zuvtest::clickItem(kPoint, 1);
                                        })});
            pickCellsItem(kPointItem);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(wellPeriods(a, 1), (std::vector<double>{2.5, 2.5, 2.5}));
        EXPECT_EQ(mtSourceSink->fwel, 1);
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());

        GridCell* b = gdGet3DGridCell(2, 2, 1);
        putSeries(a, 1, {1, 3, 5});
        putSeries(b, 1, {1, 4, 6});
        putSeries(a, 2, {2, 7, 2});
        putSeries(b, 2, {2, 7, 2});
        toolClick(2, 2);
        ASSERT_TRUE(b->selected);
        std::string png;
        {
            zuvtest::IdleScript script(
                {zuvtest::whenShown(kPoint, [] {}),
                 act([&] { png = zuvtest::savePng(tkGetWindowHandle(kPoint), "transport-point-sources-sinks"); }),
                 act([] { zuvtest::clickItem(kPoint, kWellPlot); }), act([] {
                     zuvtest::keyDown(VK_SHIFT);
                     zuvtest::clickItem(kPoint, kWellPlot);
                     zuvtest::keyUp(VK_SHIFT);
                 }),
                 act([] { zuvtest::clickItem(kPoint, 1); })});
            pickCellsItem(kPointItem);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(png.empty());
        EXPECT_EQ(wellPeriods(a, 1), (std::vector<double>{1, 3, 5}));
        EXPECT_EQ(wellPeriods(b, 1), (std::vector<double>{1, 4, 6}));
        EXPECT_EQ(wellPeriods(b, 2), (std::vector<double>{2, 7, 2}));
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
    });
}

// Areal Sources/Sinks...: Variable chosen, the series edited in the XY
// Series Editor, and OK writes it into the picked column of every period.
TEST_F(SourceSinkMenuTest, ArealSeriesFromTheMenu) {
    transport();
    inProgram([&] {
        toolClick(2, 1);
        std::string title;
        zuvtest::IdleScript script({zuvtest::whenShown(kAreal, [] { zuvtest::clickItem(kAreal, 13); }),
                                    act([] { zuvtest::clickItem(kAreal, 3); }), zuvtest::whenShown(kEditor, [&] {
                                        title = zuvtest::text(tkGetWindowHandle(kEditor));
                                        zuvtest::typeInto(kEditor, xyRowY(1), "6");
                                        zuvtest::clickItem(kEditor, 1);
                                    }),
                                    act([] { zuvtest::clickItem(kAreal, 1); })});
        pickCellsItem(kArealItem);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(title, "Recharge Fluxes");
    });
    const GridCell* c = gdGet3DGridCell(2, 1, 1);
    std::vector<double> got;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) got.push_back(p->crchArrays[0].values[c->j - 1][c->i - 1]);
    EXPECT_EQ(got, (std::vector<double>{0, 6, 0}));
    EXPECT_EQ(mtSourceSink->frch, 1);
    EXPECT_EQ(mfGetStressPeriod(2)->incrch, 0);
}
