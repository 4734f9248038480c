// Tetrahedron records: the pool that recycles them, the lists that own
// them, and the links to their vertices and neighbours.

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include <unistd.h>

#include "foundation/large_pages.h"
#include "data/mesh/tetra.h"
#include "foundation/messages.h"

Tetra* taLastFoundTetra = nullptr;

namespace {

// Recycled records, chained through next. Records come in large blocks:
// a tetrahedralisation of a million points makes millions of them, and
// one heap allocation (and first-touch page fault) each would cost more
// than the insertions. A block's records are handed out front to back
// when the free list is empty, so nothing walks a new block to chain it.
// The blocks go back to the heap when no record is in use any more.
Tetra* taiFreeTetras = nullptr;
std::vector<void*> taiBlocks;
std::vector<void*> taiFreshBlocks;  // not yet started, taken from the front
std::size_t taiFreshNext = 0;
Tetra* taiBumpNext = nullptr;  // the unused rest of the block being handed out
Tetra* taiBumpEnd = nullptr;
long taiLiveTetras = 0;
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;  // a whole number of 2 MB pages

constexpr std::size_t kBlockRecords = kBlockBytes / sizeof(Tetra);

void* taiAllocateBlock() {
    void* block = std::aligned_alloc(std::size_t{2} << 20, kBlockBytes);
    if (block) utAdviseLargePages(block, kBlockBytes);
    return block;
}

// Takes ownership of a block and queues it to be handed out.
bool taiAddBlock(void* block) {
    if (!block) return false;
    try {
        taiBlocks.reserve(taiBlocks.size() + 1);
        taiFreshBlocks.push_back(block);
    } catch (const std::bad_alloc&) {
        std::free(block);
        return false;
    }
    taiBlocks.push_back(block);
    return true;
}

// Starts handing out the next fresh block; false when no block can be had.
bool taiStartFreshBlock() {
    if (taiFreshNext == taiFreshBlocks.size() && !taiAddBlock(taiAllocateBlock())) return false;
    Tetra* records = static_cast<Tetra*>(taiFreshBlocks[taiFreshNext++]);
    if (taiFreshNext == taiFreshBlocks.size()) {
        taiFreshBlocks.clear();
        taiFreshNext = 0;
    }
    taiBumpNext = records;
    taiBumpEnd = records + kBlockRecords;
    return true;
}

// A record never used, or null when no block can be had.
Tetra* taiFreshRecord() {
    if (taiBumpNext == taiBumpEnd && !taiStartFreshBlock()) return nullptr;
    return taiBumpNext++;
}

void taiReleaseBlocksWhenUnused() {
    if (taiLiveTetras > 0) return;
    for (void* block : taiBlocks) std::free(block);
    taiBlocks.clear();
    taiBlocks.shrink_to_fit();
    taiFreshBlocks.clear();
    taiFreshBlocks.shrink_to_fit();
    taiFreshNext = 0;
    taiBumpNext = taiBumpEnd = nullptr;
    taiFreeTetras = nullptr;
    taiLiveTetras = 0;
}
// Ids stay unique for the whole run; triangulations do not restart them.
std::int32_t taiNextTetraId = 0;

constexpr std::int32_t kUnmarked = INT32_MIN;

void taiClear(Tetra* t) {
    t->next = nullptr;
    t->prev = nullptr;
    t->mark = kUnmarked;
    for (int i = 0; i < 4; ++i) {
        t->vertices[i] = nullptr;
        t->neighbors[i] = nullptr;
        t->faceMarks[i] = kUnmarked;
        t->vertexLinks[i] = TetraVertexLink{t, nullptr, nullptr};
    }
    t->centerX = t->centerY = t->centerZ = 0.0;
    t->radiusSquared = 0.0;
}

// A face in orientation order (a, b, c) is also listed as (b, c, a) and
// (c, a, b); accepted[k] holds the (b, c) pairs that follow a vertex at
// index k.
constexpr int kFollowers[4][3][2] = {
    {{2, 3}, {3, 1}, {1, 2}},
    {{3, 2}, {0, 3}, {2, 0}},
    {{1, 3}, {3, 0}, {0, 1}},
    {{2, 1}, {0, 2}, {1, 0}},
};

int taiIndexQuiet(const Tetra* t, const TinVertex* v) {
    for (int i = 0; i < 4; ++i)
        if (t->vertices[i] == v) return i;
    return 4;
}

// The face of the tetrahedron listed (in some rotation) as (a, b, c), or 4.
int taiFaceQuiet(const Tetra* t, const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    const int k = taiIndexQuiet(t, a);
    if (k == 4) return 4;
    for (const auto& pair : kFollowers[k])
        if (t->vertices[pair[0]] == b && t->vertices[pair[1]] == c) {
            // The face holds a, b and c: it is opposite the fourth index.
            return 6 - k - pair[0] - pair[1];
        }
    return 4;
}

}  // namespace

void taClearTetraMarks() {
    // Every record handed out since its block was started: those in the
    // lists and those waiting on the free chain alike (taiClear clears the
    // latter again when they come back). Blocks not yet started hold
    // nothing and are not touched, so their pages stay unsupplied.
    for (void* block : taiBlocks) {
        const bool unstarted =
            std::find(taiFreshBlocks.begin() + static_cast<std::ptrdiff_t>(taiFreshNext), taiFreshBlocks.end(), block) !=
            taiFreshBlocks.end();
        if (unstarted) continue;
        Tetra* const first = static_cast<Tetra*>(block);
        Tetra* end = first + kBlockRecords;
        if (taiBumpNext && taiBumpNext >= first && taiBumpNext <= end) end = taiBumpNext;
        for (Tetra* t = first; t < end; ++t) {
            t->mark = kUnmarked;
            for (std::int32_t& m : t->faceMarks) m = kUnmarked;
        }
    }
}

std::size_t taFreeTetraRecords() {
    const long free = static_cast<long>(taiBlocks.size() * kBlockRecords) - taiLiveTetras;
    return free > 0 ? static_cast<std::size_t>(free) : 0;
}

std::vector<void*> taPrepareTetraBlocks(std::size_t count) {
    std::vector<void*> blocks;
    try {
        blocks.reserve((count + kBlockRecords - 1) / kBlockRecords);
        const long queried = ::sysconf(_SC_PAGESIZE);
        const std::size_t page = queried > 0 ? static_cast<std::size_t>(queried) : 4096u;
        for (std::size_t made = 0; made < count; made += kBlockRecords) {
            void* block = taiAllocateBlock();
            if (!block) break;
            blocks.push_back(block);
            // A write per page makes the kernel supply and clear it now.
            volatile unsigned char* bytes = static_cast<unsigned char*>(block);
            for (std::size_t at = 0; at < kBlockBytes; at += page) bytes[at] = 0;
        }
    } catch (const std::bad_alloc&) {
        // Fewer blocks: the pool makes the rest when they are needed.
    }
    return blocks;
}

void taAdoptTetraBlocks(std::vector<void*>* blocks) {
    for (void* block : *blocks) taiAddBlock(block);
    blocks->clear();
}

bool taNewTetras(TetraList* list, std::size_t count, TaNewTetras* made) {
    *made = TaNewTetras{};
    made->below = list->first;
    made->firstId = taiNextTetraId;
    if (count == 0) return true;
    // Enough blocks for every record first, so that a failure takes none.
    std::size_t recycled = 0;
    for (const Tetra* t = taiFreeTetras; t && recycled < count; t = t->next) ++recycled;
    std::size_t fresh = static_cast<std::size_t>(taiBumpEnd - taiBumpNext) +
                        (taiFreshBlocks.size() - taiFreshNext) * kBlockRecords;
    try {
        made->recycled.reserve(recycled);
        const std::size_t runs = (count - recycled) / kBlockRecords + 2;
        made->runFirst.reserve(runs);
        made->runStart.reserve(runs);
        while (recycled + fresh < count) {
            if (!taiAddBlock(taiAllocateBlock())) throw std::bad_alloc();
            fresh += kBlockRecords;
        }
    } catch (const std::bad_alloc&) {
        *made = TaNewTetras{};
        gnOutOfMemory("taNewTetra");
        return false;
    }
    while (made->recycled.size() < recycled) {
        made->recycled.push_back(taiFreeTetras);
        taiFreeTetras = taiFreeTetras->next;
    }
    for (std::size_t k = recycled; k < count;) {
        if (taiBumpNext == taiBumpEnd) taiStartFreshBlock();  // there is one: counted above
        const std::size_t n = std::min(count - k, static_cast<std::size_t>(taiBumpEnd - taiBumpNext));
        made->runFirst.push_back(taiBumpNext);
        made->runStart.push_back(k);
        taiBumpNext += n;
        k += n;
    }
    made->count = count;
    taiLiveTetras += static_cast<long>(count);
    // Ids run on as taNewTetra's would, wrapping the same way.
    taiNextTetraId = static_cast<std::int32_t>(static_cast<std::uint32_t>(taiNextTetraId) + static_cast<std::uint32_t>(count));
    if (list->first) list->first->prev = taBatchTetra(*made, 0);
    list->first = taBatchTetra(*made, count - 1);
    list->count += static_cast<std::int32_t>(count);
    return true;
}

Tetra* taBatchTetra(const TaNewTetras& made, std::size_t k) {
    if (k < made.recycled.size()) return made.recycled[k];
    const auto run = std::upper_bound(made.runStart.begin(), made.runStart.end(), k) - 1;
    const std::size_t r = static_cast<std::size_t>(run - made.runStart.begin());
    return made.runFirst[r] + (k - *run);
}

void taStartNewTetra(const TaNewTetras& made, std::size_t k) {
    Tetra* t = taBatchTetra(made, k);
    taiClear(t);
    t->id = static_cast<std::int32_t>(static_cast<std::uint32_t>(made.firstId) + static_cast<std::uint32_t>(k));
    t->next = k > 0 ? taBatchTetra(made, k - 1) : made.below;
    t->prev = k + 1 < made.count ? taBatchTetra(made, k + 1) : nullptr;
}

void taInitTetraList(TetraList* list) {
    list->count = 0;
    list->first = nullptr;
}

void taFreeTetraList(TetraList* list) {
    Tetra* t = list->first;
    while (t) {
        Tetra* next = t->next;
        if (t == taLastFoundTetra) taLastFoundTetra = nullptr;
        t->next = taiFreeTetras;
        t->prev = nullptr;
        taiFreeTetras = t;
        --taiLiveTetras;
        t = next;
    }
    list->first = nullptr;
    list->count = 0;
    taiReleaseBlocksWhenUnused();
}

void taNewTetra(TetraList* list, Tetra** tetra) {
    Tetra* t = taiFreeTetras;
    if (t)
        taiFreeTetras = t->next;
    else
        t = taiFreshRecord();
    if (!t) {
        gnOutOfMemory("taNewTetra");
        *tetra = nullptr;
        return;
    }
    ++taiLiveTetras;
    taiClear(t);
    t->id = taiNextTetraId++;
    t->next = list->first;
    if (list->first) list->first->prev = t;
    list->first = t;
    ++list->count;
    *tetra = t;
}

void taiRecycleTetra(TetraList* list, Tetra** tetra) {
    Tetra* t = *tetra;
    if (!t) return;
    if (t == taLastFoundTetra) taLastFoundTetra = nullptr;
    if (t->prev)
        t->prev->next = t->next;
    else if (list->first == t)
        list->first = t->next;
    if (t->next) t->next->prev = t->prev;
    t->prev = nullptr;
    t->next = taiFreeTetras;
    taiFreeTetras = t;
    --taiLiveTetras;
    --list->count;
    *tetra = nullptr;
}

void taDeleteTetra(TetraList* list, Tetra** tetra) {
    if (!*tetra) return;
    taUnlinkTetraNeighbors(*tetra);
    taUnlinkTetraFromVertices(*tetra);
    taiRecycleTetra(list, tetra);
}

void taLinkTetraToVertices(Tetra* tetra) {
    if (!tetra) return;
    for (int i = 0; i < 4; ++i) vrAddTetraToVertex(tetra->vertices[i], tetra, i);
}

void taUnlinkTetraFromVertices(Tetra* tetra) {
    if (!tetra) return;
    for (int i = 0; i < 4; ++i) vrRemoveTetraFromVertex(tetra->vertices[i], tetra);
}

Tetra* taFindTetraWithFace(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    for (const TetraVertexLink* link = a->tetrahedra; link; link = link->next) {
        Tetra* s = link->tetra;
        if (taiFaceQuiet(s, a, b, c) != 4) return s;
    }
    return nullptr;
}

Tetra* taiFindNeighborAcrossFace(const Tetra* tetra, int face) {
    TinVertex *a, *b, *c;
    taGetFaceVertices(tetra, face, &a, &b, &c);
    return taFindTetraWithFace(c, b, a);
}

void taLinkTetraNeighbors(Tetra* tetra) {
    if (!tetra) return;
    for (int i = 0; i < 4; ++i) {
        Tetra* n = taiFindNeighborAcrossFace(tetra, i);
        tetra->neighbors[i] = n;
        if (!n) continue;
        TinVertex *a, *b, *c;
        taGetFaceVertices(tetra, i, &a, &b, &c);
        const int j = taGetFaceFromVertices(n, c, b, a);
        if (j < 4) n->neighbors[j] = tetra;
    }
}

void taUnlinkTetraNeighbors(Tetra* tetra) {
    if (!tetra) return;
    for (int i = 0; i < 4; ++i) {
        Tetra* n = tetra->neighbors[i];
        tetra->neighbors[i] = nullptr;
        if (!n) continue;
        // The neighbour's slot that points back is the shared face.
        for (int j = 0; j < 4; ++j)
            if (n->neighbors[j] == tetra) n->neighbors[j] = nullptr;
    }
}

// Both run inside the insertion loops; a miss is the caller's to handle.
int taAdjacentTetraFace(const Tetra* neighbor, const Tetra* tetra) {
    for (int i = 0; i < 4; ++i)
        if (tetra->neighbors[i] == neighbor) return i;
    return 4;
}

int taGetFaceFromVertices(const Tetra* tetra, const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return taiFaceQuiet(tetra, a, b, c);
}

Tetra* taGetNeighborAroundEdge(const Tetra* tetra, const TinVertex* p, const TinVertex* q) {
    // Walked round every edge of every cell: a corner it lacks is a null answer.
    const int i = taiIndexQuiet(tetra, p);
    const int j = taiIndexQuiet(tetra, q);
    if (i == 4 || j == 4 || i == j) return nullptr;
    return tetra->neighbors[taNextCwIndexQuiet(i, j)];
}
