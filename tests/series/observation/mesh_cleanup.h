// The 2D mesh of a test: a grid of quadrilaterals built, and the mesh
// given back with its data sets.
#pragma once

#include <vector>

#include "data/mesh/mesh.h"

namespace obtest {

// ni x nj quadrilaterals of `spacing` from the origin, nodes numbered
// column by column (x outer, y inner).
inline void build2DMeshGrid(int ni, int nj, double spacing) {
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
    std::vector<MeshNode*> grid(static_cast<std::size_t>((ni + 1) * (nj + 1)));
    auto at = [&](int i, int j) -> MeshNode*& { return grid[static_cast<std::size_t>(i * (nj + 1) + j)]; };
    for (int i = 0; i <= ni; ++i)
        for (int j = 0; j <= nj; ++j) {
            noNewNode(&me2DMesh.nodes, &at(i, j));
            at(i, j)->x = i * spacing, at(i, j)->y = j * spacing, at(i, j)->z = 0.0;
        }
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j) {
            Element* e = nullptr;
            elNewElement(&me2DMesh.elements, &e, nullptr, 4);
            e->nodes[0] = at(i, j), e->nodes[1] = at(i + 1, j), e->nodes[2] = at(i + 1, j + 1);
            e->nodes[3] = at(i, j + 1);
            noLinkElementToNodes(e);
            elComputeCentroid(e);
        }
}

inline void free2DMesh() {
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    meClear2DMesh();
}

}  // namespace obtest
