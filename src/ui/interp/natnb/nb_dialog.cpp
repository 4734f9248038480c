// Dialog 99, "Natural Neighbor Options": the nodal function, the points it
// is fitted from, the bounding window and extrapolation. Holding Shift at
// the OK click selects insertion mode for the weights.
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "ui/interp/natnb/nb_dialog.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kNbDialog = 99;

void enable(int id, bool on) {
    if (on)
        tkEnableControl(kNbDialog, id);
    else
        tkDisableControl(kNbDialog, id);
}

void applyGreying(const NaturalNeighborOptions& o) {
    const bool fitted = o.nodalFunction != 0;
    for (int id = 54; id <= 57; ++id) enable(id, fitted);
    enable(59, fitted);
    enable(58, fitted && o.nodalFunctionsFrom == 1);
}

}  // namespace

bool nbNaturalNeighborOptionsDialog() {
    NaturalNeighborOptions& o = nbOptions;
    tkBindSelection(kNbDialog, 5, &o.nodalFunction);
    tkBindSelection(kNbDialog, 54, &o.nodalFunctionsFrom);
    tkBindLong(kNbDialog, 58, &o.closestPoints);
    tkSetLongLimits(kNbDialog, 58, 3, 2147483647);
    tkBindReal(kNbDialog, 8, &o.windowPercent, 1);
    tkSetRealLimits(kNbDialog, 8, 0.0, 1e37);
    tkBindCheck(kNbDialog, 10, reinterpret_cast<std::int8_t*>(&o.extrapolate));
    applyGreying(o);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kNbDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            // The Shift key as it was when OK was clicked.
            o.weightMode = modifiers[0] ? 1 : 0;
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code >= 50 && code <= 52) {
            tkGetSelection(kNbDialog, 5, &o.nodalFunction);
            applyGreying(o);
        } else if (code >= 55 && code <= 57) {
            tkGetSelection(kNbDialog, 54, &o.nodalFunctionsFrom);
            enable(58, code == 56);
        }
    }
    if (!ok) tkRestoreBoundValues(kNbDialog);
    tkCloseWindow(kNbDialog);
    return ok;
}
