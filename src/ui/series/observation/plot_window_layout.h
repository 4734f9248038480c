// How the observation plot window shares its area and scales its plots:
// the object legend on top, each displayed plot below its own legend strip,
// the axis ranges from the curves.
#pragma once

// The object legend's columns and entries after the last layout.
extern int obLegendObjectCount;
extern int obLegendColumns;

// Every displayed plot's rectangle in a window of width x height; the
// object legend's entries are `legendEntries` names of at most
// `longestName` characters of `charWidth` pixels. The number of displayed
// plots. A window too small for its legends gives the plots no height,
// never a negative one.
int obiLayoutPlots(int width, int height, int charWidth, int legendEntries, int longestName);
// The same over the plot window's client area and the current coverage's
// selected points.
int obLayoutPlots();
// The axis ranges of every displayed plot from its curves (auto-scaled
// axes only), with margins, a 1:1 range for computed against observed, the
// simulations' numbers along x for error against simulation, and zero
// inside the range of residuals and errors.
void obAutoScalePlots();

struct ObservationPlot;
struct DisplayStyle;
// A text style of the plot window: the palette colour and toolkit font.
DisplayStyle obiTextStyle(int colour, int font);
// The calibration target bands of a time series plot filled (palette 14,
// 0 over a background of 14) with the transform of its last layout.
void obDrawTargetBands(const ObservationPlot* plot);
// The text of an error summary plot: its titles, a box and the data set,
// the observed parameter and the three statistics ("%1.2f", "???" for a
// statistic without samples).
void obDrawErrorSummary(const ObservationPlot* plot);
// The plot's curves by its kind, after its frame was laid out: coloured
// symbols of points, statistic lines and symbols in the statistics' styles
// (none for a statistic without samples), the summary text, or lines and
// symbols of series and profiles (bands are filled apart).
void obDrawPlotCurves(ObservationPlot* plot);
