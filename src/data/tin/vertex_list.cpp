// Vertex lists: creation, deletion and moves of vertices, the incidence
// chains of triangles and tetrahedra, and the neighbour queries built on
// them.
#include <algorithm>
#include <limits>
#include <new>

#include "data/mesh/tetra.h"
#include "data/tin/record_blocks.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

void tniRaiseDataSetsChanged() { fnDataSetsChanged = 1; }

namespace {

void clearDataSetList(DataSetList* list) { fnInitFunctionList(list); }

// Deletes every scalar and vector data set of the list.
void deleteAllDataSets(VertexList* list) {
    fnDeleteAllFunctions(&list->scalarDataSets);
    fnDeleteAllFunctions(&list->vectorDataSets);
}

bool inScatterModule() { return ModuleCode == 8 || ModuleCode == 11; }

// Vertices come from blocks, as triangles do: subdividing a large TIN
// makes millions of them at once.
RecordBlocks<TinVertex> vertexBlocks;

// Vertices taken here must go back through giveVertex, not delete, because the blocks own their
// memory.
TinVertex* takeVertex() { return vertexBlocks.take(); }
void giveVertex(TinVertex* v) { vertexBlocks.give(v); }

}  // namespace

// Releases nothing, so it is meant for a list that holds no vertices or data sets yet;
// vrFreeVertexList empties one in use.
void vrInitVertexList(VertexList* list) {
    list->elevationStale = 0;
    list->dataSetsCurrent = 0;
    list->elevationsEdited = 0;
    clearDataSetList(&list->scalarDataSets);
    clearDataSetList(&list->vectorDataSets);
    list->count = 0;
    list->first = nullptr;
}

void vrInitTempVertexList(VertexList* list) { vrInitVertexList(list); }

void vrInitVertexListWithElevation(VertexList* list) {
    vrInitVertexList(list);
    fnNewElevationFunction(&list->scalarDataSets);
}

// Returns the vertices to the blocks but leaves count and the data sets as they were;
// vrFreeVertexList resets those. Triangles and tetrahedra that still refer to these vertices are
// not told.
void vriFreeVertices(VertexList* list) {
    TinVertex* v = list->first;
    while (v) {
        TinVertex* next = v->next;
        giveVertex(v);
        v = next;
    }
    list->first = nullptr;
}

void vrFreeVertexList(VertexList* list) {
    list->elevationStale = 0;
    list->dataSetsCurrent = 0;
    deleteAllDataSets(list);
    vriFreeVertices(list);
    clearDataSetList(&list->scalarDataSets);
    clearDataSetList(&list->vectorDataSets);
    list->count = 0;
    list->first = nullptr;
}

// Puts the vertex at the head of the list, so a freshly built list runs from the newest vertex to
// the oldest. On lack of memory the caller gets null and the list is unchanged.
void vrNewVertex(VertexList* list, TinVertex** vertex) {
    TinVertex* v = takeVertex();
    if (!v) {
        gnOutOfMemory("vrNewVertex");
        *vertex = nullptr;
        return;
    }
    v->next = list->first;
    v->prev = nullptr;
    if (list->first) list->first->prev = v;
    list->first = v;
    ++list->count;
    // The id is the new count, so the first vertex gets 1. Ids match the count only while nothing
    // is deleted or moved between lists; vrRenumberVertices makes them consecutive again.
    v->id = list->count;
    v->labelId = v->id;
    v->source = nullptr;
    v->x = v->y = v->z = 0.0;
    v->locked = 0;
    v->visible = 1;
    v->active = 1;
    v->redrawMark = std::numeric_limits<std::int32_t>::min();
    v->secondMark = std::numeric_limits<std::int32_t>::min();
    v->triangles = nullptr;
    v->tetrahedra = nullptr;
    v->value = 0.0f;
    v->vector[0] = v->vector[1] = v->vector[2] = 0.0f;
    v->u = v->v = 0.0;
    v->watsonState = 0;
    list->dataSetsCurrent = 0;
    // Data sets hold values per vertex, and the new vertex has none. Outside the two scatter
    // modules they are deleted; within them they stay, but the elevations are still marked stale.
    if (!inScatterModule()) deleteAllDataSets(list);
    list->elevationStale = 1;
    tniRaiseDataSetsChanged();
    *vertex = v;
}

namespace {

// The vertex must belong to this list: with no predecessor, the list head is overwritten and the
// count falls regardless. Its id and its triangle and tetrahedron chains are kept.
void unlinkVertex(VertexList* list, TinVertex* v) {
    if (v->prev)
        v->prev->next = v->next;
    else
        list->first = v->next;
    if (v->next) v->next->prev = v->prev;
    v->next = v->prev = nullptr;
    --list->count;
}

void pushVertex(VertexList* list, TinVertex* v) {
    v->prev = nullptr;
    v->next = list->first;
    if (list->first) list->first->prev = v;
    list->first = v;
    ++list->count;
}

}  // namespace

// Sets the caller's pointer to null as well. The incidence chains are not followed, so triangles
// and tetrahedra using the vertex must be detached or deleted by the caller.
void vrDeleteVertex(VertexList* list, TinVertex** vertex) {
    TinVertex* v = *vertex;
    if (!v) return;
    unlinkVertex(list, v);
    giveVertex(v);
    *vertex = nullptr;
    // Unlike creation, deletion drops the data sets only while they are marked current. After the
    // first of several deletions the mark is 0 and the rest skip this work.
    if (list->dataSetsCurrent) {
        list->dataSetsCurrent = 0;
        deleteAllDataSets(list);
        list->elevationStale = 1;
        tniRaiseDataSetsChanged();
    }
}

// The vertex keeps its id and links, and neither list's data sets or flags change. Its id may
// therefore equal one already in the target list.
void vrMoveVertexToList(TinVertex* vertex, VertexList* from, VertexList* to) {
    if (!vertex) return;
    unlinkVertex(from, vertex);
    pushVertex(to, vertex);
}

void vrAppendVertexList(VertexList* destination, VertexList* source) {
    if (!source->first) return;
    if (destination->first) {
        // Finding the tail takes a walk over the whole destination, so appending many short lists
        // to a long one is slow.
        TinVertex* last = destination->first;
        while (last->next) last = last->next;
        last->next = source->first;
        source->first->prev = last;
        destination->count += source->count;
    } else {
        *destination = *source;
    }
    source->first = nullptr;
    source->count = 0;
}

// Numbers from the head, so it reverses the ids of a newly built list: three new vertices read 3,
// 2, 1 from the head and become 1, 2, 3. The labelId is left alone.
void vrRenumberVertices(VertexList* list) {
    std::int32_t id = 0;
    for (TinVertex* v = list->first; v; v = v->next) v->id = ++id;
}

void vrReverseVertexList(VertexList* list) {
    TinVertex* v = list->first;
    TinVertex* last = nullptr;
    while (v) {
        // Must be read before the swap, after which v->next points backwards.
        TinVertex* next = v->next;
        std::swap(v->next, v->prev);
        last = v;
        v = next;
    }
    list->first = last;
}

// An empty list leaves all eight outputs untouched, so callers must set them beforehand or know
// that the list has vertices.
void vrGetVertexListExtents(double* xmin, double* ymin, double* zmin, double* vmin, double* xmax, double* ymax,
                            double* zmax, double* vmax, const VertexList* list, double factor) {
    const TinVertex* v = list->first;
    if (!v) return;
    *xmin = *xmax = v->x;
    *ymin = *ymax = v->y;
    *zmin = *zmax = v->z;
    *vmin = *vmax = v->value;
    for (v = v->next; v; v = v->next) {
        *xmin = std::min(*xmin, v->x);
        *xmax = std::max(*xmax, v->x);
        *ymin = std::min(*ymin, v->y);
        *ymax = std::max(*ymax, v->y);
        *zmin = std::min(*zmin, v->z);
        *zmax = std::max(*zmax, v->z);
        *vmin = std::min<double>(*vmin, v->value);
        *vmax = std::max<double>(*vmax, v->value);
    }
    auto widen = [factor](double* lo, double* hi) {
        // The factor is a percentage of the range, added at both ends: 0 to 200 with factor 5
        // becomes -10 to 210. A flat range stays flat, and the value range is not widened.
        const double margin = (*hi - *lo) * factor * 0.01;
        *lo -= margin;
        *hi += margin;
    };
    widen(xmin, xmax);
    widen(ymin, ymax);
    widen(zmin, zmax);
}

// The unattached flag is only ever raised here, so the caller must clear it before the call.
int vrCountLockedVertices(const TinVertex* first, std::uint8_t* unattached) {
    int count = 0;
    for (const TinVertex* v = first; v; v = v->next) {
        if (v->locked) ++count;
        if (!v->triangles) *unattached = 1;
    }
    return count;
}

void vrClearTriangleLinks(VertexList* list) {
    for (TinVertex* v = list->first; v; v = v->next) v->triangles = nullptr;
}

// Resets the chain heads only; the links inside the tetrahedra keep their old pointers. That is
// one case the check of *link->at in vrRemoveTetraFromVertex catches.
void vrClearTetraLinks(VertexList* list) {
    for (TinVertex* v = list->first; v; v = v->next) v->tetrahedra = nullptr;
}

// The link is part of the tetrahedron, so nothing is allocated. The vertex must be corner k of the
// tetrahedron, since removal looks for the link by that corner.
void vrAddTetraToVertex(TinVertex* vertex, Tetra* tetra, int k) {
    TetraVertexLink* link = &tetra->vertexLinks[k];
    link->tetra = tetra;
    link->next = vertex->tetrahedra;
    // Holds the address of whichever pointer leads to this link, the chain head or the previous
    // link's next. That lets removal unhook it without a search.
    link->at = &vertex->tetrahedra;
    if (link->next) link->next->at = &link->next;
    vertex->tetrahedra = link;
}

void vrRemoveTetraFromVertex(TinVertex* vertex, Tetra* tetra) {
    // The tetrahedron's own link for this vertex knows where it sits.
    for (int k = 0; k < 4; ++k) {
        TetraVertexLink* link = &tetra->vertexLinks[k];
        if (tetra->vertices[k] != vertex || !link->at || *link->at != link) continue;
        *link->at = link->next;
        if (link->next) link->next->at = link->at;
        link->next = nullptr;
        link->at = nullptr;
        return;
    }
    // Reached when no corner link passed the check above; the chain is then searched for the
    // tetrahedron itself.
    for (TetraVertexLink** at = &vertex->tetrahedra; *at; at = &(*at)->next) {
        if ((*at)->tetra == tetra) {
            TetraVertexLink* link = *at;
            *at = link->next;
            if (link->next) link->next->at = at;
            link->at = nullptr;
            return;
        }
    }
}

// Looks only through the triangles of a, so two vertices joined by no triangle give false however
// close they are.
bool vrVerticesShareEdge(const TinVertex* a, const TinVertex* b) {
    for (const TriangleCornerLink* link = a->triangles; link; link = link->next) {
        const TinTriangle* t = link->triangle;
        const int k = trGetVertexIndex(t, a);
        if (k < 0) continue;
        if (t->corners[trNextIndex(k)] == b || t->corners[trPrevIndex(k)] == b) return true;
    }
    return false;
}

// An empty chain or a single vertex counts as a chain. The last vertex is not compared with the
// first, so a closed ring is not required.
bool vrIsEdgeChain(const TinVertexCell* first) {
    for (const TinVertexCell* cell = first; cell && cell->next; cell = cell->next)
        if (!vrVerticesShareEdge(cell->vertex, cell->next->vertex)) return false;
    return true;
}

// Returns the new head, which the caller must store. A vertex already present, or a lack of
// memory, returns the string unchanged.
TinVertexCell* vriInsertVertex(TinVertexCell* string, TinVertex* vertex) {
    for (const TinVertexCell* cell = string; cell; cell = cell->next)
        if (cell->vertex == vertex) return string;
    TinVertexCell* cell = new (std::nothrow) TinVertexCell;
    if (!cell) {
        gnOutOfMemory("vriInsertVertex");
        return string;
    }
    cell->vertex = vertex;
    cell->next = string;
    return cell;
}

// Two triangles sharing an edge both offer its far vertex, and vriInsertVertex drops the repeat:
// six triangles around an inner vertex make twelve calls but six cells. The cells are in no
// particular order around the vertex, and the caller frees them with vrFreeVertexCells.
TinVertexCell* vrGetNeighborVertices(const TinVertex* vertex) {
    TinVertexCell* string = nullptr;
    for (const TriangleCornerLink* link = vertex->triangles; link; link = link->next) {
        const TinTriangle* t = link->triangle;
        const int k = trGetVertexIndex(t, vertex);
        if (k < 0) continue;
        string = vriInsertVertex(string, t->corners[trNextIndex(k)]);
        string = vriInsertVertex(string, t->corners[trPrevIndex(k)]);
    }
    return string;
}

void vrFreeVertexCells(TinVertexCell** first) {
    TinVertexCell* cell = *first;
    while (cell) {
        TinVertexCell* next = cell->next;
        delete cell;
        cell = next;
    }
    *first = nullptr;
}
