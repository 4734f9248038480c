// The display of the current particle set: its pathlines as segments of a
// triangle list hung on the set (rebuilt only when the set's options or its
// chosen data set changed), its particles as point symbols, the legend of
// zone and termination codes, and the queries the scene, its extents, the
// legends and the shaded renderer ask of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/models/modpath/modpath_options.h"
#include "platform/types.h"

struct ParticleSet;
struct VwExtentsWalk;

// Set at each scene drawing while the current set is drawn in code colours
// with its legend option on.
extern BYTE ptCodeLegendShown;

// Rebuilds the current set's geometry when it is out of date (types 1, 2,
// 4 and 8): 1 when a set of such a type was looked at, 0 otherwise.
int ptUpdatePathlineGeometry();
// The rebuild itself for a set; nothing when neither dirty bit is set.
void ptiBuildPathlineGeometry(ParticleSet* set);
// Draws the current set: pathlines (not for endpoint and time-series sets),
// then the particle symbols. A value file that could not be read is
// reported once here, after the drawing.
void ptDisplayParticleSet();
void ptiDrawPathlines(ParticleSet* set);
void ptiDrawParticleSymbols(ParticleSet* set);

// What the scene does for particles: the geometry brought up to date, the
// set drawn, and the code legend flag set for the legends drawn after it.
void ptDrawCurrentParticleSet();
// Sets ptCodeLegendShown from the current set and the display switch.
void ptUpdateCodeLegendShown();

// One particle symbol: world position and palette colour.
struct PtSymbol {
    double x, y, z;
    int color;
};
// The symbols ptiDrawParticleSymbols draws, in drawing order (the visible
// cells filter applied).
void ptiCollectParticleSymbols(const ParticleSet* set, std::vector<PtSymbol>& out);

// The palette entry of a termination code: its last decimal digit d (sign
// kept) in the code colour of d + 2, as the legend lists -2 .. 2.
int ptiTerminateCodeColor(int terminateCode);
// The distinct start (mode 3) or end (mode 4) codes of the shown paths in
// order of first appearance; a code's colour is that of its position.
std::vector<int> ptiShownCodes(const ParticleSet* set, int colorMode);

// The code legend at the cursor (pixels, y downward); y moves up by the
// legend's height. Nothing unless a MODFLOW model exists, the legend flag
// is set and a set is current.
void ptDrawCodeLegend(int x, int* y);
// The legend's texts for the legend column's width, titles flagged.
void ptCodeLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context);

bool ptIsParticleDisplayOn();
// Index -1 the current set; outside 0 .. ptSetCount - 1 none.
ParticleSet* ptGetParticleSet(int index);
bool ptIsColorRampOn();
// Range of the values of every point of every path of the current set;
// untouched without a current set.
void ptGetDataRange(double* minimum, double* maximum);
// The chosen data set's name; null without a current set or chosen set.
const char* ptGetCurrentDataSetName();
// Colour (three doubles) of a pathline vertex for the shaded renderers.
double* ptGetPathlineShadeColor(double* out, double cosine, double value, int lit);

// The scene's extents: the eight corners of the current set's box when its
// geometry has segments.
bool ptWalkParticleExtents(VwExtentsWalk* walk);
// The particle colour legend's range and title (colour ramp mode).
bool ptColorLegendData(double* minimum, double* maximum, char* title, int titleSize);
