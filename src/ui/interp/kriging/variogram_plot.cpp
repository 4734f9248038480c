// The variogram plots of the editor and of the Kriging Options preview: the
// plot record set up over the sample variograms, the variograms as markers
// and polylines, and the model curve.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "ui/series/plot/plot.h"

// Limits over the displayed sample variograms. The minima start at 0, so the axes take in the
// origin: distances from 5 to 40 give 0 to 40. The maxima start at -1e15 and stay there when data
// is null or nothing is displayed, and callers must test for that mark before using them.
void ikiSamplevariogramPlotRange(const KrigingData* data, double* xMin, double* xMax, double* yMin, double* yMax) {
    *xMin = 0.0, *yMin = 0.0;
    *xMax = -1e15, *yMax = -1e15;
    for (const SampleVariogram* v = data ? data->samplevariograms : nullptr; v; v = v->next) {
        if (!v->displayed) continue;
        *xMin = std::min(*xMin, v->distanceMin);
        *xMax = std::max(*xMax, v->distanceMax);
        *yMin = std::min(*yMin, v->valueMin);
        *yMax = std::max(*yMax, v->valueMax);
    }
}

// Hidden variograms count here, unlike in ikiSamplevariogramPlotRange, so toggling the display of
// one does not move the slider limits. A largest distance of 40 and a largest value of 8 give a
// range limit of 60, a contribution limit of 10 and a nugget limit of 8.
void ikiVariogramSliderLimits(const KrigingData* data, double* rangeLimit, double* contributionLimit,
                              double* nuggetLimit) {
    double distance = -1e15, value = -1e15;
    for (const SampleVariogram* v = data ? data->samplevariograms : nullptr; v; v = v->next) {
        distance = std::max(distance, v->distanceMax);
        value = std::max(value, v->valueMax);
    }
    // Structures without any sample variogram have nothing to scale the
    // sliders by: they keep the unit limits.
    if (distance <= -1e15) distance = 1.0 / 1.5;
    // The two fallbacks cancel the factors below, so the range and contribution limits come out as
    // 1 and the nugget limit as 0.8.
    if (value <= -1e15) value = 1.0 / 1.25;
    *rangeLimit = 1.5 * distance;
    *contributionLimit = 1.25 * value;
    *nuggetLimit = *contributionLimit / 1.25;
}

// With keepOptions the record must already be set up: window and control are then ignored, and
// titles, styles and colours stay as they are. The data range is worked out either way.
void ikiSetupVariogramPlot(bool keepOptions, const KrigingData* data, PlotFrame* plot, int window, int control) {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    ikiSamplevariogramPlotRange(data, &xMin, &xMax, &yMin, &yMax);
    // Nothing displayed leaves no range: a unit square keeps the axes sane.
    if (xMax <= -1e15) xMax = 1.0;
    if (yMax <= -1e15) yMax = 1.0;
    // The record is cleared first, so fields not named below end up zero or at their defaults, not
    // at values left from an earlier plot.
    if (!keepOptions) {
        *plot = PlotFrame{};
        plot->window = window;
        plot->control = control;
        int w = 0, h = 0;
        rdGetWindowCanvasSize(&w, &h, window, control);
        plot->left = 0, plot->top = 0, plot->right = w, plot->bottom = h;
        plot->xScaleMode = plot->yScaleMode = 1;
        plot->xLog = plot->yLog = 0;
        std::snprintf(plot->xTitle, sizeof plot->xTitle, "%s", "distance");
        std::snprintf(plot->yTitle, sizeof plot->yTitle, "%s", "variogram");
        plot->title1[0] = plot->title2[0] = '\0';
        for (DisplayStyle* s :
             {&plot->title1Style, &plot->title2Style, &plot->numberStyle, &plot->xTitleStyle, &plot->yTitleStyle}) {
            dpSetDisplayStyle(s, dsText, 1, 1, 0, 0);
            s->display = 1;
        }
        dpSetDisplayStyle(&plot->frameStyle, dsLine, krigingSettings.plotForeground, 0, 1, 0);
        plot->frameStyle.display = 1;
        plot->backgroundColour = krigingSettings.plotBackground;
        plot->leftAxis = plot->leftTicks = plot->leftNumbers = 1;
        plot->bottomAxis = plot->bottomTicks = plot->bottomNumbers = 1;
        plot->topAxis = plot->rightAxis = 1;
    }
    // Scale mode 0 keeps the axis limits already in the record. The reset above sets mode 1, so a
    // fresh record takes the data range.
    if (plot->xScaleMode != 0) plot->xAxisMin = xMin, plot->xAxisMax = xMax;
    if (plot->yScaleMode != 0) plot->yAxisMin = yMin, plot->yAxisMax = yMax;
}

// A positive symbolSize replaces the size in each variogram's own symbol style and also marks the
// call as coming from the preview. Zero or less uses the styles' sizes and clears the canvas when
// nothing is displayed.
void ikiDrawSamplevariograms(const KrigingData* data, int symbolSize) {
    bool any = false;
    for (const SampleVariogram* v = data ? data->samplevariograms : nullptr; v; v = v->next) {
        if (!v->displayed) continue;
        any = true;
        // A displayed variogram without points has already set any, so it is skipped here but
        // still prevents the clearing below.
        if (v->count <= 0 || !v->distances || !v->values) continue;
        const int size = symbolSize > 0 ? symbolSize : v->symbolStyle.u.symbol.size;
        if (v->symbolStyle.display)
            plDrawPlotSymbols(v->distances, v->values, v->count, v->symbolStyle.color, v->symbolStyle.u.symbol.shape,
                              size);
        if (v->lineStyle.display)
            plDrawPlotCurve(v->distances, v->values, v->count, v->lineStyle.color, v->lineStyle.u.line.style,
                            v->lineStyle.u.line.width);
    }
    // Outside the preview an empty plot is an empty canvas.
    if (!any && symbolSize <= 0) {
        // This also wipes the axes, which ikiDrawVariogramPlot has drawn by now.
        rdSelectCanvas(plState.window, plState.control);
        rdSetWindowBackground(krigingSettings.plotBackground, plState.window, plState.control);
        rdClearCanvas();
    }
}

// Does nothing without nested structures. A null line selects the built-in line style.
void ikiDrawVariogramModel(const KrigingData* data, const PlotFrame* plot, const DisplayStyle* line) {
    if (!data || !data->nestedStructures || !plot) return;
    DisplayStyle style;
    if (line) {
        style = *line;
    } else {
        dpSetDisplayStyle(&style, dsLine, 9, 0, 1, 0);
        style.display = 1;
    }
    // The curve ends where the axis does. The limit is taken from plState, not from the plot
    // argument, which is tested for null and not otherwise used.
    const double xMax = plState.xAxisMax;
    std::vector<double> d(100), g(100);
    // Takes 100 evenly spaced samples. With xMax 50 they lie at 0.5, 1.0 and so on up to 50;
    // distance zero is not evaluated.
    auto curve = [&](double factor) {
        for (int k = 1; k <= 100; ++k) {
            d[k - 1] = 0.01 * k * xMax;
            g[k - 1] = ikiVariogramCurve(data, d[k - 1], factor);
        }
        plDrawPlotCurve(d.data(), g.data(), 100, style.color, style.u.line.style, style.u.line.width);
    };
    curve(1.0);
    // An anisotropy within 1e-6 of 1 would merely repeat the curve just drawn, so it is left out.
    if (std::fabs(ikEditorValues.anisotropy1 - 1.0) > 1e-6) curve(ikEditorValues.anisotropy1);
    if (std::fabs(ikEditorValues.anisotropy2 - 1.0) > 1e-6) curve(ikEditorValues.anisotropy2);
}

// The order matters: the axes come first because the sample step may clear the canvas and the
// model reads its axis limit from plState. When the axes cannot be drawn, nothing further is drawn
// or flushed. The plot must not be null.
bool ikiDrawVariogramPlot(const KrigingData* data, PlotFrame* plot, const DisplayStyle* modelLine, int symbolSize) {
    rdSelectCanvas(plot->window, plot->control);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!plDrawPlotAxes(plot, 1, &left, &right, &top, &bottom)) return false;
    ikiDrawSamplevariograms(data, symbolSize);
    ikiDrawVariogramModel(data, plot, modelLine);
    rdFlush();
    return true;
}
