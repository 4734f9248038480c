#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

std::function<void(int argc, char** argv)> gProgramBody;

int zuvMain(int argc, char** argv) {
    if (gProgramBody) gProgramBody(argc, argv);
    return 0;
}

int runProgram(const char* commandLine, std::function<void(int, char**)> body) {
    gProgramBody = std::move(body);
    std::string line = commandLine ? commandLine : "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

Script::Script() {
    platform::setIdleHook([this]() -> bool {
        if (steps_.empty()) {
            // Nothing more will come: say so rather than hang.
            std::fprintf(stderr, "script: the program waits for input after the last step\n");
            std::fflush(stderr);
            ADD_FAILURE() << "the program waits for input after the last step";
            std::_Exit(3);
        }
        if (steps_.front()()) steps_.pop_front();
        return true;
    });
}

Script::~Script() { platform::setIdleHook(nullptr); }

Script& Script::then(std::function<void()> step) {
    steps_.push_back([step = std::move(step)] {
        step();
        return true;
    });
    return *this;
}

Script& Script::when(std::function<bool()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

namespace {

HWND topOf(HWND hwnd) {
    HWND top = hwnd;
    while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD) && GetParent(top)) top = GetParent(top);
    return top;
}

// A client point of hwnd relative to its top-level window's outer rectangle.
POINT inTop(HWND hwnd, int x, int y, HWND* top) {
    *top = topOf(hwnd);
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    RECT r{};
    GetWindowRect(*top, &r);
    return POINT{p.x - r.left, p.y - r.top};
}

void screenClick(HWND top, const RECT& screen) {
    RECT r{};
    GetWindowRect(top, &r);
    const int x = (screen.left + screen.right) / 2 - r.left;
    const int y = (screen.top + screen.bottom) / 2 - r.top;
    platform::wmInputMouseButton(top, x, y, platform::kButtonLeft, true);
    platform::wmInputMouseButton(top, x, y, platform::kButtonLeft, false);
}

}  // namespace

void pressAt(HWND hwnd, int x, int y, int button) {
    HWND top;
    POINT p = inTop(hwnd, x, y, &top);
    platform::wmInputMouseButton(top, p.x, p.y, button, true);
}

void releaseAt(HWND hwnd, int x, int y, int button) {
    HWND top;
    POINT p = inTop(hwnd, x, y, &top);
    platform::wmInputMouseButton(top, p.x, p.y, button, false);
}

void clickAt(HWND hwnd, int x, int y, int button) {
    pressAt(hwnd, x, y, button);
    releaseAt(hwnd, x, y, button);
}

void moveTo(HWND hwnd, int x, int y) {
    HWND top;
    POINT p = inTop(hwnd, x, y, &top);
    platform::wmInputMouseMove(top, p.x, p.y);
}

void keyDown(UINT vk) { platform::wmInputKey(vk, true); }
void keyUp(UINT vk) { platform::wmInputKey(vk, false); }
void tapKey(UINT vk) {
    keyDown(vk);
    keyUp(vk);
}

bool clickMenuBar(HWND frame, int pos) {
    RECT r{};
    if (!platform::wmMenuItemScreenRect(frame, GetMenu(frame), pos, r)) return false;
    screenClick(frame, r);
    return true;
}

bool clickOpenPopupItem(int pos) {
    std::vector<HMENU> open = platform::wmOpenPopupMenus();
    if (open.empty()) return false;
    RECT r{};
    if (!platform::wmMenuItemScreenRect(nullptr, open.back(), pos, r)) return false;
    HWND top = topmostWindow();
    if (!top) return false;
    screenClick(top, r);
    return true;
}

std::string windowTexts(HWND top) {
    std::string all;
    char buffer[512];
    GetWindowTextA(top, buffer, sizeof buffer);
    all += buffer;
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        GetWindowTextA(c, buffer, sizeof buffer);
        all += "|";
        all += buffer;
    }
    return all;
}

HWND topmostWindow() {
    std::vector<HWND> tops = platform::wmTopLevelWindows();
    for (HWND t : tops)
        if (IsWindowVisible(t)) return t;
    return nullptr;
}

bool pressButtonIn(HWND top, const char* text) {
    char buffer[256];
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        GetWindowTextA(c, buffer, sizeof buffer);
        if (std::string(buffer) == text) {
            RECT r{};
            GetClientRect(c, &r);
            clickAt(c, r.right / 2, r.bottom / 2);
            return true;
        }
    }
    return false;
}
