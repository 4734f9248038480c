#include "data/common/pool.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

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
};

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
};

PoolKind gmiPools[4] = {
    {"mesh element", "mesh elements", sizeof(Element), 250, nullptr, 0, 0, 0, nullptr, 0, 0},
    {"mesh node", "mesh nodes", sizeof(MeshNode), 500, nullptr, 0, 0, 0, nullptr, 0, 0},
    {"grid node", "grid nodes", sizeof(GridNode), 500, nullptr, 0, 0, 0, nullptr, 0, 0},
    {"grid cell", "grid cells", sizeof(GridCell), 250, nullptr, 0, 0, 0, nullptr, 0, 0},
};

GmAllocationGate gmiGate = nullptr;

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
    if (bytes >= 2 * kLargePage) {
        // A block for a whole grid or mesh is filled front to back at once:
        // on large pages that costs a few hundred page faults, not one for
        // every few records.
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        block = static_cast<char*>(std::aligned_alloc(kLargePage, rounded));
        if (block) utAdviseLargePages(block, rounded);
    } else {
        block = static_cast<char*>(std::malloc(bytes));
    }
    if (!block) return false;
    if (!gmiGrowStack(kind, pool, pool.free + count)) {
        std::free(block);
        return false;
    }
    poison(block, bytes);
    pool.blocks[pool.blockCount++] = PoolBlock{block, count};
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
    if (pool->free == pool->capacity && !gmiGrowStack(kind, *pool, pool->free + 1)) {
        // The record takes the top's place; the displaced one stays out of
        // use until the pool is emptied.
        gnOutOfMemory("gmFreeg");
        if (pool->free > 0) pool->stack[pool->free - 1] = record;
        return true;
    }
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
            unpoison(pool.blocks[b].records, pool.blocks[b].count * pool.recordSize);
            std::free(pool.blocks[b].records);
        }
        std::free(pool.blocks);
        pool.blocks = nullptr;
        pool.blockCount = pool.blockCapacity = 0;
        pool.records = 0;
        std::free(pool.stack);
        pool.stack = nullptr;
        pool.free = 0;
        pool.capacity = 0;
    }
}

void gmiReportPoolShortage(int kind, std::size_t records) {
    const PoolKind* pool = gmiPool(kind);
    if (!pool) return;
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
