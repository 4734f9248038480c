// The one hash set of undirected vertex pairs and its free list of edge
// records. Toggling every edge of a set of triangles into it leaves the
// edges used by one triangle only: the outline of the set. The same records
// serve as general edge chains.
#pragma once

struct TinVertex;

struct TinEdge {
    TinEdge* next;  // next in a bucket, a chain or the free list
    TinVertex* first;
    TinVertex* second;
    double x, y, z;  // a point on the edge, for callers that record crossings
};

constexpr int kEdgeHashBuckets = 223;

// Nulls every bucket head without freeing anything.
void egInitEdgeHash();
// Moves every edge of the table to the free list.
void egClearEdgeHash();
// Frees every record of the free list.
void egFreeEdgePool();
// A record from the free list, or a new one; its fields keep what they held.
// Null after the out-of-memory report.
void egNewEdge(TinEdge** edge);
void egFreeEdge(TinEdge** edge);
void egFreeEdgeChain(TinEdge** chain);
// Removes the record from the chain, wherever it is, into the free list.
void egRemoveEdgeFromChain(TinEdge** chain, TinEdge** edge);
// Looks the pair up in either order: found and remove set, out it goes;
// not found, a new edge (a, b) goes first in its bucket.
void egAddEdge(TinVertex* a, TinVertex* b, int remove);
// Joins every bucket, in bucket order, into one chain and empties the table.
void egCollectEdges(TinEdge** chain);
// Reorders the chain so that each edge's second vertex is the next one's
// first, as far as such matches exist.
void egOrderEdgeChain(TinEdge** chain);

// The number of records on the free list (for the tests of recycling).
int egiFreeEdgeCount();
