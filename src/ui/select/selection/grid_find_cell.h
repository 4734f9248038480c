// Find Cell of the Grids menus: a cell (cell-centred grid) or node
// (mesh-centred grid) found by its id or by its indices, with 0 standing
// for every value of an index, and selected.
#pragma once

#include <string>
#include <vector>

// 1 for the 2D grid, 0 for the 3D grid.
void seFindCellDialog(int is2D);
// The ids of the records whose indices match I, J (and K in 3D), 0 matching
// any value; ni, nj, nk are the record counts along I, J, K. K outermost,
// then J, then I.
std::vector<int> seiListGridIds(bool is2D, int ni, int nj, int nk, int i, int j, int k);
// The ids sorted, runs of four or more as first-last, cut to fit the pixel
// width (measure: the width of a text; null for the toolkit's font 2).
std::string seiFormatIdRanges(std::vector<int> ids, int width, int (*measure)(const char* text) = nullptr);
