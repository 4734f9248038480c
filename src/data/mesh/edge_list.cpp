// The element edge list of the 3D mesh: every edge of every visible element
// once, gathered through a hash table of node pairs into one store that is
// shrunk to its used size.
#include <cstdint>
#include <cstdlib>
#include <utility>


#include "foundation/large_pages.h"
#include "data/mesh/mesh_boundary.h"
#include "foundation/messages.h"

MeshEdge* mdEdgeStore = nullptr;
std::int32_t mdEdgeCount = 0;
std::int32_t mdEdgeCapacity = 0;
std::uint8_t mdEdgeListStale = 1;

namespace {

// The free stack runs through the store in array order, so its top is
// always the record after the last one taken.
std::int32_t mdiFreeTop = 0;
MeshEdge** mdiBuckets = nullptr;
int mdiBucketCount = 0;
bool mdiOverflowTold = false;

// The edges of each kind, as pairs of local node indices.
constexpr int kTetraEdges[][2] = {{1, 2}, {2, 3}, {3, 1}, {0, 2}, {0, 3}, {0, 1}};
constexpr int kPyramidEdges[][2] = {{0, 3}, {2, 3}, {1, 2}, {0, 1}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
constexpr int kWedgeEdges[][2] = {{0, 2}, {1, 2}, {0, 1}, {3, 4}, {4, 5}, {3, 5}, {1, 4}, {2, 5}, {0, 3}};
constexpr int kHexEdges[][2] = {{0, 1}, {0, 4}, {1, 5}, {4, 5}, {0, 3}, {1, 2},
                                {4, 7}, {5, 6}, {2, 3}, {2, 6}, {3, 7}, {6, 7}};

// Symmetric in the two nodes: the sum of their places in the node pool.
// Nodes made together lie together, so the edges of neighbouring elements
// fall into neighbouring buckets and the build stays in the cache.
int mdiBucket(const MeshNode* a, const MeshNode* b) {
    const auto ka = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a) / sizeof(MeshNode));
    const auto kb = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b) / sizeof(MeshNode));
    return static_cast<int>((ka + kb) % static_cast<std::uint64_t>(mdiBucketCount));
}


int mdiLargestId(const ElementList* list) {
    int largest = list->maxId > list->count ? list->maxId : list->count;
    for (const Element* e = list->first; e; e = e->next)
        if (e->id > largest) largest = e->id;
    return largest;
}

}  // namespace

int mdiNextPrime(int n) {
    if (n < 2) return n;
    for (int candidate = n;; ++candidate) {
        bool prime = true;
        for (long long d = 2; d * d <= candidate; ++d) {
            if (candidate % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) return candidate;
    }
}

void mdiFreeEdgeList() {
    std::free(mdEdgeStore);
    mdEdgeStore = nullptr;
    mdEdgeCount = 0;
    mdEdgeCapacity = 0;
    mdiFreeTop = 0;
}

bool mdiInitEdgeAvailStack(const ElementList* list) {
    mdiFreeEdgeList();
    const long long capacity = 12LL * mdiLargestId(list);
    if (capacity <= 0) return true;
    mdEdgeStore = static_cast<MeshEdge*>(std::malloc(sizeof(MeshEdge) * static_cast<std::size_t>(capacity)));
    if (!mdEdgeStore) {
        gnOutOfMemory("mdiInitEdgeAvailStack");
        return false;
    }
    mdEdgeCapacity = static_cast<std::int32_t>(capacity);
    // A store of hundreds of megabytes is written record by record.
    utAdviseLargePages(mdEdgeStore, sizeof(MeshEdge) * static_cast<std::size_t>(capacity));
    // Records are linked as they are taken: the store of a large mesh is
    // mostly never touched.
    mdiFreeTop = 0;
    return true;
}

bool mdiInitEdgeHashTable(const ElementList* list) {
    std::free(mdiBuckets);
    mdiBucketCount = mdiNextPrime(mdiLargestId(list));
    if (mdiBucketCount < 1) mdiBucketCount = 1;
    mdiBuckets = static_cast<MeshEdge**>(std::calloc(static_cast<std::size_t>(mdiBucketCount), sizeof(MeshEdge*)));
    if (!mdiBuckets) {
        mdiBucketCount = 0;
        gnOutOfMemory("mdiInitEdgeHashTable");
        return false;
    }
    return true;
}

void mdiAddEdge(MeshNode* a, MeshNode* b, Material* material) {
    if (!mdiBuckets) return;
    const int bucket = mdiBucket(a, b);
    for (const MeshEdge* e = mdiBuckets[bucket]; e; e = e->chain)
        if ((e->a == a && e->b == b) || (e->a == b && e->b == a)) return;
    if (mdiFreeTop >= mdEdgeCapacity) {
        // The store holds 12 edges for every element id: only a corrupt
        // list gets here. The edge is dropped; nothing is written past it.
        if (!mdiOverflowTold) {
            mdiOverflowTold = true;
            tkBeep();
            gnMessage(mkWarning, "Error in hashing. Availstackptr exceeds size malloced.");
        }
        return;
    }
    MeshEdge* e = &mdEdgeStore[mdiFreeTop++];
    e->next = mdiFreeTop < mdEdgeCapacity ? &mdEdgeStore[mdiFreeTop] : nullptr;
    ++mdEdgeCount;
    e->chain = mdiBuckets[bucket];
    mdiBuckets[bucket] = e;
    e->a = a;
    e->b = b;
    e->material = material;
}

bool mdiHashElementEdges(const ElementList* list) {
    if (!mdiInitEdgeAvailStack(list)) return false;
    if (!mdiInitEdgeHashTable(list)) return false;
    mdiOverflowTold = false;
    for (const Element* e = list->first; e; e = e->next) {
        if (!e->visible) continue;
        const int(*edges)[2] = nullptr;
        int count = 0;
        switch (e->nodeCount) {
            case 4: edges = kTetraEdges, count = 6; break;
            case 5: edges = kPyramidEdges, count = 8; break;
            case 6: edges = kWedgeEdges, count = 9; break;
            case 8: edges = kHexEdges, count = 12; break;
            default: continue;
        }
        for (int k = 0; k < count; ++k) mdiAddEdge(e->nodes[edges[k][0]], e->nodes[edges[k][1]], e->material);
    }
    std::free(mdiBuckets);
    mdiBuckets = nullptr;
    mdiBucketCount = 0;
    mdiFreeTop = 0;
    if (mdEdgeCount == 0) {
        mdiFreeEdgeList();
        return true;
    }
    auto* shrunk = static_cast<MeshEdge*>(std::realloc(mdEdgeStore, sizeof(MeshEdge) * mdEdgeCount));
    if (!shrunk) {
        gnOutOfMemory("mdiHashElementEdges");
        return false;
    }
    mdEdgeStore = shrunk;
    mdEdgeCapacity = mdEdgeCount;
    for (std::int32_t i = 0; i < mdEdgeCount; ++i) {
        mdEdgeStore[i].next = i + 1 < mdEdgeCount ? &mdEdgeStore[i + 1] : nullptr;
        mdEdgeStore[i].chain = nullptr;
    }
    return true;
}
