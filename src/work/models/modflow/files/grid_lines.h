// Grid-line spacings of the 3D grid as the model files give them: widths
// along an index direction laid one after another, and the flip of the
// directions whose index runs against their world axis. The transport
// model's reader uses them too.
#pragma once

// Line n of the world axis that index direction `direction` (0 i, 1 j, 2 k)
// runs along becomes line n - 1 plus `width`. Returns n; 0 (nothing
// changed) when the grid has no line n or n is below 1.
int mfSetCellWidth(int direction, int n, double width);
// For i, then j: when the direction's axis code is negative, its world
// axis gets lines from 0.0 with the old spacings in reverse order, so that
// cell 1 lies at the axis's far end. k is never flipped. Counts beyond the
// axis's lines flip nothing.
void mfFlipNegativeAxes(int countI, int countJ);
