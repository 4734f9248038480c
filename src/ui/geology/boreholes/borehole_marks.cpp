// The marks drawn beside a hole: the plot of its samples against
// elevation, the water table symbol and the hole's name.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/numeric.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "render/view/view.h"
#include "ui/series/plot/plot.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/drawing/draw.h"

namespace {

// The value is held to the pixel range before it is rounded, because a point projected from far
// outside the window can exceed what an int can carry.
int clampPixel(double v) { return gnRound(gnHoldToPixelRange(v)); }

// Used by the hole's name to decide whether it must make room. It looks at options and data only,
// not at the view.
bool plotShown(const Borehole* b) {
    return boreholeDisplay.samplePlotCurve.display && boreholeDataSets.first && !b->samplePoints.empty();
}

}  // namespace

// Draws the sample values as a curve against elevation, starting at the hole's own place on the
// screen. Erasing runs the same geometry in the background colour, so it covers the earlier plot
// only while view and options are unchanged.
void bhiDrawSampleDataPlot(const Borehole* b, bool erase) {
    if (vwView.planView || !boreholeDataSets.first || b->samplePoints.empty()) return;
    const BoreholeDisplayOptions& o = boreholeDisplay;
    const Mpoint3& first = b->samplePoints.front();
    const Mpoint3& last = b->samplePoints.back();
    // One sample, or ends at one elevation, give no scale for the plot.
    const double dz = std::fabs(first.z - last.z);
    if (!(dz > 0.0) || b->sampleValues.size() < b->samplePoints.size()) return;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    vwWorldToScreen(first.x, first.y, first.z, &x1, &y1);
    vwWorldToScreen(last.x, last.y, last.z, &x2, &y2);
    // Screen pixels per unit of elevation times the plot scale, so the width follows the zoom.
    // With samples 50 apart in elevation, 200 pixels apart on the screen and a scale of 10, the
    // plot is 200 / 50 * 10 = 40 pixels wide.
    const double width = std::fabs(y2 - y1) / dz * o.samplePlotScale;
    PlotFrame frame;
    // Position, limits and colours are changed on this copy, which leaves the user's options as
    // they were.
    plCopyPlotFrame(&frame, &o.samplePlot);
    int window = 0, control = -1;
    rdGetCurrentCanvas(&window, &control);
    if (window < 0) return;
    frame.window = window;
    frame.control = control;
    // The frame is the plot area itself, so that each value stands level
    // with its sample.
    frame.fixedArea = 1;
    frame.left = clampPixel(x1);
    frame.right = clampPixel(x1 + width);
    frame.top = clampPixel(y1);
    frame.bottom = clampPixel(y2);
    // Which end is higher on the screen depends on the view, and the frame needs its top above its
    // bottom.
    if (frame.top > frame.bottom) std::swap(frame.top, frame.bottom);
    // A scale of zero, or two edges held to the same pixel limit, leaves no area to draw in.
    if (frame.right <= frame.left || frame.bottom <= frame.top) return;
    // Taking the limits from the data set and not from this hole gives every hole the same value
    // axis, so their curves can be compared. Without a time step the copied limits stay.
    if (frame.xScaleMode != 0) {
        const DataSet* d = boreholeDataSets.active ? boreholeDataSets.active : boreholeDataSets.first;
        const DataSetTimeStep* step = d->activeTimeStep ? d->activeTimeStep : d->timeSteps;
        if (step) {
            frame.xAxisMin = step->min;
            frame.xAxisMax = step->max;
        }
    }
    if (frame.yScaleMode != 0) {
        // The axis ends at the elevations of the end samples, matching the screen rows used for
        // the frame. The first sample is taken as the upper one.
        frame.yScaleMode = 2;
        frame.yAxisMin = last.z;
        frame.yAxisMax = first.z;
    }
    int curveColor = o.samplePlotCurve.color;
    if (erase) {
        // Every part of the frame has a colour of its own, so each must be changed or it would
        // stay visible after erasing.
        DisplayStyle* styles[] = {&frame.title1Style, &frame.title2Style, &frame.frameStyle, &frame.numberStyle,
                                  &frame.xTitleStyle, &frame.yTitleStyle, &frame.xGridStyle, &frame.yGridStyle};
        for (DisplayStyle* s : styles) s->color = backgroundColor;
        curveColor = backgroundColor;
    }
    std::vector<double> x, y;
    try {
        x.reserve(b->samplePoints.size());
        y.reserve(b->samplePoints.size());
        for (std::size_t i = 0; i < b->samplePoints.size(); ++i) {
            x.push_back(b->sampleValues[i]);
            y.push_back(b->samplePoints[i].z);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhiDrawSampleDataPlot");
        return;
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!plDrawPlotAxes(&frame, 1, &left, &right, &top, &bottom)) return;
    DisplayStyle curve;
    dpCopyDisplayStyle(&curve, &o.samplePlotCurve);
    curve.color = curveColor;
    dpApplyDisplayStyle(&curve);
    plDrawPlotCurve(x.data(), y.data(), static_cast<int>(x.size()), curveColor, o.samplePlotCurve.u.line.style,
                    o.samplePlotCurve.u.line.width);
    // Puts the plain line back, so that the curve's style does not carry over into later drawing.
    rdSetLineStyle(0, 1);
}

void bhiDrawWaterTable(const Borehole* b, bool erase) {
    if (!b->hasWaterTable) return;
    double x = 0.0, y = 0.0;
    bhGetWaterTableXY(b, &x, &y);
    double fx = 0.0, fy = 0.0;
    vwWorldToScreen(x, y, b->waterTableElevation, &fx, &fy);
    const int sx = clampPixel(fx), sy = clampPixel(fy);
    rdSetColor(erase ? backgroundColor : boreholeDisplay.waterTable.color);
    rdSetLineStyle(0, 1);
    // A fixed symbol, whatever the style's size says.
    rdMoveTo(sx - 4, sy);
    rdLineTo(sx + 4, sy);
    rdMoveTo(sx - 2, sy + 2);
    rdLineTo(sx + 2, sy + 2);
    // The triangle stands on its tip one pixel above the long stroke: with sy = 100 the tip is at
    // 99 and the flat side at 93.
    rdMoveTo(sx, sy - 1);
    rdLineTo(sx + 4, sy - 7);
    rdLineTo(sx - 4, sy - 7);
    rdLineTo(sx, sy - 1);
}

void bhiDrawHoleName(const Borehole* b, bool erase) {
    if (!b->name[0]) return;
    int ax = 0, ay = 0;
    // The first contact's stored screen position is used as it stands, so it must already belong
    // to the current view. Only a hole without contacts is projected here.
    if (b->contacts) {
        ax = b->contacts->screenX;
        ay = b->contacts->screenY;
    } else {
        double fx = 0.0, fy = 0.0;
        vwWorldToScreen(b->topPoint.x, b->topPoint.y, b->topPoint.z, &fx, &fy);
        ax = clampPixel(fx);
        ay = clampPixel(fy);
    }
    double tx = 0.0, ty = 0.0, bx = 0.0, by = 0.0;
    vwWorldToScreen(b->topPoint.x, b->topPoint.y, b->topPoint.z, &tx, &ty);
    vwWorldToScreen(b->bottomPoint.x, b->bottomPoint.y, b->bottomPoint.z, &bx, &by);
    // Screen y grows downwards, so the smaller value is the higher point.
    const bool topAbove = ty < by;
    // Moves the name away from the end of the hole where the plot begins, 20 pixels up or 15 down.
    if (plotShown(b)) ay += topAbove ? -20 : 15;
    DisplayStyle style;
    dpCopyDisplayStyle(&style, &boreholeDisplay.holeNames);
    if (erase) style.color = backgroundColor;
    const FontValue font = style.u.text.font;
    InputPoint origin = iaGetTextOrigin(ax, ay, b->name, font);
    // Above the hole the text is raised by a further half of its height, 6 pixels for a text 12
    // high.
    if (topAbove) {
        const ScreenRect r = iaGetTextRect(ax, ay, b->name, font);
        origin.y -= (r.bottom - r.top) / 2;
    }
    rdDrawStyledText(b->name, origin.x, origin.y, &style, 0);
}
