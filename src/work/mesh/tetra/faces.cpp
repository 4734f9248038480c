// Face records and the three ways a cavity's boundary is listed: from a
// known set of tetrahedra, from the hull faces an outside point sees, and
// by growing the cavity outward with in-sphere tests.
#include <algorithm>
#include <new>

#include "data/mesh/tetrageom.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "foundation/messages.h"

double ttPlaneTolerance = 1e-9;
double ttSphereTolerance = 1e-9;
TetraList faRemovedTetraList = {0, nullptr};

namespace {

Face* faiPool = nullptr;

Mpoint3 faiPoint(const TinVertex* v) { return Mpoint3{v->x, v->y, v->z}; }

// Around one edge a well-formed tetrahedralisation has a handful of
// tetrahedra; a walk longer than this has met broken links.
constexpr int kMaxEdgeSteps = 100000;

}  // namespace

void faNewFace(Face** face) {
    Face* f = faiPool;
    if (f) {
        faiPool = f->next;
    } else {
        f = new (std::nothrow) Face;
        if (!f) {
            gnOutOfMemory("faNewFace");
            *face = nullptr;
            return;
        }
        f->next = nullptr;
    }
    f->vertices[0] = f->vertices[1] = f->vertices[2] = nullptr;
    f->tetra = nullptr;
    f->faceIndex = -1;
    *face = f;
}

void faiRecycleFace(Face** face) {
    if (!*face) return;
    (*face)->next = faiPool;
    faiPool = *face;
    *face = nullptr;
}

void faFreeFacelist(Face** list) {
    // The pool is a stack; the order records go back does not matter.
    Face* f = *list;
    while (f) {
        Face* next = f->next;
        faiRecycleFace(&f);
        f = next;
    }
    *list = nullptr;
}

int faGetNextFaceAtEdge(const Tetra* tetra, const TinVertex* p, int face) {
    // Walked for every corner of every hull face an insertion meets: a
    // combination outside the table is told by the result alone.
    int k = 0;
    while (k < 4 && tetra->vertices[k] != p) ++k;
    if (k >= 4 || face < 0 || face > 3 || face == k) return 0x7FFFFFFF;
    return taNextCwIndexQuiet(k, face);
}

void faiFindAdjacentHullFace(Tetra* tetra, int face, const TinVertex* p, Tetra** hullTetra, int* hullFace) {
    Tetra* t = tetra;
    int r = faGetNextFaceAtEdge(t, p, face);
    for (int steps = 0; r < 4 && t->neighbors[r] && steps < kMaxEdgeSteps; ++steps) {
        Tetra* n = t->neighbors[r];
        const int b = taAdjacentTetraFace(t, n);
        if (b >= 4) {
            r = 4;
            break;
        }
        t = n;
        r = faGetNextFaceAtEdge(t, p, b);
    }
    *hullTetra = t;
    *hullFace = (r < 4 && !t->neighbors[r]) ? r : -1;
}

void faKeepRemovedCopy(const Tetra* tetra) {
    Tetra* copy;
    taNewTetra(&faRemovedTetraList, &copy);
    if (!copy) return;
    for (int i = 0; i < 4; ++i) copy->vertices[i] = tetra->vertices[i];
    copy->centerX = tetra->centerX;
    copy->centerY = tetra->centerY;
    copy->centerZ = tetra->centerZ;
    copy->radiusSquared = tetra->radiusSquared;
}

bool faAddVisibleHullFaces(Face** list, const TinVertex* point, Tetra* hullTetra, int face, std::int32_t mark) {
    Face* record;
    faNewFace(&record);
    if (!record) return false;
    taGetFaceVertices(hullTetra, face, &record->vertices[0], &record->vertices[1], &record->vertices[2]);
    record->tetra = hullTetra;
    record->faceIndex = face;
    record->next = *list;
    *list = record;
    const Mpoint3 p = faiPoint(point);
    for (int k = 0; k < 3; ++k) {
        Tetra* adjacent;
        int adjacentFace;
        faiFindAdjacentHullFace(hullTetra, face, record->vertices[k], &adjacent, &adjacentFace);
        if (adjacentFace < 0 || adjacent->faceMarks[adjacentFace] == mark) continue;
        adjacent->faceMarks[adjacentFace] = mark;
        if (gmTetraFaceSide(adjacent, adjacentFace, p) < 0)
            if (!faAddVisibleHullFaces(list, point, adjacent, adjacentFace, mark)) return false;
    }
    return true;
}

bool faAddToFacelist(Face** list, const TinVertex* point, std::int32_t mark, bool keepCopies, TetraList* tetras) {
    const Mpoint3 p = faiPoint(point);
    // Kept between calls: one insertion at a time, and no allocation each.
    static std::vector<Tetra*> removed;
    removed.clear();
    Face** tail = list;
    while (*tail) tail = &(*tail)->next;

    bool ok = true;
    Face** at = list;
    while (*at) {
        Face* record = *at;
        Tetra* t = record->tetra;
        if (!t || t->mark == mark) {
            at = &record->next;
            continue;
        }
        t->mark = mark;
        if (!gmPointStrictlyInCircumsphere(t, point)) {
            at = &record->next;
            continue;
        }
        const int f = record->faceIndex;
        for (int k = 1; k <= 3; ++k) {
            const int g = ((f < 0 ? 0 : f) + k) % 4;
            TinVertex *a, *b, *c;
            taGetFaceVertices(t, g, &a, &b, &c);
            if (gmTetraFaceSide(t, g, p) <= 0) continue;
            Tetra* across = t->neighbors[g];
            if (across && std::find(removed.begin(), removed.end(), across) != removed.end()) continue;
            Face* added;
            faNewFace(&added);
            if (!added) {
                ok = false;
                break;
            }
            added->vertices[0] = c;
            added->vertices[1] = b;
            added->vertices[2] = a;
            added->tetra = across;
            added->faceIndex = across ? taAdjacentTetraFace(t, across) : -1;
            added->next = nullptr;
            *tail = added;
            tail = &added->next;
        }
        if (!ok) break;
        // Every record that reached t ends inside the cavity.
        Face** scan = at;
        while (*scan) {
            if ((*scan)->tetra == t) {
                Face* dead = *scan;
                *scan = dead->next;
                faiRecycleFace(&dead);
            } else {
                scan = &(*scan)->next;
            }
        }
        tail = scan;
        if (keepCopies) faKeepRemovedCopy(t);
        try {
            removed.push_back(t);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("faAddToFacelist");
            return false;
        }
    }
    if (!ok) return false;
    for (Tetra* t : removed) taDeleteTetra(tetras, &t);
    return true;
}

bool faMakeCavityFacelist(Face** list, Tetra* const* tetras, int count, const TinVertex* point, std::int32_t mark) {
    for (int i = 0; i < count; ++i) {
        Tetra* t = tetras[i];
        for (int j = 0; j < 4; ++j) {
            Tetra* n = t->neighbors[j];
            TinVertex *a, *b, *c;
            taGetFaceVertices(t, j, &a, &b, &c);
            const bool boundary =
                n ? n->mark != mark : gmTetraFaceSide(t, j, faiPoint(point)) != 0;
            if (!boundary) continue;
            Face* record;
            faNewFace(&record);
            if (!record) return false;
            record->vertices[0] = a;
            record->vertices[1] = b;
            record->vertices[2] = c;
            // The tetrahedron that stays behind the face, so the insertion
            // links to it without searching the vertices' long chains.
            record->tetra = n;
            record->faceIndex = n ? taAdjacentTetraFace(t, n) : -1;
            record->next = *list;
            *list = record;
        }
    }
    return true;
}
