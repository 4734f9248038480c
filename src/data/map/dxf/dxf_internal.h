// What the DXF module's sources share among themselves.
#pragma once

#include "data/map/dxf/dxf.h"

template <class R>
void dxiFreeRecord(R* r) {
    delete r;
}
// A polyline goes with its vertices.
void dxiFreeRecord(DxfPolyline* p);
void dxiFreeLists(DxfLists* lists);
// Makes the drawing, or empties its lists. False when it cannot be made.
bool dxiInitDXFDrawing();
void dxiFreeLineTypes();
// Room for `more` layers beyond the count (exactly) / growing in steps.
bool dxiReserveLayers(int more);
bool dxiGrowLayers(int more);
// The flags byte of a polyline from its group 70 value.
BYTE dxiPolylineFlags(int value);
// The RGB of a DXF colour number; realHue gives the hues of 10 to 249 by
// real division, as the drawing does, else by whole tens, as the stored
// palette colours do.
void dxiDXFColorToRgb(int n, bool realHue, double rgb[3]);
