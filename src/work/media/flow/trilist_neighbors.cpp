#include "work/media/flow/trilist_neighbors.h"

#include <cstdint>
#include <new>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/trilist.h"
#include "foundation/messages.h"

namespace {

// An edge by its two vertex indices, the smaller first, and the triangle
// and link that met it first.
struct FirstSide {
    std::uint64_t key;
    std::int32_t triangle;
    std::int32_t link;
};

std::uint64_t flMix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return key;
}

}  // namespace

void flGetTrilistNeighbors(TriList* list) {
    if (!list || list->ntris <= 0 || !list->tris) return;
    for (int t = 0; t < list->ntris; ++t)
        for (int k = 0; k < 3; ++k) list->tris[t].neighbor[k] = 0;
    // An open table of at least twice the edges, in which each edge finds
    // the first triangle that met it.
    std::size_t size = 16;
    while (size < 6 * static_cast<std::size_t>(list->ntris)) size *= 2;
    UtLargeVector<FirstSide> table;
    try {
        table.assign(size, FirstSide{~std::uint64_t(0), -1, -1});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("flGetTrilistNeighbors");
        return;
    }
    const std::size_t mask = size - 1;
    // Edge C-A is link 2, A-B link 0, B-C link 1, taken in that order.
    static const int kCorners[3][3] = {{2, 0, 2}, {0, 1, 0}, {1, 2, 1}};
    for (int t = 0; t < list->ntris; ++t) {
        TriListTriangle& tri = list->tris[t];
        if (tri.kind < 0 || tri.kind > 3) continue;
        for (const auto& e : kCorners) {
            const std::uint32_t a = static_cast<std::uint32_t>(tri.vertex[e[0]]), b = static_cast<std::uint32_t>(tri.vertex[e[1]]);
            const std::uint64_t key = a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
            std::size_t at = flMix(key) & mask;
            while (table[at].triangle >= 0 && table[at].key != key) at = (at + 1) & mask;
            FirstSide& side = table[at];
            if (side.triangle < 0) {
                side = {key, t, e[2]};
            } else {
                // Met again: both ways; where more than two share it, each
                // later one links to the first and the first to the last.
                tri.neighbor[e[2]] = side.triangle + 1;
                list->tris[side.triangle].neighbor[side.link] = t + 1;
            }
        }
    }
}
