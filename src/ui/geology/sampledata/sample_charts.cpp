// Drawing the sample-data charts.
#include "ui/geology/sampledata/sample_charts.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "render/geometry/clip.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/series/plot/plot.h"
#include "toolkit/drawing/draw.h"

namespace {

// Draws the canvases of the sample-data dialogs: a profile of values against elevation, a column
// of point markers and a chart of two data sets over soil polygons. An init function fills a
// PlotFrame, which the caller keeps, adjusts and passes to the matching draw function on later
// redraws. Inside a draw, plDrawPlotAxes comes first, because the code then reads the axis limits
// in force back from plState and plots against them. Missing input ends in a text on the canvas
// instead of a chart.
void textStyle(DisplayStyle* style, int size) {
    dpSetDisplayStyle(style, dsText, 1, size, 0, 0);
    style->display = 1;
}

// Titles hold 79 characters; data set names may be longer.
void setTitle(char (&title)[80], const char* text) { std::snprintf(title, sizeof title, "%s", text ? text : ""); }

// Wipes the whole frame before setting the shared defaults, so an init function must set its
// titles, axis switches and limits after this call. The frame keeps the canvas size measured here.
void fillCommon(int window, int control, PlotFrame* plot) {
    *plot = PlotFrame{};
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    plot->window = window;
    plot->control = control;
    plot->left = 0, plot->top = 0, plot->right = w, plot->bottom = h;
    textStyle(&plot->title1Style, 1);
    textStyle(&plot->title2Style, 2);
    textStyle(&plot->numberStyle, 2);
    textStyle(&plot->xTitleStyle, 2);
    textStyle(&plot->yTitleStyle, 2);
    dpSetDisplayStyle(&plot->frameStyle, dsLine, 1, 0, 1, 0);
    plot->frameStyle.display = 1;
    dpSetDisplayStyle(&plot->xGridStyle, dsLine, 1, 0, 1, 0);
    dpSetDisplayStyle(&plot->yGridStyle, dsLine, 1, 0, 1, 0);
    // Grid lines get a style but stay switched off, so showing them later takes no more than the
    // display flag.
    plot->xGridStyle.display = plot->yGridStyle.display = 0;
    plot->backgroundColour = 0;
    plot->xLog = plot->yLog = 0;
    // The stratigraphy dialog tests these modes after its plot options: a 1D axis whose mode is
    // not 0 goes back to the range of the data.
    plot->xScaleMode = plot->yScaleMode = 1;
    plot->xTickInterval = plot->yTickInterval = 1.0;
    plot->xLabelEvery = plot->yLabelEvery = 1;
    plot->xGridEvery = plot->yGridEvery = 1;
    plot->tickSize = 4;
}

// Replaces whatever the canvas showed, and leaves this canvas selected. On a canvas of 400 by 300
// the text is anchored at (200, 150).
void centredMessage(int window, int control, const char* text) {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    rdSelectCanvas(window, control);
    rdClearCanvas();
    DisplayStyle style;
    dpSetDisplayStyle(&style, dsText, 9, 1, 0, 0);
    rdDrawStyledText(text, w / 2, h / 2, &style, 1);
    rdFlush();
}

}  // namespace

// Stores the limits as given, without checking their order. A profile without samples may pass a
// minimum above its maximum; bhiDraw1DChart returns before it reaches the axes in that case.
void bhiInit1DChartPlot(int window, int control, PlotFrame* plot, const char* title, double xMin, double xMax,
                        double yMin, double yMax) {
    fillCommon(window, control, plot);
    setTitle(plot->xTitle, title);
    setTitle(plot->yTitle, "Elevation");
    plot->bottomAxis = plot->bottomTicks = plot->bottomNumbers = 1;
    plot->leftAxis = plot->leftTicks = plot->leftNumbers = 1;
    plot->xAxisMin = xMin;
    plot->xAxisMax = xMax;
    plot->yAxisMin = yMin;
    plot->yAxisMax = yMax;
}

int bhiDraw1DChart(int window, int control, const double* values, const double* elevations, int n,
                   const double* filteredValues, const double* filteredElevations, int k, PlotFrame* plot) {
    // Tested before the arrays are touched, so callers may pass the data pointers of empty vectors
    // along with a count of 0.
    if (n <= 0) {
        centredMessage(window, control, "No sample data defined.");
        return 1;
    }
    rdSelectCanvas(window, control);
    rdClearCanvas();
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!plDrawPlotAxes(plot, 1, &left, &right, &top, &bottom)) return 0;
    plDrawPlotCurve(values, elevations, n, 1, 0, 1);
    if (k > 0) plDrawPlotCurve(filteredValues, filteredElevations, k, 9, 0, 1);
    const RangeSet* set = bhCurrentRangeSet;
    if (window == BH_STRATIGRAPHY_DIALOG && set && set->lineCount > 0) {
        // Contact lines overshoot the axis by half its span at both ends: for an axis from 0 to 10
        // they run from -5 to 15 and so cross the full height of the plot.
        const double span = plState.yAxisMax - plState.yAxisMin;
        const double y[2] = {plState.yAxisMin - span / 2.0, plState.yAxisMax + span / 2.0};
        for (int i = 0; i < set->lineCount; ++i) {
            const double x[2] = {set->values[i], set->values[i]};
            const int colour = set->materials[i] ? set->materials[i]->color : 1;
            plDrawPlotCurve(x, y, 2, colour, i == set->currentLine ? 1 : 0, 1);
        }
    }
    rdFlush();
    return 1;
}

void bhiDrawSamplePointColumn(int window, int control, const double* elevations, int k) {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, window, control);
    rdSelectCanvas(window, control);
    rdSetColor(backgroundColor);
    rdDrawFilledRectangle(0, 0, w, h);
    rdSetColor(0);
    rdSetPointSize(4);
    if (k > 0) {
        const double e0 = elevations[0], eLast = elevations[k - 1];
        // The scale comes from the first and last elevations, not from a search for the extremes,
        // so the points should run in order of height. With h 300 and elevations 100, 90 and 80
        // the span is 20 and the markers fall at 50, 150 and 250.
        const double span = e0 - eLast;
        for (int i = 0; i < k; ++i) {
            // A single point, or a column without height, has no scale.
            const double y = span != 0.0 ? 50.0 + (e0 - elevations[i]) * (h - 100) / span : h / 2.0;
            rdDrawPointMarker(w / 2.0, y, 0);
        }
    }
    rdFlush();
}

// The limits 1 to 10 are a starting range that holds until frame2D in the stratigraphy dialog
// finds polygons or points to fit.
void bhiInit2DChartPlot(int window, int control, PlotFrame* plot, const char* xTitle, const char* yTitle) {
    fillCommon(window, control, plot);
    setTitle(plot->xTitle, xTitle);
    setTitle(plot->yTitle, yTitle);
    plot->topAxis = plot->bottomAxis = plot->leftAxis = plot->rightAxis = 1;
    plot->bottomNumbers = plot->leftNumbers = 1;
    plot->xAxisMin = 1.0;
    plot->xAxisMax = 10.0;
    plot->yAxisMin = 1.0;
    plot->yAxisMax = 10.0;
}

int bhiDraw2DChart(int window, int control, const double* x, const double* y, int count, const Borehole* borehole,
                   PlotFrame* plot, const DisplayStyle* pointStyle) {
    const char* message = nullptr;
    // The tests run in this order, so the text names the first thing that is missing. A count of 0
    // is no obstacle: the polygons are then drawn without symbols.
    if (!borehole || borehole->sampleCount <= 0)
        message = "No sample data for this borehole.";
    else if (!bhSoilPolygonsRead)
        message = "No soil classification file in memory.";
    else if (!x)
        message = "No X axis data set defined.";
    else if (!y)
        message = "No Y axis data set defined.";
    if (message) {
        centredMessage(window, control, message);
        return 0;
    }
    rdSelectCanvas(window, control);
    rdClearCanvas();
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!plDrawPlotAxes(plot, 1, &left, &right, &top, &bottom)) return 0;
    const double xMin = plState.xAxisMin, xMax = plState.xAxisMax;
    const double yMin = plState.yAxisMin, yMax = plState.yAxisMax;
    Mpoint3* clipped = nullptr;
    std::vector<Mpoint2> pixels;
    pixels.reserve(25);
    for (const SoilPolygon& p : bhSoilPolygons) {
        int n = 0;
        // The same buffer is handed back for the next polygon and freed once after the loop. A
        // failed clip ends the polygons, but the frame and the symbols still follow.
        if (!cpClipMpoint3PolyToRect(p.points.data(), p.pointCount, &clipped, &n, xMax, xMin, yMax, yMin)) break;
        // A polygon wholly outside the axis limits has no points left after clipping.
        if (n <= 0) continue;
        pixels.clear();
        for (int i = 0; i < n; ++i) {
            int px = 0, py = 0;
            plWorldToPlot(&px, &py, clipped[i].x, clipped[i].y);
            pixels.push_back({static_cast<double>(px), static_cast<double>(py)});
        }
        // Drawing makes no material: an id without one is drawn in colour 1.
        const Material* m = mlFindMaterialById(mlMaterialList, p.materialId);
        rdSetColor(m ? m->color : 1);
        rdSetFillPattern(m ? m->pattern : 0);
        rdDrawPolygon(n, pixels.data());
        rdSetFillPattern(0);
        rdSetLineStyle(0, 1);
        rdDrawPolygonOutline(n, pixels.data());
    }
    std::free(clipped);
    // The frame again, over the polygons, without wiping them.
    const int background = plot->backgroundColour;
    plot->backgroundColour = -1;
    plDrawPlotAxes(plot, 1, &left, &right, &top, &bottom);
    // The frame belongs to the caller and serves the next redraw too, which needs the real
    // background colour again.
    plot->backgroundColour = background;
    // Symbols go last, so that neither the polygons nor the second frame cover them.
    if (count > 0 && pointStyle)
        plDrawPlotSymbols(x, y, count, pointStyle->color, pointStyle->u.symbol.shape, pointStyle->u.symbol.size);
    rdFlush();
    return 1;
}
