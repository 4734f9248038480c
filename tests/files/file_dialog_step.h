// Playing the user in the open and save dialogs: a script step that waits
// for the file dialog, notes its title and proposed name, and then either
// chooses the given path or cancels.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/commdlg.h"
#include "support/headless.h"

namespace filestest {

// The file dialog on screen, or null.
inline HWND fileDialog() {
    for (HWND w : zuvtest::allWindows()) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (std::string(cls) == "#32770" && GetDlgItem(w, kFileDlgFiles) && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// An empty path cancels the dialog.
inline std::function<bool()> answerFileDialog(const std::string& path, std::string* title = nullptr,
                                              std::string* proposed = nullptr) {
    return [path, title, proposed] {
        HWND d = fileDialog();
        if (!d) return false;
        if (title) *title = zuvtest::text(d);
        if (proposed) *proposed = zuvtest::text(GetDlgItem(d, kFileDlgName));
        if (path.empty()) {
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        } else {
            SetWindowTextA(GetDlgItem(d, kFileDlgName), path.c_str());
            PostMessageA(d, WM_COMMAND, IDOK, 0);
        }
        return true;
    };
}

}  // namespace filestest
