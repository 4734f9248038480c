/*
 * Converts boundary-condition lists into the entry-by-period tables that a dialog edits, and back
 * again. mfiLoadBCWork fills the shared mfBCWork from the stored lists, and mfiReplaceBCValues
 * builds new lists from it; the stream kind is rebuilt from mfStreamWork instead. withKind
 * supplies a kind class whose list, value and usePrevious members let one template serve the other
 * kinds. Rebuilding must come before mfiFreeBCWork, because an emptied working copy has no entries
 * and would replace each period's list with an empty one.
 */
#include "data/models/modflow/dialogs/bc_values.h"

#include <cstdio>
#include <new>
#include <string>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"

using namespace mfbc;

BCWorkArrays mfBCWork;
StreamWorkArrays mfStreamWork;
long mfiBCAllocationLimit = -1;

namespace {

// One allocation of the rebuild, counted against the test limit.
template <typename T>
T* newRecord() {
    // A limit of 2 lets two records through and refuses the third; a negative limit is not counted
    // down. Null is the only sign of failure, so callers must test for it.
    if (mfiBCAllocationLimit == 0) return nullptr;
    if (mfiBCAllocationLimit > 0) --mfiBCAllocationLimit;
    return new (std::nothrow) T{};
}

// Takes the head by value, so the caller's pointer still holds the old address afterwards and must
// be dropped or overwritten.
template <typename Cell>
void freeList(Cell* c) {
    while (c) {
        Cell* next = c->next;
        delete c;
        c = next;
    }
}

void freeSegments(StreamSegment* s) {
    while (s) {
        StreamSegment* next = s->next;
        delete s;
        s = next;
    }
}

template <typename T>
void resizeTable(std::vector<std::vector<T>>& table, int n, int p) {
    // Replaces the whole table with n rows of p zeros, so nothing from an earlier load survives.
    table.assign(static_cast<std::size_t>(n), std::vector<T>(static_cast<std::size_t>(p), T{}));
}

// A negative index turns into a very large one, which the comparisons with size() then reject.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

template <typename K>
void loadKind(BCWorkArrays& w) {
    int n = 0;
    // The first period's list sets the entry count for all periods.
    for (typename K::Cell* c = mfStressPeriods ? K::list(mfStressPeriods) : nullptr; c; c = c->next) ++n;
    w.n = n;
    w.p = mfCountSP();
    w.rows.assign(at(n), 0);
    w.columns.assign(at(n), 0);
    w.layers.assign(at(n), 0);
    for (int v = 0; v < K::valueCount; ++v) resizeTable(w.values[v], n, w.p);
    // Compile-time tests, since only some kinds' records have an iface member and only the well
    // has face data.
    if constexpr (K::hasIface) resizeTable(w.iface, n, w.p);
    if constexpr (K::code == 3)
        for (int f = 0; f < 6; ++f) {
            resizeTable(w.wellFlags[f], n, w.p);
            resizeTable(w.wellValues[f], n, w.p);
        }
    w.usePrevious.assign(at(w.p), 0);
    int e = 0;
    for (typename K::Cell* c = mfStressPeriods ? K::list(mfStressPeriods) : nullptr; c; c = c->next, ++e) {
        // An entry without a grid cell keeps position 0, 0, 0 but still takes up its row, so later
        // entries stay aligned with their values.
        if (!c->cell) continue;
        w.rows[at(e)] = c->cell->i;
        w.columns[at(e)] = c->cell->j;
        w.layers[at(e)] = c->cell->k;
    }
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++p) {
        w.usePrevious[at(p)] = K::usePrevious(sp);
        // The first period has no predecessor: its flag is stored for the dialog but does not
        // redirect the values.
        const bool previous = p > 0 && w.usePrevious[at(p)];
        e = 0;
        // Entries are matched by their place in the list. Records beyond n are ignored, and a
        // shorter list leaves zeros in the remaining rows.
        for (typename K::Cell* c = K::list(sp); c && e < n; c = c->next, ++e) {
            // The source is the working table, whose earlier column is already final. With periods
            // 1 and 2 both flagged, a value of 7 in period 0 reaches period 1 and from there
            // period 2.
            const std::size_t from = previous ? at(p - 1) : at(p);
            for (int v = 0; v < K::valueCount; ++v)
                w.values[v][at(e)][at(p)] = previous ? w.values[v][at(e)][from] : K::value(c, v);
            if constexpr (K::hasIface) w.iface[at(e)][at(p)] = previous ? w.iface[at(e)][from] : c->iface;
            if constexpr (K::code == 3)
                for (int f = 0; f < 6; ++f) {
                    w.wellFlags[f][at(e)][at(p)] = previous ? w.wellFlags[f][at(e)][from] : c->faceUsed[f];
                    w.wellValues[f][at(e)][at(p)] = previous ? w.wellValues[f][at(e)][from] : c->faceFraction[f];
                }
        }
    }
}

GridCell* workCell(const std::vector<std::int32_t>& rows, const std::vector<std::int32_t>& columns,
                   const std::vector<std::int32_t>& layers, int e) {
    return gdGet3DGridCell(rows[at(e)], columns[at(e)], layers[at(e)]);
}

// Every period's new list, built whole; null heads on failure with what was
// built freed.
template <typename K>
bool buildLists(const BCWorkArrays& w, std::vector<typename K::Cell*>* heads) {
    bool ok = true;
    int p = 0;
    for (StressPeriod* sp = mfStressPeriods; sp && ok; sp = sp->next, ++p) {
        typename K::Cell* head = nullptr;
        // Each record is put in front of the list, so going from the last entry to the first gives
        // entry order.
        for (int e = w.n - 1; e >= 0; --e) {
            typename K::Cell* c = newRecord<typename K::Cell>();
            if (!c) {
                ok = false;
                break;
            }
            c->cell = workCell(w.rows, w.columns, w.layers, e);
            // A period beyond the tables takes their last column: with three columns, period index
            // 4 reads column 2.
            const std::size_t pp = p < w.p ? at(p) : at(w.p - 1);
            for (int v = 0; v < K::valueCount; ++v) K::value(c, v) = w.values[v][at(e)][pp];
            if constexpr (K::hasIface) c->iface = w.iface[at(e)][pp];
            if constexpr (K::code == 3)
                for (int f = 0; f < 6; ++f) {
                    c->faceUsed[f] = w.wellFlags[f][at(e)][pp];
                    c->faceFraction[f] = w.wellValues[f][at(e)][pp];
                }
            c->next = head;
            head = c;
        }
        // A list cut short by a failed allocation is added as well, so that the cleanup below
        // reaches its records.
        heads->push_back(head);
    }
    if (!ok) {
        for (typename K::Cell* h : *heads) freeList(h);
        heads->clear();
    }
    return ok;
}

template <typename K>
int replaceKind(const BCWorkArrays& w) {
    std::vector<typename K::Cell*> heads;
    bool ok = false;
    try {
        ok = buildLists<K>(w, &heads);
    } catch (const std::bad_alloc&) {
        for (typename K::Cell* h : heads) freeList(h);
        ok = false;
    }
    if (!ok) {
        gnOutOfMemory("mfiReplaceBCValues");
        return 0;
    }
    // From here on nothing is allocated, so the exchange cannot stop half way. The heads were
    // built in period order, and index n pairs each with its period.
    std::size_t n = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++n) {
        typename K::Cell* old = K::list(sp);
        K::list(sp) = heads[n];
        freeList(old);
    }
    return 1;
}

// The stream's segment lists of every period from the stream working copy.
int replaceStream(const StreamWorkArrays& w) {
    // Without a working copy (no reaches in period 1) the stored segments
    // are kept as they are rather than rebuilt from nothing.
    if (w.p == 0) return 1;
    std::vector<StreamSegment*> heads;
    bool ok = true;
    try {
        // Every head has its slot before anything is allocated, so a
        // failure part way frees all that was built.
        heads.assign(at(mfCountSP()), nullptr);
        int p = 0;
        for (StressPeriod* sp = mfStressPeriods; sp && ok; sp = sp->next, ++p) {
            const std::size_t pp = p < w.p ? at(p) : at(w.p - 1);
            StreamSegment*& head = heads[at(p)];
            // The reaches of a segment follow those of every earlier one.
            int next = w.r;
            // Segments are built from last to first, and next steps back by each one's reach count
            // to its first row. With 5 reaches split 2 and 3, the second segment starts at row 5 -
            // 3 = 2 and the first at 2 - 2 = 0.
            for (int s = w.s - 1; s >= 0 && ok; --s) {
                StreamSegment* seg = newRecord<StreamSegment>();
                if (!seg) {
                    ok = false;
                    break;
                }
                // Linked in before it is filled, so a failure in any later step still frees it
                // through its head.
                seg->next = head;
                head = seg;
                seg->seg = w.seg[at(s)][pp];
                seg->flow = w.flow[at(s)][pp];
                const int ntrib = w.ntrib[at(s)][pp];
                // The count may exceed the number of tributary columns; reading stops at whichever
                // ends first.
                for (int t = 0; t < ntrib && t < w.t; ++t) seg->itrib.push_back(w.trib[at(t)][at(s)][pp]);
                seg->iupseg = w.iupseg[at(s)][pp];
                const int count = w.nreach[at(s)][pp];
                next -= count;
                // A negative count, or counts that add up to more than the reach rows, would index
                // outside the tables. The rebuild is given up and the stored segments stay in
                // place.
                if (count < 0 || next < 0) {
                    ok = false;
                    break;
                }
                seg->reaches.resize(at(count));
                for (int m = 0; m < count; ++m) {
                    const std::size_t r = at(next + m);
                    StreamReach& b = seg->reaches[at(m)];
                    b.cell = workCell(w.rows, w.columns, w.layers, next + m);
                    b.width = w.width[r][pp];
                    b.slope = w.slope[r][pp];
                    b.rough = w.rough[r][pp];
                    b.stage = w.stage[r][pp];
                    b.cond = w.cond[r][pp];
                    b.sbot = w.sbot[r][pp];
                    b.stop = w.stop[r][pp];
                    b.iface = w.iface[r][pp];
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Reached when the vector of heads, a tributary list or a reach array cannot grow.
        ok = false;
    }
    if (!ok) {
        // Heads of periods not reached are still null, which freeSegments accepts.
        for (StreamSegment* h : heads) freeSegments(h);
        gnOutOfMemory("mfiReplaceBCValues");
        return 0;
    }
    std::size_t n = 0;
    for (StressPeriod* sp = mfStressPeriods; sp; sp = sp->next, ++n) {
        StreamSegment* old = sp->streamSegments;
        sp->streamSegments = heads[n];
        freeSegments(old);
    }
    return 1;
}

// Both texts are printf formats that must hold exactly one %d, for the entry number.
struct CheckTexts {
    const char* inactive;
    const char* constantHead;  // null: no such warning
};

CheckTexts checkTexts(int kind) {
    switch (kind) {
        case 0:
            return {"Warning- River number %d refers to a cell which is inactive.",
                    "Warning- River number %d refers to a cell which is constant head"};
        case 1:
            return {"Warning- Drain number %d refers to a cell which is inactive.",
                    "Warning- Drain number %d refers to a cell which is constant head"};
        case 2:
            return {"Warning- General Head number %d refers to a cell which is inactive.",
                    "Warning- General Head number %d refers to a cell which is constant head"};
        case 3:
            return {"Warning- Well number %d refers to a cell which is inactive.",
                    "Warning- Well number %d refers to a cell which is constant head"};
        case 4:
            return {"Warning- Stream reach number %d refers to a cell which is inactive.",
                    "Warning- Stream reach number %d refers to a cell which is constant head"};
        // Specified heads have no constant-head text, so such an entry is tested for inactivity
        // alone.
        default: return {"Warning- Spec. Head number %d refers to a cell which is inactive.", nullptr};
    }
}

}  // namespace

bool mfiLoadBCWork(int kind, const char* caller) {
    mfiFreeBCWork();
    bool ok = false;
    try {
        // Only the type of k is used, to choose the loadKind instance.
        ok = withKind(kind, [](auto k) { loadKind<decltype(k)>(mfBCWork); });
    } catch (const std::bad_alloc&) {
        // Drops tables that were sized before the failure, so the counts and the vectors cannot
        // disagree.
        mfiFreeBCWork();
        gnOutOfMemory(caller);
        return false;
    }
    return ok;
}

// Assigning a fresh value resets the counts together with the tables. It also empties the
// use-previous flags, after which mfiCopyForwardBCValues copies nothing.
void mfiFreeBCWork() { mfBCWork = BCWorkArrays{}; }

int mfiReplaceBCValues(int kind) {
    if (kind == 4) return replaceStream(mfStreamWork);
    int result = 0;
    if (!withKind(kind, [&](auto k) { result = replaceKind<decltype(k)>(mfBCWork); })) return 0;
    return result;
}

void mfiCopyForwardBCValues(int periodCount, int n, int variant, BCEntryReals* a, BCEntryReals* b, BCEntryReals* c,
                            BCEntryLongs* iface, BCEntryBytes* wellFlags, BCEntryReals* wellValues) {
    // The flags come from the shared working copy even though the tables are passed in, so that
    // copy must still be loaded.
    const std::vector<BYTE>& flags = mfBCWork.usePrevious;
    const int columns = variant == 1 ? 1 : variant == 2 ? 2 : 3;
    BCEntryReals* arrays[3] = {a, b, c};
    // Ascending order matters: a run of flagged periods passes the value of the last unflagged one
    // along, column by column.
    for (int i = 0; i + 1 < periodCount; ++i) {
        if (at(i + 1) >= flags.size() || !flags[at(i + 1)]) continue;
        for (int e = 0; e < n; ++e) {
            // Skips a null table, a missing row and a period beyond the row, so tables smaller
            // than n or periodCount are allowed.
            auto copy = [&](auto* table) {
                if (!table || at(e) >= table->size()) return;
                auto& row = (*table)[at(e)];
                if (at(i + 1) < row.size()) row[at(i + 1)] = row[at(i)];
            };
            for (int v = 0; v < columns; ++v) copy(arrays[v]);
            copy(iface);
            if (variant == 1)
                for (int f = 0; f < 6; ++f) {
                    copy(wellFlags ? &wellFlags[f] : nullptr);
                    copy(wellValues ? &wellValues[f] : nullptr);
                }
        }
    }
}

void mfiCheckBCCells(int kind) {
    const bool stream = kind == 4;
    const int n = stream ? mfStreamWork.r : mfBCWork.n;
    const std::vector<std::int32_t>& rows = stream ? mfStreamWork.rows : mfBCWork.rows;
    const std::vector<std::int32_t>& columns = stream ? mfStreamWork.columns : mfBCWork.columns;
    const std::vector<std::int32_t>& layers = stream ? mfStreamWork.layers : mfBCWork.layers;
    const CheckTexts texts = checkTexts(kind);
    int warnings = 0;
    // Ends after the third warning, so one misplaced list does not bring up a message for each
    // entry.
    for (int e = 0; e < n && warnings < 3; ++e) {
        // The count and the position tables are kept separately; a table shorter than the count
        // ends the check.
        if (at(e) >= rows.size() || at(e) >= columns.size() || at(e) >= layers.size()) break;
        const GridCell* cell = workCell(rows, columns, layers, e);
        // A position that yields no grid cell gets no warning.
        if (!cell) continue;
        const ModflowCellValues* values = cell->modelData ? cell->modelData->modflowValues : nullptr;
        const char* format = nullptr;
        // Every negative IBOUND marks a constant head, not only -1.
        if (texts.constantHead && values && values->ibound < 0)
            format = texts.constantHead;
        else if (!cell->active)
            format = texts.inactive;
        // Constant head is tested before inactivity, so an entry raises one warning at most, and
        // an active cell with a nonnegative IBOUND raises none.
        if (!format) continue;
        ++warnings;
        char line[160];
        // Entries are numbered from 1 in the message, so row 0 is reported as number 1.
        std::snprintf(line, sizeof line, format, e + 1);
        std::string text = line;
        if (warnings == 3)
            text += "This message will not be repeated for additional source/sinks located in inactive cells.";
        gnMessage(mkWarning, text.c_str());
    }
}
