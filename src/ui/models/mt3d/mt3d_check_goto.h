// The MT3D checker's go-to: the cell or layer a finding is about selected.
#pragma once

struct CheckerError;

// A cell finding selects its cell with the Select Cells tool, a layer
// finding its layer with the Select k tool, both in the 3D grid module; 1
// when it did. Findings of no cell or layer, headings, no record and a cell
// or layer the grid no longer has: nothing, 0.
int gnGoToMt3dError(const CheckerError* record);
