// A grid's own cell activity and its data sets' flags through Open, Save As
// and Open again: the grid files keep the grids' own ACTIVE blocks, the data
// set files their flags, and the display shows the flagged cells inactive.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../datasets/scratch.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/values.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "work/files/project_file.h"
#include "data/grid/grid.h"
#include "data/grid/grid_card_file.h"
#include "grid_import_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"

namespace grid_activity_test {
namespace {

using gridimport::told;

// A cell-centred 3D grid of 4 x 3 x 2 cells with an ACTIVE block of its own.
const std::vector<std::uint8_t> kGridActive = {1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1,
                                               1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
// The head data set's flags: dry cells where the grid is active, wet ones
// where it is not.
const std::vector<std::uint8_t> kHeadFlags = {1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1,
                                              0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
// A cell-centred 2D grid of 3 x 3 cells without an ACTIVE block, and its
// data set's flags.
const std::vector<std::uint8_t> kFlags2D = {1, 1, 0, 1, 0, 1, 0, 1, 1};

std::string grid3D() {
    std::string text = "GRID3D\nTYPE 1\nIJK +x +y +z\nDIM 5 4 3\n0\n10\n20\n30\n40\n0\n10\n20\n30\n0\n5\n10\nACTIVE\n";
    for (std::uint8_t a : kGridActive) text += std::to_string(a) + "\n";
    return text;
}
const char* const kGrid2D = "GRID2D\nTYPE 1\nIJ +x +y\nDIM 4 4\n0\n1\n2\n3\n0\n1\n2\n3\n";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ACTIVE block of a grid file: the text after the card up to the next
// card; empty when there is none.
std::string activeBlock(const std::string& file) {
    const std::size_t at = file.find("ACTIVE\n");
    if (at == std::string::npos) return "";
    const std::size_t from = at + 7;
    std::size_t to = from;
    while (to < file.size() && (file[to] == ' ' || file[to] == '\n' || (file[to] >= '0' && file[to] <= '9'))) ++to;
    return file.substr(from, to - from);
}

// The grid import tests' scratch folder, recorded messages, view and
// materials, with the file names of a fresh project.
class GridActivity : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        daResetFileNames();
    }
    // Save As: both grids and their data sets, and the project file.
    static void saveAs(const std::string& directory) {
        bool components[pcComponentCount] = {};
        bool dataSets[pdDataSetFileCount] = {};
        auto& n = daFileNames;
        n.components[pcGrid3D] = "site.3dg";
        n.components[pcGrid2D] = "site.2dg";
        n.dataSets[pdGrid3D] = "site3g.dat";
        n.dataSets[pdGrid2D] = "site2g.dat";
        EXPECT_TRUE(daiWrite3DGridData((directory + "site.3dg").c_str()));
        EXPECT_TRUE(daiWrite2DGridData((directory + "site.2dg").c_str()));
        fnWriteObjectFunctionsToBinaryFile((directory + "site3g.dat").c_str(), dok3DGrid, 3000);
        fnWriteObjectFunctionsToBinaryFile((directory + "site2g.dat").c_str(), dok2DGrid, 3000);
        components[pcGrid3D] = components[pcGrid2D] = true;
        dataSets[pdGrid3D] = dataSets[pdGrid2D] = true;
        EXPECT_FALSE(daiWriteSuperFile((directory + "site.sup").c_str(), components, dataSets));
    }
    static const DataSet* named(const DataSetList& list, const std::string& name) {
        for (const DataSet* d = list.first; d; d = d->next)
            if (d->name == name) return d;
        return nullptr;
    }
    static std::vector<std::uint8_t> ownActivity(const GridHeader& g, int cells) {
        std::vector<std::uint8_t> a;
        for (int c = 0; c < cells; ++c) a.push_back(g.cells[c] ? g.cells[c]->active : 9);
        return a;
    }
    static std::vector<std::uint8_t> shownActivity(const GridHeader& g, int cells) {
        std::vector<std::uint8_t> a;
        for (int c = 0; c < cells; ++c) a.push_back(gdCellShowsScalars(g, g.cells[c]) ? 1 : 0);
        return a;
    }
};

TEST_F(GridActivity, OpenSaveAsAndReopenKeepTheGridsOwnActivityAndTheDataSetsFlags) {
    const std::string site = dir("site");
    zuvtest::runInToolkit([&] {
        // The site as the user made it: the grids and a data set on each.
        std::ofstream(site + "in.3dg", std::ios::binary) << grid3D();
        std::ofstream(site + "in.2dg", std::ios::binary) << kGrid2D;
        ASSERT_EQ(open(site + "in.3dg"), 0);
        ASSERT_EQ(open(site + "in.2dg"), 0);
        ASSERT_EQ(ownActivity(gd3DGrid, 24), kGridActive);
        std::vector<float> heads, levels;
        for (int c = 0; c < 24; ++c) heads.push_back(50.0f + c);
        for (int c = 0; c < 9; ++c) levels.push_back(10.0f - c);
        gd3DGrid.scalarDataSets.active =
            makeDataSet(&gd3DGrid.scalarDataSets, "head", {{0.0, heads, kHeadFlags}}, 0, dok3DGrid);
        gd2DGrid.scalarDataSets.active =
            makeDataSet(&gd2DGrid.scalarDataSets, "level", {{0.0, levels, kFlags2D}}, 0, dok2DGrid);
        saveAs(site);
        const std::string original3D = slurp(site + "site.3dg"), original2D = slurp(site + "site.2dg");
        ASSERT_FALSE(activeBlock(original3D).empty());
        ASSERT_TRUE(activeBlock(original2D).empty());

        // Open, Save As, and open the copy.
        const std::vector<std::string> trips = {dir("copy"), dir("again")};
        std::string from = site;
        for (const std::string& to : trips) {
            SCOPED_TRACE(to);
            daNewProject();
            mlMaterialList = mlInitializeMaterialList();
            ASSERT_EQ(open(from + "site.sup"), 0);
            // Reading the 2D grid's elevation data set back says that
            // cell-centred elevations cannot be mapped yet; nothing else.
            for (const auto& t : told)
                EXPECT_EQ(t.second, "Mapping a cell-centred data set onto the 2D grid elevations is not available.");
            told.clear();

            // The cells keep the grid's own activity; the data set's flags
            // decide what it shows.
            EXPECT_EQ(ownActivity(gd3DGrid, 24), kGridActive);
            EXPECT_EQ(ownActivity(gd2DGrid, 9), std::vector<std::uint8_t>(9, 1));
            std::vector<std::uint8_t> both;
            for (int c = 0; c < 24; ++c) both.push_back(kGridActive[c] && kHeadFlags[c]);
            EXPECT_EQ(shownActivity(gd3DGrid, 24), both);
            EXPECT_EQ(shownActivity(gd2DGrid, 9), kFlags2D);

            saveAs(to);
            EXPECT_EQ(activeBlock(slurp(to + "site.3dg")), activeBlock(original3D));
            EXPECT_EQ(slurp(to + "site.3dg"), original3D);
            EXPECT_EQ(slurp(to + "site.2dg"), original2D);
            from = to;
        }

        // The flags came back with the data sets.
        daNewProject();
        mlMaterialList = mlInitializeMaterialList();
        ASSERT_EQ(open(from + "site.sup"), 0);
        const DataSet* head = named(gd3DGrid.scalarDataSets, "head");
        const DataSet* level = named(gd2DGrid.scalarDataSets, "level");
        ASSERT_NE(head, nullptr);
        ASSERT_NE(level, nullptr);
        std::vector<std::uint8_t> flags;
        EXPECT_EQ(stepValues(head, head->activeTimeStep, 24, 24, &flags), heads);
        EXPECT_EQ(flags, kHeadFlags);
        EXPECT_EQ(stepValues(level, level->activeTimeStep, 9, 9, &flags), levels);
        EXPECT_EQ(flags, kFlags2D);

        // A data set without flags shows the grid's own activity again.
        gd3DGrid.scalarDataSets.active = gd3DGrid.scalarDataSets.mapped;
        fnRefreshActiveFunction(false, 10);
        EXPECT_EQ(shownActivity(gd3DGrid, 24), kGridActive);
    });
}

}  // namespace
}  // namespace grid_activity_test
