// The repeated-message part of the model checkers' options dialogs.
#include "ui/models/checker/checker_options_dialog.h"

#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

bool gnRunCheckerOptionsDialog(int window, int modeGroup, int maximumEdit, std::int32_t* mode,
                               std::int32_t* maximum, int maximumLabel) {
    tkBindSelection(window, modeGroup, mode);
    tkBindLong(window, maximumEdit, maximum);
    tkSetLongLimits(window, maximumEdit, 1, 1000);
    // Reads the choice from the radio group at each event, so edit and label follow a click while
    // the dialog is still open.
    auto enable = [&] {
        std::int32_t choice = 0;
        tkGetSelection(window, modeGroup, &choice);
        tkSetControlEnabled(window, maximumEdit, choice == 1);
        // 0 stands for no label, so that number is never passed on as a control.
        if (maximumLabel != 0) tkSetControlEnabled(window, maximumLabel, choice == 1);
    };
    // Needed before the loop, since the handler runs only once a control is operated.
    enable();
    const bool ok = tkRunDialog(window, [&](int) { enable(); });
    tkCloseWindow(window);
    return ok;
}
