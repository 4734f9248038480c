// The "Button" class: push buttons, check boxes, radio buttons (plain,
// automatic and three-state) and group boxes.
//
// The state word (check bits, pushed, focus) is the first word of the
// window's extra bytes, where the toolkit's restyled check boxes expect it;
// the font handle follows.
#include <algorithm>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/look.h"

namespace platform::ctl {

namespace {

// Byte offset past the state word at 0, so the pointer-sized font handle cannot overwrite the
// check bits.
constexpr int kFontOffset = 8;
constexpr WORD kCheckMask = 0x0003;
// These two private bits do not overlap the BST_ bits, and BM_GETSTATE masks them out. They record
// that a press began on this button, so a release without one does nothing.
constexpr WORD kSpaceDown = 0x0100;    // Space went down on the button
constexpr WORD kMouseDown = 0x0200;    // the left button went down on it

DWORD typeOf(HWND h) { return styleOf(h) & BS_TYPEMASK; }

bool isPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool isCheckable(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           isRadio(type);
}

WORD stateOfButton(HWND h) { return GetWindowWord(h, 0); }
void setButtonState(HWND h, WORD s) { SetWindowWord(h, 0, s); }
HFONT fontOf(HWND h) { return reinterpret_cast<HFONT>(GetWindowLongPtrA(h, kFontOffset)); }

void redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// Writes and repaints only on a real change, so mouse moves during a drag cost little until the
// pointer crosses the button's edge.
void setPushed(HWND h, bool pushed) {
    const WORD s = stateOfButton(h);
    const WORD n = pushed ? (s | BST_PUSHED) : (s & ~BST_PUSHED);
    if (n != s) {
        setButtonState(h, n);
        redraw(h);
    }
}

// Shared by BM_SETCHECK and click(). It stores and shows the value without telling the parent.
void setCheck(HWND h, WPARAM check) {
    const DWORD type = typeOf(h);
    if (!isCheckable(type)) return;
    // Only 0, 1 and 2 can be stored: 3 becomes 1, and 2 (indeterminate) becomes 1 unless the
    // button is one of the two three-state types.
    WORD value = static_cast<WORD>(check & kCheckMask);
    if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) value = BST_CHECKED;
    if (value == 3) value = BST_CHECKED;
    const WORD s = stateOfButton(h);
    if ((s & kCheckMask) != value) {
        setButtonState(h, static_cast<WORD>((s & ~kCheckMask) | value));
        redraw(h);
    }
    // The checked radio button of a group is the one Tab stops at.
    if (isRadio(type)) {
        // Reached even when the check did not change, so the tab stop is still brought into line
        // with it.
        const DWORD style = styleOf(h);
        const DWORD next = value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        if (next != style) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(next));
    }
}

// The other automatic radio buttons of the group lose their check.
void uncheckGroupRadios(HWND h) {
    HWND parent = GetParent(h);
    if (!parent) return;
    // The group's first control may itself carry WS_GROUP, hence its exception in the loop's break
    // test; the next sibling that carries it begins another group.
    HWND first = groupStart(h);
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != first && (styleOf(c) & WS_GROUP)) break;
        // Going through setCheck also takes WS_TABSTOP from the buttons that lose their check.
        if (c != h && isClass(c, "button") && typeOf(c) == BS_AUTORADIOBUTTON) setCheck(c, BST_UNCHECKED);
    }
}

// What a click does; the notification goes last, since the parent may
// destroy the button in answer.
void click(HWND h) {
    const DWORD type = typeOf(h);
    const WORD check = stateOfButton(h) & kCheckMask;
    switch (type) {
    // The types that are not automatic reach the default case: their check stays as it is, and the
    // parent decides what BN_CLICKED means.
    case BS_AUTOCHECKBOX: setCheck(h, check ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles unchecked, checked, indeterminate: 0 gives 1, 1 gives 2, and (2 + 1) % 3 gives 0.
    case BS_AUTO3STATE: setCheck(h, (check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(h, BST_CHECKED);
        uncheckGroupRadios(h);
        break;
    default: break;
    }
    notifyParent(h, BN_CLICKED);
}

LRESULT dlgCode(HWND h) {
    const DWORD type = typeOf(h);
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (isRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}

void paintPush(HWND h, HDC dc, const RECT& client, WORD state, const std::string& text, bool enabled) {
    RECT r = client;
    drawPushButtonFrame(dc, r, (state & BST_PUSHED) != 0, typeOf(h) == BS_DEFPUSHBUTTON);
    if (!text.empty()) {
        if (enabled) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else {
            drawGrayText(dc, text.c_str(), static_cast<int>(text.size()), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (state & BST_FOCUS) {
        // Inset by 4 on each side. A button 8 pixels wide or less would leave an empty or inverted
        // rectangle, so it gets no focus mark.
        RECT f{client.left + 4, client.top + 4, client.right - 4, client.bottom - 4};
        if (f.right > f.left && f.bottom > f.top) DrawFocusRect(dc, &f);
    }
}

void paintCheck(HWND h, HDC dc, const RECT& client, WORD state, const std::string& text, bool enabled) {
    const DWORD type = typeOf(h);
    const bool leftText = (styleOf(h) & BS_LEFTTEXT) != 0;
    const bool radio = isRadio(type);
    const int glyph = radio ? kRadioGlyphSize : kCheckGlyphSize;
    // Centres the glyph vertically: a 13-pixel glyph in a 21-pixel client starts 4 pixels down.
    const int gy = client.top + (client.bottom - client.top - glyph) / 2;
    const int gx = leftText ? client.right - glyph : client.left;
    const bool pushed = (state & BST_PUSHED) != 0;
    // A radio glyph is on or off, while the check glyph gets both bits so that it can show the
    // third state.
    if (radio) drawRadioGlyph(dc, gx, gy, (state & kCheckMask) != 0, pushed, !enabled);
    else drawCheckGlyph(dc, gx, gy, state & kCheckMask, pushed, !enabled);

    RECT tr = client;
    if (leftText) tr.right -= glyph + 4;
    else tr.left += glyph + 4;
    // Leaving here also skips the focus rectangle, which is measured from the caption.
    if (text.empty()) return;
    const UINT format = DT_VCENTER | DT_SINGLELINE | (leftText ? DT_RIGHT : DT_LEFT);
    if (enabled) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, format);
    } else {
        drawGrayText(dc, text.c_str(), static_cast<int>(text.size()), tr, format);
    }
    if (state & BST_FOCUS) {
        // Around the caption as drawn.
        RECT m = tr;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &m, DT_CALCRECT | DT_SINGLELINE);
        const int w = m.right - m.left, ht = m.bottom - m.top;
        RECT f{};
        // One pixel of margin around the centred text: 12-pixel text in a 20-pixel row gives a top
        // of 3 and a bottom of 17. The sides are then clamped to the client for captions that are
        // too wide.
        f.top = tr.top + (tr.bottom - tr.top - ht) / 2 - 1;
        f.bottom = f.top + ht + 2;
        f.left = leftText ? tr.right - w - 1 : tr.left - 1;
        f.right = f.left + w + 2;
        f.left = std::max(f.left, client.left);
        f.right = std::min(f.right, client.right);
        DrawFocusRect(dc, &f);
    }
}

void paintGroup(HWND, HDC dc, const RECT& client, const std::string& text, bool enabled) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int th = static_cast<int>(tm.tmHeight);
    // The top edge runs through the middle of the caption line, 8 pixels down for a 16-pixel font.
    RECT frame{client.left, client.top + th / 2, client.right, client.bottom};
    drawEdge(dc, frame, Edge::Etched);
    if (text.empty()) return;
    RECT m{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &m, DT_CALCRECT | DT_SINGLELINE);
    const int left = client.left + 8;
    // The gap is 4 pixels wider than the text and stops 2 short of the right edge. Text 40 wide in
    // a box 200 wide clears 8 to 52 and is drawn from 10.
    RECT tr{left, client.top, std::min<LONG>(left + (m.right - m.left) + 4, client.right - 2), client.top + th};
    // The caption interrupts the frame.
    HBRUSH bg = reinterpret_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
    // paint() selected the background brush into the DC beforehand, so the gap matches what
    // surrounds the frame.
    FillRect(dc, &tr, bg);
    RECT text_r{tr.left + 2, tr.top, tr.right, tr.bottom};
    if (enabled) {
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &text_r, DT_LEFT | DT_SINGLELINE);
    } else {
        drawGrayText(dc, text.c_str(), static_cast<int>(text.size()), text_r, DT_LEFT | DT_SINGLELINE);
    }
}

void paint(HWND h) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    if (!dc) return;
    const RECT client = clientRectOf(h);
    const DWORD type = typeOf(h);
    const bool push = isPush(type);
    // The font has to be selected before the paint helpers run, because they measure text with it.
    FontScope fs(dc, fontOf(h) ? fontOf(h) : defaultDialogFont());
    HBRUSH bg = controlBrush(h, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    // The whole client is filled here, which is why WM_ERASEBKGND reports the erasing as done.
    FillRect(dc, &client, bg);
    HGDIOBJ oldBrush = SelectObject(dc, bg);
    SetBkMode(dc, TRANSPARENT);
    const std::string text = windowText(h);
    const bool enabled = IsWindowEnabled(h) != FALSE;
    const WORD state = stateOfButton(h);
    if (push) paintPush(h, dc, client, state, text, enabled);
    else if (type == BS_GROUPBOX) paintGroup(h, dc, client, text, enabled);
    else if (isCheckable(type)) paintCheck(h, dc, client, state, text, enabled);
    else paintPush(h, dc, client, state, text, enabled);
    SelectObject(dc, oldBrush);
}

}  // namespace

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    const DWORD type = typeOf(h);
    switch (msg) {
    case WM_CREATE:
        setButtonState(h, 0);
        return 0;
    case WM_NCHITTEST:
        // A group box lets clicks through to what lies inside it.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE: return dlgCode(h);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_SETFONT:
        SetWindowLongPtrA(h, kFontOffset, static_cast<LONG_PTR>(wParam));
        if (lParam) redraw(h);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(h, kFontOffset);
    case WM_SETTEXT: {
        // DefWindowProcA stores the text, so the repaint has to follow it to show the new caption.
        const LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
        redraw(h);
        return r;
    }
    case WM_ENABLE: redraw(h); return 0;
    case WM_SETFOCUS:
        setButtonState(h, stateOfButton(h) | BST_FOCUS);
        redraw(h);
        dlgControlFocused(h);
        return 0;
    case WM_KILLFOCUS: {
        // Dropping kSpaceDown means that a Space released after the focus has moved clicks
        // nothing. Releasing the capture cancels a mouse press as well, by way of
        // WM_CAPTURECHANGED.
        WORD s = stateOfButton(h) & ~(BST_FOCUS | kSpaceDown);
        setButtonState(h, s);
        if (GetCapture() == h) ReleaseCapture();
        setPushed(h, false);
        // setPushed repaints only if the button was down, but the focus mark has to go in either
        // case.
        redraw(h);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // Other types take a double click as a second press, so fast clicking still toggles a
        // check box each time.
        if (isRadio(type)) {
            notifyParent(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(h);
        // Moving the focus runs other handlers, which may have destroyed this button.
        if (!IsWindow(h)) return 0;
        SetCapture(h);
        setButtonState(h, stateOfButton(h) | kMouseDown);
        setPushed(h, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == h && (stateOfButton(h) & kMouseDown)) {
            const RECT r = clientRectOf(h);
            setPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!(stateOfButton(h) & kMouseDown)) return 0;
        // BST_PUSHED tells whether the pointer was last inside, so it is read before it is
        // cleared. kMouseDown goes before ReleaseCapture, so that the resulting WM_CAPTURECHANGED
        // finds no press to cancel.
        const bool inside = (stateOfButton(h) & BST_PUSHED) != 0;
        setButtonState(h, stateOfButton(h) & ~kMouseDown);
        if (GetCapture() == h) ReleaseCapture();
        setPushed(h, false);
        if (inside) click(h);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press: the press is dropped without a
        // click.
        if (reinterpret_cast<HWND>(lParam) != h && (stateOfButton(h) & kMouseDown)) {
            setButtonState(h, stateOfButton(h) & ~kMouseDown);
            setPushed(h, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            if (!(lParam & 0x40000000)) {  // not a repeat
                setButtonState(h, stateOfButton(h) | kSpaceDown);
                setPushed(h, true);
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && (stateOfButton(h) & kSpaceDown)) {
            setButtonState(h, stateOfButton(h) & ~kSpaceDown);
            setPushed(h, false);
            click(h);
            return 0;
        }
        break;
    case WM_CHAR:
        // Space has already acted through its key down and key up, so its character is swallowed.
        if (wParam == ' ') return 0;
        break;
    case BM_GETCHECK: return isCheckable(type) ? (stateOfButton(h) & kCheckMask) : 0;
    case BM_SETCHECK: setCheck(h, wParam); return 0;
    case BM_GETSTATE: return stateOfButton(h) & (kCheckMask | BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE: setPushed(h, wParam != 0); return 0;
    case BM_SETSTYLE: {
        // The BS_ bits fill the low 16 bits; the upper half, with WS_VISIBLE, WS_GROUP and
        // WS_TABSTOP, is kept.
        const DWORD style = (styleOf(h) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style));
        if (lParam) redraw(h);
        return 0;
    }
    case BM_CLICK:
        // Has the effect of a user's click without moving the focus or showing the button pressed.
        if (IsWindowEnabled(h) && type != BS_GROUPBOX) click(h);
        return 0;
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace platform::ctl
