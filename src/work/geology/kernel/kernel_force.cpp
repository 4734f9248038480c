// Walking along a segment through the triangles, and forcing a polyline of
// existing points into them as edges.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "work/geology/kernel/kernel.h"
#include "work/geology/kernel/kernel_internal.h"
#include "foundation/messages.h"

namespace {

// Bounds the turning round one corner in teFirstCrossedEdge: a closed ring of triangles where no
// edge qualifies has no border to stop at, so without the bound the loop would not end.
constexpr int kTurnLimit = 1 << 16;

// Dot product of a->p and a->b, not normalised, so only its sign is of use: positive means p lies
// ahead of a, zero is square to the segment or a itself.
double forward(const Mpoint3& a, const Mpoint3& b, const Mpoint3& p) {
    return (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y) + (p.z - a.z) * (b.z - a.z);
}

// A corner q of the current triangle that lies on the segment's line, ahead
// of a and not farther from b than a is.
bool onSegment(const Mpoint3& a, const Mpoint3& b, const Mpoint3& q, double distance, const Mpoint3& normal) {
    // With a=(0,0) and b=(10,0), q=(4,0) gives forward 40 and squared distance 36 against 100, so
    // it is accepted; q=(-4,0) gives -40 and is refused.
    return std::fabs(distance) < teTolerance && forward(a, b, q) > 0.0 &&
           teProjectedDistanceSquared(q, b, normal) <= teProjectedDistanceSquared(a, b, normal);
}

}  // namespace

// Turns round corner a, triangle by triangle, until the side facing a is the one the segment
// leaves through. Slots in the result are 1-based: slot s names corner v[s-1], or for teiCrossed
// the edge v[s-1]->v[s%3]. The triangle is filled in even for teiLost, so a caller can go on from
// there.
TeiWalk teFirstCrossedEdge(int a, int b, int triangle, const TeiArrays& r) {
    const Mpoint3& A = r.points[a];
    const Mpoint3& B = r.points[b];
    const int origin = triangle;
    int t = triangle;
    int direction = 0;  // 1 clockwise (across a->P), -1 the other way; chosen at the first turn
    bool reversed = false;
    for (int steps = 0; steps < kTurnLimit; ++steps) {
        // Crossing an edge that ends in a keeps a as a corner, so the search is needed only when
        // the starting triangle does not hold a.
        int c = teiCorner(r.triangles, t, a);
        if (c < 0) {
            int found = 0;
            if (!teFindVertexTriangle(a, t, &found, r.points, r.triangles, r.neighbours, r.freeEdges, r.normals,
                                      r.count))
                return {teiLost, 0, t};
            t = found;
            c = teiCorner(r.triangles, t, a);
        }
        const std::int32_t* v = r.triangles + 3 * t;
        const int cp = (c + 1) % 3, cq = (c + 2) % 3;
        const int P = v[cp], Q = v[cq];
        if (P == b) return {teiReached, cp + 1, t};
        if (Q == b) return {teiReached, cq + 1, t};
        const Mpoint3& n = r.normals[t];
        const double dP = teEdgeDistance(A, B, n, r.points[P]);
        const double dQ = teEdgeDistance(A, B, n, r.points[Q]);
        if (onSegment(A, B, r.points[P], dP, n)) return {teiOnCorner, cp + 1, t};
        if (onSegment(A, B, r.points[Q], dQ, n)) return {teiOnCorner, cq + 1, t};
        // Seen from a, P is the right-hand corner and Q the left-hand one, so the segment leaves
        // between them when dP is not positive and dQ not negative. For A=(0,0), B=(10,0),
        // P=(4,-3), Q=(4,2) the distances are -3 and 2: crossed. A corner exactly on the line
        // counts only if it is ahead of a.
        if (dP <= 0.0 && dQ >= 0.0 && !(dP == 0.0 && forward(A, B, r.points[P]) <= 0.0) &&
            !(dQ == 0.0 && forward(A, B, r.points[Q]) <= 0.0))
            return {teiCrossed, cp + 1, t};
        // The direction is chosen once and then kept; choosing again in each triangle could send
        // the walk back and forth between two of them.
        if (direction == 0) direction = dP > 0.0 ? 1 : -1;
        // Clockwise crosses the edge a->P, the other way the edge Q->a.
        const int slot = direction > 0 ? c : cq;
        const int e = r.neighbours[3 * t + slot];
        // A border ends the fan on this side, so the walk starts again from the first triangle the
        // other way. A second border means both sides are used up.
        if (e == 0) {
            if (reversed) break;
            reversed = true;
            direction = -direction;
            t = origin;
            continue;
        }
        // The sign of an entry is dropped, so the walk also passes over edges that markEdge has
        // made negative.
        t = teiAbs(e) - 1;
    }
    return {teiLost, 0, t};
}

// Steps over edge `slot` (1-based) into the neighbour and picks the side by which the segment
// leaves it. Expects that edge to run from the right of the segment to its left, as
// teFirstCrossedEdge returns it.
TeiWalk teNextCrossedEdge(int a, int b, int triangle, int slot, const TeiArrays& r) {
    const std::int32_t* v = r.triangles + 3 * triangle;
    const int u = v[slot - 1], w = v[slot % 3];
    const int e = r.neighbours[3 * triangle + slot - 1];
    if (e == 0) return {teiLost, 0, triangle};
    const int n = teiAbs(e) - 1;
    // The neighbour holds the shared edge in the opposite order, w->u; the corner after those two
    // is the far one, W.
    const int entry = teiSlotOf(r.triangles, n, w, u);
    if (!entry) return {teiLost, 0, triangle};
    const int cw = (entry + 1) % 3;
    const int W = r.triangles[3 * n + cw];
    if (W == b) return {teiReached, cw + 1, n};
    const Mpoint3& A = r.points[a];
    const Mpoint3& B = r.points[b];
    const double d = teEdgeDistance(A, B, r.normals[n], r.points[W]);
    if (onSegment(A, B, r.points[W], d, r.normals[n])) return {teiOnCorner, cw + 1, n};
    // With W on the left the segment leaves through u->W, otherwise through W->w, so the new edge
    // again runs from right to left. For entry 1 that is slot 2 or slot 3.
    const int next = d > 0.0 ? entry % 3 + 1 : (entry + 1) % 3 + 1;
    return {teiCrossed, next, n};
}

// Tells whether the diagonal S-R shared by t and n can be replaced by X-Y: 0 if it can, 1 if the
// corner at R is flat or reflex, -1 if the one at S is, 2 if the normals differ too much (about 8
// degrees for unit normals). With S=(0,0), R=(2,0), X=(1,1), Y=(1,-1) is 0, while Y=(3,-1) puts R
// on X-Y and gives 1.
int teIsConvexQuad(int t, int s, int n, int s2, const TeiArrays& r) {
    if (teiDot(r.normals[t], r.normals[n]) < 0.99) return 2;
    const std::int32_t* v = r.triangles + 3 * t;
    const Mpoint3& S = r.points[v[s - 1]];
    const Mpoint3& R = r.points[v[s % 3]];
    const Mpoint3& X = r.points[v[(s + 1) % 3]];
    const Mpoint3& Y = r.points[r.triangles[3 * n + (s2 + 1) % 3]];
    const Mpoint3& normal = r.normals[t];
    if (teEdgeDistance(X, Y, normal, R) < teTolerance) return 1;
    return teEdgeDistance(Y, X, normal, S) >= teTolerance ? 0 : -1;
}

namespace {

// Borrows the caller's arrays and frees nothing. A const Forcing still lets its users write
// triangles, neighbours and free edges through the pointers, and a view taken before a swap shows
// the state after it.
struct Forcing {
    const Mpoint3* points;
    std::int32_t* triangles;
    std::int32_t* neighbours;
    std::int32_t* freeEdges;
    Mpoint3* normals;
    int count;
    int mark;
    TeiArrays view() const { return {points, triangles, neighbours, freeEdges, normals, count}; }
    int cornerTriangle(int point, int start) const {
        int t = 0;
        return teFindVertexTriangle(point, start, &t, points, triangles, neighbours, freeEdges, normals, count) ? t
                                                                                                                 : -1;
    }
};

// The items must come from the malloc family, since they are grown with realloc. If that fails,
// the old block and the polyline stay as they were.
bool insertAfter(TePolyline* line, int i, int point) {
    if (line->count >= line->capacity) {
        const int grown = line->capacity + 10;
        auto* items = static_cast<std::int32_t*>(std::realloc(line->items, sizeof(std::int32_t) * grown));
        if (!items) {
            gnOutOfMemory("teForceSwap");
            return false;
        }
        line->items = items;
        line->capacity = grown;
    }
    for (int j = line->count; j > i + 1; --j) line->items[j] = line->items[j - 1];
    line->items[i + 1] = point;
    ++line->count;
    return true;
}

// The edges a segment h->k crosses, as point pairs, the last crossed first;
// false when the walk meets a point on the segment or loses its way.
bool crossedEdges(const Forcing& f, int h, int k, int* start, std::vector<std::pair<int, int>>* edges) {
    const int t = f.cornerTriangle(h, *start);
    if (t < 0) return false;
    const TeiArrays r = f.view();
    TeiWalk w = teFirstCrossedEdge(h, k, t, r);
    for (int steps = 0; w.kind == teiCrossed && steps <= f.count; ++steps) {
        const std::int32_t* v = f.triangles + 3 * w.triangle;
        // Edges are kept as point pairs because swaps renumber slots and triangles while the
        // points keep their indices.
        edges->insert(edges->begin(), {v[w.slot - 1], v[w.slot % 3]});
        w = teNextCrossedEdge(h, k, w.triangle, w.slot, r);
    }
    *start = w.triangle;
    // When h-k is already an edge the list is empty and the answer is still true, so swapAway has
    // nothing to do.
    return w.kind == teiReached;
}

// Swaps the crossed edges away until none is left: false when a pass
// changes nothing or an edge is no longer found.
bool swapAway(const Forcing& f, int h, int k, std::vector<std::pair<int, int>>* edges) {
    const TeiArrays r = f.view();
    while (!edges->empty()) {
        bool changed = false;
        for (std::size_t i = 0; i < edges->size();) {
            const auto [u, w] = (*edges)[i];
            int t = 0, code = 0;
            if (teFindTriangleFromEdge(u, w, &t, &code, f.points, f.triangles, f.neighbours, f.freeEdges, f.normals,
                                       f.count) != 0)
                return false;
            const int s = code < 0 ? -code : code;
            // Zero means no neighbour, and a negative entry is what markEdge leaves on a forced
            // edge. Neither is swapped, which keeps segments forced earlier in place.
            const int e = f.neighbours[3 * t + s - 1];
            if (e <= 0) {
                ++i;
                continue;
            }
            const int n = e - 1;
            const int s2 = teiSlotWithEntry(f.neighbours, n, t + 1);
            // An edge whose quad is not convex stays in the list, since swaps of the other edges
            // may make it convex by the next pass.
            if (!s2 || teIsConvexQuad(t, s, n, s2, r) != 0) {
                ++i;
                continue;
            }
            // X and Y must be read before the swap rewrites the corners; they are the ends of the
            // new diagonal.
            const int X = f.triangles[3 * t + (s + 1) % 3], Y = f.triangles[3 * n + (s2 + 1) % 3];
            const int type = teGetSwapType(s, s2, f.freeEdges[t], f.freeEdges[n]);
            if (type < 0) {
                ++i;
                continue;
            }
            const int first = f.freeEdges[n] < f.freeEdges[t] ? n : t;
            teSwapEdge(first, first == t ? n : t, type, f.triangles, f.neighbours, f.freeEdges);
            changed = true;
            const Mpoint3& H = f.points[h];
            const Mpoint3& K = f.points[k];
            const double dX = teEdgeDistance(H, K, f.normals[t], f.points[X]);
            const double dY = teEdgeDistance(H, K, f.normals[t], f.points[Y]);
            // The new diagonal replaces the old edge in the list only if its ends lie on opposite
            // sides by more than the tolerance. With tolerance 0.0001, distances -0.5 and 0.3 keep
            // it, -0.5 and 0.00005 drop it.
            const bool stillCrossing = X != h && X != k && Y != h && Y != k &&
                                       ((dX < -teTolerance && dY > teTolerance) || (dX > teTolerance && dY < -teTolerance));
            if (stillCrossing) {
                (*edges)[i] = {X, Y};
                ++i;
            } else {
                // No step forward here: the next edge slides into position i.
                edges->erase(edges->begin() + static_cast<long>(i));
            }
        }
        // Another pass would meet the same triangles and never end. Swaps already made are not
        // undone.
        if (!changed) return false;
    }
    return true;
}

// Marks the edge h-k of triangle t (and of its neighbour) as forced.
void markEdge(const Forcing& f, int t, int code) {
    const int s = code < 0 ? -code : code;
    const int e = f.neighbours[3 * t + s - 1];
    // This, the end points and s2 are read before constrain runs, because storing a triangle may
    // turn its corners and so change its slots.
    const bool wasFree = !teiIsConstrainedSlot(f.freeEdges, t, s);
    const int n = e != 0 ? teiAbs(e) - 1 : -1;
    const int u = f.triangles[3 * t + s - 1], w = f.triangles[3 * t + s % 3];
    const int s2 = n >= 0 ? teiSlotOf(f.triangles, n, w, u) : 0;
    // Copies the whole triangle first, as teiStoreTriangle writes to the same arrays while turning
    // constrained edges to the front. If only slot 2 is constrained, corners (10,11,12) become
    // (11,12,10) with 2 free edges. Without mark only the neighbour entry changes.
    auto constrain = [&](int tri, int slot, int entry) {
        int corners[3], entries[3];
        bool constrained[3];
        for (int i = 0; i < 3; ++i) {
            corners[i] = f.triangles[3 * tri + i];
            entries[i] = f.neighbours[3 * tri + i];
            constrained[i] = teiIsConstrainedSlot(f.freeEdges, tri, i + 1);
        }
        entries[slot - 1] = entry;
        if (f.mark) constrained[slot - 1] = true;
        if (f.mark)
            teiStoreTriangle(tri, corners, entries, constrained, f.triangles, f.neighbours, f.freeEdges);
        else
            f.neighbours[3 * tri + slot - 1] = entry;
    };
    constrain(t, s, n >= 0 ? -(n + 1) : 0);
    if (n >= 0 && s2) constrain(n, s2, -(t + 1));
    for (int i = 0; i < 3; ++i)
        teCheckSwap(t, f.neighbours[3 * t + i], f.triangles, f.neighbours, f.normals, f.freeEdges, f.points);
    if (wasFree && n >= 0)
        for (int i = 0; i < 3; ++i)
            teCheckSwap(n, f.neighbours[3 * n + i], f.triangles, f.neighbours, f.normals, f.freeEdges, f.points);
}

}  // namespace

// Works in two passes: first points lying on a segment are inserted into the polyline, then each
// piece is forced as an edge. Returns 1 only when memory runs out; a segment that could not be
// forced still gives 0 and is reported through teiTrouble.
int teForceSwap(TePolyline* polyline, int* start, const Mpoint3* points, std::int32_t* triangles,
                std::int32_t* neighbours, std::int32_t* freeEdges, Mpoint3* normals, int count, int mark) {
    if (!polyline || polyline->count < 2 || count <= 0) return 0;
    const Forcing f{points, triangles, neighbours, freeEdges, normals, count, mark};
    int current = f.cornerTriangle(polyline->items[0], *start);
    if (current < 0) {
        teiTrouble("kernel: the first point of a forced polyline is no corner of any triangle");
        return 0;
    }
    const TeiArrays r = f.view();
    // Points lying on a segment split it, so that every piece crosses edges only.
    long inserted = 0;
    // An inserted point becomes the start of the next piece, so several points on one segment are
    // found in turn: 5-9 with 7 on it becomes 5-7-9, and then 7-9 is examined.
    for (int i = 0; i + 1 < polyline->count; ++i) {
        const int a = polyline->items[i], b = polyline->items[i + 1];
        if (a == b) continue;
        const int t = f.cornerTriangle(a, current);
        if (t < 0) continue;
        TeiWalk w = teFirstCrossedEdge(a, b, t, r);
        for (int steps = 0; w.kind == teiCrossed && steps <= count; ++steps)
            w = teNextCrossedEdge(a, b, w.triangle, w.slot, r);
        current = w.triangle;
        // The count of insertions is bounded by the number of triangles, so the growing polyline
        // cannot keep this loop running for ever.
        if (w.kind != teiOnCorner || ++inserted > count) continue;
        if (!insertAfter(polyline, i, triangles[3 * w.triangle + w.slot - 1])) {
            *start = current;
            return 1;
        }
    }
    for (int i = 0; i + 1 < polyline->count; ++i) {
        const int h = polyline->items[i], k = polyline->items[i + 1];
        if (h == k) continue;
        std::vector<std::pair<int, int>> edges;
        bool forced = false;
        try {
            forced = crossedEdges(f, h, k, &current, &edges) && swapAway(f, h, k, &edges);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("teForceSwap");
            *start = current;
            return 1;
        }
        int t = current, code = 0;
        // The swaps have rearranged the triangles, so h-k is looked up afresh; this also confirms
        // that it now exists as an edge.
        if (forced) forced = teFindTriangleFromEdge(h, k, &t, &code, points, triangles, neighbours, freeEdges,
                                                    normals, count) == 0;
        if (!forced) {
            teiTrouble("kernel: a segment could not be made an edge; it is left unforced");
            continue;
        }
        markEdge(f, t, code);
        current = t;
    }
    *start = current;
    return 0;
}
