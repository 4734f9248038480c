// Entry point of zuv: the toolkit's program entry runs the program, and
// calls the program's main function below once its frame exists.
#include <string>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    // The toolkit takes the command line as one text and cuts it at blanks.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

// The program's main function: the toolkit set up for use, then the event
// loop on the graphics window with menus accepted until File > Exit (the
// File menu's last item, which the frame's close button picks too).
int zuvMain(int, char**) {
    tkSetDefaultFont("Fonts.inc");
    tkResetWindowTable();
    const int windows[] = {0};
    for (;;) {
        int x, y, dialog, window, modifiers[6];
        int code = tkWaitEvent(1, nullptr, 0, windows, 1, &x, &y, &dialog, &window, modifiers);
        if (code != EV_MENU) continue;
        int popup = -1, item = -1;
        if (tkGetMenuPick(&popup, &item) != 0) continue;
        HMENU bar = GetMenu(tkFrame);
        HMENU file = bar ? GetSubMenu(bar, tkMaximisedChild) : nullptr;
        if (popup == 0 && file && item == GetMenuItemCount(file) - 1) break;
    }
    tkCloseWindow(1);
    tkCloseWindow(2);
    return 0;
}
