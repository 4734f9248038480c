/*
 * Draws the contents of the observation plots on the canvas named by each plot's frame.
 * obDrawPlotCurves chooses by the plot's kind between coloured points, statistic curves, the
 * summary text and series lines. Target bands are skipped there and filled by obDrawTargetBands,
 * which needs the plot's world-to-pixel transform to be in place. The summary is built from the
 * coverage's observation settings and the first curve, whose x array holds the three statistics.
 * For the error curves, drawing also writes the current line and symbol styles back into the
 * curve.
 */
#include "ui/series/observation/plot_window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "foundation/display_style.h"
#include "toolkit/toolkit.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/plot/plot.h"

DisplayStyle obiTextStyle(int colour, int font) {
    // Zeroing the whole style first leaves the fields not set here at 0.
    DisplayStyle s{};
    s.display = 1;
    s.color = colour;
    s.kind = dsText;
    s.u.text.font = font;
    return s;
}

namespace {

std::string statistic(const ObsPlotCurve* summary, int k) {
    if (!summary || summary->count < 3 || !summary->x) return " ";
    if (summary->x[k] == kObNoStatistic) return "???";
    // A mean error that rounds to zero is "0.00", not "-0.00".
    return tkFormatReal(summary->x[k], 2);
}

}  // namespace

void obDrawTargetBands(const ObservationPlot* plot) {
    rdSelectCanvas(plot->frame.window, plot->frame.control);
    rdSetColor(plot->frame.backgroundColour == 14 ? 0 : 14);
    for (const ObsPlotCurve* c = plot->curves; c; c = c->next) {
        // Fewer than three corners enclose no area, so such a band is passed over.
        if (std::strcmp(c->name, "target") != 0 || c->count < 3) continue;
        std::vector<Mpoint2> band(static_cast<std::size_t>(c->count));
        for (int k = 0; k < c->count; ++k) {
            int px = 0, py = 0;
            // The corners are converted to whole pixels first, as the polygon call works in canvas
            // coordinates and not in the plot's units.
            plWorldToPlot(&px, &py, c->x[k], c->y[k]);
            band[static_cast<std::size_t>(k)] = {static_cast<double>(px), static_cast<double>(py)};
        }
        rdDrawPolygon(c->count, band.data());
    }
}

void obDrawErrorSummary(const ObservationPlot* plot) {
    const PlotFrame& f = plot->frame;
    rdSelectCanvas(f.window, f.control);
    rdSetLineStyle(0, 1);
    // A background of -1 means no fill, and what is already on the canvas shows through.
    if (f.backgroundColour != -1) {
        rdSetColor(f.backgroundColour);
        rdDrawFilledRectangle(f.left, f.top, f.right - f.left, f.bottom - f.top);
    }
    const int fg = f.frameStyle.color;
    rdSetColor(fg);
    // The box inside the frame, with room left for the titles. A frame from 0,0 to 400,300 gives c
    // = 55, e = 360, s = 40 and r = 260, and the titles are centred on x0 = 207.
    const double c = f.left + 55, e = f.right - 40, s = f.top + 40, r = f.bottom - 40;
    const int x0 = static_cast<int>((c + e) / 2);
    const DisplayStyle big = obiTextStyle(fg, 1), small = obiTextStyle(fg, 2);
    rdDrawStyledText(f.title1, x0, static_cast<int>(s - 20), &big, 1);
    rdDrawStyledText(f.title2, x0, static_cast<int>(s - 3), &small, 1);
    rdDrawStyledText(f.xTitle, x0, static_cast<int>(r + 30), &small, 1);
    // The y title one character under the other.
    int width = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont(f.yTitle, 2, &width, &ascent, &descent);
    const int h = ascent + descent, n = static_cast<int>(std::strlen(f.yTitle));
    // Centres the column on the box. With five characters, h = 12 and a box from 40 to 260, the
    // column is 65 high and y starts at 150 - 32 = 118; the loop adds 13 before drawing, so the
    // first character is at 131.
    int y = static_cast<int>((r + s) / 2 - ((h + 1) * n) / 2);
    for (int q = 0; q < n; ++q) {
        const char one[2] = {f.yTitle[q], '\0'};
        y += h + 1;
        rdDrawStyledText(one, 7, y, &small, 0);
    }
    rdMoveTo(c, s);
    rdLineTo(c, r);
    rdLineTo(e, r);
    rdLineTo(e, s);
    rdLineTo(c, s);

    const ObservationSettings* settings = plot->coverage ? plot->coverage->observationSettings : nullptr;
    const std::string dataSet = settings && settings->dataSet ? settings->dataSet->name : "none";
    std::string measurement = "none";
    // An active type outside the coverage's list of types keeps "none", so the names are not read
    // out of range.
    if (settings && settings->typeNames && settings->activeType >= 0 && settings->activeType < settings->typeCount)
        measurement = settings->typeNames[settings->activeType];
    const ObsPlotCurve* summary = plot->curves;
    const std::string rows[5][2] = {{"Data set name:  ", dataSet},
                                    {"Observed parameter:  ", measurement},
                                    {"Mean error:  ", statistic(summary, 0)},
                                    {"Mean abs. error:  ", statistic(summary, 1)},
                                    {"Root mean sq. error:  ", statistic(summary, 2)}};
    // The rows share the box evenly, as many as it holds a text line
    // apart: a low plot drops the names first, then the statistics from the
    // last; one too low for a line shows none.
    int rowWidth = 0, rowAscent = 0, rowDescent = 0;
    tkMeasureTextInFont("Mg", 2, &rowWidth, &rowAscent, &rowDescent);
    const double line = std::max(1, rowAscent + rowDescent);
    // One line fewer than the box holds, because fit rows leave fit + 1 gaps. A box 50 high with
    // lines of 14 gives 3 - 1 = 2 rows, and a box of negative height is clamped to 0.
    const int fit = std::clamp(static_cast<int>(std::floor((r - s) / line)) - 1, 0, 5);
    const int priority[5] = {2, 3, 4, 1, 0};
    bool shown[5] = {};
    for (int k = 0; k < fit; ++k) shown[priority[k]] = true;
    const int x1 = static_cast<int>((c + e) / 2 + 0.5);
    for (int row = 0, j = 0; row < 5; ++row) {
        if (!shown[row]) continue;
        // j counts the rows drawn and not the table's rows, so hidden rows leave no gap. With two
        // rows in a box from 40 to 90 they fall at 57 and 73.
        const int yk = static_cast<int>(s + ++j * (r - s) / (fit + 1) + 0.5);
        // Label and value are drawn at the same x with different alignment, so the two columns
        // meet at the middle of the box.
        rdDrawStyledText(rows[row][0].c_str(), x1, yk, &small, 2);
        rdDrawStyledText(rows[row][1].c_str(), x1, yk, &small, 0);
    }
}

void obDrawPlotCurves(ObservationPlot* plot) {
    for (ObsPlotCurve* c = plot->curves; c; c = c->next) {
        switch (plot->kind) {
            case opkComputedVsObserved:
            case opkResidualVsObserved:
                // A curve without a colour array is left out, as these plots colour each point
                // separately.
                if (c->colours) plDrawPlotColoredSymbols(c->x, c->y, c->count, c->colours, plot->symbol, plot->symbolSize);
                break;
            case opkErrorVsSimulation:
            case opkErrorVsTimeStep: {
                // A missing statistic is recognised by the first y value, which stands for the
                // whole curve. The count is tested first so that an empty curve is not read.
                if (c->count < 1 || c->y[0] == kObNoStatistic) break;
                // The curve's name selects its style; a name that is neither of these two gets the
                // root mean squared style.
                const bool me = std::strcmp(c->name, "mean error") == 0;
                const bool mae = std::strcmp(c->name, "mean absolute error") == 0;
                const DisplayStyle& line = me ? obMeanErrorLine : mae ? obMeanAbsoluteErrorLine : obRootMeanSquaredErrorLine;
                const DisplayStyle& symbol =
                    me ? obMeanErrorSymbol : mae ? obMeanAbsoluteErrorSymbol : obRootMeanSquaredErrorSymbol;
                // Stored in the curve as well as used for drawing. The curve's colour ends up as
                // the symbol's, while the line's colour is passed on without being stored.
                c->lineWidth = line.u.line.width;
                c->lineStyle = line.u.line.style;
                c->symbol = symbol.u.symbol.shape;
                c->symbolSize = symbol.u.symbol.size;
                // The line in its own style's colour, the points in the
                // symbol style's.
                plDrawPlotCurve(c->x, c->y, c->count, line.color, c->lineStyle, c->lineWidth);
                c->colour = symbol.color;
                plDrawPlotSymbols(c->x, c->y, c->count, c->colour, c->symbol, c->symbolSize);
                break;
            }
            case opkErrorSummary: obDrawErrorSummary(plot); break;
            case opkTimeSeries:
            case opkProfile:
                if (std::strcmp(c->name, "target") == 0) break;
                plDrawPlotCurve(c->x, c->y, c->count, c->colour, c->lineStyle, c->lineWidth);
                // Here the symbol size is the plot's, whereas the symbol shape is the curve's own.
                if (plot->symbolsShown) plDrawPlotSymbols(c->x, c->y, c->count, c->colour, c->symbol, plot->symbolSize);
                break;
            default: break;
        }
    }
}
