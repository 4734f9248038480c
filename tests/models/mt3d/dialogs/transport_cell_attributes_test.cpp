// The transport cell attributes dialog: what it offers for the selection and
// the model, mixed values over several cells and what OK and Cancel write,
// ICBUND and the cells' activity, and the reaction parameter values by list
// position after the parameter list was edited.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/mt3d/dialogs/define_parameters.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "ui/models/mt3d/dialogs/transport_cell_attributes.h"
#include "ui/select/selection/grid_selection.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace transport_cell_attributes_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::listRows;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Control ids of dialog 180. The table test scans from kIcbund (3) to kParameter (9) for mixed
// edits, so these seven ids must stay contiguous and in this order.
constexpr int kDialog = 180, kIcbund = 3, kHtop = 4, kThickness = 5, kPorosity = 6, kDispersivity = 7,
              kConcentration = 8, kParameter = 9, kSpeciesList = 17, kParameterList = 18;

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kDialog, id)); }
// Starts from 0, so an id for which the toolkit leaves the out value alone counts as not mixed.
bool mixed(int id) {
    int state = 0;
    tkIsMixedState(kDialog, id, &state);
    return state != 0;
}

// Builds a small filled model through cells() and opens the real dialog on it through run(). It
// saves the two display flags because the ICBUND cases overwrite these globals, which would
// otherwise leak into later tests.
class TransportCellAttributesTest : public mtdialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        shell_ = gdShellCurrent;
        valid_ = gd3DGridDisplayValid;
    }
    // Undoes SetUp in reverse: the selection is cleared and the flags are put back before the base
    // class tears down what it made.
    void TearDown() override {
        seClearSelected3DGridCells(0);
        gdShellCurrent = shell_;
        gd3DGridDisplayValid = valid_;
        DialogTest::TearDown();
    }
    // A model of the kind on 2 x 3 x 2 cells with two species and every
    // cell's values set: ICBUND 1, HTOP 10, thickness 2, porosity 0.25,
    // dispersivity 5, concentrations 1 and 2.
    void cells(int kind, int species = 2) {
        // Tests call this more than once, the table test once per case, so the old model, species
        // and parameters go first. Without that, species and parameters added by an earlier call
        // could pile up in the lists.
        mtDeleteModel();
        mfDeleteAllSP(3);
        mtRenewSpeciesList();
        mtRenewParameterList();
        // The order matters: the model supplies the cells, the species must be listed before their
        // arrays are allocated, and the loop below writes into those arrays.
        model(kind);
        addSpecies(species, 0);
        mtAllocateSpeciesArrays();
        // Twelve is 2 x 3 x 2. This array counts from 0, while at() takes i, j and k from 1.
        for (int n = 0; n < 12; ++n) {
            TransportCellData& t = *gd3DGrid.cells[n]->modelData->transportValues;
            t.icbund = 1;
            t.htop = 10, t.thickness = 2, t.porosity = 0.25, t.longitudinalDispersivity = 5;
            for (int s = 0; s < species; ++s) t.startingConcentrations[s] = s + 1;
            gd3DGrid.cells[n]->active = 1;
        }
        // Set last, so that a case can tell a write from none: the flag is expected to be 0 after
        // OK and still 1 after Cancel.
        mtBasic->isDefault = 1;
    }
    static GridCell* at(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    // Returns a reference into the cell, so cases both arrange and check values through it. The
    // cell must already have its transport values.
    static TransportCellData& of(GridCell* c) { return *c->modelData->transportValues; }
    // Replaces the earlier selection instead of adding to it. Cells are selected by id, which is
    // one more than their index in gd3DGrid.cells.
    static void select(std::initializer_list<GridCell*> cells) {
        seClearSelected3DGridCells(0);
        for (GridCell* c : cells) seSelect3DGridCellByIndex(c->id, 0);
    }
    // The dialog with the user's steps; the out flag starts at 7 to show
    // whether the dialog set it, and the messages.
    static BYTE run(std::vector<std::function<bool()>> steps, std::vector<std::string>* texts = nullptr) {
        BYTE cancelled = 7;
        std::vector<std::string> said = mtdialogtest::runLogged([&] { mtCellAttributesDialog(&cancelled); }, std::move(steps));
        if (texts) *texts = said;
        return cancelled;
    }

private:
    std::uint8_t shell_ = 0;
    BYTE valid_ = 0;
};

// The cases of one or two cells: what is mixed and enabled as the dialog
// opens, what the user types, and what the cells hold after OK or Cancel.
TEST_F(TransportCellAttributesTest, SelectionsValuesAndWhatOkWrites) {
    // One row of the table. The closures hold references to a and b, so the table can be built
    // before any grid exists; arrange fills the pointers on each pass, after cells(0) has made new
    // cells.
    struct Case {
        const char* what;
        std::function<void()> arrange;           // after cells(0): values and selection
        std::vector<std::function<void()>> user;  // the user's steps, before OK or Cancel
        int button;
        std::vector<int> mixedIds, greyedIds;    // as the dialog opens
        std::function<void()> check;
    };
    GridCell* a = nullptr;
    GridCell* b = nullptr;
    // The order of the arguments counts: a is the cell the checks treat as the first. A null
    // second selects a alone.
    auto pick = [&](GridCell* first, GridCell* second) {
        a = first, b = second;
        if (b) select({a, b});
        else select({a});
    };
    const Case cases[] = {
        {"one cell: every value written, typed or not",
         [&] { pick(at(1, 1, 1), nullptr); },
         {[] { typeInto(kDialog, kPorosity, "0.3"); }}, 1, {}, {kDispersivity, 14},
         [&] {
             // Only the porosity was typed, so thickness and HTOP have to come through OK with the
             // values cells() gave them.
             EXPECT_EQ(of(a).porosity, 0.3);
             EXPECT_EQ(of(a).thickness, 2);
             EXPECT_EQ(of(a).htop, 10);
             EXPECT_EQ(mtBasic->isDefault, 0);
         }},
        {"two cells differing in porosity: the porosity left alone stays each cell's",
         [&] {
             pick(at(1, 1, 1), at(2, 1, 1));
             // 0.25 against 0.4 makes the porosity edit open mixed. The user then types only a
             // thickness, so OK must write 3 to both cells and leave both porosities alone.
             of(b).porosity = 0.4;
         },
         {[] { typeInto(kDialog, kThickness, "3"); }}, 1, {kPorosity}, {kDispersivity, 14},
         [&] {
             EXPECT_EQ(of(a).porosity, 0.25);
             EXPECT_EQ(of(b).porosity, 0.4);
             EXPECT_EQ(of(a).thickness, 3);
             EXPECT_EQ(of(b).thickness, 3);
         }},
        {"two cells differing in the second species: the first cell's vector with the typed entry",
         [&] {
             pick(at(1, 1, 1), at(1, 2, 1));
             // The vectors are now {1, 2} and {1, 9}. One differing entry is enough: the
             // concentration edit is expected to be mixed as the dialog opens, although the first
             // species agrees.
             of(b).startingConcentrations[1] = 9;
             of(b).startingConcentrations[0] = 1;
         },
         {[] { pickList(kDialog, kSpeciesList, 1); },
          [] {
              // This edit opened mixed, so the step clicks it before typing; the cases that type
              // into an edit with one common value skip the click.
              clickItem(kDialog, kConcentration);
              typeInto(kDialog, kConcentration, "4");
          }},
         1, {kConcentration}, {kDispersivity, 14},
         [&] {
             // Both cells must end as {1, 4}: the typed 4 replaces the 2 as well as the 9.
             for (GridCell* c : {a, b}) {
                 EXPECT_EQ(of(c).startingConcentrations[0], 1);
                 EXPECT_EQ(of(c).startingConcentrations[1], 4);
             }
         }},
        {"ICBUND 1 to 0: the cell goes inactive and the shell is rebuilt",
         [&] {
             pick(at(1, 1, 1), nullptr);
             // Both flags start at 1, so that the drop to 0 after OK can be seen.
             gdShellCurrent = gd3DGridDisplayValid = 1;
         },
         {[] { typeInto(kDialog, kIcbund, "0"); }}, 1, {}, {kDispersivity, 14},
         [&] {
             EXPECT_EQ(of(a).icbund, 0);
             EXPECT_EQ(a->active, 0);
             EXPECT_EQ(gdShellCurrent, 0);
             EXPECT_EQ(gd3DGridDisplayValid, 0);
         }},
        {"ICBUND typed equal: nothing to rebuild",
         [&] {
             pick(at(1, 1, 1), nullptr);
             // The counterpart of the case above with the same starting flags. The edit is typed
             // into here too, but 1 equals the stored code, so typing alone must not clear the
             // flags or touch the activity.
             gdShellCurrent = gd3DGridDisplayValid = 1;
         },
         {[] { typeInto(kDialog, kIcbund, "1"); }}, 1, {}, {kDispersivity, 14},
         [&] {
             EXPECT_EQ(a->active, 1);
             EXPECT_EQ(gdShellCurrent, 1);
             EXPECT_EQ(gd3DGridDisplayValid, 1);
         }},
        {"ICBUND beyond the 32-bit range: refused, the code stays",
         [&] { pick(at(1, 1, 1), nullptr); },
         {[] { typeInto(kDialog, kIcbund, "99999999999"); }}, 1, {}, {kDispersivity, 14},
         [&] {
             // 99999999999 is above 2147483647, the largest signed 32-bit value. The dialog still
             // closes by OK with the flag at 0; just the code and the activity keep their old
             // values.
             EXPECT_EQ(of(a).icbund, 1);
             EXPECT_EQ(a->active, 1);
         }},
        {"no cell in layer 1: HTOP greyed, still written; no dispersion package's flag touched",
         [&] { pick(at(1, 1, 2), at(2, 1, 2)); },
         {}, 1, {}, {kHtop, 11, kDispersivity, 14},
         [&] {
             EXPECT_EQ(of(a).htop, 10);
             // OK must cope with a null mtDispersion: with no package there, the dispersivity
             // controls are greyed and none may be created on the way.
             EXPECT_EQ(mtDispersion, nullptr);
         }},
        {"Cancel after typing: no cell changes",
         [&] { pick(at(1, 1, 1), at(2, 1, 1)); },
         {[] {
             // The two cells hold equal values, so nothing opens mixed. Both typed values have to
             // be dropped, including an ICBUND of 0 that would have made the cells inactive.
             typeInto(kDialog, kPorosity, "0.9");
             typeInto(kDialog, kIcbund, "0");
         }},
         2, {}, {kDispersivity, 14},
         [&] {
             EXPECT_EQ(of(a).porosity, 0.25);
             EXPECT_EQ(of(b).icbund, 1);
             EXPECT_EQ(mtBasic->isDefault, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cells(0);
        c.arrange();
        std::vector<int> mixedIds, greyedIds;
        // This step is queued ahead of the case's own actions, so it records the controls before
        // anything is typed. The vectors it fills outlive the run.
        std::vector<std::function<bool()>> steps{whenShown(kDialog, [&] {
            for (int id = kIcbund; id <= kParameter; ++id)
                if (mixed(id)) mixedIds.push_back(id);
            // The expected greyedIds are compared as ordered vectors, so they must follow this
            // sequence: HTOP, 11, dispersivity, 14.
            for (int id : {kHtop, 11, kDispersivity, 14})
                if (!enabledItem(kDialog, id)) greyedIds.push_back(id);
        })};
        for (const auto& action : c.user) steps.push_back(whenShown(kDialog, action));
        steps.push_back(whenShown(kDialog, [&c] { clickItem(kDialog, c.button); }));
        const BYTE cancelled = run(std::move(steps));
        // Button 1 is OK and must leave 0 in the flag, button 2 is Cancel and must leave 1. The
        // starting 7 fails either way.
        EXPECT_EQ(cancelled, c.button == 1 ? 0 : 1);
        EXPECT_EQ(mixedIds, c.mixedIds);
        EXPECT_EQ(greyedIds, c.greyedIds);
        c.check();
    }
}

TEST_F(TransportCellAttributesTest, TheModelDecidesTheSpeciesAndParameterRows) {
    // MT3D: no parameters and no array.
    cells(0);
    select({at(1, 1, 1)});
    // Starts as true, so a step that did not run would fail the expectation below instead of
    // passing it.
    bool parameterOn = true;
    run({whenShown(kDialog, [&] {
        parameterOn = enabledItem(kDialog, kParameterList) || enabledItem(kDialog, kParameter);
        clickItem(kDialog, 1);
    })});
    EXPECT_FALSE(parameterOn);
    EXPECT_EQ(of(at(1, 1, 1)).reactionParameterValues, nullptr);

    // No species: one blank greyed row, the single concentration written back.
    cells(0, 0);
    select({at(1, 1, 1)});
    std::vector<std::string> rows;
    bool listOn = true;
    run({whenShown(kDialog, [&] {
        rows = listRows(kDialog, kSpeciesList);
        listOn = enabledItem(kDialog, kSpeciesList) || enabledItem(kDialog, kConcentration);
        typeInto(kDialog, kConcentration, "3");
        clickItem(kDialog, 1);
    })});
    // The blank row is a string of one space, not an empty list. Index 0 of the concentrations
    // exists even without species, which is why 3 can be read back from it.
    EXPECT_EQ(rows, std::vector<std::string>{" "});
    EXPECT_FALSE(listOn);
    EXPECT_EQ(of(at(1, 1, 1)).startingConcentrations[0], 3);

    // RT3D, a user-defined reaction with one variable parameter of three,
    // second in the list (as a super file may leave it): its values are
    // those at its list position.
    cells(1);
    mtRT3DReactionType = 10;
    // The list order gives the positions: k1 is 0, map is 1, k2 is 2. So head->next below is map.
    for (const char* name : {"k1", "map", "k2"}) mtNewParameter(mtParameters)->name = name;
    mtParameters->head->next->spatiallyVariable = 1;
    // Called once the variable mark is in place; the cells' reactionParameterValues are used from
    // here on.
    mtiRtChemHandleVariableParams(true);
    select({at(1, 1, 1), at(2, 2, 2)});
    std::string value;
    run({whenShown(kDialog, [&] {
        rows = listRows(kDialog, kParameterList);
        value = shown(kParameter);
        typeInto(kDialog, kParameter, "2.5");
        clickItem(kDialog, 1);
    })});
    // Row 0 of the dialog's list stands for position 1 of the parameter list, as constant
    // parameters get no row. The typed 2.5 must therefore land at index 1 and leave index 0 at 0.
    EXPECT_EQ(rows, std::vector<std::string>{"map (variable)"});
    EXPECT_EQ(value, "0.0000");
    for (GridCell* c : {at(1, 1, 1), at(2, 2, 2)}) {
        EXPECT_EQ(of(c).reactionParameterValues[1], 2.5);
        EXPECT_EQ(of(c).reactionParameterValues[0], 0.0);
    }
    EXPECT_EQ(of(at(1, 2, 1)).reactionParameterValues[1], 0.0);
}

TEST_F(TransportCellAttributesTest, WithoutASelectionOnlyTheWarning) {
    cells(0);
    seClearSelected3DGridCells(0);
    std::vector<std::string> texts;
    // With no steps to play, the 7 coming back shows that the dialog returned without setting the
    // flag.
    EXPECT_EQ(run({}, &texts), 7);
    EXPECT_EQ(texts, std::vector<std::string>{"No cell(s) selected!"});
}

// After Define Parameters deleted the second of four variable parameters,
// the ids run 1, 3, 4: the dialog's rows, its values and the cells' values
// stay one parameter each.
TEST_F(TransportCellAttributesTest, ParameterValuesFollowTheListAfterADeletion) {
    cells(1);
    mtRT3DReactionType = 10;
    for (const char* name : {"P1", "P2", "P3", "P4"}) {
        ReactionParameter* p = mtNewParameter(mtParameters);
        p->name = name;
        p->spatiallyVariable = 1;
    }
    mtiRtChemHandleVariableParams(true);
    // In dialog 282, row 1 of list 3 is P2, button 6 deletes it and button 1 confirms. The
    // remaining ids keep their numbers, so id 4 now sits at position 2.
    zuvtest::runInToolkit([] {
        zuvtest::IdleScript script({whenShown(282, [] { pickList(282, 3, 1); }),
                                    whenShown(282, [] { clickItem(282, 6); }),
                                    whenShown(282, [] { clickItem(282, 1); })});
        EXPECT_TRUE(mtiDefineParametersDialog());
        EXPECT_TRUE(script.finished());
    });
    ASSERT_EQ(mtParameters->count, 3);
    // Marks each value with its parameter and cell: id 4 in the cell with index 5 gets 45. Within
    // one cell the three values differ by at least 10, so a mix-up of parameters shows.
    for (int c = 0; c < 12; ++c)
        for (int id : {1, 3, 4}) of(gd3DGrid.cells[c]).reactionParameterValues[mtParameterPosition(id)] = 10 * id + c;
    GridCell* one = at(2, 3, 2);
    select({one});
    std::vector<std::string> rows;
    std::string shownForP4;
    run({whenShown(kDialog, [] { pickList(kDialog, kParameterList, 2); }),
         whenShown(kDialog, [&] {
             rows = listRows(kDialog, kParameterList);
             shownForP4 = shown(kParameter);
             typeInto(kDialog, kParameter, "7");
             clickItem(kDialog, 1);
         })});
    EXPECT_EQ(rows, (std::vector<std::string>{"P1 (variable)", "P3 (variable)", "P4 (variable)"}));
    char expected[32];
    // The index used above is the id minus 1, so a cell with id 12 should show 51.0000.
    std::snprintf(expected, sizeof expected, "%.4f", 40.0 + (one->id - 1));
    EXPECT_EQ(shownForP4, expected);
    // The 7 must land at position 2, where P4 is now. An index taken from the id, 4 - 1 = 3, would
    // miss that slot. P3's value next to it must stay as filled in.
    EXPECT_EQ(of(one).reactionParameterValues[mtParameterPosition(4)], 7);
    EXPECT_EQ(of(one).reactionParameterValues[mtParameterPosition(3)], 30.0 + (one->id - 1));
}

}  // namespace
}  // namespace transport_cell_attributes_test
