// The Release Times dialog from the MODPATH menu: which particle it starts
// from, the single and multiple choices with the time table, what OK and
// Cancel give the selected particles, and a table emptied of every time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/models/modpath/starting/release_times_dialog.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "platform/window/window.h"
#include "program_fixture.h"
#include "support/dialog_driver.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace release_times_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The item numbers passed to clickItem below follow one pattern: 1 confirms a window and 2 cancels
// it.
constexpr int kDialog = kMpReleaseTimesDialog, kTable = 70;
constexpr int kSingle = 5, kMultiple = 6, kTime = 7, kEditTimes = 9;

using Times = std::vector<double>;

bool on(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)) != 0; }
// "S" or "M" for the choice shown, then the edit's and Edit times' states.
std::string shown() {
    // Starting from -1 makes a selection that is never filled in come out as "?", which matches no
    // wanted string.
    std::int32_t choice = -1;
    tkGetSelection(kDialog, 4, &choice);
    // "S10" is single with the time edit live and Edit times greyed; "M01" is multiple with the
    // two the other way round.
    std::string out = choice == 0 ? "S" : choice == 1 ? "M" : "?";
    out += on(kTime) ? '1' : '0';
    out += on(kEditTimes) ? '1' : '0';
    return out;
}
// Writes one column of strings into the open time table and confirms it. The table must already be
// up, so a step that clicks kEditTimes has to come first.
void fillTable(const std::vector<const char*>& rows) {
    const char* const* columns[1] = {rows.data()};
    tkSetSheetStrings(kTable, 5, 1, static_cast<int>(rows.size()), 0, 0, columns);
    zuvtest::clickItem(kTable, 1);
}

struct Particle {
    Times times;
    bool selected;
};

// One run of the dialog. Each step gets the list of states seen so far and may add to it; a case
// whose steps never call see wants an empty wantShown.
struct Case {
    const char* what;
    std::vector<Particle> particles;  // from the head of the list
    std::vector<std::function<void(std::vector<std::string>&)>> steps;
    std::vector<std::string> wantShown;
    // Unselected particles are listed too, so a time given to one of them by mistake fails the
    // case.
    std::vector<Times> want;  // every particle's times afterwards, from the head
};

class ReleaseTimesTest : public mptest::ModpathProgramTest {
protected:
    void TearDown() override {
        mpDeleteAllStartingParticles();
        ModpathProgramTest::TearDown();
    }
};

// Every case gets its own program loop, grid, model and particle list, drives the dialog from the
// menu and then compares the whole list.
TEST_F(ReleaseTimesTest, ChoicesTableAndWhatOkGives) {
    const auto see = [](std::vector<std::string>& s) { s.push_back(shown()); };
    // Takes the list it does not use so that it can serve as a step by itself and also be called
    // from other steps.
    const auto ok = [](auto&) { zuvtest::clickItem(kDialog, 1); };
    const std::vector<Case> cases = {
        {"first selected in list order, a typed time to all",
         {{{9.0}, false}, {{1.0}, true}, {{2.0, 3.0}, true}, {{4.0, 5.0, 6.0}, true}},
         {[&](auto& s) {
              // The unselected 9.0 at the head is passed over: the first selected particle has one
              // time, hence "S10". OK then replaces all three selected lists, whatever their
              // lengths.
              see(s);
              zuvtest::typeInto(kDialog, kTime, "4.5");
          },
          ok},
         {"S10"},
         {{9.0}, {4.5}, {4.5}, {4.5}}},
        {"several times shown as multiple, kept unsorted with repeats",
         {{{5.0, 1.0, 5.0}, true}, {{7.0}, true}},
         {[&](auto& s) {
              // Three times open as "M01". OK without an edit still copies the first particle's
              // list to the second, whose 7.0 is lost.
              see(s);
              zuvtest::clickItem(kDialog, 1);
          }},
         {"M01"},
         {{5.0, 1.0, 5.0}, {5.0, 1.0, 5.0}}},
        {"edited in the table",
         {{{5.0, 1.0, 5.0}, true}},
         {[&](auto&) { zuvtest::clickItem(kDialog, kEditTimes); },
          [&](auto&) { fillTable({"8", "2.5", "8"}); },
          ok},
         {},
         {{8.0, 2.5, 8.0}}},
        {"single keeps the first time",
         {{{5.0, 1.0, 5.0}, true}},
         {[&](auto&) { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kSingle); },
          [&](auto& s) {
              // Of 5, 1, 5 the first in the list stays, not the smallest.
              see(s);
              ok(s);
          }},
         {"S10"},
         {{5.0}}},
        {"a table emptied of every time leaves none",
         {{{5.0, 1.0}, true}, {{3.0}, true}},
         {[&](auto&) { zuvtest::clickItem(kDialog, kEditTimes); },
          [&](auto&) { fillTable({"", "", ""}); },
          ok},
         {},
         {{}, {}}},
        {"an emptied table, then single: one time 0",
         {{{5.0, 1.0}, true}},
         {[&](auto&) { zuvtest::clickItem(kDialog, kEditTimes); },
          [&](auto&) { fillTable({"", ""}); },
          [&](auto&) { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kSingle); },
          [&](auto& s) {
              // The previous case confirms the emptied table and ends with no times; switching to
              // single here turns the same empty list into one time of 0.
              see(s);
              ok(s);
          }},
         {"S10"},
         {{0.0}}},
        {"a particle with no time opens on multiple",
         {{{}, true}},
         {[&](auto& s) {
              // An empty list counts as multiple, so only a list of exactly one time opens on
              // single in these cases.
              see(s);
              zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kSingle);
          },
          [&](auto& s) {
              // The time edit is live after the switch, and OK stores 0 although nothing was
              // typed.
              see(s);
              ok(s);
          }},
         {"M01", "S10"},
         {{0.0}}},
        {"Cancel changes nothing",
         {{{5.0, 1.0}, true}, {{3.0}, true}},
         {[&](auto&) { zuvtest::chooseRadio(kDialog, kSingle, kMultiple, kSingle); },
          [&](auto&) { zuvtest::clickItem(kDialog, 2); }},
         {},
         {{5.0, 1.0}, {3.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inProgram([&] {
            resetGrid();
            makeModel(1);
            // Backward tracking turns the menu item off; the dialog would not open and the script
            // could not finish.
            mpGeneralOptions->trackBackward = 0;
            mpDeleteAllStartingParticles();
            // New particles go to the head: make them from the tail.
            for (auto it = c.particles.rbegin(); it != c.particles.rend(); ++it) {
                StartingParticle* p = nullptr;
                mpNewStartingParticle(&p);
                p->i = p->j = p->k = 1;
                // For the particle without times the count is 0, and data() of an empty vector may
                // be null.
                mpSetReleaseTimes(p, it->times.data(), static_cast<int>(it->times.size()));
                p->selected = it->selected ? 1 : 0;
            }
            std::vector<std::string> seen;
            std::vector<std::function<bool()>> steps;
            for (std::size_t n = 0; n < c.steps.size(); ++n) {
                // A copy goes into the lambda, so the queued step does not depend on this loop
                // variable.
                auto step = c.steps[n];
                auto run = [&seen, step] { step(seen); };
                // Only the first step waits for the dialog. The later ones act on what the step
                // before them opened or changed.
                if (n == 0)
                    steps.push_back(zuvtest::whenShown(kDialog, run));
                else
                    steps.push_back([run] {
                        run();
                        return true;
                    });
            }
            // The script has to exist before the menu call, because its clicks are made while that
            // call is still running.
            zuvtest::IdleScript script(std::move(steps));
            BYTE quit = 0;
            gsiDo3DGridMenu(&quit, kMpMenuPopup, 19);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(seen, c.wantShown);
            std::vector<Times> got;
            for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
                got.push_back(p->releaseTimes);
                // The count is stored beside the vector, and the two must agree after every
                // change, also for an empty list.
                EXPECT_EQ(p->releaseTimeCount, static_cast<int>(p->releaseTimes.size()));
            }
            EXPECT_EQ(got, c.want);
        });
    }
}

TEST_F(ReleaseTimesTest, NothingSelectedWarnsAndBackwardTrackingOpensNothing) {
    inProgram([&] {
        makeModel(1);
        StartingParticle* p = nullptr;
        // A new particle starts unselected, which is what brings up the warning.
        mpNewStartingParticle(&p);
        zuvtest::MessageLog log;
        mpReleaseTimesDialog();
        EXPECT_EQ(log.texts(), std::vector<std::string>{"Starting point(s) must first be selected."});
        EXPECT_FALSE(tkFindWindow(kDialog, 1, 0));

        p->selected = 1;
        mpGeneralOptions->trackBackward = 1;
        // Inside this test the array hides the on() helper above.
        bool on[kMpMenuItemCount];
        mpiMenuWishes(on);
        EXPECT_FALSE(on[19]);
        BYTE quit = 0;
        // A particle is selected by now, so only the backward flag can keep the dialog from
        // opening.
        gsiDo3DGridMenu(&quit, kMpMenuPopup, 19);
        EXPECT_FALSE(tkFindWindow(kDialog, 1, 0));
        mpGeneralOptions->trackBackward = 0;
        // The array is a snapshot and has to be filled again after the flag changes.
        mpiMenuWishes(on);
        EXPECT_TRUE(on[19]);
    });
}

TEST_F(ReleaseTimesTest, AsDrawn) {
    inProgram([&] {
        makeModel(1);
        StartingParticle* p = nullptr;
        mpNewStartingParticle(&p);
        // Without a selected particle the call would warn instead of opening the dialog.
        p->selected = 1;
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] {
            zuvtest::savePng(tkGetWindowHandle(kDialog), "modpath-release-times");
            // The dialog must be closed here, or the call that opened it would not return.
            zuvtest::clickItem(kDialog, 2);
        })});
        mpReleaseTimesDialog();
        EXPECT_TRUE(script.finished());
    });
}

}  // namespace
}  // namespace release_times_dialog_test
