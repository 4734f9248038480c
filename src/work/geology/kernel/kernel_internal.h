// What the kernel's sources share: the projection of a normal, corner and
// slot lookups, the constrained-first storing of a triangle, the walk along
// a segment and the trouble the kernel keeps for its caller.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "work/geology/kernel/kernel.h"

// Slots are 1-based (edge slot k runs from corner k - 1 to corner k % 3);
// the arrays are indexed 0-based: entry 3 * t + k - 1.
inline bool teiIsConstrainedSlot(const std::int32_t* freeEdges, int t, int slot) {
    return slot <= 3 - freeEdges[t];
}

// The corner (0 to 2) of triangle t at the point, or -1.
inline int teiCorner(const std::int32_t* triangles, int t, int point) {
    const std::int32_t* v = triangles + 3 * t;
    return v[0] == point ? 0 : v[1] == point ? 1 : v[2] == point ? 2 : -1;
}

// The slot (1 to 3) of triangle t that runs from u to w, or 0.
inline int teiSlotOf(const std::int32_t* triangles, int t, int u, int w) {
    const std::int32_t* v = triangles + 3 * t;
    for (int k = 0; k < 3; ++k)
        if (v[k] == u && v[(k + 1) % 3] == w) return k + 1;
    return 0;
}

// The slot of triangle t whose entry is exactly e, or 0.
inline int teiSlotWithEntry(const std::int32_t* neighbours, int t, int e) {
    const std::int32_t* n = neighbours + 3 * t;
    return n[0] == e ? 1 : n[1] == e ? 2 : n[2] == e ? 3 : 0;
}

inline int teiAbs(int e) { return e < 0 ? -e : e; }

// Writes triangle t from corners, entries and the constrained state of its
// three edges (edge k from corner k to k + 1), rotated so that the
// constrained edges lead; with none or all three constrained the corners
// keep the order given.
void teiStoreTriangle(int t, const int corners[3], const int entries[3], const bool constrained[3],
                      std::int32_t* triangles, std::int32_t* neighbours, std::int32_t* freeEdges);

// A unit normal of the triangle from its points; false when degenerate.
bool teiTriangleNormal(const std::int32_t* triangles, int t, const Mpoint3* points, Mpoint3* normal);

double teiDot(const Mpoint3& a, const Mpoint3& b);
// teInCircle on the points themselves: S->R the shared edge, X the third
// corner, p the far point of the neighbour.
bool teiInCircle(const Mpoint3& S, const Mpoint3& R, const Mpoint3& X, const Mpoint3& p, const Mpoint3& normal);

// Runs teCheckSwap on the edge of triangle t from u to w, wherever that
// edge sits in t now; nothing when t no longer holds it.
void teiCheckEdge(int t, int u, int w, std::int32_t* triangles, std::int32_t* neighbours, const Mpoint3* normals,
                  std::int32_t* freeEdges, const Mpoint3* points);

// One step of a walk along the segment a->b.
enum TeiWalkKind { teiReached, teiOnCorner, teiCrossed, teiLost };
struct TeiWalk {
    TeiWalkKind kind;
    int slot;      // reached: b's corner slot; corner: that corner's slot; crossed: the edge left through
    int triangle;  // the triangle of the answer
};

struct TeiArrays {
    const Mpoint3* points;
    const std::int32_t* triangles;
    const std::int32_t* neighbours;
    const std::int32_t* freeEdges;
    const Mpoint3* normals;
    int count;
};

// At a: turns around a from the given triangle (which has a as a corner)
// until the segment's direction lies between the triangle's edges at a.
TeiWalk teFirstCrossedEdge(int a, int b, int triangle, const TeiArrays& arrays);
// After leaving triangle through slot: the step in the triangle beyond.
TeiWalk teNextCrossedEdge(int a, int b, int triangle, int slot, const TeiArrays& arrays);

// teIsConvexQuad: 0 when swapping the edge at slot s of t (shared with n
// at its slot s2) gives a strictly convex quadrilateral's other diagonal;
// 1 or -1 when a corner is not convex; 2 when the pair is not coplanar.
int teIsConvexQuad(int t, int s, int n, int s2, const TeiArrays& arrays);

// Keeps what an operation could not do (the first since teClearTroubles)
// for the caller, which fails its run on it; nothing is printed or shown.
void teiTrouble(const char* text);
