// Point generate files and ASCII grids written for GIS programs, byte for
// byte, their refusals, and File > Export reaching them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "app/file_menu.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "../../files/file_dialog_step.h"
#include "data/map/gis/gis_export.h"
#include "ui/files/import_export.h"
#include "../../files/grid_import_fixture.h"
#include "data/interp/scatter/scatter.h"
#include "real_prompt.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

namespace gis_export_test {
namespace {

using gridimport::told;

constexpr int kExport = 207;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class GisExport : public gridimport::GridImportTest {
protected:
    std::string path(const char* name) { return (files_.path() / name).string(); }
    // A set of points (x, y, own id) in the order they were made.
    ScatterSet* addSet(const std::vector<std::array<double, 3>>& points) {
        ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
        for (const auto& p : points) {
            TinVertex* v = nullptr;
            vrNewVertex(&set->vertices, &v);
            v->x = p[0];
            v->y = p[1];
            v->labelId = static_cast<int>(p[2]);
        }
        return set;
    }
    // The inactive value question answered with the text, or cancelled.
    static std::function<bool()> inactiveValue(const char* text) { return gistest::answerRealPrompt(text); }
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        GridImportTest::TearDown();
    }
};

TEST_F(GisExport, ScatterPointsAreWrittenSetAfterSetOldestFirst) {
    addSet({{{1.5, 2, 7}}, {{3, -4.25, 9}}});
    addSet({{{1e6, 0.1, 1}}});
    struct Case {
        int delimiter;
        std::string expected;
    };
    // The newer set heads the list and is written first.
    const Case cases[] = {
        {0, "1, 1.000000000000000e+06, 1.000000000000000e-01\n"
            "7, 1.500000000000000e+00, 2.000000000000000e+00\n"
            "9, 3.000000000000000e+00, -4.250000000000000e+00\n"},
        {1, "1 1.000000000000000e+06 1.000000000000000e-01\n"
            "7 1.500000000000000e+00 2.000000000000000e+00\n"
            "9 3.000000000000000e+00 -4.250000000000000e+00\n"},
        {2, "1\t1.000000000000000e+06\t1.000000000000000e-01\n"
            "7\t1.500000000000000e+00\t2.000000000000000e+00\n"
            "9\t3.000000000000000e+00\t-4.250000000000000e+00\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(giExportScatterPoints(path("pts.txt").c_str(), c.delimiter));
        EXPECT_EQ(slurp(path("pts.txt")), c.expected) << c.delimiter;
    }
    // The sets keep their own order of points.
    EXPECT_EQ(sc2DScatterSets.first->next->vertices.first->labelId, 9);
    EXPECT_TRUE(told.empty());
}

TEST_F(GisExport, ScatterPointsRefusedWithoutSetsOrFile) {
    EXPECT_FALSE(giExportPoints(path("none.txt").c_str(), 1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].second, "There are no 2d scatter points to export!");
    addSet({{{0, 0, 1}}});
    told.clear();
    EXPECT_FALSE(giExportPoints(path("no/such/dir/pts.txt").c_str(), 1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].second, "Error: Could not write the file " + path("no/such/dir/pts.txt") + ": No such file or directory.  No file was made.");
}

// A cell-centred 3 x 2 grid of square cells of 10 at (100, 200), i from
// north to south as a GIS grid is read: cell 2 is inactive and cell 6
// flagged inactive in the data set.
class GisGridExport : public GisExport {
protected:
    void SetUp() override {
        GisExport::SetUp();
        grid_ = std::make_unique<BuiltGrid>(false, -2, 1, 0, std::vector<double>{0, 10, 20, 30},
                                            std::vector<double>{0, 10, 20}, std::vector<double>{}, 100, 200);
        ASSERT_TRUE(grid_->built());
        const float values[6] = {1.5f, 2, 3, 4, 5, 6.25f};
        const std::uint8_t flags[6] = {1, 1, 1, 1, 1, 0};
        gd2DGrid.cells[1]->active = 0;
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, MODULE_2DGRID, "head", values, 6, 6, 1.5, 6.25, flags);
        ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);
    }
    void TearDown() override {
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        grid_.reset();
        GisExport::TearDown();
    }
    bool exportWith(int header, int delimiter, const char* answer, const char* name = "grid.txt") {
        bool ok = false;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({inactiveValue(answer)});
            ok = giExportGrid(path(name).c_str(), header, delimiter);
        });
        return ok;
    }
    std::unique_ptr<BuiltGrid> grid_;
};

TEST_F(GisGridExport, ArcInfoAndGrassLayoutsByteForByte) {
    struct Case {
        int header, delimiter;
        const char* inactive;
        std::string expected;
    };
    const Case cases[] = {
        // The inactive cells carry the header's value, not its whole part.
        {1, 1, "-99.7",
         "ncols         3\nnrows         2\nxllcorner     100\nyllcorner     200\n"
         "cellsize      10\nNODATA_value  -99.7\n"
         "1.5 -99.7 3\n4 5 -99.7\n"},
        {0, 0, "-9999",
         "north:         220\nsouth:         200\neast:          130\n"
         "west:          100\nrows:          2\ncols:          3\n"
         "1.5, -9999, 3\n4, 5, -9999\n"},
        {0, 2, "0", "north:         220\nsouth:         200\neast:          130\n"
                    "west:          100\nrows:          2\ncols:          3\n"
                    "1.5\t0\t3\n4\t5\t0\n"},
        // Any other delimiter: the header alone.
        {1, 7, "1", "ncols         3\nnrows         2\nxllcorner     100\nyllcorner     200\n"
                    "cellsize      10\nNODATA_value  1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ASSERT_TRUE(exportWith(c.header, c.delimiter, c.inactive));
        EXPECT_EQ(slurp(path("grid.txt")), c.expected);
    }
    // No header asks nothing and writes -9999.
    ASSERT_TRUE(giExportGrid(path("grid.txt").c_str(), 5, 1));
    EXPECT_EQ(slurp(path("grid.txt")), "1.5 -9999 3\n4 5 -9999\n");
    EXPECT_TRUE(told.empty());
}

// The rows go from the north whatever way the grid's i and j run.
TEST_F(GisGridExport, OtherOrientationsAreWrittenNorthRowFirst) {
    grid_.reset();
    grid_ = std::make_unique<BuiltGrid>(false, 1, 2, 0, std::vector<double>{0, 10, 20, 30},
                                        std::vector<double>{0, 10, 20}, std::vector<double>{}, 100, 200);
    ASSERT_TRUE(grid_->built());
    // With i along x and j along y, cell (i, j) has id (i - 1) * 2 + j.
    const float values[6] = {11, 12, 21, 22, 31, 32};
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, MODULE_2DGRID, "xy", values, 6, 6, 11, 32, nullptr);
    ASSERT_TRUE(giExportGrid(path("grid.txt").c_str(), 9, 1));
    EXPECT_EQ(slurp(path("grid.txt")), "12 22 32\n11 21 31\n");
}

TEST_F(GisGridExport, UnsuitableGridsAndCancelAreRefused) {
    const std::string arcRefusal =
        "Current grid is not compatible with the ARC/INFO format. Check that the grid is cell-centered and that the "
        "x and y dimensions are equal in all cells.  All cells must be the same size.";
    // Cancel of the inactive value: asked before the file is made, so a
    // file already there keeps its bytes and none is made otherwise.
    put("grid.txt", "old bytes");
    EXPECT_FALSE(exportWith(1, 1, nullptr));
    EXPECT_EQ(slurp(path("grid.txt")), "old bytes");
    EXPECT_FALSE(exportWith(0, 1, nullptr));
    EXPECT_EQ(slurp(path("grid.txt")), "old bytes");
    std::filesystem::remove(path("grid.txt"));
    EXPECT_FALSE(exportWith(1, 1, nullptr));
    EXPECT_FALSE(std::filesystem::exists(path("grid.txt")));
    // A row 10.002 high is not square.
    gd2DGrid.coordY[1] = 10.002;
    EXPECT_FALSE(giExportGrid(path("grid.txt").c_str(), 1, 1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].second, arcRefusal);
    // GRASS takes unequal cells.
    told.clear();
    EXPECT_TRUE(exportWith(0, 1, "-1"));
    EXPECT_TRUE(told.empty());
    // A mesh-centred grid's values lie on its nodes: refused for both.
    gd2DGrid.coordY[1] = 10;
    gd2DGrid.type = 0;
    EXPECT_FALSE(giExportGrid(path("grid.txt").c_str(), 1, 1));
    EXPECT_FALSE(giExportGrid(path("grid.txt").c_str(), 0, 1));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].second, arcRefusal);
    EXPECT_EQ(told[1].second, "Only a cell-centered grid can be exported: its values must belong to the cells.");
    gd2DGrid.type = 1;
    told.clear();
    EXPECT_FALSE(exportWith(1, 1, "0", "no/such/dir/grid.txt"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].second, "Error: Could not write the file " + path("no/such/dir/grid.txt") + ": No such file or directory.  No file was made.");
}

TEST_F(GisExport, NoGridToExport) {
    EXPECT_FALSE(giExportGrid(path("grid.txt").c_str(), 1, 1));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, mkWarning);
    EXPECT_EQ(told[0].second, "There is no 2d grid to export!");
}

// File > Export: GRASS is written with blanks although Comma was chosen
// before, and the scatter points with the chosen delimiter.
TEST_F(GisGridExport, FileExportReachesTheWriters) {
    addSet({{{1, 2, 5}}});
    zuvtest::runInToolkit([&] {
        daExportDelimiter = 0;
        daExportKind = 8;
        zuvtest::IdleScript script({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                    filestest::answerFileDialog(path("grass.txt")), inactiveValue("-5")});
        EXPECT_TRUE(daExportFile());
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(daExportDelimiter, 1);
        daExportDelimiter = 2;
        daExportKind = 0;
        zuvtest::IdleScript points({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                    filestest::answerFileDialog(path("pts.txt"))});
        EXPECT_TRUE(daExportFile());
    });
    EXPECT_EQ(slurp(path("grass.txt")).substr(slurp(path("grass.txt")).find("cols:")),
              "cols:          3\n1.5 -5 3\n4 5 -5\n");
    EXPECT_EQ(slurp(path("pts.txt")), "5\t1.000000000000000e+00\t2.000000000000000e+00\n");
    EXPECT_TRUE(daExportKindAvailable(0));
    EXPECT_TRUE(daExportKindAvailable(4));
    EXPECT_TRUE(daExportKindAvailable(8));
    EXPECT_TRUE(daExportKindAvailable(9));
    EXPECT_TRUE(daExportKindAvailable(10));
    EXPECT_FALSE(daExportKindAvailable(11));
}

}  // namespace
}  // namespace gis_export_test
