// A window class that records every message it gets, for the window
// manager's tests. Each test runs in a process of its own, so the record and
// the registered classes start empty.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/window/window.h"

namespace wmtest {

struct Msg {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Msg>& log() {
    static std::vector<Msg> v;
    return v;
}

// Answers a message instead of the default procedure when it returns a value.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& handler() {
    static Handler h;
    return h;
}

inline LRESULT CALLBACK recordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    log().push_back(Msg{h, m, w, l});
    if (handler())
        if (auto r = handler()(h, m, w, l)) return *r;
    return DefWindowProcA(h, m, w, l);
}

inline void registerRecorder(const char* name = "Recorder", UINT style = CS_DBLCLKS, int extra = 0,
                             HBRUSH background = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(6))) {
    WNDCLASSA wc;
    wc.style = style;
    wc.lpfnWndProc = recordProc;
    wc.cbWndExtra = extra;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

inline HWND makeTop(const char* title = "Top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                    RECT r = RECT{100, 100, 500, 400}, const char* cls = "Recorder") {
    registerRecorder(cls);
    return CreateWindowExA(0, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           nullptr, nullptr);
}

inline HWND makeChild(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, const char* cls = "Recorder") {
    registerRecorder(cls);
    return CreateWindowExA(0, cls, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

// The messages one window got, in order (all windows for a null handle).
inline std::vector<UINT> messagesOf(HWND h) {
    std::vector<UINT> out;
    for (const Msg& m : log())
        if (!h || m.hwnd == h) out.push_back(m.msg);
    return out;
}

inline bool got(HWND h, UINT msg) {
    const auto v = messagesOf(h);
    return std::find(v.begin(), v.end(), msg) != v.end();
}

inline std::vector<Msg> find(HWND h, UINT msg) {
    std::vector<Msg> out;
    for (const Msg& m : log())
        if ((!h || m.hwnd == h) && m.msg == msg) out.push_back(m);
    return out;
}

// Position of the first `msg` to `h` in the record at or after `from`; -1 when none.
inline int indexOf(HWND h, UINT msg, int from = 0) {
    for (int i = std::max(from, 0); i < static_cast<int>(log().size()); ++i)
        if (log()[static_cast<std::size_t>(i)].msg == msg && (!h || log()[static_cast<std::size_t>(i)].hwnd == h)) return i;
    return -1;
}

inline void clearLog() { log().clear(); }

// The first parameters of the WM_COMMAND messages a window got.
inline std::vector<WPARAM> commands(HWND h) {
    std::vector<WPARAM> out;
    for (const Msg& m : find(h, WM_COMMAND)) out.push_back(m.wParam);
    return out;
}

}  // namespace wmtest
