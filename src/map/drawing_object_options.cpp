/*
 * Defines the shared templates and switches; each kind starts out drawn.
 */
#include "map/drawing_object_options.h"

MapLine mapLineTemplate;
MapShape mapShapeTemplate;
MapText mapTextTemplate;
BYTE mapLineDisplay = 1;
BYTE mapRectDisplay = 1;
BYTE mapOvalDisplay = 1;
BYTE mapTextDisplay = 1;
