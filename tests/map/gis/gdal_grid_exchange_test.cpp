// ASCII grids exchanged with an independent GIS toolkit: grids it writes
// come in through File > Import with its origin, cell size, values and
// no-data cells; grids File > Export writes it reads back with ours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "../../files/grid_import_fixture.h"
#include "../../grid/grid_fixture.h"
#include "app/file_menu.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "ui/files/import_export.h"
#include "data/grid/grid.h"
#include "data/map/gis/gis_grid.h"
#include "real_prompt.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/tool_run.h"
#include "data/common/module_codes.h"

namespace {

using gridimport::told;

const char* const kTranslate = "/usr/bin/gdal_translate";
const char* const kInfo = "/usr/bin/gdalinfo";
const char* const kLocation = "/usr/bin/gdallocationinfo";
constexpr int kImport = 44;
constexpr int kExport = 207;

double plane(double x, double y) { return 2 * x + 3 * y + 1; }

class GdalGridExchange : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        giLastGridKind = 0;
        daImportKind = 0;
        daExportKind = 0;
        daExportDelimiter = 1;
    }
    void TearDown() override {
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        grid_.reset();
        giLastGridKind = 0;
        GridImportTest::TearDown();
    }
    std::string dir() const { return files_.path().string(); }
    std::string path(const std::string& name) const { return (files_.path() / name).string(); }
    // File > Import with the kind's radio button (55 grid file, 57 GRASS).
    void importThroughMenu(int radio, const std::string& file) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script({zuvtest::whenShown(kImport,
                                                           [radio] {
                                                               zuvtest::chooseRadio(kImport, 51, 66, radio);
                                                               zuvtest::clickItem(kImport, 1);
                                                           }),
                                        filestest::answerFileDialog(file)});
            gsiFileImport();
            EXPECT_TRUE(script.finished());
        });
    }
    // File > Export of the kind (4 grid file, 8 GRASS) with the inactive value.
    void exportThroughMenu(int kind, const std::string& file, const char* inactive) {
        zuvtest::runInToolkit([&] {
            daExportKind = kind;
            zuvtest::IdleScript script({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                        filestest::answerFileDialog(file),
                                        gistest::answerRealPrompt(inactive)});
            EXPECT_TRUE(daExportFile());
            EXPECT_TRUE(script.finished());
        });
    }
    std::unique_ptr<BuiltGrid> grid_;
};

std::string field(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const std::size_t end = text.find('\n', at);
    return text.substr(at + key.size(), end - at - key.size());
}

TEST_F(GdalGridExchange, GridsTheToolkitWritesComeInWithItsGeometryAndValues) {
    if (!zuvtest::requireTool(kTranslate, "gdal-bin")) return;
    // 5 columns and 4 rows of cells of 0.5 from (10, 20), the plane's value
    // at each centre, two cells without data.
    const int cols = 5, rows = 4;
    const double west = 10, south = 20, size = 0.5;
    const auto noData = [](int row, int col) { return (row == 1 && col == 2) || (row == 3 && col == 0); };
    std::ostringstream xyz;
    for (int row = 0; row < rows; ++row)  // from the north
        for (int col = 0; col < cols; ++col) {
            const double x = west + (col + 0.5) * size, y = south + (rows - row - 0.5) * size;
            xyz << x << ' ' << y << ' ' << (noData(row, col) ? -9999.0 : plane(x, y)) << '\n';
        }
    put("plane.xyz", xyz.str());
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool flagged;
    };
    const Case cases[] = {
        {"with a no-data value", {"-a_nodata", "-9999"}, true},
        {"without one", {}, false},
        {"three decimals", {"-a_nodata", "-9999", "-co", "DECIMAL_PRECISION=3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{kTranslate, "-q", "-of", "AAIGrid"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back("plane.xyz");
        argv.push_back("plane.asc");
        const zuvtest::ToolRun r = zuvtest::runToolArgv(argv, dir());
        ASSERT_EQ(r.status, 0) << r.errors;
        told.clear();
        daDelete2DGrid();
        importThroughMenu(55, path("plane.asc"));
        EXPECT_TRUE(told.empty()) << told.front().second;
        const GridHeader& g = gd2DGrid;
        ASSERT_NE(g.cells, nullptr);
        EXPECT_EQ(g.countX, cols);
        EXPECT_EQ(g.countY, rows);
        EXPECT_NEAR(g.originX, west, 1e-9);
        EXPECT_NEAR(g.originY, south, 1e-9);
        EXPECT_NEAR(g.coordX[1], size, 1e-12);
        EXPECT_NEAR(g.coordY[rows], rows * size, 1e-9);
        const DataSet* d = g.scalarDataSets.active;
        ASSERT_NE(d, nullptr);
        std::vector<std::uint8_t> flags;
        const std::vector<float> values = stepValues(d, d->activeTimeStep, cols * rows, cols * rows, &flags);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Cell (i, j): i from the north, j from the west.
                const int id = gdGet2DGridCellId(row + 1, col + 1, g.codeI, g.codeJ);
                const std::size_t k = static_cast<std::size_t>(id - 1);
                const double x = west + (col + 0.5) * size, y = south + (rows - row - 0.5) * size;
                const bool off = c.flagged && noData(row, col);
                EXPECT_EQ(g.cells[k]->active, off ? 0 : 1) << row << ' ' << col;
                EXPECT_EQ(values[k], static_cast<float>(noData(row, col) ? -9999.0 : plane(x, y))) << row << ' ' << col;
                if (c.flagged) {
                    EXPECT_EQ(flags[k], off ? 0 : 1);
                }
            }
        if (!c.flagged) {
            EXPECT_TRUE(flags.empty());
        }
    }
}

// 3 x 2 and 300 x 200 grids, and one whose i runs along x and j along y,
// written by File > Export in both layouts and read by the toolkit.
TEST_F(GdalGridExchange, GridsWeWriteTheToolkitReads) {
    if (!zuvtest::requireTool(kInfo, "gdal-bin")) return;
    struct Case {
        const char* name;
        int cols, rows, codeI, codeJ;
        double size, west, south;
    };
    const Case cases[] = {
        {"3 x 2", 3, 2, -2, 1, 10, 100, 200},
        {"300 x 200", 300, 200, -2, 1, 2.5, -1000, 5000},
        {"i along x, j along y", 4, 3, 1, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs, ys;
        for (int k = 0; k <= c.cols; ++k) xs.push_back(k * c.size);
        for (int k = 0; k <= c.rows; ++k) ys.push_back(k * c.size);
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        grid_.reset();
        grid_ = std::make_unique<BuiltGrid>(false, c.codeI, c.codeJ, 0, xs, ys, std::vector<double>{}, c.west, c.south);
        ASSERT_TRUE(grid_->built());
        GridHeader& g = gd2DGrid;
        const int n = c.cols * c.rows;
        std::vector<float> values(static_cast<std::size_t>(n));
        // Each cell's value from its centre; the cell at the south-west
        // corner is inactive.
        const auto centre = [&](int xi, int yi) {
            return std::make_pair(c.west + (xi - 0.5) * c.size, c.south + (yi - 0.5) * c.size);
        };
        const auto idAt = [&](int xi, int yi) {
            const auto along = [&](int code) {
                const bool x = code == 1 || code == -1;
                const int index = x ? xi : yi, count = x ? c.cols : c.rows;
                return code > 0 ? index : count + 1 - index;
            };
            return gdGet2DGridCellId(along(c.codeI), along(c.codeJ), c.codeI, c.codeJ);
        };
        for (int xi = 1; xi <= c.cols; ++xi)
            for (int yi = 1; yi <= c.rows; ++yi) {
                const auto [x, y] = centre(xi, yi);
                values[static_cast<std::size_t>(idAt(xi, yi) - 1)] = static_cast<float>(plane(x, y));
            }
        g.cells[idAt(1, 1) - 1]->active = 0;
        fnNewFunctionToScalarList(&g.scalarDataSets, MODULE_2DGRID, "plane", values.data(), n, n, 0, 1, nullptr);
        for (int kind : {4, 8}) {
            SCOPED_TRACE(kind);
            const std::string file = kind == 4 ? "out.asc" : "out.grass";
            std::filesystem::remove(path(file));  // no question about replacing it
            exportThroughMenu(kind, path(file), "-9999");
            const zuvtest::ToolRun info = zuvtest::runToolArgv({kInfo, file}, dir());
            ASSERT_EQ(info.status, 0) << info.errors;
            EXPECT_NE(info.output.find("Size is " + std::to_string(c.cols) + ", " + std::to_string(c.rows)),
                      std::string::npos)
                << info.output;
            std::ostringstream origin, pixel;
            origin.precision(15);
            pixel.precision(15);
            origin << "Origin = (" << std::fixed << c.west << "," << c.south + c.rows * c.size << ")";
            pixel << "Pixel Size = (" << std::fixed << c.size << "," << -c.size << ")";
            EXPECT_NE(info.output.find(origin.str()), std::string::npos) << info.output;
            EXPECT_NE(info.output.find(pixel.str()), std::string::npos) << info.output;
            // The GRASS header carries no inactive value.
            if (kind == 4) {
                EXPECT_EQ(field(info.output, "NoData Value="), "-9999");
            }
            // A few cells by their world place: corners, middle, the inactive one.
            const std::pair<int, int> probes[] = {
                {1, 1}, {c.cols, c.rows}, {1, c.rows}, {c.cols, 1}, {(c.cols + 1) / 2, (c.rows + 1) / 2}};
            // One run reads every place from its input, a value a line.
            std::ostringstream places;
            places.precision(17);
            for (const auto& [xi, yi] : probes) places << centre(xi, yi).first << ' ' << centre(xi, yi).second << '\n';
            const zuvtest::ToolRun at = zuvtest::runToolArgv({kLocation, "-valonly", "-geoloc", file}, dir(), places.str());
            ASSERT_EQ(at.status, 0) << at.errors;
            std::istringstream read(at.output);
            for (const auto& [xi, yi] : probes) {
                const auto [x, y] = centre(xi, yi);
                double got = 0;
                ASSERT_TRUE(read >> got) << at.output;
                const double expected = xi == 1 && yi == 1 ? -9999.0 : static_cast<float>(plane(x, y));
                EXPECT_NEAR(got, expected, 1e-6 * std::fabs(expected) + 1e-6) << xi << ' ' << yi;
            }
        }
    }
}

}  // namespace
