#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/pool.h"
#include "grid/grid.h"
#include "mesh/mesh.h"
#include "recorder.h"

namespace {

struct KindCase {
    int kind;
    std::size_t recordSize;
    int perBlock;
    int maxRecords;
    const char* overflow;
};

const KindCase kKinds[] = {
    {prElement, sizeof(Element), 250, 2500000,
     "Contact NIXO. Max number of elements exceeded (2500000). Increase MAXELEMENTBLOCKS in vornmem"},
    {prMeshNode, sizeof(MeshNode), 500, 5000000,
     "Contact NIXO. Max number of nodes exceeded (5000000). Increase MAXNODEBLOCKS in vornmem"},
    {prGridNode, sizeof(GridNode), 500, 5000000,
     "Contact NIXO. Max number of grid nodes exceeded (5000000). Increase MAXGRIDNODEBLOCKS in vornmem"},
    {prGridCell, sizeof(GridCell), 250, 2500000,
     "Contact NIXO. Max number of grid cells exceeded (2500000). Increase MAXCELLBLOCKS in vornmem"},
};

class PoolTest : public ::testing::TestWithParam<KindCase> {
protected:
    ~PoolTest() override { gmFreeAllPools(); }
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

TEST_P(PoolTest, BlockLimitWarnsWithTheKindsMaximumAndRefuses) {
    const KindCase& k = GetParam();
    MessageRecorder recorder;
    void* last = nullptr;
    for (int i = 0; i < k.maxRecords; ++i) {
        last = gmGalloc(k.kind);
        ASSERT_NE(last, nullptr) << i;
    }
    EXPECT_TRUE(recorder.silent());
    EXPECT_EQ(gmGalloc(k.kind), nullptr);
    EXPECT_TRUE(recorder.said(mkWarning, k.overflow));
    // Refusing leaves the kind consistent: a freed record is handed out again.
    int blocks, free, capacity;
    counts(k.kind, &blocks, &free, &capacity);
    EXPECT_EQ(blocks, 10000);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(gmGalloc(k.kind), nullptr);
    ASSERT_TRUE(gmFreeg(k.kind, last));
    EXPECT_EQ(gmGalloc(k.kind), last);
}

std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
    static const char* const names[] = {"Element", "MeshNode", "GridNode", "GridCell"};
    return names[-info.param.kind - 1];
}

INSTANTIATE_TEST_SUITE_P(Kinds, PoolTest, ::testing::ValuesIn(kKinds), kindName);

TEST(Pool, FreeOntoAFullStackGrowsItBy5000) {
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

TEST(Pool, UnknownKindsAreRefusedWithoutAMessage) {
    MessageRecorder recorder;
    int record = 0;
    for (int kind : {0, -5, 1, 100}) {
        EXPECT_EQ(gmGalloc(kind), nullptr) << kind;
        EXPECT_FALSE(gmFreeg(kind, &record)) << kind;
    }
    int blocks, free, capacity;
    EXPECT_FALSE(gmiGetPoolCounts(-5, &blocks, &free, &capacity));
    EXPECT_TRUE(recorder.silent());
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
