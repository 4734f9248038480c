// The particle-tracking model's layer data: per layer, the confining bed
// code, the array controls of the zone codes and the two porosities, the
// aquifer thickness and the thickness of the confining bed beneath.
#pragma once

#include <cstdint>
#include <vector>

#include "data/models/modflow/modflow_values.h"

struct ModpathLayerData {
    std::int32_t igrid = 0;  // 0 layers from the flow model's elevations, 1 true rectangular grid
    std::vector<std::int32_t> bedCodes;
    // Three per layer: [3k] zone codes (integer), [3k+1] aquifer porosity,
    // [3k+2] confining-bed porosity (real).
    std::vector<ArrayControl> arrays;
    double bottomElevation = 0.0;
    std::vector<double> aquiferThickness;
    std::vector<double> confiningThickness;
};

// Null while the particle-tracking model has no layer data.
extern ModpathLayerData* mpLayerData;

// Frees the layer data and nulls the pointer.
void mpiFreeLayerData();
