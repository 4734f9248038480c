#include "support/dialog_driver.h"

#include <gtest/gtest.h>

#include "platform/controls/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "platform/gdi/gdi.h"

namespace zuvtest {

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
    injectButton(h, x, y, kLeft, true);
    injectButton(h, x, y, kLeft, false);
}

void clickItem(int n, int id) {
    HWND h = dialogItem(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    RECT r{};
    GetClientRect(h, &r);
    clickAt(n, id, r.right / 2, r.bottom / 2);
}

void clickSwatch(int n, int canvas, int swatch) {
    RECT client{};
    if (HWND h = dialogItem(n, canvas)) GetClientRect(h, &client);
    RECT r{};
    apGetSwatchRect(client.right, client.bottom, swatch, &r);
    clickAt(n, canvas, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

namespace {

// An event queued from a script step waits for the loop's next message:
// an empty one wakes it.
void wake(int n) { PostMessageA(tkGetWindowHandle(n), WM_NULL, 0, 0); }

void pressed(int n, int id) {
    SendMessageA(tkGetWindowHandle(n), TKM_PRESS, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(dialogItem(n, id)));
    wake(n);
}

}  // namespace

void chooseRadio(int n, int first, int last, int chosen) {
    for (int id = first; id <= last; ++id)
        SendMessageA(dialogItem(n, id), BM_SETCHECK, id == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
    pressed(n, chosen);
}

bool runDialogScript(const std::function<bool()>& dialog, std::vector<std::function<bool()>> steps) {
    bool result = false;
    runInToolkit([&] {
        IdleScript script(std::move(steps));
        result = dialog();
        EXPECT_TRUE(script.finished());
    });
    return result;
}

void pickListRow(int n, int id, int row) {
    HWND list = dialogItem(n, id);
    HWND dialog = tkGetWindowHandle(n);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PostMessageA(dialog, WM_NULL, 0, 0);
}

void toggleCheck(int n, int id) {
    HWND box = dialogItem(n, id);
    const LRESULT now = SendMessageA(box, BM_GETCHECK, 0, 0);
    SendMessageA(box, BM_SETCHECK, now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    pressed(n, id);
}

void typeInto(int n, int id, const std::string& text) {
    HWND edit = dialogItem(n, id);
    ASSERT_NE(edit, nullptr) << "dialog " << n << " edit " << id;
    HWND dialog = tkGetWindowHandle(n);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_SETFOCUS), reinterpret_cast<LPARAM>(edit));
    SetWindowTextA(edit, text.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    wake(n);
}

std::uint32_t canvasPixel(int n, int control, int x, int y) {
    Canvas* c = tkGetCanvas(n, control, 0x1000);
    if (!c || !c->dc) return 0xFFFFFFFF;
    const COLORREF p = GetPixel(c->dc, x, y);
    return (GetRValue(p) << 16) | (GetGValue(p) << 8) | GetBValue(p);
}

std::vector<std::string> listRows(int n, int id) {
    int count = 0;
    char (*texts)[255] = nullptr;
    tkGetListBoxStrings(n, id, &count, &texts);
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.emplace_back(texts[k]);
    delete[] texts;
    return out;
}

HWND fontDialog() {
    HWND d = findWindow(nullptr, "Font");
    return d && visible(d) && GetDlgItem(d, kFontDlgFaces) ? d : nullptr;
}

bool answerFontDialog(const std::string& face, int style, const std::string& size) {
    HWND d = fontDialog();
    if (!d) return false;
    SetWindowTextA(GetDlgItem(d, kFontDlgFace), face.c_str());
    SendDlgItemMessageA(d, kFontDlgStyles, LB_SETCURSEL, static_cast<WPARAM>(style), 0);
    SetWindowTextA(GetDlgItem(d, kFontDlgSize), size.c_str());
    HWND ok = GetDlgItem(d, IDOK);
    RECT r{};
    GetClientRect(ok, &r);
    injectButton(ok, r.right / 2, r.bottom / 2, kLeft, true);
    injectButton(ok, r.right / 2, r.bottom / 2, kLeft, false);
    return true;
}

}  // namespace zuvtest
