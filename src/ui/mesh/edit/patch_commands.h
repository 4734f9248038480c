// The Build Mesh commands that fill a region bounded by selected 2D mesh
// nodes with a structured patch of new elements.
#pragma once

// "&Rectangular Patch": four sides between two picked corners.
void mpBuildRectangularElementPatch();
// "Triangular &Patch": three sides of N / 3 + 1 nodes from one picked corner.
void mpBuildTriangularElementPatch();
// Drops midside nodes from the 2D node selection (their markers erased)
// and counts the rest into mpNodeCount.
void mpiCountPatchNodes();
// Registers the patch builder's drawing.
void mpConnectElementPatches();
