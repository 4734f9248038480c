/*
 * Edits the single chemical reaction package through dialog 179. The per-layer constants are
 * changed in ReactionWork, while the sorption and reaction switches and the isotherm are bound
 * directly to mtChemical and are put back by the toolkit on Cancel. Moving to another layer binds
 * the five value fields to other entries of the working vectors. New and Import replace the
 * package, so showPackage then has to load and bind everything again.
 */
#include "ui/models/mt3d/dialogs/chemical_reaction_dialog.h"
#include "ui/models/mt3d/dialogs/package_dialogs.h"

#include <array>
#include <new>
#include <string>
#include <vector>

#include "data/grid/grid.h"
#include "work/models/mt3d/files/rct_files.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/unit_files.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

std::int32_t mtChemicalLayer = 1;

namespace {

constexpr int kChemicalReactionDialog = 179;
// Ids 15 to 18 must stay together, as setLayerRow switches the label, the layer field and both
// arrows as one range.
constexpr int kSorption = 7, kIsotherm = 9, kReaction = 13, kLayerLabel = 15, kLayer = 16, kPrevious = 17,
              kNext = 18, kRhob = 19, kSp1 = 20, kSp2 = 21, kRc1 = 22, kRc2 = 27, kNew = 29, kImport = 30,
              kExport = 31;
constexpr int kFileType = 75;
constexpr const char* kFileTitle = "Enter Chemical Reaction Package File Name";
// Same order as packageArrays, because one index v picks the control, the working vector and the
// package array.
constexpr int kValueIds[5] = {kRhob, kSp1, kSp2, kRc1, kRc2};

// The five per-layer constants as the edits change them; the package takes
// them on OK and before Export only.
struct ReactionWork {
    std::array<std::vector<double>, 5> values;
    int nk = 1;
    // The layer whose values are bound; it differs from mtChemicalLayer after a number is typed
    // into the layer field.
    std::int32_t shownLayer = 1;
};

// Needs a package. The pointers lead into it and are stale after renewPackage, so callers fetch
// them anew each time.
std::array<std::vector<double>*, 5> packageArrays() {
    ChemicalReactionPackage& c = *mtChemical;
    return {&c.rhob, &c.sp1, &c.sp2, &c.rc1, &c.rc2};
}

int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    if (gd3DGrid.cells) gdGet3DGridDimensions(&ni, &nj, &nk);
    // At least 1, so there is an entry to bind even without a grid.
    return nk > 0 ? nk : 1;
}

// An isotherm outside the three the dialog offers (a file without sorption
// leaves none) is taken as linear, so sorption switched on later writes a
// real isotherm.
void settleIsotherm() {
    if (mtChemical && (mtChemical->sorptionType < 0 || mtChemical->sorptionType > 2)) mtChemical->sorptionType = 0;
}

void renewPackage() {
    mtFreeChemical();
    mtInitializeChemical();
    // Making the package can fail, so settleIsotherm and the callers test mtChemical before using
    // it.
    settleIsotherm();
}

void loadWork(ReactionWork& w) {
    const auto arrays = packageArrays();
    for (std::size_t v = 0; v < 5; ++v) {
        // Filled with zeros first: if the package holds 2 values and the grid has 3 layers, the
        // third starts at 0.0, and surplus package values are not loaded.
        w.values[v].assign(static_cast<std::size_t>(w.nk), 0.0);
        for (std::size_t k = 0; k < w.values[v].size() && k < arrays[v]->size(); ++k) w.values[v][k] = (*arrays[v])[k];
    }
}

void storeWork(const ReactionWork& w) {
    const auto arrays = packageArrays();
    for (std::size_t v = 0; v < 5; ++v) {
        // Grows a short array but never shrinks a long one, so values beyond the working layers
        // survive.
        if (arrays[v]->size() < w.values[v].size()) arrays[v]->resize(w.values[v].size(), 0.0);
        for (std::size_t k = 0; k < w.values[v].size(); ++k) (*arrays[v])[k] = w.values[v][k];
    }
}

void bindValues(ReactionWork& w) {
    if (mtChemicalLayer < 1 || mtChemicalLayer > w.nk) mtChemicalLayer = 1;
    // Layers count from 1 and the vectors from 0, so layer 3 uses entry 2.
    const std::size_t k = static_cast<std::size_t>(mtChemicalLayer - 1);
    for (std::size_t v = 0; v < 5; ++v) {
        tkBindReal(kChemicalReactionDialog, kValueIds[v], &w.values[v][k], 3);
        tkSetRealLimits(kChemicalReactionDialog, kValueIds[v], 0.0, 1e37);
    }
    tkBindLong(kChemicalReactionDialog, kLayer, &mtChemicalLayer);
    tkSetLongLimits(kChemicalReactionDialog, kLayer, 1, w.nk);
    w.shownLayer = mtChemicalLayer;
}

// The layer row serves the values of whichever process is on.
void setLayerRow(const ReactionWork& w) {
    if (!mtChemical->sorption && !mtChemical->reaction) {
        tkDisableControls(kChemicalReactionDialog, kLayerLabel, kNext);
        return;
    }
    // The whole row is enabled first and the arrows at the ends greyed afterwards; with a single
    // layer both go grey.
    tkEnableControls(kChemicalReactionDialog, kLayerLabel, kNext);
    if (mtChemicalLayer <= 1) tkDisableControl(kChemicalReactionDialog, kPrevious);
    if (mtChemicalLayer >= w.nk) tkDisableControl(kChemicalReactionDialog, kNext);
}

void setValueGroups() {
    const bool sorption = mtChemical->sorption != 0, reaction = mtChemical->reaction != 0;
    tkSetControlEnabled(kChemicalReactionDialog, kIsotherm, sorption);
    for (int id : {kRhob, kSp1, kSp2}) tkSetControlEnabled(kChemicalReactionDialog, id, sorption);
    for (int id : {kRc1, kRc2}) tkSetControlEnabled(kChemicalReactionDialog, id, reaction);
}

// Steps 3 to 6 of an opening, on the package as it now is.
void showPackage(ReactionWork& w) {
    loadWork(w);
    tkBindCheck(kChemicalReactionDialog, kSorption, reinterpret_cast<std::int8_t*>(&mtChemical->sorption));
    tkBindSelection(kChemicalReactionDialog, kIsotherm, &mtChemical->sorptionType);
    tkBindCheck(kChemicalReactionDialog, kReaction, reinterpret_cast<std::int8_t*>(&mtChemical->reaction));
    bindValues(w);
    setValueGroups();
    setLayerRow(w);
}

bool replaceAsked() {
    return mtiReplaceAsked(mtChemical->isDefault != 0, "This will delete current chemical reaction data");
}

void doImport(ReactionWork& w) {
    if (!replaceAsked()) return;
    bool chosen = false;
    // renewPackage is handed over as a callback, so the import helper replaces the package itself.
    // The result tells whether the read worked, and chosen whether a file was picked at all.
    if (mtiImportPackage(kFileTitle, kFileType, renewPackage, mtImportChemical, &chosen) && mtChemical)
        mtChemical->isDefault = 0;
    if (!chosen) return;
    // The file may have brought its own isotherm value after renewPackage settled the fresh one.
    settleIsotherm();
    mtChemicalLayer = 1;
    // Also done after a failed read, since the controls may still be bound to the package that was
    // replaced.
    if (mtChemical) showPackage(w);
}

void doExport(const ReactionWork& w) {
    // The exporter is given no working copy, so the edited constants have to be in the package
    // first.
    storeWork(w);
    mtiExportPackage(kFileTitle, kFileType, mtChemical->fileName, mtExportChemical);
}

}  // namespace

void mtMt3dChemicalReactionPackageDialog() {
    if (!mtInitializeChemical() || !mtChemical) return;
    settleIsotherm();
    ReactionWork w;
    w.nk = layerCount();
    if (mtChemicalLayer > w.nk || mtChemicalLayer < 1) mtChemicalLayer = 1;
    tkSetIconBitmap(kChemicalReactionDialog, kPrevious, 98, 0, 0, 0);
    tkSetIconBitmap(kChemicalReactionDialog, kNext, 99, 0, 0, 0);
    try {
        showPackage(w);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtMt3dChemicalReactionPackageDialog");
        tkCloseWindow(kChemicalReactionDialog);
        return;
    }

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kChemicalReactionDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        // New or Import may have left no package; leaving here keeps the code below from using a
        // null pointer.
        if (!mtChemical) break;
        // A layer typed into the layer field shows its values at once.
        if (mtChemicalLayer != w.shownLayer) {
            bindValues(w);
            setLayerRow(w);
        }
        if (code == EV_ENTER) {
            mtChemical->isDefault = 0;
            storeWork(w);
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // Restores what is bound directly to the package; the edited constants need no
            // undoing, as they are dropped with w.
            tkRestoreBoundValues(kChemicalReactionDialog);
            break;
        }
        switch (code) {
            case kSorption:
            case kReaction:
                setValueGroups();
                setLayerRow(w);
                break;
            case kPrevious:
            case kNext: {
                const int layer = mtChemicalLayer + (code == kPrevious ? -1 : 1);
                if (layer < 1 || layer > w.nk) break;
                mtChemicalLayer = layer;
                // Sets shownLayer too, so the check for a typed layer does not fire on the next
                // event.
                bindValues(w);
                tkSetLong(kChemicalReactionDialog, kLayer, mtChemicalLayer);
                setLayerRow(w);
                break;
            }
            case kNew:
                if (replaceAsked()) {
                    renewPackage();
                    // The switches and the isotherm were bound to the old package's members and
                    // must be bound to the new one.
                    if (mtChemical) showPackage(w);
                }
                break;
            case kImport: doImport(w); break;
            case kExport: doExport(w); break;
            default: break;
        }
    }
    // Reached after OK and Cancel alike, so the defaults follow the values the package ends with.
    if (mtChemical) {
        mtDefaults.sorption = mtChemical->sorption;
        mtDefaults.sorptionOption = mtChemical->sorptionType;
        mtDefaults.radioactiveBiologic = mtChemical->reaction;
    }
    tkCloseWindow(kChemicalReactionDialog);
}
