// The triangle of a TIN under the graphics window's cursor.
#pragma once

#include <cstdint>

#include "data/tin/tin.h"

// The point under the cursor goes to *x, *y (and to the edit strip's
// coordinates); *triangle is the triangle holding it, *notFound 0, or
// *notFound 1 when no triangle holds it.
void inPickTriangleUnderCursor(VertexList points, TriangleList triangles, TinTriangle** triangle, double* x,
                               double* y, std::uint8_t* notFound);
