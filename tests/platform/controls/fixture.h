// A parent window that records what its controls tell it, for the control
// and dialog tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/window/input.h"
#include "support/headless.h"

namespace ctltest {

struct Note {
    UINT msg;     // WM_COMMAND, WM_HSCROLL or WM_VSCROLL
    int id;       // control id (command) or 0
    WORD code;    // notification or scroll code
    int pos;      // scroll position (thumb codes)
    HWND from;    // lParam
};

inline std::vector<Note>& notes() {
    static std::vector<Note> n;
    return n;
}

// Extra answers of the parent for a test (colour messages, say).
inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>& parentHook() {
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> f;
    return f;
}

inline LRESULT parentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (parentHook())
        if (auto r = parentHook()(h, m, w, l)) return *r;
    if (m == WM_COMMAND) {
        notes().push_back({m, LOWORD(w), HIWORD(w), 0, reinterpret_cast<HWND>(l)});
        return 0;
    }
    if (m == WM_HSCROLL || m == WM_VSCROLL) {
        notes().push_back({m, 0, LOWORD(w), static_cast<SHORT>(HIWORD(w)), reinterpret_cast<HWND>(l)});
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

inline void setUp() {
    zuvtest::useHeadless();
    platform::ctlRegisterClasses();
    static bool registered = false;
    if (!registered) {
        registered = true;
        WNDCLASSA wc;
        wc.lpfnWndProc = parentProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_3DFACE + 1));
        wc.lpszClassName = "CtlTestParent";
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
    }
    notes().clear();
    parentHook() = nullptr;
}

// A shown top-level window to put controls on.
inline HWND makeParent(int w = 420, int h = 320) {
    HWND p = CreateWindowExA(0, "CtlTestParent", "Controls", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40,
                             w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(p);
    SendMessageA(p, WM_SETFONT, 0, 0);
    zuvtest::pumpUntilIdle();
    return p;
}

inline HWND makeControl(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                        int id, DWORD exStyle = 0) {
    HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_TRUE(c) << cls;
    zuvtest::pumpUntilIdle();
    return c;
}

// The notifications one control sent, in order.
inline std::vector<WORD> codesFrom(int id) {
    std::vector<WORD> out;
    for (const Note& n : notes())
        if (n.msg == WM_COMMAND && n.id == id) out.push_back(n.code);
    return out;
}

inline int countCode(int id, WORD code) {
    int k = 0;
    for (WORD c : codesFrom(id)) k += c == code;
    return k;
}

inline std::string textOf(HWND h) { return zuvtest::text(h); }

// Input for a program that runs its own loop (a modal dialog, a message
// box): only queued, so that the loop itself (and its dialog keyboard)
// takes it. The driver's key() and click() would pump it past that loop.
inline void injectKey(UINT vk, unsigned mods = 0) {
    if (mods & zuvtest::kShift) platform::wmInputKey(VK_SHIFT, true);
    if (mods & zuvtest::kCtrl) platform::wmInputKey(VK_CONTROL, true);
    if (mods & zuvtest::kAlt) platform::wmInputKey(VK_MENU, true);
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
    if (mods & zuvtest::kAlt) platform::wmInputKey(VK_MENU, false);
    if (mods & zuvtest::kCtrl) platform::wmInputKey(VK_CONTROL, false);
    if (mods & zuvtest::kShift) platform::wmInputKey(VK_SHIFT, false);
}

inline void injectText(const std::string& text) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') injectKey(static_cast<UINT>(c - 'a' + 'A'));
        else if (c >= 'A' && c <= 'Z') injectKey(static_cast<UINT>(c), zuvtest::kShift);
        else if (c >= '0' && c <= '9') injectKey(static_cast<UINT>(c));
        else if (c == ' ') injectKey(VK_SPACE);
        else if (c == '.') injectKey(VK_OEM_PERIOD);
        else if (c == '*') injectKey('8', zuvtest::kShift);
        else if (c == '/') injectKey(VK_OEM_2);
        else if (c == '_') injectKey(VK_OEM_MINUS, zuvtest::kShift);
        else if (c == '-') injectKey(VK_OEM_MINUS);
        else if (c == ';') injectKey(VK_OEM_1);
        else ADD_FAILURE() << "injectText: no key for " << c;
    }
}

inline void injectClick(HWND w, int x, int y) {
    zuvtest::injectButton(w, x, y, zuvtest::kLeft, true);
    zuvtest::injectButton(w, x, y, zuvtest::kLeft, false);
}

// The middle of a control, clicked.
inline void injectClickCentre(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    injectClick(w, r.right / 2, r.bottom / 2);
}

}  // namespace ctltest
