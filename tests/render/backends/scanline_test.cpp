// The scan-line back end on small canvases: which polygon each pixel shows,
// how spans meet on a row, lines, textures, the stop key, memory that runs
// out and input that is not sound. Rows go to a sink instead of a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "foundation/heap.h"
#include "foundation/progress.h"
#include "render/backends/scanline.h"
#include "render/shading/shaded_render.h"
#include "support/message_log.h"
#include "toolkit/drawing/draw.h"

namespace scanline_test {

namespace {

const ShadeColor kBackground{-1.0, -1.0, -1.0};
const ShadeColor kRed{1.0, 0.0, 0.0};
const ShadeColor kGreen{0.0, 1.0, 0.0};
const ShadeColor kBlue{0.0, 0.0, 1.0};

struct RowRun {
    int y, x0, x1;
};

// The picture the sink receives: one colour a pixel, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<ShadeColor> pixels;
    std::vector<RowRun> runs;
    const ShadeColor& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Picture* gPicture = nullptr;

void sinkRow(int y, int x0, int x1, const ShadeColor* p) {
    Picture& pic = *gPicture;
    pic.runs.push_back({y, x0, x1});
    const int row = pic.height - y;
    ASSERT_GE(x0, 0);
    ASSERT_LT(x1, pic.width + 1);
    if (row < 0 || row >= pic.height) return;
    for (int x = x0; x <= x1 && x < pic.width; ++x) pic.pixels[static_cast<std::size_t>(row * pic.width + x)] = p[x];
}

// A pass on a canvas of its own, in the colour cube so that colours arrive
// as they were given; everything put back afterwards.
class Scanline : public testing::Test {
protected:
    void open(int width, int height) {
        picture_.width = width;
        picture_.height = height;
        picture_.pixels.assign(static_cast<std::size_t>(width * height), kBackground);
        picture_.runs.clear();
        output_ = HsOutput{width, height, sinkRow};
        gPicture = &picture_;
        hsSetOutput(&output_);
        double tint[3] = {0, 0, 0};
        drSetRenderPalette(2, tint, 0, 0);
    }
    void TearDown() override {
        hsFreeHiddenSurface();
        hsSetOutput(nullptr);
        gPicture = nullptr;
        gnWorkHooks.checkAbort = nullptr;
    }

    // A polygon given in pixels (y downward) at one depth and colour.
    static bool store(std::vector<Mpoint2> points, double depth, ShadeColor colour, const Picture& pic) {
        std::vector<ShadeVertex> v;
        std::vector<ShadeColor> c;
        for (const Mpoint2& p : points) {
            v.push_back({p.x / pic.width, 1.0 - p.y / pic.height, depth, 1.0});
            c.push_back(colour);
        }
        return hsStorePolygon(static_cast<int>(v.size()), v.data(), nullptr, c.data(), nullptr, nullptr);
    }
    // A quadrilateral from x0 to x1 and y0 to y1 whose depth runs from
    // left to right.
    static bool rect(double x0, double y0, double x1, double y1, double zLeft, double zRight, ShadeColor colour,
                     const Picture& pic) {
        const ShadeVertex v[4] = {{x0 / pic.width, 1.0 - y0 / pic.height, zLeft, 1},
                                  {x1 / pic.width, 1.0 - y0 / pic.height, zRight, 1},
                                  {x1 / pic.width, 1.0 - y1 / pic.height, zRight, 1},
                                  {x0 / pic.width, 1.0 - y1 / pic.height, zLeft, 1}};
        const ShadeColor c[4] = {colour, colour, colour, colour};
        return hsStorePolygon(4, v, nullptr, c, nullptr, nullptr);
    }

    static bool same(const ShadeColor& a, const ShadeColor& b, double tolerance = 1e-9) {
        return std::fabs(a.red - b.red) <= tolerance && std::fabs(a.green - b.green) <= tolerance &&
               std::fabs(a.blue - b.blue) <= tolerance;
    }

    Picture picture_;
    HsOutput output_{};
};

TEST_F(Scanline, WhatEachPixelShows) {
    struct Probe {
        int x, y;
        ShadeColor expected;
    };
    struct Case {
        const char* what;
        std::function<void(const Picture&)> store;
        std::vector<Probe> probes;
        int runsOnRow5;  // runs drawn on device row 5; -1 not checked
    };
    const Case cases[] = {
        {"no polygon: nothing drawn", [](const Picture&) {}, {{5, 5, kBackground}}, 0},
        {"all vertices on one row: nothing",
         [](const Picture& p) { store({{2, 5.2}, {8, 5.3}, {15, 5.1}}, 0.5, kRed, p); },
         {{5, 5, kBackground}, {5, 4, kBackground}},
         0},
        {"a sliver between two column centres: nothing",
         [](const Picture& p) { store({{3.6, 1}, {4.4, 1}, {4.4, 9}, {3.6, 9}}, 0.5, kRed, p); },
         {{3, 5, kBackground}, {4, 5, kBackground}},
         0},
        // Slivers thinner than a row that still cover a row of centres:
        // rounded to row lines, their two upper edges seem to run the
        // other way round.
        {"a sliver whose lower corners lie less than a row apart covers the centres between its edges",
         [](const Picture& p) { store({{19, 4.6}, {1, 5.55}, {0, 6.45}}, 0.5, kRed, p); },
         {{2, 5, kRed}, {9, 5, kRed}, {1, 5, kBackground}, {10, 5, kBackground}, {5, 6, kBackground}},
         1},
        {"a sliver whose upper corners share a row line covers the centres between its edges",
         [](const Picture& p) { store({{18, 4.6}, {17, 5.49}, {0, 6.4}}, 0.5, kRed, p); },
         {{9, 5, kRed}, {16, 5, kRed}, {8, 5, kBackground}, {17, 5, kBackground}, {12, 4, kBackground}},
         1},
        {"the nearer of two covers the farther, whatever the order",
         [](const Picture& p) {
             rect(2, 2, 12, 8, 0.8, 0.8, kBlue, p);
             rect(6, 3, 16, 9, 0.2, 0.2, kRed, p);
         },
         {{3, 3, kBlue}, {8, 5, kRed}, {14, 8, kRed}, {10, 2, kBlue}},
         -1},
        {"coplanar: the one stored first wins where both begin on a row",
         [](const Picture& p) {
             rect(2, 2, 12, 8, 0.5, 0.5, kRed, p);
             rect(6, 2, 16, 8, 0.5, 0.5, kGreen, p);
         },
         {{4, 5, kRed}, {9, 5, kRed}, {14, 5, kGreen}},
         1},
        {"crossing depths: each column shows the span nearer at its centre",
         [](const Picture& p) {
             rect(0, 2, 20, 8, 0.1, 0.9, kRed, p);
             rect(0, 2, 20, 8, 0.9, 0.1, kGreen, p);
         },
         {{3, 5, kRed}, {9, 5, kRed}, {10, 5, kGreen}, {18, 5, kGreen}},
         1},
        {"crossing the other way round, stored in the other order",
         [](const Picture& p) {
             rect(0, 2, 20, 8, 0.1, 0.9, kGreen, p);
             rect(0, 2, 20, 8, 0.9, 0.1, kRed, p);
         },
         {{3, 5, kGreen}, {9, 5, kGreen}, {10, 5, kRed}, {18, 5, kRed}},
         1},
        {"a gap of one pixel takes the colour on its left, in one run",
         [](const Picture& p) {
             rect(2, 2, 6, 8, 0.5, 0.5, kRed, p);
             rect(7, 2, 11, 8, 0.5, 0.5, kGreen, p);
         },
         {{5, 5, kRed}, {6, 5, kRed}, {7, 5, kGreen}},
         1},
        {"a wider gap stays empty between two runs",
         [](const Picture& p) {
             rect(2, 2, 6, 8, 0.5, 0.5, kRed, p);
             rect(8, 2, 12, 8, 0.5, 0.5, kGreen, p);
         },
         {{5, 5, kRed}, {6, 5, kBackground}, {7, 5, kBackground}, {8, 5, kGreen}},
         2},
        {"a polygon of forty vertices is stored whole",
         [](const Picture& p) {
             std::vector<Mpoint2> circle;
             for (int i = 0; i < 40; ++i)
                 circle.push_back({10 + 4 * std::cos(-i * 0.15708), 5 + 4 * std::sin(-i * 0.15708)});
             store(circle, 0.5, kBlue, p);
         },
         {{10, 5, kBlue}, {7, 5, kBlue}, {1, 1, kBackground}},
         1},
        {"a vertex that is not a number leaves its polygon out, the others are drawn",
         [](const Picture& p) {
             store({{2, 2}, {std::numeric_limits<double>::quiet_NaN(), 2}, {8, 8}}, 0.5, kRed, p);
             rect(10, 2, 16, 8, 0.5, 0.5, kGreen, p);
         },
         {{4, 5, kBackground}, {12, 5, kGreen}},
         1},
        {"points a rounding step beyond the canvas are held to its edge",
         [](const Picture& p) {
             const ShadeVertex v[3] = {{-1e-12, 1.0 + 1e-12, 0.5, 1}, {1.0 + 1e-12, 1.0, 0.5, 1}, {0.0, -1e-12, 0.5, 1}};
             const ShadeColor c[3] = {kRed, kRed, kRed};
             hsStorePolygon(3, v, nullptr, c, nullptr, nullptr);
             (void)p;
         },
         {{0, 0, kRed}, {1, 8, kRed}, {19, 9, kBackground}},
         -1},
    };
    for (const Case& c : cases) {
        open(20, 10);
        ASSERT_EQ(hsInitHiddenSurface(16), 0) << c.what;
        c.store(picture_);
        EXPECT_EQ(hsProcessHiddenSurfaces(), 0) << c.what;
        for (const Probe& p : c.probes)
            EXPECT_TRUE(same(picture_.at(p.x, p.y), p.expected))
                << c.what << " at " << p.x << ", " << p.y << ": " << picture_.at(p.x, p.y).red << " "
                << picture_.at(p.x, p.y).green << " " << picture_.at(p.x, p.y).blue;
        if (c.runsOnRow5 >= 0) {
            int runs = 0;
            for (const RowRun& r : picture_.runs) runs += r.y == picture_.height - 5;
            EXPECT_EQ(runs, c.runsOnRow5) << c.what;
        }
    }
}

TEST_F(Scanline, ColoursRunAlongARowAndDownAnEdge) {
    open(40, 20);
    ASSERT_EQ(hsInitHiddenSurface(4), 0);
    // Red on the left, green on the right: each row fades from one to the
    // other, and a palette code stays a code.
    const ShadeVertex v[4] = {{0, 1, 0.5, 1}, {1, 1, 0.5, 1}, {1, 0.5, 0.5, 1}, {0, 0.5, 0.5, 1}};
    const ShadeColor c[4] = {kRed, kGreen, kGreen, kRed};
    ASSERT_TRUE(hsStorePolygon(4, v, nullptr, c, nullptr, nullptr));
    const ShadeColor code{-103.0, 0.0, 0.0};
    const ShadeVertex w[3] = {{0, 0.4, 0.5, 1}, {1, 0.4, 0.5, 1}, {0.5, 0.0, 0.5, 1}};
    const ShadeColor cw[3] = {code, code, code};
    ASSERT_TRUE(hsStorePolygon(3, w, nullptr, cw, nullptr, nullptr));
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    double previous = -1.0;
    for (int x = 0; x < 40; ++x) {
        const ShadeColor& p = picture_.at(x, 4);
        EXPECT_NEAR(p.red + p.green, 1.0, 1e-9) << x;
        EXPECT_GE(p.green, previous) << x;
        previous = p.green;
    }
    EXPECT_NEAR(picture_.at(0, 4).red, 1.0, 0.03);
    EXPECT_NEAR(picture_.at(39, 4).green, 1.0, 0.03);
    EXPECT_TRUE(same(picture_.at(20, 14), code));
}

TEST_F(Scanline, LinesTwoPixelsWideLevelAndAtFortyFiveDegrees) {
    struct Case {
        const char* what;
        ShadeVertex a, b;
        int firstColumn, lastColumn;  // the columns the line runs over
        double rowsPerColumn;         // mean over the columns away from its ends
    };
    // The quadrilateral's offset follows the direction over |dx| + |dy|: a
    // level line and a line at 45 degrees both cover two rows a column, so
    // the diagonal one is narrower across (1.4 pixels, not 2). The ends lie
    // off the pixel centres, where a tie would count a third row.
    const Case cases[] = {
        {"level", {4, 10.0, 0.5, 1}, {36, 10.0, 0.5, 1}, 4, 35, 2.0},
        {"45 degrees", {4.25, 2, 0.5, 1}, {20.25, 18, 0.5, 1}, 4, 20, 2.0},
        {"vertical", {20, 2, 0.5, 1}, {20, 18, 0.5, 1}, 19, 20, -1.0},
    };
    for (const Case& c : cases) {
        open(40, 20);
        ASSERT_EQ(hsInitHiddenSurface(2), 0);
        const ShadeVertex ends[2] = {c.a, c.b};
        const ShadeColor colours[2] = {kRed, kRed};
        ASSERT_TRUE(hsStoreLine(ends, colours, 2.0));
        ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
        int interior = 0, interiorPixels = 0;
        for (int x = 0; x < 40; ++x) {
            int n = 0;
            for (int y = 0; y < 20; ++y) n += same(picture_.at(x, y), kRed);
            if (x < c.firstColumn - 1 || x > c.lastColumn + 1) {
                EXPECT_EQ(n, 0) << c.what << " column " << x;
            }
            if (x > c.firstColumn + 1 && x < c.lastColumn - 1) {
                ++interior;
                interiorPixels += n;
                EXPECT_GE(n, 1) << c.what << " column " << x;
                EXPECT_LE(n, 3) << c.what << " column " << x;
            }
        }
        if (c.rowsPerColumn > 0) {
            // Edges step by whole rows from rounded ends: a quarter row either
            // way. A width measured across would give 2.8 at 45 degrees.
            EXPECT_NEAR(static_cast<double>(interiorPixels) / interior, c.rowsPerColumn, 0.3) << c.what;
        }
    }
}

TEST_F(Scanline, AClippedLineTakesItsColoursFromAlongIt) {
    open(20, 20);
    ASSERT_EQ(hsInitHiddenSurface(2), 0);
    // Crossing the top left corner: the clipped quadrilateral has five or
    // more corners, each coloured from where it lies on the line.
    const ShadeVertex ends[2] = {{-5, -5, 0.5, 1}, {10, 10, 0.5, 1}};
    const ShadeColor colours[2] = {kRed, kGreen};
    ASSERT_TRUE(hsStoreLine(ends, colours, 4.0));
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const ShadeColor& p = picture_.at(x, y);
            if (same(p, kBackground)) continue;
            ++drawn;
            const double t = ((x + 0.5) + (y + 0.5) + 10.0) / 30.0;
            EXPECT_NEAR(p.green, t, 0.12) << x << ", " << y;
            EXPECT_NEAR(p.red + p.green, 1.0, 1e-6) << x << ", " << y;
            EXPECT_NEAR(p.blue, 0.0, 1e-9) << x << ", " << y;
        }
    EXPECT_GT(drawn, 20);
}

TEST_F(Scanline, ATexturedPixelOutsideTheImageTakesTheInterpolatedColour) {
    open(20, 4);
    static const int kImage = 1;
    sdHooks.currentMapImage = [] { return static_cast<const void*>(&kImage); };
    sdHooks.textureColor = [](const void*, double, double, double, double, double* rgb) {
        rgb[0] = 0.0;
        rgb[1] = 0.0;
        rgb[2] = 1.0;
    };
    ASSERT_EQ(hsInitHiddenSurface(2), 0);
    // u runs from -0.5 to 1.5 across the canvas; v stays 0.5.
    const ShadeVertex v[4] = {{0, 1, 0.5, 1}, {1, 1, 0.5, 1}, {1, 0, 0.5, 1}, {0, 0, 0.5, 1}};
    const ShadeColor c[4] = {kRed, kRed, kRed, kRed};
    const Mpoint2 t[4] = {{-0.5, 0.5}, {1.5, 0.5}, {1.5, 0.5}, {-0.5, 0.5}};
    const double intensity[4] = {0.5, 0.5, 0.5, 0.5};
    ASSERT_TRUE(hsStorePolygon(4, v, t, c, &kImage, intensity));
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    EXPECT_TRUE(same(picture_.at(1, 2), kRed));
    EXPECT_TRUE(same(picture_.at(10, 2), ShadeColor{0.0, 0.0, 0.5}));
    EXPECT_TRUE(same(picture_.at(18, 2), kRed));
}

// Textured and plain polygons in one picture, stored in either order: each
// shows its own kind of colour.
TEST_F(Scanline, TexturedAndPlainPolygonsKeepTheirOwnColours) {
    static const int kImage = 1;
    for (const bool texturedFirst : {true, false}) {
        SCOPED_TRACE(texturedFirst ? "textured first" : "plain first");
        open(20, 4);
        sdHooks.currentMapImage = [] { return static_cast<const void*>(&kImage); };
        sdHooks.textureColor = [](const void*, double, double, double, double, double* rgb) {
            rgb[0] = 0.0;
            rgb[1] = 0.0;
            rgb[2] = 1.0;
        };
        ASSERT_EQ(hsInitHiddenSurface(4), 0);
        // The textured square on the left, the plain one on the right.
        const ShadeVertex left[4] = {{0, 1, 0.5, 1}, {0.5, 1, 0.5, 1}, {0.5, 0, 0.5, 1}, {0, 0, 0.5, 1}};
        const ShadeVertex right[4] = {{0.5, 1, 0.5, 1}, {1, 1, 0.5, 1}, {1, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};
        const ShadeColor c[4] = {kRed, kRed, kRed, kRed};
        const ShadeColor g[4] = {kGreen, kGreen, kGreen, kGreen};
        const Mpoint2 t[4] = {{0.1, 0.5}, {0.9, 0.5}, {0.9, 0.5}, {0.1, 0.5}};
        const double intensity[4] = {0.5, 0.5, 0.5, 0.5};
        for (int k = 0; k < 2; ++k) {
            if ((k == 0) == texturedFirst)
                ASSERT_TRUE(hsStorePolygon(4, left, t, c, &kImage, intensity));
            else
                ASSERT_TRUE(hsStorePolygon(4, right, nullptr, g, nullptr, nullptr));
        }
        ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
        EXPECT_TRUE(same(picture_.at(4, 2), ShadeColor{0.0, 0.0, 0.5}));
        EXPECT_TRUE(same(picture_.at(15, 2), kGreen));
    }
}

TEST_F(Scanline, EscapeStopsTheSweepAndKeepsTheRowsDrawn) {
    open(20, 10);
    static int polls;
    polls = 0;
    gnWorkHooks.checkAbort = [] { return ++polls > 5 ? 1 : 0; };
    ASSERT_EQ(hsInitHiddenSurface(2), 0);
    rect(0, 0, 20, 10, 0.5, 0.5, kRed, picture_);
    EXPECT_EQ(hsProcessHiddenSurfaces(), 1);
    EXPECT_TRUE(same(picture_.at(5, 2), kRed));
    EXPECT_TRUE(same(picture_.at(5, 6), kBackground));
    // The pass is over: a new one starts clean.
    gnWorkHooks.checkAbort = nullptr;
    open(20, 10);
    ASSERT_EQ(hsInitHiddenSurface(2), 0);
    rect(0, 0, 20, 10, 0.5, 0.5, kGreen, picture_);
    EXPECT_EQ(hsProcessHiddenSurfaces(), 0);
    EXPECT_TRUE(same(picture_.at(5, 6), kGreen));
}

// Every allocation of a pass in turn refused: each run either completes
// or stops with one report naming the function that ran out, and the next
// pass works.
TEST_F(Scanline, MemoryThatRunsOutAnywhereEndsThePassWithOneReport) {
    zuvtest::MessageLog log;
    bool completed = false;
    for (long fail = 0; fail < 200 && !completed; ++fail) {
        open(30, 20);
        log.clear();
        utFailAllocationAfter(fail);
        bool ok = hsInitHiddenSurface(1) == 0;
        for (int i = 0; ok && i < 60; ++i) ok = rect(i % 25, i % 15, i % 25 + 5, i % 15 + 5, 0.01 * i, 0.5, kRed, picture_);
        const int result = ok ? hsProcessHiddenSurfaces() : 1;
        utFailAllocationAfter(-1);
        completed = result == 0;
        if (completed) {
            EXPECT_TRUE(log.empty()) << fail;
            break;
        }
        ASSERT_EQ(log.all().size(), 1u) << fail;
        const std::string& text = log.all()[0].second;
        EXPECT_TRUE(text.find("hsInitHiddenSurface") != std::string::npos ||
                    text.find("hsiStoreEdge") != std::string::npos ||
                    text.find("hsProcessHiddenSurfaces") != std::string::npos)
            << text;
        EXPECT_EQ(hsStoredPolygonCount(), 0) << "everything of the pass is released";
    }
    EXPECT_TRUE(completed);
}


// Polygons stored from several threads into shares give the picture of the
// same polygons stored one by one in share order, also between polygons
// stored directly; a share's store that runs out of room ends the pass with
// one report when the shares join.
struct SharedPolygon {
    std::vector<ShadeVertex> v;
    std::vector<ShadeColor> c;
};

std::vector<SharedPolygon> sharedPolygons() {
    std::vector<SharedPolygon> out;
    unsigned seed = 7;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000) / 10000.0;
    };
    for (int i = 0; i < 40; ++i) {
        SharedPolygon p;
        // Triangles, level-topped quadrilaterals and a pentagon, crossing in depth.
        const int n = i % 7 == 0 ? 5 : i % 3 == 0 ? 4 : 3;
        const double cx = next(), cy = next(), r = 0.05 + 0.3 * next();
        for (int k = 0; k < n; ++k) {
            const double a = 6.283185307 * k / n + (n == 4 ? 0.785398163 : next());
            p.v.push_back({std::clamp(cx + r * std::cos(a), 0.0, 1.0), std::clamp(cy + r * std::sin(a), 0.0, 1.0),
                           next(), 1.0});
            p.c.push_back({next(), next(), next()});
        }
        out.push_back(p);
    }
    out[11].v[1].x = std::numeric_limits<double>::quiet_NaN();  // left out either way
    return out;
}

TEST_F(Scanline, PolygonsStoredInSharesGiveThePictureOfOneByOne) {
    const std::vector<SharedPolygon> polygons = sharedPolygons();
    const auto storeDirect = [&](std::size_t i) {
        const SharedPolygon& p = polygons[i];
        return hsStorePolygon(static_cast<int>(p.v.size()), p.v.data(), nullptr, p.c.data(), nullptr, nullptr);
    };
    open(64, 48);
    ASSERT_EQ(hsInitHiddenSurface(40), 0);
    for (std::size_t i = 0; i < polygons.size(); ++i) ASSERT_TRUE(storeDirect(i));
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    const Picture oneByOne = picture_;
    ASSERT_GT(oneByOne.runs.size(), 20u);

    // The first and last four directly, the rest in three shares filled
    // at once from three threads.
    open(64, 48);
    ASSERT_EQ(hsInitHiddenSurface(40), 0);
    for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(storeDirect(i));
    ASSERT_EQ(hsBeginShares(3), 0);
    std::vector<std::thread> workers;
    bool stored[3] = {true, true, true};
    for (int share = 0; share < 3; ++share)
        workers.emplace_back([&, share] {
            for (std::size_t i = 4 + 12 * static_cast<std::size_t>(share); i < 16 + 12 * static_cast<std::size_t>(share); ++i) {
                const SharedPolygon& p = polygons[i];
                stored[share] = stored[share] && hsStorePolygonInShare(share, static_cast<int>(p.v.size()), p.v.data(), p.c.data());
            }
        });
    for (std::thread& t : workers) t.join();
    EXPECT_TRUE(stored[0] && stored[1] && stored[2]);
    ASSERT_TRUE(hsEndShares());
    for (std::size_t i = 40; i < polygons.size(); ++i) ASSERT_TRUE(storeDirect(i));
    EXPECT_EQ(hsStoredPolygonCount(), 39);
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    ASSERT_EQ(picture_.runs.size(), oneByOne.runs.size());
    for (std::size_t i = 0; i < oneByOne.pixels.size(); ++i)
        ASSERT_TRUE(same(picture_.pixels[i], oneByOne.pixels[i], 0.0)) << "pixel " << i;

    // A sink told of each polygon in order is served one by one.
    open(64, 48);
    output_.stored = [](int, const ShadeVertex*, const ShadeColor*) {};
    ASSERT_EQ(hsInitHiddenSurface(40), 0);
    EXPECT_EQ(hsBeginShares(3), 1);
    hsFreeHiddenSurface();
    output_.stored = nullptr;

    zuvtest::MessageLog log;
    bool completed = false;
    for (long fail = 0; fail < 100 && !completed; ++fail) {
        open(64, 48);
        log.clear();
        ASSERT_EQ(hsInitHiddenSurface(1), 0);
        utFailAllocationAfter(fail);
        bool ok = hsBeginShares(2) == 0;
        for (std::size_t i = 0; ok && i < polygons.size(); ++i) {
            const SharedPolygon& p = polygons[i];
            hsStorePolygonInShare(static_cast<int>(i % 2), static_cast<int>(p.v.size()), p.v.data(), p.c.data());
        }
        ok = ok && hsEndShares();
        utFailAllocationAfter(-1);
        if (!ok && log.all().empty()) {
            // The shares themselves could not be had: nothing was stored.
            hsFreeHiddenSurface();
            continue;
        }
        completed = ok && hsProcessHiddenSurfaces() == 0;
        if (completed) {
            EXPECT_TRUE(log.empty()) << fail;
            break;
        }
        ASSERT_EQ(log.all().size(), 1u) << fail;
        EXPECT_NE(log.all()[0].second.find("hsiStoreEdge"), std::string::npos) << log.all()[0].second;
        EXPECT_EQ(hsStoredPolygonCount(), 0) << "everything of the pass is released";
    }
    EXPECT_TRUE(completed);
}

// Triangles of vertices placed once give the picture of the same triangles
// stored as polygons, one by one or in shares filled from several threads:
// on a lattice whose triangles share their vertices, with corners on row
// lines, level tops and bottoms, corners on the canvas's edges and a
// rounding step beyond them, and triangles within one row, stored between
// lines so that the polygons' numbers run on. Out of room, a placed store
// ends the pass with one report.
TEST_F(Scanline, PlacedTrianglesGiveThePictureOfTheirPolygons) {
    unsigned seed = 5;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000) / 10000.0;
    };
    constexpr int kWidth = 64, kHeight = 48, kSide = 9;
    std::vector<ShadeVertex> vertices;
    std::vector<ShadeColor> colours;
    for (int j = 0; j <= kSide; ++j)
        for (int i = 0; i <= kSide; ++i) {
            // Every third vertex on a row line or a column's edge, the rest
            // anywhere near their lattice place; the outer ones on the
            // canvas's edges or a rounding step beyond.
            double x = (i + (i % 3 == 0 ? 0.0 : 0.8 * next() - 0.4)) / kSide;
            double y = (j + (j % 3 == 0 ? 0.0 : 0.8 * next() - 0.4)) / kSide;
            if (i == 0) x = j % 2 ? -1e-12 : 0.0;
            if (i == kSide) x = j % 2 ? 1.0 + 1e-12 : 1.0;
            if (j == 0) y = 0.0;
            if (j == kSide) y = i % 2 ? 1.0 + 1e-12 : 1.0;
            vertices.push_back({x, y, next(), 1.0});
            colours.push_back({next(), next(), next()});
        }
    struct Corners {
        int a, b, c;
    };
    std::vector<Corners> triangles;
    const auto at = [](int i, int j) { return j * (kSide + 1) + i; };
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i + 1, j + 1), at(i, j + 1), at(i, j)});
        }
    // Level tops and bottoms across the lattice, and triangles within one
    // row, all in both turning senses.
    const int extra = static_cast<int>(vertices.size());
    const double flat[][6] = {{0.1, 0.5, 0.4, 0.5, 0.25, 0.2},  {0.6, 0.3, 0.9, 0.3, 0.75, 0.7},
                              {0.2, 0.51, 0.7, 0.5, 0.4, 0.505}, {0.0, 1.0, 1.0, 1.0, 0.5, 0.0},
                              {0.3, 0.25, 0.31, 0.9, 0.29, 0.1}};
    for (const auto& f : flat) {
        const int first = static_cast<int>(vertices.size());
        for (int k = 0; k < 3; ++k) {
            vertices.push_back({f[2 * k], f[2 * k + 1], next(), 1.0});
            colours.push_back({next(), next(), next()});
        }
        triangles.push_back({first, first + 1, first + 2});
        triangles.push_back({first + 2, first + 1, first});
    }
    ASSERT_GT(static_cast<int>(vertices.size()), extra);
    const ShadeVertex lineEnds[2] = {{3.0, 5.0, 0.2, 1.0}, {60.0, 40.0, 0.6, 1.0}};
    const ShadeColor lineColours[2] = {{1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}};
    const auto colourOf = [&](const Corners& t, ShadeColor* c) {
        c[0] = colours[static_cast<std::size_t>(t.a)];
        c[1] = colours[static_cast<std::size_t>(t.b)];
        c[2] = colours[static_cast<std::size_t>(t.c)];
    };
    const auto asPolygon = [&](const Corners& t) {
        const ShadeVertex v[3] = {vertices[static_cast<std::size_t>(t.a)], vertices[static_cast<std::size_t>(t.b)],
                                  vertices[static_cast<std::size_t>(t.c)]};
        ShadeColor c[3];
        colourOf(t, c);
        return hsStorePolygon(3, v, nullptr, c, nullptr, nullptr);
    };
    open(kWidth, kHeight);
    ASSERT_EQ(hsInitHiddenSurface(static_cast<long long>(triangles.size())), 0);
    ASSERT_TRUE(hsStoreLine(lineEnds, lineColours, 2.0));
    for (const Corners& t : triangles) ASSERT_TRUE(asPolygon(t));
    ASSERT_TRUE(hsStoreLine(lineEnds, lineColours, 3.0));
    const int polygons = hsStoredPolygonCount();
    ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
    const Picture asPolygons = picture_;
    ASSERT_GT(asPolygons.runs.size(), 40u);

    const auto placeAll = [&] {
        std::vector<HsPlacedVertex> placed;
        for (const ShadeVertex& v : vertices) placed.push_back(hsPlaceVertex(v));
        return placed;
    };
    for (const int shares : {0, 3}) {
        SCOPED_TRACE(shares ? "in shares" : "one by one");
        open(kWidth, kHeight);
        ASSERT_EQ(hsInitHiddenSurface(static_cast<long long>(triangles.size())), 0);
        const std::vector<HsPlacedVertex> placed = placeAll();
        const auto storePlaced = [&](int share, const Corners& t) {
            ShadeColor c[3];
            colourOf(t, c);
            return hsStorePlacedTriangle(share, placed[static_cast<std::size_t>(t.a)],
                                         placed[static_cast<std::size_t>(t.b)], placed[static_cast<std::size_t>(t.c)], c);
        };
        ASSERT_TRUE(hsStoreLine(lineEnds, lineColours, 2.0));
        if (shares == 0) {
            for (const Corners& t : triangles) ASSERT_TRUE(storePlaced(-1, t));
        } else {
            ASSERT_EQ(hsBeginShares(shares), 0);
            const std::size_t per = (triangles.size() + shares - 1) / shares;
            std::vector<std::thread> workers;
            bool stored[3] = {true, true, true};
            for (int share = 0; share < shares; ++share)
                workers.emplace_back([&, share] {
                    const std::size_t from = per * static_cast<std::size_t>(share);
                    for (std::size_t i = from; i < std::min(triangles.size(), from + per); ++i)
                        stored[share] = storePlaced(share, triangles[i]) && stored[share];
                });
            for (std::thread& t : workers) t.join();
            EXPECT_TRUE(stored[0] && stored[1] && stored[2]);
            ASSERT_TRUE(hsEndShares());
        }
        ASSERT_TRUE(hsStoreLine(lineEnds, lineColours, 3.0));
        EXPECT_EQ(hsStoredPolygonCount(), polygons);
        ASSERT_EQ(hsProcessHiddenSurfaces(), 0);
        ASSERT_EQ(picture_.runs.size(), asPolygons.runs.size());
        for (std::size_t i = 0; i < asPolygons.pixels.size(); ++i)
            ASSERT_TRUE(same(picture_.pixels[i], asPolygons.pixels[i], 0.0)) << "pixel " << i;
    }

    zuvtest::MessageLog log;
    bool completed = false;
    for (long fail = 0; fail < 100 && !completed; ++fail) {
        open(kWidth, kHeight);
        log.clear();
        ASSERT_EQ(hsInitHiddenSurface(1), 0);
        const std::vector<HsPlacedVertex> placed = placeAll();
        utFailAllocationAfter(fail);
        bool ok = true;
        for (std::size_t i = 0; ok && i < triangles.size(); ++i) {
            const Corners& t = triangles[i];
            ShadeColor c[3];
            colourOf(t, c);
            ok = hsStorePlacedTriangle(-1, placed[static_cast<std::size_t>(t.a)], placed[static_cast<std::size_t>(t.b)],
                                       placed[static_cast<std::size_t>(t.c)], c);
        }
        completed = ok && hsProcessHiddenSurfaces() == 0;
        utFailAllocationAfter(-1);
        if (completed) {
            EXPECT_TRUE(log.empty()) << fail;
            break;
        }
        ASSERT_EQ(log.all().size(), 1u) << fail;
        EXPECT_TRUE(log.all()[0].second.find("hsiStoreEdge") != std::string::npos ||
                    log.all()[0].second.find("hsProcessHiddenSurfaces") != std::string::npos)
            << log.all()[0].second;
        EXPECT_EQ(hsStoredPolygonCount(), 0) << "everything of the pass is released";
    }
    EXPECT_TRUE(completed);
}

// Rows on which many polygons begin are put in the sweep's order by
// counting passes: the picture is the one a comparison sort gives (none
// lost or repeated, and where many have equal left keys out of order),
// and of polygons level with each other the first stored shows (the later
// stored goes first, whatever the passes did).
TEST_F(Scanline, ManyPolygonsBegunOnARowKeepTheOrderOfTheComparisons) {
    unsigned seed = 11;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000) / 10000.0;
    };
    // Fans of triangles from a few shared tops (equal left keys), some
    // repeated exactly in other colours (equal in every key), over a
    // hundred beginning on the top rows, with far-spread depths.
    std::vector<SharedPolygon> polygons;
    const double tops[4][3] = {{0.2, 0.95, 0.3}, {0.45, 0.95, 0.3}, {0.7, 0.95, 0.6}, {0.5, 0.9, 0.9}};
    for (int i = 0; i < 180; ++i) {
        const double* top = tops[i % 4];
        SharedPolygon p;
        p.v.push_back({top[0], top[1], top[2], 1.0});
        const double a = 0.05 + 0.5 * next(), b = 0.05 + 0.5 * next();
        p.v.push_back({std::clamp(top[0] - a, 0.0, 1.0), 0.1 + 0.3 * next(), next(), 1.0});
        p.v.push_back({std::clamp(top[0] + b, 0.0, 1.0), 0.1 + 0.3 * next(), next(), 1.0});
        for (int k = 0; k < 3; ++k) p.c.push_back({next(), next(), next()});
        polygons.push_back(p);
        if (i % 5 == 0) {
            SharedPolygon twin = p;
            for (ShadeColor& c : twin.c) c = {next(), next(), next()};
            polygons.push_back(twin);
        }
    }
    // A hundred copies of one triangle, each in a colour of its own.
    const std::size_t firstCopy = polygons.size();
    for (int i = 0; i < 100; ++i) {
        SharedPolygon p;
        p.v = {{0.05, 0.6, 0.05, 1.0}, {0.02, 0.5, 0.05, 1.0}, {0.12, 0.5, 0.05, 1.0}};
        p.c.assign(3, ShadeColor{i / 100.0, 1.0 - i / 100.0, 0.5});
        polygons.push_back(p);
    }
    // Eighty triangles from one top (on a row line) to one right corner,
    // their left corners ever farther: equal left keys in the reverse of
    // their order, too many to move one by one, so the sort takes over.
    for (int i = 0; i < 80; ++i) {
        SharedPolygon p;
        p.v = {{0.85, 0.8125, 0.3, 1.0}, {0.8, 0.703125, 0.31 + 0.005 * i, 1.0}, {0.95, 0.703125, 0.3, 1.0}};
        p.c.assign(3, ShadeColor{next(), next(), next()});
        polygons.push_back(p);
    }
    const auto draw = [&](bool comparisons) {
        hsOrderRowsByComparisons(comparisons);
        open(96, 64);
        EXPECT_EQ(hsInitHiddenSurface(static_cast<long long>(polygons.size())), 0);
        for (const SharedPolygon& p : polygons)
            EXPECT_TRUE(hsStorePolygon(3, p.v.data(), nullptr, p.c.data(), nullptr, nullptr));
        EXPECT_EQ(hsProcessHiddenSurfaces(), 0);
        hsOrderRowsByComparisons(false);
        return picture_;
    };
    const Picture sorted = draw(true);
    const Picture counted = draw(false);
    ASSERT_EQ(counted.runs.size(), sorted.runs.size());
    for (std::size_t i = 0; i < sorted.pixels.size(); ++i)
        ASSERT_TRUE(same(counted.pixels[i], sorted.pixels[i], 0.0)) << "pixel " << i;
    // Inside the copies (x 6, y 64 - 0.55 * 64) the first copy's colour.
    const ShadeColor& inside = counted.at(6, 29);
    EXPECT_TRUE(same(inside, polygons[firstCopy].c[0], 1e-6))
        << inside.red << " " << inside.green << " " << inside.blue;
}

// Triangles smaller than a pixel, most of which cover no pixel centre on
// any row (the sweep leaves those out), some covering one only on the row
// where their last edge takes over, over and under larger polygons and
// slivers: the picture, run by run, is that of sweeping every polygon.
TEST_F(Scanline, PolygonsThatCoverNoColumnAreLeftOutWithoutChangingThePicture) {
    unsigned seed = 5;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10000) / 10000.0;
    };
    constexpr int kWidth = 120, kHeight = 90;
    std::vector<SharedPolygon> polygons;
    // A lattice of cells under a pixel wide, turned, two triangles each.
    const double cell = 0.83, turn = 0.37;
    const double ca = std::cos(turn) * cell, sa = std::sin(turn) * cell;
    const auto at = [&](int i, int j) {
        const double x = 20.0 + i * ca - j * sa, y = 5.0 + i * sa + j * ca;
        return ShadeVertex{x / kWidth, 1.0 - y / kHeight, 0.3 + 0.002 * i - 0.001 * j, 1.0};
    };
    for (int j = 0; j < 70; ++j)
        for (int i = 0; i < 70; ++i) {
            const ShadeVertex a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            for (const std::vector<ShadeVertex>& v : {std::vector<ShadeVertex>{a, b, c}, std::vector<ShadeVertex>{a, c, d}}) {
                SharedPolygon p;
                p.v = v;
                for (int k = 0; k < 3; ++k) p.c.push_back({next(), next(), next()});
                polygons.push_back(p);
            }
        }
    // Slivers and specks anywhere, some tiny quadrilaterals, and a few
    // large polygons in front of the lattice and behind it.
    for (int i = 0; i < 400; ++i) {
        const double x = next() * kWidth, y = next() * kHeight, w = 0.05 + 1.5 * next(), h = 0.05 + 2.5 * next();
        SharedPolygon p;
        p.v = {{x / kWidth, 1.0 - y / kHeight, next(), 1.0},
               {(x + w) / kWidth, 1.0 - (y + 0.3 * h) / kHeight, next(), 1.0},
               {(x + 0.4 * w) / kWidth, 1.0 - (y + h) / kHeight, next(), 1.0}};
        if (i % 4 == 0) p.v.push_back({(x - 0.2 * w) / kWidth, 1.0 - (y + 0.6 * h) / kHeight, next(), 1.0});
        for (auto& v : p.v) v.x = std::clamp(v.x, 0.0, 1.0), v.y = std::clamp(v.y, 0.0, 1.0);
        for (std::size_t k = 0; k < p.v.size(); ++k) p.c.push_back({next(), next(), next()});
        polygons.push_back(p);
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 0.1 + 0.6 * next(), y = 0.1 + 0.6 * next(), z = i % 2 ? 0.1 : 0.9;
        SharedPolygon p;
        p.v = {{x, y, z, 1.0}, {x + 0.25, y + 0.05, z, 1.0}, {x + 0.1, y + 0.28, z, 1.0}};
        p.c.assign(3, ShadeColor{next(), next(), next()});
        polygons.push_back(p);
    }
    const auto draw = [&](bool leaveOut) {
        hsLeaveOutUnseenPolygons(leaveOut);
        open(kWidth, kHeight);
        EXPECT_EQ(hsInitHiddenSurface(static_cast<long long>(polygons.size())), 0);
        for (const SharedPolygon& p : polygons)
            EXPECT_TRUE(hsStorePolygon(static_cast<int>(p.v.size()), p.v.data(), nullptr, p.c.data(), nullptr, nullptr));
        EXPECT_EQ(hsProcessHiddenSurfaces(), 0);
        hsLeaveOutUnseenPolygons(true);
        return picture_;
    };
    const Picture all = draw(false);
    const Picture shown = draw(true);
    ASSERT_EQ(shown.runs.size(), all.runs.size());
    for (std::size_t i = 0; i < all.runs.size(); ++i) {
        EXPECT_EQ(shown.runs[i].y, all.runs[i].y);
        EXPECT_EQ(shown.runs[i].x0, all.runs[i].x0);
        EXPECT_EQ(shown.runs[i].x1, all.runs[i].x1);
    }
    std::size_t covered = 0;
    for (std::size_t i = 0; i < all.pixels.size(); ++i) {
        ASSERT_TRUE(same(shown.pixels[i], all.pixels[i], 0.0)) << "pixel " << i;
        covered += same(all.pixels[i], kBackground, 0.0) ? 0 : 1;
    }
    // The lattice alone covers some three thousand pixels.
    EXPECT_GT(covered, 3000u);
}

}  // namespace

}  // namespace scanline_test
