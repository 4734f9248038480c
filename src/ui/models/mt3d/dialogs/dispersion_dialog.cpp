/*
 * Edits the dispersion values of one layer at a time, with the values of all layers held in a
 * working struct. The fields are bound directly to the entries of the shown layer, so a change of
 * layer is a rebinding and needs no copying. The package records are read when the struct is
 * loaded and written on OK or before an export. New and Import replace the package first, then
 * reload the struct and bind again. The longitudinal dispersivity arrays are edited in their own
 * dialog, outside this struct.
 */
#include "ui/models/mt3d/dialogs/dispersion_dialog.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"

#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "ui/models/modflow/dialogs/layer_array_dialog.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/transport_arrays.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

std::int32_t mtDispersionLayer = 1;

namespace {

constexpr int kDispersionDialog = 175;
constexpr int kCancel = 2, kLayer = 4, kPrevious = 6, kNext = 7, kTrpt = 8, kTrpv = 10, kDmcoef = 13,
              kDispersivity = 14, kNew = 16, kImport = 17, kExport = 18;
constexpr int kFileType = 73;
constexpr const char* kFileTitle = "Enter Dispersion Package File Name";

// The values the edits change; the layer records take them on OK and
// before Export only, so Cancel leaves the records as they were.
struct DispersionWork {
    // One entry per layer, with layer 1 at index 0. The controls write through pointers into these
    // vectors, so they have to keep their storage while the dialog is open.
    std::vector<double> trpt, trpv, dmcoef;
    int nk = 1;
    // Differs from mtDispersionLayer once a number is typed into the layer field; the event loop
    // then binds again.
    std::int32_t shownLayer = 1;  // the layer 8, 10 and 13 are bound to
};

int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    // At least 1 even without a grid, so that layer 1 has an entry to bind.
    return nk > 0 ? nk : 1;
}

bool makePackage() { return mtInitializeDispersion() && mtDispersion; }

void renewPackage() {
    mtFreeDispersion();
    makePackage();
}

void loadWork(DispersionWork& w) {
    const std::size_t n = static_cast<std::size_t>(w.nk);
    // Starting from zeros covers a package with fewer records than the grid has layers: with 5
    // layers and 3 records, layers 4 and 5 show 0.
    w.trpt.assign(n, 0.0);
    w.trpv.assign(n, 0.0);
    w.dmcoef.assign(n, 0.0);
    if (!mtDispersion) return;
    for (std::size_t k = 0; k < n && k < mtDispersion->layers.size(); ++k) {
        w.trpt[k] = mtDispersion->layers[k].trpt;
        w.trpv[k] = mtDispersion->layers[k].trpv;
        w.dmcoef[k] = mtDispersion->layers[k].dmcoef;
    }
}

void storeWork(const DispersionWork& w) {
    if (!mtDispersion) return;
    // Stops at the shorter of the two, so entries for layers without a record are not stored.
    for (std::size_t k = 0; k < w.trpt.size() && k < mtDispersion->layers.size(); ++k) {
        mtDispersion->layers[k].trpt = w.trpt[k];
        mtDispersion->layers[k].trpv = w.trpv[k];
        mtDispersion->layers[k].dmcoef = w.dmcoef[k];
    }
}

void enableArrows(const DispersionWork& w) {
    // Both arrows are switched on first and then limited at the ends. With a single layer both end
    // up disabled.
    tkEnableControl(kDispersionDialog, kPrevious);
    tkEnableControl(kDispersionDialog, kNext);
    if (mtDispersionLayer <= 1) tkDisableControl(kDispersionDialog, kPrevious);
    if (mtDispersionLayer >= w.nk) tkDisableControl(kDispersionDialog, kNext);
}

// 8, 10 and 13 on the current layer's entries, the layer field and arrows
// to match.
void bindLayer(DispersionWork& w) {
    // The range is checked before the index is formed: layer 0 would turn into a huge unsigned
    // index.
    if (mtDispersionLayer < 1 || mtDispersionLayer > w.nk) mtDispersionLayer = 1;
    const std::size_t k = static_cast<std::size_t>(mtDispersionLayer - 1);
    struct {
        int id;
        double* value;
    } const fields[3] = {{kTrpt, &w.trpt[k]}, {kTrpv, &w.trpv[k]}, {kDmcoef, &w.dmcoef[k]}};
    for (const auto& f : fields) {
        tkBindReal(kDispersionDialog, f.id, f.value, 3);
        tkSetRealLimits(kDispersionDialog, f.id, 0.0, 1e37);
    }
    tkBindLong(kDispersionDialog, kLayer, &mtDispersionLayer);
    tkSetLongLimits(kDispersionDialog, kLayer, 1, w.nk);
    enableArrows(w);
    // Set last, to tell the event loop that the fields now match the layer.
    w.shownLayer = mtDispersionLayer;
}

bool replaceAsked() {
    return mtiReplaceAsked(mtDispersion && mtDispersion->isDefault, "This will delete current dispersion data");
}

void doNew(DispersionWork& w) {
    if (!replaceAsked()) return;
    // The struct still holds the old values after this, so it is loaded and bound again.
    renewPackage();
    loadWork(w);
    bindLayer(w);
}

void doImport(DispersionWork& w) {
    if (!replaceAsked()) return;
    bool chosen = false;
    if (mtiImportPackage(kFileTitle, kFileType, renewPackage, mtImportDispersion, &chosen) && mtDispersion)
        mtDispersion->isDefault = 0;
    // With no file chosen, the edits in the struct stay. Once one is chosen, the values are
    // reloaded even if reading failed, because the package may have been replaced.
    if (!chosen) return;
    mtDispersionLayer = 1;
    loadWork(w);
    bindLayer(w);
}

void doExport(const DispersionWork& w) {
    // The exporter works from the package, so pending edits have to be stored first. The caller
    // makes sure that a package exists.
    storeWork(w);
    mtiExportPackage(kFileTitle, kFileType, mtDispersion->fileName, mtExportDispersion);
}

}  // namespace

void mtDispersionPackageDialog() {
    if (!makePackage()) return;
    DispersionWork w;
    w.nk = layerCount();
    if (mtDispersionLayer > w.nk || mtDispersionLayer < 1) mtDispersionLayer = 1;
    try {
        loadWork(w);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtDispersionPackageDialog");
        return;
    }
    tkSetIconBitmap(kDispersionDialog, kPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kDispersionDialog, kNext, 99, 0, 0, 0);
    bindLayer(w);

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDispersionDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // A layer typed into 4 shows its values at once, as the arrows do.
        if (mtDispersionLayer != w.shownLayer) bindLayer(w);
        if (code == EV_ENTER) {
            if (mtDispersion) mtDispersion->isDefault = 0;
            storeWork(w);
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // Without storeWork the edited values go away with the struct.
            tkRestoreBoundValues(kDispersionDialog);
            break;
        }
        switch (code) {
            case kPrevious:
            case kNext: {
                const int step = code == kPrevious ? -1 : 1;
                const int layer = mtDispersionLayer + step;
                if (layer < 1 || layer > w.nk) break;
                mtDispersionLayer = layer;
                // The layer field is updated along with the variable, so the number shown fits the
                // values bound next.
                tkSetLong(kDispersionDialog, kLayer, mtDispersionLayer);
                bindLayer(w);
                break;
            }
            case kDispersivity:
                // The arrays are not part of the struct, so leaving with Cancel no longer undoes
                // everything; the button then reads Close.
                if (mfLayerArrayDialog(mtvDispersivity, "Longitudinal Dispersivity", nullptr, mtDispersionLayer, -1))
                    tkSetLabel(kDispersionDialog, kCancel, "Close");
                break;
            case kNew: doNew(w); break;
            case kImport: doImport(w); break;
            case kExport:
                if (mtDispersion) doExport(w);
                break;
            default: break;
        }
    }
    // The button may read Close by now, so its label is reset for the next opening.
    tkSetLabel(kDispersionDialog, kCancel, "Cancel");
    tkCloseWindow(kDispersionDialog);
}
