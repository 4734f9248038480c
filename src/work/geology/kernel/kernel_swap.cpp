// Edge swaps and their Delaunay test, neighbour links, and the Delaunay
// sweeps of a finished triangulation.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "work/geology/kernel/kernel.h"
#include "work/geology/kernel/kernel_internal.h"

namespace {

// The 25 valid combinations in ascending (free count of the first, of the
// second, slot in the first, slot in the second); a slot is free when it
// is above 3 minus its triangle's free count.
struct SwapCombination {
    int c, d, s1, s2;
};

constexpr SwapCombination kSwapTypes[25] = {
    {1, 1, 3, 3}, {1, 2, 3, 2}, {1, 2, 3, 3}, {1, 3, 3, 1}, {1, 3, 3, 2}, {1, 3, 3, 3}, {2, 2, 2, 2},
    {2, 2, 2, 3}, {2, 2, 3, 2}, {2, 2, 3, 3}, {2, 3, 2, 1}, {2, 3, 2, 2}, {2, 3, 2, 3}, {2, 3, 3, 1},
    {2, 3, 3, 2}, {2, 3, 3, 3}, {3, 3, 1, 1}, {3, 3, 1, 2}, {3, 3, 1, 3}, {3, 3, 2, 1}, {3, 3, 2, 2},
    {3, 3, 2, 3}, {3, 3, 3, 1}, {3, 3, 3, 2}, {3, 3, 3, 3},
};

// A cascade of swaps that has not settled after this many is taken as a
// cycle of rounding and stopped.
constexpr long kSwapCascadeLimit = 1L << 24;

// The non-recursive part of the swap test: swaps when the pair fails the
// in-circle test and reports the ordered pair.
bool trySwap(int t, int entry, std::int32_t* triangles, std::int32_t* neighbours, const Mpoint3* normals,
             std::int32_t* freeEdges, const Mpoint3* points, int* first, int* second) {
    if (entry <= 0) return false;
    const int n = entry - 1;
    if (n == t) return false;
    Mpoint3 nt, nn;
    if (normals) {
        nt = normals[t];
        nn = normals[n];
    } else if (!teiTriangleNormal(triangles, t, points, &nt) || !teiTriangleNormal(triangles, n, points, &nn)) {
        // A pair without a plane has no in-circle test: its diagonal stays.
        return false;
    }
    if (!(teiDot(nt, nn) > 0.95)) return false;
    const int s = teiSlotWithEntry(neighbours, t, n + 1);
    const int s2 = teiSlotWithEntry(neighbours, n, t + 1);
    if (!s || !s2) return false;
    const Mpoint3& p = points[triangles[3 * n + (s2 + 1) % 3]];
    if (!teInCircle(triangles, t, s, p, nt, points)) return false;
    // In exact arithmetic the far point lies strictly inside only when the
    // swapped pair is legal again. Four points that are cocircular up to
    // rounding can fail the test both ways, and both triangles' planes may
    // ask; such a pair keeps its diagonal, or the swaps would never end.
    const Mpoint3& S = points[triangles[3 * t + s - 1]];
    const Mpoint3& R = points[triangles[3 * t + s % 3]];
    const Mpoint3& X = points[triangles[3 * t + (s + 1) % 3]];
    if (teiInCircle(p, X, S, R, nt) || teiInCircle(p, X, S, R, nn) || teiInCircle(X, p, R, S, nt) ||
        teiInCircle(X, p, R, S, nn))
        return false;
    const int type = teGetSwapType(s, s2, freeEdges[t], freeEdges[n]);
    // An invalid pair is left alone, and so is everything around it.
    if (type < 0) return false;
    *first = freeEdges[n] < freeEdges[t] ? n : t;
    *second = *first == t ? n : t;
    teSwapEdge(*first, *second, type, triangles, neighbours, freeEdges);
    return true;
}

}  // namespace

int teGetSwapType(int slot1, int slot2, int free1, int free2) {
    if (free2 < free1) {
        std::swap(slot1, slot2);
        std::swap(free1, free2);
    }
    for (int i = 0; i < 25; ++i) {
        const SwapCombination& k = kSwapTypes[i];
        if (k.c == free1 && k.d == free2 && k.s1 == slot1 && k.s2 == slot2) return i + 1;
    }
    return -1;
}

void teSwapEdge(int first, int second, int swapType, std::int32_t* triangles, std::int32_t* neighbours,
                std::int32_t* freeEdges) {
    if (swapType < 1 || swapType > 25) return;
    const int s1 = kSwapTypes[swapType - 1].s1, s2 = kSwapTypes[swapType - 1].s2;
    const std::int32_t* f = triangles + 3 * first;
    const std::int32_t* g = triangles + 3 * second;
    const int S = f[s1 - 1], R = f[s1 % 3], X = f[(s1 + 1) % 3];
    const int Y = g[(s2 + 1) % 3];
    const int slotRX = s1 % 3 + 1, slotXS = (s1 + 1) % 3 + 1;
    const int slotSY = s2 % 3 + 1, slotYR = (s2 + 1) % 3 + 1;
    const int eRX = neighbours[3 * first + slotRX - 1], eXS = neighbours[3 * first + slotXS - 1];
    const int eSY = neighbours[3 * second + slotSY - 1], eYR = neighbours[3 * second + slotYR - 1];
    const bool cRX = teiIsConstrainedSlot(freeEdges, first, slotRX);
    const bool cXS = teiIsConstrainedSlot(freeEdges, first, slotXS);
    const bool cSY = teiIsConstrainedSlot(freeEdges, second, slotSY);
    const bool cYR = teiIsConstrainedSlot(freeEdges, second, slotYR);
    {
        const int corners[3] = {X, S, Y}, entries[3] = {eXS, eSY, second + 1};
        const bool constrained[3] = {cXS, cSY, false};
        teiStoreTriangle(first, corners, entries, constrained, triangles, neighbours, freeEdges);
    }
    {
        const int corners[3] = {Y, R, X}, entries[3] = {eYR, eRX, first + 1};
        const bool constrained[3] = {cYR, cRX, false};
        teiStoreTriangle(second, corners, entries, constrained, triangles, neighbours, freeEdges);
    }
    teReplaceNeighbour(neighbours, first, eRX, second);
    teReplaceNeighbour(neighbours, second, eSY, first);
}

void teReplaceNeighbour(std::int32_t* neighbours, int o, int e, int m) {
    if (e == 0) return;
    const int t = teiAbs(e) - 1;
    const int from = e > 0 ? o + 1 : -(o + 1);
    const int to = e > 0 ? m + 1 : -(m + 1);
    for (int k = 0; k < 3; ++k)
        if (neighbours[3 * t + k] == from) {
            neighbours[3 * t + k] = to;
            return;
        }
}

bool teCheckSwap(int t, int entry, std::int32_t* triangles, std::int32_t* neighbours, const Mpoint3* normals,
                 std::int32_t* freeEdges, const Mpoint3* points) {
    int first, second;
    if (!trySwap(t, entry, triangles, neighbours, normals, freeEdges, points, &first, &second)) return false;
    // The edges around a new diagonal are tested in the order a recursion
    // would test them: the first triangle's, then the second's, each one's
    // own swaps followed to the end before the next edge.
    struct Frame {
        int first, second, stage;
    };
    std::vector<Frame> stack;
    try {
        stack.reserve(64);
        stack.push_back({first, second, 0});
    } catch (const std::bad_alloc&) {
        return true;
    }
    long swaps = 1;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.stage >= 6) {
            stack.pop_back();
            continue;
        }
        const int stage = top.stage++;
        const int tri = stage < 3 ? top.first : top.second;
        const int other = stage < 3 ? top.second : top.first;
        const int e = neighbours[3 * tri + stage % 3];
        if (e == other + 1) continue;
        int f2, s2;
        if (!trySwap(tri, e, triangles, neighbours, normals, freeEdges, points, &f2, &s2)) continue;
        if (++swaps > kSwapCascadeLimit) {
            teiTrouble("kernel: a cascade of Delaunay swaps did not settle; stopped");
            return true;
        }
        try {
            stack.push_back({f2, s2, 0});
        } catch (const std::bad_alloc&) {
            return true;
        }
    }
    return true;
}

void teiCheckEdge(int t, int u, int w, std::int32_t* triangles, std::int32_t* neighbours, const Mpoint3* normals,
                  std::int32_t* freeEdges, const Mpoint3* points) {
    const int slot = teiSlotOf(triangles, t, u, w);
    if (slot) teCheckSwap(t, neighbours[3 * t + slot - 1], triangles, neighbours, normals, freeEdges, points);
}

namespace {

// Links each edge with the first other triangle, in index order, that holds
// it reversed, as the plain search does; the reversed edges are found
// through a hash of directed edges instead of a scan. Without memory for
// the hash, the plain search.
void buildByScan(const std::int32_t* triangles, int count, const std::int32_t* freeEdges, std::int32_t* neighbours) {
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < 3; ++s) {
            if (neighbours[3 * i + s] != 0) continue;
            const int a = triangles[3 * i + s], b = triangles[3 * i + (s + 1) % 3];
            const int sign = s + 1 > 3 - freeEdges[i] ? 1 : -1;
            for (int j = 0; j < count; ++j) {
                if (j == i) continue;
                const int sj = teiSlotOf(triangles, j, b, a);
                if (!sj) continue;
                neighbours[3 * i + s] = sign * (j + 1);
                neighbours[3 * j + sj - 1] = sign * (i + 1);
                break;
            }
        }
}

std::uint64_t edgeKey(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

void teBuildNeighbours(const std::int32_t* triangles, int count, const std::int32_t* freeEdges,
                       std::int32_t* neighbours) {
    if (count <= 0) return;
    for (long i = 0; i < 3L * count; ++i) neighbours[i] = 0;
    const long edges = 3L * count;
    int bits = 4;
    while ((1L << bits) < 2 * edges) ++bits;
    const std::size_t size = std::size_t{1} << bits;
    // Open addressing from directed edge to the first of its holders; the
    // holders of one edge are chained in ascending (triangle, slot).
    auto* keys = static_cast<std::uint64_t*>(std::malloc(size * sizeof(std::uint64_t)));
    auto* heads = static_cast<std::int32_t*>(std::malloc(size * sizeof(std::int32_t)));
    auto* next = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(edges) * sizeof(std::int32_t)));
    if (!keys || !heads || !next) {
        std::free(keys);
        std::free(heads);
        std::free(next);
        buildByScan(triangles, count, freeEdges, neighbours);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) heads[i] = -1;
    const std::size_t mask = size - 1;
    auto slotOf = [&](std::uint64_t key) {
        std::size_t h = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (heads[h] >= 0 && keys[h] != key) h = (h + 1) & mask;
        return h;
    };
    for (long e = edges - 1; e >= 0; --e) {
        const long t = e / 3;
        const int s = static_cast<int>(e % 3);
        const std::uint64_t key = edgeKey(triangles[3 * t + s], triangles[3 * t + (s + 1) % 3]);
        const std::size_t h = slotOf(key);
        keys[h] = key;
        next[e] = heads[h];
        heads[h] = static_cast<std::int32_t>(e);
    }
    for (int i = 0; i < count; ++i)
        for (int s = 0; s < 3; ++s) {
            if (neighbours[3 * i + s] != 0) continue;
            const int a = triangles[3 * i + s], b = triangles[3 * i + (s + 1) % 3];
            const std::size_t h = slotOf(edgeKey(b, a));
            int e = heads[h];
            while (e >= 0 && e / 3 == i) e = next[e];
            if (e < 0) continue;
            const int j = e / 3;
            const int sign = s + 1 > 3 - freeEdges[i] ? 1 : -1;
            neighbours[3 * i + s] = sign * (j + 1);
            neighbours[e] = sign * (i + 1);
        }
    std::free(keys);
    std::free(heads);
    std::free(next);
}

void teMakeDelaunay(int count, std::int32_t* triangles, std::int32_t* neighbours, std::int32_t* freeEdges,
                    const Mpoint3* points) {
    teBuildNeighbours(triangles, count, freeEdges, neighbours);
    for (int sweep = 0; sweep < 2; ++sweep) {
        bool swapped = false;
        for (int t = 0; t < count; ++t)
            for (int s = 0; s < 3; ++s)
                if (teCheckSwap(t, neighbours[3 * t + s], triangles, neighbours, nullptr, freeEdges, points))
                    swapped = true;
        if (!swapped) break;
    }
}
