// The observation plots in the real program, through its menus: seven
// plots of every kind made in Observation Plot Options over a 2D mesh with
// three transient data sets and an observation coverage of six points (two
// with observed series) and an arc; the plot window opened from the Display
// menu shows them all (docs/observation-plots.png with ZUV_DOCS_PICTURES);
// a click beside a computed vs. observed symbol selects its point, a double
// click on the time series opens Plot Symbols; the close box and File New
// close the window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../datasets/scratch.h"
#include "../../series/observation/mesh_cleanup.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/xy/xy_series.h"
#include "foundation/heap.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "support/tool_run.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/system/profile.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/select/info/status_info.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/plot/plot.h"
#include "ui/series/plot_window.h"

namespace observation_plots_menus_test {
namespace {

using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Dialog numbers. The computed vs. observed, residual and error summary plots share kComputed, the
// two error plots share kErrors, and the time series and profile have one each; kWindow is the
// plot window itself. A step that returns false is still waiting, which is how the steps below
// follow dialogs opening and closing.
constexpr int kWindow = 138, kList = 263, kComputed = 264, kErrors = 265, kSeries = 266, kProfile = 267,
              kSymbols = 280;

std::function<bool()> click(int n, int id) {
    return whenShown(n, [n, id] { clickItem(n, id); });
}

// Checks the box when it is not checked yet.
void checkOn(int n, int id) {
    // Toggling without a look would clear a box that is already on, so the state is read first.
    if (zuvtest::checkState(zuvtest::dialogItem(n, id)) != 1) zuvtest::toggleCheck(n, id);
}

// A 4 x 4 quadrilateral mesh over 0..40 with three data sets of three
// steps: heads falling to the right, each run a little higher.
void buildModel() {
    // Data sets come first, since the coverage set up further down refers to the active one. The
    // function fills the current coverage instead of making one, so a coverage must exist when it
    // is called.
    obtest::build2DMeshGrid(4, 4, 10.0);
    const char* names[] = {"run 1", "run 2", "run 3"};
    for (int q = 0; q < 3; ++q) {
        std::vector<StepSpec> steps;
        for (int t = 0; t < 3; ++t) {
            std::vector<float> values;
            // One value for each node, in list order. The node at (10, 20) in the second run (q =
            // 1) at the last step (t = 2) gets 20 - 2 + 1 + 0.6 - 0.8 = 18.8.
            for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
                values.push_back(static_cast<float>(20.0 - 0.2 * n->x + 0.05 * n->y + 0.6 * q - 0.4 * t));
            // The steps lie at times 0, 10 and 20, the same span as the observed series made
            // below.
            steps.push_back({t * 10.0, values, {}});
        }
        makeDataSet(&me2DMesh.nodes.scalarDataSets, names[q], steps, 0, dok2DMesh);
    }
    DataSetList& list = me2DMesh.nodes.scalarDataSets;
    // Looked up by name, so the choice does not depend on the order in which the list keeps its
    // sets.
    for (DataSet* d = list.first; d; d = d->next)
        if (d->name == "run 1") list.active = d;

    Coverage* c = currentCoverage;
    c->type = ctObserve;
    c->observationSettings = utNew<ObservationSettings>();
    c->observationSettings->objectKind = 0;
    // The order of these two calls fixes the indices used below: measurement 0 of a point is head,
    // measurement 1 is level.
    obiAddMeasurementType(c, "head", 0);
    obiAddMeasurementType(c, "level", 1);
    c->observationSettings->dataSet = list.active;
    obiRefreshDataSetSelection(c);
    // A reference to the shared slot, so a list made here is stored where the program looks for
    // it. Kinds count from one and slots from zero, hence the minus one.
    TimeSeriesList*& series = feAttSeriesLists.lists[aslObservation - 1];
    if (!series) series = xyNewTimeSeriesList(1, 500);
    struct Well {
        const char* name;
        double x, y, head;
        int colour;
        bool transient;
    };
    // The heads lie near the plane of run 1 but not on it, so the plots have errors to show. At
    // w1, (5, 5), the plane gives 20 - 1 + 0.25 = 19.25 at time 0; the observed 19.6 is 0.35
    // higher, inside its interval of 0.5.
    const Well wells[] = {{"w1", 5, 5, 19.6, 9, false},   {"w2", 15, 25, 18.9, 12, false}, {"w3", 25, 15, 15.9, 4, false},
                          {"w4", 35, 35, 15.2, 6, false}, {"w5", 12, 32, 19.0, 10, true},  {"w6", 32, 8, 14.4, 14, true}};
    int id = 900;
    for (const Well& w : wells) {
        FeaturePoint* p = nullptr;
        feNewFeaturePoint(c, &p, 'p');
        p->x = w.x, p->y = w.y;
        // The attributes must be made before the pointer to them is taken on the next line.
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        ObservationAtts* obs = p->nodeData->atts.observation;
        // Two entries, to match the two measurement types added above.
        obResizeMeasurements(obs, 2);
        std::snprintf(obs->name, sizeof obs->name, "%s", w.name);
        obs->colorIndex = w.colour;
        obs->measurements[0].observed = 1;
        obs->measurements[0].value = w.head;
        obs->measurements[0].interval = 0.5;
        // The first four wells end here, with a head but no series. Only w5 and w6 reach the lines
        // below.
        if (!w.transient) continue;
        const double x[] = {0, 5, 10, 15, 20};
        double y[5];
        // A small wave on a falling line. For w5 at k = 1, time 5, this gives 19.0 + 0.252 - 0.15,
        // about 19.10.
        for (int k = 0; k < 5; ++k) y[k] = w.head + 0.3 * std::sin(k) - 0.03 * x[k];
        obs->measurements[1].observed = 1;
        obs->measurements[1].interval = 0.4;
        // The counter is raised before use, so the two series get the distinct ids 901 and 902.
        obs->measurements[1].series = xyAddTimeSeries(series, x, y, 5, w.name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ++id, 2, 2);
        // Of the two wells with series, w5 starts selected and w6 does not.
        p->selected = std::strcmp(w.name, "w5") == 0 ? 1 : 0;
    }
    FeaturePoint* a = nullptr;
    FeaturePoint* b = nullptr;
    feNewFeaturePoint(c, &a, 'n');
    feNewFeaturePoint(c, &b, 'n');
    // Both ends lie inside the mesh, which spans 0..40 each way.
    a->x = 2, a->y = 20, b->x = 38, b->y = 22;
    FeatureArc* arc = nullptr;
    feNewFeatureArc(c, &arc);
    // The arc's ends must be set before it is linked, because feLinkArcToNodes is given nothing
    // but the arc.
    arc->beginNode = a, arc->endNode = b;
    feLinkArcToNodes(arc);
    arc->selected = 1;
}

// Returns the first plot of the kind, or null. The first test makes one plot of each kind, so
// there the first is also the only one.
ObservationPlot* plotOfKind(int kind) {
    for (ObservationPlot* p = obPlotList; p; p = p->next)
        if (p->kind == kind) return p;
    return nullptr;
}

// The window pixel of a curve point of the plot, by its last layout.
POINT pixelOf(ObservationPlot* p, double x, double y) {
    int l = 0, r = 0, t = 0, b = 0;
    // plWorldToPlot is not told which plot is meant, so the axes of this one have to be laid out
    // just before it. The four edges are filled in by the call and not used here.
    plDrawPlotAxes(&p->frame, 0, &l, &r, &t, &b);
    int px = 0, py = 0;
    plWorldToPlot(&px, &py, x, y);
    return POINT{px, py};
}

// A press (or the second press of a double click) posted to the plot
// window at a pixel, as its window procedure receives it.
Steps pressAt(std::function<POINT()> at, bool second = false) {
    return {[at, second] {
        // The pixel is asked for when the step runs, not when the list of steps is built, because
        // symbol and segment get their values from earlier steps.
        const POINT p = at();
        HWND w = tkGetWindowHandle(kWindow);
        if (!w) return false;
        // Posted messages wait in the queue like real input and are handled after this step
        // returns, so the effect of a press has to be awaited in a later step.
        PostMessageA(w, second ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        return true;
    }};
}

// New plot of the kind, then its options answered by `options`.
Steps newPlot(int kind, Steps options) {
    // The radio buttons 41 to 47 stand in the order of the kinds, so kind 0 picks 41 and kind 6
    // picks 47. Button 12 then leads to the options dialog of that kind, which the caller's steps
    // must answer and close before another plot is made.
    return Steps{click(kList, 6), whenShown(kList, [kind] { zuvtest::chooseRadio(kList, 41, 47, 41 + kind); }),
                 click(kList, 12)} +
           options;
}

class ObservationPlotsMenus : public zuvtest::ProgramRunTest {
protected:
    zuvtest::DataSetScratch datasets_;
};

TEST_F(ObservationPlotsMenus, SevenPlotsMadeShownClickedAndClosed) {
    // The steps fill these locals through references while run() works through them, and the
    // checks at the end read them. They start at values the checks reject, apart from markedAt8,
    // whose -1 keeps a press that was never handled from counting as a miss.
    int plots = -1, kinds = 0;
    bool shown = false, savedPicture = false;
    int markedAt7 = -1, markedAt8 = -1, toolAfter = -1;
    bool described = false;
    int sizeAfterCancel = -1;
    bool closedByBox = false, closedByNew = false, reopened = false;
    POINT symbol{};

    const Steps setup = Steps{step([&] {
        gsSwitchModule(MODULE_MAP);
        buildModel();
    })};
    const Steps options =
        menu({"Display", "Obs. Plot Options..."}) +
        // The plots compare the first run, chosen by name.
        newPlot(opkComputedVsObserved, {whenShown(kComputed, [] { zuvtest::chooseRadio(kComputed, 6, 7, 7); }),
                                        whenShown(kComputed,
                                                  [] {
                                                      // The rows are read when the dialog is up, so the
                                                      // run is found wherever the list puts it.
                                                      const auto rows = zuvtest::listRows(kComputed, 8);
                                                      for (std::size_t k = 0; k < rows.size(); ++k)
                                                          if (rows[k] == "run 1")
                                                              zuvtest::pickListRow(kComputed, 8, static_cast<int>(k));
                                                  }),
                                        click(kComputed, 1)}) + newPlot(opkResidualVsObserved, {click(kComputed, 1)}) +
        newPlot(opkErrorVsSimulation, {whenShown(kErrors,
                                                 [] {
                                                     for (int id : {13, 14, 15, 16}) checkOn(kErrors, id);
                                                 }),
                                       click(kErrors, 1)}) +
        newPlot(opkErrorVsTimeStep, {whenShown(kErrors, [] { checkOn(kErrors, 13); }), click(kErrors, 1)}) +
        newPlot(opkErrorSummary, {click(kComputed, 1)}) +
        newPlot(opkTimeSeries, {whenShown(kSeries, [] { zuvtest::chooseRadio(kSeries, 6, 7, 7); }),
                                whenShown(kSeries, [] { zuvtest::pickListRow(kSeries, 11, 0); }),
                                whenShown(kSeries, [] { checkOn(kSeries, 13); }), click(kSeries, 1)}) +
        newPlot(opkProfile, {click(kProfile, 1)}) +
        Steps{whenShown(kList, [] { checkOn(kList, 16); })} +
        Steps{click(kList, 1), [&] {
                  if (tkIsWindowShown(kList)) return false;
                  plots = obPlotCount;
                  // A kind adds at most one however many plots it has, so seven kinds together
                  // with a count of seven means exactly one plot of each.
                  for (int k = 0; k <= opkProfile; ++k) kinds += plotOfKind(k) ? 1 : 0;
                  // Every plot is turned on before the window opens, so that all seven are drawn
                  // in it.
                  for (ObservationPlot* p = obPlotList; p; p = p->next) p->displayed = 1;
                  return true;
              }};
    const Steps open = menu({"Display", "Open/Close Plot Window"}) +
                       Steps{[&] {
                           if (!tkIsWindowShown(kWindow)) return false;
                           shown = obPlotWindowShown != 0;
                           // Tall enough for seven plots and their legends.
                           tkMoveSizeWindow(kWindow, 20, 10, 960, 1000);
                           // The resize has to be handled before the plots are laid out again and
                           // the picture is taken.
                           zuvtest::pumpUntilIdle();
                           obDisplayAllPlots();
                           const std::string path = zuvtest::savePng(tkGetWindowHandle(kWindow), "observation-plots");
                           savedPicture = !path.empty();
                           // The picture is copied only when the variable names a folder and the
                           // picture was saved. An older copy is replaced; a missing folder makes
                           // copy_file throw.
                           if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && savedPicture)
                               std::filesystem::copy_file(path, std::string(docs) + "/observation-plots.png",
                                                          std::filesystem::copy_options::overwrite_existing);
                           ObservationPlot* p = plotOfKind(opkComputedVsObserved);
                           // Taken after the resize, since the layout decides where a value falls.
                           // The press steps below use this first point of the first curve as
                           // their target.
                           symbol = pixelOf(p, p->curves->x[0], p->curves->y[0]);
                           return true;
                       }};
    const Steps clicks =
        pressAt([&] { return POINT{symbol.x + 8, symbol.y}; }) + Steps{[&] {
            // A current plot shows that the press has been handled; before that, an unmarked point
            // would prove nothing. The press that should miss goes first, while no point has been
            // marked by a click.
            if (!obCurrentPlot) return false;
            markedAt8 = obPointMarked;
            return true;
        }} +
        pressAt([&] { return POINT{symbol.x + 7, symbol.y}; }) + Steps{[&] {
            // This step finishes only once a point is marked, so a press at 7 pixels that hits
            // nothing keeps it waiting and the run does not succeed. Together with the miss at 8
            // it pins down the reach of a click.
            if (!obPointMarked) return false;
            markedAt7 = 1;
            toolAfter = currentTool;
            gnBuildSelectionInfo(siFeaturePoint, &described);
            return true;
        }};
    // A double click on the time series' first computed segment.
    POINT segment{};
    const Steps symbols =
        Steps{step([&] {
            ObservationPlot* p = plotOfKind(opkTimeSeries);
            // Curves named target are passed over to reach the first computed one, which needs at
            // least two points for the segment.
            const ObsPlotCurve* c = p->curves;
            while (c && std::strcmp(c->name, "target") == 0) c = c->next;
            const POINT a = pixelOf(p, c->x[0], c->y[0]), b = pixelOf(p, c->x[1], c->y[1]);
            // The middle of the segment lies on the line but away from its end symbols: from (100,
            // 40) to (140, 60) it is (120, 50). The press and release posted next, then the double
            // press and release, follow the order Windows uses for a double click.
            segment = POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
        })} +
        pressAt([&] { return segment; }) + pressAt([&] { return segment; }, true) +
        Steps{whenShown(kSymbols, [] { zuvtest::typeInto(kSymbols, 4, "14"); }), click(kSymbols, 2), [&] {
                  if (tkIsWindowShown(kSymbols)) return false;
                  // 14 was typed before the dialog was cancelled, so finding the old size shows
                  // that the entry was dropped.
                  sizeAfterCancel = plotOfKind(opkTimeSeries)->symbolSize;
                  return true;
              }};
    const Steps closing =
        Steps{step([] { PostMessageA(tkGetWindowHandle(kWindow), WM_SYSCOMMAND, SC_CLOSE, 0); }), [&] {
                  if (tkIsWindowShown(kWindow)) return false;
                  // The window being hidden and the program's own flag are two separate things,
                  // and both must change.
                  closedByBox = obPlotWindowShown == 0;
                  return true;
              }} +
        menu({"Display", "Open/Close Plot Window"}) + Steps{[&] {
            if (!tkIsWindowShown(kWindow)) return false;
            // Opened again so that File > New has a window to close; otherwise the last check
            // would pass on the state left by the close box.
            reopened = true;
            return true;
        }} +
        menu({"File", "New"}) + Steps{zuvtest::answer("Inquiry"), [&] {
            if (tkIsWindowShown(kWindow)) return false;
            closedByNew = obPlotWindowShown == 0;
            return true;
        }};
    // The order matters: each group relies on what the one before left behind, from the plots and
    // the open window to the pixel of the symbol.
    const Steps all = setup + options + open + clicks + symbols + closing;
    ASSERT_TRUE(run(all));
    EXPECT_EQ(plots, 7);
    EXPECT_EQ(kinds, 7) << "one plot of each kind";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(savedPicture);
    EXPECT_EQ(markedAt8, 0) << "8 pixels away is no hit";
    EXPECT_EQ(markedAt7, 1);
    EXPECT_EQ(toolAfter, 64);
    EXPECT_TRUE(described) << "one point selected and described";
    EXPECT_EQ(sizeAfterCancel, 6) << "Cancel keeps the size";
    EXPECT_TRUE(closedByBox);
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(closedByNew);
}

// Print in Observation Plot Options with the window closed: the window
// opens, and the page shows every plot's title and the summary's rows.
TEST_F(ObservationPlotsMenus, PrintFromThePlotOptionsOpensTheWindowAndPrintsEveryPlot) {
    if (!zuvtest::requireTool("/usr/bin/pdftotext", "poppler-utils")) return;
    // Static because the file chooser below captures nothing and can name only a static local. It
    // is assigned on its own line, since an initialiser would run just once, even if the test is
    // repeated.
    static std::string printed;
    printed = scratch_.file("plots.pdf");
    bool openedForPrint = false, stillOpen = false;
    const Steps steps =
        Steps{step([] {
            gsSwitchModule(MODULE_MAP);
            buildModel();
            for (int kind : {opkComputedVsObserved, opkErrorSummary}) {
                // Zeroed memory leaves the next pointer null, so the plot can go straight to the
                // end of the list.
                auto* p = static_cast<ObservationPlot*>(std::calloc(1, sizeof(ObservationPlot)));
                // The number is one past the present count, so the count must be raised before the
                // next plot is set up. The kind and the other fields are written after this call
                // so that it can't reset them.
                obiInitPlot(p, obPlotCount + 1);
                p->kind = kind;
                p->displayed = 1;
                p->coverage = currentCoverage;
                std::snprintf(p->frame.title1, sizeof p->frame.title1, "%s",
                              kind == opkErrorSummary ? "Error Summary" : "Computed vs. Observed Values");
                // Walks the links themselves, so an empty list needs no special case, and the
                // plots keep the order in which they are made.
                ObservationPlot** link = &obPlotList;
                while (*link) link = &(*link)->next;
                *link = p;
                ++obPlotCount;
            }
            pnResetPrinting();
            PlatformPrinter filePrinter;
            ASSERT_TRUE(platformFindPrinter(PLATFORM_FILE_PRINTER, filePrinter));
            // The device entry of the windows section names the default printer, which here
            // becomes the one that prints to a file.
            WriteProfileStringA("windows", "device", platformPrinterEntry(filePrinter).c_str());
            // Supplies the path and reports success, so no file dialog has to be answered.
            platformSetPrintFileChooser([](const std::string&, std::string& path) {
                path = printed;
                return true;
            });
        })} +
        menu({"Display", "Obs. Plot Options..."}) +
        Steps{click(kList, 17), whenShown(19, [&] {
                  // Read while the print dialog is still waiting, so it shows that the window was
                  // open before printing was confirmed.
                  openedForPrint = tkIsWindowShown(kWindow);
                  clickItem(19, 1);
              }),
              [] { return !tkIsWindowShown(19); }, click(kList, 2), [&] {
                  if (tkIsWindowShown(kList)) return false;
                  stillOpen = obPlotWindowShown != 0;
                  return true;
              }};
    ASSERT_TRUE(run(steps));
    // Drops the printing state again, so the file printer chosen here is not carried into a later
    // test.
    pnResetPrinting();
    EXPECT_TRUE(openedForPrint) << "the window opens before the page is drawn";
    EXPECT_TRUE(stillOpen);
    // The dash sends the extracted text to standard output, where the checks can search it.
    const zuvtest::ToolRun text = zuvtest::runToolArgv({"/usr/bin/pdftotext", printed, "-"}, scratch_.path().string());
    ASSERT_EQ(text.status, 0) << text.errors;
    // The first two are the titles given to the plots above; the rest are row labels of the error
    // summary.
    for (const char* shown : {"Computed vs. Observed Values", "Error Summary", "Data set name:", "Observed parameter:",
                              "Mean error:", "Mean abs. error:", "Root mean sq. error:"})
        EXPECT_NE(text.output.find(shown), std::string::npos) << shown << " in\n" << text.output;
}

}  // namespace
}  // namespace observation_plots_menus_test
