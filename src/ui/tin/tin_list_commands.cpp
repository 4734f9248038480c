// The commands on the selected TINs: Delete and Make TIN Active.
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "render/render_hooks.h"
#include "toolkit/drawing/draw.h"
#include "ui/select/marks/icons.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/tin/tin_edit.h"

void tnDeleteSelectedTins() {
    egFreeEdgePool();
    while (SelectionCell* cell = seSelectedTins.first) {
        Tin* tin = static_cast<Tin*>(cell->item);
        seInsertTinIntoSelectedTins(tin, 1);  // out of the selection
        bool listed = false;
        for (const Tin* t = tnFirstTin; t; t = t->next) listed = listed || t == tin;
        if (listed) tnDeleteTin(&tin);
    }
}

void tnActivateSelectedTin() {
    int selected = 0;
    for (const SelectionCell* c = seSelectedTins.first; c; c = c->next) ++selected;
    if (selected == 0) {
        gnMessage(mkWarning, "You must select a TIN first.");
        return;
    }
    if (selected > 1) {
        gnMessage(mkWarning, "You must select only one TIN.");
        return;
    }
    Tin* tin = static_cast<Tin*>(seSelectedTins.first->item);
    if (tin == tnActiveTin) return;
    // The "A" moves from the old active TIN's icon to the new one's.
    seEraseSelectionMarkers();
    seDrawActiveTinMark(backgroundColor);
    tnSetActiveTin(tin);
    seDrawActiveTinMark(seTinIconColor(tin));
    seClearAllSelections(1);
    rdRequestRedraw(0);
}
