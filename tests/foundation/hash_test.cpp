/*
 * Exercises the hash tables that turn points, normals, colours, edges and polygons into indices of
 * a value array owned by the caller. A find-or-add call returns the index of a matching stored
 * value or appends the new one, and tells through found which of the two happened. It takes the
 * address of the array pointer because a growing table may move the array. Fixed examples pin down
 * bucket counts, tolerances and growth. Random tests then compare the lookups with a brute-force
 * search, and the lookup of normals in runs with the lookup of one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "foundation/hash.h"
#include "foundation/hash_within.h"
#include "recorder.h"

namespace {

// A table with its caller-owned value array, as every user holds them.
template <typename V>
struct Table {
    // The array is sized from the capacity the table settled on, not from count: a request for 4
    // gives room for 3 values. V has to be plain data, since it lives in raw malloc memory.
    explicit Table(int count) : table(utHashTableInit(count)) {
        values = static_cast<V*>(std::malloc(sizeof(V) * static_cast<std::size_t>(table->capacity)));
    }
    // Growth may have moved the array, and the lookups update values, so this frees the current
    // block. Memory that a value points to, such as the ids of a polygon, is left to the test.
    ~Table() {
        utFreeHashTable(table);
        std::free(values);
    }
    HashTable* table;
    V* values;
};

TEST(HashTable, BucketCountIsTheLargestPrimeNotAboveTheRequest) {
    // 100 falls back to 97 and 4 to 3, while a prime such as 7919 stays as it is. Zero and
    // negative requests still give one bucket.
    const struct {
        int requested, size;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {100, 97}, {1000, 997}, {7919, 7919}};
    for (const auto& c : cases) {
        HashTable* t = utHashTableInit(c.requested);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size, c.size) << c.requested;
        EXPECT_EQ(utHashBucketCount(c.requested), c.size) << c.requested;
        EXPECT_EQ(t->capacity, c.size) << c.requested;
        EXPECT_EQ(t->count, 0);
        EXPECT_EQ(t->tolerance, 0.0001);
        utFreeHashTable(t);
    }
    // Freeing a null table is allowed and returns 1.
    EXPECT_EQ(utFreeHashTable(nullptr), 1);
}

TEST(HashTable, RoomAddsEntriesButNotBuckets) {
    const struct {
        // The capacity is the larger of the room and the bucket count: room 50 leaves 97 entries,
        // room 250 gives 250 entries chained over the same 97 buckets.
        int requested, room, size, capacity;
    } cases[] = {{100, 0, 97, 97}, {100, 50, 97, 97}, {100, 100, 97, 100}, {100, 250, 97, 250}, {0, 5, 1, 5}};
    for (const auto& c : cases) {
        HashTable* t = utHashTableInitWithRoom(c.requested, c.room);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size, c.size) << c.requested << " " << c.room;
        EXPECT_EQ(t->capacity, c.capacity) << c.requested << " " << c.room;
        utFreeHashTable(t);
    }
}

TEST(HashTable, ATableWithRoomNeverMovesTheValuesInsideALargerBlock) {
    // Distinct normals up to the capacity go into the tail of a larger
    // block, which a growing table could neither realloc nor free.
    HashTable* t = utHashTableInitWithRoom(100, 120);
    ASSERT_NE(t, nullptr);
    // The seven elements in front act as a guard: block[6] is read at the end to show that nothing
    // was written before the array.
    std::vector<Mpoint3> block(7 + 120, Mpoint3{9, 9, 9});
    Mpoint3* values = block.data() + 7;
    int found = -1;
    for (int i = 0; i < 120; ++i) {
        // The last angle is 119 * 0.05 = 5.95, less than a full turn of about 6.28, so no normal
        // comes round to an earlier one.
        const double a = i * 0.05;
        ASSERT_EQ(utFindOrAddNormal(t, &values, std::cos(a), std::sin(a), 0.0, &found), i);
        EXPECT_EQ(found, 0);
        // This must hold up to entry 120, well past the 97 buckets: more entries than buckets is
        // no reason to grow.
        ASSERT_EQ(values, block.data() + 7);
    }
    // The table is full now, but a lookup that matches needs no new entry. The angle 0.05 was
    // stored second, hence index 1.
    EXPECT_EQ(utFindOrAddNormal(t, &values, std::cos(0.05), std::sin(0.05), 0.0, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(block[6].x, 9.0);
    EXPECT_EQ(block[7 + 3].x, std::cos(0.15));
    utFreeHashTable(t);
}

TEST(HashTable, PointToleranceIsSetOnFirstUseFromTheLargestRange) {
    const struct {
        // The largest range is spread over 1023 cells: ranges 10, 20 and 5 give 20 * 0.0001 /
        // 1023, about 0.00000196. When even the largest range is tiny it counts as 1, which keeps
        // the tolerance from shrinking towards zero.
        double rx, ry, rz, tolerance;
    } cases[] = {{10, 20, 5, 20 * 0.0001 / 1023}, {0.00001, 0.00002, 0, 0.0001 / 1023}, {3, 1, 2, 3 * 0.0001 / 1023}};
    for (const auto& c : cases) {
        Table<Mpoint3> t(10);
        int found = -1;
        utFindOrAddMpoint3(t.table, &t.values, 1, 1, 1, c.rx, c.ry, c.rz, 0, 0, 0, &found);
        EXPECT_DOUBLE_EQ(t.table->tolerance, c.tolerance);
        // It stays, also through a clear.
        utClearHashTable(t.table);
        // A fresh computation from range 1000 would give about 0.0000978, which none of the cases
        // expects.
        utFindOrAddMpoint3(t.table, &t.values, 1, 1, 1, 1000, 1000, 1000, 0, 0, 0, &found);
        EXPECT_DOUBLE_EQ(t.table->tolerance, c.tolerance);
    }
}

TEST(HashTable, PointsAcrossACellBoundaryMergeAndPointsOneToleranceApartDoNot) {
    Table<Mpoint3> t(10);
    t.table->tolerance = 0.125;  // set by the caller: kept
    const double range = 1023.0;  // one unit per cell
    auto add = [&](double x, double y, double z, int* found) {
        return utFindOrAddMpoint3(t.table, &t.values, x, y, z, range, range, range, 0, 0, 0, found);
    };
    int found = -1;
    EXPECT_EQ(add(5.0 - 0.03, 2.5, 2.5, &found), 0);
    EXPECT_EQ(found, 0);
    // 4.97 lies in cell 4 and 5.03 in cell 5, but they are only 0.06 apart. The lookup finds the
    // stored point only if it also searches the neighbouring cell.
    EXPECT_EQ(add(5.0 + 0.03, 2.5, 2.5, &found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(t.table->tolerance, 0.125);
    // Near a corner of eight cells, from the other side on every axis.
    EXPECT_EQ(add(7.02, 7.02, 6.98, &found), 1);
    // The two points differ by 0.04, 0.05 and 0.03 and lie in different cells on all three axes,
    // so the match has to come from the cell across the corner.
    EXPECT_EQ(add(6.98, 6.97, 7.01, &found), 1);
    EXPECT_EQ(found, 1);
    // Exactly the tolerance apart on one axis: the comparison is strict.
    EXPECT_EQ(add(2.25, 1.25, 1.25, &found), 2);
    // These coordinates and 0.125 are exact in binary, so the difference is the tolerance itself
    // and rounding plays no part.
    EXPECT_EQ(add(2.25, 1.375, 1.25, &found), 3);
    EXPECT_EQ(found, 0);
    // 1.3125 is 0.0625 away from both points just stored, so either would match; the one stored
    // first is returned.
    EXPECT_EQ(add(2.25, 1.3125, 1.25, &found), 2);
    EXPECT_EQ(found, 1);
}

// The cells a point is probed in: its own, then one more for each side it
// lies near, and the corner cells between them; a tiny range counts as 1.
TEST(HashTable, ProbeKeysNameTheOwnCellFirstAndOneCellPerNearSide) {
    const double ranges[3] = {1023.0, 1023.0, 1023.0}, origins[3] = {0.0, 0.0, 0.0};
    // Each axis on which the point lies within 0.1 of a cell side doubles the probes. 2.5 is near
    // no side, 2.95 is near the upper one and 2.05 near the lower one, so three such axes give 2 *
    // 2 * 2 = 8.
    const struct {
        double x, y, z;
        int probes;
    } cases[] = {{2.5, 2.5, 2.5, 1},     {2.95, 2.5, 2.5, 2},   {2.5, 2.05, 2.5, 2},   {2.95, 2.05, 2.5, 4},
                 {2.5, 2.95, 2.05, 4},   {2.95, 2.95, 2.95, 8}, {3.05, 2.95, 2.05, 8}, {2.0, 2.5, 2.5, 2}};
    for (const auto& c : cases) {
        std::uint32_t keys[8];
        const int n = utMpoint3ProbeKeys(c.x, c.y, c.z, 0.1, ranges, origins, keys);
        EXPECT_EQ(n, c.probes) << c.x << " " << c.y << " " << c.z;
        std::uint32_t own[8];
        // The centre of the same cell is near no side, so its single key is the key of the cell
        // itself.
        ASSERT_EQ(utMpoint3ProbeKeys(std::floor(c.x) + 0.5, std::floor(c.y) + 0.5, std::floor(c.z) + 0.5, 0.1, ranges,
                                     origins, own), 1);
        EXPECT_EQ(keys[0], own[0]) << c.x << " " << c.y << " " << c.z;
        // Sorting brings equal keys together, so unique would shorten the list if two probes
        // shared one. It comes after the check of keys[0] because it loses the probe order.
        std::sort(keys, keys + n);
        EXPECT_EQ(std::unique(keys, keys + n), keys + n) << "a cell probed twice";
    }
    // A flat axis spreads over the cells as a range of 1 would.
    const double flat[3] = {1023.0, 1023.0, 0.0};
    const double unit[3] = {1023.0, 1023.0, 1.0};
    std::uint32_t a[8], b[8];
    ASSERT_EQ(utMpoint3ProbeKeys(2.5, 2.5, 0.5, 1e-6, flat, origins, a), 1);
    ASSERT_EQ(utMpoint3ProbeKeys(2.5, 2.5, 0.5, 1e-6, unit, origins, b), 1);
    EXPECT_EQ(a[0], b[0]);
}

// A fixed tolerance whatever the data's ranges: a fresh table keeps 0.0001,
// and points that close are one point in scenes far smaller and far larger
// than the hashing cells of the ranged lookup.
TEST(HashTable, PointsWithinAFixedToleranceWhateverTheRanges) {
    // The ranged lookup would scale its tolerance with the data: at range 1e6 it would be about
    // 0.098 and would merge points that have to stay apart here.
    const struct {
        double range, base;
    } cases[] = {{0.001, 0.0}, {0.01, 3.0}, {1.0, -2.0}, {1e6, 5e5}};
    for (const auto& c : cases) {
        Table<Mpoint3> t(50);
        auto add = [&](double x, double y, double z, int* found) {
            return utFindOrAddMpoint3Within(t.table, &t.values, x, y, z, c.range, c.range, c.range, c.base, c.base,
                                            c.base, found);
        };
        int found = -1;
        const double p = c.base + c.range * 0.37;
        EXPECT_EQ(add(p, p, p, &found), 0);
        EXPECT_EQ(t.table->tolerance, 0.0001) << c.range;
        // Within the tolerance on every axis, from either side: the same point.
        const double near[][3] = {{0.00009, -0.00009, 0.00005}, {-0.00009, 0.00009, -0.00009}, {0.00003, 0, 0}};
        for (const auto& d : near) {
            EXPECT_EQ(add(p + d[0], p + d[1], p + d[2], &found), 0) << c.range;
            EXPECT_EQ(found, 1) << c.range;
        }
        // Twice the tolerance apart on one axis: another point.
        EXPECT_EQ(add(p + 0.0002, p, p, &found), 1) << c.range;
        EXPECT_EQ(found, 0);
        EXPECT_EQ(add(p, p, p - 0.0002, &found), 2) << c.range;
    }
}

TEST(HashTable, GrowsTheValueArrayWithTheTable) {
    Table<Mpoint3> t(4);
    ASSERT_EQ(t.table->capacity, 3);
    int found;
    std::vector<int> capacities;
    for (int i = 0; i < 200; ++i) {
        const int before = t.table->capacity;
        ASSERT_EQ(utFindOrAddMpoint3(t.table, &t.values, i, 2 * i, 3 * i, 200, 400, 600, 0, 0, 0, &found), i);
        if (t.table->capacity != before) {
            // Growth adds a fifth, cuts to a whole number and adds one: 3 * 1.2 = 3.6 gives 4,
            // then 4 * 1.2 = 4.8 gives 5. Without the added one, a capacity of 3 would stay at 3
            // for ever.
            EXPECT_EQ(t.table->capacity, static_cast<int>(before * 1.2) + 1);
            capacities.push_back(t.table->capacity);
        }
    }
    EXPECT_EQ(capacities.front(), 4);
    // After many moves of the array, each value must have been carried over and still be reachable
    // from its bucket.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(t.values[i].x, i);
        EXPECT_EQ(t.values[i].z, 3 * i);
        ASSERT_EQ(utFindOrAddMpoint3(t.table, &t.values, i, 2 * i, 3 * i, 200, 400, 600, 0, 0, 0, &found), i);
        EXPECT_EQ(found, 1);
    }
    // 97 grows to 117, then 141.
    Table<HashEdge> e(97);
    // 118 edges do not fit into 117 entries, which is what takes the second growth.
    for (int i = 0; i < 118; ++i) utFindOrAddEdge(e.table, &e.values, i, i + 1, &found);
    EXPECT_EQ(e.table->capacity, 141);
}

TEST(HashTable, ClearStartsAgainAtIndexZero) {
    Table<Mpoint3> t(10);
    int found;
    for (int i = 0; i < 5; ++i) utFindOrAddNode(t.table, &t.values, i, i, i, &found);
    utClearHashTable(t.table);
    EXPECT_EQ(t.table->count, 0);
    // This point had index 3 before the clear. If an old chain had survived, the lookup could
    // still find it there instead of starting again at 0.
    EXPECT_EQ(utFindOrAddNode(t.table, &t.values, 3, 3, 3, &found), 0);
    EXPECT_EQ(found, 0);
}

TEST(HashTable, ColoursAreEqualOnlyWhenIdentical) {
    Table<HashColor> t(10);
    int found;
    EXPECT_EQ(utFindOrAddColor(t.table, &t.values, {10, 20, 30}, &found), 0);
    // One step in one channel makes a new colour; unlike points, colours have no tolerance.
    EXPECT_EQ(utFindOrAddColor(t.table, &t.values, {11, 20, 30}, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(utFindOrAddColor(t.table, &t.values, {10, 20, 30}, &found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(utFindColor(t.table, &t.values, {11, 20, 30}, &found), 1);
    EXPECT_EQ(found, 1);
    // utFindColor only searches: a missing colour gives -1 and the count stays at 2, where
    // utFindOrAddColor would have stored it.
    EXPECT_EQ(utFindColor(t.table, &t.values, {12, 20, 30}, &found), -1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(t.table->count, 2);
    // Every colour of a grey ramp is its own.
    for (int g = 0; g < 256; ++g) {
        // Blue runs against red and green, so the 256 colours all differ. None has the unequal red
        // and green of the two stored before, so the count becomes 2 + 256 = 258.
        const HashColor c = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(255 - g)};
        utFindOrAddColor(t.table, &t.values, c, &found);
    }
    EXPECT_EQ(t.table->count, 258);
}

TEST(HashTable, EdgesAreOrderedPairs) {
    Table<HashEdge> t(10);
    int found;
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 3, 7, &found), 0);
    // A caller that wants (3, 7) and (7, 3) to be one edge has to order the two ends itself.
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 7, 3, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 3, 7, &found), 0);
    EXPECT_EQ(found, 1);
    // (3, 8) and (2, 7) each share one end with the first edge, which is not enough for a match.
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 3, 8, &found), 2);
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 2, 7, &found), 3);
    EXPECT_EQ(utFindOrAddEdge(t.table, &t.values, 7, 3, &found), 1);
    EXPECT_EQ(found, 1);
}

TEST(HashTable, PolygonsNeedTheSameIdsInTheSameOrder) {
    Table<HashPolygon> t(10);
    int found;
    // b is a rotated by one, c starts with the whole of a, and d swaps two of its ids. Telling
    // them apart takes both the length and the order of the ids.
    const int a[] = {1, 2, 3}, b[] = {2, 3, 1}, c[] = {1, 2, 3, 4}, d[] = {1, 3, 2};
    EXPECT_EQ(utFindOrAddPolygon(t.table, &t.values, a, 3, &found), 0);
    EXPECT_EQ(utFindOrAddPolygon(t.table, &t.values, b, 3, &found), 1);
    EXPECT_EQ(utFindOrAddPolygon(t.table, &t.values, c, 4, &found), 2);
    EXPECT_EQ(utFindOrAddPolygon(t.table, &t.values, d, 3, &found), 3);  // same key as a, other order
    EXPECT_EQ(found, 0);
    EXPECT_EQ(utFindOrAddPolygon(t.table, &t.values, a, 3, &found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_NE(t.values[0].ids, a);  // the table keeps its own copy
    EXPECT_EQ(t.values[0].ids[2], 3);
    // The copied ids are allocations of their own, which the destructor of Table does not free.
    // This has to happen before t goes out of scope, while the array can still be read.
    for (int i = 0; i < t.table->count; ++i) std::free(t.values[i].ids);
}

// Random clouds of points clustered on cell boundaries, checked against a
// brute-force search: found exactly when an earlier stored value lies
// within the tolerance on every axis, and then that value's index. Offsets
// are multiples of 0.3 tolerances, so no pair lies near the tolerance
// itself, where rounding could decide either way.
struct CloudCase {
    const char* name;
    // With 2 dimensions the third coordinate of a point stays unset, so the lookup must not read
    // it.
    int dimensions;
    std::function<double(std::mt19937&, int axis)> boundary;  // a cell boundary on that axis
    std::function<double(int axis)> tolerance;                 // once the table is in use
    // One find-or-add call. The array is passed as void** so that the same struct serves tables of
    // Mpoint3 and of Mpoint2.
    std::function<int(HashTable*, void**, const double*, int*)> lookup;
};

class HashCloudTest : public ::testing::TestWithParam<int> {};

// Draws 150 clusters of 1 to 12 points and checks the answer to each lookup against a scan of the
// points stored so far. All randomness comes from seed, so a failing run can be repeated.
void runCloud(const CloudCase& c, unsigned seed) {
    std::mt19937 random(seed);
    HashTable* table = utHashTableInit(257);
    void* values = std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity));
    std::vector<std::vector<double>> stored;
    std::uniform_int_distribution<int> offset(-4, 4), clusterSize(1, 12), pick(0, 3);
    int lookups = 0, merged = 0;
    for (int cluster = 0; cluster < 150; ++cluster) {
        double centre[3];
        for (int a = 0; a < c.dimensions; ++a) centre[a] = c.boundary(random, a);
        const int n = clusterSize(random);
        for (int k = 0; k < n; ++k) {
            // The first lookup fixes the tolerance of a fresh table.
            double p[3];
            for (int a = 0; a < c.dimensions; ++a) {
                // The tolerance may be read from the table that the lookup has last seen, so it
                // must not be asked for before the first lookup. That first point therefore sits
                // exactly on the boundary.
                const double t = lookups == 0 ? 0.0 : c.tolerance(a);
                // One draw in four leaves the coordinate on the boundary; the others move it by up
                // to 4 * 0.3 = 1.2 tolerances. Two points of a cluster can thus be up to 2.4
                // tolerances apart on an axis, so some merge and others do not.
                p[a] = centre[a] + (pick(random) == 0 ? 0 : offset(random)) * 0.3 * t;
            }
            int found = -1;
            const int index = c.lookup(table, &values, p, &found);
            ++lookups;
            int expected = -1;
            for (std::size_t s = 0; s < stored.size() && expected < 0; ++s) {
                bool near = true;
                for (int a = 0; a < c.dimensions; ++a) near = near && std::fabs(stored[s][a] - p[a]) < c.tolerance(a);
                if (near) expected = static_cast<int>(s);
            }
            if (expected >= 0) {
                ASSERT_EQ(found, 1) << c.name << " cluster " << cluster;
                ASSERT_GE(index, 0);
                // Several stored points can be near enough, and the table may meet another one
                // before the one the scan found. The index is therefore not compared with
                // expected; it only has to belong to a match.
                for (int a = 0; a < c.dimensions; ++a)
                    ASSERT_LT(std::fabs(stored[index][a] - p[a]), c.tolerance(a)) << c.name;
                ++merged;
            } else {
                ASSERT_EQ(found, 0) << c.name << " cluster " << cluster;
                // stored mirrors the value array in order and length, so its size before the
                // append is the index a new value must get.
                ASSERT_EQ(index, static_cast<int>(stored.size()));
                stored.emplace_back(p, p + c.dimensions);
            }
        }
    }
    // These bounds fail if the clouds hardly ever merge or split, in which case the checks above
    // would have proved little.
    EXPECT_GT(merged, 100) << c.name;
    EXPECT_GT(stored.size(), 150u) << c.name;
    utFreeHashTable(table);
    std::free(values);
}

TEST(HashTable, LookupsAgreeWithABruteForceSearchOnCellBoundaries) {
    // 3D points over a box of 0..50 x -20..80 x 3..4: cells of range/1023.
    const double ranges[3] = {50, 100, 1}, origins[3] = {0, -20, 3};
    // The lookups of the first three cases note their table here for the tolerance functions,
    // since a fresh table is made for each run.
    HashTable* current = nullptr;
    const CloudCase cases[] = {
        {"points", 3,
         [&](std::mt19937& r, int a) {
             // On the first axis the boundaries are multiples of 50 / 1023, about 0.0489.
             return origins[a] + std::uniform_int_distribution<int>(1, 20)(r) * ranges[a] / 1023.0;
         },
         [&](int) { return current->tolerance; },
         [&](HashTable* t, void** v, const double* p, int* found) {
             current = t;
             return utFindOrAddMpoint3(t, reinterpret_cast<Mpoint3**>(v), p[0], p[1], p[2], ranges[0], ranges[1],
                                       ranges[2], origins[0], origins[1], origins[2], found);
         }},
        {"normals", 3,
         [](std::mt19937& r, int) { return std::uniform_int_distribution<int>(400, 620)(r) / 511.0 - 1.0; },
         [&](int) { return current->tolerance; },
         [&](HashTable* t, void** v, const double* p, int* found) {
             current = t;
             return utFindOrAddNormal(t, reinterpret_cast<Mpoint3**>(v), p[0], p[1], p[2], found);
         }},
        {"nodes", 3, [](std::mt19937& r, int) { return std::uniform_int_distribution<int>(-6, 6)(r) * 1.0; },
         [&](int) { return current->tolerance; },
         [&](HashTable* t, void** v, const double* p, int* found) {
             current = t;
             return utFindOrAddNode(t, reinterpret_cast<Mpoint3**>(v), p[0], p[1], p[2], found);
         }},
        {"plan points", 2,
         [&](std::mt19937& r, int a) {
             // Plan points are spread over 16383 cells per axis. Their tolerance follows from the
             // range of each axis and not from the table: for x it is 50 * 0.0001 / 16383, about
             // 0.0000003.
             return origins[a] + std::uniform_int_distribution<int>(1, 40)(r) * ranges[a] / 16383.0;
         },
         [&](int a) { return ranges[a] * 0.0001 / 16383.0; },
         [&](HashTable* t, void** v, const double* p, int* found) {
             return utFindOrAddMpoint2(t, reinterpret_cast<Mpoint2**>(v), p[0], p[1], ranges[0], ranges[1],
                                       origins[0], origins[1], found);
         }},
    };
    for (const CloudCase& c : cases)
        for (unsigned seed = 1; seed <= 5; ++seed) runCloud(c, seed);
}

// Normals looked up in runs must leave the table exactly as one lookup
// after another would: the same answers, values, chains and bucket heads.
TEST(HashTable, NormalsInRunsAnswerAsOneLookupAfterAnother) {
    const double t = 0.0001 * 0.001955;
    // Cell sides sit at k / 511 - 1; normals on and within a tolerance of
    // them probe the neighbouring cells.
    auto nearSides = [&](std::mt19937& r) {
        std::uniform_int_distribution<int> cell(500, 530), step(-3, 3);
        // A step of 0.4 t puts values on a cell side or up to 1.2 t away from it. Two values at
        // the same side can differ by 0.8 t or 1.2 t but not by t itself, where rounding would
        // decide.
        auto axis = [&] { return cell(r) / 511.0 - 1.0 + step(r) * 0.4 * t; };
        return Mpoint3{axis(), axis(), axis()};
    };
    auto onSphere = [](std::mt19937& r) {
        // Three independent normal draws favour no direction, so scaling them to length 1 spreads
        // the normals evenly over the sphere.
        std::normal_distribution<double> d;
        const double x = d(r), y = d(r), z = d(r), l = std::sqrt(x * x + y * y + z * z);
        return Mpoint3{x / l, y / l, z / l};
    };
    const struct {
        const char* name;
        // Room 0 leaves the capacity at the bucket count, which makes the small tables grow on the
        // way. run is the number of normals handed over in one call.
        int buckets, room, count, run;
        bool merges;  // some normals fall within the tolerance of one before
        std::function<Mpoint3(std::mt19937&)> next;
    } cases[] = {
        {"scattered, a table with room", 4001, 4001, 4000, 1000, false, onSphere},
        {"scattered, one bucket, growing", 1, 0, 600, 600, false, onSphere},
        {"near cell sides, few buckets, growing", 7, 0, 3000, 1000, true, nearSides},
        {"near cell sides, runs of one", 101, 0, 300, 1, true, nearSides},
        {"near cell sides, odd runs", 101, 0, 3000, 37, true, nearSides},
        // Repeats in a row land in a bucket just stored in.
        {"repeats", 4001, 0, 2000, 1000, true,
         [&, last = Mpoint3{}, left = 0](std::mt19937& r) mutable {
             // A draw of 4 returns the same normal five times in a row, a draw of 0 just once.
             // last and left live in the lambda, so the state carries over from call to call.
             if (left-- <= 0) {
                 last = std::uniform_int_distribution<int>(0, 1)(r) ? onSphere(r) : nearSides(r);
                 left = std::uniform_int_distribution<int>(0, 4)(r);
             }
             return last;
         }},
        // Values no unit normal has still land in some bucket, as alone.
        {"odd values", 101, 0, 400, 3, true,
         [&](std::mt19937& r) {
             // NaN compares false with everything and 1e300 does not fit into an integer cell
             // number, so the two ways of looking up agree only if they treat such values alike.
             const double odd[] = {std::nan(""), 1e300, -1e300, 0.0, -0.0, 3.0};
             std::uniform_int_distribution<int> pick(0, 7);
             // Draws 6 and 7 take an ordinary coordinate, so odd and usual values mix within one
             // normal.
             auto axis = [&] { const int k = pick(r); return k < 6 ? odd[k] : nearSides(r).x; };
             return Mpoint3{axis(), axis(), axis()};
         }},
    };
    for (const auto& c : cases) {
        std::mt19937 random(11);
        std::vector<Mpoint3> normals;
        for (int i = 0; i < c.count; ++i) normals.push_back(c.next(random));
        // Both tables start out equal. The first takes the normals one by one and supplies the
        // expected result for the second.
        HashTable* one = utHashTableInitWithRoom(c.buckets, c.room);
        HashTable* runs = utHashTableInitWithRoom(c.buckets, c.room);
        ASSERT_TRUE(one && runs);
        Mpoint3* oneValues = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(one->capacity)));
        Mpoint3* runValues = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(runs->capacity)));
        // No lookup returns -2, so an index that was never written would show.
        std::vector<int> expected, got(normals.size(), -2);
        int found = 0, merged = 0;
        for (const Mpoint3& n : normals) {
            expected.push_back(utFindOrAddNormal(one, &oneValues, n.x, n.y, n.z, &found));
            merged += found;
        }
        for (int first = 0; first < c.count; first += c.run) {
            // The last run may be shorter: 3000 normals in runs of 37 make 81 full runs and one of
            // 3.
            const int n = std::min(c.run, c.count - first);
            ASSERT_EQ(utFindOrAddNormals(runs, &runValues, normals.data() + first, n, got.data() + first), n);
        }
        // Makes sure that the case covers what it is meant to: normals that merge, or none at all.
        EXPECT_EQ(merged > 0, c.merges) << c.name;
        EXPECT_EQ(got, expected) << c.name;
        ASSERT_EQ(runs->count, one->count) << c.name;
        EXPECT_EQ(runs->tolerance, one->tolerance);
        for (int i = 0; i < one->count; ++i) {
            // Comparing bytes lets a NaN equal itself and tells 0.0 from -0.0; the operator ==
            // would do neither.
            EXPECT_EQ(std::memcmp(&runValues[i], &oneValues[i], sizeof(Mpoint3)), 0) << c.name << " value " << i;
            // With equal links and heads, later lookups walk the same chains in the same order and
            // so pick the same value where two are near enough.
            EXPECT_EQ(runs->entries[i].next, one->entries[i].next) << c.name << " entry " << i;
        }
        for (int b = 0; b < one->size; ++b) EXPECT_EQ(runs->heads[b], one->heads[b]) << c.name << " bucket " << b;
        utFreeHashTable(one);
        utFreeHashTable(runs);
        std::free(oneValues);
        std::free(runValues);
    }
    int indices[1] = {-2};
    Mpoint3 n{1, 0, 0};
    // Neither this call with a null table nor the empty run below may write to indices, so the -2
    // has to survive both.
    EXPECT_EQ(utFindOrAddNormals(nullptr, nullptr, &n, 1, indices), 0);
    HashTable* table = utHashTableInit(5);
    Mpoint3* values = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 5));
    EXPECT_EQ(utFindOrAddNormals(table, &values, &n, 0, indices), 0);
    EXPECT_EQ(table->tolerance, 0.0001);  // no lookup yet
    EXPECT_EQ(indices[0], -2);
    utFreeHashTable(table);
    std::free(values);
}

TEST(HashTable, PlanPointsUseTheirOwnToleranceOnEachAxis) {
    Table<Mpoint2> t(10);
    int found;
    // x tolerance 1e-4 * 16383 / 16383 = 1e-4 for range 16383... keep it simple:
    // range 16383 in x (tolerance 0.0001), 163.83 in y (tolerance 0.000001).
    EXPECT_EQ(utFindOrAddMpoint2(t.table, &t.values, 100.5, 10.5, 16383, 163.83, 0, 0, &found), 0);
    EXPECT_EQ(utFindOrAddMpoint2(t.table, &t.values, 100.5 + 0.00009, 10.5, 16383, 163.83, 0, 0, &found), 0);
    EXPECT_EQ(found, 1);
    // A difference of 0.000002 would merge under the x tolerance of 0.0001, so one tolerance
    // shared by both axes would return 0 here.
    EXPECT_EQ(utFindOrAddMpoint2(t.table, &t.values, 100.5, 10.5 + 0.000002, 16383, 163.83, 0, 0, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(t.table->tolerance, 0.0001);  // never touched by plan points
}

}  // namespace
