/*
 * Edits the concentration arrays of one species, one stress period at a time, for recharge (kind
 * 0) or evapotranspiration (any other kind). The event loop works on a copy of every period's
 * array plus a parallel vector of use-previous flags, and the stored periods receive them only on
 * OK. Controls are bound straight to elements of these two vectors, so neither may be resized
 * while the dialog is open, and a change of period must rebind them. Values are copied forward so
 * that flagged periods follow the one before.
 */
#include "ui/models/mt3d/dialogs/areal_concentration_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/format_dialogs.h"
#include "ui/models/modflow/dialogs/sp_array_page.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

// One-based and kept between openings, so the dialog returns to the period last shown; a value
// beyond the present number of periods falls back to 1.
std::int32_t mtArealCurrentPeriod = 1;

namespace {

constexpr int kArealConcentrationDialog = 187;
constexpr int kGrid2DModule = 7;
constexpr int kGrid3DModule = 10;

enum : int {
    kPeriod = 19,
    kPrevious = 20,
    kNext = 21,
    kUsePrevious = 22,
    kConstant = 27,
    kDataSetToArray = 28,
    kArrayToDataSet = 29,
    kSheet = 30,
    kMultiplier = 41,
    kFormat = 42,
    kTime = 88,
};

// Reads the size of the 3D grid at construction, so an object describes the grid only as it was at
// that moment.
struct Dimensions {
    int ni = 0, nj = 0, nk = 0;
    Dimensions() { gdGet3DGridDimensions(&ni, &nj, &nk); }
};

// A larger array is accepted, a smaller one is not: a grid with ni = 10 and nj = 5 needs at least
// 5 rows and 10 columns. An empty grid fits nothing, which also protects callers that index values
// by grid row and column.
bool fits(const ArrayControl& a, const Dimensions& d) {
    int rows = 0, columns = 0;
    return d.ni > 0 && d.nj > 0 && mfArrayShape(a, &rows, &columns) && rows >= d.nj && columns >= d.ni;
}

// A cell without model data or transport values counts as inactive. Any non-zero icbund counts as
// active, negative ones included.
bool transportActive(int i, int j, int k) {
    const GridCell* c = gdGet3DGridCell(i, j, k);
    return c && c->modelData && c->modelData->transportValues && c->modelData->transportValues->icbund != 0;
}

// A column takes part in transport when any of its cells does.
bool transportColumnActive(int i, int j, int) {
    // The layer argument is ignored, because an areal value belongs to the whole column: icbund 0
    // in layer 1 and 1 in layer 3 still makes the column active.
    const Dimensions d;
    for (int k = 1; k <= d.nk; ++k)
        if (transportActive(i, j, k)) return true;
    return false;
}

// The flag is held per period and kind, with no species index, whereas the arrays below are held
// per species.
BYTE* periodFlag(StressPeriod* p, int kind) { return kind == 0 ? &p->incrch : &p->incevt; }
// The species index is zero-based; one outside the stored arrays yields null, which callers must
// test for.
ArrayControl* periodArray(StressPeriod* p, int kind, int species) {
    std::vector<ArrayControl>& arrays = kind == 0 ? p->crchArrays : p->cevtArrays;
    return species >= 0 && static_cast<std::size_t>(species) < arrays.size() ? &arrays[static_cast<std::size_t>(species)]
                                                                             : nullptr;
}

// Every period holds a matrix of the grid's size for the species; after a
// new or failed package they may not, and are then made (zeros) first.
bool storedArraysPresent(int species) {
    // Both kinds are checked, whichever one is about to be edited. With no stress periods the
    // result is true, and the set-up then refuses because its period count is 0.
    const Dimensions d;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (int kind : {0, 1}) {
            const ArrayControl* a = periodArray(p, kind, species);
            if (!a || !fits(*a, d)) return false;
        }
    return true;
}

}  // namespace

// The first cell active in layer 1, taken row by row, decides for the whole sheet: 0.0005 or 2e6
// gives -4, while 12.5 gives 4. Zero also gives 4, since it is below the 1e-30 threshold. The sign
// of the value does not matter and the array's multiplier is not applied.
int mtiArealSheetDigits(const ArrayControl& array) {
    const Dimensions d;
    if (!fits(array, d)) return 4;
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            if (!transportActive(i, j, 1)) continue;
            const double v = std::fabs(array.values[j - 1][i - 1]);
            return v > 1e6 || (v > 1e-30 && v < 0.001) ? -4 : 4;
        }
    return 4;
}

void mtiFreeArealSourceSinkDialog(std::vector<ArrayControl>* arrays, std::vector<BYTE>* flags) {
    mfiFreeArrayCopy(arrays);
    flags->clear();
    flags->shrink_to_fit();
}

// Fills the working copy and shows the current period. On failure both vectors have already been
// released, so the caller has nothing to undo except the window.
bool mtiSetUpArealSourceSinkDialog(std::vector<ArrayControl>* arrays, std::int32_t* period, int kind,
                                   std::vector<BYTE>* flags, int species) {
    const Dimensions d;
    const int n = mfCountSP();
    tkSetIconBitmap(kArealConcentrationDialog, kNext, 106, -9999, -9999, 0);
    tkSetIconBitmap(kArealConcentrationDialog, kPrevious, 105, -9999, -9999, 0);
    mfiLayOutArraySheet(kArealConcentrationDialog, kSheet);
    tkSetLongLimits(kArealConcentrationDialog, kPeriod, 1, n);
    // The copy is usable only with exactly one array per stress period, because arrays, flags and
    // periods are matched by position from here on.
    bool whole = mtGetSourceSinkArrayCopy(kind, arrays, species) && static_cast<int>(arrays->size()) == n && n > 0;
    for (const ArrayControl& a : *arrays) whole = whole && fits(a, d);
    if (whole) {
        try {
            flags->assign(static_cast<std::size_t>(n), 0);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mtiSetUpArealSourceSinkDialog");
            whole = false;
        }
    }
    if (!whole) {
        mtiFreeArealSourceSinkDialog(arrays, flags);
        return false;
    }
    std::size_t at = 0;
    // Flags are taken in list order, so element 0 belongs to period 1. That one is then cleared,
    // as the first period has no predecessor to copy from, and this must happen before values are
    // copied forward.
    for (StressPeriod* p = mfStressPeriods; p && at < flags->size(); p = p->next, ++at) (*flags)[at] = *periodFlag(p, kind);
    (*flags)[0] = 0;
    mfCopyForwardArrayValues(*arrays, *flags);
    if (*period < 1 || *period > n) *period = 1;
    mtiShowArealSourceSinkValues(*arrays, period, kind, (*flags)[static_cast<std::size_t>(*period) - 1]);
    // The check box writes directly into the flag's element, so the period has to be brought into
    // range first.
    tkBindCheck(kArealConcentrationDialog, kUsePrevious, reinterpret_cast<std::int8_t*>(&(*flags)[static_cast<std::size_t>(*period) - 1]));
    tkSetFocusEdit(kArealConcentrationDialog, kPeriod);
    return true;
}

// Binds the controls to one period of the working copy. An out-of-range period is reset to 1 in
// the caller's own variable, since that variable is also what the period field edits.
void mtiShowArealSourceSinkValues(std::vector<ArrayControl>& arrays, std::int32_t* period, int kind, BYTE flag) {
    (void)kind;
    const Dimensions d;
    const int n = static_cast<int>(arrays.size());
    if (n < 1) return;
    if (*period < 1 || *period > n) *period = 1;
    const int p = *period;
    ArrayControl& array = arrays[static_cast<std::size_t>(p) - 1];
    tkBindLong(kArealConcentrationDialog, kPeriod, period);
    std::string time;
    mfGetTimestepTime(p, 1, &time);
    tkSetText(kArealConcentrationDialog, kTime, time.c_str());
    // With a single period there is nowhere to step to and nothing to reuse, so the navigation
    // controls and the time are greyed.
    if (n == 1) {
        for (int id : {kPrevious, kNext, kUsePrevious, kTime}) tkDisableControl(kArealConcentrationDialog, id);
    } else {
        tkEnableControl(kArealConcentrationDialog, kTime);
        tkSetControlEnabled(kArealConcentrationDialog, kPrevious, p != 1);
        tkSetControlEnabled(kArealConcentrationDialog, kNext, p != n);
        tkSetControlEnabled(kArealConcentrationDialog, kUsePrevious, p != 1);
    }
    tkBindReal(kArealConcentrationDialog, kMultiplier, &array.cnstnt, mfiMultiplierDigits(array.cnstnt));
    // Concentrations are reals whatever the kind.
    tkSetText(kArealConcentrationDialog, kFormat, mfGetPrintFormatString(array.iprn, 4).c_str());
    // A flagged period takes its values from the one before, so its sheet and the commands that
    // fill it are locked until the flag is cleared.
    const bool editable = !flag;
    const bool twoD = gd2DGrid.cells != nullptr;
    tkSetControlEnabled(kArealConcentrationDialog, kConstant, editable);
    tkSetControlEnabled(kArealConcentrationDialog, kDataSetToArray, editable && twoD);
    tkSetControlEnabled(kArealConcentrationDialog, kArrayToDataSet, editable && twoD);
    mfiBindArraySheet(kArealConcentrationDialog, kSheet, array, mtiArealSheetDigits(array), flag != 0, transportColumnActive, 0);
}

// Only the pair of vectors chosen by kind is read; the other pair may be empty.
void mtiStoreArealSourceSinkArrays(const std::vector<ArrayControl>& recharge,
                                   const std::vector<ArrayControl>& evapotranspiration, int kind,
                                   const std::vector<BYTE>& rechargeFlags,
                                   const std::vector<BYTE>& evapotranspirationFlags, int species) {
    const std::vector<ArrayControl>& arrays = kind == 0 ? recharge : evapotranspiration;
    const std::vector<BYTE>& flags = kind == 0 ? rechargeFlags : evapotranspirationFlags;
    std::size_t n = 0;
    for (StressPeriod* p = mfStressPeriods; p && n < arrays.size() && n < flags.size(); p = p->next, ++n) {
        ArrayControl* to = periodArray(p, kind, species);
        // A period without an array for this species keeps its flag too. The index still advances,
        // so later arrays stay matched to their periods.
        if (!to) continue;
        *periodFlag(p, kind) = flags[n];
        mfiStoreArrayEntry(arrays[n], to);
    }
}

bool mtArealSourceSinkDialog(int kind, int species) {
    gnBusyCursor(1);
    // Missing or undersized arrays are rebuilt first, then tested again below, because the rebuild
    // may fail.
    if (!storedArraysPresent(species)) mtResetArealSourceSinkArrays(0);
    std::vector<ArrayControl> arrays;
    std::vector<BYTE> flags;
    // A reference to the global, which the period field is bound to: typing a number changes it
    // without any button event.
    std::int32_t& period = mtArealCurrentPeriod;
    if (period > mfCountSP()) period = 1;
    if (!storedArraysPresent(species) || !mtiSetUpArealSourceSinkDialog(&arrays, &period, kind, &flags, species)) {
        tkCloseWindow(kArealConcentrationDialog);
        gnBusyCursor(0);
        return false;
    }
    bool edited = false;
    // Lets the loop notice a period typed into the field, by comparing it with the one last
    // displayed.
    int lastShown = period;
    // Looks the flag up at each call, so after a change of period it refers to the new one.
    auto flagOf = [&]() -> BYTE& { return flags[static_cast<std::size_t>(period) - 1]; };
    auto show = [&] {
        mtiShowArealSourceSinkValues(arrays, &period, kind, flagOf());
        tkBindCheck(kArealConcentrationDialog, kUsePrevious, reinterpret_cast<std::int8_t*>(&flagOf()));
        lastShown = period;
    };
    // Copying forward is put off until the user leaves the period, and is skipped when the sheet
    // was not touched.
    auto bringUpToDate = [&] {
        if (edited) mfCopyForwardArrayValues(arrays, flags);
        edited = false;
    };
    // For commands that replace whole arrays: later flagged periods must follow at once, whatever
    // the edited mark says.
    auto refilled = [&] {
        mfCopyForwardArrayValues(arrays, flags);
        edited = false;
        show();
    };
    const int n = static_cast<int>(arrays.size());
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kArealConcentrationDialog;
        const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (event == EV_DIALOG_REDRAW) {
            gnBusyCursor(0);
            continue;
        }
        if (event > 0 && edited) {
            // Typed values stay within what the files can carry.
            HWND sheet = ssGetSpreadsheetWindow(kArealConcentrationDialog, kSheet);
            SheetCell* cell = sheet ? ssCurrentCell(sheet) : nullptr;
            if (cell && cell->variable) {
                tkSetRealLimits(kArealConcentrationDialog, kSheet, -1e37, 1e37);
                // The text is rebuilt from the cell so that the sheet shows the value as it stands
                // after the limits are applied.
                cell->text = ssiCellText(*cell);
                ssRedrawSheet(sheet);
            }
        }
        // With 5 periods, typing 9 returns to the period last shown, while typing 3 first carries
        // pending edits forward and then displays period 3. This runs before the event itself is
        // handled, so commands act on a valid period.
        if (event > 0 && period != lastShown) {
            if (period < 1 || period > n) period = lastShown;
            bringUpToDate();
            show();
        }
        if (event == EV_ENTER) {
            if (kind == 0)
                mtiStoreArealSourceSinkArrays(arrays, {}, 0, flags, {}, species);
            else
                mtiStoreArealSourceSinkArrays({}, arrays, 1, {}, flags, species);
            if (mtSourceSink) mtSourceSink->isDefault = 0;
            ok = true;
            break;
        }
        if (event == EV_CANCEL || event == EV_CLOSE) {
            // The stored arrays have not been touched by now; dropping the working copy is enough
            // to discard the edits made in it.
            tkRestoreBoundValues(kArealConcentrationDialog);
            break;
        }
        switch (event) {
            case kPrevious:
            case kNext:
                // The period changes after the check above has run, so this case carries edits
                // forward and redisplays by itself.
                if (event == kPrevious && period > 1) --period;
                if (event == kNext && period < n) ++period;
                bringUpToDate();
                show();
                break;
            case kUsePrevious:
                // Ticking the box refills the period from the one before. Clearing it keeps the
                // present values and merely makes them editable.
                if (flagOf() && period > 1) mfCopyForwardArrayValues(arrays, flags);
                show();
                break;
            case kSheet: edited = true; break;
            case kConstant: {
                ArrayControl& a = arrays[static_cast<std::size_t>(period) - 1];
                double value = 0.0;
                // The value in row 1, column 1 is offered as the starting value; leaving the
                // prompt without accepting changes nothing.
                mfGetArrayValue(a, 1, 1, &value);
                if (!gnInputReal(&value, 4, -1e37, 1e37, "Constant concentration value:", "")) break;
                mfSetArrayValuesToConstant(&a, value);
                refilled();
                break;
            }
            case kDataSetToArray: {
                if (!mfiCheck2DGridMatches()) break;
                unsigned char answer = 0;
                gnInquiry(mkInquiry,
                          "This will overwrite concentration data for current stress period, if only one time step "
                          "is selected, or for all overlapping stress periods if all timesteps are selected.",
                          &answer);
                // The refusal leaves before ModuleCode is switched, so nothing has to be restored
                // here.
                if (!answer) break;
                // The 2D grid module is current only while its data set is chosen and read; the 3D
                // module is set again below even when no data set was picked.
                ModuleCode = kGrid2DModule;
                std::uint8_t all = 0;
                DataSet* chosen = fnSelectDataSetDialog(&gd2DGrid.scalarDataSets, 1, &all, 0, 1);
                if (chosen) {
                    bool changed = true;
                    // With all time steps, arrays of every period are passed along with the flags;
                    // otherwise only the current period is filled, from the data set's active time
                    // step, and a failed conversion skips the refresh.
                    if (all)
                        mfInterpolateDataSetToSPArrays(arrays, chosen, flags);
                    else
                        changed = mf2DGridDataSetToArrayValues(&arrays[static_cast<std::size_t>(period) - 1], chosen,
                                                               chosen->activeTimeStep);
                    if (changed) refilled();
                }
                ModuleCode = kGrid3DModule;
                break;
            }
            case kArrayToDataSet: {
                if (!mfiCheck2DGridMatches()) break;
                char name[255] = "conc";
                unsigned char cancelled = 0;
                gnInputName("Input new dataset name:", name, sizeof name, &cancelled);
                if (!cancelled) mfArrayValuesTo2DGridDataSet(&arrays[static_cast<std::size_t>(period) - 1], name);
                break;
            }
            case kFormat: {
                ArrayControl& a = arrays[static_cast<std::size_t>(period) - 1];
                // The format goes into the working copy, so it too reaches the stored array only
                // on OK.
                a.iprn = mfRealOutputFormatDialog(a.iprn, 1);
                show();
                break;
            }
            default: break;
        }
    }
    tkCloseWindow(kArealConcentrationDialog);
    mtiFreeArealSourceSinkDialog(&arrays, &flags);
    gnBusyCursor(0);
    return ok;
}
