/*
 * Defines the template for new materials, starting from its struct's member defaults, and the
 * legend flag, initially off.
 */
#include "data/datasets/material_options.h"

MaterialProperties mlDefaultMaterial;
BYTE mlDisplayMaterialLegend = 0;
