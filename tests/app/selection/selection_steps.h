// What the selection tests in the running program share: the graphics
// window and its pixels, the bell count, screen points of world points,
// and presses, drags and keys as script steps.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/window/input.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace selsteps {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

inline HWND graphics() { return tkGetWindowHandle(0); }

inline std::vector<std::uint32_t> picture() {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    const platform::Surface* s = canvas ? platform::gdiDCSurface(canvas->dc) : nullptr;
    return s ? s->pixels : std::vector<std::uint32_t>{};
}

inline int bells() { return platform::headlessBackend()->bells(); }

inline POINT screenOf(double x, double y, double z = 0.0) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    return POINT{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
}

// The pixel a box test takes a point at: its screen position truncated.
inline POINT boxPixelOf(double x, double y, double z) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    return POINT{drPixel(sx), drPixel(sy)};
}

inline Steps clickAt(std::function<POINT()> at) {
    return {[at] {
                const POINT p = at();
                return zuvtest::injectMove(graphics(), p.x, p.y) &&
                       zuvtest::injectButton(graphics(), p.x, p.y, zuvtest::kLeft, true);
            },
            [at] {
                const POINT p = at();
                return zuvtest::injectButton(graphics(), p.x, p.y, zuvtest::kLeft, false);
            }};
}

inline Steps doubleClickAt(std::function<POINT()> at) { return clickAt(at) + clickAt(at); }

inline Steps dragFrom(std::function<POINT()> from, std::function<POINT()> to) {
    Steps s = {[from] {
        const POINT p = from();
        return zuvtest::injectMove(graphics(), p.x, p.y) && zuvtest::injectButton(graphics(), p.x, p.y, zuvtest::kLeft, true);
    }};
    for (int i = 1; i <= 4; ++i)
        s.push_back([from, to, i] {
            const POINT a = from(), b = to();
            return zuvtest::injectMove(graphics(), a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
        });
    s.push_back([to] {
        const POINT p = to();
        return zuvtest::injectButton(graphics(), p.x, p.y, zuvtest::kLeft, false);
    });
    return s;
}

inline Steps keyHeld(UINT vk, bool down) {
    return {[vk, down] {
        platform::wmInputKey(vk, down);
        return true;
    }};
}

inline Steps keyPress(UINT vk) { return keyHeld(vk, true) + keyHeld(vk, false); }

// Lets the program handle what the steps before injected.
inline Steps settle() {
    return {[] { return zuvtest::injectMove(graphics(), 2, 2); }, step([] { zuvtest::pumpUntilIdle(); })};
}

}  // namespace selsteps
