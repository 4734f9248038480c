#include "datasets/material_options.h"

MaterialProperties mlDefaultMaterial;
MaterialProperties* (*mlCurrentMaterialProperties)() = nullptr;
BYTE mlDisplayMaterialLegend = 0;
