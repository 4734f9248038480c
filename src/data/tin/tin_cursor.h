// Following the cursor beyond the edge of a TIN: across a hole or a notch
// the walk from the last triangle stops at the edge, though the point may
// lie on the triangulation again on the far side.
#pragma once

#include <functional>

struct Tin;
struct TinTriangle;

// Where the cursor is next, in world x and y: false when an event waits,
// which ends the tracking. The caller shows the point and waits for the
// cursor to move.
using TnCursorFollow = std::function<bool(double* x, double* y)>;

// Starting at (*x, *y): the vertex nearest in plan (a scan of the vertex
// list: the TIN keeps no point index) and the triangles around it are
// tested; when one holds the point, *triangle is it and *outside 0, with
// *x, *y the point it holds. Else the next cursor point is taken from
// `follow` and tested the same way, until `follow` says an event waits
// (*outside 1, *triangle untouched).
void tnTrackCursorOutsideHull(const Tin* tin, double* x, double* y, const TnCursorFollow& follow,
                              TinTriangle** triangle, int* outside);
