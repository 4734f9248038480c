// The four drawing tools of the map palette (text 69, rectangle 70, oval
// 71, line 72) and the reshaping of a rectangle or oval by its handles.
#pragma once

#include "platform/types.h"

struct MapLineVertex;
struct MapShape;

constexpr int mwMaxLinePoints = 1000;

void mwAddMapLine(int x, int y);
// Runs the polyline input from the press point; the new chain (last point
// first) or null when aborted, with its vertex count.
MapLineVertex* mwiCreateMapLine(int maximum, int* count, int x, int y);
// Tool 70 makes a rectangle, 71 an oval.
void mwAddMapShape(int x, int y, int tool);
void mwAddMapText(int x, int y);

void mwResizeShapeByCorner(double x, double y, double z, MapShape* shape, BYTE keepSquare);
void mwResizeShapeByEdge(double x, double y, double z, MapShape* shape);

// The tool dispatcher's entry for tools 69 to 72.
void mwDrawingToolClick(int tool, int x, int y);
