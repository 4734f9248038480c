#include "ui/interp/scatter/scatter_active.h"

#include "data/interp/scatter/scatter.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/module_state.h"
#include "ui/select/marks/icons.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"

ScatterSetList* scCurrentList() { return scListOfModule(currentModule); }

void scMakeScatterSetActive(ScatterSet* set) {
    ScatterSetList* list = scCurrentList();
    // The "A" moves from the old active set's icon to the new one's, and
    // making a set active ends every selection.
    seEraseSelectionMarkers();
    seDrawActiveScatterSetMark(backgroundColor);
    list->active = set;
    if (set) seDrawActiveScatterSetMark(set->style.color);
    seClearAllSelections(1);
}

void scMakeSelectedScatterSetActive() {
    for (ScatterSet* s = scCurrentList()->first; s; s = s->next)
        if (s->selected) {
            scMakeScatterSetActive(s);
            return;
        }
}
