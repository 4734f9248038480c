// The adaptive mesher's steps after the quad-tree on a square with a hole
// and a refine hexagon: the polyline points made nodes, their segments made
// element edges, the outside, the hole and the hexagon emptied, the rosette
// put in; the temporary tags and the numbering.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "polymesh_fixture.h"
#include "support/message_log.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace tesselate_test {
namespace {

using P3 = std::array<double, 3>;

// Sums the cross products of neighbouring corners and halves the result. A 2 x 2 square from the
// origin gives 0 + 4 + 4 + 0 = 8, so 4. The absolute value makes the ring's direction irrelevant.
double ringArea(const std::vector<P3>& ring) {
    double a = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const P3& p = ring[i];
        const P3& q = ring[(i + 1) % ring.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(a) / 2;
}

bool inRing(const std::vector<P3>& ring, double x, double y) {
    std::vector<Mpoint3> m;
    for (const P3& p : ring) m.push_back({p[0], p[1], p[2]});
    // Only a result of 1 counts as inside; whatever else the call returns is taken as outside.
    return gmPointInPolygon2D(m.data(), static_cast<int>(m.size()), x, y) == 1;
}

class Tesselate : public polymeshtest::WithPolylines {
protected:
    void SetUp() override {
        polymeshtest::WithPolylines::SetUp();
        myConnectMeshGeneration();
        // The fault counters are global, so they are zeroed for the test to see only its own
        // faults.
        myStringFaults = MyStringFaults{};
        // Kept because tests and the code they call change these settings, as myiMarkChainElements
        // does below.
        settings_ = myMeshingSettings;
    }
    void TearDown() override {
        myMeshingSettings = settings_;
        polymeshtest::WithPolylines::TearDown();
    }
    MeshingSettings settings_;
    // A refine point as the map conversion makes it: a clockwise hexagon
    // of radius s about the centre, its points of size s.
    static std::vector<P3> refine(double x, double y, double s) {
        // The seventh point repeats the first to close the polyline. The factor 0.866 is half the
        // square root of 3, rounded, so areas must be taken from these corners and not from the
        // exact formula.
        const std::vector<P3> h = {{x + s, y, 0},           {x + 0.5 * s, y - 0.866 * s, 0}, {x - 0.5 * s, y - 0.866 * s, 0},
                                   {x - s, y, 0},           {x - 0.5 * s, y + 0.866 * s, 0}, {x + 0.5 * s, y + 0.866 * s, 0},
                                   {x + s, y, 0}};
        polymeshtest::addPolyline(&myRefineList, h, s);
        // The array grows by one record a call. realloc also accepts null, which covers a first
        // call with no array yet.
        myRefinePoints = static_cast<RefinePoint*>(std::realloc(myRefinePoints, sizeof(RefinePoint) * (myRefineCount + 1)));
        myRefinePoints[myRefineCount++] = RefinePoint{x, y, 0, s, 0};
        // The closing point is dropped, leaving the six distinct corners that ringArea and inRing
        // close by themselves.
        return {h.begin(), h.end() - 1};
    }
    static double meshArea() {
        // Comparing this sum with the area expected shows up gaps, which lower it, and overlapping
        // elements, which raise it.
        double a = 0;
        for (Element* e = me2DMesh.elements.first; e; e = e->next) a += elComputeElementArea(e);
        return a;
    }
    static void expectEdges(const MyNodeStrings& strings) {
        // An edge is looked for in both directions, because a segment on the border has an element
        // on one side only. Writing i + 1 < size also keeps an empty string from wrapping the
        // unsigned count.
        for (const auto& s : strings)
            for (std::size_t i = 0; i + 1 < s.size(); ++i)
                EXPECT_TRUE(meFindElementWithEdge(s[i], s[i + 1]) || meFindElementWithEdge(s[i + 1], s[i]))
                    << "no element edge from (" << s[i]->x << ", " << s[i]->y << ") to (" << s[i + 1]->x << ", "
                    << s[i + 1]->y << ")";
    }
};

TEST_F(Tesselate, StringsBecomeEdgesAndTheOutsideTheHoleAndTheHexagonEmpty) {
    std::vector<P3> outer, hole;
    // The outer ring is 40 points 2 apart, each corner entered once. The hole is 16 points 1 apart
    // round a 4 x 4 square, so its area is 16.
    for (int k = 0; k < 10; ++k) outer.push_back({2.0 * k, 0, 0});
    for (int k = 0; k < 10; ++k) outer.push_back({20, 2.0 * k, 0});
    for (int k = 0; k < 10; ++k) outer.push_back({20 - 2.0 * k, 20, 0});
    for (int k = 0; k < 10; ++k) outer.push_back({0, 20 - 2.0 * k, 0});
    for (int k = 0; k < 4; ++k) hole.push_back({12.0 - k, 8, 0});
    for (int k = 0; k < 4; ++k) hole.push_back({8, 8.0 + k, 0});
    for (int k = 0; k < 4; ++k) hole.push_back({8.0 + k, 12, 0});
    for (int k = 0; k < 4; ++k) hole.push_back({12, 12.0 - k, 0});
    polymeshtest::addLoop(outer);
    polymeshtest::addLoop(hole);
    const std::vector<P3> hexagon = refine(4.5, 4.5, 1.2);
    // The steps build on each other: the sizes steer the filling, and the polyline points can only
    // be forced into a mesh that is already there. The assertions stop the test where a later step
    // would lack its input.
    ASSERT_TRUE(myiCheckPolygonNesting());
    myiComputePointSizes();
    ASSERT_TRUE(myiMakeForegroundGrid());
    myiFillByQuadtree();
    MyNodeStrings loops, refines;
    ASSERT_TRUE(myiForceVerticesIntoMesh(myLoopList, &loops));
    ASSERT_TRUE(myiForceVerticesIntoMesh(myRefineList, &refines));
    // The count is asserted because the code below indexes loops[1] and splits the joined list
    // after two strings.
    ASSERT_EQ(loops.size(), 2u);
    ASSERT_EQ(refines.size(), 1u);
    EXPECT_EQ(loops[1].front(), loops[1].back()) << "a loop's string closes on its first node";
    MyNodeStrings all = loops;
    all.insert(all.end(), refines.begin(), refines.end());
    // The strings are passed by pointer and may come back changed, so loops and refines are cut
    // out of the joined list again afterwards, in the order they went in.
    ASSERT_TRUE(myiForceStringEdges(&all, 0));
    loops.assign(all.begin(), all.begin() + 2);
    refines.assign(all.begin() + 2, all.end());
    expectEdges(all);
    myiRemoveOuterElements(loops);
    myiRemoveOuterElements(refines);
    EXPECT_EQ(myStringFaults.outerNull + myStringFaults.innerNull, 0);
    EXPECT_EQ(myStringFaults.spreadOuterNull + myStringFaults.spreadInnerNull, 0);
    EXPECT_EQ(mdCheckTriangulation(&me2DMesh.nodes, &me2DMesh.elements, {}), "");
    // The hexagon covers about 3.74, so roughly 380.26 of the 400 must be left.
    EXPECT_NEAR(meshArea(), 400 - 16 - ringArea(hexagon), 1e-9);
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        EXPECT_TRUE(inRing(outer, e->centroidX, e->centroidY));
        EXPECT_FALSE(inRing(hole, e->centroidX, e->centroidY));
        EXPECT_FALSE(inRing(hexagon, e->centroidX, e->centroidY));
    }
    // Checked a second time because emptying the regions must leave an element on at least one
    // side of every segment.
    expectEdges(all);

    ASSERT_TRUE(myiFillRefinePoints(refines));
    EXPECT_NEAR(meshArea(), 400 - 16, 1e-9);
    const MeshNode* centre = nullptr;
    // The exact comparison is deliberate: 4.5 has an exact binary form, and the centre must lie at
    // the refine point itself.
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (n->x == 4.5 && n->y == 4.5) centre = n;
    ASSERT_NE(centre, nullptr);
    int fan = 0;
    for (const ElementLink* l = centre->elementLinks; l; l = l->next) ++fan;
    // One triangle for each side of the hexagon meets at the centre.
    EXPECT_EQ(fan, 6);
    EXPECT_EQ(polymeshtest::meshFaults(), "");

    // Unused nodes go before the numbering, otherwise they would take ids and leave gaps once
    // deleted.
    myiDeleteUnusedNodes();
    myiRenumberMesh();
    int id = 0;
    for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        EXPECT_EQ(n->id, ++id);
        EXPECT_NE(n->elementLinks, nullptr);
    }
    // The ids run from 1 without gaps in list order, so the highest equals the count of nodes.
    EXPECT_EQ(me2DMesh.nodes.maxId, id);
    id = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->id, ++id);
    EXPECT_EQ(me2DMesh.elements.maxId, id);
}

// Right and left of every segment a tag of its own: the first the default
// material, the rest records equal to no material and to each other.
TEST_F(Tesselate, ChainElementsTakeTagsThatDifferFromEachOther) {
    // With no jitter the nodes lie on exact multiples of 10, which the test for y == 20 and the
    // index x / 10 rely on: x = 30 fills row[3].
    polymeshtest::squareMesh(4, 40.0, 0.0, 1);
    myiResetElementMaterials();
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->material, myiDefaultMaterial());
    // A string across the middle, along element edges.
    MeshNode* row[5];
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (n->y == 20.0) row[static_cast<int>(n->x / 10)] = n;
    const MyNodeStrings strings = {{row[0], row[1], row[2], row[3], row[4]}};
    MyTags tags;
    // Switched off first, so that finding it on afterwards proves the call did it.
    myMeshingSettings.preserveMaterialBoundaries = 0;
    myiMarkChainElements(strings, &tags);
    EXPECT_EQ(myMeshingSettings.preserveMaterialBoundaries, 1);
    // Four segments with two sides each need eight tags; the first is the default material, so
    // seven records are made.
    EXPECT_EQ(tags.size(), 7u);
    std::set<const Material*> seen;
    // The row crosses the middle of the square, so each segment has an element on both sides and
    // neither lookup may come back null.
    for (std::size_t i = 0; i + 1 < 5; ++i)
        for (const Element* e : {meFindElementWithEdge(row[i], row[i + 1]), meFindElementWithEdge(row[i + 1], row[i])}) {
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(seen.insert(e->material).second) << "a tag used twice";
        }
    EXPECT_TRUE(seen.count(myiDefaultMaterial()));
}

}  // namespace
}  // namespace tesselate_test
