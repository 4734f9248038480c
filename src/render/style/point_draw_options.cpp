/*
 * Holds the point marker size, 2 until something assigns it.
 */
#include "render/style/point_draw_options.h"

std::int32_t mapPointSize = 2;
