// Lighting and shading options.
#pragma once

#include <cstdint>

// Direction of the light.
extern double lightVector[3];
// Fraction of ambient light, 0 to 1.
extern double ambientLight;
// Shading algorithm of the scene renderer (0 to 4).
extern std::int32_t shadingAlgorithm;
