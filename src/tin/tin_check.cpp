#include "tin/tin_check.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/fancheck.h"
#include "foundation/predicates.h"
#include "tin/tin.h"
#include "toolkit/services/messages.h"

namespace {

int idOf(const TinVertex* v) { return v ? static_cast<int>(v->id) : 0; }

int turn(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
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

int sign(double d) { return (d > 0.0) - (d < 0.0); }

// For collinear u, v, w: v - u and w - v point the same way (compared by
// the exact signs of their components, not by a rounded dot product).
bool sameDirection(const TinVertex* u, const TinVertex* v, const TinVertex* w) {
    return sign(v->x - u->x) == sign(w->x - v->x) && sign(v->y - u->y) == sign(w->y - v->y);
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
    const TinVertex* start = boundary.front().first;
    const TinVertex* u = start;
    const TinVertex* v = boundary.front().second;
    std::size_t steps = 1;
    int eastward = 0;  // how often the direction turns through +x
    for (;;) {
        const TinVertex* w = following(v);
        if (!w) return gnFormatText("the boundary breaks off at vertex %d", idOf(v));
        const int t = turn(u, v, w);
        // Clockwise round the triangles: every corner turns right or runs on.
        if (t > 0 || (t == 0 && !sameDirection(u, v, w)))
            return gnFormatText("the boundary is not convex at vertex %d", idOf(v));
        // Turning right by less than half a turn, the direction passes +x
        // exactly when it goes from pointing up to not pointing up.
        if (v->y > u->y && w->y <= v->y) ++eastward;
        if (v == start) break;
        if (++steps > boundary.size()) return "the boundary does not close";
        u = v;
        v = w;
    }
    if (steps != boundary.size()) return "the boundary is more than one loop";
    if (eastward != 1) return "the boundary winds round more than once";
    return std::string();
}

}  // namespace

std::string tnCheckTriangulation(const VertexList* vertices, const TriangleList* triangles,
                                 const TinCheckOptions& options) {
    const long triangleCount = triangles->count;
    long seen = 0;
    for (const TinTriangle* t = triangles->first; t; t = t->next) {
        if (++seen > triangleCount) return "the triangle list is longer than its count";
        const TinVertex* a = t->corners[0];
        const TinVertex* b = t->corners[1];
        const TinVertex* c = t->corners[2];
        if (!a || !b || !c || a == b || b == c || c == a)
            return gnFormatText("triangle %d does not have three distinct corners", t->id);
        // Clockwise seen from above: the exact turn is negative.
        if (turn(a, b, c) >= 0)
            return gnFormatText("triangle %d (vertices %d, %d, %d) is flat or turned over", t->id, idOf(a), idOf(b),
                                idOf(c));
    }
    if (seen != triangleCount) return "the triangle list is shorter than its count";

    std::vector<const TinVertex*> aside(options.setAside.begin(), options.setAside.end());
    std::sort(aside.begin(), aside.end());
    std::vector<GmFanTriangle> fan;
    std::vector<const void*> leaving;
    std::vector<Edge> boundary;
    long links = 0, listed = 0, used = 0;
    for (const TinVertex* v = vertices->first; v; v = v->next) {
        if (++listed > vertices->count) return "the vertex list is longer than its count";
        fan.clear();
        for (const TriangleCornerLink* link = v->triangles; link; link = link->next) {
            if (++links > 3 * triangleCount)
                return gnFormatText("the triangle chain of vertex %d does not end", idOf(v));
            const int k = linkIndex(link);
            if (k < 0 || link->triangle->corners[k] != v)
                return gnFormatText("the triangle chain of vertex %d holds a triangle it is no corner of", idOf(v));
            // Clockwise the triangle runs v, next, prev: counter-clockwise
            // v, prev, next.
            const TinVertex* next = link->triangle->corners[trNextIndex(k)];
            const TinVertex* prev = link->triangle->corners[trPrevIndex(k)];
            fan.push_back({prev, next, prev->y, next->y});
        }
        if (fan.empty()) {
            if (options.everyVertexUsed && !std::binary_search(aside.begin(), aside.end(), v))
                return gnFormatText("vertex %d is in no triangle", idOf(v));
            continue;
        }
        ++used;
        leaving.clear();
        bool interior = false;
        switch (gmCheckFan(v->y, fan, &interior, options.convexHull ? &leaving : nullptr)) {
        case GmFanFault::none: break;
        case GmFanFault::repeatedEdge:
            return gnFormatText("an edge at vertex %d belongs to two triangles on the same side", idOf(v));
        case GmFanFault::openBoundary: return gnFormatText("the boundary at vertex %d does not close", idOf(v));
        case GmFanFault::overlap: return gnFormatText("the triangles round vertex %d overlap", idOf(v));
        }
        // A boundary edge runs from v to the corner after it, the triangle
        // on its right.
        for (const void* to : leaving) boundary.emplace_back(v, static_cast<const TinVertex*>(to));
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
