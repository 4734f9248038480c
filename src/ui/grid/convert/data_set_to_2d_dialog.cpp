// The "3D Data Set -> 2D Data Set" dialog (window 146).
#include <cstdint>
#include <cstdio>

#include "data/datasets/dataset.h"
#include "ui/grid/convert/grid_to_2d.h"
#include "data/grid/grid.h"
#include "ui/datasets/browser/browser.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDataSetTo2dDialog = 146;
constexpr int kChooseButton = 3, kLabel = 4, kModes = 5, kLayerField = 12, kLayerUp = 13, kLayerDown = 14;

// The label names the data set and what will be converted: "head : all", or "head : 2.500" for one
// step. A data set without an active step also reads as all. Text beyond the buffer is cut off.
void showChoice(const DataSet* d, bool allSteps) {
    char text[300];
    if (!d)
        std::snprintf(text, sizeof text, "???");
    else if (allSteps || !d->activeTimeStep)
        std::snprintf(text, sizeof text, "%s : all", d->name.c_str());
    else
        std::snprintf(text, sizeof text, "%s : %.3f", d->name.c_str(), d->activeTimeStep->time);
    tkSetLabel(kDataSetTo2dDialog, kLabel, text);
}

// The layer field and its arrows serve the "Values from k layer" mode only.
void enableLayerControls(int mode, int nk) {
    const bool layer = mode == gcmLayer;
    (layer ? tkEnableControls : tkDisableControls)(kDataSetTo2dDialog, kLayerField, kLayerField);
    // The arrows stop at the ends of the range: with 5 layers, layer 5 leaves only the down arrow
    // enabled and layer 1 only the up arrow. A grid of one layer has neither.
    const bool up = layer && nk > 1 && fdColumnConversionLayer < nk;
    const bool down = layer && nk > 1 && fdColumnConversionLayer > 1;
    (up ? tkEnableControls : tkDisableControls)(kDataSetTo2dDialog, kLayerUp, kLayerUp);
    (down ? tkEnableControls : tkDisableControls)(kDataSetTo2dDialog, kLayerDown, kLayerDown);
}

// Compares the grid type and the X and Y cell counts. A 2D grid without cells counts as different.
bool sameGeometry() {
    return gd2DGrid.cells && gd2DGrid.type == gd3DGrid.type && gd2DGrid.countX == gd3DGrid.countX &&
           gd2DGrid.countY == gd3DGrid.countY;
}

}  // namespace

void fdConvert3DDataSetTo2D() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    DataSet* chosen = gd3DGrid.scalarDataSets.active;
    std::uint8_t allSteps = 1;
    // The mode is edited in a local copy and reaches the shared setting only after OK. The layer
    // is bound to the shared variable directly and starts at 1 each time the dialog opens.
    std::int32_t mode = fdColumnConversionMode;
    fdColumnConversionLayer = 1;
    tkBindSelection(kDataSetTo2dDialog, kModes, &mode);
    tkBindLong(kDataSetTo2dDialog, kLayerField, &fdColumnConversionLayer);
    // Without layers the upper limit is still 1, so the limits never cross.
    tkSetLongLimits(kDataSetTo2dDialog, kLayerField, 1, nk > 0 ? nk : 1);
    showChoice(chosen, allSteps != 0);
    tkEnableControls(kDataSetTo2dDialog, kChooseButton, kChooseButton);
    enableLayerControls(mode, nk);
    bool ok = false;
    for (;;) {
        int n = kDataSetTo2dDialog;
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL) break;
        if (code == kChooseButton) {
            // The chooser may delete data sets: what it returns is the only
            // data set known to be there still.
            chosen = fnSelectDataSetDialog(&gd3DGrid.scalarDataSets, 1, &allSteps, 0, 1);
            showChoice(chosen, allSteps != 0);
        }
        if (code == kLayerUp && fdColumnConversionLayer < nk) ++fdColumnConversionLayer;
        if (code == kLayerDown && fdColumnConversionLayer > 1) --fdColumnConversionLayer;
        // The arrows change the variable behind the field, so it is bound again to bring the new
        // number to the control.
        if (code == kLayerUp || code == kLayerDown) tkBindLong(kDataSetTo2dDialog, kLayerField, &fdColumnConversionLayer);
        // Run after each event that keeps the dialog open, since both the mode and the layer
        // decide which controls are enabled.
        enableLayerControls(mode, nk);
    }
    if (!ok) tkRestoreBoundValues(kDataSetTo2dDialog);
    tkCloseWindow(kDataSetTo2dDialog);
    if (!ok) return;
    fdColumnConversionMode = mode;
    // A layer outside the grid falls back to 1, not to the nearest end: with 5 layers, 7 becomes
    // 1.
    if (fdColumnConversionLayer < 1 || fdColumnConversionLayer > nk) fdColumnConversionLayer = 1;
    // Tested after OK, so the chosen mode and layer are kept for the next conversion even when
    // this one is refused.
    if (!sameGeometry()) {
        gnMessage(mkStop,
                  "A two-dimensional grid exists that is not the same type or does not have the same geometry as the "
                  "three-dimensional grid in memory.");
        return;
    }
    // Null when the grid had no active data set at the start and none was chosen, or when the
    // chooser returned none.
    if (!chosen) {
        gnMessage(mkWarning, "The 3D grid has no scalar data set to convert.");
        return;
    }
    fdiBuild2DGridDataSetFrom3DGridDataSet(chosen, allSteps != 0);
}
