// Selecting many objects at once: a rubber-band box dragged from the press
// point (bounds included), a polygon from Edit > Select With Poly (strictly
// inside; a triangle whose corners are none outside), and a dragged line
// that toggles the active TIN's triangles it crosses. Boxes and polygons
// only add to a selection.
#pragma once

struct InputPoint;
struct ScatterSetList;
struct ScreenRect;
struct VertexList;

// Boxes follow the mouse from the press point (x, y) while the button is
// held; a box whose corners are within 2 pixels is a click: the beep.
void seBoxSelectVertices(int px, int py);
void seBoxSelectTriangles(int px, int py);
void seBoxSelectTins(int px, int py);
void seBoxSelectSolids(int px, int py);
void seBoxSelectXSections(int px, int py);
void seBoxSelectScatterSets(int px, int py, ScatterSetList* list);

// What a box takes once its rectangle is known: the selectable vertices of
// the list, the active TIN's triangles with all three corners in it.
void seiBoxSelectVertices(VertexList* vertices, const ScreenRect& rect);
void seiBoxSelectTriangles(const ScreenRect& rect);

// The polygon forms take over the points of iaGetPolygon (1-based, count
// of them): they erase the rubber band and free the points on every path.
void sePolySelectVertices(VertexList* vertices, InputPoint* points, int count);
void sePolySelectTriangles(InputPoint* points, int count);
void sePolySelectTins(InputPoint* points, int count);
void sePolySelectSolids(InputPoint* points, int count);
void sePolySelectXSections(InputPoint* points, int count);
void sePolySelectScatterSets(ScatterSetList* list, InputPoint* points, int count);

// The line from the press point to the release; every triangle of the
// active TIN that it crosses is toggled once.
void seLineSelectTriangles(int px, int py);
