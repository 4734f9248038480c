// New-point sharing: every point a template computes is looked up, within
// the tolerance of the mesh's size, among the nodes the command began with
// and the nodes made since, so that neighbouring refined elements meet
// node for node without a search of the element structure.
#include <cmath>
#include <cstdlib>

#include "data/common/module_codes.h"
#include "data/mesh/mesh.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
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

// The index of the point within the tolerance of p, with found 1, or of p
// appended (found 0, its node still to be set); -1 when the sharing could
// not grow. The chains are walked as the foundation's point tables walk
// theirs: each in ascending x, ended at the first point a tolerance beyond
// p; the own cell's, then those of the neighbouring cells p lies near.
struct RefineProbe {
    int count;
    std::uint32_t keys[8];
    int own;  // the own cell's bucket
};

RefineProbe mriiProbe(const double* p) {
    RefinePointHash& h = WorldNodeHash;
    RefineProbe probe;
    probe.count = utMpoint3ProbeKeys(p[0], p[1], p[2], h.tolerance, h.boxExtent, h.boxMin, probe.keys);
    probe.own = static_cast<int>(probe.keys[0] % static_cast<std::uint32_t>(h.size));
    return probe;
}

int mriiLookUp(const double* p, const RefineProbe& probe, int* found) {
    RefinePointHash& h = WorldNodeHash;
    const double t = h.tolerance;
    const int own = probe.own;
    int insertAfter = -1;
    for (int i = 0; i < probe.count; ++i) {
        const int bucket = i == 0 ? own : static_cast<int>(probe.keys[i] % static_cast<std::uint32_t>(h.size));
        for (int e = h.heads[bucket]; e >= 0; e = h.next[e]) {
            const MeshNode* s = h.nodes[e];
            if (s->x >= p[0] + t) break;
            if (std::fabs(s->x - p[0]) < t && std::fabs(s->y - p[1]) < t && std::fabs(s->z - p[2]) < t) {
                *found = 1;
                return e;
            }
            if (i == 0 && s->x <= p[0]) insertAfter = e;
        }
    }
    *found = 0;
    if (h.count == h.capacity) {
        const long long grown = static_cast<long long>(h.capacity * 1.2) + 1;
        if (grown > 0x7fffffffLL) return -1;
        const std::size_t slots = static_cast<std::size_t>(grown);
        auto* next = static_cast<std::int32_t*>(std::realloc(h.next, slots * sizeof(std::int32_t)));
        if (!next) return -1;
        h.next = next;
        auto* nodes = static_cast<MeshNode**>(std::realloc(h.nodes, slots * sizeof(MeshNode*)));
        if (!nodes) return -1;
        h.nodes = nodes;
        h.capacity = static_cast<std::int32_t>(grown);
        utAdviseLargePages(h.next, slots * sizeof(std::int32_t));
        utAdviseLargePages(h.nodes, slots * sizeof(MeshNode*));
    }
    const int index = h.count++;
    h.nodes[index] = nullptr;
    if (insertAfter < 0) {
        h.next[index] = h.heads[own];
        h.heads[own] = index;
    } else {
        h.next[index] = h.next[insertAfter];
        h.next[insertAfter] = index;
    }
    return index;
}

// Points lie in buckets far apart, and a walk is a chain of reads (bucket,
// point, node) each waiting for the one before: the reads of a group of
// points are asked for a step at a time, the whole group at each step, so
// that their waits overlap. Their probes go to probes; the walks follow.
constexpr int kRefineGroup = 8;

void mriiAskForGroup(const double* xyz, int n, RefineProbe* probes) {
    RefinePointHash& h = WorldNodeHash;
    for (int i = 0; i < n; ++i) {
        probes[i] = mriiProbe(xyz + 3 * i);
        __builtin_prefetch(&h.heads[probes[i].own]);
    }
    std::int32_t first[kRefineGroup];
    for (int i = 0; i < n; ++i) {
        first[i] = h.heads[probes[i].own];
        if (first[i] >= 0) __builtin_prefetch(&h.nodes[first[i]]);
    }
    for (int i = 0; i < n; ++i)
        if (first[i] >= 0 && h.nodes[first[i]]) __builtin_prefetch(&h.nodes[first[i]]->x);
}

// Takes a point at p out of its chain, for good: only the newest point's
// slot is used again.
void mriiDropPoint(int index, const double* p) {
    RefinePointHash& h = WorldNodeHash;
    std::int32_t* link = &h.heads[mriiProbe(p).own];
    while (*link >= 0 && *link != index) link = &h.next[*link];
    if (*link == index) *link = h.next[index];
    h.nodes[index] = nullptr;
    if (index == h.count - 1) --h.count;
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
    h.size = utHashBucketCount(static_cast<int>(size));
    h.capacity = h.size;
    const std::size_t buckets = static_cast<std::size_t>(h.size), slots = static_cast<std::size_t>(h.capacity);
    h.heads = static_cast<std::int32_t*>(std::malloc(buckets * sizeof(std::int32_t)));
    h.next = static_cast<std::int32_t*>(std::malloc(slots * sizeof(std::int32_t)));
    h.nodes = static_cast<MeshNode**>(std::malloc(slots * sizeof(MeshNode*)));
    if (!h.heads || !h.next || !h.nodes) {
        mriiEndBar();
        gnOutOfMemory("mriSetUpWorldNodesHashing");
        mriFreeWorldNodesHashing();
        return 1;
    }
    // Points land at random places of arrays of many megabytes, where
    // address translation costs as much as the memory access; the points'
    // slots are written only as points come.
    utAdviseLargePages(h.heads, buckets * sizeof(std::int32_t));
    utAdviseLargePages(h.next, slots * sizeof(std::int32_t));
    utAdviseLargePages(h.nodes, slots * sizeof(MeshNode*));
    for (std::size_t b = 0; b < buckets; ++b) h.heads[b] = -1;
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
    h.tolerance = utPointTolerance(h.boxExtent[0], h.boxExtent[1], h.boxExtent[2]);
    return 0;
}

bool mriWorldNodesHashingExists() { return WorldNodeHash.heads != nullptr; }

unsigned char mriEnterNodeIntoHashing(MeshNode* node) {
    int found = 0;
    const double p[3] = {node->x, node->y, node->z};
    const int index = mriiLookUp(p, mriiProbe(p), &found);
    if (index < 0) return 1;
    if (!found) WorldNodeHash.nodes[index] = node;
    return 0;
}

void mriiAskForBuckets(const double* xyz, int count) {
    RefinePointHash& h = WorldNodeHash;
    for (int i = 0; i < count; ++i) {
        const double* p = xyz + 3 * i;
        const std::uint32_t key = utMpoint3CellKey(p[0], p[1], p[2], h.boxExtent, h.boxMin);
        __builtin_prefetch(&h.heads[key % static_cast<std::uint32_t>(h.size)]);
    }
}

unsigned char mriSeedWorldNodesHashing(NodeList* list) {
    RefinePointHash& h = WorldNodeHash;
    MeshNode* group[kRefineGroup];
    double xyz[3 * kRefineGroup];
    RefineProbe probes[kRefineGroup];
    for (MeshNode* node = list->first; node;) {
        int n = 0;
        for (; node && n < kRefineGroup; node = node->next, ++n) {
            group[n] = node;
            xyz[3 * n] = node->x;
            xyz[3 * n + 1] = node->y;
            xyz[3 * n + 2] = node->z;
        }
        mriiAskForGroup(xyz, n, probes);
        for (int i = 0; i < n; ++i) {
            group[i]->mark = 0;
            int found = 0;
            const int index = mriiLookUp(xyz + 3 * i, probes[i], &found);
            if (index < 0) return 1;
            if (!found) h.nodes[index] = group[i];
        }
    }
    return 0;
}

unsigned char mriiHashPoints(int count, const double* xyz, MeshNode** result, std::vector<std::int32_t>* created) {
    RefinePointHash& h = WorldNodeHash;
    RefineProbe probes[kRefineGroup];
    for (int k = 0; k < count; ++k) {
        const int g = k % kRefineGroup;
        if (g == 0) mriiAskForGroup(xyz + 3 * k, count - k < kRefineGroup ? count - k : kRefineGroup, probes);
        const double* p = xyz + 3 * k;
        int found = 0;
        const int index = mriiLookUp(p, probes[g], &found);
        if (found) {
            result[k] = h.nodes[index];
            continue;
        }
        MeshNode* node = nullptr;
        if (index < 0) {
            mriiEndBar();
            gnOutOfMemory("mriHashNewPoints");
            return 1;
        }
        noNewNode(h.nodeList, &node);
        if (!node) {
            // The pool has said how many nodes memory could not hold.
            mriiDropPoint(index, p);
            mriiEndBar();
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
        const double p[3] = {node->x, node->y, node->z};
        mriiDropPoint(*it, p);
        noDeleteNode(h.nodeList, &node);
    }
}

void mriFreeWorldNodesHashing() {
    RefinePointHash& h = WorldNodeHash;
    std::free(h.heads);
    std::free(h.next);
    std::free(h.nodes);
    h = RefinePointHash{};
}
