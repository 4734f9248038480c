// Selection tests, Select All, drawing order, the depth sort, the pick box
// of a line segment, the display options and the Drawing Objects menu.
#pragma once

#include "platform/types.h"

struct Mpoint2;

// True when an object (or vertex) is selected; `more` is set when two are.
bool mwCheckLinesSelected(BYTE* more);
bool mwCheckShapesSelected(BYTE* more);
bool mwCheckTextsSelected(BYTE* more);
bool mwCheckLineVerticesSelected(BYTE* more);

void mwSelectAllMapObjects();

// Each moves the first selected object of one list (lines before shapes
// before texts) and requests a redraw.
void mwMoveToFront();
void mwMoveToBack();
void mwShuffleUp();
void mwShuffleDown();

// List 0 lines, 1 shapes, 2 texts: farthest first.
void mwSortMapObjects(int list);
// -1, 0 or 1 by the depth -(n . P) of each object's reference point; the
// kind of `a` decides which record type both are.
int mwiCompareObjectDepth(const void* a, const void* b, int list);

// The segment widened by 10 pixels on each side, as four corners.
void mwGetSegmentPickBox(int x1, int y1, int x2, int y2, int* xs, int* ys);

// Dialog 251; true after OK.
bool mwDisplayOptionsDialog();

// The sixth menu of the map module.
constexpr int kDrawingObjectsMenu = 5;
void mwUpdateDrawingObjectsMenu();
