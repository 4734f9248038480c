// Writing TIFF files: the tag table of each depth, strips of 12,288 bytes of
// whole rows, the quantising, indexed, captured-window and streamed
// writers, each file read back by this reader, libtiff and ImageMagick.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "platform/system/atomic_file.h"
#include "support/full_disk.h"
#include "tiff_fixture.h"

namespace tiff_write_test {
namespace {

class TiffWrite : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zuvtest::requireTool(tifftest::kConvert, "imagemagick"));
        ASSERT_TRUE(zuvtest::requireTool("/usr/bin/tiffdump", "libtiff-tools"));
    }
    std::string dir() const { return scratch.path().string(); }

    // The tags of the file's directory in their order, and their values as
    // tiffdump shows them.
    std::vector<std::pair<int, std::string>> tags(const std::string& path) {
        std::string out;
        tifftest::tool({"/usr/bin/tiffdump", path}, dir(), &out);
        std::vector<std::pair<int, std::string>> found;
        const std::regex line(R"(\((\d+)\) \w+ \(\d+\) (\d+<[^>]*>))");
        for (std::sregex_iterator i(out.begin(), out.end(), line), end; i != end; ++i)
            found.emplace_back(std::stoi((*i)[1]), (*i)[2]);
        return found;
    }
    // libtiff reads every strip without a word of warning.
    void cleanForLibtiff(const std::string& path) {
        const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/tiffinfo", "-D", path}, dir());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
    // ImageMagick finds no pixel different from the expected picture.
    void sameAsMagick(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
        const std::string expected = scratch.write("expected.ppm", tifftest::ppm(width, height, rgb));
        const zuvtest::ToolRun run =
            zuvtest::runToolArgv({"/usr/bin/compare", "-metric", "AE", path, expected, "null:"}, dir());
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "0");
    }
    zuvtest::ScratchDir scratch;
};

// One writer for each depth, by hand: rows put, then finished.
int writeRows(const std::string& path, std::uint32_t width, long rows, int bits, int compression,
              const std::vector<std::uint8_t>& rgb) {
    PlatformAtomicFile out(path);
    TiffImage* image = tfCreateTiffFile(out.file(), path, width, rows, bits, compression);
    if (!image) return 1;
    std::vector<std::int32_t> indexes(width);
    for (long y = 0; y < rows; ++y) {
        const std::uint8_t* row = rgb.data() + 3 * std::size_t(y) * width;
        int failed;
        if (image->bitsPerPixel == 24) {
            failed = tfiPutRgbRow(image, row);
        } else {
            for (std::uint32_t x = 0; x < width; ++x) indexes[x] = row[3 * x] ? 1 : 0;
            failed = tfiPutIndexRow(image, indexes.data());
        }
        if (failed) {
            tfiAbandonTiffFile(image);
            return 1;
        }
    }
    // Palette entry 1 white, so that the 8-bit files show the pixels.
    std::vector<std::uint16_t> map(768, 0);
    map[1] = map[257] = map[513] = 0xFFFF;
    if (tfiFinishTiffFile(image, &map)) return 1;
    return out.commit() ? 0 : 1;
}

TEST_F(TiffWrite, EachDepthCarriesItsTagTableAndStrips) {
    struct Case {
        const char* name;
        std::uint32_t width;
        long rows;
        int bits, compression;
        std::vector<int> tagOrder;
        std::uint32_t rowsPerStrip;
        std::uint64_t bytesPerRow;
    };
    const std::vector<int> common = {254, 256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283};
    std::vector<int> palette = common;
    palette.push_back(320);
    const Case cases[] = {
        {"rgb640.tif", 640, 20, 24, 1, common, 6, 1920},
        {"rgb640-lzw.tif", 640, 20, 24, 5, common, 6, 1920},
        {"bits9.tif", 9, 3, 0, 1, common, 3, 2},
        {"palette.tif", 100, 300, 8, 1, palette, 122, 100},
        {"wide.tif", 5000, 3, 16, 1, common, 1, 15000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::uint8_t> rgb = tifftest::pattern(k.width, k.rows, 2);
        if (k.bits < 16)
            for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = rgb[i + 1] = rgb[i + 2] = rgb[i] & 1 ? 255 : 0;
        const std::string path = scratch.file(k.name);
        ASSERT_EQ(writeRows(path, k.width, k.rows, k.bits, k.compression, rgb), 0);
        const auto found = tags(path);
        std::vector<int> order;
        for (const auto& t : found) order.push_back(t.first);
        EXPECT_EQ(order, k.tagOrder) << "no ResolutionUnit, nothing else";
        for (const auto& t : found) {
            if (t.first == 278) {
                EXPECT_EQ(t.second, "1<" + std::to_string(std::min<long>(k.rowsPerStrip, k.rows)) + ">");
            } else if (t.first == 254) {
                EXPECT_EQ(t.second, "1<0>");
            }
        }
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        TiffImage* image = tfReadTiffHeader(file, path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->bytesPerRow, k.bytesPerRow);
        EXPECT_EQ(image->height, static_cast<std::uint32_t>(k.rows));
        EXPECT_EQ(image->compression, k.compression);
        tfFreeTiffImage(image);
        std::fclose(file);
        cleanForLibtiff(path);
        tifftest::ReadTexture back(path);
        ASSERT_EQ(back.result, 0);
        EXPECT_EQ(back.topDownRgb(), rgb);
        sameAsMagick(path, k.width, k.rows, rgb);
    }
}

// The quantising writer: each channel to one of 11 levels in the caller's
// buffer, colours numbered as they first occur, a later colour than the
// 256th takes the nearest of them, unused entries are black.
TEST_F(TiffWrite, QuantisedPaletteImages) {
    {
        std::vector<std::uint8_t> one(3 * 6 * 4);
        for (std::size_t i = 0; i < one.size(); i += 3) one[i] = 200, one[i + 1] = 13, one[i + 2] = 255;
        const std::string path = scratch.file("one.tif");
        ASSERT_EQ(tfWriteRgbAsPaletteTiff(6, 4, one.data(), path.c_str()), 0);
        EXPECT_EQ(one[0], 204);
        EXPECT_EQ(one[1], 25) << "level 1 of 11";
        EXPECT_EQ(one[2], 255);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        TiffImage* image = tfReadTiffHeader(file, path);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->colorMapEntries, 256u);
        EXPECT_EQ(image->colorMap[0], 204 << 8);
        EXPECT_EQ(image->colorMap[256], one[1] << 8);
        EXPECT_EQ(image->colorMap[512], 255 << 8);
        EXPECT_EQ(image->colorMap[1], 0) << "unused entries are black";
        tfFreeTiffImage(image);
        std::fclose(file);
    }
    // 11 x 11 x 11 colours, more than the palette holds.
    const int w = 121, h = 11;
    std::vector<std::uint8_t> rgb(3 * w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[3 * (y * w + x)];
            p[0] = static_cast<std::uint8_t>(25.5 * (x % 11)), p[1] = static_cast<std::uint8_t>(25.5 * (x / 11));
            p[2] = static_cast<std::uint8_t>(25.5 * y);
        }
    const std::string path = scratch.file("many.tif");
    ASSERT_EQ(tfWriteRgbAsPaletteTiff(w, h, rgb.data(), path.c_str()), 0);
    tifftest::ReadTexture back(path);
    ASSERT_EQ(back.result, 0);
    const std::vector<std::uint8_t> got = back.topDownRgb();
    // The first 256 colours (rows 0 and 1, and 14 of row 2) are exact.
    EXPECT_TRUE(std::equal(rgb.begin(), rgb.begin() + 3 * 256, got.begin()));
    // Every later one is the nearest of those 256.
    for (int i = 256; i < w * h; ++i) {
        long best = -1;
        for (int j = 0; j < 256; ++j) {
            long d = 0;
            for (int c = 0; c < 3; ++c) d += (long(rgb[3 * i + c]) - rgb[3 * j + c]) * (long(rgb[3 * i + c]) - rgb[3 * j + c]);
            if (best < 0 || d < best) best = d;
        }
        long d = 0;
        for (int c = 0; c < 3; ++c) d += (long(rgb[3 * i + c]) - got[3 * i + c]) * (long(rgb[3 * i + c]) - got[3 * i + c]);
        ASSERT_EQ(d, best) << "pixel " << i;
    }
    cleanForLibtiff(path);
}

// The indexed writer, the captured window (palette indexes with their map,
// or blue, green, red bytes) and the stream of rows.
TEST_F(TiffWrite, IndexedCapturedAndStreamedImages) {
    const int w = 13, h = 7;
    std::vector<std::uint8_t> indexes(w * h);
    for (int i = 0; i < w * h; ++i) indexes[i] = static_cast<std::uint8_t>(i % 5);
    std::vector<std::uint16_t> map(768, 0);
    for (int i = 0; i < 5; ++i) map[i] = static_cast<std::uint16_t>(i * 50 * 257), map[256 + i] = 0xFFFF, map[512 + i] = 7 * 257;
    std::vector<std::uint8_t> expected(3 * w * h);
    for (int i = 0; i < w * h; ++i)
        expected[3 * i] = static_cast<std::uint8_t>(indexes[i] * 50), expected[3 * i + 1] = 255, expected[3 * i + 2] = 7;
    const std::string indexed = scratch.file("indexed.tif");
    ASSERT_EQ(tfWriteIndexedTiff(w, h, indexes.data(), indexed.c_str(), map), 0);
    const std::string captured = scratch.file("captured.tif");
    ASSERT_EQ(tfWriteCapturedPixels(captured.c_str(), 256, map, w, h, indexes), 0);
    std::vector<std::uint8_t> bgr(expected.size());
    for (std::size_t i = 0; i < bgr.size(); i += 3) bgr[i] = expected[i + 2], bgr[i + 1] = expected[i + 1], bgr[i + 2] = expected[i];
    const std::string direct = scratch.file("direct.tif");
    ASSERT_EQ(tfWriteCapturedPixels(direct.c_str(), 0, {}, w, h, bgr), 0);
    for (const std::string& path : {indexed, captured, direct}) {
        SCOPED_TRACE(path);
        tifftest::ReadTexture back(path);
        ASSERT_EQ(back.result, 0);
        EXPECT_EQ(back.topDownRgb(), expected);
        sameAsMagick(path, w, h, expected);
        cleanForLibtiff(path);
    }

    // A stream of 3,000 rows, taller than any fixed strip table, put one row
    // and then several at a time from a column offset.
    for (int compression : {1, 5}) {
        SCOPED_TRACE(compression);
        const int sw = 50, rows = 3000;
        const std::string path = scratch.file("stream.tif");
        ASSERT_EQ(tfBeginTiffStream(path.c_str(), sw, 24, compression), 0);
        std::vector<std::uint8_t> want;
        std::vector<double> row(3 * (sw + 4));
        for (int y = 0; y < 1000; ++y) {
            for (int x = 0; x < sw; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int v = (x * 5 + y * 3 + c * 70) % 256;
                    row[3 * (x + 4) + c] = v / 255.0;
                    want.push_back(static_cast<std::uint8_t>(v));
                }
            ASSERT_EQ(tfPutColorRow(4, row.data()), 0);
        }
        std::vector<double> block(3 * sw * 2000);
        for (int y = 0; y < 2000; ++y)
            for (int x = 0; x < sw; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int v = (x + y + c) % 256;
                    block[3 * (y * sw + x) + c] = v / 255.0;
                    want.push_back(static_cast<std::uint8_t>(v));
                }
        ASSERT_EQ(tfPutColorRows(2, 2000, sw, block.data()), 0);
        EXPECT_EQ(tfEndTiffStream(), 0);
        tifftest::ReadTexture back(path);
        ASSERT_EQ(back.result, 0);
        EXPECT_EQ(back.texture.image.height, rows);
        EXPECT_EQ(back.topDownRgb(), want);
        cleanForLibtiff(path);
    }
}

// A write that fails leaves the file that was there, and says so.
TEST_F(TiffWrite, AFailedWriteLeavesTheOldFile) {
    const std::string path = scratch.write("old.tif", "the old picture");
    std::vector<std::uint8_t> rgb = tifftest::pattern(200, 100, 40);
    zuvtest::MessageLog log;
    {
        zuvtest::FullDisk full(5000);
        EXPECT_EQ(tfWriteRgbAsPaletteTiff(200, 100, rgb.data(), path.c_str()), 1);
    }
    EXPECT_EQ(zuvtest::readWholeFile(path), "the old picture");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.all()[0].second.rfind("The TIFF file " + path + " was not written: ", 0), 0u) << log.all()[0].second;
    EXPECT_EQ(tifftest::reportedCode(log), 1);

    // A stream whose strip cannot be written takes no more rows (they
    // would land past its strip buffer) and leaves the old file.
    log.clear();
    {
        zuvtest::FullDisk full(5000);
        ASSERT_EQ(tfBeginTiffStream(path.c_str(), 640, 24, 1), 0);
        std::vector<double> row(3 * 640, 0.5);
        int firstRefused = -1, acceptedAfter = 0;
        // More rows than the file's buffer holds, so that a write fails.
        for (int y = 0; y < 1000; ++y) {
            const int result = tfPutColorRow(0, row.data());
            if (result && firstRefused < 0) firstRefused = y;
            if (!result && firstRefused >= 0) ++acceptedAfter;
        }
        EXPECT_GE(firstRefused, 0);
        EXPECT_EQ(acceptedAfter, 0);
        EXPECT_EQ(tfEndTiffStream(), 0);
    }
    EXPECT_EQ(zuvtest::readWholeFile(path), "the old picture");
    EXPECT_EQ(tifftest::reportedCode(log), 1);
    log.clear();
    EXPECT_EQ(tfWriteIndexedTiff(4, 4, rgb.data(), (dir() + "/no/such/folder.tif").c_str(), {}), 1);
    EXPECT_EQ(tifftest::reportedCode(log), 3);
}

}  // namespace
}  // namespace tiff_write_test
