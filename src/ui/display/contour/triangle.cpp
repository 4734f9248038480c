// Contour lines and colour-filled bands of single triangles, for TINs and
// grids (the cn routines, with band limits from the caller) and for meshes
// (the mc routines, on the mesh pass's values and the colour range).
#include <algorithm>
#include <cmath>

#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/contour/contour_internal.h"
#include "ui/display/contour/contour_ui_internal.h"
#include "data/display/contour_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "data/tin/tin.h"

// Starts the walk over the contour values that concern one piece, whose lowest value is pieceMin.
// The mc routine takes no band limits, so upper and lower matter for the cn routine alone. The
// caller tests done before it uses value, since a piece may have no contour at all.
void ContourWalk::first(double* value, double pieceMin, BYTE* done) const {
    if (mesh)
        mcFirstContourValue(value, pieceMin, solidColor, done);
    else
        cnFirstContourValue(value, pieceMin, solidColor, done, upper, lower);
}

void ContourWalk::next(double* value, BYTE* done) const {
    if (mesh)
        mcNextContourValue(value, solidColor, done);
    else
        cnNextContourValue(value, solidColor, done, upper, lower);
}

ContourWalk cniTinWalk(int solidColor) {
    ContourWalk w;
    w.solidColor = solidColor;
    cnGetBandLimits(&w.upper, &w.lower);
    return w;
}

ContourWalk cniMeshWalk(int solidColor) {
    ContourWalk w;
    w.mesh = true;
    w.solidColor = solidColor;
    cnGetBandLimits(&w.upper, &w.lower);
    return w;
}

// Coordinates go to the DXF file in world units, next to the screen line and not instead of it.
// Bold contours are two units wider than the chosen width. The line style is put back to 0, 1 at
// the end, so that whatever is drawn next doesn't inherit the contour's style.
void cniDrawContourSegment(const double* a, const double* b) {
    const ContourOptions& o = contourOptions;
    rdSetLineStyle(o.lineStyle.u.line.style, o.lineStyle.u.line.width + (o.currentBold ? 2 : 0));
    if (dxExporting) dxWriteLine(a[0], a[1], a[2], b[0], b[1], b[2]);
    vwMoveTo3D(a[0], a[1], a[2]);
    vwLineTo3D(b[0], b[1], b[2]);
    rdSetLineStyle(0, 1);
}

namespace {

struct Corner {
    double p[3];
    double v;
};

void lerp(const Corner& a, const Corner& b, double t, double* out) {
    for (int k = 0; k < 3; ++k) out[k] = a.p[k] + t * (b.p[k] - a.p[k]);
}

// Both ends are excluded, so a cut exactly on a corner doesn't count as crossing the edge. The
// corner cases are settled by tolerance tests before this is asked.
bool inside(double t) { return t > 0.0 && t < 1.0; }

// The segment where the triangle meets the value c: both ends, equal when
// the value only touches a corner.
void cutTriangle(const Corner* k, double c, double tol, double eps, double* a, double* b) {
    // The corners within tol of c decide the case. With none, the value crosses two edges; with
    // one, the line starts at that corner; with two or more, it runs along an edge.
    const bool at1 = std::fabs(k[0].v - c) < tol, at2 = std::fabs(k[1].v - c) < tol, at3 = std::fabs(k[2].v - c) < tol;
    // Fraction of the way from corner i to corner j at which the value is c. For values 2 and 10
    // and c = 4 it is 2 / 8 = 0.25. The eps keeps the divisor off zero when the two corners are
    // equal, and is 0 when all three values differ.
    auto t = [&](int i, int j) { return (c - k[i].v) / (eps + k[j].v - k[i].v); };
    auto copy = [](const Corner& q, double* out) { std::copy(q.p, q.p + 3, out); };
    const int at = at1 + at2 + at3;
    if (at == 0) {
        const double t12 = t(0, 1), t13 = t(0, 2);
        // If edge 1-2 isn't crossed, the other two must be. Values 0, 4, 10 with c = 5 give t12 =
        // 1.25, so the line runs from halfway along edge 1-3 to one sixth along edge 2-3. Values
        // 0, 10, 4 give t12 = 0.5 and t13 = 1.25, so it joins edges 1-2 and 2-3.
        if (!inside(t12)) {
            lerp(k[0], k[2], t13, a);
            lerp(k[1], k[2], t(1, 2), b);
        } else if (inside(t13)) {
            lerp(k[0], k[1], t12, a);
            lerp(k[0], k[2], t13, b);
        } else {
            lerp(k[0], k[1], t12, a);
            lerp(k[1], k[2], t(1, 2), b);
        }
    } else if (at >= 2) {
        // Picks the two corners that lie on the value. When all three are within the tolerance,
        // the line is drawn along edge 1-2.
        const int i = at1 ? 0 : 1;
        const int j = (at1 && at2) ? 1 : 2;
        copy(k[i], a);
        copy(k[j], b);
    } else if (at3) {
        const double t12 = t(0, 1);
        copy(k[2], a);
        if (t12 > 0.0 && t12 <= 1.0)
            lerp(k[0], k[1], t12, b);
        else
            copy(k[2], b);
    } else if (at2) {
        const double t31 = t(2, 0);
        copy(k[1], a);
        if (inside(t31))
            lerp(k[2], k[0], t31, b);
        else
            copy(k[1], b);
    } else {
        const double t23 = t(1, 2);
        copy(k[0], a);
        if (inside(t23))
            lerp(k[1], k[2], t23, b);
        else
            copy(k[0], b);
    }
}

bool twoEqual(double v1, double v2, double v3) { return v1 == v2 || v2 == v3 || v1 == v3; }

void triangleLines(const ContourWalk& w, const ContourLevelState& s, const double* p1, const double* p2,
                   const double* p3, double v1, double v2, double v3, double equalEps) {
    const double vmax = std::max({v1, v2, v3}), vmin = std::min({v1, v2, v3});
    // A triangle flatter than the tolerance has no definite line and is skipped. The test is
    // written as a negation so that a difference that isn't a number also returns here.
    if (!(vmax - vmin >= s.tolerance)) return;
    const double eps = twoEqual(v1, v2, v3) ? equalEps : 0.0;
    const Corner k[3] = {{{p1[0], p1[1], p1[2]}, v1}, {{p2[0], p2[1], p2[2]}, v2}, {{p3[0], p3[1], p3[2]}, v3}};
    double value;
    BYTE done;
    w.first(&value, vmin, &done);
    // The tolerance is added to the top so that a contour value equal to the highest corner is
    // still visited, where cutTriangle gives a point at that corner or the edge that lies on the
    // value.
    while (!done && value < vmax + s.tolerance) {
        double a[3], b[3];
        cutTriangle(k, value, s.tolerance, eps, a, b);
        cniDrawContourSegment(a, b);
        w.next(&value, &done);
    }
}

// ---- Colour fill --------------------------------------------------------------------------

struct BandCut {
    int count = 0;  // 0 no cut, 2 a cut
    double a[3], b[3];
    int edgeA = 0, edgeB = 0;
};

// The cut of the rotated triangle (corner 0 lowest) at value c; a count of
// 0 when the value only meets a corner without crossing the triangle.
BandCut cutBand(const Corner* k, double c, double tol, double eps) {
    BandCut cut;
    const bool at0 = std::fabs(k[0].v - c) < tol, at1 = std::fabs(k[1].v - c) < tol, at2 = std::fabs(k[2].v - c) < tol;
    auto t = [&](int e) {
        const Corner& s = k[e];
        const Corner& n = k[(e + 1) % 3];
        return (c - s.v) / (eps + n.v - s.v);
    };
    auto cross = [&](int e, double* out) { lerp(k[e], k[(e + 1) % 3], t(e), out); };
    auto corner = [&](int i, double* out) { std::copy(k[i].p, k[i].p + 3, out); };
    if (!at0 && !at1 && !at2) {
        // With values 0, 4, 10 the cut at 2 gives t(0) = 0.5 and t(2) = 0.8, so it joins edges 0
        // and 2. The cut at 5 gives t(0) = 1.25 and joins edges 1 and 2. As corner 0 is the
        // lowest, end a lies on the rising side before end b in walking order.
        if (!inside(t(0))) {
            cross(1, cut.a);
            cut.edgeA = 1;
            cross(2, cut.b);
            cut.edgeB = 2;
        } else {
            cross(0, cut.a);
            cut.edgeA = 0;
            cut.edgeB = inside(t(2)) ? 2 : 1;
            cross(cut.edgeB, cut.b);
        }
        cut.count = 2;
    } else if (at2 && !at0 && !at1) {
        const double t0 = t(0);
        if (t0 > 0.0 && t0 <= 1.0) {
            cross(0, cut.a);
            cut.edgeA = 0;
            corner(2, cut.b);
            cut.edgeB = 2;
            cut.count = 2;
        }
    } else if (at1) {
        if (!at2 && inside(t(2))) {
            corner(1, cut.a);
            cut.edgeA = 1;
            cross(2, cut.b);
            cut.edgeB = 2;
            cut.count = 2;
        }
    } else if (at0) {
        if (!at1 && !at2 && inside(t(1))) {
            corner(0, cut.a);
            cut.edgeA = 0;
            cross(1, cut.b);
            cut.edgeB = 1;
            cut.count = 2;
        }
    }
    return cut;
}

// A closed polygon in screen coordinates. The longest one fillBandPolygon builds has nine points:
// two cut ends twice, up to two corners on either side and the repeated first point. Points past
// the twelfth would be dropped.
struct BandPolygon {
    Mpoint2 points[12];
    int count = 0;
    void add(const double* p) {
        if (count >= 12) return;
        double sx, sy;
        vwWorldToScreen(p[0], p[1], p[2], &sx, &sy);
        points[count++] = {sx, sy};
    }
};

// The end corner of each edge passed walking forward from one edge to
// another, at most two.
void addBandCorners(BandPolygon& poly, const Corner* k, int from, int to) {
    for (int e = from, n = 0; e != to && n < 2; e = (e + 1) % 3, ++n) poly.add(k[(e + 1) % 3].p);
}

// Fills the part between two cuts, below the first cut, above the last one, or the whole triangle
// when there is none. With values 0, 4, 10 and cuts at 2 and 5, the outline goes from edge 2 to
// edge 0 along the lower cut, over corner 1, back along the upper cut from edge 1 to edge 2, and
// closes: six points.
void fillBandPolygon(const Corner* k, const BandCut* previous, const BandCut* cut) {
    BandPolygon poly;
    if (previous && cut) {
        poly.add(previous->b);
        poly.add(previous->a);
        addBandCorners(poly, k, previous->edgeA, cut->edgeA);
        poly.add(cut->a);
        poly.add(cut->b);
        addBandCorners(poly, k, cut->edgeB, previous->edgeB);
        poly.add(previous->b);
    } else if (cut) {
        poly.add(cut->a);
        poly.add(cut->b);
        addBandCorners(poly, k, cut->edgeB, cut->edgeA);
        poly.add(cut->a);
    } else if (previous) {
        poly.add(previous->b);
        poly.add(previous->a);
        addBandCorners(poly, k, previous->edgeA, previous->edgeB);
        poly.add(previous->b);
    } else {
        for (int i = 0; i < 4; ++i) poly.add(k[i % 3].p);
    }
    rdDrawPolygon(poly.count, poly.points);
}

void triangleBands(const ContourWalk& w, const ContourLevelState& s, const double* p1, const double* p2,
                   const double* p3, double v1, double v2, double v3) {
    const ContourOptions& o = contourOptions;
    const bool ranged = o.useSpecifiedRange != 0;
    const bool byValues = o.intervalOption == 2;
    if (ranged && v1 == o.specifiedMax && v2 == o.specifiedMax && v3 == o.specifiedMax) {
        // Flat at the top of the range: the colour the walk gives that value.
        const Corner whole[3] = {{{p1[0], p1[1], p1[2]}, v1}, {{p2[0], p2[1], p2[2]}, v2}, {{p3[0], p3[1], p3[2]}, v3}};
        rdSetRampColor(1.0);
        fillBandPolygon(whole, nullptr, nullptr);
        return;
    }
    const Corner given[3] = {{{p1[0], p1[1], p1[2]}, v1}, {{p2[0], p2[1], p2[2]}, v2}, {{p3[0], p3[1], p3[2]}, v3}};
    int start = 0;
    // The corners are rotated, not sorted, so that the lowest comes first and the walking order
    // round the triangle stays the same. Values 7, 3, 9 become 3, 9, 7. Equal lowest values take
    // the earlier corner.
    if (v1 <= v2 && v1 <= v3)
        start = 0;
    else if (v2 <= v3)
        start = 1;
    else
        start = 2;
    const Corner k[3] = {given[start], given[(start + 1) % 3], given[(start + 2) % 3]};
    const double vmin = k[0].v, vmax = std::max({v1, v2, v3});
    const double eps = twoEqual(v1, v2, v3) ? 1e-6 : 0.0;
    // The outer limits of the listed values, looking at no more than ten. With an empty list both
    // are 0, and no value can then be above the first and not above the last, so nothing is
    // filled.
    const float firstSpecified = o.specifiedCount >= 1 ? o.specified[0].value : 0.0f;
    const float lastSpecified = o.specifiedCount >= 1 ? o.specified[std::min(o.specifiedCount, 10) - 1].value : 0.0f;

    BandCut previous;
    double value;
    BYTE done;
    w.first(&value, vmin, &done);
    while (!done && value < vmax + s.tolerance) {
        const BandCut cut = cutBand(k, value, s.tolerance, eps);
        if (cut.count == 2) {
            bool fill = true;
            // A band is judged by the value at its upper end. For listed values 10, 20, 30 the
            // part below 10 is left out, while the bands ending at 20 and at 30 are filled.
            if (byValues) fill = value > firstSpecified && value <= lastSpecified;
            if (ranged) {
                fill = fill && value > o.specifiedMin;
                if (!byValues && !previous.count && (vmax < o.specifiedMin || value < o.specifiedMin)) fill = false;
            }
            if (fill) fillBandPolygon(k, previous.count ? &previous : nullptr, &cut);
            // The cut is remembered even when its band wasn't filled, because the next band starts
            // there. Otherwise the first band inside the range would reach down to the lowest
            // corner.
            previous = cut;
        }
        w.next(&value, &done);
    }
    bool fill = true;
    // What remains lies above the last cut, or is the whole triangle when nothing cut it. Here
    // value is the one the walk stopped at, so it stands for the upper end of this last band.
    if (byValues) fill = value > firstSpecified && value <= lastSpecified;
    if (ranged) {
        fill = fill && !(value > o.specifiedMax);
        if (!byValues && (vmin > o.specifiedMax)) fill = false;
        // A triangle wholly below the range has no band of it to fill.
        if (vmax < o.specifiedMin) fill = false;
    }
    if (fill) fillBandPolygon(k, previous.count ? &previous : nullptr, nullptr);
}

}  // namespace

void cnContourTriangleLines(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                            int solidColor, double upper, double lower) {
    ContourWalk w;
    w.solidColor = solidColor;
    w.upper = upper;
    w.lower = lower;
    // The cn lines use a smaller divisor correction for equal corners, 1e-9, than the 1e-6 of the
    // mesh lines and of both fills.
    triangleLines(w, cnLevels, p1, p2, p3, v1, v2, v3, 1e-9);
}

void cnFillTriangleBands(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                         int solidColor, double upper, double lower) {
    ContourWalk w;
    w.solidColor = solidColor;
    w.upper = upper;
    w.lower = lower;
    triangleBands(w, cnLevels, p1, p2, p3, v1, v2, v3);
}

void mcContourTriangleLines(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                            int solidColor) {
    triangleLines(cniMeshWalk(solidColor), mcLevels, p1, p2, p3, v1, v2, v3, 1e-6);
}

void mcFillTriangleBands(const double* p1, const double* p2, const double* p3, double v1, double v2, double v3,
                         int solidColor) {
    triangleBands(cniMeshWalk(solidColor), mcLevels, p1, p2, p3, v1, v2, v3);
}

// The contoured quantity is each vertex's value, which is separate from the z used for its
// position. Hidden triangles and those lacking a corner are skipped. Method 1 fills bands, and
// every other method draws lines.
void cnContourTriangle(const TinTriangle* triangle, int solidColor) {
    if (!triangle || !triangle->visible) return;
    const TinVertex* c[3] = {triangle->corners[0], triangle->corners[1], triangle->corners[2]};
    if (!c[0] || !c[1] || !c[2]) return;
    double upper, lower;
    cnGetBandLimits(&upper, &lower);
    const double p[3][3] = {{c[0]->x, c[0]->y, c[0]->z}, {c[1]->x, c[1]->y, c[1]->z}, {c[2]->x, c[2]->y, c[2]->z}};
    if (contourOptions.contouringMethod == 1)
        cnFillTriangleBands(p[0], p[1], p[2], c[0]->value, c[1]->value, c[2]->value, solidColor, upper, lower);
    else
        cnContourTriangleLines(p[0], p[1], p[2], c[0]->value, c[1]->value, c[2]->value, solidColor, upper, lower);
}
