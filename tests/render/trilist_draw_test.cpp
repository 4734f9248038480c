#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/trilist.h"
#include "trilist_builder.h"
#include "render/geometry/trilist_draw.h"
#include "scene_window.h"
#include "support/saved_view.h"
#include "support/surface_fingerprint.h"
#include "toolkit/drawing/draw.h"
#include "view_fixture.h"

namespace {

constexpr double kPi = 3.141592654;

enum Face { kBottom, kTop, kFront, kBack, kLeft, kRight };  // -z, +z, -y, +y, -x, +x

// The unit cube, vertex x + 2y + 4z; each face two triangles wound
// clockwise seen from outside, with the face's diagonal as edge 2.
// Triangles 2f and 2f + 1 make face f.
TriList* cube(int kind) {
    std::vector<Mpoint3> v;
    for (int i = 0; i < 8; ++i) v.push_back({double(i & 1), double((i >> 1) & 1), double((i >> 2) & 1)});
    // Each face's corners counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<TriListTriangle> t;
    for (const auto& q : quads) {
        t.push_back(tri(q[2], q[1], q[0], kind));
        t.push_back(tri(q[0], q[3], q[2], kind));
    }
    return makeList(v, t, true);
}

// The undirected cube edges (vertex pairs) among the drawn segments.
std::multiset<std::pair<int, int>> drawnEdges(const DrawRecorder& r, const TriList* l) {
    std::map<std::pair<double, double>, int> at;
    for (int i = 0; i < l->nverts; ++i) {
        double sx, sy;
        vwWorldToScreen(l->verts[i].x, l->verts[i].y, l->verts[i].z, &sx, &sy);
        at[{sx, sy}] = i;
    }
    std::multiset<std::pair<int, int>> edges;
    for (const DrawnSegment& s : r.segments) {
        const int a = at.at({s.x0, s.y0}), b = at.at({s.x1, s.y1});
        edges.insert({std::min(a, b), std::max(a, b)});
    }
    return edges;
}

std::set<std::pair<int, int>> unique(const std::multiset<std::pair<int, int>>& m) { return {m.begin(), m.end()}; }

}  // namespace

class CubeView : public ::testing::Test {
protected:
    // Seen from above, from the front (-y) and from the right (+x).
    CubeView() : view(30, 40, 1, {-2, 3, -2, 3}) {}
    RenderView view;
};

TEST_F(CubeView, BackFacesAreTheFacesTurnedAway) {
    TriList* l = cube(1);
    dpMarkBackFacingTriangles(l);
    const int hidden[6] = {1, 0, 0, 1, 1, 0};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(l->tris[2 * f].backface, hidden[f]) << f;
        EXPECT_EQ(l->tris[2 * f + 1].backface, hidden[f]) << f;
    }
    // Plan view: the top faces the viewer, the bottom and the edge-on
    // sides do not.
    view.set(0, 90, 1);
    dpMarkBackFacingTriangles(l);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(l->tris[2 * f].backface, f == kTop ? 0 : 1) << f;
    soFreeTriList(&l);
}

TEST_F(CubeView, WithoutAnAngleEveryOutlineIsDrawnFromBothFaces) {
    TriList* l = cube(1);
    for (int t = 0; t < l->ntris; ++t) l->tris[t].backface = t % 2;  // ignored without an angle
    ASSERT_TRUE(dpDrawTriList(l, 7, 0));
    const auto edges = drawnEdges(view.recorder, l);
    EXPECT_EQ(edges.size(), 24u);  // twelve cube edges, each from both faces
    EXPECT_EQ(unique(edges).size(), 12u);
    for (const auto& e : edges) EXPECT_EQ(__builtin_popcount(e.first ^ e.second), 1);  // no diagonal
    EXPECT_EQ(view.recorder.only("color").size(), 1u);
    EXPECT_EQ(view.recorder.only("color")[0].n, 7);
    soFreeTriList(&l);
}

TEST_F(CubeView, SilhouetteEdgesAreDrawnWhereTheKindHidesThem) {
    TriList* l = cube(3);  // no outlines at all
    ASSERT_TRUE(dpDrawTriList(l, -1, 30));
    const std::set<std::pair<int, int>> silhouette = {
        {4, 6}, {6, 7},  // top with back and left
        {0, 1}, {0, 4},  // front with bottom and left
        {1, 3}, {3, 7},  // right with bottom and back
    };
    const auto edges = drawnEdges(view.recorder, l);
    EXPECT_EQ(unique(edges), silhouette);
    EXPECT_EQ(edges.size(), 12u);
    EXPECT_EQ(view.recorder.count("color"), 0);  // -1 keeps the colour
    soFreeTriList(&l);
}

TEST_F(CubeView, AWideAngleLeavesOnlyTheSilhouetteOfTheOutlines) {
    TriList* l = cube(1);
    ASSERT_TRUE(dpDrawTriList(l, -1, 30));  // faces meet at 90 degrees: all kept
    EXPECT_EQ(unique(drawnEdges(view.recorder, l)).size(), 12u);
    view.recorder.clear();
    ASSERT_TRUE(dpDrawTriList(l, -1, 100));  // now the right angles go, silhouettes stay
    EXPECT_EQ(unique(drawnEdges(view.recorder, l)).size(), 6u);
    soFreeTriList(&l);
}

TEST(TriListDraw, NearlyCoplanarFacesShareNoEdgeUnlessOneTurnsAway) {
    const double a = 10 * kPi / 180;
    RenderView view(0, 90, 1, {-2, 3, -2, 3});
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -std::cos(a), std::sin(a)}},
                          {tri(0, 1, 2, 0), tri(1, 0, 3, 0)}, true);
    ASSERT_EQ(l->tris[0].neighbor[0], 2);
    ASSERT_TRUE(dpDrawTriList(l, -1, 30));
    auto shared = [&] {
        int n = 0;
        for (const auto& e : drawnEdges(view.recorder, l))
            if (e == std::make_pair(0, 1)) ++n;
        return n;
    };
    EXPECT_EQ(shared(), 0);
    EXPECT_EQ(l->tris[0].backface, l->tris[1].backface);
    // Looking along the hinge from just above: one face turns away.
    view.set(0, 5, 1);
    view.recorder.clear();
    ASSERT_TRUE(dpDrawTriList(l, -1, 30));
    EXPECT_NE(l->tris[0].backface, l->tris[1].backface);
    EXPECT_EQ(shared(), 2);
    soFreeTriList(&l);
}

TEST(TriListDraw, EdgesByKindAndBackFaces) {
    TriList* l = makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, {tri(0, 1, 2, 2), tri(2, 1, 3, 0)}, true);
    ASSERT_EQ(l->tris[0].neighbor[1], 2);
    EXPECT_EQ(dpiTriListEdges(l, 0, 1.0, false), 1);  // kind 2: edge 0 only
    l->tris[1].backface = 1;
    EXPECT_EQ(dpiTriListEdges(l, 0, 1.0, false), 1);  // no angle: the flags do not count
    EXPECT_EQ(dpiTriListEdges(l, 0, 1.0, true), 3);   // edge 1 is a silhouette
    const int kinds[][2] = {{-3, 7}, {0, 7}, {1, 3}, {2, 1}, {3, 0}, {4, 0}, {9, 0}};
    for (const auto& k : kinds) {
        l->tris[0].kind = k[0];
        EXPECT_EQ(dpiTriListEdges(l, 0, 1.0, false), k[1]) << k[0];
    }
    soFreeTriList(&l);
}

TEST(TriListDraw, SegmentsIgnoredKindsNullListsAndEscape) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    TriList* l = makeList({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {tri(0, 1, 0, 4), tri(1, 2, 1, 4), tri(0, 1, 2, 5)}, true);
    ASSERT_TRUE(dpDrawTriList(l, -1, 0));
    ASSERT_EQ(view.recorder.segments.size(), 2u);
    EXPECT_EQ(view.recorder.segments[0].x0, 0);
    EXPECT_EQ(view.recorder.segments[0].x1, 20);
    EXPECT_EQ(view.recorder.segments[1].y1, 580);
    EXPECT_FALSE(dpDrawTriList(nullptr, 3, 0));

    // Escape after the second triangle: that one is finished, no more.
    static int polls = 0;
    polls = 0;
    rdHooks.gnCheckAbort = [] { return ++polls == 2 ? -1 : 0; };
    view.recorder.clear();
    EXPECT_FALSE(dpDrawTriList(l, -1, 0));
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(view.recorder.segments.size(), 2u);
    soFreeTriList(&l);
}

TEST(TriListDraw, PenCallsOfThePrimitives) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    vwMoveTo3D(1, 2, 99);
    vwLineTo3D(3, 4, -99);
    vwPointMarker3D(5, 6, 0);
    const auto& c = view.recorder.calls;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].op, "move");
    EXPECT_EQ(c[0].a, 2);
    EXPECT_EQ(c[0].b, 596);
    EXPECT_EQ(c[1].op, "line");
    EXPECT_EQ(c[1].a, 6);
    EXPECT_EQ(c[2].op, "marker");
    EXPECT_EQ(c[2].n, 0);
    EXPECT_EQ(c[2].b, 588);
}

// A rolling surface of 40 x 40 squares drawn onto window 0's canvas in an
// oblique view, once without an angle and once with back faces and a
// feature angle, some triangles of each kind and some with a corner out of
// range: every pixel as the drawing layer set it, held to a fingerprint.
TEST(TriListDraw, WireFramesOnTheCanvasKeepTheirPixels) {
    runSceneWindow([](int width, int height) {
        const zuvtest::SavedView savedView;
        constexpr int kSquares = 40;
        std::vector<Mpoint3> v;
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i <= kSquares; ++i)
                v.push_back({i * 2.5, j * 2.5, 9.0 * std::sin(i * 0.31) * std::cos(j * 0.23)});
        std::vector<TriListTriangle> t;
        for (int j = 0; j < kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                const int a = j * (kSquares + 1) + i, n = kSquares + 1;
                const int kind = (i + 3 * j) % 11 == 0 ? (i + j) % 5 - 1 : 1;
                t.push_back(tri(a + n + 1, a + 1, a, kind));
                t.push_back(tri(a, a + n, a + n + 1, kind == 4 ? 4 : 1));
            }
        t.push_back(tri(0, 5, static_cast<int>(v.size()) + 3, 0));
        TriList* l = makeList(v, t, true);
        vwAllocViewMatrices();
        vwView.theta = 30.0;
        vwView.alpha = 40.0;
        vwView.zMagnification = 2.0;
        vwView.planView = 0;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {-10, 110, -20, 90};
        vwSetUpViewMapping();
        drSetWindowBackground(0, 0, -1);
        drClearCanvas();
        EXPECT_TRUE(dpDrawTriList(l, 3, 0.0));
        EXPECT_TRUE(dpDrawTriList(l, 9, 35.0));
        EXPECT_GT(sceneInkIn(0, 0, width, height), 20000);
        std::uint64_t h = 1469598103934665603ULL;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                h ^= scenePixel(x, y);
                h *= 1099511628211ULL;
            }
        EXPECT_EQ(h, 0x1849EE96D12C91A1ULL) << zuvtest::fingerprintText(h) << " on " << width << " x " << height;
        soFreeTriList(&l);
    });
}
