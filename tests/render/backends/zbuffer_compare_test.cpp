// The z-buffer held against the two other rasterisers of the same flat
// polygons: the scan-line back end and Mesa's llvmpipe, style 0 (no edge
// colours). Those two sample each pixel at its centre; the z-buffer's edge
// walkers write every pixel whose centre line an edge crosses, so its
// polygons reach up to a pixel further. So: no pixel that Mesa covers is
// left empty; every pixel lies within 3/255 of the other
// picture's or of one of its neighbours' (an edge a pixel apart), but for a
// few where a sliver thinner than a pixel falls between pixel centres; and
// the pixels an edge apart are a few percent of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "render/backends/scanline.h"
#include "render/backends/zbuffer.h"
#include "render/mesa_compare.h"
#include "support/mesa_reference.h"
#include "toolkit/drawing/draw.h"

namespace zbuffer_compare_test {

namespace {

using namespace zuvtest;

struct Scene {
    std::vector<ShadeVertex> vertices;  // canvas fractions, y up, depth 0 nearest
    std::vector<ShadeColor> colours;
    std::vector<int> counts;
};

// Triangles of random size, colour and tilt over the canvas, passing
// through one another; flat ones take one colour each.
Scene randomTriangles(unsigned seed, int count, bool flat) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Scene s;
    for (int t = 0; t < count; ++t) {
        const double reach = 0.05 + 0.2 * unit(rng);
        const double cx = reach + (1 - 2 * reach) * unit(rng), cy = reach + (1 - 2 * reach) * unit(rng);
        const ShadeColor one{unit(rng), unit(rng), unit(rng)};
        for (int k = 0; k < 3; ++k) {
            s.vertices.push_back({cx + (unit(rng) * 2 - 1) * reach, cy + (unit(rng) * 2 - 1) * reach,
                                  0.05 + 0.9 * unit(rng), 1.0});
            s.colours.push_back(flat ? one : ShadeColor{unit(rng), unit(rng), unit(rng)});
        }
        s.counts.push_back(3);
    }
    return s;
}

RgbPicture* gZbPicture = nullptr;
void zbCapture(int y, const std::uint32_t* codes) {
    RgbPicture& p = *gZbPicture;
    if (y >= p.height) return;
    for (int x = 0; x < p.width; ++x) {
        std::uint8_t* o = &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3];
        o[0] = static_cast<std::uint8_t>(codes[x] >> 16);
        o[1] = static_cast<std::uint8_t>(codes[x] >> 8);
        o[2] = static_cast<std::uint8_t>(codes[x]);
    }
}

RgbPicture zBuffered(const Scene& s, int width, int height) {
    RgbPicture picture;
    picture.reset(width, height);
    gZbPicture = &picture;
    const ZbOutput output{width, height, zbCapture};
    zbSetOutput(&output);
    double tint[3] = {0, 0, 0};
    drSetRenderPalette(2, tint, 0, 0);
    EXPECT_EQ(zbInitBuffer(), 0);
    EXPECT_EQ(zbSetFillStyle(0), 0);
    std::size_t at = 0;
    for (int n : s.counts) {
        zbFillPolygon(n, &s.vertices[at], &s.colours[at], nullptr, nullptr, nullptr, nullptr, nullptr);
        at += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(zbFlushBuffer(), 0);
    zbSetOutput(nullptr);
    zbSetFillStyle(2);
    gZbPicture = nullptr;
    return picture;
}

RgbPicture scanLined(const Scene& s, int width, int height) {
    RgbPicture picture;
    picture.reset(width, height);
    // The z-buffer's cleared rows are the background, white without a canvas.
    std::fill(picture.rgb.begin(), picture.rgb.end(), 255);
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

// noHoles: no pixel the other picture covers may be left empty (the scan
// line fills a gap of one pixel between two spans with the colour on its
// left, so not against it).
void expectAlike(const RgbPicture& ours, const std::vector<std::uint8_t>& theirs, bool noHoles) {
    long holes = 0;
    for (std::size_t i = 0; i < theirs.size(); i += 3) {
        const bool theirsDrawn = theirs[i] != 255 || theirs[i + 1] != 255 || theirs[i + 2] != 255;
        const bool oursDrawn = ours.rgb[i] != 255 || ours.rgb[i + 1] != 255 || ours.rgb[i + 2] != 255;
        holes += theirsDrawn && !oursDrawn;
    }
    if (noHoles) {
        EXPECT_EQ(holes, 0);
    }
    const PictureComparison r = comparePictures(ours, theirs);
    EXPECT_LE(r.far, r.pixels / 5000) << "first: " << r.firstFar;
    EXPECT_LE(r.edgeShare(), 0.07) << r.edgeOff << " pixels an edge apart";
}

}  // namespace

TEST(ZBufferCompare, RandomTrianglesMatchTheScanLinePicture) {
    constexpr int kWidth = 640, kHeight = 480;
    struct Case {
        const char* what;
        Scene scene;
    };
    const Case cases[] = {
        {"300 flat triangles, seed 1", randomTriangles(1, 300, true)},
        {"300 flat triangles, seed 7", randomTriangles(7, 300, true)},
        {"1000 flat triangles, seed 42", randomTriangles(42, 1000, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbPicture ours = zBuffered(c.scene, kWidth, kHeight);
        const RgbPicture theirs = scanLined(c.scene, kWidth, kHeight);
        expectAlike(ours, theirs.rgb, false);
    }
}

TEST(ZBufferCompare, FlatTrianglesMatchLlvmpipe) {
    constexpr int kWidth = 640, kHeight = 480;
    MesaReference gl(kWidth, kHeight);
    if (!gl.unavailable().empty()) GTEST_SKIP() << "no Mesa reference: " << gl.unavailable();
    for (unsigned seed : {3u, 19u}) {
        SCOPED_TRACE(seed);
        const Scene s = randomTriangles(seed, 400, true);
        const RgbPicture ours = zBuffered(s, kWidth, kHeight);
        std::vector<MesaVertex> v;
        for (std::size_t i = 0; i < s.vertices.size(); ++i)
            v.push_back({s.vertices[i].x * kWidth, s.vertices[i].y * kHeight, s.vertices[i].z, s.colours[i].red,
                         s.colours[i].green, s.colours[i].blue});
        gl.clear(1, 1, 1);
        gl.drawPolygons(v, s.counts, true);
        gl.finish();
        expectAlike(ours, gl.readColours(), true);
    }
}

}  // namespace zbuffer_compare_test
