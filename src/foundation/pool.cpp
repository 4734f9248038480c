/*
 * Hands out fixed-size records of four kinds, each kind with its own blocks and a stack of
 * pointers to free records. gmGalloc pops that stack and adds a block only when it is empty;
 * gmFreeg pushes a record back and lengthens the stack when it is full. The counters and stacks
 * are file-wide state without a lock here, so calls must not overlap.
 */
#include "foundation/pool.h"

#include <cstdlib>
#include <new>

#include "grid/grid.h"
#include "mesh/mesh.h"
#include "toolkit/services/messages.h"

namespace {

// Per kind: 10000 blocks allow 2,500,000 elements or grid cells (250 a block) and 5,000,000 nodes
// of either sort (500 a block).
constexpr int kMaxBlocks = 10000;
constexpr int kStackGrowth = 5000;

struct PoolKind {
    const char* overflowMessage;
    std::size_t recordSize;
    int recordsPerBlock;
    void* blocks[kMaxBlocks];
    int newestBlock;     // -1 while the kind has no block
    void** stack;        // free records; null until the first block
    int top;             // topmost free record, -1 when none
    int capacity;
};

// The order must follow PoolRecordKind, since gmiPool turns a kind into an index: prElement (-1)
// gives 0, prGridCell (-4) gives 3.
PoolKind gmiPools[4] = {
    {"Contact NIXO. Max number of elements exceeded (%d). Increase MAXELEMENTBLOCKS in vornmem", sizeof(Element),
     250, {}, -1, nullptr, -1, 0},
    {"Contact NIXO. Max number of nodes exceeded (%d). Increase MAXNODEBLOCKS in vornmem", sizeof(MeshNode), 500,
     {}, -1, nullptr, -1, 0},
    {"Contact NIXO. Max number of grid nodes exceeded (%d). Increase MAXGRIDNODEBLOCKS in vornmem",
     sizeof(GridNode), 500, {}, -1, nullptr, -1, 0},
    {"Contact NIXO. Max number of grid cells exceeded (%d). Increase MAXCELLBLOCKS in vornmem", sizeof(GridCell),
     250, {}, -1, nullptr, -1, 0},
};

PoolKind* gmiPool(int kind) {
    if (kind > -1 || kind < -4) return nullptr;
    return &gmiPools[-kind - 1];
}

// A new block, its records pushed in address order so that its last record
// is on top. On any failure nothing changes, so the next request tries again.
bool gmiAddBlock(int kind, PoolKind& pool) {
    if (pool.newestBlock + 1 >= kMaxBlocks) {
        gmiReportPoolOverflow(kind);
        return false;
    }
    char* block = static_cast<char*>(std::malloc(pool.recordSize * static_cast<std::size_t>(pool.recordsPerBlock)));
    if (!block) {
        gnOutOfMemory("gmGalloc");
        return false;
    }
    // The stack is missing for the first block and again after gmFreeAllPools.
    if (!pool.stack) {
        pool.stack = static_cast<void**>(std::malloc(sizeof(void*) * kStackGrowth));
        if (!pool.stack) {
            std::free(block);
            gnOutOfMemory("gmGalloc");
            return false;
        }
        pool.capacity = kStackGrowth;
    }
    pool.blocks[++pool.newestBlock] = block;
    // Writing from slot 0 loses no free record, because gmGalloc comes here only with an empty
    // stack; 250 or 500 entries fit the initial 5000.
    for (int r = 0; r < pool.recordsPerBlock; ++r) pool.stack[r] = block + pool.recordSize * static_cast<std::size_t>(r);
    pool.top = pool.recordsPerBlock - 1;
    return true;
}

}  // namespace

void* gmGalloc(int kind) {
    PoolKind* pool = gmiPool(kind);
    if (!pool) return nullptr;
    if (pool->top < 0 && !gmiAddBlock(kind, *pool)) return nullptr;
    return pool->stack[pool->top--];
}

bool gmFreeg(int kind, void* record) {
    PoolKind* pool = gmiPool(kind);
    if (!pool) return false;
    // The stack is full: with 5000 slots this is met at top 4999, and growing makes it 10000.
    if (pool->top == pool->capacity - 1) {
        void** grown = static_cast<void**>(
            std::realloc(pool->stack, sizeof(void*) * (static_cast<std::size_t>(pool->capacity) + kStackGrowth)));
        if (!grown) {
            // The record takes the top's place; the displaced one stays out
            // of use until the pool is emptied.
            gnOutOfMemory("gmFreeg");
            if (pool->top >= 0) pool->stack[pool->top] = record;
            return true;
        }
        pool->stack = grown;
        pool->capacity += kStackGrowth;
    }
    pool->stack[++pool->top] = record;
    return true;
}

void gmFreeAllPools() {
    for (int kind : {prGridCell, prElement, prMeshNode, prGridNode}) {
        PoolKind& pool = *gmiPool(kind);
        for (int b = 0; b <= pool.newestBlock; ++b) {
            std::free(pool.blocks[b]);
            pool.blocks[b] = nullptr;
        }
        // Resetting these fields restores the starting state, so the next gmGalloc builds a fresh
        // block and stack.
        std::free(pool.stack);
        pool.stack = nullptr;
        pool.top = -1;
        pool.newestBlock = -1;
        pool.capacity = 0;
    }
}

void gmiReportPoolOverflow(int kind) {
    const PoolKind* pool = gmiPool(kind);
    if (!pool) return;
    std::string text = gnFormatText(pool->overflowMessage, kMaxBlocks * pool->recordsPerBlock);
    if (text.size() > 255) text.resize(255);
    tkBeep();
    gnMessage(mkWarning, text.c_str());
}

// Outputs are written only for a known kind. After a first gmGalloc(prElement) they read 1 block,
// 249 free records and capacity 5000.
bool gmiGetPoolCounts(int kind, int* blocks, int* freeRecords, int* stackCapacity) {
    const PoolKind* pool = gmiPool(kind);
    if (!pool) return false;
    *blocks = pool->newestBlock + 1;
    *freeRecords = pool->top + 1;
    *stackCapacity = pool->capacity;
    return true;
}
