// Helpers shared by the mesh module's source files.
#pragma once

#include "data/mesh/mesh.h"

// Raises the program-wide elevation-rebuild flag.
void meiRaiseDataSetsChanged();
