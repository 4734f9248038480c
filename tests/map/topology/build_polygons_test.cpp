// Build Polygons and the stored-list builders on small networks, each
// followed by the coverage invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "../coverage/map_fixture.h"
#include "foundation/geom2d.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/topology/build_polygons.h"
#include "support/message_log.h"

namespace {

using maptest::MapTest;

struct Rings {
    double outer = 0;           // signed area of the outer ring, 0 without
    std::vector<double> holes;  // signed areas, in hole-list order
};

// The sign carries the direction: negative is clockwise, positive counter-clockwise. A ring of one
// or two points has no area and counts as 0, but a hole like that still gets its entry, so the
// size of holes matches the polygon's hole arrays.
Rings ringsOf(const FeaturePoly* p) {
    Rings r;
    PolygonPointArrays* a = nullptr;
    // The pointer starts as null and may stay so for a polygon without rings. The zeros of a fresh
    // Rings are then the answer and there is nothing to free.
    feGetPolygonMpointArrays(p, &a);
    if (!a) return r;
    if (a->outerCount > 2) r.outer = gmComputeSignedArea2D(a->outer, a->outerCount);
    for (int i = 0; i < a->holeCount; ++i)
        r.holes.push_back(a->holes[i].count > 2 ? gmComputeSignedArea2D(a->holes[i].points, a->holes[i].count) : 0.0);
    feFreePolygonPointArrays(&a);
    return r;
}

int holeCount(const FeaturePoly* p) {
    int n = 0;
    for (const PolygonHole* h = p->holes; h; h = h->next) ++n;
    return n;
}

// Counts the arcs of one boundary. It relies on the chain ending in null; a chain closed into a
// ring would never end here.
int chainLength(const PolygonSide* s) {
    int n = 0;
    for (; s; s = s->next) ++n;
    return n;
}

// The using declarations make arc and node public, so the plain functions in the table of awkward
// networks can call them through a BuildPolygons pointer.
class BuildPolygons : public MapTest {
public:
    using MapTest::arc;
    using MapTest::node;

    // Runs one full build: selects every arc, builds, checks the coverage and expects the build to
    // have cleared each selection. The result is returned rather than asserted, so each test
    // states what it expects.
    bool buildAll() {
        for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
        const bool ok = feBuildPolygons();
        check();
        // The list is read again from its head because the build can delete arcs, as it does with
        // a zero-length one.
        for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) EXPECT_EQ(a->selected, 0) << a->id;
        return ok;
    }
    std::vector<FeaturePoly*> polygons() {
        std::vector<FeaturePoly*> out;
        for (FeaturePoly* p = cov()->polys.head; p; p = p->next) out.push_back(p);
        return out;
    }
    // The universal polygon has id 0 and stands first in the list, so the tests find the built
    // polygons from index 1 on.
    FeaturePoly* universal() { return cov()->polys.head; }
    // Every polygon but the universal one runs clockwise with counter-
    // clockwise holes; the universal polygon's holes run counter-clockwise.
    void expectOrientation() {
        for (const FeaturePoly* p : polygons()) {
            const Rings r = ringsOf(p);
            // The universal polygon has no outer ring to judge. For the others a missing outer
            // ring gives area 0, which also fails the test below.
            if (p->id != 0) {
                EXPECT_LT(r.outer, 0) << "polygon " << p->id;
            }
            for (double h : r.holes) EXPECT_GT(h, 0) << "hole of polygon " << p->id;
        }
    }
    // A square of four arcs between corner nodes, counter-clockwise.
    std::vector<FeatureArc*> square(double x0, double y0, double size, bool clockwise = false) {
        // The corner nodes are shared by neighbouring arcs, which is what lets the walk turn from
        // one arc into the next. The first arc returned starts at the lower left corner in both
        // directions, and the tests rely on that order when they pick an arc by index.
        FeaturePoint* a = node(x0, y0);
        FeaturePoint* b = node(x0 + size, y0);
        FeaturePoint* c = node(x0 + size, y0 + size);
        FeaturePoint* d = node(x0, y0 + size);
        if (clockwise) return {arc(a, d), arc(d, c), arc(c, b), arc(b, a)};
        return {arc(a, b), arc(b, c), arc(c, d), arc(d, a)};
    }
};

TEST_F(BuildPolygons, ACounterClockwiseClosedArcIsWalkedFromItsEnd) {
    // The arc runs (0,0), (10,0), (10,10), (0,10) and back, a signed area of +100. An outer ring
    // has to run clockwise, so the polygon must take the side that is walked backwards.
    FeaturePoint* n = node(0, 0);
    FeatureArc* ring = arc(n, n, {{10, 0}, {10, 10}, {0, 10}});
    EXPECT_TRUE(buildAll());
    const auto polys = polygons();
    ASSERT_EQ(polys.size(), 2u);
    FeaturePoly* p = polys[1];
    EXPECT_EQ(p->id, 1);
    EXPECT_EQ(p->outer, &ring->sides[0]);
    EXPECT_EQ(ring->sides[0].reversed, 1);
    // The forward side is left for the universal polygon, where the same outline is a
    // counter-clockwise hole.
    EXPECT_EQ(ring->sides[1].polygon, universal());
    EXPECT_EQ(holeCount(universal()), 1);
    EXPECT_DOUBLE_EQ(ringsOf(p).outer, -100);
    EXPECT_DOUBLE_EQ(p->labelPoint.x, 5);
    expectOrientation();
}

TEST_F(BuildPolygons, TwoSquaresSharingAnArc) {
    FeaturePoint* n[6] = {node(0, 0), node(10, 0), node(20, 0), node(0, 10), node(10, 10), node(20, 10)};
    FeatureArc* shared = arc(n[1], n[4]);
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 5}, {5, 4}, {4, 3}, {3, 0}}) arc(n[a], n[b]);
    EXPECT_TRUE(buildAll());
    const auto polys = polygons();
    ASSERT_EQ(polys.size(), 3u);
    // The shared arc separates the two squares, so its sides must belong to two different polygons
    // and the first must not fall to the universal one.
    EXPECT_NE(shared->sides[0].polygon, nullptr);
    EXPECT_NE(shared->sides[1].polygon, nullptr);
    EXPECT_NE(shared->sides[0].polygon, shared->sides[1].polygon);
    EXPECT_NE(shared->sides[0].polygon, universal());
    ASSERT_EQ(holeCount(universal()), 1);
    // The hole follows the common outline of both squares: the six outer arcs without the shared
    // one. Each square itself has four arcs, its three outer ones and the shared one.
    EXPECT_EQ(chainLength(universal()->holes->first), 6);
    for (const FeaturePoly* p : {polys[1], polys[2]}) {
        EXPECT_EQ(chainLength(p->outer), 4);
        EXPECT_DOUBLE_EQ(ringsOf(p).outer, -100);
    }
    expectOrientation();
}

// The inner outline is a hole of the outer square's polygon whichever was
// drawn first and whichever way round.
TEST_F(BuildPolygons, ASquareInsideASquareIsItsHole) {
    // The low bit of order picks which square is drawn first, and the comparisons pick the one
    // drawn clockwise. Order 0 draws the outer one first with the inner one clockwise, order 1 the
    // inner one first with the outer one clockwise, and 2 and 3 exchange the directions. In each
    // pass exactly one square is clockwise.
    for (int order = 0; order < 4; ++order) {
        SCOPED_TRACE(order);
        // All four passes share one fixture, so the coverage is emptied first; otherwise the
        // squares of the last pass would still be there and the polygon count would be wrong.
        feResetCoverages();
        if (order % 2 == 0) {
            square(0, 0, 100, order == 2);
            square(40, 40, 10, order == 0);
        } else {
            square(40, 40, 10, order == 3);
            square(0, 0, 100, order == 1);
        }
        EXPECT_TRUE(buildAll());
        const auto polys = polygons();
        ASSERT_EQ(polys.size(), 3u);
        const FeaturePoly* outer = nullptr;
        const FeaturePoly* inner = nullptr;
        // The outer rings measure 10000 and 100, so 1000 tells them apart whatever their list
        // order. The conditional chooses which pointer is assigned; if both polygons fell on one
        // side, the other pointer would stay null and the next assertion would stop the pass.
        for (const FeaturePoly* p : {polys[1], polys[2]}) (std::fabs(ringsOf(p).outer) > 1000 ? outer : inner) = p;
        ASSERT_TRUE(outer && inner);
        ASSERT_EQ(holeCount(outer), 1);
        EXPECT_EQ(ringsOf(outer).holes, std::vector<double>{100});
        EXPECT_EQ(holeCount(inner), 0);
        // Only the large outline may be a hole of the universal polygon. The small one belongs to
        // the polygon directly around it and must not appear in both.
        EXPECT_EQ(holeCount(universal()), 1);
        // Unlike the signed ring areas, this area is positive and has the holes taken off: 10000 -
        // 100 = 9900.
        EXPECT_DOUBLE_EQ(feComputePolygonArea(outer), 10000 - 100);
        expectOrientation();
    }
}

TEST_F(BuildPolygons, ADanglingArcTakesNoPart) {
    auto sides = square(0, 0, 10);
    FeaturePoint* inside = node(5, 5);
    // The arc starts at the corner (0,0) and ends at a node that no other arc reaches. A walk that
    // entered it could not come back round, so neither side may get a polygon and the square has
    // to close past it.
    FeatureArc* dangle = arc(sides[0]->beginNode, inside);
    EXPECT_TRUE(buildAll());
    EXPECT_EQ(polygons().size(), 2u);
    EXPECT_EQ(dangle->sides[0].polygon, nullptr);
    EXPECT_EQ(dangle->sides[1].polygon, nullptr);
    expectOrientation();
}

TEST_F(BuildPolygons, AZeroLengthArcIsReportedAndDeleted) {
    square(0, 0, 10);
    FeaturePoint* n = node(20, 20);
    FeatureArc* zero = arc(n, n);
    // The id is kept now because the build deletes the arc, and the message has to be compared
    // afterwards.
    const int id = zero->id;
    zuvtest::MessageLog log;
    EXPECT_TRUE(buildAll());
    // Exactly one message, so the deletion is reported once and the good square causes none.
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.all()[0].second, "Arc " + std::to_string(id) + " is a zero-length arc.  This arc will be deleted.");
    EXPECT_EQ(cov()->arcs.count, 4);
    EXPECT_EQ(polygons().size(), 2u);
}

TEST_F(BuildPolygons, ARebuiltPolygonInheritsFromTheOneItReplaces) {
    auto sides = square(0, 0, 10);
    EXPECT_TRUE(buildAll());
    // The pointer is used only to set the layers before the next build. Afterwards the polygon is
    // fetched from the list again, since the old one may have been replaced.
    FeaturePoly* old = polygons()[1];
    old->atts.beginLayer = 3, old->atts.endLayer = 7;
    // Moving a corner and building again from its arc alone.
    sides[1]->endNode->x = 14;
    // Only this arc is selected, so the build has to find the other three arcs of the ring through
    // the nodes although they are not selected. That is also why feBuildPolygons is called
    // directly: buildAll would select everything.
    sides[1]->selected = 1;
    EXPECT_TRUE(feBuildPolygons());
    check();
    const auto polys = polygons();
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[1]->buildMark, 1);
    EXPECT_EQ(polys[1]->atts.beginLayer, 3);
    EXPECT_EQ(polys[1]->atts.endLayer, 7);
    // The moved node is the corner (10,10), now at (14,10). The shape is 10 wide at the bottom, 14
    // at the top and 10 high, so its area is 12 * 10 = 120, negative for clockwise.
    EXPECT_DOUBLE_EQ(ringsOf(polys[1]).outer, -120);
    // The rebuild must also replace the old hole of the universal polygon and not add a second one
    // beside it.
    ASSERT_EQ(holeCount(universal()), 1);
    EXPECT_EQ(chainLength(universal()->holes->first), 4);
}

TEST_F(BuildPolygons, ALatticeGivesEveryCellOnce) {
    constexpr int k = 6;
    std::vector<FeaturePoint*> n;
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i) n.push_back(node(i, j));
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i) {
            // Each node makes the arc to its right and the arc above it, so no arc is made twice;
            // the last column and the last row leave out the one that would go beyond. With k = 6
            // that is 49 nodes and 84 arcs.
            if (i < k) arc(n[j * (k + 1) + i], n[j * (k + 1) + i + 1]);
            if (j < k) arc(n[j * (k + 1) + i], n[(j + 1) * (k + 1) + i]);
        }
    EXPECT_TRUE(buildAll());
    const auto polys = polygons();
    ASSERT_EQ(polys.size(), static_cast<std::size_t>(k * k + 1));
    // The label point rounded down names the cell it lies in, so (2.5, 3.5) gives (2, 3). A cell
    // built twice would be merged by the set and bring the count below 36, while the number of
    // polygons alone would not show it.
    std::set<std::pair<int, int>> cells;
    for (const FeaturePoly* p : polys) {
        if (p->id == 0) continue;
        EXPECT_DOUBLE_EQ(ringsOf(p).outer, -1);
        cells.insert({static_cast<int>(std::floor(p->labelPoint.x)), static_cast<int>(std::floor(p->labelPoint.y))});
    }
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(k * k));
    // Arcs on the rim have the universal polygon on their outer side, so no side in the lattice
    // may be left without one.
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) {
        EXPECT_NE(a->sides[0].polygon, nullptr);
        EXPECT_NE(a->sides[1].polygon, nullptr);
    }
    ASSERT_EQ(holeCount(universal()), 1);
    // Each of the four edges of the lattice gives k arcs, 24 in all, joined into one hole.
    EXPECT_EQ(chainLength(universal()->holes->first), 4 * k);
    // Building again over everything dissolves and remakes every polygon.
    EXPECT_TRUE(buildAll());
    // Still 36 cells and the universal polygon: nothing is left over from the first build.
    EXPECT_EQ(polygons().size(), static_cast<std::size_t>(k * k + 1));
    expectOrientation();
}

// Inputs the walk has no rule for end, and leave a consistent coverage.
TEST_F(BuildPolygons, AwkwardNetworksEnd) {
    // make is a plain function pointer, so the functions in the table cannot capture anything and
    // get the fixture as an argument.
    struct Case {
        const char* name;
        void (*make)(BuildPolygons*);
    };
    const Case cases[] = {
        {"figure eight through one node",
         [](BuildPolygons* t) {
             // Both loops begin and end at the same node, so four arc ends meet there and the walk
             // has more than one way to go on.
             FeaturePoint* c = t->node(0, 0);
             t->arc(c, c, {{10, -5}, {10, 5}});
             t->arc(c, c, {{-10, 5}, {-10, -5}});
         }},
        {"two coincident arcs",
         [](BuildPolygons* t) {
             FeaturePoint* a = t->node(0, 0);
             FeaturePoint* b = t->node(10, 0);
             t->arc(a, b);
             t->arc(a, b);
         }},
        {"an un-noded crossing",
         [](BuildPolygons* t) {
             t->square(0, 0, 10);
             // These arcs cut the sides of the square, and each other at (5,5), with no node at
             // the crossings, so the walk cannot turn there.
             t->arc(t->node(-5, 5), t->node(15, 5));
             t->arc(t->node(5, -5), t->node(5, 15), {{5, 20}, {-10, 20}, {-10, -5}});
         }},
        {"a closed arc with a spike",
         [](BuildPolygons* t) {
             FeaturePoint* c = t->node(0, 0);
             // The line goes from (10,10) out to (20,20) and straight back, a part of the ring
             // that encloses nothing.
             t->arc(c, c, {{10, 0}, {10, 10}, {20, 20}, {10, 10}, {0, 10}});
         }},
        {"a square with a doubled side",
         [](BuildPolygons* t) {
             auto s = t->square(0, 0, 10);
             // The second arc joins the same two nodes along the same straight line, so the two
             // sides facing each other enclose no area.
             t->arc(s[0]->beginNode, s[0]->endNode);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feResetCoverages();
        c.make(this);
        // Messages are collected but not judged here; the test asks only that the build ends,
        // reports success and leaves a consistent coverage.
        zuvtest::MessageLog log;
        EXPECT_TRUE(buildAll());
        // Each side that has a polygon is in one boundary of it.
        for (const FeatureArc* a = cov()->arcs.head; a; a = a->next)
            for (const PolygonSide& s : a->sides) EXPECT_EQ(s.polygon == nullptr, s.reversed == kSideUnused);
        // The second build starts from whatever polygons the first one left, so dissolving them
        // has to work on these networks too.
        EXPECT_TRUE(buildAll());
    }
}

// ---- Builders from a stored list --------------------------------------------------------------

class StoredBoundaries : public BuildPolygons {};

TEST_F(StoredBoundaries, OneTwoAndFourArcsInBothOrientations) {
    // With three or more arcs the list's order is the walk: a list that goes
    // back from its first arc starts at that arc's end node.
    for (bool clockwise : {false, true}) {
        for (int arcs : {1, 2, 4, -4}) {
            for (bool hole : {false, true}) {
                SCOPED_TRACE(std::to_string(arcs) + (clockwise ? " clockwise" : " counter-clockwise") +
                             (hole ? " hole" : " outer"));
                const bool backwards = arcs < 0;
                arcs = std::abs(arcs);
                feResetCoverages();
                // The square (0,0)-(10,10) cut into `arcs` arcs at corners.
                std::vector<std::pair<double, double>> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
                // The first corner stays in place, so both directions start at (0,0); the
                // clockwise order is (0,0), (0,10), (10,10), (10,0).
                if (clockwise) std::reverse(corners.begin() + 1, corners.end());
                std::vector<FeaturePoint*> nodes;
                // The step is the number of corners each arc covers: 4, 2 or 1. Only every step-th
                // corner becomes a node, so two arcs get nodes at corners 0 and 2.
                const int step = 4 / arcs;
                for (int i = 0; i < 4; i += step) nodes.push_back(node(corners[i].first, corners[i].second));
                std::vector<FeatureArc*> list;
                for (int i = 0; i < arcs; ++i) {
                    FeaturePoint* a = nodes[i];
                    // The remainder closes the ring. With a single arc both ends are nodes[0],
                    // which makes it a closed arc.
                    FeaturePoint* b = nodes[(i + 1) % arcs];
                    std::initializer_list<std::pair<double, double>> none = {};
                    if (step == 4) {
                        list.push_back(arc(a, b, {corners[1], corners[2], corners[3]}));
                    } else if (step == 2) {
                        // The corner between the two nodes becomes the arc's vertex: corner 1 for
                        // the first arc and corner 3 for the second.
                        list.push_back(arc(a, b, {corners[(2 * i + 1) % 4]}));
                    } else {
                        list.push_back(arc(a, b, none));
                    }
                }
                // Every second arc turned round, so the list is not one direction.
                if (arcs == 4) std::swap(list[1]->beginNode, list[1]->endNode);
                // The arc was linked to its nodes when it was made, so exchanging list[1]'s ends
                // leaves the nodes' arc lists out of date. Clearing empties them for all nodes,
                // and so every arc has to be linked again, not just the turned one.
                if (arcs == 4) {
                    feClearArcEndLists(&cov()->nodes);
                    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) feLinkArcToNodes(a);
                }
                if (backwards) std::reverse(list.begin() + 1, list.end());
                FeaturePoly* p = polygon();
                (hole ? feBuildInsidePolygonFromArcs : feBuildPolygonFromArcs)(cov(), p, list.data(), arcs);
                check();
                const Rings r = ringsOf(p);
                double expected = hole ? 100 : -100;
                // With one or two arcs the role decides the direction: clockwise for an outer
                // ring, counter-clockwise for a hole. With four the list decides, whatever the
                // role. For an outer ring from the counter-clockwise corners, a list that runs
                // back from its first arc goes (10,0), (0,0), (0,10), (10,10), which is clockwise
                // and gives -100.
                if (arcs == 4) expected = clockwise != backwards ? -100 : 100;
                if (hole) {
                    ASSERT_EQ(r.holes.size(), 1u);
                    EXPECT_DOUBLE_EQ(r.holes[0], expected);
                } else {
                    EXPECT_DOUBLE_EQ(r.outer, expected);
                }
                const PolygonSide* s = hole ? p->holes->first : p->outer;
                // The side chain must follow the order of the list. An arc with buildFlags set is
                // walked from its end and stands in the chain with side 0, the others with side 1.
                for (FeatureArc* a : list) {
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(s->arc, a);
                    EXPECT_EQ(s->reversed, a->buildFlags);
                    EXPECT_EQ(s, &a->sides[a->buildFlags ? 0 : 1]);
                    s = s->next;
                }
                // The chain stops after the last listed arc and does not lead back to the first.
                EXPECT_EQ(s, nullptr);
            }
        }
    }
}

}  // namespace
