// Tetrahedra and the index algebra of their faces.
//
// Face i is the face opposite vertex i. Seen from outside, the face
// vertices in orientation order are: face 0 (v1, v3, v2), face 1
// (v2, v3, v0), face 2 (v3, v1, v0), face 3 (v0, v1, v2), each running
// clockwise on a well-oriented tetrahedron.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/tin/tin.h"

struct Tetra;

// Link i of a tetrahedron sits in the incident-tetrahedron chain of its
// vertex i.
struct TetraVertexLink {
    Tetra* tetra;  // always the owning tetrahedron
    TetraVertexLink* next;
    // The pointer that points at this item (the vertex's head or the
    // previous item's next), so that a vertex touched by thousands of
    // tetrahedra loses one without a walk; null when not known.
    TetraVertexLink** at;
};

struct Tetra {
    Tetra* next;
    std::int32_t mark;
    std::int32_t id;
    TinVertex* vertices[4];
    Tetra* neighbors[4];  // across face i; null on the hull
    std::int32_t faceMarks[4];
    TetraVertexLink vertexLinks[4];
    double centerX, centerY, centerZ;
    double radiusSquared;
    // The record before this one in its list, so that a tetrahedron leaves
    // a list of millions without a walk; null for the first.
    Tetra* prev;
};

struct TetraList {
    std::int32_t count;
    Tetra* first;
};

// The tetrahedron 3D natural neighbour interpolation starts its searches
// from; cleared here only when that very record is recycled.
extern Tetra* taLastFoundTetra;

// ---- Records and links -------------------------------------------------

// Sets every tetrahedron's mark and face marks back to the unmarked value,
// whatever list holds it: the pass counter starts again from there.
void taClearTetraMarks();
// Records the pool holds ready for taNewTetra.
std::size_t taFreeTetraRecords();
// Memory for at least `count` records with every page already supplied by
// the kernel, touching no global, so that a worker thread can prepare it
// while the caller computes what the records will hold; the caller hands
// the blocks to the pool with taAdoptTetraBlocks (which takes them all
// and leaves the vector empty) from the thread that makes records.
std::vector<void*> taPrepareTetraBlocks(std::size_t count);
void taAdoptTetraBlocks(std::vector<void*>* blocks);

// Records for a caller that fills millions of them on several threads:
// the `count` records that as many calls of taNewTetra would make, in the
// order they would make them, with the ids they would get, already counted
// in the list and put in front of it as they would be (the last one
// first). Nothing of the records is written here, so that their memory is
// first touched by the threads that fill them: taStartNewTetra must clear
// and chain each one (record k on any thread) before anything reads it.
// False, with nothing taken, after the out-of-memory report.
struct TaNewTetras {
    std::size_t count = 0;
    std::vector<Tetra*> recycled;  // the first ones, from the free list
    // Then runs of fresh records side by side in a block: run r starts
    // with record runStart[r] of the batch at runFirst[r].
    std::vector<Tetra*> runFirst;
    std::vector<std::size_t> runStart;
    Tetra* below = nullptr;  // the list's first record before them
    std::int32_t firstId = 0;
};
bool taNewTetras(TetraList* list, std::size_t count, TaNewTetras* made);
// Record k of the batch.
Tetra* taBatchTetra(const TaNewTetras& made, std::size_t k);
// Record k of the batch as taNewTetra leaves a record: cleared, its id
// given and chained into the list.
void taStartNewTetra(const TaNewTetras& made, std::size_t k);

void taInitTetraList(TetraList* list);
// Gives every record back to the pool, whose memory returns to the heap
// once no tetrahedron is in use; neighbour and vertex links are not touched
// (vrClearTetraLinks clears the vertices' heads).
void taFreeTetraList(TetraList* list);
// A cleared tetrahedron first in the list, from the free list when it can;
// null after the out-of-memory report.
void taNewTetra(TetraList* list, Tetra** tetra);
void taiRecycleTetra(TetraList* list, Tetra** tetra);
// Unlinks neighbours and vertices, then recycles; the pointer becomes null.
void taDeleteTetra(TetraList* list, Tetra** tetra);
void taLinkTetraToVertices(Tetra* tetra);
void taUnlinkTetraFromVertices(Tetra* tetra);
void taLinkTetraNeighbors(Tetra* tetra);
void taUnlinkTetraNeighbors(Tetra* tetra);
Tetra* taiFindNeighborAcrossFace(const Tetra* tetra, int face);
// The first tetrahedron incident to A with a face whose orientation order
// is a rotation of (A, B, C).
Tetra* taFindTetraWithFace(const TinVertex* a, const TinVertex* b, const TinVertex* c);

// ---- Lookups on one tetrahedron ----------------------------------------

// The face of the tetrahedron across which the neighbour lies; 4, without a
// message, when it is no neighbour.
int taAdjacentTetraFace(const Tetra* neighbor, const Tetra* tetra);
// The face whose orientation order is a rotation of (a, b, c); 4, without a
// message, when none is.
int taGetFaceFromVertices(const Tetra* tetra, const TinVertex* a, const TinVertex* b, const TinVertex* c);
// The next tetrahedron around the edge pq, in the turn the order of p and q
// gives; null at the hull, and (without a message) when p or q is no
// corner of the tetrahedron.
Tetra* taGetNeighborAroundEdge(const Tetra* tetra, const TinVertex* p, const TinVertex* q);

// The index 0..3 of the vertex in the tetrahedron; 4, without a message,
// when it is not one of them.
int taTetraIndex(const Tetra* tetra, const TinVertex* vertex);

// The vertex index that follows index i on face f, counter-clockwise or
// clockwise seen from outside; -1, without a message, for a bad pair.
int taNextCcwIndex(int face, int i);
int taNextCwIndex(int face, int i);

// The clockwise table for pairs known to be valid: 0 for a bad pair, so
// that the answer can always index.
int taNextCwIndexQuiet(int face, int i);

// The vertices of face f in orientation order; false (and face 0's
// vertices, so that nothing reads garbage) for a face outside 0..3.
bool taGetFaceVertices(const Tetra* tetra, int face, TinVertex** a, TinVertex** b, TinVertex** c);
