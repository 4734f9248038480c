/*
 * Holds the shared mesh option records, which start from their member defaults.
 */
#include "data/mesh/mesh_options.h"

Mesh2DEditOptions mesh2DOptions;
Mesh2DDisplayOptions mesh2DDisplay;
Mesh3DOptions mesh3DOptions;
Mesh3DDisplayOptions mesh3DDisplay;
std::int32_t elementDisplayMethod = 1;
