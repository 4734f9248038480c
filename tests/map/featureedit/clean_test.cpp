// Cleaning: coincident nodes, crossing arcs and dangling arcs, on the small
// cases that show each rule and on random line sets checked against a
// brute-force arrangement of the original segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "../coverage/map_fixture.h"
#include "foundation/geom2d.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "data/map/topology/build_polygons.h"

namespace {

using maptest::MapTest;

struct Segment {
    double x1, y1, x2, y2;
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The proper crossing of two segments (not at or near an end of either),
// by orientation signs with a margin, independent of the code under test.
bool properCrossing(const Segment& s, const Segment& t, double* x, double* y) {
    const double d1 = cross(s.x2 - s.x1, s.y2 - s.y1, t.x1 - s.x1, t.y1 - s.y1);
    const double d2 = cross(s.x2 - s.x1, s.y2 - s.y1, t.x2 - s.x1, t.y2 - s.y1);
    const double d3 = cross(t.x2 - t.x1, t.y2 - t.y1, s.x1 - t.x1, s.y1 - t.y1);
    const double d4 = cross(t.x2 - t.x1, t.y2 - t.y1, s.x2 - t.x1, s.y2 - t.y1);
    if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) || !((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return false;
    const double f = d3 / (d3 - d4);
    *x = s.x1 + f * (s.x2 - s.x1);
    *y = s.y1 + f * (s.y2 - s.y1);
    return true;
}

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

std::vector<Segment> segmentsOf(const Coverage* c) {
    std::vector<Segment> out;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        Mpoint3* p = nullptr;
        int n = 0;
        feGetArcMpoints(a, &p, &n);
        for (int i = 0; i + 1 < n; ++i) out.push_back({p[i].x, p[i].y, p[i + 1].x, p[i + 1].y});
        std::free(p);
    }
    return out;
}

// The faces of the coverage's arc network as this test traces them: every
// arc gives two darts; at each node the darts are sorted by angle, and a
// face walk leaves a node by the dart next clockwise from the one it came
// back along. Returns the signed areas of the walks (each bounded face has
// one positive walk, its outer boundary).
std::vector<double> traceFaces(const Coverage* c) {
    struct Dart {
        std::vector<Mpoint3> path;  // from its node to the other
        const FeaturePoint* from;
        const FeaturePoint* to;
        int twin;
        double angle;
        bool used = false;
    };
    std::vector<Dart> darts;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        Mpoint3* p = nullptr;
        int n = 0;
        feGetArcMpoints(a, &p, &n);
        std::vector<Mpoint3> forward(p, p + n);
        std::free(p);
        std::vector<Mpoint3> backward(forward.rbegin(), forward.rend());
        const int k = static_cast<int>(darts.size());
        darts.push_back({forward, a->beginNode, a->endNode, k + 1, 0});
        darts.push_back({backward, a->endNode, a->beginNode, k, 0});
    }
    std::map<const FeaturePoint*, std::vector<int>> around;
    for (int i = 0; i < static_cast<int>(darts.size()); ++i) {
        Dart& d = darts[i];
        d.angle = std::atan2(d.path[1].y - d.path[0].y, d.path[1].x - d.path[0].x);
        around[d.from].push_back(i);
    }
    for (auto& [node, list] : around)
        std::sort(list.begin(), list.end(), [&](int x, int y) { return darts[x].angle < darts[y].angle; });
    std::vector<double> areas;
    for (int start = 0; start < static_cast<int>(darts.size()); ++start) {
        if (darts[start].used) continue;
        std::vector<Mpoint3> ring;
        int d = start;
        while (!darts[d].used) {
            darts[d].used = true;
            ring.insert(ring.end(), darts[d].path.begin(), darts[d].path.end() - 1);
            // At the far node, the dart next clockwise from the twin.
            const std::vector<int>& list = around[darts[d].to];
            const auto at = std::find(list.begin(), list.end(), darts[d].twin) - list.begin();
            d = list[(at + list.size() - 1) % list.size()];
        }
        areas.push_back(gmComputeSignedArea2D(ring.data(), static_cast<int>(ring.size())));
    }
    return areas;
}

// Bounded faces of a planar network by Euler's formula: arcs - nodes +
// connected parts.
int eulerFaces(const Coverage* c) {
    std::map<const FeaturePoint*, const FeaturePoint*> parent;
    std::function<const FeaturePoint*(const FeaturePoint*)> root = [&](const FeaturePoint* p) {
        while (parent[p] != p) p = parent[p] = parent[parent[p]];
        return p;
    };
    int arcs = 0;
    for (const FeatureArc* a = c->arcs.head; a; a = a->next) {
        for (const FeaturePoint* n : {a->beginNode, a->endNode})
            if (!parent.count(n)) parent[n] = n;
        parent[root(a->beginNode)] = root(a->endNode);
        ++arcs;
    }
    std::set<const FeaturePoint*> roots;
    for (auto& [n, unused] : parent) roots.insert(root(n));
    return arcs - static_cast<int>(parent.size()) + static_cast<int>(roots.size());
}

class Clean : public MapTest {
public:
    FeatureArc* segment(double x1, double y1, double x2, double y2) { return arc(node(x1, y1), node(x2, y2)); }
    std::vector<std::pair<double, double>> nodePlaces() {
        std::vector<std::pair<double, double>> out;
        for (FeaturePoint* p = cov()->nodes.head; p; p = p->next)
            if (p->nodeData) out.emplace_back(p->x, p->y);
        return out;
    }
};

struct RandomSet {
    unsigned seed;
    int count;
};

// Seeded random line sets: after the clean no two arcs cross away from a
// shared node, every end and crossing of the input has a node near it, and
// the cleaned network is planar: the faces this test traces are as many as
// Euler's formula counts, and Build Polygons builds each of them.
void cleanAndCompare(Clean& t, const std::vector<RandomSet>& sets);

TEST_F(Clean, RandomLineSetsBecomeAPlanarNetwork) {
    cleanAndCompare(*this, {{1, 50}, {1, 200}, {2, 50}, {2, 200}, {2, 500}, {3, 50}, {3, 200}, {3, 500},
                            {4, 50}, {4, 200}, {4, 500}});
}

// Large sets: in the first, a quadrilateral near (91.7, 43.9) was left
// unbuilt, its leftmost node given up when no hole could begin there
// before the outer walk from it was tried.
TEST_F(Clean, BuildPolygonsBuildsEveryFaceOfALargeSet) { cleanAndCompare(*this, {{1, 500}, {2, 500}}); }

void cleanAndCompare(Clean& t, const std::vector<RandomSet>& sets) {
    auto cov = [] { return currentCoverage; };
    auto segment = [&](double x1, double y1, double x2, double y2) { return t.segment(x1, y1, x2, y2); };
    auto check = [] { EXPECT_EQ(zuvtest::checkCoverages(), ""); };
    for (const RandomSet& set : sets) {
        {
            const unsigned seed = set.seed;
            const int count = set.count;
            SCOPED_TRACE("seed " + std::to_string(seed) + " count " + std::to_string(count));
            feFreeAllCoverages();
            feInitCoverages();
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> place(0.0, 100.0), step(-15.0, 15.0);
            std::vector<Segment> input;
            for (int i = 0; i < count; ++i) {
                const double x = place(random), y = place(random);
                input.push_back({x, y, x + step(random), y + step(random)});
                segment(input.back().x1, input.back().y1, input.back().x2, input.back().y2);
            }
            // Two ends share a place, and one segment repeats another.
            input.push_back({input[0].x1, input[0].y1, 120, 120});
            input.push_back(input[1]);
            for (std::size_t i = input.size() - 2; i < input.size(); ++i)
                segment(input[i].x1, input[i].y1, input[i].x2, input[i].y2);

            feCleanCoincidentNodeAndVertices(0.0001);
            check();
            feIntersectAllArcs();
            check();
            for (const FeatureArc* a = cov()->arcs.head; a; a = a->next)
                ASSERT_FALSE(a->beginNode == a->endNode && !a->vertices) << "arc " << a->id << " is a point";

            const std::vector<Segment> out = segmentsOf(cov());
            for (std::size_t i = 0; i < out.size(); ++i)
                for (std::size_t j = i + 1; j < out.size(); ++j) {
                    double x, y;
                    ASSERT_FALSE(properCrossing(out[i], out[j], &x, &y)) << "crossing at " << x << ", " << y;
                }

            const auto nodes = t.nodePlaces();
            auto nodeNear = [&](double x, double y, double within) {
                for (auto [nx, ny] : nodes)
                    if (dist(nx, ny, x, y) <= within) return true;
                return false;
            };
            // An end within 1 % of a crossing on the other segment moves to
            // the crossing's node; a crossing within 1 % of an end uses it.
            double longestInput = 0;
            for (const Segment& s : input) longestInput = std::max(longestInput, dist(s.x1, s.y1, s.x2, s.y2));
            const double snap = 0.02 * longestInput;
            for (const Segment& s : input) {
                ASSERT_TRUE(nodeNear(s.x1, s.y1, snap));
                ASSERT_TRUE(nodeNear(s.x2, s.y2, snap));
            }
            int crossings = 0;
            for (std::size_t i = 0; i < input.size(); ++i)
                for (std::size_t j = i + 1; j < input.size(); ++j) {
                    double x, y;
                    if (!properCrossing(input[i], input[j], &x, &y)) continue;
                    ++crossings;
                    // Ends moved by those snaps move the crossing of nearly
                    // parallel segments along them by the snap over the sine.
                    const Segment& s = input[i];
                    const Segment& t = input[j];
                    const double sine = std::fabs(cross(s.x2 - s.x1, s.y2 - s.y1, t.x2 - t.x1, t.y2 - t.y1)) /
                                        (dist(s.x1, s.y1, s.x2, s.y2) * dist(t.x1, t.y1, t.x2, t.y2));
                    double nearest = 1e300;
                    for (auto [nx, ny] : nodes) nearest = std::min(nearest, dist(nx, ny, x, y));
                    ASSERT_TRUE(nodeNear(x, y, 2 * snap / std::max(sine, 1e-3)))
                        << nearest << " away: " << x << ", " << y << " of " << i << " (" << input[i].x1 << " "
                                                      << input[i].y1 << " " << input[i].x2 << " " << input[i].y2
                                                      << ") and " << j << " (" << input[j].x1 << " " << input[j].y1
                                                      << " " << input[j].x2 << " " << input[j].y2 << ")";
                }
            EXPECT_GT(crossings, 0);
            // Distinct ends of the input plus its crossings, at most.
            std::set<std::pair<double, double>> ends;
            for (const Segment& s : input) ends.insert({s.x1, s.y1}), ends.insert({s.x2, s.y2});
            EXPECT_LE(nodes.size(), ends.size() + 1 + static_cast<std::size_t>(crossings));
            for (std::size_t i = 0; i < nodes.size(); ++i)
                for (std::size_t j = i + 1; j < nodes.size(); ++j)
                    ASSERT_GT(dist(nodes[i].first, nodes[i].second, nodes[j].first, nodes[j].second), 1e-4);

            // Euler: bounded faces = arcs - nodes + components; the faces
            // this test traces agree when the network is planar.
            const int faces = eulerFaces(cov());
            int traced = 0;
            for (double a : traceFaces(cov())) traced += a > 1e-9;  // a tree walks out and back: no area
            EXPECT_EQ(traced, faces);

            // Short dangles go; with every dangling tree pruned the faces
            // stay, and Build Polygons builds each of them.
            const int dangles = feRemoveDanglingArcs(0.5);
            check();
            EXPECT_EQ(eulerFaces(cov()), faces) << dangles;
            while (feRemoveDanglingArcs(1e300) > 0) check();
            EXPECT_EQ(eulerFaces(cov()), faces);
            if (faces == 0) {
                EXPECT_EQ(cov()->arcs.count, 0);
                continue;
            }
            for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
            ASSERT_TRUE(feBuildPolygons());
            check();
            EXPECT_EQ(cov()->polys.count - 1, faces);
        }
    }
}

TEST_F(Clean, CrossingsUseAVertexWithinOnePercent) {
    // The first arc's vertex at (10, 0); the second crosses 2 % or 0.5 % of
    // the 10-unit segment away from it.
    struct Case {
        double crossX;
        bool newVertex;
    } cases[] = {{9.8, true}, {9.95, false}, {10.2, true}, {10.05, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crossX);
        feFreeAllCoverages();
        feInitCoverages();
        arc(node(0, 0), node(20, 0), {{10, 0}});
        segment(c.crossX, -5, c.crossX, 5);
        const int before = cov()->nodes.count;
        EXPECT_EQ(feIntersectAllArcs(), 1);
        check();
        EXPECT_EQ(cov()->arcs.count, 4);
        // One node at the crossing on the second arc; the first arc's vertex
        // either stays a vertex or became that node.
        const FeaturePoint* atVertex = nullptr;
        int atCrossing = 0;
        for (const FeaturePoint* p = cov()->nodes.head; p; p = p->next) {
            if (p->x == 10 && p->y == 0) atVertex = p;
            if (p->x == c.crossX && p->y == 0 && p->nodeData) ++atCrossing;
        }
        EXPECT_EQ(atCrossing, 1);
        if (c.newVertex) {
            ASSERT_NE(atVertex, nullptr);
            EXPECT_EQ(atVertex->nodeData, nullptr);
            EXPECT_EQ(cov()->nodes.count, before + 1);
        } else {
            EXPECT_EQ(atVertex, nullptr);
            EXPECT_EQ(cov()->nodes.count, before);
        }
    }
}

TEST_F(Clean, StraightRepeatsAndDegenerateArcsGo) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* first = arc(a, b);
    arc(b, a);
    FeatureArc* bent = arc(a, b, {{5, 5}});
    FeaturePoint* c = node(30, 30);
    arc(c, c);
    arc(node(40, 40), node(50, 40));
    EXPECT_EQ(feIntersectAllArcs(), 0);
    check();
    std::vector<FeatureArc*> left;
    for (FeatureArc* r = cov()->arcs.head; r; r = r->next) left.push_back(r);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0], first);
    EXPECT_EQ(left[1], bent);
}

// A repeat deleted in the run leaves a gap in the ids; the pieces of later
// splits still go to the end of the list, after every arc there was.
TEST_F(Clean, PiecesGoToTheEndAfterADeletion) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    arc(a, b);
    arc(b, a);
    segment(5, -5, 5, 5);
    segment(7, -5, 7, 5);
    EXPECT_EQ(feIntersectAllArcs(), 2);
    check();
    std::vector<int> ids;
    for (const FeatureArc* r = cov()->arcs.head; r; r = r->next) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(cov()->arcs.idGaps, 1);
}

TEST_F(Clean, AnArcCrossingItselfIsSplitThere) {
    // A figure of eight: the segments (0,0)-(10,10) and (10,0)-(0,10) cross
    // at (5, 5).
    FeatureArc* eight = arc(node(0, 0), node(0, 10), {{10, 10}, {10, 0}});
    (void)eight;
    EXPECT_EQ(feIntersectAllArcs(), 1);
    check();
    EXPECT_EQ(cov()->arcs.count, 3);
    int atCentre = 0;
    for (auto [x, y] : nodePlaces()) atCentre += dist(x, y, 5, 5) < 1e-9;
    EXPECT_EQ(atCentre, 1);
    EXPECT_FALSE(feSplitArcAtSelfIntersection(cov()->arcs.head));
}

TEST_F(Clean, OnlySelectedArcsAreIntersected) {
    FeatureArc* a = segment(0, 5, 10, 5);
    FeatureArc* b = segment(5, 0, 5, 10);
    segment(2, 0, 2, 10);  // crosses a, not selected
    a->selected = b->selected = 1;
    EXPECT_EQ(feIntersectSelectedArcs(), 1);
    check();
    // a and b became four arcs; the third still crosses a piece of a.
    EXPECT_EQ(cov()->arcs.count, 5);
    int selected = 0;
    for (const FeatureArc* r = cov()->arcs.head; r; r = r->next) selected += r->selected;
    EXPECT_EQ(selected, 4);
}

TEST_F(Clean, CoincidentNodeAndVertexBecomeOneNode) {
    arc(node(0, 0), node(20, 0), {{10, 0}});
    // Made after the vertex, so nearer the head of the list and visited
    // first: the vertex merges into it.
    FeatureArc* s = segment(10.00005, 0.00005, 10, 10);
    FeaturePoint* survivor = s->beginNode;
    FeaturePoint* far = node(50, 50);
    FeaturePoint* notQuite = node(50.0002, 50);
    feCleanCoincidentNodeAndVertices(0.0001);
    check();
    EXPECT_EQ(cov()->arcs.count, 3);
    EXPECT_EQ(s->beginNode, survivor);
    int ends = 0;
    for (const ArcEnd* e = survivor->nodeData->arcEnds; e; e = e->next) ++ends;
    EXPECT_EQ(ends, 3);
    EXPECT_NE(far->nodeData, nullptr);
    EXPECT_NE(notQuite->nodeData, nullptr);
}

TEST_F(Clean, ShortDanglingArcsAreRemoved) {
    FeaturePoint* hub = node(0, 0);
    arc(hub, node(10, 0));
    arc(hub, node(0, 10));
    FeatureArc* shortOne = arc(hub, node(0.05, 0));
    FeatureArc* exact = arc(hub, node(0, -0.1));
    // A closed ring has no free end, however short.
    FeaturePoint* r = node(20, 20);
    arc(r, r, {{20.01, 20}, {20.01, 20.01}});
    const int before = cov()->arcs.count;
    const int nodes = cov()->nodes.count;
    EXPECT_EQ(feRemoveDanglingArcs(0.1), 1);
    check();
    EXPECT_EQ(cov()->arcs.count, before - 1);
    EXPECT_EQ(cov()->nodes.count, nodes - 1);  // the free end went with it
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) EXPECT_NE(a, shortOne);
    bool kept = false;
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) kept = kept || a == exact;
    EXPECT_TRUE(kept);
}

TEST_F(Clean, SelectedPointsSnapToTheTarget) {
    FeaturePoint* target = node(0, 0);
    FeatureArc* r = arc(node(10, 0), node(20, 0), {{15, 5}});
    FeaturePoint* vertex = r->vertices->vertex;
    FeaturePoint* plain = node(3, 3, 'p');
    FeaturePoint* lone = node(-4, 0);
    vertex->selected = 1;
    plain->selected = 1;
    lone->selected = 1;
    EXPECT_TRUE(feiSnapSelectedPointsTo(target));
    check();
    EXPECT_EQ(cov()->points.count, 0);
    EXPECT_EQ(cov()->arcs.count, 2);
    int ends = 0;
    for (const ArcEnd* e = target->nodeData->arcEnds; e; e = e->next) ++ends;
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(cov()->nodes.count, 3);  // the target and the arc's two ends
}

TEST_F(Clean, EmptyAndBrokenInputChangesNothing) {
    feCleanCoincidentNodeAndVertices(0.0001);
    EXPECT_EQ(feIntersectAllArcs(), 0);
    EXPECT_EQ(feRemoveDanglingArcs(0.1), 0);
    check();
    FeaturePoint* bad = node(NAN, 0);
    FeaturePoint* inf = node(INFINITY, 0);
    FeatureArc* r = arc(bad, inf);
    segment(0, -1, 0, 1);
    // A zero-length arc's two nodes become one; the arc, now from a node
    // to itself, goes.
    segment(3, 3, 3, 3);
    feCleanCoincidentNodeAndVertices(0.0001);
    feIntersectAllArcs();
    check();
    EXPECT_EQ(r->beginNode, bad);
    EXPECT_EQ(r->endNode, inf);
    EXPECT_EQ(cov()->arcs.count, 2);
}

}  // namespace
