// Feature objects of the current coverage for the selection, drag and
// strip tests: shown points, arcs through vertices, square closed arcs and
// polygons bounded by them, made through the coverage's constructors.
#pragma once

#include <cstdlib>
#include <utility>
#include <vector>

#include "data/map/coverage/coverage.h"

namespace featureworld {

inline FeaturePoint* featurePoint(double x, double y, double z = 0.0, char kind = 'n') {
    FeaturePoint* p = nullptr;
    feNewFeaturePoint(currentCoverage, &p, kind);
    p->x = x;
    p->y = y;
    p->z = z;
    p->shown = 1;
    return p;
}

// An arc from a to b through the vertices, linked at its nodes; type -1
// keeps the coverage's default arc type.
inline FeatureArc* featureArc(FeaturePoint* a, FeaturePoint* b, const std::vector<FeaturePoint*>& vertices = {},
                              int type = -1) {
    FeatureArc* r = nullptr;
    feNewFeatureArc(currentCoverage, &r);
    r->beginNode = a;
    r->endNode = b;
    r->shown = 1;
    if (type >= 0) r->atts.kind = static_cast<BYTE>(type);
    ArcVertex* last = nullptr;
    for (FeaturePoint* v : vertices) {
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        cell->vertex = v;
        cell->prev = last;
        (last ? last->next : r->vertices) = cell;
        last = cell;
    }
    feLinkArcToNodes(r);
    return r;
}

// A square closed arc from (x0, y0) round to itself.
inline FeatureArc* squareArc(double x0, double y0, double x1, double y1) {
    FeaturePoint* n = featurePoint(x0, y0);
    return featureArc(n, n, {featurePoint(x0, y1, 0.0, 'v'), featurePoint(x1, y1, 0.0, 'v'),
                             featurePoint(x1, y0, 0.0, 'v')});
}

// The coverage's universal polygon, made when it has none.
inline void ensureUniversalPolygon() {
    if (currentCoverage->polys.head) return;
    FeaturePoly* universal = nullptr;
    feNewFeaturePoly(currentCoverage, &universal);
}

// A polygon bounded by the arc on its side, with holes bounded by others.
inline FeaturePoly* polygonOf(FeatureArc* outer, int side, std::vector<std::pair<FeatureArc*, int>> holes = {}) {
    FeaturePoly* p = nullptr;
    feNewFeaturePoly(currentCoverage, &p);
    p->shown = 1;
    outer->sides[side] = {p, outer, static_cast<BYTE>(side == 0), nullptr};
    p->outer = &outer->sides[side];
    for (auto [a, s] : holes) {
        a->sides[s] = {p, a, static_cast<BYTE>(s == 0), nullptr};
        auto* h = static_cast<PolygonHole*>(std::malloc(sizeof(PolygonHole)));
        *h = {&a->sides[s], p->holes};
        p->holes = h;
    }
    return p;
}

}  // namespace featureworld
