// Stream arcs into the stream package: segment numbers in flow order, one
// segment per arc and stress period, one reach per active cell crossed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "support/message_log.h"
#include "tomodel_fixture.h"

namespace {

using tomodeltest::ToModelTest;

class Streams : public ToModelTest {
protected:
    // A stream node with streambed top and bottom and a stage.
    FeaturePoint* streamNode(double x, double y, double top = 0, double stage = 0) {
        FeaturePoint* p = node(x, y);
        EXPECT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apStream));
        p->nodeData->atts.stream->top = top;
        p->nodeData->atts.stream->bottom = top - 1;
        p->nodeData->atts.stream->stage = stage;
        return p;
    }
    FeatureArc* stream(FeaturePoint* a, FeaturePoint* b, int layerBegin = 1, int layerEnd = 1) {
        FeatureArc* r = arc(a, b);
        EXPECT_TRUE(feCreateArcAtts(&r->atts, apStream));
        r->atts.beginLayer = layerBegin;
        r->atts.endLayer = layerEnd;
        r->atts.stream->sinuosity = 1.0;
        return r;
    }
    // Every arc's number is unique and above the numbers of the arcs ending
    // at its begin node.
    static void expectFlowOrder(Coverage* c, bool ordered = true) {
        std::set<int> seen;
        for (FeatureArc* a = c->arcs.head; a; a = a->next) {
            if (!a->atts.stream) continue;
            EXPECT_TRUE(seen.insert(a->atts.stream->segment).second) << "duplicate " << a->atts.stream->segment;
            for (FeatureArc* b = c->arcs.head; b && ordered; b = b->next) {
                if (b != a && b->atts.stream && b->endNode == a->beginNode) {
                    EXPECT_LT(b->atts.stream->segment, a->atts.stream->segment);
                }
            }
        }
    }
};

TEST_F(Streams, NumberingFollowsTheFlow) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> arcs;  // node indices, in list-creation order
        bool unordered;                          // arcs no pass can number: a Warning
    };
    const Case cases[] = {
        {"A then B", {{0, 1}, {1, 2}}, false},
        {"B then A", {{1, 2}, {0, 1}}, false},
        {"two tributaries into a third", {{2, 3}, {0, 2}, {1, 2}}, false},
        {"two branches leaving a node", {{0, 1}, {0, 2}, {3, 0}}, false},
        {"a chain of five, reversed", {{4, 5}, {3, 4}, {2, 3}, {1, 2}, {0, 1}}, false},
        {"three branches leaving a node", {{0, 1}, {0, 2}, {0, 3}}, true},
        {"a loop", {{0, 1}, {1, 2}, {2, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FeaturePoint*> nodes;
        for (int n = 0; n < 6; ++n) nodes.push_back(streamNode(n, n * n));
        std::vector<FeatureArc*> arcs;
        for (auto [a, b] : c.arcs) arcs.push_back(stream(nodes[a], nodes[b]));
        for (FeatureArc* a : arcs) a->atts.stream->segment = 1;  // stale numbers
        zuvtest::MessageLog log;
        feNumberStreamArcs();
        // A loop has no flow order; its numbers are still unique.
        expectFlowOrder(cov(), std::string(c.name) != "a loop");
        EXPECT_EQ(log.texts().size(), c.unordered ? 1u : 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(Streams, TributariesAreListedUpstream) {
    FeaturePoint* n0 = streamNode(0, 0);
    FeaturePoint* n1 = streamNode(0, 2);
    FeaturePoint* n2 = streamNode(1, 1);
    FeaturePoint* n3 = streamNode(3, 1);
    FeatureArc* main = stream(n2, n3);
    FeatureArc* t1 = stream(n0, n2);
    FeatureArc* t2 = stream(n1, n2);
    feNumberStreamArcs();
    std::vector<int> up;
    for (FeatureArc* a : feiGetUpstreamStreamArcs(main)) up.push_back(a->atts.stream->segment);
    std::sort(up.begin(), up.end());
    EXPECT_EQ(up, (std::vector<int>{t1->atts.stream->segment, t2->atts.stream->segment}));
    EXPECT_TRUE(feiGetUpstreamStreamArcs(t1).empty());
}

// Reaches: one per active cell, the first at the end node's side, values
// interpolated between the nodes; one segment per arc and period, sorted.
TEST_F(Streams, SegmentsAndReaches) {
    makeModel({10.0, 20.0});
    flow(4, 2, 1).ibound = -1;  // a fixed-head cell still takes its reach
    flow(1, 2, 1).ibound = 0;   // an inactive one does not
    flow(1, 2, 2).ibound = 0;
    FeaturePoint* a = streamNode(0.0, 1.5, 10.0, 11.0);
    FeaturePoint* b = streamNode(5.0, 1.5, 5.0, 6.0);
    FeaturePoint* c = streamNode(9.0, 1.5, 1.0, 2.0);
    FeatureArc* lower = stream(b, c);  // listed first: it is numbered after the upper one
    FeatureArc* upper = stream(a, b, 1, 2);
    upper->atts.stream->conductance = 3.0;
    upper->atts.stream->width = 2.0;
    upper->atts.stream->flowConstant = 0;
    const std::vector<std::pair<double, double>> flowSeries{{0, 50}, {30, 80}};
    upper->atts.stream->flowSeries = series(aslStreamFlow, flowSeries);
    lower->atts.stream->diversion = 0;
    ASSERT_TRUE(convert());
    EXPECT_EQ(upper->atts.stream->segment, 1);
    EXPECT_EQ(lower->atts.stream->segment, 2);
    EXPECT_NEAR(upper->atts.stream->slope, -5.0 / 5.0, 1e-12);
    const auto w = windows();
    int n = 0;
    for (StressPeriod* p : periods()) {
        SCOPED_TRACE(n);
        const auto segments = list(p->streamSegments);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0]->seg, 1);
        EXPECT_EQ(segments[1]->seg, 2);
        EXPECT_EQ(segments[1]->itrib, std::vector<std::int32_t>{1});
        const StreamSegment& s = *segments[0];
        EXPECT_NEAR(s.flow, trapezoidMean(flowSeries, w[n].first, w[n].second), 1e-9);
        // Columns 5 .. 2 in both layers, then column 1 is inactive.
        ASSERT_EQ(s.reaches.size(), 8u);
        for (std::size_t r = 0; r < s.reaches.size(); ++r) {
            const StreamReach& reach = s.reaches[r];
            const int i = 5 - static_cast<int>(r / 2);
            const int k = 1 + static_cast<int>(r % 2);
            EXPECT_EQ(reach.cell, at(i, 2, k)) << r;
            const double t = (i - 0.5) / 5.0;
            EXPECT_NEAR(reach.stop, 10.0 - 5.0 * t, 1e-9);
            EXPECT_NEAR(reach.sbot, 9.0 - 5.0 * t, 1e-9);
            EXPECT_NEAR(reach.stage, 11.0 - 5.0 * t, 1e-9);
            EXPECT_DOUBLE_EQ(reach.cond, 3.0);
            EXPECT_DOUBLE_EQ(reach.width, 2.0);
            EXPECT_EQ(reach.iface, 7);
        }
        ++n;
    }
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.str1], 17);
}

// The first piece (at the end node) in an inactive cell: the segment is
// made at the first active one and holds exactly the reaches filled.
TEST_F(Streams, InactiveCellsAtTheEndNode) {
    makeModel();
    flow(5, 2, 1).ibound = 0;
    flow(4, 2, 1).ibound = 0;
    FeatureArc* s = stream(streamNode(0.0, 1.5), streamNode(5.0, 1.5));
    ASSERT_TRUE(convert());
    for (StressPeriod* p : periods()) {
        const auto segments = list(p->streamSegments);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0]->seg, s->atts.stream->segment);
        ASSERT_EQ(segments[0]->reaches.size(), 3u);
        EXPECT_EQ(segments[0]->reaches[0].cell, at(3, 2, 1));
        EXPECT_EQ(segments[0]->reaches[2].cell, at(1, 2, 1));
    }
}

TEST_F(Streams, DiversionWithoutUpstreamSegments) {
    makeModel();
    FeaturePoint* a = streamNode(0.5, 0.5);
    FeaturePoint* b = streamNode(3.5, 0.5);
    FeaturePoint* c = streamNode(6.5, 0.5);
    FeatureArc* feeder = stream(a, b);
    FeatureArc* diverted = stream(b, c);
    FeatureArc* lonely = stream(streamNode(0.5, 5.5), streamNode(3.5, 5.5));
    diverted->atts.stream->diversion = 1;
    lonely->atts.stream->diversion = 1;
    zuvtest::MessageLog log;
    ASSERT_TRUE(convert());
    const std::string expected = "Error: stream arc (stream id=" + std::to_string(lonely->atts.stream->segment) +
                                 ") has no upstream segments.  Diversion flag (IUPSEG) will not be set.";
    EXPECT_EQ(log.texts(), std::vector<std::string>{expected});
    for (StressPeriod* p : periods())
        for (StreamSegment* s : list(p->streamSegments)) {
            if (s->seg == diverted->atts.stream->segment) {
                EXPECT_EQ(s->iupseg, feeder->atts.stream->segment);
            }
            if (s->seg == lonely->atts.stream->segment) {
                EXPECT_EQ(s->iupseg, 0);
            }
            EXPECT_TRUE(s->itrib.empty() || s->seg == diverted->atts.stream->segment);
        }
}

}  // namespace
