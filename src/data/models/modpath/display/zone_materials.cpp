/*
 * Swaps the material pointers of the grid's cells between their own materials and those of their
 * zones, parking the own pointer in the cell's particle-tracking block. mpZoneMaterialsApplied
 * records which of the two the cells hold, so that neither direction loses the own material when
 * it is repeated.
 */
#include "data/models/modpath/display/zone_materials.h"

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/modflow/modflow_values.h"

BYTE mpZoneMaterialsApplied = 0;

namespace {

int cellCount() {
    if (!gd3DGrid.cells) return 0;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    return cells > 0 ? cells : 0;
}

ModpathCellValues* blockOf(GridCell* c) {
    return c && c->modelData ? c->modelData->particleValues : nullptr;
}

}  // namespace

void mpApplyZoneMaterials() {
    const int cells = cellCount();
    // Applying a second time, say after zone codes changed, must not save again: c->material is
    // then a zone material and would overwrite the kept own one.
    const bool keepOwn = !mpZoneMaterialsApplied;
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        ModpathCellValues* v = blockOf(c);
        if (!v) continue;
        if (keepOwn) v->savedMaterial = c->material;
        std::uint8_t created = 0;
        // When no zone material is returned, the cell goes on with the material it has.
        if (Material* zone = mlGetZoneMaterial(v->zoneCode, &created)) c->material = zone;
    }
    mpZoneMaterialsApplied = 1;
}

void mpRestoreOwnMaterials() {
    if (!mpZoneMaterialsApplied) return;
    const int cells = cellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        ModpathCellValues* v = blockOf(c);
        if (!v) continue;
        c->material = v->savedMaterial;
        v->savedMaterial = nullptr;
    }
    mpZoneMaterialsApplied = 0;
}

void mpSetZoneMaterialDisplay(bool show) {
    if (show)
        mpApplyZoneMaterials();
    else
        mpRestoreOwnMaterials();
    gd3DGridDisplayValid = 0;
}
