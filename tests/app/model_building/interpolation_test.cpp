// Interpolation > ...to 2D Grid in the real program from a scatter point
// file of a smooth head field with one pair of wells much closer together
// than the rest: the grid's values stay within the data's range, and
// Escape during the natural-neighbour fit stops the run with nothing
// changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "../../grid/grid_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "foundation/parallel.h"
#include "data/grid/grid.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/scatter/scatter.h"
#include "model_building_steps.h"
#include "platform/window/input.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace interpolation_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace modelbuilding;

constexpr int kInterpolateDialog = 158;
constexpr double kExtent = 1000.0;

double head(double x, double y) {
    const double u = x / kExtent, v = y / kExtent;
    return 47.0 + 35.0 * (0.5 * u + 0.3 * v + 0.2 * u * v);
}

// 20 x 20 wells over a kilometre and a pair `spacing` apart whose heads
// differ by 0.3 m, as a scatter point file.
std::string wells(double spacing) {
    std::string text = "SCAT2D\nXYD 402 wells 1 head\n";
    char line[120];
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const double x = i * kExtent / 19.0, y = j * kExtent / 19.0;
            std::snprintf(line, sizeof line, "%.10g %.10g %.10g\n", x, y, head(x, y));
            text += line;
        }
    std::snprintf(line, sizeof line, "503.7 511.3 %.10g\n%.10g 511.3 %.10g\n", head(503.7, 511.3), 503.7 + spacing,
                  head(503.7, 511.3) + 0.3);
    return text + line;
}

// The 201 x 201 nodes of a mesh-centred grid over the kilometre.
std::unique_ptr<BuiltGrid> nodeGrid() {
    std::vector<double> lines;
    for (int k = 0; k <= 200; ++k) lines.push_back(k * kExtent / 200.0);
    return std::make_unique<BuiltGrid>(false, 1, 2, 0, lines, lines, std::vector<double>{}, 0, 0, 0, 0, 0);
}

class Interpolation : public zuvtest::ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        saved_ = inOptions2D;
    }
    void TearDown() override {
        inOptions2D = saved_;
        gnSetThreadCount(0);
        ProgramRunTest::TearDown();
    }
    // The file opened and the grid made, in the 2D scatter module.
    Steps openWells(const std::string& file, std::unique_ptr<BuiltGrid>* grid) {
        return Steps{step([] { gsSwitchModule(MODULE_2DSCAT); })} + menu({"File", "Open..."}) +
               Steps{filestest::answerFileDialog(file), [grid] {
                         if (!sc2DScatterSets.active) return false;
                         *grid = nodeGrid();
                         // A redraw gives the program a turn of its loop, which
                         // sets the menus for the grid.
                         tkRequestRedraw(0);
                         return (*grid)->built();
                     }};
    }
    // The values of the grid's active data set, lowest and highest.
    static std::pair<double, double> madeRange() {
        const DataSet* d = gd2DGrid.scalarDataSets.active;
        if (!d || !d->timeSteps) return {NAN, NAN};
        return {d->timeSteps->min, d->timeSteps->max};
    }
    Interpolation2DOptions saved_;
};

// The wells' pair 2 mm apart: the grid of the field went to -1288 ... 612 m
// with Clough-Tocher and -1037 ... 797 m with inverse distance weighting
// and gradients. (A pair closer than the set's duplicate tolerance never
// reaches the interpolation from a file: the reader drops the second.)
TEST_F(Interpolation, TheGridStaysWithinTheHeads) {
    struct Case {
        const char* what;
        int method, idwNodal;
        double spacing;
        int told;
    } cases[] = {
        {"Clough-Tocher, 2 mm", 2, 1, 0.002, 0},
        {"inverse distance with gradients, 2 mm", 1, 1, 0.002, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = scratch_.write("wells.txt", wells(c.spacing));
        std::unique_ptr<BuiltGrid> grid;
        int told = 0;
        std::string first;
        std::pair<double, double> range{NAN, NAN};
        const Steps steps = openWells(file, &grid) + Steps{step([&c] {
                                inOptions2D.method = c.method;
                                inOptions2D.idwNodalFunction = c.idwNodal;
                            })} +
                            menu({"Interpolation", "...to 2D Grid"}) +
                            Steps{zuvtest::whenShown(kInterpolateDialog,
                                                     [] { zuvtest::clickItem(kInterpolateDialog, 1); })} +
                            answerMessages("Information", &told, &first) +
                            Steps{step([&] {
                                range = madeRange();
                                scDeleteAllScatteredDataSets(&sc2DScatterSets);
                                grid.reset();
                                forgetProject();
                            })};
        ASSERT_TRUE(run(steps));
        EXPECT_GE(range.first, 47.0);
        EXPECT_LE(range.second, 82.0 + 1e-4);
        EXPECT_EQ(told, c.told) << first;
    }
}

// Escape held as the natural-neighbour fit over every point starts: the
// run stops, says so, and the grid keeps the data sets it had.
TEST_F(Interpolation, EscapeStopsANaturalNeighbourRunAndSaysNothingChanged) {
    const std::string file = scratch_.write("wells.txt", wells(0.002));
    std::unique_ptr<BuiltGrid> grid;
    int told = 0;
    std::string first;
    std::vector<const DataSet*> before, after;
    const DataSet* activeBefore = nullptr;
    auto list = [] {
        std::vector<const DataSet*> sets;
        for (const DataSet* d = gd2DGrid.scalarDataSets.first; d; d = d->next) sets.push_back(d);
        return sets;
    };
    const Steps steps =
        openWells(file, &grid) + Steps{step([&] {
            inOptions2D.method = 3;
            DataSet* d = fnNewFunction(&gd2DGrid.scalarDataSets);
            d->name = "earlier";
            gd2DGrid.scalarDataSets.active = d;
            before = list();
            activeBefore = d;
        })} +
        menu({"Interpolation", "...to 2D Grid"}) +
        Steps{zuvtest::whenShown(kInterpolateDialog,
                                 [] {
                                     zuvtest::clickItem(kInterpolateDialog, 1);
                                     // Held from the click on: the fit's first step sees it.
                                     platform::wmInputSyncKey(VK_ESCAPE, true);
                                 }),
              [] {
                  platform::wmInputSyncKey(VK_ESCAPE, false);
                  return true;
              }} +
        answerMessages("Information", &told, &first) + Steps{step([&] {
            after = list();
            EXPECT_EQ(gd2DGrid.scalarDataSets.active, activeBefore);
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            grid.reset();
            forgetProject();
        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(first, "Interpolation stopped; nothing was changed.");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace interpolation_test
