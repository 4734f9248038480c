// Independent checks of a 2D triangle mesh: orientation, conformity
// (every edge used once each way at most), empty circumcircles by brute
// force, and midside nodes of quadratic triangles.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/mesh/mesh.h"

namespace meshcheck {

struct Report {
    int triangles = 0;
    int clockwise = 0;       // corners not counter-clockwise
    int edgeClashes = 0;     // a directed edge used twice
    int notDelaunay = 0;     // a corner strictly inside another triangle's circle
    int badMidsides = 0;     // a midside node off its edge's midpoint or not flagged
    int sharedMidsideMismatch = 0;  // the two sides of an edge disagree on its midside node
    int danglingLinks = 0;   // a node's link chain disagrees with the element slots
};

inline const MeshNode* corner(const Element* e, int k) { return e->nodes[e->nodeCount == 6 ? 2 * k : k]; }

inline double orient(const MeshNode* a, const MeshNode* b, const MeshNode* c) {
    return (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
}

// Positive when d lies inside the circle through a, b, c (counter-clockwise).
inline double inCircle(const MeshNode* a, const MeshNode* b, const MeshNode* c, const MeshNode* d) {
    const double ax = a->x - d->x, ay = a->y - d->y, bx = b->x - d->x, by = b->y - d->y, cx = c->x - d->x,
                 cy = c->y - d->y;
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
           (cx * cx + cy * cy) * (ax * by - bx * ay);
}

inline Report check(const NodeList& nodes, const ElementList& elements, bool delaunay = true) {
    Report r;
    std::map<std::pair<const MeshNode*, const MeshNode*>, const MeshNode*> edges;
    std::vector<const MeshNode*> corners;
    std::set<const MeshNode*> cornerSet;
    for (const Element* e = elements.first; e; e = e->next) {
        ++r.triangles;
        for (int k = 0; k < 3; ++k) cornerSet.insert(corner(e, k));
        if (orient(corner(e, 0), corner(e, 1), corner(e, 2)) <= 0.0) ++r.clockwise;
        for (int k = 0; k < 3; ++k) {
            const MeshNode* a = corner(e, k);
            const MeshNode* b = corner(e, (k + 1) % 3);
            const MeshNode* m = e->nodeCount == 6 ? e->nodes[2 * k + 1] : nullptr;
            if (m && (!m->midside || std::fabs(m->x - (a->x + b->x) / 2) > 1e-9 ||
                      std::fabs(m->y - (a->y + b->y) / 2) > 1e-9))
                ++r.badMidsides;
            if (!edges.emplace(std::make_pair(a, b), m).second) ++r.edgeClashes;
        }
        for (int i = 0; i < e->nodeCount; ++i) {
            bool found = false;
            for (const ElementLink* l = e->nodes[i]->elementLinks; l; l = l->next) found = found || l->element == e;
            if (!found) ++r.danglingLinks;
        }
    }
    for (const auto& [edge, m] : edges) {
        auto other = edges.find({edge.second, edge.first});
        if (other != edges.end() && other->second != m) ++r.sharedMidsideMismatch;
    }
    corners.assign(cornerSet.begin(), cornerSet.end());
    if (delaunay) {
        double scale = 0;
        for (const MeshNode* n : corners) scale = std::max({scale, std::fabs(n->x), std::fabs(n->y)});
        scale = scale * scale * scale * scale;
        for (const Element* e = elements.first; e; e = e->next)
            for (const MeshNode* n : corners) {
                if (n == corner(e, 0) || n == corner(e, 1) || n == corner(e, 2)) continue;
                if (inCircle(corner(e, 0), corner(e, 1), corner(e, 2), n) > 1e-9 * scale) ++r.notDelaunay;
            }
    }
    (void)nodes;
    return r;
}

inline double area(const ElementList& elements) {
    double sum = 0;
    for (const Element* e = elements.first; e; e = e->next) sum += orient(corner(e, 0), corner(e, 1), corner(e, 2)) / 2;
    return sum;
}

}  // namespace meshcheck
