// The 3D predicates and constructions of tetrahedral meshing and
// interpolation: tolerant point equality, point against plane, flatness,
// point in tetrahedron and its location by search or walk, circumspheres
// and the in-sphere test, boundary faces around a vertex, value
// hyperplanes, volumes, and a line against a triangle. Most tests come in a
// form against gmTolerance and one against a tolerance the caller passes.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct TinVertex;
struct Tetra;
struct TetraList;
struct VertexList;

bool gmPointsEqual3D(double x1, double y1, double z1, double x2, double y2, double z2);
bool gmPointsEqual3DTol(double x1, double y1, double z1, double x2, double y2, double z2, double tolerance);
bool gmPointsEqual4D(const double a[4], const double b[4]);

// P within the tolerance of plane ABC, or A, B, C collinear.
bool gmPointOnPlane3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, Mpoint3 p);
bool gmPointOnPlane3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, Mpoint3 p, double tolerance);
// The same rule over plain points (mesh node coordinates).
bool gmPointOnPlane3D(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p);
bool gmPointOnPlane3DTol(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p, double tolerance);
// P on plane ABC within the tolerance, or strictly on R's side.
bool gmPointOnPlaneOrSameSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                Mpoint3 p);
bool gmPointOnPlaneOrSameSide3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                   Mpoint3 p, double tolerance);
// P farther than the tolerance from plane ABC and strictly on R's side.
bool gmPointStrictlySameSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                               Mpoint3 p);
bool gmPointStrictlySameSide3DTol(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                  Mpoint3 p, double tolerance);
// Exact: P on the plane or on the side away from R.
bool gmPointOnPlaneOrOppositeSide3D(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* r,
                                    Mpoint3 p);

// (a - b) x (c - b), not normalised.
Mpoint3 gmComputeFaceNormal(const TinVertex* a, const TinVertex* b, const TinVertex* c);
// The axis of the normal's largest component; ties go to the lower axis.
int gmGetFaceDominantAxis(const TinVertex* a, const TinVertex* b, const TinVertex* c);
// The two coordinates other than the axis: (y, z), (x, z) or (x, y).
Mpoint2 gmProjectToAxisPlane(double x, double y, double z, int axis);
double gmSignedDistanceToPlane3D(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3, Mpoint3 q);
double gmVertexDistanceToPlane(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4);

bool gmTetraIsFlat(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4);
bool gmTetraIsFlatTol(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                      double tolerance);
// ((p2 - p1) x (p3 - p1)) . (p4 - p1) / 6; the error flag is set to 0.
double gmComputeTetraVolume(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                            std::uint8_t* error);
double gmComputeTetraVolumeFromPoints(const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3, const Mpoint3* p4,
                                      std::uint8_t* error);

// Centre and squared radius of the sphere through the four vertices; false
// for a flat tetrahedron (within the tolerance), whose outputs are not
// defined. The caller decides what a flat one means and says so.
bool gmComputeCircumsphere(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                           double* cx, double* cy, double* cz, double* radiusSquared);
bool gmComputeCircumsphereTol(const TinVertex* p1, const TinVertex* p2, const TinVertex* p3, const TinVertex* p4,
                              double* cx, double* cy, double* cz, double* radiusSquared, double tolerance);
// The stored squared radius minus |P - centre|^2 is greater than -tolerance.
bool gmPointInCircumsphere(const Tetra* tetra, const TinVertex* p);
bool gmPointInCircumsphereTol(const Tetra* tetra, const TinVertex* p, double tolerance);
// 1 and the unit normal of (p1 - p2) x (p3 - p2), or 0 and a zero normal
// for collinear points.
int gmNormalFromThreePointsOnAPlane(Mpoint3* normal, const Mpoint3* p1, const Mpoint3* p2, const Mpoint3* p3);

bool gmPointInTetra(const Tetra* tetra, Mpoint3 p);
void gmFindTetraContainingPoint(const TetraList* list, Tetra** current, Mpoint3 p, std::uint8_t* notFound);
// Walks from the current tetrahedron (the list's first when null) across
// the first face beyond which the point lies. Stops with success when it
// comes back to the tetrahedron of two steps before; fails at the hull, on
// an empty list, or after more steps than the list has tetrahedra.
// Inside the tetrahedralisation the sides are decided exactly, so a walk
// that ends inside ends in a tetrahedron that truly holds the point (on its
// boundary at worst); a point beyond the hull but within the tolerance of
// the hull tetrahedron the walk leaves by is held by that one.
void gmWalkToTetraContainingPoint(const TetraList* list, Tetra** current, Mpoint3 p, std::uint8_t* failed);
void gmWalkToTetraContainingPointTol(const TetraList* list, Tetra** current, Mpoint3 p, double tolerance,
                                     std::uint8_t* failed);
// The walk with every side decided exactly: true with *face -1 when it ends
// in a tetrahedron that holds P, true with *face the hull face of the
// current tetrahedron that P lies strictly beyond when it leaves the hull,
// false on an empty list or after more steps than there are tetrahedra.
bool gmWalkToTetraExactly(const TetraList* list, Tetra** current, Mpoint3 p, int* face);

// The exact side of P against face f of a well-oriented tetrahedron: +1 on
// the tetrahedron's side, -1 beyond, 0 in the face's plane.
int gmTetraFaceSide(const Tetra* tetra, int face, Mpoint3 p);
// P strictly inside the sphere through the corners of a well-oriented
// tetrahedron, decided exactly from the corners (not the stored sphere).
bool gmPointStrictlyInCircumsphere(const Tetra* tetra, const TinVertex* p);

// A face through the vertex without neighbour in one of its tetrahedra.
bool gmVertexOnTetraBoundary(const TinVertex* vertex);
TinVertex* gmFindBoundaryVertex(const VertexList* list);
// False, with a null tetrahedron and face -1, when no face through the
// vertex lies on the boundary.
bool gmGetATetraFaceOnBoundary(const TinVertex* vertex, Tetra** tetra, int* face);
// The boundary face around V clockwise after (T, F): the one sharing the
// edge from V to the vertex after V counter-clockwise on F. False, with a
// null tetrahedron, for a null T or when there is none.
bool gmGetNextCwTetraFaceOnBoundary(const TinVertex* vertex, Tetra* tetra, int face, Tetra** nextTetra,
                                    int* nextFace);

// The unit hyperplane through the tetrahedron's vertices in (x, y, z, value).
void gmComputeTetraHyperplane(const Tetra* tetra, double* a, double* b, double* c, double* w, double* e);
// The normalised sum of its tetrahedra's hyperplanes, stored in the vertex.
void gmComputeVertexHyperplane(TinVertex* vertex);
// V's hyperplane solved for the value at P (V's own value when nearly flat
// in value).
double gmEvaluateVertexHyperplane(const TinVertex* v, const TinVertex* p);

// The line through A and B meets triangle CDE (bounds included).
bool gmLineCrossesTriangle(const TinVertex* a, const TinVertex* b, const TinVertex* c, const TinVertex* d,
                           const TinVertex* e);
