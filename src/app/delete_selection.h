// Deleting the selection (the Delete and Backspace keys and Edit > Delete)
// and storing pending elevation edits.
//
// The selection decides what goes: of the first kind in a fixed priority
// that has a selection, then the drawing objects, particle starting
// locations and canal reaches that are selected. The object subsystems do
// the deleting; each fills its rows of gsDeleteHooks when it is connected.
// A kind whose row is empty counts as nothing selected.
#pragma once

#include "platform/types.h"
#include "ui/common/delete_hooks.h"

// Set when vertices, nodes or grid nodes were moved and their elevation
// data sets are out of date.
extern BYTE pendingElevationEdits;

void gsDeleteSelection();
// Rebuilds the elevation data sets of every object whose elevations were
// edited. Callers test pendingElevationEdits first and clear it after.
void gsUpdateElevationDataSets();
// pendingElevationEdits tested, stored and cleared in one step.
void gsiStorePendingElevationEdits();
// The kind gsDeleteSelection would delete now, or -1 when nothing
// deletable is selected.
int gsDeletePriorityKind();
// Something of the kind is selected (a GsDeleteKind), whatever the module;
// the TIN, borehole, solid and scatter set selections are the shell's own
// when their rows do not answer.
bool gsKindHasSelection(int kind);
// The same for an extra (a GsDeleteExtra).
bool gsExtraHasSelection(int extra);
