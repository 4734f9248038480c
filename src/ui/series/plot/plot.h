// The 2D charts (histograms, variogram and observation plots, sample-data
// plots) drawn into a rectangle of a canvas through a PlotFrame. A chart is
// drawn in two steps: plDrawPlotAxes lays the frame out, chooses the scales,
// draws the frame and leaves the transform from values to pixels in the
// plot state below; the curves, symbols and bars then draw through that
// state, and a click on the chart is turned back into values with it.
#pragma once

#include <cstdint>

#include "foundation/display_style.h"
#include "data/series/plot_frame.h"

// ---- Plot state ------------------------------------------------------------------------------------

// The frame last laid out. Its ranges are the final ones; on a logarithmic
// axis they are the decimal exponents of the rounded range ends.
extern PlotFrame plState;
// Pixels per unit (per decade on a logarithmic axis); plYScale is negative
// because canvas y grows downwards.
extern double plXScale, plYScale;
// The pixels of the range starts: the plot area's left and bottom edges.
extern int plXOffset, plYOffset;
// The plot area, inside the axes, in canvas pixels.
extern int plAreaLeft, plAreaRight, plAreaTop, plAreaBottom;

// A canvas position rounded to the nearest pixel, held within a billion
// pixels so that far-off values convert and subtract safely.
int plRoundPixel(double v);
// The canvas position of a value (log10 of it on a logarithmic axis).
double plXToPixel(double x);
double plYToPixel(double y);
// The pixels of a point (rounded) and its outcode (0 inside the area); -1
// after the log-scale error for a value of 0 or less on a logarithmic axis.
int plWorldToPlot(int* px, int* py, double x, double y);
// The values of a pixel and its outcode, for picking.
int plPlotToWorld(int px, int py, double* x, double* y);
// Bit 1 left of the area, 2 right of it, 8 above, 4 below; 0 inside or on
// its edge.
int plGetOutcode(const double* x, const double* y);
// Clips the segment between two pixel points ({x, y}, changed in place)
// to the plot area; 1 when it is to be dropped, 0 when it is to be drawn.
int plClipSegment(double* p1, double* p2, int code1, int code2);
// Clears the chart's canvas and says that a logarithmic axis met a value of
// 0 or less.
void plShowLogError();
// Copies a frame field by field, texts as zero-terminated strings and of
// each style the parts a chart uses.
void plCopyPlotFrame(PlotFrame* target, const PlotFrame* source);

// ---- Layout, axes and ticks ---------------------------------------------------------------------------

// Lays the chart out: widens empty ranges, fits titles, numbers and ticks,
// chooses the tick intervals of automatic axes and writes the chosen ranges,
// intervals and steps back into the frame; sets the plot state and returns
// the plot area through the four pointers; draws the frame when draw is
// set. 1, or 0 after the log-scale error.
int plDrawPlotAxes(PlotFrame* frame, int draw, int* left, int* right, int* top, int* bottom);
// Widens a range to whole multiples of the interval (minimum down, maximum
// up).
void plSnapRangeToInterval(double* minimum, double* maximum, double interval);
// The axis of one side with its ticks, grid lines and numbers; numberHeight
// is the height of the axis numbers.
void plDrawLeftLinearAxis(const PlotFrame* frame, int numberHeight);
void plDrawRightLinearAxis(const PlotFrame* frame, int numberHeight);
void plDrawTopLinearAxis(const PlotFrame* frame, int numberHeight);
void plDrawBottomLinearAxis(const PlotFrame* frame, int numberHeight);
void plDrawLeftLogAxis(const PlotFrame* frame, int numberHeight);
void plDrawRightLogAxis(const PlotFrame* frame, int numberHeight);
void plDrawTopLogAxis(const PlotFrame* frame, int numberHeight);
void plDrawBottomLogAxis(const PlotFrame* frame, int numberHeight);

// ---- Curves, symbols and bars ---------------------------------------------------------------------------

// The no-data value of plot arrays, tested on y only.
constexpr double plNoData = -999999999.0;

// A polyline through the points, clipped to the plot area; a point without
// data breaks it.
void plDrawPlotCurve(const double* x, const double* y, int count, int colour, int lineStyle, int lineWidth);
// The reference line of an observation plot of the kind over its frame's
// ranges, after plDrawPlotAxes laid the frame out: the 1:1 line across the
// ranges both axes share for kind 0 (computed against observed), the zero
// line for kinds 1 to 3 (residuals and errors); nothing for other kinds or
// ranges that share nothing.
void plDrawObservationReferenceLine(int kind, const PlotFrame& frame);
// A marker at each point with data strictly inside the plot area.
void plDrawPlotSymbols(const double* x, const double* y, int count, int colour, int symbol, int size);
void plDrawPlotColoredSymbols(const double* x, const double* y, int count, const int* colours, int symbol, int size);
// count bars: bar i stands on 0 between edges[i] and edges[i + 1] and
// reaches heights[i]; bars of height 0 or less are not drawn.
void plDrawPlotBars(const double* heights, int count, const double* edges, DisplayStyle outlineStyle, int filled,
                    int fillColour, int fillPattern);

// ---- Plot Options dialog --------------------------------------------------------------------------

// The side (0 top, 1 bottom, 2 left, 3 right) and axis (0 x, 1 y) the
// dialog showed last; it opens on them again.
extern std::int32_t plOptionsSide;
extern std::int32_t plOptionsAxis;

// Dialog 150 on the frame: 1 after OK with the edits in the frame, 0 after
// Cancel with the frame as it was.
int plPlotOptionsDialog(PlotFrame* frame);
// Binds the controls of the axis and side to the frame's fields, greys what
// does not apply and draws the samples.
void plBindAxisControls(PlotFrame* frame, int side, int axis);
void plDrawOptionSamples(const PlotFrame* frame, int axis);
