/*
 * Loads one kind of areal array from the stress period list into a working copy, shows one period
 * of it on the dialog page and writes entries back to their records. The controls are bound
 * straight to an entry's multiplier and matrix, so typing changes the copy itself. Entries may
 * hold the same matrix, so the operations that take a whole copy separate or swap matrices before
 * they change one period's values. A matrix row runs along i for one j, which makes it one column
 * of the sheet. A copy starts in mfiMakeArrayCopy and ends in mfiFreeArrayCopy.
 */
#include "ui/models/modflow/dialogs/sp_array_page.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "work/media/film/film_data.h"
#include "data/models/modflow/cell_data.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "work/models/modflow/fortran/array_writers.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"

namespace {

constexpr int kGrid2DModule = 7;

// A snapshot of the grid's size, taken when the object is made. The counts start at 0, and fits()
// turns down a zero ni or nj, so no loop runs over an array without a grid.
struct Dimensions {
    int ni = 0, nj = 0, nk = 0;
    Dimensions() { gdGet3DGridDimensions(&ni, &nj, &nk); }
    // The number of vertical columns of the grid, which is also the value count of one 2D data set
    // step, not the number of sheet columns.
    int columns() const { return ni * nj; }
};

// The array's matrix covers the grid's rows and columns.
bool fits(const ArrayControl& a, const Dimensions& d) {
    // Matrix rows are checked against nj and matrix columns against ni, because the first index is
    // j. A larger matrix passes too, and the loops then touch just its first nj by ni values.
    int rows = 0, columns = 0;
    return d.ni > 0 && d.nj > 0 && mfArrayShape(a, &rows, &columns) && rows >= d.nj && columns >= d.ni;
}

// The 2D cell that stands over column (i, j), from 0; -1 outside the count.
long long twoDIndex(int i, int j, int count) {
    // Ids count from 1 and the result from 0: with a count of 12, id 1 gives 0 and id 12 gives 11,
    // while 0 and 13 both give -1.
    const long long id = gdGet2DGridCellId(i, j, gd2DGrid.codeI, gd2DGrid.codeJ);
    return id >= 1 && id <= count ? id - 1 : -1;
}

// Values of a data set into the array by the 2D pairing.
void takeValues(ArrayControl* array, const std::vector<float>& values, const Dimensions& d) {
    // The count is capped by the values at hand, so an index from twoDIndex stays inside the
    // vector. A cell without a partner keeps its old value. The caller has already checked the
    // matrix with fits().
    const int count = static_cast<int>(std::min<std::size_t>(values.size(), static_cast<std::size_t>(d.columns())));
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            const long long at = twoDIndex(i, j, count);
            if (at >= 0) array->values[j - 1][i - 1] = static_cast<double>(values[static_cast<std::size_t>(at)]);
        }
    // The values taken over are final, so a multiplier left from before would scale them a second
    // time.
    array->cnstnt = 1.0;
}

// Whether another entry of the copy holds the same value matrix.
bool sharedMatrix(const std::vector<ArrayControl>& arrays, std::size_t p) {
    // Two entries share a matrix when their row blocks have the same address. Equal numbers in
    // separate matrices do not count, and an entry without a matrix counts as unshared.
    const DoubleVector* rows = arrays[p].values.block();
    if (!rows) return false;
    for (std::size_t q = 0; q < arrays.size(); ++q)
        if (q != p && arrays[q].values.block() == rows) return true;
    return false;
}

// A new matrix of the same index ranges holding the values of `from`; a
// null handle when memory ran out (the allocator has said so).
DoubleMatrix2D copyOfMatrix(const ArrayControl& from) {
    // A source without a usable shape also gives a null handle, in that case without a message
    // from here.
    int rows = 0, columns = 0;
    if (!mfArrayShape(from, &rows, &columns) || columns < 1) return DoubleMatrix2D();
    const int rl = from.values.lo(), cl = from.values[rl].lo();
    DoubleMatrix2D m = mxDoubleMatrix2D(rl, rl + rows - 1, cl, cl + columns - 1);
    if (!m) return m;
    // Full rows are copied, including values beyond the grid's ni, so the copy has the shape that
    // mfiStoreArrayEntry later compares with the record.
    for (int r = rl; r < rl + rows; ++r) std::copy_n(from.values[r].block(), columns, m[r].block());
    return m;
}

const ModflowCellValues* flowOf(const GridCell* c) {
    return c && c->modelData ? c->modelData->modflowValues : nullptr;
}
// Any ibound other than 0 counts as active, negative ones included. A missing cell or one without
// flow values counts as inactive.
bool activeCell(int i, int j, int k) {
    const ModflowCellValues* m = flowOf(gdGet3DGridCell(i, j, k));
    return m && m->ibound != 0;
}

// A column is active for the flow model under the option: its top cell
// (option 0) or any of its cells (1 and 2).
bool flowColumnActive(int i, int j, int option) {
    if (activeCell(i, j, 1)) return true;
    const Dimensions d;
    // With option 0 the loop condition fails at once and the top cell alone decides. With option 1
    // and three layers, layers 2 and 3 are looked at after layer 1 was found inactive.
    for (int k = 2; option != 0 && k <= d.nk; ++k)
        if (activeCell(i, j, k)) return true;
    return false;
}

}  // namespace

// Returns the address of the byte inside the period, so a caller can set it as well as read it.
// The kind codes must stay in step with mfiGetArealArray, since mfiMakeArrayCopy asks both with
// the same number.
BYTE* mfiArrayUsePrevious(StressPeriod* p, int kind) {
    if (!p) return nullptr;
    switch (kind) {
        case 0: return &p->insurf;
        case 1: return &p->inexdp;
        case 2: return &p->inevtr;
        case 3: return &p->inievt;
        case 4: return &p->inrech;
        case 5: return &p->inirch;
        default: return nullptr;
    }
}

// Print code and multiplier go over before the shapes are compared, so they are stored even when
// the values are not. The values are copied into the record's own matrix, which keeps the record
// independent of the copy that is freed later.
void mfiStoreArrayEntry(const ArrayControl& from, ArrayControl* to) {
    if (!to) return;
    to->iprn = from.iprn;
    to->cnstnt = from.cnstnt;
    int rows = 0, columns = 0, rowsTo = 0, columnsTo = 0;
    if (!mfArrayShape(from, &rows, &columns) || !mfArrayShape(*to, &rowsTo, &columnsTo) || rows != rowsTo ||
        columns != columnsTo)
        return;
    for (int j = 0; j < rows; ++j) std::copy_n(from.values[j].block(), columns, to->values[j].block());
}

void mfiLayOutArraySheet(int dialog, int sheet) {
    const Dimensions d;
    // The sheet runs j across and i down, so it gets nj columns and ni rows. Titles count from 1
    // while the sheet's own indices count from 0.
    tkSetSheetSize(dialog, sheet, d.nj, d.ni);
    tkSetSheetColumnWidth(dialog, sheet, -1, 40);
    for (int j = 0; j < d.nj; ++j) {
        tkSetSheetColumnTitle(dialog, sheet, j, std::to_string(j + 1).c_str());
        tkSetSheetColumnWidth(dialog, sheet, j, 80);
    }
    for (int i = 0; i < d.ni; ++i) {
        tkSetSheetRowTitle(dialog, sheet, i, std::to_string(i + 1).c_str());
        tkSetSheetRowHeight(dialog, sheet, i, 25);
    }
}

// Binds without copying: column j of the sheet is the memory of matrix row j, and an edit lands in
// the array at once. When an entry gets another matrix, the sheet has to be bound again, or it
// would go on editing the old one.
void mfiBindArraySheet(int dialog, int sheetId, ArrayControl& array, int digits, bool usePrevious,
                       bool (*active)(int i, int j, int option), int option) {
    const Dimensions d;
    if (!fits(array, d)) return;
    std::vector<double*> columns(static_cast<std::size_t>(d.nj));
    for (int j = 0; j < d.nj; ++j) columns[static_cast<std::size_t>(j)] = array.values[j].block();
    tkBindSheetReals(dialog, sheetId, d.nj, d.ni, 0, 0, columns.data(), digits);
    if (!active) return;
    HWND sheet = ssGetSpreadsheetWindow(dialog, sheetId);
    // The cell table is indexed directly below, so a sheet that is missing or smaller than the
    // grid must be turned away first.
    if (!sheet || !ssCells(sheet) || ssColumns(sheet) < d.nj || ssRows(sheet) < d.ni) return;
    // This call covers the whole sheet and may lift protection, so it has to come before the loop
    // that protects the inactive columns one by one.
    tkProtectSheetCells(dialog, sheetId, -1, -1, usePrevious ? 1 : 0);
    CellTable cells = ssCells(sheet);
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            if (active(i, j, option)) continue;
            // Unbound, so no edit can reach the value under a blank.
            SheetCell& cell = cells[j - 1][i - 1];
            cell.state |= CS_PROTECTED;
            cell.variable = nullptr;
            cell.text.assign(1, ' ');
        }
    // The loop changed the cell table behind the sheet's back, so the sheet is told to draw itself
    // again.
    ssRedrawSheet(sheet);
}

bool mfIsLayerIndicatorKind(int kind) { return kind == 3 || kind == 5; }

void mfSetArrayValuesToConstant(ArrayControl* array, double value) {
    const Dimensions d;
    if (!array || !fits(*array, d)) return;
    // The multiplier still applies afterwards: a constant of 2 with a multiplier of 0.5 goes out
    // to a data set as 1.
    for (int j = 0; j < d.nj; ++j) std::fill_n(array->values[j].block(), d.ni, value);
}

bool mf2DGridDataSetToArrayValues(ArrayControl* array, DataSet* dataSet, DataSetTimeStep* step) {
    const Dimensions d;
    if (!array || !dataSet || !step || !fits(*array, d)) return false;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(dataSet->fileName.c_str(), step->fileOffset, d.columns(), d.columns(), values,
                                       flags))
        return false;
    // A short read is refused before anything is written, since takeValues would otherwise fill
    // some cells and leave the rest as they were.
    if (values.size() < static_cast<std::size_t>(d.columns())) return false;
    takeValues(array, values, d);
    return true;
}

void mfArrayValuesTo2DGridDataSet(ArrayControl* array, const char* name) {
    const Dimensions d;
    if (!array || !fits(*array, d)) return;
    std::vector<float> values;
    try {
        // Cells of the data set that no array cell pairs with keep this 0, and they take no part
        // in the range worked out below.
        values.assign(static_cast<std::size_t>(d.columns()), 0.0f);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfArrayValuesTo2DGridDataSet");
        return;
    }
    float lo = 0.0f, hi = 0.0f;
    // The first paired value sets both ends of the range. Starting from 0 instead would give
    // values of 5 to 9 a minimum of 0.
    bool first = true;
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            const long long at = twoDIndex(i, j, d.columns());
            if (at < 0) continue;
            const float v = static_cast<float>(array->values[j - 1][i - 1] * array->cnstnt);
            values[static_cast<std::size_t>(at)] = v;
            if (first || v < lo) lo = v;
            if (first || v > hi) hi = v;
            first = false;
        }
    fnNewFunctionToScalarList(&gd2DGrid.scalarDataSets, kGrid2DModule, name ? name : "", values.data(), d.columns(),
                              d.columns(), lo, hi, nullptr);
    fnRefreshActiveFunction(false, kGrid2DModule);
}

void mfCopyForwardArrayValues(std::vector<ArrayControl>& arrays, const std::vector<BYTE>& flags) {
    const Dimensions d;
    const std::size_t n = std::min(arrays.size(), flags.size());
    // Period 1 has nothing before it, so its flag is not looked at. The rising order matters: with
    // flags 0, 1, 1 period 2 takes period 1's values and period 3 then takes them from period 2.
    for (std::size_t p = 1; p < n; ++p) {
        if (!flags[p]) continue;
        const ArrayControl& from = arrays[p - 1];
        ArrayControl& to = arrays[p];
        // Entries that already hold one matrix show the same values, so there is nothing to copy.
        if (!fits(from, d) || !fits(to, d) || to.values.block() == from.values.block()) continue;
        // A matrix other periods still hold keeps their values: the period
        // takes the one of the period before instead.
        if (sharedMatrix(arrays, p)) {
            // The old matrix is not freed here because another entry still holds it.
            to.values = from.values;
            continue;
        }
        // This entry is the sole holder of its matrix, so writing in place changes no other
        // period.
        for (int j = 0; j < d.nj; ++j)
            std::memcpy(to.values[j].block(), from.values[j].block(), sizeof(double) * static_cast<std::size_t>(d.ni));
    }
}

bool mfiOwnArrayEntry(std::vector<ArrayControl>& arrays, std::size_t p) {
    if (p >= arrays.size()) return false;
    // An entry that holds its matrix alone is ready as it is and costs no memory. This also covers
    // an entry without a matrix, so true does not promise that there is one.
    if (!sharedMatrix(arrays, p)) return true;
    DoubleMatrix2D own = copyOfMatrix(arrays[p]);
    if (!own) return false;
    arrays[p].values = own;
    return true;
}

bool mfInterpolateDataSetToSPArrays(std::vector<ArrayControl>& arrays, DataSet* dataSet, std::vector<BYTE>& flags) {
    if (!dataSet) return true;
    const Dimensions d;
    // A data set without steps leaves tmin at 1e37, so it ends in the first warning below.
    double tmin = 1e37, tmax = -1e37;
    for (const DataSetTimeStep* s = dataSet->timeSteps; s; s = s->next) {
        tmin = std::min(tmin, s->time);
        tmax = std::max(tmax, s->time);
    }
    double total = 0.0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) total += p->perlen;
    if (total < tmin) {
        gnMessage(mkWarning, "The time steps are all greater than the stress periods.");
        return true;
    }
    // Periods start at time 0, so a data set whose last time is negative cannot reach any of them.
    if (tmax < 0.0) {
        gnMessage(mkWarning, "The stress periods are all greater than the time steps.");
        return true;
    }
    const std::size_t n = std::min(arrays.size(), flags.size());
    double start = 0.0;
    std::size_t index = 0;
    for (const StressPeriod* p = mfStressPeriods; p && index < n; p = p->next, ++index) {
        const double s = start;
        // The running time moves on before the steps are searched, whatever their outcome. Lengths
        // of 10, 20 and 5 give the start times 0, 10 and 30.
        start += p->perlen;
        ArrayControl& array = arrays[index];
        for (DataSetTimeStep* step = dataSet->timeSteps; step; step = step->next) {
            if (std::fabs(step->time - s) < 1e-5) {
                // The entry needs its own matrix before the step is read into it, or the values
                // would also appear in periods that share it.
                if (!mfiOwnArrayEntry(arrays, index)) return true;
                // A step that cannot be read leaves the period as it was.
                if (mf2DGridDataSetToArrayValues(&array, dataSet, step)) flags[index] = 0;
                break;
            }
            // A start time after the last step has no step on its far side, so the period keeps
            // its values.
            if (!step->next) break;
            // The pair must enclose the start time strictly: steps at 10 and 20 serve a start of
            // 15. This relies on the steps being linked in rising time.
            if (step->time < s && step->next->time > s) {
                std::vector<float> values;
                // A failure ends the whole run, and periods filled before it keep their new
                // values. The number in the message is the start time, not the period's number.
                if (!fits(array, d) || !flGetScalarDataAtTime(s, dataSet, d.columns(), values) ||
                    values.size() < static_cast<std::size_t>(d.columns())) {
                    char text[96];
                    std::snprintf(text, sizeof text, "Unable to interpolate to stress period %.5f", s);
                    gnMessage(mkWarning, text);
                    return true;
                }
                if (!mfiOwnArrayEntry(arrays, index)) return true;
                takeValues(&array, values, d);
                flags[index] = 0;
                break;
            }
        }
    }
    return false;
}

int mfiMultiplierDigits(double multiplier) {
    const double m = std::fabs(multiplier);
    // 0.005 and 2000000 give -3, while 1 and 250 give 3. The lower bound of 1e-30 keeps a
    // multiplier of zero in fixed form.
    return m > 1e6 || (m > 1e-30 && m < 0.01) ? -3 : 3;
}

int mfiArrayPageDigits(const ArrayControl& array, int kind) {
    if (mfIsLayerIndicatorKind(kind)) return 0;
    const int digits = mfGetPrintCodeDigits(array.iprn);
    const Dimensions d;
    if (!fits(array, d)) return digits;
    for (int j = 1; j <= d.nj; ++j)
        for (int i = 1; i <= d.ni; ++i) {
            // The first active cell, searched along i and then j, decides for the whole sheet.
            // Later cells are not looked at, however large or small they are.
            if (!activeCell(i, j, 1)) continue;
            const double v = std::fabs(array.values[j - 1][i - 1]);
            // With 3 digits the limit is 0.1 squared, about 0.01: a value of 0.005 gives -3 and
            // 0.5 gives 3. Zero stays in fixed form.
            return v > 1e6 || (v > 1e-30 && v < std::pow(0.1, digits - 1)) ? -digits : digits;
        }
    return digits;
}

bool mfi2DGridMatches3DGrid() {
    const Dimensions d;
    int ni2 = 0, nj2 = 0;
    // Without a 2D grid the answer is no match, so the check with the message stops a transfer in
    // that case too.
    if (!gd2DGrid.cells || gdGet2DGridDimensions(&ni2, &nj2) == 0) return false;
    return ni2 == d.ni && nj2 == d.nj;
}

bool mfiCheck2DGridMatches() {
    if (mfi2DGridMatches3DGrid()) return true;
    gnMessage(mkStop, "The 2D grid must have as many rows and columns as the 3D grid.");
    return false;
}

void mfiShowArrayValues(std::vector<ArrayControl>& arrays, std::int32_t* period, int dialog, int kind, int option,
                        BYTE usePrevious) {
    const Dimensions d;
    const int n = static_cast<int>(arrays.size());
    if (!period || n < 1) return;
    if (*period < 1 || *period > n) *period = 1;
    const int p = *period;
    // The sheet edits the matrix it is bound to: an editable period gets
    // its own first. Without memory for it the page stays read-only.
    if (!usePrevious && !mfiOwnArrayEntry(arrays, static_cast<std::size_t>(p) - 1)) usePrevious = 1;
    // Taken after the entry has its own matrix, because the controls below are bound into this
    // element. The vector must not be resized while the page shows it.
    ArrayControl& array = arrays[static_cast<std::size_t>(p) - 1];

    tkBindLong(dialog, kSpPeriodField, period);
    std::string time;
    mfGetTimestepTimeText(p, 1, &time);
    tkSetText(dialog, kSpTime, time.c_str());
    if (n == 1) {
        for (int id : {kSpPrevious, kSpNext, kSpUsePrevious, kSpTime}) tkDisableControl(dialog, id);
    } else {
        tkSetControlEnabled(dialog, kSpPrevious, p != 1);
        tkSetControlEnabled(dialog, kSpNext, p != n);
        // Period 1 has no previous period to take its array from.
        tkSetControlEnabled(dialog, kSpUsePrevious, p != 1);
        tkEnableControl(dialog, kSpTime);
    }

    tkBindReal(dialog, kSpMultiplier, &array.cnstnt, mfiMultiplierDigits(array.cnstnt));
    tkSetText(dialog, kSpFormat, mfGetPrintFormatString(array.iprn, kind).c_str());

    const bool editable = !usePrevious;
    const bool twoD = gd2DGrid.cells != nullptr;
    tkSetControlEnabled(dialog, kSpConstant, editable);
    tkSetControlEnabled(dialog, kSpMultiplier, editable);
    tkSetControlEnabled(dialog, kSpFormat, editable);
    // Transfers need real values, an editable period and a 2D grid, so both directions are off
    // while the period uses the previous one's array.
    const bool transfers = !mfIsLayerIndicatorKind(kind) && editable && twoD;
    tkSetControlEnabled(dialog, kSpDataSetToArray, transfers);
    tkSetControlEnabled(dialog, kSpArrayToDataSet, transfers);

    mfiBindArraySheet(dialog, kSpSheet, array, mfiArrayPageDigits(array, kind), usePrevious != 0,
                      option >= 0 && option <= 2 ? flowColumnActive : nullptr, option);
}

bool mfiMakeArrayCopy(int kind, std::vector<ArrayControl>* arrays, std::vector<BYTE>* flags, const char* name) {
    mfiFreeArrayCopy(arrays);
    flags->clear();
    const Dimensions d;
    // A negative count becomes 0, and a simulation without periods makes no copy: the function
    // then returns false.
    const std::size_t n = static_cast<std::size_t>(std::max(0, mfGetNumSP()));
    bool whole = n > 0;
    try {
        arrays->resize(n);
        flags->assign(n, 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        whole = false;
    }
    std::size_t index = 0;
    for (StressPeriod* p = mfStressPeriods; whole && p && index < n; p = p->next, ++index) {
        const ArrayControl* from = mfiGetArealArray(p, kind);
        const BYTE* usePrevious = mfiArrayUsePrevious(p, kind);
        // Every period's record must hold a whole array, even one whose
        // values the copy does not take: OK writes each back.
        if (!from || !usePrevious || !fits(*from, d)) {
            whole = false;
            break;
        }
        ArrayControl& to = (*arrays)[index];
        to = *from;
        // The assignment above also took the record's matrix handle. It is dropped at once so that
        // a failure further on cannot make mfiFreeArrayCopy free the record's own matrix.
        to.values = DoubleMatrix2D();
        (*flags)[index] = index == 0 ? 0 : *usePrevious;
        // A period that uses the previous one's array shows its values:
        // it shares that matrix until something writes to either.
        to.values = (*flags)[index] ? (*arrays)[index - 1].values : copyOfMatrix(*from);
        if (!to.values) whole = false;
    }
    // The period list may end before n entries are filled. A part-filled copy is freed as a whole,
    // so callers get all periods or none.
    if (!whole || index != n) {
        mfiFreeArrayCopy(arrays);
        flags->clear();
        return false;
    }
    return true;
}

void mfiFreeArrayCopy(std::vector<ArrayControl>* arrays) {
    // A matrix several periods share is freed once.
    std::unordered_set<const DoubleVector*> freed;
    for (ArrayControl& a : *arrays) {
        // A later holder of a matrix already freed just lets go of its handle. The set compares
        // addresses and does not read through them.
        if (a.values && !freed.insert(a.values.block()).second)
            a.values = DoubleMatrix2D();
        else
            mfFreeArrayValues(&a);
    }
    arrays->clear();
    arrays->shrink_to_fit();
}
