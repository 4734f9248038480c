// Interp Nodes: the two selected nodes, between which
// work/mesh/edit/interpolate_nodes.h makes a row of new nodes.
#include "ui/mesh/edit/node_commands.h"

#include "ui/select/selection/mesh_node_selection.h"
#include "work/mesh/edit/interpolate_nodes.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Takes exactly two selected 2D nodes, in selection order, and hands them to
// meInterpolateNodesBetween; any other number gets a warning and changes nothing.
void meInterpolateNodes() {
    const int selected = seCountSelection(&seSelected2DNodes);
    if (selected < 2) {
        gnMessage(mkWarning, "You must select two nodes first.");
        return;
    }
    if (selected > 2) {
        gnMessage(mkWarning, "You must select only two nodes first.");
        return;
    }
    gnBusyCursor(1);
    // Both nodes are read out before the selection is cleared, because its cells are the only way
    // to them here.
    auto* a = static_cast<MeshNode*>(seSelected2DNodes.first->item);
    auto* b = static_cast<MeshNode*>(seSelected2DNodes.first->next->item);
    seClearAllSelections(0);
    meInterpolateNodesBetween(a, b);
    gnBusyCursor(0);
}
