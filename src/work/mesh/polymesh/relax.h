// Relaxation of the 2D mesh: each pass moves every movable node, in list
// order, to a weighted mean of the centroids of its elements, where an
// element that is large for the target size pulls harder; a move that
// inverts or flattens an element is halved back, and the edges round a moved
// node are swapped back to the Delaunay property at once. Also the simpler
// area-weighted smoothing of the adaptive mesher.
//
// A node moves only while its relax field is set; midside nodes never do
// (they follow their edges). Boundary and locked nodes are left bit for bit.
#pragma once

#include <cstdint>

#include "foundation/types.h"

struct MeshNode;

// The Relax Elements settings: program variables, not in the settings file.
struct RelaxSettings {
    std::int32_t iterations = 3;
    std::uint8_t interpolateZ = 0;
    std::uint8_t preserveMaterialBoundary = 1;
};
extern RelaxSettings mdRelaxSettings;

// Set at a run's first size; the border loops are then the run's.
extern std::uint8_t mdBorderComputed;

// Sets the relax field of every node of the 2D mesh: movable when the
// nodes are not locked (Lock All Nodes), and the node is a corner node with
// elements, off the boundary, all its elements in the relaxed set (the
// selected elements, or all) and, with `preserveMaterial`, of one material.
// The elements' mark tells the set. Returns the count of movable nodes.
int mdiMarkMovableNodes(bool selectedOnly, bool preserveMaterial);
// False after the Stop message when a node of the relaxed set has a
// coordinate that is not a number.
bool mdiRelaxCoordinatesFinite();

// The passes (the iteration count setting; none for a count of 0 or less),
// then every centroid again. With `progress` a bar shows the passes and
// Escape ends them after the current node. Every step reads the mesh the
// step before left, so the passes run on the calling thread alone.
void mdiRelaxNodes(int interpolate, int display, bool progress = false);
void mdiSmoothNodesByArea(int iterations, int interpolate);
// The weighted mean of the element centroids; false (the node stays) when
// the weights sum to nothing or to no number.
bool mdiRelocatePoint(MeshNode* node, Mpoint3* position);
double mdiGetElementSizeWeight(double x, double y);
// The z of the mesh surface at the position, through the walk from each of
// the node's elements; false when no walk reaches it.
bool mdiLocateAndInterpolateZ(MeshNode* node, Mpoint3* position);
// Swaps the edges of the node's elements until they are Delaunay.
void mdiUpdateLocalTriangleTopology(MeshNode* node, int display);
