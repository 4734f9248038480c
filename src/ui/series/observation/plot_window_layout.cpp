/*
 * Divides the plot window among the displayed plots and sets the ranges of their axes.
 * obLayoutPlots measures the window, the font and the selected points, then hands plain numbers to
 * obiLayoutPlots, which stores a rectangle in each displayed plot's frame and the object legend's
 * size in two globals. obAutoScalePlots is a separate pass over the same list that reads the
 * curves' extremes, so these must be up to date before it runs. Plots that are not displayed keep
 * their old rectangle and ranges.
 */
#include "ui/series/observation/plot_window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "toolkit/controls/controls.h"
#include "ui/series/observation/observation_plots.h"

int obLegendObjectCount = 0;
int obLegendColumns = 1;

namespace {

constexpr int kPlotWindow = 138;
// Height in pixels of one legend row, used for the object legend and the plots' own strips alike.
constexpr int kRow = 20;

// Pixels to keep free above a plot for its legend. A time series with three curves, one of them a
// target, needs 40. Both passes of obiLayoutPlots call this and must get the same answer, or the
// plots would not fill the space reckoned for them.
int legendStrip(const ObservationPlot* p) {
    if (obShowCurveLegend && (p->kind == opkTimeSeries || p->kind == opkProfile)) {
        int rows = 0;
        for (const ObsPlotCurve* c = p->curves; c; c = c->next)
            if (!(p->kind == opkTimeSeries && std::strcmp(c->name, "target") == 0)) ++rows;
        return kRow * rows;
    }
    if ((p->kind == opkErrorVsSimulation || p->kind == opkErrorVsTimeStep) && p->errorLegend) return kRow;
    return 0;
}

// An axis auto-scaled: no data gives -10..10, a single value one either
// side, then (but for error against simulation) 5 percent margins.
void finishAxis(double* lo, double* hi, bool margins) {
    // These two values are the start values set by obAutoScalePlots; if both are still there, no
    // curve has contributed.
    if (*lo == 1e11 && *hi == -1e11) *lo = -10.0, *hi = 10.0;
    // Keeps the range from being empty. A single value of 4 becomes 3 to 5, and with margins 2.9
    // to 5.105, the upper margin being taken after the lower end has moved.
    if (*lo == *hi) *lo -= 1.0, *hi += 1.0;
    if (margins) {
        *lo -= 0.05 * (*hi - *lo);
        *hi += 0.05 * (*hi - *lo);
    }
}

}  // namespace

int obiLayoutPlots(int width, int height, int charWidth, int legendEntries, int longestName) {
    int objectLegend = 0;
    if (obShowObjectLegend) {
        obLegendObjectCount = legendEntries;
        // Name, two spare characters and 20 pixels. Names of 8 characters at 7 pixels give a cell
        // of 90, so a window 500 wide holds 5 columns; 12 entries then need 3 rows, or 60 pixels.
        const int cell = (std::max(1, longestName) + 2) * std::max(1, charWidth) + 20;
        obLegendColumns = std::max(1, width / cell);
        objectLegend = kRow * static_cast<int>(static_cast<double>(obLegendObjectCount) / obLegendColumns + 0.99);
    }
    int shown = 0, strips = 0;
    for (const ObservationPlot* p = obPlotList; p; p = p->next)
        if (p->displayed) ++shown, strips += legendStrip(p);
    // Also keeps the division below from dividing by zero.
    if (shown == 0) return 0;
    const int h = std::max(0, (height - objectLegend - strips) / shown);
    int k = 0, offset = objectLegend;
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        if (!p->displayed) continue;
        // Added before the rectangle is set, so the strip lies above its plot. In a height of 600
        // with an object legend of 60 and strips of 40 and 20, each plot is 240 high: the first
        // runs from 100 to 340, the second from 360 to 600.
        offset += legendStrip(p);
        p->frame.left = 0;
        p->frame.right = width;
        p->frame.top = k * h + offset;
        p->frame.bottom = (k + 1) * h + offset;
        ++k;
    }
    return shown;
}

int obLayoutPlots() {
    int width = 0, height = 0;
    tkGetClientSize(kPlotWindow, -1, &width, &height);
    int charWidth = 0, ascent = 0, descent = 0;
    // The width of one "a" stands for the width of a character, so the legend's cell width is an
    // estimate.
    tkMeasureTextInFont("a", 2, &charWidth, &ascent, &descent);
    int entries = 0, longest = 1;
    if (currentCoverage)
        for (const FeaturePoint* p = currentCoverage->points.head; p; p = p->next) {
            if (!p->selected) continue;
            // A selected point without an observation record still counts as an entry; it just
            // does not affect the longest name.
            ++entries;
            const ObservationAtts* obs = p->nodeData ? p->nodeData->atts.observation : nullptr;
            if (obs) longest = std::max(longest, static_cast<int>(std::strlen(obs->name)));
        }
    return obiLayoutPlots(width, height, charWidth, entries, longest);
}

void obAutoScalePlots() {
    for (ObservationPlot* p = obPlotList; p; p = p->next) {
        if (!p->displayed) continue;
        PlotFrame& f = p->frame;
        const bool autoX = f.xScaleMode != 0, autoY = f.yScaleMode != 0;
        // Minimum and maximum start reversed, so the first curve replaces both.
        if (autoY) f.yAxisMin = 1e11, f.yAxisMax = -1e11;
        if (autoX) f.xAxisMin = 1e11, f.xAxisMax = -1e11;
        // A summary has no axes to fit, so its auto-scaled ranges fall to the default of
        // finishAxis.
        if (p->kind != opkErrorSummary) {
            for (const ObsPlotCurve* c = p->curves; c; c = c->next) {
                if (autoY) f.yAxisMin = std::min(f.yAxisMin, c->yMin), f.yAxisMax = std::max(f.yAxisMax, c->yMax);
                if (autoX) f.xAxisMin = std::min(f.xAxisMin, c->xMin), f.xAxisMax = std::max(f.xAxisMax, c->xMax);
            }
        }
        const bool margins = p->kind != opkErrorVsSimulation;
        if (autoX) finishAxis(&f.xAxisMin, &f.xAxisMax, margins);
        if (autoY) finishAxis(&f.yAxisMin, &f.yAxisMax, margins);
        if (p->kind == opkComputedVsObserved) {
            // Taken after the margins, so both axes get the wider of the finished ranges.
            const double lo = std::min(f.xAxisMin, f.yAxisMin), hi = std::max(f.xAxisMax, f.yAxisMax);
            f.xAxisMin = f.yAxisMin = lo;
            f.xAxisMax = f.yAxisMax = hi;
        }
        if (p->kind == opkErrorVsSimulation) {
            f.bottomTicks = f.bottomNumbers = 1;
            f.xScaleMode = 0;
            f.xLog = 0;
            const ObsPlotCurve* first = p->curves;
            // These two values mark a curve without points; then the range found above is kept.
            if (first && (first->xMin != 1e37 || first->xMax != -1e37)) {
                f.xAxisMin = first->xMin - 1.0;
                f.xAxisMax = first->xMax + 1.0;
            }
            // Whole-number spacing of at least 1. For simulations 1 to 25 the axis runs from 0 to
            // 26 and the interval is 26 / 10 + 1 = 3.
            f.xTickInterval = static_cast<int>(std::fabs(std::trunc(f.xAxisMax - f.xAxisMin))) / 10 + 1;
        }
        if (p->kind == opkResidualVsObserved || p->kind == opkErrorVsSimulation || p->kind == opkErrorVsTimeStep) {
            if (f.yAxisMin > 0.0) f.yAxisMin = 0.0;
            if (f.yAxisMax < 0.0) f.yAxisMax = 0.0;
        }
    }
}
