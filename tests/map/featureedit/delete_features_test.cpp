// Deleting selected nodes, vertices, points and arcs: the network stays
// connected where a node joined arcs, and the links stay consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "arc_points.h"
#include "app/shell.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "data/map/topology/build_polygons.h"
#include "ui/common/module_state.h"

namespace {

using maptest::MapTest;
using featureedittest::pointsOf;
using featureedittest::XY;

// A test may set currentTool as it likes: SetUp saves the global before setting its own value and
// TearDown puts it back, so no choice of tool leaks into the next test.
class DeleteFeatures : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        savedTool = currentTool;
        currentTool = 64;  // the node selection tool
    }
    void TearDown() override {
        currentTool = savedTool;
        MapTest::TearDown();
    }
    int savedTool = 0;
};

// The deleted node held the two arcs together, so they become one arc instead of leaving a gap.
// The joined arc keeps both vertices in order but has no point at (10, 0), where the node was.
TEST_F(DeleteFeatures, ANodeBetweenTwoArcsJoinsThem) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* mid = node(10, 0);
    FeaturePoint* b = node(20, 0);
    arc(a, mid, {{5, 2}});
    arc(mid, b, {{15, 2}});
    mid->selected = 1;
    feDeleteSelectedFeaturePoints(1);
    check();
    ASSERT_EQ(cov()->arcs.count, 1);
    EXPECT_EQ(pointsOf(cov()->arcs.head), (std::vector<XY>{{0, 0}, {5, 2}, {15, 2}, {20, 0}}));
    // The nodes list holds vertices too: two ends and two vertices remain of the five feature
    // points.
    EXPECT_EQ(cov()->nodes.count, 4);
}

// With three arcs at the node there is no single pair to join. The stream arc runs from up to hub,
// so its begin node is up: that arc goes, and the arcs to east and west are carried over to up,
// leaving two of the three.
TEST_F(DeleteFeatures, ANodeOfThreeArcsCollapsesIntoTheStreamArcsBeginNode) {
    FeaturePoint* hub = node(0, 0);
    FeaturePoint* up = node(0, 10);
    FeaturePoint* east = node(10, 0);
    FeaturePoint* west = node(-10, 0);
    arc(hub, east);
    FeatureArc* stream = arc(up, hub);
    stream->atts.kind = akStream;
    arc(west, hub);
    hub->selected = 1;
    feDeleteSelectedFeaturePoints(1);
    check();
    ASSERT_EQ(cov()->arcs.count, 2);
    for (const FeatureArc* r = cov()->arcs.head; r; r = r->next) {
        EXPECT_NE(r->atts.kind, akStream);
        // Either end may be up, because the arcs keep their direction: one began at the hub and
        // the other ended there.
        EXPECT_TRUE(r->beginNode == up || r->endNode == up);
    }
}

// Node a has no second arc to join, so its arc a-b goes with it. Node b stays because b-c still
// uses it. The same call deletes the selected free-standing point p and leaves its unselected
// neighbour.
TEST_F(DeleteFeatures, ANodeWithOneArcTakesTheArcAndItsLoneEnd) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeaturePoint* c = node(20, 0);
    arc(a, b);
    arc(b, c);
    FeaturePoint* p = node(5, 5, 'p');
    FeaturePoint* keep = node(6, 6, 'p');
    a->selected = 1;
    p->selected = 1;
    feDeleteSelectedFeaturePoints(2);
    check();
    EXPECT_EQ(cov()->arcs.count, 1);
    EXPECT_EQ(cov()->nodes.count, 2);  // b and c
    ASSERT_EQ(cov()->points.count, 1);
    EXPECT_EQ(cov()->points.head, keep);
}

// Taking one of the ring's two vertices would leave a closed arc that runs out to a single vertex
// and back along the same line, so the whole ring goes, with its node and the other vertex.
TEST_F(DeleteFeatures, AVertexOfAClosedArcWithTwoVerticesTakesTheArc) {
    FeaturePoint* n = node(0, 0);
    FeatureArc* ring = arc(n, n, {{10, 0}, {10, 10}});
    arc(node(50, 50), node(60, 50), {{55, 55}});
    ring->vertices->vertex->selected = 1;
    currentTool = 1;  // any tool deletes vertices
    feDeleteSelectedFeaturePoints(1);
    check();
    ASSERT_EQ(cov()->arcs.count, 1);
    EXPECT_EQ(cov()->nodes.count, 3);  // the other arc's nodes and vertex
}

// Node a and the vertex at (5, 5) are both selected, but under this tool only the vertex is
// deleted; the arc keeps its begin node and its other vertex.
TEST_F(DeleteFeatures, OtherToolsLeaveNodesAndPoints) {
    FeaturePoint* a = node(0, 0);
    FeatureArc* r = arc(a, node(10, 0), {{5, 5}, {6, 6}});
    a->selected = 1;
    r->vertices->vertex->selected = 1;
    currentTool = 65;
    feDeleteSelectedFeaturePoints(2);
    check();
    EXPECT_EQ(pointsOf(r), (std::vector<XY>{{0, 0}, {6, 6}, {10, 0}}));
}

TEST_F(DeleteFeatures, SelectedArcsGoWithTheirLoneNodes) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* gone = arc(a, b, {{5, 5}});
    arc(b, node(20, 0));
    gone->selected = 1;
    feDeleteSelectedFeatureArcs(1);
    check();
    EXPECT_EQ(cov()->arcs.count, 1);
    // Of the three nodes and one vertex, a and the vertex went with the arc; b is shared with the
    // second arc and stays with that arc's far end.
    EXPECT_EQ(cov()->nodes.count, 2);
    // Every arc selected: all go, polygons too.
    for (FeatureArc* r = cov()->arcs.head; r; r = r->next) r->selected = 1;
    feDeleteAllSelectedArcs();
    check();
    EXPECT_EQ(cov()->arcs.count, 0);
    EXPECT_EQ(cov()->nodes.count, 0);
}

// Two squares share the edge at x = 10, so seven arcs bound them. The build gives three polygons:
// the two squares and the universal one.
TEST_F(DeleteFeatures, AnArcBetweenTwoPolygonsTakesOnlyThem) {
    FeaturePoint* p00 = node(0, 0);
    FeaturePoint* p10 = node(10, 0);
    FeaturePoint* p11 = node(10, 10);
    FeaturePoint* p01 = node(0, 10);
    FeaturePoint* p20 = node(20, 0);
    FeaturePoint* p21 = node(20, 10);
    arc(p00, p10);
    FeatureArc* shared = arc(p10, p11);
    arc(p11, p01);
    arc(p01, p00);
    arc(p10, p20);
    arc(p20, p21);
    arc(p21, p11);
    for (FeatureArc* r = cov()->arcs.head; r; r = r->next) r->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    ASSERT_EQ(cov()->polys.count, 3);
    shared->selected = 1;
    feDeleteSelectedFeatureArcs(1);
    check();
    // Only the shared arc goes. Both squares lose a side and are removed as polygons, though their
    // other six arcs stay.
    EXPECT_EQ(cov()->arcs.count, 6);
    EXPECT_EQ(cov()->polys.count, 1);  // the universal polygon stays
}

// The count passed in need not match the selection: 3 on an empty coverage, or 1 when the only arc
// is unselected, must delete nothing.
TEST_F(DeleteFeatures, NothingSelectedOrEmptyCoverage) {
    feDeleteSelectedFeaturePoints(3);
    feDeleteSelectedFeatureArcs(3);
    check();
    FeatureArc* r = arc(node(0, 0), node(1, 1));
    feDeleteSelectedFeaturePoints(0);
    feDeleteSelectedFeatureArcs(1);
    check();
    EXPECT_EQ(cov()->arcs.head, r);
}

}  // namespace
