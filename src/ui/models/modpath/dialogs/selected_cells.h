// The selected 3D grid cells the particle-tracking cell dialogs work on.
#pragma once

#include <vector>

struct GridCell;

struct SelectedModelCells {
    std::vector<GridCell*> cells;  // in id order
};

// Takes the selected cells of the 3D grid; with `withValues` only those
// carrying both flow and particle-tracking values. None (nothing selected,
// or nodes of a mesh-centred grid): a beep and the warning that a cell must
// be selected first, and false.
bool mpiTakeSelectedCells(SelectedModelCells* out, bool withValues);
