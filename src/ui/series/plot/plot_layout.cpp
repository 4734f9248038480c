/*
 * Fits a chart's titles, numbers and ticks into the frame's rectangle, settles ranges and tick
 * intervals, and draws the frame around the area that remains. plDrawPlotAxes drives this: it
 * measures the texts, derives the area and the pixel scales, lets automatic axes choose their
 * intervals, and then lays out once more because new ranges can change the width of the numbers.
 * The axis functions are thin wrappers over one linear and one logarithmic routine that serve all
 * four sides. Those routines read the area and scales from the plot state, so the layout must come
 * before them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/axes/plot_axes_ticks.h"
#include "ui/series/plot/plot.h"
#include "toolkit/controls/controls.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/drawing/draw.h"

namespace {

// More ticks than any canvas could show: a bound on the tick loops, which a
// zero or non-finite interval would otherwise never end.
constexpr int kMaxTicks = 10000;

// Stays all zero for an empty text.
struct TextExtent {
    int width = 0, ascent = 0, height = 0;
};

TextExtent pliMeasure(const char* text, const DisplayStyle& style) {
    TextExtent e;
    int descent = 0;
    if (text && *text) tkMeasureTextInFont(text, style.u.text.font, &e.width, &e.ascent, &descent);
    e.height = e.ascent + descent;
    return e;
}

// The axis numbers of a range lo..hi: exponent form for large or tiny
// ranges, else as many decimals as the range's size asks for.
std::string pliFormatNumber(double v, double lo, double hi) {
    char text[64];
    const double span = std::fabs(hi - lo);
    // A range of 0..20000 is written in exponent form because its end passes 10000, and so is
    // 0..0.05, where both the span and the start are below 0.1.
    if (std::fabs(lo) > 10000 || std::fabs(hi) > 10000 || span > 10000 || (span < 0.1 && std::fabs(lo) < 0.1)) {
        std::snprintf(text, sizeof text, "%.2e", v);
    } else {
        const int shift = plGetPowerOfTenShift(hi - lo);
        // A negative shift gives no decimals; otherwise there is one more decimal than the shift,
        // so a shift of 1 gives two.
        std::snprintf(text, sizeof text, "%0.*f", shift < 0 ? 0 : shift + 1, v);
    }
    return text;
}

// The log axes' numbers: exponent form under the same test, else as many
// decimals as the smaller exponent is deep.
std::string pliFormatLogNumber(double v, double lo, double hi, double smallerExponent) {
    char text[64];
    const double span = std::fabs(hi - lo);
    // For 0.01..1 the span is 0.99, so the fixed form is used with two decimals, from the exponent
    // -2: 0.01, 0.10, 1.00. For 0.001..0.1 the span is 0.099 and exponent form is used.
    if (std::fabs(lo) > 10000 || std::fabs(hi) > 10000 || span > 10000 || (span < 0.1 && std::fabs(lo) < 0.1))
        std::snprintf(text, sizeof text, "%.2e", v);
    else
        std::snprintf(text, sizeof text, "%0.*f", static_cast<int>(std::fabs(smallerExponent)), v);
    return text;
}

// The longer (by characters) of the two range ends' numbers.
TextExtent pliRangeNumbers(double lo, double hi, const DisplayStyle& style) {
    const std::string a = pliFormatNumber(lo, lo, hi), b = pliFormatNumber(hi, lo, hi);
    return pliMeasure(a.size() >= b.size() ? a.c_str() : b.c_str(), style);
}

// An empty range becomes a small one around its value.
void pliWidenEmptyRange(double* lo, double* hi) {
    // The scales divide by the range's length, so it must not be zero. 5..5 becomes 0..10 and
    // -5..-5 becomes -10..0; a value at zero cannot be widened by doubling and gets -20..20
    // instead.
    if (std::fabs(*hi - *lo) >= 1e-37) return;
    if (std::fabs(*lo - 1e-37) <= 1e-35) {
        *lo = -20.0;
        *hi = 20.0;
    } else if (*lo >= 0.0) {
        *hi = 2.0 * *hi;
        *lo = 0.0;
    } else {
        *lo = 2.0 * *lo;
        *hi = 0.0;
    }
}

void pliApplyLine(const DisplayStyle& style) {
    rdSetColor(style.color);
    rdSetLineStyle(style.u.line.style, style.u.line.width);
}

void pliLine(double x0, double y0, double x1, double y1) {
    rdMoveTo(x0, y0);
    rdLineTo(x1, y1);
}

// A logarithmic axis's exponents: the decades around the range.
void pliLogExponents(double minimum, double maximum, double* lo, double* hi) {
    // Both ends must be above 0, which plDrawPlotAxes checks first. 3..200 gives the exponents 0
    // and 3, that is 1..1000. A reversed range rounds the other way and stays reversed: 200..3
    // gives 3 and 0.
    if (maximum > minimum) {
        *lo = std::floor(std::log10(minimum));
        *hi = std::ceil(std::log10(maximum));
    } else {
        *lo = std::ceil(std::log10(minimum));
        *hi = std::floor(std::log10(maximum));
    }
}

// Chooses an automatic linear axis's interval for `room` pixels and numbers
// `size` pixels apart, widening the range to whole intervals unless the
// range is to stay exact (mode 2).
void pliAutoAxis(int room, int size, int mode, double* lo, double* hi, double* interval, int* labelEvery,
                 int* gridEvery) {
    // The count of numbers that fit: 300 pixels with numbers 15 pixels apart give 20, and the
    // spacing is then asked for with 5 and 20. Too little room, even a negative amount, counts as
    // 1.
    int n = size > 0 ? room / size : room;
    if (n < 1) n = 1;
    const bool single = n == 1;
    // With space for a single number, the range is snapped to a fine interval as if 100 fitted,
    // and the interval is then stretched over the whole range. Ticks then fall at the two ends
    // only.
    if (single) n = 100;
    int count = 0;
    plComputeAxisTickSpacing(plGetPowerOfTenShift(*hi - *lo), std::fabs(*hi - *lo), n / 4, n, interval, &count);
    if (mode != 2) plSnapRangeToInterval(lo, hi, *interval);
    // Must follow the snapping, so that the interval equals the final range and the second tick
    // lands on its end.
    if (single) *interval = std::fabs(*hi - *lo);
    *labelEvery = 1;
    *gridEvery = 1;
}

enum class Side { Left, Right, Top, Bottom };

bool pliVertical(Side s) { return s == Side::Left || s == Side::Right; }

// The switches of one side, picked out of the frame so that the axis routines need no code of
// their own for each side.
struct SideFlags {
    BYTE axis, ticks, numbers;
};

SideFlags pliFlags(const PlotFrame& f, Side s) {
    switch (s) {
    case Side::Left: return {f.leftAxis, f.leftTicks, f.leftNumbers};
    case Side::Right: return {f.rightAxis, f.rightTicks, f.rightNumbers};
    case Side::Top: return {f.topAxis, f.topTicks, f.topNumbers};
    default: return {f.bottomAxis, f.bottomTicks, f.bottomNumbers};
    }
}

// The axis line of a side, in the frame style.
void pliAxisLine(const PlotFrame& f, Side s) {
    pliApplyLine(f.frameStyle);
    switch (s) {
    case Side::Left: pliLine(plAreaLeft, plAreaTop, plAreaLeft, plAreaBottom); break;
    case Side::Right: pliLine(plAreaRight, plAreaTop, plAreaRight, plAreaBottom); break;
    case Side::Top: pliLine(plAreaLeft, plAreaTop, plAreaRight, plAreaTop); break;
    case Side::Bottom: pliLine(plAreaLeft, plAreaBottom, plAreaRight, plAreaBottom); break;
    }
}

void pliTick(const PlotFrame& f, Side s, int at) {
    rdSetColor(f.frameStyle.color);
    switch (s) {
    // The tick crosses the axis line and reaches tickSize pixels to both sides of it.
    case Side::Left: pliLine(plAreaLeft - f.tickSize, at, plAreaLeft + f.tickSize, at); break;
    case Side::Right: pliLine(plAreaRight - f.tickSize, at, plAreaRight + f.tickSize, at); break;
    case Side::Top: pliLine(at, plAreaTop - f.tickSize, at, plAreaTop + f.tickSize); break;
    case Side::Bottom: pliLine(at, plAreaBottom - f.tickSize, at, plAreaBottom + f.tickSize); break;
    }
}

// The y grid belongs to the left axis and the x grid to the top one.
const DisplayStyle* pliGrid(const PlotFrame& f, Side s) {
    // The right and bottom sides return null, so a grid is not drawn twice when both axes of a
    // direction are drawn.
    if (s == Side::Left) return f.yGridStyle.display ? &f.yGridStyle : nullptr;
    if (s == Side::Top) return f.xGridStyle.display ? &f.xGridStyle : nullptr;
    return nullptr;
}

void pliGridLine(const DisplayStyle& grid, Side s, int at) {
    pliApplyLine(grid);
    if (pliVertical(s))
        pliLine(plAreaLeft, at, plAreaRight, at);
    else
        pliLine(at, plAreaTop, at, plAreaBottom);
}

// A tick's number beside or under it.
void pliNumber(const PlotFrame& f, Side s, int at, int numberHeight, const std::string& text) {
    // The number moves away from the axis by the tick length only when that side shows ticks.
    // Beside a vertical axis it is also lowered by half its height, to sit level with the tick.
    const int ticks = pliFlags(f, s).ticks ? f.tickSize : 0;
    switch (s) {
    case Side::Left:
        rdDrawStyledText(text.c_str(), plAreaLeft - ticks - 5, at + numberHeight / 2, &f.numberStyle, 2);
        break;
    case Side::Right:
        rdDrawStyledText(text.c_str(), plAreaRight + ticks + 5, at + numberHeight / 2, &f.numberStyle, 0);
        break;
    case Side::Top: rdDrawStyledText(text.c_str(), at, plAreaTop - ticks - 5, &f.numberStyle, 1); break;
    case Side::Bottom:
        rdDrawStyledText(text.c_str(), at, plAreaBottom + numberHeight + ticks + 5, &f.numberStyle, 1);
        break;
    }
}

void pliLinearAxis(const PlotFrame& f, Side s, int numberHeight) {
    const SideFlags flags = pliFlags(f, s);
    if (flags.axis) pliAxisLine(f, s);
    const DisplayStyle* grid = pliGrid(f, s);
    // The grid counts here too: it is drawn even when the side's axis line, ticks and numbers are
    // all switched off.
    if (!flags.ticks && !flags.numbers && !grid) return;
    const bool yAxis = pliVertical(s);
    const double a = yAxis ? f.yAxisMin : f.xAxisMin, b = yAxis ? f.yAxisMax : f.xAxisMax;
    const double interval = yAxis ? f.yTickInterval : f.xTickInterval;
    const int labelEvery = yAxis ? f.yLabelEvery : f.xLabelEvery;
    const int gridEvery = yAxis ? f.yGridEvery : f.xGridEvery;
    // Only a y axis in mode 2 is stepped this way, with ticks at both exact range ends and at the
    // whole multiples between them.
    const bool exact = yAxis && f.yScaleMode == 2;
    // Without this test a zero interval would draw the same tick again until kMaxTicks stops the
    // loop.
    if (!(interval > 0.0) || !std::isfinite(interval)) return;
    const double lo = std::min(a, b), hi = std::max(a, b);
    double snappedLo = lo, snappedHi = hi;
    // Only the stepping uses the snapped start; the range itself stays exact. For 3..27 with
    // interval 10 the snapped start is 0, and the ticks fall at 3, 10, 20 and 27.
    if (exact) plSnapRangeToInterval(&snappedLo, &snappedHi, interval);
    const int loPixel = yAxis ? plRoundPixel(plYToPixel(lo)) : 0;
    const int hiPixel = yAxis ? plRoundPixel(plYToPixel(hi)) : 0;
    double v = lo;
    for (int i = 0; v <= hi && i < kMaxTicks; ++i) {
        const int at = yAxis ? plRoundPixel(plYToPixel(v)) : drPixel(plXToPixel(v) + 0.5);
        if (flags.ticks) pliTick(f, s, at);
        // A step of 0 switches the grid off, and testing it first keeps the remainder from
        // dividing by zero. The label step below works the same way.
        if (grid && gridEvery != 0 && i % gridEvery == 0) pliGridLine(*grid, s, at);
        if (flags.numbers && labelEvery != 0 && i % labelEvery == 0) {
            // On an exact range the ends carry numbers of their own; a tick
            // number that would run into one of them is left out.
            bool crowded = false;
            if (exact) {
                // The first test concerns the tick right after the range start, the second the
                // last one before the range end. With numbers 10 pixels high, a number closer than
                // 12 pixels to that end is left out; its tick is still drawn.
                crowded = (i == 1 && std::abs(at - loPixel) < numberHeight + 2) ||
                          (v != hi && hi < v + interval && std::abs(at - hiPixel) < numberHeight + 2);
            }
            if (!crowded) pliNumber(f, s, at, numberHeight, pliFormatNumber(v, lo, hi));
        }
        if (exact) {
            // Needed to end the loop: from hi the next step would give hi again.
            if (v == hi) break;
            v = hi < v + interval ? hi : snappedLo + interval * (i + 1);
        } else {
            // Computed from the start each time rather than by adding to v, so rounding errors do
            // not build up along the axis.
            v = lo + interval * (i + 1);
        }
    }
}

void pliLogAxis(const PlotFrame& f, Side s, int numberHeight) {
    const SideFlags flags = pliFlags(f, s);
    if (flags.axis) pliAxisLine(f, s);
    const DisplayStyle* grid = pliGrid(f, s);
    if (!flags.ticks && !flags.numbers && !grid) return;
    const bool yAxis = pliVertical(s);
    // These are exponents, taken from the plot state because the frame holds plain values, which
    // on an axis with scale mode 0 need not be whole decades.
    const double e0 = yAxis ? plState.yAxisMin : plState.xAxisMin, e1 = yAxis ? plState.yAxisMax : plState.xAxisMax;
    const double smaller = std::min(e0, e1), larger = std::max(e0, e1);
    const double lo = std::pow(10.0, smaller), hi = std::pow(10.0, larger);
    const int labelEvery = yAxis ? f.yLabelEvery : f.xLabelEvery;
    const int gridEvery = yAxis ? f.yGridEvery : f.xGridEvery;
    // Each decade has nine ticks, so this bound keeps the total within kMaxTicks.
    const int decades = std::min(static_cast<int>(std::fabs(larger - smaller)), kMaxTicks / 9);
    auto pixel = [yAxis](double v) {
        return yAxis ? drPixel(plYToPixel(v) + 0.5) : drPixel(plXToPixel(v) + 0.5);
    };
    // From lo = 1, v runs 1, 2, ... 9 in steps of 1. The ninth addition brings it to 10, where the
    // step becomes 10 for the next decade.
    double step = lo, v = lo;
    for (int d = 1; d <= decades; ++d) {
        for (int j = 0; j <= 8; ++j) {
            const int at = pixel(v);
            if (flags.ticks) pliTick(f, s, at);
            if (grid && gridEvery != 0 && j % gridEvery == 0) pliGridLine(*grid, s, at);
            // j restarts at each decade, so a label step of 9 numbers only the powers of ten, and
            // a step of 1 numbers all nine ticks.
            if (flags.numbers && labelEvery != 0 && j % labelEvery == 0)
                pliNumber(f, s, at, numberHeight, pliFormatLogNumber(v, lo, hi, smaller));
            v += step;
        }
        step *= 10.0;
    }
    // The loop stops at nine times the last decade's start, so the end of the axis is drawn here.
    // Its number does not depend on the label step.
    const int at = pixel(hi);
    if (flags.numbers) {
        const std::string text = pliFormatLogNumber(hi, lo, hi, smaller);
        switch (s) {
        case Side::Left: rdDrawStyledText(text.c_str(), plAreaLeft - 4, at + 4, &f.numberStyle, 2); break;
        case Side::Right: rdDrawStyledText(text.c_str(), plAreaRight + 4, at + 4, &f.numberStyle, 0); break;
        case Side::Top: rdDrawStyledText(text.c_str(), at, plAreaTop - 4, &f.numberStyle, 1); break;
        case Side::Bottom: rdDrawStyledText(text.c_str(), at, plAreaBottom + 15, &f.numberStyle, 1); break;
        }
    }
    if (flags.ticks) pliTick(f, s, at);
}

// The scales set here are for linear axes; plDrawPlotAxes replaces them with pixels per decade on
// logarithmic ones. An x range 0..20 over pixels 50..450 gives 20 pixels per unit, and a y range
// 0..10 from bottom 220 to top 20 gives -20.
void pliSetScales(const PlotFrame& f, int left, int right, int top, int bottom) {
    plAreaLeft = left, plAreaRight = right, plAreaTop = top, plAreaBottom = bottom;
    plXScale = (right - left) / (f.xAxisMax - f.xAxisMin);
    plXOffset = left;
    plYScale = (top - bottom) / (f.yAxisMax - f.yAxisMin);
    plYOffset = bottom;
}

}  // namespace

void plSnapRangeToInterval(double* minimum, double* maximum, double interval) {
    // An interval that is zero, negative, NaN or infinite leaves the range as it is.
    if (!(interval > 0.0) || !std::isfinite(interval)) return;
    // Remainders with the sign of the dividend, as the quotient truncates
    // toward zero.
    double r = std::fmod(*minimum, interval);
    // With interval 10, a minimum of 3 has remainder 3 and becomes 0; -3 has remainder -3 and
    // becomes -10. An exact multiple has remainder 0 and does not move.
    if (r > 0.0)
        *minimum -= r;
    else if (r < 0.0)
        *minimum = *minimum - r - interval;
    r = std::fmod(*maximum, interval);
    // The mirror case: 27 becomes 30, and -27, with remainder -7, becomes -20.
    if (r > 0.0)
        *maximum = *maximum - r + interval;
    else if (r < 0.0)
        *maximum -= r;
}

// The frame is both input and output: ranges, intervals and steps may come back changed. The area
// pointers are written before the log check, so they are set even when 0 is returned.
int plDrawPlotAxes(PlotFrame* frame, int draw, int* left, int* right, int* top, int* bottom) {
    PlotFrame& f = *frame;
    pliWidenEmptyRange(&f.yAxisMin, &f.yAxisMax);
    pliWidenEmptyRange(&f.xAxisMin, &f.xAxisMax);
    // Copied after the widening, so the state starts from ranges that are not empty, and before
    // any use of the state's scales, log flags or canvas.
    plCopyPlotFrame(&plState, &f);

    const TextExtent h1 = pliMeasure(f.title1, f.title1Style), h2 = pliMeasure(f.title2, f.title2Style);
    const TextExtent hx = pliMeasure(f.xTitle, f.xTitleStyle), hy = pliMeasure(f.yTitle, f.yTitleStyle);
    const int yTitleLength = static_cast<int>(std::strlen(f.yTitle));
    // The y title is written as a column of single characters, so it takes up the average width of
    // one character, not the width of the whole text.
    const int charWidth = yTitleLength > 0 ? hy.width / yTitleLength : 0;
    const int ticks[4] = {f.leftTicks ? f.tickSize : 0, f.rightTicks ? f.tickSize : 0, f.topTicks ? f.tickSize : 0,
                          f.bottomTicks ? f.tickSize : 0};
    int areaLeft = 0, areaRight = 0, areaTop = 0, areaBottom = 0, yNumberWidth = 0, numberHeight = 0;
    // The area depends on the width of the numbers, and that on the ranges, which an automatic
    // axis may widen in pass 1. Pass 2 measures again with the final ranges.
    for (int pass = 1; pass <= 2; ++pass) {
        const TextExtent yNumbers = pliRangeNumbers(f.yAxisMin, f.yAxisMax, f.numberStyle);
        const TextExtent xNumbers = pliRangeNumbers(f.xAxisMin, f.xAxisMax, f.numberStyle);
        yNumberWidth = yNumbers.width;
        numberHeight = yNumbers.ascent;
        // A fixed area uses the frame's rectangle as it stands and keeps no room for titles or
        // numbers.
        if (f.fixedArea) {
            areaLeft = f.left, areaRight = f.right, areaTop = f.top, areaBottom = f.bottom;
        } else {
            // With characters 8 pixels wide, numbers 30 wide and ticks of 5, the area starts 13 +
            // 35 + 5 + 10 = 63 pixels in from the frame's left edge.
            areaLeft = f.left + (f.yTitle[0] ? charWidth + 5 : 0) + (f.leftNumbers ? yNumberWidth + 5 : 0) + ticks[0] + 10;
            areaRight = f.right - (f.rightNumbers ? yNumberWidth + 5 : 0) - ticks[1] - 10;
            areaTop = f.top + (f.title1[0] ? h1.height + 5 : 0) + (f.title2[0] ? h2.height + 5 : 0) +
                      (f.topNumbers ? numberHeight + 5 : 0) + ticks[2] + 10;
            areaBottom = f.bottom - (f.xTitle[0] ? hx.height + 5 : 0) - (f.bottomNumbers ? numberHeight + 5 : 0) -
                         ticks[3] - 10;
            // Numbers are centred on their ticks, so half of one at a range end sticks out past
            // the area. These four limits keep that half, and 10 pixels more, inside the frame.
            areaRight = std::min(areaRight, f.right - xNumbers.width / 2 - 10);
            areaLeft = std::max(areaLeft, f.left + xNumbers.width / 2 + 10);
            areaTop = std::max(areaTop, f.top + numberHeight / 2 + 10);
            areaBottom = std::min(areaBottom, f.bottom - numberHeight / 2 - 10);
        }
        *left = areaLeft, *right = areaRight, *top = areaTop, *bottom = areaBottom;
        pliSetScales(f, areaLeft, areaRight, areaTop, areaBottom);
        // Must come before the logarithms below are taken. Both ends are tested because a range
        // may run backwards.
        if ((f.xLog && (f.xAxisMin <= 0.0 || f.xAxisMax <= 0.0)) ||
            (f.yLog && (f.yAxisMin <= 0.0 || f.yAxisMax <= 0.0))) {
            plShowLogError();
            return 0;
        }
        if (f.yLog) {
            double lo = 0, hi = 0;
            pliLogExponents(f.yAxisMin, f.yAxisMax, &lo, &hi);
            // The state gets the rounded exponents whatever the scale mode, because the transform
            // and pliLogAxis work in decades.
            plState.yAxisMin = lo, plState.yAxisMax = hi;
            plYScale = hi != lo ? (areaTop - areaBottom) / (hi - lo) : 1.0;
            // Only an axis with a scale mode other than 0 has its range in the frame replaced by
            // whole decades: 3..200 becomes 1..1000. It then has one number per decade and a grid
            // line at each of the nine ticks.
            if (f.yScaleMode != 0) {
                f.yAxisMin = std::pow(10.0, lo), f.yAxisMax = std::pow(10.0, hi);
                f.yLabelEvery = 9, f.yGridEvery = 1;
            }
        }
        if (f.xLog) {
            double lo = 0, hi = 0;
            pliLogExponents(f.xAxisMin, f.xAxisMax, &lo, &hi);
            plState.xAxisMin = lo, plState.xAxisMax = hi;
            plXScale = hi != lo ? (areaRight - areaLeft) / (hi - lo) : 1.0;
            if (f.xScaleMode != 0) {
                f.xAxisMin = std::pow(10.0, lo), f.xAxisMax = std::pow(10.0, hi);
                f.xLabelEvery = 9, f.xGridEvery = 1;
            }
        }
        // Pass 2 ends here, before intervals are chosen again, so the ranges and intervals from
        // pass 1 stay matched to the area just laid out. With both modes 0 nothing can change and
        // one pass is enough.
        if ((f.xScaleMode == 0 && f.yScaleMode == 0) || pass == 2) break;
        if (f.yScaleMode != 0 && !f.yLog) {
            pliAutoAxis(areaBottom - areaTop, numberHeight + 5, f.yScaleMode, &f.yAxisMin, &f.yAxisMax,
                        &f.yTickInterval, &f.yLabelEvery, &f.yGridEvery);
            // The range may just have been widened. Pass 2 renews the scales but not the linear
            // ranges in the state, so they have to be stored here.
            plState.yAxisMin = f.yAxisMin, plState.yAxisMax = f.yAxisMax;
            plYScale = (areaTop - areaBottom) / (f.yAxisMax - f.yAxisMin);
        }
        if (f.xScaleMode != 0 && !f.xLog) {
            pliAutoAxis(areaRight - areaLeft, xNumbers.width + 5, f.xScaleMode, &f.xAxisMin, &f.xAxisMax,
                        &f.xTickInterval, &f.xLabelEvery, &f.xGridEvery);
            plState.xAxisMin = f.xAxisMin, plState.xAxisMax = f.xAxisMax;
            plXScale = (areaRight - areaLeft) / (f.xAxisMax - f.xAxisMin);
        }
    }
    // The axes draw from the final frame, so the state keeps its intervals
    // and steps too (the ranges it holds stay exponents on log axes).
    plState.xTickInterval = f.xTickInterval, plState.yTickInterval = f.yTickInterval;
    plState.xLabelEvery = f.xLabelEvery, plState.yLabelEvery = f.yLabelEvery;
    plState.xGridEvery = f.xGridEvery, plState.yGridEvery = f.yGridEvery;
    // Without drawing, the frame, the plot state and the area are still fully updated, so values
    // can be converted to pixels and back.
    if (!draw) return 1;

    rdSelectCanvas(f.window, f.control);
    // A colour of -1 leaves what is already on the canvas behind the chart.
    if (f.backgroundColour != -1) {
        rdSetColor(f.backgroundColour);
        rdDrawFilledRectangle(f.left, f.top, f.right - f.left, f.bottom - f.top);
    }
    const int cx = (areaLeft + areaRight) / 2;
    // Space taken by ticks and numbers above the area. The second title stands directly on it, and
    // the first title goes above the second, or takes its place when that is empty.
    const int above = ticks[2] + (f.topNumbers ? numberHeight + 5 : 0);
    if (f.title2[0]) rdDrawStyledText(f.title2, cx, areaTop - above - 5, &f.title2Style, 1);
    if (f.title1[0])
        rdDrawStyledText(f.title1, cx, areaTop - above - (f.title2[0] ? h2.height + 5 : 0) - 5, &f.title1Style, 1);
    if (f.xTitle[0])
        rdDrawStyledText(f.xTitle, cx, areaBottom + hx.height + ticks[3] + (f.bottomNumbers ? numberHeight + 5 : 0) + 5,
                         &f.xTitleStyle, 1);
    if (yTitleLength > 0) {
        const int x = areaLeft - ticks[0] - (f.leftNumbers ? yNumberWidth + 5 : 0) - charWidth - 5;
        // Starts half a column above the middle. Five characters 11 pixels high take 12 pixels
        // each, 60 in all, so y starts 30 above the middle and the last character is placed 30
        // below it.
        int y = (areaTop + areaBottom) / 2 - (yTitleLength * (hy.height + 1)) / 2;
        for (int k = 0; k < yTitleLength; ++k) {
            const char one[2] = {f.yTitle[k], '\0'};
            // Advanced before drawing, because the text position is the lower end of the
            // character.
            y += hy.height + 1;
            rdDrawStyledText(one, x, y, &f.yTitleStyle, 0);
        }
    }
    // The ranges in the state are exponents on a logarithmic axis and plain values on a linear
    // one, so the routine must match the axis kind.
    if (f.yLog) {
        plDrawLeftLogAxis(&f, numberHeight);
        plDrawRightLogAxis(&f, numberHeight);
    } else {
        plDrawLeftLinearAxis(&f, numberHeight);
        plDrawRightLinearAxis(&f, numberHeight);
    }
    if (f.xLog) {
        plDrawBottomLogAxis(&f, numberHeight);
        plDrawTopLogAxis(&f, numberHeight);
    } else {
        plDrawBottomLinearAxis(&f, numberHeight);
        plDrawTopLinearAxis(&f, numberHeight);
    }
    // Axis and grid lines leave their own style and width set; later drawing starts from the plain
    // line again.
    rdSetLineStyle(0, 1);
    return 1;
}

// The linear wrappers take range, interval and steps from the frame passed in but area and scale
// from the plot state, so it should be the frame last laid out.
void plDrawLeftLinearAxis(const PlotFrame* frame, int numberHeight) { pliLinearAxis(*frame, Side::Left, numberHeight); }
void plDrawRightLinearAxis(const PlotFrame* frame, int numberHeight) {
    pliLinearAxis(*frame, Side::Right, numberHeight);
}
void plDrawTopLinearAxis(const PlotFrame* frame, int numberHeight) { pliLinearAxis(*frame, Side::Top, numberHeight); }
void plDrawBottomLinearAxis(const PlotFrame* frame, int numberHeight) {
    pliLinearAxis(*frame, Side::Bottom, numberHeight);
}
// The logarithmic wrappers take the range from the plot state; the frame supplies only switches,
// steps, sizes and styles.
void plDrawLeftLogAxis(const PlotFrame* frame, int numberHeight) { pliLogAxis(*frame, Side::Left, numberHeight); }
void plDrawRightLogAxis(const PlotFrame* frame, int numberHeight) { pliLogAxis(*frame, Side::Right, numberHeight); }
void plDrawTopLogAxis(const PlotFrame* frame, int numberHeight) { pliLogAxis(*frame, Side::Top, numberHeight); }
void plDrawBottomLogAxis(const PlotFrame* frame, int numberHeight) { pliLogAxis(*frame, Side::Bottom, numberHeight); }
