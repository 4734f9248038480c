// The program's main function: start-up in a fixed order, the one event
// loop, and shut-down.
#include "ui/series/observation/observation_window.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "ui/geology/solids/solid_commands.h"
#include "data/datasets/material.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/delete_selection.h"
#include "app/file_menu.h"
#include "app/settings/settings.h"
#include "app/shell.h"
#include "work/files/project_file.h"
#include "data/files/temp_directory.h"
#include "ui/files/save_dialog.h"
#include "ui/common/shell_windows.h"
#include "ui/common/shell_options.h"
#include "ui/common/shell_services.h"
#include "app/wiring.h"
#include "ui/files/file_filters.h"
#include "ui/models/femwater/femwater_menu.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/models/modpath/modpath_menu.h"
#include "ui/models/mt3d/mt3d_menu.h"
#include "platform/controls/controls.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/window/window.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/scene/legends.h"
#include "render/axes/plot_axes.h"
#include "render/raytrace/rt_options.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/render_hooks.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/tools/tool_dispatch.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_connect.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_menus.h"
#include "ui/mesh/edit/mesh_menus.h"
#include "toolkit/clipboard/clipboard.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "ui/models/checker/checker_window.h"
#include "data/models/mt3d/species.h"
#include "ui/models/seep2d/seep2d.h"
#include "toolkit/drawing/draw.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/media/image/map_image.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

BYTE firstPass = 1;
int rememberedWidth = 0;
int rememberedHeight = 0;

// The current module's own menus, on every pass, after the elevation data
// sets that went stale are rebuilt.
void gsiUpdateModuleMenus() {
    maRefreshStaleElevationFunctions();
    if (currentModule == MODULE_TIN) {
        tnUpdateBuildTinMenu();
        tnUpdateModifyTinMenu();
    }
    if (currentModule == MODULE_2DMESH) {
        meUpdateBuildMeshMenu();
        meUpdateModifyMeshMenu();
        spUpdateMenu();
    }
    if (currentModule == MODULE_3DMESH) {
        meUpdate3DMeshMenu();
        fwUpdateMenu();
    }
    if (currentModule == MODULE_3DGRID) {
        mfUpdateMenu();
        mpUpdateMenu();
        mtUpdateMenu();
    }
    if (currentModule == MODULE_BOREHOLE) bhUpdateBoreholeMenu();
    if (currentModule == MODULE_SOLID) soUpdateMenu();
    if (currentModule == MODULE_MAP) {
        feUpdateMapMenus();
        mwUpdateDrawingObjectsMenu();
        tmUpdateImagesMenu();
    }
    if (currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT) scUpdateScatterMenuItems();
}
}  // namespace

void gsForgetViewWindowSize() {
    rememberedWidth = 0;
    rememberedHeight = 0;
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

void gsiRedrawGraphicsWindow(int window) {
    if (window != 0) return;
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, 0, -1);
    if (height > 0) {
        vwView.viewWindow.yMin = vwPixelToWorldY(height);
        vwView.yOffset = height - vwView.viewWindow.yMin * vwView.yScale;
    }
    vwRefreshProjectionCache();
    drSelectCanvas(0, -1);
    gnBusyCursor(1);
    dpDrawScene();
    gnBusyCursor(0);
    tkCancelRedraw(0);
}

void gsFreeAllData() {
    // Every object goes with its data sets, and with them their scratch
    // files: File > New does the same.
    daDeleteAllData();
    vwFreeViewMatrices();
    rtFreeRayTraceScene(900);
    drShutdown();
}

namespace {

// What the loop keeps from one event to the next.
struct LoopState {
    BYTE quit = 0;
    BYTE editFieldActive = 0;  // a field of the edit strip has the keys, so Delete is not a deletion
    BYTE zoomOutShown = 0;     // the zoom tool's cursor shows zooming out (Shift held)
};

// The command line, the folders it names, the drawing layer, the wiring of
// the subsystems, the settings and the view. False when the program cannot
// go on (a usage error has ended it already).
bool gsiStartUp(int argc, char** argv) {
    firstPass = 1;
    gsForgetViewWindowSize();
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
    // The scratch folder and the last Save As folder are a session's own: a
    // start finds them afresh, never where an earlier run (of the same
    // process) left them, perhaps in a folder removed since.
    daiForgetTempDirectory();
    daiForgetSaveDirectory();
    if (tmpDirOption != kNotDefined) platformSetTempDirectory(tmpDirOption.c_str());
    if (iniPrefixOption != kNotDefined) gsSetIniPrefix(iniPrefixOption.c_str());

    drInitDrawingLayer();
    tkSetDefaultFont("Fonts.inc");
    tkResetWindowTable();
    zuvConnectSubsystems();
    fwInitializeModel();
    rtInitRayTraceOptions();
    gsInitializeGlobalVariables(nullptr);
    // Material defaults come from the settings just read.
    mlMaterialList = mlInitializeMaterialList();
    mtRenewSpeciesList();
    mtRenewParameterList();
    daResetFileNames();
    drSelectCanvas(0, -1);
    vwInitViewWindow();
    vwSetUpViewMapping();
    if (!vwAllocViewMatrices()) return false;
    vwBuildViewMatrix();
    drSetWindowBackground(backgroundColor, 0, -1);
    return true;
}

// The first pass of the loop, once the windows exist: the palette, the
// module, the menus and the files named on the command line.
void gsiFirstPass() {
    gsInitToolPalette();
    gsApplyDefaultModule();
    drGetWindowCanvasSize(&rememberedWidth, &rememberedHeight, 0, -1);
    gsLoadModuleMenu(currentMenuIndex);
    gsUpdateEditMenus(confirmDeletions);
    gsUpdateViewMenus(autoRedraw);
    gsiUpdateModuleMenus();
    ewInitEditWindow();
    tkRequestRedraw(gsEditStrip);
    if (!startupFiles.empty()) {
        gsOpenStartupFiles();
        tkRequestRedraw(gsGraphicsWindow);
    }
    firstPass = 0;
}

// The view tools' cursors; Shift with the zoom tool shows zooming out.
void gsiUpdateToolCursor(LoopState& s, bool inGraphics, int shift) {
    if (inGraphics && currentTool != gsZoomTool) tkSetWindowCursor(gsGraphicsWindow, -1, ewToolCursor(currentTool));
    if (currentTool == gsZoomTool) {
        if (inGraphics && shift) {
            tkSetWindowCursor(gsGraphicsWindow, -1, TK_CURSOR_ZOOMOUT);
            s.zoomOutShown = 1;
        } else if (s.zoomOutShown && !shift) {
            tkSetWindowCursor(gsGraphicsWindow, -1, TK_CURSOR_ZOOMIN);
            s.zoomOutShown = 0;
        }
    }
}

// The keys the vertex-string tool takes while it is current.
bool gsiIsStringKey(int code) {
    switch (code) {
        case EV_ENTER:
        case EV_BACKSPACE:
        case EV_DELETE:
        case EV_ESCAPE:
        case EV_TAB:
        case EV_LEFT:
        case EV_RIGHT:
        case EV_UP:
        case EV_DOWN: return true;
        default: return false;
    }
}

void gsiGraphicsEvent(LoopState& s, int code, const int modifiers[6], int x, int y) {
    if (code == EV_WINDOW_REDRAW) {
        if (autoRedraw) {
            gsRedrawGraphicsWindow(0);
        } else {
            gsSetPaletteBitmap(47, 25);
        }
        s.editFieldActive = 0;
    } else if (code == EV_RESIZE) {
        int w = 0, h = 0;
        drGetWindowCanvasSize(&w, &h, gsGraphicsWindow, -1);
        gsResizeViewWindow(w, h);
        tkRequestRedraw(gsGraphicsWindow);
    } else if (code == EV_CLOSE) {
        gsDoMenu(&s.quit, 0, 17);
    } else if (s.editFieldActive && gsiIsStringKey(code)) {
        // Keys that reach the graphics window while an edit of the strip is
        // pending finish that edit.
        ewHandleEditWindowEvent(code);
    } else if (currentTool == 18 && gsiIsStringKey(code)) {
        seUpdateNodeStringSelection(&seSelectedNodeStrings, 2, code, modifiers[0], modifiers[1], modifiers[2],
                                    modifiers[3], modifiers[4], modifiers[5], x, y);
    } else if (currentTool == 3 && gsiIsStringKey(code)) {
        seUpdateVertexStringSelection(code, modifiers[0], modifiers[1], modifiers[2], modifiers[3], modifiers[4],
                                      modifiers[5], x, y);
    } else if (code == 0) {
        if (currentTool >= gsPanTool && currentTool <= gsRotateTool)
            ewDispatchToolDrag(code, modifiers[0], modifiers[1], modifiers[2], modifiers[3], modifiers[4], modifiers[5],
                               x, y, s.zoomOutShown);
        else
            ewDispatchToolClick(code, modifiers[0], modifiers[1], modifiers[2], modifiers[3], modifiers[4],
                                modifiers[5], x, y);
        s.editFieldActive = 0;
    }
}

const GsModelessWindow* modelessWindowOf(int dialog) {
    if (dialog < 0) return nullptr;
    for (const GsModelessWindow& w : gsModelessWindows())
        if (w.window == dialog) return &w;
    return nullptr;
}

void gsiDispatchEvent(LoopState& s, int code, int dialog, int window, const int modifiers[6], int x, int y) {
    if (code == EV_MENU) {
        int menu = -1, item = -1;
        if (tkGetMenuPick(&menu, &item) == 0) gsDoMenu(&s.quit, menu, item);
    } else if ((code == EV_BACKSPACE || code == EV_DELETE) && !s.editFieldActive && currentTool != 3 &&
               currentTool != 18) {
        gsDeleteSelection();
    } else if (window == gsGraphicsWindow) {
        gsiGraphicsEvent(s, code, modifiers, x, y);
    } else if (dialog == gsEditStrip) {
        if (code == EV_CANCEL) {
            gsDoMenu(&s.quit, 0, 17);
        } else if (code == 41) {
            gsAboutBox();
        } else if (code != EV_DIALOG_REDRAW) {
            s.editFieldActive = 1;
            ewHandleEditWindowEvent(code);
        }
    } else if (dialog == gsToolPalette) {
        if (code == EV_CANCEL) {
            gsDoMenu(&s.quit, 0, 17);
        } else if (code >= 38 && code <= 49) {
            const GsMenuPair pair = gsPaletteCommand(code);
            gsDoMenu(&s.quit, pair.menu, pair.item);
        } else if (code != EV_DIALOG_REDRAW) {
            gsHandleToolPaletteButton(code);
        }
    } else if (dialog == gsModelChecker) {
        gnDispatchModelCheckerEvent(code, modifiers[0]);
    } else if (const GsModelessWindow* modeless = modelessWindowOf(dialog)) {
        modeless->handleEvent(code, modifiers[0]);
    } else if (window == gsPlotWindow) {
        obPlotWindowEvent(code, x, y, modifiers);
    }
}

// The one event loop, until File > Exit or a window's close.
void gsiRunEventLoop() {
    LoopState s;
    const int windows[] = {gsGraphicsWindow, gsPlotWindow};
    while (!s.quit) {
        // The menus are set before the wait: a menu opened next (after a
        // module switch has loaded a fresh menu bar, say) already shows what
        // can be done.
        gsUpdateEditMenus(confirmDeletions);
        gsUpdateViewMenus(autoRedraw);
        gsiUpdateModuleMenus();
        const int windowCount = tkIsWindowShown(gsPlotWindow) ? 2 : 1;
        // The modeless windows are waited on while they are shown: the
        // list is made again every pass, as they open and close.
        std::vector<int> dialogs = {gsToolPalette, gsEditStrip};
        if (tkIsWindowShown(gsModelChecker)) dialogs.push_back(gsModelChecker);
        for (const GsModelessWindow& w : gsModelessWindows())
            if (tkIsWindowShown(w.window)) dialogs.push_back(w.window);
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int code = tkWaitEvent(1, dialogs.data(), static_cast<int>(dialogs.size()), windows, windowCount, &x, &y,
                                     &dialog, &window, modifiers);
        platformReapChildren();

        if (firstPass) gsiFirstPass();

        gsiUpdateToolCursor(s, window == gsGraphicsWindow, modifiers[0]);
        gsiDispatchEvent(s, code, dialog, window, modifiers, x, y);
        // The read-out follows the mouse over the graphics window only.
        ewUpdateEditWindow(x, y, window == gsGraphicsWindow);
    }
}

void gsiShutDown() {
    gsFreeAllData();
    feFreeFeatureData();
    feFreeAllCoverages();
    mlDeleteMaterialList();
    mtFreeSpeciesList();
    mtFreeParameterList();
    tkCloseWindow(gsToolPalette);
    tkCloseWindow(gsEditStrip);
}

}  // namespace


int gsRunProgram(int argc, char** argv) {
    if (!gsiStartUp(argc, argv)) return 0;
    gsiRunEventLoop();
    gsiShutDown();
    return 0;
}
