// Helpers shared by the mesh module's source files.
#pragma once

#include "mesh/mesh.h"

// Names an empty entry of meHooks on stderr, once per run and entry.
void meiNoteEmptyHook(const char* name);
// Raises the program-wide elevation-rebuild flag.
void meiRaiseDataSetsChanged();
