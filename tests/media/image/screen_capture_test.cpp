// The screen capture: the canvas read back as the image, registered under
// the view it was taken from; its scratch file goes with the image, and a
// registration file saved for it names a copy beside itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/temp_directory.h"
#include "image_fixture.h"
#include "support/dataset_scratch.h"
#include "work/media/texture/texture.h"

namespace screen_capture_test {
namespace {

using imagetest::ImageState;

class ScreenCapture : public ImageState {
protected:
    void SetUp() override {
        ImageState::SetUp();
        daiForgetTempDirectory();
    }
    void TearDown() override {
        ImageState::TearDown();
        daiForgetTempDirectory();
    }
    void captureAndSave();
    // The temporary folder, through the seam the program's scratch files
    // answer to: a scratch of the whole test program outranks $TMPDIR.
    zuvtest::DataSetScratch temp;
};

// Bands and a ramp, so that a shifted or flipped read shows.
ShadeColor pattern(int x, int y) {
    return ShadeColor{(x % 50) / 49.0, (y % 40) / 39.0, ((x / 50 + y / 40) % 3) / 2.0};
}

TEST_F(ScreenCapture, TheCanvasBecomesTheImageUnderItsView) {
    inWindow([&](int, int) { captureAndSave(); });
}

void ScreenCapture::captureAndSave() {
    drSetCanvasSize(600, 400, 0, -1);
    int W = 0, H = 0;
    drGetWindowCanvasSize(&W, &H, 0, -1);
    ASSERT_EQ(W, 600);
    ASSERT_EQ(H, 400);
    vwView.viewWindow = ViewWindow{0, 60, 0, 40};
    vwSetUpViewMapping();
    std::vector<ShadeColor> pixels;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) pixels.push_back(pattern(x, y));
    drSelectCanvas(0, -1);
    ASSERT_EQ(drDrawPixelBlock(0, 0, W, H, pixels.data()), 0);
    // A user's file of the capture's name is no capture.
    const std::string users = temp.write(kTmCaptureFile, "mine");

    ASSERT_EQ(tmScreenCapture(), 1);
    MapImage& m = tmMapImage;
    const double expected[3][2] = {{6, 36}, {6, 4}, {54, 4}};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(m.registerXY[k][i], expected[k][i], 0.1) << k;
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(m.corners[0][i], 0, 0.1);
        EXPECT_NEAR(m.corners[2][i], i ? 40 : 60, 0.1);
    }
    const std::string capture = m.captureFile;
    ASSERT_FALSE(capture.empty());
    EXPECT_NE(capture, users);
    EXPECT_EQ(std::filesystem::path(capture).parent_path(), temp.path()) << "in the temporary folder";
    EXPECT_NE(std::filesystem::path(capture).filename().string().find("zuv_"), std::string::npos)
        << "named as the program's own scratch files";
    // Texel rows run from the bottom.
    const TexImage& t = m.image->texture->image;
    ASSERT_EQ(t.width, W);
    ASSERT_EQ(t.height, H);
    int unlike = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const ShadeColor c = pattern(x, y);
            const std::uint8_t* p = t.texels + 4 * (std::size_t(H - 1 - y) * W + x);
            const double want[3] = {c.red, c.green, c.blue};
            for (int i = 0; i < 3; ++i)
                if (std::abs(p[i] - 255.0 * want[i]) > 1.0) ++unlike;
        }
    EXPECT_EQ(unlike, 0);

    // Saved: the registration names a copy of the capture beside itself.
    const std::string img = scratch.file("saved/cap.img");
    std::filesystem::create_directory(scratch.file("saved"));
    ASSERT_TRUE(tmWriteRegistrationFile(img.c_str()));
    EXPECT_EQ(zuvtest::readWholeFile(scratch.file("saved/cap.tif")), zuvtest::readWholeFile(capture));
    EXPECT_EQ(zuvtest::readWholeFile(img).substr(0, 22), "IMAGE \nTIFF \"cap.tif\"\n");

    // Deleting the capture takes its scratch file and nothing else.
    tmDeleteImage();
    EXPECT_FALSE(std::filesystem::exists(capture));
    EXPECT_TRUE(std::filesystem::exists(users));
    EXPECT_TRUE(std::filesystem::exists(scratch.file("saved/cap.tif")));

    // Read back, the copy lies where the capture lay.
    daReadImageRegistrationFile(img.c_str());
    ASSERT_NE(tmGetCurrentImage(), nullptr);
    EXPECT_TRUE(m.captureFile.empty());
    EXPECT_NEAR(m.corners[2][0], 60, 0.1);
    EXPECT_NEAR(m.corners[2][1], 40, 0.1);
}

}  // namespace
}  // namespace screen_capture_test
