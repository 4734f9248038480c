// Breaklines of the 2D mesh: the segments of node strings forced into its
// corner edges. Existing nodes lying on a segment join its string,
// quadrilaterals a segment crosses are split, and the diagonals crossing
// each segment are swapped until the segment is an edge. What changes is
// drawn through meEditHooks (work/mesh/edit/merge_split.h) when draw is set.
#pragma once

#include <vector>

struct MeshNode;

// Chains of mesh nodes, each a string in its order.
using MeNodeStrings = std::vector<std::vector<MeshNode*>>;

// Forces the strings' segments in, string by string: with checkBoundary a
// node first goes where a string crosses the mesh boundary, with project
// the nodes near a segment are projected onto it (z from the mesh with
// zFromMesh, else along the segment). The strings take the nodes put in;
// origins, when given, gets per string the place each node had in the
// string as handed in, -1 for a node put in. True when done (a warning
// when there is no string), false when a step failed (the mesh valid).
bool meForceBreaklines(MeNodeStrings& strings, int project, int zFromMesh, int draw, int checkBoundary,
                       std::vector<std::vector<int>>* origins = nullptr);
