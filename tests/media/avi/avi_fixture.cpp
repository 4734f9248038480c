/*
 * Gives the AVI tests a headless program to run in, pictures to film and ways to compare the
 * result. runOnDisplay routes toolkit messages through record into gMessages, one list for the
 * whole process that is emptied at the start of each run. drawWireFrame fills the canvas,
 * canvasRgb reads it back, and decodeRgb has ffmpeg unpack the written film into the same red,
 * green, blue order, so psnr can compare the two byte by byte.
 */
#include "avi_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace avitest {

namespace {

std::vector<std::string> gMessages;

void record(int, const char* text) { gMessages.emplace_back(text ? text : ""); }

}  // namespace

void runOnDisplay(int depth, const std::function<void()>& body) {
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(depth));
    gMessages.clear();
    gnSetMessagePresenter(record);
    zuvtest::runAsProgram(body);
    // A failed ASSERT in the body leaves only the body's own function, so the depth still returns
    // to 32 for the next test.
    platform::gdiSetDisplayDepth(32);
}

const std::vector<std::string>& messages() { return gMessages; }
void clearMessages() { gMessages.clear(); }

void drawWireFrame(int width, int height, int frame) {
    WindowRecord* graphics = tkFindWindow(0, 0, 1);
    if (graphics && graphics->window && !IsWindowVisible(graphics->window)) {
        ShowWindow(tkFrame, SW_SHOWNORMAL);
        ShowWindow(graphics->window, SW_SHOWNORMAL);
    }
    drSelectCanvas(0, -1);
    drSetCanvasSize(width, height, 0, -1);
    std::vector<ShadeColor> pixels(static_cast<std::size_t>(width) * height, ShadeColor{1, 1, 1});
    const ShadeColor colours[] = {{0, 0, 0}, {1, 0, 0}, {0, 0.6, 0}, {0, 0, 1}, {0.8, 0.4, 0}};
    // Drops points off the canvas: at width 640, frame 6 shears the last upright to 630 + 12 =
    // 642, which would otherwise land in the next row.
    const auto put = [&](int x, int y, ShadeColor c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
    };
    const auto line = [&](double x0, double y0, double x1, double y1, ShadeColor c) {
        // The extra step keeps neighbouring points less than a pixel apart, so lines have no gaps,
        // and keeps the divisor at least 1 for a line of no length.
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            put(static_cast<int>(x0 + t * (x1 - x0)), static_cast<int>(y0 + t * (y1 - y0)), c);
        }
    };
    // A black triangle mesh, sheared a little more in each frame, with a
    // few lines of colour across it: a wire-frame picture.
    const int cells = 6;
    const double cw = (width - 20.0) / cells, ch = (height - 20.0) / cells, shear = 2.0 * frame;
    for (int i = 0; i <= cells; ++i) {
        line(10 + i * cw, 10, 10 + i * cw + shear, height - 10, colours[0]);
        line(10, 10 + i * ch, width - 10, 10 + i * ch, colours[0]);
    }
    for (int i = 0; i < cells; ++i) line(10 + i * cw, 10, 10 + (i + 1) * cw + shear, height - 10, colours[0]);
    const double angle = 0.3 * frame;
    const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) * 0.4;
    for (int k = 1; k < 5; ++k) {
        const double a = angle + k * 0.8;
        line(cx - r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a), colours[k]);
    }
    drDrawPixelBlock(0, 0, width, height, pixels.data());
}

std::vector<std::uint8_t> canvasRgb() {
    int count = 0, width = 0, height = 0;
    std::vector<std::uint16_t> map;
    std::vector<std::uint8_t> pixels;
    EXPECT_EQ(drCaptureCanvasPixels(0, -1, &count, &map, &width, &height, &pixels), 0);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        // A palette canvas has one index per pixel, and the map holds all reds, then all greens,
        // then all blues, 16 bits each. With 256 entries, index 7 reads map[7], map[263] and
        // map[519].
        if (count > 0) {
            const std::uint8_t v = pixels[i];
            rgb[3 * i] = static_cast<std::uint8_t>(map[v] >> 8);
            rgb[3 * i + 1] = static_cast<std::uint8_t>(map[static_cast<std::size_t>(count) + v] >> 8);
            rgb[3 * i + 2] = static_cast<std::uint8_t>(map[2 * static_cast<std::size_t>(count) + v] >> 8);
        } else {
            // Without a palette the capture is blue first, so the outer bytes swap.
            rgb[3 * i] = pixels[3 * i + 2];
            rgb[3 * i + 1] = pixels[3 * i + 1];
            rgb[3 * i + 2] = pixels[3 * i];
        }
    }
    return rgb;
}

std::string run(const std::string& command) {
    std::string out;
    // pclose waits for the command, so its files are complete when this returns. The exit status
    // is dropped; callers notice failure by missing output.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    return out;
}

std::vector<std::uint8_t> decodeRgb(const std::string& file) {
    const std::string raw = file + ".rgb";
    run("ffmpeg -v error -y -i '" + file + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'");
    std::ifstream in(raw, std::ios::binary);
    // If ffmpeg wrote nothing this is empty, which is why callers check the size before comparing.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(raw.c_str());
    return bytes;
}

double psnr(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    // Equal input would divide by zero below. For scale, 36 dB is a mean squared error of about
    // 16.
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

std::string tempFile(const std::string& name) {
    static const std::string folder = [] {
        auto dir = std::filesystem::temp_directory_path() / ("zuv-avi-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string();
    }();
    const std::string path = folder + "/" + name;
    // The caller gets a name with no file behind it, even if an earlier test in this process used
    // it.
    std::remove(path.c_str());
    return path;
}

}  // namespace avitest
