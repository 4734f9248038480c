// A well's pumping series made by the harmonic generator, in the real
// program: Map > Feature Objects > Attributes... on a well point of a local
// coverage, its series canvas, a new series, the generator, OK all the way
// back; the generator opened again continues the series; the generator's
// settings saved as defaults come back with the next start and File > New.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/xy/xy_generator_settings.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace well_series_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using zuvtest::whenShown;

constexpr int kPointAtts = 200, kEditor = 57, kHarmonic = 76;

using WellSeries = zuvtest::ProgramRunTest;

std::function<bool()> click(int n, int id) {
    return whenShown(n, [n, id] { zuvtest::clickItem(n, id); });
}

// A well of constant flux at (5, 5) in a local sources/sinks coverage, selected
// with the point tool.
FeaturePoint* wellPoint() {
    gsSwitchModule(MODULE_MAP);
    Coverage* c = currentCoverage;
    c->type = ctMfLocal;
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(c, &p, 'p');
    p->x = p->y = 5;
    EXPECT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apWell));
    p->nodeData->atts.kind = akWell;
    p->selected = 1;
    currentTool = 63;
    return p;
}

TEST_F(WellSeries, TheHarmonicGivesTheWellItsSeriesAndTheSettingsOutliveTheRun) {
    xySimpleHarmonicSettings = {};
    xyPeriodOrAngularFrequency = 0;
    FeaturePoint* well = nullptr;
    int points = 0;
    double lastX = 0;
    bool appendChosen = false;
    std::string offset;
    // The point's dialog, its flux made transient, its series canvas.
    const Steps attributes = menu({"Feature Objects", "Attributes..."}) +
                             Steps{whenShown(kPointAtts, [] { zuvtest::chooseRadio(kPointAtts, 93, 94, 93); }),
                                   click(kPointAtts, 97)};
    const Steps steps =
        Steps{step([&] { well = wellPoint(); })} + attributes +
        Steps{click(kEditor, 66), click(kEditor, 46), whenShown(kHarmonic,
                                                               [] {
                                                                   zuvtest::typeInto(kHarmonic, 6, "2.5");
                                                                   zuvtest::clickItem(kHarmonic, 1);
                                                               }),
              [] {
                  if (tkIsWindowShown(kHarmonic) || !tkIsWindowShown(kEditor)) return false;
                  zuvtest::clickItem(kEditor, 1);
                  return true;
              },
              [&] {
                  if (tkIsWindowShown(kEditor) || !tkIsWindowShown(kPointAtts)) return false;
                  zuvtest::clickItem(kPointAtts, 1);
                  return true;
              },
              [&] {
                  if (tkIsWindowShown(kPointAtts)) return false;
                  const TimeSeries* s = well->nodeData->atts.well ? well->nodeData->atts.well->fluxSeries : nullptr;
                  if (s) {
                      points = s->count;
                      lastX = s->x[s->count - 1];
                  }
                  return true;
              }} +
        attributes +
        Steps{click(kEditor, 46), whenShown(kHarmonic,
                                            [&] {
                                                appendChosen = zuvtest::checkState(zuvtest::dialogItem(kHarmonic, 180)) != 0;
                                                offset = zuvtest::text(zuvtest::dialogItem(kHarmonic, 15));
                                                zuvtest::clickItem(kHarmonic, 2);
                                            }),
              [] {
                  if (tkIsWindowShown(kHarmonic) || !tkIsWindowShown(kEditor)) return false;
                  zuvtest::clickItem(kEditor, 2);
                  return true;
              },
              [] {
                  if (tkIsWindowShown(kEditor) || !tkIsWindowShown(kPointAtts)) return false;
                  zuvtest::clickItem(kPointAtts, 2);
                  return true;
              }} +
        menu({"File", "Save Defaults"}) + Steps{step([this] { forgetProject(); })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(points, 17);
    EXPECT_EQ(lastX, 1.0);
    EXPECT_TRUE(appendChosen);
    EXPECT_EQ(offset, "1.000");

    // The next start reads the defaults saved, and so does File > New.
    xySimpleHarmonicSettings = {};
    double atStart = 0, afterNew = 0;
    ASSERT_TRUE(run(Steps{step([&] {
                        atStart = xySimpleHarmonicSettings.magnitude;
                        xySimpleHarmonicSettings.magnitude = 7;
                    })} +
                    menu({"File", "New"}) + Steps{click(17, 1), step([&] {
                        afterNew = xySimpleHarmonicSettings.magnitude;
                    })}));
    EXPECT_EQ(atStart, 2.5);
    EXPECT_EQ(afterNew, 2.5);
}

}  // namespace
}  // namespace well_series_test
