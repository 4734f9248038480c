#include "scene_window.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/scene_extents.h"
#include "render/trilist_draw.h"
#include "render/view.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/canvas.h"
#include "toolkit/draw.h"
#include "toolkit/messages.h"
#include "toolkit/toolkit.h"

void runSceneWindow(const std::function<void(int, int)>& body) {
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    gnSetMessagePresenter([](int, const char*) {});
    zuvtest::runAsProgram([&body] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, 0, -1);
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        body(width, height);
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
}

std::uint32_t scenePixel(int x, int y) {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    if (!canvas) return 0xFFFFFFFFu;
    const COLORREF c = GetPixel(canvas->dc, x, y);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool frameSceneView(double theta, double alpha, double zMagnification) {
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwView.zMagnification = zMagnification;
    vwDeriveViewFlags();
    vwInitViewWindow();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    if (vwFrameImage() != 0) return false;
    vwMarkAllOnScreen();
    return true;
}
