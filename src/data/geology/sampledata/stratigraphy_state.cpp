// The state and the non-drawing work of the stratigraphy-from-samples tools:
// what the tools keep between runs, the range-set and contact-line edits,
// their application to every hole and the backup a cancelled run returns to.
#include "data/geology/sampledata/stratigraphy_state.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "data/common/selection_hooks.h"
#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_data.h"
#include "data/geology/sampledata/range_sets.h"
#include "data/geology/sampledata/soil_polygons.h"
#include "data/geology/sampledata/stratigraphy.h"
#include "foundation/messages.h"

// Holds the state of the stratigraphy tools and does their work on the global lists of boreholes
// and range sets. Edits to range sets keep the list, its count, the current set with its position,
// and the holes' rangeSet pointers in step. bhiApplyStratigraphy reads the data sets once, filters
// each hole's samples and passes them to the 1D or 2D builder. A backup has to be taken before the
// run it protects, and is then either restored, which moves its contents back, or freed.
BhStratigraphyState bhStratigraphy;

void bhiCopyFilterOptions(FilterOptions* destination, FilterOptions* source, int reset) {
    if (!destination || !source) return;
    // A reset writes the defaults into the source as well, so both records end up equal.
    if (reset) *source = bhDefaultFilterOptions();
    *destination = *source;
}

void bhiSwitchClassificationMode(int mode) {
    BhStratigraphyState& s = bhStratigraphy;
    // Any value but bhc2D counts as bhc1D, which keeps the index into saved within its two modes.
    mode = mode == bhc2D ? bhc2D : bhc1D;
    // Without this return, the current settings would be parked and reloaded for nothing.
    if (mode == s.mode) return;
    s.saved[s.mode] = s.current;
    s.current = s.saved[mode];
    s.mode = mode;
}

namespace {

void giveHolesWithout(RangeSet* to) {
    for (Borehole* b = boreholeList; b; b = b->next)
        if (b->sampleCount > 0 && !b->rangeSet) b->rangeSet = to;
}

// Gives -1 for a data set not in the list, null included; nth turns that -1 back into null.
int indexOf(const DataSetList& list, const DataSet* d) {
    int i = 0;
    for (const DataSet* x = list.first; x; x = x->next, ++i)
        if (x == d) return i;
    return -1;
}

DataSet* nth(const DataSetList& list, int n) {
    DataSet* d = list.first;
    for (int i = 0; d && i < n; ++i) d = d->next;
    return n >= 0 ? d : nullptr;
}

}  // namespace

// Holes that already have a range set keep it. Restored holes arrive without one, so this is also
// how they get a set again.
void bhiAssignFirstRangeSet() {
    if (bhRangeSetList) giveHolesWithout(bhRangeSetList);
}

RangeSet* bhiAddRangeSet() {
    RangeSet* set = bhiNewRangeSet();
    if (!set) return nullptr;
    // The counter moves only after the set was created, and it does not go back on deletion, so
    // later sets get fresh numbers.
    std::snprintf(set->name, sizeof set->name, "Range Set %d", bhRangeSetNameCounter++);
    const bool first = bhRangeSetList == nullptr;
    set->next = bhRangeSetList;
    bhRangeSetList = set;
    ++bhRangeSetCount;
    // The first set becomes current and goes to every hole with samples. Later sets change neither
    // the current set nor any hole.
    if (first) {
        bhCurrentRangeSet = set;
        for (Borehole* b = boreholeList; b; b = b->next)
            if (b->sampleCount > 0) b->rangeSet = set;
    }
    // A new set goes in at the head and shifts the others: a current set at position 0 is now at
    // 1.
    bhCurrentRangeSetPosition = std::max(0, bhiRangeSetPosition(bhCurrentRangeSet));
    return set;
}

void bhiDeleteCurrentRangeSet() {
    RangeSet* gone = bhCurrentRangeSet;
    if (!gone) return;
    // Walks with a pointer to the link itself, so removing the head needs no special case; before
    // remembers the neighbour that takes over.
    RangeSet* before = nullptr;
    RangeSet** link = &bhRangeSetList;
    while (*link && *link != gone) {
        before = *link;
        link = &(*link)->next;
    }
    if (!*link) return;
    *link = gone->next;
    --bhRangeSetCount;
    // The set before takes over, or the one after if the head goes. In A, B, C, deleting B selects
    // A and deleting A selects B. Deleting the only set leaves null.
    RangeSet* next = before ? before : gone->next;
    // Holes are moved off the set before it is deleted, otherwise their pointers would dangle.
    for (Borehole* b = boreholeList; b; b = b->next)
        if (b->rangeSet == gone) b->rangeSet = next;
    bhCurrentRangeSet = next;
    bhCurrentRangeSetPosition = next ? bhiRangeSetPosition(next) : 0;
    delete gone;
}

bool bhiAddContactLine(RangeSet* set, double value) {
    if (!set) return false;
    // The new line gets the id one above the largest in use here: with default 1 and line
    // materials 2 and 5 it is 6. The test against 2147483647 keeps the addition from overflowing.
    int largest = mlDefaultListMaterial ? mlDefaultListMaterial->id : 0;
    for (const Material* m : set->materials)
        if (m) largest = std::max(largest, m->id);
    std::uint8_t created = 0;
    Material* material = largest < 2147483647 ? mlGetMaterialById(largest + 1, &created) : nullptr;
    if (!material) return false;
    try {
        set->values.push_back(value);
        set->materials.push_back(material);
    } catch (const std::bad_alloc&) {
        // lineCount still has the old length, so this drops a value whose material could not be
        // stored and keeps the two arrays equally long.
        set->values.resize(static_cast<std::size_t>(set->lineCount));
        gnOutOfMemory("bhSampleDataToStratigraphy");
        return false;
    }
    set->lineCount = static_cast<std::int32_t>(set->values.size());
    set->currentLine = set->lineCount - 1;
    // The new line was appended at the end, while bhiClassifyByRangeSet relies on ascending lines.
    bhiSortRangeSet(set);
    return true;
}

void bhiDeleteContactLine(RangeSet* set) {
    if (!set || set->lineCount <= 0) return;
    // The stored index is clamped so that a stale one still erases an existing line. The same
    // position leaves both arrays, since a value and its material belong together.
    const int at = std::clamp(set->currentLine, 0, set->lineCount - 1);
    set->values.erase(set->values.begin() + at);
    set->materials.erase(set->materials.begin() + at);
    set->lineCount = static_cast<std::int32_t>(set->values.size());
    if (set->lineCount == 0) {
        std::vector<double>().swap(set->values);
        std::vector<Material*>().swap(set->materials);
    }
    // The last remaining line becomes current, or 0 when none is left.
    set->currentLine = set->lineCount > 0 ? set->lineCount - 1 : 0;
}

bool bhiApplyStratigraphy(int mode, const FilterOptions& options, const DataSet* values, const DataSet* x,
                          const DataSet* y) {
    try {
        // Values are read once for all holes and sliced per hole below, instead of reading the
        // data set again for each hole.
        std::vector<float> all, allX, allY;
        if (mode == bhc2D) {
            if (x && !bhiReadAllBoreholeValues(x, allX)) return false;
            if (y && !bhiReadAllBoreholeValues(y, allY)) return false;
        } else if (values && !bhiReadAllBoreholeValues(values, all)) {
            return false;
        }
        std::vector<double> v, e, xs, ys, fv, fe;
        for (Borehole* b = boreholeList; b; b = b->next) {
            if (b->sampleCount <= 0) continue;
            // Refilled for every hole; its length n sets the length of the value arrays too.
            e.clear();
            for (int i = 0; i < b->sampleCount && i < static_cast<int>(b->samplePoints.size()); ++i)
                e.push_back(b->samplePoints[static_cast<std::size_t>(i)].z);
            const int n = static_cast<int>(e.size());
            Borehole* hole = b;
            int k = 0;
            if (mode == bhc2D) {
                // The 2D mode needs both data sets; with one missing the contacts stay unchanged.
                if (!x || !y) continue;
                bhiSliceBoreholeValues(b, allX, xs);
                bhiSliceBoreholeValues(b, allY, ys);
                // A short slice is padded with zeros and a long one cut, because the filter reads
                // n entries from both arrays.
                xs.resize(static_cast<std::size_t>(n), 0.0);
                ys.resize(static_cast<std::size_t>(n), 0.0);
                // X and Y are filtered as one profile: the same windows.
                if (!bhNewFilter(xs.data(), ys.data(), n, fv, fe, &k, options, 0)) return false;
                if (!bhiCreateStratigraphyFrom2DChart(&hole, fv.data(), fe.data(), k, options)) return false;
            } else {
                bhiSliceBoreholeValues(b, all, v);
                v.resize(static_cast<std::size_t>(n), 0.0);
                // keepEnds is 1, so the first and last samples are not averaged or skipped.
                if (!bhNewFilter(v.data(), e.data(), n, fv, fe, &k, options, 1)) return false;
                if (!bhiCreateStratigraphyFromBreaklines(&hole, fv.data(), fe.data(), k)) return false;
            }
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhSampleDataToStratigraphy");
        return false;
    }
    return true;
}

bool bhiTakeStratigraphyBackup(BhStratigraphyBackup* backup) {
    *backup = BhStratigraphyBackup{};
    fnInitFunctionList(&backup->dataSets);
    if (!bhCopyBoreholeList(&backup->holes, boreholeList, &backup->dataSets, &boreholeDataSets)) {
        // A copy that failed midway may have left holes or data sets behind, so both lists are
        // freed.
        bhFreeBoreholeList(&backup->holes, &backup->dataSets);
        return false;
    }
    // The live pointers refer to the live list, so they are carried over by position: if the third
    // data set is active, the third copy becomes active.
    backup->dataSets.active = nth(backup->dataSets, indexOf(boreholeDataSets, boreholeDataSets.active));
    backup->dataSets.mapped = nth(backup->dataSets, indexOf(boreholeDataSets, boreholeDataSets.mapped));
    // A copy points at no range set: those of the backup are copies too.
    for (Borehole* b = backup->holes; b; b = b->next) b->rangeSet = nullptr;
    if (bhRangeSetList && !bhiCopyRangeList(&backup->rangeSets, bhRangeSetList, &backup->current)) {
        // Without its range sets the backup would be incomplete, so the copied holes go as well.
        bhFreeBoreholeList(&backup->holes, &backup->dataSets);
        return false;
    }
    backup->count = bhRangeSetCount;
    backup->position = bhCurrentRangeSetPosition;
    backup->nameCounter = bhRangeSetNameCounter;
    return true;
}

void bhiRestoreStratigraphyBackup(BhStratigraphyBackup* backup) {
    daForgetBoreholes();
    bhFreeBoreholeList(&boreholeList, &boreholeDataSets);
    // Ownership moves from the backup to the globals. The backup is emptied afterwards so that
    // freeing it later cannot free the live lists; it can be restored only once.
    boreholeList = backup->holes;
    // The copied data sets own their files: they move in whole.
    boreholeDataSets = backup->dataSets;
    bhiFreeRangeList(&bhRangeSetList);
    bhRangeSetList = backup->rangeSets;
    bhCurrentRangeSet = backup->current;
    bhRangeSetCount = backup->count;
    bhCurrentRangeSetPosition = backup->position;
    bhRangeSetNameCounter = backup->nameCounter;
    *backup = BhStratigraphyBackup{};
    // Comes last because it works from the restored holes and data sets.
    bhFillCurrentSampleDataScalarArrays(boreholeList);
}

// For a backup that is no longer needed. Emptying the record afterwards leaves no pointer to freed
// lists.
void bhiFreeStratigraphyBackup(BhStratigraphyBackup* backup) {
    bhFreeBoreholeList(&backup->holes, &backup->dataSets);
    bhiFreeRangeList(&backup->rangeSets);
    *backup = BhStratigraphyBackup{};
}
