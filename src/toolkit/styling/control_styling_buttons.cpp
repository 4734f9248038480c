// Restyled buttons: check boxes and radio buttons drawn from the "CONTROLS"
// glyphs with the mixed state, group boxes with a raised frame, and push
// buttons that only report their help text.
#include <algorithm>
#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/look.h"
#include "platform/gdi/gdi.h"
#include "toolkit/styling/control_styling.h"
#include "toolkit/styling/control_styling_internal.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/toolkit_paint.h"

namespace {

constexpr int kCell = 13;
constexpr WORD kCheckBit = 0x1;
constexpr COLORREF kGreyText = RGB(128, 128, 128);

// One check box or radio button holds the mouse at a time.
bool gPressedInside;
bool gCapturing;
// The button that Space went down on.
HWND gSpaceButton;
// The radio group control of the radio button that last got the focus.
HWND gCurrentRadioGroup;

DWORD buttonStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 0xF; }
bool radioRow(HWND hwnd) {
    const DWORD s = buttonStyle(hwnd);
    return s == BS_RADIOBUTTON || s == BS_AUTORADIOBUTTON;
}
WORD checkWord(HWND hwnd) { return GetWindowWord(hwnd, 0); }
void setCheckBit(HWND hwnd, bool on) {
    const WORD w = checkWord(hwnd);
    SetWindowWord(hwnd, 0, static_cast<WORD>((w & ~static_cast<WORD>(BST_CHECKED | BST_INDETERMINATE)) | (on ? kCheckBit : 0)));
}
bool shiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

bool pointInside(HWND hwnd, LPARAM lParam) {
    RECT client = tkiClientRect(hwnd);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// The state a button shows: disabled, mixed, or its check bit.
int shownState(HWND hwnd, bool radio) {
    const ControlRecord* c = tkiStyledRecord(hwnd);
    const bool checked = (checkWord(hwnd) & kCheckBit) != 0;
    if ((c && c->disabled) || !IsWindowEnabled(hwnd)) return checked ? 3 : 2;
    if (c && c->mixed == 2) return radio ? 0 : 4;
    return checked ? 1 : 0;
}

bool pressedNow(HWND hwnd) { return gCapturing && gPressedInside && GetCapture() == hwnd; }

// The glyph from the strip; without the strip the window layer's own.
void drawGlyph(HDC dc, int x, int y, bool radioGlyph, int state, bool pressed) {
    if (HBITMAP strip = tkControlsBitmap()) {
        const int column = state == 4 ? 8 : 2 * state + (pressed ? 1 : 0);
        HDC source = CreateCompatibleDC(dc);
        if (source) {
            HGDIOBJ old = SelectObject(source, strip);
            BitBlt(dc, x, y, kCell, kCell, source, column * kCell, radioGlyph ? kCell : 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
            return;
        }
    }
    const bool disabled = state == 2 || state == 3;
    const bool checked = state == 1 || state == 3;
    if (radioGlyph)
        platform::ctl::drawRadioGlyph(dc, x, y, checked, pressed, disabled);
    else
        platform::ctl::drawCheckGlyph(dc, x, y, state == 4 ? 2 : (checked ? 1 : 0), pressed, disabled);
}

void drawButton(HWND hwnd, HDC dc, int state, bool pressed) {
    const RECT client = tkiClientRect(hwnd);
    FillRect(dc, &client, tkiStyledBackground(hwnd, dc));
    const bool leftText = (GetWindowLongA(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
    const int gy = client.top + (client.bottom - client.top - kCell) / 2;
    const int gx = leftText ? client.right - kCell : client.left;
    drawGlyph(dc, gx, gy, radioRow(hwnd), state, pressed);

    char text[256] = {};
    const int length = GetWindowTextA(hwnd, text, sizeof text);
    if (length <= 0) return;
    HFONT font = tkStatusFont();
    if (!font) font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_BTNTEXT) : kGreyText);
    RECT area = client;
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (leftText) {
        area.right -= 19;
        format |= DT_RIGHT;
    } else {
        area.left += 18;
        format |= DT_LEFT;
    }
    DrawTextA(dc, text, length, &area, format);
    if (checkWord(hwnd) & BST_FOCUS) {
        // The focus mark around the caption, so that the keyboard user
        // sees which button Space acts on.
        RECT size{0, 0, 0, 0};
        DrawTextA(dc, text, length, &size, DT_SINGLELINE | DT_CALCRECT);
        const int w = size.right - size.left, h = size.bottom - size.top;
        RECT focus{};
        focus.top = area.top + (area.bottom - area.top - h) / 2 - 1;
        focus.bottom = focus.top + h + 2;
        focus.left = leftText ? area.right - w - 1 : area.left - 1;
        focus.right = focus.left + w + 2;
        focus.left = std::max(focus.left, client.left);
        focus.right = std::min(focus.right, client.right);
        DrawFocusRect(dc, &focus);
    }
    if (oldFont) SelectObject(dc, oldFont);
}

void redrawButton(HWND hwnd, bool radio) { tkDrawCheckGlyph(hwnd, shownState(hwnd, radio), pressedNow(hwnd) ? 1 : 0); }

// The record of the current radio group, when it is this button's.
ControlRecord* currentGroupFor(HWND button) {
    HWND group = gCurrentRadioGroup;
    if (!group || !IsWindow(group) || GetParent(group) != GetParent(button)) group = tkiRadioGroupOf(button);
    if (!group) return nullptr;
    ControlRecord* g = tkiStyledRecord(group);
    if (!g || g->kind != CK_RADIOGROUP) return nullptr;
    const int id = GetDlgCtrlID(button);
    const int first = (static_cast<std::uint32_t>(g->digits) >> 16) & 0xFFFF, last = g->digits & 0xFFFF;
    return id >= first && id <= last ? g : nullptr;
}

void reportClick(HWND hwnd) {
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, TKM_PRESS, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(hwnd));
}

// A click on a check box: out of the mixed state checked, into it with
// Shift, else the check toggles.
void clickCheckBox(HWND hwnd, bool shift) {
    ControlRecord* c = tkiStyledRecord(hwnd);
    bool checked = (checkWord(hwnd) & kCheckBit) != 0;
    if (c && c->mixed == 2) {
        c->mixed = 1;
        checked = true;
    } else if (c && c->mixed == 1 && shift) {
        c->mixed = 2;
        checked = true;
    } else {
        checked = !checked;
    }
    setCheckBit(hwnd, checked);
    reportClick(hwnd);
    if (IsWindow(hwnd)) redrawButton(hwnd, false);
}

// A click on a radio button: the group leaves the mixed state with this
// button checked, or enters it with Shift.
void clickRadioButton(HWND hwnd, bool shift) {
    ControlRecord* g = currentGroupFor(hwnd);
    if (g && g->mixed == 1 && shift) {
        g->mixed = 2;
    } else if (g && g->mixed == 2) {
        g->mixed = 1;
    }
    if (g) {
        tkApplyRadioGroupState(GetParent(hwnd), hwnd, g);
    } else {
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        redrawButton(hwnd, true);
    }
    reportClick(hwnd);
}

void clickButton(HWND hwnd, bool radio, bool shift) {
    if (radio)
        clickRadioButton(hwnd, shift);
    else
        clickCheckBox(hwnd, shift);
}

// What check boxes and radio buttons share: pressing, tracking, releasing,
// Space, painting. True when the message was handled.
bool commonButtonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool radio, LRESULT& result) {
    result = 0;
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) drawButton(hwnd, dc, shownState(hwnd, radio), pressedNow(hwnd));
            EndPaint(hwnd, &ps);
            return true;
        }
        case WM_ERASEBKGND: result = 1; return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The double click is no notification of its own: a quick
            // second click is a click like the first.
            SetFocus(hwnd);
            if (!IsWindow(hwnd)) return true;
            gPressedInside = true;
            gCapturing = true;
            SetCapture(hwnd);
            redrawButton(hwnd, radio);
            return true;
        case WM_MOUSEMOVE:
            tkiStyledHover(hwnd);
            if (gCapturing && GetCapture() == hwnd) {
                const bool inside = pointInside(hwnd, lParam);
                if (inside != gPressedInside) {
                    gPressedInside = inside;
                    redrawButton(hwnd, radio);
                }
            }
            return true;
        case WM_LBUTTONUP: {
            const bool mine = gCapturing && GetCapture() == hwnd;
            gCapturing = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            if (!mine || !gPressedInside) {
                gPressedInside = false;
                if (IsWindow(hwnd)) redrawButton(hwnd, radio);
                return true;
            }
            gPressedInside = false;
            clickButton(hwnd, radio, shiftHeld());
            return true;
        }
        case WM_CAPTURECHANGED:
            if (gCapturing && reinterpret_cast<HWND>(lParam) != hwnd) {
                gCapturing = false;
                gPressedInside = false;
                redrawButton(hwnd, radio);
            }
            return true;
        case WM_KEYDOWN:
            if (wParam != VK_SPACE) return false;
            if (!(lParam & 0x40000000)) {
                gSpaceButton = hwnd;
                tkDrawCheckGlyph(hwnd, shownState(hwnd, radio), 1);
            }
            return true;
        case WM_KEYUP:
            if (wParam != VK_SPACE || gSpaceButton != hwnd) return false;
            gSpaceButton = nullptr;
            clickButton(hwnd, radio, shiftHeld());
            return true;
        case WM_CHAR: return wParam == ' ';
        case WM_KILLFOCUS:
            if (gSpaceButton == hwnd) gSpaceButton = nullptr;
            return false;
        case BM_CLICK:
            // The dialog manager's click (arrows in a group, mnemonics).
            if (IsWindowEnabled(hwnd)) clickButton(hwnd, radio, false);
            return true;
        default: return false;
    }
}

}  // namespace

void tkDrawCheckGlyph(HWND hwnd, int state, int flags) {
    if (!hwnd) return;
    if (flags & 2) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc) drawButton(hwnd, dc, state, (flags & 1) != 0);
        EndPaint(hwnd, &ps);
        return;
    }
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    drawButton(hwnd, dc, state, (flags & 1) != 0);
    ReleaseDC(hwnd, dc);
}

LRESULT tkPushButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE) tkiStyledHover(hwnd);
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEMOVE) tkiStyledHover(hwnd);
    return tkCallOriginalProc(hwnd, msg, wParam, lParam);
}

LRESULT tkCheckBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (commonButtonMessage(hwnd, msg, wParam, lParam, false, result)) return result;
    switch (msg) {
        case BM_GETCHECK: return checkWord(hwnd) & kCheckBit;
        case BM_SETCHECK:
            // Any set check value is a check: a flag byte of 2 must not
            // read back as 0.
            setCheckBit(hwnd, (wParam & 3) != 0);
            redrawButton(hwnd, false);
            return 0;
        case WM_ENABLE:
            redrawButton(hwnd, false);
            return 0;
        default: return tkCallOriginalProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT tkRadioButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (commonButtonMessage(hwnd, msg, wParam, lParam, true, result)) return result;
    switch (msg) {
        case WM_SETFOCUS:
            if (HWND group = tkiRadioGroupOf(hwnd)) gCurrentRadioGroup = group;
            return tkCallOriginalProc(hwnd, msg, wParam, lParam);
        case BM_SETCHECK:
            tkCallOriginalProc(hwnd, msg, wParam, lParam);
            redrawButton(hwnd, true);
            return 0;
        case WM_SETFONT: return 0;  // the status font stays
        case WM_ENABLE:
            SetWindowWord(hwnd, 0, static_cast<WORD>(checkWord(hwnd) & ~static_cast<WORD>(BST_INDETERMINATE)));
            redrawButton(hwnd, true);
            return 0;
        default: return tkCallOriginalProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT tkGroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return tkCallOriginalProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return 0;
    }
    const RECT client = tkiClientRect(hwnd);
    FillRect(dc, &client, tkiStyledBackground(hwnd, dc));
    HFONT font = tkStatusFont();
    if (!font) font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SIZE yy{};
    GetTextExtentPoint32A(dc, "Yy", 2, &yy);
    char caption[256] = {};
    GetWindowTextA(hwnd, caption, sizeof caption);
    std::string text = caption;
    RECT frame = client;
    frame.top += yy.cy / 2;
    tkDrawRaisedFrame(dc, &frame);
    if (!text.empty()) {
        // A blank on each side keeps the frame clear of the caption.
        text = " " + text + " ";
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, IsWindowEnabled(hwnd) ? GetSysColor(COLOR_BTNTEXT) : kGreyText);
        RECT area{client.left + yy.cx / 2, frame.top - yy.cy / 2, client.right - 1, frame.top - yy.cy / 2 + yy.cy};
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
    return 0;
}
