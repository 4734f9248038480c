// Deleting one node of the 2D mesh with the hole it leaves filled again.
#pragma once

struct MeshNode;

// Deletes one 2D mesh node and its elements and fills the hole; false when
// the fill stopped (the rest of the hole stays open, the mesh valid). The
// elements that go are erased and those made drawn through meEditHooks
// (work/mesh/edit/merge_split.h).
bool meiDeleteNodeAndRefill(MeshNode* node);
