// Area interpolation in pieces: the bilinear fill, the strict corner and
// centre tests that decide between filling and tracing a block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/raytrace/area_interp.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"
#include "rt_picture.h"

namespace area_interp_test {

TEST(AreaInterpolation, BilinearFillMatchesTheFormula) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{4, 4}, Case{3, 5}, Case{1, 1}, Case{7, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const double TL[3] = {0.1, 0.9, 0.5}, TR[3] = {0.3, 0.7, 0.5}, BL[3] = {0.0, 0.6, 0.2},
                     BR[3] = {0.8, 0.1, 0.4};
        double left[3], across[3];
        for (int k = 0; k < 3; ++k) {
            left[k] = BL[k] - TL[k];
            across[k] = TR[k] - TL[k];
        }
        const int stride = c.w + 3;  // the block sits in a wider band
        std::vector<double> band(3 * static_cast<std::size_t>(stride) * c.h, -1.0);
        rtiInterpolateBlock(TL, BL, BR, left, across, c.w, c.h, band.data(), stride);
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < stride; ++i)
                for (int k = 0; k < 3; ++k) {
                    const double got = band[3 * (static_cast<std::size_t>(j) * stride + i) + k];
                    if (i >= c.w) {
                        EXPECT_EQ(got, -1.0) << "outside the block";
                        continue;
                    }
                    const double fj = static_cast<double>(j) / c.h, fi = static_cast<double>(i) / c.w;
                    const double span = across[k] + fj * ((BR[k] - BL[k]) - across[k]);
                    EXPECT_NEAR(got, TL[k] + fj * left[k] + fi * span, 1e-12) << i << ", " << j;
                }
    }
}

// A block is filled only when its corners, and with the centre check its
// centre, lie strictly within the tolerance (half of it for the centre);
// otherwise every pixel but the top-left one is traced. There is no scene:
// every ray brings back the background.
TEST(AreaInterpolation, StrictCornerAndCentreTests) {
    rtpicture::SavedTracerState saved;
    RtOptions* o = rtGetRayTraceOptions();
    rtpicture::setView(o);
    rtiSetUpCameraForSize(16, 12);
    rtpicture::buildEmptyView();
    RtRayContext probe;
    double bg[3];
    rtiTracePixel(&probe, 0, 0, bg);
    // A red a quarter away from the background's, within 0..1.
    const double off = bg[0] > 0.5 ? bg[0] - 0.25 : bg[0] + 0.25;
    const double D = std::fabs(off - bg[0]);
    struct Case {
        const char* what;
        double br;  // red of the bottom-right corner; the others are 0
        bool check;
        double tolerance;
        bool filled;
    };
    const Case cases[] = {
        {"equal corners", 0.0, false, 0.1, true},
        {"0.0999 off", 0.0999, false, 0.1, true},
        {"0.1 off: the test is strict", 0.1, false, 0.1, false},
        {"-0.1 off", -0.1, false, 0.1, false},
        {"centre half the tolerance from the corners", -1.0, true, 2 * D, false},
        {"centre just within half the tolerance", -1.0, true, 2 * D * (1 + 1e-9), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtRayContext ray;
        RtAreaBand a;
        a.ray = &ray;
        a.x0 = 0, a.x1 = 15, a.y0 = 0, a.y1 = 11;
        a.checkCenter = c.check;
        a.tolerance = c.tolerance;
        std::vector<double> top(3 * 17, 0.0), bottom(3 * 17, 0.0);
        if (c.check)
            for (std::vector<double>* row : {&top, &bottom})
                for (int i : {0, 4}) (*row)[3 * i] = off;
        else
            bottom[3 * 4] = c.br;
        std::vector<double> block(3 * 16, 7.0);
        const bool filled = rtiFillBlock(a, top, bottom, 0, 4, block.data(), 4);
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(block[0], top[0]) << "the first colour is the top-left corner";
        EXPECT_EQ(ray.rayNumber, (c.check ? 1 : 0) + (c.filled ? 0 : 15));
    }
}

}  // namespace area_interp_test
