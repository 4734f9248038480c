// The general options dialog of the particle-tracking simulation opened
// from the menu on models built here: what greys with steady flow, the
// stop time held to what is left of the range, the arrows at the range's
// limits, the drags on the time line, the axis as drawn, the exclusive-or
// range bar on a real canvas, the fit to changed stress periods, and the
// published sample read through the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "../../../files/file_dialog_step.h"
#include "../../../render/geometry/canvas_recorder.h"
#include "program_fixture.h"
#include "ui/models/modflow/dialogs/basic_dialogs.h"
#include "ui/models/modpath/dialogs/general_options_dialog.h"
#include "ui/models/modpath/modpath_menu.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"

namespace general_options_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// Short names for the dialog's own constants, so the ids used here follow the dialog's header.
constexpr int kDialog = kMpGeneralDialog, kCanvas = kMpTimeLineCanvas;

// Returns only when the dialog it opens has been closed, so a script with a closing step has to be
// set up first.
void pick(int item) {
    BYTE quit = 0;
    gsiDo3DGridMenu(&quit, kMpMenuPopup, item);
}

// Wraps an action as a step that reports itself done on its first call, so the script moves on to
// the next one.
std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
// Used for the first step of a script, which has to wait until the dialog is up; the later steps
// can use act().
std::function<bool()> shown(std::function<void()> f) { return zuvtest::whenShown(kDialog, std::move(f)); }

bool enabled(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)) != 0; }
std::string shownText(int id) { return zuvtest::text(zuvtest::dialogItem(kDialog, id)); }
void ok() { zuvtest::clickItem(kDialog, 1); }

// Canvas pixels of the time line.
HWND canvas() { return zuvtest::dialogItem(kDialog, kCanvas); }
// A client rectangle starts at 0, 0, so its bottom is the height.
int canvasHeight() {
    RECT r{};
    GetClientRect(canvas(), &r);
    return r.bottom;
}
// The time goes through the dialog's own mapping, so the press lands on the pixel where that time
// is drawn. The height is a fraction: the tests use 0.4 for the band that selects the range and
// 0.75 for the one with the reference and stop times.
void press(double t, double yFraction) {
    zuvtest::injectButton(canvas(), mpiTimeToPixel(t), static_cast<int>(yFraction * canvasHeight()), zuvtest::kLeft,
                          true);
}
// Only moves the mouse; it makes a drag when a press() came before it and the button has not been
// released.
void moveTo(double t, double yFraction) {
    zuvtest::injectMove(canvas(), mpiTimeToPixel(t), static_cast<int>(yFraction * canvasHeight()));
}
// Ends a drag at its own position, which may differ from that of the last move.
void release(double t, double yFraction) {
    zuvtest::injectButton(canvas(), mpiTimeToPixel(t), static_cast<int>(yFraction * canvasHeight()), zuvtest::kLeft,
                          false);
}
// The time of the pixel a time falls on: what a press there gives.
double pixelTime(double t) { return mpiPixelToTime(mpiTimeToPixel(t)); }

// Tests call periods() for a known time axis, change single options, then run the dialog and
// compare the stored options. Values seen while the dialog is open come from mpiGeneralWork; those
// after OK come from *mpGeneralOptions.
class GeneralOptionsTest : public mptest::ModpathProgramTest {
protected:
    // The header's model with these stress periods (length, equal steps)
    // and plain options: forward over all of them from time 0, no stop, no
    // balance check.
    void periods(const std::vector<std::pair<double, int>>& list, bool steady = false) {
        // Starting over from the grid lets a test call this several times in a loop without
        // carrying anything from one case into the next.
        resetGrid();
        makeModel(1);
        // Removes the stress periods that came with the model, so the list holds just those given
        // here.
        mfDeleteAllSP(3);
        // Each insertion goes behind the period returned by the one before; null stands for the
        // first, which keeps the order of the list.
        StressPeriod* last = nullptr;
        for (const auto& [length, steps] : list)
            ASSERT_NE(last = mfInsertSP(last, length, steps, 1.0, 0.0, 0, 3), nullptr);
        // The steady-flow switch belongs to the flow model's BCF package, not to the
        // particle-tracking options.
        mfBCF->iss = steady ? 1 : 0;
        ModpathGeneralOptions& g = *mpGeneralOptions;
        g.trackBackward = 0;
        g.simStartTime = 0.0;
        g.beginPeriod = g.beginStep = 1;
        // The range ends at the last step of the last period: (3, 3) for the periods 10, 20 and 30
        // with 2, 1 and 3 steps. The list must not be empty, as its last entry is read.
        g.endPeriod = static_cast<int>(list.size());
        g.endStep = list.back().second;
        g.refPeriod = g.refStep = 1;
        // The relative time is the fraction of the reference step that has passed, 0 at its start
        // and 1 at its end. It has to agree with refTime, the same moment as an absolute time.
        g.refRelativeTime = 0.0;
        g.refTime = 0.0;
        g.stopAtMaxTime = 0;
        g.maxTrackingTime = 0.0;
        g.budgetFileOption = 1;
        g.checkBalance = 0;
        g.balanceTolerance = 0.001;
    }
    // Three periods of 10, 20 and 30 with 2, 1 and 3 steps: step bounds 0,
    // 5, 10 | 10, 30 | 30, 40, 50, 60.
    void tenTwentyThirty() { periods({{10.0, 2}, {20.0, 1}, {30.0, 3}}); }
};

TEST_F(GeneralOptionsTest, SteadyFlowOrOnePeriodGreysTheTimeLineButOkStoresTheRest) {
    // Steady flow and a single transient period must behave alike, so both run through the same
    // checks.
    for (const bool steady : {true, false}) {
        SCOPED_TRACE(steady ? "steady flow" : "one transient period");
        inProgram([&] {
            periods({{100.0, 4}}, steady);
            ModpathGeneralOptions& o = *mpGeneralOptions;
            // Relative time 1 in step 4 of 4 is the end of the only period, so the reference
            // stands at 100.
            o.refPeriod = 1, o.refStep = 4, o.refRelativeTime = 1.0, o.refTime = 100.0;
            o.maxTrackingTime = 500.0;
            // An odd value for a field that is not edited here, to show that OK leaves it alone.
            o.simStartTime = 7.5;
            std::string stillOn;
            bool othersOn = false;
            zuvtest::IdleScript script({
                shown([&] {
                    // The ids that are wrongly enabled are gathered as text, so a failure names
                    // them.
                    for (int id : {kCanvas, 7, 8, 10, 11, 12, 13, 14, 17, 26, 27, 36, 38, 39, 41, 42, 51, 58, 59})
                        if (enabled(id)) stillOn += std::to_string(id) + " ";
                    // Fields 55 and 64 are off at first because their check boxes 53 and 62 are;
                    // the later steps therefore toggle each box before typing.
                    othersOn = enabled(31) && enabled(32) && enabled(53) && enabled(62) && !enabled(55) && !enabled(64);
                    // Choosing 32 turns tracking backward. From the reference at 100 that leaves
                    // 100 to go, so the 30 typed later is not cut.
                    zuvtest::chooseRadio(kDialog, 31, 32, 32);
                }),
                act([] { zuvtest::toggleCheck(kDialog, 53); }),
                act([] { zuvtest::typeInto(kDialog, 55, "30"); }),
                act([] { zuvtest::toggleCheck(kDialog, 62); }),
                act([] { zuvtest::typeInto(kDialog, 64, "0.5"); }),
                act(ok),
            });
            pick(10);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(stillOn, "");
            EXPECT_TRUE(othersOn);
            EXPECT_EQ(o.trackBackward, 1);
            EXPECT_EQ(o.stopAtMaxTime, 1);
            EXPECT_DOUBLE_EQ(o.maxTrackingTime, 30.0);
            EXPECT_EQ(o.checkBalance, 1);
            EXPECT_DOUBLE_EQ(o.balanceTolerance, 0.5);
            EXPECT_DOUBLE_EQ(o.simStartTime, 7.5);
            EXPECT_EQ(o.endPeriod, 1);
            EXPECT_DOUBLE_EQ(o.refTime, 100.0);
        });
    }
}

TEST_F(GeneralOptionsTest, TheDirectionHoldsTheStopTimeToWhatIsLeftOfTheRange) {
    // Reference 10 in a range 0 .. 60: 50 is left forward, 10 backward.
    struct Case {
        int chosen;
        double maximum, expected;
    };
    // Trace: forward from 10 leaves 60 - 10 = 50, so 80 is cut to 50 and 20 stays; backward leaves
    // 10 - 0 = 10, so 20 is cut to 10.
    for (const Case c : {Case{31, 80.0, 50.0}, Case{31, 20.0, 20.0}, Case{32, 20.0, 10.0}}) {
        SCOPED_TRACE(c.maximum);
        inProgram([&] {
            tenTwentyThirty();
            ModpathGeneralOptions& o = *mpGeneralOptions;
            // Time 10 is both the end of step (1, 2) and the start of (2, 1); naming the latter
            // fits the relative time 0 set by periods().
            o.refPeriod = 2, o.refStep = 1, o.refTime = 10.0;
            o.stopAtMaxTime = 1;
            o.maxTrackingTime = c.maximum;
            // periods() has already set forward, so the first two cases choose the direction that
            // stands and only the third switches.
            zuvtest::IdleScript script({shown([&] { zuvtest::chooseRadio(kDialog, 31, 32, c.chosen); }), act(ok)});
            pick(10);
            EXPECT_TRUE(script.finished());
            EXPECT_DOUBLE_EQ(o.maxTrackingTime, c.expected);
            EXPECT_DOUBLE_EQ(o.refTime, 10.0);
        });
    }
}

TEST_F(GeneralOptionsTest, ARangeOfOneStepGreysTheArrowsThatWouldCrossItAndPullsTheReferenceIn) {
    inProgram([&] {
        tenTwentyThirty();
        ModpathGeneralOptions& o = *mpGeneralOptions;
        // The range is the single step of period 2, from 10 to 30.
        o.beginPeriod = 2, o.beginStep = 1, o.endPeriod = 2, o.endStep = 1;
        // The reference starts outside that range: half-way through step (3, 2), which runs from
        // 40 to 50.
        o.refPeriod = 3, o.refStep = 2, o.refRelativeTime = 0.5, o.refTime = 45.0;
        std::vector<bool> arrows;
        std::string beginTime, endTime, refShown;
        zuvtest::IdleScript script({
            shown([&] {
                // The order of these ids is the order of the expected flags further down; change
                // both together.
                for (int id : {42, 43, 46, 47, 7, 8, 44, 45, 48, 49, 50, 51}) arrows.push_back(enabled(id));
                beginTime = shownText(17);
                endTime = shownText(25);
                refShown = shownText(27) + "," + shownText(36) + "," + shownText(41);
                zuvtest::savePng(GetParent(zuvtest::dialogItem(kDialog, 1)), "modpath-general-options");
                // A press on the greyed begin-step up arrow changes nothing.
                zuvtest::clickItem(kDialog, 43);
            }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        // Begin step down (b = 1), begin step up and end step down (b = e),
        // end step up (one step): all off. Begin period down on, up off (B =
        // E); end period down off (E = B), up on; reference arrows all off.
        EXPECT_EQ(arrows, (std::vector<bool>{false, false, false, false, true, false, false, true, false, false, false,
                                             false}));
        // The blank at the end is part of the text the dialog shows for the range times.
        EXPECT_EQ(beginTime, "10.0 ");
        EXPECT_EQ(endTime, "30.0 ");
        // Read before OK, so the reference is already pulled in when the dialog opens, not just
        // when it is stored.
        EXPECT_EQ(refShown, "2,1,30.0");
        EXPECT_EQ(o.beginStep, 1);
        EXPECT_EQ(o.refPeriod, 2);
        EXPECT_EQ(o.refStep, 1);
        // Time 30 is also the start of step (3, 1), but period 3 lies outside the range, so the
        // moment is stored as the end of (2, 1), with relative time 1.
        EXPECT_DOUBLE_EQ(o.refRelativeTime, 1.0);
        EXPECT_DOUBLE_EQ(o.refTime, 30.0);
    });
}

// Moving the begin period to 2 also carries the reference along from period 1, which is why the
// later click on 49 takes it from 2 to 3.
TEST_F(GeneralOptionsTest, ArrowsStepTheRangeAndTheReferenceAndTypedTimesMoveIt) {
    inProgram([&] {
        tenTwentyThirty();
        ModpathGeneralOptions& o = *mpGeneralOptions;
        constexpr int kRelative = 39;
        double atPeriodThree = 0.0, atHalf = 0.0;
        zuvtest::IdleScript script({
            shown([] { zuvtest::clickItem(kDialog, 8); }),  // begin period 1 -> 2, step 1
            act([] { zuvtest::clickItem(kDialog, 44); }),   // end period 3 -> 2, its last step
            act([] { zuvtest::clickItem(kDialog, 45); }),   // and back to 3, step 3
            act([] { zuvtest::clickItem(kDialog, 46); }),   // end step 3 -> 2
            act([] { zuvtest::clickItem(kDialog, 49); }),   // reference period 2 -> 3
            act([&] {
                // Read from the dialog's working values, as the stored options get theirs at OK.
                // Entering period 3 puts the reference at its start, 30.
                atPeriodThree = mpiGeneralWork.refTime;
                // Half of step (3, 1), which runs from 30 to 40, is 35.
                zuvtest::typeInto(kDialog, kRelative, "0.5");
            }),
            act([] { zuvtest::toggleCheck(kDialog, 62); }),  // any event shows what was typed
            act([&] {
                atHalf = mpiGeneralWork.refTime;
                // OK follows with no other event between, so it has to take in the typed time by
                // itself. 45 lies in the step from 40 to 50, hence step 2 and relative time 0.5.
                zuvtest::typeInto(kDialog, 41, "45");
            }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_DOUBLE_EQ(atPeriodThree, 30.0);
        EXPECT_DOUBLE_EQ(atHalf, 35.0);
        // The typed time names its step: (3, 2) half-way.
        EXPECT_EQ(std::vector<int>({o.beginPeriod, o.beginStep, o.endPeriod, o.endStep, o.refPeriod, o.refStep}),
                  std::vector<int>({2, 1, 3, 2, 3, 2}));
        EXPECT_DOUBLE_EQ(o.refRelativeTime, 0.5);
        EXPECT_DOUBLE_EQ(o.refTime, 45.0);
    });
}

TEST_F(GeneralOptionsTest, AReferenceTimeTypedOutsideTheRangeIsHeldToIt) {
    inProgram([&] {
        tenTwentyThirty();
        ModpathGeneralOptions& o = *mpGeneralOptions;
        o.beginPeriod = 2, o.beginStep = 1, o.endPeriod = 2, o.endStep = 1;
        o.refPeriod = 2, o.refStep = 1, o.refRelativeTime = 0.5, o.refTime = 20.0;
        // The log is not compared, so the test leaves open whether the typed time brings up a
        // message.
        zuvtest::MessageLog log;
        zuvtest::IdleScript script({
            shown([] { zuvtest::typeInto(kDialog, 41, "999"); }),
            act([] { zuvtest::toggleCheck(kDialog, 62); }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        // Where in the range 999 ends up is left open; the test asks only that it lies between 10
        // and 30 and that period and step agree.
        EXPECT_GE(o.refTime, 10.0);
        EXPECT_LE(o.refTime, 30.0);
        EXPECT_EQ(o.refPeriod, 2);
        EXPECT_EQ(o.refStep, 1);
        // Keeps the two forms of the reference together: the stored time must equal the one
        // computed from step and fraction, here 10 plus the fraction times 20.
        EXPECT_DOUBLE_EQ(o.refTime, mfGetTimeInTimestep(2, 1, o.refRelativeTime));
    });
}

// The drag runs from 12, in step (2, 1), to 41, in step (3, 2). The range takes both steps whole,
// and the press also sets the reference.
TEST_F(GeneralOptionsTest, ADragOnTheUpperBandSelectsTheStepsItCrosses) {
    inProgram([&] {
        tenTwentyThirty();
        ModpathGeneralOptions& o = *mpGeneralOptions;
        // Reference 30 and stop time 20 are chosen to differ from what the press should give, so
        // both changes can be seen.
        o.refPeriod = 3, o.refStep = 1, o.refTime = 30.0;
        o.stopAtMaxTime = 1, o.maxTrackingTime = 20.0;
        // The starting value -1 cannot pass for an expected result, in particular not for the stop
        // time of 0.
        double refAtPress = -1.0, maxAtPress = -1.0, pressed = 0.0;
        zuvtest::IdleScript script({
            shown([&] {
                // Computed inside the step because the mapping between pixel and time needs the
                // canvas of the open dialog.
                pressed = pixelTime(12.0);
                press(12.0, 0.4);
            }),
            act([&] {
                // Read after the press and before any movement: the press alone places the
                // reference and sets the stop time to 0.
                refAtPress = mpiGeneralWork.refTime;
                maxAtPress = mpiGeneralWork.maxTrackingTime;
                moveTo(30.0, 0.4);
            }),
            act([] { moveTo(41.0, 0.4); }),
            act([] { release(41.0, 0.4); }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        // Two tolerances on purpose: a pixel can miss the time 12 by up to half a unit here, but
        // the reference must match the time of that pixel almost exactly.
        EXPECT_NEAR(pressed, 12.0, 0.5);
        EXPECT_NEAR(refAtPress, pressed, 1e-9);
        EXPECT_EQ(maxAtPress, 0.0);
        EXPECT_EQ(std::vector<int>({o.beginPeriod, o.beginStep, o.endPeriod, o.endStep}),
                  std::vector<int>({2, 1, 3, 2}));
        EXPECT_EQ(o.refPeriod, 2);
        EXPECT_EQ(o.refStep, 1);
        EXPECT_NEAR(o.refTime, pressed, 1e-9);
        EXPECT_EQ(o.maxTrackingTime, 0.0);
    });
}

// The stop time is stored as a length from the reference. When the reference moves, that length
// has to change so that the stop stays at the same absolute time.
TEST_F(GeneralOptionsTest, TheReferenceDragKeepsTheStopTimeAndTheStopDragMovesIt) {
    inProgram([&] {
        tenTwentyThirty();
        ModpathGeneralOptions& o = *mpGeneralOptions;
        o.refPeriod = 2, o.refStep = 1, o.refTime = 10.0;
        // Reference 10 plus 20 puts the stop mark at time 30.
        o.stopAtMaxTime = 1, o.maxTrackingTime = 20.0;
        double movedTo = 0.0, stoppedAt = 0.0, refAfter = 0.0, stopAfterReference = 0.0;
        zuvtest::IdleScript script({
            shown([] { press(10.0, 0.75); }),
            act([] { moveTo(16.0, 0.75); }),
            act([&] {
                // The expected time is that of the release position, 20, not of the last move at
                // 16.
                movedTo = pixelTime(20.0);
                release(20.0, 0.75);
            }),
            act([&] {
                refAfter = mpiGeneralWork.refTime;
                // Turns the stored length into an absolute time; with the reference near 20 it has
                // to be near 10 for the sum to remain 30.
                stopAfterReference = mpiGeneralWork.refTime + mpiGeneralWork.maxTrackingTime;
                // The stop mark is still at 30, so a press there takes hold of it and not of the
                // reference near 20.
                press(30.0, 0.75);
            }),
            act([] { moveTo(50.0, 0.75); }),
            act([&] {
                // The drag goes out to 50 and is released at 45, so the stop has to follow the way
                // back too.
                stoppedAt = pixelTime(45.0);
                release(45.0, 0.75);
            }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_NEAR(refAfter, movedTo, 1e-9);
        EXPECT_NEAR(stopAfterReference, 30.0, 1e-9);
        EXPECT_NEAR(o.refTime, movedTo, 1e-9);
        EXPECT_EQ(o.refPeriod, 2);
        EXPECT_NEAR(o.refTime + o.maxTrackingTime, stoppedAt, 1e-9);
    });
}

TEST_F(GeneralOptionsTest, TheAxisTicksPeriodsAndSteps) {
    tenTwentyThirty();
    // Fills the working values from the options, which opening the dialog would otherwise do; the
    // drawing depends on them.
    mpiLoadGeneralWork();
    // Stands in for the canvas, 400 by 100, and has to exist before the drawing call it records.
    CanvasRecorder rec(400, 100);
    mpiDrawStressPeriodAxis();
    // Vertical segments by their y span, as times.
    std::vector<double> periodTicks, stepTicks;
    const auto calls = rec.calls;
    // The margin is 5 percent of the width, 20 pixels, plus half a pixel, which leaves 400 - 41 =
    // 359 for the 60 units of time. For x = 200.5 the formula below gives 179.5 / 359 * 60 = 30.
    const double a = 0.05 * 400, m = a + 0.5, d = 400 - 2 * m;
    // Starts at 1 because each call is compared with the one before it.
    for (std::size_t n = 1; n < calls.size(); ++n) {
        // Keeps the vertical segments: a move followed by a line to the same x.
        if (calls[n].op != "line" || calls[n - 1].op != "move" || calls[n].a != calls[n - 1].a) continue;
        const double t = (calls[n].a - 0.5 - m) / d * 60.0;
        // Sorted, so it does not matter whether a tick is drawn upward or downward.
        const double top = std::min(calls[n].b, calls[n - 1].b), bottom = std::max(calls[n].b, calls[n - 1].b);
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        // On a height of 100 the period ticks run from 25 to 55 and the step ticks from 30 to 50.
        // Rounding to six decimals removes the noise of the mapping, so the lists can be compared
        // exactly.
        if (near(top, 25.0) && near(bottom, 55.0)) periodTicks.push_back(std::round(t * 1e6) / 1e6);
        if (near(top, 30.0) && near(bottom, 50.0)) stepTicks.push_back(std::round(t * 1e6) / 1e6);
    }
    EXPECT_EQ(periodTicks, (std::vector<double>{0, 10, 30, 60}));
    // Only bounds inside a period get a step tick; 10 and 30, where periods meet, appear as period
    // ticks alone.
    EXPECT_EQ(stepTicks, (std::vector<double>{5, 40, 50}));
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(rec.count("clear"), 1);
}

TEST_F(GeneralOptionsTest, AnAxisWithoutLengthIsDrawnEmptyAndWarnedAboutOnce) {
    // Periods of length 0 still have steps, but the range runs from 0 to 0, which would put a zero
    // span under the division in the mapping.
    periods({{0.0, 2}, {0.0, 1}});
    mpiLoadGeneralWork();
    {
        // The block ends the recorder before the real dialog opens.
        CanvasRecorder rec(400, 100);
        mpiDrawTimeLine();
        EXPECT_EQ(rec.count("line"), 0);
        EXPECT_EQ(rec.count("rect"), 0);
        // No span: every pixel is the first time and every time the margin.
        EXPECT_EQ(mpiPixelToTime(300), 0.0);
        // 20 is the left margin, 5 percent of the width of 400.
        EXPECT_EQ(mpiTimeToPixel(5.0), 20);
    }
    inProgram([&] {
        zuvtest::MessageLog log;
        // Both arrows and the forced repaint give the dialog further occasions to warn, yet a
        // single message may come.
        zuvtest::IdleScript script({
            shown([] { zuvtest::clickItem(kDialog, 8); }),
            act([] { zuvtest::clickItem(kDialog, 7); }),
            act([] { InvalidateRect(GetParent(canvas()), nullptr, TRUE); }),
            act(ok),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(log.texts(),
                  std::vector<std::string>{"There is no difference between your beginning time and ending time."});
    });
}

// The bar is drawn by exclusive or, so drawing the same one twice gives the old pixels back. That
// works only if each new bar first takes away precisely the one before.
TEST_F(GeneralOptionsTest, TheRangeBarIsErasedByTheNextOnePixelForPixel) {
    inProgram([&] {
        tenTwentyThirty();
        // Both start false, so a script that did not run cannot pass.
        bool same = false, changed = false;
        zuvtest::IdleScript script({
            shown([&] {
                RECT r{};
                GetClientRect(canvas(), &r);
                // Reads the whole canvas, since leftovers could lie anywhere along the bar.
                const auto picture = [&] {
                    std::vector<std::uint32_t> pixels;
                    for (int y = 0; y < r.bottom; ++y)
                        for (int x = 0; x < r.right; ++x) pixels.push_back(zuvtest::canvasPixel(kDialog, kCanvas, x, y));
                    return pixels;
                };
                const std::vector<std::uint32_t> before = picture();
                const MpGeneralWork& g = mpiGeneralWork;
                // Moves the bar from the opening range of 0 to 60 to 10 to 50; the check on
                // changed makes sure that something was drawn at all.
                mpiDrawTimeRangeBar(10.0, 50.0, true);
                changed = picture() != before;
                // Going back to the opening range must restore every pixel. The working range was
                // not altered by the call before, so g still holds it.
                mpiDrawTimeRangeBar(g.beginTime, g.endTime, true);
                same = picture() == before;
                ok();
            }),
        });
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(changed);
        EXPECT_TRUE(same);
    });
}

TEST_F(GeneralOptionsTest, TheFitFollowsFewerPeriodsAndFewerSteps) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, int>> before, after;
        // Pairs of period and step, both counted from 1.
        int begin[2], end[2], ref[2];
        double relative;
        int wantBegin[2], wantEnd[2], wantRef[2];
    };
    // In the first case the end (5, 3) and the reference (5, 2) both name a lost period and go to
    // the last step left, (3, 4). In the third, steps 4, 5 and 3 of period 2 all come down to step
    // 2, the last one it still has.
    const std::vector<Case> cases = {
        {"five periods become three",
         {{10, 2}, {10, 2}, {10, 4}, {10, 1}, {10, 3}},
         {{10, 2}, {10, 2}, {10, 4}},
         {1, 2}, {5, 3}, {5, 2}, 0.5,
         {1, 2}, {3, 4}, {3, 4}},
        {"a period without steps spans one",
         {{10, 2}, {12, 6}},
         {{10, 2}, {12, 0}},
         {1, 1}, {2, 5}, {2, 3}, 0.5,
         {1, 1}, {2, 1}, {2, 1}},
        {"the end period loses steps",
         {{10, 2}, {12, 6}},
         {{10, 2}, {12, 2}},
         {2, 4}, {2, 5}, {2, 3}, 0.25,
         {2, 2}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        periods(c.before);
        ModpathGeneralOptions& o = *mpGeneralOptions;
        o.beginPeriod = c.begin[0], o.beginStep = c.begin[1];
        o.endPeriod = c.end[0], o.endStep = c.end[1];
        o.refPeriod = c.ref[0], o.refStep = c.ref[1], o.refRelativeTime = c.relative;
        // Reference time and fraction agree before the periods change, so a mismatch afterwards
        // comes from the fit.
        o.refTime = mfGetTimeInTimestep(c.ref[0], c.ref[1], c.relative);
        // The periods are exchanged behind the options, which now may name periods and steps that
        // no longer exist until the fit below.
        mfDeleteAllSP(3);
        StressPeriod* last = nullptr;
        for (const auto& [length, steps] : c.after) ASSERT_NE(last = mfInsertSP(last, length, steps, 1.0, 0.0, 0, 3), nullptr);
        mpFitGeneralOptionsToStressPeriods();
        EXPECT_EQ(std::vector<int>({o.beginPeriod, o.beginStep, o.endPeriod, o.endStep, o.refPeriod, o.refStep}),
                  std::vector<int>({c.wantBegin[0], c.wantBegin[1], c.wantEnd[0], c.wantEnd[1], c.wantRef[0],
                                    c.wantRef[1]}));
        // The fraction survives while the step changes: in the last case 0.25 of step (2, 2), from
        // 16 to 22, gives 17.5.
        EXPECT_DOUBLE_EQ(o.refTime, mfGetTimeInTimestep(c.wantRef[0], c.wantRef[1], c.relative));
    }
}

// Shows that the fit is not left to the general options dialog: closing the flow model's Basic
// package dialog is enough.
TEST_F(GeneralOptionsTest, TheBasicPackageDialogFitsTheOptionsWhenItCloses) {
    inProgram([&] {
        periods({{10, 2}, {10, 2}, {10, 4}, {10, 1}, {10, 3}});
        mpModelDefined = 1;
        ModpathGeneralOptions& o = *mpGeneralOptions;
        o.endPeriod = 5, o.endStep = 3;
        // Four periods of 10 come before the fifth, so its first step starts at 40.
        o.refPeriod = 5, o.refStep = 1, o.refRelativeTime = 0.0, o.refTime = 40.0;
        // Two periods go from the list, as the stress periods dialog would.
        StressPeriod* fourth = mfStressPeriods->next->next->next;
        // The fifth goes first, because it is reached through the fourth, which must still exist
        // then.
        mfDeleteSP(fourth->next);
        mfDeleteSP(fourth);
        zuvtest::IdleScript script({zuvtest::whenShown(111, [] { zuvtest::clickItem(111, 1); })});
        // Starts at 1, so the 0 checked below has to be written by the dialog.
        BYTE cancelled = 1;
        mfBasicPackageDialog(&cancelled);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(std::vector<int>({o.endPeriod, o.endStep, o.refPeriod, o.refStep}), std::vector<int>({3, 4, 3, 4}));
        // Period 3 runs from 20 to 30 in four steps of 2.5; the start of the fourth is 20 + 3 *
        // 2.5 = 27.5.
        EXPECT_DOUBLE_EQ(o.refTime, 27.5);
    });
}

TEST_F(GeneralOptionsTest, ThePublishedSampleShowsItsOptionsAndOkKeepsThem) {
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-t1.rsp");
    inProgram([&] {
        const std::vector<std::string> messages = readPublishedSample();
        ASSERT_TRUE(mpModelDefined) << ::testing::PrintToString(messages);
        // A copy, not a reference, because OK writes into the same object.
        const ModpathGeneralOptions before = *mpGeneralOptions;

        // The axis: periods of 182500, 10950 (8 steps doubling) and 456250.
        mpiLoadGeneralWork();
        {
            CanvasRecorder rec(1000, 100);
            mpiDrawStressPeriodAxis();
            // The sum of the three periods: 182500 + 10950 + 456250.
            const double span = 649700.0;
            std::vector<double> periodTicks, stepTicks;
            // A copy: the mapping below asks the recorder for the canvas size.
            const std::vector<CanvasCall> calls = rec.calls;
            for (std::size_t n = 1; n < calls.size(); ++n) {
                const CanvasCall &from = calls[n - 1], &to = calls[n];
                if (to.op != "line" || from.op != "move" || to.a != from.a) continue;
                // Turns x back into a time with the drawing's own mapping of both ends, so the
                // margin need not be known here.
                const double t = (to.a - mpiDrawX(0.0)) / (mpiDrawX(span) - mpiDrawX(0.0)) * span;
                (std::fabs(std::min(to.b, from.b) - 25.0) < 1e-9 ? periodTicks : stepTicks).push_back(t);
            }
            const std::vector<double> periods = {0, 182500, 193450, 649700};
            ASSERT_EQ(periodTicks.size(), periods.size());
            for (std::size_t n = 0; n < periods.size(); ++n) EXPECT_NEAR(periodTicks[n], periods[n], 1e-6) << n;
            // Eight steps have seven bounds between them, and the other two periods add none.
            ASSERT_EQ(stepTicks.size(), 7u);
            // With steps that double, the first k of eight take (2^k - 1) / 255 of the period: for
            // k = 3 that is 7 / 255 of 10950, about 300.6, so the tick stands near 182800.6.
            for (int k = 1; k <= 7; ++k)
                EXPECT_NEAR(stepTicks[static_cast<std::size_t>(k - 1)], 182500.0 + 10950.0 * ((1 << k) - 1) / 255.0,
                            1e-6)
                    << k;
        }

        // Starts at -1, so a selection that was not read cannot pass for a valid one.
        std::int32_t direction = -1, budget = -1;
        std::string fields;
        bool stopOff = false, balanceOn = false;
        zuvtest::IdleScript script({shown([&] {
            tkGetSelection(kDialog, 30, &direction);
            tkGetSelection(kDialog, 57, &budget);
            for (int id : {11, 12, 17, 13, 26, 25, 27, 36, 39, 41, 64}) fields += shownText(id) + "|";
            // Set to 1 beforehand, so the 0 expected for box 53 must come from the dialog.
            std::int8_t flag = 1;
            tkGetCheck(kDialog, 53, &flag);
            stopOff = flag == 0;
            tkGetCheck(kDialog, 62, &flag);
            balanceOn = flag == 1;
            ok();
        })});
        pick(10);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(direction, 1);
        EXPECT_EQ(budget, 1);
        EXPECT_TRUE(stopOff);
        EXPECT_TRUE(balanceOn);
        // The reference fits its step: step 4 runs from about 182800.6 to 183144.1, and 182865
        // lies 64.4 of 343.5 into it, which is shown as 0.19.
        EXPECT_EQ(fields, "1|1|0.0 |3|1|649700.0 |2|4|0.19|182865.0|0.100|");
        const ModpathGeneralOptions& after = *mpGeneralOptions;
        EXPECT_EQ(after.trackBackward, before.trackBackward);
        EXPECT_EQ(std::vector<int>({after.beginPeriod, after.beginStep, after.endPeriod, after.endStep,
                                    after.refPeriod, after.refStep}),
                  std::vector<int>({1, 1, 3, 1, 2, 4}));
        // Relative tolerance, about 0.0002 here: the stored time must keep its full precision, not
        // the one decimal shown in the field.
        EXPECT_NEAR(after.refTime, before.refTime, 1e-9 * before.refTime);
        EXPECT_EQ(after.stopAtMaxTime, before.stopAtMaxTime);
        EXPECT_EQ(after.budgetFileOption, before.budgetFileOption);
        EXPECT_EQ(after.checkBalance, before.checkBalance);
        EXPECT_DOUBLE_EQ(after.balanceTolerance, before.balanceTolerance);
    });
}

}  // namespace
}  // namespace general_options_dialog_test
