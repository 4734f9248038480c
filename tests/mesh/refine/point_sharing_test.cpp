// New-point sharing: coincident nodes, points on existing nodes, a flat
// mesh, and a table that grows from one slot.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ui/common/module_state.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"
#include "mesh_2d.h"

using namespace refinetest;

namespace {

class PointSharing : public ::testing::Test {
protected:
    void SetUp() override {
        currentModule = MODULE_2DMESH;
        refineScope = 0;
        clear2DMesh();
    }
    void TearDown() override {
        mriFreeWorldNodesHashing();
        refineScope = 0;
        clear2DMesh();
    }
    void seed() {
        ASSERT_EQ(mriSetUpWorldNodesHashing(MODULE_2DMESH), 0);
        // In list order, as the command enters them.
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) ASSERT_EQ(mriEnterNodeIntoHashing(n), 0);
    }
};

TEST_F(PointSharing, CoincidentNodesMergeToTheFirstEnteredAndMidsideNodesAreFound) {
    MeshNode* a = addNode(0, 0);
    MeshNode* b = addNode(4, 0);
    MeshNode* c = addNode(0, 4);
    Element* e = addElement({a, b, c}, true);
    MeshNode* twinLater = addNode(4, 0);  // at the head: entered first
    seed();
    const int count = me2DMesh.nodes.count;
    const double xyz[] = {4, 0, 0,  2, 0, 0,  2, 2, 0,  1, 1, 0,  2 + 1e-12, 2, 0,  1, 1, 0};
    MeshNode* got[6] = {};
    ASSERT_EQ(mriHashNewPoints(6, xyz, got), 0);
    EXPECT_EQ(got[0], twinLater);
    EXPECT_EQ(got[1], e->nodes[1]);  // the midside node of edge a-b
    EXPECT_EQ(got[2], e->nodes[3]);
    EXPECT_EQ(got[4], e->nodes[3]);  // within the tolerance
    EXPECT_EQ(got[3], got[5]);       // one new node, hashed twice
    EXPECT_EQ(me2DMesh.nodes.count, count + 1);
    EXPECT_EQ(got[3], me2DMesh.nodes.first);
    EXPECT_EQ(got[3]->id, me2DMesh.nodes.maxId);
    EXPECT_EQ(got[3]->midside, 0);
}

TEST_F(PointSharing, AFlatMeshMergesOnlyWithinTheTolerance) {
    MeshNode* a = addNode(0, 0, 5);
    MeshNode* b = addNode(1000, 0, 5);
    MeshNode* c = addNode(0, 1000, 5);
    addElement({a, b, c}, false);
    seed();
    // The tolerance is 1000 x 1e-4 / 1023, about 1e-4: z extent 0 counts
    // as 1 for the buckets but not for the tolerance.
    const double xyz[] = {500, 500, 5,  500, 500, 5.00001,  500, 500, 5.001,  500.001, 500, 5};
    MeshNode* got[4] = {};
    ASSERT_EQ(mriHashNewPoints(4, xyz, got), 0);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_NE(got[0], got[2]);
    EXPECT_NE(got[0], got[3]);
}

TEST_F(PointSharing, ATableOfOneSlotGrowsAndKeepsEveryNode) {
    MeshNode* a = addNode(0, 0);
    MeshNode* b = addNode(1, 0);
    MeshNode* c = addNode(0, 1);
    addElement({a, b, c}, false);
    refineScope = 1;  // sized by the selection: none, so one slot
    seed();
    std::vector<double> xyz;
    for (int i = 0; i < 500; ++i) xyz.insert(xyz.end(), {0.001 * i + 0.0005, 0.5, 0.0});
    std::vector<MeshNode*> got(500), again(500);
    ASSERT_EQ(mriHashNewPoints(500, xyz.data(), got.data()), 0);
    ASSERT_EQ(mriHashNewPoints(500, xyz.data(), again.data()), 0);
    EXPECT_EQ(got, again);
    EXPECT_EQ(std::set<MeshNode*>(got.begin(), got.end()).size(), 500u);
    EXPECT_EQ(me2DMesh.nodes.count, 503);
    // The seeded nodes are still found.
    const double corner[] = {1, 0, 0};
    MeshNode* found = nullptr;
    ASSERT_EQ(mriHashNewPoints(1, corner, &found), 0);
    EXPECT_EQ(found, b);
}

// Seeding a whole list answers as entering its nodes one by one does, across
// its groups of nodes, and clears every mark on the way.
TEST_F(PointSharing, SeedingAListEntersItsNodesAsOneByOneAndClearsTheirMarks) {
    buildMixedGrid(4, 3, false, 5);
    // Twins of the grid nodes on the outline (not jittered), entered first.
    for (int i = 0; i < 11; ++i) addNode(i % 5, (i % 2) * 3, 0.1 * (i % 5) + 0.05 * ((i % 2) * 3));
    std::vector<double> xyz;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        xyz.insert(xyz.end(), {n->x, n->y, n->z});
        n->mark = 1;
    }
    const int count = static_cast<int>(xyz.size() / 3);
    std::vector<MeshNode*> bySeed(static_cast<std::size_t>(count)), oneByOne(bySeed.size());
    ASSERT_EQ(mriSetUpWorldNodesHashing(MODULE_2DMESH), 0);
    ASSERT_EQ(mriSeedWorldNodesHashing(&me2DMesh.nodes), 0);
    ASSERT_EQ(mriHashNewPoints(count, xyz.data(), bySeed.data()), 0);
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) EXPECT_EQ(n->mark, 0);
    seed();
    ASSERT_EQ(mriHashNewPoints(count, xyz.data(), oneByOne.data()), 0);
    EXPECT_EQ(bySeed, oneByOne);
    EXPECT_EQ(me2DMesh.nodes.count, count);
    EXPECT_EQ(std::set<MeshNode*>(bySeed.begin(), bySeed.end()).size(), bySeed.size() - 11);
}

// Nodes a template gives back leave the sharing: a later point there gets a
// node anew, and the points hashed around them, before and after, are still
// found. Given back newest first or from between other points.
TEST_F(PointSharing, GivenBackPointsGetNodesAnewAndTheirNeighboursStay) {
    for (bool between : {false, true}) {
        SCOPED_TRACE(between ? "between" : "newest");
        clear2DMesh();
        MeshNode* a = addNode(0, 0);
        MeshNode* b = addNode(1, 0);
        MeshNode* c = addNode(0, 1);
        addElement({a, b, c}, false);
        seed();
        // Three points in one chain's cell and one elsewhere.
        const double kept[] = {0.5, 0.5, 0.0};
        const double given[] = {0.50001, 0.5, 0.0, 0.25, 0.25, 0.0};
        const double later[] = {0.50002, 0.5, 0.0};
        MeshNode* keptNode = nullptr;
        ASSERT_EQ(mriHashNewPoints(1, kept, &keptNode), 0);
        std::vector<std::int32_t> created;
        MeshNode* givenNodes[2] = {};
        ASSERT_EQ(mriiHashPoints(2, given, givenNodes, &created), 0);
        ASSERT_EQ(created.size(), 2u);
        MeshNode* laterNode = nullptr;
        if (between) {
            ASSERT_EQ(mriHashNewPoints(1, later, &laterNode), 0);
        }
        const int count = me2DMesh.nodes.count;
        mriiForgetCreatedNodes(created);
        EXPECT_EQ(me2DMesh.nodes.count, count - 2);
        MeshNode* again[4] = {};
        const double lookups[] = {0.5, 0.5, 0.0, 0.50002, 0.5, 0.0, 0.50001, 0.5, 0.0, 0.25, 0.25, 0.0};
        ASSERT_EQ(mriHashNewPoints(4, lookups, again), 0);
        EXPECT_EQ(again[0], keptNode);
        if (between) {
            EXPECT_EQ(again[1], laterNode);
        }
        EXPECT_NE(again[2], keptNode);
        EXPECT_NE(again[2], again[1]);
        EXPECT_EQ(again[3]->x, 0.25);
        EXPECT_EQ(me2DMesh.nodes.count, count + (between ? 0 : 1));
        MeshNode* found = nullptr;
        ASSERT_EQ(mriHashNewPoints(1, given, &found), 0);
        EXPECT_EQ(found, again[2]);
        mriFreeWorldNodesHashing();
    }
}

}  // namespace
