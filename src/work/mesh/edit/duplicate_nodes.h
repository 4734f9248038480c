// Mesh nodes that coincide within a tolerance.
#pragma once

struct NodeList;

// Counts the nodes of the list that coincide with an earlier one within
// the tolerance (in plan when plan is set, else in 3D) and, with remove,
// deletes them: the newest node of each coincident group stays. -1 after
// the out-of-memory report.
int meFindDuplicateNodesIn(NodeList* nodes, bool plan, double tolerance, bool remove);
