// Find Duplicate Nodes: nodes that coincide within the duplicate tolerance
// are counted and, with the remove option, deleted; the newest node of each
// coincident group stays.
#include "ui/mesh/edit/node_commands.h"

#include <cstdlib>

#include "foundation/hash.h"
#include "data/mesh/element_checks.h"
#include "data/mesh/mesh_options.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/common/object_dialogs.h"

namespace {

// Counts the nodes of the current mesh that coincide within the tolerance and, if asked, deletes
// them. One pass finds the bounding box and the node count, which size the hash table and point
// array; a second looks up each node and treats a hit as a duplicate of one met earlier in the
// list. Table and array live only for this call and are freed on failure as well.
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
    // With no elements left, deleting a node cannot leave an element pointing at it.
    if (mesh.elements.first) {
        gnMessage(mkWarning, "Remove all elements before finding duplicate nodes.");
        return;
    }
    daClearAllSelections(1);
    // Starting at 1 makes a dialog that writes nothing count as cancelled.
    unsigned char cancelled = 1;
    gnDuplicateNodeOptions(&cancelled);
    if (cancelled) return;
    gnBusyCursor(1);
    double xmin = nodes->first->x, xmax = xmin, ymin = nodes->first->y, ymax = ymin, zmin = nodes->first->z,
           zmax = zmin;
    int count = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next) {
        ++count;
        if (n->x < xmin) xmin = n->x;
        if (n->x > xmax) xmax = n->x;
        if (n->y < ymin) ymin = n->y;
        if (n->y > ymax) ymax = n->y;
        if (n->z < zmin) zmin = n->z;
        if (n->z > zmax) zmax = n->z;
    }
    HashTable* table = utHashTableInit(count);
    auto* points = table ? static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(count)))
                         : nullptr;
    if (!table || !points) {
        // The table reports its own failure; the array's is told here.
        if (table) gnOutOfMemory("etRemoveDuplicateVertices");
        utFreeHashTable(table);
        gnBusyCursor(0);
        return;
    }
    table->tolerance = mesh2DOptions.duplicateTolerance;
    const bool remove = mesh2DOptions.removeDuplicateOption == 1;
    int duplicates = 0;
    bool failed = false;
    for (MeshNode* n = nodes->first; n;) {
        MeshNode* next = n->next;
        int found = 0;
        // In 2D every node is looked up with z 1.0, so elevation plays no part: nodes at (5, 5, 1)
        // and (5, 5, 9) count as duplicates. In 3D all three coordinates are compared.
        const int index = is2D ? utFindOrAddMpoint3(table, &points, n->x, n->y, 1.0, xmax - xmin, ymax - ymin, 1.0,
                                                    xmin, ymin, zmin, &found)
                               : utFindOrAddMpoint3(table, &points, n->x, n->y, n->z, xmax - xmin, ymax - ymin,
                                                    zmax - zmin, xmin, ymin, zmin, &found);
        if (index < 0) {
            failed = true;
            break;
        }
        // The node met first is the one that stays, and only later ones are counted: three
        // coincident nodes give 2 duplicates.
        if (found) {
            ++duplicates;
            if (remove) noDeleteNode(nodes, &n);
        }
        n = next;
    }
    // Reached after a failed lookup too, so the memory and the busy cursor are released before the
    // failure return.
    std::free(points);
    utFreeHashTable(table);
    gnBusyCursor(0);
    if (failed) return;
    gnMessage(mkInformation, gnFormatText("There were %d duplicate nodes found", duplicates).c_str());
    if (remove) tkRequestRedraw(0);
}
