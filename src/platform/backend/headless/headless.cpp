#include "platform/backend/headless/headless.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/window/window.h"

namespace platform {

HeadlessBackend::HeadlessBackend() : screen_{1280, 1024} {
    if (const char* s = std::getenv("ZUV_SCREEN")) {
        int w = 0, h = 0;
        char extra = 0;
        // A malformed value keeps the default rather than making a 0-sized screen.
        if (std::sscanf(s, "%dx%d%c", &w, &h, &extra) == 2 && w >= 320 && h >= 200 && w <= 16384 && h <= 16384)
            screen_ = SIZE{w, h};
        else
            std::fprintf(stderr, "headless: ZUV_SCREEN=%s is not WIDTHxHEIGHT (320x200 or more); using 1280x1024\n", s);
    }
}

namespace {

// What the user would be looking at: the active window's title and the
// texts shown in it, so that the report of a wait nobody answers names the
// box or dialog that waits.
void describeActiveWindow() {
    HWND active = GetActiveWindow();
    if (!active) return;
    char text[512] = {};
    GetWindowTextA(active, text, sizeof text);
    std::fprintf(stderr, "headless: the active window is \"%s\"\n", text);
    EnumChildWindows(
        active,
        [](HWND child, LPARAM) -> BOOL {
            char line[512] = {};
            if (IsWindowVisible(child) && GetWindowTextA(child, line, sizeof line) > 0)
                std::fprintf(stderr, "headless:   \"%s\"\n", line);
            return TRUE;
        },
        0);
}

}  // namespace

bool HeadlessBackend::pumpNative(int timeoutMs) {
    if (timeoutMs < 0) {
        std::fprintf(stderr, "headless: the program waits for input that will never come\n");
        describeActiveWindow();
        std::fflush(stderr);
        std::abort();
    }
    if (pollHook_) {
        // The hook may set another, or none, while it runs.
        const std::function<void()> hook = pollHook_;
        hook();
    }
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
}

HCURSOR HeadlessBackend::cursorOf(HWND top) const {
    auto it = cursors_.find(top);
    return it == cursors_.end() ? nullptr : it->second;
}

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

HeadlessBackend* headlessBackend() { return dynamic_cast<HeadlessBackend*>(&backend()); }

}  // namespace platform
