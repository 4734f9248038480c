// What the map image tests share: TIFF files of known pixels and a clean
// image state before and after each test.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "ui/media/image/map_image.h"
#include "work/media/image_options.h"
#include "work/media/tiff/tiff.h"

namespace imagetest {

// A 24-bit TIFF of width x height pixels; colour(x, y) gives pixel (x, y),
// x from the left, y from the top, as bytes.
inline std::string writeTiff(const std::string& path, int width, int height,
                             const std::function<void(int x, int y, std::uint8_t rgb[3])>& colour) {
    EXPECT_EQ(tfBeginTiffStream(path.c_str(), width, 24, 1), 0);
    std::vector<double> row(3 * static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t rgb[3];
            colour(x, y, rgb);
            // The writer takes c * 255 truncated: a little above the byte
            // keeps it.
            for (int c = 0; c < 3; ++c) row[3 * static_cast<std::size_t>(x) + c] = (rgb[c] + 0.5) / 255.0;
        }
        EXPECT_EQ(tfPutColorRow(0, row.data()), 0);
    }
    EXPECT_EQ(tfEndTiffStream(), 0);
    return path;
}

inline std::string plainTiff(const std::string& path, int width, int height) {
    return writeTiff(path, width, height, [](int x, int y, std::uint8_t rgb[3]) {
        rgb[0] = static_cast<std::uint8_t>(x), rgb[1] = static_cast<std::uint8_t>(y), rgb[2] = 90;
    });
}

// No image, the default display state and a plan view of 0..100 both ways
// before and after each test.
class ImageState : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        tmDeleteImage();
        tmMapImage = MapImage{};
        imageDisplayFlag = 1;
        vwView.planView = 1;
        vwView.viewWindow = ViewWindow{0, 100, 0, 100};
    }
    // Runs the body with window 0 up and the view window at the canvas's
    // pixels (world x, y = canvas pixel). Whatever asks for the graphics
    // canvas (sampling, texture coordinates) needs it.
    void inWindow(const std::function<void(int width, int height)>& body) {
        zuvtest::useHeadless();
        ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
        zuvtest::runAsProgram([&] {
            ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
            ASSERT_EQ(drSelectCanvas(0, -1), 0);
            int width = 0, height = 0;
            drGetWindowCanvasSize(&width, &height, 0, -1);
            ASSERT_GT(width, 100);
            ASSERT_GT(height, 100);
            vwView.planView = 1;
            vwView.viewWindow = ViewWindow{0, double(width - 1), 0, double(height - 1)};
            body(width, height);
            tmDeleteImage();
        });
    }
    zuvtest::ScratchDir scratch;
    zuvtest::MessageLog messages;
};

}  // namespace imagetest
