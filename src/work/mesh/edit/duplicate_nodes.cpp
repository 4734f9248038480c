// Finding mesh nodes that coincide within a tolerance, and removing them;
// the newest node of each coincident group stays.
#include "work/mesh/edit/duplicate_nodes.h"

#include <cstdlib>

#include "foundation/hash.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/mesh/mesh.h"

// Two passes over the list: the first counts the nodes and finds their extents, the second looks
// each node up in a hash table of the points met so far. The node met first in list order stays,
// and later ones within tolerance count as duplicates. An empty list gives 0.
int meFindDuplicateNodesIn(NodeList* nodes, bool plan, double tolerance, bool remove) {
    if (!nodes->first) return 0;
    const bool is2D = plan;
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
    // One slot per node, enough even when no two coincide.
    auto* points = table ? static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(count)))
                         : nullptr;
    if (!table || !points) {
        // The table reports its own failure; the array's is told here.
        if (table) gnOutOfMemory("etRemoveDuplicateVertices");
        // No free of points is needed here, as it is null whichever allocation failed.
        utFreeHashTable(table);
        gnBusyCursor(0);
        return -1;
    }
    table->tolerance = tolerance;
    int duplicates = 0;
    bool failed = false;
    for (MeshNode* n = nodes->first; n;) {
        // Read before the node can be deleted, since its link is gone afterwards.
        MeshNode* next = n->next;
        int found = 0;
        // In plan each node passes the same z of 1.0, so nodes differing only in height coincide.
        const int index = is2D ? utFindOrAddMpoint3(table, &points, n->x, n->y, 1.0, xmax - xmin, ymax - ymin, 1.0,
                                                    xmin, ymin, zmin, &found)
                               : utFindOrAddMpoint3(table, &points, n->x, n->y, n->z, xmax - xmin, ymax - ymin,
                                                    zmax - zmin, xmin, ymin, zmin, &found);
        // Nodes deleted before the failure stay deleted, although the result is -1.
        if (index < 0) {
            failed = true;
            break;
        }
        if (found) {
            ++duplicates;
            if (remove) noDeleteNode(nodes, &n);
        }
        n = next;
    }
    std::free(points);
    utFreeHashTable(table);
    gnBusyCursor(0);
    return failed ? -1 : duplicates;
}
