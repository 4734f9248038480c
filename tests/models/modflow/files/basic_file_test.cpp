// The basic package file: what the reader makes of a file (the grid, the
// IUNIT line, the periods, the questions) and of a broken one, and that a
// written file reads back into the same records and bytes.
#include <cmath>
#include <iterator>
#include <tuple>
#include <fstream>
#include <filesystem>
#include <bit>
#include <string>

#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "package_files_fixture.h"
#include "support/test_source_dir.h"
#include "platform/system/process.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"

namespace basic_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using zuvtest::clickItem;
using zuvtest::whenShown;

// Puts a line end after each string, the last one included.
std::string lines(std::initializer_list<std::string> l) {
    std::string out;
    for (const std::string& s : l) out += s + "\n";
    return out;
}

// Numbers set right in columns of equal width without a line end: {0, 1} gives nine blanks, 0,
// nine blanks, 1.
std::string fields(std::initializer_list<int> v, int width = 10) {
    std::string out;
    char f[32];
    for (int x : v) {
        std::snprintf(f, sizeof f, "%*d", width, x);
        out += f;
    }
    return out;
}

// A basic file of constant arrays: every cell active, heads 5.
std::string basicFile(int nlay, int nrow, int ncol, int nper, const std::string& iunit = " 11  0  0",
                      const std::string& periods = "", const std::string& hnoflo = "   -999.0") {
    // The sizes go in as layers, rows, columns, periods and then the time unit, 4. In the pair {0,
    // 1} the second number is the one read into istrt.
    std::string out = lines({"heading one", "heading two", fields({nlay, nrow, ncol, nper, 4}), iunit, fields({0, 1})});
    // A record that starts with 0 gives one value for the whole layer, so no list of numbers
    // follows it.
    for (int k = 0; k < nlay; ++k) out += "         0         1\n";
    out += hnoflo + "\n";
    for (int k = 0; k < nlay; ++k) out += "         0        5.\n";
    // Periods passed in replace the default lines but leave NPER as it is. A test can therefore
    // supply more lines than the sizes ask for.
    if (!periods.empty())
        out += periods;
    else
        for (int p = 0; p < nper; ++p) out += "       10.         2       1.5\n";
    // A default period line has 31 characters: three fields of ten and the line end. Tests below
    // cut or measure the end of a file by that number.
    return out;
}

}  // namespace

using BasicFile = PackageFiles;

TEST_F(BasicFile, ReadsSizesArraysAndPeriodsIntoAUnitGrid) {
    const std::string path = dir.write("model.v1.bas", basicFile(2, 3, 4, 2));
    // A reference to the global pointer, so &basic is the address of mfBasic and the import fills
    // the global record that other functions work with.
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic(path.c_str(), &basic, 7), 1);
    ASSERT_NE(basic, nullptr);
    // The grid counts rows, columns, layers, while the file gives layers first: 2, 3, 4 in the
    // file become 3, 4, 2 here.
    EXPECT_EQ(dims(0), 3);
    EXPECT_EQ(dims(1), 4);
    EXPECT_EQ(dims(2), 2);
    EXPECT_EQ(orthoMode, 1);
    EXPECT_EQ(basic->heading1, "heading one");
    EXPECT_EQ(basic->itmuni, 4);
    // Slot 0 takes the unit passed to the import, 7. The file's own IUNIT fields start at slot 1,
    // so field n is found in slot n.
    EXPECT_EQ(basic->iunit[0], 7);
    EXPECT_EQ(basic->iunit[1], 11);
    EXPECT_EQ(basic->istrt, 1);
    // Both dots stay in the file name; the listing is cut at the first.
    EXPECT_EQ(basic->basFile, "model.v1.bas");
    EXPECT_EQ(basic->listFile, "model.out");
    EXPECT_FLOAT_EQ(basic->hnoflo, -999.0f);
    // The last cell in each direction, which is filled only if the arrays of both layers were read
    // in full.
    ASSERT_NE(values(3, 4, 2), nullptr);
    EXPECT_EQ(values(3, 4, 2)->ibound, 1);
    EXPECT_DOUBLE_EQ(values(3, 4, 2)->startingHead, 5.0);
    ASSERT_EQ(mfCountSP(), 2);
    EXPECT_DOUBLE_EQ(mfStressPeriods->perlen, 10.0);
    EXPECT_EQ(mfStressPeriods->nstp, 2);
    EXPECT_DOUBLE_EQ(mfStressPeriods->next->tsmult, 1.5);
    // The value that marks inactive cells is also entered in the shared list of inactive values.
    ASSERT_EQ(fnInactiveValues.size(), 1u);
    EXPECT_DOUBLE_EQ(fnInactiveValues[0], -999.0);
    mfFreeBasic(&basic);
}

TEST_F(BasicFile, IunitLinesShorterThan24Fields) {
    const struct {
        const char* what;
        std::string line;
        // Slots after this one have to be 0, whatever the record held before.
        int lastSet;  // the last slot the line gives
        bool warned;
    } cases[] = {
        {"12 fields, the old format", " 11 12 13  0  0  0  0 18 19  0  0 22", 12, true},
        {"20 fields", " 11 12 13  0  0  0  0 18 19  0  0 22  1  2  3  4  5  6  7 20", 20, false},
        {"24 fields", " 11 12 13  0  0  0  0 18 19  0  0 22  1  2  3  4  5  6  7 20 21 22 23 24", 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog::entries().clear();
        BasicPackage*& basic = mfBasic;
        ASSERT_EQ(mfImportBasic(dir.write("iunit.bas", basicFile(1, 2, 2, 1, c.line)).c_str(), &basic, 1), 1);
        EXPECT_EQ(basic->iunit[1], 11);
        EXPECT_EQ(basic->iunit[12], 22);
        EXPECT_NE(basic->iunit[c.lastSet], 0);
        // With 24 fields the loop has nothing left to check; with 12 it covers slots 13 to 24.
        for (int s = c.lastSet + 1; s <= 24; ++s) EXPECT_EQ(basic->iunit[s], 0) << s;
        EXPECT_EQ(log.contains(mkWarning, "Old format detected- IUNIT array in Basic package only has 12 fields"),
                  c.warned);
        mfFreeBasic(&basic);
        // The periods do not belong to the record freed above, so they are deleted on their own
        // before the next case.
        mfDeleteAllSP(3);
    }
}

TEST_F(BasicFile, AGridOfAnotherSizeIsKeptWhenTheQuestionIsCancelled) {
    // Here the order is rows, columns, layers. The file below asks for 3 layers of 10 rows and 20
    // columns, so the rows alone differ.
    ASSERT_TRUE(fdBuildUnitGrid(20, 20, 3));
    MessageLog::entries().clear();
    BasicPackage*& basic = mfBasic;
    // The recorder answers every question with Cancel.
    EXPECT_EQ(mfImportBasic(dir.write("small.bas", basicFile(3, 10, 20, 1)).c_str(), &basic, 1), 2);
    EXPECT_TRUE(log.contains(mkInquiry, "The number of rows, columns, and layers in the basic package file does not "
                                        "match those of the current grid.  Delete existing grid?"));
    // The result 2 means cancelled, apart from 0 for a broken file and 1 for a file that was read.
    // The question comes before anything is made, so no record and no period are left behind.
    EXPECT_EQ(basic, nullptr);
    EXPECT_EQ(dims(0), 20);
    EXPECT_EQ(mfCountSP(), 0);
}

TEST_F(BasicFile, AGridThatFitsIsKept) {
    ASSERT_TRUE(fdBuildUnitGrid(10, 20, 3));
    // The address of a cell is kept. Finding the same address after the import shows that the grid
    // was not built again with equal sizes.
    GridCell* before = gdGet3DGridCell(4, 5, 2);
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic(dir.write("fits.bas", basicFile(3, 10, 20, 1)).c_str(), &basic, 1), 1);
    EXPECT_EQ(gdGet3DGridCell(4, 5, 2), before);
    // No question and no warning either.
    EXPECT_TRUE(log.entries().empty());
    mfFreeBasic(&basic);
}

TEST_F(BasicFile, AnHnofloAlreadyListedIsNotAddedAgain) {
    // The listed value is off from the file's -999.0 by 0.00005, so the match has to allow a small
    // difference and not ask for equality.
    fnInactiveValues = {-999.00005, 1.0e30};
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic(dir.write("h.bas", basicFile(1, 2, 2, 1)).c_str(), &basic, 1), 1);
    EXPECT_EQ(fnInactiveValues.size(), 2u);
    mfFreeBasic(&basic);
}

TEST_F(BasicFile, TransportDataDecideWhereThePeriodsGo) {
    const struct {
        const char* what;
        int existing;
        int nper;
        // 1 when the file is read, 2 when the question is cancelled.
        int result;
        int periodsAfter;
        bool asked;
    } cases[] = {
        {"NPER equal: updated in place", 3, 3, 1, 3, false},
        {"NPER 4 over 3: the question, cancelled", 3, 4, 2, 3, true},
        {"NPER 1 and no period: one is made", 0, 1, 1, 1, false},
        {"NPER 1 over 3: the first is updated", 3, 1, 1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The grid already fits the file, so a question can only be about the periods.
        ASSERT_TRUE(fdBuildUnitGrid(2, 2, 1));
        // The old periods are 3.0 long, a length that does not occur in the file, which makes it
        // plain later where a period came from.
        addPeriods(c.existing, 3.0, 1, 1.0);
        mtModelExists = 1;
        MessageLog::entries().clear();
        BasicPackage*& basic = mfBasic;
        // Four lines in every case, of which the reader takes as many as NPER says.
        const std::string periods = "       10.         1       1.5\n       20.         1       1.5\n"
                                    "       30.         1       1.5\n       40.         1       1.5\n";
        std::string text = basicFile(1, 2, 2, c.nper, " 11", periods);
        EXPECT_EQ(mfImportBasic(dir.write("mt.bas", text).c_str(), &basic, 1), c.result);
        EXPECT_EQ(mfCountSP(), c.periodsAfter);
        EXPECT_EQ(log.contains(mkInquiry, "The number of stress periods does not match those of the current MT3D "
                                          "data.  Delete existing MT3D data?"),
                  c.asked);
        if (c.result == 1) {
            int n = 0;
            // The first NPER periods carry the file's lengths and the rest keep theirs. With NPER
            // 1 over three periods the lengths become 10, 3, 3.
            for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n)
                EXPECT_DOUBLE_EQ(p->perlen, n < c.nper ? 10.0 * (n + 1) : 3.0) << n;
        }
        resetModel();
    }
}

TEST_F(BasicFile, BrokenFilesNameTheirLine) {
    // Cutting the last 31 characters of this text removes the second period line whole, which the
    // cases on periods build on.
    const std::string good = basicFile(1, 2, 2, 2);
    const struct {
        const char* what;
        std::string text;
        std::string message;
        // Errors up to the sizes line stop the read before a grid is made. Later ones leave the
        // new grid standing although the import fails.
        bool gridBuilt;
    } cases[] = {
        {"empty", "", "Failed reading heading(1).", false},
        {"one heading", "h\n", "Failed reading heading(2).", false},
        {"no sizes", "h\nh\n", "Cannot read line containing nlay, nrow, ncol, nper, itmuni.", false},
        {"no layers", lines({"h", "h", fields({0, 2, 2, 1, 4})}), "line 3", false},
        {"rows beyond a grid index", lines({"h", "h", fields({1, 40000, 2, 1, 4})}), "Failed reading nrow.", false},
        {"negative columns", lines({"h", "h", fields({1, 2, -2, 1, 4})}), "Failed reading ncol.", false},
        {"negative periods", lines({"h", "h", fields({1, 2, 2, -1, 4})}), "Failed reading nper.", false},
        {"bad time unit", lines({"h", "h", fields({1, 2, 2, 1}) + "      days"}), "Failed reading itmuni.", false},
        {"ends in the periods", good.substr(0, good.size() - 31), "Failed to read stress period info.", true},
        {"bad period length", good.substr(0, good.size() - 31) + "      ten.         2       1.5\n",
         "Failed reading perlen.", true},
        {"no HNOFLO", lines({"h", "h", fields({1, 2, 2, 1, 4}), " 11", fields({0, 0}), "         0         1"}),
         "Cannot read line containing hnoflo.", true},
        // What the flow model refuses is refused at its line (once "1x"
        // read as 1).
        {"a letter after the layers", lines({"h", "h", "        1x         2         2         1         4"}),
         "at line 3. Failed reading nlay.", false},
        // Nine short lines asking for 16 million cells, or ten million steps
        // in a period: refused before anything is made, naming the size (the
        // grid once took 4.8 GB and minutes, a larger one the whole machine).
        {"a grid beyond the memory free", lines({"h", "h", fields({1, 4000, 4000, 1, 4})}),
         "at line 3. The file asks for about 6348 MB of memory and 1024 MB are free.", false},
        {"steps beyond the memory free", good.substr(0, good.size() - 31) + "      10.0  10000000       1.5\n",
         "The file asks for about", true},
    };
    // A fixed 1024 MB, so the cases about memory do not depend on the machine the test runs on;
    // the figure is also part of an expected message.
    platformLimitAvailableMemory(1024LL * 1024 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, or a message from an earlier one could satisfy the check.
        MessageLog::entries().clear();
        BasicPackage*& basic = mfBasic;
        EXPECT_EQ(mfImportBasic(dir.write("bad.bas", c.text).c_str(), &basic, 1), 0);
        // A failed read leaves no half-filled record behind.
        EXPECT_EQ(basic, nullptr);
        EXPECT_TRUE(log.contains(mkStop, c.message)) << (log.entries().empty() ? "" : log.entries().back().second);
        EXPECT_TRUE(log.contains(mkStop, "bad.bas"));
        EXPECT_EQ(gd3DGrid.cells != nullptr, c.gridBuilt);
        if (gd3DGrid.cells) {
            // The cells' flow values went with the record.
            EXPECT_EQ(values(1, 1, 1), nullptr);
        }
        // Takes away a grid left by the case; the next one may expect that none exists.
        resetModel();
    }
    // Undoes the limit set before the loop, which would otherwise stay in force for tests run
    // later in the same program.
    platformLimitAvailableMemory(-1);
}

// bcf2ss: a steady model of two periods, the second adding two wells; a
// steady model runs every period, each with its steps.
TEST_F(BasicFile, ASteadyModelKeepsItsPeriodsAndSteps) {
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic(dir.write("s.bas", basicFile(1, 2, 2, 3)).c_str(), &basic, 1), 1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    // Set between reading and writing, because what is tested is that the writer does not shorten
    // a steady model to one period.
    mfBCF->iss = 1;
    const std::string out = dir.file("out.bas");
    ASSERT_EQ(mfExportBasic(out.c_str(), mfBasic), 1);
    const std::string text = zuvtest::readWholeFile(out);
    EXPECT_NE(text.find(fields({1, 2, 2, 3, 4}) + "\n"), std::string::npos) << text;
    // The last 93 characters are three period lines of 31 each.
    EXPECT_EQ(text.substr(text.size() - 93),
              "      10.0         2       1.5\n      10.0         2       1.5\n      10.0         2       1.5\n")
        << text;
}

TEST_F(BasicFile, WrittenFilesReadBackToTheSameBytes) {
    // The empty line in the middle takes up one of the three lines that NPER asks for, without
    // making a period.
    const std::string periods = "      100.         4       1.2\n\n        1.         1        1.\n";
    std::string text = lines({"first", "a heading longer than forty-eight characters is cut at forty-eight here", fields({2, 3, 4, 3, 1}), " 11  0  0  0", fields({1, 1})});
    // A record that starts with 5, the unit passed to the import below, has its numbers following
    // in this same file. The format (4I3) means four fields of three characters for the four
    // columns, and there is one line for each of the three rows.
    text += "         5         1(4I3)                           3\n  1  1  0 -1\n  1  1  1  1\n  0  0  1  1\n";
    text += "         0         1\n    -888.5\n";
    text += "         5        1.(4F8.2)                          1\n";
    text += "    1.00    2.00    3.00    4.00\n    5.00    6.00    7.00    8.00\n    9.00   10.00   11.00   12.00\n";
    text += "         0       12.\n" + periods;
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic(dir.write("rt.bas", text).c_str(), &basic, 5), 1);
    // The empty line used one of the three lines.
    EXPECT_EQ(mfCountSP(), 2);
    EXPECT_EQ(basic->heading1, "first");
    // Forty-eight characters end with the blank after "is", so trailing blanks are kept.
    EXPECT_EQ(basic->heading2, "a heading longer than forty-eight characters is ");
    EXPECT_EQ(values(1, 4, 1)->ibound, -1);
    EXPECT_DOUBLE_EQ(values(2, 3, 1)->startingHead, 7.0);
    // Two written files are compared and not the first with the source text, whose layout the
    // writer need not repeat.
    const std::string first = dir.file("first.bas"), second = dir.file("second.bas");
    ASSERT_EQ(mfExportBasic(first.c_str(), mfBasic), 1);
    // Model and periods are removed, so the second import cannot be helped by anything left from
    // the first.
    mfDeleteModel();
    mfDeleteAllSP(3);
    ASSERT_EQ(mfImportBasic(first.c_str(), &mfBasic, 5), 1);
    ASSERT_EQ(mfExportBasic(second.c_str(), mfBasic), 1);
    EXPECT_EQ(zuvtest::readWholeFile(first), zuvtest::readWholeFile(second));
    // Looked up again after the second import, so listed and constant layers are both shown to
    // have come through the written file.
    EXPECT_EQ(values(1, 4, 1)->ibound, -1);
    EXPECT_DOUBLE_EQ(values(2, 3, 1)->startingHead, 7.0);
    EXPECT_DOUBLE_EQ(values(2, 3, 2)->startingHead, 12.0);
}

// The questions answered OK in the program's own dialog, and Escape in the
// progress display of a large file.
TEST_F(BasicFile, QuestionsAnsweredOkAndEscape) {
    std::string big = basicFile(1, 100, 100, 1, " 11");
    // Values in the file make it large enough for the progress display.
    const std::string constantHeads = "         0        5.\n";
    // The 1 at the front is the unit passed to the import, so the 100 x 100 heads follow in the
    // file, eight characters each.
    std::string listed = "         1        1.(100F8.2)                         1\n";
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) listed += "    5.00";
        listed += "\n";
    }
    // With a single layer the constant heads record occurs once, and it is replaced by the list.
    big.replace(big.find(constantHeads), constantHeads.size(), listed);
    const std::string bigPath = dir.write("big.bas", big);
    // Four periods against three and a 100 x 100 x 1 grid against 20 x 20 x 3, so this file raises
    // both questions.
    const std::string mtPath = dir.write("mt.bas", basicFile(1, 100, 100, 4));
    // -1 is not a result of the import, so an import that did not run is told apart from one that
    // failed.
    int results[3] = {-1, -1, -1};
    int rowsAfter = 0, periodsAfter = 0, transportAfter = 1;
    bool shown = true;
    zuvtest::runAsProgram([&] {
        // Without a presenter the questions appear in the program's own dialog, which the script
        // below can click. The saved one is put back at the end of the body.
        const GnMessagePresenter saved = gnSetMessagePresenter(nullptr);
        ASSERT_TRUE(fdBuildUnitGrid(20, 20, 3));
        addPeriods(3);
        mtModelExists = 1;
        {
            // Both questions: the transport data go, then the grid.
            zuvtest::IdleScript script({whenShown(17, [] { clickItem(17, 1); }),
                                        whenShown(17, [] { clickItem(17, 1); })});
            // The script was made before this call because the import waits inside it for the
            // answers.
            results[0] = mfImportBasic(mtPath.c_str(), &mfBasic, 1);
        }
        // Noted now, since the imports that follow replace the periods.
        rowsAfter = dims(0);
        periodsAfter = mfCountSP();
        transportAfter = mtModelExists;
        tkShowWindow(tkFindWindow(kStatusWindow, 1, 1));
        tkDrainMessages();
        // Escape is tried only when the status window really appears.
        shown = tkIsWindowShown(kStatusWindow);
        if (shown) {
            // The key counts as held down during the whole import and is released straight after
            // it.
            platform::wmInputSyncKey(VK_ESCAPE, true);
            results[1] = mfImportBasic(bigPath.c_str(), &mfBasic, 1);
            platform::wmInputSyncKey(VK_ESCAPE, false);
            // The same file with the key up. That it reads now shows that the 0 before came from
            // Escape and not from the file.
            results[2] = mfImportBasic(bigPath.c_str(), &mfBasic, 1);
        }
        gnSetMessagePresenter(saved);
    });
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(rowsAfter, 100);
    EXPECT_EQ(transportAfter, 0);
    // The grid went with the old periods; the file's four were made.
    EXPECT_EQ(periodsAfter, 4);
    // The skip comes after the checks on the questions, so those count even where there is no
    // status window.
    if (!shown) GTEST_SKIP() << "no status strip";
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(results[2], 1);
    EXPECT_DOUBLE_EQ(values(100, 100, 1)->startingHead, 5.0);
}
// The transient particle-tracking sample starts from the steady run's
// heads: LOCAT -65, a binary head file in the big-endian order (once
// refused, "Cannot read data in binary format."). Each layer reads the
// next record of the unit.
TEST_F(BasicFile, BinaryStartingHeadsOfTheTransientSample) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/demo-t.bas");
    const std::string data = zuvtest::testData("modpath-3.2/data/");
    // Starts with no files bound, so unit 65 can only mean the one bound below.
    mfFreeExternalUnitFiles();
    UnitFile bound;
    bound.path = data + "demo-s.hed";
    bound.unit = 65;
    bound.file.reset(std::fopen(bound.path.c_str(), "rb"));
    // Moved into the list, which from here on owns the open file.
    mfUnitFiles.push_back(std::move(bound));
    BasicPackage*& basic = mfBasic;
    ASSERT_EQ(mfImportBasic((data + "demo-t.bas").c_str(), &basic, 5), 1)
        << (log.entries().empty() ? "" : log.entries().back().second);
    // The head file's own values: layer k's record, row i, column j, read
    // here from its bytes (big-endian, 4-byte markers).
    std::ifstream heads(data + "demo-s.hed", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(heads)), std::istreambuf_iterator<char>());
    auto word = [&](std::size_t at) {
        std::uint32_t w = 0;
        // The first byte ends up highest: 00 00 00 2C gives 44. Without the cast a byte above 7F
        // could be extended with its sign and spoil the bytes already gathered.
        for (int b = 0; b < 4; ++b) w = w << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
        return w;
    };
    // A header of 44 bytes and 27 x 27 values of 4 bytes, each record between two 4-byte markers:
    // 52 + 8 + 2916 = 2976 bytes a layer.
    const std::size_t layerBytes = 8 + 44 + 8 + 27 * 27 * 4;
    // Cells of layers 1, 3 and 5. The later ones match only if each layer moved on to the next
    // record.
    for (const auto& [i, j, k] : {std::tuple{1, 1, 1}, std::tuple{14, 14, 1}, std::tuple{27, 5, 3}, std::tuple{9, 20, 5}}) {
        // Past the earlier layers, the header with its markers and the first marker of the values,
        // then row by row. Row 14, column 14 of layer 1 lies at 56 + 4 * (13 * 27 + 13) = 1512.
        const std::size_t at = static_cast<std::size_t>(k - 1) * layerBytes + 8 + 44 + 4 +
                               4 * (static_cast<std::size_t>(i - 1) * 27 + static_cast<std::size_t>(j - 1));
        const float expected = std::bit_cast<float>(word(at));
        // Compared for equality, since every float has an exact double.
        EXPECT_EQ(values(i, j, k)->startingHead, static_cast<double>(expected)) << i << " " << j << " " << k;
    }
    // Releases unit 65 again, so a later test does not find it bound.
    mfFreeExternalUnitFiles();
}

}  // namespace basic_file_test
