// The transport array writers: the four control-line forms byte for byte,
// the constant test of 1D arrays, lines of at most 10 reals and 30
// integers, integer values too wide for three columns, and a full disk.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "btn_fixture.h"
#include "data/files/card_file.h"
#include "support/message_log.h"
#include "support/scratch.h"

using btntest::BtnTest;

namespace transport_arrays_test {
namespace {

// Runs one writer on a scratch file and returns the bytes it produced. The file is opened in
// binary mode and closed before it is read back, so buffered output is complete and line ends are
// not translated.
std::string written(const std::function<bool(std::FILE*)>& write, bool* ok = nullptr) {
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("a.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool done = write(f);
    std::fclose(f);
    if (ok) *ok = done;
    return zuvtest::readWholeFile(path);
}

}  // namespace

TEST(TransportArrayLines, EachFormHasItsFiftyColumns) {
    const std::string blanks30(30, ' ');
    // Fields are ten columns for the read code, ten for the constant, twenty for the format and
    // ten for the print code; a constant line leaves the last thirty blank. The second argument of
    // a values line is the count in the format, so 2 gives (2G15.6). The integer -7.9 is cut
    // towards zero to -7, not rounded to -8.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {mtiRealConstantLine(10.0), "         0      10.0" + blanks30 + "\n"},
        {mtiRealConstantLine(-999.0), "         0    -999.0" + blanks30 + "\n"},
        {mtiRealValuesLine(1.0, 10, 0), "       100       1.0           (10G15.6)         0\n"},
        {mtiRealValuesLine(2.5, 2, 4), "       100       2.5            (2G15.6)         4\n"},
        {mtiIntConstantLine(-7.9), "         0        -7" + blanks30 + "\n"},
        {mtiIntValuesLine(1.0, 30, 3, 0), "       100         1              (30I3)         0\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, c.expected);
        // Fifty columns and the newline.
        EXPECT_EQ(c.line.size(), 51u) << c.line;
    }
}

TEST(TransportArrayLines, OneDimensionalArraysAreConstantOnlyWithinTheRelativeTolerance) {
    // The tolerance scales with the values. Around 10 a deviation of 5e-6 still passes and 2e-4
    // does not. A first value of 0 leaves no room at all, so even 1e-12 beside it makes the array
    // a list of values.
    const struct {
        std::vector<double> values;
        bool constant;
    } cases[] = {
        {{10.0, 10.0 + 5e-6, 10.0 - 5e-6}, true},
        {{10.0, 10.0 + 2e-4}, false},
        {{0.0, 1e-12}, false},
        {{0.0, 0.0}, true},
        // Negative first values keep the same relative rule.
        {{-5.0, -5.0}, true},
        {{-5.0, -4.0}, false},
    };
    for (const auto& c : cases) {
        const std::string out = written([&](std::FILE* f) {
            return mtiWrite1DRealArray(f, c.values.data(), static_cast<int>(c.values.size()));
        });
        // The first ten columns tell the forms apart: 0 announces a constant, 100 a block of
        // values.
        EXPECT_EQ(out.compare(0, 10, c.constant ? "         0" : "       100"), 0) << out;
        if (c.constant) {
            // A constant array is this one line and nothing after it, built from the first
            // element.
            EXPECT_EQ(out, mtiRealConstantLine(c.values[0]));
        }
    }
}

TEST(TransportArrayLines, TwelveRealsGoTenAndTwoALine) {
    std::vector<double> values;
    // The values run from 1.5 to 18.0 in steps of 1.5, so the eleventh and twelfth, alone on the
    // second line, are 16.5 and 18.
    for (int n = 1; n <= 12; ++n) values.push_back(n * 1.5);
    const std::string out = written([&](std::FILE* f) { return mtiWrite1DRealArray(f, values.data(), 12); });
    std::vector<std::string> lines;
    // Splits the output into lines without their newlines. The walk relies on the last line ending
    // in a newline too.
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "       100       1.0           (10G15.6)         0");
    // Ten numbers of 15 columns. The format in the header names the full line of ten, although the
    // last line holds two.
    EXPECT_EQ(lines[1].size(), 150u);
    EXPECT_EQ(lines[2], "      16.500000      18.000000");
}

TEST_F(BtnTest, IntegerLayersKeepThreeColumnsWhileValuesFitAndWidenOtherwise) {
    // With 35 columns a row passes the limit of 30 integers a line and has to wrap.
    makeGrid(lines(35), lines(2), lines(1));
    makeModel(1, 0, 1);
    // The width follows the longest number, sign included, plus one blank, and does not go below
    // 3. For example -99 and 999 take three characters and give I4, while -250 takes four and
    // gives I5.
    const struct {
        int low, high;
        const char* format;
        int width;
    } cases[] = {{-9, 99, "(30I3)", 3}, {-99, 999, "(30I4)", 4}, {-250, 1, "(30I5)", 5}, {0, 12345, "(30I6)", 6}};
    for (const auto& c : cases) {
        // The extremes stand in the first and last column of a row with 1 between them. The last
        // column lies on the wrapped line, so the width has to be found from the whole layer
        // before the first line is written.
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 35; ++j) cellValues(i, j, 1)->icbund = j == 1 ? c.low : j == 35 ? c.high : 1;
        ArrayControl& ac = mtBasic->layers[0].icbund;
        const std::string out = written([&](std::FILE* f) { return mtiWrite2DIntArray(f, &ac, mtvIcbund, 1); });
        EXPECT_FALSE(ac.values) << "the temporary matrix is freed";
        const std::string header = out.substr(0, out.find('\n'));
        // Columns 21 to 40 of the header hold the format, pushed to the right.
        EXPECT_EQ(header.substr(20, 20), std::string(20 - std::string(c.format).size(), ' ') + c.format);
        // Two rows, each a line of 30 and a line of 5.
        std::vector<std::size_t> lengths;
        for (std::size_t at = out.find('\n') + 1; at < out.size();) {
            const std::size_t end = out.find('\n', at);
            lengths.push_back(end - at);
            at = end + 1;
        }
        const std::size_t w = static_cast<std::size_t>(c.width);
        // At width 4, for example, the lines are 120, 20, 120 and 20 characters long: a new row
        // starts a new line and does not fill up the short one.
        EXPECT_EQ(lengths, (std::vector<std::size_t>{30 * w, 5 * w, 30 * w, 5 * w}));
        char first[16];
        // The star takes the width from the argument list, so -9 in three columns becomes " -9".
        std::snprintf(first, sizeof first, "%*d", c.width, c.low);
        EXPECT_EQ(out.substr(out.find('\n') + 1, w), first);
    }
}

TEST_F(BtnTest, ConstantLayersAreOneLineTimesTheMultiplier) {
    makeGrid(lines(3), lines(2), lines(1));
    makeModel(1, 0, 1);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j) cellValues(i, j, 1)->porosity = 0.25, cellValues(i, j, 1)->icbund = 3;
    ArrayControl& prsity = mtBasic->layers[0].prsity;
    // The multiplier is applied to a constant layer: 0.25 times 2 is written as 0.5, and below 3
    // times -1 as -3.
    prsity.cnstnt = 2.0;
    EXPECT_EQ(written([&](std::FILE* f) { return mtiWrite2DRealArray(f, &prsity, mtvPorosity, 1, -1); }),
              mtiRealConstantLine(0.5));
    ArrayControl& icbund = mtBasic->layers[0].icbund;
    icbund.cnstnt = -1.0;
    EXPECT_EQ(written([&](std::FILE* f) { return mtiWrite2DIntArray(f, &icbund, mtvIcbund, 1); }),
              mtiIntConstantLine(-3.0));
    // A record that holds its own matrix is written from it and keeps it.
    prsity.values = mfNewLayerMatrix(0.1);
    // The matrix tells its own first index through lo(), so the test need not know where counting
    // starts. One element of 0.3 among 0.1 keeps the matrix from being constant.
    prsity.values[prsity.values.lo()][prsity.values[prsity.values.lo()].lo()] = 0.3;
    const std::string out = written([&](std::FILE* f) { return mtiWrite2DRealArray(f, &prsity, mtvPorosity, 1, -1); });
    // With the record's own matrix the multiplier goes into the header and the elements are
    // written unscaled: the first one reads 0.3, not 0.6.
    EXPECT_EQ(out.substr(0, 51), mtiRealValuesLine(2.0, 3, prsity.iprn));
    EXPECT_EQ(out.substr(51, 15), "       0.300000");
    EXPECT_TRUE(prsity.values);
    // The writer left the matrix with the record, so the test frees it.
    mfFreeArrayValues(&prsity);
}

TEST_F(BtnTest, AFullDiskFailsTheWriters) {
    makeGrid(lines(3), lines(2), lines(1));
    makeModel(1, 0, 1);
    // On Linux this device accepts being opened and then refuses writes as a full disk would.
    std::FILE* f = std::fopen("/dev/full", "wb");
    ASSERT_TRUE(f);
    // Without buffering the error shows up at the write itself. With a buffer these few bytes
    // would seem to succeed until the file is flushed or closed.
    std::setvbuf(f, nullptr, _IONBF, 0);
    const double values[3] = {1, 2, 3};
    EXPECT_FALSE(mtiWrite1DRealArray(f, values, 3));
    EXPECT_FALSE(mtiWrite2DRealArray(f, &mtBasic->layers[0].prsity, mtvPorosity, 1, -1));
    EXPECT_FALSE(mtiWrite2DIntArray(f, &mtBasic->layers[0].icbund, mtvIcbund, 1));
    std::fclose(f);
}

TEST_F(BtnTest, TheTransportOrientationIsRowsDownYColumnsAlongXLayersDown) {
    // Both the axis and its sign count. The second case has the right axes with the wrong signs,
    // the third swaps rows and columns, and the fourth has only the layer sign wrong.
    const struct {
        int i, j, k;
        bool expected;
    } cases[] = {{-2, 1, -3, true}, {2, 1, 3, false}, {1, 2, 3, false}, {-2, 1, 3, false}};
    for (const auto& c : cases) {
        gd3DGrid.codeI = c.i, gd3DGrid.codeJ = c.j, gd3DGrid.codeK = c.k;
        EXPECT_EQ(mtIsMt3dGridOrientation(), c.expected);
    }
}

TEST_F(BtnTest, EachPackageFileReadsItsOwnUnitAndRefusesTheOthers) {
    makeGrid(lines(2), lines(1), lines(1));
    makeModel(1, 0, 1);
    // A file accepts the unit number of its own package, such as 1 for the basic file or 3 for
    // dispersion, and also 100, tried here for the basic and RT3D parameter files. Another
    // package's unit is an error even though the values that follow are readable.
    const struct {
        int internal, iread;
        bool read;
    } cases[] = {
        {mtuBasic, 1, true},           {mtuBasic, 100, true},        {mtuBasic, 3, false},
        {mtuDispersion, 3, true},      {mtuDispersion, 9, false},    {mtuReaction, 9, true},
        {mtuSourceSink, 4, true},      {mtuRt3dParameters, 100, true}, {mtuRt3dParameters, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.internal) + " " + std::to_string(c.iread));
        zuvtest::ScratchDir dir;
        char control[64];
        // Puts the unit into the first ten columns of an otherwise valid header, so a refusal can
        // only be due to that number.
        std::snprintf(control, sizeof control, "%10d       1.0            (2G15.6)         0\n", c.iread);
        const std::string path = dir.write("a.dat", std::string(control) + "      0.200000      0.400000\n");
        DaFile file(std::fopen(path.c_str(), "rb"));
        int line = 0;
        zuvtest::MessageLog log;
        ArrayControl& ac = mtBasic->layers[0].prsity;
        EXPECT_EQ(mtiRead2DRealArray(path.c_str(), file.get(), &ac, mtvPorosity, 1, -1, &line, c.internal) == 1, c.read);
        // Whether the read succeeds or not, the record is left without a matrix; accepted values
        // are found in the cells.
        EXPECT_FALSE(ac.values);
        if (c.read) {
            EXPECT_TRUE(log.empty());
            // The counter passed in has advanced over the header and one line of values.
            EXPECT_EQ(line, 2);
            EXPECT_DOUBLE_EQ(cellValues(1, 2, 1)->porosity, 0.4);
        } else {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.texts()[0], "Error: IREAD value inconsistent with unit numbers.");
        }
        // Clears the cell so that a later pass cannot succeed on the 0.4 of an earlier one.
        cellValues(1, 2, 1)->porosity = 0.0;
    }
}
}  // namespace transport_arrays_test
