// Shared set-up of the 3D refinement tests: a fresh 3D mesh, elements built
// on given nodes, the point sharing seeded as a command seeds it, and the
// relink a command ends with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "data/common/module_codes.h"
#include "data/common/pool.h"
#include "data/mesh/mesh.h"
#include "support/mesh_conformity.h"
#include "support/message_log.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

namespace refine3dtest {

using Xyz = std::array<double, 3>;

// Reference parents in positive order: the unit tetrahedron, the unit
// pyramid, the right unit wedge and the unit cube.
inline const std::vector<Xyz>& referenceCorners(int nodeCount) {
    static const std::vector<Xyz> tet{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static const std::vector<Xyz> pyramid{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    static const std::vector<Xyz> wedge{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    static const std::vector<Xyz> hex{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    switch (nodeCount) {
        case 4: return tet;
        case 5: return pyramid;
        case 6: return wedge;
        default: return hex;
    }
}

// The outward faces of a hexahedron in the mesh's numbering.
inline constexpr int kHexFacesOut[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

class Refine3DFixture : public ::testing::Test {
protected:
    // A 3 x 3 x 2 block of cells. The nodes are the meets of jittered
    // vertical planes x = x_i + a_i y and y = y_j + b_j x and tilted planes
    // z = z_k + c_k x + d_k y, so every face (and every vertical diagonal
    // plane of a cell) is plane. Column (1, 1) is wedges, column (0, 2)
    // holds a cell of six pyramids about its centre whose outer pyramids
    // are split into tetrahedra, the rest hexahedra.
    static void buildMixedMesh(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> j(-0.12, 0.12);
        double x0[4], a[4], y0[4], b[4], z0[3], c[3], d[3];
        for (int i = 0; i < 4; ++i) x0[i] = i + j(rng), a[i] = j(rng) / 2, y0[i] = i + j(rng), b[i] = j(rng) / 2;
        for (int k = 0; k < 3; ++k) z0[k] = k + j(rng), c[k] = j(rng) / 2, d[k] = j(rng) / 2;
        MeshNode* grid[4][4][3];
        for (int i = 0; i < 4; ++i)
            for (int jj = 0; jj < 4; ++jj) {
                // x = x0 + a y, y = y0 + b x.
                const double x = (x0[i] + a[i] * y0[jj]) / (1 - a[i] * b[jj]);
                const double y = y0[jj] + b[jj] * x;
                for (int k = 0; k < 3; ++k) grid[i][jj][k] = node(x, y, z0[k] + c[k] * x + d[k] * y);
            }
        for (int i = 0; i < 3; ++i)
            for (int jj = 0; jj < 3; ++jj)
                for (int k = 0; k < 2; ++k) {
                    MeshNode* h[8] = {grid[i][jj][k],     grid[i + 1][jj][k],     grid[i + 1][jj + 1][k],     grid[i][jj + 1][k],
                                      grid[i][jj][k + 1], grid[i + 1][jj][k + 1], grid[i + 1][jj + 1][k + 1], grid[i][jj + 1][k + 1]};
                    if (i == 1 && jj == 1) {
                        element({h[0], h[1], h[2], h[4], h[5], h[6]});
                        element({h[0], h[2], h[3], h[4], h[6], h[7]});
                    } else if (i == 0 && jj == 2 && k == 1) {
                        double cx = 0, cy = 0, cz = 0;
                        for (const MeshNode* n : h) cx += n->x / 8, cy += n->y / 8, cz += n->z / 8;
                        MeshNode* centre = node(cx, cy, cz);
                        for (int f = 0; f < 6; ++f) {
                            // The base runs inward, toward the apex.
                            MeshNode* base[4] = {h[kHexFacesOut[f][3]], h[kHexFacesOut[f][2]], h[kHexFacesOut[f][1]],
                                                 h[kHexFacesOut[f][0]]};
                            const bool outer = f == 1 || f == 4 || f == 5;  // top, y high, x low
                            if (outer) {
                                element({base[0], base[1], base[2], centre});
                                element({base[0], base[2], base[3], centre});
                            } else {
                                element({base[0], base[1], base[2], base[3], centre});
                            }
                        }
                    } else {
                        element({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]});
                    }
                }
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            ASSERT_GT(zuvtest::conformity::smallestCornerVolume(e), 0) << e->nodeCount << " nodes, id " << e->id;
    }
    void SetUp() override {
        clear();
        refineMethod = 1;
        refineScope = 0;
        refineFineness = 1;
        showRefineProgress = 0;
    }
    void TearDown() override {
        gmiSetAllocationGate(nullptr);
        mriFreeWorldNodesHashing();
        clear();
    }
    static void clear() {
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
    }
    static MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    static MeshNode* node(const Xyz& p) { return node(p[0], p[1], p[2]); }
    static Element* element(std::initializer_list<MeshNode*> nodes) { return element(std::vector<MeshNode*>(nodes)); }
    static Element* element(const std::vector<MeshNode*>& nodes) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, nullptr, static_cast<int>(nodes.size()));
        for (std::size_t k = 0; k < nodes.size(); ++k) e->nodes[k] = nodes[k];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    static void seed() {
        ASSERT_EQ(mriSetUpWorldNodesHashing(MODULE_3DMESH), 0);
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) ASSERT_EQ(mriEnterNodeIntoHashing(n), 0);
    }
    static void relink() {
        noClearNodeElementLinks(&me3DMesh.nodes);
        for (Element* e = me3DMesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
        mriFreeWorldNodesHashing();
        noUpdateMaxNodeId(&me3DMesh.nodes);
        elUpdateMaxElementId(&me3DMesh.elements);
    }
    // Uses up all free element records but left into scratch and closes
    // the pools to new blocks: the element created after left more fails.
    // The caller opens the gate again and frees scratch.
    static void failElementCreationAfter(int left, ElementList* scratch) {
        int blocks = 0, free = 0, capacity = 0;
        gmiGetPoolCounts(prElement, &blocks, &free, &capacity);
        elInitElementList(scratch);
        for (int i = 0; i < free - left; ++i) {
            Element* e = nullptr;
            elNewElement(scratch, &e, nullptr, 4);
        }
        gmiSetAllocationGate([](int k, std::size_t) { return k != prElement; });
    }
    static zuvtest::MeshBefore before() { return zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true); }
    static zuvtest::ConformityOptions solid() {
        zuvtest::ConformityOptions o;
        o.solid = true;
        return o;
    }
    // The elements in creation order (the list holds the newest first).
    static std::vector<Element*> inCreationOrder() {
        std::vector<Element*> out;
        for (Element* e = me3DMesh.elements.first; e; e = e->next) out.insert(out.begin(), e);
        return out;
    }
    static int countWithNodes(int nodeCount) {
        int n = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) n += e->nodeCount == nodeCount;
        return n;
    }
    // The faces used by one element only, each as its sorted nodes.
    static std::set<std::vector<const MeshNode*>> outerFaces() {
        std::map<std::vector<const MeshNode*>, int> faces;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            for (const auto& f : zuvtest::conformity::faces3D(e->nodeCount)) {
                std::vector<const MeshNode*> key;
                for (int s : f) key.push_back(e->nodes[s]);
                std::sort(key.begin(), key.end());
                ++faces[key];
            }
        std::set<std::vector<const MeshNode*>> out;
        for (const auto& [key, n] : faces)
            if (n == 1) out.insert(key);
        return out;
    }
    // Relinks, frees the sharing and checks the mesh against before.
    static void expectConformingAfter(const zuvtest::MeshBefore& before) {
        relink();
        const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, solid());
        EXPECT_TRUE(report.ok()) << report.text();
    }
    static long double totalVolume() {
        long double v = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) v += zuvtest::conformity::volume3D(e);
        return v;
    }
    zuvtest::MessageLog log_;
};

}  // namespace refine3dtest
