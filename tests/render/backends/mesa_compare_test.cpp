// The scan-line back end held against an independent rasteriser: the same
// polygons, colours and depths drawn by our sweep and by Mesa's llvmpipe
// (depth test GL_LESS, Gouraud colours). Every pixel must lie within 3/255
// of Mesa's, or of one of its neighbours' where an edge or a crossing falls
// a pixel apart, and those may be no more than half a percent of the
// picture. Skipped, with the reason, where llvmpipe cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "render/backends/scanline.h"
#include "render/mesa_compare.h"
#include "render/shading/shaded_render.h"
#include "support/mesa_reference.h"
#include "toolkit/drawing/draw.h"

namespace mesa_compare_test {

namespace {

using namespace zuvtest;

struct Scene {
    std::vector<ShadeVertex> vertices;  // canvas fractions, y up, depth 0 nearest
    std::vector<ShadeColor> colours;
    std::vector<int> counts;
};

// Triangles of random size, colour and tilt scattered over the canvas, so
// that many pierce one another.
Scene randomTriangles(unsigned seed, int count, int width, int height) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Scene s;
    for (int t = 0; t < count; ++t) {
        const double cx = unit(rng) * width, cy = unit(rng) * height;
        const double reach = 30.0 + unit(rng) * 170.0;
        for (int k = 0; k < 3; ++k) {
            const double x = std::clamp(cx + (unit(rng) * 2.0 - 1.0) * reach, 0.0, double(width));
            const double y = std::clamp(cy + (unit(rng) * 2.0 - 1.0) * reach, 0.0, double(height));
            s.vertices.push_back({x / width, y / height, 0.05 + 0.9 * unit(rng), 1.0});
            s.colours.push_back({unit(rng), unit(rng), unit(rng)});
        }
        s.counts.push_back(3);
    }
    return s;
}

// Our picture of the scene, caught row by row.
RgbPicture ours(const Scene& s, int width, int height) {
    RgbPicture picture;
    picture.reset(width, height);
    capturedPicture() = &picture;
    const HsOutput output{width, height, captureRow};
    hsSetOutput(&output);
    double tint[3] = {0, 0, 0};
    drSetRenderPalette(2, tint, 0, 0);
    EXPECT_EQ(hsInitHiddenSurface(static_cast<long long>(s.counts.size())), 0);
    std::size_t at = 0;
    for (int n : s.counts) {
        EXPECT_TRUE(hsStorePolygon(n, &s.vertices[at], nullptr, &s.colours[at], nullptr, nullptr));
        at += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(hsProcessHiddenSurfaces(), 0);
    hsSetOutput(nullptr);
    capturedPicture() = nullptr;
    return picture;
}

std::vector<std::uint8_t> mesas(MesaReference& gl, const Scene& s, int width, int height) {
    std::vector<MesaVertex> v;
    for (std::size_t i = 0; i < s.vertices.size(); ++i)
        v.push_back({s.vertices[i].x * width, s.vertices[i].y * height, s.vertices[i].z, s.colours[i].red,
                     s.colours[i].green, s.colours[i].blue});
    gl.clear(0, 0, 0);
    gl.drawPolygons(v, s.counts, false);
    gl.finish();
    return gl.readColours();
}

}  // namespace

TEST(MesaCompare, InterpenetratingTrianglesMatchLlvmpipe) {
    constexpr int kWidth = 640, kHeight = 480;
    MesaReference gl(kWidth, kHeight);
    if (!gl.unavailable().empty()) GTEST_SKIP() << "no Mesa reference: " << gl.unavailable();
    struct Case {
        const char* what;
        Scene scene;
    };
    // A square split in two with its corners' colours, and a fan of five:
    // shared edges must neither gap nor overlap.
    Scene square;
    square.vertices = {{0.1, 0.1, 0.5, 1}, {0.9, 0.1, 0.5, 1}, {0.9, 0.9, 0.5, 1},
                       {0.1, 0.1, 0.5, 1}, {0.9, 0.9, 0.5, 1}, {0.1, 0.9, 0.5, 1}};
    square.colours = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}};
    square.counts = {3, 3};
    Scene pentagon;
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2.0 * 3.14159265358979 / 5.0;
        pentagon.vertices.push_back({0.5 + 0.3 * std::cos(a), 0.5 + 0.4 * std::sin(a), 0.2 + 0.1 * k, 1});
        // Colours linear over the plane, so that a fan of triangles and a
        // polygon swept whole interpolate alike.
        const ShadeVertex& p = pentagon.vertices.back();
        pentagon.colours.push_back({p.x, 1.0 - p.y, 0.5 * (p.x + p.y)});
    }
    pentagon.counts = {5};
    const Case cases[] = {
        {"two triangles sharing a diagonal", square},
        {"a tilted pentagon", pentagon},
        {"200 random triangles, seed 1", randomTriangles(1, 200, kWidth, kHeight)},
        {"200 random triangles, seed 7", randomTriangles(7, 200, kWidth, kHeight)},
        {"200 random triangles, seed 42", randomTriangles(42, 200, kWidth, kHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbPicture mine = ours(c.scene, kWidth, kHeight);
        const std::vector<std::uint8_t> theirs = mesas(gl, c.scene, kWidth, kHeight);
        const PictureComparison r = comparePictures(mine, theirs);
        EXPECT_EQ(r.far, 0) << "first: " << r.firstFar;
        EXPECT_LE(r.edgeShare(), 0.005) << r.edgeOff << " pixels an edge apart";
    }
}

}  // namespace mesa_compare_test
