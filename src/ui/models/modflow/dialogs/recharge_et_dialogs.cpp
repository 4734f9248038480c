/*
 * Runs the recharge and evapotranspiration dialogs with one class, configured by a constant table
 * row for each. runAreaDialog sets up the working copies and then loops over events until OK,
 * Cancel or a rebuild that fails. Sheet edits change only the copies, and storeArrays writes them
 * to the stress periods on OK or Export. An edit is only flagged at first; it is carried forward
 * to other periods when the user moves to another period or view. New and Import replace the
 * package record itself, so the controls must be bound again through setUp before the loop goes
 * on.
 */
#include "ui/models/modflow/dialogs/recharge_et_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/format_dialogs.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "ui/models/modflow/dialogs/sp_array_page.h"
#include "work/models/modflow/files/recharge_et_files.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

// Outlives a single opening, so the dialog comes back on the same period and view. The number of
// periods may have shrunk in between, which is why setUp checks these values before using them.
AreaPackageDialogMemory mfRechargeDialogMemory;
AreaPackageDialogMemory mfETDialogMemory;

namespace {

constexpr int kGrid2DModule = 7;
constexpr int kGrid3DModule = 10;

enum : int {
    kOptionGroup = 5,
    kOptionTop = 6,
    kOptionSpecified = 7,
    kOptionHighest = 8,
    kNew = 9,
    kImport = 10,
    kExport = 11,
    kSaveToFile = 14,
    kUnit = 15,
    kUnitLabel = 16,
    kViewGroup = 24,
    kViewFirst = 40,
    kViewLayerButton = 43,
};

// What differs between the two dialogs.
struct AreaDialog {
    int dialog;
    int viewCount;         // views 0..viewCount-1, shown by buttons 44 - viewCount .. 43
    // Entries from viewCount on are -1 and are not read.
    int kinds[4];          // the array kind of each view
    int buildOrder[4];     // the order the copies are made in
    int layerView;         // the view of the layer indicator
    const char* prompts[4];
    const char* deleteQuestion;
    const char* overwriteQuestion;
    const char* pattern;
    const char* fileTitle;
    int fileType;
    const char* dataSetName;
    const char* outOfMemoryName;
    bool rememberedView;   // views switch by the remembered view, not by the option
    bool redrawOnFailedImport;
    AreaPackageDialogMemory* memory;
    // The getters look the package up on each call and give null without one. New and Import free
    // the record and make another, so a pointer kept across them would dangle.
    BYTE* (*isNew)();
    std::int32_t* (*option)();
    BYTE* (*saveFlag)();
    std::int32_t* (*unit)();
    std::string (*fileName)();
    // Returns 1 on success; renewPackage counts any other result as a failure.
    int (*create)();
    void (*free)();
    bool (*read)(const char* path);
    bool (*write)(const char* path);
};

// The values are matched to the fields of AreaDialog by position, so a field added or moved there
// must be added or moved in both rows.
const AreaDialog kRecharge = {
    121,
    2,
    {4, 5, -1, -1},
    {0, 1, -1, -1},
    1,
    {"Constant recharge value:", "Constant layer number:", nullptr, nullptr},
    "This will delete all current recharge data",
    "This will overwrite recharge data for current stress period, if only one time step is selected, or for all "
    "overlapping stress periods if all timesteps are selected.",
    "*.rch",
    "Enter Recharge Package File Name",
    56,
    "recharge",
    "mfiSetUpRechargePackageDialog",
    false,
    true,
    &mfRechargeDialogMemory,
    []() -> BYTE* { return mfRecharge ? &mfRecharge->isDefault : nullptr; },
    []() -> std::int32_t* { return mfRecharge ? &mfRecharge->nrchop : nullptr; },
    []() -> BYTE* { return mfRecharge ? &mfRecharge->saveCbc : nullptr; },
    []() -> std::int32_t* { return mfRecharge ? &mfRecharge->cbcUnit : nullptr; },
    [] { return mfRecharge ? mfRecharge->rchFile : std::string(); },
    mfInitializeRecharge,
    mfFreeRecharge,
    [](const char* path) { return mfImportRecharge(path, mfRecharge, false); },
    [](const char* path) { return mfExportRecharge(path, false); },
};

// Here the array kinds equal the view numbers, but the copies are made in the order 0, 2, 1, 3.
const AreaDialog kET = {
    125,
    4,
    {0, 1, 2, 3},
    {0, 2, 1, 3},
    3,
    {"Constant ET elevation value:", "Constant ET extinction depth:", "Constant maximum ET rate:",
     "Constant ET layer number:"},
    "This will delete all current evapotranspiration data",
    "This will overwrite evapotranspiration data for current stress period, if one time step is selected, or for "
    "all overlapping stress period if all time steps are selected.",
    "*.et",
    "Enter ET Package File Name",
    57,
    "et",
    "mfiSetUpETPackageDialog",
    true,
    false,
    &mfETDialogMemory,
    []() -> BYTE* { return mfET ? &mfET->isDefault : nullptr; },
    []() -> std::int32_t* { return mfET ? &mfET->nevtop : nullptr; },
    []() -> BYTE* { return mfET ? &mfET->saveCbc : nullptr; },
    []() -> std::int32_t* { return mfET ? &mfET->cbcUnit : nullptr; },
    [] { return mfET ? mfET->evtFile : std::string(); },
    mfInitializeET,
    mfFreeET,
    [](const char* path) { return mfImportET(path, mfET, false); },
    [](const char* path) { return mfExportET(path, false); },
};

// The views sit at the right end of the button row, which puts the layer view on button 43 in both
// dialogs: 44 - 2 + 1 for recharge and 44 - 4 + 3 for ET.
int viewButton(const AreaDialog& d, int view) { return 44 - d.viewCount + view; }

int gridLayers() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// Goes through all four slots whatever the view count, so it also cleans up after a set-up that
// stopped half way. It can run twice in a row, as New does through restart.
void freeWork(AreaPackageWork* work) {
    for (int v = 0; v < 4; ++v) {
        mfiFreeArrayCopy(&work->arrays[v]);
        work->flags[v].clear();
        // clear() alone would keep the vector's memory.
        work->flags[v].shrink_to_fit();
    }
    work->sheetEdited = false;
}

void storeArrays(const AreaDialog& d, const AreaPackageWork& work) {
    for (int v = 0; v < d.viewCount; ++v) {
        const std::vector<ArrayControl>& arrays = work.arrays[v];
        const std::vector<BYTE>& flags = work.flags[v];
        std::size_t n = 0;
        // The list and the two vectors advance in step and the shortest ends the walk: with 3
        // copies and 5 periods, only the first 3 periods are written.
        for (StressPeriod* p = mfStressPeriods; p && n < arrays.size() && n < flags.size(); p = p->next, ++n) {
            BYTE* flag = mfiArrayUsePrevious(p, d.kinds[v]);
            // A period without this array is skipped, but the loop still advances n, so later
            // copies stay matched to their own periods.
            if (!flag) continue;
            *flag = flags[n];
            mfiStoreArrayEntry(arrays[n], mfiGetArealArray(p, d.kinds[v]));
        }
    }
}

// One opening's dialog: the table row that configures it, its memory and working state.
class AreaPackageDialog {
public:
    // Keeps references only: the row, the memory and the work must outlive this object.
    AreaPackageDialog(const AreaDialog& d, AreaPackageWork* work) : d_(d), m_(*d.memory), w_(*work) {}

    // Prepares a first opening and also the page after New or Import. The option is settled first,
    // because the choice of view depends on it, and the copies must exist before show() reads
    // them.
    bool setUp() {
        const int n = mfGetNumSP();
        if (m_.period > n || m_.period < 1) m_.period = 1;
        // The package counts options from 1 and the radio group from 0, so option 2 becomes index
        // 1.
        if (const std::int32_t* option = d_.option()) m_.optionIndex = *option - 1;
        // ET has two options and recharge three; an index of 2 is kept for recharge but becomes 0
        // for ET.
        if (m_.optionIndex < 0 || m_.optionIndex > (d_.rememberedView ? 1 : 2)) m_.optionIndex = 0;
        // Bound to the remembered index, not to the package, whose option changes only on OK or
        // Export.
        tkBindSelection(d_.dialog, kOptionGroup, &m_.optionIndex);
        tkSetControlEnabled(d_.dialog, kViewLayerButton, m_.optionIndex == 1);
        if (!d_.rememberedView) bindCellByCell();
        tkSetIconBitmap(d_.dialog, kSpNext, 106, -9999, -9999, 0);
        tkSetIconBitmap(d_.dialog, kSpPrevious, 105, -9999, -9999, 0);
        mfiLayOutArraySheet(d_.dialog, kSpSheet);
        // A layer view left over from another option falls back to the first.
        if (m_.view < 0 || m_.view >= d_.viewCount || (m_.view == d_.layerView && m_.optionIndex != 1)) m_.view = 0;
        for (int i = 0; i < d_.viewCount; ++i) {
            const int v = d_.buildOrder[i];
            // A copy that cannot be made gives up the whole set-up, and the views already built
            // are freed with it.
            if (!mfiMakeArrayCopy(d_.kinds[v], &w_.arrays[v], &w_.flags[v], d_.outOfMemoryName)) {
                freeWork(&w_);
                return false;
            }
        }
        tkBindSelection(d_.dialog, kViewGroup, &m_.view);
        tkSetLongLimits(d_.dialog, kSpPeriodField, 1, n);
        // Must be set before show(), which picks the arrays and flags by it.
        w_.shownView = m_.view;
        w_.sheetEdited = false;
        show();
        if (d_.rememberedView) bindCellByCell();
        // Export changes this button to "Close"; after a later New or Import there is again
        // something to cancel.
        tkSetText(d_.dialog, 2, "Cancel");
        tkSetFocusEdit(d_.dialog, kSpPeriodField);
        return true;
    }

    void run() {
        // The period as of the last handled event. Comparing against it reveals a change that did
        // not come through handle(), such as a number typed in the period field.
        int lastPeriod = m_.period;
        for (;;) {
            int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
            int dialog = d_.dialog;
            const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
            if (event == EV_DIALOG_REDRAW) {
                gnBusyCursor(0);
                continue;
            }
            if (event > 0 && w_.sheetEdited) limitCurrentCell();
            if (event > 0 && m_.period != lastPeriod) {
                // An out-of-range number returns to the last good period: with 5 periods, 9 typed
                // on period 2 gives 2 again.
                if (m_.period < 1 || m_.period > mfGetNumSP()) m_.period = lastPeriod;
                // Works on the view's whole set of periods, so it does not matter that m_.period
                // has already moved on.
                carryIfEdited(w_.shownView);
                show();
            }
            if (event == EV_ENTER) {
                if (std::int32_t* option = d_.option()) *option = m_.optionIndex + 1;
                storeArrays(d_, w_);
                freeWork(&w_);
                // The package is now the user's own, so a later New or Import asks before
                // replacing it.
                if (BYTE* isNew = d_.isNew()) *isNew = 0;
                return;
            }
            if (event == EV_CANCEL || event == EV_CLOSE) {
                // Takes back what controls wrote straight into the package, such as the save flag
                // and the unit. It must come before freeWork, because the use-previous check is
                // bound to a byte inside w_.flags.
                tkRestoreBoundValues(d_.dialog);
                freeWork(&w_);
                return;
            }
            handle(event);
            // New or Import that could not set the page up again: nothing
            // is left to show or store.
            if (failed_) return;
            // Taken after handle(), so a period changed by its buttons is not treated as a typed
            // one on the next event.
            lastPeriod = m_.period;
        }
    }

private:
    // Binds the controls directly to the package record, so it has to run again whenever New or
    // Import has made a new one.
    void bindCellByCell() {
        if (BYTE* flag = d_.saveFlag()) tkBindCheck(d_.dialog, kSaveToFile, reinterpret_cast<std::int8_t*>(flag));
        if (std::int32_t* unit = d_.unit()) {
            tkBindLong(d_.dialog, kUnit, unit);
            tkSetLongLimits(d_.dialog, kUnit, 0, 100);
        }
        enableUnit();
    }
    // The unit number matters only when output is saved, so the field and its label follow the
    // save flag; without a package both are disabled.
    void enableUnit() {
        const BYTE* flag = d_.saveFlag();
        const bool on = flag && *flag;
        tkSetControlEnabled(d_.dialog, kUnit, on);
        tkSetControlEnabled(d_.dialog, kUnitLabel, on);
    }

    std::vector<ArrayControl>& shown() { return w_.arrays[w_.shownView]; }
    std::vector<BYTE>& shownFlags() { return w_.flags[w_.shownView]; }
    // Periods count from 1 and the flags from 0: period 3 is element 2. The period must already
    // lie within the copies, which show() ensures.
    BYTE& flagOf(int view) { return w_.flags[view][static_cast<std::size_t>(m_.period) - 1]; }

    // The page shows the shown view's period, with the check bound to its flag.
    void show() {
        // Without copies there is no flag to bind, and flagOf would index an empty vector.
        if (shown().empty()) return;
        if (m_.period < 1 || m_.period > static_cast<int>(shown().size())) m_.period = 1;
        mfiShowArrayValues(shown(), &m_.period, d_.dialog, d_.kinds[w_.shownView], m_.optionIndex,
                           flagOf(w_.shownView));
        // Each period and view has its own flag byte, so the check is bound anew on each showing.
        // The flag vectors must not be resized while it is bound.
        tkBindCheck(d_.dialog, kSpUsePrevious, reinterpret_cast<std::int8_t*>(&flagOf(w_.shownView)));
    }

    // sheetEdited does not record which view was edited, so this must be called with the old view
    // before shownView changes.
    void carryIfEdited(int view) {
        if (!w_.sheetEdited) return;
        mfCopyForwardArrayValues(w_.arrays[view], w_.flags[view]);
        w_.sheetEdited = false;
    }

    // Typed values stay within what the array can hold: layer numbers of
    // the grid, or the reals the files can carry.
    void limitCurrentCell() {
        HWND sheet = ssGetSpreadsheetWindow(d_.dialog, kSpSheet);
        SheetCell* cell = sheet ? ssCurrentCell(sheet) : nullptr;
        // A cell with no variable holds no value to limit.
        if (!cell || !cell->variable) return;
        if (w_.shownView == d_.layerView)
            tkSetRealLimits(d_.dialog, kSpSheet, 1.0, static_cast<double>(gridLayers()));
        else
            tkSetRealLimits(d_.dialog, kSpSheet, -1e37, 1e37);
        // The text is made again from the cell so that the sheet shows the value as it stands
        // after the limits were set.
        cell->text = ssiCellText(*cell);
        ssRedrawSheet(sheet);
    }

    void switchView(int view) {
        // Pressing the current view's button does nothing in the ET dialog; in the recharge dialog
        // it shows the page again.
        if (d_.rememberedView && view == w_.shownView) return;
        carryIfEdited(w_.shownView);
        w_.shownView = view;
        m_.view = view;
        show();
    }

    // Ends an operation that replaced a whole array. Such a change does not go through the
    // sheet-edited flag, so the values are carried forward unconditionally.
    void refillDone() {
        mfCopyForwardArrayValues(shown(), shownFlags());
        w_.sheetEdited = false;
        show();
    }

    // A package still marked as new is replaced without asking. Otherwise only a non-zero answer
    // allows it, and the answer starts at 0.
    bool askToReplace() {
        const BYTE* isNew = d_.isNew();
        if (isNew && *isNew) return true;
        unsigned char answer = 0;
        gnInquiry(mkInquiry, d_.deleteQuestion, &answer);
        return answer != 0;
    }

    // Drops the record that controls are still bound to, so setUp must follow before the dialog
    // waits for events again.
    bool renewPackage() {
        d_.free();
        return d_.create() == 1;
    }

    // After New or Import the page starts again from period 1; a set-up
    // that cannot complete closes the dialog (false).
    bool restart() {
        // The copies belong to the package just replaced. The option index is read afresh in
        // setUp, while the view is kept if it is still valid.
        freeWork(&w_);
        m_.period = 1;
        return setUp();
    }

    void importFile() {
        gnBusyCursor(1);
        std::string directory, name;
        ouGetStartDirectory(directory);
        // Cancelling the file choice returns before anything is freed, so the page and its copies
        // stay as they were.
        if (!ouGetOpenFileName(d_.fileTitle, directory, name, d_.fileType, d_.pattern)) {
            gnBusyCursor(0);
            return;
        }
        const std::string path = joinPath(directory, name);
        freeWork(&w_);
        // A half-read file must not pass for the package: a failure leaves
        // it new and empty.
        if (renewPackage()) {
            if (d_.read(path.c_str())) {
                // Marks the imported data as the user's own; after a failed read the second
                // renewal leaves the mark as create sets it.
                if (BYTE* isNew = d_.isNew()) *isNew = 0;
            } else {
                if (d_.redrawOnFailedImport) tkRequestRedraw(d_.dialog);
                renewPackage();
            }
        }
        mfCloseExternalUnitFiles();
        m_.period = 1;
        // A null isNew means the package could not be made again. The test comes first so that
        // setUp is not run without a package.
        failed_ = !d_.isNew() || !setUp();
        gnBusyCursor(0);
    }

    void exportFile() {
        std::string directory = mfSaveDirectory;
        std::string name = d_.fileName();
        // Cancelling here leaves the stress periods untouched.
        if (!ouGetSaveFileName(d_.fileTitle, directory, name, d_.fileType)) return;
        if (std::int32_t* option = d_.option()) *option = m_.optionIndex + 1;
        // The writer is given only a path and works from the package, so the copies and the option
        // have to be stored there first.
        storeArrays(d_, w_);
        d_.write(joinPath(directory, name).c_str());
        // What was exported stays in the periods: Cancel can no longer undo it.
        tkSetText(d_.dialog, 2, "Close");
    }

    void handle(int event) {
        const int n = static_cast<int>(shown().size());
        switch (event) {
            case kSpPrevious:
            case kSpNext:
                // At the first or last period the button leaves the period alone and the page is
                // just shown again.
                if (event == kSpPrevious && m_.period > 1) --m_.period;
                if (event == kSpNext && m_.period < n) ++m_.period;
                carryIfEdited(w_.shownView);
                show();
                break;
            case kSpUsePrevious:
                // Period 1 has nothing before it to take values from, so its flag triggers no
                // copy.
                if (flagOf(w_.shownView) && m_.period > 1) mfCopyForwardArrayValues(shown(), shownFlags());
                show();
                break;
            // Only noted here; the values are carried forward once the page moves to another
            // period or view.
            case kSpSheet: w_.sheetEdited = true; break;
            case kOptionTop:
            case kOptionHighest:
                // The layer view goes only with the "specified" option. Leaving that option while
                // the view is shown moves the page and the radio group to view 0, after pending
                // edits have been carried forward.
                if (w_.shownView == d_.layerView) {
                    carryIfEdited(w_.shownView);
                    w_.shownView = m_.view = 0;
                    tkSetSelection(d_.dialog, kViewGroup, 0);
                }
                // Needed even when the view stays the same, because the option index is one of the
                // things the page is drawn from.
                show();
                tkDisableControl(d_.dialog, kViewLayerButton);
                break;
            case kOptionSpecified:
                show();
                tkEnableControl(d_.dialog, kViewLayerButton);
                break;
            case kSaveToFile: enableUnit(); break;
            case kSpConstant: {
                // The entry must own its values before they are overwritten; if that fails,
                // nothing is asked or changed.
                if (!mfiOwnArrayEntry(shown(), static_cast<std::size_t>(m_.period) - 1)) break;
                ArrayControl& array = shown()[static_cast<std::size_t>(m_.period) - 1];
                const bool layer = w_.shownView == d_.layerView;
                double value = 0.0;
                // The first cell's value is offered as the starting constant.
                mfGetArrayValue(array, 1, 1, &value);
                const int digits = layer ? 0 : mfGetPrintCodeDigits(array.iprn);
                const double lo = layer ? 1.0 : -1e37;
                const double hi = layer ? static_cast<double>(gridLayers()) : 1e37;
                // A layer array still holding 0 would start below the prompt's lower limit, so 1
                // is offered instead.
                if (layer && value < lo) value = lo;
                if (!gnInputReal(&value, digits, lo, hi, d_.prompts[w_.shownView], "")) break;
                mfSetArrayValuesToConstant(&array, value);
                refillDone();
                break;
            }
            case kSpDataSetToArray: dataSetToArray(); break;
            case kSpArrayToDataSet: {
                if (!mfiCheck2DGridMatches()) break;
                char name[255] = {};
                std::snprintf(name, sizeof name, "%s", d_.dataSetName);
                unsigned char cancelled = 0;
                gnInputName("Input new dataset name:", name, sizeof name, &cancelled);
                // The data set is made from the working copy of the current period, so edits not
                // yet stored are included.
                if (!cancelled) mfArrayValuesTo2DGridDataSet(&shown()[static_cast<std::size_t>(m_.period) - 1], name);
                break;
            }
            case kSpFormat: {
                ArrayControl& array = shown()[static_cast<std::size_t>(m_.period) - 1];
                // Layer numbers take integer formats and the other views real ones. Only the
                // current period's print code changes.
                array.iprn = w_.shownView == d_.layerView ? mfIntegerOutputFormatDialog(array.iprn)
                                                          : mfRealOutputFormatDialog(array.iprn, 1);
                show();
                break;
            }
            case kNew:
                if (!askToReplace()) break;
                freeWork(&w_);
                renewPackage();
                // Without a package there is nothing to bind, so restart is tried only when the
                // record exists; either failure ends the loop.
                failed_ = !d_.isNew() || !restart();
                break;
            case kImport:
                if (!askToReplace()) break;
                importFile();
                break;
            case kExport: exportFile(); break;
            default:
                // The first view button depends on the dialog: 42 for recharge and 40 for ET. In
                // the recharge dialog, event 43 gives view 1.
                if (event >= viewButton(d_, 0) && event <= kViewLayerButton) {
                    const int view = event - viewButton(d_, 0);
                    // Recharge switches views only under the "specified" option; under the others
                    // the page stays on view 0.
                    if (!d_.rememberedView && m_.optionIndex != 1) break;
                    switchView(view);
                }
                break;
        }
    }

    void dataSetToArray() {
        if (!mfiCheck2DGridMatches()) return;
        unsigned char answer = 0;
        gnInquiry(mkInquiry, d_.overwriteQuestion, &answer);
        if (!answer) return;
        // The selection dialog runs with the 2D grid as the current module. Every path from here
        // must reach the last line, which sets the 3D grid module again.
        ModuleCode = kGrid2DModule;
        std::uint8_t all = 0;
        DataSet* chosen = fnSelectDataSetDialog(&gd2DGrid.scalarDataSets, 1, &all, 0, 1);
        if (chosen) {
            bool changed = true;
            // With all time steps chosen, the arrays of all periods are filled by interpolation;
            // otherwise only the current period is filled, from the data set's active time step.
            if (all)
                mfInterpolateDataSetToSPArrays(shown(), chosen, shownFlags());
            else
                changed = mfiOwnArrayEntry(shown(), static_cast<std::size_t>(m_.period) - 1) &&
                          mf2DGridDataSetToArrayValues(&shown()[static_cast<std::size_t>(m_.period) - 1], chosen,
                                                       chosen->activeTimeStep);
            // If the entry could not be owned or filled, nothing is carried forward and the page
            // stays as it is.
            if (changed) refillDone();
        }
        ModuleCode = kGrid3DModule;
    }

public:
    // Set when New or Import leaves no usable package or copies; run() then returns without
    // storing anything.
    bool failed_ = false;

private:
    const AreaDialog& d_;
    AreaPackageDialogMemory& m_;
    AreaPackageWork& w_;
};

void runAreaDialog(const AreaDialog& d) {
    if (!d.isNew()) return;
    AreaPackageWork work;
    AreaPackageDialog dialog(d, &work);
    // A failed set-up has already freed its copies, so only the window and the hourglass remain to
    // be dealt with.
    if (!dialog.setUp()) {
        tkCloseWindow(d.dialog);
        gnBusyCursor(0);
        return;
    }
    // The slot must lie within 0..24 before it indexes iunit.
    const bool outputControl =
        mfBasic && mfIunitSlots.out1 >= 0 && mfIunitSlots.out1 < 25 && mfBasic->iunit[mfIunitSlots.out1] != 0;
    for (int id : {kSaveToFile, kUnit, kUnitLabel}) tkSetControlEnabled(d.dialog, id, outputControl);
    dialog.run();
    tkCloseWindow(d.dialog);
    gnBusyCursor(0);
}

}  // namespace

void mfRechargePackageDialog() {
    gnBusyCursor(1);
    if (!mfRecharge) {
        tkBeep();
        gnMessage(mkWarning,
                  "Recharge package has not been initialized (Select the packages button in the Basic package dialog)");
        gnBusyCursor(0);
        return;
    }
    runAreaDialog(kRecharge);
    // Checked again because New or Import inside the dialog may have left no package. The defaults
    // are taken after Cancel as well, from whatever the record then holds.
    if (mfRecharge) {
        mfDefaults.rechargeOption = mfRecharge->nrchop;
        mfDefaults.rechargeSaveToFile = mfRecharge->saveCbc;
        mfDefaults.rechargeFileUnit = mfRecharge->cbcUnit;
    }
}

void mfETPackageDialog() {
    if (!mfET) {
        tkBeep();
        return;
    }
    gnBusyCursor(1);
    runAreaDialog(kET);
    if (mfET) {
        mfDefaults.etOption = mfET->nevtop;
        mfDefaults.etSaveToFile = mfET->saveCbc;
        mfDefaults.etFileUnit = mfET->cbcUnit;
    }
}

// The dialog object is temporary; what it sets up lives on in the caller's work and in the
// remembered settings.
bool mfiSetUpRechargePackageDialog(AreaPackageWork* work) { return AreaPackageDialog(kRecharge, work).setUp(); }
bool mfiSetUpETPackageDialog(AreaPackageWork* work) { return AreaPackageDialog(kET, work).setUp(); }
void mfiFreeETDialog(AreaPackageWork* work) { freeWork(work); }
// Any row could store its arrays this way; this one uses the ET row's four views and kinds.
void mfiStoreETArrays(const AreaPackageWork& work) { storeArrays(kET, work); }
