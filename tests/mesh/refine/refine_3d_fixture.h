// Shared set-up of the 3D refinement tests: a fresh 3D mesh, elements built
// on given nodes, the point sharing seeded as a command seeds it, and the
// relink a command ends with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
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

class Refine3DFixture : public ::testing::Test {
protected:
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
    static long double totalVolume() {
        long double v = 0;
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) v += zuvtest::conformity::volume3D(e);
        return v;
    }
    zuvtest::MessageLog log_;
};

}  // namespace refine3dtest
