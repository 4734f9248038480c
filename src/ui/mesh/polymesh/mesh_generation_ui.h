// The mesh generator's part of the 2D mesh interface: the Relax Elements
// dialog and command, and what the generator draws and locates through
// myMeshHooks.
#pragma once

#include "work/mesh/polymesh/polymesh.h"

// Fills myMeshHooks and the map's feMeshHooks.
void myConnectMeshGeneration();

// "Map -> 2D Mesh" (dialog 243): the size bias (scroll bar and edit), the
// merge into quadrilaterals and its angle, the drawing of the meshing
// process. Cancel puts the settings back and answers false.
bool myMapToMeshDialog();
void myConnectMapToMesh();

// "Relax Elements" (dialog 160): the iteration count and the two check
// boxes, greyed unless `enableChecks`. OK relaxes at once and answers true;
// Cancel puts the settings back and answers false.
bool mdRelaxDialog(bool enableChecks);
// Modify Mesh > Relax: the interior nodes of the selected elements (or of
// all) move; the boundary and material lists are rebuilt and the scene
// redrawn.
void mdRelaxMesh();

// Each record of a list as a line in palette colour 9.
void myDrawPolystructLines(const struct Polystruct* list);
