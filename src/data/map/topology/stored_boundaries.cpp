// One polygon boundary rebuilt from a stored list of arcs: the list is
// already a closed chain, so only its direction has to be found.
#include <cstdlib>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/messages.h"

namespace {

// The arc's points, reversed when asked, appended to the ring.
void appendArcPoints(const FeatureArc* arc, bool reversed, std::vector<Mpoint3>& ring) {
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(arc, &points, &count);
    if (!points) return;
    for (int i = 0; i < count; ++i) ring.push_back(points[reversed ? count - 1 - i : i]);
    std::free(points);
}

double ringArea(const Mpoint3* ring, int count) { return count < 3 ? 0.0 : gmComputeSignedArea2D(ring, count); }

// Sets each arc's buildFlags to its walk direction. A polygon lies on the
// right of its boundary: clockwise outside, counter-clockwise in a hole.
void setDirections(FeatureArc** arcs, int count, bool hole) {
    FeatureArc* first = arcs[0];
    if (count == 1) {
        // The arc's own points are the ring: a polygon of one arc (every
        // parcel apart from the others) takes no copy of them.
        Mpoint3* points = nullptr;
        int n = 0;
        feGetArcMpoints(first, &points, &n);
        const double area = points ? ringArea(points, n) : 0.0;
        std::free(points);
        first->buildFlags = (hole ? area > 0.0 : area < 0.0) ? 0 : 1;
        return;
    }
    FeaturePoint* at = nullptr;
    if (count == 2) {
        std::vector<Mpoint3> ring;
        appendArcPoints(first, false, ring);
        appendArcPoints(arcs[1], first->endNode != arcs[1]->beginNode, ring);
        const double area = ringArea(ring.data(), static_cast<int>(ring.size()));
        at = (hole ? area > 0.0 : area < 0.0) ? first->beginNode : first->endNode;
    } else {
        const FeatureArc* second = arcs[1];
        const bool touchesBegin = second->beginNode == first->beginNode || second->endNode == first->beginNode;
        at = touchesBegin ? first->endNode : first->beginNode;
    }
    for (int i = 0; i < count; ++i) {
        FeatureArc* arc = arcs[i];
        const int end = arc->beginNode == at ? 0 : 1;
        arc->buildFlags = end;
        at = end == 0 ? arc->endNode : arc->beginNode;
    }
}

// The arcs' sides in order, each on the side its direction gives.
PolygonSide* linkSides(FeaturePoly* polygon, FeatureArc** arcs, int count) {
    PolygonSide* first = nullptr;
    PolygonSide* last = nullptr;
    for (int i = 0; i < count; ++i) {
        FeatureArc* arc = arcs[i];
        const int direction = arc->buildFlags ? 1 : 0;
        PolygonSide& side = arc->sides[direction == 0 ? 1 : 0];
        side = {polygon, arc, static_cast<BYTE>(direction), nullptr};
        (last ? last->next : first) = &side;
        last = &side;
    }
    return first;
}

bool usable(const Coverage* coverage, const FeaturePoly* polygon, FeatureArc* const* arcs, int count) {
    if (!coverage || !polygon || !arcs || count < 1) return false;
    for (int i = 0; i < count; ++i)
        if (!arcs[i]) return false;
    return true;
}

}  // namespace

void feBuildPolygonFromArcs(Coverage* coverage, FeaturePoly* polygon, FeatureArc** arcs, int count) {
    if (!usable(coverage, polygon, arcs, count)) return;
    setDirections(arcs, count, false);
    PolygonSide* chain = linkSides(polygon, arcs, count);
    PolygonSide** tail = &polygon->outer;
    while (*tail) tail = &(*tail)->next;
    *tail = chain;
}

void feBuildInsidePolygonFromArcs(Coverage* coverage, FeaturePoly* polygon, FeatureArc** arcs, int count) {
    if (!usable(coverage, polygon, arcs, count)) return;
    setDirections(arcs, count, true);
    auto* hole = utNew<PolygonHole>();
    if (!hole) {
        gnOutOfMemory("feBuildInsidePolygonFromArcs");
        return;
    }
    hole->first = linkSides(polygon, arcs, count);
    hole->next = polygon->holes;
    polygon->holes = hole;
}
