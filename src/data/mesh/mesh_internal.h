// Helpers shared by the mesh module's source files.
#pragma once

#include <cstdint>
#include <vector>

#include "data/mesh/mesh.h"

// Raises the program-wide elevation-rebuild flag.
void meiRaiseDataSetsChanged();

// The display lists of the 3D mesh's zones, as bdBuildAllMeshboundaryTrilists
// builds them; with openFaces, also each element's faces without a
// neighbour (bit f for face f), one mask per element in list order, for the
// boundary list built right after: for the first elements only when the
// list holds more than its count says, none when memory for them runs out.
int bdiBuildAllMeshboundaryTrilists(std::vector<std::uint8_t>* openFaces);

// The boundary node and face lists as bdBuildMeshboundaryList builds them,
// taking the faces without a neighbour from masks made on the unchanged
// mesh, element by element in list order; past the masks (or with none)
// the neighbours are found here.
void bdiBuildMeshboundaryList(BoundaryNode** nodes, BoundaryFace** faces, int keepLinks, int removedBefore,
                              const std::vector<std::uint8_t>* openFaces);
