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
