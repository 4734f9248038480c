// New-point sharing: every point a template computes is looked up, within
// the tolerance of the mesh's size, among the nodes the command began with
// and the nodes made since, so that neighbouring refined elements meet
// node for node without a search of the element structure.
#include <cstdlib>

#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/refine/mesh_refine.h"
#include "work/mesh/refine/refine_state.h"

std::int32_t refineScope = 0;
std::int32_t refineMethod = 0;
std::int32_t refineFineness = 1;
unsigned char showRefineProgress = 0;
RefinePointHash WorldNodeHash;

namespace {

int mriiCountSelected(const ElementList& list) {
    int n = 0;
    for (const Element* e = list.first; e; e = e->next) n += e->selected != 0;
    return n;
}

void mriiEndBar() {
    if (showRefineProgress) gnProgress(1.0, kRefineProgressText, 2);
}

// The index of the point, with found set; -1 when the table or the node
// slots could not grow.
int mriiLookUp(double x, double y, double z, int* found) {
    RefinePointHash& h = WorldNodeHash;
    const int before = h.table->capacity;
    const int index = utFindOrAddMpoint3(h.table, &h.points, x, y, z, h.boxExtent[0], h.boxExtent[1], h.boxExtent[2],
                                         h.boxMin[0], h.boxMin[1], h.boxMin[2], found);
    if (index < 0) return -1;
    if (h.table->capacity != before && h.table->capacity > h.nodeSlots) {
        const std::size_t slots = static_cast<std::size_t>(h.table->capacity);
        auto* grown = static_cast<MeshNode**>(std::realloc(h.nodes, slots * sizeof(MeshNode*)));
        if (!grown) return -1;
        for (std::size_t i = static_cast<std::size_t>(h.nodeSlots); i < slots; ++i) grown[i] = nullptr;
        h.nodes = grown;
        h.nodeSlots = h.table->capacity;
    }
    return index < h.nodeSlots ? index : -1;
}

}  // namespace

unsigned char mriSetUpWorldNodesHashing(int module) {
    mriFreeWorldNodesHashing();
    Mesh& mesh = module == MODULE_3DMESH ? me3DMesh : me2DMesh;
    const bool is3D = module == MODULE_3DMESH;
    long long size = 0;
    if (refineScope == 0)
        size = (is3D ? 12LL : 3LL) * mesh.elements.count + mesh.nodes.count;
    else
        size = (is3D ? 99LL : 22LL) * mriiCountSelected(mesh.elements);
    if (size > 0x7fffffffLL) size = 0x7fffffffLL;
    RefinePointHash& h = WorldNodeHash;
    h.table = utHashTableInit(static_cast<int>(size));
    if (h.table) {
        const std::size_t slots = static_cast<std::size_t>(h.table->capacity > 0 ? h.table->capacity : 1);
        h.points = static_cast<Mpoint3*>(std::malloc(slots * sizeof(Mpoint3)));
        h.nodes = static_cast<MeshNode**>(std::calloc(slots, sizeof(MeshNode*)));
        h.nodeSlots = h.nodes ? h.table->capacity : 0;
    }
    if (!h.table || !h.points || !h.nodes) {
        // utHashTableInit has reported its own failure already.
        mriiEndBar();
        if (h.table) gnOutOfMemory("mriSetUpWorldNodesHashing");
        mriFreeWorldNodesHashing();
        return 1;
    }
    h.nodeList = &mesh.nodes;
    double lo[3] = {1e37, 1e37, 1e37}, hi[3] = {-1e37, -1e37, -1e37};
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) {
        const double p[3] = {n->x, n->y, n->z};
        for (int a = 0; a < 3; ++a) {
            if (p[a] < lo[a]) lo[a] = p[a];
            if (p[a] > hi[a]) hi[a] = p[a];
        }
    }
    for (int a = 0; a < 3; ++a) {
        h.boxMin[a] = lo[a];
        h.boxExtent[a] = hi[a] - lo[a];
    }
    return 0;
}

bool mriWorldNodesHashingExists() { return WorldNodeHash.table != nullptr; }

unsigned char mriEnterNodeIntoHashing(MeshNode* node) {
    int found = 0;
    const int index = mriiLookUp(node->x, node->y, node->z, &found);
    if (index < 0) return 1;
    if (!found) WorldNodeHash.nodes[index] = node;
    return 0;
}

unsigned char mriiHashPoints(int count, const double* xyz, MeshNode** result, std::vector<std::int32_t>* created) {
    RefinePointHash& h = WorldNodeHash;
    for (int k = 0; k < count; ++k) {
        const double* p = xyz + 3 * k;
        int found = 0;
        const int index = mriiLookUp(p[0], p[1], p[2], &found);
        if (index >= 0 && h.nodes[index]) {
            result[k] = h.nodes[index];
            continue;
        }
        MeshNode* node = nullptr;
        if (index >= 0) noNewNode(h.nodeList, &node);
        if (!node) {
            mriiEndBar();
            gnOutOfMemory("mriHashNewPoints");
            return 1;
        }
        node->x = p[0];
        node->y = p[1];
        node->z = p[2];
        h.nodes[index] = node;
        result[k] = node;
        if (created) created->push_back(index);
    }
    return 0;
}

unsigned char mriHashNewPoints(int count, const double* xyz, MeshNode** result) {
    return mriiHashPoints(count, xyz, result, nullptr);
}

void mriiForgetCreatedNodes(const std::vector<std::int32_t>& created) {
    RefinePointHash& h = WorldNodeHash;
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        MeshNode* node = h.nodes[*it];
        h.nodes[*it] = nullptr;
        noDeleteNode(h.nodeList, &node);
    }
}

void mriFreeWorldNodesHashing() {
    RefinePointHash& h = WorldNodeHash;
    utFreeHashTable(h.table);
    std::free(h.points);
    std::free(h.nodes);
    h = RefinePointHash{};
}
