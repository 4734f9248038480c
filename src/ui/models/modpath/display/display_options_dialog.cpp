#include "ui/models/modpath/display/display_options_dialog.h"

#include <cstdint>

#include "data/models/modpath/display/layer_resize.h"
#include "data/models/modpath/display/zone_materials.h"
#include "data/models/modpath/modpath_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr int kModpathDisplayOptionsDialog = kMpDisplayOptionsDialog;
enum : int { kSample = 7, kZones = 17, kLegend = 18, kShown = 19, kContourGroup = 34, kResize = 40 };

std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

void enableLegend() {
    std::int8_t zones = 0;
    tkGetCheck(kModpathDisplayOptionsDialog, kZones, &zones);
    tkSetControlEnabled(kModpathDisplayOptionsDialog, kLegend, zones != 0);
}

void drawSample() { apDrawSymbolSample(kModpathDisplayOptionsDialog, kSample, &mpDisplay.startingLocations); }

}  // namespace

void mpDisplayOptionsDialog() {
    MpDisplayOptions& d = mpDisplay;
    // The picker changes the style in place; Cancel puts it back.
    const DisplayStyle savedStyle = d.startingLocations;
    tkFindWindow(kModpathDisplayOptionsDialog, 1, 1);
    tkBindSelection(kModpathDisplayOptionsDialog, kContourGroup, &d.layerContourValue);
    tkBindCheck(kModpathDisplayOptionsDialog, kShown, flag(&d.startingLocations.display));
    tkBindCheck(kModpathDisplayOptionsDialog, kZones, flag(&d.displayZoneCodes));
    tkBindCheck(kModpathDisplayOptionsDialog, kLegend, flag(&d.displayZoneLegend));
    enableLegend();
    const bool ok = tkRunDialog(kModpathDisplayOptionsDialog, [&](int code) {
        switch (code) {
            case EV_DIALOG_REDRAW: drawSample(); break;
            case kSample:
                if (apSymbolPickerDialog(&d.startingLocations, backgroundColor)) drawSample();
                break;
            case kZones: enableLegend(); break;
            // The layers take their new shape at once; Cancel does not
            // undo it, as it changes no setting of the dialog.
            case kResize: mpiResizeLayersForDisplay(); break;
            default: break;
        }
    });
    if (ok) {
        // Whether the cells hold zone materials is their own state, not
        // the setting's previous value (see mpZoneMaterialsApplied).
        mpSetZoneMaterialDisplay(d.displayZoneCodes != 0);
        tkRequestRedraw(0);
    } else {
        tkRestoreBoundValues(kModpathDisplayOptionsDialog);
        d.startingLocations = savedStyle;
    }
    tkCloseWindow(kModpathDisplayOptionsDialog);
}
