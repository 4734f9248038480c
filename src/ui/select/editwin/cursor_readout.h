// The cursor read-out of the edit strip: the world point under the mouse
// and, over a TIN or a 2D mesh in plan view, the elevation and the active
// data set's value there, with the id of the element or selected node.
#pragma once

// Fills row 1 (and the free value field) for the cursor pixel (x, y); a
// call at the pixel of the previous call does nothing. With searchOutside,
// a cursor in plan view beyond the reach of the walk over the TIN or the
// 2D mesh (outside it, or across a hole or a notch) is followed in the
// message pump until it is over a triangle or element again or an event
// waits.
void ewTrackCursor(bool searchOutside, int x, int y);
// "%d   " of the id in field 40 (fields 38 and 40 enabled); null shows
// "###" greyed.
void ewShowPickedId(const int* id);
// The i, j, k fields, each with its number or its placeholder greyed.
void ewShowCellIndices(int i, int j, int k, bool iKnown, bool jKnown, bool kKnown);
// Forgets the last pixel, so that the next call computes again (a new
// scene under the same cursor).
void ewForgetCursorPixel();

// The look-up of the read-out without writing any field, for measuring:
// true when (wx, wy) lies on the active TIN (2D mesh), with z and the value
// there.
bool ewiTinValueAt(double wx, double wy, double* z, double* value);
bool ewiMeshValueAt(double wx, double wy, double* z, double* value, int* elementId);

struct GridCell;
// A grid cell's value in its grid's active data set; false (nothing to
// show) without a data set, for a value the file flags inactive, or one
// the file does not hold or cannot give: that is no news to the user at
// every mouse move, so nothing is said.
bool ewiGridCellDataSetValue(bool twoD, const GridCell* cell, double* value);
// The layer-contour source (1 MODFLOW, 2 MODPATH, 3 MT3D) while the 3D
// grid's layer contours are shown, else 0; and the value an active cell
// has for it.
int ewiLayerContourSource();
bool ewiLayerContourValue(int source, const GridCell* cell, double* value);
