// The point sources/sinks dialog of a one-period simulation. Entries are
// shown oldest first: the cell lists keep the newest record at their head,
// so a cell's list is reversed on the way in and rebuilt by adding in
// display order on the way out.
#include "ui/models/modflow/dialogs/steady_point_dialog.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "ui/select/selection/grid_selection.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kSteadyPointDialog = 132;

// Position f in edits and labels belongs to value f of the kind. A 0 marks a value the kind does
// not have, and the loops stop at kValueCount before they reach it.
struct KindControls {
    int list, add, remove;
    int edits[3];
    int labels[3];
};
// River, drain, general head, well: the kind codes 0 to 3.
constexpr KindControls kControls[4] = {
    {80, 78, 79, {21, 22, 23}, {40, 47, 42}},
    {77, 74, 75, {24, 25, 0}, {43, 44, 0}},
    {73, 69, 72, {26, 27, 0}, {37, 46, 0}},
    {67, 64, 65, {28, 0, 0}, {41, 0, 0}},
};
// These counts must equal valueCount of the matching traits in bc_kinds.h, because the gathering
// divides by them to find which value a number is.
constexpr int kValueCount[4] = {3, 2, 2, 1};

// The slot member tells which entry of the iunit table belongs to the kind. The other two are the
// unit numbers tried first and second for a new package.
struct KindUnits {
    std::int32_t MfIunitSlots::*slot;
    std::int32_t own;
    std::int32_t dialogDefault;
};
// By entry kind: river, drain, general head, well, specified head.
constexpr KindUnits kUnits[5] = {
    {&MfIunitSlots::riv1, 15, 15},
    {&MfIunitSlots::drn1, 14, 14},
    {&MfIunitSlots::ghb1, 16, 16},
    {&MfIunitSlots::wel1, 13, 13},
    {&MfIunitSlots::chd1, 20, 21},
};

// Looks through the unit numbers of every package, not just the boundary ones. Without mfBasic no
// unit counts as held.
bool unitHeld(std::int32_t unit) {
    if (!mfBasic) return false;
    for (std::int32_t u : mfBasic->iunit)
        if (u == unit) return true;
    return false;
}

int createPackage(int kind) {
    switch (kind) {
        case kBCEntryRiver: return mfInitializeRiver();
        case kBCEntryDrain: return mfInitializeDrain();
        case kBCEntryGeneralHead: return mfInitializeGeneralHead();
        case kBCEntryWell: return mfInitializeWell();
        case kBCEntrySpecHead: return mfInitializeSpecHead();
        default: return 0;
    }
}

// Gives the address of the kind's unit number so that callers can set it. It is null without
// mfBasic, for a kind outside 0 to 4, or when the slot falls outside the table's 25 entries.
std::int32_t* iunitEntry(int kind) {
    if (!mfBasic || kind < 0 || kind > 4) return nullptr;
    const std::int32_t n = mfIunitSlots.*kUnits[kind].slot;
    return n >= 0 && n < 25 ? &mfBasic->iunit[n] : nullptr;
}

// The entry copies of a kind in the work record.
std::vector<std::unique_ptr<RiverCell>>& entriesOf(SteadyBCWork* w, mfbc::RiverKind) { return w->rivers; }
std::vector<std::unique_ptr<DrainCell>>& entriesOf(SteadyBCWork* w, mfbc::DrainKind) { return w->drains; }
std::vector<std::unique_ptr<GeneralHeadCell>>& entriesOf(SteadyBCWork* w, mfbc::GeneralHeadKind) {
    return w->generalHeads;
}
std::vector<std::unique_ptr<WellCell>>& entriesOf(SteadyBCWork* w, mfbc::WellKind) { return w->wells; }

// The values lie flat, one entry after another: with three values to a river entry, entry 1 takes
// positions 3 to 5. Kinds other than 0 to 2 are read as wells.
const std::vector<double>& valuesOf(const CellBCValues& v, int kind) {
    switch (kind) {
        case 0: return v.river;
        case 1: return v.drain;
        case 2: return v.ghb;
        default: return v.well;
    }
}
int countOf(const CellBCValues& v, int kind) {
    switch (kind) {
        case 0: return v.riverCount;
        case 1: return v.drainCount;
        case 2: return v.ghbCount;
        default: return v.wellCount;
    }
}

// Calls f with the traits of entry kind 0 to 3.
template <typename F>
void withEntryKind(int kind, F&& f) {
    // Turns a run-time kind into a compile-time type. The callable is compiled for all four traits
    // but runs for one, so its body must be valid for each of them.
    switch (kind) {
        case 0: f(mfbc::RiverKind{}); break;
        case 1: f(mfbc::DrainKind{}); break;
        case 2: f(mfbc::GeneralHeadKind{}); break;
        default: f(mfbc::WellKind{}); break;
    }
}

// The entries are held by pointer, so growing the vector leaves an entry where it is and edits
// bound to its values stay valid.
template <typename K>
bool addEntry(int kind, const char* name, int window, int listControl,
              std::vector<std::unique_ptr<typename K::Cell>>* entries, int newCount, std::int32_t* selected) {
    if (!entries || newCount < 1) return false;
    std::int32_t* unit = iunitEntry(kind);
    // The package is switched on when an entry is added, not when the dialog is accepted. If that
    // fails, nothing is added.
    if (!unit || *unit == 0) {
        if (!mfiSwitchOnBCPackage(kind)) return false;
    }
    try {
        auto entry = std::make_unique<typename K::Cell>();
        *entry = typename K::Cell{};
        // The list is brought to newCount - 1 before the new entry goes on the end, so it finishes
        // with exactly newCount. From 2 entries and a newCount of 3 the resize changes nothing.
        entries->resize(static_cast<std::size_t>(newCount - 1));
        entries->push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        return false;
    }
    // The rows are written first, because the selection below names a row that does not exist
    // until then.
    mfiFillBCEntryList(window, listControl, newCount, kind);
    *selected = newCount - 1;
    tkSetSelection(window, listControl, *selected);
    return true;
}

// Erases the entry under the selection and then moves the selection to a row that still exists.
// The erased entry's memory goes with it, so the caller has to bind the edits to another entry
// afterwards.
template <typename Cell>
void deleteEntry(int kind, int window, int listControl, std::vector<std::unique_ptr<Cell>>* entries, int newCount,
                 std::int32_t* selected) {
    if (!entries || entries->empty()) return;
    std::int32_t at = *selected;
    // A selection outside the list is pulled to its nearest end, so the erase is given a valid
    // position.
    if (at < 0) at = 0;
    if (at >= static_cast<std::int32_t>(entries->size())) at = static_cast<std::int32_t>(entries->size()) - 1;
    entries->erase(entries->begin() + at);
    if (newCount < 0) newCount = 0;
    if (static_cast<int>(entries->size()) > newCount) entries->resize(static_cast<std::size_t>(newCount));
    // With 3 entries and the last one selected, deleting leaves a newCount of 2 and moves the
    // selection from 2 to 1. Deleting a middle entry keeps the row number, which then stands for
    // the entry that followed.
    if (newCount == 0) {
        entries->clear();
        entries->shrink_to_fit();
        *selected = 0;
    } else if (*selected >= newCount) {
        *selected = newCount - 1;
    }
    tkSetSelection(window, listControl, *selected);
    mfiFillBCEntryList(window, listControl, newCount, kind);
    tkSetSelection(window, listControl, *selected);
}

// ---- The dialog's controls --------------------------------------------------------------------

void enableValues(int kind, bool on) {
    const KindControls& c = kControls[kind];
    for (int f = 0; f < kValueCount[kind]; ++f) {
        tkSetControlEnabled(kSteadyPointDialog, c.labels[f], on);
        tkSetControlEnabled(kSteadyPointDialog, c.edits[f], on);
    }
}

// The edits write straight into the doubles given here, so these must outlive the binding. The
// decimals are chosen from the value at this moment, so a later binding may show the same field in
// another form.
void bindEdits(int kind, double* const values[3]) {
    for (int f = 0; f < kValueCount[kind]; ++f)
        tkBindReal(kSteadyPointDialog, kControls[kind].edits[f], values[f], mfiSteadyValueDigits(*values[f]));
}

// The shared row collects what is typed while the selected cells' lists differ. It belongs to no
// entry, so the first cell's copies stay as gathered.
void bindShared(SteadyBCWork* w, int kind) {
    double* values[3] = {&w->shared[kind][0], &w->shared[kind][1], &w->shared[kind][2]};
    bindEdits(kind, values);
}

void bindEntry(SteadyBCWork* w, int kind, int index) {
    withEntryKind(kind, [&](auto k) {
        using K = decltype(k);
        auto& entries = entriesOf(w, k);
        // An index outside the list leaves the edits bound to whatever they had before.
        if (index < 0 || index >= static_cast<int>(entries.size())) return;
        typename K::Cell* e = entries[static_cast<std::size_t>(index)].get();
        // A kind with fewer than three values repeats its value 0 in the spare places, so the
        // traits are not asked for a value they lack. bindEdits does not read those places.
        double* values[3] = {&K::value(e, 0), &K::value(e, K::valueCount > 1 ? 1 : 0),
                             &K::value(e, K::valueCount > 2 ? 2 : 0)};
        bindEdits(kind, values);
    });
}

bool anyValueMixed(const SteadyBCWork* w, int kind) {
    for (int f = 0; f < kValueCount[kind]; ++f)
        if (w->valueMixed[kind][f]) return true;
    return false;
}

// Brings a kind's controls into their opening state, which depends on whether the first cell has
// entries and whether the selected cells differ.
void setUpKind(SteadyBCWork* w, int kind) {
    const KindControls& c = kControls[kind];
    if (w->count[kind] > 0) {
        enableValues(kind, true);
        tkEnableControl(kSteadyPointDialog, c.list);
        // When cells differ in their lists or in any value, adding and deleting stay off. A
        // changed count could not be matched to records that hold different numbers.
        const bool fixed = w->listMixed[kind] || anyValueMixed(w, kind);
        tkSetControlEnabled(kSteadyPointDialog, c.add, !fixed);
        tkSetControlEnabled(kSteadyPointDialog, c.remove, !fixed);
        if (w->listMixed[kind]) {
            withEntryKind(kind, [&](auto k) {
                using K = decltype(k);
                // The count is above 0, so the first cell has an entry to take from. Its oldest
                // entry supplies the numbers the shared row starts with.
                typename K::Cell* first = entriesOf(w, k).front().get();
                for (int f = 0; f < K::valueCount; ++f) w->shared[kind][f] = K::value(first, f);
            });
            bindShared(w, kind);
        } else {
            bindEntry(w, kind, 0);
            tkSetMixedState(kSteadyPointDialog, c.list, 0);
        }
    } else {
        tkEnableControl(kSteadyPointDialog, c.add);
        enableValues(kind, false);
        tkDisableControl(kSteadyPointDialog, c.remove);
        // The first cell has no entries but another selected cell does. The edits open on zeros,
        // so values can still be given to the entries the other cells have.
        if (w->listMixed[kind]) {
            for (double& v : w->shared[kind]) v = 0.0;
            enableValues(kind, true);
            tkEnableControl(kSteadyPointDialog, c.list);
            tkDisableControl(kSteadyPointDialog, c.add);
            tkDisableControl(kSteadyPointDialog, c.remove);
            bindShared(w, kind);
        } else {
            tkDisableControl(kSteadyPointDialog, c.list);
        }
    }
    // The list writes the picked row into the work record. The selection is bound before the rows
    // are filled in.
    tkBindSelection(kSteadyPointDialog, c.list, &w->selected[kind]);
    mfiFillBCEntryList(kSteadyPointDialog, c.list, w->count[kind], kind);
}

// Adds an entry to the work record's copy and turns the edits to it. The grid's own records stay
// as they are until the dialog is accepted.
void onAdd(SteadyBCWork* w, int kind) {
    const int newCount = w->count[kind] + 1;
    bool added = false;
    const int list = kControls[kind].list;
    switch (kind) {
        case 0: added = mfiAddRiverEntry(kSteadyPointDialog, list, &w->rivers, newCount, &w->selected[0]); break;
        case 1: added = mfiAddDrainEntry(kSteadyPointDialog, list, &w->drains, newCount, &w->selected[1]); break;
        case 2: added = mfiAddGeneralHeadEntry(kSteadyPointDialog, list, &w->generalHeads, newCount, &w->selected[2]); break;
        default: added = mfiAddWellEntry(kSteadyPointDialog, list, &w->wells, newCount, &w->selected[3]); break;
    }
    // The count moves on after a successful add, so it keeps matching the length of the entry
    // list.
    if (!added) return;
    w->count[kind] = newCount;
    // The first entry wakes the controls that setUpKind or onDelete had disabled for an empty
    // list.
    if (newCount == 1) {
        enableValues(kind, true);
        tkEnableControl(kSteadyPointDialog, kControls[kind].remove);
        tkEnableControl(kSteadyPointDialog, list);
    }
    bindEntry(w, kind, newCount - 1);
}

void onDelete(SteadyBCWork* w, int kind) {
    if (w->count[kind] < 1) return;
    const int newCount = w->count[kind] - 1;
    const int list = kControls[kind].list;
    switch (kind) {
        case 0: mfiDeleteRiverEntry(kSteadyPointDialog, list, &w->rivers, newCount, &w->selected[0]); break;
        case 1: mfiDeleteDrainEntry(kSteadyPointDialog, list, &w->drains, newCount, &w->selected[1]); break;
        case 2: mfiDeleteGeneralHeadEntry(kSteadyPointDialog, list, &w->generalHeads, newCount, &w->selected[2]); break;
        default: mfiDeleteWellEntry(kSteadyPointDialog, list, &w->wells, newCount, &w->selected[3]); break;
    }
    w->count[kind] = newCount;
    if (newCount == 0) {
        enableValues(kind, false);
        tkDisableControl(kSteadyPointDialog, kControls[kind].remove);
        tkDisableControl(kSteadyPointDialog, list);
    } else {
        // The edits still point into the erased entry, so they are bound at once to the one now
        // under the selection.
        bindEntry(w, kind, w->selected[kind]);
    }
}

// Follows the picked row and, when the cells' lists differ, also settles whether the differing
// lists are kept or replaced by the first cell's.
void onPick(SteadyBCWork* w, int kind) {
    const KindControls& c = kControls[kind];
    std::int32_t at = w->selected[kind];
    // The control's answer is taken when it reports success and the row lies in the list.
    // Otherwise the stored row stays, and the next line resets it if it is out of range.
    if (tkGetSelection(kSteadyPointDialog, c.list, &at) == 1 && at >= 0 && at < w->count[kind]) w->selected[kind] = at;
    if (w->selected[kind] < 0 || w->selected[kind] >= w->count[kind]) w->selected[kind] = 0;
    int mark = 0;
    if (w->listMixed[kind]) tkIsMixedState(kSteadyPointDialog, c.list, &mark);
    // The list still carries its mixed mark, so the edits work on the shared row. The number of
    // entries may not change, since each cell keeps its own.
    if (w->listMixed[kind] && mark) {
        bindShared(w, kind);
        for (int f = 0; f < kValueCount[kind]; ++f) tkSetMixedState(kSteadyPointDialog, c.edits[f], 1);
        tkDisableControl(kSteadyPointDialog, c.add);
        tkDisableControl(kSteadyPointDialog, c.remove);
        tkRequestRedraw(kSteadyPointDialog);
        return;
    }
    if (w->count[kind] > 0) bindEntry(w, kind, w->selected[kind]);
    if (!w->listMixed[kind]) return;
    // The first cell's list now stands for every selected cell.
    for (int f = 0; f < kValueCount[kind]; ++f) tkSetMixedState(kSteadyPointDialog, c.edits[f], 0);
    tkEnableControl(kSteadyPointDialog, c.add);
    tkEnableControl(kSteadyPointDialog, c.remove);
    // The first cell's list is empty, so accepting now would clear this kind from all selected
    // cells. Add stays on to start a new list.
    if (w->count[kind] == 0) {
        enableValues(kind, false);
        tkDisableControl(kSteadyPointDialog, c.list);
        tkDisableControl(kSteadyPointDialog, c.remove);
    }
    tkRequestRedraw(kSteadyPointDialog);
}

// ---- Commit -------------------------------------------------------------------------------

struct Marks {
    // A mark that is set at OK says the control was still mixed, so its number is not one to write
    // to all cells. The defaults of false mean a uniform value, which is written.
    bool list[4] = {};
    bool value[4][3] = {};
};

// Rebuilding a cell's list takes its records out of every period so that
// the periods keep listing the same records; the values go to the first.
template <typename K>
void rebuild(StressPeriod* sp, GridCell* cell, const std::vector<std::unique_ptr<typename K::Cell>>& entries,
             int count) {
    // The null period reaches the records of every period, so the cell starts empty of this kind
    // before the entries go in.
    mfRemoveCellBCs(nullptr, cell, K::code);
    // Adding oldest first puts the newest at the head: entries A, B, C end up stored as C, B, A,
    // and the next gathering reverses them to A, B, C again.
    for (int p = 0; p < count; ++p) {
        typename K::Cell* e = entries[static_cast<std::size_t>(p)].get();
        const double* v[3] = {&K::value(e, 0), K::valueCount > 1 ? &K::value(e, 1) : nullptr,
                              K::valueCount > 2 ? &K::value(e, 2) : nullptr};
        mfSetCellBCValues(sp, cell, K::code, v[0], v[1], v[2], p + 1);
    }
}

// Writes one kind to one cell. A single cell is rebuilt from the entries, while with several cells
// the route depends on what differed at the start and what is still marked as mixed.
template <typename K>
void commitKind(SteadyBCWork* w, StressPeriod* sp, GridCell* cell, bool several, const Marks& marks) {
    const int kind = K::code;
    const int count = w->count[kind];
    auto& entries = entriesOf(w, K{});
    if (!several) {
        rebuild<K>(sp, cell, entries, count);
        return;
    }
    // The cells had equal counts and no entry is left, so the kind is cleared from this cell.
    if (count == 0 && !w->listMixed[kind]) {
        mfRemoveCellBCs(nullptr, cell, kind);
        return;
    }
    // The lists were left mixed, so each cell keeps its own entries. Values still marked go in as
    // null, and the others carry the shared number: typing 5 in the first field and leaving the
    // rest passes the 5 and two nulls for a river.
    if (w->listMixed[kind] && marks.list[kind]) {
        const double* v[3] = {};
        for (int f = 0; f < K::valueCount; ++f) v[f] = marks.value[kind][f] ? nullptr : &w->shared[kind][f];
        mfSetAllCellBCValues(sp, cell, kind, v[0], v[1], v[2]);
        return;
    }
    // The mixed mark was removed by picking a row, so the first cell's list replaces the one in
    // this cell.
    if (w->listMixed[kind]) {
        rebuild<K>(sp, cell, entries, count);
        return;
    }
    const int initial = w->initialCount[kind];
    // With fewer entries than at the start the old records are removed and all entries are added
    // anew. From 3 to 2 both are added, while from 3 to 4 the first three are updated in place and
    // the fourth is added.
    const bool allNew = count < initial;
    if (allNew) mfRemoveCellBCs(nullptr, cell, kind);
    for (int p = 0; p < count; ++p) {
        typename K::Cell* e = entries[static_cast<std::size_t>(p)].get();
        const double* v[3] = {};
        for (int f = 0; f < K::valueCount; ++f) v[f] = marks.value[kind][f] ? nullptr : &K::value(e, f);
        // Stored records run newest first and entries oldest first, so with 3 at the start entry 0
        // goes to record 2 and entry 2 to record 0. The updates come before any addition, which
        // would put a new record at the head and shift these numbers.
        if (!allNew && p < initial)
            mfSetExistingCellBCValues(sp, cell, kind, v[0], v[1], v[2], initial - 1 - p);
        else
            mfSetCellBCValues(sp, cell, kind, v[0], v[1], v[2], p + 1);
    }
}

void commit(SteadyBCWork* w, GridCell** cells, int count, const Marks& marks) {
    // The values go into the first period of the list. Without a period nothing is written.
    StressPeriod* sp = mfStressPeriods;
    if (!sp) return;
    for (int c = 0; c < count; ++c) {
        commitKind<mfbc::RiverKind>(w, sp, cells[c], count > 1, marks);
        commitKind<mfbc::DrainKind>(w, sp, cells[c], count > 1, marks);
        commitKind<mfbc::GeneralHeadKind>(w, sp, cells[c], count > 1, marks);
        commitKind<mfbc::WellKind>(w, sp, cells[c], count > 1, marks);
    }
}

}  // namespace

// ---- Shared with the transient dialog -------------------------------------------------------

bool mfiFillBCEntryList(int window, int listControl, int count, int kind) {
    // The order follows the kind codes. The fifth name has no list in this dialog, whose kinds end
    // at wells.
    static const char* const kPrefix[5] = {"River #", "Drain #", "Gen Head #", "Well #", "Spec Head #"};
    if (kind < 0 || kind > 4) return false;
    if (count < 0) count = 0;
    // Each row is a fixed block of 255 characters, and the vector lays them end to end, which is
    // the layout the list box call takes.
    std::vector<std::array<char, 255>> rows;
    try {
        rows.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiFillBCEntryList");
        return false;
    }
    for (int n = 0; n < count; ++n) std::snprintf(rows[n].data(), 255, "%s%d", kPrefix[kind], n + 1);
    // An empty list passes null, because an empty vector has no first row to point at.
    tkFillListBox(window, listControl, count,
                  count ? reinterpret_cast<const char(*)[255]>(rows.data()->data()) : nullptr);
    return true;
}

std::int32_t mfiUnitForNewBCPackage(int kind) {
    if (kind < 0 || kind > 4) return 0;
    // For a river package 15 is tried first. If it is taken and 1 and 2 are held as well, the
    // search from 1 ends at 3. A specified head package tries 20, then 21, then searches. The
    // table is finite, so a free number is found.
    if (!unitHeld(kUnits[kind].own)) return kUnits[kind].own;
    if (!unitHeld(kUnits[kind].dialogDefault)) return kUnits[kind].dialogDefault;
    std::int32_t unit = 1;
    while (unitHeld(unit)) ++unit;
    return unit;
}

bool mfiSwitchOnBCPackage(int kind) {
    // A unit number already set is kept, so switching on a package that is on does not move it to
    // another unit.
    if (std::int32_t* unit = iunitEntry(kind); unit && *unit == 0) *unit = mfiUnitForNewBCPackage(kind);
    return createPackage(kind) == 1;
}

// Collects the selected cells that carry flow values and drops the rest without a word. The
// warning appears when none is left.
bool mfiGetSelectedFlowCells(std::vector<GridCell*>* cells, const char* caller, const char* warning) {
    GridCell** selected = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&selected, &nodes);
    bool ok = true;
    // Memory may run out while the list grows. The exception is caught here so that the two arrays
    // below are freed on that path as well.
    try {
        cells->clear();
        for (int n = 0; n < count; ++n)
            if (selected[n] && selected[n]->modelData && selected[n]->modelData->modflowValues)
                cells->push_back(selected[n]);
    } catch (const std::bad_alloc&) {
        cells->clear();
        gnOutOfMemory(caller);
        ok = false;
    }
    // The arrays handed out by the selection are this function's to free. The grid cells they
    // point to stay with the grid, so the collected pointers remain usable.
    std::free(selected);
    std::free(nodes);
    // After a memory failure the list is empty too, so ok is tested first to keep the warning from
    // following that message.
    if (ok && cells->empty()) {
        tkBeep();
        gnMessage(mkWarning, warning);
        ok = false;
    }
    return ok;
}

int mfiSteadyValueDigits(double value) {
    const double a = std::fabs(value);
    // In double arithmetic 0.1 * 0.1 lies just above 0.01, so a value of exactly 0.01 gives -3
    // here, while mfiMultiplierDigits gives 3 for it. Zero stays at 3.
    return a > 1000000.0 || (a > 1e-30 && a < 0.1 * 0.1) ? -3 : 3;
}

// The typed functions pass on to one template. The kind code and the traits must name the same
// kind, since the code picks the package and row names and the traits the entry type.
bool mfiAddRiverEntry(int window, int listControl, std::vector<std::unique_ptr<RiverCell>>* entries, int newCount,
                      std::int32_t* selected) {
    return addEntry<mfbc::RiverKind>(kBCEntryRiver, "mfiAddRiverEntry", window, listControl, entries, newCount,
                                     selected);
}
bool mfiAddDrainEntry(int window, int listControl, std::vector<std::unique_ptr<DrainCell>>* entries, int newCount,
                      std::int32_t* selected) {
    return addEntry<mfbc::DrainKind>(kBCEntryDrain, "mfiAddDrainEntry", window, listControl, entries, newCount,
                                     selected);
}
bool mfiAddGeneralHeadEntry(int window, int listControl, std::vector<std::unique_ptr<GeneralHeadCell>>* entries,
                            int newCount, std::int32_t* selected) {
    return addEntry<mfbc::GeneralHeadKind>(kBCEntryGeneralHead, "mfiAddGeneralHeadEntry", window, listControl,
                                           entries, newCount, selected);
}
bool mfiAddWellEntry(int window, int listControl, std::vector<std::unique_ptr<WellCell>>* entries, int newCount,
                     std::int32_t* selected) {
    return addEntry<mfbc::WellKind>(kBCEntryWell, "mfiAddWellEntry", window, listControl, entries, newCount,
                                    selected);
}

void mfiDeleteRiverEntry(int window, int listControl, std::vector<std::unique_ptr<RiverCell>>* entries, int newCount,
                         std::int32_t* selected) {
    deleteEntry(kBCEntryRiver, window, listControl, entries, newCount, selected);
}
void mfiDeleteDrainEntry(int window, int listControl, std::vector<std::unique_ptr<DrainCell>>* entries, int newCount,
                         std::int32_t* selected) {
    deleteEntry(kBCEntryDrain, window, listControl, entries, newCount, selected);
}
void mfiDeleteGeneralHeadEntry(int window, int listControl, std::vector<std::unique_ptr<GeneralHeadCell>>* entries,
                               int newCount, std::int32_t* selected) {
    deleteEntry(kBCEntryGeneralHead, window, listControl, entries, newCount, selected);
}
void mfiDeleteWellEntry(int window, int listControl, std::vector<std::unique_ptr<WellCell>>* entries, int newCount,
                        std::int32_t* selected) {
    deleteEntry(kBCEntryWell, window, listControl, entries, newCount, selected);
}

// ---- Gathering ------------------------------------------------------------------------------

bool mfiSetUpSteadyCellBoundaryConditionDialog(GridCell** cells, int count, SteadyBCWork* work) {
    *work = SteadyBCWork{};
    // The work record was reset just before, so an empty selection counts as success with nothing
    // to show.
    if (!cells || count < 1) return true;
    StressPeriod* sp = mfStressPeriods;
    std::vector<CellBCValues> values;
    bool present[4] = {};
    try {
        values.resize(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c) mfGetCellBCValues(sp, cells[c], &values[static_cast<std::size_t>(c)]);
        for (int kind = 0; kind < 4; ++kind) {
            const int n = kValueCount[kind];
            for (int c = 0; c < count; ++c) {
                const CellBCValues& vc = values[static_cast<std::size_t>(c)];
                if (countOf(vc, kind) > 0) present[kind] = true;
                // Each cell is compared with all earlier ones, so a difference is found wherever
                // in the selection it lies.
                for (int e = 0; e < c; ++e) {
                    const CellBCValues& ve = values[static_cast<std::size_t>(e)];
                    // Lists of different lengths cannot be paired entry by entry, so every value
                    // of the kind is marked as mixed and the numbers are not compared.
                    if (countOf(vc, kind) != countOf(ve, kind)) {
                        work->listMixed[kind] = 1;
                        for (int f = 0; f < n; ++f) work->valueMixed[kind][f] = 1;
                        continue;
                    }
                    const std::vector<double>& a = valuesOf(vc, kind);
                    const std::vector<double>& b = valuesOf(ve, kind);
                    // The remainder gives the value's place within its entry: for rivers position
                    // 4 is 4 % 3 = 1, the second value of the second entry. One difference in any
                    // entry marks that value for the whole kind.
                    for (std::size_t at = 0; at < a.size() && at < b.size(); ++at)
                        if (a[at] != b[at]) work->valueMixed[kind][at % static_cast<std::size_t>(n)] = 1;
                }
            }
            // The first cell's entries, oldest first.
            if (count == 1 || present[kind]) {
                const CellBCValues& first = values[0];
                // This can be 0 when another cell has entries and the first has none. The count is
                // then 0 with listMixed set, the case setUpKind opens on zeros.
                const int have = countOf(first, kind);
                const std::vector<double>& v = valuesOf(first, kind);
                withEntryKind(kind, [&](auto k) {
                    using K = decltype(k);
                    auto& entries = entriesOf(work, k);
                    entries.reserve(static_cast<std::size_t>(have));
                    for (int p = 0; p < have; ++p) {
                        auto entry = std::make_unique<typename K::Cell>();
                        *entry = typename K::Cell{};
                        // Reads the entries from the end: with 3 rivers, p = 0 starts at position
                        // 6, the oldest entry, and p = 2 at position 0, the newest.
                        const std::size_t at = static_cast<std::size_t>(have - 1 - p) * K::valueCount;
                        for (int f = 0; f < K::valueCount; ++f) K::value(entry.get(), f) = v[at + f];
                        entries.push_back(std::move(entry));
                    }
                });
                work->count[kind] = have;
            }
        }
    } catch (const std::bad_alloc&) {
        *work = SteadyBCWork{};
        gnOutOfMemory("mfiSetUpSteadyCellBoundaryConditionDialog");
        return false;
    }
    for (int kind = 0; kind < 4; ++kind) {
        const KindControls& c = kControls[kind];
        if (count == 1) {
            tkSetMixedState(kSteadyPointDialog, c.list, 0);
            for (int f = 0; f < kValueCount[kind]; ++f) tkSetMixedState(kSteadyPointDialog, c.edits[f], 0);
            continue;
        }
        // A differing list marks its edits as well, so a value shows as mixed even though the edit
        // holds a number.
        tkSetMixedState(kSteadyPointDialog, c.list, work->listMixed[kind] ? 1 : 0);
        for (int f = 0; f < kValueCount[kind]; ++f)
            tkSetMixedState(kSteadyPointDialog, c.edits[f], work->listMixed[kind] || work->valueMixed[kind][f] ? 1 : 0);
        enableValues(kind, present[kind]);
    }
    return true;
}

// ---- The dialog -----------------------------------------------------------------------------

void mfSteadyCellBoundaryConditionDialog() {
    // The cell pointers are held for the whole life of the dialog and used again by commit.
    std::vector<GridCell*> cells;
    if (!mfiGetSelectedFlowCells(&cells, "mfSteadyCellBoundaryConditionDialog")) return;
    const int count = static_cast<int>(cells.size());
    // The window is fetched before the gathering, because the gathering already sets mixed marks
    // on its controls. For the same reason it has to be closed if the gathering fails.
    tkFindWindow(kSteadyPointDialog, 1, 1);
    SteadyBCWork work;
    if (!mfiSetUpSteadyCellBoundaryConditionDialog(cells.data(), count, &work)) {
        tkCloseWindow(kSteadyPointDialog);
        return;
    }
    // The counts are noted before any add or delete. commitKind compares against them to tell
    // records to update from entries to add.
    for (int kind = 0; kind < 4; ++kind) work.initialCount[kind] = work.count[kind];
    for (int kind = 0; kind < 4; ++kind) setUpKind(&work, kind);

    // While the dialog runs, all changes go to the work record, so leaving it without OK keeps the
    // cells' records as they were.
    const bool ok = tkRunDialog(kSteadyPointDialog, [&](int code) {
        for (int kind = 0; kind < 4; ++kind) {
            const KindControls& c = kControls[kind];
            if (code == c.add) onAdd(&work, kind);
            else if (code == c.remove) onDelete(&work, kind);
            else if (code == c.list) onPick(&work, kind);
        }
    });
    if (ok) {
        // The marks live in the controls, so they are read while the window is still open.
        Marks marks;
        for (int kind = 0; kind < 4; ++kind) {
            const KindControls& c = kControls[kind];
            int mark = 0;
            // A mark is asked for where the gathering found a difference. Elsewhere it stays
            // false, and the value is written to every cell.
            if (work.listMixed[kind] && tkIsMixedState(kSteadyPointDialog, c.list, &mark) == 0) marks.list[kind] = mark != 0;
            for (int f = 0; f < kValueCount[kind]; ++f) {
                mark = 0;
                if (work.valueMixed[kind][f] && tkIsMixedState(kSteadyPointDialog, c.edits[f], &mark) == 0)
                    marks.value[kind][f] = mark != 0;
            }
        }
        commit(&work, cells.data(), count, marks);
    }
    // The dialog goes before the copies its edits are bound to.
    tkCloseWindow(kSteadyPointDialog);
}
