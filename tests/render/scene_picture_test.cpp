// The scene drawn into a real graphics window: a TIN of a few thousand
// triangles in an oblique view, with its boundary, vertices and the
// orientation triad, saved as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "render/scene/legend_options.h"
#include "ui/common/item_draw.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "scene_window.h"
#include "support/headless.h"
#include "data/tin/tin_options.h"
#include "tin_builder.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

TEST(ScenePicture, ATinOfThousandsOfTrianglesDrawsInAnObliqueView) {
    runSceneWindow([](int width, int height) {
        // Rolling hills over 1000 x 750 units, 40 x 30 cells: 2400 triangles.
        TestTin tin("hills", 40, 30, 1000.0, [](double x, double y) {
            return 40.0 * std::sin(x / 160.0) * std::cos(y / 130.0) + 0.03 * x;
        });
        ASSERT_EQ(tin.tin()->triangles.count, 2400);
        const TinDisplayOptions saved = tinDisplay;
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.boundary.display = 1;
        dpSetDisplayStyle(&tinDisplay.boundary, dsLine, 13, 0, 2, 0);
        tinDisplay.displayVertices = 0;
        triadStyle.display = 1;
        triadStyle.color = 1;
        triadLength = 60;
        backgroundColor = 3;
        drSetWindowBackground(backgroundColor, 0, -1);

        ASSERT_TRUE(frameSceneView(30.0, 35.0, 3.0));

        ASSERT_EQ(dpDrawScene(), 0);

        // The background shows at the corners; triangle lines cross the
        // middle; the triad sits in the lower left corner.
        const std::uint32_t background = scenePixel(width - 3, 3);
        int inkMiddle = 0, inkTriad = 0;
        for (int y = height / 3; y < 2 * height / 3; ++y)
            for (int x = width / 3; x < 2 * width / 3; ++x)
                if (scenePixel(x, y) != background) ++inkMiddle;
        for (int y = height - 90; y < height - 10; ++y)
            for (int x = 10; x < 90; ++x)
                if (scenePixel(x, y) != background) ++inkTriad;
        EXPECT_GT(inkMiddle, width * height / 60);
        EXPECT_GT(inkTriad, 40);

        const std::string path = zuvtest::savePng(tkGetWindowHandle(0), "scene-tin");
        EXPECT_FALSE(path.empty());
        if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
            std::filesystem::copy_file(path, std::string(docs) + "/scene-tin.png",
                                       std::filesystem::copy_options::overwrite_existing);
        tinDisplay = saved;
    });
}

TEST(ScenePicture, HoldingEscapeStopsTheTinTrianglesAndThePass) {
    runSceneWindow([](int, int) {
        TestTin tin("big", 30, 30, 100.0);
        const TinDisplayOptions saved = tinDisplay;
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));

        zuvtest::keyDown(VK_ESCAPE);
        zuvtest::pumpUntilIdle();
        BYTE stopped = 0;
        dpDrawTriangles(tin.tin()->triangles.first, &stopped);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(dpDrawScene(), 1) << "the pass returns at the TIN's triangles";
        zuvtest::keyUp(VK_ESCAPE);
        zuvtest::pumpUntilIdle();
        EXPECT_EQ(dpDrawScene(), 0);
        tinDisplay = saved;
    });
}

// Zoomed far into the middle of one triangle every other point of the scene
// lies some 10^14 pixels off the canvas: each drawer must still convert
// its coordinates safely (the sanitizer build checks every conversion) and
// nothing may wrap round onto the canvas.
TEST(ScenePicture, ZoomingFarInDrawsEveryItemWithoutWrappingRound) {
    runSceneWindow([](int width, int height) {
        TestTin tin("hills", 40, 30, 1000.0, [](double x, double y) { return 0.01 * x + 0.02 * y; });
        const TinDisplayOptions saved = tinDisplay;
        struct Case {
            const char* items;
            bool linesThroughTheMiddle;  // items whose lines may cross any triangle
        };
        const Case cases[] = {{"vertices, labels, triangles, boundary, triad, TIN icons", false},
                              {"and circumcircles and Thiessen polygons", true}};
        // The TIN selection tool draws every TIN's icon and label.
        const int savedTool = currentTool;
        currentTool = 2;
        for (const Case& c : cases) {
            tinDisplay = TinDisplayOptions();
            tinDisplay.triangles.display = 1;
            tinDisplay.boundary.display = 1;
            tinDisplay.displayVertices = 1;
            tinDisplay.elevations.display = 1;
            tinDisplay.vertexNumbers.display = 1;
            tinDisplay.circumcircles.display = c.linesThroughTheMiddle;
            tinDisplay.thiessenPolygons.display = c.linesThroughTheMiddle;
            triadStyle.display = 1;
            triadLength = 60;
            backgroundColor = 3;
            drSetWindowBackground(backgroundColor, 0, -1);
            ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));

            double px = 510.0, py = 502.0, pz = 0.0;
            vwTransformXYZ(&px, &py, &pz);
            const double half = 1e-9;
            vwView.viewWindow = {px - half, px + half, py - half, py + half};
            vwSetUpViewMapping();
            vwMarkAllOnScreen();
            ASSERT_GT(std::fabs(vwView.xScale), 1e10) << c.items;

            ASSERT_EQ(dpDrawScene(), 0) << c.items;
            if (c.linesThroughTheMiddle) continue;
            const std::uint32_t background = scenePixel(width - 3, 3);
            int ink = 0;
            for (int y = height / 4; y < 3 * height / 4; ++y)
                for (int x = width / 4; x < 3 * width / 4; ++x)
                    if (scenePixel(x, y) != background) ++ink;
            EXPECT_EQ(ink, 0) << c.items;
        }
        currentTool = savedTool;
        tinDisplay = saved;
    });
}
