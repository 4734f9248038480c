/*
 * Holds the drawing grid options, starting from their member defaults.
 */
#include "render/scene/drawing_grid_options.h"

DrawingGridOptions drawingGrid;
