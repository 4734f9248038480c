// Commands of the Modify TIN menu that work on, or make, a vertex or
// triangle selection of the active TIN: locking vertices and selecting the
// thin triangles along the boundary.
#pragma once

// Locks or unlocks the selected vertices, or every vertex of the active TIN
// when none is selected. When both states occur the user picks one (or
// cancels and nothing changes).
void seLockUnlockVertices();
// Asks the minimum L1 / (L2 + L3) for Select Boundary Triangles.
void seLengthRatioDialog();
// Selects, from each boundary edge inward, the triangles whose ratio of that
// edge to the other two reaches the minimum. Beeps without an active TIN
// holding triangles.
void seSelectBoundaryTriangles();
