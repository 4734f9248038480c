// The charts of the sample-data dialogs: a profile of values against
// elevation with its filtered profile (and, in the stratigraphy dialog, the
// current range set's contact lines), the column of kept sample positions,
// and the 2D chart of two data sets over the soil polygons.
#pragma once

#include "data/series/plot_frame.h"

struct Borehole;
struct DisplayStyle;

// The dialog whose 1D chart also shows the current range set's lines.
constexpr int BH_STRATIGRAPHY_DIALOG = 157;

void bhiInit1DChartPlot(int window, int control, PlotFrame* plot, const char* title, double xMin, double xMax,
                        double yMin, double yMax);
// 0 when the frame could not be drawn; with n 0 the canvas says "No sample
// data defined." instead (result 1).
int bhiDraw1DChart(int window, int control, const double* values, const double* elevations, int n,
                   const double* filteredValues, const double* filteredElevations, int k, PlotFrame* plot);
// The kept elevations as a column of points, the first 50 pixels from the
// top and the last 50 from the bottom; one point, or equal elevations, sit
// at mid-height.
void bhiDrawSamplePointColumn(int window, int control, const double* elevations, int k);

void bhiInit2DChartPlot(int window, int control, PlotFrame* plot, const char* xTitle, const char* yTitle);
// 1 when drawn; 0 when a message stands in the canvas instead or the frame
// could not be drawn.
int bhiDraw2DChart(int window, int control, const double* x, const double* y, int count, const Borehole* borehole,
                   PlotFrame* plot, const DisplayStyle* pointStyle);
