// Feature Objects > Redistribute Vertices...: the vertices of the selected
// arcs replaced by evenly spaced new ones (work/map/topology/redistribute.h).
#pragma once

// The command: the dialog, then every selected arc of the current coverage;
// the arcs end deselected and the graphics window is redrawn.
void feRedistributeVertices();
// Dialog 216 with the statistics of the selected arcs' segments; true for
// OK. With no arc selected a Warning and false.
bool feRedistributeVerticesDialog();
