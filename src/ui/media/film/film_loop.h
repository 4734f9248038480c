// Film loops: the Film Loop dialog that records the current object's
// animation into a temporary AVI file and plays it back, the options
// dialog that says what is animated, and the frames themselves. The
// options and the arithmetic behind them are in work/media/film.
#pragma once

#include "work/media/film/film_options.h"

struct DataSet;
struct DataSetList;

// Dialog 86, until Done.
void flFilmLoopDialog();
// Records the frames of the current options into the temporary AVI file:
// 0 when a film was made, 1 otherwise.
int flCreateFilmLoop();
// The frame timer's callback, and the show of one frame for Step and the
// frame controls: 0 when no frame was due.
int flPlayNextFrame();
// After each recorded frame: the frame controls show the next number.
void fliAdvanceRecordedFrame();

// Dialog 87: true after OK with the frame times computed.
bool flFilmLoopOptionsDialog();
void fliSetTimeRange(DataSet* scalar, DataSet* vector, bool is2D, bool reset);
void fliShowDataSetNames(DataSet* scalar, DataSet* vector);
void fliUpdateOptionsControls(DataSet* scalar, DataSet* vector, bool is2D, bool haveSections, int flowChoice);
void fliDrawTimeLine(DataSet* dataSet);
void fliDrawTimeSelection(bool erase, DataSet* dataSet);
double fliTimeAtCanvasX(DataSet* dataSet, int x);

int fliMakeSteadyFrames(DataSet* scalar);
int fliMakeTransientFrames(DataSet* scalar, DataSet* vector);
void fliDrawIsoValueLabel(const char* name, double value);
// Mode 1 builds the clock for n frames, 2 frees it, 0 draws frame `frame`.
void fliDrawClock(int mode, int n, int frame, double time);

// ---- What the three parts share ------------------------------------------------------------

// The object of the current module that a film loop animates.
struct FlObject {
    int module = 0;           // 3 TIN, 6 2D mesh, 7 2D grid, 9 3D mesh, 10 3D grid; 0 none
    bool is2D = false;
    bool exists = false;      // the module has an object to animate
    DataSetList* scalars = nullptr;
    DataSetList* vectors = nullptr;
    DataSet* scalar() const;
    DataSet* vector() const;
};
FlObject fliCurrentObject();
// Particles are on show: they take the place of the timed data set.
bool fliParticlesDisplayed();

constexpr int kFilmLoopDialog = 86;
constexpr int kFilmOptionsDialog = 87;

// Frees the stand-in data set of particles (flPlayback.particleTimes).
void fliFreeParticleTimes();
