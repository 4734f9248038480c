#include "tin/tin_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "foundation/fancheck.h"
#include "foundation/predicates.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"

namespace {

int idOf(const TinVertex* v) { return v ? static_cast<int>(v->id) : 0; }

inline int turn(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return gmOrient2D(a->x, a->y, b->x, b->y, c->x, c->y);
}

// The corner index of a link within its triangle, or -1 when the link is
// not one of the triangle's own.
int linkIndex(const TriangleCornerLink* link) {
    const TinTriangle* t = link->triangle;
    if (!t) return -1;
    for (int k = 0; k < 3; ++k)
        if (link == &t->cornerLinks[k]) return k;
    return -1;
}

// For u, v, w on one line: v lies between u and w.
bool between(const TinVertex* u, const TinVertex* v, const TinVertex* w) {
    const double along = (v->x - u->x) * (w->x - u->x) + (v->y - u->y) * (w->y - u->y);
    const double beyond = (w->x - v->x) * (w->x - u->x) + (w->y - v->y) * (w->y - u->y);
    return along > 0.0 && beyond > 0.0;
}

using Edge = std::pair<const TinVertex*, const TinVertex*>;

// The boundary edges (each from its start, the triangles on its right) as
// one convex loop round the hull.
std::string checkConvexLoop(std::vector<Edge>& boundary) {
    if (boundary.size() < 3) return "the triangles have no boundary round them";
    std::sort(boundary.begin(), boundary.end());
    for (std::size_t i = 1; i < boundary.size(); ++i)
        if (boundary[i].first == boundary[i - 1].first)
            return gnFormatText("the boundary meets itself at vertex %d", idOf(boundary[i].first));
    auto following = [&](const TinVertex* v) -> const TinVertex* {
        auto at = std::lower_bound(boundary.begin(), boundary.end(), Edge{v, nullptr});
        return at != boundary.end() && at->first == v ? at->second : nullptr;
    };
    // The loop in order, from any of its vertices.
    std::vector<const TinVertex*> loop;
    const TinVertex* start = boundary.front().first;
    for (const TinVertex* v = start;;) {
        loop.push_back(v);
        v = following(v);
        if (!v) return gnFormatText("the boundary breaks off at vertex %d", idOf(loop.back()));
        if (v == start) break;
        if (loop.size() > boundary.size()) return "the boundary does not close";
    }
    if (loop.size() != boundary.size()) return "the boundary is more than one loop";
    const std::size_t n = loop.size();
    int eastward = 0;  // how often the direction turns through +x
    for (std::size_t i = 0; i < n; ++i) {
        const TinVertex *u = loop[(i + n - 1) % n], *v = loop[i], *w = loop[(i + 1) % n];
        const int t = turn(u, v, w);
        // Clockwise round the triangles: every corner turns right or runs on.
        if (t > 0 || (t == 0 && !between(u, v, w)))
            return gnFormatText("the boundary is not convex at vertex %d", idOf(v));
        // Turning right by less than half a turn, the direction passes +x
        // exactly when it goes from pointing up to not pointing up.
        if (v->y > u->y && w->y <= v->y) ++eastward;
    }
    if (eastward != 1) return "the boundary winds round more than once";
    return std::string();
}

}  // namespace

std::string tnCheckTriangulation(const VertexList* vertices, TriangleList* triangles,
                                 const TinCheckOptions& options) {
    const long triangleCount = triangles->count;
    long seen = 0;
    // The corners of the triangle some way down the list are asked for
    // early: vertices lie all over memory.
    const TinTriangle* ahead = triangles->first;
    for (int i = 0; i < 8 && ahead; ++i) ahead = ahead->next;
    for (TinTriangle* t = triangles->first; t; t = t->next) {
        if (++seen > triangleCount) return "the triangle list is longer than its count";
        if (ahead) {
            for (const TinVertex* c : ahead->corners) __builtin_prefetch(c);
            ahead = ahead->next;
        }
        const TinVertex* a = t->corners[0];
        const TinVertex* b = t->corners[1];
        const TinVertex* c = t->corners[2];
        if (!a || !b || !c || a == b || b == c || c == a)
            return gnFormatText("triangle %d does not have three distinct corners", t->id);
        // Clockwise seen from above: the exact turn is negative.
        if (turn(a, b, c) >= 0)
            return gnFormatText("triangle %d (vertices %d, %d, %d) is flat or turned over", t->id, idOf(a), idOf(b),
                                idOf(c));
        // Whether each corner covers +x, counter-clockwise from the corner
        // before it (bit k for corner k), read again round each vertex:
        // the corners are at hand here, where the fans would fetch them
        // from all over memory.
        const TinVertex* corner[3] = {a, b, c};
        t->workMark = 0;
        for (int k = 0; k < 3; ++k)
            if (gmFanCoversEast(corner[k]->y, corner[trPrevIndex(k)]->y, corner[trNextIndex(k)]->y))
                t->workMark |= static_cast<std::uint8_t>(1u << k);
    }
    if (seen != triangleCount) return "the triangle list is shorter than its count";

    std::vector<const TinVertex*> aside(options.setAside.begin(), options.setAside.end());
    std::sort(aside.begin(), aside.end());
    // The fans are gathered for a batch of vertices at a time, their chains
    // walked side by side: links lie all over memory, and fetching several
    // chains' links together overlaps the waits for them.
    constexpr int kBatch = 16;
    struct Fan {
        const TinVertex* vertex;
        const TriangleCornerLink* link;
        std::vector<GmFanTriangle> triangles;
    };
    std::array<Fan, kBatch> fans{};
    std::vector<const void*> leaving;
    std::vector<Edge> boundary;
    long links = 0, listed = 0, used = 0;
    for (const TinVertex* next = vertices->first; next;) {
        int batch = 0;
        for (; batch < kBatch && next; ++batch, next = next->next) {
            if (++listed > vertices->count) return "the vertex list is longer than its count";
            fans[batch].vertex = next;
            fans[batch].link = next->triangles;
            fans[batch].triangles.clear();
            if (next->triangles) __builtin_prefetch(next->triangles);
        }
        for (bool more = true; more;) {
            more = false;
            for (int i = 0; i < batch; ++i) {
                Fan& f = fans[i];
                const TriangleCornerLink* link = f.link;
                if (!link) continue;
                if (++links > 3 * triangleCount)
                    return gnFormatText("the triangle chain of vertex %d does not end", idOf(f.vertex));
                const int k = linkIndex(link);
                if (k < 0 || link->triangle->corners[k] != f.vertex)
                    return gnFormatText("the triangle chain of vertex %d holds a triangle it is no corner of",
                                        idOf(f.vertex));
                // Clockwise the triangle runs v, next, prev: counter-clockwise
                // v, prev, next.
                TinTriangle* t = link->triangle;
                const bool east = (t->workMark >> k) & 1u;
                t->workMark = static_cast<std::uint8_t>(t->workMark & ~(1u << k));
                f.triangles.push_back({t->corners[trPrevIndex(k)], t->corners[trNextIndex(k)], east});
                f.link = link->next;
                if (f.link) {
                    __builtin_prefetch(f.link);
                    more = true;
                }
            }
        }
        for (int i = 0; i < batch; ++i) {
            const TinVertex* v = fans[i].vertex;
            if (fans[i].triangles.empty()) {
                if (options.everyVertexUsed && !std::binary_search(aside.begin(), aside.end(), v))
                    return gnFormatText("vertex %d is in no triangle", idOf(v));
                continue;
            }
            ++used;
            leaving.clear();
            bool interior = false;
            switch (gmCheckFan(fans[i].triangles, &interior, options.convexHull ? &leaving : nullptr)) {
            case GmFanFault::none: break;
            case GmFanFault::repeatedEdge:
                return gnFormatText("an edge at vertex %d belongs to two triangles on the same side", idOf(v));
            case GmFanFault::openBoundary: return gnFormatText("the boundary at vertex %d does not close", idOf(v));
            case GmFanFault::overlap: return gnFormatText("the triangles round vertex %d overlap", idOf(v));
            }
            // A boundary edge runs from v to the corner after it, the
            // triangle on its right.
            for (const void* to : leaving) boundary.emplace_back(v, static_cast<const TinVertex*>(to));
        }
    }
    if (listed != vertices->count) return "the vertex list is shorter than its count";
    if (links != 3 * triangleCount) return "a triangle has a corner outside the vertex list or outside its chain";
    if (options.convexHull) {
        std::string problem = checkConvexLoop(boundary);
        if (!problem.empty()) return problem;
        // A disc: vertices - edges + triangles = 1, each interior edge
        // counted from both its triangles.
        const long edges = (3 * triangleCount + static_cast<long>(boundary.size())) / 2;
        if (used - edges + triangleCount != 1) return "the triangles do not form one piece without holes";
    }
    return std::string();
}
