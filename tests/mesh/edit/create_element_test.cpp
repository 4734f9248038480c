// What the element creation tools do with their picks: orientation, the
// checks and their Stop messages, shared midside nodes, the corners caught
// in a rectangle, and 3D elements joining the mesh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/mesh_boundary.h"
#include "toolkit/input/interactive_input.h"
#include "ui/mesh/edit/mesh_edit_ui.h"

using edittest::count;
using edittest::Mesh2D;
using edittest::midsides;
using edittest::told;
using edittest::valid;

namespace {

// Corners of a unit square a b c d counter-clockwise from the origin, a
// point e right of it and f in its middle.
struct Square {
    Mesh2D& m;
    MeshNode* a = m.node(0, 0);
    MeshNode* b = m.node(1, 0);
    MeshNode* c = m.node(1, 1);
    MeshNode* d = m.node(0, 1);
    MeshNode* e = m.node(2, 0.5);
    MeshNode* f = m.node(0.5, 0.5);
};

double signedArea(const Element* e) {
    double area = 0;
    const int corners = elGetCornerCount(e);
    for (int c = 0, k = 0; c < corners; ++c, k = elNextCornerIndex(e, k)) {
        const MeshNode* p = e->nodes[k];
        const MeshNode* q = e->nodes[elNextCornerIndex(e, k)];
        area += p->x * q->y - q->x * p->y;
    }
    return area / 2;
}

}  // namespace

TEST(CreateElement, PickedCornersAreCheckedAndOriented) {
    struct Case {
        const char* what;
        std::vector<int> picks;  // indices into a b c d e f
        int n;
        const char* message;  // null: created
    };
    const Case cases[] = {
        {"triangle counter-clockwise", {0, 1, 2}, 3, nullptr},
        {"triangle clockwise is turned round", {0, 2, 1}, 3, nullptr},
        {"quadrilateral clockwise is turned round", {0, 3, 2, 1}, 4, nullptr},
        {"bow tie", {0, 1, 3, 2}, 4, "error: ill-formed element."},
        {"bow tie the other way", {0, 2, 3, 1}, 4, "error: ill-formed element."},
        {"one node picked twice", {0, 1, 1}, 3, "error: ill-formed element."},
        {"collinear corners", {0, 5, 2}, 3, "error: ill-formed element."},
        {"quadratic triangle clockwise", {0, 2, 1}, 6, nullptr},
        {"quadratic quadrilateral", {0, 1, 2, 3}, 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        Square s{m};
        MeshNode* all[] = {s.a, s.b, s.c, s.d, s.e, s.f};
        std::vector<MeshNode*> picks;
        for (int i : c.picks) picks.push_back(all[i]);
        const int nodes = me2DMesh.nodes.count;
        Element* e = meCreate2DElementFromPicks(&me2DMesh.nodes, &me2DMesh.elements, picks.data(), c.n);
        if (c.message) {
            EXPECT_EQ(e, nullptr);
            ASSERT_FALSE(told().empty());
            EXPECT_EQ(told().back(), c.message);
            EXPECT_EQ(me2DMesh.elements.count, 0);
            EXPECT_EQ(me2DMesh.nodes.count, nodes);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(told().empty());
            EXPECT_EQ(e->nodeCount, c.n);
            EXPECT_GT(signedArea(e), 0);
            EXPECT_EQ(midsides(), c.n == 6 || c.n == 8 ? c.n / 2 : 0);
            EXPECT_TRUE(valid());
        }
    }
}

TEST(CreateElement, NeighboursDecideMidsideNodesAndOverlap) {
    struct Case {
        const char* what;
        bool firstQuadratic;
        int n;                  // the new element, beside the triangle a b c
        std::vector<int> picks;  // indices into a b c d e f
        const char* message;
        int midsidesAfter;
    };
    const Case cases[] = {
        {"quadratic beside quadratic shares the edge's midside", true, 6, {0, 2, 3}, nullptr, 5},
        {"quadratic beside linear is refused, no midside left", false, 6, {0, 2, 3}, "error: incompatible elements.", 0},
        {"linear beside quadratic is refused", true, 3, {0, 2, 3}, "error: incompatible elements.", 3},
        {"linear triangle on the other side is refused", true, 3, {1, 4, 2}, "error: incompatible elements.", 3},
        {"overlapping linear", false, 3, {0, 4, 3}, "error: overlapping elements.", 0},
        {"overlapping quadratic takes its new midsides with it", true, 6, {1, 4, 5}, "error: overlapping elements.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh2D m;
        Square s{m};
        m.element({s.a, s.b, s.c}, c.firstQuadratic);
        MeshNode* all[] = {s.a, s.b, s.c, s.d, s.e, s.f};
        std::vector<MeshNode*> picks;
        for (int i : c.picks) picks.push_back(all[i]);
        Element* e = meCreate2DElementFromPicks(&me2DMesh.nodes, &me2DMesh.elements, picks.data(), c.n);
        EXPECT_EQ(e == nullptr, c.message != nullptr);
        if (c.message) {
            ASSERT_FALSE(told().empty());
            EXPECT_EQ(told().back(), c.message);
        }
        EXPECT_EQ(me2DMesh.elements.count, c.message ? 1 : 2);
        EXPECT_EQ(midsides(), c.midsidesAfter);
        EXPECT_TRUE(valid());
    }
}

TEST(CreateElement, RectangleCatchesExactlyTheCornersNeeded) {
    Mesh2D m;
    vwView.planView = 1;
    vwView.xScale = 100, vwView.yScale = -100;
    vwView.xOffset = 10, vwView.yOffset = 400;
    // Four corners given out of order, a midside node among them and a
    // fifth node beside them.
    MeshNode* c = m.node(1, 1);
    MeshNode* a = m.node(0, 0);
    MeshNode* d = m.node(0, 1);
    MeshNode* b = m.node(1, 0);
    MeshNode* mid = m.node(0.5, 0);
    mid->midside = 1;
    m.node(2.5, 0.5);
    // Screen: x = 10 + 100 x, y = 400 - 100 y.
    const ScreenRect four{290, 0, 410, 120};   // x 0..1, y 0..1, edges included
    const ScreenRect five{290, 0, 410, 300};   // reaches the fifth node
    const ScreenRect three{290, 0, 410, 90};   // the right-hand corners left out
    MeshNode* found[4] = {};
    EXPECT_EQ(meCollectNodesInRectangle(&me2DMesh.nodes, four, 4, found), 4);
    EXPECT_EQ(meCollectNodesInRectangle(&me2DMesh.nodes, five, 4, found), 5);
    EXPECT_EQ(meCollectNodesInRectangle(&me2DMesh.nodes, three, 4, found), 2);
    ASSERT_EQ(meCollectNodesInRectangle(&me2DMesh.nodes, four, 4, found), 4);
    Element* e = meCreate2DElementFromCorners(&me2DMesh.nodes, &me2DMesh.elements, found, 4);
    ASSERT_NE(e, nullptr);
    // By angle about the centre, from -pi: a, b, c, d.
    EXPECT_EQ(e->nodes[0], a);
    EXPECT_EQ(e->nodes[1], b);
    EXPECT_EQ(e->nodes[2], c);
    EXPECT_EQ(e->nodes[3], d);
    EXPECT_TRUE(valid());
    // A quadratic triangle from three of them beside it shares nothing with
    // a linear element: refused, no midside node left.
    MeshNode* g = m.node(2, 1);
    MeshNode* tri[3] = {b, g, c};
    EXPECT_EQ(meCreate2DElementFromCorners(&me2DMesh.nodes, &me2DMesh.elements, tri, 6), nullptr);
    EXPECT_EQ(told().back(), "error: incompatible elements.");
    EXPECT_EQ(midsides(), 1);  // the flagged node made above
    MeshNode* flat[3] = {a, mid, b};
    EXPECT_EQ(meCreate2DElementFromCorners(&me2DMesh.nodes, &me2DMesh.elements, flat, 3), nullptr);
    EXPECT_EQ(told().back(), "error: ill-formed element.");
    EXPECT_EQ(me2DMesh.elements.count, 1);
}

namespace {

struct Mesh3D {
    GnMessagePresenter saved = gnSetMessagePresenter(edittest::record);
    Mesh3D() {
        told().clear();
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        vwAllocViewMatrices();
        vwBuildViewMatrix();
    }
    ~Mesh3D() {
        bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        fnDeleteAllFunctions(&me3DMesh.nodes.scalarDataSets);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        meClear3DMesh();
        vwFreeViewMatrices();
        gnSetMessagePresenter(saved);
    }
    MeshNode* node(double x, double y, double z) {
        MeshNode* n = nullptr;
        noNewNode(&me3DMesh.nodes, &n);
        n->x = x, n->y = y, n->z = z;
        return n;
    }
};

int boundaryFaces() {
    int n = 0;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) ++n;
    return n;
}

}  // namespace

TEST(CreateElement, SolidElementsFromPicks) {
    struct Case {
        const char* what;
        int n;
        std::vector<int> order;  // indices into the unit cube's corners
        bool created;
        int faces;
    };
    // Corners 0..3 the bottom counter-clockwise, 4..7 above them, 8 above
    // the middle.
    const Case cases[] = {
        {"hexahedron", 8, {0, 1, 2, 3, 4, 5, 6, 7}, true, 6},
        {"hexahedron twisted", 8, {0, 1, 3, 2, 4, 5, 6, 7}, false, 0},
        {"hexahedron flat", 8, {0, 1, 2, 3, 0, 1, 2, 3}, false, 0},
        {"wedge", 6, {0, 1, 2, 4, 5, 6}, true, 5},
        {"wedge flat", 6, {0, 1, 2, 0, 1, 2}, false, 0},
        {"pyramid", 5, {0, 1, 2, 3, 8}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh3D m;
        MeshNode* corner[9];
        for (int i = 0; i < 8; ++i) corner[i] = m.node((i == 1 || i == 2 || i == 5 || i == 6), (i % 4) >= 2, i >= 4);
        corner[8] = m.node(0.5, 0.5, 1);
        std::vector<MeshNode*> picks;
        for (int i : c.order) picks.push_back(corner[i]);
        Element* e = meCreate3DElementFromPicks(&me3DMesh.nodes, &me3DMesh.elements, picks.data(), c.n);
        EXPECT_EQ(e != nullptr, c.created);
        EXPECT_EQ(me3DMesh.elements.count, c.created ? 1 : 0);
        EXPECT_EQ(boundaryFaces(), c.faces);
        if (e) {
            for (int i = 0; i < c.n; ++i) EXPECT_EQ(e->nodes[i], picks[static_cast<std::size_t>(i)]);
            EXPECT_EQ(corner[c.order[0]]->elementLinks->element, e);
        } else {
            ASSERT_FALSE(told().empty());
            EXPECT_EQ(told().back(), "error: ill-formed element.");
        }
    }
}
