// New TINs made from the active 2D scatter set, the 2D grid and the 2D mesh.
// Each runs the TIN Attributes dialog first (the new TIN becomes active with
// the typed name and the current material) and returns false when it was
// cancelled; the mesh conversion also when memory ran out. The TIN is then
// filled by work/tin/tin_convert.h.
#pragma once

bool tnConvertScatterToTin();
// Cell centres of the 2D grid (cell-centred grids).
bool tnConvertGridCellsToTin();
// Nodes of the 2D grid (mesh-centred grids).
bool tnConvertGridNodesToTin();
// Corner nodes and elements of the 2D mesh, taken as they are.
bool tnConvert2DMeshtoTin();
