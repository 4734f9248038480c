// Feature polygons: creation with the first free id (the universal polygon
// is id 0) and deletion, which frees the boundary links of its arcs.
#include <cstdlib>

#include "foundation/heap.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/coverage_internal.h"

namespace {

// Every side cell of the chain back to unused. Each cell's link is cut as
// it is passed, so a chain that comes back on itself still ends.
void resetSides(PolygonSide* side) {
    while (side) {
        PolygonSide* next = side->next;
        *side = {nullptr, nullptr, kSideUnused, nullptr};
        side = next;
    }
}

// Unlinks and frees one polygon without the list's gap flag.
void freePolygon(FeaturePolyList& list, FeaturePoly* polygon) {
    feiForgetGapless(&list, polygon);
    if (list.tail == polygon) list.tail = polygon->prev;
    if (polygon->next) list.idGaps = 1;
    if (polygon->prev) polygon->prev->next = polygon->next;
    if (polygon->next) polygon->next->prev = polygon->prev;
    if (list.head == polygon) list.head = polygon->next;
    PolygonHole* hole = polygon->holes;
    while (hole) {
        PolygonHole* next = hole->next;
        resetSides(hole->first);
        utDelete(hole);
        hole = next;
    }
    resetSides(polygon->outer);
    feFreeFpolyAtts(&polygon->atts, kAllAttParts);
    feiDeleteRecord(polygon);
    --list.count;
}

}  // namespace

FeaturePoly* feiTryNewFeaturePoly(Coverage* coverage) {
    auto* polygon = feiNewRecord<FeaturePoly>();
    if (!polygon) return nullptr;
    polygon->coverage = coverage;
    feInitFpolyAtts(polygon);
    polygon->shown = 1;
    polygon->labelPoint = {-1.0, -1.0, -1.0};
    feiPlaceById(&coverage->polys, polygon, 0);
    // No gap up to the new polygon: the search for one goes on from there.
    if (coverage->polys.idGaps && !feiHasIdGap(polygon)) coverage->polys.idGaps = 0;
    return polygon;
}

void feNewFeaturePoly(Coverage* coverage, FeaturePoly** out) {
    if (!coverage || !out) return;
    FeaturePoly* polygon = feiTryNewFeaturePoly(coverage);
    if (!polygon) feiOutOfMemoryEnd("feNewFeaturePoly");
    *out = polygon;
}

void feInitFeaturePolys(Coverage* coverage) {
    if (!coverage) return;
    coverage->polys = {nullptr, nullptr, 0, 0, nullptr};
    FeaturePoly* universal = nullptr;
    feNewFeaturePoly(coverage, &universal);
}

void feDeleteFeaturePoly(Coverage* coverage, FeaturePoly** in) {
    if (!coverage || !in || !*in) return;
    FeaturePolyList& list = coverage->polys;
    freePolygon(list, *in);
    *in = nullptr;
    // A missing id 0 at the head is not a gap here.
    list.idGaps = feiHasIdGap(list.head) ? 1 : 0;
}

void feDeleteAllFeaturePolys(Coverage* coverage) {
    if (!coverage) return;
    while (coverage->polys.head) freePolygon(coverage->polys, coverage->polys.head);
    coverage->polys = {nullptr, nullptr, 0, 0, nullptr};
}

void feDeleteFeaturePolys(Coverage* coverage) {
    if (!coverage) return;
    feDeleteAllFeaturePolys(coverage);
    feInitFeaturePolys(coverage);
}
