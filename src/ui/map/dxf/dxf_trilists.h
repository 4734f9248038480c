// The drawing as triangle lists for the ray tracer and the overlays: its
// surfaces and segments by colour, texts as strokes of the stroke font.
#pragma once

#include "data/map/dxf/dxf.h"

struct TriList;

// The lists of every shown entity, and their elements' count: 0 when there
// is nothing to draw (every layer hidden, points without thickness), the
// lists made all the same. -1 after a failure that was reported, with the
// lists freed and null. The caller frees the lists whatever the count.
int dxCreateTrilists(TriList* surfaces[20], TriList* segments[20]);
void dxFreeTrilists(TriList* surfaces[20], TriList* segments[20]);
// Room for that many more points and elements; false after the
// out-of-memory report.
bool dxiCheckTrilistSize(TriList* list, int points, int elements, int* pointCapacity, int* elementCapacity);
// The strokes of a text placed by the inserts above, or null.
TriList* dxiTextStrokes(const DxfText* t, const double* offset, const Mtx4x4 m, double heightScale);
