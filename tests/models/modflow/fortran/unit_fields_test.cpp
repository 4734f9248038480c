// The FORTRAN line layer's small pieces: fixed-column fields, the read
// error report, the grid axis test and the table of external unit files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "data/grid/grid.h"
#include "work/models/modflow/fortran/fixed_fields.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_packages.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "foundation/messages.h"

namespace unit_fields_test {
namespace {

// Checks how numbers and strings are cut from the front of a text line by column width, how read
// errors are worded, which grid axis codes are accepted, and how external files are bound to unit
// numbers. Messages go to a shared list instead of the screen: a Recorder on the stack redirects
// them into told(), and the test then compares kind and text. The list is a static because the
// redirecting lambda captures nothing. Tests that expect an exact message count clear it between
// steps.
std::vector<std::pair<int, std::string>>& told() {
    static std::vector<std::pair<int, std::string>> messages;
    return messages;
}

// Redirects messages for its own lifetime. The member initializer installs the new presenter and
// keeps the one it replaces, then the constructor body empties what an earlier test left; the
// destructor puts the old presenter back, even when an ASSERT leaves the test early.
struct Recorder {
    GnMessagePresenter before = gnSetMessagePresenter([](int kind, const char* text) { told().emplace_back(kind, text); });
    Recorder() { told().clear(); }
    ~Recorder() { gnSetMessagePresenter(before); }
};

}  // namespace

TEST(FixedFields, NumbersAreTakenFromTheFieldFreeFormat) {
    enum Kind { Int, Double, Float, Byte };
    // One call and its outcome. A double holds the expected value for all four kinds, and it is
    // compared only when ok is true. rest is the line after the call: shortened by the field on
    // success, whole on refusal.
    struct Case {
        const char* line;
        int width;
        Kind kind;
        bool ok;
        double value;
        const char* rest;
    };
    // The width decides where a field ends, not the text: in "   1.5D+03xyz" the first 10 columns
    // give 1500 and "xyz" stays. A line shorter than the width is used up entirely. Bytes keep the
    // low 8 bits, so 300 becomes 300 - 256 = 44 and -1 becomes 255.
    const Case cases[] = {
        {"        12  3.5", 10, Int, true, 12, "  3.5"},
        {"1 2", 3, Int, true, 12, ""},                      // blanks inside a field are ignored
        {"1x        ", 10, Int, false, 0, "1x        "},    // what FORTRAN refuses is refused
        {"       1O.", 10, Double, false, 0, "       1O."},
        {"     1.5-3", 10, Double, true, 1.5e-3, ""},       // an exponent without its letter
        {"1.0e999   ", 10, Double, false, 0, "1.0e999   "},     // beyond a double
        {"1.0e-999  ", 10, Double, true, 0, ""},                // below the smallest: 0
        {"4.9e-324  ", 10, Double, true, 4.9e-324, ""},         // the smallest denormal
        {"5.e3", 4, Double, true, 5000, ""},
        {".25", 3, Double, true, 0.25, ""},
        // a field longer than most, blanks and all
        {"   0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001.5   ",
         102, Double, true, 1.5, ""},
        {"99999999999", 11, Int, false, 0, "99999999999"},  // beyond 32 bits
        {"          7", 10, Int, true, 0, "7"},             // a blank field is 0
        {"  ", 10, Int, true, 0, ""},                       // and so is a short blank one
        {"", 5, Double, true, 0, ""},                       // a record ends in blanks
        {"abc       5", 10, Int, false, 0, "abc       5"},  // text is refused, the line kept
        {"  x1", 4, Double, false, 0, "  x1"},
        {"-42", 10, Int, true, -42, ""},
        {"   1.5D+03xyz", 10, Double, true, 1500, "xyz"},
        {"2.d-4", 5, Double, true, 2e-4, ""},
        {"1.5d3 ", 6, Double, true, 1500, ""},
        {" -3.25e2  9", 10, Double, true, -325, "9"},
        {"0.1", 3, Float, true, static_cast<double>(0.1f), ""},
        {"300", 5, Byte, true, 44, ""},
        {"-1", 2, Byte, true, 255, ""},
        {"12", 0, Int, false, 0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.line << "' width " << c.width << " kind " << c.kind);
        // A fresh copy, since the call removes the field from the string it is given.
        std::string line = c.line;
        // No Int, Double or Float row expects -1, so a blank field's 0 must really have been
        // written by the call.
        double value = -1;
        bool ok = false;
        switch (c.kind) {
            case Int: {
                std::int32_t v = -1;
                ok = mfGetFixedFieldInt(line, c.width, &v);
                value = v;
                break;
            }
            case Double: ok = mfGetFixedFieldDouble(line, c.width, &value); break;
            case Float: {
                float v = -1;
                ok = mfGetFixedFieldFloat(line, c.width, &v);
                // Widening a float is exact, which is why the table expects 0.1f cast to double
                // and not 0.1.
                value = v;
                break;
            }
            case Byte: {
                BYTE v = 1;
                ok = mfGetFixedFieldByte(line, c.width, &v);
                value = v;
                break;
            }
        }
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        // Compared for refused fields too: a caller can still use the line after a failure.
        EXPECT_EQ(line, c.rest);
    }
}

TEST(FixedFields, StringsAndTheLayerTypesOfARealFile) {
    // The 12 columns end just before "next". The quoted text keeps its inner blank, and the c
    // after it is dropped with the rest of the field.
    std::string line = "  \"a b\" c   next";
    std::string word;
    ASSERT_TRUE(mfGetFixedFieldString(line, 12, &word));
    EXPECT_EQ(word, "a b");
    EXPECT_EQ(line, "next");
    line = "     x";
    // Five blank columns hold no string, so the call fails and keeps the line, whereas a blank
    // numeric field succeeds as 0.
    EXPECT_FALSE(mfGetFixedFieldString(line, 5, &word));
    EXPECT_EQ(line, "     x");
    // restest.bcf's layer-type line: its value in columns 9-10, read in
    // fields of two columns.
    line = "         0";
    // Ten columns make five fields: four blank ones and " 0". The sixth read meets an empty line
    // and must still succeed with 0.
    for (int n = 0; n < 6; ++n) {
        std::int32_t type = -1;
        ASSERT_TRUE(mfGetFixedFieldInt(line, 2, &type)) << n;
        EXPECT_EQ(type, 0);
    }
    line = "        12";
    std::int32_t types[5] = {};
    // Columns 9-10 are the fifth field, so 12 lands in types[4] and the blank fields before it
    // give 0.
    for (std::int32_t& t : types) ASSERT_TRUE(mfGetFixedFieldInt(line, 2, &t));
    EXPECT_EQ(types[4], 12);
    EXPECT_EQ(types[0], 0);
}

TEST(ReadErrors, TheFourTextsNameTheFileOnly) {
    Recorder recorder;
    // A line of -1 selects the premature-end wording, and a null message selects the default
    // closing sentence; the four rows cover each combination. The paths also mix slashes,
    // backslashes and a bare name.
    const struct {
        const char* path;
        int line;
        const char* message;
        const char* text;
    } cases[] = {
        {"/models/a/site.bcf", 12, nullptr, "Error reading site.bcf at line 12. Reading terminated."},
        {"C:\\models\\site.bas", 3, "Bad IBOUND.", "Error reading site.bas at line 3. Bad IBOUND."},
        {"site.riv", -1, nullptr, "Error reading site.riv. Premature end of file. Module data may not be complete."},
        {"dir/x/site.wel", -1, "No wells.", "Error reading site.wel. Premature end of file. No wells."},
    };
    for (const auto& c : cases) {
        told().clear();
        const std::string path = c.path;
        mfReportReadError(path.c_str(), c.line, c.message);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkStop), std::string(c.text)));
        // Finding the file name must not alter the caller's path.
        EXPECT_EQ(path, c.path);
    }
}

TEST(GridAxes, OnlyRotationsOfTheDefaultLayoutAreInModflowOrder) {
    // The check reads this global grid header, so it is saved here and put back at the end. The
    // loop uses EXPECT and not ASSERT, because an early return would leave the changed codes for
    // later tests.
    const GridHeader saved = gd3DGrid;
    // Taken as signed axis numbers, the accepted rows all have determinant -1: {1, 2, -3} gives 1
    // * 1 * -1. Swapping two axes, as in {2, 1, -3}, or flipping one turns it to +1 and the row is
    // refused; a repeated or zero axis gives 0.
    const struct {
        int i, j, k;
        bool ok;
    } cases[] = {
        {-2, 1, -3, true}, {1, 2, -3, true},  {2, -1, -3, true}, {-1, -2, -3, true}, {-3, 2, -1, true},
        {2, 1, -3, false}, {1, 2, 3, false},  {-2, 1, 3, false}, {1, 1, -3, false},  {0, 1, -3, false},
    };
    for (const auto& c : cases) {
        gd3DGrid.codeI = c.i;
        gd3DGrid.codeJ = c.j;
        gd3DGrid.codeK = c.k;
        EXPECT_EQ(mfCheckIJKOrientation(), c.ok) << c.i << " " << c.j << " " << c.k;
    }
    gd3DGrid = saved;
}

TEST(UnitFiles, AUnitIsAskedForOnceAndReopenedAfterClosing) {
    zuvtest::ScratchDir dir;
    const std::string data = dir.write("heads.dat", "1 2 3\n4 5 6\n");
    const std::string other = dir.write("other.dat", "7\n");
    zuvtest::runInToolkit([&] {
        Recorder recorder;
        mfBasic = new BasicPackage;
        mfBasic->iunit[0] = 1;
        // Unit 10 now belongs to a package, which is what makes the first request below fail.
        mfBasic->iunit[12] = 10;
        // A package file's unit is refused without a question.
        EXPECT_EQ(mfFindOrOpenUnitFile(10), -1);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkStop),
                                            std::string("Error: LOCAT value inconsistent with IUNIT array.")));
        told().clear();
        std::string title, proposed;
        {
            // The answer is queued before the call, because the file dialog opens inside it.
            zuvtest::IdleScript script({filestest::answerFileDialog(data, &title, &proposed)});
            // The result is an index into mfUnitFiles, not the unit number: 55 gets entry 0 and
            // later 56 gets entry 1. Failure is -1.
            EXPECT_EQ(mfFindOrOpenUnitFile(55), 0);
            // Shows that the dialog really appeared and took the answer.
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(title, "Select the external file for unit number 55.");
        EXPECT_EQ(proposed, "*.dat");
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], std::make_pair(static_cast<int>(mkWarning), title));
        ASSERT_EQ(mfUnitFiles.size(), 1u);
        EXPECT_EQ(mfUnitFiles[0].path, data);
        EXPECT_EQ(mfUnitFiles[0].unit, 55);
        // A second read asks nothing and goes on in the same file.
        char first[16] = {};
        // Reading one line moves the position in the open file. If the next request reopened or
        // rewound it, the second fgets would return "1 2 3" again.
        ASSERT_TRUE(std::fgets(first, sizeof first, mfUnitFiles[0].file.get()));
        EXPECT_EQ(mfFindOrOpenUnitFile(55), 0);
        char second[16] = {};
        ASSERT_TRUE(std::fgets(second, sizeof second, mfUnitFiles[0].file.get()));
        EXPECT_STREQ(second, "4 5 6\n");
        // Closing keeps the binding; the file opens again from its start.
        EXPECT_EQ(mfCloseExternalUnitFiles(), 1);
        // Only the handle goes; path and unit stay in the entry, so the next request needs no
        // dialog.
        EXPECT_FALSE(mfUnitFiles[0].file);
        EXPECT_EQ(mfFindOrOpenUnitFile(55), 0);
        ASSERT_TRUE(std::fgets(first, sizeof first, mfUnitFiles[0].file.get()));
        EXPECT_STREQ(first, "1 2 3\n");
        // A cancelled question adds nothing.
        {
            zuvtest::IdleScript script({filestest::answerFileDialog("")});
            // A cancelled unit is not remembered as refused: the same number can be asked for
            // again, as the next block does.
            EXPECT_EQ(mfFindOrOpenUnitFile(56), -1);
        }
        EXPECT_EQ(mfUnitFiles.size(), 1u);
        {
            zuvtest::IdleScript script({filestest::answerFileDialog(other)});
            EXPECT_EQ(mfFindOrOpenUnitFile(56), 1);
        }
        // After the table is freed the unit is asked for again.
        mfFreeExternalUnitFiles();
        EXPECT_TRUE(mfUnitFiles.empty());
        told().clear();
        {
            zuvtest::IdleScript script({filestest::answerFileDialog(other)});
            // The table starts over, so 55 takes entry 0 again, this time with the other file, and
            // the warning is given once more.
            EXPECT_EQ(mfFindOrOpenUnitFile(55), 0);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(told().size(), 1u);
        // A bound file that went away: a Stop naming file and unit.
        mfCloseExternalUnitFiles();
        // The handle was closed first, so the next request has to open the file by its stored path
        // and finds it gone. No dialog is offered in its place.
        std::remove(other.c_str());
        told().clear();
        EXPECT_EQ(mfFindOrOpenUnitFile(55), -1);
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].second, "Unable to open file " + other + " for unit number 55.");
        // Deleting the model releases the table.
        mfDeleteModel();
        EXPECT_TRUE(mfUnitFiles.empty());
    });
}
}  // namespace unit_fields_test
