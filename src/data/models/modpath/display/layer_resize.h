// Reshaping the 3D grid's layers for display to the elevations of the
// flow model: the layer data's rectangular grid, or the mean elevations of
// the cells.
#pragma once

// k = 0: the mean top elevation of layer 1 over all its cells; k >= 1: the
// mean thickness (top minus bottom) of layer k over its cells whose
// thickness is not negative, 0 when there is none. Cells without flow
// values are passed over.
double mpiGetLayerMeanValue(int k);
// Sets the grid's layer boundaries: from IGRID 1's bottom elevation of
// layer 1 and the aquifer thicknesses, else from the mean values above;
// the lowest boundary becomes the grid's origin elevation. False, grid
// untouched, when there is no 3D grid or layer data.
bool mpiResizeLayersForDisplay();
