// What the scene asks of the boreholes: their drawing, their part of the
// scene's extents, whether sample data exist, and the range and name of
// the samples' colour legend.
#pragma once

struct VwExtentsWalk;

// The holes' part of the extents walk: with stratigraphy shown, four points
// around each contact of each visible hole (half the larger width times 5
// away in x and y); with sample points or lines shown, every sample point.
// True when boreholes exist and anything of them is shown.
bool bhWalkBoreholeExtents(VwExtentsWalk* walk);
// True while sample data sets exist.
bool bhSampleDataExist();
// The range of the only (or active) sample data set and its name; false
// when there is none.
bool bhSampleLegendData(double* minimum, double* maximum, char* title, int titleSize);

// Fills the boreholes' slot of the scene, their step of the extents walk
// and the samples' colour legend (app/wiring.cpp).
void bhConnectScene();
