// The Data popups: every (module, item) reaches its command, the counts and
// arguments they pass, and the real program driven headless through
// Data > Data Browser..., Data > Data Calculator... and Data > Map
// Elevations..., the borehole module's on the sample data sets.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../foundation/recorder.h"
#include "../../grid/grid_fixture.h"
#include "app/data_menus.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/files/temp_directory.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/grid/grid_display_options.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/select/selection/selection_lists.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

// Ties item positions to commands. The same position can mean different commands in different
// menus: item 2 is the contour options for the 2D grid but the fringe options for the boreholes.
TEST(DataMenuTable, EveryItemReachesItsCommand) {
    // Menu index (0 TIN, 1 borehole, 3 2D mesh, 4 2D grid, 5 2D scatter,
    // 6 3D mesh, 7 3D grid, 8 3D scatter) -> the command at each item.
    const struct {
        int menuIndex;
        // Listed by item position from 0, so a gdcNone in the middle keeps the place of an item
        // without a command, and those after it keep their numbers.
        std::vector<int> commands;
    } cases[] = {
        {0, {gdcBrowser, gdcCalculator, gdcContourOpts, gdcFringeOpts, gdcLabelOpts, gdcVectorOpts, gdcRampOpts,
             gdcFilmLoop, gdcNone, gdcMapElevations, gdcParticles}},
        {1, {gdcBrowser, gdcCalculator, gdcFringeOpts, gdcRampOpts, gdcNone}},
        {3, {gdcBrowser, gdcCalculator, gdcContourOpts, gdcFringeOpts, gdcLabelOpts, gdcVectorOpts, gdcRampOpts,
             gdcFilmLoop, gdcNone, gdcMapElevations, gdcParticles}},
        {4, {gdcBrowser, gdcCalculator, gdcContourOpts, gdcFringeOpts, gdcLabelOpts, gdcVectorOpts, gdcRampOpts,
             gdcFilmLoop, gdcNone, gdcMapElevations, gdcParticles}},
        {5, {gdcBrowser, gdcCalculator, gdcDataColorOpts, gdcFringeOpts, gdcRampOpts, gdcNone, gdcParticles}},
        {6, {gdcBrowser, gdcCalculator, gdcContourOpts, gdcFringeOpts, gdcLabelOpts, gdcVectorOpts, gdcRampOpts,
             gdcCrossSectionOpts, gdcIsoOpts, gdcIsoVolumes, gdcFilmLoop, gdcNone, gdcParticles}},
        {7, {gdcBrowser, gdcCalculator, gdcContourOpts, gdcFringeOpts, gdcLabelOpts, gdcVectorOpts, gdcRampOpts,
             gdcCrossSectionOpts, gdcIsoOpts, gdcIsoVolumes, gdcFilmLoop, gdcNone, gdc3DTo2D, gdcParticles}},
        {8, {gdcBrowser, gdcCalculator, gdcDataColorOpts, gdcFringeOpts, gdcRampOpts, gdcNone, gdcParticles}},
        {2, {gdcNone}},
        {9, {gdcNone}},
    };
    for (const auto& c : cases)
        for (std::size_t item = 0; item < c.commands.size(); ++item)
            EXPECT_EQ(gsDataCommandAt(c.menuIndex, static_cast<int>(item)), c.commands[item])
                << c.menuIndex << " item " << item;
    // Built exactly when the entry is filled.
    EXPECT_TRUE(gsDataCommandBuilt(4, 0));
    EXPECT_TRUE(gsDataCommandBuilt(4, 1));
    // Item 9 of the 2D grid menu is Map Elevations, as its row above shows.
    EXPECT_TRUE(gsDataCommandBuilt(4, 9));
    // The contour, fringe, label, vector and ramp dialogs are always there.
    for (int item : {2, 3, 4, 5, 6}) EXPECT_TRUE(gsDataCommandBuilt(4, item)) << item;
    EXPECT_TRUE(gsDataCommandBuilt(5, 2));
    EXPECT_TRUE(gsDataCommandBuilt(7, 12));  // 3D data -> 2D data
    // Position 8 of the same menu is a gdcNone in the table, so there is nothing built for it.
    EXPECT_FALSE(gsDataCommandBuilt(4, 8));
}

// Needs a program that holds none of these objects, since the warning is what the calculator gives
// when its object is missing. Tests that make a TIN or a grid therefore have to remove it.
TEST(DataMenuTable, CalculatorWithoutTheObjectWarns) {
    MessageRecorder messages;
    const struct {
        void (*handler)(int);
        const char* text;
    } cases[] = {
        {gsiDoTinDataMenu, "There must be TIN data to perform this operation."},
        {gsiDo2DMeshDataMenu, "There must be 2D Mesh data to perform this operation."},
        {gsiDo2DGridDataMenu, "There must be 2D Grid data to perform this operation."},
        {gsiDo2DDataDataMenu, "There must be 2D Scattered data to perform this operation."},
        {gsiDo3DMeshDataMenu, "There must be 3D Mesh data to perform this operation."},
        {gsiDo3DGridDataMenu, "There must be 3D Grid data to perform this operation."},
        {gsiDo3DDataDataMenu, "There must be 3D Scattered data to perform this operation."},
    };
    for (const auto& c : cases) {
        // Emptied before each call, so that a warning can't be credited to a handler that came
        // earlier.
        MessageRecorder::messages().clear();
        // Item 1 is the Data Calculator in all seven of these menus.
        c.handler(1);
        EXPECT_TRUE(messages.said(mkWarning, c.text)) << c.text;
    }
}

using GridCounts = ScratchTest;

// The first count is the number of values in a data set, the second the number of cells. They
// agree for a cell-centred grid and differ when the values sit on the nodes.
TEST_F(GridCounts, CalculatorCountsFollowTheGridsCentring) {
    for (int type : {1, 0}) {
        // Four lines by three make 4 x 3 = 12 nodes and 3 x 2 = 6 cells. Type 1 puts the values at
        // the cells, type 0 at the nodes, so the first count is 6 and then 12.
        BuiltGrid grid(false, 1, 2, 0, {0, 1, 2, 3}, {0, 1, 2}, {}, 0, 0, 0, 0, type);
        ASSERT_TRUE(grid.built());
        int first = 0, second = 0;
        gsiCalculatorCounts(7, &first, &second);
        EXPECT_EQ(first, type == 1 ? 6 : 12);
        EXPECT_EQ(second, 6);
    }
    // A node-centred 3D grid: 3 x 2 x 3 = 18 nodes for the first count and 2 x 1 x 2 = 4 cells for
    // the second.
    BuiltGrid grid(true, 1, 2, 3, {0, 1, 2}, {0, 1}, {0, 1, 2}, 0, 0, 0, 0, 0);
    ASSERT_TRUE(grid.built());
    int first = 0, second = 0;
    gsiCalculatorCounts(10, &first, &second);
    EXPECT_EQ(first, 3 * 2 * 3);
    EXPECT_EQ(second, 2 * 1 * 2);
}

// Grid contours come before layer contours and give 0 whatever the layer option is. With layer
// contours alone, options 2 and 3 are passed through, while 0 and 7 come out as 0; with neither
// shown the result is 0 too.
TEST(DataMenuTable, ThreeDGridContourOptionsArgument) {
    const struct {
        bool grid, layer;
        int option, expected;
    } cases[] = {{true, true, 2, 0}, {false, true, 2, 2}, {false, true, 3, 3}, {false, true, 0, 0},
                 {false, true, 7, 0}, {false, false, 2, 0}};
    // The display options are global and the loop writes to them, so they are copied here and put
    // back at the end. The checks in between don't leave the function when they fail.
    const Grid3DDisplayOptions saved = grid3DDisplay;
    for (const auto& c : cases) {
        grid3DDisplay.displayGridContours = c.grid;
        grid3DDisplay.displayLayerContours = c.layer;
        grid3DDisplay.layerContouringOption = c.option;
        EXPECT_EQ(gsi3DGridContourOption(), c.expected) << c.grid << c.layer << c.option;
    }
    grid3DDisplay = saved;
}

// ---- The real program ---------------------------------------------------------------

using zuvtest::answer;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;


std::vector<std::string> rows(int n, int id) { return zuvtest::listRows(n, id); }

// Clicks the middle of row k, counted from 0, as a user would, so that the list box sends its own
// notifications. A rectangle from (0, 16) to (100, 32) gives the point (50, 24). The row has to be
// scrolled into view, or the point lies outside the box.
void clickRow(int n, int id, int k) {
    HWND box = zuvtest::dialogItem(n, id);
    RECT r{};
    SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&r));
    zuvtest::clickAt(n, id, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::string title(int n) {
    char text[256] = {};
    GetWindowTextA(tkGetWindowHandle(n), text, sizeof text);
    return text;
}

// A picture of the dialog (the project's documents show it).
void picture(int n, const char* name) { EXPECT_FALSE(zuvtest::savePng(tkGetWindowHandle(n), name).empty()); }

class DataMenus : public zuvtest::ProgramRunTest {};

// Picks another data set in the browser and closes it with item 1; the choice must then be the
// grid's active data set.
TEST_F(DataMenus, DataBrowserOfThe2DGrid) {
    // Declared outside the steps because the grid must outlive the one that builds it; it can't be
    // built here, before the program runs.
    std::unique_ptr<BuiltGrid> grid;
    DataSet* first = nullptr;
    DataSet* second = nullptr;
    DataSetList& list = gd2DGrid.scalarDataSets;
    const Steps steps =
        Steps{step([&] {
            // Three lines by two make two cells, and the grid is cell-centred, so each time step
            // of the data sets below needs two values.
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                               std::vector<double>{}, 0, 0, 0, 0, 1);
            ASSERT_TRUE(grid->built());
            first = makeDataSet(&list, "first", {{0.0, {1, 2}, {}}}, 0, dok2DGrid);
            // Has two time steps where the first has one. The wait for two rows in the second list
            // below relies on that difference to see that the click on this data set has taken
            // effect.
            second = makeDataSet(&list, "second", {{0.0, {3, 4}, {}}, {10.0, {5, 6}, {}}}, 0, dok2DGrid);
            // The other data set is the active one at the start, so the change made through the
            // dialog can be seen.
            list.active = first;
            gsSwitchModule(7);
        })} +
        menu({"Data", "Data Browser..."}) +
        Steps{zuvtest::whenShown(71,
                                 [] {
                                     EXPECT_EQ(title(71), "2D Grid Data Browser");
                                     // The grid's own elevation data set comes first.
                                     EXPECT_EQ(rows(71, 5),
                                               (std::vector<std::string>{"default", "first (active)", "second"}));
                                     // The button is off while the first data set is selected and
                                     // must be on once the second is; it is checked on both sides
                                     // of the click.
                                     EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(71, 153)));
                                     // Row 2 is the second data set, as the grid's own one takes
                                     // row 0.
                                     clickRow(71, 5, 2);
                                 }),
              [] { return rows(71, 6).size() == 2; },
              step([] {
                  EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(71, 153)));
                  picture(71, "data_browser");
                  zuvtest::clickItem(71, 1);
              }),
              [] { return !tkIsWindowShown(71); },
              step([&] {
                  // Checked inside a step, while the data sets still exist; the pointers aren't
                  // followed after the run.
                  EXPECT_EQ(list.active, second);
                  EXPECT_EQ(first->name, "first");
              })};
    // An expectation and not an assertion, so that the clean-up below is reached when the run
    // fails. The data sets are deleted before the grid they were made for.
    EXPECT_TRUE(run(steps));
    fnDeleteAllFunctions(&list);
    grid.reset();
}

// Adds two data sets through their letters. The dialog hands these out in list order, and the
// grid's own data set takes a, so the two made here are b and c.
TEST_F(DataMenus, DataCalculatorComputesASum) {
    std::unique_ptr<BuiltGrid> grid;
    DataSetList& list = gd2DGrid.scalarDataSets;
    const Steps steps =
        Steps{step([&] {
            grid = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 1, 2}, std::vector<double>{0, 1},
                                               std::vector<double>{}, 0, 0, 0, 0, 1);
            ASSERT_TRUE(grid->built());
            makeDataSet(&list, "head", {{0.0, {1, 2}, {}}}, 0, dok2DGrid);
            makeDataSet(&list, "rise", {{0.0, {10, 20}, {}}}, 0, dok2DGrid);
            list.active = list.first;
            gsSwitchModule(7);
        })} +
        menu({"Data", "Data Calculator..."}) +
        Steps{zuvtest::whenShown(204,
                                 [] {
                                     EXPECT_EQ(rows(204, 4),
                                               (std::vector<std::string>{"a. default", "b. head", "c. rise"}));
                                     // Formula and name are typed before item 29 is clicked, which
                                     // computes the result. The step after it waits for a fourth
                                     // row, the sign that the new data set is in the list.
                                     zuvtest::typeInto(204, 28, "b+c");
                                     zuvtest::typeInto(204, 27, "total");
                                     zuvtest::clickItem(204, 29);
                                 }),
              [] { return rows(204, 4).size() == 4; },
              step([] {
                  picture(204, "data_calculator");
                  zuvtest::clickItem(204, 3);
              }),
              [] { return !tkIsWindowShown(204); },
              // Read before File > Exit, which takes the project with it.
              step([&] {
                  ASSERT_NE(list.active, nullptr);
                  EXPECT_EQ(list.active->name, "total");
                  // Cell by cell the sum is 1 + 10 = 11 and 2 + 20 = 22. The new data set has also
                  // become the active one, which is how it is found here.
                  EXPECT_EQ(stepValues(list.active, list.active->timeSteps, 2, 2), (std::vector<float>{11, 22}));
              })};
    EXPECT_TRUE(run(steps));
    // Takes the computed data set along with the ones made above, as it is in the same list.
    fnDeleteAllFunctions(&list);
    grid.reset();
}

// Maps a second data set onto the elevations of a TIN and checks that the vertices have moved, not
// just that the mapping is recorded.
TEST_F(DataMenus, MapElevationsOfATin) {
    Tin* tin = nullptr;
    DataSet* other = nullptr;
    const Steps steps =
        Steps{step([&] {
            tin = tnNewTin();
            tnActiveTin = tin;
            // Two vertices are enough, and no triangles are needed. The pointer to each new vertex
            // isn't used; the vertices are reached again through the TIN's chain.
            for (int k = 0; k < 2; ++k) {
                TinVertex* v = nullptr;
                vrNewVertex(&tin->vertices, &v);
            }
            DataSetList& list = tin->vertices.scalarDataSets;
            DataSet* elevation = makeDataSet(&list, "elevation", {{0.0, {1, 2}, {}}}, 0, dokTin);
            other = makeDataSet(&list, "water", {{0.0, {5, 6}, {}}}, 0, dokTin);
            // Active and mapped are separate marks, both put on the elevation data set, which is
            // why its row in the dialog shows both words.
            list.active = list.mapped = elevation;
            // The elevation data set made here is the TIN's own: the loop's
            // pass below must not build it again.
            tin->vertices.elevationStale = 0;
            fnDataSetsChanged = 0;
            // Switched to last, when the TIN and its data sets are complete, so the module never
            // meets them half built.
            gsSwitchModule(3);
        })} +
        // An event, so that the main loop's menu update sees the new TIN.
        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Data", "Map Elevations..."}) +
        Steps{zuvtest::whenShown(97,
                                 [] {
                                     EXPECT_EQ(rows(97, 3), (std::vector<std::string>{"elevation (mapped and active)",
                                                                                      "water"}));
                                     // Row 1 is the water data set, whose values, 5 and 6, differ
                                     // from the elevations of 1 and 2, so a mapping that did
                                     // nothing would show.
                                     clickRow(97, 3, 1);
                                 }),
              step([] { zuvtest::clickItem(97, 1); }), [] { return !tkIsWindowShown(97); },
              step([&] {
                  // Without an active TIN the lines below would follow a null pointer; a failure
                  // here leaves just this step.
                  ASSERT_NE(tnActiveTin, nullptr);
                  EXPECT_EQ(tnActiveTin->vertices.scalarDataSets.mapped, other);
                  // The vertices stand at the mapped values now.
                  std::vector<double> z;
                  for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) z.push_back(v->z);
                  // The values 5 and 6 belong to vertices 1 and 2 in that order; walking the chain
                  // meets vertex 2 first, so they come out reversed.
                  EXPECT_EQ(z, (std::vector<double>{6, 5}));  // vertex 2 heads the chain
              })};
    EXPECT_TRUE(run(steps));
    // The tests after this one expect a program without TINs.
    tnDeleteAllTins();
}

// Two holes of two samples each: the borehole module's Data Browser lists
// their sample data set (and offers no vector import), and its Data
// Calculator computes on it, the new data set running over the samples of
// both holes.
TEST_F(DataMenus, BoreholeBrowserAndCalculatorTakeTheSampleDataSets) {
    DataSetList& list = boreholeDataSets;
    std::vector<std::string> browsed, calculated;
    std::string browserTitle;
    // Each flag starts as the opposite of what is expected, so a dialog that never opened fails
    // both checks.
    bool scalarImport = false, vectorImport = true;
    std::string activeName;
    std::vector<float> activeValues;
    const Steps steps =
        Steps{step([] {
            // Hole 0 gets the values 1 and 2, hole 1 the values 3 and 4. Both name their column
            // cone, and the browser must show a single data set of that name, not one per hole.
            for (int h = 0; h < 2; ++h) {
                Borehole* b = nullptr;
                ASSERT_TRUE(bhNewBorehole(&boreholeList, &b));
                for (int r = 0; r < 2; ++r) b->samplePoints.push_back({10.0 * h, 0.0, 10.0 - r});
                // Kept apart from the vector of points, so it has to be set to the same number.
                b->sampleCount = 2;
                ASSERT_TRUE(bhCreateBoreholeDatasets(b, 1, 2, BhColumns{{1.0 + 2 * h, 2.0 + 2 * h}}, {"cone"}));
            }
            gsSwitchModule(4);
        })} +
        menu({"Data", "Data Browser..."}) +
        Steps{zuvtest::whenShown(71,
                                 [&] {
                                     // The dialog's contents are copied out while it is open and
                                     // compared after the run, when its window no longer exists.
                                     browserTitle = title(71);
                                     browsed = rows(71, 5);
                                     scalarImport = zuvtest::enabled(zuvtest::dialogItem(71, 70));
                                     vectorImport = zuvtest::enabled(zuvtest::dialogItem(71, 140));
                                     zuvtest::clickItem(71, 1);
                                 }),
              [] { return !tkIsWindowShown(71); }} +
        menu({"Data", "Data Calculator..."}) +
        Steps{zuvtest::whenShown(204,
                                 [&] {
                                     calculated = rows(204, 4);
                                     // The single sample data set has the letter a; here no data
                                     // set comes before it as the default one does for the grid.
                                     zuvtest::typeInto(204, 28, "a*10");
                                     zuvtest::typeInto(204, 27, "scaled");
                                     zuvtest::clickItem(204, 29);
                                 }),
              [] { return rows(204, 4).size() == 2; }, step([] { zuvtest::clickItem(204, 3); }),
              [] { return !tkIsWindowShown(204); },
              // File > Exit frees the project: what the calculator made is read before.
              step([&] {
                  // Leaves the name and the values empty when there is no active data set, so the
                  // checks after the run fail instead of this step crashing.
                  if (!list.active) return;
                  activeName = list.active->name;
                  // Four values are read, two holes of two samples each, in one run over both.
                  activeValues = stepValues(list.active, list.active->timeSteps, 4, 4);
              })};
    EXPECT_TRUE(run(steps));
    EXPECT_EQ(browserTitle, "Borehole Data Browser");
    EXPECT_EQ(browsed, std::vector<std::string>{"cone (active)"});
    EXPECT_TRUE(scalarImport);
    EXPECT_FALSE(vectorImport) << "the boreholes keep no vector data sets";
    EXPECT_EQ(calculated, std::vector<std::string>{"a. cone"});
    EXPECT_EQ(activeName, "scaled");
    // Each sample times ten, with hole 0 first: 1, 2, 3, 4 become 10, 20, 30, 40.
    EXPECT_EQ(activeValues, (std::vector<float>{10, 20, 30, 40}));
    // Reached even when the checks above fail, as none of them leaves the test; later tests then
    // start without these holes.
    bhDeleteAllBoreholes();
}

}  // namespace
