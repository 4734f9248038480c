// Toolkit events: window messages turned into events, the one queue with its
// drop and merge rules, the blocking dequeue, the drain of pending messages,
// the event wait, redraw requests and the key polls.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/system/process.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/toolkit_internal.h"

EventRecord tkCurrentEvent = {};
int tkWaiting = 0;

namespace {

EventRecord* gHead;
EventRecord* gTail;
EventRecord* gPendingMove;
EventRecord* gEventPool;  // linked through `previous`

// Drains finished so far; a drain whose quit message a nested drain took
// ends with it (there is one quit flag per queue).
unsigned gDrainsDone;

void append(EventRecord* e) {
    e->next = nullptr;
    e->previous = gTail;
    if (gTail)
        gTail->next = e;
    else
        gHead = e;
    gTail = e;
}

// Takes e out of the queue without recycling it.
void detach(EventRecord* e) {
    if (e->previous)
        e->previous->next = e->next;
    else
        gHead = e->next;
    if (e->next)
        e->next->previous = e->previous;
    else
        gTail = e->previous;
    e->next = e->previous = nullptr;
    if (e == gPendingMove) gPendingMove = nullptr;
    if (!gHead) {
        gTail = nullptr;
        gPendingMove = nullptr;
    }
}

int keyCode(WPARAM key) {
    switch (key) {
        case 8: return EV_BACKSPACE;
        case 9: return EV_TAB;
        case 13: return EV_ENTER;
        case 27: return EV_ESCAPE;
        case 37: return EV_LEFT;
        case 38: return EV_UP;
        case 39: return EV_RIGHT;
        case 40: return EV_DOWN;
        case 46: return EV_DELETE;
        default: return -1;
    }
}

bool keyDown(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

// Polls a key until it is in the wanted state. Pending messages are handled
// meanwhile, so windows keep painting; the platform reads input while we
// look at the queue and waits for it when nothing is pending.
void tkiWaitKeyState(int vk, bool down) {
    while (keyDown(vk) != down) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // As in the event wait, a quit message ends the program.
            if (msg.message == WM_QUIT) tkExitProgram(0);
            tkiDispatch(msg);
        } else {
            WaitMessage();
        }
    }
}

namespace {

bool listed(int number, const int* list, int count) {
    for (int i = 0; i < count; ++i)
        if (number % 1000 == list[i] % 1000) return true;
    return false;
}

}  // namespace

// ---- Records and queue ------------------------------------------------------------

EventRecord* tkNewEvent() {
    EventRecord* e = gEventPool;
    if (e) {
        gEventPool = e->previous;
    } else {
        e = new (std::nothrow) EventRecord;
        if (!e) tkiFatal("ZUV Message Stack Allocation Error!");
    }
    *e = EventRecord{};
    return e;
}

void tkFreeEvent(EventRecord* e) {
    if (!e) return;
    e->next = nullptr;
    e->previous = gEventPool;
    gEventPool = e;
}

void tkFreeQueuedEvents() {
    while (gHead) {
        EventRecord* e = gHead;
        detach(e);
        tkFreeEvent(e);
    }
    while (gEventPool) {
        EventRecord* e = gEventPool;
        gEventPool = e->previous;
        delete e;
    }
}

const EventRecord* tkQueueHead() { return gHead; }

EventRecord* tkMakeEvent(HWND hwnd, UINT msg, WPARAM p1, LPARAM p2) {
    if (msg == TKM_MENUPICK) {
        EventRecord* e = tkNewEvent();
        e->code = EV_MENU;
        e->control = static_cast<std::int32_t>(p1);
        return e;
    }
    HWND source = hwnd;
    int control = -1;
    if (msg >= TKM_PRESS && msg <= TKM_DBLCLK) {
        source = GetParent(hwnd);
        control = GetDlgCtrlID(hwnd);
    }
    WindowRecord* record = tkWindowFromHandle(source);
    if (!record) return nullptr;
    EventRecord* e = tkNewEvent();
    e->code = -1;
    e->window = record->number;
    e->control = control;
    // Positions are signed: under capture the pointer may be left of or
    // above the window.
    const int px = GET_X_LPARAM(p2);
    const int py = GET_Y_LPARAM(p2);
    switch (msg) {
        case WM_SIZE: e->code = EV_RESIZE; break;
        case WM_CHAR:
        case TKM_KEY: e->code = keyCode(p1); break;
        case WM_COMMAND:
            e->control = static_cast<std::int32_t>(LOWORD(p1));
            e->code = e->control;
            e->dbl = HIWORD(p1) == 2 ? 1 : 0;
            break;
        case WM_SYSCOMMAND:
            if ((p1 & ~static_cast<WPARAM>(0xF)) == SC_CLOSE) e->code = EV_CLOSE;
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            e->control = GetDlgCtrlID(reinterpret_cast<HWND>(p2));
            e->code = e->control;
            break;
        case WM_MOUSEMOVE:
        case TKM_MOVE:
            e->code = (p1 & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) ? EV_DRAG : EV_MOVE;
            e->x = px;
            e->y = py;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case TKM_RELEASE:
            e->code = EV_BUTTON_UP;
            e->x = px;
            e->y = py;
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            e->code = record->number % 1000;
            e->x = px;
            e->y = py;
            e->dbl = (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK) ? 1 : 0;
            break;
        case TKM_PRESS:
        case TKM_DBLCLK:
            e->code = control;
            e->x = px;
            e->y = py;
            e->dbl = msg == TKM_DBLCLK ? 1 : 0;
            break;
        default: break;
    }
    e->shift = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    e->ctrl = GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
    e->caps = GetKeyState(VK_CAPITAL) < 0 ? 1 : 0;
    if (e->code == -1) {
        tkFreeEvent(e);
        return nullptr;
    }
    return e;
}

bool tkQueueEvent(EventRecord* e, int forced) {
    if (!e) return false;
    if (!tkWaiting && !forced) {
        tkFreeEvent(e);
        return true;
    }
    if (e->code == EV_WINDOW_REDRAW || e->code == EV_DIALOG_REDRAW) {
        for (EventRecord* q = gHead; q; q = q->next) {
            if (q->code == e->code && q->window == e->window) {
                tkFreeEvent(e);
                return true;
            }
        }
    }
    if (e->code == EV_MOVE || e->code == EV_DRAG) {
        if (EventRecord* old = gPendingMove) {
            e->next = old->next;
            e->previous = old->previous;
            if (old->previous)
                old->previous->next = e;
            else
                gHead = e;
            if (old->next)
                old->next->previous = e;
            else
                gTail = e;
            tkFreeEvent(old);
            gPendingMove = e;
            return true;
        }
        gPendingMove = e;
    }
    append(e);
    return true;
}

void tkQueueMessage(HWND hwnd, UINT msg, WPARAM p1, LPARAM p2, int forced) {
    tkQueueEvent(tkMakeEvent(hwnd, msg, p1, p2), forced);
}

void tkUnlinkEvent(EventRecord* e) {
    if (!e) return;
    detach(e);
    tkFreeEvent(e);
}

namespace {

// The dialog the program waits on alone (menus refused), if any.
bool modalDialogActive() {
    if (tkMenusAccepted || !tkCurrentDialog || !IsWindow(tkCurrentDialog)) return false;
    const WindowRecord* record = tkWindowFromHandle(tkCurrentDialog);
    return record && (record->flags & WF_DIALOG);
}

// Keys that are the active dialog's Cancel, queued whether or not an event
// wait runs just now (the key may be read while the queue is drained), as
// the close box's Cancel is.
// - Alt+F4: the dialogs live inside the frame, so left to the window
//   manager the key would ask the frame to close, which the dialog's wait
//   never sees. In the main loop, where the palette and the edit strip are
//   the dialogs waited on, the key closes the program as usual.
// - Escape on a button of the dialog: buttons take no Escape of their own
//   (edits, lists and sheets keep theirs).
bool cancelsActiveDialog(const MSG& msg) {
    const bool altF4 = msg.message == WM_SYSKEYDOWN && msg.wParam == static_cast<WPARAM>(VK_F4) &&
                       (msg.lParam & (1 << 29));
    const bool escape = msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE) &&
                        tkiClassName(msg.hwnd) == "Button";
    if (!(altF4 || escape) || !modalDialogActive()) return false;
    if (escape && !IsChild(tkCurrentDialog, msg.hwnd)) return false;
    tkQueueMessage(tkCurrentDialog, WM_COMMAND, IDCANCEL, 0, 1);
    return true;
}

}  // namespace

void tkiDispatch(MSG& msg) {
    if (cancelsActiveDialog(msg)) return;
    if (tkClient && TranslateMDISysAccel(tkClient, &msg)) return;
    if (tkFrame && tkAccelerators && TranslateAcceleratorA(tkFrame, tkAccelerators, &msg)) return;
    if (tkCurrentDialog && IsWindow(tkCurrentDialog)) {
        // A field the dialog's Tab or Shift-Tab moves the focus to says so
        // in its focus event (tkiFocusByTab).
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) tkiFocusByTab = GetKeyState(VK_SHIFT) < 0 ? 2 : 1;
        const BOOL handled = IsDialogMessageA(tkCurrentDialog, &msg);
        tkiFocusByTab = 0;
        if (handled) return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void tkNextEvent(EventRecord* out) {
    while (!gHead) {
        tkiApplyPendingRefocus();
        if (gHead) break;
        MSG msg;
        // Finished child programs are collected whenever the program idles.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) platformReapChildren();
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) tkExitProgram(0);
        if (got < 0) tkiFatal("ZUV Message\nMessage Queue Error!");
        tkiDispatch(msg);
    }
    EventRecord* e = gHead;
    detach(e);
    if (out) {
        *out = *e;
        out->next = out->previous = nullptr;
    }
    tkFreeEvent(e);
}

int tkDrainMessages() {
    PostQuitMessage(0);
    const int saved = tkWaiting;
    tkWaiting = 0;
    const unsigned before = gDrainsDone;
    for (;;) {
        // A drain run by a window procedure meanwhile took our quit message
        // and handled everything that was pending.
        if (gDrainsDone != before) break;
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) break;
        tkiDispatch(msg);
    }
    ++gDrainsDone;
    tkWaiting = saved;
    return saved;
}

// ---- The wait ---------------------------------------------------------------------

// ---- Dialogs modal to a dialog -----------------------------------------------------------
//
// A dialog waited on alone, opened while the user was in another dialog (a
// warning over the dialog that raised it, a dialog a button opened), is
// modal to that dialog: it is owned by it, so it stays above it, and the
// dialog takes no input meanwhile, so a click on it beeps and raises the
// box instead of hiding the box behind a dialog that the wait ignores.

namespace {

struct OwnerHold {
    HWND dialog;
    HWND owner;
};
std::vector<OwnerHold> gOwnerHolds;

bool isTopLevelDialog(HWND h) {
    if (!h || !IsWindow(h) || h == tkFrame) return false;
    if (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) return false;
    const WindowRecord* r = tkWindowFromHandle(h);
    return r && (r->flags & WF_DIALOG);
}

void holdOwner(HWND dialog, HWND owner) {
    if (dialog == owner || !isTopLevelDialog(dialog) || !isTopLevelDialog(owner)) return;
    if (!IsWindowVisible(owner) || !IsWindowEnabled(owner)) return;
    for (HWND o = owner; o; o = GetWindow(o, GW_OWNER))
        if (o == dialog) return;  // never a loop of owners
    for (const OwnerHold& h : gOwnerHolds)
        if (h.dialog == dialog) return;
    try {
        gOwnerHolds.push_back({dialog, owner});
    } catch (const std::bad_alloc&) {
        return;
    }
    SetWindowLongPtrA(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    EnableWindow(owner, FALSE);
}

// A wait on a window makes it take input again, whatever held it (a box
// left hidden rather than closed must not lock its owner for good); a
// window waited on among others is modal to nothing. Each hold released
// gives its dialog back to the frame and its owner back to the user.
void releaseHoldsOn(const int* numbers, int count, bool modal) {
    std::vector<HWND> waited;
    for (int k = 0; k < count; ++k)
        if (const HWND h = tkGetWindowHandle(numbers[k])) waited.push_back(h);
    auto listed = [&waited](HWND h) { return std::find(waited.begin(), waited.end(), h) != waited.end(); };
    std::vector<OwnerHold> released;
    for (std::size_t i = gOwnerHolds.size(); i-- > 0;) {
        const OwnerHold h = gOwnerHolds[i];
        const bool gone = !IsWindow(h.dialog) || !IsWindowVisible(h.dialog);
        if (!gone && !listed(h.owner) && (modal || !listed(h.dialog))) continue;
        released.push_back(h);
        gOwnerHolds.erase(gOwnerHolds.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const OwnerHold& h : released) {
        if (IsWindow(h.dialog)) SetWindowLongPtrA(h.dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(tkFrame));
        if (IsWindow(h.owner)) EnableWindow(h.owner, TRUE);
    }
}

}  // namespace

void tkiReleaseOwnerHolds(HWND closing) {
    // Taken off the list before any window hears of it, so that whatever
    // the messages start finds the list as it will be.
    std::vector<OwnerHold> boxes, owned;
    for (std::size_t i = gOwnerHolds.size(); i-- > 0;) {
        const OwnerHold h = gOwnerHolds[i];
        if (h.dialog != closing && h.owner != closing) continue;
        (h.dialog == closing ? boxes : owned).push_back(h);
        gOwnerHolds.erase(gOwnerHolds.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The owner takes input again before the box goes, so that it is the
    // window activated next.
    for (const OwnerHold& h : boxes)
        if (IsWindow(h.owner)) EnableWindow(h.owner, TRUE);
    // Owned windows go with their owner: a box it held must not.
    for (const OwnerHold& h : owned)
        if (IsWindow(h.dialog)) SetWindowLongPtrA(h.dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(tkFrame));
}

int tkWaitEvent(int acceptMenus, const int* dialogs, int dialogCount, const int* windows, int windowCount, int* x,
                int* y, int* dialog, int* window, int* modifiers) {
    if (tkFirstWait) {
        tkFirstWait = 0;
        if (tkFrame) ShowWindow(tkFrame, tkShowCommand);
    }
    if (dialogCount < 0 || !dialogs) dialogCount = 0;
    if (windowCount < 0 || !windows) windowCount = 0;
    if (acceptMenus != 1 && dialogCount == 0 && windowCount == 0) {
        tkiWaitKeyState(VK_RETURN, true);
        return 1;
    }
    // The dialog the user was in before this wait shows its dialog.
    const HWND before = tkCurrentDialog ? tkCurrentDialog : GetActiveWindow();
    const bool modal = dialogCount == 1 && windowCount == 0 && acceptMenus != 1;
    releaseHoldsOn(dialogs, dialogCount, modal);
    releaseHoldsOn(windows, windowCount, false);
    for (int i = 0; i < dialogCount; ++i) {
        WindowRecord* r = tkFindWindow(dialogs[i], 1, 1);
        // A dialog that could not be made (memory ran out) is cancelled:
        // waiting on it would wait for ever.
        if (!r && modal) {
            gnOutOfMemory("tkWaitEvent");
            return EV_CANCEL;
        }
        if (!r) continue;
        if (!(r->flags & WF_VALUES_SAVED)) {
            tkSaveBoundValues(r);
            r->flags |= WF_VALUES_SAVED;
        }
        if (!(r->flags & WF_SHOWN)) tkShowWindow(r);
    }
    for (int i = 0; i < windowCount; ++i) {
        WindowRecord* r = tkFindWindow(windows[i], 0, 1);
        if (r && !(r->flags & WF_SHOWN)) tkShowWindow(r);
    }
    if (modal) holdOwner(tkGetWindowHandle(dialogs[0]), before);
    const int accept = acceptMenus == 1 ? 1 : 0;
    if (accept != tkMenusAccepted) {
        HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
        if (bar) {
            // Refused menus are disabled without greying: the bar keeps its
            // look while a dialog has the user's attention.
            int count = GetMenuItemCount(bar);
            for (int pos = 0; pos < count; ++pos)
                EnableMenuItem(bar, static_cast<UINT>(pos), MF_BYPOSITION | (accept ? MF_ENABLED : MF_DISABLED));
            DrawMenuBar(tkFrame);
        }
        tkMenusAccepted = accept;
    }
    tkWaiting = 1;
    EventRecord& ev = tkCurrentEvent;
    for (;;) {
        if (dialogCount == 1 && windowCount == 0 && !accept)
            tkActivateWindow(1, tkGetWindowHandle(dialogs[0]), 1);
        else if (windowCount == 1 && dialogCount == 0 && !accept)
            tkActivateWindow(1, tkGetWindowHandle(windows[0]), 0);
        else
            tkActivateWindow(0, nullptr, 0);
        tkNextEvent(&ev);
        if (listed(ev.window, dialogs, dialogCount) || listed(ev.window, windows, windowCount)) break;
        if (accept && ev.code == EV_MENU) break;
    }
    if (x) *x = ev.x;
    if (y) *y = ev.y;
    if (ev.code == EV_MENU) {
        if (dialog) *dialog = -1;
        if (window) *window = -1;
        if (tkFrame) SetFocus(tkFrame);
    } else if (WindowRecord* r = tkFindWindow(ev.window, 0, 0)) {
        if (r->flags & WF_DIALOG) {
            if (dialog) *dialog = r->number % 1000;
            if (window) *window = -1;
        } else {
            if (window) *window = r->number % 1000;
            if (dialog) *dialog = -1;
        }
    } else if (ev.code == EV_CLOSE) {
        if (window) *window = ev.window % 1000;
        if (dialog) *dialog = -1;
    }
    if (modifiers) {
        modifiers[0] = ev.shift;
        modifiers[1] = ev.caps;
        modifiers[2] = ev.ctrl;
        modifiers[3] = ev.dbl;
        modifiers[4] = ev.spare1;
        modifiers[5] = ev.spare2;
    }
    tkWaiting = 0;
    if (tkSplashPending && ev.code != EV_WINDOW_REDRAW && ev.code != EV_DIALOG_REDRAW) {
        tkSplashPending = 0;
        UINT closeSplash = RegisterWindowMessageA("CloseZUVTempSplashWindow");
        if (closeSplash) PostMessageA(HWND_BROADCAST, closeSplash, 0, 0);
    }
    return ev.code;
}

int tkGetMenuPick(int* popup, int* item) {
    if (!gHead || gHead->code != EV_MENU) return 1;
    EventRecord e;
    tkNextEvent(&e);
    if (popup) *popup = e.control / 100 - 1;
    if (item) *item = e.control % 100;
    return 0;
}

// ---- Redraws, showing and activation -------------------------------------------------

int tkPaintEvent(WindowRecord* record, int forced) {
    if (!record) return 1;
    HWND hwnd = record->window;
    if (!forced && (!hwnd || !GetUpdateRect(hwnd, nullptr, FALSE))) return 0;
    EventRecord* e = tkNewEvent();
    e->window = record->number;
    if (record->flags & WF_DIALOG) {
        if (hwnd) {
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
        }
        e->code = EV_DIALOG_REDRAW;
    } else {
        if (hwnd) ValidateRect(hwnd, nullptr);
        e->code = EV_WINDOW_REDRAW;
    }
    tkQueueEvent(e, 1);
    return 0;
}

int tkiRequestRedraw(int n) {
    n %= 1000;
    WindowRecord* r = tkFindWindow(n, 0, 0);
    if (!r || !r->window) return 1;
    if (!(r->flags & WF_SHOWN)) return 0;
    int code = EV_DIALOG_REDRAW;
    if (!(r->flags & WF_DIALOG)) {
        ValidateRect(r->window, nullptr);
        code = EV_WINDOW_REDRAW;
    }
    tkDrainMessages();
    EventRecord* e = tkNewEvent();
    e->code = code;
    e->window = n;
    tkQueueEvent(e, 1);
    return 0;
}

int tkRedrawNow(int n) {
    WindowRecord* r = tkFindWindow(n % 1000, 0, 0);
    if (!r || !r->window) return 1;
    if (!(r->flags & WF_SHOWN)) return 0;
    RedrawWindow(r->window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    tkDrainMessages();
    return 0;
}

int tkCancelRedraw(int n) {
    WindowRecord* r = tkFindWindow(n, 0, 0);
    if (!r || !r->window) return 1;
    ValidateRect(r->window, nullptr);
    const int redraw = (r->flags & WF_DIALOG) ? EV_DIALOG_REDRAW : EV_WINDOW_REDRAW;
    const int number = r->number % 1000;
    EventRecord* e = gHead;
    while (e) {
        EventRecord* next = e->next;
        e->window %= 1000;
        if (e->window == number && (e->code == redraw || e->code == EV_RESIZE)) tkUnlinkEvent(e);
        e = next;
    }
    return 0;
}

bool tkShowWindow(WindowRecord* record) {
    if (!record || !record->window) return false;
    record->flags |= WF_SHOWN;
    HWND hwnd = record->window;
    if (record->flags & WF_DIALOG) {
        SendMessageA(hwnd, TKM_DIALOGSHOWN, record->number, 0);
        tkShowBoundValues(record);
        ShowWindow(hwnd, SW_SHOW);
        if (record->focusControl) {
            HWND focus = GetDlgItem(hwnd, record->focusControl);
            if (focus) {
                SetFocus(focus);
                if (tkiClassIs(focus, "Edit") || tkiClassIs(focus, "SuperEditCls"))
                    SendMessageA(focus, EM_SETSEL, 0, -1);
            }
        }
    } else {
        ShowWindow(hwnd, SW_SHOW);
    }
    tkDrainMessages();
    tkPaintEvent(record, 1);
    return true;
}

void tkActivateWindow(int activate, HWND hwnd, int dialog) {
    if (!activate) {
        tkCurrentDialog = nullptr;
        return;
    }
    if (!hwnd) return;
    if (dialog) {
        tkCurrentDialog = hwnd;
        SendMessageA(hwnd, TKM_ACTIVATE, 1, 0);
    } else {
        tkCurrentDialog = nullptr;
    }
    BringWindowToTop(hwnd);
    if (tkiClassName(hwnd).compare(0, 3, "MDI") == 0 && tkClient)
        SendMessageA(tkClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
    else
        SetActiveWindow(hwnd);
}

void tkSaveBoundValues(WindowRecord* record) {
    if (!record) return;
    for (ControlRecord* c = record->firstControl; c; c = c->next) {
        if (!c->variable) continue;
        if (c->kind == CK_SPREADSHEET) {
            // Cell tables keep their copies in their cells.
            ssSaveCellValues(c);
            continue;
        }
        const int type = c->binding & BT_TYPE_MASK;
        if (type & BT_FLAG) {
            c->saved.flag = *static_cast<const std::int8_t*>(c->variable);
        } else if (type & (BT_INDEX | BT_LONG)) {
            std::memcpy(&c->saved.i, c->variable, sizeof(std::int32_t));
        } else if (type & BT_REAL) {
            std::memcpy(&c->saved.d, c->variable, sizeof(double));
        } else if (type & BT_STRING) {
            if ((c->options & CO_OWNS_TEXT) && c->saved.text) std::free(c->saved.text);
            const std::string text = tkiBoundText(c);
            c->saved.text = static_cast<char*>(std::malloc(text.size() + 1));
            if (c->saved.text) {
                std::memcpy(c->saved.text, text.c_str(), text.size() + 1);
                c->options |= CO_OWNS_TEXT;
            } else {
                c->options &= ~CO_OWNS_TEXT;
            }
        }
    }
}

// ---- Keys and the pointer --------------------------------------------------------------

int tkEscapeDown() { return keyDown(VK_ESCAPE) ? 1 : 0; }

int tkCheckEscape() {
    // A tap since the last check counts as well as a key held now: long work
    // polls between steps, and a tap between two polls must stop it.
    if (!platformTakeKeyPress(VK_ESCAPE)) return 0;
    tkBeep();
    return -1;
}

int tkWaitSpaceRelease() {
    int down = keyDown(VK_SPACE) ? 1 : 0;
    if (down) tkiWaitKeyState(VK_SPACE, false);
    return down;
}

int tkEnterDown() { return keyDown(VK_RETURN) ? 1 : 0; }

int tkShiftSpaceDown() { return keyDown(VK_SPACE) && keyDown(VK_SHIFT) ? 1 : 0; }

int tkGetCursorPosition(int n, int control, int* frameX, int* frameY, int* x, int* y) {
    HWND hwnd = tkGetWindowHandle(n);
    if (!hwnd) return 1;
    POINT screen{};
    GetCursorPos(&screen);
    POINT inFrame = screen;
    if (tkFrame) ScreenToClient(tkFrame, &inFrame);
    HWND target = hwnd;
    if (control != -1) {
        HWND c = GetDlgItem(hwnd, control);
        if (c) target = c;
    }
    POINT inWindow = screen;
    ScreenToClient(target, &inWindow);
    if (frameX) *frameX = inFrame.x;
    if (frameY) *frameY = inFrame.y;
    if (x) *x = inWindow.x;
    if (y) *y = inWindow.y;
    return 0;
}
