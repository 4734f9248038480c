/*
 * Links triangles that share an edge by looking up their edges in a hash table. The first triangle
 * to meet an edge is remembered under the edge's index, and a later one with the same edge is
 * linked with it in both directions. Links are triangle numbers counted from 1, and 0 means no
 * neighbour.
 */
#include "media/flow/trilist_neighbors.h"

#include <cstdlib>
#include <vector>

#include "foundation/hash.h"
#include "render/geometry/trilist.h"
#include "toolkit/services/messages.h"

void flGetTrilistNeighbors(TriList* list) {
    if (!list || list->ntris <= 0 || !list->tris) return;
    for (int t = 0; t < list->ntris; ++t)
        for (int k = 0; k < 3; ++k) list->tris[t].neighbor[k] = 0;
    // Computed in 64 bits because three edges per triangle can exceed an int; the request is then
    // capped.
    const long long wanted = 3LL * list->ntris;
    HashTable* table = utHashTableInit(wanted > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(wanted));
    if (!table) return;  // reported by the table
    HashEdge* edges = static_cast<HashEdge*>(std::malloc(sizeof(HashEdge) * static_cast<std::size_t>(table->capacity)));
    // The triangle and link that first met each edge.
    struct FirstSide {
        int triangle;
        int link;
    };
    // Runs parallel to the table's edge indices, so its size must follow the table's capacity.
    std::vector<FirstSide> first;
    bool ok = edges != nullptr;
    if (ok) {
        try {
            first.resize(static_cast<std::size_t>(table->capacity));
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        std::free(edges);
        utFreeHashTable(table);
        gnOutOfMemory("flGetTrilistNeighbors");
        return;
    }
    // Edge C-A is link 2, A-B link 0, B-C link 1, taken in that order.
    static const int kCorners[3][3] = {{2, 0, 2}, {0, 1, 0}, {1, 2, 1}};
    for (int t = 0; t < list->ntris && ok; ++t) {
        TriListTriangle& tri = list->tris[t];
        // Skipped triangles keep 0 in their links and are not entered as anyone's neighbour.
        if (tri.kind < 0 || tri.kind > 3) continue;
        for (const auto& e : kCorners) {
            const int a = tri.vertex[e[0]], b = tri.vertex[e[1]], link = e[2];
            int found = 0;
            const int before = table->capacity;
            // The smaller vertex goes first, so 5-9 and 9-5 find the same edge.
            const int index = utFindOrAddEdge(table, &edges, a < b ? a : b, a < b ? b : a, &found);
            if (index < 0) {
                ok = false;  // reported by the table
                break;
            }
            // The lookup may have enlarged the table, and index can then lie beyond the old end of
            // first.
            if (table->capacity != before) {
                try {
                    first.resize(static_cast<std::size_t>(table->capacity));
                } catch (...) {
                    gnOutOfMemory("flGetTrilistNeighbors");
                    ok = false;
                    break;
                }
            }
            FirstSide& side = first[static_cast<std::size_t>(index)];
            if (!found) {
                side = {t, link};
            } else {
                tri.neighbor[link] = side.triangle + 1;
                list->tris[side.triangle].neighbor[side.link] = t + 1;
            }
        }
    }
    std::free(edges);
    utFreeHashTable(table);
}
