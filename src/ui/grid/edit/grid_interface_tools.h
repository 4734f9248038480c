// The grid interface tools: inserting a row, column or layer interface where
// the user clicks. The edits of the grid are the data tier's
// (data/grid/edit/grid_interfaces.h).
#pragma once

// The insert tools: the click at screen (x, y) picks the cell and the place
// of the new line or plane.
void geInsert2DGridRowInterface(int x, int y);
void geInsert2DGridColumnInterface(int x, int y);
void geInsert3DGridRowInterface(int x, int y);
void geInsert3DGridColumnInterface(int x, int y);
void geInsert3DGridLayerInterface(int x, int y);
