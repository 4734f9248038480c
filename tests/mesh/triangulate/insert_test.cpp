// Node insertion, the swap test and whole-mesh swap passes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../mesh_fixture.h"
#include "data/datasets/material.h"
#include "foundation/geom2d.h"
#include "data/mesh/edit/mesh_edit.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "mesh_checks.h"

using meshtest::TestMesh;

namespace {

// A triangle of 3 or 6 nodes; quadratic ones get their midside nodes.
Element* triangle(TestMesh& m, MeshNode* a, MeshNode* b, MeshNode* c, bool quadratic, Material* material = nullptr) {
    Element* e = nullptr;
    elNewElement(&m.elements, &e, material, quadratic ? 6 : 3);
    if (quadratic) {
        // The corners go into the even slots first; the midside nodes then take slots 1, 3 and 5
        // between them.
        e->nodes[0] = a, e->nodes[2] = b, e->nodes[4] = c;
        int failed = 0;
        elCreateMidsideNodes(&m.nodes, e, &failed);
        EXPECT_EQ(failed, 0);
    } else {
        e->nodes[0] = a, e->nodes[1] = b, e->nodes[2] = c;
    }
    // Linking waits until every slot is filled, because the mesh check looks for a link back from
    // each of the 3 or 6 nodes.
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

int midsideCount(const NodeList& nodes) {
    int n = 0;
    for (const MeshNode* p = nodes.first; p; p = p->next) n += p->midside;
    return n;
}

}  // namespace

TEST(Insertion, SplitsDuplicatesAndMidsides) {
    struct Case {
        const char* what;
        double x, y, z;
        bool square;      // two triangles sharing the diagonal (0,0)-(4,4)
        int triangles;    // after the insertion
        int duplicates;
    };
    // The expected counts follow from what is split: a point inside turns one triangle into 3, a
    // point on a boundary edge adds one triangle, and a point on the shared diagonal splits both
    // neighbours, 2 into 4. A duplicate leaves the single triangle alone, whatever its z.
    const Case cases[] = {
        {"inside", 1, 0.5, 0, false, 3, 0},
        {"on the boundary edge", 2, 0, 0, false, 2, 0},
        {"on the interior edge", 2, 2, 0, true, 4, 0},
        {"on a boundary edge of the square", 4, 1, 0, true, 3, 0},
        {"corner, other z", 0, 0, 9, false, 1, 1},
        {"corner within the tolerance", 4 + 1e-12, 0, 0, false, 1, 1},
    };
    for (bool quadratic : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (quadratic ? " quadratic" : " linear"));
            TestMesh m;
            MeshNode* a = m.node(0, 0);
            MeshNode* b = m.node(4, 0);
            MeshNode* d = m.node(4, 4);
            MeshNode* e = m.node(0, 4);
            // Without the square, node d at (4, 4) stays in the list but belongs to no triangle,
            // which is why the corner count below also asks for element links.
            Element* first = c.square ? triangle(m, a, b, d, quadratic) : triangle(m, a, b, e, quadratic);
            if (c.square) triangle(m, a, d, e, quadratic);
            const double before = meshcheck::area(m.elements);
            MeshNode* node = m.node(c.x, c.y, c.z);
            // The duplicate counter is a global, so it starts from zero for each case.
            mdDuplicateNodeCount = 0;
            mdInsertNodeIntoTriangulation(&m.nodes, &m.elements, &node, first, 0);
            EXPECT_EQ(mdDuplicateNodeCount, c.duplicates);
            // The insertion gets the address of the node pointer and nulls it when the node turned
            // out to be a duplicate; the caller must not use the node after that.
            EXPECT_EQ(node == nullptr, c.duplicates == 1);
            EXPECT_EQ(m.elements.count, c.triangles);
            // Splitting must neither lose nor overlap area: 8 for the lone triangle, 16 for the
            // square.
            EXPECT_NEAR(meshcheck::area(m.elements), before, 1e-9);
            const meshcheck::Report r = meshcheck::check(m.nodes, m.elements);
            EXPECT_EQ(r.clockwise, 0);
            EXPECT_EQ(r.edgeClashes, 0);
            EXPECT_EQ(r.badMidsides, 0);
            EXPECT_EQ(r.sharedMidsideMismatch, 0);
            EXPECT_EQ(r.danglingLinks, 0);
            EXPECT_EQ(r.notDelaunay, 0);
            if (quadratic) {
                // One midside node per edge: with V corners and T triangles, E = V + T - 1.
                int corners = 0;
                for (const MeshNode* p = m.nodes.first; p; p = p->next) corners += !p->midside && p->elementLinks;
                // For the point inside, 4 corners and 3 triangles give 4 + 3 - 1 = 6 edges and so
                // 6 midside nodes. A leftover midside node of a split edge, or a second one on a
                // shared edge, would break the equality.
                EXPECT_EQ(midsideCount(m.nodes), corners + m.elements.count - 1);
            }
        }
    }
}

TEST(SwapTest, RectangleTieKeepsTheLowerLeftDiagonalWhicheverIsNear) {
    // (0,0) (2,0) (2,1) (0,1): the four corners are cocircular.
    for (bool startRising : {true, false}) {
        for (bool firstIsNear : {true, false}) {
            TestMesh m;
            MeshNode* ll = m.node(0, 0);
            MeshNode* lr = m.node(2, 0);
            MeshNode* ur = m.node(2, 1);
            MeshNode* ul = m.node(0, 1);
            // The first pair shares the rising diagonal from (0,0) to (2,1), the second the
            // falling one from (2,0) to (0,1).
            Element* t1 = startRising ? triangle(m, ll, lr, ur, false) : triangle(m, ll, lr, ul, false);
            Element* t2 = startRising ? triangle(m, ll, ur, ul, false) : triangle(m, lr, ur, ul, false);
            // Starting from -1 shows up a call that returns without setting the result.
            int swapped = -1;
            if (firstIsNear)
                mdiSwapEdgeIfNeeded(t1, t2, &swapped, 0);
            else
                mdiSwapEdgeIfNeeded(t2, t1, &swapped, 0);
            // On a tie the in-circle test alone cannot decide. The outcome must depend on the
            // diagonal and not on the argument order, or two passes could swap the same edge back
            // and forth.
            EXPECT_EQ(swapped, startRising ? 0 : 1) << startRising << firstIsNear;
            // Both triangles now hold the rising diagonal.
            for (Element* t : {t1, t2}) {
                // An index below 3 is one of the triangle's own slots. With both ends of the
                // rising diagonal in both triangles, it is their shared edge.
                EXPECT_LT(elGetNodeIndex(t, ll), 3);
                EXPECT_LT(elGetNodeIndex(t, ur), 3);
            }
            EXPECT_EQ(meshcheck::check(m.nodes, m.elements).clockwise, 0);
        }
    }
}

TEST(SwapTest, MaterialBoundariesAndFlatResults) {
    struct Case {
        bool preserve;
        bool sameMaterial;
        int swapped;
    };
    // Only the second case refuses the swap: the setting is on and the materials differ. Either
    // condition alone leaves the swap allowed.
    const Case cases[] = {{true, true, 1}, {true, false, 0}, {false, false, 1}, {false, true, 1}};
    // Both materials are zeroed alike, so the two differ only in their address.
    Material materials[2]{};
    for (const Case& c : cases) {
        TestMesh m;
        // A thin pair: the far apex lies well inside the near circle.
        MeshNode* a = m.node(-1, 0);
        MeshNode* b = m.node(0, -4);
        MeshNode* d = m.node(0, 4);
        MeshNode* e = m.node(1, 0);
        // The circle through (-1,0), (0,-4) and (0,4) has its centre at (7.5, 0) and radius 8.5.
        // The far apex (1, 0) is 6.5 from the centre, so the pair asks for a swap by a wide margin
        // and only the material rule can stop it.
        Element* t1 = triangle(m, a, b, d, false, &materials[0]);
        Element* t2 = triangle(m, b, e, d, false, c.sameMaterial ? &materials[0] : &materials[1]);
        // The setting is a global shared with the other tests, so it is put back right after the
        // call.
        const std::uint8_t saved = myMeshingSettings.preserveMaterialBoundaries;
        myMeshingSettings.preserveMaterialBoundaries = c.preserve;
        int swapped = -1;
        mdiSwapEdgeIfNeeded(t1, t2, &swapped, 0);
        myMeshingSettings.preserveMaterialBoundaries = saved;
        EXPECT_EQ(swapped, c.swapped) << c.preserve << c.sameMaterial;
    }
    // A flat near triangle asks for a swap, but a swap that would leave a
    // flat or turned-over triangle is refused.
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(2, 0);
    MeshNode* d = m.node(1, -1);
    Element* flat = triangle(m, a, b, c, false);
    Element* below = triangle(m, a, d, b, false);
    // The need for a swap and its permission are separate answers. Joining c to d here would give
    // triangle d, b, c with a cross product of -1, so the pair is left as it is although the first
    // answer is yes.
    EXPECT_TRUE(mdiNeedsSwap(flat, below));
    int swapped = -1;
    mdiSwapEdgeIfNeeded(flat, below, &swapped, 0);
    EXPECT_EQ(swapped, 0);
}

TEST(SwapAll, FanOfAConvexPolygonBecomesDelaunay) {
    for (bool quadratic : {false, true}) {
        TestMesh m;
        std::vector<MeshNode*> ring;
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            // The x radius cycles through 10, 11 and 12, so the twelve corners do not lie on one
            // ellipse, yet the outline stays convex and each fan triangle starts
            // counter-clockwise.
            const double t = 2 * M_PI * i / n;
            ring.push_back(m.node(10 * std::cos(t) * (1 + 0.1 * (i % 3)), 7 * std::sin(t)));
        }
        // Ten triangles all meet at ring[0], far from Delaunay. Quadratic neighbours share a
        // spoke, so their midside node there must be one and the same.
        for (int i = 2; i < n; ++i) triangle(m, ring[0], ring[i - 1], ring[i], quadratic);
        int aborted = -1;
        mdSwapAllEdges(&m.elements, 0, &aborted);
        EXPECT_EQ(aborted, 0);
        const meshcheck::Report r = meshcheck::check(m.nodes, m.elements);
        // The swap pass judges one edge at a time, while this count tests each corner against each
        // triangle's circle.
        EXPECT_EQ(r.notDelaunay, 0) << quadratic;
        EXPECT_EQ(r.clockwise, 0);
        EXPECT_EQ(r.badMidsides, 0);
        // A swap moves the shared edge, so its midside node has to move to the new diagonal in
        // both triangles.
        EXPECT_EQ(r.sharedMidsideMismatch, 0);
        EXPECT_EQ(r.danglingLinks, 0);
    }
}
