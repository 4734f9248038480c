// The drawing as triangle lists for the ray tracer and the overlays, with
// its texts as strokes of the stroke font; the lists themselves are
// data/map/dxf/dxf_trilists.h's.
#pragma once

#include "data/map/dxf/dxf_trilists.h"

// dxBuildTrilists with the texts drawn by the stroke font.
int dxCreateTrilists(TriList* surfaces[20], TriList* segments[20]);
// The strokes of a text placed by the inserts above, or null.
TriList* dxiTextStrokes(const DxfText* t, const double* offset, const Mtx4x4 m, double heightScale);
