// Selecting the map's drawing objects with Select Drawing Objects: line
// vertices, lines, rectangles and ovals, and texts are picked by click,
// taken by a rubber-band box or toggled by the selection polygon. Their
// selections are the records' selected bytes.
#pragma once

#include "platform/types.h"

struct InputPoint;
struct MapLine;
struct MapLineVertex;
struct MapShape;
struct MapText;

// Unselect every record of a kind; unless keepMarkers, each marker is
// flipped off first.
void seClearSelectedMapLineVertices(int keepMarkers);
void seClearSelectedMapLines(int keepMarkers);
void seClearSelectedMapShapes(int keepMarkers);
void seClearSelectedMapTexts(int keepMarkers);
void seClearAllDrawingObjectSelections(int keepMarkers);

// Pickers; found is 0 when nothing was picked.
// The line vertex nearest the click within 8 pixels, with its line.
void seiFindClosestMapLineVertex(int px, int py, MapLineVertex** vertex, BYTE* found, MapLine** line);
// The first line with a segment whose 10-pixel band holds the click.
void seiFindMapLineAtPoint(int px, int py, MapLine** line, BYTE* found);
// A rectangle or oval whose outline, widened by 3 pixels, holds the click:
// the last selected such one, else the last.
void seiFindMapShapeAtPoint(int px, int py, MapShape** shape, BYTE* found);
// The corner or side midpoint of a rectangle or oval nearest the click
// within 8 pixels: its world point, and corner 1 for a corner, 0 for a
// midpoint.
void seiFindClosestMapShapeHandle(int px, int py, MapShape** shape, double point[3], BYTE* found, BYTE* corner);
// The first text whose box holds the click.
void seiFindMapTextAtPoint(int px, int py, MapText** text, BYTE* found);

// Clicks: notFound is 1 when nothing was picked (nothing changes); a pick
// unselects the kinds that cannot share the selection with it and toggles
// the picked object with its marker.
void seClickSelectMapLineVertex(int px, int py, BYTE* notFound);
void seClickSelectMapLine(int px, int py, BYTE* notFound);
void seClickSelectMapShapeByHandle(int px, int py, BYTE* notFound);
void seClickSelectMapShape(int px, int py, BYTE* notFound);
void seClickSelectMapText(int px, int py, MapText** text, BYTE* notFound);
// The rubber-band box from the press point selects the shown texts,
// shapes with a corner inside and lines with a vertex inside.
void seBoxSelectDrawingObjects(int px, int py);
// The selection polygon (1-based points, freed here) toggles the texts,
// the shapes whose corners 2 and 4 lie inside, and the lines whose every
// vertex lies inside; the line vertices are unselected.
void sePolySelectDrawingObjects(InputPoint* points, int count);
