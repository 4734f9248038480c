/*
 * Helpers that package dialogs call around their event loops. mfiImportPackageFile ties several of
 * them together: it asks for a file, lets its callbacks discard, fill and rebuild the package
 * under the hourglass, and returns only the set-up's result.
 */
#include "ui/models/modflow/dialogs/package_dialog_steps.h"

#include <cstdint>

#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

// "/a" and "b" give "/a/b", "/a/" gets no second slash, and an empty directory leaves the bare
// name.
std::string mfiJoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool mfiOutputControlInUse() {
    // The slot is checked against 0..24 before it indexes iunit; without a basic package the
    // answer is false.
    const int slot = mfIunitSlots.out1;
    return mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0;
}

void mfiUnbindControl(int n, int id) {
    if (ControlRecord* c = gniControl(n, id)) {
        c->variable = nullptr;
        c->options &= ~static_cast<std::uint32_t>(CO_BOUND);
    }
}

void mfiUnbindSheetCells(int n, int id) {
    // A resize of the sheet drops every cell's variable.
    int columns = 0, rows = 0;
    // The size just read is set back unchanged; a sheet whose size cannot be read is left alone.
    if (tkGetSheetSize(n, id, &columns, &rows) == 0) tkSetSheetSize(n, id, columns, rows);
}

int mfiNextPackageDialogEvent(int n) {
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = n;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code != EV_DIALOG_REDRAW) return code;
        gnBusyCursor(0);
    }
}

bool mfiImportPackageFile(const char* prompt, int fileType, const char* pattern, const std::function<void()>& renew,
                          const std::function<bool(const char*)>& read, const std::function<bool()>& setUp,
                          bool* chosen) {
    if (chosen) *chosen = false;
    gnBusyCursor(1);
    std::string directory, name;
    ouGetStartDirectory(directory);
    bool ok = true;
    if (ouGetOpenFileName(prompt, directory, name, fileType, pattern)) {
        // Set on the pick alone, so it stays true when the read below fails.
        if (chosen) *chosen = true;
        const std::string path = mfiJoinPath(directory, name);
        renew();
        // A file read only part way must not pass for the package.
        if (!read(path.c_str())) renew();
        // Runs after a failed read too, because renew has already replaced the package.
        ok = setUp();
        mfCloseExternalUnitFiles();
    }
    gnBusyCursor(0);
    return ok;
}
