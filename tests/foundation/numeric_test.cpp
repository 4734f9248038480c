/*
 * Checks rounding and clamping helpers, readers of text and binary value files, a few small
 * utilities, and the splitting and copying of Bezier curves against worked values. The reader
 * tests first write their input to a scratch path, then pass an open stream to the reader and
 * compare both its result and what it stored. Streams keep their position between calls, so a
 * second read of the same data needs a rewind. The curve tests mix point arrays on the stack with
 * allocated ones, and only the allocated ones are freed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "datasetfile.h"
#include "foundation/bezier.h"
#include "foundation/numeric.h"
#include "foundation/util.h"
#include "recorder.h"

namespace {

TEST(Numeric, RoundingTakesHalvesAwayFromZero) {
    const struct {
        double x;
        int rounded;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.5, -1}, {0, 0}, {0.4999, 0}, {-1.5, -2}, {1e12, INT_MAX},
                 {-1e12, INT_MIN}};
    // Rounding half up would turn -2.5 into -2, so the negative halves matter here. Values beyond
    // int must saturate, since converting 1e12 straight to int is undefined.
    for (const auto& c : cases) EXPECT_EQ(gnRound(c.x), c.rounded) << c.x;
}

// Far-off screen places keep a whole pixel that an int holds, with room
// for their sums; places on any window stay as they are.
TEST(Numeric, ScreenPlacesAreHeldWithinPixelReach) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in, out;
    } cases[] = {{0.0, 0.0},       {-3.25, -3.25},   {1919.5, 1919.5}, {1e8, 1e8},
                 {2.5e14, 1e8},    {-2.5e14, -1e8},  {inf, 1e8},       {-inf, -1e8},
                 {std::nan(""), -1e8}};
    // Two held places add up to at most 2e8 in size, well inside an int. NaN compares false with
    // everything, so the order of the clamp's tests decides where it lands: here, the low end.
    for (const auto& c : cases) EXPECT_EQ(gnHoldToPixelRange(c.in), c.out) << c.in;
}

TEST(Numeric, ParityDistancesAndExtremes) {
    EXPECT_TRUE(gnIsEven(-4));
    // In C++ -3 % 2 is -1, so a parity test that compares the remainder with 1 would miss negative
    // odd numbers.
    EXPECT_TRUE(gnIsOdd(-3));
    EXPECT_FALSE(gnIsOdd(0));
    // The third coordinates differ by 200 but must not count: the result is the 3-4-5 triangle in
    // the plane.
    EXPECT_EQ(gnDistance2D({0, 0, 100}, {3, 4, -100}), 5);
    EXPECT_EQ(gnDistance3D(0, 0, 0, 2, 3, 6), 7);
    double a = 1, b = 2;
    gnSwapDoubles(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(gnMaxInt(-3, 2), 2);
    EXPECT_EQ(gnMinInt(-3, 2), -3);
    EXPECT_EQ(gnMaxFloat(1.5f, -1.0f), 1.5f);
    EXPECT_EQ(gnMinFloat(1.5f, -1.0f), -1.0f);
    EXPECT_EQ(gnMax3Float(1, 7, 3), 7);
    EXPECT_EQ(gnMin3Float(1, 7, -3), -3);
    EXPECT_EQ(gnMaxDouble(1, 2), 2);
    EXPECT_EQ(gnMinDouble(1, 2), 1);
    EXPECT_EQ(gnLargerDouble(-1, -2), -1);
    EXPECT_EQ(gnSmallerDouble(-1, -2), -2);
    EXPECT_EQ(gnMax3Double(4, 9, 2), 9);
    EXPECT_EQ(gnMin3Double(4, 9, 2), 2);
}

// A text file written for the test and opened for reading.
class TextFile {
public:
    // Binary mode keeps "\r\n" as written, so the reader meets both bytes. Each instance uses the
    // same file name, so one must be destroyed before the next is made; the tests use inner blocks
    // for that.
    explicit TextFile(const std::string& content) : path_(scratchPath("values.txt")) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        file_ = std::fopen(path_.c_str(), "rb");
    }
    ~TextFile() {
        std::fclose(file_);
        std::remove(path_.c_str());
    }
    std::FILE* get() { return file_; }

private:
    std::string path_;
    std::FILE* file_;
};

TEST(AsciiValues, NumberRowsStringLinesAndComments) {
    TextFile file(
        "! a comment line\r\n"
        "1.5, 2; 3  4   ! trailing comment\r\n"
        "-abc\n"
        ".name\n"
        "%percent   \n"
        "\n"
        ".5e1\n"
        "last line\n");
    double values[6] = {};
    char strings[3][255] = {};
    // Each line goes to one of the two arrays by how it starts. "-abc" counts as a number and
    // gives 0, and ".5e1" gives 5, while ".name" is a string because no digit follows the dot.
    // "%percent   " is stored without its percent sign and trailing blanks. Comment and empty
    // lines fill no slot.
    const int result = uiReadAsciiValues(file.get(), 6, 3, values, strings);
    EXPECT_EQ(result, 10);  // "last line\n"
    const double expected[6] = {1.5, 2, 3, 4, 0, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_STREQ(strings[0], ".name");
    EXPECT_STREQ(strings[1], "percent");
    EXPECT_STREQ(strings[2], "last line");
}

TEST(AsciiValues, TooManyValuesOrTheEndOfTheFileFail) {
    {
        TextFile file("1 2 3\n");
        double values[2];
        // The third number on the line has no slot, which fails the call.
        EXPECT_EQ(uiReadAsciiValues(file.get(), 2, 0, values, nullptr), -1);
        EXPECT_EQ(values[1], 2);  // what was stored before stays
    }
    {
        TextFile file("1\nfirst\nsecond\n");
        double values[1];
        char strings[1][255];
        // The result is the length of the line that filled the last slot, newline included:
        // "first\n" has 6 characters. "second" does not count.
        EXPECT_EQ(uiReadAsciiValues(file.get(), 1, 1, values, strings), 6);
    }
    {
        TextFile file("1\n");
        double values[2];
        EXPECT_EQ(uiReadAsciiValues(file.get(), 2, 0, values, nullptr), -1);
    }
    {
        TextFile file("");
        // With nothing wanted, an empty file is no failure and the null arrays are acceptable.
        EXPECT_EQ(uiReadAsciiValues(file.get(), 0, 0, nullptr, nullptr), 0);
    }
}

TEST(AsciiValues, AFileThatFailsToReadEndsTheReading) {
    // Reading a directory fails without reaching an end of file.
    const std::string dir = scratchPath("unreadable");
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    // On Linux a directory opens for reading and only the reads fail. A loop that waited for feof
    // alone would never finish.
    std::FILE* file = std::fopen(dir.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char line[255];
    EXPECT_EQ(uiReadLine(line, sizeof line, file), 0);
    double values[1];
    EXPECT_EQ(uiReadAsciiValues(file, 1, 0, values, nullptr), -1);
    std::fclose(file);
    ::rmdir(dir.c_str());
}

TEST(BinaryValues, FloatsThenCountedStrings) {
    const std::string path = scratchPath("values.bin");
    DataSetFileWriter w;
    w.float32(1.5f);
    w.float32(-2.0f);
    // Writes a string as a two-byte length, low byte first, then its characters without a
    // terminator: "alpha" starts with 5, 0.
    auto text = [&](const char* s) {
        const int n = static_cast<int>(std::string(s).size());
        w.byte(static_cast<std::uint8_t>(n & 0xFF));
        w.byte(static_cast<std::uint8_t>(n >> 8));
        for (const char* p = s; *p; ++p) w.byte(static_cast<std::uint8_t>(*p));
    };
    text("alpha");
    text("");
    w.byte(0xFF);  // length -1: the slot keeps its text
    w.byte(0xFF);
    ASSERT_TRUE(w.save(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    double values[2];
    // The slots start with text so that an empty string, which clears "x", can be told from length
    // -1, which leaves "kept".
    char strings[3][255] = {"", "x", "kept"};
    EXPECT_EQ(uiReadBinaryValues(f, 2, 3, values, strings), 3);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], -2.0);
    EXPECT_STREQ(strings[0], "alpha");
    EXPECT_STREQ(strings[1], "");
    EXPECT_STREQ(strings[2], "kept");
    std::rewind(f);
    EXPECT_EQ(uiReadBinaryValues(f, 2, 0, values, strings), 2);
    std::rewind(f);
    // The file holds three strings, so the fourth has not even a length to read.
    EXPECT_EQ(uiReadBinaryValues(f, 2, 4, values, strings), -1);  // short read
    std::fclose(f);

    DataSetFileWriter tooLong;
    tooLong.byte(0x00);
    // Low byte first, 0x00 0x10 is 16 * 256 = 4096, against slots of 255 characters.
    tooLong.byte(0x10);  // 4096 bytes would not fit a slot
    ASSERT_TRUE(tooLong.save(path));
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(uiReadBinaryValues(f, 0, 1, values, strings), -1);
    std::fclose(f);
    std::remove(path.c_str());
}

TEST(Utilities, SmallHelpers) {
    MessageRecorder recorder;
    uiError(1, "ignored", 2.0);
    EXPECT_TRUE(recorder.said(mkWarning, "Unknown error. (uiError)"));
    EXPECT_EQ(uiGetRowDithering(), 1);
    // The setter returns the value now in force, not the earlier 1.
    EXPECT_EQ(uiSetRowDithering(0), 0);
    EXPECT_EQ(uiGetRowDithering(), 0);
    // The setting outlives this test, so it is put back to 1 for those that follow.
    uiSetRowDithering(1);
    EXPECT_EQ(uiGetRenderOption(), 0);
    const char* text = "find the needle here";
    EXPECT_EQ(uiFindText(text, "needle"), text + 9);
    EXPECT_EQ(uiFindText(text, "hay"), nullptr);
    EXPECT_EQ(uiParseDouble("2.5e2xyz"), 250);
    EXPECT_EQ(uiParseDouble("-abc"), 0);
    testing::internal::CaptureStdout();
    // Passed to printf as a format, "% p" would be taken for a conversion; the text must come out
    // unchanged.
    uiPrintText("100% plain");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100% plain");
}

TEST(Bezier, SplittingAQuadraticAtItsMiddle) {
    double points[] = {0, 0, 1, 2, 2, 0};
    BezCrv curve{};
    curve.kind = 0;
    curve.dimension = 2;
    curve.degree = 2;
    curve.reserved[3] = 77;
    curve.points = points;
    BezCrv left{}, right{};
    // Zero means success here, unlike utCopyBezCrv, which returns true. The midpoints of the sides
    // are (0.5, 1) and (1.5, 1), and their midpoint (1, 1) ends the left half and starts the
    // right.
    ASSERT_EQ(utSplitBezCrv(&curve, 0.5, 1, &left, &right), 0);
    const double expectLeft[] = {0, 0, 0.5, 1, 1, 1}, expectRight[] = {1, 1, 1.5, 1, 2, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(left.points[i], expectLeft[i]) << i;
        EXPECT_DOUBLE_EQ(right.points[i], expectRight[i]) << i;
    }
    EXPECT_EQ(left.reserved[3], 77);
    EXPECT_EQ(right.degree, 2);
    EXPECT_EQ(points[2], 1);  // the source is left alone
    std::free(left.points);
    std::free(right.points);
}

TEST(Bezier, RationalCurvesSplitTheirWeightsTooAndTheLeftMayBeTheSource) {
    // A rational quadratic in 2D: x, y, w per point.
    double points[] = {0, 0, 1, 2, 2, 2, 4, 0, 1};
    BezCrv curve{};
    curve.kind = 1;
    curve.dimension = 2;
    curve.degree = 2;
    curve.points = points;
    BezCrv right{};
    // The left half overwrites the source's own array, so the right half must not be computed from
    // points already replaced.
    ASSERT_EQ(utSplitBezCrv(&curve, 0.25, 1, &curve, &right), 0);
    EXPECT_EQ(curve.points, points);  // split in place
    // The split point is the same homogeneous point on both halves.
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(points[6 + c], right.points[c]);
    EXPECT_DOUBLE_EQ(right.points[6], 4);
    // The right half still ends at the source's last point, (4, 0, 1).
    EXPECT_DOUBLE_EQ(right.points[8], 1);
    // De Casteljau at 0.25 of (0,0,1), (2,2,2), (4,0,1): weight 0.5625 + 0.75 ... of the homogeneous blend.
    EXPECT_DOUBLE_EQ(points[8], 0.5625 * 1 + 0.375 * 2 + 0.0625 * 1);
    std::free(right.points);
}

TEST(Bezier, CopyReusesOrAllocatesTheDestinationArray) {
    double source[] = {1, 2, 3, 4, 5, 6};
    double room[6] = {};
    // Dimension 3 and degree 1 make two points of three coordinates, the 6 doubles that room must
    // hold.
    BezCrv curve{0, 3, 1, {}, source};
    BezCrv copy{};
    copy.points = room;
    ASSERT_TRUE(utCopyBezCrv(&curve, 0, &copy));
    EXPECT_EQ(copy.points, room);
    EXPECT_EQ(room[5], 6);
    BezCrv fresh{};
    // With 1 as the second argument the copy gets an array of its own, which the caller frees;
    // with 0 it fills the one already in place.
    ASSERT_TRUE(utCopyBezCrv(&curve, 1, &fresh));
    EXPECT_NE(fresh.points, source);
    EXPECT_EQ(fresh.points[3], 4);
    std::free(fresh.points);
}

}  // namespace
