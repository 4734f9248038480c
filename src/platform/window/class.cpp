// Window classes: registration, lookup, class longs, and the classes the
// layer itself provides.
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/window/window_internal.h"

namespace platform::wm {

std::string lowerCase(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

WindowClass* findClass(LPCSTR name) {
    if (!name) return nullptr;
    auto& S = state();
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (auto& c : S.classes)
            if (c->atom == atom) return c.get();
        return nullptr;
    }
    const std::string key = lowerCase(name);
    for (auto& c : S.classes)
        if (c->key == key) return c.get();
    return nullptr;
}

// The classes every program finds registered. The standard controls
// ("Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar") join this
// list when they exist.
void ensureSystemClasses() {
    auto& S = state();
    if (S.systemClassesRegistered) return;
    S.systemClassesRegistered = true;
    registerMdiClientClass();
    registerMenuPopupClass();
    // The standard controls belong to the controls layer; every program gets
    // them as soon as it registers or creates its first window.
    platform::ctlRegisterClasses();
}

namespace {

constexpr ATOM kFirstClassAtom = 0xC000;

// An atom no registered class holds, searched from the one after the last
// handed out; 0 when all of them are held.
ATOM freeClassAtom() {
    auto& S = state();
    std::vector<bool> held(0x10000 - kFirstClassAtom, false);
    for (const auto& c : S.classes)
        if (c->atom >= kFirstClassAtom) held[c->atom - kFirstClassAtom] = true;
    const std::size_t count = held.size();
    const std::size_t start = S.nextAtom >= kFirstClassAtom ? S.nextAtom - kFirstClassAtom : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = (start + i) % count;
        if (!held[at]) {
            const ATOM atom = static_cast<ATOM>(kFirstClassAtom + at);
            S.nextAtom = static_cast<ATOM>(at + 1 < count ? atom + 1 : kFirstClassAtom);
            return atom;
        }
    }
    return 0;
}

ATOM registerClass(const WNDCLASSEXA& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) return 0;
    if (IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName) return 0;
    if (wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 4096 || wc.cbWndExtra > 4096) return 0;
    ensureSystemClasses();
    if (findClass(wc.lpszClassName)) return 0;
    auto& S = state();
    // Class atoms come from 0xC000..0xFFFF, and one an unregistered class
    // gave back is taken again: handing out each only once, a session that
    // registers and unregisters classes (every program start does) ran out
    // after some thousand starts, the counter wrapped to 0 and every later
    // registration failed.
    const ATOM atom = freeClassAtom();
    if (atom == 0) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->key = lowerCase(c->name);
    c->atom = atom;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->wndExtra = wc.cbWndExtra;
    c->classExtra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSmall = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        c->hasMenuName = true;
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuName = "#" + std::to_string(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName));
        else
            c->menuName = wc.lpszMenuName;
    }
    S.classes.push_back(std::move(c));
    return atom;
}

}  // namespace
}  // namespace platform::wm

using namespace platform::wm;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc) return 0;
    WNDCLASSEXA ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return registerClass(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) return 0;
    return registerClass(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    WindowClass* c = findClass(className);
    // A class with windows stays: its windows still run its procedure.
    if (!c || c->liveWindows > 0) return FALSE;
    auto& classes = state().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if (it->get() == c) {
            classes.erase(it);
            return TRUE;
        }
    return FALSE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    ensureSystemClasses();
    WindowClass* c = findClass(className);
    if (!c) return FALSE;
    if (out) {
        out->style = c->style;
        out->lpfnWndProc = c->proc;
        out->cbClsExtra = static_cast<int>(c->classExtra.size());
        out->cbWndExtra = c->wndExtra;
        out->hInstance = c->instance;
        out->hIcon = c->icon;
        out->hCursor = c->cursor;
        out->hbrBackground = c->background;
        out->lpszMenuName = c->hasMenuName ? c->menuName.c_str() : nullptr;
        out->lpszClassName = c->name.c_str();
    }
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = win(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    const std::string& n = w->cls->name;
    const int len = static_cast<int>(n.size()) < size - 1 ? static_cast<int>(n.size()) : size - 1;
    std::memcpy(buffer, n.data(), static_cast<std::size_t>(len));
    buffer[len] = 0;
    return len;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > c->classExtra.size()) return 0;
        ULONG_PTR v = 0;
        std::memcpy(&v, c->classExtra.data() + index, sizeof v);
        return v;
    }
    switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA: return c->classExtra.size();
    case GCLP_MENUNAME: return c->hasMenuName ? reinterpret_cast<ULONG_PTR>(c->menuName.c_str()) : 0;
    default: return 0;
    }
}

DWORD GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    WindowClass* c = w->cls;
    const ULONG_PTR old = GetClassLongPtrA(hwnd, index);
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > c->classExtra.size()) return 0;
        std::memcpy(c->classExtra.data() + index, &value, sizeof value);
        return old;
    }
    switch (index) {
    case GCLP_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON:
        c->icon = reinterpret_cast<HICON>(value);
        // Captions show the class icon: redraw every window of the class.
        for (auto& [key, other] : state().windows)
            if (other->cls == c) other->ncDirty = true;
        break;
    case GCLP_HICONSM: c->iconSmall = reinterpret_cast<HICON>(value); break;
    case GCLP_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default: return 0;
    }
    return old;
}
