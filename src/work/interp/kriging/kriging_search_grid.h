// The kriging search grid: the bounds of the points it covers and its
// blocks along each axis (krigingSettings.searchGrid).
#pragma once

// The bounds of the active points of the module's active scatter set (z 0
// in 2D), and their diagonal.
void ikiScatterBounds(bool is2D, double bounds[6]);
double ikiScatterDiagonal(bool is2D);
// Sets origins, block sizes and counts of the search grid from the bounds
// (widened in place); a mode flag of 1 keeps the axis's count, 0 its size.
void ikiSetSearchGrid(const int modes[3], double bounds[6]);
