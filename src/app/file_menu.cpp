// File > New and File > Open, and the view the opened files leave.
#include "app/file_menu.h"

#include "app/settings/settings.h"
#include "ui/series/observation/observation_window.h"
#include "ui/common/shell_windows.h"
#include "ui/models/checker/checker_window.h"
#include "data/datasets/material.h"
#include "data/files/file_hooks.h"
#include "work/files/file_open.h"
#include "ui/files/import_export.h"
#include "ui/files/new_project.h"
#include "work/files/project_file.h"
#include "data/models/femwater/femwater_model.h"
#include "data/models/modpath/particles/particle_set.h"
#include "render/axes/plot_axes.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "render/view/view_options.h"

// Carries out the File menu's project commands by calling the file layer and then bringing view,
// selections and windows into line with the data. New stops unless the user confirms, then empties
// the data before resetting models, materials, names and settings. Open places the view through
// gsApplyOpenedView, which uses up the flag daSettingsFileRead, while Import always frames the
// scene. Redraws are requested, not drawn here.
void daDeleteAllData() { daNewProject(); }
void daSetUntitledFileNames() { daResetFileNames(); }

void gsApplyOpenedView() {
    if (daSettingsFileRead) {
        // Cleared at once, so a later open that reads no settings file frames the scene instead.
        daSettingsFileRead = false;
        int width = 0, height = 0;
        drGetWindowCanvasSize(&width, &height, gsGraphicsWindow, -1);
        const ViewWindow& w = vwView.viewWindow;
        if (windowBoundsOption == 2 && width > 0 && height > 0 && w.xMax > w.xMin && w.yMax > w.yMin) {
            // The stored window fills the canvas exactly, whatever its aspect.
            vwView.xScale = width / (w.xMax - w.xMin);
            // Pixel = scale * world + offset. With width 800 and x from 100 to 300, the scale is 4
            // and the offset -400, so 100 lands on pixel 0 and 300 on 800.
            vwView.xOffset = -vwView.xScale * w.xMin;
            // Negative because pixel y grows downward: yMin falls on the bottom row, yMax on row
            // 0.
            vwView.yScale = -height / (w.yMax - w.yMin);
            vwView.yOffset = height - vwView.yScale * w.yMin;
        } else {
            vwSetUpViewMapping();
        }
        vwBuildViewMatrix();
    } else {
        vwFrameImage();
    }
}

void gsiFileNew() {
    unsigned char ok = 0;
    gnInquiry(mkInquiry, "Are you sure you want to delete everything?", &ok);
    if (!ok) return;
    gnBusyCursor(1);
    daDeleteAllData();
    // Whatever the open checker listed is gone with the data.
    gnCloseModelCheckerOf();
    fwInitializeModel();
    ptDeleteAllParticleSets();
    mlMaterialList = mlInitializeMaterialList();
    tkRequestRedraw(gsGraphicsWindow);
    daSetUntitledFileNames();
    // The plots stay; only their window closes.
    if (tkIsWindowShown(gsPlotWindow)) obClosePlotWindow();
    gsInitializeGlobalVariables(nullptr);
    // Follows the settings reset, so the canvas takes the backgroundColor in force afterwards.
    drSetWindowBackground(backgroundColor, gsGraphicsWindow, -1);
    tkRequestRedraw(gsGraphicsWindow);
    tkRequestRedraw(gsToolPalette);
    gnBusyCursor(0);
}

void gsiFileOpen() {
    // True ends the command here, whereas daImportFile ends it with false.
    if (daOpenFile()) return;
    gsApplyOpenedView();
    seClearAllSelections(1);
    tkRequestRedraw(gsGraphicsWindow);
}

void gsiFileImport() {
    if (!daImportFile()) return;
    vwFrameImage();
    seClearAllSelections(1);
    tkRequestRedraw(gsGraphicsWindow);
}

void gsiFileExport() {
    // A DXF export of the scene is written by the next redraw.
    if (daExportFile() && axHooks.dxfExporting && axHooks.dxfExporting()) tkRequestRedraw(gsGraphicsWindow);
}
