/*
 * Holds the selected TINs, boreholes and solids as singly linked lists that share one
 * insert-or-remove routine. Scatter sets have no list and carry a flag of their own instead. The
 * lists own their cells but not the objects in them. seClearAllSelections also reaches into the
 * TIN and mesh node selections, so one call resets them all.
 */
#include "select/selection_lists.h"

#include <new>

#include "interp/scatter/scatter.h"
#include "select/mesh_node_selection.h"
#include "select/tin_selection.h"
#include "toolkit/services/messages.h"

SelectionList seSelectedTins = {nullptr, nullptr};
SelectionList seSelectedBoreholes = {nullptr, nullptr};
SelectionList seSelectedSolids = {nullptr, nullptr};

namespace {

// A null list or object is ignored. The search covers the whole list before anything is appended,
// so an object has at most one cell.
void insertOrRemove(SelectionList* list, void* object, std::uint8_t flag, const char* caller) {
    if (!list || !object) return;
    SelectionCell* before = nullptr;
    for (SelectionCell* c = list->first; c; before = c, c = c->next) {
        if (c->object != object) continue;
        if (flag == 0) return;
        (before ? before->next : list->first) = c->next;
        // Removing the tail moves last back: A, B without B ends at A, and a single cell leaves
        // both ends null. The next append relies on this.
        if (list->last == c) list->last = before;
        delete c;
        return;
    }
    auto* cell = new (std::nothrow) SelectionCell{object, nullptr};
    if (!cell) {
        gnOutOfMemory(caller);
        return;
    }
    (list->last ? list->last->next : list->first) = cell;
    list->last = cell;
}

void clear(SelectionList* list) {
    for (SelectionCell* c = list->first; c;) {
        SelectionCell* next = c->next;
        delete c;
        c = next;
    }
    list->first = list->last = nullptr;
}

}  // namespace

// A null list counts as empty.
bool seInSelection(const SelectionList* list, const void* object) {
    for (const SelectionCell* c = list ? list->first : nullptr; c; c = c->next)
        if (c->object == object) return true;
    return false;
}

void seInsertTinIntoSelectedTins(Tin* tin, std::uint8_t flag) {
    insertOrRemove(&seSelectedTins, tin, flag, "seInsertTinIntoSelectedTins");
}

// The list is the caller's choice here, whereas TINs and solids have a fixed one.
void seInsertBoreholeIntoSelectedBoreholes(SelectionList* list, BoreholeSelection* selection, std::uint8_t flag) {
    insertOrRemove(list, selection, flag, "seInsertBoreholeIntoSelectedBoreholes");
}

void seInsertSolidIntoSelectedSolids(Solid* solid, std::uint8_t flag) {
    insertOrRemove(&seSelectedSolids, solid, flag, "seInsertSolidIntoSelectedSolids");
}

void seToggleScatterSetSelection(ScatterSet* set, std::uint8_t flag) {
    if (!set) return;
    if (!set->selected)
        set->selected = 1;
    else if (flag == 1)
        set->selected = 0;
}

void seClearSelectedTins() { clear(&seSelectedTins); }

void seClearAllSelections(int keepMarkers) {
    // These three come first in a group because they flip markers from the listed objects when
    // keepMarkers is 0, so the TIN must still exist at this call.
    seClearSelectedVertices(keepMarkers);
    seClearSelectedTriangles(keepMarkers);
    seClearSelectedVertexStrings(keepMarkers);
    clear(&seSelectedTins);
    // Frees the cells only; the BoreholeSelection records they refer to are not deleted.
    clear(&seSelectedBoreholes);
    clear(&seSelectedSolids);
    seClearNodeSelectionList(&seSelected2DNodes);
    seClearNodeSelectionList(&seSelected3DNodes);
    // Clearing the node lists does not touch this flag, so it is reset separately.
    seAllNodesSelected = 0;
    seClearSelectedNodeStrings(keepMarkers);
    for (ScatterSet* s = sc2DScatterSets.first; s; s = s->next) s->selected = 0;
    for (ScatterSet* s = sc3DScatterSets.first; s; s = s->next) s->selected = 0;
}
