// File > Import and File > Export: the kind dialogs, their greyed kinds and
// remembered choices, and the Surfer grid brought in through the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "grid_import_fixture.h"
#include "app/file_menu.h"
#include "data/datasets/material.h"
#include "file_dialog_step.h"
#include "ui/files/import_export.h"
#include "ui/files/new_project.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "foundation/display_style.h"
#include "render/scene/legend_options.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "data/files/surfer_grid.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"
#include "foundation/messages.h"

namespace import_export_test {
namespace {

using gridimport::told;
using gridimport::Told;

constexpr int kImport = 44;
constexpr int kExport = 207;

bool enabled(int dialog, int id) { return IsWindowEnabled(zuvtest::dialogItem(dialog, id)) != 0; }

class ImportExport : public gridimport::GridImportTest {
protected:
    void SetUp() override {
        GridImportTest::SetUp();
        daImportKind = 0;
        daExportKind = 0;
        daExportImageKind = 0;
        daExportDelimiter = 1;
    }
};

TEST_F(ImportExport, FileImportOfASurferGridGivesTheGrid) {
    const std::string path = put("hill.grd", "DSAA\r\n3 2\r\n10 30\r\n5 7\r\n1 6\r\n1 2 3\r\n4 5 6\r\n");
    zuvtest::runInToolkit([&] {
        // Only the kinds whose readers are built can be picked: the GIS
        // files, the borehole sample files, the tabular scatter sets and the
        // Surfer grid.
        std::string greyed, title;
        zuvtest::IdleScript script({
            zuvtest::whenShown(kImport,
                               [&] {
                                   for (int id : {51, 53, 58, 59, 61, 62, 65, 66})
                                       greyed += enabled(kImport, id) ? '1' : '0';
                                   zuvtest::chooseRadio(kImport, 51, 66, 66);
                                   zuvtest::clickItem(kImport, 1);
                               }),
            // The file dialog cancelled: back to the kinds, then on again.
            filestest::answerFileDialog(""),
            zuvtest::whenShown(kImport, [] { zuvtest::clickItem(kImport, 1); }),
            filestest::answerFileDialog(path, &title),
        });
        gsiFileImport();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(greyed, "11111111");
        EXPECT_EQ(title, "Enter the file name");
        EXPECT_TRUE(told.empty()) << told.front().second;
        EXPECT_EQ(daImportKind, 15);
        ASSERT_NE(gd2DGrid.cells, nullptr);
        EXPECT_EQ(gd2DGrid.countX, 2);
        EXPECT_EQ(gd2DGrid.countY, 1);
        ASSERT_NE(gd2DGrid.scalarDataSets.active, nullptr);

        // The next Import opens on the Surfer kind; Cancel brings nothing in.
        bool surferChosen = false;
        zuvtest::IdleScript again({zuvtest::whenShown(kImport, [&] {
            std::int32_t kind = -1;
            tkGetSelection(kImport, 50, &kind);
            surferChosen = kind == 15;
            zuvtest::clickItem(kImport, 2);
        })});
        EXPECT_TRUE(daImportFile());
        EXPECT_TRUE(again.finished());
        EXPECT_TRUE(surferChosen);
        EXPECT_TRUE(told.empty());
    });
}

// Observation Points ask for their file like every other kind; the file
// dialog cancelled, then the kinds, brings nothing in and says nothing.
TEST_F(ImportExport, ObservationPointsAskForTheirFile) {
    zuvtest::runInToolkit([&] {
        std::string title;
        zuvtest::IdleScript script({
            zuvtest::whenShown(kImport,
                               [] {
                                   zuvtest::chooseRadio(kImport, 51, 66, 65);
                                   zuvtest::clickItem(kImport, 1);
                               }),
            filestest::answerFileDialog("", &title),
            zuvtest::whenShown(kImport, [] { zuvtest::clickItem(kImport, 2); }),
        });
        EXPECT_TRUE(daImportFile());
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(title, "Enter the file name");
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(daImportKind, 14);
    });
}

// Which groups of Export Options can be used when it opens on a kind: the
// delimiter for the generate and grid files (not yet for a GRASS grid), the
// picture for a TIFF.
TEST_F(ImportExport, ExportOptionsOpenWithTheGroupsOfTheKind) {
    struct Case {
        int kind;
        bool delimiter, picture;
    };
    const Case cases[] = {{0, true, false}, {4, true, false}, {5, false, false},
                          {8, false, false}, {9, false, false}, {10, false, true}};
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            daExportKind = c.kind;
            bool delimiter = !c.delimiter, picture = !c.picture;
            std::string kinds;
            zuvtest::IdleScript script({zuvtest::whenShown(kExport, [&] {
                delimiter = enabled(kExport, 61) && enabled(kExport, 63);
                picture = enabled(kExport, 51) && enabled(kExport, 52);
                for (int id = 9; id <= 19; ++id) kinds += enabled(kExport, id) ? '1' : '0';
                zuvtest::clickItem(kExport, 2);
            })});
            std::int32_t kind = -1, image = -1, delim = 0;
            EXPECT_FALSE(daExportOptionsDialog(&kind, &image, &delim));
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(delimiter, c.delimiter);
            EXPECT_EQ(picture, c.picture);
            EXPECT_EQ(kinds, "11111111111");
            EXPECT_EQ(kind, -1);
        }
    });
}

// File > Export > "TIFF file" with the wire frame: the scene drawn into the
// graphics window as it is now, written as a 24-bit TIFF of the window's
// pixels; with "Shaded" the shaded picture drawn into the window instead.
TEST_F(ImportExport, ExportOfTheWireFramePictureWritesTheWindow) {
    const std::string grid = put("hill.grd", "DSAA\r\n3 2\r\n10 30\r\n5 7\r\n1 6\r\n1 2 3\r\n4 5 6\r\n");
    const std::string picture = grid.substr(0, grid.rfind('/') + 1) + "picture.tif";
    int colorCount = -1, width = 0, height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint8_t> pixels;
    bool shadedOffered = false, wireFrameOn = false;
    const std::string shadedPicture = grid.substr(0, grid.rfind('/') + 1) + "shaded.tif";
    int shadedWidth = 0, shadedHeight = 0, shadedColours = -1;
    std::vector<std::uint8_t> shadedPixels;
    // The triad hidden and the grid's cells drawn, framed: the grid is all
    // that is drawn, so that pixels unlike the background say it is in the
    // picture.
    const BYTE triadShown = triadStyle.display;
    const Grid2DDisplayOptions keptGrid = grid2DDisplay;
    triadStyle.display = 0;
    dpSetDisplayStyle(&grid2DDisplay.cells, dsLine, 1, 0, 1, 0);
    grid2DDisplay.cells.display = 1;
    zuvtest::runInToolkit([&] {
        daiImportSurferAsciiGridFile(grid.c_str());
        vwFrameImage();
        daExportKind = 10;
        daExportImageKind = 0;
        zuvtest::IdleScript script({zuvtest::whenShown(kExport,
                                                       [&] {
                                                           shadedOffered = enabled(kExport, 52);
                                                           wireFrameOn = enabled(kExport, 51);
                                                           zuvtest::clickItem(kExport, 1);
                                                       }),
                                    filestest::answerFileDialog(picture)});
        EXPECT_TRUE(daExportFile());
        EXPECT_TRUE(script.finished());
        drSelectCanvas(0, -1);
        EXPECT_EQ(drCaptureCanvasPixels(0, -1, &colorCount, &map, &width, &height, &pixels), 0);

        // Cancel in the file dialog writes nothing and says nothing.
        zuvtest::IdleScript cancel({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                    filestest::answerFileDialog("")});
        EXPECT_FALSE(daExportFile());
        EXPECT_TRUE(cancel.finished());

        // "Shaded": the shaded picture, as the window holds it afterwards.
        daExportImageKind = 1;
        zuvtest::IdleScript shaded({zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                                    filestest::answerFileDialog(shadedPicture)});
        EXPECT_TRUE(daExportFile());
        EXPECT_TRUE(shaded.finished());
        drSelectCanvas(0, -1);
        std::vector<std::uint16_t> shadedMap;
        EXPECT_EQ(drCaptureCanvasPixels(0, -1, &shadedColours, &shadedMap, &shadedWidth, &shadedHeight, &shadedPixels), 0);
        daExportImageKind = 0;
    });
    triadStyle.display = triadShown;
    grid2DDisplay = keptGrid;
    EXPECT_TRUE(told.empty()) << told.front().second;
    EXPECT_TRUE(shadedOffered);
    EXPECT_TRUE(wireFrameOn);
    {
        Texture shadedTexture;
        ASSERT_EQ(tfReadTiffTexture(shadedPicture.c_str(), &shadedTexture), 0);
        ASSERT_EQ(shadedTexture.image.width, shadedWidth);
        ASSERT_EQ(shadedTexture.image.height, shadedHeight);
        std::size_t differing = 0;
        for (int y = 0; y < shadedHeight; ++y)
            for (int x = 0; x < shadedWidth; ++x) {
                const std::uint8_t* t =
                    shadedTexture.image.texels + 4 * (std::size_t(shadedHeight - 1 - y) * shadedWidth + x);
                const std::uint8_t* q = shadedPixels.data() + 3 * (std::size_t(y) * shadedWidth + x);
                if (t[0] != q[2] || t[1] != q[1] || t[2] != q[0]) ++differing;
            }
        EXPECT_EQ(differing, 0u) << "the file holds the shaded picture the window shows";
        std::free(shadedTexture.image.texels);
    }
    ASSERT_EQ(colorCount, 0) << "a true-colour display";
    Texture texture;
    ASSERT_EQ(tfReadTiffTexture(picture.c_str(), &texture), 0);
    EXPECT_EQ(texture.image.width, width);
    EXPECT_EQ(texture.image.height, height);
    std::size_t differing = 0, colours = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* t = texture.image.texels + 4 * (std::size_t(height - 1 - y) * width + x);
            const std::uint8_t* p = pixels.data() + 3 * (std::size_t(y) * width + x);
            if (t[0] != p[2] || t[1] != p[1] || t[2] != p[0]) ++differing;
            if (t[0] != texture.image.texels[0] || t[1] != texture.image.texels[1]) ++colours;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(colours, 0u) << "the grid is in the picture";
    std::FILE* file = std::fopen(picture.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    TiffImage* image = tfReadTiffHeader(file, picture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bitsPerPixel, 24);
    tfFreeTiffImage(image);
    std::fclose(file);
    std::free(texture.image.texels);
}

TEST(ShapefileExportNames, OnlyATrailingShpIsTakenOff) {
    const struct {
        const char* typed;
        const char* shp;
    } cases[] = {
        {"site", "site"},  {"site.shp", "site"},   {"site.SHP", "site"},       {"site.v2", "site.v2"},
        {"site.v2.Shp", "site.v2"}, {"a.shpx", "a.shpx"}, {".shp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string base = c.shp;
        EXPECT_EQ(daShapefileNames(c.typed), (std::vector<std::string>{base + ".shp", base + ".shx", base + ".dbf"}));
    }
}

// A points shapefile export whose derived files exist asks about them once;
// Cancel there writes nothing and leaves every file as it was.
TEST_F(ImportExport, ShapefileExportAsksAboutEveryDerivedFileThatExists) {
    const struct {
        const char* typed;
        std::vector<std::string> existing;
        const char* question;
    } cases[] = {
        // ".shp" in any case is the extension itself.
        {"site.SHP", {"site.shp", "site.dbf"}, "The following files already exist: site.dbf and site.shp"},
        // Without an extension the written names are the ones checked.
        {"site", {"site.shp", "site.shx"}, "The following files already exist: site.shx and site.shp"},
        // A dot inside the name is kept: site.shp of another export is not touched.
        {"site.v2", {"site.shp", "site.shx", "site.dbf", "site.v2.dbf"}, "The file site.v2.dbf already exists."},
    };
    zuvtest::runInToolkit([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const zuvtest::ScratchDir scratch;
            for (const std::string& n : c.existing) std::ofstream(scratch.path() / n) << "kept " << n;
            daExportKind = 5;
            std::string question;
            zuvtest::IdleScript script({
                zuvtest::whenShown(kExport, [] { zuvtest::clickItem(kExport, 1); }),
                filestest::answerFileDialog((scratch.path() / c.typed).string()),
                zuvtest::whenShown(11, [&] {
                    question = zuvtest::text(zuvtest::dialogItem(11, 5));
                    zuvtest::clickItem(11, 1);  // Cancel
                }),
            });
            told.clear();
            EXPECT_FALSE(daExportFile());
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(question, c.question);
            EXPECT_TRUE(told.empty()) << told[0].second;
            std::size_t files = 0;
            for (const auto& e : std::filesystem::directory_iterator(scratch.path())) {
                ++files;
                std::ifstream in(e.path());
                std::string text;
                std::getline(in, text);
                EXPECT_EQ(text, "kept " + e.path().filename().string());
            }
            EXPECT_EQ(files, c.existing.size());
        }
    });
}

}  // namespace
}  // namespace import_export_test
