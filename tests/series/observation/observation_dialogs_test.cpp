// The observation point attributes and display options dialogs driven as
// the user would: several points edited at once, the uncertainty's three
// numbers kept in step, OK refused while an observed transient value has
// no series, the layer controls by object, and the compared data lists.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../map/coverage/map_fixture.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/series/observation_options.h"
#include "foundation/heap.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/observation/observation_import.h"

namespace observation_dialogs_test {
namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// Numbers of the two dialogs, passed to the driver to wait for them and to reach their items. In
// both, item 1 is OK and item 2 is Cancel.
constexpr int kPoint = 262, kDisplay = 268;

// Each test starts from one observation coverage with two measurement types, and the tests rely on
// their order: index 0 is the steady "head" (flag 0), index 1 the transient "conc" (flag 1). Rows
// of the dialogs' type lists and the indices into `measurements` follow the same order.
class ObservationDialogs : public maptest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        Coverage* c = cov();
        c->type = ctObserve;
        // The settings come before the types because the type names, flags and count are stored in
        // them. Object kind 3 is the 3D grid, the one kind for which the layer controls open.
        c->observationSettings = utNew<ObservationSettings>();
        c->observationSettings->objectKind = 3;
        obiAddMeasurementType(c, "head", 0);
        obiAddMeasurementType(c, "conc", 1);
    }
    // Adds a plain point to the coverage. The observation attributes have to be created before the
    // name is written, since the name lies inside them. Points made here get one measurement per
    // type of the coverage, so call it after the types are set up.
    FeaturePoint* point(double x, double y, const char* name, bool selected) {
        FeaturePoint* p = node(x, y, 'p');
        feCreateFpointAtts(&p->nodeData->atts, apObservation);
        std::snprintf(p->nodeData->atts.observation->name, 255, "%s", name);
        p->selected = selected;
        return p;
    }
    static ObservationAtts* obs(FeaturePoint* p) { return p->nodeData->atts.observation; }
    static bool run(const std::function<bool()>& dialog, std::vector<std::function<bool()>> steps) {
        return zuvtest::runDialogScript(dialog, std::move(steps));
    }
    static void pick(int n, int list, int row) { zuvtest::pickListRow(n, list, row); }
    static std::string text(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
    static bool enabled(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
};

// The attributes of the last selected point in the list fill the dialog, and OK writes them to the
// whole selection. So b loses its own name and takes layer 4 and the observed flag, although the
// script types nothing but the value: 3 becomes 7.5 on both points.
TEST_F(ObservationDialogs, EverySelectedPointTakesTheLastSelectedPointsAttributes) {
    FeaturePoint* a = point(0, 0, "a", true);
    FeaturePoint* b = point(1, 0, "b", true);
    FeaturePoint* other = point(2, 0, "other", false);
    obs(a)->measurements[0].value = 3;
    obs(a)->measurements[0].observed = 1;
    obs(a)->layer = 4;
    // The plain points are listed newest first: a is the last in the list.
    std::string shownName;
    EXPECT_TRUE(run(obEditObservationPointAttributes, {whenShown(kPoint, [&] {
                                                         shownName = text(kPoint, 5);
                                                         typeInto(kPoint, 28, "7.5");
                                                     }),
                                                     whenShown(kPoint, [] { clickItem(kPoint, 1); })}));
    EXPECT_EQ(shownName, "a");
    for (FeaturePoint* p : {a, b}) {
        EXPECT_STREQ(obs(p)->name, "a");
        EXPECT_EQ(obs(p)->layer, 4);
        ASSERT_EQ(obs(p)->measurementCount, 2);
        EXPECT_EQ(obs(p)->measurements[0].value, 7.5);
        EXPECT_EQ(obs(p)->measurements[0].observed, 1);
    }
    EXPECT_STREQ(obs(other)->name, "other");
    EXPECT_EQ(obs(other)->measurements[0].value, 0.0);

    // Nothing selected: no dialog.
    for (FeaturePoint* p : {a, b}) p->selected = 0;
    // False means the dialog had nothing to edit. With a selection the same call gives true even
    // after Cancel, so the result tells whether a point was selected and not whether something was
    // changed.
    EXPECT_FALSE(run(obEditObservationPointAttributes, {}));
}

// Typing 97 snaps the confidence to 98, whose factor is 2.326, so the interval of 1.0 gives a
// deviation of 0.43. With the deviation as the given number, typing 2 sets the confidence to 95
// and the interval to 2 x 1.96 = 3.92.
TEST_F(ObservationDialogs, TheUncertaintyFollowsWhicheverNumberWasTypedLast) {
    FeaturePoint* p = point(0, 0, "w", true);
    obs(p)->measurements[0].observed = 1;
    struct Seen {
        std::string interval, confidence, deviation;
    } afterConfidence, afterDeviation;
    bool deviationGreyed = false, deviationOpen = false, seriesGreyed = false;
    EXPECT_TRUE(run(obEditObservationPointAttributes,
                    {whenShown(kPoint,
                               [&] {
                                   // Item 35 is the interval, 37 the confidence and 39 the
                                   // deviation. At first the interval is the given number, so the
                                   // deviation is derived and greyed. Item 29 belongs to the
                                   // series and is greyed because "head" is steady.
                                   deviationGreyed = !enabled(kPoint, 39);
                                   seriesGreyed = !enabled(kPoint, 29);
                                   typeInto(kPoint, 37, "97");
                               }),
                     whenShown(kPoint,
                               [&] {
                                   afterConfidence = {text(kPoint, 35), text(kPoint, 37), text(kPoint, 39)};
                                   // Picks radio 33 of the pair 32 and 33, which makes the
                                   // deviation the given number. The next step checks the swap:
                                   // item 39 opens and item 35 is greyed.
                                   zuvtest::chooseRadio(kPoint, 32, 33, 33);
                               }),
                     whenShown(kPoint,
                               [&] {
                                   deviationOpen = enabled(kPoint, 39) && !enabled(kPoint, 35);
                                   typeInto(kPoint, 39, "2");
                               }),
                     whenShown(kPoint,
                               [&] {
                                   afterDeviation = {text(kPoint, 35), text(kPoint, 37), text(kPoint, 39)};
                                   clickItem(kPoint, 1);
                               })}));
    EXPECT_TRUE(deviationGreyed);
    EXPECT_TRUE(seriesGreyed) << "a steady type has no series";
    EXPECT_TRUE(deviationOpen);
    EXPECT_EQ(afterConfidence.confidence, "98");
    EXPECT_EQ(afterConfidence.deviation, "0.43");  // 1.0 / 2.326
    EXPECT_EQ(afterDeviation.confidence, "95");
    EXPECT_EQ(afterDeviation.interval, "3.92");
    const ObservationMeasurement& m = obs(p)->measurements[0];
    // Kind 1 records that the deviation was given and the interval derived from it; kind 0 is the
    // reverse. The confidence is stored as a whole percentage.
    EXPECT_EQ(m.intervalKind, 1);
    EXPECT_EQ(m.confidence, 95);
    EXPECT_DOUBLE_EQ(m.interval, 3.92);
}

TEST_F(ObservationDialogs, AnObservedTransientValueNeedsItsSeries) {
    FeaturePoint* p = point(0, 0, "w", true);
    zuvtest::MessageLog log;
    bool stillOpen = false;
    // True whatever the dialog's outcome: a point was selected.
    EXPECT_TRUE(run(obEditObservationPointAttributes,
                     {whenShown(kPoint, [] { pick(kPoint, 18, 1); }),
                      whenShown(kPoint, [] { zuvtest::toggleCheck(kPoint, 41); }),
                      whenShown(kPoint, [] { clickItem(kPoint, 1); }),
                      whenShown(kPoint, [&] {
                          // This step comes after the click on OK and needs the dialog on screen,
                          // so the flag can be set only if OK was refused. Cancel then ends the
                          // dialog, which would otherwise stay open.
                          stillOpen = true;
                          clickItem(kPoint, 2);
                      })}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"The xy series associated with the parameter set \"conc\" does not "
                                                    "exist.  Please create an xy series."});
    EXPECT_EQ(obs(p)->measurements[1].observed, 0) << "Cancel keeps the point as it was";
}

TEST_F(ObservationDialogs, TheLayerControlsServeA3DGridOnly) {
    point(0, 0, "w", true);
    // The radios 10 and 11 depend on the object alone, the layer field 13 also on the point's own
    // mode. For the 3D grid with mode 0 the radios are open and the field is greyed; for objects 0
    // and 2 both are greyed even with mode 1.
    struct Case {
        int object, layerMode;
        bool group, layer;
    } cases[] = {{3, 1, true, true}, {3, 0, true, false}, {0, 1, false, false}, {2, 1, false, false}};
    for (const Case& k : cases) {
        cov()->observationSettings->objectKind = k.object;
        obs(cov()->points.head)->useLayer = k.layerMode;
        // The flag starts as true so that the check for a greyed down button, item 15, fails if
        // the step did not run.
        bool group = false, layer = false, down = true;
        run(obEditObservationPointAttributes, {whenShown(kPoint, [&] {
                group = enabled(kPoint, 10) && enabled(kPoint, 11);
                layer = enabled(kPoint, 13);
                down = enabled(kPoint, 15);
                clickItem(kPoint, 2);
            })});
        EXPECT_EQ(group, k.group) << k.object;
        EXPECT_EQ(layer, k.layer) << k.object << " " << k.layerMode;
        EXPECT_FALSE(down) << "layer 1 cannot go down";
    }
}

// A single-step data set compares steady values only; Cancel keeps the
// compared data set the lists changed.
TEST_F(ObservationDialogs, DisplayOptionsListTheTypesTheDataSetCanCompare) {
    // The grid is global, and the data sets below are locals of this test. The saved list has to
    // be back before the function returns, or the grid would point at dead stack memory. The
    // checks here are EXPECTs, which do not leave the test early, so the lines at the end are
    // reached.
    DataSetList saved = gd3DGrid.scalarDataSets;
    gd3DGrid.scalarDataSets = DataSetList{};
    DataSet steady{}, transient{};
    steady.name = "steady";
    transient.name = "transient";
    DataSetTimeStep t1{}, t2{};
    t1.time = 1, t2.time = 2;
    // The transient set has the chain t1, t2. The steady set starts at t2, whose `next` is null,
    // so the two share that step and the steady one still ends after it.
    t1.next = &t2;
    transient.timeSteps = &t1;
    transient.numTimeSteps = 2;
    steady.timeSteps = &t2;
    steady.numTimeSteps = 1;
    steady.next = &transient;
    gd3DGrid.scalarDataSets = {&steady, 2, &steady, nullptr, nullptr};
    ObservationSettings* s = cov()->observationSettings;
    const ObservationDisplayOptions options = obDisplayOptions;
    std::vector<std::string> single, multi, steps;
    bool stepsGreyed = false;
    EXPECT_FALSE(run(obDisplayOptionsDialog, {whenShown(kDisplay,
                                                        [&] {
                                                            // List 11 holds the types the compared data set can
                                                            // serve, and list 36 its time steps. The steady set
                                                            // leaves "head" alone and greys the steps. Choosing
                                                            // radio 7 and then row 1 of list 8 brings in the
                                                            // transient set, and with it "conc" and both times.
                                                            single = zuvtest::listRows(kDisplay, 11);
                                                            stepsGreyed = !enabled(kDisplay, 36);
                                                            zuvtest::chooseRadio(kDisplay, 6, 7, 7);
                                                        }),
                                              whenShown(kDisplay, [] { pick(kDisplay, 8, 1); }),
                                              whenShown(kDisplay, [&] {
                                                  multi = zuvtest::listRows(kDisplay, 11);
                                                  steps = zuvtest::listRows(kDisplay, 36);
                                                  clickItem(kDisplay, 2);
                                              })}));
    EXPECT_EQ(single, std::vector<std::string>{"head"});
    EXPECT_TRUE(stepsGreyed);
    EXPECT_EQ(multi, (std::vector<std::string>{"head", "conc"}));
    EXPECT_EQ(steps, (std::vector<std::string>{"1.00000", "2.00000"}));
    EXPECT_EQ(s->dataSet, &steady) << "Cancel";
    EXPECT_EQ(s->useSelectedDataSet, 0);

    // OK stores the choices: the transient data set, its second step, conc.
    EXPECT_TRUE(run(obDisplayOptionsDialog, {whenShown(kDisplay, [] { zuvtest::chooseRadio(kDisplay, 6, 7, 7); }),
                                             whenShown(kDisplay, [] { pick(kDisplay, 8, 1); }),
                                             whenShown(kDisplay, [] { pick(kDisplay, 36, 1); }),
                                             whenShown(kDisplay, [] { pick(kDisplay, 11, 1); }),
                                             whenShown(kDisplay, [] { clickItem(kDisplay, 1); })}));
    // The stored choices are zero-based rows: step 1 is the one at time 2, and type 1 is "conc".
    EXPECT_EQ(s->dataSet, &transient);
    EXPECT_EQ(s->useSelectedDataSet, 1);
    EXPECT_EQ(s->obts, 1);
    EXPECT_EQ(s->activeType, 1);
    obDisplayOptions = options;
    // `dataSet` points at a local and must not outlive the test. The two arrays are freed here,
    // and their pointers and the count cleared, so that later clean-up of the coverage does not
    // meet freed memory.
    s->dataSet = nullptr;
    std::free(s->dataSetShown);
    std::free(s->dataSetTimeStep);
    s->dataSetShown = nullptr;
    s->dataSetTimeStep = nullptr;
    s->dataSetCount = 0;
    gd3DGrid.scalarDataSets = saved;
}

}  // namespace
// The plain coverage is made between the two observation coverages to show that the list leaves it
// out. The rows come newest first, so row 0 is "gages" and row 1 is "wells".
TEST_F(ObservationDialogs, APlotsCoverageIsChosenFromTheObservationCoverages) {
    Coverage* first = cov();
    Coverage* plain = nullptr;
    feNewFeatureCoverage(&plain);
    Coverage* second = nullptr;
    feNewFeatureCoverage(&second);
    second->type = ctObserve;
    second->observationSettings = utNew<ObservationSettings>();
    std::snprintf(first->name, sizeof first->name, "%s", "wells");
    std::snprintf(second->name, sizeof second->name, "%s", "gages");
    std::vector<std::string> rows;
    std::string title;
    Coverage* chosen = nullptr;
    // The given coverage comes picked; another row and OK chooses that.
    EXPECT_TRUE(run([&] { chosen = obSelectPlotCoverage(second); return true; },
                    {whenShown(30, [&] {
                         rows = zuvtest::listRows(30, 3);
                         pick(30, 3, 1);
                         clickItem(30, 1);
                     })}));
    EXPECT_EQ(rows, (std::vector<std::string>{"gages", "wells"})) << "in the coverage list's order";
    EXPECT_EQ(chosen, first);
    EXPECT_TRUE(run([&] { chosen = obSelectPlotCoverage(second); return true; },
                    {whenShown(30, [] { clickItem(30, 1); })}));
    EXPECT_EQ(chosen, second) << "OK keeps the given one";
    EXPECT_TRUE(run([&] { chosen = obSelectPlotCoverage(first); return true; },
                    {whenShown(30, [] { clickItem(30, 2); })}));
    EXPECT_EQ(chosen, nullptr) << "Cancel";
    // The current coverage is global and outlives the test body, so it is left on the fixture's
    // own coverage.
    currentCoverage = first;
}

}  // namespace observation_dialogs_test
