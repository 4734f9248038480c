// The FEMWATER boundary conditions of the 3D mesh: the condition records
// of boundary nodes, boundary faces and wells, the well list, and the
// deletion of the conditions of the selection or of the whole model.
#pragma once

#include "data/models/femwater/femwater_records.h"

struct Mesh;

// The well list is the 3D mesh's; this names it where the model code
// speaks of it.
extern FemwaterWell*& fwWells;

// A new condition: type 0, constant 0.0; null after the out-of-memory
// report naming `owner`.
FemwaterBC* fwNewBC(const char* owner);
// Frees the condition and sets the caller's pointer to none.
void fwFreeBC(FemwaterBC*& condition);
// A new well at the head of fwWells: selected 0, on no node, without
// conditions; null after the out-of-memory report ("fwNewWell").
FemwaterWell* fwNewWell();
// Unlinks the well from fwWells and frees it with its conditions.
void fwFreeWell(FemwaterWell* well);

// Removes the conditions of the selected boundary nodes and faces and
// deletes the selected wells; every selection flag touched is cleared.
// The series the conditions used stay in their lists.
void fwDeleteSelectedBCs();
// Frees every condition of the boundary lists and every well: the part of
// deleting the model that concerns the mesh.
void fwFreeAllBCs();
// Frees every condition of the boundary nodes, faces and wells whose series
// the XY Series Editor marked deleted (before the series themselves go);
// the number freed.
int fwDropConditionsOfDeletedSeries();
