// Drawing the boreholes in the scene with the program's own 2D calls: each
// interval between two contacts as a segment of a cylinder whose width
// follows the view depth (ellipses in plan view, lines when asked), holes
// and intervals painted back to front, then the samples, a small plot of
// the active sample data per hole, the water table mark and the name.
//
// Every draw stores each contact's screen point and width: the selection
// tools pick with the rectangles below and redraw single contacts, regions
// and holes with the same routines.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "platform/types.h"

struct Borehole;
struct BoreholeContact;
struct Material;

// The view depths of the last full draw: smallest, largest, difference.
extern double depthMin, depthMax, depthRange;
// The outline of one interval in pixels (43 of the 50 points are used).
extern Mpoint2 outlinePoints[50];
extern int outlinePointCount;

// The whole drawing; called once per redraw by the scene. While the scene
// is exported to DXF every hole is also written as cylinders.
void bhDrawBoreholes();
// Redraw one contact's two intervals, a region (the interval below the
// contact and its neighbours), or a hole; erase draws in the background
// colour. They reuse the depths of the last full draw.
void bhRedrawContact(BoreholeContact* contact, bool erase);
void bhRedrawRegion(BoreholeContact* contact, bool erase);
void bhRedrawBorehole(Borehole* borehole, bool erase);

// The box of a contact's ellipse of width w at (x, y), and the box of a
// hole (or region) from (x1, y1) to (x2, y2) of width w.
RECT bhGetContactEllipseRect(int x, int y, int w);
RECT bhGetBoreholeScreenRect(int x1, int y1, int x2, int y2, int w);

// ---- Pieces of the drawing, for the tests and the redraws ----------------------------------------
// Orders boreholeList by ascending viewDepth (ties keep their order).
void bhiSortBoreholes();
void bhiProjectContact(BoreholeContact* contact);
void bhiDrawBorehole(Borehole* borehole, bool erase);
// a carries the cap; the material is that of the upper contact.
void bhiDrawBoreholeInterval(BoreholeContact* a, BoreholeContact* b, const Material* material, bool erase);
void bhiBuildIntervalOutline(const BoreholeContact* a, const BoreholeContact* b, const RECT& ra, const RECT& rb,
                             bool above);
// The ramp position (0..1) of a sample value under the colour range, made
// the current colour.
double bhiSetSampleRampColor(double value);
// The colour range of the samples: the specified range, or the range of the
// only (or active) sample data set. False when there is none.
bool bhiSampleColorRange(double* minimum, double* maximum);
// The marks beside a hole: the plot of its samples against elevation (not
// in plan view), the water table symbol and the name.
void bhiDrawSampleDataPlot(const Borehole* borehole, bool erase);
void bhiDrawWaterTable(const Borehole* borehole, bool erase);
void bhiDrawHoleName(const Borehole* borehole, bool erase);
