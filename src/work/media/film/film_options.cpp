/*
 * Holds the film loop's options and playback state, and does the arithmetic that recording and
 * playing need. Settings are read into the shared options; fliComputeFrameInfo then turns them and
 * the data set's steps into frame times, a frame count and a picture size. In playback,
 * fliFrameDue tells when a frame's time is up and fliStepPlaybackFrame picks the next one. The
 * remaining functions are pure layout helpers for the time line, the clock and the labels, and
 * work only from their arguments, apart from a palette lookup.
 */
#include "work/media/film/film_options.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <new>

#include "data/datasets/dataset.h"
#include "foundation/messages.h"
#include "foundation/palette.h"
#include "foundation/settings_file.h"
#include "work/media/flow/flow_particles.h"

// Not only input: for a transient film fliComputeFrameInfo writes frameTimes and frameCount back
// into it.
FilmLoopOptions flLoopOptions;
FilmLoopPlayback flPlayback;

namespace {

constexpr const char* kSection = "Film Loop Options";

std::int32_t steadyMilliseconds() {
    using namespace std::chrono;
    // Keeping 31 bits makes the count never negative; it falls back to 0 about every 24.8 days,
    // which fliFrameDue has to tolerate.
    return static_cast<std::int32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x7fffffff);
}

FlClockSource clockSource = steadyMilliseconds;

// A value out of range is replaced by the fallback, not moved to the nearest limit: a Size of 3
// becomes 50, not 5.
void readInt(const char* key, std::int32_t* field, std::int32_t low, std::int32_t high, std::int32_t fallback,
             const char* file) {
    std::int32_t v = fallback;
    if (!stReadInt(kSection, key, &v, file) || v < low || v > high) v = fallback;
    *field = v;
}

void readBool(const char* key, char* field, const char* file) {
    BYTE v = 0;
    if (!stReadBool(kSection, key, &v, file)) v = 0;
    *field = v ? 1 : 0;
}

}  // namespace

void flReadFilmLoopSettings(const char* file) {
    FilmLoopOptions& o = flLoopOptions;
    readInt("Display Mode", &o.frameDrawMode, 0, 1, 1, file);
    readInt("Size", &o.sizePercent, 5, 100, 50, file);
    readInt("Transient Or Steady State", &o.transient, 0, 1, 1, file);
    // Two is the least number of frames in which a sweep shows both its begin and its end.
    readInt("Number Of Frames", &o.frameCount, 2, INT32_MAX, 12, file);
    readBool("Animate Cutting Plane", &o.animatePlanes, file);
    readBool("Animate X Plane", &o.animateX, file);
    readBool("Animate Y Plane", &o.animateY, file);
    readBool("Animate Z Plane", &o.animateZ, file);
    readBool("Animate Iso-surface", &o.animateIso, file);
    readBool("Cap Below", &o.capBelow, file);
    readBool("Cap Above", &o.capAbove, file);
    readBool("Display Values", &o.displayValues, file);
    readBool("Display Clock", &o.displayClock, file);
    readInt("Match TS or Use Constant Interval", &o.useInterval, 0, 1, 0, file);
    readInt("Number Of Frames Between Time Steps", &o.framesBetween, 0, INT32_MAX, 0, file);
    double interval = 1.0;
    // NaN fails both comparisons and so takes the default too.
    if (!stReadDouble(kSection, "Time Interval", &interval, file) || !(interval >= 1e-7 && interval <= 1e37))
        interval = 1.0;
    o.timeInterval = interval;
    // These are not kept in the settings file, so each read resets them; begin and end time are
    // left untouched.
    o.dataChoice = 0;
    o.flowTrace = 0;
    o.frameTimes.clear();
    o.useScalar = o.useVector = 0;
}

// The keys must match those in flReadFilmLoopSettings letter for letter, or a saved value comes
// back as its default.
void flWriteFilmLoopSettings(const char* file) {
    const FilmLoopOptions& o = flLoopOptions;
    stWriteInt(kSection, "Display Mode", o.frameDrawMode, file);
    stWriteInt(kSection, "Size", o.sizePercent, file);
    stWriteInt(kSection, "Transient Or Steady State", o.transient, file);
    stWriteInt(kSection, "Number Of Frames", o.frameCount, file);
    stWriteBool(kSection, "Animate Cutting Plane", static_cast<BYTE>(o.animatePlanes), file);
    stWriteBool(kSection, "Animate X Plane", static_cast<BYTE>(o.animateX), file);
    stWriteBool(kSection, "Animate Y Plane", static_cast<BYTE>(o.animateY), file);
    stWriteBool(kSection, "Animate Z Plane", static_cast<BYTE>(o.animateZ), file);
    stWriteBool(kSection, "Animate Iso-surface", static_cast<BYTE>(o.animateIso), file);
    stWriteBool(kSection, "Cap Below", static_cast<BYTE>(o.capBelow), file);
    stWriteBool(kSection, "Cap Above", static_cast<BYTE>(o.capAbove), file);
    stWriteBool(kSection, "Display Values", static_cast<BYTE>(o.displayValues), file);
    stWriteBool(kSection, "Display Clock", static_cast<BYTE>(o.displayClock), file);
    stWriteInt(kSection, "Match TS or Use Constant Interval", o.useInterval, file);
    stWriteInt(kSection, "Number Of Frames Between Time Steps", o.framesBetween, file);
    stWriteDouble(kSection, "Time Interval", o.timeInterval, file);
}

char flIsFlowTraceAnimation() { return flLoopOptions.flowTrace; }

// ---- Frame times ----------------------------------------------------------------------------

std::vector<double> fliStepTimes(const DataSet* dataSet) {
    std::vector<double> times;
    if (dataSet)
        for (const DataSetTimeStep* s = dataSet->timeSteps; s; s = s->next) times.push_back(s->time);
    return times;
}

// Expects steps in rising order and leaves t in rising order too. With any result but fftOk, t is
// empty.
int fliComputeFrameTimes(const std::vector<double>& steps, const FilmLoopOptions& o, std::vector<double>& t) {
    t.clear();
    if (o.endTime < o.beginTime) return fftEndBeforeBegin;
    // A film longer than this is not a film anyone waits for; the limit also
    // keeps a tiny interval from asking for memory that cannot exist.
    constexpr double kMostFrames = 1e6;
    try {
        if (o.useInterval) {
            // Written as a negation so that NaN is refused along with zero and negative intervals.
            if (!(o.timeInterval > 0.0)) return fftBadInterval;
            // One frame per interval plus one at the end time. From 0 to 10 by 3 this is 5.33, so
            // 5 frames: 0, 3, 6, 9, 10. From 0 to 9 it is 4.9999, so 4 frames, and the end is not
            // doubled. Equal begin and end give one frame.
            const double count = (o.endTime - o.beginTime) / o.timeInterval + 1.9999;
            // Tested while still a double, because converting a huge value or NaN to int is
            // undefined.
            if (!(count < kMostFrames)) return fftTooMany;
            const int n = static_cast<int>(count);
            t.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n - 1; ++i) t[static_cast<std::size_t>(i)] = o.beginTime + i * o.timeInterval;
            // Set directly, so the film ends on the exact end time whatever the rounding or the
            // last, shorter gap.
            t[static_cast<std::size_t>(n - 1)] = o.endTime;
            return fftOk;
        }
        if (steps.size() < 2) return fftOneStep;
        const double between = o.framesBetween < 0 ? 0.0 : static_cast<double>(o.framesBetween);
        // Counted in doubles, since framesBetween may be as large as INT32_MAX and would overflow
        // an int. Three steps with 2 frames between give 2 * 3 + 1 = 7 frames.
        if (static_cast<double>(steps.size() - 1) * (between + 1.0) + 1.0 >= kMostFrames) return fftTooMany;
        const int fb = static_cast<int>(between);
        for (std::size_t s = 0; s < steps.size(); ++s) {
            t.push_back(steps[s]);
            if (s + 1 == steps.size()) break;
            const double a = steps[s], b = steps[s + 1];
            // Evenly spaced and without either end: between 0 and 10 with fb = 3 come 2.5, 5 and
            // 7.5.
            for (int k = 0; k < fb; ++k) t.push_back(a + (k + 1.0) / (fb + 1.0) * (b - a));
        }
        // Times outside the range are dropped, but the nearest one outside
        // is pulled onto the range's end when its neighbour lies inside.
        std::size_t front = 0;
        // With times 0, 2, 4 and a begin of 3, the 0 is dropped because 2 is not past the begin
        // either; then 2 becomes 3, leaving 3, 4. At least one time is kept.
        while (t.size() - front > 1 && t[front] < o.beginTime) {
            if (t[front + 1] <= o.beginTime) ++front;
            else t[front] = o.beginTime;
        }
        t.erase(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(front));
        while (t.size() > 1 && t.back() > o.endTime) {
            if (t[t.size() - 2] >= o.endTime) t.pop_back();
            else t.back() = o.endTime;
        }
        // A lone time is left when the range misses the steps altogether: steps 0 to 10 and a
        // range of 20 to 30 end as the single time 20.
        if (t.size() == 1) t[0] = std::min(std::max(t[0], o.beginTime), o.endTime);
        return fftOk;
    } catch (const std::bad_alloc&) {
        t.clear();
        return fftTooMany;
    }
}

// Call it once the options, begin and end time and graphics size are set, before recording. A
// steady film keeps the frame count chosen; a transient one gets it from the times computed here.
// False means the user has been told why.
bool fliComputeFrameInfo(DataSet* scalar, DataSet* vector) {
    FilmLoopOptions& o = flLoopOptions;
    FilmLoopPlayback& p = flPlayback;
    if (!o.transient) {
        p.lastFrame = o.frameCount;
        if (o.flowTrace) flSetFlowFrameCount(o.frameCount);
    } else {
        if (o.endTime < o.beginTime) {
            gnMessage(mkStop, "Begin time is greater than end time--unable to animate.");
            return false;
        }
        o.frameTimes.clear();
        DataSet* animated = o.dataChoice == 1 ? vector : scalar;
        // Particles stand in with a single step: nothing to animate.
        if (p.particleTimes) animated = p.particleTimes;
        std::vector<double> times;
        switch (fliComputeFrameTimes(fliStepTimes(animated), o, times)) {
            case fftOneStep:
                tkBeep();
                gnMessage(mkWarning, "Nothing to animate -- Only one timestep");
                return false;
            case fftBadInterval:
                gnMessage(mkWarning, "The time interval must be greater than 0.");
                return false;
            case fftTooMany:
                gnOutOfMemory("fliComputeFrameInfo");
                o.frameCount = 0;
                return true;
            // Only fftOk gets here, as an end before the begin was refused above.
            default: break;
        }
        o.frameTimes = std::move(times);
        o.frameCount = static_cast<std::int32_t>(o.frameTimes.size());
        p.lastFrame = o.frameCount;
    }
    // Multiplying before dividing keeps the percentage from vanishing in integer division;
    // fractions are cut, so 50 percent of 641 is 320.
    p.recordWidth = o.sizePercent * p.graphicsWidth / 100;
    p.recordHeight = o.sizePercent * p.graphicsHeight / 100;
    return true;
}

// Frames count from 0 here, so the last one, frames - 1, lands on end. Frame 3 of 5 from 0 to 10
// gives 7.5; a single frame gives begin.
double fliSweepValue(double begin, double end, int frame, int frames) {
    const double f = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0.0;
    return begin + f * (end - begin);
}

// ---- Playback ---------------------------------------------------------------------------------

int fliFramePeriod(int speed) { return speed < 1 ? INT_MAX : 1000 / speed; }

// Lets a caller drive playback from its own time; null brings the steady clock back.
void fliSetClockSource(FlClockSource source) { clockSource = source ? source : steadyMilliseconds; }

// Mode 0 restarts the wait and must come before the first poll, so that lastTick holds a reading
// of the current clock. Any other mode adds the time since the last call and returns 1 when a
// frame is due.
int fliFrameDue(int mode) {
    FilmLoopPlayback& p = flPlayback;
    const std::int32_t now = clockSource();
    if (mode == 0) {
        p.elapsed = 0;
        p.lastTick = now;
        return 0;
    }
    const std::int64_t passed = static_cast<std::int64_t>(now) - p.lastTick;
    p.lastTick = now;
    // A clock that wrapped or was exchanged can step back; that adds nothing. The 64-bit sum is
    // capped before it is narrowed.
    if (passed > 0) p.elapsed = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, p.elapsed + passed));
    if (p.elapsed >= fliFramePeriod(p.speed)) {
        // The excess is dropped, not carried over: at speed 15 the period is 66 ms, and a poll
        // after 200 ms yields one frame, not three.
        p.elapsed = 0;
        return 1;
    }
    return 0;
}

// Frames count from 1 here. Repeat mode 1 runs back and forth, and other modes start over at 1.
void fliStepPlaybackFrame(FilmLoopPlayback& p) {
    if (p.repeatMode == 1) {
        if (p.direction != 2) {
            if (p.currentFrame >= p.lastFrame) {
                // The end frame is not shown twice: with 3 frames the order is 1, 2, 3, 2, 1, 2.
                // The max keeps a one-frame film on frame 1.
                p.currentFrame = std::max(1, p.lastFrame - 1);
                p.direction = 2;
            } else {
                ++p.currentFrame;
            }
        } else {
            if (p.currentFrame <= 1) {
                p.currentFrame = std::min(2, std::max(1, p.lastFrame));
                p.direction = 1;
            } else {
                --p.currentFrame;
            }
        }
    } else {
        p.currentFrame = p.currentFrame < p.lastFrame ? p.currentFrame + 1 : 1;
    }
}

// ---- Time line ----------------------------------------------------------------------------------

int fliRound(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Leaves a margin of 5 percent on both sides. At w = 200 the line runs from 10 to 190, and the
// middle time falls on 100.
int fliTimeLineX(double t, double t0, double t1, int w) {
    const int m = fliRound(0.05 * w);
    const int length = w - 2 * m;
    // With a single time there is no span to divide by, so it sits at the line's left end.
    if (t1 == t0) return m;
    return fliRound((t - t0) / (t1 - t0) * length + m);
}

// The inverse of fliTimeLineX, using the same margin; the two must change together. At w = 200
// with steps from 0 to 10, x = 55 gives 2.5.
double fliTimeAtX(const std::vector<double>& steps, bool matchSteps, int x, int w) {
    if (steps.empty()) return 0.0;
    const double t0 = steps.front(), t1 = steps.back();
    const int m = fliRound(0.05 * w);
    const int length = w - 2 * m;
    double t;
    // Positions in the margins take the nearest end, so the result never leaves the steps' span.
    if (x <= m) t = t0;
    else if (x >= w - m || length <= 0) t = t1;
    else t = t0 + static_cast<double>(x - m) / length * (t1 - t0);
    if (matchSteps) {
        double best = steps.front();
        // Strictly nearer is required, so halfway between two steps the earlier one wins.
        for (double s : steps)
            if (std::fabs(s - t) < std::fabs(best - t)) best = s;
        t = best;
    }
    return t;
}

// Gives each tick 1 for a label above, 2 for below and 0 for none, and expects ticks from left to
// right. Ticks 10, 20, 30, 60 with widths of 20 and a space of 2 give 1, 2, 0, 1: the third would
// touch the first, so it is left out and the upper row stays next in turn.
std::vector<int> fliLayoutTimeLabels(const std::vector<int>& tickX, const std::vector<int>& widths, int space) {
    std::vector<int> side(tickX.size(), 0);
    bool above = true;
    bool anyAbove = false, anyBelow = false;
    int aboveRight = 0, belowRight = 0;
    for (std::size_t i = 0; i < tickX.size() && i < widths.size(); ++i) {
        const int half = widths[i] / 2;
        const int left = tickX[i] - half - space;
        const int right = tickX[i] + half;
        if (above) {
            if (!anyAbove || left > aboveRight) {
                side[i] = 1;
                anyAbove = true;
                aboveRight = right;
                above = false;
            }
        } else if (tickX[i] >= aboveRight && (!anyBelow || left > belowRight)) {
            side[i] = 2;
            anyBelow = true;
            belowRight = right;
            above = true;
        }
    }
    return side;
}

// ---- Clock and label -------------------------------------------------------------------------------

FlClock fliBuildClock(int w, int n, int textAscent) {
    FlClock c;
    const double W = w;
    const double r = 0.12 * W, s = 0.1 * W;
    c.squareX = W - r, c.squareY = 0.0, c.squareSize = r;
    c.boxX = W - r, c.boxY = r, c.boxWidth = r, c.boxHeight = 20.0;
    c.discX = W - (r / 10.0 + s), c.discY = r / 10.0, c.discSize = s;
    c.centreX = W - r / 2.0, c.centreY = r / 2.0;
    c.textX = static_cast<int>(W - r / 2.0);
    c.textY = static_cast<int>(textAscent / 2.0 + r + 10.0);
    // Without frames there are no hands, and back() and front() below need at least one.
    if (n < 1) return c;
    c.handX.resize(static_cast<std::size_t>(n));
    c.handY.resize(static_cast<std::size_t>(n));
    const double pi = 3.141592654;
    for (int i = 0; i < n; ++i) {
        // The n frames span one full turn in n - 1 steps: 5 frames stand at 0, 90, 180, 270 and
        // 360 degrees.
        const double a = n > 1 ? i * 2.0 * pi / (n - 1) : 0.0;
        c.handX[static_cast<std::size_t>(i)] = c.centreX + std::sin(a) * 0.035 * W;
        // Adding pi flips the cosine, so the first hand points toward smaller y, the side where
        // the square begins.
        c.handY[static_cast<std::size_t>(i)] = c.centreY + std::cos(a + pi) * 0.035 * W;
    }
    // The rounded pi would leave the last hand a hair off the first, so the full turn is closed by
    // copying.
    c.handX.back() = c.handX.front();
    c.handY.back() = c.handY.front();
    return c;
}

int fliClockOutlineColor(int background) {
    double red = 0.0, green = 0.0, blue = 0.0;
    gnGetPaletteColor(background, &red, &green, &blue);
    // Relative luminance of the sRGB primaries, close enough for a choice
    // between black and white.
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue >= 0.5 ? 1 : 0;
}

std::string fliIsoValueLabelText(const char* name, double value) {
    // Small values switch to an exponent, as three decimals would show them as zero: 0.00052
    // becomes 5.200E-04. Zero itself takes that form too.
    char text[64];
    std::snprintf(text, sizeof text, std::fabs(value) >= 0.001 ? "  %.3f" : "  %.3E", value);
    return std::string(name ? name : "") + text;
}
