// The rendered pictures drawn into a real graphics window: two TINs that
// pass through each other show the nearer at every probe in the flat and
// smooth modes, the smooth mode shows the light's gradient over a hill and
// lights each corner by the faces near its own, the census counts what each
// group will store, each display mode gives its
// picture or the cleared window, and the smooth picture's polygons, drawn
// by our sweep and by Mesa's llvmpipe, come out alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/display/contour_options.h"
#include "data/tin/tin_options.h"
#include "render/backends/scanline.h"
#include "render/backends/zbuffer.h"
#include "render/mesa_compare.h"
#include "render/render_hooks.h"
#include "render/scene_window.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/tin_builder.h"
#include "foundation/heap.h"
#include "foundation/parallel.h"
#include "support/message_log.h"
#include "support/mesa_reference.h"
#include "toolkit/drawing/draw.h"
#include "ui/tin/tin_shade.h"

namespace shaded_picture_test {

namespace {

// Settings the pictures change, put back afterwards.
struct SavedSettings {
    TinDisplayOptions tin = tinDisplay;
    std::int32_t algorithm = shadingAlgorithm, method = sdShadingMethod;
    ~SavedSettings() {
        tinDisplay = tin;
        shadingAlgorithm = algorithm;
        sdShadingMethod = method;
        hsSetOutput(nullptr);
    }
};

void connectTins() {
    for (SdSceneGroupEntry& g : sdSceneGroups) g = SdSceneGroupEntry{};
    tnConnectShading();
    sdConnectPlotAxesGroup();
    tinDisplay = TinDisplayOptions();
    tinDisplay.triangles.display = 1;
    tinDisplay.displayVertices = 0;
}

Material colourOf(int paletteIndex) {
    Material m{};
    m.color = paletteIndex;
    return m;
}

// Where a world point lands on the canvas (pixels, y down).
POINT onCanvas(int width, int height, double x, double y, double z) {
    SdShadePass pass;
    sdiSetUpPass(&pass, 4, width, height);
    const ShadeVertex v = sdiScreenPoint(pass, x, y, z);
    return POINT{static_cast<LONG>(v.x), static_cast<LONG>(v.y)};
}

int brightness(std::uint32_t rgb) { return static_cast<int>(((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255)); }

}  // namespace

TEST(ShadedPicture, CrossingTinsShowTheNearerAtEveryProbe) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        // A level TIN at z 0 and one rising from -50 to 50 along x through
        // it: seen from above, the level one is nearer where x < 50.
        TestTin level("level", 10, 10, 100.0);
        TestTin slope("slope", 10, 10, 100.0, [](double x, double) { return x - 50.0; });
        Material red = colourOf(5), blue = colourOf(9);
        level.tin()->material = &red;
        slope.tin()->material = &blue;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        sdShadingMethod = 1;
        // Inside cells, clear of the lines the polygon fill draws round them.
        const double probes[][2] = {{23, 36}, {44, 75}, {57, 32}, {86, 73}};
        struct Case {
            const char* what;
            int mode;
        };
        const Case cases[] = {{"flat, scan line", 2}, {"flat, polygon fill", 1}, {"flat, z-buffer", 3}, {"smooth", 4}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            shadingAlgorithm = c.mode;
            // Each TIN alone gives its colour at each probe.
            std::vector<std::uint32_t> alone[2];
            for (int which = 0; which < 2; ++which) {
                level.tin()->visible = which == 0;
                slope.tin()->visible = which == 1;
                ASSERT_EQ(sdRenderScene(), 0);
                for (const auto& p : probes) {
                    const double z = which == 0 ? 0.0 : p[0] - 50.0;
                    const POINT at = onCanvas(width, height, p[0], p[1], z);
                    alone[which].push_back(scenePixel(at.x, at.y));
                }
            }
            ASSERT_NE(alone[0][0], alone[1][0]);
            level.tin()->visible = slope.tin()->visible = 1;
            ASSERT_EQ(sdRenderScene(), 0);
            for (std::size_t i = 0; i < std::size(probes); ++i) {
                const int nearer = probes[i][0] < 50.0 ? 0 : 1;
                const POINT at = onCanvas(width, height, probes[i][0], probes[i][1], nearer == 0 ? 0.0 : probes[i][0] - 50.0);
                EXPECT_EQ(scenePixel(at.x, at.y), alone[nearer][i]) << "probe " << probes[i][0] << ", " << probes[i][1];
            }
        }
        level.tin()->material = slope.tin()->material = nullptr;
    });
}

namespace {

// Which pixels the scan-line rows cover, rows from the top; the edges
// mode 2 draws over its faces go to the canvas, not here.
std::vector<char>* gCovered = nullptr;
int gCoveredWidth = 0, gCoveredHeight = 0;
void markCoveredRow(int y, int x0, int x1, const ShadeColor*) {
    const int row = gCoveredHeight - y;
    if (row < 0 || row >= gCoveredHeight) return;
    for (int x = std::max(0, x0); x <= x1 && x < gCoveredWidth; ++x)
        (*gCovered)[static_cast<std::size_t>(row) * static_cast<std::size_t>(gCoveredWidth) + static_cast<std::size_t>(x)] = 1;
}

}  // namespace

// A closed TIN seen from above whose rows of vertices lie less than half a
// pixel row apart, jittered, so that most triangles are slivers thinner
// than a row: every pixel whose centre lies inside the outline shows the
// TIN, flat (scan line) and smooth, on one worker and on several.
TEST(ShadedPicture, SliverTrianglesOfAClosedTinLeaveNoBackgroundInside) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        constexpr int kColumns = 30, kRows = 1500;
        std::uint32_t seed = 12345;
        auto jitter = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
        };
        TestTin slivers("slivers", kColumns, kRows, [&](int i, int j) {
            const double cx = 100.0 / kColumns, cy = 100.0 / kRows;
            const double x = i == 0 || i == kColumns ? i * cx : (i + 0.8 * jitter()) * cx;
            const double y = j == 0 || j == kRows ? j * cy : (j + 0.8 * jitter()) * cy;
            return Mpoint3{x, y, 3.0 * std::sin(x / 7.0) + 2.0 * std::cos(y / 5.0)};
        });
        Material ochre = colourOf(12);
        slivers.tin()->material = &ochre;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        // The outline's box, less a pixel's margin: the pixels whose
        // centres lie inside it.
        const POINT lowLeft = onCanvas(width, height, 0.0, 0.0, 0.0);
        const POINT highRight = onCanvas(width, height, 100.0, 100.0, 0.0);
        const int x0 = std::min(lowLeft.x, highRight.x) + 1, x1 = std::max(lowLeft.x, highRight.x) - 1;
        const int y0 = std::min(lowLeft.y, highRight.y) + 1, y1 = std::max(lowLeft.y, highRight.y) - 1;
        ASSERT_GT(kRows, 2 * (y1 - y0)) << "rows of vertices less than half a pixel apart";
        sdShadingMethod = 1;
        std::vector<char> covered;
        gCovered = &covered;
        gCoveredWidth = width;
        gCoveredHeight = height;
        const HsOutput mark{width, height, markCoveredRow};
        for (int threads : {1, 4})
            for (int mode : {2, 4}) {
                gnSetThreadCount(threads);
                shadingAlgorithm = mode;
                covered.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
                hsSetOutput(&mark);
                ASSERT_EQ(sdiRenderInMode(), 0);
                hsSetOutput(nullptr);
                int holes = 0;
                std::string first;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (!covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] &&
                            holes++ == 0)
                            first = std::to_string(x) + ", " + std::to_string(y);
                EXPECT_EQ(holes, 0) << "mode " << mode << " on " << threads << " workers, the first at " << first;
            }
        gnSetThreadCount(0);
        gCovered = nullptr;
        slivers.tin()->material = nullptr;
    });
}

TEST(ShadedPicture, SmoothShadingFollowsTheLightOverAHill) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        // A ridge along y: its two flanks face the light differently, and
        // the light changes without steps along a line across it.
        TestTin hill("hill", 60, 40, 600.0,
                     [](double x, double y) { return 80.0 * std::exp(-((x - 300) * (x - 300)) / 20000.0) + 0.0 * y; });
        Material ochre = colourOf(12);
        hill.tin()->material = &ochre;
        ASSERT_TRUE(frameSceneView(20.0, 40.0, 1.0));
        shadingAlgorithm = 4;
        sdShadingMethod = 2;
        ASSERT_EQ(sdRenderScene(), 0);
        std::vector<int> across;
        for (double x = 120; x <= 480; x += 4) {
            const double z = 80.0 * std::exp(-((x - 300) * (x - 300)) / 20000.0);
            const POINT at = onCanvas(width, height, x, 200.0, z);
            across.push_back(brightness(scenePixel(at.x, at.y)));
        }
        const auto [low, high] = std::minmax_element(across.begin(), across.end());
        EXPECT_GT(*high - *low, 60) << "the flanks are lit alike";
        int largestStep = 0;
        for (std::size_t i = 1; i < across.size(); ++i) largestStep = std::max(largestStep, std::abs(across[i] - across[i - 1]));
        EXPECT_LT(largestStep, 40) << "smooth shading shows steps between faces";
        EXPECT_TRUE(keepScenePicture("shade-smooth"));
        hill.tin()->material = nullptr;
    });
}

namespace {

struct Collected {
    std::vector<ShadeVertex> vertices;
    std::vector<ShadeColor> colours;
    std::vector<int> counts;
};
Collected* gCollected = nullptr;
void collectPolygon(int n, const ShadeVertex* v, const ShadeColor* c) {
    gCollected->counts.push_back(n);
    gCollected->vertices.insert(gCollected->vertices.end(), v, v + n);
    gCollected->colours.insert(gCollected->colours.end(), c, c + n);
}
void dropRow(int, int, int, const ShadeColor*) {}

}  // namespace

// A smooth corner takes its light from the faces round its vertex within
// 60 degrees of its own face. Round the middle vertex of this TIN one face
// is within 60 degrees of all the others, some of which are further apart
// from each other: each corner there has its own light, however the
// vertex's light was first worked out.
TEST(ShadedPicture, EachSmoothCornerIsLitByTheFacesNearItsOwn) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin fan("fan", 4, 4, 40.0, [](double x, double y) {
            if (x == 10.0 && y == 10.0) return 5.0;
            if (x == 20.0 && y == 10.0) return 20.0;
            return 0.0;
        });
        Material ochre = colourOf(12);
        fan.tin()->material = &ochre;
        ASSERT_TRUE(frameSceneView(20.0, 40.0, 1.0));
        shadingAlgorithm = 4;
        Collected polygons;
        gCollected = &polygons;
        const HsOutput collect{width, height, dropRow, collectPolygon};
        hsSetOutput(&collect);
        ASSERT_EQ(sdiRenderInMode(), 0);
        hsSetOutput(nullptr);
        gCollected = nullptr;
        std::vector<const TinTriangle*> triangles;
        for (const TinTriangle* t = fan.tin()->triangles.first; t; t = t->next) triangles.push_back(t);
        ASSERT_EQ(polygons.counts.size(), triangles.size()) << "every triangle stored whole";
        SdShadePass pass;
        sdiSetUpPass(&pass, 4, width, height);
        auto unitNormal = [&](const TinTriangle* t) {
            double a, b, c, d;
            sdiTrianglePlane(pass, t, &a, &b, &c, &d);
            const double l = std::sqrt(a * a + b * b + c * c);
            return std::array<double, 3>{a / l, b / l, c / l};
        };
        auto dot = [](const std::array<double, 3>& p, const std::array<double, 3>& q) {
            return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
        };
        int mixedCorners = 0;
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            ASSERT_EQ(polygons.counts[i], 3);
            const std::array<double, 3> own = unitNormal(triangles[i]);
            for (int k = 0; k < 3; ++k) {
                const TinVertex* v = triangles[i]->corners[k];
                std::array<double, 3> sum{0.0, 0.0, 0.0};
                bool everyFace = true;
                for (const TinTriangle* f : triangles) {
                    if (f->corners[0] != v && f->corners[1] != v && f->corners[2] != v) continue;
                    const std::array<double, 3> n = unitNormal(f);
                    if (dot(n, own) > 0.5) {
                        for (int c = 0; c < 3; ++c) sum[c] += n[c];
                    } else {
                        everyFace = false;
                    }
                }
                if (!everyFace) ++mixedCorners;
                const double l = std::sqrt(dot(sum, sum));
                const double f = -(sum[0] * pass.light[0] + sum[1] * pass.light[1] + sum[2] * pass.light[2]) / l;
                const ShadeColor want = sdiIndexColor(-std::fabs(f), 12);
                const ShadeColor& got = polygons.colours[3 * i + static_cast<std::size_t>(k)];
                EXPECT_NEAR(got.red, want.red, 1e-9) << "triangle " << i << " corner " << k;
                EXPECT_NEAR(got.green, want.green, 1e-9) << "triangle " << i << " corner " << k;
                EXPECT_NEAR(got.blue, want.blue, 1e-9) << "triangle " << i << " corner " << k;
            }
        }
        EXPECT_GT(mixedCorners, 0) << "no corner lit by only some of the faces round its vertex";
        fan.tin()->material = nullptr;
    });
}

namespace {

// The rows a picture gives, as one hash of their places and exact colours
// and the number of pixels.
struct RowHash {
    std::uint64_t hash = 1469598103934665603ULL;
    long long pixels = 0;
    void add(const void* data, std::size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ULL;
    }
};
RowHash* gRows = nullptr;
void keepRow(int y, int x0, int x1, const ShadeColor* p) {
    const int place[3] = {y, x0, x1};
    gRows->add(place, sizeof place);
    gRows->add(p + x0, sizeof(ShadeColor) * static_cast<std::size_t>(x1 - x0 + 1));
    gRows->pixels += x1 - x0 + 1;
}
void ignorePolygon(int, const ShadeVertex*, const ShadeColor*) {}

}  // namespace

// The TIN's triangles stored in shares on the workers, or from vertices
// placed once on one worker (a plain sink), give the rows of the same
// triangles stored one by one as polygons (a sink told of each polygon),
// flat and smooth, fringed or in one colour, on a TIN whose middle vertex
// has corners lit by only some of its faces.
TEST(ShadedPicture, TrianglesStoredOnTheWorkersGiveTheRowsOfOneByOne) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin fan("fan", 6, 5, 30.0, [](double x, double y) {
            if (x == 15.0 && y == 15.0) return 25.0;
            return 0.1 * x + 0.05 * y;
        });
        for (TinVertex* v = fan.tin()->vertices.first; v; v = v->next) v->value = v->z;
        const FringeOptions fringesBefore = fringeOptions;
        const auto rangeBefore = rdObjectHooks.valueRange;
        fringeOptions.specifiedRange = 1;
        fringeOptions.minimum = -1.0;
        fringeOptions.maximum = 26.0;
        rdObjectHooks.valueRange = [](int, double* minimum, double* maximum) {
            *minimum = fringeOptions.minimum;
            *maximum = fringeOptions.maximum;
        };
        ASSERT_TRUE(frameSceneView(20.0, 40.0, 1.0));
        // The workers limited to one for a while, every core after.
        struct Workers {
            explicit Workers(int count) { gnSetThreadCount(count); }
            ~Workers() { gnSetThreadCount(0); }
        };
        std::uint64_t everyCore[2][2] = {};
        for (const int threads : {0, 1})
            for (const int fringes : {0, 1})
                for (const int mode : {2, 4}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << (fringes ? " fringed" : " one colour")
                                                    << (threads == 1 ? ", one worker" : ", every core"));
                    const Workers workers(threads);
                    fringeOptions.displayFringes = fringes;
                    shadingAlgorithm = mode;
                    RowHash rows[2];
                    for (int way = 0; way < 2; ++way) {
                        gRows = &rows[way];
                        const HsOutput out{width, height, keepRow, way == 0 ? ignorePolygon : nullptr};
                        hsSetOutput(&out);
                        ASSERT_EQ(sdiRenderInMode(), 0);
                        hsSetOutput(nullptr);
                        gRows = nullptr;
                    }
                    ASSERT_GT(rows[0].pixels, 1000);
                    EXPECT_EQ(rows[0].pixels, rows[1].pixels);
                    EXPECT_EQ(rows[0].hash, rows[1].hash);
                    // One worker draws the picture of every core.
                    std::uint64_t& kept = everyCore[fringes][mode == 4 ? 1 : 0];
                    if (threads == 0)
                        kept = rows[0].hash;
                    else
                        EXPECT_EQ(rows[0].hash, kept);
                }
        fringeOptions = fringesBefore;
        rdObjectHooks.valueRange = rangeBefore;
    });
}

// The polygons the TIN's scan-line pictures store are those each of its
// triangles gives sdiStoreTriangle alone, the TIN half off the canvas:
// triangles on the canvas as they stand, the others clipped to it.
std::vector<std::vector<ShadeVertex>>* gStoredPolygons = nullptr;
void keepPolygon(int n, const ShadeVertex* v, const ShadeColor*) { gStoredPolygons->emplace_back(v, v + n); }

TEST(ShadedPicture, ATinHalfOffTheCanvasStoresWhatEachTriangleGivesAlone) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin hill("hill", 9, 7, 20.0, [](double x, double y) { return 10.0 * std::sin(x / 40.0) * std::cos(y / 30.0); });
        ASSERT_TRUE(frameSceneView(25.0, 35.0, 2.0));
        const double offsetBefore = vwView.xOffset;
        vwView.xOffset += 0.5 * width;
        for (const int mode : {2, 4}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode);
            shadingAlgorithm = mode;
            std::vector<std::vector<ShadeVertex>> pass, alone;
            const HsOutput out{width, height, dropRow, keepPolygon};
            gStoredPolygons = &pass;
            hsSetOutput(&out);
            ASSERT_EQ(sdiRenderInMode(), 0);
            // Each triangle by itself (the pass's polygons come one a
            // triangle at most, in order), lit as the pass lit it: a whole
            // triangle's corner intensities are read back from the pass's
            // polygon; a clipped one's light (corners on the canvas's edge)
            // is left out of the check.
            gStoredPolygons = &alone;
            SdShadePass single;
            sdiSetUpPass(&single, mode, width, height);
            ASSERT_EQ(hsInitHiddenSurface(hill.tin()->triangles.count), 0);
            for (const TinTriangle* t = hill.tin()->triangles.first; t; t = t->next) {
                const std::size_t next = alone.size();
                ShadeVertex screen[3];
                sdiProjectTinTriangle(single, t, screen);
                double intensities[3] = {1.0, 1.0, 1.0};
                if (next < pass.size() && mode == 4)
                    for (int k = 0; k < 3; ++k) intensities[k] = pass[next][static_cast<std::size_t>(k)].w;
                const ShadeColor colours[3] = {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}};
                ASSERT_TRUE(sdiStoreTriangle(single, screen, colours, intensities, nullptr, nullptr, 0));
            }
            hsFreeHiddenSurface();
            hsSetOutput(nullptr);
            gStoredPolygons = nullptr;
            const auto clipped = std::count_if(pass.begin(), pass.end(), [](const auto& p) { return p.size() != 3; });
            EXPECT_GT(clipped, 0) << "some triangles cross the canvas's edge";
            EXPECT_GT(static_cast<long>(pass.size()) - clipped, 20) << "and many lie on it";
            EXPECT_LT(pass.size(), static_cast<std::size_t>(2 * hill.tin()->triangles.count)) << "others lie beyond";
            ASSERT_EQ(pass.size(), alone.size());
            for (std::size_t i = 0; i < pass.size(); ++i) {
                ASSERT_EQ(pass[i].size(), alone[i].size()) << "polygon " << i;
                for (std::size_t k = 0; k < pass[i].size(); ++k) {
                    const ShadeVertex &a = pass[i][k], &b = alone[i][k];
                    const bool clipped = std::any_of(pass[i].begin(), pass[i].end(), [](const ShadeVertex& v) {
                        return v.x == 0.0 || v.x == 1.0 || v.y == 0.0 || v.y == 1.0;
                    });
                    const bool lightOnly = mode == 4 && clipped;
                    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && (lightOnly || a.w == b.w))
                        << "polygon " << i << " corner " << k;
                }
            }
        }
        vwView.xOffset = offsetBefore;
    });
}

TEST(ShadedPicture, TheCensusCountsWhatEachGroupWillStore) {
    runSceneWindow([](int, int) {
        SavedSettings saved;
        connectTins();
        TestTin a("a", 4, 3, 10.0);  // 24 triangles
        TestTin b("b", 2, 2, 10.0);  // 8 triangles
        struct Case {
            const char* what;
            bool aVisible, bVisible, trianglesShown;
            long long count;
            bool plain;
        };
        const Case cases[] = {
            {"both TINs", true, true, true, 32, false},
            {"one hidden", false, true, true, 8, false},
            {"both hidden: a plain scene", false, false, true, 0, true},
            {"triangles not displayed", true, true, false, 0, true},
        };
        for (const Case& c : cases) {
            a.tin()->visible = c.aVisible;
            b.tin()->visible = c.bVisible;
            tinDisplay.triangles.display = c.trianglesShown;
            EXPECT_EQ(sdiCountScenePolygons(), c.count) << c.what;
            EXPECT_EQ(sdPlainScene, c.plain) << c.what;
        }
    });
}

TEST(ShadedPicture, EachModeGivesItsPictureOrTheClearedWindow) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin tin("tin", 8, 8, 100.0, [](double x, double y) { return 0.2 * x + 0.1 * y; });
        Material green = colourOf(6);
        tin.tin()->material = &green;
        ASSERT_TRUE(frameSceneView(30.0, 50.0, 1.0));
        sdShadingMethod = 1;
        struct Case {
            int mode;
            bool filled;  // false: lines only
        };
        const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, true}};
        for (const Case& c : cases) {
            shadingAlgorithm = c.mode;
            EXPECT_EQ(sdiRenderInMode(), 0) << "mode " << c.mode;
            const int ink = sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4);
            if (c.filled) {
                EXPECT_GT(ink, width * height / 20) << "mode " << c.mode;
                if (c.mode == 1) {
                    EXPECT_TRUE(keepScenePicture("shade-polygon-fill"));
                }
                if (c.mode == 3) {
                    // As Display > Shade draws it, legends and overlays included.
                    EXPECT_EQ(sdRenderScene(), 0);
                    EXPECT_TRUE(keepScenePicture("shade-z-buffer"));
                }
            } else {
                // The hidden-line picture: the TIN's edges, not its faces.
                EXPECT_GT(ink, width * height / 400) << "mode " << c.mode;
                EXPECT_LT(ink, width * height / 20) << "mode " << c.mode;
            }
        }
        tin.tin()->material = nullptr;
    });
}

TEST(ShadedPicture, TheSmoothPicturesPolygonsMatchLlvmpipe) {
    runSceneWindow([](int width, int height) {
        zuvtest::MesaReference gl(width, height);
        if (!gl.unavailable().empty()) GTEST_SKIP() << "no Mesa reference: " << gl.unavailable();
        SavedSettings saved;
        connectTins();
        TestTin level("level", 20, 20, 100.0, [](double x, double y) { return 5.0 * std::sin(x / 9.0) * std::cos(y / 11.0); });
        TestTin slope("slope", 20, 20, 100.0, [](double x, double y) { return 0.8 * x - 40.0 + 0.2 * y; });
        Material red = colourOf(5), blue = colourOf(9);
        level.tin()->material = &red;
        slope.tin()->material = &blue;
        ASSERT_TRUE(frameSceneView(25.0, 35.0, 2.0));
        shadingAlgorithm = 4;
        // The polygons the smooth pass stores, as it stores them.
        Collected polygons;
        gCollected = &polygons;
        const HsOutput collect{width, height, dropRow, collectPolygon};
        hsSetOutput(&collect);
        ASSERT_EQ(sdiRenderInMode(), 0);
        hsSetOutput(nullptr);
        gCollected = nullptr;
        ASSERT_GT(polygons.counts.size(), 1000u);
        // Depths spread over GL's range; a linear map keeps every order.
        double zMin = 1e300, zMax = -1e300;
        for (const ShadeVertex& v : polygons.vertices) {
            zMin = std::min(zMin, v.z);
            zMax = std::max(zMax, v.z);
        }
        for (ShadeVertex& v : polygons.vertices) v.z = 0.05 + 0.9 * (v.z - zMin) / std::max(zMax - zMin, 1e-12);
        for (const ShadeColor& c : polygons.colours) ASSERT_GE(c.red, 0.0) << "a palette code among the colours";

        zuvtest::RgbPicture mine;
        mine.reset(width, height);
        zuvtest::capturedPicture() = &mine;
        const HsOutput capture{width, height, zuvtest::captureRow};
        hsSetOutput(&capture);
        double tint[3] = {0, 0, 0};
        drSetRenderPalette(2, tint, 0, 0);
        ASSERT_EQ(hsInitHiddenSurface(static_cast<long long>(polygons.counts.size())), 0);
        std::size_t at = 0;
        std::vector<zuvtest::MesaVertex> mesa;
        for (int n : polygons.counts) {
            ASSERT_TRUE(hsStorePolygon(n, &polygons.vertices[at], nullptr, &polygons.colours[at], nullptr, nullptr));
            at += static_cast<std::size_t>(n);
        }
        ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
        hsSetOutput(nullptr);
        zuvtest::capturedPicture() = nullptr;
        for (std::size_t i = 0; i < polygons.vertices.size(); ++i) {
            const ShadeVertex& v = polygons.vertices[i];
            const ShadeColor& c = polygons.colours[i];
            mesa.push_back({v.x * width, v.y * height, v.z, std::clamp(c.red, 0.0, 1.0), std::clamp(c.green, 0.0, 1.0),
                            std::clamp(c.blue, 0.0, 1.0)});
        }
        gl.clear(0, 0, 0);
        gl.drawPolygons(mesa, polygons.counts, false);
        gl.finish();
        const zuvtest::PictureComparison r = zuvtest::comparePictures(mine, gl.readColours());
        EXPECT_EQ(r.far, 0) << "first: " << r.firstFar;
        EXPECT_LE(r.edgeShare(), 0.005) << r.edgeOff << " pixels an edge apart";
        level.tin()->material = slope.tin()->material = nullptr;
    });
}

namespace {

zuvtest::RgbPicture* gZbPicture = nullptr;
void zbCaptureRow(int y, const std::uint32_t* codes) {
    zuvtest::RgbPicture& p = *gZbPicture;
    if (y >= p.height) return;
    for (int x = 0; x < p.width; ++x) {
        std::uint8_t* o = &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3];
        o[0] = static_cast<std::uint8_t>(codes[x] >> 16);
        o[1] = static_cast<std::uint8_t>(codes[x] >> 8);
        o[2] = static_cast<std::uint8_t>(codes[x]);
    }
}

}  // namespace

// The flat pass's polygons of two TINs that pass through each other, given
// to the z-buffer without edges, to the scan-line back end and to llvmpipe
// (flat): every pixel alike or an edge a pixel apart, those at most half a
// percent of the picture.
TEST(ShadedPicture, TheFlatPicturesPolygonsAgreeInEveryBackEnd) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin level("level", 20, 20, 100.0, [](double x, double y) { return 5.0 * std::sin(x / 9.0) * std::cos(y / 11.0); });
        TestTin slope("slope", 20, 20, 100.0, [](double x, double y) { return 0.8 * x - 40.0 + 0.2 * y; });
        Material red = colourOf(5), blue = colourOf(9);
        level.tin()->material = &red;
        slope.tin()->material = &blue;
        ASSERT_TRUE(frameSceneView(25.0, 35.0, 2.0));
        shadingAlgorithm = 2;
        sdShadingMethod = 1;
        Collected polygons;
        gCollected = &polygons;
        const HsOutput collect{width, height, dropRow, collectPolygon};
        hsSetOutput(&collect);
        ASSERT_EQ(sdiRenderInMode(), 0);
        hsSetOutput(nullptr);
        gCollected = nullptr;
        ASSERT_GT(polygons.counts.size(), 1000u);
        // The palette codes as their colours, for all three.
        for (ShadeColor& c : polygons.colours) {
            ASSERT_LT(c.red, 0.0);
            const int entry = static_cast<int>(-(c.red + 100.0));
            drGetPaletteColor(entry, &c.red, &c.green, &c.blue);
        }
        double tint[3] = {0, 0, 0};
        drSetRenderPalette(2, tint, 0, 0);

        zuvtest::RgbPicture scan;
        scan.reset(width, height);
        std::fill(scan.rgb.begin(), scan.rgb.end(), 255);
        zuvtest::capturedPicture() = &scan;
        const HsOutput capture{width, height, zuvtest::captureRow};
        hsSetOutput(&capture);
        ASSERT_EQ(hsInitHiddenSurface(static_cast<long long>(polygons.counts.size())), 0);
        std::size_t at = 0;
        for (int n : polygons.counts) {
            ASSERT_TRUE(hsStorePolygon(n, &polygons.vertices[at], nullptr, &polygons.colours[at], nullptr, nullptr));
            at += static_cast<std::size_t>(n);
        }
        ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
        hsSetOutput(nullptr);
        zuvtest::capturedPicture() = nullptr;

        zuvtest::RgbPicture zbuf;
        zbuf.reset(width, height);
        gZbPicture = &zbuf;
        const ZbOutput zbOut{width, height, zbCaptureRow};
        zbSetOutput(&zbOut);
        ASSERT_EQ(zbInitBuffer(), 0);
        ASSERT_EQ(zbSetFillStyle(0), 0);
        at = 0;
        for (int n : polygons.counts) {
            zbFillPolygon(n, &polygons.vertices[at], &polygons.colours[at], nullptr, nullptr, nullptr, nullptr, nullptr);
            at += static_cast<std::size_t>(n);
        }
        ASSERT_EQ(zbFlushBuffer(), 0);
        zbSetOutput(nullptr);
        zbSetFillStyle(2);
        gZbPicture = nullptr;
        // Cleared rows are the canvas's background: white here as in the
        // other pictures.
        ASSERT_EQ(zbuf.at(0, 0)[0], 255);

        const zuvtest::PictureComparison r = zuvtest::comparePictures(zbuf, scan.rgb);
        EXPECT_LE(r.far, r.pixels / 5000) << "first: " << r.firstFar;
        EXPECT_LE(r.edgeShare(), 0.005) << r.edgeOff << " pixels an edge apart";
        zuvtest::MesaReference gl(width, height);
        if (gl.unavailable().empty()) {
            std::vector<zuvtest::MesaVertex> mesa;
            for (std::size_t i = 0; i < polygons.vertices.size(); ++i) {
                const ShadeVertex& v = polygons.vertices[i];
                const ShadeColor& c = polygons.colours[i];
                mesa.push_back({v.x * width, v.y * height, v.z, c.red, c.green, c.blue});
            }
            gl.clear(1, 1, 1);
            gl.drawPolygons(mesa, polygons.counts, true);
            gl.finish();
            const zuvtest::PictureComparison m = zuvtest::comparePictures(zbuf, gl.readColours());
            EXPECT_LE(m.far, m.pixels / 5000) << "first: " << m.firstFar;
            EXPECT_LE(m.edgeShare(), 0.005) << m.edgeOff << " pixels an edge apart";
        }
        level.tin()->material = slope.tin()->material = nullptr;
    });
}

// Two TINs at distinct depths, one partly over the other, drawn by the
// painter's polygon fill (outlined), the scan line and the z-buffer: two
// pixels or more from any edge either picture draws, all three agree.
TEST(ShadedPicture, PaintersScanLineAndZBufferAgreeAwayFromEdges) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin low("low", 6, 6, 100.0);
        TestTin high("high", 6, 6, 100.0, [](double, double) { return 30.0; });
        for (TinVertex* v = high.tin()->vertices.first; v; v = v->next) {
            v->x += 40.0;
            v->y += 40.0;
        }
        Material red = colourOf(5), blue = colourOf(9);
        low.tin()->material = &red;
        high.tin()->material = &blue;
        ASSERT_TRUE(frameSceneView(30.0, 50.0, 1.0));
        sdShadingMethod = 1;
        std::vector<std::uint32_t> pictures[3];
        const int modes[3] = {1, 2, 3};
        for (int k = 0; k < 3; ++k) {
            shadingAlgorithm = modes[k];
            ASSERT_EQ(sdiRenderInMode(), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pictures[k].push_back(scenePixel(x, y));
        }
        auto uniform = [&](const std::vector<std::uint32_t>& p, int x, int y) {
            const std::uint32_t c = p[static_cast<std::size_t>(y) * width + x];
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (p[static_cast<std::size_t>(y + dy) * width + x + dx] != c) return false;
            return true;
        };
        long compared = 0, differ = 0, inked = 0;
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x) {
                if (!uniform(pictures[0], x, y) || !uniform(pictures[2], x, y)) continue;
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                ++compared;
                differ += pictures[0][i] != pictures[2][i] || pictures[1][i] != pictures[2][i];
                inked += pictures[2][i] != pictures[2][0];
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(inked, static_cast<long>(width) * height / 10) << "the faces are compared, not only the background";
        EXPECT_GT(compared, static_cast<long>(width) * height / 2);
        low.tin()->material = high.tin()->material = nullptr;
    });
}

// The z-buffered picture shades a TIN's triangles on every core, a share
// of them to each worker: a hilly TIN (its far slopes hidden, so outlined)
// of more triangles than one share holds, with a tilted one through it,
// comes out the same on one thread and on eight.
TEST(ShadedPicture, TheZBufferedTinIsTheSameOnOneThreadAndOnEight) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin hills("hills", 66, 66, 660.0,
                      [](double x, double y) { return 40.0 * std::sin(x / 60.0) * std::cos(y / 45.0); });
        TestTin plane("plane", 12, 12, 660.0, [](double x, double y) { return 0.05 * x - 0.03 * y; });
        Material ochre = colourOf(12), blue = colourOf(9);
        hills.tin()->material = &ochre;
        plane.tin()->material = &blue;
        ASSERT_GT(hills.tin()->triangles.count, 8192) << "more than one share";
        ASSERT_TRUE(frameSceneView(25.0, 20.0, 2.0));
        sdShadingMethod = 1;
        shadingAlgorithm = 3;
        std::vector<std::uint32_t> pictures[2];
        const int threads[2] = {1, 8};
        for (int k = 0; k < 2; ++k) {
            gnSetThreadCount(threads[k]);
            ASSERT_EQ(sdiRenderInMode(), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pictures[k].push_back(scenePixel(x, y));
        }
        gnSetThreadCount(0);
        long differ = 0;
        for (std::size_t i = 0; i < pictures[0].size(); ++i) differ += pictures[0][i] != pictures[1][i];
        EXPECT_EQ(differ, 0);
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 10);
        hills.tin()->material = plane.tin()->material = nullptr;
    });
}

// Memory that runs out at any allocation of the z-buffered picture, the
// shares its workers record into among them, ends the pass with 1 after
// one report, and the next picture is whole.
TEST(ShadedPicture, MemoryRunningOutInTheZBufferedPictureEndsItWithOneReport) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin hills("hills", 30, 30, 300.0, [](double x, double y) { return 20.0 * std::sin(x / 60.0 + y / 45.0); });
        Material ochre = colourOf(12);
        hills.tin()->material = &ochre;
        ASSERT_TRUE(frameSceneView(25.0, 20.0, 2.0));
        sdShadingMethod = 1;
        shadingAlgorithm = 3;
        gnSetThreadCount(1);
        std::set<std::string> named;
        for (long fail = 0; fail < 16; ++fail) {
            SCOPED_TRACE("allocation " + std::to_string(fail));
            zuvtest::MessageLog log;
            zbReleaseBuffer();
            utFailAllocationAfter(fail);
            const int result = sdiRenderInMode();
            utFailAllocationAfter(-1);
            if (result == 0) continue;
            EXPECT_EQ(result, 1);
            ASSERT_EQ(log.all().size(), 1u);
            for (const char* call : {"zbInitBuffer", "zbFillPolygon", "zbFlushBuffer", "sdiShadeSurfaces"})
                if (log.all()[0].second.find(call) != std::string::npos) named.insert(call);
        }
        gnSetThreadCount(0);
        EXPECT_EQ(named.count("zbFillPolygon"), 1u) << "a share that ran out of memory";
        EXPECT_EQ(sdiRenderInMode(), 0);
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 10);
        hills.tin()->material = nullptr;
    });
}

// Rows that cannot be had end the z-buffered picture with 1 after one
// report naming the call that wanted them; the next picture is whole.
TEST(ShadedPicture, AZBufferWithoutRowsEndsThePass) {
    runSceneWindow([](int width, int height) {
        SavedSettings saved;
        connectTins();
        TestTin tin("tin", 8, 8, 100.0);
        Material green = colourOf(6);
        tin.tin()->material = &green;
        ASSERT_TRUE(frameSceneView(30.0, 50.0, 1.0));
        sdShadingMethod = 1;
        shadingAlgorithm = 3;
        {
            zuvtest::MessageLog log;
            // The room a finished picture keeps is given back first.
            zbReleaseBuffer();
            utFailAllocationAfter(0);
            const int result = sdiRenderInMode();
            utFailAllocationAfter(-1);
            EXPECT_EQ(result, 1);
            ASSERT_EQ(log.all().size(), 1u);
            EXPECT_NE(log.all()[0].second.find("zbInitBuffer"), std::string::npos) << log.all()[0].second;
            EXPECT_EQ(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), 0);
        }
        EXPECT_EQ(sdiRenderInMode(), 0);
        EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), width * height / 20);
        tin.tin()->material = nullptr;
    });
}

}  // namespace shaded_picture_test
