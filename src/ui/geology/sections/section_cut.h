// Cross sections cut through the visible solids along a polyline drawn on
// the screen: each segment stands for a quad perpendicular to the screen
// that spans the whole depth of what is cut.
#pragma once

#include <vector>

#include "foundation/types.h"

struct InputPoint;
struct TriList;
struct XSection;

// A screen point in view space (z 0), on the snap grid when snapping is on.
void xsiScreenToViewPoint(int sx, int sy, double* out);
// The cutting quad between two view-space points from zmax + 10 down to
// zmin - 10, in world coordinates: vertices (a, top), (b, top), (b,
// bottom), (a, bottom), triangles (1, 0, 3) and (3, 2, 1) of kind 1. Null
// after the out-of-memory report. The inverse view matrix must be current.
TriList* xsiMakeCuttingQuad(const double a[2], const double b[2], double zmin, double zmax);
// A quad from its four world corners in the same order (top a, top b,
// bottom b, bottom a).
TriList* xsiMakeQuadFromCorners(const Mpoint3 corners[4]);
// The visible solids cut by the quads into a new section at the head of
// the list: one layer per solid and quad that meet, with the solid's
// material. Null (no section left) when nothing was cut or memory ran out.
XSection* xsiCutSolids(const std::vector<TriList*>& quads);
// The Make Cross Section tool on solids: box is the view-space box of the
// visible solids, points the 1-based polyline of n screen points, which
// this takes over and frees.
void xsComputeXSection(BoundingBox box, InputPoint* points, int n);

// ---- The 3D grid and the 3D mesh -------------------------------------------------------

// Sets each cell's (element's) candidate flag to whether the view-space box
// of its corners meets box. Elements keep the flag in their scratch mark.
void xsiMarkCandidateGridCells(BoundingBox box);
void xsiMarkCandidateMeshElements(BoundingBox box);
// Cell by cell (element by element) along the polyline: one layer per
// material and segment that cut anything, with the source ids at every
// vertex. The mesh forms take their depth from the mesh's own view box.
// Each takes over the 1-based points and frees them.
void xsComputeGridXSection(BoundingBox box, InputPoint* points, int n);
void xsComputeMeshXSection(InputPoint* points, int n);
// One plane per segment through the whole grid or mesh, material by
// material: faster, for a straight line.
void xsComputeGridCrossSectionII(BoundingBox box, InputPoint* points, int n);
void xsComputeMeshXSectionII(InputPoint* points, int n);
// The plane x, y or z = position (axis 0, 1, 2) for film loops: the new
// section stays at the head of the list even when nothing was cut.
void xsComputeCoordAxisMeshXSection(double position, int axis);
void xsComputeCoordAxisGridXSection(double position, int axis);
// Cuts every section of the 3D grid again along its own quads or planes
// (the grid's nodes moved), keeping its place in the list and its
// visibility; the data sets are mapped on the new pieces.
void xsUpdateGridXSections();
