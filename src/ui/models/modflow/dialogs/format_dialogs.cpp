/*
 * Lets the user pick a print code and returns it, also storing it as the default for its kind. A
 * code is bound to the controls as selections, the dialog runs, and the selections are put
 * together again. Because a cancel restores the bound values first, the default is then set to the
 * code passed in.
 */
#include "ui/models/modflow/dialogs/format_dialogs.h"

#include <cstdint>

#include "data/models/modflow/modflow_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kIntegerDialog = 117;
constexpr int kIntegerGroup = 5;
constexpr int kRealDialog = 118;
constexpr int kMagnitudeGroup = 4;
constexpr int kWrapGroup = 19;
constexpr int kWrapButton = 20;
constexpr int kStripButton = 21;

// Waits for OK or Cancel; Cancel puts the bound values back.
void mfiRunFormatDialog(int n) {
    if (!tkRunDialog(n, [](int) {})) tkRestoreBoundValues(n);
    tkCloseWindow(n);
}

}  // namespace

int mfIntegerOutputFormatDialog(int code) {
    std::int32_t selection = code;
    tkBindSelection(kIntegerDialog, kIntegerGroup, &selection);
    mfiRunFormatDialog(kIntegerDialog);
    mfDefaults.integerOutputFormat = selection;
    return selection;
}

int mfRealOutputFormatDialog(int code, BYTE lockWrap) {
    // A real code is split into sign and size: -3 becomes strip 1 and magnitude 3, and is joined
    // to -3 again after the dialog.
    std::int32_t strip = code < 0 ? 1 : 0;
    std::int32_t magnitude = code < 0 ? -code : code;
    tkBindSelection(kRealDialog, kMagnitudeGroup, &magnitude);
    if (lockWrap) {
        // The sign stays that of the code given: the choice is only shown.
        tkSetSelection(kRealDialog, kWrapGroup, strip);
        for (int id : {kWrapGroup, kWrapButton, kStripButton}) tkDisableControl(kRealDialog, id);
    } else {
        for (int id : {kWrapGroup, kWrapButton, kStripButton}) tkEnableControl(kRealDialog, id);
        tkBindSelection(kRealDialog, kWrapGroup, &strip);
    }
    mfiRunFormatDialog(kRealDialog);
    const int result = strip == 1 ? -magnitude : magnitude;
    mfDefaults.floatOutputFormat = result;
    return result;
}
