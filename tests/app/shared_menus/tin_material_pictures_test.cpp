// A TIN whose file names material 1 and no material file, opened and
// shaded in the real program: its material has a light colour, and every
// shaded picture (flat in each hidden-surface method, smooth, ray-traced)
// shows the TIN in it, not black. With ZUV_DOCS_PICTURES set the pictures
// go to that folder as the documentation's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/material.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "render/raytrace/rt_options.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace tin_material_pictures_test {
namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Writes a small dome as a TIN file, opens it through the File menu and shades it once per mode
// through the Display menu. The work is queued as a list of steps that runs later in one go, so
// the steps only record what they measure, and the checks come after the run. Brightness is judged
// by the median grey of the pixels that differ from the background, which a few dark edge pixels
// can hardly move.
class TinMaterialPictures : public zuvtest::ProgramRunTest {};

// A dome of 8 x 8 squares of 10 m, its file naming material 1.
std::string domeFile() {
    // Squares per side, so there are n + 1 = 9 points per side: 81 vertices and 128 triangles.
    constexpr int n = 8;
    std::string t = "TIN\nBEGT\nTNAM dome\nMAT 1\nVERT " + std::to_string((n + 1) * (n + 1)) + "\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = i * 10.0, y = j * 10.0;
            // A paraboloid with its top of 20 at the centre (40, 40). It falls to 4 at the middle
            // of each side and to 20 - 0.01 * 3200 = -12 at the corners, so the slopes catch the
            // light differently.
            const double z = 20.0 - 0.01 * ((x - 40) * (x - 40) + (y - 40) * (y - 40));
            t += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " 0\n";
        }
    t += "TRI " + std::to_string(2 * n * n) + "\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Vertex numbers start at 1 and run along x first. The first square has a = 1, b = 2,
            // c = 10, d = 11 and is split along a-d into 1 2 11 and 1 11 10, both
            // counter-clockwise seen from above.
            const int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 1, d = c + 1;
            t += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(d) + "\n";
            t += std::to_string(a) + " " + std::to_string(d) + " " + std::to_string(c) + "\n";
        }
    return t + "ENDT\n";
}

// The middle of the pixels of the canvas's central part that are not its
// background (the TIN's), by their grey level.
struct Seen {
    // The starting values fail both checks of the test, so a picture that could not be read does
    // not pass.
    std::size_t pixels = 0;
    int medianLevel = -1;
};

Seen tinPixels() {
    int colours = -1, width = 0, height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint8_t> rgb;
    Seen seen;
    // The code below needs three bytes per pixel in rgb, so any result with a palette, or a failed
    // capture, is returned as nothing seen.
    if (drCaptureCanvasPixels(0, -1, &colours, &map, &width, &height, &rgb) != 0 || colours != 0) return seen;
    // Rows follow one another without padding. The cast comes before the multiplication, so that
    // the offset is computed in size_t.
    const auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; };
    // A pixel near the corner is taken as the background; this holds as long as the framed TIN
    // does not reach it.
    const std::uint8_t* background = at(2, 2);
    std::vector<int> levels;
    // Leaves out a fifth at each side: of 500 rows, 100 to 399 are read.
    for (int y = height / 5; y < height * 4 / 5; ++y)
        for (int x = width / 5; x < width * 4 / 5; ++x) {
            const std::uint8_t* p = at(x, y);
            if (p[0] == background[0] && p[1] == background[1] && p[2] == background[2]) continue;
            levels.push_back((p[0] + p[1] + p[2]) / 3);
        }
    seen.pixels = levels.size();
    if (levels.empty()) return seen;
    // Only the middle element has to be in its place, so a full sort is not needed. With an even
    // count it is the upper of the two middle ones. The list must not be empty here, hence the
    // return above.
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    seen.medianLevel = levels[levels.size() / 2];
    return seen;
}

TEST_F(TinMaterialPictures, ATinOfTheDefaultMaterialShowsInEveryShadedPicture) {
    const std::string tin = scratch_.write("dome.tin", domeFile());
    // These globals outlive the test, so they are copied before the steps change them.
    const RtSettings keptSettings = rtSettings;
    const std::int32_t keptMethod = sdShadingMethod;
    struct Mode {
        const char* name;
        int mode, method;
    };
    const Mode modes[] = {{"polygon-fill", 1, 1}, {"scan-line", 2, 1}, {"z-buffer", 3, 1},
                          {"smooth", 4, 2},       {"raytrace", 5, 3}};
    std::vector<Seen> seen(std::size(modes));
    // Stays -1 if the TIN came in without a material, which the colour check then reports.
    int colour = -1;
    const char* docs = std::getenv("ZUV_DOCS_PICTURES");
    // The order matters: the module is switched before the file is opened, and the view is set
    // only once a TIN exists, since it is framed on what is loaded.
    Steps steps = Steps{step([] { gsSwitchModule(MODULE_TIN); })} + menu({"File", "Open..."}) +
                  Steps{filestest::answerFileDialog(tin), [] { return tnFirstTin != nullptr; }, step([&] {
                            tinDisplay.triangles.display = 1;
                            colour = tnFirstTin->material ? tnFirstTin->material->color : -1;
                            // An oblique view, with the flags, mapping and matrix made anew from
                            // these angles before the image is framed.
                            vwView.theta = 30.0;
                            vwView.alpha = 40.0;
                            vwDeriveViewFlags();
                            vwInitViewWindow();
                            vwSetUpViewMapping();
                            vwBuildViewMatrix();
                            vwFrameImage();
                            rtSettings.doSurfaceRayTrace = 1;
                            rtSettings.doVolumeRayTrace = 0;
                        })};
    for (std::size_t m = 0; m < std::size(modes); ++m) {
        // A copy that the steps capture by value, because they run after this loop has ended. seen
        // and docs are captured by reference and live until the test returns.
        const Mode mode = modes[m];
        steps = steps + Steps{step([mode] {
                    shadingAlgorithm = mode.mode;
                    sdShadingMethod = mode.method;
                })} +
                menu({"Display", "Shade"}) + Steps{step([&, m, mode] {
                    // Measured in the step right after Shade, before the next mode draws over the
                    // canvas.
                    seen[m] = tinPixels();
                    const std::string picture =
                        zuvtest::savePng(tkGetWindowHandle(0), std::string("tin-default-material-") + mode.name);
                    // Without the environment variable, or when no picture was saved, nothing is
                    // copied.
                    if (docs && !picture.empty())
                        std::filesystem::copy_file(picture,
                                                   std::string(docs) + "/tin-default-material-" + mode.name + ".png",
                                                   std::filesystem::copy_options::overwrite_existing);
                })};
    }
    testing::internal::CaptureStdout();  // the tracer's timing line
    const bool ran = run(steps);
    testing::internal::GetCapturedStdout();
    // Restored before the first ASSERT, which would otherwise leave the function with the changed
    // settings in place.
    rtSettings = keptSettings;
    sdShadingMethod = keptMethod;
    ASSERT_TRUE(ran);
    EXPECT_EQ(colour, kMlLightDefaultColor) << "palette 1 is black";
    for (std::size_t m = 0; m < std::size(modes); ++m) {
        SCOPED_TRACE(modes[m].name);
        // A failed capture gives 0 pixels and stops here; the limit also keeps a few stray pixels
        // from counting as the TIN.
        EXPECT_GT(seen[m].pixels, 1000u) << "the TIN is in the picture";
        // Light grey lit by the scene's light; black, or the dark grey of
        // black's smooth stand-in, lies far below.
        EXPECT_GT(seen[m].medianLevel, 110);
    }
}

}  // namespace
}  // namespace tin_material_pictures_test
