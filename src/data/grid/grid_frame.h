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
// The angle the rotation handle gives for a point (dx, dy) from the origin;
// the angle stays when either is 0.
double gdiGridFrameRotationAngle(double dx, double dy, double angle);
// The frame's own axes (from corner 0, unturned) of a world point.
void gdiGridFrameAxes(const GridFrame& frame, const double w[3], double* u, double* v);
// A corner (0-3) or edge (4-7) of the frame dragged in the plan view to (u,
// v) in its axes: the new rectangle (u0, v0, u1, v1); false while the point
// is past the fixed side.
bool gdiDragGridFrameRectangle(const GridFrame& frame, int code, double u, double v, double rect[4]);
// The frame moved and sized to a rectangle in its own axes.
void gdiPlaceGridFrameRectangle(GridFrame* frame, const double rect[4]);
