#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/common/pool.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "recorder.h"

namespace {

struct KindCase {
    int kind;
    std::size_t recordSize;
    int perBlock;
    const char* singular;
    const char* plural;
};

const KindCase kKinds[] = {
    {prElement, sizeof(Element), 250, "mesh element", "mesh elements"},
    {prMeshNode, sizeof(MeshNode), 500, "mesh node", "mesh nodes"},
    {prGridNode, sizeof(GridNode), 500, "grid node", "grid nodes"},
    {prGridCell, sizeof(GridCell), 250, "grid cell", "grid cells"},
};

// Refuses every pool allocation, as when memory has run out.
bool refuseAll(int, std::size_t) { return false; }

class PoolTest : public ::testing::TestWithParam<KindCase> {
protected:
    // The pools as New leaves them: the program keeps a kind's blocks after
    // its records go back, so an earlier test's meshes leave blocks behind.
    PoolTest() { gmFreeAllPools(); }
    ~PoolTest() override {
        gmiSetAllocationGate(nullptr);
        gmFreeAllPools();
    }
    static void counts(int kind, int* blocks, int* free, int* capacity) {
        ASSERT_TRUE(gmiGetPoolCounts(kind, blocks, free, capacity));
    }
};

TEST_P(PoolTest, FirstBlockIsHandedOutFromItsLastRecordDownwards) {
    const KindCase& k = GetParam();
    char* first = static_cast<char*>(gmGalloc(k.kind));
    char* second = static_cast<char*>(gmGalloc(k.kind));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first - k.recordSize);
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(capacity, 5000);
    EXPECT_EQ(free, k.perBlock - 2);
}

TEST_P(PoolTest, RecordsAreDistinctAndOneBlockMoreFollowsTheLastRecordOfABlock) {
    const KindCase& k = GetParam();
    std::set<void*> seen;
    for (int i = 0; i < k.perBlock; ++i) ASSERT_TRUE(seen.insert(gmGalloc(k.kind)).second);
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(free, 0);
    ASSERT_TRUE(seen.insert(gmGalloc(k.kind)).second);
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 2);
}

TEST_P(PoolTest, TheLastRecordFreedIsTheNextHandedOut) {
    const KindCase& k = GetParam();
    void* a = gmGalloc(k.kind);
    void* b = gmGalloc(k.kind);
    ASSERT_TRUE(gmFreeg(k.kind, a));
    ASSERT_TRUE(gmFreeg(k.kind, b));
    EXPECT_EQ(gmGalloc(k.kind), b);
    EXPECT_EQ(gmGalloc(k.kind), a);
}

TEST_P(PoolTest, OrderingTheFreeRecordsHandsThemOutHighestAddressFirst) {
    const KindCase& k = GetParam();
    // Two blocks' worth, freed in a scrambled order.
    std::vector<void*> records;
    for (int i = 0; i < 2 * k.perBlock; ++i) records.push_back(gmGalloc(k.kind));
    std::vector<void*> scrambled = records;
    for (std::size_t i = 0; i < scrambled.size(); ++i) std::swap(scrambled[i], scrambled[(i * 7919) % scrambled.size()]);
    for (void* r : scrambled) ASSERT_TRUE(gmFreeg(k.kind, r));
    gmOrderFreeRecords(k.kind);
    std::vector<void*> out;
    for (std::size_t i = 0; i < records.size(); ++i) out.push_back(gmGalloc(k.kind));
    std::vector<void*> expected = records;
    std::sort(expected.begin(), expected.end(), [](void* a, void* b) { return std::greater<void*>()(a, b); });
    EXPECT_EQ(out, expected);
    // Freed in rising order already: the same order comes out.
    for (auto r = out.rbegin(); r != out.rend(); ++r) ASSERT_TRUE(gmFreeg(k.kind, *r));
    gmOrderFreeRecords(k.kind);
    for (void* r : expected) EXPECT_EQ(gmGalloc(k.kind), r);
    // Every other record falling, then the rest rising on top: the two
    // parts interleave.
    for (std::size_t i = 0; i < expected.size(); i += 2) ASSERT_TRUE(gmFreeg(k.kind, expected[i]));
    for (std::size_t i = expected.size() - 1; i < expected.size(); i -= 2) ASSERT_TRUE(gmFreeg(k.kind, expected[i]));
    gmOrderFreeRecords(k.kind);
    for (void* r : expected) EXPECT_EQ(gmGalloc(k.kind), r);
    // Afterwards the last record freed comes first again.
    ASSERT_TRUE(gmFreeg(k.kind, out[5]));
    ASSERT_TRUE(gmFreeg(k.kind, out[2]));
    EXPECT_EQ(gmGalloc(k.kind), out[2]);
    EXPECT_EQ(gmGalloc(k.kind), out[5]);
    gmOrderFreeRecords(k.kind);  // an empty stack stays empty
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(free, 0);
}

TEST_P(PoolTest, RecordsHoldTheirKindsFieldsAndStayPut) {
    const KindCase& k = GetParam();
    std::vector<char*> records;
    for (int i = 0; i < 3 * k.perBlock; ++i) {
        char* r = static_cast<char*>(gmGalloc(k.kind));
        std::fill(r, r + k.recordSize, static_cast<char>(i));
        records.push_back(r);
    }
    for (int i = 0; i < 3 * k.perBlock; ++i)
        for (std::size_t b = 0; b < k.recordSize; ++b) ASSERT_EQ(records[i][b], static_cast<char>(i));
}

TEST_P(PoolTest, FreeAllPoolsReturnsTheKindToItsStartState) {
    const KindCase& k = GetParam();
    for (int i = 0; i < 2 * k.perBlock + 1; ++i) gmGalloc(k.kind);
    gmFreeAllPools();
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(capacity, 0);
    ASSERT_NE(gmGalloc(k.kind), nullptr);
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(capacity, 5000);
}

TEST_P(PoolTest, AKindGrowsPastTenThousandBlocksWithoutAMessage) {
    const KindCase& k = GetParam();
    MessageRecorder recorder;
    const int records = 10000 * k.perBlock + 1;
    void* last = nullptr;
    for (int i = 0; i < records; ++i) {
        last = gmGalloc(k.kind);
        ASSERT_NE(last, nullptr) << i;
    }
    EXPECT_TRUE(recorder.silent());
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 10001);
    EXPECT_EQ(free, k.perBlock - 1);
    ASSERT_TRUE(gmFreeg(k.kind, last));
    EXPECT_EQ(gmGalloc(k.kind), last);
}

TEST_P(PoolTest, RunningOutOfMemorySaysOnceHowManyRecordsAndChangesNothing) {
    const KindCase& k = GetParam();
    std::vector<void*> held;
    for (int i = 0; i < k.perBlock; ++i) held.push_back(gmGalloc(k.kind));
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    ASSERT_EQ(free, 0);

    MessageRecorder recorder;
    gmiSetAllocationGate(refuseAll);
    EXPECT_EQ(gmGalloc(k.kind), nullptr);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Not enough memory for " + std::to_string(k.perBlock + 1) +
                                                         " " + k.plural + "."});
    int after[3];
    counts(k.kind, &after[0], &after[1], &after[2]);
    EXPECT_EQ(after[0], blocks);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(after[2], capacity);

    // A record given back is handed out again without any allocation.
    ASSERT_TRUE(gmFreeg(k.kind, held.back()));
    EXPECT_EQ(gmGalloc(k.kind), held.back());
    gmiSetAllocationGate(nullptr);
    EXPECT_NE(gmGalloc(k.kind), nullptr);
    EXPECT_EQ(recorder.texts().size(), 1u);
}

TEST_P(PoolTest, TheFirstRecordThatCannotBeMadeIsNamedInTheSingular) {
    const KindCase& k = GetParam();
    MessageRecorder recorder;
    gmiSetAllocationGate(refuseAll);
    EXPECT_EQ(gmGalloc(k.kind), nullptr);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{std::string("Not enough memory for 1 ") + k.singular + "."});
}

TEST_P(PoolTest, AReservationMakesOneBlockForTheShortfallAndRoomToGiveEveryRecordBack) {
    const KindCase& k = GetParam();
    MessageRecorder recorder;
    std::vector<void*> old;
    for (int i = 0; i < 100; ++i) old.push_back(gmGalloc(k.kind));  // free: perBlock - 100
    const std::size_t wanted = 300000;
    ASSERT_TRUE(gmReserve(k.kind, wanted, old.size()));
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(free, static_cast<int>(wanted) - 100);
    EXPECT_GE(capacity, static_cast<int>(wanted));

    // The old records come back and the new ones are taken: no allocation
    // is needed for either.
    gmiSetAllocationGate(refuseAll);
    for (void* r : old) ASSERT_TRUE(gmFreeg(k.kind, r));
    std::set<void*> taken;
    for (std::size_t i = 0; i < wanted; ++i) ASSERT_TRUE(taken.insert(gmGalloc(k.kind)).second) << i;
    EXPECT_EQ(taken.count(nullptr), 0u);
    EXPECT_TRUE(recorder.silent());

    // Enough already free: nothing is made.
    gmiSetAllocationGate(nullptr);
    for (void* r : taken) ASSERT_TRUE(gmFreeg(k.kind, r));
    ASSERT_TRUE(gmReserve(k.kind, 10));
    int again[3];
    counts(k.kind, &again[0], &again[1], &again[2]);
    EXPECT_EQ(again[0], 2);
}

TEST_P(PoolTest, AReservationThatCannotBeMetSaysHowManyWereWantedAndChangesNothing) {
    const KindCase& k = GetParam();
    void* held = gmGalloc(k.kind);
    int before[3];
    counts(k.kind, &before[0], &before[1], &before[2]);
    MessageRecorder recorder;
    gmiSetAllocationGate(refuseAll);
    EXPECT_FALSE(gmReserve(k.kind, 12000000));
    EXPECT_EQ(recorder.texts(),
              std::vector<std::string>{std::string("Not enough memory for 12,000,000 ") + k.plural + "."});
    int after[3];
    counts(k.kind, &after[0], &after[1], &after[2]);
    EXPECT_EQ(std::vector<int>(after, after + 3), std::vector<int>(before, before + 3));
    // A size whose bytes cannot even be counted is refused the same way.
    gmiSetAllocationGate(nullptr);
    EXPECT_FALSE(gmReserve(k.kind, SIZE_MAX / 2));
    EXPECT_EQ(recorder.texts().size(), 2u);
    counts(k.kind, &after[0], &after[1], &after[2]);
    EXPECT_EQ(std::vector<int>(after, after + 3), std::vector<int>(before, before + 3));
    ASSERT_TRUE(gmFreeg(k.kind, held));
    EXPECT_EQ(gmGalloc(k.kind), held);
}

std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
    static const char* const names[] = {"Element", "MeshNode", "GridNode", "GridCell"};
    return names[-info.param.kind - 1];
}

INSTANTIATE_TEST_SUITE_P(Kinds, PoolTest, ::testing::ValuesIn(kKinds), kindName);

TEST(Pool, TheStackGrowsBy5000ToHoldEveryRecord) {
    std::vector<void*> records;
    for (int i = 0; i < 5001; ++i) records.push_back(gmGalloc(prMeshNode));
    for (void* r : records) ASSERT_TRUE(gmFreeg(prMeshNode, r));
    int blocks, free, capacity;
    ASSERT_TRUE(gmiGetPoolCounts(prMeshNode, &blocks, &free, &capacity));
    EXPECT_EQ(blocks, 11);
    EXPECT_EQ(free, 5500);
    EXPECT_EQ(capacity, 10000);
    gmFreeAllPools();
}

// Freeing needs no memory: a kind of many blocks gives every record back,
// all in one go, while every allocation is refused, without a word, and
// hands them all out again.
TEST_P(PoolTest, GivingBackNeverAllocatesNorSpeaks) {
    const KindCase& k = GetParam();
    std::vector<void*> records;
    for (int i = 0; i < 80 * k.perBlock; ++i) records.push_back(gmGalloc(k.kind));
    MessageRecorder recorder;
    gmiSetAllocationGate(refuseAll);
    for (void* r : records) ASSERT_TRUE(gmFreeg(k.kind, r));
    EXPECT_TRUE(recorder.silent()) << recorder.texts().size() << " messages";
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(free, static_cast<int>(records.size()));
    std::set<void*> again;
    for (std::size_t i = 0; i < records.size(); ++i) again.insert(gmGalloc(k.kind));
    EXPECT_EQ(again, std::set<void*>(records.begin(), records.end()));
}

TEST(Pool, UnknownKindsAreRefusedWithoutAMessage) {
    MessageRecorder recorder;
    int record = 0;
    for (int kind : {0, -5, 1, 100}) {
        EXPECT_EQ(gmGalloc(kind), nullptr) << kind;
        EXPECT_FALSE(gmFreeg(kind, &record)) << kind;
    }
    int blocks, free, capacity;
    EXPECT_FALSE(gmiGetPoolCounts(-5, &blocks, &free, &capacity));
    EXPECT_FALSE(gmReserve(-5, 10));
    EXPECT_TRUE(recorder.silent());
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(POOL_TEST_POISONED)
#define POOL_TEST_POISONED 1
#endif

// Under AddressSanitizer a record that is not handed out, freed or never
// yet given, cannot be read or written.
TEST(PoolDeathTest, ARecordThatIsNotHandedOutCannotBeTouched) {
#ifdef POOL_TEST_POISONED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            volatile char* r = static_cast<char*>(gmGalloc(prGridCell));
            gmFreeg(prGridCell, const_cast<char*>(r));
            r[3] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            // The record below the first one handed out is still on the stack.
            volatile char* r = static_cast<char*>(gmGalloc(prMeshNode));
            (void)r[-1];
        },
        "use-after-poison");
    // Handed out again, it is whole.
    char* r = static_cast<char*>(gmGalloc(prGridCell));
    ASSERT_TRUE(gmFreeg(prGridCell, r));
    char* again = static_cast<char*>(gmGalloc(prGridCell));
    ASSERT_EQ(again, r);
    std::fill(again, again + sizeof(GridCell), 'x');
    EXPECT_EQ(again[sizeof(GridCell) - 1], 'x');
    gmFreeAllPools();
#else
    GTEST_SKIP() << "records are poisoned under AddressSanitizer only";
#endif
}

// ---- Small arrays ----------------------------------------------------------------------

class SmallArrays : public ::testing::Test {
protected:
    void SetUp() override { gmFreeAllPools(); }
    void TearDown() override {
        gmiSetAllocationGate(nullptr);
        gmFreeAllPools();
    }
    static std::size_t inUse() {
        std::size_t blocks, bytes, used;
        gmiGetSmallArrayCounts(&blocks, &bytes, &used);
        return used;
    }
};

TEST_F(SmallArrays, EachSizeIsHandedOutWholeAlignedAndApartAndTheLastGivenBackComesFirst) {
    struct Case {
        std::size_t asked;
        std::size_t held;  // 0: at least the bytes asked (from the heap)
    };
    const Case cases[] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {96, 96}, {200, 200}, {511, 512}, {512, 512},
                          {513, 0}, {5000, 0}};
    std::vector<std::pair<char*, std::size_t>> arrays;
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            char* a = static_cast<char*>(gmAllocSmallArray(c.asked));
            ASSERT_NE(a, nullptr) << c.asked;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 8, 0u) << c.asked;
            const std::size_t held = gmSmallArrayBytes(a);
            if (c.held)
                EXPECT_EQ(held, c.held) << c.asked;
            else
                EXPECT_GE(held, c.asked);
            std::fill(a, a + held, static_cast<char>(arrays.size()));
            arrays.emplace_back(a, held);
        }
    // No array overlaps another: each still holds its own fill.
    for (std::size_t i = 0; i < arrays.size(); ++i)
        for (std::size_t b = 0; b < arrays[i].second; ++b)
            ASSERT_EQ(arrays[i].first[b], static_cast<char>(i)) << i;
    // A class hands back the array given back last; heap arrays go to the heap.
    const std::size_t used = inUse();
    EXPECT_GT(used, 0u);
    gmFreeSmallArray(arrays[4].first);   // 96 bytes, first round
    gmFreeSmallArray(arrays[14].first);  // 96 bytes, second round
    EXPECT_EQ(gmAllocSmallArray(90), arrays[14].first);
    EXPECT_EQ(gmAllocSmallArray(96), arrays[4].first);
    gmFreeSmallArray(nullptr);
    for (auto& a : arrays) gmFreeSmallArray(a.first);
    EXPECT_EQ(inUse(), 0u);
}

TEST_F(SmallArrays, OrderingHandsOutEachSizeLowestAddressFirst) {
    // Two sizes given back interleaved and scrambled; each comes back in
    // rising address order, still its own size.
    std::vector<void*> small, large;
    for (int i = 0; i < 300; ++i) {
        small.push_back(gmAllocSmallArray(40));
        large.push_back(gmAllocSmallArray(200));
    }
    for (std::size_t i = 0; i < small.size(); ++i) {
        const std::size_t j = (i * 137) % small.size();
        gmFreeSmallArray(small[j]);
        gmFreeSmallArray(large[(j * 11) % large.size()]);
    }
    EXPECT_EQ(inUse(), 0u);
    gmOrderFreeSmallArrays();
    for (std::vector<void*>* arrays : {&small, &large}) {
        const std::size_t bytes = arrays == &small ? 40 : 200;
        std::vector<void*> out;
        for (std::size_t i = 0; i < arrays->size(); ++i) {
            out.push_back(gmAllocSmallArray(bytes));
            EXPECT_EQ(gmSmallArrayBytes(out.back()), bytes);
        }
        std::vector<void*> expected = *arrays;
        std::sort(expected.begin(), expected.end(), std::less<void*>());
        EXPECT_EQ(out, expected);
        // Given back highest first, they are in order already.
        for (auto a = out.rbegin(); a != out.rend(); ++a) gmFreeSmallArray(*a);
        gmOrderFreeSmallArrays();
        for (void* a : expected) EXPECT_EQ(gmAllocSmallArray(bytes), a);
        for (void* a : out) gmFreeSmallArray(a);
    }
    EXPECT_EQ(inUse(), 0u);
}

TEST_F(SmallArrays, BlocksGrowWithTheTotalAndGoWithThePools) {
    std::vector<void*> arrays;
    const int count = 60000;
    for (int i = 0; i < count; ++i) arrays.push_back(gmAllocSmallArray(192));
    std::size_t blocks, bytes, used;
    gmiGetSmallArrayCounts(&blocks, &bytes, &used);
    const std::size_t needed = count * (192 + 8);
    EXPECT_EQ(used, count * std::size_t(192));
    // Doubling: a few blocks, not one per few hundred arrays, and little
    // more than twice what is needed.
    EXPECT_LE(blocks, 7u);
    EXPECT_LE(bytes, 2 * needed + (std::size_t(256) << 10));
    void* heap = gmAllocSmallArray(4096);
    ASSERT_NE(heap, nullptr);
    // Everything, heap arrays too, goes back with the pools (a leak checker
    // would see the heap array otherwise).
    gmFreeAllPools();
    gmiGetSmallArrayCounts(&blocks, &bytes, &used);
    EXPECT_EQ(blocks, 0u);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(used, 0u);
}

TEST_F(SmallArrays, TheGateRefusesNewMemoryOnlyAndNothingIsSaid) {
    MessageRecorder recorder;
    void* kept = gmAllocSmallArray(64);
    ASSERT_NE(kept, nullptr);
    gmiSetAllocationGate([](int kind, std::size_t) { return kind != prSmallArrays; });
    // The rest of the first block serves without asking.
    EXPECT_NE(gmAllocSmallArray(64), nullptr);
    EXPECT_EQ(gmAllocSmallArray(2048), nullptr);
    std::vector<void*> more;
    void* a = nullptr;
    while ((a = gmAllocSmallArray(512)) != nullptr) more.push_back(a);
    EXPECT_GT(more.size(), 0u);
    EXPECT_LT(more.size(), (std::size_t(256) << 10) / 512);
    // An array given back is handed out again.
    gmFreeSmallArray(kept);
    EXPECT_EQ(gmAllocSmallArray(64), kept);
    // The record pools are not behind this gate.
    EXPECT_NE(gmGalloc(prElement), nullptr);
    EXPECT_TRUE(recorder.silent());
}

// Under AddressSanitizer an array given back, never given, or the word
// before an array (an overrun of the one before it) cannot be touched.
TEST(SmallArraysDeathTest, WhatIsNotHandedOutCannotBeTouched) {
#ifdef POOL_TEST_POISONED
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            volatile char* a = static_cast<char*>(gmAllocSmallArray(24));
            gmFreeSmallArray(const_cast<char*>(a));
            a[3] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            volatile char* a = static_cast<char*>(gmAllocSmallArray(24));
            a[24] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            // The first array of an empty slab: beyond it nothing is cut yet.
            gmFreeAllPools();
            volatile char* a = static_cast<char*>(gmAllocSmallArray(24));
            (void)a[40];
        },
        "use-after-poison");
    gmFreeAllPools();
#else
    GTEST_SKIP() << "arrays are poisoned under AddressSanitizer only";
#endif
}

TEST(Pool, KindsAreIndependent) {
    void* element = gmGalloc(prElement);
    void* node = gmGalloc(prMeshNode);
    ASSERT_TRUE(gmFreeg(prElement, element));
    EXPECT_NE(gmGalloc(prMeshNode), element);
    EXPECT_EQ(gmGalloc(prElement), element);
    (void)node;
    gmFreeAllPools();
}

}  // namespace
