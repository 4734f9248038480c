// The point boundary-condition package files: the writers' fixed columns,
// what the readers make of a file (and of a broken one), and that a
// written file reads back into the lists it came from.
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <random>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "point_bc_support.h"
#include "support/program_body.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"

using namespace mfbc;

namespace point_bc_files_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Puts a line end after each string, the last one too, so a file that stops in mid-line has to be
// given as a plain string instead.
std::string lines(std::initializer_list<const char*> l) {
    std::string out;
    for (const char* s : l) out += std::string(s) + "\n";
    return out;
}

}  // namespace

// The boundary codes run 0, 1, 2, 3 and 5, with 3 the well and 5 the specified head. Each file
// holds a maximum, then per period a count and its cell lines in ten-character columns. The
// particle form adds the face after a blank.
TEST(PointBcFiles, WritersWriteEachMembersColumns) {
    BcModel model(2, 3, 4, 2);
    zuvtest::ScratchDir dir;
    // The results are joined with a single &, which does not short-circuit, so every package is
    // initialized even if an earlier one fails.
    ASSERT_EQ(mfInitializeRiver() & mfInitializeWell() & mfInitializeDrain() & mfInitializeGeneralHead() &
                  mfInitializeSpecHead(),
              1);
    GridCell* a = model.cell(1, 2, 3);
    GridCell* b = model.cell(2, 3, 4);
    // One value per stress period: the river of cell a gets 1.5, 10, -5 in the first period and
    // -2, 10, 0.25 in the second. Cell b takes the same arrays in rotated order, so a writer that
    // swapped two columns would show.
    const double x[2] = {1.5, -2.0}, y[2] = {10.0, 10.0}, z[2] = {-5.0, 0.25};
    for (int code : {0, 1, 2, 3, 5}) {
        ASSERT_TRUE(mfSetCellBCValues(nullptr, a, code, x, y, z, 1));
        ASSERT_TRUE(mfSetCellBCValues(nullptr, b, code, y, z, x, 1));
    }
    // A stored face code is the file's face number plus one, so 3 is written as 2. Only the first
    // period's record changes; the river of b in the second period keeps 7 and is written as 6.
    mfStressPeriods->rivers->iface = 3;  // cell b, face 2
    // Option and unit share the header's second column: option 1 with unit 30 gives -30, option 2
    // gives 0 whatever the unit, and option 0 writes the unit itself, 44 for the drain. The
    // general head is left as initialized and gives 40.
    mfRiver->cbcOption = 1;
    mfRiver->cbcUnit = 30;
    mfWell->cbcOption = 2;
    mfDrain->cbcOption = 0;
    mfDrain->cbcUnit = 44;
    // The writer goes by this flag and does not compare the lists: the general heads differ
    // between the two periods, yet the second is written as -1 with no cell lines.
    mfStressPeriods->next->ghbUsePrevious = 1;
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> write;
        std::string expected;
    };
    // Cell b was set last and comes first in the lists, so it is written before a. Specified heads
    // are the exception: their new records go to the end, so a comes first. Their header is the
    // maximum alone, and passing true adds no face column.
    const Case cases[] = {
        {"river", [](const std::string& p) { return mfExportRiver(p.c_str(), false); },
         lines({"         2       -30", "         2", "         2         3         4      10.0      -5.0       1.5",
                "         1         2         3       1.5      10.0      -5.0", "         2",
                "         2         3         4      10.0      0.25      -2.0",
                "         1         2         3      -2.0      10.0      0.25"})},
        {"river, particle form", [](const std::string& p) { return mfExportRiver(p.c_str(), true); },
         lines({"         2       -30", "         2", "         2         3         4      10.0      -5.0       1.5 2",
                "         1         2         3       1.5      10.0      -5.0 6", "         2",
                "         2         3         4      10.0      0.25      -2.0 6",
                "         1         2         3      -2.0      10.0      0.25 6"})},
        {"well", [](const std::string& p) { return mfExportWell(p.c_str(), false); },
         lines({"         2         0", "         2", "         2         3         4      10.0",
                "         1         2         3       1.5", "         2", "         2         3         4      10.0",
                "         1         2         3      -2.0"})},
        {"drain, particle form", [](const std::string& p) { return mfExportDrain(p.c_str(), true); },
         lines({"         2        44", "         2", "         2         3         4      10.0      -5.0 6",
                "         1         2         3       1.5      10.0 6", "         2",
                "         2         3         4      10.0      0.25 6",
                "         1         2         3      -2.0      10.0 6"})},
        {"general head reusing", [](const std::string& p) { return mfExportGeneralHead(p.c_str(), false); },
         lines({"         2        40", "         2", "         2         3         4      10.0      -5.0",
                "         1         2         3       1.5      10.0", "        -1"})},
        {"specified head", [](const std::string& p) { return mfExportSpecHead(p.c_str(), true); },
         lines({"         2", "         2", "         1         2         3       1.5      10.0",
                "         2         3         4      10.0      -5.0", "         2",
                "         1         2         3      -2.0      10.0",
                "         2         3         4      10.0      0.25"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes to the same name, so each writer has to replace the file before it;
        // anything left over would show in the comparison.
        const std::string path = dir.file("out.txt");
        ASSERT_TRUE(c.write(path));
        EXPECT_EQ(zuvtest::readWholeFile(path), c.expected);
    }
    // A steady-state model writes every period; an empty package a zero
    // maximum and zero counts.
    ASSERT_EQ(mfInitializeBCF(), 1);
    // With iss set the model is steady, and both of its periods must still be written. Freeing and
    // initializing the package again empties it, so the file is one zero maximum and two zero
    // counts.
    mfBCF->iss = 1;
    mfFreeSpecHead();
    ASSERT_EQ(mfInitializeSpecHead(), 1);
    const std::string path = dir.file("steady.txt");
    ASSERT_TRUE(mfExportSpecHead(path.c_str(), false));
    EXPECT_EQ(zuvtest::readWholeFile(path), lines({"         0", "         0", "         0"}));
    {
        MessageLog log;
        // The folder does not exist, so the file cannot be opened. The writer returns false and
        // names the path as it was passed in.
        EXPECT_FALSE(mfExportWell((dir.file("none") + "/x.wel").c_str(), false));
        EXPECT_TRUE(log.contains(mkStop, "Error opening file: " + dir.file("none") + "/x.wel"));
    }
}

// A well with iface 2 is spread: faceUsed marks its faces, index 0 being face 1, and faceFraction
// holds each one's share of the rate. The other codes are again one above the file's number, so 0
// is written as -1 and 1 as 0.
TEST(PointBcFiles, ParticleFormWellsSpreadOverFacesAreOneLinePerFace) {
    BcModel model(1, 2, 2, 2);
    zuvtest::ScratchDir dir;
    ASSERT_EQ(mfInitializeWell(), 1);
    const double q[2] = {-100.0, -100.0};
    ASSERT_TRUE(mfSetCellBCValues(nullptr, model.cell(1, 1, 2), 3, q, nullptr, nullptr, 1));
    ASSERT_TRUE(mfSetCellBCValues(nullptr, model.cell(1, 2, 2), 3, q, nullptr, nullptr, 1));
    // New wells go to the front of the list, so the second record is the cell added first, (1, 2)
    // in row and column.
    WellCell* spread = mfStressPeriods->wells->next;
    spread->iface = 2;
    // Faces 1 and 3 carry 0.6 and 0.4 of -100, which must appear as two lines of -60 and -40 for
    // one list entry.
    spread->faceUsed[0] = spread->faceUsed[2] = 1;
    spread->faceFraction[0] = 0.6;
    spread->faceFraction[2] = 0.4;
    mfStressPeriods->wells->iface = 0;
    // Both periods hold the same rates, and a set flag would turn the second block into -1.
    // Cleared, it makes the writer print the cells again, now without the spread.
    mfStressPeriods->next->wellUsePrevious = 0;
    const std::string path = dir.file("w.wel");
    ASSERT_TRUE(mfExportWell(path.c_str(), true));
    // The maximum counts lines, not wells: two wells make three lines in the first period, one
    // plain and two for the faces. The second period has no spread well and needs two.
    EXPECT_EQ(zuvtest::readWholeFile(path),
              lines({"         3        40", "         3", "         1         2         2    -100.0 -1",
                     "         1         1         2     -60.0 1", "         1         1         2     -40.0 3",
                     "         2", "         1         2         2    -100.0 0",
                     "         1         1         2    -100.0 0"}));

    // Read back in that form the two face lines are not face lines in the
    // second period, which names the cell once without a face: they stay
    // two wells in every period, so the lists stay parallel.
    bcClear<WellKind>();
    ASSERT_TRUE(BcMember<WellKind>::read(path, true));
    const BcLists got = bcSnapshot<WellKind>();
    ASSERT_EQ(got.periods[0].size(), 3u) << got;
    ASSERT_EQ(got.periods[1].size(), 3u) << got;
    // In the file's order: the well of cell (2, 2), then the face lines.
    const BcEntry& face3 = got.periods[0][2];
    // A single well on face 3 is still kept as a spread one: code 2, with face 3 as its one used
    // face carrying the whole rate.
    EXPECT_EQ(face3.iface, 2);
    EXPECT_EQ(face3.v[0], -40.0);
    EXPECT_EQ(face3.used[2], 1);
    EXPECT_EQ(face3.fraction[2], 1.0);
    // The second period names cell (1, 2) once with -100. That goes to the first of the cell's two
    // wells, and the other, present only to keep the lists parallel, gets 0.
    EXPECT_EQ(got.periods[1][0].v[0], -100.0);
    EXPECT_EQ(got.periods[1][0].iface, 1);
    EXPECT_EQ(got.periods[1][1].v[0], -100.0);
    EXPECT_EQ(got.periods[1][2].v[0], 0.0);  // the period names the cell once
}

namespace {

// Builds one expected entry, with iface as stored and not as in the file. Entries read without a
// face carry 7, or 1 for wells; specified heads have no face and leave it 0.
BcEntry E(int layer, int row, int column, double v0, double v1 = 0.0, double v2 = 0.0, int iface = 0) {
    BcEntry e;
    e.layer = layer, e.row = row, e.column = column;
    e.v[0] = v0, e.v[1] = v1, e.v[2] = v2;
    e.iface = iface;
    return e;
}

constexpr double U = -1.0e37;  // a specified head not given

// One file, how to read it, and the lists it must give. The expected value holds the entries of
// each period, followed by one use-previous flag per period.
struct ReadCase {
    const char* what;
    int code;
    bool face;
    int periods;
    bool steady;
    std::string file;
    BcLists expected;
};

// Turns a code known at run time into the kind type the templates need. The result comes out
// through the captured variable, which stays false if the callback is not run.
bool readMember(int code, const std::string& path, bool face) {
    bool ok = false;
    withKind(code, [&](auto kind) { ok = BcMember<decltype(kind)>::read(path, face); });
    return ok;
}

BcLists snapshotMember(int code) {
    BcLists out;
    withKind(code, [&](auto kind) { out = bcSnapshot<decltype(kind)>(); });
    return out;
}

}  // namespace

TEST(PointBcFiles, ReadersBuildTheListsThePartsDescribe) {
    // In the specified-head case cell (1, 1) ends period 2 at 6. Period 3 names only (2, 1), so
    // (1, 1) starts and ends there at 6. Period 4 has itmp 0, and both cells go back to U. In the
    // steady well case period 3 names only cell (1, 2), so the well of (2, 1) is kept with rate 0.
    const ReadCase cases[] = {
        // Every list keeps the file's order (once each came back reversed).
        {"a cell named twice keeps the file's order", 0, false, 2, false,
         lines({"         1        43", "         3", "         1         1         1        1.        2.        3.",
                "         1         2         2        4.        5.        6.",
                "         1         1         1        7.        8.        9.", "         3",
                "         1         1         1       11.       12.       13.",
                "         1         2         2       14.       15.       16.",
                "         1         1         1       17.       18.       19."}),
         {{{E(1, 1, 1, 1, 2, 3, 7), E(1, 2, 2, 4, 5, 6, 7), E(1, 1, 1, 7, 8, 9, 7)},
           {E(1, 1, 1, 11, 12, 13, 7), E(1, 2, 2, 14, 15, 16, 7), E(1, 1, 1, 17, 18, 19, 7)}},
          {0, 0}}},
        {"a steady model reads every period's block", 3, false, 3, true,
         lines({"         2        46", "         2", "         1         2         1      -10.",
                "         1         1         2      -20.", "        -1", "         1",
                "         1         1         2      -35."}),
         {{{E(1, 2, 1, -10, 0, 0, 1), E(1, 1, 2, -20, 0, 0, 1)},
           {E(1, 2, 1, -10, 0, 0, 1), E(1, 1, 2, -20, 0, 0, 1)},
           {E(1, 2, 1, 0, 0, 0, 1), E(1, 1, 2, -35, 0, 0, 1)}},
          {0, 1, 0}}},
        {"specified heads fill from the previous end head, not after itmp 0", 5, false, 4, false,
         lines({"         2", "         1", "         1         1         1        1.        2.", "         2",
                "         1         2         1        3.        4.", "         1         1         1        5.        6.",
                "         1", "         1         2         1        7.        8.", "         0"}),
         {{{E(1, 1, 1, 1, 2), E(1, 2, 1, U, U)},
           {E(1, 1, 1, 5, 6), E(1, 2, 1, 3, 4)},
           {E(1, 1, 1, 6, 6), E(1, 2, 1, 7, 8)},
           {E(1, 1, 1, U, U), E(1, 2, 1, U, U)}},
          {0, 0, 0, 0}}},
        {"the flow model's form ignores a face column", 1, false, 1, false,
         lines({"         1         0", "         1", "         1         2         2        3.        4. 2"}),
         {{{E(1, 2, 2, 3, 4, 0, 7)}}, {0}}},
        {"particle-form wells on faces 1 and 3 become one spread well", 3, true, 1, false,
         lines({"         2         0", "         2", "         1         1         1      -60.         1",
                "         1         1         1      -40.         3"}),
         {{{[] {
              // The rates add up, -60 + -40 = -100, and each face keeps its share of the sum: 0.6
              // for face 1 at index 0 and 0.4 for face 3 at index 2.
              BcEntry e = E(1, 1, 1, -100, 0, 0, 2);
              e.used[0] = e.used[2] = 1;
              e.fraction[0] = 0.6;
              e.fraction[2] = 0.4;
              return e;
          }()}},
          {0}}},
        {"face shares that cancel give no rate and equal fractions", 3, true, 1, false,
         lines({"         2         0", "         2", "         1         2         2        5.         2",
                "         1         2         2       -5.         6"}),
         {{{[] {
              // 5 and -5 add up to 0, so shares cannot be found by dividing by the sum. Faces 2
              // and 6, at indexes 1 and 5, get one half each.
              BcEntry e = E(1, 2, 2, 0, 0, 0, 2);
              e.used[1] = e.used[5] = 1;
              e.fraction[1] = e.fraction[5] = 0.5;
              return e;
          }()}},
          {0}}},
        {"the flow model's form reads a particle-form well file with face 0", 3, false, 1, false,
         lines({"         2         0", "         2", "         1         1         1      -60.         1",
                "         1         1         1      -40.         3"}),
         {{{E(1, 1, 1, -60, 0, 0, 1), E(1, 1, 1, -40, 0, 0, 1)}}, {0}}},
        {"a final cell line without a line end", 2, false, 1, false,
         "         1         0\n         1\n         1         1         1       12.       0.5",
         {{{E(1, 1, 1, 12, 0.5, 0, 7)}}, {0}}},
        {"an itmp above the maximum is read in full", 0, false, 1, false,
         lines({"         1       -30", "         2", "         1         1         1        1.        1.        1.",
                "         1         2         1        2.        2.        2."}),
         {{{E(1, 1, 1, 1, 1, 1, 7), E(1, 2, 1, 2, 2, 2, 7)}}, {0}}},
        {"a first period reusing, then none", 3, false, 2, false, lines({"         0         0", "        -1", "         0"}),
         {{{}, {}}, {1, 0}}},
        {"a period equal to its predecessor reuses it; faces are not compared", 0, true, 2, false,
         lines({"         1         0", "         1", "         1         1         1        1.        2.        3. 2",
                "         1", "         1         1         1        1.        2.        3. 4"}),
         {{{E(1, 1, 1, 1, 2, 3, 3)}, {E(1, 1, 1, 1, 2, 3, 5)}}, {0, 1}}},
        {"reusing periods copy values after the last period, not faces", 0, true, 3, false,
         lines({"         1         0", "         1", "         1         1         1        1.        2.        3. 1",
                "        -1", "         1", "         1         2         2        4.        5.        6. 0"}),
         {{{E(1, 1, 1, 1, 2, 3, 2), E(1, 2, 2, 0, 0, 0, 7)},
           {E(1, 1, 1, 1, 2, 3, 7), E(1, 2, 2, 0, 0, 0, 7)},
           {E(1, 1, 1, 0, 0, 0, 7), E(1, 2, 2, 4, 5, 6, 1)}},
          {0, 1, 0}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own number of periods, so the model is built anew and nothing read
        // by an earlier case remains in the lists.
        BcModel model(1, 2, 2, c.periods);
        zuvtest::ScratchDir dir;
        if (c.steady) {
            ASSERT_EQ(mfInitializeBCF(), 1);
            mfBCF->iss = 1;
            // The flags are set beforehand in every period, while the file expects 0, 1, 0. The
            // reader must therefore clear the flags of the first and third periods itself, not
            // just set the second.
            for (StressPeriod* p = mfStressPeriods; p; p = p->next) p->wellUsePrevious = 1;
        }
        const std::string path = dir.write("in.txt", c.file);
        ASSERT_TRUE(readMember(c.code, path, c.face));
        EXPECT_EQ(snapshotMember(c.code), c.expected);
    }
}

TEST(PointBcFiles, ReadersKeepTheHeaderAndTheFileName) {
    BcModel model(1, 2, 2, 1);
    zuvtest::ScratchDir dir;
    struct Case {
        const char* header;
        int option, unit;
    };
    // The second header column in reverse: 0 becomes option 2 with the package's default unit, a
    // negative number option 1 with its absolute value, and a positive one option 0 with the
    // number as unit.
    const Case cases[] = {{"         5         0", 2, 43}, {"         5       -30", 1, 30}, {"         5        31", 0, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The package is dropped before each read, so option and unit cannot be left over from the
        // case before.
        mfFreeRiver();
        ASSERT_TRUE(BcMember<RiverKind>::read(dir.write("x.riv", lines({c.header, "         0"})), false));
        EXPECT_EQ(mfRiver->mxrivr, 5);
        EXPECT_EQ(mfRiver->cbcOption, c.option);
        EXPECT_EQ(mfRiver->cbcUnit, c.unit);
        // Only the file name is kept, without the folder it was read from.
        EXPECT_EQ(mfRiver->rivFile, "x.riv");
        ASSERT_TRUE(mfExportRiver(dir.file("y.riv").c_str(), false));
        // Just the second column is compared. The first would not agree: mxrivr is 5, but the
        // lists are empty, and the writers take the maximum from the lists.
        EXPECT_EQ(zuvtest::readWholeFile(dir.file("y.riv")).substr(10, 10), std::string(c.header).substr(10, 10));
    }
    // Default units in the order of the checks below: river, drain, general head, well.
    const int defaults[] = {43, 44, 45, 46};
    // The river package still holds option 0 and unit 31 from the last header, so reading a 0 here
    // must put the default 43 back over an existing value.
    for (int code : {0, 1, 2, 3}) {
        ASSERT_TRUE(readMember(code, dir.write("z.txt", lines({"         0         0", "         0"})), false));
    }
    EXPECT_EQ(mfRiver->cbcUnit, defaults[0]);
    EXPECT_EQ(mfDrain->cbcUnit, defaults[1]);
    EXPECT_EQ(mfGeneralHead->cbcUnit, defaults[2]);
    EXPECT_EQ(mfWell->cbcUnit, defaults[3]);
    EXPECT_EQ(mfWell->welFile, "z.txt");
}

TEST(PointBcFiles, BrokenFilesFailWithTheMembersMessage) {
    struct Case {
        int code;
        bool face;
        std::string file;
        const char* message;
        std::size_t kept = 0;  // entries stored before the failure stay
    };
    const Case cases[] = {
        {0, false, "", "Error reading f.txt. Premature end of file. Cannot read line containing mxrivr, irivcb."},
        {0, false, "  x\n", "Error reading f.txt at line 1. Failed reading mxrivr."},
        {0, false, "         1\n", "Error reading f.txt at line 1. Failed reading irivcb."},
        {3, false, "         1         0\n", "Premature end of file. Cannot read line containing itmp."},
        {3, false, "         1         0\n       abc\n", "at line 2. Failed reading itmp."},
        {3, false, "         1         0\n         2\n         1         1         1       -5.\n",
         "Premature end of file. Cannot read line containing layer, row, column, Q.", 1},
        {3, true, "         1         0\n         1\n", "Cannot read line containing layer, row, column, Q, iface."},
        {2, false, "         1         0\n         1\n",
         "Cannot read line containing layer, row, column, boundary head, cond."},
        {2, true, "         1         0\n         1\n",
         "Cannot read line containing layer, row, column, boundary head, cond, iface."},
        {2, false, "         1         0\n         1\n         1         1         1         x        1.\n",
         "at line 3. Failed reading head."},
        {1, false, "         1         0\n         1\n         1         1         1        1.\n",
         "at line 3. Failed reading cond."},
        {1, true, "         1         0\n         1\n", "layer, row, column, elevation, cond, iface."},
        {1, false, "         1         0\n         1\n         1         1         1        1.          \n",
         "at line 3. Failed reading cond."},
        {0, false, "         1         0\n         1\n         x         1         1        1.        1.        1.\n",
         "at line 3. Failed reading layer."},
        {0, false, "         1         0\n         1\n         1                   1        1.        1.        1.\n",
         "at line 3. Failed reading row."},
        {0, false, "         1         0\n         1\n         1         1\n", "at line 3. Failed reading column."},
        {0, false, "         1         0\n         1\n         1         1         1        1.        1.\n",
         "at line 3. Failed reading rbot."},
        {0, true, "         1         0\n         1\n         1         1         1        1.        1.        1.\n",
         "at line 3. Failed reading iface."},
        {0, false, "         1         0\n         1\n         1         1         1         s        1.        1.\n",
         "at line 3. Failed reading stage."},
        {3, false, "         1         0\n         1\n         1         9         1       -5.\n",
         "at line 3. Layer, row or column outside the grid."},
        {3, false, "         1         0\n         1\n         2         1         1       -5.\n",
         "at line 3. Layer, row or column outside the grid."},
        {5, false, "", "Cannot read line containing mxchd."},
        {5, false, "         1\n         1\n", "Cannot read line containing layer, row, column, start head, end head."},
        {5, false, "         1\n         1\n         1         1         1        1.\n", "Failed reading end head."},
        {5, false, "         1\n         1\n         1         1         1        1O        1.\n",
         "Failed reading start head."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // One period and a fresh model per case, so the entry counts below come from this file
        // alone.
        BcModel model(1, 2, 2, 1);
        zuvtest::ScratchDir dir;
        MessageLog log;
        EXPECT_FALSE(readMember(c.code, dir.write("f.txt", c.file), c.face));
        // The listed messages are partly fragments, so the check looks for them inside the logged
        // text. On a mismatch the last logged message is printed.
        EXPECT_TRUE(log.contains(mkStop, c.message)) << (log.entries().empty() ? "" : log.entries().back().second);
        // Nothing is stored for a line that failed, nothing rolled back.
        for (const auto& period : snapshotMember(c.code).periods) EXPECT_EQ(period.size(), c.kept);
    }
    BcModel model(1, 2, 2, 1);
    MessageLog log;
    // A file that cannot be opened is reported with its full path, unlike the reading errors
    // above, which give the bare file name.
    EXPECT_FALSE(readMember(0, "/nonexistent/zuv/f.riv", false));
    EXPECT_TRUE(log.contains(mkStop, "Error opening file: /nonexistent/zuv/f.riv"));
}

namespace {

// ---- The line-by-line reading the readers must match ----------------------------------------

// Reads a file as the package files were first described: every line through
// mfSetNextCellBC, which compares the whole lists after each line and walks
// the list for the cell's record.
template <typename K>
void referenceRead(const std::string& text, bool face) {
    // Splits the text at line ends. A last line without one is still taken, and a final line end
    // adds no empty row.
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        rows.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    // Returns the ten-character column n, counted from 0, or an empty string if the row is too
    // short. The number conversions below throw on an empty string, so this reader is for
    // well-formed files only.
    auto field = [](const std::string& row, int n) { return row.size() > std::size_t(n) * 10 ? row.substr(std::size_t(n) * 10, 10) : std::string(); };
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // One counter per grid cell, passed along with every line of a period. It goes back to zero
    // for each period, so a cell's second line in one period is told from its first line in the
    // next.
    std::vector<int> counts(static_cast<std::size_t>(ni * nj * nk), 0);
    // Starts at 1 to skip the header, which has no effect on the lists.
    std::size_t row = 1;
    std::vector<StressPeriod*> periods = BcModel::periods();
    for (std::size_t p = 0; p < periods.size(); ++p) {
        std::fill(counts.begin(), counts.end(), 0);
        const int itmp = std::stoi(rows[row++]);
        K::usePrevious(periods[p]) = itmp < 0;
        // Wells copy a reused period as soon as its itmp is read, and in the particle form take
        // the face code along. The other packages copy values only, once the whole file is read. A
        // first period has no predecessor and copies nothing.
        if (itmp < 0 && K::code == 3 && p > 0) {
            typename K::Cell* t = K::list(periods[p]);
            // Walks both lists in step, which relies on every period holding the same cells in the
            // same order.
            for (typename K::Cell* f = K::list(periods[p - 1]); f && t; f = f->next, t = t->next) {
                K::value(t, 0) = K::value(f, 0);
                if constexpr (K::hasIface) {
                    if (face) t->iface = f->iface;
                }
            }
        }
        // A negative itmp runs no turn here, so a reused period consumes just its own line.
        for (int n = 0; n < itmp; ++n) {
            const std::string& r = rows[row++];
            double v[3] = {};
            for (int f = 0; f < K::valueCount; ++f) v[f] = std::stod(field(r, 3 + f));
            // The face follows the last value column and need not be aligned. Without it a well
            // takes face 0 and the rest face 6; with the one added in the call below they are
            // stored as 1 and 7.
            const int iface = face ? std::stoi(r.substr(std::size_t(3 + K::valueCount) * 10)) : (K::code == 3 ? 0 : 6);
            ASSERT_TRUE(mfSetNextCellBC(periods[p], std::stoi(field(r, 1)), std::stoi(field(r, 2)), std::stoi(field(r, 0)),
                                        K::code, &v[0], &v[1], &v[2], counts.data(), iface + 1));
        }
        if constexpr (K::code == 5) {
            // Runs after all lines of the period, when a start head still at -1.0e37 means the
            // cell was not named. Start and end head both take the cell's end head of the period
            // before. Since that period has been filled already, a head carries on through several
            // periods.
            if (itmp > 0 && p > 0)
                for (SpecHeadCell* c = periods[p]->specHeads; c; c = c->next) {
                    if (c->shead != -1.0e37) continue;
                    for (SpecHeadCell* b = periods[p - 1]->specHeads; b; b = b->next)
                        if (b->cell == c->cell) {
                            // Takes the first record of the cell and stops, as specified heads are
                            // told apart by cell alone.
                            c->shead = c->ehead = b->ehead;
                            break;
                        }
                }
        }
    }
    if (K::code != 3)
        for (std::size_t p = 1; p < periods.size(); ++p)
            if (K::usePrevious(periods[p])) {
                // Periods are taken in rising order, so in a run of reused periods each copies
                // from one that is already complete. Face codes stay as they are.
                typename K::Cell* t = K::list(periods[p]);
                for (typename K::Cell* f = K::list(periods[p - 1]); f && t; f = f->next, t = t->next)
                    for (int n = 0; n < K::valueCount; ++n) K::value(t, n) = K::value(f, n);
            }
}

// A random file of five periods on 12 cells: reused periods, empty ones,
// periods repeating their predecessor's lines, cells named several times.
std::string randomFile(std::mt19937& rng, int values, bool face) {
    // Takes the remainder of the raw generator output. The mt19937 sequence is fixed by the C++
    // standard, while the library's distributions are not, so a seed gives the same file
    // everywhere.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%10d%10d\n", 6, 0);
    out += line;
    std::vector<std::string> previous;
    for (int p = 0; p < 5; ++p) {
        // Out of 20 draws, 3 reuse the previous period, 2 give an empty one, 5 repeat the last
        // written block line for line, and 10 make a new block. With no block to repeat, a new one
        // is made as well.
        const int r = pick(20);
        if (r < 3) {
            out += "        -1\n";
            // Leaves previous untouched, so a period after a reused one can still repeat the block
            // from before it.
            continue;
        }
        std::vector<std::string> block;
        if (r < 5) {
            block.clear();
        } else if (r < 10 && !previous.empty()) {
            block = previous;
        } else {
            const int n = 1 + pick(6);
            for (int k = 0; k < n; ++k) {
                // Two layers, two rows and three columns must match the grid of
                // compareWithReference; a larger number would fall outside it. With up to six
                // lines on 12 cells, a cell is often named twice.
                std::snprintf(line, sizeof line, "%10d%10d%10d", 1 + pick(2), 1 + pick(2), 1 + pick(3));
                std::string s = line;
                for (int v = 0; v < values; ++v) {
                    // Gives 0.00 to 3.50 in steps of one half, which two decimals and a double
                    // both hold exactly, so the lists can be compared for equality.
                    std::snprintf(line, sizeof line, "%10.2f", pick(8) * 0.5);
                    s += line;
                }
                // Face numbers from -1 to 6, set after a single blank and not in a ten-character
                // column.
                if (face) s += " " + std::to_string(pick(8) - 1);
                block.push_back(s);
            }
        }
        std::snprintf(line, sizeof line, "%10d\n", static_cast<int>(block.size()));
        out += line;
        for (const std::string& s : block) out += s + "\n";
        previous = block;
    }
    return out;
}

template <typename K>
void compareWithReference(bool face, int seeds) {
    for (int seed = 0; seed < seeds; ++seed) {
        SCOPED_TRACE(seed);
        BcModel model(2, 2, 3, 5);
        zuvtest::ScratchDir dir;
        // The code is part of the seed, so the packages do not all run on the same sequence of
        // draws.
        std::mt19937 rng(static_cast<unsigned>(seed * 7919 + K::code));
        const std::string text = randomFile(rng, K::valueCount, face);
        // Both readings go through the same model: the expected lists are copied out and the model
        // cleared before the reader under test sees the same text.
        referenceRead<K>(text, face);
        const BcLists expected = bcSnapshot<K>();
        bcClear<K>();
        ASSERT_TRUE(BcMember<K>::read(dir.write("r.txt", text), face));
        ASSERT_EQ(bcSnapshot<K>(), expected) << text;
    }
}

}  // namespace

TEST(PointBcFiles, ReadersMatchTheLineByLineReadingOnRandomFiles) {
    compareWithReference<RiverKind>(false, 60);
    compareWithReference<RiverKind>(true, 60);
    compareWithReference<DrainKind>(false, 40);
    compareWithReference<DrainKind>(true, 40);
    compareWithReference<GeneralHeadKind>(false, 40);
    compareWithReference<GeneralHeadKind>(true, 40);
    // Wells are compared without faces only. The reference gives each line its own record, while
    // the reader joins a cell's face lines into one spread well in the particle form. Specified
    // heads have no face column at all.
    compareWithReference<WellKind>(false, 60);
    compareWithReference<SpecHeadKind>(false, 60);
}

namespace {

// Random lists of five periods: repeated cells (unique ones for specified
// heads, which a file tells apart by cell alone, and for wells spread over
// faces), values exact in the files' fields, some periods equal to their
// predecessor and the use-previous bytes set exactly there. Face codes are
// those a read gives back: in the flow model's form the default ones, and
// in reused periods the ones a reuse copy leaves.
template <typename K>
void randomLists(std::mt19937& rng, bool face) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<StressPeriod*> periods = BcModel::periods();
    const int entries = 1 + pick(7);
    // One slot for each of the 12 grid cells: 0 is free, 1 holds an ordinary entry, 2 a spread
    // well.
    std::vector<int> taken(12, 0);
    // Grows with every value handed out, so values do not repeat by chance and a record that ends
    // up in the wrong place shows.
    double next = 1.0;
    for (int e = 0; e < entries; ++e) {
        int id = pick(12);
        // About a third of the particle-form wells are spread over faces.
        const bool spread = K::code == 3 && face && pick(3) == 0;
        if (K::code == 5 || spread) {
            // Moves on from a taken cell to the next, going from 11 back to 0. With at most seven
            // entries on 12 cells there is always a free one to find.
            int tries = 0;
            while (taken[std::size_t(id)] && tries++ < 24) id = (id + 1) % 12;
            if (taken[std::size_t(id)]) continue;
        }
        taken[std::size_t(id)] = spread ? 2 : 1;
        // Splits the number into three coordinates, so each id gives another cell: 7 gives 2, 2,
        // 1. The middle one is the column, the only direction with three cells.
        GridCell* cell = gdGet3DGridCell(1 + id / 6 % 2, 1 + id % 3, 1 + id / 3 % 2);
        ASSERT_NE(cell, nullptr);
        // The cell gets a record in every period, not just one, which keeps the lists parallel for
        // the copying further down.
        ASSERT_TRUE(mfbc::addToEveryPeriod<K>(cell));
        // Ordinary wells get only 0 or 1, since a face from 1 to 6 would be read back as a spread
        // well. The other packages use the whole range 0 to 7, written as -1 to 6.
        const int code = K::code == 3 ? (spread ? 2 : pick(2)) : pick(8);
        // Adding 1 to 5 before the remainder makes the second face differ from the first: 4 with a
        // draw of 3 gives (4 + 1 + 3) % 6 = 2. Both are drawn outside the loop, so the well uses
        // the same faces in every period.
        const int f1 = pick(6), f2 = (f1 + 1 + pick(5)) % 6;
        for (StressPeriod* p : periods) {
            // The record just added is at the front of the list, but at the end for specified
            // heads, hence the walk to the last one.
            typename K::Cell* c = K::list(p);
            if (K::code == 5)
                while (c->next) c = c->next;
            // Quarters need at most two decimals, so the written field gives back the same double.
            for (int n = 0; n < K::valueCount; ++n) K::value(c, n) = (next += 1.0) / 4.0;
            if constexpr (K::hasIface) {
                c->iface = face ? code : (K::code == 3 ? 1 : 7);
                if constexpr (K::code == 3) {
                    if (spread) {
                        // Both shares are whole and negative, so the sum cannot be zero and the
                        // divisions are defined. With next at 4 they are -5 and -6: q becomes -11,
                        // replacing the rate set above, and the fractions 5/11 and 6/11.
                        const double s1 = -(next += 1.0), s2 = -(next += 1.0);
                        c->q = s1 + s2;
                        c->faceUsed[f1] = c->faceUsed[f2] = 1;
                        c->faceFraction[f1] = s1 / c->q;
                        c->faceFraction[f2] = s2 / c->q;
                    }
                }
            }
        }
    }
    for (std::size_t p = 1; p < periods.size(); ++p) {
        // About one period in three becomes a copy of its predecessor. Going forward, a copy can
        // be copied again, which gives runs of equal periods.
        if (pick(3) != 0) continue;
        typename K::Cell* t = K::list(periods[p]);
        for (typename K::Cell* f = K::list(periods[p - 1]); f; f = f->next, t = t->next) {
            // The whole record is overwritten, its link included. Without putting the link back,
            // this period's list would run on into the previous period's records.
            typename K::Cell* keep = t->next;
            *t = *f;
            t->next = keep;
            if constexpr (K::hasIface) {
                // A reuse copy carries faces only for particle-form wells. Elsewhere the reader
                // leaves the default code, so the lists must hold it too or they would not come
                // back equal.
                if (K::code != 3 || !face) t->iface = K::code == 3 ? 1 : 7;
            }
        }
    }
    // Done last, because each flag depends on the finished lists of two neighbouring periods. The
    // first period has no predecessor and passes null.
    for (std::size_t p = 0; p < periods.size(); ++p)
        mfiUpdateUsePreviousFlags(p ? periods[p - 1] : nullptr, periods[p], K::code);
}

template <typename K>
void roundTrips(bool face, int seeds) {
    for (int seed = 0; seed < seeds; ++seed) {
        SCOPED_TRACE(seed);
        BcModel model(2, 2, 3, 5);
        zuvtest::ScratchDir dir;
        // The form goes into the seed as well, so the flow and particle forms run on different
        // lists.
        std::mt19937 rng(static_cast<unsigned>(seed * 104729 + K::code * 31 + face));
        ASSERT_EQ(mfInitializeRiver() & mfInitializeDrain() & mfInitializeGeneralHead() & mfInitializeWell() &
                      mfInitializeSpecHead(),
                  1);
        randomLists<K>(rng, face);
        const BcLists original = bcSnapshot<K>();
        const std::string first = dir.file("1.txt"), second = dir.file("2.txt"), third = dir.file("3.txt");
        // Write, clear, read, twice over. Clearing before each read makes sure the lists come from
        // the file and not from memory. The lists are compared after the second read, and the
        // third file against the first.
        ASSERT_TRUE(BcMember<K>::write(first, face));
        bcClear<K>();
        ASSERT_TRUE(BcMember<K>::read(first, face));
        ASSERT_TRUE(BcMember<K>::write(second, face));
        bcClear<K>();
        ASSERT_TRUE(BcMember<K>::read(second, face));
        EXPECT_EQ(bcSnapshot<K>(), original) << zuvtest::readWholeFile(first);
        ASSERT_TRUE(BcMember<K>::write(third, face));
        EXPECT_EQ(zuvtest::readWholeFile(third), zuvtest::readWholeFile(first));
    }
}

}  // namespace

TEST(PointBcFiles, RandomListsComeBackAfterTwoReadsInBothForms) {
    for (bool face : {false, true}) {
        SCOPED_TRACE(face ? "particle form" : "flow form");
        roundTrips<RiverKind>(face, 40);
        roundTrips<DrainKind>(face, 30);
        roundTrips<GeneralHeadKind>(face, 30);
        roundTrips<WellKind>(face, 60);
    }
    // Stands outside the loop because specified heads have no face column, so there is just one
    // form to test.
    roundTrips<SpecHeadKind>(false, 40);
}

namespace {

// ---- The USGS example problems ------------------------------------------------------------

const std::string kMf88 = zuvtest::testData("modflow-data/mf88/");

// The tables a listing file prints of one package, per stress period: the
// title line "<n> <title>", a heading, a rule and n rows "layer row column
// values... number"; "REUSING <reused> FROM LAST STRESS PERIOD" repeats the
// previous period's table.
std::vector<std::vector<std::vector<double>>> listingTables(const std::string& path, const std::string& title,
                                                            const std::string& reused) {
    std::vector<std::string> rows;
    {
        std::istringstream in(zuvtest::readWholeFile(path));
        std::string row;
        while (std::getline(in, row)) rows.push_back(row);
    }
    std::vector<std::vector<std::vector<double>>> periods;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        // Each such heading opens a new, empty table. Lines before the first one belong to no
        // period and are passed over.
        if (row.find("STRESS PERIOD NO.") != std::string::npos) periods.emplace_back();
        if (periods.empty()) continue;
        // A reused period prints no table of its own, so it takes a copy of the one before; the
        // first period has none to copy.
        if (row.find("REUSING " + reused + " FROM LAST") != std::string::npos && periods.size() > 1)
            periods.back() = periods[periods.size() - 2];
        if (row.size() < 2) continue;
        // Leaves out the first character, the carriage control column of FORTRAN printer output.
        std::istringstream words(row.substr(1));
        int count = 0;
        std::string rest;
        if (!(words >> count)) continue;
        std::getline(words, rest);
        // The title has to follow the count after exactly one blank and fill the rest of the line,
        // so text that merely mentions it is not taken for a table.
        if (rest != " " + title) continue;
        for (int n = 0; n < count; ++n) {
            // The title is at r, the heading at r + 1 and the rule at r + 2, so the rows start at
            // r + 3. A listing cut short makes at() throw.
            std::istringstream values(rows.at(r + 3 + std::size_t(n)));
            std::vector<double> v;
            double x = 0.0;
            while (values >> x) v.push_back(x);
            v.pop_back();  // the row's number
            periods.back().push_back(v);
        }
    }
    return periods;
}

template <typename K>
void checkAgainstListing(const char* file, int nlay, int nrow, int ncol, int nper, const char* listing,
                         const char* title, const char* reused) {
    SCOPED_TRACE(file);
    BcModel model(nlay, nrow, ncol, nper);
    zuvtest::ScratchDir dir;
    ASSERT_TRUE(BcMember<K>::read(kMf88 + file, false));
    const BcLists read = bcSnapshot<K>();
    const auto tables = listingTables(kMf88 + listing, title, reused);
    // This proves only that the period headings were found. A misspelt title would still give the
    // right number of tables, all empty, which is why someRows is checked at the end.
    ASSERT_EQ(tables.size(), std::size_t(nper));
    bool someRows = false;
    for (int p = 0; p < nper; ++p) {
        SCOPED_TRACE(p + 1);
        // Every printed row is an entry of the period; the entries it does not
        // print are those of other periods, at zero in a period without them.
        std::vector<bool> matched(read.periods[std::size_t(p)].size(), false);
        for (const std::vector<double>& row : tables[std::size_t(p)]) {
            someRows = true;
            ASSERT_EQ(row.size(), std::size_t(3 + K::valueCount));
            bool found = false;
            for (std::size_t e = 0; e < matched.size() && !found; ++e) {
                const BcEntry& entry = read.periods[std::size_t(p)][e];
                // An entry is used up once it has matched, so a cell printed twice needs two
                // entries and not the same one twice.
                if (matched[e] || entry.layer != row[0] || entry.row != row[1] || entry.column != row[2]) continue;
                // The listing prints rounded values, so the tolerance is relative above 1 and
                // absolute below: 0.1 for a value of 1000, 0.0001 for 0.02.
                bool same = true;
                for (int v = 0; v < K::valueCount; ++v)
                    same = same && std::abs(entry.v[v] - row[std::size_t(3 + v)]) <= 1e-4 * std::max(1.0, std::abs(row[std::size_t(3 + v)]));
                if (same) matched[e] = found = true;
            }
            EXPECT_TRUE(found) << row[0] << " " << row[1] << " " << row[2];
        }
        for (std::size_t e = 0; e < matched.size(); ++e) {
            if (matched[e]) continue;
            for (int v = 0; v < K::valueCount; ++v) EXPECT_EQ(read.periods[std::size_t(p)][e].v[v], 0.0);
        }
    }
    EXPECT_TRUE(someRows);

    // Written and put through two more reads: the lists come back and the
    // third file equals the first.
    const std::string first = dir.file("1"), second = dir.file("2"), third = dir.file("3");
    // Real input has values that were not chosen to suit the writers' fields, so this shows that
    // they too survive being written and read twice.
    ASSERT_TRUE(BcMember<K>::write(first, false));
    bcClear<K>();
    ASSERT_TRUE(BcMember<K>::read(first, false));
    ASSERT_TRUE(BcMember<K>::write(second, false));
    bcClear<K>();
    ASSERT_TRUE(BcMember<K>::read(second, false));
    EXPECT_EQ(bcSnapshot<K>(), read);
    ASSERT_TRUE(BcMember<K>::write(third, false));
    EXPECT_EQ(zuvtest::readWholeFile(third), zuvtest::readWholeFile(first));
}

}  // namespace

TEST(PointBcFiles, UsgsExampleFilesReadAsTheirListingsPrintThem) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.wel");
    checkAgainstListing<WellKind>("twri.wel", 3, 15, 15, 1, "twri.lst", "WELLS", "WELLS");
    checkAgainstListing<DrainKind>("twri.drn", 3, 15, 15, 1, "twri.lst", "DRAINS", "DRAINS");
    checkAgainstListing<RiverKind>("bcf2ss.riv", 2, 10, 15, 2, "bcf2ss.lst", "RIVER REACHES", "RIVER REACHES");
    checkAgainstListing<WellKind>("bcf2ss.wel", 2, 10, 15, 2, "bcf2ss.lst", "WELLS", "WELLS");
    // The table title and the wording of the reuse line differ for this package, which is why they
    // are passed separately.
    checkAgainstListing<GeneralHeadKind>("restest.ghb", 1, 12, 12, 3, "restest.lst", "HEAD-DEPENDENT BOUNDARY NODES",
                                         "HEAD-DEPENDENT BOUNDS");
}

#ifdef ZUV_LIST_READER
namespace {

// The lines a file must hold for the lists, as the FORTRAN program prints
// them after reading the file: one per entry, a spread well one per face.
template <typename K>
std::vector<std::vector<double>> expectedRecords(bool face, int* maximum) {
    // Two sorts of record in one list, told apart by length: two numbers for a period, its itmp
    // and number, and seven for a cell line. The seven are layer, row, column, three value places
    // and the face, with unused places at 0.
    std::vector<std::vector<double>> out;
    *maximum = -1;
    int period = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ++period;
        std::vector<std::vector<double>> lines;
        for (typename K::Cell* c = K::list(p); c; c = c->next) {
            std::vector<double> row = {double(c->cell->k), double(c->cell->i), double(c->cell->j), 0, 0, 0, 0};
            for (int n = 0; n < K::valueCount; ++n) row[std::size_t(3 + n)] = K::value(c, n);
            if constexpr (K::hasIface) {
                if (face) row[6] = c->iface - 1;
                if constexpr (K::code == 3) {
                    if (face && c->iface == 2) {
                        // A spread well gives one line per used face with that face's part of the
                        // rate: -100 at 0.6 is -60. The continue after the loop keeps the well
                        // from being added once more as a whole.
                        for (int f = 0; f < 6; ++f) {
                            if (!c->faceUsed[f]) continue;
                            row[3] = c->q * c->faceFraction[f];
                            row[6] = f + 1;
                            lines.push_back(row);
                        }
                        continue;
                    }
                }
            }
            lines.push_back(row);
        }
        // The first period sets the maximum, as parallel lists have the same length throughout.
        // Particle-form wells can need a different number of lines in each period, so there the
        // largest counts. Reused periods are included, as this comes before the flag check.
        if (*maximum < 0 || (face && K::code == 3 && int(lines.size()) > *maximum)) *maximum = int(lines.size());
        if (K::usePrevious(p)) {
            out.push_back({-1.0, double(period)});
            continue;
        }
        out.push_back({double(lines.size()), double(period)});
        for (auto& l : lines) out.push_back(l);
    }
    return out;
}

template <typename K>
void readByFortran(const char* kind, bool face, int seeds) {
    for (int seed = 0; seed < seeds; ++seed) {
        SCOPED_TRACE(seed);
        BcModel model(2, 2, 3, 5);
        zuvtest::ScratchDir dir;
        ASSERT_EQ(mfInitializeRiver() & mfInitializeDrain() & mfInitializeGeneralHead() & mfInitializeWell() &
                      mfInitializeSpecHead(),
                  1);
        std::mt19937 rng(static_cast<unsigned>(seed * 613 + K::code * 7 + face));
        randomLists<K>(rng, face);
        const std::string file = dir.file("in.txt"), out = dir.file("out.txt");
        ASSERT_TRUE(BcMember<K>::write(file, face));
        // Passes the package, the five periods and the form as arguments, the written file as
        // standard input, and sends what the program prints to a second file. The quotes allow for
        // blanks in the paths.
        const std::string command = std::string("\"") + ZUV_LIST_READER + "\" " + kind + " 5 " + (face ? "1" : "0") +
                                    " < \"" + file + "\" > \"" + out + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << zuvtest::readWholeFile(file);
        std::istringstream printed(zuvtest::readWholeFile(out));
        int maximum = 0;
        const auto expected = expectedRecords<K>(face, &maximum);
        std::string word;
        int mx = 0;
        printed >> word >> mx;
        ASSERT_EQ(word, "MAX");
        EXPECT_EQ(mx, maximum);
        // Steps over the second header number without checking it. Specified heads have none, and
        // reading one there would swallow the next word.
        if (K::code != 5) printed >> mx;
        for (const std::vector<double>& e : expected) {
            if (e.size() == 2) {
                int p = 0, itmp = 0;
                printed >> word >> p >> itmp;
                ASSERT_EQ(word, "PERIOD");
                EXPECT_EQ(p, int(e[1]));
                EXPECT_EQ(itmp, int(e[0]));
                continue;
            }
            double v[7];
            for (double& x : v) printed >> x;
            ASSERT_TRUE(printed) << zuvtest::readWholeFile(file);
            // Not compared for equality, since the rate of a spread well is a product of the total
            // and a rounded fraction.
            for (int n = 0; n < 7; ++n) EXPECT_NEAR(v[n], e[std::size_t(n)], 1e-9 * std::max(1.0, std::abs(e[std::size_t(n)])));
        }
        // One more read has to fail, otherwise the program found more records than the lists hold.
        printed >> word;
        EXPECT_FALSE(printed) << "left over: " << word;
    }
}

}  // namespace

TEST(PointBcFiles, AFortranProgramReadsEveryWrittenFileAsTheListsSay) {
    for (bool face : {false, true}) {
        readByFortran<RiverKind>("RIV", face, 8);
        readByFortran<DrainKind>("DRN", face, 8);
        readByFortran<GeneralHeadKind>("GHB", face, 8);
        readByFortran<WellKind>("WEL", face, 12);
    }
    // Only the form without faces, as specified heads have no face column.
    readByFortran<SpecHeadKind>("CHD", false, 8);
}
#endif

TEST(PointBcFiles, ALargeFileWithCellsNamedAgainAndAgainReadsInFull) {
    BcModel model(1, 10, 10, 2);
    zuvtest::ScratchDir dir;
    std::string text = lines({"       100         0", "       100"});
    char line[64];
    for (int n = 0; n < 100; ++n) {
        // The 100 numbers cover the 10 by 10 grid once: 37 is row 4, column 8.
        std::snprintf(line, sizeof line, "%10d%10d%10d%10d\n", 1, 1 + n / 10, 1 + n % 10, -n);
        text += line;
    }
    // A provisional count, raised to 800 below. As it stands it has the same text as the first
    // period's count.
    text += "       100\n";
    for (int r = 0; r < 8; ++r)  // cells named again and again: 800 lines, over 30000 bytes
        for (int n = 0; n < 100; ++n) {
            std::snprintf(line, sizeof line, "%10d%10d%10d%10d\n", 1, 1 + n / 10, 1 + n % 10, n);
            text += line;
        }
    // The first period's count starts at position 21, after the 21 characters of the header, so
    // searching from 30 passes it and finds the second. The new text is equally long, so nothing
    // else shifts.
    text.replace(text.find("       100\n", 30), 11, "       800\n");
    // Makes sure the file is big enough for the reader's progress display; 900 lines of 41
    // characters alone are 36900.
    ASSERT_GT(text.size(), 30000u);
    const std::string path = dir.write("big.wel", text);
    {
        MessageLog log;
        ASSERT_TRUE(BcMember<WellKind>::read(path, false)) << (log.entries().empty() ? "" : log.entries()[0].second);
        // The header promises 100 at most and the second period has 800, which must bring no
        // message.
        EXPECT_TRUE(log.entries().empty());
        // Each of the 100 cells is named eight times, and every line keeps an entry of its own.
        EXPECT_EQ(bcSnapshot<WellKind>().periods[1].size(), 800u);
    }
}

TEST(PointBcFiles, EscapeInTheProgressDisplayFailsTheReadWithoutAMessage) {
    BcModel model(1, 10, 10, 1);
    zuvtest::ScratchDir dir;
    std::string text = lines({"       800         0", "       800"});
    char line[64];
    for (int n = 0; n < 800; ++n) {
        // The second remainder brings the row back to 1 after 10, so 800 lines stay on the 100
        // cells, each named eight times.
        std::snprintf(line, sizeof line, "%10d%10d%10d%10d%10d\n", 1, 1 + n / 10 % 10, 1 + n % 10, n, 1);
        text += line;
    }
    ASSERT_GT(text.size(), 30000u);
    const std::string big = dir.write("big.drn", text);
    // A small file shows no display, so Escape does not stop it.
    const std::string small = dir.write("small.drn", lines({"         1         0", "         1", "         1         1         1       -5.        1."}));
    // The first and last start as the opposite of what is expected, so they cannot pass unless the
    // reads really ran.
    bool read[3] = {true, true, false};
    // 99 marks that the program body left before counting, which happens when the status window
    // cannot be brought up.
    std::size_t messages = 99;
    zuvtest::runAsProgram([&] {
        // The strip must be visible before the reads, and draining the messages lets the show
        // request take effect before it is checked.
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        if (!tkIsWindowShown(kStatusWindow)) return;
        MessageLog log;
        // With Escape up the same file reads in full, so the failure that follows is due to the
        // key and not to the text.
        read[2] = BcMember<DrainKind>::read(big, false);
        // Freed between the reads, so that each starts without the drains of the one before.
        mfFreeDrain();
        // The key stays down for both following reads, the large file and the small one, and is
        // released afterwards so that the state does not reach later code.
        platform::wmInputSyncKey(VK_ESCAPE, true);
        read[0] = BcMember<DrainKind>::read(big, false);
        mfFreeDrain();
        read[1] = BcMember<DrainKind>::read(small, false);
        platform::wmInputSyncKey(VK_ESCAPE, false);
        messages = log.entries().size();
    });
    // Skipping is done out here because GTEST_SKIP returns from the function it stands in; inside
    // the lambda it would end only the lambda.
    if (messages == 99) GTEST_SKIP() << "no status strip";
    EXPECT_FALSE(read[0]);
    EXPECT_TRUE(read[1]);
    EXPECT_TRUE(read[2]);
    // Stopping by Escape is the user's own choice and is reported by the return value alone,
    // without a logged message.
    EXPECT_EQ(messages, 0u);
}
}  // namespace point_bc_files_test
