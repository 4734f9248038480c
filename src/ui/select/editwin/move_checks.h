// The edit strip's guard of moving a TIN vertex or a 2D mesh node: its z
// limits and the neighbours it keeps of the current node, over the
// geometric tests of work/select/editwin/move_checks.h.
#pragma once

#include "work/select/editwin/move_checks.h"

// True when the vertex may not go to (x, y, z): z outside the edit strip's
// limits, or an incident triangle whose clockwise area would fall below ten
// times the geometric tolerance.
bool ewiVertexMoveInvalid(const TinVertex* vertex, double x, double y, double z);
// True when the 2D mesh node may go to (x, y, z) with the neighbours the
// edit strip keeps of it (ewi2DMeshNodeMoveKeepsElements).
bool ewi2DMeshNodeMoveValid(MeshNode* node, double x, double y, double z);
