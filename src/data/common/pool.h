// The pooled allocator of the four record kinds that meshes and grids hold
// by the million: elements, mesh nodes, grid nodes and grid cells.
//
// Records are taken from large blocks laid end to end and handed out and
// taken back through a free stack per kind; blocks go back to the heap
// only all at once, when the project is emptied. A kind holds as many
// blocks as memory allows. A record is never initialised here: each kind's
// constructor sets its fields.
//
// Under AddressSanitizer every record that is not handed out is poisoned,
// so a read or write through a pointer kept after its record was freed is
// reported where it happens, even once the record is handed out again.
#pragma once

#include <cstddef>

enum PoolRecordKind : int {
    prElement = -1,
    prMeshNode = -2,
    prGridNode = -3,
    prGridCell = -4,
    // Not a record kind: the name under which the allocation gate is asked
    // for the blocks of the small-array slab below.
    prSmallArrays = -5,
};

// One record of the kind, or null: an unknown kind, or no memory for a new
// block (after the message that says how many records of the kind ran out).
void* gmGalloc(int kind);

// Gives a record back to its kind's free stack; the last record freed is
// the next one handed out. It never allocates and never reports: the stack
// has room for every record of the kind, so that freeing a mesh or a grid
// works however short memory is. False (and nothing done) for an unknown kind.
// The record must come from gmGalloc with the same kind and must not be
// freed twice.
bool gmFreeg(int kind, void* record);

// Puts the kind's free records in address order, so that the records handed
// out next lie side by side as those of a fresh block do (highest address
// first): a builder about to make records by the million calls it, so that
// walks along what it makes do not miss the cache at every step, whatever
// order the records were freed in. Until then the last record freed is
// the next handed out, as always. Nothing happens for an unknown kind, or
// when there is no memory for the sorting.
void gmOrderFreeRecords(int kind);

// Makes sure that `records` records of the kind can be handed out without
// another allocation once `returning` records now in use have been freed
// (the records of an object that the new one replaces): one block for the
// shortfall, and room on the free stack for every record then free. A
// builder calls it before it deletes anything, so that an object too large
// for memory is refused with the old one intact. False for an unknown kind,
// or when memory runs out (after the message naming `records`); the pool is
// unchanged then.
bool gmReserve(int kind, std::size_t records, std::size_t returning = 0);

// Frees every block and free stack; every pointer into the pool is invalid
// afterwards.
void gmFreeAllPools();

// Tells the user, once per failure, that memory ran out for that many
// records of the kind: "Not enough memory for 12,000,000 grid cells."
void gmiReportPoolShortage(int kind, std::size_t records);

// How many times a record or a small array could not be made since the
// program started: a long run notes it before it starts and stops at the
// first failure it did not see coming, instead of failing again and again.
std::size_t gmShortageCount();

// The pool's counters of a kind, for diagnostics: the number of blocks, the
// number of free records and the free stack's capacity (each at most
// INT_MAX). False for an unknown kind.
bool gmiGetPoolCounts(int kind, int* blocks, int* freeRecords, int* stackCapacity);

// ---- Small arrays ---------------------------------------------------------------------
//
// Arrays of a few dozen bytes that records own by the million (an element's
// node and link arrays) are carved from large blocks as well, so that making
// a record costs no heap call. Each size (in steps of 8 bytes, up to 512)
// keeps its own stack of arrays given back; larger ones come from the heap.
// The blocks grow with the total and go back to the heap with the pools, in
// gmFreeAllPools. Under AddressSanitizer an array not handed out is
// poisoned, as the records are.

// An array of at least `bytes` bytes (8-byte aligned, not initialised), or
// null when memory runs out (nothing is said: the caller names itself).
void* gmAllocSmallArray(std::size_t bytes);

// Gives an array from gmAllocSmallArray back; null is ignored. The last
// array given back of a size is the next one handed out of that size.
void gmFreeSmallArray(void* array);

// Puts the arrays given back of every size in address order, the lowest
// handed out first (as fresh arrays are cut), for the builder that calls
// gmOrderFreeRecords.
void gmOrderFreeSmallArrays();

// The bytes the array holds, at least those asked for.
std::size_t gmSmallArrayBytes(const void* array);

// The number of slab blocks, the bytes in them and the bytes handed out
// (heap arrays included), for diagnostics and tests.
void gmiGetSmallArrayCounts(std::size_t* blocks, std::size_t* blockBytes, std::size_t* inUse);

// Marks bytes inside a record or array as not to be touched, or as usable
// again, under AddressSanitizer; nothing otherwise. An owner poisons the
// unused tail of an array, as the heap would after a shrinking realloc.
void gmiPoisonBytes(const void* at, std::size_t bytes);
void gmiUnpoisonBytes(const void* at, std::size_t bytes);
// True when the poisoning above is in force.
bool gmiPoisoning();

// A gate asked before every block or free-stack allocation of the pools,
// with the kind and the bytes wanted; false makes the allocation fail as if
// memory had run out. For tests; null (the start state) lets every
// allocation through. Returns the gate it replaces.
using GmAllocationGate = bool (*)(int kind, std::size_t bytes);
GmAllocationGate gmiSetAllocationGate(GmAllocationGate gate);
