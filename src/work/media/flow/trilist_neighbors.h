// The shared-edge links between the triangles of a display triangle list,
// through which flow-trace particles pass from triangle to triangle and
// the wire-frame drawing finds the faces beside an edge.
#pragma once

struct TriList;

// Sets every triangle's three links (index + 1 of the triangle across the
// edge, 0 for none): neighbor[0] across corners 0-1, [1] across 1-2, [2]
// across 2-0. Only triangles of kinds 0 to 3 take part. Where more than
// two triangles share an edge, each later one is linked to the first one
// met, and the first one ends linked to the last. Out of memory: reported,
// and the links stay as far as they were set.
void flGetTrilistNeighbors(TriList* list);
