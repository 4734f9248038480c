// The particle-tracking layer data: each layer's confining bed code, the
// grid kind with, for a true rectangular grid, layer 1's bottom and the
// layers' thicknesses, and the layer-array dialogs of the per-cell values
// and the flow model's elevations.
#pragma once

// Runs the dialog on copies of the layer data; nothing without layer data.
void mpLayerDataDialog();
