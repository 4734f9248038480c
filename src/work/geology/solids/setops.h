// The set-operation engine: union, difference and intersection of two
// closed triangulated surfaces, the part of a section surface inside a
// solid, and whether a point lies inside one solid.
//
// One run at a time: the engine keeps its state in module globals for the
// length of a call and frees it before returning. It stores both operands
// with merged vertices, finds where their triangles meet, cuts both
// surfaces along those curves with the triangulation kernel, classifies
// every triangle against the other operand and assembles the result from
// the classes the operation keeps. The operand lists are only read.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "work/geology/kernel/kernel.h"

struct HashTable;
struct TriList;

enum SolidSetOperation : int { sgUnion = 0, sgDifference = 1, sgIntersection = 2 };

// A's and B's chains combined by the operation into the caller's empty
// result list (from soInitTriList): 0 when written, 1 on failure or when
// the result would have no triangle (the list is then left empty). An
// operand that is not closed and facing outward is a failure, and so is a
// result that would not be closed: no open surface is ever written.
int sgPerformOperation(const TriList* a, const TriList* b, int operation, TriList* result);
// The same telling the two failures apart: 0 written, 1 the engine failed
// (memory, operands it cannot combine, a cut it could not complete: no
// message of its own, the command says it), 2 the result has no triangle.
int sgPerformOperationStatus(const TriList* a, const TriList* b, int operation, TriList* result);
// Whether a solid's list can be an operand, its points merged as the
// engine merges them: sgClosed when every edge is walked as often each way
// and the triangles face outward; sgOpen when the surface has a gap or its
// triangles disagree about their side; sgInward when closed but facing in;
// sgUncheckable when memory ran out (after the report) or the list holds
// an index out of range or a coordinate that is not finite. The operations
// refuse any operand that is not sgClosed.
enum SolidClosure : int { sgClosed = 0, sgOpen = 1, sgInward = 2, sgUncheckable = 3 };
int sgCheckClosedSolid(const TriList* list);
// The part of the section surface inside the solid or on its boundary
// (1, nothing written, when the solid is not closed).
int sgPerformCrossSection(const TriList* section, const TriList* solid, TriList* result);

// ---- The engine's state and steps, for the material assignment and tests --------------------

// TriangleClass of a stored triangle against the other operand.
enum : std::uint8_t { sgUnclassified = 0, sgInside = 1, sgOutside = 2, sgSameBoundary = 3, sgOppositeBoundary = 4 };

struct IntersectionSegment {
    std::int32_t low, high;  // vertex indices, low <= high
    std::int32_t triangleA;  // -(index + 1) while from a coplanar overlap not yet cut into A; -1 once classified
    std::int32_t triangleB;
};

// One operand's parallel arrays, indexed by triangle.
struct SgiOperand {
    std::int32_t* triangles;  // three indices into points
    std::int32_t* neighbors;  // the kernel's encoding
    std::int32_t* kinds;      // free-edge counts
    Mpoint3* normals;         // unit normals
    std::uint8_t* classes;    // two bytes: the class, and a mark of the point test
    std::int32_t count;
    std::int32_t capacity;
};

struct SgiState {
    Mpoint3* points;
    HashTable* pointTable;
    SgiOperand a, b;
    IntersectionSegment* segmentTable;
    std::int32_t segmentCount;
    std::int32_t segmentCapacity;
    TePolyline edgeChain;
    double origin[3], extent[3];  // the widened box of both operands
    double bMin[3], bMax[3];      // operand B's own box
    double engineTolerance, baryTolerance, angleTolerance;
};

extern SgiState sgState;

// Two-operand set-up: 0, or 1 after an out-of-memory report (or operands
// that cannot be combined: a vertex index out of range, a coordinate that
// is not finite); the caller then calls sgiFreeAll.
int sgiInitialize(const TriList* a, const TriList* b);
// Stores both chains into the state: 0, or 1 when memory ran out.
int sgiStoreSolids(const TriList* a, const TriList* b);
// One list alone as operand A, for point tests: 1 on success, 0 on failure.
int sgiInitializeAndStoreSolid(const TriList* list);
// Frees every array of the state (also a partly built one) and puts the
// kernel tolerance back to 0.0001.
void sgiFreeAll();
// The index of the record for the pair, stored when new; -1 when memory ran out.
int sgiStoreSegment(int a, int b, int triangleA, int triangleB);
void sgiRemoveSegment(int index);
// Segments, cutting of both operands and classification: 0, or 1 on failure.
int sgiBuildAndClassifyNeighborhoods();
// First phase alone: the segment table filled. 0, or 1 when memory ran out.
int sgiFindSegments();
// 1 when the point lies inside the closed surface of the triangles.
int sgiPointInSolid(double x, double y, double z, int count, const std::int32_t* triangles,
                    const std::int32_t* neighbors, const Mpoint3* normals, std::uint8_t* classes);

// Test seams: the pair search and the point test without their indexes,
// as the plain loops over every triangle.
extern bool sgiPlainSearch;
