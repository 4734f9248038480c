#include "harness.h"

#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"

int runProgram(const char* commandLine, std::function<void(int, char**)> body) {
    zuvtest::useHeadless();
    zuvtest::setProgramBody([body = std::move(body)](int argc, char** argv) {
        body(argc, argv);
        // As the program's own end does: the toolkit's records and windows
        // go before the frame and the classes, so the next test's program
        // can register them again.
        tkShutdownToolkit();
    });
    std::string line = commandLine ? commandLine : "";
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    zuvtest::setProgramBody(nullptr);
    // The program's end posts a quit for the system; in a test process the
    // next test's program would take it as its own end.
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
    return result;
}

void clickAt(HWND hwnd, int x, int y, int button) {
    zuvtest::injectButton(hwnd, x, y, button, true);
    zuvtest::injectButton(hwnd, x, y, button, false);
}

void clickCentre(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    clickAt(hwnd, r.right / 2, r.bottom / 2);
}

namespace {
bool clickRect(const RECT& r) { return zuvtest::injectClickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}); }
}  // namespace

bool clickMenuBar(HWND frame, int pos) {
    RECT r{};
    return platform::wmMenuItemScreenRect(frame, GetMenu(frame), pos, r) && clickRect(r);
}

bool clickOpenPopupItem(int pos) {
    std::vector<HMENU> open = platform::wmOpenPopupMenus();
    RECT r{};
    return !open.empty() && platform::wmMenuItemScreenRect(nullptr, open.back(), pos, r) && clickRect(r);
}

std::string windowTexts(HWND top) {
    std::string all = zuvtest::text(top);
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all += "|" + zuvtest::text(c);
    return all;
}

HWND topmostWindow() {
    for (HWND t : platform::wmTopLevelWindows())
        if (IsWindowVisible(t)) return t;
    return nullptr;
}

bool clickButtonIn(HWND top, const char* text) {
    for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (zuvtest::text(c) == text) {
            clickCentre(c);
            return true;
        }
    }
    return false;
}
