// The output and particle option dialogs opened from the menu: what each
// mode greys, the time table edited from the output dialog, what Cancel
// keeps, and the fields OK writes only under their switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "program_fixture.h"
#include "ui/models/modpath/dialogs/option_dialogs.h"
#include "ui/models/modpath/modpath_menu.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace option_dialogs_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The time table is a dialog of its own, opened by control 23 of the output dialog, so its steps
// address kTable while the output dialog waits behind it.
constexpr int kOutput = kMpOutputDialog, kParticle = kMpParticleDialog, kTable = 70;

// Wraps a plain action as a script step that reports itself done on its first run. Unlike
// whenShown it doesn't wait for a dialog, so the dialog it works on must already be open.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
bool on(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }
// The enabled state of controls, as a string of 1 and 0.
std::string states(int n, std::initializer_list<int> ids) {
    // One digit per id in the order given: ids {8, 16} with only 8 enabled give "10". The wanted
    // strings below depend on that order.
    std::string out;
    for (int id : ids) out += on(n, id) ? '1' : '0';
    return out;
}

// One run of a dialog: setUp stores options before it opens, the steps act while it is open, and
// check reads the stored options after it has closed.
struct Case {
    const char* what;
    int menuItem;
    std::function<void()> setUp;
    // Steps once the dialog is shown; each reads what it needs into `seen`.
    std::vector<std::function<void(std::vector<std::string>&)>> steps;
    // Holds one entry per push into `seen`, not per step; a case whose steps record nothing leaves
    // it empty.
    std::vector<std::string> wantSeen;
    std::function<void()> check;
};

class OptionDialogsTest : public mptest::ModpathProgramTest {};

TEST_F(OptionDialogsTest, ModesGreyTheirControlsAndOkOrCancelWriteWhatTheyShould) {
    const int T = kOutput, P = kParticle;
    // Output dialog: 8 = record at times; the time-point group 16, 17, 20,
    // 25, 23. Particle dialog: fraction 10, 11; zone 14; recording 19, 20.
    const std::vector<Case> cases = {
        {"endpoint, then pathline, then record at times", 12,
         [] { mpOutputOptions->outputMode = 0, mpOutputOptions->recordAtTimes = 0, mpOutputOptions->timePointOption = 0; },
         {[&](auto& seen) {
              seen.push_back(states(T, {8, 16, 17, 20, 25, 23}));
              // Picks 5 out of the radio group 4 to 6. The stored mode is the id less 4, so this
              // is mode 1, which the check expects after OK.
              zuvtest::chooseRadio(T, 4, 6, 5);
          },
          [&](auto& seen) {
              seen.push_back(states(T, {8, 16, 17, 20, 25, 23}));
              zuvtest::toggleCheck(T, 8);
          },
          [&](auto& seen) {
              // Now only 23, the button of the time table, stays grey, because timePointOption 0
              // doesn't use a list.
              seen.push_back(states(T, {8, 16, 17, 20, 25, 23}));
              zuvtest::clickItem(T, 1);
          }},
         {"000000", "100000", "111110"},
         [] {
             EXPECT_EQ(mpOutputOptions->outputMode, 1);
             EXPECT_EQ(mpOutputOptions->recordAtTimes, 1);
         }},
        {"time series with a list of time points", 12,
         [] { mpOutputOptions->outputMode = 2, mpOutputOptions->timePointOption = 1; },
         {[&](auto& seen) {
             // Ids 19 and 26 are added to the group here. With a list of points, 16, 17 and 23 are
             // open while 8 and the fields 19, 20, 25 and 26 are grey, hence "01100001".
             seen.push_back(states(T, {8, 16, 17, 19, 20, 25, 26, 23}));
             zuvtest::clickItem(T, 1);
         }},
         {"01100001"},
         [] { EXPECT_EQ(mpOutputOptions->timePointOption, 1); }},
        {"Cancel after the time table keeps the new list", 12,
         [] {
             mpOutputOptions->outputMode = 2, mpOutputOptions->timePointOption = 1;
             mpOutputOptions->timePoints = {5.0};
             mpOutputOptions->timePointCount = 1;
         },
         {[&](auto&) { zuvtest::clickItem(T, 23); },
          [&](auto&) {
              const char* rows[] = {"1", "2.5", "7"};
              const char* const* columns[1] = {rows};
              // Fills three rows of one column. OK in the table stores the list at once, so the
              // Cancel that follows in the output dialog doesn't take it back.
              tkSetSheetStrings(kTable, 5, 1, 3, 0, 0, columns);
              zuvtest::clickItem(kTable, 1);
          },
          [&](auto&) {
              // Radio 4 would store mode 0. The mode still being 2 afterwards shows that Cancel
              // drops the output dialog's own changes while the table's list stays.
              zuvtest::chooseRadio(T, 4, 6, 4);
              zuvtest::clickItem(T, 2);
          }},
         {},
         [] {
             EXPECT_EQ(mpOutputOptions->timePoints, (std::vector<double>{1.0, 2.5, 7.0}));
             EXPECT_EQ(mpOutputOptions->timePointCount, 3);
             EXPECT_EQ(mpOutputOptions->outputMode, 2);
         }},
        {"Cancel after a mode change keeps the old mode", 12,
         [] { mpOutputOptions->outputMode = 1, mpOutputOptions->binaryFormat = 1; },
         {[&](auto&) {
              // Both choices differ from the stored values, so the check can tell a dropped change
              // from one that was never made.
              zuvtest::chooseRadio(T, 4, 6, 6);
              zuvtest::chooseRadio(T, 11, 12, 11);
          },
          [&](auto&) { zuvtest::clickItem(T, 2); }},
         {},
         [] {
             EXPECT_EQ(mpOutputOptions->outputMode, 1);
             EXPECT_EQ(mpOutputOptions->binaryFormat, 1);
         }},
        {"a fraction under option 1 stays as stored", 17,
         [] { mpParticleOptions->weakSinkOption = 1, mpParticleOptions->weakSinkFraction = 0.4; },
         {[&](auto& seen) {
              seen.push_back(states(P, {9, 10, 11}));
              // The stored option is the id less 5, so 7 is option 2, which opens the fraction.
              // The later return to 6 is option 1 and greys it again.
              zuvtest::chooseRadio(P, 5, 7, 7);
          },
          [&](auto& seen) {
              seen.push_back(states(P, {9, 10, 11}));
              // This value is typed while the edit is open but is no longer in use at OK, so the
              // stored 0.4 must remain.
              zuvtest::typeInto(P, 11, "0.7");
          },
          [&](auto&) { zuvtest::chooseRadio(P, 5, 7, 6); },
          [&](auto& seen) {
              seen.push_back(states(P, {9, 10, 11}));
              zuvtest::clickItem(P, 1);
          }},
         {"000", "111", "000"},
         [] {
             EXPECT_EQ(mpParticleOptions->weakSinkOption, 1);
             EXPECT_EQ(mpParticleOptions->weakSinkFraction, 0.4);
         }},
        {"pathline mode with a stop zone: the zone but not the recording", 17,
         [] {
             // The mode belongs to the output options, yet it decides what the particle dialog
             // greys: in pathline mode 19, 20 and 21 are closed although a stop zone is set.
             mpOutputOptions->outputMode = 1;
             mpParticleOptions->stopInZone = 1, mpParticleOptions->stopZone = 4;
         },
         {[&](auto& seen) {
              seen.push_back(states(P, {13, 14, 19, 20, 21}));
              zuvtest::typeInto(P, 14, "12");
          },
          [&](auto&) { zuvtest::clickItem(P, 1); }},
         {"11000"},
         [] {
             EXPECT_EQ(mpParticleOptions->stopInZone, 1);
             EXPECT_EQ(mpParticleOptions->stopZone, 12);
         }},
        {"no stop zone: zone and recording stay as stored", 17,
         [] {
             mpOutputOptions->outputMode = 0;
             mpParticleOptions->stopInZone = 1, mpParticleOptions->stopZone = 5;
             mpParticleOptions->endpointsInZoneOnly = 1;
         },
         {[&](auto& seen) {
              seen.push_back(states(P, {13, 14, 19, 20, 21}));
              // The zone and the recording choice are changed first and the switch 12 is turned
              // off afterwards. OK then stores only the switch, leaving zone 5 and
              // endpointsInZoneOnly 1 as they were.
              zuvtest::typeInto(P, 14, "7");
              zuvtest::chooseRadio(P, 19, 20, 19);
          },
          [&](auto&) { zuvtest::toggleCheck(P, 12); },
          [&](auto& seen) {
              seen.push_back(states(P, {13, 14, 19, 20, 21}));
              zuvtest::clickItem(P, 1);
          }},
         {"11111", "00000"},
         [] {
             EXPECT_EQ(mpParticleOptions->stopInZone, 0);
             EXPECT_EQ(mpParticleOptions->stopZone, 5);
             EXPECT_EQ(mpParticleOptions->endpointsInZoneOnly, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inProgram([&] {
            // Each case starts from a fresh grid and model, so options stored by the previous case
            // can't decide this one.
            resetGrid();
            makeModel(1);
            c.setUp();
            std::vector<std::string> seen;
            std::vector<std::function<bool()>> steps;
            const int n = c.menuItem == 12 ? kOutput : kParticle;
            bool first = true;
            for (const auto& step : c.steps) {
                // Only the first step has to wait for the dialog. The later ones run in turn,
                // which also lets a step move on to the time table opened by the step before it.
                if (first)
                    steps.push_back(zuvtest::whenShown(n, [&seen, step] { step(seen); }));
                else
                    steps.push_back(act([&seen, step] { step(seen); }));
                first = false;
            }
            zuvtest::IdleScript script(std::move(steps));
            BYTE quit = 0;
            gsiDo3DGridMenu(&quit, kMpMenuPopup, c.menuItem);
            EXPECT_TRUE(script.finished());
            // The comparison covers the length too, so a recording step that was skipped fails
            // here.
            EXPECT_EQ(seen, c.wantSeen);
            c.check();
        });
    }
}

TEST_F(OptionDialogsTest, BothDialogsAsDrawn) {
    inProgram([&] {
        makeModel(1);
        for (const auto& [item, n] : {std::pair{12, kOutput}, std::pair{17, kParticle}}) {
            // A plain copy for the lambda to capture, because a structured binding can't be
            // captured portably before C++20.
            const int dialog = n;
            zuvtest::IdleScript script({zuvtest::whenShown(dialog, [dialog] {
                zuvtest::savePng(tkGetWindowHandle(dialog),
                                 dialog == kOutput ? "modpath-output-options" : "modpath-particle-options");
                // Leaves through Cancel, so taking the picture changes no options.
                zuvtest::clickItem(dialog, 2);
            })});
            BYTE quit = 0;
            gsiDo3DGridMenu(&quit, kMpMenuPopup, item);
            EXPECT_TRUE(script.finished());
        }
    });
}

}  // namespace
}  // namespace option_dialogs_test
