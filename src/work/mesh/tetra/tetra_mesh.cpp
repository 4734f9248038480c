// Meshes > Tesselate: the Delaunay tetrahedralisation of the 3D mesh's
// nodes becomes its elements.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/tin/tin.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/tetra/tetra_mesh.h"
#include "work/mesh/tetra/tetrahedralize.h"

namespace {

// The tetrahedra's own neighbours, as elements: entry i is the element of
// id firstId + i, made for the list's tetrahedron i, and neighbors[4 i + f]
// the tetrahedron across its face f (face f of a tetrahedron and of its
// element both lie opposite corner f). A tetrahedron's position in the
// list comes from its address: the records lie in runs side by side, in
// the list's order or against it, so the lists never read the neighbour's
// record to learn which element it became.
struct TtiTetraNeighbors final : ElKnownFaceNeighbors {
    struct Run {
        std::uintptr_t low = 0;   // the lowest record's address
        std::size_t count = 0;
        std::size_t lowIndex = 0;  // its position in the list
        bool descending = false;   // the list goes down the addresses
    };
    std::int32_t firstId = 0;
    UtLargeVector<Element*> elements;
    UtLargeVector<const Tetra*> neighbors;
    std::vector<Run> runs;  // by address, once sorted

    // Records tetrahedron t at the next position.
    void add(const Tetra* t, Element* e) {
        const std::size_t k = elements.size();
        elements.push_back(e);
        for (int f = 0; f < 4; ++f) neighbors.push_back(t->neighbors[f]);
        const auto at = reinterpret_cast<std::uintptr_t>(t);
        if (!runs.empty()) {
            Run& r = runs.back();
            const bool below = at + sizeof(Tetra) == r.low;
            const bool above = at == r.low + r.count * sizeof(Tetra);
            if (below && (r.count == 1 || r.descending)) {
                r.descending = true;
                r.low = at;
                r.lowIndex = k;
                ++r.count;
                return;
            }
            if (above && (r.count == 1 || !r.descending)) {
                ++r.count;
                return;
            }
        }
        runs.push_back(Run{at, 1, k, false});
    }

    void finish() {
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.low < b.low; });
    }

    // The position of the tetrahedron in the list, or -1 when it is not in it.
    std::int64_t positionOf(const Tetra* t) const {
        const auto at = reinterpret_cast<std::uintptr_t>(t);
        auto it = std::upper_bound(runs.begin(), runs.end(), at, [](std::uintptr_t a, const Run& r) { return a < r.low; });
        if (it == runs.begin()) return -1;
        --it;
        const std::uintptr_t offset = at - it->low;
        if (offset % sizeof(Tetra) != 0 || offset / sizeof(Tetra) >= it->count) return -1;
        const std::size_t step = offset / sizeof(Tetra);
        return static_cast<std::int64_t>(it->descending ? it->lowIndex - step : it->lowIndex + step);
    }

    // The tetrahedra come checked (neighbours that name each other across
    // the same corners), and their vertices became one node each.
    bool vouched() const override { return true; }

    bool across(const Element* element, int faces, Element* out[6]) const override {
        const std::int64_t i = static_cast<std::int64_t>(element->id) - firstId;
        if (faces != 4 || neighbors.size() != 4 * elements.size() || i < 0 ||
            static_cast<std::uint64_t>(i) >= elements.size() || elements[static_cast<std::size_t>(i)] != element)
            return false;
        for (int f = 0; f < 4; ++f) {
            const Tetra* t = neighbors[4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(f)];
            if (!t) {
                out[f] = nullptr;
                continue;
            }
            const std::int64_t k = positionOf(t);
            // Something lies across that has no element: searched instead.
            if (k < 0) return false;
            out[f] = elements[static_cast<std::size_t>(k)];
        }
        return true;
    }
};

}  // namespace

namespace {

// The tetrahedra as elements of the 3D mesh. The elements of `replaced`
// (when given; set aside from the mesh by the caller) are deleted once
// every new element is made, before any is linked: until then a failure
// leaves the mesh, its zones and its boundary lists as they were.
bool ttiAddTetralist(TetraList* tetras, Material* material, ElementList* replaced) {
    Mesh& mesh = me3DMesh;
    const int base = mesh.elements.maxId;
    bool ok = true;
    // The lookup from vertex id to node is sized by the largest id of every
    // node, midside nodes included: they are entered too.
    int largest = 0;
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) largest = std::max(largest, n->id);
    std::vector<MeshNode*> nodeOf;
    bool idsRepeat = false;
    if (tetras->first) {
        try {
            nodeOf.assign(static_cast<std::size_t>(largest) + 1, nullptr);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("ttAddTetralistToMesh");
            ok = false;
        }
        for (MeshNode* n = mesh.nodes.first; ok && n; n = n->next) {
            if (n->id < 0) continue;
            MeshNode*& at = nodeOf[static_cast<std::size_t>(n->id)];
            if (at) idsRepeat = true;
            at = n;
        }
    }
    // The tetrahedra know their neighbours: the boundary lists below take
    // them from here rather than search for them.
    TtiTetraNeighbors known;
    bool lend = ok && !idsRepeat && tetras->count > 0;
    if (lend) {
        try {
            const auto count = static_cast<std::size_t>(tetras->count);
            known.elements.reserve(count);
            known.neighbors.reserve(4 * count);
        } catch (const std::bad_alloc&) {
            // Only slower: the lists find the neighbours themselves.
            lend = false;
        }
    }
    int made = 0;
    // The vertices and the look-up entries of tetrahedra further down the
    // list are asked for while this one is made: each waits on memory,
    // and these waits overlap.
    constexpr int kVerticesAhead = 16, kNodesAhead = 8;
    const Tetra* vertexAhead = tetras->first;
    const Tetra* nodeAhead = tetras->first;
    for (int k = 0; k < kVerticesAhead && vertexAhead; ++k) vertexAhead = vertexAhead->next;
    for (int k = 0; k < kNodesAhead && nodeAhead; ++k) nodeAhead = nodeAhead->next;
    for (Tetra* t = tetras->first; ok && t; t = t->next) {
        if (vertexAhead) {
            for (const TinVertex* v : vertexAhead->vertices) __builtin_prefetch(v);
            vertexAhead = vertexAhead->next;
        }
        if (nodeAhead) {
            for (const TinVertex* v : nodeAhead->vertices)
                if (v && v->id >= 0 && v->id <= largest) __builtin_prefetch(&nodeOf[static_cast<std::size_t>(v->id)]);
            nodeAhead = nodeAhead->next;
        }
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, 4);
        if (!e) {
            ok = false;
            break;
        }
        // Runs are few (one a block of records) unless the records came
        // back one by one from elsewhere; their list never outgrows the
        // elements'.
        if (lend && known.elements.size() < known.elements.capacity() &&
            known.runs.size() < known.elements.capacity() / 8 + 64) {
            try {
                known.add(t, e);
            } catch (const std::bad_alloc&) {
                lend = false;
            }
        } else {
            lend = false;
        }
        ++made;
        e->id = base + made;
        e->material = material;
        for (int c = 0; c < 4; ++c) {
            const int id = t->vertices[c] ? t->vertices[c]->id : -1;
            MeshNode* node = id >= 0 && id <= largest ? nodeOf[static_cast<std::size_t>(id)] : nullptr;
            e->nodes[c] = node;
            if (!node) ok = false;
        }
    }
    if (!ok) {
        // Nothing half made stays: the run's elements (the first `made` of
        // the list) go again before any is linked.
        for (int k = 0; k < made; ++k) {
            Element* first = mesh.elements.first;
            elFreeElement(&mesh.elements, &first);
        }
        return false;
    }
    if (replaced) {
        elDeleteAllElements(replaced);
        elFreeElementList(replaced);  // its contour labels
    }
    if (tetras->first) {
        std::uint8_t created = 0;
        mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, material, &created);
    }
    {
        Element* e = mesh.elements.first;
        for (int k = 0; k < made && e; ++k, e = e->next) {
            elComputeCentroid(e);
            noLinkElementToNodes(e);
        }
    }
    lend = lend && known.elements.size() == static_cast<std::size_t>(made);
    if (lend) {
        known.finish();
        known.firstId = base + 1;
    } else {
        known.elements.clear();
    }
    ElLentFaceNeighbors lent(&known);
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    mdiMeshListsChanged(&mesh.elements);
    fnMeshDisplayChanged(9);
    bdBuildAllMeshboundaryTrilists();
    bdBuildMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    return true;
}

}  // namespace

bool ttAddTetralistToMesh(TetraList* tetras, VertexList* vertices, Material* material, int maxNodeId) {
    (void)vertices;
    (void)maxNodeId;
    return ttiAddTetralist(tetras, material, nullptr);
}

bool ttTesselateMeshNodes() {
    gnBusyCursor(1);
    VertexList vertices{};
    TetraList tetras{};
    vrInitTempVertexList(&vertices);
    taInitTetraList(&tetras);
    for (const MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
        if (n->midside) continue;
        TinVertex* v = nullptr;
        vrNewVertex(&vertices, &v);
        if (!v) {
            vrFreeVertexList(&vertices);
            gnBusyCursor(0);
            return false;
        }
        v->x = n->x;
        v->y = n->y;
        v->z = n->z;
        v->id = n->id;
    }
    bool made = ttTesselateVertices(&vertices, &tetras);
    if (made) {
        // The elements there are stay aside, linked, until every new one
        // is made; the new ones are numbered from 1.
        ElementList old = me3DMesh.elements;
        elInitElementList(&me3DMesh.elements);
        made = ttiAddTetralist(&tetras, mlCurrentMaterial, &old);
        if (!made) me3DMesh.elements = old;
    }
    taFreeTetraList(&tetras);
    vrClearTetraLinks(&vertices);
    vrFreeVertexList(&vertices);
    gnBusyCursor(0);
    return made;
}
