// The pooled allocator of the four record kinds that meshes and grids hold
// by the million: elements, mesh nodes, grid nodes and grid cells.
//
// Records are taken from large blocks laid end to end and handed out and
// taken back through a free stack per kind; blocks go back to the heap
// only all at once, when the project is emptied. A record is never
// initialised here: each kind's constructor sets its fields.
#pragma once

enum PoolRecordKind : int {
    prElement = -1,
    prMeshNode = -2,
    prGridNode = -3,
    prGridCell = -4,
};

// One record of the kind, or null: an unknown kind, the kind's block limit
// reached (after a Warning), or no memory (after the out-of-memory report).
void* gmGalloc(int kind);

// Gives a record back to its kind's free stack; the last record freed is
// the next one handed out. False (and nothing done) for an unknown kind.
// The record must come from gmGalloc with the same kind and must not be
// freed twice.
bool gmFreeg(int kind, void* record);

// Frees every block and free stack; every pointer into the pool is invalid
// afterwards.
void gmFreeAllPools();

// Tells the user that a kind's block limit is reached.
void gmiReportPoolOverflow(int kind);

// The pool's counters of a kind, for diagnostics: the number of blocks, the
// number of free records and the free stack's capacity. False for an
// unknown kind.
bool gmiGetPoolCounts(int kind, int* blocks, int* freeRecords, int* stackCapacity);
