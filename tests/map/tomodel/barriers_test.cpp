// Barrier arcs into horizontal flow barriers: a path of grid edges that
// follows the arc, a barrier across each edge in each layer of the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "data/map/coverage/coverage.h"
#include "tomodel_fixture.h"

namespace {

using tomodeltest::ToModelTest;

// A barrier as (layer, first column, second column) with the columns in
// increasing (i, j) order.
using Pair = std::tuple<int, std::pair<int, int>, std::pair<int, int>>;

class Barriers : public ToModelTest {
protected:
    FeatureArc* barrier(std::vector<std::pair<double, double>> points, int b = 1, int e = 1, double c = 0.01) {
        FeatureArc* r = arcThrough(points);
        EXPECT_TRUE(feCreateArcAtts(&r->atts, apBarrier));
        r->atts.beginLayer = b, r->atts.endLayer = e;
        r->atts.barrier->characteristic = c;
        return r;
    }
    static std::vector<Pair> barriers() {
        std::vector<Pair> out;
        if (!mfBarrier) return out;
        for (BarrierLayer* l = mfBarrier->layers; l; l = l->next)
            for (FlowBarrier* f = l->first; f; f = f->next) {
                std::pair<int, int> a{f->cell1->i, f->cell1->j}, b{f->cell2->i, f->cell2->j};
                EXPECT_EQ(f->cell1->k, f->cell2->k);
                EXPECT_EQ(std::abs(a.first - b.first) + std::abs(a.second - b.second), 1) << "not neighbours";
                out.emplace_back(f->cell1->k, std::min(a, b), std::max(a, b));
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Barriers across the grid line x = 3 for rows j0..j1 in layers k0..k1.
    static std::vector<Pair> alongX3(int j0, int j1, int k0, int k1) {
        std::vector<Pair> out;
        for (int k = k0; k <= k1; ++k)
            for (int j = j0; j <= j1; ++j) out.emplace_back(k, std::pair{3, j}, std::pair{4, j});
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Barriers, AlongAGridLine) {
    struct Case {
        const char* name;
        int begin, end;
        bool twice;  // a second arc over the same edges
        bool inactive;
        std::vector<Pair> expected;
    };
    auto without = [](std::vector<Pair> v, const Pair& p) {
        v.erase(std::remove(v.begin(), v.end(), p), v.end());
        return v;
    };
    const Case cases[] = {
        {"one layer", 1, 1, false, false, alongX3(1, 5, 1, 1)},
        {"two layers", 1, 2, false, false, alongX3(1, 5, 1, 2)},
        {"layers given backwards", 3, 1, false, false, alongX3(1, 5, 1, 3)},
        {"a range reaching past the grid", 2, 7, false, false, alongX3(1, 5, 2, 3)},
        {"a range outside the grid", 5, 7, false, false, {}},
        {"two arcs over one edge", 1, 1, true, false, alongX3(1, 5, 1, 1)},
        {"an inactive cell on one side", 1, 1, false, true,
         without(alongX3(1, 5, 1, 1), Pair{1, {3, 2}, {4, 2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeModel();
        if (c.inactive) at(4, 2, 1)->active = 0;
        barrier({{3.0, 0.0}, {3.0, 5.0}}, c.begin, c.end);
        if (c.twice) barrier({{3.0, 1.0}, {3.0, 4.0}}, c.begin, c.end);
        ASSERT_TRUE(convert());
        EXPECT_EQ(barriers(), c.expected);
        EXPECT_EQ(mfBasic->iunit[mfIunitSlots.hfb1], 18);
        TearDown();
        SetUp();
    }
}

// A diagonal arc: a staircase of edges, each node visited once, barriers
// only between neighbouring cells; the map's own arc keeps its vertices.
TEST_F(Barriers, DiagonalStaircase) {
    makeModel();
    FeatureArc* a = barrier({{0.0, 0.0}, {6.0, 6.0}});
    ASSERT_TRUE(convert());
    const std::vector<Pair> made = barriers();
    // The path runs (0,0) (1,0) (1,1) (2,1) ... along the diagonal; its
    // first edge lies on the grid's side (one cell only). It ends where
    // the arc's last segment leaves it, short of (6,6).
    std::vector<Pair> staircase;
    for (int n = 1; n <= 5; ++n) {
        staircase.push_back({1, {n, n}, {n + 1, n}});
        if (n < 5) staircase.push_back({1, {n + 1, n}, {n + 1, n + 1}});
    }
    std::sort(staircase.begin(), staircase.end());
    EXPECT_EQ(made, staircase);
    EXPECT_EQ(a->vertices, nullptr);
}

// The path never visits a node twice, and a walk with every neighbour
// left out stays where it is.
TEST_F(Barriers, NextNodeLeavesOutThePath) {
    makeModel({1.0}, 2);
    int ids[6];
    const int start = feiNearestCellFaceNode(at(1, 1, 1), 0.1, 0.1, 0.0);
    ASSERT_GT(start, 0);
    double xyz[3];
    gdGet3DGridNodeXYZ(xyz, start);
    EXPECT_NEAR(xyz[0], 0.0, 1e-12);
    EXPECT_NEAR(xyz[1], 0.0, 1e-12);
    gdGet3DGridNodeNeighbors(start, ids);
    const double a[3] = {0.0, 0.0, 0.0}, b[3] = {2.0, 0.0, 0.0};
    // Along +x from the corner: the +x neighbour.
    EXPECT_EQ(feiNextBarrierNode({start}, a, b, 0), ids[0]);
    // With the +x neighbour on the path it is left out.
    const std::vector<int> path{ids[0], start};
    const int next = feiNextBarrierNode(path, a, b, 1);
    EXPECT_NE(next, ids[0]);
    // A corner whose two plan neighbours are both on the path: no move.
    const std::vector<int> boxed{ids[0], ids[2], start};
    EXPECT_EQ(feiNextBarrierNode(boxed, a, b, 2), start);
}

TEST_F(Barriers, ArcSegments) {
    makeModel();
    FeatureArc* straight = barrier({{0, 0}, {4, 0}});
    FeatureArc* bent = barrier({{0, 1}, {1, 2}, {2, 1}, {3, 2}});
    double a[3], b[3];
    ASSERT_TRUE(feiGetArcSegment(straight, 0, a, b));
    EXPECT_EQ(std::vector<double>(a, a + 2), (std::vector<double>{0, 0}));
    EXPECT_EQ(std::vector<double>(b, b + 2), (std::vector<double>{4, 0}));
    EXPECT_FALSE(feiGetArcSegment(straight, 1, a, b));
    const std::vector<std::vector<double>> ends{{0, 1, 1, 2}, {1, 2, 2, 1}, {2, 1, 3, 2}};
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(feiGetArcSegment(bent, n, a, b));
        EXPECT_EQ((std::vector<double>{a[0], a[1], b[0], b[1]}), ends[n]);
    }
    EXPECT_FALSE(feiGetArcSegment(bent, 3, a, b));
    EXPECT_FALSE(feiGetArcSegment(bent, -1, a, b));
}

// Columns wider than 2.0: the arc is redistributed at a spacing of 2.0.
TEST_F(Barriers, SpacingAtMostTwo) {
    makeGrid({0, 5, 10, 15}, {0, 5, 10, 15}, 1, 2, 0, 0, {0, 1});
    ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    ASSERT_EQ(mfInitializeCellData(cells), 1);
    FeatureArc* a = barrier({{1.0, 5.0}, {11.0, 5.0}});
    ASSERT_TRUE(feiAddMODFLOWBarrierArc(a, at(1, 1, 1)));
    int vertices = 0;
    for (ArcVertex* v = a->vertices; v; v = v->next) ++vertices;
    EXPECT_EQ(vertices, 4);  // 10 long in pieces of 2
    // The line y = 5 between rows 1 and 2, columns 1 and 2 (x 0..10).
    EXPECT_EQ(barriers(), (std::vector<Pair>{{1, {1, 1}, {1, 2}}, {1, {2, 1}, {2, 2}}}));
}

}  // namespace
