// The templates that new drawing objects copy their attributes from, and
// whether each kind is drawn.
#pragma once

#include "map/drawing_object.h"
#include "platform/types.h"

extern MapLine mapLineTemplate;
extern MapShape mapShapeTemplate;
extern MapText mapTextTemplate;
extern BYTE mapLineDisplay;
extern BYTE mapRectDisplay;
extern BYTE mapOvalDisplay;
extern BYTE mapTextDisplay;
