// The thin quads that stand for shell edges in a ray-traced picture: four
// pixels wide across each screen axis the edge runs along, in the screen
// plane of the current view.
#include <gtest/gtest.h>

#include <cmath>

#include "render/geometry/edge_quad.h"
#include "render/view/view.h"
#include "../view_fixture.h"

namespace {

// A point's view-space position.
void toView(const double* p, double out[3]) {
    // vwTransformXYZ writes the view coordinates over what it is given, so the point is copied
    // first and the caller's array stays in world coordinates.
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    vwTransformXYZ(&out[0], &out[1], &out[2]);
}

TEST(EdgeQuad, WidenedAcrossTheScreenAxesTheEdgeRunsAlong) {
    RenderView view(0.0, 90.0, 1.0, {0, 100, 0, 100});
    // Taking the difference of two screen positions cancels the offset of the window mapping and
    // leaves the signed world length of four pixels.
    const double fourX = vwScreenToWorldX(4) - vwScreenToWorldX(0);
    const double fourY = vwScreenToWorldY(4) - vwScreenToWorldY(0);
    // With a zero step the corner checks below would pass without showing that anything was
    // widened.
    ASSERT_NE(fourX, 0.0);
    ASSERT_NE(fourY, 0.0);
    struct Case {
        const char* what;
        double p1[3], p2[3];
    };
    const Case cases[] = {
        {"horizontal on screen", {10, 10, 0}, {50, 10, 0}},
        {"vertical on screen", {10, 10, 0}, {10, 60, 0}},
        {"diagonal", {10, 10, 0}, {40, 70, 3}},
        {"end-on", {20, 20, 0}, {20, 20, 5}},
    };
    for (const Case& c : cases) {
        double a[3], b[3];
        toView(c.p1, a);
        toView(c.p2, b);
        // An edge running along one screen axis is widened across the other, so a difference in
        // view y decides the shift in x. The diagonal gets both shifts, the end-on edge neither.
        const bool acrossX = std::fabs(a[1] - b[1]) >= 0.001;  // the edge runs along screen y
        const bool acrossY = std::fabs(a[0] - b[0]) >= 0.001;
        double quad[12];
        rtBuildEdgeQuad(c.p1, c.p2, quad);
        // The first two corners are plain copies of the ends and must match exactly. The other two
        // go into view space and back, hence the tolerance there.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(quad[k], c.p1[k]) << c.what;
            EXPECT_EQ(quad[3 + k], c.p2[k]) << c.what;
        }
        // The quad goes round its outline: p1, p2, the partner of p2 at 6, then the partner of p1
        // at 9.
        double q2[3], q1[3];
        toView(quad + 6, q2);
        toView(quad + 9, q1);
        const double ox = acrossX ? fourX : 0.0, oy = acrossY ? fourY : 0.0;
        EXPECT_NEAR(q2[0], b[0] + ox, 1e-9) << c.what;
        EXPECT_NEAR(q2[1], b[1] + oy, 1e-9) << c.what;
        EXPECT_NEAR(q2[2], b[2], 1e-9) << c.what << ": the view depth is kept";
        EXPECT_NEAR(q1[0], a[0] + ox, 1e-9) << c.what;
        EXPECT_NEAR(q1[1], a[1] + oy, 1e-9) << c.what;
        EXPECT_NEAR(q1[2], a[2], 1e-9) << c.what;
    }
    // Which cases widen along which axis, as the view shows them.
    double a[3], b[3];
    const double h1[3] = {10, 10, 0}, h2[3] = {50, 10, 0};
    toView(h1, a);
    toView(h2, b);
    EXPECT_LT(std::fabs(a[1] - b[1]), 0.001) << "the horizontal edge is horizontal on screen";
    const double e1[3] = {20, 20, 0}, e2[3] = {20, 20, 5};
    double quad[12];
    rtBuildEdgeQuad(e1, e2, quad);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(quad[9 + k], e1[k], 1e-9) << "end-on: the corners come back as they went";
        EXPECT_NEAR(quad[6 + k], e2[k], 1e-9);
    }
}

TEST(EdgeQuad, FollowsTheView) {
    RenderView view(0.0, 90.0, 1.0, {0, 100, 0, 100});
    const double p1[3] = {10, 10, 0}, p2[3] = {40, 70, 3};
    double before[12], zoomed[12], turned[12];
    rtBuildEdgeQuad(p1, p2, before);
    // Changing the window alone does not reach the screen mapping; vwSetUpViewMapping has to run
    // before the next quad is built.
    vwView.viewWindow = {0, 50, 0, 50};
    vwSetUpViewMapping();
    rtBuildEdgeQuad(p1, p2, zoomed);
    view.set(30.0, 40.0, 1.0);
    rtBuildEdgeQuad(p1, p2, turned);
    double zoomShift = 0, turnShift = 0;
    // Numbers 0 to 5 are the unchanged ends and would add nothing to either sum.
    for (int k = 6; k < 12; ++k) {
        zoomShift += std::fabs(zoomed[k] - before[k]);
        turnShift += std::fabs(turned[k] - zoomed[k]);
    }
    EXPECT_GT(zoomShift, 1e-6) << "four pixels cover less of the world after a zoom";
    EXPECT_GT(turnShift, 1e-6);
}

}  // namespace
