// Dialog 99, "Natural Neighbor Options": the nodal function, the points it
// is fitted from, the bounding window and extrapolation. Holding Shift at
// the OK click selects insertion mode for the weights.
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "ui/interp/natnb/nb_dialog.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 99;

void enable(int id, bool on) {
    if (on)
        tkEnableControl(kDialog, id);
    else
        tkDisableControl(kDialog, id);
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
    tkBindSelection(kDialog, 5, &o.nodalFunction);
    tkBindSelection(kDialog, 54, &o.nodalFunctionsFrom);
    tkBindLong(kDialog, 58, &o.closestPoints);
    tkSetLongLimits(kDialog, 58, 3, 2147483647);
    tkBindReal(kDialog, 8, &o.windowPercent, 1);
    tkSetRealLimits(kDialog, 8, 0.0, 1e37);
    tkBindCheck(kDialog, 10, reinterpret_cast<std::int8_t*>(&o.extrapolate));
    applyGreying(o);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            // The Shift key as it was when OK was clicked.
            o.weightMode = modifiers[0] ? 1 : 0;
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code >= 50 && code <= 52) {
            tkGetSelection(kDialog, 5, &o.nodalFunction);
            applyGreying(o);
        } else if (code >= 55 && code <= 57) {
            tkGetSelection(kDialog, 54, &o.nodalFunctionsFrom);
            enable(58, code == 56);
        }
    }
    if (!ok) tkRestoreBoundValues(kDialog);
    tkCloseWindow(kDialog);
    return ok;
}
