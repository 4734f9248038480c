// Traced pictures: the driver's window, time line and voxels, the same bits
// on one core and on eight for both image methods, Escape part-way, the
// TIFF file beside the canvas, and the failures that leave a picture
// unmade.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/rt_image.h"
#include "scene_window.h"
#include "raytrace/rt_picture.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/drawing/draw.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/ray_cast.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "tin_builder.h"
#include "data/tin/tin_options.h"
#include "ui/tin/tin_shade.h"
#include "ui/geology/solids/solid_shade.h"
#include "data/geology/solids/solid.h"
#include "data/geology/solid_options.h"
#include "trilist_builder.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "ui/interp/scatter/scatter_symbols.h"
#include "render/style/colors.h"
#include "ui/display/iso/iso_shade.h"
#include "data/display/isosurface_data.h"
#include <memory>
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_shade.h"
#include "data/geology/cross_section_options.h"
#include "ui/geology/sections/section_shade.h"
#include "data/geology/sections/xsection.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/mesh/display/mesh_shade.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "ui/grid/display/grid_shade.h"
#include "data/datasets/material.h"
#include <cstring>

namespace rt_image_test {

// The canvas's pixels inside the traced window, row by row.
std::vector<std::uint32_t> canvasPixels() {
    const RtCamera& c = rtGetCamera();
    std::vector<std::uint32_t> out;
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) out.push_back(scenePixel(x, y));
    return out;
}

// The middle fifth of the canvas each way, where the scene's objects
// meet: a part of the picture, so that it stays cheap.
constexpr double kSmallFrom = 0.4, kSmallTo = 0.6;
void smallWindow(RtOptions* o) {
    o->viewX0 = o->viewY0 = kSmallFrom;
    o->viewX1 = o->viewY1 = kSmallTo;
}
// The pixels of the small window along a canvas side of n.
int smallSide(int n) { return static_cast<int>(kSmallTo * n) - static_cast<int>(kSmallFrom * n); }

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
        // One line of its own: the next output starts on the next line.
        EXPECT_EQ(out, "Raytrace time: 0 secs.\n");
        EXPECT_EQ(rtGetVoxelsStale(), 0);
        const RtCamera& c = rtGetCamera();
        EXPECT_EQ(c.x1 - c.x0 + 1, smallSide(width));
        EXPECT_EQ(c.y1 - c.y0 + 1, smallSide(height));
        const rtpicture::TiffRows tiff = rtpicture::readTiff(tif);
        ASSERT_TRUE(tiff.read);
        EXPECT_EQ(tiff.width, smallSide(width));
        EXPECT_EQ(tiff.height, smallSide(height));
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
        o->viewX1 = o->viewY1 = kSmallFrom + 0.05;
        rtSetTiffOutput(false, nullptr);
        capturedTime(rtRaytrace, &result);
        int again = 0;
        vxGetGridParams(size, low, high, &again);
        EXPECT_EQ(again, n);
        rtSetVoxelsStale(1);
        capturedTime(rtRaytrace, &result);
        vxGetGridParams(size, low, high, &again);
        EXPECT_NE(again, n);
    });
}

// Paints the traced window in a colour no picture here has, so that the
// rows a picture did not reach can be told.
void paintWindow(std::uint32_t rgb) {
    const RtCamera& c = rtGetCamera();
    const int w = c.x1 - c.x0 + 1, h = c.y1 - c.y0 + 1;
    std::vector<ShadeColor> block(static_cast<std::size_t>(w) * h,
                                  ShadeColor{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                             (rgb & 0xFF) / 255.0});
    drDrawPixelBlock(c.x0, c.y0, w, h, block.data());
}

struct Picture {
    int result = -1;
    std::vector<std::uint32_t> pixels;
    std::string tiff;
    std::int64_t rays = 0;
};

Picture tracePicture(const std::string& tif, int threads) {
    Picture p;
    gnSetThreadCount(threads);
    rtSetTiffOutput(!tif.empty(), tif.c_str());
    capturedTime(rtRaytrace, &p.result);
    gnSetThreadCount(0);
    p.pixels = canvasPixels();
    p.rays = rtGetImageRayCount();
    if (!tif.empty()) p.tiff = zuvtest::readWholeFile(tif);
    return p;
}

// Both methods with shadows, transparency and a volume give the same
// canvas and the same file on one core as on eight.
TEST(RtImage, SameBitsOnOneAndEightThreads) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        zuvtest::ScratchDir dir;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        smallWindow(o);
        rtpicture::buildScene(true);
        RtSampling& s = o->sampling;
        s.shadows = s.transparency = s.reflections = 1;
        struct Case {
            const char* what;
            int method, subdivisions;
        };
        for (const Case& c : {Case{"area interpolation", 1, 0}, Case{"adaptive, split once", 0, 1}}) {
            SCOPED_TRACE(c.what);
            s.method = c.method;
            s.subdivisions = c.subdivisions;
            paintWindow(0xFF00FF);
            const Picture one = tracePicture(dir.file("one.tif"), 1);
            paintWindow(0xFF00FF);
            const Picture eight = tracePicture(dir.file("eight.tif"), 8);
            EXPECT_EQ(one.result, 0);
            EXPECT_EQ(eight.result, 0);
            EXPECT_EQ(one.pixels, eight.pixels);
            EXPECT_FALSE(one.tiff.empty());
            EXPECT_TRUE(one.tiff == eight.tiff) << "the files differ";
            // One worker traces the top row of each band once, for the
            // band above; several trace it again for each band.
            if (c.method == 1)
                EXPECT_EQ(one.rays, eight.rays);
            else
                EXPECT_LT(one.rays, eight.rays);
            int unpainted = 0;
            for (std::uint32_t p : one.pixels) unpainted += p == 0xFF00FF;
            EXPECT_EQ(unpainted, 0);
        }
    });
}

// The window's fractions cut a part out of the picture: each of its
// pixels is the whole picture's at the same place of the canvas (by area
// interpolation, whose blocks start at the window's corner, but for the
// blocks that then interpolate other corners: a few in a hundred).
TEST(RtImage, AWindowIsCutOutOfTheWholePicture) {
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        rtpicture::buildScene(true);
        for (int method : {0, 1}) {
            SCOPED_TRACE(method == 0 ? "adaptive" : "area interpolation");
            o->sampling.method = method;
            o->viewX0 = o->viewY0 = 0.0;
            o->viewX1 = o->viewY1 = 1.0;
            const Picture whole = tracePicture("", 0);
            ASSERT_EQ(whole.result, 0);
            smallWindow(o);
            paintWindow(0xFF00FF);
            const Picture part = tracePicture("", 0);
            ASSERT_EQ(part.result, 0);
            const RtCamera& c = rtGetCamera();
            ASSERT_GT(c.x1, c.x0);
            std::size_t at = 0;
            long differ = 0;
            std::set<std::uint32_t> colours;
            for (int y = c.y0; y <= c.y1; ++y)
                for (int x = c.x0; x <= c.x1; ++x, ++at) {
                    const std::uint32_t there = whole.pixels[static_cast<std::size_t>(y) * width + x];
                    differ += part.pixels[at] != there;
                    colours.insert(there);
                }
            if (method == 0)
                EXPECT_EQ(differ, 0) << "of " << at;
            else
                EXPECT_LT(differ, static_cast<long>(at) / 10) << "of " << at;
            EXPECT_GT(colours.size(), 20u) << "the window shows the scene";
            static_cast<void>(height);
        }
    });
}

// Without its rows shown as they are traced, the adaptive picture is drawn
// once it is done: the canvas ends as when each row is shown.
TEST(RtImage, RowsNotShownAsTracedAreDrawnWhenThePictureIsDone) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        smallWindow(o);
        rtpicture::buildScene(true);
        o->sampling.method = 0;
        o->sampling.subdivisions = 1;
        o->sampling.showRows = 1;
        paintWindow(0xFF00FF);
        const Picture shown = tracePicture("", 4);
        o->sampling.showRows = 0;
        paintWindow(0xFF00FF);
        const Picture held = tracePicture("", 4);
        EXPECT_EQ(held.result, 0);
        int unpainted = 0;
        for (std::uint32_t p : held.pixels) unpainted += p == 0xFF00FF;
        EXPECT_EQ(unpainted, 0) << "of " << held.pixels.size();
        EXPECT_EQ(held.pixels, shown.pixels);
    });
}

// Escape after the second band: the result is still 0, the rows done are
// on the canvas and in the finished file, the others untouched.
TEST(RtImage, EscapeKeepsTheRowsDone) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        zuvtest::ScratchDir dir;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        smallWindow(o);
        rtpicture::buildScene(false);
        const GnWorkHooks hooks = gnWorkHooks;
        static int shown;
        gnWorkHooks.progress = [](double, const char*, int mode) -> unsigned char {
            if (mode == 1 && ++shown == 2) return 0;
            return 1;
        };
        for (int method : {0, 1}) {
            for (int threads : {1, 8}) {
                SCOPED_TRACE(std::to_string(method) + " on " + std::to_string(threads));
                o->sampling.method = method;
                shown = 0;
                rtiSetUpCamera();
                paintWindow(0xFF00FF);
                const Picture p = tracePicture(dir.file("stopped.tif"), threads);
                EXPECT_EQ(p.result, 0);
                const rtpicture::TiffRows tiff = rtpicture::readTiff(dir.file("stopped.tif"));
                ASSERT_TRUE(tiff.read);
                const RtCamera& c = rtGetCamera();
                const int W = c.x1 - c.x0 + 1, H = c.y1 - c.y0 + 1;
                // One thread stops right after the second band; eight may
                // have finished more, or all, by the time Escape is read.
                if (threads == 1) {
                    EXPECT_EQ(tiff.height, 2 * rtBandRows);
                }
                EXPECT_GE(tiff.height, 2 * rtBandRows);
                EXPECT_LE(tiff.height, H);
                for (int y = 0; y < H; ++y) {
                    int painted = 0;
                    for (int x = 0; x < W; ++x) painted += p.pixels[static_cast<std::size_t>(y) * W + x] == 0xFF00FF;
                    EXPECT_EQ(painted, y < tiff.height ? 0 : W) << "row " << y;
                    if (painted != (y < tiff.height ? 0 : W)) break;
                }
            }
        }
        gnWorkHooks = hooks;
        // Only the file is left behind.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
        EXPECT_EQ(files, 1);
    });
}

// A file that cannot be written: one warning, the picture still drawn, and
// the result 1 so that the export reports the failure. A window narrower
// than two strips fails quietly; a pool that cannot grow says so; an empty
// window asked to be written fails.
TEST(RtImage, FailuresThatLeaveThePictureOrFileUnmade) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        zuvtest::ScratchDir dir;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        smallWindow(o);
        rtpicture::buildScene(true);
        {
            zuvtest::MessageLog log;
            rtiSetUpCamera();
            paintWindow(0xFF00FF);
            const Picture p = tracePicture(dir.file("no-such-folder/x.tif"), 2);
            EXPECT_EQ(p.result, 1);
            EXPECT_EQ(log.all().size(), 1u);
            int painted = 0;
            for (std::uint32_t px : p.pixels) painted += px == 0xFF00FF;
            EXPECT_EQ(painted, 0);
        }
        {
            zuvtest::MessageLog log;
            o->sampling.maxDepth = 0;
            rtSetSampleMemoryLimits(sizeof(RtSample), 0);
            rtiSetUpCameraForSize(3, 3);
            EXPECT_EQ(rtiAdaptiveAntiAlias(0, 2, 0, 2), 1);
            EXPECT_TRUE(log.empty());
            rtSetSampleMemoryLimits(0, 0);
        }
        {
            // Room for the rows and the first 21 pool entries only; three
            // subdivisions along the edges need more.
            zuvtest::MessageLog log;
            o->sampling.maxDepth = 0;
            o->sampling.shadows = 1;
            o->sampling.subdivisions = 3;
            rtiSetUpCamera();
            rtSetSampleMemoryLimits(0, 21 * sizeof(RtSample));
            const Picture p = tracePicture("", 4);
            EXPECT_EQ(p.result, 1);
            ASSERT_EQ(log.all().size(), 1u);
            EXPECT_NE(log.all()[0].second.find("rtiAdaptiveAntiAlias"), std::string::npos) << log.all()[0].second;
            rtSetSampleMemoryLimits(0, 0);
        }
        // A canvas of no size traces nothing; a file asked for is then not
        // written, and the result says so.
        for (const bool file : {false, true}) {
            SCOPED_TRACE(file ? "a file asked for" : "no file");
            const std::string path = dir.file("empty.tif");
            rtSetTiffOutput(file, path.c_str());
            rtiSetUpCameraForSize(0, 0);
            int result = -1;
            capturedTime(rtiRenderImage, &result);
            rtSetTiffOutput(false, nullptr);
            EXPECT_EQ(result, file ? 1 : 0);
            EXPECT_EQ(rtGetImageRayCount(), 0);
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    });
}

// Rays cast: the adaptive method traces each corner once per band and
// strip, area interpolation a corner row per band, a centre per flat block
// and the last column and band in full.
TEST(RtImage, RayCounts) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        RtOptions* o = rtGetRayTraceOptions();
        rtpicture::setView(o);
        rtpicture::buildEmptyView();
        o->sampling.maxDepth = 0;
        struct Case {
            const char* what;
            int method, W, H;
            std::size_t limit;  // sample memory, in samples
            std::int64_t rays;
            std::int64_t raysOnOneThread;  // a lone worker's bands share their boundary rows
        };
        const auto bands = [](int H) { return (H + rtBandRows - 1) / rtBandRows; };
        const Case cases[] = {
            {"adaptive, one strip", 0, 21, 10, 0, (10 + bands(10)) * (21 + 1), (10 + 1) * (21 + 1)},
            {"adaptive, three strips of 7", 0, 21, 10, 8, (10 + bands(10)) * (21 + 3), (10 + bands(10)) * (21 + 3)},
            {"adaptive, one row", 0, 5, 1, 0, 2 * 6, 2 * 6},
            // 9 x 10, 4 x 4 blocks: corner rows of 3; the first band of
            // rows 0..7 has two full block rows (a centre per full block,
            // the one-pixel last column traced below its top), the last
            // band of 2 rows traces all but its corners.
            {"area, 9 x 10", 1, 9, 10, 0, 3 + 2 * (3 + 2 + 3) + 3 + 6 + 9, 3 + 2 * (3 + 2 + 3) + 3 + 6 + 9},
            // 8 x 8: corner rows of 3 (the last column is a full 4 wide);
            // one full block with its centre, the last column's top row
            // between its corners and its three rows below; the last band.
            {"area, 8 x 8", 1, 8, 8, 0, 3 + (3 + 1 + 2 + 3 * 4) + (5 + 3 * 8), 3 + (3 + 1 + 2 + 3 * 4) + (5 + 3 * 8)},
        };
        for (const int threads : {1, 4}) {
            gnSetThreadCount(threads);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
                o->sampling.method = c.method;
                rtSetSampleMemoryLimits(c.limit * sizeof(RtSample), 0);
                rtiSetUpCameraForSize(c.W, c.H);
                int result = -1;
                capturedTime(rtiRenderImage, &result);
                EXPECT_EQ(result, 0);
                EXPECT_EQ(rtGetImageRayCount(), threads == 1 ? c.raysOnOneThread : c.rays);
            }
        }
        gnSetThreadCount(0);
        rtSetSampleMemoryLimits(0, 0);
    });
}

// Display > Shade in the ray-trace method: the TIN converted into the
// tracer's scene (its node and triangles), traced into window 0 with the
// time line, and the traced scene released afterwards; with surfaces and
// volumes both off nothing is converted and the user is told.
TEST(RtImage, ShadeTracesTheConvertedTins) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        TestTin tin("terrain", 6, 4, 60.0, [](double x, double y) { return 0.1 * x + 0.05 * y; });
        Material rock{};
        rock.color = 4;
        rock.opacity = 1.0;
        std::strcpy(rock.name, "rock");
        tin.tin()->material = &rock;
        ASSERT_TRUE(frameSceneView(30.0, 40.0, 1.0));
        tnConnectShading();
        const TinDisplayOptions display = tinDisplay;
        tinDisplay.triangles.display = 1;
        // From the program's defaults whatever ran before, but in
        // perspective: a flat TIN seen along parallel rays under a far light
        // is one colour, and the check below counts the shades of the lit TIN.
        rtInitRayTraceOptions();
        RtOptions* o = rtGetRayTraceOptions();
        o->parallel = 0;
        o->sampling.showRows = 1;
        o->sampling.method = 0;
        o->sampling.subdivisions = 0;
        o->sampling.maxDepth = 5;
        // The middle of the window, where the framed TIN lies.
        o->viewX0 = o->viewY0 = 0.25;
        o->viewX1 = o->viewY1 = 0.75;
        const RtSettings settings = rtSettings;
        const std::int32_t method = sdShadingMethod;
        sdShadingMethod = 3;
        rtSettings.doSurfaceRayTrace = 1;
        rtSettings.doVolumeRayTrace = 0;
        ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 1);
        EXPECT_STREQ(nodes[0].name, "terrain");
        EXPECT_EQ(nodes[0].type, 0);
        EXPECT_EQ(vxGetPrims(&prims), 48);
        EXPECT_EQ(o->sampling.voxelResolution, 3);  // 48^0.333333
        int lights = 0;
        rtGetSceneLights(&lights);
        EXPECT_EQ(lights, 1);
        rtFreeRayTraceScene(901);
        testing::internal::CaptureStdout();
        const int result = sdRenderScene();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        EXPECT_NE(out.find("Raytrace time:"), std::string::npos);
        const RtCamera& c = rtGetCamera();
        std::set<std::uint32_t> colours;
        for (int y = c.y0; y <= c.y1; y += 4)
            for (int x = c.x0; x <= c.x1; x += 4) colours.insert(scenePixel(x, y));
        EXPECT_GT(colours.size(), 10u) << "the lit TIN fills the middle of the window";
        RtNode* after = nullptr;
        EXPECT_EQ(vxGetNodes(&after), 0) << "the traced scene is released";
        {
            zuvtest::MessageLog log;
            rtSettings.doSurfaceRayTrace = 0;
            EXPECT_NE(sdRenderScene(), 0);
            ASSERT_EQ(log.texts().size(), 1u);
            EXPECT_EQ(log.texts()[0], "Nothing to ray trace: Surfaces and Volumes are both off.");
        }
        rtSettings = settings;
        sdShadingMethod = method;
        tinDisplay = display;
    });
}

// Solids: each shown solid one node named after it with its triangles; its
// material's opacity, or the solids' opacity with the material's colour;
// a hidden solid is left out.
TEST(RtImage, SolidsConvertByTheirOptions) {
    rtpicture::SavedTracerState saved;
    soConnectShading();
    const SolidOptions options = solidOptions;
    Material glass{};
    glass.color = 4;
    glass.opacity = 0.25;
    std::strcpy(glass.name, "glass");
    auto cube = [] {
        return makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, {tri(0, 1, 2), tri(0, 2, 3)}, true);
    };
    Solid hidden{nullptr, "hidden", 0, {0, 0, 0}, 0, 0, cube(), &glass};
    Solid shown{&hidden, "shown", 1, {0, 0, 0}, 0, 0, cube(), &glass};
    Solid* const savedList = solidList;
    solidList = &shown;
    struct Case {
        const char* what;
        BYTE useMaterialOpacity;
        double transparency;
        const char* material;
    };
    const Case cases[] = {{"the material's opacity", 1, 0.75, "glass"}, {"the solids' opacity", 0, 0.5, "shown_material"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        solidOptions.useMaterialOpacity = c.useMaterialOpacity;
        solidOptions.opacity = 0.5;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_SOLIDS](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 1);
        EXPECT_STREQ(nodes[0].name, "shown");
        EXPECT_STREQ(nodes[0].material, c.material);
        EXPECT_NEAR(nodes[0].transparency, c.transparency, 1e-12);
        EXPECT_EQ(vxGetPrims(&prims), 2);
        vxFreeSpace();
    }
    solidList = savedList;
    solidOptions = options;
    for (Solid* s : {&shown, &hidden}) soFreeTriList(&s->trilist);
}

// Grid zones: two zones without a material (inactive cells hidden) and one
// with a material give one node, "2DGrid_1"; its colour and opacity follow
// the display method; shown inactive cells are converted and counted.
TEST(RtImage, GridZonesConvertByTheDisplayMethod) {
    rtpicture::SavedTracerState saved;
    gdConnectShading();
    const Grid2DDisplayOptions options = grid2DDisplay;
    MaterialZone* const savedZones = gd2DGrid.materialZones;
    Material sand{};
    sand.color = 5;
    sand.opacity = 0.6;
    std::strcpy(sand.name, "sand");
    auto square = [] { return makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true); };
    MaterialZone withMaterial{0, 1, 0, 0, 0, square(), &sand, nullptr};
    MaterialZone inactiveB{0, 1, 0, 0, 0, square(), nullptr, &withMaterial};
    MaterialZone inactiveA{0, 0, 0, 0, 0, nullptr, nullptr, &inactiveB};
    gd2DGrid.materialZones = &inactiveA;
    grid2DDisplay.cells.display = 1;
    grid2DDisplay.cells.color = 7;
    grid2DDisplay.inactiveCells.color = 8;
    grid2DDisplay.defaultOpacity = 0.9;
    struct Case {
        const char* what;
        int method;
        BYTE useMaterialOpacity, inactiveShown;
        std::vector<std::string> names;
        double transparency;  // of the material zone's node
        int prims;
    };
    const Case cases[] = {
        {"the grid's colour", 0, 1, 0, {"2DGrid_1"}, 0.1, 2},
        {"the material's colour and opacity", 1, 1, 0, {"2DGrid_1"}, 0.4, 2},
        {"the material's colour, the default opacity", 1, 0, 0, {"2DGrid_1"}, 0.1, 2},
        {"inactive cells shown", 1, 1, 1, {"2DGrid_1", "2DGrid_2", "2DGrid_3"}, 0.4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid2DDisplay.gridDisplayMethod = c.method;
        grid2DDisplay.useMaterialOpacity = c.useMaterialOpacity;
        grid2DDisplay.inactiveCells.display = c.inactiveShown;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_GRID_2D_CELLS](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        const int count = vxGetNodes(&nodes);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(nodes[i].name);
        EXPECT_EQ(names, c.names);
        if (count > 0) {
            const RtNode& last = nodes[count - 1];
            EXPECT_EQ(std::string(last.material), "2DGrid_material_" + std::to_string(count));
            EXPECT_NEAR(last.transparency, c.transparency, 1e-12);
        }
        EXPECT_EQ(vxGetPrims(&prims), c.prims);
        vxFreeSpace();
    }
    gd2DGrid.materialZones = savedZones;
    grid2DDisplay = options;
    for (MaterialZone* z : {&withMaterial, &inactiveB}) soFreeTriList(&z->triangles);
}

// 2D mesh zones: every zone a node "2DMesh_n"; the element colour with the
// default opacity, or with the material display method the zone's own
// material.
TEST(RtImage, MeshZonesConvertByTheDisplayMethod) {
    rtpicture::SavedTracerState saved;
    mdConnectShading();
    const Mesh2DDisplayOptions options = mesh2DDisplay;
    MaterialZone* const savedZones = me2DMesh.materialZones;
    Material clay{};
    clay.color = 6;
    clay.opacity = 0.3;
    std::strcpy(clay.name, "clay");
    auto square = [] { return makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true); };
    MaterialZone second{0, 0, 0, 0, 0, square(), &clay, nullptr};
    MaterialZone first{0, 1, 0, 0, 0, nullptr, &clay, &second};
    me2DMesh.materialZones = &first;
    mesh2DDisplay.elements.display = 1;
    mesh2DDisplay.defaultOpacity = 0.8;
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        mesh2DDisplay.elementDisplayMethod = method;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_MESH_2D_ELEMENTS](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 2) << "a zone without a list is a node without primitives";
        EXPECT_STREQ(nodes[0].name, "2DMesh_1");
        EXPECT_STREQ(nodes[1].name, "2DMesh_2");
        EXPECT_EQ(std::string(nodes[1].material), method == 0 ? "2DMesh_material_2" : "clay");
        EXPECT_NEAR(nodes[1].transparency, method == 0 ? 0.2 : 0.7, 1e-12);
        EXPECT_EQ(vxGetPrims(&prims), 2);
        vxFreeSpace();
    }
    me2DMesh.materialZones = savedZones;
    mesh2DDisplay = options;
    soFreeTriList(&second.triangles);
}

// Cross sections: the layers of the shown sections, counted over all of
// them, with their materials or the sections' opacity; their arrows, one
// node a layer, when vectors are shown.
TEST(RtImage, SectionLayersConvertInOrder) {
    rtpicture::SavedTracerState saved;
    xsConnectShading();
    const CrossSectionOptions options = crossSectionOptions;
    XSection* const savedList = xsectionList;
    Material silt{};
    silt.color = 3;
    silt.opacity = 0.4;
    std::strcpy(silt.name, "silt");
    auto square = [] { return makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true); };
    XSectionLayer lower{square(), &silt, nullptr, nullptr, nullptr, 0, nullptr};
    XSectionLayer upper{square(), &silt, &lower, nullptr, nullptr, 0, square()};
    XSectionLayer ghost{square(), &silt, nullptr, nullptr, nullptr, 0, nullptr};
    XSection hidden{};
    hidden.layers = &ghost;
    hidden.visible = 0;
    XSection shown{};
    shown.layers = &upper;
    shown.visible = 1;
    shown.next = &hidden;
    xsectionList = &shown;
    struct Case {
        BYTE useMaterialOpacity, vectors;
        std::vector<std::string> names;
        const char* material;  // of the first node
        double transparency;
        int prims;
    };
    const Case cases[] = {
        {1, 0, {"Xsections_1", "Xsections_2"}, "silt", 0.6, 4},
        {0, 0, {"Xsections_1", "Xsections_2"}, "Xsection_material_1", 0.5, 4},
        {1, 1, {"Xsections_1", "Xsections_2", "Xsections_Vectors_1", "Xsections_Vectors_2"}, "silt", 0.6, 6},
    };
    for (const Case& c : cases) {
        crossSectionOptions.useMaterialOpacity = c.useMaterialOpacity;
        crossSectionOptions.opacity = 0.5;
        crossSectionOptions.displayVectors = c.vectors;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_CROSS_SECTIONS](), 0);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_SECTION_VECTORS](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        const int count = vxGetNodes(&nodes);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(nodes[i].name);
        EXPECT_EQ(names, c.names);
        ASSERT_GT(count, 0);
        EXPECT_STREQ(nodes[0].material, c.material);
        EXPECT_NEAR(nodes[0].transparency, c.transparency, 1e-12);
        EXPECT_EQ(vxGetPrims(&prims), c.prims);
        vxFreeSpace();
    }
    xsectionList = savedList;
    crossSectionOptions = options;
    for (TriList** l : {&lower.trilist, &upper.trilist, &upper.arrowList, &ghost.trilist}) soFreeTriList(l);
}

// Boreholes: a segment between contacts at one position is skipped and the
// next one takes its number; each segment is a tessellated cylinder with
// the contact's material or the default opacity.
TEST(RtImage, BoreholeSegmentsConvertAsCylinders) {
    rtpicture::SavedTracerState saved;
    bhConnectShading();
    const BoreholeDisplayOptions options = boreholeDisplay;
    Borehole* const savedList = boreholeList;
    Material gravel{};
    gravel.color = 2;
    gravel.opacity = 0.5;
    std::strcpy(gravel.name, "gravel");
    auto hole = std::make_unique<Borehole>();
    hole->id = 7;
    hole->visible = 1;
    BoreholeContact contacts[4] = {};
    const double zs[4] = {10, 10, 6, 2};  // the first two coincide
    for (int i = 0; i < 4; ++i) {
        contacts[i].x = 5, contacts[i].y = 5, contacts[i].z = zs[i];
        contacts[i].borehole = hole.get();
        contacts[i].prev = i > 0 ? &contacts[i - 1] : nullptr;
        contacts[i].next = i < 3 ? &contacts[i + 1] : nullptr;
        contacts[i].material = &gravel;
    }
    hole->contacts = contacts;
    boreholeList = hole.get();
    boreholeDisplay.fillSegments = 1;
    boreholeDisplay.minWidth = boreholeDisplay.maxWidth = 2.0;
    boreholeDisplay.defaultOpacity = 0.75;
    for (BYTE useMaterial : {BYTE(1), BYTE(0)}) {
        boreholeDisplay.useMaterialOpacity = useMaterial;
        const double low[3] = {0, 0, 0}, high[3] = {10, 10, 10};
        vxReinitSpace(100);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_BOREHOLES](), 0);
        RtNode* nodes = nullptr;
        RtPrim* prims = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 2);
        EXPECT_STREQ(nodes[0].name, "7_0");
        EXPECT_STREQ(nodes[1].name, "7_1");
        EXPECT_STREQ(nodes[1].material, useMaterial ? "gravel" : "Borehole_7_segment_1");
        EXPECT_NEAR(nodes[1].transparency, useMaterial ? 0.5 : 0.25, 1e-12);
        EXPECT_GT(vxGetPrims(&prims), 16) << "tessellated cylinders";
        vxFreeSpace();
    }
    boreholeList = savedList;
    boreholeDisplay = options;
}

// Iso-surfaces: the surfaces with lists, numbered by their records, in the
// ramp colour of their values; caps numbered from 13 in the colour of their
// bands' middles; nothing while the owner does not show them.
TEST(RtImage, IsoSurfacesConvertInRampColours) {
    rtpicture::SavedTracerState saved;
    isConnectShading();
    const IsoSurfaceData data = isoSurfaceData;
    const IsoSurfaceOptions isoOptions = isoSurfaceOptions;
    const Grid3DDisplayOptions display = grid3DDisplay;
    auto square = [] { return makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true); };
    IsoSurfaceValue first, third;
    first.value = 2.0;
    first.list = square();
    third.value = 4.0;
    third.list = square();
    IsoCapRange cap;
    cap.lower = 2.0;
    cap.upper = 4.0;
    cap.list = square();
    isoSurfaceData = IsoSurfaceData{};
    isoSurfaceData.initialised = 1;
    isoSurfaceData.owner = ioGrid;
    isoSurfaceData.surfaces[0] = &first;
    isoSurfaceData.surfaces[2] = &third;
    isoSurfaceData.caps[1] = &cap;
    isoSurfaceOptions.opacity = 0.7;
    for (BYTE shown : {BYTE(1), BYTE(0)}) {
        grid3DDisplay.displayIsosurfaces = shown;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_ISO_SURFACES](), 0);
        ASSERT_EQ(rtConvertGroups[RT_GROUP_ISO_CAPS](), 0);
        RtNode* nodes = nullptr;
        const int count = vxGetNodes(&nodes);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(nodes[i].name);
        if (!shown) {
            EXPECT_TRUE(names.empty());
            vxFreeSpace();
            continue;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Isosurface_1", "Isosurface_3", "Isosurface_cap_14"}));
        const double values[3] = {2.0, 4.0, 3.0};
        for (int i = 0; i < count; ++i) {
            double position[3], rgb[3];
            dpGetValueShadeColor(1.0, 0, values[i], 0, position);
            drGetRampColor(position[0], &rgb[0], &rgb[1], &rgb[2]);
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(nodes[i].color[a], rgb[a], 1e-12) << names[i];
            EXPECT_NEAR(nodes[i].transparency, 0.3, 1e-12);
        }
        vxFreeSpace();
    }
    for (TriList** l : {&first.list, &third.list, &cap.list}) soFreeTriList(l);
    isoSurfaceData = data;
    isoSurfaceOptions = isoOptions;
    grid3DDisplay = display;
}

// A 2D scatter set with active points 1 and 3 and inactive point 2, its
// inactive points hidden: two nodes, both "2DScatterPoints", in the set's
// colour; with inactive points shown, three, the second in their colour.
TEST(RtImage, ScatterSymbolsConvertPerShownPoint) {
    runSceneWindow([](int, int) {
        rtpicture::SavedTracerState saved;
        TestTin tin("ground", 2, 2, 10.0);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        scConnectShading();
        const ScatterDisplayOptions options = scatter2DDisplay;
        const ScatterSetList savedSets = sc2DScatterSets;
        TinVertex points[3] = {};
        for (int i = 0; i < 3; ++i) {
            points[i].x = 2.0 + 3 * i, points[i].y = 5.0, points[i].z = 0.0;
            points[i].active = i != 1;
            points[i].next = i < 2 ? &points[i + 1] : nullptr;
        }
        ScatterSet set{};
        set.vertices.first = points;
        set.vertices.count = 3;
        set.visible = 1;
        set.style.color = 4;
        set.style.u.symbol.size = 6;
        sc2DScatterSets = ScatterSetList{};
        sc2DScatterSets.first = sc2DScatterSets.active = &set;
        sc2DScatterSets.count = 1;
        scatter2DDisplay.displayPointSymbols = 1;
        scatter2DDisplay.inactivePoints.color = 9;
        for (BYTE inactiveShown : {BYTE(0), BYTE(1)}) {
            scatter2DDisplay.inactivePoints.display = inactiveShown;
            const double low[3] = {0, 0, -5}, high[3] = {10, 10, 5};
            vxReinitSpace(10);
            vxSetSpaceBounds(low, high);
            ASSERT_EQ(rtConvertGroups[RT_GROUP_SCATTER_2D](), 0);
            RtNode* nodes = nullptr;
            RtPrim* prims = nullptr;
            const int count = vxGetNodes(&nodes);
            ASSERT_EQ(count, inactiveShown ? 3 : 2);
            for (int i = 0; i < count; ++i) EXPECT_STREQ(nodes[i].name, "2DScatterPoints");
            if (inactiveShown) {
                EXPECT_NE(std::vector<double>(nodes[1].color, nodes[1].color + 3),
                          std::vector<double>(nodes[0].color, nodes[0].color + 3));
            }
            EXPECT_EQ(vxGetPrims(&prims), 4 * count) << "a four-faced symbol a point";
            vxFreeSpace();
        }
        sc2DScatterSets = savedSets;
        scatter2DDisplay = options;
    });
}

}  // namespace rt_image_test
