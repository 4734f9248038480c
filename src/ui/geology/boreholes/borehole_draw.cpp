// The borehole drawing: depths and screen points of the contacts, the order
// of the holes, cylinder segments, ellipses and lines, and the samples.
#include "ui/geology/boreholes/borehole_draw.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "foundation/numeric.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "ui/common/item_draw.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "toolkit/drawing/draw.h"

// Draws the boreholes back to front, so that nearer parts paint over farther ones. bhDrawBoreholes
// first measures the view depth of every contact, then sorts the holes, projects all contacts to
// screen positions and widths, and only then draws. The depth range and the outline buffer are
// shared state: projection reads the range left by the last full draw, and each cylinder segment
// rebuilds the outline before painting it. The redraw functions repaint one contact, region or
// hole with that same range and without sorting again.
double depthMin = 0.0, depthMax = 0.0, depthRange = 0.0;
Mpoint2 outlinePoints[50];
int outlinePointCount = 0;

namespace {

constexpr double kPi = 3.141592654;
// Holds the value to the pixel range before the cast, because converting a double too large for
// int is undefined. The cast truncates, so callers wanting the nearest pixel add 0.5 themselves.
int pixel(double v) { return static_cast<int>(gnHoldToPixelRange(v)); }

int roundPixel(double v) { return gnRound(gnHoldToPixelRange(v)); }

// Erasing is drawing again in the background colour. A segment without a material gets colour 1.
int colorOf(const Material* material, bool erase) {
    if (erase) return backgroundColor;
    return material ? material->color : 1;
}

// Points beyond the buffer's 50 are dropped. A segment outline needs 43: three single points and
// four arcs of ten.
void addPoint(double x, double y) {
    if (outlinePointCount < 50) outlinePoints[outlinePointCount++] = {x, y};
}

// Ten points of the arc from t0 to t1, its start left out.
void bhiAddArcPoints(int cx, int cy, int rx, int ry, double t0, double t1) {
    // The start is left out because the outline already holds it, from addPoint or from the end of
    // the previous arc. t1 may be less than t0, which runs the arc the other way.
    for (int i = 1; i <= 10; ++i) {
        const double t = t0 + i * (t1 - t0) / 10.0;
        addPoint(cx + gnRound(rx * std::cos(t)), cy - gnRound(ry * std::sin(t)));
    }
}

void bhiDrawEllipseArc(int cx, int cy, int rx, int ry, double t0, double t1) {
    // Screen y grows downwards, hence the minus: angles from 0 to pi give the upper half of the
    // ellipse and pi to 2 pi the lower half.
    rdMoveTo(cx + gnRound(rx * std::cos(t0)), cy - gnRound(ry * std::sin(t0)));
    for (int i = 1; i <= 10; ++i) {
        const double t = t0 + i * (t1 - t0) / 10.0;
        rdLineTo(cx + gnRound(rx * std::cos(t)), cy - gnRound(ry * std::sin(t)));
    }
}

// A horizontal circle seen at elevation alpha, in degrees, is flattened by the sine of that angle.
// A width of 20 gives a height of 10 at 30 degrees, 20 at 90 and 0 at 0.
int ellipseHeight(int w) { return roundPixel(std::fabs(std::sin(vwView.alpha * kPi / 180.0)) * w); }

void bhiDrawIntervalSides(const BoreholeContact* a, const BoreholeContact* b) {
    // The right edge is written as x - w/2 + w rather than x + w/2, so that for odd widths the
    // side meets the edge of bhGetContactEllipseRect.
    rdMoveTo(a->screenX - a->drawWidth / 2 + a->drawWidth, a->screenY);
    rdLineTo(b->screenX - b->drawWidth / 2 + b->drawWidth, b->screenY);
    rdMoveTo(b->screenX - b->drawWidth / 2, b->screenY);
    rdLineTo(a->screenX - a->drawWidth / 2, a->screenY);
}

void fillEllipse(const RECT& r) { rdDrawEllipse(r.left, r.top, r.right - r.left, r.bottom - r.top); }

void outlineEllipse(const BoreholeContact* c, double t0, double t1) {
    bhiDrawEllipseArc(c->screenX, c->screenY, c->drawWidth / 2, ellipseHeight(c->drawWidth) / 2, t0, t1);
}

// A fill in the material's pattern, or a solid one (the background behind
// a frame); the solid pattern is current again afterwards.
void fillWithPattern(int color, int pattern) {
    rdSetColor(color);
    rdSetFillPattern(pattern);
}

void drawSamplePoints(const Borehole* b, bool bottomUp, bool erase) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    rdSetPointSize(o.samplePoints.u.point.radius);
    const int n = b->sampleCount;
    for (int k = 0; k < n; ++k) {
        // Bottom up visits the samples in reverse, so with four of them the order is 3, 2, 1, 0
        // and the upper ones end on top. sampleCount must not exceed the size of samplePoints, as
        // the index is not checked; samples without a value take the plain colour.
        const int i = bottomUp ? n - 1 - k : k;
        if (erase)
            rdSetColor(backgroundColor);
        else if (o.samplePointsUseRamp && i < static_cast<int>(b->sampleValues.size()))
            bhiSetSampleRampColor(b->sampleValues[static_cast<std::size_t>(i)]);
        else
            rdSetColor(o.samplePoints.color);
        const Mpoint3& p = b->samplePoints[static_cast<std::size_t>(i)];
        double sx = 0.0, sy = 0.0;
        vwWorldToScreen(p.x, p.y, p.z, &sx, &sy);
        rdDrawPointMarker(sx, sy, 1);
    }
}

void drawSampleLines(const Borehole* b, bool bottomUp, bool erase) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    // The line style setting is not applied: the lines are always solid.
    rdSetLineStyle(0, o.sampleLines.u.line.width);
    const int n = b->sampleCount;
    const bool haveValues = static_cast<int>(b->sampleValues.size()) >= n;
    for (int k = 1; k < n; ++k) {
        // Line i joins samples i - 1 and i, so n samples give n - 1 lines. With n = 4 the order is
        // 3, 2, 1 bottom up and 1, 2, 3 otherwise.
        const int i = bottomUp ? n - k : k;
        if (erase)
            rdSetColor(backgroundColor);
        else if (o.sampleLinesUseRamp && haveValues)
            bhiSetSampleRampColor((static_cast<double>(b->sampleValues[static_cast<std::size_t>(i - 1)]) +
                                   b->sampleValues[static_cast<std::size_t>(i)]) /
                                  2.0);
        else
            rdSetColor(o.sampleLines.color);
        const Mpoint3& p = b->samplePoints[static_cast<std::size_t>(i - 1)];
        const Mpoint3& q = b->samplePoints[static_cast<std::size_t>(i)];
        dpDrawLine3D(p.x, p.y, p.z, q.x, q.y, q.z);
    }
    // Back to a line width of 1, so that later drawing does not inherit the sample width.
    rdSetLineStyle(0, 1);
}

}  // namespace

RECT bhGetContactEllipseRect(int x, int y, int w) {
    // Halves are integer divisions, and the remainder goes to the right and the bottom so the box
    // keeps its full size: a width of 7 at x = 100 runs from 97 to 104.
    const int h = ellipseHeight(w);
    RECT r;
    r.top = y - h / 2;
    r.left = x - w / 2;
    r.bottom = y + h - h / 2;
    r.right = x + w - w / 2;
    return r;
}

// The box around two contact ellipses of one width. The x values may come in either order, but y1
// must be the upper end, the smaller y, as top and bottom are not sorted.
RECT bhGetBoreholeScreenRect(int x1, int y1, int x2, int y2, int w) {
    const int h = ellipseHeight(w);
    RECT r;
    r.top = y1 - h / 2;
    r.left = std::min(x1, x2) - w / 2;
    r.bottom = y2 + h - h / 2;
    r.right = std::max(x1, x2) + w - w / 2;
    return r;
}

// A specified range wins over the data. On false the outputs are untouched.
bool bhiSampleColorRange(double* minimum, double* maximum) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    if (o.useSpecifiedRange) {
        *minimum = o.colorRangeMin;
        *maximum = o.colorRangeMax;
        return true;
    }
    // A lone data set is used even when it is not marked active; with several, one has to be
    // active.
    const DataSet* d = boreholeDataSets.count == 1 ? boreholeDataSets.first : boreholeDataSets.active;
    if (!d) return false;
    const DataSetTimeStep* step = d->activeTimeStep ? d->activeTimeStep : d->timeSteps;
    if (!step) return false;
    *minimum = step->min;
    *maximum = step->max;
    return true;
}

double bhiSetSampleRampColor(double value) {
    double minimum = 0.0, maximum = 0.0;
    double t = 0.0;
    // Linear position in the range: 15 between 10 and 30 gives 0.25. Without a range, or with
    // equal ends, t stays 0, which also avoids a division by zero.
    if (bhiSampleColorRange(&minimum, &maximum) && maximum != minimum) t = (value - minimum) / (maximum - minimum);
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 as
    // well.
    if (!(t >= 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    rdSetRampColor(t);
    return t;
}

// Stores the screen point and width that the cylinder drawing reads, so it must run after any
// change of the view or of the contact's coordinates. depthMin and depthRange must already be set.
void bhiProjectContact(BoreholeContact* c) {
    double p[3] = {c->x, c->y, c->z};
    vwTransformPoint(p);
    c->screenX = pixel(vwView.xScale * p[0] + vwView.xOffset + 0.5);
    c->screenY = pixel(vwView.yScale * p[1] + vwView.yOffset + 0.5);
    // When all contacts lie at practically one depth, t is 0 and they get the minimum width.
    // Otherwise the width grows with depth value: widths 2 to 6 at t = 0.25 give 3, times the
    // view's scale.
    const double t = std::fabs(depthRange) > 1e-6 ? (p[2] - depthMin) / depthRange : 0.0;
    const BoreholeDisplayOptions& o = boreholeDisplay;
    c->drawWidth = roundPixel((o.minWidth + (o.maxWidth - o.minWidth) * t) * vwView.xScale);
}

void bhiSortBoreholes() {
    std::vector<Borehole*> holes;
    try {
        for (Borehole* b = boreholeList; b; b = b->next) holes.push_back(b);
    } catch (const std::bad_alloc&) {
        // The links have not been touched yet, so running out of memory leaves the list complete
        // in its old order.
        gnOutOfMemory("bhiSortBoreholes");
        return;
    }
    // Smallest view depth first, so the holes with the largest are drawn last and end on top. The
    // stable sort keeps holes of equal depth from swapping between redraws.
    std::stable_sort(holes.begin(), holes.end(),
                     [](const Borehole* a, const Borehole* b) { return a->viewDepth < b->viewDepth; });
    // Relinks the global list itself, so its head and order can differ after a draw.
    Borehole** link = &boreholeList;
    for (Borehole* b : holes) {
        *link = b;
        link = &b->next;
    }
    *link = nullptr;
}

void bhiBuildIntervalOutline(const BoreholeContact* a, const BoreholeContact* b, const RECT& ra, const RECT& rb,
                             bool above) {
    // Goes along a's arc from left to right, across to b, along b's arc from right to left and
    // back to the start. Both arcs bulge towards b, so the outline leaves out the far half of a's
    // ellipse, which the caller covers by painting that ellipse whole.
    outlinePointCount = 0;
    const int ax = a->screenX, ay = a->screenY, bx = b->screenX, by = b->screenY;
    // The left half's arcs reach the box's left edge, the right half's its
    // right edge; the upper half reaches its top, the lower half its bottom.
    const int aLeft = ax - ra.left, aRight = ra.right - ax, bLeft = bx - rb.left, bRight = rb.right - bx;
    const int aUp = above ? ay - ra.top : ra.bottom - ay;
    const int bUp = above ? by - rb.top : rb.bottom - by;
    addPoint(ra.left, ay);
    if (above) {
        bhiAddArcPoints(ax, ay, aLeft, aUp, kPi, kPi / 2);
        bhiAddArcPoints(ax, ay, aRight, aUp, kPi / 2, 0.0);
    } else {
        bhiAddArcPoints(ax, ay, aLeft, aUp, kPi, 3 * kPi / 2);
        bhiAddArcPoints(ax, ay, aRight, aUp, 3 * kPi / 2, 2 * kPi);
    }
    addPoint(rb.right, by);
    if (above) {
        bhiAddArcPoints(bx, by, bRight, bUp, 0.0, kPi / 2);
        bhiAddArcPoints(bx, by, bLeft, bUp, kPi / 2, kPi);
    } else {
        bhiAddArcPoints(bx, by, bRight, bUp, 2 * kPi, 3 * kPi / 2);
        bhiAddArcPoints(bx, by, bLeft, bUp, 3 * kPi / 2, kPi);
    }
    addPoint(ra.left, ay);
}

// a is the end painted last, with its full ellipse on top. Both contacts must have been projected,
// except for the line display, which works from the model coordinates.
void bhiDrawBoreholeInterval(BoreholeContact* a, BoreholeContact* b, const Material* material, bool erase) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    const int color = colorOf(material, erase);
    // Erasing uses the solid pattern, since a patterned fill could leave parts of the old segment
    // standing.
    const int pattern = material && !erase ? material->pattern : 0;
    if (o.displayType != 0) {
        rdSetLineStyle(0, o.polylineWidth);
        rdSetColor(color);
        dpDrawLine3D(a->x, a->y, a->z, b->x, b->y, b->z);
        rdSetLineStyle(0, 1);
        return;
    }
    const RECT ra = bhGetContactEllipseRect(a->screenX, a->screenY, a->drawWidth);
    // Seen from straight above a segment shows only its end, so one disc stands for it; with
    // neither fill nor frame nothing is drawn.
    if (vwView.planView) {
        if (!o.fillSegments && !o.frameSegments) return;
        fillWithPattern(color, pattern);
        fillEllipse(ra);
        rdSetFillPattern(0);
        outlineEllipse(a, 0.0, 2 * kPi);
        return;
    }
    const bool above = b->screenY < a->screenY;
    const RECT rb = bhGetContactEllipseRect(b->screenX, b->screenY, b->drawWidth);
    bhiBuildIntervalOutline(a, b, ra, rb, above);
    if (o.fillSegments) {
        fillWithPattern(color, pattern);
        rdDrawPolygon(outlinePointCount, outlinePoints);
        rdSetFillPattern(0);
    } else if (o.frameSegments) {
        // An unfilled segment still hides what lies behind it.
        fillWithPattern(backgroundColor, 0);
        rdDrawPolygon(outlinePointCount, outlinePoints);
    }
    if (o.frameSegments) {
        rdSetColor(color);
        bhiDrawIntervalSides(a, b);
        // Only the half of b's ellipse facing away from a belongs to the silhouette: the upper
        // half when b is higher on the screen, else the lower.
        if (above)
            outlineEllipse(b, 0.0, kPi);
        else
            outlineEllipse(b, kPi, 2 * kPi);
    }
    // The end at a comes after the body and the sides, because it has to cover them where they
    // overlap.
    if (o.fillSegments) {
        fillWithPattern(color, pattern);
        fillEllipse(ra);
        rdSetFillPattern(0);
    } else if (o.frameSegments) {
        fillWithPattern(backgroundColor, 0);
        fillEllipse(ra);
    }
    if (o.frameSegments) {
        rdSetColor(color);
        outlineEllipse(a, 0.0, 2 * kPi);
    }
}

void bhiDrawBorehole(Borehole* b, bool erase) {
    const BoreholeDisplayOptions& o = boreholeDisplay;
    double d[3] = {b->bottomPoint.x - b->topPoint.x, b->bottomPoint.y - b->topPoint.y,
                   b->bottomPoint.z - b->topPoint.z};
    // The lower bound keeps a hole of no length from dividing by zero; s is then 0 and the hole is
    // drawn top down.
    const double length = std::max(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1e-20);
    const double theta = vwView.theta * kPi / 180.0, alpha = vwView.alpha * kPi / 180.0;
    // Unit vector of the viewing direction, so s is the cosine between it and the hole. For alpha
    // = 90 it is (0, 0, -1); a vertical hole then gives s = 1 and is drawn bottom up, leaving its
    // top in front.
    const double v[3] = {-std::sin(theta) * std::cos(alpha), std::cos(theta) * std::cos(alpha), -std::sin(alpha)};
    const double s = (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / length;
    const bool bottomUp = s > 0.0;
    if (o.displayStratigraphy) {
        if (bottomUp) {
            BoreholeContact* last = b->contacts;
            while (last && last->next) last = last->next;
            // A contact's material fills the interval below it, so the upper contact of the pair
            // supplies it in both directions, while the first argument changes between upper and
            // lower contact.
            for (BoreholeContact* c = last; c && c->prev; c = c->prev)
                bhiDrawBoreholeInterval(c->prev, c, c->prev->material, erase);
        } else {
            for (BoreholeContact* c = b->contacts; c && c->next; c = c->next)
                bhiDrawBoreholeInterval(c->next, c, c->material, erase);
        }
    }
    dpSelectColorRamp(1);
    // Visibility is tested here too because bhRedrawBorehole does not test it.
    const bool samples = b->sampleCount > 0 && !b->samplePoints.empty() && boreholeDataSets.first && b->visible;
    if (samples && o.samplePoints.display) drawSamplePoints(b, bottomUp, erase);
    if (samples && o.sampleLines.display) drawSampleLines(b, bottomUp, erase);
    if (o.samplePlotCurve.display && boreholeDataSets.first && !b->samplePoints.empty())
        bhiDrawSampleDataPlot(b, erase);
    if (o.waterTable.display) bhiDrawWaterTable(b, erase);
    if (o.holeNames.display) bhiDrawHoleName(b, erase);
}

void bhDrawBoreholes() {
    if (!boreholeList) return;
    bool first = true;
    for (Borehole* b = boreholeList; b; b = b->next) {
        double sum = 0.0;
        int count = 0;
        for (const BoreholeContact* c = b->contacts; c; c = c->next) {
            double p[3] = {c->x, c->y, c->z};
            vwTransformPoint(p);
            // The first contact of all holes starts both limits, so no value from an earlier draw
            // remains in the range.
            if (first) {
                depthMin = depthMax = p[2];
                first = false;
            } else if (p[2] < depthMin) {
                depthMin = p[2];
            } else if (p[2] > depthMax) {
                depthMax = p[2];
            }
            sum += p[2];
            ++count;
        }
        // The mean depth stands for the whole hole when sorting: contacts at 2, 4 and 9 give 5. A
        // hole without contacts gets 0.
        b->viewDepth = count > 0 ? sum / count : 0.0;
    }
    depthRange = depthMax - depthMin;
    bhiSortBoreholes();
    // Projection needs the depth range of all holes, hence a pass of its own after the measuring.
    for (Borehole* b = boreholeList; b; b = b->next)
        for (BoreholeContact* c = b->contacts; c; c = c->next) bhiProjectContact(c);
    for (Borehole* b = boreholeList; b; b = b->next) {
        if (b->visible) bhiDrawBorehole(b, false);
        // Outside the visibility test, so during an export hidden holes are passed on as well.
        if (dxExporting) dxWriteBoreholeCylinders(b);
    }
}

void bhRedrawContact(BoreholeContact* c, bool erase) {
    if (!c) return;
    // Only c is projected again; its neighbours keep their stored positions. Erasing paints at the
    // present coordinates, so it has to be done before c is moved, and the drawing after.
    bhiProjectContact(c);
    if (c->prev) bhiDrawBoreholeInterval(c->prev, c, c->prev->material, erase);
    if (c->next) bhiDrawBoreholeInterval(c, c->next, c->material, erase);
}

void bhRedrawRegion(BoreholeContact* c, bool erase) {
    if (!c) return;
    bhiProjectContact(c);
    // A region is bounded by c and the next contact, so both may have moved, and up to three
    // intervals touch them: the one above, the region and the one below.
    if (c->next) bhiProjectContact(c->next);
    if (c->prev) bhiDrawBoreholeInterval(c->prev, c, c->prev->material, erase);
    if (c->next) bhiDrawBoreholeInterval(c, c->next, c->material, erase);
    if (c->next && c->next->next) bhiDrawBoreholeInterval(c->next, c->next->next, c->next->material, erase);
}

void bhRedrawBorehole(Borehole* b, bool erase) {
    if (!b) return;
    // Brings every contact of the hole up to date first, as bhiDrawBorehole reads only stored
    // positions for cylinders.
    for (BoreholeContact* c = b->contacts; c; c = c->next) bhiProjectContact(c);
    bhiDrawBorehole(b, erase);
}

