// Surfer ASCII grids imported as the 2D grid with the data set "Z".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grid_import_fixture.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/files/surfer_grid.h"
#include "data/grid/grid.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "foundation/messages.h"

namespace surfer_grid_test {
namespace {

using gridimport::told;
using gridimport::Told;
using gridimport::record;

// 3 columns from x 10 to 30, 2 rows from y 5 to 7; values row by row from
// the lowest y, CRLF line ends after comment lines.
const std::string kHeader = "comment line\r\n\r\nDSAA\r\n3 2\r\n10 30\r\n5 7\r\n1 99\r\n";

using SurferGrid = gridimport::GridImportTest;

// The same six numbers are imported in three layouts and must give the same grid, since values are
// counted off one after another and line ends carry no meaning among them.
TEST_F(SurferGrid, NodesAndValuesInFileOrderWhateverTheLines) {
    // The grid needs 3 times 2, so 6 values. In the last layout the 7 and the 8 are left over and
    // must neither be stored nor cause a message.
    const char* const layouts[] = {
        "1 2 3\r\n4 5 6\r\n",           // a row a line
        "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",  // one value a line
        "1 2 3 4 5 6 7 8\r\n",          // all on one line, more than needed
    };
    zuvtest::runInToolkit([&] {
        for (const char* values : layouts) {
            SCOPED_TRACE(values);
            // With a grid in memory the import asks a question first, so the one from the layout
            // before has to go.
            daDelete2DGrid();
            told.clear();
            daiImportSurferAsciiGridFile(put("g.grd", kHeader + values).c_str());
            EXPECT_TRUE(told.empty()) << told.front().second;
            const GridHeader& g = gd2DGrid;
            ASSERT_NE(g.cells, nullptr);
            // Counts are of cells, not nodes: 3 columns give 2 and 2 rows give 1.
            EXPECT_EQ(g.countX, 2);
            EXPECT_EQ(g.countY, 1);
            EXPECT_EQ(g.type, 0);
            EXPECT_EQ(g.codeI, 2);
            EXPECT_EQ(g.codeJ, 1);
            EXPECT_EQ(g.originX, 10.0);
            EXPECT_EQ(g.originY, 5.0);
            // Coordinates are kept relative to the origin: the last column is 30 - 10 = 20 and the
            // last row 7 - 5 = 2.
            EXPECT_EQ(g.coordX[2], 20.0);
            EXPECT_EQ(g.coordY[1], 2.0);
            const DataSet* z = g.scalarDataSets.active;
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(z->name, "Z");
            // The import makes its data set both the active and the mapped one.
            EXPECT_EQ(g.scalarDataSets.mapped, z);
            // The header's range, not the values'.
            EXPECT_EQ(z->min, 1.0);
            EXPECT_EQ(z->max, 99.0);
            EXPECT_EQ(stepValues(z, z->activeTimeStep, 6, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
        }
    });
}

// Files that stop the import: the message, and the grid in memory kept.
TEST_F(SurferGrid, BadFilesKeepTheGridInMemory) {
    // The whole list of messages is compared, so a bad file must give exactly the one expected
    // here and no second one after it.
    struct Case {
        std::string bytes;
        Told said;
    };
    // The lower-case "dsaa" isn't taken for the header, so the search for it runs to the end of
    // the file. One column or no rows can't make a grid. 2000000000 fits a 32-bit integer, but the
    // product of two such counts, 4e18, doesn't, so the counts must be refused before room is made
    // for the values. The last case has 5 of its 6 values.
    const Case cases[] = {
        {"dsaa\n3 2\n10 30\n5 7\n1 9\n1 2 3 4 5 6\n",
         {{mkWarning, "Premature end of file encountered.  Import aborted."}}},
        {"DSAA\n3\n", {{mkWarning, "Error reading nCol and nRow info.  Import aborted."}}},
        {"DSAA\n1 2\n10 30\n5 7\n1 9\n1 2\n", {{mkWarning, "Error reading nCol and nRow info.  Import aborted."}}},
        {"DSAA\n3 0\n10 30\n5 7\n1 9\n", {{mkWarning, "Error reading nCol and nRow info.  Import aborted."}}},
        {"DSAA\n2000000000 2000000000\n10 30\n5 7\n1 9\n", {{mkWarning, "Error reading nCol and nRow info.  Import aborted."}}},
        {"DSAA\n3 2\n10\n", {{mkWarning, "Error reading xmin and xmax info.  Import aborted."}}},
        {"DSAA\n3 2\n10 30\nx\n", {{mkWarning, "Error reading ymin and ymax info.  Import aborted."}}},
        {"DSAA\n3 2\n10 30\n5 7\n", {{mkWarning, "Error reading zmin and zmax info.  Import aborted."}}},
        {"DSAA\n3 2\n10 30\n5 7\n1 9\n1 2 3 4 5\n", {{mkWarning, "Premature end of file.  Import aborted."}}},
    };
    zuvtest::runInToolkit([&] {
        // Without a grid in memory: the messages, and no grid.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes);
            told.clear();
            daiImportSurferAsciiGridFile(put("bad.grd", c.bytes).c_str());
            EXPECT_EQ(told, c.said);
            EXPECT_EQ(gd2DGrid.cells, nullptr);
        }
        told.clear();
        // This file was never written. Failing to open it is a Stop message, while bad contents
        // give a warning.
        daiImportSurferAsciiGridFile((files_.path() / "none.grd").string().c_str());
        EXPECT_EQ(told, (Told{{mkStop, "The file could not be opened for reading."}}));

        // With a grid: OK to the question, and a file cut short keeps it.
        daiImportSurferAsciiGridFile(put("good.grd", kHeader + "1 2 3 4 5 6\n").c_str());
        ASSERT_NE(gd2DGrid.cells, nullptr);
        // Without the recording presenter the messages come up as dialogs, which the script below
        // can see and answer.
        gnSetMessagePresenter(nullptr);
        bool asked = false, warned = false;
        {
            // Dialog 17 is the question about the grid in memory and 16 the warning about the
            // short file. The flags prove that both were shown; without them a run that asked
            // nothing could pass.
            zuvtest::IdleScript script({zuvtest::whenShown(17,
                                                           [&] {
                                                               asked = true;
                                                               zuvtest::clickItem(17, 1);
                                                           }),
                                        zuvtest::whenShown(16, [&] {
                                            warned = true;
                                            zuvtest::clickItem(16, 1);
                                        })});
            daiImportSurferAsciiGridFile(put("short.grd", kHeader + "1 2 3\n").c_str());
        }
        // Put back before anything else is imported, so that later messages are recorded again and
        // don't wait for a click.
        gnSetMessagePresenter(record);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(warned);
        // The question was answered with OK, yet the old grid is still there: it may be given up
        // only once all the new values have been read, and this file has 3 of 6.
        ASSERT_NE(gd2DGrid.cells, nullptr);
        EXPECT_EQ(gd2DGrid.countX, 2);
        ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
        EXPECT_EQ(gd2DGrid.scalarDataSets.active->name, "Z");
    });
}

// Extents that span nothing and numbers that cannot be used stop the
// import at their line, naming the field; a bad word among the values no
// longer drops the rest of its line onto the wrong nodes.
TEST_F(SurferGrid, UnusableExtentsAndValuesNameTheirLine) {
    // Six good values, so in the cases that use them only the header can stop the import.
    const std::string values = "1 2 3 4 5 6\n";
    // Equal extents are refused as well as reversed ones. 2147483648 is one more than a 32-bit
    // integer holds, and 4294967297 would turn into 1 if it were cut to 32 bits. "1.5e" starts as
    // a number but lacks its exponent, so it must not be read as 1.5. 1e39 is finite in double
    // precision but above the single-precision limit of about 3.4e38.
    const struct {
        std::string bytes;
        std::string said;
    } cases[] = {
        {"DSAA\n3 2\n10 10\n5 7\n1 9\n" + values, "bad.grd, line 3: xmax 10 is not above xmin 10."},
        {"DSAA\n3 2\n30 10\n5 7\n1 9\n" + values, "bad.grd, line 3: xmax 10 is not above xmin 30."},
        {"DSAA\n3 2\n10 30\n5 4\n1 9\n" + values, "bad.grd, line 4: ymax 4 is not above ymin 5."},
        {"DSAA\n3 2\n10 30\n5 7\n9 1\n" + values, "bad.grd, line 5: zmax 1 is below zmin 9."},
        {"DSAA\n3 2\nnan 30\n5 7\n1 9\n" + values, "bad.grd, line 3: xmin is \"nan\", not a finite number."},
        {"DSAA\n3 2\n-inf 30\n5 7\n1 9\n" + values, "bad.grd, line 3: xmin is \"-inf\", not a finite number."},
        {"DSAA\n3 2\n10 30\n5 inf\n1 9\n" + values, "bad.grd, line 4: ymax is \"inf\", not a finite number."},
        {"DSAA\n3 2\n10 30\n-inf 7\n1 9\n" + values, "bad.grd, line 4: ymin is \"-inf\", not a finite number."},
        {"DSAA\n3 2\n10 30\n5 7\nnan 9\n" + values, "bad.grd, line 5: zmin is \"nan\", not a finite number."},
        {"DSAA\n3 2\n10 1.5e\n5 7\n1 9\n" + values, "bad.grd, line 3: xmax is \"1.5e\", not a complete number."},
        {"DSAA\n2147483648 2\n10 30\n5 7\n1 9\n" + values,
         "bad.grd, line 2: nCol is 2147483648, outside -2147483648 to 2147483647."},
        {"DSAA\n3 4294967297\n10 30\n5 7\n1 9\n" + values,
         "bad.grd, line 2: nRow is 4294967297, outside -2147483648 to 2147483647."},
        {"DSAA\n3 2\n10 30\n5 7\n1 9\n1 2 x 4 5 6\n", "bad.grd, line 6: the value of node 3 is \"x\", not a number."},
        {"DSAA\n3 2\n10 30\n5 7\n1 9\n1 2 3\n4 1.5e+ 6\n",
         "bad.grd, line 7: the value of node 5 is \"1.5e+\", not a complete number."},
        {"DSAA\n3 2\n10 30\n5 7\n1 9\n1 2 3\n4 5 inf\n", "bad.grd, line 7: the value of node 6 is \"inf\", not a finite number."},
        {"DSAA\n3 2\n10 30\n5 7\n1 9\n1e39 2 3 4 5 6\n",
         "bad.grd, line 6: the value of node 1 is \"1e39\", beyond the range of a single-precision number."},
    };
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.bytes);
            told.clear();
            daiImportSurferAsciiGridFile(put("bad.grd", c.bytes).c_str());
            // The message gives the file's name without its folder, so the expected text holds
            // wherever the scratch folder is.
            EXPECT_EQ(told, (Told{{mkWarning, c.said + "  Import aborted."}}));
            EXPECT_EQ(gd2DGrid.cells, nullptr);
        }
        // The blank-node value of the format is a value like any other.
        told.clear();
        // 1.70141e+38 is about half the single-precision limit, so it passes the check that stops
        // 1e39.
        daiImportSurferAsciiGridFile(put("blank.grd", kHeader + "1 2 3 4 5 1.70141e+38\n").c_str());
        EXPECT_TRUE(told.empty());
        EXPECT_NE(gd2DGrid.cells, nullptr);
    });
}

}  // namespace
}  // namespace surfer_grid_test
