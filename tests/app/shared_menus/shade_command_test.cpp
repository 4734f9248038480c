// Display > Shade in the real program, headless: two TINs that pass through
// each other show the nearer at every probe, flat and smooth; the Escape
// key held through a large TIN's picture ends it early and asks for a
// redraw. File > Print of the shaded picture in every display mode built,
// rasterised by ghostscript, shows the window's colours at the probes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "../../grid/grid_fixture.h"
#include "data/datasets/material.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/rt_options.h"
#include "data/grid/grid_display_options.h"
#include "render/shading/raytrace_options.h"
#include "ui/display/raytrace/opacity_curve.h"
#include "ui/files/import_export.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/png.h"
#include "platform/gdi/surface.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/system/profile.h"
#include "toolkit/print/print.h"
#include "ui/common/shell_options.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/geometry/trilist_draw.h"
#include "render/scene/scene_extents.h"
#include "render/shading/lighting_options.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "support/message_log.h"
#include "render/scene/legend_options.h"
#include "data/mesh/mesh_options.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh.h"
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

namespace {

// A large TIN's picture in a display mode with Escape held throughout: its
// result, whether it asked for a redraw, and the pixels it left unlike the
// background in the middle of the window.
struct EscapedPicture {
    int result = -1, ink = -1;
    bool redrawAsked = false;
};
Steps escapedPictureSteps(int mode, int method, EscapedPicture* seen) {
    return Steps{step([mode, method, seen] {
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        makeTin(300, 1000.0, [](double x, double y) { return 20.0 * std::sin(x / 50.0) * std::cos(y / 70.0); });
        frameView(30.0, 40.0);
        shadingAlgorithm = mode;
        sdShadingMethod = method;
        // The program's redraw request, watched for the picture's length.
        static bool* asked = nullptr;
        asked = &seen->redrawAsked;
        const auto saved = gnWorkHooks.requestRedraw;
        gnWorkHooks.requestRedraw = [](int) {
            *asked = true;
            return 0;
        };
        zuvtest::keyDown(VK_ESCAPE);
        seen->result = sdRenderScene();
        zuvtest::keyUp(VK_ESCAPE);
        gnWorkHooks.requestRedraw = saved;
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, 0, -1);
        const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
        const COLORREF background = GetPixel(canvas->dc, 2, 2);
        seen->ink = 0;
        for (int y = height / 4; y < 3 * height / 4; y += 2)
            for (int x = width / 4; x < 3 * width / 4; x += 2) seen->ink += GetPixel(canvas->dc, x, y) != background;
    })};
}

}  // namespace

TEST_F(ShadeCommand, EscapeEndsALargePictureEarlyAndAsksForARedraw) {
    EscapedPicture seen;
    ASSERT_TRUE(run(escapedPictureSteps(4, 2, &seen)));
    EXPECT_EQ(seen.result, 1);
    EXPECT_TRUE(seen.redrawAsked);
}

// The same in the z-buffered picture: nothing of the stopped picture is
// drawn, and the redraw puts the window's own picture back.
TEST_F(ShadeCommand, EscapeEndsALargeZBufferedPictureAndAsksForARedraw) {
    EscapedPicture seen;
    ASSERT_TRUE(run(escapedPictureSteps(3, 1, &seen)));
    EXPECT_EQ(seen.result, 1);
    EXPECT_TRUE(seen.redrawAsked);
    EXPECT_EQ(seen.ink, 0) << "the stopped picture's pixels are on screen";
}

// The level TIN in yellow and the one rising through it in red, seen from
// above.
void crossingTins() {
    tinDisplay.triangles.display = 1;
    tinDisplay.displayVertices = 0;
    tinDisplay.boundary.display = 0;
    Tin* level = makeTin(10, 100.0, [](double, double) { return 0.0; });
    Tin* slope = makeTin(10, 100.0, [](double x, double) { return x - 50.0; });
    static Material yellow{}, red{};
    yellow.color = 5;
    red.color = 9;
    // Opaque, as a material the program makes is: the tracer sees through
    // a material of opacity 0.
    yellow.opacity = red.opacity = 1.0;
    level->material = &yellow;
    slope->material = &red;
    frameView(0.0, 90.0);
}

// The display modes the renderer draws, with the method the dialog gives
// each.
struct ShadedMode {
    int mode, method;
};
constexpr ShadedMode kShadedModes[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}};
const double kCrossingProbes[][2] = {{23, 36}, {44, 75}, {57, 32}, {86, 73}};
double crossingZ(double x) { return x < 50.0 ? 0.0 : x - 50.0; }

// The window's background, at a corner of its canvas.
std::uint32_t windowBackground() {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    if (!canvas) return 0xFFFFFFFFu;
    const COLORREF c = GetPixel(canvas->dc, 2, 2);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Each channel of a picture's pixel within 3 of the window's; where the
// window shows its background (a hidden-line picture's cells), the page or
// the copy may show white paper instead.
void expectSameColours(const std::vector<std::uint32_t>& window, const std::vector<std::uint32_t>& other,
                       std::uint32_t background) {
    ASSERT_EQ(other.size(), window.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        if (window[i] == background && (other[i] & 0xFFFFFFu) == 0xFFFFFFu) continue;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((window[i] >> shift) & 0xFF), int((other[i] >> shift) & 0xFF), 3)
                << "probe " << kCrossingProbes[i][0] << ", " << kCrossingProbes[i][1] << std::hex << " window "
                << window[i] << " other " << other[i];
    }
}

// The canvas pixel of a world point of the crossing TINs.
POINT crossingPixel(const double* probe) {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    SdShadePass pass;
    sdiSetUpPass(&pass, 4, width, height);
    const ShadeVertex v = sdiScreenPoint(pass, probe[0], probe[1], crossingZ(probe[0]));
    return {static_cast<LONG>(v.x), static_cast<LONG>(v.y)};
}

namespace printed {

std::string gPrintedFile;

// The page of the printed PDF rasterised at the printer's resolution, so
// that a printer pixel of the layout is a pixel of the image.
bool rasterise(const std::string& pdf, int resolution, platform::Surface& page) {
    const std::string png = pdf + ".png";
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r" + std::to_string(resolution) +
                                " -sOutputFile='" + png + "' '" + pdf + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::readPng(bytes.data(), bytes.size(), page);
}

}  // namespace printed

// The two crossing TINs printed in each mode the renderer draws: every
// probe of the page has the colour the window shows there after Shade.
TEST_F(ShadeCommand, APrintedShadedPictureShowsTheWindowsColoursInEveryMode) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ghostscript is missing (tools/install-deps)";
    struct Seen {
        std::vector<std::uint32_t> window, page;
        std::uint32_t background = 0;
        bool printed = false;
    };
    std::vector<Seen> seen(std::size(kShadedModes));
    printed::gPrintedFile = (scratch_.path() / "shaded.pdf").string();
    Steps steps = Steps{step([&] {
                      crossingTins();
                      pnResetPrinting();
                      PlatformPrinter filePrinter;
                      ASSERT_TRUE(platformFindPrinter(PLATFORM_FILE_PRINTER, filePrinter));
                      WriteProfileStringA("windows", "device", platformPrinterEntry(filePrinter).c_str());
                      platformSetPrintFileChooser([](const std::string&, std::string& path) {
                          path = printed::gPrintedFile;
                          return true;
                      });
                      printImageOption = 0;
                  })} +
                  Steps{[] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                        step([] { zuvtest::pumpUntilIdle(); })};
    for (std::size_t m = 0; m < std::size(kShadedModes); ++m) {
        Seen* s = &seen[m];
        const ShadedMode mode = kShadedModes[m];
        steps = steps + Steps{step([mode] {
                    shadingAlgorithm = mode.mode;
                    sdShadingMethod = mode.method;
                    std::filesystem::remove(printed::gPrintedFile);
                })} +
                menu({"Display", "Shade"}) + Steps{step([&, s] {
                    for (const auto& p : kCrossingProbes) s->window.push_back(pixelAt(p[0], p[1], crossingZ(p[0])));
                    s->background = windowBackground();
                })} +
                menu({"File", "Print..."}) +
                Steps{zuvtest::whenShown(19, [] { zuvtest::clickItem(19, 1); }),
                      [] { return !tkIsWindowShown(19); },
                      step([&, s] {
                          const PrintLayout& l = pnCurrentLayout;
                          platform::Surface page;
                          s->printed = std::filesystem::exists(printed::gPrintedFile) &&
                                       printed::rasterise(printed::gPrintedFile, l.resolution, page);
                          if (!s->printed) return;
                          // Where each probe's window pixel lands on the page.
                          for (const auto& p : kCrossingProbes) {
                              const POINT at = crossingPixel(p);
                              const int x = static_cast<int>(l.xOffset + (at.x + 0.5) * l.xScale);
                              const int y = static_cast<int>(l.yOffset + (at.y + 0.5) * l.yScale);
                              s->page.push_back(x >= 0 && y >= 0 && x < page.width && y < page.height
                                                    ? page.at(x, y) & 0xFFFFFFu
                                                    : 0xFFFFFFFFu);
                          }
                      })};
    }
    ASSERT_TRUE(run(steps));
    for (std::size_t m = 0; m < std::size(kShadedModes); ++m) {
        SCOPED_TRACE("mode " + std::to_string(kShadedModes[m].mode));
        ASSERT_TRUE(seen[m].printed) << "no page was printed";
        expectSameColours(seen[m].window, seen[m].page, seen[m].background);
    }
}

// Edit > Copy To Clipboard, "Shaded", as a bitmap and as an object (an
// enhanced metafile), in each mode: the picture other programs are handed
// (the PNG a paste gets) has the window's colours at every probe.
TEST_F(ShadeCommand, ACopiedShadedPictureShowsTheWindowsColoursInEveryMode) {
    struct Seen {
        std::vector<std::uint32_t> window, pasted;
        std::uint32_t background = 0;
        int width = 0, height = 0, pastedWidth = 0, pastedHeight = 0;
    };
    const int outputs[] = {1, 0};  // bitmap, object
    std::vector<Seen> seen(std::size(kShadedModes) * std::size(outputs));
    Steps steps = Steps{step([] { crossingTins(); }),
                        [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                        step([] { zuvtest::pumpUntilIdle(); })};
    for (std::size_t m = 0; m < std::size(kShadedModes); ++m)
        for (std::size_t o = 0; o < std::size(outputs); ++o) {
            Seen* s = &seen[m * std::size(outputs) + o];
            const ShadedMode mode = kShadedModes[m];
            const int output = outputs[o];
            steps = steps + Steps{step([mode] {
                        shadingAlgorithm = mode.mode;
                        sdShadingMethod = mode.method;
                    })} +
                    menu({"Display", "Shade"}) + Steps{step([s] {
                        for (const auto& p : kCrossingProbes)
                            s->window.push_back(pixelAt(p[0], p[1], crossingZ(p[0])));
                        drGetWindowCanvasSize(&s->width, &s->height, 0, -1);
                        s->background = windowBackground();
                    })} +
                    menu({"Edit", "Copy To Clipboard"}) +
                    Steps{zuvtest::whenShown(279, [] { zuvtest::clickItem(279, 10); }),
                          step([output] { zuvtest::clickItem(279, output == 1 ? 13 : 12); }),
                          step([] { zuvtest::clickItem(279, 1); }),
                          [] { return !tkIsWindowShown(279); },
                          step([s] {
                              std::vector<unsigned char> png;
                              platform::Surface pasted;
                              if (!platform::clipboardHasExportImage() || !platform::clipboardExportPng(png) ||
                                  !platform::readPng(png.data(), png.size(), pasted))
                                  return;
                              s->pastedWidth = pasted.width;
                              s->pastedHeight = pasted.height;
                              for (const auto& p : kCrossingProbes) {
                                  const POINT at = crossingPixel(p);
                                  s->pasted.push_back(at.x >= 0 && at.y >= 0 && at.x < pasted.width &&
                                                              at.y < pasted.height
                                                          ? pasted.at(at.x, at.y) & 0xFFFFFFu
                                                          : 0xFFFFFFFFu);
                              }
                          })};
        }
    ASSERT_TRUE(run(steps));
    for (std::size_t m = 0; m < std::size(kShadedModes); ++m)
        for (std::size_t o = 0; o < std::size(outputs); ++o) {
            const Seen& s = seen[m * std::size(outputs) + o];
            SCOPED_TRACE("mode " + std::to_string(kShadedModes[m].mode) + (outputs[o] == 1 ? ", bitmap" : ", metafile"));
            ASSERT_FALSE(s.pasted.empty()) << "nothing to paste";
            // A metafile's frame is whole hundredths of a millimetre: a hair off.
            EXPECT_NEAR(s.pastedWidth, s.width, 1);
            EXPECT_NEAR(s.pastedHeight, s.height, 1);
            expectSameColours(s.window, s.pasted, s.background);
        }
}

// Display > Shading Options: "Hidden line", then Display > Shade, draws the
// TINs' edges with the hidden parts left out (the cell interiors stay the
// window's background); "Flat shade" with "Scan line" shades the cells and
// draws the edges over them.
TEST_F(ShadeCommand, ShadingOptionsGiveTheHiddenLineAndTheScanLinePictures) {
    struct Seen {
        int mode = -1;
        std::vector<std::uint32_t> probes;
        int lineHits = 0;
    };
    Seen hidden, scan;
    std::uint32_t background = 0;
    // The probes inside cells, and a row across the level TIN's cells at y
    // 35 that meets its upright edges (x 10, 20, 30, 40): pixels unlike the
    // first probe's, a cell's inside.
    auto look = [&](Seen* seen) {
        seen->mode = shadingAlgorithm;
        for (const auto& p : kCrossingProbes) seen->probes.push_back(pixelAt(p[0], p[1], crossingZ(p[0])));
        for (double x = 1.0; x < 49.0; x += 0.25)
            if (pixelAt(x, 35.0, 0.0) != seen->probes[0]) ++seen->lineHits;
    };
    auto choose = [](std::vector<int> buttons) {
        Steps s = menu({"Display", "Shading Options..."});
        s = s + Steps{zuvtest::whenShown(22, [buttons] {
                          for (int b : buttons) zuvtest::clickItem(22, b);
                      }),
                      step([] { zuvtest::clickItem(22, 1); }), [] { return !tkIsWindowShown(22); }};
        return s;
    };
    const Steps steps = Steps{step([] { crossingTins(); }),
                              [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                              step([] { zuvtest::pumpUntilIdle(); })} +
                        choose({4}) + menu({"Display", "Shade"}) + Steps{step([&] {
                            look(&hidden);
                            background = windowBackground();
                            zuvtest::savePng(tkGetWindowHandle(0), "hidden-line");
                        })} +
                        choose({5, 22}) + menu({"Display", "Shade"}) + Steps{step([&] {
                            look(&scan);
                            zuvtest::savePng(tkGetWindowHandle(0), "shade-scan-line");
                        })};
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(hidden.mode, 0);
    EXPECT_EQ(scan.mode, 2);
    ASSERT_EQ(hidden.probes.size(), std::size(kCrossingProbes));
    for (std::size_t i = 0; i < hidden.probes.size(); ++i) {
        EXPECT_EQ(hidden.probes[i], background) << "a cell's inside stays clear, probe " << i;
        EXPECT_NE(scan.probes[i], background) << "a cell's inside is shaded, probe " << i;
    }
    // Four edges between x 1 and 49, a pixel or two wide each, in both.
    for (const Seen* s : {&hidden, &scan}) {
        EXPECT_GE(s->lineHits, 4) << "mode " << s->mode;
        EXPECT_LT(s->lineHits, 60) << "mode " << s->mode;
    }
}

// A TIFF read back (rows from the bottom) against the canvas's pixels
// (three bytes a pixel, blue first, rows from the top) from (x0, y0) on: the
// pixels that differ, and the colours the file holds.
struct TiffAgainstCanvas {
    std::size_t differing = 0;
    std::set<std::uint32_t> colours;
};
TiffAgainstCanvas compareTiffWithCanvas(const Texture& texture, const std::vector<std::uint8_t>& pixels,
                                        int canvasWidth, int x0, int y0) {
    TiffAgainstCanvas r;
    const int W = texture.image.width, H = texture.image.height;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* t = texture.image.texels + 4 * (std::size_t(H - 1 - y) * W + x);
            const std::uint8_t* q = pixels.data() + 3 * (std::size_t(y0 + y) * canvasWidth + x0 + x);
            if (t[0] != q[2] || t[1] != q[1] || t[2] != q[0]) ++r.differing;
            r.colours.insert((t[0] << 16) | (t[1] << 8) | t[2]);
        }
    return r;
}

// The shaded picture in the graphics window, then the Display menu opened
// over it and closed with Escape, and the window repainted: it shows the
// same picture after, not the wire-frame scene of an ordinary redraw.
TEST_F(ShadeCommand, TheShadedPictureSurvivesAMenuClosedOverIt) {
    platform::Surface before, after;
    RECT popup{}, graphics{};
    bool opened = false;
    const Steps steps = Steps{step([] {
                            crossingTins();
                            shadingAlgorithm = 2;
                            sdShadingMethod = 1;
                        }),
                              [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                              step([] { zuvtest::pumpUntilIdle(); })} +
                        menu({"Display", "Shade"}) +
                        Steps{step([&] { before = zuvtest::image(tkGetWindowHandle(0)); })} + menu({"Display"}) +
                        Steps{[&] {
                                  if (platform::wmOpenPopupMenus().empty()) return false;
                                  opened = true;
                                  if (HWND m = zuvtest::findWindow("#32768", nullptr)) GetWindowRect(m, &popup);
                                  GetWindowRect(tkGetWindowHandle(0), &graphics);
                                  for (int i = 0; i < 2; ++i) {  // the menu, then the bar
                                      platform::wmInputKey(VK_ESCAPE, true);
                                      platform::wmInputKey(VK_ESCAPE, false);
                                  }
                                  return true;
                              },
                              [] { return platform::wmOpenPopupMenus().empty(); },
                              // The window repaints what the menu covered,
                              // as a display asks of it: the whole window here.
                              step([] { InvalidateRect(tkGetWindowHandle(0), nullptr, TRUE); }),
                              step([] { zuvtest::pumpUntilIdle(); }),
                              step([&] { after = zuvtest::image(tkGetWindowHandle(0)); })};
    ASSERT_TRUE(run(steps));
    ASSERT_TRUE(opened);
    RECT overlap{};
    EXPECT_TRUE(IntersectRect(&overlap, &popup, &graphics)) << "the menu lay over the picture";
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    ASSERT_GT(before.width, 0);
    long differ = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) differ += (before.at(x, y) & 0xFFFFFFu) != (after.at(x, y) & 0xFFFFFFu);
    EXPECT_EQ(differ, 0);
}

// File > Export..., "TIFF file", "Shaded", in the scan-line mode: the file
// is a TIFF that tiffinfo reads, of the window's size, with the canvas's
// pixels; cancelling the file choice writes nothing.
TEST_F(ShadeCommand, ExportOfTheShadedPictureWritesTheWindowAndCancelWritesNothing) {
    const std::string tiffPath = dir_ + "/scan-line.tif";
    int colorCount = -1, width = 0, height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint8_t> pixels;
    std::string proposed;
    auto exportSteps = [&](const std::string& path) {
        return menu({"File", "Export..."}) +
               Steps{zuvtest::whenShown(207, [] { zuvtest::clickItem(207, 1); }),
                     filestest::answerFileDialog(path, nullptr, &proposed),
                     [] { return !tkIsWindowShown(207) && !filestest::fileDialog(); },
                     step([] { zuvtest::pumpUntilIdle(); })};
    };
    std::vector<std::string> afterCancel;
    const Steps steps =
        Steps{step([] {
                  crossingTins();
                  shadingAlgorithm = 2;
                  sdShadingMethod = 1;
                  daExportKind = 10;
                  daExportImageKind = 1;
              }),
              [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        exportSteps("") + Steps{step([&] {
            for (const auto& e : std::filesystem::directory_iterator(dir_))
                if (e.path().extension() == ".tif") afterCancel.push_back(e.path().string());
        })} +
        exportSteps(tiffPath) + Steps{[&] { return std::filesystem::exists(tiffPath); }, step([&] {
            drSelectCanvas(0, -1);
            EXPECT_EQ(drCaptureCanvasPixels(0, -1, &colorCount, &map, &width, &height, &pixels), 0);
        })};
    const bool ran = run(steps);
    daExportImageKind = 0;
    ASSERT_TRUE(ran);
    EXPECT_TRUE(afterCancel.empty()) << "a file was written after Cancel: " << afterCancel.front();
    EXPECT_EQ(proposed, "zuv.tif");
    ASSERT_EQ(colorCount, 0) << "a true-colour display";
    if (std::system("tiffinfo -h >/dev/null 2>&1") != 127) {
        const std::string info = dir_ + "/tiffinfo.txt";
        ASSERT_EQ(std::system(("tiffinfo '" + tiffPath + "' >'" + info + "' 2>&1").c_str()), 0);
        std::ifstream in(info);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Image Width: " + std::to_string(width) + " Image Length: " + std::to_string(height)),
                  std::string::npos)
            << text;
    }
    Texture texture;
    ASSERT_EQ(tfReadTiffTexture(tiffPath.c_str(), &texture), 0);
    ASSERT_EQ(texture.image.width, width);
    ASSERT_EQ(texture.image.height, height);
    const TiffAgainstCanvas seen = compareTiffWithCanvas(texture, pixels, width, 0, 0);
    EXPECT_EQ(seen.differing, 0u) << "the file holds the window's picture";
    EXPECT_GT(seen.colours.size(), 2u) << "the TINs are in the picture";
    std::free(texture.image.texels);
}

TEST_F(ShadeCommand, RaytraceIsReachedFromTheMenuAndTracesTheTinsIntoTheWindowAndATiff) {
    struct Opened {
        bool optionsLive = false, volumesLive = true, shadowsLive = false, volumesOn = true;
    } opened;
    std::uint32_t background = 0;
    std::vector<std::uint32_t> probes;
    std::vector<unsigned char> tiff;
    int canvasWidth = 0, canvasHeight = 0;
    const std::string tiffPath = dir_ + "/traced.tif";
    const int keptMode = shadingAlgorithm;
    const RtSettings keptSettings = rtSettings;
    // The volumes asked for by the settings are dropped: no 3D grid exists.
    rtSettings.doVolumeRayTrace = 1;
    const Steps steps =
        Steps{step([] { crossingTins(); }), [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
              step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Display", "Shading Options..."}) +
        Steps{zuvtest::whenShown(22, [] { zuvtest::chooseRadio(22, 4, 7, 7); }),
              step([&] {
                  opened.optionsLive = zuvtest::enabled(zuvtest::dialogItem(22, 12));
                  zuvtest::clickItem(22, 12);
              }),
              zuvtest::whenShown(205,
                                 [&] {
                                     opened.volumesLive = zuvtest::enabled(zuvtest::dialogItem(205, 6));
                                     opened.shadowsLive = zuvtest::enabled(zuvtest::dialogItem(205, 17));
                                     opened.volumesOn = rtSettings.doVolumeRayTrace != 0;
                                     zuvtest::clickItem(205, 1);
                                 }),
              [] { return !tkIsWindowShown(205); }, step([] { zuvtest::clickItem(22, 1); }),
              [] { return !tkIsWindowShown(22); }} +
        menu({"Display", "Shade"}) + Steps{step([&] {
            background = windowBackground();
            for (const auto& p : kCrossingProbes) probes.push_back(pixelAt(p[0], p[1], crossingZ(p[0])));
            drGetWindowCanvasSize(&canvasWidth, &canvasHeight, 0, -1);
            // What File > Export's shaded picture asks of the tracer.
            ASSERT_TRUE(sdHooks.rayTrace);
            EXPECT_EQ(sdHooks.rayTrace(tiffPath.c_str(), nullptr), 0);
            std::ifstream f(tiffPath, std::ios::binary);
            tiff.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        })};
    const bool ran = run(steps);
    const int mode = shadingAlgorithm;
    shadingAlgorithm = keptMode;
    rtSettings = keptSettings;
    ASSERT_TRUE(ran);
    EXPECT_EQ(mode, 5);
    EXPECT_TRUE(opened.optionsLive) << "Options... is live once Raytrace is chosen";
    EXPECT_FALSE(opened.volumesLive);
    EXPECT_FALSE(opened.volumesOn);
    EXPECT_TRUE(opened.shadowsLive);
    ASSERT_EQ(probes.size(), std::size(kCrossingProbes));
    // The level TIN is yellow where it is nearer (x below 50), the rising
    // one red beyond.
    for (std::size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(i);
        const int r = (probes[i] >> 16) & 0xFF, g = (probes[i] >> 8) & 0xFF, b = probes[i] & 0xFF;
        EXPECT_NE(probes[i], background);
        if (kCrossingProbes[i][0] < 50.0) {
            EXPECT_GT(g, b + 40);
            EXPECT_GT(r, b + 40);
        } else {
            EXPECT_GT(r, g + 40);
        }
    }
    ASSERT_GT(tiff.size(), 8u);
    EXPECT_TRUE((tiff[0] == 'I' && tiff[1] == 'I' && tiff[2] == 42) || (tiff[0] == 'M' && tiff[1] == 'M' && tiff[3] == 42));
    EXPECT_GE(tiff.size(), static_cast<std::size_t>(canvasWidth) * canvasHeight * 3) << "24-bit, the canvas's size";
}

// File > Export..., "TIFF file", "Shaded", with Raytrace chosen: the tracer
// writes the traced window itself, a 24-bit file of the window's size whose
// pixels are those the canvas shows there.
TEST_F(ShadeCommand, ExportOfTheShadedPictureWritesTheTracedWindow) {
    const std::string tiffPath = dir_ + "/exported.tif";
    const RtSettings keptSettings = rtSettings;
    const RtOptions keptOptions = *rtGetRayTraceOptions();
    const std::int32_t keptMethod = sdShadingMethod;
    int colorCount = -1, width = 0, height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint8_t> pixels;
    std::string proposed;
    const Steps steps =
        Steps{step([] {
                  crossingTins();
                  sdShadingMethod = 3;
                  rtSettings.doSurfaceRayTrace = 1;
                  rtSettings.doVolumeRayTrace = 0;
                  RtOptions* o = rtGetRayTraceOptions();
                  // A small window of the canvas keeps the picture cheap.
                  o->viewX0 = o->viewY0 = 0.45;
                  o->viewX1 = o->viewY1 = 0.55;
                  o->sampling.showRows = 1;
                  daExportKind = 10;
                  daExportImageKind = 1;
              }),
              [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"File", "Export..."}) +
        Steps{zuvtest::whenShown(207, [] { zuvtest::clickItem(207, 1); }),
              filestest::answerFileDialog(tiffPath, nullptr, &proposed), [&] { return std::filesystem::exists(tiffPath) && !tkIsWindowShown(207); },
              step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                  drSelectCanvas(0, -1);
                  EXPECT_EQ(drCaptureCanvasPixels(0, -1, &colorCount, &map, &width, &height, &pixels), 0);
              })};
    testing::internal::CaptureStdout();
    const bool ran = run(steps);
    const std::string out = testing::internal::GetCapturedStdout();
    rtSettings = keptSettings;
    *rtGetRayTraceOptions() = keptOptions;
    sdShadingMethod = keptMethod;
    daExportImageKind = 0;
    ASSERT_TRUE(ran);
    EXPECT_EQ(proposed, "zuv.tif") << "the renderer's own file choice";
    EXPECT_NE(out.find("Raytrace time:"), std::string::npos);
    ASSERT_EQ(colorCount, 0) << "a true-colour display";
    const int x0 = static_cast<int>(0.45 * width), x1 = static_cast<int>(0.55 * width) - 1;
    const int y0 = static_cast<int>(0.45 * height), y1 = static_cast<int>(0.55 * height) - 1;
    const int W = x1 - x0 + 1, H = y1 - y0 + 1;
    {
        std::FILE* file = std::fopen(tiffPath.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        TiffImage* image = tfReadTiffHeader(file, tiffPath);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->bitsPerPixel, 24);
        tfFreeTiffImage(image);
        std::fclose(file);
    }
    Texture texture;
    ASSERT_EQ(tfReadTiffTexture(tiffPath.c_str(), &texture), 0);
    ASSERT_EQ(texture.image.width, W);
    ASSERT_EQ(texture.image.height, H);
    const TiffAgainstCanvas seen = compareTiffWithCanvas(texture, pixels, width, x0, y0);
    EXPECT_EQ(seen.differing, 0u) << "the file holds the traced window the canvas shows";
    EXPECT_GT(seen.colours.size(), 2u) << "the TINs are in the traced window";
    std::free(texture.image.texels);
}

// Display > Shade with Raytrace chosen, twice: the first picture is traced
// whole; Escape held through the second ends it after its first band (one
// core). The band's rows are kept exactly as the whole picture drew them;
// every later row of the window is cleared, so the TINs' rows below stay
// empty.
TEST_F(ShadeCommand, EscapeEndsASecondTracedPictureEarly) {
    const RtSettings keptSettings = rtSettings;
    const RtOptions keptOptions = *rtGetRayTraceOptions();
    const std::int32_t keptMethod = sdShadingMethod;
    int firstResult = -1, secondResult = -1, y0 = 0, y1 = -1;
    std::string firstOut, secondOut;
    // The traced window's rows, top down, after each picture.
    std::vector<std::vector<std::uint32_t>> first, second;
    std::uint32_t background = 0;
    const Steps steps = Steps{step([&] {
        crossingTins();
        sdShadingMethod = 3;
        rtSettings.doSurfaceRayTrace = 1;
        rtSettings.doVolumeRayTrace = 0;
        RtOptions* o = rtGetRayTraceOptions();
        o->viewX0 = o->viewY0 = 0.4;
        o->viewX1 = o->viewY1 = 0.6;
        o->sampling.showRows = 1;
        gnSetThreadCount(1);
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, 0, -1);
        const int x0 = static_cast<int>(0.4 * width), x1 = static_cast<int>(0.6 * width) - 1;
        y0 = static_cast<int>(0.4 * height), y1 = static_cast<int>(0.6 * height) - 1;
        auto rows = [&](std::vector<std::vector<std::uint32_t>>& out) {
            const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
            for (int y = y0; y <= y1; ++y) {
                out.emplace_back();
                for (int x = x0; x <= x1; ++x) {
                    const COLORREF c = GetPixel(canvas->dc, x, y);
                    out.back().push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
                }
            }
        };
        background = windowBackground();
        testing::internal::CaptureStdout();
        firstResult = sdRenderScene();
        firstOut = testing::internal::GetCapturedStdout();
        rows(first);
        zuvtest::keyDown(VK_ESCAPE);
        testing::internal::CaptureStdout();
        secondResult = sdRenderScene();
        secondOut = testing::internal::GetCapturedStdout();
        zuvtest::keyUp(VK_ESCAPE);
        rows(second);
        gnSetThreadCount(0);
    })};
    const bool ran = run(steps);
    rtSettings = keptSettings;
    *rtGetRayTraceOptions() = keptOptions;
    sdShadingMethod = keptMethod;
    ASSERT_TRUE(ran);
    EXPECT_EQ(firstResult, 0);
    EXPECT_NE(firstOut.find("Raytrace time:"), std::string::npos);
    EXPECT_EQ(secondResult, 0) << "a stopped picture keeps the rows it traced";
    EXPECT_NE(secondOut.find("Raytrace time:"), std::string::npos) << "traced, then stopped";
    ASSERT_EQ(first.size(), second.size());
    ASSERT_GT(static_cast<int>(first.size()), rtBandRows);
    auto blank = [&](const std::vector<std::uint32_t>& row) {
        for (std::uint32_t p : row)
            if (p != background) return false;
        return true;
    };
    // Rows kept: the leading rows the second picture drew as the first did,
    // up to the first row it left cleared where the first drew something.
    int kept = 0, inkBelow = 0;
    while (kept < static_cast<int>(first.size()) && second[kept] == first[kept] &&
           !(blank(second[kept]) && kept >= rtBandRows))
        ++kept;
    EXPECT_EQ(kept, rtBandRows) << "one band of " << rtBandRows << " rows kept out of " << first.size();
    for (std::size_t y = static_cast<std::size_t>(rtBandRows); y < second.size(); ++y) {
        EXPECT_TRUE(blank(second[y])) << "row " << y << " of the window is cleared";
        inkBelow += !blank(first[y]);
    }
    EXPECT_GT(inkBelow, 0) << "the whole picture drew the TINs below the kept band";
}

namespace traced_volume {

// A plume of values at the nodes of a mesh-centred 3D grid, the grid's
// active data set while it lives.
struct Plume {
    Plume()
        : grid(true, 1, 2, 3, lines(0, 100, 10), lines(0, 100, 10), lines(-45, -10, 7), 0, 0, 0, 0, 0),
          saved(gd3DGrid.scalarDataSets) {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        const long long nodes = static_cast<long long>(ni + 1) * (nj + 1) * (nk + 1);
        for (long long id = 1; id <= nodes; ++id) {
            double p[3];
            gdGet3DGridNodeXYZ(p, static_cast<int>(id));
            const double dx = p[0] - 45.0, dy = p[1] - 55.0, dz = p[2] + 22.0;
            gd3DGrid.nodes[id - 1]->value =
                static_cast<float>(100.0 * std::exp(-(dx * dx + dy * dy) / 700.0 - dz * dz / 150.0));
        }
        set.name = "plume";
        step.min = 0.0;
        step.max = 100.0;
        set.timeSteps = &step;
        set.activeTimeStep = &step;
        set.numTimeSteps = 1;
        gd3DGrid.scalarDataSets.first = gd3DGrid.scalarDataSets.active = &set;
        gd3DGrid.scalarDataSets.count = 1;
    }
    ~Plume() { gd3DGrid.scalarDataSets = saved; }
    static std::vector<double> lines(double a, double b, int cells) {
        std::vector<double> v;
        for (int i = 0; i <= cells; ++i) v.push_back(a + (b - a) * i / cells);
        return v;
    }
    BuiltGrid grid;
    DataSetList saved;
    DataSet set{};
    DataSetTimeStep step{};
};

std::vector<std::uint32_t> windowPixels() {
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    std::vector<std::uint32_t> out;
    if (!canvas) return out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(canvas->dc, x, y);
            out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    return out;
}

}  // namespace traced_volume

// A plume traced as a cloud under an opacity curve that rises with the
// value, on every core: Display > Shade, while the status strip shows the
// progress, gives five times over the picture traced with nothing drawn
// meanwhile.
TEST_F(ShadeCommand, ATracedVolumeFromTheMenuIsThePictureTracedAlone) {
    const RtSettings keptSettings = rtSettings;
    const RtOptions keptOptions = *rtGetRayTraceOptions();
    const std::int32_t keptMethod = sdShadingMethod;
    std::unique_ptr<traced_volume::Plume> plume;
    std::vector<std::uint32_t> alone;
    std::vector<std::vector<std::uint32_t>> fromMenu;
    bool stripShown = false;
    Steps steps = Steps{step([&] {
                            plume = std::make_unique<traced_volume::Plume>();
                            grid3DDisplay.displayCells = 1;
                            frameView(35.0, 30.0);
                            sdShadingMethod = 3;
                            rtSettings.doSurfaceRayTrace = 0;
                            rtSettings.doVolumeRayTrace = 1;
                            rtSettings.volumeRayTraceMethod = 0;
                            rtSettings.computeShadows = 0;
                            ASSERT_EQ(rtiMakeDefaultOpacityCurve(), 0);
                            for (int i = 0; i < rtOpacityPointCount; ++i)
                                rtOpacityPoints[i].opacity = static_cast<double>(i) / (rtOpacityPointCount - 1);
                            RtOptions* o = rtGetRayTraceOptions();
                            // The middle of the view, where the plume is: the
                            // workers' rows are as many as the strip's redraws
                            // need to meet them, at a sixth of the whole
                            // picture's cost.
                            o->viewX0 = o->viewY0 = 0.3;
                            o->viewX1 = o->viewY1 = 0.7;
                            o->sampling.showRows = 1;
                            o->sampling.method = 0;
                            o->sampling.subdivisions = 0;
                            stripShown = tkIsWindowShown(2);
                            // Traced with no progress drawn while the workers run.
                            const auto progress = gnWorkHooks.progress;
                            gnWorkHooks.progress = nullptr;
                            testing::internal::CaptureStdout();
                            EXPECT_EQ(sdRenderScene(), 0);
                            testing::internal::GetCapturedStdout();
                            gnWorkHooks.progress = progress;
                            alone = traced_volume::windowPixels();
                        }),
                        [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); },
                        step([] { zuvtest::pumpUntilIdle(); })};
    for (int k = 0; k < 5; ++k)
        steps = steps + Steps{step([] { testing::internal::CaptureStdout(); })} + menu({"Display", "Shade"}) +
                Steps{step([&] {
                    testing::internal::GetCapturedStdout();
                    fromMenu.push_back(traced_volume::windowPixels());
                })};
    steps = steps + Steps{step([&] { plume.reset(); })};
    const bool ran = run(steps);
    rtSettings = keptSettings;
    *rtGetRayTraceOptions() = keptOptions;
    sdShadingMethod = keptMethod;
    rtiFreeOpacityCurve();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(stripShown) << "the progress is drawn in the status strip";
    ASSERT_FALSE(alone.empty());
    std::set<std::uint32_t> colours(alone.begin(), alone.end());
    EXPECT_GT(colours.size(), 20u) << "the plume is in the picture";
    ASSERT_EQ(fromMenu.size(), 5u);
    for (std::size_t k = 0; k < fromMenu.size(); ++k) {
        ASSERT_EQ(fromMenu[k].size(), alone.size());
        long differ = 0;
        for (std::size_t i = 0; i < alone.size(); ++i) differ += fromMenu[k][i] != alone[i];
        EXPECT_EQ(differ, 0) << "picture " << k + 1;
    }
}

namespace {

// A 3D mesh of one unit hexahedron scaled to `size`, its boundary lists
// built, in the program's 3D mesh.
void oneHexahedron(double size) {
    NodeList& nodes = me3DMesh.nodes;
    MeshNode* corner[8] = {};
    const double at[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int k = 0; k < 8; ++k) {
        noNewNode(&nodes, &corner[k]);
        corner[k]->x = size * at[k][0];
        corner[k]->y = size * at[k][1];
        corner[k]->z = size * at[k][2];
    }
    Element* e = nullptr;
    std::uint8_t created = 0;
    Material* rock = mlGetMaterialById(1, &created);
    elNewElement(&me3DMesh.elements, &e, rock, 8);
    for (int k = 0; k < 8; ++k) e->nodes[k] = corner[k];
    e->material = rock;
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    noUpdateMaxNodeId(&nodes);
    elUpdateMaxElementId(&me3DMesh.elements);
    mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, rock, &created);
    bdBuildMeshboundaryTrilistsAndList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
}

}  // namespace

// "Display Mesh Shell" alone, the elements not shown, traced: the shell's
// feature edges are in the picture, beside the midpoint of each of the
// cube's top edges, and nothing is said.
TEST_F(ShadeCommand, TheRayTracedShellOfA3DMeshShowsItsFeatureEdges) {
    const Mesh3DDisplayOptions keptMesh = mesh3DDisplay;
    const RtSettings keptSettings = rtSettings;
    const int keptMode = shadingAlgorithm;
    const std::int32_t keptMethod = sdShadingMethod;
    const DisplayStyle keptTriad = triadStyle;
    std::vector<int> nearEdges;
    std::vector<std::string> said;
    zuvtest::MessageLog log;
    const double midpoints[4][3] = {{50, 0, 100}, {100, 50, 100}, {50, 100, 100}, {0, 50, 100}};
    const Steps steps =
        Steps{step([] {
                  oneHexahedron(100.0);
                  mesh3DDisplay.displayElements = 0;
                  mesh3DDisplay.meshShell.display = 1;
                  mesh3DDisplay.meshShell.color = 9;
                  triadStyle.display = 0;
                  rtSettings.doSurfaceRayTrace = 1;
                  rtSettings.doVolumeRayTrace = 0;
                  shadingAlgorithm = 5;
                  sdShadingMethod = 3;
                  gsSwitchModule(MODULE_3DMESH);
                  frameView(30.0, 40.0);
              }),
              [] { return zuvtest::injectMove(tkGetWindowHandle(0), 5, 5); }, step([] { zuvtest::pumpUntilIdle(); })} +
        menu({"Display", "Shade"}) + Steps{step([&] {
            const std::uint32_t background = windowBackground();
            int width = 0, height = 0;
            drGetWindowCanvasSize(&width, &height, 0, -1);
            SdShadePass pass;
            sdiSetUpPass(&pass, 4, width, height);
            const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
            ASSERT_NE(canvas, nullptr);
            for (const auto& m : midpoints) {
                const ShadeVertex v = sdiScreenPoint(pass, m[0], m[1], m[2]);
                int drawn = 0;
                for (int dy = -6; dy <= 6; ++dy)
                    for (int dx = -6; dx <= 6; ++dx) {
                        const COLORREF c = GetPixel(canvas->dc, static_cast<int>(v.x) + dx, static_cast<int>(v.y) + dy);
                        const std::uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
                        drawn += rgb != background ? 1 : 0;
                    }
                nearEdges.push_back(drawn);
            }
            said = log.texts();
            zuvtest::savePng(tkGetWindowHandle(0), "mesh-shell-traced");
        })};
    const bool ran = run(steps);
    mesh3DDisplay = keptMesh;
    rtSettings = keptSettings;
    shadingAlgorithm = keptMode;
    sdShadingMethod = keptMethod;
    triadStyle = keptTriad;
    ASSERT_TRUE(ran);
    EXPECT_EQ(said, std::vector<std::string>{});
    ASSERT_EQ(nearEdges.size(), 4u);
    for (int drawn : nearEdges) EXPECT_GT(drawn, 0);
}

}  // namespace shade_command_test
