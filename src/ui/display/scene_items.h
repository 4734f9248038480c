// What the scene drawers of the object subsystems share: the colour ramp of
// contours and data colours, the range of the shown data, the start of an
// object's contours, its vector arrows and its contour labels as items of
// a pass (render/scene/scene_hooks.h). Also the display subsystem's own
// part of the scene: the iso-surfaces, the contour and vector colour
// legends and the value range of the colour ramp, which
// dpConnectDisplayScene registers.
#pragma once

#include "platform/types.h"

struct DpScenePass;
struct TriList;

// Loads the user's colour ramp when any contour or data-colour display is
// on; nothing otherwise.
void dpPrepareContourRamp();
// The range of the active scalar data (maximum -1e37 and minimum 1e37 when
// there is none).
void dpSceneScalarRange(double* maximum, double* minimum);
// The grid's and mesh's own contour drawer: colour fill, or linear
// contours without labels; otherwise their contours go through a
// temporary TIN.
bool dpOwnContourDrawer();
// The start of an object's contours: their layer, the legend flag and the
// range of the shown data.
void dpBeginSceneContours(DpScenePass* pass, double* maximum, double* minimum);
// Contour labels (a ContourLabel list, or null) drawn until Escape.
void dpDrawSceneContourLabels(void* labels, BYTE* interrupt);
// The vector arrows of an object: solid, one pixel wide, in its colour.
void dpDrawSceneArrows(DpScenePass* pass, bool shown, TriList* list, int color);
// The contour labels of an object, last of its items.
void dpDrawSceneLabelsItem(DpScenePass* pass, bool shown, void* labels);

// Fills the iso-surfaces' slot and extents step, the contour and vector
// colour legends and the value range of the colour ramp (app/wiring.cpp).
void dpConnectDisplayScene();
