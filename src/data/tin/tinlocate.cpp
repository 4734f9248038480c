#include "data/tin/tinlocate.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/datasets/dataset.h"
#include "foundation/chain_streams.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"
#include "foundation/predicates.h"
#include "data/grid/grid.h"
#include "data/tin/tin.h"
#include "data/tin/vertex_geometry.h"

TinTriangle* gmLastTriangle = nullptr;

// The plane through three points with z as height.
void gmiPlane(const Mpoint3& A, const Mpoint3& B, const Mpoint3& C, double* a, double* b, double* c, double* d) {
    *a = -((C.z - A.z) * B.y + (A.z - B.z) * C.y + (B.z - C.z) * A.y);
    *b = -((A.x - B.x) * C.z + (C.x - A.x) * B.z + (B.x - C.x) * A.z);
    *c = -((B.y - C.y) * A.x + (C.y - A.y) * B.x + (A.y - B.y) * C.x);
    *d = -(*a * A.x + *b * A.y + *c * A.z);
}

namespace {

const TinVertex* gmiCorner(const TinTriangle* t, int k) { return t->corners[k % 3]; }

// The edge k of the triangle beyond which the point lies (first failing
// side test in the order 0, 1, 2), or -1 when the triangle holds it.
int gmiEdgeBeyond(const TinTriangle* t, double px, double py) {
    for (int k = 0; k < 3; ++k)
        if (!gmPointsOnSameSide2D(gmiCorner(t, k), gmiCorner(t, k + 1), gmiCorner(t, k + 2), px, py)) return k;
    return -1;
}

// The first edge k (in the order 0, 1, 2) that has the point strictly
// beyond it by the exact side test, or -1 when the triangle holds it. A
// triangle runs clockwise, so beyond an edge means to its left. The edge
// `known` (-1 for none) is the one the walk came in by: the point lies
// strictly on this side of it (the side test is exactly antisymmetric), so
// leaving it out changes no answer and saves a test a step.
int gmiEdgeStrictlyBeyond(const TinTriangle* t, double px, double py, int known) {
    for (int k = 0; k < 3; ++k) {
        if (k == known) continue;
        const TinVertex* a = gmiCorner(t, k);
        const TinVertex* b = gmiCorner(t, k + 1);
        if (gmOrient2D(a->x, a->y, b->x, b->y, px, py) > 0) return k;
    }
    return -1;
}

// A walk over a large TIN spends its time waiting for memory: every step
// reaches a vertex nobody has touched for a while, and the fields the walk
// and the planes after it read (place, incidence chain, z and value) lie
// on two or three cache lines, which would arrive one after the other as
// each is read. They are asked for at once, as soon as the vertex is known.
// A hint only: it never faults.
inline void gmiFetchVertex(const TinVertex* v) {
    __builtin_prefetch(&v->x);
    __builtin_prefetch(&v->triangles);
    __builtin_prefetch(&v->value);
}

// The corners of the triangle that holds a chain link lie before the link
// in the record, at most this many bytes.
constexpr std::size_t kCornersBeforeLink =
    offsetof(TinTriangle, cornerLinks) + 2 * sizeof(TriangleCornerLink) - offsetof(TinTriangle, corners);

// A chain link and its triangle's corners, often on two cache lines, asked
// for at once as soon as the link's address is known. A hint only: it
// never faults.
void gmiFetchLink(const TriangleCornerLink* link) {
    if (!link) return;
    __builtin_prefetch(link);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(link) - kCornersBeforeLink));
}

// The triangle across edge k of t, trGetAdjacentTriangle's in a sound TIN: the
// one that runs the edge from b = corner k + 1 back to a = corner k, in
// both corners' chains, so either read whole finds it. Each chain is read
// as two streams (foundation/chain_streams.h): four whose misses overlap.
TinTriangle* gmiNeighborAcross(const TinTriangle* t, int k) {
    const int kb = trNextIndex(k);
    const TinVertex* a = t->corners[k];
    const TinVertex* b = t->corners[kb];
    GmChainStreams<TriangleCornerLink, gmiFetchLink> inA(a->triangles, &t->cornerLinks[k]);
    GmChainStreams<TriangleCornerLink, gmiFetchLink> inB(b->triangles, &t->cornerLinks[kb]);
    auto fromA = [&](const TriangleCornerLink* link) -> TinTriangle* {
        TinTriangle* other = link ? link->triangle : nullptr;
        if (!other || other == t) return nullptr;
        const int j = trGetVertexIndex(other, a);
        return j >= 0 && other->corners[trPrevIndex(j)] == b ? other : nullptr;
    };
    auto fromB = [&](const TriangleCornerLink* link) -> TinTriangle* {
        TinTriangle* other = link ? link->triangle : nullptr;
        if (!other || other == t) return nullptr;
        const int j = trGetVertexIndex(other, b);
        return j >= 0 && other->corners[trNextIndex(j)] == a ? other : nullptr;
    };
    while (!inA.through() && !inB.through()) {
        if (TinTriangle* n = fromB(inB.nextFromHead())) return n;
        if (TinTriangle* n = fromA(inA.nextFromHead())) return n;
        if (TinTriangle* n = fromB(inB.nextFromOwn())) return n;
        if (TinTriangle* n = fromA(inA.nextFromOwn())) return n;
    }
    return nullptr;
}

int gmiIncidentCount(const TinVertex* v) {
    int n = 0;
    for (const TriangleCornerLink* link = v->triangles; link; link = link->next) ++n;
    return n;
}

// Turns round `pivot` from triangle t across edge (k + turn) % 3 while there
// is a neighbour there, keeping k the pivot's corner index; at most as many
// steps as the pivot has triangles. False when the fan does not end.
bool gmiTurnToHull(TinTriangle** t, int* k, const TinVertex* pivot, int turn) {
    const int limit = gmiIncidentCount(pivot);
    TinTriangle* current = *t;
    int index = *k;
    for (int steps = 0;; ++steps) {
        TinTriangle* next = trGetAdjacentTriangle(current, (index + turn) % 3);
        if (!next) break;
        if (steps >= limit) return false;
        current = next;
        index = trGetVertexIndex(current, pivot);
        if (index < 0) return false;
    }
    *t = current;
    *k = index;
    return true;
}

void gmiTrianglePlane(const TinTriangle* t, bool values, double* a, double* b, double* c, double* d) {
    Mpoint3 p[3];
    for (int k = 0; k < 3; ++k) {
        const TinVertex* v = t->corners[k];
        p[k] = {v->x, v->y, values ? static_cast<double>(v->value) : v->z};
    }
    gmiPlane(p[0], p[1], p[2], a, b, c, d);
}

}  // namespace

bool gmPointInTriangle2D(const TinTriangle* triangle, double px, double py) {
    return gmiEdgeBeyond(triangle, px, py) < 0;
}

void gmFindTriangleContainingPoint(const TriangleList* list, TinTriangle** current, double px, double py,
                                   std::uint8_t* notFound) {
    for (TinTriangle* t = list->first; t; t = t->next) {
        if (gmPointInTriangle2D(t, px, py)) {
            *current = t;
            *notFound = 0;
            return;
        }
    }
    *current = nullptr;
    *notFound = 1;
}

void gmWalkToTriangleContainingPoint(const TriangleList* list, TinTriangle** current, double px, double py,
                                     std::uint8_t* failed) {
    if (!list->first) {
        *failed = 1;
        return;
    }
    *failed = 0;
    TinTriangle* t = *current ? *current : list->first;
    // A walk that does not go round in circles visits each triangle at most
    // once.
    const long limit = (list->count > 0 ? list->count : 0) + 1L;
    long steps = 0;
    // Inside the triangulation the sides are decided exactly, so the walk
    // ends in a triangle that truly holds the point (on its boundary at
    // worst).
    int entry = -1;
    for (;; ++steps) {
        const int k = gmiEdgeStrictlyBeyond(t, px, py, entry);
        if (k < 0) {
            *current = t;
            return;
        }
        TinTriangle* next = gmiNeighborAcross(t, k);
        if (!next) break;
        // The neighbour runs the edge the other way round, from the end of
        // edge k.
        entry = trGetVertexIndex(next, t->corners[trNextIndex(k)]);
        // Its corner off the edge is the one new to the walk.
        if (entry >= 0) gmiFetchVertex(next->corners[trPrevIndex(entry)]);
        if (steps >= limit) {
            *failed = 1;
            *current = t;
            return;
        }
        t = next;
    }
    // Beyond the hull, a point within the tolerance of the hull triangle the
    // walk left by still counts as held by it.
    if (gmiEdgeBeyond(t, px, py) >= 0) *failed = 1;
    *current = t;
}

void gmLocateTriangle2D(const TriangleList* list, TinTriangle** current, double px, double py, std::uint8_t* failed) {
    if (!list->first) {
        *failed = 1;
        return;
    }
    gmWalkToTriangleContainingPoint(list, current, px, py, failed);
    if (*failed) gmFindTriangleContainingPoint(list, current, px, py, failed);
}

TinVertex* gmFindNearestCorner(const TinTriangle* triangle, double px, double py) {
    if (!triangle) return nullptr;
    TinVertex* best = nullptr;
    double bestDistance = 0.0;
    for (int k = 0; k < 3; ++k) {
        TinVertex* v = triangle->corners[k];
        const double d = (v->x - px) * (v->x - px) + (v->y - py) * (v->y - py);
        if (!best || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

void gmFindNearestListVertex(const VertexList* list, double px, double py, TinVertex** vertex) {
    TinVertex* best = nullptr;
    double bestDistance = 0.0;
    for (TinVertex* v = list->first; v; v = v->next) {
        const double d = (v->x - px) * (v->x - px) + (v->y - py) * (v->y - py);
        if (!best || d < bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    *vertex = best;
}

void gmFindNearestVertex(const VertexList* vertices, const TriangleList* triangles, double px, double py,
                         TinVertex** vertex) {
    TinTriangle* t = gmLastTriangle ? gmLastTriangle : triangles->first;
    std::uint8_t failed = 1;
    gmWalkToTriangleContainingPoint(triangles, &t, px, py, &failed);
    if (!failed) {
        gmLastTriangle = t;
        *vertex = gmFindNearestCorner(t, px, py);
    } else {
        gmFindNearestListVertex(vertices, px, py, vertex);
    }
}

void gmFindNearestBoundaryEdge(const TriangleList* list, double px, double py, TinTriangle** triangle, int* edge) {
    bool found = false;
    double bestDistance = 0.0;
    for (TinTriangle* t = list->first; t; t = t->next) {
        for (int k = 0; k < 3; ++k) {
            if (trGetAdjacentTriangle(t, k)) continue;
            const TinVertex* a = gmiCorner(t, k);
            const TinVertex* b = gmiCorner(t, k + 1);
            if (gmOrient2D(a->x, a->y, b->x, b->y, px, py) <= 0) continue;
            const double d = gmDistancePointToVertexSegment2D(gmiCorner(t, k), gmiCorner(t, k + 1), {px, py, 0.0});
            if (!found || d < bestDistance) {
                found = true;
                bestDistance = d;
                *triangle = t;
                *edge = k;
            }
        }
    }
}

TinTriangle* gmFindBoundaryTriangle(const TriangleList* list, int* edge) {
    for (TinTriangle* t = list->first; t; t = t->next)
        for (int k = 0; k < 3; ++k)
            if (!trGetAdjacentTriangle(t, k)) {
                *edge = k;
                return t;
            }
    return nullptr;
}

bool gmGetNextBoundaryEdge(TinTriangle** triangle, int* edge) {
    TinTriangle* t = *triangle;
    int k = trNextIndex(*edge);
    const TinVertex* end = t->corners[k];
    if (!gmiTurnToHull(&t, &k, end, 0)) return false;
    *triangle = t;
    *edge = k;
    return true;
}

bool gmGetPreviousBoundaryEdge(TinTriangle** triangle, int* edge) {
    TinTriangle* t = *triangle;
    int k = *edge;
    const TinVertex* start = t->corners[k];
    if (!gmiTurnToHull(&t, &k, start, 2)) return false;
    *triangle = t;
    *edge = trPrevIndex(k);
    return true;
}

void gmComputeTrianglePlane(const TinTriangle* triangle, double* a, double* b, double* c, double* d) {
    gmiTrianglePlane(triangle, false, a, b, c, d);
}

void gmComputeTriangleValuePlane(const TinTriangle* triangle, double* a, double* b, double* c, double* d) {
    gmiTrianglePlane(triangle, true, a, b, c, d);
}

void gmGetVertexListZRange(const VertexList* list, double* largest, double* smallest) {
    if (!list->first) {
        *largest = *smallest = 0.0;
        return;
    }
    *largest = *smallest = list->first->z;
    for (const TinVertex* v = list->first->next; v; v = v->next) {
        if (v->z > *largest)
            *largest = v->z;
        else if (v->z < *smallest)
            *smallest = v->z;
    }
}

bool gmTriangleValuesEqual(const TinTriangle* triangle) {
    if (!triangle) return true;
    const double a = triangle->corners[0]->value, b = triangle->corners[1]->value, c = triangle->corners[2]->value;
    return std::fabs(gnMax3Double(a, b, c) - gnMin3Double(a, b, c)) < gmZTolerance;
}

void gmSwapTriangleEdge(TinTriangle* a, TinTriangle* b, std::uint8_t* notSwapped) {
    *notSwapped = 1;
    const int iB = trGetNeighborEdgeIndex(b, a);
    if (iB < 0) return;
    TinVertex* s0 = b->corners[iB];
    TinVertex* s1 = b->corners[trNextIndex(iB)];
    TinVertex* oB = b->corners[trPrevIndex(iB)];
    const int iA = trGetVertexIndex(a, s0);
    if (iA < 0) return;
    TinVertex* oA = a->corners[trNextIndex(iA)];
    // Only a strictly convex quadrilateral: s0 and s1 beyond the tolerance
    // on opposite sides of the new diagonal.
    if (gmPointsOnSameSide2D(oB, oA, s0, s1->x, s1->y) || gmPointsOnSameSide2D(oB, oA, s1, s0->x, s0->y)) return;
    vrRemoveTriangleFromVertex(s1, b, trNextIndex(iB));
    vrRemoveTriangleFromVertex(s0, a, iA);
    vrAddTriangleToVertex(oB, a, iA);
    vrAddTriangleToVertex(oA, b, trNextIndex(iB));
    a->corners[iA] = oB;
    b->corners[trNextIndex(iB)] = oA;
    *notSwapped = 0;
}
