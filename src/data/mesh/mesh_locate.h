// Point location in the meshes: the plane tests of the 2D mesh (with the
// fixed tolerance meGeometryTolerance), the walk from sub-triangle to
// sub-triangle with its exhaustive fallback, the interpolation planes of a
// sub-triangle, and the point search of the 3D mesh. Picking at a screen
// point is in ui/mesh/mesh_locate.h.
#pragma once

#include "foundation/types.h"
#include "data/mesh/mesh.h"

constexpr double meGeometryTolerance = 0.001;

Mpoint3 meComputeMidpoint(Mpoint3 p, Mpoint3 q);
bool meIsPointOnLine(Mpoint3 p1, Mpoint3 p2, Mpoint3 p);
bool meArePointsCollinear(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3);
bool meIsLeftTurn(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3);
// p on line ab, or on the side of line ab where c lies.
bool meIsOnSameSide(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p);
void meIntersectSegments(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3, Mpoint3 p4, double* x, double* y, double* z1,
                         double* z2, int* hit);

bool elIsPointInSubTriangle(SubTriangle subTriangle, double x, double y);
void elFindSubTriangleContainingPoint(Element* element, SubTriangle* subTriangle, double x, double y, int* outside);
void elFindNearestElementNode(double x, double y, const Element* element, int* index);
void elInterpolateScalarInSubTriangle(SubTriangle subTriangle, double* a, double* b, double* c, double* d);
void elInterpolateZInSubTriangle(SubTriangle subTriangle, double* a, double* b, double* c, double* d);
double elEvaluateZInSubTriangle(SubTriangle subTriangle, double x, double y);

// The walk: outside is set when the point lies beyond the mesh boundary,
// and also when the walk ran out of steps, so that callers fall back.
void meWalkToPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y, int* outside);
// The walk from meLastHitSubTriangle, then the scan of every sub-triangle.
void meFindElementContainingPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y,
                                  int* notFound);

void meFindNearestElementCentroid(const double point[3], Element** element, Element* first);
bool elIsPointIn3DElement(const double point[3], const Element* element);
void meFind3DElementContainingPoint(const double point[3], Element** element, const ElementList* list);
