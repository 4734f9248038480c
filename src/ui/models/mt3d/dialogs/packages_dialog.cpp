/*
 * Runs the dialog that chooses the optional transport packages and the reaction type, and rebuilds
 * the species data when that choice changes. The check boxes are bound straight to the flags in
 * mtTrnop, so Cancel has to restore them, while the reaction goes through a local list entry that
 * is translated to a type after OK. With model kind 1, a changed type or reaction flag discards
 * the species, parameters and source/sink data and starts them again from the reaction's defaults.
 */
#include <cstdio>
#include <memory>
#include <new>

#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"

namespace {

constexpr int kPackagesDialog = 170, kAdvection = 3, kDispersion = 4, kSourceSink = 5, kReaction = 6, kReactionLabel = 21,
              kReactionCombo = 23;
constexpr int kFullCount = 11, kShortCount = 5;

// Reads the box from the control, so it can run both at opening and while the user is still
// clicking.
void enableReactionChoice() {
    std::int8_t on = 0;
    tkGetCheck(kPackagesDialog, kReaction, &on);
    tkSetControlsEnabled(kPackagesDialog, kReactionLabel, kReactionCombo, mtModelKind == 1 && on != 0);
}

}  // namespace

// Type 6 is entry 6 in the full list and entry 3 in the short one; type 2 is not in the short list
// and shows as entry 0.
int mtiReactionEntry(int reactionType, bool fullList) {
    if (fullList) return reactionType < 0 ? 0 : reactionType > 10 ? 10 : reactionType;
    for (int e = 0; e < kShortCount; ++e)
        if (kMtShortReactionTypes[e] == reactionType) return e;
    return 0;
}

void mtiFillReactionList(bool fullList) {
    const int count = fullList ? kFullCount : kShortCount;
    // Sized for the full list in both cases; the short list fills the first five rows and count
    // tells the combo box so.
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[kFullCount][255]);
    if (!rows) {
        gnOutOfMemory("mtiFillReactionList");
        return;
    }
    for (int e = 0; e < count; ++e)
        std::snprintf(rows[e], 255, "%s", mtReactionTypeName(fullList ? e : kMtShortReactionTypes[e]));
    tkFillComboBox(kPackagesDialog, kReactionCombo, count, rows.get(), 1);
}

void mtiFreeSpeciesValues() {
    if (mtBasic)
        for (TransportBasicLayer& l : mtBasic->layers) mtiFreeLayerStartingConcentrations(&l);
    if (mtrtChemical) {
        mtrtChemical->sorption1.clear();
        mtrtChemical->sorption2.clear();
        mtrtChemical->sorption = 0;
    }
}

void mtiRebuildReaction(int reactionType, bool reactionOn, int previousCount) {
    mtFreeSourceSink();
    mtAllParametersVariable = 0;
    mtFreeSpeciesList();
    mtFreeParameterList();
    mtiFreeSpeciesValues();
    // Both lists are made again even with the reaction package off; they then stay without the
    // defaults added below.
    mtSpecies = mtInitializeSpeciesList();
    mtParameters = mtInitializeParameterList();
    if (reactionOn) {
        mtAddDefaultSpecies(reactionType);
        mtAddDefaultParameters(reactionType);
    }
    mtCountMobileSpecies();
    // Without the package the layers still need their one zero array, or
    // the basic package would be written without starting concentrations.
    mtAllocateSpeciesArrays();
    mtResetArealSourceSinkArrays(previousCount);
}

bool mtMt3dPackagesDialog(bool fullList) {
    const int startType = mtRT3DReactionType;
    const BYTE startOn = mtTrnop.reaction;
    // Counted before anything is rebuilt, since the rebuild frees the species list but still needs
    // the old count to reset the areal arrays.
    const int startCount = mtCountMobileSpecies();
    const int shown = mtiReactionEntry(startType, fullList);
    std::int32_t entry = shown;

    mtiFillReactionList(fullList);
    tkBindCheck(kPackagesDialog, kAdvection, reinterpret_cast<std::int8_t*>(&mtTrnop.advection));
    tkBindCheck(kPackagesDialog, kDispersion, reinterpret_cast<std::int8_t*>(&mtTrnop.dispersion));
    tkBindCheck(kPackagesDialog, kSourceSink, reinterpret_cast<std::int8_t*>(&mtTrnop.sourceSink));
    tkBindCheck(kPackagesDialog, kReaction, reinterpret_cast<std::int8_t*>(&mtTrnop.reaction));
    tkBindSelection(kPackagesDialog, kReactionCombo, &entry);
    enableReactionChoice();

    const bool ok = tkRunDialog(kPackagesDialog, [&](int code) {
        if (code == kReaction) enableReactionChoice();
        if (code == kReactionCombo) tkGetSelection(kPackagesDialog, kReactionCombo, &entry);
    });
    if (!ok) tkRestoreBoundValues(kPackagesDialog);
    tkCloseWindow(kPackagesDialog);
    if (!ok) return false;

    // An entry left as shown keeps the type, so a type the list does not
    // hold (read from a file) survives a look at the dialog.
    if (entry != shown || !fullList) {
        const int last = fullList ? kFullCount - 1 : kShortCount - 1;
        // Keeps the entry a valid index into the short table, where entry 4, the last, stands for
        // type 10.
        const int e = entry < 0 ? 0 : entry > last ? last : entry;
        mtRT3DReactionType = fullList ? e : kMtShortReactionTypes[e];
    }
    // The rebuild loses what the user entered for the species, so an OK that changes neither the
    // type nor the flag must not reach it.
    if (mtModelKind == 1 && (mtRT3DReactionType != startType || mtTrnop.reaction != startOn))
        mtiRebuildReaction(mtRT3DReactionType, mtTrnop.reaction != 0, startCount);
    return true;
}
