// The transport source/sink dialogs of the selected cells, driven as the
// user drives them: the areal dialog's constant and series halves with
// their mixed states and use-previous flags, and the point dialog's source
// types, per-species choices, constant-concentration cells and the
// all-periods rule of the point records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/models/mt3d/dialogs/areal_cell_dialog.h"
#include "ui/models/mt3d/dialogs/point_cell_dialog.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "data/series/xy/xy_series.h"
#include "support/point_sources_check.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace cell_source_sink_dialogs_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;
using Steps = std::vector<std::function<bool()>>;

constexpr int kAreal = 177, kPoint = 178, kEditor = 57, kInquiryDialog = 17;
// Areal: recharge list, Constant, Variable, edit, canvas; the same for ET.
constexpr int kRchList = 18, kRchConstant = 12, kRchVariable = 13, kRchEdit = 5, kRchPlot = 3, kRchRadio = 11;
constexpr int kEtVariable = 17, kEtEdit = 6, kEtPlot = 4, kEtRadio = 15;
// Point: per type the check box, radio group, edit, canvas and list.
struct PointIds {
    int check, radio, edit, canvas, list;
};
constexpr PointIds kPointIds[4] = {
    {11, 12, 15, 16, 47}, {21, 22, 25, 26, 49}, {31, 32, 35, 36, 48}, {41, 42, 45, 46, 50}};

std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
std::string textOf(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}
bool checked(int n, int id) { return SendMessageA(zuvtest::dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Clicks as the user's, which also take a radio group out of its mixed state.
void chooseVariable(int n, int radio) { clickItem(n, radio + 2); }
void chooseConstant(int n, int radio) { clickItem(n, radio + 1); }

// In the editor: row r's value typed, then OK; the points it showed noted.
std::function<bool()> editRow(int r, const std::string& value, std::vector<double>* seen = nullptr,
                              std::string* title = nullptr) {
    return whenShown(kEditor, [=] {
        if (title) *title = zuvtest::text(tkGetWindowHandle(kEditor));
        if (seen)
            if (const TimeSeries* c = xyEditor.current) seen->assign(c->y, c->y + c->count);
        typeInto(kEditor, xyRowY(r), value);
        clickItem(kEditor, 1);
    });
}
// In the editor: the shown series deleted (its question answered Yes), then OK.
Steps deleteInEditor() {
    return {whenShown(kEditor, [] { clickItem(kEditor, 67); }),
            whenShown(kInquiryDialog, [] { clickItem(kInquiryDialog, 1); }), act([] { clickItem(kEditor, 1); })};
}

class CellSourceSinkTest : public mtdialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        editTool_ = xyEditTool;
    }
    void TearDown() override {
        seClearSelected3DGridCells(0);
        xyEditTool = editTool_;
        DialogTest::TearDown();
    }
    // A transport model on 2 x 3 x 2 cells with the mobile species and
    // `periods` stress periods of length 10, arrays of zeros.
    void transport(int mobile, int periods) {
        model(0, 2, 3, 2);
        addSpecies(mobile, 0);
        mtResetArealSourceSinkArrays(0);
        addPeriods(periods - 1);
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) p->perlen = 10.0;
    }
    static void select(std::initializer_list<GridCell*> cells) {
        seClearSelected3DGridCells(0);
        for (GridCell* c : cells) seSelect3DGridCellByIndex(c->id, 0);
    }
    static GridCell* at(int i, int j, int k) { return gdGet3DGridCell(i, j, k); }
    // The recharge (half 0) or ET (half 1) element of a column in a period.
    static double& areal(int half, int period, int species, int i, int j) {
        StressPeriod* p = mfGetStressPeriod(period);
        return (half == 0 ? p->crchArrays : p->cevtArrays)[static_cast<std::size_t>(species)].values[j - 1][i - 1];
    }
    static std::vector<double> arealPeriods(int half, int species, int i, int j) {
        std::vector<double> out;
        for (int p = 1; p <= mfCountSP(); ++p) out.push_back(areal(half, p, species, i, j));
        return out;
    }
    // The concentrations of species s of a cell's record of a type, per period.
    static std::vector<double> pointPeriods(const GridCell* cell, int type, int s) {
        std::vector<double> out;
        for (const StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next)
                if (e->cell == cell && e->type == type) out.push_back(e->concentrations[s]);
        return out;
    }
    // A record of a type on a cell holding per period the given values of
    // every species (row per species).
    static void putPoint(GridCell* cell, int type, const std::vector<std::vector<double>>& rows) {
        std::vector<const double*> values;
        for (const auto& r : rows) values.push_back(r.data());
        ASSERT_TRUE(mtSetPointSourceSinkCell(nullptr, cell->i, cell->j, cell->k, static_cast<int>(rows.size()),
                                             values.data(), type));
    }
    static void run(void (*dialog)(), Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            dialog();
            EXPECT_TRUE(script.finished());
        });
    }
    static std::vector<std::string> runLogged(void (*dialog)(), Steps steps) {
        return mtdialogtest::runLogged(dialog, std::move(steps));
    }

    std::int32_t editTool_ = 0;
};

// ---- Areal sources and sinks --------------------------------------------------------------

// One cell whose species-1 recharge is 5 in every period: Constant, "5.0000",
// the plot grey; 7 typed and OK reaches every period of that column only.
TEST_F(CellSourceSinkTest, ArealConstantOfOneCellReachesEveryPeriod) {
    transport(1, 3);
    for (int p = 1; p <= 3; ++p) areal(0, p, 0, 2, 1) = 5.0;
    select({at(2, 1, 1)});
    std::int32_t radio = -1;
    std::string shown;
    bool plotOn = true, editOn = false;
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                          tkGetSelection(kAreal, kRchRadio, &radio);
                                          shown = textOf(kAreal, kRchEdit);
                                          plotOn = enabledItem(kAreal, kRchPlot);
                                          editOn = enabledItem(kAreal, kRchEdit);
                                          zuvtest::savePng(tkGetWindowHandle(kAreal), "transport-areal-sources-sinks");
                                          typeInto(kAreal, kRchEdit, "7");
                                          clickItem(kAreal, 1);
                                      })});
    EXPECT_EQ(radio, 0);
    EXPECT_EQ(shown, "5.0000");
    EXPECT_FALSE(plotOn);
    EXPECT_TRUE(editOn);
    EXPECT_EQ(arealPeriods(0, 0, 2, 1), (std::vector<double>{7, 7, 7}));
    EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(mtSourceSink->frch, 1);
    EXPECT_EQ(mtSourceSink->fevt, 1);
    EXPECT_EQ(mtSourceSink->isDefault, 0);
}

// Several cells: both halves open mixed with edits and plots grey, and OK
// untouched writes nothing but still marks the package edited; a choice
// clears the mark and writes the first cell's values to every cell (two
// cells of one column being one element).
TEST_F(CellSourceSinkTest, ArealSeveralCellsWriteOnlyAChosenHalf) {
    transport(1, 2);
    areal(0, 1, 0, 1, 1) = 2, areal(0, 2, 0, 1, 1) = 2;
    areal(0, 1, 0, 2, 2) = 4, areal(0, 2, 0, 2, 2) = 6;
    areal(1, 1, 0, 2, 2) = 9;
    select({at(1, 1, 1), at(2, 2, 1)});
    bool anyOn = true, bothMixed = false;
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                          bothMixed = mixed(kAreal, kRchRadio) && mixed(kAreal, kEtRadio);
                                          anyOn = false;
                                          for (int id : {kRchEdit, kRchPlot, kEtEdit, kEtPlot})
                                              anyOn = anyOn || enabledItem(kAreal, id);
                                          clickItem(kAreal, 1);
                                      })});
    EXPECT_TRUE(bothMixed);
    EXPECT_FALSE(anyOn);
    EXPECT_EQ(arealPeriods(0, 0, 2, 2), (std::vector<double>{4, 6}));
    EXPECT_EQ(mtSourceSink->frch, 0);
    EXPECT_EQ(mtSourceSink->isDefault, 0);

    // Variable chosen for recharge, the first cell's series edited: both
    // cells get it; ET stays mixed and untouched.
    mtSourceSink->isDefault = 1;
    std::vector<double> seen;
    std::string title;
    bool stillMixed = true, plotOn = false;
    run(mtiSetUpArealBCDialog, {whenShown(kAreal,
                                          [&] {
                                              chooseVariable(kAreal, kRchRadio);
                                          }),
                                act([&] {
                                    stillMixed = mixed(kAreal, kRchRadio);
                                    plotOn = enabledItem(kAreal, kRchPlot);
                                    clickItem(kAreal, kRchPlot);
                                }),
                                editRow(1, "3", &seen, &title), act([] { clickItem(kAreal, 1); })});
    EXPECT_FALSE(stillMixed);
    EXPECT_TRUE(plotOn);
    EXPECT_EQ(title, "Recharge Fluxes");
    EXPECT_EQ(seen, (std::vector<double>{2, 2, 2}));
    EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{2, 3}));
    EXPECT_EQ(arealPeriods(0, 0, 2, 2), (std::vector<double>{2, 3}));
    EXPECT_EQ(arealPeriods(1, 0, 2, 2), (std::vector<double>{9, 0}));
    EXPECT_EQ(mtSourceSink->frch, 1);
    EXPECT_EQ(mtSourceSink->fevt, 0);

    // Two cells of one column, Constant chosen: the one element gets it.
    select({at(1, 1, 1), at(1, 1, 2)});
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [] {
                                          chooseConstant(kAreal, kRchRadio);
                                          typeInto(kAreal, kRchEdit, "8");
                                          clickItem(kAreal, 1);
                                      })});
    EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{8, 8}));
    EXPECT_EQ(arealPeriods(0, 0, 2, 2), (std::vector<double>{2, 3}));
}

// A series whose periods 2 and 3 differ clears period 3's use-previous flag
// and keeps period 2's; with one period the Variable buttons are grey.
TEST_F(CellSourceSinkTest, ArealSeriesClearsOnlyTheFlagsWhereItSteps) {
    transport(1, 3);
    for (int p = 1; p <= 3; ++p) areal(0, p, 0, 1, 1) = 1;
    for (StressPeriod* p = mfStressPeriods->next; p; p = p->next) p->incrch = p->incevt = 1;
    select({at(1, 1, 1)});
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal,
                                                [] { chooseVariable(kAreal, kRchRadio); }),
                                      act([] { clickItem(kAreal, kRchPlot); }),
                                      editRow(2, "3"), act([] { clickItem(kAreal, 1); })});
    EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{1, 1, 3}));
    EXPECT_EQ(mfGetStressPeriod(2)->incrch, 1);
    EXPECT_EQ(mfGetStressPeriod(3)->incrch, 0);
    EXPECT_EQ(mfGetStressPeriod(3)->incevt, 1);

    mfDeleteAllSP(3);
    addPeriods(1);
    mtResetArealSourceSinkArrays(0);
    bool variableOn = true;
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                          variableOn = enabledItem(kAreal, kRchVariable) ||
                                                       enabledItem(kAreal, kEtVariable);
                                          clickItem(kAreal, 2);
                                      })});
    EXPECT_FALSE(variableOn);
}

// The only series deleted in the editor: a new one of the first cell's
// first-period value in every period is drawn and written.
TEST_F(CellSourceSinkTest, ArealDeletedSeriesIsRebuiltFromTheFirstPeriod) {
    transport(2, 3);
    const double values[] = {4, 5, 6};
    for (int p = 1; p <= 3; ++p) areal(0, p, 1, 1, 1) = values[p - 1];
    select({at(1, 1, 1)});
    Steps steps{whenShown(kAreal, [] {
        pickList(kAreal, kRchList, 1);
        chooseVariable(kAreal, kRchRadio);
    }), act([] { clickItem(kAreal, kRchPlot); })};
    for (auto& s : deleteInEditor()) steps.push_back(s);
    std::vector<double> seen;
    steps.push_back(act([] { clickItem(kAreal, kRchPlot); }));
    steps.push_back(whenShown(kEditor, [&] {
        if (const TimeSeries* c = xyEditor.current) seen.assign(c->y, c->y + c->count);
        clickItem(kEditor, 1);
    }));
    steps.push_back(act([] { clickItem(kAreal, 1); }));
    run(mtiSetUpArealBCDialog, std::move(steps));
    EXPECT_EQ(seen, (std::vector<double>{4, 4, 4}));
    EXPECT_EQ(arealPeriods(0, 1, 1, 1), (std::vector<double>{4, 4, 4}));
}

// Without a mobile species only OK and Cancel are live, and OK rewrites the
// single slot of each period with the cell's own values.
TEST_F(CellSourceSinkTest, ArealWithoutMobileSpeciesRewritesTheSingleSlot) {
    transport(0, 2);
    areal(0, 1, 0, 1, 1) = 3, areal(0, 2, 0, 1, 1) = 5;
    areal(1, 2, 0, 1, 1) = 2;
    select({at(1, 1, 1)});
    bool anyOn = true, okOn = false;
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                          anyOn = false;
                                          for (int id : {kRchEdit, kRchPlot, kRchList, kRchConstant, kEtEdit, kEtPlot})
                                              anyOn = anyOn || enabledItem(kAreal, id);
                                          okOn = enabledItem(kAreal, 1) && enabledItem(kAreal, 2);
                                          clickItem(kAreal, 1);
                                      })});
    EXPECT_FALSE(anyOn);
    EXPECT_TRUE(okOn);
    EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{3, 5}));
    EXPECT_EQ(arealPeriods(1, 0, 1, 1), (std::vector<double>{0, 2}));
    EXPECT_EQ(mtSourceSink->frch, 1);
    EXPECT_EQ(mtSourceSink->fevt, 1);
}

// No selection, or the source/sink package off: nothing opens or nothing
// is written.
TEST_F(CellSourceSinkTest, ArealWarnsWithoutCellsAndWritesNothingWithThePackageOff) {
    transport(1, 2);
    seClearSelected3DGridCells(0);
    const std::vector<std::string> said = runLogged(mtiSetUpArealBCDialog, {});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Must first select a cell(s) to assign a source or sink condition");

    mtTrnop.sourceSink = 0;
    areal(0, 1, 0, 1, 1) = 3;
    select({at(1, 1, 1)});
    bool editOn = true;
    runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                          editOn = enabledItem(kAreal, kRchEdit) || enabledItem(kAreal, kRchList);
                                          clickItem(kAreal, 1);
                                      })});
    EXPECT_FALSE(editOn);
    EXPECT_EQ(mtSourceSink->frch, 0);
    EXPECT_EQ(mtSourceSink->isDefault, 1);
}

// ---- Point sources and sinks ---------------------------------------------------------------

// One cell without sources: four clear, live boxes; Well greys Constant
// Head; 2.5 and OK make a well of 2.5 in every period and set FWEL.
TEST_F(CellSourceSinkTest, PointWellAddedToEveryPeriod) {
    transport(1, 3);
    select({at(1, 2, 1)});
    bool allClearAndOn = false, headOn = true;
    runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                allClearAndOn = true;
                                                for (const PointIds& g : kPointIds)
                                                    allClearAndOn = allClearAndOn && !checked(kPoint, g.check) &&
                                                                    enabledItem(kPoint, g.check);
                                                clickItem(kPoint, kPointIds[1].check);
                                            }),
                                            act([&] {
                                                headOn = enabledItem(kPoint, kPointIds[0].check);
                                                typeInto(kPoint, kPointIds[1].edit, "2.5");
                                                clickItem(kPoint, 1);
                                            })});
    EXPECT_TRUE(allClearAndOn);
    EXPECT_FALSE(headOn);
    EXPECT_EQ(pointPeriods(at(1, 2, 1), 1, 0), (std::vector<double>{2.5, 2.5, 2.5}));
    EXPECT_EQ(mtSourceSink->fwel, 1);
    EXPECT_EQ(mtSourceSink->friv, 0);
    EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
    for (const StressPeriod* p = mfStressPeriods->next; p; p = p->next) EXPECT_EQ(p->transportPointsUsePrevious, 1);

    // Clearing the box removes the well from every period; FWEL stays.
    runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [] {
                                                clickItem(kPoint, kPointIds[1].check);
                                            }),
                                            act([] { clickItem(kPoint, 1); })});
    EXPECT_TRUE(pointPeriods(at(1, 2, 1), 1, 0).empty());
    EXPECT_EQ(mtSourceSink->fwel, 1);
    EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
}

// Two species, the second set Variable with an edited series, then the
// first set Constant while shown: each species keeps its own choice, for a
// well as for a constant head.
TEST_F(CellSourceSinkTest, PointEachSpeciesKeepsItsOwnChoice) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        transport(2, 3);
        select({at(2, 3, 2)});
        const PointIds g = kPointIds[type];
        runLogged(mtCellPointSourceSinkDialog,
                  {whenShown(kPoint,
                             [g] { clickItem(kPoint, g.check); }),
                   act([g] { pickList(kPoint, g.list, 1); }), act([g] { chooseVariable(kPoint, g.radio); }),
                   act([g] { clickItem(kPoint, g.canvas); }), editRow(1, "9"),
                   act([g] { pickList(kPoint, g.list, 0); }), act([g] { chooseConstant(kPoint, g.radio); }),
                   act([g] {
                       typeInto(kPoint, g.edit, "3");
                       clickItem(kPoint, 1);
                   })});
        EXPECT_EQ(pointPeriods(at(2, 3, 2), type, 0), (std::vector<double>{3, 3, 3}));
        EXPECT_EQ(pointPeriods(at(2, 3, 2), type, 1), (std::vector<double>{0, 9, 0}));
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        EXPECT_EQ(mfGetStressPeriod(2)->transportPointsUsePrevious, 0);
        EXPECT_EQ(mfGetStressPeriod(3)->transportPointsUsePrevious, 0);
        TearDown();
        SetUp();
    }
}

// Constant-concentration cells (any negative ICBUND) take no part: the
// other cell alone decides the states, and their wells stay as they were.
TEST_F(CellSourceSinkTest, PointConstantConcentrationCellsKeepTheirRecords) {
    for (int icbund : {-1, -2}) {
        SCOPED_TRACE(icbund);
        transport(1, 2);
        GridCell* fixed = at(2, 1, 1);
        fixed->modelData->transportValues->icbund = icbund;
        putPoint(fixed, 1, {{8, 8}});
        select({at(1, 1, 1), fixed});
        bool wellMixed = true, wellSet = true;
        runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                    wellMixed = mixed(kPoint, kPointIds[1].check);
                                                    wellSet = checked(kPoint, kPointIds[1].check);
                                                    clickItem(kPoint, 1);
                                                })});
        EXPECT_FALSE(wellMixed);
        EXPECT_FALSE(wellSet);
        EXPECT_EQ(pointPeriods(fixed, 1, 0), (std::vector<double>{8, 8}));
        EXPECT_TRUE(pointPeriods(at(1, 1, 1), 1, 0).empty());
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        TearDown();
        SetUp();
    }
}

// Several cells: the states the dialog opens with and what OK untouched
// leaves, per pair of wells.
TEST_F(CellSourceSinkTest, PointSeveralCellsOpenMixedAndKeepWhatTheUserLeft) {
    const struct {
        const char* name;
        std::vector<double> first, second;  // the wells' per-period values; empty: no well
        bool checkMixed, editMixed, multi;
        std::vector<double> secondAfter;
    } cases[] = {
        // The values shown, the first cell's, reach the other cell's well.
        {"one well", {}, {5, 5}, true, false, false, {0, 0}},
        {"well shown first", {5, 5}, {}, true, false, false, {}},
        {"different constants", {1, 1}, {2, 2}, false, true, false, {2, 2}},
        {"different series", {1, 3}, {1, 4}, false, false, true, {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport(1, 2);
        GridCell* a = at(1, 1, 1);
        GridCell* b = at(2, 1, 1);
        if (!c.first.empty()) putPoint(a, 1, {c.first});
        if (!c.second.empty()) putPoint(b, 1, {c.second});
        select({a, b});
        bool checkMixed = false, editMixed = false;
        runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                    checkMixed = mixed(kPoint, kPointIds[1].check);
                                                    editMixed = mixed(kPoint, kPointIds[1].edit);
                                                    clickItem(kPoint, 1);
                                                })});
        EXPECT_EQ(checkMixed, c.checkMixed);
        EXPECT_EQ(editMixed, c.editMixed);
        EXPECT_EQ(pointPeriods(b, 1, 0), c.secondAfter);
        EXPECT_EQ(pointPeriods(a, 1, 0), c.first);
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        TearDown();
        SetUp();
    }
}

// Differing series show "Multi"; a click takes the first cell's series,
// which OK writes to both; a Shift-click brings "Multi" back, and OK then
// keeps each cell's own series.
TEST_F(CellSourceSinkTest, PointMultiClickTakesTheFirstSeriesAndShiftBringsItBack) {
    for (bool shiftBack : {false, true}) {
        SCOPED_TRACE(shiftBack);
        transport(1, 2);
        GridCell* a = at(1, 1, 1);
        GridCell* b = at(2, 1, 1);
        putPoint(a, 1, {{1, 3}});
        putPoint(b, 1, {{1, 4}});
        select({a, b});
        const PointIds g = kPointIds[1];
        std::int32_t radio = -1;
        Steps steps{whenShown(kPoint, [&] {
            tkGetSelection(kPoint, g.radio, &radio);
            clickItem(kPoint, g.canvas);
        })};
        if (shiftBack)
            steps.push_back(act([g] {
                zuvtest::keyDown(VK_SHIFT);
                clickItem(kPoint, g.canvas);
                zuvtest::keyUp(VK_SHIFT);
            }));
        steps.push_back(act([] { clickItem(kPoint, 1); }));
        runLogged(mtCellPointSourceSinkDialog, std::move(steps));
        EXPECT_EQ(radio, 1);
        EXPECT_EQ(pointPeriods(b, 1, 0), shiftBack ? (std::vector<double>{1, 4}) : (std::vector<double>{1, 3}));
        EXPECT_EQ(pointPeriods(a, 1, 0), (std::vector<double>{1, 3}));
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        TearDown();
        SetUp();
    }
}

// A constant head greys the other three; clearing it frees them, and
// clearing one of two set boxes keeps the constant head grey.
TEST_F(CellSourceSinkTest, PointConstantHeadExcludesTheOtherTypes) {
    transport(1, 2);
    putPoint(at(1, 1, 1), 0, {{1, 1}});
    select({at(1, 1, 1)});
    bool othersOn = true, othersOnAfter = false;
    runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                othersOn = false;
                                                for (int t = 1; t < 4; ++t)
                                                    othersOn = othersOn || enabledItem(kPoint, kPointIds[t].check);
                                                clickItem(kPoint, kPointIds[0].check);
                                            }),
                                            act([&] {
                                                othersOnAfter = true;
                                                for (int t = 1; t < 4; ++t)
                                                    othersOnAfter =
                                                        othersOnAfter && enabledItem(kPoint, kPointIds[t].check);
                                                clickItem(kPoint, 2);
                                            })});
    EXPECT_FALSE(othersOn);
    EXPECT_TRUE(othersOnAfter);

    putPoint(at(1, 1, 2), 2, {{1, 1}});
    putPoint(at(1, 1, 2), 3, {{1, 1}});
    select({at(1, 1, 2)});
    bool headOn = true;
    runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                clickItem(kPoint, kPointIds[3].check);
                                            }),
                                            act([&] {
                                                headOn = enabledItem(kPoint, kPointIds[0].check);
                                                clickItem(kPoint, 2);
                                            })});
    EXPECT_FALSE(headOn);
}

// A deleted series is replaced by a fresh "concentration" series of the
// first cell's row before anything draws or reads it; OK writes that row.
TEST_F(CellSourceSinkTest, PointDeletedSeriesIsRebuiltFromTheFirstCell) {
    transport(1, 3);
    putPoint(at(1, 1, 1), 2, {{2, 5, 7}});
    select({at(1, 1, 1)});
    Steps steps{whenShown(kPoint, [] { clickItem(kPoint, kPointIds[2].canvas); })};
    for (auto& s : deleteInEditor()) steps.push_back(s);
    std::vector<double> seen;
    std::string name;
    steps.push_back(act([] { clickItem(kPoint, kPointIds[2].canvas); }));
    steps.push_back(whenShown(kEditor, [&] {
        if (const TimeSeries* c = xyEditor.current) {
            seen.assign(c->y, c->y + c->count);
            name = c->name;
        }
        clickItem(kEditor, 1);
    }));
    steps.push_back(act([] { clickItem(kPoint, 1); }));
    run(mtCellPointSourceSinkDialog, std::move(steps));
    EXPECT_EQ(name, "concentration");
    EXPECT_EQ(seen, (std::vector<double>{2, 5, 7, 0}));
    EXPECT_EQ(pointPeriods(at(1, 1, 1), 2, 0), (std::vector<double>{2, 5, 7}));
    EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
}

// The concentration edits take any number but only finite ones reach the
// records: a text that reads as none leaves the edit's last value.
TEST_F(CellSourceSinkTest, PointEditsPassOnlyFiniteNumbers) {
    const struct {
        const char* typed;
        double written;
    } cases[] = {{"-4.5", -4.5}, {"2e7", 2e7}, {"1e999", 6}, {"-1e999", 6}, {"nan", 6}, {"inf", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        transport(1, 2);
        putPoint(at(1, 1, 1), 1, {{6, 6}});
        select({at(1, 1, 1)});
        runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                    typeInto(kPoint, kPointIds[1].edit, c.typed);
                                                    clickItem(kPoint, 1);
                                                })});
        EXPECT_EQ(pointPeriods(at(1, 1, 1), 1, 0), (std::vector<double>{c.written, c.written}));
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        TearDown();
        SetUp();
    }
}

// The areal edits hold 0 .. 1e37: a number outside, or a text that reads
// as none, is refused with a message and the edit keeps its value.
TEST_F(CellSourceSinkTest, ArealEditsKeepToTheirRange) {
    const struct {
        const char* typed;
        double written;
        bool told;
    } cases[] = {{"-3", 6, true}, {"2e40", 6, true}, {"1e37", 1e37, false}, {"12.5", 12.5, false}, {"nan", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        transport(1, 2);
        areal(0, 1, 0, 1, 1) = areal(0, 2, 0, 1, 1) = 6;
        select({at(1, 1, 1)});
        const std::vector<std::string> said = runLogged(mtiSetUpArealBCDialog, {whenShown(kAreal, [&] {
                                                            typeInto(kAreal, kRchEdit, c.typed);
                                                            clickItem(kAreal, 1);
                                                        })});
        EXPECT_EQ(arealPeriods(0, 0, 1, 1), (std::vector<double>{c.written, c.written}));
        EXPECT_EQ(!said.empty(), c.told);
        TearDown();
        SetUp();
    }
}

// A mesh-centred grid selects nodes, on which no transport model lives:
// both dialogs give their no-selection warning and open nothing.
TEST_F(CellSourceSinkTest, MeshCentredGridsGetTheNoSelectionWarning) {
    {
        BuiltGrid mesh(true, -2, 1, -3, {0, 1, 2}, {0, 1, 2}, {0, 1}, 0, 0, 0, 0, 0);
        ASSERT_TRUE(mesh.built());
        seSelect3DGridCellByIndex(1, 0);
        GridCell** cells = nullptr;
        GridNode** nodes = nullptr;
        const int count = seGetSelectedGridCells(&cells, &nodes);
        std::free(cells);
        std::free(nodes);
        ASSERT_EQ(count, 1) << "a node is selected";
        EXPECT_EQ(runLogged(mtiSetUpArealBCDialog, {}),
                  std::vector<std::string>{"Must first select a cell(s) to assign a source or sink condition"});
        EXPECT_EQ(runLogged(mtCellPointSourceSinkDialog, {}),
                  std::vector<std::string>{"Must first select a cell(s) to assign a boundary condition."});
        seClearSelected3DGridCells(0);
    }
}

// One stress period: the Variable button of a set type is grey and its
// group shows Constant. A cell whose first species is flat and whose
// second varies counts as constant: its group opens on Constant.
TEST_F(CellSourceSinkTest, PointGroupsOpenOnConstantWhereTheFirstSpeciesIsFlat) {
    const struct {
        int periods;
        std::vector<std::vector<double>> rows;
        bool variableOn;
    } cases[] = {{1, {{3}, {4}}, false}, {3, {{3, 3, 3}, {1, 2, 5}}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periods);
        transport(2, c.periods);
        putPoint(at(1, 1, 1), 2, c.rows);
        select({at(1, 1, 1)});
        std::int32_t radio = -1;
        bool variableOn = !c.variableOn;
        std::string shown;
        runLogged(mtCellPointSourceSinkDialog, {whenShown(kPoint, [&] {
                                                    tkGetSelection(kPoint, kPointIds[2].radio, &radio);
                                                    variableOn = enabledItem(kPoint, kPointIds[2].radio + 2);
                                                    shown = textOf(kPoint, kPointIds[2].edit);
                                                    clickItem(kPoint, 1);
                                                })});
        EXPECT_EQ(radio, 0);
        EXPECT_EQ(variableOn, c.variableOn);
        EXPECT_EQ(shown, "3.0000");
        // OK with nothing changed: the flat first species stays, and the
        // second species, left Variable by its own series, keeps it.
        EXPECT_EQ(pointPeriods(at(1, 1, 1), 2, 0), c.rows[0]);
        EXPECT_EQ(pointPeriods(at(1, 1, 1), 2, 1), c.rows[1]);
        EXPECT_TRUE(zuvtest::pointSourcesKeepTheirPairs());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace cell_source_sink_dialogs_test
