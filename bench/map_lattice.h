// The square lattice coverage the map benches share: (cells + 1)^2 nodes,
// arcs of three points between neighbours, built into cells^2 polygons.
#pragma once

#include <cstdlib>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "data/map/topology/build_polygons.h"

// Builds into the current coverage, so the caller initialises coverages and feature data first.
inline void benchMapLattice(int cells) {
    Coverage* c = currentCoverage;
    // Index by rows of cells + 1 nodes: with 224 cells, (3, 2) is at 2 x 225 + 3 = 453.
    const auto at = [cells](int i, int j) { return static_cast<std::size_t>(j) * (cells + 1) + i; };
    std::vector<FeaturePoint*> nodes(static_cast<std::size_t>(cells + 1) * (cells + 1));
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(c, &p, 'n');
            p->x = i, p->y = j;
            nodes[at(i, j)] = p;
        }
    const auto join = [c](FeaturePoint* a, FeaturePoint* b) {
        FeatureArc* r = nullptr;
        feNewFeatureArc(c, &r);
        r->beginNode = a, r->endNode = b;
        // Zeroed memory leaves the links null, so this one cell is a complete list.
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        feNewFeaturePoint(c, &cell->vertex, 'v');
        cell->vertex->x = (a->x + b->x) / 2, cell->vertex->y = (a->y + b->y) / 2;
        r->vertices = cell;
        feLinkArcToNodes(r);
    };
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            // Joining only rightwards and upwards makes each edge once: 2 x 224 x 225 = 100,800
            // arcs for 224 cells.
            if (i < cells) join(nodes[at(i, j)], nodes[at(i + 1, j)]);
            if (j < cells) join(nodes[at(i, j)], nodes[at(i, j + 1)]);
        }
    // feBuildPolygons takes no arguments, so the arcs are marked as selected before the call.
    for (FeatureArc* a = c->arcs.head; a; a = a->next) a->selected = 1;
    feBuildPolygons();
}
