/*
 * Traces a straight segment through the 2D mesh or the 2D grid and appends the points where it
 * meets their lines to the caller's list. The mesh walk locates or searches for a first element,
 * then goes from neighbour to neighbour over shared edges. The grid walk works in the grid's own
 * frame: it collects segment parameters from 0 to 1 and turns them into world points at the end.
 * Both read the global mesh or grid and change neither, and neither clears the list, so successive
 * segments can be gathered in one.
 */
#include "work/series/observation/profile_walks.h"

#include <cmath>
#include <cstdlib>

#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_locate.h"

namespace {

// The edge matches in either direction, because two elements may list their shared nodes in
// opposite order. The modulo closes the ring from the last node to the first.
bool hasEdge(const Element* e, const MeshNode* a, const MeshNode* b) {
    for (int k = 0; k < e->nodeCount; ++k) {
        const MeshNode* p = e->nodes[k];
        const MeshNode* q = e->nodes[(k + 1) % e->nodeCount];
        if ((p == a && q == b) || (p == b && q == a)) return true;
    }
    return false;
}

// The other element with the edge a-b.
Element* neighbourAcross(const Element* e, const MeshNode* a, const MeshNode* b) {
    // Only elements linked to node a are looked at, since an element with this edge must hold that
    // node; this avoids a search of the whole mesh.
    for (const ElementLink* l = a->elementLinks; l; l = l->next)
        if (l->element && l->element != e && l->element->nodes && hasEdge(l->element, a, b)) return l->element;
    return nullptr;
}

// Segments C-D and A-B: the parameter t along C-D of their crossing, both
// parameters within [0, 1]; false for none or parallel ones.
bool crossing(Mpoint3 c, Mpoint3 d, Mpoint3 a, Mpoint3 b, double* t) {
    // Solved with 2D cross products. For C (0,0), D (10,0), A (4,-1), B (4,1): den is 20, s = 8/20
    // = 0.4 along C-D and u = 10/20 = 0.5 along A-B.
    const double dx = d.x - c.x, dy = d.y - c.y, ex = b.x - a.x, ey = b.y - a.y;
    const double den = dx * ey - dy * ex;
    const double scale = std::hypot(dx, dy) * std::hypot(ex, ey);
    // Dividing by both lengths makes this a test on the sine of the angle, independent of the
    // coordinates' size. A segment of no length gives scale 0 and is refused too.
    if (scale == 0.0 || std::fabs(den) <= 1e-12 * scale) return false;
    const double wx = a.x - c.x, wy = a.y - c.y;
    const double s = (wx * ey - wy * ex) / den;
    const double u = (wx * dy - wy * dx) / den;
    // The tolerance keeps a crossing at an end point from being lost to rounding; t itself is
    // clamped back to the range afterwards.
    constexpr double eps = 1e-12;
    if (s < -eps || s > 1.0 + eps || u < -eps || u > 1.0 + eps) return false;
    *t = std::fmin(1.0, std::fmax(0.0, s));
    return true;
}

Mpoint3 along(Mpoint3 s, Mpoint3 e, double t) { return {s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), 0.0}; }

}  // namespace

Element* obiFind2DMeshElement(double x, double y) {
    if (!me2DMesh.elements.first) return nullptr;
    SubTriangle hit{nullptr, 0};
    int notFound = 1;
    meFindElementContainingPoint(&me2DMesh.elements, &hit, x, y, &notFound);
    return notFound ? nullptr : hit.element;
}

void obiWalkSegmentThroughMesh(Mpoint3 start, Mpoint3 end, std::vector<Mpoint3>& out) {
    start.z = end.z = 0.0;
    Element* current = obiFind2DMeshElement(start.x, start.y);
    Mpoint3 s = start;
    if (!current) {
        // The entry: the crossing of the segment with the mesh's outer
        // edges nearest to its start.
        double best = 0.0;
        bool found = false;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) {
            if (!e->visible || !e->nodes) continue;
            for (int k = 0; k < e->nodeCount; ++k) {
                const MeshNode* a = e->nodes[k];
                const MeshNode* b = e->nodes[(k + 1) % e->nodeCount];
                // An edge with an element on its other side is an inner one and cannot be the
                // entry.
                if (!a || !b || neighbourAcross(e, a, b)) continue;
                double t = 0.0;
                if (!crossing(start, end, {a->x, a->y, 0.0}, {b->x, b->y, 0.0}, &t)) continue;
                if (!found || t < best) {
                    best = t;
                    found = true;
                    current = e;
                }
            }
        }
        if (found) s = along(start, end, best);
    }
    if (current) {
        out.push_back(s);
        Mpoint3 c = s;
        const MeshNode* fromA = nullptr;
        const MeshNode* fromB = nullptr;
        // The step limit guarantees an end even if rounding leads the walk round in a circle.
        for (int steps = 0; current && steps <= me2DMesh.elements.count; ++steps) {
            Element* next = nullptr;
            for (int k = 0; k < current->nodeCount; ++k) {
                const MeshNode* a = current->nodes[k];
                const MeshNode* b = current->nodes[(k + 1) % current->nodeCount];
                if (!a || !b) continue;
                // The edge the walk came in by is never its way out.
                if ((a == fromA && b == fromB) || (a == fromB && b == fromA)) continue;
                // Here t runs from the current point c to the end, not from the segment's start,
                // so earlier crossings fall behind c.
                double t = 0.0;
                if (!crossing(c, end, {a->x, a->y, 0.0}, {b->x, b->y, 0.0}, &t)) continue;
                const Mpoint3 p = along(c, end, t);
                // A crossing at the point just reached is no progress: it occurs when the start
                // lies on an edge, or when two edges meet at the node passed through.
                if (std::fabs(p.x - c.x) < 1e-10 && std::fabs(p.y - c.y) < 1e-10) continue;
                out.push_back(p);
                c = p;
                fromA = a;
                fromB = b;
                next = neighbourAcross(current, a, b);
                if (!next) current = nullptr;
                break;
            }
            // Either no edge lies ahead, so the segment ends in this element, or the edge crossed
            // has nothing behind it.
            if (!next) break;
            current = next;
        }
    }
    if (obiFind2DMeshElement(end.x, end.y)) out.push_back(end);
}

void obiWalkSegmentThroughGrid(Mpoint3 start, Mpoint3 end, std::vector<Mpoint3>& out) {
    const GridHeader& g = gd2DGrid;
    if (!g.cells) return;
    // The two world axes the grid spans (ascending), in its frame.
    const int a1 = std::abs(g.codeI), a2 = std::abs(g.codeJ);
    const int pu = a1 < a2 ? a1 : a2, pv = a1 < a2 ? a2 : a1;
    // Guards the indexing below: the two axes must be different ones of 1 to 3.
    if (pu < 1 || pv > 3 || pu == pv) return;
    const double* lines[3] = {g.coordX, g.coordY, g.coordZ};
    const int counts[3] = {g.countX, g.countY, g.countZ};
    const double* X = lines[pu - 1];
    const double* Y = lines[pv - 1];
    const int nx = counts[pu - 1], ny = counts[pv - 1];
    if (!X || !Y || nx < 1 || ny < 1) return;
    double fs[3], fe[3];
    gdWorldToGridFrame(start.x, start.y, start.z, &fs[0], &fs[1], &fs[2], 0);
    gdWorldToGridFrame(end.x, end.y, end.z, &fe[0], &fe[1], &fe[2], 0);
    // The axis numbers add up to 6, so axes 1 and 3 leave 2.
    const int pw = 6 - pu - pv;  // the axis across the grid
    const double sx0 = fs[pu - 1], sy0 = fs[pv - 1], dx = fe[pu - 1] - sx0, dy = fe[pv - 1] - sy0;
    const double sw = fs[pw - 1], dw = fe[pw - 1] - sw;
    const double x0 = X[0], xMax = X[nx], y0 = Y[0], yMax = Y[ny];
    const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0, stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    std::vector<double> ts;  // segment parameters of the points, in order
    // A value on a line shared by two cells goes to the lower cell, and one outside goes to the
    // nearest end cell. The arrays hold n + 1 lines for n cells.
    auto firstContaining = [](const double* L, int n, double v) {
        for (int q = 0; q < n; ++q)
            if (L[q] <= v && v <= L[q + 1]) return q;
        return v < L[0] ? 0 : n - 1;
    };
    int i = 0, j = 0;
    bool ended = false;
    if (x0 <= sx0 && sx0 <= xMax && y0 <= sy0 && sy0 <= yMax) {
        ts.push_back(0.0);
        i = firstContaining(X, nx, sx0) + (dx > 0 ? 1 : 0);
        j = firstContaining(Y, ny, sy0) + (dy > 0 ? 1 : 0);
    } else {
        // Each parameter tells where the segment reaches the near side on that axis; the very low
        // default lets an axis without movement lose the comparison.
        double tx = -1e37, ty = -1e37;
        bool miss = false;
        if (dx > 0) miss = sx0 > xMax, tx = (x0 - sx0) / dx;
        else if (dx < 0) miss = sx0 < x0, tx = (xMax - sx0) / dx;
        else miss = !(x0 <= sx0 && sx0 <= xMax);
        if (dy > 0) miss = miss || sy0 > yMax, ty = (y0 - sy0) / dy;
        else if (dy < 0) miss = miss || sy0 < y0, ty = (yMax - sy0) / dy;
        else miss = miss || !(y0 <= sy0 && sy0 <= yMax);
        // The grid is entered only once both sides are reached, hence the later one. From (-5,-2)
        // to (15,8) into a grid from 0 to 10 both ways, tx is 0.25 and ty 0.2, so the entry is (0,
        // 0.5).
        const double t = std::fmax(tx, ty);
        if (miss || t > 1.0) return;
        const double px = sx0 + t * dx, py = sy0 + t * dy;
        if (ty > tx) {
            if (!(x0 <= px && px <= xMax)) return;
            j = dy > 0 ? 0 : ny;
            ts.push_back(t);
            // The entry line is already recorded, so the index moves past it.
            j += stepY;
            if (j < 0 || j > ny) ended = true;
            i = firstContaining(X, nx, px) + (dx > 0 ? 1 : 0);
        } else {
            if (!(y0 <= py && py <= yMax)) return;
            i = dx > 0 ? 0 : nx;
            ts.push_back(t);
            i += stepX;
            if (i < 0 || i > nx) ended = true;
            j = firstContaining(Y, ny, py) + (dy > 0 ? 1 : 0);
        }
    }
    // Each pass crosses one line and moves its index on, or ends: at most
    // nx + ny + 2 passes.
    while (!ended) {
        const double tx = dx != 0.0 ? (X[i] - sx0) / dx : 1e37;
        const double ty = dy != 0.0 ? (Y[j] - sy0) / dy : 1e37;
        const double t = ty > tx ? tx : ty;
        // The end comes before the next line and is itself the last point. A segment that leaves
        // the grid stops at the outermost line instead.
        if (t >= 1.0) {
            ts.push_back(1.0);
            break;
        }
        ts.push_back(t);
        if (ty > tx) {
            i += stepX;
            ended = i < 0 || i > nx || stepX == 0;
        } else {
            j += stepY;
            ended = j < 0 || j > ny || stepY == 0;
        }
    }
    for (double t : ts) {
        double f[3];
        f[pu - 1] = sx0 + t * dx;
        f[pv - 1] = sy0 + t * dy;
        f[pw - 1] = sw + t * dw;
        Mpoint3 w{};
        gdGridFrameToWorld(f[0], f[1], f[2], &w.x, &w.y, &w.z, 0);
        // Profiles of a grid in plan are taken in plan.
        if (pw == 3) w.z = 0.0;
        out.push_back(w);
    }
}
