// The well steps of the FEMWATER condition dialogs on the selected 3D mesh
// nodes.
#include "ui/models/femwater/conditions/well_selection.h"

#include <new>
#include <vector>

#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "ui/select/selection/selection_lists.h"

namespace {

// The selected 3D mesh nodes in selection order; false after the
// out-of-memory report.
bool selectedNodes(std::vector<MeshNode*>* nodes) {
    try {
        for (const SelectionCell* c = seSelected3DNodes.first; c; c = c->next)
            nodes->push_back(static_cast<MeshNode*>(c->item));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fwAssignPointSourceBC");
        return false;
    }
    return true;
}

}  // namespace

int fwiPrepareWellSelection() {
    std::vector<MeshNode*> nodes;
    if (!selectedNodes(&nodes)) return -1;
    return fwiPrepareWellSelectionAt(nodes);
}

bool fwiApplyWellBC(const FwConditionValues& v) {
    std::vector<MeshNode*> nodes;
    bool ok = selectedNodes(&nodes) && fwiApplyWellBCAt(v, nodes);
    if (seSelected3DNodes.first) seClearNodeSelectionList(&seSelected3DNodes);
    return ok;
}
