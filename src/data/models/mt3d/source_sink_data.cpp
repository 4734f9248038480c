/*
 * Keeps the point source/sink records and the areal concentration arrays that hang on each stress
 * period of the mfStressPeriods chain: it adds, sets, copies, resizes and frees them. Point edits
 * go through pointIndex, a cache of list positions that is verified before use; when the lists do
 * not line up, the code walks them directly. Code that changes records without maintaining the
 * index must call mtiInvalidatePointIndex, since the index holds raw pointers and counts.
 * Concentration arrays have mtSpeciesArrayCount entries, so after that count changes
 * mtResizePointSourceSinkCells has to run before other record operations.
 */
#include "data/models/mt3d/source_sink_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "data/grid/grid.h"
#include "foundation/messages.h"

namespace {

// Where each (cell, type) pair sits in the period lists. Every period holds
// the same pairs in the same order, so one position serves all periods;
// each period keeps its records by position (its tail is the last) and the
// number of positions whose record differs from its predecessor's, which
// decides its use-previous flag without comparing whole lists. The index is
// checked against the period chain and list ends on every use and rebuilt
// when they moved; edits inside a list made elsewhere invalidate it.
struct PairKey {
    const GridCell* cell;
    int type;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<const void*>()(k.cell) * 31u + static_cast<std::size_t>(k.type);
    }
};

// records[p][pos] is the record at list position pos in periods[p], and differing[p] counts the
// positions where it differs from records[p - 1][pos]; differing[0] stays 0. The pointers are
// borrowed: the period lists own the records.
struct PointIndex {
    bool built = false;
    // False when the lists break the same-pairs rule; the operations then
    // walk the lists as they stand.
    bool usable = false;
    std::size_t speciesCount = 0;
    std::vector<StressPeriod*> periods;
    std::vector<std::vector<PointSourceSinkCell*>> records;
    std::unordered_map<PairKey, std::size_t, PairHash> positions;
    std::vector<std::size_t> differing;
};

PointIndex pointIndex;
// Species arrays per period as of the last complete mtResetArealSourceSinkArrays; 1 until then.
int arealCount = 1;

// Exact comparison of the type and the first n concentrations; both arrays must hold at least n
// values. Cells are not compared, as callers pair the records by position.
bool recordsDiffer(const PointSourceSinkCell* a, const PointSourceSinkCell* b, std::size_t n) {
    if (a->type != b->type) return true;
    for (std::size_t s = 0; s < n; ++s)
        if (a->concentrations[s] != b->concentrations[s]) return true;
    return false;
}

// Looks only at the chain and at the first and last record of each list, so the cost grows with
// the periods and not with the records.
bool indexCurrent(std::size_t n) {
    PointIndex& x = pointIndex;
    if (!x.built || x.speciesCount != n) return false;
    std::size_t p = 0;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
        if (p >= x.periods.size() || x.periods[p] != period) return false;
        const std::vector<PointSourceSinkCell*>& r = x.records[p];
        if (r.empty() ? period->transportPoints != nullptr
                      : period->transportPoints != r.front() || r.back()->next != nullptr)
            return false;
    }
    return p == x.periods.size();
}

// Takes the first period's list as the reference for positions. A repeated pair, another length or
// order, or a missing concentration array leaves the index built but not usable, so unchanged
// lists are not scanned again on each call.
void rebuildIndex(std::size_t n) {
    PointIndex& x = pointIndex;
    x = PointIndex();
    x.built = true;
    x.usable = true;
    x.speciesCount = n;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next) {
        x.periods.push_back(period);
        x.records.emplace_back();
        for (PointSourceSinkCell* e = period->transportPoints; e; e = e->next) x.records.back().push_back(e);
    }
    if (x.periods.empty()) return;
    const std::vector<PointSourceSinkCell*>& first = x.records.front();
    for (std::size_t pos = 0; pos < first.size(); ++pos)
        if (!x.positions.emplace(PairKey{first[pos]->cell, first[pos]->type}, pos).second) x.usable = false;
    x.differing.assign(x.periods.size(), 0);
    for (std::size_t p = 0; p < x.periods.size() && x.usable; ++p) {
        const std::vector<PointSourceSinkCell*>& r = x.records[p];
        if (r.size() != first.size()) {
            x.usable = false;
            break;
        }
        for (std::size_t pos = 0; pos < r.size(); ++pos) {
            if (r[pos]->cell != first[pos]->cell || r[pos]->type != first[pos]->type || !r[pos]->concentrations) {
                x.usable = false;
                break;
            }
            if (p > 0 && recordsDiffer(x.records[p - 1][pos], r[pos], n)) ++x.differing[p];
        }
    }
}

// Returns the one global index, so references to it stay valid after a rebuild, while iterators
// into its map do not.
PointIndex& currentIndex(std::size_t n) {
    if (!indexCurrent(n)) rebuildIndex(n);
    return pointIndex;
}

PointSourceSinkCell* findRecord(StressPeriod* period, const GridCell* cell, int type) {
    for (PointSourceSinkCell* e = period->transportPoints; e; e = e->next)
        if (e->cell == cell && e->type == type) return e;
    return nullptr;
}

// The concentrations come from calloc and the record from new, so each has its own release; free
// accepts a null array.
void freeRecord(PointSourceSinkCell* e) {
    std::free(e->concentrations);
    delete e;
}

// The period's position in the chain, -1 when it is not in it.
long periodOrdinal(const PointIndex& x, const StressPeriod* period) {
    const auto at = std::find(x.periods.begin(), x.periods.end(), period);
    return at == x.periods.end() ? -1 : at - x.periods.begin();
}

// Copies the values into a record and keeps the differing counts of its
// period and of the next one.
void storeValues(PointIndex& x, std::size_t p, std::size_t pos, std::size_t n, std::size_t count,
                 const double* (*valueAt)(std::size_t, const void*), const void* source) {
    PointSourceSinkCell* e = x.records[p][pos];
    // Both comparisons must precede the write below, since they describe the counts as they stand.
    const bool hadPrev = p > 0 && recordsDiffer(x.records[p - 1][pos], e, n);
    const bool hadNext = p + 1 < x.records.size() && recordsDiffer(e, x.records[p + 1][pos], n);
    // Values past n are dropped, and a count below n leaves the remaining species as they were.
    for (std::size_t s = 0; s < count && s < n; ++s) e->concentrations[s] = *valueAt(s, source);
    if (p > 0) {
        const bool nowPrev = recordsDiffer(x.records[p - 1][pos], e, n);
        // With a count of 3, a record that used to differ and now matches gives 3 - 1 + 0 = 2.
        // Subtracting first cannot go below zero, because a differing record is already in the
        // count.
        x.differing[p] = x.differing[p] - hadPrev + nowPrev;
    }
    if (p + 1 < x.records.size()) {
        const bool nowNext = recordsDiffer(e, x.records[p + 1][pos], n);
        x.differing[p + 1] = x.differing[p + 1] - hadNext + nowNext;
    }
}

struct PeriodValues {
    const double* const* values;
    std::size_t period;
};
// Values of a single period: species 2 is values[0][2].
const double* fromFirstArray(std::size_t s, const void* source) {
    return &static_cast<const PeriodValues*>(source)->values[0][s];
}
// A table by species and then period: species 2 in period 3 is values[2][3].
const double* fromTable(std::size_t s, const void* source) {
    const auto* v = static_cast<const PeriodValues*>(source);
    return &v->values[s][v->period];
}

// The values of one period on the plain path, when the lists break the
// same-pairs rule.
bool setPlain(StressPeriod* period, GridCell* cell, int type, std::size_t count, const double* (*valueAt)(std::size_t, const void*),
              const void* source) {
    PointSourceSinkCell* e = findRecord(period, cell, type);
    if (!e) {
        // Adding links a zeroed record into every period but only reports success, so the record
        // is looked up again afterwards.
        if (!mtiAddPointSourceSinkCell(cell, type)) return false;
        e = findRecord(period, cell, type);
        if (!e) return false;
    }
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    for (std::size_t s = 0; s < count && s < n; ++s) e->concentrations[s] = *valueAt(s, source);
    mtiUpdatePointUsePrevious(period->prev, period);
    return true;
}

}  // namespace

void mtiInvalidatePointIndex() { pointIndex = PointIndex(); }

// ---- Hooks of the stress periods --------------------------------------------------------

void mtFreePointSourceSinkCells(StressPeriod* period) {
    if (!period) return;
    // The index points at these records, so it is dropped before the first one goes.
    if (period->transportPoints) mtiInvalidatePointIndex();
    while (PointSourceSinkCell* e = period->transportPoints) {
        period->transportPoints = e->next;
        freeRecord(e);
    }
}

void mtFreeAllPointSourceSinkCells() {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) mtFreePointSourceSinkCells(p);
}

// Deep copy in list order, owned by the caller. Null means an empty list, a null period or
// exhausted memory; in the last case gnOutOfMemory has been called.
PointSourceSinkCell* mtCopyPointSourceSinkCells(const StressPeriod* period) {
    if (!period) return nullptr;
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    PointSourceSinkCell* copy = nullptr;
    PointSourceSinkCell** tail = &copy;
    for (const PointSourceSinkCell* e = period->transportPoints; e; e = e->next) {
        auto* made = new (std::nothrow) PointSourceSinkCell{nullptr, e->cell, e->type, nullptr};
        if (made) made->concentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
        if (!made || !made->concentrations) {
            delete made;
            while (copy) {
                PointSourceSinkCell* next = copy->next;
                freeRecord(copy);
                copy = next;
            }
            gnOutOfMemory("mtCopyPointSourceSinkCells");
            return nullptr;
        }
        // Every record holds one concentration per mobile species, at least one.
        if (e->concentrations) std::memcpy(made->concentrations, e->concentrations, n * sizeof(double));
        *tail = made;
        tail = &made->next;
    }
    return copy;
}

// Replaces the point records and areal arrays of target with copies from source. A null source
// empties the point list but leaves the areal arrays alone.
void mtCopySPSourceSink(const StressPeriod* source, StressPeriod* target) {
    if (!target) return;
    // The copy is made first: a period may be its own source.
    PointSourceSinkCell* copy = mtCopyPointSourceSinkCells(source);
    mtFreePointSourceSinkCells(target);
    target->transportPoints = copy;
    mtCopyArealSourceSink(source, target);
}

void mtiFreeArealSourceSink() {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        for (ArrayControl& a : p->crchArrays) mfFreeArrayValues(&a);
        for (ArrayControl& a : p->cevtArrays) mfFreeArrayValues(&a);
        p->crchArrays.clear();
        p->cevtArrays.clear();
    }
}

void mtFreeSourceSink() {
    mtFreeAllPointSourceSinkCells();
    mtiFreeArealSourceSink();
    delete mtSourceSink;
    mtSourceSink = nullptr;
}

// ---- Point sources and sinks ------------------------------------------------------------

bool mtiAddPointSourceSinkCell(GridCell* cell, int type) {
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    // One zeroed record is made per period, so that all lists keep the same pairs in the same
    // order. Nothing is linked until every allocation has succeeded, so a failed allocation leaves
    // the lists unchanged.
    std::vector<PointSourceSinkCell*> made;
    bool ok = true;
    try {
        for (StressPeriod* p = mfStressPeriods; p && ok; p = p->next) {
            auto* e = new (std::nothrow) PointSourceSinkCell{nullptr, cell, type, nullptr};
            if (e) e->concentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
            if (e && !e->concentrations) {
                delete e;
                e = nullptr;
            }
            if (e) made.push_back(e);
            ok = e != nullptr;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Asked before linking: afterwards the tails held in the index would no longer match the
    // lists.
    const bool indexed = indexCurrent(n) && pointIndex.usable;
    if (ok && indexed) {
        try {
            const std::size_t at = pointIndex.records.empty() ? 0 : pointIndex.records[0].size();
            if (!pointIndex.positions.emplace(PairKey{cell, type}, at).second) mtiInvalidatePointIndex();
            // Room is made before any record is linked, growing geometrically.
            for (std::vector<PointSourceSinkCell*>& r : pointIndex.records)
                if (r.size() == r.capacity()) r.reserve(2 * r.size() + 16);
        } catch (const std::bad_alloc&) {
            mtiInvalidatePointIndex();
        }
    }
    if (!ok) {
        for (PointSourceSinkCell* e : made) freeRecord(e);
        gnOutOfMemory("mtiAddPointSourceSinkCell");
        return false;
    }
    const bool keep = indexed && pointIndex.built;
    std::size_t p = 0;
    for (StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
        PointSourceSinkCell* e = made[p];
        if (keep) {
            std::vector<PointSourceSinkCell*>& r = pointIndex.records[p];
            (r.empty() ? period->transportPoints : r.back()->next) = e;
            // The new records are equal in all periods, so the differing counts need no change.
            r.push_back(e);
        } else {
            PointSourceSinkCell** link = &period->transportPoints;
            while (*link) link = &(*link)->next;
            *link = e;
        }
    }
    if (!keep) mtiInvalidatePointIndex();
    return true;
}

// Stores concentrations for one cell and type, adding the pair first if it is new. With a period,
// values[0] holds that period's concentrations by species; with a null period, values[s][p] serves
// the whole chain. Returns false for a position without a cell, null values, a negative count or a
// period outside the chain.
bool mtSetPointSourceSinkCell(StressPeriod* period, int i, int j, int k, int count, const double* const* values,
                              int type) {
    GridCell* cell = gdGet3DGridCell(i, j, k);
    if (!cell || !values || count < 0) return false;
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    PointIndex& x = currentIndex(n);
    if (period && periodOrdinal(x, period) < 0) return false;
    if (!x.usable) {
        if (period) {
            PeriodValues v{values, 0};
            return setPlain(period, cell, type, static_cast<std::size_t>(count), fromFirstArray, &v);
        }
        std::size_t ordinal = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++ordinal) {
            PeriodValues v{values, ordinal};
            if (!setPlain(p, cell, type, static_cast<std::size_t>(count), fromTable, &v)) return false;
        }
        return true;
    }
    auto found = x.positions.find(PairKey{cell, type});
    if (found == x.positions.end()) {
        if (!mtiAddPointSourceSinkCell(cell, type)) return false;
        PointIndex& again = currentIndex(n);
        // The rebuilt index is marked not usable, so this second pass takes the plain branch above
        // and does not recurse again.
        if (!again.usable) return mtSetPointSourceSinkCell(period, i, j, k, count, values, type);
        found = again.positions.find(PairKey{cell, type});
        if (found == again.positions.end()) return false;
    }
    const std::size_t pos = found->second;
    // The first period has no predecessor, so its flag is always 0; a later one reuses the
    // previous period only when no position differs.
    auto flag = [&](std::size_t p) { x.periods[p]->transportPointsUsePrevious = p > 0 && x.differing[p] == 0; };
    if (period) {
        const std::size_t p = static_cast<std::size_t>(periodOrdinal(x, period));
        PeriodValues v{values, 0};
        storeValues(x, p, pos, n, static_cast<std::size_t>(count), fromFirstArray, &v);
        flag(p);
        return true;
    }
    // Storing period p also adjusts the count of p + 1, but that flag is set one turn later, when
    // both neighbours hold their new values.
    for (std::size_t p = 0; p < x.periods.size(); ++p) {
        PeriodValues v{values, p};
        storeValues(x, p, pos, n, static_cast<std::size_t>(count), fromTable, &v);
        flag(p);
    }
    return true;
}

void mtDeletePointSourceSinkCell(const GridCell* cell, int type) {
    bool removed = false;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (PointSourceSinkCell** link = &p->transportPoints; *link; link = &(*link)->next)
            if ((*link)->cell == cell && (*link)->type == type) {
                // link is the address of the pointer that leads to the record, so the head of a
                // list is unlinked like any other record.
                PointSourceSinkCell* e = *link;
                *link = e->next;
                freeRecord(e);
                removed = true;
                break;
            }
    if (removed) mtiInvalidatePointIndex();
}

void mtiUpdatePointUsePrevious(const StressPeriod* previous, StressPeriod* period) {
    if (!period) return;
    if (!previous) {
        period->transportPointsUsePrevious = 0;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    bool same = true;
    for (const PointSourceSinkCell *a = previous->transportPoints, *b = period->transportPoints; a && b && same;
         a = a->next, b = b->next)
        same = !recordsDiffer(a, b, n);
    period->transportPointsUsePrevious = same;
}

namespace {
// Needs a period with a predecessor. A nonzero flag overwrites the records with the predecessor's
// types and values, so the stored data agree with the flag; 0 leaves the values untouched.
void takePrevious(StressPeriod* period, BYTE flag, std::size_t n) {
    period->transportPointsUsePrevious = flag;
    if (!flag) return;
    for (PointSourceSinkCell *a = period->prev->transportPoints, *b = period->transportPoints; a && b;
         a = a->next, b = b->next) {
        b->type = a->type;
        std::memcpy(b->concentrations, a->concentrations, n * sizeof(double));
    }
}
}  // namespace

// With a period, only flags[0] is read; with null, flags holds one entry per period, including the
// first, whose entry is skipped.
void mtSetPointUsePrevious(StressPeriod* period, const BYTE* flags) {
    if (!flags) return;
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    if (period) {
        if (period->prev) takePrevious(period, flags[0], n);
    } else {
        std::size_t ordinal = 0;
        // Chain order lets values carry on: with flags 0, 1, 1 the second period copies the first,
        // and the third copies that result.
        for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++ordinal)
            if (p->prev) takePrevious(p, flags[ordinal], n);
    }
    // Types and values may have changed without upkeep of the differing counts.
    mtiInvalidatePointIndex();
}

// ---- Areal arrays -----------------------------------------------------------------------

namespace {

// A new array at the transport defaults holding the values of `from`;
// false when `from` has no matrix of the grid's shape or memory ran out.
bool copyConcentrations(const std::vector<ArrayControl>& source, std::size_t s, ArrayControl* to) {
    mtSetArrayControlDefaults(to, kRealArray);
    to->values = mfNewLayerMatrix(0.0);
    int rows = 0, columns = 0, fromRows = 0, fromColumns = 0;
    // A species beyond the source's arrays counts as a failure, so one missing array makes
    // mtCopyArealSourceSink give up the whole copy.
    if (s >= source.size() || !to->values || !mfArrayShape(*to, &rows, &columns) ||
        !mfArrayShape(source[s], &fromRows, &fromColumns) || rows != fromRows || columns != fromColumns)
        return false;
    const DoubleMatrix2D& from = source[s].values;
    for (int r = 0; r < rows; ++r) {
        const DoubleVector& row = from[from.lo() + r];
        for (int c = 0; c < columns; ++c) to->values[r][c] = row[row.lo() + c];
    }
    return true;
}

void releaseArrays(std::vector<ArrayControl>& v) {
    for (ArrayControl& a : v) mfFreeArrayValues(&a);
}

}  // namespace

// All copies are complete before target changes, so a failure leaves it as it was, and source may
// be the same period as target.
void mtCopyArealSourceSink(const StressPeriod* source, StressPeriod* target) {
    if (!source || !target || !mtSourceSink) return;
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    std::vector<ArrayControl> crch, cevt;
    bool ok = true;
    try {
        crch.resize(n);
        cevt.resize(n);
        for (std::size_t s = 0; s < n && ok; ++s)
            ok = copyConcentrations(source->crchArrays, s, &crch[s]) &&
                 copyConcentrations(source->cevtArrays, s, &cevt[s]);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        releaseArrays(crch);
        releaseArrays(cevt);
        tkBeep();
        gnMessage(mkStop, "Error in mtCopyArealSourceSink");
        return;
    }
    target->incrch = source->incrch;
    target->incevt = source->incevt;
    releaseArrays(target->crchArrays);
    releaseArrays(target->cevtArrays);
    target->crchArrays.swap(crch);
    target->cevtArrays.swap(cevt);
}

// Fills result, which must not be null, with one entry per period: kind 0 picks crchArrays, any
// other kind cevtArrays. species counts from 0, and a period without that species gets a default
// entry.
bool mtGetSourceSinkArrayCopy(int kind, std::vector<ArrayControl>* result, int species) {
    std::vector<ArrayControl> out;
    try {
        std::size_t periods = 0;
        for (const StressPeriod* p = mfStressPeriods; p; p = p->next) ++periods;
        out.resize(periods);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtGetSourceSinkArrayCopy");
        return false;
    }
    std::size_t n = 0;
    bool copying = true;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
        const std::vector<ArrayControl>& arrays = kind == 0 ? p->crchArrays : p->cevtArrays;
        if (species < 0 || static_cast<std::size_t>(species) >= arrays.size()) continue;
        const ArrayControl& from = arrays[static_cast<std::size_t>(species)];
        out[n] = from;
        // Cleared so that the entry does not refer to the period's own matrix; a new one follows
        // below.
        out[n].values = DoubleMatrix2D();
        int rows = 0, columns = 0;
        if (!copying || !mfArrayShape(from, &rows, &columns)) continue;
        out[n].values = mxDoubleMatrix2D(0, rows - 1, 0, columns - 1);
        if (!out[n].values) {
            // Further matrices are no longer tried, yet later entries still get their settings, so
            // callers must be ready for entries without values even when the result is true.
            copying = false;
            continue;
        }
        for (int r = 0; r < rows; ++r) {
            const DoubleVector& row = from.values[from.values.lo() + r];
            for (int c = 0; c < columns; ++c) out[n].values[r][c] = row[row.lo() + c];
        }
    }
    for (ArrayControl& a : *result) mfFreeArrayValues(&a);
    result->swap(out);
    return true;
}

// result needs room for one double per period, and a period without the species gives 0. Column
// and row are each passed one higher to mfGetArrayValue.
void mtGetArealCellValues(double* result, int kind, int column, int row, int species) {
    if (!result) return;
    std::size_t n = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
        const std::vector<ArrayControl>& arrays = kind == 0 ? p->crchArrays : p->cevtArrays;
        double value = 0.0;
        if (species >= 0 && static_cast<std::size_t>(species) < arrays.size())
            mfGetArrayValue(arrays[static_cast<std::size_t>(species)], column + 1, row + 1, &value);
        result[n] = value;
    }
}

void mtResetArealSourceSinkArrays(int previousCount) {
    // The arrays know their own length, so the previous count only says
    // what the last call made; every array a period holds is freed.
    (void)previousCount;
    const int mobile = mtCountMobileSpecies();
    // One array is kept even with no mobile species: 0 gives 1, while 3 gives 3.
    const std::size_t n = static_cast<std::size_t>(mobile < 1 ? 1 : mobile);
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        releaseArrays(p->crchArrays);
        releaseArrays(p->cevtArrays);
        // Set only when there is no mobile species, and then for the periods after the first:
        // three periods get 0, 1, 1.
        const BYTE flag = mobile == 0 && p != mfStressPeriods;
        p->incrch = p->incevt = flag;
        try {
            std::vector<ArrayControl> crch(n), cevt(n);
            p->crchArrays.swap(crch);
            p->cevtArrays.swap(cevt);
        } catch (const std::bad_alloc&) {
            p->crchArrays.clear();
            p->cevtArrays.clear();
            gnOutOfMemory("mtResetArealSourceSinkArrays");
            return;
        }
        for (std::size_t s = 0; s < n; ++s) {
            ArrayControl* pair[] = {&p->crchArrays[s], &p->cevtArrays[s]};
            for (ArrayControl* a : pair) {
                mtSetArrayControlDefaults(a, kRealArray);
                a->values = mfNewLayerMatrix(0.0);
            }
            if (!pair[0]->values || !pair[1]->values) {
                for (ArrayControl* a : pair) mfFreeArrayValues(a);
                gnOutOfMemory("mtResetArealSourceSinkArrays");
                return;
            }
        }
    }
    // Reached only when every period has its arrays; the early returns keep the former count.
    arealCount = static_cast<int>(n);
}

int mtiArealArrayCount() { return arealCount; }

// Call it after the species count has changed, with the old count in held. Each record gets an
// array of the new length: going from 2 to 3 species keeps both values and gives the third 0,
// going from 3 to 1 keeps the first.
bool mtResizePointSourceSinkCells(int held) {
    const std::size_t from = static_cast<std::size_t>(std::max(1, held));
    const std::size_t to = static_cast<std::size_t>(mtSpeciesArrayCount());
    if (from == to) return true;
    std::vector<PointSourceSinkCell*> records;
    std::vector<double*> made;
    bool ok = true;
    try {
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            for (PointSourceSinkCell* e = p->transportPoints; e; e = e->next) records.push_back(e);
        // Room for every pointer, so the push_back below cannot throw and lose an array.
        made.reserve(records.size());
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // All new arrays are made before any record is touched, so the lists cannot end up with a mix
    // of old and new lengths.
    for (std::size_t r = 0; ok && r < records.size(); ++r) {
        auto* values = static_cast<double*>(std::calloc(to, sizeof(double)));
        if (!values) ok = false;
        else made.push_back(values);
    }
    if (!ok) {
        for (double* v : made) std::free(v);
        gnOutOfMemory("mtResizePointSourceSinkCells");
        // The records still have arrays of the old length, which loops over a larger new count
        // would overrun, so they are all dropped.
        mtFreeAllPointSourceSinkCells();
        return false;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        PointSourceSinkCell* e = records[r];
        if (e->concentrations) std::memcpy(made[r], e->concentrations, std::min(from, to) * sizeof(double));
        std::free(e->concentrations);
        e->concentrations = made[r];
    }
    mtiInvalidatePointIndex();
    return true;
}
