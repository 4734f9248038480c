// The boreholes in the rendered pictures: each interval of a hole's
// stratigraphy a cylinder in its material's colour, closed at the hole's
// top and bottom.
#pragma once

struct Borehole;
struct CylinderPrimitive;

// The cylinder of the interval from contact `index` to the next one of a
// hole of `pairs` intervals: the start point the upper contact, the end
// point the lower, closed at the start for the first interval and at the
// end for the last.
void bhStratigraphyCylinder(const Borehole* hole, int index, int pairs, CylinderPrimitive* out);

// Fills the boreholes' group of the rendered pictures.
void bhConnectShading();
