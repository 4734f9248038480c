// The frame's menu bar addressed by the module's own popup index, window
// cursors, text measurement in the toolkit font, the fixed font of a
// control, bitmap buttons and the paint callback of a window.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/gdi/gdi.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/drawing/logfont.h"

namespace {

// The module's popup m on the bar, or null when m is out of range (the last
// popups are Window and Help; a maximised child's system menu comes first).
HMENU modulePopup(int m, bool checkRange) {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar) return nullptr;
    const int count = GetMenuItemCount(bar);
    // The range check keeps callers off the popups at the end: without a maximised child, a bar of
    // 8 items accepts m from 0 to 5. Callers that pass false can reach those popups too.
    if (checkRange && (m < 0 || m > count - (tkMaximisedChild ? 5 : 3))) return nullptr;
    return GetSubMenu(bar, tkMaximisedChild ? m + 1 : m);
}

}  // namespace

// item is a position in the popup, so separators count. The result tells only whether the popup
// was found, not whether the item exists.
int tkEnableMenuItem(int popup, int item) {
    HMENU menu = modulePopup(popup, true);
    if (!menu) return 1;
    EnableMenuItem(menu, static_cast<UINT>(item), MF_BYPOSITION | MF_ENABLED);
    return 0;
}

int tkDisableMenuItem(int popup, int item) {
    HMENU menu = modulePopup(popup, true);
    if (!menu) return 1;
    EnableMenuItem(menu, static_cast<UINT>(item), MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
    return 0;
}

// The position is turned into a command id first, because the check mark is set through the bar,
// which searches its popups by command. The result is 0 even when there is no menu.
int tkCheckMenuItem(int popup, int item, int check) {
    HMENU menu = modulePopup(popup, false);
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!menu || !bar) return 0;
    const UINT id = GetMenuItemID(menu, item);
    CheckMenuItem(bar, id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    return 0;
}

// Puts the '&' before the first letter that matches the mnemonic in either case: "Save as" with
// 'A' becomes "S&ave as". If the letter does not occur, the result is 1 and the menu stays as it
// was.
int tkSetMenuItemText(int popup, int item, const char* text, char mnemonic) {
    if (!text) return 1;
    std::string marked(text);
    if (marked.size() > 258) marked.resize(258);
    const int wanted = std::tolower(static_cast<unsigned char>(mnemonic));
    std::size_t at = std::string::npos;
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(marked[i])) == wanted) {
            at = i;
            break;
        }
    if (at == std::string::npos) return 1;
    marked.insert(at, 1, '&');
    HMENU menu = modulePopup(popup, false);
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!menu || !bar) return 1;
    const UINT id = GetMenuItemID(menu, item);
    // The item keeps its id under the new text, so the command it sends does not change.
    ModifyMenuA(bar, id, MF_BYCOMMAND | MF_STRING, id, marked.c_str());
    return 0;
}

int tkLoadMainMenu(long module) {
    // With a maximised child the bar also carries that child's system menu, so the exchange is
    // left to tkSwapModuleMenu and the result is 0.
    if (tkMaximisedChild) {
        tkSwapModuleMenu(module);
        return 0;
    }
    char name[32];
    tkFormatMenuName(name, sizeof name, module);
    HMENU menu = LoadMenuA(tkInstance, name);
    if (!menu || !tkFrame) {
        // A menu that was not attached to a window is not freed along with one, so it must be
        // destroyed here.
        if (menu) DestroyMenu(menu);
        return 1;
    }
    // SetMenu does not destroy the bar it replaces, so the old handle has to be fetched before the
    // call.
    HMENU old = GetMenu(tkFrame);
    SetMenu(tkFrame, menu);
    if (old) {
        // Window and Help live as long as the frame: taken off, not destroyed.
        for (int pos = GetMenuItemCount(old) - 1; pos >= 0; --pos) {
            // Removing an item shifts those after it, so the loop counts down to keep the
            // positions still to be visited valid.
            HMENU sub = GetSubMenu(old, pos);
            if (sub && (sub == tkWindowPopup || sub == tkHelpPopup))
                RemoveMenu(old, static_cast<UINT>(pos), MF_BYPOSITION);
        }
        // DestroyMenu also destroys the popups still attached, which is why the two shared ones
        // had to come off first.
        DestroyMenu(old);
    }
    if (tkWindowPopup) AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tkWindowPopup), "&Window");
    if (tkHelpPopup) AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(tkHelpPopup), "&Help");
    // The popups were added after SetMenu, so the bar has to be drawn again to show them.
    DrawMenuBar(tkFrame);
    return 0;
}

// Types 4 to 9 index ownCursors from 0, so type 6 loads "ZOOMOUT". An unknown type, or a cursor
// missing from the resources, gives the arrow.
HCURSOR tkCursorOfType(int type) {
    static const char* const ownCursors[] = {"FORBIDDEN", "ZOOMIN", "ZOOMOUT", "PAN", "ROTATE", "KNIFE"};
    switch (type) {
        case 1: return LoadCursorA(nullptr, IDC_IBEAM);
        case 2: return LoadCursorA(nullptr, IDC_CROSS);
        case 3: return LoadCursorA(nullptr, IDC_WAIT);
        default: break;
    }
    if (type >= 4 && type <= 9) {
        if (HCURSOR own = LoadCursorA(tkInstance, ownCursors[type - 4])) return own;
    }
    return LoadCursorA(nullptr, IDC_ARROW);
}

// The cursor changes at once even when no window record is found; the record only keeps it for
// later.
int tkSetWindowCursor(int n, int control, int type) {
    WindowRecord* w = tkFindWindow(n, control == -1 ? 0 : 1, 1);
    HCURSOR cursor = tkCursorOfType(type);
    if (w) w->cursor = cursor;
    SetCursor(cursor);
    return 0;
}

int tkSetWindowsCursor(int type, int, const int* dialogs, int dialogCount, const int* windows, int windowCount) {
    HCURSOR cursor = tkCursorOfType(type);
    // The wait cursor appears before the lists are walked; other types appear only after every
    // record has been updated.
    if (type == 3) SetCursor(cursor);
    for (int pass = 0; pass < 2; ++pass) {
        const int* list = pass ? windows : dialogs;
        const int count = pass ? windowCount : dialogCount;
        // A null list is skipped whatever its count, and numbers without a window are passed over.
        for (int i = 0; list && i < count; ++i)
            if (WindowRecord* w = tkFindWindow(list[i], 1, 0)) w->cursor = cursor;
    }
    SetCursor(cursor);
    return 0;
}

namespace {

// The fallback font of text measurement: 10 pixels, normal weight.
LOGFONTA fallbackFont(bool arial) {
    LOGFONTA f{};
    // A negative height asks for the height of the characters rather than of the whole cell.
    f.lfHeight = -10;
    f.lfWeight = 400;
    f.lfCharSet = ANSI_CHARSET;
    f.lfOutPrecision = OUT_DEVICE_PRECIS;
    f.lfQuality = PROOF_QUALITY;
    f.lfPitchAndFamily = DEFAULT_PITCH | (arial ? FF_ROMAN : 0);
    if (arial) std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", "Arial");
    return f;
}

// The extent and metrics of a text in a memory context like the frame's.
bool measure(const char* text, const void* font, bool arialFallback, SIZE* extent, TEXTMETRICA* metrics) {
    LOGFONTA description{};
    const auto value = reinterpret_cast<std::uintptr_t>(font);
    // Null, 1 and 2 are markers for the toolkit font, not addresses. Any other value is read as a
    // pointer to a LOGFONTA, so it must really point to one.
    if (value == 1 || value == 2 || !font) {
        const void* chosen = tkGetToolkitFont();
        description = chosen ? *static_cast<const LOGFONTA*>(chosen) : fallbackFont(arialFallback);
    } else {
        description = *static_cast<const LOGFONTA*>(font);
    }
    HDC reference = tkFrame ? GetDC(tkFrame) : nullptr;
    // Without a frame the reference is null, and the memory context is then compatible with the
    // screen.
    HDC dc = CreateCompatibleDC(reference);
    if (reference) ReleaseDC(tkFrame, reference);
    if (!dc) return false;
    HFONT made = CreateFontIndirectA(&description);
    if (!made) {
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, made);
    const std::string s = text ? text : "";
    *extent = SIZE{};
    GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), extent);
    if (metrics) GetTextMetricsA(dc, metrics);
    // The old font goes back first, because a font still selected into a context must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(made);
    DeleteDC(dc);
    return true;
}

}  // namespace

// Each output may be null, and on failure none is written, so callers should preset them. An
// extent below 1 is reported as width 9, unlike in tkGetTextWidth.
int tkMeasureText(const char* text, const void* font, int* width, int* ascent, int* descent) {
    SIZE extent{};
    TEXTMETRICA metrics{};
    if (!measure(text, font, false, &extent, &metrics)) return 1;
    if (width) *width = extent.cx < 1 ? 9 : extent.cx;
    if (ascent) *ascent = metrics.tmAscent;
    if (descent) *descent = metrics.tmDescent;
    return 0;
}

int tkMeasureTextInFont(const char* text, FontValue font, int* width, int* ascent, int* descent) {
    if (const FontRecord* record = ouFontRecordOf(font)) {
        const LOGFONTA lf = ouLogFontOf(*record);
        return tkMeasureText(text, &lf, width, ascent, descent);
    }
    // A font value without a record is measured in the toolkit font, through the marker 1 that
    // measure recognises.
    return tkMeasureText(text, reinterpret_cast<const void*>(std::intptr_t{1}), width, ascent, descent);
}

// A result of 0 can mean either a failed measurement or a text without extent.
int tkGetTextWidth(const char* text, const void* font) {
    SIZE extent{};
    if (!measure(text, font, true, &extent, nullptr)) return 0;
    return extent.cx;
}

int tkSetControlFixedFont(int n, int id) {
    HWND control = tkGetControlHandle(n, id);
    if (!control) return 1;
    HFONT font = CreateFontA(12, 7, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DRAFT_QUALITY, FIXED_PITCH | FF_SWISS, "");
    // The final 1 asks the control to redraw at once in the new font.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    return 0;
}

int tkSetIconBitmap(int n, int id, int bitmap, int value1, int value2, int mode) {
    if (id == -1) return 1;
    ControlRecord* c = tkFindWindowControl(n, id, 1);
    if (!c) return 1;
    c->options |= mode ? 0x40000000u : 0x80000000u;
    // The two values travel in the minimum and maximum fields of the record, so a control set up
    // here cannot hold a range in them as well.
    c->minimum.i = value1;
    c->maximum.i = value2;
    c->bitmapNumber = bitmap;
    return tkSetIconButtonState(n, id, 1);
}

int tkSetIconButtonState(int n, int id, int up) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    ControlRecord* c = tkFindControl(w, id, 0);
    if (!w || !c) return 1;
    tkShowButtonBitmap(w, c, up);
    return 0;
}

int tkClearControlBitmap(int n, int id) {
    if (id == -1) return 1;
    ControlRecord* c = tkFindWindowControl(n, id, 0);
    if (!c) return 1;
    // Only a bitmap marked as owned is deleted; one that belongs elsewhere is merely forgotten.
    // Clearing the flag below keeps a second call from deleting again.
    if ((c->options & CO_OWNS_BITMAP) && c->bitmap) DeleteObject(c->bitmap);
    c->bitmap = nullptr;
    c->binding = 0;
    c->digits = 0;
    c->options &= ~CO_OWNS_BITMAP;
    if (c->window) {
        // The record is already reset when UpdateWindow forces the repaint, so the control is
        // painted without its bitmap.
        InvalidateRect(c->window, nullptr, TRUE);
        UpdateWindow(c->window);
    }
    return 0;
}

int tkSetWindowCallback(int n, void (*callback)()) {
    WindowRecord* w = tkFindWindow(n, 1, 1);
    // A callback can be set once per window: while one is in place, further calls return 1 and
    // leave it alone.
    if (!w || w->paintCallback) return 1;
    w->paintCallback = callback;
    return 0;
}
