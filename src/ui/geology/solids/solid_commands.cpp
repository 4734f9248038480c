// The Set Operations command and its dialog, the Solid Attributes and
// Solid Display Options dialogs and the Solids menu state.
#include "ui/geology/solids/solid_commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/common/shell_services.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/solid_options.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Runs set operations on the selected solids and the dialogs for a solid's attributes and display.
// The set operation command takes a snapshot of the selection, asks for the options, checks that
// the operands are closed, computes the results and only then changes solids or selection. It has
// three forms: two solids, a chain starting from the first solid, and, when switched, each other
// solid against the first. The engine's lists belong to this code until newSolid takes them. The
// menu state and the deletion of selected solids work on the same selection list.
constexpr int kSetOperationsDialog = 41;
constexpr int kAttributesDialog = 56;
constexpr int kDisplayDialog = 247;
constexpr int kSolidsMenu = 4;

// The Solid Attributes dialog shares its template with the TIN's: name
// edit 3, Material button 4, material label 5.
constexpr int kAttributesName = 3;
constexpr int kAttributesMaterialButton = 4;
constexpr int kAttributesMaterialName = 5;

const char* materialName() { return mlCurrentMaterial ? mlCurrentMaterial->name : ""; }

// A copy of the pointers in selection order, so the caller can take cells out of the selection
// while going through it. The first entry has a special role in the set operations.
std::vector<Solid*> selectedSolids() {
    std::vector<Solid*> solids;
    for (const SelectionCell* c = seSelectedSolids.first; c; c = c->next) solids.push_back(static_cast<Solid*>(c->item));
    return solids;
}

// One operation into a new list: the list (bounds set) or null. *failed is
// set when the engine failed rather than found nothing.
TriList* combine(const TriList* a, const TriList* b, int operation, bool* failed) {
    TriList* result = soInitTriList();
    if (!result) {
        *failed = true;
        return nullptr;
    }
    // Null has two meanings. Status 1 is a failure and sets *failed; any other nonzero status, or
    // a result without vertices, is simply empty. *failed is never cleared here, so the caller
    // starts it at false and can test it after several calls.
    const int status = sgPerformOperationStatus(a, b, operation, result);
    if (status != 0 || result->nverts == 0) {
        if (status == 1) *failed = true;
        soFreeTriList(&result);
        return nullptr;
    }
    soComputeTriListBounds(result);
    return result;
}

// Takes over the list: it goes to the new solid, or is freed when there is no record for one.
void newSolid(TriList* list, const char* name) {
    Solid* solid = soNewSolid();
    if (!solid) {
        soFreeTriList(&list);
        return;
    }
    soSetSolidName(solid, name);
    soFinishSolid(solid, list);
}

// Every operand closed and facing outward, or a Stop naming the first that
// is not: the engine could only give a wrong volume for it.
bool operandsClosed(const std::vector<Solid*>& solids) {
    // Stops at the first unsuitable operand, so the user gets one message and not one per solid.
    for (const Solid* solid : solids) {
        const int closure = sgCheckClosedSolid(solid->trilist);
        if (closure == sgClosed) continue;
        if (closure == sgUncheckable) return false;  // told already, or a list the engine cannot read
        gnMessage(mkStop, gnFormatText(closure == sgInward
                                           ? "The solid \"%.29s\" faces inward: its triangles are turned inside out. "
                                             "Set operations need closed solids facing outward; nothing was changed."
                                           : "The solid \"%.29s\" is not closed: its surface has a gap or triangles "
                                             "turned the wrong way. Set operations need closed solids facing outward; "
                                             "nothing was changed.",
                                       solid->name)
                              .c_str());
        return false;
    }
    return true;
}

void tellFailure() {
    gnMessage(mkWarning, "The set operation could not be completed. No solid was made and the operands were kept.");
}

// Takes a solid out of the selection with its marker, and deletes it when asked.
void release(Solid* solid, bool remove) {
    // The marker is toggled, not cleared, so this must run once for each solid that is still
    // selected. Deletion comes last because the two calls before it still need the solid.
    seToggleSolidMarker(solid);
    seRemoveFromSelection(&seSelectedSolids, solid);
    if (remove) soDeleteSolid(&solid);
}

}  // namespace

void soSetOperationsDialog(std::int32_t* operation, std::uint8_t* switched, char* name, std::uint8_t* deleteFirst,
                           std::uint8_t* deleteSecond, std::uint8_t* cancelled) {
    const std::vector<Solid*> solids = selectedSolids();
    const char* first = solids.empty() ? "" : solids[0]->name;
    // With more than two solids the second operand stands for all the rest, hence the general
    // word.
    const char* second = solids.size() == 2 ? solids[1]->name : "others";
    *switched = 0;
    *operation = 1;
    std::snprintf(name, 30, "%s", "New Solid");
    // The dialog starts from the first operand's material, which the label below then shows.
    if (!solids.empty() && solids[0]->material) mlCurrentMaterial = solids[0]->material;
    std::int8_t delete1 = 0, delete2 = 0;
    tkSetLabel(kSetOperationsDialog, 7, first);
    tkSetLabel(kSetOperationsDialog, 8, second);
    // The two checks belong to the operand positions, not to particular solids: the switch button
    // exchanges the labels and leaves the checks alone.
    tkBindCheck(kSetOperationsDialog, 11, &delete1);
    tkBindCheck(kSetOperationsDialog, 12, &delete2);
    tkBindSelection(kSetOperationsDialog, 13, operation);
    tkBindString(kSetOperationsDialog, 10, name, 30);
    tkSetLabel(kSetOperationsDialog, 9, materialName());
    // Icons 17 to 20 get the bitmaps 101 to 104.
    for (int k = 0; k < 4; ++k) tkSetIconBitmap(kSetOperationsDialog, 17 + k, 101 + k, 0, 0, 0);
    const bool ok = tkRunDialog(kSetOperationsDialog, [&](int code) {
        if (code == 3) {
            *switched = !*switched;
            tkSetLabel(kSetOperationsDialog, 7, *switched ? second : first);
            tkSetLabel(kSetOperationsDialog, 8, *switched ? first : second);
        } else if (code == 4) {
            mlMaterialsEditorDialog();
            tkSetLabel(kSetOperationsDialog, 9, materialName());
        }
    });
    if (!ok) tkRestoreBoundValues(kSetOperationsDialog);
    tkCloseWindow(kSetOperationsDialog);
    *deleteFirst = delete1 ? 1 : 0;
    *deleteSecond = delete2 ? 1 : 0;
    *cancelled = ok ? 0 : 1;
}

// *cancelled tells whether the dialog was passed, not whether a solid was made: it is 1 up to the
// user's OK and 0 from there on, also when an operand is not closed or the engine fails.
void soPerformSetOperations(std::uint8_t* cancelled) {
    *cancelled = 1;
    std::vector<Solid*> solids = selectedSolids();
    if (solids.size() < 2) {
        gnMessage(mkWarning, "You must select at least two solids first.");
        return;
    }
    std::int32_t operation = 1;
    std::uint8_t switched = 0, deleteFirst = 0, deleteSecond = 0, dialogCancelled = 0;
    char name[30] = "";
    soSetOperationsDialog(&operation, &switched, name, &deleteFirst, &deleteSecond, &dialogCancelled);
    if (dialogCancelled) return;
    // A selection outside the known operations is treated as a difference.
    if (operation < sgUnion || operation > sgIntersection) operation = sgDifference;
    *cancelled = 0;
    // Checked before any list is computed, so a refusal leaves solids and selection as they were.
    if (!operandsClosed(solids)) return;
    gnBusyCursor(1);
    bool failed = false;
    if (solids.size() == 2) {
        // The order matters for a difference: switched, the first selected solid is taken away
        // from the second.
        Solid* a = switched ? solids[1] : solids[0];
        Solid* b = switched ? solids[0] : solids[1];
        TriList* result = combine(a->trilist, b->trilist, operation, &failed);
        if (failed) {
            // Nothing is lost when the engine gives up: both operands stay.
            gnBusyCursor(0);
            tellFailure();
            return;
        }
        // Null without failure means an empty result, such as the intersection of two solids that
        // lie apart. No solid is made then, but the deletions asked for still happen.
        if (result) newSolid(result, name);
        // Before the deletions, so that no selection cell points to a deleted solid.
        seClearSelectedSolids();
        if (deleteFirst) soDeleteSolid(&a);
        if (deleteSecond) soDeleteSolid(&b);
    } else if (!switched) {
        // Every step first, the deletions after: a failure keeps them all.
        TriList* running = nullptr;
        // The operation runs as a chain, ((s0 op s1) op s2) and so on; a difference takes all the
        // others away from the first. left starts as the first solid's own list, which must not be
        // freed, so the lists made on the way are held separately in running.
        const TriList* left = solids[0]->trilist;
        for (std::size_t i = 1; i < solids.size() && !failed; ++i) {
            TriList* next = combine(left, solids[i]->trilist, operation, &failed);
            // The previous step's list was the left operand of the call above and can go only now.
            soFreeTriList(&running);
            running = next;
            // An empty step ends the chain without a new solid; in a difference or intersection
            // nothing later could add to it.
            if (!running) break;
            left = running;
        }
        if (failed) {
            soFreeTriList(&running);
            gnBusyCursor(0);
            tellFailure();
            return;
        }
        if (running) newSolid(running, name);
        release(solids[0], deleteFirst);
        for (std::size_t i = 1; i < solids.size(); ++i) release(solids[i], deleteSecond);
    } else {
        // Switched, each other solid is the left operand and the first selected one the right.
        // With A, B and C selected, a difference gives B - A and C - A as two separate solids.
        Solid* anchor = solids[0];
        std::vector<TriList*> results;
        for (std::size_t i = 1; i < solids.size() && !failed; ++i)
            results.push_back(combine(solids[i]->trilist, anchor->trilist, operation, &failed));
        if (failed) {
            // Lists finished before the failure are dropped as well; the command makes all its
            // solids or none.
            for (TriList*& r : results) soFreeTriList(&r);
            gnBusyCursor(0);
            tellFailure();
            return;
        }
        for (std::size_t i = 1; i < solids.size(); ++i) {
            if (TriList* r = results[i - 1]) {
                char text[80];
                // Named after the operand and the dialog's name, for example "Ore.New Solid". This
                // reads the operand's name, so it comes before the release that may delete it.
                std::snprintf(text, sizeof text, "%s.%s", solids[i]->name, name);
                newSolid(r, text);
            }
            // The others are the first operands here, so the first check decides about them and
            // the second about the anchor.
            release(solids[i], deleteFirst);
        }
        release(anchor, deleteSecond);
    }
    seFreeSelectionCells(&seSelectedSolids);
    gnBusyCursor(0);
}

// Serves two cases: with a solid selected it edits that solid, the first of the selection; with
// none it hands the entered name back through name, which may be null.
void soEditSolidAttributes(std::uint8_t* cancelled, char* name, std::size_t size) {
    Solid* solid = seSelectedSolids.first ? static_cast<Solid*>(seSelectedSolids.first->item) : nullptr;
    // Makes the solid's material current before the dialog, because whatever is current at OK is
    // written back to the solid.
    if (solid && solid->material) mlCurrentMaterial = solid->material;
    // The edit works on a copy; the name goes back only after OK.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", solid ? solid->name : "new solid");
    tkBindString(kAttributesDialog, kAttributesName, buffer, sizeof buffer);
    tkSetWindowTitle(kAttributesDialog, "Solid Attributes", 0);
    tkSetLabel(kAttributesDialog, kAttributesMaterialName, materialName());
    const bool ok = tkRunDialog(kAttributesDialog, [](int code) {
        if (code != kAttributesMaterialButton) return;
        mlMaterialsEditorDialog();
        tkSetLabel(kAttributesDialog, kAttributesMaterialName, materialName());
    });
    if (!ok) tkRestoreBoundValues(kAttributesDialog);
    tkCloseWindow(kAttributesDialog);
    *cancelled = ok ? 0 : 1;
    if (!ok) return;
    if (solid) {
        soSetSolidName(solid, buffer);
        solid->material = mlCurrentMaterial;
    } else if (name && size) {
        std::snprintf(name, size, "%s", buffer);
    }
}

void soDisplayOptionsDialog(std::uint8_t* cancelled) {
    // The dialog edits copies: Cancel leaves the settings untouched.
    std::int32_t index = solidOptions.useMaterialOpacity ? 0 : 1;
    double opacity = solidOptions.opacity;
    tkBindSelection(kDisplayDialog, 3, &index);
    tkSetRealLimits(kDisplayDialog, 6, 0.0, 1.0);
    tkBindReal(kDisplayDialog, 6, &opacity, 3);
    tkSetScrollNotify(kDisplayDialog, 6, 1);
    // The opacity scroll is usable from the start only if its own choice is the active one.
    tkSetControlEnabled(kDisplayDialog, 6, index == 1);
    // NaN equals nothing, so the first show() is certain to write the label.
    double shown = std::nan("");
    auto show = [&] {
        double value = opacity;
        // Asks the control for its present value, so the label follows the scroll while it moves.
        tkGetReal(kDisplayDialog, 6, &value);
        if (value == shown) return;
        char text[32];
        std::snprintf(text, sizeof text, "%-6.2f", value);
        tkSetLabel(kDisplayDialog, 1001, text);
        shown = value;
    };
    show();
    const bool ok = tkRunDialog(kDisplayDialog, [&](int code) {
        if (code == 4) tkDisableControl(kDisplayDialog, 6);
        if (code == 5) tkEnableControl(kDisplayDialog, 6);
        show();
    });
    tkCloseWindow(kDisplayDialog);
    *cancelled = ok ? 0 : 1;
    if (!ok) return;
    solidOptions.useMaterialOpacity = index == 0 ? 1 : 0;
    // Held to 0..1 once more before it is stored, whatever the control returned: 1.2 becomes 1.0.
    solidOptions.opacity = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
}

void soUpdateMenu() {
    // The same minimum of two solids that soPerformSetOperations demands.
    const bool want = seCountSelectedSolids() >= 2 && gsCommandBuilt(currentMenuIndex, kSolidsMenu, 0);
    // The menu is touched only when its state really changes.
    if (want != gsMenuItemEnabled(kSolidsMenu, 0)) gsEnableMenuItem(kSolidsMenu, 0, want);
}

void soDeleteSelectedSolids() {
    // Takes the first cell anew each time, as the removal changes the list. The solid's pointer is
    // read out before its cell goes, and the solid is deleted after it has left the selection.
    while (const SelectionCell* cell = seSelectedSolids.first) {
        Solid* solid = static_cast<Solid*>(cell->item);
        // A cell that cannot be taken out (no solid) ends the walk.
        if (!seRemoveFromSelection(&seSelectedSolids, solid)) {
            // Without this way out the same first cell would come up again for ever; the remaining
            // cells are dropped without deleting their solids.
            seFreeSelectionCells(&seSelectedSolids);
            break;
        }
        soDeleteSolid(&solid);
    }
}
