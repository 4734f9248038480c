// The Triad Options dialog: the triad shown or not, its colour and the
// length of its axes in pixels.
#include <cstdint>

#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/render_hooks.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTriadDialog = 221;
enum { kShown = 3, kSwatch = 4, kLength = 5, kLengthLabel = 6 };

void enableLength(bool on) {
    if (on) {
        tkEnableControl(kTriadDialog, kLength);
        tkEnableControl(kTriadDialog, kLengthLabel);
    } else {
        tkDisableControl(kTriadDialog, kLength);
        tkDisableControl(kTriadDialog, kLengthLabel);
    }
}

}  // namespace

int dpTriadOptionsDialog() {
    const int n = kTriadDialog;
    int color = triadStyle.color;
    static_assert(sizeof(triadStyle.display) == sizeof(std::int8_t));
    tkBindCheck(n, kShown, reinterpret_cast<std::int8_t*>(&triadStyle.display));
    tkBindLong(n, kLength, &triadLength);
    tkSetLongLimits(n, kLength, 1, 1000);
    gnFillCanvas(n, kSwatch, color);
    enableLength(triadStyle.display != 0);
    static const int codes[] = {EV_ENTER, EV_CANCEL, kShown, kSwatch};
    for (;;) {
        const int code = gniWaitFor(n, codes, 4);
        if (code == kShown) {
            std::int8_t on = 0;
            tkGetCheck(n, kShown, &on);
            enableLength(on != 0);
        } else if (code == kSwatch) {
            apColorPatternDialog(1, 300, 300, color, &color);
            gnFillCanvas(n, kSwatch, color);
        } else if (code == EV_ENTER) {
            // The axis size is held to 1 to 1000 by its control; a text
            // that is no number is refused there and the dialog stays open.
            if (!tkReadBoundValue(gniControl(n, kShown), 0) || !tkReadBoundValue(gniControl(n, kLength), 0)) continue;
            triadStyle.color = color;
            tkCloseWindow(n);
            rdRequestRedraw(0);
            return 0;
        } else {
            tkRestoreBoundValues(n);
            tkCloseWindow(n);
            return 1;
        }
    }
}
