// The canal reach creation tool: a node string clicked along the mesh
// boundary, joined edge by edge, that becomes a reach when it is finished.
#pragma once

#include "data/models/femwater/canals/canal_network.h"

struct MeshNode;

// The string being drawn; it outlives one click when the user leaves the
// tool's loop for a palette button that keeps it.
extern ReachNodeString fwReachToolString;

// The tool's click: 1 when nothing was created (refused or abandoned), 0
// when a reach was made or the string is still in progress.
int fwCreateReachFromClicks(int x, int y);
// Drops the string without making anything (its markers go with the next
// redraw).
void fwAbandonReachString();
