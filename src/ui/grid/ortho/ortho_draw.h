// Drawing the ortho slice of the 3D grid in the scene.
#pragma once

// Draws the runs (draw set), each in its cell's material colour or the
// inactive-cell colour, and/or recomputes the extents; false when Escape
// stopped it.
bool orDrawOrthoSlice(int draw);
