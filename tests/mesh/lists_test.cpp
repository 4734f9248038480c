// Node and element lists: ids, data set discards, links, deletion variants
// and the remembered sub-triangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dataset_scratch.h"
#include "data/common/pool.h"
#include "data/datasets/dataset.h"
#include "data/mesh/mesh.h"
#include "mesh_fixture.h"
#include "../foundation/recorder.h"

using meshtest::TestMesh;

// A new id is one more than the list's stored maxId, not its count, so deleting a node does not
// give its id back by itself.
TEST(NodeList, IdsContinueFromTheLargestIdUntilItIsRecomputed) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(m.nodes.first, b);  // newest first
    noDeleteNode(&m.nodes, &b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(m.nodes.count, 1);
    // Only node 1 is left, but maxId is still 2, so the new id is 3 and not a second 2.
    EXPECT_EQ(m.node(2, 0)->id, 3);
    MeshNode* c = m.nodes.first;
    noDeleteNode(&m.nodes, &c);
    // The recount looks only at the nodes still listed. With a alone left, maxId falls from 3 to 1
    // and the next node gets 2.
    noUpdateMaxNodeId(&m.nodes);
    EXPECT_EQ(m.nodes.maxId, 1);
    EXPECT_EQ(m.node(3, 0)->id, 2);
    // Renumbering counts from the head, so the newest node goes from 2 to 1 and a, the oldest,
    // from 1 to 2. Finding id 2 below therefore gives a.
    noRenumberNodes(&m.nodes);
    EXPECT_EQ(m.nodes.first->id, 1);
    EXPECT_EQ(m.nodes.first->next->id, 2);
    EXPECT_EQ(noFindNodeById(&m.nodes, 2), a);
    EXPECT_EQ(noFindNodeById(&m.nodes, 7), nullptr);
}

TEST(NodeList, CreatingDiscardsDataSetsAndDeletingOnlyWhileTheyAreCurrent) {
    // Through the seam every data set test uses: a folder of the environment
    // (TEMP, TMPDIR) loses to the folder a program-wide scratch has chosen.
    zuvtest::DataSetScratch scratch;
    TestMesh m;
    // This flag is shared by the whole program, so it starts from a known value here rather than
    // from what earlier code left.
    fnDataSetsChanged = 0;
    MeshNode* a = m.node(0, 0);
    // Lowered by hand so that the second creation below can be seen to raise it again.
    m.nodes.elevationStale = 0;
    ASSERT_NE(fnNewFunction(&m.nodes.scalarDataSets), nullptr);
    ASSERT_NE(fnNewFunction(&m.nodes.vectorDataSets), nullptr);
    EXPECT_EQ(scratch.fileCount(), 2u);
    m.node(1, 0);
    EXPECT_EQ(m.nodes.scalarDataSets.count, 0);
    EXPECT_EQ(m.nodes.vectorDataSets.first, nullptr);
    EXPECT_EQ(scratch.fileCount(), 0u);  // the scratch files went with them
    EXPECT_EQ(m.nodes.elevationStale, 1);
    EXPECT_EQ(fnDataSetsChanged, 1);  // the program-wide flag goes up with the list's

    // Deleting with the flag clear keeps the data sets and the flags.
    fnDataSetsChanged = 0;
    // Gives the list a data set again, since creating the last node threw both away. The new set
    // also becomes the mapped one.
    fnNewElevationFunction(&m.nodes.scalarDataSets);
    ASSERT_EQ(m.nodes.scalarDataSets.count, 1);
    EXPECT_EQ(m.nodes.scalarDataSets.mapped, m.nodes.scalarDataSets.first);
    m.nodes.elevationStale = 0;
    noDeleteNode(&m.nodes, &a);
    EXPECT_EQ(m.nodes.scalarDataSets.count, 1);
    EXPECT_EQ(m.nodes.elevationStale, 0);
    EXPECT_EQ(fnDataSetsChanged, 0);

    // The same deletion with dataSetsCurrent raised does discard. It also resets the mapped
    // pointer, which would otherwise point at a discarded set, and lowers dataSetsCurrent itself.
    m.nodes.dataSetsCurrent = 1;
    MeshNode* b = m.nodes.first;
    noDeleteNode(&m.nodes, &b);
    EXPECT_EQ(m.nodes.scalarDataSets.count, 0);
    EXPECT_EQ(m.nodes.scalarDataSets.mapped, nullptr);
    EXPECT_EQ(m.nodes.dataSetsCurrent, 0);
    EXPECT_EQ(m.nodes.elevationStale, 1);
    EXPECT_EQ(fnDataSetsChanged, 1);
    fnDataSetsChanged = 0;

    // A list made with its elevation data set, and freed with it.
    NodeList list{};
    // This list belongs to no TestMesh, so the test has to free it itself.
    noInitNodeListWithElevation(&list);
    ASSERT_NE(list.scalarDataSets.first, nullptr);
    EXPECT_EQ(list.scalarDataSets.active, list.scalarDataSets.first);
    noFreeNodeList(&list);
    EXPECT_EQ(list.scalarDataSets.first, nullptr);
    EXPECT_EQ(scratch.fileCount(), 0u);
}

TEST(NodeList, NearestNodeAndExtents) {
    TestMesh m;
    // A junk address that is never followed. Getting null back proves that the search writes its
    // result even when the list is empty.
    MeshNode* found = reinterpret_cast<MeshNode*>(1);
    const double origin[3] = {0, 0, 0};
    noFindNearestNode(&m.nodes, origin, &found);
    EXPECT_EQ(found, nullptr);
    double lo[3], hi[3];
    noGetNodeListExtents(&m.nodes, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    // An empty list gives inverted extents, with the low bound far above the high one, so a caller
    // can tell them from real ones.
    EXPECT_EQ(lo[0], 1e37);
    EXPECT_EQ(hi[2], -1e37);

    MeshNode* older = m.node(1, 0, 0);
    MeshNode* newer = m.node(-1, 0, 0);  // same distance, nearer the head
    m.node(5, 5, 5);
    (void)older;
    const double p[3] = {0, 0, 0};
    // Both nodes lie at distance 1 from p. The search starts at the head and keeps the first of
    // equals, so the later-made node wins; the head itself, at (5, 5, 5), is farther away.
    noFindNearestNode(&m.nodes, p, &found);
    EXPECT_EQ(found, newer);
    // The squared distance from q is 0.01 + 0.04 + 0.01 = 0.06 to older and 3.66 to newer, so list
    // order plays no part here.
    const double q[3] = {0.9, 0.2, 0.1};
    noFindNearestNode(&m.nodes, q, &found);
    EXPECT_EQ(found, older);
    noGetNodeListExtents(&m.nodes, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    EXPECT_EQ(lo[0], -1);
    EXPECT_EQ(hi[0], 5);
    EXPECT_EQ(lo[2], 0);
    EXPECT_EQ(hi[1], 5);
}

TEST(NodeList, AppendAndMoveKeepTheirMaxIdRules) {
    TestMesh a, b;
    b.node(0, 0);
    b.node(1, 0);
    b.node(2, 0);
    // Appending hands the nodes over and empties the source header, so no node sits in two lists.
    // It does not touch the destination's maxId: a holds ids 1 to 3 with maxId 0, and needs
    // noUpdateMaxNodeId before new ids can be relied on to be unique.
    noAppendNodeList(&a.nodes, &b.nodes);
    EXPECT_EQ(a.nodes.count, 3);
    EXPECT_EQ(a.nodes.maxId, 0);  // the destination's own
    EXPECT_EQ(b.nodes.first, nullptr);
    EXPECT_EQ(b.nodes.count, 0);

    TestMesh c;
    MeshNode* n = a.nodes.first;  // id 3
    // Unlike appending, moving a single node raises the destination's maxId to the node's id, here
    // from 0 to 3. The node keeps that id, and the next node in the old list becomes a head with
    // no prev.
    noMoveNodeToList(n, &a.nodes, &c.nodes);
    EXPECT_EQ(c.nodes.first, n);
    EXPECT_EQ(c.nodes.maxId, 3);
    EXPECT_EQ(a.nodes.count, 2);
    EXPECT_EQ(a.nodes.first->prev, nullptr);
    EXPECT_EQ(n->id, 3);

    // Appending behind a non-empty list links both ways.
    TestMesh d;
    MeshNode* last = d.node(9, 9);
    noAppendNodeList(&d.nodes, &c.nodes);
    EXPECT_EQ(last->next, n);
    EXPECT_EQ(n->prev, last);
    EXPECT_EQ(d.nodes.count, 2);
}

// The links are part of the element: links[i] is the entry for nodes[i] in that node's chain of
// elements. A chain therefore runs through the arrays of several elements.
TEST(ElementLinks, EachSlotChainsItsOwnItemAndUnlinkingAStrangerChangesNothing) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(0, 1);
    MeshNode* d = m.node(1, 1);
    Element* t1 = m.element({a, b, c});
    Element* t2 = m.element({b, d, c});
    ASSERT_NE(b->elementLinks, nullptr);
    EXPECT_EQ(b->elementLinks->element, t2);  // newest link first
    EXPECT_EQ(b->elementLinks->next->element, t1);
    // b is the first node of t2, so the head of its chain is slot 0 of t2 itself and not a
    // separate record.
    EXPECT_EQ(b->elementLinks, &t2->links[0]);
    // t2 does not use a, so there is no entry to take out and the chain of a must stay as it was.
    noUnlinkElementFromNode(a, t2);
    EXPECT_EQ(a->elementLinks->element, t1);
    EXPECT_EQ(a->elementLinks->next, nullptr);
    // t1 was the only element at a, whose chain becomes empty. At b it stood behind t2, so the
    // next pointer of t2 must become null.
    noUnlinkElementFromNodes(t1);
    EXPECT_EQ(a->elementLinks, nullptr);
    EXPECT_EQ(b->elementLinks->element, t2);
    EXPECT_EQ(b->elementLinks->next, nullptr);
}

TEST(ElementList, IdsResizeAndNodeIndex) {
    TestMesh m;
    MeshNode* n[4] = {m.node(0, 0), m.node(1, 0), m.node(1, 1), m.node(0, 1)};
    Element* q = m.element({n[0], n[1], n[2], n[3]});
    Element* t = m.element({n[0], n[1], n[2]});
    EXPECT_EQ(q->id, 1);
    EXPECT_EQ(t->id, 2);
    EXPECT_EQ(elGetNodeIndex(q, n[2]), 2);
    // A failed search returns the node count, 3 for this triangle, which is not a valid slot.
    // Callers must compare with nodeCount before indexing.
    EXPECT_EQ(elGetNodeIndex(t, n[3]), 3);  // not there: the node count
    // Unlinking comes before freeing because the chains of the nodes run through the element's own
    // links and would otherwise lead into freed memory.
    noUnlinkElementFromNodes(t);
    elFreeElement(&m.elements, &t);
    EXPECT_EQ(m.node(5, 5)->id, 5);
    Element* u = nullptr;
    // Without a node array the element gets three empty slots. Its id is 3 although t is gone,
    // because freeing leaves maxId at 2.
    elNewElement(&m.elements, &u, nullptr, 3);
    EXPECT_EQ(u->id, 3);
    elFreeElement(&m.elements, &u);
    elUpdateMaxElementId(&m.elements);
    EXPECT_EQ(m.elements.maxId, 1);

    // Resizing may move the links array, so no node chain may point into it at that moment.
    noUnlinkElementFromNodes(q);
    // Zero means success, and asking for the present size is allowed.
    EXPECT_EQ(elResizeElement(q, 4), 0);
    EXPECT_EQ(q->nodeCount, 4);
    ASSERT_EQ(elResizeElement(q, 8), 0);
    EXPECT_EQ(q->nodeCount, 8);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q->nodes[i], n[i]);
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(q->nodes[i], nullptr);
        EXPECT_EQ(q->links[i].element, q);
        EXPECT_EQ(q->links[i].next, nullptr);
    }
}

TEST(ElementList, ResizingKeepsTheArraysWhileTheyHoldTheSlotsAndMovesTheRest) {
    TestMesh m;
    MeshNode* n[8];
    for (int i = 0; i < 8; ++i) n[i] = m.node(i, i % 2);
    Element* e = m.element({n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]});
    noUnlinkElementFromNodes(e);
    MeshNode** nodes = e->nodes;
    ElementLink* links = e->links;
    // A shrink and a growth back within the old size stay in place; the
    // slots opened again are empty.
    struct Step {
        int count;
        bool inPlace;
    };
    // The arrays start with room for 8, so 5, 4, 7 and 3 all fit in place. 12 does not fit and
    // moves them, after which 6 fits in the larger arrays.
    for (const Step step : {Step{5, true}, Step{4, true}, Step{7, true}, Step{3, true}, Step{12, false},
                            Step{6, true}}) {
        const int before = e->nodeCount;
        ASSERT_EQ(elResizeElement(e, step.count), 0) << step.count;
        EXPECT_EQ(e->nodeCount, step.count);
        EXPECT_EQ(e->nodes == nodes && e->links == links, step.inPlace) << step.count;
        nodes = e->nodes;
        links = e->links;
        // Three is the smallest count in the steps, so only the first three nodes are sure to
        // survive them all.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(e->nodes[i], n[i]) << step.count << " " << i;
        for (int i = 0; i < step.count; ++i) {
            EXPECT_EQ(e->links[i].element, e) << step.count << " " << i;
            // Slots from the old count up have just been opened. Going from 4 to 7 opens 4, 5 and
            // 6, which must read as empty although they held nodes before the shrink.
            if (i >= before) {
                EXPECT_EQ(e->nodes[i], nullptr) << step.count << " " << i;
                EXPECT_EQ(e->links[i].next, nullptr);
            }
        }
    }
    // Slots 3 to 5 were emptied by the shrink to 3 and the growth to 12, so they are filled again
    // before linking, which needs a node in each slot.
    for (int i = 0; i < 6; ++i) e->nodes[i] = n[i];
    noLinkElementToNodes(e);
    EXPECT_EQ(n[5]->elementLinks, &e->links[5]);
    noUnlinkElementFromNodes(e);
    // No nodes at all still keeps room for one.
    ASSERT_EQ(elResizeElement(e, 0), 0);
    EXPECT_EQ(e->nodes, nodes);
    EXPECT_EQ(e->nodeCount, 0);
}

TEST(ElementList, ArraysThatMemoryCannotHoldAreSaidAndLeaveNothingHalfMade) {
    MessageRecorder recorder;
    TestMesh m;
    Element* t = m.element({m.node(0, 0), m.node(1, 0), m.node(0, 1)});
    // The failing resize below drops the arrays of t, so its nodes must not be chained through
    // them.
    noUnlinkElementFromNodes(t);
    int blocks = 0, freeBefore = 0, capacity = 0;
    gmiGetPoolCounts(prElement, &blocks, &freeBefore, &capacity);
    // The gate refuses only requests for arrays. The element record itself can still be had, which
    // brings elNewElement to the point where it must give the record back.
    gmiSetAllocationGate([](int kind, std::size_t) { return kind != prSmallArrays; });
    // Slots beyond what the slab keeps need new memory every time.
    Element* e = t;
    // e starts out pointing at t, so the null afterwards shows that the failed call cleared it.
    elNewElement(&m.elements, &e, nullptr, 40);
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(m.elements.count, 1);
    EXPECT_EQ(m.elements.first, t);
    int freeAfter = 0;
    gmiGetPoolCounts(prElement, &blocks, &freeAfter, &capacity);
    EXPECT_EQ(freeAfter, freeBefore);  // the record went back

    // A failed resize returns 1 and leaves both array pointers null, not one old and one new.
    EXPECT_EQ(elResizeElement(t, 40), 1);
    EXPECT_EQ(t->nodes, nullptr);
    EXPECT_EQ(t->links, nullptr);
    // The gate acts on the allocator as a whole, so it is lifted before anything else needs
    // memory.
    gmiSetAllocationGate(nullptr);
    const std::vector<std::string> said = recorder.texts();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("elNewElement"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("elResizeElement"), std::string::npos) << said[1];
    // Without arrays the element can grow again, its slots empty, or go.
    ASSERT_EQ(elResizeElement(t, 4), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->nodes[i], nullptr);
    elFreeElement(&m.elements, &t);
    EXPECT_EQ(m.elements.count, 0);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__, so
// both are asked. The feature test is nested because a compiler without __has_feature could not
// parse it in a joint condition.
#define LISTS_TEST_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(LISTS_TEST_POISONED)
#define LISTS_TEST_POISONED 1
#endif

// Under AddressSanitizer a slot past the node count, or the arrays of a
// freed element, cannot be touched, as with arrays of their own.
TEST(ElementListDeathTest, SlotsPastTheCountAndFreedArraysCannotBeTouched) {
#ifdef LISTS_TEST_POISONED
    // The threadsafe style runs the test program anew for each death check instead of only forking
    // the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestMesh m;
    Element* e = nullptr;
    elNewElement(&m.elements, &e, nullptr, 8);
    // The shrink stays in place, so slots 4 to 7 are still the element's memory and only poisoning
    // can catch their use.
    ASSERT_EQ(elResizeElement(e, 4), 0);
    // The volatile access keeps the compiler from dropping a store or read whose result is not
    // used.
    EXPECT_DEATH({ static_cast<MeshNode* volatile*>(e->nodes)[4] = nullptr; }, "use-after-poison");
    EXPECT_DEATH({ (void)static_cast<ElementLink volatile*>(e->links)[4].next; }, "use-after-poison");
    EXPECT_DEATH({ (void)static_cast<ElementLink volatile*>(e->links)[8].element; }, "use-after-poison");
    // The address is copied first, since the element's record may not be read once it has been
    // freed.
    MeshNode** nodes = e->nodes;
    elFreeElement(&m.elements, &e);
    EXPECT_DEATH({ (void)static_cast<MeshNode* volatile*>(nodes)[0]; }, "use-after-poison");
#else
    GTEST_SKIP() << "arrays are poisoned under AddressSanitizer only";
#endif
}

TEST(ElementList, DeletingRemovesMidsideNodesOrEveryOrphan) {
    struct Case {
        bool withOrphans;
        int nodesLeft;
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {
        TestMesh m;
        MeshNode* a = m.node(0, 0);
        MeshNode* ab = m.node(0.5, 0);
        MeshNode* b = m.node(1, 0);
        MeshNode* ba = m.node(0.5, 0.5);
        ab->midside = 1;
        ba->midside = 1;
        Element* e = m.element({a, ab, b, ba});
        // Both variants delete the element and its unused midside nodes. This one also takes the
        // corners a and b, which no other element uses, so 0 nodes are left instead of 2.
        if (c.withOrphans)
            elDeleteElementWithOrphans(&m.nodes, &m.elements, &e);
        else
            elDeleteElement(&m.nodes, &m.elements, &e);
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(m.elements.count, 0);
        EXPECT_EQ(m.nodes.count, c.nodesLeft);
        if (!c.withOrphans) {
            // The list ran ba, b, ab, a from newest to oldest. Taking out the midside nodes must
            // join b directly to a.
            EXPECT_EQ(m.nodes.first, b);
            EXPECT_EQ(b->next, a);
        }
    }
}

TEST(ElementList, AMidsideNodeStillUsedByANeighbourStays) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* mid = m.node(1, 0);
    MeshNode* b = m.node(2, 0);
    MeshNode* up = m.node(1, 1);
    MeshNode* down = m.node(1, -1);
    mid->midside = 1;
    Element* top = m.element({a, mid, b, up});
    m.element({b, mid, a, down});
    // mid is still in the chain of the lower element, so it stays. up is now used by no element
    // but stays too, because it is not a midside node: all five remain.
    elDeleteElement(&m.nodes, &m.elements, &top);
    EXPECT_EQ(m.nodes.count, 5);
    EXPECT_NE(mid->elementLinks, nullptr);
}

TEST(ElementList, SelectedAndAllDeletionKeepNodes) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(0, 1);
    Element* e1 = m.element({a, b, c});
    Element* e2 = m.element({a, b, c});
    e1->selected = 1;
    // The call is given only the element list, so it cannot remove nodes, but it must still take
    // the element out of their chains.
    elDeleteSelectedElements(&m.elements);
    EXPECT_EQ(m.elements.first, e2);
    EXPECT_EQ(a->elementLinks->element, e2);
    EXPECT_EQ(a->elementLinks->next, nullptr);
    elDeleteAllElements(&m.elements);
    EXPECT_EQ(m.elements.count, 0);
    EXPECT_EQ(a->elementLinks, nullptr);
    EXPECT_EQ(m.nodes.count, 3);
}

TEST(ElementList, AppendCopiesLabelsOnlyIntoAnEmptyList) {
    TestMesh src, dst, other;
    int labels = 0;
    // Only the list headers matter here, so one node repeated in all three slots is enough to
    // build an element.
    MeshNode* a = src.node(0, 0);
    src.element({a, a, a});
    src.element({a, a, a});
    // The address of a local stands in for real labels. It is only compared, never read.
    src.elements.contourLabels = &labels;
    src.elements.labelsExist = 1;
    elAppendElementList(&dst.elements, &src.elements);
    EXPECT_EQ(dst.elements.count, 2);
    EXPECT_EQ(dst.elements.maxId, 2);
    EXPECT_EQ(dst.elements.contourLabels, &labels);
    EXPECT_EQ(src.elements.first, nullptr);
    EXPECT_EQ(src.elements.contourLabels, &labels);  // the source keeps them

    MeshNode* b = other.node(0, 0);
    for (int i = 0; i < 5; ++i) other.element({b, b, b});
    Element* last = dst.elements.first->next;
    elAppendElementList(&dst.elements, &other.elements);
    EXPECT_EQ(dst.elements.count, 7);
    // Appending elements keeps the larger maxId of the two lists, here 5 over 2, whereas appending
    // nodes keeps the destination's. The ids themselves do not change, so 1 and 2 now occur twice.
    EXPECT_EQ(dst.elements.maxId, 5);
    EXPECT_EQ(last->next->id, 5);
    EXPECT_EQ(last->next->prev, last);
    // Both headers hold the address of the local, which must not reach the code that frees labels
    // when the meshes are taken down.
    src.elements.contourLabels = nullptr;
    src.elements.labelsExist = 0;
    dst.elements.contourLabels = nullptr;
    dst.elements.labelsExist = 0;
}

TEST(ElementList, FreeingTheRememberedElementForgetsIt) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    Element* kept = m.element({a, a, a});
    Element* freed = m.element({a, a, a});
    meLastHitSubTriangle = SubTriangle{kept, 0};
    // Empties all the chains at once, so the elements can be freed below without unlinking each
    // one.
    noClearNodeElementLinks(&m.nodes);
    elFreeElement(&m.elements, &freed);
    EXPECT_EQ(meLastHitSubTriangle.element, kept);
    // The remembered sub-triangle must let go of its element here, or a later look at it would
    // follow a pointer to a freed record.
    elFreeElement(&m.elements, &kept);
    EXPECT_EQ(meLastHitSubTriangle.element, nullptr);
}

TEST(ElementList, CentroidIsTheMeanOfEverySlot) {
    TestMesh m;
    Element* e = m.element({m.node(0, 0, 0), m.node(2, 0, 0), m.node(2, 2, 4), m.node(0, 2, 0), m.node(1, 0, 8),
                            m.node(2, 1, 0)});
    // The x values add up to 0 + 2 + 2 + 0 + 1 + 2 = 7 over six slots, the y values to 5 and the z
    // values to 4 + 8 = 12, which gives 2.
    EXPECT_DOUBLE_EQ(e->centroidX, 7.0 / 6.0);
    EXPECT_DOUBLE_EQ(e->centroidY, 5.0 / 6.0);
    EXPECT_DOUBLE_EQ(e->centroidZ, 2.0);
}

TEST(MeshRecord, ClearingEmptiesTheHeadersAndTheNextNodeIsOne) {
    // The counts are made up and no nodes or elements stand behind them, as clearing resets the
    // headers without freeing list items.
    me2DMesh.nodes.count = 4;
    me2DMesh.nodes.maxId = 9;
    me2DMesh.elements.count = 2;
    me2DMesh.zoneCount = 3;
    int labels = 0;
    me2DMesh.elements.contourLabels = &labels;
    me2DMesh.nodes.scalarDataSets.count = 2;
    meClearMesh(&me2DMesh);
    EXPECT_EQ(me2DMesh.nodes.count, 0);
    EXPECT_EQ(me2DMesh.elements.count, 0);
    EXPECT_EQ(me2DMesh.zoneCount, 0);
    EXPECT_EQ(me2DMesh.nodes.scalarDataSets.count, 0);
    EXPECT_EQ(me2DMesh.elements.contourLabels, &labels);  // left to elFreeElementList
    MeshNode* n = nullptr;
    noNewNode(&me2DMesh.nodes, &n);
    // The old maxId of 9 must be gone as well, or this id would be 10.
    EXPECT_EQ(n->id, 1);
    // The labels are the test's own; the node goes with the list.
    me2DMesh.elements.contourLabels = nullptr;
    // The node is freed before the record is cleared, because clearing first would lose the only
    // pointer the list has to it.
    noFreeNodeList(&me2DMesh.nodes);
    meClearMesh(&me2DMesh);
}
