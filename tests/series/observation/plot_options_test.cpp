// The observation plots' list dialog and the options of each kind, driven
// as the user would: renaming, adding, deleting and retyping plots on
// working copies that only OK keeps, the profile refused over a 3D object,
// the data sets reordered for good by Move Up, and the compared data set
// and the series flags stored by the per-kind dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../files/file_dialog_step.h"
#include "../../map/coverage/map_fixture.h"
#include "mesh_cleanup.h"
#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/mesh/mesh.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/heap.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/plot_options_dialog.h"

namespace plot_options_test {
namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;
using Steps = std::vector<std::function<bool()>>;

// Numbers by which the driver finds the dialogs: the list of plots first, then the options of
// computed against observed, of the error plots, of time series and of profiles. In all of them
// item 1 is OK and item 2 is Cancel.
constexpr int kList = 263, kComputed = 264, kErrors = 265, kSeries = 266, kProfile = 267;

// Gives the tests an observation coverage with two measurement types, "head" steady and "conc"
// transient, and an empty plot list. The plots hang on the global obPlotList, so the dialogs under
// test find them without being passed anything.
class ObservationPlotList : public maptest::MapTest {
protected:
    // The base comes first because cov() is used right after it. Object kind 0 is one that allows
    // profiles; the test of 3D objects sets its own kind over it.
    void SetUp() override {
        MapTest::SetUp();
        obResetPlots();
        Coverage* c = cov();
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        obiAddMeasurementType(c, "head", 0);
        obiAddMeasurementType(c, "conc", 1);
        c->observationSettings->objectKind = 0;
    }
    // The plots point at the coverage, so they go before the base class takes the map down.
    // obNoObservedMeasurement is a global that the time series dialog sets, and it would otherwise
    // carry over into the next test.
    void TearDown() override {
        obDeleteAllPlots();
        obNoObservedMeasurement = 0;
        obtest::free2DMesh();
        MapTest::TearDown();
    }
    // Builds a plot by hand and appends it, so the list's order is the order of the calls. The
    // memory is zeroed first, then obiInitPlot fills it, and kind, coverage and name are set last
    // so that they win over its defaults.
    ObservationPlot* plot(int kind, const char* name) {
        auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
        obiInitPlot(p, obPlotCount + 1);
        p->kind = kind;
        p->coverage = cov();
        std::snprintf(p->name, sizeof p->name, "%s", name);
        // Walking by the address of the link treats an empty list and a filled one alike: the loop
        // stops at the null link, be it the head or the last plot's next.
        ObservationPlot** link = &obPlotList;
        while (*link) link = &(*link)->next;
        *link = p;
        // The count is kept by hand beside the list; the next plot takes its number from it.
        ++obPlotCount;
        return p;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const ObservationPlot* p = obPlotList; p; p = p->next) out.emplace_back(p->name);
        return out;
    }
    // Data sets of the 2D mesh, of 1, 3 and 3 steps (the program's start
    // forgets the mesh's lists: they are made inside the run).
    std::vector<DataSet*> dataSets() {
        // The names and step counts are chosen so that "steady", at index 0, differs from the two
        // runs: dialogs that need several steps must leave it out. Steps lie at times 0, 10 and
        // 20.
        std::vector<DataSet*> out;
        const int stepCounts[] = {1, 3, 3};
        const char* names[] = {"steady", "run a", "run b"};
        for (int q = 0; q < 3; ++q) {
            std::vector<StepSpec> steps;
            for (int t = 0; t < stepCounts[q]; ++t) steps.push_back({t * 10.0, std::vector<float>(4, 1.0f), {}});
            out.push_back(makeDataSet(&me2DMesh.nodes.scalarDataSets, names[q], steps, 0, dok2DMesh));
        }
        // Called once the three sets exist, so that the settings' count and flags cover them; the
        // tests then index dataSetShown and dataSetTimeStep in the list's order.
        obiRefreshDataSetSelection(cov());
        return out;
    }
    // Reads the mesh's own list and not the dialog's rows, so it shows what really was reordered.
    static std::vector<std::string> listOrder() {
        std::vector<std::string> out;
        for (const DataSet* d = me2DMesh.nodes.scalarDataSets.first; d; d = d->next) out.push_back(d->name);
        return out;
    }
    // Gives back what the dialog returned, true after OK and false after Cancel. The steps are
    // taken in order, so a script has to end with the click that closes its last dialog.
    static bool run(const std::function<bool()>& dialog, Steps steps) {
        return zuvtest::runDialogScript(dialog, std::move(steps));
    }
    // Both numbers are captured by value because the step runs long after this call has returned.
    static std::function<bool()> click(int n, int id) {
        return whenShown(n, [n, id] { clickItem(n, id); });
    }

    zuvtest::DataSetScratch scratch_;
};

// Items used here: 5 is the list, 10 the name field, 6 adds a plot and 7 deletes the selected one.
TEST_F(ObservationPlotList, OnlyOkKeepsTheEditsInTheListsOrder) {
    plot(opkComputedVsObserved, "first");
    plot(opkResidualVsObserved, "second");
    // Renamed, a plot added, then Cancel: nothing changes.
    std::vector<std::string> shown;
    // No row is picked before typing: the dialog opens with the first plot selected, so the new
    // name goes to "first".
    EXPECT_FALSE(run(obPlotOptions, {whenShown(kList, [] { zuvtest::typeInto(kList, 10, "renamed"); }),
                                     click(kList, 6), whenShown(kList, [&] {
                                         // The rows have to be read before the click, which closes
                                         // the dialog and takes the list with it.
                                         shown = zuvtest::listRows(kList, 5);
                                         clickItem(kList, 2);
                                     })}));
    // The added plot is named by its place among the working copies: two exist, so it becomes
    // number 3.
    EXPECT_EQ(shown, (std::vector<std::string>{"renamed", "second", "Plot #3"})) << "the new name shows at once";
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(obPlotCount, 2);

    // The second renamed, a plot added, the first deleted, OK.
    EXPECT_TRUE(run(obPlotOptions, {whenShown(kList, [] { zuvtest::pickListRow(kList, 5, 1); }),
                                    whenShown(kList, [] { zuvtest::typeInto(kList, 10, "two"); }), click(kList, 6),
                                    whenShown(kList, [] { zuvtest::pickListRow(kList, 5, 0); }), click(kList, 7),
                                    click(kList, 1)}));
    // Three working copies less the deleted first leave two. "Plot #3" keeps the name it got when
    // added, although it is now the second.
    EXPECT_EQ(names(), (std::vector<std::string>{"two", "Plot #3"}));
    EXPECT_EQ(obPlotCount, 2);
    // The kind went along with the renamed plot: the new head is the former second one, not the
    // first with its name overwritten.
    EXPECT_EQ(obPlotList->kind, opkResidualVsObserved);

    // Every plot deleted.
    EXPECT_TRUE(run(obPlotOptions, {click(kList, 7), click(kList, 7), click(kList, 1)}));
    // Two deletes with no pick between them empty the list, so a delete has to leave a remaining
    // row selected. An empty list is a valid result that OK stores as a null head and a count of
    // 0.
    EXPECT_EQ(obPlotList, nullptr);
    EXPECT_EQ(obPlotCount, 0);
}

// Export WKS writes the working plots as they are in the dialog, renamed or
// not yet kept; a path that cannot be written gives the Stop and the dialog
// goes on.
TEST_F(ObservationPlotList, ExportWritesTheWorkingPlots) {
    plot(opkComputedVsObserved, "first");
    plot(opkResidualVsObserved, "second");
    zuvtest::ScratchDir scratch;
    const std::string file = scratch.file("plots.wks");
    // The parent folders do not exist, so opening this path for writing fails.
    const std::string unwritable = scratch.file("missing/folder/plots.wks");
    std::string proposed;
    zuvtest::MessageLog log;
    // Item 18 is the export. The first round fails and the second click comes from the same
    // dialog, which shows that the failure did not close it. Cancel at the end proves that
    // exporting stores nothing.
    EXPECT_FALSE(run(obPlotOptions, {whenShown(kList, [] { zuvtest::typeInto(kList, 10, "renamed"); }),
                                     click(kList, 18), filestest::answerFileDialog(unwritable), click(kList, 18),
                                     filestest::answerFileDialog(file, nullptr, &proposed), click(kList, 2)}));
    // One message in all: the export that succeeds says nothing.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Error: Could not open the file for writing. Check permission."}));
    EXPECT_EQ(proposed, "export.wks");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Each plot's curve of no points: its three header rows and an empty row.
    EXPECT_EQ(text.str(), "\"renamed\", , , \n\"name\", , , \nname, x, y, \n\n"
                          "\"second\", , , \n\"name\", , , \nname, x, y, \n\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second"})) << "Cancel keeps the list";
}

// The cases run on one plot, one after another, so each starts from the kind that the case before
// it stored with OK.
TEST_F(ObservationPlotList, ChoosingAKindSetsItsTitlesButTheSameKindKeepsEditedOnes) {
    ObservationPlot* p = plot(opkComputedVsObserved, "p");
    std::snprintf(p->frame.title1, sizeof p->frame.title1, "%s", "my title");
    struct Case {
        int button;
        int kind;
        const char *title1, *x, *y;
    };
    // The first row presses the button of the kind the plot already has, so the edited title
    // survives. It has to stay first, since the second row's change of kind replaces that title.
    // An error summary has no axes and gets empty axis titles.
    const Case cases[] = {{41, opkComputedVsObserved, "my title", "Observed", "Computed"},
                          {43, opkErrorVsSimulation, "Error vs. Simulation", "Simulation", "Error"},
                          {47, opkProfile, "Profile", "Distance", "Value"},
                          {45, opkErrorSummary, "Error Summary", "", ""}};
    for (const Case& c : cases) {
        EXPECT_TRUE(run(obPlotOptions, {whenShown(kList, [&] { zuvtest::chooseRadio(kList, 41, 47, c.button); }),
                                        click(kList, 1)}));
        EXPECT_EQ(obPlotList->kind, c.kind) << c.button;
        EXPECT_STREQ(obPlotList->frame.title1, c.title1) << c.button;
        EXPECT_STREQ(obPlotList->frame.xTitle, c.x) << c.button;
        EXPECT_STREQ(obPlotList->frame.yTitle, c.y) << c.button;
    }
}

// The profile is put in the list directly, as if the object had been made 3D afterwards. The
// script chooses no kind itself: opening the dialog replaces the profile and OK stores the
// replacement.
TEST_F(ObservationPlotList, AProfileOverA3DObjectIsShownAsComputedVsObserved) {
    cov()->observationSettings->objectKind = 3;
    plot(opkProfile, "p");
    // Both start as true, so the checks fail if the script's step did not run.
    bool profileEnabled = true, legendsEnabled = true;
    EXPECT_TRUE(run(obPlotOptions, {whenShown(kList, [&] {
                                        profileEnabled = zuvtest::enabled(zuvtest::dialogItem(kList, 47));
                                        legendsEnabled = zuvtest::enabled(zuvtest::dialogItem(kList, 16));
                                        clickItem(kList, 1);
                                    })}));
    EXPECT_FALSE(profileEnabled);
    EXPECT_FALSE(legendsEnabled) << "the legends are for series and profiles";
    EXPECT_EQ(obPlotList->kind, opkComputedVsObserved);
}

// Traced: the flags of steady, run a, run b are 1, 0, 1. Run a moves up, giving 0, 1, 1, and is
// then switched on. Cancel takes back the switch but not the move, so 0, 1, 1 is left.
TEST_F(ObservationPlotList, MoveUpReordersTheObjectsDataSetsEvenOnCancel) {
    ObservationPlot* p = plot(opkErrorVsSimulation, "p");
    std::vector<std::string> rows;
    std::vector<int> shownAfterCancel;
    EXPECT_FALSE(run(
        [&] {
            dataSets();
            ObservationSettings& s = *cov()->observationSettings;
            s.dataSetShown[1] = 0;  // "run a" off
            const bool ok = obiErrorVsSimulationOptions(p);
            // The flags are copied inside the run, right after the dialog has returned.
            for (int q = 0; q < s.dataSetCount; ++q) shownAfterCancel.push_back(s.dataSetShown[q]);
            return ok;
        },
        {whenShown(kErrors, [] { zuvtest::pickListRow(kErrors, 8, 1); }), click(kErrors, 6),
         whenShown(kErrors, [] { zuvtest::toggleCheck(kErrors, 26); }), whenShown(kErrors, [&] {
             rows = zuvtest::listRows(kErrors, 8);
             clickItem(kErrors, 2);
         })}));
    // The selection moves with the data set: the check box, used after the move, switches run a
    // on. Had the selection stayed on row 1, "steady" would have been switched off.
    EXPECT_EQ(rows, (std::vector<std::string>{"run a (on)", "steady (on)", "run b (on)"}));
    EXPECT_EQ(shownAfterCancel, (std::vector<int>{0, 1, 1})) << "the flags restored in the new order";
    EXPECT_EQ(listOrder(), (std::vector<std::string>{"run a", "steady", "run b"}));
}

// Items used here: radio 7 chooses a single selected data set, 8 lists the data sets, 13 the steps
// and 11 the measurement types.
TEST_F(ObservationPlotList, TheComputedDialogStoresTheChosenDataSetStepAndType) {
    ObservationPlot* p = plot(opkComputedVsObserved, "p");
    ObservationSettings& s = *cov()->observationSettings;
    const DataSet* chosen = nullptr;
    const DataSet* afterCancel = nullptr;
    bool stepsEnabled = false;
    // -1 is no step, so the later check for step 2 cannot pass by accident.
    std::int32_t stepAfterCancel = -1;
    // OK keeps the choices; a second opening, another data set picked, then
    // Cancel: the picked one (compared at once while the dialog is open) is
    // given back.
    EXPECT_TRUE(run(
        [&] {
            chosen = dataSets()[2];
            const bool ok = obiComputedVsObservedOptions(p);
            // The second opening starts from what the first one stored. It is called in a
            // statement of its own, not behind the &&, so it opens even if the first returned
            // false and the script stays in step.
            const bool cancelled = !obiComputedVsObservedOptions(p);
            afterCancel = s.dataSet;
            stepAfterCancel = s.obts;
            return ok && cancelled;
        },
        {whenShown(kComputed, [] { zuvtest::chooseRadio(kComputed, 6, 7, 7); }),
         whenShown(kComputed, [] { zuvtest::pickListRow(kComputed, 8, 2); }),
         whenShown(kComputed, [] { zuvtest::pickListRow(kComputed, 13, 2); }),
         whenShown(kComputed, [&] {
             // Run b has three steps, so there is something to choose and the step list is
             // enabled.
             stepsEnabled = zuvtest::enabled(zuvtest::dialogItem(kComputed, 13));
             zuvtest::pickListRow(kComputed, 11, 0);
         }),
         click(kComputed, 1), whenShown(kComputed, [] { zuvtest::pickListRow(kComputed, 8, 1); }),
         click(kComputed, 2)}));
    EXPECT_TRUE(stepsEnabled);
    EXPECT_EQ(s.useSelectedDataSet, 1);
    EXPECT_EQ(s.dataSet, chosen);
    EXPECT_EQ(afterCancel, chosen);
    // Steps are counted from 0, so 2 is the last of run b's three. The cancelled opening picked
    // run a, and the step has to come back together with the data set.
    EXPECT_EQ(stepAfterCancel, 2);
    EXPECT_EQ(s.obts, 2);
    EXPECT_EQ(s.activeType, 0);
}

// Rows and data sets are numbered differently here: "steady" is left out, so row 1 is run b, which
// is data set 2. A dialog that used the row as the index would clear run a's flag.
TEST_F(ObservationPlotList, ATimeSeriesShowsOnlyDataSetsOfSeveralSteps) {
    ObservationPlot* p = plot(opkTimeSeries, "p");
    ObservationSettings& s = *cov()->observationSettings;
    std::vector<std::string> rows, types;
    bool targetEnabled = true;
    EXPECT_TRUE(run(
        [&] {
            dataSets();
            return obiTimeSeriesOptions(p);
        },
        {whenShown(kSeries, [] { zuvtest::chooseRadio(kSeries, 6, 7, 7); }),
         whenShown(kSeries, [] { zuvtest::pickListRow(kSeries, 8, 1); }),
         whenShown(kSeries, [] { zuvtest::toggleCheck(kSeries, 17); }),
         whenShown(kSeries, [] { zuvtest::pickListRow(kSeries, 11, 1); }), whenShown(kSeries, [&] {
             rows = zuvtest::listRows(kSeries, 8);
             types = zuvtest::listRows(kSeries, 11);
             targetEnabled = zuvtest::enabled(zuvtest::dialogItem(kSeries, 13));
             clickItem(kSeries, 1);
         })}));
    EXPECT_EQ(rows, (std::vector<std::string>{"run a (on)", "run b (off)"}));
    // "head" is steady and is not offered. "none" stands after the types, so picking row 1 chooses
    // no observed type and sets obNoObservedMeasurement.
    EXPECT_EQ(types, (std::vector<std::string>{"conc", "none"})) << "the transient types";
    EXPECT_FALSE(targetEnabled) << "no target without an observed type";
    EXPECT_EQ(obNoObservedMeasurement, 1);
    // Stops the test here if the count is wrong, because the flags below are read by index.
    ASSERT_EQ(s.dataSetCount, 3);
    EXPECT_EQ(s.dataSetShown[0], 0) << "a single step makes no series";
    EXPECT_EQ(s.dataSetShown[1], 1);
    EXPECT_EQ(s.dataSetShown[2], 0);
}

// List 8 holds the data sets and list 9 the steps of the selected one. Run a gets step 2 and run b
// step 1; steady is not touched and keeps 0.
TEST_F(ObservationPlotList, AProfileKeepsAStepPerDataSetAndCancelChangesNothing) {
    ObservationPlot* p = plot(opkProfile, "p");
    ObservationSettings& s = *cov()->observationSettings;
    struct Case {
        int answer;
        std::vector<int> steps;
    };
    // The answer is the item that closes the dialog: Cancel leaves the three steps at 0, OK keeps
    // 0, 2, 1.
    const Case cases[] = {{2, {0, 0, 0}}, {1, {0, 2, 1}}};
    for (const Case& c : cases) {
        std::vector<int> steps;
        run(
            [&] {
                dataSets();
                // Set beforehand, so the script can go straight to the lists without choosing the
                // radio button.
                s.useSelectedDataSet = 1;
                const bool ok = obiProfileOptions(p);
                for (int q = 0; q < s.dataSetCount; ++q) steps.push_back(s.dataSetTimeStep[q]);
                // The next run's start forgets the mesh's lists, so the sets made in this run are
                // freed before it ends, after their steps have been copied.
                obtest::free2DMesh();
                return ok;
            },
            {whenShown(kProfile, [] { zuvtest::pickListRow(kProfile, 8, 1); }),
             whenShown(kProfile, [] { zuvtest::pickListRow(kProfile, 9, 2); }),
             whenShown(kProfile, [] { zuvtest::pickListRow(kProfile, 8, 2); }),
             whenShown(kProfile, [] { zuvtest::pickListRow(kProfile, 9, 1); }), click(kProfile, c.answer)});
        EXPECT_EQ(steps, c.steps) << c.answer;
    }
}

}  // namespace
}  // namespace plot_options_test
