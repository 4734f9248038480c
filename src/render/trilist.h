// The display triangle list: an indexed vertex array, triangles indexing
// into it, unit normals for shading, a bounding box and optional per-vertex
// data, chained to the next list of the same owner.
#pragma once

#include <cstdint>

#include "foundation/types.h"

// kind: negative a facet, 0..3 how many edges are internal (the first
// 3 - kind are outlines), 4 a segment from vertex 0 to vertex 1.
struct TriListTriangle {
    std::int32_t vertex[3];
    std::int32_t vnormal[3];
    std::int32_t fnormal;
    std::int32_t neighbor[3];  // index + 1 of the triangle across edge k; 0 none
    std::int32_t kind;
    std::int32_t backface;
};

struct TriList {
    std::int32_t ntris;
    std::int32_t nverts;
    std::int32_t nnormals;
    double bmin[3];  // minimum corner; +1e40 when empty
    double bmax[3];  // maximum corner; -1e40 when empty
    TriListTriangle* tris;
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
