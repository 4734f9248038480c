/*
 * Keeps the user's picks as singly linked chains of pooled cells, with a hash index beside a chain
 * that has outgrown a plain walk. Inserts for the chained kinds go through seInsertIntoSelection,
 * which finds the record by address, links or unlinks a cell and flips the marker. Clears walk the
 * chain to flip markers, then give the cells back to the pool. The index stores each cell's
 * predecessor, so a change to the chain must also update the entry of the cell that follows.
 * Scatter sets and map features carry a flag in the record instead of a cell.
 */
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/drawing_selection.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "data/geology/boreholes/borehole.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/coverage/coverage.h"
#include "data/mesh/mesh.h"
#include "ui/select/editwin/edit_fields.h"
#include "ui/select/marks/icons.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/element_selection.h"
#include "ui/select/selection/grid_selection.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

SelectionList seSelectedTins = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedSolids = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedXSections = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedBoreholes = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedInterfaces = {nullptr, nullptr, 0, nullptr};
SelectionList seSelectedBhRegions = {nullptr, nullptr, 0, nullptr};

// ---- Cell pool ----------------------------------------------------------------------

namespace {

// Cells come from blocks with a free chain: Select All of a million
// vertices makes a million cells, one allocation each would dominate it.
class CellPool {
public:
    // The cell still carries its free-chain link, so seNewSelectionCell overwrites both fields
    // before handing it on. The result is null only when the chain is empty and grow finds no
    // memory.
    SelectionCell* take() {
        if (!free_ && !grow()) return nullptr;
        SelectionCell* c = free_;
        free_ = c->next;
        return c;
    }
    // The blocks stay for the next selection: a million cells made again at
    // every Select All would cost more in fresh pages than in the lists.
    void give(SelectionCell* c) {
        c->item = nullptr;
        c->next = free_;
        free_ = c;
    }

private:
    static constexpr std::size_t kBlock = 4096;
    bool grow() {
        std::unique_ptr<SelectionCell[]> block(new (std::nothrow) SelectionCell[kBlock]);
        if (!block) return false;
        // If push_back throws, the unique_ptr still owns the block and frees it on return, and
        // free_ is untouched, so a failed grow leaves the pool as it was.
        try {
            blocks_.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            return false;
        }
        SelectionCell* cells = blocks_.back().get();
        // Links the cells in address order, cells[0] to cells[1] and so on up to cells[4095],
        // which takes over the old free_. As take calls grow only when free_ is null, that last
        // link ends the chain.
        for (std::size_t i = 0; i < kBlock; ++i) cells[i] = SelectionCell{nullptr, i + 1 < kBlock ? &cells[i + 1] : free_};
        free_ = cells;
        return true;
    }
    std::vector<std::unique_ptr<SelectionCell[]>> blocks_;
    SelectionCell* free_ = nullptr;
};

// One pool serves the lists of different kinds, so a freed cell may next turn up in another list;
// a pointer to it must not be kept past the free.
CellPool& cellPool() {
    static CellPool pool;
    return pool;
}

}  // namespace

SelectionCell* seNewSelectionCell(void* item) {
    SelectionCell* c = cellPool().take();
    if (c) *c = SelectionCell{item, nullptr};
    return c;
}

void seFreeSelectionCell(SelectionCell* cell) {
    if (cell) cellPool().give(cell);
}

// ---- Membership index -----------------------------------------------------------------

// Open addressing with linear probing: each slot holds an item and the cell
// before the item's cell (null for the head), so a cell can be unlinked
// from a singly linked chain at once.
struct SelectionIndex {
    struct Slot {
        const void* item;
        SelectionCell* before;
    };
    std::vector<Slot> slots;
    // Counts items, not slots. It is kept to at most half the slots, so that a probe soon meets an
    // empty one.
    std::size_t used = 0;
    // The table has 2 to the power of bits slots. It is zero only before the first resize, when
    // home must not be called, because shifting a 64-bit value by 64 is undefined.
    int bits = 0;

    // The shift by 3 drops low address bits that are the same for records aligned to 8 bytes. The
    // multiplication spreads the rest into the high bits, of which the top ones are kept: with
    // bits at 6 the shift is 58 and the result lies between 0 and 63, so it needs no further
    // masking.
    std::size_t home(const void* item) const {
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item) >> 3);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }
    std::size_t mask() const { return slots.size() - 1; }
    // The item's slot, or the empty slot where it would go.
    Slot* probe(const void* item) {
        // The loop has no other end than the item or an empty slot, so it relies on the table
        // having one. Null marks an empty slot, which is why a null record cannot be indexed.
        for (std::size_t i = home(item);; i = (i + 1) & mask())
            if (slots[i].item == item || !slots[i].item) return &slots[i];
    }
    Slot* find(const void* item) {
        Slot* s = probe(item);
        return s->item ? s : nullptr;
    }
    // Room for one more item; false when the table could not grow.
    bool roomForOne() { return (used + 1) * 2 <= slots.size() || resize(bits + 1); }
    bool resize(int newBits) {
        std::vector<Slot> old;
        try {
            // The old slots are set aside first, so that a failed assign can swap them back; bits
            // has not changed by then and the old table goes on working.
            old.swap(slots);
            slots.assign(std::size_t{1} << newBits, Slot{nullptr, nullptr});
        } catch (const std::bad_alloc&) {
            slots.swap(old);
            return false;
        }
        // home depends on bits, so bits must change before the old items are placed again. The
        // same items come back, so used stays as it is.
        bits = newBits;
        for (const Slot& s : old)
            if (s.item) place(s.item, s.before);
        return true;
    }
    // Expects an item that is not in the table and a table with an empty slot. It does not count:
    // put and buildIndex raise used themselves, while resize only moves items.
    void place(const void* item, SelectionCell* before) {
        std::size_t i = home(item);
        while (slots[i].item) i = (i + 1) & mask();
        slots[i] = Slot{item, before};
    }
    // False when the table could not grow: the caller drops the index.
    bool put(const void* item, SelectionCell* before) {
        if (!roomForOne()) return false;
        place(item, before);
        ++used;
        return true;
    }
    // Items may move into other slots here, so a Slot pointer obtained before the call must not be
    // used after it.
    void erase(Slot* s) {
        std::size_t i = static_cast<std::size_t>(s - slots.data());
        slots[i] = Slot{nullptr, nullptr};
        --used;
        // Shift back the run after the hole so every item stays reachable
        // from its home slot.
        for (std::size_t j = (i + 1) & mask(); slots[j].item; j = (j + 1) & mask()) {
            const std::size_t h = home(slots[j].item);
            // An item may fill the hole at i only if its home does not lie after the hole and up
            // to its own slot j, counted round the end of the table. With the hole at 5 and an
            // item at 7, home 5 moves, but home 6 stays, since a probe from 6 would not look at 5.
            // The second form is for a run that wraps: in 16 slots with the hole at 14 and an item
            // at 1, home 13 moves and home 15 stays.
            const bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
            if (!movable) continue;
            slots[i] = slots[j];
            slots[j] = Slot{nullptr, nullptr};
            i = j;
        }
    }
};

namespace {

// Lists this short are walked; longer ones get an index at their next
// search.
constexpr int kIndexFrom = 16;

void dropIndex(SelectionList* list) {
    delete list->index;
    list->index = nullptr;
}

// Running out of memory here is no error: the list stays without an index and searches walk the
// chain. The size is the first power of two that reaches twice the count plus two, so 17 items ask
// for 36 slots and get 64, with bits at 6.
void buildIndex(SelectionList* list) {
    auto* index = new (std::nothrow) SelectionIndex;
    if (!index) return;
    int bits = 4;
    while ((std::size_t{1} << bits) < static_cast<std::size_t>(list->count) * 2 + 2) ++bits;
    if (!index->resize(bits)) {
        delete index;
        return;
    }
    SelectionCell* before = nullptr;
    for (SelectionCell* c = list->first; c; before = c, c = c->next) {
        index->place(c->item, before);
        ++index->used;
    }
    list->index = index;
}

// Keeps the index (when there is one) in step with a new link.
void noteLink(SelectionList* list, const void* item, SelectionCell* before) {
    if (!list->index) return;
    // An item that already has a slot has only changed its predecessor, as the old head does when
    // a cell is pushed in front of it.
    if (SelectionIndex::Slot* s = list->index->find(item)) {
        s->before = before;
        return;
    }
    // An index that lacks one member would report it as not listed, so when the table cannot grow
    // the whole index goes and a later search builds a new one.
    if (!list->index->put(item, before)) dropIndex(list);
}

// The cell before the item's cell (null for the head) through found;
// false when the item is not listed.
bool locate(SelectionList* list, const void* item, SelectionCell** before) {
    // A list of 16 is walked and one of 17 gets its index here. If the build fails, the walk below
    // gives the answer and the next search tries again.
    if (!list->index && list->count > kIndexFrom) buildIndex(list);
    if (list->index) {
        SelectionIndex::Slot* s = list->index->find(item);
        if (!s) return false;
        *before = s->before;
        return true;
    }
    SelectionCell* b = nullptr;
    for (SelectionCell* c = list->first; c; b = c, c = c->next)
        if (c->item == item) {
            *before = b;
            return true;
        }
    return false;
}

// Takes out the cell after before, or the head when before is null. The cell goes back to the pool
// last, because freeing it overwrites the item and next that the index update still reads. In a
// chain A, B, C, taking out B makes A the predecessor of C, and taking out C makes B the last
// cell.
void unlinkAfter(SelectionList* list, SelectionCell* before) {
    SelectionCell* cell = before ? before->next : list->first;
    (before ? before->next : list->first) = cell->next;
    if (list->last == cell) list->last = before;
    --list->count;
    if (list->index) {
        if (SelectionIndex::Slot* s = list->index->find(cell->item)) list->index->erase(s);
        if (cell->next) noteLink(list, cell->next->item, before);
    }
    seFreeSelectionCell(cell);
}

}  // namespace

bool seInSelection(const SelectionList* list, const void* item) {
    if (!list || !item) return false;
    SelectionCell* before = nullptr;
    // The search may build the index, hence the cast: the picks do not change, but even this query
    // can allocate and write to the list.
    return locate(const_cast<SelectionList*>(list), item, &before);
}

int seCountSelection(const SelectionList* list) { return list ? list->count : 0; }

// The caller must know that the record is not listed, as nothing is searched here. A second cell
// for the same record would take over the index entry of the first, and a removal would then take
// out only one of them.
bool seAppendToSelection(SelectionList* list, void* item) {
    SelectionCell* cell = seNewSelectionCell(item);
    if (!cell) return false;
    SelectionCell* before = list->last;
    (before ? before->next : list->first) = cell;
    list->last = cell;
    ++list->count;
    noteLink(list, item, before);
    return true;
}

bool sePushToSelection(SelectionList* list, void* item) {
    SelectionCell* cell = seNewSelectionCell(item);
    if (!cell) return false;
    cell->next = list->first;
    list->first = cell;
    if (!list->last) list->last = cell;
    ++list->count;
    noteLink(list, item, nullptr);
    // The old head had a null predecessor in the index. Without this update, removing it later
    // would unlink the new head in its place.
    if (cell->next) noteLink(list, cell->next->item, cell);
    return true;
}

bool seRemoveFromSelection(SelectionList* list, const void* item) {
    if (!list || !item) return false;
    SelectionCell* before = nullptr;
    if (!locate(list, item, &before)) return false;
    unlinkAfter(list, before);
    return true;
}

void seFreeSelectionCells(SelectionList* list) {
    for (SelectionCell* c = list->first; c;) {
        // Read before the free, which points the cell's next into the pool's chain.
        SelectionCell* next = c->next;
        seFreeSelectionCell(c);
        c = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    // The slots still name the records just dropped, so an index left in place would report them
    // as listed.
    dropIndex(list);
}

SeInsertResult seInsertIntoSelection(SelectionList* list, void* item, std::uint8_t toggle, void (*flip)(const void*),
                                     const char* caller) {
    if (!list || !item) return seInsertKept;
    if (!list->index && list->count > kIndexFrom) buildIndex(list);
    // Room is made before the probe, so that no rehash can move the slot between finding it and
    // filling it. That also requires flip to leave this list alone. If the table cannot grow, the
    // insert goes on through locate below.
    if (list->index && !list->index->roomForOne()) dropIndex(list);
    if (SelectionIndex* index = list->index) {
        // One probe finds the item or the slot a new one takes.
        SelectionIndex::Slot* slot = index->probe(item);
        if (slot->item) {
            if (!toggle) return seInsertKept;
            // The predecessor is passed by value, since unlinkAfter empties this slot and may
            // shift another item into it.
            unlinkAfter(list, slot->before);
            if (flip) flip(item);
            return seInsertRemoved;
        }
        if (flip) flip(item);
        SelectionCell* cell = seNewSelectionCell(item);
        if (!cell) {
            if (flip) flip(item);
            gnOutOfMemory(caller);
            return seInsertFailed;
        }
        *slot = SelectionIndex::Slot{item, list->last};
        // The slot was filled directly instead of through put, so the count is raised here;
        // otherwise roomForOne would let the table fill up and probes would not end.
        ++index->used;
        (list->last ? list->last->next : list->first) = cell;
        list->last = cell;
        ++list->count;
        return seInsertAdded;
    }
    SelectionCell* before = nullptr;
    if (locate(list, item, &before)) {
        if (!toggle) return seInsertKept;
        unlinkAfter(list, before);
        if (flip) flip(item);
        return seInsertRemoved;
    }
    return seAppendNewToSelection(list, item, flip, caller);
}

void seReserveSelection(SelectionList* list, std::int64_t more) {
    if (!list || more <= 0) return;
    const std::int64_t total = static_cast<std::int64_t>(list->count) + more;
    if (total <= kIndexFrom) return;
    // The index is built even when the list is still short, because the total will pass
    // kIndexFrom.
    if (!list->index) buildIndex(list);
    SelectionIndex* index = list->index;
    if (!index) return;
    // With 10 items listed and 100 to come the total is 110, which asks for 222 slots: a fresh
    // index goes from bits 5 to 8, a table of 256.
    int bits = index->bits;
    while (bits < 62 && (std::int64_t{1} << bits) < total * 2 + 2) ++bits;
    if (bits != index->bits && !index->resize(bits)) dropIndex(list);
}

SeInsertResult seAppendNewToSelection(SelectionList* list, void* item, void (*flip)(const void*), const char* caller) {
    if (flip) flip(item);
    if (!seAppendToSelection(list, item)) {
        // The marker went on before the cell failed: it goes off again.
        if (flip) flip(item);
        gnOutOfMemory(caller);
        return seInsertFailed;
    }
    return seInsertAdded;
}

bool seSelectAllInto(SelectionList* list, void* firstObject, void* (*nextOf)(void*), void (*draw)(const void*),
                     const char* caller) {
    // Decided once, as the first push already makes the list non-empty. Objects A, B, C then end
    // up as the chain C, B, A, whereas a list that held something gets the unlisted ones at its
    // tail in their own order. Pushing does not search, so the objects must be distinct.
    const bool pushing = list->first == nullptr;
    for (void* o = firstObject; o; o = nextOf(o)) {
        if (pushing) {
            if (!sePushToSelection(list, o)) {
                gnOutOfMemory(caller);
                return false;
            }
            // Drawn only once the cell is in the list, so a failed push has no marker to take
            // back.
            if (draw) draw(o);
        } else if (seInsertIntoSelection(list, o, 0, draw, caller) == seInsertFailed) {
            return false;
        }
    }
    return true;
}

// ---- The kinds ------------------------------------------------------------------------

namespace {

void flipTin(const void* o) { seToggleTinMarker(static_cast<const Tin*>(o)); }
void flipSolid(const void* o) { seToggleSolidMarker(static_cast<const Solid*>(o)); }
void flipXSection(const void* o) { seToggleXSectionMarker(static_cast<const XSection*>(o)); }

void* nextTin(void* o) { return static_cast<Tin*>(o)->next; }
void* nextSolid(void* o) { return static_cast<Solid*>(o)->next; }
void* nextXSection(void* o) { return static_cast<XSection*>(o)->next; }

// The borehole kinds: a contact, a region by its upper contact, a hole by
// its first contact.
void flipInterface(const void* o) { seToggleInterfaceMarker(static_cast<const BoreholeContact*>(o)); }
void flipBhRegion(const void* o) {
    const auto* c = static_cast<const BoreholeContact*>(o);
    seToggleBhRegionMarker(c, c->next);
}
void flipBorehole(const void* o) { seToggleBoreholeMarker(static_cast<const BoreholeContact*>(o)->borehole); }

void clearFlipping(SelectionList* list, void (*flip)(const void*), bool flipMarkers) {
    if (flipMarkers)
        for (const SelectionCell* c = list->first; c; c = c->next)
            if (c->item) flip(c->item);
    // Must follow the walk above, since freeing clears each cell's item and relinks its next.
    seFreeSelectionCells(list);
}

}  // namespace

void seInsertTinIntoSelectedTins(Tin* tin, std::uint8_t toggle) {
    seInsertIntoSelection(&seSelectedTins, tin, toggle, flipTin, "seInsertTinIntoSelectedTins");
}

void seInsertSolidIntoSelectedSolids(Solid* solid, std::uint8_t toggle) {
    seInsertIntoSelection(&seSelectedSolids, solid, toggle, flipSolid, "seInsertSolidIntoSelectedSolids");
}

void seInsertXSectionIntoSelectedXSections(XSection* section, std::uint8_t toggle) {
    seInsertIntoSelection(&seSelectedXSections, section, toggle, flipXSection, "seInsertXSectionIntoSelectedXSections");
}

// Records are compared by address, so a hole must be passed by the same contact each time; two
// contacts of one hole would count as two entries.
void seInsertBoreholeIntoSelectedBoreholes(SelectionList* list, BoreholeContact* top, std::uint8_t toggle) {
    seInsertIntoSelection(list, top, toggle, flipBorehole, "seInsertBoreholeIntoSelectedBoreholes");
}

void seInsertInterfaceIntoSelectedInterfaces(BoreholeContact* contact, std::uint8_t toggle) {
    seInsertIntoSelection(&seSelectedInterfaces, contact, toggle, flipInterface,
                          "seInsertInterfaceIntoSelectedInterfaces");
}

void seInsertBhRegionIntoSelectedBhRegions(BoreholeContact* contact, std::uint8_t toggle) {
    seInsertIntoSelection(&seSelectedBhRegions, contact, toggle, flipBhRegion, "seInsertBhRegionIntoSelectedBhRegions");
}

void seInsertScatterSetIntoSelecteds(ScatterSet* set, std::uint8_t toggle) {
    if (!set) return;
    // The set's own byte is the selection, so no cell is needed and this insert cannot fail for
    // lack of memory.
    if (!set->selected) {
        set->selected = 1;
        seDrawScatterSetMarker(set);
    } else if (toggle) {
        seUnselectScatterSetMarker(set);
    }
}

int seCountSelectedTins() { return seSelectedTins.count; }
int seCountSelectedSolids() { return seSelectedSolids.count; }

bool seIsAnyScatteredDataSetSelected(const ScatterSetList* list) {
    for (const ScatterSet* s = list ? list->first : nullptr; s; s = s->next)
        if (s->selected) return true;
    return false;
}

void seClearSelectedTins(int keepMarkers) {
    // Read before the clear, which leaves the list without a head in either case. The icons are
    // erased even when keepMarkers is set.
    const bool had = seSelectedTins.first != nullptr;
    clearFlipping(&seSelectedTins, flipTin, !keepMarkers);
    if (had && currentTool != 2) seEraseTinIcons();
}

void seClearSelectedSolids() { clearFlipping(&seSelectedSolids, flipSolid, true); }

void seClearSelectedXSections() { clearFlipping(&seSelectedXSections, flipXSection, true); }

void seClearSelectedBoreholes(SelectionList* list, int keepMarkers) { clearFlipping(list, flipBorehole, !keepMarkers); }
void seClearSelectedInterfaces(int keepMarkers) { clearFlipping(&seSelectedInterfaces, flipInterface, !keepMarkers); }
void seClearSelectedBhRegions(int keepMarkers) { clearFlipping(&seSelectedBhRegions, flipBhRegion, !keepMarkers); }

void seClearSelectedScatterSets(ScatterSetList* list) {
    if (!list) return;
    bool any = false;
    // With no chain to follow, the whole list is scanned. The icons are left alone when no set in
    // it was selected.
    for (ScatterSet* s = list->first; s; s = s->next)
        if (s->selected) {
            any = true;
            seUnselectScatterSetMarker(s);
        }
    if (any && currentTool != 32) seEraseScatterSetIcons(list);
}

void seSelectAllTins() { seSelectAllInto(&seSelectedTins, tnFirstTin, nextTin, flipTin, "seSelectAllTins"); }

void seSelectAllSolids() { seSelectAllInto(&seSelectedSolids, solidList, nextSolid, flipSolid, "seSelectAllSolids"); }

void seSelectAllXSections() {
    seSelectAllInto(&seSelectedXSections, xsectionList, nextXSection, flipXSection, "seSelectAllXSections");
}

void seSelectAllScatterSets(ScatterSetList* list) {
    for (ScatterSet* s = list ? list->first : nullptr; s; s = s->next) seInsertScatterSetIntoSelecteds(s, 0);
}

namespace {

// The map's features carry their selection in their own flags. Only the
// current coverage is drawn with markers, but a flag left on in another
// coverage would come back selected when that coverage is made current.
void clearFeatureSelections(int keepMarkers) {
    for (Coverage* c = coverages; c; c = c->next) {
        const bool erase = !keepMarkers && c == currentCoverage;
        for (FeaturePoint* list : {c->nodes.head, c->points.head})
            for (FeaturePoint* p = list; p; p = p->next)
                if (p->selected) {
                    p->selected = 0;
                    if (erase) seToggleFeaturePointMarker(p);
                }
        for (FeatureArc* a = c->arcs.head; a; a = a->next)
            if (a->selected) {
                a->selected = 0;
                if (erase) seToggleFeatureArcMarker(a);
            }
        for (FeaturePoly* p = c->polys.head; p; p = p->next)
            if (p->selected) {
                p->selected = 0;
                // A toggle would put a marker on a polygon that shows none, so one that is not
                // shown only has its flag cleared.
                if (erase && p->shown) seToggleFeaturePolyMarker(p);
            }
    }
}

}  // namespace

void seClearAllSelections(int keepMarkers) {
    // The TIN kinds.
    seClearSelectedVertices(keepMarkers);
    seClearSelectedTriangles();
    seClearSelectedTins(keepMarkers);
    seClearVertexStrings(keepMarkers);
    // Boreholes, solids and cross sections.
    seClearSelectedBoreholes(&seSelectedBoreholes, keepMarkers);
    seClearSelectedInterfaces(keepMarkers);
    seClearSelectedBhRegions(keepMarkers);
    // Solids and cross sections flip their markers even when keepMarkers is set, so a caller that
    // redraws must do so after this call: on a freshly drawn canvas the flips would leave markers
    // behind.
    seClearSelectedSolids();
    seClearSelectedXSections();
    // Scatter point sets, 2D then 3D.
    seClearSelectedScatterSets(&sc2DScatterSets);
    seClearSelectedScatterSets(&sc3DScatterSets);
    allTrianglesSelected = 0;
    allVerticesSelected = 0;
    // The mesh node lists, the elements' flags and the node strings.
    if (keepMarkers) {
        // Freeing the cells directly draws nothing, as keepMarkers asks.
        seFreeSelectionCells(&seSelected2DNodes);
        seFreeSelectionCells(&seSelected3DNodes);
        seUnmark2DMeshElements();
        seUnmark3DMeshElements();
    } else {
        seClearNodeSelectionList(&seSelected2DNodes);
        seClearNodeSelectionList(&seSelected3DNodes);
        seClearSelected2DMeshElements();
        seClearSelected3DMeshElements();
    }
    seClearSelectedNodeStrings(keepMarkers);
    allNodesSelected = 0;
    // The records of the 3D mesh and grid, the canal network and the grids.
    seClearMeshModelSelections(keepMarkers);
    seClearAllGridSelections(keepMarkers);
    seClearAllDrawingObjectSelections(keepMarkers);
    clearFeatureSelections(keepMarkers);
    ewBlankEditFields();
}

// ---- Objects going away -----------------------------------------------------------------

namespace {

bool listedTin(const Tin* tin) {
    for (const Tin* t = tnFirstTin; t; t = t->next)
        if (t == tin) return true;
    return false;
}

void forgetVertexSelections() {
    seClearSelectedVertices(1);
    // Freeing cells does not touch allTrianglesSelected, so the flag is reset separately on the
    // next line.
    seFreeSelectionCells(&seSelectedTriangleList);
    allTrianglesSelected = 0;
    seClearVertexStrings(1);
}

}  // namespace

// Must be called while the TIN is still linked from tnFirstTin. Once it is out of that list the
// test below returns early, and the selections would keep pointers to a deleted record.
void seForgetTin(const Tin* tin) {
    // A TIN outside the list (a temporary one of the contouring) was never
    // on the screen to be picked from.
    if (!tin || !listedTin(tin)) return;
    seRemoveFromSelection(&seSelectedTins, tin);
    // Runs for whichever listed TIN goes, so forgetting one that owns none of the picked vertices
    // empties those picks as well.
    forgetVertexSelections();
}

// The set is only tested for null. Its selected byte stays as it is, and the vertex picks go
// whichever set is named.
void seForgetScatterSet(const ScatterSet* set) {
    if (!set) return;
    forgetVertexSelections();
}

// A section that is not listed is simply not found, so callers need not check first.
void seForgetXSection(const XSection* section) { seRemoveFromSelection(&seSelectedXSections, section); }

void seForgetSolid(const Solid* solid) { seRemoveFromSelection(&seSelectedSolids, solid); }

void seClearTinSelections() {
    forgetVertexSelections();
    // Frees the cells directly because seClearSelectedTins could also erase the TIN icons, and
    // nothing may be drawn here.
    seFreeSelectionCells(&seSelectedTins);
}

void seClearMeshSelections(int module) {
    if (module == MODULE_2DMESH) {
        seFreeSelectionCells(&seSelected2DNodes);
        seClearSelectedNodeStrings(1);
    } else {
        seFreeSelectionCells(&seSelected3DNodes);
        seClearMeshModelSelections(1);
    }
    // As in the branch above, a module other than MODULE_2DMESH is taken to mean the 3D mesh.
    Mesh& mesh = module == MODULE_2DMESH ? me2DMesh : me3DMesh;
    // Elements carry their pick in their own flag, so the mesh must still hold its element list
    // when this runs.
    for (Element* e = mesh.elements.first; e; e = e->next) e->selected = 0;
    // One flag serves both meshes, so clearing either of them resets it.
    allNodesSelected = 0;
}
