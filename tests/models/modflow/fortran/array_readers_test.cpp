// The array readers: every form of the array-control line and every input
// mode, their error texts, the format parser, and round trips through the
// writers.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "work/models/modflow/fortran/array_readers.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "support/scratch.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"

namespace {

// The list lives in a function-local static, not in the fixture, because the presenter lambda
// captures nothing and so can't reach a test's members. Each entry holds the message kind and its
// text.
std::vector<std::pair<int, std::string>>& told() {
    static std::vector<std::pair<int, std::string>> messages;
    return messages;
}

// The unit number of the package file itself. A control line that names 11 has its values on the
// following lines of that file, and the keyword forms INTERNAL and OPEN/CLOSE also leave 11 in
// locat.
constexpr int kUnit = 11;

// A package file in a scratch folder, read one array at a time.
class Reads : public ::testing::Test {
protected:
    Reads() {
        // The presenter is process-wide, so the previous one is kept here and put back by the
        // destructor. While a test runs, messages land in told() instead of being shown.
        before = gnSetMessagePresenter([](int kind, const char* text) { told().emplace_back(kind, text); });
        told().clear();
    }
    ~Reads() override {
        gnSetMessagePresenter(before);
        // The unit table outlives a test. Without this call a unit bound by one test, such as 55
        // or 65, would still be found by the next.
        mfFreeExternalUnitFiles();
        // The matrices were allocated in layer(), and the records don't release them by
        // themselves, so each one is freed here.
        for (ArrayControl& a : layers) mfFreeArrayValues(&a);
    }
    // A record with its own ni x nj matrix (rows by j) holding -1.
    ArrayControl* layer(int ni, int nj) {
        // emplace_back on a deque leaves references to earlier elements valid, so the pointers
        // handed out before stay usable when a test asks for a second or third layer.
        layers.emplace_back();
        ArrayControl& a = layers.back();
        // Both bounds are inclusive, and the first index is the column j. A 2 x 12 layer therefore
        // has values[0..11][0..1].
        a.values = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
        // With -1 in every cell, a test can tell cells the reader stored from cells it left alone.
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) a.values[j][i] = -1;
        return &a;
    }
    // The values of a record in reading order (row i, then its columns j).
    static std::vector<double> inOrder(const ArrayControl& a, int ni, int nj) {
        // The matrix is indexed column first, but the files run along rows, so the loops swap the
        // indexes. For 2 x 12, entry 12 of the result is values[0][1], the first value of the
        // second row.
        std::vector<double> out;
        for (int i = 0; i < ni; ++i)
            for (int j = 0; j < nj; ++j) out.push_back(a.values[j][i]);
        return out;
    }
    // Writes the text as site.bas, replacing the one before, and runs the 2D reader for one array
    // from its first line. Returns the reader's result, 1 for success and 0 for failure. The file
    // name matters, since the expected error texts quote it.
    int read2D(const std::string& text, ArrayControl* a, bool integer = false) {
        const std::string path = dir.write("site.bas", text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        // The readers advance this counter as they go, so it has to start at zero for the line
        // numbers in messages and in the tests' checks to be right.
        line = 0;
        const int ok = integer ? mfRead2DIntArray(path.c_str(), f, a, 10, 1, &line, kUnit, mfUnitFiles, mfFindOrOpenUnitFile)
                               : mfRead2DFloatArray(path.c_str(), f, a, 14, 1, -1, &line, kUnit, mfUnitFiles,
                                                    mfFindOrOpenUnitFile);
        // The reader leaves the package file open even when it fails, so closing it belongs to the
        // caller.
        std::fclose(f);
        return ok;
    }
    // An empty list gives an empty string, so this can be streamed into a failed assertion when
    // the reader said nothing.
    std::string lastMessage() const { return told().empty() ? std::string() : told().back().second; }
    // Binds a unit of the flow model's table to a file, open for reading.
    static void bindUnit(int unit, const std::string& path) {
        UnitFile bound;
        bound.path = path;
        bound.unit = unit;
        // Binary mode keeps the bytes of unformatted records unchanged. The table entry owns the
        // handle from here on and stays open between reads, which lets successive reads continue
        // where the last one stopped.
        bound.file.reset(std::fopen(path.c_str(), "rb"));
        mfUnitFiles.push_back(std::move(bound));
    }

    GnMessagePresenter before = nullptr;
    zuvtest::ScratchDir dir;
    std::deque<ArrayControl> layers;  // records stay where they are
    int line = 0;
};

std::vector<double> repeated(std::size_t n, double v) { return std::vector<double>(n, v); }

}  // namespace

TEST_F(Reads, EveryFormOfTheControlLine) {
    // A 2 x 12 layer: rows i = 1, 2 of twelve columns.
    std::vector<double> sequence;
    // The numbers 1 to 24 in reading order, so a value stored in the wrong row or column shows up
    // as a mismatch.
    for (int n = 1; n <= 24; ++n) sequence.push_back(n);
    std::string g15;  // two rows of (10G15.6): ten values, then two
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 12; ++j) {
            char f[32];
            // i * 12 + j + 1 is the reading-order number of the cell: row 1, column 0 (both from
            // zero) gives 13.
            std::snprintf(f, sizeof f, "%15.6f", static_cast<double>(i * 12 + j + 1));
            g15 += f;
            // Each row takes two lines, ten values and then two, because the format is exhausted
            // after ten and the next row begins on a new line. Two rows make four lines, five with
            // the control line.
            if (j == 9 || j == 11) g15 += "\n";
        }
    std::string shortLines;  // (7F5.1) rows: the format runs out after seven, a new line takes five
    std::string commaLines;  // (1X,12F5.1): a column skipped before each row
    for (int i = 0; i < 2; ++i) {
        commaLines += " ";
        for (int j = 0; j < 12; ++j) {
            char f[32];
            std::snprintf(f, sizeof f, "%5.1f", static_cast<double>(i * 12 + j + 1));
            shortLines += f;
            commaLines += f;
            // Breaks after the seventh and the twelfth value, which is where a (7F5.1) format
            // starts over and where the row ends.
            if (j == 6 || j == 11) shortLines += "\n";
        }
        commaLines += "\n";
    }
    // (12F5.1) rows of five values: FORTRAN reads the rest of each row as
    // blanks, so zeros; points left out take the format's one decimal.
    const std::string padded = "    1  2.0    3    4  5.0\n   13   14   15   16   17\n";
    // A field with its own point keeps it, while one without takes the last digit as the decimal:
    // "    1" under F5.1 is 0.1 and "   13" is 1.3, but "  2.0" stays 2.
    std::vector<double> paddedValues = {0.1, 2, 0.3, 0.4, 5, 0, 0, 0, 0, 0, 0, 0,
                                        1.3, 1.4, 1.5, 1.6, 1.7, 0, 0, 0, 0, 0, 0, 0};
    // The expected values are those stored in the matrix, before any multiplication by cnstnt. The
    // line count includes the control line.
    struct Case {
        const char* what;
        std::string text;
        int locat;
        double cnstnt;
        int iprn;  // 7: left as it was
        std::vector<double> values;
        int lines;
    };
    // A multiplier is recorded but not applied: "internal 2.0" expects the plain sequence with
    // cnstnt 2. A constant layer is the other way round, with the constant written to every cell
    // and cnstnt set to 1. Without a print code, iprn becomes 0 after a keyword and -1 in the
    // fixed (7F5.1) and (12F5.1) cases, while the constant forms leave it alone. Units 100 and 103
    // aren't bound to any file here, as their values follow in the package file.
    const Case cases[] = {
        {"fixed constant", "         0       5.0\n", 0, 1.0, 7, repeated(24, 5.0), 1},
        {"keyword constant", "Constant 2.5\n", 0, 1.0, 7, repeated(24, 2.5), 1},
        {"internal", "INTERNAL 1.0 (10G15.6) 3\n" + g15, kUnit, 1.0, 3, sequence, 5},
        {"internal without print code", "internal 2.0 (10g15.6)\n" + g15, kUnit, 2.0, 0, sequence, 5},
        {"fixed, the format used again", "        11       1.0            (7F5.1)         2\n" + shortLines, kUnit, 1.0, 2,
         sequence, 5},
        {"fixed unit 100", "       100       3.0            (7F5.1)\n" + shortLines, 100, 3.0, -1, sequence, 5},
        {"fixed, short lines read zeros", "        11       1.0           (12F5.1)\n" + padded, kUnit, 1.0, -1,
         paddedValues, 3},
        // Formats with commas, as the published transport benchmarks give them.
        {"fixed, a comma list", "        11       1.0        (1X,12F5.1)         4\n" + commaLines, kUnit, 1.0, 4,
         sequence, 3},
        {"keyword, a comma list", "INTERNAL 1.0 (1x, 12f5.1) 5\n" + commaLines, kUnit, 1.0, 5, sequence, 3},
        {"free", "INTERNAL 1.0 (FREE) 4\n1 2 3 4 5 6 7 8 9 10 11 12\n13 14 15 16 17 18 19 20\n21 22 23 24\n", kUnit, 1.0, 4,
         sequence, 4},
        {"fixed (FREE)", "        11       1.0              (FREE)\n1,2,3,4,5,6,7,8,9,10,11,12 13 14 15 16 17 18 19 20 21 22 23 24\n",
         kUnit, 1.0, -1, sequence, 2},
        {"list-directed", "       103       1.0            (free)\n3*0.5 20*1.5\n2.5\n", 103, 1.0, 0,
         [] {
             // Repeat counts expand across the line break: 3*0.5 and 20*1.5 give 23 values, and
             // the 2.5 on the next line is the 24th.
             std::vector<double> v = repeated(3, 0.5);
             for (int n = 0; n < 20; ++n) v.push_back(1.5);
             v.push_back(2.5);
             return v;
         }(),
         3},
        {"D exponents", "INTERNAL 1.0 (free)\n1.5D+03 2.d-4" + [] {
             // Twenty-two ones after the two leading numbers fill the 24 cells.
             std::string ones;
             for (int n = 0; n < 22; ++n) ones += " 1d0";
             return ones;
         }() + "\n",
         kUnit, 1.0, 0,
         [] {
             // A D exponent reads like an E exponent, in either case: 1.5D+03 is 1500 and 2.d-4 is
             // 0.0002.
             std::vector<double> v = {1500, 2e-4};
             for (int n = 0; n < 22; ++n) v.push_back(1);
             return v;
         }(),
         2},
        {"list-directed D exponents", "       103       1.0            (free)\n2*1.5D+03 22*2.d-4\n", 103, 1.0, 0,
         [] {
             // Here the exponent follows a repeat count, so the star has to be split off before
             // the number is converted: 2*1.5D+03 is two cells of 1500, and 22*2.d-4 fills the
             // other 22.
             std::vector<double> v = {1500, 1500};
             for (int n = 0; n < 22; ++n) v.push_back(2e-4);
             return v;
         }(),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrayControl* a = layer(2, 12);
        // No case has a print code of 7 in its text, so finding 7 afterwards means the reader
        // didn't touch the field.
        a->iprn = 7;
        told().clear();
        ASSERT_EQ(read2D(c.text, a), 1) << lastMessage();
        EXPECT_EQ(a->locat, c.locat);
        EXPECT_EQ(a->cnstnt, c.cnstnt);
        EXPECT_EQ(a->iprn, c.iprn);
        EXPECT_EQ(inOrder(*a, 2, 12), c.values);
        EXPECT_EQ(line, c.lines);
        // A successful read must be silent as well as correct.
        EXPECT_TRUE(told().empty());
    }
}

TEST_F(Reads, BlocksAndZones) {
    ArrayControl* a = layer(2, 4);
    // Location 101 is followed by a count of blocks, then by records of first row, last row, first
    // column, last column and value, counted from 1. "2 2 1 4 7.0" fills the second row, and "1 1
    // 3 3 9" sets one cell. Cells outside the blocks keep their -1.
    ASSERT_EQ(read2D("       101       1.0\n2\n2 2 1 4 7.0\n1 1 3 3 9\n", a), 1) << lastMessage();
    EXPECT_EQ(inOrder(*a, 2, 4), (std::vector<double>{-1, -1, 9, -1, 7, 7, 7, 7}));
    ArrayControl* z = layer(2, 4);
    // Location 102 gives the number of zones, one value per zone, and then a zone number for each
    // cell in the control line's format. Zone 2 becomes 2.5. Zone 0 has no value in the list and
    // stores 0, so unlike with blocks no cell keeps its -1.
    ASSERT_EQ(read2D("       102       1.0              (4I2)         5\n2\n1.5\n2.5\n 1 0 2 2\n 0 1 1 0\n", z), 1)
        << lastMessage();
    EXPECT_EQ(inOrder(*z, 2, 4), (std::vector<double>{1.5, 0, 2.5, 2.5, 0, 1.5, 1.5, 0}));
    EXPECT_EQ(z->iprn, 5);
    // One control line, one count, two zone values and two rows of zone numbers.
    EXPECT_EQ(line, 6);
    // An integer layer of blocks.
    ArrayControl* n = layer(2, 4);
    // The one block covers rows 1 to 2 and columns 2 to 3, so the outer columns keep their -1.
    ASSERT_EQ(read2D("       101         1\n1\n1 2 2 3 4\n", n, true), 1);
    EXPECT_EQ(inOrder(*n, 2, 4), (std::vector<double>{-1, 4, 4, -1, -1, 4, 4, -1}));
}

TEST_F(Reads, FailuresNameTheLineAndStoreNothingOutside) {
    struct Case {
        const char* text;
        // Chooses the integer or the real reader, which name themselves "2D int array" and "2D
        // float array" in their messages.
        bool integer;
        const char* message;
    };
    // The texts are compared whole, so punctuation counts: the integer reader's binary refusal has
    // no final period. Messages about a premature end of file carry no line number. Repeats may
    // neither fall short nor overshoot: 7*1 leaves one of eight cells unread, and 7*1 2*3 makes
    // nine. Unit 4294967307 is 2^32 + 11, which cut to 32 bits would pass for the package's own
    // unit, so the range has to be checked on the full number.
    const Case cases[] = {
        {"", false, "Error reading site.bas. Premature end of file. Array-control record for 2D float array does not exist."},
        {"CONSTANT\n", false, "Error reading site.bas at line 1. Constant value for 2D float array-control record does not exist."},
        {"INTERNAL 1.0\n", false, "Error reading site.bas at line 1. Format value for 2D float array-control record does not exist."},
        {"EXTERNAL\n", true, "Error reading site.bas at line 1. Location value for 2D int array-control record does not exist."},
        {"abc\n", false, "Error reading site.bas at line 1. Location value for 2D float array does not exist."},
        {"        11       xyz\n", false, "Error reading site.bas at line 1. Constant value for 2D float array does not exist."},
        {"        11       1.0\n", false, "Error reading site.bas at line 1. Format value for 2D float array-control record does not exist."},
        {"       101       1.0\n", false, "Error reading site.bas. Premature end of file. Number of blocks for 2D float array does not exist."},
        {"       101       1.0\n1\n", false, "Error reading site.bas. Premature end of file. Block record for 2D float array does not exist."},
        {"       101       1.0\n1\n1 2 1\n", false, "Error reading site.bas at line 3. Block record for 2D float array is not complete."},
        {"       101       1.0\n1\n1 3 1 4 7\n", false, "Error reading site.bas at line 3. Block record for 2D float array is not complete."},
        {"       101       1.0\n1\n1 2 0 4 7\n", false, "Error reading site.bas at line 3. Block record for 2D float array is not complete."},
        {"       101       1.0\n1\n1 2 1 5 7\n", false, "Error reading site.bas at line 3. Block record for 2D float array is not complete."},
        {"       102       1.0              (4I2)\n2\n1.5\n", false, "Error reading site.bas. Premature end of file. Zone values for 2D float array do not exist."},
        {"       102       1.0              (4I2)\n1\n1.5\n 1 1 2 1\n 1 1 1 1\n", false, "Error reading site.bas at line 5. Zone record for 2D float array is not complete."},
        {"       103       1.0            (free)\n7*1\n", false, "Error reading site.bas. Premature end of file. List-directed input for 2D float array is not complete."},
        {"       103       1.0            (free)\n7*1 2*3\n", false, "Error reading site.bas at line 2. List-directed input for 2D float array is not complete."},
        {"       -11       1.0          (binary)\n", false, "Error reading site.bas at line 1. Cannot read data in binary format."},
        {"       -40         1          (binary)\n", true, "Error reading site.bas at line 1. Cannot read data in binary format"},
        {"INTERNAL 1.0 (2/) 0\n1 2 3 4\n", false, "Error reading site.bas at line 1. Unsupported FORTRAN format statement in 2D float array."},
        {"        11       1.0               (4A2)\n", true, "Error reading site.bas at line 1. Unsupported FORTRAN format statement in 2D int array."},
        {"INTERNAL 1.0 (4F5.0)\n  1.  2.  3.  4.\n", false, "Error reading site.bas. Premature end of file. Input data for 2D float array is not complete."},
        {"OPEN/CLOSE nowhere.dat 1.0 (free)\n", false, "Error reading site.bas at line 1. Unable to open specified OPEN/CLOSE filename."},
        // Fields the flow model refuses: a letter after a digit, a letter O
        // for a zero, a unit no FORTRAN program opens.
        {"        11         1               (4I3)\n  1  2  3  4\n  5 1x  7  8\n", true,
         "Error reading site.bas at line 3. \" 1x\" is not a number in 2D int array."},
        {"        11       1.0             (4F4.0)\n  1.  2.  3.  4.\n  5. 1O.  7.  8.\n", false,
         "Error reading site.bas at line 3. \" 1O.\" is not a number in 2D float array."},
        {"        11       1O.             (4F4.0)\n", false,
         "Error reading site.bas at line 1. Constant value for 2D float array does not exist."},
        {"EXTERNAL 4294967307 1.0 (free)\n", false,
         "Error reading site.bas at line 1. The unit of the EXTERNAL 2D float array-control record is outside 1 to 999."},
        {"      1000       1.0              (free)\n", false,
         "Error reading site.bas at line 1. The unit of the 2D float array-control record is outside 1 to 999."},
        // A print code the program's integer cannot hold, in either form.
        {"INTERNAL 1.0 (free) 5500000000\n1 2 3 4 5 6 7 8\n", false,
         "Error reading site.bas at line 1. Print code of 2D float array is outside -2147483648 to 2147483647."},
        {"        11       1.0              (free)5500000000\n1 2 3 4 5 6 7 8\n", true,
         "Error reading site.bas at line 1. Print code of 2D int array is outside -2147483648 to 2147483647."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ArrayControl* a = layer(2, 4);
        told().clear();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(read2D(c.text, a, c.integer), 0);
        ::testing::internal::GetCapturedStdout();
        // Exactly one message per failure: a second one from a caller further up would fail here.
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkStop), std::string(c.message)));
        // A failed block or repeat stores nothing.
        if (std::string(c.message).find("not complete") != std::string::npos &&
            std::string(c.text).find("       101") == 0) {
            // Covers the block records that are too short or point outside the 2 x 4 layer, such
            // as row 3, column 0 or column 5. They are refused before any cell is written.
            EXPECT_EQ(inOrder(*a, 2, 4), repeated(8, -1));
        }
    }
}

TEST_F(Reads, OtherFilesAreReadThroughTheirUnitOrName) {
    const std::string external = dir.write("heads.dat", "1 2 3 4\n5 6 7 8\n");
    const std::string named = dir.write("named.dat", "9 8 7 6 5 4 3 2\n");
    // An external unit already bound in the table.
    bindUnit(55, external);
    // The rows come from the file bound to unit 55, and the package file supplies only the control
    // line.
    ArrayControl* a = layer(2, 4);
    ASSERT_EQ(read2D("EXTERNAL 55 1.0 (free) 2\n", a), 1) << lastMessage();
    EXPECT_EQ(a->locat, 55);
    EXPECT_EQ(inOrder(*a, 2, 4), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(line, 1);  // the external file's lines are not counted
    // open/close: absolute, then relative to the folder of the file that
    // names it (with a backslash), wherever the file dialogs last were.
    ArrayControl* b = layer(2, 4);
    ASSERT_EQ(read2D("OPEN/CLOSE " + named + " 1.0 (FREE)\n", b), 1) << lastMessage();
    // A file opened by name has no unit of its own in the record, so locat holds the package's
    // unit.
    EXPECT_EQ(b->locat, kUnit);
    EXPECT_EQ(inOrder(*b, 2, 4), (std::vector<double>{9, 8, 7, 6, 5, 4, 3, 2}));
    const std::string sub = dir.file("sub");
    std::filesystem::create_directory(sub);
    dir.write("sub/rel.dat", "1 1 1 1 2 2 2 2\n");
    // Moves the dialogs' folder away from the scratch folder. A reader that resolved relative
    // names against it would not find sub/rel.dat.
    ouSetStartDirectory("/");
    ArrayControl* c = layer(2, 4);
    ASSERT_EQ(read2D("open/close sub\\rel.dat 1.0 (free)\n", c), 1) << lastMessage();
    EXPECT_EQ(inOrder(*c, 2, 4), (std::vector<double>{1, 1, 1, 1, 2, 2, 2, 2}));
}

namespace {

// A record of an unformatted sequential file: its length, the bytes, the
// length again, each word in the order asked for.
void putRecord(std::string& out, const std::vector<std::uint32_t>& words, bool big) {
    auto put = [&](std::uint32_t w) {
        // Shifting the value, rather than copying its memory, makes the output independent of the
        // host's byte order. The word 8 becomes 00 00 00 08 for big and 08 00 00 00 otherwise.
        for (int b = 0; b < 4; ++b) out += static_cast<char>(big ? w >> (24 - 8 * b) : w >> (8 * b));
    };
    // The length counts bytes, not words, and leaves out the two length words themselves. A
    // layer's header of 11 words gives 44, and eight values give 32.
    put(static_cast<std::uint32_t>(words.size() * 4));
    for (std::uint32_t w : words) put(w);
    put(static_cast<std::uint32_t>(words.size() * 4));
}

// A head file's layer: the header and the values.
void putLayer(std::string& out, int ncol, int nrow, int ilay, const std::vector<float>& values, bool big) {
    // bit_cast keeps the bit pattern of a float, where a numeric conversion would turn 1.0f into
    // the integer 1.
    std::vector<std::uint32_t> header = {1, 1, std::bit_cast<std::uint32_t>(1.0f), std::bit_cast<std::uint32_t>(1.0f)};
    // Sixteen characters, padded on the left, plus the terminating zero. They fill four words of
    // the header.
    const char text[17] = "            HEAD";
    for (int n = 0; n < 16; n += 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, text + n, 4);
        header.push_back(w);
    }
    // Columns come before rows, the reverse of the order layer() takes.
    for (int v : {ncol, nrow, ilay}) header.push_back(static_cast<std::uint32_t>(v));
    putRecord(out, header, big);
    std::vector<std::uint32_t> words;
    for (float v : values) words.push_back(std::bit_cast<std::uint32_t>(v));
    putRecord(out, words, big);
}

}  // namespace

// Starting heads from a binary head file (the transient sample of the
// particle tracker starts from the steady run's heads, LOCAT -65): each
// read takes the next layer of the unit, in either byte order.
TEST_F(Reads, BinaryRecordsInBothByteOrders) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        std::string bytes;
        putLayer(bytes, 4, 2, 1, {1.5f, 2.5f, 3.5f, 4.5f, -1.0f, 0.0f, 1e30f, 7.25f}, big);
        putLayer(bytes, 4, 2, 2, {8, 7, 6, 5, 4, 3, 2, 1}, big);
        // The third layer has another shape, 3 columns by 2 rows, and serves the refusal at the
        // end of the loop.
        putLayer(bytes, 3, 2, 3, {1, 2, 3, 4, 5, 6}, big);
        const std::string heads = dir.write(big ? "big.hed" : "little.hed", bytes);
        // Drops the unit 65 of the previous pass, so that the lookup finds the file just written
        // and not the little-endian one.
        mfFreeExternalUnitFiles();
        bindUnit(65, heads);
        ArrayControl* a = layer(2, 4);
        // The minus sign marks unformatted input. The table knows the unit as 65, while locat
        // keeps the sign.
        ASSERT_EQ(read2D("       -65        1.\n", a), 1) << lastMessage();
        EXPECT_EQ(a->locat, -65);
        EXPECT_EQ(inOrder(*a, 2, 4), (std::vector<double>{1.5, 2.5, 3.5, 4.5, -1.0, 0.0, 1e30f, 7.25}));
        ArrayControl* b = layer(2, 4);
        // The control line is the same as before, but the unit's file is still open after the
        // first layer, so this read gets the second.
        ASSERT_EQ(read2D("       -65        1.\n", b), 1) << lastMessage();
        EXPECT_EQ(inOrder(*b, 2, 4), (std::vector<double>{8, 7, 6, 5, 4, 3, 2, 1}));
        // A layer of another shape is refused at the control line.
        ArrayControl* c = layer(2, 4);
        told().clear();
        EXPECT_EQ(read2D("       -65        1.\n", c), 0);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_NE(told()[0].second.find("at line 1. The binary array holds 3 columns and 2 rows, not 4 and 2"),
                  std::string::npos)
            << told()[0].second;
    }
    mfFreeExternalUnitFiles();
}

#ifdef ZUV_FORTRAN_READER
// The formats of the transport benchmarks' flow models (commas, skips in
// either case, implied decimals, short lines) on the same bytes: what we
// read is what the FORTRAN runtime reads.
TEST_F(Reads, FormatsReadAsTheFortranRuntimeReadsThem) {
    const struct {
        bool integer;
        const char* format;
        std::string rows;  // two rows of four values
    } cases[] = {
        {true, "(1X,15I3)", "   1  2  3  4\n  5 -6  7  8\n"},
        {true, "(6x,20i3)", "xxxxxx 11 12 13 14\n      -1  0  1  2\n"},
        {false, "(3X,15F8.3)", "      12345  -1.5      2.E1  0.0005\n      1 2        7.    -33.\n"},
        {false, "(10F8.2)", "    1.25     250\n    3.50    4.75    5.00    6.25\n"},
        {false, "(2F8.2)", "    1.25     250\n    3.50\n    4.75    5.00\n    6.25    1.D2\n"},
        {false, "(1P,4E12.4)", "  1.2340E+01 -5.0000E-02  3.0000E+00  4.0000E+00\n      1.0E+00  2.0E+00  3.0E+00  4.0E+00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        char control[64];
        // The fixed control line: location in columns 1 to 10, constant in 11 to 20, format in 21
        // to 40 and print code in 41 to 50. The formats above fit their field, so the line takes
        // 52 bytes with its newline and final zero.
        std::snprintf(control, sizeof control, "%10d%10s%20s%10d\n", kUnit, "1.", c.format, 0);
        const std::string text = control + c.rows;
        ArrayControl* a = layer(2, 4);
        told().clear();
        ::testing::internal::CaptureStdout();
        const int ours = read2D(text, a, c.integer);
        ::testing::internal::GetCapturedStdout();
        // The FORTRAN runtime's reading of the same bytes.
        zuvtest::ScratchDir scratch;
        // The external program gets one extra line first, with the number type and the shape, and
        // then the same bytes our reader had.
        const std::string in = scratch.write("in.txt", std::string(c.integer ? "INT" : "REAL") + " 2 4\n" + text);
        const std::string out = scratch.file("out.txt");
        const std::string command =
            std::string("\"") + ZUV_FORTRAN_READER + "\" < \"" + in + "\" > \"" + out + "\" 2>/dev/null";
        // An exit status of zero means the program read the array.
        const bool theirs = std::system(command.c_str()) == 0;
        if (std::string(c.format).find('P') != std::string::npos) {
            // A scale factor is not read here: refused, not misread.
            EXPECT_EQ(ours, 0);
            continue;
        }
        ASSERT_TRUE(theirs);
        ASSERT_EQ(ours, 1) << lastMessage();
        std::ifstream printed(out);
        std::vector<double> fortran;
        // Reads until the first token that isn't a number or the end of the file. A missing or
        // extra value changes the vector's length and fails the comparison below.
        for (double v; printed >> v;) fortran.push_back(v);
        EXPECT_EQ(inOrder(*a, 2, 4), fortran);
    }
}
#endif

TEST_F(Reads, OneDimensionalArrays) {
    struct Case {
        const char* text;
        std::vector<double> values;
    };
    // Unlike the 2D readers, this one has no record to keep the multiplier in. The fixed form with
    // a format applies it at once, 2.0 turning 1 2 3 4 into 2 4 6 8, and a multiplier of 0 leaves
    // the values as they are. Blocks, list-directed input and INTERNAL store their values
    // unmultiplied. A block record still has five numbers, but only the first two choose cells: "2
    // 3 0 0 5.0" sets the second and third.
    const Case cases[] = {
        {"        11       2.0             (4F5.0)\n   1.   2.   3.   4.\n", {2, 4, 6, 8}},
        {"        11       0.0             (4F5.0)\n   1.   2.   3.   4.\n", {1, 2, 3, 4}},
        {"         0       3.0\n", {3, 3, 3, 3}},
        {"       101       2.0\n1\n2 3 0 0 5.0\n", {-1, 5, 5, -1}},
        {"       103       2.0\n2*1 2*2\n", {1, 1, 2, 2}},
        {"OPEN/CLOSE x.dat 1.0 (free)\n", {}},
        {"INTERNAL 2.0 (free)\n1 2 3 4\n", {1, 2, 3, 4}},
    };
    dir.write("x.dat", "4 3 2 1\n");
    ouSetStartDirectory(dir.path().c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> v(4, -1);
        const std::string path = dir.write("site.bcf", c.text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        int n = 0;
        told().clear();
        ASSERT_EQ(mfRead1DFloatArray(path.c_str(), f, v.data(), 4, &n, kUnit, mfUnitFiles, mfFindOrOpenUnitFile), 1)
            << lastMessage();
        std::fclose(f);
        // An empty list stands for the contents of x.dat, the file named by the OPEN/CLOSE case.
        EXPECT_EQ(v, c.values.empty() ? (std::vector<double>{4, 3, 2, 1}) : c.values);
    }
    std::vector<double> v(4, -1);
    const std::string path = dir.write("site.bcf", "abc\n");
    std::FILE* f = std::fopen(path.c_str(), "r");
    int n = 0;
    told().clear();
    EXPECT_EQ(mfRead1DFloatArray(path.c_str(), f, v.data(), 4, &n, kUnit, mfUnitFiles, mfFindOrOpenUnitFile), 0);
    std::fclose(f);
    EXPECT_EQ(lastMessage(), "Error reading site.bcf at line 1. Location value for 1D float array-control record does not exist.");
}

TEST(FormatParser, ItemsOfSupportedFormatsAndRefusals) {
    struct Case {
        const char* format;
        std::vector<std::pair<int, int>> items;  // kind, width; empty when refused
        bool refused;
    };
    // A field that holds a value is kind 0 with its width. A skip is kind 1 with the number of
    // columns, and a slash is kind 2 with width -1.
    auto values = [](int n, int w) { return std::vector<std::pair<int, int>>(static_cast<std::size_t>(n), {0, w}); };
    std::vector<std::pair<int, int>> skipped = {{1, 5}};
    for (const auto& v : values(10, 7)) skipped.push_back(v);
    // Ten fields, a line change and ten more fields, 21 items for (10F7.2/10F7.2).
    std::vector<std::pair<int, int>> lines = values(10, 7);
    lines.push_back({2, -1});
    for (const auto& v : values(10, 7)) lines.push_back(v);
    // Repeat counts and groups come out fully expanded: (2(I5,F10.3)) gives four items, I5 F10.3
    // I5 F10.3. Only the width is kept, so the decimals and the exponent digits of 5E15.6E3 don't
    // appear. The last format would expand to 10^12 items and has to be refused without building
    // them.
    const Case cases[] = {
        {"(10G15.6)", values(10, 15), false},
        {"(20f5.2)", values(20, 5), false},
        {"(25I4)", values(25, 4), false},
        {"(5X,10F7.1)", skipped, false},
        {"(2(I5,F10.3))", {{0, 5}, {0, 10}, {0, 5}, {0, 10}}, false},
        {"(10F7.2/10F7.2)", lines, false},
        {"(5(I3))", values(5, 3), false},
        {"(1E12.4)", values(1, 12), false},
        // The formats of the transport benchmarks' flow models.
        {"(1X,15I3)", [&] { auto v = std::vector<std::pair<int, int>>{{1, 1}}; for (const auto& x : values(15, 3)) v.push_back(x); return v; }(), false},
        {"(6x,20i3)", [&] { auto v = std::vector<std::pair<int, int>>{{1, 6}}; for (const auto& x : values(20, 3)) v.push_back(x); return v; }(), false},
        {"(3X,15F8.3)", [&] { auto v = std::vector<std::pair<int, int>>{{1, 3}}; for (const auto& x : values(15, 8)) v.push_back(x); return v; }(), false},
        {"(10F8.2)", values(10, 8), false},
        {"(5E15.6E3)", values(5, 15), false},
        {"(2/)", {}, true},
        {"(10A4)", {}, true},
        {"(1P,E10.3)", {}, true},
        {"(T5,F10.0)", {}, true},
        {"('x',F10.0)", {}, true},
        {"(1000000(1000000I1))", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<FormatItem> items;
        int error = 0;
        ::testing::internal::CaptureStdout();
        const int n = mfParseFortranFormat(c.format, &items, &error);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, c.refused ? 1 : 0);
        EXPECT_EQ(printed, c.refused ? "\n\nERROR: UNSUPPORTED FORTRAN FORMAT STATEMENT.\n\n" : "");
        // After a refusal neither the return value nor the item list is checked, only the error
        // flag and the printed text.
        if (c.refused) continue;
        EXPECT_EQ(n, static_cast<int>(c.items.size()));
        std::vector<std::pair<int, int>> got;
        for (const FormatItem& i : items) got.push_back({i.kind, i.width});
        EXPECT_EQ(got, c.items);
    }
    int row = 0, column = 0;
    // With 12 columns to a row, index 25 is 2 * 12 + 1. Index, row and column all count from zero.
    mfiSplitCellIndex(12, 25, &row, &column);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 1);
}

TEST_F(Reads, WrittenLayersReadBackEqual) {
    // A fixed seed makes a failing round repeatable, and the trace below names its shape and type.
    std::mt19937_64 random(2025);
    std::uniform_int_distribution<int> size(1, 120);
    std::uniform_int_distribution<long long> milli(-10000000, 10000000);
    for (int round = 0; round < 40; ++round) {
        const int ni = size(random), nj = size(random);
        // The two conditions overlap: round 4 is both integer and constant, so each number type
        // also meets the constant form.
        const bool integer = round % 3 == 1, constant = round % 5 == 4;
        SCOPED_TRACE(testing::Message() << ni << " x " << nj << (integer ? " int" : " real") << (constant ? " constant" : ""));
        ArrayControl* a = layer(ni, nj);
        a->cnstnt = integer ? 1.0 : 2.0;
        a->iprn = 3;
        for (int j = 0; j < nj; ++j)
            for (int i = 0; i < ni; ++i) {
                const long long v = constant ? 1234 : milli(random);
                // Reals get at most three decimals, up to 10000 in size, and integers up to
                // 1000000. The constant 1234 becomes 1.234 or, by integer division, 123.
                a->values[j][i] = integer ? static_cast<double>(v / 10) : static_cast<double>(v) / 1000.0;
            }
        const std::string path = dir.file("layer.dat");
        std::FILE* out = std::fopen(path.c_str(), "w");
        // The writers get the same 10, 1 and 14, 1 as the readers in read2D, so the two sides
        // agree on the form of the array.
        ASSERT_TRUE(integer ? mfWrite2DIntArray(out, a, 10, 1, kUnit) : mfWrite2DFloatArray(out, a, 14, 1, kUnit));
        std::fclose(out);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        ArrayControl* b = layer(ni, nj);
        const int ok = read2D(text.str(), b, integer);
        ASSERT_EQ(ok, 1) << lastMessage();
        if (constant) {
            EXPECT_EQ(b->locat, 0);
            EXPECT_EQ(b->cnstnt, 1.0);
            // The writer folds the multiplier into a constant layer: 1.234 with cnstnt 2 comes
            // back as 2.468 in every cell with cnstnt 1.
            EXPECT_EQ(inOrder(*b, ni, nj), repeated(static_cast<std::size_t>(ni * nj), a->values[0][0] * a->cnstnt));
        } else {
            EXPECT_EQ(b->locat, kUnit);
            EXPECT_EQ(b->cnstnt, a->cnstnt);
            EXPECT_EQ(b->iprn, 3);
            // Exact equality, with no tolerance: the written digits must be enough to give back
            // the same double.
            ASSERT_EQ(inOrder(*b, ni, nj), inOrder(*a, ni, nj));
        }
    }
}
