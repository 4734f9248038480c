/*
 * Tests cell centres in a grid of type 1, and node positions otherwise, against the polygon in
 * plan, and switches on what lies inside. Nodes pass their activity on to the cells around them.
 * At the end the display is marked out of date, so that it is built again.
 */
#include "data/grid/map/grid_polygon.h"

#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"

void fdActivateCellsInPolygon(const Mpoint3* polygon, int count, bool is2D, int kLow, int kHigh) {
    if (!polygon || count < 3) return;
    GridHeader& g = is2D ? gd2DGrid : gd3DGrid;
    if (!g.cells || !g.nodes) return;
    int ni = 0, nj = 0, nk = 1;
    if (is2D)
        gdGet2DGridDimensions(&ni, &nj);
    else
        gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni < 1 || nj < 1 || nk < 1) return;
    auto inside = [&](double x, double y) { return gmPointInPolygon2D(polygon, count, x, y) == 1; };
    if (g.type == 1) {
        const int cells = ni * nj * nk;
        for (int id = 1; id <= cells; ++id) {
            GridCell* c = g.cells[id - 1];
            if (!c || c->active) continue;
            if (!is2D && (c->k < kLow || c->k > kHigh)) continue;
            const Mpoint3 p = is2D ? gdGet2DGridCellCenter(id) : gdGet3DGridCellCenter(id);
            if (inside(p.x, p.y)) c->active = 1;
        }
    } else {
        const int nodes = (ni + 1) * (nj + 1) * (is2D ? 1 : nk + 1);
        for (int id = 1; id <= nodes; ++id) {
            GridNode* n = g.nodes[id - 1];
            // A node that is already active is passed over together with its cells.
            if (!n || n->active) continue;
            if (!is2D && (n->k < kLow || n->k > kHigh)) continue;
            double xyz[3];
            if (is2D) {
                const Mpoint3 p = gdGet2DGridNodeXYZ(id);
                xyz[0] = p.x, xyz[1] = p.y;
            } else {
                gdGet3DGridNodeXYZ(xyz, id);
            }
            if (!inside(xyz[0], xyz[1])) continue;
            // The node must be active before its cells are set, because the corner test reads this
            // flag. A cell therefore comes on with the last of its inactive corners.
            n->active = 1;
            if (is2D)
                gdActivate2DGridNodeCells(id);
            else
                gdActivate3DGridNodeCells(id);
        }
    }
    if (is2D)
        gd2DGridZoneListsValid = 0;
    else
        gd3DGridDisplayValid = 0;
}
