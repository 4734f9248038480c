// The grid frame: a new frame's place in the view, the rotation handle's
// angle, the handles under the cursor, and the dialog's New, Delete, OK and
// Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>
#include <string>

#include "data/grid/grid_frame.h"
#include "ui/grid/frame/grid_frame_edit.h"
#include "platform/gdi/gdi.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 227;

// The plan view showing x 0..300 and y 0..150.
void planView() {
    ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
    ASSERT_EQ(drSelectCanvas(0, -1), 0);
    ASSERT_TRUE(vwAllocViewMatrices());
    vwSetPlanView();
    vwBuildViewMatrix();
    vwView.viewWindow = ViewWindow{0, 300, 0, 150};
    vwSetUpViewMapping();
    vwView.viewWindow = ViewWindow{0, 300, 0, 150};
    const double white[3] = {1, 1, 1};
    drSetWindowBackgroundRGB(white, 0, -1);
    drClearCanvas();
}

void withView(const std::function<void()>& body) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runInToolkit([&] {
        planView();
        body();
        gdDeleteGridFrame();
        vwFreeViewMatrices();
    });
}

}  // namespace

TEST(GridFrame, RotationHandleAngleByQuadrant) {
    struct Case {
        double dx, dy, angle;
    };
    const Case cases[] = {{1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 5, 30}, {5, 0, 30}};
    for (const Case& c : cases) EXPECT_NEAR(gdiGridFrameRotationAngle(c.dx, c.dy, 30), c.angle, 1e-6) << c.dx << "," << c.dy;
}

TEST(GridFrame, NewCoversTheMiddleOfTheView) {
    withView([] {
        const GridFrame f = gdiNewGridFrameValues();
        EXPECT_NEAR(f.originX, 50.01, 1e-9);
        EXPECT_NEAR(f.originY, 25.005, 1e-9);
        EXPECT_NEAR(f.lengthX, 200.1, 1e-9);
        EXPECT_NEAR(f.lengthY, 100.05, 1e-9);
        EXPECT_NEAR(f.height, 60.03, 1e-9);
        EXPECT_EQ(f.angle, 0.0);
        EXPECT_EQ(f.shown, 1);
        EXPECT_EQ(f.line.colour, 13);
    });
}

TEST(GridFrame, HandlesUnderTheCursor) {
    withView([] {
        gridFrame = new GridFrame(gdiNewGridFrameValues());
        gridFrame->handles = 1;
        POINT p[9];
        gdiGetGridFrameScreenPoints(p);
        struct Case {
            int x, y, code;
        };
        const POINT mid01{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
        const Case cases[] = {
            {p[0].x + 3, p[0].y - 2, 0}, {p[2].x, p[2].y, 2},  {mid01.x, mid01.y + 5, 4},
            {p[8].x + 4, p[8].y, kGridFrameRotation}, {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2, kGridFrameInside},
        };
        for (const Case& c : cases) {
            int code = -1;
            EXPECT_TRUE(gdiFindGridFrameHandle(c.x, c.y, &code)) << c.code;
            EXPECT_EQ(code, c.code);
        }
        int code = -1;
        EXPECT_FALSE(gdiFindGridFrameHandle(p[0].x - 40, p[0].y + 40, &code));
    });
}

TEST(GridFrame, DialogNewOkDeleteAndCancel) {
    withView([] {
        // New, then OK: the frame stays, without its handles.
        std::string picture;
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 27); }),
                                        zuvtest::whenShown(kDialog, [&] {
                                            // The window's canvas has its final size only now: paint
                                            // it white and the frame over it for the picture.
                                            drSelectCanvas(0, -1);
                                            const double white[3] = {1, 1, 1};
                                            drSetWindowBackgroundRGB(white, 0, -1);
                                            drClearCanvas();
                                            gdDrawGridFrame(0);
                                            picture = zuvtest::savePng(tkGetWindowHandle(0), "grid-frame");
                                            zuvtest::clickItem(kDialog, 1);
                                        })});
            gdGridFrameDialog();
        }
        ASSERT_NE(gridFrame, nullptr);
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(gridFrame->handles, 0);
        const GridFrame before = *gridFrame;
        // Delete, then Cancel: the frame comes back as it was.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 28); }),
                                        zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
            gdGridFrameDialog();
        }
        ASSERT_NE(gridFrame, nullptr);
        EXPECT_EQ(gridFrame->originX, before.originX);
        EXPECT_EQ(gridFrame->lengthY, before.lengthY);
        EXPECT_EQ(gridFrame->handles, 0);
        // A typed angle and an arrow reach the frame on OK.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::typeInto(kDialog, 21, "30"); }),
                                        zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 22); }),
                                        zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 1); })});
            gdGridFrameDialog();
        }
        EXPECT_DOUBLE_EQ(gridFrame->angle, 31.0);
        // Without a frame, New then Cancel leaves none.
        gdDeleteGridFrame();
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 27); }),
                                        zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 2); })});
            gdGridFrameDialog();
        }
        EXPECT_EQ(gridFrame, nullptr);
    });
}

namespace {

// Steps of a drag in the graphics window while the dialog waits: the dialog
// is first put aside (presses over it would be its own), then the press,
// two moves and the release, each taken when the program polls.
std::vector<std::function<bool()>> dragSteps(POINT from, POINT to) {
    const POINT mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    return {zuvtest::whenShown(kDialog,
                               [] {
                                   RECT r{};
                                   HWND dialog = tkGetWindowHandle(kDialog);
                                   GetWindowRect(dialog, &r);
                                   MoveWindow(dialog, 4000, 4000, r.right - r.left, r.bottom - r.top, TRUE);
                               }),
            [from] {
                HWND w = tkGetWindowHandle(0);
                return zuvtest::injectMove(w, from.x, from.y) &&
                       zuvtest::injectButton(w, from.x, from.y, zuvtest::kLeft, true);
            },
            [mid] { return zuvtest::injectMove(tkGetWindowHandle(0), mid.x, mid.y); },
            [to] { return zuvtest::injectMove(tkGetWindowHandle(0), to.x, to.y); },
            [to] { return zuvtest::injectButton(tkGetWindowHandle(0), to.x, to.y, zuvtest::kLeft, false); }};
}

// The dialog over a new frame (or the one there, kept) with a drag from a
// point of its handles by delta pixels, then OK.
GridFrame dragInDialog(const std::function<POINT(const POINT*)>& from, POINT delta, bool keep = false) {
    if (!keep || !gridFrame) {
        gdDeleteGridFrame();
        gridFrame = new GridFrame(gdiNewGridFrameValues());
    }
    gridFrame->handles = 1;
    POINT p[9];
    gdiGetGridFrameScreenPoints(p);
    const POINT start = from(p);
    std::vector<std::function<bool()>> steps = dragSteps(start, POINT{start.x + delta.x, start.y + delta.y});
    steps.push_back(zuvtest::whenShown(kDialog, [] { zuvtest::clickItem(kDialog, 1); }));
    zuvtest::IdleScript script(std::move(steps));
    gdGridFrameDialog();
    return gridFrame ? *gridFrame : GridFrame{};
}

}  // namespace

// Dragging the inside moves the frame by the world distance of the drag; a
// corner drag moves that corner only; an edge drag one side; a corner
// dragged past the opposite side leaves the frame as it was.
TEST(GridFrame, DragsMoveAndResize) {
    withView([] {
        const GridFrame start = gdiNewGridFrameValues();
        const double unit = vwPixelToWorldX(1) - vwPixelToWorldX(0);
        struct Case {
            const char* what;
            std::function<POINT(const POINT*)> from;
            POINT delta;
            double originX, originY, lengthX, lengthY;
        };
        auto inside = [](const POINT* p) { return POINT{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2}; };
        auto corner2 = [](const POINT* p) { return p[2]; };
        auto edge5 = [](const POINT* p) { return POINT{(p[1].x + p[2].x) / 2, (p[1].y + p[2].y) / 2}; };
        const Case cases[] = {
            {"move", inside, {60, 0}, start.originX + 60 * unit, start.originY, start.lengthX, start.lengthY},
            {"corner outward", corner2, {40, -20}, start.originX, start.originY, start.lengthX + 40 * unit,
             start.lengthY + 20 * unit},
            {"right edge inward", edge5, {-30, 0}, start.originX, start.originY, start.lengthX - 30 * unit,
             start.lengthY},
            {"corner past the far side", corner2, {-2000, 0}, start.originX, start.originY, start.lengthX,
             start.lengthY},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const GridFrame f = dragInDialog(c.from, c.delta);
            const double tolerance = 1.01 * unit;  // a pixel's rounding
            EXPECT_NEAR(f.originX, c.originX, tolerance);
            EXPECT_NEAR(f.originY, c.originY, tolerance);
            EXPECT_NEAR(f.lengthX, c.lengthX, tolerance);
            EXPECT_NEAR(f.lengthY, c.lengthY, tolerance);
            EXPECT_EQ(f.angle, 0.0);
        }
    });
}

// The rotation handle dragged to the diagonal up and right of the origin
// turns the frame to 45 degrees.
TEST(GridFrame, DragOfTheRotationHandleTurnsTheFrame) {
    withView([] {
        gdDeleteGridFrame();
        gridFrame = new GridFrame(gdiNewGridFrameValues());
        gridFrame->handles = 1;
        POINT p[9];
        gdiGetGridFrameScreenPoints(p);
        const POINT delta{p[0].x + 120 - p[8].x, p[0].y - 120 - p[8].y};
        const GridFrame turned = dragInDialog([](const POINT* q) { return q[8]; }, delta, true);
        EXPECT_NEAR(turned.angle, 45.0, 1.0);
    });
}
