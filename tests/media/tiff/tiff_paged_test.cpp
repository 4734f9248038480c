// Paged images: sampled strip by strip with ten strips kept, from the file
// in memory or through the open file, giving the colours the whole image
// gives for every kind of file the reader takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "tiff_fixture.h"

namespace tiff_paged_test {
namespace {

using tifftest::Entry;

// An open paged image of a file and what it was opened from.
struct Paged {
    PagedTiff* paged = nullptr;
    explicit Paged(const std::string& path) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return;
        TiffImage* image = tfReadTiffHeader(file, path);
        if (image) paged = tfOpenPagedTiff(file, path, image);
        tfFreeTiffImage(image);
        if (!paged) std::fclose(file);
    }
    ~Paged() { tfFreePagedTiff(paged); }
    // The colour of the pixel in column x of row y from the top.
    bool at(int x, int y, double* colour) const {
        const TiffImage& l = paged->layout;
        const double u = x + 1 == int(l.width) ? 1.0 : (x + 0.5) / (l.width - 1.0);
        const double v = y + 1 == int(l.height) ? 0.0 : 1.0 - (y + 0.5) / (l.height - 1.0);
        return tfSamplePagedTiff(u, v, 0.3, 0.3, colour, paged) == 0;
    }
};

class TiffPaged : public testing::Test {
protected:
    // 16 x 33 palette indexes, three rows a strip (eleven strips); index of
    // pixel (x, y) is (x + 3 y) mod 64, the map grey 4 x index.
    std::string elevenStrips() {
        std::vector<std::string> strips;
        std::vector<std::uint32_t> counts;
        for (int s = 0; s < 11; ++s) {
            std::string strip;
            for (int y = 3 * s; y < 3 * s + 3; ++y)
                for (int x = 0; x < 16; ++x) strip.push_back(static_cast<char>((x + 3 * y) % 64));
            strips.push_back(strip);
            counts.push_back(48);
        }
        std::vector<Entry> e = tifftest::plainEntries(16, 33, 8, 1, 3, 0);
        e[7] = {278, 3, {3}};
        e[8] = {279, 4, counts};
        std::vector<std::uint32_t> map(3 * 256);
        for (int i = 0; i < 256; ++i) map[i] = map[256 + i] = map[512 + i] = 4 * i * 257;
        e.push_back({320, 3, map});
        return scratch.write("eleven.tif", tifftest::tiffBytes(e, strips));
    }
    zuvtest::ScratchDir scratch;
};

TEST_F(TiffPaged, RowsStripsAndTheCache) {
    const std::string path = elevenStrips();
    Paged p(path);
    ASSERT_NE(p.paged, nullptr);
    EXPECT_TRUE(p.paged->inMemory);
    double c[3] = {};
    // v = 1 is the file's first row, v = 0 its last.
    ASSERT_EQ(tfSamplePagedTiff(0.0, 1.0, 0, 0, c, p.paged), 0);
    EXPECT_DOUBLE_EQ(c[0], 0.0);
    ASSERT_EQ(tfSamplePagedTiff(0.0, 0.0, 0, 0, c, p.paged), 0);
    EXPECT_DOUBLE_EQ(c[0], 4 * ((3 * 32) % 64) * 257 / 65535.0);
    // Rows of the eleven strips in turn: the first strip is evicted and
    // loaded again; the last ones stay.
    p.paged->stripsDecoded = 0;
    for (int s = 0; s < 11; ++s) ASSERT_TRUE(p.at(0, 3 * s + 1, c));
    EXPECT_EQ(p.paged->stripsDecoded, 10) << "the last row's strip was already held";
    EXPECT_EQ(p.paged->cachedStrip[0], 10);
    EXPECT_EQ(p.paged->cachedStrip[9], 1) << "strip 0 evicted";
    ASSERT_TRUE(p.at(5, 30, c));
    EXPECT_EQ(p.paged->stripsDecoded, 10);
    ASSERT_TRUE(p.at(5, 0, c));
    EXPECT_EQ(p.paged->stripsDecoded, 11);
    EXPECT_DOUBLE_EQ(c[1], 4 * 5 * 257 / 65535.0);
    // A hit moves to the front without decoding.
    ASSERT_TRUE(p.at(0, 20, c));
    EXPECT_EQ(p.paged->cachedStrip[0], 6);
    EXPECT_EQ(p.paged->cachedStrip[1], 0);
    EXPECT_EQ(p.paged->stripsDecoded, 11);
    // The raw palette index in colour mode 10.
    p.paged->colorMode = 10;
    ASSERT_TRUE(p.at(7, 9, c));
    EXPECT_EQ(c[0], (7 + 27) % 64);
    EXPECT_EQ(c[1], 0);
    EXPECT_EQ(c[2], 0);
    // Outside the image, and NaN: no colour, the colour left as it was.
    c[0] = c[1] = c[2] = -1;
    EXPECT_EQ(tfSamplePagedTiff(1.5, 0.5, 0, 0, c, p.paged), 1);
    EXPECT_EQ(tfSamplePagedTiff(0.5, -0.5, 0, 0, c, p.paged), 1);
    EXPECT_EQ(tfSamplePagedTiff(0.5, 0.0 / 0.0, 0, 0, c, p.paged), 1);
    EXPECT_EQ(c[0], -1);
}

// Without room for the file's contents the open file is read strip by strip.
TEST_F(TiffPaged, WithoutRoomTheFileIsReadWhereItIs) {
    const std::string path = elevenStrips();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    TiffImage* image = tfReadTiffHeader(file, path);
    ASSERT_NE(image, nullptr);
    utFailAllocationAfter(0);
    PagedTiff* paged = tfOpenPagedTiff(file, path, image);
    utFailAllocationAfter(-1);
    tfFreeTiffImage(image);
    ASSERT_NE(paged, nullptr);
    EXPECT_FALSE(paged->inMemory);
    EXPECT_EQ(paged->file, file);
    EXPECT_TRUE(paged->contents.empty());
    Paged inMemory(path);
    for (int y : {0, 4, 17, 32}) {
        for (int x : {0, 9, 15}) {
            double a[3] = {}, b[3] = {};
            const double u = x == 15 ? 1.0 : (x + 0.5) / 15, v = y == 32 ? 0.0 : 1 - (y + 0.5) / 32;
            ASSERT_EQ(tfSamplePagedTiff(u, v, 0, 0, a, paged), 0);
            ASSERT_TRUE(inMemory.at(x, y, b));
            EXPECT_EQ(a[0], b[0]);
            EXPECT_DOUBLE_EQ(a[0], 4 * ((x + 3 * y) % 64) * 257 / 65535.0);
        }
    }
    tfFreePagedTiff(paged);
}

// Every kind of file the reader takes is sampled, with the colours of the
// whole image.
TEST_F(TiffPaged, EveryKindGivesTheColoursOfTheWholeImage) {
    ASSERT_TRUE(zuvtest::requireTool(tifftest::kConvert, "imagemagick"));
    ASSERT_TRUE(zuvtest::requireTool(tifftest::kTiffcp, "libtiff-tools"));
    const int w = 21, h = 30;
    const std::string dir = scratch.path().string();
    const std::string many = scratch.write("many.ppm", tifftest::ppm(w, h, tifftest::pattern(w, h, 150)));
    const std::string few = scratch.write("few.ppm", tifftest::ppm(w, h, tifftest::pattern(w, h, 10)));
    const std::string c = tifftest::kConvert, cp = tifftest::kTiffcp;
    ASSERT_TRUE(tifftest::tool({c, many, "-compress", "None", "base.tif"}, dir));
    const std::vector<std::vector<std::string>> makers = {
        {cp, "-c", "lzw", "-r", "4", "base.tif", "rgb-lzw.tif"},
        {cp, "-c", "packbits", "-r", "7", "base.tif", "rgb-packbits.tif"},
        {c, many, "-type", "Palette", "-compress", "None", "palette-none.tif"},
        {c, few, "-type", "Palette", "-depth", "4", "-compress", "None", "palette4.tif"},
        {c, many, "-type", "Grayscale", "-depth", "4", "-compress", "None", "grey4.tif"},
        {c, many, "-type", "Bilevel", "-depth", "1", "-compress", "None", "bits.tif"},
    };
    for (const auto& argv : makers) {
        SCOPED_TRACE(argv.back());
        ASSERT_TRUE(tifftest::tool(argv, dir));
        const std::string path = scratch.file(argv.back());
        tifftest::ReadTexture whole(path);
        ASSERT_EQ(whole.result, 0);
        const std::vector<std::uint8_t> rgb = whole.topDownRgb();
        Paged p(path);
        ASSERT_NE(p.paged, nullptr);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double colour[3] = {-1, -1, -1};
                ASSERT_TRUE(p.at(x, y, colour));
                for (int k = 0; k < 3; ++k)
                    if (std::abs(colour[k] * 255 - rgb[3 * (y * w + x) + k]) > 0.5) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace tiff_paged_test
