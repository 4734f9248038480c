// Arcs and polygons as point arrays, label points, areas and sorting by id.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "foundation/geom2d.h"
#include "foundation/heap.h"
#include "data/map/coverage/point_arrays.h"
#include "map_fixture.h"
#include "support/message_log.h"

namespace {

using PointArrays = maptest::MapTest;

// Drops z, so that a ring can be compared with a literal list of corners.
std::vector<std::pair<double, double>> xy(const Mpoint3* p, int n) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(p[i].x, p[i].y);
    return out;
}

TEST_F(PointArrays, ArcPointsRunFromBeginToEnd) {
    FeaturePoint* a = node(0, 0);
    Mpoint3* p = nullptr;
    int n = 0;
    // An arc without vertices still gives its two nodes.
    feGetArcMpoints(arc(a, node(3, 0)), &p, &n);
    EXPECT_EQ(n, 2);
    std::free(p);
    // A closed arc with 25 vertices (past the first 20 places): the node at both ends.
    std::initializer_list<std::pair<double, double>> none = {};
    // Linked while it has no vertices; the chain hung on below leaves the two ends, and so the
    // links at the node, unchanged.
    FeatureArc* loop = arc(a, a, none);
    ArcVertex* last = nullptr;
    for (int i = 0; i < 25; ++i) {
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        cell->vertex = node(i + 1, 1, 'v');
        cell->prev = last;
        (last ? last->next : loop->vertices) = cell;
        last = cell;
    }
    feGetArcMpoints(loop, &p, &n);
    // 25 vertices plus the one node counted twice.
    ASSERT_EQ(n, 27);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[26].x, 0);
    EXPECT_EQ(p[1].x, 1);
    std::free(p);
    FeaturePoint** f = nullptr;
    // Gives pointers to the coverage's own points instead of copied coordinates, so only the array
    // is freed here, not what it points to.
    feGetArcFpoints(loop, &f, &n);
    EXPECT_EQ(n, 27);
    EXPECT_EQ(f[0], a);
    std::free(f);
    // Without memory: the step is named and the caller gets nothing.
    zuvtest::MessageLog log;
    // With 0 the next allocation fails; with 1, below, one succeeds and the one after it fails,
    // which the log reports as step 2. p still holds the address freed above, so the null shows
    // that the call clears its outputs on failure.
    utFailAllocationAfter(0);
    feGetArcMpoints(loop, &p, &n);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 0);
    utFailAllocationAfter(0 + 1);
    feGetArcMpoints(loop, &p, &n);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(log.texts().size(), 2u);
    EXPECT_NE(log.texts()[0].find("feGetArcMpoints 1"), std::string::npos);
    EXPECT_NE(log.texts()[1].find("feGetArcMpoints 2"), std::string::npos);
}

// A 10 x 10 square with two 1 x 1 holes; the universal polygon holds the
// outer ring as its hole.
class SquareWithHoles : public PointArrays {
protected:
    FeaturePoly* square = nullptr;
    FeatureArc* outer = nullptr;
    // The base SetUp comes first, because the builders need a current coverage. Each arc ends up
    // with both sides taken: the outer one by the square and the universal polygon, each hole's by
    // the square and the small polygon filling it.
    void SetUp() override {
        PointArrays::SetUp();
        FeaturePoint* corner = node(0, 0);
        // Clockwise from (0, 0): up the left side first.
        outer = arc(corner, corner, {{0, 10}, {10, 10}, {10, 0}});
        square = polygon();
        ring(square, {{outer, 0}}, false);
        // The head of the list is the universal polygon, id 0. Walking the arc in reverse puts it
        // on the arc's other side and turns the ring counter-clockwise, as a hole has to be.
        ring(cov()->polys.head, {{outer, 1}}, true);
        // The holes cover x 2 to 3 and 6 to 7, both at y 2 to 3.
        for (double x0 : {2.0, 6.0}) {
            FeaturePoint* h = node(x0, 2);
            // Counter-clockwise holes.
            FeatureArc* hole = arc(h, h, {{x0 + 1, 2}, {x0 + 1, 3}, {x0, 3}});
            // ring() puts a new hole at the front, so the square's list begins with the hole at x
            // 6.
            ring(square, {{hole, 0}}, true);
            FeaturePoly* inner = polygon();
            ring(inner, {{hole, 1}}, false);
        }
    }
};

// One square read in each form the functions offer: separate rings, a single ring with the holes
// joined in, one hole alone, and its extents.
TEST_F(SquareWithHoles, RingsAreaAndBridgedRing) {
    check();
    PolygonPointArrays* rings = nullptr;
    feGetPolygonMpointArrays(square, &rings);
    ASSERT_NE(rings, nullptr);
    // The closed arc meets its node at both ends, but a ring lists the corner once: four points,
    // not five.
    EXPECT_EQ(xy(rings->outer, rings->outerCount),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    ASSERT_EQ(rings->holeCount, 2);
    EXPECT_EQ(rings->holes[0].count, 4);
    EXPECT_LT(0, gmComputeSignedArea2D(rings->holes[0].points, 4));  // counter-clockwise
    EXPECT_GT(0, gmComputeSignedArea2D(rings->outer, 4));              // clockwise
    // Frees the arrays and clears the caller's pointer.
    feFreePolygonPointArrays(&rings);
    EXPECT_EQ(rings, nullptr);
    // 10 x 10 less two holes of 1 x 1.
    EXPECT_DOUBLE_EQ(feComputePolygonArea(square), 98.0);

    Mpoint3* bridged = nullptr;
    int n = 0;
    feGetPolygonMpoints(square, &bridged, &n);
    // Four corners, then for each hole its four points plus two more, since the cut into the hole
    // and back passes both of its ends twice: 16 in all.
    EXPECT_EQ(n, 4 + (4 + 2) * 2);
    EXPECT_EQ(bridged[0].x, 0);
    EXPECT_EQ(bridged[0].y, 0);
    std::free(bridged);
    // The universal polygon has no outer ring to start from, so the result is null and 0, even
    // though it has a hole.
    feGetPolygonMpoints(cov()->polys.head, &bridged, &n);
    EXPECT_EQ(bridged, nullptr);
    EXPECT_EQ(n, 0);

    PolygonPointArrays* universal = nullptr;
    // The universal polygon's only ring is the square's outer arc seen from outside, so there are
    // no outer points and one hole of four.
    EXPECT_TRUE(feGetUniversalPolygonMpointArrays(&universal));
    EXPECT_EQ(universal->outerCount, 0);
    EXPECT_EQ(universal->holes[0].count, 4);
    feFreePolygonPointArrays(&universal);

    MpointArray* hole = nullptr;
    // Takes a single hole rather than a polygon; here it is the first in the square's list.
    feGetInsidePolygonMpoints(square->holes, &hole);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->count, 4);
    feFreeMpointArray(&hole);

    Mpoint3 lo, hi;
    feGetPolygonExtents(square, &lo, &hi);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.y, 10);
}

TEST_F(SquareWithHoles, LabelPointsAndTheContainingPolygon) {
    // The vertex mean (5, 5) lies in the square and in no hole.
    feUpdatePolygonCentroid(square);
    EXPECT_EQ(square->labelPoint.x, 5);
    EXPECT_EQ(square->labelPoint.y, 5);
    // polygon() gave ids in the order of making, so the square is followed by the polygon filling
    // the first hole, at x 2 to 3.
    FeaturePoly* hole1 = square->next;
    EXPECT_EQ(feFindPolygonContainingPoint(2.5, 2.5), hole1);  // the smaller wins
    EXPECT_EQ(feFindPolygonContainingPoint(5, 5), square);
    // A point on the edge x = 10 counts as inside the square and does not fall through to the
    // universal polygon.
    EXPECT_EQ(feFindPolygonContainingPoint(10, 5), square);  // on the boundary
    // Whatever lies in no other polygon belongs to the universal one.
    EXPECT_EQ(feFindPolygonContainingPoint(50, 5), cov()->polys.head);
    // Without an outer ring there is nothing to average, and the label point keeps the -1 of a new
    // polygon.
    feUpdatePolygonCentroid(cov()->polys.head);
    EXPECT_EQ(cov()->polys.head->labelPoint.x, -1);
}

// When the mean of the corners falls outside the ring, the label goes to the ring's first point,
// here the node at (0, 0), so that it still touches its polygon. Its z comes from the coverage's
// elevation.
TEST_F(PointArrays, LabelPointsOutsideTheRingMoveToItsFirstPoint) {
    // A U whose vertex mean (1.5, 1.67) lies in its notch.
    FeaturePoint* a = node(0, 0);
    FeatureArc* u = arc(a, a, {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}});
    FeaturePoly* p = polygon();
    ring(p, {{u, 0}}, false);
    // The arc's other side goes to the universal polygon, so both sides are taken.
    ring(cov()->polys.head, {{u, 1}}, true);
    cov()->elevation = 4;
    feUpdatePolygonCentroid(p);
    EXPECT_EQ(p->labelPoint.x, 0);
    EXPECT_EQ(p->labelPoint.y, 0);
    EXPECT_EQ(p->labelPoint.z, 4);
}

TEST_F(PointArrays, ArcLabelPointsWeighSquaredLengths) {
    // Segments of 1 and 3: squared 1 and 9, half 5, reached 4 of 9 into the
    // second segment, where the half-length point lies 1 into it.
    FeatureArc* r = arc(node(0, 0), node(4, 0), {{1, 0}});
    cov()->elevation = 2;
    feUpdateArcMidpoint(cov(), r);
    // About 2.33, where the true middle of the arc is at 2; the expected value holds the function
    // to the squared weights.
    EXPECT_DOUBLE_EQ(r->labelPoint.x, 1 + 3 * 4.0 / 9.0);
    EXPECT_EQ(r->labelPoint.z, 2);
    // The length itself is the plain sum, 1 + 3.
    EXPECT_DOUBLE_EQ(feComputeArcLength(r), 4.0);
    FeatureArc* plain = arc(node(0, 0), node(2, 2));
    feUpdateArcMidpoint(cov(), plain);
    // With one segment the weighting makes no difference: half of 8 is 4 of 8, the middle of the
    // segment.
    EXPECT_EQ(plain->labelPoint.x, 1);
    EXPECT_EQ(feFindArcWithVertex(&cov()->arcs, r->vertices->vertex), r);
    // Only an arc's inner vertices are searched; its end nodes do not match.
    EXPECT_EQ(feFindArcWithVertex(&cov()->arcs, plain->beginNode), nullptr);
    PolygonPointArrays* none = nullptr;
    // No arc bounds the universal polygon here, so it has no hole and the call returns false with
    // a null result.
    EXPECT_FALSE(feGetUniversalPolygonMpointArrays(&none));
    EXPECT_EQ(none, nullptr);
}

using SortById = maptest::MapTest;

TEST_F(SortById, ListsComeOutInIdOrder) {
    // Nodes 7, 3, 5 and two vertices: 3, 5, 7 then the vertices.
    FeaturePointList& nodes = cov()->nodes;
    node(0, 0, 'v');
    // Overwrites the ids the counter gave, so that the list is out of order.
    for (int id : {7, 3, 5}) node(id, 0)->nodeData->id = id;
    node(1, 0, 'v');
    feSortFeaturePoints(&nodes);
    std::vector<int> ids;
    // -1 stands for a vertex, which has no node data and so no id.
    for (FeaturePoint* p = nodes.head; p; p = p->next) ids.push_back(p->nodeData ? p->nodeData->id : -1);
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 7, -1, -1}));
    // The counter reached only 3, while the ids written by hand go up to 7. It has to be no lower
    // than the highest id in use, or later nodes would repeat one.
    lastNodeId = 7;
    // The test's vertices belong to no arc; they go before the check.
    std::vector<FeaturePoint*> vertices;
    // The vertices are gathered first, because deleting one during the walk would free the record
    // whose next is needed.
    for (FeaturePoint* p = nodes.head; p; p = p->next)
        if (!p->nodeData) vertices.push_back(p);
    for (FeaturePoint* v : vertices) feDeleteFeaturePoint(&nodes, &v);

    struct Case {
        std::vector<int> ids;
        BYTE gaps;
    };
    // In a list of several arcs only a jump between neighbours counts: 1, 2, 4 has one and 3, 4
    // has none, although 1 and 2 are free. A lone arc is compared with the first id instead, so 3
    // by itself sets the flag.
    for (const Case& c : {Case{{2, 1, 4}, 1}, Case{{1, 2, 3}, 0}, Case{{3}, 1}, Case{{3, 4}, 0}}) {
        FeatureArcList list{};
        std::vector<FeatureArc> arcs(c.ids.size());
        for (std::size_t i = 0; i < arcs.size(); ++i) {
            arcs[i].id = c.ids[i];
            arcs[i].next = i + 1 < arcs.size() ? &arcs[i + 1] : nullptr;
            arcs[i].prev = i > 0 ? &arcs[i - 1] : nullptr;
        }
        // The tail is left null; the sort has to find it as well as the true count.
        list.head = &arcs[0];
        list.count = 99;  // drifted
        feSortFeatureArcs(&list);
        std::vector<int> sorted;
        for (FeatureArc* a = list.head; a; a = a->next) sorted.push_back(a->id);
        std::vector<int> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(list.count, static_cast<int>(c.ids.size()));
        EXPECT_EQ(list.tail->id, expected.back());
        EXPECT_EQ(list.idGaps, c.gaps) << c.ids.size();
    }
    // Only the universal polygon: no gap. An empty list stays empty.
    cov()->polys.idGaps = 1;
    feSortFeaturePolys(&cov()->polys);
    EXPECT_EQ(cov()->polys.idGaps, 0);
    // A count of 5 with no head: the sort goes by the links and sets the count to 0.
    FeatureArcList empty{nullptr, nullptr, 5, 0, nullptr};
    feSortFeatureArcs(&empty);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.head, nullptr);
}

// The sort reads the list from both ends when the back links agree with
// the forward ones; whatever the ends, links and count it is given, every
// record of the forward chain comes out once, in id order.
TEST_F(SortById, EveryForwardRecordComesOutOnceWhateverTheEndsAndLinks) {
    // Each value spoils one thing in an otherwise sound list: the tail, one back link or the
    // count. The forward links stay whole, since they define which records belong to the list.
    enum Damage { kNone, kNoTail, kStaleTail, kSkippingPrev, kNullPrev, kCountLow, kCountHigh };
    struct Case {
        Damage damage;
        std::vector<int> ids;
    };
    std::vector<int> wide;  // ids across both 16-bit digits, some negative
    // 7919 and 1000 share no factor, so the ids are 1000 different values, from -50000 to 80869.
    for (int i = 0; i < 1000; ++i) wide.push_back((i * 7919) % 1000 * 131 - 50000);
    std::vector<int> large;
    // Ids near both ends of the int range. The difference between two of them does not fit an int,
    // so a comparison by subtraction would order them wrongly.
    for (int i = 0; i < 300; ++i) large.push_back(i % 2 ? 2147483647 - i : -2147483647 + i);
    const Case cases[] = {
        {kNone, {5, 1, 4, 2, 3}}, {kNone, {2, 1}},         {kNone, {8}},           {kNoTail, {3, 1, 2}},
        {kStaleTail, {3, 1, 2, 6}}, {kSkippingPrev, {4, 9, 1, 7, 2, 5}}, {kNullPrev, {4, 9, 1, 7, 2}},
        {kCountLow, {6, 2, 9, 4, 1, 3}}, {kCountHigh, {6, 2, 9, 4}}, {kNone, wide},  {kCountLow, wide},
        {kNone, large},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.ids.size();
        std::vector<FeatureArc> arcs(n);
        for (std::size_t i = 0; i < n; ++i) {
            arcs[i].id = c.ids[i];
            arcs[i].next = i + 1 < n ? &arcs[i + 1] : nullptr;
            arcs[i].prev = i > 0 ? &arcs[i - 1] : nullptr;
        }
        FeatureArcList list{&arcs[0], &arcs[n - 1], static_cast<std::int32_t>(n), 0, nullptr};
        switch (c.damage) {
            case kNone: break;
            case kNoTail: list.tail = nullptr; break;
            // Points into the middle, so reading back from the tail would miss the records behind
            // it.
            case kStaleTail: list.tail = &arcs[n / 2]; break;
            // The last record but one links back past its neighbour; a backward walk would leave
            // that neighbour out.
            case kSkippingPrev: arcs[n - 2].prev = &arcs[n - 4]; break;
            // A backward walk would end at the third record and never see the first two.
            case kNullPrev: arcs[2].prev = nullptr; break;
            // Too low a count would make room for only half of the records.
            case kCountLow: list.count = static_cast<std::int32_t>(n / 2); break;
            case kCountHigh: list.count = static_cast<std::int32_t>(n * 3); break;
        }
        feSortFeatureArcs(&list);
        std::vector<int> sorted;
        // The bound on the size ends the loop even if the sort left the links in a circle.
        for (FeatureArc* a = list.head; a && sorted.size() <= n; a = a->next) {
            if (a->next) {
                // The back links are rebuilt too, including those damaged above.
                EXPECT_EQ(a->next->prev, a);
            }
            sorted.push_back(a->id);
        }
        std::vector<int> expected = c.ids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "damage " << c.damage << ", " << n << " arcs";
        EXPECT_EQ(list.count, static_cast<int>(n));
        ASSERT_NE(list.tail, nullptr);
        EXPECT_EQ(list.tail->id, expected.back());
        EXPECT_EQ(list.head->prev, nullptr);
    }
}

// A long arc list is read out of the record blocks in the order of memory
// instead of walked: the result is the walk's whatever stands beside it.
TEST_F(SortById, ALongArcListSortsAsTheWalkWould) {
    enum Twist { kShuffled, kEqualIds, kCountDrifted, kSecondCoverage };
    const Twist cases[] = {kShuffled, kEqualIds, kCountDrifted, kSecondCoverage};
    constexpr int kArcs = 70000;
    for (Twist twist : cases) {
        SCOPED_TRACE(static_cast<int>(twist));
        feResetCoverages();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = node(1, 0);
        std::vector<FeatureArc*> made;
        for (int i = 0; i < kArcs; ++i) made.push_back(arc(a, b));
        Coverage* other = nullptr;
        if (twist == kSecondCoverage) {
            // Arcs of another coverage in the same blocks, fewer than half.
            feNewFeatureCoverage(&other);
            // 17500 records that share the blocks but are not on the sorted list; none of them may
            // turn up in the result.
            for (int i = 0; i < kArcs / 4; ++i) {
                FeatureArc* r = nullptr;
                feNewFeatureArc(other, &r);
            }
        }
        // Equal ids: the 500th and 501st arcs (ids 500 and 501) both 500.
        const int lastId = made[500]->id;
        // The id is kept in lastId so that it can be put back before the check.
        if (twist == kEqualIds) made[500]->id = made[499]->id;
        std::vector<FeatureArc*> order = made;
        std::mt19937 random(7);
        std::shuffle(order.begin(), order.end(), random);
        // Relinks the same records in shuffled order, so that list order and memory order differ.
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i]->prev = i ? order[i - 1] : nullptr;
            order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
        }
        FeatureArcList& list = cov()->arcs;
        list.head = order.front(), list.tail = order.back();
        // Three fewer than the list holds; the sort must still return all 70000 and correct the
        // count.
        if (twist == kCountDrifted) list.count = kArcs - 3;
        feSortFeatureArcs(&list);
        EXPECT_EQ(list.count, kArcs);
        std::vector<FeatureArc*> expected = order;
        // A stable sort of the list order is the reference: the two arcs with id 500 must keep the
        // order the shuffle gave them, not the order they were made in.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const FeatureArc* x, const FeatureArc* y) { return x->id < y->id; });
        std::vector<FeatureArc*> sorted;
        const FeatureArc* previous = nullptr;
        for (FeatureArc* r = list.head; r; r = r->next) {
            // Stops at the first wrong back link instead of reporting each record after it.
            ASSERT_EQ(r->prev, previous);
            sorted.push_back(r);
            previous = r;
        }
        EXPECT_EQ(list.tail, previous);
        EXPECT_TRUE(sorted == expected);
        if (twist == kEqualIds) {
            // The invariant check needs distinct ids in order, so the id is restored and the list
            // sorted once more.
            made[500]->id = lastId;
            feSortFeatureArcs(&list);
        }
        if (other) feDeleteCoverage(&other);
        check();
    }
}

// Equal ids keep the order the list had, whichever way the sort goes: the
// short walk, or the long list read out of the record blocks (which has to
// notice the ties and leave them to the walk), whether the ids rise in the
// order the arcs were made or not.
TEST_F(SortById, IdOrderWithEqualIdsInListOrder) {
    constexpr int kLong = 70000;
    struct Case {
        const char* name;
        int n;                 // records made, ids 1..n in the order made
        std::vector<int> ids;  // short lists: the ids in list order
        int (*longId)(int i);  // long lists: the id of the i-th record made
    };
    // Most long cases place ties at the start, at the end, throughout or nowhere. In the scattered
    // case i * 7919 % 70000 gives each remainder once, because the two numbers share no factor, so
    // those ids are distinct.
    const Case cases[] = {
        {"two pairs", 5, {3, 1, 3, 2, 1}, nullptr},
        {"all equal", 4, {5, 5, 5, 5}, nullptr},
        {"negative pairs", 5, {-1, 0, -1, 2, 0}, nullptr},
        {"equal neighbours around a gap", 4, {9, 2, 9, 2}, nullptr},
        {"every id twice", kLong, {}, [](int i) { return i / 2 + 1; }},
        {"first two equal", kLong, {}, [](int i) { return i == 0 ? 2 : i + 1; }},
        {"last two equal", kLong, {}, [](int i) { return i == kLong - 1 ? kLong - 1 : i + 1; }},
        {"one id for all", kLong, {}, [](int) { return 7; }},
        {"pairs far apart", kLong, {}, [](int i) { return i / 2 * 1000; }},
        {"ids against the order made", kLong, {}, [](int i) { return kLong - i; }},
        {"ids scattered", kLong, {}, [](int i) { return i * 7919 % kLong + 1; }},
        {"ids rising but for the last", kLong, {}, [](int i) { return i == kLong - 1 ? 0 : i + 1; }},
        {"ids rising with gaps", kLong, {}, [](int i) { return i * 2 + 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feResetCoverages();
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = node(1, 0);
        std::vector<FeatureArc*> made;
        for (int i = 0; i < c.n; ++i) made.push_back(arc(a, b));
        for (int i = 0; i < c.n; ++i) made[i]->id = c.longId ? c.longId(i) : c.ids[i];
        std::vector<FeatureArc*> order = made;
        // Only the long lists are shuffled; for the short ones the order of making is already the
        // list order the case spells out.
        if (c.longId) std::shuffle(order.begin(), order.end(), std::mt19937(11));
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i]->prev = i ? order[i - 1] : nullptr;
            order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
        }
        FeatureArcList& list = cov()->arcs;
        list.head = order.front(), list.tail = order.back();
        feSortFeatureArcs(&list);
        std::vector<FeatureArc*> expected = order;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const FeatureArc* x, const FeatureArc* y) { return x->id < y->id; });
        std::vector<FeatureArc*> sorted;
        const FeatureArc* previous = nullptr;
        for (FeatureArc* r = list.head; r && sorted.size() <= order.size(); r = r->next) {
            ASSERT_EQ(r->prev, previous);
            sorted.push_back(r);
            previous = r;
        }
        EXPECT_TRUE(sorted == expected);
        EXPECT_EQ(list.tail, previous);
        EXPECT_EQ(list.count, c.n);
        bool gap = false;
        // Equal neighbours differ by 0 and leave no gap: -1, -1, 0, 0, 2 has one because 1 is
        // missing, while four times 5 has none. Ids missing below the first do not count.
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) gap = gap || expected[i + 1]->id > expected[i]->id + 1;
        EXPECT_EQ(list.idGaps, gap ? 1 : 0);
        // Distinct ids again for the checker.
        for (int i = 0; i < c.n; ++i) made[i]->id = i + 1;
        // The ids now follow the order of making while the links still follow the last sort, so
        // the list is sorted again before the check.
        feSortFeatureArcs(&list);
        check();
    }

    // Polygons and points by the same rule; vertices keep their order too.
    std::vector<FeaturePoly> polys(5);
    const int polyIds[] = {4, 0, 4, 0, 1};
    for (std::size_t i = 0; i < polys.size(); ++i) {
        polys[i].id = polyIds[i];
        polys[i].next = i + 1 < polys.size() ? &polys[i + 1] : nullptr;
        polys[i].prev = i ? &polys[i - 1] : nullptr;
    }
    // The links point into the vector, which has its full size from the start and so never moves
    // its records.
    FeaturePolyList polyList{&polys[0], &polys[4], 5, 0, nullptr};
    feSortFeaturePolys(&polyList);
    std::vector<const FeaturePoly*> polyOrder;
    for (const FeaturePoly* p = polyList.head; p; p = p->next) polyOrder.push_back(p);
    // By index: the two zeros (1, 3), the one (4), then the two fours (0, 2), equal ids in their
    // former order.
    EXPECT_EQ(polyOrder, (std::vector<const FeaturePoly*>{&polys[1], &polys[3], &polys[4], &polys[0], &polys[2]}));
    EXPECT_EQ(polyList.tail, &polys[2]);
    // 2 and 3 are missing between 1 and 4.
    EXPECT_EQ(polyList.idGaps, 1);

    std::vector<FeaturePoint> points(6);
    // One entry for each of the four points with an id; the two vertices keep a null nodeData.
    std::vector<NodeData> data(4);
    const int pointIds[] = {-1, 4, 2, -1, 4, 2};  // -1: a vertex
    std::size_t used = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (pointIds[i] >= 0) {
            data[used].id = pointIds[i];
            points[i].nodeData = &data[used++];
        }
        points[i].next = i + 1 < points.size() ? &points[i + 1] : nullptr;
        points[i].prev = i ? &points[i - 1] : nullptr;
    }
    FeaturePointList pointList{&points[0], 6};
    feSortFeaturePoints(&pointList);
    std::vector<const FeaturePoint*> pointOrder;
    for (const FeaturePoint* p = pointList.head; p; p = p->next) pointOrder.push_back(p);
    // By index: the twos (2, 5), the fours (1, 4), then the vertices (0, 3), which also keep their
    // order.
    EXPECT_EQ(pointOrder, (std::vector<const FeaturePoint*>{&points[2], &points[5], &points[1], &points[4], &points[0], &points[3]}));
}

TEST_F(SortById, WithoutMemoryTheListStaysAsItWas) {
    FeaturePoint* a = node(0, 0);
    arc(a, a);
    arc(a, a)->id = 9;
    zuvtest::MessageLog log;
    // Set only after the arcs exist, because making an arc allocates as well and ends the program
    // when it cannot.
    utFailAllocationAfter(0);
    feSortFeatureArcs(&cov()->arcs);
    ASSERT_EQ(log.texts().size(), 1u);
    // The failed step is logged by name and the sort returns, leaving head and tail on the records
    // they had.
    EXPECT_NE(log.texts()[0].find("feSortFeatureArcs 1"), std::string::npos);
    EXPECT_EQ(cov()->arcs.head->id, 1);
    EXPECT_EQ(cov()->arcs.tail->id, 9);
}

}  // namespace
