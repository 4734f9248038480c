/*
 * Keeps one table of undirected vertex pairs for the whole program and recycles its records
 * through a free list. With remove set, egAddEdge toggles a pair, so an edge met twice cancels.
 * egCollectEdges then takes the survivors out as one chain, which egOrderEdgeChain can put end to
 * end. egFreeEdgeChain returns the records for reuse, and egFreeEdgePool gives their memory back.
 */
#include "data/tin/edge_hash.h"

#include <cstdint>
#include <new>

#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

TinEdge* buckets[kEdgeHashBuckets];
TinEdge* freeList = nullptr;

// The bucket keys on the two vertices' ids, which do not change while a
// boundary is computed, so the outline comes out in the same order every
// run (addresses would vary with the allocator). The sum is symmetric.
int bucketOf(const TinVertex* a, const TinVertex* b) {
    // The ids are added as unsigned, so a large sum wraps round. Ids 200 and 30 give 230 % 223 = 7
    // in either order.
    const std::uint32_t key = static_cast<std::uint32_t>(a->id) + static_cast<std::uint32_t>(b->id);
    return static_cast<int>(key % kEdgeHashBuckets);
}

}  // namespace

void egInitEdgeHash() {
    for (TinEdge*& head : buckets) head = nullptr;
}

void egClearEdgeHash() {
    for (TinEdge*& head : buckets) egFreeEdgeChain(&head);
}

void egFreeEdgePool() {
    while (freeList) {
        TinEdge* next = freeList->next;
        delete freeList;
        freeList = next;
    }
}

void egNewEdge(TinEdge** edge) {
    if (freeList) {
        *edge = freeList;
        freeList = freeList->next;
        return;
    }
    *edge = new (std::nothrow) TinEdge;
    if (!*edge) gnOutOfMemory("egNewEdge");
}

void egFreeEdge(TinEdge** edge) {
    if (!*edge) return;
    (*edge)->next = freeList;
    freeList = *edge;
    *edge = nullptr;
}

void egFreeEdgeChain(TinEdge** chain) {
    while (*chain) {
        // The head moves on before the record is freed, because egFreeEdge overwrites its next
        // field.
        TinEdge* e = *chain;
        *chain = e->next;
        egFreeEdge(&e);
    }
}

void egRemoveEdgeFromChain(TinEdge** chain, TinEdge** edge) {
    for (TinEdge** at = chain; *at; at = &(*at)->next) {
        if (*at == *edge) {
            *at = (*edge)->next;
            egFreeEdge(edge);
            return;
        }
    }
}

void egAddEdge(TinVertex* a, TinVertex* b, int remove) {
    TinEdge** head = &buckets[bucketOf(a, b)];
    for (TinEdge** at = head; *at; at = &(*at)->next) {
        TinEdge* e = *at;
        if ((e->first == a && e->second == b) || (e->first == b && e->second == a)) {
            if (remove) {
                *at = e->next;
                egFreeEdge(&e);
            }
            // Without remove, a pair already present stays as it is, so the table holds it once.
            return;
        }
    }
    TinEdge* e = nullptr;
    egNewEdge(&e);
    if (!e) return;
    e->first = a;
    e->second = b;
    e->next = *head;
    *head = e;
}

void egCollectEdges(TinEdge** chain) {
    *chain = nullptr;
    // tail is the null link ending the chain so far, where the next bucket's chain is hung.
    TinEdge** tail = chain;
    for (TinEdge*& head : buckets) {
        if (!head) continue;
        *tail = head;
        while (*tail) tail = &(*tail)->next;
        head = nullptr;
    }
}

// Edges (1,2), (3,4), (2,3) become (1,2), (2,3), (3,4). When no later edge starts where e ends,
// its successor stays in place and begins a new run.
void egOrderEdgeChain(TinEdge** chain) {
    for (TinEdge* e = *chain; e; e = e->next) {
        for (TinEdge** at = &e->next; *at; at = &(*at)->next) {
            TinEdge* later = *at;
            if (later->first != e->second) continue;
            if (at != &e->next) {
                *at = later->next;
                later->next = e->next;
                e->next = later;
            }
            break;
        }
    }
}

int egiFreeEdgeCount() {
    int n = 0;
    for (const TinEdge* e = freeList; e; e = e->next) ++n;
    return n;
}
