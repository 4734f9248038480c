// Where one straight segment of an observation arc crosses the element
// edges of the 2D mesh or the grid lines of the 2D grid, in order from its
// start: the points along which a profile of computed values is taken.
#pragma once

#include <vector>

#include "foundation/types.h"

struct Element;

// The element of the 2D mesh holding the world point (x, y); null outside.
Element* obiFind2DMeshElement(double x, double y);

// The segment's entry into the mesh (or its start inside it), each edge
// crossing in turn, and its end when that lies in the mesh. The walk takes
// at most as many steps as the mesh has elements; the element across a
// crossed edge is the one sharing that edge's two nodes.
void obiWalkSegmentThroughMesh(Mpoint3 start, Mpoint3 end, std::vector<Mpoint3>& out);
// The same through the grid lines of the 2D grid, in its own (rotated)
// frame. A segment through a grid node gives that point twice (once per
// line); each index only advances, so the walk always ends.
void obiWalkSegmentThroughGrid(Mpoint3 start, Mpoint3 end, std::vector<Mpoint3>& out);
