// Deleting the selected contacts and holes, and every hole: the selections
// that refer to them are emptied; the records and the sample data sets are
// the data tier's (data/geology/boreholes/borehole_delete.cpp).
#include <algorithm>
#include <new>
#include <vector>

#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/sampledata/range_sets.h"
#include "ui/select/selection/selection_lists.h"
#include "foundation/messages.h"

namespace {

// The contact a selection cell refers to.
BoreholeContact* cellContact(const SelectionCell* cell) { return static_cast<BoreholeContact*>(cell->item); }

}  // namespace

void bhDeleteSelectedContacts(SelectionList* list) {
    bool refused = false;
    for (SelectionCell* c = list ? list->first : nullptr; c; c = c->next) {
        BoreholeContact* contact = cellContact(c);
        if (!contact) continue;
        if (bhCountContacts(contact->borehole) >= 3)
            bhiDeleteContact(contact);
        else
            refused = true;
        // The cell no longer refers to anything that exists.
        c->item = nullptr;
    }
    if (refused)
        gnMessage(mkWarning, "One or more of the selections could not be deleted.  A borehole must have at least 3 "
                             "contacts (2 regions) to delete a contact or region.");
    seClearSelectedInterfaces(1);
    seClearSelectedBhRegions(1);
}

bool bhDeleteSelectedBoreholes(SelectionList* list, Borehole** head) {
    if (!list || !head) return false;
    std::vector<Borehole*> holes;
    // The cells that refer to contacts about to be freed.
    std::vector<SelectionCell*> cells;
    try {
        for (const SelectionCell* c = list->first; c; c = c->next) {
            const BoreholeContact* top = cellContact(c);
            Borehole* b = top ? top->borehole : nullptr;
            if (!b || std::find(holes.begin(), holes.end(), b) != holes.end()) continue;
            bool listed = false;
            for (const Borehole* h = *head; h && !listed; h = h->next) listed = h == b;
            if (listed) holes.push_back(b);
        }
        for (SelectionCell* c = list->first; c; c = c->next) {
            const BoreholeContact* top = cellContact(c);
            if (top && std::find(holes.begin(), holes.end(), top->borehole) != holes.end()) cells.push_back(c);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bhDeleteSelectedBoreholes");
        return false;
    }
    if (!bhDeleteBoreholes(holes, head)) return false;
    for (SelectionCell* c : cells) c->item = nullptr;
    return true;
}

void bhInitBoreholeList() {
    boreholeList = nullptr;
    seSelectedBoreholes = SelectionList{};
    seSelectedInterfaces = SelectionList{};
    seSelectedBhRegions = SelectionList{};
}

void bhDeleteAllBoreholes() {
    seClearSelectedInterfaces(0);
    seClearSelectedBhRegions(0);
    seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    bhFreeBoreholeList(&boreholeList, &boreholeDataSets);
    bhInitBoreholeList();
    bhiClearRangeSets();
}
