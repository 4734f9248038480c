/*
 * Runs the river, well, drain, general head and specified head dialogs through one event loop,
 * with a BCListMember record supplying whatever differs between them. On opening, initialize loads
 * the stored cell lists into the working arrays mfBCWork, and showValues binds the sheet straight
 * to those arrays for one stress period at a time. Edits therefore land in the working copy and
 * reach the stored lists only through store, on OK or on export. Both mfBCWork and dialogState are
 * shared, so only one of these dialogs can be open at a time. Controls have to be unbound before
 * the arrays or the package record behind them are freed.
 */
#include "ui/models/modflow/dialogs/bc_list_dialogs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/dialogs/bc_values.h"
#include "ui/models/modflow/dialogs/package_dialog_steps.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

// Control ids, which come back from the event loop as event codes too. The run from kSaveToFile to
// kUnitLabel must stay contiguous, because runDialog enables or disables 10 to 14 in one loop.
enum : int {
    kOK = 1,
    kCancel = 2,
    kNew = 4,
    kImport = 5,
    kExport = 6,
    kCbcGroup = 9,
    kSaveToFile = 10,
    kPrint = 11,
    kNeither = 12,
    kUnit = 13,
    kUnitLabel = 14,
    kPeriodField = 16,
    kPrevious = 17,
    kNext = 18,
    kUsePrevious = 19,
    kTimeLabel = 22,
};

// What tells the five dialogs apart.
struct BCListMember {
    // Selects the cell list in mfbc::withKind and is also compared directly: 3 brings in the well
    // arrays and 5 leaves out iface in carryForward.
    int kind;
    int dialog;
    // Id of the sheet control, and the event code that marks the values as edited.
    int table;
    // Value columns after the three position columns; showValues binds this many of the
    // mfBCWork.values arrays.
    int valueCount;
    // Only the first 3 + valueCount entries are read; the rest are null.
    const char* titles[6];
    int variant;  // of the carry-forward
    // When false, showValues also locks the position columns and initialize uses wider ones.
    bool cbc;     // has the cell-by-cell controls
    int fileType;
    const char* pattern;
    const char* openPrompt;
    const char* savePrompt;
    const char* question;
    const char* setUpName;
    bool (*exists)();
    // The accessors are functions, not stored pointers, because renew replaces the record while
    // the dialog is open and an address kept from before would dangle.
    BYTE* (*isDefault)();
    std::int32_t* (*cbcOption)();  // null without cell-by-cell controls
    std::int32_t* (*cbcUnit)();
    MfCellByCell* (*defaults)();
    std::string (*fileName)();
    int (*create)();
    void (*destroy)();
    bool (*read)(const char* path);
    bool (*write)(const char* path);
};

// Three values give the full six columns. Each lambda reads the global mfRiver when called, so
// after renew it reaches the new record.
const BCListMember kRiver = {
    0, 120, 20, 3, {"row", "col", "layer", "stage", "conductance", "elevation"}, 3, true, 52, "*.riv",
    "Enter River Package File Name", "Enter River Package File Name", "This will delete all current river data",
    "mfiInitializeRiverDialog", [] { return mfRiver != nullptr; }, [] { return &mfRiver->isDefault; },
    [] { return &mfRiver->cbcOption; }, [] { return &mfRiver->cbcUnit; }, [] { return &mfDefaults.river; },
    [] { return mfRiver->rivFile; }, mfInitializeRiver, mfFreeRiver,
    [](const char* path) { return mfImportRiver(path, mfRiver, false); },
    [](const char* path) { return mfExportRiver(path, false); }};

// One value, hence four columns and two null titles.
const BCListMember kWell = {
    3, 123, 20, 1, {"row", "col", "layer", "flow", nullptr, nullptr}, 1, true, 53, "*.wel",
    "Enter Well Package File Name", "Enter Well Package File Name", "This will delete all current well data",
    "mfiInitializeWellDialog", [] { return mfWell != nullptr; }, [] { return &mfWell->isDefault; },
    [] { return &mfWell->cbcOption; }, [] { return &mfWell->cbcUnit; }, [] { return &mfDefaults.well; },
    [] { return mfWell->welFile; }, mfInitializeWell, mfFreeWell,
    [](const char* path) { return mfImportWell(path, mfWell, false); },
    [](const char* path) { return mfExportWell(path, false); }};

const BCListMember kDrain = {
    1, 124, 20, 2, {"row", "col", "layer", "elevation", "conductance", nullptr}, 2, true, 54, "*.drn",
    "Enter Drain Package File Name", "Enter Drain Package File Name", "This will delete all current drain data",
    "mfiInitializeDrainDialog", [] { return mfDrain != nullptr; }, [] { return &mfDrain->isDefault; },
    [] { return &mfDrain->cbcOption; }, [] { return &mfDrain->cbcUnit; }, [] { return &mfDefaults.drain; },
    [] { return mfDrain->drnFile; }, mfInitializeDrain, mfFreeDrain,
    [](const char* path) { return mfImportDrain(path, mfDrain, false); },
    [](const char* path) { return mfExportDrain(path, false); }};

const BCListMember kGeneralHead = {
    2, 126, 20, 2, {"row", "col", "layer", "head", "conductance", nullptr}, 2, true, 55, "*.ghb",
    "Enter General Head Package File Name", "Enter General Head Package File Name",
    "This will delete all current general head data", "mfiInitializeGeneralHeadDialog",
    [] { return mfGeneralHead != nullptr; }, [] { return &mfGeneralHead->isDefault; },
    [] { return &mfGeneralHead->cbcOption; }, [] { return &mfGeneralHead->cbcUnit; },
    [] { return &mfDefaults.generalHead; }, [] { return mfGeneralHead->ghbFile; }, mfInitializeGeneralHead,
    mfFreeGeneralHead, [](const char* path) { return mfImportGeneralHead(path, mfGeneralHead, false); },
    [](const char* path) { return mfExportGeneralHead(path, false); }};

// Has no cell-by-cell settings: cbcOption, cbcUnit and defaults are null, so each call to them
// must stay behind a test of cbc.
const BCListMember kSpecHead = {
    5, 273, 23, 2, {"Row", "Col", "Layer", "Start H", "End H", nullptr}, 2, false, 67, "*.chd",
    "Enter Spec. Head Package File Name", "Enter Spec. Head Package File Name",
    "This will delete all current spec. head data", "mfiInitializeSpecHeadDialog",
    [] { return mfSpecHead != nullptr; }, [] { return &mfSpecHead->isDefault; }, nullptr, nullptr, nullptr,
    [] { return mfSpecHead->chdFile; }, mfInitializeSpecHead, mfFreeSpecHead,
    [](const char* path) { return mfImportSpecHead(path, mfSpecHead, false); },
    [](const char* path) { return mfExportSpecHead(path, false); }};

// The open dialog's state.
struct ListDialogState {
    // Typing in the field changes this without goToPeriod; runDialog notices when it differs from
    // shown.
    std::int32_t period = 1;  // bound to the period field
    int shown = 1;            // the period the table shows
    // Set by a sheet event or the use-previous box, cleared once carryForward has run.
    bool edited = false;
    // Set by newPackage; it decides how Cancel puts the output settings back.
    bool replaced = false;
    // Cell-by-cell option and unit at opening, kept here because newPackage destroys the record
    // they came from.
    std::int32_t openOption = 0;
    std::int32_t openUnit = 0;
};
// The period field is bound to a member of this object, so it has static storage and is reset by
// assignment, which keeps the address.
ListDialogState dialogState;

int columnsOf(const BCListMember& m) { return 3 + m.valueCount; }

// Both the check box and the cells point into mfBCWork.
void unbindSheet(const BCListMember& m) {
    mfiUnbindControl(m.dialog, kUsePrevious);
    mfiUnbindSheetCells(m.dialog, m.table);
}

// The order matters: freeing first would leave the sheet and the check box bound to released
// memory.
void freeDialog(const BCListMember& m) {
    unbindSheet(m);
    mfiFreeBCWork();
}

void showTime(const BCListMember& m) {
    std::string text;
    mfGetTimestepTimeText(dialogState.period, 1, &text);
    tkSetLabel(m.dialog, kTimeLabel, text.c_str());
}

// Rebinds the sheet and the check box to one period, counted from 1 while the arrays count from 0.
// With no entries or a period outside the working copy it binds nothing and still returns true.
bool showValues(const BCListMember& m, int n, int period) {
    BCWorkArrays& w = mfBCWork;
    const int d = m.dialog, t = m.table;
    if (n <= 0 || period < 1 || period > w.p) return true;
    const std::size_t p = static_cast<std::size_t>(period) - 1;
    // Positions are the same for all periods and lie one after another per entry, so whole columns
    // are bound at once.
    std::int32_t* positions[3] = {w.rows.data(), w.columns.data(), w.layers.data()};
    tkBindSheetLongs(d, t, 3, n, 0, 0, positions);
    tkBindCheck(d, kUsePrevious, reinterpret_cast<std::int8_t*>(&w.usePrevious[p]));
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Same order as the columns: a grid of 40 by 30 by 5 accepts rows 1 to 40, columns 1 to 30 and
    // layers 1 to 5.
    const std::int32_t limits[3] = {ni, nj, nk};
    for (int e = 0; e < n; ++e) {
        const std::size_t at = static_cast<std::size_t>(e);
        char title[16];
        std::snprintf(title, sizeof title, "%d", e + 1);
        tkSetSheetRowTitle(d, t, e, title);
        for (int c = 0; c < 3; ++c) {
            tkSetSheetCurrentCell(d, t, c, e);
            tkSetLongLimits(d, t, 1, limits[c]);
        }
        for (int v = 0; v < m.valueCount; ++v) {
            // Values are indexed by value, entry, then period, so a sheet column is not contiguous
            // in memory and each cell is bound alone. For a river, entry index 4 in period 3 puts
            // values[1][4][2], the conductance, in column 4.
            double* cell = &w.values[v][at][p];
            tkBindSheetReals(d, t, 1, 1, 3 + v, e, &cell, 3);
        }
    }
    tkSetSheetCurrentCell(d, t, 0, 0);
    const bool previous = w.usePrevious[p] != 0;
    // A period that uses the previous one is locked as a whole. This call must come before the
    // position lock below, since with 0 it would open those columns again.
    tkProtectSheetCells(d, t, -1, -1, previous ? 1 : 0);
    // Positions of specified heads are never edited here.
    if (!m.cbc)
        for (int c = 0; c < 3; ++c) tkProtectSheetCells(d, t, c, -1, 1);
    return true;
}

// Runs the copy over the working arrays once per batch of edits. Without edits it returns at once,
// so callers can invoke it before every period change and before storing.
void carryForward(const BCListMember& m) {
    if (!dialogState.edited) return;
    BCWorkArrays& w = mfBCWork;
    const bool well = m.kind == 3;
    mfiCopyForwardBCValues(mfGetNumSP(), w.n, m.variant, &w.values[0], &w.values[1], &w.values[2],
                           m.kind == 5 ? nullptr : &w.iface, well ? w.wellFlags : nullptr,
                           well ? w.wellValues : nullptr);
    dialogState.edited = false;
}

// The period controls for the current period.
void periodControls(const BCListMember& m) {
    const int d = m.dialog;
    const int last = mfGetNumSP();
    // Period 1 has no predecessor to copy or go back to. With three periods, period 1 offers only
    // Next, period 2 offers everything, and period 3 offers Previous and the check box.
    tkSetControlEnabled(d, kUsePrevious, dialogState.period > 1);
    tkSetControlEnabled(d, kNext, dialogState.period < last);
    tkSetControlEnabled(d, kPrevious, dialogState.period > 1);
    showTime(m);
}

// Edits are carried forward before the new period is shown, so its cells display the updated
// values. Binding the field again makes it show the new number, and setting shown afterwards keeps
// runDialog from seeing a pending change.
void goToPeriod(const BCListMember& m, int period) {
    carryForward(m);
    dialogState.period = period;
    tkBindLong(m.dialog, kPeriodField, &dialogState.period);
    tkSetLongLimits(m.dialog, kPeriodField, 1, mfGetNumSP());
    showValues(m, mfBCWork.n, period);
    dialogState.shown = period;
    periodControls(m);
}

void bindCellByCell(const BCListMember& m) {
    if (!m.cbc) return;
    const int d = m.dialog;
    tkBindSelection(d, kCbcGroup, m.cbcOption());
    tkBindLong(d, kUnit, m.cbcUnit());
    tkSetLongLimits(d, kUnit, 0, 100);
    // Option 0 is the save-to-file choice, the only one that needs a unit number.
    const bool unit = *m.cbcOption() == 0 && mfiOutputControlInUse();
    tkSetControlEnabled(d, kUnit, unit);
    tkSetControlEnabled(d, kUnitLabel, unit);
}

// Used at opening and again after New and Import, so it resets the period state and binds to
// whichever record exists now. An empty package counts as success; false means the working copy
// could not be loaded.
bool initialize(const BCListMember& m) {
    const int d = m.dialog, t = m.table;
    bindCellByCell(m);
    dialogState.period = 1;
    dialogState.shown = 1;
    dialogState.edited = false;
    int n = 0;
    if (mfStressPeriods)
        mfbc::withKind(m.kind, [&](auto kind) {
            using K = decltype(kind);
            // The rows are counted in one period's list, because the sheet shows the same entries
            // in every period.
            for (typename K::Cell* c = K::list(mfStressPeriods); c; c = c->next) ++n;
        });
    const int columns = columnsOf(m);
    // The sheet keeps one row even when there are no entries; it is disabled below in that case.
    tkSetSheetSize(d, t, columns, n > 0 ? n : 1);
    tkSetSheetColumnWidth(d, t, -1, 40);
    for (int c = 0; c < columns; ++c) {
        tkSetSheetColumnTitle(d, t, c, m.titles[c]);
        if (!m.cbc)
            tkSetSheetColumnWidth(d, t, c, c < 3 ? 50 : 100);
        else if (c < 3)
            tkSetSheetColumnWidth(d, t, c, 40);
    }
    // With the working arrays freed, the tests of mfBCWork.n in runDialog and of mfBCWork.p in
    // store make period moves and storing do nothing.
    if (n == 0) {
        mfiFreeBCWork();
        tkProtectSheetCells(d, t, -1, -1, 0);
        tkDisableControl(d, t);
        for (int id : {kPeriodField, kPrevious, kNext, kTimeLabel, kUsePrevious}) tkDisableControl(d, id);
        return true;
    }
    if (!mfiLoadBCWork(m.kind, m.setUpName)) return false;
    // An earlier pass with an empty package may have disabled these, for example New followed by
    // Import.
    tkEnableControl(d, t);
    tkEnableControl(d, kPeriodField);
    tkEnableControl(d, kTimeLabel);
    tkBindLong(d, kPeriodField, &dialogState.period);
    tkSetLongLimits(d, kPeriodField, 1, mfGetNumSP());
    showValues(m, mfBCWork.n, 1);
    periodControls(m);
    tkSetFocusEdit(d, kPeriodField);
    return true;
}

// A package still marked default is replaced without a question. The answer starts at 0, so no
// reply counts as no.
bool askToReplace(const BCListMember& m) {
    if (*m.isDefault()) return true;
    unsigned char answer = 0;
    gnInquiry(mkInquiry, m.question, &answer);
    return answer != 0;
}

// The package thrown away and made again: its record is new, so what was
// bound to the old one goes first.
void renew(const BCListMember& m) {
    if (m.cbc) {
        mfiUnbindControl(m.dialog, kCbcGroup);
        mfiUnbindControl(m.dialog, kUnit);
    }
    freeDialog(m);
    m.destroy();
    // The result is not looked at here; callers test m.exists() before they touch the new record.
    m.create();
}

// The result tells the event loop whether the dialog can go on, not whether a package was made:
// declining the question returns true, and false closes the dialog.
bool newPackage(const BCListMember& m) {
    if (!askToReplace(m)) return true;
    dialogState.replaced = true;
    renew(m);
    return m.exists() && initialize(m);
}

bool importPackage(const BCListMember& m) {
    if (!askToReplace(m)) return true;
    bool chosen = false;
    // The steps are passed as callbacks: renew the package, read the file into it, then fill the
    // dialog again.
    const bool ok = mfiImportPackageFile(
        m.openPrompt, m.fileType, m.pattern, [&m] { renew(m); },
        [&m](const char* path) {
            if (!m.exists() || !m.read(path)) return false;
            *m.isDefault() = 0;
            return true;
        },
        [&m] { return m.exists() && initialize(m); }, &chosen);
    // Cells are checked only when a file was really chosen; backing out of the file prompt leaves
    // ok true and chosen false.
    if (ok && chosen) mfiCheckBCCells(m.kind);
    return ok;
}

// The working copy into the stored lists; false when they could not be
// rebuilt (reported), every stored list then as it was.
bool store(const BCListMember& m) {
    // A package without entries has no working copy and every list is
    // empty already.
    if (mfBCWork.p == 0) return true;
    // Pending edits go forward first, so the lists are rebuilt from up-to-date arrays.
    carryForward(m);
    mfCopyBCValuesFromPreviousSP(nullptr, m.kind, mfBCWork.usePrevious.data());
    return mfiReplaceBCValues(m.kind) == 1;
}

// The edits are stored before writing, because the export functions take no working copy.
// Exporting thus commits them, while leaving the file prompt returns before anything is stored.
void exportPackage(const BCListMember& m) {
    mfiCheckBCCells(m.kind);
    std::string directory = mfSaveDirectory;
    std::string name = m.fileName();
    if (!ouGetSaveFileName(m.savePrompt, directory, name, m.fileType)) return;
    // A rebuild that failed leaves the stored lists untouched: nothing is
    // written and Cancel still means Cancel.
    if (!store(m)) return;
    // Cancel can no longer take back what store has just put in the lists, so the button changes
    // its name.
    tkSetText(m.dialog, kCancel, "Close");
    m.write(mfiJoinPath(directory, name).c_str());
}

// Opens, runs and closes one dialog. It expects the package to exist already and only beeps
// otherwise. Leaving by OK, by Cancel or after a failed New or Import all ends in the same
// clean-up below the loop.
void runDialog(const BCListMember& m) {
    if (!m.exists()) {
        tkBeep();
        return;
    }
    const int d = m.dialog;
    if (m.cbc) {
        const bool oc = mfiOutputControlInUse();
        for (int id = kSaveToFile; id <= kUnitLabel; ++id) tkSetControlEnabled(d, id, oc);
    }
    gnBusyCursor(1);
    tkSetIconBitmap(d, kPrevious, 105, 0, 0, 0);
    tkSetIconBitmap(d, kNext, 106, 0, 0, 0);
    dialogState = ListDialogState{};
    if (m.cbc) {
        dialogState.openOption = *m.cbcOption();
        dialogState.openUnit = *m.cbcUnit();
    }
    // Unbinding also matters on this path, since initialize may have failed after earlier bindings
    // were made.
    if (!initialize(m)) {
        gnBusyCursor(0);
        freeDialog(m);
        tkCloseWindow(d);
        return;
    }
    tkSetText(d, kCancel, "Cancel");
    tkDisableControl(d, kUsePrevious);

    bool ok = false;
    for (;;) {
        const int code = mfiNextPackageDialogEvent(d);
        // Catches a period typed into the field before the event itself is handled, so OK or Next
        // acts on the right period. With 2 shown out of 5, typing 9 is clamped to 5 and
        // goToPeriod(5) runs; a Next that came with it then does nothing.
        if (code > 0 && mfBCWork.n > 0 && dialogState.period != dialogState.shown) {
            const int last = mfGetNumSP();
            int p = dialogState.period;
            if (p < 1) p = 1;
            if (p > last) p = last;
            goToPeriod(m, p);
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            if (dialogState.replaced) {
                // The new package keeps the deleted cells deleted but gets
                // back the output settings the dialog opened with.
                if (m.cbc && m.exists()) {
                    *m.cbcOption() = dialogState.openOption;
                    *m.cbcUnit() = dialogState.openUnit;
                }
            } else {
                // Sheet edits need no undoing here: they live in mfBCWork and are dropped with it
                // unless an export stored them.
                tkRestoreBoundValues(d);
            }
            break;
        }
        if (code == kOK) {
            mfiCheckBCCells(m.kind);
            if (!store(m)) continue;  // the edits stay on screen
            *m.isDefault() = 0;
            ok = true;
            break;
        }
        bool alive = true;
        switch (code) {
            case kPrevious:
                if (mfBCWork.n > 0 && dialogState.period > 1) goToPeriod(m, dialogState.period - 1);
                break;
            case kNext:
                if (mfBCWork.n > 0 && dialogState.period < mfGetNumSP()) goToPeriod(m, dialogState.period + 1);
                break;
            case kUsePrevious:
                if (mfBCWork.n > 0 && dialogState.period > 1) {
                    // The check box has already written its flag into mfBCWork. Marking the data
                    // edited keeps carryForward from returning early, and showing the values again
                    // locks or unlocks the cells.
                    dialogState.edited = true;
                    carryForward(m);
                    showValues(m, mfBCWork.n, dialogState.period);
                }
                break;
            case kSaveToFile:
                // Output control is not tested again, because without it the button that sends
                // this event is disabled.
                tkEnableControl(d, kUnit);
                tkEnableControl(d, kUnitLabel);
                break;
            case kPrint:
            case kNeither:
                tkDisableControl(d, kUnit);
                tkDisableControl(d, kUnitLabel);
                break;
            case kNew: alive = newPackage(m); break;
            case kImport: alive = importPackage(m); break;
            case kExport: exportPackage(m); break;
            default:
                // The sheet's id comes from the record, so it cannot be a case label.
                if (code == m.table) dialogState.edited = true;
                break;
        }
        if (!alive) break;
    }
    tkCloseWindow(d);
    freeDialog(m);
    gnBusyCursor(0);
    if (ok) tkRequestRedraw(0);
    // This runs after Cancel too. The existence test is needed because a failed renewal can leave
    // no package to read from.
    if (m.cbc && m.exists()) {
        MfCellByCell* defaults = m.defaults();
        defaults->cellByCellOption = *m.cbcOption();
        defaults->fileUnit = *m.cbcUnit();
    }
}

}  // namespace

void mfRiverPackageDialog() { runDialog(kRiver); }
void mfWellPackageDialog() { runDialog(kWell); }
void mfDrainPackageDialog() { runDialog(kDrain); }
void mfGeneralHeadPackageDialog() { runDialog(kGeneralHead); }
void mfSpecHeadPackageDialog() { runDialog(kSpecHead); }
// A second entry point to the same specified head dialog.
void mfCHDPackageDialog() { runDialog(kSpecHead); }

// These set-up functions carry the names held in the records' setUpName, which initialize passes
// to mfiLoadBCWork.
bool mfiInitializeRiverDialog() { return initialize(kRiver); }
bool mfiInitializeWellDialog() { return initialize(kWell); }
bool mfiInitializeDrainDialog() { return initialize(kDrain); }
bool mfiInitializeGeneralHeadDialog() { return initialize(kGeneralHead); }
bool mfiInitializeSpecHeadDialog() { return initialize(kSpecHead); }
