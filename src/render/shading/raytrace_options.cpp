/*
 * Defines the single shared ray tracer settings object, starting from RtSettings' defaults.
 */
#include "render/shading/raytrace_options.h"

RtSettings rtSettings;
