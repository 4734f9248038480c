// Uniform subdivision of the active TIN and the lines along which selected
// TINs cut through each other.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/bbox.h"
#include "foundation/geom3d.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/triangulate.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

// Number of parts each triangle side is cut into, remembered from one use to the next. With 4, a
// side gets 3 new points and the inside of a triangle another 3.
int tnSubdivisionFactor = 4;

namespace {

constexpr int kFactorDialog = 96;
constexpr int kFactorPicture = 4;
constexpr int kFactorBar = 5;
constexpr int kFactorText = 1001;

// Both the dialog and the subdivision pass through here, so a value set elsewhere cannot leave the
// range: 1 becomes 2 and 15 becomes 10.
int tniClampFactor(int n) { return n < 2 ? 2 : n > 10 ? 10 : n; }

// The picture of a triangle cut n times along each side.
void tniDrawSubdivisionPicture(int n) {
    int window = 0, control = -1;
    // The current canvas is remembered and selected again at the end, because the drawing calls go
    // to whichever canvas is selected. A negative window means there was none to return to.
    drGetCurrentCanvas(&window, &control);
    drSelectCanvas(kFactorDialog, kFactorPicture);
    drClearCanvas();
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    const double ax = w / 2.0, ay = 6.0, bx = w - 6.0, by = h - 6.0, cx = 6.0, cy = h - 6.0;
    drSetColor(1);
    drSetLineStyle(0, 1);
    for (int i = 0; i <= n; ++i) {
        // The fraction runs from a corner to the opposite side: at i = 0 the line shrinks to the
        // corner, at i = n it is the side itself. With n = 2, the step i = 1 joins the midpoints
        // of two sides, and the three families together show four small triangles.
        const double f = static_cast<double>(i) / n;
        // Lines parallel to each side.
        drMoveTo(ax + (cx - ax) * f, ay + (cy - ay) * f);
        drLineTo(ax + (bx - ax) * f, ay + (by - ay) * f);
        drMoveTo(cx + (ax - cx) * f, cy + (ay - cy) * f);
        drLineTo(cx + (bx - cx) * f, cy + (by - cy) * f);
        drMoveTo(bx + (ax - bx) * f, by + (ay - by) * f);
        drLineTo(bx + (cx - bx) * f, by + (cy - by) * f);
    }
    drFlush();
    if (window >= 0) drSelectCanvas(window, control);
}

void tniShowFactor(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    tkSetLabel(kFactorDialog, kFactorText, text);
    tniDrawSubdivisionPicture(n);
}

// One lattice point of the triangle as a new vertex of the list.
void tniMakePoint(VertexList* list, const TinTriangle* t, double wa, double wb, double wc) {
    const TinVertex* const* c = t->corners;
    const double x = wa * c[0]->x + wb * c[1]->x + wc * c[2]->x;
    const double y = wa * c[0]->y + wb * c[1]->y + wc * c[2]->y;
    TinVertex* v = nullptr;
    vrNewVertex(list, &v);
    if (!v) return;
    v->x = x;
    v->y = y;
    v->z = inComputeTriangleElevation(t, x, y);
    v->value = static_cast<float>(v->z);
}

// The edge's points are made here unless the neighbour across it made
// them already.
bool tniEdgeIsOurs(const TinTriangle* t, int edge) {
    // The work mark says that a triangle has had its turn. Of two neighbours the first one visited
    // makes the points of the shared edge, so these exist once; a boundary edge has no neighbour
    // and belongs to its triangle.
    const TinTriangle* n = trGetAdjacentTriangle(t, edge);
    return !n || !n->workMark;
}

}  // namespace

void tnSubdivisionFactorDialog(std::uint8_t* cancelled) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    // Brought into range before it is bound, so that the bar starts at a position it can show.
    tnSubdivisionFactor = tniClampFactor(tnSubdivisionFactor);
    std::int32_t factor = tnSubdivisionFactor;
    tkFindWindow(kFactorDialog, 1, 1);
    tkSetLongLimits(kFactorDialog, kFactorBar, 2, 10);
    tkBindLong(kFactorDialog, kFactorBar, &factor);
    tkSetScrollNotify(kFactorDialog, kFactorBar, 1);
    int shown = factor;
    tniShowFactor(shown);
    bool ok = false;
    for (;;) {
        int n = kFactorDialog, x = 0, y = 0, dialog = -1, win = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &win, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        // The dialog repaints itself without the picture, so the picture is drawn again with the
        // factor last shown.
        if (code == EV_DIALOG_REDRAW) tniDrawSubdivisionPicture(shown);
        std::int32_t now = factor;
        // The bar is asked directly after each event, so that text and picture follow it during a
        // drag; they are redrawn only when the number has changed.
        tkGetLong(kFactorDialog, kFactorBar, &now);
        now = tniClampFactor(now);
        if (now != shown) {
            shown = now;
            tniShowFactor(shown);
        }
    }
    if (!ok) tkRestoreBoundValues(kFactorDialog);
    tkCloseWindow(kFactorDialog);
    if (window >= 0) drSelectCanvas(window, control);
    // The global value changes on OK alone. Until then the dialog has worked on the local factor.
    if (ok) tnSubdivisionFactor = tniClampFactor(factor);
    *cancelled = ok ? 0 : 1;
}

void tnSubdivideTin() {
    Tin* tin = tnActiveTin;
    if (!tin || !tin->triangles.first) {
        gnMessage(mkWarning, "you must have a valid triangulation.");
        return;
    }
    const int n = tniClampFactor(tnSubdivisionFactor);
    gnBusyCursor(1);
    // Marks left from earlier work would make tniEdgeIsOurs skip edges that nobody has handled.
    for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->workMark = 0;
    VertexList made;
    // New points are collected apart from the TIN. The triangles must stay as they are until the
    // last point has been computed, because positions, elevations and neighbours are all read from
    // the original ones.
    vrInitTempVertexList(&made);
    const int count = tin->triangles.count;
    // Limits the progress reports to about twenty: 100 triangles give a step of 6, so 17 reports.
    // The added 1 keeps the divisor above zero for short lists.
    const int every = count / 20 + 1;
    gnProgress(0.0, "Creating new vertices...", 0);
    int done = 0;
    for (TinTriangle* t = tin->triangles.first; t; t = t->next, ++done) {
        if (done % every == 0) gnProgress(static_cast<double>(done) / count, "Creating new vertices...", 1);
        t->workMark = 1;
        // Edge 1 joins corners 1 and 2, where the weight of corner 0 is zero. With n = 4 the
        // points get wb = 0.25, 0.5 and 0.75; the corners themselves are left out because they
        // exist already.
        if (tniEdgeIsOurs(t, 1))
            for (int m = 1; m < n; ++m) {
                const double wb = static_cast<double>(m) / n;
                tniMakePoint(&made, t, 0.0, wb, 1.0 - wb);
            }
        const bool edge2 = tniEdgeIsOurs(t, 2), edge0 = tniEdgeIsOurs(t, 0);
        // The remaining points come in rows parallel to edge 1, from the row next to it up towards
        // corner 0. With n = 4 and f = 3 the row has wa = 0.25 and four points, wb = 0, 0.25, 0.5
        // and 0.75. The row f = 0 would be corner 0 itself.
        for (int f = n - 1; f >= 1; --f) {
            const double wa = 1.0 - static_cast<double>(f) / n;
            for (int o = 0; o <= f; ++o) {
                // The first point of a row has wb = 0 and lies on edge 2; the last has a weight of
                // zero for corner 2 and lies on edge 0. Those two depend on who owns the edge, the
                // ones between are interior and are made regardless.
                if ((o == 0 && !edge2) || (o == f && !edge0)) continue;
                const double wb = static_cast<double>(o) / n;
                tniMakePoint(&made, t, wa, wb, 1.0 - wa - wb);
            }
        }
    }
    gnProgress(1.0, "Creating new vertices...", 2);
    const int added = made.count;
    const int step = added / 20 + 1;
    gnProgress(0.0, "Retriangulating...", 0);
    // Each new vertex lies next to the one before it: the walk from the
    // last triangle found is short, with the full search behind it.
    TinTriangle* holder = nullptr;
    int inserted = 0;
    // Each pass takes the first vertex out of the list, by moving it and perhaps deleting it
    // afterwards, so the loop ends when the list is empty.
    while (TinVertex* v = made.first) {
        if (inserted % step == 0) gnProgress(static_cast<double>(inserted) / (added ? added : 1), "Retriangulating...", 1);
        ++inserted;
        std::uint8_t failed = 1;
        if (!holder) holder = tin->triangles.first;
        gmLocateTriangle2D(&tin->triangles, &holder, v->x, v->y, &failed);
        // Moved before the insertion, since the vertex must belong to the TIN's own list when
        // triangles start to refer to it. That is also why a failed one is deleted from that list
        // and not from the temporary one.
        vrMoveVertexToList(v, &made, &tin->vertices);
        if (failed || !holder || !tnInsertVertex(&tin->vertices, &tin->triangles, v, holder, 0)) {
            // A point that cannot join the triangulation is not kept.
            vrDeleteVertex(&tin->vertices, &v);
            holder = nullptr;
            continue;
        }
        // The insertion has just rebuilt the triangles around this point, so the old holder may no
        // longer be the right place to start; a triangle that touches the new vertex is.
        holder = v->triangles ? v->triangles->triangle : nullptr;
    }
    gnProgress(1.0, "Retriangulating...", 2);
    vrFreeVertexList(&made);
    // The data sets were made for the smaller number of vertices, so they are dropped. The
    // elevation function is built after that, over the full list.
    fnDeleteAllFunctions(&tin->vertices.scalarDataSets);
    fnDeleteAllFunctions(&tin->vertices.vectorDataSets);
    vrBuildVertexElevationFunction(&tin->vertices);
    gnBusyCursor(0);
}

// ---- Intersecting TINs ---------------------------------------------------------------------

namespace {

// Serves three tests: the difference between plane coefficients, the distance of a corner from a
// plane, and barycentric weights close to an edge. The first two rely on planes with unit normals.
constexpr double kPlaneTolerance = 0.0001;

struct TriangleEntry {
    BoundingBox box;
    TinTriangle* triangle;
};

// A selected TIN prepared for the pair tests. The cells are stored row by row, cell (x, y) at y *
// nx + x, and hold indices into triangles, so that vector must not be reordered once the cells are
// filled. A TIN without triangles keeps nx and ny at zero and has no cells.
struct TinEntry {
    Tin* tin;
    BoundingBox box;
    std::vector<TriangleEntry> triangles;
    // Triangles by the plan cells of a coarse grid over the TIN's box, so
    // that a triangle of another TIN meets only its near neighbours.
    int nx = 0, ny = 0;
    std::vector<std::vector<int>> cells;
};

// Each minimum lies above its maximum, so the box contains nothing.
constexpr BoundingBox kEmptyBox = {1e40, -1e40, 1e40, -1e40, 1e40, -1e40};

Mpoint3 tniPoint(const TinVertex* v) { return {v->x, v->y, v->z}; }

void tniComputeTriangleBox(const TinTriangle* t, BoundingBox* box) {
    // Tells gmExtendBox that the first corner starts the box instead of widening what was in it.
    std::uint8_t first = 1;
    for (const TinVertex* v : t->corners) gmExtendBox(&first, v->x, v->y, v->z, box);
}

void tniIndexTriangles(TinEntry& e) {
    const std::size_t n = e.triangles.size();
    if (n == 0) return;
    // Aims at about two triangles per cell: 200 triangles give a side of 10 and so 100 cells.
    // Small TINs get at least one cell.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n) / 2.0)));
    e.nx = e.ny = side;
    e.cells.assign(static_cast<std::size_t>(side) * side, {});
    const double w = (e.box.xmax - e.box.xmin) / side, h = (e.box.ymax - e.box.ymin) / side;
    auto cellOf = [&](double v, double lo, double size) {
        // A box with no extent in this direction has cells of zero width; everything goes into the
        // first one and the division is avoided.
        if (!(size > 0.0)) return 0;
        const int c = static_cast<int>((v - lo) / size);
        // A coordinate on the upper border gives an index equal to side, one too far, and is
        // pulled back into the last cell.
        return c < 0 ? 0 : c >= side ? side - 1 : c;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const BoundingBox& b = e.triangles[i].box;
        const int x0 = cellOf(b.xmin, e.box.xmin, w), x1 = cellOf(b.xmax, e.box.xmin, w);
        const int y0 = cellOf(b.ymin, e.box.ymin, h), y1 = cellOf(b.ymax, e.box.ymin, h);
        // A triangle is entered in each cell that its box touches, so a search through several
        // cells can meet it more than once; tniIntersectTinPair filters the repeats.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) e.cells[static_cast<std::size_t>(y) * side + x].push_back(static_cast<int>(i));
    }
}

// Gathers the selected TINs in selection order. When memory runs out, the list is emptied and
// false returned, so the caller never works with part of the selection.
bool tniSetUpTinArray(std::vector<TinEntry>* entries) {
    try {
        for (const SelectionCell* c = seSelectedTins.first; c; c = c->next) {
            TinEntry e;
            e.tin = static_cast<Tin*>(c->item);
            e.box = kEmptyBox;
            e.triangles.reserve(static_cast<std::size_t>(e.tin->triangles.count));
            for (TinTriangle* t = e.tin->triangles.first; t; t = t->next) {
                TriangleEntry te{kEmptyBox, t};
                tniComputeTriangleBox(t, &te.box);
                // The first triangle's box replaces the empty one, and the later ones are merged
                // into it.
                e.box = e.triangles.empty() ? te.box : gmMergeBoxes(e.box, te.box);
                e.triangles.push_back(te);
            }
            tniIndexTriangles(e);
            entries->push_back(std::move(e));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("tniSetUpTinArray");
        entries->clear();
        return false;
    }
    return true;
}

void tniComputePlane(const Mpoint3& p0, const Mpoint3& p1, const Mpoint3& p2, double plane[4]) {
    // The coefficients a, b and c are the normal of the triangle. For (0,0,0), (1,0,0) and (0,1,0)
    // the plane is (0, 0, 1, 0): corners running counter-clockwise seen from above give a normal
    // pointing up.
    double a = p0.y * (p1.z - p2.z) + p1.y * (p2.z - p0.z) + p2.y * (p0.z - p1.z);
    double b = p0.z * (p1.x - p2.x) + p1.z * (p2.x - p0.x) + p2.z * (p0.x - p1.x);
    double c = p0.x * (p1.y - p2.y) + p1.x * (p2.y - p0.y) + p2.x * (p0.y - p1.y);
    double d = -(a * p0.x + b * p0.y + c * p0.z);
    const double length = std::sqrt(a * a + b * b + c * c);
    // With a unit normal, putting a point into the equation gives its signed distance, and planes
    // can be compared coefficient by coefficient. A triangle without area has no normal and is
    // left undivided.
    if (length > 0.0) {
        a /= length;
        b /= length;
        c /= length;
        d /= length;
    }
    plane[0] = a;
    plane[1] = b;
    plane[2] = c;
    plane[3] = d;
}

}  // namespace

// Cuts the triangle given by corners, whose own plane is p2, with plane p1. Returns 1 with the
// segment in out, 0 when the plane misses the triangle or touches it in one point, 2 when both
// planes are the same, and 3 when they are the same but face opposite ways. Use out on a result of
// 1 alone.
int tniIntersectTrianglePlane(const double p1[4], const Mpoint3 corners[3], const double p2[4], Mpoint3 out[2]) {
    bool same = true, opposite = true;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p2[i] - p1[i]) >= kPlaneTolerance) same = false;
        if (std::fabs(p2[i] + p1[i]) >= kPlaneTolerance) opposite = false;
    }
    if (same) return 2;
    if (opposite) return 3;
    double s[3];
    for (int k = 0; k < 3; ++k) s[k] = p1[0] * corners[k].x + p1[1] * corners[k].y + p1[2] * corners[k].z + p1[3];
    int found = 0;
    for (int k = 0; k < 3 && found < 2; ++k) {
        const Mpoint3& p = corners[k];
        const Mpoint3& q = corners[(k + 1) % 3];
        const double sp = s[k], sq = s[(k + 1) % 3];
        const double ap = std::fabs(sp), aq = std::fabs(sq);
        // An edge lying in the plane is the whole answer. It overwrites a corner that an earlier
        // step may have stored, which is one of its own ends.
        if (ap < kPlaneTolerance && aq < kPlaneTolerance) {
            out[0] = p;
            out[1] = q;
            found = 2;
            break;
        }
        if (((sp > 0 && sq < 0) || (sp < 0 && sq > 0)) && ap > kPlaneTolerance && aq > kPlaneTolerance) {
            // Share of the way from p to q at which the distance reaches zero: with sp = 1 and sq
            // = -3 it is 1 / 4, so the point lies a quarter along the edge.
            const double f = ap / (ap + aq);
            out[found++] = {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f};
        } else if (ap < kPlaneTolerance) {
            out[found++] = p;
        }
    }
    if (found < 2) return 0;
    const Mpoint3 d = {out[1].x - out[0].x, out[1].y - out[0].y, out[1].z - out[0].z};
    // (d x N2) . N1
    const double cx = d.y * p2[2] - d.z * p2[1], cy = d.z * p2[0] - d.x * p2[2], cz = d.x * p2[1] - d.y * p2[0];
    // Gives the segment a direction that depends on the two normals and not on the corner the loop
    // started with.
    if (cx * p1[0] + cy * p1[1] + cz * p1[2] < 0.0) std::swap(out[0], out[1]);
    return 1;
}

// The ends are given as barycentric weights and are changed in place. Returns -1 when no part is
// kept, with both ends as they came; otherwise bit 1 says that w0 was moved and bit 2 that w1 was,
// so 0 means the segment fits as it is.
int tniClipSegmentToTriangle(double w0[3], double w1[3]) {
    constexpr double e = kPlaneTolerance;
    // Sets a bit for each weight that is not clearly positive, so a point on an edge counts as
    // outside it. The weight named by skip is left out; -1 tests all three.
    auto outside = [](const double w[3], int skip) {
        int code = 0;
        for (int k = 0; k < 3; ++k)
            if (k != skip && w[k] <= e) code |= 1 << k;
        return code;
    };
    // Stricter than the test above: a weight slightly below zero passes, so an end that lies on an
    // edge but for rounding is not moved.
    auto negative = [](const double w[3]) {
        int code = 0;
        for (int k = 0; k < 3; ++k)
            if (w[k] < -e) code |= 1 << k;
        return code;
    };
    const int code1 = outside(w1, -1);
    // A common bit means that both ends are on or beyond the same edge, so nothing of the segment
    // lies in the interior. A segment running along an edge is dropped here as well.
    if (outside(w0, -1) & code1) return -1;
    const int neg0 = negative(w0), neg1 = negative(w1);
    if (!neg0 && !neg1) return 0;
    double keep0[3] = {w0[0], w0[1], w0[2]}, keep1[3] = {w1[0], w1[1], w1[2]};
    auto restore = [&] {
        for (int k = 0; k < 3; ++k) {
            w0[k] = keep0[k];
            w1[k] = keep1[k];
        }
        return -1;
    };
    // Moves end point `from` along the segment to where coordinate k is 0.
    auto move = [](double from[3], const double to[3], int k) {
        const double d = to[k] - from[k];
        // With weight -0.5 at one end and 0.5 at the other, t is 0.5 and the end moves half the
        // way. The other weights move by the same share, so their sum stays 1.
        const double t = d != 0.0 ? std::fabs(from[k] / d) : 0.0;
        for (int j = 0; j < 3; ++j)
            if (j != k) from[j] += (to[j] - from[j]) * t;
        // Set outright, since the computed value could be off zero by a rounding error and be
        // taken for negative again.
        from[k] = 0.0;
    };
    int result = 0;
    if (neg0) {
        result |= 1;
        for (int k = 0; k < 3; ++k) {
            if (!(neg0 & (1 << k))) continue;
            move(w0, w1, k);
            // Weight k has just become zero and would count as outside, so it is skipped for the
            // moved end. A remaining common bit shows that the segment passes the triangle beyond
            // another edge.
            if (outside(w0, k) & outside(w1, -1)) return restore();
            if (!negative(w0) && !negative(w1)) return result;
        }
    }
    if (neg1) {
        result |= 2;
        for (int k = 0; k < 3; ++k) {
            if (!(neg1 & (1 << k))) continue;
            // The segment is now cut from its other end, towards w0 as the first part left it.
            move(w1, w0, k);
            if (outside(w1, k) & outside(w0, -1)) return restore();
            if (!negative(w1)) return result;
        }
    }
    // An end is still outside after the cuts, so the segment misses the triangle.
    return restore();
}

namespace {

void tniDrawSegment(const Mpoint3& a, const Mpoint3& b) {
    double x0, y0, x1, y1;
    vwWorldToScreen(a.x, a.y, a.z, &x0, &y0);
    vwWorldToScreen(b.x, b.y, b.z, &x1, &y1);
    rdMoveTo(x0, y0);
    rdLineTo(x1, y1);
}

void tniIntersectTinPair(const TinEntry& ti, const TinEntry& tj, bool* aborted) {
    if (!gmBoxesOverlap(ti.box, tj.box)) return;
    // Holds for each triangle of tj the index of the ti triangle that met it last. Comparing with
    // the current index spares clearing the array for each new triangle.
    std::vector<int> seen(tj.triangles.size(), -1);
    const double cw = tj.nx ? (tj.box.xmax - tj.box.xmin) / tj.nx : 0.0;
    const double ch = tj.ny ? (tj.box.ymax - tj.box.ymin) / tj.ny : 0.0;
    auto cellOf = [](double v, double lo, double size, int side) {
        if (!(size > 0.0)) return 0;
        const int c = static_cast<int>((v - lo) / size);
        return c < 0 ? 0 : c >= side ? side - 1 : c;
    };
    for (std::size_t ia = 0; ia < ti.triangles.size(); ++ia) {
        // Asked once for each triangle of ti. The flag also ends the loops over the pairs in
        // tnIntersectTins; what has been drawn by then stays on screen.
        if (gnCheckAbort()) {
            *aborted = true;
            tkBeep();
            return;
        }
        const TriangleEntry& A = ti.triangles[ia];
        if (!gmBoxesOverlap(A.box, tj.box)) continue;
        const Mpoint3 a[3] = {tniPoint(A.triangle->corners[0]), tniPoint(A.triangle->corners[1]),
                              tniPoint(A.triangle->corners[2])};
        double pa[4];
        tniComputePlane(a[0], a[1], a[2], pa);
        const Mpoint3 normal = {pa[0], pa[1], pa[2]};
        Mpoint3 minimum;
        double coefficients[6];
        int axis = 0;
        // Prepared once for triangle A and used for each candidate B, as the weights below all
        // refer to A.
        gmPrepareBarycentric(&a[0], &a[1], &a[2], &normal, &minimum, coefficients, &axis);
        // The cell numbers must be computed just as in tniIndexTriangles, or triangles would be
        // sought in the wrong cells. The parts of A's box outside the other TIN fall into its
        // border cells.
        const int x0 = cellOf(A.box.xmin, tj.box.xmin, cw, tj.nx), x1 = cellOf(A.box.xmax, tj.box.xmin, cw, tj.nx);
        const int y0 = cellOf(A.box.ymin, tj.box.ymin, ch, tj.ny), y1 = cellOf(A.box.ymax, tj.box.ymin, ch, tj.ny);
        // Candidates in list order, each once, as the plain scan would meet them.
        std::vector<int> candidates;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int ib : tj.cells[static_cast<std::size_t>(y) * tj.nx + x])
                    if (seen[static_cast<std::size_t>(ib)] != static_cast<int>(ia)) {
                        seen[static_cast<std::size_t>(ib)] = static_cast<int>(ia);
                        candidates.push_back(ib);
                    }
        std::sort(candidates.begin(), candidates.end());
        for (int ib : candidates) {
            const TriangleEntry& B = tj.triangles[static_cast<std::size_t>(ib)];
            if (!gmBoxesOverlap(A.box, B.box)) continue;
            const Mpoint3 b[3] = {tniPoint(B.triangle->corners[0]), tniPoint(B.triangle->corners[1]),
                                  tniPoint(B.triangle->corners[2])};
            double pb[4];
            tniComputePlane(b[0], b[1], b[2], pb);
            Mpoint3 ends[2];
            // Triangles in a common plane, results 2 and 3, share an area and not a line, so
            // nothing is drawn for them.
            if (tniIntersectTrianglePlane(pa, b, pb, ends) != 1) continue;
            double w0[3], w1[3];
            // The segment comes from cutting B, so it already lies within B and in the plane of A.
            // What remains is to clip it to A, which is simple in A's weights.
            gmComputeBarycentric(&ends[0], &minimum, coefficients, axis, w0);
            gmComputeBarycentric(&ends[1], &minimum, coefficients, axis, w1);
            const int moved = tniClipSegmentToTriangle(w0, w1);
            if (moved < 0) continue;
            // An end that was not moved keeps its exact coordinates and is not recomputed from its
            // weights.
            if (moved & 1) gmEvaluateBarycentric(&a[0], &a[1], &a[2], w0, &ends[0]);
            if (moved & 2) gmEvaluateBarycentric(&a[0], &a[1], &a[2], w1, &ends[1]);
            tniDrawSegment(ends[0], ends[1]);
        }
    }
}

}  // namespace

void tnIntersectTins() {
    int selected = 0;
    for (const SelectionCell* c = seSelectedTins.first; c; c = c->next) ++selected;
    if (selected < 2) {
        gnMessage(mkWarning, "You must select at least two tins.");
        return;
    }
    gnBusyCursor(1);
    seEraseSelectionMarkers();
    std::vector<TinEntry> entries;
    if (tniSetUpTinArray(&entries)) {
        rdSetColor(9);
        rdSetLineStyle(0, 2);
        bool aborted = false;
        // Each pair is taken once, the second index always above the first: three TINs give 0-1,
        // 0-2 and 1-2.
        for (std::size_t i = 0; i + 1 < entries.size() && !aborted; ++i)
            for (std::size_t j = i + 1; j < entries.size() && !aborted; ++j)
                tniIntersectTinPair(entries[i], entries[j], &aborted);
        drFlush();
        // Puts the width back to 1, so later drawing does not inherit the thick line.
        rdSetLineStyle(0, 1);
    }
    seClearAllSelections(1);
    gnBusyCursor(0);
}
