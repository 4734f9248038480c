// The activity the active data sets give a grid's cells, apart from the
// cells' own.
#include "data/grid/grid.h"

bool gdCellFlaggedOff(const GridHeader& grid, int index, bool vector) {
    const std::vector<std::uint8_t>& flags = vector ? grid.vectorCellFlags : grid.scalarCellFlags;
    return index >= 0 && static_cast<std::size_t>(index) < flags.size() && !flags[static_cast<std::size_t>(index)];
}

bool gdCellShowsScalars(const GridHeader& grid, const GridCell* cell) {
    return cell && cell->active && !gdCellFlaggedOff(grid, cell->id - 1, false);
}

bool gdCellShowsVectors(const GridHeader& grid, const GridCell* cell) {
    return cell && cell->active && !gdCellFlaggedOff(grid, cell->id - 1, true);
}

void gdClearCellValueFlags(GridHeader* grid) {
    std::vector<std::uint8_t>().swap(grid->scalarCellFlags);
    std::vector<std::uint8_t>().swap(grid->vectorCellFlags);
}
