/*
 * Runs two prompts that share one pattern: open the dialog window, set its prompt, bind the edit
 * field to a value, run the loop, then blank the prompt and close. Both return false when the
 * window can't be opened.
 */
#include "ui/select/selection/id_dialogs.h"

#include <cstdint>

#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kIdDialog = 48, kRealDialog = 23;
constexpr int kPrompt = 6, kEdit = 3;

}  // namespace

bool seAskForId(const char* prompt, int* id) {
    if (!tkFindWindow(kIdDialog, 1, 1)) return false;
    // The dialog edits this copy, so *id changes only after OK.
    std::int32_t value = *id;
    tkSetLabel(kIdDialog, kPrompt, prompt);
    tkBindLong(kIdDialog, kEdit, &value);
    const bool ok = tkRunDialog(kIdDialog, [](int) {});
    if (ok) {
        std::int32_t typed = value;
        if (tkGetLong(kIdDialog, kEdit, &typed) == 0) value = typed;
    }
    tkSetLabel(kIdDialog, kPrompt, "");
    tkCloseWindow(kIdDialog);
    if (ok) *id = value;
    return ok;
}

bool seAskForReal(const char* prompt, double* value, int digits) {
    if (!tkFindWindow(kRealDialog, 1, 1)) return false;
    tkSetLabel(kRealDialog, kPrompt, prompt);
    tkBindReal(kRealDialog, kEdit, value, digits);
    const bool ok = tkRunDialog(kRealDialog, [](int) {});
    if (ok) {
        double typed = *value;
        if (tkGetReal(kRealDialog, kEdit, &typed) == 0) *value = typed;
    } else {
        // The field is bound to the caller's own variable, so Cancel has to restore it.
        tkRestoreBoundValues(kRealDialog);
    }
    tkSetLabel(kRealDialog, kPrompt, "");
    tkCloseWindow(kRealDialog);
    return ok;
}
