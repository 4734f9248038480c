// The drawing of FEMWATER conditions and of the canal network on the 3D
// mesh: the canal reaches with their flow arrows, pumping links and ids,
// the node string of the reach creation tool, the symbol legend, and the
// symbol primitive the 3D mesh display draws conditions with.
#pragma once

#include "platform/types.h"

struct CanalReach;
struct DisplayStyle;

// The scene's canal item: the creation tool's node string, then, while
// canals are shown, edges, pumping links and ids (ids also to DXF).
void fwDrawCanals();
// The reach's polyline, start node, vertices, end node, in the current
// style; with flow directions each segment gets an arrow of width w.
void fwDrawReach(const CanalReach* reach);
// Two triangles two thirds along the screen segment P→Q, pointing
// downstream, for a line w pixels wide.
void fwiDrawFlowArrow(double px, double py, double qx, double qy, int width);

// One condition symbol at a world point in the style (and to DXF while an
// export runs).
void fwDrawBCSymbolAt(double x, double y, double z, const DisplayStyle* style);

// Pumping links whose target is gone are skipped while drawing; after the
// redraw one Stop message names them, once until the set of missing
// targets changes.
void fwReportPumpingLinkFaults();

// The symbol legend: whether it has something to show, the texts of its
// entries and title (for the legend column's width) and its drawing at the
// legend cursor, which moves up past what was drawn.
bool fwBCLegendShown();
void fwBCLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context);
void fwDrawBCLegend(int x, int* y);

// FEMWATER > BC Display Opts: cancelled 0 after OK, 1 after Cancel.
void fwBCDisplayOptionsDialog(BYTE* cancelled);
