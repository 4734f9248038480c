// The BCF package file: line 1 in its forms, the layer type codes, the
// spacings into the grid lines (flipped along negative axes), the order of
// the layer arrays, and broken files.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "work/models/modflow/files/basic_file.h"
#include "work/models/modflow/files/bcf_file.h"
#include "work/models/modflow/files/output_control_file.h"
#include "work/models/modflow/files/grid_lines.h"
#include "package_files_fixture.h"

namespace bcf_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

std::string i10(std::initializer_list<int> v) {
    std::string out;
    char f[32];
    for (int x : v) {
        std::snprintf(f, sizeof f, "%10d", x);
        out += f;
    }
    return out;
}

// Constant arrays: TRPY, DELR, DELC and `arrays` layer arrays.
std::string constants(int count, double value = 1.0) {
    // Each line is an array control record whose first field is 0, so the second field is the
    // value of the whole array and no value lines follow. One line therefore stands for one array,
    // whatever the size of the grid.
    std::string out;
    char f[64];
    for (int n = 0; n < count; ++n) {
        std::snprintf(f, sizeof f, "         0%10.3f\n", value);
        out += f;
    }
    return out;
}

// An axis of `count` cells has count + 1 lines, so `lines` must hold one value more than the
// number passed.
std::vector<double> gridLines(const double* lines, int count) { return std::vector<double>(lines, lines + count + 1); }

}  // namespace

using BcfFile = PackageFiles;

// The sign of IBCFCB selects the option and its magnitude gives the unit: 50 becomes option 0 on
// unit 50, and -53 becomes option 1 on unit 53. A 0 becomes option 2, and the record then holds
// unit 40, which does not come from the file.
TEST_F(BcfFile, LineOneInEachForm) {
    const struct {
        const char* what;
        int form;
        std::string line1;
        int iss, option, unit;
        float hdry;
        int iwdflg;
        double wetfct;
        int iwetit, ihdwet;
    } cases[] = {
        {"form 1 ignores wetting fields", 1, i10({1, 0}) + " -1.0E+30" + i10({1}) + "       0.5" + i10({3, 1}), 1, 2,
         40, -888.0f, 0, 1.0, 1, 0},
        {"form 2 with only ISS and IBCFCB", 2, i10({1, -53}), 1, 1, 53, 0.0f, 0, 0.0, 0, 0},
        {"form 3 in full", 3, i10({1, 50}) + "    1.E30" + i10({0}) + "        1." + i10({2, 1}), 1, 0, 50, 1.0e30f,
         0, 1.0, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeModel(1, 2, 2, 1);
        useForm(c.form);
        ASSERT_EQ(mfInitializeBCF(), 1);
        // Values set beforehand show which fields a form touches. Form 1 must leave all five alone
        // although its line carries text there, so -888 survives. Form 2 must overwrite them, and
        // the fields missing from its short line come out as 0.
        mfBCF->hdry = -888.0f, mfBCF->iwdflg = 0, mfBCF->wetfct = 1.0, mfBCF->iwetit = 1, mfBCF->ihdwet = 0;
        // The list is global and an import can add to it, so HDRY of one case would otherwise be
        // counted in the next.
        fnClearInactiveValues();
        // After the layer type line come TRPY, DELR, DELC and, for a steady single layer of type
        // 0, TRAN. The fifth constant is more than these need.
        const std::string text = c.line1 + "\n 0\n" + constants(5);
        ASSERT_EQ(mfImportBCF(dir.write("l1.bcf", text).c_str(), mfBCF, 1), 1);
        EXPECT_EQ(mfBCF->iss, c.iss);
        EXPECT_EQ(mfBCF->cbcOption, c.option);
        EXPECT_EQ(mfBCF->cbcUnit, c.unit);
        EXPECT_FLOAT_EQ(mfBCF->hdry, c.hdry);
        EXPECT_EQ(mfBCF->iwdflg, c.iwdflg);
        EXPECT_DOUBLE_EQ(mfBCF->wetfct, c.wetfct);
        EXPECT_EQ(mfBCF->iwetit, c.iwetit);
        EXPECT_EQ(mfBCF->ihdwet, c.ihdwet);
        // HDRY joins the inactive values only where the form has it.
        EXPECT_EQ(fnInactiveValues.size(), c.form == 1 ? 0u : 1u);
        // IBCFCB goes back as it came (0 for the option that saves nothing).
        const std::string out = dir.file("out.bcf");
        ASSERT_EQ(mfExportBCF(out.c_str(), mfBCF), 1);
        const std::string written = zuvtest::readWholeFile(out);
        // The first twenty columns are ISS and IBCFCB. The writer has to rebuild IBCFCB from
        // option and unit: option 1 with unit 53 gives -53 again, and option 2 gives 0, not the 40
        // held in the record.
        EXPECT_EQ(written.substr(0, 20), c.line1.substr(0, 20));
        resetModel();
    }
}

// A code is two columns wide: the tens digit is LAYAVG and the units digit LAYCON, so 13 splits
// into 1 and 3. LAYCON is checked after the split, which is why 26 is reported as 6, while -1 is
// reported whole.
TEST_F(BcfFile, LayerTypeCodes) {
    const struct {
        const char* what;
        int form;
        std::string codes;
        bool ok;
        int layavg, laycon;
        std::string message;
    } cases[] = {
        {"13 in form 3", 3, "13", true, 1, 3, ""},
        {"3 alone", 3, " 3", true, 0, 3, ""},
        {"4", 3, " 4", false, 0, 0, "Invalid value of laycon encountered (4). BCF import aborted."},
        {"-1", 3, "-1", false, 0, 0, "Invalid value of laycon encountered (-1). BCF import aborted."},
        {"26", 3, "26", false, 0, 0, "Invalid value of laycon encountered (6). BCF import aborted."},
        {"not a number", 3, " x", false, 0, 0, "Failed reading laycon value."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeModel(1, 2, 2, 1);
        useForm(c.form);
        ASSERT_EQ(mfInitializeBCF(), 1);
        MessageLog::entries().clear();
        // A steady layer of type 3 takes HY, BOT and TOP after the three arrays of the grid; type
        // 0 takes TRAN alone. The refused codes never get as far as their arrays.
        const std::string text = i10({1, 40}) + "\n" + c.codes + "\n" + constants(3) +
                                 (c.laycon == 3 ? constants(3) : constants(1));
        EXPECT_EQ(mfImportBCF(dir.write("t.bcf", text).c_str(), mfBCF, 1), c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(mfBCF->layers[0].layavg, c.layavg);
            EXPECT_EQ(mfBCF->layers[0].laycon, c.laycon);
            const std::string out = dir.file("t2.bcf");
            ASSERT_EQ(mfExportBCF(out.c_str(), mfBCF), 1);
            const std::string written = zuvtest::readWholeFile(out);
            // The codes start just after the first newline. Three characters cover the two-column
            // code and its line end, so a lone 3 must come back with its leading blank.
            const std::size_t second = written.find('\n') + 1;
            EXPECT_EQ(written.substr(second, 3), c.codes + "\n");
        } else {
            EXPECT_TRUE(log.contains(mkStop, c.message)) << (log.entries().empty() ? "" : log.entries().back().second);
        }
        resetModel();
    }
}

// A line holds at most forty codes of two columns, so layer 41 is the smallest case that needs a
// second line.
TEST_F(BcfFile, FortyOneLayersPutTheirCodesOnTwoLines) {
    makeModel(41, 1, 1, 1);
    useForm(1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    mfBCF->iss = 1;
    for (BCFLayer& l : mfBCF->layers) l.laycon = 0;
    // Only the last layer differs, so a code lost or shifted at the line break shows up.
    mfBCF->layers[40].laycon = 2;
    const std::string out = dir.file("41.bcf");
    ASSERT_EQ(mfExportBCF(out.c_str(), mfBCF), 1);
    const std::string text = zuvtest::readWholeFile(out);
    std::string zeros;
    for (int n = 0; n < 40; ++n) zeros += " 0";
    // Form 1 writes twenty columns and a newline first, so the codes begin at offset 21. Forty
    // codes take 80 characters, and the newline, the last code and its newline take 4 more, 84 in
    // all.
    EXPECT_EQ(text.substr(21, 84), zeros + "\n 2\n");
    // Type 1 is in neither line of the file, so the 0 and 2 checked below can only come from the
    // import.
    for (BCFLayer& l : mfBCF->layers) l.laycon = 1;
    ASSERT_EQ(mfImportBCF(out.c_str(), mfBCF, 1), 1);
    EXPECT_EQ(mfBCF->layers[39].laycon, 0);
    EXPECT_EQ(mfBCF->layers[40].laycon, 2);
}

TEST_F(BcfFile, SpacingsBecomeGridLinesFlippedAlongNegativeAxes) {
    // These codes run the columns along x and the rows along negative y, so only DELC needs
    // flipping.
    setCodes(-2, 1, 3);
    makeModel(1, 3, 4, 1);
    useForm(1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    std::string text = i10({1, 0}) + "\n 0\n" + constants(1);
    // Here the first field is a unit instead of 0, so values follow, in the given format: four
    // fields of five columns. They stand in this same file, directly below their control record.
    text += "        11        1.            (4F5.1)         0\n  2.0  2.0  4.0  1.0\n";  // DELR along x
    text += "        11        1.            (3F5.1)         0\n  1.0  2.0  3.0\n";       // DELC along -y
    text += constants(1);
    // The last argument is 0 here, where the other tests pass 1: the file is read on its own, and
    // the import also sets the layer thickness.
    ASSERT_EQ(mfImportBCF(dir.write("flip.bcf", text).c_str(), mfBCF, 0), 1);
    EXPECT_EQ(gridLines(gd3DGrid.coordX, 4), (std::vector<double>{0, 2, 4, 8, 9}));
    // Row 1 is at the largest y: DELC(1) is the last spacing.
    EXPECT_EQ(gridLines(gd3DGrid.coordY, 3), (std::vector<double>{0, 3, 5, 6}));
    // Read outside a super file, the layer is (DELR(1) + DELC(1)) / 2 thick.
    EXPECT_EQ(gridLines(gd3DGrid.coordZ, 1), (std::vector<double>{0, 1.5}));
    // Written back, row 1 is again 1.0 wide.
    const std::string out = dir.file("flip2.bcf");
    ASSERT_EQ(mfExportBCF(out.c_str(), mfBCF), 1);
    const std::string written = zuvtest::readWholeFile(out);
    // DELC has to be written in row order, 1 2 3, although the grid lines now hold the widths as 3
    // 2 1 from y = 0.
    EXPECT_NE(written.find("       1.000000       2.000000       3.000000\n"), std::string::npos) << written;
}

// Axes count from 0 and cells from 1. Widening cell 3 on y from 1 to 5 moves only the line after
// it, from 3 to 7. Cell 4, cell 0 and axis 3 lie outside the grid, and each returns 0.
TEST_F(BcfFile, GridLineOperationsStayInsideTheGrid) {
    makeModel(2, 2, 3, 1);
    EXPECT_EQ(mfSetCellWidth(1, 3, 5.0), 3);
    EXPECT_EQ(gridLines(gd3DGrid.coordY, 3), (std::vector<double>{0, 1, 2, 7}));
    EXPECT_EQ(mfSetCellWidth(1, 4, 5.0), 0);
    EXPECT_EQ(mfSetCellWidth(0, 0, 5.0), 0);
    EXPECT_EQ(mfSetCellWidth(3, 1, 5.0), 0);
    mfFlipNegativeAxes(2, 3);  // positive codes: nothing moves
    EXPECT_EQ(gridLines(gd3DGrid.coordY, 3), (std::vector<double>{0, 1, 2, 7}));
    gd3DGrid.codeJ = -2;
    mfFlipNegativeAxes(2, 9);  // more lines than the axis has: nothing moves
    EXPECT_EQ(gridLines(gd3DGrid.coordY, 3), (std::vector<double>{0, 1, 2, 7}));
    // The widths 1, 1, 5 are reversed to 5, 1, 1 and summed again from the same origin, which
    // gives 0, 5, 6, 7.
    mfFlipNegativeAxes(2, 3);
    EXPECT_EQ(gridLines(gd3DGrid.coordY, 3), (std::vector<double>{0, 5, 6, 7}));
    gd3DGrid.codeJ = 2;
}

TEST_F(BcfFile, ArraysOfATransientLayerAndConstantSpacings) {
    makeModel(1, 2, 20, 1);
    useForm(3);
    ASSERT_EQ(mfInitializeBCF(), 1);
    // ISS 0 makes the run transient, and that is what adds SF1 ahead of TRAN.
    mfBCF->iss = 0;
    mfBCF->layers[0].laycon = 0;
    const std::string out = dir.file("tr.bcf");
    ASSERT_EQ(mfExportBCF(out.c_str(), mfBCF), 1);
    const std::string text = zuvtest::readWholeFile(out);
    // TRPY, twenty equal DELR and DELC as constant lines, then SF1 and TRAN
    // of the last (only) layer without VCONT.
    const std::string after = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    EXPECT_EQ(after, "         0       1.0\n         0       1.0\n         0       1.0\n"
                     "         0       0.0\n         0       0.0\n")
        << text;
    ASSERT_EQ(mfImportBCF(out.c_str(), mfBCF, 1), 1);
}

// Each text stops or goes wrong one step further into the import than a valid file would, and the
// Stop message must name both the reason and the file.
TEST_F(BcfFile, FilesTheGridCannotHoldAreRefused) {
    const struct {
        const char* what;
        bool model;
        std::string text;
        std::string message;
    } cases[] = {
        {"no grid", false, i10({1, 0}) + "\n", "The BCF package needs the 3D grid of the basic package file"},
        {"empty", true, "", "Cannot read line containing iss, ibcfcb."},
        {"bad ISS", true, "       one", "Failed reading iss."},
        {"no layer types", true, i10({1, 0}) + "\n", "Failed reading laycon array."},
        {"ends in DELR", true, i10({1, 0}) + "\n 0\n" + constants(1), "Premature end of file"},
        // A letter after a digit, a letter O for a zero: refused at their
        // line as the flow model refuses them (once read as 1 and 1.0).
        {"ISS of 1x", true, "        1x         0\n", "at line 1. Failed reading iss."},
        {"a constant of 1O.", true, i10({1, 0}) + "\n 0\n         0       1O.\n", "at line 3."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.model) {
            makeModel(1, 2, 2, 1);
            useForm(3);
        }
        // A record of the test's own, since the case without a grid has no model to take one from.
        BCFPackage bcf;
        MessageLog::entries().clear();
        EXPECT_EQ(mfImportBCF(dir.write("bad.bcf", c.text).c_str(), &bcf, 1), 0);
        EXPECT_TRUE(log.contains(mkStop, c.message)) << (log.entries().empty() ? "" : log.entries().back().second);
        EXPECT_TRUE(log.contains(mkStop, "bad.bcf"));
        // A refused import can leave arrays already read in the record, and here the test frees
        // them. Where the import stopped before making layers, the loop has nothing to do.
        for (BCFLayer& l : bcf.layers)
            for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
                mfFreeArrayValues(a);
        resetModel();
    }
}

TEST_F(BcfFile, WritersThatCannotWriteSaySo) {
    makeModel(1, 2, 2, 1);
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfInitializeOutput(), 1);
    const std::string nowhere = dir.file("missing/folder/file");
    // The writers are held as functions so that each runs inside the loop, after the log is
    // cleared, and not while the table is built.
    const struct {
        const char* what;
        std::function<int()> write;
        std::string message;
    } cases[] = {
        {"basic", [&] { return mfExportBasic(nowhere.c_str(), mfBasic); }, "Error opening file: " + nowhere},
        {"output control", [&] { return mfExportOutput(nowhere.c_str(), mfOutput); }, "Error opening file: " + nowhere},
        {"BCF", [&] { return mfExportBCF(nowhere.c_str(), mfBCF); }, "Error opening file: " + nowhere},
        {"BCF without a unit",
         [&] {
             // Clearing the slots of all three forms leaves the writer no unit to find. The change
             // stays in mfBasic, so this case has to come last.
             for (int s : {mfIunitSlots.bcf1, mfIunitSlots.bcf2, mfIunitSlots.bcf3}) mfBasic->iunit[s] = 0;
             return mfExportBCF(dir.file("no-unit.bcf").c_str(), mfBCF);
         },
         "The basic package names no unit for the BCF package."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first three cases expect the same text, so a message left from one would let the
        // next pass without saying anything.
        MessageLog::entries().clear();
        EXPECT_EQ(c.write(), 0);
        EXPECT_TRUE(log.contains(mkStop, c.message));
    }
    // This path could have been opened, so the absence of the file shows that the unit is checked
    // before anything is created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-unit.bcf")));
}
}  // namespace bcf_file_test
