// Display options of the 2D and 3D scatter point sets and the map
// interpolation flag.
#pragma once

#include "platform/types.h"
#include "foundation/display_style.h"

struct ScatterDisplayOptions {
    BYTE displayPointSymbols = 1;
    BYTE displayPointSymbolsLegend = 0;
    DisplayStyle pointNumbers;
    DisplayStyle scalarValues;
    DisplayStyle inactivePoints;
};

extern ScatterDisplayOptions scatter2DDisplay;
extern ScatterDisplayOptions scatter3DDisplay;
// Interpolation from scatter points to TINs, meshes and grids maps.
extern BYTE mapInterpolation;
