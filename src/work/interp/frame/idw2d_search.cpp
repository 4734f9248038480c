// The point searches of 2D inverse distance weighting: sorted insertion
// into a fixed list, the global scans (answered by the point index when one
// serves the list), the ring searches over the triangulation with a
// max-heap and visit stamps, and the nearest n per quadrant.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/geom2d.h"
#include "data/tin/tinlocate.h"
#include "work/interp/frame/interpolate_internal.h"
#include "foundation/messages.h"
#include "data/tin/vertex_geometry.h"

bool iniInitializeClosestVertices(int n) {
    if (n == inRun().work.closestCount && !inRun().work.closest.empty()) return true;
    inRun().work.closestCount = 0;
    try {
        // One entry past n, and three more for the seed corners of a ring
        // search that overfill a short heap before it is cut back to n.
        inRun().work.closest.assign(static_cast<std::size_t>(n) + 4, ClosestVertex{nullptr, 0.0});
    } catch (const std::bad_alloc&) {
        inRun().work.closest.clear();
        gnOutOfMemory("iniInitializeClosestVertices");
        return false;
    }
    inRun().work.closestCount = n;
    return true;
}

bool iniIsInQuadrant(int quadrant, const TinVertex* v, double x, double y) {
    const double dx = v->x - x;
    const double dy = v->y - y;
    switch (quadrant) {
    case 0: return dx > 0 && dy > 0;
    case 1: return dx > 0 && dy < 0;
    case 2: return dx < 0 && dy > 0;
    case 3: return dx < 0 && dy < 0;
    default:
        gnMessage(mkWarning, "Error in iniIsInQuadrant");
        return false;
    }
}

namespace {

void clearList(ClosestVertex* list, int n) {
    for (int i = 0; i < n; ++i) list[i] = ClosestVertex{nullptr, kInFarDistance};
}

int countFilled(const ClosestVertex* list, int n) {
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (list[i].vertex) ++c;
    return c;
}

// Doubles both frontier arrays, keeping what each holds.
bool growFrontiers() {
    const int old = inRing.frontierCapacity;
    const int cap = old * 2;
    TinVertex** a = new (std::nothrow) TinVertex*[cap];
    TinVertex** b = new (std::nothrow) TinVertex*[cap];
    if (!a || !b || cap <= old) {
        delete[] a;
        delete[] b;
        gnOutOfMemory("iniInsertNextLevelNeighbors");
        iniFreeFrontiers();
        return false;
    }
    std::memcpy(a, inRing.frontier, sizeof(TinVertex*) * old);
    std::memcpy(b, inRing.nextFrontier, sizeof(TinVertex*) * old);
    delete[] inRing.frontier;
    delete[] inRing.nextFrontier;
    inRing.frontier = a;
    inRing.nextFrontier = b;
    inRing.frontierCapacity = cap;
    return true;
}

int cornerOf(const TriangleCornerLink* link, const TinVertex* v) {
    const TinTriangle* t = link->triangle;
    const std::ptrdiff_t k = link - t->cornerLinks;
    if (k >= 0 && k < 3 && t->corners[k] == v) return static_cast<int>(k);
    return trGetVertexIndex(t, v);
}

void heapify(ClosestVertex* heap, int n) {
    for (int p = n / 2; p >= 1; --p) iniSiftDown(p, heap, n);
}

// Offers a corner to the heap: appended while short (ordered once full),
// else replacing a strictly farther root. True when the heap changed or
// was still short.
bool offer(ClosestVertex* heap, int* fill, int n, TinVertex* c, double x, double y, int quadrant) {
    const bool inside = quadrant < 0 || iniIsInQuadrant(quadrant, c, x, y);
    if (*fill < n) {
        if (inside) {
            heap[++*fill] = ClosestVertex{c, iniDistance2D(c, x, y)};
            if (*fill == n) heapify(heap, n);
        }
        return true;
    }
    if (!inside) return false;
    const double d = iniDistance2D(c, x, y);
    if (d < heap[1].distanceSquared) {
        heap[1] = ClosestVertex{c, d};
        iniSiftDown(1, heap, n);
        return true;
    }
    return false;
}

// Turns heap positions 1..fill (fill at most n) into the list 0..j-1 with
// the farthest point last, and returns j.
int finishHeap(ClosestVertex* heap, int fill, int n) {
    const int j = std::min(fill, n);
    if (j == 0) return 0;
    if (j == n) {
        std::swap(heap[j], heap[1]);
    } else {
        // A heap that never filled was never ordered: find its farthest.
        int far = 1;
        for (int i = 2; i <= j; ++i)
            if (heap[i].distanceSquared > heap[far].distanceSquared) far = i;
        std::swap(heap[far], heap[j]);
    }
    for (int i = 1; i <= j; ++i) heap[i - 1] = heap[i];
    heap[j].vertex = nullptr;
    return j;
}

// Rings until a pass changes nothing; false when the frontiers could not grow.
bool ringsUntilStable(int n, int* frontierCount, ClosestVertex* heap, int* fill, double x, double y, int quadrant,
                      std::uint8_t* failed) {
    for (;;) {
        const bool changed = iniInsertNextLevelNeighbors(n, inRing.stampCounter, frontierCount, heap, fill, x, y,
                                                         quadrant, failed);
        if (*failed) return false;
        std::swap(inRing.frontier, inRing.nextFrontier);
        ++inRing.stampCounter;
        if (!changed) return true;
    }
}

// The ring search of a triangulation finds the n nearest points: the points
// of any disk induce a connected part of a Delaunay triangulation, so a
// ring that improves nothing has nothing closer behind it. Where the n-th
// and the next distance differ, that set is unique and the index gives it
// directly, farthest last like the rings; at a tie the rings' own visiting
// order decides, so they run. -1 when the rings must run.
int nearestByIndex(VertexList* points, double x, double y, int n, const TinVertex* exclude, ClosestVertex* out) {
    if (!inRun().index.serves(points, 2) || !inRun().index.allTriangulated()) return -1;
    ClosestVertex probe[65];
    std::vector<ClosestVertex> large;
    ClosestVertex* list = probe;
    if (n + 1 > 65) {
        large.resize(n + 1);
        list = large.data();
    }
    const double p[2] = {x, y};
    const int found = inRun().index.nearest(p, n + 1, -1, exclude, list);
    int take = found;
    if (found == n + 1) {
        if (!(list[n - 1].distanceSquared < list[n].distanceSquared)) return -1;
        take = n;
    }
    for (int i = 0; i < take; ++i) out[i] = list[i];
    out[take].vertex = nullptr;
    return take;
}

}  // namespace

namespace {

struct HullCache {
    const TriangleList* list = nullptr;
    const TinTriangle* first = nullptr;
    int count = -1;
    std::vector<std::pair<TinTriangle*, int>> edges;
} hull;

}  // namespace

void iniForgetHull() {
    hull.list = nullptr;
    hull.first = nullptr;
    hull.count = -1;
    hull.edges.clear();
}

bool iniNearestHullEdge(const TriangleList* triangles, double x, double y, TinTriangle** triangle, int* edge) {
    if (hull.list != triangles || hull.first != triangles->first || hull.count != triangles->count) {
        iniForgetHull();
        try {
            for (TinTriangle* t = triangles->first; t; t = t->next)
                for (int k = 0; k < 3; ++k)
                    if (!trGetAdjacentTriangle(t, k)) hull.edges.push_back({t, k});
        } catch (const std::bad_alloc&) {
            iniForgetHull();
            TinTriangle* t = nullptr;
            int e = -1;
            gmFindNearestBoundaryEdge(triangles, x, y, &t, &e);
            if (!t) return false;
            *triangle = t;
            *edge = e;
            return true;
        }
        hull.list = triangles;
        hull.first = triangles->first;
        hull.count = triangles->count;
    }
    bool found = false;
    double best = 0.0;
    for (const auto& [t, k] : hull.edges) {
        const TinVertex* a = t->corners[k];
        const TinVertex* b = t->corners[(k + 1) % 3];
        const TinVertex* c = t->corners[(k + 2) % 3];
        if (gmPointsOnSameSide2D(a, b, c, x, y)) continue;
        const double d = gmDistancePointToVertexSegment2D(a, b, {x, y, 0.0});
        if (!found || d < best) {
            found = true;
            best = d;
            *triangle = t;
            *edge = k;
        }
    }
    return found;
}

bool iniInsertSorted(double d, TinVertex* vertex, ClosestVertex* list, int n) {
    if (!(d < list[n - 1].distanceSquared)) return false;
    int pos = n - 1;
    while (pos > 0 && list[pos - 1].distanceSquared > d) {
        list[pos] = list[pos - 1];
        --pos;
    }
    list[pos] = ClosestVertex{vertex, d};
    return true;
}

bool iniInsertClosestVertex(double x, double y, TinVertex* vertex, ClosestVertex* list, int n) {
    return iniInsertSorted(iniDistance2D(vertex, x, y), vertex, list, n);
}

void iniFindClosestVerticesGlobal(VertexList points, double x, double y, int n, ClosestVertex* list) {
    if (n <= 0) return;
    if (inRun().index.serves(&points, 2)) {
        const double p[2] = {x, y};
        inRun().index.nearest(p, n, -1, nullptr, list);
        return;
    }
    for (int i = 0; i < n; ++i) list[i].distanceSquared = kInFarDistance;
    for (TinVertex* v = points.first; v; v = v->next) iniInsertClosestVertex(x, y, v, list, n);
}

void iniSiftDown(int position, ClosestVertex* heap, int n) {
    int p = position;
    while (2 * p <= n) {
        int c = 2 * p;
        if (c < n && !(heap[c + 1].distanceSquared < heap[c].distanceSquared)) c = c + 1;
        if (heap[p].distanceSquared < heap[c].distanceSquared) {
            std::swap(heap[p], heap[c]);
            p = c;
        } else {
            break;
        }
    }
}

bool iniInsertNextLevelNeighbors(int n, std::int32_t level, int* frontierCount, ClosestVertex* heap, int* heapFill,
                                 double x, double y, int quadrant, std::uint8_t* failed) {
    const std::int32_t start = inRing.searchStamp;
    int count = 0;
    bool changed = false;
    for (int i = 0; i < *frontierCount; ++i) {
        TinVertex* v = inRing.frontier[i];
        if (inVisitStamp(v) != level) continue;
        for (TriangleCornerLink* link = v->triangles; link; link = link->next) {
            const TinTriangle* t = link->triangle;
            const int k = cornerOf(link, v);
            if (k < 0) continue;
            for (int step = 1; step <= 2; ++step) {
                TinVertex* c = t->corners[(k + step) % 3];
                if (inVisitStamp(c) >= start) continue;
                inVisitStamp(c) = level + 1;
                if (count == inRing.frontierCapacity && !growFrontiers()) {
                    *failed = 1;
                    *frontierCount = 0;
                    return false;
                }
                inRing.nextFrontier[count++] = c;
                if (offer(heap, heapFill, n, c, x, y, quadrant)) changed = true;
            }
        }
    }
    *frontierCount = count;
    return changed;
}

namespace {

// Nearest n in list order over the whole list, for a triangulation that
// has no triangles (all points on a line, or a single point).
int scanInto(VertexList points, double x, double y, int n, ClosestVertex* list, int quadrant) {
    clearList(list, n);
    for (TinVertex* v = points.first; v; v = v->next)
        if (quadrant < 0 || iniIsInQuadrant(quadrant, v, x, y)) iniInsertClosestVertex(x, y, v, list, n);
    return countFilled(list, n);
}

}  // namespace

int iniFindClosestVerticesLocal(TriangleList triangles, VertexList points, double x, double y, int n,
                                ClosestVertex* heap, int quadrant, std::uint8_t* failed) {
    if (n <= 0) return 0;
    if (!triangles.first) return scanInto(points, x, y, n, heap, quadrant);
    if (quadrant < 0) {
        const int direct = nearestByIndex(&points, x, y, n, nullptr, heap);
        if (direct >= 0) return direct;
    }
    const std::lock_guard<std::mutex> ring(inRingMutex);
    if (!inRing.frontier || !inRing.nextFrontier) {
        *failed = 1;
        return 0;
    }
    if (inRing.stampCounter > kInStampLimit) iniResetStamps(&points);
    // The walk from the last triangle; a point it finds outside lies beyond
    // the hull of the convex triangulation, and the search starts from the
    // hull edge nearest to it.
    TinTriangle* t = inRun().work.currentTriangle;
    std::uint8_t outside = 0;
    gmWalkToTriangleContainingPoint(&triangles, &t, x, y, &outside);
    if (outside) {
        TinTriangle* nearest = nullptr;
        int edge = 0;
        if (iniNearestHullEdge(&triangles, x, y, &nearest, &edge)) t = nearest;
    }
    if (!t) t = triangles.first;
    inRun().work.currentTriangle = t;
    const std::int32_t start = ++inRing.stampCounter;
    inRing.searchStamp = start;
    int frontierCount = 0;
    int fill = 0;
    for (TinVertex* c : t->corners) {
        if (inVisitStamp(c) >= start) continue;
        inVisitStamp(c) = start;
        inRing.frontier[frontierCount++] = c;
        if (quadrant < 0 || iniIsInQuadrant(quadrant, c, x, y))
            heap[++fill] = ClosestVertex{c, iniDistance2D(c, x, y)};
    }
    if (fill >= n) {
        // The seeds alone fill the heap: keep the n nearest, as a max-heap.
        std::stable_sort(heap + 1, heap + 1 + fill, [](const ClosestVertex& a, const ClosestVertex& b) {
            return a.distanceSquared < b.distanceSquared;
        });
        for (int i = n + 1; i <= fill; ++i) heap[i] = ClosestVertex{nullptr, kInFarDistance};
        fill = n;
        heapify(heap, n);
    }
    if (!ringsUntilStable(n, &frontierCount, heap, &fill, x, y, quadrant, failed)) return 0;
    return finishHeap(heap, fill, n);
}

namespace {

// Fills the entries after the quadrant blocks with the nearest points not
// yet listed; the count is the list's length without empty entries at its end.
int fillUpQuadrants(VertexList points, double x, double y, ClosestVertex* list, int found, int total) {
    if (found < total) {
        const int rest = total - found;
        ClosestVertex* block = list + found;
        if (inRun().index.serves(&points, 2)) {
            const double p[2] = {x, y};
            for (int i = 0; i < found; ++i) inRun().index.setTaken(list[i].vertex, true);
            inRun().index.nearest(p, rest, -1, nullptr, block);
            for (int i = 0; i < found; ++i) inRun().index.setTaken(list[i].vertex, false);
        } else {
            for (TinVertex* v = points.first; v; v = v->next) {
                bool listed = false;
                for (int i = 0; i < found && !listed; ++i) listed = list[i].vertex == v;
                if (!listed) iniInsertClosestVertex(x, y, v, block, rest);
            }
        }
    }
    int result = total;
    while (result > 0 && !list[result - 1].vertex) --result;
    return result;
}

}  // namespace

int iniFindClosestVerticesByQuadrantGlobal(VertexList points, double x, double y, int n, ClosestVertex* list) {
    const int total = 4 * n;
    clearList(list, total);
    const bool indexed = inRun().index.serves(&points, 2);
    const double p[2] = {x, y};
    int found = 0;
    for (int q = 0; q < 4; ++q) {
        ClosestVertex* block = list + found;
        if (indexed) {
            found += inRun().index.nearest(p, n, q, nullptr, block);
        } else {
            for (TinVertex* v = points.first; v; v = v->next)
                if (iniIsInQuadrant(q, v, x, y)) iniInsertClosestVertex(x, y, v, block, n);
            found += countFilled(block, n);
        }
    }
    return fillUpQuadrants(points, x, y, list, found, total);
}

int iniFindClosestVerticesByQuadrantLocal(TriangleList triangles, VertexList points, double x, double y, int n,
                                          ClosestVertex* list, std::uint8_t* failed) {
    const int total = 4 * n;
    clearList(list, total + 4);
    int found = 0;
    for (int q = 0; q < 4; ++q) {
        // The block is the heap: its position 1 is the entry after the
        // points found so far.
        found += iniFindClosestVerticesLocal(triangles, points, x, y, n, list + found, q, failed);
        if (*failed) return 0;
    }
    clearList(list + found, total + 4 - found);
    return fillUpQuadrants(points, x, y, list, found, total);
}

int iniGetWeightVertices(double x, double y, VertexList points, TriangleList triangles, ClosestVertex** list,
                         std::uint8_t* failed, std::uint8_t useSubset, int quadrantOption, int local, int n) {
    if (useSubset && quadrantOption == 0) {
        const int m = std::min(points.count, n);
        if (m <= 0) return 0;
        if (!iniInitializeClosestVertices(m)) {
            *failed = 1;
            return 0;
        }
        *list = inRun().work.closest.data();
        if (local) return iniFindClosestVerticesLocal(triangles, points, x, y, m, *list, -1, failed);
        iniFindClosestVerticesGlobal(points, x, y, m, *list);
        int found = m;
        while (found > 0 && !(*list)[found - 1].vertex) --found;
        return found;
    }
    if (useSubset) {
        if (n <= 0) return 0;
        if (!iniInitializeClosestVertices(4 * n)) {
            *failed = 1;
            return 0;
        }
        *list = inRun().work.closest.data();
        if (local) return iniFindClosestVerticesByQuadrantLocal(triangles, points, x, y, n, *list, failed);
        return iniFindClosestVerticesByQuadrantGlobal(points, x, y, n, *list);
    }
    if (points.count <= 0) return 0;
    if (!iniInitializeClosestVertices(points.count)) {
        *failed = 1;
        return 0;
    }
    ClosestVertex* all = inRun().work.closest.data();
    *list = all;
    int count = 0;
    int far = 0;
    for (TinVertex* v = points.first; v && count < points.count; v = v->next) {
        all[count] = ClosestVertex{v, iniDistance2D(v, x, y)};
        if (all[count].distanceSquared > all[far].distanceSquared) far = count;
        ++count;
    }
    if (count > 0) std::swap(all[far], all[count - 1]);
    return count;
}

void iniFindClosestVerticesToVertexGlobal(VertexList points, TinVertex* vertex, int n, ClosestVertex* list) {
    if (n <= 0) return;
    if (inRun().index.serves(&points, 2)) {
        const double p[2] = {vertex->x, vertex->y};
        inRun().index.nearest(p, n, -1, vertex, list);
        return;
    }
    clearList(list, n);
    for (TinVertex* v = points.first; v; v = v->next)
        if (v != vertex) iniInsertClosestVertex(vertex->x, vertex->y, v, list, n);
}

int iniFindClosestVerticesToVertexLocal(VertexList points, TinVertex* vertex, int n, ClosestVertex* list,
                                        std::uint8_t* failed) {
    if (n <= 0) return 0;
    {
        const int direct = nearestByIndex(&points, vertex->x, vertex->y, n, vertex, list);
        if (direct >= 0) return direct;
    }
    const std::lock_guard<std::mutex> ring(inRingMutex);
    if (!inRing.frontier || !inRing.nextFrontier) {
        *failed = 1;
        return 0;
    }
    if (inRing.stampCounter > kInStampLimit) iniResetStamps(&points);
    // A fresh stamp: the last ring of the previous search stamped its
    // corners with the counter's current value, and they must count as
    // unvisited here.
    const std::int32_t start = ++inRing.stampCounter;
    inRing.searchStamp = start;
    inVisitStamp(vertex) = start;
    ++inRing.stampCounter;
    const double x = vertex->x;
    const double y = vertex->y;
    int frontierCount = 0;
    int fill = 0;
    for (TriangleCornerLink* link = vertex->triangles; link; link = link->next) {
        const TinTriangle* t = link->triangle;
        const int k = cornerOf(link, vertex);
        if (k < 0) continue;
        for (int step = 1; step <= 2; ++step) {
            TinVertex* c = t->corners[(k + step) % 3];
            if (inVisitStamp(c) >= start) continue;
            inVisitStamp(c) = inRing.stampCounter;
            if (frontierCount == inRing.frontierCapacity) {
                // The seed ring fills the first frontier; grow both.
                std::swap(inRing.frontier, inRing.nextFrontier);
                const bool grown = growFrontiers();
                if (!grown) {
                    *failed = 1;
                    return 0;
                }
                std::swap(inRing.frontier, inRing.nextFrontier);
            }
            inRing.frontier[frontierCount++] = c;
            offer(list, &fill, n, c, x, y, -1);
        }
    }
    if (!ringsUntilStable(n, &frontierCount, list, &fill, x, y, -1, failed)) return 0;
    return finishHeap(list, fill, n);
}
