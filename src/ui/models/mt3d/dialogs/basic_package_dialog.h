// The basic transport package dialog: the entry to every transport model on
// the 3D grid. It creates (New), imports and exports the basic package,
// chooses MT3D or RT3D, and opens the stress-period, packages, output
// control, layer array and species dialogs.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The layer the dialog shows (from 1), kept between openings.
extern std::int32_t mtCurrentLayer;

// Runs dialog 169. *nothingChanged is true only when the dialog ended with
// Cancel and no import replaced the grid; otherwise the caller reframes the
// view and redraws.
void mtMt3dBasicPackageDialog(BYTE* nothingChanged);

// Binds the layer field's limits, the layer-type radio group to the entry
// of `layer` in layerTypes (after copying every layer record's type into
// it), the model-kind radio group, the layer buttons and the species list.
void mtiShowBasicLayer(int layerCount, std::int32_t* layerTypes, int layer);
// The arrows by the layer and the layer count; Unconfined and HTOP... only
// on layer 1.
void mtiEnableLayerButtons(int layer, int layerCount);
