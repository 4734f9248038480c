// Commands and scroll notifications of dialog controls: bound variables are
// read back, edit-field focus is tracked, help buttons open the help file,
// scroll bars move and convert their positions into values, and the events
// the dialog loops wait for are queued. Also the redirection of a few keys.
#include <cstdio>
#include <cstring>

#include "platform/controls/controls.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/controls/controls_internal.h"
#include "toolkit/toolkit_internal.h"

HWND tkiNextInGroup(HWND hwnd);  // windows.cpp

namespace {

bool isEdit(const std::string& cls) { return cls == "Edit" || cls == "SuperEditCls"; }

void queueScrollEvent(HWND dialog, HWND bar, int forced) {
    tkQueueMessage(dialog, WM_VSCROLL, 0, reinterpret_cast<LPARAM>(bar), forced);
}

}  // namespace

// The radio group control of a radio button's group: the group is walked
// forward from the button, round its end, until the group control is met. A
// group without one ends the walk where it began.
HWND tkiRadioGroupOf(HWND button) {
    HWND w = button;
    for (int steps = 0; steps < 4096; ++steps) {
        w = tkiNextInGroup(w);
        if (!w || w == button) return nullptr;
        if (tkiClassIs(w, tkRadioGroupCls)) return w;
    }
    return nullptr;
}

int tkDialogCommand(HWND dialog, WPARAM parameter, HWND control) {
    const int id = LOWORD(parameter);
    const int notification = HIWORD(parameter);
    if (id >= 10000) {
        tkiSaveScreens();
        tkiOpenHelp(kHelpContext, id - 10000);
        return 1;
    }
    WindowRecord* record = tkWindowFromHandle(dialog);
    if (!record || !(record->flags & WF_SHOWN)) return 0;
    const LONG style = control ? GetWindowLongA(control, GWL_STYLE) : 0;
    const std::string cls = tkiClassName(control);

    // OK as the default button takes the value of the edit field that has
    // the focus before OK's own event is queued.
    if (id == 1 && (style & 1) && record->focusControl) {
        ControlRecord* focus = tkFindControl(record, record->focusControl, 0);
        // A refused entry (the user is told, the field shows its value
        // again) keeps the dialog open: OK is not passed on, so the user
        // sees what was kept before the dialog takes it.
        if (focus && focus->variable && focus->kind == CK_EDIT && focus->window && !tkReadBoundValue(focus, 1))
            return 1;
        if (focus && focus->variable && focus->kind != CK_EDIT) tkReadBoundValue(focus, 1);
        record->focusControl = 0;
        if (tkFrame) SetFocus(tkFrame);
    }

    ControlRecord* target = tkFindControl(record, id, 0);
    if (style & 4) {
        if (HWND group = tkiRadioGroupOf(control)) target = tkFindControl(record, GetDlgCtrlID(group), 0);
    } else if (cls == "ListBox" || cls == "ComboBox") {
        // A double click in a list box is the event's double-click flag.
        const bool doubleClick = cls == "ListBox" && notification == 2;
        if (notification != 1 && !doubleClick) return 1;
        if (doubleClick) {
            tkQueueMessage(dialog, WM_COMMAND, MAKEWPARAM(id, 2), 0, 0);
            return 1;
        }
    } else if (isEdit(cls)) {
        if (notification == 512) {
            if (target && target->variable) {
                tkReadBoundValue(target, 1);
                tkShowBoundValue(target, 1);
            }
            record->focusControl = 0;
            return 1;
        }
        if (notification != 256) return 1;
        record->focusControl = static_cast<std::uint16_t>(id);
    }
    if (target) tkReadBoundValue(target, 1);
    if (notification == 256 && control) SendMessageA(control, EM_SETSEL, 0, -1);
    EventRecord* event = tkMakeEvent(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
    if (event && notification == 256) event->spare1 = tkiFocusByTab;
    tkQueueEvent(event, 0);
    return 1;
}

int tkiFocusByTab = 0;

int tkDialogScroll(HWND dialog, WPARAM parameter, HWND scrollBar) {
    if (!scrollBar) return 0;
    const int code = LOWORD(parameter);
    const int position = HIWORD(parameter);
    WindowRecord* record = tkWindowFromHandle(dialog);
    ControlRecord* c = tkFindControl(record, GetDlgCtrlID(scrollBar), 0);
    if (!record || !c || code > 8) return 0;
    int step = static_cast<int>(GetWindowLongPtrA(scrollBar, GWLP_USERDATA));
    if (step <= 0) step = 1;
    int now = GetScrollPos(scrollBar, SB_CTL);
    switch (code) {
        case 0: now -= step; break;
        case 1: now += step; break;
        case 2: now -= 10 * step; break;
        case 3: now += 10 * step; break;
        case 4:
        case 5: now = position; break;
        case 6: now = 0; break;
        case 7: now = 10001; break;
        default: break;
    }
    if (code != 8) SetScrollPos(scrollBar, SB_CTL, now, TRUE);
    tkScrollToValue(c);
    if (code == 4) {
        queueScrollEvent(dialog, scrollBar, 1);
        if (c->options & CO_SCROLL_SECOND_EVENT) {
            queueScrollEvent(dialog, scrollBar, 0);
            tkDrainMessages();
        }
    } else if (code == 8) {
        queueScrollEvent(dialog, scrollBar, 0);
    }
    if (c->link) tkShowBoundValue(c->link, 0);
    return 1;
}

int tkScrollToValue(ControlRecord* record) {
    if (!record || !record->window) return 0;
    int p = GetScrollPos(record->window, SB_CTL);
    const bool vertical = (GetWindowLongA(record->window, GWL_STYLE) & SBS_VERT) != 0;
    if (vertical) p = 10001 - p;
    const bool limits = (record->binding & BF_LIMITS) != 0;
    const bool real = (record->binding & BT_REAL) != 0;
    if (real) {
        double value = p;
        if (limits) {
            const double lo = record->minimum.d, hi = record->maximum.d;
            const double s = (hi - lo) / 10001;
            value = lo + s * p;
            if (value > hi + s * 0.001)
                value = hi;
            else if (value < lo - s * 0.001)
                value = lo;
        }
        if (record->variable)
            std::memcpy(record->variable, &value, sizeof value);
        else
            record->saved.d = value;
    } else {
        // A long binding, and the value holder of an unbound scroll bar.
        std::int32_t value = p;
        if (limits && (record->binding & BT_LONG)) {
            const std::int32_t lo = record->minimum.i, hi = record->maximum.i;
            value = static_cast<std::int32_t>(static_cast<double>(hi - lo) / 10001 * p + lo + 0.5);
            if (value < lo) value = lo;
            if (value > hi) value = hi;
        }
        if (record->variable)
            std::memcpy(record->variable, &value, sizeof value);
        else
            record->saved.i = value;
    }
    if (!vertical) tkShowScrollValue(record);
    return 1;
}

void tkShowScrollValue(ControlRecord* record) {
    if (!record || !record->window) return;
    if (GetWindowLongA(record->window, GWL_STYLE) & SBS_VERT) return;
    ControlRecord* label = record->link;
    if (!label || !label->window) return;
    std::string text;
    if (record->binding & BT_REAL) {
        double v = record->saved.d;
        if (record->variable) std::memcpy(&v, record->variable, sizeof v);
        text = tkFormatReal(v, record->digits);
    } else {
        std::int32_t v = record->saved.i;
        if (record->variable) std::memcpy(&v, record->variable, sizeof v);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v));
        text = buffer;
    }
    SetWindowTextA(label->window, text.c_str());
}

int tkPreTranslateKey(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_CHAR)) return 0;
    const std::string cls = tkiClassName(msg->hwnd);
    const bool sheetEditor = cls == "SpreadSheetEditCls";
    if (!sheetEditor && cls != tkMdiGraphicWndCls && cls != tkCustomDialogCls && cls != tkMdiDialogCls) return 0;
    const WPARAM key = msg->wParam;
    if (key == 9) {
        if (!sheetEditor) return 0;
        WPARAM arrow = GetKeyState(VK_SHIFT) < 0 ? 37 : 39;
        SendMessageA(GetParent(msg->hwnd), msg->message, arrow, msg->lParam);
        return 1;
    }
    if (!tkWindowFromHandle(msg->hwnd)) return 0;
    WPARAM value;
    if (key == 8 || key == 46)
        value = 46;
    else if (key == 13 || key == 27)
        value = key;
    else
        return 0;
    tkQueueMessage(tkGetWindowHandle(drCurrentWindow), WM_CHAR, value, 0, 1);
    return 1;
}
