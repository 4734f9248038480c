// Menu commands that work on, or make, a vertex or triangle selection: on
// the Modify TIN menu, locking vertices and selecting the thin triangles
// along the boundary; on the Scatter Points menus, activating points and
// finding one by its id.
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

// Sets the active flag of every selected vertex to 1 (or 0), then empties
// the vertex selection.
void seActivateSelectedVertices();
void seInactivateSelectedVertices();
// Empties every selection, asks for an id and selects the first point of the
// current scatter module's active set that has it, switching to the point
// selection tool.
void seFindScatterPointById();
