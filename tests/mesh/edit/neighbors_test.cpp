// Node neighbour lists in the 2D and 3D meshes.
#include <gtest/gtest.h>

#include <set>

#include <vector>

#include "../mesh_fixture.h"
#include "edit_fixture.h"

using edittest::Mesh2D;

// Every edge at the centre node lies between two elements, so a plain walk over the elements would
// meet each neighbour twice. The failed insert into the set would show it.
TEST(Neighbors, TwoDListsEachNodeOnceWithItsMidside) {
    for (bool triangles : {false, true}) {
        for (bool quadratic : {false, true}) {
            Mesh2D m;
            auto at = m.grid(2, 2, triangles, quadratic);
            NodeNeighbor* list = nullptr;
            meGetNodeNeighbors(at[1][1], &list);
            std::set<MeshNode*> seen;
            for (const NodeNeighbor* n = list; n; n = n->next) {
                EXPECT_TRUE(seen.insert(n->neighbor).second);
                if (quadratic) {
                    ASSERT_NE(n->midside, nullptr);
                    EXPECT_DOUBLE_EQ(n->midside->x, (n->neighbor->x + 1) / 2);
                    EXPECT_DOUBLE_EQ(n->midside->y, (n->neighbor->y + 1) / 2);
                } else {
                    EXPECT_EQ(n->midside, nullptr);
                }
            }
            // Four edge neighbours, and two diagonal ones with triangles.
            EXPECT_EQ(seen.size(), triangles ? 6u : 4u);
            // Moving the node takes its midside nodes along.
            at[1][1]->x = 1.5;
            at[1][1]->z = 10;
            // The list holds pointers, so it can be gathered before the move and still gives
            // current positions. For the neighbour (2, 1, 3) the midside node goes to x = (2 +
            // 1.5) / 2 = 1.75 and z = (3 + 10) / 2 = 6.5.
            mePlaceMidsideNodes(at[1][1], list);
            meUpdateNodeElementCentroids(at[1][1]);
            for (const NodeNeighbor* n = list; n && quadratic; n = n->next) {
                EXPECT_DOUBLE_EQ(n->midside->x, (n->neighbor->x + 1.5) / 2);
                EXPECT_DOUBLE_EQ(n->midside->z, (n->neighbor->z + 10) / 2);
            }
            // The caller owns the list and must free it; the call also resets the pointer.
            meFreeNeighborList(&list);
            EXPECT_EQ(list, nullptr);
        }
    }
}

// The node count alone picks the edge table. With 5 nodes slot 4 is the apex, joined to all four
// base nodes; with 8 nodes slot 3 has 0 and 2 in its own ring and 7 in the other.
TEST(Neighbors, ThreeDByElementKind) {
    struct Case {
        int nodeCount;
        int slot;                  // the node asked about
        std::set<int> neighbours;  // slots of its edge neighbours
    };
    const Case cases[] = {
        {4, 2, {0, 1, 3}},  {5, 0, {1, 3, 4}}, {5, 4, {0, 1, 2, 3}},
        {6, 1, {2, 0, 4}},  {6, 5, {3, 4, 2}}, {8, 3, {0, 2, 7}}, {8, 6, {7, 5, 2}},
    };
    for (const Case& c : cases) {
        meshtest::TestMesh m;
        std::vector<MeshNode*> nodes;
        // Each node's x is its slot number, so a neighbour can be named from its coordinate. The
        // element is flat, which does no harm as only the connections are examined.
        for (int i = 0; i < c.nodeCount; ++i) nodes.push_back(m.node(i, 0, 0));
        m.element(nodes);
        NodeNeighbor* list = nullptr;
        meGet3DNodeNeighbors(nodes[static_cast<std::size_t>(c.slot)], &list);
        std::set<int> got;
        for (const NodeNeighbor* n = list; n; n = n->next) {
            EXPECT_EQ(n->midside, nullptr);
            // A set hides repeats, so this checks which neighbours are found and not how often.
            got.insert(static_cast<int>(n->neighbor->x));
        }
        EXPECT_EQ(got, c.neighbours) << c.nodeCount << " " << c.slot;
        meFreeNeighborList(&list);
    }
}
