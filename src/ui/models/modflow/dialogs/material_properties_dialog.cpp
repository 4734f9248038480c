// The material properties dialog. Cell assignments take effect at once and
// survive a dismissal; the materials themselves change only at Done, from
// the working copies.
#include "ui/models/modflow/dialogs/material_properties_dialog.h"

#include <cstdint>
#include <new>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/grid/grid.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kMaterialPropertiesDialog = 210;
constexpr int kMaterialList = 3, kChoiceGroup = 5, kAssign = 8, kInUseText = 39;
constexpr int kRows = 8;

// The rows in dialog (and cell-value) order: the secondary storage comes
// before the top elevation here, after it in the material record, so both
// sides are mapped by name.
struct Row {
    // Member pointers let one loop copy between a material, the dialog values and a cell; the
    // index in kRowFields is also the index in values and use.
    double MaterialProperties::*material;
    double ModflowCellValues::*cell;
};
constexpr Row kRowFields[kRows] = {
    {&MaterialProperties::primaryStorage, &ModflowCellValues::sf1},
    {&MaterialProperties::transmissivity, &ModflowCellValues::tran},
    {&MaterialProperties::hydraulicConductivity, &ModflowCellValues::hy},
    {&MaterialProperties::bottomElevation, &ModflowCellValues::bot},
    {&MaterialProperties::leakance, &ModflowCellValues::vcont},
    {&MaterialProperties::secondaryStorage, &ModflowCellValues::sf2},
    {&MaterialProperties::topElevation, &ModflowCellValues::top},
    {&MaterialProperties::wetDryFlag, &ModflowCellValues::wetdry},
};
// Each row takes three consecutive control ids: row 0 has 14, 15 and 16, row 7 has 35, 36 and 37.
// A ninth row would reach 39, the id of the in-use text.
constexpr int checkOf(int row) { return 14 + 3 * row; }
constexpr int editOf(int row) { return 15 + 3 * row; }
constexpr int labelOf(int row) { return 16 + 3 * row; }

// The state of the open dialog.
struct MaterialsDialogState {
    // Owned by the dialog and released by freeWorkingList at every exit of
    // mfMaterialPropertiesDialog.
    MaterialList* working = nullptr;
    // Points into the working list and dies with it.
    Material* current = nullptr;
    // Zero-based position in the list, counted from its first material.
    std::int32_t selected = 0;
    std::int32_t choice = 0;  // 0 the highlighted material's cells, 1 every cell
    // The edit fields are bound to these doubles, not to the material; storeValues carries them
    // over.
    double values[kRows] = {};
    BYTE use[kRows] = {};
    BYTE materialInUse = 0;
    int startCell = 0;
    // Indexed by LAYCON 0 to 3; nonzero when some cell lies in a layer of that type.
    BYTE layerTypes[4] = {};
    BYTE notBottom = 0;
};
// Set only while the dialog is open. The helpers here use it without a null check, so they may run
// only in that time.
MaterialsDialogState* gDialog = nullptr;

int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Gives 0 without a cell array, which keeps every loop over gd3DGrid.cells from starting.
    return gd3DGrid.cells ? static_cast<int>(static_cast<long long>(ni) * nj * nk) : 0;
}

bool hasCurrent(const GridCell* c) {
    // Compares ids, not pointers: the current material is a working copy, so no cell refers to
    // that object itself.
    return c && c->material && gDialog->current && c->material->id == gDialog->current->id;
}

void freeWorkingList(MaterialList*& list) {
    if (!list) return;
    // Relies on mlDeleteMaterial taking the head off the list, as the loop ends only when first
    // becomes null. The caller's pointer is cleared, so a second call does nothing.
    while (list->first) {
        Material* m = list->first;
        mlDeleteMaterial(list, &m);
    }
    delete list;
    list = nullptr;
}

void findStartCell() {
    MaterialsDialogState& d = *gDialog;
    d.materialInUse = 0;
    // Stays 0 when no cell uses the material, so startCell alone does not tell whether it is in
    // use.
    d.startCell = 0;
    const int n = cellCount();
    for (int c = 0; c < n; ++c)
        if (hasCurrent(gd3DGrid.cells[c])) {
            d.materialInUse = 1;
            d.startCell = c;
            break;
        }
    tkSetText(kMaterialPropertiesDialog, kInUseText, d.materialInUse ? "In use" : "Not in use");
}

void loadValues() {
    for (int r = 0; r < kRows; ++r) gDialog->values[r] = gDialog->current->properties.*kRowFields[r].material;
}
void storeValues() {
    // Has to run while current still names the material the values were loaded for; otherwise they
    // would land in another one.
    if (!gDialog->current) return;
    for (int r = 0; r < kRows; ++r) gDialog->current->properties.*kRowFields[r].material = gDialog->values[r];
}
// Two decimals; the toolkit's switch to exponent form still applies to
// values beyond a million or below a tenth of a decimal.
void bindValues() {
    for (int r = 0; r < kRows; ++r) tkBindReal(kMaterialPropertiesDialog, editOf(r), &gDialog->values[r], 2);
}

// The layer types of every cell of the grid. Without a block-centred-flow
// package there are none, and so no row to assign.
void gridLayerTypes() {
    MaterialsDialogState& d = *gDialog;
    for (BYTE& t : d.layerTypes) t = 0;
    d.notBottom = 0;
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        const GridCell* cell = gd3DGrid.cells[c];
        if (!cell) continue;
        // Cell layers are 1-based and the package's vector 0-based; a cell outside the vector adds
        // no type.
        if (mfBCF && cell->k >= 1 && static_cast<std::size_t>(cell->k) <= mfBCF->layers.size()) {
            const std::int32_t laycon = mfBCF->layers[static_cast<std::size_t>(cell->k - 1)].laycon;
            if (laycon >= 0 && laycon <= 3) d.layerTypes[laycon] = 1;
        }
        // One cell above the bottom layer is enough to allow the leakance row.
        if (mfBasic && cell->k != mfBasic->nlay) d.notBottom = 1;
    }
}

void enableRows() {
    MaterialsDialogState& d = *gDialog;
    // The callee takes a not-in-use flag, so materialInUse is inverted. It fills d.use, which the
    // loop then binds and shows.
    mfiEnableMaterialPropertyFields(d.layerTypes, d.notBottom, d.materialInUse ? 0 : 1, d.use);
    for (int r = 0; r < kRows; ++r) {
        tkBindCheck(kMaterialPropertiesDialog, checkOf(r), reinterpret_cast<std::int8_t*>(&d.use[r]));
        tkSetCheck(kMaterialPropertiesDialog, checkOf(r), d.use[r]);
    }
}

void onPick() {
    MaterialsDialogState& d = *gDialog;
    std::int32_t at = d.selected;
    if (tkGetSelection(kMaterialPropertiesDialog, kMaterialList, &at) == 1) d.selected = at;
    // The edits go into the old material before current moves on; after loadValues they would be
    // lost.
    storeValues();
    Material* m = d.working->first;
    for (int n = 0; m && n < d.selected; ++n) m = m->next;
    // A position past the end leaves the old material current, with its values already stored.
    if (!m) return;
    d.current = m;
    // Must precede enableRows, which needs materialInUse for the new material.
    findStartCell();
    loadValues();
    bindValues();
    gridLayerTypes();
    enableRows();
}

void onAssign() {
    MaterialsDialogState& d = *gDialog;
    tkGetSelection(kMaterialPropertiesDialog, kChoiceGroup, &d.choice);
    for (int r = 0; r < kRows; ++r) {
        std::int8_t flag = static_cast<std::int8_t>(d.use[r]);
        tkGetCheck(kMaterialPropertiesDialog, checkOf(r), &flag);
        d.use[r] = flag ? 1 : 0;
    }
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        if (!cell || !cell->modelData || !cell->modelData->modflowValues) continue;
        // Choice 1 takes every cell that has flow values; otherwise only cells of the highlighted
        // material are changed.
        if (d.choice != 1 && !hasCurrent(cell)) continue;
        // Unchecked rows leave the cell's value alone: with only the second row checked, tran is
        // written and the other seven fields stay.
        for (int r = 0; r < kRows; ++r)
            if (d.use[r]) cell->modelData->modflowValues->*kRowFields[r].cell = d.values[r];
    }
    // The working material takes all eight values, checked or not.
    storeValues();
}

}  // namespace

void mfiEnableMaterialPropertyFields(const BYTE layerTypes[4], BYTE notBottom, BYTE notInUse, BYTE useFlags[8]) {
    for (int r = 0; r < kRows; ++r) {
        // A greyed box keeps what it shows: it is cleared first.
        tkSetCheck(kMaterialPropertiesDialog, checkOf(r), 0);
        tkSetControlEnabled(kMaterialPropertiesDialog, checkOf(r), false);
        tkSetControlEnabled(kMaterialPropertiesDialog, editOf(r), false);
        tkSetControlEnabled(kMaterialPropertiesDialog, labelOf(r), false);
        useFlags[r] = 0;
    }
    // With the material in no cell, every row stays greyed and its use flag 0.
    if (notInUse) return;
    const bool t0 = layerTypes[0], t1 = layerTypes[1], t2 = layerTypes[2], t3 = layerTypes[3];
    const bool any = t0 || t1 || t2 || t3;
    // An iss of 0 means a transient run; storage rows have no use in a steady-state one.
    const bool transient = mfBCF && mfBCF->iss == 0;
    bool wetting = false;
    if (mfBasic && mfBCF && mfBCF->iwdflg) {
        // Slots outside 0..24 count as off, which keeps the index inside iunit.
        const auto slotOn = [](std::int32_t slot) { return slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0; };
        wetting = slotOn(mfIunitSlots.bcf2) || slotOn(mfIunitSlots.bcf3);
    }
    // In the order of kRowFields. A steady-state grid with layer types 0 and 3 above each other
    // enables transmissivity, conductivity, bottom, leakance and top; both storage rows stay off,
    // and wetdry depends on wetting.
    const bool on[kRows] = {transient && any, t0 || t2,           t1 || t3, t1 || t3, any && notBottom != 0,
                            transient && (t2 || t3), t2 || t3, (t1 || t3) && wetting};
    for (int r = 0; r < kRows; ++r) {
        if (!on[r]) continue;
        tkSetControlEnabled(kMaterialPropertiesDialog, checkOf(r), true);
        tkSetControlEnabled(kMaterialPropertiesDialog, editOf(r), true);
        tkSetControlEnabled(kMaterialPropertiesDialog, labelOf(r), true);
        useFlags[r] = 1;
    }
}

bool mfiInitMaterialsDialog() {
    MaterialList* list = new (std::nothrow) MaterialList{};
    if (!list) {
        gnOutOfMemory("mfiInitMaterialsDialog");
        return false;
    }
    // Without a material list the working list stays empty and current null, which makes the
    // caller close the dialog again.
    if (mlMaterialList)
        for (const Material* m = mlMaterialList->first; m; m = m->next)
            if (!mlCopyMaterial(list, m)) {
                freeWorkingList(list);
                return false;
            }
    // Handed over only when complete; after a failure working is still null and the caller's
    // cleanup has nothing to free.
    gDialog->working = list;
    gDialog->current = list->first;
    mlSortMaterialsByName(list);
    mlUpdateMaterialNames(list, kMaterialPropertiesDialog, kMaterialList);
    return true;
}

void mfiSaveMaterialProperties() {
    if (!mlMaterialList || !gDialog || !gDialog->working) return;
    for (Material* m = mlMaterialList->first; m; m = m->next) {
        // Looked up by id because the working list was sorted and its order need not match. Only
        // the eight row properties are copied back.
        const Material* copy = mlFindMaterialById(gDialog->working, m->id);
        if (!copy) continue;
        for (const Row& r : kRowFields) m->properties.*r.material = copy->properties.*r.material;
    }
}

void mfMaterialPropertiesDialog() {
    MaterialsDialogState state;
    // The previous state is put back on both exits, so an enclosing dialog finds its own again.
    MaterialsDialogState* const outer = gDialog;
    // Must come before mfiInitMaterialsDialog, which writes through gDialog.
    gDialog = &state;
    tkFindWindow(kMaterialPropertiesDialog, 1, 1);
    if (!mfiInitMaterialsDialog() || !state.current) {
        tkCloseWindow(kMaterialPropertiesDialog);
        freeWorkingList(state.working);
        gDialog = outer;
        return;
    }
    state.selected = state.working->count - 1;
    findStartCell();
    loadValues();
    // A material whose eight properties are all zero or negative counts as unset, and the fields
    // then start from a cell's values. One positive property is enough to keep the material's own.
    bool allUnset = true;
    for (double v : state.values) allUnset = allUnset && v <= 0.0;
    // Also rules out a grid without cells, where startCell is 0 and so is the count.
    if (allUnset && state.startCell < cellCount()) {
        const GridCell* c = gd3DGrid.cells[state.startCell];
        if (c && c->modelData && c->modelData->modflowValues)
            for (int r = 0; r < kRows; ++r) state.values[r] = c->modelData->modflowValues->*kRowFields[r].cell;
    }
    bindValues();
    tkBindSelection(kMaterialPropertiesDialog, kChoiceGroup, &state.choice);
    tkBindSelection(kMaterialPropertiesDialog, kMaterialList, &state.selected);
    gridLayerTypes();
    enableRows();

    const bool done = tkRunDialog(kMaterialPropertiesDialog, [](int code) {
        if (code == kMaterialList) onPick();
        else if (code == kAssign) onAssign();
    });
    if (done) {
        // The last edits are still only in the bound values, so they go into the working material
        // before it is copied back.
        storeValues();
        mfiSaveMaterialProperties();
    }
    // The dialog goes before the values its controls are bound to.
    tkCloseWindow(kMaterialPropertiesDialog);
    freeWorkingList(state.working);
    gDialog = outer;
}
