// Meshes > Tesselate: the 3D mesh's nodes tetrahedralised into its
// elements, checked against the Delaunay property by brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "delaunay3/delaunay3.h"
#include "mesh/mesh_fixture.h"
#include "support/message_log.h"
#include "support/test_data.h"
#include "ui/files/new_project.h"
#include "work/mesh/tetra/tetra_mesh.h"

namespace tetra_mesh_test {
namespace {

// Checks ttTesselateMeshNodes, which turns the nodes of the global me3DMesh into four-node
// elements. The tests fill the mesh through node() or cloud(), run the tesselation and read
// elements, links and boundary faces back from the same global, so reset() has to come between two
// point sets. Results are judged by volumes and empty spheres computed here, by the cells of an
// independent library where it is installed, and by what is left in the mesh when the call fails.
class TesselateMeshNodes : public ::testing::Test {
protected:
    void SetUp() override {
        // mlCurrentMaterial is global as well, so it is kept here for TearDown to put back.
        material_ = mlCurrentMaterial;
        reset();
    }
    void TearDown() override {
        reset();
        mlCurrentMaterial = material_;
    }
    static void reset() { daDelete3DMesh(); }
    Material* material_ = nullptr;

    MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
    // The eight corners of [0, 10]^3 and `count` points in general
    // position inside.
    void cloud(int count, unsigned seed) {
        // Bits 0, 1 and 2 of k choose x, y and z: k = 5 gives (10, 0, 10). These corners make the
        // hull the whole cube, whose volume a test relies on.
        for (int k = 0; k < 8; ++k) node(k & 1 ? 10 : 0, k & 2 ? 10 : 0, k & 4 ? 10 : 0);
        std::mt19937 rng(seed);
        // Staying 0.5 off the sides leaves the eight corners as the only hull vertices.
        std::uniform_real_distribution<double> u(0.5, 9.5);
        for (int k = 0; k < count; ++k) node(u(rng), u(rng), u(rng));
    }
};

using P = std::array<double, 3>;

P at(const MeshNode* n) { return {n->x, n->y, n->z}; }

double volume(const Element* e) {
    const P a = at(e->nodes[0]), b = at(e->nodes[1]), c = at(e->nodes[2]), d = at(e->nodes[3]);
    const P u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]},
        w{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    // A sixth of the triple product u . (v x w), so the sign tells the corner order: the origin
    // followed by the unit points on x, y and z gives +1/6, and swapping two corners gives -1/6.
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) + u[2] * (v[0] * w[1] - v[1] * w[0])) /
           6.0;
}

// The centre of the sphere through the element's corners (Cramer's rule on
// the three bisector planes) and its squared radius.
void circumsphere(const Element* e, P* centre, double* r2) {
    const P a = at(e->nodes[0]);
    double m[3][3], rhs[3];
    // Equal distance from a and p means 2(p - a) . centre = |p|^2 - |a|^2, one row for each of the
    // other three corners. With a at the origin and p = (10, 0, 0) the row is (20, 0, 0) and the
    // right side 100, so the centre has x = 5.
    for (int i = 0; i < 3; ++i) {
        const P p = at(e->nodes[i + 1]);
        for (int k = 0; k < 3; ++k) m[i][k] = 2.0 * (p[k] - a[k]);
        rhs[i] = (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - (a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    auto det = [](double q[3][3]) {
        return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) - q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
               q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
    };
    // This is 48 times volume(e), hence zero for a flat element, whose centre would come out
    // infinite or NaN.
    const double d = det(m);
    for (int k = 0; k < 3; ++k) {
        double q[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) q[i][j] = j == k ? rhs[i] : m[i][j];
        (*centre)[k] = det(q) / d;
    }
    *r2 = 0.0;
    for (int k = 0; k < 3; ++k) *r2 += ((*centre)[k] - a[k]) * ((*centre)[k] - a[k]);
}

TEST_F(TesselateMeshNodes, NodesInGeneralPositionGiveTheDelaunayTetrahedraOfTheirHull) {
    cloud(60, 7);
    ASSERT_TRUE(ttTesselateMeshNodes());
    const int count = me3DMesh.elements.count;
    ASSERT_GT(count, 0);
    double total = 0.0;
    int expect = count, links = 0;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        // Numbered from 1 in tetra-list order, the last made first.
        EXPECT_EQ(e->id, expect--);
        // Fatal, because volume() and circumsphere() read nodes[0] to nodes[3] unchecked.
        ASSERT_EQ(e->nodeCount, 4);
        const double v = volume(e);
        EXPECT_GT(v, 0.0);
        total += v;
        P c;
        double r2 = 0.0;
        circumsphere(e, &c, &r2);
        EXPECT_NEAR(e->centroidX, (e->nodes[0]->x + e->nodes[1]->x + e->nodes[2]->x + e->nodes[3]->x) / 4, 1e-12);
        for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
            const double d2 = (n->x - c[0]) * (n->x - c[0]) + (n->y - c[1]) * (n->y - c[1]) + (n->z - c[2]) * (n->z - c[2]);
            // The element's own corners are tried too and lie on the sphere, where rounding can
            // put d2 just below r2; the relative slack lets them pass.
            EXPECT_GE(d2, r2 * (1 - 1e-9)) << "node " << n->id << " inside the sphere of element " << e->id;
        }
    }
    // Tetrahedra that left part of the 10 x 10 x 10 cube uncovered, without overlapping elsewhere,
    // would fall short of this.
    EXPECT_NEAR(total, 1000.0, 1e-9);
    // Each element should hang on its four corners once, so the chains of all nodes together hold
    // 4 * count links; a lost or doubled link shifts the sum.
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next)
        for (const ElementLink* l = n->elementLinks; l; l = l->next) ++links;
    EXPECT_EQ(links, 4 * count);
    EXPECT_EQ(me3DMesh.elements.maxId, count);
    // Nothing in this test builds the boundary, so the faces must come from the tesselation
    // itself.
    EXPECT_NE(me3DMesh.boundaryFaces, nullptr);
    // The hull of the cube: two triangles on each side's corners at least.
    EXPECT_GE(meshtest::expect3DBoundaryListsMatchTheFaceSearch(), 12);
}

// Skips without the independent library, or fails when CI runs the test:
// CI installs the library, and a CI run without it compares nothing.
#define ZUV_REQUIRE_DELAUNAY3()                                                                         \
    do {                                                                                                \
        if (zuvHaveDelaunay3()) break;                                                                  \
        if (zuvtest::runByCi()) GTEST_FAIL() << "no outside Delaunay library installed; CI is set";    \
        GTEST_SKIP() << "no outside Delaunay library installed";                                        \
    } while (0)

// The 3D mesh's elements as their nodes' indices (index gives each node's),
// sorted within each element, the elements sorted.
std::vector<std::array<int, 4>> elementCells(const std::map<const MeshNode*, int>& index) {
    std::vector<std::array<int, 4>> cells;
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
        std::array<int, 4> cell{};
        // at() throws for a node that is not in index, so an element on a foreign node cannot pass
        // for one on point 0.
        for (int c = 0; c < 4; ++c) cell[static_cast<std::size_t>(c)] = index.at(e->nodes[c]);
        // Two implementations may list corners and cells in different orders; sorting both ways, 7
        // 2 9 4 to 2 4 7 9 and then cell by cell, lets == compare them.
        std::sort(cell.begin(), cell.end());
        cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

TEST_F(TesselateMeshNodes, TheElementsAreTheCellsOfAnIndependentDelaunayTetrahedralisation) {
    // Has to stand in the test body itself, as GTEST_SKIP and GTEST_FAIL return from the function
    // they expand in.
    ZUV_REQUIRE_DELAUNAY3();
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        reset();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(-50.0, 50.0);
        std::vector<std::array<double, 3>> points;
        std::map<const MeshNode*, int> index;
        for (int k = 0; k < 150; ++k) {
            MeshNode* n = node(u(rng), u(rng), 0.1 * u(rng));
            // Taken before push_back, so it equals the place the point is about to get in points.
            index[n] = static_cast<int>(points.size());
            // Read back from the node, so both sides work on the very same doubles.
            points.push_back({n->x, n->y, n->z});
        }
        ASSERT_TRUE(ttTesselateMeshNodes());
        EXPECT_EQ(elementCells(index), zuvDelaunayCells(points));
    }
}

// Lattices are cospherical cell by cell: the tie rule must give the
// independent library's tetrahedra there too, on the integer path of the
// exact tests (whole units, halves at map coordinates) and on the
// expansions (tenths, whose points are only nearly a lattice).
TEST_F(TesselateMeshNodes, LatticeElementsAreTheCellsOfAnIndependentDelaunayTetrahedralisation) {
    ZUV_REQUIRE_DELAUNAY3();
    struct Lattice {
        const char* name;
        double step, x0, y0, z0;
    };
    // Multiples of 1 and 0.5 are exact in a double, even at 4500000.5, so those cubes are truly
    // cospherical; multiples of 0.1 are rounded, 3 * 0.1 coming out just above 0.3.
    const Lattice lattices[] = {{"whole units", 1.0, 0.0, 0.0, 0.0},
                                {"halves at map coordinates", 0.5, 500000.0, 4500000.0, 100.0},
                                {"tenths", 0.1, 0.0, 0.0, 0.0}};
    for (const Lattice& l : lattices) {
        SCOPED_TRACE(l.name);
        reset();
        std::vector<std::array<double, 3>> points;
        std::map<const MeshNode*, int> index;
        for (int k = 0; k < 6; ++k)
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 7; ++i) {
                    MeshNode* n = node(l.x0 + i * l.step, l.y0 + j * l.step, l.z0 + k * l.step);
                    index[n] = static_cast<int>(points.size());
                    points.push_back({n->x, n->y, n->z});
                }
        ASSERT_TRUE(ttTesselateMeshNodes());
        EXPECT_EQ(elementCells(index), zuvDelaunayCells(points));
    }
}

TEST_F(TesselateMeshNodes, MidsideNodesOfLargerIdsStayOutOfTheElements) {
    cloud(10, 3);
    // This lies well inside the cube, so if it were taken as a point it would have to become a
    // corner of some element.
    MeshNode* midside = node(5, 5, 5.01);
    midside->midside = 1;
    // Far above the 19 nodes there are, so ids and list positions part ways; maxId is raised with
    // it to stay the largest id.
    midside->id = 5000;
    me3DMesh.nodes.maxId = 5000;
    ASSERT_TRUE(ttTesselateMeshNodes());
    EXPECT_GT(me3DMesh.elements.count, 0);
    EXPECT_EQ(midside->elementLinks, nullptr);
    EXPECT_EQ(me3DMesh.nodes.maxId, 5000);
}

TEST_F(TesselateMeshNodes, TooFewOrFlatNodesEndWithTheWarningAndNoElements) {
    struct Case {
        const char* name;
        std::vector<P> points;
    };
    const Case cases[] = {{"three nodes", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                          {"one plane", {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {4, 4, 1}, {2, 1, 1}}},
                          {"no node", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const P& p : c.points) node(p[0], p[1], p[2]);
        // Made afresh for each case, so the comparison with a one-entry vector also fails when the
        // warning is given twice.
        zuvtest::MessageLog log;
        EXPECT_FALSE(ttTesselateMeshNodes());
        EXPECT_EQ(me3DMesh.elements.count, 0);
        EXPECT_EQ(me3DMesh.elements.first, nullptr);
        EXPECT_EQ(me3DMesh.boundaryFaces, nullptr);
        EXPECT_EQ(log.texts(),
                  std::vector<std::string>{"Error: 3D scatter points ill-defined. (All 3D scatter points are co-planar)"});
    }
}

TEST_F(TesselateMeshNodes, ItReplacesTheElementsThereWereAndNumbersFromOne) {
    cloud(12, 11);
    ASSERT_TRUE(ttTesselateMeshNodes());
    const int first = me3DMesh.elements.count;
    elDeleteAllElements(&me3DMesh.elements);
    ASSERT_TRUE(ttTesselateMeshNodes());
    EXPECT_EQ(me3DMesh.elements.count, first);
    EXPECT_EQ(me3DMesh.elements.maxId, first);
    std::set<int> ids;
    // As many distinct ids as elements, the smallest 1 and maxId equal to the count: together they
    // leave just the numbers 1 to first.
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) ids.insert(e->id);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(static_cast<int>(ids.size()), first);
}

// Nodes that cannot be tetrahedralised, or no memory for the new elements:
// the elements there were stay, linked to their nodes, and so do the
// boundary lists.
TEST_F(TesselateMeshNodes, ATesselationThatCannotBeMadeKeepsTheElementsThereWere) {
    struct Case {
        const char* name;
        bool flat;
    };
    // The two cases fail at different stages: the flat nodes give no tetrahedra at all, while the
    // cloud can be tetrahedralised and fails over its elements.
    for (const Case& c : {Case{"nodes in one plane", true}, Case{"no memory for the elements", false}}) {
        SCOPED_TRACE(c.name);
        reset();
        if (c.flat) {
            for (const P& p : std::vector<P>{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {4, 4, 1}, {2, 1, 1}}) node(p[0], p[1], p[2]);
        } else {
            cloud(12, 5);
        }
        Element* kept = nullptr;
        // Must be taken before prElement is exhausted below. The first four nodes serve as corners
        // even when they are coplanar, since the test asks only whether this element survives.
        elNewElement(&me3DMesh.elements, &kept, nullptr, 4);
        MeshNode* n = me3DMesh.nodes.first;
        for (int k = 0; k < 4; ++k, n = n->next) kept->nodes[k] = n;
        noLinkElementToNodes(kept);
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        // Kept as an address, so the later check asks for the same first record and not just an
        // equal list.
        const BoundaryFace* faces = me3DMesh.boundaryFaces;
        zuvtest::MessageLog log;
        {
            // Stays null for the flat case. The inner block destroys it right after the call, so
            // the exhaustion does not reach into the checks or the next round.
            std::unique_ptr<meshtest::ExhaustedPool> exhausted;
            if (!c.flat) exhausted = std::make_unique<meshtest::ExhaustedPool>(prElement);
            EXPECT_FALSE(ttTesselateMeshNodes());
        }
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(me3DMesh.elements.first, kept);
        EXPECT_EQ(me3DMesh.elements.count, 1);
        EXPECT_EQ(kept->next, nullptr);
        EXPECT_EQ(me3DMesh.boundaryFaces, faces);
        // Counts over all nodes, so links to half-made elements and links dropped from kept both
        // show.
        int links = 0;
        for (const MeshNode* m = me3DMesh.nodes.first; m; m = m->next)
            for (const ElementLink* l = m->elementLinks; l; l = l->next) {
                EXPECT_EQ(l->element, kept);
                ++links;
            }
        EXPECT_EQ(links, 4);
    }
}

}  // namespace
}  // namespace tetra_mesh_test
