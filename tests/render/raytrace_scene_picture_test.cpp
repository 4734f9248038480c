// A traced picture of a converted scene: a see-through terrain TIN over a
// plume held by a 3D grid, traced as a volume under the default opacity
// curve, and the volume alone. The pictures are kept for the documentation
// (docs/raytrace.png, docs/raytrace-volume.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../display/iso/iso_fixture.h"
#include "data/grid/grid_display_options.h"
#include "data/tin/tin_options.h"
#include "raytrace/rt_picture.h"
#include "render/shading/lighting_options.h"
#include "support/tool_run.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/rt_sample.h"
#include "render/raytrace/volume_grid.h"
#include "render/raytrace/voxel_space.h"
#include "foundation/transform.h"
#include "toolkit/drawing/draw.h"
#include "render/raytrace/rt_options.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "scene_window.h"
#include "tin_builder.h"
#include "ui/display/raytrace/opacity_curve.h"
#include "ui/grid/display/grid_shade.h"
#include "ui/tin/tin_shade.h"

namespace raytrace_scene_picture_test {

class RtScenePicture : public GridsWithMaterials {};

// Low in the plume's core: the default curve makes the smallest values
// opaque and the largest clear.
double plume(double x, double y, double z) {
    const double dx = x - 45.0, dy = y - 55.0, dz = z + 22.0;
    return 100.0 - 100.0 * std::exp(-(dx * dx + dy * dy) / 700.0 - dz * dz / 150.0);
}

// The tracer set for one plain pass: which kinds it traces, no shadows,
// the default opacity curve, one ray a pixel and each row shown.
RtOptions* setPlainPass(int surfaces, int volumes) {
    rtSettings.doSurfaceRayTrace = surfaces;
    rtSettings.doVolumeRayTrace = volumes;
    rtSettings.volumeRayTraceMethod = 0;
    rtSettings.computeShadows = 0;
    rtiFreeOpacityCurve();
    RtOptions* o = rtGetRayTraceOptions();
    o->sampling.showRows = 1;
    o->sampling.method = 0;
    o->sampling.subdivisions = 0;
    return o;
}

// A terrain TIN of soil over, or in, the plume's 3D grid, both shown, the
// view framed on them; the settings the pictures change are put back, and
// the opacity curve freed, when it goes.
struct TerrainAndPlume {
    TerrainAndPlume(const std::function<double(double, double)>& height, double opacity, double alpha)
        : connected((tnConnectShading(), gdConnectShading(), rtConnectOpacityCurve(), true)),
          terrain("terrain", 12, 12, 100.0, height),
          grid(true, 1, 2, 3, isotest::lines(0, 100, 10), isotest::lines(0, 100, 10), isotest::lines(-45, -10, 7)),
          values(&gd3DGrid.scalarDataSets, 0.0, 100.0) {
        tinDisplay.triangles.display = 1;
        grid3DDisplay.displayCells = 1;
        soil.color = 3;
        soil.opacity = opacity;
        std::strcpy(soil.name, "soil");
        terrain.tin()->material = &soil;
        if (grid.built()) isotest::gridValues(plume);
        framed = grid.built() && frameSceneView(35.0, alpha, 1.0);
    }
    ~TerrainAndPlume() {
        rtiFreeOpacityCurve();
        rtSettings = settings;
        sdShadingMethod = method;
        tinDisplay = tinOptions;
        grid3DDisplay = gridOptions;
    }
    TerrainAndPlume(const TerrainAndPlume&) = delete;
    TerrainAndPlume& operator=(const TerrainAndPlume&) = delete;

    const TinDisplayOptions tinOptions = tinDisplay;
    const Grid3DDisplayOptions gridOptions = grid3DDisplay;
    const RtSettings settings = rtSettings;
    const std::int32_t method = sdShadingMethod;
    bool connected;
    TestTin terrain;
    Material soil{};
    BuiltGrid grid;
    isotest::ActiveSet values;
    bool framed = false;
};

TEST_F(RtScenePicture, TerrainOverAPlumeVolume) {
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        const TerrainAndPlume scene(
            [](double x, double y) { return 6.0 * std::sin(x / 18.0) * std::cos(y / 23.0) + 0.05 * x; }, 0.55, 30.0);
        ASSERT_TRUE(scene.framed);

        RtOptions* o = setPlainPass(1, 1);
        o->sampling.maxDepth = 3;
        o->sampling.transparency = 1;
        // The whole window only when the picture is wanted for the
        // documentation; else a middle part, which is cheap.
        const bool docs = std::getenv("ZUV_DOCS_PICTURES") != nullptr;
        o->viewX0 = o->viewY0 = docs ? 0.0 : 0.45;
        o->viewX1 = o->viewY1 = docs ? 1.0 : 0.55;

        ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
        RtNode* nodes = nullptr;
        const int count = vxGetNodes(&nodes);
        std::set<std::string> names;
        for (int i = 0; i < count; ++i) names.insert(nodes[i].name);
        EXPECT_EQ(names, (std::set<std::string>{"terrain", "Volume_grid"}));
        rtFreeRayTraceScene(901);

        sdShadingMethod = 3;
        testing::internal::CaptureStdout();
        EXPECT_EQ(sdRenderScene(), 0);
        testing::internal::GetCapturedStdout();
        // The middle of the window: the terrain and the plume under it
        // give many colours.
        std::set<std::uint32_t> colours;
        for (int y = height * 9 / 20; y < height * 11 / 20; y += 2)
            for (int x = width * 9 / 20; x < width * 11 / 20; x += 2) colours.insert(scenePixel(x, y));
        EXPECT_GT(colours.size(), 20u);
        EXPECT_TRUE(keepScenePicture("raytrace"));

        // The volume alone: surfaces off leave the terrain out, and where
        // it stood the plume's own colours show.
        rtSettings.doSurfaceRayTrace = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(sdRenderScene(), 0);
        testing::internal::GetCapturedStdout();
        int grey = 0, seen = 0;
        for (int y = height * 9 / 20; y < height * 11 / 20; y += 2)
            for (int x = width * 9 / 20; x < width * 11 / 20; x += 2, ++seen) {
                const std::uint32_t p = scenePixel(x, y);
                grey += ((p >> 16) & 0xFF) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF);
            }
        EXPECT_LT(grey, seen / 2) << "the terrain's grey is gone";
        EXPECT_TRUE(keepScenePicture("raytrace-volume"));
    });
}

// A terrain inside the plume's grid, traced through a volume that the
// opacity curve makes clear at every value: the surface shows as bright as
// with volumes off, not darkened by the volume it lies in.
TEST_F(RtScenePicture, ASurfaceInsideAClearVolumeShowsAsWithoutIt) {
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        const TerrainAndPlume scene(
            [](double x, double y) { return -28.0 + 4.0 * std::sin(x / 18.0) * std::cos(y / 23.0); }, 1.0, 50.0);
        ASSERT_TRUE(scene.framed);
        RtOptions* o = setPlainPass(1, 0);
        o->viewX0 = o->viewY0 = 0.0;
        o->viewX1 = o->viewY1 = 1.0;
        sdShadingMethod = 3;
        auto picture = [&] {
            testing::internal::CaptureStdout();
            EXPECT_EQ(sdRenderScene(), 0);
            testing::internal::GetCapturedStdout();
            std::vector<std::uint32_t> p;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) p.push_back(scenePixel(x, y));
            return p;
        };
        // The grid's cells are surfaces of their own without volumes: the
        // terrain alone is traced with them hidden.
        grid3DDisplay.displayCells = 0;
        const std::vector<std::uint32_t> alone = picture();
        grid3DDisplay.displayCells = 1;
        rtSettings.doVolumeRayTrace = 1;
        ASSERT_EQ(rtiMakeDefaultOpacityCurve(), 0);
        for (int i = 0; i < rtOpacityPointCount; ++i) rtOpacityPoints[i].opacity = 0.0;
        const std::vector<std::uint32_t> inVolume = picture();
        // The grid widens the scene the camera frames, so the two pictures
        // lie a little apart: their brightness is compared over the middle
        // of the terrain, which both show whole.
        auto brightness = [&](const std::vector<std::uint32_t>& p, long* ink) {
            double sum = 0.0;
            long n = 0;
            for (int y = height * 2 / 5; y < height * 3 / 5; ++y)
                for (int x = width * 2 / 5; x < width * 3 / 5; ++x) {
                    const std::uint32_t c = p[static_cast<std::size_t>(y) * width + x];
                    sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
                    ++n;
                    *ink += c != p[0];
                }
            return sum / (3.0 * n);
        };
        long inkAlone = 0, inkInVolume = 0;
        const double seen = brightness(alone, &inkAlone), through = brightness(inVolume, &inkInVolume);
        EXPECT_GT(inkAlone, static_cast<long>(width) * height / 30) << "the terrain fills the middle";
        EXPECT_GT(inkInVolume, static_cast<long>(width) * height / 30);
        EXPECT_NEAR(through, seen, 2.0) << "levels of 255";
    });
}

// A converted terrain with hills, lit low so that they shade each other:
// at probe pixels whose four corners hit one triangle with one shadow mask,
// the canvas against an independent brute-force tracer of the four corner
// rays (probe_oracle.py) within 1/255.
TEST_F(RtScenePicture, ConvertedTerrainAgreesWithBruteForce) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        tnConnectShading();
        const TinDisplayOptions tinOptions = tinDisplay;
        const RtSettings settings = rtSettings;
        tinDisplay.triangles.display = 1;
        TestTin terrain("terrain", 16, 16, 100.0, [](double x, double y) {
            return 9.0 * std::sin(x / 11.0) * std::cos(y / 13.0) + 0.05 * x;
        });
        Material soil{};
        soil.color = 3;
        soil.opacity = 1.0;
        std::strcpy(soil.name, "soil");
        terrain.tin()->material = &soil;
        ASSERT_TRUE(frameSceneView(35.0, 30.0, 1.0));
        // A low light, so that the hills shade each other; the lighting's
        // own goes back however the test ends.
        struct KeptLight {
            double v[3];
            KeptLight() { std::memcpy(v, lightVector, sizeof v); }
            ~KeptLight() { std::memcpy(lightVector, v, sizeof v); }
        } keptLight;
        const double low[3] = {0.9, 0.2, -0.35};
        std::memcpy(lightVector, low, sizeof low);
        rtSettings.doSurfaceRayTrace = 1;
        rtSettings.doVolumeRayTrace = 0;
        rtSettings.computeShadows = 1;
        RtOptions* o = rtGetRayTraceOptions();
        o->sampling.showRows = 1;
        o->sampling.method = 0;
        o->sampling.subdivisions = 0;
        o->sampling.transparency = o->sampling.reflections = 0;
        o->viewX0 = o->viewY0 = 0.3;
        o->viewX1 = o->viewY1 = 0.7;
        ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
        testing::internal::CaptureStdout();
        const int traced = rtRaytrace();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(traced, 0);
        const int x0 = static_cast<int>(0.3 * width), x1 = static_cast<int>(0.7 * width) - 1;
        const int y0 = static_cast<int>(0.3 * height), y1 = static_cast<int>(0.7 * height) - 1;
        // Rays run through the window's own pixel corners: canvas pixel
        // (x0 + a, y0 + b) is the one between corners (a, b) and (a + 1, b + 1).
        const zuvtest::ScratchDir dir;
        const rtpicture::ProbeCheck check =
            rtpicture::checkProbes(dir, 1, 1, x1 - x0, y1 - y0, 5, [&](int a, int b, int rgb[3]) {
                const std::uint32_t p = scenePixel(x0 + a, y0 + b);
                rgb[0] = (p >> 16) & 0xFF, rgb[1] = (p >> 8) & 0xFF, rgb[2] = p & 0xFF;
            });
        rtFreeRayTraceScene(901);
        rtSettings = settings;
        tinDisplay = tinOptions;
        ASSERT_TRUE(check.ran) << check.output;
        EXPECT_GT(check.probes, 200);
        EXPECT_GT(check.lit, 50);
        EXPECT_LT(check.lit, check.probes - 50) << "the hills shade each other";
        EXPECT_EQ(check.n, check.probes);
        EXPECT_GE(check.compared, check.probes * 95 / 100) << check.output;
        EXPECT_EQ(check.coloursDiffer, 0) << check.output;
        EXPECT_LE(check.worst, 1) << check.output;
    });
}

// The plume's volume alone, converted: at probe pixels in the window, the
// corner rays' colour and opacity bytes against an independent march of
// the dumped grid and transfer table (volume_march.py), within 1, and the
// canvas against the four corners combined as a pixel's quad combines
// them (background for a corner that met nothing), within 2/255.
TEST_F(RtScenePicture, ConvertedVolumeAgreesWithTheMarchOracle) {
    runSceneWindow([](int width, int height) {
        rtpicture::SavedTracerState saved;
        gdConnectShading();
        rtConnectOpacityCurve();
        const Grid3DDisplayOptions gridOptions = grid3DDisplay;
        const RtSettings settings = rtSettings;
        grid3DDisplay.displayCells = 1;
        BuiltGrid grid(true, 1, 2, 3, isotest::lines(0, 100, 10), isotest::lines(0, 100, 10), isotest::lines(-45, -10, 7));
        ASSERT_TRUE(grid.built());
        isotest::gridValues(plume);
        isotest::ActiveSet values(&gd3DGrid.scalarDataSets, 0.0, 100.0);
        ASSERT_TRUE(frameSceneView(35.0, 30.0, 1.0));
        RtOptions* o = setPlainPass(0, 1);
        o->viewX0 = o->viewY0 = 0.4;
        o->viewX1 = o->viewY1 = 0.6;
        ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
        testing::internal::CaptureStdout();
        const int traced = rtRaytrace();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(traced, 0);
        const int x0 = static_cast<int>(0.4 * width), x1 = static_cast<int>(0.6 * width) - 1;
        const int y0 = static_cast<int>(0.4 * height), y1 = static_cast<int>(0.6 * height) - 1;

        RtVolumeGrid* grids = nullptr;
        ASSERT_EQ(vxGetVolumeGrids(&grids), 1);
        const RtVolumeGrid& v = grids[0];
        const RtVolumeDescription* d = v.description;
        ASSERT_NE(d, nullptr);
        RtNode* nodes = nullptr;
        vxGetNodes(&nodes);
        const int nx = d->nodeCountX, ny = d->nodeCountY, nz = d->nodeCountZ;
        std::ostringstream out;
        out.precision(17);
        out << nx << ' ' << ny << ' ' << nz << '\n';
        for (int i = 0; i < nx; ++i) out << v.points[i].x << ' ';
        out << '\n';
        for (int j = 0; j < ny; ++j) out << v.points[j * nx].y << ' ';
        out << '\n';
        for (int k = 0; k < nz; ++k) out << v.points[k * nx * ny].z << ' ';
        out << '\n';
        const int points = nx * ny * nz;
        for (int p = 0; p < points; ++p) out << v.values[p] << ' ';
        out << '\n';
        for (int p = 0; p < points; ++p) out << d->states[p] << ' ';
        out << '\n' << v.transferCount << '\n';
        for (int i = 0; i < v.transferCount; ++i)
            out << v.transferValues[i] << ' ' << v.transferOpacities[i] << ' ' << v.transferColors[3 * i] << ' '
                << v.transferColors[3 * i + 1] << ' ' << v.transferColors[3 * i + 2] << '\n';
        double background[3];
        drGetBackgroundColor(&background[0], &background[1], &background[2]);
        out << rtGetVolumeMethod() << ' ' << rtGetVolumeDensity() << ' ' << background[0] << ' ' << background[1]
            << ' ' << background[2] << '\n';

        // Probe pixels: their corners, the rays in the grid's own frame.
        std::ostringstream rays;
        rays.precision(17);
        RtRayContext ray;
        int corners = 0, entered = 0, far = 0, worst = 0, probes = 0;
        for (int b = 2; b < y1 - y0; b += 7)
            for (int a = 2; a < x1 - x0; a += 7) {
                double sum[3] = {0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    RtSample s;
                    rtiPixelRay(a + (i & 1), b + (i >> 1), s.start, s.direction);
                    rtiTraceSample(&ray, &s, 1.0);
                    ASSERT_LT(s.hitPrim, 0) << "surfaces are off";
                    for (int k = 0; k < 3; ++k) sum[k] += s.volume ? s.volumeColor[k] / 255.0 : background[k];
                    double go[3] = {s.start[0], s.start[1], s.start[2]};
                    double ahead[3] = {s.start[0] + s.direction[0], s.start[1] + s.direction[1],
                                       s.start[2] + s.direction[2]};
                    utMtxTransformPoint(go, nodes[0].inverse);
                    utMtxTransformPoint(ahead, nodes[0].inverse);
                    for (double x : go) rays << x << ' ';
                    for (int k = 0; k < 3; ++k) rays << ahead[k] - go[k] << ' ';
                    rays << 0 << ' ' << s.distance << ' ';
                    for (double x : s.hitPoint) rays << x << ' ';
                    rays << (s.volume ? 1 : 0) << ' ' << int(s.volumeColor[0]) << ' ' << int(s.volumeColor[1]) << ' '
                         << int(s.volumeColor[2]) << ' ' << int(s.opacity) << '\n';
                    ++corners;
                    entered += s.volume != 0;
                }
                ++probes;
                const std::uint32_t p = scenePixel(x0 + a, y0 + b);
                const int got[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
                for (int k = 0; k < 3; ++k) {
                    const int expect = static_cast<int>(std::trunc(255.0 * std::fmin(1.0, sum[k] / 4.0)));
                    const int off = std::abs(expect - got[k]);
                    worst = std::max(worst, off);
                    far += off > 2;
                }
            }
        out << corners << '\n' << rays.str();
        rtFreeRayTraceScene(901);
        rtiFreeOpacityCurve();
        rtSettings = settings;
        grid3DDisplay = gridOptions;
        EXPECT_GT(entered, corners / 2) << "the window looks into the plume";
        EXPECT_EQ(far, 0) << "worst " << worst << " of " << probes << " probes";
        const zuvtest::ScratchDir dir;
        const std::string path = dir.write("march.txt", out.str());
        const zuvtest::ToolRun oracle = zuvtest::runToolArgv(
            {zuvtest::kPython, std::string(ZUV_TEST_SOURCE_DIR) + "/raytrace/volume_march.py", path}, "");
        ASSERT_EQ(oracle.status, 0) << oracle.errors;
        EXPECT_NE(oracle.output.find("rays " + std::to_string(corners) + " differ 0"), std::string::npos)
            << oracle.output.substr(0, 3000);
    });
}

}  // namespace raytrace_scene_picture_test
