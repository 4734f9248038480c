// Carrying the hiding, showing and activity of nodes of a mesh-centred grid
// to the cells around them, and back to the nodes left without a cell.
#include "data/grid/grid.h"
#include "data/grid/grid_internal.h"

using namespace gdi;

namespace {

enum class Flag { shown, active };

std::uint8_t& flagOf(GridCell* c, Flag f) { return f == Flag::shown ? c->shown : c->active; }
std::uint8_t& flagOf(GridNode* n, Flag f) { return f == Flag::shown ? n->shown : n->active; }

// Writes the 1-based ids of the cells around a node into ids and returns how many there are.
// Callers read just that many entries, and subtract 1 to index g.cells.
int cellsAround(bool is3D, int id, int ids[8]) {
    return is3D ? gdGet3DGridNodeCells(id, ids) : gdGet2DGridNodeCells(id, ids);
}

// Touches cell flags only. With checkCorners the corner nodes' own active flags are read, so a
// node must be marked active before its cells are, or the cells around it are all skipped.
void setCells(bool is3D, int nodeId, Flag f, std::uint8_t value, bool checkCorners) {
    GridHeader& g = header(is3D);
    if (!g.cells || !g.nodes) return;
    int ids[8];
    const int count = cellsAround(is3D, nodeId, ids);
    for (int c = 0; c < count; ++c) {
        // A cell with an inactive corner stays inactive.
        if (checkCorners && (is3D ? gdIs3DGridCellNodeInactive(ids[c]) : gdIs2DGridCellNodeInactive(ids[c])))
            continue;
        flagOf(g.cells[ids[c] - 1], f) = value;
    }
}

// Visits the corners of the cells around the node and clears the flag of a corner when no cell
// around that corner still carries it. The cells must be updated first: a corner that touches one
// cell still shown stays shown. Neighbouring cells share corners, so some are tested twice, with
// the same outcome because no cell changes here.
void clearOrphans(bool is3D, int nodeId, Flag f) {
    GridHeader& g = header(is3D);
    if (!g.cells || !g.nodes) return;
    int cells[8];
    const int count = cellsAround(is3D, nodeId, cells);
    for (int c = 0; c < count; ++c) {
        int corners[8];
        if (is3D)
            gdGet3DGridCellNodeIds(cells[c], corners);
        else
            gdGet2DGridCellNodeIds(cells[c], corners);
        for (int m = 0; m < (is3D ? 8 : 4); ++m) {
            int around[8];
            const int n = cellsAround(is3D, corners[m], around);
            bool kept = false;
            for (int a = 0; a < n && !kept; ++a) kept = flagOf(g.cells[around[a] - 1], f) != 0;
            if (!kept) flagOf(g.nodes[corners[m] - 1], f) = 0;
        }
    }
}

// Reads g.nodes without testing it, so the node array must exist; setCells has checked that before
// it asks.
bool cornerInactive(bool is3D, int cellId) {
    const GridHeader& g = header(is3D);
    int corners[8];
    if (is3D)
        gdGet3DGridCellNodeIds(cellId, corners);
    else
        gdGet2DGridCellNodeIds(cellId, corners);
    for (int m = 0; m < (is3D ? 8 : 4); ++m)
        if (!g.nodes[corners[m] - 1]->active) return true;
    return false;
}

}  // namespace

void gdHide2DGridNodeCells(int id) { setCells(false, id, Flag::shown, 0, false); }
void gdShow2DGridNodeCells(int id) { setCells(false, id, Flag::shown, 1, false); }
void gdInactivate2DGridNodeCells(int id) { setCells(false, id, Flag::active, 0, false); }
// Activation alone asks for the corner test. A 2D cell with three active corners stays as it was
// until the fourth is active and its cells are set again.
void gdActivate2DGridNodeCells(int id) { setCells(false, id, Flag::active, 1, true); }
void gdHide3DGridNodeCells(int id) { setCells(true, id, Flag::shown, 0, false); }
void gdShow3DGridNodeCells(int id) { setCells(true, id, Flag::shown, 1, false); }
void gdInactivate3DGridNodeCells(int id) { setCells(true, id, Flag::active, 0, false); }
void gdActivate3DGridNodeCells(int id) { setCells(true, id, Flag::active, 1, true); }

bool gdIs2DGridCellNodeInactive(int cellId) { return cornerInactive(false, cellId); }
bool gdIs3DGridCellNodeInactive(int cellId) { return cornerInactive(true, cellId); }

void gdHide2DGridOrphanNodes(int id) { clearOrphans(false, id, Flag::shown); }
void gdInactivate2DGridOrphanNodes(int id) { clearOrphans(false, id, Flag::active); }
void gdHide3DGridOrphanNodes(int id) { clearOrphans(true, id, Flag::shown); }
void gdInactivate3DGridOrphanNodes(int id) { clearOrphans(true, id, Flag::active); }
