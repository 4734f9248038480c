// Meshes as large as memory allows, and an element that memory cannot hold.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "data/common/pool.h"
#include "data/mesh/mesh.h"
#include "ui/files/new_project.h"
#include "../foundation/recorder.h"
#include "mesh_fixture.h"

using meshtest::TestMesh;

namespace {

class MeshMemory : public ::testing::Test {
protected:
    // The pools are emptied at the end: no node, element or cell of an
    // earlier test's meshes and grids may live in them.
    void SetUp() override {
        daDelete2DMesh();
        daDelete3DMesh();
        daDelete2DGrid();
        daDelete3DGrid();
    }
    void TearDown() override {
        gmiSetAllocationGate(nullptr);
        gmFreeAllPools();
    }
    MessageRecorder recorder_;
};

// Past the 2.5 million elements that a fixed table of blocks once held: a
// 1120 x 1120 lattice of nodes, each square split into two triangles.
TEST_F(MeshMemory, AMeshOfMoreThanTwoAndAHalfMillionElementsIsBuiltThroughTheConstructors) {
    constexpr int side = 1120;
    {
        TestMesh mesh;
        std::vector<MeshNode*> lattice;
        lattice.reserve(static_cast<std::size_t>(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                MeshNode* n = nullptr;
                noNewNode(&mesh.nodes, &n);
                ASSERT_NE(n, nullptr);
                n->x = x, n->y = y;
                lattice.push_back(n);
            }
        const auto at = [&](int x, int y) { return lattice[static_cast<std::size_t>(y) * side + x]; };
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x)
                for (const auto& corners : {std::array<MeshNode*, 3>{at(x, y), at(x + 1, y), at(x + 1, y + 1)},
                                            std::array<MeshNode*, 3>{at(x, y), at(x + 1, y + 1), at(x, y + 1)}}) {
                    Element* e = nullptr;
                    elNewElement(&mesh.elements, &e, nullptr, 3);
                    ASSERT_NE(e, nullptr);
                    for (int i = 0; i < 3; ++i) e->nodes[i] = corners[static_cast<std::size_t>(i)];
                }
        const int elements = 2 * (side - 1) * (side - 1);
        EXPECT_GT(elements, 2500000);
        EXPECT_EQ(mesh.elements.count, elements);
        EXPECT_EQ(mesh.elements.maxId, elements);
        EXPECT_EQ(mesh.elements.first->id, elements);
        EXPECT_EQ(mesh.elements.first->nodes[2], at(side - 2, side - 1));
        EXPECT_EQ(mesh.nodes.count, side * side);
    }
    EXPECT_TRUE(recorder_.silent());
}

TEST_F(MeshMemory, AnElementThatMemoryCannotHoldIsSaidOnceAndLeavesTheListAsItWas) {
    TestMesh mesh;
    MeshNode* a = mesh.node(0, 0);
    MeshNode* b = mesh.node(1, 0);
    MeshNode* c = mesh.node(0, 1);
    Element* first = mesh.element({a, b, c});
    gmiSetAllocationGate([](int kind, std::size_t) { return kind != prElement; });
    // The rest of the element block is handed out without any allocation.
    int blocks = 0, freeRecords = 0, capacity = 0;
    ASSERT_TRUE(gmiGetPoolCounts(prElement, &blocks, &freeRecords, &capacity));
    for (int i = 0; i < freeRecords; ++i) mesh.element({a, b, c});
    const int count = mesh.elements.count;
    Element* newest = mesh.elements.first;

    Element* e = first;
    elNewElement(&mesh.elements, &e, nullptr, 3);
    EXPECT_EQ(e, nullptr);
    // The count is of every element record in use, this list's and any other's.
    const std::vector<std::string> said = recorder_.texts();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(std::regex_match(said[0], std::regex("Not enough memory for [0-9,]+ mesh elements\\."))) << said[0];
    EXPECT_EQ(mesh.elements.count, count);
    EXPECT_EQ(mesh.elements.maxId, count);
    EXPECT_EQ(mesh.elements.first, newest);
}

}  // namespace
