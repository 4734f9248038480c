// Display > Shade in the real program, headless: two TINs that pass through
// each other show the nearer at every probe, flat and smooth; the Escape
// key held through a large TIN's picture ends it early and asks for a
// redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/datasets/material.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "foundation/progress.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/geometry/trilist_draw.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting_options.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace shade_command_test {

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

class ShadeCommand : public zuvtest::ProgramRunTest {};

// A TIN the program owns, squares x squares unit cells scaled to `size`,
// z from the function.
Tin* makeTin(int squares, double size, const std::function<double(double, double)>& z) {
    Tin* t = tnNewTin();
    std::vector<TinVertex*> at;
    const double step = size / squares;
    for (int j = 0; j <= squares; ++j)
        for (int i = 0; i <= squares; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&t->vertices, &v);
            v->x = i * step;
            v->y = j * step;
            v->z = z(v->x, v->y);
            at.push_back(v);
        }
    auto vertex = [&](int i, int j) { return at[static_cast<std::size_t>(j * (squares + 1) + i)]; };
    auto add = [&](TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* tr = nullptr;
        trNewTriangle(&t->triangles, &tr);
        tr->corners[0] = a;
        tr->corners[1] = b;
        tr->corners[2] = c;
        trAttachToVertices(tr);
    };
    for (int j = 0; j < squares; ++j)
        for (int i = 0; i < squares; ++i) {
            add(vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j));
            add(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1));
        }
    t->visible = 1;
    return t;
}

void frameView(double theta, double alpha) {
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwView.zMagnification = 1.0;
    vwDeriveViewFlags();
    vwInitViewWindow();
    vwSetUpViewMapping();
    vwBuildViewMatrix();
    vwFrameImage();
    vwMarkAllOnScreen();
}

std::uint32_t pixelAt(double x, double y, double z) {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    SdShadePass pass;
    sdiSetUpPass(&pass, 4, width, height);
    const ShadeVertex v = sdiScreenPoint(pass, x, y, z);
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    if (!canvas) return 0xFFFFFFFFu;
    const COLORREF c = GetPixel(canvas->dc, static_cast<int>(v.x), static_cast<int>(v.y));
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

TEST_F(ShadeCommand, TheNearerOfTwoCrossingTinsShowsAtEveryProbe) {
    // A level TIN and one rising through it along x: seen from above, the
    // level one is nearer where x < 50.
    Tin* level = nullptr;
    Tin* slope = nullptr;
    const double probes[][2] = {{23, 36}, {44, 75}, {57, 32}, {86, 73}};
    auto zOf = [](int which, double x) { return which == 0 ? 0.0 : x - 50.0; };
    struct Seen {
        std::vector<std::uint32_t> alone[2], both;
    };
    Seen flat, smooth;
    auto sample = [&](std::vector<std::uint32_t>* into, int which) {
        into->clear();
        for (const auto& p : probes) {
            const int w = which >= 0 ? which : (p[0] < 50.0 ? 0 : 1);
            into->push_back(pixelAt(p[0], p[1], zOf(w, p[0])));
        }
    };
    auto pictures = [&](Seen* seen, int mode) {
        return Steps{step([&, mode] {
                   shadingAlgorithm = mode;
                   sdShadingMethod = mode == 4 ? 2 : 1;
                   level->visible = 1;
                   slope->visible = 0;
               })} +
               menu({"Display", "Shade"}) + Steps{step([&, seen] {
                   sample(&seen->alone[0], 0);
                   level->visible = 0;
                   slope->visible = 1;
               })} +
               menu({"Display", "Shade"}) + Steps{step([&, seen] {
                   sample(&seen->alone[1], 1);
                   level->visible = slope->visible = 1;
               })} +
               menu({"Display", "Shade"}) + Steps{step([&, seen] { sample(&seen->both, -1); })};
    };
    const Steps steps = Steps{step([&] {
                            tinDisplay.triangles.display = 1;
                            tinDisplay.displayVertices = 0;
                            tinDisplay.boundary.display = 0;
                            level = makeTin(10, 100.0, [](double, double) { return 0.0; });
                            slope = makeTin(10, 100.0, [](double x, double) { return x - 50.0; });
                            // Colours of their own, so that each probe tells them apart.
                            static Material yellow{}, red{};
                            yellow.color = 5;
                            red.color = 9;
                            level->material = &yellow;
                            slope->material = &red;
                            frameView(0.0, 90.0);
                        })} +
                        // An event, so that the main loop's menu update sees the TINs.
                        Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                              step([] { zuvtest::pumpUntilIdle(); })} +
                        pictures(&flat, 2) + pictures(&smooth, 4);
    ASSERT_TRUE(run(steps));
    for (const Seen* seen : {&flat, &smooth}) {
        ASSERT_EQ(seen->both.size(), std::size(probes));
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            ASSERT_NE(seen->alone[0][i], seen->alone[1][i]) << "the two TINs look alike at a probe";
            const int nearer = probes[i][0] < 50.0 ? 0 : 1;
            EXPECT_EQ(seen->both[i], seen->alone[nearer][i])
                << (seen == &flat ? "flat" : "smooth") << " probe " << probes[i][0] << ", " << probes[i][1];
        }
    }
}

TEST_F(ShadeCommand, EscapeEndsALargePictureEarlyAndAsksForARedraw) {
    int result = -1;
    bool redrawAsked = false;
    const Steps steps = Steps{step([&] {
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        makeTin(300, 1000.0, [](double x, double y) { return 20.0 * std::sin(x / 50.0) * std::cos(y / 70.0); });
        frameView(30.0, 40.0);
        shadingAlgorithm = 4;
        sdShadingMethod = 2;
        // The program's redraw request, watched for the picture's length.
        static bool* asked = nullptr;
        asked = &redrawAsked;
        const auto saved = gnWorkHooks.requestRedraw;
        gnWorkHooks.requestRedraw = [](int) {
            *asked = true;
            return 0;
        };
        zuvtest::keyDown(VK_ESCAPE);
        result = sdRenderScene();
        zuvtest::keyUp(VK_ESCAPE);
        gnWorkHooks.requestRedraw = saved;
    })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(redrawAsked);
}

}  // namespace shade_command_test
