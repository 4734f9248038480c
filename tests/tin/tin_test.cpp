/*
 * Checks the links between the triangles and vertices of small hand-built TINs. TinBuilder makes
 * the records, and the tests then query neighbours by edge index, edit the chain of corner links
 * that starts at each vertex, and delete triangles from the list. Edge k runs from corner k to the
 * next corner, wrapping from 2 to 0.
 */
#include <gtest/gtest.h>

#include "foundation/tinbuilder.h"
#include "data/tin/tinlocate.h"
#include "data/tin/tin.h"

namespace {

TEST(TinTopology, ASingleTriangleHasThreeHullEdges) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(0, 1), *c = tin.vertex(1, 0);
    TinTriangle* t = tin.triangle(a, b, c);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(trGetAdjacentTriangle(t, k), nullptr);
    EXPECT_EQ(trGetVertexIndex(t, b), 1);
    EXPECT_EQ(trGetVertexIndex(t, tin.vertex(5, 5)), -1);
    EXPECT_EQ(trNextIndex(2), 0);
    EXPECT_EQ(trPrevIndex(0), 2);
    EXPECT_EQ(t->id, 1);
    EXPECT_EQ(tin.triangles()->count, 1);
}

// Both triangles wind clockwise, so the diagonal they share runs a to b in one and b to a in the
// other.
TEST(TinTopology, NeighboursHoldTheSameEdgeInOppositeDirections) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(1, 1), *c = tin.vertex(1, 0), *d = tin.vertex(0, 1);
    TinTriangle* lower = tin.triangle(a, b, c);  // edge 0: a to b
    TinTriangle* upper = tin.triangle(a, d, b);  // edge 2: b to a
    EXPECT_EQ(trGetAdjacentTriangle(lower, 0), upper);
    EXPECT_EQ(trGetAdjacentTriangle(upper, 2), lower);
    EXPECT_EQ(trGetNeighborEdgeIndex(lower, upper), 0);
    EXPECT_EQ(trGetEdgeIndexToNeighbor(upper, lower), 2);
    // The same edge in the same direction is no neighbour.
    TinTriangle* clash = tin.triangle(a, b, tin.vertex(2, 2));
    // clash also runs a to b, so it finds upper, which holds b to a.
    EXPECT_EQ(trGetAdjacentTriangle(clash, 0), upper);
    EXPECT_EQ(trGetNeighborEdgeIndex(clash, lower), -1);
    EXPECT_EQ(trGetNeighborEdgeIndex(lower, clash), -1);
}

TEST(TinTopology, CornerLinksComeAndGo) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(0, 1), *c = tin.vertex(1, 0);
    TinTriangle* first = tin.triangle(a, b, c);
    TinTriangle* second = tin.triangle(a, c, tin.vertex(0, -1));
    ASSERT_EQ(a->triangles->triangle, second);  // newest first
    ASSERT_EQ(a->triangles->next->triangle, first);
    vrRemoveTriangleFromVertex(a, first, 0);
    EXPECT_EQ(a->triangles->triangle, second);
    EXPECT_EQ(a->triangles->next, nullptr);
    vrRemoveTriangleFromVertex(a, first, 0);  // not there: nothing
    EXPECT_EQ(a->triangles->triangle, second);
    vrAddTriangleToVertex(a, first, 0);
    EXPECT_EQ(a->triangles->triangle, first);
    // The link is stored inside the triangle, one per corner, so linking only threads it into the
    // vertex's chain.
    EXPECT_EQ(&first->cornerLinks[0], a->triangles);
}

TEST(TinTopology, DeletingTheHintedTriangleClearsTheHint) {
    TinBuilder tin;
    TinVertex *a = tin.vertex(0, 0), *b = tin.vertex(0, 1), *c = tin.vertex(1, 0);
    TinTriangle* t = tin.triangle(a, b, c);
    TinTriangle* other = tin.triangle(a, c, tin.vertex(0, -1));
    gmLastTriangle = other;
    // Unlink before deleting: the chains would otherwise still point at links inside the deleted
    // triangle.
    for (int k = 0; k < 3; ++k) vrRemoveTriangleFromVertex(t->corners[k], t, k);
    trDeleteTriangle(tin.triangles(), &t);
    EXPECT_EQ(t, nullptr);
    // The deleted triangle was not the hinted one, so the hint stays; deleting other below resets
    // it to null.
    EXPECT_EQ(gmLastTriangle, other);
    EXPECT_EQ(tin.triangles()->count, 1);
    for (int k = 0; k < 3; ++k) vrRemoveTriangleFromVertex(other->corners[k], other, k);
    trDeleteTriangle(tin.triangles(), &other);
    EXPECT_EQ(gmLastTriangle, nullptr);
    EXPECT_EQ(tin.triangles()->first, nullptr);
}

}  // namespace
