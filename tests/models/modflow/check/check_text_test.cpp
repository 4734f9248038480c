// The MODFLOW model checker's findings as the checker window lists them:
// every message with its ids filled in, each suggested solution, the lines
// with the repeat limit and what a finding's go-to leaves alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../grid/grid_fixture.h"
#include "data/grid/grid.h"
#include "ui/models/modflow/check/modflow_check_goto.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"
#include "work/models/modflow/check/modflow_check.h"

namespace modflow_check_text_test {
namespace {

// The functions under test take no grid and no options as arguments: they work from program-wide
// state. The fixture therefore installs a small grid before each test and puts the checker options
// back afterwards. GoogleTest makes a new fixture object for every TEST_F, so no test sees a grid
// or option left by another.
class ModflowCheckText : public ::testing::Test {
protected:
    // 4 cells along i (x), 4 along j (y), 2 layers.
    void SetUp() override {
        // Cell boundaries, not cell sizes: five boundaries make four cells 10 wide, and the three
        // values 0, 1, 2 for the third axis make two layers. That gives 4 * 4 * 2 = 32 cells, so
        // valid indices are 1 to 4 for i and j, and 1 to 2 for k.
        const std::vector<double> four = {0, 10, 20, 30, 40};
        grid_ = std::make_unique<BuiltGrid>(true, 1, 2, 3, four, four, std::vector<double>{0, 1, 2});
        // Copied before a test body runs, because LinesFollowTheRepeatOptions writes to this
        // global.
        saved_ = modflowCheckOptions;
    }
    // GoogleTest calls this even when an ASSERT has ended the test body early, so the options are
    // restored after a failed test too. Restoring them at the end of a test body would not have
    // that guarantee.
    void TearDown() override {
        modflowCheckOptions = saved_;
        grid_.reset();
    }
    // Turns the one-based i, j, k that the messages print into the cell id that a finding stores.
    // Being static, it can't reach grid_ and relies on the grid that SetUp built, so it can only
    // be called from inside a test body. The result of the lookup is dereferenced at once, so the
    // indices must lie within the 4 by 4 by 2 grid.
    static int id(int i, int j, int k) { return gdGet3DGridCell(i, j, k)->id; }
    std::unique_ptr<BuiltGrid> grid_;
    ModflowCheckOptions saved_;
};

// Each row is one finding record and the exact line expected for it. Negative codes are package
// headings and the two "nothing detected" lines, and codes from 1 up are findings. The table is
// built in the body because its ids come from the grid, which doesn't exist before SetUp.
TEST_F(ModflowCheckText, EveryMessageWithItsIdsFilledIn) {
    // Some messages name a second place that the record doesn't hold. Codes 55, 56 and 57 store
    // the cell with the higher index and the text works out its neighbour: id(4, 1, 1) under code
    // 55 gives "between cells i=3 ... and i=4". Codes 56 and 57 do the same along j and k. Code 80
    // stores the upper layer, so 1 prints "layer 2" and then "layer 1".
    const struct {
        // What the two numbers mean depends on the code. first may be a cell id, a layer (2), a
        // stress period (30, 84) or a stream segment (65). second is mostly a stress period, but a
        // second cell id for 71 and 79. Code 38 has its period in second, while 30 has it in
        // first. -1 marks a number that the message doesn't use.
        int code, first, second;
        // Compared character by character, blanks included. Codes 1, 2 and 3 start with two blanks
        // where the other findings start with one, and code 75 has a single blank after
        // "Warning:". Tidying the spacing here breaks the match.
        const char* text;
    } cases[] = {
        {-14, -1, -1, "BARRIER PACKAGE:"},
        {-13, -1, -1, "STREAM PACKAGE:"},
        {-12, -1, -1, "WELL PACKAGE:"},
        {-11, -1, -1, "TIME VAR. SPEC. HEAD PACKAGE:"},
        {-10, -1, -1, "GENERAL HEAD PACKAGE:"},
        {-9, -1, -1, "DRAIN PACKAGE:"},
        {-8, -1, -1, "RIVER PACKAGE:"},
        {-7, -1, -1, "EVAPOTRANSPIRATION PACKAGE:"},
        {-6, -1, -1, "RECHARGE PACKAGE:"},
        {-5, -1, -1, "BCF PACKAGE:"},
        {-4, -1, -1, "OUTPUT PACKAGE:"},
        {-3, -1, -1, "BASIC PACKAGE:"},
        {-2, -1, -1, " No errors detected in this package."},
        {-1, -1, -1, " No warnings detected in this package."},
        {1, id(2, 3, 1), -1, "  Error:  Transmissivity is negative in cell i=2, j=3, k=1."},
        {2, 2, -1, "  Error:  Transmissivity values are all negative in layer 2."},
        {3, id(2, 3, 1), -1, "  Warning:  Transmissivity is zero in cell i=2, j=3, k=1."},
        {4, 2, -1, " Warning:  Transmissivity values are all zero in layer 2."},
        {5, id(2, 3, 1), -1, " Error:  Leakance is negative in cell i=2, j=3, k=1."},
        {7, id(2, 3, 1), -1, " Warning:  Leakance is zero in cell i=2, j=3, k=1."},
        {8, 2, -1, " Warning:  Leakance values are all zero in layer 2."},
        {9, id(2, 3, 1), -1, " Error:  ET elevation is below bottom elevation in cell i=2, j=3, k=1."},
        {10, 2, -1, " Error:  ET elevations are all lower than bottom elevations in layer 2."},
        {11, id(2, 3, 1), -1, " Error:  Negative hydraulic conductivity in cell i=2, j=3, k=1."},
        {13, id(2, 3, 1), -1, " Warning:  Hydraulic conductivity is zero in cell i=2, j=3, k=1."},
        {14, 2, -1, " Warning:  Hydraulic conductivity values are all zero in layer 2."},
        {15, id(2, 3, 1), -1, " Error:  Primary storage coef. is negative in cell i=2, j=3, k=1."},
        {16, 2, -1, " Error:  Primary storage coef. are all negative in layer 2."},
        {17, id(2, 3, 1), -1, " Warning:  Primary storage coef. is zero in cell i=2, j=3, k=1."},
        {18, 2, -1, " Warning:  Primary storage coef. are all zero in layer 2."},
        {19, id(2, 3, 1), -1, " Error:  Secondary storage coef. is negative in cell i=2, j=3, k=1."},
        {20, 2, -1, " Error:  Secondary storage coef. are all negative in layer 2."},
        {21, id(2, 3, 1), -1, " Warning:  Secondary storage coef. is zero in cell i=2, j=3, k=1."},
        {22, 2, -1, " Warning:  Secondary storage coef. are all zero in layer 2."},
        {23, id(2, 3, 1), -1, " Warning:  Top elevation is zero in cell i=2, j=3, k=1."},
        {24, 2, -1, " Warning:  Top elevation values are all zero in layer 2."},
        {25, id(2, 3, 1), -1, " Error:  Starting head lower than bottom elevation in cell i=2, j=3, k=1."},
        {26, 2, -1, " Error:  Starting head lower than bottom elevation in layer 2."},
        {27, id(2, 3, 1), -1, " Warning:  Bottom elevation is zero in cell i=2, j=3, k=1."},
        {28, 2, -1, " Warning:  Bottom elevation values are all zero in layer 2."},
        {29, -1, -1, " Warning:  The Output Package is not enabled.  Modflow output will not be visible in ZUV."},
        {30, 7, -1, " Warning:  Save Heads is not selected for stress period 7.  Head output will not be visible in ZUV."},
        {31, 7, -1, " Warning:  Save Drawdowns is not selected for stress period 7.  Drawdown output will not be visible in ZUV."},
        {32, id(2, 3, 1), -1, " Error:  Cell bottom elevation above starting head in constant head cell i=2, j=3, k=1."},
        {33, id(2, 3, 1), 7, " Error:  Drain elevation is below cell bottom elevation in cell i=2, j=3, k=1 for stress period 7."},
        {34, id(2, 3, 1), 7, " Error:  General head elevation is below cell bottom elevation in cell i=2, j=3, k=1 for stress period 7."},
        {35, id(2, 3, 1), 7, " Error:  River bed elevation is below cell bottom elevation in cell i=2, j=3, k=1 for stress period 7."},
        {36, id(2, 3, 1), 7, " Error:  River stage is below cell bottom elevation in cell i=2, j=3, k=1 for stress period 7."},
        {37, 2, -1, " Warning:  Starting head values are all zero in layer 2."},
        {38, -1, 7, " Warning:  Recharge fluxes are all zero for stress period 7."},
        {39, -1, 7, " Warning:  Elevations are all zero for stress period 7."},
        {40, -1, 7, " Warning:  Extinction depths are all zero for stress period 7."},
        {41, -1, 7, " Warning:  Max ET rates are all zero for stress period 7."},
        {42, id(2, 3, 1), 7, " Error:  Stage elevation is below river bed elevation in cell i=2, j=3, k=1 for stress period 7."},
        {43, -1, 7, " Warning:  River stages are all zero for stress period 7."},
        {44, id(2, 3, 1), 7, " Error:  Negative conductance value in cell i=2, j=3, k=1 for stress period 7."},
        {45, -1, 7, " Warning:  River conductances are all zero for stress period 7."},
        {46, -1, 7, " Warning:  River bed elevations are all zero for stress period 7."},
        {47, id(2, 3, 1), 7, " Error:  Negative conductance value in cell i=2, j=3, k=1 for stress period 7."},
        {48, -1, 7, " Warning:  Drain conductances are all zero for stress period 7."},
        {49, -1, 7, " Warning:  Drain elevations are all zero for stress period 7."},
        {50, id(2, 3, 1), 7, " Error:  Negative conductance value in cell i=2, j=3, k=1 for stress period 7."},
        {51, -1, 7, " Warning:  General head conductances are all zero for stress period 7."},
        {52, -1, 7, " Warning:  General Head head values are all zero for stress period 7."},
        {53, id(2, 3, 1), 7, " Warning:  Positive flowrate (injection well) in cell i=2, j=3, k=1 for stress period 7."},
        {54, id(2, 3, 1), -1, " Warning:  Well flowrate is zero over all stress periods for well in cell i=2, j=3, k=1."},
        {55, id(4, 1, 1), -1, " Warning:  Cell dimensions change more than 50% between cells i=3, j=1, k=1, and i=4, j=1, k=1."},
        {56, id(1, 3, 1), -1, " Warning:  Cell dimensions change more than 50% between cells i=1, j=2, k=1, and i=1, j=3, k=1."},
        {57, id(1, 1, 2), -1, " Warning:  Cell dimensions change more than 50% between cells i=1, j=1, k=1, and i=1, j=1, k=2."},
        {58, id(2, 3, 1), 7, " Warning:  Conductance is greater than 10e7 in cell i=2, j=3, k=1 for stress period 7."},
        {59, -1, -1, " Warning:  This package is enabled but no cells of this type have been defined."},
        {60, -1, -1, " Warning:  Save starting heads is not selected.  Drawdown output will not be generated by MODFLOW."},
        {61, id(2, 3, 1), 7, " Warning:  Stream conductance is zero in cell i=2, j=3, k=1 for stress period 7."},
        {62, id(2, 3, 1), 7, " Warning:  Stream stage is zero in cell i=2, j=3, k=1 for stress period 7."},
        {63, id(2, 3, 1), 7, " Warning:  Stream bottom elevation is zero in cell i=2, j=3, k=1 for stress period 7."},
        {64, id(2, 3, 1), 7, " Warning:  Stream top elevation is zero in cell i=2, j=3, k=1 for stress period 7."},
        {65, 4, 7, " Warning:  Stream flow is zero for top segment or diversion 4 in stress period 7."},
        {66, 4, 7, " Warning:  Stream flow is negative for top segment or diversion 4 in stress period 7."},
        {67, id(2, 3, 1), 7, " Warning:  Stream conductance is negative in cell i=2, j=3, k=1 for stress period 7."},
        {68, id(2, 3, 1), 7, " Error:  Stream roughness is zero or negative in cell i=2, j=3, k=1 for stress period 7."},
        {69, id(2, 3, 1), 7, " Error:  Stream width is zero or negative in cell i=2, j=3, k=1 for stress period 7."},
        {70, id(2, 3, 1), 7, " Error:  Stream slope is zero or negative in cell i=2, j=3, k=1 for stress period 7."},
        {71, id(2, 3, 1), id(3, 3, 1), " Warning:  The barrier between cells i=2, j=3, k=1 and i=3, j=3, k=1 is zero."},
        {72, id(2, 3, 1), -1, " Warning:  River in inactive cell i=2, j=3, k=1."},
        {73, id(2, 3, 1), -1, " Warning:  Well in inactive cell i=2, j=3, k=1."},
        {74, id(2, 3, 1), -1, " Warning:  Drain in inactive cell i=2, j=3, k=1."},
        {75, id(2, 3, 1), -1, " Warning: Stream defined in inactive cell i=2, j=3, k=1."},
        {76, id(2, 3, 1), -1, " Warning:  General Head in inactive cell i=2, j=3, k=1."},
        {77, id(2, 3, 1), -1, " Warning:  Time var. spec. head in an inactive cell i=2, j=3, k=1."},
        {78, -1, 7, " Warning:  Time Variant Specified Head head values are all zero for stress period 7."},
        {79, id(3, 4, 1), id(3, 4, 2), " Error:  Top elevation of cell i=3, j=4, k=2 is higher than bottom elevation of cell i=3, j=4, k=1."},
        {80, 1, -1, " Error:  Top elevations of layer 2 are all higher than bottom elevations in layer 1."},
        {81, -1, -1, " Error:  No solver package (SIP, SSOR or PCG2) is in use.  MODFLOW would not solve the model."},
        {82, id(2, 3, 1), -1, " Error:  Bottom elevation is above top elevation in cell i=2, j=3, k=1."},
        {83, 2, -1, " Error:  Bottom elevations are all above top elevations in layer 2."},
        {84, 3, -1, " Error:  Stress period 3 has a length of zero or less."},
        {85, 3, -1, " Error:  Stress period 3 has no time steps."},
        // The two layer forms whose wording is ours.
        {6, 2, -1, " Error:  Leakance values are all negative in layer 2."},
        {12, 2, -1, " Error:  Hydraulic conductivity values are all negative in layer 2."},
        // Codes without a text, and a cell the grid no longer has.
        {0, -1, -1, " Error: Unsupported error id in MODFLOW model checker."},
        {86, -1, -1, " Error: Unsupported error id in MODFLOW model checker."},
        {-15, -1, -1, " Error: Unsupported error id in MODFLOW model checker."},
        {72, 999, -1, " Warning:  River in inactive cell i=0, j=0, k=0."},
    };
    // EXPECT rather than ASSERT, so one wrong text doesn't hide the rows after it, and the
    // streamed code tells which row failed. The row with id 999 shows that a missing cell prints
    // as i=0, j=0, k=0, which can't be mistaken for a real cell because real indices start at 1.
    for (const auto& c : cases)
        EXPECT_EQ(gnGetModflowErrorText({c.code, c.first, c.second}), c.text) << c.code;
}

// Checks solutions in two passes: selected lines word for word first, then the number of lines for
// all finding codes. Headings, code 59 and a null record give a single line holding one blank, not
// an empty list, while 0 and 86 give the "Unsupported" line.
TEST_F(ModflowCheckText, EachSolutionHasItsLines) {
    const std::string cellAttributes = "1. Select the Cell Attributes command in the MODFLOW menu.";
    const std::string pointSources = "1. Select the Point Sources/Sinks command in the MODFLOW menu.";
    const std::string orLine = "                 - OR -                 ";
    const struct {
        // -1000 can't clash with a real code, since the headings end at -14.
        int code;  // below -100: no record
        // Separator lines count as well. Code 26 has four steps, "or:" and four more steps, which
        // makes 9, and code 72 has two steps, the separator and two steps, which makes 5.
        std::size_t count;
        // Zero-based and below count, so {26, 9, 8} looks at the last of nine lines.
        int line;  // a line to look at, -1 none
        std::string text;
    } cases[] = {
        {-1000, 1, 0, " "},
        {-14, 1, 0, " "},
        {-1, 1, 0, " "},
        {59, 1, 0, " "},
        {0, 1, 0, " Error: Unsupported error id in MODFLOW model checker."},
        {86, 1, 0, " Error: Unsupported error id in MODFLOW model checker."},
        {81, 3, 2, "3. Select one solver: SIP, SSOR or PCG2."},
        {82, 2, 1, "2. Enter a new value in the Top Elevation field or the Bottom Elevation field."},
        {83, 4, 2, "3. Select either the Top Elevation or the Bottom Elevation button."},
        {84, 3, 2, "3. Enter a length above zero for the stress period."},
        {85, 3, 1, "2. Select the Stress Periods button."},
        {1, 2, 1, "2. Enter a new value in the Transmissivity field."},
        {15, 2, 1, "2. Enter a new value in the Primary Storage Coefficient field"},
        {79, 2, 1, "2. Enter a new value in the Bottom Elevation field."},
        {32, 2, 0, cellAttributes},
        {2, 4, 2, "3. Select the Transmissivity button."},
        {10, 4, 2, "3. Select Bottom Elevation button."},
        {80, 4, 3, "4. Adjust the elevations."},
        {26, 9, 4, "or:"},
        {26, 9, 8, "4. Edit the layer values for starting head."},
        {28, 4, 3, "4. Edit the layer values for bottom elevation."},
        {29, 3, 2, "3. Select the Output Control toggle."},
        {37, 3, 1, "2. Select the Starting Heads button."},
        {60, 2, 1, "2. Select the Save starting heads toggle."},
        {30, 2, 0, "1. Select the Output Control command in the MODFLOW menu."},
        {31, 2, 1, "2. Select the Save drawdowns option for the time steps where output is desired."},
        {42, 2, 0, pointSources},
        {54, 2, 1, "2. In the Well section, enter a non-zero value in the Q field."},
        {78, 2, 1, "2. In the Time variant specified head section, enter a non-zero value in the Head field."},
        {33, 5, 1, "2. In the Drain section, enter a new value in the Elevation field."},
        {36, 5, 3, cellAttributes},
        {38, 4, 2, "3. Change the View/Edit option to Flux."},
        {40, 4, 2, "3. Change the View/Edit option to ET extinction depth."},
        {41, 4, 3, "4. Edit the rate values."},
        {55, 5, 3, "1. Select one of the Add Boundary tools in the Tool Palette"},
        {57, 5, 2, "or:"},
        {61, 4, 1, "2. Find cell by its IJK in the Reaches section."},
        {65, 4, 1, "2. Find cell by its IJK in the Segments section."},
        {66, 4, 3, "4. Edit the flow value (Flow)."},
        {70, 4, 3, "4. Change the slope value (Slope) to a non-negative, non-zero number."},
        {71, 2, 1, "2. Enter a non-zero value in the Hydraulic characteristic field."},
        {72, 5, 2, orLine},
        {77, 5, 4, "2. Change the IBOUND value to a non-zero number."},
    };
    for (const auto& c : cases) {
        // The same ids serve every row, because the solution texts expected here contain no cell,
        // layer or stress period; only the code selects them.
        const CheckerError r{c.code, 1, -1};
        // Starts with a stale entry to prove that the call replaces the contents and doesn't
        // append to them. For code 81, appending would leave four lines where three are expected.
        std::vector<std::string> lines{"left over"};
        const int n = gnGetModflowFixText(lines, c.code < -100 ? nullptr : &r);
        EXPECT_EQ(n, static_cast<int>(lines.size())) << c.code;
        // ASSERT because the next check indexes into lines, and a short list would be read past
        // its end. A failure here ends the whole test, including the groups below.
        ASSERT_EQ(lines.size(), c.count) << c.code;
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line)], c.text) << c.code;
    }
    // Guards the expected text itself: "- OR -" takes 6 characters and the blanks around it the
    // other 34, which is hard to see by eye.
    EXPECT_EQ(orLine.size(), 40u);
    // The line count of every finding's solution, group by group.
    const struct {
        // Codes are grouped by the length of their solution, so several groups can share a length:
        // three of them expect 2 lines. A code whose solution gains or loses a line has to move to
        // a group with the new length.
        std::vector<int> codes;
        std::size_t lines;
    } groups[] = {
        {{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 32, 79, 82}, 2},
        {{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 80, 83}, 4},
        {{26}, 9},
        {{29, 37, 81, 84, 85}, 3},
        {{30, 31, 60, 71}, 2},
        {{42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 58, 78}, 2},
        {{33, 34, 35, 36, 55, 56, 57, 72, 73, 74, 75, 76, 77}, 5},
        {{38, 39, 40, 41, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}, 4},
        {{59}, 1},
    };
    int covered = 0;
    for (const auto& g : groups)
        for (int code : g.codes) {
            const CheckerError r{code, 1, -1};
            std::vector<std::string> lines;
            EXPECT_EQ(gnGetModflowFixText(lines, &r), static_cast<int>(g.lines)) << code;
            ++covered;
        }
    // The groups hold 17 + 15 + 1 + 5 + 4 + 15 + 13 + 14 + 1 = 85 entries. A new finding code
    // needs an entry in a group, and the 85 here and in the loop below have to rise with it.
    EXPECT_EQ(covered, 85) << "every finding code 1 to 85 in one group";
    // Every finding code has a solution of its own or the blank.
    for (int code = 1; code <= 85; ++code) {
        const CheckerError r{code, 1, -1};
        std::vector<std::string> lines;
        gnGetModflowFixText(lines, &r);
        // Stops before lines[0] is read from an empty list.
        ASSERT_FALSE(lines.empty()) << code;
        // Only the fallback text is refused, so the single blank line of code 59 passes.
        EXPECT_NE(lines[0], " Error: Unsupported error id in MODFLOW model checker.") << code;
    }
}

// Ten records in four runs of equal codes: one heading, seven findings of code 3, the "No errors"
// line and another heading. The same records are listed under three option settings, so any
// difference in the output comes from the options.
TEST_F(ModflowCheckText, LinesFollowTheRepeatOptions) {
    std::vector<CheckerError> records = {{-5, -1, -1}};
    // n % 4 + 1 keeps i within the grid: n = 1 to 7 gives i = 2, 3, 4, 1, 2, 3, 4. Neighbouring
    // records name different cells, yet they count as repeats, because the limit goes by the code
    // and not by the cell.
    for (int n = 1; n <= 7; ++n) records.push_back({3, id(n % 4 + 1, 1, 1), -1});
    records.push_back({-2, -1, -1});
    records.push_back({-8, -1, -1});
    const struct {
        const char* name;
        int mode, maximum;
        // With a maximum of 5, the sum is the first heading, five findings, one limit line in
        // place of the other two findings, and the last two records: 9 lines. Mode 0 lists all 10
        // records although the maximum is still 5. With a maximum of 0, each of the four runs
        // shrinks to its limit line.
        std::size_t lines;
        int limitLines;
    } cases[] = {
        {"seven code-3 records, maximum 5", 1, 5, 1 + 5 + 1 + 2, 1},
        {"everything listed", 0, 5, 10, 0},
        {"maximum 0: one limit line a run, headings too", 1, 0, 4, 4},
    };
    for (const auto& c : cases) {
        // Both options must be set before the call, since mfBuildModflowCheck takes them from the
        // global and not as arguments.
        modflowCheckOptions.repeatedErrorMode = c.mode;
        modflowCheckOptions.maxRepeatedErrors = c.maximum;
        std::vector<std::string> lines;
        std::vector<const CheckerError*> pointers;
        EXPECT_EQ(mfBuildModflowCheck(records, static_cast<int>(records.size()), lines, pointers),
                  static_cast<int>(c.lines))
            << c.name;
        int limits = 0;
        // The comparison yields a bool, which adds 1 for each line that is exactly the limit text.
        for (const std::string& l : lines) limits += l == kCheckerLimitLine;
        EXPECT_EQ(limits, c.limitLines) << c.name;
        if (c.mode == 1 && c.maximum == 5) {
            // Shows that listing resumes after a cut run: the final record, code -8, still appears
            // with its own text. With a maximum of 0 the last line is a limit line instead, so
            // this is checked for the first case only.
            EXPECT_EQ(lines.back(), "RIVER PACKAGE:") << c.name;
        }
    }
}

// A return of 0 means that the go-to did nothing. The 1 in code 30 is a stress period and in code
// 65 a segment, so neither may be taken for a layer or a cell id. Codes 10, 55 and 80 do carry a
// layer or cell that exists and are still expected to give 0.
TEST_F(ModflowCheckText, GoToLeavesAloneWhatNamesNoCellOrLayer) {
    // The last three rows use codes that name a cell or layer, but with values outside the grid:
    // cell 999, layer 3 of a two-layer grid, and a barrier whose first cell exists while its
    // second doesn't. One missing cell of the pair is enough for 0.
    for (const CheckerError& r : std::vector<CheckerError>{{-3, -1, -1},
                                                           {10, 1, -1},
                                                           {30, 1, -1},
                                                           {43, -1, 1},
                                                           {55, id(2, 1, 1), -1},
                                                           {59, -1, -1},
                                                           {65, 1, 1},
                                                           {80, 1, -1},
                                                           {81, 1, -1},
                                                           {72, 999, -1},
                                                           {2, 3, -1},
                                                           {71, id(1, 1, 1), 999}})
        EXPECT_EQ(gnGoToModflowError(&r), 0) << r.code << " " << r.firstId;
    // No record at all is accepted too, and gives the same 0 as a finding without a target.
    EXPECT_EQ(gnGoToModflowError(nullptr), 0);
}

}  // namespace
}  // namespace modflow_check_text_test
