// Small builders of 2D and 3D meshes for the mesh tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "data/common/pool.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"

namespace meshtest {

// A node list and an element list that free themselves.
struct TestMesh {
    NodeList nodes{};
    ElementList elements{};

    TestMesh() {
        noInitNodeList(&nodes);
        elInitElementList(&elements);
    }
    ~TestMesh() {
        noClearNodeElementLinks(&nodes);
        elFreeElementList(&elements);
        noFreeNodeList(&nodes);
    }
    TestMesh(const TestMesh&) = delete;
    TestMesh& operator=(const TestMesh&) = delete;

    MeshNode* node(double x, double y, double z = 0.0) {
        MeshNode* n = nullptr;
        noNewNode(&nodes, &n);
        n->x = x;
        n->y = y;
        n->z = z;
        return n;
    }
    Element* element(const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&elements, &e, nullptr, static_cast<int>(slots.size()));
        for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
};

// Every free record of the pool but `left` taken and any new block refused
// while it lives: the record of that kind after those fails as when memory
// runs out.
class ExhaustedPool {
public:
    explicit ExhaustedPool(int kind, int left = 0) : kind_(kind) {
        gated_ = kind;
        int blocks = 0, free = 0, capacity = 0;
        gmiGetPoolCounts(kind, &blocks, &free, &capacity);
        for (int i = left; i < free; ++i) taken_.push_back(gmGalloc(kind));
        gmiSetAllocationGate([](int k, std::size_t) { return k != gated_; });
    }
    ~ExhaustedPool() {
        gmiSetAllocationGate(nullptr);
        for (void* record : taken_) gmFreeg(kind_, record);
    }
    ExhaustedPool(const ExhaustedPool&) = delete;
    ExhaustedPool& operator=(const ExhaustedPool&) = delete;

private:
    static inline int gated_ = 0;
    int kind_;
    std::vector<void*> taken_;
};

// A block of nx x ny x nz unit cells split into one element kind.
enum class CellSplit { hexahedra, tetrahedra, pyramids, wedges };

// One hexahedral cell, corners as a hexahedron takes them (bottom
// counter-clockwise seen from above, top above it), split into one element
// kind; pyramids get a node at the cell's centre.
void addCell(TestMesh& mesh, MeshNode* const c[8], CellSplit split);

// Nodes on the lattice (and a centre node per cell for pyramids); every
// element oriented as the face tables expect.
void buildBlock(TestMesh& mesh, int nx, int ny, int nz, CellSplit split);

// Checks the 3D mesh's boundary lists (every element visible, in a shown
// zone) against the face search: its boundary faces, and each element's
// exterior faces, are exactly the faces with no element across. Returns
// the number of boundary faces.
int expect3DBoundaryListsMatchTheFaceSearch();

}  // namespace meshtest
