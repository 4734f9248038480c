/*
 * Draws the contents of a chart, its curves, markers, bars and reference line, on top of a layout
 * already held in the plot state. Values go through plXToPixel and plYToPixel, so plDrawPlotAxes
 * must have run for the same chart first. Curves are clipped segment by segment, while markers are
 * kept or dropped whole by their centre. A value that a logarithmic axis cannot show ends the
 * drawing of curves and markers with the log-scale error.
 */
#include "ui/series/plot/plot.h"

#include <algorithm>

#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/status.h"

namespace {

bool pliOffLogScale(double x, double y) { return (plState.xLog && x <= 0.0) || (plState.yLog && y <= 0.0); }

void pliSelectPlotCanvas() { rdSelectCanvas(plState.window, plState.control); }

// The points with data strictly inside the plot area, each handed to draw;
// false after the log-scale error.
template <class Draw>
bool pliEachSymbol(const double* x, const double* y, int count, Draw draw) {
    for (int i = 0; i < count; ++i) {
        // This test comes before the log test because plNoData is negative and would otherwise
        // raise the log-scale error on a logarithmic y axis.
        if (y[i] == plNoData) continue;
        if (pliOffLogScale(x[i], y[i])) {
            plShowLogError();
            return false;
        }
        const double px = plXToPixel(x[i]), py = plYToPixel(y[i]);
        if (plAreaLeft < px && px < plAreaRight && plAreaTop < py && py < plAreaBottom) draw(i, px, py);
    }
    return true;
}

}  // namespace

void plDrawPlotCurve(const double* x, const double* y, int count, int colour, int lineStyle, int lineWidth) {
    if (count <= 0 || !x || !y) return;
    pliSelectPlotCanvas();
    rdSetColor(colour);
    rdSetLineStyle(lineStyle, lineWidth);
    bool havePrevious = false;
    double previous[2] = {0, 0};
    int previousCode = 0;
    for (int i = 0; i < count; ++i) {
        if (y[i] == plNoData) {
            havePrevious = false;  // a gap: the next point with data starts a new piece
            continue;
        }
        if (pliOffLogScale(x[i], y[i])) {
            // Leaves the loop rather than the function, so the line style is still reset below.
            plShowLogError();
            break;
        }
        const double point[2] = {plXToPixel(x[i]), plYToPixel(y[i])};
        const int code = plGetOutcode(&point[0], &point[1]);
        if (havePrevious) {
            // plClipSegment changes its points in place, so it gets copies; the next segment must
            // start from the true point, not from where this one was cut at the edge.
            double a[2] = {previous[0], previous[1]}, b[2] = {point[0], point[1]};
            if (!plClipSegment(a, b, previousCode, code)) {
                rdMoveTo(a[0], a[1]);
                rdLineTo(b[0], b[1]);
            }
        }
        previous[0] = point[0], previous[1] = point[1];
        previousCode = code;
        havePrevious = true;
    }
    rdSetLineStyle(0, 1);
}

void plDrawObservationReferenceLine(int kind, const PlotFrame& frame) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (kind == 0) {
        const double m = std::max(frame.xAxisMin, frame.yAxisMin), M = std::min(frame.xAxisMax, frame.yAxisMax);
        // Ranges 0..10 and 2..12 share 2..10, so the line runs from (2, 2) to (10, 10). The
        // negated test also rejects NaN.
        if (!(m < M)) return;
        x0 = y0 = m;
        x1 = y1 = M;
    } else if (kind >= 1 && kind <= 3) {
        // y0 and y1 stay 0, so on a logarithmic y axis the check below drops the line without an
        // error message.
        x0 = frame.xAxisMin, x1 = frame.xAxisMax;
    } else {
        return;
    }
    if (pliOffLogScale(x0, y0) || pliOffLogScale(x1, y1)) return;
    rdSelectCanvas(frame.window, frame.control);
    rdSetColor(1);
    rdSetLineStyle(0, 1);
    rdMoveTo(plXToPixel(x0), plYToPixel(y0));
    rdLineTo(plXToPixel(x1), plYToPixel(y1));
}

void plDrawPlotSymbols(const double* x, const double* y, int count, int colour, int symbol, int size) {
    if (count <= 0 || !x || !y) return;
    pliSelectPlotCanvas();
    rdSetColor(colour);
    pliEachSymbol(x, y, count, [&](int, double px, double py) { gnDrawSymbol(px, py, symbol, size); });
}

void plDrawPlotColoredSymbols(const double* x, const double* y, int count, const int* colours, int symbol, int size) {
    if (count <= 0 || !x || !y || !colours) return;
    pliSelectPlotCanvas();
    pliEachSymbol(x, y, count, [&](int i, double px, double py) {
        // Indexed by the point's own number, so skipped points do not shift the colours of later
        // ones.
        rdSetColor(colours[i]);
        gnDrawSymbol(px, py, symbol, size);
    });
}

void plDrawPlotBars(const double* heights, int count, const double* edges, DisplayStyle outlineStyle, int filled,
                    int fillColour, int fillPattern) {
    if (count <= 0 || !heights || !edges) return;
    pliSelectPlotCanvas();
    const int base = plRoundPixel(plYToPixel(0.0));
    for (int i = 0; i < count; ++i) {
        if (!(heights[i] > 0.0)) continue;
        const int top = plRoundPixel(plYToPixel(heights[i]));
        // edges needs count + 1 entries. Neighbouring bars round the same edge value, so they meet
        // without a gap or overlap.
        const int x1 = plRoundPixel(plXToPixel(edges[i])), x2 = plRoundPixel(plXToPixel(edges[i + 1]));
        if (filled) {
            rdSetColor(fillColour);
            rdSetFillPattern(fillPattern);
            drSetFillEnabled(1);
            rdDrawFilledRectangle(x1, top, x2 - x1, base - top);
            drSetFillEnabled(0);
        }
        if (outlineStyle.display) {
            rdSetColor(outlineStyle.color);
            rdSetLineStyle(outlineStyle.u.line.style, outlineStyle.u.line.width);
            // The outline is open at the bottom: up the left side, across the top and down the
            // right.
            rdMoveTo(x1, base);
            rdLineTo(x1, top);
            rdLineTo(x2, top);
            rdLineTo(x2, base);
        }
    }
    rdSetLineStyle(0, 1);
}
