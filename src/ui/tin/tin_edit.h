// Interactive editing of the active TIN: the vertex options, creating
// vertices and triangles, swapping edges, duplicates, snapping to another
// TIN, deleting the selected vertices and triangles, breaklines, uniform
// subdivision, the intersection lines of selected TINs and the display
// options dialog.
#pragma once

#include <cstdint>

#include "work/tin/breaklines.h"

struct Tin;
struct TinVertex;
struct TinTriangle;

// Deletes the selected TINs; the selection is empty afterwards.
void tnDeleteSelectedTins();
// Makes the one selected TIN active (a warning when none or several are
// selected) and ends the selections.
void tnActivateSelectedTin();
struct TinVertexCell;
struct TriangleList;
struct VertexList;

// ---- Editing tools ----------------------------------------------------------------------

// Dialog 27 "Vertex Options".
void etVertexOptionsDialog();
// The create-vertex tool at a press of the graphics window.
void etCreateVertex(int sx, int sy);
// Dialog 48: the z value to give a new vertex; *cancelled on Cancel.
void etPromptForZ(double* z, std::uint8_t* cancelled);
void etSwapEdgeAtPoint(int sx, int sy);
void etCreateTriangleByPicking(int sx, int sy);
void etCreateTriangleInRectangle(int sx, int sy);
// A triangle of the active TIN from three vertices, stored clockwise,
// refused (with a Stop message) when flat or overlapping. False only when
// the triangle record could not be allocated.
bool etCreateTriangle(TinVertex* a, TinVertex* b, TinVertex* c);
// The first other triangle of the list holding the new one's centroid.
TinTriangle* etiTriangleOverlaps(const TinTriangle* triangle);
// Marks (select option) or removes (remove option) vertices coinciding
// with an earlier one within the duplicate tolerance; the number found, or
// -1 when nothing was searched (refused, cancelled or out of memory).
int etRemoveDuplicateVertices(VertexList* vertices, TriangleList* triangles, int planOnly);
// The search itself, with the tolerance and option given: the number found,
// -1 when out of memory.
int etiFindDuplicateVertices(VertexList* vertices, double tolerance, int planOnly, int remove);
void etSnapVerticesToTin();
// The z values of the selected vertices from another TIN's surface; those
// outside it keep theirs.
void etiSnapVerticesToSurface(const Tin* target);

// ---- Deletion ---------------------------------------------------------------------------

void etDeleteSelectedVertices();
void etDeleteSelectedTriangles();
void etRedrawMarkedVertices();

// ---- Breaklines -------------------------------------------------------------------------

// Dialog 3: the breakline method (tinOptions.breaklineMethod).
void bkBreaklineOptionsDialog();
// The selected vertex strings forced into the active TIN
// (work/tin/breaklines.h), its elevations rebuilt when vertices were added.
void bkAddBreaklines();

// ---- Subdivision and intersection -------------------------------------------------------

// The factor of the next subdivision, held to 2..10.
extern int tnSubdivisionFactor;
void tnSubdivisionFactorDialog(std::uint8_t* cancelled);
void tnSubdivideTin();
void tnIntersectTins();

// ---- Display options --------------------------------------------------------------------

// Dialog 38; *cancelled when the user cancelled.
void tnDisplayOptionsDialog(std::uint8_t* cancelled);

// Every TIN's contours out of date.
void tnInvalidateTinContours();

// The pieces of the intersection: the segment where a triangle (corners
// and plane p2) meets plane p1 (1 found, 0 none, 2 or 3 the triangle lies
// in the plane facing the same or the other way), and its clipping to a
// triangle in barycentric coordinates (-1 nothing left, else bit 0 and bit
// 1 tell which end moved).
struct Mpoint3;
int tniIntersectTrianglePlane(const double p1[4], const Mpoint3 corners[3], const double p2[4], Mpoint3 out[2]);
int tniClipSegmentToTriangle(double w0[3], double w1[3]);
