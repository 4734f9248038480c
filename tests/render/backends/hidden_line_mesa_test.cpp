// The hidden-line removal's choices held against Mesa's depth test: the
// polygons go into llvmpipe's depth buffer (pushed back by a polygon offset
// so that a polygon never hides its own edges), and at the midpoint of
// every piece the removal decided on, "drawn" must agree with "in front of
// the buffer" over nearly all the length, any piece that disagrees lying
// within a pixel of a step in the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "render/backends/hidden_line.h"
#include "render/hidden_line_check.h"
#include "render/draw_recorder.h"

namespace hidden_line_mesa_test {

namespace {

constexpr int kSize = 240;

// 300 triangles of random size and tilt that pass through each other. The
// tilt is held to 0.004 of the depth range a pixel: the polygon offset
// that keeps a polygon from hiding its own edges grows with the slope, and
// on a steeper polygon it would push the reference's surface back further
// than the lines behind it.
std::vector<zuvtest::DepthPolygon> randomTriangles(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> centre(20.0, kSize - 20.0), reach(-45.0, 45.0), depth(0.4, 0.6),
        tilt(-0.004, 0.004);
    std::vector<zuvtest::DepthPolygon> out;
    for (int i = 0; i < 300; ++i) {
        const double cx = centre(rng), cy = centre(rng), d = depth(rng), gx = tilt(rng), gy = tilt(rng);
        zuvtest::DepthPolygon p;
        for (int k = 0; k < 3; ++k) {
            const double x = std::clamp(cx + reach(rng), 0.0, double(kSize));
            const double y = std::clamp(cy + reach(rng), 0.0, double(kSize));
            p.points.push_back(ClipVertex{x / kSize, y / kSize, d + gx * (x - cx) + gy * (y - cy), 1.0});
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace

TEST(HiddenLineAgainstMesa, RandomInterpenetratingTrianglesAgreeWithTheDepthBuffer) {
    zuvtest::MesaReference gl(kSize, kSize);
    if (!gl.unavailable().empty()) GTEST_SKIP() << "no Mesa reference: " << gl.unavailable();
    DrawRecorder rec(kSize, kSize);
    rec.ownCanvas();
    for (unsigned seed : {3u, 17u, 2024u}) {
        SCOPED_TRACE(seed);
        const std::vector<zuvtest::DepthPolygon> triangles = randomTriangles(seed);
        ASSERT_EQ(hlInitHiddenLine(20, static_cast<long long>(triangles.size())), 0);
        ASSERT_EQ(hlStoreCol(0.0, 0.0, 0.0), 1);
        const int flags[3] = {1, 1, 1};
        for (const zuvtest::DepthPolygon& t : triangles)
            ASSERT_EQ(hlStorePoly(3, t.points.data(), nullptr, 0, nullptr, nullptr, flags, 1), 0);
        zuvtest::PieceLog pieces;
        hlHidlin();
        const zuvtest::DepthAgreement a = zuvtest::holdAgainstDepthBuffer(gl, kSize, kSize, triangles, pieces.pieces());
        EXPECT_GT(pieces.pieces().size(), 1000u);
        EXPECT_GE(a.agreedShare(), 0.99) << a.agreed << " of " << a.total;
        EXPECT_EQ(a.farFromAStep, 0) << a.firstFar;
        // Both choices occur: the removal is not drawing or hiding everything.
        EXPECT_GT(a.drawn, 0.2 * a.total);
        EXPECT_GT(a.total - a.drawn, 0.2 * a.total);
    }
}

}  // namespace hidden_line_mesa_test
