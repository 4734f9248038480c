/*
 * Runs a modal dialog whose controls are bound straight to rtSettings, so a choice changes the
 * settings while the dialog is still open and a cancel puts the bound values back. One routine
 * works out from the settings and the 3D grid which controls can be used; another draws the
 * opacity curve into a canvas of the same window. The event handler calls them in that order. The
 * curve lives in the shared rtOpacityPoints array, is built when first needed and is edited in a
 * dialog of its own.
 */
#include "ui/display/raytrace/rt_options_dialog.h"

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/grid/grid.h"
#include "foundation/progress.h"
#include "render/shading/raytrace_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/display/raytrace/opacity_curve.h"
#include "ui/display/raytrace/opacity_editor.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"

namespace {

constexpr int kRtOptionsDialog = 205;
enum : int {
    kCancel = 2,
    kVolumes = 6,
    kSurfaces = 7,
    kMethodGroup = 8,
    kCloud = 9,
    kMaximum = 10,
    kCurveButton = 11,
    kMaterials = 12,
    kIsoSurfaces = 13,
    kPreview = 14,
    kDensity = 15,
    kDensityLabel = 16,
    kShadows = 17,
};

bool rtiGridHasCells() { return gd3DGrid.countX > 0 && gd3DGrid.countY > 0 && gd3DGrid.countZ > 0; }

// Volume method 0 alone uses the curve: with volumes on and method 1 this is false, and the
// handler then neither builds nor redraws one after a choice.
bool rtiCloudCurveWanted() { return rtSettings.doVolumeRayTrace && rtSettings.volumeRayTraceMethod == 0; }

}  // namespace

void rtiUpdateOptionsControls() {
    constexpr int n = kRtOptionsDialog;
    if (rtiGridHasCells()) {
        tkEnableControl(n, kVolumes);
        const bool volumes = rtSettings.doVolumeRayTrace != 0;
        for (int id : {kMethodGroup, kDensity, kDensityLabel}) tkSetControlEnabled(n, id, volumes);
        const bool cloud = volumes && rtSettings.volumeRayTraceMethod == 0;
        tkSetControlEnabled(n, kPreview, cloud);
        tkSetControlEnabled(n, kCurveButton, cloud);
    } else {
        for (int id : {kMethodGroup, kPreview, kCurveButton, kDensity, kDensityLabel, kVolumes}) tkDisableControl(n, id);
        // The setting is cleared along with its box, so the two agree and rtiCloudCurveWanted()
        // stays false while there are no cells.
        rtSettings.doVolumeRayTrace = 0;
        tkSetCheck(n, kVolumes, 0);
    }
    tkSetControlEnabled(n, kShadows, rtSettings.doSurfaceRayTrace != 0);
}

void rtiDrawOpacityCurvePreview() {
    if (!rtOpacityPoints || rtOpacityPointCount < 2) return;
    int window = -1, control = -1;
    // The current canvas is shared toolkit state; it is noted here and selected again at the end,
    // so a caller's own drawing goes on where it was.
    drGetCurrentCanvas(&window, &control);
    drSelectCanvas(kRtOptionsDialog, kPreview);
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    drClearCanvas();
    drSetColor(9);
    drSetLineStyle(0, 3);
    const OpacityPoint* p = rtOpacityPoints;
    const int last = rtOpacityPointCount - 1;
    // Ten equal values (a constant data set) have no width to spread over:
    // the curve then stands at the left edge.
    const double width = p[last].value - p[0].value;
    // The curve fills 90 percent of the canvas with a 5 percent margin on each side. With w 200
    // and values from 10 to 30, sx is 9, and value 20 lands at 90 + 10 = 100, the middle.
    const double sx = width > 0.0 ? 0.9 * w / width : 0.0, sy = 0.9 * h;
    for (int i = 0; i <= last; ++i) {
        const double x = (p[i].value - p[0].value) * sx + 0.05 * w;
        // Canvas y grows downwards, so the height is subtracted: with h 100, opacity 0 lies at 95
        // and opacity 1 at 5.
        const double y = h - (p[i].opacity * sy + 0.05 * h);
        if (i == 0)
            drMoveTo(x, y);
        else
            drLineTo(x, y);
    }
    drFlush();
    drSelectCanvas(window, control);
}

int rtRayTraceOptionsDialog() {
    constexpr int n = kRtOptionsDialog;
    if (!tkFindWindow(n, 1, 1)) return 0;
    tkBindCheck(n, kVolumes, reinterpret_cast<std::int8_t*>(&rtSettings.doVolumeRayTrace));
    tkBindReal(n, kDensity, &rtSettings.cloudDensity, 5);
    tkSetRealLimits(n, kDensity, 0.0, 1e37);
    tkBindSelection(n, kMethodGroup, &rtSettings.volumeRayTraceMethod);
    tkBindCheck(n, kSurfaces, reinterpret_cast<std::int8_t*>(&rtSettings.doSurfaceRayTrace));
    tkBindCheck(n, kShadows, reinterpret_cast<std::int8_t*>(&rtSettings.computeShadows));
    if (gd3DGrid.elevationStale && rtiGridHasCells()) {
        noBuildGridNodeElevationFunction(&gd3DGrid, 10);
        gd3DGrid.elevationStale = 0;
    }
    // An existing curve that no longer fits the data is replaced even when the cloud method is
    // off; a missing one is made only when it is wanted.
    if ((rtiCloudCurveWanted() && !rtOpacityPoints) || (rtOpacityPoints && !rtiOpacityCurveFitsData()))
        rtiMakeDefaultOpacityCurve();
    rtiUpdateOptionsControls();
    const bool ok = tkRunDialog(n, [](int code) {
        switch (code) {
            case kVolumes:
            case kSurfaces:
            case kCloud:
            case kMaximum:
                rtiUpdateOptionsControls();
                if (rtiCloudCurveWanted()) {
                    // The curve can still be missing here, because volumes or the cloud method may
                    // have been chosen only after the dialog opened.
                    if (!rtOpacityPoints) rtiMakeDefaultOpacityCurve();
                    rtiDrawOpacityCurvePreview();
                }
                break;
            case kCurveButton:
                rtiVolumeRayTraceOpacityCurveDialog();
                rtiDrawOpacityCurvePreview();
                break;
            case kMaterials:
                // The editor's current material is the one new objects
                // receive; the one it shows last becomes that default.
                if (mlMaterialsEditorDialog()) {
                    tkRequestRedraw(0);
                    tkSetLabel(n, kCancel, "Close");
                }
                break;
            case kIsoSurfaces:
                isIsoSurfaceOptions();
                tkRequestRedraw(0);
                break;
            case EV_DIALOG_REDRAW:
                if (rtOpacityPoints) rtiDrawOpacityCurvePreview();
                break;
            default: break;
        }
    });
    // This covers the bound controls only; changes made through the curve, material and
    // iso-surface dialogs are not taken back here.
    if (!ok) tkRestoreBoundValues(n);
    tkSetLabel(n, kCancel, "Cancel");
    tkCloseWindow(n);
    return 0;
}
