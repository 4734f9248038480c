// Find Duplicate Nodes: the checks, the options dialog and the count told;
// the finding and removing is work/mesh/edit/duplicate_nodes.h's.
#include "ui/mesh/edit/node_commands.h"

#include "data/mesh/mesh_options.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/common/object_dialogs.h"
#include "work/mesh/edit/duplicate_nodes.h"

namespace {

// Checks that the current mesh has at least two nodes and no elements, asks for the options, and
// passes the node list to meFindDuplicateNodesIn. The module code picks the 2D or 3D mesh, but the
// tolerance and the remove option come from mesh2DOptions for both.
constexpr int kMesh2DModule = 6;

}  // namespace

void meFindDuplicateNodes() {
    const bool is2D = ModuleCode == kMesh2DModule;
    Mesh& mesh = is2D ? me2DMesh : me3DMesh;
    NodeList* nodes = &mesh.nodes;
    if (!nodes->first) {
        gnMessage(mkWarning, is2D ? "A 2D Mesh must exist." : "A 3D Mesh must exist.");
        return;
    }
    if (!nodes->first->next) {
        gnMessage(mkWarning, is2D ? "There is only one node in the 2D Mesh." : "There is only one node in the 3D Mesh.");
        return;
    }
    if (mesh.elements.first) {
        gnMessage(mkWarning, "Remove all elements before finding duplicate nodes.");
        return;
    }
    // Selections are cleared before the search, since it may delete nodes they refer to.
    daClearAllSelections(1);
    unsigned char cancelled = 1;
    gnDuplicateNodeOptions(&cancelled);
    if (cancelled) return;
    const bool remove = mesh2DOptions.removeDuplicateOption == 1;
    const int duplicates = meFindDuplicateNodesIn(nodes, is2D, mesh2DOptions.duplicateTolerance, remove);
    // A negative count means the search did not finish; no number is reported then.
    if (duplicates < 0) return;
    gnMessage(mkInformation, gnFormatText("There were %d duplicate nodes found", duplicates).c_str());
    if (remove) tkRequestRedraw(0);
}
