// The node/vertex switch, vertex insertion, straight arcs, nearest points
// and node merging, each followed by the coverage invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "arc_points.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "data/map/topology/build_polygons.h"
#include "support/message_log.h"

namespace {

using maptest::MapTest;
using featureedittest::pointsOf;
using featureedittest::XY;

std::vector<XY> reversed(std::vector<XY> v) { return {v.rbegin(), v.rend()}; }

class TopologyEdits : public MapTest {};

// However the two arcs run at the node, the joined arc runs from the kept
// arc's far end through every point of both to the other arc's far end.
TEST_F(TopologyEdits, JoiningTwoArcsKeepsEveryPointInOrder) {
    struct Case {
        bool aEndsAtNode, bEndsAtNode;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aEndsAtNode) + std::to_string(c.bEndsAtNode));
        feFreeAllCoverages();
        feInitCoverages();
        FeaturePoint* left = node(0, 0);
        FeaturePoint* mid = node(10, 0);
        FeaturePoint* right = node(20, 0);
        FeatureArc* a = c.aEndsAtNode ? arc(left, mid, {{3, 1}, {6, 1}}) : arc(mid, left, {{6, 1}, {3, 1}});
        FeatureArc* b = c.bEndsAtNode ? arc(right, mid, {{16, -1}, {13, -1}}) : arc(mid, right, {{13, -1}, {16, -1}});
        a->atts.kind = akRiver, b->atts.kind = akDrain;
        // The first link of the node's chain names the arc that stays:
        // the last linked, b.
        feMergeArcsAtNode(mid);
        check();
        ASSERT_EQ(cov()->arcs.count, 1);
        FeatureArc* joined = cov()->arcs.head;
        EXPECT_EQ(joined, b);
        EXPECT_EQ(joined->atts.kind, akDrain);
        EXPECT_EQ(mid->nodeData, nullptr);
        const std::vector<XY> leftToRight = {{0, 0}, {3, 1}, {6, 1}, {10, 0}, {13, -1}, {16, -1}, {20, 0}};
        const std::vector<XY> got = pointsOf(joined);
        EXPECT_TRUE(got == leftToRight || got == reversed(leftToRight));
        EXPECT_EQ(got.front(), c.bEndsAtNode ? XY(20, 0) : XY(0, 0));  // b keeps its own far end
    }
}

TEST_F(TopologyEdits, SplittingAndJoiningAgainGivesTheSamePoints) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(30, 0);
    FeatureArc* r = arc(a, b, {{10, 5}, {20, 5}});
    const auto before = pointsOf(r);
    FeaturePoint* v = r->vertices->next->vertex;  // (20, 5)
    feMergeArcsAtNode(v);
    check();
    ASSERT_EQ(cov()->arcs.count, 2);
    ASSERT_NE(v->nodeData, nullptr);
    EXPECT_EQ(r->endNode, v);
    EXPECT_EQ(pointsOf(r), (std::vector<XY>{{0, 0}, {10, 5}, {20, 5}}));
    EXPECT_EQ(pointsOf(cov()->arcs.tail), (std::vector<XY>{{20, 5}, {30, 0}}));
    feMergeArcsAtNode(v);
    check();
    ASSERT_EQ(cov()->arcs.count, 1);
    const auto after = pointsOf(cov()->arcs.head);
    EXPECT_TRUE(after == before || after == reversed(before));
}

// A stream arc split a quarter along its plan length: the new node's stream
// values lie a quarter of the way between the end nodes'.
TEST_F(TopologyEdits, SplittingAStreamArcInterpolatesTheNewNode) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(40, 0);
    FeatureArc* s = arc(a, b, {{10, 0}});
    ASSERT_TRUE(feChangeArcAttsType(s, akStream));
    ASSERT_NE(a->nodeData->atts.stream, nullptr);
    ASSERT_NE(b->nodeData->atts.stream, nullptr);
    a->nodeData->atts.stream->stage = 10, b->nodeData->atts.stream->stage = 30;
    a->nodeData->atts.stream->top = 4, b->nodeData->atts.stream->top = 8;
    FeaturePoint* v = s->vertices->vertex;
    feMergeArcsAtNode(v);
    check();
    ASSERT_NE(v->nodeData, nullptr);
    ASSERT_NE(v->nodeData->atts.stream, nullptr);
    EXPECT_DOUBLE_EQ(v->nodeData->atts.stream->stage, 15.0);
    EXPECT_DOUBLE_EQ(v->nodeData->atts.stream->top, 5.0);
    EXPECT_EQ(cov()->arcs.tail->atts.kind, akStream);
    EXPECT_NE(cov()->arcs.tail->atts.stream, nullptr);
}

// Splitting and joining arcs of built polygons keeps every boundary a
// closed walk, whichever way the polygons walk the arc.
TEST_F(TopologyEdits, SplitsAndJoinsKeepPolygonBoundaries) {
    FeaturePoint* p00 = node(0, 0);
    FeaturePoint* p10 = node(10, 0);
    FeaturePoint* p11 = node(10, 10);
    FeaturePoint* p01 = node(0, 10);
    FeaturePoint* p20 = node(20, 0);
    FeaturePoint* p21 = node(20, 10);
    arc(p00, p10, {{5, 0}});
    FeatureArc* shared = arc(p10, p11, {{10, 3}, {10, 7}});
    arc(p11, p01);
    arc(p01, p00);
    arc(p10, p20);
    arc(p20, p21);
    arc(p21, p11);
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    check();
    ASSERT_EQ(cov()->polys.count, 3);
    std::vector<double> areas;
    for (FeaturePoly* p = cov()->polys.head->next; p; p = p->next) areas.push_back(feComputePolygonArea(p));
    // The shared arc is walked forwards by one polygon and backwards by the
    // other: each vertex split puts a piece in both boundaries.
    FeaturePoint* v1 = shared->vertices->vertex;
    FeaturePoint* v2 = shared->vertices->next->vertex;
    feMergeArcsAtNode(v1);
    check();
    feMergeArcsAtNode(v2);
    check();
    std::vector<double> after;
    for (FeaturePoly* p = cov()->polys.head->next; p; p = p->next) after.push_back(feComputePolygonArea(p));
    EXPECT_EQ(after, areas);
    // Joining at a corner merges two boundary arcs into one.
    feMergeArcsAtNode(p01);
    check();
    feMergeArcsAtNode(v1);
    check();
    after.clear();
    for (FeaturePoly* p = cov()->polys.head->next; p; p = p->next) after.push_back(feComputePolygonArea(p));
    EXPECT_EQ(after, areas);
}

TEST_F(TopologyEdits, TheSwitchLeavesOtherNodesAlone) {
    FeaturePoint* hub = node(0, 0);
    FeaturePoint* loop = node(5, 5);
    for (double x : {10.0, -10.0, 0.0}) arc(hub, node(x, 10));
    arc(loop, loop, {{6, 6}, {4, 7}});
    FeaturePoint* lone = node(50, 50);
    const int arcs = cov()->arcs.count;
    for (FeaturePoint* p : {hub, loop, lone}) {
        feMergeArcsAtNode(p);
        check();
        EXPECT_EQ(cov()->arcs.count, arcs);
    }
    EXPECT_NE(hub->nodeData, nullptr);
    EXPECT_NE(loop->nodeData, nullptr);
    // A vertex of no arc stays what it is.
    FeaturePoint* orphan = node(60, 60, 'v');
    feMergeArcsAtNode(orphan);
    EXPECT_EQ(orphan->nodeData, nullptr);
    EXPECT_EQ(cov()->arcs.count, arcs);
    feDeleteFeaturePoint(&cov()->nodes, &orphan);
}

TEST_F(TopologyEdits, InsertVertexPlacesOrProjectsIntoTheSegment) {
    cov()->elevation = 7;
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(30, 0);
    FeatureArc* r = arc(a, b, {{10, 10}});
    FeaturePoint* first = feInsertVertex(cov(), r, 0, 5, 8, 0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->z, 7);
    EXPECT_NEAR(first->x, 6.5, 1e-12);  // the nearest point of (0,0)-(10,10)
    EXPECT_NEAR(first->y, 6.5, 1e-12);
    FeaturePoint* last = feInsertVertex(cov(), r, 2, 25, 3, 0, 0);
    ASSERT_NE(last, nullptr);
    check();
    EXPECT_EQ(pointsOf(r), (std::vector<XY>{{0, 0}, {6.5, 6.5}, {10, 10}, {25, 3}, {30, 0}}));
    // An index past the last vertex goes into the last segment.
    feInsertVertex(cov(), r, 99, 28, 1, 0, 0);
    check();
    EXPECT_EQ(pointsOf(r).size(), 6u);
    EXPECT_EQ(pointsOf(r)[4], XY(28, 1));
}

TEST_F(TopologyEdits, ClosestPointAndCoincidence) {
    FeaturePoint* far = nullptr;
    EXPECT_DOUBLE_EQ(feFindClosestFeaturePoint(0, 0, 0, &far), std::sqrt(1e37));
    EXPECT_EQ(far, nullptr);
    FeaturePoint* n = node(1, 1);
    FeaturePoint* p = node(1, 1, 'p');
    node(3, 3);
    FeaturePoint* got = nullptr;
    // Plain points are searched first: of equals the first wins.
    EXPECT_EQ(feFindClosestFeaturePoint(1 + 1e-9, 1, 0, &got), 0.0);
    EXPECT_EQ(got, p);
    EXPECT_NEAR(feFindClosestFeaturePoint(2.6, 2.6, 0, &got), std::sqrt(0.32), 1e-12);
    EXPECT_NE(got, n);
    struct {
        double dx;
        bool same;
    } cases[] = {{0.0, true}, {0.001, true}, {-0.001, true}, {0.0010001, false}, {NAN, false}};
    for (auto c : cases) EXPECT_EQ(feFeaturePointsCoincide(0, 5, 5, c.dx, 5, 5), c.same) << c.dx;
}

TEST_F(TopologyEdits, StraightArcsBetweenNodes) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* r = feCreateArcBetweenNodes(cov(), a, b);
    ASSERT_NE(r, nullptr);
    check();
    EXPECT_EQ(r->beginNode, a);
    EXPECT_EQ(feCreateArcBetweenNodes(cov(), b, a), nullptr);
    EXPECT_EQ(feCreateArcBetweenNodes(cov(), a, a), nullptr);
    // A stream arc that would close a ring of streams is refused.
    FeaturePoint* c = node(5, 5);
    defaultAttKinds.arc = akStream;
    FeatureArc* s1 = feCreateArcBetweenNodes(cov(), b, c);
    ASSERT_NE(s1, nullptr);
    r->atts.kind = akStream;
    zuvtest::MessageLog log;
    EXPECT_EQ(feCreateArcBetweenNodes(cov(), c, a), nullptr);
    check();
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "Error:  Stream feature line cannot close on itself.");
    EXPECT_EQ(cov()->arcs.count, 2);
}

TEST_F(TopologyEdits, MergingNodesMovesEveryArcEnd) {
    FeaturePoint* from = node(0, 0);
    FeaturePoint* into = node(0.0005, 0);
    FeaturePoint* other = node(10, 0);
    arc(from, other);
    arc(other, from, {{5, 5}});
    arc(from, from, {{-2, 2}, {-2, -2}});
    feMergeNodes(from, into);
    check();
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) {
        EXPECT_NE(a->beginNode, from);
        EXPECT_NE(a->endNode, from);
    }
    int ends = 0;
    for (const ArcEnd* e = into->nodeData->arcEnds; e; e = e->next) ++ends;
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(cov()->nodes.count, 2 + 3);
}

}  // namespace
