// Cells activated from the polygons of the local sources/sinks coverages.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/datasets/dataset.h"
#include "foundation/geom2d.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid.h"
#include "data/grid/map/grid_polygon.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "work/map/togrid/grid_intersect.h"
#include "work/map/togrid/map_to_grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_values.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Clears the flags where the grid type keeps them: on the cells for type 1, otherwise on the
// nodes, with each node's cells then inactivated through its id.
void inactivate2DGrid() {
    GridHeader& g = gd2DGrid;
    const int cells = g.countX * g.countY;
    if (g.type == 1) {
        for (int k = 0; k < cells; ++k)
            if (g.cells[k]) g.cells[k]->active = 0;
    } else {
        // Nodes bound the cells, so there is one more each way: 3 by 2 cells have 4 * 3 = 12
        // nodes.
        const int nodes = (g.countX + 1) * (g.countY + 1);
        for (int k = 0; k < nodes; ++k)
            if (g.nodes && g.nodes[k]) {
                g.nodes[k]->active = 0;
                gdInactivate2DGridNodeCells(g.nodes[k]->id);
            }
    }
    fnGridDisplayChanged(7);
}

void inactivate3DGrid() {
    GridHeader& g = gd3DGrid;
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (g.type == 1) {
        for (int k = 0; k < ni * nj * nk; ++k)
            if (g.cells[k]) g.cells[k]->active = 0;
    } else if (g.nodes) {
        for (int k = 0; k < (ni + 1) * (nj + 1) * (nk + 1); ++k)
            if (g.nodes[k]) g.nodes[k]->active = 0;
    }
    gdShellCurrent = 0;
    fnGridDisplayChanged(10);
}

// The cells of the columns a boundary arc passes through, from its begin
// layer to its end layer.
void activateAlongArc(const FeatureArc* arc, FeiSegmentWalk* walk, int layers) {
    // This function owns the point array and must free it; with the count left at 0 the loop below
    // does nothing.
    Mpoint3* points = nullptr;
    int count = 0;
    feGetArcMpoints(arc, &points, &count);
    // A begin layer below the first is taken as the first.
    const int low = std::max(1, arc->atts.beginLayer), high = std::min(arc->atts.endLayer, layers);
    for (int s = 0; s + 1 < count; ++s) {
        // Each trace overwrites the walk, so its columns are used before the next segment. A
        // zero-length segment inside the grid still yields its one column.
        feiTraceSegmentThroughGrid(points[s].x, points[s].y, points[s + 1].x, points[s + 1].y, walk);
        for (int q = 0; q < walk->count; ++q) {
            int i = 0, j = 0;
            // The walk counts columns along the frame's x and y, while cells are addressed by i
            // and j. With codeI -1 and 10 columns in x, ix 3 becomes i = 10 - 3 + 1 = 8.
            feiGridFrameIndexToCellIJ(walk->ix[static_cast<std::size_t>(q)], walk->iy[static_cast<std::size_t>(q)], &i,
                                      &j);
            // Begin layer 0 and end layer 9 in a 5-layer grid give 1 to 5; a begin layer past the
            // end layer activates nothing.
            for (int k = low; k <= high; ++k)
                if (GridCell* c = gdGet3DGridCell(i, j, k)) c->active = 1;
        }
    }
    std::free(points);
}

}  // namespace

// Gathers the polygons, clears both grids, then activates what the polygons and their arcs cover.
// Each false return comes before the clearing, so a failed call leaves the grids unchanged.
bool feActivateMapPolygonCells() {
    const bool has2D = gd2DGrid.cells != nullptr, has3D = gd3DGrid.cells != nullptr;
    if (!has2D && !has3D) {
        gnMessage(mkInformation, "No grid exists--activation aborted.");
        return false;
    }
    int localCoverages = 0;
    bool anyPolygon = false;
    // Taken before anything changes: a map with no polygon to take leaves
    // the grids as they were.
    std::vector<const FeaturePoly*> taken;
    for (const Coverage* c = coverages; c; c = c->next) {
        if (c->type != ctMfLocal) continue;
        ++localCoverages;
        // One coverage must itself hold two or more polygons: two coverages with one each still
        // end in the message below.
        if (c->polys.count > 1) anyPolygon = true;
        for (const FeaturePoly* p = c->polys.head; p; p = p->next)
            if (p->id > 0 && p->outer) taken.push_back(p);
    }
    if (localCoverages == 0) {
        gnMessage(mkInformation, "No MODFLOW/MT3D local source sink coverages exist.  Activation of cells aborted.");
        return false;
    }
    if (!anyPolygon) {
        gnMessage(mkInformation,
                  "No polygons exist in the MODFLOW/MT3D local source sink coverage(s).  Activation of cells aborted.");
        return false;
    }
    if (taken.empty()) {
        gnMessage(mkInformation, "No polygons exist in MODFLOW/MT3D sources and sinks coverage--activation aborted.");
        return false;
    }
    FeiSegmentWalk walk;
    // Allocated before the grids are cleared, so running out of memory loses no activation. The
    // one walk serves every arc.
    if (has3D && !feiAllocSegmentWalk(&walk)) {
        gnOutOfMemory("feActivateMapPolygonCells");
        return false;
    }
    if (has2D) inactivate2DGrid();
    if (has3D) inactivate3DGrid();

    gnBusyCursor(1);
    int ni = 0, nj = 0, nk = 0;
    if (has3D) gdGet3DGridDimensions(&ni, &nj, &nk);
    // Arcs are followed only when k runs along the frame's z. With codeI or codeJ at 3 or -3, the
    // index conversion would give 0 for that index.
    const bool kAlongZ = has3D && (gd3DGrid.codeK == 3 || gd3DGrid.codeK == -3);
    for (const FeaturePoly* p : taken) {
        PolygonPointArrays* rings = nullptr;
        feGetPolygonMpointArrays(p, &rings);
        if (!rings) continue;
        // The outer ring alone: what lies in a hole is activated by the
        // polygons that fill it.
        if (rings->outerCount >= 3) {
            gmMakePolygonCounterClockwise(rings->outer, rings->outerCount);
            if (has2D) fdActivateCellsInPolygon(rings->outer, rings->outerCount, true, 1, 1);
            if (has3D)
                fdActivateCellsInPolygon(rings->outer, rings->outerCount, false, p->atts.beginLayer, p->atts.endLayer);
        }
        // Freed before the continue below, which would otherwise skip it.
        feFreePolygonPointArrays(&rings);
        if (!kAlongZ) continue;
        // Arcs use their own layer range, not the polygon's. An arc shared by two polygons is
        // traced twice with the same result.
        for (const PolygonSide* side = p->outer; side; side = side->next)
            if (side->arc && side->arc->atts.kind != akNone) activateAlongArc(side->arc, &walk, nk);
    }
    // Runs after all polygons, since a later one may still activate a cell. Cells left inactive
    // get zero ibound and icbund; active cells keep their values.
    if (has3D && gd3DGrid.type == 1) {
        for (int k = 0; k < ni * nj * nk; ++k) {
            GridCell* c = gd3DGrid.cells[k];
            if (!c || c->active || !c->modelData) continue;
            if (modflowPresent && c->modelData->modflowValues) c->modelData->modflowValues->ibound = 0;
            if (mtModelExists && c->modelData->transportValues) c->modelData->transportValues->icbund = 0;
        }
    }
    gnBusyCursor(0);
    return true;
}
