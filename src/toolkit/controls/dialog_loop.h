// The modal loop of a dialog that is waited on alone, and the enabling of
// its controls by a condition: the small pieces every option dialog repeats.
#pragma once

#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

// Waits on dialog n alone until OK (true) or Cancel or its close (false),
// handing every other event's code to the handler, with whether it was the
// second press of a double click (a list's double click, say).
template <typename Handler>
bool tkRunDialogClicks(int n, Handler handler) {
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = n;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) return true;
        if (code == EV_CANCEL || code == EV_CLOSE) return false;
        handler(code, modifiers[3] != 0);
    }
}

// The same for handlers of the code alone.
template <typename Handler>
bool tkRunDialog(int n, Handler handler) {
    return tkRunDialogClicks(n, [&handler](int code, bool) { handler(code); });
}

// Enables the control, or the controls first..last, when on; else greys them.
inline int tkSetControlEnabled(int n, int id, bool on) { return on ? tkEnableControl(n, id) : tkDisableControl(n, id); }
inline int tkSetControlsEnabled(int n, int first, int last, bool on) {
    return on ? tkEnableControls(n, first, last) : tkDisableControls(n, first, last);
}
