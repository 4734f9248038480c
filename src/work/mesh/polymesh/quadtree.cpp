// The first stage of the adaptive mesher: a foreground mesh of two
// triangles over the loops, then nodes put in by a quad-tree whose cells
// are split until the target size fits them.
//
// The quad-tree asks two questions of every polyline edge for every point
// and cell: does the point lie on the edge's line, and may the edge cross
// the cell. Both read flat arrays of the edges made once per point set
// (they follow myiPointsChanged), in loops the compiler can run four at a
// time; the answers are the same as edge-by-edge tests.
//
// Neither question, nor the target size, looks at the mesh: the whole tree
// and its tries are found first, its subtrees on every core, and the nodes
// then go in on this thread in the depth-first order of a plain recursion,
// so the mesh is the same on any number of threads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/geom2d.h"
#include "foundation/progress.h"
#include "foundation/parallel.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MY_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define MY_WIDEST_VECTORS
#endif

// The 2D mesh's plane tolerance: a point this close to an edge's line is
// on it.
constexpr double kLineTolerance = 0.001;

// The edges of the polylines as flat arrays.
struct EdgeArrays {
    std::uint64_t generation = ~std::uint64_t{0};
    // Every edge of every loop, breakline and refine polygon long enough to
    // have a line: its end point, direction and length, the edges of one
    // line next to each other.
    std::vector<double> ex, ey, dx, dy, length;
    // The lines: edges [begin, end) lie within `spread` of the line of unit
    // normal (nx, ny) and offset c anywhere in the box of the points, so a
    // point farther than the tolerance and the spread from it is on none of
    // their lines. A straight arc of thousands of edges is one line.
    struct Line {
        double nx, ny, c, spread;
        std::size_t begin, end;
    };
    std::vector<Line> lines;
    // Edges too short for a line: a point on them is a point at their start.
    std::vector<double> px, py;
    // Every edge of every loop, for the cell test.
    std::vector<double> ax, ay, bx, by;
    // The outer boundaries (turning counter-clockwise after the nesting check).
    std::vector<const Polystruct*> outer;
};

EdgeArrays& myiEdges() {
    static EdgeArrays edges;
    if (edges.generation == myPointsGeneration) return edges;
    edges = EdgeArrays{};
    edges.generation = myPointsGeneration;
    const Polystruct* lists[] = {myLoopList, myBreaklineList, myRefineList};
    struct Edge {
        double ex, ey, dx, dy, length, angle, c;
    };
    std::vector<Edge> lineEdges;
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const Polystruct* list : lists)
        for (const Polystruct* p = list; p; p = p->next)
            for (int i = 0; i + 1 < p->count; ++i) {
                const PolyPoint& a = p->points[i];
                const PolyPoint& b = p->points[i + 1];
                for (const PolyPoint* q : {&a, &b}) {
                    lo[0] = std::min(lo[0], q->x), hi[0] = std::max(hi[0], q->x);
                    lo[1] = std::min(lo[1], q->y), hi[1] = std::max(hi[1], q->y);
                }
                const double ddx = b.x - a.x, ddy = b.y - a.y;
                const double len = std::sqrt(ddx * ddx + ddy * ddy);
                if (len <= kLineTolerance) {
                    edges.px.push_back(a.x);
                    edges.py.push_back(a.y);
                    continue;
                }
                // The normal turned into one half plane, so that an edge and
                // its reverse share their line's key.
                double nx = -ddy / len, ny = ddx / len;
                if (ny < 0.0 || (ny == 0.0 && nx < 0.0)) nx = -nx, ny = -ny;
                lineEdges.push_back({b.x, b.y, ddx, ddy, len, std::atan2(ny, nx), nx * b.x + ny * b.y});
            }
    std::sort(lineEdges.begin(), lineEdges.end(),
              [](const Edge& a, const Edge& b) { return a.angle < b.angle || (a.angle == b.angle && a.c < b.c); });
    // The box's farthest corner from the origin bounds how far two nearly
    // equal lines part within it.
    const double reach = lineEdges.empty() ? 0.0
                                           : std::hypot(std::max(std::fabs(lo[0]), std::fabs(hi[0])),
                                                        std::max(std::fabs(lo[1]), std::fabs(hi[1])));
    for (std::size_t i = 0; i < lineEdges.size();) {
        const Edge& first = lineEdges[i];
        const double nx = std::cos(first.angle), ny = std::sin(first.angle);
        EdgeArrays::Line line{nx, ny, first.c, 0.0, edges.ex.size(), 0};
        std::size_t j = i;
        for (; j < lineEdges.size() && lineEdges[j].angle - first.angle < 1e-9 &&
               std::fabs(lineEdges[j].c - first.c) < 1e-7;
             ++j) {
            const Edge& e = lineEdges[j];
            const double mx = -e.dy / e.length, my = e.dx / e.length;
            // Its distance function against the line's, over the box: the
            // normals' difference times the reach, and the offsets'.
            const double s = (my < 0.0 || (my == 0.0 && mx < 0.0)) ? -1.0 : 1.0;
            const double spread = std::hypot(s * mx - nx, s * my - ny) * reach +
                                  std::fabs(s * (mx * e.ex + my * e.ey) - first.c);
            line.spread = std::max(line.spread, spread * (1.0 + 1e-9) + 1e-12 * (1.0 + reach));
            edges.ex.push_back(e.ex);
            edges.ey.push_back(e.ey);
            edges.dx.push_back(e.dx);
            edges.dy.push_back(e.dy);
            edges.length.push_back(e.length);
        }
        line.end = edges.ex.size();
        edges.lines.push_back(line);
        i = j;
    }
    for (const Polystruct* p = myLoopList; p; p = p->next) {
        for (int i = 0; i + 1 < p->count; ++i) {
            edges.ax.push_back(p->points[i].x);
            edges.ay.push_back(p->points[i].y);
            edges.bx.push_back(p->points[i + 1].x);
            edges.by.push_back(p->points[i + 1].y);
        }
        if (myiSignedArea2(p) > 0.0) edges.outer.push_back(p);
    }
    return edges;
}

MY_WIDEST_VECTORS
bool myiAnyOnLine(const double* ex, const double* ey, const double* dx, const double* dy, const double* length,
                  std::size_t n, double x, double y) {
    bool hit = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double distance = (dx[i] * (y - ey[i]) - dy[i] * (x - ex[i])) / length[i];
        hit |= std::fabs(distance) <= kLineTolerance;
    }
    return hit;
}

// An edge whose end points' outcodes share no bit may cross the cell.
MY_WIDEST_VECTORS
bool myiAnyEdgeMayCross(const double* ax, const double* ay, const double* bx, const double* by, std::size_t n,
                        double x0, double x1, double y0, double y1) {
    bool cross = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = (ax[i] < x0 ? 8 : ax[i] > x1 ? 4 : 0) | (ay[i] < y0 ? 2 : ay[i] > y1 ? 1 : 0);
        const int cb = (bx[i] < x0 ? 8 : bx[i] > x1 ? 4 : 0) | (by[i] < y0 ? 2 : by[i] > y1 ? 1 : 0);
        cross |= (ca & cb) == 0;
    }
    return cross;
}

}  // namespace

MeshNode* myiNearestCorner(const Element* e, double x, double y) {
    MeshNode* best = nullptr;
    double bestDistance = 0.0;
    int slot = 0;
    for (int k = 0; k < elGetCornerCount(e); ++k, slot = elNextCornerIndex(e, slot)) {
        MeshNode* n = e->nodes[slot];
        const double d = (n->x - x) * (n->x - x) + (n->y - y) * (n->y - y);
        if (!best || d < bestDistance) best = n, bestDistance = d;
    }
    return best;
}

MeshNode* myiNewNodeAt(double x, double y, double z) {
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    if (!n) return nullptr;
    n->x = x;
    n->y = y;
    n->z = z;
    return n;
}

namespace {

Element* myiNewTriangle(MeshNode* a, MeshNode* b, MeshNode* c, Material* material) {
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, material, 3);
    if (!e) return nullptr;
    e->nodes[0] = a;
    e->nodes[1] = b;
    e->nodes[2] = c;
    std::uint8_t created = 0;
    mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, material, &created);
    elComputeCentroid(e);
    noLinkElementToNodes(e);
    return e;
}

bool myiDisplay() { return myMeshingSettings.displayMeshingProcess != 0; }

}  // namespace

Material* myiDefaultMaterial() { return mlMaterialList ? mlMaterialList->first : nullptr; }

bool myiMakeForegroundGrid() {
    noInitNodeListWithElevation(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    myiComputePolygonExtents();
    const double w = myXmax - myXmin, h = myYmax - myYmin;
    myXmin -= 0.1 * w;
    myXmax += 0.1 * w;
    myYmin -= 0.1 * h;
    myYmax += 0.1 * h;
    const double z = mesh2DOptions.defaultZ;
    MeshNode* c0 = myiNewNodeAt(myXmin, myYmin, z);
    MeshNode* c1 = c0 ? myiNewNodeAt(myXmax, myYmin, z) : nullptr;
    MeshNode* c2 = c1 ? myiNewNodeAt(myXmax, myYmax, z) : nullptr;
    MeshNode* c3 = c2 ? myiNewNodeAt(myXmin, myYmax, z) : nullptr;
    if (!c3) return false;
    Material* material = myiDefaultMaterial();
    Element* t0 = myiNewTriangle(c0, c1, c3, material);
    Element* t1 = t0 ? myiNewTriangle(c1, c2, c3, material) : nullptr;
    if (!t1) return false;
    if (myiDisplay()) {
        myiDrawElement(t0);
        myiDrawElement(t1);
        for (MeshNode* n : {c0, c1, c2, c3}) myiDrawNode(n, false);
    }
    return true;
}

int myiOutcode(double x, double y, double x0, double x1, double y0, double y1) {
    return (x < x0 ? 8 : x > x1 ? 4 : 0) | (y < y0 ? 2 : y > y1 ? 1 : 0);
}

bool myiIsOnPolystructLine(double x, double y) {
    const EdgeArrays& e = myiEdges();
    for (std::size_t i = 0; i < e.px.size(); ++i)
        if (gmPointsEqual2D(x, y, e.px[i], e.py[i])) return true;
    for (const EdgeArrays::Line& l : e.lines) {
        if (std::fabs(l.nx * x + l.ny * y - l.c) > kLineTolerance + l.spread) continue;
        const std::size_t b = l.begin;
        if (myiAnyOnLine(e.ex.data() + b, e.ey.data() + b, e.dx.data() + b, e.dy.data() + b, e.length.data() + b,
                         l.end - b, x, y))
            return true;
    }
    return false;
}

int myiClassifyCell(double x0, double x1, double y0, double y1) {
    const EdgeArrays& e = myiEdges();
    if (myiAnyEdgeMayCross(e.ax.data(), e.ay.data(), e.bx.data(), e.by.data(), e.ax.size(), x0, x1, y0, y1)) return 2;
    const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
    for (const Polystruct* loop : e.outer) {
        const int inside = myiPointInLoop(cx, cy, loop);
        if (inside) return inside;
    }
    return 0;
}

MeshNode* myiFindOrCreateNode(double x, double y, double z, bool* existing, Element** containing) {
    *existing = false;
    *containing = nullptr;
    SubTriangle s{nullptr, 0};
    MeshNode* candidate = nullptr;
    if (myiFindElementContainingPoint(&me2DMesh.elements, &s, x, y)) {
        candidate = myiNearestCorner(s.element, x, y);
    } else {
        const double point[3] = {x, y, z};
        noFindNearestNode(&me2DMesh.nodes, point, &candidate);
    }
    if (candidate && gmPointsEqual2D(candidate->x, candidate->y, x, y)) {
        *existing = true;
        return candidate;
    }
    MeshNode* n = myiNewNodeAt(x, y, z);
    if (n && s.element) *containing = s.element;
    return n;
}

namespace {

struct QuadPoint {
    double x, y;
};

struct QuadCell {
    int kind;
    double x0, x1, y0, y1;
};

// A stretch of the depth-first order: the tries of the cells walked on this
// thread, or one subtree left to a worker.
struct QuadStretch {
    bool subtree = false;
    QuadCell cell{};
    std::vector<QuadPoint> points;
};

// Cells this many levels below a walk's first cell are whole subtrees for
// the workers: 4^4 of them at most, enough to share out unevenly deep ones.
constexpr int kSubtreeDepth = 4;

bool myiCellRefines(const QuadCell& c) {
    const double xm = (c.x0 + c.x1) / 2.0, ym = (c.y0 + c.y1) / 2.0;
    const double s = myiGetTargetSize(xm, ym);
    if (!(2.17 * s * s < (c.x1 - c.x0) * (c.y1 - c.y0))) return false;
    // A cell narrower than the plane tolerance has no new place to offer
    // (and a size of 0 would split it for ever).
    return c.x1 - c.x0 > kLineTolerance && c.y1 - c.y0 > kLineTolerance;
}

// The cell's tries that lie on no polyline's line, then its quadrants'
// kinds (0 for a quadrant left alone).
void myiCellTries(const QuadCell& c, std::vector<QuadPoint>* out, QuadCell quadrants[4]) {
    const double xm = (c.x0 + c.x1) / 2.0, ym = (c.y0 + c.y1) / 2.0;
    const QuadPoint tries[5] = {{c.x0, ym}, {xm, c.y1}, {c.x1, ym}, {xm, c.y0}, {xm, ym}};
    for (const QuadPoint& t : tries)
        if (!myiIsOnPolystructLine(t.x, t.y)) out->push_back(t);
    const double q[4][4] = {{c.x0, xm, c.y0, ym}, {c.x0, xm, ym, c.y1}, {xm, c.x1, c.y0, ym}, {xm, c.x1, ym, c.y1}};
    for (int k = 0; k < 4; ++k) {
        const int kind = c.kind == 1 ? 1 : myiClassifyCell(q[k][0], q[k][1], q[k][2], q[k][3]);
        quadrants[k] = QuadCell{kind, q[k][0], q[k][1], q[k][2], q[k][3]};
    }
}

// Every try of the subtree in depth-first order. Where a cell splits and
// which tries stand depends only on the polylines, never on the mesh, so a
// subtree can be walked on any thread. Throws std::bad_alloc.
void myiWalkSubtree(const QuadCell& cell, std::vector<QuadPoint>* out) {
    std::vector<QuadCell> stack{cell};
    while (!stack.empty()) {
        const QuadCell c = stack.back();
        stack.pop_back();
        if (!myiCellRefines(c)) continue;
        QuadCell quadrants[4];
        myiCellTries(c, out, quadrants);
        for (int k = 3; k >= 0; --k)
            if (quadrants[k].kind) stack.push_back(quadrants[k]);
    }
}

// The top levels on this thread, the subtrees below them set aside.
void myiWalkTop(const QuadCell& c, int depth, std::vector<QuadStretch>* stretches) {
    if (depth == kSubtreeDepth) {
        stretches->emplace_back();
        stretches->back().subtree = true;
        stretches->back().cell = c;
        return;
    }
    if (!myiCellRefines(c)) return;
    if (stretches->empty() || stretches->back().subtree) stretches->emplace_back();
    QuadCell quadrants[4];
    myiCellTries(c, &stretches->back().points, quadrants);
    for (const QuadCell& q : quadrants)
        if (q.kind) myiWalkTop(q, depth + 1, stretches);
}

// The tries of the cell's whole tree in depth-first order, the subtrees
// walked on that many cores. Throws std::bad_alloc.
std::vector<QuadPoint> myiQuadtreeTries(const QuadCell& cell, int workers) {
    // The edge arrays and the size field are made here, before any worker
    // reads them.
    myiIsOnPolystructLine(cell.x0, cell.y0);
    myiGetTargetSize((cell.x0 + cell.x1) / 2.0, (cell.y0 + cell.y1) / 2.0);
    std::vector<QuadStretch> stretches;
    myiWalkTop(cell, 0, &stretches);
    std::vector<QuadStretch*> subtrees;
    for (QuadStretch& s : stretches)
        if (s.subtree) subtrees.push_back(&s);
    const GnParallelResult run = gnRunParallel(
        static_cast<int>(subtrees.size()), 1, workers,
        [&](int, int begin, int end) {
            try {
                for (int i = begin; i < end; ++i) myiWalkSubtree(subtrees[static_cast<std::size_t>(i)]->cell,
                                                                 &subtrees[static_cast<std::size_t>(i)]->points);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        },
        nullptr);
    if (run != GnParallelResult::done) throw std::bad_alloc();
    std::size_t total = 0;
    for (const QuadStretch& s : stretches) total += s.points.size();
    std::vector<QuadPoint> out;
    out.reserve(total);
    for (const QuadStretch& s : stretches) out.insert(out.end(), s.points.begin(), s.points.end());
    return out;
}

void myiInsertQuadtreePoint(const QuadPoint& p, double z, int draw) {
    bool existing = false;
    Element* containing = nullptr;
    MeshNode* n = myiFindOrCreateNode(p.x, p.y, z, &existing, &containing);
    if (n && !existing && containing)
        mdInsertNodeIntoTriangulation(&me2DMesh.nodes, &me2DMesh.elements, &n, containing, draw);
}

// Refines one cell the plain way, inserting as it goes: the answer when
// memory is too short to hold the tries first.
void myiRefineInPlace(const QuadCell& c, double z, int draw) {
    if (!myiCellRefines(c)) return;
    std::vector<QuadPoint> tries;
    QuadCell quadrants[4];
    try {
        tries.reserve(5);
        myiCellTries(c, &tries, quadrants);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (const QuadPoint& p : tries) myiInsertQuadtreePoint(p, z, draw);
    for (const QuadCell& q : quadrants)
        if (q.kind) myiRefineInPlace(q, z, draw);
}

}  // namespace

namespace {

// The progress of a fill over its top cells, and its stop.
struct FillProgress {
    double from = 0.0, to = 0.0;
    const char* title = nullptr;
    long cells = 1;
    long cell = 0;
    // False when the run must stop: memory ran out, or Escape (in the bar
    // or polled every few hundred nodes).
    bool step(std::size_t done, std::size_t total) {
        const bool poll = done % 256 == 255;
        if (myiRunMustStop(poll)) return false;
        if (title && done % 4096 == 4095) {
            const double share = (static_cast<double>(cell) + static_cast<double>(done + 1) / static_cast<double>(total)) /
                                 static_cast<double>(cells);
            if (!gnProgress(from + (to - from) * share, title, 1)) {
                myiNoteUserStop();
                return false;
            }
        }
        return true;
    }
};

bool myiRefineCell(const QuadCell& cell, int workers, FillProgress* progress) {
    const double z = mesh2DOptions.defaultZ;
    const int draw = myiDisplay() ? 1 : 0;
    std::vector<QuadPoint> tries;
    try {
        tries = myiQuadtreeTries(cell, workers);
    } catch (const std::bad_alloc&) {
        myiRefineInPlace(cell, z, draw);
        return !myiRunMustStop(true);
    }
    for (std::size_t i = 0; i < tries.size(); ++i) {
        myiInsertQuadtreePoint(tries[i], z, draw);
        if (!progress->step(i, tries.size())) return false;
    }
    return true;
}

}  // namespace

double myExpectedElements = 0.0;

void myiRefineQuadtreeCell(int kind, double x0, double x1, double y0, double y1) {
    FillProgress progress;
    myiRefineCell(QuadCell{kind, x0, x1, y0, y1}, gnThreadCount(), &progress);
}

bool myiFillByQuadtree(double progressFrom, double progressTo, const char* title) {
    const double w = myXmax - myXmin, h = myYmax - myYmin;
    if (!(w > 0.0) || !(h > 0.0)) return true;
    // Square-ish top cells, but no more of them than the elements expected
    // call for: a strip a thousand times longer than wide would otherwise
    // ask millions of cells that none splits.
    const double cap = myExpectedElements > 0.0 ? std::max(16.0, 4.0 * myExpectedElements) : HUGE_VAL;
    int columns = 1, rows = 1;
    if (h >= w)
        rows = static_cast<int>(std::min(h / w, cap));
    else
        columns = static_cast<int>(std::min(w / h, cap));
    const double cw = w / columns, ch = h / rows;
    // Read once: the count of cores costs a file read.
    const int workers = gnThreadCount();
    // The fill's stop counts from here (a run has checked everything before).
    myiBeginRunChecks();
    FillProgress progress{progressFrom, progressTo, title, static_cast<long>(columns) * rows, 0};
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j, ++progress.cell) {
            const double x0 = myXmin + i * cw, y0 = myYmin + j * ch;
            if (!myiRefineCell(QuadCell{2, x0, x0 + cw, y0, y0 + ch}, workers, &progress)) return false;
        }
    return true;
}
