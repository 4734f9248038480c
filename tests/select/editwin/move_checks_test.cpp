// The move checks of the edit strip and the drags: a TIN vertex against its
// triangles and the z limits, a 2D mesh node against its quadrilaterals and
// the sub-triangles of its triangles, and a 3D mesh node against the check
// planes of its elements.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/geom2d.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/editwin/move_checks.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"

namespace {

class MoveChecks : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = editWindow;
        editWindow.zMin = -100.0;
        editWindow.zMax = 100.0;
        editWindow.nodeNeighbours = nullptr;
    }
    void TearDown() override {
        meFreeNeighborList(&editWindow.nodeNeighbours);
        tnDeleteAllTins();
        tnActiveTin = nullptr;
        for (Mesh* m : {&me2DMesh, &me3DMesh}) {
            noClearNodeElementLinks(&m->nodes);
            elFreeElementList(&m->elements);
            noFreeNodeList(&m->nodes);
        }
        editWindow = saved_;
    }
    static MeshNode* node(Mesh& m, double x, double y, double z = 0.0) {
        MeshNode* n = nullptr;
        noNewNode(&m.nodes, &n);
        n->x = x;
        n->y = y;
        n->z = z;
        return n;
    }
    static Element* element(Mesh& m, const std::vector<MeshNode*>& slots) {
        Element* e = nullptr;
        elNewElement(&m.elements, &e, nullptr, static_cast<int>(slots.size()));
        for (std::size_t i = 0; i < slots.size(); ++i) e->nodes[i] = slots[i];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        return e;
    }
    EditWindowState saved_;
};

// One triangle (0,0) (10,0) (0,10): moving the first corner to x + y = 8
// leaves a clockwise area of exactly 10, the least allowed with a tolerance
// of 1; a hair further, or onto the far edge, or beyond the z limits, is
// refused.
TEST_F(MoveChecks, TinVertexAgainstItsTrianglesAndTheZLimits) {
    Tin* tin = tnNewTin();
    TinVertex* v[3] = {};
    const double at[3][2] = {{0, 0}, {10, 0}, {0, 10}};
    for (int k = 0; k < 3; ++k) {
        vrNewVertex(&tin->vertices, &v[k]);
        v[k]->x = at[k][0];
        v[k]->y = at[k][1];
    }
    ASSERT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));  // false: finished
    ASSERT_EQ(tin->triangles.count, 1);
    GmToleranceScope tolerance(1.0);
    struct Case {
        double x, y, z;
        bool invalid;
    };
    const Case cases[] = {
        {0, 0, 0, false},     {4, 4, 0, false},    {4.0001, 4, 0, true}, {5, 5, 0, true},
        {20, 20, 0, true},    {0, 0, 100, false},  {0, 0, 100.5, true},  {0, 0, -100.5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ewiVertexMoveInvalid(v[0], c.x, c.y, c.z), c.invalid) << c.x << " " << c.y << " " << c.z;
    // A vertex of no triangle only meets the z limits.
    TinVertex* lone = nullptr;
    vrNewVertex(&tin->vertices, &lone);
    EXPECT_FALSE(ewiVertexMoveInvalid(lone, 5, 5, 0));
    EXPECT_TRUE(ewiVertexMoveInvalid(lone, 5, 5, 101));
}

// A quadrilateral's corner must keep it strictly convex: onto the diagonal
// or inside it is refused, outwards allowed; the node is back in place.
TEST_F(MoveChecks, QuadrilateralCornerKeepsItConvex) {
    MeshNode* a = node(me2DMesh, 0, 0);
    MeshNode* b = node(me2DMesh, 10, 0);
    MeshNode* c = node(me2DMesh, 10, 10);
    MeshNode* d = node(me2DMesh, 0, 10);
    element(me2DMesh, {a, b, c, d});
    struct Case {
        double x, y;
        bool valid;
    };
    for (const Case& k : {Case{12, 12, true}, Case{5, 5, false}, Case{4, 4, false}, Case{10, 0.0, false},
                          Case{9, 11, true}}) {
        EXPECT_EQ(ewi2DMeshNodeMoveValid(c, k.x, k.y, 0), k.valid) << k.x << " " << k.y;
        EXPECT_EQ(c->x, 10.0);
        EXPECT_EQ(c->y, 10.0);
    }
}

// A quadratic triangle: a move that leaves a sub-triangle with less than
// 0.01 of area is refused, and the node, the midside nodes (one of them off
// its edge's midpoint, as a curved edge read from a file) and the
// centroids are exactly as before.
TEST_F(MoveChecks, TriangleCollapseIsRefusedAndEverythingRestored) {
    MeshNode* a = node(me2DMesh, 0, 0);
    MeshNode* b = node(me2DMesh, 10, 0);
    MeshNode* c = node(me2DMesh, 0, 10);
    MeshNode* ab = node(me2DMesh, 5, -1);  // curved edge
    MeshNode* bc = node(me2DMesh, 5, 5);
    MeshNode* ca = node(me2DMesh, 0, 5);
    for (MeshNode* m : {ab, bc, ca}) m->midside = 1;
    Element* e = element(me2DMesh, {a, ab, b, bc, c, ca});
    meGetNodeNeighbors(a, &editWindow.nodeNeighbours);
    const double cx = e->centroidX, cy = e->centroidY;
    EXPECT_TRUE(ewi2DMeshNodeMoveValid(a, 1, 1, 0));
    EXPECT_FALSE(ewi2DMeshNodeMoveValid(a, 9.9999, 9.9999, 0));
    EXPECT_TRUE(ewiNodeMoveCollapsesTriangles(a, editWindow.nodeNeighbours, 20, 20, 0));
    EXPECT_EQ(a->x, 0.0);
    EXPECT_EQ(a->y, 0.0);
    EXPECT_EQ(ab->x, 5.0);
    EXPECT_EQ(ab->y, -1.0);
    EXPECT_EQ(ca->y, 5.0);
    EXPECT_EQ(e->centroidX, cx);
    EXPECT_EQ(e->centroidY, cy);
}

// Every node of every 3D element kind: its own place lies inside its
// planes, a point beyond the element's far side (three times the way to the
// centroid) outside. A node missing from one of its elements gets no
// planes, and without planes nothing is inside.
TEST_F(MoveChecks, CheckPlanesOfEachElementKind) {
    struct Kind {
        std::vector<std::vector<double>> corners;
        int apexPlanes;  // planes of the last node (the pyramid's apex has four)
    };
    const Kind kinds[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}}, 4},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 1},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 1},
    };
    for (const Kind& kind : kinds) {
        std::vector<MeshNode*> nodes;
        for (const auto& p : kind.corners) nodes.push_back(node(me3DMesh, p[0], p[1], p[2]));
        Element* e = element(me3DMesh, nodes);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
            const int n = ewiSetUpCheckPlanes(nodes[i], &a, &b, &c, &d);
            EXPECT_EQ(n, i + 1 == nodes.size() ? kind.apexPlanes : 1) << nodes.size() << " nodes, node " << i;
            const double own[3] = {nodes[i]->x, nodes[i]->y, nodes[i]->z};
            const double beyond[3] = {own[0] + 3 * (e->centroidX - own[0]), own[1] + 3 * (e->centroidY - own[1]),
                                      own[2] + 3 * (e->centroidZ - own[2])};
            EXPECT_TRUE(ewiInsideCheckPlanes(own, a, b, c, d, n)) << nodes.size() << " nodes, node " << i;
            EXPECT_FALSE(ewiInsideCheckPlanes(beyond, a, b, c, d, n)) << nodes.size() << " nodes, node " << i;
            ewiFreeCheckPlanes(&a, &b, &c, &d);
            EXPECT_EQ(a, nullptr);
        }
    }
    // The first tetrahedron loses its first node from its node array.
    Element* first = me3DMesh.elements.first;
    while (first->next) first = first->next;
    MeshNode* dropped = first->nodes[0];
    first->nodes[0] = first->nodes[1];
    double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    EXPECT_EQ(ewiSetUpCheckPlanes(dropped, &a, &b, &c, &d), 0);
    EXPECT_EQ(a, nullptr);
    const double anywhere[3] = {0.1, 0.1, 0.1};
    EXPECT_FALSE(ewiInsideCheckPlanes(anywhere, a, b, c, d, 0));
    first->nodes[0] = dropped;
}

// The plane through three points: unit normal by the right-hand rule.
TEST_F(MoveChecks, PlaneThroughPoints) {
    const double p0[3] = {2, 0, 5}, p1[3] = {0, 0, 5}, p2[3] = {0, 3, 5};
    double a = 0, b = 0, c = 0, d = 0;
    ewiPlaneThroughPoints(p0, p1, p2, &a, &b, &c, &d);
    EXPECT_DOUBLE_EQ(a, 0.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_DOUBLE_EQ(d, -5.0);
}

}  // namespace
