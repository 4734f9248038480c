// The selection of the 2D and 3D grids: the selected byte of each cell
// (cell-centred grid) or node (mesh-centred grid), set by id, click, box,
// polygon, Select All and the I, J and K tools; the pickers of a cell or
// node under the cursor; and the node lists of the Move Boundary tools.
#pragma once

#include <cstdint>

#include "ui/select/selection/selection_lists.h"

struct GridCell;
struct GridNode;
struct InputPoint;
struct ScreenRect;

// Inactive records may be selected while the grid shows its inactive cells.
bool seIs2DGridRecordSelectable(std::uint8_t shown, std::uint8_t active);
bool seIs3DGridRecordSelectable(std::uint8_t shown, std::uint8_t active);

// ---- By id, clear, getters ------------------------------------------------------------

// The 1-based cell id (cell-centred grid) or node id: nothing unless the
// record is selectable; selected with its marker, or, with toggle, taken
// out again.
void seSelect2DGridCellById(int id, int toggle);
void seSelect3DGridCellByIndex(int id, int toggle);
void seClearSelected2DGridCells();
void seClearSelected3DGridCells(int keepMarkers);
bool seGetFirstSelected2DGridCell(GridCell** cell, GridNode** node);
bool seGetFirstSelected3DGridCell(GridCell** cell, GridNode** node);
// The count and a new array (id order) of the selected records of the
// grid's kind; the other out argument is null. Null and 0 when none.
int seGetSelected2DGridCells(GridCell*** cells, GridNode*** nodes);
int seGetSelectedGridCells(GridCell*** cells, GridNode*** nodes);

// ---- Picks ----------------------------------------------------------------------------

void seClickSelect2DGridCell(int px, int py);
void seClickSelect3DGridCell(int px, int py);
void seBoxSelect2DGridCells(int px, int py);
void seBoxSelect3DGridCells(int px, int py);
// What a 3D box takes once its rectangle is known.
void seiBoxSelect3DGridCells(const ScreenRect& r);
void sePolySelect2DGridCells(InputPoint* points, int count);
void sePolySelect3DGridCells(InputPoint* points, int count);
void seSelectAll2DGridCells();
void seSelectAll3DGridCells();

// The selectable 2D cell under the click; false when none.
bool seFind2DGridCellAtPoint(int px, int py, GridCell** cell);
// The 2D node nearest the click within 150 squared pixels.
bool seFind2DGridNodeAtPoint(int px, int py, GridNode** node);
// The 3D cell under the click and the face hit: axis 0, 1, 2 for a face
// normal to the grid's x, y or z direction, and its coordinate.
bool seFind3DGridCellAtPoint(int px, int py, GridCell** cell, int* faceAxis, double* faceCoordinate);
bool seFind3DGridNodeAtPoint(int px, int py, GridNode** node, int* faceAxis, double* faceCoordinate);
// Bisection of v among n + 1 ascending lines; true (outside) when v lies
// beyond them. A value on an inner line falls into the interval below it.
bool seiBracketGridCoordinate(double v, const double* lines, int n, int* upper, int* lower);

// ---- Node lists of the Move Boundary tools ----------------------------------------------

extern SelectionList se2DGridNodeSelection;
extern SelectionList se3DGridNodeSelection;
void seFreeGridNodeSelection(SelectionList* list, int keepMarkers, int module);
void seiInsertGridNodeIntoSelecteds(SelectionList* list, GridNode* node, int toggle, int module);
void seClickSelectGridNode(int px, int py);

// ---- Whole grids ----------------------------------------------------------------------

// Both grids' records and node lists, markers kept or flipped off.
void seClearAllGridSelections(int keepMarkers);
// The selection of the grid of the module (7 or 10) dropped without
// markers, before that grid goes.
void seClearGridSelections(int module);

// ---- I, J and K lines -------------------------------------------------------------------

void seClickSelect2DGridSameI(int px, int py);
void seClickSelect2DGridSameJ(int px, int py);
void seBoxSelect2DGridSameI(int px, int py);
void seBoxSelect2DGridSameJ(int px, int py);
void sePolySelect2DGridSameI(InputPoint* points, int count);
void sePolySelect2DGridSameJ(InputPoint* points, int count);
void seLineSelect2DGridSameI(int px, int py);
void seLineSelect2DGridSameJ(int px, int py);
void seLineSelect2DGridCells(int px, int py);
// Every record of the line through the record toggled: applying a line
// twice unselects it.
void seiSelect2DGridCellLine(GridCell* cell, int sameJ);
void seiSelect2DGridNodeLine(GridNode* node, int sameJ);
// The slab (component 0 I, 1 J, 2 K) through the cell or node, unless that
// is null or already selected; in ortho mode cut to the slice.
void seSelect3DGridSameComponent(GridCell* cell, GridNode* node, int component);
void seClickSelect3DGridSameComponent(int px, int py, int component);
void seBoxSelect3DGridSameComponent(int px, int py, int component);
void sePolySelect3DGridSameComponent(InputPoint* points, int count, int component);
