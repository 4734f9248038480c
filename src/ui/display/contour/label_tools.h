// Contour labels placed and removed by hand with the label tools.
#pragma once

#include "toolkit/input/interactive_input.h"

struct ContourLabel;
struct ElementList;

// A label by hand on the current TIN at a screen point, dragged into place
// while the button is held; beeps off the TIN.
void cnPlaceTinContourLabel(InputPoint point);
// Removes the newest label whose text box holds the pixel (beeps when none).
bool cnDeleteContourLabelAt(ContourLabel** list, int x, int y);
void cnDeleteTinContourLabel(int x, int y);
// The same on the 2D grid, in plan, front or side view.
void cnPlaceGridContourLabel(InputPoint point);
void cnDeleteGridContourLabel(int x, int y);
// A label by hand on the element list at a screen point (plan view), drawn
// at once; beeps off the mesh.
void mcPlaceMeshContourLabel(ElementList* list, InputPoint point);
void mcDeleteMeshContourLabel(ElementList* list, int x, int y);
