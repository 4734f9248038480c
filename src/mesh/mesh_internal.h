// Helpers shared by the mesh module's source files.
#pragma once

#include "mesh/mesh.h"

// Names an empty entry of meHooks on stderr, once per run and entry.
void meiNoteEmptyHook(const char* name);
// The header of a data set list emptied (no first, active or mapped data
// set, count 0, no value cache).
void meiClearDataSetList(DataSetList* list);
// Every data set of the list deleted and the header emptied; named on
// stderr when data sets exist and the data sets are not connected.
void meiDeleteAllDataSets(DataSetList* list);
// Raises the program-wide elevation-rebuild flag.
void meiRaiseDataSetsChanged();
