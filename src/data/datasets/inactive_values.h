// The key values that make data set values inactive: one list for the
// whole program, empty at start, emptied when the 3D grid is deleted; and
// the rewrite of a data set with the activity flags they give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern std::vector<double> fnInactiveValues;
// 1 "Create or modify" flags from the key values, 0 "Delete" them.
extern int fnInactiveFlagsMode;
// Set while the active step carries flags or key values were stored.
extern std::uint8_t fnInactiveFlagsExist;

// Empties the list and gives its memory back.
void fnClearInactiveValues();

// The key values typed in the rows of the flags dialog: a filled row must
// start with no blank and read as a number ("5abc" reads as 5). False with
// the 0-based index of the first bad row; empty rows are passed over.
bool fniParseInactiveValueRows(const std::vector<std::string>& rows, std::vector<double>* values, int* badRow);

// Rewrites the current object's (2D scatter set, 3D grid, 3D scatter set)
// active scalar data set with flags from the key values, for the active
// step or every step. The rewritten data set becomes the list's active one.
void fniApplyInactiveFlags(int valueCount, int cellCount, bool allTimeSteps);
// What the 3D grid shows of its cells from the key values and the active
// step of its active scalar data set, with that step's range; no file
// changes, and the cells' own activity stays.
void fnFlagInactiveGridCells();
