// The MODFLOW menu's state by simulation, packages and selection, and the
// times given to the steps of flow result data sets.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "../results/results_fixture.h"
#include "work/models/check/check_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "support/test_data.h"

namespace {

// ---- Step times -------------------------------------------------------------------------

TEST(StepTimes, GeometricStepsRunOnFromPeriodToPeriod) {
    // The times are step ends counted from the start of the simulation. Length 7 with 3 steps and
    // multiplier 2 has a first step of 7 / (1 + 2 + 4) = 1, hence 1, 3 and 7. A period without
    // steps gives an empty row and adds nothing to the clock: the period after it ends at 2, not
    // at 6.
    const struct {
        std::vector<MfiPeriodRow> periods;
        std::vector<std::vector<double>> times;
    } cases[] = {
        {{{10, 2, 1}, {5, 2, 1}}, {{5, 10}, {12.5, 15}}},
        {{{7, 3, 2}}, {{1, 3, 7}}},
        {{{4, 0, 1}, {2, 1, 1}}, {{}, {2}}},
    };
    for (const auto& c : cases) {
        const auto got = mfiStepTimes(c.periods);
        // Sizes are asserted before indexing, so a short result ends the test and isn't read past
        // its end.
        ASSERT_EQ(got.size(), c.times.size());
        for (std::size_t p = 0; p < got.size(); ++p) {
            ASSERT_EQ(got[p].size(), c.times[p].size());
            for (std::size_t s = 0; s < got[p].size(); ++s) EXPECT_DOUBLE_EQ(got[p][s], c.times[p][s]);
        }
    }
}

// Puts a carriage return before each line feed; the text must not have any yet, or they would be
// doubled.
std::string withCrlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

TEST(StepTimes, BasicFilePeriodsAreItsLastLines) {
    // The fourth number of the third line is the period count, here 2. The lines between it and
    // the periods vary in number, so the periods are found by counting back from the end of the
    // file.
    const std::string layout =
        "heading one\nheading two\n         1         2         3         2         4\n"
        " 11  0  0  0\n         0         1\n        10         2       1.0\n         5         2       1.0\n";
    // Numbers here are wider than ten columns or parted by single blanks, and blank lines follow
    // the last period. Neither fixed columns nor counting the trailing blank lines would read it.
    const std::string wide =
        "h\nh\n 1 2 3 2 4\n 0\n      1000.000000000          2   1.0000000\n  5.0 2 1\n\n\n";
    const std::vector<MfiPeriodRow> want = {{10, 2, 1}, {5, 2, 1}, {1000, 2, 1}};
    // Both kinds of line end have to give the same periods.
    for (const std::string& text : {layout, withCrlf(layout)}) {
        std::vector<MfiPeriodRow> got;
        ASSERT_TRUE(mfiBasicFilePeriods(text, &got));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(mfiStepTimes(got), (std::vector<std::vector<double>>{{5, 10}, {12.5, 15}}));
    }
    std::vector<MfiPeriodRow> got;
    ASSERT_TRUE(mfiBasicFilePeriods(withCrlf(wide), &got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].perlen, 1000.0);
    EXPECT_EQ(got[1].nstp, 2);
    // In turn: no text, no period count, a count that isn't a number, a count of zero, three
    // periods asked for with two lines present, and a word in place of the step count. In the
    // fifth, the line taken for the first period would be the one holding the count.
    for (const char* bad : {"", "h\nh\n 1 2 3\n", "h\nh\n 1 2 3 x 4\n", "h\nh\n 1 2 3 0 4\n",
                            "h\nh\n 1 2 3 3 4\n 1 1 1\n 1 1 1\n", "h\nh\n 1 2 3 1 4\n 10 two 1\n"})
        EXPECT_FALSE(mfiBasicFilePeriods(bad, &got)) << bad;
}

TEST(StepTimes, PublishedBasicFileGivesThePublishedHeadTimes) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/fhb.bas");
    // The head file of the same model saves every step; its totals are the
    // times the periods of the basic file give.
    std::ifstream in(zuvtest::testData("modflow-data/mf96/fhb.bas"), std::ios::binary);
    ASSERT_TRUE(in);
    // Read in binary mode, so the line ends reach the parser just as they are stored.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<MfiPeriodRow> periods;
    ASSERT_TRUE(mfiBasicFilePeriods(text, &periods));
    const auto table = mfiStepTimes(periods);
    // Three periods with 20 steps in all. The first step ends at 40, the second period at 600 and
    // the third at 1000; the small tolerance allows for rounding in the summed steps.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].size() + table[1].size() + table[2].size(), 20u);
    EXPECT_NEAR(table[0][0], 40.0, 1e-9);
    EXPECT_NEAR(table[1].back(), 600.0, 1e-9);
    EXPECT_NEAR(table[2].back(), 1000.0, 1e-9);
}

// ---- The menu ---------------------------------------------------------------------------

class MenuState : public ResultGrid {
protected:
    // The flags saved here are globals that the tests overwrite, so they are kept before any test
    // body runs. The grid has 3 * 3 * 2 = 18 cells.
    void SetUp() override {
        ResultGrid::SetUp();
        saved_ = modflowPresent;
        checker_ = modelCheckerKind;
        build(3, 3, 2);
    }
    void TearDown() override {
        modflowPresent = saved_;
        modelCheckerKind = checker_;
        ResultGrid::TearDown();
    }
    // Lists the numbers of the items that are on, in rising order, so a test can compare the whole
    // menu at once.
    std::vector<int> enabled() {
        bool on[kMfMenuItemCount];
        mfiMenuWishes(on);
        std::vector<int> out;
        for (int item = 0; item < kMfMenuItemCount; ++item)
            if (on[item]) out.push_back(item);
        return out;
    }
    struct Cell3 {
        int i, j, k;
    };
    BYTE saved_ = 0;
    std::int32_t checker_ = 0;
};

TEST_F(MenuState, WithoutASimulationOnlyReadRunAndBasic) {
    modflowPresent = 0;
    // A cell is selected on purpose: without a simulation the cell items must stay off all the
    // same.
    gdGet3DGridCell(1, 1, 1)->selected = 1;
    EXPECT_EQ(enabled(), (std::vector<int>{0, 4, 13}));
}

TEST_F(MenuState, SelectionDecidesTheCellItems) {
    modflowPresent = 1;
    withModel();
    // One selected cell is enough for the cell items. The barrier item needs exactly two cells of
    // one layer that share a side, so a diagonal pair, a pair one above the other, three in a row
    // and two with a gap are all turned down.
    const struct {
        const char* label;
        std::vector<Cell3> cells;
        bool cellItems, barrier;
    } cases[] = {
        {"none", {}, false, false},
        {"one", {{2, 2, 1}}, true, false},
        {"side by side in a row", {{2, 2, 1}, {2, 3, 1}}, true, true},
        {"side by side in a column", {{1, 2, 2}, {2, 2, 2}}, true, true},
        {"corner", {{1, 1, 1}, {2, 2, 1}}, true, false},
        {"stacked", {{2, 2, 1}, {2, 2, 2}}, true, false},
        {"three", {{2, 1, 1}, {2, 2, 1}, {2, 3, 1}}, true, false},
        {"apart in a row", {{2, 1, 1}, {2, 3, 1}}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the selection of the case before. The 18 is the cell count of the grid built in
        // SetUp and has to change with it.
        for (GridCell** p = gd3DGrid.cells; p < gd3DGrid.cells + 18; ++p) (*p)->selected = 0;
        for (const Cell3& x : c.cells) gdGet3DGridCell(x.i, x.j, x.k)->selected = 1;
        bool on[kMfMenuItemCount];
        mfiMenuWishes(on);
        EXPECT_EQ(on[7], c.cellItems);
        EXPECT_EQ(on[10], c.cellItems);
        EXPECT_FALSE(on[8]);  // neither recharge nor ET is on
        EXPECT_EQ(on[9], c.barrier);
        // These items don't depend on the selection once a simulation exists.
        for (int item : {0, 1, 2, 3, 4, 6, 11, 13}) EXPECT_TRUE(on[item]) << item;
        // Items 5 and 12 stay off in every case; the menu bar test below leaves the same two out.
        for (int item : {5, 12}) EXPECT_FALSE(on[item]);
    }
}

TEST_F(MenuState, EachPackageItemFollowsItsUnit) {
    modflowPresent = 1;
    withModel();
    gdGet3DGridCell(1, 1, 1)->selected = 1;
    const MfIunitSlots& s = mfIunitSlots;
    // Each unit switches on one package item, with the three bcf slots sharing item 15. The units
    // for evt1 and rch1 also switch on item 8, which the selection test finds off while neither is
    // in use.
    const struct {
        int slot;
        std::vector<int> items;
    } cases[] = {
        {s.out1, {14}}, {s.bcf1, {15}}, {s.bcf2, {15}}, {s.bcf3, {15}}, {s.wel1, {16}}, {s.drn1, {17}},
        {s.riv1, {18}}, {s.evt1, {8, 19}}, {s.ghb1, {20}}, {s.rch1, {8, 21}}, {s.sip1, {22}}, {s.sor1, {23}},
        {s.pcg2, {24}}, {s.hfb1, {25}}, {s.str1, {26}}, {s.chd1, {27}},
    };
    // With all units at zero, the package items must be off, which gives the cases below a known
    // starting point.
    std::fill(std::begin(mfBasic->iunit), std::end(mfBasic->iunit), 0);
    bool off[kMfMenuItemCount];
    mfiMenuWishes(off);
    for (int item = 14; item <= 27; ++item) EXPECT_FALSE(off[item]) << item;
    EXPECT_FALSE(off[8]);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        std::fill(std::begin(mfBasic->iunit), std::end(mfBasic->iunit), 0);
        // Any unit left from the case before is gone, so the items found on come from this slot
        // alone. The 40 serves as a non-zero unit number.
        mfBasic->iunit[c.slot] = 40;
        bool on[kMfMenuItemCount];
        mfiMenuWishes(on);
        for (int item = 8; item <= 27; ++item) {
            // Items 9 to 13 are left out because they don't follow the units: 9 and 10 go by the
            // selection, the others were fixed in the test above.
            if (item == 9 || (item >= 10 && item <= 13)) continue;
            const bool want = std::find(c.items.begin(), c.items.end(), item) != c.items.end();
            EXPECT_EQ(on[item], want) << item;
        }
    }
}

TEST_F(MenuState, CheckSimulationIsGreyWhileAModelCheckerIsOpen) {
    modflowPresent = 1;
    withModel();
    // The open checker is the one for MT3D, yet the MODFLOW item is greyed: what counts is that
    // some checker is open. Item 4 isn't affected.
    modelCheckerKind = mckMt3d;
    bool on[kMfMenuItemCount];
    mfiMenuWishes(on);
    EXPECT_FALSE(on[3]);
    EXPECT_TRUE(on[4]);
    modelCheckerKind = mckNone;
    mfiMenuWishes(on);
    EXPECT_TRUE(on[3]);
}

TEST_F(MenuState, TheMenuBarEnablesNothingThisBuildDoesNotCarryOut) {
    modflowPresent = 1;
    withModel();
    gdGet3DGridCell(1, 1, 1)->selected = 1;
    // Filled inside the frame and compared after it has closed.
    std::vector<int> wished, enabled, refused;
    bool enabledBefore = false;
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 7;
        gsLoadModuleMenu(7);
        // Everything is switched on first, so an item found off later was switched off by
        // mfUpdateMenu and wasn't merely off from the start.
        for (int item = 0; item < kMfMenuItemCount; ++item)
            if (item != 5 && item != 12) gsEnableMenuItem(kMfMenuPopup, item, true);
        enabledBefore = gsMenuItemEnabled(kMfMenuPopup, 0) && gsMenuItemEnabled(kMfMenuPopup, 27);
        mfUpdateMenu();
        bool on[kMfMenuItemCount];
        mfiMenuWishes(on);
        for (int item = 0; item < kMfMenuItemCount; ++item) {
            if (item == 5 || item == 12) continue;
            if (on[item]) wished.push_back(item);
            if (gsMenuItemEnabled(kMfMenuPopup, item)) enabled.push_back(item);
            // An item the state asks for but for which gsCommandBuilt says no has to stay grey.
            if (on[item] && !gsCommandBuilt(7, kMfMenuPopup, item)) refused.push_back(item);
        }
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(wished.empty());
    // Enabled exactly where the state asks for it and the build has it.
    std::vector<int> expected;
    // Takes the refused items out of the wished ones. Both lists were filled in item order, so the
    // result can be compared directly with the enabled items.
    for (int item : wished)
        if (std::find(refused.begin(), refused.end(), item) == refused.end()) expected.push_back(item);
    EXPECT_EQ(enabled, expected);
}

// ---- Assigning the times ----------------------------------------------------------------

// A flow result's two data sets with the given step codes.
class StepCodes : public ::testing::Test {
protected:
    // The scratch is held in an optional so that it starts here and ends at a chosen point in
    // TearDown, after the data sets have been deleted.
    void SetUp() override {
        scratch_.emplace();
        gd3DGrid = GridHeader{};
    }
    // The data sets are deleted through the lists in gd3DGrid, so that has to happen before the
    // header is overwritten with an empty one.
    void TearDown() override {
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
        mfDeleteAllSP(3);
        gd3DGrid = GridHeader{};
        scratch_.reset();
    }
    // Starts from empty lists, so a test can call it again for fresh codes. With vector set to
    // false there is no active vector data set.
    void make(const std::vector<double>& codes, bool vector = true) {
        fnDeleteAllFunctions(&gd3DGrid.scalarDataSets);
        fnDeleteAllFunctions(&gd3DGrid.vectorDataSets);
        DataSet* m = fnNewFunction(&gd3DGrid.scalarDataSets);
        gd3DGrid.scalarDataSets.active = m;
        DataSet* v = nullptr;
        if (vector) gd3DGrid.vectorDataSets.active = v = fnNewFunction(&gd3DGrid.vectorDataSets);
        // Added from last to first: a new step goes to the front of the list, so the list ends up
        // in the order of codes.
        for (auto c = codes.rbegin(); c != codes.rend(); ++c) {
            fniNewFunctionTimeStep(m)->time = *c;
            if (v) fniNewFunctionTimeStep(v)->time = *c;
        }
    }
    static std::vector<double> times(const DataSet* d) {
        std::vector<double> out;
        // A null data set gives an empty list.
        for (const DataSetTimeStep* s = d ? d->timeSteps : nullptr; s; s = s->next) out.push_back(s->time);
        return out;
    }
    static std::vector<double> scalarTimes() { return times(gd3DGrid.scalarDataSets.active); }
    static std::vector<double> vectorTimes() { return times(gd3DGrid.vectorDataSets.active); }
    // Replaces all periods. The first insertion has a null predecessor and makes the head; each
    // later one follows the period just made.
    void periods(std::initializer_list<MfiPeriodRow> rows) {
        mfDeleteAllSP(3);
        StressPeriod* prev = nullptr;
        for (const MfiPeriodRow& r : rows) prev = mfInsertSP(prev, r.perlen, r.nstp, r.tsmult, 1.0, 50, 3);
    }
    std::optional<zuvtest::DataSetScratch> scratch_;
};

// Chooses the option (or cancels with -1) in the time source dialog.
std::vector<std::function<bool()>> chooseSource(int option, std::string* help = nullptr) {
    std::vector<std::function<bool()>> steps;
    if (option == 1)
        steps.push_back(zuvtest::whenShown(92, [help] {
            // The help text is read while the dialog is up, since the control is looked up in the
            // open window. The string behind help must live until the script has run.
            if (help) *help = tkFindWindowControl(92, 5, 0) ? tkFindWindowControl(92, 5, 0)->helpText : "";
            zuvtest::clickItem(92, 5);
        }));
    steps.push_back(zuvtest::whenShown(92, [option] { zuvtest::clickItem(92, option < 0 ? 2 : 1); }));
    return steps;
}

std::vector<std::function<bool()>> operator+(std::vector<std::function<bool()>> a,
                                             const std::vector<std::function<bool()>>& b) {
    // The first list is taken by value and extended, so the caller's lists stay unchanged. The
    // order matters: the file dialog's step has to follow those of the source dialog.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(StepCodes, TimesComeFromTheStressPeriodsOrABasicFile) {
    // The file holds the same two periods as the list set below, so both sources must give the
    // same times.
    const std::string basic = scratch_->write(
        "model.bas", "h\nh\n         1         1         1         2         4\n 0\n        10         2"
                     "       1.0\n         5         2       1.0\n");
    const std::string basicCrlf = scratch_->write("crlf.bas", withCrlf(zuvtest::readWholeFile(basic)));
    // A code is the period times 100000 plus the step: 200001 is step 1 of period 2, which ends at
    // 10 + 2.5 = 12.5.
    const std::vector<double> codes = {100001, 100002, 200001, 200002};
    zuvtest::runInToolkit([&] {
        MessageLog log;
        periods({{10, 2, 1}, {5, 2, 1}});
        make(codes);
        std::string help;
        {
            // The script has to exist before the call that opens the dialog. The block ends it
            // before the next script is made.
            zuvtest::IdleScript script(chooseSource(0));
            mfAssignTimeToTimestep();
        }
        EXPECT_EQ(scalarTimes(), (std::vector<double>{5, 10, 12.5, 15}));
        EXPECT_EQ(vectorTimes(), scalarTimes());
        for (const std::string& path : {basic, basicCrlf}) {
            // The codes are made anew because the previous assignment wrote times over them.
            make(codes);
            std::string title;
            zuvtest::IdleScript script(chooseSource(1, &help) + std::vector<std::function<bool()>>{filestest::answerFileDialog(path, &title)});
            mfAssignTimeToTimestep();
            EXPECT_EQ(title, "Choose a basic file");
            EXPECT_EQ(scalarTimes(), (std::vector<double>{5, 10, 12.5, 15})) << path;
            EXPECT_EQ(vectorTimes(), scalarTimes());
        }
        EXPECT_EQ(help, "Assign a time to each timestep which corresponds to the same timestep within a basic file.");
        EXPECT_TRUE(MessageLog::entries().empty());
    });
}

TEST_F(StepCodes, CancelsAndFailuresAreTold) {
    // The third line has three numbers, so the period count is missing and the file can't be read.
    const std::string unreadable = scratch_->write("bad.bas", "h\nh\n 1 1 1\n");
    zuvtest::runInToolkit([&] {
        MessageLog log;
        periods({{10, 2, 1}, {5, 2, 1}});
        const std::vector<double> codes = {100001, 100002, 200001, 200002};
        // The times given when assignment fails: they count up from 0, one per step.
        const std::vector<double> numbered = {0, 1, 2, 3};
        const std::string outside = "Error assigning times to timesteps upon reading in MODFLOW CCF file.  Times "
                                    "will start at 0.0 and be incremented by 1.0.";
        // A cancelled dialog leaves the codes in place and says nothing. A failure numbers the
        // steps and gives one message. Code 200003 asks for step 3 of a period with 2 steps, and
        // this one code sends all four steps to the numbering. Without a vector data set the
        // scalar steps are numbered too, although their codes fit the periods.
        const struct {
            const char* label;
            std::vector<double> codes;
            bool vector;
            std::vector<std::function<bool()>> steps;
            std::vector<double> times;
            std::string said;
        } cases[] = {
            {"option cancelled", codes, true, chooseSource(-1), codes, ""},
            {"file cancelled", codes, true, chooseSource(1) + std::vector<std::function<bool()>>{filestest::answerFileDialog("")}, codes, ""},
            {"unreadable file", codes, true,
             chooseSource(1) + std::vector<std::function<bool()>>{filestest::answerFileDialog(unreadable)},
             numbered,
             "Error reading in MODFLOW CCF time data from basic file bad.bas.  Times will start at 0.0 and be "
             "incremented by 1.0."},
            {"step past its period", {100001, 100002, 200001, 200003}, true,
             chooseSource(0), numbered, outside},
            {"no vector data set", codes, false,
             chooseSource(0), numbered, outside},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // The log is shared by all cases, so it's emptied to make the count below belong to
            // this one.
            MessageLog::entries().clear();
            make(c.codes, c.vector);
            zuvtest::IdleScript script(c.steps);
            mfAssignTimeToTimestep();
            EXPECT_EQ(scalarTimes(), c.times);
            // In the case without a vector data set there are no vector times to compare.
            if (c.vector) {
                EXPECT_EQ(vectorTimes(), c.times);
            }
            if (c.said.empty()) {
                EXPECT_TRUE(MessageLog::entries().empty());
            } else {
                // Exactly one message, so a failure isn't reported a second time by a later stage.
                // For the unreadable file the text gives its name without the folder.
                ASSERT_EQ(MessageLog::entries().size(), 1u);
                EXPECT_EQ(MessageLog::entries()[0].second, c.said);
            }
        }
    });
}

}  // namespace
