// The point, arc and polygon attribute dialogs of a local sources/sinks
// coverage driven as the user would: kinds switched and kept, mixed values
// left alone or set on every object, series taken over or kept, missing
// series refused, Cancel changing nothing, and series deleted in the editor
// leaving nothing that names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "app/shell.h"
#include "ui/map/attributes/attribute_panels.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/mapfile/map_file.h"
#include "ui/map/menus/map_popups.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "ui/series/editor/xy_editor.h"
#include "ui/series/editor/xy_editor_internal.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/map/attributes/attribute_dialogs.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// These numbers are how the helpers address a window, so every step and every item lookup below
// pairs one of them with an item id. The same id can stand for different values in different
// dialogs and panels.
constexpr int kPoint = 200, kArc = 201, kPoly = 202, kEditor = 57;

// The state starts at zero, so an item for which the toolkit writes nothing reads as not mixed.
bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}
bool visible(int n, int id) { return zuvtest::visible(zuvtest::dialogItem(n, id)); }
bool enabled(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)); }

// A row of a list box chosen as a click on it reports it.
void chooseRow(int n, int id, int row) {
    // LB_SETCURSEL moves the selection without telling the parent, since Windows sends
    // LBN_SELCHANGE only for a choice made by the user. The notification is therefore sent by
    // hand, with the item id in the low word and the list's handle as the second parameter.
    // Without it the dialog would go on showing the panel of the earlier row.
    HWND list = zuvtest::dialogItem(n, id);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(tkGetWindowHandle(n), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    // Sent messages do not make a waiting GetMessage return. The posted WM_NULL does nothing
    // itself but gives the dialog's message loop something to fetch, so it comes round again.
    PostMessageA(tkGetWindowHandle(n), WM_NULL, 0, 0);
}

// A step that acts when the dialog is up and reports that it acted.
std::function<bool()> step(int n, std::function<void()> action) { return whenShown(n, std::move(action)); }

// A click on a series canvas with Shift held around it.
std::function<bool()> shiftClick(int n, int canvas) {
    // The dialog number and canvas are captured by value because the lambda runs long after this
    // function has returned. Shift is still down when the step ends, so releaseShift must be
    // queued right after it, or the later steps would run with the key held.
    return [=] {
        platform::wmInputKey(VK_SHIFT, true);
        clickItem(n, canvas);
        return true;
    };
}
// A step of its own, so that the Shift click before it is finished as a step while the key still
// counts as held.
std::function<bool()> releaseShift() {
    return [] {
        platform::wmInputKey(VK_SHIFT, false);
        return true;
    };
}

// Shared ground for the dialog tests: a coverage of the local kind, makers for series and points,
// and a runner that plays scripted steps against a modal dialog. The current tool is a global that
// some tests change, so it is saved and put back around each test.
class LocalDialogs : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The coverage comes from the base fixture, so its type can be set only after the base
        // SetUp has run.
        cov()->type = ctMfLocal;
        savedTool = currentTool;
    }
    void TearDown() override {
        currentTool = savedTool;
        MapTest::TearDown();
    }
    // Every series made here runs from (0, 1) to (10, 2), so a test can tell an added point by the
    // count rising from 2 to 3. The list is sorted after the insertion, and callers compare the
    // returned pointer by identity, so sorting must relink the series rather than move them.
    TimeSeries* series(int list, const char* name) {
        const double x[2] = {0, 10}, y[2] = {1, 2};
        TimeSeries* s = xyAddTimeSeries(feGetAttSeriesList(list), x, y, 2, name, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4);
        xySortTimeSeriesList(feGetAttSeriesList(list));
        return s;
    }
    FeaturePoint* point(double x, double y, AttPartMask parts) {
        FeaturePoint* p = node(x, y, 'p');
        // An EXPECT is used because the fatal ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(feCreateFpointAtts(&p->nodeData->atts, parts));
        return p;
    }
    // Runs the dialog with the steps inside the toolkit; the steps must all run.
    template <class F>
    auto run(F dialog, std::vector<std::function<bool()>> steps) {
        // The dialog's return type is only inspected here, not called, so the dialog runs once.
        // The type must be one that can be value-initialised, which rules out void; that is why
        // callers going through the menu wrap the call in a comma expression ending in 0.
        decltype(dialog()) result{};
        zuvtest::runInToolkit([&] {
            // The script must exist before the dialog is called, because a modal dialog does not
            // return until one of the steps has closed it.
            zuvtest::IdleScript script(std::move(steps));
            result = dialog();
            // Checked while the script is still alive. A dialog that closed early would otherwise
            // leave later steps unplayed, and the flags they set would keep their starting values.
            EXPECT_TRUE(script.finished());
        });
        return result;
    }
    int savedTool = 0;
};

// ---- Points and nodes ----------------------------------------------------------------------

TEST_F(LocalDialogs, ARiverPointSwitchedToWellKeepsOnlyTheWellAndItsRefinement) {
    FeaturePoint* p = point(0, 0, apRiver | apRefine);
    p->nodeData->atts.kind = akRiver;
    // A value put in beforehand, so that the check at the end can tell the original refinement
    // part from one made afresh.
    p->nodeData->atts.refine->refineX = 1;
    p->selected = 1;
    std::vector<std::string> before, after;
    bool stageShown = false, conductanceShown = false;
    // With this tool current, menu command 1 brings up the point dialog, which the steps below
    // wait for.
    currentTool = 63;
    run([] { return (gsiDoFeatureObjectsMenu(1), 0); },
        {step(kPoint,
              [&] {
                  before = zuvtest::listRows(kPoint, 130);
                  stageShown = visible(kPoint, 95) && visible(kPoint, 105) && visible(kPoint, 116);
                  conductanceShown = visible(kPoint, 114) && enabled(kPoint, 114);
                  // The first two ids bound the radio group and the third is the button chosen,
                  // here 19 for a well. Later calls read the same way: 11, 15, 11 picks button 11
                  // out of 11 to 15.
                  zuvtest::chooseRadio(kPoint, 11, 19, 19);
              }),
         step(kPoint, [&] {
             // The rows are read in a second step, after the dialog has had the chance to act on
             // the radio button. Item 95, which served the river's stage, now takes the well's
             // flux.
             after = zuvtest::listRows(kPoint, 130);
             typeInto(kPoint, 95, "-250");
             clickItem(kPoint, 1);
         })});
    EXPECT_EQ(before, std::vector<std::string>{"River"});
    EXPECT_TRUE(stageShown);
    EXPECT_TRUE(conductanceShown);
    EXPECT_EQ(after, std::vector<std::string>{"Well"});
    const FpointAtts& a = p->nodeData->atts;
    // The river part has to be gone altogether, not just unused, because a part that is present is
    // what marks a point as having that kind of attribute.
    EXPECT_EQ(a.river, nullptr);
    ASSERT_NE(a.well, nullptr);
    EXPECT_DOUBLE_EQ(a.well->flux, -250.0);
    ASSERT_NE(a.refine, nullptr);
    EXPECT_EQ(a.refine->refineX, 1);
    EXPECT_EQ(a.kind, akWell);
}

// The kind group opens mixed and is left alone, so neither point may gain the other's part. The
// list box offers one row for each kind found, and the row chosen decides which points the fields
// write to.
TEST_F(LocalDialogs, PointsOfTwoKindsKeepTheirKindsAndEachPanelReachesItsOwn) {
    FeaturePoint* river = point(0, 0, apRiver);
    FeaturePoint* well = point(5, 0, apWell);
    river->nodeData->atts.river->stage = 3.0;
    well->nodeData->atts.well->flux = 1.0;
    river->selected = well->selected = 1;
    bool kindMixed = false;
    std::vector<std::string> rows;
    run(feDialogFpointAtts, {step(kPoint,
                                  [&] {
                                      kindMixed = mixed(kPoint, 10);
                                      rows = zuvtest::listRows(kPoint, 130);
                                      // Row 1 is the well. From here on item 95 means flux, so the
                                      // -40 typed in the next step goes to the well, while the
                                      // river keeps its stage of 3.0.
                                      chooseRow(kPoint, 130, 1);
                                  }),
                             step(kPoint, [&] {
                                 typeInto(kPoint, 95, "-40");
                                 clickItem(kPoint, 1);
                             })});
    EXPECT_TRUE(kindMixed);
    EXPECT_EQ(rows, (std::vector<std::string>{"River", "Well"}));
    ASSERT_NE(river->nodeData->atts.river, nullptr);
    EXPECT_EQ(river->nodeData->atts.well, nullptr);
    EXPECT_DOUBLE_EQ(river->nodeData->atts.river->stage, 3.0);
    ASSERT_NE(well->nodeData->atts.well, nullptr);
    EXPECT_EQ(well->nodeData->atts.river, nullptr);
    EXPECT_DOUBLE_EQ(well->nodeData->atts.well->flux, -40.0);
}

TEST_F(LocalDialogs, ANodeBetweenARiverAndADrainArcShowsOnlyItsEndValues) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* mid = node(10, 0);
    FeaturePoint* b = node(20, 0);
    FeatureArc* river = arc(a, mid);
    FeatureArc* drain = arc(mid, b);
    // Nothing is given to the nodes directly: changing the arcs' kinds is what supplies the middle
    // node with a river part and a drain part. The assertion below makes sure of that before
    // either part is used.
    feChangeArcAttsType(river, akRiver);
    feChangeArcAttsType(drain, akDrain);
    FpointAtts& atts = mid->nodeData->atts;
    ASSERT_TRUE(atts.river && atts.drain);
    atts.river->stageConstant = 0;  // transient without a series: a node does not check concentrations
    atts.river->concConstant = 0;
    mid->selected = 1;
    zuvtest::MessageLog log;
    std::vector<std::string> rows;
    bool radiosOff = true, shown = false, hidden = true;
    run(feDialogFpointAtts,
        {step(kPoint,
              [&] {
                  // All nine kind buttons must be both disabled and unchecked, since the kinds of
                  // this node follow from its arcs and are not the user's to choose. The flag
                  // starts true and a single button that fails turns it false for good.
                  for (int id = 11; id <= 19; ++id)
                      radiosOff = radiosOff && !enabled(kPoint, id) &&
                                  zuvtest::checkState(zuvtest::dialogItem(kPoint, id)) == 0;
                  rows = zuvtest::listRows(kPoint, 130);
                  // The rows are Drain, then River, so row 1 brings up the river's panel.
                  chooseRow(kPoint, 130, 1);
              }),
         step(kPoint,
              [&] {
                  shown = visible(kPoint, 97) && visible(kPoint, 116) && visible(kPoint, 92);
                  // Concentration (105 with its canvas 107) and conductance (114) must not be
                  // offered, although 105 and 114 do appear for a river point that stands alone.
                  for (int id : {101, 105, 107, 114}) hidden = hidden && !visible(kPoint, id);
                  zuvtest::savePng(tkGetWindowHandle(kPoint), "point-attributes-dialog");
                  // This OK is refused because the stage is transient and names no series. The
                  // dialog stays open, and only for that reason can the third step run.
                  clickItem(kPoint, 1);
              }),
         step(kPoint, [&] {
             // Only the stage's series is missing.
             zuvtest::chooseRadio(kPoint, 93, 94, 94);
             typeInto(kPoint, 95, "12.5");
             clickItem(kPoint, 1);
         })});
    EXPECT_TRUE(radiosOff);
    EXPECT_EQ(rows, (std::vector<std::string>{"Drain", "River"}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);
    // The stage is refused; the transient concentration without a series
    // is not checked at a node, and is made constant when the dialog ends.
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts()[0], "You must define a xy series for the river stage.");
    EXPECT_EQ(atts.river->concConstant, 1);
    ASSERT_TRUE(atts.river && atts.drain);
    EXPECT_EQ(atts.river->stageConstant, 1);
    EXPECT_DOUBLE_EQ(atts.river->stage, 12.5);
}

// Two points with differing stage series, by what the user does to canvas
// 97 before OK: which series each point ends with.
TEST_F(LocalDialogs, DifferingSeriesAreKeptTakenOverOrKeptAgainAfterShift) {
    // The cases differ only in the clicks made between opening the dialog and pressing OK.
    // Untouched, p and q keep s1 and s2; one click makes both end with s1; a further click with
    // Shift takes that back, so they end with s1 and s2 again.
    const struct {
        const char* what;
        int clicks;  // 0 none, 1 a click, 2 a click then a Shift click
        bool takenOver;
    } cases[] = {{"untouched", 0, false}, {"clicked", 1, true}, {"clicked, then Shift", 2, false}};
    for (const auto& c : cases) {
        TimeSeries* s1 = series(aslRiverStage, "one");
        TimeSeries* s2 = series(aslRiverStage, "two");
        FeaturePoint* p = point(0, 0, apRiver);
        FeaturePoint* q = point(5, 0, apRiver);
        p->nodeData->atts.river->stageConstant = 0, p->nodeData->atts.river->stageSeries = s1;
        q->nodeData->atts.river->stageConstant = 0, q->nodeData->atts.river->stageSeries = s2;
        p->selected = q->selected = 1;
        // An empty action that merely waits for the dialog. The steps added after it are plain
        // lambdas that do not wait, so they depend on this one coming first.
        std::vector<std::function<bool()>> steps{step(kPoint, [] {})};
        if (c.clicks >= 1) steps.push_back([] {
            clickItem(kPoint, 97);
            return true;
        });
        if (c.clicks >= 2) {
            steps.push_back(shiftClick(kPoint, 97));
            steps.push_back(releaseShift());
        }
        steps.push_back([] {
            clickItem(kPoint, 1);
            return true;
        });
        run(feDialogFpointAtts, steps);
        // The canvas shows the series of the last point gathered: the
        // points list starts with the newest, so p's.
        if (c.takenOver) {
            EXPECT_EQ(p->nodeData->atts.river->stageSeries, s1) << c.what;
            EXPECT_EQ(q->nodeData->atts.river->stageSeries, s1) << c.what;
        } else {
            EXPECT_EQ(p->nodeData->atts.river->stageSeries, s1) << c.what;
            EXPECT_EQ(q->nodeData->atts.river->stageSeries, s2) << c.what;
        }
        // Both points are removed before the next case. Left in place they would still be
        // selected, and the dialog would gather them together with the new pair.
        feDeleteFeaturePoint(&cov()->points, &p);
        feDeleteFeaturePoint(&cov()->points, &q);
    }
}

TEST_F(LocalDialogs, ATransientWellFluxWithoutSeriesBlocksOkAndCancelChangesNothing) {
    FeaturePoint* p = point(0, 0, apWell);
    p->nodeData->atts.well->flux = 5.0;
    p->selected = 1;
    zuvtest::MessageLog log;
    bool stillOpen = false;
    run(feDialogFpointAtts, {step(kPoint,
                                  [&] {
                                      // Button 93 makes the flux transient. The well has no flux
                                      // series, so the OK that follows must be refused.
                                      zuvtest::chooseRadio(kPoint, 93, 94, 93);
                                      clickItem(kPoint, 1);
                                  }),
                             step(kPoint, [&] {
                                 stillOpen = true;
                                 // A concentration is typed as well, so that Cancel has two edits
                                 // to discard: the switch to transient and the 9. Afterwards the
                                 // flux must be constant at 5.0 and the concentration 0.0.
                                 typeInto(kPoint, 105, "9");
                                 clickItem(kPoint, 2);
                             })});
    EXPECT_TRUE(stillOpen);
    // The whole log is compared, so a second message, for instance one raised by Cancel, would
    // fail the test too.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"You must define a xy series for the well flux."});
    const WellAtts* w = p->nodeData->atts.well;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fluxConstant, 1);
    EXPECT_DOUBLE_EQ(w->flux, 5.0);
    EXPECT_DOUBLE_EQ(w->conc, 0.0);
}

TEST_F(LocalDialogs, AMixedValueIsKeptUntouchedAndSetOnEveryPointWhenTyped) {
    // The same two points, at 1.0 and 2.0, go through OK twice. Without typing they keep those
    // values; with 7 typed both end at 7.0.
    for (bool retype : {false, true}) {
        FeaturePoint* p = point(0, 0, apSpecConc);
        FeaturePoint* q = point(5, 0, apSpecConc);
        p->nodeData->atts.specConc->conc = 1.0;
        q->nodeData->atts.specConc->conc = 2.0;
        p->selected = q->selected = 1;
        bool wasMixed = false;
        run(feDialogFpointAtts, {step(kPoint,
                                      [&] {
                                          wasMixed = mixed(kPoint, 105);
                                          // The click that takes a field out of the mixed state
                                          // belongs to the program's styled edits, which this
                                          // bare toolkit lacks: the state is cleared as it does.
                                          if (retype) tkSetMixedState(kPoint, 105, 0);
                                      }),
                                 step(kPoint, [&] {
                                     // When nothing is typed the field is still mixed at OK, and
                                     // that state is what tells the dialog to leave each point's
                                     // own value alone.
                                     if (retype) typeInto(kPoint, 105, "7");
                                     clickItem(kPoint, 1);
                                 })});
        EXPECT_TRUE(wasMixed);
        EXPECT_DOUBLE_EQ(p->nodeData->atts.specConc->conc, retype ? 7.0 : 1.0);
        EXPECT_DOUBLE_EQ(q->nodeData->atts.specConc->conc, retype ? 7.0 : 2.0);
        // The pair is deleted so that the second pass gathers only its own two points.
        feDeleteFeaturePoint(&cov()->points, &p);
        feDeleteFeaturePoint(&cov()->points, &q);
    }
}

// Through the menu: two wells with differing fluxes get the flux typed, and
// the map file written afterwards carries it for both.
TEST_F(LocalDialogs, AFluxTypedForTwoWellsReachesTheMapFile) {
    FeaturePoint* p = point(0, 0, apWell);
    FeaturePoint* q = point(5, 0, apWell);
    p->nodeData->atts.well->flux = 1.0;
    q->nodeData->atts.well->flux = 2.0;
    p->selected = q->selected = 1;
    currentTool = 63;
    bool fluxMixed = false;
    run([] { return (gsiDoFeatureObjectsMenu(1), 0); },
        {step(kPoint, [&] {
             // The fluxes 1.0 and 2.0 differ, so the field opens mixed. The state has to be
             // cleared in a step before the typing, or the typed value would count as untouched.
             fluxMixed = mixed(kPoint, 95);
             tkSetMixedState(kPoint, 95, 0);  // the user's click on the field
         }),
         step(kPoint, [] {
             typeInto(kPoint, 95, "-125.5");
             clickItem(kPoint, 1);
         })});
    EXPECT_TRUE(fluxMixed);
    zuvtest::ScratchDir dir;
    const std::string path = dir.file("wells.map");
    ASSERT_TRUE(feWriteMapFile(path.c_str()));
    std::stringstream text;
    // The file is read whole into a string, so the search can run over it and a failed check can
    // print all of it.
    text << std::ifstream(path).rdbuf();
    const std::string written = text.str();
    int fluxes = 0;
    // The value -125.5 is written in exponent form, beginning -1.255. The search text stops there,
    // so the count does not depend on how many zeros or exponent digits follow. Each search
    // resumes one character past the last hit, and two hits are expected, one for each well.
    for (std::size_t at = written.find("WELLFLUX 1 -1.255"); at != std::string::npos;
         at = written.find("WELLFLUX 1 -1.255", at + 1))
        ++fluxes;
    EXPECT_EQ(fluxes, 2) << written;
}

// The flux's canvas opens the XY Series Editor on the well flux list; a
// point added there and OK give the well the longer series.
TEST_F(LocalDialogs, APointAddedInTheEditorReachesTheWellsSeries) {
    TimeSeries* s = series(aslWellFlux, "pumping");
    FeaturePoint* p = point(0, 0, apWell);
    // The flux is made transient and given its series before the dialog opens, so the canvas has a
    // series to hand to the editor.
    p->nodeData->atts.well->fluxConstant = 0;
    p->nodeData->atts.well->fluxSeries = s;
    p->selected = 1;
    // The editor's tool is a global that outlives this test, so the old value is kept and restored
    // after the dialog.
    const std::int32_t tool = xyEditTool;
    xyEditTool = 1;  // the new point tool
    run(feDialogFpointAtts, {step(kPoint, [] { clickItem(kPoint, 97); }),
                             step(kEditor,
                                  [] {
                                      int x = 0, y = 0;
                                      xyiRedrawPlot();
                                      // The editor takes clicks in canvas pixels, so the world
                                      // point (5, 1.5) is converted first, after a redraw of the
                                      // plot. The point lies midway between the series' ends at
                                      // (0, 1) and (10, 2).
                                      xyiWorldToCanvas(xyEditor.current, 5, 1.5, &x, &y);
                                      zuvtest::clickAt(kEditor, 53, x, y);
                                  }),
                             [] {
                                 // Returning false leaves the step pending, to be tried again
                                 // later. OK is thus pressed only once the editor has registered
                                 // the new point, and not while the click is still on its way.
                                 if (!xyEditor.changed) return false;
                                 clickItem(kEditor, 1);
                                 return true;
                             },
                             step(kPoint, [] { clickItem(kPoint, 1); })});
    xyEditTool = tool;
    const WellAtts* w = p->nodeData->atts.well;
    ASSERT_NE(w->fluxSeries, nullptr);
    EXPECT_EQ(w->fluxConstant, 0);
    ASSERT_EQ(w->fluxSeries->count, 3);
    // The new point must land at index 1, between the two that were there. The tolerance allows
    // for the rounding to whole pixels on the way through the canvas.
    EXPECT_NEAR(w->fluxSeries->x[1], 5.0, 0.2);
    EXPECT_NEAR(w->fluxSeries->y[1], 1.5, 0.2);
}

// ---- Arcs ----------------------------------------------------------------------------------

TEST_F(LocalDialogs, AnArcOnASpecifiedHeadPolygonIsLeftOut) {
    FeaturePoint* a = node(0, 0);
    // The arc starts and ends at the same node, so alone it closes the outline of the polygon.
    FeatureArc* loop = arc(a, a, {{10, 0}, {10, 10}});
    FeaturePoly* poly = polygon();
    ring(poly, {{loop, 0}}, false);
    ASSERT_TRUE(feCreateFpolyAtts(&poly->atts, apSpecHead));
    loop->selected = 1;
    // No script is needed because no dialog may open: with its only selected arc left out, the
    // call has nothing to edit and returns false at once.
    zuvtest::runInToolkit([&] { EXPECT_FALSE(feDialogArcAtts()); });
    EXPECT_EQ(loop->attsEditable, 0);
    // The arc and the polygon refer to each other through the ring made above. Both ends of the
    // link are cut before the fixture takes the coverage down.
    loop->sides[1] = {nullptr, nullptr, kSideUnused, nullptr};
    poly->outer = nullptr;
}

TEST_F(LocalDialogs, ConductancesDifferingAmongRiverArcsSurviveAConcentrationEdit) {
    FeatureArc* r1 = arc(node(0, 0), node(10, 0));
    FeatureArc* r2 = arc(node(0, 5), node(10, 5));
    for (FeatureArc* r : {r1, r2}) {
        feChangeArcAttsType(r, akRiver);
        // The part is asked for by its mask after the kind is set, because the lines below write
        // straight into the river part of each arc.
        feCreateArcAtts(&r->atts, apRiver);
        r->selected = 1;
    }
    r1->atts.river->conductance = 1.0;
    r2->atts.river->conductance = 2.0;
    bool conductanceMixed = false;
    run(feDialogArcAtts, {step(kArc, [&] {
            // The conductances 1.0 and 2.0 differ, so that field opens mixed and must be left out
            // at OK. The concentrations of the two new arcs agree, so 0.5 can be typed without
            // clearing a mixed state first.
            conductanceMixed = mixed(kArc, 114);
            typeInto(kArc, 105, "0.5");
            clickItem(kArc, 1);
        })});
    EXPECT_TRUE(conductanceMixed);
    EXPECT_DOUBLE_EQ(r1->atts.river->conductance, 1.0);
    EXPECT_DOUBLE_EQ(r2->atts.river->conductance, 2.0);
    EXPECT_DOUBLE_EQ(r1->atts.river->conc, 0.5);
    EXPECT_DOUBLE_EQ(r2->atts.river->conc, 0.5);
}

TEST_F(LocalDialogs, AStreamArcFedFromUpstreamStoresAComputedFlow) {
    FeaturePoint* top = node(0, 0);
    FeaturePoint* mid = node(10, 0);
    FeatureArc* up = arc(top, mid);
    // This arc begins at the node where the other stream arc ends. That makes its flow a computed
    // one, which the user cannot enter.
    FeatureArc* down = arc(mid, node(20, 0));
    for (FeatureArc* s : {up, down}) {
        feChangeArcAttsType(s, akStream);
        feCreateArcAtts(&s->atts, apStream);
    }
    // Transient before: a flow that is computed asks for no series.
    down->atts.stream->flow = 30.0;
    down->atts.stream->flowConstant = 0;
    down->selected = 1;
    zuvtest::MessageLog log;
    bool flowOff = false;
    run(feDialogArcAtts, {step(kArc, [&] {
            // The fields for the flow must be disabled, among them 141, the edit that takes the
            // flow rate.
            flowOff = !enabled(kArc, 141) && !enabled(kArc, 142) && !enabled(kArc, 139);
            clickItem(kArc, 1);
        })});
    EXPECT_TRUE(flowOff);
    EXPECT_TRUE(log.empty()) << log.texts().front();
    ASSERT_NE(down->atts.stream, nullptr);
    // A flow of -1 stands for one that is computed, so the 30.0 entered earlier is replaced rather
    // than kept.
    EXPECT_DOUBLE_EQ(down->atts.stream->flow, -1.0);
}

// A drain arc changed to None: the end node's drain part goes unless
// another drain arc still ends there.
TEST_F(LocalDialogs, ADrainArcSetToNoneDropsTheNodesDrainPartUnlessAnotherDrainUsesIt) {
    // The two drains run from alone to shared and from shared to far. Setting the first to None
    // takes the drain part from alone, where no other drain ends; shared keeps its part because of
    // the second arc, and far is not touched.
    FeaturePoint* shared = node(10, 0);
    FeaturePoint* alone = node(0, 0);
    FeaturePoint* far = node(20, 0);
    FeatureArc* edited = arc(alone, shared);
    FeatureArc* other = arc(shared, far);
    for (FeatureArc* d : {edited, other}) {
        feChangeArcAttsType(d, akDrain);
        feCreateArcAtts(&d->atts, apDrain);
    }
    edited->selected = 1;
    run(feDialogArcAtts, {step(kArc, [&] {
            // Button 11 is None in this group.
            zuvtest::chooseRadio(kArc, 11, 18, 11);
            clickItem(kArc, 1);
        })});
    EXPECT_EQ(edited->atts.kind, akNone);
    EXPECT_EQ(edited->atts.drain, nullptr);
    EXPECT_EQ(alone->nodeData->atts.drain, nullptr);
    EXPECT_NE(shared->nodeData->atts.drain, nullptr);
    EXPECT_NE(far->nodeData->atts.drain, nullptr);
}

// A second stream arc beginning where the edited one begins makes the
// diversion toggle available; ticking it gives the flow rate back to the
// user.
TEST_F(LocalDialogs, ADiversionToggleFreesTheFlowOfAStreamThatSplits) {
    FeaturePoint* fork = node(10, 0);
    FeatureArc* main = arc(fork, node(20, 0));
    FeatureArc* branch = arc(fork, node(20, 10));
    // The arc leading into the fork gets no stream attributes, so what makes the fork a split is
    // the pair of streams leaving it.
    arc(node(0, 0), fork);  // upstream
    for (FeatureArc* a : {main, branch}) {
        feChangeArcAttsType(a, akStream);
        feCreateArcAtts(&a->atts, apStream);
    }
    branch->selected = 1;
    // Each flag starts at the value that would fail its check, so a step that never ran cannot
    // pass for a good result.
    bool toggleOn = false, flowBefore = true, flowAfter = false;
    EXPECT_TRUE(run(feDialogArcAtts, {step(kArc,
                                           [&] {
                                               toggleOn = enabled(kArc, 136);
                                               flowBefore = enabled(kArc, 141) || enabled(kArc, 139);
                                               // The fields are looked at again only in the next
                                               // step, once the dialog has reacted to the tick.
                                               zuvtest::toggleCheck(kArc, 136);
                                           }),
                                      step(kArc, [&] {
                                          flowAfter = enabled(kArc, 139) && enabled(kArc, 141);
                                          typeInto(kArc, 141, "25");
                                          clickItem(kArc, 1);
                                      })}));
    EXPECT_TRUE(toggleOn);
    EXPECT_FALSE(flowBefore);
    EXPECT_TRUE(flowAfter);
    EXPECT_EQ(branch->atts.stream->diversion, 1);
    EXPECT_DOUBLE_EQ(branch->atts.stream->flow, 25.0);
}

// Two arcs of different kinds: the panel shows the last arc's kind, and
// only the layers typed reach them.
TEST_F(LocalDialogs, ArcsOfTwoKindsTakeOnlyTheLayers) {
    FeatureArc* river = arc(node(0, 0), node(10, 0));
    FeatureArc* drain = arc(node(0, 5), node(10, 5));
    feChangeArcAttsType(river, akRiver);
    feCreateArcAtts(&river->atts, apRiver);
    feChangeArcAttsType(drain, akDrain);
    feCreateArcAtts(&drain->atts, apDrain);
    river->selected = drain->selected = 1;
    // The panel follows the last arc in the coverage's list. Comparing with that arc, not with a
    // fixed kind, keeps the test independent of the order in which arcs are added.
    const FeatureArc* last = cov()->arcs.tail;
    bool kindMixed = false, concShown = true;
    EXPECT_TRUE(run(feDialogArcAtts, {step(kArc, [&] {
                        kindMixed = mixed(kArc, 10);
                        concShown = visible(kArc, 105);
                        // A conductance is typed on purpose although the kinds differ: it must
                        // reach neither arc, so both stay at 0.0, while layers 2 and 4 must reach
                        // both.
                        typeInto(kArc, 114, "9");
                        typeInto(kArc, 121, "2");
                        typeInto(kArc, 122, "4");
                        clickItem(kArc, 1);
                    })}));
    EXPECT_TRUE(kindMixed);
    EXPECT_EQ(concShown, last == river);  // a river panel shows a concentration, a drain's none
    for (FeatureArc* a : {river, drain}) {
        EXPECT_EQ(a->atts.beginLayer, 2);
        EXPECT_EQ(a->atts.endLayer, 4);
    }
    EXPECT_EQ(river->atts.kind, akRiver);
    EXPECT_EQ(drain->atts.kind, akDrain);
    EXPECT_DOUBLE_EQ(river->atts.river->conductance, 0.0);
    EXPECT_DOUBLE_EQ(drain->atts.drain->conductance, 0.0);
}

// Two points without refinement open the Refine Point toggles mixed; a
// series made in the editor stays in its list after Cancel, and no point
// changes.
TEST_F(LocalDialogs, RefinementOpensMixedAndCancelKeepsANewSeries) {
    FeaturePoint* p = point(0, 0, apWell);
    FeaturePoint* q = point(5, 0, apWell);
    for (FeaturePoint* x : {p, q}) x->nodeData->atts.well->fluxConstant = 0;
    TimeSeries* s = series(aslWellFlux, "pumping");
    p->nodeData->atts.well->fluxSeries = q->nodeData->atts.well->fluxSeries = s;
    p->selected = q->selected = 1;
    int xMixed = 0, yMixed = 0;
    // Item 124 opens the refinement dialog, number 203, whose two toggles are read before it is
    // cancelled. Canvas 97 then opens the series editor, where item 66 makes a new series and OK
    // keeps it. The last Cancel applies to the point dialog alone.
    run(feDialogFpointAtts, {step(kPoint, [] { clickItem(kPoint, 124); }), step(203,
                                                                           [&] {
                                                                               tkIsMixedState(203, 3, &xMixed);
                                                                               tkIsMixedState(203, 13, &yMixed);
                                                                               clickItem(203, 2);
                                                                           }),
                             step(kPoint, [] { clickItem(kPoint, 97); }), step(kEditor, [] { clickItem(kEditor, 66); }),
                             step(kEditor, [] { clickItem(kEditor, 1); }), step(kPoint, [] { clickItem(kPoint, 2); })});
    EXPECT_EQ(xMixed, 1);
    EXPECT_EQ(yMixed, 1);
    int listed = 0;
    // Two series are expected: the one made above and the one added in the editor, which Cancel in
    // the point dialog does not take back.
    for (TimeSeries* t = feGetAttSeriesList(aslWellFlux)->head; t; t = t->next) ++listed;
    EXPECT_EQ(listed, 2);
    for (FeaturePoint* x : {p, q}) {
        // Both points still name the old series, and neither has gained a refinement part from the
        // dialog that was cancelled.
        EXPECT_EQ(x->nodeData->atts.well->fluxSeries, s);
        EXPECT_EQ(x->nodeData->atts.refine, nullptr);
    }
}

// ---- Polygons ------------------------------------------------------------------------------

class LocalPolygons : public LocalDialogs {
protected:
    // Two squares side by side, neither selected.
    void SetUp() override {
        LocalDialogs::SetUp();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = node(20, 0);
        // Each square is one arc that leaves its node and returns to it through three further
        // corners: the left one spans (0, 0) to (10, 10), the right one (20, 0) to (30, 10). They
        // share no edge, so an edit to one polygon cannot reach the other through a common arc.
        left = arc(a, a, {{10, 0}, {10, 10}, {0, 10}});
        right = arc(b, b, {{30, 0}, {30, 10}, {20, 10}});
        p = polygon();
        q = polygon();
        ring(p, {{left, 0}}, false);
        ring(q, {{right, 0}}, false);
    }
    void TearDown() override {
        // The rings tied arcs and polygons together in SetUp. Those links are undone here before
        // the base fixture clears the coverage.
        for (FeatureArc* a : {left, right}) a->sides[1] = {nullptr, nullptr, kSideUnused, nullptr};
        p->outer = q->outer = nullptr;
        LocalDialogs::TearDown();
    }
    FeatureArc* left = nullptr;
    FeatureArc* right = nullptr;
    FeaturePoly* p = nullptr;
    FeaturePoly* q = nullptr;
};

TEST_F(LocalPolygons, TheUniversalPolygonAloneOpensNothing) {
    cov()->polys.head->selected = 1;
    // The first polygon in the list is the universal one, known by its id 0. Selected by itself it
    // leaves nothing to edit, so the call returns false without opening a dialog.
    ASSERT_EQ(cov()->polys.head->id, 0);
    zuvtest::runInToolkit([&] { EXPECT_FALSE(feDialogFpolyAtts()); });
}

TEST_F(LocalPolygons, DrainsWithDifferingConductancesTakeATypedElevationOnly) {
    for (FeaturePoly* x : {p, q}) {
        ASSERT_TRUE(feCreateFpolyAtts(&x->atts, apDrain));
        x->atts.kind = akDrain;
        // Both elevations are set to 4.0 so that this field opens with a plain value and can be
        // typed into directly, while the conductances, 1.0 and 3.0, open mixed and must survive
        // OK.
        x->atts.drain->elevation = 4.0;
        x->selected = 1;
    }
    p->atts.drain->conductance = 1.0;
    q->atts.drain->conductance = 3.0;
    bool conductanceMixed = false, elevationMixed = true;
    EXPECT_TRUE(run(feDialogFpolyAtts, {step(kPoly, [&] {
                        conductanceMixed = mixed(kPoly, 114);
                        elevationMixed = mixed(kPoly, 116);
                        typeInto(kPoly, 116, "2.5");
                        clickItem(kPoly, 1);
                    })}));
    EXPECT_TRUE(conductanceMixed);
    EXPECT_FALSE(elevationMixed);
    EXPECT_DOUBLE_EQ(p->atts.drain->conductance, 1.0);
    EXPECT_DOUBLE_EQ(q->atts.drain->conductance, 3.0);
    EXPECT_DOUBLE_EQ(p->atts.drain->elevation, 2.5);
    EXPECT_DOUBLE_EQ(q->atts.drain->elevation, 2.5);
}

TEST_F(LocalPolygons, ASpecifiedHeadPolygonSetToVariableHeadKeepsNoPart) {
    // Recharge is added so the test also covers a part that is not tied to the kind being dropped.
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, apSpecHead | ppRecharge));
    p->atts.kind = akSpecHead;
    p->selected = 1;
    EXPECT_TRUE(run(feDialogFpolyAtts, {step(kPoly, [&] {
                        zuvtest::chooseRadio(kPoly, 11, 15, 11);
                        clickItem(kPoly, 1);
                    })}));
    // The mask has a bit for each part present, so 0 means the recharge went along with the
    // specified head.
    EXPECT_EQ(feiFpolyAttsMask(p->atts), 0);
}

TEST_F(LocalPolygons, AGeneralHeadWithATransientHeadAndNoSeriesIsRefused) {
    ASSERT_TRUE(feCreateFpolyAtts(&p->atts, apGenHead));
    p->atts.kind = akGenHead;
    p->atts.genHead->headConstant = 0;
    p->selected = 1;
    zuvtest::MessageLog log;
    // The first OK is refused and leaves the dialog up for the second step. Cancel then ends it,
    // which is why the result is false.
    EXPECT_FALSE(run(feDialogFpolyAtts, {step(kPoly, [] { clickItem(kPoly, 1); }),
                                         step(kPoly, [] { clickItem(kPoly, 2); })}));
    // Refused on OK; on Cancel the head without a series is made constant.
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts()[0], "You must define a xy series for general head head.");
    EXPECT_EQ(p->atts.genHead->headConstant, 1);
}

// A series deleted in the editor opened from any of the three dialogs: after
// Cancel no selected or unselected object names it; its values are constant.
TEST_F(LocalPolygons, ASeriesDeletedInTheEditorLeavesNoObjectNamingIt) {
    enum Which { Point, Arc, Poly };
    for (Which which : {Point, Arc, Poly}) {
        // Each round uses a list of its own that holds just the doomed series, so an empty list
        // afterwards proves the deletion.
        const int list = which == Point ? aslWellFlux : which == Arc ? aslRiverConc : aslSpecHeadHead;
        TimeSeries* s = series(list, "doomed");
        FeaturePoint* w1 = point(50, 0, apWell);
        FeaturePoint* w2 = point(60, 0, apWell);
        FeatureArc* a1 = arc(node(0, 50), node(10, 50));
        FeatureArc* a2 = arc(node(0, 60), node(10, 60));
        for (FeatureArc* a : {a1, a2}) {
            feChangeArcAttsType(a, akRiver);
            feCreateArcAtts(&a->atts, apRiver);
        }
        feCreateFpolyAtts(&p->atts, apSpecHead);
        feCreateFpolyAtts(&q->atts, apSpecHead);
        // Pointers to the flag and the series reference of two objects let one set of checks serve
        // all three kinds. Entry 0 belongs to the selected object and entry 1 to the unselected
        // one. They are read again after the dialog, so the attribute parts must stay where they
        // are in memory until then.
        std::int32_t* constants[2];
        TimeSeries** refs[2];
        // Canvas 97 serves both the point and the polygon dialog. The arc round replaces it with
        // 107, the canvas of the concentration series.
        int n = kPoint, canvas = 97;
        if (which == Point) {
            constants[0] = &w1->nodeData->atts.well->fluxConstant, refs[0] = &w1->nodeData->atts.well->fluxSeries;
            constants[1] = &w2->nodeData->atts.well->fluxConstant, refs[1] = &w2->nodeData->atts.well->fluxSeries;
            w1->selected = 1;
        } else if (which == Arc) {
            constants[0] = &a1->atts.river->concConstant, refs[0] = &a1->atts.river->concSeries;
            constants[1] = &a2->atts.river->concConstant, refs[1] = &a2->atts.river->concSeries;
            a1->selected = 1;
            n = kArc, canvas = 107;
        } else {
            constants[0] = &p->atts.specHead->headConstant, refs[0] = &p->atts.specHead->headSeries;
            constants[1] = &q->atts.specHead->headConstant, refs[1] = &q->atts.specHead->headSeries;
            p->selected = 1;
            n = kPoly;
        }
        // Both objects are made transient and name the same series, including the one that the
        // dialog never gathers.
        for (int i = 0; i < 2; ++i) *constants[i] = 0, *refs[i] = s;
        zuvtest::runInToolkit([&] {
            // The canvas opens the editor, item 67 asks to delete the series, and window 17 is
            // answered with its item 1. OK in the editor makes the deletion final, the message in
            // window 16 is dismissed, and the attribute dialog itself is cancelled.
            zuvtest::IdleScript script(
                {step(n, [=] { clickItem(n, canvas); }), step(kEditor, [] { clickItem(kEditor, 67); }),
                 step(17, [] { clickItem(17, 1); }), step(kEditor, [] { clickItem(kEditor, 1); }),
                 // The repair says what it made constant as soon as the editor is done.
                 step(16, [] { clickItem(16, 1); }), step(n, [=] { clickItem(n, 2); })});
            if (which == Point) feDialogFpointAtts();
            if (which == Arc) feDialogArcAtts();
            if (which == Poly) feDialogFpolyAtts();
            EXPECT_TRUE(script.finished()) << which;
        });
        EXPECT_EQ(feGetAttSeriesList(list)->head, nullptr) << which;
        for (int i = 0; i < 2; ++i) {
            // Cancel must not bring the reference back, for it would point to a series that no
            // longer exists. The check on object 1 shows that the repair reaches beyond the
            // selection.
            EXPECT_EQ(*refs[i], nullptr) << which << " object " << i;
            EXPECT_EQ(*constants[i], 1) << which << " object " << i;
        }
        // The points and arcs of this round are removed and the polygons, which live as long as
        // the fixture, lose their parts, so the next round starts with nothing selected and no
        // attributes left over.
        feDeleteFeaturePoint(&cov()->points, &w1);
        feDeleteFeaturePoint(&cov()->points, &w2);
        for (FeatureArc* a : {a1, a2}) feDeleteFeatureArc(cov(), &a, 1);
        feFreeFpolyAtts(&p->atts, kAllPolyParts);
        feFreeFpolyAtts(&q->atts, kAllPolyParts);
        p->selected = 0;
    }
}

}  // namespace
