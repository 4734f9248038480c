// The Edit popup: Delete, Delete All, the selection commands, the
// confirmation toggle.
#include <cstdio>

#include "display/contour/contour.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "app/shell_options.h"
#include "grid/ortho/ortho.h"
#include "interp/scatter/scatter.h"
#include "select/selection/selection_lists.h"
#include "tin/tin.h"
#include "toolkit/clipboard/clipboard.h"
#include "datasets/material.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

void gsCommandNotBuilt() { gnMessage(mkWarning, "This command is not available in this version of ZUV."); }

namespace {

struct DeleteAllRow {
    const char* question;
    int checkers[2];  // model checker kinds closed after the deletion
};

constexpr DeleteAllRow kDeleteAll[10] = {
    {"Are you sure you want to delete all TIN data?", {0, 0}},
    {"Are you sure you want to delete all borehole data?", {0, 0}},
    {"Are you sure you want to delete all solid data?", {0, 0}},
    {"Are you sure you want to delete all 2D mesh data?", {6, 0}},
    {"Are you sure you want to delete all 2D grid data?", {0, 0}},
    {"Are you sure you want to delete all 2D scattered data sets?", {0, 0}},
    {"Are you sure you want to delete all 3D mesh data?", {2, 5}},
    // MODFLOW, MODPATH and MT3D all close: the third kind is tested below.
    {"Are you sure you want to delete all 3D grid data?", {1, 3}},
    {"Are you sure you want to delete all 3D scattered data sets?", {0, 0}},
    {"Are you sure you want to delete all Map Data?", {0, 0}},
};

bool closesChecker(int module, int kind) {
    if (kind <= 0) return false;
    const DeleteAllRow& row = kDeleteAll[module];
    return kind == row.checkers[0] || kind == row.checkers[1] || (module == 7 && kind == 4);
}

bool isShownTin(const Tin* tin) { return tin && tin->visible; }

// Select All of the tools whose lists the shell keeps: the active TIN's
// vertices and triangles are the TIN subsystem's, but the beep when there
// is no shown active TIN is this command's.
bool selectAllBuiltIn(int tool) {
    switch (tool) {
        case 0:
        case 1:
            if (!isShownTin(tnActiveTin)) {
                tkBeep();
                return true;
            }
            return false;
        case 2:
            for (Tin* tin = tnFirstTin; tin; tin = tin->next)
                if (tin->visible && !seInSelection(&seSelectedTins, tin)) seInsertTinIntoSelectedTins(tin, 0);
            return true;
        case 32:
            for (ScatterSet* s = currentModule == MODULE_2DSCAT ? sc2DScatterSets.first : sc3DScatterSets.first; s;
                 s = s->next)
                s->selected = 1;
            return true;
        default: return false;
    }
}

// The tools Select All knows.
bool selectAllTool(int tool) {
    static constexpr int kTools[] = {0,  1,  2,  10, 11, 12, 13, 14, 16, 39, 17, 38, 26, 27, 28, 32, 33,
                                     34, 35, 36, 37, 51, 40, 42, 44, 45, 46, 60, 64, 66, 67, 73, 75, 77};
    for (int t : kTools)
        if (t == tool) return true;
    return false;
}

}  // namespace

void gsiSelectAll() {
    const int tool = currentTool;
    if (!selectAllTool(tool)) {
        gnMessage(mkWarning, "You must choose one of the select tools first");
        return;
    }
    if (selectAllBuiltIn(tool)) return;
    if (gsSharedMenuHooks.selectAll[tool])
        gsSharedMenuHooks.selectAll[tool]();
    else
        gsCommandNotBuilt();
}

void gsiDeleteAll() {
    const int module = currentMenuIndex;
    if (module < 0 || module > 9) return;
    void (*deleteAll)() = gsSharedMenuHooks.deleteAll[module];
    if (!deleteAll) {
        gsCommandNotBuilt();
        return;
    }
    if (confirmDeletions) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, kDeleteAll[module].question, &answer);
        if (!answer) return;
    }
    seClearAllSelections(1);
    deleteAll();
    const GsSharedMenuHooks& h = gsSharedMenuHooks;
    if (h.openModelChecker && h.closeModelChecker && closesChecker(module, h.openModelChecker()))
        h.closeModelChecker();
    if (module == 7) orUpdateOrthoControls(0);
}

void gsiDoEditMenu(int item) {
    if (!gsCommandBuilt(currentMenuIndex, 1, item)) {
        gsCommandNotBuilt();
        return;
    }
    switch (item) {
        case 0:
            gsDeleteSelection();
            cnInvalidateTinContours();
            tkRequestRedraw(0);
            break;
        case 1:
            gsiDeleteAll();
            tkRequestRedraw(0);
            break;
        case 3: gsiSelectAll(); break;
        case 4: seClearAllSelections(0); break;
        case 6: {
            unsigned char cancelled = 0;
            gnWinListDialog(&cancelled, 1);
            break;
        }
        case 9:
            // The editor opens on the default material and leaves the one
            // shown last as the new default.
            mlCurrentMaterial = mlDefaultListMaterial;
            if (mlMaterialsEditorDialog()) {
                tkRequestRedraw(0);
                mlDefaultListMaterial = mlCurrentMaterial;
            }
            break;
        case 10: confirmDeletions = confirmDeletions == 0 ? 1 : 0; break;
        case 12: drCopyToClipboard(); break;
        default: break;
    }
}
