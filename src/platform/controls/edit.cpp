// The "Edit" class: a single-line text field with selection, a blinking
// caret, mouse selection, the editing keys and the clipboard keys.
//
// The text lives in an EditText model; the window manager's copy of the
// window text is kept equal to it so that every reader sees the same text.
#include <algorithm>
#include <cstdio>

#include "platform/controls/ctl_internal.h"
#include "platform/controls/edit_text.h"
#include "platform/controls/look.h"
#include "platform/controls/text_clipboard.h"
#include "platform/window/cue_timer.h"

namespace platform::ctl {

namespace {

constexpr UINT_PTR kCaretTimer = 0xED17;
constexpr UINT kBlinkMs = 530;
constexpr int kMargin = 2;

struct EditState {
    EditText model;
    HFONT font = nullptr;
    int first = 0;  // byte offset of the first character shown
    bool focused = false;
    bool caretOn = false;
    bool modified = false;
    bool selecting = false;  // the mouse is selecting
};

EditState* stateOf(HWND h) { return ctl::stateOf<EditState>(h); }

HFONT fontOf(const EditState& s) { return s.font ? s.font : defaultDialogFont(); }

// Measures a run of the text in the edit's font.
class Measure {
public:
    Measure(HWND h, const EditState& s) : dc_(GetDC(h)), hwnd_(h), font_(dc_, fontOf(s)), s_(s) {}
    ~Measure() { ReleaseDC(hwnd_, dc_); }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int width(int from, int to) const {
        if (to <= from) return 0;
        const std::string& t = s_.model.text();
        return textWidth(dc_, std::string_view(t).substr(static_cast<std::size_t>(from),
                                                         static_cast<std::size_t>(to - from)));
    }

private:
    HDC dc_;
    HWND hwnd_;
    FontScope font_;
    const EditState& s_;
};

int viewWidth(HWND h) { return std::max<int>(1, clientRectOf(h).right - 2 * kMargin); }

// The x offset at which the first shown character is drawn: centred and
// right-aligned fields move their text while it fits.
int alignOffset(HWND h, const EditState& s, const Measure& m) {
    const DWORD align = styleOf(h) & (ES_CENTER | ES_RIGHT);
    if (align == 0 || s.first != 0) return 0;
    const int w = m.width(0, s.model.length());
    const int room = viewWidth(h) - w;
    if (room <= 0) return 0;
    return (align & ES_RIGHT) ? room : room / 2;
}

int caretX(HWND h, const EditState& s, const Measure& m, int pos) {
    return kMargin + alignOffset(h, s, m) + m.width(s.first, pos);
}

// Scrolls so that the caret is in view: a quarter of the field is kept
// ahead of it when the field has to move.
void showCaret(HWND h, EditState& s) {
    Measure m(h, s);
    const int caret = s.model.caret();
    const int view = viewWidth(h);
    if (caret < s.first) {
        // Step back a quarter of the field before the caret.
        int lo = 0, hi = caret;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m.width(mid, caret) > view / 4) lo = mid + 1;
            else hi = mid;
        }
        s.first = s.model.snap(lo);
        if (s.first > caret) s.first = caret;
        return;
    }
    if (m.width(s.first, caret) <= view) {
        // Nothing hidden past the end that could be shown: pull back.
        if (s.first > 0 && m.width(s.first, s.model.length()) < view) {
            int lo = 0, hi = s.first;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (m.width(mid, s.model.length()) <= view) hi = mid;
                else lo = mid + 1;
            }
            s.first = std::min(s.model.snap(lo), caret);
        }
        return;
    }
    // Forward: the smallest first character leaving the caret three
    // quarters along.
    const int target = view - view / 4;
    int lo = s.first, hi = caret;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m.width(mid, caret) > target) lo = mid + 1;
        else hi = mid;
    }
    s.first = s.model.snap(lo);
    while (s.first < caret && m.width(s.first, caret) > view) s.first = s.model.nextChar(s.first);
}

int hitPosition(HWND h, EditState& s, int x) {
    Measure m(h, s);
    const int base = kMargin + alignOffset(h, s, m);
    int pos = s.first;
    int prevX = base;
    // Only the shown characters are walked: the walk stops at the first
    // boundary past x.
    while (pos < s.model.length()) {
        const int next = s.model.nextChar(pos);
        const int nextX = base + m.width(s.first, next);
        if (nextX > x) return (x - prevX < nextX - x) ? pos : next;
        pos = next;
        prevX = nextX;
    }
    return pos;
}

void syncWindowText(HWND h, const EditState& s) {
    DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.model.text().c_str()));
}

void redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// After a change of the text: the window text follows, the caret shows,
// and the parent hears EN_UPDATE before the repaint and EN_CHANGE after.
void changed(HWND h, EditState& s, bool byUser, bool cut) {
    syncWindowText(h, s);
    if (byUser) s.modified = true;
    showCaret(h, s);
    notifyParent(h, EN_UPDATE);
    if (!IsWindow(h)) return;
    redraw(h);
    notifyParent(h, EN_CHANGE);
    if (cut && IsWindow(h)) notifyParent(h, EN_MAXTEXT);
}

bool readOnly(HWND h) { return (styleOf(h) & ES_READONLY) != 0; }

// Typed or pasted text; refused when the field is read-only, and, without
// ES_AUTOHSCROLL, when it would no longer fit.
void userInsert(HWND h, EditState& s, std::string_view text) {
    if (readOnly(h)) {
        MessageBeep(0);
        return;
    }
    text = firstLine(text);
    const EditText before = s.model;
    bool cut = false;
    if (!s.model.replaceSel(text, true, &cut)) {
        if (cut) {
            MessageBeep(0);
            notifyParent(h, EN_MAXTEXT);
        }
        return;
    }
    if (!(styleOf(h) & ES_AUTOHSCROLL)) {
        Measure m(h, s);
        if (m.width(0, s.model.length()) > viewWidth(h)) {
            s.model = before;
            MessageBeep(0);
            notifyParent(h, EN_MAXTEXT);
            return;
        }
    }
    changed(h, s, true, cut);
}

bool copySelection(HWND h, EditState& s) {
    if (!s.model.hasSelection()) return false;
    return ctlPutClipboardText(h, s.model.selectedText());
}

void cutSelection(HWND h, EditState& s) {
    if (readOnly(h) || !s.model.hasSelection()) return;
    if (!copySelection(h, s)) return;
    s.model.replaceSel({}, false);
    changed(h, s, true, false);
}

void paste(HWND h, EditState& s) {
    std::string text;
    if (ctlGetClipboardText(h, text)) userInsert(h, s, text);
}

void clearSelection(HWND h, EditState& s) {
    if (readOnly(h) || !s.model.hasSelection()) return;
    s.model.replaceSel({}, false);
    changed(h, s, true, false);
}

void moveTo(HWND h, EditState& s, int pos, bool extend) {
    s.model.moveCaret(pos, extend);
    s.caretOn = true;
    showCaret(h, s);
    redraw(h);
}

void restartBlink(HWND h, EditState& s) {
    s.caretOn = true;
    if (s.focused) platformSetCueTimer(h, kCaretTimer, kBlinkMs);
}

bool keyDown(HWND h, EditState& s, WPARAM vk) {
    const bool shift = ctl::keyDown(VK_SHIFT), ctrl = ctl::keyDown(VK_CONTROL);
    const EditText& t = s.model;
    switch (vk) {
    case VK_LEFT: moveTo(h, s, ctrl ? t.wordLeft(t.caret()) : t.prevChar(t.caret()), shift); break;
    case VK_RIGHT: moveTo(h, s, ctrl ? t.wordRight(t.caret()) : t.nextChar(t.caret()), shift); break;
    case VK_HOME: moveTo(h, s, 0, shift); break;
    case VK_END: moveTo(h, s, t.length(), shift); break;
    case VK_DELETE:
        if (shift) {
            cutSelection(h, s);
        } else if (readOnly(h)) {
            MessageBeep(0);
        } else if (s.model.deleteForward()) {
            changed(h, s, true, false);
        }
        break;
    case VK_INSERT:
        if (shift) paste(h, s);
        else if (ctrl) copySelection(h, s);
        break;
    default: return false;
    }
    restartBlink(h, s);
    return true;
}

void character(HWND h, EditState& s, unsigned c) {
    switch (c) {
    case 0x01:  // Ctrl+A
        s.model.selectAll();
        showCaret(h, s);
        redraw(h);
        return;
    case 0x03: copySelection(h, s); return;  // Ctrl+C
    case 0x16: paste(h, s); return;          // Ctrl+V
    case 0x18: cutSelection(h, s); return;   // Ctrl+X
    case 0x08:                               // Backspace
        if (readOnly(h)) MessageBeep(0);
        else if (s.model.deleteBack()) changed(h, s, true, false);
        return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F) return;  // Enter, Escape, Tab and other controls: not text
    char buf[4];
    int n = 0;
    if (c < 0x80) {
        buf[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        buf[n++] = static_cast<char>(0xC0 | (c >> 6));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        buf[n++] = static_cast<char>(0xE0 | (c >> 12));
        buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        buf[n++] = static_cast<char>(0xF0 | (c >> 18));
        buf[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        buf[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        return;
    }
    userInsert(h, s, std::string_view(buf, static_cast<std::size_t>(n)));
    restartBlink(h, s);
}

// The combo box an edit field belongs to, if any.
HWND comboParent(HWND h) {
    HWND p = GetParent(h);
    return p && isClass(p, "combobox") ? p : nullptr;
}

// The keys an edit field of a combo box leaves to the combo box: those
// that open, close and move in its list.
bool forwardsToCombo(HWND combo, UINT msg, WPARAM vk) {
    if (msg == WM_SYSKEYDOWN) return vk == VK_UP || vk == VK_DOWN;
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4) return true;
    return (vk == VK_RETURN || vk == VK_ESCAPE) && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0);
}

void paint(HWND h, EditState& s) {
    PaintScope ps(h);
    HDC dc = ps.dc();
    if (!dc) return;
    const RECT client = clientRectOf(h);
    FontScope fs(dc, fontOf(s));
    const bool enabled = IsWindowEnabled(h) != FALSE;
    // Read-only and disabled fields take the colours of static text.
    const UINT colourMsg = (readOnly(h) || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH bg = controlBrush(h, dc, colourMsg);
    FillRect(dc, &client, bg);
    const COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);

    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int lineH = static_cast<int>(tm.tmHeight);
    const int top = std::max(0, (static_cast<int>(client.bottom) - lineH) / 2);
    const std::string& text = s.model.text();
    const int len = s.model.length();

    // Only what can show is drawn: from the first shown character to the
    // first one past the right edge.
    Measure m(h, s);
    const int base = kMargin + alignOffset(h, s, m);
    int last = s.first;
    {
        int lo = s.first, hi = len;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (base + m.width(s.first, mid) <= client.right + 64) lo = mid;
            else hi = mid - 1;
        }
        last = std::min(len, s.model.nextChar(lo));
    }
    auto run = [&](int from, int to, COLORREF colour, COLORREF* back) {
        if (to <= from) return;
        const int x = base + m.width(s.first, from);
        if (back) {
            const int w = m.width(from, to);
            fillSolid(dc, RECT{x, top, x + w, top + lineH}, *back);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        TextOutA(dc, x, top, text.c_str() + from, to - from);
    };
    const bool showSel = s.model.hasSelection() && (s.focused || (styleOf(h) & ES_NOHIDESEL));
    int a = std::clamp(s.model.selStart(), s.first, last), b = std::clamp(s.model.selEnd(), s.first, last);
    if (!showSel) a = b = last;
    run(s.first, a, textColour, nullptr);
    COLORREF hiBack = GetSysColor(COLOR_HIGHLIGHT);
    run(a, b, GetSysColor(COLOR_HIGHLIGHTTEXT), &hiBack);
    run(b, last, textColour, nullptr);

    if (s.focused && s.caretOn) {
        const int x = caretX(h, s, m, s.model.caret());
        fillSolid(dc, RECT{x, top, x + 1, top + lineH}, GetSysColor(COLOR_WINDOWTEXT));
    }
}

}  // namespace

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditState* s = stateOf(h);
    if (!s) {
        if (msg == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (cs && (static_cast<DWORD>(cs->style) & ES_MULTILINE)) {
                std::fprintf(stderr, "Edit: multi-line edit fields are not supported\n");
                return FALSE;
            }
            auto* n = new EditState;
            setStateOf(h, n);
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) n->model.setText(cs->lpszName);
            syncWindowText(h, *n);
            return TRUE;
        }
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    switch (msg) {
    case WM_NCDESTROY:
        setStateOf(h, nullptr);
        delete s;
        return DefWindowProcA(h, msg, wParam, lParam);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // The field of an open combo box wants Enter and Escape for it.
        if (HWND combo = comboParent(h); combo && SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, *s); return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        showCaret(h, *s);
        if (lParam) redraw(h);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        s->model.setText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        s->first = 0;
        s->modified = false;
        changed(h, *s, false, false);
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0) return 0;
        auto* out = reinterpret_cast<char*>(lParam);
        const std::size_t n = std::min<std::size_t>(wParam - 1, s->model.text().size());
        std::copy_n(s->model.text().data(), n, out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return s->model.length();
    case WM_SIZE:
        showCaret(h, *s);
        redraw(h);
        return 0;
    case WM_ENABLE: redraw(h); return 0;
    case WM_SETFOCUS:
        s->focused = true;
        restartBlink(h, *s);
        redraw(h);
        notifyParent(h, EN_SETFOCUS);
        if (IsWindow(h)) dlgControlFocused(h);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        s->caretOn = false;
        s->selecting = false;
        KillTimer(h, kCaretTimer);
        if (GetCapture() == h) ReleaseCapture();
        redraw(h);
        notifyParent(h, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            s->caretOn = !s->caretOn;
            redraw(h);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        if (!s->focused) SetFocus(h);
        s = stateOf(h);
        if (!s) return 0;
        const int pos = hitPosition(h, *s, GET_X_LPARAM(lParam));
        moveTo(h, *s, pos, (wParam & MK_SHIFT) != 0);
        s->selecting = true;
        SetCapture(h);
        restartBlink(h, *s);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        const int pos = hitPosition(h, *s, GET_X_LPARAM(lParam));
        const int from = s->model.wordLeft(s->model.nextChar(pos));
        int to = from;
        while (to < s->model.length() && s->model.text()[static_cast<std::size_t>(to)] != ' ') ++to;
        s->model.setSel(from, to);
        showCaret(h, *s);
        redraw(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->selecting && GetCapture() == h) {
            int x = GET_X_LPARAM(lParam);
            int pos = hitPosition(h, *s, x);
            // Past either edge the field scrolls a character at a time.
            if (x < 0) pos = s->model.prevChar(s->first);
            else if (x >= clientRectOf(h).right) pos = s->model.nextChar(pos);
            moveTo(h, *s, pos, true);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        s->selecting = false;
        if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (HWND combo = comboParent(h); combo && forwardsToCombo(combo, msg, wParam))
            return SendMessageA(combo, msg, wParam, lParam);
        if (msg == WM_KEYDOWN && keyDown(h, *s, wParam)) return 0;
        break;
    case WM_CHAR: character(h, *s, static_cast<unsigned>(wParam)); return 0;
    case WM_COPY: copySelection(h, *s); return 0;
    case WM_CUT: cutSelection(h, *s); return 0;
    case WM_PASTE: paste(h, *s); return 0;
    case WM_CLEAR: clearSelection(h, *s); return 0;
    case EM_GETSEL: {
        const DWORD a = static_cast<DWORD>(s->model.selStart()), b = static_cast<DWORD>(s->model.selEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
        if (a > 0xFFFF || b > 0xFFFF) return -1;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(a), static_cast<WORD>(b)));
    }
    case EM_SETSEL:
        s->model.setSel(static_cast<int>(static_cast<LONG>(wParam)), static_cast<int>(static_cast<LONG>(lParam)));
        showCaret(h, *s);
        redraw(h);
        return 0;
    case EM_SCROLLCARET:
        showCaret(h, *s);
        redraw(h);
        return 0;
    case EM_REPLACESEL: {
        bool cut = false;
        const char* text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (s->model.replaceSel(text, true, &cut) || cut) changed(h, *s, false, cut);
        return 0;
    }
    case EM_LIMITTEXT: s->model.setLimit(static_cast<std::size_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s->model.limit());
    case EM_SETREADONLY: {
        const DWORD style = styleOf(h);
        SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        redraw(h);
        return TRUE;
    }
    case EM_GETMODIFY: return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY: s->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return s->model.length();
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace platform::ctl
