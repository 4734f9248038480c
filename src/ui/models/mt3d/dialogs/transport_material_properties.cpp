/*
 * Runs a dialog on working copies of the materials, with one MaterialsWork holding the state of
 * the run. The toolkit controls are bound to its fields, so the same fields serve whichever
 * material is highlighted: show loads them from the current copy and keep writes them back. For
 * this reason pick, assign and the OK branch each call keep before they go on. gWork points at the
 * running state because mtiStoreMaterialProperties takes no argument and has to find the copies
 * through it.
 */
#include "ui/models/mt3d/dialogs/transport_material_properties.h"

#include <cstdint>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/material_working_list.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTransportMaterialPropertiesDialog = 211;
constexpr int kMaterialList = 3, kAssignMode = 5, kAssign = 9, kInUseText = 27;
constexpr int kRows = 4;
// Each row owns three consecutive control ids: row 0 has 14, 15 and 16, row 3 has 23, 24 and 25.
constexpr int checkOf(int row) { return 14 + 3 * row; }
constexpr int editOf(int row) { return 15 + 3 * row; }
constexpr int labelOf(int row) { return 16 + 3 * row; }

// The rows in dialog order: top elevation of layer 1, thickness, porosity,
// longitudinal dispersivity.
constexpr double MaterialProperties::*kValue[kRows] = {
    &MaterialProperties::mt3dTopElevation, &MaterialProperties::thickness, &MaterialProperties::porosity,
    &MaterialProperties::longitudinalDispersivity};
constexpr std::uint8_t MaterialProperties::*kUse[kRows] = {
    &MaterialProperties::useMt3dTopElevation, &MaterialProperties::useThickness, &MaterialProperties::usePorosity,
    &MaterialProperties::useLongitudinalDispersivity};
// Index r must mean the same quantity in kValue, kUse and kCell, since the loops pair them by
// index alone. A new row has to go into the three tables at the same place.
constexpr double TransportCellData::*kCell[kRows] = {&TransportCellData::htop, &TransportCellData::thickness,
                                                     &TransportCellData::porosity,
                                                     &TransportCellData::longitudinalDispersivity};

// The controls hold pointers to selected, mode, values and use, so this object has to outlive the
// window.
struct MaterialsWork {
    MaterialList* working = nullptr;
    Material* current = nullptr;
    std::int32_t selected = 0;
    std::int32_t mode = 0;  // 0 the highlighted material's cells, 1 every cell
    double values[kRows] = {};
    std::int8_t use[kRows] = {};
    bool inUse = false, inLayer1 = false;
    int firstCell = 0, firstLayer1Cell = 0;
};
MaterialsWork* gWork = nullptr;

int cellCount() {
    int ni = 0, nj = 0, nk = 0;
    if (!gd3DGrid.cells) return 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return ni > 0 && nj > 0 && nk > 0 ? static_cast<int>(static_cast<long long>(ni) * nj * nk) : 0;
}

// Ids are compared, not pointers: w.current is a working copy and so never the object a cell's
// material points to.
bool ofCurrent(const GridCell* c, const MaterialsWork& w) {
    return c && c->material && w.current && c->material->id == w.current->id;
}

// Gives null for an index past the grid or a cell without transport values, so index 0 may be
// asked for even when there is no grid.
const TransportCellData* transportOf(int n) {
    const GridCell* c = n < cellCount() ? gd3DGrid.cells[n] : nullptr;
    return c && c->modelData ? c->modelData->transportValues : nullptr;
}

// The values a new material gets: a copy still holding them was never given
// transport values of its own.
bool neverSet(const MaterialProperties& p) {
    // The comparison is exact and one differing value is enough. A material deliberately given the
    // default values therefore counts as never set too.
    for (int r = 0; r < kRows; ++r)
        if (p.*kValue[r] != mlDefaultMaterial.*kValue[r]) return false;
    return true;
}

void show(MaterialsWork& w) {
    w.inUse = w.inLayer1 = false;
    w.firstCell = w.firstLayer1Cell = 0;
    const int n = cellCount();
    for (int c = 0; c < n && !w.inUse; ++c)
        if (ofCurrent(gd3DGrid.cells[c], w)) w.inUse = true, w.firstCell = c;
    // The layer 1 index falls back to the first cell found in any layer. If no cell uses the
    // material, both indexes stay 0.
    w.firstLayer1Cell = w.firstCell;
    for (int c = 0; c < n; ++c)
        if (gd3DGrid.cells[c] && gd3DGrid.cells[c]->k == 1 && ofCurrent(gd3DGrid.cells[c], w)) {
            w.inLayer1 = true;
            w.firstLayer1Cell = c;
            break;
        }
    for (int r = 0; r < kRows; ++r) w.values[r] = w.current->properties.*kValue[r];
    // A copy that still holds the defaults is shown with the values of its cells instead: the top
    // elevation from its layer 1 cell, the other three from its first cell. Once keep has run,
    // these are the copy's own values.
    if (neverSet(w.current->properties)) {
        if (const TransportCellData* t = transportOf(w.firstLayer1Cell)) w.values[0] = t->htop;
        if (const TransportCellData* t = transportOf(w.firstCell))
            for (int r = 1; r < kRows; ++r) w.values[r] = t->*kCell[r];
    }
    for (int r = 0; r < kRows; ++r) tkBindReal(kTransportMaterialPropertiesDialog, editOf(r), &w.values[r], 2);
    // This call fills w.use from where the material occurs, so it comes before the check boxes are
    // bound to those flags. The use flags stored in the copy are not read here.
    mtiEnableMaterialPropertyRows(w.inLayer1, !w.inUse, w.use);
    for (int r = 0; r < kRows; ++r) tkBindCheck(kTransportMaterialPropertiesDialog, checkOf(r), &w.use[r]);
    tkSetText(kTransportMaterialPropertiesDialog, kInUseText, w.inUse ? "In use" : "Not in use");
}

// What the rows show goes into the copy on show.
void keep(MaterialsWork& w) {
    if (!w.current) return;
    for (int r = 0; r < kRows; ++r) {
        // Starts from the known flag, so the row keeps its state if the toolkit writes nothing.
        // The numbers need no such query, because their edits are bound to w.values.
        std::int8_t flag = w.use[r];
        tkGetCheck(kTransportMaterialPropertiesDialog, checkOf(r), &flag);

        w.use[r] = flag ? 1 : 0;
        w.current->properties.*kValue[r] = w.values[r];
        w.current->properties.*kUse[r] = static_cast<std::uint8_t>(w.use[r]);
    }
}

// Row 0 is the first copy, and a negative row also gives the first. A row past the end gives null.
Material* copyAt(const MaterialsWork& w, int row) {
    Material* m = w.working->first;
    for (int n = 0; m && n < row; ++n) m = m->next;
    return m;
}

void pick(MaterialsWork& w) {
    // Must run while w.current is still the old material; show then overwrites the values with
    // those of the new one.
    keep(w);
    std::int32_t row = w.selected;
    tkGetSelection(kTransportMaterialPropertiesDialog, kMaterialList, &row);
    Material* m = copyAt(w, row);
    if (!m) return;
    w.selected = row;
    w.current = m;
    show(w);
}

// Writes straight into the grid cells, so the assigned values stay after Cancel. Only the
// materials themselves wait for OK.
void assign(MaterialsWork& w) {
    keep(w);
    tkGetSelection(kTransportMaterialPropertiesDialog, kAssignMode, &w.mode);
    const int n = cellCount();
    for (int c = 0; c < n; ++c) {
        GridCell* cell = gd3DGrid.cells[c];
        if (!cell || !cell->modelData || !cell->modelData->transportValues) continue;
        // Mode 1 skips the material test, so the checked values reach each cell that has transport
        // data.
        if (w.mode != 1 && !ofCurrent(cell, w)) continue;
        for (int r = 0; r < kRows; ++r)
            if (w.use[r]) cell->modelData->transportValues->*kCell[r] = w.values[r];
    }
}

}  // namespace

void mtiEnableMaterialPropertyRows(bool inLayer1, bool notInUse, std::int8_t useFlags[4]) {
    // For example, a material found only in layer 2 while there is no dispersion package gives
    // off, on, on, off, and the flags become 0, 1, 1, 0.
    const bool on[kRows] = {!notInUse && inLayer1, !notInUse, !notInUse, !notInUse && mtDispersion != nullptr};
    for (int r = 0; r < kRows; ++r) {
        // A greyed box keeps what it shows: its flag goes in first.
        useFlags[r] = on[r] ? 1 : 0;
        // The box may still be grey from the material shown before, so it is enabled for the
        // moment to take its flag. The loop below then sets its final state.
        tkEnableControl(kTransportMaterialPropertiesDialog, checkOf(r));
        tkSetCheck(kTransportMaterialPropertiesDialog, checkOf(r), useFlags[r]);
        for (int id : {checkOf(r), editOf(r), labelOf(r)}) tkSetControlEnabled(kTransportMaterialPropertiesDialog, id, on[r]);
    }
}

void mtiStoreMaterialProperties() {
    if (!gWork || !gWork->working) return;
    for (Material* copy = gWork->working->first; copy; copy = copy->next) {
        // A copy without a link has no material to write to and is passed over.
        Material* m = copy->dialogLink;
        if (!m) continue;
        for (int r = 0; r < kRows; ++r) {
            m->properties.*kValue[r] = copy->properties.*kValue[r];
            m->properties.*kUse[r] = copy->properties.*kUse[r];
        }
    }
}

void mtMaterialPropertiesDialog() {
    MaterialsWork w;
    // The previous pointer is kept and put back on both ways out, so gWork never points at a state
    // whose function has returned.
    MaterialsWork* const outer = gWork;
    gWork = &w;
    tkFindWindow(kTransportMaterialPropertiesDialog, 1, 1);
    w.working = mfInitMaterialsDialog(kTransportMaterialPropertiesDialog, kMaterialList, &w.selected);
    w.current = w.working ? copyAt(w, w.selected) : nullptr;
    // Without a copy to show the event loop is never entered, but the window, the list and gWork
    // still have to be put back.
    if (!w.current) {
        tkCloseWindow(kTransportMaterialPropertiesDialog);
        mfFreeMaterialsWorkingList(&w.working);
        gWork = outer;
        return;
    }
    tkBindSelection(kTransportMaterialPropertiesDialog, kMaterialList, &w.selected);
    tkBindSelection(kTransportMaterialPropertiesDialog, kAssignMode, &w.mode);
    show(w);
    const bool ok = tkRunDialog(kTransportMaterialPropertiesDialog, [&w](int code) {
        if (code == kMaterialList)
            pick(w);
        else if (code == kAssign)
            assign(w);
    });
    if (ok) {
        // Takes in what was edited since the last pick or assign; without it those edits would
        // miss the store.
        keep(w);
        mtiStoreMaterialProperties();
    }
    // The dialog goes before the values its controls are bound to.
    tkCloseWindow(kTransportMaterialPropertiesDialog);
    mfFreeMaterialsWorkingList(&w.working);
    gWork = outer;
}
