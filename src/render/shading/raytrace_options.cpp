#include "render/shading/raytrace_options.h"

RayTraceOptions rayTraceOptions;
