// The transient point boundary-condition dialog driven as the user drives
// it: the series of each quantity edited in the XY Series Editor, one cell
// and several, values or counts that differ between the cells and what OK
// writes into every period for each, Add and Delete, the package switched
// on, the warnings, the menu command and the package file written after.
#include "point_bc_fixture.h"

#include <filesystem>
#include <set>

#include "foundation/heap.h"
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"

using namespace pointbc;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace cell_bc_dialog_test {
namespace {

// Control ids are unique only inside one window. 57 is the editor's own window number and also the
// id of the well Add button in dialog 131, so a helper call must name its window together with the
// control.
constexpr int kDialog = 131;
constexpr int kEditor = 57;
constexpr int kRiverList = 70, kRiverAdd = 68, kRiverDelete = 69;
constexpr int kStageCheck = 48, kCondCheck = 49, kBotCheck = 50, kStage = 20, kRiverCond = 21, kStageCanvas = 40;
constexpr int kDrainList = 66, kDrainAdd = 64, kDrainDelete = 65, kDrainElevation = 23;
constexpr int kSpecList = 79, kSpecAdd = 77, kSpecHead = 75;
constexpr int kWellAdd = 57, kQ = 27;

// The editor's series as it shows it: x and y of every point.
struct Shown {
    std::string title;
    std::vector<double> x, y;
};
// Reads the editor's live series, so it is of use only from a step that runs while the editor is
// open. With no current series both vectors stay empty, and a later comparison with expected
// points fails instead of the test crashing.
Shown editorSeries() {
    Shown s;
    s.title = zuvtest::text(tkGetWindowHandle(kEditor));
    if (const TimeSeries* c = xyEditor.current)
        for (int n = 0; n < c->count; ++n) {
            s.x.push_back(c->x[n]);
            s.y.push_back(c->y[n]);
        }
    return s;
}

// In the editor: row r's value typed, then OK.
std::function<bool()> editRow(int r, const std::string& value, Shown* seen = nullptr) {
    // The step runs long after this function has returned, so row, text and pointer are captured
    // by value. The Shown behind the pointer belongs to the test and must outlive the run.
    return whenShown(kEditor, [=] {
        // Taken before the typing, so the test sees the series as the dialog handed it over and
        // not the edited one.
        if (seen) *seen = editorSeries();
        typeInto(kEditor, xyRowY(r), value);
        clickItem(kEditor, 1);
    });
}


}  // namespace

class CellBCDialog : public PointBC {
protected:
    static void run(Steps steps) { runDialog(mfCellBoundaryConditionDialog, std::move(steps)); }
    // Three periods of 10, 20 and 30 with every point package in use.
    static void threePeriods() {
        // These lengths put the period starts at 0, 10 and 30 and the end of the simulation at 60,
        // the x values that the series checks below expect.
        periods({10, 20, 30});
        packagesOn();
    }
};

TEST_F(CellBCDialog, OneCellShowsNoCheckBoxAndOkReplacesItsConditions) {
    threePeriods();
    // The arguments are the kind, the cell and one record for each period. The checks below read
    // kind 0 as rivers, 1 as drains, 3 as wells and 5 as specified heads.
    add(0, 1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // A single record stands for every period here: the check on period 2 of this cell finds the
    // same three nines.
    add(0, 2, {{9, 9, 9}});
    select({1});
    // Each flag starts at the opposite of what is expected, so a step that never ran cannot let
    // the checks pass.
    bool anyCheckShown = true, addOn = false, deleteOn = false, stageOn = false;
    Shown seen;
    run({whenShown(kDialog,
                   [&] {
                       anyCheckShown = shown(kDialog, kStageCheck) || shown(kDialog, kCondCheck) ||
                                       shown(kDialog, kBotCheck);
                       addOn = on(kDialog, kRiverAdd);
                       deleteOn = on(kDialog, kRiverDelete);
                       stageOn = on(kDialog, kStage);
                       clickItem(kDialog, kStage);
                   }),
         editRow(1, "40", &seen), act([] { clickItem(kDialog, 1); })});
    EXPECT_FALSE(anyCheckShown);
    EXPECT_TRUE(addOn);
    EXPECT_TRUE(deleteOn);
    EXPECT_TRUE(stageOn);
    EXPECT_EQ(seen.title, "River Stage");
    // One point per period at its start and the closing point at the total time.
    EXPECT_EQ(seen.x, (std::vector<double>{0, 10, 30, 60}));
    // The first three values are the stages of the three periods. The closing point at 60 belongs
    // to no period and carries 0.
    EXPECT_EQ(seen.y, (std::vector<double>{1, 4, 7, 0}));
    EXPECT_EQ(records(0, 1, 1), (std::vector<double>{1, 2, 3}));
    // Row 1 is the point at time 10, hence period 2. Its stage goes from 4 to 40, while the
    // conductance 5 and the last value 6 of the same record come back unchanged.
    EXPECT_EQ(records(0, 1, 2), (std::vector<double>{40, 5, 6}));
    EXPECT_EQ(records(0, 1, 3), (std::vector<double>{7, 8, 9}));
    // Cell 2 was not selected, so OK must leave its river alone.
    EXPECT_EQ(records(0, 2, 2), (std::vector<double>{9, 9, 9}));
}

TEST_F(CellBCDialog, EqualCellsAreUpdatedInPlaceAndAddedEntriesAppended) {
    threePeriods();
    for (int id : {1, 2}) {
        add(1, id, {{1, 2}});
        // A second call puts its record in front of the first one, so each period of these cells
        // reads 3, 4 and then 1, 2. The expected vectors below depend on that order.
        add(1, id, {{3, 4}});
    }
    add(1, 3, {{8, 8}});
    select({1, 2});
    bool checkShown = true;
    std::vector<std::string> rows;
    Shown seen;
    run({whenShown(kDialog,
                   [&] {
                       // Cells 1 and 2 hold the same drains, so there is nothing to choose between
                       // and the drain boxes must stay hidden even with two cells selected.
                       checkShown = shown(kDialog, 51) || shown(kDialog, 52);
                       clickItem(kDialog, kDrainAdd);
                   }),
         act([&] {
             rows = zuvtest::listRows(kDialog, kDrainList);
             // The list counts from the oldest record: row 0, Drain #1, is the pair 1, 2 at the
             // tail of the cell's records. Picking it moves the selection away from the drain just
             // added.
             pickRow(kDialog, kDrainList, 0);
         }),
         act([] { clickItem(kDialog, kDrainElevation); }), editRow(2, "5", &seen),
         act([] { clickItem(kDialog, 1); })});
    EXPECT_FALSE(checkShown);
    EXPECT_EQ(rows, (std::vector<std::string>{"Drain #1", "Drain #2", "Drain #3"}));
    EXPECT_EQ(seen.title, "Drain Elevation");
    for (int id : {1, 2}) {
        // The new drain (zero) at the head, the older ones in their places.
        EXPECT_EQ(records(1, id, 1), (std::vector<double>{0, 0, 3, 4, 1, 2})) << id;
        // Row 2 is period 3, so only there does the elevation of Drain #1 change from 1 to 5. Its
        // conductance 2 and the pair 3, 4 keep their values.
        EXPECT_EQ(records(1, id, 3), (std::vector<double>{0, 0, 3, 4, 5, 2})) << id;
    }
    // The third cell has a drain too but is not selected, which shows that OK goes by the
    // selection and not by the kind.
    EXPECT_EQ(records(1, 3, 3), (std::vector<double>{8, 8}));
}

TEST_F(CellBCDialog, ADeletionMakesEveryCellsListEqualToTheEntries) {
    threePeriods();
    for (int id : {1, 2}) {
        add(1, id, {{1, 2}});
        add(1, id, {{3, 4}});
    }
    select({1, 2});
    // Row 0 is the pair 1, 2, so after Delete the pair 3, 4 is the only drain left, and it must be
    // so in every period of both cells.
    run({whenShown(kDialog, [] { pickRow(kDialog, kDrainList, 0); }),
         act([] { clickItem(kDialog, kDrainDelete); }), act([] { clickItem(kDialog, 1); })});
    for (int id : {1, 2})
        for (int p : {1, 2, 3}) EXPECT_EQ(records(1, id, p), (std::vector<double>{3, 4})) << id << " " << p;
}

TEST_F(CellBCDialog, DifferingStagesAreKeptUnlessTheirBoxIsTicked) {
    for (const bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "unticked");
        // Both passes share one fixture, so the periods of the first pass and the records in them
        // are dropped before the second builds its own.
        mfDeleteAllSP(3);
        threePeriods();
        add(0, 1, {{1, 2, 3}});
        // Only the stage differs between the cells, 1 throughout against 5, 6 and 7. The other two
        // quantities are 2 and 3 in both, so the stage alone gets a check box.
        add(0, 2, {{5, 2, 3}, {6, 2, 3}, {7, 2, 3}});
        select({1, 2});
        bool stageCheck = false, condCheck = true, stageOn = true, addOn = true, deleteOn = true, stageOnAfter = false;
        Steps steps{whenShown(kDialog, [&] {
            stageCheck = shown(kDialog, kStageCheck);
            condCheck = shown(kDialog, kCondCheck);
            stageOn = on(kDialog, kStage);
            addOn = on(kDialog, kRiverAdd);
            deleteOn = on(kDialog, kRiverDelete);
            if (tick) zuvtest::toggleCheck(kDialog, kStageCheck);
        })};
        // The button is read in a step of its own, after the one that ticked the box. In the
        // unticked pass the flag keeps its false, which is why the check compares it with tick.
        if (tick) steps.push_back(act([&] { stageOnAfter = on(kDialog, kStage); }));
        steps.push_back(act([] { clickItem(kDialog, kRiverCond); }));
        // The conductance needs no tick because the cells agree on it. Row 0 changes period 1
        // alone, from 2 to 9.
        steps.push_back(editRow(0, "9"));
        steps.push_back(act([] { clickItem(kDialog, 1); }));
        run(std::move(steps));
        EXPECT_TRUE(stageCheck);
        EXPECT_FALSE(condCheck);
        EXPECT_FALSE(stageOn);
        EXPECT_FALSE(addOn);
        EXPECT_FALSE(deleteOn);
        EXPECT_EQ(stageOnAfter, tick);
        // Ticked: the last selected cell's stages go to both.
        std::vector<double> stages1, stages2, conds;
        for (int p : {1, 2, 3}) {
            stages1.push_back(records(0, 1, p)[0]);
            stages2.push_back(records(0, 2, p)[0]);
            conds.push_back(records(0, 1, p)[1]);
        }
        // Unticked, cell 1 keeps its own stage of 1 in each period, although OK does write the
        // edited conductance into the same records.
        EXPECT_EQ(stages1, tick ? (std::vector<double>{5, 6, 7}) : (std::vector<double>{1, 1, 1}));
        EXPECT_EQ(stages2, (std::vector<double>{5, 6, 7}));
        EXPECT_EQ(conds, (std::vector<double>{9, 2, 2}));
        // The edited conductance reaches the second cell as well, so the differing stages do not
        // hold back the quantities that the cells share.
        EXPECT_EQ(records(0, 2, 1)[1], 9);
    }
}

TEST_F(CellBCDialog, DifferentRiverCountsShowTheFirstCellsListMixed) {
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "list taken" : "list left mixed");
        mfDeleteAllSP(3);
        threePeriods();
        add(0, 1, {{1, 2, 3}});
        add(0, 2, {{4, 5, 6}});
        // Cell 2 now has two rivers against one in cell 1. The record added last comes first, so
        // its periods read 7, 8, 9 and then 4, 5, 6.
        add(0, 2, {{7, 8, 9}});
        select({1, 2});
        bool listMixed = false, addOn = true, stageCheck = false;
        std::vector<std::string> rows;
        Steps steps{whenShown(kDialog, [&] {
            listMixed = mixed(kDialog, kRiverList);
            addOn = on(kDialog, kRiverAdd);
            stageCheck = shown(kDialog, kStageCheck);
            rows = zuvtest::listRows(kDialog, kRiverList);
            // The two ways out of the mixed state: a click on the list takes the first cell's
            // entries for all cells, while a ticked box takes one quantity and leaves each cell
            // its own rivers.
            if (take)
                clickItem(kDialog, kRiverList);
            else
                zuvtest::toggleCheck(kDialog, kStageCheck);
        })};
        steps.push_back(act([] { clickItem(kDialog, kStage); }));
        steps.push_back(editRow(1, "30"));
        steps.push_back(act([] { clickItem(kDialog, 1); }));
        run(std::move(steps));
        EXPECT_TRUE(listMixed);
        // While the list is mixed there is no common set of entries to add to, so Add stays off.
        EXPECT_FALSE(addOn);
        EXPECT_TRUE(stageCheck);
        EXPECT_EQ(rows, (std::vector<std::string>{"River #1"}));
        if (take) {
            // Taking the list makes cell 2 equal to cell 1: its two rivers are replaced by the
            // single 1, 2, 3, with the edited stage 30 in period 2.
            for (int id : {1, 2}) EXPECT_EQ(records(0, id, 2), (std::vector<double>{30, 2, 3})) << id;
            EXPECT_EQ(records(0, 2, 1), (std::vector<double>{1, 2, 3}));
        } else {
            // Only the ticked stage, to every river, no count changed.
            EXPECT_EQ(records(0, 1, 2), (std::vector<double>{30, 2, 3}));
            EXPECT_EQ(records(0, 2, 2), (std::vector<double>{30, 8, 9, 30, 5, 6}));
            // The whole stage series of River #1 is written, not just the edited point: in period
            // 1 both rivers of cell 2 get stage 1 in place of 7 and 4.
            EXPECT_EQ(records(0, 2, 1), (std::vector<double>{1, 8, 9, 1, 5, 6}));
        }
    }
}

TEST_F(CellBCDialog, AKindWhosePackageIsOffShowsNothingAndOkRemovesIt) {
    threePeriods();
    add(3, 1, {{-5}});
    // A unit number of zero switches the package off. The well added above stays in the period's
    // data, so the dialog has a record it must hide and then drop.
    mfBasic->iunit[mfIunitSlots.wel1] = 0;
    select({1});
    // Filled with a dummy entry, so the check for an empty list proves that the list was really
    // read.
    std::vector<std::string> rows{"x"};
    bool qOn = true, addOn = false;
    run({whenShown(kDialog, [&] {
        rows = zuvtest::listRows(kDialog, 59);
        qOn = on(kDialog, kQ);
        addOn = on(kDialog, kWellAdd);
        clickItem(kDialog, 1);
    })});
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(qOn);
    // Add stays usable with the package off, since adding an entry is the way to switch it on, as
    // the next test does for specified heads.
    EXPECT_TRUE(addOn);
    EXPECT_TRUE(records(3, 1).empty());
}

TEST_F(CellBCDialog, TheFirstSpecifiedHeadSwitchesItsPackageOnWithTwoPointsAPeriod) {
    struct Case {
        std::int32_t rechargeUnit;
        std::int32_t expected;
    };
    // The new package takes unit 20, or 21 when recharge already holds 20. Two packages must not
    // share a unit number.
    for (const Case& c : {Case{19, 20}, Case{20, 21}}) {
        SCOPED_TRACE(c.rechargeUnit);
        mfDeleteAllSP(3);
        // The second pass has to start without the specified head data that the first one created,
        // or the check for a non-null pointer would prove nothing.
        mfFreeSpecHead();
        periods({10, 20});
        packagesOn(true, true, true, true, false);
        mfBasic->iunit[mfIunitSlots.chd1] = 0;
        mfBasic->iunit[mfIunitSlots.rch1] = c.rechargeUnit;
        select({1});
        Shown seen;
        // The dialog is left with Cancel on purpose. Unit number and package data are there
        // afterwards although no record was written, so it is Add that switches the package on and
        // not OK.
        run({whenShown(kDialog, [] { clickItem(kDialog, kSpecAdd); }), act([] { clickItem(kDialog, kSpecHead); }),
             editRow(3, "6", &seen), act([] { clickItem(kDialog, 2); })});
        EXPECT_EQ(seen.title, "Specified Head");
        // A specified head has a start and an end value in each period, so the time 10 appears
        // twice: as the end of period 1 and as the start of period 2.
        EXPECT_EQ(seen.x, (std::vector<double>{0, 10, 10, 30}));
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.chd1], c.expected);
        EXPECT_NE(mfSpecHead, nullptr);
        EXPECT_TRUE(records(5, 1).empty());
    }
}

TEST_F(CellBCDialog, SpecifiedHeadsOfTwoPeriodsAreWrittenAsStartAndEndHeads) {
    periods({10, 20});
    packagesOn();
    add(5, 1, {{1, 2}, {3, 4}});
    add(0, 1, {{5, 6, 7}, {8, 9, 10}});
    select({1});
    Shown spec, river;
    // The rows of a specified head series run start, end, start, end. Row 1 is thus the end head
    // of period 1 and goes from 2 to 22; in the river series row 0 is simply period 1.
    run({whenShown(kDialog, [] { clickItem(kDialog, kSpecHead); }), editRow(1, "22", &spec),
         act([] { clickItem(kDialog, kStage); }), editRow(0, "55", &river), act([] { clickItem(kDialog, 1); })});
    EXPECT_EQ(spec.x, (std::vector<double>{0, 10, 10, 30}));
    EXPECT_EQ(spec.y, (std::vector<double>{1, 2, 3, 4}));
    // The river in the same dialog has one point for each period and the closing one, so the two
    // layouts must be kept apart when the series are read back.
    EXPECT_EQ(river.x, (std::vector<double>{0, 10, 30}));
    EXPECT_EQ(records(5, 1, 1), (std::vector<double>{1, 22}));
    EXPECT_EQ(records(5, 1, 2), (std::vector<double>{3, 4}));
    EXPECT_EQ(records(0, 1, 1), (std::vector<double>{55, 6, 7}));
}

TEST_F(CellBCDialog, AListEmptiedInTheEditorGetsAZeroSeries) {
    periods({10, 20});
    packagesOn();
    add(3, 1, {{-5}, {-6}});
    select({1});
    // The editor asks before it deletes: the question is answered in its box.
    const GnMessagePresenter saved = gnSetMessagePresenter(nullptr);
    run({whenShown(kDialog, [] { clickItem(kDialog, kQ); }), whenShown(kEditor, [] { clickItem(kEditor, 67); }),
         whenShown(17, [] { clickItem(17, 1); }), act([] { clickItem(kEditor, 1); }),
         act([] { clickItem(kDialog, 1); })});
    gnSetMessagePresenter(saved);
    // Emptying the series does not remove the well: its record stays in both periods with a rate
    // of zero. Only Delete in the dialog takes an entry away.
    EXPECT_EQ(records(3, 1, 1), (std::vector<double>{0}));
    EXPECT_EQ(records(3, 1, 2), (std::vector<double>{0}));
}

TEST_F(CellBCDialog, DeletingEveryEntryRemovesTheKindFromEveryCell) {
    threePeriods();
    for (int id : {1, 2}) add(3, id, {{-5}});
    select({1, 2});
    // No row is picked first. With one well in the list, that entry is the current one and Delete
    // acts on it.
    run({whenShown(kDialog, [] { clickItem(kDialog, 58); }), act([] { clickItem(kDialog, 1); })});
    for (int p : {1, 2, 3}) {
        EXPECT_TRUE(records(3, 1, p).empty());
        EXPECT_TRUE(records(3, 2, p).empty());
    }
}

TEST_F(CellBCDialog, CancelWritesNothing) {
    threePeriods();
    add(0, 1, {{1, 2, 3}});
    select({1});
    // One deletion and one addition are pending when Cancel is pressed. The river must still be
    // there and no well may have appeared, so the dialog works on its own copy until OK.
    run({whenShown(kDialog, [] { clickItem(kDialog, kRiverDelete); }), act([] { clickItem(kDialog, kWellAdd); }),
         act([] { clickItem(kDialog, 2); })});
    EXPECT_EQ(records(0, 1, 2), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(records(3, 1).empty());
}

TEST_F(CellBCDialog, WarningsOpenNothing) {
    struct Case {
        std::vector<double> periods;
        bool selected;
        const char* warning;
    };
    const Case cases[] = {
        {{10, 20}, false, "Must first select a cell(s) to assign a boundary condition"},
        {{10}, true,
         "Only ONE stress period has been defined. Set up stress periods for a transient simulation in the BASIC "
         "package"},
    };
    for (const Case& c : cases) {
        mfDeleteAllSP(3);
        periods(c.periods);
        packagesOn();
        if (c.selected) select({1});
        else seClearSelected3DGridCells(0);
        // Building the model may log something itself. The log is emptied so that the count of one
        // below covers the dialog command alone.
        MessageLog::entries().clear();
        // No steps are passed, because nothing may open: the command has to return by itself after
        // its warning.
        run({});
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_TRUE(log_->contains(mkWarning, c.warning));
    }
}

// MODFLOW > Point Sources/Sinks... opens the one-period dialog for a steady
// simulation or a single period and this dialog otherwise.
TEST_F(CellBCDialog, TheMenuCommandChoosesTheDialogByTheSimulation) {
    struct Case {
        std::vector<double> periods;
        int iss;
        int dialog;
    };
    // A steady model with several periods edits each of them.
    for (const Case& c : {Case{{10, 20, 30}, 0, 131}, Case{{10, 20, 30}, 1, 131}, Case{{10}, 0, 132}}) {
        mfDeleteAllSP(3);
        periods(c.periods);
        packagesOn();
        mfBCF->iss = c.iss;
        add(3, 1, {{-5}});
        select({1});
        int seen = 0;
        zuvtest::runInToolkit([&] {
            // The step does not know which window will open, so it looks for both and returns
            // false until one is visible. It then notes the number and presses OK, without which
            // the menu command would not return.
            zuvtest::IdleScript script({[&] {
                for (int n : {131, 132})
                    if (zuvtest::visible(tkGetWindowHandle(n))) {
                        seen = n;
                        clickItem(n, 1);
                        return true;
                    }
                return false;
            }});
            gsiDoModflowMenu(7);
            EXPECT_TRUE(script.finished());
        });
        // Three periods give 131 with either value of iss, and a single period gives 132, so in
        // these cases the number of periods decides.
        EXPECT_EQ(seen, c.dialog) << c.iss << " " << c.periods.size();
        // OK without an edit writes back what was shown, so the well must come out with the same
        // rate from either dialog.
        EXPECT_EQ(records(3, 1), (std::vector<double>{-5}));
    }
}

// The well file written after OK is the one a user would write by hand:
// a well added to two cells that had one each, pumping in period 2 only.
TEST_F(CellBCDialog, ThePackageFileOfTheEditedWellsIsAsExpected) {
    periods({10, 20});
    packagesOn();
    mfWell->cbcOption = 2;
    for (int id : {1, 2}) add(3, id, {{-5}, {-5}});
    select({1, 2});
    // Add leaves the new well as the current entry, so the rate button opens its zero series. Row
    // 1 sets period 2 to -7, and the wells already there stay at -5.
    run({whenShown(kDialog, [] { clickItem(kDialog, kWellAdd); }), act([] { clickItem(kDialog, kQ); }),
         editRow(1, "-7"), act([] { clickItem(kDialog, 1); })});
    zuvtest::ScratchDir dir;
    const std::filesystem::path path = dir.path() / "wells.wel";
    ASSERT_TRUE(mfExportWell(path.string().c_str(), false));
    // The whole text is compared, so a changed column width or line order fails here just as a
    // wrong rate does.
    EXPECT_EQ(readAll(path.string()),
              readAll((std::filesystem::path(ZUV_TEST_SOURCE_DIR) / "cell_bc_wells.wel").string()));
}

// The dialog with a condition of every kind, its plots drawn: the picture
// kept in the documentation, and the plots not blank.
TEST_F(CellBCDialog, EveryPlotShowsItsSeries) {
    // Each quantity gets a record for each of the three periods, so that all nine plots have a
    // series of their own to draw.
    threePeriods();
    add(0, 1, {{4, 2, 1}, {6, 2, 1}, {5, 3, 1}});
    add(1, 1, {{2, 1}, {3, 1}, {1, 2}});
    add(2, 1, {{8, 1}, {7, 2}, {9, 1}});
    add(5, 1, {{5, 6}, {6, 4}, {4, 5}});
    add(3, 1, {{-100}, {-300}, {-200}});
    select({1});
    std::string picture;
    std::vector<int> inked;
    // The first step only waits for the dialog. The images are taken in the next one, when the
    // window has had its turn to draw.
    run({whenShown(kDialog, [] {}), act([&] {
             for (int canvas : {40, 41, 42, 43, 44, 45, 46, 47, 74}) {
                 const platform::Surface image = zuvtest::image(zuvtest::dialogItem(kDialog, canvas));
                 std::set<std::uint32_t> colours(image.pixels.begin(), image.pixels.end());
                 // A plot with no more than two colours counts as blank. The ids are collected in
                 // loop order, so the check below names the plots that failed.
                 if (colours.size() > 2) inked.push_back(canvas);
             }
             picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "point_bc_dialog_131");
             clickItem(kDialog, 2);
         })});
    EXPECT_EQ(inked, (std::vector<int>{40, 41, 42, 43, 44, 45, 46, 47, 74}));
    EXPECT_FALSE(picture.empty());
}

TEST_F(CellBCDialog, ControlsCarryTheirHelpTexts) {
    threePeriods();
    select({1});
    struct Row {
        int control;
        const char* text;
    };
    const Row rows[] = {
        {1, "Save changes made in this dialog and exit."},
        {2, "Exit this dialog without saving changes."},
        {24, "The drain conductance (a proportionality constant for the flow into the drain) can be viewed and edited "
             "in the XY Series Editor."},
        {74, "Graph of the time variant specified head in the selected cells vs the specified stress periods."},
        {58, "Deletes well from selected cell(s)."},
        {79, "List of entries."},
    };
    std::vector<std::string> seen;
    run({whenShown(kDialog, [&] {
        for (const Row& r : rows) {
            const ControlRecord* c = tkFindWindowControl(kDialog, r.control, 0);
            // A control that is not found gives an empty text, which then differs from the
            // expected one and is reported with its id.
            seen.push_back(c ? c->helpText : "");
        }
        clickItem(kDialog, 2);
    })});
    // The loop below indexes the table with the position in seen, so the sizes must agree before
    // it starts.
    ASSERT_EQ(seen.size(), std::size(rows));
    for (std::size_t n = 0; n < seen.size(); ++n) EXPECT_EQ(seen[n], rows[n].text) << rows[n].control;
}

TEST_F(CellBCDialog, AnAddWithoutMemoryAddsNothing) {
    threePeriods();
    select({1});
    std::vector<std::string> rows{"x"};
    bool deleteOn = true;
    run({whenShown(kDialog,
                   [] {
                       // Armed immediately before the click, so that the next allocation to fail
                       // is the one made by Add and not one made while the dialog was being built.
                       utFailAllocationAfter(0);
                       clickItem(kDialog, kWellAdd);
                   }),
         act([&] {
             // Failing is switched off first, since reading the list and closing the dialog need
             // memory again. The call after the run covers the case that this step was never
             // reached.
             utFailAllocationAfter(-1);
             rows = zuvtest::listRows(kDialog, 59);
             deleteOn = on(kDialog, 58);
             clickItem(kDialog, 1);
         })});
    utFailAllocationAfter(-1);
    EXPECT_TRUE(rows.empty());
    // With nothing added the list has no entry, so Delete must be off as well. An Add that failed
    // halfway would show here.
    EXPECT_FALSE(deleteOn);
    EXPECT_TRUE(log_->contains(mkStop, "(mfiAddCellBC)"));
    EXPECT_TRUE(records(3, 1).empty());
}

// The first cell has no river and the second one: the mixed list is empty,
// and a ticked stage edited on the shared zero series goes to the second
// cell's river only; a click on a plot opens the editor as its button does.
TEST_F(CellBCDialog, AMixedKindWithoutEntriesEditsItsSharedZeroSeries) {
    threePeriods();
    add(0, 2, {{4, 5, 6}});
    select({1, 2});
    bool stageOn = true, stageOnAfter = false;
    Shown seen;
    run({whenShown(kDialog,
                   [&] {
                       stageOn = on(kDialog, kStage);
                       zuvtest::toggleCheck(kDialog, kStageCheck);
                   }),
         act([&] {
             stageOnAfter = on(kDialog, kStage);
             // The plot is clicked instead of the button, so this also covers the second way into
             // the editor. It works only now that the tick has switched the stage on.
             clickItem(kDialog, kStageCanvas);
         }),
         editRow(0, "3", &seen), act([] { clickItem(kDialog, 1); })});
    EXPECT_FALSE(stageOn);
    EXPECT_TRUE(stageOnAfter);
    EXPECT_EQ(seen.title, "River Stage");
    EXPECT_EQ(seen.y, (std::vector<double>{0, 0, 0, 0}));
    // A series edit does not create a river: the cell that had none still has none after OK.
    EXPECT_TRUE(records(0, 1).empty());
    EXPECT_EQ(records(0, 2, 1), (std::vector<double>{3, 5, 6}));
    // All points of the shared series are written, so the untouched zero of period 2 replaces the
    // former stage 4 there, while 5 and 6 stay.
    EXPECT_EQ(records(0, 2, 2), (std::vector<double>{0, 5, 6}));
}
}  // namespace cell_bc_dialog_test
