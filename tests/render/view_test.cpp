/*
 * Checks the view code from the matrix up to the settings hooks: world points become view
 * positions, then pixels, and come back through the inverse, plane reads or picking. Most tests
 * build a RenderView, which sets the angles, the window and a canvas of 800 by 600 unless told
 * otherwise, and restores the view when it goes out of scope. The view state is global, so flags,
 * matrix and mapping have to be brought up to date after the angles or the window change. Tests
 * that replace the grid header, the mesh node list or the ortho mode put them back themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/common/settings_hooks.h"
#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "render/render_hooks.h"
#include "render/scene/drawing_grid_options.h"
#include "foundation/trilist.h"
#include "render/view/view_options.h"
#include "view_fixture.h"
#include "app/settings/settings.h"

namespace {

// Expected positions need this rounding. In the front view an exact pi would shift the point (1e3,
// 2e3, 3e2) by about 4e-7, more than the 3e-7 allowed for it.
constexpr double kViewPi = 3.141592654;

struct ViewCase {
    const char* name;
    double theta, alpha, zMagnification;
};

const ViewCase kViews[] = {
    {"plan", 0.0, 90.0, 1.0},      {"front", 0.0, 0.0, 1.0},        {"side", 90.0, 0.0, 1.0},
    {"oblique", 30.0, 40.0, 2.0},  {"steep", 200.0, -30.0, -0.5},   {"stretched plan", 0.0, 90.0, 3.0},
};

const double kPoints[][3] = {{0, 0, 0}, {10.5, -3.25, 7}, {-250, 120, -40}, {1e3, 2e3, 3e2}};

// The view-space position by the closed form of S(1,1,m) Rz(theta) Rx(90 - alpha).
void closedForm(const ViewCase& v, const double* p, double* out) {
    // The tilt t is 0 in plan view, where the turned y passes through and z becomes depth. In the
    // front view t is 90 degrees, so the magnified z points up and the depth is -y.
    const double th = v.theta * kViewPi / 180.0, t = (90.0 - v.alpha) * kViewPi / 180.0;
    const double x1 = p[0] * std::cos(th) + p[1] * std::sin(th);
    const double y1 = p[1] * std::cos(th) - p[0] * std::sin(th);
    const double z1 = v.zMagnification * p[2];
    out[0] = x1;
    out[1] = y1 * std::cos(t) + z1 * std::sin(t);
    out[2] = z1 * std::cos(t) - y1 * std::sin(t);
}

}  // namespace

TEST(ViewMatrix, MatchesTheClosedFormAndRoundTripsThroughTheScreen) {
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        RenderView view(c.theta, c.alpha, c.zMagnification, {-300, 1200, -300, 2200});
        ASSERT_TRUE(vwInvertViewMatrix());
        for (const auto& p : kPoints) {
            double expected[3], v[3] = {p[0], p[1], p[2]};
            closedForm(c, p, expected);
            vwTransformPoint(v);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], expected[i], 1e-9 * (1 + std::fabs(expected[i])));

            // world -> screen -> world: the screen point with the view depth
            // goes back through the inverse.
            double sx, sy;
            vwProjectPoint(p, &sx, &sy);
            // A pixel holds two coordinates, so the depth comes from the transformed point;
            // without it the way back would be a whole line of points.
            double back[3] = {vwScreenToWorldX(sx), vwScreenToWorldY(sy), v[2]};
            vwUntransformPoint(back);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-9 * (1 + std::fabs(p[i])));

            // The x, y, z forms agree with the point forms.
            double wx, wy;
            vwWorldToScreen(p[0], p[1], p[2], &wx, &wy);
            EXPECT_NEAR(wx, sx, 1e-9 * (1 + std::fabs(sx)));
            EXPECT_NEAR(wy, sy, 1e-9 * (1 + std::fabs(sy)));
        }
    }
}

TEST(ViewMatrix, PlanFrontAndSideViewsIgnoreTheHiddenAxis) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    double a[2], b[2];
    vwWorldToScreen(12, 34, 0, &a[0], &a[1]);
    vwWorldToScreen(12, 34, 999, &b[0], &b[1]);
    // Exact equality holds because the tilt is 0 here and its sine is exactly 0, which removes z
    // altogether.
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);

    // With pi taken as 3.141592654 a right angle's cosine is about 2e-10,
    // so the hidden axis moves the point by that share of its coordinate.
    const double tol = 1e-6;
    view.set(0, 0, 2);  // front: x across, z times the magnification up
    vwWorldToScreen(12, 34, 5, &a[0], &a[1]);
    vwWorldToScreen(12, -800, 5, &b[0], &b[1]);
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
    EXPECT_NEAR(a[0], vwWorldToScreenX(12), tol);
    EXPECT_NEAR(a[1], vwWorldToScreenY(10), tol);

    view.set(90, 0, 1);  // side: y across
    vwWorldToScreen(-7, 34, 5, &a[0], &a[1]);
    vwWorldToScreen(500, 34, 5, &b[0], &b[1]);
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[0], vwWorldToScreenX(34), tol);
    EXPECT_NEAR(a[1], vwWorldToScreenY(5), tol);
}

TEST(ViewMatrix, NegativeMagnificationMirrorsTheFrontViewAndStaysInvertible) {
    RenderView view(0, 0, -1, {0, 400, -150, 150});
    double up[2], down[2];
    vwWorldToScreen(10, 0, 20, &up[0], &up[1]);
    vwWorldToScreen(10, 0, -20, &down[0], &down[1]);
    EXPECT_NEAR(up[1], vwWorldToScreenY(-20), 1e-9);
    EXPECT_NEAR(down[1], vwWorldToScreenY(20), 1e-9);
    // The determinant of the matrix is the magnification, -1 here, so mirroring does not make it
    // singular.
    EXPECT_TRUE(vwInvertViewMatrix());
}

TEST(ViewMapping, WidensTheWindowToTheCanvasAspect) {
    struct Case {
        int w, h;
        ViewWindow in, out;
    };
    // The window grows about its centre in the direction that is too small. On 1000 by 500 the
    // aspect is 2, so a width of 100 becomes 200 about 50, giving -50 to 150. The last case needs
    // a width of 400 for its height of 300, giving -150 to 250.
    const Case cases[] = {
        {1000, 500, {0, 100, 0, 100}, {-50, 150, 0, 100}},
        {500, 1000, {0, 100, 0, 100}, {0, 100, -50, 150}},
        {800, 600, {0, 400, 0, 300}, {0, 400, 0, 300}},
        {800, 600, {0, 100, 0, 300}, {-150, 250, 0, 300}},
    };
    for (const Case& c : cases) {
        RenderView view(0, 90, 1, c.in, c.w, c.h);
        const ViewWindow& vw = vwView.viewWindow;
        EXPECT_NEAR(vw.xMin, c.out.xMin, 1e-9);
        EXPECT_NEAR(vw.xMax, c.out.xMax, 1e-9);
        EXPECT_NEAR(vw.yMin, c.out.yMin, 1e-9);
        EXPECT_NEAR(vw.yMax, c.out.yMax, 1e-9);
        // The window's corners land on the canvas corners.
        EXPECT_NEAR(vwWorldToScreenX(vw.xMin), 0, 1e-9);
        EXPECT_NEAR(vwWorldToScreenX(vw.xMax), c.w, 1e-9);
        // Screen y grows downwards, so the lower edge of the window lies at the canvas height.
        EXPECT_NEAR(vwWorldToScreenY(vw.yMin), c.h, 1e-9);
        EXPECT_NEAR(vwWorldToScreenY(vw.yMax), 0, 1e-9);
    }
}

TEST(ViewMapping, APointWindowGetsFiniteScalesAndNoCanvasLeavesTheMappingAlone) {
    {
        // The inner block puts the view back before the next one is built. Dividing by a window of
        // no size would give an infinite scale, yet the middle of the canvas, pixel 400, must
        // still read as x 5.
        RenderView view(0, 90, 1, {5, 5, 7, 7});
        EXPECT_TRUE(std::isfinite(vwView.xScale));
        EXPECT_TRUE(std::isfinite(vwView.yScale));
        EXPECT_GT(vwView.xScale, 0);
        EXPECT_LT(vwView.yScale, 0);
        EXPECT_NEAR(vwScreenToWorldX(400), 5, 1e-6);
    }
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    const double xScale = vwView.xScale, yOffset = vwView.yOffset;
    // With no canvas width there is no scale to compute, so the old mapping has to stay even
    // though the window changes.
    view.recorder.width = 0;
    vwView.viewWindow = {0, 10, 0, 10};
    vwSetUpViewMapping();
    EXPECT_EQ(vwView.xScale, xScale);
    EXPECT_EQ(vwView.yOffset, yOffset);
}

TEST(ViewMapping, StartWindowFollowsTheCanvasAspect) {
    RenderView view(0, 90, 1, {0, 1, 0, 1});
    vwInitViewWindow();
    // The height follows from the width: 1000 * 600 / 800 = 750.
    EXPECT_EQ(vwView.viewWindow.xMax, 1000);
    EXPECT_EQ(vwView.viewWindow.yMax, 750);
    EXPECT_EQ(vwView.zMin, 0);
    EXPECT_EQ(vwView.zMax, 1);
}

TEST(PlaneViews, PixelsReadAsThePlaneOfTheView) {
    // 2 pixels per unit: points on half units land on whole pixels.
    RenderView view(0, 0, 1, {0, 400, 0, 300});
    struct Case {
        double theta, alpha, mag;
        double world[3];
    };
    // The hidden coordinate is 0 in each case, since a pixel cannot hold it and reading gives 0
    // for it. In the magnified case z 12 shows at height 24, pixel 552, and reading has to divide
    // by 2 again.
    const Case cases[] = {
        {0, 0, 1, {10.5, 0, 20}},     // front: x and z
        {0, 0, 2, {-3, 0, 12}},       // front, magnified
        {90, 0, 1, {0, 33.5, -7}},    // side: y and z
        {0, 90, 1, {12.5, 44, 0}},    // plan
    };
    for (const Case& c : cases) {
        view.set(c.theta, c.alpha, c.mag);
        double sx, sy;
        vwWorldToScreen(c.world[0], c.world[1], c.world[2], &sx, &sy);
        double p[3];
        // The casts drop fractions, so only points on whole pixels survive the round trip.
        vwScreenToWorld(static_cast<int>(sx), static_cast<int>(sy), p);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(p[i], c.world[i]);
    }
    // An oblique view reads the pixel as the plan, at z 0.
    view.set(30, 40, 1);
    double p[3];
    vwScreenToWorld(21, 560, p);
    EXPECT_DOUBLE_EQ(p[0], 10.5);
    EXPECT_DOUBLE_EQ(p[1], 20);
    EXPECT_EQ(p[2], 0);
}

TEST(PlaneViews, SnappingRoundsHalvesAwayFromZeroAndMovesThePixel) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    // These values give 100 pixels per unit: 1499 reads as 14.99 and 1500 as -15. In steps of 10
    // that is 1.499 and -1.5, which round to 1 and -2.
    vwView.xScale = 100;
    vwView.xOffset = 0;
    vwView.yScale = -100;
    vwView.yOffset = 0;
    drawingGrid.snapToGrid = 1;
    drawingGrid.spacing = 10;
    double p[3];
    vwScreenToWorld(1499, 1500, p);  // x 14.99, y -15.0
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], -20);
    EXPECT_EQ(p[2], 0);
    int pixel[2] = {1499, 1500};
    vwSnapScreenPoint(pixel, p);
    EXPECT_EQ(pixel[0], 1000);
    EXPECT_EQ(pixel[1], 2000);
    drawingGrid.snapToGrid = 0;
    vwScreenToWorld(1499, 1500, p);
    EXPECT_DOUBLE_EQ(p[0], 14.99);
}

TEST(Picking, PointOnAPlaneThroughThePixel) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    double p[3];
    // The four numbers are a, b, c and d of ax + by + cz + d = 0, so this is the plane z = 0, and
    // the -5 further down gives z = 5.
    ASSERT_TRUE(vwPickPointOnPlane(21, 560, 0, 0, 1, 0, p));
    EXPECT_NEAR(p[0], 10.5, 1e-9);
    EXPECT_NEAR(p[1], 20, 1e-9);
    EXPECT_NEAR(p[2], 0, 1e-9);
    EXPECT_FALSE(vwPickPointOnPlane(21, 560, 1, 0, 0, 0, p));  // plane x = 0 is parallel to the ray

    // Tilted: the picked point lies on z = 5 and projects back onto the pixel.
    view.set(30, 40, 2);
    ASSERT_TRUE(vwPickPointOnPlane(300, 200, 0, 0, 1, -5, p));
    EXPECT_NEAR(p[2], 5, 1e-9);
    double sx, sy;
    vwProjectPoint(p, &sx, &sy);
    EXPECT_NEAR(sx, 300, 1e-6);
    EXPECT_NEAR(sy, 200, 1e-6);
}

TEST(Picking, SolvingZForAViewYFailsInPlanView) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    // The failing call must leave this value as it is; in plan view the view y does not depend on
    // z.
    double z = 123;
    unsigned char failed = 0;
    vwSolveZForViewY(5, 6, 7, &z, &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(z, 123);

    view.set(30, 40, 2);
    vwSolveZForViewY(5, 6, 17.5, &z, &failed);
    // The flag is still 1 from the call before, so this also shows that success clears it. Here x
    // and y give about 1.73 of the 17.5 and each unit of z adds about 1.53, so z is about 10.29.
    ASSERT_EQ(failed, 0);
    double p[3] = {5, 6, z};
    vwTransformPoint(p);
    EXPECT_NEAR(p[1], 17.5, 1e-9);
}

TEST(Normals, RotationAccountsForTheMagnificationAndRestoresTheMatrix) {
    RenderView view(30, 40, 2, {0, 400, 0, 300});
    // Indices 1 to 4 are in use; row and column 0 are skipped.
    double before[5][5];
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) before[i][j] = vwView.viewMatrix[i][j];

    // (1, 0, 1) under a z stretch of 2 is parallel to (2, 0, 1).
    double n[3] = {1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
    vwRotateNormal(n);
    // At magnification 1 the matrix is a pure rotation, so it can turn the corrected normal
    // directly. A normal's z is divided by the stretch where a point's is multiplied, which keeps
    // it at right angles to the surface.
    view.set(30, 40, 1);
    double expected[3] = {2 / std::sqrt(5.0), 0, 1 / std::sqrt(5.0)};
    vwTransformPoint(expected);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], expected[i], 1e-12);

    view.set(30, 40, 2);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(vwView.viewMatrix[i][j], before[i][j]);
    vwView.zMin = 3;
    vwView.zMax = 3 + 1200;
    EXPECT_NEAR(vwGetViewDiagonal(), 1300, 1e-9);  // 400 x 300 x 1200: 500, 1200, 1300
}

TEST(GridFrames, RotatedFrameRoundTripsAndTriListsMove) {
    GridHeader saved = gd2DGrid;
    gd2DGrid = {};
    gd2DGrid.originX = 100;
    gd2DGrid.originY = 50;
    gd2DGrid.originZ = -10;
    gd2DGrid.angle = 30;
    const double a = 30 * kViewPi / 180;
    double gx, gy, gz;
    // Relative to the grid origin the point is (10, 10, 15); turned by -30 degrees it becomes
    // about (13.66, 3.66, 15).
    vwWorldToGridFrame(110, 60, 5, &gx, &gy, &gz, 0);
    EXPECT_NEAR(gx, 10 * std::cos(a) + 10 * std::sin(a), 1e-12);
    EXPECT_NEAR(gy, 10 * std::cos(a) - 10 * std::sin(a), 1e-12);
    EXPECT_NEAR(gz, 15, 1e-12);
    double x, y, z;
    vwGridFrameToWorld(gx, gy, gz, &x, &y, &z, 0);
    EXPECT_NEAR(x, 110, 1e-9);
    EXPECT_NEAR(y, 60, 1e-9);
    EXPECT_NEAR(z, 5, 1e-12);

    TriList* list = soInitTriList();
    list->nverts = 1;
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3)));
    list->verts[0] = {1, 0, 2};
    soComputeTriListBounds(list);
    // Brings the box up to date along with the vertices, unlike soScaleTriList and
    // soTranslateTriList, which leave it stale.
    vwTriListGridFrameToWorld(list, 0);
    EXPECT_NEAR(list->verts[0].x, 100 + std::cos(a), 1e-12);
    EXPECT_NEAR(list->verts[0].y, 50 + std::sin(a), 1e-12);
    EXPECT_NEAR(list->verts[0].z, -8, 1e-12);
    EXPECT_NEAR(list->bmin[0], list->verts[0].x, 1e-12);
    EXPECT_NEAR(list->bmax[2], -8, 1e-12);
    soFreeTriList(&list);
    gd2DGrid = saved;
}

TEST(MeshNodes, CachedScreenPositionsAreRoundedAndHeldInSixteenBits) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    MeshNode nodes[3] = {};
    nodes[0].x = 10.3;
    nodes[0].y = 20.2;
    nodes[1].x = 1e6;  // far right and below: held at the range's ends
    nodes[1].y = -1e6;
    nodes[2].x = -1e6;
    nodes[0].next = &nodes[1];
    nodes[1].next = &nodes[2];
    MeshNode* const saved = me2DMesh.nodes.first;
    me2DMesh.nodes.first = &nodes[0];
    vwProjectScreenPositions();
    // The list head is put back before the test ends, because the nodes live on its stack.
    me2DMesh.nodes.first = saved;
    EXPECT_EQ(nodes[0].screenX, 21);   // 20.6 rounds up
    EXPECT_EQ(nodes[0].screenY, 560);  // 600 - 40.4 = 559.6
    // The true position is about 2e6 pixels, which does not fit in 16 bits; holding it at the end
    // keeps it on the correct side of the canvas.
    EXPECT_EQ(nodes[1].screenX, 32767);
    EXPECT_EQ(nodes[1].screenY, 32767);
    EXPECT_EQ(nodes[2].screenX, -32768);
}

TEST(StandardViews, SetAnglesFlagsAndTheMatrix) {
    RenderView view(10, 20, 1, {0, 400, 0, 300});
    vwView.lastObliqueTheta = 0;
    vwView.lastObliqueAlpha = 90;
    vwSetObliqueView();  // a last oblique view that is the plan view sets the plan flag
    EXPECT_EQ(vwView.planView, 1);
    vwSetFrontView();
    EXPECT_EQ(vwView.frontView, 1);
    EXPECT_EQ(vwView.planView, 0);
    double p[3] = {1, 2, 3};
    vwTransformPoint(p);
    EXPECT_NEAR(p[1], 3, 1e-9);
    vwSetSideView();
    EXPECT_EQ(vwView.sideView, 1);
    EXPECT_EQ(vwView.frontView, 0);
    vwSetPlanView();
    EXPECT_EQ(vwView.planView, 1);
    EXPECT_EQ(vwView.theta, 0);
    EXPECT_EQ(vwView.alpha, 90);
}

TEST(PreviousView, SwapExchangesTheViewAndAsksForARedraw) {
    RenderView view(0, 0, 2, {0, 400, 0, 300});  // front view
    // Static, so that the lambda below can reach it without a capture; cleared because it outlives
    // one run of the test.
    static std::vector<int> redraws;
    redraws.clear();
    rdHooks.tkRequestRedraw = [](int w) {
        redraws.push_back(w);
        return 0;
    };
    vwView.zMin = -5;
    vwView.zMax = 9;
    // Takes the copy before the view changes, so the later swap has the front view to return to.
    vwSavePreviousView();
    vwView.theta = 30;
    vwView.alpha = 40;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    vwView.viewWindow = {100, 500, 100, 400};
    vwSetUpViewMapping();

    vwSwapPreviousView();
    EXPECT_EQ(vwView.theta, 0);
    EXPECT_EQ(vwView.alpha, 0);
    EXPECT_EQ(vwView.zMagnification, 2);
    EXPECT_EQ(vwView.viewWindow.xMin, 0);
    EXPECT_EQ(vwView.zMin, -5);
    EXPECT_EQ(vwView.frontView, 1);
    EXPECT_EQ(vwView.previousView.theta, 30);
    EXPECT_EQ(vwView.previousView.viewWindow.xMin, 100);
    EXPECT_EQ(redraws, std::vector<int>{0});
    double p[3] = {1, 2, 3};
    vwTransformPoint(p);
    EXPECT_NEAR(p[1], 6, 1e-9);  // the matrix follows the restored view

    vwSwapPreviousView();  // back to the oblique view: the front flag goes with it
    EXPECT_EQ(vwView.theta, 30);
    EXPECT_EQ(vwView.frontView, 0);
    EXPECT_EQ(vwView.sideView, 0);
}

TEST(PreviousView, OrthoModeReturnsToThePreviousPlane) {
    RenderView view(0, 90, 1, {0, 400, 0, 300});
    // Columns, then layers: the column is the previous plane.
    orthoMode = 1;
    // Stepping along axis 3 and then axis 1 leaves 1 current and 3 previous; the swap below
    // exchanges the two.
    orStepOrthoSlice(orButtonOfAxis(3), 1);
    orStepOrthoSlice(orButtonOfAxis(1), 1);
    ASSERT_EQ(orGetPreviousSliceAxis(), 3);
    vwView.theta = 0;
    vwView.previousView.theta = 45;
    vwSwapPreviousView();
    EXPECT_EQ(orthoDirection, 3);
    EXPECT_EQ(orGetPreviousSliceAxis(), 1);
    // Resets the global ortho state, so that later tests do not start in this mode.
    orthoMode = 0;
    orthoDirection = 1;
    orForgetSliceNumbers();
}

TEST(SettingsHooks, LoadAndApplyTheStoredView) {
    RenderView view(30, 40, 2, {0, 400, 0, 300});
    gsConnectSettings();
    ASSERT_TRUE(gsSettingsHooks.loadView && gsSettingsHooks.applyView && gsSettingsHooks.setGeometricTolerances);
    vwView.lastObliqueTheta = 12;
    vwView.previousView.zMagnification = 4;
    StoredView stored;
    gsSettingsHooks.loadView(&stored);
    EXPECT_EQ(stored.theta, 30);
    EXPECT_EQ(stored.zMagnification, 2);
    EXPECT_EQ(stored.xMax, 400);
    EXPECT_EQ(stored.lastObliqueTheta, 12);
    EXPECT_EQ(stored.previousZMagnification, 4);

    // The fields not set here keep the loaded view's values. The new x range is 400 wide like the
    // old one, so it fits the canvas aspect and is not widened.
    stored.theta = 90;
    stored.alpha = 0;
    stored.sideView = 1;
    stored.planView = 0;
    stored.xMin = -100;
    stored.xMax = 300;
    stored.zMagnification = 3;
    gsSettingsHooks.applyView(&stored);
    EXPECT_EQ(vwView.sideView, 1);
    EXPECT_EQ(vwView.viewWindow.xMin, -100);
    double p[3] = {1, 2, 3};
    vwTransformPoint(p);  // side view, magnified 3
    EXPECT_NEAR(p[0], 2, 1e-9);
    EXPECT_NEAR(p[1], 9, 1e-9);
    EXPECT_NEAR(vwWorldToScreenX(-100), 0, 1e-9);

    gsSettingsHooks.setGeometricTolerances(1e-9, 1e-10);
    EXPECT_EQ(gmTolerance, 1e-9);
    EXPECT_EQ(gmZTolerance, 1e-10);
    // Default hooks again, so that later tests do not find the connection made here.
    gsSettingsHooks = SettingsHooks();
}
