#include "platform/controls/dlg_build.h"

#include "platform/controls/commdlg.h"
#include "platform/controls/ctl_internal.h"

namespace platform::ctl {

namespace {

DWORD& lastError() {
    static DWORD code = 0;
    return code;
}

}  // namespace

DialogBuilder::DialogBuilder(const char* title, short cx, short cy) {
    t_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t_.title = title ? title : "";
    t_.fontName = "MS Sans Serif";
    t_.fontPointSize = 8;
    t_.cx = cx;
    t_.cy = cy;
}

DialogBuilder& DialogBuilder::item(const char* cls, const char* text, int id, DWORD style, short x, short y, short cx,
                                   short cy, DWORD exStyle) {
    DialogItemTemplate it;
    it.className = cls;
    it.text = text ? text : "";
    it.style = style | WS_CHILD | WS_VISIBLE;
    it.exStyle = exStyle;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.id = id;
    t_.items.push_back(std::move(it));
    return *this;
}

void setCommDlgError(DWORD code) { lastError() = code; }

bool runCommonDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, void* data) {
    const INT_PTR r = DialogBoxIndirectParamA(instance, &t, owner, proc, reinterpret_cast<LPARAM>(data));
    if (r < 0) {
        setCommDlgError(CDERR_DIALOGFAILURE);
        return false;
    }
    return r == IDOK;
}

void sendCommDlgHelp(HWND owner, HWND dialog, const void* data) {
    static const UINT msg = RegisterWindowMessageA(HELPMSGSTRINGA);
    if (owner && IsWindow(owner) && msg)
        SendMessageA(owner, msg, reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(data));
}

int commDlgMessage(HWND dialog, const std::string& text, UINT type) {
    const std::string title = windowText(dialog);
    return MessageBoxA(dialog, text.c_str(), title.c_str(), type);
}

}  // namespace platform::ctl

DWORD CommDlgExtendedError() { return platform::ctl::lastError(); }
