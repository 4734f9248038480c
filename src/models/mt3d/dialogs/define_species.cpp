/*
 * Runs the dialog that edits the transport species on a working copy of their list. Opening links
 * each current species to its copy through twin, and OK uses those links to update, delete or add
 * species in the current list before the per-species arrays are rebuilt; Cancel frees the copies.
 * An import replaces the current list and rebuilds the arrays at once. In both lists the mobile
 * species come first, each group ordered by id, and renumbering recomputes the positions and
 * counts from that order.
 */
#include "models/mt3d/dialogs/define_species.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "models/mt3d/dialogs/package_dialogs.h"
#include "models/mt3d/files/super_file.h"
#include "models/mt3d/source_sink_data.h"
#include "models/mt3d/species.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

SpeciesList* mtTempSpecies = nullptr;
Species* mtTempCurrentSpecies = nullptr;
std::int32_t mtCurrentSpeciesIndex = 0;
BYTE mtSpeciesChanged = 0;

namespace {

constexpr int kDialog = 282, kList = 3, kNew = 5, kDelete = 6, kImport = 7, kId = 9, kName = 11, kMobile = 12;
constexpr std::size_t kNameSize = 256;

// New and Import stay usable with an empty list.
void enableEditing(bool on) {
    for (int id : {kList, kName, kMobile, kDelete}) on ? tkEnableControl(kDialog, id) : tkDisableControl(kDialog, id);
}

// With reaction type 0 an RT3D model keeps every species as it is.
void applyMobileRule() {
    // With no current species the box is left as it is, since enabling it would undo the disabling
    // done for an empty list.
    if (mtModelKind == 1 && mtRT3DReactionType == 0)
        tkDisableControl(kDialog, kMobile);
    else if (mtTempCurrentSpecies)
        tkEnableControl(kDialog, kMobile);
}

// Reorders, refills and shows the working list with the current species
// selected.
void refresh() {
    mtiRenumberSpecies(mtTempSpecies);
    mtiUpdateTempSpeciesNames();
    // The current species may have moved, so its new position sets the selected row.
    if (mtTempCurrentSpecies) mtCurrentSpeciesIndex = mtTempCurrentSpecies->position;
    tkBindSelection(kDialog, kList, &mtCurrentSpeciesIndex);
    mtiShowCurrentSpecies();
}

// The species shown at a row of a list box: lists are shown in list order.
Species* speciesAt(const SpeciesList* list, int row) {
    int n = 0;
    for (Species* s = list ? list->head : nullptr; s; s = s->next, ++n)
        if (n == row) return s;
    return nullptr;
}

// The edit's text against the current name: a new text renames, an empty
// one is refused and the old name shown again.
void checkName() {
    if (!mtTempCurrentSpecies) return;
    char text[kNameSize] = {};
    tkGetString(kDialog, kName, text, sizeof text);
    const std::string typed = mtFittedName(text);
    if (typed == mtTempCurrentSpecies->name) return;
    if (typed.empty()) {
        gnMessage(mkWarning, "Please refrain from using blank names for species descriptions");
        tkSetText(kDialog, kName, mtTempCurrentSpecies->name.c_str());
        tkSetFocusEdit(kDialog, kName);
        return;
    }
    mtTempCurrentSpecies->name = typed;
    refresh();
}

void importSpecies() {
    // The copies may all be deleted while the current species still exist until OK, so both lists
    // are checked.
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
    mtRenewSpeciesList();
    mtiFreeTempSpecies();
    mtiReadSpeciesFromSuper((directory + name).c_str());
    // The per-species arrays follow the new list at once: Cancel keeps the
    // imported species, and arrays sized for the old list would be read
    // past their end.
    mtiFreeSpeciesValues();
    mtAllocateSpeciesArrays();
    mtResetArealSourceSinkArrays(previousCount);
    mtiInitDefineSpeciesDialog();
    mtiShowCurrentSpecies();
}

}  // namespace

Species* mtiCopySpecies(SpeciesList* list, const Species* species) {
    Species* copy = mtNewSpecies(list);
    if (!copy) return nullptr;
    copy->name = species->name;
    copy->id = species->id;
    copy->position = species->position;
    copy->mobile = species->mobile;
    return copy;
}

void mtiRenumberSpecies(SpeciesList* list) {
    if (!list) return;
    // Within each kind the species stand in the order they were made (their
    // ids), so a species made immobile and mobile again returns to its place.
    std::vector<Species*> mobile, fixed;
    for (Species* s = list->head; s; s = s->next) (s->mobile ? mobile : fixed).push_back(s);
    const auto byId = [](const Species* a, const Species* b) { return a->id < b->id; };
    std::stable_sort(mobile.begin(), mobile.end(), byId);
    std::stable_sort(fixed.begin(), fixed.end(), byId);
    // Mobile ids 1, 3 and fixed id 2 give 1, 3, 2; once 2 is mobile again the order is 1, 2, 3.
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
    // By now mobile holds both kinds, so the fixed ones are subtracted: with 5 in all and 2 fixed,
    // 3 are mobile.
    list->mobileCount = static_cast<std::int32_t>(mobile.size() - fixed.size());
}

// The current pointer points into this list and is cleared with it. Links from the current species
// are left to the callers.
void mtiFreeTempSpecies() {
    if (!mtTempSpecies) return;
    while (Species* s = mtTempSpecies->head) {
        mtTempSpecies->head = s->next;
        delete s;
    }
    delete mtTempSpecies;
    mtTempSpecies = nullptr;
    mtTempCurrentSpecies = nullptr;
}

void mtiUpdateTempSpeciesNames() {
    std::vector<const Species*> shown;
    for (const Species* s = mtTempSpecies ? mtTempSpecies->head : nullptr; s; s = s->next) shown.push_back(s);
    // One row at least, so that a real array is passed for an empty list. Names longer than 254
    // characters are cut to fit their row.
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[shown.empty() ? 1 : shown.size()][255]);
    if (!rows) {
        gnOutOfMemory("mtiUpdateTempSpeciesNames");
        return;
    }
    for (std::size_t n = 0; n < shown.size(); ++n) std::snprintf(rows[n], 255, "%s", shown[n]->name.c_str());
    tkFillListBox(kDialog, kList, static_cast<int>(shown.size()), rows.get());
}

void mtiShowCurrentSpecies() {
    const Species* s = mtTempCurrentSpecies;
    tkSetText(kDialog, kId, s ? std::to_string(s->id).c_str() : "");
    tkSetText(kDialog, kName, s ? s->name.c_str() : "");
    tkSetCheck(kDialog, kMobile, s && s->mobile ? 1 : 0);
}

void mtiInitDefineSpeciesDialog() {
    mtiFreeTempSpecies();
    mtTempSpecies = mtInitializeSpeciesList();
    if (!mtTempSpecies) return;
    // Looked up before refresh(), which overwrites the index with the position of the current
    // copy. An index beyond the list gives null, and the first copy is then chosen.
    const Species* current = speciesAt(mtSpecies, mtCurrentSpeciesIndex);
    for (Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) {
        Species* copy = mtiCopySpecies(mtTempSpecies, s);
        if (!copy) {
            gnOutOfMemory("mtiInitDefineSpeciesDialog");
            // Half a working list would make OK delete the species that got no copy.
            mtiFreeTempSpecies();
            enableEditing(false);
            return;
        }
        s->twin = copy;
        if (s == current) mtTempCurrentSpecies = copy;
    }
    if (!mtTempCurrentSpecies) mtTempCurrentSpecies = mtTempSpecies->head;
    if (mtTempSpecies->head) {
        refresh();
        enableEditing(true);
    } else {
        mtiUpdateTempSpeciesNames();
        enableEditing(false);
    }
}

// Carries the working list over by the twin links. With ids 1, 2 current and 2, 3 in the working
// list, 2 is updated, 1 deleted and 3 made.
void mtiApplySpeciesChanges() {
    if (!mtSpecies || !mtTempSpecies) return;
    for (Species* s = mtSpecies->head; s;) {
        Species* next = s->next;
        Species* copy = nullptr;
        // Looks for the twin among the present copies and does not follow it, as the copy may have
        // been deleted.
        for (Species* w = mtTempSpecies->head; w; w = w->next)
            if (w == s->twin) copy = w;
        if (copy) {
            s->name = copy->name;
            s->id = copy->id;
            s->mobile = copy->mobile;
            s->twin = copy;
            // Marks the copy as matched, so the loop that adds new species passes over it.
            copy->twin = copy;
        } else {
            s->twin = nullptr;
            mtDeleteSpecies(mtSpecies, &s);
        }
        s = next;
    }
    // The added species need no placing here: the copied ids let the renumbering below sort them
    // in.
    for (Species* w = mtTempSpecies->head; w; w = w->next)
        if (w->twin != w) mtiCopySpecies(mtSpecies, w);
    // Read while the working list exists. The current list is then sorted by the same rule, so the
    // same position stands for the same species.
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
    // Taken before the edits are applied, because the reset of the source/sink arrays after OK is
    // given the earlier count.
    const int startCount = mtCountMobileSpecies();
    applyMobileRule();

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        applyMobileRule();
        // A name still in the edit goes to the species that was current while it was typed, before
        // a click on the list or on New changes that. Cancel drops the text unchecked.
        if (code != EV_CANCEL && code != EV_CLOSE) checkName();
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            if (mtSpeciesChanged) {
                unsigned char drop = 0;
                gnInquiry(mkInquiry, "Delete changes made to the species list?", &drop);
                if (!drop) continue;
            }
            break;
        }
        switch (code) {
            case kList: {
                mtSpeciesChanged = 1;
                tkGetSelection(kDialog, kList, &mtCurrentSpeciesIndex);
                if (Species* s = speciesAt(mtTempSpecies, mtCurrentSpeciesIndex)) mtTempCurrentSpecies = s;
                mtiShowCurrentSpecies();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            case kNew: {
                Species* s = mtNewSpecies(mtTempSpecies);
                if (!s) break;
                mtTempCurrentSpecies = s;
                if (mtTempSpecies->count == 1) enableEditing(true);
                refresh();
                tkSetFocusEdit(kDialog, kName);
                mtSpeciesChanged = 1;
                break;
            }
            case kDelete: {
                if (!mtTempCurrentSpecies) break;
                mtDeleteSpecies(mtTempSpecies, &mtTempCurrentSpecies);
                // The copy just deleted cannot stay current; the first one left takes over, or
                // null.
                mtTempCurrentSpecies = mtTempSpecies->head;
                refresh();
                tkSetFocusEdit(kDialog, kName);
                mtSpeciesChanged = 1;
                if (!mtTempSpecies->head) enableEditing(false);
                break;
            }
            case kImport: importSpecies(); break;
            case kName: mtSpeciesChanged = 1; break;
            case kMobile: {
                mtSpeciesChanged = 1;
                if (!mtTempCurrentSpecies) break;
                std::int8_t on = 0;
                tkGetCheck(kDialog, kMobile, &on);
                mtTempCurrentSpecies->mobile = on ? 1 : 0;
                // A changed flag moves the species between the groups, so the rows are rebuilt.
                refresh();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            default: break;
        }
        // Repeated after the event, since New or an import may have enabled the box that the rule
        // keeps disabled.
        applyMobileRule();
    }
    if (ok) {
        mtiApplySpeciesChanges();
        // The list must be final first, as the arrays are made anew for its species.
        mtiFreeSpeciesValues();
        mtAllocateSpeciesArrays();
        mtResetArealSourceSinkArrays(startCount);
    } else {
        for (Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) s->twin = nullptr;
        mtiFreeTempSpecies();
    }
    tkCloseWindow(kDialog);
    // True after OK even when nothing was changed.
    return ok;
}
