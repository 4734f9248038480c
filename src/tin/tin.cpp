/*
 * Creates and frees triangles, threads their corner links into the vertices' chains and finds
 * neighbours by walking those chains. A new triangle enters its list with null corners; the caller
 * fills them and then attaches it, and until then no neighbour search can find it. Removal goes
 * the other way, links first, because the links lie inside the triangle's own memory.
 */
#include "tin/tin.h"

#include <new>

#include "foundation/tinlocate.h"
#include "toolkit/messages.h"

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
    // For triangle (A, B, C) and k = 0 this walks B's chain for a triangle where A follows B, such
    // as (B, A, D). One holding the edge in the same direction, such as (A, B, E), does not match.
    for (const TriangleCornerLink* link = b->triangles; link; link = link->next) {
        TinTriangle* other = link->triangle;
        if (other == triangle) continue;
        const int j = trGetVertexIndex(other, b);
        if (j >= 0 && other->corners[trNextIndex(j)] == a) return other;
    }
    return nullptr;
}

// A null neighbour matches the first hull edge, since the adjacency search returns null there.
int trGetEdgeIndexToNeighbor(const TinTriangle* triangle, const TinTriangle* neighbor) {
    for (int k = 0; k < 3; ++k)
        if (trGetAdjacentTriangle(triangle, k) == neighbor) return k;
    return -1;
}

// The link must not be in a chain already: overwriting its next would cut off the rest of that
// chain.
void vrAddTriangleToVertex(TinVertex* vertex, TinTriangle* triangle, int k) {
    TriangleCornerLink* link = &triangle->cornerLinks[k];
    link->triangle = triangle;
    link->next = vertex->triangles;
    vertex->triangles = link;
}

void vrRemoveTriangleFromVertex(TinVertex* vertex, TinTriangle* triangle, int /*k*/) {
    // Walking the address of each pointer lets the head and later links be removed in the same
    // way.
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

void trFreeTriangleList(TriangleList* list) {
    TinTriangle* triangle = list->first;
    while (triangle) {
        TinTriangle* next = triangle->next;
        if (gmLastTriangle == triangle) gmLastTriangle = nullptr;
        delete triangle;
        triangle = next;
    }
    list->first = nullptr;
    list->count = 0;
}

int trNewTriangle(TriangleList* list, TinTriangle** triangle) {
    TinTriangle* t = new (std::nothrow) TinTriangle;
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
    // Ids can repeat after deletions: with 5 triangles, deleting id 2 leaves a count of 4, and the
    // next triangle gets 5 again.
    t->id = list->count;
    *triangle = t;
    return list->count;
}

void trAttachToVertices(TinTriangle* triangle) {
    // All three corners must be set by now, as each vertex is dereferenced.
    if (!triangle) return;
    for (int k = 0; k < 3; ++k) vrAddTriangleToVertex(triangle->corners[k], triangle, k);
}

void trDeleteTriangle(TriangleList* list, TinTriangle** triangle) {
    TinTriangle* t = *triangle;
    if (!t) return;
    if (gmLastTriangle == t) gmLastTriangle = nullptr;
    for (TinTriangle** at = &list->first; *at; at = &(*at)->next) {
        if (*at == t) {
            *at = t->next;
            --list->count;
            break;
        }
    }
    delete t;
    *triangle = nullptr;
}
