// What a film loop is before any frame is drawn: its frame times, the time
// line's geometry, the order and pacing of playback, the settings kept
// between runs, the clock and the iso value label.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "work/media/film/film_options.h"

namespace {

// Checks the film loop's calculations with plain numbers and no window: mostly tables of inputs
// and expected results run through one loop each. Frame times, time line positions, labels, sweep
// values and the clock are computed from arguments alone. The frame info, frame pacing and
// settings tests work on the globals flLoopOptions and flPlayback, so they copy what they change
// first and put it back last. The pacing test also replaces the clock source with a variable it
// sets by hand.
struct TimesCase {
    const char* what;
    std::vector<double> steps;
    // 0 takes the data set's own steps with framesBetween extra frames in each gap, 1 walks from
    // begin to end by interval.
    int useInterval;
    int framesBetween;
    double interval;
    double begin, end;
    int result;
    // Empty for each case that is refused, so a failing call must leave no times behind.
    std::vector<double> times;
};

TEST(FilmFrameTimes, MatchedStepsAndConstantIntervals) {
    // In the first case one frame between steps gives 0, 5, 10, 15, 20, and the range from 5 drops
    // the 0. With an interval of 2.5 up to 9, the step after 7.5 would be 10 and is cut to 9. An
    // interval of 1e-9 over 10 would need about 1e10 frames, more than a 32-bit int can count.
    const TimesCase cases[] = {
        {"a frame between steps, range from inside the first", {0, 10, 20}, 0, 1, 1, 5, 20, fftOk, {5, 10, 15, 20}},
        {"both ends clamped inside one interval", {0, 10, 20}, 0, 0, 1, 12, 18, fftOk, {12, 18}},
        {"the whole range", {0, 10, 20}, 0, 0, 1, 0, 20, fftOk, {0, 10, 20}},
        {"interval that fits", {0, 10}, 1, 0, 2.5, 0, 10, fftOk, {0, 2.5, 5, 7.5, 10}},
        {"interval with a short last step", {0, 9}, 1, 0, 2.5, 0, 9, fftOk, {0, 2.5, 5, 7.5, 9}},
        {"end before begin", {0, 10, 20}, 0, 0, 1, 20, 5, fftEndBeforeBegin, {}},
        {"one step", {4}, 0, 0, 1, 4, 4, fftOneStep, {}},
        {"an interval of 0", {0, 10}, 1, 0, 0.0, 0, 10, fftBadInterval, {}},
        {"more frames than anyone waits for", {0, 10}, 1, 0, 1e-9, 0, 10, fftTooMany, {}},
    };
    for (const TimesCase& c : cases) {
        FilmLoopOptions o;
        o.useInterval = c.useInterval;
        o.framesBetween = c.framesBetween;
        o.timeInterval = c.interval;
        o.beginTime = c.begin;
        o.endTime = c.end;
        std::vector<double> times;
        EXPECT_EQ(fliComputeFrameTimes(c.steps, o, times), c.result) << c.what;
        // Stops the test on a wrong count, since the loop below indexes both vectors by the same
        // i.
        ASSERT_EQ(times.size(), c.times.size()) << c.what;
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1e-12) << c.what;
    }
}

TEST(FilmFrameTimes, FrameInfoSetsTheRecordingSizeAndRefusesABackwardRange) {
    const FilmLoopOptions kept = flLoopOptions;
    const FilmLoopPlayback keptPlayback = flPlayback;
    flLoopOptions.transient = 0;
    flLoopOptions.frameCount = 5;
    flLoopOptions.sizePercent = 50;
    // The odd width shows the rounding: 50 % of 641 is 320.5 and is cut to 320.
    flPlayback.graphicsWidth = 641, flPlayback.graphicsHeight = 480;
    EXPECT_TRUE(fliComputeFrameInfo(nullptr, nullptr));
    // A loop that is not transient takes its last frame straight from frameCount, as frames count
    // from 1.
    EXPECT_EQ(flPlayback.lastFrame, 5);
    EXPECT_EQ(flPlayback.recordWidth, 320);
    EXPECT_EQ(flPlayback.recordHeight, 240);
    flLoopOptions.transient = 1;
    // Only a transient loop looks at the time range, so the backward one is set together with
    // transient = 1.
    flLoopOptions.beginTime = 20, flLoopOptions.endTime = 5;
    EXPECT_FALSE(fliComputeFrameInfo(nullptr, nullptr));
    flLoopOptions = kept;
    flPlayback = keptPlayback;
}

TEST(FilmFrameTimes, ASteadySweepRunsFromBeginToEnd) {
    std::vector<double> values;
    // The divisor is the number of gaps, 5 - 1, so frame 1 gives 1/4 and the last frame lands
    // exactly on the end value. Quarters are exact in binary, which allows the plain comparison.
    for (int i = 0; i < 5; ++i) values.push_back(fliSweepValue(0.0, 1.0, i, 5));
    EXPECT_EQ(values, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    // A sweep may run downward, and with two frames the second is already the end.
    EXPECT_EQ(fliSweepValue(3.0, -1.0, 1, 2), -1.0);
}

TEST(FilmTimeLine, TimesAtClicksAndTheirPlaces) {
    const std::vector<double> steps = {0, 10, 20};
    // Width 200: a margin of 10, an axis of 180 pixels.
    struct Click {
        int x;
        bool match;
        double time;
    } clicks[] = {
        {3, true, 0},      // left of the margin: the first step
        {10, false, 0},    // on the margin
        {50, true, 0},     // a time of 4.44 snaps to the nearer step
        {60, true, 10},    // and 5.56 to the other
        {110, true, 10},   // the middle step
        {108, false, 98.0 / 180 * 20},  // unmatched: the time itself
        {195, true, 20},   // right of the axis: the last step
    };
    // Inside the axis the time is (x - 10) / 180 * 20. With match set, it then moves to the
    // nearest step: x = 110 gives 11.1 and so 10.
    for (const Click& c : clicks)
        EXPECT_NEAR(fliTimeAtX(steps, c.match, c.x, 200), c.time, 1e-9) << c.x;
    EXPECT_EQ(fliTimeLineX(0, 0, 20, 200), 10);
    // The inverse mapping: 10 is half of the range, so 10 + 90 = 100.
    EXPECT_EQ(fliTimeLineX(10, 0, 20, 200), 100);
    EXPECT_EQ(fliTimeLineX(20, 0, 20, 200), 190);
    EXPECT_EQ(fliRound(2.5), 3);
    // Halves round up toward positive infinity, unlike std::round, which would give -3 here.
    EXPECT_EQ(fliRound(-2.5), -2);
}

// In the results 1 is a label above the line, 2 one below and 0 none.
TEST(FilmTimeLine, LabelsAlternateAndSkipWhereTheyCollide) {
    // Wide apart: above, below, above, below.
    EXPECT_EQ(fliLayoutTimeLabels({10, 60, 110, 160}, {20, 20, 20, 20}, 4), (std::vector<int>{1, 2, 1, 2}));
    // Crowded: the second tick lies under the first label and gets none
    // (the side stays below), the third goes below, the fourth above again;
    // the fifth would run into the fourth and the sixth into the third.
    EXPECT_EQ(fliLayoutTimeLabels({10, 15, 30, 45, 50, 55}, {30, 30, 30, 30, 30, 30}, 4),
              (std::vector<int>{1, 0, 2, 1, 0, 0}));
}

TEST(FilmPlayback, RepeatModesVisitFramesInOrder) {
    struct Case {
        // Repeat 1 runs back and forth without showing an end frame twice in a row, 0 jumps from
        // the last frame to the first. With a single frame both neighbours are out of range, so
        // playback has to stay on 1.
        int repeat, last;
        std::vector<int> frames;
    } cases[] = {
        {1, 3, {1, 2, 3, 2, 1, 2, 3}},
        {0, 3, {1, 2, 3, 1, 2}},
        {1, 4, {1, 2, 3, 4, 3, 2, 1}},
        {1, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        FilmLoopPlayback p;
        p.repeatMode = c.repeat;
        p.lastFrame = c.last;
        std::vector<int> seen;
        for (std::size_t k = 0; k < c.frames.size(); ++k) {
            // Recorded before the step, so the list begins with the frame a fresh playback starts
            // on.
            seen.push_back(p.currentFrame);
            fliStepPlaybackFrame(p);
        }
        EXPECT_EQ(seen, c.frames) << c.repeat << " " << c.last;
    }
}

// At namespace scope, so that the clock lambda can read it without a capture.
std::int32_t fakeNow = 0;

TEST(FilmPlayback, FramesAreDueOncePerPeriod) {
    // The period is 1000 / speed in whole milliseconds: 16.67 becomes 16. A speed of 0 must not
    // divide and gives the longest period instead.
    EXPECT_EQ(fliFramePeriod(60), 16);
    EXPECT_EQ(fliFramePeriod(1), 1000);
    EXPECT_EQ(fliFramePeriod(0), INT32_MAX);
    const FilmLoopPlayback kept = flPlayback;
    fliSetClockSource([] { return fakeNow; });
    flPlayback.speed = 60;
    fakeNow = 1000;
    // An argument of 0 starts the count at the current time, here 1000, so the first frame is due
    // at 1016.
    fliFrameDue(0);
    fakeNow = 1015;
    EXPECT_EQ(fliFrameDue(1), 0);
    fakeNow = 1016;
    EXPECT_EQ(fliFrameDue(1), 1);
    fakeNow = 1020;
    EXPECT_EQ(fliFrameDue(1), 0);  // counting starts again from the frame shown
    flPlayback.speed = 1;
    // 1003 ms after the frame shown at 1016, but only 999 after the call at 1020. A call that
    // finds no frame due must therefore leave the start of the count alone.
    fakeNow = 2019;
    EXPECT_EQ(fliFrameDue(1), 1);
    fliSetClockSource(nullptr);
    flPlayback = kept;
}

TEST(FilmSettings, OutOfRangeValuesTakeTheDefaultsAndWrittenOnesReadBack) {
    zuvtest::ScratchDir dir;
    const std::string file = (dir.path() / "film.ini").string();
    const FilmLoopOptions kept = flLoopOptions;
    struct Case {
        const char* text;
        int frames, size, mode;
        double interval;
    } cases[] = {
        {"Number Of Frames=30\n", 30, 50, 1, 1.0},
        {"Number Of Frames=1\nSize=4\nDisplay Mode=2\nTime Interval=0\n", 12, 50, 1, 1.0},
        {"Size=100\nDisplay Mode=0\nTime Interval=2.5\n", 12, 100, 0, 2.5},
        {"Size=101\nTime Interval=1e38\n", 12, 50, 1, 1.0},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is read, and each case overwrites the one before.
        std::ofstream(file) << "[Film Loop Options]\n" << c.text;
        flReadFilmLoopSettings(file.c_str());
        EXPECT_EQ(flLoopOptions.frameCount, c.frames) << c.text;
        EXPECT_EQ(flLoopOptions.sizePercent, c.size) << c.text;
        // The last case names no display mode and expects 1 although the case before it left 0: a
        // missing key takes the default, not the current value.
        EXPECT_EQ(flLoopOptions.frameDrawMode, c.mode) << c.text;
        EXPECT_EQ(flLoopOptions.timeInterval, c.interval) << c.text;
    }
    flLoopOptions.transient = 0;
    flLoopOptions.frameCount = 7;
    flLoopOptions.animateY = 1;
    flLoopOptions.capAbove = 1;
    flLoopOptions.useInterval = 1;
    flLoopOptions.framesBetween = 3;
    // 0.125 is exact in binary and short in decimal, so it can survive the text file unchanged and
    // be compared with EXPECT_EQ.
    flLoopOptions.timeInterval = 0.125;
    flLoopOptions.dataChoice = 2;
    const FilmLoopOptions written = flLoopOptions;
    flWriteFilmLoopSettings(file.c_str());
    // Cleared in between, so that the values compared below can only come from the file.
    flLoopOptions = FilmLoopOptions{};
    flReadFilmLoopSettings(file.c_str());
    EXPECT_EQ(flLoopOptions.transient, written.transient);
    EXPECT_EQ(flLoopOptions.frameCount, written.frameCount);
    EXPECT_EQ(flLoopOptions.animateY, written.animateY);
    EXPECT_EQ(flLoopOptions.capAbove, written.capAbove);
    EXPECT_EQ(flLoopOptions.useInterval, written.useInterval);
    EXPECT_EQ(flLoopOptions.framesBetween, written.framesBetween);
    EXPECT_EQ(flLoopOptions.timeInterval, written.timeInterval);
    EXPECT_EQ(flLoopOptions.dataChoice, 0);  // a choice of the dialog, not kept
    flLoopOptions = kept;
}

TEST(FilmClock, HandPointsUpInTheFirstAndLastFrame) {
    const FlClock c = fliBuildClock(400, 5, 10);
    // The checks below index up to hand 4, so a wrong size must stop the test here.
    ASSERT_EQ(c.handX.size(), 5u);
    EXPECT_DOUBLE_EQ(c.centreX, 400 - 24.0);
    EXPECT_DOUBLE_EQ(c.centreY, 24.0);
    // Five frames make four quarter turns, so frames 0 and 4 share the upright position, with the
    // hand's tip at (376, 10).
    for (std::size_t i : {std::size_t{0}, std::size_t{4}}) {
        EXPECT_NEAR(c.handX[i], c.centreX, 1e-9);
        EXPECT_NEAR(c.handY[i], c.centreY - 14.0, 1e-9);  // screen y grows downward
    }
    // A quarter turn on: the hand points right.
    EXPECT_NEAR(c.handX[1], c.centreX + 14.0, 1e-6);
    EXPECT_NEAR(c.handY[1], c.centreY, 1e-6);
    EXPECT_EQ(c.textY, static_cast<int>(5 + 48 + 10));
    // One frame leaves no gap between frames to divide the turn by, and still gets its hand.
    EXPECT_EQ(fliBuildClock(400, 1, 10).handX.size(), 1u);
}

TEST(FilmLabel, SmallValuesInExponentForm) {
    EXPECT_EQ(fliIsoValueLabelText("head", 0.0005), "head  5.000E-04");
    // The limit itself still uses the fixed form with three decimals. Size is judged without the
    // sign, or -12.5 would count as small.
    EXPECT_EQ(fliIsoValueLabelText("head", 0.001), "head  0.001");
    EXPECT_EQ(fliIsoValueLabelText("head", -12.5), "head  -12.500");
    EXPECT_EQ(fliIsoValueLabelText("head", 0.0), "head  0.000E+00");
}

}  // namespace
