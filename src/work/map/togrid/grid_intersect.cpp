// Feature arcs and polygons cut by the columns of the 3D grid.
#include "work/map/togrid/grid_intersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "render/view/view.h"
#include "foundation/messages.h"

namespace {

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
        if (!(t < 1)) return;
    }
    w->ix[0] = ix, w->iy[0] = iy, w->t[0] = t;
    w->count = 1;
    for (;;) {
        const double tx = dx > 0 ? (X[ix] - x0) / dx : dx < 0 ? (X[ix - 1] - x0) / dx : kFar;
        const double ty = dy > 0 ? (Y[iy] - y0) / dy : dy < 0 ? (Y[iy - 1] - y0) / dy : kFar;
        if (ty <= tx) {
            iy += sy, t = ty;
        } else {
            ix += sx, t = tx;
        }
        // A walk cannot cross more columns than the grid has lines; the
        // bound only guards against a step that went nowhere.
        if (ix < 1 || ix > nx || iy < 1 || iy > ny || t >= 1 || static_cast<std::size_t>(w->count) == capacity) {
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

GridCell* columnCell(int ix, int iy) {
    int i = 0, j = 0;
    feiGridFrameIndexToCellIJ(ix, iy, &i, &j);
    return gdGet3DGridCell(i, j, 1);
}

}  // namespace

void feiGridFrameIndexToCellIJ(int ix, int iy, int* i, int* j) {
    const GridHeader& g = gd3DGrid;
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
    traceFrame(fx0, fy0, fx1, fy1, walk);
}

std::vector<FeiArcPiece> feiIntersectFarcWithGrid(const FeatureArc* arc) {
    std::vector<FeiArcPiece> out;
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(arc, &points, &count);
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
                const Piece piece{walk.ix[q], walk.iy[q], (tb - ta) * length, (ta + tb) / 2 * length + before};
                // The arc runs on in the same column across a vertex.
                if (k == 0 && !pieces.empty() && pieces.back().ix == piece.ix && pieces.back().iy == piece.iy) {
                    Piece& last = pieces.back();
                    const double sum = last.length + piece.length;
                    if (sum > 0) last.middle = (last.middle * last.length + piece.middle * piece.length) / sum;
                    last.length = sum;
                } else {
                    pieces.push_back(piece);
                }
            }
            before += length;
        }
        // With no length there is no position along the arc to give.
        if (!(before > 0)) return out;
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
    const double lx = X[nx], ly = Y[ny];
    const auto reportShort = [](const char* name) {
        gnOutOfMemory(name);
        return std::vector<FeiPolyPiece>{};
    };

    // The area inside the boundary over a column is the sum over the
    // boundary's pieces of the signed integral of the height above the
    // column's foot, clamped to the column: a piece inside the column adds
    // its own trapezoid, a piece above it (in the same strip of columns, or
    // above the grid) adds the column's full height over its width. With the
    // outer ring counter-clockwise and the holes clockwise, the holes take
    // their area off by themselves.
    struct Piece {
        int ix, iy;
        double width;    // signed: minus the x distance travelled
        double partial;  // the signed area it adds to its own column
    };
    std::vector<Ring> rings;
    std::vector<Piece> pieces;
    std::vector<double> aboveWidth;  // by strip: widths of boundary above the grid
    std::vector<int> aboveFull;      // difference counts of strips crossed whole above the grid
    FeiSegmentWalk walk;
    try {
        rings.reserve(static_cast<std::size_t>(arrays->holeCount) + 1);
        rings.emplace_back(arrays->outer, arrays->outer + arrays->outerCount);
        gmMakePolygonCounterClockwise(rings[0].data(), static_cast<int>(rings[0].size()));
        for (int h = 0; h < arrays->holeCount; ++h)
            if (arrays->holes[h].count >= 3) {
                rings.emplace_back(arrays->holes[h].points, arrays->holes[h].points + arrays->holes[h].count);
                gmMakePolygonClockwise(rings.back().data(), static_cast<int>(rings.back().size()));
            }
        for (Ring& r : rings)
            for (Mpoint3& p : r) p = toFrame(p);
        pieces.reserve(std::max<std::size_t>(100, static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) / 10 + 1));
        aboveWidth.assign(static_cast<std::size_t>(nx) + 2, 0.0);
        aboveFull.assign(static_cast<std::size_t>(nx) + 2, 0);
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 0.5");
    }
    if (!feiAllocSegmentWalk(&walk)) return reportShort("feiIntersectFpolyWithGrid 3");

    // The part of an edge above the grid, split by the strips it crosses.
    const auto addAbove = [&](const Mpoint3& a, const Mpoint3& b) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        double t0 = 0, t1 = 1;
        const auto keep = [&](double p, double q) {  // p t <= q
            if (p == 0) return q >= 0;
            const double r = q / p;
            if (p < 0) t0 = std::max(t0, r);
            else t1 = std::min(t1, r);
            return t0 < t1;
        };
        if (!keep(-dx, a.x) || !keep(dx, lx - a.x) || !keep(-dy, a.y - ly) || !(t0 < t1) || dx == 0) return;
        const double xs = a.x + t0 * dx, xe = a.x + t1 * dx;
        const double lo = std::min(xs, xe), hi = std::max(xs, xe);
        const double sign = xe > xs ? -1.0 : 1.0;
        const int first = columnOf(X, nx, lo), last = columnOf(X, nx, hi);
        if (first == last) {
            aboveWidth[static_cast<std::size_t>(first)] += sign * (hi - lo);
            return;
        }
        aboveWidth[static_cast<std::size_t>(first)] += sign * (X[first] - lo);
        aboveWidth[static_cast<std::size_t>(last)] += sign * (hi - X[last - 1]);
        // The strips between are crossed whole.
        aboveFull[static_cast<std::size_t>(first + 1)] += static_cast<int>(sign);
        aboveFull[static_cast<std::size_t>(last)] -= static_cast<int>(sign);
    };
    try {
        for (const Ring& r : rings)
            for (std::size_t k = 0; k < r.size(); ++k) {
                const Mpoint3& a = r[k];
                const Mpoint3& b = r[(k + 1) % r.size()];
                addAbove(a, b);
                traceFrame(a.x, a.y, b.x, b.y, &walk);
                const double dx = b.x - a.x, dy = b.y - a.y;
                for (int q = 0; q < walk.count; ++q) {
                    const std::size_t u = static_cast<std::size_t>(q);
                    const double ta = walk.t[u], tb = walk.t[u + 1];
                    const double w = (tb - ta) * dx;
                    const double foot = Y[walk.iy[u] - 1];
                    const double meanY = a.y + (ta + tb) / 2 * dy;
                    pieces.push_back({walk.ix[u], walk.iy[u], -w, -w * (meanY - foot)});
                }
            }
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 0.5");
    }

    // Strip by strip from the top: the width of boundary above each column
    // gives its full-height share; a column no piece lies in is wholly in or
    // out, decided once for its run.
    try {
        // The pieces by strip (a counting sort), then summed by row within
        // each strip.
        std::vector<std::size_t> stripStart(static_cast<std::size_t>(nx) + 2, 0);
        for (const Piece& p : pieces) ++stripStart[static_cast<std::size_t>(p.ix) + 1];
        for (std::size_t k = 1; k < stripStart.size(); ++k) stripStart[k] += stripStart[k - 1];
        std::vector<std::size_t> order(pieces.size());
        {
            std::vector<std::size_t> fill(stripStart.begin(), stripStart.end() - 1);
            for (std::size_t k = 0; k < pieces.size(); ++k) order[fill[static_cast<std::size_t>(pieces[k].ix)]++] = k;
        }
        std::vector<double> rowPartial(static_cast<std::size_t>(ny) + 1, 0.0), rowWidth(rowPartial);
        std::vector<std::uint8_t> rowMarked(static_cast<std::size_t>(ny) + 1, 0);
        std::vector<FeiPolyPiece> strip;
        strip.reserve(static_cast<std::size_t>(ny));
        // Room for every column of a grid of moderate size (pages are only
        // touched as they fill), so the list is never copied while it grows.
        const std::size_t columns = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
        out.reserve(columns <= 4'000'000 ? columns : std::max<std::size_t>(100, columns / 10 + 1));
        int full = 0;
        for (int ix = 1; ix <= nx; ++ix) {
            full += aboveFull[static_cast<std::size_t>(ix)];
            const double columnWidth = X[ix] - X[ix - 1];
            double above = aboveWidth[static_cast<std::size_t>(ix)] + full * columnWidth;
            strip.clear();
            const std::size_t begin = stripStart[static_cast<std::size_t>(ix)], end = stripStart[static_cast<std::size_t>(ix) + 1];
            for (std::size_t k = begin; k < end; ++k) {
                const Piece& p = pieces[order[k]];
                const std::size_t row = static_cast<std::size_t>(p.iy);
                rowPartial[row] += p.partial;
                rowWidth[row] += p.width;
                rowMarked[row] = 1;
            }
            bool runDecided = false, runInside = false;
            for (int iy = ny; iy >= 1; --iy) {
                const double height = Y[iy] - Y[iy - 1];
                const double whole = columnWidth * height;
                const std::size_t row = static_cast<std::size_t>(iy);
                if (rowMarked[row]) {
                    const double partial = rowPartial[row], width = rowWidth[row];
                    rowPartial[row] = rowWidth[row] = 0;
                    rowMarked[row] = 0;
                    const double area = std::clamp(partial + height * above, 0.0, whole);
                    strip.push_back({columnCell(ix, iy), area, whole > 0 ? area / whole : 0.0});
                    above += width;
                    runDecided = false;
                    continue;
                }
                if (!runDecided) {
                    runInside = above > columnWidth / 2;
                    runDecided = true;
                }
                if (runInside) strip.push_back({columnCell(ix, iy), whole, 1.0});
            }
            out.insert(out.end(), strip.rbegin(), strip.rend());
        }
    } catch (const std::bad_alloc&) {
        return reportShort("feiIntersectFpolyWithGrid 0.5");
    }
    return out;
}
