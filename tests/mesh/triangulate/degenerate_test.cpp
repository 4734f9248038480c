// Near-degenerate node sets through the mesh triangulation: the result must
// pass the check the Triangulate command ends with and be Delaunay by the
// exact in-circle test across every interior edge; the check itself must
// find a turned-over element.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../mesh_fixture.h"
#include "app/shell.h"
#include "foundation/predicates.h"
#include "data/mesh/element_topology.h"
#include "work/mesh/triangulate/mesh_triangulate.h"
#include "ui/common/module_state.h"

using meshtest::TestMesh;

namespace {

// Six-node triangles keep their corners in the even slots 0, 2 and 4. The modulo lets k run past
// 2: k = 4 becomes corner 1, which is slot 2 of a 6-node triangle and slot 1 of a 3-node one.
const MeshNode* cornerOf(const Element* e, int k) { return e->nodes[e->nodeCount == 6 ? 2 * (k % 3) : k % 3]; }

// Interior edges whose far corner lies strictly inside the circle of the
// counter-clockwise triangle on the other side.
int notDelaunay(const ElementList& elements) {
    // A bad edge may be counted once from each side, so the result is a measure to compare with
    // zero, not a number of edges.
    int count = 0;
    for (const Element* e = elements.first; e; e = e->next)
        for (int k = 0; k < 3; ++k) {
            // Edges are asked for by the slot they start from, so side 1 of a 6-node triangle is
            // edge 2. A hull edge has no neighbour and is skipped.
            const Element* n = elGetEdgeNeighbor(e, e->nodeCount == 6 ? 2 * k : k);
            if (!n) continue;
            const MeshNode *a = cornerOf(e, 0), *b = cornerOf(e, 1), *c = cornerOf(e, 2);
            for (int j = 0; j < 3; ++j) {
                const MeshNode* d = cornerOf(n, j);
                // Two of the neighbour's corners lie on the shared edge and so on the circle
                // itself; only its far corner is worth testing.
                if (d == a || d == b || d == c) continue;
                // The test is strict because four cocircular corners, as in each cell of the
                // lattice without jitter, give 0 and allow either diagonal.
                if (gmInCircle(a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y) > 0) ++count;
            }
        }
    return count;
}

std::vector<std::array<double, 2>> lattice(int n, double step, double x0, double y0, double jitter) {
    // The fixed seed gives the same offsets on each call, so lattices of one size differ only in
    // step, origin and jitter scale.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::array<double, 2>> p;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            p.push_back({x0 + i * step + jitter * step * u(random), y0 + j * step + jitter * step * u(random)});
    return p;
}

TEST(TriangulateDegenerate, NearDegenerateNodeSetsGiveExactDelaunayMeshes) {
    struct Case {
        std::string name;
        std::vector<std::array<double, 2>> points;
    };
    std::vector<Case> cases;
    for (const char* jitter : {"0", "1e-12", "1e-9", "1e-6"}) {
        // Jitter is a fraction of the step. At y near 4500000 neighbouring doubles are about 9e-10
        // apart, so with a step of 1e-3 a jitter of 1e-6 moves a node by about one such gap at
        // most, and the smaller jitters are lost in rounding there.
        const double j = std::atof(jitter);
        cases.push_back({std::string("lattice, jitter ") + jitter, lattice(16, 1.0, 0.0, 0.0, j)});
        cases.push_back({std::string("millimetre lattice at map coordinates, jitter ") + jitter,
                         lattice(16, 1e-3, 500000.0, 4500000.0, j)});
    }
    {
        Case c{"collinear runs", {}};
        // The two runs have slopes 1/2 and -4/3 and hold 60 and 39 nodes. Steps such as 0.01 are
        // rounded at these coordinates, so the nodes are collinear only to within rounding.
        for (int i = 0; i < 60; ++i) c.points.push_back({500000.0 + i * 0.01, 4500000.0 + i * 0.005});
        for (int i = 1; i < 40; ++i) c.points.push_back({500000.2 + i * 0.003, 4500000.4 - i * 0.004});
        cases.push_back(c);
    }
    for (const Case& c : cases)
        for (bool quadratic : {false, true}) {
            SCOPED_TRACE(c.name + (quadratic ? ", 6-node" : ", 3-node"));
            TestMesh m;
            for (const auto& p : c.points) m.node(p[0], p[1]);
            // The node count per triangle is a global that the triangulation reads, so it is set
            // before each run.
            mdRunNodeCount = quadratic ? 6 : 3;
            ASSERT_TRUE(mdiTriangulateWithSuperTriangle(&m.nodes, &m.elements, 0));
            // The enclosing triangle's removal may leave hull nodes out.
            std::vector<const MeshNode*> bare;
            // Midside nodes are passed over; a corner node without element links belongs to no
            // triangle and is handed to the check by name.
            for (const MeshNode* n = m.nodes.first; n; n = n->next)
                if (!n->midside && !n->elementLinks) bare.push_back(n);
            EXPECT_EQ(mdCheckTriangulation(&m.nodes, &m.elements, bare), "");
            EXPECT_EQ(notDelaunay(m.elements), 0);
        }
}

TEST(TriangulateDegenerate, TheCheckFindsATurnedOverElement) {
    TestMesh m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(0, 1);
    MeshNode* d = m.node(1, 1);
    m.element({a, b, d});
    Element* e = m.element({a, d, c});
    EXPECT_EQ(mdCheckTriangulation(&m.nodes, &m.elements, {}), "");
    // The element is taken off its nodes before the slots change and linked again afterwards, so
    // the links stay consistent and orientation is the only thing wrong. The order a, c, d has a
    // cross product of -1 where a, d, c had +1.
    noUnlinkElementFromNodes(e);
    std::swap(e->nodes[1], e->nodes[2]);
    noLinkElementToNodes(e);
    EXPECT_NE(mdCheckTriangulation(&m.nodes, &m.elements, {}).find("turned over"), std::string::npos);
}

}  // namespace
