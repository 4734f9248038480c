// The Delaunay tetrahedralisation of 3D points by incremental insertion:
// cavity face lists, the insertion of points inside and outside the hull,
// and the drivers over a vertex list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/mesh/tetra.h"

// ---- Face lists --------------------------------------------------------

struct Face {
    Face* next;
    TinVertex* vertices[3];
    Tetra* tetra;           // the tetrahedron the record refers to, or null
    std::int32_t faceIndex;  // the face within tetra, or -1
};

// Distance allowed between a point and a plane, and the allowance of the
// in-sphere test; every run sets both from the size of its points.
extern double ttPlaneTolerance;
extern double ttSphereTolerance;

// Unlinked copies of the tetrahedra faAddToFacelist removed when asked to
// keep them; the caller that asked owns and frees them.
extern TetraList faRemovedTetraList;

// An unlinked copy of the tetrahedron (corners and sphere) put in
// faRemovedTetraList; nothing after the out-of-memory report.
void faKeepRemovedCopy(const Tetra* tetra);

void faNewFace(Face** face);
void faiRecycleFace(Face** face);
void faFreeFacelist(Face** list);
// The next face of the tetrahedron around its corner p after face f;
// 0x7FFFFFFF, without a message, for a combination outside the table.
int faGetNextFaceAtEdge(const Tetra* tetra, const TinVertex* p, int face);
void faiFindAdjacentHullFace(Tetra* tetra, int face, const TinVertex* p, Tetra** hullTetra, int* hullFace);
// Every hull face seen from the point and joined to face f of hullTetra
// through shared edges, each once; the caller has marked face f.
bool faAddVisibleHullFaces(Face** list, const TinVertex* point, Tetra* hullTetra, int face, std::int32_t mark);
// Grows the cavity of the point from the candidate faces of the list and
// deletes its tetrahedra; the list ends as the cavity's boundary. False
// after an out-of-memory report (nothing removed then).
bool faAddToFacelist(Face** list, const TinVertex* point, std::int32_t mark, bool keepCopies, TetraList* tetras);
// The boundary faces of a marked set of tetrahedra, in their own
// orientation, each with the tetrahedron across it (null on the hull).
bool faMakeCavityFacelist(Face** list, Tetra* const* tetras, int count, const TinVertex* point, std::int32_t mark);

// ---- Tetrahedralisation ------------------------------------------------

// The next pass number. After the largest one every tetrahedron's marks
// are cleared (taClearTetraMarks) and the numbers start again from 1.
std::int32_t ttIncrementFlag();
// Where the pass numbers stand (the next is one more): tests reach the end
// of the range with it.
void ttiSetPassCounter(std::int32_t value);

// Collects, depth first from the tetrahedron, the neighbours whose
// circumsphere holds the point; every neighbour reached gets the mark. The
// caller has listed and marked the first tetrahedron. The array grows by
// 10; when it cannot, the out-of-memory report is made and the capacity
// becomes 0.
void ttTetraWithPointInsideCircumsphere(const TinVertex* point, Tetra* tetra, int* count, std::int32_t mark,
                                        std::vector<Tetra*>* array, int* capacity);

// Inserts a vertex outside the hull; the cursor is a hull tetrahedron with
// a hull face the vertex lies beyond, and becomes the last tetrahedron made.
// False, silently, when nothing was inserted (no hull face of the cursor
// sees the vertex); the caller tells the user.
bool ttInsertExteriorPoint(Tetra** cursor, TinVertex* vertex, bool keepCopies, TetraList* tetras);
// Inserts a vertex inside the hull; the cursor holds it.
bool ttiInsertInteriorPoint(Tetra** cursor, TinVertex* vertex, TetraList* tetras);

void ttiOrderCornerVertices(VertexList* vertices);
TinVertex* ttiNearestVertex(double x, double y, double z, VertexList* vertices);
bool ttiMakeInitialTetra(VertexList* vertices, TetraList* tetras);
// Inserts every vertex not inserted yet, along a space-filling curve (ties
// in list order); false after the out-of-memory report. *proven gets
// whether the result is already known to pass ttCheckTetrahedralization
// (its flat arrays were checked before the records were made from them).
bool ttiInsertPoints(VertexList* vertices, TetraList* tetras, bool* proven);

// What is wrong with the tetrahedra as a tetrahedralisation of the list,
// or an empty string when they are sound: four distinct corners turning the
// right way by the exact orientation test, neighbours that name each other
// across the same face listed the opposite way round, a hull that closes
// (each hull edge met once each way, no face on it twice), each vertex's
// chain holding exactly
// its tetrahedra, and every vertex of the list in some tetrahedron.
// Linear, with one sort of the hull's edges.
std::string ttCheckTetrahedralization(const VertexList* vertices, const TetraList* tetras);

// The tessellation driver: the tetra list must be empty. Duplicates leave
// the vertex list (of repeated points the one listed first stays). False
// after the co-planar Warning, or after a Stop that names what is wrong
// when the result fails the check above (nothing is kept then).
//
// Ties on a circumsphere are broken by a symbolic perturbation that
// depends on the coordinates alone, so the tetrahedra are the same set
// whatever order the points take: both drivers insert along a
// space-filling curve, which keeps every location walk short.
bool ttTesselateVertices(VertexList* vertices, TetraList* tetras);
// The same tetrahedralisation for natural neighbour interpolation.
bool ttTetrahedralizePoints(VertexList* vertices, TetraList* tetras);
