// The grid frame: a new frame's place in the view, the rotation handle's
// angle, the handles under the cursor, and the dialog's New, Delete, OK and
// Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "grid/grid_frame.h"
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
