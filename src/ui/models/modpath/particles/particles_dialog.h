// The Particles/Paths dialog: importing, choosing and deleting particle
// sets, and the display options of the current set, with a time ruler and
// a particle ruler on which the user drags out the time window and the
// range of paths drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParticleSet;

// Dialog 235 and the controls the rulers and the option transfer share.
constexpr int kPtDialog = 235;
constexpr int kPtTimeRuler = 21;
constexpr int kPtParticleRuler = 31;
constexpr int kPtBeginTimeEdit = 23;
constexpr int kPtEndTimeEdit = 25;
constexpr int kPtBeginParticleEdit = 33;
constexpr int kPtEndParticleEdit = 35;

// Runs the dialog until OK or Cancel.
void ptParticlesPathsDialog();

// Option transfer between the current set and the controls.
// Binds "Display particles/paths" and shows the current set.
void ptiInitDisplayControls();
void ptiLoadDialogValues();
// Reads the controls into the current set and marks what the display must
// rebuild; nothing without a current set.
void ptiStoreDialogValues();
void ptiFillParticleSetList();
void ptiFillDataSetList();

// ---- Rulers -----------------------------------------------------------------------------

// The distinct times of the current time-series set, ascending.
extern std::vector<double> ptSeriesTimes;
extern int ptSeriesTimeCount;

// Collects the distinct times (closer than 0.001 counts as one) of the
// current set's filled points into ptSeriesTimes, ascending; their count.
int ptiCollectSeriesTimes();

// One mark of a ruler: a tick at column x, or a label centred there.
struct PtRulerTick {
    int x;
    bool major;
};
struct PtRulerLabel {
    std::string text;
    int x;  // centre
    int y;  // baseline
};
// What a ruler of width x height pixels shows for a set: its value range,
// the ticks and the labels that fit.
struct PtRulerLayout {
    double lo = 0.0;
    double hi = 0.0;
    bool showsRange = false;  // false: no span, or an endpoint set's time ruler
    std::vector<PtRulerTick> ticks;
    std::vector<PtRulerLabel> labels;
};
// The layout of ruler kPtTimeRuler or kPtParticleRuler for the set; label
// widths come from the toolkit's font.
PtRulerLayout ptiLayoutRuler(const ParticleSet* set, int ruler, int width, int height);

// The values of a ruler's two edits as the dialog holds them (begin and
// end time, or begin and end particle).
void ptiRulerRangeValues(int ruler, double* from, double* to);
// Clears and draws ruler 21 (time) or 31 (particles) of the current set
// with the range of its two edits. setIndex is the set's place in the list.
void ptiDrawRuler(int ruler, int setIndex);
// Highlights from..to of a ruler spanning lo..hi in exclusive-or; with
// erase the range highlighted last on that ruler goes first.
void ptiDrawRangeBar(int erase, int ruler, double from, double to, double lo, double hi);
// The rectangle highlighted last (x, y, width, height) and its ruler.
void ptiLastRangeBar(int* ruler, int* x, int* y, int* width, int* height);
// The value under column x of the ruler, between lo and hi.
double ptiRulerPositionToValue(int ruler, double lo, double hi, int x);
// The same for a ruler of the given width.
double ptiRulerValueAt(int width, double lo, double hi, int x);
// Clears both ruler canvases (when the last set is gone).
void ptiClearRangeBars();

// The Import command: the kind of file, the file, the reader. Nonzero when
// a set was added (it is then current).
int ptImportParticles();
