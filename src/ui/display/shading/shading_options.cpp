/*
 * Splits the single display mode into a method and a flat sub-method, lets a modal dialog change
 * the pair, and folds it back into the mode when the dialog ends. While it runs, the handler only
 * keeps the flat group and the options button in step with the chosen method, and opens the
 * ray-trace options.
 */
#include "ui/display/shading/shading_options.h"

#include "render/shading/lighting_options.h"
#include "render/shading/shaded_render.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/display/raytrace/rt_options_dialog.h"

namespace {

constexpr int kShadingOptionsDialog = 22;
enum : int {
    kCancel = 2,
    kMethodGroup = 3,
    kHiddenLine = 4,
    kFlatShade = 5,
    kSmoothShade = 6,
    kRaytrace = 7,
    kOptions = 12,
    kFlatGroup = 20,
};

}  // namespace

// Only modes 1 to 3 write the flat sub-method, so the last flat choice survives the other modes:
// mode 3 gives method 1 with sub-method 2, while mode 5 sets just method 3. An unknown mode
// changes neither.
void sdiSelectionsOfMode(int mode, int* method, int* flatMethod) {
    switch (mode) {
        case 0: *method = 0; break;
        case 1:
        case 2:
        case 3:
            *method = 1;
            *flatMethod = mode - 1;
            break;
        case 4: *method = 2; break;
        case 5: *method = 3; break;
        default: break;
    }
}

int sdiModeOfSelections(int method, int flatMethod, int mode) {
    switch (method) {
        case 0: return 0;
        // The sub-method counts from 0 and the mode from 1, so 2 gives mode 3; a sub-method
        // outside 0 to 2 keeps the mode passed in.
        case 1: return flatMethod >= 0 && flatMethod <= 2 ? flatMethod + 1 : mode;
        case 2: return 4;
        case 3: return 5;
        default: return mode;
    }
}

int sdShadingOptionsDialog() {
    constexpr int n = kShadingOptionsDialog;
    if (!tkFindWindow(n, 1, 1)) return 1;
    // This must come before the binding, so that the controls open on the present mode.
    sdiSelectionsOfMode(shadingAlgorithm, &sdShadingMethod, &sdFlatMethod);
    tkBindSelection(n, kMethodGroup, &sdShadingMethod);
    tkBindSelection(n, kFlatGroup, &sdFlatMethod);
    tkSetControlEnabled(n, kOptions, sdShadingMethod == 3);
    tkSetControlEnabled(n, kFlatGroup, sdShadingMethod == 1);
    const bool ok = tkRunDialog(n, [](int code) {
        switch (code) {
            case kHiddenLine:
            case kSmoothShade:
                tkDisableControl(n, kOptions);
                tkDisableControl(n, kFlatGroup);
                break;
            case kFlatShade:
                tkDisableControl(n, kOptions);
                tkEnableControl(n, kFlatGroup);
                break;
            case kRaytrace:
                tkEnableControl(n, kOptions);
                tkDisableControl(n, kFlatGroup);
                break;
            case kOptions:
                rtRayTraceOptionsDialog();
                // The ray-trace options are kept whatever this dialog's end:
                // its second button no longer cancels them.
                tkSetText(n, kCancel, "Close");
                break;
            default: break;
        }
    });
    // The old pair has to be back before the next line folds it, so that a cancel ends with the
    // mode the dialog opened with.
    if (!ok) tkRestoreBoundValues(n);
    shadingAlgorithm = sdiModeOfSelections(sdShadingMethod, sdFlatMethod, shadingAlgorithm);
    tkSetText(n, kCancel, "Cancel");
    tkCloseWindow(n);
    return ok ? 0 : 1;
}
