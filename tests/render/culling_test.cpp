#include <gtest/gtest.h>

#include "foundation/gridbuilder.h"
#include "foundation/tinbuilder.h"
#include "data/mesh/mesh.h"
#include "render/geometry/trilist_draw.h"
#include "view_fixture.h"

namespace {

// A TIN in the TIN list: one vertex inside the window, the others outside,
// and a triangle whose corners all lie outside though it covers the window.
class CulledTin {
public:
    CulledTin() {
        inside = b.vertex(10, 10);
        left = b.vertex(-50, 10);
        below = b.vertex(-50, -50);
        edge = b.vertex(400, 300);  // on the canvas's far corner: counts as inside
        far1 = b.vertex(-1000, -1000);
        far2 = b.vertex(3000, -1000);
        far3 = b.vertex(-1000, 3000);
        touching = b.triangle(inside, left, below);
        outside = b.triangle(far1, far3, far2);
        tin = {};
        tin.visible = 1;
        tin.vertices = *b.vertices();
        tin.triangles = *b.triangles();
        tnFirstTin = &tin;
    }
    ~CulledTin() { tnFirstTin = nullptr; }
    CulledTin(const CulledTin&) = delete;
    CulledTin& operator=(const CulledTin&) = delete;

    TinBuilder b;
    Tin tin;
    TinVertex *inside, *left, *below, *edge, *far1, *far2, *far3;
    TinTriangle *touching, *outside;
};

// The cache outlives a test: an earlier one may have seen this window
// already, so the refresh here starts from another.
void refreshAfresh() {
    const double xMin = vwView.viewWindow.xMin;
    vwView.viewWindow.xMin = -12345;
    vwRefreshProjectionCache();
    vwView.viewWindow.xMin = xMin;
    vwRefreshProjectionCache();
}

}  // namespace

TEST(Culling, FlagsFollowTheWindowAndAreKeptUntilItChanges) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    CulledTin t;
    refreshAfresh();
    EXPECT_EQ(t.inside->visible, 1);
    EXPECT_EQ(t.edge->visible, 1);
    EXPECT_EQ(t.left->visible, 0);
    EXPECT_EQ(t.far2->visible, 0);
    EXPECT_EQ(t.touching->visible, 1);
    EXPECT_EQ(t.outside->visible, 0);  // covers the window, but no corner is on it

    // Redrawing without a view change does not project again.
    t.left->visible = 1;
    vwRefreshProjectionCache();
    EXPECT_EQ(t.left->visible, 1);

    // Panning does.
    vwView.viewWindow = {-100, 300, 0, 300};
    vwSetUpViewMapping();
    vwRefreshProjectionCache();
    EXPECT_EQ(t.left->visible, 1);
    EXPECT_EQ(t.edge->visible, 0);
    t.left->visible = 0;
    vwView.zMax = 50;  // the z range counts too
    vwRefreshProjectionCache();
    EXPECT_EQ(t.left->visible, 1);

    vwMarkAllOnScreen();
    EXPECT_EQ(t.far1->visible, 1);
    EXPECT_EQ(t.outside->visible, 1);
}

TEST(Culling, GridCellsAndMeshElementsFollowTheirCorners) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    GridBuilder grid(false, 1, 2, 0, {-200, -100, 100}, {0, 100}, {});
    MeshNode nodes[3] = {};
    nodes[0].x = 50;
    nodes[1].x = -50;
    nodes[2].x = -60;
    nodes[0].next = &nodes[1];
    nodes[1].next = &nodes[2];
    MeshNode* firstElementNodes[2] = {&nodes[0], &nodes[1]};
    MeshNode* secondElementNodes[2] = {&nodes[1], &nodes[2]};
    Element elements[2] = {};
    elements[0].nodeCount = 2;
    elements[0].nodes = firstElementNodes;
    elements[1].nodeCount = 2;
    elements[1].nodes = secondElementNodes;
    elements[0].next = &elements[1];
    // The nodes and elements stand as the 2D mesh's while the test runs.
    struct Lent {
        MeshNode* nodes = me2DMesh.nodes.first;
        Element* elements = me2DMesh.elements.first;
        ~Lent() {
            me2DMesh.nodes.first = nodes;
            me2DMesh.elements.first = elements;
        }
    } lent;
    me2DMesh.nodes.first = &nodes[0];
    me2DMesh.elements.first = &elements[0];

    refreshAfresh();
    EXPECT_EQ(grid.cell(gdGet2DGridCellId(1, 1, 1, 2))->onScreen, 0);  // x -200..-100
    EXPECT_EQ(grid.cell(gdGet2DGridCellId(2, 1, 1, 2))->onScreen, 1);  // its corner x 100 is on
    EXPECT_EQ(grid.node(grid.nodeId(2, 1))->onScreen, 0);
    EXPECT_EQ(nodes[0].onScreen, 1);
    EXPECT_EQ(nodes[1].onScreen, 0);
    EXPECT_EQ(elements[0].onScreen, 1);
    EXPECT_EQ(elements[1].onScreen, 0);

    // Everything shown is marked for the interactive rotation; a hidden
    // node and element stay as they were.
    nodes[1].visible = 1;
    elements[0].visible = 1;
    grid.node(grid.nodeId(1, 1))->shown = 0;
    vwMarkAllOnScreen();
    EXPECT_EQ(nodes[1].onScreen, 1);
    EXPECT_EQ(nodes[2].onScreen, 0);
    EXPECT_EQ(elements[1].onScreen, 0);
    EXPECT_EQ(grid.node(grid.nodeId(1, 1))->onScreen, 0);
    EXPECT_EQ(grid.node(grid.nodeId(2, 1))->onScreen, 1);
    EXPECT_EQ(grid.cell(gdGet2DGridCellId(1, 1, 1, 2))->onScreen, 1);
}
