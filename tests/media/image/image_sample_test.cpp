// The sampled bitmap: its size and region for images inside, larger than
// and outside the view, no second sampling of an unchanged view, the blit
// after a pan, and every pixel against an independent back-mapping of a
// rotated registration in numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "render/scene/scene_hooks.h"
#include "support/tool_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit.h"

namespace image_sample_test {
namespace {

using imagetest::ImageState;

// The sampled bitmap as red, green, blue bytes, rows from the top.
std::vector<std::uint8_t> sampledPixels() {
    DrFrame frame;
    if (!driReadFrame(tmMapImage.bitmapId, frame)) return {};
    const int w = frame.header.width, h = frame.header.height, bytes = frame.bitsPerPixel / 8;
    if (bytes < 3) return {};
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = frame.bits.data() + std::size_t(y) * frame.header.bytesPerRow + std::size_t(x) * bytes;
            rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        }
    return rgb;
}

class Sampling : public ImageState {
protected:
    // Registers the image so that its corners land on those world points
    // (bottom-left, bottom-right, top-left; the fourth follows).
    static void place(double blx, double bly, double brx, double bry, double tlx, double tly) {
        MapImage& m = tmMapImage;
        const double uv[3][2] = {{0, 1}, {0, 0}, {1, 0}};
        const double xy[3][2] = {{tlx, tly}, {blx, bly}, {brx, bry}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) m.registerUV[k][i] = uv[k][i], m.registerXY[k][i] = xy[k][i];
        ASSERT_EQ(tmComputeImageCorners(), 0);
    }
};

TEST_F(Sampling, BitmapSizeAndRegionFollowTheViewAndTheImage) {
    inWindow([&](int W, int H) {
        ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 40, 30).c_str()), 1);
        MapImage& m = tmMapImage;
        double bg[3];
        drGetBackgroundColor(&bg[0], &bg[1], &bg[2]);

        // Inside the canvas, rotated: the bitmap spans the corners'
        // truncated pixel extent plus one; its corners are background.
        place(50.5, 20.25, 90.75, 40.5, 30.25, 60.75);
        ASSERT_EQ(tmSampleImage(), 0);
        EXPECT_EQ(m.sampledColumns, int(90.75) - int(30.25) + 1);
        EXPECT_EQ(m.sampledRows, int(81.0) - int(20.25) + 1);
        EXPECT_DOUBLE_EQ(m.sampledRegion[0], 30.25);
        EXPECT_DOUBLE_EQ(m.sampledRegion[2], 90.75 - 30.25);
        EXPECT_DOUBLE_EQ(m.sampledRegion[1], 20.25);
        EXPECT_DOUBLE_EQ(m.sampledRegion[3], 81.0 - 20.25);
        const std::vector<std::uint8_t> rgb = sampledPixels();
        ASSERT_EQ(rgb.size(), std::size_t(m.sampledColumns) * m.sampledRows * 3);
        const std::size_t cornerPixels[4] = {0, std::size_t(m.sampledColumns - 1),
                                             std::size_t(m.sampledRows - 1) * m.sampledColumns,
                                             std::size_t(m.sampledRows) * m.sampledColumns - 1};
        for (std::size_t p : cornerPixels)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[3 * p + c], std::lround(255 * bg[c])) << p;
        EXPECT_EQ(m.clipWindow[1], W - 1);
        EXPECT_EQ(m.cornersChanged, 0);

        // The same view again: nothing sampled, the bitmap kept.
        const int id = m.bitmapId;
        m.viewportStale = 0;
        EXPECT_EQ(tmSampleImage(), 1);
        EXPECT_EQ(m.bitmapId, id);
        EXPECT_EQ(m.viewportStale, 1);

        // Larger than the view: at most the canvas, the region the view.
        place(-100, -50, W + 100, -50, -100, H + 80);
        ASSERT_EQ(tmSampleImage(), 0);
        EXPECT_LE(m.sampledColumns, W);
        EXPECT_LE(m.sampledRows, H);
        EXPECT_DOUBLE_EQ(m.sampledRegion[0], 0);
        EXPECT_DOUBLE_EQ(m.sampledRegion[1], 0);
        EXPECT_DOUBLE_EQ(m.sampledRegion[2], W - 1);
        EXPECT_DOUBLE_EQ(m.sampledRegion[3], H - 1);

        // Half a view to the left: the bitmap's left half, from the middle
        // of the canvas, without a new sampling.
        ViewWindow& vw = vwView.viewWindow;
        const double half = (vw.xMax - vw.xMin) / 2;
        vw.xMin -= half, vw.xMax -= half;
        tmComputeImageViewport();
        EXPECT_EQ(m.viewportSource[0], 0);
        EXPECT_EQ(m.viewportSource[2], int(m.sampledColumns / 2.0));
        EXPECT_EQ(m.viewportDest[0], int(W / 2.0));
        EXPECT_EQ(m.viewportDest[2], int((vw.xMax - 0) * W / (vw.xMax - vw.xMin)));
        vw.xMin += half, vw.xMax += half;

        // Outside the view: no bitmap.
        place(-500, -500, -300, -500, -500, -300);
        EXPECT_EQ(tmSampleImage(), 1);
        EXPECT_EQ(m.bitmapId, -1);
        // No image at all.
        tmDeleteImage();
        EXPECT_EQ(tmSampleImage(), 1);
    });
}

// Blocks of 8 x 8 texels under a rotated, scaled registration: a pixel
// whose position maps back a texel or more inside a block has that block's
// colour; a pixel a texel or more outside the image is background.
TEST_F(Sampling, EveryPixelMatchesTheRegistrationMappedBackInNumpy) {
    ASSERT_TRUE(zuvtest::requireTool("/usr/bin/python3", "python3-numpy"));
    const std::string script = scratch.write("check.py", R"(import sys, numpy as np
a = sys.argv
W, H, tw, th = int(a[1]), int(a[2]), int(a[3]), int(a[4])
uv = np.array([float(x) for x in a[5:11]]).reshape(3, 2)
xy = np.array([float(x) for x in a[11:17]]).reshape(3, 2)
bg = np.array([int(x) for x in a[17:20]])
cols, rows = int(a[20]), int(a[21])
pix = np.fromfile(a[22], dtype=np.uint8).reshape(rows, cols, 3).astype(int)
# world = [u v 1] @ M
M = np.linalg.solve(np.hstack([uv, np.ones((3, 1))]), xy)
corners = np.array([[0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]]) @ M
sx, sy = 1.0, 1.0
col_left = int(max(0, corners[:, 0].min() * sx))
row_top = int(min(H - 1, corners[:, 1].max() * sy))
r, c = np.mgrid[0:rows, 0:cols]
X = (col_left + c) / sx
Y = (row_top - r) / sy
A = M[:2, :].T
inv = np.linalg.inv(A)
d = np.stack([X - M[2, 0], Y - M[2, 1]], axis=-1)
u = inv[0, 0] * d[..., 0] + inv[0, 1] * d[..., 1]
v = inv[1, 0] * d[..., 0] + inv[1, 1] * d[..., 1]
tx, ty = u * tw, (1 - v) * th
bi, bj = np.floor(tx / 8).astype(int), np.floor(ty / 8).astype(int)
fx, fy = tx - 8 * bi, ty - 8 * bj
inside = (tx >= 1) & (tx <= tw - 1) & (ty >= 1) & (ty <= th - 1)
clear = inside & (fx >= 1) & (fx <= 7) & (fy >= 1) & (fy <= 7)
outside = (tx <= -1) | (tx >= tw + 1) | (ty <= -1) | (ty >= th + 1)
expect = np.stack([30 * bi + 15, 40 * bj + 15, (bi * 7 + bj * 3) % 5 * 50], axis=-1)
bad_in = clear & np.any(pix != expect, axis=-1)
bad_out = outside & np.any(pix != bg, axis=-1)
print(int(clear.sum()), int(outside.sum()), int(bad_in.sum()), int(bad_out.sum()))
for (rr, cc) in list(zip(*np.nonzero(bad_in)))[:8]:
    print(rr, cc, tx[rr, cc], ty[rr, cc], pix[rr, cc], expect[rr, cc], file=sys.stderr)
)");
    inWindow([&](int W, int H) {
        const int tw = 64, th = 48;
        const std::string tif = imagetest::writeTiff(scratch.file("blocks.tif"), tw, th, [](int x, int y, std::uint8_t rgb[3]) {
            const int bi = x / 8, bj = y / 8;
            rgb[0] = static_cast<std::uint8_t>(30 * bi + 15);
            rgb[1] = static_cast<std::uint8_t>(40 * bj + 15);
            rgb[2] = static_cast<std::uint8_t>((bi * 7 + bj * 3) % 5 * 50);
        });
        ASSERT_EQ(tmReadTiffImageFile(tif.c_str()), 1);
        MapImage& m = tmMapImage;
        // 30 degrees, scaled so that the turned image fits the canvas.
        const double scale = 0.8 * std::min(W, H) / 80.0, angle = 30.0 * M_PI / 180.0;
        const double cx = W / 2.0, cy = H / 2.0;
        auto world = [&](double u, double v, double* out) {
            const double ex = (u - 0.5) * tw * scale, ey = (v - 0.5) * th * scale;
            out[0] = cx + ex * std::cos(angle) - ey * std::sin(angle);
            out[1] = cy + ex * std::sin(angle) + ey * std::cos(angle);
        };
        for (int k = 0; k < 3; ++k) world(m.registerUV[k][0], m.registerUV[k][1], m.registerXY[k]);
        ASSERT_EQ(tmComputeImageCorners(), 0);
        ASSERT_EQ(tmSampleImage(), 0);
        const std::vector<std::uint8_t> rgb = sampledPixels();
        ASSERT_EQ(rgb.size(), std::size_t(m.sampledColumns) * m.sampledRows * 3);
        const std::string raw = scratch.file("bitmap.rgb");
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(rgb.data()), rgb.size());
        double bg[3];
        drGetBackgroundColor(&bg[0], &bg[1], &bg[2]);
        std::vector<std::string> argv = {"/usr/bin/python3", script, std::to_string(W), std::to_string(H),
                                         std::to_string(tw), std::to_string(th)};
        auto number = [](double v) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", v);
            return std::string(text);
        };
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) argv.push_back(number(m.registerUV[k][i]));
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) argv.push_back(number(m.registerXY[k][i]));
        for (double c : bg) argv.push_back(std::to_string(std::lround(255 * c)));
        argv.push_back(std::to_string(m.sampledColumns));
        argv.push_back(std::to_string(m.sampledRows));
        argv.push_back(raw);
        const zuvtest::ToolRun run = zuvtest::runToolArgv(argv, scratch.path().string());
        ASSERT_EQ(run.status, 0) << run.errors;
        int clear = 0, outside = 0, badIn = -1, badOut = -1;
        ASSERT_EQ(std::sscanf(run.output.c_str(), "%d %d %d %d", &clear, &outside, &badIn, &badOut), 4) << run.output;
        EXPECT_GT(clear, 1000);
        EXPECT_GT(outside, 1000);
        EXPECT_EQ(badIn, 0) << run.errors;
        EXPECT_EQ(badOut, 0);
    });
}

// On a palette display the sampled bitmap is dithered for the render
// palette of its sampling: drawn behind the scene under another palette it
// is sampled again first; under the same palette, and on a true-colour
// display, it is only drawn.
TEST_F(Sampling, ADrawUnderAnotherPaletteSamplesAgainOnPaletteDisplays) {
    const std::string tiff = imagetest::plainTiff(scratch.file("a.tif"), 40, 30);
    for (int depth : {8, 32}) {
        SCOPED_TRACE(depth);
        zuvtest::useHeadless();
        ASSERT_TRUE(platform::gdiSetDisplayDepth(depth));
        int sampledBefore = -2, sampledAfter = -2, sameAfter = -2;
        bool changed = false;
        zuvtest::runAsProgram([&] {
            ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
            drSetCanvasSize(200, 150, 0, -1);
            tmConnect();
            vwView.planView = 1;
            vwView.viewWindow = ViewWindow{0, 100, 0, 100};
            ASSERT_EQ(tmReadTiffImageFile(tiff.c_str()), 1);
            place(10, 10, 90, 10, 10, 80);
            double tint[3] = {0, 0, 0};
            drSetRenderPalette(2, tint, 0, 0);
            ASSERT_EQ(tmSampleImage(), 0);
            sampledBefore = tmMapImage.samplePaletteType;
            drSetRenderPalette(0, tint, 0, 240);
            changed = tmImagePaletteChanged() == 1;
            dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT].draw(nullptr);
            sampledAfter = tmMapImage.samplePaletteType;
            dpSceneDrawers[DP_SLOT_IMAGE_VIEWPORT].draw(nullptr);
            sameAfter = tmMapImage.samplePaletteType;
            tmDeleteImage();
        });
        platform::gdiSetDisplayDepth(32);
        EXPECT_EQ(sampledBefore, 2);
        EXPECT_TRUE(changed);
        EXPECT_EQ(sampledAfter, depth == 8 ? 0 : 2);
        EXPECT_EQ(sameAfter, sampledAfter);
    }
}

}  // namespace
}  // namespace image_sample_test
