// The map's GIS files reached through File > Import and File > Export, as
// the user picks them.
#include <algorithm>

#include "../../files/file_dialog_step.h"
#include "ui/files/import_export.h"
#include "gis_fixture.h"
#include "data/map/topology/build_polygons.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"

namespace menu_test {
namespace {

using namespace gistest;
using GisMenus = GisTest;

constexpr int kImport = 44;
constexpr int kExport = 207;

// Import Options on the kind (radio item 51 + kind), then the file.
bool importThrough(int kind, const std::string& path) {
    // The script is set up before the call because daImportFile brings up the dialogs that its
    // steps answer, and it must live until that call returns.
    zuvtest::IdleScript script({
        zuvtest::whenShown(kImport,
                           [kind] {
                               // Kind 5 presses item 56 of the group 51 to 66.
                               zuvtest::chooseRadio(kImport, 51, 66, 51 + kind);
                               zuvtest::clickItem(kImport, 1);
                           }),
        filestest::answerFileDialog(path),
    });
    const bool ok = daImportFile();
    // A true result from the import is not enough: a step left waiting, such as a file dialog that
    // was not shown, also counts as failure.
    return ok && script.finished();
}

// Export Options on the kind (radio item 9 + kind) and delimiter (61 + code).
bool exportThrough(int kind, int delimiter, const std::string& path, std::string* proposed) {
    zuvtest::IdleScript script({
        zuvtest::whenShown(kExport,
                           [kind, delimiter] {
                               zuvtest::chooseRadio(kExport, 9, 19, 9 + kind);
                               // Kinds above 4 leave the delimiter group alone, so the 0 passed
                               // with kind 7 below has no effect; kind 2 with delimiter 2 presses
                               // item 63.
                               if (kind <= 4) zuvtest::chooseRadio(kExport, 61, 63, 61 + delimiter);
                               zuvtest::clickItem(kExport, 1);
                           }),
        filestest::answerFileDialog(path, nullptr, proposed),
    });
    const bool ok = daExportFile();
    return ok && script.finished();
}

TEST_F(GisMenus, ImportAndExportReachTheReadersAndWriters) {
    const std::string shp = write("in.shp", shapefile({Shape{5, {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}}}));
    const std::string gen = write("in.gen", "3\n20 0\n25 5\n30 0\nEND\nEND\n");
    // These choices are globals that outlive the test, so they are set here and put back to the
    // same values at the end.
    daImportKind = daExportKind = 0;
    daExportDelimiter = 1;
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(importThrough(5, shp));
        ASSERT_TRUE(importThrough(2, gen));
        EXPECT_EQ(countPolygons(cov()), 1);
        // One arc is the square's closed ring, the other the three-point line from the generate
        // file.
        EXPECT_EQ(countArcs(cov()), 2);
        EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.texts()[0]);

        std::string proposed;
        // The name typed is kept whole and the three extensions are put on.
        ASSERT_TRUE(exportThrough(7, 0, path("polys.v2"), &proposed));
        EXPECT_EQ(proposed, "filename.shp");
        EXPECT_TRUE(std::filesystem::exists(path("polys.v2.shp")));
        EXPECT_TRUE(std::filesystem::exists(path("polys.v2.shx")));
        EXPECT_TRUE(std::filesystem::exists(path("polys.v2.dbf")));
        // This name would appear if ".v2" were taken for an extension and replaced.
        EXPECT_FALSE(std::filesystem::exists(path("polys.shp")));
        ASSERT_TRUE(exportThrough(2, 2, path("arcs.gen"), nullptr));
        const std::string text = read("arcs.gen");
        // The tab comes from delimiter 2; the point is the line's first, 20 0.
        EXPECT_NE(text.find("2.000000000000000e+01\t0.000000000000000e+00\n"), std::string::npos);
        // Eight characters hold two END lines: one closes the last arc, the other the file.
        EXPECT_EQ(text.substr(text.size() - 8), "END\nEND\n");
    });
    // What was written reads back as the same geometry.
    const std::vector<std::string> arcs = arcPaths(cov());
    // The paths were copied out above, since the reset empties the coverage they are compared
    // with.
    feResetCoverages();
    ASSERT_TRUE(giImportArcs(path("arcs.gen").c_str()));
    EXPECT_EQ(arcPaths(cov()), arcs);
    feResetCoverages();
    ASSERT_TRUE(giImportShapefile(path("polys.v2.shp").c_str()));
    EXPECT_EQ(countPolygons(cov()), 1);
    // The list's head is not the imported polygon, so the 10 by 10 square is the record after it.
    EXPECT_NEAR(feComputePolygonArea(cov()->polys.head->next), 100, 1e-9);
    daImportKind = daExportKind = 0;
    daExportDelimiter = 1;
}

}  // namespace
}  // namespace menu_test
