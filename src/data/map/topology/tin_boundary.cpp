// The TIN's outline turned into map arcs and polygons.
#include "data/map/topology/tin_boundary.h"

#include <cmath>
#include <cstdio>

#include "data/map/coverage/coverage.h"
#include "data/map/featureedit/featureedit.h"
#include "data/map/topology/build_polygons.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/types.h"

namespace {

// The coverage's node or plain point at the vertex, or a new node there.
FeaturePoint* nodeAt(Coverage* coverage, const TinVertex* v) {
    FeaturePoint* near = nullptr;
    feFindClosestFeaturePoint(v->x, v->y, v->z, &near);
    if (near && std::hypot(near->x - v->x, near->y - v->y) < 1e-6) return near;
    FeaturePoint* node = nullptr;
    feNewFeaturePoint(coverage, &node, 'n');
    node->x = v->x, node->y = v->y, node->z = v->z;
    return node;
}

}  // namespace

void feTinBoundaryToArcs() {
    Tin* tin = tnActiveTin;
    if (!tin) {
        gnMessage(mkInformation, "There is no TIN in memory!");
        return;
    }
    Coverage* coverage = currentCoverage;
    if (!coverage || coverage->nodes.head || coverage->points.head) {
        Coverage* made = nullptr;
        feNewFeatureCoverage(&made);
        if (!made) return;
        currentCoverage = made;
        coverage = made;
    }
    std::snprintf(coverage->name, sizeof coverage->name, "%s TIN Boundary", tin->name);
    const BYTE defaultArc = defaultAttKinds.arc;
    for (TinTriangle* t = tin->triangles.first; t; t = t->next)
        for (int i = 0; i < 3; ++i) {
            if (trGetAdjacentTriangle(t, i)) continue;
            const int j = trNextIndex(i);
            FeaturePoint* a = nodeAt(coverage, t->corners[i]);
            FeaturePoint* b = nodeAt(coverage, t->corners[j]);
            // The same node twice, two nodes joined already, or a stream arc
            // that would close on itself: the edge gives no arc.
            if (FeatureArc* arc = feCreateArcBetweenNodes(coverage, a, b)) arc->selected = 1;
        }
    defaultAttKinds.arc = defaultArc;
    if (feBuildPolygons()) tkRequestRedraw(0);
}
