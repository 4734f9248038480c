#include "data/common/pool.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "foundation/large_pages.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUV_POOL_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZUV_POOL_POISON)
#define ZUV_POOL_POISON 1
#endif

#ifdef ZUV_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kStackGrowth = 5000;
constexpr std::size_t kLargePage = std::size_t(2) << 20;

// A record that is not handed out may not be touched: the free stack holds
// its address outside the record, so nothing of the pool reads it either.
void poison(void* at, std::size_t bytes) {
#ifdef ZUV_POOL_POISON
    ASAN_POISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

void unpoison(void* at, std::size_t bytes) {
#ifdef ZUV_POOL_POISON
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

struct PoolBlock {
    char* records;
    std::size_t count;
    bool carved;  // cut from a reserve, freed with it
};

// Memory taken from the heap in growing pieces and cut into blocks (the
// pools' small blocks, the slab's blocks). Each piece is twice the size of
// everything before it, up to a cap, so that a kind holding millions of
// records has a few dozen pieces, on large pages once they are big enough:
// the first touch of a new record then rarely costs a page fault.
struct ReservePiece {
    char* at;
    std::size_t bytes;
};
struct Reserve {
    ReservePiece* pieces;
    std::size_t count;
    std::size_t capacity;
    std::size_t total;  // bytes in all pieces
    char* next;         // the uncut rest of the newest piece
    std::size_t left;
};

constexpr std::size_t kReserveFirst = std::size_t(256) << 10;
constexpr std::size_t kReserveLargest = std::size_t(64) << 20;

// A block of `bytes` bytes (a multiple of 8) cut from the reserve, or null
// when memory runs out. The rest of a piece too small for it is left unused.
char* gmiCut(Reserve& reserve, std::size_t bytes) {
    if (bytes > reserve.left) {
        std::size_t wanted = reserve.total < kReserveFirst ? kReserveFirst : reserve.total;
        if (wanted > kReserveLargest) wanted = kReserveLargest;
        if (wanted < bytes) wanted = bytes;
        if (reserve.count == reserve.capacity) {
            const std::size_t grown = reserve.capacity ? reserve.capacity * 2 : 16;
            auto* table = static_cast<ReservePiece*>(std::realloc(reserve.pieces, grown * sizeof(ReservePiece)));
            if (!table) return nullptr;
            reserve.pieces = table;
            reserve.capacity = grown;
        }
        char* piece = nullptr;
        if (wanted >= 2 * kLargePage) {
            wanted = (wanted + kLargePage - 1) / kLargePage * kLargePage;
            piece = static_cast<char*>(std::aligned_alloc(kLargePage, wanted));
            if (piece) utAdviseLargePages(piece, wanted);
        } else {
            piece = static_cast<char*>(std::malloc(wanted));
        }
        if (!piece) return nullptr;
        poison(piece, wanted);
        reserve.pieces[reserve.count++] = ReservePiece{piece, wanted};
        reserve.total += wanted;
        reserve.next = piece;
        reserve.left = wanted;
    }
    char* block = reserve.next;
    reserve.next += bytes;
    reserve.left -= bytes;
    return block;
}

void gmiFreeReserve(Reserve& reserve) {
    for (std::size_t i = 0; i < reserve.count; ++i) {
        unpoison(reserve.pieces[i].at, reserve.pieces[i].bytes);
        std::free(reserve.pieces[i].at);
    }
    std::free(reserve.pieces);
    reserve = Reserve{};
}

// The block table and the free stack are plain heap arrays, so that the
// pool's records stay reachable (and never look leaked) until the pool is
// emptied, whatever the order of destruction at exit.
struct PoolKind {
    const char* singular;
    const char* plural;
    std::size_t recordSize;
    std::size_t recordsPerBlock;
    PoolBlock* blocks;
    std::size_t blockCount;
    std::size_t blockCapacity;
    std::size_t records;  // in all blocks
    void** stack;         // free records; null until the first block
    std::size_t free;     // the stack's height; its top is stack[free - 1]
    std::size_t capacity;
    Reserve reserve;      // where blocks below two large pages come from
};

PoolKind gmiPools[4] = {
    {"mesh element", "mesh elements", sizeof(Element), 250, nullptr, 0, 0, 0, nullptr, 0, 0, {}},
    {"mesh node", "mesh nodes", sizeof(MeshNode), 500, nullptr, 0, 0, 0, nullptr, 0, 0, {}},
    {"grid node", "grid nodes", sizeof(GridNode), 500, nullptr, 0, 0, 0, nullptr, 0, 0, {}},
    {"grid cell", "grid cells", sizeof(GridCell), 250, nullptr, 0, 0, 0, nullptr, 0, 0, {}},
};

GmAllocationGate gmiGate = nullptr;
std::atomic<std::size_t> gmiShortages{0};

PoolKind* gmiPool(int kind) {
    if (kind > -1 || kind < -4) return nullptr;
    return &gmiPools[-kind - 1];
}

bool gmiAllowed(int kind, std::size_t bytes) { return !gmiGate || gmiGate(kind, bytes); }

// n items of the given size, or false when the product does not fit.
bool gmiBytes(std::size_t n, std::size_t size, std::size_t* bytes) {
    if (size != 0 && n > SIZE_MAX / size) return false;
    *bytes = n * size;
    return true;
}

// Room on the free stack for `needed` records. Small stacks grow by a fixed
// step, large ones by half again, so that freeing millions of records one
// at a time copies the stack only a few dozen times.
bool gmiGrowStack(int kind, PoolKind& pool, std::size_t needed) {
    if (needed <= pool.capacity) return true;
    std::size_t wanted = pool.capacity + kStackGrowth;
    if (pool.capacity / 2 > kStackGrowth) wanted = pool.capacity + pool.capacity / 2;
    if (wanted < needed) wanted = (needed + kStackGrowth - 1) / kStackGrowth * kStackGrowth;
    std::size_t bytes = 0;
    if (!gmiBytes(wanted, sizeof(void*), &bytes) || !gmiAllowed(kind, bytes)) return false;
    void** grown = static_cast<void**>(std::realloc(pool.stack, bytes));
    if (!grown) return false;
    pool.stack = grown;
    pool.capacity = wanted;
    return true;
}

// A new block of `count` records, pushed in address order so that its last
// record is on top, poisoned until handed out. On any failure nothing
// changes, so the next request tries again.
bool gmiAddBlock(int kind, PoolKind& pool, std::size_t count) {
    std::size_t bytes = 0;
    if (!gmiBytes(count, pool.recordSize, &bytes)) return false;
    if (pool.blockCount == pool.blockCapacity) {
        const std::size_t wanted = pool.blockCapacity ? pool.blockCapacity * 2 : 64;
        if (!gmiAllowed(kind, wanted * sizeof(PoolBlock))) return false;
        auto* table = static_cast<PoolBlock*>(std::realloc(pool.blocks, wanted * sizeof(PoolBlock)));
        if (!table) return false;
        pool.blocks = table;
        pool.blockCapacity = wanted;
    }
    if (!gmiAllowed(kind, bytes)) return false;
    char* block = nullptr;
    bool carved = false;
    if (bytes >= 2 * kLargePage) {
        // A block for a whole grid or mesh is filled front to back at once:
        // on large pages that costs a few hundred page faults, not one for
        // every few records.
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        block = static_cast<char*>(std::aligned_alloc(kLargePage, rounded));
        if (block) utAdviseLargePages(block, rounded);
    } else {
        // Records are 8-byte aligned; the reserve's cut keeps that when the
        // block's size is rounded up to it.
        block = gmiCut(pool.reserve, (bytes + 7) / 8 * 8);
        carved = true;
    }
    if (!block) return false;
    // Room for every record the kind will hold, handed out or not: giving a
    // record back then never needs memory, however many come back at once.
    if (!gmiGrowStack(kind, pool, pool.records + count)) {
        // A carved block stays in the reserve, unused.
        if (!carved) std::free(block);
        return false;
    }
    poison(block, bytes);
    pool.blocks[pool.blockCount++] = PoolBlock{block, count, carved};
    pool.records += count;
    for (std::size_t r = 0; r < count; ++r) pool.stack[pool.free++] = block + pool.recordSize * r;
    return true;
}

std::string gmiGroupDigits(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

int gmiClamp(std::size_t n) { return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

// Sorts count addresses rising: a radix sort on the offsets from the
// lowest, eleven bits a pass, through the scratch array (count long).
void gmiRadixSortRising(void** items, std::size_t count, void** scratch) {
    if (count < 2) return;
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(items[i]);
        low = a < low ? a : low;
        high = a > high ? a : high;
    }
    // Records and arrays are 8-byte aligned: the low three bits say nothing.
    const std::uintptr_t span = (high - low) >> 3;
    int bits = 0;
    while (bits < 64 && (span >> bits) != 0) ++bits;
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t(1) << kDigitBits;
    std::size_t counts[kDigits];
    void** from = items;
    void** to = scratch;
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        const auto digit = [&](const void* p) {
            return static_cast<std::size_t>(((reinterpret_cast<std::uintptr_t>(p) - low) >> 3 >> shift) & (kDigits - 1));
        };
        for (std::size_t d = 0; d < kDigits; ++d) counts[d] = 0;
        for (std::size_t i = 0; i < count; ++i) ++counts[digit(from[i])];
        std::size_t at = 0;
        for (std::size_t d = 0; d < kDigits; ++d) {
            const std::size_t n = counts[d];
            counts[d] = at;
            at += n;
        }
        for (std::size_t i = 0; i < count; ++i) to[counts[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        for (std::size_t i = 0; i < count; ++i) items[i] = from[i];
}

void gmiReverse(void** items, std::size_t count) {
    for (std::size_t i = 0, j = count; i + 1 < j; ++i, --j) std::swap(items[i], items[j - 1]);
}

// Sorts the addresses rising, or falling. The top of a stack is often in
// order already (a list freed in the order it was made): only the part
// below it is sorted, then merged with it. False (and nothing changed)
// when there is no memory for the scratch copy; the order is only ever a
// matter of speed.
bool gmiSortAddresses(void** items, std::size_t count, bool rising) {
    if (count < 2) return true;
    const std::less<const void*> less;
    // In rising terms throughout; a falling order is the rising one turned.
    if (!rising) gmiReverse(items, count);
    std::size_t ordered = count - 1;  // items[ordered, count) rise
    while (ordered > 0 && !less(items[ordered], items[ordered - 1])) --ordered;
    bool sorted = true;
    if (ordered > 0) {
        auto* scratch = static_cast<void**>(std::malloc(count * sizeof(void*)));
        if (scratch) {
            gmiRadixSortRising(items, ordered, scratch);
            std::size_t i = 0, j = ordered, out = 0;
            while (i < ordered && j < count) scratch[out++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < ordered) scratch[out++] = items[i++];
            while (j < count) scratch[out++] = items[j++];
            for (std::size_t k = 0; k < count; ++k) items[k] = scratch[k];
            std::free(scratch);
        } else {
            sorted = false;
        }
    }
    if (!rising) gmiReverse(items, count);
    return sorted;
}

// ---- The small-array slab ------------------------------------------------------------
//
// Every array carries one word before it: its size class. The word is
// never the owner's, so it stays poisoned and guards the array before it.
// The arrays given back are held on a stack per class outside them, so
// that putting them in address order reads none of them.

constexpr std::size_t kSlabStep = 8;
constexpr std::size_t kSlabClasses = 64;  // arrays up to 512 bytes
constexpr std::uintptr_t kSlabFromHeap = ~std::uintptr_t(0);

// The arrays given back of one size class; the top is items[count - 1].
// It has room for every array of the class ever cut (`cut`), so that giving
// one back never needs memory.
struct SlabStack {
    void** items;
    std::size_t count;
    std::size_t capacity;
    std::size_t cut;
};

struct Slab {
    Reserve reserve;
    SlabStack stacks[kSlabClasses];  // the arrays given back, by class
    std::size_t inUse;               // bytes handed out
};

Slab gmiSlab{};

std::uintptr_t* gmiSlabWord(const void* array) {
    return reinterpret_cast<std::uintptr_t*>(const_cast<char*>(static_cast<const char*>(array))) - 1;
}

std::uintptr_t gmiReadSlabWord(const void* array) {
    std::uintptr_t* word = gmiSlabWord(array);
    unpoison(word, sizeof *word);
    const std::uintptr_t value = *word;
    poison(word, sizeof *word);
    return value;
}

void gmiWriteSlabWord(void* array, std::uintptr_t value) {
    std::uintptr_t* word = gmiSlabWord(array);
    unpoison(word, sizeof *word);
    *word = value;
    poison(word, sizeof *word);
}

std::size_t gmiClassBytes(std::size_t cls) { return (cls + 1) * kSlabStep; }

// An array too large for the slab comes from the heap, after four words:
// the previous and next such array (a chain, so that the pools' end frees
// them too), its size and the mark.
struct HeapArrayHead {
    HeapArrayHead* prev;
    HeapArrayHead* next;
    std::uintptr_t bytes;
    std::uintptr_t mark;
};
HeapArrayHead* gmiHeapArrays = nullptr;

HeapArrayHead* gmiHeadOf(const void* array) {
    return reinterpret_cast<HeapArrayHead*>(const_cast<char*>(static_cast<const char*>(array))) - 1;
}

void* gmiHeapArray(std::size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(HeapArrayHead) || !gmiAllowed(prSmallArrays, bytes)) return nullptr;
    auto* head = static_cast<HeapArrayHead*>(std::malloc(sizeof(HeapArrayHead) + bytes));
    if (!head) return nullptr;
    *head = HeapArrayHead{nullptr, gmiHeapArrays, bytes, kSlabFromHeap};
    if (gmiHeapArrays) {
        unpoison(gmiHeapArrays, sizeof(HeapArrayHead));
        gmiHeapArrays->prev = head;
        poison(gmiHeapArrays, sizeof(HeapArrayHead));
    }
    gmiHeapArrays = head;
    poison(head, sizeof(HeapArrayHead));
    return head + 1;
}

void gmiFreeHeapArray(HeapArrayHead* head) {
    unpoison(head, sizeof(HeapArrayHead));
    for (HeapArrayHead* other : {head->prev, head->next})
        if (other) unpoison(other, sizeof(HeapArrayHead));
    if (head->prev)
        head->prev->next = head->next;
    else
        gmiHeapArrays = head->next;
    if (head->next) head->next->prev = head->prev;
    for (HeapArrayHead* other : {head->prev, head->next})
        if (other) poison(other, sizeof(HeapArrayHead));
    std::free(head);
}

void gmiFreeSlab() {
    while (gmiHeapArrays) gmiFreeHeapArray(gmiHeapArrays);
    gmiFreeReserve(gmiSlab.reserve);
    for (SlabStack& stack : gmiSlab.stacks) std::free(stack.items);
    gmiSlab = Slab{};
}

}  // namespace

void* gmGalloc(int kind) {
    PoolKind* pool = gmiPool(kind);
    if (!pool) return nullptr;
    if (pool->free == 0 && !gmiAddBlock(kind, *pool, pool->recordsPerBlock)) {
        gmiReportPoolShortage(kind, pool->records + 1);
        return nullptr;
    }
    void* record = pool->stack[--pool->free];
    unpoison(record, pool->recordSize);
    return record;
}

bool gmFreeg(int kind, void* record) {
    PoolKind* pool = gmiPool(kind);
    if (!pool) return false;
    if (record) poison(record, pool->recordSize);
    // The stack holds every record of the kind (gmiAddBlock), so it is only
    // full for a record that was never handed out: that one stays out.
    if (pool->free == pool->capacity) return true;
    pool->stack[pool->free++] = record;
    return true;
}

bool gmReserve(int kind, std::size_t records, std::size_t returning) {
    PoolKind* pool = gmiPool(kind);
    if (!pool) return false;
    const std::size_t freeThen = pool->free + returning;
    const std::size_t shortfall = records > freeThen ? records - freeThen : 0;
    // Every record in use may come back before the new ones are taken.
    const std::size_t stackNeeded = freeThen + shortfall;
    // The stack first: a stack grown in vain changes nothing a caller sees.
    const bool ok = gmiGrowStack(kind, *pool, stackNeeded) && (shortfall == 0 || gmiAddBlock(kind, *pool, shortfall));
    if (!ok) gmiReportPoolShortage(kind, records);
    return ok;
}

void gmFreeAllPools() {
    for (int kind : {prGridCell, prElement, prMeshNode, prGridNode}) {
        PoolKind& pool = *gmiPool(kind);
        for (std::size_t b = 0; b < pool.blockCount; ++b) {
            if (pool.blocks[b].carved) continue;
            unpoison(pool.blocks[b].records, pool.blocks[b].count * pool.recordSize);
            std::free(pool.blocks[b].records);
        }
        gmiFreeReserve(pool.reserve);
        std::free(pool.blocks);
        pool.blocks = nullptr;
        pool.blockCount = pool.blockCapacity = 0;
        pool.records = 0;
        std::free(pool.stack);
        pool.stack = nullptr;
        pool.free = 0;
        pool.capacity = 0;
    }
    // The arrays belong to records that are gone now as well.
    gmiFreeSlab();
}

namespace {
void* gmiAllocSmallArray(std::size_t bytes);
}  // namespace

void* gmAllocSmallArray(std::size_t bytes) {
    void* array = gmiAllocSmallArray(bytes);
    if (!array) ++gmiShortages;
    return array;
}

std::size_t gmShortageCount() { return gmiShortages.load(); }

namespace {

void* gmiAllocSmallArray(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    const std::size_t cls = (bytes - 1) / kSlabStep;
    if (cls >= kSlabClasses) {
        void* array = gmiHeapArray(bytes);
        if (array) gmiSlab.inUse += bytes;
        return array;
    }
    const std::size_t size = gmiClassBytes(cls);
    SlabStack& stack = gmiSlab.stacks[cls];
    void* array = nullptr;
    if (stack.count > 0) {
        array = stack.items[--stack.count];
    } else {
        Reserve& reserve = gmiSlab.reserve;
        const std::size_t needed = size + sizeof(std::uintptr_t);
        // A new piece for the slab is asked of the gate as the pools' blocks are.
        if (needed > reserve.left) {
            std::size_t wanted = reserve.total < kReserveFirst ? kReserveFirst : reserve.total;
            if (wanted > kReserveLargest) wanted = kReserveLargest;
            if (!gmiAllowed(prSmallArrays, wanted)) return nullptr;
        }
        if (stack.cut == stack.capacity) {
            // The stack is the slab's own bookkeeping, not new memory for
            // arrays: the gate is not asked.
            const std::size_t wanted = stack.capacity < 1024 ? 1024 : stack.capacity + stack.capacity / 2;
            auto* grown = static_cast<void**>(std::realloc(stack.items, wanted * sizeof(void*)));
            if (!grown) return nullptr;
            stack.items = grown;
            stack.capacity = wanted;
        }
        char* cut = gmiCut(reserve, needed);
        if (!cut) return nullptr;
        ++stack.cut;
        array = cut + sizeof(std::uintptr_t);
        gmiWriteSlabWord(array, cls);
    }
    unpoison(array, size);
    gmiSlab.inUse += size;
    return array;
}

}  // namespace

void gmFreeSmallArray(void* array) {
    if (!array) return;
    const std::uintptr_t cls = gmiReadSlabWord(array);
    if (cls == kSlabFromHeap) {
        HeapArrayHead* head = gmiHeadOf(array);
        unpoison(head, sizeof *head);
        gmiSlab.inUse -= head->bytes;
        gmiFreeHeapArray(head);
        return;
    }
    const std::size_t size = gmiClassBytes(cls);
    poison(array, size);
    gmiSlab.inUse -= size;
    SlabStack& stack = gmiSlab.stacks[cls];
    // Never full for an array the slab cut (room for each is made then).
    if (stack.count == stack.capacity) return;
    stack.items[stack.count++] = array;
}

void gmOrderFreeRecords(int kind) {
    PoolKind* pool = gmiPool(kind);
    if (pool) gmiSortAddresses(pool->stack, pool->free, true);
}

void gmOrderFreeSmallArrays() {
    // Handed out from the top: the lowest address last on the stack, as
    // arrays cut from fresh memory come out in rising order.
    for (SlabStack& stack : gmiSlab.stacks) gmiSortAddresses(stack.items, stack.count, false);
}

std::size_t gmSmallArrayBytes(const void* array) {
    const std::uintptr_t cls = gmiReadSlabWord(array);
    if (cls != kSlabFromHeap) return gmiClassBytes(cls);
    HeapArrayHead* head = gmiHeadOf(array);
    unpoison(head, sizeof *head);
    const std::size_t bytes = head->bytes;
    poison(head, sizeof *head);
    return bytes;
}

void gmiGetSmallArrayCounts(std::size_t* blocks, std::size_t* blockBytes, std::size_t* inUse) {
    *blocks = gmiSlab.reserve.count;
    *blockBytes = gmiSlab.reserve.total;
    *inUse = gmiSlab.inUse;
}

void gmiPoisonBytes(const void* at, std::size_t bytes) { poison(const_cast<void*>(at), bytes); }

void gmiUnpoisonBytes(const void* at, std::size_t bytes) { unpoison(const_cast<void*>(at), bytes); }

bool gmiPoisoning() {
#ifdef ZUV_POOL_POISON
    return true;
#else
    return false;
#endif
}

void gmiReportPoolShortage(int kind, std::size_t records) {
    const PoolKind* pool = gmiPool(kind);
    if (!pool) return;
    ++gmiShortages;
    const std::string text = "Not enough memory for " + gmiGroupDigits(records) + " " +
                             (records == 1 ? pool->singular : pool->plural) + ".";
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

bool gmiGetPoolCounts(int kind, int* blocks, int* freeRecords, int* stackCapacity) {
    const PoolKind* pool = gmiPool(kind);
    if (!pool) return false;
    *blocks = gmiClamp(pool->blockCount);
    *freeRecords = gmiClamp(pool->free);
    *stackCapacity = gmiClamp(pool->capacity);
    return true;
}

GmAllocationGate gmiSetAllocationGate(GmAllocationGate gate) {
    const GmAllocationGate previous = gmiGate;
    gmiGate = gate;
    return previous;
}
