// The Edit popup: Delete, Delete All, the selection commands, the
// confirmation toggle.
#include <cstdio>

#include "work/display/contour/contour.h"
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "ui/select/selection/drawing_selection.h"
#include "ui/common/shell_options.h"
#include "data/grid/ortho/ortho.h"
#include "ui/grid/ortho/ortho_controls.h"
#include "data/interp/scatter/scatter.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/models/modpath/starting/starting_tool.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/canal_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/select/selection/region_select.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/borehole_selection.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/select/tools/attributes.h"
#include "data/tin/tin.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"
#include "ui/common/clipboard_dialog.h"
#include "ui/common/object_dialogs.h"
#include "ui/interp/scatter/scatter_active.h"

namespace {

struct DeleteAllRow {
    const char* question;
    // 0 marks an unused slot. The kinds are compared with what openModelChecker returns.
    int checkers[2];  // model checker kinds closed after the deletion
};

// Indexed by currentMenuIndex, 0 to 9, like gsSharedMenuHooks.deleteAll. The order of the rows
// must match that table, or the user is asked about one kind of data and loses another.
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
    // Kind 0 must be turned away first: it would otherwise equal the 0 of an unused slot and count
    // as a checker to close.
    if (kind <= 0) return false;
    const DeleteAllRow& row = kDeleteAll[module];
    // For module 7, kinds 1 and 3 match the row and 4 matches the extra test; kind 5 matches
    // nothing there but closes for module 6.
    return kind == row.checkers[0] || kind == row.checkers[1] || (module == 7 && kind == 4);
}

// Accepts null, so callers can pass tnActiveTin without testing it. A hidden TIN counts like none.
bool isShownTin(const Tin* tin) { return tin && tin->visible; }

// The active scatter set's points for the Select Scatter Point tools (33 in
// the 2D module, 34 in the 3D one).
VertexList* activeScatterPoints(int tool) {
    // Any tool other than 33 takes the 3D list, so callers pass only 33 or 34.
    ScatterSet* set = (tool == 33 ? sc2DScatterSets : sc3DScatterSets).active;
    return set ? &set->vertices : nullptr;
}

// Select All of the selection kinds built here; false for a tool whose kind
// lives behind the shared menu rows.
bool selectAllDirect(int tool) {
    switch (tool) {
        case 0:
        case 1:
            // A beep still leads to true: the tool is known and only has nothing to select, so
            // gsiSelectAll must not add the message for a command that is not built.
            if (!isShownTin(tnActiveTin))
                tkBeep();
            else if (tool == 0)
                seSelectAllVertices(&tnActiveTin->vertices);
            else
                seSelectAllTriangles();
            return true;
        case 2: seSelectAllTins(); return true;
        case 13: seSelectAllSolids(); return true;
        case 14: seSelectAllXSections(); return true;
        case 73: mwSelectAllMapObjects(); return true;
        case 32: seSelectAllScatterSets(scCurrentList()); return true;
        case 33:
        case 34:
            if (VertexList* points = activeScatterPoints(tool))
                seSelectAllVertices(points);
            else
                tkBeep();
            return true;
        case 16:
        case 39: seSelectAllMeshNodes(); return true;
        case 17:
        case 38: seSelectAllMeshElements(); return true;
        case 26:
        case 27:
        case 28: seSelectAll2DGridCells(); return true;
        case 42:
        case 44:
        case 45:
        case 46: seSelectAll3DGridCells(); return true;
        case 35: seSelectAllBoundaryNodes(); return true;
        case 36: seSelectAllBoundaryFaces(); return true;
        case 37:
        case 51: seSelectAllMaterialZones(); return true;
        case 40: seSelectAllWells(); return true;
        case 60: seSelectAllCanalReaches(); return true;
        case 10: seSelectAllInterfaces(); return true;
        case 11: seSelectAllBhRegions(); return true;
        case 12: seSelectAllBoreholes(); return true;
        case 64:
        // Both tools share one routine; the argument is 1 for tool 75 and 0 for tool 64.
        case 75: seSelectAllFeaturePoints(tool == 75 ? 1 : 0); return true;
        case 66: seSelectAllFeatureArcs(); return true;
        case 67: seSelectAllFeaturePolys(); return true;
        case 77: mpSelectAllStartingParticles(); return true;
        default: return false;
    }
}

// The tools Select With Poly knows.
bool polySelectTool(int tool) {
    // The same numbers as in selectAllTool without 60 and 77, which have Select All but no polygon
    // selection. Each number here needs a case in polySelectDirect, or the user draws a polygon
    // only to hear that the command is not built.
    static constexpr int kTools[] = {0,  1,  2,  10, 11, 12, 13, 14, 16, 39, 17, 38, 26, 27, 28, 32, 33,
                                     34, 35, 36, 37, 51, 40, 42, 44, 45, 46, 64, 75, 66, 67, 73};
    for (int t : kTools)
        if (t == tool) return true;
    return false;
}

// The polygon selection of the kinds built here, which take over the
// points; false for the other kinds (the caller erases and frees).
bool polySelectDirect(int tool, InputPoint* points, int count) {
    switch (tool) {
        // Without an active TIN the routine is called with a null list. The result is still true,
        // so the points are its to deal with and the caller does not free them.
        case 0: sePolySelectVertices(tnActiveTin ? &tnActiveTin->vertices : nullptr, points, count); return true;
        case 1:
            // Tested before the points are handed over, so false leaves them with the caller,
            // which erases the outline and frees them.
            if (!isShownTin(tnActiveTin)) {
                tkBeep();
                return false;
            }
            sePolySelectTriangles(points, count);
            return true;
        case 2: sePolySelectTins(points, count); return true;
        case 13: sePolySelectSolids(points, count); return true;
        case 14: sePolySelectXSections(points, count); return true;
        case 32: sePolySelectScatterSets(scCurrentList(), points, count); return true;
        case 33:
        // As with tool 0, the list is null when no scatter set is active, and the points are
        // handed over all the same.
        case 34: sePolySelectVertices(activeScatterPoints(tool), points, count); return true;
        case 16:
        case 39: sePolySelectMeshNodes(points, count); return true;
        case 17: sePolySelect2DMeshElements(points, count); return true;
        case 38: sePolySelect3DMeshElements(points, count); return true;
        case 26: sePolySelect2DGridCells(points, count); return true;
        case 27: sePolySelect2DGridSameI(points, count); return true;
        case 28: sePolySelect2DGridSameJ(points, count); return true;
        case 42: sePolySelect3DGridCells(points, count); return true;
        case 44:
        case 45:
        // The subtraction turns the tool into a component number: 44 gives 0, 45 gives 1 and 46
        // gives 2.
        case 46: sePolySelect3DGridSameComponent(points, count, tool - 44); return true;
        case 35: sePolySelectBoundaryNodes(points, count); return true;
        case 36: sePolySelectBoundaryFaces(points, count); return true;
        case 37:
        case 51: sePolySelectMaterialZones(points, count); return true;
        case 73: sePolySelectDrawingObjects(points, count); return true;
        case 40: sePolySelectWells(points, count); return true;
        case 10: sePolySelectInterfaces(points, count); return true;
        case 11: sePolySelectBhRegions(points, count); return true;
        case 12: sePolySelectBoreholes(points, count); return true;
        case 64:
        case 75: sePolySelectFeaturePoints(tool == 75 ? 1 : 0, points, count); return true;
        case 66: sePolySelectFeatureArcs(points, count); return true;
        case 67: sePolySelectFeaturePolys(points, count); return true;
        default: return false;
    }
}

// The tools Select All knows.
bool selectAllTool(int tool) {
    // Keep in step with the cases of selectAllDirect: a number found only here ends in the
    // not-built message, and one found only there is refused with the warning to choose a select
    // tool.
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
    if (!selectAllDirect(tool)) gsCommandNotBuilt();
}

void gsiSelectWithPoly() {
    const int tool = currentTool;
    // Told before the user draws: no polygon is wasted on a tool without a
    // polygon selection.
    if (!polySelectTool(tool)) {
        gnMessage(mkWarning, "Polygon selection for this tool is not available.");
        return;
    }
    int count = 0;
    drSelectCanvas(0, -1);
    InputPoint* points = iaGetPolygon(100, false, &count, false, InputPoint{0, 0});
    // No polygon came back, so there is nothing to erase or free.
    if (!points) return;
    // On true the points belong to the selection routine and must not be touched here again.
    if (polySelectDirect(tool, points, count)) return;
    // Drawing the outline a second time in XOR mode removes it from the screen. This reads the
    // points, so it has to come before they are freed.
    iaDrawXorPolyline(points, count);
    iaFreePoints(&points);
    // Tool 1 is left out because polySelectDirect has already beeped for it: its selection exists,
    // but no visible TIN is active.
    if (tool != 1) gsCommandNotBuilt();
}

void gsiDeleteAll() {
    const int module = currentMenuIndex;
    // Both tables read below have ten entries, so the index is checked before either is used.
    if (module < 0 || module > 9) return;
    void (*deleteAll)() = gsSharedMenuHooks.deleteAll[module];
    // Tested before the question, so the user is not asked to confirm a deletion that cannot be
    // carried out.
    if (!deleteAll) {
        gsCommandNotBuilt();
        return;
    }
    if (confirmDeletions) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, kDeleteAll[module].question, &answer);
        if (!answer) return;
    }
    // Selections are cleared while the selected objects still exist; after deleteAll a selection
    // list could refer to objects that are gone.
    seClearAllSelections(1);
    deleteAll();
    const GsSharedMenuHooks& h = gsSharedMenuHooks;
    // Both hooks must be set before either is called. The open checker's kind is asked for after
    // the deletion: with a checker of kind 2 open, module 6 closes it and module 3, which lists
    // only 6, leaves it.
    if (h.openModelChecker && h.closeModelChecker && closesChecker(module, h.openModelChecker()))
        h.closeModelChecker();
    // Module 7 is the 3D grid; the ortho controls are brought up to date once its data has been
    // deleted.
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
            // The TIN contours are invalidated and a redraw is requested whatever
            // gsDeleteSelection did, even if it beeped or the user refused.
            cnInvalidateTinContours();
            tkRequestRedraw(0);
            break;
        case 1:
            gsiDeleteAll();
            tkRequestRedraw(0);
            break;
        case 3: gsiSelectAll(); break;
        case 4: seClearAllSelections(0); break;
        case 5: gsiSelectWithPoly(); break;
        case 6: {
            unsigned char cancelled = 0;
            gnWinListDialog(&cancelled, 1);
            break;
        }
        case 8:
            if (gnChangeAttributes()) tkRequestRedraw(0);
            break;
        case 9:
            // The editor opens on the default material and leaves the one
            // shown last as the new default.
            mlCurrentMaterial = mlDefaultListMaterial;
            if (mlMaterialsEditorDialog()) {
                tkRequestRedraw(0);
                // Reached only when the dialog reports success, so otherwise the earlier default
                // material stays.
                mlDefaultListMaterial = mlCurrentMaterial;
            }
            break;
        // Turns off the general delete questions and the one about arcs that border polygons. The
        // data set question for vertices and mesh nodes does not depend on it.
        case 10: confirmDeletions = confirmDeletions == 0 ? 1 : 0; break;
        case 12: drCopyToClipboard(); break;
        default: break;
    }
}
