/*
 * Edits the tracking simulation's layer data through copies sized to the grid's layer count. The
 * two sheets and the bottom elevation are bound to a LayerDataWork, while the per-cell arrays are
 * edited by separate layer array dialogs opened from handleEvent. The grid kind decides which side
 * is active: kind 1 uses the bottom elevation and thickness sheet, the other the elevation arrays.
 * OK copies the work back into the record; Cancel has to restore the bed codes as well, because
 * one button writes them into the record while the dialog is still running.
 */
#include "ui/models/modpath/dialogs/layer_data_dialog.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kLayerDataDialog = 163;
enum : int {
    kBedSheet = 3,
    kBedLabel = 4,
    kAquiferPorosity = 6,
    kConfiningPorosity = 7,
    kZoneCodes = 8,
    kKindGroup = 11,
    kVariable = 12,
    kRectangular = 13,
    kTopElevations = 14,
    kBottomElevations = 15,
    kBottomLabel = 16,
    kBottomEdit = 17,
    kThicknessSheet = 18,
};

// The dialog's copies of the layer data.
struct LayerDataWork {
    // This vector and the two thickness vectors hold one entry per layer. The sheets are bound to
    // their storage, so they must not be resized while the dialog runs.
    std::vector<std::int32_t> bedCodes;
    // The codes as they were at opening, for Cancel.
    std::vector<std::int32_t> backup;
    std::int32_t igrid = 0;
    double bottomElevation = 0.0;
    std::vector<double> aquifer;
    std::vector<double> confining;
};

template <typename T>
std::vector<T> layerCopy(const std::vector<T>& from, int nk) {
    // The result has nk entries whatever the record held: two stored values with nk = 3 give those
    // two and a zero, and surplus values are dropped. The sheets rely on this, as they bind nk
    // rows.
    std::vector<T> out(static_cast<std::size_t>(nk), T{});
    std::copy_n(from.begin(), std::min(from.size(), out.size()), out.begin());
    return out;
}

// Without a BCF package or its layers the type counts as 0, so the tests for type 1 fail.
int layer1Type() { return mfBCF && !mfBCF->layers.empty() ? mfBCF->layers[0].laycon : 0; }

int columnWidth(const char* title) {
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(title, reinterpret_cast<const void*>(std::intptr_t{1}), &width, &ascent, &descent);
    return width + 20;
}

void titleRows(int sheet, int nk) {
    // Column -1 is the one that holds the row titles. Rows count from 0 but show layer numbers
    // from 1.
    tkSetSheetColumnWidth(kLayerDataDialog, sheet, -1, 30);
    for (int k = 0; k < nk; ++k) {
        tkSetSheetRowTitle(kLayerDataDialog, sheet, k, std::to_string(k + 1).c_str());
        tkSetSheetRowHeight(kLayerDataDialog, sheet, k, 20);
    }
}

void fillSheets(LayerDataWork* work, int nk) {
    tkSetSheetSize(kLayerDataDialog, kBedSheet, 1, nk);
    tkSetSheetColumnTitle(kLayerDataDialog, kBedSheet, 0, "Bed codes");
    tkSetSheetColumnWidth(kLayerDataDialog, kBedSheet, 0, columnWidth("Bed codes"));
    titleRows(kBedSheet, nk);
    std::int32_t* codes[1] = {work->bedCodes.data()};
    tkBindSheetLongs(kLayerDataDialog, kBedSheet, 1, nk, 0, 0, codes);
    // The limits call names no cell, so each cell is made current before its code is limited to 0
    // or 1. Afterwards the first cell is made current again.
    for (int k = 0; k < nk; ++k) {
        tkSetSheetCurrentCell(kLayerDataDialog, kBedSheet, 0, k);
        tkSetLongLimits(kLayerDataDialog, kBedSheet, 0, 1);
    }
    tkSetSheetCurrentCell(kLayerDataDialog, kBedSheet, 0, 0);

    const char* titles[2] = {"Aquifer Thickness", "Con Layer Thickness"};
    tkSetSheetSize(kLayerDataDialog, kThicknessSheet, 2, nk);
    for (int c = 0; c < 2; ++c) {
        tkSetSheetColumnTitle(kLayerDataDialog, kThicknessSheet, c, titles[c]);
        tkSetSheetColumnWidth(kLayerDataDialog, kThicknessSheet, c, columnWidth(titles[c]));
    }
    titleRows(kThicknessSheet, nk);
    double* thicknesses[2] = {work->aquifer.data(), work->confining.data()};
    tkBindSheetReals(kLayerDataDialog, kThicknessSheet, 2, nk, 0, 0, thicknesses, 1);
}

// The cells a user may not edit: the bottom layer has no bed beneath it to
// code, a layer without a bed has no bed thickness, and layer 1 over its
// bed takes its thickness from the bottom elevation given.
void protectCells(const LayerDataWork& work, int nk) {
    // With three layers coded 1, 0, 0, the bed thickness is locked in rows 1 and 2, the bed code
    // in row 2, and the aquifer thickness in row 0 because layer 1 has a bed.
    for (int k = 0; k < nk; ++k)
        if (work.bedCodes[static_cast<std::size_t>(k)] == 0) tkProtectSheetCells(kLayerDataDialog, kThicknessSheet, 1, k, 1);
    tkProtectSheetCells(kLayerDataDialog, kBedSheet, 0, nk - 1, 1);
    tkProtectSheetCells(kLayerDataDialog, kThicknessSheet, 0, 0, work.bedCodes[0] == 1 ? 1 : 0);
}

void enableElevations(bool rectangular, int nk) {
    for (int id : {kBottomLabel, kBottomEdit, kThicknessSheet}) tkSetControlEnabled(kLayerDataDialog, id, rectangular);
    tkSetControlEnabled(kLayerDataDialog, kBottomElevations, !rectangular);
    // A single layer of type 1 has no top elevation to edit here; with more layers, the button
    // opens the array dialog with 2 in place of 1.
    tkSetControlEnabled(kLayerDataDialog, kTopElevations, !rectangular && !(nk == 1 && layer1Type() == 1));
}

void handleEvent(LayerDataWork* work, int nk, int event) {
    switch (event) {
        case kAquiferPorosity: mfLayerArrayDialog(51, "Aquifer Layer Porosity", nullptr, 1, -1); break;
        case kZoneCodes: mfLayerArrayDialog(50, "Zone Codes", nullptr, 1, -1); break;
        case kBottomElevations: mfLayerArrayDialog(53, "Bottom Elevation", nullptr, 1, -1); break;
        case kConfiningPorosity:
            // The array dialog shows the porosity only where a bed is coded,
            // so it needs the codes as edited; Cancel takes them back.
            tkCommitSheetEdit(kLayerDataDialog, kBedSheet);
            mpLayerData->bedCodes = work->bedCodes;
            mfLayerArrayDialog(52, "Confining Layer Porosity", nullptr, 1, -1);
            break;
        case kTopElevations:
            mfLayerArrayDialog(54, "Top Elevation", nullptr, layer1Type() == 1 && nk > 1 ? 2 : 1, -1);
            break;
        case kVariable: enableElevations(false, nk); break;
        case kRectangular:
            // A constant of 0 is taken to mean that the bottom varies from cell to cell. The
            // warning does not stop the switch to the rectangular kind.
            if (nk == 1 && mfBCF && !mfBCF->layers.empty() && mfBCF->layers[0].bot.cnstnt == 0.0)
                gnMessage(mkWarning,
                          "The bottom elevations for the current model are not constant.  Not having constant bottom "
                          "elevations in a single layer model can cause erroneous results when executing MODPATH.");
            enableElevations(true, nk);
            break;
        default: break;
    }
}

}  // namespace

void mpLayerDataDialog() {
    int ni = 0, nj = 0, nk = 0;
    // Without grid cells nk stays 0 and the dialog does not open.
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!mpLayerData || nk < 1) return;
    ModpathLayerData& data = *mpLayerData;

    LayerDataWork work;
    try {
        work.bedCodes = layerCopy(data.bedCodes, nk);
        work.backup = layerCopy(data.bedCodes, nk);
        work.aquifer = layerCopy(data.aquiferThickness, nk);
        work.confining = layerCopy(data.confiningThickness, nk);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpLayerDataDialog");
        return;
    }
    work.igrid = data.igrid;
    work.bottomElevation = data.bottomElevation;

    tkFindWindow(kLayerDataDialog, 1, 1);
    fillSheets(&work, nk);
    tkBindReal(kLayerDataDialog, kBottomEdit, &work.bottomElevation, 1);
    tkBindSelection(kLayerDataDialog, kKindGroup, &work.igrid);
    enableElevations(work.igrid == 1, nk);
    const bool anyWithoutBed = std::find(work.bedCodes.begin(), work.bedCodes.end(), 0) != work.bedCodes.end();
    tkSetControlEnabled(kLayerDataDialog, kConfiningPorosity, !(nk == 1 || anyWithoutBed));
    protectCells(work, nk);

    const bool ok = tkRunDialog(kLayerDataDialog, [&](int event) { handleEvent(&work, nk, event); });
    if (ok) {
        // A cell still being typed in reaches the bound vectors through these commits, so they
        // have to come before the copying.
        tkCommitSheetEdit(kLayerDataDialog, kBedSheet);
        tkCommitSheetEdit(kLayerDataDialog, kThicknessSheet);
        data.bedCodes = work.bedCodes;
        data.igrid = work.igrid;
        // For the other grid kind the record keeps its earlier bottom elevation and thicknesses,
        // even if the sheet was edited before switching.
        if (work.igrid == 1) {
            data.bottomElevation = work.bottomElevation;
            data.aquiferThickness = work.aquifer;
            data.confiningThickness = work.confining;
        }
    } else {
        // The restore of bound values reaches the work copies; the record's own codes need this
        // assignment.
        data.bedCodes = work.backup;
        tkRestoreBoundValues(kLayerDataDialog);
    }
    tkCloseWindow(kLayerDataDialog);
}
