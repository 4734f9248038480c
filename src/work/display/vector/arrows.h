// Vector arrows as geometry: the triangle list of arrows for the values of
// a vector data set, one arrow per shown value point.
//
// A 2D arrow lies flat in the horizontal plane (7 vertices, 3 triangles); a
// 3D arrow has a stem turned towards the viewer and a six-sided pyramid
// head (11 vertices, 8 triangles). Every vertex carries the magnitude of its
// vector in vertScalars; the normal array has one normal per vertex (plus
// the face normals appended after them).
#pragma once

#include "data/display/vector_options.h"
#include "platform/types.h"

struct TriList;

// Vertices and triangles of one arrow of each form.
constexpr int kArrow2DVertices = 7, kArrow2DTriangles = 3;
constexpr int kArrow3DVertices = 11, kArrow3DTriangles = 8;

// ---- Building ------------------------------------------------------------------------------

// Appends arrows of the current form for count items (vectors: three floats
// each; positions: three doubles each) to the list. False after the
// out-of-memory report, with the list's arrays freed.
BYTE ariCreateArrowTrilist(int count, TriList* list, const float* vectors, const double* positions);
// One arrow's vertices and normals (three doubles each: 7 for the 2D form,
// 11 for the 3D form) at position for vector; false when the vector gives
// no arrow. They read the options and viewDirection of vectorOptions.
BYTE ariMake2DArrow(const double* position, const float* vector, double* vertices, double* normals);
BYTE ariMake3DArrow(const double* position, const float* vector, double* vertices, double* normals);
