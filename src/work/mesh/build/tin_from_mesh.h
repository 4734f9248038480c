// A TIN whose triangles follow the 2D mesh and whose elevations come from
// scattered data points (borehole contacts or water tables) by natural
// neighbour interpolation.
#pragma once

#include <vector>

#include "foundation/types.h"

struct Tin;
struct Mesh;

// The mesh's corner nodes become vertices of the TIN (midside nodes are
// left out; the locked flag cleared) and its elements triangles on their
// corners: 3 nodes (1, 2, 3); 6 nodes (1, 3, 5); 4 nodes (1, 2, 3) and
// (1, 3, 4); 8 nodes (1, 3, 5) and (1, 5, 7). The triangles are turned
// clockwise as a whole when the newest one is not. False when a triangle
// cannot be made (after the out-of-memory report naming
// bmMakeTinFrom2DMesh when memory ran out).
bool bmiFillTinFromMesh(Tin* tin, const Mesh& mesh);

// Every vertex of the TIN that is not locked takes the natural neighbour
// value (constant nodal functions) of the points (x, y and z as the value)
// at its x and y. The points are triangulated on their own; the
// interpolation settings are put back on every way out. False when the
// interpolation cannot be set up over the points (too few, or all in a line).
bool bmiInterpolateTinFromPoints(Tin* tin, const std::vector<Mpoint3>& points);
