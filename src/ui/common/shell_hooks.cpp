// The tables the subsystems fill for the shell's Delete, shared menus and
// settings passes.
#include "ui/common/delete_hooks.h"
#include "ui/common/settings_hooks.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/common/shell_windows.h"

GsDeleteHooks gsDeleteHooks;
GsSharedMenuHooks gsSharedMenuHooks;
SettingsHooks gsSettingsHooks;

namespace {

std::vector<GsModelessWindow>& modelessWindows() {
    static std::vector<GsModelessWindow> windows;
    return windows;
}

}  // namespace

void gsRegisterModelessWindow(int window, void (*handleEvent)(int code, int shift)) {
    // Connecting again (a second start in one process) replaces the entry.
    for (GsModelessWindow& w : modelessWindows())
        if (w.window == window) {
            w.handleEvent = handleEvent;
            return;
        }
    modelessWindows().push_back({window, handleEvent});
}

const std::vector<GsModelessWindow>& gsModelessWindows() { return modelessWindows(); }
