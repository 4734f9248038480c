// Reversing arcs: nodes, vertices and the polygon sides follow.
#include <gtest/gtest.h>

#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/arc_reversal.h"
#include "data/map/topology/build_polygons.h"

namespace {

using maptest::MapTest;

// The defaulted comparison is exact, so the ring and path checks allow no rounding: a reversal has
// to pass the same coordinates on in another order.
struct XY {
    double x, y;
    bool operator==(const XY&) const = default;
};

// The two nodes frame the vertices, so an arc without vertices gives two points, and a closed arc
// gives its one node first and last.
std::vector<XY> vertexPath(const FeatureArc* a) {
    std::vector<XY> out{{a->beginNode->x, a->beginNode->y}};
    for (const ArcVertex* v = a->vertices; v; v = v->next) out.push_back({v->vertex->x, v->vertex->y});
    out.push_back({a->endNode->x, a->endNode->y});
    return out;
}

// Every polygon's rings as point sequences, in list order.
std::vector<std::vector<std::vector<XY>>> rings(const Coverage* c) {
    std::vector<std::vector<std::vector<XY>>> out;
    for (const FeaturePoly* p = c->polys.head; p; p = p->next) {
        // The entry is added before the null test below, so a polygon without arrays still takes
        // an empty place and the outer index stays the position in the polygon list.
        auto& polygon = out.emplace_back();
        PolygonPointArrays* a = nullptr;
        feGetPolygonMpointArrays(p, &a);
        if (!a) continue;
        auto& outer = polygon.emplace_back();
        for (int i = 0; i < a->outerCount; ++i) outer.push_back({a->outer[i].x, a->outer[i].y});
        for (int h = 0; h < a->holeCount; ++h) {
            auto& hole = polygon.emplace_back();
            for (int i = 0; i < a->holes[h].count; ++i) hole.push_back({a->holes[h].points[i].x, a->holes[h].points[i].y});
        }
        feFreePolygonPointArrays(&a);
    }
    return out;
}

class ArcReversal : public MapTest {};

TEST_F(ArcReversal, TwiceRestoresTheArc) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* r = arc(a, b, {{2, 1}, {5, 2}, {8, 1}});
    const std::vector<XY> before = vertexPath(r);
    feReverseArc(r);
    check();
    EXPECT_EQ(r->beginNode, b);
    EXPECT_EQ(r->endNode, a);
    std::vector<XY> reversed(before.rbegin(), before.rend());
    EXPECT_EQ(vertexPath(r), reversed);
    // The cells' back links run the new way too.
    const ArcVertex* last = r->vertices;
    while (last->next) last = last->next;
    // The path is now (10,0), (8,1), (5,2), (2,1), (0,0), so the last cell holds x 2 and the one
    // before it x 5. A reversal that turned only the next links would pass the path check above
    // and fail on prev.
    EXPECT_EQ(last->vertex->x, 2);
    EXPECT_EQ(last->prev->vertex->x, 5);
    feReverseArc(r);
    check();
    EXPECT_EQ(r->beginNode, a);
    EXPECT_EQ(vertexPath(r), before);
    // A null arc has to be accepted and ignored.
    feReverseArc(nullptr);
}

// The arc between two squares, a closed arc bounding a polygon and an arc
// of the universal polygon's hole: after reversal the rings are the same,
// and building again gives them once more.
TEST_F(ArcReversal, PolygonRingsStayAndRebuildTheSame) {
    FeaturePoint* n[6] = {node(0, 0), node(10, 0), node(20, 0), node(0, 10), node(10, 10), node(20, 10)};
    // The vertex at (11,5) lies off the straight line between the nodes, so both squares' rings
    // show whether the bend is still met in its old place.
    FeatureArc* shared = arc(n[1], n[4], {{11, 5}});
    FeatureArc* outerArc = nullptr;
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 3}, {3, 0}}) {
        FeatureArc* made = arc(n[a], n[b]);
        // This picks the arc from n[2] to n[5], the right edge of the outline, which has the
        // right-hand square on one side and the universal polygon on the other.
        if (a == 2) outerArc = made;
    }
    FeaturePoint* loop = node(30, 0);
    FeatureArc* closed = arc(loop, loop, {{40, 0}, {40, 10}, {30, 10}});
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    const auto before = rings(cov());
    // Four entries: the universal polygon, the two squares and the area inside the closed arc.
    ASSERT_EQ(before.size(), 4u);

    // The reversals add up: when the last arc is turned, the other two are still turned, and the
    // rings must equal the first ones after each step.
    for (FeatureArc* a : {shared, outerArc, closed}) {
        feReverseArc(a);
        check();
        EXPECT_EQ(rings(cov()), before);
        // Side 0 is the one walked against the arc and side 1 the one walked along it. Turning the
        // arc must keep that rule, so the polygons have to change sides rather than the flags.
        for (const PolygonSide& s : a->sides) EXPECT_EQ(&s == &a->sides[0], s.reversed == 1);
    }
    // Build again over everything: the same polygons.
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    check();
    EXPECT_EQ(rings(cov()), before);
}

TEST_F(ArcReversal, SelectedArcsOnly) {
    FeatureArc* first = arc(node(0, 0), node(1, 0));
    FeatureArc* second = arc(node(0, 1), node(1, 1));
    FeatureArc* third = arc(node(0, 2), node(1, 2));
    first->selected = third->selected = 1;
    feReverseSelectedArcs();
    check();
    EXPECT_EQ(first->beginNode->x, 1);
    EXPECT_EQ(second->beginNode->x, 0);
    EXPECT_EQ(third->beginNode->x, 1);
    first->selected = third->selected = 0;
    feReverseSelectedArcs();  // none selected: nothing
    // Had the call ignored the cleared flags, the first arc would be turned back and begin at x 0
    // again.
    EXPECT_EQ(first->beginNode->x, 1);
}

}  // namespace
