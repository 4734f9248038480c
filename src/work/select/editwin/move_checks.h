// The tests that guard moving a TIN vertex, a 2D mesh node or a 3D mesh node
// to a new position, by typing in the edit strip or by dragging: no
// incident triangle or element may turn over or collapse. They only answer;
// the callers report and undo. The edit strip's own limits and the node's
// neighbours it keeps are ui/select/editwin/move_checks.h's.
#pragma once

struct TinVertex;
struct MeshNode;
struct NodeNeighbor;
struct GridNode;

// True when, with the vertex at (x, y), an incident triangle's clockwise
// area would fall below ten times the geometric tolerance.
bool ewiVertexMoveFlattensTriangle(const TinVertex* vertex, double x, double y);
// True when the 2D mesh node may go to (x, y, z): every quadrilateral stays
// strictly convex and no triangle's sub-triangle collapses, the node's
// neighbours given as ewiNodeMoveCollapsesTriangles takes them. The node is
// back where it was on return.
bool ewi2DMeshNodeMoveKeepsElements(MeshNode* node, const NodeNeighbor* neighbours, double x, double y, double z);
// The triangle part of that test: true when, with the node at (x, y, z) and
// the midside nodes of its edges moved along, a sub-triangle of one of its
// elements has a signed area below 0.01. Everything is restored.
bool ewiNodeMoveCollapsesTriangles(MeshNode* node, const NodeNeighbor* neighbours, double x, double y, double z);

// The planes a 3D mesh node must stay inside: one per element of the node
// (four for a pyramid's apex), each the face opposite the node, as four
// parallel arrays the caller frees with ewiFreeCheckPlanes. Returns how many;
// 0 when the node is missing from one of its elements, has no elements, or
// memory ran out (reported).
int ewiSetUpCheckPlanes(const MeshNode* node, double** a, double** b, double** c, double** d);
void ewiFreeCheckPlanes(double** a, double** b, double** c, double** d);
// True when the point is inside every plane (a x + b y + c z + d <= 1e-6).
// No planes means no test was possible: nothing is inside then, so a node
// whose planes could not be set up is never moved.
bool ewiInsideCheckPlanes(const double point[3], const double* a, const double* b, const double* c, const double* d,
                          int count);
// The plane through three points, normal (p0 - p1) x (p2 - p1) made unit
// length, d = -n . p1.
void ewiPlaneThroughPoints(const double p0[3], const double p1[3], const double p2[3], double* a, double* b, double* c,
                           double* d);

// True when the grid node may not go to (x, y, z): along each axis of the
// grid's plane (all three for the 3D grid) the new coordinate, in the grid's
// own frame, must lie strictly between its neighbours; on the outer
// boundary only the bound towards the inside holds, so a boundary node may
// move outwards freely. Also gives the node's place: corner class (2D: 1-4
// in an x-y grid, 5-8 x-z, 9-12 y-z; 3D: 1-8), else edge class (2D: 1-6,
// 3D: 1-12), else for the 3D grid face class (1-6); 0 where none applies.
bool ewi2DGridNodeMoveInvalid(const GridNode* node, double x, double y, double z, int* corner, int* edge);
bool ewi3DGridNodeMoveInvalid(const GridNode* node, double x, double y, double z, int* corner, int* edge, int* face);
