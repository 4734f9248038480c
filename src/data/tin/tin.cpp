/*
 * Makes, links, moves and frees triangles, and answers who borders whom from the vertices'
 * incident-triangle chains. A triangle is taken from the shared blocks by trNewTriangle, gets its
 * corners from the caller, and becomes visible to the adjacency searches once trAttachToVertices
 * has threaded its links. The links lie inside the triangle record, so they must leave the chains
 * before the record is given back; trDeleteTriangleAndLinks does both in that order. List
 * membership and chain membership are separate, and changing one leaves the other alone.
 */
#include "data/tin/tin.h"

#include <new>

#include "data/tin/tinlocate.h"
#include "data/tin/record_blocks.h"
#include "data/tin/triangle_records.h"
#include "foundation/messages.h"

Tin* tnFirstTin = nullptr;
int tnTinCount = 0;
Tin* tnActiveTin = nullptr;

int trGetVertexIndex(const TinTriangle* triangle, const TinVertex* vertex) {
    for (int k = 0; k < 3; ++k)
        if (triangle->corners[k] == vertex) return k;
    return -1;
}

TinTriangle* trGetAdjacentTriangle(const TinTriangle* triangle, int k) {
    const TinVertex* a = triangle->corners[k];
    const TinVertex* b = triangle->corners[trNextIndex(k)];
    // The neighbour holds both ends, so either chain finds it; the two are
    // walked in step, and a chain that ends without it ends the search. A
    // vertex with a long chain (an enclosing vertex, a hub) costs no more
    // than its partner's.
    const TriangleCornerLink* la = a->triangles;
    // In step, chains of 2 and 1000 links cost at most 2 rounds. This relies on both triangles
    // being attached at both ends of the edge, since the shorter chain alone may have to supply
    // the answer.
    const TriangleCornerLink* lb = b->triangles;
    while (la && lb) {
        TinTriangle* other = lb->triangle;
        if (other != triangle) {
            const int j = trGetVertexIndex(other, b);
            // The neighbour runs the edge the other way, from b to a. For (A, B, C) and edge 0,
            // the neighbour (B, A, D) is found from B as the corner followed by A, or from A as
            // the corner preceded by B.
            if (j >= 0 && other->corners[trNextIndex(j)] == a) return other;
        }
        other = la->triangle;
        if (other != triangle) {
            const int j = trGetVertexIndex(other, a);
            if (j >= 0 && other->corners[trPrevIndex(j)] == b) return other;
        }
        la = la->next;
        lb = lb->next;
    }
    return nullptr;
}

// A null neighbour matches the first edge with nothing across it, so the result is then a hull
// edge, or -1 when all three edges have neighbours.
int trGetEdgeIndexToNeighbor(const TinTriangle* triangle, const TinTriangle* neighbor) {
    for (int k = 0; k < 3; ++k)
        if (trGetAdjacentTriangle(triangle, k) == neighbor) return k;
    return -1;
}

// The link is part of the triangle, so nothing is allocated. A link still in a chain must be
// removed first, because its next field is overwritten here.
void vrAddTriangleToVertex(TinVertex* vertex, TinTriangle* triangle, int k) {
    TriangleCornerLink* link = &triangle->cornerLinks[k];
    link->triangle = triangle;
    link->next = vertex->triangles;
    vertex->triangles = link;
}

void vrRemoveTriangleFromVertex(TinVertex* vertex, TinTriangle* triangle, int /*k*/) {
    for (TriangleCornerLink** at = &vertex->triangles; *at; at = &(*at)->next) {
        if ((*at)->triangle == triangle) {
            *at = (*at)->next;
            return;
        }
    }
}

void trInitTriangleList(TriangleList* list) {
    list->count = 0;
    list->first = nullptr;
}

namespace {

// One store serves every triangle list, so a record freed from one list may next be handed out to
// another.
RecordBlocks<TinTriangle> triangleBlocks;

TinTriangle* takeTriangle() { return triangleBlocks.take(); }

}  // namespace

void triFreeTriangle(TinTriangle* triangle) {
    if (gmLastTriangle == triangle) gmLastTriangle = nullptr;
    triangleBlocks.give(triangle);
}

void triFreeTriangles(TriangleList* list) {
    TinTriangle* triangle = list->first;
    while (triangle) {
        // Read before the record is given back: a returned record may be poisoned, and its
        // contents no longer belong to this list.
        TinTriangle* next = triangle->next;
        triFreeTriangle(triangle);
        triangle = next;
    }
    list->first = nullptr;
}

void trFreeTriangleList(TriangleList* list) {
    triFreeTriangles(list);
    list->count = 0;
}

// Finding the end walks the whole destination, so the longer list is better passed as the source
// when the order does not matter. Ids are kept, so the joined list may hold the same id twice.
void trAppendTriangleList(TriangleList* destination, TriangleList* source) {
    if (!source->first) return;
    if (destination->first) {
        TinTriangle* last = destination->first;
        while (last->next) last = last->next;
        last->next = source->first;
    } else {
        destination->first = source->first;
    }
    destination->count += source->count;
    source->first = nullptr;
    source->count = 0;
}

// The count of the first list drops only if the triangle is found there, but the triangle goes
// into the second list either way. Corner links are untouched, so adjacency does not change.
void trMoveTriangleToList(TinTriangle* triangle, TriangleList* from, TriangleList* to) {
    if (!triangle) return;
    for (TinTriangle** at = &from->first; *at; at = &(*at)->next) {
        if (*at == triangle) {
            *at = triangle->next;
            --from->count;
            break;
        }
    }
    triangle->next = to->first;
    to->first = triangle;
    ++to->count;
}

void trDeleteTriangleAndLinks(TriangleList* list, TinTriangle** triangle) {
    TinTriangle* t = *triangle;
    if (!t) return;
    // Corners may still be null on a triangle that was made but never given its vertices; those
    // have no chain to leave.
    for (int k = 0; k < 3; ++k)
        if (t->corners[k]) vrRemoveTriangleFromVertex(t->corners[k], t, k);
    trDeleteTriangle(list, triangle);
}

void trDetachFromVertices(TinTriangle* triangle) {
    if (!triangle) return;
    for (int k = 0; k < 3; ++k)
        if (triangle->corners[k]) vrRemoveTriangleFromVertex(triangle->corners[k], triangle, k);
}

TinTriangle* trGetNeighborBeforeVertex(const TinTriangle* triangle, const TinVertex* vertex) {
    const int k = trGetVertexIndex(triangle, vertex);
    // Edge k - 1 ends at corner k: for a vertex at corner 0 this is edge 2, from corner 2 to
    // corner 0.
    return k < 0 ? nullptr : trGetAdjacentTriangle(triangle, trPrevIndex(k));
}

TinTriangle* trGetNeighborAfterVertex(const TinTriangle* triangle, const TinVertex* vertex) {
    const int k = trGetVertexIndex(triangle, vertex);
    return k < 0 ? nullptr : trGetAdjacentTriangle(triangle, k);
}

// Direction matters: a triangle that holds the edge as b-a lies on its other side and is passed
// over.
TinTriangle* trFindTriangleWithEdge(const TinVertex* a, const TinVertex* b) {
    for (const TriangleCornerLink* link = a->triangles; link; link = link->next) {
        TinTriangle* t = link->triangle;
        const int k = trGetVertexIndex(t, a);
        if (k >= 0 && t->corners[trNextIndex(k)] == b) return t;
    }
    return nullptr;
}

bool trFindTriangleWithVertices(const TinVertex* a, const TinVertex* b, TinTriangle** triangle) {
    for (const TriangleCornerLink* link = a->triangles; link; link = link->next) {
        *triangle = link->triangle;
        if (trGetVertexIndex(link->triangle, b) >= 0) return true;
    }
    return false;
}

int trGetEdgeIndexOfNeighbor(const TinTriangle* neighbor, const TinTriangle* triangle) {
    return trGetEdgeIndexToNeighbor(triangle, neighbor);
}

void trGetSharedEdgeVertices(const TinTriangle* triangle, const TinTriangle* neighbor, TinVertex** a,
                             TinVertex** b) {
    const int k = trGetEdgeIndexToNeighbor(triangle, neighbor);
    *a = k < 0 ? nullptr : triangle->corners[k];
    *b = k < 0 ? nullptr : triangle->corners[trNextIndex(k)];
}

// Neighbours are found through the vertices, not the list, so an edge shared with an attached
// triangle of another list is not counted as boundary.
int trCountBoundaryEdges(const TriangleList* list) {
    int count = 0;
    for (const TinTriangle* t = list->first; t; t = t->next)
        for (int k = 0; k < 3; ++k)
            if (!trGetAdjacentTriangle(t, k)) ++count;
    return count;
}

void trComputeCentroid(double point[3], const TinTriangle* triangle) {
    point[0] = point[1] = point[2] = 0.0;
    for (const TinVertex* v : triangle->corners) {
        point[0] += v->x / 3.0;
        point[1] += v->y / 3.0;
        point[2] += v->z / 3.0;
    }
}

int trNewTriangle(TriangleList* list, TinTriangle** triangle) {
    TinTriangle* t = takeTriangle();
    if (!t) {
        gnOutOfMemory("trNewTriangle");
        *triangle = nullptr;
        return list->count;
    }
    t->next = list->first;
    for (int k = 0; k < 3; ++k) {
        t->corners[k] = nullptr;
        t->cornerLinks[k].triangle = t;
        t->cornerLinks[k].next = nullptr;
    }
    t->workMark = 0;
    t->visible = 1;
    t->circumX = t->circumY = t->circumRadiusSquared = 0.0;
    list->first = t;
    ++list->count;
    // The id follows the count and is not a lasting key: with ids 1 to 3, deleting triangle 1
    // makes the next new one 3 again.
    t->id = list->count;
    *triangle = t;
    return list->count;
}

// Takes all the records or none, appending them to the array with their fields unset; they join no
// list or chain here.
bool triTakeTriangleRecords(std::size_t count, UtLargeVector<TinTriangle*>* records) {
    const std::size_t before = records->size();
    try {
        // Room is reserved first so that push_back cannot throw midway and leave records taken.
        records->reserve(before + count);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("trNewTriangle");
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        TinTriangle* t = takeTriangle();
        if (!t) {
            // Only the records added by this call go back: with 10 present before and a failure on
            // the third, two are returned and the size is 10 again.
            while (records->size() > before) {
                triangleBlocks.give(records->back());
                records->pop_back();
            }
            gnOutOfMemory("trNewTriangle");
            return false;
        }
        records->push_back(t);
    }
    return true;
}

// All three corners must be set, and the triangle not yet attached, since each link is written and
// pushed onto its corner's chain.
void trAttachToVertices(TinTriangle* triangle) {
    if (!triangle) return;
    for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(triangle->corners[k], triangle, k);
}

void trDeleteTriangle(TriangleList* list, TinTriangle** triangle) {
    TinTriangle* t = *triangle;
    if (!t) return;
    if (gmLastTriangle == t) gmLastTriangle = nullptr;
    // The search starts at the newest triangle, so undoing a recent one is quick and an old one
    // costs a walk. A triangle not found leaves the count alone but is still freed.
    for (TinTriangle** at = &list->first; *at; at = &(*at)->next) {
        if (*at == t) {
            *at = t->next;
            --list->count;
            break;
        }
    }
    triFreeTriangle(t);
    *triangle = nullptr;
}
