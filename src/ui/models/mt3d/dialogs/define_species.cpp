/*
 * Edits the species on a working copy and, on OK, brings the per-species arrays into line with the
 * result. Opening the dialog links each current species to its copy through twin; the shared list
 * editor changes the copies, and applying them uses the links to find kept, deleted and added
 * species. Renumbering sets the order, the positions and the mobile count together, so it follows
 * each change of the list. An import does not wait for OK: it replaces the current list and its
 * arrays, then starts a new working copy.
 */
#include "ui/models/mt3d/dialogs/define_species.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/models/mt3d/dialogs/package_dialogs.h"
#include "ui/models/mt3d/dialogs/twin_list_dialog.h"
#include "work/models/mt3d/files/super_file.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

SpeciesList* mtTempSpecies = nullptr;
Species* mtTempCurrentSpecies = nullptr;
std::int32_t mtCurrentSpeciesIndex = 0;
BYTE mtSpeciesChanged = 0;

namespace {

using mttwin::kDialog;
using mttwin::kMark;

// With reaction type 0 an RT3D model keeps every species as it is.
void applyMobileRule() {
    // Without a current species the mark is left as it is, since there is nothing it could apply
    // to.
    if (mtModelKind == 1 && mtRT3DReactionType == 0)
        tkDisableControl(kDialog, kMark);
    else if (mtTempCurrentSpecies)
        tkEnableControl(kDialog, kMark);
}

// Reorders, refills and shows the working list with the current species
// selected.
void refresh() {
    // A changed mark can move the current species to the other group, so its row is read from the
    // position only after renumbering.
    mtiRenumberSpecies(mtTempSpecies);
    mtiUpdateTempSpeciesNames();
    if (mtTempCurrentSpecies) mtCurrentSpeciesIndex = mtTempCurrentSpecies->position;
    tkBindSelection(kDialog, mttwin::kList, &mtCurrentSpeciesIndex);
    mtiShowCurrentSpecies();
}

void importSpecies() {
    // The current list counts too: even when the working list has been emptied, the import would
    // still delete the species behind it.
    const bool anySpecies = (mtTempSpecies && mtTempSpecies->head) || (mtSpecies && mtSpecies->head);
    if (anySpecies) {
        unsigned char go = 0;
        gnInquiry(mkInquiry, "This will delete all species that are currently defined.", &go);
        if (!go) return;
    }
    std::string directory, name;
    if (!ouGetOpenFileName("Enter Super File Name", directory, name, 76, mtModelKind == 1 ? "*.rts" : "*.mts")) return;
    // The import replaces the current list at once; Cancel cannot bring the
    // old species back.
    const int previousCount = mtCountMobileSpecies();
    // Both counts describe the state before the import. They are taken before the list is renewed
    // because the areal arrays and the point records are adjusted from them further down.
    const int held = mtSpeciesArrayCount();
    mtRenewSpeciesList();
    mtiFreeTempSpecies();
    mtiReadSpeciesFromSuper((directory + name).c_str());
    // The per-species arrays follow the new list at once: Cancel keeps the
    // imported species, and arrays sized for the old list would be read
    // past their end.
    mtiFreeSpeciesValues();
    mtAllocateSpeciesArrays();
    mtResetArealSourceSinkArrays(previousCount);
    mtResizePointSourceSinkCells(held);
    // The old working list is gone, so the editor continues on copies of the imported species.
    mtiInitDefineSpeciesDialog();
    mtiShowCurrentSpecies();
}

}  // namespace

Species* mtiCopySpecies(SpeciesList* list, const Species* species) {
    return mttwin::copyRecord(list, species, mtNewSpecies, &Species::mobile);
}

void mtiRenumberSpecies(SpeciesList* list) {
    if (!list) return;
    // Within each kind the species stand in the order they were made (their
    // ids), so a species made immobile and mobile again returns to its place.
    std::vector<Species*> mobile, fixed;
    // Species with ids 1 and 3 mobile and 2 immobile end up as 1, 3, 2 at positions 0, 1, 2.
    for (Species* s = list->head; s; s = s->next) (s->mobile ? mobile : fixed).push_back(s);
    const auto byId = [](const Species* a, const Species* b) { return a->id < b->id; };
    // The stable sort keeps species with equal ids in their list order.
    std::stable_sort(mobile.begin(), mobile.end(), byId);
    std::stable_sort(fixed.begin(), fixed.end(), byId);
    mobile.insert(mobile.end(), fixed.begin(), fixed.end());
    Species** link = &list->head;
    int position = 0;
    for (Species* s : mobile) {
        s->position = position++;
        *link = s;
        link = &s->next;
    }
    *link = nullptr;
    list->count = position;
    // The vector named mobile holds both groups by now, so the immobile ones are taken off again:
    // 3 - 1 = 2 in the example above.
    list->mobileCount = static_cast<std::int32_t>(mobile.size() - fixed.size());
}

void mtiFreeTempSpecies() { mttwin::freeList(mtTempSpecies, mtTempCurrentSpecies); }

void mtiUpdateTempSpeciesNames() {
    mttwin::fillNames(mtTempSpecies, &Species::mobile, "", "mtiUpdateTempSpeciesNames");
}

void mtiShowCurrentSpecies() { mttwin::showRecord(mtTempCurrentSpecies, &Species::mobile); }

void mtiInitDefineSpeciesDialog() {
    mtiFreeTempSpecies();
    mtTempSpecies = mtInitializeSpeciesList();
    if (!mtTempSpecies) return;
    // The index outlives the dialog and may no longer fit the list. If no species matches it, the
    // first copy becomes the current one below.
    const Species* current = mttwin::recordAt<Species>(mtSpecies, mtCurrentSpeciesIndex);
    for (Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) {
        Species* copy = mtiCopySpecies(mtTempSpecies, s);
        if (!copy) {
            gnOutOfMemory("mtiInitDefineSpeciesDialog");
            // The incomplete copy is not kept, because applying it would delete the species that
            // were not copied.
            mtiFreeTempSpecies();
            mttwin::enableEditing(false);
            return;
        }
        s->twin = copy;
        if (s == current) mtTempCurrentSpecies = copy;
    }
    if (!mtTempCurrentSpecies) mtTempCurrentSpecies = mtTempSpecies->head;
    if (mtTempSpecies->head) {
        refresh();
        mttwin::enableEditing(true);
    } else {
        mtiUpdateTempSpeciesNames();
        mttwin::enableEditing(false);
    }
}

// Kept species take over the edited fields in place, and those whose copy is gone are deleted. The
// new ones are appended without regard to order, as the renumbering at the end sorts them in.
void mtiApplySpeciesChanges() {
    if (!mtSpecies || !mtTempSpecies) return;
    for (Species* s = mtSpecies->head; s;) {
        // The species may be deleted in this pass, so its successor is read first.
        Species* next = s->next;
        Species* copy = nullptr;
        // Looks the twin up by address among the remaining copies and does not follow it, since a
        // copy deleted in the dialog may no longer exist.
        for (Species* w = mtTempSpecies->head; w; w = w->next)
            if (w == s->twin) copy = w;
        if (copy) {
            s->name = copy->name;
            s->id = copy->id;
            s->mobile = copy->mobile;
            s->twin = copy;
            // Pointing to itself marks the copy as used; the loop below adds only the copies
            // without this mark.
            copy->twin = copy;
        } else {
            s->twin = nullptr;
            mtDeleteSpecies(mtSpecies, &s);
        }
        s = next;
    }
    for (Species* w = mtTempSpecies->head; w; w = w->next)
        if (w->twin != w) mtiCopySpecies(mtSpecies, w);
    // Read while the working list still exists. The renumbered current list has the same ids and
    // marks, so the row carries over.
    const int current = mtTempCurrentSpecies ? mtTempCurrentSpecies->position : 0;
    // The working list goes; no species of the current list may still
    // point into it.
    for (Species* s = mtSpecies->head; s; s = s->next) s->twin = nullptr;
    mtiFreeTempSpecies();
    mtiRenumberSpecies(mtSpecies);
    mtCurrentSpeciesIndex = current;
}

bool mtDefineSpeciesDialog() {
    mtSpeciesChanged = 0;
    mtiInitDefineSpeciesDialog();
    mtiShowCurrentSpecies();
    // Taken before the editor runs, so it is the mobile count from before the edits.
    const int startCount = mtCountMobileSpecies();
    const mttwin::Editor<Species, SpeciesList> editor{mtTempSpecies,
                                                      mtTempCurrentSpecies,
                                                      mtCurrentSpeciesIndex,
                                                      mtSpeciesChanged,
                                                      &Species::mobile,
                                                      mtNewSpecies,
                                                      mtDeleteSpecies,
                                                      "Please refrain from using blank names for species descriptions",
                                                      "Delete changes made to the species list?",
                                                      refresh,
                                                      mtiShowCurrentSpecies,
                                                      importSpecies,
                                                      applyMobileRule};
    const bool ok = mttwin::run(editor);
    if (ok) {
        // What the point records hold now, an import included.
        const int held = mtSpeciesArrayCount();
        // The list must be final before the arrays are made again, since they are kept per
        // species. This happens on each OK, even when nothing was edited.
        mtiApplySpeciesChanges();
        mtiFreeSpeciesValues();
        mtAllocateSpeciesArrays();
        mtResetArealSourceSinkArrays(startCount);
        mtResizePointSourceSinkCells(held);
    } else {
        // Cancel keeps the current species but must not leave them pointing at copies that are
        // about to be freed.
        for (Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) s->twin = nullptr;
        mtiFreeTempSpecies();
    }
    tkCloseWindow(kDialog);
    return ok;
}
