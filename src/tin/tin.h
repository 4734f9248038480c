// TIN records: vertices and vertex lists, triangles and triangle lists, the
// TIN itself and the TIN list, with the corner-index and adjacency helpers
// that everything walking a triangulation uses.
//
// Triangles carry no neighbour pointers. Each triangle holds one corner link
// per corner, threaded into that corner's incident-triangle chain; adjacency
// is derived on demand from those chains. Triangle corners run clockwise
// seen from above, edge k runs from corner k to corner k + 1, and two
// triangles are neighbours when they hold the same edge in opposite
// directions.
#pragma once

#include <cstdint>

#include "datasets/dataset.h"

struct Material;
struct TinTriangle;
struct TetraVertexLink;
struct TriList;

// One corner of a triangle in its vertex's incident-triangle chain.
struct TriangleCornerLink {
    TinTriangle* triangle;  // always the triangle that holds the link
    TriangleCornerLink* next;
};

// The value hyperplane a x + b y + c z + w s + e = 0 of a vertex in
// (x, y, z, value) space.
struct TinVertexHyperplane {
    double a, b, c, w, e;
};

// Per-point storage of the interpolation code; each user reads what it wrote.
union TinVertexWork {
    double values[11];
    TinVertexHyperplane plane;
};

struct TinVertex {
    TinVertex* next;
    TinVertex* prev;
    std::int32_t id;     // 1-based; the position in the list after renumbering
    void* source;        // the object this vertex was made from, owned elsewhere
    double x, y, z;
    std::uint8_t locked;
    std::uint8_t visible;
    std::uint8_t active;
    std::int32_t redrawMark;  // work words of editing and interpolation
    std::int32_t secondMark;
    TriangleCornerLink* triangles;  // head of the incident-triangle chain
    TetraVertexLink* tetrahedra;    // head of the incident-tetrahedron chain
    float value;                    // active scalar value
    float vector[3];                // active vector value
    TinVertexWork work;
};

struct VertexList {
    std::uint8_t elevationStale;
    std::uint8_t dataSetsCurrent;
    std::uint8_t elevationsEdited;
    DataSetList scalarDataSets;
    DataSetList vectorDataSets;
    std::int32_t count;
    TinVertex* first;
};

struct TinTriangle {
    TinTriangle* next;
    TinVertex* corners[3];  // clockwise seen from above
    TriangleCornerLink cornerLinks[3];
    std::int32_t id;
    std::uint8_t workMark;
    std::uint8_t visible;
    double circumX, circumY, circumRadiusSquared;  // natural-neighbour work
};

struct TriangleList {
    std::int32_t count;
    TinTriangle* first;  // newest first
};

struct Tin {
    Tin* next;
    Material* material;
    std::uint8_t visible;
    char name[30];
    std::int32_t id;
    double iconPoint[3];
    VertexList vertices;
    TriangleList triangles;
    void* contourLabels;
    std::uint8_t contoursCurrent;
    TriList* displayList;
};

// The TIN list (newest first), its count and the active TIN.
extern Tin* tnFirstTin;
extern int tnTinCount;
extern Tin* tnActiveTin;

inline int trNextIndex(int k) { return (k + 1) % 3; }
inline int trPrevIndex(int k) { return (k + 2) % 3; }

// The corner index 0..2 that holds the vertex; -1 when the vertex is not a
// corner of the triangle (a broken triangulation).
int trGetVertexIndex(const TinTriangle* triangle, const TinVertex* vertex);

// The triangle across edge k (from corner k to corner k + 1): the first
// triangle of corner k + 1's chain, other than this one, whose corner after
// that vertex is corner k. Null on the hull.
TinTriangle* trGetAdjacentTriangle(const TinTriangle* triangle, int k);

// The edge index k of the triangle across which the neighbour lies, tried in
// the order 0, 1, 2; -1 when the two are not neighbours.
int trGetEdgeIndexToNeighbor(const TinTriangle* triangle, const TinTriangle* neighbor);
inline int trGetNeighborEdgeIndex(const TinTriangle* triangle, const TinTriangle* neighbor) {
    return trGetEdgeIndexToNeighbor(triangle, neighbor);
}

// Puts the triangle's corner link k at the head of the vertex's chain.
void vrAddTriangleToVertex(TinVertex* vertex, TinTriangle* triangle, int k);

// Unlinks the first link of the triangle from the vertex's chain; nothing
// when the chain does not hold it. The corner index is not used for the
// search.
void vrRemoveTriangleFromVertex(TinVertex* vertex, TinTriangle* triangle, int k);

void trInitTriangleList(TriangleList* list);

// Frees every triangle of the list. Corner links are not unlinked: callers
// clear the vertices' chains or free the vertices too.
void trFreeTriangleList(TriangleList* list);

// A new triangle first in the list, corners null, its corner links naming
// it, id the new count; returns the new count. On allocation failure the
// out-of-memory report, a null triangle and the list unchanged.
int trNewTriangle(TriangleList* list, TinTriangle** triangle);

// Links corner link k into corner k's chain for k = 0, 1, 2.
void trAttachToVertices(TinTriangle* triangle);

// Unlinks a triangle from its list and frees it; clears the shared walk
// hint when it names this triangle. Its corner links must already be out of
// their chains. A null triangle does nothing.
void trDeleteTriangle(TriangleList* list, TinTriangle** triangle);
