// The cursor read-out of the edit strip: the world point under the mouse
// and, over a TIN or a 2D mesh in plan view, the elevation and the active
// data set's value there, with the id of the element or selected node.
#pragma once

// Fills row 1 (and the free value field) for the cursor pixel (x, y); a
// call at the pixel of the previous call does nothing.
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
