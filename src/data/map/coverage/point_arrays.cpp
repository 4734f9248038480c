// Arcs and polygons as point arrays, label points, lengths and areas.
#include "data/map/coverage/point_arrays.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "foundation/messages.h"

namespace {

// Flattens arcs and polygon boundaries, kept as linked records, into arrays, and derives label
// points, lengths, areas, extents and hits from the geometry. One template lists an arc from begin
// to end node, another joins the arcs of a boundary into an open ring, and both can yield
// coordinate copies or pointers to the live records. The polygon computations build their rings,
// read them and free them before returning, while the getters hand the arrays to the caller. An
// array output is nulled before the walk begins, so a failure on the way leaves null there.
Mpoint3 asPoint(const FeaturePoint* p, Mpoint3*) { return {p->x, p->y, p->z}; }
// The second parameter is never read: its type picks the overload, as C++ cannot overload on the
// return type alone. This one yields the live record, so a write through the array changes the
// coverage.
FeaturePoint* asPoint(const FeaturePoint* p, FeaturePoint**) { return const_cast<FeaturePoint*>(p); }

// Begin node, vertices, end node; the array starts at 20 and doubles.
template <class P>
void arcPoints(const FeatureArc* arc, P** out, int* count, const char* name) {
    *out = nullptr;
    *count = 0;
    if (!arc) return;
    int capacity = 20;
    P* points = static_cast<P*>(utMalloc(sizeof(P) * capacity));
    if (!points) {
        gnOutOfMemory((std::string(name) + " 1").c_str());
        return;
    }
    int n = 0;
    auto add = [&](const FeaturePoint* p) {
        if (n == capacity) {
            // points is replaced only after success, so the failure branch below still holds the
            // old block to free.
            P* grown = static_cast<P*>(utRealloc(points, sizeof(P) * capacity * 2));
            if (!grown) return false;
            points = grown;
            capacity *= 2;
        }
        points[n++] = asPoint(p, static_cast<P*>(nullptr));
        return true;
    };
    // A missing begin or end node counts as failure as well: the result is the whole arc or
    // nothing.
    bool ok = arc->beginNode && add(arc->beginNode);
    for (const ArcVertex* v = arc->vertices; ok && v; v = v->next) ok = add(v->vertex);
    ok = ok && arc->endNode && add(arc->endNode);
    if (!ok) {
        std::free(points);
        // With a node missing, the failure is not one of memory, so it stays silent.
        if (arc->beginNode && arc->endNode) gnOutOfMemory((std::string(name) + " 2").c_str());
        return;
    }
    *out = points;
    *count = n;
}

// A boundary chain as one open ring: each arc gives its points but the
// last in walking order, straight from its records. A chain longer than
// the sides its coverage has is corrupt and ends there. The ring grows by
// doubling: a polygon's ring is made for every label point, area and
// drawing, and growing it arc by arc cost a copy each time.
template <class P>
bool ringOf(const PolygonSide* first, const Coverage* coverage, P** ring, int* count) {
    *ring = nullptr;
    *count = 0;
    int capacity = 0;
    const auto add = [&](const FeaturePoint* p) {
        if (*count == capacity) {
            // Capacities run 16, 32, 64 and so on; the first call starts from the null ring, which
            // the reallocation treats as a fresh block.
            const int wanted = capacity ? 2 * capacity : 16;
            P* grown = static_cast<P*>(utRealloc(*ring, sizeof(P) * static_cast<std::size_t>(wanted)));
            if (!grown) return false;
            *ring = grown;
            capacity = wanted;
        }
        (*ring)[(*count)++] = asPoint(p, static_cast<P*>(nullptr));
        return true;
    };
    const auto fail = [&] {
        std::free(*ring);
        *ring = nullptr;
        *count = 0;
        return false;
    };
    // Every arc has two sides, so with 3 arcs a sound chain has at most 6 cells and the walk stops
    // after 8, even when the cells are linked in a circle.
    long bound = coverage ? 2L * coverage->arcs.count + 2 : 1L << 40;
    for (const PolygonSide* side = first; side && bound-- > 0; side = side->next) {
        const FeatureArc* arc = side->arc;
        if (!arc) continue;
        // An arc without both nodes has no points: the ring cannot be had.
        if (!arc->beginNode || !arc->endNode) return fail();
        // The last point is left out because the next arc in the chain starts with it. An arc A,
        // v1, v2, B gives A, v1, v2 when walked forward and B, v2, v1 when reversed.
        if (side->reversed == 0) {
            if (!add(arc->beginNode)) return fail();
            for (const ArcVertex* v = arc->vertices; v; v = v->next)
                if (!add(v->vertex)) return fail();
        } else {
            // The arc keeps only the first vertex cell, so the last one is looked up before
            // walking back through prev. Without vertices it stays null and the end node alone is
            // added.
            const ArcVertex* last = arc->vertices;
            while (last && last->next) last = last->next;
            if (!add(arc->endNode)) return fail();
            for (const ArcVertex* v = last; v; v = v->prev)
                if (!add(v->vertex)) return fail();
        }
    }
    // A null chain, such as the outer boundary of the universal polygon, also ends here: a null
    // ring with count 0 is a success, not a failure.
    return true;
}

// Builds the outer ring and one ring per hole, all or nothing: the caller's pointer is set only
// once each ring is complete. The result goes back through freeRings, which knows its nested
// blocks.
template <class Arrays, class Ring, class P>
void polygonRings(const FeaturePoly* polygon, Arrays** out, const char* name) {
    *out = nullptr;
    if (!polygon) return;
    // The names of the report are made only for one.
    const char* const outside = " (outside poly)";
    const char* const inside = " (inside poly)";
    auto* arrays = static_cast<Arrays*>(utCalloc(1, sizeof(Arrays)));
    if (!arrays) {
        gnOutOfMemory((std::string(name) + outside).c_str());
        return;
    }
    // Can run at any stage, since the zeroed record makes parts not yet built null pointers or a
    // zero count.
    auto fail = [&](const char* what) {
        for (int i = 0; i < arrays->holeCount; ++i) std::free(arrays->holes[i].points);
        std::free(arrays->holes);
        std::free(arrays->outer);
        std::free(arrays);
        gnOutOfMemory((std::string(name) + what).c_str());
    };
    if (!ringOf<P>(polygon->outer, polygon->coverage, &arrays->outer, &arrays->outerCount)) return fail(outside);
    for (const PolygonHole* hole = polygon->holes; hole; hole = hole->next) {
        auto* grown = static_cast<Ring*>(utRealloc(arrays->holes, sizeof(Ring) * (arrays->holeCount + 1)));
        if (!grown) return fail(inside);
        arrays->holes = grown;
        // The hole is counted and cleared before its ring is filled, so that fail, which frees the
        // points of holeCount entries, never reads an unset pointer.
        Ring& ring = arrays->holes[arrays->holeCount++];
        ring = {0, nullptr};
        if (!ringOf<P>(hole->first, polygon->coverage, &ring.points, &ring.count)) return fail(inside);
    }
    *out = arrays;
}

// Frees from the inside out, as the hole array holds the pointers to the hole points. The caller's
// pointer is then nulled, so a second call does nothing.
template <class Arrays>
void freeRings(Arrays** arrays) {
    if (!arrays || !*arrays) return;
    for (int i = 0; i < (*arrays)->holeCount; ++i) std::free((*arrays)->holes[i].points);
    std::free((*arrays)->holes);
    std::free((*arrays)->outer);
    std::free(*arrays);
    *arrays = nullptr;
}

double planDistance(const Mpoint3& a, const Mpoint3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void feGetArcMpoints(const FeatureArc* arc, Mpoint3** points, int* count) {
    if (points && count) arcPoints(arc, points, count, "feGetArcMpoints");
}

// The caller frees the array with std::free, but the points in it still belong to the coverage.
void feGetArcFpoints(const FeatureArc* arc, FeaturePoint*** points, int* count) {
    if (points && count) arcPoints(arc, points, count, "feGetArcFpoints");
}

void feGetPolygonMpointArrays(const FeaturePoly* polygon, PolygonPointArrays** arrays) {
    if (arrays) polygonRings<PolygonPointArrays, MpointArray, Mpoint3>(polygon, arrays, "feGetPolygonMpointArrays");
}

void feGetPolygonFpointArrays(const FeaturePoly* polygon, PolygonFpointArrays** arrays) {
    if (arrays)
        polygonRings<PolygonFpointArrays, FpointArray, FeaturePoint*>(polygon, arrays, "feGetPolygonFpointArrays");
}

void feFreePolygonPointArrays(PolygonPointArrays** arrays) { freeRings(arrays); }
void feFreePolygonFpointArrays(PolygonFpointArrays** arrays) { freeRings(arrays); }

// One hole as a ring of its own, to be released with feFreeMpointArray.
void feGetInsidePolygonMpoints(const PolygonHole* hole, MpointArray** out) {
    if (!out) return;
    *out = nullptr;
    if (!hole) return;
    auto* ring = static_cast<MpointArray*>(utCalloc(1, sizeof(MpointArray)));
    // The coverage is reached through the first side's polygon; it serves only to bound the walk
    // along the chain.
    const Coverage* coverage = hole->first && hole->first->polygon ? hole->first->polygon->coverage : nullptr;
    if (!ring || !ringOf(hole->first, coverage, &ring->points, &ring->count)) {
        std::free(ring);
        gnOutOfMemory("feGetInsidePolygonMpoints");
        return;
    }
    *out = ring;
}

void feFreeMpointArray(MpointArray** ring) {
    if (!ring || !*ring) return;
    std::free((*ring)->points);
    std::free(*ring);
    *ring = nullptr;
}

// True only when the current coverage's universal polygon has at least one hole, that is, some
// outermost boundary. The caller then owns the arrays; on false the pointer is null.
bool feGetUniversalPolygonMpointArrays(PolygonPointArrays** arrays) {
    if (!arrays) return false;
    *arrays = nullptr;
    if (!currentCoverage || !currentCoverage->polys.head) return false;
    feGetPolygonMpointArrays(currentCoverage->polys.head, arrays);
    if (*arrays && (*arrays)->holeCount > 0) return true;
    feFreePolygonPointArrays(arrays);
    return false;
}

// Merges the holes into the outer ring, giving one open ring without separate holes. Each pass
// joins the nearest remaining hole by a bridge that is walked in and back out, so the bridge's end
// points occur twice.
void feGetPolygonMpoints(const FeaturePoly* polygon, Mpoint3** out, int* outCount) {
    if (!out || !outCount) return;
    *out = nullptr;
    *outCount = 0;
    // The universal polygon has no outer ring to which its holes could be joined.
    if (!polygon || polygon->id == 0) return;
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(polygon, &rings);
    if (!rings) return;
    const auto fail = [&](Mpoint3* ring, BYTE* used) {
        std::free(ring);
        std::free(used);
        feFreePolygonPointArrays(&rings);
        gnOutOfMemory("feGetPolygonMpoints");
    };
    int count = rings->outerCount;
    // At least one element is requested, so that null can only mean a failed allocation, not an
    // empty ring.
    auto* ring = static_cast<Mpoint3*>(utMalloc(sizeof(Mpoint3) * (count > 0 ? count : 1)));
    auto* used = static_cast<BYTE*>(utCalloc(rings->holeCount > 0 ? rings->holeCount : 1, 1));
    if (!ring || !used) return fail(ring, used);
    for (int i = 0; i < count; ++i) ring[i] = rings->outer[i];
    for (int pass = 0; pass < rings->holeCount; ++pass) {
        // The closest hole point to any segment of the ring so far; the
        // first found wins a tie.
        double best = 0.0;
        int bestHole = -1, bestPoint = 0, bestSegment = 0;
        for (int h = 0; h < rings->holeCount; ++h) {
            if (used[h]) continue;
            const MpointArray& hole = rings->holes[h];
            for (int k = 0; k < hole.count; ++k)
                for (int j = 0; j < count; ++j) {
                    // The modulo adds the closing segment: in a ring of 4 points, segment 3 runs
                    // from point 3 back to point 0.
                    const double d = gmDistancePointToSegment2D(ring[j], ring[(j + 1) % count], hole.points[k]);
                    if (bestHole < 0 || d < best) best = d, bestHole = h, bestPoint = k, bestSegment = j;
                }
        }
        if (bestHole < 0) break;  // the holes left have no points
        used[bestHole] = 1;
        const MpointArray& hole = rings->holes[bestHole];
        const Mpoint3& p = hole.points[bestPoint];
        const int j0 = bestSegment, j1 = (bestSegment + 1) % count;
        // The distance was measured to a segment, but the bridge must start at an existing ring
        // point, so the nearer end of that segment is taken; a tie goes to the second end.
        const int b = planDistance(ring[j0], p) < planDistance(ring[j1], p) ? j0 : j1;
        // The two extra places are for the repeated bridge ends. With 4 ring points, 3 hole
        // points, b = 1 and bestPoint = 2, the loops below copy 2, 1, 3 and 3 points, which makes
        // 9 = 4 + 3 + 2.
        const int grownCount = count + hole.count + 2;
        auto* grown = static_cast<Mpoint3*>(utMalloc(sizeof(Mpoint3) * grownCount));
        if (!grown) return fail(ring, used);
        int n = 0;
        for (int i = 0; i <= b; ++i) grown[n++] = ring[i];
        // The hole is walked once around from bestPoint and back to it, keeping its direction,
        // before the ring resumes at b.
        for (int i = bestPoint; i < hole.count; ++i) grown[n++] = hole.points[i];
        for (int i = 0; i <= bestPoint; ++i) grown[n++] = hole.points[i];
        for (int i = b; i < count; ++i) grown[n++] = ring[i];
        std::free(ring);
        // The joined hole is now part of the ring, so a later pass may bridge another hole to it
        // rather than to the outer boundary.
        ring = grown;
        count = n;
    }
    std::free(used);
    feFreePolygonPointArrays(&rings);
    if (count == 0) {
        std::free(ring);
        return;
    }
    *out = ring;
    *outCount = count;
}

// Length in plan: z is ignored. An arc lacking either node has length 0.
double feComputeArcLength(const FeatureArc* arc) {
    if (!arc || !arc->beginNode || !arc->endNode) return 0.0;
    double length = 0.0;
    const FeaturePoint* last = arc->beginNode;
    for (const ArcVertex* v = arc->vertices; v; v = v->next) {
        length += std::hypot(v->vertex->x - last->x, v->vertex->y - last->y);
        last = v->vertex;
    }
    return length + std::hypot(arc->endNode->x - last->x, arc->endNode->y - last->y);
}

// Puts the label on the arc itself, not at the mean of its points; an arc without vertices gets
// the middle of its only segment. An arc lacking a node keeps its old label point.
void feUpdateArcMidpoint(const Coverage* coverage, FeatureArc* arc) {
    if (!arc || !arc->beginNode || !arc->endNode) return;
    arc->labelPoint.z = coverage ? coverage->elevation : 0.0;
    if (!arc->vertices) {
        arc->labelPoint.x = (arc->beginNode->x + arc->endNode->x) / 2.0;
        arc->labelPoint.y = (arc->beginNode->y + arc->endNode->y) / 2.0;
        return;
    }
    // Weighted by squared segment lengths: where their running sum reaches
    // half of their total.
    auto squared = [](const FeaturePoint* a, const FeaturePoint* b) {
        const double dx = b->x - a->x, dy = b->y - a->y;
        return dx * dx + dy * dy;
    };
    double total = 0.0;
    const FeaturePoint* last = arc->beginNode;
    for (const ArcVertex* v = arc->vertices; v; v = v->next) total += squared(last, v->vertex), last = v->vertex;
    total += squared(last, arc->endNode);
    // For points at x = 0, 1 and 4 on a line the squares are 1 and 9, so the target is 5. The
    // first segment reaches only 1; in the second f = (5 - 1) / 9, which puts the label at x =
    // 2.33, whereas half the length would be at 2.
    const double target = total / 2.0;
    double sum = 0.0;
    const FeaturePoint* a = arc->beginNode;
    const ArcVertex* v = arc->vertices;
    while (true) {
        const FeaturePoint* b = v ? v->vertex : arc->endNode;
        const double s = squared(a, b);
        // The test on v makes the last segment end the loop even if rounding keeps the sum from
        // passing the target, and keeps v->next below from being read through null.
        if (sum + s > target || !v) {
            // When all points coincide, each square is 0; the fraction is then 0 instead of a
            // division by zero.
            const double f = s > 0.0 ? (target - sum) / s : 0.0;
            arc->labelPoint.x = a->x + f * (b->x - a->x);
            arc->labelPoint.y = a->y + f * (b->y - a->y);
            return;
        }
        sum += s;
        a = b;
        v = v->next;
    }
}

// Uses the mean of the outer ring's points, so the label leans towards densely digitised
// stretches. The universal polygon and one without an outer ring keep their label point.
void feUpdatePolygonCentroid(FeaturePoly* polygon) {
    if (!polygon || polygon->id == 0) return;
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(polygon, &rings);
    if (!rings) return;
    if (rings->outerCount > 0) {
        double x = 0.0, y = 0.0;
        for (int i = 0; i < rings->outerCount; ++i) x += rings->outer[i].x, y += rings->outer[i].y;
        x /= rings->outerCount;
        y /= rings->outerCount;
        // The mean can fall outside a concave ring or into a hole. A result of -1 is taken as
        // outside, so the outer ring must not give it and every hole must.
        bool moved = gmPointInPolygon2D(rings->outer, rings->outerCount, x, y) == -1;
        for (int h = 0; h < rings->holeCount && !moved; ++h)
            moved = gmPointInPolygon2D(rings->holes[h].points, rings->holes[h].count, x, y) != -1;
        // The fallback is the ring's first point, which lies on the boundary.
        if (moved) x = rings->outer[0].x, y = rings->outer[0].y;
        polygon->labelPoint = {x, y, currentCoverage ? currentCoverage->elevation : 0.0};
    }
    feFreePolygonPointArrays(&rings);
}

// The outer ring's area less that of the holes. Absolute values are needed because holes run
// against the outer boundary and their signed areas have the opposite sign.
double feComputePolygonArea(const FeaturePoly* polygon) {
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(polygon, &rings);
    if (!rings) return 0.0;
    double area = std::fabs(gmComputeSignedArea2D(rings->outer, rings->outerCount));
    for (int h = 0; h < rings->holeCount; ++h)
        area -= std::fabs(gmComputeSignedArea2D(rings->holes[h].points, rings->holes[h].count));
    feFreePolygonPointArrays(&rings);
    return area;
}

// Only the outer ring counts, as holes lie within it. With no outer points, min stays at 1e37 and
// max at -1e37, so min > max marks an empty extent.
void feGetPolygonExtents(const FeaturePoly* polygon, Mpoint3* min, Mpoint3* max) {
    if (!min || !max) return;
    *min = {1e37, 1e37, 1e37};
    *max = {-1e37, -1e37, -1e37};
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(polygon, &rings);
    if (!rings) return;
    for (int i = 0; i < rings->outerCount; ++i) {
        const Mpoint3& p = rings->outer[i];
        min->x = std::fmin(min->x, p.x), min->y = std::fmin(min->y, p.y), min->z = std::fmin(min->z, p.z);
        max->x = std::fmax(max->x, p.x), max->y = std::fmax(max->y, p.y), max->z = std::fmax(max->z, p.z);
    }
    feFreePolygonPointArrays(&rings);
}

// Searches the current coverage and falls back to its universal polygon when no other one holds
// the point. A point on an outer boundary counts as held unless the test returns -1.
FeaturePoly* feFindPolygonContainingPoint(double x, double y) {
    if (!currentCoverage) return nullptr;
    FeaturePoly* universal = currentCoverage->polys.head;
    FeaturePoly* found = universal;
    double best = 1e37;
    for (FeaturePoly* p = universal ? universal->next : nullptr; p; p = p->next) {
        if (!p->outer) continue;
        PolygonPointArrays* rings = nullptr;
        feGetPolygonMpointArrays(p, &rings);
        if (!rings) continue;
        // Holes are not tested here. A point in a polygon that fills another's hole is inside both
        // outer rings, and the smaller area below picks the inner one.
        if (rings->outerCount > 0 && gmPointInPolygon2D(rings->outer, rings->outerCount, x, y) != -1) {
            const double area = std::fabs(gmComputeSignedArea2D(rings->outer, rings->outerCount));
            if (area < best) best = area, found = p;
        }
        feFreePolygonPointArrays(&rings);
    }
    return found;
}

// Compares record addresses, not coordinates, and looks only at vertex cells, not at beginNode or
// endNode. Each call walks the arcs from the head until a match.
FeatureArc* feFindArcWithVertex(const FeatureArcList* arcs, const FeaturePoint* vertex) {
    if (!arcs || !vertex) return nullptr;
    for (FeatureArc* arc = arcs->head; arc; arc = arc->next)
        for (const ArcVertex* v = arc->vertices; v; v = v->next)
            if (v->vertex == vertex) return arc;
    return nullptr;
}
