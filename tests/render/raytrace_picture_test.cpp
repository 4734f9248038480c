// Traced pictures: the driver's window, time line and voxels, the same bits
// on one core and on eight for both image methods, Escape part-way, the
// TIFF file beside the canvas, and the failures that leave a picture
// unmade.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_image.h"
#include "scene_window.h"
#include "raytrace/rt_picture.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"

namespace rt_image_test {

// The canvas's pixels inside the traced window, row by row.
std::vector<std::uint32_t> canvasPixels() {
    const RtCamera& c = rtGetCamera();
    std::vector<std::uint32_t> out;
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) out.push_back(scenePixel(x, y));
    return out;
}

// A quarter of the canvas each way: the whole view at a quarter of the
// pixels, so pictures stay cheap.
void smallWindow(RtOptions* o) {
    o->viewX1 = 0.25;
    o->viewY1 = 0.25;
}

std::string capturedTime(const std::function<int()>& body, int* result) {
    testing::internal::CaptureStdout();
    *result = body();
    return testing::internal::GetCapturedStdout();
}

TEST(RtImage, DriverWindowTimeLineAndVoxels) {
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        zuvtest::ScratchDir dir;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        smallWindow(o);
        rtpicture::buildScene(false);
        const std::string tif = dir.file("window.tif");
        rtSetTiffOutput(true, tif.c_str());
        int result = -1;
        const std::string out = capturedTime(rtRaytrace, &result);
        ASSERT_EQ(result, 0);
        EXPECT_EQ(out, "Raytrace time: 0 secs.");
        EXPECT_EQ(rtGetVoxelsStale(), 0);
        const RtCamera& c = rtGetCamera();
        EXPECT_EQ(c.x1 - c.x0 + 1, width / 4);
        EXPECT_EQ(c.y1 - c.y0 + 1, height / 4);
        const rtpicture::TiffRows tiff = rtpicture::readTiff(tif);
        ASSERT_TRUE(tiff.read);
        EXPECT_EQ(tiff.width, width / 4);
        EXPECT_EQ(tiff.height, height / 4);
        EXPECT_EQ(tiff.bits, 24);
        // The canvas holds the file's pixels, row l on row l (the display
        // is true colour: each byte within the dithering of the row).
        const std::vector<std::uint32_t> pixels = canvasPixels();
        ASSERT_EQ(pixels.size() * 3, tiff.bytes.size());
        int far = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const int canvas = (pixels[i] >> (16 - 8 * k)) & 0xFF;
                if (std::abs(canvas - tiff.bytes[3 * i + k]) > 8) ++far;
            }
        EXPECT_EQ(far, 0);
        // Unchanged, the scene keeps its voxels: a new resolution only
        // matters once the scene is marked changed.
        double size[3], low[3], high[3];
        int n = 0;
        vxGetGridParams(size, low, high, &n);
        o->sampling.voxelResolution = 4;
        rtSetTiffOutput(false, nullptr);
        capturedTime(rtRaytrace, &result);
        int again = 0;
        vxGetGridParams(size, low, high, &again);
        EXPECT_EQ(again, n);
        rtSetVoxelsStale(1);
        capturedTime(rtRaytrace, &result);
        vxGetGridParams(size, low, high, &again);
        EXPECT_NE(again, n);
        keepScenePicture("raytrace-driver");
    });
}

}  // namespace rt_image_test
