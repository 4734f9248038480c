// Flow traces drawn into the grey trace image, written as a texture and
// draped on a surface: curves plotted pixel by pixel, the half-size texture,
// streaks along a uniform flow, the material swap and its undoing, and an
// edge-on surface left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "../../render/trilist_builder.h"
#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "foundation/bezier.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "work/media/flow/trilist_neighbors.h"
#include "work/media/texture/texture.h"
#include "support/own_materials.h"

namespace flow_generate_test {
namespace {

FlowTraceImage blank(int w, int h) {
    FlowTraceImage image;
    image.width = w, image.height = h, image.dx = w / 2.0, image.dy = h / 2.0;
    image.pixels.assign(static_cast<std::size_t>(w * h), 0);
    return image;
}

int px(const FlowTraceImage& image, int row, int column) { return image.pixels[row * image.width + column]; }

void drawLine(FlowTraceImage& image, double u0, double v0, double g0, double u1, double v1, double g1) {
    double p[12] = {u0, v0, g0, u0 + (u1 - u0) / 3, v0 + (v1 - v0) / 3, g0 + (g1 - g0) / 3,
                    u0 + 2 * (u1 - u0) / 3, v0 + 2 * (v1 - v0) / 3, g0 + 2 * (g1 - g0) / 3, u1, v1, g1};
    BezCrv curve{0, 3, 3, {0, 0, 0, 0, 0, 0}, p};
    fliDrawTraceCurve(image, &curve);
}

TEST(FlowTraceCurve, ACurveIsPlottedPixelByPixelKeepingTheBrighterGrey) {
    FlowTraceImage image = blank(20, 10);
    image.pixels[5 * 20 + 10] = 250;  // already brighter: kept
    drawLine(image, 0.1, 0.55, 200, 0.9, 0.55, 200);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 20; ++c) {
            const int want = r != 5 || c < 2 || c > 18 ? 0 : c == 10 ? 250 : 200;
            EXPECT_EQ(px(image, r, c), want) << "row " << r << " column " << c;
        }

    // The grey runs along the curve from end to end.
    FlowTraceImage fading = blank(20, 10);
    drawLine(fading, 0.0, 0.05, 0, 0.999, 0.05, 190);
    EXPECT_EQ(px(fading, 0, 0), 0);
    EXPECT_EQ(px(fading, 0, 19), 190);
    for (int c = 1; c < 20; ++c) EXPECT_GE(px(fading, 0, c), px(fading, 0, c - 1));
    EXPECT_NEAR(px(fading, 0, 10), 100, 10);
}

TEST(FlowTraceCurve, DarkOffImageOrBrokenCurvesTouchNothing) {
    struct Case {
        const char* what;
        double u0, v0, g0, u1, v1, g1;
    } cases[] = {
        {"dark at both ends", 0.1, 0.5, 0, 0.9, 0.5, -20},
        {"both left of the image", -3, 0.1, 255, -0.2, 0.9, 255},
        {"both below the image", 0.1, 1.5, 255, 0.9, 7, 255},
        {"not a number", NAN, 0.5, 255, NAN, 0.5, 255},
        {"far beyond", -1e300, 0.5, 255, 1e300, 0.5, 255},
    };
    for (const Case& k : cases) {
        FlowTraceImage image = blank(16, 8);
        drawLine(image, k.u0, k.v0, k.g0, k.u1, k.v1, k.g1);
        int lit = 0;
        for (std::uint8_t p : image.pixels) lit += p != 0;
        if (std::string(k.what) == "far beyond") EXPECT_LE(lit, 16) << k.what;  // at most the one row
        else EXPECT_EQ(lit, 0) << k.what;
    }
}

TEST(FlowTraces, ATraceFadesWithItsAgeAndTheOldestPartFollowsTheCurrentFrame) {
    // One particle over a cycle of 4 frames, from corner 0 (its first frame)
    // to corner 1 and corner 2, none in frame 3; the corners lie on one row.
    TriList list{};
    TriListTriangle triangle{};
    triangle.vertex[0] = 0, triangle.vertex[1] = 1, triangle.vertex[2] = 2;
    Mpoint2 coords[3] = {{0.1, 0.55}, {0.5, 0.55}, {0.9, 0.55}};
    list.ntris = 1, list.nverts = 3, list.tris = &triangle, list.texCoords = coords;
    FlowParticleSet set;
    set.frameCount = 4, set.particleCount = 1;
    set.frames.resize(4);
    const int weights[3][2] = {{255, 0}, {0, 255}, {0, 0}};
    for (int f = 0; f < 4; ++f) {
        set.frames[f].resize(1);
        FlowParticle& p = set.frames[f][0];
        if (f == 3) continue;
        p.triangle = f == 0 ? -1 : 1;
        p.w0 = static_cast<std::uint8_t>(weights[f][0]), p.w1 = static_cast<std::uint8_t>(weights[f][1]);
        p.intensity = 255;
    }
    // A decay of a quarter: 63.75 grey levels a frame of age.
    struct Case {
        int frame;
        int start, middle, end;  // columns 2, 10 and 18 of row 5
    } cases[] = {
        {2, 127, 191, 255},  // ages 2, 1, 0
        {0, 0, 63, 127},     // ages 4, 3, 2
        {1, 191, 255, 63},   // ages 1, 0, then the part ahead starts again at 4
    };
    for (const Case& k : cases) {
        FlowTraceImage image = blank(20, 10);
        fliDrawTraces(&list, set, k.frame, 0.25, nullptr, image);
        EXPECT_EQ(px(image, 5, 2), k.start) << "frame " << k.frame;
        EXPECT_EQ(px(image, 5, 10), k.middle) << "frame " << k.frame;
        EXPECT_EQ(px(image, 5, 18), k.end) << "frame " << k.frame;
        for (int c = 3; c < 10; ++c) EXPECT_GE(px(image, 5, c), px(image, 5, c - 1)) << "brighter towards the head";
        EXPECT_EQ(px(image, 4, 10), 0);
    }

    // Without a first frame (no negative triangle) nothing is drawn.
    set.frames[0][0].triangle = 1;
    FlowTraceImage image = blank(20, 10);
    fliDrawTraces(&list, set, 2, 0.25, nullptr, image);
    for (std::uint8_t p : image.pixels) EXPECT_EQ(p, 0);
}

class FlowGenerate : public testing::Test {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        flOptions = FlowOptions{};
        vectorOptions.lengthRatio = 1.0;
        materials_.emplace();
        mlHooks.freeTexture = [](void* maps) {
            auto* head = static_cast<TexMap*>(maps);
            txUnassignAllTextures(&head);
        };
        flViewHooks.transform = [](double*, double*, double*) {};
        flViewHooks.screenMapping = [](double* xs, double* xo, double* ys, double* yo) {
            *xs = scale, *xo = 10, *ys = scale, *yo = 20;
        };
        scale = 10;
    }
    void TearDown() override {
        flSetFlowFrame(-999);
        flViewHooks = FlowViewHooks{};
        soFreeTriList(&list);
        materials_.reset();
        mlHooks.freeTexture = nullptr;
        txFreeTexTable();
    }
    // A flat n x n square of unit cells in one flow.
    void square(int cells, Mpoint3 flow) {
        std::vector<Mpoint3> verts;
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) verts.push_back({double(i), double(j), 0});
        std::vector<TriListTriangle> tris;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const int a = j * (cells + 1) + i;
                tris.push_back(tri(a, a + 1, a + cells + 2));
                tris.push_back(tri(a, a + cells + 2, a + cells + 1));
            }
        list = makeList(verts, tris, true);
        list->vertVectors = copyOf(std::vector<Mpoint3>(verts.size(), flow));
    }
    static inline double scale = 10;
    TriList* list = nullptr;
    Material* surface = nullptr;
};

TEST_F(FlowGenerate, AUniformFlowDrawsStreaksAlongItOnANewMaterial) {
    square(8, {0.25, 0, 0});
    surface = mlMaterialList->first;
    Material* const original = surface;
    flGenFlowData(list, &surface);

    const FlowTraceImage& image = flGetTraceImage();
    ASSERT_EQ(image.width, 160);
    ASSERT_EQ(image.height, 160);
    ASSERT_NE(list->texCoords, nullptr);
    EXPECT_DOUBLE_EQ(list->texCoords[8].x, 1.0);
    EXPECT_DOUBLE_EQ(list->texCoords[8].y, 0.0);
    // Lit pixels continue sideways, along the flow, far more than up or down.
    int along = 0, across = 0, lit = 0;
    for (int r = 1; r + 1 < image.height; ++r)
        for (int c = 1; c + 1 < image.width; ++c) {
            if (!px(image, r, c)) continue;
            ++lit;
            along += px(image, r, c - 1) && px(image, r, c + 1);
            across += px(image, r - 1, c) && px(image, r + 1, c);
        }
    EXPECT_GT(lit, 500);
    EXPECT_GT(along, 3 * across) << "lit " << lit;

    // The surface shows the trace through a new material of colour 5.
    ASSERT_NE(surface, original);
    EXPECT_EQ(surface->color, 5);
    ASSERT_NE(surface->texture, nullptr);
    const std::vector<std::string> files = flGetTraceTextureFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(files[0]));
    Texture* texture = txFindTexture(files[0], 2);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->image.width, 80);
    EXPECT_EQ(texture->image.height, 80);
    double colour[3];
    int streaks = 0;
    for (int k = 0; k < 400; ++k)
        if (txGetTextureColor(static_cast<TexMap*>(surface->texture), (k % 20 + 0.5) / 20, (k / 20 + 0.5) / 20, 0, 0,
                              colour) == 0 &&
            colour[0] > 0)
            ++streaks;
    EXPECT_GT(streaks, 0) << "the texture holds the trace";

    // The same frame keeps the texture; another one takes it away and puts
    // the surface's material back.
    EXPECT_EQ(flSetFlowFrame(0), 0);
    EXPECT_TRUE(std::filesystem::exists(files[0]));
    EXPECT_EQ(surface->color, 5);
    flGenFlowData(list, &surface);
    ASSERT_EQ(flGetTraceTextureFiles().size(), 2u);
    const std::vector<std::string> both = flGetTraceTextureFiles();
    EXPECT_EQ(flSetFlowFrame(3), 3);
    EXPECT_EQ(surface, original);
    for (const std::string& f : both) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(flGetTraceTextureFiles().empty());
    EXPECT_EQ(txFindTexture(files[0], 2), nullptr);
    EXPECT_EQ(mlMaterialList->first->next, nullptr) << "the trace materials are gone";
    EXPECT_EQ(flSetFlowFrame(5), 0) << "nothing generated since";
}

TEST_F(FlowGenerate, TwoGenerationsDrawTheSameTraces) {
    square(6, {0.1, 0.2, 0});
    surface = mlMaterialList->first;
    flGenFlowData(list, &surface);
    const std::vector<std::uint8_t> first = flGetTraceImage().pixels;
    flSetFlowFrame(-999);
    EXPECT_EQ(list->texCoords, nullptr);
    EXPECT_EQ(flGetParticleSet(list), nullptr);
    EXPECT_EQ(surface, mlMaterialList->first);
    flGenFlowData(list, &surface);
    EXPECT_GT(std::count_if(first.begin(), first.end(), [](std::uint8_t p) { return p != 0; }), 100);
    EXPECT_EQ(flGetTraceImage().pixels, first);
}

TEST_F(FlowGenerate, AnEdgeOnSurfaceOrNoParticlesKeepTheMaterial) {
    square(4, {0.25, 0, 0});
    Material* const original = mlMaterialList->first;
    scale = 0.2;  // under one pixel high and wide
    surface = original;
    flGenFlowData(list, &surface);
    EXPECT_EQ(surface, original);
    EXPECT_TRUE(flGetTraceTextureFiles().empty());

    // No particles kept (a failed or escaped seeding, or none seeded before
    // a later frame): no trace either.
    EXPECT_EQ(flSetFlowFrame(2), 2);
    scale = 10;
    flGenFlowData(list, &surface);
    EXPECT_EQ(surface, original);
    EXPECT_TRUE(flGetTraceTextureFiles().empty());
}

TEST_F(FlowGenerate, WithoutAViewNothingIsGeneratedAndTheUserIsTold) {
    square(2, {0.25, 0, 0});
    flViewHooks = FlowViewHooks{};
    zuvtest::MessageLog log;
    surface = mlMaterialList->first;
    flGenFlowData(list, &surface);
    EXPECT_EQ(surface, mlMaterialList->first);
    EXPECT_FALSE(log.empty());
}

TEST(FlowTraceTexture, HalfSizeBottomRowFirstAndBrightBlocksStayInAByte) {
    // 4 x 4 trace image: each 2 x 2 block gives half its sum, at most 255.
    FlowTraceImage image = blank(4, 4);
    const std::uint8_t values[16] = {255, 255, 50, 0,   //
                                     255, 255, 0,  0,   //
                                     100, 0,   0,  0,   //
                                     100, 0,   0,  0};
    image.pixels.assign(values, values + 16);
    const zuvtest::ScratchDir scratch;
    const std::string file = scratch.file("trace.tif");
    ASSERT_EQ(fliWriteTraceTexture(image, file), 0);
    Texture texture;
    ASSERT_EQ(txiReadTextureFile2D(file, &texture), 0);
    ASSERT_EQ(texture.image.width, 2);
    ASSERT_EQ(texture.image.height, 2);
    // The trace's first row is the texture's bottom row, which the store
    // holds first.
    const auto red = [&](int row, int column) { return texture.image.texels[4 * (row * 2 + column)]; };
    EXPECT_EQ(red(0, 0), 255);
    EXPECT_EQ(red(0, 1), 25);
    EXPECT_EQ(red(1, 0), 102) << "100 on the palette's nearest level";
    EXPECT_EQ(red(1, 1), 0);
    // The texels the read made are the test's own.
    std::free(texture.image.texels);
    texture.image.texels = nullptr;
    txiReleaseTexImage(&texture, 3);

    EXPECT_NE(fliWriteTraceTexture(blank(1, 6), file), 0) << "no texel wide";
}

}  // namespace
}  // namespace flow_generate_test
