// The DXF drawing as triangle lists for the ray tracer and the overlays:
// its surfaces and segments by colour, texts as strokes made by the caller
// (the interface's stroke font, ui/map/dxf/dxf_trilists.h).
#pragma once

#include "data/map/dxf/dxf.h"

struct TriList;

// The strokes of a text placed by the inserts above it, or null.
using DxTextStrokes = TriList* (*)(const DxfText* t, const double* offset, const Mtx4x4 m, double heightScale);

// The lists of every shown entity, and their elements' count: 0 when there
// is nothing to draw (every layer hidden, points without thickness), the
// lists made all the same. -1 after a failure that was reported, with the
// lists freed and null. The caller frees the lists whatever the count.
// Texts go in as the strokes textStrokes makes (none without it).
int dxBuildTrilists(TriList* surfaces[20], TriList* segments[20], DxTextStrokes textStrokes);
void dxFreeTrilists(TriList* surfaces[20], TriList* segments[20]);
// Room for that many more points and elements; false after the
// out-of-memory report.
bool dxiCheckTrilistSize(TriList* list, int points, int elements, int* pointCapacity, int* elementCapacity);
