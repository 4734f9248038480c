// The plot axes: a box of labelled, ticked axes around the scene in 3D.
// The twelve edges of an axis-aligned box that encloses what is shown can
// each carry a line, ticks, tick numbers and a title; they are built as
// segment lists and drawn like every other object, so they turn, zoom and
// export with the scene.
//
// Dimensions are 0 x, 1 y, 2 z. Axis i runs along dimension i / 4 from the
// minimum to the maximum of that dimension; bit 0 of i % 4 puts it at the
// maximum of the first other dimension, bit 1 at the maximum of the second
// (x: y then z; y: x then z; z: x then y). Axes 0, 4 and 8 meet at the
// minimum corner.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct TriList;

constexpr int axAxisCount = 12;
constexpr int axLabelTextSize = 255;  // 254 characters and the nul

struct PlotAxis {
    std::int32_t id;       // its index 0 to 11
    DisplayStyle line;     // shown, palette colour, kind 1 with the width in pixels (always solid)
    DisplayStyle label;    // the title: shown and colour
    DisplayStyle ticks;    // shown, colour, kind 1 with the width in pixels
    DisplayStyle numbers;  // the tick numbers: shown and colour
    double start[3];       // world point at the minimum of its dimension
    double end[3];
    std::int32_t tickLengthManual;  // 0: the default size
    std::int32_t tickStyle;         // 0 outside, 1 inside, 2 straddle
    double tickLength;              // world units
    std::int32_t labelOrientation;  // 0 along the axis, 1 across it
    std::int32_t labelSizeManual;   // 0: 1.3 times the default size
    double labelSize;               // title height, world units
    char labelText[axLabelTextSize];
    std::int32_t numberSizeManual;  // 0: the default size
    double numberSize;              // number height, world units
    TriList* lineList;              // one segment
    TriList* labelList;
    TriList* tickLists;    // one list a tick, the last tick first
    TriList* numberLists;  // one list a written number, the last first
};

struct PlotAxes {
    BYTE displayAxes;
    BYTE useExponential;  // numbers in exponent form
    std::int32_t scaleMode[3];   // 0 automatic, 1 manual
    double rangeMin[3];          // measured from the chosen origin
    double rangeMax[3];
    double tickInterval[3];
    std::int32_t tickCount[3];   // intervals found by the tick rule
    std::int32_t labelEvery[3];  // a number at every n-th tick from the first
    PlotAxis axes[axAxisCount];
    BYTE layoutValid;  // the lists match the settings, the view and the scene
};

// One node of the dialog's selection.
struct AxesSelection {
    std::int32_t axis;
    AxesSelection* next;
};

struct AxesPlacement {
    std::int32_t origin;       // 0 world, 1 the 3D grid's origin, 2 the 2D grid's
    std::int32_t coordinates;  // 0 world, 1 the local frame of the grid named by origin
    std::int32_t placement;    // 0 fit the scene, 1 offset by 15 % and rounded
    std::int32_t candidateCount;
    std::int32_t candidates[axAxisCount];  // ascending: the axes this view can show
    BYTE available[3];                     // some candidate runs along the dimension
    AxesSelection* selectedAxes;           // empty outside the dialog
};

extern PlotAxes axPlotAxes;
extern AxesPlacement axPlacement;

// What the plot axes ask of subsystems not connected yet. An empty entry
// means no DXF export is running.
struct AxHooks {
    // True while a DXF export of the scene is being written.
    bool (*dxfExporting)() = nullptr;
    // Writes a list's edges to the DXF export in a palette colour.
    void (*dxWriteTriListEdges)(TriList* list, int color) = nullptr;
};
extern AxHooks axHooks;

// ---- Options and settings -------------------------------------------------------------------

// Reads section "Plot Axes Options" of the settings file (the default file
// when null): the two global keys and eleven keys per axis. Widths, manual
// sizes, scale modes and the placement return to their defaults; an axis's
// old display lists are freed.
void axReadPlotAxesOptions(const char* path);
// Writes the same 134 keys in the same order.
void axWritePlotAxesOptions(const char* path);
// Frees the display lists of every axis and clears layoutValid (File New).
void axFreePlotAxes();

// ---- Layout ---------------------------------------------------------------------------------

// The candidate axes of the current view and the available dimensions.
void axiFindCandidateAxes();
// Ranges, tick interval and label step of the dimensions on automatic scale.
void axiComputeAutoScale();
// Widens [min, max] to multiples of a round step; the step and the number
// of steps. Nothing changes for a zero range.
void axiRoundRangeToTicks(double* min, double* max, double* step, int* count, int minCount, int maxCount);
void axiComputeAxisEndPoints();
// tickInterval and tickCount, comparable across the dimensions.
void axiComputeTickIntervals();
// One dimension's round interval and count ('X', 'Y', 'Z' or lower case).
void axiComputeDimensionTicks(char dimension, int minCount, int maxCount, int* count, double* interval);
// Half the smallest tick interval of the dimensions that show ticks,
// numbers or a title (z on screen scale); 5e36 when none does.
void axiComputeDefaultSize(double* size);
// The tick direction d and the numbers' up vector u of a group's axes.
void axiComputeTextDirections(char group, double d[3], double u[3]);
bool axiFacesViewer(const double u[3], const double d[3]);
bool axiPointsUpward(const double v[3]);
// 1 when outward from the box along d is the negative direction.
int axiGetOutwardSide(int axis, const double d[3]);

// ---- Display lists and drawing -----------------------------------------------------------

// Frees and rebuilds every list; sets layoutValid unless the scene is empty.
void axBuildPlotAxes();
void axiFreeAxisTriLists();
void axiBuildAxisTriList(int axis);
void axiBuildTickAndTickNumbersTriLists(int axis, char group, const double d[3], const double u[3], double size);
void axiBuildAxisLabelTriList(int axis, char group, const double d[3], const double u[3], double size);
// Draws the candidate axes' lists: window 0 with control -1 on the current
// canvas, window 228 with control 3 in the dialog's preview.
void axDrawPlotAxes(int window, int control);
// World and view-space boxes of every list of every axis; false (boxes
// +-1e37) when the axes are off or have no list.
bool axGetPlotAxesExtents(double worldMin[3], double worldMax[3], double viewMin[3], double viewMax[3]);
// The box in the frame of the 3D grid (is3D set) or the 2D grid.
bool axGetPlotAxesGridFrameExtents(double minimum[3], double maximum[3], int is3D);

// The most ticks one axis gets: a finer interval is stretched by a whole
// factor so that the ticks stay on its multiples.
constexpr int axMaxTicks = 1000;
