// The activity the active data sets give a grid's cells, apart from the
// cells' own.
#include "data/grid/grid.h"

void gdClearCellValueFlags(GridHeader* grid) {
    std::vector<std::uint8_t>().swap(grid->scalarCellFlags);
    std::vector<std::uint8_t>().swap(grid->vectorCellFlags);
}
