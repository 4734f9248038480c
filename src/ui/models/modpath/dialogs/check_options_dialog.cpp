// The MODPATH model checker's options dialog (244).
#include "ui/models/modpath/dialogs/check_options_dialog.h"

#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "ui/models/checker/checker_options_dialog.h"
#include "work/models/modpath/check/modpath_check.h"

namespace {

constexpr int kOptionsDialog = 244;
constexpr int kSuppressBox = 18, kRepeatGroup = 21, kMaximumEdit = 24, kMaximumLabel = 25;

}  // namespace

void mpCheckerOptionsDialog() {
    // Starts as a full copy, so options this dialog has no control for keep their values when the
    // whole struct is assigned back.
    ModpathCheckerOptions copy = modpathCheckerOptions;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // The check box works through this pointer on the copy, so the flag has to be one byte wide.
    tkBindCheck(n, kSuppressBox, reinterpret_cast<std::int8_t*>(&copy.suppressWarnings));
    if (!gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.displayMode, &copy.maximum, kMaximumLabel))
        return;
    modpathCheckerOptions = copy;
}
