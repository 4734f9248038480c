// Export Region: the sampled region written at screen resolution as an
// 8-bit TIFF of the eleven levels, a registration file alone naming the
// image's own file, an exported TIFF and registration file read back over
// the same world rectangle, and a region that is not in the view refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "image_fixture.h"
#include "support/tool_run.h"
#include "work/media/texture/texture.h"

namespace image_export_test {
namespace {

using imagetest::ImageState;

class ExportRegion : public ImageState {
protected:
    void screenExport();
    void exportAndReadBack();
    static void place(double blx, double bly, double brx, double bry, double tlx, double tly) {
        MapImage& m = tmMapImage;
        const double uv[3][2] = {{0, 1}, {0, 0}, {1, 0}};
        const double xy[3][2] = {{tlx, tly}, {blx, bly}, {brx, bry}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) m.registerUV[k][i] = uv[k][i], m.registerXY[k][i] = xy[k][i];
        ASSERT_EQ(tmComputeImageCorners(), 0);
    }
    static std::string tiffInfo(const std::string& path) {
        const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/tiffinfo", path}, ".");
        EXPECT_TRUE(run.started && run.status == 0) << run.errors;
        return run.output;
    }
};

TEST_F(ExportRegion, ScreenResolutionWritesTheCanvasAsElevenLevels) {
    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/tiffinfo", "libtiff-tools"));
    inWindow([&](int, int) { screenExport(); });
}

void ExportRegion::screenExport() {
    drSetCanvasSize(600, 400, 0, -1);
    vwView.viewWindow = ViewWindow{0, 60, 0, 40};
    const std::string source = imagetest::writeTiff(scratch.file("a.tif"), 40, 30, [](int x, int y, std::uint8_t rgb[3]) {
        rgb[0] = static_cast<std::uint8_t>(6 * x), rgb[1] = static_cast<std::uint8_t>(8 * y), rgb[2] = 200;
    });
    ASSERT_EQ(tmReadTiffImageFile(source.c_str()), 1);
    MapImage& m = tmMapImage;
    place(-5, -5, 70, -5, -5, 50);
    // Not sampled yet: the export samples first.
    m.exportTiff = 1, m.exportRegistration = 0;
    const std::string tif = scratch.file("screen.tif");
    ASSERT_EQ(tmExportTiffSubImage(tif.c_str(), scratch.file("unused.img").c_str(), 0), 0);
    EXPECT_EQ(m.sampleCanvasWidth, 600);
    const std::string info = tiffInfo(tif);
    EXPECT_NE(info.find("Image Width: 600 Image Length: 400"), std::string::npos) << info;
    EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
    EXPECT_FALSE(std::filesystem::exists(scratch.file("unused.img")));
    Texture read;
    ASSERT_EQ(tfReadTiffTexture(tif.c_str(), &read), 0);
    std::set<int> levels;
    for (long i = 0; i < long(read.image.width) * read.image.height; ++i)
        for (int c = 0; c < 3; ++c) levels.insert(read.image.texels[4 * i + c]);
    txiReleaseTexImage(&read, 2);
    // The eleven levels, k * 25.5 for k = 0 .. 10, however rounded.
    for (int v : levels) EXPECT_LT(std::fabs(v / 25.5 - std::round(v / 25.5)) * 25.5, 1.0) << v;
    EXPECT_GT(levels.size(), 5u);

    // Only the registration file: the image's own file is named, nothing
    // else is written.
    m.exportTiff = 0, m.exportRegistration = 1;
    const std::string img = scratch.file("only.img");
    ASSERT_EQ(tmExportTiffSubImage(scratch.file("none.tif").c_str(), img.c_str(), 0), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("none.tif")));
    EXPECT_NE(zuvtest::readWholeFile(img).find("TIFF \"" + scratch.file("a.tif") + "\"\n"), std::string::npos);

    // Out of the view: refused, nothing written.
    place(-500, -500, -300, -500, -500, -300);
    messages.clear();
    m.exportTiff = 1;
    EXPECT_EQ(tmExportTiffSubImage(scratch.file("out.tif").c_str(), scratch.file("out.img").c_str(), 1), 1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"The image is not in the view: there is no region to export."});
    EXPECT_FALSE(std::filesystem::exists(scratch.file("out.tif")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("out.img")));
}

TEST_F(ExportRegion, TheExportedFilesLieOverTheSameWorldRectangle) {
    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/gdalinfo", "gdal-bin"));
    inWindow([&](int, int) { exportAndReadBack(); });
}

void ExportRegion::exportAndReadBack() {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("b.tif"), 40, 30).c_str()), 1);
    MapImage& m = tmMapImage;
    // Wholly in the view, at the image's own resolution.
    place(100.25, 80.5, 300.25, 80.5, 100.25, 230.5);
    ASSERT_EQ(tmSampleImage(), 0);
    const double region[4] = {m.sampledRegion[0], m.sampledRegion[1], m.sampledRegion[2], m.sampledRegion[3]};
    m.exportTiff = 1, m.exportRegistration = 1;
    const std::string tif = scratch.file("region.tif"), img = scratch.file("region.img");
    ASSERT_EQ(tmExportTiffSubImage(tif.c_str(), img.c_str(), 1), 0);
    EXPECT_EQ(zuvtest::readWholeFile(img).substr(0, 25), "IMAGE \nTIFF \"region.tif\"\n");
    ASSERT_EQ(tmWriteWorldFile(scratch.file("region.tfw").c_str()), 0);
    const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/gdalinfo", tif}, scratch.path().string());
    ASSERT_TRUE(run.started && run.status == 0) << run.errors;
    EXPECT_NE(run.output.find("Origin = "), std::string::npos) << "the world file is read";

    reset();
    vwView.viewWindow = ViewWindow{0, 400, 0, 300};
    daReadImageRegistrationFile(img.c_str());
    ASSERT_NE(tmGetCurrentImage(), nullptr);
    int cols = 0, rows = 0;
    tmImageSize(&cols, &rows);
    ASSERT_GE(cols, 39);
    ASSERT_LE(cols, 41);
    const double px = region[2] / cols, py = region[3] / rows;
    EXPECT_NEAR(tmMapImage.corners[0][0], region[0], px);
    EXPECT_NEAR(tmMapImage.corners[0][1], region[1], py);
    EXPECT_NEAR(tmMapImage.corners[2][0], region[0] + region[2], px);
    EXPECT_NEAR(tmMapImage.corners[2][1], region[1] + region[3], py);
}

// At the image's own resolution each exported pixel is the image's pixel
// under it, quantised to the eleven levels: the image comes out whole, a
// pixel of the file to each of its own (a one-pixel line in its own colour
// too), not a blend of the pixels round a corner.
TEST_F(ExportRegion, AtTheOriginalResolutionEachPixelIsTheImagesOwn) {
    inWindow([&](int, int) {
        const int w = 40, h = 30;
        // Colours on the levels, no two neighbours alike, fewer than the 256
        // a palette file holds, and a line off them.
        auto pixel = [](int x, int y, std::uint8_t rgb[3]) {
            if (x == 13) {
                rgb[0] = rgb[1] = 40, rgb[2] = 160;
                return;
            }
            const int k[3] = {x % 7, y % 6, (x / 7 + y / 6) % 6};
            for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint8_t>(static_cast<int>(k[c] * 25.5));
        };
        const std::string source = imagetest::writeTiff(scratch.file("lines.tif"), w, h, pixel);
        ASSERT_EQ(tmReadTiffImageFile(source.c_str()), 1);
        MapImage& m = tmMapImage;
        place(100.25, 80.5, 300.25, 80.5, 100.25, 230.5);
        ASSERT_EQ(tmSampleImage(), 0);
        m.exportTiff = 1, m.exportRegistration = 0;
        const std::string tif = scratch.file("own.tif");
        ASSERT_EQ(tmExportTiffSubImage(tif.c_str(), scratch.file("own.img").c_str(), 1), 0);
        Texture read;
        ASSERT_EQ(tfReadTiffTexture(tif.c_str(), &read), 0);
        auto level = [](std::uint8_t v) { return static_cast<std::uint8_t>(static_cast<int>(v / 25.5 + 0.5) * 25.5); };
        const int width = read.image.width, height = read.image.height;
        // Exported pixel (x, y) from the top, as the image pixel it must be.
        auto exported = [&](int x, int y) {
            const std::uint8_t* p = read.image.texels + 4 * (static_cast<std::size_t>(height - 1 - y) * width + x);
            return p[0] << 16 | p[1] << 8 | p[2];
        };
        auto own = [&](int x, int y) {
            std::uint8_t rgb[3];
            pixel(x, y, rgb);
            return level(rgb[0]) << 16 | level(rgb[1]) << 8 | level(rgb[2]);
        };
        // The image lies somewhere within the export, a pixel from its edge
        // at most.
        int best = w * h;
        for (int oy = 0; oy <= height - h && oy <= 2; ++oy)
            for (int ox = 0; ox <= width - w && ox <= 2; ++ox) {
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) wrong += exported(x + ox, y + oy) != own(x, y);
                best = std::min(best, wrong);
            }
        txiReleaseTexImage(&read, 2);
        ASSERT_GE(width, w);
        ASSERT_GE(height, h);
        EXPECT_EQ(best, 0) << "pixels of the image that are not their own in the export of " << width << " x " << height;
    });
}

TEST_F(ExportRegion, MovingTheImagesFileReadsItFromItsNewPlace) {
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("c.tif"), 8, 8).c_str()), 1);
    const std::string moved = scratch.file("moved.tif");
    ASSERT_EQ(tmMoveImageFile(moved.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("c.tif")));
    EXPECT_TRUE(std::filesystem::exists(moved));
    EXPECT_EQ(tmMapImage.image->texture->sourceFile, moved);
    messages.clear();
    EXPECT_EQ(tmMoveImageFile(scratch.file("no/such/folder/x.tif").c_str()), 1);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error Writing Tiff image file. File will not be created."});
    EXPECT_TRUE(std::filesystem::exists(moved));
}

}  // namespace
}  // namespace image_export_test
