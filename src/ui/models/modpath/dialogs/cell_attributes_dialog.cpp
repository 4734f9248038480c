/*
 * Lets one dialog edit the zone, elevations and porosities of a whole selection. A local copy is
 * filled from the first selected cell and bound to the controls, and a field whose value is not
 * the same throughout the selection is put in the mixed state. After OK, each field that is no
 * longer mixed is written to every selected cell, so the mixed flag decides what is stored, not a
 * comparison of values. The cells are not written before OK, so Cancel has nothing to undo in
 * them.
 */
#include "ui/models/modpath/dialogs/cell_attributes_dialog.h"

#include <cstdint>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_values.h"
#include "ui/models/modpath/dialogs/selected_cells.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kModpathCellAttributesDialog = 162;
enum : int {
    kZoneLabel = 40,
    kZone = 41,
    kTopLabel = 50,
    kTop = 51,
    kBottomLabel = 60,
    kBottom = 61,
    kAquiferLabel = 70,
    kAquifer = 71,
    kConfiningLabel = 80,
    kConfining = 81,
};
constexpr std::int32_t kZoneMin = 1, kZoneMax = 1000;

struct CellAttributes {
    std::int32_t zone;
    double top, bottom, aquifer, confining;
};

// Gathers the values from two records of the cell, the flow model's for top and bottom and the
// particle values for the rest. The cell must have both.
CellAttributes attributesOf(const GridCell* c) {
    const ModflowCellValues& m = *c->modelData->modflowValues;
    const ModpathCellValues& p = *c->modelData->particleValues;
    return {p.zoneCode, m.top, m.bot, p.aquiferPorosity, p.confiningPorosity};
}

}  // namespace

void mpCellAttributesDialog(BYTE* cancelled) {
    // Set before the first return, so that an empty selection and Cancel both report 1 and just
    // the OK branch has to clear it.
    if (cancelled) *cancelled = 1;
    SelectedModelCells selected;
    if (!mpiTakeSelectedCells(&selected, true)) return;

    CellAttributes work = attributesOf(selected.cells.front());
    // A zone the field's limits cannot show (0, or a negative zone read from
    // a main data file) would be clamped into range and then written to
    // every cell at OK though nothing was typed: such a zone opens mixed, so
    // only a typed zone is written.
    const bool zoneOutOfRange = work.zone < kZoneMin || work.zone > kZoneMax;
    tkFindWindow(kModpathCellAttributesDialog, 1, 1);
    tkSetLongLimits(kModpathCellAttributesDialog, kZone, kZoneMin, kZoneMax);
    tkBindLong(kModpathCellAttributesDialog, kZone, &work.zone);
    const struct {
        int id;
        double* value;
    } reals[] = {{kTop, &work.top}, {kBottom, &work.bottom}, {kAquifer, &work.aquifer}, {kConfining, &work.confining}};
    for (const auto& r : reals) tkBindReal(kModpathCellAttributesDialog, r.id, r.value, tkExponentDigits(*r.value, 4));
    for (int id : {kZone, kTop, kBottom, kAquifer, kConfining}) tkSetMixedState(kModpathCellAttributesDialog, id, 0);

    // The five entries stand for zone, top, bottom, aquifer and confining, in the same order as
    // fields and write below. With zones 3, 3 and 5, differs[0] turns true and the zone opens
    // mixed; if it is still mixed at OK, the cells keep 3, 3 and 5.
    bool differs[5] = {zoneOutOfRange, false, false, false, false};
    const CellAttributes a = attributesOf(selected.cells.front());
    for (std::size_t n = 1; n < selected.cells.size(); ++n) {
        const CellAttributes b = attributesOf(selected.cells[n]);
        differs[0] = differs[0] || b.zone != a.zone;
        differs[1] = differs[1] || b.top != a.top;
        differs[2] = differs[2] || b.bottom != a.bottom;
        differs[3] = differs[3] || b.aquifer != a.aquifer;
        differs[4] = differs[4] || b.confining != a.confining;
    }
    const int fields[5] = {kZone, kTop, kBottom, kAquifer, kConfining};
    for (int f = 0; f < 5; ++f)
        if (differs[f]) tkSetMixedState(kModpathCellAttributesDialog, fields[f], 1);

    // Without layer data the grid does not count as rectangular, and the elevations stay editable.
    const bool rectangular = mpLayerData && mpLayerData->igrid == 1;
    for (int id : {kTop, kTopLabel, kBottom, kBottomLabel}) tkSetControlEnabled(kModpathCellAttributesDialog, id, !rectangular);
    for (int id : {kZoneLabel, kAquiferLabel, kConfiningLabel}) tkEnableControl(kModpathCellAttributesDialog, id);

    const bool ok = tkRunDialog(kModpathCellAttributesDialog, [](int) {});
    if (ok) {
        // The mixed flags belong to the dialog's controls, so they are read before tkCloseWindow.
        bool write[5];
        for (int f = 0; f < 5; ++f) {
            int mixed = 0;
            tkIsMixedState(kModpathCellAttributesDialog, fields[f], &mixed);
            write[f] = mixed == 0;
        }
        for (GridCell* c : selected.cells) {
            ModflowCellValues& m = *c->modelData->modflowValues;
            ModpathCellValues& p = *c->modelData->particleValues;
            if (write[0]) p.zoneCode = work.zone;
            if (write[1]) m.top = work.top;
            if (write[2]) m.bot = work.bottom;
            if (write[3]) p.aquiferPorosity = work.aquifer;
            if (write[4]) p.confiningPorosity = work.confining;
        }
        if (cancelled) *cancelled = 0;
    } else {
        tkRestoreBoundValues(kModpathCellAttributesDialog);
    }
    tkCloseWindow(kModpathCellAttributesDialog);
}
