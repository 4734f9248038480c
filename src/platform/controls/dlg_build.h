// Dialog templates written in code, for the dialogs the layer makes itself
// (the common dialogs); coordinates in dialog units, as in a script.
#pragma once

#include "platform/controls/controls.h"
#include "platform/resource/templates.h"

namespace platform::ctl {

class DialogBuilder {
public:
    // A modal frame with a caption and close box, centred, in the dialog font.
    DialogBuilder(const char* title, short cx, short cy);

    DialogBuilder& item(const char* cls, const char* text, int id, DWORD style, short x, short y, short cx,
                        short cy, DWORD exStyle = 0);
    DialogBuilder& label(const char* text, int id, short x, short y, short cx, short cy, DWORD style = 0) {
        return item("Static", text, id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
    }
    DialogBuilder& edit(int id, short x, short y, short cx, short cy, DWORD style = 0) {
        return item("Edit", "", id, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP | style, x, y, cx, cy, WS_EX_CLIENTEDGE);
    }
    DialogBuilder& list(int id, short x, short y, short cx, short cy, DWORD style = 0) {
        return item("ListBox", "", id, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | WS_GROUP | style, x, y, cx, cy,
                    WS_EX_CLIENTEDGE);
    }
    DialogBuilder& combo(int id, short x, short y, short cx, short cy, DWORD type = CBS_DROPDOWNLIST) {
        return item("ComboBox", "", id, type | WS_VSCROLL | WS_TABSTOP | WS_GROUP, x, y, cx, cy);
    }
    DialogBuilder& button(const char* text, int id, short x, short y, short cx, short cy, bool isDefault = false,
                          DWORD style = 0) {
        return item("Button", text, id, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | style, x, y, cx,
                    cy);
    }
    DialogBuilder& group(const char* text, short x, short y, short cx, short cy) {
        return item("Button", text, -1, BS_GROUPBOX | WS_GROUP, x, y, cx, cy);
    }
    const DialogTemplate& get() const { return t_; }

private:
    DialogTemplate t_;
};

// Runs a common dialog modally with `data` as its parameter; true when it
// ended with IDOK. A dialog that could not be made sets
// CDERR_DIALOGFAILURE.
bool runCommonDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, void* data);
// The error CommDlgExtendedError reports.
void setCommDlgError(DWORD code);
// The Help button of a common dialog: the registered help message to the
// owner, with the dialog and the caller's structure.
void sendCommDlgHelp(HWND owner, HWND dialog, const void* data);
// A warning over a common dialog, titled with the dialog's title.
int commDlgMessage(HWND dialog, const std::string& text, UINT type);

}  // namespace platform::ctl
