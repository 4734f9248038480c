// The display triangle list: an indexed vertex array, triangles indexing
// into it, unit normals for shading, a bounding box and optional per-vertex
// data, chained to the next list of the same owner.
//
// The record and every array it owns are allocated with std::malloc (the
// tolerance hash tables grow them with std::realloc) and released by
// soFreeTriList. texCoords is not owned: its setter frees it.
#pragma once

#include <cstdint>

#include "foundation/types.h"

// kind: negative a facet (all edges outlines, never smoothed with its
// neighbours), 0..3 how many edges are internal (the first 3 - kind are
// outlines), 4 a segment from vertex 0 to vertex 1, above 4 ignored.
struct TriListTriangle {
    std::int32_t vertex[3];
    std::int32_t vnormal[3];
    std::int32_t fnormal;
    std::int32_t neighbor[3];  // index + 1 of the triangle across edge k; 0 none
    std::int32_t kind;
    std::int32_t backface;     // 1 when the face looks away from the viewer
};
static_assert(sizeof(TriListTriangle) == 48, "a triangle is twelve 32-bit integers");

struct TriList {
    std::int32_t ntris;
    std::int32_t nverts;
    std::int32_t nnormals;
    double bmin[3];  // minimum corner; +1e40 when empty
    double bmax[3];  // maximum corner; -1e40 when empty
    TriListTriangle* tris;
    std::int32_t* triTags;  // an owner's integer per triangle (the 3D grid's cell ids); null when unused
    Mpoint3* verts;       // world coordinates
    Mpoint3* workVerts;   // an alias of verts while a solid set operation runs
    Mpoint3* normals;
    std::int32_t* vertIds;
    Mpoint3* vertVectors;
    std::int32_t* vertHints;
    double* vertScalars;
    Mpoint2* texCoords;  // not owned by the list
    TriList* next;
};

// A new empty list (empty box, no arrays); null after the out-of-memory report.
TriList* soInitTriList();
// Frees the list's own arrays and the record and clears the caller's
// pointer; neither texCoords nor the rest of a chain is freed.
void soFreeTriList(TriList** list);
// bmin and bmax from the first nverts vertices (the empty box for none).
TriList* soComputeTriListBounds(TriList* list);
// Scale or shift every vertex; the box is not updated. Return nverts.
int soScaleTriList(TriList* list, double sx, double sy, double sz);
int soTranslateTriList(TriList* list, const double* offset);
// Face and vertex normals of the triangles: writes the normal indices into
// the triangles and returns the new array of distinct unit normals with
// their count (null and 0 when there is none or memory runs out).
Mpoint3* soAveragePartNormals(TriListTriangle* tris, const Mpoint3* verts, int ntris, int nverts, int* nnormals);
// Bounds and normals recomputed, and the mean of the vertices into centroid
// (the origin for a list without vertices); returns centroid.
double* soComputeTriListCentroid(double* centroid, TriList* list);
// Merges a whole chain into one list with shared points and normals joined.
// Consumes the chain: every list of it is freed, also when the result is
// null (no triangles or vertices, or memory ran out). A list without next
// is returned as it is.
TriList* prCombineTriangleLists(TriList* head);
