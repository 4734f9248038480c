// A block of n^3 hexahedra in the 3D mesh for the refinement benches: unit
// cells, their corners jittered or not.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <vector>

#include "data/mesh/mesh.h"

namespace benchblock {

inline void clearMesh() {
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
    noInitNodeList(&me3DMesh.nodes);
    elInitElementList(&me3DMesh.elements);
}

// The corners of an n^3 block of unit cells, jittered or not (a jittered
// corner moves up to a fifth of a cell, so the faces' diagonals differ).
inline std::vector<double> blockCorners(int n, bool jitter) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-0.2, 0.2);
    std::vector<double> xyz;
    xyz.reserve(static_cast<std::size_t>(n + 1) * (n + 1) * (n + 1) * 3);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                xyz.push_back(i + (jitter ? d(rng) : 0.0));
                xyz.push_back(j + (jitter ? d(rng) : 0.0));
                xyz.push_back(k + (jitter ? d(rng) : 0.0));
            }
    return xyz;
}

// The corner indices of cell (i, j, k) in the mesh's hexahedron numbering.
inline std::array<std::size_t, 8> cellCorners(int n, int i, int j, int k) {
    auto at = [n](int a, int b, int c) {
        return (static_cast<std::size_t>(c) * (n + 1) + static_cast<std::size_t>(b)) * (n + 1) + static_cast<std::size_t>(a);
    };
    return {at(i, j, k),         at(i + 1, j, k),         at(i + 1, j + 1, k),         at(i, j + 1, k),
            at(i, j, k + 1),     at(i + 1, j, k + 1),     at(i + 1, j + 1, k + 1),     at(i, j + 1, k + 1)};
}

inline void buildBlock(int n, bool jitter) {
    clearMesh();
    const std::vector<double> xyz = blockCorners(n, jitter);
    std::vector<MeshNode*> nodes(xyz.size() / 3);
    for (std::size_t p = 0; p < nodes.size(); ++p) {
        noNewNode(&me3DMesh.nodes, &nodes[p]);
        nodes[p]->x = xyz[3 * p], nodes[p]->y = xyz[3 * p + 1], nodes[p]->z = xyz[3 * p + 2];
    }
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, nullptr, 8);
                const auto c = cellCorners(n, i, j, k);
                for (int s = 0; s < 8; ++s) e->nodes[s] = nodes[c[static_cast<std::size_t>(s)]];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
}

}  // namespace benchblock
