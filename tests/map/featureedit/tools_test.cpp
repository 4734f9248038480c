// The point, vertex and arc tools' work at world positions, in a plan view
// where world units are pixels, with the refusals and their messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "plan_view.h"
#include "arc_points.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_tools.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/message_log.h"

namespace {

using featureedittest::pointsOf;
using featureedittest::XY;
using maptest::MapTest;

class Tools : public MapTest {
protected:
    // Runs the body inside the toolkit with the view matrices allocated, which planView needs
    // before it builds the view. A failed ASSERT in the body returns from the body alone, so the
    // matrices are still freed and the test carries on after this call.
    template <class Body>
    void inPlanView(Body body) {
        zuvtest::runInToolkit([&] {
            ASSERT_TRUE(vwAllocViewMatrices());
            featureedittest::planView(800, 600);
            body();
            vwFreeViewMatrices();
        });
    }
};

TEST_F(Tools, PointsAreRefusedOnlyOnAnotherPointWhilePointsExist) {
    inPlanView([&] {
        zuvtest::MessageLog log;
        // Only nodes so far: a point may sit on one.
        node(50, 50);
        EXPECT_TRUE(feCreatePointAtPoint(50, 50));
        ASSERT_EQ(cov()->points.count, 1);
        EXPECT_EQ(cov()->points.head->selected, 1);
        // About 0.0007 from the first point, which counts as the same place; the next try, 0.002
        // away, is accepted. The refused call must add neither a point nor a second message.
        EXPECT_FALSE(feCreatePointAtPoint(50.0005, 49.9995));
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_EQ(log.texts()[0], "Error: feature point already exists at that location.");
        EXPECT_TRUE(feCreatePointAtPoint(50.002, 50));
        EXPECT_EQ(cov()->points.count, 2);
        // The new point goes to the head of the list and takes over the selection, so the earlier
        // one, now second, is no longer selected.
        EXPECT_EQ(cov()->points.head->selected, 1);
        EXPECT_EQ(cov()->points.head->next->selected, 0);
    });
}

TEST_F(Tools, AVertexGoesOntoTheArcUnderThePress) {
    FeatureArc* a = arc(node(100, 100), node(300, 100), {{200, 150}});
    inPlanView([&] {
        FeaturePoint* v = feCreateVertexAtPoint(150, 128);
        // The press is about 2.7 units off the arc, near enough to pick it. Along the segment's
        // direction (100, 50), the offset (50, 28) gives 6400 / 12500 = 0.512, so the vertex lands
        // at 100 + 51.2, 100 + 25.6.
        ASSERT_NE(v, nullptr);
        // Projected onto the segment (100,100)-(200,150).
        EXPECT_NEAR(v->x, 151.2, 1e-6);
        EXPECT_NEAR(v->y, 125.6, 1e-6);
        EXPECT_EQ(pointsOf(a).size(), 4u);
        // This press is about 67 units from the nearer segment, so it gives null and leaves the
        // arc's four points alone.
        EXPECT_EQ(feCreateVertexAtPoint(250, 200), nullptr);  // far from every arc
        EXPECT_EQ(pointsOf(a).size(), 4u);
    });
    check();
}

TEST_F(Tools, ArcsBetweenNewAndExistingPoints) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* made = feiCreateArcThrough(a, b, {}, false);
    ASSERT_NE(made, nullptr);
    check();
    EXPECT_EQ(pointsOf(made), (std::vector<XY>{{0, 0}, {10, 0}}));
    // A closed arc through two points; a free-standing point becomes a node.
    FeaturePoint* p = node(20, 0, 'p');
    // Begin and end are the same node, so the two points between are what give the ring its shape;
    // with fewer the call is refused, as TheRefusalsInOrder shows.
    FeatureArc* ring = feiCreateArcThrough(a, a, {{5, 5, 0}, {-5, 5, 0}}, false);
    ASSERT_NE(ring, nullptr);
    FeatureArc* toPoint = feiCreateArcThrough(b, p, {{15, 3, 0}}, false);
    ASSERT_NE(toPoint, nullptr);
    check();
    EXPECT_EQ(cov()->points.count, 0);
    EXPECT_EQ(pointsOf(toPoint), (std::vector<XY>{{10, 0}, {15, 3}, {20, 0}}));
    // An end on a vertex splits that arc there.
    FeaturePoint* mid = toPoint->vertices->vertex;
    // The vertex at (15, 3) must become a node before an arc can end on it, so toPoint is cut in
    // two there. That makes five arcs: the first, the ring, the two pieces and the new one.
    FeatureArc* toVertex = feiCreateArcThrough(node(15, 20), mid, {{15, 10, 0}}, false);
    ASSERT_NE(toVertex, nullptr);
    check();
    EXPECT_NE(mid->nodeData, nullptr);
    EXPECT_EQ(cov()->arcs.count, 5);
}

TEST_F(Tools, TheRefusalsInOrder) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    arc(a, b);
    FeatureArc* bent = arc(node(0, 20), node(30, 20), {{10, 25}, {20, 25}});
    FeaturePoint* v1 = bent->vertices->vertex;
    FeaturePoint* v2 = bent->vertices->next->vertex;
    struct Case {
        const char* name;
        std::function<FeatureArc*()> run;
        const char* message;
    };
    // The first four cases join neighbours along an existing arc with no points between, so the
    // new arc would lie on top of a segment already there. They include reversed pairs, because
    // direction makes no difference. The last two close on their own start with too few points to
    // enclose anything.
    const Case cases[] = {
        {"adjacent", [&] { return feiCreateArcThrough(b, a, {}, false); },
         "Error:  Cannot create arc from adjacent feature points."},
        {"node to first vertex", [&] { return feiCreateArcThrough(bent->beginNode, v1, {}, false); },
         "Error:  Cannot create overlapping arcs."},
        {"last vertex to node", [&] { return feiCreateArcThrough(v2, bent->endNode, {}, false); },
         "Error:  Cannot create overlapping arcs."},
        {"neighbouring vertices", [&] { return feiCreateArcThrough(v2, v1, {}, false); },
         "Error:  Cannot create overlapping arcs."},
        {"zero length", [&] { return feiCreateArcThrough(a, a, {}, false); }, "Cannot create a zero length arc."},
        {"one vertex", [&] { return feiCreateArcThrough(a, a, {{3, 3, 0}}, false); },
         "Cannot create a closed arc with one vertex."},
    };
    for (const Case& c : cases) {
        // A fresh log for each case lets the size check prove that one refusal gives exactly one
        // message.
        zuvtest::MessageLog log;
        EXPECT_EQ(c.run(), nullptr) << c.name;
        ASSERT_EQ(log.all().size(), 1u) << c.name;
        EXPECT_EQ(log.all()[0].first, mkStop) << c.name;
        EXPECT_EQ(log.all()[0].second, c.message) << c.name;
        check();
    }
    EXPECT_EQ(cov()->arcs.count, 2);
    // A start the tool made goes again after the closing refusals.
    FeaturePoint* made = node(50, 50);
    const int nodes = cov()->nodes.count;
    zuvtest::MessageLog log;
    // The last argument tells the call that the start node was made for this arc, so a refusal
    // deletes it too. With false, as in the table above, the nodes are left in place.
    EXPECT_EQ(feiCreateArcThrough(made, made, {{55, 55, 0}}, true), nullptr);
    EXPECT_EQ(cov()->nodes.count, nodes - 1);
}

TEST_F(Tools, StreamArcsNeitherCloseNorJoinASecondDownstreamArc) {
    // New arcs take their kind from this default, so both refusals below come from the rules for
    // streams.
    defaultAttKinds.arc = akStream;
    FeaturePoint* up = node(0, 0);
    FeaturePoint* down = node(10, 0);
    ASSERT_NE(feiCreateArcThrough(up, down, {}, false), nullptr);
    zuvtest::MessageLog log;
    // The first stream already ends at down, so a second one ending there is refused.
    EXPECT_EQ(feiCreateArcThrough(node(0, 10), down, {}, false), nullptr);
    FeaturePoint* made = node(30, 30);
    // Two points between are enough for an ordinary ring, so the closing itself is what gets
    // refused here.
    EXPECT_EQ(feiCreateArcThrough(made, made, {{31, 35, 0}, {35, 31, 0}}, true), nullptr);
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_EQ(log.texts()[0], "Error:  Multiple downstream segments encountered at upstream node.");
    EXPECT_EQ(log.texts()[1], "Stream Feature Arc cannot close on itself.");
    EXPECT_EQ(cov()->arcs.count, 1);
    // The node of the refused second arc was the test's; the closing one's
    // start was the tool's and went.
    EXPECT_EQ(cov()->nodes.count, 3);
}

}  // namespace
