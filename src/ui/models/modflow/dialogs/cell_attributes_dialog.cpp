// The cell attributes dialog. Several cells are edited at once: a field on
// which they differ stays mixed and keeps each cell's own value unless the
// user types a new one.
#include "ui/models/modflow/dialogs/cell_attributes_dialog.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "ui/grid/display/grid_display.h"
#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/steady_point_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kModflowCellAttributesDialog = 145;

// The eight real flow fields in dialog order, then the starting head.
constexpr int kRealCount = 9;
// The index into this table is shared with kRealEdits, the reals array and realMixed, so the order
// must be the same in all of them.
constexpr double ModflowCellValues::*kReals[kRealCount] = {
    &ModflowCellValues::sf1, &ModflowCellValues::tran, &ModflowCellValues::hy,
    &ModflowCellValues::bot, &ModflowCellValues::vcont, &ModflowCellValues::sf2,
    &ModflowCellValues::top, &ModflowCellValues::wetdry, &ModflowCellValues::startingHead,
};
constexpr int kRealEdits[kRealCount] = {41, 51, 61, 71, 81, 91, 101, 111, 131};
constexpr int kIboundEdit = 121, kIboundLabel = 120, kHeadEdit = 131, kHeadLabel = 130;

// Relies on the label's number being one below that of its edit field.
void enableField(int edit, bool on) {
    tkSetControlEnabled(kModflowCellAttributesDialog, edit, on);
    tkSetControlEnabled(kModflowCellAttributesDialog, edit - 1, on);
}

// Wetting needs form 2 or 3 of the flow package as well as the flag; with form 1 the flag has no
// effect here.
bool wettingOn() {
    if (!mfBasic || !mfBCF || !mfBCF->iwdflg) return false;
    const auto slotOn = [](std::int32_t slot) { return slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0; };
    return slotOn(mfIunitSlots.bcf2) || slotOn(mfIunitSlots.bcf3);
}

}  // namespace

int mfiCellAttributeDigits(double value) {
    const double a = std::fabs(value);
    // The lower bound keeps an exact 0 in the fixed form, while 0.0005 is shown with an exponent.
    return a > 1000000.0 || (a > 1e-30 && a < 0.1 * 0.1 * 0.1) ? -4 : 4;
}

void mfiEnableCellAttributeFields(const BYTE layerTypes[4], BYTE notBottom) {
    // Stops at 8 to leave out the starting head, the ninth entry, which is always enabled.
    for (int n = 0; n < 8; ++n) enableField(kRealEdits[n], false);
    enableField(kIboundEdit, true);
    enableField(kHeadEdit, true);
    static_assert(kIboundLabel == kIboundEdit - 1 && kHeadLabel == kHeadEdit - 1);

    // A field is enabled as soon as one selected cell can use it: with cells of types 0 and 3
    // together, both transmissivity (51) and conductivity (61) can be edited.
    const bool t0 = layerTypes[0], t1 = layerTypes[1], t2 = layerTypes[2], t3 = layerTypes[3];
    const bool any = t0 || t1 || t2 || t3;
    const bool transient = mfBCF && mfBCF->iss == 0;
    enableField(41, transient && any);
    enableField(51, t0 || t2);
    enableField(61, t1 || t3);
    enableField(71, t1 || t3);
    // The leakance acts between a layer and the one below, so a selection lying wholly in the
    // bottom layer has no use for it.
    enableField(81, any && notBottom);
    enableField(91, transient && (t2 || t3));
    enableField(101, t2 || t3);
    enableField(111, (t1 || t3) && wettingOn());
}

void mfCellAttributesDialog(BYTE* cancelled) {
    std::vector<GridCell*> cells;
    if (!mfiGetSelectedFlowCells(&cells, "mfCellAttributesDialog", "Must first select a cell(s) to assign attributes"))
        return;

    // A model whose packages name no block-centred-flow package has no
    // layer types: only IBOUND and the starting head are then editable.
    BYTE layerTypes[4] = {};
    BYTE notBottom = 0;
    // Collects the layer types present in the selection. Layer numbers k count from 1, and a type
    // outside 0 to 3 marks nothing.
    for (const GridCell* c : cells) {
        if (mfBCF && c->k >= 1 && static_cast<std::size_t>(c->k) <= mfBCF->layers.size()) {
            const std::int32_t laycon = mfBCF->layers[static_cast<std::size_t>(c->k - 1)].laycon;
            if (laycon >= 0 && laycon <= 3) layerTypes[laycon] = 1;
        }
        if (mfBasic && c->k != mfBasic->nlay) notBottom = 1;
    }

    const ModflowCellValues& first = *cells.front()->modelData->modflowValues;
    double reals[kRealCount];
    // The fields are bound to these copies and not to a cell, so Cancel leaves the cells alone and
    // OK can spread one value over all of them.
    for (int f = 0; f < kRealCount; ++f) reals[f] = first.*kReals[f];
    std::int32_t ibound = first.ibound;

    tkFindWindow(kModflowCellAttributesDialog, 1, 1);
    for (int f = 0; f < kRealCount; ++f) {
        tkBindReal(kModflowCellAttributesDialog, kRealEdits[f], &reals[f], mfiCellAttributeDigits(reals[f]));
        tkSetMixedState(kModflowCellAttributesDialog, kRealEdits[f], 0);
    }
    tkBindLong(kModflowCellAttributesDialog, kIboundEdit, &ibound);
    tkSetMixedState(kModflowCellAttributesDialog, kIboundEdit, 0);

    bool realMixed[kRealCount] = {};
    bool iboundMixed = false;
    // Comparing with the first cell is enough: if no cell differs from it, all are equal.
    for (std::size_t n = 1; n < cells.size(); ++n) {
        const ModflowCellValues& v = *cells[n]->modelData->modflowValues;
        for (int f = 0; f < kRealCount; ++f)
            if (v.*kReals[f] != first.*kReals[f]) realMixed[f] = true;
        if (v.ibound != first.ibound) iboundMixed = true;
    }
    // Has to follow the binding loop, which clears the mixed state of each field.
    for (int f = 0; f < kRealCount; ++f)
        if (realMixed[f]) tkSetMixedState(kModflowCellAttributesDialog, kRealEdits[f], 1);
    if (iboundMixed) tkSetMixedState(kModflowCellAttributesDialog, kIboundEdit, 1);
    mfiEnableCellAttributeFields(layerTypes, notBottom);

    const bool ok = tkRunDialog(kModflowCellAttributesDialog, [](int) {});
    if (ok) {
        // A field the user typed into is no longer mixed, so the marks are read again. A single
        // cell has nothing to be mixed with.
        if (cells.size() > 1) {
            int mark = 0;
            for (int f = 0; f < kRealCount; ++f) {
                mark = 0;
                tkIsMixedState(kModflowCellAttributesDialog, kRealEdits[f], &mark);
                realMixed[f] = mark != 0;
            }
            mark = 0;
            tkIsMixedState(kModflowCellAttributesDialog, kIboundEdit, &mark);
            iboundMixed = mark != 0;
        }
        const bool one = cells.size() == 1;
        for (GridCell* c : cells) {
            ModflowCellValues& v = *c->modelData->modflowValues;
            // A field that is still mixed is skipped, and each cell keeps its own value. With
            // three cells of conductivity 1, 2 and 2 and an untouched field, nothing is written.
            for (int f = 0; f < kRealCount; ++f)
                if (one || !realMixed[f]) v.*kReals[f] = reals[f];
            // Only a real change touches the active flag and the grid shell. Any nonzero IBOUND,
            // negative ones included, makes the cell active.
            if ((one || !iboundMixed) && v.ibound != ibound) {
                v.ibound = ibound;
                c->active = ibound != 0 ? 1 : 0;
                // Marks the grid's shell as out of date, because a cell may have become active or
                // inactive.
                gdShellCurrent = 0;
            }
        }
        if (mfBasic) mfBasic->isDefault = 0;
        if (mfBCF) mfBCF->isDefault = 0;
        *cancelled = 0;
    } else {
        tkRestoreBoundValues(kModflowCellAttributesDialog);
        *cancelled = 1;
    }
    // The dialog goes before the copies its edits are bound to.
    tkCloseWindow(kModflowCellAttributesDialog);
}
