/*
 * Drives the canal network through the calls the program's tools use: making, splitting, joining,
 * reversing and deleting reaches, and rebuilding or deleting the mesh beneath them. After an
 * operation the tests compare node paths, ids, attributes and messages, and ask broken() for an
 * empty string, the sign that the records agree. Reaches, reach nodes, selections and id counters
 * are global, so the order of calls in a test decides which automatic ids come out. The last long
 * test mixes the editing operations at random with a fixed seed.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "canal_world.h"
#include "app/delete_selection.h"
#include "ui/files/new_project.h"
#include "ui/models/femwater/canals/canal_dialogs.h"
#include "ui/models/femwater/femwater_menu.h"

namespace {

using zuvtest::MessageLog;

// The string check gives this same text for an empty string too, not only for one that meets
// itself.
const char* const kSelfIntersecting =
    "The selected node string is not a valid canal reach because it is self intersecting.  No reach will be created.";

// Fixture with a box of node indices 0 to 4 in i and j and 0 to 2 in k. The tests that need a
// smaller mesh use the base fixture directly and build their own box.
class CanalNetwork : public CanalWorld {
protected:
    void SetUp() override {
        CanalWorld::SetUp();
        box(4, 4, 2);
    }
};

// Explicit ids move the counter past them; an id in use or below 1 is
// refused with nothing made, and automatic ids carry on above.
TEST_F(CanalNetwork, ReachIdsAndTheirCounter) {
    MessageLog log;
    ASSERT_TRUE(reach({{0, 0, 2}, {1, 0, 2}}, 1));
    ASSERT_TRUE(reach({{1, 0, 2}, {2, 0, 2}}, 2));
    ASSERT_TRUE(reach({{2, 0, 2}, {3, 0, 2}}, 3));
    EXPECT_EQ(fwNextReachId, 4);
    // With no id given, the reach takes the counter's value, here 4.
    EXPECT_EQ(reach({{3, 0, 2}, {4, 0, 2}})->id, 4);
    ASSERT_TRUE(reach({{0, 1, 2}, {0, 2, 2}}, 10));
    EXPECT_EQ(fwNextReachId, 11);
    // An id below the counter is accepted as long as no reach has it; 7 was skipped when 10 moved
    // the counter to 11.
    EXPECT_EQ(reach({{0, 2, 2}, {0, 3, 2}}, 7)->id, 7);
    EXPECT_EQ(fwNextReachId, 11) << "an id below the counter leaves it";
    log.clear();
    struct Refused {
        int id;
        const char* message;
    };
    // An id in use and ids below 1 share one message, with the id asked for filled in.
    for (const Refused& c : {Refused{2, "ERROR:: Cannot create two reaches of same id: 2.  Aborting process."},
                             Refused{0, "ERROR:: Cannot create two reaches of same id: 0.  Aborting process."},
                             Refused{-5, "ERROR:: Cannot create two reaches of same id: -5.  Aborting process."}}) {
        log.clear();
        // These nodes belong to no reach, so the id is the only ground for refusal.
        EXPECT_EQ(reach({{4, 4, 2}, {3, 4, 2}}, c.id), nullptr);
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
    }
    // The ids 1, 2, 3, 4, 10 and 7 were made; the three refused calls added nothing.
    EXPECT_EQ(reachCount(), 6);
    EXPECT_EQ(broken(), "");
}

// Strings the creation tool may hand over that are no reach: too short,
// a node twice, a closed loop, a node off the boundary. None leaves a trace.
TEST_F(CanalNetwork, RefusedStrings) {
    struct Case {
        std::vector<Ijk> path;
        const char* message;
        bool validity;  // refused by the string check rather than by the reach
    };
    // The last two rows put the inner node {1, 1, 1} in the middle and at the start of the string,
    // so the refusal is tested both after and before a boundary node has been taken up.
    const Case cases[] = {
        {{{0, 0, 2}}, "You must have at least 2 nodes to create a reach!!!", false},
        {{}, kSelfIntersecting, true},
        {{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {1, 0, 2}, {2, 0, 2}}, kSelfIntersecting, true},
        {{{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}, {0, 0, 2}}, kSelfIntersecting, true},
        {{{1, 1, 2}, {1, 1, 1}, {2, 1, 1}}, "You cannot make a reach node out of a non-boundary node.  Aborting process.",
         false},
        {{{1, 1, 1}, {1, 1, 2}}, "You cannot make a reach node out of a non-boundary node.  Aborting process.", false},
    };
    for (const Case& c : cases) {
        MessageLog log;
        ReachNodeString s;
        // Points at the link to be filled next, so nodes are appended in path order without a
        // special case for the first. An empty path leaves the string without any vertex.
        ReachVertex** tail = &s.first;
        for (const Ijk& p : c.path) {
            *tail = new ReachVertex{nullptr, node(p)};
            tail = &(*tail)->next;
        }
        if (c.validity) {
            EXPECT_FALSE(fwIsValidReachNodeString(&s));
            // The check only looks at the string and leaves it with the caller, so its vertices
            // are freed here. The next pointer is read before the vertex is deleted.
            for (ReachVertex* v = s.first; v;) {
                ReachVertex* next = v->next;
                delete v;
                v = next;
            }
        } else {
            // An id of -1 asks for an automatic one. Unlike the check, this call takes over the
            // string even when it refuses it, so nothing is left to free.
            EXPECT_EQ(fwNewReach1(&s, &fwReaches, -1), nullptr);
            EXPECT_EQ(s.first, nullptr) << "the string is consumed";
        }
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(reachCount(), 0);
        // A reach node made for the start before the bad node was met would show up here.
        EXPECT_EQ(reachNodeCount(), 0);
        EXPECT_EQ(broken(), "");
    }
}

// Splitting start-a-b-c-end at b: start-a-b keeps the id, b-c-end takes the
// next id and the attributes, b becomes a reach node with an interior gate.
TEST_F(CanalNetwork, SplitAtAVertex) {
    CanalReach* r = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {4, 0, 2}});
    ASSERT_TRUE(r);
    // Set before the split, so that the new reach can only have these values by copying them.
    r->bottomWidth = 7.5;
    r->bedConductivity = 3e-5;
    ASSERT_EQ(fwiConvertVertexToNode(node({2, 0, 2})), 0);
    // The first reach took id 1, so the part downstream of the split gets 2.
    CanalReach* lower = fwFindReachById(2);
    ASSERT_TRUE(lower);
    // The split node is on both paths, as the end of the upper reach and the start of the lower.
    EXPECT_EQ(path(r), nodes({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}));
    EXPECT_EQ(path(lower), nodes({{2, 0, 2}, {3, 0, 2}, {4, 0, 2}}));
    EXPECT_EQ(lower->bottomWidth, 7.5);
    EXPECT_EQ(lower->bedConductivity, 3e-5);
    CanalReachNode* b = fwReachNodeOf(node({2, 0, 2}));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->gateType, fwGateInterior);
    EXPECT_EQ(broken(), "");

    // Not a vertex: refused with its message.
    MessageLog log;
    // This node is on the boundary but in no reach, so there is no vertex to convert. The direct
    // split below also returns 1, even though it is handed an existing reach.
    EXPECT_EQ(fwiConvertVertexToNode(node({4, 4, 2})), 1);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"ERROR converting reach vertex to reach node."});
    EXPECT_EQ(fwiSplitReachAtVertex(node({4, 4, 2}), r), 1);
}

// Deleting the only reach at a reach node frees it with its slot; deleting
// one of two keeps the node, now an end of the network.
TEST_F(CanalNetwork, DeletingReachesFreesUnusedReachNodes) {
    CanalReach* a = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    CanalReach* b = reach({{2, 0, 2}, {2, 1, 2}});
    ASSERT_TRUE(a && b);
    // Kept to show that the surviving reach node is not replaced by a new one with another id.
    const int sharedId = fwReachNodeOf(node({2, 0, 2}))->id;
    fwDeleteReach(b, &fwReaches);
    CanalReachNode* shared = fwReachNodeOf(node({2, 0, 2}));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->id, sharedId);
    // Reach b was the only user of its far end, so that boundary slot is empty again.
    EXPECT_EQ(slot(node({2, 1, 2})), nullptr);
    EXPECT_EQ(broken(), "");
    fwDeleteReach(a, &fwReaches);
    EXPECT_EQ(fwReachNodes, nullptr);
    // The slot of the vertex {1, 0, 2} must be emptied as well, not only those of the two ends.
    for (const Ijk& p : {Ijk{0, 0, 2}, Ijk{1, 0, 2}, Ijk{2, 0, 2}}) EXPECT_EQ(slot(node(p)), nullptr);
}

// Reversing swaps the ends and turns the vertices round; twice restores
// the reach, and the reach nodes keep their records and attributes.
TEST_F(CanalNetwork, ReversingTwiceRestores) {
    CanalReach* r = reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}});
    ASSERT_TRUE(r);
    CanalReachNode* start = fwReachNodeOf(node({0, 0, 2}));
    // Values that differ from the defaults, so a reach node rebuilt during the reversal would be
    // noticed.
    start->siphon = 1;
    start->gateType = fwGateWeir;
    seInsertCanalReachIntoSelecteds(r, 0);
    const auto before = path(r);
    // Menu item 25 reverses the selected reaches; the second reversal below calls the function
    // directly on the same selection, which is still in place.
    gsiDoFemwaterMenu(25);
    EXPECT_EQ(path(r), std::vector<const MeshNode*>(before.rbegin(), before.rend()));
    // Compares pointers: the record of the old start is now found at the end, the same object and
    // not a copy.
    EXPECT_EQ(fwReachNodeOf(r->endNode), start);
    EXPECT_EQ(broken(), "");
    fwReverseReachDirection(&seSelectedCanalReaches);
    EXPECT_EQ(path(r), before);
    EXPECT_EQ(fwReachNodeOf(node({0, 0, 2})), start);
    EXPECT_EQ(start->siphon, 1);
    EXPECT_EQ(start->gateType, fwGateWeir);
    // The selection is global and would otherwise still hold this reach after the test.
    seClearSelectedCanalReaches();
}

// Delete All empties the network, its selections and both counters; Edit
// > Delete takes the selected reaches only.
TEST_F(CanalNetwork, DeleteSelectedAndDeleteAll) {
    CanalReach* a = reach({{0, 0, 2}, {1, 0, 2}});
    CanalReach* b = reach({{1, 0, 2}, {2, 0, 2}, {3, 0, 2}});
    reach({{4, 4, 2}, {3, 4, 2}});
    ASSERT_TRUE(a && b);
    seInsertCanalReachIntoSelecteds(b, 0);
    // Only reach b uses this reach node, so deleting b frees it, and the selection must not keep a
    // pointer to it.
    seInsertCanalReachNodeIntoSelecteds(fwReachNodeOf(node({3, 0, 2})), 0);
    // Fills in the delete hooks, which the next two lines call as Edit > Delete would.
    fwConnectFemwater();
    ASSERT_TRUE(gsExtraHasSelection(GS_DELETE_CANAL_REACHES));
    gsDeleteHooks.extras[GS_DELETE_CANAL_REACHES].remove();
    EXPECT_EQ(fwFindReachById(2), nullptr);
    EXPECT_EQ(seSelectedCanalReaches.first, nullptr);
    EXPECT_EQ(seSelectedCanalReachNodes.first, nullptr) << "the freed reach node left the selection";
    // The first and third reaches remain.
    EXPECT_EQ(reachCount(), 2);
    EXPECT_EQ(broken(), "");

    // Selected again so that Delete All has a selection to empty.
    seInsertCanalReachIntoSelecteds(a, 0);
    fwDeleteAllReaches();
    EXPECT_EQ(fwReaches, nullptr);
    EXPECT_EQ(fwReachNodes, nullptr);
    EXPECT_EQ(seSelectedCanalReaches.first, nullptr);
    EXPECT_EQ(fwNextReachId, 1);
    EXPECT_EQ(fwNextReachNodeId, 1);
    // Walks the whole boundary, because a slot left behind would point to a freed record.
    for (const BoundaryNode* bn = me3DMesh.boundaryNodes; bn; bn = bn->next) EXPECT_EQ(bn->canal, nullptr);
    // The hook tables are global, so the rows are put back to empty for the tests that follow.
    gsDeleteHooks.extras[GS_DELETE_CANAL_REACHES] = GsExtraDeleteRow{};
    gsDeleteHooks.rows[GS_DELETE_3DMESH_BCS] = GsDeleteRow{};
}

// Joining refusals: each leaves the network as it was.
TEST_F(CanalNetwork, JoiningRefusals) {
    // in: two reaches ending at (2,0,2); out: two starting there.
    reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    // Ends at {2, 0, 2} like the reach before it, so two reaches flow into that node and none out.
    reach({{2, 1, 2}, {2, 0, 2}});
    // This reach and the next two meet at {1, 4, 2}, which makes three users.
    reach({{0, 4, 2}, {1, 4, 2}});
    reach({{1, 4, 2}, {2, 4, 2}});
    reach({{1, 4, 2}, {1, 3, 2}});
    // This reach and the next both start at {4, 0, 2}, the opposite case of two reaches flowing
    // out.
    reach({{4, 0, 2}, {4, 1, 2}});
    reach({{4, 0, 2}, {4, 0, 1}});
    struct Case {
        Ijk at;
        const char* message;
    };
    // {3, 3, 2} belongs to no reach yet and {1, 0, 2} is already a vertex, so both get the general
    // message. The reaches that later meet at {3, 3, 2} must not be made before this table has
    // run.
    const Case cases[] = {
        {{2, 0, 2},
         "The selected node cannot be converted to a reach vertex since both reaches that use it are flowing either in "
         "or out of it."},
        {{4, 0, 2},
         "The selected node cannot be converted to a reach vertex since both reaches that use it are flowing either in "
         "or out of it."},
        {{0, 0, 2}, "The selected node cannot be converted to a reach vertex because only 1 reach uses it."},
        {{1, 4, 2}, "The selected node cannot be converted to a reach vertex since more than 2 reaches use it."},
        {{3, 3, 2}, "ERROR converting reach node to reach vertex."},
        {{1, 0, 2}, "ERROR converting reach node to reach vertex."},
    };
    for (const Case& c : cases) {
        MessageLog log;
        EXPECT_EQ(fwiConvertNodeToVertex(node(c.at)), 1);
        EXPECT_EQ(log.texts(), std::vector<std::string>{c.message});
    }
    // Cancel on the inquiry (the log answers every inquiry so) keeps both.
    reach({{3, 2, 2}, {3, 3, 2}});
    // Now {3, 3, 2} has one reach flowing in and one flowing out, so joining is possible and the
    // inquiry is reached.
    reach({{3, 3, 2}, {3, 4, 2}});
    MessageLog log;
    EXPECT_EQ(fwiConvertNodeToVertex(node({3, 3, 2})), 1);
    // The inquiry itself is the one entry in the log, recorded as a Warning.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkWarning);
    // Seven reaches from the start of the test and the two just made.
    EXPECT_EQ(reachCount(), 9);
    EXPECT_EQ(broken(), "");
}

// Joining at a node between two reaches without vertices gives one reach
// whose only vertex is that node; a downstream end that no other reach
// used comes back as a new reach node with the defaults.
TEST_F(CanalNetwork, JoiningKeepsTheUpstreamReach) {
    zuvtest::runWithFrame([&] {
        MessageLog log;
        CanalReach* upper = reach({{0, 0, 2}, {1, 0, 2}});
        CanalReach* lower = reach({{1, 0, 2}, {2, 0, 2}});
        ASSERT_TRUE(upper && lower);
        // Different values on the two reaches show whose attributes the joined reach keeps.
        upper->topElevation = 42.0;
        lower->topElevation = 7.0;
        CanalReachNode* end = fwReachNodeOf(node({2, 0, 2}));
        // Marks the downstream end. Only the lower reach uses it, so it is freed with that reach,
        // and the mark must be gone from the reach node made in its place.
        end->siphon = 1;
        const int oldEndId = end->id;
        ASSERT_EQ(joinWithOk(node({1, 0, 2})), 0);
        EXPECT_EQ(reachCount(), 1);
        // The upper reach stays the same object; the lower one is the one that goes.
        EXPECT_EQ(fwReaches, upper);
        EXPECT_EQ(path(upper), nodes({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}}));
        EXPECT_EQ(upper->topElevation, 42.0);
        CanalReachNode* recreated = fwReachNodeOf(node({2, 0, 2}));
        ASSERT_TRUE(recreated);
        EXPECT_EQ(recreated->siphon, 0);
        EXPECT_EQ(recreated->gateType, fwGateFluxBoundary);
        // The id of the freed reach node is not given out again, because the counter only moves
        // on.
        EXPECT_GT(recreated->id, oldEndId);
        EXPECT_EQ(broken(), "");

        // With vertices on both sides, and a downstream end another reach
        // keeps: its record stays.
        CanalReach* a = reach({{0, 4, 2}, {1, 4, 2}, {2, 4, 2}});
        CanalReach* b = reach({{2, 4, 2}, {3, 4, 2}, {4, 4, 2}});
        // A third reach that starts at {4, 4, 2} keeps that reach node alive while the lower reach
        // is removed, so its record and pump flag stay.
        reach({{4, 4, 2}, {4, 3, 2}});
        CanalReachNode* kept = fwReachNodeOf(node({4, 4, 2}));
        kept->pumpingStation = 1;
        ASSERT_TRUE(a && b);
        ASSERT_EQ(joinWithOk(node({2, 4, 2})), 0);
        EXPECT_EQ(path(a), nodes({{0, 4, 2}, {1, 4, 2}, {2, 4, 2}, {3, 4, 2}, {4, 4, 2}}));
        EXPECT_EQ(fwReachNodeOf(node({4, 4, 2})), kept);
        EXPECT_EQ(kept->pumpingStation, 1);
        EXPECT_EQ(broken(), "");
        EXPECT_TRUE(log.empty());
    });
}

// A rebuild of the boundary lists that keeps the mesh (a new element)
// gives the slots back; a reach whose node left the boundary is deleted
// with one Warning naming it.
TEST_F(CanalWorld, BoundaryRebuildKeepsTheNetwork) {
    box(2, 2, 1);
    MessageLog log;
    // Runs across the middle of the top face through {1, 1, 1}, the node that is buried later. The
    // second reach lies on the underside, away from the change, and the third shares {2, 1, 1}
    // with this one.
    CanalReach* top = reach({{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}, 5);
    CanalReach* bottom = reach({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 8);
    CanalReach* side = reach({{2, 1, 1}, {2, 2, 1}}, 9);
    ASSERT_TRUE(top && bottom && side);
    CanalReachNode* shared = fwReachNodeOf(node({2, 1, 1}));
    // A mark to recognise the shared reach node by after the rebuilds.
    shared->gateType = fwGateHeadBoundary;

    // A layer of four elements above, one at a time.
    std::map<std::pair<int, int>, MeshNode*> upper;
    // Makes the node at z = 20 the first time it is asked for and returns the same one afterwards,
    // so neighbouring elements share their nodes. The reference into the map stores the new node
    // for the next call.
    auto upperNode = [&](int i, int j) {
        MeshNode*& n = upper[{i, j}];
        if (!n) {
            noNewNode(&me3DMesh.nodes, &n);
            n->x = i * 10.0, n->y = j * 10.0, n->z = 20.0;
        }
        return n;
    };
    // Puts one element on top of the box. The four lower corners come first, going round the face,
    // then the four upper ones in the same order. The element has to be linked to its nodes before
    // the boundary lists are rebuilt.
    auto addAbove = [&](int i, int j) {
        Element* e = nullptr;
        elNewElement(&me3DMesh.elements, &e, mlMaterialList->first, 8);
        MeshNode* const corners[8] = {at(i, j, 1),           at(i + 1, j, 1),           at(i + 1, j + 1, 1),
                                      at(i, j + 1, 1),       upperNode(i, j),           upperNode(i + 1, j),
                                      upperNode(i + 1, j + 1), upperNode(i, j + 1)};
        for (int s = 0; s < 8; ++s) e->nodes[s] = corners[s];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    };
    addAbove(0, 0);
    addAbove(1, 0);
    addAbove(0, 1);
    // Three of the four places above {1, 1, 1} are filled, so the node still lies on the boundary
    // through the open one and no reach is lost.
    EXPECT_EQ(reachCount(), 3);
    EXPECT_EQ(fwReachNodeOf(node({2, 1, 1})), shared);
    EXPECT_EQ(broken(), "");
    EXPECT_TRUE(log.empty());

    // The last one buries the middle of the top reach.
    addAbove(1, 1);
    // Four elements below and four above now surround the node, so it is no longer on the
    // boundary.
    EXPECT_EQ(node({1, 1, 1})->boundaryNode, nullptr);
    EXPECT_EQ(fwFindReachById(5), nullptr);
    EXPECT_EQ(reachCount(), 2);
    EXPECT_EQ(fwReachNodeOf(node({2, 1, 1})), shared) << "still used by reach 9";
    EXPECT_EQ(shared->gateType, fwGateHeadBoundary);
    EXPECT_EQ(broken(), "");
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkWarning);
    EXPECT_EQ(log.all()[0].second,
              "Canal reaches deleted because some of their nodes no longer lie on the mesh boundary: 5.");
}

// Random editing on a small mesh, as the creation tool, the conversions,
// Edit > Delete, Reverse and Delete All drive it: the network stays whole
// after every step.
TEST_F(CanalWorld, RandomEditingKeepsTheNetworkWhole) {
    box(3, 3, 1);
    const int n = 3;
    zuvtest::runWithFrame([&] {
        MessageLog log;
        // A fixed seed makes a failing step come back in the next run.
        std::mt19937 random(20261216);
        // Gives 0 to count - 1. The count must not be 0, which is why the lists are checked for
        // being empty before a pick. The plain remainder is used because the standard fixes the
        // output of this generator but not that of its distributions.
        auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        // All 4 x 4 x 2 = 32 nodes. The mesh does not change during the run, so the pointers stay
        // good.
        std::vector<MeshNode*> all;
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) all.push_back(at(i, j, k));
        // Nodes are 10 apart, so a summed distance between 9 and 11 means one element edge. The
        // node itself is at 0 and a diagonal neighbour at 20.
        auto neighbours = [&](const MeshNode* m) {
            std::vector<MeshNode*> out;
            for (MeshNode* o : all) {
                const double d = std::abs(o->x - m->x) + std::abs(o->y - m->y) + std::abs(o->z - m->z);
                if (d > 9.0 && d < 11.0) out.push_back(o);
            }
            return out;
        };
        // Returns a copy of the list, so a loop over it does not depend on links that an operation
        // may change.
        auto reaches = [] {
            std::vector<CanalReach*> out;
            for (CanalReach* r = fwReaches; r; r = r->next) out.push_back(r);
            return out;
        };
        // Turns a vertex into a reach node so that another reach can be attached there. A reach
        // node or a free node is left alone.
        auto splitAt = [&](MeshNode* m) {
            if (CanalReach* r = fwFindReachOfVertex(m)) {
                ASSERT_EQ(fwiSplitReachAtVertex(m, r), 0);
            }
        };
        auto inNetwork = [](const MeshNode* m) { return slot(m) != nullptr; };
        int made = 0, joined = 0;
        for (int step = 0; step < 10000; ++step) {
            // Out of 100 draws, 40 make a reach, 15 split, 20 join, 12 delete, 12 reverse and one
            // deletes everything.
            const int op = pick(100);
            if (op < 40) {
                // The creation tool: a walk along element edges that ends
                // at the first node of the network it meets.
                MeshNode* first = all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
                std::vector<MeshNode*> string{first};
                // Between 2 and 6 nodes.
                const int wanted = 2 + pick(5);
                while (static_cast<int>(string.size()) < wanted) {
                    std::vector<MeshNode*> next;
                    for (MeshNode* o : neighbours(string.back()))
                        if (std::find(string.begin(), string.end(), o) == string.end()) next.push_back(o);
                    if (next.empty()) break;
                    MeshNode* o = next[static_cast<std::size_t>(pick(static_cast<int>(next.size())))];
                    string.push_back(o);
                    // Going on past a node of the network would put a used node in the middle of
                    // the new reach, so the walk ends here, with a split if the node was a vertex.
                    if (inNetwork(o)) {
                        splitAt(o);
                        break;
                    }
                }
                if (string.size() < 2) continue;
                // Both ends may lie on the same reach. The reach of the start is looked up only
                // now, after a split at the other end may have changed which reach holds it.
                splitAt(first);
                ReachNodeString s;
                ReachVertex** tail = &s.first;
                for (MeshNode* m : string) {
                    *tail = new ReachVertex{nullptr, m};
                    tail = &(*tail)->next;
                }
                ASSERT_TRUE(fwIsValidReachNodeString(&s));
                ASSERT_TRUE(fwNewReach1(&s, &fwReaches, -1)) << log.texts().back();
                ++made;
            } else if (op < 55) {
                std::vector<MeshNode*> vertices;
                for (CanalReach* r : reaches())
                    for (ReachVertex* v = r->vertices; v; v = v->next) vertices.push_back(v->node);
                if (!vertices.empty()) {
                    MeshNode* m = vertices[static_cast<std::size_t>(pick(static_cast<int>(vertices.size())))];
                    ASSERT_EQ(fwiConvertVertexToNode(m), 0);
                }
            } else if (op < 75) {
                std::vector<CanalReachNode*> rns;
                for (CanalReachNode* rn = fwReachNodes; rn; rn = rn->next) rns.push_back(rn);
                if (rns.empty()) continue;
                CanalReachNode* rn = rns[static_cast<std::size_t>(pick(static_cast<int>(rns.size())))];
                MeshNode* m = rn->node;
                const ReachUse* u = rn->reaches;
                // Joining needs exactly two users, one flowing in and one flowing out, and neither
                // may be a closed loop.
                const bool joinable = u && u->next && !u->next->next &&
                                      ((u->reach->endNode == m && u->next->reach->startNode == m) ||
                                       (u->reach->startNode == m && u->next->reach->endNode == m)) &&
                                      u->reach->startNode != u->reach->endNode &&
                                      u->next->reach->startNode != u->next->reach->endNode &&
                                      !(u->reach->startNode == m && u->reach->endNode == m);
                if (joinable) {
                    const int before = reachCount();
                    // A result other than 0 is accepted here; the check after the step then
                    // requires only that the network is still whole.
                    const int result = joinWithOk(m);
                    if (result == 0) {
                        EXPECT_EQ(reachCount(), before - 1);
                        ++joined;
                    }
                } else {
                    // Any other reach node must be refused.
                    EXPECT_EQ(fwiConvertNodeToVertex(m), 1);
                }
            } else if (op < 87) {
                auto rs = reaches();
                if (!rs.empty()) {
                    seInsertCanalReachIntoSelecteds(rs[static_cast<std::size_t>(pick(static_cast<int>(rs.size())))],
                                                    0);
                    fwDeleteSelectedReaches(&seSelectedCanalReaches);
                }
            } else if (op < 99) {
                for (CanalReach* r : reaches())
                    if (pick(2)) seInsertCanalReachIntoSelecteds(r, 0);
                fwReverseReachDirection(&seSelectedCanalReaches);
                // Without this the next delete operation would also take the reaches that were
                // chosen for reversal.
                seClearSelectedCanalReaches();
            } else {
                fwDeleteAllReaches();
                EXPECT_EQ(fwNextReachId, 1);
            }
            const std::string fault = broken();
            // Ends the run at the first step that leaves a fault, so the message names the
            // operation that caused it.
            ASSERT_EQ(fault, "") << "after step " << step << " (operation " << op << ")";
        }
        // Guards against a run that passes because hardly anything happened. About 4000 of the
        // 10000 steps try to make a reach, so 1000 is a low bar.
        EXPECT_GT(made, 1000);
        EXPECT_GT(joined, 10);
    });
}

}  // namespace

namespace {

// Deleting the 3D mesh, or some of its nodes, takes the network with it.
TEST_F(CanalNetwork, MeshDeletionEmptiesTheNetwork) {
    // Two reaches that share {2, 0, 2}, so the network to be emptied holds a vertex, a shared
    // reach node and plain ends.
    reach({{0, 0, 2}, {1, 0, 2}, {2, 0, 2}});
    reach({{2, 0, 2}, {2, 1, 2}});
    daDelete3DMesh();
    EXPECT_EQ(fwReaches, nullptr);
    EXPECT_EQ(fwReachNodes, nullptr);
    EXPECT_EQ(fwNextReachId, 1);
    EXPECT_EQ(me3DMesh.nodes.first, nullptr);
    fwInitializeModel();
}

}  // namespace
