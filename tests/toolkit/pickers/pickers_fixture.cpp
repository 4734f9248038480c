#include "pickers_fixture.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/canvas.h"
#include "toolkit/draw.h"
#include "toolkit/pickers.h"
#include "toolkit/toolkit.h"

namespace {
std::function<void()> gBody;
}

int zuvMain(int, char**) {
    if (gBody) gBody();
    return 0;
}

void runPickers(const std::function<void()>& body) {
    zuvtest::useHeadless();
    gBody = [&body] {
        drInitialize();
        body();
    };
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gBody = nullptr;
}

HWND dialogItem(int n, int id) {
    HWND dialog = tkGetWindowHandle(n);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

std::function<bool()> whenShown(int n, std::function<void()> action) {
    return [n, action = std::move(action)] {
        if (!tkIsWindowShown(n)) return false;
        action();
        return true;
    };
}

void clickAt(int n, int id, int x, int y) {
    HWND h = dialogItem(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    zuvtest::injectButton(h, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(h, x, y, zuvtest::kLeft, false);
}

void clickItem(int n, int id) {
    HWND h = dialogItem(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    RECT r{};
    GetClientRect(h, &r);
    clickAt(n, id, r.right / 2, r.bottom / 2);
}

POINT swatchCentre(int n, int control, int swatch) {
    HWND h = dialogItem(n, control);
    RECT client{};
    if (h) GetClientRect(h, &client);
    RECT r{};
    apGetSwatchRect(client.right, client.bottom, swatch, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void clickSwatch(int n, int canvas, int swatch) {
    const POINT p = swatchCentre(n, canvas, swatch);
    clickAt(n, canvas, p.x, p.y);
}

// Check boxes and radio buttons of template dialogs report their press
// through the styled controls' press message, as a styled control does.
void chooseRadio(int n, int first, int last, int chosen) {
    for (int id = first; id <= last; ++id)
        SendMessageA(dialogItem(n, id), BM_SETCHECK, id == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(tkGetWindowHandle(n), TKM_PRESS, static_cast<WPARAM>(chosen),
                 reinterpret_cast<LPARAM>(dialogItem(n, chosen)));
}

void toggleCheck(int n, int id) {
    HWND box = dialogItem(n, id);
    const LRESULT now = SendMessageA(box, BM_GETCHECK, 0, 0);
    SendMessageA(box, BM_SETCHECK, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(tkGetWindowHandle(n), TKM_PRESS, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(box));
}

void typeInto(int n, int id, const std::string& text) {
    HWND edit = dialogItem(n, id);
    ASSERT_NE(edit, nullptr);
    HWND dialog = tkGetWindowHandle(n);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit));
    SetWindowTextA(edit, text.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
}

std::uint32_t canvasPixel(int n, int control, int x, int y) {
    Canvas* c = tkGetCanvas(n, control, 0x1000);
    if (!c || !c->dc) return 0xFFFFFFFF;
    const COLORREF p = GetPixel(c->dc, x, y);
    return (GetRValue(p) << 16) | (GetGValue(p) << 8) | GetBValue(p);
}

DisplayStyle lineStyle(int color, int width, int style) {
    DisplayStyle s;
    s.kind = dsLine;
    s.color = color;
    s.u.line.width = width;
    s.u.line.style = style;
    return s;
}
