/*
 * Edits the block-centred flow record mfBCF in a modal event loop. The steady-state switch, the
 * budget output and most wetting controls are bound straight to the record, while layer type,
 * anisotropy, averaging and the dry-cell head go through a working copy that is written back on
 * OK. Because the bindings point into the record, mfiSetUpBCFDialog has to run again whenever New
 * or Import replaces it. Moving to another layer rebinds the layer controls to other elements of
 * the working vectors, then enables the buttons which that layer type uses. Whether the dialog
 * ends by OK or Cancel, the settings left in the record are copied into mfDefaults.
 */
#include "ui/models/modflow/dialogs/bcf_dialog.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "work/models/modflow/files/bcf_file.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "render/scene/scene_extents.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

// Counts from 1. The layer field is bound to this variable, so it can change between two events
// without any assignment here; the event loop notices by comparing it with lastLayer.
std::int32_t mfBCFCurrentLayer = 1;

namespace {

constexpr int kBcfDialog = 112;
constexpr int kModule3DGrid = 10;
constexpr int kBCFFileType = 51;

// The event loop receives the number of the control that was used, so these values serve both as
// control ids and as switch cases there.
enum : int {
    kNew = 3,
    kImport = 4,
    kExport = 5,
    kSteadyGroup = 7,
    kTransient = 8,
    kSteady = 9,
    kCbcGroup = 11,
    kCbcSave = 12,
    kCbcPrint = 13,
    kCbcNone = 14,
    kCbcUnit = 15,
    kCbcUnitLabel = 16,
    kHdry = 18,
    kWettingTitle = 19,
    kHdryLabel = 21,
    kWetting = 22,
    kWetfct = 23,
    kIwetit = 24,
    kWetfctLabel = 25,
    kIwetitLabel = 26,
    kEquationLabel = 27,
    kEquationGroup = 28,
    kLayerField = 33,
    kPrevious = 34,
    kNext = 35,
    kTypeGroup = 36,
    kConfined = 37,
    kUnconfined = 38,
    kType2 = 39,
    kType3 = 40,
    kTrpy = 42,
    kAveragingLabel = 45,
    kAveragingGroup = 46,
    kPrimaryStorage = 51,
    kTransmissivity = 52,
    kConductivity = 53,
    kBottom = 54,
    kLeakance = 55,
    kSecondaryStorage = 56,
    kTop = 57,
    kWetDry = 58,
};

struct ArrayButton {
    int id;
    int code;
    const char* title;
};
// The default branch of the event loop searches this table, so an array button without a row here
// does nothing. When a button is enabled is decided separately, in mfiSetUpBCFDialog and
// mfiUpdateBCFLayerControls.
constexpr ArrayButton kArrayButtons[] = {
    {kPrimaryStorage, 12, "Primary Storage Coefficient"},
    {kTransmissivity, 13, "Transmissivity"},
    {kConductivity, 14, "Hydraulic Conductivity"},
    {kBottom, 15, "Bottom Elevation"},
    {kLeakance, 16, "Leakance"},
    {kSecondaryStorage, 17, "Secondary Storage Coefficient (Specific Yield)"},
    {kTop, 18, "Top Elevation"},
    {kWetDry, 19, "Wetting Flag and Threshold"},
};

// The wetting controls other than the check box and the dry-cell head.
constexpr int kWettingDetails[] = {kWetfct, kIwetit, kEquationLabel, kEquationGroup, kWetfctLabel, kIwetitLabel};

// Takes a member pointer so that the slot position is read from mfIunitSlots at the time of the
// call. A missing basic package or a position outside 0 to 24 gives 0, which callers read as a
// package that is off.
std::int32_t slotUnit(std::int32_t MfIunitSlots::*key) {
    const std::int32_t n = mfIunitSlots.*key;
    return mfBasic && n >= 0 && n < 25 ? mfBasic->iunit[n] : 0;
}

bool wettingForm() {
    const int v = mfiBCFVersion();
    return v == 2 || v == 3;
}

// The record's flag alone is not enough: it may be set while the model uses form 1, where the
// wetting controls are disabled.
bool wettingOn() { return wettingForm() && mfBCF && mfBCF->iwdflg; }

// Layers count from 1 and the vector from 0, so layer 3 reads laycon[2]. A layer outside the
// vector is treated as type 0.
int layerType(const BCFDialogWorkingCopy& work, int layer) {
    return layer >= 1 && static_cast<std::size_t>(layer) <= work.laycon.size()
               ? work.laycon[static_cast<std::size_t>(layer) - 1]
               : 0;
}

// The dry-cell head's decimals: exponent form for very large or small
// magnitudes.
int hdryDigits(double hdry) {
    // 1e30 and 0.05 give -2 and 888 gives 2. The lower bound of 1e-30 keeps an exact 0 in the
    // fixed form.
    const double a = std::fabs(hdry);
    return a > 1e6 || (a > 1e-30 && a < 0.1) ? -2 : 2;
}

// The current layer's entries of the working copy onto their controls.
void bindLayer(BCFDialogWorkingCopy* work) {
    // Layer 0 would wrap round to the largest size_t here, so the one size test below rejects
    // layers that are too low as well as too high.
    const std::size_t at = static_cast<std::size_t>(mfBCFCurrentLayer) - 1;
    if (at >= work->laycon.size()) return;
    // The controls keep the addresses of vector elements, so the working vectors must not be
    // resized while the dialog is open.
    tkBindSelection(kBcfDialog, kTypeGroup, &work->laycon[at]);
    tkBindReal(kBcfDialog, kTrpy, &work->trpy[at], 3);
    // layavg is filled only with form 3; the size test covers a working copy that was made without
    // it.
    if (mfiBCFVersion() == 3 && at < work->layavg.size()) tkBindSelection(kBcfDialog, kAveragingGroup, &work->layavg[at]);
}

void showLayer(BCFDialogWorkingCopy* work, int nk) {
    bindLayer(work);
    mfiUpdateBCFLayerControls(mfBCFCurrentLayer, layerType(*work, mfBCFCurrentLayer), nk);
    // Recording the layer as shown keeps the event loop from taking it for a new change at the
    // next event.
    work->lastLayer = mfBCFCurrentLayer;
}

// Puts the working layer settings (or saved ones) into the layer records.
void storeLayerSettings(const std::vector<std::int32_t>& laycon, const std::vector<double>& trpy,
                        const std::vector<std::int32_t>& layavg) {
    if (!mfBCF) return;
    for (std::size_t k = 0; k < mfBCF->layers.size() && k < laycon.size(); ++k) {
        mfBCF->layers[k].laycon = laycon[k];
        mfBCF->layers[k].trpy = trpy[k];
        if (mfiBCFVersion() == 3 && k < layavg.size()) mfBCF->layers[k].layavg = layavg[k];
    }
}

// Adds a slash only where one is needed: "a" and "b" give "a/b", "a/" and "b" also give "a/b", and
// an empty directory leaves the bare name.
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// Frees the record and makes a fresh one from the settings.
bool renewRecord() {
    mfFreeBCF(&mfBCF);
    return mfInitializeBCF() == 1;
}

bool askToReplace() {
    // A record still marked as default holds nothing entered by the user, so it is replaced
    // without a question.
    if (!mfBCF || mfBCF->isDefault == 1) return true;
    // Starts as a refusal, so the data are kept unless the inquiry stores a yes.
    unsigned char answer = 0;
    gnInquiry(mkInquiry, "This will delete all current BCF data", &answer);
    return answer != 0;
}

void importFile(BCFDialogWorkingCopy* work, int nk) {
    std::string directory, name;
    ouGetStartDirectory(directory);
    // Leaving the file dialog without a name returns before the record is touched.
    if (!ouGetOpenFileName("Enter BCF Package File Name", directory, name, kBCFFileType, "*.bcf")) return;
    gnBusyCursor(1);
    if (renewRecord()) {
        if (mfImportBCF(joinPath(directory, name).c_str(), mfBCF, 0) == 1) {
            mfiSetUpBCFDialog(work, nk);
            mfBCF->isDefault = 0;
            // The far edge is the coordinate at index count, one past the last cell's near edge,
            // so the grid's total lengths are taken from there again after the import.
            if (gd3DGrid.coordX) gd3DGrid.lengthX = gd3DGrid.coordX[gd3DGrid.countX];
            if (gd3DGrid.coordY) gd3DGrid.lengthY = gd3DGrid.coordY[gd3DGrid.countY];
            if (gd3DGrid.coordZ) gd3DGrid.lengthZ = gd3DGrid.coordZ[gd3DGrid.countZ];
            // The node elevations are rebuilt before the stale and edited marks are cleared and
            // before the display is told, so that the redraw works with the new elevations.
            noBuildGridNodeElevationFunction(&gd3DGrid, kModule3DGrid);
            gd3DGrid.elevationStale = 0;
            gd3DGrid.elevationsEdited = 0;
            fnGridDisplayChanged(kModule3DGrid);
            layerContoursValid = 0;
            fnRefreshActiveFunction(false, kModule3DGrid);
            vwFrameImage();
        } else {
            // What was read before the failure must not pass for the
            // package: start again from the settings.
            renewRecord();
            mfiSetUpBCFDialog(work, nk);
        }
    }
    // Runs after success and failure alike, since a failed import may have opened unit files too.
    mfCloseExternalUnitFiles();
    gnBusyCursor(0);
}

void exportFile(BCFDialogWorkingCopy* work) {
    if (wettingForm()) mfBCF->hdry = static_cast<float>(work->hdry);
    std::string directory = mfSaveDirectory;
    std::string name = mfBCF->bcfFile;
    if (!ouGetSaveFileName("Enter BCF Package File Name", directory, name, kBCFFileType)) return;
    // The record's own settings are saved before anything is overwritten, so running out of memory
    // here leaves the record's layers as they were and writes no file.
    std::vector<std::int32_t> laycon, layavg;
    std::vector<double> trpy;
    try {
        for (const BCFLayer& l : mfBCF->layers) {
            laycon.push_back(l.laycon);
            trpy.push_back(l.trpy);
            layavg.push_back(l.layavg);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfBCFPackageDialog");
        return;
    }
    // The file shows what the dialog shows; the layers keep their settings
    // until OK.
    storeLayerSettings(work->laycon, work->trpy, work->layavg);
    mfExportBCF(joinPath(directory, name).c_str(), mfBCF);
    storeLayerSettings(laycon, trpy, layavg);
}

void runArrayDialog(BCFDialogWorkingCopy* work, const ArrayButton& b) {
    // Passes the working layer types, not the record's, so the array dialog goes by a type the
    // user has just chosen but not yet confirmed.
    if (!mfLayerArrayDialog(b.code, b.title, work->laycon.data(), mfBCFCurrentLayer, -1)) return;
    if (work->closeShown) return;
    // Array edits are already stored when that dialog returns and Cancel cannot take them back, so
    // button 2 now reads Close. The label is set back when the dialog ends.
    tkSetText(kBcfDialog, 2, "Close");
    work->closeShown = true;
    if (grid3DDisplay.displayLayerContours && grid3DDisplay.layerContouringOption == 1) layerContoursValid = 0;
}

void rememberSettings() {
    if (!mfBCF) return;
    mfDefaults.transientSteadyState = mfBCF->iss;
    mfDefaults.bcf.cellByCellOption = mfBCF->cbcOption;
    mfDefaults.bcf.fileUnit = mfBCF->cbcUnit;
    mfDefaults.dryCellHead = mfBCF->hdry;
    mfDefaults.allowWetting = mfBCF->iwdflg;
    mfDefaults.wettingFactor = mfBCF->wetfct;
    mfDefaults.wettingIterationInterval = mfBCF->iwetit;
    mfDefaults.wettingEquation = mfBCF->ihdwet;
}

}  // namespace

int mfiBCFVersion() {
    if (!mfBasic) return 0;
    if (slotUnit(&MfIunitSlots::bcf1) != 0) return 1;
    if (slotUnit(&MfIunitSlots::bcf2) != 0) return 2;
    if (slotUnit(&MfIunitSlots::bcf3) != 0) return 3;
    return 0;
}

// Primary storage is not handled here because it depends on the steady-state switch alone, not on
// the layer.
void mfiUpdateBCFLayerControls(int layer, int lt, int nk) {
    tkSetControlEnabled(kBcfDialog, kPrevious, nk > 1 && layer != 1);
    tkSetControlEnabled(kBcfDialog, kNext, nk > 1 && layer != nk);
    // Type 1, plain unconfined, is offered in the top layer only.
    tkSetControlEnabled(kBcfDialog, kUnconfined, layer == 1);
    const bool transient = mfBCF && mfBCF->iss == 0;
    const bool wetting = wettingOn();
    // The arguments are, in order, transmissivity, conductivity, bottom, secondary storage, top
    // and wetting flag.
    auto set = [](bool t, bool c, bool b, bool s, bool top, bool w) {
        tkSetControlEnabled(kBcfDialog, kTransmissivity, t);
        tkSetControlEnabled(kBcfDialog, kConductivity, c);
        tkSetControlEnabled(kBcfDialog, kBottom, b);
        tkSetControlEnabled(kBcfDialog, kSecondaryStorage, s);
        tkSetControlEnabled(kBcfDialog, kTop, top);
        tkSetControlEnabled(kBcfDialog, kWetDry, w);
    };
    // Types 0 and 2 work with a given transmissivity, types 1 and 3 with conductivity and bottom.
    // For example, a type 3 layer in a transient run with wetting on gets all the buttons of this
    // set except transmissivity; in a steady run it also loses secondary storage.
    switch (lt) {
        case 0: set(true, false, false, false, false, false); break;
        case 1: set(false, true, true, false, false, wetting); break;
        case 2: set(true, false, false, transient, true, false); break;
        case 3: set(false, true, true, transient, true, wetting); break;
        // Any other type leaves these buttons as the previous layer set them.
        default: break;
    }
    // Leakance describes the link to the layer below, so the bottom layer has none.
    tkSetControlEnabled(kBcfDialog, kLeakance, layer != nk);
}

void mfiSetUpBCFDialog(BCFDialogWorkingCopy* work, int nk) {
    if (!mfBCF) return;
    const int version = mfiBCFVersion();
    // The record and the working copy can differ in layer count, for instance after an import, so
    // the loop stops at the shorter one.
    for (std::size_t k = 0; k < work->laycon.size() && k < mfBCF->layers.size(); ++k) {
        work->laycon[k] = mfBCF->layers[k].laycon;
        work->trpy[k] = mfBCF->layers[k].trpy;
        if (version == 3 && k < work->layavg.size()) work->layavg[k] = mfBCF->layers[k].layavg;
    }
    bindLayer(work);
    tkBindSelection(kBcfDialog, kSteadyGroup, &mfBCF->iss);
    tkBindSelection(kBcfDialog, kCbcGroup, &mfBCF->cbcOption);
    tkBindLong(kBcfDialog, kCbcUnit, &mfBCF->cbcUnit);
    tkSetLongLimits(kBcfDialog, kCbcUnit, 0, 100);
    // Option 0 saves the flow to a unit, the one choice for which a unit number matters.
    tkSetControlEnabled(kBcfDialog, kCbcUnit, mfBCF->cbcOption == 0);
    tkSetControlEnabled(kBcfDialog, kCbcUnitLabel, mfBCF->cbcOption == 0);
    tkSetControlEnabled(kBcfDialog, kPrimaryStorage, mfBCF->iss == 0);
    // Goes by the steady-state switch alone; the call to mfiUpdateBCFLayerControls near the end
    // narrows it by layer type and so must come later. The same holds for the wetting array
    // button.
    tkSetControlEnabled(kBcfDialog, kSecondaryStorage, mfBCF->iss == 0);

    // Form 1 has neither wetting nor a choice of averaging.
    if (version == 1) {
        for (int id : {kHdry, kWettingTitle, kHdryLabel, kWetting, kWetfct, kIwetit, kEquationLabel, kEquationGroup,
                       kWetfctLabel, kIwetitLabel, kWetDry, kAveragingLabel, kAveragingGroup})
            tkDisableControl(kBcfDialog, id);
    } else if (version == 2 || version == 3) {
        // The control edits a double while the record keeps a float, so the head is copied over
        // before binding, and the number of decimals is chosen from its value.
        work->hdry = mfBCF->hdry;
        tkBindReal(kBcfDialog, kHdry, &work->hdry, hdryDigits(work->hdry));
        // The check box works on a signed byte, hence the cast. The cast would also hide a
        // mismatch if the type of iwdflg were changed.
        tkBindCheck(kBcfDialog, kWetting, reinterpret_cast<std::int8_t*>(&mfBCF->iwdflg));
        tkBindReal(kBcfDialog, kWetfct, &mfBCF->wetfct, 3);
        tkBindLong(kBcfDialog, kIwetit, &mfBCF->iwetit);
        tkBindSelection(kBcfDialog, kEquationGroup, &mfBCF->ihdwet);
        for (int id : {kHdry, kWetting, kWettingTitle, kHdryLabel}) tkEnableControl(kBcfDialog, id);
        for (int id : kWettingDetails) tkSetControlEnabled(kBcfDialog, id, mfBCF->iwdflg != 0);
        tkSetControlEnabled(kBcfDialog, kWetDry, mfBCF->iwdflg != 0);
        tkSetControlEnabled(kBcfDialog, kAveragingLabel, version == 3);
        tkSetControlEnabled(kBcfDialog, kAveragingGroup, version == 3);
    }
    mfiUpdateBCFLayerControls(mfBCFCurrentLayer, layerType(*work, mfBCFCurrentLayer), nk);
    work->lastLayer = mfBCFCurrentLayer;
    tkSetFocusEdit(kBcfDialog, kLayerField);
}

void mfBCFPackageDialog(BYTE* cancelled) {
    *cancelled = 1;
    // The sizes stay 0 without grid cells, so the test below also covers a missing grid.
    int ni = 0, nj = 0, nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!mfBasic || !gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return;
    // A simulation whose flow package is another has no record yet.
    if (!mfBCF && mfInitializeBCF() != 1) return;

    tkSetIconBitmap(kBcfDialog, kPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kBcfDialog, kNext, 99, 0, 0, 0);
    BCFDialogWorkingCopy work;
    try {
        // The vectors get their full length before the first binding and keep it until the window
        // is closed.
        work.laycon.assign(static_cast<std::size_t>(nk), 0);
        work.trpy.assign(static_cast<std::size_t>(nk), 1.0);
        if (mfiBCFVersion() == 3) work.layavg.assign(static_cast<std::size_t>(nk), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfBCFPackageDialog");
        tkCloseWindow(kBcfDialog);
        return;
    }
    // The layer is remembered from an earlier run of the dialog and the grid may have changed
    // since: layer 7 kept from before becomes 1 on a grid of 4 layers.
    if (mfBCFCurrentLayer > nk || mfBCFCurrentLayer < 1) mfBCFCurrentLayer = 1;
    tkBindLong(kBcfDialog, kLayerField, &mfBCFCurrentLayer);
    tkSetLongLimits(kBcfDialog, kLayerField, 1, nk);
    mfiSetUpBCFDialog(&work, nk);

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBcfDialog;
        const int event = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (event == EV_DIALOG_REDRAW) continue;
        // A difference means that the user typed a layer number. The layer is switched before the
        // event itself is handled, so that a button pressed right after typing acts on the new
        // layer.
        if (event > 0 && mfBCFCurrentLayer != work.lastLayer) {
            // A number outside the grid falls back to the layer shown before.
            if (mfBCFCurrentLayer < 1 || mfBCFCurrentLayer > nk) mfBCFCurrentLayer = work.lastLayer;
            showLayer(&work, nk);
        }
        if (event == EV_ENTER) {
            ok = true;
            break;
        }
        if (event == EV_CANCEL || event == EV_CLOSE) break;
        switch (event) {
            case kPrevious:
            case kNext:
                mfBCFCurrentLayer += event == kPrevious ? -1 : 1;
                if (mfBCFCurrentLayer < 1) mfBCFCurrentLayer = 1;
                if (mfBCFCurrentLayer > nk) mfBCFCurrentLayer = nk;
                tkSetLong(kBcfDialog, kLayerField, mfBCFCurrentLayer);
                // Also updates lastLayer, so the test at the top of the loop does not switch the
                // layer a second time.
                showLayer(&work, nk);
                break;
            case kConfined:
            case kUnconfined:
            case kType2:
            case kType3:
                // The type buttons are bound to the working copy, so layerType already returns the
                // new choice.
                mfiUpdateBCFLayerControls(mfBCFCurrentLayer, layerType(work, mfBCFCurrentLayer), nk);
                break;
            case kTransient:
                tkEnableControl(kBcfDialog, kPrimaryStorage);
                // Only types 2 and 3 use a secondary storage coefficient, the same rule as in
                // mfiUpdateBCFLayerControls.
                if (layerType(work, mfBCFCurrentLayer) > 1) tkEnableControl(kBcfDialog, kSecondaryStorage);
                break;
            case kSteady:
                tkDisableControl(kBcfDialog, kPrimaryStorage);
                tkDisableControl(kBcfDialog, kSecondaryStorage);
                break;
            case kCbcSave:
                tkEnableControl(kBcfDialog, kCbcUnit);
                tkEnableControl(kBcfDialog, kCbcUnitLabel);
                break;
            case kCbcPrint:
            case kCbcNone:
                tkDisableControl(kBcfDialog, kCbcUnit);
                tkDisableControl(kBcfDialog, kCbcUnitLabel);
                break;
            case kWetting: {
                const bool on = mfBCF->iwdflg != 0;
                for (int id : kWettingDetails) tkSetControlEnabled(kBcfDialog, id, on);
                const int lt = layerType(work, mfBCFCurrentLayer);
                // Only types 1 and 3 can rewet, so ticking the box in a layer of type 0 or 2
                // leaves the array button off.
                tkSetControlEnabled(kBcfDialog, kWetDry, on && (lt == 1 || lt == 3));
                break;
            }
            case kNew:
                if (!askToReplace()) break;
                // The result is not needed: without a record the set-up returns at once and the
                // test at the end of the loop leaves the dialog.
                renewRecord();
                mfiSetUpBCFDialog(&work, nk);
                break;
            case kImport:
                if (!askToReplace()) break;
                importFile(&work, nk);
                break;
            case kExport: exportFile(&work); break;
            default:
                for (const ArrayButton& b : kArrayButtons)
                    if (b.id == event) runArrayDialog(&work, b);
                break;
        }
        // New or Import may have failed to make a record: nothing is left
        // to edit.
        if (!mfBCF) break;
    }

    // Undoes the Close label, so that the next opening starts with Cancel.
    tkSetText(kBcfDialog, 2, "Cancel");
    if (ok && mfBCF) {
        // Closing stores what the focused field holds: commit after it.
        tkCloseWindow(kBcfDialog);
        storeLayerSettings(work.laycon, work.trpy, work.layavg);
        if (wettingForm()) mfBCF->hdry = static_cast<float>(work.hdry);
        mfBCF->isDefault = 0;
        *cancelled = 0;
    } else {
        *cancelled = 1;
        // Puts back the values bound directly to the record. The layer settings need no undoing,
        // as they simply go with the working copy.
        if (mfBCF) tkRestoreBoundValues(kBcfDialog);
        tkCloseWindow(kBcfDialog);
    }
    // Comes after the commit or the restore, so mfDefaults receives the final values and not the
    // half-edited ones.
    rememberSettings();
}
