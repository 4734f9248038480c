/*
 * Defines drawingGrid, one shared DrawingGridOptions object with static lifetime.
 */
#include "render/drawing_grid_options.h"

DrawingGridOptions drawingGrid;
