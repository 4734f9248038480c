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

#include "data/datasets/dataset.h"

struct Material;
struct TinTriangle;
struct TetraVertexLink;
struct TriList;
struct ContourLabel;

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
    std::int32_t labelId;  // scatter points: the point's own id from its file, else id
    void* source;        // the object this vertex was made from, owned elsewhere
    double x, y, z;
    std::uint8_t locked;
    std::uint8_t visible;
    std::uint8_t active;
    std::int32_t redrawMark;  // work words of editing, interpolation and shading
    std::int32_t secondMark;
    TriangleCornerLink* triangles;  // head of the incident-triangle chain
    TetraVertexLink* tetrahedra;    // head of the incident-tetrahedron chain
    float value;                    // active scalar value
    float vector[3];                // active vector value
    double u, v;                    // texture coordinates (the ray-trace conversion writes them)
    TinVertexWork work;
    std::int32_t watsonState;  // scratch of natural neighbour Watson mode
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
    ContourLabel* contourLabels;  // newest first
    std::uint8_t contoursCurrent;
    TriList* displayList;
};

// The TIN list (newest first), its count and the active TIN.
extern Tin* tnFirstTin;
extern int tnTinCount;
extern Tin* tnActiveTin;

// One cell of a string of vertices (neighbour lists, vertex strings).
struct TinVertexCell {
    TinVertex* vertex;
    TinVertexCell* next;
};

// ---- Vertex lists -------------------------------------------------------

// Clears the flags, both data set lists, the count and the head.
void vrInitVertexList(VertexList* list);
void vrInitTempVertexList(VertexList* list);
// As vrInitVertexList, then one empty "elevation" data set, active and mapped.
void vrInitVertexListWithElevation(VertexList* list);
// Deletes every data set and frees every vertex; incidence chains are the
// caller's (free the triangles first or separately).
void vrFreeVertexList(VertexList* list);
void vriFreeVertices(VertexList* list);

// A new vertex first in the list with id the new count. Outside the scatter
// modules the list's data sets are deleted (their arrays no longer fit).
// Null, after the out-of-memory report, with the list unchanged on failure.
void vrNewVertex(VertexList* list, TinVertex** vertex);
// Unlinks and frees the vertex; its incidence chains must be empty. Ids are
// not renumbered. A null vertex does nothing.
void vrDeleteVertex(VertexList* list, TinVertex** vertex);
// Moves the vertex first into the other list; no flags or ids change.
void vrMoveVertexToList(TinVertex* vertex, VertexList* from, VertexList* to);
// Links the source chain after the destination's, or hands the whole source
// record over when the destination is empty; the source is left empty.
void vrAppendVertexList(VertexList* destination, VertexList* source);
void vrRenumberVertices(VertexList* list);
void vrReverseVertexList(VertexList* list);
// Extents of x, y, z (each widened by (max - min) x factor x 0.01 on both
// sides) and of the value (not widened). The list must not be empty.
void vrGetVertexListExtents(double* xmin, double* ymin, double* zmin, double* vmin, double* xmax, double* ymax,
                            double* zmax, double* vmax, const VertexList* list, double factor);
// Locked vertices of a chain; *unattached set when a vertex has no triangle.
int vrCountLockedVertices(const TinVertex* first, std::uint8_t* unattached);

void vrClearTriangleLinks(VertexList* list);
void vrClearTetraLinks(VertexList* list);
void vrAddTetraToVertex(TinVertex* vertex, struct Tetra* tetra, int k);
void vrRemoveTetraFromVertex(TinVertex* vertex, struct Tetra* tetra);
// a-b is an edge of the triangulation.
bool vrVerticesShareEdge(const TinVertex* a, const TinVertex* b);
// Each consecutive pair of the string shares an edge.
bool vrIsEdgeChain(const TinVertexCell* first);
// Every vertex joined to this one by an edge, each once; the caller frees
// the string with vrFreeVertexCells.
TinVertexCell* vrGetNeighborVertices(const TinVertex* vertex);
TinVertexCell* vriInsertVertex(TinVertexCell* string, TinVertex* vertex);
void vrFreeVertexCells(TinVertexCell** first);

// ---- Data sets on vertices ----------------------------------------------

// Builds or refreshes the list's "elevation" data set from the z values.
void vrBuildVertexElevationFunction(VertexList* list);
// Replaces the mapped data set by a copy whose active step holds the present
// z values; false, with the mapped data set back in place, on failure.
bool vrSaveEditedElevations(VertexList* list);
// Vertex z from the active step of the data set, value id - 1 for each
// vertex; unchanged when the values cannot be read. The first works on the
// active TIN, the second on the TIN given (a file may map one that is not
// active).
void vrSetElevationsFromDataSet(DataSet* dataSet);
void vrSetTinElevationsFromDataSet(Tin* tin, DataSet* dataSet);
void vrLoadActiveDataSetValues(VertexList* list);
void vrLoadActiveVectorValues(VertexList* list);
// The TIN step of the shell's refresh of stale elevation data sets: every
// TIN whose vertices were added or deleted since its elevation data set was
// built gets it rebuilt, and its stale flag cleared.
void tnRefreshStaleElevations();
// Raises the program-wide elevation-rebuild flag: vertices were added or
// deleted.
void tniRaiseDataSetsChanged();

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

// Turning round a vertex: the triangle across the edge that ends at the
// vertex (before) or starts at it (after).
TinTriangle* trGetNeighborBeforeVertex(const TinTriangle* triangle, const TinVertex* vertex);
TinTriangle* trGetNeighborAfterVertex(const TinTriangle* triangle, const TinVertex* vertex);
// The triangle holding the directed edge a-b; null when none.
TinTriangle* trFindTriangleWithEdge(const TinVertex* a, const TinVertex* b);
// Some triangle of a's chain has b as a corner; *triangle is that one (or
// the last examined when false; unchanged when a has no triangles).
bool trFindTriangleWithVertices(const TinVertex* a, const TinVertex* b, TinTriangle** triangle);
// The neighbour's edge index bordering the triangle.
int trGetEdgeIndexOfNeighbor(const TinTriangle* neighbor, const TinTriangle* triangle);
// The triangle's corners at the start and end of its edge shared with the
// neighbour; both null when they are not neighbours.
void trGetSharedEdgeVertices(const TinTriangle* triangle, const TinTriangle* neighbor, TinVertex** a,
                             TinVertex** b);
int trCountBoundaryEdges(const TriangleList* list);
void trComputeCentroid(double point[3], const TinTriangle* triangle);

void trInitTriangleList(TriangleList* list);
void triFreeTriangles(TriangleList* list);
// Gives one triangle, already out of its list and its corners' chains,
// back to the triangle blocks.
void triFreeTriangle(TinTriangle* triangle);
// Links the source's chain after the destination's; the source is left empty.
void trAppendTriangleList(TriangleList* destination, TriangleList* source);
// Unlinks the triangle from one list and puts it first in the other.
void trMoveTriangleToList(TinTriangle* triangle, TriangleList* from, TriangleList* to);
// Removes the triangle from its corners' chains, then trDeleteTriangle.
void trDeleteTriangleAndLinks(TriangleList* list, TinTriangle** triangle);
void trDetachFromVertices(TinTriangle* triangle);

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

// ---- TINs ---------------------------------------------------------------

// A TIN first in the TIN list with a unique non-zero id, not made active.
Tin* tnNewTin();
// The same record belonging to no list: id 0, no material.
Tin* tnNewGenericTin();
// Asks for a name; a new active TIN with it. *cancelled on Cancel or failure.
void tnNewNamedTin(std::uint8_t* cancelled);
void tnDeleteTin(Tin** tin);
void tnDeleteAllTins();
void tnSetActiveTin(Tin* tin);
