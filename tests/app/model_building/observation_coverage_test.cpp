// An observation coverage made in the real program: the Coverages dialog
// turned to Observation with two measurement types, observation points
// imported from a tabular file and drawn in their colours, a point's
// attributes opened by a double click with a transient series made in the
// XY Series Editor, and File > Save writing a map file that reads back with
// the types, measurements, series and interpolation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../../files/file_dialog_step.h"
#include "../selection/selection_steps.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/files/card_file.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/mapfile/map_file.h"
#include "data/series/xy/xy_series.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace observation_menus_test {
namespace {

using zuvtest::clickItem;
using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::whenShown;
using zuvtest::operator+;

// Numbers of the dialogs the steps below drive, passed as the first argument of whenShown,
// clickItem and the other driver calls. A step that returns false is not finished yet, so a step
// can wait for one dialog to close and its parent to show before it goes on.
constexpr int kCoverages = 54, kOptions = 261, kPoint = 262, kEditor = 57, kHarmonic = 76, kImport = 44;

// The number and item are captured by value because the step runs long after this call has
// returned.
std::function<bool()> click(int n, int id) {
    return whenShown(n, [n, id] { clickItem(n, id); });
}

// Pixels of the graphics window in the palette colour.
int pixelsOfColor(int entry) {
    // The palette gives each part as a fraction of one. Scaled to 0..255, rounded by adding 0.5
    // and packed as red, green, blue, a part of 0.5 becomes 127.5 + 0.5 = 128, or 0x80.
    double r = 0, g = 0, b = 0;
    drGetPaletteColor(entry, &r, &g, &b);
    const std::uint32_t want = (static_cast<std::uint32_t>(r * 255 + 0.5) << 16) |
                               (static_cast<std::uint32_t>(g * 255 + 0.5) << 8) | static_cast<std::uint32_t>(b * 255 + 0.5);
    int n = 0;
    // The mask drops the top byte, so only the three colour bytes decide a match. Each match adds
    // one.
    for (std::uint32_t p : selsteps::picture()) n += (p & 0xFFFFFF) == want;
    return n;
}

// Moves the pointer to a corner of the graphics window and lets pending messages run out, so a
// picture read next shows the finished redraw.
Steps settle() {
    return Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })};
}

// Gives the first point of the current coverage with this name, or null when there is no coverage
// or no match. Points without observation attributes are passed over before the name is compared.
// The draw steps use the result directly, so they must come after the import.
FeaturePoint* pointNamed(const char* name) {
    for (FeaturePoint* p = currentCoverage ? currentCoverage->points.head : nullptr; p; p = p->next)
        if (p->nodeData && p->nodeData->atts.observation && std::strcmp(p->nodeData->atts.observation->name, name) == 0)
            return p;
    return nullptr;
}

// A snapshot by value, so it stays valid after forgetProject. Each default differs from what the
// test expects, so a coverage that was never found fails the checks instead of slipping through.
struct Seen {
    std::vector<std::string> types;
    std::vector<int> transient;
    int interpolation = -1, points = 0;
    double headOfW1 = 0;
    int seriesPoints = -1;
    BYTE concObserved = 0;
};

Seen seen() {
    Seen s;
    const Coverage* c = currentCoverage;
    if (!c || c->type != ctObserve || !c->observationSettings) return s;
    const ObservationSettings* o = c->observationSettings;
    // Both lists grow in the same pass, so entry t of one describes the same type as entry t of
    // the other.
    for (int t = 0; t < o->typeCount; ++t) s.types.push_back(o->typeNames[t]), s.transient.push_back(o->typeFlags[t]);
    s.interpolation = o->interpolateInTime;
    s.points = c->points.count;
    if (const FeaturePoint* w1 = pointNamed("w1")) {
        const ObservationAtts* a = w1->nodeData->atts.observation;
        // Measurements follow the order of the types: 0 is head, 1 is conc. With any other count
        // the indices would not mean this, and the defaults stay.
        if (a->measurementCount == 2) {
            s.headOfW1 = a->measurements[0].value;
            s.concObserved = a->measurements[1].observed;
            if (a->measurements[1].series) s.seriesPoints = a->measurements[1].series->count;
        }
    }
    return s;
}

using ObservationMenus = zuvtest::ProgramRunTest;

TEST_F(ObservationMenus, ACoverageMadeImportedEditedAndSaved) {
    // The last step of the import waits for two points, one for each data row. The position of w1,
    // (10, 20), is where the double click lands later, and its head of 5 is checked at the end.
    const std::string table = scratch_.write("wells.csv", "name,x,y,z,head\nw1,10,20,0,5\nw2,30,40,0,6\n");
    const std::string saved = scratch_.file("obs.map");
    int colouredBefore = -1, colouredAfter = -1;
    Seen edited, reread;
    const Steps coverage =
        menu({"Feature Objects", "Coverages..."}) +
        Steps{whenShown(kCoverages, [] { zuvtest::chooseRadio(kCoverages, 13, 19, 19); }), click(kCoverages, 31),
              click(kOptions, 17), whenShown(kOptions, [] { zuvtest::typeInto(kOptions, 20, "head"); }),
              click(kOptions, 17), whenShown(kOptions, [] {
                  // Only conc moves the radio buttons; head keeps what the dialog offers. The
                  // checks at the end expect flags 0 and 1 for the two types.
                  zuvtest::typeInto(kOptions, 20, "conc");
                  zuvtest::chooseRadio(kOptions, 22, 23, 23);
                  zuvtest::chooseRadio(kOptions, 12, 13, 13);
              }),
              click(kOptions, 1), [] {
                  // Both conditions are needed: the options must be gone and the coverage dialog
                  // back before its button is pressed.
                  if (tkIsWindowShown(kOptions) || !tkIsWindowShown(kCoverages)) return false;
                  clickItem(kCoverages, 1);
                  return true;
              }};
    const Steps import = menu({"File", "Import..."}) +
                         Steps{whenShown(kImport,
                                         [] {
                                             zuvtest::chooseRadio(kImport, 51, 66, 65);
                                             clickItem(kImport, 1);
                                         }),
                               filestest::answerFileDialog(table), click(kOptions, 1),
                               [] { return !tkIsWindowShown(kOptions) && currentCoverage->points.count == 2; }};
    // w1 in colour 12, framed, then double-clicked with the point tool.
    const Steps draw = Steps{step([&] {
                           // Counted before the colour is given to w1, so pixels found afterwards
                           // can be put down to its symbol.
                           colouredBefore = pixelsOfColor(12);
                           // A plain write to the field draws nothing; Frame Image and settle
                           // bring the new colour to the screen.
                           pointNamed("w1")->nodeData->atts.observation->colorIndex = 12;
                       })} +
                       menu({"View", "Frame Image"}) + settle() +
                       Steps{step([&] {
                           colouredAfter = pixelsOfColor(12);
                           // The tool must be set before the double click. That click works out
                           // its pixel when its step runs, after framing has changed the view.
                           currentTool = 64;
                       })} +
                       selsteps::doubleClickAt([] { return selsteps::screenOf(10, 20); });
    // The conc measurement observed, its series from the harmonic generator.
    const Steps attributes =
        Steps{whenShown(kPoint, [] { zuvtest::pickListRow(kPoint, 18, 1); }),
              whenShown(kPoint, [] { zuvtest::toggleCheck(kPoint, 41); }), click(kPoint, 29), click(kEditor, 66),
              click(kEditor, 46), whenShown(kHarmonic,
                                            [] {
                                                zuvtest::typeInto(kHarmonic, 6, "2.5");
                                                clickItem(kHarmonic, 1);
                                            }),
              [] {
                  // The dialogs are nested, so they are accepted from the inside out: the
                  // generator, the series editor, then the point's attributes.
                  if (tkIsWindowShown(kHarmonic) || !tkIsWindowShown(kEditor)) return false;
                  clickItem(kEditor, 1);
                  return true;
              },
              [] {
                  if (tkIsWindowShown(kEditor) || !tkIsWindowShown(kPoint)) return false;
                  clickItem(kPoint, 1);
                  return true;
              },
              [&] {
                  if (tkIsWindowShown(kPoint)) return false;
                  // Read only once the attributes dialog has closed, so the snapshot holds what
                  // was accepted.
                  edited = seen();
                  return true;
              }};
    const Steps save = menu({"File", "Save..."}) +
                       Steps{whenShown(21,
                                       [&] {
                                           zuvtest::typeInto(21, 4, "obs");
                                           clickItem(21, 5);
                                           clickItem(21, 1);
                                       }),
                             [] { return !tkIsWindowShown(21); }, step([&] {
                                 // The project is emptied first, so what reread finds can come
                                 // only from the file. If the file can't be opened, nothing is
                                 // read and reread keeps its defaults.
                                 forgetProject();
                                 DaFile f(std::fopen(saved.c_str(), "r"));
                                 if (f) feReadMapFile(f.get(), saved.c_str());
                                 // Makes the observation coverage current because seen() looks
                                 // only there. Without a break, the last one in the list wins.
                                 for (Coverage* c = coverages; c; c = c->next)
                                     if (c->type == ctObserve) currentCoverage = c;
                                 reread = seen();
                                 forgetProject();
                             })};
    ASSERT_TRUE(run(Steps{step([] { gsSwitchModule(MODULE_MAP); })} + coverage + import + draw + attributes + save));
    EXPECT_EQ(colouredBefore, 0);
    EXPECT_GT(colouredAfter, 0) << "w1's symbol in its colour";
    // The same values are asked of the model in memory and of the one read back, so a loss in
    // saving or reading shows as a failure of the second pass alone.
    for (const Seen* s : {&edited, &reread}) {
        EXPECT_EQ(s->types, (std::vector<std::string>{"head", "conc"}));
        EXPECT_EQ(s->transient, (std::vector<int>{0, 1}));
        EXPECT_EQ(s->interpolation, 1) << "nearest";
        EXPECT_EQ(s->points, 2);
        // An exact comparison works because 5 has an exact binary form.
        EXPECT_EQ(s->headOfW1, 5.0);
        EXPECT_EQ(s->concObserved, 1);
        EXPECT_EQ(s->seriesPoints, 17);
    }
}

}  // namespace
}  // namespace observation_menus_test
