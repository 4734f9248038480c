// The areal source/sink dialogs driven as the user drives them: the
// series of the first selected cell, the check boxes of several cells, the
// layer check, the use-previous bytes, the replacement of an emptied layer
// series, and the one-period dialog's fields and mixed states.
#include "layer_fixture.h"

#include "bcf_dialog_fixture.h"
#include "ui/models/modflow/dialogs/cell_source_sink_dialogs.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

using bcftest::act;
using bcftest::on;
using bcftest::Steps;
using bcftest::textOf;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

namespace cell_source_sink_dialogs_test {
namespace {

// 133 is the series dialog with buttons that open the editor, 134 the one-period dialog with
// number fields. The same quantity has different control ids in the two, such as 9 and 10 for the
// flux.
constexpr int kDialog = 133, kSteady = 134, kEditor = 57;
constexpr int kFlux = 9, kRchLayer = 11, kEtElevation = 13, kEtLayer = 19;
constexpr int kFluxCheck = 23, kChecks[6] = {23, 24, 25, 26, 27, 28};
constexpr int kFluxField = 10, kRchLayerField = 12, kElevationField = 14, kEtLayerField = 20;
// Areal array codes.
constexpr int kSurf = 0, kIevt = 3, kRech = 4, kIrch = 5;

bool shown(int n, int id) { return zuvtest::visible(zuvtest::dialogItem(n, id)); }
bool mixed(int n, int id) {
    // Starts at zero so that a control for which no state is reported counts as not mixed.
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}
// In the editor: row r's value typed, then OK.
std::function<bool()> editRow(int r, const std::string& value, std::vector<double>* seenY = nullptr,
                              std::string* title = nullptr) {
    // Title and values are copied before the typing and therefore show what the dialog passed to
    // the editor. The pointers refer to variables of the test, which must live until the run is
    // over.
    return whenShown(kEditor, [=] {
        if (title) *title = zuvtest::text(tkGetWindowHandle(kEditor));
        if (seenY)
            if (const TimeSeries* c = xyEditor.current) seenY->assign(c->y, c->y + c->count);
        typeInto(kEditor, xyRowY(r), value);
        clickItem(kEditor, 1);
    });
}

}  // namespace

// Keeps a grid of two columns, one row and three layers, and puts back the editor settings that a
// run may change, since these are globals shared with other tests.
class ArealSourceSink : public LayerArrays {
protected:
    void SetUp() override {
        LayerArrays::SetUp();
        editTool_ = xyEditTool;
        xDecimals_ = xyXDecimalPlaces;
        yDecimals_ = xyYDecimalPlaces;
        // Two columns give one cell to edit and a second for the tests with several cells. The
        // three layers set the upper bound of the layer check.
        build(2, 1, 3);
    }
    void TearDown() override {
        // The selection and the editor settings are undone before the base class tears down, the
        // reverse of the order in SetUp.
        seClearSelected3DGridCells(0);
        xyEditTool = editTool_;
        xyXDecimalPlaces = xDecimals_;
        xyYDecimalPlaces = yDecimals_;
        LayerArrays::TearDown();
    }
    // The packages, then periods of the given lengths with their matrices.
    static void model(const std::vector<double>& lengths, bool recharge = true, bool et = true, int nrchop = 2,
                      int nevtop = 2) {
        if (recharge) {
            ASSERT_EQ(mfInitializeRecharge(), 1);
            // A unit number other than zero is what makes the package count as switched on. Called
            // with false, the helper leaves the package as it is, whether absent or made by an
            // earlier call.
            mfBasic->iunit[mfIunitSlots.rch1] = 18;
            // The layer array is in use with option 2. With option 1 the dialogs switch its
            // control off and OK must not touch it, and several tests below rest on this.
            mfRecharge->nrchop = nrchop;
        }
        if (et) {
            ASSERT_EQ(mfInitializeET(), 1);
            mfBasic->iunit[mfIunitSlots.evt1] = 17;
            mfET->nevtop = nevtop;
        }
        StressPeriod* prev = nullptr;
        for (double length : lengths) {
            StressPeriod* p = mfNewSP();
            ASSERT_NE(p, nullptr);
            p->perlen = length;
            p->nstp = 1;
            // Each period is linked both ways. The first one becomes the head of the global list
            // and overwrites it, so a test that builds a second model deletes the old periods
            // first.
            p->prev = prev;
            (prev ? prev->next : mfStressPeriods) = p;
            prev = p;
        }
    }
    // The element of cell (i, 1, 1) in a period's areal array.
    static double& at(int period, int code, int i) {
        // Returns a reference, so the tests use it both to set up and to read back values. Periods
        // and columns count from 1, the arrays from 0.
        return mfiGetArealArray(mfGetStressPeriod(period), code)->values[0][i - 1];
    }
    static std::vector<double> perPeriod(int code, int i) {
        std::vector<double> out;
        for (int p = 1; p <= mfCountSP(); ++p) out.push_back(at(p, code, i));
        return out;
    }
    static void select(std::initializer_list<int> columns) {
        // The selection adds up from call to call, so it is emptied first and holds exactly the
        // given columns afterwards.
        seClearSelected3DGridCells(0);
        for (int i : columns) seSelect3DGridCellByIndex(cell(i, 1, 1)->id, 0);
    }
    static void run(void (*dialog)(), Steps steps) {
        zuvtest::runInToolkit([&] {
            // The script has to exist before the dialog is opened, because that call returns only
            // when a step has closed the window. The check on finished() catches steps that were
            // never reached.
            zuvtest::IdleScript script(std::move(steps));
            dialog();
            EXPECT_TRUE(script.finished());
        });
    }

    std::int32_t editTool_ = 0, xDecimals_ = 0, yDecimals_ = 0;
};

// One cell: no check boxes; the flux series shows the cell's value per
// period; OK writes every quantity in use, clears a use-previous byte only
// where the value changes and leaves the unused ET layer alone.
TEST_F(ArealSourceSink, OneCellWritesEveryQuantityInUse) {
    // The last argument, 1, puts the ET layer out of use, while the recharge layer stays in use
    // with 2.
    model({10, 20, 30}, true, true, 2, 1);
    for (int p = 1; p <= 3; ++p) {
        at(p, kRech, 1) = 1;
        at(p, kIrch, 1) = 2;
        at(p, kIevt, 1) = 9;
        StressPeriod* sp = mfGetStressPeriod(p);
        // Every period claims to reuse the arrays of the one before. The checks below follow which
        // of these bytes OK clears.
        sp->inrech = sp->inirch = sp->insurf = 1;
    }
    select({1});
    bool anyCheck = true, etLayerOn = true, rchLayerOn = false;
    std::vector<double> seen;
    std::string title;
    run(mfCellSourceSinkDialog, {whenShown(kDialog,
                                           [&] {
                                               // Set to false only here, inside the step. If the
                                               // dialog never opened, the initial true would fail
                                               // the test.
                                               anyCheck = false;
                                               for (int id : kChecks) anyCheck = anyCheck || shown(kDialog, id);
                                               etLayerOn = on(kDialog, kEtLayer);
                                               rchLayerOn = on(kDialog, kRchLayer);
                                               zuvtest::savePng(tkGetWindowHandle(kDialog),
                                                                "areal_sources_dialog_133");
                                               clickItem(kDialog, kFlux);
                                           }),
                                 editRow(2, "3", &seen, &title), act([] { clickItem(kDialog, 1); })});
    EXPECT_FALSE(anyCheck);
    EXPECT_FALSE(etLayerOn);
    EXPECT_TRUE(rchLayerOn);
    EXPECT_EQ(title, "Recharge Flux");
    // One value for each period, then the closing point, which belongs to no period and is 0.
    EXPECT_EQ(seen, (std::vector<double>{1, 1, 1, 0}));
    EXPECT_EQ(perPeriod(kRech, 1), (std::vector<double>{1, 1, 3}));
    EXPECT_EQ(perPeriod(kIrch, 1), (std::vector<double>{2, 2, 2}));
    // 9 lies outside the three layers of the grid and is still there afterwards: an array out of
    // use is neither checked nor written.
    EXPECT_EQ(perPeriod(kIevt, 1), (std::vector<double>{9, 9, 9}));
    // Period 2 was written with the flux it already had, 1, so it may go on using the previous
    // array.
    EXPECT_EQ(mfGetStressPeriod(2)->inrech, 1);
    // In period 3 the flux went from 1 to 3, so its array is no longer that of period 2 and the
    // byte has to go. Left at 1, it would hide the edit behind the earlier array.
    EXPECT_EQ(mfGetStressPeriod(3)->inrech, 0);
    // The bytes are kept for each array separately: the layers of period 3 are still 2, and the
    // flux edit does not clear their byte.
    EXPECT_EQ(mfGetStressPeriod(3)->inirch, 1);
    // OK clears the default mark of both packages, although the only value edited belongs to
    // recharge.
    EXPECT_EQ(mfRecharge->isDefault, 0);
    EXPECT_EQ(mfET->isDefault, 0);
}

// Several cells: every box unticked and every button off whatever the
// values; only the ticked quantity is written, to every cell.
TEST_F(ArealSourceSink, SeveralCellsWriteOnlyTheTickedQuantities) {
    model({10, 20});
    for (int p = 1; p <= 2; ++p) {
        // The surfaces differ between the cells and the fluxes are equal, so the boxes are seen to
        // appear for both situations alike.
        at(p, kSurf, 1) = 5;
        at(p, kSurf, 2) = 6;
    }
    select({1, 2});
    bool allShown = true, anyTicked = false, fluxOn = true, fluxOnAfter = false;
    run(mfCellSourceSinkDialog,
        {whenShown(kDialog,
                   [&] {
                       for (int id : kChecks) {
                           allShown = allShown && shown(kDialog, id);
                           anyTicked = anyTicked || bcftest::checked(kDialog, id);
                       }
                       // Joined with or, so a single button that is on before any tick makes the
                       // check fail.
                       fluxOn = on(kDialog, kFlux) || on(kDialog, kEtElevation);
                       zuvtest::toggleCheck(kDialog, kFluxCheck);
                   }),
         act([&] {
             // Read in the step after the tick, when the dialog has had the chance to switch the
             // button on.
             fluxOnAfter = on(kDialog, kFlux);
             clickItem(kDialog, kFlux);
         }),
         editRow(0, "4"), act([] { clickItem(kDialog, 1); })});
    EXPECT_TRUE(allShown);
    EXPECT_FALSE(anyTicked);
    EXPECT_FALSE(fluxOn);
    EXPECT_TRUE(fluxOnAfter);
    // Row 0 is period 1. Both cells take 4 there and keep 0 in period 2, as the series of the
    // first cell had it.
    EXPECT_EQ(perPeriod(kRech, 1), (std::vector<double>{4, 0}));
    EXPECT_EQ(perPeriod(kRech, 2), (std::vector<double>{4, 0}));
    // The surface box was not ticked, so 5 and 6 stay apart. Writing the first cell's series to
    // both would have turned the 6 into 5.
    EXPECT_EQ(perPeriod(kSurf, 1), (std::vector<double>{5, 5}));
    EXPECT_EQ(perPeriod(kSurf, 2), (std::vector<double>{6, 6}));
}

// A layer series passes with 1 <= v <= nk (fractions too); a value outside
// gives the Stop message and the editor again.
TEST_F(ArealSourceSink, LayerValuesOutsideTheGridReopenTheEditor) {
    struct Case {
        const char* typed;
        bool refused;
    };
    model({10, 20});
    // The grid has three layers: 0 and 4 lie just outside the range, 3 is the upper bound itself
    // and 2.5 shows that no whole number is asked for.
    for (const Case& c : {Case{"2.5", false}, Case{"0", true}, Case{"4", true}, Case{"3", false}}) {
        // The layers are set back to 1, so the value one case has written cannot make the next one
        // pass.
        for (int p = 1; p <= 2; ++p) at(p, kIrch, 1) = 1;
        MessageLog::entries().clear();
        select({1});
        Steps steps{whenShown(kDialog, [] { clickItem(kDialog, kRchLayer); }), editRow(0, c.typed)};
        // After a refusal the editor comes up again, and the script must answer it with a valid
        // value before the dialog can be closed.
        if (c.refused) steps.push_back(editRow(0, "2"));
        steps.push_back(act([] { clickItem(kDialog, 1); }));
        run(mfCellSourceSinkDialog, std::move(steps));
        // In a refused case the result is the 2 of the second attempt; otherwise it is the typed
        // number unchanged, so 2.5 is stored as 2.5.
        EXPECT_EQ(at(1, kIrch, 1), c.refused ? 2.0 : std::stod(c.typed)) << c.typed;
        EXPECT_EQ(log_->contains(mkStop, "The specified XY series has invalid values.  Layer values must be between "
                                         "1 and 3."),
                  c.refused)
            << c.typed;
    }
}

// An emptied layer series is replaced by one holding layer 1, which the
// flow model can use; an emptied flux series by zeros.
TEST_F(ArealSourceSink, AnEmptiedSeriesIsReplacedByLayerOneOrZero) {
    model({10, 20});
    // Starting from 3 and 7 means that neither the layer 1 nor the flux 0 expected at the end can
    // be a value left over from the setup.
    for (int p = 1; p <= 2; ++p) at(p, kIrch, 1) = 3, at(p, kRech, 1) = 7;
    select({1});
    // Builds the three steps that empty a series: the editor's delete, the answer to its question
    // in window 17, and OK. It is called once for the layer and once for the flux.
    const auto emptyEditor = [] {
        return std::vector<std::function<bool()>>{
            whenShown(kEditor, [] { clickItem(kEditor, 67); }), whenShown(17, [] { clickItem(17, 1); }),
            act([] { clickItem(kEditor, 1); })};
    };
    Steps steps{whenShown(kDialog, [] { clickItem(kDialog, kRchLayer); })};
    for (auto& s : emptyEditor()) steps.push_back(s);
    steps.push_back(act([] { clickItem(kDialog, kFlux); }));
    for (auto& s : emptyEditor()) steps.push_back(s);
    steps.push_back(act([] { clickItem(kDialog, 1); }));
    // The editor's delete asks first: the inquiry is answered on screen.
    log_.reset();
    run(mfCellSourceSinkDialog, std::move(steps));
    // A new log takes over again as soon as the dialogs are closed, so that the rest of the test
    // runs with log_ set as the fixture had it.
    log_.emplace();
    // Layer values must lie between 1 and 3, so a series of zeros would fail the dialog's own
    // check. For a flux 0 is a valid value.
    EXPECT_EQ(perPeriod(kIrch, 1), (std::vector<double>{1, 1}));
    EXPECT_EQ(perPeriod(kRech, 1), (std::vector<double>{0, 0}));
}

TEST_F(ArealSourceSink, APackageOffIsDisabledAndNotWritten) {
    model({10, 20}, false, true, 2, 1);
    // Recharge was never initialized, so its data pointer is null. The dialog must open and accept
    // OK without reaching through it.
    ASSERT_EQ(mfRecharge, nullptr);
    select({1});
    bool fluxOn = true, etOn = false;
    run(mfCellSourceSinkDialog, {whenShown(kDialog, [&] {
                                     // Either recharge control being on fails the test, while the
                                     // two ET controls must both be on: one package being off must
                                     // not switch off the other.
                                     fluxOn = on(kDialog, kFlux) || on(kDialog, 21);
                                     etOn = on(kDialog, kEtElevation) && on(kDialog, 22);
                                     clickItem(kDialog, 1);
                                 })});
    EXPECT_FALSE(fluxOn);
    EXPECT_TRUE(etOn);
}

TEST_F(ArealSourceSink, WarningsOpenNothing) {
    struct Case {
        int periods;
        bool selected;
        const char* warning;
    };
    const Case cases[] = {
        {2, false, "Must first select a cell(s) to assign a source or sink condition"},
        {1, true,
         "Only ONE stress period has been defined. Set up stress periods for a transient simulation in the BASIC "
         "package"},
    };
    for (const Case& c : cases) {
        mfDeleteAllSP(3);
        // Both packages are left out, which shows that the two warnings do not depend on them.
        model(std::vector<double>(static_cast<std::size_t>(c.periods), 10.0), false, false);
        if (c.selected)
            select({1});
        else
            seClearSelected3DGridCells(0);
        // Leaves only the messages of the following call, so that exactly one warning can be asked
        // for.
        MessageLog::entries().clear();
        run(mfCellSourceSinkDialog, {});
        ASSERT_EQ(MessageLog::entries().size(), 1u);
        EXPECT_TRUE(log_->contains(mkWarning, c.warning));
    }
    seClearSelected3DGridCells(0);
    // The one-period dialog makes the same demand for a selection. The last case logged only the
    // text about stress periods, so the match below comes from this call.
    run(mfSteadyCellSourceSinkDialog, {});
    EXPECT_TRUE(log_->contains(mkWarning, "Must first select a cell(s) to assign a source or sink condition"));
}

// ---- The one-period dialog ------------------------------------------------------------------

// A transient model with one period opens it: a layer of 2.9 shows as 2,
// OK writes the first period only.
TEST_F(ArealSourceSink, TheOnePeriodDialogShowsTheFirstCellAndWritesItsFields) {
    model({10});
    // The fraction tells cutting from rounding: 2.9 shows as 2 and would show as 3 if it were
    // rounded.
    at(1, kIrch, 1) = 2.9;
    at(1, kRech, 1) = 123.5;
    at(1, kIevt, 1) = 1;
    select({1});
    std::string layer, flux;
    bool anyMixed = true;
    run(mfSteadyCellSourceSinkDialog, {whenShown(kSteady, [&] {
                                           layer = textOf(kSteady, kRchLayerField);
                                           flux = textOf(kSteady, kFluxField);
                                           for (int id : {10, 12, 14, 16, 18, 20}) anyMixed = anyMixed && mixed(kSteady, id);
                                           zuvtest::savePng(tkGetWindowHandle(kSteady), "areal_sources_dialog_134");
                                           typeInto(kSteady, kElevationField, "12");
                                           typeInto(kSteady, kEtLayerField, "3");
                                           clickItem(kSteady, 1);
                                       })});
    EXPECT_EQ(layer, "2");
    // The number of digits comes from the print code of the period's own recharge array, so the
    // expected text is built in the same way and not written out.
    EXPECT_EQ(flux, tkFormatReal(123.5, mfGetPrintCodeDigits(mfStressPeriods->rech.iprn)));
    EXPECT_FALSE(anyMixed);
    EXPECT_EQ(at(1, kSurf, 1), 12);
    // The field showed layer 1 and was typed over with 3, the highest layer of this grid.
    EXPECT_EQ(at(1, kIevt, 1), 3);
    EXPECT_EQ(at(1, kIrch, 1), 2);  // written back as the whole number shown
}

// Several cells: every field mixed whatever the values; only a field the
// user took is written, to every cell. With layer option 1 the recharge
// layer is off, shows 1 and is never written.
TEST_F(ArealSourceSink, TheOnePeriodDialogWritesOnlyTakenFieldsOfUsedQuantities) {
    // Recharge option 1 puts the recharge layer out of use, while the ET layer stays in use with
    // 2.
    model({10}, true, true, 1, 2);
    at(1, kSurf, 1) = 5;
    at(1, kSurf, 2) = 6;
    at(1, kIrch, 1) = at(1, kIrch, 2) = 3;
    select({1, 2});
    bool allMixed = false, layerOn = true;
    std::string layer;
    run(mfSteadyCellSourceSinkDialog, {whenShown(kSteady, [&] {
                                           // Set to true only inside the step, so the check cannot
                                           // pass unless the dialog was opened and all six fields
                                           // were looked at.
                                           allMixed = true;
                                           for (int id : {10, 12, 14, 16, 18, 20}) allMixed = allMixed && mixed(kSteady, id);
                                           layerOn = on(kSteady, kRchLayerField);
                                           // The click takes the field out of its mixed state
                                           // before the number is typed. The fields that are not
                                           // clicked stay mixed, and OK passes over them.
                                           clickItem(kSteady, kFluxField);
                                           typeInto(kSteady, kFluxField, "0.25");
                                           clickItem(kSteady, 1);
                                       })});
    EXPECT_TRUE(allMixed);
    EXPECT_FALSE(layerOn);
    EXPECT_EQ(at(1, kRech, 1), 0.25);
    EXPECT_EQ(at(1, kRech, 2), 0.25);
    // The surface field was left mixed, so the cells keep their different values 5 and 6.
    EXPECT_EQ(at(1, kSurf, 1), 5);
    EXPECT_EQ(at(1, kSurf, 2), 6);
    // The layers keep the 3 of the setup and do not become the 1 that the disabled field shows.
    EXPECT_EQ(at(1, kIrch, 1), 3);
    EXPECT_EQ(at(1, kIrch, 2), 3);
}

// MODFLOW > Areal Sources/Sinks...: the series dialog for several periods,
// the one-value dialog for one.
TEST_F(ArealSourceSink, TheMenuOpensTheDialogOfTheSimulation) {
    model({10, 20});
    at(1, kRech, 1) = at(2, kRech, 1) = 2;
    select({1});
    run([] { gsiDoModflowMenu(8); },
        {whenShown(kDialog, [] { clickItem(kDialog, kFlux); }), editRow(1, "6"), act([] { clickItem(kDialog, 1); })});
    // Row 1 is period 2, so only the second value changes and the 2 of period 1 is written back as
    // it was.
    EXPECT_EQ(perPeriod(kRech, 1), (std::vector<double>{2, 6}));

    // The selection and the two packages from above remain in place. Only the periods are rebuilt,
    // so the second model call passes false for both packages.
    mfDeleteAllSP(3);
    model({10}, false, false);
    at(1, kRech, 1) = 1;
    // With a single cell the field is not mixed, so typing replaces the 1 without a click to take
    // the field first.
    run([] { gsiDoModflowMenu(8); }, {whenShown(kSteady, [] {
                                          typeInto(kSteady, kFluxField, "4");
                                          clickItem(kSteady, 1);
                                      })});
    EXPECT_EQ(at(1, kRech, 1), 4);
}
}  // namespace cell_source_sink_dialogs_test
