// Cursors and icons: the system's shapes and the program's images, the
// cursor shown now, and the pointer position.
#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/resource/templates.h"
#include "platform/window/window_internal.h"

struct PlatformCursor {
    int systemId = 0;  // IDC_* or IDI_* number; 0 for an image
    bool icon = false;
    const void* resource = nullptr;  // the resource it came from, for sharing
    const unsigned char* png = nullptr;
    std::size_t pngSize = 0;
    int hotX = 0;
    int hotY = 0;
};

namespace platform::wm {
namespace {

// Cursors and icons are shared and live as long as the program, as the
// resources they show do.
std::vector<std::unique_ptr<PlatformCursor>>& all() {
    static std::vector<std::unique_ptr<PlatformCursor>> v;
    return v;
}

bool known(HCURSOR c) {
    for (auto& p : all())
        if (p.get() == c) return true;
    return false;
}

HCURSOR shared(int systemId, bool icon) {
    for (auto& p : all())
        if (p->systemId == systemId && p->icon == icon && !p->resource) return p.get();
    auto c = std::make_unique<PlatformCursor>();
    c->systemId = systemId;
    c->icon = icon;
    all().push_back(std::move(c));
    return all().back().get();
}

bool systemCursorId(int id) {
    static const int ids[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643, 32644, 32645, 32646, 32648, 32650};
    for (int i : ids)
        if (i == id) return true;
    return false;
}

HCURSOR fromResource(HINSTANCE instance, LPCSTR name, bool icon) {
    const void* bytes = nullptr;
    std::size_t size = 0;
    HRSRC res = nullptr;
    if (!resourceBytes(instance, name, icon ? RT_ICON : RT_CURSOR, &bytes, &size, &res)) return nullptr;
    for (auto& p : all())
        if (p->resource == res) return p.get();
    auto c = std::make_unique<PlatformCursor>();
    c->icon = icon;
    c->resource = res;
    if (icon) {
        c->png = static_cast<const unsigned char*>(bytes);
        c->pngSize = size;
    } else {
        CursorTemplate t;
        if (!resParseCursor(bytes, size, t)) return nullptr;
        c->png = static_cast<const unsigned char*>(t.png);
        c->pngSize = t.pngSize;
        c->hotX = t.hotX;
        c->hotY = t.hotY;
    }
    all().push_back(std::move(c));
    return all().back().get();
}

}  // namespace

HCURSOR systemCursor(int id) { return systemCursorId(id) ? shared(id, false) : nullptr; }

void applyCursor() {
    auto& S = state();
    const HWND top = win(S.cursorTop) ? S.cursorTop : nullptr;
    if (top) backend().setNativeCursor(top, S.cursorShowCount >= 0 ? S.cursor : nullptr);
}

}  // namespace platform::wm

using namespace platform::wm;

// A null instance names the system's shapes by their numbers; any other name
// is looked for among the program's resources (a null module is the program).
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance && IS_INTRESOURCE(name)) {
        if (HCURSOR c = systemCursor(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)))) return c;
    }
    return fromResource(instance, name, false);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    if (!instance && IS_INTRESOURCE(name)) {
        const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        if (id >= 32512 && id <= 32517) return shared(id, true);
    }
    return fromResource(instance, name, true);
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& S = state();
    const HCURSOR old = S.cursor;
    if (cursor && !known(cursor)) return old;
    S.cursor = cursor;
    if (old != cursor) applyCursor();
    return old;
}

HCURSOR GetCursor() { return state().cursor; }

int ShowCursor(BOOL show) {
    auto& S = state();
    S.cursorShowCount += show ? 1 : -1;
    applyCursor();
    return S.cursorShowCount;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = state().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    auto& S = state();
    S.cursorPos = POINT{x, y};
    // The windows see the pointer arrive where it was put.
    RawInput r;
    r.kind = RawInput::Move;
    r.screen = S.cursorPos;
    r.time = now();
    S.input.push_back(r);
    return TRUE;
}

BOOL MessageBeep(UINT) {
    platform::backend().bell();
    return TRUE;
}

BOOL Beep(DWORD, DWORD) {
    platform::backend().bell();
    return TRUE;
}

namespace platform {

bool wmCursorImage(HCURSOR cursor, CursorImage& out) {
    if (!cursor || !known(cursor)) return false;
    out = CursorImage{};
    out.systemId = cursor->systemId;
    out.png = cursor->png;
    out.pngSize = cursor->pngSize;
    out.hotX = cursor->hotX;
    out.hotY = cursor->hotY;
    return true;
}

}  // namespace platform
