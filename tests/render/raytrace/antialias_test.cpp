// The adaptive anti-aliasing in pieces: the colour of a quad from its
// corners, when a pixel is split, the midpoint cache and its pool, and the
// column strips when sample memory is short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/transform.h"
#include "render/raytrace/antialias.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/lighting_options.h"
#include "render/view/view.h"
#include "rt_picture.h"
#include "rt_shapes.h"
#include "render/raytrace/rt_camera.h"
#include "support/scratch.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "support/povray_scene.h"
#include "platform/gdi/png.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"

namespace antialias_test {

class AntiAlias : public ::testing::Test {
protected:
    void SetUp() override {
        rtpicture::setView(rtGetRayTraceOptions());
        aa.ray = &ray;
        aa.background[0] = 0.2, aa.background[1] = 0.4, aa.background[2] = 0.6;
        ambientLight = 0.5;
        rtiFreeLights();
        rtiPrecomputePrimInfo();
    }
    void TearDown() override { rtiForgetSceneArrays(); }

    // Nodes of one primitive each (a parallelogram apiece), never traced:
    // the samples below say what they hit.
    void nodes(int count) {
        const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        std::vector<RtParallelogram> quads;
        for (int i = 0; i < count; ++i) {
            const double c[3] = {0, 0, 1.0 + i}, e1[3] = {10, 0, 0}, e2[3] = {0, 10, 0};
            quads.push_back(rtshape::parallelogram(c, e1, e2));
        }
        vxSetParallelograms(rtpicture::heapArray(quads), count);
        const double colours[2][3] = {{0.8, 0.4, 0.2}, {0.1, 0.5, 1.0}};
        for (int i = 0; i < count; ++i) vxiStorePrim(1, i, rtpicture::storeNode("n", 1, colours[i % 2]));
        rtiFetchSceneArrays();
    }
    static RtNode& node(int i) {
        RtNode* n = nullptr;
        vxGetNodes(&n);
        return n[i];
    }
    static void hit(RtSample& s, int prim, int diffuse, int specular) {
        s.traced = 1;
        s.hitPrim = prim;
        s.distance = 1.0;
        for (int a = 0; a < 3; ++a) {
            s.diffuse[a] = static_cast<std::uint8_t>(diffuse);
            s.specular[a] = static_cast<std::uint8_t>(specular);
        }
    }
    static void miss(RtSample& s) {
        s.traced = 1;
        s.hitPrim = -1;
        s.distance = -1.0;
    }
    // The local colour of k corners of node i with the given bytes.
    double local(int i, int a, int k, int diffuse, int specular) {
        const RtNode& n = node(i);
        const double A = n.ambient * k * 0.5, Df = k * diffuse / 255.0, Sp = k * specular / 255.0;
        return n.metallic ? n.color[a] * (A + Df + Sp) : n.color[a] * (A + Df) + Sp;
    }

    rtpicture::SavedTracerState saved;
    RtRayContext ray;
    RtAntiAlias aa;
    RtSample s[4];
};

TEST_F(AntiAlias, QuadColourFromItsCorners) {
    nodes(2);
    struct Case {
        const char* what;
        int prims[4];  // -1 a miss
        int volume;    // corner that also met the volume, or -1
        bool metallic;
    };
    const Case cases[] = {
        {"four misses: the background", {-1, -1, -1, -1}, -1, false},
        {"three misses and a hit: 3/4 background", {-1, -1, -1, 0}, -1, false},
        {"two nodes blend by their counts", {0, 1, 1, 1}, -1, false},
        {"a corner that met the volume before its surface shows the surface through it", {0, 0, 0, 0}, 2, false},
        {"a volume alone, the rest missing", {-1, -1, -1, -1}, 1, false},
        {"a metallic node tints its highlight", {1, 1, 1, 1}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node(1).metallic = c.metallic ? 1 : 0;
        RtQuad q;
        for (int i = 0; i < 4; ++i) {
            s[i] = RtSample{};
            if (c.prims[i] < 0)
                miss(s[i]);
            else
                hit(s[i], c.prims[i], 100, 30);
            q.corners[i] = &s[i];
        }
        // Half opaque: a surface behind it shows at half its colour.
        const double through = 1.0 - 128 / 255.0;
        if (c.volume >= 0) {
            s[c.volume].volume = 1;
            s[c.volume].volumeColor[0] = 51, s[c.volume].volumeColor[1] = 102, s[c.volume].volumeColor[2] = 255;
            s[c.volume].opacity = 128;
        }
        double colour[3];
        rtiCombineQuad(&aa, q, 15, colour);
        for (int a = 0; a < 3; ++a) {
            double sum = 0.0;
            int count = 0;
            // A volume corner is a sample of its own only where it hit nothing.
            if (c.volume >= 0) {
                sum += s[c.volume].volumeColor[a] / 255.0;
                if (c.prims[c.volume] < 0) ++count;
            }
            int misses = 0, on[2] = {0, 0};
            for (int i = 0; i < 4; ++i) {
                if (c.prims[i] >= 0)
                    ++on[c.prims[i]];
                else if (i != c.volume)
                    ++misses;
            }
            // The surface behind the volume corner, as far as it shows.
            const int behind = c.volume >= 0 && c.prims[c.volume] >= 0 ? c.prims[c.volume] : -1;
            double expect;
            if (misses == 4) {
                expect = aa.background[a];
            } else {
                sum += misses * aa.background[a];
                count += misses;
                for (int n = 0; n < 2; ++n)
                    if (on[n]) {
                        const int clear = n == behind ? on[n] - 1 : on[n];
                        sum += local(n, a, clear, 100, 30) + (n == behind ? through * local(n, a, 1, 100, 30) : 0.0);
                        count += on[n];
                    }
                expect = std::fmin(1.0, sum / count);
            }
            EXPECT_NEAR(colour[a], expect, 1e-12) << "component " << a;
        }
    }
    node(1).metallic = 0;
}

// A transparent node blends the colour its transmitted children see, a
// reflective one its reflected children's, by the node's shares.
TEST_F(AntiAlias, TransmittedAndReflectedQuadsBlendByShares) {
    nodes(2);
    RtSampling& o = rtGetRayTraceOptions()->sampling;
    o.transparency = o.reflections = 1;
    node(0).transparency = 0.3;
    node(0).reflectivity = 0.2;
    RtSample t[4], r[4];
    RtQuad q;
    for (int i = 0; i < 4; ++i) {
        s[i] = RtSample{};
        hit(s[i], 0, 60, 0);
        t[i] = RtSample{};
        hit(t[i], 1, 200, 0);
        r[i] = RtSample{};
        miss(r[i]);
        s[i].transmitted = &t[i];
        s[i].reflected = &r[i];
        s[i].hasTransmitted = s[i].hasReflected = 1;
        q.corners[i] = &s[i];
    }
    double colour[3];
    rtiCombineQuad(&aa, q, 15, colour);
    for (int a = 0; a < 3; ++a) {
        const double T = local(1, a, 4, 200, 0) / 4, Rf = aa.background[a], L = local(0, a, 4, 60, 0) / 4;
        EXPECT_NEAR(colour[a], 0.3 * T + 0.5 * L + 0.2 * Rf, 1e-12) << a;
    }
    for (int i = 0; i < 4; ++i) s[i].transmitted = s[i].reflected = nullptr;
}

// Two triangles of one node meeting at a crease, the pixel's corners two
// on each: 30 degrees apart the pixel is split (five midpoint rays), 20
// degrees apart it is not; with shadows, one corner shadowed splits it.
TEST_F(AntiAlias, WhenAPixelIsSplit) {
    struct Case {
        const char* what;
        double degrees;
        int subdivisions;
        bool shadowed;  // a blocker between one corner and the light
        int rays;       // cast by the combine
    };
    const Case cases[] = {
        {"faces 30 degrees apart", 30.0, 1, false, 5},
        {"faces 20 degrees apart", 20.0, 1, false, 0},
        {"faces 30 degrees apart at the last level", 30.0, 0, false, 0},
        {"one corner in shadow", 0.0, 1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double low[3] = {-5, -5, -5}, high[3] = {5, 5, 5};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        const double gold[3] = {0.9, 0.7, 0.2};
        const int roof = rtpicture::storeNode("roof", 0, gold);
        const double k = std::tan(c.degrees * M_PI / 180.0);
        // z = 0 for x < 0, z = k x for x > 0.
        const std::vector<double> corners = {-4, -4, 0, 0, -4, 0, 0, 4, 0, -4, -4, 0, 0, 4, 0, -4, 4, 0,
                                             0,  -4, 0, 4, -4, 4 * k, 4, 4, 4 * k, 0, -4, 0, 4, 4, 4 * k, 0, 4, 0};
        std::size_t at = 0;
        Mtx4x4 identity;
        utMtxSetIdentity(identity);
        vxConvertTinTriangle(4,
                             [&](double v[9]) {
                                 if (at + 9 > corners.size()) return false;
                                 std::memcpy(v, &corners[at], 9 * sizeof(double));
                                 at += 9;
                                 return true;
                             },
                             roof, identity);
        std::vector<RtParallelogram> blocker;
        if (c.shadowed) {
            const double p[3] = {1.5, 0.5, 2}, e1[3] = {1, 0, 0}, e2[3] = {0, 1, 0};
            blocker.push_back(rtshape::parallelogram(p, e1, e2));
            vxSetParallelograms(rtpicture::heapArray(blocker), 1);
            const double grey[3] = {0.5, 0.5, 0.5};
            vxiStorePrim(1, 0, rtpicture::storeNode("blocker", 1, grey));
        }
        rtGetRayTraceOptions()->sampling.voxelResolution = 4;
        ASSERT_EQ(vxGenerateVoxel(), 0);
        rtiFetchSceneArrays();
        rtSetVoxelGridStale(1);
        RtSceneLight sun{};
        sun.kind = 2;
        sun.intensity = 1.0;
        sun.direction[2] = 1.0;
        sun.color[0] = sun.color[1] = sun.color[2] = 1.0;
        rtiFreeLights();
        ASSERT_EQ(rtiConvertLight(&sun), 0);
        rtiPrecomputePrimInfo();
        RtSampling& o = rtGetRayTraceOptions()->sampling;
        o.subdivisions = c.subdivisions;
        o.shadows = c.shadowed ? 1 : 0;
        RtAntiAlias pixel;
        pixel.ray = &ray;
        ASSERT_EQ(rtiInitSampleCache(&pixel), (1 << c.subdivisions) + 1);
        RtQuad q;
        q.x1 = q.y1 = pixel.n - 1;
        const double xs[4] = {-1, 2, -1, 2}, ys[4] = {1, 1, -1, -1};
        for (int i = 0; i < 4; ++i) {
            s[i] = RtSample{};
            rtiInitSample(&s[i], 1);
            s[i].start[0] = xs[i], s[i].start[1] = ys[i], s[i].start[2] = 4.5;
            s[i].direction[2] = -1.0;
            rtiTraceSample(&ray, &s[i], 1.0);
            ASSERT_GE(s[i].hitPrim, 0);
            q.corners[i] = &s[i];
        }
        const std::int32_t before = ray.rayNumber;
        double colour[3];
        rtiCombineQuad(&pixel, q, 15, colour);
        EXPECT_EQ(ray.rayNumber - before, c.rays * (c.shadowed ? 2 : 1)) << "with their shadow rays";
        rtiReleaseCache(&pixel, false);
        for (int i = 0; i < 4; ++i) rtiFreeSample(&s[i]);
        vxFreeSpace();
    }
}

// Primary midpoints are shared through the cache; those of a transmitted
// quad are its own, even where a primary one stands at the same position.
TEST_F(AntiAlias, CacheServesPrimaryMidpointsOnly) {
    const double low[3] = {-5, -5, -5}, high[3] = {5, 5, 5};
    vxReinitSpace(10);
    vxSetSpaceBounds(low, high);
    std::vector<RtParallelogram> q1;
    const double p[3] = {-4, -4, 0}, e1[3] = {8, 0, 0}, e2[3] = {0, 8, 0};
    q1.push_back(rtshape::parallelogram(p, e1, e2));
    vxSetParallelograms(rtpicture::heapArray(q1), 1);
    const double grey[3] = {0.5, 0.5, 0.5};
    vxiStorePrim(1, 0, rtpicture::storeNode("floor", 1, grey));
    ASSERT_EQ(vxGenerateVoxel(), 0);
    rtiFetchSceneArrays();
    rtSetVoxelGridStale(1);
    rtGetRayTraceOptions()->sampling.subdivisions = 1;
    RtAntiAlias pixel;
    pixel.ray = &ray;
    ASSERT_EQ(rtiInitSampleCache(&pixel), 3);
    RtQuad q;
    q.x1 = q.y1 = 2;
    for (int i = 0; i < 4; ++i) {
        s[i] = RtSample{};
        s[i].start[0] = (i & 1) ? 1 : -1, s[i].start[1] = (i & 2) ? -1 : 1, s[i].start[2] = 4;
        s[i].direction[2] = -1;
        q.corners[i] = &s[i];
    }
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        // A primary midpoint already traced on the top edge.
        RtSample* cached = rtiGetCacheSample(&pixel, 1, 0, true);
        ASSERT_NE(cached, nullptr);
        cached->traced = 1;
        q.depth = static_cast<std::int16_t>(depth);
        const std::int32_t before = ray.rayNumber;
        double colour[3];
        rtiSubdivideQuad(&pixel, q, colour);
        EXPECT_EQ(ray.rayNumber - before, depth == 1 ? 4 : 5);
        rtiReleaseCache(&pixel, false);
    }
    // The pool grows past its first 21 entries and takes them all back; a
    // traced primary sample on the right edge moves to the left edge.
    std::vector<RtSample*> taken;
    for (int i = 0; i < 30; ++i) taken.push_back(rtiGetCacheSample(&pixel, 2, 1, i == 0));
    for (RtSample* t : taken) ASSERT_NE(t, nullptr);
    EXPECT_EQ(pixel.blocks.size(), 2u);
    taken[0]->traced = 1;
    rtiReleaseCache(&pixel, true);
    EXPECT_EQ(pixel.cache[1 * 3 + 0], taken[0]);
    EXPECT_EQ(pixel.cache[1 * 3 + 2], nullptr);
    rtiReleaseCache(&pixel, false);
    int free = 0;
    for (RtCacheEntry* e = pixel.freeList; e; e = e->next) ++free;
    EXPECT_EQ(free, 42);
    EXPECT_EQ(pixel.used, nullptr);
    vxFreeSpace();
}

TEST_F(AntiAlias, ColumnStripsWhenSampleMemoryIsShort) {
    rtGetRayTraceOptions()->sampling.maxDepth = 0;  // one sample a tree
    const std::size_t S = sizeof(RtSample);
    struct Case {
        int columns;
        std::size_t limit;
        bool planned;
        int strips, width;
    };
    const Case cases[] = {
        {10, 0, true, 1, 10},
        {10, 11 * S, true, 1, 10},
        {10, 11 * S / 2, true, 2, 5},
        {10, 11 * S / 3 + 1, true, 4, 3},  // three strips of 3 leave 4: a fourth strip of 1
        {9, 10 * S / 3 + 1, true, 3, 3},
        {3, 4 * S / 2, false, 0, 0},  // two strips would be narrower than two columns
        {4, 5 * S / 2, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, limit " + std::to_string(c.limit));
        rtSetSampleMemoryLimits(c.limit, 0);
        int strips = 0, width = 0;
        EXPECT_EQ(rtiPlanStrips(c.columns, &strips, &width), c.planned);
        if (!c.planned) continue;
        EXPECT_EQ(strips, c.strips);
        EXPECT_EQ(width, c.width);
        EXPECT_LE(c.columns - (strips - 1) * width, width);
        EXPECT_GT(c.columns - (strips - 1) * width, 0);
    }
}

}  // namespace antialias_test

namespace antialias_test {

// The primitives fixture at 320 x 240 with shadows: at probe pixels whose
// four corners hit one smooth patch of one primitive and agree on the
// shadow, the picture's bytes against a brute-force numpy tracer of the
// four corner rays with the same lighting (probe_oracle.py), within 1/255,
// and against POV-Ray's picture of the same scene, within 3/255.
// Leaves values that are not zero where the next calls keep their locals.
__attribute__((noinline)) void dirtyTheStack() {
    volatile double junk[16384];
    for (int i = 0; i < 16384; ++i) junk[i] = 0.5 + i;
    (void)junk[0];
}

// Without a canvas there is no background colour to ask for: the rays
// that meet nothing give black, split pixels included.
TEST(AntiAliasPicture, MissesAreBlackWithoutACanvas) {
    rtpicture::SavedTracerState saved;
    const zuvtest::ScratchDir dir;
    RtOptions* o = rtGetRayTraceOptions();
    rtpicture::setView(o);
    o->sampling.showRows = 0;
    const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
    ASSERT_EQ(vxReinitSpace(10), 0);
    vxSetSpaceBounds(low, high);
    rtiFetchSceneArrays();
    ASSERT_EQ(rtiConvertLights(), 0);
    ASSERT_EQ(vxGenerateVoxel(), 0);
    rtSetVoxelGridStale(1);
    rtiPrecomputePrimInfo();
    ASSERT_EQ(rtiSetUpCameraForSize(24, 18), 0);
    Canvas* const canvas = drCurrentCanvas;
    drCurrentCanvas = nullptr;
    for (int subdivisions : {0, 2}) {
        SCOPED_TRACE("subdivisions " + std::to_string(subdivisions));
        o->sampling.subdivisions = subdivisions;
        const std::string tif = dir.file("black" + std::to_string(subdivisions) + ".tif");
        rtSetTiffOutput(true, tif.c_str());
        testing::internal::CaptureStdout();
        dirtyTheStack();
        const int result = rtiRenderImage();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        const rtpicture::TiffRows tiff = rtpicture::readTiff(tif);
        ASSERT_TRUE(tiff.read);
        ASSERT_EQ(tiff.bytes.size(), 24u * 18u * 3u);
        EXPECT_EQ(std::count(tiff.bytes.begin(), tiff.bytes.end(), 0), static_cast<long>(tiff.bytes.size()));
    }
    drCurrentCanvas = canvas;
    rtSetTiffOutput(false, "");
    vxFreeSpace();
}

TEST(AntiAliasPicture, ProbePixelsAgreeWithBruteForce) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    rtpicture::SavedTracerState saved;
    const zuvtest::ScratchDir dir;
    RtOptions* o = rtGetRayTraceOptions();
    rtpicture::setView(o);
    o->sampling.shadows = 1;
    o->sampling.showRows = 0;
    rtpicture::buildScene(false);
    rtiFetchSceneArrays();
    ASSERT_EQ(rtiConvertLights(), 0);
    ASSERT_EQ(vxGenerateVoxel(), 0);
    rtSetVoxelGridStale(1);
    rtiPrecomputePrimInfo();
    ASSERT_EQ(rtiSetUpCameraForSize(320, 240), 0);
    const std::string tif = dir.file("probe.tif");
    rtSetTiffOutput(true, tif.c_str());
    testing::internal::CaptureStdout();
    const int result = rtiRenderImage();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0);
    const rtpicture::TiffRows tiff = rtpicture::readTiff(tif);
    ASSERT_TRUE(tiff.read);
    ASSERT_EQ(tiff.width, 320);
    ASSERT_EQ(tiff.height, 240);

    const rtpicture::ProbeCheck check = rtpicture::checkProbes(
        dir, 3, 3, 320, 240, 6, [&](int x, int y, int rgb[3]) {
            const std::uint8_t* b = &tiff.bytes[3 * (static_cast<std::size_t>(y) * 320 + x)];
            for (int k = 0; k < 3; ++k) rgb[k] = b[k];
        });
    ASSERT_TRUE(check.ran) << check.output;
    ASSERT_GT(check.probes, 400);
    EXPECT_LT(check.probes, 1600);
    EXPECT_EQ(check.n, check.probes);
    EXPECT_GE(check.compared, check.probes * 95 / 100) << check.output;
    EXPECT_EQ(check.coloursDiffer, 0) << check.output;
    EXPECT_LE(check.worst, 1) << check.output;
    const std::ostringstream out(check.dump);

    // The same primitives, camera and light through POV-Ray, which samples
    // pixel centres: at the same probes within 3/255.
    if (!zuvtest::requireTool("/usr/bin/povray", "povray")) return;
    double background[3];
    drGetBackgroundColor(&background[0], &background[1], &background[2]);
    const zuvtest::PovrayRun pov =
        zuvtest::runPovray(dir.path().string(), zuvtest::povrayScene(background), 320, 240, 1);
    ASSERT_TRUE(pov.ran) << pov.messages.substr(0, 2000);
    ASSERT_EQ(pov.width, 320);
    ASSERT_EQ(pov.height, 240);
    int far = 0, probed = 0, worstPov = 0;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("probe ", 0) != 0) continue;
        int x = 0, y = 0;
        std::sscanf(line.c_str(), "probe %d %d", &x, &y);
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * 320 + x);
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(tiff.bytes[at + k]) - int(pov.rgb[at + k])));
        worstPov = std::max(worstPov, d);
        far += d > 3;
        ++probed;
    }
    EXPECT_EQ(far, 0) << "worst " << worstPov << " of " << probed;
    // Ours beside POV-Ray's.
    platform::Surface both;
    both.width = 2 * 320 + 8;
    both.height = 240;
    both.pixels.assign(static_cast<std::size_t>(both.width) * both.height, 0xFFFFFFu);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const std::size_t at = 3 * (static_cast<std::size_t>(y) * 320 + x);
            auto code = [](const std::uint8_t* b) { return (std::uint32_t(b[0]) << 16) | (b[1] << 8) | b[2]; };
            both.pixels[static_cast<std::size_t>(y) * both.width + x] = code(&tiff.bytes[at]);
            both.pixels[static_cast<std::size_t>(y) * both.width + 328 + x] = code(&pov.rgb[at]);
        }
    const std::string picture = std::string(zuvTestCompileDir) + "/test-output/raytrace-primitives.png";
    EXPECT_TRUE(platform::writePng(both, picture));
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
        platform::writePng(both, std::string(docs) + "/raytrace-primitives.png");
}

}  // namespace antialias_test
