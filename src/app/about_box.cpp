// The about box (dialog 161): the program's picture, version and build date.
#include <string>

#include "app/shell.h"
#include "foundation/version.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kAboutBox = 161;

// The template's text of a control with its one "%s" filled in.
std::string filled(const std::string& pattern, const char* value) {
    const std::size_t at = pattern.find("%s");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

std::string controlText(int id) {
    char text[256] = {};
    if (HWND h = tkGetControlHandle(kAboutBox, id)) GetWindowTextA(h, text, sizeof text);
    return text;
}

}  // namespace

void gsAboutBox() {
    tkSetIconBitmap(kAboutBox, 100, 150, -9999, -9999, 0);
    tkSetText(kAboutBox, 33, filled(controlText(33), kVersion).c_str());
    tkSetText(kAboutBox, 34, filled(controlText(34), __DATE__).c_str());
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int n = kAboutBox;
        // Continue, Enter and Escape (and the close box) all end the box.
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER || code == EV_CANCEL || code == EV_ESCAPE || code == EV_CLOSE) break;
    }
    tkCloseWindow(kAboutBox);
    tkRequestRedraw(0);
}
