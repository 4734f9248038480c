// The conversion commands into a new TIN: the TIN Attributes dialog names
// the TIN, then work/tin/tin_convert.h fills it; the inactive sources'
// vertices go through the selection as the user's Delete takes them.
#include "ui/tin/tin_convert.h"

#include <cstdint>
#include <vector>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/tin/tin_dialogs.h"
#include "ui/tin/tin_edit.h"
#include "work/tin/tin_convert.h"

namespace {

// The TIN Attributes dialog makes the new TIN active; null when cancelled.
Tin* tniNewTinFromDialog() {
    std::uint8_t cancelled = 0;
    tnEditTinAttributes(&cancelled);
    if (cancelled) return nullptr;
    return tnActiveTin;
}

void tniDeleteVertices(Tin*, const std::vector<TinVertex*>& vertices) {
    seClearAllSelections(0);
    for (TinVertex* v : vertices) seInsertVertexIntoSelectedVertices(v, 0);
    etDeleteSelectedVertices();
    seClearAllSelections(0);
}

bool tniConvertGrid(bool cells) {
    int ni = 0, nj = 0;
    gdGet2DGridDimensions(&ni, &nj);
    // The new TIN takes the material of the grid's first cell.
    if (ni * nj > 0 && gd2DGrid.cells && gd2DGrid.cells[0] && gd2DGrid.cells[0]->material)
        mlCurrentMaterial = gd2DGrid.cells[0]->material;
    Tin* tin = tniNewTinFromDialog();
    if (!tin) return false;
    return tnFillTinFromGrid(tin, cells, tniDeleteVertices);
}

}  // namespace

bool tnConvertScatterToTin() {
    ScatterSet* set = sc2DScatterSets.active;
    Tin* tin = tniNewTinFromDialog();
    if (!tin) return false;
    return tnFillTinFromScatter(tin, set, tniDeleteVertices);
}

bool tnConvertGridCellsToTin() { return tniConvertGrid(true); }

bool tnConvertGridNodesToTin() { return tniConvertGrid(false); }

bool tnConvert2DMeshtoTin() {
    const Mesh& mesh = me2DMesh;
    // The new TIN takes the material of the mesh's first element.
    mlCurrentMaterial = mesh.elements.first && mesh.elements.first->material ? mesh.elements.first->material
                                                                              : mlDefaultListMaterial;
    Tin* tin = tniNewTinFromDialog();
    if (!tin) return false;
    return tnFillTinFrom2DMesh(tin);
}
