// The one-period point sources/sinks dialog driven as the user drives it:
// entries shown oldest first and kept by OK, the value display, mixed lists
// and values over several cells and what OK writes for each, Add and
// Delete with the package switched on, and the warnings.
#include "point_bc_fixture.h"

#include "ui/models/modflow/dialogs/steady_point_dialog.h"
#include "ui/models/modflow/ui/modflow_menu.h"

using namespace pointbc;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace steady_point_dialog_test {
namespace {

constexpr int kDialog = 132;
constexpr int kRiverList = 80, kRiverAdd = 78, kRiverDelete = 79, kStage = 21, kRiverCond = 22, kRiverBot = 23;
constexpr int kDrainList = 77, kDrainAdd = 74;
constexpr int kWellList = 67, kWellAdd = 64, kWellDelete = 65, kQ = 28;

}  // namespace

class SteadyPointDialog : public PointBC {
protected:
    static void run(Steps steps) { runDialog(mfSteadyCellBoundaryConditionDialog, std::move(steps)); }
};

TEST_F(SteadyPointDialog, TwoRiversOfOneCellAreListedInCreationOrderAndKeptByOk) {
    periods({10});
    packagesOn();
    add(0, 1, {{1, 2, 3}});  // A
    add(0, 1, {{4, 5, 6}});  // B, at the head of the list
    select({1});
    std::vector<std::string> rows;
    std::string firstStage, secondStage;
    run({whenShown(kDialog,
                   [&] {
                       rows = zuvtest::listRows(kDialog, kRiverList);
                       firstStage = textOf(kDialog, kStage);
                       zuvtest::savePng(tkGetWindowHandle(kDialog), "point_bc_dialog_132");
                       pickRow(kDialog, kRiverList, 1);
                   }),
         act([&] {
             secondStage = textOf(kDialog, kStage);
             clickItem(kDialog, 1);
         })});
    EXPECT_EQ(rows, (std::vector<std::string>{"River #1", "River #2"}));
    EXPECT_EQ(firstStage, "1.000");
    EXPECT_EQ(secondStage, "4.000");
    EXPECT_EQ(records(0, 1), (std::vector<double>{4, 5, 6, 1, 2, 3}));
}

TEST_F(SteadyPointDialog, ValuesShowFixedOrInExponentFormByTheirSize) {
    struct Row {
        double value;
        int digits;
    };
    for (const Row& r : {Row{2500000, -3}, Row{0.005, -3}, Row{0.02, 3}, Row{1e-31, 3}, Row{0, 3}, Row{-2500000, -3},
                         Row{1000000, 3}, Row{0.0100001, 3}, Row{0.01, -3}})
        EXPECT_EQ(mfiSteadyValueDigits(r.value), r.digits) << r.value;

    periods({10});
    packagesOn();
    add(3, 1, {{2500000}});
    add(0, 1, {{0.005, 0.02, 1e-31}});
    select({1});
    std::vector<std::string> shown;
    run({whenShown(kDialog, [&] {
        for (int id : {kQ, kStage, kRiverCond, kRiverBot}) shown.push_back(textOf(kDialog, id));
        clickItem(kDialog, 2);
    })});
    EXPECT_EQ(shown, (std::vector<std::string>{tkFormatReal(2500000, -3), tkFormatReal(0.005, -3), "0.020", "0.000"}));
}

// Two cells, the first with a river and the second with none, or the other
// way round: the list is mixed until the user takes it.
TEST_F(SteadyPointDialog, DifferentRiverCountsStayUntilTheListIsTaken) {
    struct Case {
        bool riverOnFirst;
        bool takeList;
        std::vector<double> first, second;
    };
    const std::vector<double> river{1, 2, 3};
    const Case cases[] = {
        {true, false, river, {}},
        {false, false, {}, river},
        {true, true, river, river},
        {false, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "river on first " << c.riverOnFirst << ", list taken " << c.takeList);
        mfDeleteAllSP(3);
        periods({10});
        packagesOn();
        add(0, c.riverOnFirst ? 1 : 2, {river});
        select({1, 2});
        bool listMixed = false, stageMixed = false, addOn = true, deleteOn = true, addAfter = false;
        Steps steps{whenShown(kDialog, [&] {
            listMixed = mixed(kDialog, kRiverList);
            stageMixed = mixed(kDialog, kStage);
            addOn = on(kDialog, kRiverAdd);
            deleteOn = on(kDialog, kRiverDelete);
            if (c.takeList) clickItem(kDialog, kRiverList);
        })};
        if (c.takeList) steps.push_back(act([&] { addAfter = on(kDialog, kRiverAdd); }));
        steps.push_back(act([] { clickItem(kDialog, 1); }));
        run(std::move(steps));
        EXPECT_TRUE(listMixed);
        EXPECT_TRUE(stageMixed);
        EXPECT_FALSE(addOn);
        EXPECT_FALSE(deleteOn);
        EXPECT_EQ(addAfter, c.takeList);
        EXPECT_EQ(records(0, 1), c.first);
        EXPECT_EQ(records(0, 2), c.second);
    }
}

TEST_F(SteadyPointDialog, EqualListsWithDifferentStagesKeepOrWriteTheStage) {
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "stage edited" : "stage untouched");
        mfDeleteAllSP(3);
        periods({10});
        packagesOn();
        // Each cell: river 1 (older) and river 2; the older rivers' stages differ.
        add(0, 1, {{10, 2, 3}});
        add(0, 1, {{20, 5, 6}});
        add(0, 2, {{11, 2, 3}});
        add(0, 2, {{20, 5, 6}});
        select({1, 2});
        bool stageMixed = false, condMixed = true, addOn = true;
        Steps steps{whenShown(kDialog, [&] {
            stageMixed = mixed(kDialog, kStage);
            condMixed = mixed(kDialog, kRiverCond);
            addOn = on(kDialog, kRiverAdd);
            if (edit) {
                clickItem(kDialog, kStage);
                typeInto(kDialog, kStage, "7");
                typeInto(kDialog, kRiverCond, "8");
            }
        })};
        steps.push_back(act([] { clickItem(kDialog, 1); }));
        run(std::move(steps));
        EXPECT_TRUE(stageMixed);
        EXPECT_FALSE(condMixed);
        EXPECT_FALSE(addOn);
        if (edit) {
            // The edited entry is the oldest river of each cell; the other
            // position gets the first cell's stage, which both shared.
            EXPECT_EQ(records(0, 1), (std::vector<double>{20, 5, 6, 7, 8, 3}));
            EXPECT_EQ(records(0, 2), (std::vector<double>{20, 5, 6, 7, 8, 3}));
        } else {
            EXPECT_EQ(records(0, 1), (std::vector<double>{20, 5, 6, 10, 2, 3}));
            EXPECT_EQ(records(0, 2), (std::vector<double>{20, 5, 6, 11, 2, 3}));
        }
    }
}

TEST_F(SteadyPointDialog, ADrainAddedToEqualListsJoinsEveryCellAndTheOthersStayInPlace) {
    periods({10});
    packagesOn();
    for (int id : {1, 2}) {
        add(1, id, {{1, 2}});
        add(1, id, {{3, 4}});
    }
    // Another cell's drain between them in the list keeps its place too.
    add(1, 3, {{9, 9}});
    select({1, 2});
    std::vector<std::string> rows;
    run({whenShown(kDialog, [] { clickItem(kDialog, kDrainAdd); }), act([&] {
             rows = zuvtest::listRows(kDialog, kDrainList);
             typeInto(kDialog, 24, "5");
             typeInto(kDialog, 25, "6");
             clickItem(kDialog, 1);
         })});
    EXPECT_EQ(rows, (std::vector<std::string>{"Drain #1", "Drain #2", "Drain #3"}));
    for (int id : {1, 2}) EXPECT_EQ(records(1, id), (std::vector<double>{5, 6, 3, 4, 1, 2})) << id;
    EXPECT_EQ(records(1, 3), (std::vector<double>{9, 9}));
    EXPECT_EQ(mfStressPeriods->drains->cell, cellOf(2));  // the newest at the head
}

// A well pumping 999 in each of two cells is an entry like any other: it is
// listed, and OK keeps it in both cells.
TEST_F(SteadyPointDialog, WellsPumpingNineHundredNinetyNineAreListedAndKept) {
    periods({10});
    packagesOn();
    add(3, 1, {{-999.0}});
    add(3, 2, {{-999.0}});
    select({1, 2});
    std::vector<std::string> rows;
    bool qOn = false;
    run({whenShown(kDialog, [&] {
        rows = zuvtest::listRows(kDialog, kWellList);
        qOn = on(kDialog, kQ);
        clickItem(kDialog, 1);
    })});
    EXPECT_EQ(rows, (std::vector<std::string>{"Well #1"}));
    EXPECT_TRUE(qOn);
    EXPECT_EQ(records(3, 1), (std::vector<double>{-999.0}));
    EXPECT_EQ(records(3, 2), (std::vector<double>{-999.0}));
}

TEST_F(SteadyPointDialog, AWellAddedWithThePackageOffSwitchesItOnEvenWhenCancelled) {
    struct Case {
        std::int32_t drainUnit;  // a package in use that may hold 13
        std::int32_t expected;
    };
    for (const Case& c : {Case{14, 13}, Case{13, 1}}) {
        SCOPED_TRACE(c.drainUnit);
        mfDeleteAllSP(3);
        mfFreeWell();
        periods({10});
        std::fill(std::begin(mfBasic->iunit), std::end(mfBasic->iunit), 0);
        mfBasic->iunit[mfIunitSlots.drn1] = c.drainUnit;
        select({1});
        bool deleteOn = false, qOn = false;
        std::string q;
        run({whenShown(kDialog, [] { clickItem(kDialog, kWellAdd); }), act([&] {
                 deleteOn = on(kDialog, kWellDelete);
                 qOn = on(kDialog, kQ);
                 q = textOf(kDialog, kQ);
                 clickItem(kDialog, 2);
             })});
        EXPECT_TRUE(deleteOn);
        EXPECT_TRUE(qOn);
        EXPECT_EQ(q, "0.000");
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.wel1], c.expected);
        EXPECT_NE(mfWell, nullptr);
        EXPECT_TRUE(records(3, 1).empty());
    }
}

TEST_F(SteadyPointDialog, AddAndDeleteOfOneCellRebuildItsList) {
    periods({10});
    packagesOn();
    add(3, 1, {{1}});
    add(3, 1, {{2}});
    add(3, 1, {{3}});
    select({1});
    std::vector<std::string> rows;
    std::string selectedQ;
    run({whenShown(kDialog, [] { pickRow(kDialog, kWellList, 1); }), act([] { clickItem(kDialog, kWellDelete); }),
         act([&] {
             rows = zuvtest::listRows(kDialog, kWellList);
             selectedQ = textOf(kDialog, kQ);
             clickItem(kDialog, kWellAdd);
         }),
         act([] {
             typeInto(kDialog, kQ, "9");
             clickItem(kDialog, 1);
         })});
    EXPECT_EQ(rows, (std::vector<std::string>{"Well #1", "Well #2"}));
    EXPECT_EQ(selectedQ, "3.000");
    EXPECT_EQ(records(3, 1), (std::vector<double>{9, 3, 1}));
}

TEST_F(SteadyPointDialog, AnEmptyPeriodListOpensEmptyAndStoresNothing) {
    packagesOn();
    select({1, 2});
    std::vector<std::string> rows;
    bool listOn = true;
    run({whenShown(kDialog, [&] {
        rows = zuvtest::listRows(kDialog, kRiverList);
        listOn = on(kDialog, kRiverList);
        clickItem(kDialog, kRiverAdd);
    }),
         act([] { clickItem(kDialog, 1); })});
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(listOn);
    EXPECT_EQ(mfStressPeriods, nullptr);
}

TEST_F(SteadyPointDialog, WithoutASelectedCellOnlyTheWarningShows) {
    periods({10});
    packagesOn();
    seClearSelected3DGridCells(0);
    run({});
    ASSERT_EQ(MessageLog::entries().size(), 1u);
    EXPECT_TRUE(log_->contains(mkWarning, "Must first select a cell(s) to assign a boundary condition"));
}

// A steady simulation may keep a longer period list: the dialog edits the
// first period, and a rebuilt cell list leaves every period listing the
// same records.
TEST_F(SteadyPointDialog, ASteadySimulationsLaterPeriodsKeepParallelLists) {
    periods({10, 20});
    packagesOn();
    mfBCF->iss = 1;
    add(0, 1, {{1, 2, 3}, {1, 2, 3}});
    add(0, 2, {{4, 5, 6}, {4, 5, 6}});
    select({1});
    run({whenShown(kDialog, [] { clickItem(kDialog, kRiverAdd); }), act([] {
             typeInto(kDialog, kStage, "7");
             clickItem(kDialog, 1);
         })});
    EXPECT_EQ(records(0, 1, 1), (std::vector<double>{7, 0, 0, 1, 2, 3}));
    EXPECT_EQ(records(0, 1, 2).size(), 6u);
    EXPECT_EQ(records(0, 2, 2), (std::vector<double>{4, 5, 6}));
    std::vector<GridCell*> first, second;
    for (RiverCell* r = mfGetStressPeriod(1)->rivers; r; r = r->next) first.push_back(r->cell);
    for (RiverCell* r = mfGetStressPeriod(2)->rivers; r; r = r->next) second.push_back(r->cell);
    EXPECT_EQ(first, second);
}
}  // namespace steady_point_dialog_test
