// The film-loop readers without a display: the bit reader, the byte swaps,
// type-2 frames in each byte order and unit size, and damaged frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "alp_builder.h"
#include "work/media/filmloop/alp_read.h"

namespace alpreadtest {
namespace {

using alptest::Bytes;
using alptest::Frame2;

// Puts the bytes in a temporary file and rewinds it, because the write leaves the position at the
// end and a reader must start at byte 0. The caller owns the stream, and closing it also removes
// the file.
std::FILE* memoryFile(const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Builds a picture row by row in which an index lasts up to 7 pixels across and 3 rows down. With
// 61 x 23 pixels and 40 colours, x / 7 + y / 3 reaches at most 8 + 7 = 15, so the modulo changes
// nothing there. Needs at least one colour.
Frame2 sampleFrame(int width, int height, int colours) {
    Frame2 f;
    f.palette.type = 1;
    f.palette.first = 0.25;
    f.palette.second = 0.75;
    f.palette.colour[0] = 0.5;
    f.width = width;
    f.height = height;
    for (int c = 0; c < colours; ++c)
        f.colours.push_back(static_cast<std::uint32_t>((c * 37 % 256) << 16 | (c * 91 % 256) << 8 | (c * 13 % 256)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.indexes.push_back(static_cast<std::uint32_t>(((x / 7 + y / 3) % colours)));
    // A long run and stray pixels of high indexes.
    for (int x = 0; x < width; ++x) f.indexes[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(colours - 1);
    return f;
}

// Walks one cursor, the word index and bit offset, through the words. Every successful read moves
// it on, so each expectation depends on the reads before it.
TEST(AlpBits, FieldsAcrossWordsAndSwaps) {
    const std::uint32_t words[] = {0xF0000001u, 0x80000000u, 0x12345678u};
    std::size_t index = 0;
    int offset = 0;
    std::uint32_t v = 0;
    // Bits are taken from the top of a word: 0xF0000001 gives 0xF for the first 4 and 1 for the
    // other 28.
    ASSERT_TRUE(avReadBits(4, words, 3, index, offset, 0, v));
    EXPECT_EQ(v, 0xFu);
    ASSERT_TRUE(avReadBits(28, words, 3, index, offset, 0, v));
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(index, 1u) << "a read ending on the word boundary moves to the next word";
    EXPECT_EQ(offset, 0);
    ASSERT_TRUE(avReadBits(32, words, 3, index, offset, 0, v));
    EXPECT_EQ(v, 0x80000000u) << "a 32-bit field at offset 0 takes exactly one word";
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(offset, 0);
    ASSERT_TRUE(avReadBits(8, words, 3, index, offset, 0, v));
    EXPECT_EQ(v, 0x12u);
    // Only 24 bits are left after the 8-bit read, so a 32-bit field cannot be filled. The failed
    // read must leave the cursor at word 2, offset 8.
    EXPECT_FALSE(avReadBits(32, words, 3, index, offset, 0, v)) << "past the last word";
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(offset, 8);

    // A field across two words: the rest of the first is its high part.
    index = 0;
    // Two bits remain in 0xF0000001, 01, and the next word 0x80000000 starts with 10. Joined they
    // give 0110, and the cursor ends 2 bits into word 1.
    offset = 30;
    ASSERT_TRUE(avReadBits(4, words, 3, index, offset, 0, v));
    EXPECT_EQ(v, 0b0110u);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(offset, 2);
    // Swapped words read as their reversed bytes.
    const std::uint32_t swapped[] = {0x010000F0u};
    index = 0;
    offset = 0;
    // With the swap flag set, 0x010000F0 is read as 0xF0000001, whose top four bits are 0xF.
    ASSERT_TRUE(avReadBits(4, swapped, 1, index, offset, 1, v));
    EXPECT_EQ(v, 0xFu);

    EXPECT_EQ(avSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(avSwap16(0x1122), 0x2211);
    // Swapping twice must restore the value exactly. A single swap must change it, or a function
    // that did nothing would pass.
    EXPECT_EQ(avSwapDouble(avSwapDouble(3.25)), 3.25);
    EXPECT_NE(avSwapDouble(3.25), 3.25);
}

TEST(AlpType2, EveryByteOrderAndUnitReadsTheSameFrame) {
    const Frame2 f = sampleFrame(61, 23, 40);
    struct Case {
        const char* name;
        bool reversed, wide, zeroOffset;
    } cases[] = {{"native", false, false, false},
                 {"reversed", true, false, false},
                 {"wide", false, true, false},
                 {"32-bit field at offset 0", false, false, true}};
    for (const Case& c : cases) {
        Frame2 g = f;
        // A 2-bit kind with a 4-bit index takes 6 bits, so five such codes and the next kind fill
        // exactly 32 bits, and a 32-bit field after them begins at offset 0. Six different
        // indexes, 1 to 6, keep these pixels from forming one run.
        if (c.zeroOffset)
            for (int i = 0; i < 6; ++i) g.indexes[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i + 1);
        Bytes b;
        b.reversed = c.reversed;
        alptest::frame2(b, g, c.wide, c.zeroOffset);
        std::FILE* file = memoryFile(b.data);
        AlpFrame2 out;
        // The reader is told the unit size through c.wide but gets no flag for the byte order,
        // which it has to find from the data.
        ASSERT_EQ(aviReadAlpFrame2(file, c.wide, out), 1) << c.name;
        EXPECT_TRUE(out.hasPalette);
        EXPECT_EQ(out.palette.colorClass, 1) << c.name;
        EXPECT_EQ(out.palette.low, 0.25) << c.name;
        EXPECT_EQ(out.palette.range, 0.75) << c.name;
        EXPECT_EQ(out.palette.tint[0], 0.5) << c.name;
        ASSERT_EQ(out.pixels.size(), g.indexes.size());
        // The reader delivers colours, not indexes, so each expected pixel is looked up through
        // the colour table.
        for (std::size_t i = 0; i < g.indexes.size(); ++i)
            ASSERT_EQ(out.pixels[i], g.colours[g.indexes[i]]) << c.name << " pixel " << i;
        // The first read must have consumed the frame exactly. A clean end gives 0, unlike the -1
        // of a damaged frame.
        EXPECT_EQ(aviReadAlpFrame2(file, c.wide, out), 0) << "no marker left";
        std::fclose(file);
    }
}

TEST(AlpType2, DamagedCodesFailTheFrame) {
    // kind, then fields: each row one complete (bad) frame of 4 x 1 pixels
    // and 3 colours.
    struct Case {
        const char* name;
        // Each pair is a bit count and a value. A run of 5 exceeds the 4 pixels, and index 3
        // exceeds the last valid index 2. 0xFFFFFFFF would be -1 as a signed number and slip under
        // a check of the upper limit alone.
        std::vector<std::pair<int, std::uint32_t>> bits;
    } cases[] = {
        {"run past the frame", {{2, 0}, {1, 0}, {8, 5}, {2, 1}, {4, 0}}},
        {"index past the table", {{2, 1}, {4, 3}}},
        {"32-bit index past the table", {{2, 3}, {32, 0xFFFFFFFFu}}},
        {"repeat before any index", {{2, 0}, {1, 0}, {8, 2}, {2, 0}}},
        {"codes end early", {{2, 1}, {4, 0}, {2, 1}, {4, 1}}},
    };
    for (const Case& c : cases) {
        alptest::BitWriter w;
        for (auto [n, v] : c.bits) w.put(n, v);
        Bytes b;
        b.u32(43);
        b.u32(4);
        b.u32(1);
        b.u32(3);
        for (std::uint32_t col : {0x10u, 0x20u, 0x30u}) b.u32(col);
        // The count comes from the words really written, so the header is truthful and only the
        // codes can make the frame fail.
        b.u32(static_cast<std::uint32_t>(w.words.size()));
        for (std::uint32_t word : w.words) b.u32(word);
        std::FILE* file = memoryFile(b.data);
        AlpFrame2 out;
        EXPECT_EQ(aviReadAlpFrame2(file, false, out), -1) << c.name;
        std::fclose(file);
    }
}

TEST(AlpType2, CountsBeyondTheFileAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        // Some counts also strain 32-bit arithmetic: 0x40000000 codes of 4 bytes wrap to 0,
        // 0xFFFFFFF0 is -16 when signed, and 65535 x 65535 is beyond a signed 32-bit integer. The
        // 10000 x 10000 frame has 100 million pixels but a single code word.
        std::uint32_t width, height, colours, codes;
    } cases[] = {
        {"colours beyond the file", 4, 4, 0x7FFFFFFFu, 1},
        {"negative colour count", 4, 4, 0xFFFFFFF0u, 1},
        {"codes beyond the file", 4, 4, 1, 0x40000000u},
        {"frame too large", 65535, 65535, 1, 1},
        {"frame larger than its codes can fill", 10000, 10000, 1, 1},
        {"zero width", 0, 4, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.u32(43);
        b.u32(c.width);
        b.u32(c.height);
        b.u32(c.colours);
        // Small counts get their one real colour, so the rows with a bad size are otherwise
        // complete. For the huge counts the file simply ends soon after.
        if (c.colours < 16) b.u32(0x112233);
        b.u32(c.codes);
        b.u32(0);
        std::FILE* file = memoryFile(b.data);
        AlpFrame2 out;
        EXPECT_EQ(aviReadAlpFrame2(file, false, out), -1) << c.name;
        std::fclose(file);
    }
}

TEST(AlpType1, RowsOfEachDepthGiveTheirColours) {
    const std::vector<std::uint32_t> picture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x000000};
    for (int bpp : {16, 24, 32}) {
        DrFrame f;
        f.header.width = 3;
        f.header.height = 2;
        f.header.bytesPerRow = alptest::rowBytes(3, bpp);
        f.bitsPerPixel = bpp;
        f.bits = alptest::rows(picture, 3, 2, bpp);
        const std::vector<std::uint32_t> out = aviFrame1Colors(f, nullptr);
        ASSERT_EQ(out.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint32_t want = picture[i], got = out[i];
            // Compares the three channels separately. At 16 bits a channel cut to 5 bits loses up
            // to 7: 255 becomes 31, and 31 * 8 is 248. The other depths must match exactly.
            for (int s : {0, 8, 16})
                EXPECT_LE(std::abs(int((want >> s) & 255) - int((got >> s) & 255)), bpp == 16 ? 7 : 0)
                    << bpp << " bits, pixel " << i;
        }
    }
    DrFrame f;
    f.header.width = 2;
    f.header.height = 1;
    f.header.bytesPerRow = 2;
    f.bitsPerPixel = 8;
    // Here the bytes are palette indexes. 200 is above 127, so it would turn negative if a byte
    // were taken as signed.
    f.bits = {1, 200};
    std::uint32_t palette[256] = {};
    palette[1] = 0x123456;
    palette[200] = 0xABCDEF;
    EXPECT_EQ(aviFrame1Colors(f, palette), (std::vector<std::uint32_t>{0x123456, 0xABCDEF}));
}

}  // namespace
}  // namespace alpreadtest
