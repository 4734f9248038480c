#include "support/program_body.h"

#include <cstdio>
#include <vector>

#include "support/dialog_driver.h"

#include "app/wiring.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace zuvtest {

namespace {

const char* const* toolkitClasses() {
    static const char* const classes[] = {tkMainWndCls,       tkGraphicWndCls,    tkTopGraphicWndCls, tkMdiGraphicWndCls,
                                          tkMdiDialogCls,     tkGraphicButtonCls, tkIconButtonCls,    tkColorButtonCls,
                                          tkCustomDialogCls,  tkCanvasWndCls,     tkRadioGroupCls,    tkSpreadSheetCls,
                                          nullptr};
    return classes;
}

// The windows of the toolkit's own classes open now, at any depth, each
// before its children.
std::vector<HWND> toolkitWindows() {
    std::vector<HWND> all;
    EnumChildWindows(
        nullptr,
        [](HWND h, LPARAM list) -> BOOL {
            for (const char* const* name = toolkitClasses(); *name; ++name)
                if (tkiClassIs(h, *name)) {
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
                    break;
                }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// A program starts in a process with no window of its classes open. One an
// earlier test left open (its program ended, the window did not) keeps its
// class registered, and the next start could not register the toolkit's
// classes again ("Cannot register classes."): it goes, named, and the
// classes with it.
void closeWindowsLeftOpen() {
    const std::vector<HWND> left = toolkitWindows();
    if (left.empty()) return;
    for (HWND h : left) {
        if (!IsWindow(h)) continue;  // went with a window before it
        char title[256] = {}, kind[256] = {}, top[256] = {};
        GetWindowTextA(h, title, sizeof title);
        GetClassNameA(h, kind, sizeof kind);
        HWND root = h;
        while (GetParent(root)) root = GetParent(root);
        GetWindowTextA(root, top, sizeof top);
        std::fprintf(stderr, "a window left open before this program started goes: \"%s\" (%s) in \"%s\"\n", title,
                     kind, top);
        DestroyWindow(h);
    }
    tkUnregisterClasses();
}

}  // namespace

void runAsProgram(const std::function<void()>& body) {
    useHeadless();
    closeWindowsLeftOpen();
    setProgramBody([&body](int, char**) {
        drInitialize();
        zuvConnectSubsystems();
        body();
        // As the program's own end does: the toolkit's records and the
        // drawing layer go, so the next test's program starts afresh.
        drShutdown();
    });
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    setProgramBody(nullptr);
    // The program's end posts a quit for the system; in a test process the
    // next test's program would take it as its own end.
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Kept with runAsProgram rather than with the dialog helpers.
void runInToolkit(const std::function<void()>& body) { runAsProgram(body); }

}  // namespace zuvtest
