// Element patches built from boundary nodes: the ordering of the nodes, the
// sides, the placement of the interior nodes against exact lattices, the
// element rows, and the complete roll-back of a patch a check refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "edit_fixture.h"
#include "ui/mesh/edit/patch_commands.h"
#include "work/mesh/edit/patches.h"

using edittest::count;
using edittest::Mesh2D;
using edittest::told;
using edittest::valid;

namespace patchestest {
namespace {

// The boundary nodes of a polygon: its corners with `between` evenly
// spaced nodes on each side, counter-clockwise from the first corner.
std::vector<MeshNode*> ring(Mesh2D& m, const std::vector<std::array<double, 3>>& corners, int between) {
    std::vector<MeshNode*> nodes;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % n];
        // Each side adds its first corner but not its last, which the next side brings, so no
        // corner is doubled. The ring has n * (between + 1) nodes: a square with one node between
        // has 8, its corners at the indices 0, 2, 4 and 6.
        for (int s = 0; s <= between; ++s) {
            const double t = static_cast<double>(s) / (between + 1);
            nodes.push_back(m.node(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])));
        }
    }
    return nodes;
}

// The 1-based array the commands work on, in the given (selection) order.
std::vector<MeshNode*> oneBased(std::vector<MeshNode*> nodes) {
    // Slot 0 is a filler, so positions run from 1 to mpNodeCount.
    nodes.insert(nodes.begin(), nullptr);
    // The count is a global that goes with the array. Call this before positionOf, which passes
    // the count on, and again whenever another set of nodes is used.
    mpNodeCount = static_cast<int>(nodes.size()) - 1;
    return nodes;
}

// Gives the 1-based position. For a node that is not in the array the expectation fails and 0
// comes back.
int positionOf(const std::vector<MeshNode*>& nodes, const MeshNode* node) {
    int at = 0;
    EXPECT_TRUE(mpiFindPatchNode(nodes, mpNodeCount, node, &at));
    return at;
}

// A copy of the mesh lists to compare before and after a refused patch. Nodes and elements are
// compared by address, id and list order, and coordinates without tolerance, so a mesh rebuilt
// with equal values but new nodes would not pass.
struct Snapshot {
    struct N {
        MeshNode* node;
        int id;
        double x, y, z;
        std::vector<Element*> links;
    };
    struct E {
        Element* element;
        int id;
        std::vector<MeshNode*> nodes;
    };
    std::vector<N> nodes;
    std::vector<E> elements;
    // The largest ids belong to the state too: a roll-back that removes the new nodes but leaves
    // the id counters raised is a difference.
    int nodeMax, elementMax;
    bool operator==(const Snapshot& o) const {
        auto sameN = [](const N& a, const N& b) {
            return a.node == b.node && a.id == b.id && a.x == b.x && a.y == b.y && a.z == b.z && a.links == b.links;
        };
        auto sameE = [](const E& a, const E& b) { return a.element == b.element && a.id == b.id && a.nodes == b.nodes; };
        // With both ends given for each range, std::equal also compares the lengths, so a leftover
        // node or element is noticed.
        return std::equal(nodes.begin(), nodes.end(), o.nodes.begin(), o.nodes.end(), sameN) &&
               std::equal(elements.begin(), elements.end(), o.elements.begin(), o.elements.end(), sameE) &&
               nodeMax == o.nodeMax && elementMax == o.elementMax;
    }
};

Snapshot snapshot() {
    Snapshot s;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        Snapshot::N r{n, n->id, n->x, n->y, n->z, {}};
        // The links are copied in their list order, so a roll-back must restore that order as
        // well.
        for (const ElementLink* l = n->elementLinks; l; l = l->next) r.links.push_back(l->element);
        s.nodes.push_back(r);
    }
    for (Element* e = me2DMesh.elements.first; e; e = e->next)
        s.elements.push_back({e, e->id, std::vector<MeshNode*>(e->nodes, e->nodes + e->nodeCount)});
    s.nodeMax = me2DMesh.nodes.maxId;
    s.elementMax = me2DMesh.elements.maxId;
    return s;
}

}  // namespace

TEST(PatchSort, NodesGoCounterClockwiseFromTheCorner) {
    Mesh2D m;
    std::vector<MeshNode*> square = ring(m, {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 2, 0}}, {{0, 2, 0}}}, 1);
    // Selection order scrambled; the corner (2, 0) is the third selected.
    std::vector<MeshNode*> picked = {square[5], square[0], square[2], square[7], square[1], square[4], square[6],
                                     square[3]};
    std::vector<MeshNode*> nodes = oneBased(picked);
    // Position 3 in the selection is square[2], the corner (2, 0). It must end up in slot 1, with
    // the rest following round the square and wrapping from square[7] to square[0].
    ASSERT_TRUE(mpSortNodes(nodes, 8, 3));
    const std::vector<MeshNode*> expected = {nullptr,   square[2], square[3], square[4], square[5],
                                             square[6], square[7], square[0], square[1]};
    EXPECT_EQ(nodes, expected);
    // Position 9 lies past the eight nodes, so there is no corner to start from.
    EXPECT_FALSE(mpSortNodes(nodes, 8, 9));
}

TEST(RectangularPatch, SquareOfEightNodesGivesOneCentreNode) {
    struct Case {
        const char* what;
        std::int32_t kind;
        int quads, triangles;
    };
    const Case cases[] = {{"quadrilaterals", mpQuadrilaterals, 4, 0}, {"triangles", mpTriangles, 0, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        // The z of every corner is x + y, so the centre at (1, 1) must get z = 2.
        std::vector<MeshNode*> square = ring(m, {{{0, 0, 0}}, {{2, 0, 2}}, {{2, 2, 4}}, {{0, 2, 2}}}, 1);
        std::vector<MeshNode*> nodes = oneBased({square[3], square[1], square[0], square[6], square[2], square[4],
                                                 square[5], square[7]});
        mpElementKind = c.kind;
        // The first corner is passed as a position in the scrambled array, the second as a node.
        // They are two steps apart on the ring, so the side has 3 nodes.
        EXPECT_EQ(mpiMakeRectangularPatch(nodes, positionOf(nodes, square[0]), square[2]), MpBuild::built);
        EXPECT_EQ(mpSideCount, 3);
        // A ring of c by p nodes has 2 * (c + p) - 4 of them, so the rows follow as 8 / 2 + 2 - 3
        // = 3.
        EXPECT_EQ(mpRowCount, 3);
        ASSERT_EQ(me2DMesh.nodes.count, 9);
        // New nodes go to the head of the list, so the one interior node is the first, with the id
        // after the eight of the ring.
        const MeshNode* centre = me2DMesh.nodes.first;
        EXPECT_EQ(centre->id, 9);
        EXPECT_NEAR(centre->x, 1, 1e-12);
        EXPECT_NEAR(centre->y, 1, 1e-12);
        EXPECT_NEAR(centre->z, 2, 1e-12);
        EXPECT_EQ(count(4), c.quads);
        EXPECT_EQ(count(3), c.triangles);
        EXPECT_TRUE(valid());
        EXPECT_TRUE(told().empty());
        // The sides are global work arrays, and a finished build must leave all four empty.
        EXPECT_TRUE(mpSideA.empty() && mpSideB.empty() && mpSideC.empty() && mpSideD.empty());
    }
}

TEST(RectangularPatch, SecondCornerBeforeTheFirstIsRefused) {
    Mesh2D m;
    std::vector<MeshNode*> square = ring(m, {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 2, 0}}, {{0, 2, 0}}}, 1);
    std::vector<MeshNode*> nodes = oneBased(square);
    mpElementKind = mpQuadrilaterals;
    const Snapshot before = snapshot();
    // The node before (0, 0) in counter-clockwise order is (0, 1).
    EXPECT_EQ(mpiMakeRectangularPatch(nodes, 1, square[7]), MpBuild::refused);
    // Going counter-clockwise from square[0] to square[7] passes all 8 nodes, which leaves 8 / 2 +
    // 2 - 8 = -2 rows. The counts stay readable after the refusal.
    EXPECT_EQ(mpSideCount, 8);
    EXPECT_EQ(mpRowCount, -2);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], "error: cannot process nodes as selected");
    EXPECT_TRUE(snapshot() == before);
}

// On straight, evenly divided sides the Coons blend reduces to K1 + u E1 + v E2, so each interior
// node has an exact expected position.
TEST(RectangularPatch, CoonsNodesOfAStraightParallelogramAreTheBilinearLattice) {
    Mesh2D m;
    // K1 (1, 2, 3), sides E1 along A and E2 along C; c = 5 nodes along A,
    // p = 4 along C.
    const double k1[3] = {1, 2, 3}, e1[3] = {4, 1, 2}, e2[3] = {1.5, 3, -1};
    auto at = [&](double u, double v) {
        return std::array<double, 3>{k1[0] + u * e1[0] + v * e2[0], k1[1] + u * e1[1] + v * e2[1],
                                     k1[2] + u * e1[2] + v * e2[2]};
    };
    std::vector<MeshNode*> boundary;
    const int c = 5, p = 4;
    auto add = [&](double u, double v) {
        const auto q = at(u, v);
        boundary.push_back(m.node(q[0], q[1], q[2]));
    };
    // The four loops go round counter-clockwise and each leaves its end point to the next: 4 + 3 +
    // 4 + 3 = 14 nodes, with the second corner at index c - 1 = 4.
    for (int j = 0; j < c - 1; ++j) add(static_cast<double>(j) / (c - 1), 0);
    for (int i = 0; i < p - 1; ++i) add(1, static_cast<double>(i) / (p - 1));
    for (int j = c - 1; j > 0; --j) add(static_cast<double>(j) / (c - 1), 1);
    for (int i = p - 1; i > 0; --i) add(0, static_cast<double>(i) / (p - 1));
    std::vector<MeshNode*> nodes = oneBased(boundary);
    mpElementKind = mpQuadrilaterals;
    const int oldMax = me2DMesh.nodes.maxId;
    ASSERT_EQ(mpiMakeRectangularPatch(nodes, 1, boundary[c - 1]), MpBuild::built);
    // 14 boundary nodes and 3 * 2 interior ones make the 20 of the full lattice.
    EXPECT_EQ(me2DMesh.nodes.count, c * p);
    EXPECT_EQ(count(4), (c - 1) * (p - 1));
    // New nodes are made row by row, left to right.
    std::vector<const MeshNode*> made;
    // The list has the newest node first; inserting at the front turns that round into the order
    // of creation. Ids above oldMax pick out the nodes the patch made.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (n->id > oldMax) made.insert(made.begin(), n);
    ASSERT_EQ(made.size(), static_cast<std::size_t>((c - 2) * (p - 2)));
    std::size_t k = 0;
    for (int i = 2; i < p; ++i)
        for (int j = 2; j < c; ++j, ++k) {
            // i and j count rows and columns from 1, and the interior starts at 2. The first node
            // made has u = 1/4 and v = 1/3, so x = 1 + 1 + 0.5 = 2.5 and y = 2 + 0.25 + 1 = 3.25.
            const auto q = at(static_cast<double>(j - 1) / (c - 1), static_cast<double>(i - 1) / (p - 1));
            EXPECT_NEAR(made[k]->x, q[0], 1e-12);
            EXPECT_NEAR(made[k]->y, q[1], 1e-12);
            EXPECT_NEAR(made[k]->z, q[2], 1e-12);
        }
    EXPECT_TRUE(valid());
}

// With c = 6 nodes on a side the lattice has 21 nodes, 15 of them on the boundary. The interior
// rows hold 3, 2 and 1 nodes, and the row for i = 5 is empty.
TEST(TriangularPatch, NodesOfAStraightTriangleAreTheBarycentricLattice) {
    Mesh2D m;
    const std::array<double, 3> k[3] = {{{0, 0, 1}}, {{6, 1, 4}}, {{2, 5, -2}}};
    const int between = 4, c = between + 2;
    std::vector<MeshNode*> boundary = ring(m, {k[0], k[1], k[2]}, between);
    std::vector<MeshNode*> nodes = oneBased(boundary);
    mpElementKind = mpTriangles;
    const int oldMax = me2DMesh.nodes.maxId;
    ASSERT_EQ(mpiMakeTriangularPatch(nodes, 1), MpBuild::built);
    EXPECT_EQ(mpSideCount, c);
    std::vector<const MeshNode*> made;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (n->id > oldMax) made.insert(made.begin(), n);
    std::size_t at = 0;
    // Row i runs from side A to side B: u K1 + v K2 + w K3.
    for (int i = 2; i < c; ++i)
        for (int j = 2; j <= c - i; ++j, ++at) {
            ASSERT_LT(at, made.size());
            // The first interior node has u = v = 1/5 and w = 3/5, which gives the point (2.4,
            // 3.2, -0.2).
            const double u = static_cast<double>(j - 1) / (c - 1), v = static_cast<double>(i - 1) / (c - 1);
            const double w = 1 - u - v;
            for (int d = 0; d < 3; ++d) {
                const double expected = u * k[0][d] + v * k[1][d] + w * k[2][d];
                const double got = d == 0 ? made[at]->x : d == 1 ? made[at]->y : made[at]->z;
                EXPECT_NEAR(got, expected, 1e-12) << "row " << i << " entry " << j << " coordinate " << d;
            }
        }
    // Catches nodes made beyond the expected lattice, which the loop alone would not see.
    EXPECT_EQ(at, made.size());
    // Splitting each side into c - 1 parts gives (c - 1) squared small triangles, here 25.
    EXPECT_EQ(count(3), (c - 1) * (c - 1));
    EXPECT_TRUE(valid());
}

// Three nodes on a side leave no room for an interior node, so the node count stays at 6. A
// quadrilateral takes the place of two of the four small triangles, and two triangles remain.
TEST(TriangularPatch, SixNodesRoundATriangle) {
    struct Case {
        const char* what;
        std::int32_t kind;
        int quads, triangles;
    };
    const Case cases[] = {{"triangles", mpTriangles, 0, 4}, {"quadrilaterals", mpQuadrilaterals, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        std::vector<MeshNode*> tri = ring(m, {{{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}}}, 1);
        std::vector<MeshNode*> nodes = oneBased({tri[4], tri[0], tri[2], tri[1], tri[5], tri[3]});
        mpElementKind = c.kind;
        EXPECT_EQ(mpiMakeTriangularPatch(nodes, positionOf(nodes, tri[0])), MpBuild::built);
        EXPECT_EQ(me2DMesh.nodes.count, 6);
        EXPECT_EQ(count(4), c.quads);
        EXPECT_EQ(count(3), c.triangles);
        EXPECT_TRUE(valid());
    }
}

TEST(Patches, RefusedPatchLeavesTheMeshExactlyAsItWas) {
    struct Case {
        const char* what;
        bool triangular;
        std::int32_t kind;
        const char* message;
    };
    const Case cases[] = {
        {"rectangular quadrilaterals", false, mpQuadrilaterals,
         "error: cannot build specified patch without creating overlapping elements"},
        {"rectangular triangles", false, mpTriangles,
         "error: cannot build specified patch without creating overlapping elements"},
        {"triangular triangles", true, mpTriangles,
         "Error: cannot build specified patch without creating overlapping elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        std::vector<MeshNode*> boundary =
            c.triangular ? ring(m, {{{0, 0, 0}}, {{4, 0, 0}}, {{0, 4, 0}}}, 2)
                         : ring(m, {{{0, 0, 0}}, {{3, 0, 0}}, {{3, 3, 0}}, {{0, 3, 0}}}, 2);
        // An existing element reaching into the region from its first corner.
        MeshNode* inside = m.node(0.6, 0.4);
        MeshNode* outside = m.node(-1, 1);
        m.element({boundary[0], inside, outside});
        // A data set on the nodes that the refused patch must not cost.
        fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
        // The address is kept because the same set must survive, not a new one made in its place.
        DataSet* elevation = me2DMesh.nodes.scalarDataSets.first;
        // A successful build changes the data set state, so the flags are given known values here
        // and checked again after the refusal.
        me2DMesh.nodes.dataSetsCurrent = 1;
        me2DMesh.nodes.elevationStale = 0;
        // Taken after the intruding element is made, so the links at the first corner count as
        // part of the state to restore.
        const Snapshot before = snapshot();
        std::vector<MeshNode*> nodes = oneBased(boundary);
        mpElementKind = c.kind;
        // With two nodes between the corners, the second corner is at index 3.
        const MpBuild result = c.triangular ? mpiMakeTriangularPatch(nodes, 1)
                                            : mpiMakeRectangularPatch(nodes, 1, boundary[3]);
        EXPECT_EQ(result, MpBuild::refused);
        ASSERT_FALSE(told().empty());
        // The text is compared exactly, and the triangular patch writes its message with a capital
        // E.
        EXPECT_EQ(told().back(), c.message);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.first, elevation);
        EXPECT_EQ(me2DMesh.nodes.dataSetsCurrent, 1);
        EXPECT_EQ(me2DMesh.nodes.elevationStale, 0);
        // The set outlives the refusal, so the test deletes it before the next case.
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
    }
}

// A build that adds a node drops the data sets and marks the elevation as stale, the opposite of
// what a refusal may do.
TEST(Patches, NewNodesRetireTheDataSetsAndQuadraticNeighboursAreRefused) {
    {
        Mesh2D m;
        std::vector<MeshNode*> square = ring(m, {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 2, 0}}, {{0, 2, 0}}}, 1);
        fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
        std::vector<MeshNode*> nodes = oneBased(square);
        mpElementKind = mpQuadrilaterals;
        EXPECT_EQ(mpiMakeRectangularPatch(nodes, 1, square[2]), MpBuild::built);
        EXPECT_EQ(me2DMesh.nodes.scalarDataSets.first, nullptr);
        EXPECT_EQ(me2DMesh.nodes.elevationStale, 1);
    }
    {
        Mesh2D m;
        std::vector<MeshNode*> square = ring(m, {{{0, 0, 0}}, {{2, 0, 0}}, {{2, 2, 0}}, {{0, 2, 0}}}, 1);
        // A quadratic triangle below the patch on its first edge.
        MeshNode* below = m.node(1, -2);
        // This element has a midside node on the edge from square[0] to square[1]. The linear
        // patch elements would have none there, so the two sides of the edge would not match.
        m.element({square[0], below, square[1]}, true);
        const Snapshot before = snapshot();
        std::vector<MeshNode*> nodes = oneBased(square);
        mpElementKind = mpTriangles;
        EXPECT_EQ(mpiMakeRectangularPatch(nodes, 1, square[2]), MpBuild::refused);
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told().back(), "error: cannot build patch without creating incompatible elements");
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST(Patches, MidsideNodesLeaveTheSelection) {
    Mesh2D m;
    m.grid(1, 1, true, true);
    seSelectAllNodesOf(&seSelected2DNodes, &me2DMesh.nodes);
    // Two quadratic triangles have 4 corners and 5 edges, hence 9 nodes.
    ASSERT_EQ(seCountSelection(&seSelected2DNodes), 9);
    // Counting also changes the selection: midside nodes are taken out first, and mpNodeCount gets
    // the number of corners that remain.
    mpiCountPatchNodes();
    EXPECT_EQ(mpNodeCount, 4);
    EXPECT_EQ(seCountSelection(&seSelected2DNodes), 4);
    for (const SelectionCell* c = seSelected2DNodes.first; c; c = c->next)
        EXPECT_FALSE(static_cast<MeshNode*>(c->item)->midside);
}

}  // namespace patchestest
