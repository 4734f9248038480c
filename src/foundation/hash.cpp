#include "foundation/hash.h"
#include "foundation/hash_within.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/large_pages.h"
#include "foundation/messages.h"

namespace {

constexpr double kInitialTolerance = 0.0001;

// trunc() into an int; far-off or non-finite values are clamped, which only
// changes which bucket they share.
int utiTrunc(double q) {
    if (!(q > -1073741824.0)) return std::isnan(q) ? 0 : -1073741824;
    if (q > 1073741824.0) return 1073741824;
    return static_cast<int>(q);
}

// The absolute value of a combined 32-bit key word.
std::uint32_t utiKeyMagnitude(std::uint32_t word) {
    return (word & 0x80000000u) ? 0u - word : word;
}

std::uint32_t utiKey3(int cx, int cy, int cz) {
    return utiKeyMagnitude((static_cast<std::uint32_t>(cx) << 20) | (static_cast<std::uint32_t>(cy) << 10) |
                           static_cast<std::uint32_t>(cz));
}

std::uint32_t utiKey2(int cx, int cy) {
    return utiKeyMagnitude((static_cast<std::uint32_t>(cx) << 15) | static_cast<std::uint32_t>(cy));
}

int utiBucket(const HashTable* table, std::uint32_t key) {
    return static_cast<int>(key % static_cast<std::uint32_t>(table->size));
}

// Makes room for one more value: grows the entries and the caller's array
// together. On failure both stay as they were (the array may have moved).
template <typename V>
bool utiMakeRoom(HashTable* table, V** values, const char* name) {
    // The caller's array is seen first with the first value stored.
    if (table->count == 0) utAdviseLargePages(*values, sizeof(V) * static_cast<std::size_t>(table->capacity));
    if (table->count < table->capacity) return true;
    const long long grown = static_cast<long long>(table->capacity * 1.2) + 1;
    if (grown > 0x7FFFFFFF) {
        gnOutOfMemory(name);
        return false;
    }
    V* newValues = static_cast<V*>(std::realloc(*values, sizeof(V) * static_cast<std::size_t>(grown)));
    if (!newValues) {
        gnOutOfMemory(name);
        return false;
    }
    *values = newValues;
    utAdviseLargePages(newValues, sizeof(V) * static_cast<std::size_t>(grown));
    HashEntry* newEntries =
        static_cast<HashEntry*>(std::realloc(table->entries, sizeof(HashEntry) * static_cast<std::size_t>(grown)));
    if (!newEntries) {
        gnOutOfMemory(name);
        return false;
    }
    utAdviseLargePages(newEntries, sizeof(HashEntry) * static_cast<std::size_t>(grown));
    table->entries = newEntries;
    table->capacity = static_cast<std::int32_t>(grown);
    return true;
}

void utiFinishStore(HashTable* table, std::uint32_t key) {
    table->entries[table->count] = {-1, key};
    ++table->count;
}

// Links the newest value into its bucket right after `after`, or first.
int utiLinkNewest(HashTable* table, int bucket, int after) {
    const int index = table->count - 1;
    if (after < 0) {
        table->entries[index].next = table->heads[bucket];
        table->heads[bucket] = index;
    } else {
        table->entries[index].next = table->entries[after].next;
        table->entries[after].next = index;
    }
    return index;
}

struct utiChainWalk {
    int match = -1;
    int insertAfter = -1;  // the last entry with a stored x not above the value's
};

// One link of a walk along a chain of points: reads entry e and moves e on
// to the next; false once the walk has its answer (a match, or no match
// further down the chain).
bool utiStepMpoint3(const HashTable* table, const Mpoint3* values, const Mpoint3& p, double tolerance, int* e,
                    utiChainWalk* walk) {
    const Mpoint3& s = values[*e];
    if (s.x >= p.x + tolerance) return false;
    if (std::fabs(s.x - p.x) < tolerance && std::fabs(s.y - p.y) < tolerance && std::fabs(s.z - p.z) < tolerance) {
        walk->match = *e;
        return false;
    }
    if (s.x <= p.x) walk->insertAfter = *e;
    *e = table->entries[*e].next;
    return *e >= 0;
}

// Chains are held in ascending x, so the walk ends at the first entry at
// least a tolerance beyond the point. Keys are not compared: any value of
// the chain within the tolerance matches, whatever cell it came from.
utiChainWalk utiFindMpoint3InBucket(const HashTable* table, const Mpoint3* values, int bucket, const Mpoint3& p,
                                    double tolerance) {
    utiChainWalk walk;
    for (int e = table->heads[bucket]; e >= 0 && utiStepMpoint3(table, values, p, tolerance, &e, &walk);) {
    }
    return walk;
}

// The cell of a value along one axis, whether the value lies within the
// tolerance of its high or low cell boundary, and the neighbour on that side.
struct utiAxisCell {
    int cell;
    int side;  // +1 near the high boundary, -1 near the low one, 0 neither
    int neighbor;
};

template <typename Quantise>
[[gnu::always_inline]] inline utiAxisCell utiQuantisedAxis(double coordinate, double tolerance, Quantise quantise) {
    const double q = quantise(coordinate);
    const int c = utiTrunc(q);
    if (utiTrunc(quantise(coordinate + tolerance)) > c) return {c, 1, utiTrunc(q + 1.0)};
    if (utiTrunc(quantise(coordinate - tolerance)) < c) return {c, -1, utiTrunc(q - 1.0)};
    return {c, 0, c};
}

// Own cell first, then the neighbouring cells on the near sides: for each
// side, high before low, those reached by moving along x, then along y,
// then along z. The keys of those cells in that order; how many.
int utiProbeKeys(const utiAxisCell axes[3], std::uint32_t keys[8]) {
    const int x = axes[0].cell, y = axes[1].cell, z = axes[2].cell;
    const int X = axes[0].neighbor, Y = axes[1].neighbor, Z = axes[2].neighbor;
    const bool yNear = axes[1].side != 0, zNear = axes[2].side != 0;
    int probes = 0;
    auto add = [&](int cx, int cy, int cz) { keys[probes++] = utiKey3(cx, cy, cz); };
    add(x, y, z);
    for (int side : {1, -1}) {
        if (axes[0].side == side) {
            add(X, y, z);
            if (yNear) add(X, Y, z);
            if (yNear && zNear) add(X, Y, Z);
            if (zNear) add(X, y, Z);
        }
        if (axes[1].side == side) {
            add(x, Y, z);
            if (zNear) add(x, Y, Z);
        }
        if (axes[2].side == side) add(x, y, Z);
    }
    return probes;
}

int utiFindOrAddPoint3(HashTable* table, Mpoint3** values, const Mpoint3& p, double tolerance,
                       const utiAxisCell axes[3], int* found) {
    const std::uint32_t ownKey = utiKey3(axes[0].cell, axes[1].cell, axes[2].cell);
    const int ownBucket = utiBucket(table, ownKey);
    const utiChainWalk own = utiFindMpoint3InBucket(table, *values, ownBucket, p, tolerance);
    if (own.match >= 0) {
        *found = 1;
        return own.match;
    }
    std::uint32_t keys[8];
    const int probes = utiProbeKeys(axes, keys);
    for (int i = 1; i < probes; ++i) {
        const utiChainWalk walk = utiFindMpoint3InBucket(table, *values, utiBucket(table, keys[i]), p, tolerance);
        if (walk.match >= 0) {
            *found = 1;
            return walk.match;
        }
    }
    *found = 0;
    if (utiStoreNode(table, values, p.x, p.y, p.z, ownKey) != 0) return -1;
    return utiLinkNewest(table, ownBucket, own.insertAfter);
}

// The cells of a 3D point of data with those ranges and origins: a range
// below 0.0001 counts as 1.
void utiMpoint3Axes(double x, double y, double z, double tolerance, const double ranges[3], const double origins[3],
                    utiAxisCell axes[3]) {
    double r[3] = {ranges[0], ranges[1], ranges[2]};
    for (double& v : r)
        if (std::fabs(v) < 0.0001) v = 1.0;
    const double coordinates[3] = {x, y, z};
    for (int a = 0; a < 3; ++a)
        axes[a] = utiQuantisedAxis(coordinates[a], tolerance,
                                   [&](double c) { return (c - origins[a]) / r[a] * 1023.0; });
}

// Unit normal coordinates spread over 1023 cells per axis.
// (An object rather than a function, so that quantising inlines it.)
constexpr auto utiNormalAxis = [](double n) { return (n + 1.0) * 511.0; };

bool utiIsPrime(int c) {
    for (int d = 2; static_cast<long long>(d) * d <= c; ++d)
        if (c % d == 0) return false;
    return true;
}

std::uint32_t utiColorKey(const HashColor& color) {
    auto index = [](std::uint8_t b) { return static_cast<std::uint32_t>(b * 4.011764706); };
    return (index(color.red) << 20) | (index(color.green) << 10) | index(color.blue);
}

// Chains ascending in red; only identical colours share a key.
utiChainWalk utiFindColorInBucket(const HashTable* table, const HashColor* values, int bucket,
                                  const HashColor& color, std::uint32_t key) {
    utiChainWalk walk;
    for (int e = table->heads[bucket]; e >= 0; e = table->entries[e].next) {
        const HashColor& s = values[e];
        if (s.red >= color.red + 2) break;
        if (table->entries[e].key == key && std::abs(s.red - color.red) < 2 && std::abs(s.green - color.green) < 2 &&
            std::abs(s.blue - color.blue) < 2) {
            walk.match = e;
            return walk;
        }
        if (s.red <= color.red) walk.insertAfter = e;
    }
    return walk;
}

std::uint32_t utiIdMod(long long id) { return static_cast<std::uint32_t>((id < 0 ? -id : id) % 32767); }

bool utiEqualKeys(std::uint32_t a, std::uint32_t b) { return a == b; }

bool utiEqualPolygons(const HashPolygon& a, const int* ids, int count) {
    if (a.count != count) return false;
    for (int i = 0; i < count; ++i)
        if (a.ids[i] != ids[i]) return false;
    return true;
}

// Chains ascending by first id; a new value goes in front of the first
// larger one, or last.
template <typename V, typename FirstOf, typename Equal>
utiChainWalk utiFindByFirstId(const HashTable* table, const V* values, int bucket, long long first, FirstOf firstOf,
                              Equal equal) {
    utiChainWalk walk;
    for (int e = table->heads[bucket]; e >= 0; e = table->entries[e].next) {
        const long long f = firstOf(values[e]);
        if (f > first) break;
        if (f == first && equal(e)) {
            walk.match = e;
            return walk;
        }
        walk.insertAfter = e;
    }
    return walk;
}

}  // namespace

HashTable* utHashTableInit(int count) { return utHashTableInitWithRoom(count, 0); }

HashTable* utHashTableInitWithRoom(int count, int room) {
    const int size = utHashBucketCount(count);
    HashTable* table = static_cast<HashTable*>(std::malloc(sizeof(HashTable)));
    // Lookups land at random places of the heads and entries, where
    // address translation costs as much as the memory access: on large
    // pages whole, from one large page up. (A million buckets take just
    // under 4 MB: from the heap, they straddled small pages.)
    auto* heads = static_cast<std::int32_t*>(utAllocateLarge(sizeof(std::int32_t) * static_cast<std::size_t>(size)));
    const int capacity = room > size ? room : size;
    auto* entries = static_cast<HashEntry*>(utAllocateLarge(sizeof(HashEntry) * static_cast<std::size_t>(capacity)));
    if (!table || !heads || !entries) {
        std::free(table);
        std::free(heads);
        std::free(entries);
        gnOutOfMemory("utHashTableInit");
        return nullptr;
    }
    table->size = size;
    table->count = 0;
    table->capacity = capacity;
    table->tolerance = kInitialTolerance;
    table->heads = heads;
    table->entries = entries;
    // An entry is written when its value is stored; only the heads are read
    // before that.
    for (int i = 0; i < size; ++i) heads[i] = -1;
    return table;
}

int utFreeHashTable(HashTable* table) {
    if (!table) return 1;
    std::free(table->heads);
    std::free(table->entries);
    std::free(table);
    return 0;
}

void utClearHashTable(HashTable* table) {
    table->count = 0;
    for (int i = 0; i < table->size; ++i) table->heads[i] = -1;
    for (int i = 0; i < table->capacity; ++i) table->entries[i].next = -1;
}

double utPointTolerance(double rangeX, double rangeY, double rangeZ) {
    double ranges[3] = {rangeX, rangeY, rangeZ};
    for (double& r : ranges)
        if (std::fabs(r) < 0.0001) r = 1.0;
    double largest = std::fmax(ranges[0], std::fmax(ranges[1], ranges[2]));
    if (!(largest > 0.0001)) largest = 1.0;
    return largest * 0.0001 / 1023.0;
}

int utFindOrAddMpoint3(HashTable* table, Mpoint3** values, double x, double y, double z, double rangeX,
                       double rangeY, double rangeZ, double originX, double originY, double originZ, int* found) {
    if (table->tolerance == kInitialTolerance) table->tolerance = utPointTolerance(rangeX, rangeY, rangeZ);
    const double t = table->tolerance;
    const double ranges[3] = {rangeX, rangeY, rangeZ}, origins[3] = {originX, originY, originZ};
    utiAxisCell axes[3];
    utiMpoint3Axes(x, y, z, t, ranges, origins, axes);
    return utiFindOrAddPoint3(table, values, {x, y, z}, t, axes, found);
}

int utMpoint3ProbeKeys(double x, double y, double z, double tolerance, const double ranges[3],
                       const double origins[3], std::uint32_t keys[8]) {
    utiAxisCell axes[3];
    utiMpoint3Axes(x, y, z, tolerance, ranges, origins, axes);
    return utiProbeKeys(axes, keys);
}

std::uint32_t utMpoint3CellKey(double x, double y, double z, const double ranges[3], const double origins[3]) {
    double r[3] = {ranges[0], ranges[1], ranges[2]};
    for (double& v : r)
        if (std::fabs(v) < 0.0001) v = 1.0;
    const double coordinates[3] = {x, y, z};
    int cells[3];
    for (int a = 0; a < 3; ++a) cells[a] = utiTrunc((coordinates[a] - origins[a]) / r[a] * 1023.0);
    return utiKey3(cells[0], cells[1], cells[2]);
}

int utHashBucketCount(int count) {
    for (int c = count; c >= 2; --c)
        if (utiIsPrime(c)) return c;
    return 1;
}

int utFindOrAddMpoint3Within(HashTable* table, Mpoint3** values, double x, double y, double z, double rangeX,
                             double rangeY, double rangeZ, double originX, double originY, double originZ,
                             int* found) {
    const double t = table->tolerance;
    // A value is looked for on one side of its cell only, so a cell must
    // be wider than two tolerances: near both of its boundaries at once, a
    // match on the other side would be missed.
    const double narrowest = 4.0 * t * 1023.0;
    double ranges[3] = {rangeX, rangeY, rangeZ};
    for (double& r : ranges)
        if (!(std::fabs(r) >= narrowest)) r = narrowest;
    const double coordinates[3] = {x, y, z}, origins[3] = {originX, originY, originZ};
    utiAxisCell axes[3];
    for (int a = 0; a < 3; ++a)
        axes[a] = utiQuantisedAxis(coordinates[a], t,
                                   [&](double c) { return (c - origins[a]) / std::fabs(ranges[a]) * 1023.0; });
    return utiFindOrAddPoint3(table, values, {x, y, z}, t, axes, found);
}

int utFindOrAddNormal(HashTable* table, Mpoint3** values, double x, double y, double z, int* found) {
    if (table->tolerance == kInitialTolerance) table->tolerance *= 0.001955;
    const double t = table->tolerance;
    const double coordinates[3] = {x, y, z};
    utiAxisCell axes[3];
    for (int a = 0; a < 3; ++a) axes[a] = utiQuantisedAxis(coordinates[a], t, utiNormalAxis);
    return utiFindOrAddPoint3(table, values, {x, y, z}, t, axes, found);
}

namespace {

// A normal's walk along its own cell's chain.
struct utiPendingNormal {
    Mpoint3 p;
    utiAxisCell axes[3];
    int bucket;
    int entry;  // the entry the walk reads next
    utiChainWalk walk;
};

// Normals are looked up in groups: first every bucket of the group is
// fetched, then every first link, then a link per round of the walks still
// going, each fetched a round ahead, so that the waits on memory overlap.
// Then the group is settled in order.
constexpr int kNormalGroup = 256;

// The buckets a group has stored values in so far: open addressing, kept
// at most a quarter full.
class utiStoredBuckets {
  public:
    utiStoredBuckets() {
        for (int& b : slots_) b = -1;
    }
    bool contains(int bucket) const {
        for (unsigned i = slotOf(bucket);; i = (i + 1) & (kSlots - 1)) {
            if (slots_[i] == bucket) return true;
            if (slots_[i] < 0) return false;
        }
    }
    void add(int bucket) {
        unsigned i = slotOf(bucket);
        while (slots_[i] >= 0 && slots_[i] != bucket) i = (i + 1) & (kSlots - 1);
        if (slots_[i] < 0) used_[count_++] = static_cast<int>(i);
        slots_[i] = bucket;
    }
    void clear() {
        for (int k = 0; k < count_; ++k) slots_[used_[k]] = -1;
        count_ = 0;
    }

  private:
    static constexpr int kSlots = 4 * kNormalGroup;
    static unsigned slotOf(int bucket) { return (static_cast<unsigned>(bucket) * 2654435761u) >> 22; }
    int slots_[kSlots];
    int used_[kNormalGroup];
    int count_ = 0;
};
static_assert(4 * kNormalGroup == 1 << 10, "slotOf keeps the top ten bits");

}  // namespace

int utFindOrAddNormals(HashTable* table, Mpoint3** values, const Mpoint3* normals, int count, int* indices) {
    if (!table || !values || !normals || !indices || count <= 0) return 0;
    if (table->tolerance == kInitialTolerance) table->tolerance *= 0.001955;
    const double t = table->tolerance;
    utiPendingNormal walks[kNormalGroup];
    int going[kNormalGroup];
    utiStoredBuckets stored;
    for (int first = 0; first < count; first += kNormalGroup) {
        const int n = count - first < kNormalGroup ? count - first : kNormalGroup;
        for (int i = 0; i < n; ++i) {
            utiPendingNormal& w = walks[i];
            w.p = normals[first + i];
            const double coordinates[3] = {w.p.x, w.p.y, w.p.z};
            for (int a = 0; a < 3; ++a) w.axes[a] = utiQuantisedAxis(coordinates[a], t, utiNormalAxis);
            w.bucket = utiBucket(table, utiKey3(w.axes[0].cell, w.axes[1].cell, w.axes[2].cell));
            w.walk = {};
            __builtin_prefetch(&table->heads[w.bucket]);
        }
        const Mpoint3* v = *values;
        int walking = 0;
        for (int i = 0; i < n; ++i) {
            utiPendingNormal& w = walks[i];
            w.entry = table->heads[w.bucket];
            if (w.entry < 0) continue;
            __builtin_prefetch(&v[w.entry]);
            __builtin_prefetch(&table->entries[w.entry]);
            going[walking++] = i;
        }
        while (walking > 0) {
            int still = 0;
            for (int k = 0; k < walking; ++k) {
                utiPendingNormal& w = walks[going[k]];
                if (!utiStepMpoint3(table, v, w.p, t, &w.entry, &w.walk)) continue;
                __builtin_prefetch(&v[w.entry]);
                __builtin_prefetch(&table->entries[w.entry]);
                going[still++] = going[k];
            }
            walking = still;
        }
        // In order: a walk stands unless an earlier normal of the group
        // stored a value in its bucket, which is then walked again, as are
        // the few normals near a cell's side that missed in their own cell.
        stored.clear();
        for (int i = 0; i < n; ++i) {
            const utiPendingNormal& w = walks[i];
            const bool disturbed = stored.contains(w.bucket);
            const bool nearSide = w.axes[0].side != 0 || w.axes[1].side != 0 || w.axes[2].side != 0;
            const int before = table->count;
            int at = -1;
            if (!disturbed && w.walk.match >= 0) {
                at = w.walk.match;
            } else if (!disturbed && !nearSide) {
                const std::uint32_t key = utiKey3(w.axes[0].cell, w.axes[1].cell, w.axes[2].cell);
                if (utiStoreNode(table, values, w.p.x, w.p.y, w.p.z, key) != 0) return first + i;
                at = utiLinkNewest(table, w.bucket, w.walk.insertAfter);
            } else {
                int found = 0;
                at = utiFindOrAddPoint3(table, values, w.p, t, w.axes, &found);
                if (at < 0) return first + i;
            }
            if (table->count > before) stored.add(w.bucket);
            indices[first + i] = at;
        }
    }
    return count;
}

int utFindOrAddNode(HashTable* table, Mpoint3** values, double x, double y, double z, int* found) {
    const double coordinates[3] = {x, y, z};
    utiAxisCell axes[3];
    for (int a = 0; a < 3; ++a) {
        const double c = coordinates[a];
        const int whole = utiTrunc(c);
        utiAxisCell axis = {whole % 1023, 0, whole % 1023};
        if (utiTrunc(c + 0.0001) > whole)
            axis = {whole % 1023, 1, utiTrunc(c + 1.0) % 1023};
        else if (utiTrunc(c - 0.0001) < whole)
            axis = {whole % 1023, -1, utiTrunc(c - 1.0) % 1023};
        axes[a] = axis;
    }
    return utiFindOrAddPoint3(table, values, {x, y, z}, table->tolerance, axes, found);
}

int utFindOrAddMpoint2(HashTable* table, Mpoint2** values, double x, double y, double rangeX, double rangeY,
                       double originX, double originY, int* found) {
    if (std::fabs(rangeX) < 0.0001) rangeX = 1.0;
    if (std::fabs(rangeY) < 0.0001) rangeY = 1.0;
    const double tx = rangeX * 0.0001 / 16383.0, ty = rangeY * 0.0001 / 16383.0;
    const double qx = (x - originX) / rangeX * 16383.0, qy = (y - originY) / rangeY * 16383.0;
    auto axis = [](double q) -> utiAxisCell {
        const int c = utiTrunc(q);
        if (utiTrunc(q + 0.0001) > c) return {c, 1, c + 1};
        if (utiTrunc(q - 0.0001) < c) return {c, -1, c - 1};
        return {c, 0, c};
    };
    const utiAxisCell ax = axis(qx), ay = axis(qy);
    // Within a chain of ascending x, only values of the probed cell count.
    auto walk = [&](int cx, int cy) {
        const std::uint32_t key = utiKey2(cx, cy);
        utiChainWalk result;
        for (int e = table->heads[utiBucket(table, key)]; e >= 0; e = table->entries[e].next) {
            const Mpoint2& s = (*values)[e];
            if (s.x >= x + tx) break;
            if (table->entries[e].key == key && std::fabs(x - s.x) < tx && std::fabs(y - s.y) < ty) {
                result.match = e;
                return result;
            }
            if (s.x <= x) result.insertAfter = e;
        }
        return result;
    };
    const utiChainWalk own = walk(ax.cell, ay.cell);
    if (own.match >= 0) {
        *found = 1;
        return own.match;
    }
    for (int side : {1, -1}) {
        if (ax.side == side) {
            utiChainWalk w = walk(ax.neighbor, ay.cell);
            if (w.match < 0 && ay.side != 0) w = walk(ax.neighbor, ay.neighbor);
            if (w.match >= 0) {
                *found = 1;
                return w.match;
            }
        }
        if (ay.side == side) {
            const utiChainWalk w = walk(ax.cell, ay.neighbor);
            if (w.match >= 0) {
                *found = 1;
                return w.match;
            }
        }
    }
    *found = 0;
    const std::uint32_t key = utiKey2(ax.cell, ay.cell);
    if (utiStoreMpoint2(table, values, x, y, key) != 0) return -1;
    return utiLinkNewest(table, utiBucket(table, key), own.insertAfter);
}

int utFindOrAddColor(HashTable* table, HashColor** values, HashColor color, int* found) {
    const std::uint32_t key = utiColorKey(color);
    const int bucket = utiBucket(table, key);
    const utiChainWalk walk = utiFindColorInBucket(table, *values, bucket, color, key);
    if (walk.match >= 0) {
        *found = 1;
        return walk.match;
    }
    *found = 0;
    if (utiStoreColor(table, values, color, key) != 0) return -1;
    return utiLinkNewest(table, bucket, walk.insertAfter);
}

int utFindColor(HashTable* table, HashColor** values, HashColor color, int* found) {
    const std::uint32_t key = utiColorKey(color);
    const utiChainWalk walk = utiFindColorInBucket(table, *values, utiBucket(table, key), color, key);
    *found = walk.match >= 0 ? 1 : 0;
    return walk.match;
}

int utFindOrAddEdge(HashTable* table, HashEdge** values, int first, int second, int* found) {
    const std::uint32_t key = (utiIdMod(first) << 15) | utiIdMod(second);
    const int bucket = utiBucket(table, key);
    const utiChainWalk walk = utiFindByFirstId(
        table, *values, bucket, first, [](const HashEdge& e) { return static_cast<long long>(e.first); },
        [&](int e) { return utiEqualKeys(table->entries[e].key, key); });
    if (walk.match >= 0) {
        *found = 1;
        return walk.match;
    }
    *found = 0;
    if (utiStoreEdge(table, values, first, second, key) != 0) return -1;
    return utiLinkNewest(table, bucket, walk.insertAfter);
}

int utFindOrAddPolygon(HashTable* table, HashPolygon** values, const int* ids, int count, int* found) {
    std::uint32_t key = 0;
    const long long first = count > 0 ? ids[0] : -1;
    if (count > 0) {
        key = utiIdMod(ids[0]) << 15;
        for (int i = 1; i < count; ++i) key += utiIdMod(ids[i]);
    }
    const int bucket = utiBucket(table, key);
    const utiChainWalk walk = utiFindByFirstId(
        table, *values, bucket, first,
        [](const HashPolygon& p) { return p.count > 0 && p.ids ? static_cast<long long>(p.ids[0]) : -1LL; },
        [&](int e) { return table->entries[e].key == key && utiEqualPolygons((*values)[e], ids, count); });
    if (walk.match >= 0) {
        *found = 1;
        return walk.match;
    }
    *found = 0;
    if (utiStorePolygon(table, values, ids, count, key) != 0) return -1;
    return utiLinkNewest(table, bucket, walk.insertAfter);
}

int utiStoreColor(HashTable* table, HashColor** values, HashColor color, std::uint32_t key) {
    if (!utiMakeRoom(table, values, "utiStoreColor")) return 1;
    (*values)[table->count] = color;
    utiFinishStore(table, key);
    return 0;
}

int utiStoreEdge(HashTable* table, HashEdge** values, int first, int second, std::uint32_t key) {
    if (!utiMakeRoom(table, values, "utiStoreEdge")) return 1;
    (*values)[table->count] = {first, second};
    utiFinishStore(table, key);
    return 0;
}

int utiStoreMpoint2(HashTable* table, Mpoint2** values, double x, double y, std::uint32_t key) {
    if (!utiMakeRoom(table, values, "utiStoreMpoint2")) return 1;
    (*values)[table->count] = {x, y};
    utiFinishStore(table, key);
    return 0;
}

int utiStoreNode(HashTable* table, Mpoint3** values, double x, double y, double z, std::uint32_t key) {
    if (!utiMakeRoom(table, values, "utiStoreNode")) return 1;
    (*values)[table->count] = {x, y, z};
    utiFinishStore(table, key);
    return 0;
}

int utiStorePolygon(HashTable* table, HashPolygon** values, const int* ids, int count, std::uint32_t key) {
    const int oldCapacity = table->capacity;
    if (!utiMakeRoom(table, values, "utiStorePolygon")) return 1;
    for (int i = oldCapacity; i < table->capacity; ++i) (*values)[i].ids = nullptr;
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::int32_t* copy = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * (n > 0 ? n : 1)));
    if (!copy) {
        gnOutOfMemory("utiStorePolygon");
        return 1;
    }
    if (n > 0) std::memcpy(copy, ids, sizeof(std::int32_t) * n);
    HashPolygon& slot = (*values)[table->count];
    slot.count = count;
    slot.ids = copy;
    utiFinishStore(table, key);
    return 0;
}
