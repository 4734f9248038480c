// Tolerance hash tables: find a value seen before, within a tolerance for
// points and normals and exactly for colours, edges and polygons, or append
// it, in near-constant time.
//
// A table is an index over a value array that the caller owns. The caller
// allocates that array with std::malloc, capacity elements, right after
// creating the table, passes its address to every lookup, and frees it
// itself. Lookups that append may grow it (std::realloc, by a factor of
// 1.2 plus one), so the caller re-reads its array pointer after each; a
// caller with further parallel arrays compares the capacity before and
// after. An index, once returned, names the same value until the table is
// cleared or freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/types.h"

struct HashEntry {
    std::int32_t next;  // following entry of the same chain, -1 at its end
    std::uint32_t key;  // the value's full key before reduction to a bucket
};

struct HashTable {
    std::int32_t size;      // buckets: a prime, or 1
    std::int32_t count;     // values stored
    std::int32_t capacity;  // entries allocated, and elements of the value array
    double tolerance;       // 0.0001 at creation; callers may set it
    std::int32_t* heads;    // first entry of each bucket, -1 when empty
    HashEntry* entries;
};

struct HashColor {
    std::uint8_t red, green, blue;
};

struct HashEdge {
    std::int32_t first, second;
};

// ids is a std::malloc'd copy that belongs to the caller's array.
struct HashPolygon {
    std::int32_t count;
    std::int32_t* ids;
    std::int32_t extra;  // never touched by the table
};

// A table of the largest prime not above the requested count (at least 1)
// buckets and as many entries; null after the out-of-memory report.
HashTable* utHashTableInit(int count);
// The same buckets with entries for at least room values. A table grows
// only when a value is stored with count at capacity, so a caller storing
// no more values than that may pass any array of capacity elements, also
// one inside a larger block: the table never moves it.
HashTable* utHashTableInitWithRoom(int count, int room);
// 1 for a null table, otherwise 0 after freeing it (not the value array).
int utFreeHashTable(HashTable* table);
// Empties the table; size, capacity and tolerance stay.
void utClearHashTable(HashTable* table);

// Each lookup returns the index of an equal stored value (found 1) or of
// the value it appended (found 0); -1 when appending failed.
//
// 3D points, with the extents (ranges) and minimum corner (origin) of the
// data: equal when every coordinate differs by less than the tolerance; a
// fresh table's tolerance becomes the largest range x 0.0001 / 1023.
// That tolerance for data of those ranges (a range below 0.0001 counts as
// 1): two points closer than it along every axis are one point.
double utPointTolerance(double rangeX, double rangeY, double rangeZ);
int utFindOrAddMpoint3(HashTable* table, Mpoint3** values, double x, double y, double z, double rangeX,
                       double rangeY, double rangeZ, double originX, double originY, double originZ, int* found);
// The keys of the cells utFindOrAddMpoint3 walks for a point, in its order:
// the point's own cell first, then the neighbouring cells it lies within
// the tolerance of; how many (1 to 8). For a caller that keeps chains of its
// own (a key's bucket is the key modulo the bucket count) and wants the
// same matches from them.
int utMpoint3ProbeKeys(double x, double y, double z, double tolerance, const double ranges[3],
                       const double origins[3], std::uint32_t keys[8]);
// The first of those keys alone (the point's own cell), for a look ahead.
std::uint32_t utMpoint3CellKey(double x, double y, double z, const double ranges[3], const double origins[3]);
// The bucket count of a table made for count values: the largest prime not
// above count, or 1.
int utHashBucketCount(int count);
// Unit normals: a fresh table's tolerance becomes 0.0001 x 0.001955.
int utFindOrAddNormal(HashTable* table, Mpoint3** values, double x, double y, double z, int* found);
// The same for count normals in a row, as that many utFindOrAddNormal
// calls in order would answer, each index into indices; lookups are kept
// under way together so that their memory waits overlap. Returns how many
// were looked up: count, or fewer when appending failed (after the report).
int utFindOrAddNormals(HashTable* table, Mpoint3** values, const Mpoint3* normals, int count, int* indices);
// Points in their own units, with the table's tolerance as it is.
int utFindOrAddNode(HashTable* table, Mpoint3** values, double x, double y, double z, int* found);
// 2D points: x and y each within range x 0.0001 / 16383 of their axis.
int utFindOrAddMpoint2(HashTable* table, Mpoint2** values, double x, double y, double rangeX, double rangeY,
                       double originX, double originY, int* found);
int utFindOrAddColor(HashTable* table, HashColor** values, HashColor color, int* found);
// -1 with found 0 when the colour is not there; nothing is added.
int utFindColor(HashTable* table, HashColor** values, HashColor color, int* found);
// Ordered pairs: (3, 7) and (7, 3) are two edges.
int utFindOrAddEdge(HashTable* table, HashEdge** values, int first, int second, int* found);
// Non-negative ids; the same ids in the same order make the same polygon.
int utFindOrAddPolygon(HashTable* table, HashPolygon** values, const int* ids, int count, int* found);

// Append one value with its entry: 0, or 1 after the out-of-memory report.
int utiStoreColor(HashTable* table, HashColor** values, HashColor color, std::uint32_t key);
int utiStoreEdge(HashTable* table, HashEdge** values, int first, int second, std::uint32_t key);
int utiStoreMpoint2(HashTable* table, Mpoint2** values, double x, double y, std::uint32_t key);
int utiStoreNode(HashTable* table, Mpoint3** values, double x, double y, double z, std::uint32_t key);
int utiStorePolygon(HashTable* table, HashPolygon** values, const int* ids, int count, std::uint32_t key);
