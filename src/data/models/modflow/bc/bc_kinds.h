// What the point boundary-condition lists have in common, one traits type
// per package code, so that the list operations and the package files are
// written once for river, drain, general head, well and specified head.
#pragma once

#include <new>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "platform/types.h"
#include "foundation/messages.h"

namespace mfbc {

struct RiverKind {
    using Cell = RiverCell;
    static constexpr int code = 0;
    static constexpr int valueCount = 3;
    static constexpr bool hasIface = true;
    static constexpr bool appendsAtTail = false;
    static constexpr const char* addName = "mfiAddRiverCell";
    static Cell*& list(StressPeriod* p) { return p->rivers; }
    static BYTE& usePrevious(StressPeriod* p) { return p->riverUsePrevious; }
    static double& value(Cell* c, int n) { return n == 0 ? c->stage : n == 1 ? c->cond : c->rbot; }
    static void setDefaults(Cell* c) { c->iface = 7; }
};

struct DrainKind {
    using Cell = DrainCell;
    static constexpr int code = 1;
    static constexpr int valueCount = 2;
    static constexpr bool hasIface = true;
    static constexpr bool appendsAtTail = false;
    static constexpr const char* addName = "mfiAddDrainCell";
    static Cell*& list(StressPeriod* p) { return p->drains; }
    static BYTE& usePrevious(StressPeriod* p) { return p->drainUsePrevious; }
    static double& value(Cell* c, int n) { return n == 0 ? c->elevation : c->cond; }
    static void setDefaults(Cell* c) { c->iface = 7; }
};

struct GeneralHeadKind {
    using Cell = GeneralHeadCell;
    static constexpr int code = 2;
    static constexpr int valueCount = 2;
    static constexpr bool hasIface = true;
    static constexpr bool appendsAtTail = false;
    static constexpr const char* addName = "mfiAddGeneralHeadCell";
    static Cell*& list(StressPeriod* p) { return p->generalHeads; }
    static BYTE& usePrevious(StressPeriod* p) { return p->ghbUsePrevious; }
    static double& value(Cell* c, int n) { return n == 0 ? c->bhead : c->cond; }
    static void setDefaults(Cell* c) { c->iface = 7; }
};

struct WellKind {
    using Cell = WellCell;
    static constexpr int code = 3;
    static constexpr int valueCount = 1;
    static constexpr bool hasIface = true;
    static constexpr bool appendsAtTail = false;
    static constexpr const char* addName = "mfiAddWellCell";
    static Cell*& list(StressPeriod* p) { return p->wells; }
    static BYTE& usePrevious(StressPeriod* p) { return p->wellUsePrevious; }
    static double& value(Cell* c, int) { return c->q; }
    static void setDefaults(Cell* c) { c->iface = 1; }
};

struct SpecHeadKind {
    using Cell = SpecHeadCell;
    static constexpr int code = 5;
    static constexpr int valueCount = 2;
    static constexpr bool hasIface = false;
    static constexpr bool appendsAtTail = true;
    static constexpr const char* addName = "mfiAddSpecHeadCell";
    static Cell*& list(StressPeriod* p) { return p->specHeads; }
    static BYTE& usePrevious(StressPeriod* p) { return p->chdUsePrevious; }
    static double& value(Cell* c, int n) { return n == 0 ? c->shead : c->ehead; }
    static void setDefaults(Cell* c) { c->shead = c->ehead = -1.0e37; }
};

// Calls f with the traits of package `code` (0 to 3, 5); false for any
// other code (the stream has operations of its own).
template <typename F>
bool withKind(int code, F&& f) {
    switch (code) {
        case 0: f(RiverKind{}); return true;
        case 1: f(DrainKind{}); return true;
        case 2: f(GeneralHeadKind{}); return true;
        case 3: f(WellKind{}); return true;
        case 5: f(SpecHeadKind{}); return true;
        default: return false;
    }
}

template <typename K>
bool sameValues(typename K::Cell* a, typename K::Cell* b) {
    for (int n = 0; n < K::valueCount; ++n)
        if (K::value(a, n) != K::value(b, n)) return false;
    return true;
}

// True when both lists hold as many records with equal values pairwise;
// cells and face codes play no part.
template <typename K>
bool sameLists(StressPeriod* a, StressPeriod* b) {
    typename K::Cell* x = K::list(a);
    typename K::Cell* y = K::list(b);
    for (; x && y; x = x->next, y = y->next)
        if (!sameValues<K>(x, y)) return false;
    return !x && !y;
}

// A new record on `cell` in every period, at the head of each list (the
// tail for specified heads, and for every kind when `atTail`: a file read
// keeps the file's order). False after the out-of-memory report naming
// the add operation; the periods that received the record keep it.
// `made`, when given, receives the new record of each period in list
// order. `tails`, when given, holds per period the slot after the last
// record (the list's end) and saves the walk to the tail; it is kept up
// to date.
template <typename K>
bool addToEveryPeriod(GridCell* cell, std::vector<typename K::Cell*>* made = nullptr,
                      std::vector<typename K::Cell**>* tails = nullptr, bool atTail = K::appendsAtTail) {
    if (made) made->clear();
    std::size_t n = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
        typename K::Cell* c = new (std::nothrow) typename K::Cell{};
        if (!c) {
            gnOutOfMemory(K::addName);
            return false;
        }
        c->cell = cell;
        K::setDefaults(c);
        if (atTail) {
            typename K::Cell** at = nullptr;
            if (tails && n < tails->size() && (*tails)[n]) {
                at = (*tails)[n];
            } else {
                at = &K::list(p);
                while (*at) at = &(*at)->next;
            }
            *at = c;
            if (tails) {
                if (tails->size() <= n) tails->resize(n + 1, nullptr);
                (*tails)[n] = &c->next;
            }
        } else {
            c->next = K::list(p);
            K::list(p) = c;
        }
        if (made) made->push_back(c);
    }
    return true;
}

}  // namespace mfbc
