// New 2D mesh nodes between two nodes, and the node nearest a plan point.
#pragma once

struct MeshNode;
struct NodeList;

// The node of the list nearest (x, y) in plan, whatever its z; null for an
// empty list.
MeshNode* meFindNearestNodeInPlan(const NodeList* list, double x, double y);
// The string intervals of the mesh editing options between a and b: a new
// node at each inner step, its z and value interpolated, skipped with a
// Warning where a node already is (when the options check), inserted into
// the triangulation when they say so, and drawn through meEditHooks.
void meInterpolateNodesBetween(const MeshNode* a, const MeshNode* b);
