// Reading TIFF files into texel stores: files the common tools make read as
// ImageMagick reads them, refused files name their code, and the cases the
// reader settles itself (short maps, WhiteIsZero, short strips, the LZW
// table, the switch to paged images).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "tiff_fixture.h"

namespace tiff_read_test {
namespace {

using tifftest::Entry;
using tifftest::ReadTexture;

class TiffRead : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zuvtest::requireTool(tifftest::kConvert, "imagemagick"));
        ASSERT_TRUE(zuvtest::requireTool(tifftest::kTiffcp, "libtiff-tools"));
        ASSERT_TRUE(zuvtest::requireTool("/usr/bin/pnmtotiff", "netpbm"));
    }
    std::string dir() const { return scratch.path().string(); }
    std::string put(const std::string& name, const std::string& bytes) const { return scratch.write(name, bytes); }
    // pnmtotiff writes to its standard output.
    std::string pnmtotiff(const std::string& from, const std::string& name) const {
        const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/pnmtotiff", from}, dir());
        EXPECT_EQ(run.status, 0) << run.errors;
        return put(name, run.output);
    }
    zuvtest::ScratchDir scratch;
};

// Every file the tools make of a picture is read as ImageMagick reads it,
// the rows turned over: the texel rows start at the bottom.
TEST_F(TiffRead, FilesOfTheToolsReadAsImageMagickReadsThem) {
    const int w = 37, h = 23;
    const std::string many = put("many.ppm", tifftest::ppm(w, h, tifftest::pattern(w, h, 200)));
    const std::string few = put("few.ppm", tifftest::ppm(w, h, tifftest::pattern(w, h, 12)));
    const std::string base = pnmtotiff(many, "base.tif");
    pnmtotiff(few, "pnm-few.tif");
    ASSERT_TRUE(tifftest::tool({tifftest::kConvert, many, "-threshold", "50%", "pbm:" + scratch.file("bits.pbm")}, dir()));
    {
        const zuvtest::ToolRun run = zuvtest::runToolArgv({"/usr/bin/pnmtotiff", "-miniswhite", scratch.file("bits.pbm")}, dir());
        put("pnm-white-is-zero.tif", run.output);
    }
    struct Case {
        const char* name;
        std::vector<std::string> argv;  // empty: made above
    };
    const std::string c = tifftest::kConvert, cp = tifftest::kTiffcp;
    const Case cases[] = {
        {"base.tif", {}},
        {"pnm-few.tif", {}},
        {"pnm-white-is-zero.tif", {}},
        {"none.tif", {cp, "-c", "none", base, "none.tif"}},
        {"packbits.tif", {cp, "-c", "packbits", base, "packbits.tif"}},
        {"lzw.tif", {cp, "-c", "lzw", base, "lzw.tif"}},
        {"big-endian.tif", {cp, "-B", "-c", "lzw", base, "big-endian.tif"}},
        {"little-endian.tif", {cp, "-L", base, "little-endian.tif"}},
        {"row-strips.tif", {cp, "-r", "1", "-c", "packbits", base, "row-strips.tif"}},
        {"one-strip.tif", {cp, "-r", "100000", "-c", "lzw", base, "one-strip.tif"}},
        {"palette.tif", {c, many, "-type", "Palette", "-compress", "LZW", "palette.tif"}},
        {"truecolor.tif", {c, many, "-type", "TrueColor", "-compress", "None", "truecolor.tif"}},
        {"bilevel.tif", {c, many, "-type", "Bilevel", "-depth", "1", "-compress", "None", "bilevel.tif"}},
        {"grey.tif", {c, many, "-type", "Grayscale", "-compress", "RLE", "grey.tif"}},
        {"grey4.tif", {c, many, "-type", "Grayscale", "-depth", "4", "-compress", "None", "grey4.tif"}},
        {"palette4.tif", {c, few, "-type", "Palette", "-depth", "4", "-compress", "None", "palette4.tif"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.argv.empty() && !tifftest::tool(k.argv, dir())) continue;
        const std::string path = scratch.file(k.name);
        zuvtest::MessageLog log;
        ReadTexture read(path);
        ASSERT_EQ(read.result, 0) << (log.empty() ? "" : log.all().back().second);
        EXPECT_EQ(read.texture.image.width, w);
        EXPECT_EQ(read.texture.image.height, h);
        EXPECT_EQ(read.topDownRgb(), tifftest::magickPixels(path, scratch));
        EXPECT_TRUE(log.empty());
    }
}

// A refused file names its code and leaves the texture without texels.
TEST_F(TiffRead, RefusedFilesNameTheirCode) {
    const int w = 9, h = 5;
    const std::string many = put("src.ppm", tifftest::ppm(w, h, tifftest::pattern(w, h, 30)));
    const std::string base = pnmtotiff(many, "base.tif");
    const std::string c = tifftest::kConvert, cp = tifftest::kTiffcp;
    const std::string plain = std::string(w * h, '\x40');
    auto grey = [&](std::vector<Entry> extra = {}) {
        std::vector<Entry> e = tifftest::plainEntries(w, h, 8, 1, 1, w * h);
        for (const Entry& x : extra)
            for (Entry& y : e)
                if (y.tag == x.tag) y = x;
        return e;
    };
    std::string badMark = tifftest::tiffBytes(grey(), {plain});
    badMark[0] = 'I', badMark[1] = 'M';
    std::string version = tifftest::tiffBytes(grey(), {plain});
    version[2] = 43;
    std::string early = tifftest::tiffBytes(grey(), {plain});
    early[4] = 4, early[5] = early[6] = early[7] = 0;
    std::string away = tifftest::tiffBytes(grey(), {plain});
    away[4] = away[5] = away[6] = 0x7F;
    std::vector<Entry> noMap = grey({{262, 3, {3}}});
    std::vector<Entry> longMap = tifftest::plainEntries(w, h, 4, 1, 3, (w + 1) / 2 * h);
    longMap.push_back({320, 3, std::vector<std::uint32_t>(3 * 32, 0x8000)});
    std::vector<Entry> twoStrips = grey({{273, 4, {8, 8}}});
    struct Case {
        const char* name;
        int code;
        std::vector<std::string> argv;  // or the bytes
        std::string bytes;
    };
    const Case cases[] = {
        {"sixteen.tif", 11, {c, many, "-depth", "16", "sixteen.tif"}, ""},
        {"grey-alpha.tif", 12, {c, many, "-type", "GrayscaleAlpha", "grey-alpha.tif"}, ""},
        {"rgba.tif", 12, {c, many, "-type", "TrueColorAlpha", "rgba.tif"}, ""},
        {"rgb4.tif", 13, {c, many, "-type", "TrueColor", "-depth", "4", "rgb4.tif"}, ""},
        {"jpeg.tif", 14, {c, many, "-compress", "JPEG", "jpeg.tif"}, ""},
        {"predictor.tif", 20, {cp, "-c", "lzw:2", base, "predictor.tif"}, ""},
        {"tiled.tif", 21, {cp, "-t", base, "tiled.tif"}, ""},
        {"planes.tif", 16, {c, many, "-type", "TrueColor", "-interlace", "Plane", "planes.tif"}, ""},
        {"early.tif", 4, {}, early},
        {"away.tif", 5, {}, away},
        {"mark.tif", 7, {}, badMark},
        {"version.tif", 8, {}, version},
        {"width.tif", 9, {}, tifftest::tiffBytes(grey({{256, 4, {0}}}), {plain})},
        {"height.tif", 10, {}, tifftest::tiffBytes(grey({{257, 4, {0}}}), {plain})},
        {"no-map.tif", 17, {}, tifftest::tiffBytes(noMap, {plain})},
        {"long-map.tif", 19, {}, tifftest::tiffBytes(longMap, {plain})},
        {"strips.tif", 24, {}, tifftest::tiffBytes(twoStrips, {plain})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!k.argv.empty() && !tifftest::tool(k.argv, dir())) continue;
        const std::string path = k.argv.empty() ? put(k.name, k.bytes) : scratch.file(k.name);
        zuvtest::MessageLog log;
        ReadTexture read(path);
        EXPECT_EQ(read.result, 1);
        EXPECT_EQ(read.texture.image.texels, nullptr);
        EXPECT_EQ(read.texture.image.width, 0);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkWarning);
        EXPECT_EQ(log.all()[0].second.rfind("The TIFF file " + path + " was not read: ", 0), 0u) << log.all()[0].second;
        EXPECT_EQ(tifftest::reportedCode(log), k.code) << log.all()[0].second;
    }
}

// Damaged files kept beside this test, each of 157 x 30 pixels in ten
// strips of three rows: one warning names the file and says what is wrong
// (the strip where the file ends, not a later one), and the texture keeps
// what it held.
TEST_F(TiffRead, DamagedFilesAreRefusedSayingWhatIsWrong) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"wide-claim.tif", "strip 1 holds 1413 bytes, fewer than the 540000 its 3 rows of 60000 pixels need (code 25)"},
        {"cut-in-strip-5.tif", "the file ends inside strip 5 of 10, at byte 6696"},
        {"cut-in-strip-5-lzw.tif", "the file ends inside strip 5 of 10, at byte 8446"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const std::string path = std::string(ZUV_TEST_SOURCE_DIR) + "/damaged/" + k.file;
        zuvtest::MessageLog log;
        ReadTexture read(path);
        EXPECT_EQ(read.result, 1);
        EXPECT_EQ(read.texture.image.texels, nullptr);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkWarning);
        EXPECT_EQ(log.all()[0].second, "The TIFF file " + path + " was not read: " + k.reason + ".");
    }
}

// Grey images whose white is zero come in the right way round; colour maps
// shorter than the depth allows give black past their end; a 16-entry map
// on 8 bits is taken.
TEST_F(TiffRead, GreyAndShortColourMapsGiveTheirColours) {
    const std::string greys8 = {'\x00', '\x10', '\x7f', '\xff'};
    const std::string greys4 = {'\x0f', '\x5a'};       // 0, 15, 5, 10
    const std::string bits = {'\xa0'};                  // 1 0 1 0
    const std::string indexes = {'\x00', '\x0f', '\x10', '\x03'};
    std::vector<std::uint32_t> map16(48);
    for (int i = 0; i < 16; ++i) map16[i] = 0x1100 * i, map16[16 + i] = 0xff00, map16[32 + i] = 0x0100 * i;
    std::vector<std::uint32_t> map4(12);
    for (int i = 0; i < 4; ++i) map4[i] = 0x4000 * i, map4[4 + i] = 0x2000, map4[8 + i] = 0xff00 - 0x4000 * i;
    auto with = [](std::vector<Entry> e, Entry extra) {
        e.push_back(extra);
        return e;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> red;  // of the four pixels of the one row
        int green3;            // green of the last pixel
    };
    const Case cases[] = {
        {"white-is-zero-8.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 8, 1, 0, 4), {greys8}),
         {255, 239, 128, 0}, 0},
        {"black-is-zero-8.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 8, 1, 1, 4), {greys8}),
         {0, 16, 127, 255}, 255},
        {"white-is-zero-4.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 4, 1, 0, 2), {greys4}),
         {255, 0, 170, 85}, 85},
        {"black-is-zero-4.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 4, 1, 1, 2), {greys4}),
         {0, 255, 85, 170}, 170},
        {"white-is-zero-1.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 1, 1, 0, 1), {bits}),
         {0, 255, 0, 255}, 255},
        {"black-is-zero-1.tif", tifftest::tiffBytes(tifftest::plainEntries(4, 1, 1, 1, 1, 1), {bits}),
         {255, 0, 255, 0}, 0},
        {"map16-on-8.tif", tifftest::tiffBytes(with(tifftest::plainEntries(4, 1, 8, 1, 3, 4), {320, 3, map16}), {indexes}),
         {0, 0xff, 0, 0x33}, 0xff},
        {"map4-on-4.tif", tifftest::tiffBytes(with(tifftest::plainEntries(4, 1, 4, 1, 3, 2), {320, 3, map4}),
                                              {std::string{'\x0f', '\x23'}}),
         {0, 0, 0x80, 0xc0}, 0x20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        zuvtest::MessageLog log;
        const std::string path = put(k.name, k.bytes);
        ReadTexture read(path);
        ASSERT_EQ(read.result, 0) << (log.empty() ? "" : log.all().back().second);
        const std::vector<std::uint8_t> rgb = read.topDownRgb();
        ASSERT_EQ(rgb.size(), 12u);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(rgb[3 * x], k.red[x]) << "pixel " << x;
        EXPECT_EQ(rgb[10], k.green3);
        if (std::string(k.name).find("zero") != std::string::npos) {
            // As libtiff's own RGBA conversion reads it (ImageMagick leaves
            // 4-bit WhiteIsZero grey as it is stored).
            const std::string rgba = scratch.file("rgba.tif");
            ASSERT_TRUE(tifftest::tool({"/usr/bin/tiff2rgba", "-c", "none", path, rgba}, dir()));
            EXPECT_EQ(rgb, tifftest::magickPixels(rgba, scratch));
        }
    }
}

// A big-endian file with 16-bit byte counts and 32-bit offsets reads as its
// little-endian twin; a strip cut short by the end of the file keeps what
// is there and zeros; without byte counts the standard output says so.
TEST_F(TiffRead, ByteOrderShortStripsAndMissingCounts) {
    std::string rows;
    for (int i = 0; i < 3 * 4 * 6; ++i) rows.push_back(static_cast<char>(i * 3));
    std::vector<Entry> entries = tifftest::plainEntries(4, 6, 8, 3, 2, 0);
    entries[7] = {278, 3, {2}};
    entries[8] = {279, 3, {24, 24, 24}};
    const std::vector<std::string> strips = {rows.substr(0, 24), rows.substr(24, 24), rows.substr(48)};
    ReadTexture little(put("le.tif", tifftest::tiffBytes(entries, strips, false)));
    ReadTexture big(put("be.tif", tifftest::tiffBytes(entries, strips, true)));
    ASSERT_EQ(little.result, 0);
    ASSERT_EQ(big.result, 0);
    EXPECT_EQ(big.topDownRgb(), little.topDownRgb());
    EXPECT_EQ(little.topDownRgb(), std::vector<std::uint8_t>(rows.begin(), rows.end()));
    // The texel row 0 holds the last row of the file.
    EXPECT_EQ(little.texture.image.texels[0], static_cast<std::uint8_t>(rows[60]));

    // The strip's bytes at the end of the file, cut to five.
    zuvtest::MessageLog log;
    ReadTexture shortStrip(
        put("short.tif", tifftest::tiffWithTrailingStrip(tifftest::plainEntries(4, 2, 8, 1, 1, 8), "\x01\x02\x03\x04\x05")));
    ASSERT_EQ(shortStrip.result, 0);
    EXPECT_EQ(shortStrip.topDownRgb(),
              (std::vector<std::uint8_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    std::vector<Entry> noCounts = tifftest::plainEntries(4, 2, 8, 1, 1, 8);
    noCounts.pop_back();
    testing::internal::CaptureStdout();
    ReadTexture uncounted(put("uncounted.tif", tifftest::tiffBytes(noCounts, {"\x01\x02\x03\x04\x05\x06\x07\x08"})));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(uncounted.result, 0);
    EXPECT_EQ(said, "The strip byte counts is missing.\nIt should be included in the TIFF file.\n");
    EXPECT_TRUE(log.empty());
}

// LZW strips: a large uniform area (strings far longer than 255 bytes)
// decodes exactly; a code stream that outgrows the 12-bit table stops with
// "Image is too big".
TEST_F(TiffRead, LzwStringsAndTheTableLimit) {
    const int w = 3000, h = 40;
    std::vector<std::uint8_t> rgb(3 * w * h, 200);
    for (int i = 0; i < w; ++i) rgb[3 * (7 * w + i)] = static_cast<std::uint8_t>(i);
    put("flat.ppm", tifftest::ppm(w, h, rgb));
    pnmtotiff(scratch.file("flat.ppm"), "flat-none.tif");
    ASSERT_TRUE(tifftest::tool({tifftest::kTiffcp, "-c", "lzw", "-r", "40", "flat-none.tif", "flat.tif"}, dir()));
    ReadTexture flat(scratch.file("flat.tif"));
    ASSERT_EQ(flat.result, 0);
    EXPECT_EQ(flat.topDownRgb(), rgb);

    // Literal codes with no Clear: past 5,119 table entries libtiff stops.
    auto pack = [](const std::vector<std::pair<int, int>>& codes) {
        std::string out;
        unsigned long long bitsHeld = 0;
        int n = 0;
        for (auto [code, width] : codes) {
            bitsHeld = (bitsHeld << width) | static_cast<unsigned>(code);
            n += width;
            while (n >= 8) {
                n -= 8;
                out.push_back(static_cast<char>((bitsHeld >> n) & 0xFF));
            }
        }
        if (n) out.push_back(static_cast<char>((bitsHeld << (8 - n)) & 0xFF));
        return out;
    };
    const int count = 6000;
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    for (int k = 1; k <= count; ++k) codes.push_back({k % 200, k <= 254 ? 9 : k <= 766 ? 10 : k <= 1790 ? 11 : 12});
    codes.push_back({257, 12});
    const std::string strip = pack(codes);
    std::vector<Entry> e = tifftest::plainEntries(count, 1, 8, 1, 1, static_cast<std::uint32_t>(strip.size()));
    e[3] = {259, 3, {5}};
    zuvtest::MessageLog log;
    ReadTexture big(put("too-big.tif", tifftest::tiffBytes(e, {strip})));
    EXPECT_EQ(big.result, 1);
    EXPECT_EQ(big.texture.image.texels, nullptr);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.all()[0].second, "Cannot read tiff image.  Image is too big.\nThe TIFF file " + scratch.file("too-big.tif") +
                                       " was not read: strip 1 needs LZW codes of more than 12 bits.");

    // A stream broken otherwise is named as such.
    log.clear();
    std::string broken = strip;
    broken[1] = '\xff', broken[2] = '\xff';
    // Its byte count the 40 bytes it keeps: a strip the file holds whole.
    std::vector<Entry> kept = e;
    for (Entry& x : kept)
        if (x.tag == 279) x = {279, 4, {40}};
    ReadTexture garbled(put("garbled.tif", tifftest::tiffBytes(kept, {broken.substr(0, 40)})));
    EXPECT_EQ(garbled.result, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.all().back().first, mkWarning);
    EXPECT_NE(log.all().back().second.find("strip 1 cannot be decoded"), std::string::npos);
}

// Texel counts with mipmaps, and the switch to a paged image at
// 10,000,000 texels.
TEST_F(TiffRead, LargeImagesArePaged) {
    EXPECT_EQ(tfiTexelCount(4, 1, 1), 4);
    EXPECT_EQ(tfiTexelCount(5, 3, 1), 23);
    EXPECT_EQ(tfiTexelCount(5, 3, 0), 15);
    EXPECT_EQ(tfiTexelCount(4, 1, -1), 4);
    struct Case {
        std::uint32_t width, height;
        int mode;
        bool paged;
    } cases[] = {{2000, 5000, 0, true}, {2151, 4649, 0, false}, {2151, 4000, 1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width * 10000 + k.height);
        // A short strip: the file holds a few bytes of the rows.
        const std::string bytes = tifftest::tiffWithTrailingStrip(
            tifftest::plainEntries(k.width, k.height, 8, 1, 1, 8), "\x10\x20\x30\x40\x50\x60\x70\x80");
        ReadTexture read(put("large.tif", bytes), k.mode);
        ASSERT_EQ(read.result, 0);
        if (k.paged) {
            EXPECT_EQ(read.texture.mode, 2);
            EXPECT_EQ(read.texture.image.texels, nullptr);
            ASSERT_NE(read.texture.samplerData, nullptr);
            ASSERT_EQ(read.texture.sampler, tfSamplePagedTiff);
            double colour[3] = {-1, -1, -1};
            EXPECT_EQ(read.texture.sampler(0.0, 1.0, 0, 0, colour, read.texture.samplerData), 0);
            EXPECT_DOUBLE_EQ(colour[0], 0x10 / 255.0);
        } else {
            EXPECT_EQ(read.texture.mode, k.mode);
            ASSERT_NE(read.texture.image.texels, nullptr);
            const std::size_t top = std::size_t(k.height - 1) * k.width * 4;
            EXPECT_EQ(read.texture.image.texels[top], 0x10);
            EXPECT_EQ(read.texture.image.texels[top + 4 * 8], 0) << "past the bytes of the file";
        }
    }
}

}  // namespace
}  // namespace tiff_read_test
