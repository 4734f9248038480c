// Feature arcs and polygons cut by the columns of the 3D grid.
#include "map/togrid/grid_intersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "grid/grid.h"
#include "map/coverage/coverage.h"
#include "map/coverage/point_arrays.h"
#include "render/view/view.h"
#include "toolkit/services/messages.h"

namespace {

// Stands for "never reached" along an axis in which the segment does not move; negated, for
// "already within".
constexpr double kFar = 1e37;

using Ring = std::vector<Mpoint3>;

int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The first column (from 1) whose upper line is at or beyond v: a point on
// a grid line belongs to the lower column.
int columnOf(const double* lines, int n, double v) {
    const double* at = std::lower_bound(lines + 1, lines + n + 1, v);
    return std::min(n, static_cast<int>(at - lines));
}

// The walk in frame coordinates.
void traceFrame(double x0, double y0, double x1, double y1, FeiSegmentWalk* w) {
    // Lists the columns a segment passes, in order, with the parameter t (0 at the start point, 1
    // at the end) at which it enters them. Column k covers t[k] to t[k + 1], so t needs one slot
    // more than ix and iy. A count of 0 means that the segment misses the grid.
    const GridHeader& g = gd3DGrid;
    w->count = 0;
    const int nx = g.countX, ny = g.countY;
    if (nx < 1 || ny < 1 || !g.coordX || !g.coordY) return;
    const double* X = g.coordX;
    const double* Y = g.coordY;
    const double lx = X[nx], ly = Y[ny];
    const double dx = x1 - x0, dy = y1 - y0;
    const std::size_t capacity = w->ix.size();
    if (capacity == 0 || w->t.size() < capacity + 1) return;
    int sx = sign(dx), sy = sign(dy);
    int ix = 0, iy = 0;
    double t = 0;
    if (x0 >= 0 && x0 <= lx && y0 >= 0 && y0 <= ly) {
        ix = columnOf(X, nx, x0);
        iy = columnOf(Y, ny, y0);
    } else {
        // A point outside the grid enters nothing.
        if (dx == 0 && dy == 0) return;
        // The values of t at which the segment reaches the near side of the grid in x and in y.
        // With x0 = -5 and dx = 20, tx is 0.25. A start already past the far side, moving away,
        // returns at once.
        double tx, ty;
        if (dx > 0) {
            if (x0 > lx) return;
            tx = (0 - x0) / dx, sx = 1;
        } else if (dx < 0) {
            if (x0 < 0) return;
            tx = (lx - x0) / dx, sx = -1;
        } else {
            if ((dy > 0 && y0 > ly) || (dy < 0 && y0 < 0)) return;
            tx = -kFar, sx = 0;
        }
        if (dy > 0) {
            if (y0 > ly) return;
            ty = (0 - y0) / dy, sy = 1;
        } else if (dy < 0) {
            if (y0 < 0) return;
            ty = (ly - y0) / dy, sy = -1;
        } else {
            if ((dx > 0 && x0 > lx) || (dx < 0 && x0 < 0)) return;
            ty = -kFar, sy = 0;
        }
        // The segment is within both spans from the later of the two entries on. If the point
        // there lies outside the other axis's span, the segment passes the grid by.
        t = std::max(tx, ty);
        const double xe = x0 + t * dx, ye = y0 + t * dy;
        if (ty > tx) {
            if (xe < 0 || xe > lx) return;
            iy = dy > 0 ? 1 : ny;
            ix = columnOf(X, nx, xe);
        } else {
            if (ye < 0 || ye > ly) return;
            ix = dx > 0 ? 1 : nx;
            iy = columnOf(Y, ny, ye);
        }
        // The grid would be reached at or after the segment's end.
        if (!(t < 1)) return;
    }
    w->ix[0] = ix, w->iy[0] = iy, w->t[0] = t;
    w->count = 1;
    for (;;) {
        const double tx = dx > 0 ? (X[ix] - x0) / dx : dx < 0 ? (X[ix - 1] - x0) / dx : kFar;
        const double ty = dy > 0 ? (Y[iy] - y0) / dy : dy < 0 ? (Y[iy - 1] - y0) / dy : kFar;
        // At an exact corner y steps first and x follows at the same t, which leaves a column of
        // zero length between. A segment with no length has kFar on both axes and ends here with
        // its one column spanning 0 to 1.
        if (ty <= tx) {
            iy += sy, t = ty;
        } else {
            ix += sx, t = tx;
        }
        // A walk cannot cross more columns than the grid has lines; the
        // bound only guards against a step that went nowhere.
        if (ix < 1 || ix > nx || iy < 1 || iy > ny || t >= 1 || static_cast<std::size_t>(w->count) == capacity) {
            // Closes the last column's span, cut off at the segment's end.
            w->t[static_cast<std::size_t>(w->count)] = std::min(t, 1.0);
            return;
        }
        const std::size_t k = static_cast<std::size_t>(w->count++);
        w->ix[k] = ix, w->iy[k] = iy, w->t[k] = t;
    }
}

Mpoint3 toFrame(const Mpoint3& p) {
    Mpoint3 f{};
    double z = 0;
    vwWorldToGridFrame(p.x, p.y, 0.0, &f.x, &f.y, &z, 1);
    return f;
}

// Keeps the part of the ring on one side of the line v = bound (axis 0 x,
// 1 y): above it when keepAbove, else below.
void clipHalf(const Ring& in, Ring& out, int axis, double bound, bool keepAbove) {
    // in and out must be different rings, since out is emptied before in is read.
    out.clear();
    const std::size_t n = in.size();
    if (n == 0) return;
    const auto value = [axis](const Mpoint3& p) { return axis == 0 ? p.x : p.y; };
    const auto inside = [&](const Mpoint3& p) { return keepAbove ? value(p) >= bound : value(p) <= bound; };
    // Starting from the last vertex brings in the edge that closes the ring.
    const Mpoint3* prev = &in[n - 1];
    bool prevIn = inside(*prev);
    for (std::size_t k = 0; k < n; ++k) {
        const Mpoint3& cur = in[k];
        const bool curIn = inside(cur);
        if (curIn != prevIn) {
            // The divisor cannot be zero: one end is inside and the other is not, so their values
            // differ. For bound 10 on x, from (4, 0) to (14, 5), s is 0.6 and the cut is at (10,
            // 3).
            const double s = (bound - value(*prev)) / (value(cur) - value(*prev));
            Mpoint3 c{};
            // The clipped coordinate is set to the bound itself, not interpolated, so that cut
            // points lie exactly on the line. A concave ring cut into several parts stays one
            // ring, joined along the bound; the joins add no area.
            c.x = axis == 0 ? bound : prev->x + s * (cur.x - prev->x);
            c.y = axis == 1 ? bound : prev->y + s * (cur.y - prev->y);
            out.push_back(c);
        }
        if (curIn) out.push_back(cur);
        prev = &cur;
        prevIn = curIn;
    }
}

double ringArea(const Ring& r) {
    // The absolute value makes the result independent of the ring's direction, so holes and outer
    // rings can be measured alike.
    return r.size() < 3 ? 0.0 : std::fabs(gmComputeSignedArea2D(r.data(), static_cast<int>(r.size())));
}

GridCell* columnCell(int ix, int iy) {
    int i = 0, j = 0;
    feiGridFrameIndexToCellIJ(ix, iy, &i, &j);
    return gdGet3DGridCell(i, j, 1);
}

}  // namespace

void feiGridFrameIndexToCellIJ(int ix, int iy, int* i, int* j) {
    const GridHeader& g = gd3DGrid;
    // The code's size picks the frame axis (1 for x, 2 for y) and a negative sign reverses the
    // count: with countX = 5 and ix = 2, code -1 gives 4. Other codes give index 0.
    const auto index = [&](int code) {
        switch (code) {
        case 1: return ix;
        case -1: return g.countX - ix + 1;
        case 2: return iy;
        case -2: return g.countY - iy + 1;
        default: return 0;
        }
    };
    *i = index(g.codeI);
    *j = index(g.codeJ);
}

bool feiAllocSegmentWalk(FeiSegmentWalk* walk) {
    // A straight walk never turns back on an axis, so it meets at most countX + countY - 1
    // columns: 4 in a grid of 3 by 2, where this allots 5.
    const std::size_t n = static_cast<std::size_t>(std::max(0, gd3DGrid.countX) + std::max(0, gd3DGrid.countY));
    try {
        walk->ix.assign(n, 0);
        walk->iy.assign(n, 0);
        walk->t.assign(n + 1, 0.0);
    } catch (const std::bad_alloc&) {
        *walk = FeiSegmentWalk{};
        return false;
    }
    walk->count = 0;
    return true;
}

void feiTraceSegmentThroughGrid(double x0, double y0, double x1, double y1, FeiSegmentWalk* walk) {
    double fx0, fy0, fx1, fy1, z;
    vwWorldToGridFrame(x0, y0, 0.0, &fx0, &fy0, &z, 1);
    vwWorldToGridFrame(x1, y1, 0.0, &fx1, &fy1, &z, 1);
    // The resulting t values are used by feiIntersectFarcWithGrid as fractions of the world
    // length, which relies on the frame change keeping proportions along a line.
    traceFrame(fx0, fy0, fx1, fy1, walk);
}

std::vector<FeiArcPiece> feiIntersectFarcWithGrid(const FeatureArc* arc) {
    std::vector<FeiArcPiece> out;
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(arc, &points, &count);
    // Frees the point array on every way out, the early returns included.
    struct Free {
        Mpoint3* p;
        ~Free() { std::free(p); }
    } freePoints{points};
    if (!points || count < 2 || gd3DGrid.countX < 1 || gd3DGrid.countY < 1) return out;
    FeiSegmentWalk walk;
    if (!feiAllocSegmentWalk(&walk)) {
        gnOutOfMemory("feiIntersectFarcWithGrid 1");
        return out;
    }
    struct Piece {
        int ix, iy;
        double length, middle;
    };
    std::vector<Piece> pieces;
    double before = 0;
    try {
        for (int s = 0; s + 1 < count; ++s) {
            const Mpoint3& a = points[s];
            const Mpoint3& b = points[s + 1];
            const double length = gnDistance2D(a, b);
            feiTraceSegmentThroughGrid(a.x, a.y, b.x, b.y, &walk);
            for (int k = 0; k < walk.count; ++k) {
                const std::size_t q = static_cast<std::size_t>(k);
                const double ta = walk.t[q], tb = walk.t[q + 1];
                // The middle is a distance from the arc's start. For t 0.2 to 0.6 on a segment of
                // length 10 that follows 30 units of arc, the length is 4 and the middle 34.
                const Piece piece{walk.ix[q], walk.iy[q], (tb - ta) * length, (ta + tb) / 2 * length + before};
                // The arc runs on in the same column across a vertex.
                if (k == 0 && !pieces.empty() && pieces.back().ix == piece.ix && pieces.back().iy == piece.iy) {
                    Piece& last = pieces.back();
                    const double sum = last.length + piece.length;
                    // The mean weighted by length is the middle of the joined piece: 4 units
                    // around 34 and 6 units around 39 give 37. Two pieces of zero length keep the
                    // first middle.
                    if (sum > 0) last.middle = (last.middle * last.length + piece.middle * piece.length) / sum;
                    last.length = sum;
                } else {
                    pieces.push_back(piece);
                }
            }
            // Parts outside the grid count too, so the final division gives a position along the
            // whole arc, from 0 to 1.
            before += length;
        }
        // With no length there is no position along the arc to give.
        if (!(before > 0)) return out;
        // Reserving here keeps the push_back calls below, which stand outside the try block, from
        // having to allocate.
        out.reserve(pieces.size());
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("feiIntersectFarcWithGrid 2");
        return {};
    }
    for (const Piece& p : pieces) out.push_back({columnCell(p.ix, p.iy), p.length, p.middle / before});
    return out;
}

std::vector<FeiPolyPiece> feiIntersectFpolyWithGrid(const FeaturePoly* polygon) {
    const GridHeader& g = gd3DGrid;
    const int nx = g.countX, ny = g.countY;
    std::vector<FeiPolyPiece> out;
    if (nx < 1 || ny < 1 || !g.coordX || !g.coordY) return out;
    PolygonPointArrays* arrays = nullptr;
    feGetPolygonMpointArrays(polygon, &arrays);
    struct Free {
        PolygonPointArrays** a;
        ~Free() { feFreePolygonPointArrays(a); }
    } freeArrays{&arrays};
    if (!arrays || arrays->outerCount < 3) return out;
    const double* X = g.coordX;
    const double* Y = g.coordY;

    const auto reportShort = [&](const char* name) {
        gnOutOfMemory(name);
        return std::vector<FeiPolyPiece>{};
    };
    // The rings in the grid frame: the outer one counter-clockwise, then
    // the holes, whose covered area is taken off.
    std::vector<Ring> rings;
    std::vector<std::uint8_t> marks;
    FeiSegmentWalk walk;
    try {
        rings.reserve(static_cast<std::size_t>(arrays->holeCount) + 1);
        Ring outer(arrays->outer, arrays->outer + arrays->outerCount);
        gmMakePolygonCounterClockwise(outer.data(), static_cast<int>(outer.size()));
        rings.push_back(std::move(outer));
        // Holes with fewer than three points enclose nothing and are left out, so ring h + 1 need
        // not be hole h.
        for (int h = 0; h < arrays->holeCount; ++h)
            if (arrays->holes[h].count >= 3)
                rings.emplace_back(arrays->holes[h].points, arrays->holes[h].points + arrays->holes[h].count);
        // From here on the rings share the coordinates of X and Y, which serve directly as clip
        // bounds.
        for (Ring& r : rings)
            for (Mpoint3& p : r) p = toFrame(p);
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 0.5");
    }
    try {
        marks.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0);
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 2");
    }
    if (!feiAllocSegmentWalk(&walk)) return reportShort("feiIntersectFpolyWithGrid 3");
    const auto mark = [&](int ix, int iy) -> std::uint8_t& {
        // Columns count from 1 and iy runs fastest: with ny = 4, column (2, 3) is byte 6.
        return marks[static_cast<std::size_t>(ix - 1) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(iy - 1)];
    };

    // Every column a boundary edge (of the outer ring or of a hole) crosses.
    std::vector<std::uint8_t> stripMarked(static_cast<std::size_t>(nx) + 1, 0);
    bool anyMark = false;
    for (const Ring& r : rings)
        for (std::size_t k = 0; k < r.size(); ++k) {
            const Mpoint3& a = r[k];
            const Mpoint3& b = r[(k + 1) % r.size()];
            traceFrame(a.x, a.y, b.x, b.y, &walk);
            for (int q = 0; q < walk.count; ++q) {
                mark(walk.ix[static_cast<std::size_t>(q)], walk.iy[static_cast<std::size_t>(q)]) = 1;
                stripMarked[static_cast<std::size_t>(walk.ix[static_cast<std::size_t>(q)])] = 1;
                anyMark = true;
            }
        }

    // Inside the polygon proper: inside its outer ring, in none of its holes.
    const auto insidePolygon = [&](double x, double y) {
        // A result of 0 counts as not inside for the outer ring and as inside for a hole, so it
        // rejects the point in both tests.
        if (gmPointInPolygon2D(rings[0].data(), static_cast<int>(rings[0].size()), x, y) != 1) return false;
        for (std::size_t h = 1; h < rings.size(); ++h)
            if (gmPointInPolygon2D(rings[h].data(), static_cast<int>(rings[h].size()), x, y) >= 0) return false;
        return true;
    };
    const auto columnArea = [&](int ix, int iy) { return (X[ix] - X[ix - 1]) * (Y[iy] - Y[iy - 1]); };
    const auto push = [&](int ix, int iy, double area) {
        const double whole = columnArea(ix, iy);
        out.push_back({columnCell(ix, iy), area, whole > 0 ? area / whole : 0.0});
    };

    try {
        out.reserve(std::max<std::size_t>(100, static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) / 10 + 1));
        if (!anyMark) {
            // Wholly outside the grid, or around all of it.
            const double fx = (X[0] + X[1]) / 2, fy = (Y[0] + Y[1]) / 2;
            // With no edge in the grid, all columns share one answer, and the centre of the first
            // one gives it.
            if (insidePolygon(fx, fy)) {
                out.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
                for (int ix = 1; ix <= nx; ++ix)
                    for (int iy = 1; iy <= ny; ++iy) push(ix, iy, columnArea(ix, iy));
            }
            return out;
        }
        // Each marked strip of columns is cut from the rings once; its
        // marked columns are then cut from the strip, which holds only the
        // boundary near it.
        std::vector<Ring> strips(rings.size());
        Ring half, piece;
        for (int ix = 1; ix <= nx; ++ix) {
            const bool marked = stripMarked[static_cast<std::size_t>(ix)] != 0;
            if (marked)
                for (std::size_t r = 0; r < rings.size(); ++r) {
                    clipHalf(rings[r], half, 0, X[ix - 1], true);
                    clipHalf(half, strips[r], 0, X[ix], false);
                }
            // Unmarked columns that follow one another in a strip have no boundary between them,
            // so one point test serves the whole run.
            bool runTested = false, runInside = false;
            for (int iy = 1; iy <= ny; ++iy) {
                if (marked && mark(ix, iy)) {
                    // The boundary passes through this column, so the next unmarked one may lie on
                    // its other side and must be tested again.
                    runTested = false;
                    double area = 0;
                    for (std::size_t r = 0; r < strips.size(); ++r) {
                        clipHalf(strips[r], half, 1, Y[iy - 1], true);
                        clipHalf(half, piece, 1, Y[iy], false);
                        area += r == 0 ? ringArea(piece) : -ringArea(piece);
                    }
                    // The clamp takes up rounding in the subtraction. A column that the boundary
                    // merely touches is still reported, with area 0.
                    push(ix, iy, std::clamp(area, 0.0, columnArea(ix, iy)));
                    continue;
                }
                if (!runTested) {
                    runInside = insidePolygon((X[ix - 1] + X[ix]) / 2, (Y[iy - 1] + Y[iy]) / 2);
                    runTested = true;
                }
                if (runInside) push(ix, iy, columnArea(ix, iy));
            }
        }
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 0.5");
    }
    return out;
}
