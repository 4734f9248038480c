/*
 * Drives the edge hash through its public calls: edges go in with egAddEdge, and the survivors
 * come out as a linked chain that can be ordered, trimmed and freed. An edge counts as the same in
 * either direction, so adding each triangle's sides with remove set leaves just the outline. Freed
 * records go to a free list shared between calls, which is why the fixture sets up the hash and
 * releases the pool around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"

namespace {

class EdgeHash : public ::testing::Test {
protected:
    void SetUp() override {
        egInitEdgeHash();
        for (int i = 0; i < 6; ++i) {
            v[i] = TinVertex{};
            // Ids are one above the array index, so the outline test subtracts 1 to get back to an
            // index.
            v[i].id = i + 1;
        }
    }
    void TearDown() override {
        egClearEdgeHash();
        egFreeEdgePool();
    }
    int collectedCount() {
        TinEdge* chain = nullptr;
        egCollectEdges(&chain);
        int n = 0;
        for (TinEdge* e = chain; e; e = e->next) ++n;
        egFreeEdgeChain(&chain);
        return n;
    }
    TinVertex v[6];
};

TEST_F(EdgeHash, TogglesAndRecycles) {
    struct Step {
        int a, b, remove;
    };
    struct Case {
        std::vector<Step> steps;
        int left;
    };
    // With remove set, a second sighting cancels the edge; with it clear, the repeat is ignored
    // and one record stays.
    const Case cases[] = {
        {{{0, 1, 1}, {1, 0, 1}}, 0},
        {{{0, 1, 0}, {0, 1, 0}}, 1},
        {{{0, 1, 0}, {1, 0, 0}}, 1},
        {{{0, 1, 1}, {1, 2, 1}, {2, 0, 1}}, 3},
        {{}, 0},
    };
    for (const Case& c : cases) {
        egInitEdgeHash();
        for (const Step& s : c.steps) egAddEdge(&v[s.a], &v[s.b], s.remove);
        EXPECT_EQ(collectedCount(), c.left);
    }
    // (a, b) then (b, a) with remove: the record is back on the free list,
    // and the next edge reuses it with its old contents.
    egFreeEdgePool();
    egAddEdge(&v[0], &v[1], 1);
    egAddEdge(&v[1], &v[0], 1);
    EXPECT_EQ(egiFreeEdgeCount(), 1);
    TinEdge* e = nullptr;
    egNewEdge(&e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->first, &v[0]);
    EXPECT_EQ(e->second, &v[1]);
    EXPECT_EQ(egiFreeEdgeCount(), 0);
    egFreeEdge(&e);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(egiFreeEdgeCount(), 1);
    TinEdge* none = nullptr;
    egCollectEdges(&none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(EdgeHash, TheOutlineOfTwoTrianglesIsAClosedClockwiseLoop) {
    // Clockwise triangles (0, 1, 2) and (0, 2, 3) sharing 0-2.
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // Side 0-2 arrives as (2, 0), then as (0, 2), and cancels: six adds leave four edges.
    for (const auto& t : triangles)
        for (int k = 0; k < 3; ++k) egAddEdge(&v[t[k]], &v[t[(k + 1) % 3]], 1);
    TinEdge* chain = nullptr;
    egCollectEdges(&chain);
    egOrderEdgeChain(&chain);
    std::vector<int> loop;
    int n = 0;
    for (TinEdge* e = chain; e; e = e->next, ++n) {
        loop.push_back(e->first->id - 1);
        if (e->next) {
            EXPECT_EQ(e->second, e->next->first);
        } else {
            EXPECT_EQ(e->second, chain->first) << "closed";
        }
    }
    EXPECT_EQ(n, 4);
    // The loop visits 0, 1, 2, 3 in that cyclic order.
    ASSERT_EQ(loop.size(), 4u);
    // The chain may start at any vertex, so find 0 and compare from there, wrapping round.
    int at = 0;
    while (loop[static_cast<std::size_t>(at)] != 0) ++at;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loop[static_cast<std::size_t>((at + i) % 4)], i);

    // Removing a record from a chain, wherever it is.
    TinEdge* second = chain->next;
    egRemoveEdgeFromChain(&chain, &second);
    EXPECT_EQ(second, nullptr);
    int left = 0;
    for (TinEdge* e = chain; e; e = e->next) ++left;
    EXPECT_EQ(left, 3);
    egFreeEdgeChain(&chain);
    EXPECT_EQ(chain, nullptr);
    // The fourth add frees the record of 0-2 and the fifth reuses it, so four records serve all
    // six adds: one freed by the removal, three with the chain.
    EXPECT_EQ(egiFreeEdgeCount(), 4);
}

}  // namespace
