// Polygon files: one or more closed polygons of 3D points, each a "POLY n"
// line and n lines of x, y, z. The last point is not a copy of the first.
#pragma once

#include "foundation/types.h"

// Reads every polygon of the file into the current map coverage, each as
// one closed arc (a node at both ends, the other points its vertices) and
// the polygon it bounds. The whole file is read and checked before
// anything is made.
void daReadPolygonFile(const char* path);

// Asks for a file name and writes one polygon of count points. True when
// nothing was written (no points, or the user cancelled).
bool daWritePolygonFile(const Mpoint3* points, int count);
