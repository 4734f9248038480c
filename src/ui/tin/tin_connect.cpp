/*
 * Fills the shared menu and delete tables with the TIN module's functions, so the shell's commands
 * reach TIN data through function pointers. tnConnectEditing has to run before those commands are
 * used on TINs. For vertices and triangles the rows offer two paths: remove works through the
 * selection, while removeAll empties the active TIN's lists in one go. Both rows share one
 * follow-up that marks the contours of the TINs as out of date.
 */
#include "ui/tin/tin_connect.h"

#include "work/display/contour/contour.h"
#include "ui/common/delete_hooks.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "ui/files/new_project.h"
#include "data/tin/tinlocate.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "data/tin/tin.h"
#include "ui/tin/tin_edit.h"
#include "toolkit/toolkit.h"

namespace {

// Turns the dialog's cancelled flag round: true means the options were accepted.
bool tniDisplayOptions() {
    std::uint8_t cancelled = 0;
    tnDisplayOptionsDialog(&cancelled);
    return !cancelled;
}

int tniActiveDataSetCount() {
    // Without an active TIN the count is 0; 3 scalar and 2 vector sets give 5.
    if (!tnActiveTin) return 0;
    return tnActiveTin->vertices.scalarDataSets.count + tnActiveTin->vertices.vectorDataSets.count;
}

// Everything was selected: the active TIN's triangles (and with them its
// vertices) go at once instead of one at a time.
void tniEmptyActiveTin(bool vertices) {
    Tin* tin = tnActiveTin;
    if (!tin) return;
    // Selections and vertex links point at the triangles, so both are cleared before the triangles
    // are freed.
    seClearAllSelections(1);
    vrClearTriangleLinks(&tin->vertices);
    trFreeTriangleList(&tin->triangles);
    gmLastTriangle = nullptr;
    if (vertices) {
        vrFreeVertexList(&tin->vertices);
        // The TIN itself lives on, so its freed vertex list is set up again for reuse.
        vrInitVertexListWithElevation(&tin->vertices);
    }
    tkRequestRedraw(0);
}

void tniDeleteAllVertices() { tniEmptyActiveTin(true); }
void tniDeleteAllTriangles() { tniEmptyActiveTin(false); }

void tniTinsOutOfDate() {
    for (Tin* t = tnFirstTin; t; t = t->next) t->contoursCurrent = 0;
    cnInvalidateTinContours();
}

}  // namespace

void tnConnectEditing() {
    GsSharedMenuHooks& m = gsSharedMenuHooks;
    m.deleteAll[0] = daClearTins;
    m.displayOptions[0] = tniDisplayOptions;

    GsDeleteRow& vertices = gsDeleteHooks.rows[GS_DELETE_VERTICES];
    vertices.selected = seVerticesSelected;
    vertices.remove = etDeleteSelectedVertices;
    vertices.allSelected = [] { return allVerticesSelected != 0; };
    vertices.removeAll = tniDeleteAllVertices;
    vertices.dataSetCount = tniActiveDataSetCount;
    vertices.afterRemove = tniTinsOutOfDate;

    GsDeleteRow& triangles = gsDeleteHooks.rows[GS_DELETE_TRIANGLES];
    triangles.selected = seTrianglesSelected;
    triangles.remove = etDeleteSelectedTriangles;
    triangles.allSelected = [] { return allTrianglesSelected != 0; };
    triangles.removeAll = tniDeleteAllTriangles;
    triangles.afterRemove = tniTinsOutOfDate;

    GsDeleteRow& tins = gsDeleteHooks.rows[GS_DELETE_TINS];
    tins.selected = [] { return seSelectedTins.first != nullptr; };
    tins.remove = tnDeleteSelectedTins;
}
