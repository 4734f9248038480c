/*
 * Holds the ray-trace options in one global object.
 */
#include "render/raytrace_options.h"

RayTraceOptions rayTraceOptions;
