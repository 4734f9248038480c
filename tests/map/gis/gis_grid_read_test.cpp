// ARC/INFO and GRASS ASCII grids read into the 2D grid: the layouts the
// format allows, the files refused (the grid in memory kept), and data sets
// added to the grid there is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../files/grid_import_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/files/dataset_files.h"
#include "ui/files/dataset_import.h"
#include "data/map/gis/gis_export.h"
#include "foundation/progress.h"
#include "../../files/file_dialog_step.h"
#include "data/map/gis/gis_grid.h"
#include "real_prompt.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "foundation/messages.h"
#include "render/view/view.h"
#include "data/common/module_codes.h"

namespace {

using gridimport::record;
using gridimport::told;

// Writes small grid files into the fixture's directory, reads them through giReadGIS2DGrid or
// giBuildGIS2DGrid, and checks the global gd2DGrid and the messages recorded in told. Kind 1 is
// the ARC/INFO layout, kind 0 the GRASS one, and kind 2 adds a data set in the layout remembered
// in giLastGridKind, so its outcome depends on the read before it. The grid outlives a read, so
// tests that want a fresh one call daDelete2DGrid first. A GRASS read asks for a no-data value,
// which the fixture's read answers from a script.
constexpr int kInquiry = 17;
// Both constants are dialog ids for whenShown and clickItem: 17 is the question before a grid is
// replaced, where item 1 goes on and item 2 cancels, and 16 is the message box, closed with item
// 1.
constexpr int kMessage = 16;

// A grid of 3 columns and 2 rows of cells of 10 from (100, 200); the
// northern row is 1 2 3, the southern 4 5 -9999.
const std::string kArc =
    "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n1 2 3\n4 5 -9999\n";

// Wraps the reader so that a test can pass file bytes and compare plain vectors. Values, flags and
// activity come back in the order of the grid's cell array, so their positions can be compared one
// to one.
class GisGridRead : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        // The remembered layout is a global that a read changes. Starting from 0, GRASS, keeps a
        // kind 2 read from depending on which test ran before.
        giLastGridKind = 0;
    }
    void TearDown() override {
        giLastGridKind = 0;
        GridImportTest::TearDown();
    }
    static std::function<bool()> noData(const char* text) { return gistest::answerRealPrompt(text); }
    // Reads the file; a GRASS file is given the no-data value.
    bool read(int kind, const std::string& path, const char* grassNoData = "-9999") {
        // Stays false unless the reader reports success inside the toolkit.
        bool ok = false;
        zuvtest::runInToolkit([&] {
            // Tells whether the no-data question is to be expected. Kind 2 has no layout of its
            // own: after a kind 0 read it asks as GRASS does, after a kind 1 read it takes the
            // value from the file. This must be worked out before the call, which may change
            // giLastGridKind.
            const bool grass = kind == 0 || (kind == 2 && giLastGridKind == 0);
            if (grass) {
                // The script has to exist before the reader is called and stay in scope until it
                // returns, as the answer is given while the call is running. Nothing here checks
                // that it finished, so a file refused before the question can use this path too.
                zuvtest::IdleScript script({noData(grassNoData)});
                ok = giReadGIS2DGrid(kind, path.c_str());
            } else {
                ok = giReadGIS2DGrid(kind, path.c_str());
            }
        });
        return ok;
    }
    // Takes the values of the active data set at its active time step. A null flags pointer is
    // allowed when the caller wants the values alone, and a missing data set is a test failure
    // that returns an empty vector instead of crashing.
    std::vector<float> activeValues(std::vector<std::uint8_t>* flags) {
        const DataSet* d = gd2DGrid.scalarDataSets.active;
        EXPECT_NE(d, nullptr);
        if (!d) return {};
        // A cell-centred grid has one value per cell, so the same count serves for values and
        // flags: 3 x 2 gives 6.
        const int n = gd2DGrid.countX * gd2DGrid.countY;
        return stepValues(d, d->activeTimeStep, n, n, flags);
    }
    // Reads the activity of the grid's cells, which is kept apart from the flags of a data set.
    // The two can differ once a second data set is added.
    std::vector<int> cellActivity() {
        std::vector<int> a;
        for (int k = 0; k < gd2DGrid.countX * gd2DGrid.countY; ++k) a.push_back(gd2DGrid.cells[k]->active);
        return a;
    }
};

// One accepted file and the grid it must give. The values stand north row first and west to east
// within a row, as in the file.
struct Layout {
    const char* name;
    int kind;
    std::string bytes;
    // West and south are the outer corner of the grid even when the file gives cell centres: a
    // centre at 105 with cells of 10 gives 105 - 5 = 100.
    double west, south, size;
    int cols, rows;
    std::vector<float> values;
    std::vector<int> active;  // empty: every cell, and no flags on the data set
};

TEST_F(GisGridRead, LayoutsTheFormatsAllow) {
    // Several rows turn on how no-data is compared. Without a nodata line -9999 is an ordinary
    // value and its cell stays active. The double 0.1 differs from 0.1f, yet the cell must still
    // be recognised as no-data. -3.40282347e+38 lies slightly beyond the single precision range
    // and is still accepted, stored as the lowest float.
    const Layout layouts[] = {
        {"the plain layout", 1, kArc, 100, 200, 10, 3, 2, {1, 2, 3, 4, 5, -9999}, {1, 1, 1, 1, 1, 0}},
        {"a reordered header in other cases, CRLF, and nodata", 1,
         "CellSize 10\r\nYLLCORNER 200\r\nnrows 2\r\nxllcorner 100\r\nNCOLS 3\r\nnodata -1\r\n1 2 3\r\n4 5 -1\r\n", 100,
         200, 10, 3, 2, {1, 2, 3, 4, 5, -1}, {1, 1, 1, 1, 1, 0}},
        {"centres half a cell in from the edges", 1,
         "ncols 3\nnrows 2\nxllcenter 105\nyllcenter 205\ncellsize 10\nnodata_value -9999\n1 2 3 4 5 6\n", 100, 200, 10,
         3, 2, {1, 2, 3, 4, 5, 6}, {}},
        {"values one per line, tabs and commas", 1,
         "ncols\t3\nnrows,2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n1\n2\n3\n4,5,\t6\n", 100,
         200, 10, 3, 2, {1, 2, 3, 4, 5, 6}, {}},
        {"no nodata line: the header ends at the values", 1,
         "ncols 3\nnrows 2\nxllcorner 100.5\nyllcorner -200\ncellsize 0.5\n -9999 2e1 +3\n4 5 6 7 8\n", 100.5, -200,
         0.5, 3, 2, {-9999, 20, 3, 4, 5, 6}, {}},
        {"a no-data value single precision cannot hold, no line end at the close", 1,
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value 0.1\n1 2 3 4 5 0.1", 100, 200, 10,
         3, 2, {1, 2, 3, 4, 5, 0.1f}, {1, 1, 1, 1, 1, 0}},
        {"a GRASS header over several lines", 0,
         "north: 220\nsouth: 200 east:\n130\nwest: 100\r\nrows: 2 cols: 3\n1 2 3\n4 5 -9999\n", 100, 200, 10, 3, 2,
         {1, 2, 3, 4, 5, -9999}, {1, 1, 1, 1, 1, 0}},
        {"a GRASS header with cols before rows and west first", 0,
         "west: 100\ncols: 3\nnorth: 220\neast: 130\nrows: 2\nsouth: 200\n1 2 3\n4 5 -9999\n", 100, 200, 10, 3, 2,
         {1, 2, 3, 4, 5, -9999}, {1, 1, 1, 1, 1, 0}},
        {"GRASS keys in capitals, values joined to them, a null and a type", 0,
         "ROWS:2 COLS:3 SOUTH:200 NORTH:220 east 130 west 100 null: -9999 type: float\n1 2 3 4 5 6\n", 100, 200, 10, 3,
         2, {1, 2, 3, 4, 5, 6}, {}},
        {"GRASS no data as the * GRASS writes, named by its null item", 0,
         "north: 220\nsouth: 200\neast: 130\nwest: 100\nrows: 2\ncols: 3\nnull: *\n* 2 3\n4 * 6\n", 100, 200, 10, 3,
         2, {-9999, 2, 3, 4, -9999, 6}, {0, 1, 1, 1, 0, 1}},
        {"GRASS no data as * without a null item", 0,
         "north: 220 south: 200 east: 130 west: 100 rows: 2 cols: 3\n1 2 3\n4 5 *\n", 100, 200, 10, 3, 2,
         {1, 2, 3, 4, 5, -9999}, {1, 1, 1, 1, 1, 0}},
        {"the lowest single precision value as no data, as written beyond it", 1,
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -3.40282347e+38\n"
         "1 2 -3.40282347e+38\n4 5 6\n",
         100, 200, 10, 3, 2, {1, 2, -std::numeric_limits<float>::max(), 4, 5, 6}, {1, 1, 0, 1, 1, 1}},
        {"the lowest single precision value as no data, exactly", 1,
         "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -3.4028234663852886e+38\n"
         "1 2 3\n4 5 -3.4028234663852886e+38\n",
         100, 200, 10, 3, 2, {1, 2, 3, 4, 5, -std::numeric_limits<float>::max()}, {1, 1, 1, 1, 1, 0}},
    };
    for (const Layout& c : layouts) {
        SCOPED_TRACE(c.name);
        told.clear();
        // With no grid in memory the reader has nothing to ask about replacing, and what is
        // checked below can't be left over from the previous layout.
        daDelete2DGrid();
        // The name has two dots on purpose: the data set must be called "dem", the part before the
        // first dot.
        ASSERT_TRUE(read(c.kind, put("dem.grid.asc", c.bytes)));
        EXPECT_TRUE(told.empty()) << told.front().second;
        const GridHeader& g = gd2DGrid;
        ASSERT_NE(g.cells, nullptr);
        // Type 1 is a cell-centred grid, the kind whose values belong to the cells.
        EXPECT_EQ(g.type, 1);
        // With i running from north to south and j from west to east, the cell order equals the
        // order of values in the file, so no value has to move.
        EXPECT_EQ(g.codeI, -2);
        EXPECT_EQ(g.codeJ, 1);
        EXPECT_EQ(g.countX, c.cols);
        EXPECT_EQ(g.countY, c.rows);
        EXPECT_DOUBLE_EQ(g.originX, c.west);
        EXPECT_DOUBLE_EQ(g.originY, c.south);
        EXPECT_DOUBLE_EQ(g.coordX[1] - g.coordX[0], c.size);
        // Grid coordinates count from the origin, so the last y is 2 x 10 = 20 and not the
        // northing 220.
        EXPECT_DOUBLE_EQ(g.coordY[g.countY], c.rows * c.size);
        std::vector<std::uint8_t> flags;
        EXPECT_EQ(activeValues(&flags), c.values);
        EXPECT_EQ(gd2DGrid.scalarDataSets.active->name, "dem");
        if (c.active.empty()) {
            // A file without no-data cells must leave the data set with no flags at all, which is
            // different from a full set of ones.
            EXPECT_TRUE(flags.empty());
            EXPECT_EQ(cellActivity(), std::vector<int>(c.values.size(), 1));
        } else {
            // The flags are bytes, so they are widened to int to be comparable with the expected
            // list.
            EXPECT_EQ(std::vector<int>(flags.begin(), flags.end()), c.active);
            EXPECT_EQ(cellActivity(), c.active);
        }
        // A later kind 2 read relies on this being the layout just read.
        EXPECT_EQ(giLastGridKind, c.kind);
    }
    // The range is that of the active cells.
    daDelete2DGrid();
    ASSERT_TRUE(read(1, put("g.asc", kArc)));
    // The sixth value of this file is -9999. Counting it would make it the minimum and stretch the
    // range far below the real data.
    EXPECT_EQ(gd2DGrid.scalarDataSets.active->min, 1.0f);
    EXPECT_EQ(gd2DGrid.scalarDataSets.active->max, 5.0f);
}

// Every bad file: a Stop naming the file and nothing built.
TEST_F(GisGridRead, BadFilesAreRefusedNamingTheFile) {
    const std::string head = "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\n";
    struct Case {
        const char* name;
        int kind;
        std::string bytes;
        const char* says;  // a part of the message
    };
    const Case cases[] = {
        {"an unknown header word", 1, "ncols 3\nrows 2\n", "line 2: Error Reading Arc ASCII Grid file: \"rows\""},
        {"a header line with no word", 1, "ncols 3\n\nnrows 2\n", "line 2: Error Reading Arc ASCII Grid file"},
        {"no cellsize", 1, "ncols 3\nnrows 2\nxllcorner 1\nyllcorner 2\nnodata 0\n1 2 3 4 5 6\n", "no cellsize"},
        {"no yllcorner", 1, "ncols 3\nnrows 2\nxllcorner 1\ncellsize 2\n1 2 3 4 5 6\n", "no yllcorner"},
        {"cellsize 0", 1, "ncols 3\nnrows 2\nxllcorner 1\nyllcorner 2\ncellsize 0\n1 2 3 4 5 6\n", "cell size"},
        {"ncols 0", 1, "ncols 0\n", "ncols"},
        {"nrows -1", 1, "ncols 3\nnrows -1\n", "nrows"},
        {"more columns than a grid direction holds", 1, "ncols 32767\n", "ncols"},
        {"a count with a fraction", 1, "ncols 2.5\n", "ncols"},
        {"NaN in the header", 1, "ncols 3\nnrows 2\nxllcorner nan\n", "xllcorner"},
        {"fewer values than cells", 1, head + "1 2 3\n4 5\n", "holds 5 values where its header asks for 2 x 3 = 6"},
        {"a file ending in the header", 1, head + "NODATA_value -9999\n", "holds 0 values"},
        {"every value no-data", 1, head + "nodata 7\n7 7 7 7 7 7\n", "every value"},
        {"letters among the values", 1, head + "1 2 3\n4 x5 6\n", "line 7: value 5 is \"x5\""},
        {"a number run into letters", 1, head + "1 2 3\n4 5e 6\n", "value 5"},
        {"NaN among the values", 1, head + "1 2 nan 4 5 6\n", "value 3"},
        {"a value beyond single precision", 1, head + "1 2 1e39 4 5 6\n", "value 3"},
        {"a 10 MB line of letters", 1, head + "1 2 " + std::string(10'000'000, 'q') + "\n", "value 3"},
        {"a 10 MB header word", 1, std::string(10'000'000, 'k') + " 3\n", "is not a header word"},
        {"an empty file", 1, "", "no ncols"},
        {"a GRASS header cut short", 0, "north: 1 south: 0 east: 1\n", "line 1: the GRASS header has no west item"},
        {"a GRASS header without its cols", 0, "north: 1 rows: 1 south: 0 east: 1 west: 0\n5\n",
         "the GRASS header has no cols item"},
        {"a GRASS item twice", 0, "north: 1 south: 0 north: 2\n", "line 1: the GRASS header gives its north item twice"},
        {"an unknown GRASS item", 0, "north: 1 south: 0\nn-s-resol: 1\n", "line 2: \"n-s-resol:\" is not a GRASS header item"},
        {"a GRASS multiplier", 0, "north: 1 south: 0 east: 1 west: 0 rows: 1 cols: 1 multiplier: 2\n5\n", "multiplier"},
        {"a GRASS item without its value", 0, "north: 1 south:", "before the value of its south item"},
        {"GRASS rows 0", 0, "north: 1 south: 0 east: 1 west: 0 rows: 0 cols: 1\n", "rows"},
        {"GRASS east below west", 0, "north: 1 south: 0 east: 0 west: 1 rows: 1 cols: 1\n5\n", "cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        // For a GRASS case read also prepares a no-data answer, which goes unused if the header is
        // refused first.
        EXPECT_FALSE(read(c.kind, put("bad.asc", c.bytes)));
        // Exactly one message is required, so a reader that reported the same failure twice would
        // fail here.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, mkStop);
        EXPECT_NE(told[0].second.find("bad.asc"), std::string::npos) << told[0].second;
        // A part of the text is enough to show that the file was refused for the intended reason
        // and not for some other one.
        EXPECT_NE(told[0].second.find(c.says), std::string::npos) << told[0].second;
        // No grid existed before, so a null cell array shows that nothing half built was left
        // behind. It also keeps the next case free of the replace question.
        EXPECT_EQ(gd2DGrid.cells, nullptr);
    }
    told.clear();
    // A file that can't be opened gets a fixed text without the file name, so it is compared whole
    // and kept out of the table.
    EXPECT_FALSE(giReadGIS2DGrid(1, (files_.path() / "none.asc").string().c_str()));
    EXPECT_EQ(told, (gridimport::Told{{mkStop, "Error opening input file."}}));
}

// The grid in memory goes only once the new file was read whole; a bad
// file, Cancel of the question or of the GRASS no-data value keeps it with
// its data sets.
TEST_F(GisGridRead, TheGridInMemoryStaysUntilTheNewOneIsRead) {
    ASSERT_TRUE(read(1, put("old.asc", kArc)));
    // The pointers are compared later, which catches a grid that was deleted and built again with
    // equal contents.
    GridCell** const oldCells = gd2DGrid.cells;
    const DataSet* const oldSet = gd2DGrid.scalarDataSets.active;
    // Without the recording presenter the messages appear as real dialogs, so the script can
    // answer the question and close the Stop.
    gnSetMessagePresenter(nullptr);
    // Runs one import over the existing grid and returns its result and whether a Stop was shown.
    // A non-null grassNoData also says that a Stop is expected, so the ARC/INFO cases pass "x", a
    // text that is not typed anywhere.
    const auto attempt = [&](int kind, const std::string& bytes, bool answerOk, const char* grassNoData) {
        // Starts as true so that a call that did not take place can't pass for a refusal.
        bool ok = true, stopped = false;
        zuvtest::runInToolkit([&] {
            // The steps stand in the order in which the dialogs come up: the question, then the
            // GRASS value, then the Stop. After Cancel of the question no further step is added.
            std::vector<std::function<bool()>> steps{
                zuvtest::whenShown(kInquiry, [&] { zuvtest::clickItem(kInquiry, answerOk ? 1 : 2); })};
            // A null text makes this step cancel the no-data prompt.
            if (answerOk && kind == 0) steps.push_back(noData(grassNoData));
            if (answerOk && grassNoData)
                steps.push_back(zuvtest::whenShown(kMessage, [&] {
                    stopped = true;
                    zuvtest::clickItem(kMessage, 1);
                }));
            zuvtest::IdleScript script(steps);
            ok = giReadGIS2DGrid(kind, put("new.asc", bytes).c_str());
        });
        return std::make_pair(ok, stopped);
    };
    struct Case {
        const char* name;
        int kind;
        std::string bytes;
        bool answerOk;
        const char* grassNoData;  // null: Cancel
    };
    // The second case drops the last 6 characters, "-9999" and its line end, which leaves 5 values
    // where the header asks for 6.
    const Case cases[] = {
        {"Cancel of the question", 1, kArc, false, "x"},
        {"values cut short", 1, kArc.substr(0, kArc.size() - 6), true, "x"},
        {"a bad header", 1, "ncols 3\nwhat 2\n", true, "x"},
        {"Cancel of the GRASS no-data value", 0, "north: 1 south: 0 east: 1 west: 0 rows: 1 cols: 1\n5\n", true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ok, stopped] = attempt(c.kind, c.bytes, c.answerOk, c.grassNoData);
        EXPECT_FALSE(ok);
        // The two cancelled imports must end without a message, since the user chose to stop. The
        // two bad files must show one.
        EXPECT_EQ(stopped, c.answerOk && c.grassNoData != nullptr);
        EXPECT_EQ(gd2DGrid.cells, oldCells);
        EXPECT_EQ(gd2DGrid.scalarDataSets.active, oldSet);
        // The GRASS file describes a single column, so a count of 3 shows that its header did not
        // reach the grid.
        EXPECT_EQ(gd2DGrid.countX, 3);
    }
    // The recorder goes back in so that later messages land in told again.
    gnSetMessagePresenter(record);
}

// The build alone (what the program's import does between its question
// and its framing): no question, the GRASS value from the caller, the view
// left where it was.
TEST_F(GisGridRead, TheBuildAsksNothingAndLeavesTheView) {
    ASSERT_TRUE(read(1, put("old.asc", kArc)));
    // A copy, because the comparison at the end needs the window as it was before the build.
    const ViewWindow view = vwView.viewWindow;
    const std::string grass = put("g.txt", "north: 1 south: 0 east: 2 west: 0 rows: 1 cols: 2 null: -7\n5 -7\n");
    told.clear();
    // A callback that returns false stands for Cancel.
    EXPECT_FALSE(giBuildGIS2DGrid(0, grass.c_str(), [](double*) { return false; }));
    EXPECT_EQ(gd2DGrid.countX, 3) << "Cancel of the value keeps the grid";
    double offered = 0;
    // The callback receives the proposed value through the pointer. Returning true without
    // changing it accepts what the header gave.
    ASSERT_TRUE(giBuildGIS2DGrid(0, grass.c_str(), [&](double* value) {
        offered = *value;
        return true;
    }));
    EXPECT_EQ(offered, -7) << "the header's null value is offered";
    EXPECT_EQ(gd2DGrid.countX, 2);
    EXPECT_EQ(gd2DGrid.countY, 1);
    std::vector<std::uint8_t> flags;
    EXPECT_EQ(activeValues(&flags), (std::vector<float>{5, -7}));
    // The accepted -7 is applied to the values as well: the second cell holds it and is flagged
    // inactive.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 0}));
    // The new grid spans 0 to 2 in x where the old one spanned 100 to 130, so framing the new grid
    // would show up in these limits.
    EXPECT_EQ(vwView.viewWindow.xMin, view.xMin);
    EXPECT_EQ(vwView.viewWindow.xMax, view.xMax);
    EXPECT_EQ(vwView.viewWindow.yMin, view.yMin);
    EXPECT_TRUE(told.empty());
}

// Kind 2: a data set on the grid there is, in the layout of the last grid
// import, when the file describes that grid.
TEST_F(GisGridRead, DataSetsAddedToTheGridThereIs) {
    told.clear();
    // The remembered layout is still GRASS here although the bytes are ARC/INFO. The single
    // message about the missing grid shows that the layout did not come into it.
    EXPECT_FALSE(read(2, put("none.asc", kArc)));
    EXPECT_EQ(told, (gridimport::Told{{mkStop, "There is no 2D grid to add the data set to."}}));

    // Sets the remembered layout to ARC/INFO for the kind 2 reads below.
    ASSERT_TRUE(read(1, put("base.asc", kArc)));
    // The far edges derived from a rounded cell size still match.
    const std::string close =
        "ncols 3\nnrows 2\nxllcorner 100.004\nyllcorner 199.996\ncellsize 10.0001\nNODATA_value -1\n9 8 7\n6 -1 4\n";
    told.clear();
    // The file's east edge is 100.004 + 3 x 10.0001 = 130.0043 and its north edge 199.996 + 2 x
    // 10.0001 = 219.9962, both within 0.005 of the grid's 130 and 220.
    ASSERT_TRUE(read(2, put("second.asc", close)));
    EXPECT_TRUE(told.empty()) << told.front().second;
    EXPECT_EQ(gd2DGrid.scalarDataSets.active->name, "second");
    std::vector<std::uint8_t> flags;
    EXPECT_EQ(activeValues(&flags), (std::vector<float>{9, 8, 7, 6, -1, 4}));
    // The flags follow the new file: its no-data value is the fifth, and the sixth is flagged
    // active although that cell is inactive in the grid.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1, 1, 1, 0, 1}));
    // The grid's own activity stays as it was.
    EXPECT_EQ(cellActivity(), (std::vector<int>{1, 1, 1, 1, 1, 0}));

    // Counted after two successful reads, so a refused file that still left a data set in the list
    // is noticed.
    int before = 0;
    for (const DataSet* d = gd2DGrid.scalarDataSets.first; d; d = d->next) ++before;
    // One file is off in its west edge by 0.02, one has a column too few, and one has cells of
    // 10.02, which puts the east edge at 130.06.
    const std::string mismatches[] = {
        "ncols 3\nnrows 2\nxllcorner 100.02\nyllcorner 200\ncellsize 10\n1 2 3 4 5 6\n",
        "ncols 2\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\n1 2 3 4\n",
        "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10.02\n1 2 3 4 5 6\n",
    };
    for (const std::string& m : mismatches) {
        told.clear();
        EXPECT_FALSE(read(2, put("other.asc", m)));
        ASSERT_EQ(told.size(), 1u);
        // The whole text is compared. It names the file without its directory.
        EXPECT_EQ(told[0].second,
                  "Grid data being read is not consistent with the existing grid, and therefore, may not be imported. "
                  "Check grid format in file other.asc.");
    }
    int count = 0;
    for (const DataSet* d = gd2DGrid.scalarDataSets.first; d; d = d->next) ++count;
    EXPECT_EQ(count, before);
}

// The data set import of the 2D grid module in its GIS mode reads the file
// in the layout of the last grid import.
TEST_F(GisGridRead, TheDataSetImportsGisModeAddsToTheGrid) {
    // A GRASS read comes first so that the import below expects the GRASS layout and asks for a
    // no-data value.
    ASSERT_TRUE(read(0, put("base.grass", "north: 220 south: 200 east: 130 west: 100 rows: 2 cols: 3\n1 2 3 4 5 6\n")));
    // Both settings are globals shared with other tests, so they are saved here and put back
    // before the checks.
    const int module = ModuleCode, mode = daDataSetImportMode;
    ModuleCode = MODULE_2DGRID;
    daDataSetImportMode = 2;
    const std::string path = put("heads.grass", "north: 220 south: 200 east: 130 west: 100 rows: 2 cols: 3\n9 8 7 6 5 0\n");
    zuvtest::runInToolkit([&] {
        // The file is chosen first and the no-data value asked afterwards, as the layout is read
        // from the chosen file.
        zuvtest::IdleScript script({filestest::answerFileDialog(path), noData("0")});
        daImportDataSetFile(0);
        // Shows that both dialogs really came up. An import that skipped the no-data question
        // would leave a step over.
        EXPECT_TRUE(script.finished());
    });
    ModuleCode = module;
    daDataSetImportMode = mode;
    EXPECT_TRUE(told.empty()) << told.front().second;
    EXPECT_EQ(gd2DGrid.scalarDataSets.active->name, "heads");
    std::vector<std::uint8_t> flags;
    EXPECT_EQ(activeValues(&flags), (std::vector<float>{9, 8, 7, 6, 5, 0}));
    // The answer "0" makes the last value no-data, though the file itself names none.
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 0}));
}

// A file read into a grid whose i and j run otherwise puts each value in
// the cell at its place.
// Gives the 2D grid other axis codes, with its cells and nodes numbered as
// a grid built with them would be (j runs fastest, along the axis of codeJ).
void recode2DGrid(int codeI, int codeJ) {
    // Just the codes and the i and j numbers change. Coordinates, data sets, activity and the
    // order of the arrays stay, so the helper fits a grid whose values are about to be replaced.
    GridHeader& g = gd2DGrid;
    g.codeI = codeI;
    g.codeJ = codeJ;
    // The number of cells along j: the columns when j runs along x in either direction, otherwise
    // the rows.
    const int nj = (codeJ == 1 || codeJ == -1) ? g.countX : g.countY;
    for (int n = 0; n < g.countX * g.countY; ++n) {
        // For a 3 x 2 grid with codes 1 and 2, nj is 2, so the entry n = 3 becomes i = 3 / 2 + 1 =
        // 2 and j = 3 % 2 + 1 = 2.
        g.cells[n]->i = static_cast<std::int16_t>(n / nj + 1);
        g.cells[n]->j = static_cast<std::int16_t>(n % nj + 1);
    }
    // Nodes bound the cells, so there is one more of them in both directions: 4 x 3 = 12 here,
    // with nj + 1 = 3 to a line of j.
    for (int n = 0; n < (g.countX + 1) * (g.countY + 1); ++n) {
        g.nodes[n]->i = static_cast<std::int16_t>(n / (nj + 1) + 1);
        g.nodes[n]->j = static_cast<std::int16_t>(n % (nj + 1) + 1);
    }
}

TEST_F(GisGridRead, DataSetsFollowTheGridsOwnCellOrder) {
    ASSERT_TRUE(read(1, put("base.asc", kArc)));
    recode2DGrid(1, 2);  // i along x, j along y: id (i - 1) * 2 + j
    ASSERT_TRUE(read(2, put("xy.asc", "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\n12 22 32\n11 21 31\n")));
    // The file's first value, 12, belongs to the north-west cell. That is i = 1, j = 2 here, so it
    // must arrive second and not first.
    EXPECT_EQ(activeValues(nullptr), (std::vector<float>{11, 12, 21, 22, 31, 32}));
    // Returns the grid to the numbering the reader gave it before the test ends.
    recode2DGrid(-2, 1);
}

// What the export writes the import reads back at the same place.
TEST_F(GisGridRead, ExportedGridsReadBack) {
    ASSERT_TRUE(read(1, put("first.asc", kArc)));
    // The second pass exports the grid that the first pass read back, so a loss in the GRASS round
    // would carry over into the ARC/INFO one.
    for (int header : {0, 1}) {
        SCOPED_TRACE(header);
        const std::string path = (files_.path() / "back.txt").string();
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({noData("-77")});
            // GRASS is written with commas and ARC/INFO with tabs, so the reader meets both
            // separators in files made by the export.
            ASSERT_TRUE(giExportGrid(path.c_str(), header, header ? 2 : 0));
        });
        // The grid has to go before the read, or the replace question would come up with no script
        // to answer it.
        daDelete2DGrid();
        // The last argument matters for GRASS alone. The ARC/INFO file carries -77 in its own
        // header.
        ASSERT_TRUE(read(header, path, "-77"));
        EXPECT_EQ(gd2DGrid.originX, 100.0);
        EXPECT_EQ(gd2DGrid.originY, 200.0);
        EXPECT_EQ(gd2DGrid.coordY[2], 20.0);
        std::vector<std::uint8_t> flags;
        // The inactive cell held -9999 at first. It comes back as -77, the value given at export,
        // and is still inactive.
        EXPECT_EQ(activeValues(&flags), (std::vector<float>{1, 2, 3, 4, 5, -77}));
        EXPECT_EQ(cellActivity(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
    }
}

}  // namespace
