// The lists of a coverage put back in id order after a reader or an import
// added records in the order its file gave them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/heap.h"
#include "foundation/large_pages.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/coverage_internal.h"
#include "foundation/messages.h"

namespace {

// A record with its sort key beside it, so that the sort compares keys in
// one contiguous array instead of following a pointer per comparison.
template <class T>
struct Keyed {
    std::int64_t key;
    T* record;
};

// Walks the list from both ends at once, so that two chains of cache
// misses run side by side instead of one: the front part fills the array
// from its start, the back part from its end, and the back part then moves
// down behind the front. Each backward step is checked against the forward
// links; false when they disagree or the array is too small, and the
// caller walks forward alone.
template <class T, class Key>
bool collectFromBothEnds(T* head, T* tail, Keyed<T>* array, long capacity, long* found, Key key) {
    if (!head || !tail || tail->next) return false;
    long front = 0;
    long back = capacity;  // array[back, capacity) holds the back part
    T* f = head;
    T* b = tail;
    while (true) {
        if (front >= back) return false;
        array[front++] = {key(f), f};
        if (f == b) break;
        if (front >= back) return false;
        array[--back] = {key(b), b};
        if (f->next == b) break;
        T* before = b->prev;
        f = f->next;
        if (!f || !before || before->next != b) return false;
        b = before;
    }
    std::copy(array + back, array + capacity, array + front);
    *found = front + (capacity - back);
    return true;
}

// The list's records with their keys in a new array (std::free), or null
// after the report.
template <class T, class Key>
Keyed<T>* collect(T* head, T* tail, int stored, int* found, const char* name, Key key) {
    long capacity = stored > 0 ? stored : 1;
    auto* array = static_cast<Keyed<T>*>(utMalloc(sizeof(Keyed<T>) * capacity));
    if (!array) {
        gnOutOfMemory((std::string(name) + " 1").c_str());
        return nullptr;
    }
    utAdviseLargePages(array, sizeof(Keyed<T>) * capacity);
    long n = 0;
    if (collectFromBothEnds(head, tail, array, capacity, &n, key)) {
        *found = static_cast<int>(n);
        return array;
    }
    n = 0;
    for (T* r = head; r; r = r->next) {
        if (n == capacity) {
            const long grownCapacity = static_cast<long>(capacity * 1.2 + 1);
            auto* grown = static_cast<Keyed<T>*>(utRealloc(array, sizeof(Keyed<T>) * grownCapacity));
            if (!grown) {
                std::free(array);
                gnOutOfMemory((std::string(name) + " 2").c_str());
                return nullptr;
            }
            array = grown;
            capacity = grownCapacity;
        }
        array[n++] = {key(r), r};
    }
    *found = static_cast<int>(n);
    return array;
}

// Sorts by key in counting passes of at most 11 bits each when the keys
// span less than 2^33, as ids do; false (nothing changed) when they do not
// or the scratch array cannot be had, and the caller sorts by comparison.
// Equal keys keep their list order. Small digits keep each pass's 2048
// destinations in the caches: with 16-bit digits every scattered write
// missed them.
template <class T>
bool radixSort(Keyed<T>* array, int n) {
    std::int64_t low = array[0].key, high = array[0].key;
    for (int i = 1; i < n; ++i) low = std::min(low, array[i].key), high = std::max(high, array[i].key);
    const std::uint64_t span = static_cast<std::uint64_t>(high - low);
    if (span >> 33) return false;
    int bits = 1;
    while (bits < 33 && (span >> bits)) ++bits;
    constexpr int kMostDigitBits = 11;
    const int passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
    const int digitBits = (bits + passes - 1) / passes;
    const std::size_t radix = std::size_t{1} << digitBits;
    const std::size_t bytes = sizeof(Keyed<T>) * static_cast<std::size_t>(n);
    auto* scratch = static_cast<Keyed<T>*>(std::malloc(bytes));
    if (!scratch) return false;
    utAdviseLargePages(scratch, bytes);
    const auto digit = [low, radix](const Keyed<T>& k, int shift) {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(k.key - low) >> shift) & (radix - 1));
    };
    std::vector<std::uint32_t> counts(passes * radix, 0);
    for (int i = 0; i < n; ++i)
        for (int pass = 0; pass < passes; ++pass) ++counts[pass * radix + digit(array[i], pass * digitBits)];
    Keyed<T>* from = array;
    Keyed<T>* to = scratch;
    for (int pass = 0; pass < passes; ++pass) {
        std::uint32_t* count = counts.data() + radix * pass;
        const int shift = pass * digitBits;
        // A digit that every key shares moves nothing.
        if (count[digit(from[0], shift)] == static_cast<std::uint32_t>(n)) continue;
        std::uint32_t start = 0;
        for (std::size_t d = 0; d < radix; ++d) {
            const std::uint32_t c = count[d];
            count[d] = start;
            start += c;
        }
        for (int i = 0; i < n; ++i) to[count[digit(from[i], shift)]++] = from[i];
        std::swap(from, to);
    }
    if (from != array) std::copy(from, from + n, array);
    std::free(scratch);
    return true;
}

// Keys that never go down need no pass at all: a list sorted before, or
// arcs read out of their blocks, which the constructor fills in id order.
template <class T>
bool inKeyOrder(const Keyed<T>* array, int n) {
    for (int i = 0; i + 1 < n; ++i)
        if (array[i + 1].key < array[i].key) return false;
    return true;
}

template <class T>
void sortByKey(Keyed<T>* array, int n) {
    if (n < 2 || inKeyOrder(array, n)) return;
    if (!radixSort(array, n))
        std::sort(array, array + n, [](const Keyed<T>& a, const Keyed<T>& b) { return a.key < b.key; });
}

// Walking a long list in an order far from that of memory waits for one
// record after another; the arc records' blocks are read in the order of
// memory instead, every arc whose coverage list this is taken. That stands
// for the walk only when they are exactly the list's records: as many as
// it counts (a record outside it would make one too many), and no two with
// one id, as equal ids keep their list order, which only the walk knows.
class ArcBlocks {
public:
    // Nothing to read when the list is short or holds under half of the
    // arcs there are: the walk costs less then.
    explicit ArcBlocks(FeatureArcList* list) : list_(list) {
        constexpr int kFewest = 1 << 16;
        if (list->count < kFewest) return;
        std::size_t live = 0;
        runs_ = feiArcRecordRuns(&stride_, &live);
        if (static_cast<std::size_t>(list->count) * 2 < live) runs_.clear();
    }

    enum Order { kUnusable, kUnordered, kRising };

    // One pass that only reads: kRising when the list's arcs, as many as it
    // counts, have ids rising strictly in the order of memory, as the
    // constructor gives them; kUnordered when an id falls, kUnusable on an
    // equal id or a wrong number of arcs. Sets gaps for kRising.
    Order order(bool* gaps) const {
        if (runs_.empty()) return kUnusable;
        std::size_t n = 0;
        std::int64_t last = 0;
        bool gap = false;
        for (const FeiRecordRun& run : runs_)
            for (char* slot = run.begin; slot < run.end; slot += stride_) {
                const FeatureArc* arc = member(slot);
                if (!arc) continue;
                if (n > 0 && arc->id <= last) return arc->id == last ? kUnusable : kUnordered;
                if (n > 0 && arc->id > last + 1) gap = true;
                last = arc->id;
                if (++n > static_cast<std::size_t>(list_->count)) return kUnusable;
            }
        if (n != static_cast<std::size_t>(list_->count)) return kUnusable;
        *gaps = gap;
        return kRising;
    }

    // After kRising: the list linked in the order of memory. This needs no
    // array of keys, whose fresh pages cost more than the relinking.
    void relinkInOrder() const {
        FeatureArc* previous = nullptr;
        for (const FeiRecordRun& run : runs_)
            for (char* slot = run.begin; slot < run.end; slot += stride_) {
                FeatureArc* arc = member(slot);
                if (!arc) continue;
                arc->prev = previous;
                (previous ? previous->next : list_->head) = arc;
                previous = arc;
            }
        previous->next = nullptr;
        list_->tail = previous;
    }

    // The list's arcs with their ids, in the order of memory, in a new array
    // (std::free); null when they are not as many as the list counts or no
    // memory could be had, and the caller walks the list.
    Keyed<FeatureArc>* collect(int* found) const {
        if (runs_.empty()) return nullptr;
        const auto capacity = static_cast<std::size_t>(list_->count);
        const std::size_t bytes = sizeof(Keyed<FeatureArc>) * capacity;
        auto* array = static_cast<Keyed<FeatureArc>*>(std::malloc(bytes));
        if (!array) return nullptr;
        utAdviseLargePages(array, bytes);
        std::size_t n = 0;
        for (const FeiRecordRun& run : runs_)
            for (char* slot = run.begin; slot < run.end; slot += stride_) {
                FeatureArc* arc = member(slot);
                if (!arc) continue;
                if (n == capacity) {
                    std::free(array);
                    return nullptr;
                }
                array[n++] = {arc->id, arc};
            }
        if (n != capacity) {
            std::free(array);
            return nullptr;
        }
        *found = static_cast<int>(n);
        return array;
    }

private:
    // The arc in the slot when it is live and of this list; a freed slot
    // has a null coverage (read as bytes: its record has ended).
    FeatureArc* member(char* slot) const {
        // Asked for a few records ahead (an address past the block is only
        // a hint): the hardware's own prefetch stops at each small page.
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(slot) + kAhead * stride_;
        __builtin_prefetch(reinterpret_cast<const void*>(ahead));
        __builtin_prefetch(reinterpret_cast<const void*>(ahead + offsetof(FeatureArc, coverage)));
        Coverage* coverage = nullptr;
        std::memcpy(&coverage, slot + offsetof(FeatureArc, coverage), sizeof coverage);
        return coverage && &coverage->arcs == list_ ? reinterpret_cast<FeatureArc*>(slot) : nullptr;
    }

    static constexpr std::size_t kAhead = 16;
    FeatureArcList* list_;
    std::vector<FeiRecordRun> runs_;
    std::size_t stride_ = 0;
};

// Equal ids keep their list order, which only the walk knows.
template <class T>
bool hasEqualKeys(const Keyed<T>* sorted, int n) {
    for (int i = 0; i + 1 < n; ++i)
        if (sorted[i].key == sorted[i + 1].key) return true;
    return false;
}

template <class T>
void relink(Keyed<T>* array, int n, T** head) {
    *head = n > 0 ? array[0].record : nullptr;
    // The records lie anywhere in memory: asking for them a few steps ahead
    // lets the misses overlap instead of waiting for each in turn.
    constexpr int kAhead = 16;
    for (int i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&array[i + kAhead].record->next, 1);
        array[i].record->prev = i > 0 ? array[i - 1].record : nullptr;
        array[i].record->next = i + 1 < n ? array[i + 1].record : nullptr;
    }
}

template <class List, class T>
void sortById(List* list, int base, const char* name) {
    if (!list) return;
    int n = 0;
    Keyed<T>* array = nullptr;
    if constexpr (std::is_same_v<T, FeatureArc>) {
        const ArcBlocks blocks(list);
        bool gaps = false;
        const ArcBlocks::Order order = blocks.order(&gaps);
        if (order == ArcBlocks::kRising) {
            blocks.relinkInOrder();
            list->gaplessTo = nullptr;
            list->idGaps = gaps;
            return;
        }
        if (order == ArcBlocks::kUnordered) array = blocks.collect(&n);
        if (array) sortByKey(array, n);
        if (array && hasEqualKeys(array, n)) {
            std::free(array);
            array = nullptr;
        }
    }
    if (!array) {
        array = collect(list->head, list->tail, list->count, &n, name, [](const T* r) { return std::int64_t{r->id}; });
        if (!array) return;
        sortByKey(array, n);
    }
    list->count = n;
    list->gaplessTo = nullptr;
    if (n > 0) {
        relink(array, n, &list->head);
        list->tail = array[n - 1].record;
        bool gap = false;
        for (int i = 0; i + 1 < n && !gap; ++i) gap = array[i + 1].key > array[i].key + 1;
        list->idGaps = n == 1 ? array[0].key != base : gap;
    }
    std::free(array);
}

}  // namespace

void feSortFeaturePoints(FeaturePointList* list) {
    if (!list) return;
    int n = 0;
    // Vertices (no NodeData) after every node, in no particular order.
    Keyed<FeaturePoint>* array = collect(list->head, static_cast<FeaturePoint*>(nullptr), list->count, &n, "feSortFeaturePoints", [](const FeaturePoint* p) {
        return p->nodeData ? std::int64_t{p->nodeData->id} : std::int64_t{INT32_MAX} + 1;
    });
    if (!array) return;
    list->count = n;
    if (n > 0) {
        sortByKey(array, n);
        relink(array, n, &list->head);
    }
    std::free(array);
}

void feSortFeatureArcs(FeatureArcList* list) { sortById<FeatureArcList, FeatureArc>(list, 1, "feSortFeatureArcs"); }

void feSortFeaturePolys(FeaturePolyList* list) { sortById<FeaturePolyList, FeaturePoly>(list, 0, "feSortFeaturePolys"); }
