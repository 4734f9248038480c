// The key values that make data set values inactive: one list for the
// whole program, empty at start, emptied when the 3D grid is deleted.
#pragma once

#include <vector>

extern std::vector<double> fnInactiveValues;

// Empties the list and gives its memory back.
void fnClearInactiveValues();
