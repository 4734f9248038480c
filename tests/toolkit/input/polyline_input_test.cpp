// Polyline and polygon input in the graphics window, played with injected
// presses and keys: closing a polygon by a double click, too few points,
// the point limit, taking back the only point, Escape, and the figure that
// drawing again erases; the wait for one click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace {

using Steps = std::vector<std::function<bool()>>;

std::vector<std::string> warnings;

std::vector<std::uint32_t> picture() {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    const platform::Surface* s = canvas ? platform::gdiDCSurface(canvas->dc) : nullptr;
    return s ? s->pixels : std::vector<std::uint32_t>{};
}

HWND graphics() { return tkGetWindowHandle(0); }

std::function<bool()> pressAt(int x, int y) {
    return [x, y] { return zuvtest::injectMove(graphics(), x, y) && zuvtest::injectButton(graphics(), x, y, zuvtest::kLeft, true); };
}
std::function<bool()> releaseAt(int x, int y) {
    return [x, y] { return zuvtest::injectButton(graphics(), x, y, zuvtest::kLeft, false); };
}
Steps clickAt(int x, int y) { return {pressAt(x, y), releaseAt(x, y)}; }
Steps doubleClickAt(int x, int y) { return {pressAt(x, y), releaseAt(x, y), pressAt(x, y), releaseAt(x, y)}; }
Steps keyPress(UINT vk) {
    return {[vk] {
        platform::wmInputKey(vk, true);
        platform::wmInputKey(vk, false);
        return true;
    }};
}
Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Input {
    std::vector<InputPoint> points;  // 1 .. count
    bool returned = false;
    bool restored = false;  // the figure drawn once more left the picture as before
};

// Runs polyline input in window 0 while the steps play the user.
Input runInput(int maxPoints, bool polyline, const Steps& steps, bool useStart = false, InputPoint start = {0, 0}) {
    Input out;
    warnings.clear();
    gnSetMessagePresenter([](int, const char* text) { warnings.emplace_back(text ? text : ""); });
    zuvtest::runAsProgram([&] {
        // The graphics window and the edit strip, whose status line shows
        // the prompt, are up as in the program.
        tkShowWindow(tkFindWindow(0, 0, 1));
        tkShowWindow(tkFindWindow(2, 1, 1));
        // The frame takes its size at the first wait: the picture is
        // compared at that size.
        ShowWindow(tkFrame, tkShowCommand);
        tkFirstWait = 0;
        tkDrainMessages();
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        drClearCanvas();
        const std::vector<std::uint32_t> before = picture();
        zuvtest::IdleScript script(steps);
        int count = -1;
        InputPoint* points = iaGetPolygon(maxPoints, polyline, &count, useStart, start);
        out.returned = points != nullptr;
        for (int i = 1; i <= count; ++i) out.points.push_back(points[i]);
        if (points) iaDrawXorPolyline(points, count);
        out.restored = picture() == before;
        iaFreePoints(&points);
        EXPECT_EQ(points, nullptr);
    });
    gnSetMessagePresenter(nullptr);
    return out;
}

bool same(InputPoint a, InputPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Three points and a double click at a fourth place: five points, the
// double click's the fourth corner (as the arc tool takes it) and the fifth
// the first again; the figure left in XOR is erased by drawing it once more.
TEST(PolylineInput, APolygonClosesOnADoubleClick) {
    const Input in = runInput(100, false, clickAt(50, 50) + clickAt(150, 60) + clickAt(140, 160) + doubleClickAt(40, 150));
    ASSERT_TRUE(in.returned);
    ASSERT_EQ(in.points.size(), 5u);
    EXPECT_TRUE(same(in.points[1], InputPoint{150, 60}));
    EXPECT_TRUE(same(in.points[3], InputPoint{40, 150}));
    EXPECT_TRUE(same(in.points[4], in.points[0]));
    EXPECT_TRUE(in.restored);
    EXPECT_TRUE(warnings.empty());
}

// A double click on the second corner is too soon for a polygon: the
// warning, and input goes on; a polyline ends there.
TEST(PolylineInput, TooFewPointsWarnAndInputGoesOn) {
    Input in = runInput(100, false, clickAt(50, 50) + doubleClickAt(150, 60) + doubleClickAt(140, 160));
    EXPECT_EQ(warnings, (std::vector<std::string>{"You must input at least three points"}));
    ASSERT_EQ(in.points.size(), 4u);
    EXPECT_TRUE(same(in.points[2], InputPoint{140, 160}));
    EXPECT_TRUE(in.restored);

    in = runInput(100, true, clickAt(50, 50) + clickAt(150, 60) + doubleClickAt(140, 160));
    ASSERT_EQ(in.points.size(), 3u);
    EXPECT_TRUE(same(in.points[2], InputPoint{140, 160}));
    EXPECT_TRUE(in.restored);
}

// With at most 25 points a polyline of 24 ends at the next press, closed
// back to its first point.
TEST(PolylineInput, ThePointLimitClosesTheFigure) {
    Steps steps;
    for (int i = 0; i < 24; ++i) steps = steps + clickAt(20 + 12 * i, 40 + (i % 2) * 30);
    steps = steps + clickAt(300, 300);
    const Input in = runInput(25, true, steps);
    ASSERT_EQ(in.points.size(), 25u);
    EXPECT_TRUE(same(in.points[24], in.points[0]));
    EXPECT_TRUE(in.restored);
}

// Backspace takes back the last point; with only the first it starts over,
// and with a start point given that point is taken again at once.
TEST(PolylineInput, BackspaceTakesBackAndRestarts) {
    Input in = runInput(100, true,
                        clickAt(50, 50) + keyPress(VK_BACK) + clickAt(60, 70) + clickAt(120, 70) + clickAt(130, 90) +
                            keyPress(VK_BACK) + doubleClickAt(150, 150));
    ASSERT_EQ(in.points.size(), 3u);
    EXPECT_TRUE(same(in.points[0], InputPoint{60, 70}));
    EXPECT_TRUE(same(in.points[1], InputPoint{120, 70}));
    EXPECT_TRUE(same(in.points[2], InputPoint{150, 150}));
    EXPECT_TRUE(in.restored);

    in = runInput(100, true, keyPress(VK_BACK) + clickAt(80, 80) + doubleClickAt(90, 140), true, InputPoint{10, 20});
    ASSERT_EQ(in.points.size(), 3u);
    EXPECT_TRUE(same(in.points[0], InputPoint{10, 20}));
}

// Escape gives nothing back and leaves nothing drawn.
TEST(PolylineInput, EscapeAbortsWithNothingLeftDrawn) {
    const Input in = runInput(100, false, clickAt(50, 50) + clickAt(150, 60) + keyPress(VK_ESCAPE));
    EXPECT_FALSE(in.returned);
    EXPECT_TRUE(in.points.empty());
    EXPECT_TRUE(in.restored);
}

// The click wait ends at the first press in the graphics window and gives
// its point; moves before it change nothing.
TEST(PolylineInput, TheClickWaitTakesThePressPoint) {
    InputPoint got{-1, -1};
    zuvtest::runAsProgram([&] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        zuvtest::IdleScript script({[] { return zuvtest::injectMove(graphics(), 30, 30); }, pressAt(70, 90),
                                    releaseAt(70, 90)});
        iaGetClickPoint(&got);
    });
    EXPECT_TRUE(same(got, InputPoint{70, 90}));
}
