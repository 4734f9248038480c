// The control and dialog classes every program finds registered.
#include "platform/controls/ctl_internal.h"

namespace platform {

void ctlRegisterClasses() {
    static bool done = false;
    if (done) return;
    // Registering calls back into the window manager, which may ask for the
    // standard classes again: the flag is set first.
    done = true;
    struct Class {
        const char* name;
        WNDPROC proc;
        UINT style;
        int extra;
        LPCSTR cursor;
    };
    const Class classes[] = {
        {"Button", ctl::buttonProc, CS_DBLCLKS, 16, IDC_ARROW},
        {"Static", ctl::staticProc, 0, 8, IDC_ARROW},
        {"Edit", ctl::editProc, CS_DBLCLKS, 8, IDC_IBEAM},
        {"ListBox", ctl::listBoxProc, CS_DBLCLKS, 8, IDC_ARROW},
        {"ComboLBox", ctl::comboListProc, CS_DBLCLKS | CS_SAVEBITS, 8, IDC_ARROW},
        {"ComboBox", ctl::comboBoxProc, CS_DBLCLKS, 8, IDC_ARROW},
        {"ScrollBar", ctl::scrollBarProc, CS_DBLCLKS, 8, IDC_ARROW},
        {"#32770", DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, IDC_ARROW},
    };
    for (const Class& c : classes) {
        WNDCLASSA wc;
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.hCursor = LoadCursorA(nullptr, c.cursor);
        wc.lpszClassName = c.name;
        RegisterClassA(&wc);
    }
}

}  // namespace platform
