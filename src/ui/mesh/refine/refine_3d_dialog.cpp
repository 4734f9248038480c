// The options of the refinement of 3D mesh elements. The dialog runs the
// column check on the selection and on the whole mesh before it is shown,
// so that "Vertical column refinement" is offered only where it applies.
#include "ui/mesh/refine/refine_3d_dialog.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "work/mesh/refine/mesh_refine.h"

namespace {

constexpr int kRefine3dDialog = 209;
constexpr int kAll = 4, kSelected = 5, kColumns = 9, kTets = 10, kRetain = 11, kCoarse = 21, kFine = 22;
constexpr int kScopeGroup = 3, kMethodGroup = 8, kFinenessGroup = 20;
// The example pictures: controls and their bitmaps.
constexpr int kPictures[][2] = {{17, 245}, {18, 246}, {19, 247}, {23, 248}};

struct Checks {
    bool anySelected = false;
    bool selPossible = false;
    bool allPossible = false;
    std::vector<Element*> selColumns;
    std::vector<Element*> allColumns;
};

// Takes what the check left in ColumnArray (freed after), or nothing.
std::vector<Element*> mriiTakeColumns(unsigned char possible) {
    std::vector<Element*> out;
    if (possible) out.assign(ColumnArray.items, ColumnArray.items + ColumnArray.count);
    mriFreeColumnArray();
    return out;
}

void mriiApplyRules(const Checks& c, bool afterClick) {
    if (refineMethod == 1) {
        tkSetControlsEnabled(kRefine3dDialog, kCoarse, kFine, true);
        tkSetControlEnabled(kRefine3dDialog, kFinenessGroup, true);
        if (c.anySelected && refineFineness == 1) {
            tkEnableControl(kRefine3dDialog, kSelected);
        } else {
            refineScope = 0;
            tkDisableControl(kRefine3dDialog, kSelected);
        }
        if (afterClick) tkEnableControl(kRefine3dDialog, kAll);
    } else {
        tkSetControlsEnabled(kRefine3dDialog, kCoarse, kFine, false);
        tkSetControlEnabled(kRefine3dDialog, kFinenessGroup, false);
        if (refineMethod == 0) {
            if (c.allPossible) {
                tkEnableControl(kRefine3dDialog, kAll);
            } else {
                refineScope = 1;
                tkDisableControl(kRefine3dDialog, kAll);
            }
            if (c.selPossible) {
                tkEnableControl(kRefine3dDialog, kSelected);
            } else {
                refineScope = 0;
                tkDisableControl(kRefine3dDialog, kSelected);
            }
        } else {
            tkEnableControl(kRefine3dDialog, kSelected);
            // Leaving the column method must not leave "all" greyed.
            if (afterClick) tkEnableControl(kRefine3dDialog, kAll);
        }
    }
    if (afterClick) {
        tkBindSelection(kRefine3dDialog, kScopeGroup, &refineScope);
        tkRedrawControl(kRefine3dDialog, kAll);
        tkRedrawControl(kRefine3dDialog, kSelected);
    }
}

void mriiClearCheckMarks() {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0;
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
    mriEmptyTransArray();
}

}  // namespace

bool mriGet3DMeshRefinementOptions() {
    gnBusyCursor(1);
    mriFreeColumnArray();
    mriEmptyTransArray();
    std::vector<Element*> selection;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) {
        e->mark = 0;
        if (e->selected) selection.push_back(e);
    }
    const std::int32_t oldScope = refineScope, oldMethod = refineMethod, oldFineness = refineFineness;
    Checks c;
    c.anySelected = !selection.empty();
    std::int32_t count = 0;
    Element** columns = nullptr;
    if (c.anySelected) {
        refineScope = 1;
        tkEnableControl(kRefine3dDialog, kSelected);
        for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) n->mark = 0;
        c.selPossible = mriIsVerticalColumnRefinementPossible(&count, &columns) != 0;
        c.selColumns = mriiTakeColumns(c.selPossible);
    } else {
        refineScope = 0;
        tkDisableControl(kRefine3dDialog, kSelected);
    }
    // The whole mesh's check: with everything selected no column has an
    // unchosen neighbour, so it marks no node and collects nothing; the
    // selection's marks and collection stay for its column refinement.
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1, e->mark = 0;
    c.allPossible = mriIsVerticalColumnRefinementPossible(&count, &columns) != 0;
    c.allColumns = mriiTakeColumns(c.allPossible);
    const bool offered = c.anySelected ? c.selPossible : c.allPossible;
    tkSetControlEnabled(kRefine3dDialog, kColumns, offered);
    if (!offered && refineMethod == 0) refineMethod = 1;
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = 0, e->selected = 0, e->refinementMark = 0;
    for (Element* e : selection) e->selected = 1;

    // The fineness pair is bound while offered: a greyed button is never
    // checked by its group, and the pair would show the template's Coarse
    // while it greys out the fineness in effect.
    tkSetControlsEnabled(kRefine3dDialog, kCoarse, kFine, true);
    tkSetControlEnabled(kRefine3dDialog, kFinenessGroup, true);
    tkBindSelection(kRefine3dDialog, kFinenessGroup, &refineFineness);
    mriiApplyRules(c, false);
    for (const auto& [control, bitmap] : kPictures) tkSetIconBitmap(kRefine3dDialog, control, bitmap, -9999, -9999, 0);
    tkEnableControl(kRefine3dDialog, kRetain);
    tkBindSelection(kRefine3dDialog, kScopeGroup, &refineScope);
    tkBindSelection(kRefine3dDialog, kMethodGroup, &refineMethod);
    gnBusyCursor(0);

    const bool ok = tkRunDialog(kRefine3dDialog, [&c](int code) {
        switch (code) {
            case kColumns:
            case kTets:
            case kRetain:
            case kCoarse:
            case kFine: mriiApplyRules(c, true); break;
            case kAll: tkSetControlEnabled(kRefine3dDialog, kColumns, c.allPossible); break;
            case kSelected: tkSetControlEnabled(kRefine3dDialog, kColumns, c.selPossible); break;
            default: break;
        }
    });
    tkCloseWindow(kRefine3dDialog);
    if (!ok || refineMethod != 0 || refineScope != 1) mriiClearCheckMarks();
    if (!ok) {
        // The way things were: options and selection; only the check's
        // marks go.
        refineScope = oldScope, refineMethod = oldMethod, refineFineness = oldFineness;
        return false;
    }
    if (refineMethod == 0) {
        const std::vector<Element*>& chosen = refineScope == 0 ? c.allColumns : c.selColumns;
        if (refineScope == 0)
            for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
        if (!chosen.empty()) {
            ColumnArray.items = static_cast<Element**>(std::malloc(chosen.size() * sizeof(Element*)));
            if (!ColumnArray.items) {
                gnOutOfMemory("mriGet3DMeshRefinementOptions");
                return false;
            }
            ColumnArray.count = ColumnArray.capacity = static_cast<std::int32_t>(chosen.size());
            for (std::size_t i = 0; i < chosen.size(); ++i) ColumnArray.items[i] = chosen[i];
        }
        // The marks the check left: columns 10, the collected elements 1.
        for (Element* e : chosen) e->mark = 10;
        for (int i = 0; i < mriTransArrayCount(); ++i) mriTransArrayElement(i)->mark = 1;
    }
    return true;
}
