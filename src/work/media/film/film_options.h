// What a film loop is made of before any frame is drawn: the options the
// user sets, the playback state, the settings kept between runs, the frame
// times, the pacing and order of playback, and the geometry of the time
// line, the clock and the value label. Everything here is arithmetic on
// these records; drawing and the dialogs live in ui/media/film.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataSet;

struct FilmLoopOptions {
    std::int32_t transient = 1;       // 1 frames step through time, 0 steady state
    std::int32_t frameCount = 12;     // steady: frames; transient: the frame times' count
    std::int32_t quality = 100;       // percent; the AVI gets quality x 100
    char animatePlanes = 0;
    char animateX = 0, animateY = 0, animateZ = 0;
    double planeBegin[3] = {0.0, 0.0, 0.0};
    double planeEnd[3] = {0.0, 0.0, 0.0};
    char animateIso = 0;
    char capBelow = 0, capAbove = 0;
    double isoBegin = 0.0, isoEnd = 0.0;
    double beginTime = 0.0, endTime = 0.0;
    std::int32_t useInterval = 0;     // 0 match time steps, 1 constant interval
    std::vector<double> frameTimes;   // transient frame times
    std::int32_t framesBetween = 0;
    double timeInterval = 1.0;
    std::int32_t frameDrawMode = 1;   // 0 wire frame, 1 shaded
    std::int32_t sizePercent = 50;    // 5..100 of the graphics window
    char displayClock = 0;
    char displayValues = 0;
    std::int32_t dataChoice = 0;      // 0 scalar, 1 vector, 2 both
    char useScalar = 0, useVector = 0;
    char flowTrace = 0;
};

struct FilmLoopPlayback {
    std::int32_t currentFrame = 1;
    std::int32_t lastFrame = 12;
    std::int32_t direction = 1;       // 1 forward, 2 backward
    std::int32_t repeatMode = 0;      // 0 start again at frame 1, 1 back and forth
    std::int32_t speed = 10;          // frames per second, 1..60
    std::int32_t stepping = 0;
    std::int32_t scrolling = 0;
    std::int32_t elapsed = 0;
    std::int32_t lastTick = 0;
    std::int32_t graphicsWidth = 0, graphicsHeight = 0;
    std::int32_t recordWidth = 0, recordHeight = 0;
    char mapElevations = 0;
    char resetPlaneDefaults = 1;
    char creating = 0;
    std::string tempAviPath;
    DataSet* particleTimes = nullptr;
};

extern FilmLoopOptions flLoopOptions;
extern FilmLoopPlayback flPlayback;

// Section "Film Loop Options" of the settings file; a key that is missing
// or out of range takes its default.
void flReadFilmLoopSettings(const char* file);
void flWriteFilmLoopSettings(const char* file);

// True while a steady film loop being recorded animates flow-trace
// particles: the shading pass then builds their data for each surface.
char flIsFlowTraceAnimation();

// ---- Frame times ----------------------------------------------------------------------------

enum FlFrameTimesResult : int {
    fftOk = 0,
    fftEndBeforeBegin = 1,  // the range runs backwards
    fftOneStep = 2,         // matched steps with fewer than two steps
    fftBadInterval = 3,     // a constant interval that is not above 0
    fftTooMany = 4,         // more frames than memory can hold
};
// The transient frame times of the options over the step times of the
// data set that is animated.
int fliComputeFrameTimes(const std::vector<double>& stepTimes, const FilmLoopOptions& options,
                         std::vector<double>& times);
// The step times of a data set, first to last (none for null).
std::vector<double> fliStepTimes(const DataSet* dataSet);
// Frame count, frame times and the recording size; false after the
// message when nothing can be animated.
bool fliComputeFrameInfo(DataSet* scalar, DataSet* vector);

// The value a steady film sweeps to in frame i of n (from begin in the
// first frame to end in the last).
double fliSweepValue(double begin, double end, int frame, int frames);

// ---- Playback ---------------------------------------------------------------------------------

// Mode 0 restarts the pacing, mode 1 says whether a frame is due now.
int fliFrameDue(int mode);
// The period between frames at the speed, in milliseconds.
int fliFramePeriod(int speed);
// The program clock in milliseconds; tests put their own in its place.
using FlClockSource = std::int32_t (*)();
void fliSetClockSource(FlClockSource source);
// Moves currentFrame on by the repeat mode.
void fliStepPlaybackFrame(FilmLoopPlayback& playback);

// ---- Time line ----------------------------------------------------------------------------------

// The x of a time on a time line of width w from t0 to t1.
int fliTimeLineX(double t, double t0, double t1, int w);
// The time at x; with matched steps the nearest step's time.
double fliTimeAtX(const std::vector<double>& stepTimes, bool matchSteps, int x, int w);
// Which side each step's label goes on (0 none, 1 above, 2 below), from
// the ticks' x, the labels' widths and the width of a space.
std::vector<int> fliLayoutTimeLabels(const std::vector<int>& tickX, const std::vector<int>& widths, int spaceWidth);
// round() with halves up, as the time line's geometry takes it.
int fliRound(double v);

// ---- Clock and label -------------------------------------------------------------------------------

struct FlClock {
    double squareX = 0, squareY = 0, squareSize = 0;
    double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    double discX = 0, discY = 0, discSize = 0;
    double centreX = 0, centreY = 0;
    int textX = 0, textY = 0;
    std::vector<double> handX, handY;  // one end point per frame
};
// The clock of a film of n frames on a canvas w wide; textAscent is the
// ascent of the time's text.
FlClock fliBuildClock(int w, int n, int textAscent);
// The colour of the clock's outer outlines, which lie on the picture's
// background: black (entry 1) on a light background, white (entry 0) on a
// dark one. The disc's outline, the hand and the time keep white on the
// clock's own darker fills.
int fliClockOutlineColor(int background);
// "name  value", the value in exponent form below 0.001.
std::string fliIsoValueLabelText(const char* name, double value);
