/*
 * Runs a test body inside a headless program, frames the global view on the scene and reads drawn
 * pixels back through GDI. The pixel and picture helpers work on window 0, so they belong inside
 * the body given to runSceneWindow. A body calls frameSceneView before it renders, then samples
 * the canvas.
 */
#include "scene_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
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
        // A failed ASSERT in the body returns from the body alone, so the matrices are still
        // freed.
        body(width, height);
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
}

std::uint32_t scenePixel(int x, int y) {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    if (!canvas) return 0xFFFFFFFFu;
    const COLORREF c = GetPixel(canvas->dc, x, y);
    // COLORREF keeps red in its low byte, so pure red 0x0000FF becomes 0xFF0000.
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

// The right and bottom edges are excluded: 0, 0, 10, 10 tests 100 pixels.
int sceneInkIn(int x0, int y0, int x1, int y1) {
    const std::uint32_t background = scenePixel(2, 2);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (scenePixel(x, y) != background) ++ink;
    return ink;
}

bool keepScenePicture(const char* name) {
    const std::string path = zuvtest::savePng(tkGetWindowHandle(0), name);
    if (path.empty()) return false;
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
        std::filesystem::copy_file(path, std::string(docs) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}
