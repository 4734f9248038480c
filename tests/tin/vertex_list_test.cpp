/*
 * Checks the linked lists that hold a TIN's vertices and triangles: order, ids and counts after
 * adding, deleting, reversing, moving and appending, then extents and the queries about edges and
 * neighbours. The fixture resets the global module state and gives each test one empty vertex
 * list, which it frees afterwards; other lists are the test's own to free or empty. The queries
 * rely on each triangle having been attached to its corners, so triangles are built through a
 * helper that does both. The last test asks AddressSanitizer whether freed records are out of
 * reach, and is skipped in builds without it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/tin/tin.h"
#include "data/tin/record_blocks.h"
#include "data/tin/triangle_records.h"
#include "data/datasets/dataset.h"
#include "foundation/large_pages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// Follows the next links only, so the result shows the order of the chain; chainConsistent covers
// the prev links.
std::vector<int> ids(const VertexList& list) {
    std::vector<int> out;
    for (const TinVertex* v = list.first; v; v = v->next) out.push_back(v->id);
    return out;
}

// The prev links agree with the next links.
bool chainConsistent(const VertexList& list) {
    // Starting from null demands that the first vertex has no prev.
    const TinVertex* before = nullptr;
    int n = 0;
    for (const TinVertex* v = list.first; v; v = v->next, ++n) {
        if (v->prev != before) return false;
        before = v;
    }
    // A chain whose links agree still fails if its length differs from the stored count.
    return n == list.count;
}

class VertexLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Adding a vertex depends on this global: under 3 it discards the list's data sets, under
        // 8 it keeps them.
        ModuleCode = 3;
        fnDataSetsChanged = 0;
        vrInitVertexList(&list);
    }
    void TearDown() override {
        vrFreeVertexList(&list);
        fnDataSetsChanged = 0;
    }
    // The vertex returned belongs to the list and is valid until it is deleted or the list is
    // freed.
    TinVertex* add(double x, double y, double z = 0.0) {
        TinVertex* v = nullptr;
        vrNewVertex(&list, &v);
        v->x = x;
        v->y = y;
        v->z = z;
        return v;
    }
    VertexList list;
};

TEST_F(VertexLists, NewVerticesGoFirstWithTheCountAsId) {
    TinVertex* a = add(0, 0);
    EXPECT_EQ(a->redrawMark, INT_MIN);
    EXPECT_EQ(a->secondMark, INT_MIN);
    EXPECT_EQ(a->visible, 1);
    EXPECT_EQ(a->active, 1);
    EXPECT_EQ(a->locked, 0);
    add(1, 0);
    add(2, 0);
    EXPECT_EQ(ids(list), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(chainConsistent(list));
    EXPECT_EQ(list.elevationStale, 1);
    EXPECT_EQ(fnDataSetsChanged, 1);

    // Deleting the middle one leaves a gap; renumbering closes it.
    TinVertex* middle = list.first->next;
    // The vertex is passed by address so that the caller's pointer can be set to null along with
    // the delete.
    vrDeleteVertex(&list, &middle);
    EXPECT_EQ(middle, nullptr);
    EXPECT_EQ(ids(list), (std::vector<int>{3, 1}));
    EXPECT_TRUE(chainConsistent(list));
    // Numbers are dealt out from the head, so 3, 1 becomes 1, 2. The head now has the lowest id,
    // the reverse of what adding gives.
    vrRenumberVertices(&list);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2}));
    TinVertex* none = nullptr;
    vrDeleteVertex(&list, &none);
    EXPECT_EQ(list.count, 2);

    // Reversing twice gives the order back.
    add(5, 5);
    // The vertex just added took id 3, the new count, and went first: 3, 1, 2.
    const std::vector<int> before = ids(list);
    vrReverseVertexList(&list);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(chainConsistent(list));
    vrReverseVertexList(&list);
    EXPECT_EQ(ids(list), before);
}

TEST_F(VertexLists, MovesAndAppends) {
    VertexList other;
    vrInitVertexList(&other);
    TinVertex* a = add(0, 0);
    TinVertex* b = add(1, 0);
    add(2, 0);
    // Each moved vertex goes to the front and keeps its id, so moving 2 and then 1 leaves 1, 2. A
    // null vertex is ignored.
    vrMoveVertexToList(b, &list, &other);
    vrMoveVertexToList(a, &list, &other);
    vrMoveVertexToList(nullptr, &list, &other);
    EXPECT_EQ(ids(list), (std::vector<int>{3}));
    EXPECT_EQ(ids(other), (std::vector<int>{1, 2}));
    EXPECT_TRUE(chainConsistent(list));
    EXPECT_TRUE(chainConsistent(other));

    // Into a non-empty list: the chain goes after the last vertex.
    other.elevationStale = 0;
    // The destination comes first. The source ends up empty, its vertices now owned by the
    // destination, so it needs no free of its own.
    vrAppendVertexList(&list, &other);
    EXPECT_EQ(ids(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(other.first, nullptr);
    EXPECT_EQ(other.count, 0);
    EXPECT_TRUE(chainConsistent(list));

    // Into an empty one: the whole record, flags included.
    VertexList empty;
    vrInitVertexList(&empty);
    list.dataSetsCurrent = 1;
    vrAppendVertexList(&empty, &list);
    EXPECT_EQ(ids(empty), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(empty.dataSetsCurrent, 1);
    EXPECT_EQ(list.count, 0);
    // An empty source changes nothing.
    vrAppendVertexList(&empty, &list);
    EXPECT_EQ(empty.count, 3);
    // This list now owns all three vertices and is not the fixture's, so it is freed here.
    vrFreeVertexList(&empty);
}

TEST_F(VertexLists, ExtentsAreWidenedByTheFactorExceptTheValues) {
    add(0, 5, -1)->value = 3.0f;
    add(100, 25, 9)->value = -2.0f;
    double xmin, ymin, zmin, vmin, xmax, ymax, zmax, vmax;
    // The factor is a percentage of each range, added at both ends. For y the range is 25 - 5 =
    // 20, so 2 is added and 5 to 25 becomes 3 to 27; z grows by 1 at each end. The values keep
    // their exact -2 to 3.
    vrGetVertexListExtents(&xmin, &ymin, &zmin, &vmin, &xmax, &ymax, &zmax, &vmax, &list, 10.0);
    EXPECT_DOUBLE_EQ(xmin, -10.0);
    EXPECT_DOUBLE_EQ(xmax, 110.0);
    EXPECT_DOUBLE_EQ(ymin, 3.0);
    EXPECT_DOUBLE_EQ(ymax, 27.0);
    EXPECT_DOUBLE_EQ(zmin, -2.0);
    EXPECT_DOUBLE_EQ(zmax, 10.0);
    EXPECT_DOUBLE_EQ(vmin, -2.0);
    EXPECT_DOUBLE_EQ(vmax, 3.0);
}

// The unit square a, b, d, c is split along its diagonal from a to d. That leaves b and c without
// a common edge, and lonely belongs to no triangle.
TEST_F(VertexLists, IncidenceChainsAnswerEdgeAndNeighbourQueries) {
    TinVertex* a = add(0, 0);
    TinVertex* b = add(0, 1);
    TinVertex* c = add(1, 0);
    TinVertex* d = add(1, 1);
    TinVertex* lonely = add(5, 5);
    TriangleList triangles;
    trInitTriangleList(&triangles);
    // The corners have to be set before attaching, which enters the triangle in the chain of each
    // of them.
    auto make = [&](TinVertex* p, TinVertex* q, TinVertex* r) {
        TinTriangle* t = nullptr;
        trNewTriangle(&triangles, &t);
        t->corners[0] = p;
        t->corners[1] = q;
        t->corners[2] = r;
        trAttachToVertices(t);
        return t;
    };
    TinTriangle* lower = make(a, d, c);
    TinTriangle* upper = make(a, b, d);
    struct Pair {
        TinVertex *p, *q;
        bool edge;
    };
    for (const Pair& e : {Pair{a, d, true}, Pair{d, a, true}, Pair{a, b, true}, Pair{b, c, false},
                          Pair{lonely, a, false}, Pair{a, lonely, false}})
        EXPECT_EQ(vrVerticesShareEdge(e.p, e.q), e.edge);

    TinVertexCell* around = vrGetNeighborVertices(a);
    std::vector<TinVertex*> neighbours;
    for (TinVertexCell* cell = around; cell; cell = cell->next) neighbours.push_back(cell->vertex);
    // upper (newest) first: after a comes b, before it d; then lower: d
    // (known), c. Each new one goes first.
    EXPECT_EQ(neighbours, (std::vector<TinVertex*>{c, d, b}));
    // The cells were made for the caller, who frees them; the pointer comes back null.
    vrFreeVertexCells(&around);
    EXPECT_EQ(around, nullptr);

    // These cells live on the stack, linked from the tail, and must not go to vrFreeVertexCells.
    // The chain a, d, c follows two edges; a, b, c breaks at b to c.
    TinVertexCell c3{c, nullptr}, c2{d, &c3}, c1{a, &c2};
    EXPECT_TRUE(vrIsEdgeChain(&c1));
    TinVertexCell e2{c, nullptr}, e1{b, &e2};
    EXPECT_FALSE(vrIsEdgeChain(&e1));

    // The search is directed. The corners of lower run a, d, c, so a to d is its edge, while upper
    // runs a, b, d and holds the same edge as d to a.
    EXPECT_EQ(trFindTriangleWithEdge(a, d), lower);
    EXPECT_EQ(trFindTriangleWithEdge(d, a), upper);
    EXPECT_EQ(trFindTriangleWithEdge(b, c), nullptr);
    TinTriangle* found = nullptr;
    EXPECT_TRUE(trFindTriangleWithVertices(c, a, &found));
    EXPECT_EQ(found, lower);
    EXPECT_FALSE(trFindTriangleWithVertices(lonely, a, &found));
    EXPECT_EQ(found, lower) << "unchanged for a vertex without triangles";
    // In lower the edge leaving a is a to d, with upper across it. In upper the edge arriving at a
    // is d to a, with lower across it.
    EXPECT_EQ(trGetNeighborAfterVertex(lower, a), upper);
    EXPECT_EQ(trGetNeighborBeforeVertex(upper, a), lower);
    TinVertex *s = nullptr, *t = nullptr;
    trGetSharedEdgeVertices(lower, upper, &s, &t);
    EXPECT_EQ(s, a);
    EXPECT_EQ(t, d);
    // Two triangles have six sides; the diagonal uses up two of them, which leaves 4.
    EXPECT_EQ(trCountBoundaryEdges(&triangles), 4);
    std::uint8_t unattached = 0;
    a->locked = d->locked = 1;
    // The flag is set because of lonely, the one vertex without a triangle, although it is not
    // among the two locked ones.
    EXPECT_EQ(vrCountLockedVertices(list.first, &unattached), 2);
    EXPECT_EQ(unattached, 1);

    // Deleting with its links takes the triangle out of every chain.
    trDeleteTriangleAndLinks(&triangles, &upper);
    EXPECT_EQ(upper, nullptr);
    // b was a corner of upper only, so its chain is now empty.
    EXPECT_EQ(b->triangles, nullptr);
    EXPECT_FALSE(vrVerticesShareEdge(a, b));
    EXPECT_EQ(trCountBoundaryEdges(&triangles), 3);
    double centroid[3];
    trComputeCentroid(centroid, lower);
    // The mean of the corners (0, 0), (1, 1) and (1, 0): x is 2 / 3 and y is 1 / 3.
    EXPECT_DOUBLE_EQ(centroid[0], 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(centroid[1], 1.0 / 3.0);

    // Lists: append and move.
    TriangleList other;
    trInitTriangleList(&other);
    trAppendTriangleList(&triangles, &other);
    EXPECT_EQ(triangles.count, 1);
    trMoveTriangleToList(lower, &triangles, &other);
    EXPECT_EQ(triangles.count, 0);
    EXPECT_EQ(other.first, lower);
    trAppendTriangleList(&triangles, &other);
    EXPECT_EQ(triangles.first, lower);
    EXPECT_EQ(other.count, 0);
    // Cleared before the triangles are freed, so that no vertex is left pointing at a freed one.
    vrClearTriangleLinks(&list);
    EXPECT_EQ(a->triangles, nullptr);
    trFreeTriangleList(&triangles);
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The test
// for __has_feature stands in an #if of its own, since a compiler without it could not parse the
// call.
#define VERTEX_TEST_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VERTEX_TEST_POISONED)
#define VERTEX_TEST_POISONED 1
#endif
#ifdef VERTEX_TEST_POISONED
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under AddressSanitizer a vertex or triangle that was freed, or a record
// never handed out, cannot be read or written (touching one is reported
// where it happens); taken again it is whole.
TEST(TinRecordsDeathTest, AFreedRecordCannotBeTouched) {
#ifdef VERTEX_TEST_POISONED
    // This style runs the test program again for the dying statement instead of only forking,
    // which is sturdier when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VertexList list;
    vrInitVertexList(&list);
    // The statement runs in a child process, so the list here is still empty afterwards. The
    // volatile cast keeps the compiler from dropping a write that nothing reads.
    EXPECT_DEATH(
        {
            TinVertex* v = nullptr;
            vrNewVertex(&list, &v);
            TinVertex* kept = v;
            vrDeleteVertex(&list, &v);
            static_cast<volatile TinVertex*>(kept)->x = 1.0;
        },
        "use-after-poison");
    // The other cases by asking the sanitizer, without a process each.
    TinVertex* v = nullptr;
    vrNewVertex(&list, &v);
    TinVertex* first = v;
    vrDeleteVertex(&list, &v);
    EXPECT_TRUE(__asan_address_is_poisoned(&first->x));
    vrNewVertex(&list, &v);
    ASSERT_EQ(v, first);  // the freed record is handed out again first
    EXPECT_EQ(__asan_region_is_poisoned(v, sizeof(TinVertex)), nullptr);
    v->x = 2.0;
    v->z = 3.0;
    EXPECT_EQ(v->x + v->z, 5.0);
    vrFreeVertexList(&list);

    UtLargeVector<TinTriangle*> records;
    ASSERT_TRUE(triTakeTriangleRecords(1, &records));
    TinTriangle* t = records[0];
    EXPECT_EQ(__asan_region_is_poisoned(t, sizeof(TinTriangle)), nullptr);
    triFreeTriangle(t);
    EXPECT_TRUE(__asan_address_is_poisoned(&t->next));

    // In blocks of their own, the records beyond the one handed out are
    // not yet anyone's.
    struct Small {
        double a, b;
    };
    // A pool of a type local to this test has handed out nothing before, so the record after the
    // first is known to be untouched.
    RecordBlocks<Small> blocks;
    Small* s = blocks.take();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(__asan_region_is_poisoned(s, sizeof(Small)), nullptr);
    EXPECT_TRUE(__asan_address_is_poisoned(s + 1));
    blocks.give(s);
    EXPECT_TRUE(__asan_address_is_poisoned(s));
#else
    GTEST_SKIP() << "records are poisoned under AddressSanitizer only";
#endif
}

}  // namespace
