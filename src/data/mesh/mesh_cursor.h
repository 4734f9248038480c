// Following the cursor beyond the edge of the 2D mesh: across a hole or a
// notch the walk from the last sub-triangle stops at the boundary, though
// the point may lie on the mesh again on the far side.
#pragma once

#include <functional>

#include "data/mesh/mesh.h"

// Where the cursor is next, in world x and y: false when an event waits,
// which ends the tracking.
using MeCursorFollow = std::function<bool(double* x, double* y)>;

// Starting at (*x, *y): the node nearest in plan (a scan of the node list)
// and the elements that use it are tested; when one holds the point,
// *subTriangle is its sub-triangle there and *outside 0, with *x, *y the
// point it holds. Else the next cursor point is taken from `follow`, until
// `follow` says an event waits (*outside 1, *subTriangle untouched).
void meTrackCursorOutsideMesh(const NodeList* nodes, double* x, double* y, const MeCursorFollow& follow,
                              SubTriangle* subTriangle, int* outside);
