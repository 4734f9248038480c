// Placing the grid frame on the screen: its corners and handles in world
// and screen positions, the handle under the cursor, the rotation handle's
// angle, a new frame's values, its drawing and the "Grid Frame" dialog. The
// frame record is the data tier's (data/grid/grid_frame.h).
#pragma once

#include "data/grid/grid_frame.h"
#include "platform/types.h"

// World positions of the eight corners (0-3 the base counter-clockwise from
// the origin, 4-7 above them) and the rotation handle (8).
void gdiGetGridFrameWorldPoints(const GridFrame& frame, double points[9][3]);
// The same on the screen, rounded to the nearest pixel; the rotation handle
// only while the handles flag is set.
void gdiGetGridFrameScreenPoints(POINT points[9]);
// The handle within 8 pixels of the screen point (the nearest), or the
// inside; false when nothing was hit.
bool gdiFindGridFrameHandle(int x, int y, int* code);
// The angle the rotation handle gives for a point (dx, dy) from the origin;
// the angle stays when either is 0.
double gdiGridFrameRotationAngle(double dx, double dy, double angle);
// A new frame's values: over the active coverage's points when it has
// them, else over the middle two thirds of the view's world window.
GridFrame gdiNewGridFrameValues();
// Draws the frame (and its handles while they are on) in the graphics
// window; erase draws it in the background colour.
void gdDrawGridFrame(int erase);
// Feature Objects > Grid Frame: the "Grid Frame" dialog (window 227).
void gdGridFrameDialog();
