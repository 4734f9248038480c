// What the scene asks of the scatter sets.
#pragma once

struct VwExtentsWalk;

// Every point of every shown 2D (0) or 3D (1) set into the walk; true when
// a set had points.
bool scWalkScatterExtents(VwExtentsWalk* walk, int is3D);
// The range and name of the active data set of the module's active set;
// false when there is none.
bool scScatterActiveRange(int module, double* minimum, double* maximum, const char** title);
// The symbol legend of the shown sets at the legend cursor: the 3D block,
// then the 2D block; y drops by what was drawn.
void scDrawScatterSymbolLegend(int x, int* y);

// Fills the scatter sets' slots of the scene, their steps of the extents
// walk, their symbol legend and their colour legends (app/wiring.cpp).
void scConnectScene();
