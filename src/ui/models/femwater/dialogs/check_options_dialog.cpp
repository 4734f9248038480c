// The FEMWATER checker's options dialog (183).
#include "ui/models/femwater/dialogs/check_options_dialog.h"

#include "ui/models/checker/checker_options_dialog.h"
#include "work/models/femwater/check/femwater_check.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kOptionsDialog = 183;
constexpr int kRepeatGroup = 21, kMaximumEdit = 24;

}  // namespace

void fwCheckOptionsDialog() {
    // The check boxes, the repeat switch and the maximum are tied to this copy, so the shared
    // options stay untouched while the dialog is open.
    FemwaterCheckOptions copy = femwaterCheckOptions;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // Pairs a check box's control number with its flag. A flag without an entry here gets no check
    // box binding from this function.
    const struct {
        int control;
        std::uint8_t* flag;
    } boxes[] = {{28, &copy.runOptions},        {27, &copy.mesh},
                 {3, &copy.initialConditions},  {4, &copy.timeControl},
                 {5, &copy.outputControl},      {6, &copy.materials},
                 {7, &copy.boundaryConditions}, {9, &copy.canals},
                 {8, &copy.sourceSinks},        {29, &copy.iterationParameters},
                 {18, &copy.suppressWarnings}};
    for (const auto& b : boxes) tkBindCheck(n, b.control, reinterpret_cast<std::int8_t*>(b.flag));
    // Only a true result writes the copy back, as a whole struct; otherwise it is simply dropped.
    if (gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.repeatedMessages, &copy.maximumRepeated))
        femwaterCheckOptions = copy;
}
