// Builders of 2D meshes in the program's 2D mesh for the refinement tests:
// single elements, and jittered grids of triangles and quadrilaterals,
// linear or quadratic.
#pragma once

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "data/common/module_codes.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"

namespace refinetest {

inline void clear2DMesh() {
    noClearNodeElementLinks(&me2DMesh.nodes);
    elFreeElementList(&me2DMesh.elements);
    noFreeNodeList(&me2DMesh.nodes);
    mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
    noInitNodeList(&me2DMesh.nodes);
    elInitElementList(&me2DMesh.elements);
}

inline MeshNode* addNode(double x, double y, double z = 0.0) {
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    n->x = x, n->y = y, n->z = z;
    return n;
}

// Midside nodes by edge, so that neighbours share them.
using MidsideMap = std::map<std::pair<MeshNode*, MeshNode*>, MeshNode*>;

// An element on the corners (counterclockwise), quadratic with midside
// nodes at the edges' midpoints; linked, with its centroid.
inline Element* addElement(const std::vector<MeshNode*>& corners, bool quadratic, MidsideMap* mids = nullptr) {
    const int c = static_cast<int>(corners.size());
    Element* e = nullptr;
    elNewElement(&me2DMesh.elements, &e, nullptr, quadratic ? 2 * c : c);
    for (int k = 0; k < c; ++k) {
        MeshNode* a = corners[static_cast<std::size_t>(k)];
        MeshNode* b = corners[static_cast<std::size_t>((k + 1) % c)];
        if (!quadratic) {
            e->nodes[k] = a;
            continue;
        }
        e->nodes[2 * k] = a;
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        MeshNode* m = mids && mids->count(key) ? (*mids)[key] : nullptr;
        if (!m) {
            m = addNode((a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2);
            m->midside = 1;
            if (mids) (*mids)[key] = m;
        }
        e->nodes[2 * k + 1] = m;
    }
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

// An nx x ny grid of jittered cells, each a quadrilateral or two triangles
// (either diagonal) at random; z a gentle slope.
inline void buildMixedGrid(int nx, int ny, bool quadratic, unsigned seed, double quadShare = 0.5) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), pick(0.0, 1.0);
    std::vector<std::vector<MeshNode*>> at(static_cast<std::size_t>(nx + 1), std::vector<MeshNode*>(static_cast<std::size_t>(ny + 1)));
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j) {
            const bool inner = i > 0 && i < nx && j > 0 && j < ny;
            const double x = i + (inner ? jitter(rng) : 0.0), y = j + (inner ? jitter(rng) : 0.0);
            at[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = addNode(x, y, 0.1 * x + 0.05 * y);
        }
    MidsideMap mids;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            auto n = [&](int a, int b) { return at[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]; };
            MeshNode* q[4] = {n(i, j), n(i + 1, j), n(i + 1, j + 1), n(i, j + 1)};
            if (pick(rng) < quadShare) {
                addElement({q[0], q[1], q[2], q[3]}, quadratic, &mids);
            } else if (pick(rng) < 0.5) {
                addElement({q[0], q[1], q[2]}, quadratic, &mids);
                addElement({q[0], q[2], q[3]}, quadratic, &mids);
            } else {
                addElement({q[0], q[1], q[3]}, quadratic, &mids);
                addElement({q[1], q[2], q[3]}, quadratic, &mids);
            }
        }
}

inline int countElements(int nodeCount) {
    int n = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) n += e->nodeCount == nodeCount;
    return n;
}

}  // namespace refinetest
