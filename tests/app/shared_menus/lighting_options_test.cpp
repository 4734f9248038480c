// The Lighting Options dialog driven headless from the Display menu of the
// TIN module: the light picked by presses and a drag on the sphere, the
// ambient light on its field and bar, Cancel and OK, the ramp settings kept
// to the last digit, and the sphere's grey levels held against the same
// sphere worked out apart with numpy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "../../grid/grid_fixture.h"
#include "app/settings/settings.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "data/grid/ortho/ortho.h"
#include "render/shading/lighting_options.h"
#include "render/style/color_ramp_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "view_dialogs_fixture.h"

namespace lighting_options_test {
namespace {

constexpr int kDialog = 15;
enum : int { kSphere = 4, kBar = 5, kField = 6 };
const double kRoot3Over2 = std::sqrt(0.75);

struct Light {
    double x, y, z;
};
Light currentLight() { return {lightVector[0], lightVector[1], lightVector[2]}; }
void setLight(const Light& l) { lightVector[0] = l.x, lightVector[1] = l.y, lightVector[2] = l.z; }

void expectLight(const Light& got, const Light& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// The TIN module's menus, as its module button leaves them.
void inModule(int code) {
    currentModule = code;
    currentMenuIndex = code - 3;
    ASSERT_TRUE(gsLoadModuleMenu(currentMenuIndex));
}

void openLightingOptions() {
    BYTE quit = 0;
    gsDoMenu(&quit, 2, 7);
}

// The sphere's centre: the middle of the canvas, as the dialog takes it.
POINT centre() {
    int w = 0, h = 0;
    drGetWindowCanvasSize(&w, &h, kDialog, kSphere);
    return {w / 2, h / 2};
}
HWND sphere() { return zuvtest::dialogItem(kDialog, kSphere); }
void pressAt(int dx, int dy) { zuvtest::clickAt(kDialog, kSphere, centre().x + dx, centre().y + dy); }

int barPosition() { return GetScrollPos(zuvtest::dialogItem(kDialog, kBar), SB_CTL); }

// What the dialog is opened on in every test: a hue ramp of fractional
// hues with the colour cube loaded, the default light and an ambient light
// of 0.3.
struct Before {
    Before() {
        colorRampOptions.rampKind = 0;
        colorRampOptions.rampColor = 6;
        colorRampOptions.minHue = 10.7;
        colorRampOptions.maxHue = 300.2;
        dpSelectColorRamp(2);
        setLight({0.577350269, -0.577350269, -0.577350269});
        ambientLight = 0.3;
    }
    ~Before() {
        colorRampOptions = ColorRampOptions{};
        setLight({0.577350269, -0.577350269, -0.577350269});
        ambientLight = 0.3;
    }
    void expectRampKept() const {
        EXPECT_EQ(colorRampOptions.rampKind, 0);
        EXPECT_EQ(colorRampOptions.rampColor, 6);
        EXPECT_EQ(colorRampOptions.minHue, 10.7);
        EXPECT_EQ(colorRampOptions.maxHue, 300.2);
        EXPECT_EQ(rdGetRenderPaletteType(), 2);
    }
};

// The user's part in the dialog, step by step, with what each step left
// behind: the light after every press, the ambient light and the bar after
// the typed value, and whether the sphere's look changed with it.
struct Session {
    std::vector<Light> lights;
    double typedAmbient = -1;
    int bar = -1;
    bool redrawnAfterTyping = false;
};

std::vector<std::function<bool()>> pickAndType(Session& s) {
    auto record = [&s] { s.lights.push_back(currentLight()); };
    // A dim facet at the rim: its grey follows the ambient light.
    auto rimGrey = [] { return zuvtest::canvasPixel(kDialog, kSphere, centre().x + 100, centre().y - 8); };
    auto greyBefore = std::make_shared<std::uint32_t>(0);
    return {
        zuvtest::whenShown(kDialog, [] { pressAt(0, 0); }),
        [=] { record(); pressAt(60, 0); return true; },
        [=] { record(); pressAt(150, 0); return true; },
        [=] {
            record();
            // Press at the centre, move down with the button held, let go
            // 60 pixels lower.
            zuvtest::injectButton(sphere(), centre().x, centre().y, zuvtest::kLeft, true);
            return true;
        },
        [] { return zuvtest::injectMove(sphere(), centre().x, centre().y + 30); },
        [] { return zuvtest::injectMove(sphere(), centre().x, centre().y + 60); },
        [] { return zuvtest::injectButton(sphere(), centre().x, centre().y + 60, zuvtest::kLeft, false); },
        [=] {
            record();
            *greyBefore = rimGrey();
            zuvtest::typeInto(kDialog, kField, "0.8");
            return true;
        },
        [=, &s] {
            s.typedAmbient = ambientLight;
            s.bar = barPosition();
            s.redrawnAfterTyping = rimGrey() != *greyBefore;
            return true;
        },
    };
}

void expectPicks(const Session& s) {
    ASSERT_EQ(s.lights.size(), 4u);
    const struct {
        const char* action;
        Light light;
    } table[] = {
        {"press at the centre", {0, 0, -1}},
        {"press 60 px right", {-0.5, 0, -kRoot3Over2}},
        {"press 150 px right: in the screen's plane", {-1, 0, 0}},
        {"drag from the centre, released 60 px lower", {0, 0.5, -kRoot3Over2}},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(table[k].action);
        expectLight(s.lights[k], table[k].light);
    }
    EXPECT_EQ(s.lights[2].z, 0.0);
    EXPECT_DOUBLE_EQ(s.typedAmbient, 0.8);
    EXPECT_NEAR(s.bar, 0.8 * 10001, 1.5);  // 80 % of the bar
    EXPECT_TRUE(s.redrawnAfterTyping);
}

// The same picks and the same typed ambient light, then Cancel or OK:
// Cancel puts back what the dialog opened on, OK keeps what the user set,
// and Save Defaults writes it. The ramp settings come back either way.
TEST(LightingOptions, CancelPutsTheLightBackAndOkKeepsIt) {
    const struct Case {
        const char* button;
        int id;
        Light light;
        double ambient;
    } cases[] = {
        {"Cancel", 2, {0.577350269, -0.577350269, -0.577350269}, 0.3},
        {"OK", 1, {0, 0.5, -kRoot3Over2}, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        runProgram([&] {
            inModule(MODULE_TIN);
            Before before;
            Session s;
            auto steps = pickAndType(s);
            steps.push_back([&] {
                if (c.id == 1) zuvtest::savePng(tkGetWindowHandle(kDialog), "lighting-options");
                zuvtest::clickItem(kDialog, c.id);
                return true;
            });
            {
                zuvtest::IdleScript script(steps);
                openLightingOptions();
                EXPECT_TRUE(script.finished());
            }
            expectPicks(s);
            expectLight(currentLight(), c.light);
            EXPECT_EQ(ambientLight, c.ambient);
            before.expectRampKept();
            EXPECT_FALSE(tkIsWindowShown(kDialog));

            zuvtest::ScratchDir dir;
            const std::string file = dir.file("defaults.ini");
            ASSERT_TRUE(gsSaveDefaults(file.c_str()));
            const std::string text = zuvtest::readWholeFile(file);
            auto written = [&](const char* key) {
                const std::string line = std::string("\n") + key + "=";
                const std::size_t at = text.find(line);
                return at == std::string::npos ? std::nan("") : std::strtod(text.c_str() + at + line.size(), nullptr);
            };
            EXPECT_NEAR(written("Light Vector (x)"), c.light.x, 1e-12);
            EXPECT_NEAR(written("Light Vector (y)"), c.light.y, 1e-12);
            EXPECT_NEAR(written("Light Vector (z)"), c.light.z, 1e-12);
            EXPECT_NEAR(written("Ambient Light"), c.ambient, 1e-12);
        });
    }
}

// The same sphere worked out apart: the points, facet normals and facet
// brightness of the sphere, the facets' pixel corners, and where in each
// facet its grey can be read (its centroid) with the facet's mean width in
// pixels (twice its area over its perimeter).
const char* const kSphereScript = R"(
import sys
import numpy as np
w, h, ambient = [float(t) for t in sys.stdin.readline().split()]
cx, cy = int(w) // 2, int(h) // 2
R = 120
P = np.zeros((15, 15, 3))
for i in range(1, 16):
    for j in range(1, 16):
        if i == 1:
            P[i-1, j-1] = (0, 1, 0)
        elif i == 15:
            P[i-1, j-1] = (0, -1, 0)
        else:
            phi = (i - 1) * np.pi / 14
            theta = np.pi - (j - 1) * np.pi / 14
            x = np.cos(theta) * np.sin(phi)
            y = np.cos(phi)
            P[i-1, j-1] = (x, y, np.sqrt(max(0.0, 1 - x * x - y * y)))
px = cx + np.trunc(R * P[:, :, 0])
py = cy - np.trunc(R * P[:, :, 1])
N = np.zeros((14, 14, 3))
for i in range(14):
    for j in range(14):
        if i == 0:
            a, b, c = P[0, j], P[1, j+1], P[1, j]
        else:
            a, b, c = P[i, j], P[i, j+1], P[i+1, j+1]
        n = np.cross(b - a, c - a)
        n = n / np.linalg.norm(n)
        if np.dot(n, a + b + c) < 0:
            n = -n
        N[i, j] = n
for line in sys.stdin:
    L = np.array([float(t) for t in line.split()])
    c = np.clip(N @ L, None, 0.0)
    c = np.where(c < -0.99999999, -1.0, c)
    e = (np.arccos(c) - np.pi / 2) / (np.pi / 2)
    bright = ambient + (1 - ambient) * np.abs(e)
    print('light')
    for i in range(14):
        for j in range(14):
            xs = np.array([px[i, j], px[i, j+1], px[i+1, j+1], px[i+1, j]])
            ys = np.array([py[i, j], py[i, j+1], py[i+1, j+1], py[i+1, j]])
            cross = xs * np.roll(ys, -1) - np.roll(xs, -1) * ys
            area = cross.sum() / 2
            if abs(area) > 1e-9:
                gx = ((xs + np.roll(xs, -1)) * cross).sum() / (6 * area)
                gy = ((ys + np.roll(ys, -1)) * cross).sum() / (6 * area)
            else:
                gx, gy = xs.mean(), ys.mean()
            perimeter = np.hypot(xs - np.roll(xs, -1), ys - np.roll(ys, -1)).sum()
            width = 2 * abs(area) / perimeter if perimeter > 0 else 0.0
            print(i, j, repr(bright[i, j]), int(np.floor(gx)), int(np.floor(gy)), repr(width))
)";

struct Facet {
    int i, j;
    double brightness;
    int x, y;
    double width;
};

std::vector<std::vector<Facet>> sphereByNumpy(int w, int h, double ambient, const std::vector<Light>& lights) {
    std::ostringstream in;
    in.precision(17);
    in << w << " " << h << " " << ambient << "\n";
    for (const Light& l : lights) in << l.x << " " << l.y << " " << l.z << "\n";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", kSphereScript}, ".", in.str());
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::vector<Facet>> out;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "light") {
            out.emplace_back();
            continue;
        }
        Facet f{};
        std::istringstream words(line);
        if (!out.empty() && (words >> f.i >> f.j >> f.brightness >> f.x >> f.y >> f.width)) out.back().push_back(f);
    }
    return out;
}

std::uint32_t greyOf(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF); }

TEST(LightingOptions, TheSpheresGreysFollowTheBrightnessWorkedOutApart) {
    if (!zuvtest::requirePythonModule("numpy", "python3-numpy")) return;
    runProgram([] {
        inModule(MODULE_TIN);
        Before before;
        ambientLight = 0.2;
        // Each press lights the sphere anew; the 196 centroids are read
        // after each.
        std::vector<Light> lights;
        std::vector<std::vector<std::uint32_t>> shown;
        int w = 0, h = 0;
        std::vector<std::function<bool()>> steps;
        const std::vector<POINT> presses = {{0, 0}, {60, 0}, {-40, -70}};
        // Where to read is known once the script has run: read every pixel
        // of the canvas after each press, and pick the centroids later.
        for (const POINT p : presses) {
            steps.push_back(zuvtest::whenShown(kDialog, [p] { pressAt(p.x, p.y); }));
            steps.push_back([&] {
                drGetWindowCanvasSize(&w, &h, kDialog, kSphere);
                lights.push_back(currentLight());
                std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        pixels[static_cast<std::size_t>(y) * w + x] = zuvtest::canvasPixel(kDialog, kSphere, x, y);
                shown.push_back(std::move(pixels));
                return true;
            });
        }
        steps.push_back([] {
            zuvtest::clickItem(kDialog, 2);
            return true;
        });
        {
            zuvtest::IdleScript script(steps);
            openLightingOptions();
            ASSERT_TRUE(script.finished());
        }
        double lineRgb[3] = {0, 0, 0};
        drGetPaletteColor(1, &lineRgb[0], &lineRgb[1], &lineRgb[2]);
        const std::uint32_t lineColour = (static_cast<std::uint32_t>(std::lround(lineRgb[0] * 255)) << 16) |
                                         (static_cast<std::uint32_t>(std::lround(lineRgb[1] * 255)) << 8) |
                                         static_cast<std::uint32_t>(std::lround(lineRgb[2] * 255));
        const auto expected = sphereByNumpy(w, h, 0.2, lights);
        ASSERT_EQ(expected.size(), presses.size());
        for (std::size_t k = 0; k < presses.size(); ++k) {
            SCOPED_TRACE("light " + std::to_string(k));
            ASSERT_EQ(expected[k].size(), 196u);
            struct Read {
                double brightness;
                std::uint32_t grey;
                int i, j;
            };
            std::vector<Read> read;
            for (const Facet& f : expected[k]) {
                ASSERT_TRUE(f.x >= 0 && f.x < w && f.y >= 0 && f.y < h);
                const std::uint32_t rgb = shown[k][static_cast<std::size_t>(f.y) * w + f.x];
                // A sliver of a facet at the poles or the rim may have its
                // centroid under a grid line or just outside its filled
                // pixels; every facet some pixels wide is read.
                if (rgb == lineColour || rgb == shown[k][0]) {
                    EXPECT_LT(f.width, 4.0) << "facet " << f.i << "," << f.j;
                    continue;
                }
                read.push_back({f.brightness, greyOf(rgb), f.i, f.j});
            }
            for (const Read& a : read)
                for (const Read& b : read) {
                    if (a.brightness < b.brightness - 1e-9) {
                        EXPECT_LE(a.grey, b.grey) << "facets " << a.i << "," << a.j << " and " << b.i << "," << b.j;
                    }
                }
        }
    });
}

// Item 7 of the Display menu is there in every module, and greyed only
// while the 3D grid is shown cell by cell in ortho mode.
TEST(LightingOptions, TheMenuItemIsLiveInEveryModule) {
    runProgram([] {
        for (int code = MODULE_TIN; code <= MODULE_MAP; ++code) {
            SCOPED_TRACE(code);
            inModule(code);
            gsUpdateViewMenus(1);
            EXPECT_TRUE(gsMenuItemEnabled(2, 7));
        }
        const struct {
            int type, ortho;
            bool live;
        } grids[] = {{1, 1, false}, {1, 0, true}, {2, 1, true}};
        for (const auto& g : grids) {
            SCOPED_TRACE("grid type " + std::to_string(g.type) + ", ortho " + std::to_string(g.ortho));
            BuiltGrid grid(true, -2, 1, -3, {0, 10}, {0, 10}, {0, 5}, 0, 0, 0, 0, g.type);
            inModule(MODULE_3DGRID);
            orthoMode = g.ortho;
            gsUpdateViewMenus(1);
            EXPECT_EQ(gsMenuItemEnabled(2, 7), g.live);
            orthoMode = 0;
        }
    });
}

}  // namespace
}  // namespace lighting_options_test
