// Inside 2D natural neighbour interpolation: the pieces its tests reach.
#pragma once

#include "data/tin/tin.h"

// The cell of an interior vertex whose circumcentres all lie in the window:
// the circumcentre polygon around it from start.
double nbiClosedThiessenArea(TinVertex* v, TinTriangle* start);
// The cell cut to the window.
double nbiNormsThiessonArea(TinVertex* v);
// Nodal functions of one vertex (false after the Stop message).
bool nbiGradient2D(TinVertex* v, VertexList* points);
bool nbiQuadratic2D(TinVertex* v, VertexList* points);
// The gradient from the weighted sums Sxx, Sxy, Syy, Sxz, Syz.
bool nbiSolveGradient(TinVertex* v, const double s[5]);
// Insertion mode works out the point's insertion on the triangulation as it
// stands (on, the default) or always through temporary triangles (off): the
// values are the same to the bit.
void nbiSetInsertionInPlace(bool on);
// The evaluations since the last set-up that took the in-place way.
long nbiInsertionsInPlace();
