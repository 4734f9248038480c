// Placing the grid frame on the screen: its corners and handles in screen
// positions, the handle under the cursor, a new frame's values, its drawing
// and the "Grid Frame" dialog. The frame record and its world geometry are
// the data tier's (data/grid/grid_frame.h).
#pragma once

#include "data/grid/grid_frame.h"
#include "platform/types.h"

// The same on the screen, rounded to the nearest pixel; the rotation handle
// only while the handles flag is set.
void gdiGetGridFrameScreenPoints(POINT points[9]);
// The handle within 8 pixels of the screen point (the nearest), or the
// inside; false when nothing was hit.
bool gdiFindGridFrameHandle(int x, int y, int* code);
// A new frame's values: over the active coverage's points when it has
// them, else over the middle two thirds of the view's world window.
GridFrame gdiNewGridFrameValues();
// Draws the frame (and its handles while they are on) in the graphics
// window; erase draws it in the background colour.
void gdDrawGridFrame(int erase);
// Feature Objects > Grid Frame: the "Grid Frame" dialog (window 227).
void gdGridFrameDialog();
