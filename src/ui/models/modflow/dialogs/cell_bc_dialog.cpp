// The transient point boundary-condition dialog. Every quantity of every
// condition is a series over the stress periods: a step series of one value
// per period plus a valueless closing point at the total time, or for a
// specified head the start and end head of each period as two points. The
// dialog edits copies; only OK touches the cells' lists, and then in every
// period at once so that the periods keep listing the same records.
#include "ui/models/modflow/dialogs/cell_bc_dialog.h"

#include <array>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "ui/models/modflow/dialogs/steady_point_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kCellBcDialog = 131;
constexpr int kEditorDialog = 57;

// The control numbers and texts of one editable series: the check box that says whether it is
// applied, the button that opens the editor and the canvas that previews it.
struct Quantity {
    int check, button, canvas;
    const char* title;
    const char* label;
    const char* seriesName;
};

// One boundary condition. quantities counts the series the user sees and valueCount the numbers in
// one record. They differ for the specified head, whose single series carries both a start and an
// end head.
struct KindDef {
    int entryKind;  // the entry-list kind code
    int code;       // the cell-list package code
    int list, add, remove;
    int quantities;
    int valueCount;  // values of one record in the cell lists
    std::int32_t MfIunitSlots::*slot;
    Quantity q[3];
};

// Indexed by the kCellBC constants, so the rows must stay in the order of those constants. Unused
// quantities are left zero and are not reached, as the loops stop at the row's quantities.
constexpr KindDef kKinds[kCellBCKinds] = {
    {kBCEntryRiver, 0, 70, 68, 69, 3, 3, &MfIunitSlots::riv1,
     {{48, 20, 40, "River Stage", "Stage", "stage"},
      {49, 21, 41, "River Conductance", "Conductance", "hydraulic conductance"},
      {50, 22, 42, "River Elevation", "Elevation", "bottom elevation"}}},
    {kBCEntryDrain, 1, 66, 64, 65, 2, 2, &MfIunitSlots::drn1,
     {{51, 23, 43, "Drain Elevation", "Elevation", "drain elevation"},
      {52, 24, 44, "Drain Conductance", "Conductance", "drain hydraulic conductance"},
      {}}},
    {kBCEntryGeneralHead, 2, 62, 60, 61, 2, 2, &MfIunitSlots::ghb1,
     {{53, 25, 45, "General Head", "Head", "general head"},
      {54, 26, 46, "General Head Conductance", "Conductance", "hydraulic conductance"},
      {}}},
    {kBCEntrySpecHead, 5, 79, 77, 78, 1, 2, &MfIunitSlots::chd1,
     {{73, 75, 74, "Specified Head", "Head", "Specified head"}, {}, {}}},
    {kBCEntryWell, 3, 59, 57, 58, 1, 1, &MfIunitSlots::wel1,
     {{55, 27, 47, "Well Flow", "Flow", "well pumping rate"}, {}, {}}},
};

// Returns a reference into the table, which lets mfiAddCellBC work out the row's index from its
// address. An unknown kind gives the first row, so callers should check the kind beforehand.
const KindDef& defOfEntryKind(int entryKind) {
    for (const KindDef& d : kKinds)
        if (d.entryKind == entryKind) return d;
    return kKinds[0];
}

// The run's state, for the event handlers.
CellBCDialogState* gState = nullptr;

bool isSpecHead(int kind) { return kind == kCellBCSpecHead; }

// A new kind-2 list holding one series of the points; null after the
// out-of-memory report of the list operations.
// A series of the points made the list's current one; null after the
// out-of-memory report.
TimeSeries* addSeries(TimeSeriesList* list, const std::vector<double>& x, const std::vector<double>& y,
                      const char* name) {
    // On failure the list's current series is left as it was.
    TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), static_cast<int>(x.size()), name, 0, 0.0, 1.0, 0.0, 0,
                                    0.0, 1.0, 0.0, 0, 0.0, xyNextSeriesId, xyXDecimalPlaces, xyYDecimalPlaces);
    if (s) list->current = s;
    return s;
}

TimeSeriesList* newSeriesList(const std::vector<double>& x, const std::vector<double>& y, const char* name) {
    TimeSeriesList* list = xyNewTimeSeriesList(2, static_cast<int>(x.size()));
    if (!list) return nullptr;
    if (!addSeries(list, x, y, name)) xyFreeTimeSeriesList(list);
    return list;
}

// The points of the zero series of a quantity: the step series over the
// period times, or the specified head's start and end of every period.
void zeroPoints(const std::vector<double>& times, bool specHead, std::vector<double>* x, std::vector<double>* y) {
    x->clear();
    if (specHead) {
        // Interior times appear twice, as the end of one period and the start of the next: times
        // 0, 10, 30 give x = 0, 10, 10, 30.
        for (std::size_t k = 0; k + 1 < times.size(); ++k) {
            x->push_back(times[k]);
            x->push_back(times[k + 1]);
        }
    } else {
        *x = times;
    }
    y->assign(x->size(), 0.0);
}

// A step series over the period times: value k for period k + 1, 0 at the
// closing point.
TimeSeriesList* stepList(const std::vector<double>& times, const std::vector<double>& values, const char* name) {
    // Times 0, 10, 30 with values 5 and 7 give y = 5, 7, 0. Passing no values gives a series of
    // zeros.
    std::vector<double> y(times.size(), 0.0);
    for (std::size_t k = 0; k + 1 < times.size() && k < values.size(); ++k) y[k] = values[k];
    return newSeriesList(times, y, name);
}

// The zero specified-head series: the start and the end of every period.
TimeSeriesList* zeroSpecHeadList(const std::vector<double>& times, const char* name) {
    std::vector<double> x, y;
    zeroPoints(times, true, &x, &y);
    return newSeriesList(x, y, name);
}

// Null entries are expected here: a specified head whose lists could not be combined is kept as
// null to hold its place.
void freeLists(std::vector<TimeSeriesList*>& lists) {
    for (TimeSeriesList*& l : lists)
        if (l) xyFreeTimeSeriesList(l);
    lists.clear();
}

// The y of the list's current series for the periods (missing points 0).
std::vector<double> periodValues(TimeSeriesList* list, int periods) {
    // The closing point of a step series lies at index periods and is therefore not read. A series
    // edited down to fewer points gives 0 for the remaining periods.
    std::vector<double> v(static_cast<std::size_t>(periods), 0.0);
    TimeSeries* s = list ? list->current : nullptr;
    if (!s || !s->y) return v;
    for (int k = 0; k < periods && k < s->count; ++k) v[static_cast<std::size_t>(k)] = s->y[k];
    return v;
}

// ---- Controls -----------------------------------------------------------------------------

// The list the quantity's button edits now: the shared one while a
// count-mixed kind's list is still mixed, else the selected entry's.
TimeSeriesList* editedList(int kind, int q) {
    CellBCKindState& k = gState->kinds[kind];
    // Stays 0 when the cells agree in their number of entries, since the control is asked only for
    // a count-mixed kind.
    int stillMixed = 0;
    if (k.countMixed) tkIsMixedState(kCellBcDialog, kKinds[kind].list, &stillMixed);
    if (k.countMixed && stillMixed) return k.shared[q];
    // Without a valid selection there is nothing to edit, and callers have to accept null.
    if (k.selected < 0 || k.selected >= k.count) return nullptr;
    return k.lists[q][static_cast<std::size_t>(k.selected)];
}

void drawKind(int kind) {
    const KindDef& d = kKinds[kind];
    CellBCKindState& k = gState->kinds[kind];
    int stillMixed = 0;
    if (k.countMixed) tkIsMixedState(kCellBcDialog, d.list, &stillMixed);
    // A kind without entries has something to draw only while its shared lists are in use.
    if (!(k.countMixed && stillMixed) && k.count == 0) return;
    for (int q = 0; q < d.quantities; ++q) mfiDrawCellBCSeries(editedList(kind, q), d.q[q].canvas);
}

void setQuantityEnabled(int kind, int q, bool on) {
    const Quantity& qu = kKinds[kind].q[q];
    tkSetControlEnabled(kCellBcDialog, qu.button, on);
    tkSetControlEnabled(kCellBcDialog, qu.canvas, on);
}

// Sets the flag as well as the box, because the writing on OK reads the flag.
void setApply(int kind, int value) {
    CellBCKindState& k = gState->kinds[kind];
    for (int q = 0; q < kKinds[kind].quantities; ++q) {
        k.apply[q] = static_cast<std::int8_t>(value);
        tkSetCheck(kCellBcDialog, kKinds[kind].q[q].check, value);
    }
}

void showChecks(int kind, bool show) {
    for (int q = 0; q < kKinds[kind].quantities; ++q) {
        const int id = kKinds[kind].q[q].check;
        if (show) {
            tkShowControl(kCellBcDialog, id);
            tkEnableControl(kCellBcDialog, id);
            tkRedrawControl(kCellBcDialog, id);
        } else {
            tkHideControl(kCellBcDialog, id);
        }
    }
}

void initialControls(int kind) {
    const KindDef& d = kKinds[kind];
    CellBCKindState& k = gState->kinds[kind];
    for (int q = 0; q < d.quantities; ++q) tkBindCheck(kCellBcDialog, d.q[q].check, &k.apply[q]);
    // Entries are selected by index from 0, although the writing code numbers them from 1.
    k.selected = 0;
    // The cells hold different numbers of entries, so no common entry list exists. The list is
    // shown as mixed, and the check boxes let the user choose quantities to set in all existing
    // records at once. Add and Remove stay off until an entry is picked, which onList handles.
    if (k.countMixed) {
        tkSetMixedState(kCellBcDialog, d.list, 1);
        tkEnableControl(kCellBcDialog, d.list);
        setApply(kind, 0);
        showChecks(kind, true);
        for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, false);
        tkDisableControl(kCellBcDialog, d.add);
        tkDisableControl(kCellBcDialog, d.remove);
    } else {
        tkSetMixedState(kCellBcDialog, d.list, 0);
        tkSetControlEnabled(kCellBcDialog, d.list, k.count > 0);
        bool anyDiffers = false;
        for (int q = 0; q < d.quantities; ++q) {
            const int check = d.q[q].check;
            // Cells with equal counts but different values get an unticked box. The quantity is
            // left alone on OK unless the user ticks it, which also enables its button and canvas.
            if (k.differs[q]) {
                anyDiffers = true;
                k.apply[q] = 0;
                tkSetCheck(kCellBcDialog, check, 0);
                tkShowControl(kCellBcDialog, check);
                tkEnableControl(kCellBcDialog, check);
                setQuantityEnabled(kind, q, false);
            } else {
                // Where the cells agree, no choice is needed, so the quantity is applied without
                // showing a box.
                tkHideControl(kCellBcDialog, check);
                k.apply[q] = 1;
                setQuantityEnabled(kind, q, k.count > 0);
            }
        }
        // onAdd marks all quantities as applied, which would overwrite the values in which the
        // cells differ, so adding and removing are blocked in that state.
        tkSetControlEnabled(kCellBcDialog, d.add, !anyDiffers);
        tkSetControlEnabled(kCellBcDialog, d.remove, !anyDiffers && k.count > 0);
    }
    // The selection is bound to the dialog's state, which has to outlive the window.
    tkBindSelection(kCellBcDialog, d.list, &k.selected);
    mfiFillBCEntryList(kCellBcDialog, d.list, k.count, d.entryKind);
}

// ---- Events ---------------------------------------------------------------------------------

void onQuantity(int kind, int q) {
    const KindDef& d = kKinds[kind];
    TimeSeriesList* list = editedList(kind, q);
    if (!list) return;
    const int periods = gState->periods;
    const bool spec = isSpecHead(kind);
    tkSetWindowTitle(kEditorDialog, d.q[q].title, 7);
    TimeSeries* current = list->current;
    // The specified head has two points per period. The other quantities have one per period and a
    // closing point, so 4 periods make 8 points or 5.
    xyXYSeriesEditorDialog(list, &current, spec ? 2 * periods : periods + 1, 1, 0, "Time", d.q[q].label,
                           spec ? 0 : 1);
    xyDeleteMarkedTimeSeries(list);
    // Deleting marked series can remove the current one and leave its pointer dangling. The walk
    // compares addresses only, so the old pointer is never followed.
    bool listed = false;
    for (TimeSeries* s = list->head; s; s = s->next)
        if (s == list->current) listed = true;
    if (!listed) list->current = nullptr;
    // A list left without a current series gets a zero one, so that there is again something to
    // draw, edit and write.
    if (!list->current) {
        std::vector<double> times, x, y;
        if (mfiCellBCPeriodTimes(&times, "mfCellBoundaryConditionDialog")) {
            zeroPoints(times, spec, &x, &y);
            addSeries(list, x, y, spec ? "Spec. head" : d.q[q].seriesName);
        }
    }
    mfiDrawCellBCSeries(list, d.q[q].canvas);
}

// The flag decides whether OK writes the quantity; an unticked one keeps its list but is left out
// by valuesOf.
void onCheck(int kind, int q) {
    CellBCKindState& k = gState->kinds[kind];
    std::int8_t flag = k.apply[q];
    tkGetCheck(kCellBcDialog, kKinds[kind].q[q].check, &flag);
    k.apply[q] = flag;
    if (flag) {
        setQuantityEnabled(kind, q, true);
        if (k.countMixed && k.count == 0) k.selected = 0;
        mfiDrawCellBCSeries(editedList(kind, q), kKinds[kind].q[q].canvas);
    } else {
        setQuantityEnabled(kind, q, false);
    }
}

void onAdd(int kind) {
    const KindDef& d = kKinds[kind];
    CellBCKindState& k = gState->kinds[kind];
    // The count goes into the state only after the add has succeeded, so a failure leaves the old
    // entries and their count in step.
    const int newCount = k.count + 1;
    bool added = false;
    if (isSpecHead(kind))
        added = mfiAddCellSpecHeadBC(kCellBcDialog, d.list, &k.lists[0], newCount, &k.selected);
    else
        added = mfiAddCellBC(kCellBcDialog, d.list, &k.lists[0], d.quantities > 1 ? &k.lists[1] : nullptr,
                             d.quantities > 2 ? &k.lists[2] : nullptr, newCount, &k.selected, d.entryKind);
    if (!added) return;
    k.count = newCount;
    // The first entry turns on the controls that have no use for an empty list.
    if (newCount == 1) {
        tkEnableControl(kCellBcDialog, d.remove);
        tkEnableControl(kCellBcDialog, d.list);
        for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, true);
    }
    // A new entry needs all its quantities written, so each one is marked as applied.
    setApply(kind, 1);
    drawKind(kind);
}

void onDelete(int kind) {
    const KindDef& d = kKinds[kind];
    CellBCKindState& k = gState->kinds[kind];
    if (k.count < 1) return;
    const int newCount = k.count - 1;
    // A shared list that is entry 1's goes with it.
    TimeSeriesList* removed[3] = {};
    // The pointers are noted before the deletion, as the entry is gone from the vectors
    // afterwards. They serve for comparison only, not for access.
    if (k.selected >= 0 && k.selected < k.count)
        for (int q = 0; q < d.quantities; ++q) removed[q] = k.lists[q][static_cast<std::size_t>(k.selected)];
    mfiDeleteCellBC(kCellBcDialog, d.list, &k.lists[0], d.quantities > 1 ? &k.lists[1] : nullptr,
                    d.quantities > 2 ? &k.lists[2] : nullptr, newCount, &k.selected, d.entryKind);
    k.count = newCount;
    // Shared lists that are not owned are the lists of entry 1. When entry 1 is deleted, the
    // pointer moves on to the new first entry, or to null if none is left.
    if (!k.sharedOwned)
        for (int q = 0; q < d.quantities; ++q)
            if (k.shared[q] == removed[q]) k.shared[q] = k.lists[q].empty() ? nullptr : k.lists[q].front();
    if (newCount > 0) {
        drawKind(kind);
    } else {
        tkDisableControl(kCellBcDialog, d.remove);
        tkDisableControl(kCellBcDialog, d.list);
        for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, false);
        setApply(kind, 0);
    }
    tkRequestRedraw(kCellBcDialog);
}

void onList(int kind) {
    const KindDef& d = kKinds[kind];
    CellBCKindState& k = gState->kinds[kind];
    std::int32_t at = k.selected;
    // A selection outside the entries is ignored, and the earlier one is kept if it is still
    // valid.
    if (tkGetSelection(kCellBcDialog, d.list, &at) == 1 && at >= 0 && at < k.count) k.selected = at;
    if (k.selected < 0 || k.selected >= k.count) k.selected = 0;
    if (k.countMixed) {
        int stillMixed = 0;
        tkIsMixedState(kCellBcDialog, d.list, &stillMixed);
        // Nothing has been picked yet, so the kind returns to the state that initialControls gives
        // a count-mixed kind.
        if (stillMixed) {
            setApply(kind, 0);
            showChecks(kind, true);
            for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, false);
            tkDisableControl(kCellBcDialog, d.add);
            tkDisableControl(kCellBcDialog, d.remove);
            drawKind(kind);
            return;
        }
        // Picking an entry ends the mixed state: the kind is now edited entry by entry, and on OK
        // these entries replace those of every selected cell.
        showChecks(kind, false);
        if (k.count > 0) {
            for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, true);
            tkEnableControl(kCellBcDialog, d.add);
            tkEnableControl(kCellBcDialog, d.remove);
            setApply(kind, 1);
        } else {
            // Nothing to select or remove yet, which leaves Add as the only way on.
            tkEnableControl(kCellBcDialog, d.add);
            tkDisableControl(kCellBcDialog, d.remove);
            tkDisableControl(kCellBcDialog, d.list);
            for (int q = 0; q < d.quantities; ++q) setQuantityEnabled(kind, q, false);
            setApply(kind, 0);
        }
    }
    if (k.count > 0) drawKind(kind);
}

void redrawAll() {
    for (int kind = 0; kind < kCellBCKinds; ++kind) drawKind(kind);
}

// ---- Writing on OK ----------------------------------------------------------------------------

// The per-period value arrays of an entry (or the shared lists) for the
// applied quantities; null arrays for the others. A specified head's
// combined series gives the start and the end heads.
struct EntryValues {
    std::vector<double> v[3];
    bool has[3] = {};
    // False when a series is missing or could not be split; the writing functions then skip the
    // entry instead of storing partial values.
    bool usable = true;
    // Null marks a quantity that is not applied, as opposed to one whose values are zero.
    const double* ptr(int n) const { return has[n] ? v[n].data() : nullptr; }
};

EntryValues valuesOf(int kind, TimeSeriesList* const lists[3], bool applyAll) {
    const KindDef& d = kKinds[kind];
    const CellBCKindState& k = gState->kinds[kind];
    const int periods = gState->periods;
    EntryValues e;
    if (isSpecHead(kind)) {
        // A missing list makes the entry unusable even if the quantity is not applied; the test
        // comes first for that reason.
        if (!lists[0]) {
            e.usable = false;
            return e;
        }
        // Not applied still counts as usable, with null pointers for both heads.
        if (!(applyAll || k.apply[0])) return e;
        TimeSeriesList* start = nullptr;
        TimeSeriesList* end = nullptr;
        if (!mfiSplitSpecHeadList(lists[0], &start, &end)) {
            e.usable = false;
            return e;
        }
        e.v[0] = periodValues(start, periods);
        e.v[1] = periodValues(end, periods);
        e.has[0] = e.has[1] = true;
        // The two halves are temporary, and their values have been copied by now.
        xyFreeTimeSeriesList(start);
        xyFreeTimeSeriesList(end);
        return e;
    }
    // One missing series makes the whole entry unusable, whichever quantities are ticked.
    for (int q = 0; q < d.quantities; ++q) {
        if (!lists[q]) {
            e.usable = false;
            return e;
        }
        if (!(applyAll || k.apply[q])) continue;
        e.v[q] = periodValues(lists[q], periods);
        e.has[q] = true;
    }
    return e;
}

// Entry counts from 0. A position beyond a quantity's vector leaves null, which valuesOf reports
// as unusable.
EntryValues entryValues(int kind, int entry) {
    TimeSeriesList* lists[3] = {};
    const CellBCKindState& k = gState->kinds[kind];
    for (int q = 0; q < kKinds[kind].quantities; ++q)
        if (entry < static_cast<int>(k.lists[q].size())) lists[q] = k.lists[q][static_cast<std::size_t>(entry)];
    return valuesOf(kind, lists, false);
}

// Rebuilds the cell's records of this kind: the old ones are removed first, then the entries are
// added in order, numbered from 1. An unusable entry is skipped without closing the gap in the
// numbering.
void addEntries(int kind, GridCell* cell) {
    const int code = kKinds[kind].code;
    mfRemoveCellBCs(nullptr, cell, code);
    for (int n = 1; n <= gState->kinds[kind].count; ++n) {
        const EntryValues e = entryValues(kind, n - 1);
        if (!e.usable) continue;
        mfSetCellBCValues(nullptr, cell, code, e.ptr(0), e.ptr(1), e.ptr(2), n);
    }
}

// Chooses between four ways of storing a kind: remove all records, set the shared values in all
// existing ones, rebuild the list, or update it in place. The order of the tests matters, since an
// empty list means removal only if the counts were not mixed.
void writeCell(GridCell* cell, bool several, const bool stillMixed[kCellBCKinds]) {
    for (int kind = 0; kind < kCellBCKinds; ++kind) {
        const CellBCKindState& k = gState->kinds[kind];
        const int code = kKinds[kind].code;
        if (k.count == 0 && !k.countMixed) {
            mfRemoveCellBCs(nullptr, cell, code);
            continue;
        }
        // The cells keep their own numbers of records, and only the ticked quantities are set, to
        // the same values in each record.
        if (k.countMixed && stillMixed[kind]) {
            const EntryValues e = valuesOf(kind, k.shared, false);
            if (e.usable) mfSetAllCellBCValues(nullptr, cell, code, e.ptr(0), e.ptr(1), e.ptr(2));
            continue;
        }
        // Replacing the whole list is right when one cell is edited, when a picked entry has
        // settled differing counts, or when fewer entries remain than at the start and old
        // positions no longer match.
        if (k.countMixed || !several || k.count < k.initialCount) {
            addEntries(kind, cell);
            continue;
        }
        // Several cells with equal counts are updated in place, so that a quantity left unticked
        // keeps the value of each cell.
        for (int n = 1; n <= k.count; ++n) {
            const EntryValues e = entryValues(kind, n - 1);
            if (!e.usable) continue;
            if (n <= k.initialCount) {
                // Turns an entry number into a list position, the reverse of the numbering in
                // takeEntries. With 3 entries at the start, entry 1 sits at position 2 and entry 3
                // at position 0, but a specified head's entry 1 is at position 0.
                const int position = isSpecHead(kind) ? n - 1 : k.initialCount - n;
                mfSetExistingCellBCValues(nullptr, cell, code, e.ptr(0), e.ptr(1), e.ptr(2), position);
            } else {
                mfSetCellBCValues(nullptr, cell, code, e.ptr(0), e.ptr(1), e.ptr(2), n);
            }
        }
    }
}

// ---- Gathering ------------------------------------------------------------------------------

const std::vector<std::vector<double>>& periodsOf(const CellBCValuesAllSP& v, int kind) {
    switch (kind) {
        case kCellBCRiver: return v.river;
        case kCellBCDrain: return v.drain;
        case kCellBCGeneralHead: return v.ghb;
        case kCellBCSpecHead: return v.chd;
        default: return v.well;
    }
}
int countOf(const CellBCValuesAllSP& v, int kind) {
    switch (kind) {
        case kCellBCRiver: return v.riverCount;
        case kCellBCDrain: return v.drainCount;
        case kCellBCGeneralHead: return v.ghbCount;
        case kCellBCSpecHead: return v.chdCount;
        default: return v.wellCount;
    }
}

// On means that the package's slot in the basic package holds a nonzero unit. A slot outside 0 to
// 24 counts as off.
bool packageOn(int kind) {
    if (!mfBasic) return false;
    const std::int32_t n = mfIunitSlots.*kKinds[kind].slot;
    return n >= 0 && n < 25 && mfBasic->iunit[n] != 0;
}

bool recordExists(int kind) {
    switch (kind) {
        case kCellBCRiver: return mfRiver != nullptr;
        case kCellBCDrain: return mfDrain != nullptr;
        case kCellBCGeneralHead: return mfGeneralHead != nullptr;
        case kCellBCSpecHead: return mfSpecHead != nullptr;
        default: return mfWell != nullptr;
    }
}

// The entries of a kind from the source cell's values: entry k is the
// record at position count - k of the list (count of them, newest first),
// or k - 1 for specified heads (oldest first).
bool takeEntries(int kind, const CellBCValuesAllSP& source, CellBCKindState* k, const std::vector<double>& times) {
    const KindDef& d = kKinds[kind];
    const int count = countOf(source, kind);
    const std::vector<std::vector<double>>& periods = periodsOf(source, kind);
    // The times include the starting 0, so there is one period fewer than times.
    const int nsp = static_cast<int>(times.size()) - 1;
    for (int n = 1; n <= count; ++n) {
        const int position = isSpecHead(kind) ? n - 1 : count - n;
        std::vector<double> values[3];
        for (int f = 0; f < d.valueCount; ++f) values[f].assign(static_cast<std::size_t>(nsp), 0.0);
        for (int p = 0; p < nsp && p < static_cast<int>(periods.size()); ++p) {
            const std::vector<double>& row = periods[static_cast<std::size_t>(p)];
            for (int f = 0; f < d.valueCount; ++f) {
                // A row holds its records one after another. For a river with 3 values per record,
                // value 1 of the record at position 2 is at index 2 * 3 + 1 = 7. Values missing
                // from a short row stay 0.
                const std::size_t at = static_cast<std::size_t>(position) * d.valueCount + f;
                if (at < row.size()) values[f][static_cast<std::size_t>(p)] = row[at];
            }
        }
        if (isSpecHead(kind)) {
            // Start heads are placed at the times without the last and end heads at the times
            // without the first: 0, 10, 30 gives starts 0, 10 and ends 10, 30.
            std::vector<double> starts(times.begin(), times.end() - 1), ends(times.begin() + 1, times.end());
            TimeSeriesList* start = newSeriesList(starts, values[0], "Start Head");
            TimeSeriesList* end = start ? newSeriesList(ends, values[1], "End Head") : nullptr;
            TimeSeriesList* combined = end ? mfiComboSpecHeadLists(start, end) : nullptr;
            // Noted before the two lists are freed, as the pointers say nothing reliable
            // afterwards.
            const bool made = start && end;
            if (start) xyFreeTimeSeriesList(start);
            if (end) xyFreeTimeSeriesList(end);
            if (!made) return false;
            // An entry whose lists could not be combined stays without its
            // series (reported): it is neither edited nor written.
            k->lists[0].push_back(combined);
        } else {
            for (int q = 0; q < d.quantities; ++q) {
                std::vector<double> v(static_cast<std::size_t>(nsp), 0.0);
                for (int p = 0; p < nsp && p < static_cast<int>(periods.size()); ++p) {
                    const std::vector<double>& row = periods[static_cast<std::size_t>(p)];
                    // For these kinds the number of quantities equals the number of values, so q
                    // is also the column within the record.
                    const std::size_t at = static_cast<std::size_t>(position) * d.valueCount + q;
                    if (at < row.size()) v[static_cast<std::size_t>(p)] = row[at];
                }
                TimeSeriesList* l = stepList(times, v, d.q[q].seriesName);
                if (!l) return false;
                k->lists[q].push_back(l);
            }
        }
        // Grows with each finished entry, so the count covers only complete entries if a later one
        // fails.
        k->count = n;
    }
    return true;
}

bool sharedZeroSet(int kind, CellBCKindState* k, const std::vector<double>& times) {
    const KindDef& d = kKinds[kind];
    // Set before the first list is made, so that the destructor frees the finished ones if a later
    // one fails.
    k->sharedOwned = true;
    for (int q = 0; q < d.quantities; ++q) {
        k->shared[q] = isSpecHead(kind) ? zeroSpecHeadList(times, "Specified head")
                                        : stepList(times, {}, d.q[q].seriesName);
        if (!k->shared[q]) return false;
    }
    return true;
}

}  // namespace

CellBCDialogState::~CellBCDialogState() {
    for (CellBCKindState& k : kinds) {
        for (auto& lists : k.lists) freeLists(lists);
        // Shared lists that are not owned are also in lists, which has just been freed; freeing
        // them here would release them twice.
        if (k.sharedOwned)
            for (TimeSeriesList*& l : k.shared)
                if (l) xyFreeTimeSeriesList(l);
    }
}

bool mfiCellBCPeriodTimes(std::vector<double>* times, const char* caller) {
    try {
        // Starts at 0 and adds up the period lengths: lengths 10 and 20 give 0, 10, 30, one time
        // more than there are periods.
        times->assign(1, 0.0);
        double t = 0.0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
            t += p->perlen;
            times->push_back(t);
        }
    } catch (const std::bad_alloc&) {
        // A partial list could pass for a shorter simulation, so it is emptied on failure.
        times->clear();
        gnOutOfMemory(caller);
        return false;
    }
    return true;
}

TimeSeriesList* mfiComboSpecHeadLists(TimeSeriesList* start, TimeSeriesList* end) {
    // Returns null without a message when an input is missing; only a lack of memory is reported.
    if (!start || !end || !start->current || !end->current) return nullptr;
    const TimeSeries* a = start->current;
    const TimeSeries* b = end->current;
    const int n = a->count;
    std::vector<double> x, y;
    try {
        x.resize(static_cast<std::size_t>(2 * n));
        y.resize(static_cast<std::size_t>(2 * n));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiComboSpecHeadLists");
        return nullptr;
    }
    // Interleaves the points of both series. Start heads 5 at 0 and 6 at 10 with end heads 7 at 10
    // and 8 at 30 give (0, 5), (10, 7), (10, 6), (30, 8). Where the end series is shorter, the end
    // head becomes 0 at the start point's time.
    for (int i = 0; i < n; ++i) {
        x[2 * i] = a->x[i];
        y[2 * i] = a->y[i];
        x[2 * i + 1] = i < b->count ? b->x[i] : a->x[i];
        y[2 * i + 1] = i < b->count ? b->y[i] : 0.0;
    }
    TimeSeriesList* combined = newSeriesList(x, y, "Specified head");
    if (!combined) gnOutOfMemory("mfiComboSpecHeadLists");
    return combined;
}

// Undoes mfiComboSpecHeadLists. On success the caller owns both new lists; on failure both
// pointers are null.
bool mfiSplitSpecHeadList(TimeSeriesList* combined, TimeSeriesList** start, TimeSeriesList** end) {
    *start = *end = nullptr;
    if (!combined || !combined->current) return false;
    const TimeSeries* s = combined->current;
    // An odd last point has no partner and is dropped: 7 points give 3 periods.
    const int half = s->count / 2;
    std::vector<double> x[2], y[2];
    try {
        for (int h = 0; h < 2; ++h) {
            x[h].resize(static_cast<std::size_t>(half));
            y[h].resize(static_cast<std::size_t>(half));
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiComboSpecHeadLists");
        return false;
    }
    for (int i = 0; i < half; ++i)
        for (int h = 0; h < 2; ++h) {
            // Even points are starts (h = 0) and odd points are ends (h = 1).
            x[h][static_cast<std::size_t>(i)] = s->x[2 * i + h];
            y[h][static_cast<std::size_t>(i)] = s->y[2 * i + h];
        }
    *start = newSeriesList(x[0], y[0], "Specified head");
    if (*start) *end = newSeriesList(x[1], y[1], "Specified head");
    // Also true when the start list failed, because the end list is then not tried.
    if (!*end) {
        if (*start) xyFreeTimeSeriesList(*start);
        *start = nullptr;
        gnOutOfMemory("mfiComboSpecHeadLists");
        return false;
    }
    return true;
}

bool mfiAddCellBC(int window, int listControl, std::vector<TimeSeriesList*>* first,
                  std::vector<TimeSeriesList*>* second, std::vector<TimeSeriesList*>* third, int newCount,
                  std::int32_t* selected, int kind) {
    // newCount includes the entry to be added, so the smallest valid value is 1.
    if (kind < kBCEntryRiver || kind > kBCEntryWell || !first || newCount < 1) return false;
    const KindDef& d = defOfEntryKind(kind);
    std::vector<double> times;
    if (!mfiCellBCPeriodTimes(&times, "mfiAddCellBC")) return false;
    std::vector<TimeSeriesList*>* arrays[3] = {first, second, third};
    TimeSeriesList* made[3] = {};
    bool ok = true;
    // The new series are made before any vector is touched, so a failure can be undone by freeing
    // them and leaves the entries unchanged.
    for (int q = 0; q < d.quantities && ok; ++q)
        if (arrays[q]) {
            made[q] = stepList(times, {}, d.q[q].seriesName);
            ok = made[q] != nullptr;
        }
    if (!ok) gnOutOfMemory("mfiAddCellBC");
    if (ok) {
        try {
            for (int q = 0; q < 3; ++q)
                if (arrays[q]) arrays[q]->reserve(static_cast<std::size_t>(newCount));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mfiAddCellBC");
            ok = false;
        }
    }
    if (!ok) {
        for (TimeSeriesList*& l : made)
            if (l) xyFreeTimeSeriesList(l);
        return false;
    }
    for (int q = 0; q < 3; ++q)
        if (arrays[q]) {
            // Pads a vector that is too short with null entries, so that the new list lands at
            // index newCount - 1 in each vector and one index names the same entry in all of them.
            arrays[q]->resize(static_cast<std::size_t>(newCount - 1), nullptr);
            arrays[q]->push_back(made[q]);
        }
    // The reference points into kKinds, so the distance from its start is the kind's index.
    const int index = static_cast<int>(&d - kKinds);
    // The first entry of a kind without a package record switches the package on.
    if (newCount == 1 && !recordExists(index)) mfiSwitchOnBCPackage(kind);
    mfiFillBCEntryList(window, listControl, newCount, kind);
    *selected = newCount - 1;
    // Refilling the list comes first; the selection is then bound again and moved to the new
    // entry.
    tkBindSelection(window, listControl, selected);
    tkSetSelection(window, listControl, *selected);
    return true;
}

bool mfiAddCellSpecHeadBC(int window, int listControl, std::vector<TimeSeriesList*>* combined, int newCount,
                          std::int32_t* selected) {
    if (!combined || newCount < 1) return false;
    std::vector<double> times;
    if (!mfiCellBCPeriodTimes(&times, "mfiAddCellBC")) return false;
    TimeSeriesList* made = zeroSpecHeadList(times, "Specified head");
    if (!made) {
        gnOutOfMemory("mfiAddCellBC");
        return false;
    }
    try {
        // Pads to the wanted length before adding. If either step throws, the new series is still
        // owned here and is freed below.
        combined->resize(static_cast<std::size_t>(newCount - 1), nullptr);
        combined->push_back(made);
    } catch (const std::bad_alloc&) {
        xyFreeTimeSeriesList(made);
        gnOutOfMemory("mfiAddCellBC");
        return false;
    }
    if (newCount == 1 && !mfSpecHead) mfiSwitchOnBCPackage(kBCEntrySpecHead);
    mfiFillBCEntryList(window, listControl, newCount, kBCEntrySpecHead);
    *selected = newCount - 1;
    tkBindSelection(window, listControl, selected);
    tkSetSelection(window, listControl, *selected);
    return true;
}

void mfiDeleteCellBC(int window, int listControl, std::vector<TimeSeriesList*>* first,
                     std::vector<TimeSeriesList*>* second, std::vector<TimeSeriesList*>* third, int newCount,
                     std::int32_t* selected, int kind) {
    std::vector<TimeSeriesList*>* arrays[3] = {first, second, third};
    if (newCount < 0) newCount = 0;
    // Each quantity keeps its own vector, so the same position has to go from all of them for the
    // entries to stay aligned.
    for (std::vector<TimeSeriesList*>* a : arrays) {
        if (!a || a->empty()) continue;
        std::int32_t at = *selected;
        if (at < 0) at = 0;
        // The position is limited for each vector, as one of them may be shorter than the others.
        if (at >= static_cast<std::int32_t>(a->size())) at = static_cast<std::int32_t>(a->size()) - 1;
        if ((*a)[static_cast<std::size_t>(at)]) xyFreeTimeSeriesList((*a)[static_cast<std::size_t>(at)]);
        a->erase(a->begin() + at);
        // With no entries to be left, anything remaining in a longer vector is freed too.
        if (newCount == 0) {
            freeLists(*a);
            a->shrink_to_fit();
        }
    }
    if (newCount == 0)
        *selected = 0;
    else if (*selected >= newCount)
        *selected = newCount - 1;
    tkBindSelection(window, listControl, selected);
    mfiFillBCEntryList(window, listControl, newCount, kind);
    tkSetSelection(window, listControl, *selected);
}

void mfiDrawCellBCSeries(TimeSeriesList* list, int canvas) {
    if (!list || !list->current) return;
    // The specified head is drawn as a line between its points because its head changes within a
    // period; the others hold one value per period and are drawn as steps.
    const bool step = canvas != kKinds[kCellBCSpecHead].q[0].canvas;
    drSelectCanvas(kCellBcDialog, canvas);
    // The range is computed for the same style before the series is drawn with it.
    xyComputeTimeSeriesPlotRange(list->current, step ? 1 : 0);
    xyDrawTimeSeries(list->current, step ? 1 : 0);
}

bool mfiSetUpCellBoundaryConditionDialog(GridCell** cells, int count, CellBCDialogState* state) {
    // Period times come first, as each series of the dialog is laid out on them.
    if (!mfiCellBCPeriodTimes(&state->times, "mfCellBoundaryConditionDialog")) return false;
    state->periods = static_cast<int>(state->times.size()) - 1;
    std::vector<CellBCValuesAllSP> values;
    try {
        values.resize(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c) mfGetCellBCValuesAllSP(cells[c], &values[static_cast<std::size_t>(c)]);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiSetUpCellBoundaryConditionDialog");
        return false;
    }
    for (int kind = 0; kind < kCellBCKinds; ++kind) {
        const KindDef& d = kKinds[kind];
        CellBCKindState& k = state->kinds[kind];
        // Compares every pair of cells. One pair with different counts makes the kind count-mixed,
        // and its values are then not compared, as the records do not correspond.
        for (int c = 1; c < count; ++c)
            for (int e = 0; e < c; ++e) {
                const CellBCValuesAllSP& vc = values[static_cast<std::size_t>(c)];
                const CellBCValuesAllSP& ve = values[static_cast<std::size_t>(e)];
                const int n = countOf(vc, kind);
                if (n != countOf(ve, kind)) {
                    k.countMixed = 1;
                    continue;
                }
                const auto& pc = periodsOf(vc, kind);
                const auto& pe = periodsOf(ve, kind);
                for (std::size_t p = 0; p < pc.size() && p < pe.size(); ++p)
                    for (int at = 0; at < n * d.valueCount; ++at) {
                        const std::size_t i = static_cast<std::size_t>(at);
                        // The remainder names the quantity: for a river, index 4 gives 4 % 3 = 1,
                        // the conductance. Both values of a specified head belong to its only
                        // quantity, 0.
                        if (i < pc[p].size() && i < pe[p].size() && pc[p][i] != pe[p][i])
                            k.differs[isSpecHead(kind) ? 0 : at % d.valueCount] = 1;
                    }
            }
        // With mixed counts the first cell supplies the entries; otherwise the last one does, and
        // the values in which the cells differ are marked in differs.
        const CellBCValuesAllSP& source = values[static_cast<std::size_t>(k.countMixed ? 0 : count - 1)];
        bool ok = true;
        if (packageOn(kind) && recordExists(kind) && countOf(source, kind) > 0) {
            ok = takeEntries(kind, source, &k, state->times);
            if (ok)
                for (int q = 0; q < d.quantities; ++q) k.shared[q] = k.lists[q].front();
        } else {
            for (int q = 0; q < d.quantities; ++q) {
                tkDisableControl(kCellBcDialog, d.q[q].button);
                tkDisableControl(kCellBcDialog, d.q[q].canvas);
                tkDisableControl(kCellBcDialog, d.q[q].check);
            }
            tkDisableControl(kCellBcDialog, d.list);
            // The counts differ but there are no entries to show from the source cell, so a zero
            // series per quantity is made for the user to edit.
            if (k.countMixed) {
                ok = sharedZeroSet(kind, &k, state->times);
                for (int q = 0; q < d.quantities; ++q) tkEnableControl(kCellBcDialog, d.q[q].check);
                tkEnableControl(kCellBcDialog, d.list);
            }
        }
        if (!ok) {
            gnOutOfMemory("mfiSetUpCellBoundaryConditionDialog");
            return false;
        }
        // writeCell compares against this count to tell existing records from added ones.
        k.initialCount = k.count;
    }
    // Runs only once all kinds are loaded, so a failure above returns before any control is bound
    // to the state.
    for (int kind = 0; kind < kCellBCKinds; ++kind) initialControls(kind);
    return true;
}

void mfCellBoundaryConditionDialog() {
    std::vector<GridCell*> cells;
    if (!mfiGetSelectedFlowCells(&cells, "mfCellBoundaryConditionDialog")) return;
    // With a single period there is no change over time to edit.
    if (mfGetNumSP() == 1) {
        tkBeep();
        gnMessage(mkWarning,
                  "Only ONE stress period has been defined. Set up stress periods for a transient simulation in the "
                  "BASIC package");
        return;
    }
    CellBCDialogState state;
    // The event handlers reach the state through gState. The previous pointer is put back on each
    // way out, because state is gone when the function returns.
    CellBCDialogState* const outer = gState;
    gState = &state;
    tkFindWindow(kCellBcDialog, 1, 1);
    if (!mfiSetUpCellBoundaryConditionDialog(cells.data(), static_cast<int>(cells.size()), &state)) {
        tkCloseWindow(kCellBcDialog);
        gState = outer;
        return;
    }
    // Drawing the previews selects canvases of this dialog, so the caller's canvas is noted here
    // and selected again before the window closes.
    int canvasWindow = 0, canvasControl = -1;
    drGetCurrentCanvas(&canvasWindow, &canvasControl);
    const bool ok = tkRunDialog(kCellBcDialog, [](int code) {
        if (code == EV_DIALOG_REDRAW) {
            redrawAll();
            return;
        }
        // Control numbers are looked up in the kind table, so the handlers serve all five kinds.
        // The canvas opens the editor just as its button does.
        for (int kind = 0; kind < kCellBCKinds; ++kind) {
            const KindDef& d = kKinds[kind];
            if (code == d.add) return onAdd(kind);
            if (code == d.remove) return onDelete(kind);
            if (code == d.list) return onList(kind);
            for (int q = 0; q < d.quantities; ++q) {
                if (code == d.q[q].button || code == d.q[q].canvas) return onQuantity(kind, q);
                if (code == d.q[q].check) return onCheck(kind, q);
            }
        }
    });
    if (ok) {
        bool stillMixed[kCellBCKinds] = {};
        for (int kind = 0; kind < kCellBCKinds; ++kind) {
            int mark = 0;
            // The mixed marks are read while the window still exists and before any cell is
            // written, so that all cells are treated alike.
            if (state.kinds[kind].countMixed) tkIsMixedState(kCellBcDialog, kKinds[kind].list, &mark);
            stillMixed[kind] = mark != 0;
        }
        for (GridCell* cell : cells) writeCell(cell, cells.size() > 1, stillMixed);
    }
    drSelectCanvas(canvasWindow, canvasControl);
    tkCloseWindow(kCellBcDialog);
    gState = outer;
}
