// Vertex redistribution: linear by subdivisions or spacing, spline along the
// curve through the old points, and dialog 216.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "foundation/heap.h"
#include "data/map/coverage/point_arrays.h"
#include "work/map/topology/redistribute.h"
#include "ui/map/topology/redistribute_command.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"

namespace {

using maptest::MapTest;

struct XYZ {
    double x, y, z;
};

// Only the inner vertices are given, without the two end nodes, so the size is one less than the
// number of subdivisions.
std::vector<XYZ> verticesOf(const FeatureArc* a) {
    std::vector<XYZ> out;
    for (const ArcVertex* v = a->vertices; v; v = v->next) out.push_back({v->vertex->x, v->vertex->y, v->vertex->z});
    return out;
}

// Running plan length of a point on the polyline through the points (the
// point is taken to lie on it).
double runningLength(const std::vector<XYZ>& line, XYZ p) {
    // A point is on a segment when its distances to the two ends add up to the segment's length.
    // On (0,0), (3,4), (3,7) the point (3,5) misses the first segment, which adds 5, and lies 1
    // along the second, giving 6. A point on no segment gives -1, which no caller expects, so the
    // test fails.
    double before = 0.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const XYZ a = line[i], b = line[i + 1];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        const double toP = std::hypot(p.x - a.x, p.y - a.y), fromP = std::hypot(b.x - p.x, b.y - p.y);
        if (std::fabs(toP + fromP - d) < 1e-9) return before + toP;
        before += d;
    }
    return -1.0;
}

class Redistribute : public MapTest {
protected:
    // The settings are global and outlive a test, so they are set back to their defaults before
    // and after each one.
    void SetUp() override {
        MapTest::SetUp();
        feRedistributeSettings = RedistributeSettings{};
    }
    void TearDown() override {
        feRedistributeSettings = RedistributeSettings{};
        MapTest::TearDown();
    }
};

TEST_F(Redistribute, LinearCases) {
    // The new vertices are expected to take their z from this elevation.
    cov()->elevation = 3;
    // Four subdivisions of a straight arc: a quarter, half, three quarters.
    FeatureArc* straight = arc(node(0, 0), node(8, 0));
    // The second argument is the number of subdivisions and the third the spacing; with one of
    // them 0, the other decides.
    ASSERT_TRUE(feRedistributeArcVertices(straight, 4, 0));
    check();
    const std::vector<XYZ> quarters = verticesOf(straight);
    ASSERT_EQ(quarters.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(quarters[i].x, 2.0 * (i + 1));
        EXPECT_DOUBLE_EQ(quarters[i].y, 0);
        EXPECT_DOUBLE_EQ(quarters[i].z, 3);
    }
    // One subdivision, and a spacing beyond an open arc's length: straight.
    ASSERT_TRUE(feRedistributeArcVertices(straight, 1, 0));
    // One subdivision needs no inner point, so the three vertices just made have to go again.
    EXPECT_EQ(straight->vertices, nullptr);
    FeatureArc* bent = arc(node(0, 10), node(10, 10), {{5, 15}});
    // The arc is about 14.1 long, far less than the spacing of 100, so no vertex fits and the bend
    // is lost.
    ASSERT_TRUE(feRedistributeArcVertices(bent, 0, 100));
    EXPECT_EQ(bent->vertices, nullptr);
    check();
    // Spacing 4 on a closed arc of length 8: one vertex halfway round.
    FeaturePoint* corner = node(20, 0);
    FeatureArc* loop = arc(corner, corner, {{22, 0}, {22, 2}, {20, 2}});
    // 8 / 4 gives two subdivisions. Going round from (20,0), the point 4 along is the corner
    // (22,2).
    ASSERT_TRUE(feRedistributeArcVertices(loop, 0, 4));
    const std::vector<XYZ> half = verticesOf(loop);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_DOUBLE_EQ(half[0].x, 22);
    EXPECT_DOUBLE_EQ(half[0].y, 2);
    // Only the arcs' vertices are left in the node list.
    EXPECT_EQ(cov()->nodes.count, 2 + 2 + 1 + 1);
}

TEST_F(Redistribute, NewVerticesAreEvenlySpacedAlongTheOldPolyline) {
    // The three segments are 5, 3 and 3 long, so the even spacing of 11/6 puts new vertices inside
    // segments and not on the old points.
    FeatureArc* a = arc(node(0, 0), node(3, 10), {{3, 4}, {3, 7}});
    std::vector<XYZ> old{{0, 0, 0}, {3, 4, 0}, {3, 7, 0}, {3, 10, 0}};
    // Length 11, spacing 2: trunc(5.5 + 0.5) - 1 = 5 vertices, 11/6 apart.
    ASSERT_TRUE(feRedistributeArcVertices(a, 0, 2));
    check();
    const std::vector<XYZ> made = verticesOf(a);
    ASSERT_EQ(made.size(), 5u);
    // The distance is measured along the old polyline and not between neighbouring new vertices,
    // which would come out shorter across a bend.
    for (std::size_t k = 0; k < made.size(); ++k) EXPECT_NEAR(runningLength(old, made[k]), 11.0 / 6 * (k + 1), 1e-9);
}

TEST_F(Redistribute, WithoutMemoryTheArcStaysAsItWas) {
    FeatureArc* a = arc(node(0, 0), node(10, 0), {{5, 5}});
    FeaturePoint* oldVertex = a->vertices->vertex;
    const int nodes = cov()->nodes.count;
    zuvtest::MessageLog log;
    // The number is how many allocations still succeed, so the call fails at the start and also
    // when part of the new vertices exist. Whatever was made by then must be given up.
    for (long succeed : {0L, 1L, 2L}) {
        utFailAllocationAfter(succeed);
        EXPECT_FALSE(feRedistributeArcVertices(a, 5, 0));
        // The failing is switched off before the checks, so that nothing after the tested call is
        // refused memory.
        utFailAllocationAfter(-1);
        check();
        ASSERT_NE(a->vertices, nullptr);
        // The same point object must still be there, not a copy with equal coordinates, and the
        // unchanged node count shows that no half-made vertex stays behind.
        EXPECT_EQ(a->vertices->vertex, oldVertex);
        EXPECT_EQ(a->vertices->next, nullptr);
        EXPECT_EQ(cov()->nodes.count, nodes);
    }
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.all()[0].second.find("feRedistributeArcVertices"), std::string::npos);
}

TEST_F(Redistribute, FindingTheArcOfASegment) {
    FeaturePoint* a = node(0, 0);
    FeaturePoint* b = node(10, 0);
    FeatureArc* plain = arc(a, b);
    FeatureArc* curved = arc(a, b, {{5, 5}});
    FeatureArc* other = arc(a, node(0, 10));
    EXPECT_EQ(feiFindArcByNodesAndVertex(a, b, nullptr), plain);
    EXPECT_EQ(feiFindArcByNodesAndVertex(a, b, b), plain);  // b as the vertex counts as none
    EXPECT_EQ(feiFindArcByNodesAndVertex(a, b, curved->vertices->vertex), curved);
    // No match: the last arc examined (the chain runs newest first).
    EXPECT_EQ(feiFindArcByNodesAndVertex(a, node(50, 50), nullptr), plain);
    (void)other;
}

// A spline through points on a line keeps them on it: curve length 1000,
// spacing 100, nine vertices; the old vertex points are gone.
TEST_F(Redistribute, SplineOnAStraightString) {
    FeatureArc* a = arc(node(0, 0), node(1000, 0), {{250, 0}, {500, 0}, {750, 0}});
    // The old points are remembered by address before the call. Afterwards the addresses are only
    // compared, never followed.
    std::vector<FeaturePoint*> old;
    for (ArcVertex* v = a->vertices; v; v = v->next) old.push_back(v->vertex);
    std::vector<ArcString> cells{{a->beginNode, nullptr}};
    for (FeaturePoint* p : old) cells.push_back({p, nullptr});
    cells.push_back({a->endNode, nullptr});
    // The cells are linked only when the vector is complete, since a push_back can move them and
    // leave earlier links pointing nowhere. The string runs from the begin node through the
    // vertices to the end node.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) cells[i].next = &cells[i + 1];
    feRedistributeSettings.splineSpacing = 100;
    ASSERT_TRUE(feiRedistributeSpline(cells.data()));
    check();
    const std::vector<XYZ> made = verticesOf(a);
    // 1000 / 100 gives ten subdivisions and so nine inner vertices at 100, 200 and so on up to
    // 900.
    ASSERT_EQ(made.size(), 9u);
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_NEAR(made[k].x, 100.0 * (k + 1), 1e-6);
        EXPECT_DOUBLE_EQ(made[k].y, 0);
    }
    for (const FeaturePoint* p = cov()->nodes.head; p; p = p->next)
        for (const FeaturePoint* gone : old) EXPECT_NE(p, gone);
}

// On a bent string the vertices lie on the curve's 20-sample polyline,
// evenly spaced along it.
TEST_F(Redistribute, SplineVerticesFollowTheCurve) {
    FeatureArc* a = arc(node(0, 0), node(40, 0), {{10, 10}, {20, 0}, {30, -10}});
    std::vector<XYZ> points{{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {30, -10, 0}, {40, 0, 0}};
    // The curve sampled as the command samples it.
    std::vector<XYZ> t(points.size());
    const std::size_t m = points.size();
    for (std::size_t i = 0; i < m; ++i) {
        const XYZ p = points[i];
        // The ends use the step to their only neighbour. Inside, half the step in is added to the
        // whole step out, so the two do not weigh the same: at (10,10) it is (5,5) + (10,-10) =
        // (15,-5).
        if (i == 0) t[i] = {points[1].x - p.x, points[1].y - p.y, 0};
        else if (i == m - 1) t[i] = {p.x - points[i - 1].x, p.y - points[i - 1].y, 0};
        else t[i] = {(p.x - points[i - 1].x) / 2 + (points[i + 1].x - p.x), (p.y - points[i - 1].y) / 2 + (points[i + 1].y - p.y), 0};
    }
    std::vector<XYZ> sampled{points[0]};
    // Each of the four spans adds 20 points and leaves out its start, which the span before has
    // already given, so there are 81 in all.
    for (std::size_t i = 1; i < m; ++i)
        for (int k = 1; k <= 20; ++k) {
            const double s = 0.05 * k;
            // The weights of the two points add up to 1. At s = 1 only h01 is left, so each span
            // ends on its given point; the tangents shape what lies between and enter at half
            // strength.
            const double h00 = 2 * (s - 1) * (s - 1) * (s + 0.5), h01 = -2 * s * s * (s - 1.5);
            const double h10 = s * (s - 1) * (s - 1), h11 = s * s * (s - 1);
            sampled.push_back({h00 * points[i - 1].x + h01 * points[i].x + 0.5 * (h10 * t[i - 1].x + h11 * t[i].x),
                               h00 * points[i - 1].y + h01 * points[i].y + 0.5 * (h10 * t[i - 1].y + h11 * t[i].y), 0});
        }
    double total = 0;
    for (std::size_t i = 1; i < sampled.size(); ++i)
        total += std::hypot(sampled[i].x - sampled[i - 1].x, sampled[i].y - sampled[i - 1].y);

    std::vector<ArcString> cells{{a->beginNode, nullptr}};
    for (ArcVertex* v = a->vertices; v; v = v->next) cells.push_back({v->vertex, nullptr});
    cells.push_back({a->endNode, nullptr});
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) cells[i].next = &cells[i + 1];
    feRedistributeSettings.splineSpacing = 5;
    ASSERT_TRUE(feiRedistributeSpline(cells.data()));
    check();
    // The length over the spacing is rounded to a whole number of subdivisions, so the real
    // distance between vertices is total / n and only close to 5.
    const int n = static_cast<int>(std::trunc(total / 5 + 0.5));
    const std::vector<XYZ> made = verticesOf(a);
    ASSERT_EQ(made.size(), static_cast<std::size_t>(n - 1));
    for (std::size_t k = 0; k < made.size(); ++k) {
        // The limit is wider than in the linear test because the samples are worked out here a
        // second time.
        EXPECT_NEAR(runningLength(sampled, made[k]), total * (k + 1) / n, 1e-6);
        EXPECT_DOUBLE_EQ(made[k].z, 0);
    }
}

// ---- Dialog 216 ---------------------------------------------------------------------------------

std::string label(int id) { return zuvtest::text(zuvtest::dialogItem(216, id)); }

// This test does not use the fixture: it sets up the coverages and the settings itself inside the
// toolkit run and frees the coverages at the end.
TEST(RedistributeDialog, StatisticsDefaultsAndSpacing) {
    zuvtest::runInToolkit([] {
        feInitCoverages();
        feRedistributeSettings = RedistributeSettings{};
        FeaturePoint* a = nullptr;
        FeaturePoint* b = nullptr;
        feNewFeaturePoint(currentCoverage, &a, 'n');
        feNewFeaturePoint(currentCoverage, &b, 'n');
        b->x = 10;
        FeatureArc* r = nullptr;
        feNewFeatureArc(currentCoverage, &r);
        r->beginNode = a, r->endNode = b;
        feLinkArcToNodes(r);

        // Nothing selected: the Warning and no dialog.
        {
            zuvtest::MessageLog log;
            EXPECT_FALSE(feRedistributeVerticesDialog());
            EXPECT_EQ(log.texts(), std::vector<std::string>{"There are no feature arcs selected."});
        }

        // One straight arc of length 10: the statistics and a spacing of
        // 10 / 4; Cancel keeps the settings.
        r->selected = 1;
        {
            // The script has to exist before the dialog is called, since the call returns only
            // when the dialog closes. The first step checks the opening state and changes the
            // radio button; the second sees the fields after that change and closes the dialog.
            zuvtest::IdleScript script({zuvtest::whenShown(216, [] {
                EXPECT_EQ(label(3), "Number arc segments :   1");
                EXPECT_EQ(label(4), " Maximum length :     10.000");
                EXPECT_EQ(label(5), " Average length :     10.000");
                EXPECT_EQ(label(6), " Minimum length :     10.000");
                // The spacing offered comes from the average length and the default of 4
                // subdivisions: 10 / 4 = 2.50.
                EXPECT_EQ(label(24), "2.50");
                EXPECT_EQ(label(23), "4");
                // Linear by spacing: the spline field and the subdivisions are off.
                EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(216, 24)));
                EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(216, 23)));
                EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(216, 31)));
                zuvtest::chooseRadio(216, 11, 12, 12);
            }),
                                        zuvtest::whenShown(216, [] {
                EXPECT_TRUE(zuvtest::enabled(zuvtest::dialogItem(216, 31)));
                EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(216, 24)));
                EXPECT_FALSE(zuvtest::enabled(zuvtest::dialogItem(216, 21)));
                zuvtest::savePng(tkGetWindowHandle(216), "redistribute_vertices_dialog");
                zuvtest::clickItem(216, 2);
            })});
            EXPECT_FALSE(feRedistributeVerticesDialog());
            // This shows that both steps ran. Without it a dialog that never appeared would skip
            // their checks unnoticed.
            EXPECT_TRUE(script.finished());
        }
        // The spline button was chosen before Cancel, so a 0 here means the choice was dropped
        // with the dialog.
        EXPECT_EQ(feRedistributeSettings.interpolation, 0);

        // OK with a spacing of 2.5: three vertices, and the arc deselected.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(216, [] {
                zuvtest::typeInto(216, 24, "2.5");
                zuvtest::clickItem(216, 1);
            })});
            // This call shows the dialog and, after OK, also redistributes the selected arcs,
            // whereas feRedistributeVerticesDialog only asks.
            feRedistributeVertices();
            EXPECT_TRUE(script.finished());
        }
        std::vector<double> xs;
        for (const ArcVertex* v = r->vertices; v; v = v->next) xs.push_back(v->vertex->x);
        // 10 / 2.5 gives four subdivisions. The three values have exact doubles, so they can be
        // compared without a tolerance.
        EXPECT_EQ(xs, (std::vector<double>{2.5, 5, 7.5}));
        EXPECT_EQ(r->selected, 0);

        // A closed arc selected: at least three subdivisions.
        FeaturePoint* c = nullptr;
        feNewFeaturePoint(currentCoverage, &c, 'n');
        c->x = 50;
        FeatureArc* loop = nullptr;
        feNewFeatureArc(currentCoverage, &loop);
        // Sharing one node at both ends is what makes the arc closed; the single vertex gives it a
        // length.
        loop->beginNode = loop->endNode = c;
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        feNewFeaturePoint(currentCoverage, &cell->vertex, 'v');
        cell->vertex->x = 60, cell->vertex->y = 5;
        loop->vertices = cell;
        feLinkArcToNodes(loop);
        loop->selected = 1;
        // One subdivision is too few for a closed arc, so the dialog has to raise the stored 1 to
        // 3 when it opens. The first arc was deselected by the run before, and only the loop is
        // selected now.
        feRedistributeSettings.subdivisions = 1;
        {
            zuvtest::IdleScript script({zuvtest::whenShown(216, [] {
                EXPECT_EQ(label(23), "3");
                zuvtest::clickItem(216, 2);
            })});
            EXPECT_FALSE(feRedistributeVerticesDialog());
            EXPECT_TRUE(script.finished());
        }
        feFreeAllCoverages();
    });
}

}  // namespace
