// Feature points, their NodeData, arcs and polygons come from blocks of records of
// their own kind. A lattice or an imported network makes millions of them
// at once: taking each from the heap on its own paid a small-page fault
// every few records and a heap header on each, which dominated building
// such a coverage. Blocks grow as a kind grows, the large ones on large
// pages; a freed record goes on its kind's free chain and is handed out
// again first. A kind's blocks go back to the heap when its last record is
// freed.
//
// Under AddressSanitizer every record is a heap block of its own, so a
// record used after it was freed, or never freed, is reported where it
// happens.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <new>

#include "foundation/heap_trial.h"
#include "foundation/large_pages.h"
#include "data/map/coverage/coverage_internal.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUV_RECORDS_ON_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZUV_RECORDS_ON_HEAP)
#define ZUV_RECORDS_ON_HEAP 1
#endif

namespace {

[[maybe_unused]] constexpr std::size_t kFirstBlockRecords = 64;
[[maybe_unused]] constexpr std::size_t kLargestBlockBytes = std::size_t(16) << 20;
[[maybe_unused]] constexpr std::size_t kLargePage = std::size_t(2) << 20;

struct RecordKind {
    std::size_t recordBytes;
    std::size_t live = 0;  // records handed out and not yet given back
#ifndef ZUV_RECORDS_ON_HEAP
    void** blocks = nullptr;  // a plain array, so that the blocks stay reachable whatever the order of exit
    std::size_t blockCount = 0;
    std::size_t blockCapacity = 0;
    std::size_t nextBlockRecords = kFirstBlockRecords;
    char* unused = nullptr;  // the newest block's records not yet handed out
    char* unusedEnd = nullptr;
    void* freeChain = nullptr;  // each freed record holds the next one's address
#endif
};

// Records lie back to back at their own size, which keeps their alignment
// and that of the free chain's link: rounding each up to the heap's 16
// bytes made every arc 8 bytes longer, 16 MB more memory to fault in for a
// large lattice.
template <class T>
constexpr std::size_t recordSize() {
    static_assert(sizeof(T) >= sizeof(void*) && alignof(T) % alignof(void*) == 0);
    return sizeof(T);
}

RecordKind pointRecords{recordSize<FeaturePoint>()};
RecordKind nodeDataRecords{recordSize<NodeData>()};
RecordKind arcRecords{recordSize<FeatureArc>()};
RecordKind polyRecords{recordSize<FeaturePoly>()};

#ifndef ZUV_RECORDS_ON_HEAP

bool addBlock(RecordKind& kind) {
    if (kind.blockCount == kind.blockCapacity) {
        const std::size_t wanted = kind.blockCapacity ? kind.blockCapacity * 2 : 16;
        auto* table = static_cast<void**>(std::realloc(kind.blocks, wanted * sizeof(void*)));
        if (!table) return false;
        kind.blocks = table;
        kind.blockCapacity = wanted;
    }
    const std::size_t records = kind.nextBlockRecords;
    const std::size_t bytes = records * kind.recordBytes;
    void* block = nullptr;
    if (bytes >= 2 * kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        block = std::aligned_alloc(kLargePage, rounded);
        if (block) utAdviseLargePages(block, rounded);
    } else {
        block = std::malloc(bytes);
    }
    if (!block) return false;
    kind.blocks[kind.blockCount++] = block;
    kind.unused = static_cast<char*>(block);
    kind.unusedEnd = kind.unused + bytes;
    if (bytes * 2 <= kLargestBlockBytes) kind.nextBlockRecords = records * 2;
    return true;
}

void releaseBlocks(RecordKind& kind) {
    for (std::size_t b = 0; b < kind.blockCount; ++b) std::free(kind.blocks[b]);
    std::free(kind.blocks);
    kind.blocks = nullptr;
    kind.blockCount = kind.blockCapacity = 0;
    kind.nextBlockRecords = kFirstBlockRecords;
    kind.unused = kind.unusedEnd = nullptr;
    kind.freeChain = nullptr;
}

#endif

void* take(RecordKind& kind) {
    if (utiAllocationRefused()) return nullptr;
#ifdef ZUV_RECORDS_ON_HEAP
    void* record = std::malloc(kind.recordBytes);
#else
    void* record = nullptr;
    if (kind.freeChain) {
        record = kind.freeChain;
        kind.freeChain = *static_cast<void**>(record);
    } else {
        if (kind.unused == kind.unusedEnd && !addBlock(kind)) return nullptr;
        record = kind.unused;
        kind.unused += kind.recordBytes;
    }
#endif
    if (record) ++kind.live;
    return record;
}

void give(RecordKind& kind, void* record) {
#ifdef ZUV_RECORDS_ON_HEAP
    std::free(record);
    --kind.live;
#else
    *static_cast<void**>(record) = kind.freeChain;
    kind.freeChain = record;
    if (--kind.live == 0) releaseBlocks(kind);
#endif
}

template <class T>
RecordKind& kindOf();
template <>
RecordKind& kindOf<FeaturePoint>() {
    return pointRecords;
}
template <>
RecordKind& kindOf<NodeData>() {
    return nodeDataRecords;
}
template <>
RecordKind& kindOf<FeatureArc>() {
    return arcRecords;
}
template <>
RecordKind& kindOf<FeaturePoly>() {
    return polyRecords;
}

}  // namespace

template <class T>
T* feiNewRecord() {
    void* block = take(kindOf<T>());
    return block ? ::new (block) T() : nullptr;
}

template <class T>
void feiDeleteRecord(T* record) {
    if (!record) return;
    record->~T();
    if constexpr (std::is_same_v<T, FeatureArc>) {
        // Marks the slot free for feiArcRecordRuns.
        Coverage* none = nullptr;
        std::memcpy(reinterpret_cast<char*>(record) + offsetof(FeatureArc, coverage), &none, sizeof none);
    }
    give(kindOf<T>(), record);
}

std::vector<FeiRecordRun> feiArcRecordRuns(std::size_t* stride, std::size_t* live) {
    std::vector<FeiRecordRun> runs;
    *stride = arcRecords.recordBytes;
    *live = arcRecords.live;
#ifndef ZUV_RECORDS_ON_HEAP
    // The blocks' sizes as addBlock chose them.
    std::size_t records = kFirstBlockRecords;
    for (std::size_t b = 0; b < arcRecords.blockCount; ++b) {
        const std::size_t bytes = records * arcRecords.recordBytes;
        char* begin = static_cast<char*>(arcRecords.blocks[b]);
        runs.push_back({begin, b + 1 == arcRecords.blockCount ? arcRecords.unused : begin + bytes});
        if (bytes * 2 <= kLargestBlockBytes) records *= 2;
    }
#endif
    return runs;
}

template FeaturePoint* feiNewRecord<FeaturePoint>();
template NodeData* feiNewRecord<NodeData>();
template FeatureArc* feiNewRecord<FeatureArc>();
template FeaturePoly* feiNewRecord<FeaturePoly>();
template void feiDeleteRecord<FeaturePoint>(FeaturePoint*);
template void feiDeleteRecord<NodeData>(NodeData*);
template void feiDeleteRecord<FeatureArc>(FeatureArc*);
template void feiDeleteRecord<FeaturePoly>(FeaturePoly*);
