// The program's main function: start-up in a fixed order, the one event
// loop, and shut-down.
#include <cstdio>
#include <cstdlib>

#include "app/settings/settings.h"
#include "app/shell.h"
#include "app/shell_options.h"
#include "app/shell_services.h"
#include "files/file_filters.h"
#include "platform/controls/controls.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/window/window.h"
#include "render/scene_extents.h"
#include "render/trilist_draw.h"
#include "render/view.h"
#include "toolkit/draw.h"
#include "toolkit/toolkit.h"

namespace {

BYTE firstPass = 1;
int rememberedWidth = 0;
int rememberedHeight = 0;
// Remembered states of palette buttons 40, 43, 44, 45, 46, 49: 1 disabled.
BYTE buttonDisabled[64] = {};

void setButtonEnabled(int id, bool enable) {
    if (id < 0 || id >= 64) return;
    if (enable == (buttonDisabled[id] == 0)) return;
    // Until the palette exists there is no button to change, and nothing is
    // remembered.
    ControlRecord* c = tkFindWindowControl(1, id, 0);
    if (!c || !c->window) return;
    buttonDisabled[id] = enable ? 0 : 1;
    c->disabled = enable ? 0 : 1;
    EnableWindow(c->window, enable ? TRUE : FALSE);
    InvalidateRect(c->window, nullptr, FALSE);
}

// Every item of the module's bar is enabled exactly when this build can
// carry it out: no object kind exists yet, so nothing is selected and no
// data command has anything to act on.
void enableBuiltCommands() {
    HMENU bar = tkFrame ? GetMenu(tkFrame) : nullptr;
    if (!bar) return;
    const int popups = GetMenuItemCount(bar) - (tkMaximisedChild ? 5 : 2);
    for (int m = 0; m < popups; ++m) {
        HMENU popup = GetSubMenu(bar, m + (tkMaximisedChild ? 1 : 0));
        if (!popup) continue;
        const int count = GetMenuItemCount(popup);
        for (int i = 0; i < count; ++i) {
            const bool want = gsCommandBuilt(currentMenuIndex, m, i);
            if (want != gsMenuItemEnabled(m, i)) gsEnableMenuItem(m, i, want);
        }
    }
}

}  // namespace

void gsUpdateEditMenus(BYTE confirm) {
    enableBuiltCommands();
    gsSetMenuItemText(1, 10, confirm ? "Do Not Confirm Deletions" : "Confirm Deletions", 'c');
    setButtonEnabled(45, false);
}

void gsUpdateViewMenus(BYTE automatic) {
    gsSetMenuItemText(2, 13, automatic ? "Manual Redraw" : "Automatic Redraw", 'r');
    for (int id : {40, 43, 44, 46, 49}) {
        const GsMenuPair pair = gsPaletteCommand(id);
        setButtonEnabled(id, gsCommandBuilt(currentMenuIndex, pair.menu, pair.item));
    }
}

void gsResizeViewWindow(int newWidth, int newHeight) {
    if (rememberedWidth > 0 && rememberedHeight > 0 && newWidth > 0 && newHeight > 0) {
        ViewWindow& w = vwView.viewWindow;
        w.xMax = w.xMin + (w.xMax - w.xMin) * (static_cast<double>(newWidth) / rememberedWidth);
        w.yMin = w.yMax - (w.yMax - w.yMin) * (static_cast<double>(newHeight) / rememberedHeight);
    }
    if (newWidth > 0 && newHeight > 0) {
        rememberedWidth = newWidth;
        rememberedHeight = newHeight;
    }
}

// No object kind is part of this build yet, so the scene is the empty
// background; the master display routine takes this place when it lands.
void gsRedrawGraphicsWindow(int window) {
    if (window != 0) return;
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    if (height > 0) {
        vwView.viewWindow.yMin = vwPixelToWorldY(height);
        vwView.yOffset = height - vwView.viewWindow.yMin * vwView.yScale;
    }
    vwRefreshProjectionCache();
    drSelectCanvas(0, -1);
    drEraseCanvas();
    tkCancelRedraw(0);
}

void gsFreeAllData() {
    vwFreeViewMatrices();
    drShutdown();
}

void gsAboutBox() {
    char text[256];
    std::snprintf(text, sizeof text, "ZUV v%s\nBuilt %s\n\nGroundwater and subsurface modelling environment.",
                  "2.1", __DATE__);
    MessageBoxA(tkFrame, text, "Zuvarin", MB_OK);
    tkRequestRedraw(0);
}

int zuvMain(int argc, char** argv) {
    BYTE quitFlag = 0;
    BYTE editFieldActive = 0;
    gsResetCommandLineOptions();
    if (argc > 1) {
        int status = 0;
        if (!gsParseCommandLine(argc, argv, &status)) {
            // A usage error ends with a failure status, but quietly: the
            // usage text has said what was wrong, and no window was shown.
            if (status == 0) tkExitProgram(0);
            std::fflush(stdout);
            std::exit(status);
        }
    }
    if (rootDirOption != kNotDefined) {
        platformSetProgramDirectory(rootDirOption.c_str());
        workingDir = rootDirOption + "/";
    } else {
        workingDir = platformProgramDirectory();
    }
    if (tmpDirOption != kNotDefined) platformSetTempDirectory(tmpDirOption.c_str());
    if (iniPrefixOption != kNotDefined) gsSetIniPrefix(iniPrefixOption.c_str());

    drInitDrawingLayer();
    tkSetDefaultFont("Fonts.inc");
    tkResetWindowTable();
    vwInstallSettingsHooks();
    ouInstallFileFilters();
    gsInitializeGlobalVariables(nullptr);
    drSelectCanvas(0, -1);
    vwInitViewWindow();
    vwSetUpViewMapping();
    if (!vwAllocViewMatrices()) return 0;
    vwBuildViewMatrix();
    drSetWindowBackground(backgroundColor, 0, -1);

    const int dialogs[] = {1, 2, 165};
    const int windows[] = {0, 138};
    while (!quitFlag) {
        const int windowCount = tkIsWindowShown(138) ? 2 : 1;
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(1, dialogs, 2, windows, windowCount, &x, &y, &dialog, &window, modifiers);
        platformReapChildren();

        gsUpdateEditMenus(confirmDeletions);
        gsUpdateViewMenus(autoRedraw);

        if (firstPass) {
            gsInitToolPalette();
            gsApplyDefaultModule();
            drGetWindowCanvasSize(&rememberedWidth, &rememberedHeight, 0, -1);
            gsLoadModuleMenu(currentMenuIndex);
            gsUpdateEditMenus(confirmDeletions);
            gsUpdateViewMenus(autoRedraw);
            tkRequestRedraw(2);
            if (!startupFiles.empty()) {
                gsOpenStartupFiles();
                tkRequestRedraw(0);
            }
            firstPass = 0;
        }

        if (code == EV_MENU) {
            int menu = -1, item = -1;
            if (tkGetMenuPick(&menu, &item) == 0) gsDoMenu(&quitFlag, menu, item);
        } else if (window == 0) {
            if (code == EV_WINDOW_REDRAW) {
                if (autoRedraw) {
                    gsRedrawGraphicsWindow(0);
                } else {
                    gsSetPaletteBitmap(47, 25);
                }
                editFieldActive = 0;
            } else if (code == EV_RESIZE) {
                int w = 0, h = 0;
                drGetWindowCanvasSize(&w, &h, 0, -1);
                gsResizeViewWindow(w, h);
                tkRequestRedraw(0);
            } else if (code == EV_CLOSE) {
                gsDoMenu(&quitFlag, 0, 17);
            } else if (code == 0) {
                editFieldActive = 0;
            }
        } else if (dialog == 2) {
            if (code == EV_CANCEL) {
                gsDoMenu(&quitFlag, 0, 17);
            } else if (code == 41) {
                gsAboutBox();
            } else if (code != EV_DIALOG_REDRAW) {
                editFieldActive = 1;
            }
        } else if (dialog == 1) {
            if (code == EV_CANCEL) {
                gsDoMenu(&quitFlag, 0, 17);
            } else if (code >= 38 && code <= 49) {
                const GsMenuPair pair = gsPaletteCommand(code);
                gsDoMenu(&quitFlag, pair.menu, pair.item);
            } else if (code != EV_DIALOG_REDRAW) {
                gsHandleToolPaletteButton(code);
            }
        } else if (window == 138 && code == EV_CLOSE) {
            tkCloseWindow(138);
            drSelectCanvas(0, -1);
        }
        (void)editFieldActive;
    }
    gsFreeAllData();
    tkCloseWindow(1);
    tkCloseWindow(2);
    return 0;
}
