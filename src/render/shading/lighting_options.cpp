/*
 * Defines the starting light, a unit-length direction, with its ambient share and algorithm.
 */
#include "render/shading/lighting_options.h"

double lightVector[3] = {0.577350269, -0.577350269, -0.577350269};
double ambientLight = 0.3;
std::int32_t shadingAlgorithm = 2;
