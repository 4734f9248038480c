// Drawing the drawing objects into the graphics window: all of them when
// the scene is drawn, the selected ones while they are dragged, and in the
// background colour to erase them. Arrow heads and oval outlines are built
// here each time and never stored. While the scene is exported to DXF,
// segments and texts drawn here are written to the file too.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct LineAttributes;
struct MapLineVertex;
struct MapShape;
struct MapText;
struct TriList;

// Sets the current drawing colour and pen from any record that begins with
// LineAttributes (drawing objects, the grid frame) and returns its kind.
std::int32_t mwApplyLineAttributes(const LineAttributes* attributes);
template <class T>
std::int32_t mwApplyLineAttributes(const T* object) {
    return mwApplyLineAttributes(&object->line);
}

// Tip T then the six corners B1..B6 of the base hexagon, world points.
struct MwArrowHead {
    double p[7][3];
};

void mwDrawMapLines(BYTE* abort, BYTE erase);
void mwDrawSelectedMapLines(BYTE* abort, BYTE erase, BYTE markers, BYTE rubberBand);
void mwDrawMapShapes(BYTE* abort, BYTE erase);
void mwDrawSelectedMapShapes(BYTE erase, BYTE markers, BYTE rubberBand);
void mwDrawMapTexts(BYTE* abort, BYTE erase);
void mwDrawSelectedMapTexts(BYTE erase);
void mwDrawTextFill(const MapText* text);
// One shape in its own attributes, as a new one is shown.
void mwDrawMapShape(const MapShape* shape);

// The caller gives room for both heads; each that the type asks for and
// that has a direction is filled, the others come back null.
void mwComputeArrowHeads(const MapLineVertex* first, int count, MwArrowHead** endHead, MwArrowHead** beginHead,
                         int arrowType, int arrowWidth, int arrowLength);
void mwDrawArrowHead(const MwArrowHead* head);

// 73 points of the ellipse (u + a cos t, v + b sin t, w); null after the
// out-of-memory report. The caller frees it with soFreeTriList.
TriList* mwCreateEllipseTrilist(double u, double a, double v, double b, double w);
// The ellipse of an oval in the current view, in world points.
TriList* mwCreateShapeEllipse(const MapShape* shape);
void mwDrawTrilistPolyline(const TriList* list);

// The scene drawer's entry: kind 0 shapes, 1 lines, 2 texts.
bool mwMapObjectsShown(int kind);
void mwDrawMapObjects(int kind, BYTE* abort);

// The scene walk's steps: each returns whether objects of its kind exist
// and takes them into the walk only when told to enter (shapes of a hidden
// kind stay out).
struct VwExtentsWalk;
bool mwWalkMapLineExtents(VwExtentsWalk* walk, bool enter);
bool mwWalkMapShapeExtents(VwExtentsWalk* walk, bool enter);
bool mwWalkMapTextExtents(VwExtentsWalk* walk, bool enter);
