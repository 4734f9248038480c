/*
 * Deletes the current selection and rebuilds elevation data sets after edits. gsDeleteSelection
 * takes one kind, the lowest index in gsDeleteHooks.rows that reports a selection, and deleteKind
 * runs that row's functions with the questions the kind needs. The selected extras and the
 * starting particles go next, whatever kind was chosen. Then come pending elevations, stale
 * elevation functions, the clearing of selections and a redraw, in that order. The flags
 * elevationsEdited, pendingElevationEdits and fnDataSetsChanged carry the work between the
 * elevation functions, and each is lowered once its rebuild is done.
 */
#include "app/delete_selection.h"

#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "data/datasets/dataset.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/models/modpath/starting/starting_positions.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

BYTE pendingElevationEdits = 0;

namespace {

// Selection of a set is a flag on the set itself, so the list is walked up to the first marked
// one; an empty list answers false.
bool anySelectedSet(const ScatterSet* first) {
    for (const ScatterSet* s = first; s; s = s->next)
        if (s->selected) return true;
    return false;
}

// The selections this build keeps itself; the other kinds' selections
// belong to the subsystems that fill the rows.
bool builtInSelected(int kind) {
    switch (kind) {
        case GS_DELETE_TINS: return seSelectedTins.first != nullptr;
        case GS_DELETE_BOREHOLES: return seSelectedBoreholes.first != nullptr;
        case GS_DELETE_SOLIDS: return seSelectedSolids.first != nullptr;
        case GS_DELETE_2DSCATTER_SETS: return anySelectedSet(sc2DScatterSets.first);
        case GS_DELETE_3DSCATTER_SETS: return anySelectedSet(sc3DScatterSets.first);
        default: return false;
    }
}

// The module test sits here and not in gsKindHasSelection, so only the priority search is bound by
// it. With zones (13) and arcs (17) selected outside the 3D mesh module, the search passes over 13
// and returns 17.
bool kindSelected(int kind) {
    // A material zone counts only where the 3D mesh's zones can be deleted.
    if (kind == GS_DELETE_MATERIAL_ZONES && currentModule != MODULE_3DMESH) return false;
    return gsKindHasSelection(kind);
}

// A selected kind whose subsystem cannot delete in this build: the user
// hears so instead of seeing nothing happen.
void removeOrSay(void (*remove)()) {
    if (remove)
        remove();
    else
        gnMessage(mkWarning, "Deleting these items is not available in this version of ZUV.");
}

bool ask(const char* question) {
    // Starting at 0 makes an inquiry that writes no answer count as a refusal.
    unsigned char answer = 0;
    gnInquiry(mkInquiry, question, &answer);
    return answer != 0;
}

// The data set question of vertices and mesh nodes; true to go on.
bool dataSetsMayGo(const GsDeleteRow& row, const char* question) {
    // A missing count, 0 or 1 goes on without a question; 2 asks. confirmDeletions is not looked
    // at, so this question comes even with confirmations off.
    return !row.dataSetCount || row.dataSetCount() <= 1 || ask(question);
}

void deleteVertices() {
    const GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_VERTICES];
    if (currentModule == MODULE_2DSCAT || currentModule == MODULE_3DSCAT) {
        gnMessage(mkWarning, "The option to delete individual scattered datapoints is not available.");
        return;
    }
    // Returning here ends only this kind's step: gsDeleteSelection still goes on to the extras and
    // the clearing of selections.
    if (!dataSetsMayGo(row, "Deleting a vertex will delete all data sets.")) return;
    // The fast path needs both pointers and a true answer; if one is missing, the ordinary remove
    // runs.
    removeOrSay(row.allSelected && row.allSelected() && row.removeAll ? row.removeAll : row.remove);
    if (row.afterRemove) row.afterRemove();
}

void deleteTriangles() {
    const GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_TRIANGLES];
    removeOrSay(row.allSelected && row.allSelected() && row.removeAll ? row.removeAll : row.remove);
    if (row.afterRemove) row.afterRemove();
}

void deleteMeshNodes(int kind) {
    const GsDeleteRow& row = gsDeleteHooks.rows[kind];
    if (dataSetsMayGo(row, "Deleting a node will delete all data sets.")) removeOrSay(row.remove);
    // Runs also after the user has refused the data set question.
    if (row.always) row.always();
}

void deleteArcs() {
    const GsDeleteRow& row = gsDeleteHooks.rows[GS_DELETE_ARCS];
    // This comes on top of the general question in gsDeleteSelection, so arcs that border a
    // polygon are asked about twice.
    if (confirmDeletions && row.bordersPolygon && row.bordersPolygon() &&
        !ask("Are you sure you want to delete selected feature arcs (feature polygons attached to selected feature "
             "arcs will also be deleted)?"))
        return;
    removeOrSay(row.remove);
}

void deleteKind(int kind) {
    switch (kind) {
        case GS_DELETE_VERTICES: deleteVertices(); break;
        case GS_DELETE_TRIANGLES: deleteTriangles(); break;
        case GS_DELETE_2DMESH_NODES:
        case GS_DELETE_3DMESH_NODES:
        case GS_DELETE_MATERIAL_ZONES: deleteMeshNodes(kind); break;
        case GS_DELETE_ARCS: deleteArcs(); break;
        default: {
            const GsDeleteRow& row = gsDeleteHooks.rows[kind];
            removeOrSay(row.remove);
            if (row.always) row.always();
            break;
        }
    }
}

}  // namespace

bool gsKindHasSelection(int kind) {
    if (kind < 0 || kind >= GS_DELETE_KIND_COUNT) return false;
    const GsDeleteRow& row = gsDeleteHooks.rows[kind];
    // A row's own answer is final, even when false; the built-in lists are consulted only if the
    // row has no selected function.
    return row.selected ? row.selected() : builtInSelected(kind);
}

bool gsExtraHasSelection(int extra) {
    if (extra < 0 || extra >= GS_DELETE_EXTRA_COUNT) return false;
    const GsExtraDeleteRow& row = gsDeleteHooks.extras[extra];
    return row.selected && row.selected();
}

int gsDeletePriorityKind() {
    for (int kind = 0; kind < GS_DELETE_KIND_COUNT; ++kind)
        if (kindSelected(kind)) return kind;
    return -1;
}

void gsDeleteSelection() {
    const int kind = gsDeletePriorityKind();
    bool extras = false;
    for (int e = 0; e < GS_DELETE_EXTRA_COUNT && !extras; ++e) extras = gsExtraHasSelection(e);
    // Read once, before anything is deleted, and used again at the end. The extras are instead
    // asked anew in their deletion loop, after the chosen kind has gone.
    const bool startingParticles = mpAnyStartingParticleSelected();
    if (kind < 0 && !extras && !startingParticles) {
        tkBeep();
        return;
    }
    if (confirmDeletions && !ask("Are you sure you want to delete the selected item(s)?")) return;
    if (kind >= 0) deleteKind(kind);
    // A row that fills selected must fill remove too, because remove is called without a test.
    for (int e = 0; e < GS_DELETE_EXTRA_COUNT; ++e)
        if (gsExtraHasSelection(e)) gsDeleteHooks.extras[e].remove();
    if (startingParticles) mpDeleteSelectedStartingParticles();
    gsStorePendingElevationEdits();
    maRefreshStaleElevationFunctions();
    seClearAllSelections(1);
    tkRequestRedraw(0);
}

void gsUpdateElevationDataSets() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        VertexList& v = tin->vertices;
        // An empty vertex list is skipped with its flag still raised.
        if (!v.elevationsEdited || !v.first) continue;
        vrBuildVertexElevationFunction(&v);
        v.elevationsEdited = 0;
    }
    int cells2D = 0, nodes2D = 0, ni = 0, nj = 0, nk = 0;
    gdGet2DGridCellAndNodeCounts(&cells2D, &nodes2D);
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Exactly one of nodes and grid is set in an entry; it decides which flag is read and which
    // builder runs.
    struct Edited {
        NodeList* nodes;
        GridHeader* grid;
        bool present;
        int kind;
    };
    for (const Edited e : {Edited{&me2DMesh.nodes, nullptr, me2DMesh.nodes.first != nullptr, 6},
                           Edited{nullptr, &gd2DGrid, gd2DGrid.cells && cells2D > 0, 7},
                           Edited{&me3DMesh.nodes, nullptr, me3DMesh.nodes.first != nullptr, 9},
                           Edited{nullptr, &gd3DGrid, gd3DGrid.cells && ni > 0 && nj > 0 && nk > 0, 10}}) {
        // A reference into the mesh or grid: the entry is a copy, but lowering the flag below
        // still reaches the object.
        std::uint8_t& edited = e.nodes ? e.nodes->elevationsEdited : e.grid->elevationsEdited;
        if (!edited || !e.present) continue;
        if (e.nodes)
            noBuildNodeElevationFunction(e.nodes, e.kind);
        else
            noBuildGridNodeElevationFunction(e.grid, e.kind);
        edited = 0;
    }
}

void maRefreshStaleElevationFunctions() {
    // A TIN's elevation rebuild lowers the flag: it is read first.
    const bool raised = fnDataSetsChanged != 0;
    tnRefreshStaleElevations();
    if (raised) gnRefreshStaleDataSets();
    // Lowered last, so a flag raised during the two refreshes is cleared with them.
    fnDataSetsChanged = 0;
}

void gsiStorePendingElevationEdits() {
    if (!pendingElevationEdits) return;
    gsUpdateElevationDataSets();
    pendingElevationEdits = 0;
}
