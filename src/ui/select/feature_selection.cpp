/*
 * Answers queries about selected points, arcs and polygons by walking the lists of the current
 * coverage and testing the flag in each record. No separate selection list is kept, so each query
 * makes a full pass and sees the flags as they are at that moment.
 */
#include "ui/select/feature_selection.h"

#include "data/map/coverage/coverage.h"
#include "ui/select/marks/markers.h"

namespace {

bool pointOfKind(const FeaturePoint* p, int kind) {
    switch (kind) {
        case seFpPointsAndNodes: return p->nodeData != nullptr;
        case seFpVertices: return p->nodeData == nullptr;
        default: return true;
    }
}

// Goes on to the end of the list after a match, because both the total and the last match are
// wanted. count may be null.
template <class T, class Keep>
T* lastSelected(T* head, int* count, Keep keep) {
    T* last = nullptr;
    int n = 0;
    for (T* r = head; r; r = r->next)
        if (r->selected && keep(r)) last = r, ++n;
    if (count) *count = n;
    return last;
}

}  // namespace

FeaturePoint* seGetSelectedFeaturePoint(int* count, int kind) {
    if (count) *count = 0;
    if (!currentCoverage) return nullptr;
    int inNodes = 0, inPoints = 0;
    auto keep = [kind](const FeaturePoint* p) { return pointOfKind(p, kind); };
    FeaturePoint* last = lastSelected(currentCoverage->nodes.head, &inNodes, keep);
    // Plain points are no vertices.
    if (kind != seFpVertices) {
        // A match among the points replaces one among the nodes: two selected nodes and one
        // selected point give a count of 3 and return the point.
        FeaturePoint* point = lastSelected(currentCoverage->points.head, &inPoints, keep);
        if (point) last = point;
    }
    if (count) *count = inNodes + inPoints;
    return last;
}

FeatureArc* seGetSelectedFeatureArc(int* count) {
    if (count) *count = 0;
    if (!currentCoverage) return nullptr;
    return lastSelected(currentCoverage->arcs.head, count, [](const FeatureArc*) { return true; });
}

FeaturePoly* seGetSelectedFeaturePoly(int* count) {
    if (count) *count = 0;
    if (!currentCoverage) return nullptr;
    // A polygon with id 0 or below is neither counted nor returned, even if its flag is set.
    return lastSelected(currentCoverage->polys.head, count, [](const FeaturePoly* p) { return p->id > 0; });
}

void seClearSelectedFeatureArcs(int keepMarkers) {
    if (!currentCoverage) return;
    for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        if (a->selected) {
            // The marker call is a toggle, so it is made only for arcs whose flag was set.
            a->selected = 0;
            if (!keepMarkers) seToggleFeatureArcMarker(a);
        }
}
