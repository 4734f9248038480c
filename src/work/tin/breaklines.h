// Breaklines forced into a TIN: each segment of a vertex string made an
// edge of the triangulation by the method of tinOptions.breaklineMethod.
// The triangles that change are erased and drawn again through tnDrawHooks
// (data/tin/triangulate.h) as they change; without the hooks nothing is drawn.
#pragma once

#include <cstdint>

struct TinVertexCell;
struct TriangleList;
struct VertexList;

// The breakline method in use, 0 to 2 (anything else counts as 0).
int bkiMethod();
// Forces the string's segments into the triangles by the method in use; a
// method that adds vertices puts them in the list and in the string. *error
// is set (after one Stop) when a segment could not be forced.
void bkProcessBreakline(VertexList* vertices, TriangleList* triangles, TinVertexCell* string,
                        std::uint8_t* error);
// Method 1: the edges a segment crosses swapped until it is an edge.
void bkProcessBreaklineBySwapping(VertexList* vertices, TriangleList* triangles, TinVertexCell* string,
                                  std::uint8_t* error);
// Method 2: the edges a segment crosses split at the crossing points.
void bkProcessBreaklineBySplitting(VertexList* vertices, TriangleList* triangles, TinVertexCell* string,
                                   std::uint8_t* error);
// Method 0: vertices projected onto each segment from the points within its
// circle, until every piece is an edge.
void bkiProcessBreaklineByProjectingPoints(VertexList* vertices, TriangleList* triangles, TinVertexCell* string);
// Puts into the string every vertex that lies on one of its segments, so
// that the swaps meet no vertex in a segment's way; *error when a segment's
// path through the triangles cannot be followed.
void bkPreProcessBreaklineForSwapping(TinVertexCell* string, std::uint8_t* error);
