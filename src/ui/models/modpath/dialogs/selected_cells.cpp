/*
 * Turns the current grid selection into the caller's list of cells, passing over null entries and,
 * on request, cells that lack model values. An empty result ends in a beep and a warning, so a
 * true return means at least one cell.
 */
#include "ui/models/modpath/dialogs/selected_cells.h"

#include <cstdlib>
#include <new>

#include "data/grid/grid.h"
#include "ui/select/selection/grid_selection.h"
#include "foundation/messages.h"

bool mpiTakeSelectedCells(SelectedModelCells* out, bool withValues) {
    out->cells.clear();
    GridCell** cells = nullptr;
    GridNode** nodes = nullptr;
    const int count = seGetSelectedGridCells(&cells, &nodes);
    std::free(nodes);
    bool memory = true;
    try {
        for (int n = 0; cells && n < count; ++n) {
            GridCell* c = cells[n];
            if (!c) continue;
            if (withValues && !(c->modelData && c->modelData->modflowValues && c->modelData->particleValues)) continue;
            out->cells.push_back(c);
        }
    } catch (const std::bad_alloc&) {
        memory = false;
    }
    // Reached after a failed push_back too, since the catch only records it.
    std::free(cells);
    if (!memory) {
        out->cells.clear();
        gnOutOfMemory("mpiTakeSelectedCells");
        return false;
    }
    if (out->cells.empty()) {
        tkBeep();
        gnMessage(mkWarning, "Must first select a cell(s) to assign attributes");
        return false;
    }
    return true;
}
