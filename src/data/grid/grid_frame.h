// The grid frame: a box placed over the map before a grid is created.
#pragma once

#include "data/map/drawing/line_attributes.h"
#include "platform/types.h"

struct GridFrame {
    BYTE selected = 0;
    LineAttributes line{laGridFrame, 13, 1, 2};
    BYTE shown = 1;
    double originX = 0.0, originY = 0.0, originZ = 0.0;
    double lengthX = 0.0, lengthY = 0.0, height = 0.0;
    double angle = 0.0;  // degrees about z, counter-clockwise
    BYTE handles = 0;
};

// The one frame, or null.
extern GridFrame* gridFrame;
// Frees the frame; none afterwards.
void gdDeleteGridFrame();

// Handle codes of the frame: 0-3 base corners, 4-7 base edge midpoints (plan
// view) or top edge midpoints (front and side views), 8-11 bottom edge
// midpoints, the inside and the rotation handle.
constexpr int kGridFrameInside = 1995;
constexpr int kGridFrameRotation = 2002;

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
