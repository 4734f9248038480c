// The styling pass over a dialog's controls, the status font and glyphs it
// shares among all styled dialogs, the state of radio groups, and small
// helpers (raised frames, system-colour brushes, saved captions).
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/system/profile.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/styling/control_styling_internal.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

HFONT gStatusFont;
HBITMAP gControlsBitmap;
int gUseCount;

constexpr const char* kSavedText = "Text";

void acquireStyleResources() {
    if (gUseCount++ > 0) return;
    if (!gStatusFont) gStatusFont = tkCreateStatusFont();
    if (!gControlsBitmap) gControlsBitmap = tkiLoadBitmap("CONTROLS");
}

void releaseStyleResources() {
    if (gUseCount <= 0) return;
    if (--gUseCount == 0) tkDeleteStyleResources();
}

int firstOf(const ControlRecord* group) { return (static_cast<std::uint32_t>(group->digits) >> 16) & 0xFFFF; }
int lastOf(const ControlRecord* group) { return group->digits & 0xFFFF; }

}  // namespace

// ---- Font and glyphs ------------------------------------------------------------------

HFONT tkCreateStatusFont() {
    int points = static_cast<int>(GetProfileIntA("Desktop", "StatusBarFaceHeight", 8));
    // A size no dialog could show (a damaged profile) falls back to the default.
    if (points < 1 || points > 72) points = 8;
    char face[50] = {};
    GetProfileStringA("Desktop", "StatusBarFaceName", "MS Sans Serif", face, sizeof face);
    if (!face[0]) std::snprintf(face, sizeof face, "%s", "MS Sans Serif");
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    if (dpi <= 0) dpi = 96;
    const int height = (dpi * points) / -72;
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

HFONT tkStatusFont() { return gStatusFont; }
HBITMAP tkControlsBitmap() { return gControlsBitmap; }
int tkStylingUseCount() { return gUseCount; }

void tkDeleteStyleResources() {
    if (gStatusFont) DeleteObject(gStatusFont);
    if (gControlsBitmap) DeleteObject(gControlsBitmap);
    gStatusFont = nullptr;
    gControlsBitmap = nullptr;
    // Gone for every user: the next one loads them again.
    gUseCount = 0;
}

void tkReleaseControlStyling(HWND) { releaseStyleResources(); }

// ---- The styling pass --------------------------------------------------------------------

int tkStyledClassIndex(HWND control, int toolkitEdit) {
    static const char* const kClasses[] = {"Button", "Edit", "Static", "ListBox", "ComboBox", "ComboLBox", "ScrollBar"};
    const std::string cls = tkiClassName(control);
    for (int i = 0; i < 7; ++i) {
        if (strcasecmp(cls.c_str(), kClasses[i]) != 0) continue;
        return (i == 1 && toolkitEdit) ? 7 : i;
    }
    return -1;
}

void tkStyleControl(HWND control, int setFont, int toolkitEdit) {
    const int index = tkStyledClassIndex(control, toolkitEdit);
    if (index < 0) return;
    if (setFont && gStatusFont) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(gStatusFont), 1);
    const LONG style = GetWindowLongA(control, GWL_STYLE) & 0xF;
    LRESULT (*procedure)(HWND, UINT, WPARAM, LPARAM) = nullptr;
    switch (index) {
        case 0:
            if (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON) procedure = tkPushButtonProc;
            else if (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX) procedure = tkCheckBoxProc;
            else if (style == BS_RADIOBUTTON || style == BS_3STATE || style == BS_AUTO3STATE ||
                     style == BS_AUTORADIOBUTTON)
                procedure = tkRadioButtonProc;
            else if (style == BS_GROUPBOX) procedure = tkGroupBoxProc;
            break;
        case 1:
            procedure = tkStyledEditProc;
            tkAlignEditToFont(control);
            break;
        case 7: procedure = tkToolkitEditProc; break;
        case 2:
            if (style == SS_LEFT) procedure = tkTextStaticProc;
            else if (style == SS_BLACKFRAME) procedure = tkFrameStaticProc;
            break;
        case 3: procedure = tkListBoxProc; break;
        case 4:
        case 5: procedure = tkComboBoxProc; break;
        case 6: procedure = tkScrollBarProc; break;
        default: break;
    }
    if (procedure) tkSubclassWindow(control, procedure);
}

void tkStyleDialogControls(HINSTANCE, HWND dialog, int setFont, int toolkitEdit) {
    if (!dialog) return;
    acquireStyleResources();
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        tkStyleControl(child, setFont, toolkitEdit);
}

void tkAlignEditToFont(HWND edit) {
    HWND parent = GetParent(edit);
    HDC dc = GetDC(nullptr);
    if (!parent || !dc) {
        if (dc) ReleaseDC(nullptr, dc);
        return;
    }
    TEXTMETRICA screen{}, status{};
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(dc, &screen);
    if (gStatusFont) SelectObject(dc, gStatusFont);
    GetTextMetricsA(dc, &status);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (!gStatusFont) return;
    const int shift = static_cast<int>((screen.tmHeight + screen.tmInternalLeading) -
                                       (status.tmHeight + status.tmInternalLeading)) / 3;
    RECT r{};
    GetWindowRect(edit, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    // The bottom edge stays; a field is never squeezed to nothing.
    if (shift == 0 || r.bottom - (r.top + shift) < 1) return;
    MoveWindow(edit, r.left, r.top + shift, r.right - r.left, r.bottom - r.top - shift, TRUE);
}

// ---- Radio groups ----------------------------------------------------------------------

void tkApplyRadioGroupState(HWND dialog, HWND clicked, ControlRecord* group) {
    if (!dialog || !group) return;
    WindowRecord* w = tkWindowFromHandle(dialog);
    const bool mixed = group->mixed == 2;
    for (int id = firstOf(group); id <= lastOf(group); ++id) {
        HWND b = GetDlgItem(dialog, id);
        if (!b) continue;
        // A group that left the mixed state, or never took part in it,
        // hands its state to each button, so none keeps showing mixed.
        if (ControlRecord* r = tkFindControl(w, id, mixed ? 1 : 0)) r->mixed = group->mixed;
        const bool check = mixed || b == clicked;
        SendMessageA(b, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
        InvalidateRect(b, nullptr, FALSE);
        UpdateWindow(b);
    }
}

// ---- Helpers --------------------------------------------------------------------------

void tkDrawRaisedFrame(HDC dc, const RECT* rect) {
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const RECT& r = *rect;
    tkiLine(dc, light, r.left, r.bottom - 1, r.left, r.top);
    tkiLine(dc, light, r.left, r.top, r.right - 1, r.top);
    tkiLine(dc, shadow, r.right - 1, r.top, r.right - 1, r.bottom - 1);
    tkiLine(dc, shadow, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
}

HBRUSH tkSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

int tkSaveText(HWND hwnd) {
    if (!hwnd) return 1;
    tkFreeSavedText(hwnd);
    auto* copy = new char[128]();
    GetWindowTextA(hwnd, copy, 128);
    if (!SetPropA(hwnd, kSavedText, copy)) {
        delete[] copy;
        return 1;
    }
    return 0;
}

int tkGetSavedText(HWND hwnd, char* buffer, int size) {
    const char* saved = hwnd ? static_cast<const char*>(GetPropA(hwnd, kSavedText)) : nullptr;
    if (!saved) return -1;
    if (buffer && size > 0) std::snprintf(buffer, static_cast<std::size_t>(size), "%s", saved);
    return static_cast<int>(std::strlen(saved));
}

void tkFreeSavedText(HWND hwnd) {
    if (!hwnd) return;
    delete[] static_cast<char*>(RemovePropA(hwnd, kSavedText));
}

// ---- Shared by the procedures ------------------------------------------------------------

ControlRecord* tkiStyledRecord(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    WindowRecord* w = parent ? tkWindowFromHandle(parent) : nullptr;
    return w ? tkFindControl(w, GetDlgCtrlID(hwnd), 0) : nullptr;
}

void tkiStyledHover(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    WindowRecord* w = parent ? tkWindowFromHandle(parent) : nullptr;
    if (!w || w->hoverControl == hwnd) return;
    w->hoverControl = hwnd;
    if (ControlRecord* c = tkFindControl(w, GetDlgCtrlID(hwnd), 0)) tkiStatus(1, c->helpText);
}

HBRUSH tkiStyledBackground(HWND hwnd, HDC dc) {
    HWND parent = GetParent(hwnd);
    LRESULT brush = parent ? SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                          reinterpret_cast<LPARAM>(hwnd))
                           : 0;
    return brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_BTNFACE);
}
