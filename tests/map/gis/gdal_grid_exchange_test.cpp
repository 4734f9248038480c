// ASCII grids exchanged with an independent GIS toolkit: grids it writes
// come in through File > Import with its origin, cell size, values and
// no-data cells; grids File > Export writes it reads back with ours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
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

// The three programs come from one package, so the tests below ask for a single one of them and
// then run the others too.
const char* const kTranslate = "/usr/bin/gdal_translate";
const char* const kInfo = "/usr/bin/gdalinfo";
const char* const kLocation = "/usr/bin/gdallocationinfo";
// Dialog ids: the scripted steps wait for these dialogs and send their clicks to them.
constexpr int kImport = 44;
constexpr int kExport = 207;

// The two axes have different factors, so a swapped or mirrored axis changes the values: (10.25,
// 21.75) gives 20.5 + 65.25 + 1 = 86.75, while (21.75, 10.25) gives 75.25.
double plane(double x, double y) { return 2 * x + 3 * y + 1; }

// Fixture that drives the real menu commands through scripted dialogs. The grid under test lives
// in the global gd2DGrid, whether an import filled it or a BuiltGrid did, so each test has to
// clear it before the next grid goes in.
class GdalGridExchange : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        // The menu code keeps its last choices in globals. They are put back to fixed values here
        // so that a test doesn't start from what an earlier one chose.
        giLastGridKind = 0;
        daImportKind = 0;
        daExportKind = 0;
        daExportDelimiter = 1;
    }
    void TearDown() override {
        // The data sets hang on the global header, not on grid_, so they are deleted separately
        // and before the grid goes. The tests that replace a grid keep the same order.
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        grid_.reset();
        giLastGridKind = 0;
        GridImportTest::TearDown();
    }
    std::string dir() const { return files_.path().string(); }
    std::string path(const std::string& name) const { return (files_.path() / name).string(); }
    // File > Import with the kind's radio button (55 grid file, 57 GRASS,
    // which asks for the no-data value).
    void importThroughMenu(int radio, const std::string& file) {
        // The answers are queued before the command is called, because the command opens its
        // dialogs itself and the test gets control back when it returns. A step whose dialog did
        // not appear leaves the script unfinished, which fails the test.
        zuvtest::runInToolkit([&] {
            std::vector<std::function<bool()>> steps{zuvtest::whenShown(kImport,
                                                                         [radio] {
                                                                             // 51 to 66 is the range of ids the choice is made
                                                                             // within, and both 55 and 57 fall in it. The choice
                                                                             // has to come before the click on item 1.
                                                                             zuvtest::chooseRadio(kImport, 51, 66, radio);
                                                                             zuvtest::clickItem(kImport, 1);
                                                                         }),
                                                      filestest::answerFileDialog(file)};
            // The step is added for GRASS alone: for a grid file no such prompt comes up, and a
            // step left waiting would make finished() false.
            if (radio == 57) steps.push_back(gistest::answerRealPrompt("-9999"));
            zuvtest::IdleScript script(steps);
            gsiFileImport();
            EXPECT_TRUE(script.finished());
        });
    }
    // File > Export of the kind (4 grid file, 8 GRASS) with the inactive value.
    void exportThroughMenu(int kind, const std::string& file, const char* inactive) {
        zuvtest::runInToolkit([&] {
            // The script picks no radio button here, unlike the import, so the kind has to be in
            // the global before the dialog opens.
            daExportKind = kind;
            // Steps in the order the dialogs come: the export choice, the file name, then the
            // inactive value, which is asked for with both kinds.
            zuvtest::IdleScript script({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                        filestest::answerFileDialog(file),
                                        gistest::answerRealPrompt(inactive)});
            EXPECT_TRUE(daExportFile());
            EXPECT_TRUE(script.finished());
        });
    }
    // Owns the grid that a test builds itself, and stays null in the tests that only import.
    // Building it fills gd2DGrid, through which the tests then work.
    std::unique_ptr<BuiltGrid> grid_;
};

// Returns what follows the key up to the end of its line: "NoData Value=" in "NoData Value=-9999"
// gives "-9999". A missing key gives an empty string. On a last line without a line break the
// length comes out huge, and substr cuts it at the end of the text.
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
    // Rows count from the north, so these are the cell centred at (11.25, 21.25) and the
    // south-west corner cell. The pair is not symmetric, so a flipped grid puts the gaps in the
    // wrong cells.
    const auto noData = [](int row, int col) { return (row == 1 && col == 2) || (row == 3 && col == 0); };
    // The default six digits lose nothing here: the plane's values at these centres are multiples
    // of 0.25 below 100. For the same reason the case with three decimals can be compared exactly.
    std::ostringstream xyz;
    for (int row = 0; row < rows; ++row)  // from the north
        for (int col = 0; col < cols; ++col) {
            // Row 0 is the northern one: its centre is at 20 + (4 - 0 - 0.5) * 0.5 = 21.75, and
            // row 3 ends at 20.25. The file holds centres, while the import is expected to give
            // the corner (10, 20).
            const double x = west + (col + 0.5) * size, y = south + (rows - row - 0.5) * size;
            xyz << x << ' ' << y << ' ' << (noData(row, col) ? -9999.0 : plane(x, y)) << '\n';
        }
    put("plane.xyz", xyz.str());
    struct Case {
        const char* name;
        std::vector<std::string> options;
        // Whether the file declares -9999 as no data. If it doesn't, -9999 is an ordinary value
        // and its cells stay active.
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
        // Bare names, because the tool is run in the test's own directory. The output name is the
        // same for each case, so each one overwrites the last.
        argv.push_back("plane.xyz");
        argv.push_back("plane.asc");
        const zuvtest::ToolRun r = zuvtest::runToolArgv(argv, dir());
        ASSERT_EQ(r.status, 0) << r.errors;
        // Messages and grid of the previous case go first, so that what is checked below can only
        // come from this import.
        told.clear();
        daDelete2DGrid();
        importThroughMenu(55, path("plane.asc"));
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(told.empty()) << told.front().second;
        const GridHeader& g = gd2DGrid;
        ASSERT_NE(g.cells, nullptr);
        EXPECT_EQ(g.countX, cols);
        EXPECT_EQ(g.countY, rows);
        EXPECT_NEAR(g.originX, west, 1e-9);
        EXPECT_NEAR(g.originY, south, 1e-9);
        // coordX and coordY hold cell edges measured from the origin, one more than there are
        // cells: coordX[1] is the first cell's width, and coordY[4] the full height of 2.
        EXPECT_NEAR(g.coordX[1], size, 1e-12);
        EXPECT_NEAR(g.coordY[rows], rows * size, 1e-9);
        const DataSet* d = g.scalarDataSets.active;
        ASSERT_NE(d, nullptr);
        std::vector<std::uint8_t> flags;
        // Reads the active step's values, and fills flags if the data set carries activity flags
        // of its own. It carries none when the file declares no no-data value, as checked after
        // the loop.
        const std::vector<float> values = stepValues(d, d->activeTimeStep, cols * rows, cols * rows, &flags);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                // Cell (i, j): i from the north, j from the west.
                const int id = gdGet2DGridCellId(row + 1, col + 1, g.codeI, g.codeJ);
                // Cell ids start at 1, while the cell array and the values start at 0.
                const std::size_t k = static_cast<std::size_t>(id - 1);
                const double x = west + (col + 0.5) * size, y = south + (rows - row - 0.5) * size;
                const bool off = c.flagged && noData(row, col);
                EXPECT_EQ(g.cells[k]->active, off ? 0 : 1) << row << ' ' << col;
                // A no-data cell keeps -9999 as its stored value even when it is switched off, so
                // the value is checked whether or not the cell is active.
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
        // The codes give the axis and direction of i and j: 1 is x, 2 is y, and a minus sign runs
        // it backwards. So -2, 1 means i from the north and j from the west.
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
        // Runs to cols inclusive, since n cells need n + 1 edges: the 3 x 2 grid gets 0, 10, 20,
        // 30 along x.
        for (int k = 0; k <= c.cols; ++k) xs.push_back(k * c.size);
        for (int k = 0; k <= c.rows; ++k) ys.push_back(k * c.size);
        fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
        // The old grid is destroyed before the new one is built. Assignment alone would build the
        // new one first and destroy the old one after it, with both using the one global header.
        grid_.reset();
        grid_ = std::make_unique<BuiltGrid>(false, c.codeI, c.codeJ, 0, xs, ys, std::vector<double>{}, c.west, c.south);
        ASSERT_TRUE(grid_->built());
        GridHeader& g = gd2DGrid;
        const int n = c.cols * c.rows;
        std::vector<float> values(static_cast<std::size_t>(n));
        // Each cell's value from its centre; the cell at the south-west
        // corner is inactive.
        const auto centre = [&](int xi, int yi) {
            // Indices start at 1 in the south-west corner: centre(1, 1) of the 3 x 2 grid is (105,
            // 205).
            return std::make_pair(c.west + (xi - 0.5) * c.size, c.south + (yi - 0.5) * c.size);
        };
        // Turns a place counted from the south-west into the grid's own i and j, and those into a
        // cell id. With codes -2, 1 and two rows, (1, 1) becomes i = 2, j = 1; with codes 1, 2 it
        // stays i = 1, j = 1.
        const auto idAt = [&](int xi, int yi) {
            const auto along = [&](int code) {
                const bool x = code == 1 || code == -1;
                const int index = x ? xi : yi, count = x ? c.cols : c.rows;
                // A negative code counts from the far end: index 1 of 200 becomes 200.
                return code > 0 ? index : count + 1 - index;
            };
            return gdGet2DGridCellId(along(c.codeI), along(c.codeJ), c.codeI, c.codeJ);
        };
        for (int xi = 1; xi <= c.cols; ++xi)
            for (int yi = 1; yi <= c.rows; ++yi) {
                const auto [x, y] = centre(xi, yi);
                values[static_cast<std::size_t>(idAt(xi, yi) - 1)] = static_cast<float>(plane(x, y));
            }
        // The cell's entry in values is still the plane's value, so the -9999 expected from the
        // file below has to come from the cell being inactive.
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
            // The toolkit reports the north-west corner and a negative height, while our origin is
            // the south-west one. For the 3 x 2 grid the text has to show 100 and 220, then 10 and
            // -10, each with 15 decimals as gdalinfo prints them.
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
            // 17 significant digits carry a double through text unchanged, so the tool is asked
            // about exactly these centres.
            places.precision(17);
            for (const auto& [xi, yi] : probes) places << centre(xi, yi).first << ' ' << centre(xi, yi).second << '\n';
            // With -geoloc the input is taken as world coordinates; without it, as in toolkitRead,
            // as column and row. Answers come in the order of the places, which is why the loop
            // below walks the same list.
            const zuvtest::ToolRun at = zuvtest::runToolArgv({kLocation, "-valonly", "-geoloc", file}, dir(), places.str());
            ASSERT_EQ(at.status, 0) << at.errors;
            std::istringstream read(at.output);
            for (const auto& [xi, yi] : probes) {
                const auto [x, y] = centre(xi, yi);
                double got = 0;
                ASSERT_TRUE(read >> got) << at.output;
                // The plane's value goes through float first, since that is the precision the data
                // set was given.
                const double expected = xi == 1 && yi == 1 ? -9999.0 : static_cast<float>(plane(x, y));
                // The relative part allows for the digits written, about 0.016 at 16000; the fixed
                // part keeps the tolerance above zero for values near 0.
                EXPECT_NEAR(got, expected, 1e-6 * std::fabs(expected) + 1e-6) << xi << ' ' << yi;
            }
        }
    }
}

// What the toolkit's own reader makes of a grid file: its size, the west
// and north edges, the cell size and every cell's value, row by row from
// the north.
struct ToolkitGrid {
    int cols = 0, rows = 0;
    // size is the cell width alone. Cell height is not kept; it shows through north.
    double west = 0, north = 0, size = 0;
    std::vector<double> values;
    double noData = 0;
    bool hasNoData = false;
};

// Runs two programs: the first gives size, edges and no-data value as JSON, and the second gives
// the values at the cells listed from that size. If the geometry can't be found the result keeps
// cols = 0, which the callers check for.
ToolkitGrid toolkitRead(const std::string& dir, const std::string& file) {
    ToolkitGrid t;
    const zuvtest::ToolRun info = zuvtest::runToolArgv({kInfo, "-json", file}, dir);
    EXPECT_EQ(info.status, 0) << info.errors;
    // Takes n numbers from the array after the key: "size" followed by [3, 2] gives 3 and 2. A
    // missing key gives an empty list.
    const auto numbersAfter = [&](const std::string& key, int n) {
        std::vector<double> out;
        std::size_t at = info.output.find(key);
        if (at == std::string::npos) return out;
        at = info.output.find('[', at) + 1;
        std::istringstream in(info.output.substr(at));
        for (int k = 0; k < n; ++k) {
            double v = 0;
            char comma = 0;
            in >> v;
            // Added even when reading failed, as 0, so once the key is found the list has n
            // entries. The character read next is the comma, or the closing bracket after the last
            // number.
            out.push_back(v);
            in >> comma;
        }
        return out;
    };
    const std::vector<double> size = numbersAfter("\"size\"", 2);
    const std::vector<double> transform = numbersAfter("\"geoTransform\"", 6);
    if (size.size() < 2 || transform.size() < 6) return t;
    t.cols = static_cast<int>(size[0]), t.rows = static_cast<int>(size[1]);
    // The transform holds the west edge, cell width, a rotation term, the north edge, another
    // rotation term and the negative cell height. For order.grass below, entries 0, 1 and 3 are
    // 100, 10 and 220.
    t.west = transform[0], t.size = transform[1], t.north = transform[3];
    const std::size_t at = info.output.find("\"noDataValue\":");
    // 14 is the length of the key with its quotes and colon; stod skips blanks before the number.
    if (at != std::string::npos) t.hasNoData = true, t.noData = std::stod(info.output.substr(at + 14));
    std::ostringstream pixels;
    for (int row = 0; row < t.rows; ++row)
        for (int col = 0; col < t.cols; ++col) pixels << col << ' ' << row << '\n';
    // All cells go through one run as zero-based column and row pairs, so the answers come back
    // row by row from the north.
    const zuvtest::ToolRun at2 = zuvtest::runToolArgv({kLocation, "-valonly", file}, dir, pixels.str());
    EXPECT_EQ(at2.status, 0) << at2.errors;
    std::istringstream in(at2.output);
    double v = 0;
    while (in >> v) t.values.push_back(v);
    return t;
}

// Headers in any order, and no-data values at the end of single precision:
// the grid each file gives is the one the toolkit reads from it.
TEST_F(GdalGridExchange, HeadersInAnyOrderAndTheLowestNoDataReadAsTheToolkitReadsThem) {
    if (!zuvtest::requireTool(kInfo, "gdal-bin")) return;
    // GDAL's own Float32 grid with its lowest value for no data.
    put("f32.xyz", "0.5 1.5 1\n1.5 1.5 -3.4028234663852886e+38\n2.5 1.5 2\n0.5 0.5 3\n1.5 0.5 4\n2.5 0.5 5\n");
    const zuvtest::ToolRun r = zuvtest::runToolArgv(
        {kTranslate, "-q", "-of", "AAIGrid", "-ot", "Float32", "-a_nodata", "-3.4028234663852886e+38", "f32.xyz", "f32.asc"},
        dir());
    ASSERT_EQ(r.status, 0) << r.errors;
    struct Case {
        const char* name;
        int kind;  // 1 ARC/INFO, 0 GRASS
        const char* file;
        std::string text;  // empty: written above
        // Written out by hand, so that both the toolkit's reading and our import are held against
        // it. Empty means that no cell lacks data.
        std::vector<bool> noData;  // per cell from the north
    };
    // The cells of south.grass are not square: (30 + 10) / 4 = 10 wide but (10 + 50) / 3 = 20
    // high. In beyond.asc the no-data number lies outside the range of float as a double, but
    // rounds to the lowest float.
    const Case cases[] = {
        {"GRASS with cols before rows and west first", 0, "order.grass",
         "west: 100\ncols: 3\nnorth: 220\neast: 130\nrows: 2\nsouth: 200\n1 2 3\n4 5 6\n", {}},
        {"GRASS with south first and rows last", 0, "south.grass",
         "south: -50\neast: 30\nnorth: 10\nwest: -10\ncols: 4\nrows: 3\n1 2 3 4\n5 6 7 8\n9 10 11 12\n", {}},
        {"GDAL's Float32 grid with its lowest value for no data", 1, "f32.asc", "",
         {false, true, false, false, false, false}},
        {"no data written a hair beyond the lowest single", 1, "beyond.asc",
         "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -3.40282347e+38\n"
         "1 -3.40282347e+38 2\n3 4 5\n",
         {false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) put(c.file, c.text);
        const ToolkitGrid t = toolkitRead(dir(), c.file);
        ASSERT_GT(t.cols, 0);
        told.clear();
        daDelete2DGrid();
        importThroughMenu(c.kind == 1 ? 55 : 57, path(c.file));
        EXPECT_TRUE(told.empty()) << told.front().second;
        const GridHeader& g = gd2DGrid;
        ASSERT_NE(g.cells, nullptr);
        ASSERT_EQ(g.countX, t.cols);
        ASSERT_EQ(g.countY, t.rows);
        EXPECT_NEAR(g.originX, t.west, 1e-9);
        // Origin plus the last edge is the north edge, -50 + 60 = 10 for south.grass. This is what
        // tests the cell height, since the width alone is compared next.
        EXPECT_NEAR(g.originY + g.coordY[g.countY], t.north, 1e-9);
        EXPECT_NEAR(g.coordX[1] - g.coordX[0], t.size, 1e-12);
        const DataSet* d = g.scalarDataSets.active;
        ASSERT_NE(d, nullptr);
        const int n = t.cols * t.rows;
        std::vector<std::uint8_t> flags;
        const std::vector<float> values = stepValues(d, d->activeTimeStep, n, n, &flags);
        // Has to hold before the loop, which indexes the toolkit's values by cell.
        ASSERT_EQ(t.values.size(), static_cast<std::size_t>(n));
        for (int row = 0; row < t.rows; ++row)
            for (int col = 0; col < t.cols; ++col) {
                const std::size_t k = static_cast<std::size_t>(gdGet2DGridCellId(row + 1, col + 1, g.codeI, g.codeJ) - 1);
                // Two numberings meet here: k follows the grid's own i and j codes, while at
                // counts row by row from the north as the toolkit's values and the noData list do.
                const std::size_t at = static_cast<std::size_t>(row * t.cols + col);
                // The tool prints its values and its single precision
                // no-data value each to its own number of digits.
                const bool off = t.hasNoData && std::fabs(t.values[at] - t.noData) <= 1e-7 * std::fabs(t.noData);
                EXPECT_EQ(off, !c.noData.empty() && c.noData[at]) << row << ' ' << col;
                EXPECT_EQ(g.cells[k]->active, off ? 0 : 1) << row << ' ' << col;
                // The value under a no-data cell is left out, as the two readers may hold it with
                // different digits.
                if (!off) {
                    EXPECT_EQ(values[k], static_cast<float>(t.values[at])) << row << ' ' << col;
                }
            }
    }
}

// A lat-lon grid of 3 arc-second cells with values far below a millionth:
// written by File > Export, the toolkit finds the same edges, cell size
// and values, and our reader gets every digit back.
TEST_F(GdalGridExchange, ExportedHeadersAndValuesKeepTheirDigits) {
    if (!zuvtest::requireTool(kInfo, "gdal-bin")) return;
    const int cols = 4, rows = 3;
    // 1/1200 of a degree is 3 arc-seconds. The shifts by half and a third of a cell give edges
    // without a short decimal form, so a header written with few digits would move them.
    const double size = 1.0 / 1200, west = -120.0 - size / 2, south = 35.0 + size / 3;
    std::vector<double> xs, ys;
    for (int k = 0; k <= cols; ++k) xs.push_back(k * size);
    for (int k = 0; k <= rows; ++k) ys.push_back(k * size);
    grid_ = std::make_unique<BuiltGrid>(false, -2, 1, 0, xs, ys, std::vector<double>{}, west, south);
    ASSERT_TRUE(grid_->built());
    GridHeader& g = gd2DGrid;
    // Chosen to break a fixed number of decimals: with six, 3e-7 would be written as zero. 2e30 is
    // at the large end, and 1e-38 lies below the smallest normal float.
    const std::vector<float> values = {3e-7f, 1e-9f, -4.2e-8f, 123456.7f, 0.1f, 1.0f / 3, 2e30f, -7.5f,
                                       1e-38f, 5e-7f, 4.9e-7f, 12.25f};
    fnNewFunctionToScalarList(&g.scalarDataSets, MODULE_2DGRID, "tiny", values.data(), cols * rows, cols * rows, 0, 1,
                              nullptr);
    exportThroughMenu(4, path("tiny.asc"), "-9999");
    const ToolkitGrid t = toolkitRead(dir(), "tiny.asc");
    EXPECT_EQ(t.cols, cols);
    EXPECT_EQ(t.rows, rows);
    // The far edges within a millimetre on the ground (about 1e-8 degrees).
    EXPECT_NEAR(t.west + cols * t.size, west + cols * size, 1e-11);
    // The far edge is worked out from the cell size, so an error in the written size counts once
    // for each row.
    EXPECT_NEAR(t.north - rows * t.size, south, 1e-11);
    ASSERT_EQ(t.values.size(), values.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const std::size_t k = static_cast<std::size_t>(gdGet2DGridCellId(row + 1, col + 1, g.codeI, g.codeJ) - 1);
            // The tool prints decimal text; rounded to float, it has to give the very float that
            // was exported.
            EXPECT_EQ(static_cast<float>(t.values[static_cast<std::size_t>(row * cols + col)]), values[k])
                << row << ' ' << col;
        }
    // Read back by us: every double of the header and every value exact.
    fnDeleteAllFunctions(&gd2DGrid.scalarDataSets);
    // Our own grid has to be gone before the import, or the checks below could be reading the grid
    // that was exported.
    grid_.reset();
    told.clear();
    importThroughMenu(55, path("tiny.asc"));
    EXPECT_TRUE(told.empty()) << told.front().second;
    ASSERT_NE(gd2DGrid.cells, nullptr);
    // Exact equality on doubles, stricter than the check through the toolkit: the header has to
    // carry enough digits to give back the same bits.
    EXPECT_EQ(gd2DGrid.originX, west);
    EXPECT_EQ(gd2DGrid.originY, south);
    EXPECT_EQ(gd2DGrid.coordX[1], size);
    const DataSet* d = gd2DGrid.scalarDataSets.active;
    ASSERT_NE(d, nullptr);
    std::vector<std::uint8_t> flags;
    // The lists are compared without mapping cells, which works because the grid was built with i
    // from the north and j from the west, the same numbering the import uses.
    EXPECT_EQ(stepValues(d, d->activeTimeStep, cols * rows, cols * rows, &flags), values);
}

}  // namespace
