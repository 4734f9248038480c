/*
 * Adds, sets, reads, copies and removes boundary-condition records in the linked lists of the
 * stress periods, with the package code choosing a traits type through withKind. Additions go to
 * every period, which keeps a cell's records at matching positions; the setters then find a record
 * by position, store the values and recompute the use-previous byte against the period before. In
 * the functions built on forPeriods a null period means a walk over the global list
 * mfStressPeriods.
 */
#include "data/models/modflow/bc/bc_lists.h"

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_kinds.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"

using namespace mfbc;

namespace {

// The record at `n` (from 0) among the cell's records of the period's list.
template <typename K>
typename K::Cell* nthOfCell(StressPeriod* period, const GridCell* cell, int n) {
    // The countdown moves only on records of this cell, since && skips it for the others. With the
    // cell's records at list places 1 and 4, n = 1 drops to 0 at place 1 and place 4 is returned.
    for (typename K::Cell* c = K::list(period); c; c = c->next)
        if (c->cell == cell && n-- == 0) return c;
    return nullptr;
}

template <typename K>
int countOfCell(StressPeriod* period, const GridCell* cell) {
    // The comparison adds 1 for a match and 0 otherwise.
    int n = 0;
    for (typename K::Cell* c = K::list(period); c; c = c->next) n += c->cell == cell;
    return n;
}

// The value arguments of one period: entry `at` of each array.
struct Values {
    const double* v[3];
    std::size_t at;
    template <typename K>
    void store(typename K::Cell* c) const {
        // Only the first valueCount pointers are looked at, so a well reads v[0] alone. A null
        // pointer is skipped before it is indexed, which lets a caller change one value and keep
        // the rest.
        for (int n = 0; n < K::valueCount; ++n)
            if (v[n]) K::value(c, n) = v[n][at];
    }
};

// Runs f(period, position) for the one period, or for every period in
// list order when it is null.
template <typename F>
void forPeriods(StressPeriod* period, F&& f) {
    if (period) {
        f(period, std::size_t{0});
        return;
    }
    // The order from head to tail matters to callers that compare with or copy from p->prev: the
    // predecessor has its new values by the time its successor is visited.
    std::size_t at = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++at) f(p, at);
}

template <typename K>
void copyRecord(typename K::Cell* to, typename K::Cell* from, bool withFace) {
    for (int n = 0; n < K::valueCount; ++n) K::value(to, n) = K::value(from, n);
    // Compiled only for kinds with a face code; specified heads have none to copy.
    if constexpr (K::hasIface) {
        if (withFace) to->iface = from->iface;
    }
}

void copyStream(StressPeriod* to, const StressPeriod* from) {
    to->irdflg = from->irdflg;
    to->iptflg = from->iptflg;
    // Segments are paired by position, not by number, and the number is copied too. Segments past
    // the end of the shorter list stay as they are.
    StreamSegment* t = to->streamSegments;
    for (const StreamSegment* f = from->streamSegments; f && t; f = f->next, t = t->next) {
        t->seg = f->seg;
        t->flow = f->flow;
        t->itrib = f->itrib;
        t->iupseg = f->iupseg;
        // Reaches that did not exist take the predecessor's cell, so that
        // no reach is left without one.
        const std::size_t kept = t->reaches.size();
        t->reaches.resize(f->reaches.size());
        for (std::size_t r = 0; r < f->reaches.size(); ++r) {
            GridCell* cell = r < kept ? t->reaches[r].cell : f->reaches[r].cell;
            // The whole reach is overwritten, so the cell chosen above has to be put back
            // afterwards. With 1 reach here and 3 in the predecessor, reach 0 keeps its own cell
            // while reaches 1 and 2 take the predecessor's.
            t->reaches[r] = f->reaches[r];
            t->reaches[r].cell = cell;
        }
    }
}

// Compares the two print flags, then flows, connections and reach values segment by segment.
// Segment numbers, cells and face codes are left out, so they never make two periods differ.
bool sameStreams(const StressPeriod* a, const StressPeriod* b) {
    if (a->irdflg != b->irdflg || a->iptflg != b->iptflg) return false;
    const StreamSegment* x = a->streamSegments;
    const StreamSegment* y = b->streamSegments;
    for (; x && y; x = x->next, y = y->next) {
        if (x->flow != y->flow || x->itrib != y->itrib || x->iupseg != y->iupseg ||
            x->reaches.size() != y->reaches.size())
            return false;
        for (std::size_t r = 0; r < x->reaches.size(); ++r) {
            const StreamReach& p = x->reaches[r];
            const StreamReach& q = y->reaches[r];
            if (p.width != q.width || p.slope != q.slope || p.rough != q.rough || p.stage != q.stage ||
                p.cond != q.cond || p.sbot != q.sbot || p.stop != q.stop)
                return false;
        }
    }
    // Both walks must end together; a longer list on either side counts as a difference, and two
    // empty lists count as equal.
    return !x && !y;
}

template <typename K>
void collect(StressPeriod* period, const GridCell* cell, int* count, std::vector<double>* values) {
    *count = 0;
    // Cleared first, so a reused vector holds this cell's values alone. Two river records give six
    // entries: stage, cond, rbot of the first, then the same of the second.
    values->clear();
    for (typename K::Cell* c = K::list(period); c; c = c->next) {
        if (c->cell != cell) continue;
        ++*count;
        for (int n = 0; n < K::valueCount; ++n) values->push_back(K::value(c, n));
    }
}

template <typename K>
void collectAll(const GridCell* cell, int periods, std::int32_t MfIunitSlots::*slot, int* count,
                std::vector<std::vector<double>>* values) {
    *count = 0;
    values->clear();
    const int n = mfIunitSlots.*slot;
    // The slot is checked against the 25 entries of iunit before it is used as an index. A package
    // that is switched off leaves the count 0 and no per-period vectors at all.
    if (!mfBasic || n < 0 || n >= 25 || mfBasic->iunit[n] == 0) return;
    int smallest = -1;
    StressPeriod* p = mfStressPeriods;
    for (int at = 0; at < periods && p; ++at, p = p->next) {
        values->emplace_back();
        int c = 0;
        collect<K>(p, cell, &c, &values->back());
        // The -1 start marks that no period has been seen, so a real count of 0 still wins. Counts
        // of 2, 1 and 2 give 1, the number of records that can be read in each period; the vectors
        // themselves keep all their values.
        if (smallest < 0 || c < smallest) smallest = c;
    }
    *count = smallest < 0 ? 0 : smallest;
}

}  // namespace

bool mfiAddRiverCell(GridCell* cell) { return addToEveryPeriod<RiverKind>(cell); }
bool mfiAddWellCell(GridCell* cell) { return addToEveryPeriod<WellKind>(cell); }
bool mfiAddDrainCell(GridCell* cell) { return addToEveryPeriod<DrainKind>(cell); }
bool mfiAddGeneralHeadCell(GridCell* cell) { return addToEveryPeriod<GeneralHeadKind>(cell); }
bool mfiAddSpecHeadCell(GridCell* cell) { return addToEveryPeriod<SpecHeadKind>(cell); }

// Keeps the segments in ascending number in every period. With segments 1 and 3 present, seg 2
// goes between them; a second segment 3 would go before the existing one.
bool mfiAddStreamCell(GridCell* cell, int seg) {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        StreamSegment* s = new (std::nothrow) StreamSegment;
        if (!s) {
            gnOutOfMemory("mfiAddStreamCell");
            return false;
        }
        try {
            // The segment is not linked into the period yet, so a failed resize can release it
            // without touching the list.
            s->reaches.resize(1);
        } catch (const std::bad_alloc&) {
            delete s;
            gnOutOfMemory("mfiAddStreamCell");
            return false;
        }
        s->seg = seg;
        s->reaches[0].cell = cell;
        // The walk holds the address of the link rather than the segment, so insertion at the head
        // needs no case of its own.
        StreamSegment** at = &p->streamSegments;
        while (*at && seg > (*at)->seg) at = &(*at)->next;
        s->next = *at;
        *at = s;
    }
    return true;
}

bool mfSetNextCellBC(StressPeriod* period, int i, int j, int k, int code, const double* firstValue,
                     const double* secondValue, const double* thirdValue, int* counts, int ifaceCode) {
    if (!period) return false;
    GridCell* cell = gdGet3DGridCell(i, j, k);
    if (!cell) return false;
    bool ok = true;
    withKind(code, [&](auto kind) {
        using K = decltype(kind);
        // Ids count from 1, hence the - 1. For two file lines on one cell, the first finds a count
        // of 0 and takes record 0, then raises it to 1, so the second takes record 1 instead of
        // overwriting the first.
        const int n = K::appendsAtTail || !counts ? 0 : counts[cell->id - 1];
        typename K::Cell* c = nthOfCell<K>(period, cell, n);
        if (!c) {
            // A line read adds at the end, so the lists keep the file's order.
            if (!addToEveryPeriod<K>(cell, nullptr, nullptr, true)) {
                ok = false;
                return;
            }
            // The add made one record per period, so the one belonging to this period has to be
            // looked up again.
            c = nthOfCell<K>(period, cell, n);
        }
        if (!K::appendsAtTail && counts) ++counts[cell->id - 1];
        Values{{firstValue, secondValue, thirdValue}, 0}.store<K>(c);
        if constexpr (K::hasIface) c->iface = ifaceCode;
    });
    // Reached after a failed add as well, so the byte matches whatever the lists hold by then.
    mfiUpdateUsePreviousFlags(period->prev, period, code);
    return ok;
}

bool mfSetCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                       const double* secondValue, const double* thirdValue, int n) {
    if (!cell || n < 1) return false;
    // Any period can serve for counting, because all hold equally many records of the cell; a null
    // period uses the first one.
    StressPeriod* probe = period ? period : mfStressPeriods;
    if (!probe) return false;
    bool ok = true;
    withKind(code, [&](auto kind) {
        using K = decltype(kind);
        // The record is chosen once: the periods hold the cell's records in
        // the same order, so the record made here is the one set in each
        // period, and no older record is overwritten in some of them.
        int position = n - 1;
        const int have = countOfCell<K>(probe, cell);
        // For a river cell with 1 record and n = 2, one record is added at the head and position
        // becomes 0, while the old record moves to 1. A specified head goes to the tail, so
        // position stays 1. When several are added, only the chosen one gets the values and the
        // others keep their defaults.
        for (int made = have; made < n; ++made)
            if (!addToEveryPeriod<K>(cell)) {
                ok = false;
                return;
            }
        // A record added at the head is the cell's first; one appended at
        // the tail is its n-th.
        if (have < n && !K::appendsAtTail) position = 0;
        forPeriods(period, [&](StressPeriod* p, std::size_t at) {
            typename K::Cell* c = nthOfCell<K>(p, cell, position);
            if (!c) return;
            Values{{firstValue, secondValue, thirdValue}, at}.store<K>(c);
            mfiUpdateUsePreviousFlags(p->prev, p, code);
        });
    });
    return ok;
}

bool mfSetExistingCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                               const double* secondValue, const double* thirdValue, int index) {
    bool any = false;
    withKind(code, [&](auto kind) {
        using K = decltype(kind);
        forPeriods(period, [&](StressPeriod* p, std::size_t at) {
            // A negative index is turned away here, since nthOfCell expects to count down from 0
            // or more.
            typename K::Cell* c = index < 0 ? nullptr : nthOfCell<K>(p, cell, index);
            if (!c) return;
            any = true;
            Values{{firstValue, secondValue, thirdValue}, at}.store<K>(c);
            mfiUpdateUsePreviousFlags(p->prev, p, code);
        });
    });
    return any;
}

void mfSetAllCellBCValues(StressPeriod* period, GridCell* cell, int code, const double* firstValue,
                          const double* secondValue, const double* thirdValue) {
    withKind(code, [&](auto kind) {
        using K = decltype(kind);
        forPeriods(period, [&](StressPeriod* p, std::size_t at) {
            for (typename K::Cell* c = K::list(p); c; c = c->next)
                if (c->cell == cell) Values{{firstValue, secondValue, thirdValue}, at}.store<K>(c);
            // Recomputed once per period after all the cell's records are stored, not once per
            // record.
            mfiUpdateUsePreviousFlags(p->prev, p, code);
        });
    });
}

void mfRemoveCellBCs(StressPeriod* period, GridCell* cell, int code) {
    withKind(code, [&](auto kind) {
        using K = decltype(kind);
        forPeriods(period, [&](StressPeriod* p, std::size_t) {
            typename K::Cell** at = &K::list(p);
            // After a removal `at` stays where it is, because it already leads to the following
            // record; moving on would skip the second of two neighbouring matches.
            while (*at) {
                typename K::Cell* c = *at;
                if (c->cell == cell) {
                    *at = c->next;
                    delete c;
                } else {
                    at = &c->next;
                }
            }
        });
    });
}

void mfCopyBCValuesFromPreviousSP(StressPeriod* period, int code, const BYTE* flags) {
    if (!flags) return;
    const bool one = period != nullptr;
    forPeriods(period, [&](StressPeriod* p, std::size_t at) {
        StressPeriod* from = p->prev;
        // The first period has nothing to copy from, so both its byte and its records stay
        // unchanged. With a null period its flag entry is still counted, which keeps flags[at] in
        // step with the list.
        if (!from) return;
        const BYTE flag = flags[one ? 0 : at];
        if (code == 4) {
            p->streamUsePrevious = flag;
            if (flag) copyStream(p, from);
            return;
        }
        withKind(code, [&](auto kind) {
            using K = decltype(kind);
            K::usePrevious(p) = flag;
            if (!flag) return;
            typename K::Cell* t = K::list(p);
            // Copies carry forward in a walk over all periods: well rates 5, 7, 9 with flags 0, 1,
            // 1 end as 5, 5, 5, because the third period reads the second after its update.
            // Pairing is by position, and cells are not touched.
            for (typename K::Cell* f = K::list(from); f && t; f = f->next, t = t->next) copyRecord<K>(t, f, one);
        });
    });
}

StressPeriod* mfiUpdateUsePreviousFlags(StressPeriod* previous, StressPeriod* period, int code) {
    if (!period) return period;
    auto update = [&](auto kind) {
        using K = decltype(kind);
        // Without a predecessor the short circuit gives 0, so sameLists never receives a null
        // period. Two empty lists are equal and give 1.
        K::usePrevious(period) = previous && sameLists<K>(previous, period) ? 1 : 0;
    };
    if (code == 8) {
        for (int c : {0, 1, 2, 3, 5}) withKind(c, update);
    } else {
        withKind(code, update);
    }
    // Streams have no traits type, so withKind does nothing for code 4 and the byte is set here
    // instead.
    if (code == 4 || code == 8) period->streamUsePrevious = previous && sameStreams(previous, period) ? 1 : 0;
    return period;
}

void mfGetCellBCValues(const StressPeriod* period, const GridCell* cell, CellBCValues* values) {
    *values = CellBCValues{};
    if (!period) return;
    // The traits hand out modifiable references and so need a non-const period; collect only reads
    // through it.
    StressPeriod* p = const_cast<StressPeriod*>(period);
    collect<RiverKind>(p, cell, &values->riverCount, &values->river);
    collect<DrainKind>(p, cell, &values->drainCount, &values->drain);
    collect<GeneralHeadKind>(p, cell, &values->ghbCount, &values->ghb);
    collect<WellKind>(p, cell, &values->wellCount, &values->well);
}

void mfGetCellBCValuesAllSP(const GridCell* cell, CellBCValuesAllSP* values) {
    *values = CellBCValuesAllSP{};
    int periods = mfGetNumSP();
    const int length = mfCountSP();
    // A period count of 1 gives way to the length of a longer list, so 1 against a list of 4 reads
    // 4 periods.
    if (periods == 1 && length > 1) periods = length;
    collectAll<RiverKind>(cell, periods, &MfIunitSlots::riv1, &values->riverCount, &values->river);
    collectAll<DrainKind>(cell, periods, &MfIunitSlots::drn1, &values->drainCount, &values->drain);
    collectAll<GeneralHeadKind>(cell, periods, &MfIunitSlots::ghb1, &values->ghbCount, &values->ghb);
    collectAll<SpecHeadKind>(cell, periods, &MfIunitSlots::chd1, &values->chdCount, &values->chd);
    collectAll<WellKind>(cell, periods, &MfIunitSlots::wel1, &values->wellCount, &values->well);
}
