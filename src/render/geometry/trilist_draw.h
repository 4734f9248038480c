// Drawing a triangle list as a wire frame, with the edges hidden by the
// triangles' own kinds, and, given an angle, the edges between nearly
// coplanar faces removed while silhouette edges stay; and the culling
// flags of the TIN, grid and mesh records.
#pragma once

struct TriList;

// Draws every edge and segment of the list in the current line style, in
// palette colour `color` (-1 keeps the current colour). An angle above
// 1e-6 degrees removes the edges between faces whose normals differ by
// less than the angle, but keeps every edge between a face turned towards
// the viewer and one turned away. False for a null list or when the
// Escape key stopped the drawing (after the triangle in progress).
bool dpDrawTriList(TriList* list, int color, double angle);
// Every triangle's back-face flag from the current view: 1 when its face
// normal, turned into view space, has a z of 0 or more.
void dpMarkBackFacingTriangles(TriList* list);
// The edges of triangle `index` that the drawing draws, bit e for edge e
// (vertex e to vertex e + 1); angle removal with the cosine limit when
// useAngle is set, reading the back-face flags as they stand. Segments and
// ignored kinds give 0.
int dpiTriListEdges(const TriList* list, int index, double cosLimit, bool useAngle);

// Recomputes the on-screen flags of every kind that keeps them (TIN
// vertices and triangles, grid nodes and cells, mesh nodes and elements,
// through their steps in rdObjectHooks) when the view window or z range changed
// since the last call; nothing otherwise.
void vwRefreshProjectionCache();
// Marks everything shown as if it were inside the window (the interactive
// rotation redraws the whole scene while the view turns).
void vwMarkAllOnScreen();
