// Coverages, feature points, arcs, polygons and arc groups: ids, links and
// deletion, with the invariants checked after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "map_fixture.h"
#include "platform/window/input.h"
#include "support/headless.h"
#include "support/message_log.h"

namespace {

using maptest::MapTest;

std::vector<int> arcIds(const Coverage* c) {
    std::vector<int> ids;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) ids.push_back(a->id);
    return ids;
}

std::vector<int> polyIds(const Coverage* c) {
    std::vector<int> ids;
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) ids.push_back(p->id);
    return ids;
}

using Coverages = MapTest;

TEST_F(Coverages, StartAndResetLeaveOneDefaultCoverage) {
    ASSERT_NE(cov(), nullptr);
    EXPECT_STREQ(cov()->name, "default coverage");
    EXPECT_EQ(coverageCount, 1);
    // A new coverage holds only the universal polygon and does not become current.
    Coverage* second = nullptr;
    feNewFeatureCoverage(&second);
    EXPECT_STREQ(second->name, "new coverage");
    EXPECT_EQ(coverages, second);
    EXPECT_NE(currentCoverage, second);
    EXPECT_EQ(polyIds(second), std::vector<int>{0});
    EXPECT_EQ(second->polys.head->outer, nullptr);
    EXPECT_EQ(second->type, ctGeneral);
    EXPECT_EQ(second->beginLayer, 1);
    check();
    EXPECT_FALSE(feHasFeatureObjects());
    node(1, 1);
    EXPECT_TRUE(feHasFeatureObjects());
    // Deleting the current coverage makes the head current.
    Coverage* first = cov();
    feDeleteCoverage(&first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(currentCoverage, second);
    EXPECT_EQ(coverageCount, 1);
    feResetCoverages();
    EXPECT_EQ(coverageCount, 1);
    EXPECT_STREQ(cov()->name, "default coverage");
    EXPECT_EQ(lastNodeId, 0);
    check();
}

TEST_F(Coverages, NodeAndPointIdsComeFromOneCounterAndAreNeverReused) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* p = node(1, 0, 'p');
    FeaturePoint* v = node(2, 0, 'v');
    EXPECT_EQ(a->nodeData->id, 1);
    EXPECT_EQ(p->nodeData->id, 2);
    EXPECT_EQ(v->nodeData, nullptr);
    EXPECT_EQ(cov()->nodes.count, 2);
    EXPECT_EQ(cov()->points.count, 1);
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    FeaturePoint* b = nullptr;
    feNewFeaturePoint(other, &b, 'n');
    EXPECT_EQ(b->nodeData->id, 3);
    feDeleteFeaturePoint(&cov()->nodes, &a);
    EXPECT_EQ(a, nullptr);
    // A vertex made a node takes a fresh id above every id in use.
    feSetNodeOrVertex(&cov()->nodes, v, 'n');
    EXPECT_EQ(v->nodeData->id, 4);
    EXPECT_EQ(cov()->nodes.head, v);
    // A node made a vertex keeps its place and loses its data.
    feSetNodeOrVertex(&cov()->nodes, v, 'v');
    EXPECT_EQ(v->nodeData, nullptr);
    EXPECT_EQ(cov()->nodes.head, v);
    feDeleteFeaturePoint(&cov()->nodes, &v);
    feUpdateLastNodeId(2);
    EXPECT_EQ(lastNodeId, 4);
    feUpdateLastNodeId(40);
    EXPECT_EQ(lastNodeId, 40);
    check();
    // Null points and lists are ignored.
    FeaturePoint* none = nullptr;
    feDeleteFeaturePoint(&cov()->nodes, &none);
    feDeleteFeaturePoint(nullptr, &p);
    EXPECT_NE(p, nullptr);
}

TEST_F(Coverages, APointBecomesANodeWithItsKindOfAttributes) {
    FeaturePoint* p = node(3, 4, 'p');
    p->nodeData->atts.kind = akWell;
    p->selected = 1;
    feCreateFpointAtts(&p->nodeData->atts, apWell);
    p->nodeData->atts.well->flux = -5;
    FeaturePoint* n = p;
    feConvertPointToNode(cov(), &n);
    EXPECT_EQ(cov()->points.count, 0);
    EXPECT_EQ(n->kind, 'n');
    EXPECT_EQ(n->x, 3);
    EXPECT_EQ(n->selected, 1);
    EXPECT_EQ(n->nodeData->atts.kind, akWell);
    EXPECT_EQ(n->nodeData->atts.well, nullptr);  // the new node carries no part
    check();
}

// Arcs 1, 2, 3: deleting 2 leaves a gap that the next arc fills; the one
// after goes to the end, and the flag stays until a sort clears it.
TEST_F(Coverages, ArcIdsReuseTheFirstGap) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(1, 0);
    FeatureArc* arcs[3];
    for (FeatureArc*& r : arcs) r = arc(a, b);
    EXPECT_EQ(arcIds(cov()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cov()->arcs.idGaps, 0);
    feDeleteFeatureArc(cov(), &arcs[1], 0);
    check();
    EXPECT_EQ(cov()->arcs.idGaps, 1);
    FeatureArc* two = arc(a, b);
    EXPECT_EQ(two->id, 2);
    EXPECT_EQ(arcIds(cov()), (std::vector<int>{1, 2, 3}));
    FeatureArc* four = arc(a, b);
    EXPECT_EQ(four->id, 4);
    EXPECT_EQ(cov()->arcs.tail, four);
    EXPECT_EQ(cov()->arcs.idGaps, 1);
    feSortFeatureArcs(&cov()->arcs);
    EXPECT_EQ(cov()->arcs.idGaps, 0);
    // With the first arc gone, the next new one takes id 1 at the head.
    feDeleteFeatureArc(cov(), &arcs[0], 0);
    EXPECT_EQ(arc(a, b)->id, 1);
    EXPECT_EQ(cov()->arcs.head->id, 1);
    check();
}

TEST_F(Coverages, DeletingArcsWithTheirFreeNodes) {
    struct Case {
        const char* name;
        bool closed;
        bool shared;  // another arc holds the begin node
        BYTE deleteFree;
        int nodesLeft;
    };
    for (Case c : {Case{"open, free nodes go", false, false, 1, 0}, Case{"open, flag off", false, false, 0, 2},
                   Case{"closed loop, its node once", true, false, 1, 0},
                   Case{"shared begin node stays", false, true, 1, 1}}) {
        SCOPED_TRACE(c.name);
        feResetCoverages();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = c.closed ? a : node(5, 0);
        FeatureArc* r = arc(a, b, {{1, 1}, {2, 1}});
        if (c.shared) arc(a, node(0, 5));
        const int before = cov()->nodes.count;
        feDeleteFeatureArc(cov(), &r, c.deleteFree);
        check();
        EXPECT_EQ(r, nullptr);
        const int sharedNodes = c.shared ? 1 : 0;
        EXPECT_EQ(cov()->nodes.count, c.nodesLeft + sharedNodes) << before;
        EXPECT_EQ(cov()->arcs.count, c.shared ? 1 : 0);
    }
}

TEST_F(Coverages, DeletingAnArcTakesThePolygonsOnItsSides) {
    // Two squares side by side sharing the middle arc m; the outer ring is
    // the universal polygon's hole.
    FeaturePoint* n[6] = {node(0, 0), node(1, 0), node(2, 0), node(2, 1), node(1, 1), node(0, 1)};
    FeatureArc* bottomL = arc(n[0], n[1]);
    FeatureArc* bottomR = arc(n[1], n[2]);
    FeatureArc* right = arc(n[2], n[3]);
    FeatureArc* topR = arc(n[3], n[4]);
    FeatureArc* topL = arc(n[4], n[5]);
    FeatureArc* left = arc(n[5], n[0]);
    FeatureArc* m = arc(n[1], n[4]);
    FeaturePoly* universal = cov()->polys.head;
    FeaturePoly* west = polygon();
    FeaturePoly* east = polygon();
    // Clockwise outer rings; the universal hole counter-clockwise.
    ring(west, {{left, 1}, {topL, 1}, {m, 1}, {bottomL, 1}}, false);
    ring(east, {{m, 0}, {topR, 1}, {right, 1}, {bottomR, 1}}, false);
    ring(universal, {{bottomL, 0}, {bottomR, 0}, {right, 0}, {topR, 0}, {topL, 0}, {left, 0}}, true);
    check();

    // The middle arc: only its two polygons go.
    feDeleteFeatureArc(cov(), &m, 0);
    check();
    EXPECT_EQ(polyIds(cov()), (std::vector<int>{0}));
    EXPECT_EQ(cov()->polys.idGaps, 0);
    EXPECT_EQ(bottomL->sides[0].polygon, nullptr);
    EXPECT_EQ(bottomL->sides[0].reversed, kSideUnused);
    EXPECT_EQ(bottomL->sides[1].polygon, universal);
    EXPECT_NE(universal->holes, nullptr);

    // An arc on the universal polygon: every polygon goes, a new universal
    // polygon is made.
    FeaturePoly* inner = polygon();
    EXPECT_EQ(inner->id, 1);
    feDeleteFeatureArc(cov(), &left, 1);
    check();
    EXPECT_EQ(polyIds(cov()), (std::vector<int>{0}));
    EXPECT_EQ(cov()->polys.head->holes, nullptr);
    EXPECT_EQ(bottomL->sides[1].polygon, nullptr);
}

TEST_F(Coverages, PolygonIdsReuseGapsAndClearTheFlag) {
    FeaturePoly* p[4];
    for (FeaturePoly*& r : p) r = polygon();
    EXPECT_EQ(polyIds(cov()), (std::vector<int>{0, 1, 2, 3, 4}));
    feDeleteFeaturePoly(cov(), &p[1]);
    EXPECT_EQ(cov()->polys.idGaps, 1);
    EXPECT_EQ(polygon()->id, 2);
    EXPECT_EQ(cov()->polys.idGaps, 0);  // no gap is left
    feDeleteFeaturePoly(cov(), &p[3]);  // the tail: no successor
    EXPECT_EQ(cov()->polys.idGaps, 0);
    EXPECT_EQ(cov()->polys.tail->id, 3);
    feDeleteAllFeaturePolys(cov());
    EXPECT_EQ(cov()->polys.head, nullptr);
    EXPECT_EQ(cov()->polys.count, 0);
    feInitFeaturePolys(cov());
    check();
}

// The first-gap rule worked out on a plain set of ids, to hold the lists
// to after every step of a long run of additions and deletions.
struct IdModel {
    int base;
    bool polygons;  // polygons clear the flag when placing and deleting
    std::vector<int> ids;  // ascending
    bool gaps = false;

    bool hasGap() const {
        for (std::size_t i = 0; i + 1 < ids.size(); ++i)
            if (ids[i + 1] > ids[i] + 1) return true;
        return false;
    }
    int add() {
        int id = ids.empty() ? base : ids.back() + 1;
        if (gaps) {
            id = base;
            for (int taken : ids)
                if (taken == id) ++id;
        }
        ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
        if (polygons && gaps && !hasGap()) gaps = false;
        return id;
    }
    void remove(int id) {
        const auto at = std::find(ids.begin(), ids.end(), id);
        if (at + 1 != ids.end()) gaps = true;
        ids.erase(at);
        if (polygons) gaps = hasGap();
    }
};

TEST_F(Coverages, NewIdsFillTheFirstGapThroughLongRunsOfAdditionsAndDeletions) {
    // Deletions before, at and after the place where the last search for a
    // gap stopped; runs of additions that fill several gaps in turn; a
    // sort between. Seeds make the runs differ.
    struct Case {
        bool polygons;
        unsigned seed;
        int deleteOneIn;  // of every n steps, about one a deletion
    };
    const Case cases[] = {{false, 1, 2}, {false, 2, 3}, {false, 3, 5}, {true, 4, 2}, {true, 5, 3}, {true, 6, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.polygons ? "polygons " : "arcs ") << k.seed);
        feResetCoverages();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = node(1, 0);
        IdModel model{k.polygons ? 0 : 1, k.polygons, {}};
        if (k.polygons) model.ids = {0};
        std::vector<void*> made;  // the live records, in model order
        auto listIds = [&] { return k.polygons ? polyIds(cov()) : arcIds(cov()); };
        unsigned state = k.seed;
        auto next = [&](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % n;
        };
        for (int step = 0; step < 400; ++step) {
            const std::size_t live = k.polygons ? model.ids.size() - 1 : model.ids.size();
            if (live > 0 && next(static_cast<unsigned>(k.deleteOneIn)) == 0) {
                // Any record but the universal polygon.
                const std::size_t at = next(static_cast<unsigned>(live)) + (k.polygons ? 1 : 0);
                const int id = model.ids[at];
                if (k.polygons) {
                    FeaturePoly* p = cov()->polys.head;
                    while (p->id != id) p = p->next;
                    feDeleteFeaturePoly(cov(), &p);
                } else {
                    FeatureArc* r = cov()->arcs.head;
                    while (r->id != id) r = r->next;
                    feDeleteFeatureArc(cov(), &r, 0);
                }
                model.remove(id);
            } else {
                const int id = k.polygons ? polygon()->id : arc(a, b)->id;
                ASSERT_EQ(id, model.add()) << "step " << step;
            }
            if (step % 97 == 96) {
                // A sort works the flag out afresh.
                if (k.polygons) feSortFeaturePolys(&cov()->polys);
                else feSortFeatureArcs(&cov()->arcs);
                if (model.ids.size() > 1) model.gaps = model.hasGap();
                else if (model.ids.size() == 1) model.gaps = model.ids.front() != model.base;
            }
            ASSERT_EQ(listIds(), model.ids) << "step " << step;
            ASSERT_EQ(k.polygons ? cov()->polys.idGaps : cov()->arcs.idGaps, model.gaps ? 1 : 0) << "step " << step;
        }
        check();
    }
}

TEST_F(Coverages, ArcEndQueries) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(1, 0);
    FeaturePoint* c = node(2, 0);
    FeatureArc* ab = arc(a, b);
    FeatureArc* loop = arc(a, a, {{0, 1}, {1, 1}});
    FeatureArc* bc = arc(b, c);
    EXPECT_EQ(feGetArcEndIndex(ab, a), 0);
    EXPECT_EQ(feGetArcEndIndex(ab, b), 1);
    for (auto [in, out] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 0}, std::pair{-1, 0}})
        EXPECT_EQ(feGetOtherArcEnd(in), out) << in;
    EXPECT_EQ(feGetClosedArcEndIndex(loop, a, loop->vertices->vertex), 0);
    EXPECT_EQ(feGetClosedArcEndIndex(loop, a, loop->vertices->next->vertex), 1);
    EXPECT_EQ(feGetClosedArcEndIndex(bc, c, nullptr), 1);
    EXPECT_EQ(feFindArcBetweenNodes(a, b), ab);
    EXPECT_EQ(feFindArcBetweenNodes(b, a), ab);
    EXPECT_EQ(feFindArcBetweenNodes(a, c), nullptr);
    EXPECT_EQ(feFindArcBetweenNodes(a, a), loop);
    FeatureArc** others = nullptr;
    // The closed arc is listed twice.
    EXPECT_EQ(feGetOtherArcsAtNode(ab, &others, a), 2);
    EXPECT_EQ(others[0], loop);
    EXPECT_EQ(others[1], loop);
    std::free(others);
    EXPECT_EQ(feGetOtherArcsAtNode(bc, &others, c), 0);
    EXPECT_EQ(others, nullptr);
    feUnlinkArcFromNode(a, loop);
    EXPECT_EQ(a->nodeData->arcEnds->arc, ab);
    EXPECT_EQ(a->nodeData->arcEnds->next, nullptr);
    feLinkArcToNodes(loop);
    feUnlinkArcFromNode(nullptr, loop);
    feLinkArcToNodes(nullptr);
    check();
}

TEST_F(Coverages, StreamQueries) {
    // s1: a -> b, s2: b -> c, and a cycle B -> C -> B upstream of a.
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(1, 0);
    FeaturePoint* c = node(2, 0);
    FeaturePoint* x = node(-1, 0);
    FeatureArc* s1 = arc(a, b);
    FeatureArc* s2 = arc(b, c);
    FeatureArc* drain = arc(b, c);
    for (FeatureArc* r : {s1, s2}) r->atts.kind = akStream;
    drain->atts.kind = akDrain;
    EXPECT_TRUE(feIsStreamArc(s1));
    EXPECT_FALSE(feIsStreamArc(drain));
    EXPECT_EQ(feFindUpstreamStreamArc(s2), s1);
    EXPECT_EQ(feFindUpstreamStreamArc(s1), nullptr);
    EXPECT_FALSE(feIsStreamLoop(s2));
    EXPECT_FALSE(feNoStreamArcEndsAtNode(s2, b));
    EXPECT_TRUE(feNoStreamArcEndsAtNode(s1, b));
    FeatureArc** at = nullptr;
    EXPECT_EQ(feGetStreamArcsAtEnd(s1, &at), 1);
    EXPECT_EQ(at[0], s2);
    std::free(at);

    // Closing c -> a makes a loop through s2.
    FeatureArc* back = arc(c, a);
    back->atts.kind = akStream;
    EXPECT_TRUE(feIsStreamLoop(s2));

    // Upstream of a new arc from a lies a cycle that does not contain it.
    feDeleteFeatureArc(cov(), &back, 0);
    FeatureArc* xa = arc(x, a);
    FeatureArc* bx = arc(b, x);
    xa->atts.kind = bx->atts.kind = akStream;
    FeatureArc* start = arc(a, node(0, -3));
    start->atts.kind = akStream;
    // start's upstream walk: xa, bx, s1, xa ... a cycle without start.
    EXPECT_FALSE(feIsStreamLoop(start));
    check();
}

TEST_F(Coverages, ArcGroups) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(1, 0);
    FeatureArc* r1 = arc(a, b);
    FeatureArc* r2 = arc(a, b);
    r1->selected = 1;
    feNewFeatureArcGroup();
    r2->selected = 1;
    feNewFeatureArcGroup();
    feNewFeatureArcGroup();
    ArcGroup* g1 = cov()->groups.head;
    EXPECT_EQ(g1->id, 1);
    EXPECT_EQ(g1->next->id, 2);
    ArcGroup* found = nullptr;
    EXPECT_TRUE(feFindArcGroupOfArc(r1, &found));
    EXPECT_EQ(found, g1);
    feRemoveArcFromGroup(r1, g1);
    EXPECT_EQ(g1->members, nullptr);
    ArcGroup* g2 = g1->next;
    feDeleteFeatureArcGroup(cov(), &g2);
    EXPECT_EQ(cov()->groups.idGaps, 1);
    feNewFeatureArcGroup();
    EXPECT_EQ(cov()->groups.head->next->id, 2);
    EXPECT_EQ(cov()->groups.idGaps, 0);
    EXPECT_EQ(cov()->groups.count, 3);
    check();
}

TEST_F(Coverages, ElevationAndObservationArcs) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* p = node(1, 1, 'p');
    cov()->elevation = 7.5;
    feApplyCoverageElevation(cov());
    EXPECT_EQ(a->z, 7.5);
    EXPECT_EQ(p->z, 7.5);
    defaultAttKinds.arc = akRiver;
    EXPECT_EQ(arc(a, a)->atts.kind, akRiver);
    cov()->type = ctObserve;
    FeatureArc* obs = arc(a, a);
    EXPECT_EQ(obs->atts.kind, akObservation);
    EXPECT_NE(obs->atts.observation, nullptr);
    EXPECT_EQ(obs->atts.beginLayer, 1);
    check();
}

// A constructor without memory says so and ends the program, not quietly.
TEST(CoverageConstructors, OutOfMemoryEndsTheProgramWithAFailure) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            feInitCoverages();
            zuvtest::MessageLog log;
            // The program's own notice of an abnormal end is answered.
            auto enter = [] {
                platform::wmInputKey(VK_RETURN, true);
                platform::wmInputKey(VK_RETURN, false);
                return true;
            };
            zuvtest::IdleScript answer({enter, enter, enter});
            utFailAllocationAfter(0);
            FeatureArc* arc = nullptr;
            feNewFeatureArc(currentCoverage, &arc);
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
