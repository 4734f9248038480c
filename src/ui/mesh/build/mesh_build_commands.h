// The commands that build the 2D or 3D mesh from a TIN, a grid, a scatter
// set or two surfaces, Tesselate, and the TINs made from the 2D mesh and
// from the 2D scatter set, each with the questions around it.
#pragma once

#include <cstdint>

// "3D Mesh Building": the number of layers (at least 1; a smaller count is
// refused and the dialog stays open) and the current material, which
// "Change Material" sets through the Materials Editor. *cancelled is 0
// only after OK.
void bmiGetMeshLayerOptions(std::int32_t* layerCount, std::uint8_t* cancelled);
// The 2D mesh extruded between two surfaces into the 3D mesh: mode 1 the
// two selected TINs (the one whose icon lies higher on top), mode 0 the
// top and bottom contacts of the selected borehole region and its
// matching regions. *cancelled is cleared once the layer dialog is
// accepted.
void bmBuildLayered3DMesh(int mode, std::uint8_t* cancelled);

void bmTinTo2DMeshCommand();
void bmFillBetweenTinsCommand();
void bmRegionsTo3DMeshCommand();
void bmTesselateCommand();
void bmMeshToTinCommand();
void bmGridTo2DMeshCommand();
void bmGridTo3DMeshCommand();
void bmScatterToTinCommand();
void bmScatterToMeshNodesCommand(bool is3D);
