// The dialog manager: dialogs made from templates, modal and modeless, the
// default dialog procedure, the keyboard of dialogs (Tab, arrows, Enter,
// Escape, mnemonics) and the small helpers on dialog items.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "platform/controls/ctl_internal.h"
#include "platform/resource/resource.h"
#include "platform/resource/templates.h"

namespace platform::ctl {

namespace {

// Builds dialog windows from parsed templates and runs their focus, keyboard and closing.
// DefDlgProcA attaches a DialogState to the window on WM_NCCREATE and frees it on WM_NCDESTROY,
// and the rest of the code reaches it through dlgState. createFromTemplate fills that state, makes
// the controls and sends WM_INITDIALOG; a modal dialog then gets its own message loop, which
// EndDialog stops by setting a flag. Keys come in through IsDialogMessageA, which moves among the
// controls in the order kept in the state. Messages sent along the way can destroy the dialog, and
// its state with it.
constexpr int kStateOffset = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

struct DialogState {
    HFONT font = nullptr;
    // True only for a font made from the template. The shared default font and one received by
    // WM_SETFONT are not the dialog's to delete.
    bool ownFont = false;
    BaseUnits units;
    int defId = 0;             // the dialog's default button; 0: none set
    HWND focusSave = nullptr;  // the control that had the focus when the dialog was left
    bool modal = false;
    // Stays null when the owner was already disabled, so that closing this dialog does not enable
    // a window that something else had disabled.
    HWND reenableOwner = nullptr;  // the owner a modal dialog disabled
    // Set by EndDialog and tested by the modal loop. The window still exists at that moment.
    bool ended = false;
    INT_PTR result = 0;
    std::vector<HWND> order;   // the controls in creation order: tab order
};

// Membership tells whether a window's extra bytes hold a DialogState pointer; DefDlgProcA adds and
// removes the entries.
std::unordered_set<HWND>& dialogs() {
    static std::unordered_set<HWND> set;
    return set;
}

DialogState* dlgState(HWND h) {
    // The set is asked before the extra bytes are read, since another window's bytes at this
    // offset may mean something else or not exist.
    if (!h || !dialogs().count(h)) return nullptr;
    return ctl::stateOf<DialogState>(h, kStateOffset);
}

DLGPROC dlgProcOf(HWND h) { return reinterpret_cast<DLGPROC>(GetWindowLongPtrA(h, DWLP_DLGPROC)); }

// Rounds to the nearest whole number, halves away from zero, for a positive c: 7 * 6 / 4 gives (42
// + 2) / 4 = 11, and -7 gives -11. The product is formed in 64 bits so that it cannot overflow.
int mulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : (p - c / 2) / c);
}

RECT toPixels(const BaseUnits& u, int x, int y, int cx, int cy) {
    // Edges are converted, not sizes, so that controls which touch in the template still touch in
    // pixels. With cx 7, x 2 and width 1 give the edges 4 and 5, while the width rounded by itself
    // would be 2.
    return RECT{mulDiv(x, u.cx, 4), mulDiv(y, u.cy, 8), mulDiv(x + cx, u.cx, 4), mulDiv(y + cy, u.cy, 8)};
}

LRESULT dlgCodeOf(HWND ctl, UINT vk = 0, MSG* msg = nullptr) {
    return SendMessageA(ctl, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg));
}

// The dialog's direct child that holds (or is) a window.
HWND directChild(HWND dialog, HWND h) {
    while (h && GetParent(h) != dialog) h = GetParent(h);
    // Null when the climb ran out, which is also the result for the dialog itself. A window nested
    // inside a control gives that control.
    return h;
}

// The nearest dialog above a control.
HWND dialogAbove(HWND h) {
    // The walk starts at the parent, so a dialog is not its own answer, and with nested dialogs
    // the inner one is found.
    for (HWND p = GetParent(h); p; p = GetParent(p))
        if (dlgState(p)) return p;
    return nullptr;
}

// The controls in the order the dialog made them; controls added later come
// after, in window order.
std::vector<HWND> controlOrder(HWND dialog) {
    std::vector<HWND> out;
    DialogState* s = dlgState(dialog);
    if (s) {
        // Controls destroyed or moved to another parent since the last call drop out here.
        for (HWND c : s->order)
            if (IsWindow(c) && GetParent(c) == dialog) out.push_back(c);
    }
    // Window order only serves for what the list does not hold yet. sendEnclosingToBack changes
    // that order, so it could not stand in for the tab order. A parent that is no dialog has no
    // list and gets plain window order.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    // Stored back, so that a control added later keeps the place it was first given.
    if (s) s->order = out;
    return out;
}

// A control that can take the focus once its dialog shows: its own style
// counts, not whether the dialog is shown yet.
bool usable(HWND c) {
    const DWORD style = styleOf(c);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The control's own answer decides, not its class, so any window that reports these codes is
// treated as a push button.
bool isPushButton(HWND c) { return (dlgCodeOf(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

HWND findDefaultButton(HWND dialog) {
    for (HWND c : controlOrder(dialog))
        if (dlgCodeOf(c) & DLGC_DEFPUSHBUTTON) return c;
    return nullptr;
}

// Switches only between the two push button types. Check boxes, radio buttons and the other types
// keep their style whatever is asked.
void setButtonLook(HWND c, bool isDefault) {
    const DWORD type = styleOf(c) & BS_TYPEMASK;
    if (isDefault && type == BS_PUSHBUTTON) SendMessageA(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (!isDefault && type == BS_DEFPUSHBUTTON) SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

// The default look goes to `button` (a focused push button), or back to
// the dialog's own default button when the focus is elsewhere.
void moveDefaultLook(HWND dialog, HWND focusChild) {
    DialogState* s = dlgState(dialog);
    if (!s) return;
    HWND target = nullptr;
    if (focusChild && isPushButton(focusChild)) target = focusChild;
    else if (s->defId) target = GetDlgItem(dialog, s->defId);
    // The old look is removed from the other buttons before the target gets it, so two buttons do
    // not show as default together.
    for (HWND c : controlOrder(dialog))
        if (isClass(c, "button") && c != target) setButtonLook(c, false);
    if (target && isClass(target, "button")) setButtonLook(target, true);
}

bool isEnclosing(HWND c) {
    const DWORD style = styleOf(c);
    // Button types are numbers and not separate bits, hence the mask and the comparison.
    if (isClass(c, "button")) return (style & BS_TYPEMASK) == BS_GROUPBOX;
    if (!isClass(c, "static")) return false;
    switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT: return true;
    default: return false;
    }
}

// Group boxes and frames are drawn first and under the controls they
// surround, as a dialog shows them; their place in the tab order does not
// change (the dialog keeps that order itself).
void sendEnclosingToBack(HWND dialog) {
    // controlOrder returns a copy, so changing the window order does not disturb this walk.
    for (HWND c : controlOrder(dialog))
        if (isEnclosing(c)) SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND createFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
    ctlRegisterClasses();
    if (owner && !IsWindow(owner)) owner = nullptr;
    const bool child = (t.style & WS_CHILD) != 0;
    // A popup dialog is owned by a top-level window even if the caller passed a control. A child
    // dialog keeps the exact parent it was given.
    if (owner && !child) owner = topLevelOf(owner);

    HFONT font = nullptr;
    bool ownFont = false;
    if ((t.style & DS_SETFONT) && t.fontPointSize > 0) {
        font = createPointFont(t.fontPointSize, t.fontName.empty() ? "MS Sans Serif" : t.fontName.c_str());
        ownFont = font != nullptr;
    }
    if (!font) font = defaultDialogFont();
    const BaseUnits units = baseUnitsOf(font);

    // The dialog is created hidden, so it does not appear before its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (t.style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
    if (t.style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;

    RECT client = toPixels(units, 0, 0, t.cx, t.cy);
    HMENU menu = nullptr;
    if (!t.menu.empty() && !child) menu = LoadMenuA(instance, t.menu.c_str());
    // The template gives the client size; frame, caption and menu bar are added around it.
    RECT outer = client;
    AdjustWindowRectEx(&outer, style, menu != nullptr, exStyle);
    const int w = outer.right - outer.left, ht = outer.bottom - outer.top;
    POINT pos{mulDiv(t.x, units.cx, 4), mulDiv(t.y, units.cy, 8)};
    if (t.style & DS_CENTER) {
        // Over the owner's main window while it is shown, else on the screen.
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        HWND main = child ? nullptr : owner;
        while (main && (static_cast<DWORD>(GetWindowLongPtrA(main, GWL_STYLE)) & WS_CHILD)) main = GetParent(main);
        if (main && IsWindowVisible(main) && !IsIconic(main)) GetWindowRect(main, &around);
        // With an area from 0 to 800 and a width of 300 this gives 250, leaving equal margins on
        // both sides.
        pos.x = (around.left + around.right - w) / 2;
        pos.y = (around.top + around.bottom - ht) / 2;
    } else if (owner && !child && !(t.style & DS_ABSALIGN)) {
        ClientToScreen(owner, &pos);
    }
    if (!child) {
        // Keep the whole dialog on the screen.
        pos.x = std::max<LONG>(0, std::min<LONG>(pos.x, GetSystemMetrics(SM_CXSCREEN) - w));
        // The lower bound is applied last, so a dialog taller than the screen keeps its top in
        // view: with height 700 on 600, the minimum gives -100 and the maximum makes it 0.
        pos.y = std::max<LONG>(0, std::min<LONG>(pos.y, GetSystemMetrics(SM_CYSCREEN) - ht));
    }
    const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
    HWND dlg = CreateWindowExA(exStyle, cls, t.title.c_str(), style, pos.x, pos.y, w, ht, owner,
                               child ? nullptr : menu, instance, nullptr);
    if (!dlg) {
        if (ownFont) DeleteObject(font);
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    // DefDlgProcA attached the state during WM_NCCREATE, inside CreateWindowExA. A template may
    // name a class whose window procedure does not lead there, and then there is none.
    DialogState* s = dlgState(dlg);
    if (!s) {
        std::fprintf(stderr, "Dialog: class \"%s\" does not use the default dialog procedure\n", cls);
        DestroyWindow(dlg);
        // No state has taken over the font, so it is deleted by hand. Once the state holds it,
        // destroying the window is enough.
        if (ownFont) DeleteObject(font);
        return nullptr;
    }
    s->font = font;
    s->ownFont = ownFont;
    s->units = units;
    s->modal = modal;
    // Set only after the window exists, so the dialog procedure does not see the messages of the
    // window's own creation.
    SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

    for (const DialogItemTemplate& item : t.items) {
        DWORD istyle = item.style | WS_CHILD;
        DWORD iex = item.exStyle;
        std::string lower = item.className;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Fields and lists get the sunken edge of the 3-D look instead of a
        // flat border.
        if ((lower == "edit" || lower == "listbox") && (istyle & WS_BORDER)) {
            istyle &= ~WS_BORDER;
            iex |= WS_EX_CLIENTEDGE;
        }
        const RECT r = toPixels(units, item.x, item.y, item.cx, item.cy);
        HWND c = CreateWindowExA(iex, item.className.c_str(), item.text.c_str(), istyle, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, dlg,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
        if (!c) {
            std::fprintf(stderr, "Dialog: cannot create control %d of class \"%s\"\n", item.id,
                         item.className.c_str());
            // WM_NCDESTROY frees the state and the font here, along with the controls already
            // made.
            DestroyWindow(dlg);
            return nullptr;
        }
        // Creating a control can lead to messages that run the dialog procedure, so the state is
        // looked up anew before it is used.
        if (!(s = dlgState(dlg))) return nullptr;
        s->order.push_back(c);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first default push button in the template becomes the default; later ones do not
        // replace it.
        if (!s->defId && (lower == "button") && (istyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON) s->defId = item.id;
    }
    sendEnclosingToBack(dlg);

    // The proposed first focus goes out in wParam. A nonzero answer accepts it, while zero means
    // that the dialog procedure has settled the focus itself.
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    const LRESULT focusIt = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The dialog procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!IsWindow(dlg) || !(s = dlgState(dlg))) return nullptr;
    if (focusIt && first && IsWindow(first)) {
        s->focusSave = first;
        dlgSetFocus(dlg, first);
    } else if (HWND f = GetFocus(); f && IsChild(dlg, f)) {
        // The dialog procedure chose the focus; it is remembered so that a later activation
        // returns to it.
        s->focusSave = f;
    }
    if ((t.style & WS_VISIBLE) && !s->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (IsWindow(dlg)) UpdateWindow(dlg);
    }
    return IsWindow(dlg) ? dlg : nullptr;
}

bool loadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate& out) {
    HRSRC res = FindResourceA(instance, name, RT_DIALOG);
    if (!res) return false;
    HGLOBAL loaded = LoadResource(instance, res);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    return resParseDialog(data, SizeofResource(instance, res), out);
}

void restoreFocus(HWND dialog, DialogState& s) {
    // The remembered control may have been destroyed since. Then the first tab stop takes over,
    // and without one the focus stays where it is.
    HWND target = (s.focusSave && IsWindow(s.focusSave) && IsChild(dialog, s.focusSave)) ? s.focusSave : nullptr;
    if (!target) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) dlgSetFocus(dialog, target);
}

void saveFocus(HWND dialog, DialogState& s) {
    HWND f = GetFocus();
    // A focus that has already left the dialog does not overwrite the remembered control.
    if (f && IsChild(dialog, f)) s.focusSave = f;
}

// The message's answer is the dialog procedure's own result for these;
// for everything else it is DWLP_MSGRESULT.
bool returnsDirectly(UINT msg) {
    // The range test relies on the WM_CTLCOLOR messages having consecutive numbers.
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG;
}

bool handleMnemonic(HWND dialog, char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // mnemonicOf answers 0 for a caption without a mnemonic, so a zero character would match all
    // of those.
    if (!c) return false;
    const std::vector<HWND> order = controlOrder(dialog);
    if (order.empty()) return false;
    HWND focus = directChild(dialog, GetFocus());
    std::size_t start = 0;
    // The search begins behind the focused control, so pressing the same letter again moves on
    // among controls that share it.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == focus) start = i + 1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // With five controls and the focus on index 3, start is 4 and the order tried is 4, 0, 1,
        // 2, 3.
        HWND ctl = order[(start + k) % order.size()];
        if (!IsWindowVisible(ctl)) continue;
        // With SS_NOPREFIX an ampersand is shown as plain text and marks no mnemonic.
        if (isClass(ctl, "static") && (styleOf(ctl) & SS_NOPREFIX)) continue;
        if (mnemonicOf(windowText(ctl)) != c) continue;
        const LRESULT code = dlgCodeOf(ctl);
        if (code & DLGC_STATIC) {
            // A label or group box hands the focus to the control after it.
            HWND next = GetNextDlgTabItem(dialog, ctl, FALSE);
            if (next && next != ctl) dlgSetFocus(dialog, next);
            return true;
        }
        // A disabled control does not use up the letter; another one with the same mnemonic can
        // still match.
        if (!IsWindowEnabled(ctl)) continue;
        // A push button is only reported as clicked to the dialog. The focus stays where it was.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(idOf(ctl)), BN_CLICKED),
                         reinterpret_cast<LPARAM>(ctl));
        } else if (code & DLGC_BUTTON) {
            dlgSetFocus(dialog, ctl);
            // Check boxes and radio buttons change their own state on a click, so they get
            // BM_CLICK and not just a command. The focus change before it may have destroyed the
            // control.
            if (IsWindow(ctl)) SendMessageA(ctl, BM_CLICK, 0, 0);
        } else {
            dlgSetFocus(dialog, ctl);
        }
        return true;
    }
    return false;
}

// Enter: the focused push button, else the dialog's default button, else
// IDOK.
void pressDefault(HWND dialog, HWND focus) {
    int id = IDOK;
    HWND button = nullptr;
    if (focus && IsChild(dialog, focus) && isPushButton(focus)) {
        button = focus;
        id = idOf(focus);
    } else {
        const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        // The answer carries the id in the low word and DC_HASDEFID in the high word. Without that
        // mark IDOK stays.
        if (HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) id = LOWORD(static_cast<std::uintptr_t>(def));
        button = GetDlgItem(dialog, id);
    }
    // A disabled button refuses Enter. If no control has the id, the command is still sent, with a
    // null control handle.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void arrowMove(HWND dialog, HWND focus, bool previous) {
    HWND from = directChild(dialog, focus);
    HWND next = from;
    // Labels and frames take no focus: step over them.
    for (int guard = 0; guard < 1000; ++guard) {
        next = GetNextDlgGroupItem(dialog, next, previous);
        // Back at the start means that nothing else in the group can take the focus.
        if (!next || next == from) return;
        if (!(dlgCodeOf(next) & DLGC_STATIC)) break;
    }
    dlgSetFocus(dialog, next);
    // Arriving at a radio button by arrow key also clicks it, so the choice moves along with the
    // focus.
    if (IsWindow(next) && (dlgCodeOf(next) & DLGC_RADIOBUTTON)) SendMessageA(next, BM_CLICK, 0, 0);
}

// The owner comes back before the dialog goes, so that it is the window
// activated next.
void reenableOwner(DialogState& s) {
    HWND owner = s.reenableOwner;
    // Cleared before the owner is enabled, so that a second call does nothing; ending the dialog,
    // leaving the modal loop and destroying the window all come through here.
    s.reenableOwner = nullptr;
    if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

void endModal(HWND dialog, DialogState& s, INT_PTR result) {
    // Only records the result. The window is destroyed by the modal loop's function, so the
    // handler that called EndDialog can still return through a live dialog.
    s.result = result;
    s.ended = true;
    reenableOwner(s);
    // Wake the modal loop, which may be waiting for a message.
    PostMessageA(dialog, WM_NULL, 0, 0);
}

}  // namespace

void dlgSetFocus(HWND dialog, HWND ctl) {
    if (!ctl || !IsWindow(ctl)) return;
    (void)dialog;
    // Controls that report DLGC_HASSETSEL get their whole text selected, from 0 to -1, so that
    // typing replaces it.
    if (dlgCodeOf(ctl) & DLGC_HASSETSEL) SendMessageA(ctl, EM_SETSEL, 0, -1);
    SetFocus(ctl);
}

void dlgControlFocused(HWND ctl) {
    HWND dialog = dialogAbove(ctl);
    if (!dialog) return;
    HWND child = directChild(dialog, ctl);
    moveDefaultLook(dialog, child);
    // The focused window itself is remembered, even when it is nested in a control, while the
    // default look was decided by the dialog's direct child.
    if (DialogState* s = dlgState(dialog)) s->focusSave = ctl;
}

HWND groupStart(HWND ctl) {
    HWND parent = GetParent(ctl);
    if (!parent) return ctl;
    const std::vector<HWND> order = controlOrder(parent);
    auto it = std::find(order.begin(), order.end(), ctl);
    if (it == order.end()) return ctl;
    while (it != order.begin() && !(styleOf(*it) & WS_GROUP)) --it;
    // When no control on the way back has WS_GROUP, this is the first control of the parent.
    return *it;
}

}  // namespace platform::ctl

using namespace platform;
using namespace platform::ctl;

LRESULT DefDlgProcA(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The check keeps a repeated WM_NCCREATE from replacing the state. Messages that arrive
    // earlier find no state, which is why the cases below test s.
    if (msg == WM_NCCREATE && !dialogs().count(h)) {
        dialogs().insert(h);
        setStateOf(h, new DialogState, kStateOffset);
    }
    if (DLGPROC proc = dlgProcOf(h)) {
        // Cleared before the call, so that an answer left from an earlier message is not returned
        // for this one.
        SetWindowLongPtrA(h, DWLP_MSGRESULT, 0);
        const INT_PTR r = proc(h, msg, wParam, lParam);
        // After the procedure destroyed the window its extra bytes can no longer be read, so its
        // plain result is returned.
        if (!IsWindow(h)) return r;
        if (returnsDirectly(msg)) {
            // Zero means not handled and falls through to the default: for a WM_CTLCOLOR message,
            // that is the system's brush.
            if (r) return r;
        } else if (r) {
            return GetWindowLongPtrA(h, DWLP_MSGRESULT);
        }
    }
    DialogState* s = dlgState(h);
    switch (msg) {
    case WM_NCDESTROY:
        if (s) {
            // Covers a modal dialog destroyed without EndDialog, whose owner would otherwise stay
            // disabled.
            reenableOwner(*s);
            if (s->ownFont && s->font) DeleteObject(s->font);
            setStateOf(h, nullptr, kStateOffset);
            delete s;
        }
        dialogs().erase(h);
        break;
    case WM_INITDIALOG: return 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The dialog asks itself, which gives its procedure the chance to choose the background
        // brush; the face colour is the fallback.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(h, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(h)));
        if (!brush || !gdiIsValidObject(brush)) brush = GetSysColorBrush(COLOR_3DFACE);
        const RECT r = clientRectOf(h);
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_ACTIVATE:
        if (!s) break;
        // Leaving stores the focused control and coming back restores it, so switching between
        // windows does not lose the user's place.
        if (LOWORD(wParam) == WA_INACTIVE) saveFocus(h, *s);
        else restoreFocus(h, *s);
        return 0;
    case WM_SETFOCUS:
        // Focus given to the dialog window itself is passed on to one of its controls.
        if (s) restoreFocus(h, *s);
        return 0;
    case WM_SHOWWINDOW:
        if (s && !wParam) saveFocus(h, *s);
        break;
    case WM_CLOSE: {
        // Closing counts as Cancel, so a disabled Cancel button blocks it. Without such a button
        // the command is posted all the same, with a null handle.
        HWND cancel = GetDlgItem(h, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_COMMAND:
        // A modal dialog whose procedure leaves OK and Cancel alone ends
        // with them.
        if (s && s->modal && !s->ended && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) &&
            HIWORD(wParam) == BN_CLICKED) {
            // The button's id becomes the result that the DialogBox call returns.
            EndDialog(h, LOWORD(wParam));
        }
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word in lParam means that wParam is the control itself. Otherwise wParam
        // gives the direction, nonzero for backwards.
        if (LOWORD(static_cast<std::uintptr_t>(lParam))) target = reinterpret_cast<HWND>(wParam);
        else target = GetNextDlgTabItem(h, GetFocus(), wParam != 0);
        if (target && IsChild(h, target)) dlgSetFocus(h, target);
        return 0;
    }
    case DM_GETDEFID: {
        if (!s) return 0;
        int id = s->defId;
        // With no id recorded, the button that currently reports itself as default is used.
        if (!id)
            if (HWND b = findDefaultButton(h)) id = idOf(b);
        return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
        if (!s) return FALSE;
        s->defId = static_cast<int>(wParam);
        // The new default button shows at once, unless a push button has the focus and keeps the
        // look.
        moveDefaultLook(h, directChild(h, GetFocus()));
        return TRUE;
    case WM_SETFONT:
        if (s) {
            if (s->ownFont && s->font && s->font != reinterpret_cast<HFONT>(wParam)) DeleteObject(s->font);
            s->font = reinterpret_cast<HFONT>(wParam);
            s->ownFont = false;
            // Measured again so that MapDialogRect follows the new font. The controls are neither
            // resized nor sent the font here.
            s->units = baseUnitsOf(s->font);
        }
        return 0;
    case WM_GETFONT: return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    default: break;
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                                LPARAM param) {
    if (!tmpl) return nullptr;
    return createFromTemplate(instance, *tmpl, owner, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    DialogTemplate t;
    if (!loadTemplate(instance, name, t)) return nullptr;
    return createFromTemplate(instance, t, owner, proc, param, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                                LPARAM param) {
    if (!tmpl) return -1;
    if (owner && !IsWindow(owner)) owner = nullptr;
    // The whole top-level window is disabled, even if the caller named one of its controls.
    if (owner) owner = topLevelOf(owner);
    DialogTemplate t = *tmpl;
    // Keeps createFromTemplate from showing the dialog; it is shown below, after the owner has
    // been disabled.
    t.style &= ~WS_VISIBLE;
    HWND dlg = createFromTemplate(instance, t, owner, proc, param, true);
    if (!dlg) return -1;
    DialogState* s = dlgState(dlg);
    // Skipped when WM_INITDIALOG already ended the dialog, or when the owner is disabled by
    // something else.
    if (s && !s->ended && owner && IsWindowEnabled(owner)) {
        s->reenableOwner = owner;
        EnableWindow(owner, FALSE);
    }
    if (s && !s->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (IsWindow(dlg)) {
            UpdateWindow(dlg);
            // Showing and painting run handlers that may destroy the dialog, hence the fresh
            // lookup.
            if ((s = dlgState(dlg)) && !IsChild(dlg, GetFocus())) restoreFocus(dlg, *s);
        }
    }
    MSG msg;
    // A dialog destroyed from inside a handler loses its state, which ends the loop as well; the
    // result is then -1.
    while ((s = dlgState(dlg)) != nullptr && !s->ended) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is quitting: the dialog ends and the quit goes on
            // to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The loop takes messages for the whole thread, so other windows go on painting and
        // working while the dialog is open.
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    INT_PTR result = -1;
    if ((s = dlgState(dlg)) != nullptr) {
        result = s->ended ? s->result : -1;
        // Needed on the way out after a quit, where EndDialog has not run. It comes before
        // DestroyWindow so that the owner can become active.
        reenableOwner(*s);
    }
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    DialogTemplate t;
    if (!loadTemplate(instance, name, t)) return -1;
    return DialogBoxIndirectParamA(instance, &t, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* s = dlgState(dialog);
    if (!s) return FALSE;
    if (s->modal) {
        endModal(dialog, *s, result);
        ShowWindow(dialog, SW_HIDE);
    } else {
        // A modeless dialog is only marked and hidden; its window and state live on until
        // DestroyWindow is called.
        s->result = result;
        s->ended = true;
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !dlgState(dialog)) return FALSE;
    // FALSE leaves the message to the caller, who must translate and dispatch it.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    // If the focus is outside the dialog, the window the message was sent to stands in for it.
    if (!focus || !(focus == dialog || IsChild(dialog, focus))) focus = msg->hwnd;
    switch (msg->message) {
    case WM_KEYDOWN: {
        const UINT vk = static_cast<UINT>(msg->wParam);
        // The key and the message go along, so that a control can claim some keys and leave others
        // to the dialog.
        const LRESULT code = dlgCodeOf(focus, vk, msg);
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
        switch (vk) {
        case VK_TAB:
            // Leaves only the inner switch; the message then goes to the control by way of the
            // dispatch at the end.
            if (code & DLGC_WANTTAB) break;
            if (HWND next = GetNextDlgTabItem(dialog, focus, keyDown(VK_SHIFT))) dlgSetFocus(dialog, next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            arrowMove(dialog, focus, vk == VK_LEFT || vk == VK_UP);
            return TRUE;
        case VK_RETURN: pressDefault(dialog, focus); return TRUE;
        case VK_ESCAPE: {
            // Follows the same rule as WM_CLOSE, but the command is sent, so it has been handled
            // before this returns.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        default: break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = dlgCodeOf(focus, static_cast<UINT>(msg->wParam), msg);
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
        // The characters of Tab, Enter and Escape were the dialog's keys.
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
        // Without Alt, letters act as mnemonics only while the focused control takes no
        // characters, as with a button. In an edit field they remain text.
        if (!(code & DLGC_WANTCHARS) && msg->wParam >= 0x20 && msg->wParam < 0x80) {
            if (!handleMnemonic(dialog, static_cast<char>(msg->wParam))) MessageBeep(0);
            return TRUE;
        }
        break;
    }
    case WM_SYSCHAR:
        // With Alt the letter is tried even from an edit field. One without a match is dispatched
        // on, without a beep.
        if (msg->wParam >= 0x20 && msg->wParam < 0x80 && handleMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    default: break;
    }
    // The message is delivered here, so the caller must not dispatch it again when TRUE comes
    // back.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    // Emptied first, so the caller finds a valid empty string even when the control does not
    // exist.
    if (buffer && size > 0) buffer[0] = 0;
    HWND c = GetDlgItem(dialog, id);
    if (!c || !buffer || size <= 0) return 0;
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char buf[32];
    if (isSigned) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    else std::snprintf(buf, sizeof buf, "%u", value);
    return SetDlgItemTextA(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Stays FALSE until the whole text is accepted. A result of 0 by itself can mean either the
    // number 0 or a failure.
    if (translated) *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    const std::string text = windowText(c);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // A sign is accepted only for signed reading; otherwise the digit test below rejects it.
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
    unsigned long long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = v * 10 + static_cast<unsigned>(text[i++] - '0');
        // Testing after each digit keeps v within 32 bits before the next multiplication, so no
        // length of input can overflow it: 4294967295 passes and 4294967296 does not.
        if (v > 0xFFFFFFFFull) return 0;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Spaces and tabs may follow the number, but "12a" is rejected as a whole.
    if (i != text.size()) return 0;
    if (isSigned) {
        // The negative range reaches one further: -2147483648 is accepted and 2147483648 is not.
        if ((!negative && v > 0x7FFFFFFFull) || (negative && v > 0x80000000ull)) return 0;
        if (translated) *translated = TRUE;
        const long long sv = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        // Negative values travel in the unsigned result and are cast back by the caller: "-5"
        // returns 0xFFFFFFFB.
        return static_cast<UINT>(static_cast<int>(sv));
    }
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!dialog || !IsWindow(dialog) || first > last) return FALSE;
    // Ids in the range without a control are skipped. A check value outside the range clears all
    // the buttons in it.
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id)) SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, msg, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!dialog || !IsWindow(dialog)) return nullptr;
    const std::vector<HWND> order = controlOrder(dialog);
    const int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    HWND from = control ? directChild(dialog, control) : nullptr;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)] == from) at = i;
    const int step = previous ? -1 : 1;
    int i = at;
    if (at < 0) i = previous ? 0 : n - 1;  // so that the first step lands on the first (or last) control
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the index from going negative: with n = 5, one step back from 0 gives (0
        // - 1 + 5) % 5 = 4.
        i = (i + step + n) % n;
        HWND c = order[static_cast<std::size_t>(i)];
        if (c == from) break;
        if (usable(c) && (styleOf(c) & WS_TABSTOP)) return c;
    }
    // No other tab stop is usable: the starting control is returned, or null if there was none.
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!dialog || !IsWindow(dialog)) return nullptr;
    const std::vector<HWND> order = controlOrder(dialog);
    const int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    HWND from = control ? directChild(dialog, control) : order.front();
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)] == from) at = i;
    if (at < 0) return nullptr;
    // The group runs from the nearest WS_GROUP at or before the control up to, but not including,
    // the next one. The ends of the list close it where no such style is found.
    int first = at;
    while (first > 0 && !(styleOf(order[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int end = at + 1;
    while (end < n && !(styleOf(order[static_cast<std::size_t>(end)]) & WS_GROUP)) ++end;
    const int size = end - first;
    for (int k = 1; k < size; ++k) {
        // Wraps inside the group in both directions. For a group at 2 to 5, one step back from 2
        // gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, which is index 5.
        const int i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
        HWND c = order[static_cast<std::size_t>(i)];
        // Labels count as usable here, and arrowMove is the one that steps over them.
        if (usable(c)) return c;
    }
    return from;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    // Uses the units of this dialog's font. With 6 by 13, a corner at 40, 16 becomes 60, 26.
    DialogState* s = dlgState(dialog);
    if (!s || !rect) return FALSE;
    *rect = RECT{mulDiv(rect->left, s->units.cx, 4), mulDiv(rect->top, s->units.cy, 8),
                 mulDiv(rect->right, s->units.cx, 4), mulDiv(rect->bottom, s->units.cy, 8)};
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // Measured once from the default dialog font, so the numbers can differ from what
    // MapDialogRect uses for a dialog with its own font.
    static const BaseUnits u = baseUnitsOf(defaultDialogFont());
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(u.cx), static_cast<WORD>(u.cy)));
}
