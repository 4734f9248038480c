// The TIN over the extrapolation polygon: elevations carried out from the
// data points to the densified outline and, when trimming, to the Voronoi
// boundary between the holes with data and those without; the result cut
// back to the data holes' cells and split into one TIN per piece.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "work/geology/boreholes/borehole_extrapolation.h"

#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/boundary_loops.h"
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/tinlocate.h"
#include "data/tin/triangulate.h"
#include "data/tin/vertex_geometry.h"
#include "work/interp/frame/interpolate.h"
#include "work/tin/breaklines.h"

ExtrapolationPolygon extrapolationPolygon;

namespace {

// Ray ends closer than this in x and in y are one point, so the rays of
// two hull vertices along one hull edge cancel in the edge hash.
constexpr double kRayEndMatch = 0.0001;

// The data flag of a working vertex lives in its scratch word.
std::int32_t& dataFlag(TinVertex* v) { return v->secondMark; }

// The working data of one run, released however it ends. Vertices that
// moved into the TIN are the TIN's from then on.
struct Run {
    VertexList points{};     // V: data and no-data points
    VertexList data{};       // D: the data points, carrying the gradients
    VertexList extra{};      // E: circumcentres, ray ends, crossings
    TriangleList pointTriangles{};  // Tv
    TriangleList dataTriangles{};   // Td
    std::vector<TinVertex*> circumcentres;     // w, by triangle index
    std::vector<TinEdge*> cells;               // by V id - 1
    std::vector<std::pair<TinVertex*, TinEdge*>> dataCells;  // the data points' cells, in V order
    TinEdge* boundary = nullptr;
    bool hash = false;
    bool interpolating = false;
    double rayLength = 500.0;
    Run() {
        vrInitTempVertexList(&points);
        vrInitTempVertexList(&data);
        vrInitTempVertexList(&extra);
        trInitTriangleList(&pointTriangles);
        trInitTriangleList(&dataTriangles);
    }
    ~Run() {
        for (TinEdge*& c : cells) egFreeEdgeChain(&c);
        egFreeEdgeChain(&boundary);
        if (hash) {
            egClearEdgeHash();
            egFreeEdgePool();
        }
        if (interpolating) inFreeInterpolate2D();
        vrClearTriangleLinks(&points);
        trFreeTriangleList(&pointTriangles);
        vrClearTriangleLinks(&data);
        trFreeTriangleList(&dataTriangles);
        vrClearTriangleLinks(&extra);
        vrFreeVertexList(&extra);
        vrFreeVertexList(&data);
        vrFreeVertexList(&points);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};

TinVertex* newVertex(VertexList* list, double x, double y, double z) {
    TinVertex* v = nullptr;
    vrNewVertex(list, &v);
    if (!v) return nullptr;
    v->x = x;
    v->y = y;
    v->z = z;
    v->value = static_cast<float>(z);
    return v;
}

// New vertices go first: the chain back in making order.
void makingOrder(VertexList* list) {
    std::vector<TinVertex*> order;
    for (TinVertex* v = list->first; v; v = v->next) order.push_back(v);
    std::reverse(order.begin(), order.end());
    tnRelinkVertices(list, order);
}

// A data point in V and D, or a no-data point in V only; a point at the
// plan position of one already made is skipped. False when out of memory.
bool addPoint(Run& run, double x, double y, double z, bool isData, int* made) {
    for (const TinVertex* v = run.points.first; v; v = v->next)
        if (v->x == x && v->y == y) return true;
    TinVertex* v = newVertex(&run.points, x, y, z);
    if (!v) return false;
    dataFlag(v) = isData ? 1 : 0;
    if (!isData) return true;
    if (!newVertex(&run.data, x, y, z)) return false;
    ++*made;
    return true;
}

bool gatherPoints(Run& run, const std::vector<const BoreholeContact*>* contacts, int* dataCount) {
    *dataCount = 0;
    if (contacts) {
        std::unordered_set<const Borehole*> owners;
        double sum = 0.0;
        for (const BoreholeContact* c : *contacts) {
            if (!c) continue;
            owners.insert(c->borehole);
            const int before = *dataCount;
            if (!addPoint(run, c->x, c->y, c->z, true, dataCount)) return false;
            if (*dataCount > before) sum += c->z;
        }
        const double mean = *dataCount > 0 ? sum / *dataCount : 0.0;
        for (const Borehole* b = boreholeList; b; b = b->next)
            if (!owners.count(b) && !addPoint(run, b->topPoint.x, b->topPoint.y, mean, false, dataCount)) return false;
    } else {
        for (const Borehole* b = boreholeList; b; b = b->next) {
            if (!b->hasWaterTable) continue;
            double x = 0.0, y = 0.0;
            if (!bhiWaterTablePoint(b, &x, &y)) return false;
            if (!addPoint(run, x, y, b->waterTableElevation, true, dataCount)) return false;
        }
    }
    makingOrder(&run.points);
    makingOrder(&run.data);
    return true;
}

double rayLength() {
    const std::vector<Mpoint3>& p = extrapolationPolygon.points;
    double xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
    for (const Mpoint3& q : p) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
        ymin = std::min(ymin, q.y);
        ymax = std::max(ymax, q.y);
    }
    const double length = 2.0 * std::hypot(xmax - xmin, ymax - ymin);
    return length < gmTolerance ? 500.0 : length;
}

bool makeCircumcentres(Run& run) {
    run.circumcentres.clear();
    run.circumcentres.reserve(static_cast<std::size_t>(run.pointTriangles.count));
    int i = 0;
    for (TinTriangle* t = run.pointTriangles.first; t; t = t->next, ++i) {
        t->id = i;
        double cx = 0.0, cy = 0.0, r2 = 0.0;
        std::uint8_t degenerate = 0;
        gmComputeCircumcenter2D(t, &cx, &cy, &r2, &degenerate);
        TinVertex* w = newVertex(&run.extra, cx, cy, 0.0);
        if (!w) return false;
        run.circumcentres.push_back(w);
    }
    return true;
}

// A distance from (x, y) that takes any direction beyond the polygon.
double beyondPolygon(const Run& run, double x, double y) {
    const std::vector<Mpoint3>& p = extrapolationPolygon.points;
    double cx = 0.0, cy = 0.0;
    for (const Mpoint3& pt : p) cx += pt.x, cy += pt.y;
    cx /= static_cast<double>(p.size());
    cy /= static_cast<double>(p.size());
    return run.rayLength + std::hypot(x - cx, y - cy);
}

// The far end of the Voronoi ray of a hull edge of q at c, drawn outward
// from the circumcentre. It lies L times the hull edge's length away, and
// always beyond the whole polygon: a short hull edge in small units must
// not stop the ray inside the outline.
TinVertex* rayEnd(Run& run, const TinTriangle* q, const TinVertex* c, const TinVertex* centre, bool before) {
    const int k = trGetVertexIndex(q, c);
    const TinVertex* a = before ? q->corners[trPrevIndex(k)] : c;
    const TinVertex* b = before ? c : q->corners[trNextIndex(k)];
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double length = std::hypot(dx, dy);
    double x = centre->x - run.rayLength * dy, y = centre->y + run.rayLength * dx;
    if (length > 0.0) {
        const double reach = beyondPolygon(run, centre->x, centre->y);
        if (run.rayLength * length < reach) {
            x = centre->x - reach * dy / length;
            y = centre->y + reach * dx / length;
        }
    }
    for (TinVertex* v = run.extra.first; v; v = v->next)
        if (std::fabs(v->x - x) <= kRayEndMatch && std::fabs(v->y - y) <= kRayEndMatch) return v;
    return newVertex(&run.extra, x, y, 0.0);
}

bool addCellEdge(TinEdge** chain, TinVertex* a, TinVertex* b) {
    TinEdge* e = nullptr;
    egNewEdge(&e);
    if (!e) return false;
    e->first = a;
    e->second = b;
    e->next = *chain;
    *chain = e;
    egAddEdge(a, b, 1);
    return true;
}

// The Voronoi cell of c from the circumcentres of its triangles, walked
// round c; a hull vertex's cell is closed by two rays.
bool buildCell(Run& run, TinVertex* c, TinEdge** chain) {
    const long guard = 2L * run.pointTriangles.count + 2;
    TinTriangle* s = c->triangles->triangle;
    TinTriangle* q = s;
    bool hull = false;
    for (long step = 0;; ++step) {
        TinTriangle* n = trGetNeighborBeforeVertex(q, c);
        if (!n) {
            hull = true;
            break;
        }
        if (n == s || step > guard) break;
        q = n;
    }
    auto w = [&](const TinTriangle* t) { return run.circumcentres[static_cast<std::size_t>(t->id)]; };
    if (hull) {
        TinVertex* r = rayEnd(run, q, c, w(q), true);
        if (!r || !addCellEdge(chain, w(q), r)) return false;
        s = q;
    } else {
        q = s;
    }
    for (long step = 0; step <= guard; ++step) {
        TinTriangle* n = trGetNeighborAfterVertex(q, c);
        if (!n || n == s) break;
        if (!addCellEdge(chain, w(n), w(q))) return false;
        q = n;
    }
    if (!hull) return addCellEdge(chain, w(s), w(q));
    TinVertex* r = rayEnd(run, q, c, w(q), false);
    return r && addCellEdge(chain, r, w(q));
}

bool buildCells(Run& run, int option) {
    run.cells.assign(static_cast<std::size_t>(run.points.count), nullptr);
    vrRenumberVertices(&run.points);
    egInitEdgeHash();
    run.hash = true;
    for (TinVertex* c = run.points.first; c; c = c->next) {
        if (option != bhTinExtrapolate && !dataFlag(c)) continue;
        if (!c->triangles) continue;
        TinEdge** chain = &run.cells[static_cast<std::size_t>(c->id - 1)];
        if (!buildCell(run, c, chain)) return false;
        if (dataFlag(c)) run.dataCells.emplace_back(c, *chain);
    }
    return true;
}

// All points on one line within the tolerance, judged as the triangulation
// judges it: from the first point and the one farthest from it.
bool allOnOneLine(const VertexList& list) {
    const TinVertex* a = list.first;
    if (!a) return true;
    const TinVertex* b = nullptr;
    double far = -1.0;
    for (const TinVertex* v = a->next; v; v = v->next)
        if (const double d = std::hypot(v->x - a->x, v->y - a->y); d > far) {
            far = d;
            b = v;
        }
    if (!b) return true;
    for (const TinVertex* v = list.first; v; v = v->next)
        if (!gmPointOnVertexLine2D(a, b, v->x, v->y)) return false;
    return true;
}

// Holes on one line have no triangles, yet their cells are plain: strips
// between the bisectors of neighbours along the line. Each bisector is one
// edge reaching beyond the polygon on both sides, shared by the two cells
// it parts so that it cancels in the edge hash where both are taken.
bool buildStripCells(Run& run, int option) {
    run.cells.assign(static_cast<std::size_t>(run.points.count), nullptr);
    vrRenumberVertices(&run.points);
    egInitEdgeHash();
    run.hash = true;
    std::vector<TinVertex*> line;
    for (TinVertex* v = run.points.first; v; v = v->next) line.push_back(v);
    if (line.size() < 2) {
        // A single point, all holes at one place: its cell is the plane.
        for (TinVertex* c : line)
            if (dataFlag(c)) run.dataCells.emplace_back(c, nullptr);
        return true;
    }
    const TinVertex* a = line.front();
    const TinVertex* b = line.front();
    for (const TinVertex* v : line)
        if (std::hypot(v->x - a->x, v->y - a->y) > std::hypot(b->x - a->x, b->y - a->y)) b = v;
    const double length = std::hypot(b->x - a->x, b->y - a->y);
    const double dx = (b->x - a->x) / length, dy = (b->y - a->y) / length;
    auto along = [&](const TinVertex* v) { return (v->x - a->x) * dx + (v->y - a->y) * dy; };
    std::stable_sort(line.begin(), line.end(), [&](const TinVertex* l, const TinVertex* r) { return along(l) < along(r); });
    auto taken = [&](TinVertex* v) { return option == bhTinExtrapolate || dataFlag(v) != 0; };
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        TinVertex* l = line[i];
        TinVertex* r = line[i + 1];
        if (!taken(l) && !taken(r)) continue;
        const double mx = (l->x + r->x) / 2.0, my = (l->y + r->y) / 2.0;
        const double reach = beyondPolygon(run, mx, my);
        TinVertex* e1 = newVertex(&run.extra, mx - reach * dy, my + reach * dx, 0.0);
        TinVertex* e2 = e1 ? newVertex(&run.extra, mx + reach * dy, my - reach * dx, 0.0) : nullptr;
        if (!e2) return false;
        for (TinVertex* c : {l, r})
            if (taken(c) && !addCellEdge(&run.cells[static_cast<std::size_t>(c->id - 1)], e1, e2)) return false;
    }
    for (TinVertex* c = run.points.first; c; c = c->next)
        if (dataFlag(c)) run.dataCells.emplace_back(c, run.cells[static_cast<std::size_t>(c->id - 1)]);
    return true;
}

// Where an edge meets the outline: its parameter along the edge and the point.
struct Crossing {
    double x, y, u;
};

// An edge through a corner of the polygon meets both of the corner's
// segments there: the segment's ends count, within a hair, and the point
// is then the corner itself, so that the two meetings are one.
bool bhiIntersectSegments(const TinVertex* p1, const TinVertex* p2, const TinVertex* q1, const TinVertex* q2,
                          double* x, double* y, double* u) {
    constexpr double kEnd = 1e-12;
    const double dx = p2->x - p1->x, dy = p2->y - p1->y;
    const double ex = q2->x - q1->x, ey = q2->y - q1->y;
    const double denominator = dy * ex - ey * dx;
    if (denominator == 0.0) return false;
    *u = (dx * (q1->y - p1->y) - dy * (q1->x - p1->x)) / denominator;
    const double t = std::fabs(dx) < gmTolerance ? (ey * *u + q1->y - p1->y) / dy : (ex * *u + q1->x - p1->x) / dx;
    if (!(t >= -kEnd && t <= 1.0 + kEnd && *u > 0.0 && *u < 1.0)) return false;
    if (t <= kEnd) {
        *x = p1->x, *y = p1->y;
    } else if (t >= 1.0 - kEnd) {
        *x = p2->x, *y = p2->y;
    } else {
        *x = p1->x + t * dx;
        *y = p1->y + t * dy;
    }
    return true;
}

}  // namespace

bool bhiTrimEdgesToPolygon(TinEdge** chain, VertexList* extra) {
    const std::vector<Mpoint3>& poly = extrapolationPolygon.points;
    const int n = static_cast<int>(poly.size());
    auto inside = [&](double x, double y) { return gmPointInPolygon2D(poly.data(), n, x, y) > 0; };
    TinVertex p1{}, p2{};
    std::vector<Crossing> stops;
    for (TinEdge* e = *chain; e;) {
        TinEdge* next = e->next;
        TinVertex* a = e->first;
        TinVertex* b = e->second;
        stops.clear();
        stops.push_back({a->x, a->y, 0.0});
        for (int i = 0; i < n; ++i) {
            const Mpoint3& from = poly[static_cast<std::size_t>(i)];
            const Mpoint3& to = poly[static_cast<std::size_t>((i + 1) % n)];
            p1.x = from.x, p1.y = from.y, p2.x = to.x, p2.y = to.y;
            Crossing c{};
            if (bhiIntersectSegments(&p1, &p2, a, b, &c.x, &c.y, &c.u)) stops.push_back(c);
        }
        stops.push_back({b->x, b->y, 1.0});
        std::sort(stops.begin() + 1, stops.end() - 1, [](const Crossing& l, const Crossing& r) { return l.u < r.u; });
        // A corner met from both its segments is one stop.
        stops.erase(std::unique(stops.begin() + 1, stops.end() - 1,
                                [](const Crossing& l, const Crossing& r) { return gmPointsEqual2D(l.x, l.y, r.x, r.y); }),
                    stops.end() - 1);
        // Between two stops the edge is wholly inside or wholly outside; its
        // middle tells which. An edge that only touches the outline from
        // inside stays in one piece.
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        for (std::size_t j = 0; j + 1 < stops.size(); ++j) {
            const double u = (stops[j].u + stops[j + 1].u) / 2.0;
            if (!inside(a->x + u * (b->x - a->x), a->y + u * (b->y - a->y))) continue;
            if (!pieces.empty() && pieces.back().second == j)
                pieces.back().second = j + 1;
            else
                pieces.emplace_back(j, j + 1);
        }
        if (pieces.empty()) {
            egRemoveEdgeFromChain(chain, &e);
            e = next;
            continue;
        }
        const std::size_t last = stops.size() - 1;
        auto end = [&](std::size_t j) -> TinVertex* {
            if (j == 0) return a;
            if (j == last) return b;
            return newVertex(extra, stops[j].x, stops[j].y, 0.0);
        };
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            TinVertex* from = end(pieces[k].first);
            TinVertex* to = from ? end(pieces[k].second) : nullptr;
            if (!to) return false;
            if (k == 0) {
                e->first = from;
                e->second = to;
                continue;
            }
            TinEdge* piece = nullptr;
            egNewEdge(&piece);
            if (!piece) return false;
            piece->first = from;
            piece->second = to;
            piece->next = *chain;
            *chain = piece;
        }
        e = next;
    }
    return true;
}

namespace {

void bhiMarkTrianglesInDataCells(TriangleList* triangles,
                                 const std::vector<std::pair<TinVertex*, TinEdge*>>& dataCells) {
    // The cell of a data point that is a corner holds the centroid far more
    // often than any other: those are tried first. Which cell holds it does
    // not matter, only whether one does.
    std::unordered_map<const TinVertex*, std::size_t> cellOf;
    cellOf.reserve(dataCells.size());
    for (std::size_t i = 0; i < dataCells.size(); ++i) cellOf.emplace(dataCells[i].first, i);
    auto holds = [&](std::size_t i, double x, double y) {
        TinVertex* owner = dataCells[i].first;
        for (const TinEdge* e = dataCells[i].second; e; e = e->next) {
            if (gmPointsEqual2D(e->first->x, e->first->y, e->second->x, e->second->y)) continue;
            if (!gmPointsOnSameSide2D(e->first, e->second, owner, x, y)) return false;
        }
        return true;
    };
    for (TinTriangle* t = triangles->first; t; t = t->next) {
        const double x = (t->corners[0]->x + t->corners[1]->x + t->corners[2]->x) / 3.0;
        const double y = (t->corners[0]->y + t->corners[1]->y + t->corners[2]->y) / 3.0;
        std::size_t tried[3];
        int triedCount = 0;
        for (const TinVertex* c : t->corners) {
            const auto it = cellOf.find(c);
            if (it == cellOf.end()) continue;
            tried[triedCount++] = it->second;
            if (!t->workMark && holds(it->second, x, y)) t->workMark = 1;
        }
        for (std::size_t i = 0; i < dataCells.size() && !t->workMark; ++i) {
            if (std::find(tried, tried + triedCount, i) != tried + triedCount) continue;
            if (holds(i, x, y)) t->workMark = 1;
        }
    }
}

// Marks every triangle reachable across edges from the start.
void markConnectedTriangles(TinTriangle* start) {
    std::vector<TinTriangle*> stack{start};
    start->workMark = 1;
    while (!stack.empty()) {
        TinTriangle* t = stack.back();
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            TinTriangle* n = trGetAdjacentTriangle(t, k);
            if (n && !n->workMark) {
                n->workMark = 1;
                stack.push_back(n);
            }
        }
    }
}

// The name with the suffix appended; a name that would not fit loses the
// end of its stem, never the suffix that tells the pieces apart.
void appendToName(char* name, std::size_t size, const std::string& suffix) {
    std::string stem = name;
    if (stem.size() + suffix.size() + 1 > size) stem.resize(size - 1 - std::min(size - 1, suffix.size()));
    std::snprintf(name, size, "%s%s", stem.c_str(), suffix.c_str());
}

}  // namespace

bool bhiTinHasSeveralPieces(Tin* tin) {
    if (!tin || !tin->triangles.first) return false;
    int lastLoop = -1;
    std::vector<int> sizes;
    std::vector<std::vector<TinVertex*>> loops;
    if (!gmBuildTinBoundaryLoops(tin->triangles.count, tin->triangles.first, &lastLoop, &sizes, &loops)) return false;
    for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->workMark = 0;
    int edge = 0;
    TinTriangle* start = gmFindBoundaryTriangle(&tin->triangles, &edge);
    if (!start) return false;
    markConnectedTriangles(start);
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next)
        if (!t->workMark) return true;
    return false;
}

bool bhiSplitTinPieces() {
    Tin* tin = tnActiveTin;
    if (!tin) return true;
    const std::string stem = tin->name;
    for (int pass = 1; bhiTinHasSeveralPieces(tin); ++pass) {
        Tin* piece = tnNewTin();
        if (!piece) return false;
        piece->material = tin->material;
        std::snprintf(piece->name, sizeof piece->name, "%s", stem.c_str());
        if (pass == 1) appendToName(tin->name, sizeof tin->name, " 1");
        appendToName(piece->name, sizeof piece->name, " " + std::to_string(pass + 1));

        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->redrawMark = 0;
        // The marked triangles change lists in one pass, keeping their order.
        TinTriangle** at = &tin->triangles.first;
        TinTriangle** tail = &piece->triangles.first;
        while (*at) {
            TinTriangle* t = *at;
            if (!t->workMark) {
                at = &t->next;
                continue;
            }
            *at = t->next;
            --tin->triangles.count;
            t->next = nullptr;
            *tail = t;
            tail = &t->next;
            ++piece->triangles.count;
            for (TinVertex* c : t->corners) c->redrawMark = 1;
        }
        // A vertex the two pieces share (they touch at that point only)
        // stays with the TIN it was in; the piece gets a copy of its own.
        // The copies are made first, so that running out of memory leaves
        // the TIN whole.
        std::vector<TinVertex*> moving, shared, copies;
        for (TinVertex* v = tin->vertices.first; v; v = v->next) {
            if (!v->redrawMark) continue;
            bool touches = false;
            for (const TriangleCornerLink* l = v->triangles; l && !touches; l = l->next)
                touches = !l->triangle->workMark;
            (touches ? shared : moving).push_back(v);
        }
        for (std::size_t i = 0; i < shared.size(); ++i) {
            TinVertex* copy = nullptr;
            vrNewVertex(&piece->vertices, &copy);
            if (!copy) {
                *at = piece->triangles.first;
                tin->triangles.count += piece->triangles.count;
                piece->triangles = {};
                tnDeleteTin(&piece);
                return false;
            }
            copies.push_back(copy);
        }
        for (std::size_t i = 0; i < shared.size(); ++i) {
            TinVertex* v = shared[i];
            TinVertex* copy = copies[i];
            TinVertex* const copyNext = copy->next;
            TinVertex* const copyPrev = copy->prev;
            *copy = *v;
            copy->next = copyNext;
            copy->prev = copyPrev;
            copy->triangles = nullptr;
            copy->tetrahedra = nullptr;
            std::vector<TinTriangle*> moved;
            for (const TriangleCornerLink* l = v->triangles; l; l = l->next)
                if (l->triangle->workMark) moved.push_back(l->triangle);
            for (TinTriangle* t : moved) {
                const int k = trGetVertexIndex(t, v);
                vrRemoveTriangleFromVertex(v, t, k);
                t->corners[k] = copy;
                vrAddTriangleToVertex(copy, t, k);
            }
        }
        for (TinVertex* v : moving) vrMoveVertexToList(v, &tin->vertices, &piece->vertices);
        vrRenumberVertices(&piece->vertices);
        vrRenumberVertices(&tin->vertices);
    }
    return true;
}

namespace {

// The two-point breaklines of the boundary, freed however the run ends.
struct BreaklineStrings {
    std::vector<TinVertexCell*> strings;
    void add(TinVertex* a, TinVertex* b) {
        strings.push_back(nullptr);
        strings.back() = new TinVertexCell{a, new TinVertexCell{b, nullptr}};
    }
    BreaklineStrings() = default;
    BreaklineStrings(const BreaklineStrings&) = delete;
    BreaklineStrings& operator=(const BreaklineStrings&) = delete;
    ~BreaklineStrings() {
        for (TinVertexCell*& s : strings) vrFreeVertexCells(&s);
    }
};

// Whether the segment from a to b is made of TIN edges: from a, each step
// to a neighbour on the segment further along, until b.
bool segmentIsEdges(const TinVertex* a, const TinVertex* b) {
    const double dx = b->x - a->x, dy = b->y - a->y;
    const double length2 = dx * dx + dy * dy;
    const TinVertex* v = a;
    double at = 0.0;
    for (int guard = 0; v != b; ++guard) {
        if (guard > 100000) return false;
        const TinVertex* step = nullptr;
        double stepAt = 2.0;
        for (const TriangleCornerLink* l = v->triangles; l && step != b; l = l->next) {
            const int k = trGetVertexIndex(l->triangle, v);
            if (k < 0) continue;
            for (const TinVertex* u : {l->triangle->corners[trNextIndex(k)], l->triangle->corners[trPrevIndex(k)]}) {
                if (u == b) {
                    step = b;
                    break;
                }
                if (!gmPointOnVertexLine2D(a, b, u->x, u->y)) continue;
                const double s = ((u->x - a->x) * dx + (u->y - a->y) * dy) / length2;
                if (s > at && s < 1.0 && s < stepAt) {
                    step = u;
                    stepAt = s;
                }
            }
        }
        if (!step) return false;
        v = step;
        at = stepAt;
    }
    return true;
}

// The boundary forced into the TIN by the user's breakline method. Where
// that method only adds vertices and lets the Delaunay swaps make the edge,
// a vertex added for one segment may swap away the edge of another made
// before it: those segments are forced again, until each one is edges.
void forceBoundary(Tin* tin, BreaklineStrings& strings) {
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool again = false;
        for (TinVertexCell* s : strings.strings) {
            bool whole = true;
            for (const TinVertexCell* c = s; c && c->next && whole; c = c->next)
                whole = segmentIsEdges(c->vertex, c->next->vertex);
            if (whole) continue;
            again = true;
            std::uint8_t error = 0;
            bkProcessBreakline(&tin->vertices, &tin->triangles, s, &error);
        }
        if (!again) return;
    }
}

// A run that stops once the TIN was emptied leaves no half-built TIN.
void failRun(bool* failed) {
    *failed = true;
    if (tnActiveTin) {
        Tin* tin = tnActiveTin;
        tnDeleteTin(&tin);
    }
}

TinTriangle* locate(Tin* tin, double x, double y) {
    TinTriangle* t = nullptr;
    std::uint8_t notFound = 0;
    gmLocateTriangle2D(&tin->triangles, &t, x, y, &notFound);
    return notFound ? nullptr : t;
}

}  // namespace

void bhExtrapolateTin(int option, const std::vector<const BoreholeContact*>* contacts, double minDistance,
                      bool* failed) {
    *failed = false;
    Tin* tin = tnActiveTin;
    if (!tin || tin->vertices.first || extrapolationPolygon.count < 3 ||
        static_cast<int>(extrapolationPolygon.points.size()) != extrapolationPolygon.count || !(minDistance > 0.0) ||
        (option != bhTinExtrapolate && option != bhTinExtrapolateTrimmed)) {
        *failed = true;
        return;
    }
    if (bhCountBoreholes(boreholeList) < 3) {
        tkBeep();
        gnMessage(mkWarning, "Must have at least three boreholes");
        return failRun(failed);
    }
    Run run;
    int dataCount = 0;
    if (!gatherPoints(run, contacts, &dataCount)) return failRun(failed);
    // Data on one line give no planes to take gradients from: they are
    // extrapolated as fewer than three points are.
    const bool useGradients = dataCount >= 3 && !allOnOneLine(run.data);
    const bool oneLine = allOnOneLine(run.points);
    run.rayLength = rayLength();
    if (oneLine) {
        if (!buildStripCells(run, option)) return failRun(failed);
    } else {
        // The cells need the Delaunay triangulation of the whole hull: one
        // that drops the long thin triangles along the hull would lose the
        // cells of the holes there.
        struct HullMethod {
            std::int32_t saved = tinOptions.triangulationMethod;
            HullMethod() { tinOptions.triangulationMethod = 0; }
            ~HullMethod() { tinOptions.triangulationMethod = saved; }
        };
        {
            HullMethod hull;
            if (tnTriangulate(&run.points, &run.pointTriangles)) return failRun(failed);
        }
        if (!makeCircumcentres(run)) return failRun(failed);
        if (!buildCells(run, option)) return failRun(failed);
    }
    if (useGradients && tnTriangulate(&run.data, &run.dataTriangles)) return failRun(failed);
    egCollectEdges(&run.boundary);
    if (!bhiTrimEdgesToPolygon(&run.boundary, &run.extra)) return failRun(failed);

    if (!inInitializeInterpolate2D()) return failRun(failed);
    run.interpolating = true;
    if (useGradients)
        inComputeTinGradients(run.data, run.dataTriangles);
    else
        for (TinVertex* v = run.data.first; v; v = v->next) inGradX(v) = inGradY(v) = 0.0;

    vrClearTriangleLinks(&run.points);
    trFreeTriangleList(&run.pointTriangles);
    fnDeleteAllFunctions(&tin->vertices.scalarDataSets);
    fnDeleteAllFunctions(&tin->vertices.vectorDataSets);
    vrInitVertexListWithElevation(&tin->vertices);

    auto elevation = [&](double x, double y, double* z) {
        std::uint8_t bad = 0;
        *z = inIdwGradient2D(run.dataTriangles, run.data, x, y, &bad);
        if (!bad && std::isfinite(*z)) return true;
        gnMessage(mkStop, "The elevations could not be extrapolated to the polygon; no TIN was made.");
        return false;
    };
    const std::vector<Mpoint3>& ring = extrapolationPolygon.points;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Mpoint3& p = ring[i];
        const Mpoint3& q = ring[(i + 1) % n];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        const double pieces = length / minDistance;
        // A distance far below the edge lengths would make more points than
        // memory holds: that is refused rather than attempted.
        if (!std::isfinite(pieces) || pieces > 1e7) {
            gnMessage(mkStop, "The minimum distance is too small for the extrapolation polygon.");
            return failRun(failed);
        }
        const int k = static_cast<int>(pieces);
        for (int j = 0; j <= k; ++j) {
            const double f = static_cast<double>(j) / (k + 1);
            const double x = p.x + f * (q.x - p.x), y = p.y + f * (q.y - p.y);
            double z = 0.0;
            if (!elevation(x, y, &z) || !newVertex(&tin->vertices, x, y, z)) return failRun(failed);
        }
    }
    // The ear clipping takes the ring clockwise, as triangles are stored;
    // a ring running the other way is turned.
    std::vector<TinVertex*> order;
    for (TinVertex* v = tin->vertices.first; v; v = v->next) order.push_back(v);
    double area = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const TinVertex* a = order[i];
        const TinVertex* b = order[(i + 1) % order.size()];
        area += a->x * b->y - b->x * a->y;
    }
    if (area > 0.0) std::reverse(order.begin(), order.end());
    tnRelinkVertices(&tin->vertices, order);
    if (!tnTriangulatePolygon(&tin->vertices, &tin->triangles, tinOptions.displayTriangulationProgress)) {
        gnMessage(mkStop, "The extrapolation polygon could not be triangulated; no TIN was made.");
        return failRun(failed);
    }
    // The densified points of one side are on a line only up to rounding,
    // so the clipping may cut them off as ears of no area. Such a sliver
    // holds every point along its line within the tolerance and would take
    // in the boundary's ends far from it: the swaps to the Delaunay
    // triangulation of the polygon leave none.
    tniSwapAllEdges(tin->triangles.first, tinOptions.displayTriangulationProgress);

    // The ends of the boundary pieces join the TIN with extrapolated
    // elevations. One that falls on a vertex already there is that vertex.
    std::unordered_map<TinVertex*, TinVertex*> sameAs;
    for (TinVertex* v = run.extra.first; v; v = v->next) v->secondMark = 0;
    for (TinEdge* e = run.boundary; e; e = e->next) e->first->secondMark = e->second->secondMark = 1;
    for (TinVertex* v = run.extra.first; v;) {
        TinVertex* next = v->next;
        if (v->secondMark) {
            if (TinTriangle* t = locate(tin, v->x, v->y)) {
                double z = 0.0;
                if (!elevation(v->x, v->y, &z)) return failRun(failed);
                v->z = z;
                v->value = static_cast<float>(z);
                vrMoveVertexToList(v, &run.extra, &tin->vertices);
                if (!tnInsertVertex(&tin->vertices, &tin->triangles, v, t, 0)) {
                    vrMoveVertexToList(v, &tin->vertices, &run.extra);
                    if (TinVertex* corner = gmFindNearestCorner(t, v->x, v->y);
                        corner && gmPointsEqual2D(corner->x, corner->y, v->x, v->y))
                        sameAs[v] = corner;
                }
            }
        }
        v = next;
    }
    // The data points keep their own elevations; one on a vertex already
    // there gives that vertex its elevation. They join the TIN's list at
    // once: the breaklines must see every vertex of the TIN.
    for (TinVertex* v = run.points.first; v;) {
        TinVertex* const next = v->next;
        if (TinTriangle* t = dataFlag(v) ? locate(tin, v->x, v->y) : nullptr) {
            if (tnInsertVertex(&tin->vertices, &tin->triangles, v, t, 0)) {
                v->locked = 1;
                vrMoveVertexToList(v, &run.points, &tin->vertices);
            } else if (TinVertex* corner = gmFindNearestCorner(t, v->x, v->y);
                       corner && gmPointsEqual2D(corner->x, corner->y, v->x, v->y)) {
                corner->z = v->z;
                corner->value = v->value;
                corner->locked = 1;
            }
        }
        v = next;
    }
    if (option == bhTinExtrapolateTrimmed) {
        auto resolve = [&](TinVertex* v) {
            const auto it = sameAs.find(v);
            return it == sameAs.end() ? v : it->second;
        };
        BreaklineStrings strings;
        for (TinEdge* e = run.boundary; e; e = e->next) {
            TinVertex* a = resolve(e->first);
            TinVertex* b = resolve(e->second);
            if (a == b || !a->triangles || !b->triangles || gmPointsEqual2D(a->x, a->y, b->x, b->y)) continue;
            strings.add(a, b);
        }
        forceBoundary(tin, strings);
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->workMark = 0;
        bhiMarkTrianglesInDataCells(&tin->triangles, run.dataCells);
    }
    if (option == bhTinExtrapolateTrimmed) {
        for (TinTriangle* t = tin->triangles.first; t;) {
            TinTriangle* next = t->next;
            if (!t->workMark) {
                trDetachFromVertices(t);
                trDeleteTriangle(&tin->triangles, &t);
            }
            t = next;
        }
        for (TinVertex* v = tin->vertices.first; v;) {
            TinVertex* next = v->next;
            if (!v->triangles) vrDeleteVertex(&tin->vertices, &v);
            v = next;
        }
    }
    for (TinVertex* v = tin->vertices.first; v; v = v->next) v->secondMark = 0;
    vrRenumberVertices(&tin->vertices);
    const bool split = bhiSplitTinPieces();
    // The hint may name a triangle that went to another TIN.
    gmLastTriangle = nullptr;
    if (!split) return failRun(failed);
}
