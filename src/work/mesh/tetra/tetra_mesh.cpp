// Meshes > Tesselate: the Delaunay tetrahedralisation of the 3D mesh's
// nodes becomes its elements.
#include <algorithm>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/tetra/tetra_mesh.h"
#include "work/mesh/tetra/tetrahedralize.h"

namespace {

// The tetrahedra's own neighbours, as elements: entry i is the element of
// id firstId + i, across[4 i + f] the element across its face f (face f of
// a tetrahedron and of its element both lie opposite corner f).
struct TtiTetraNeighbors final : ElKnownFaceNeighbors {
    std::int32_t firstId = 0;
    std::vector<Element*> elements;
    std::vector<Element*> neighbors;

    bool across(const Element* element, int faces, Element* out[6]) const override {
        const std::int64_t i = static_cast<std::int64_t>(element->id) - firstId;
        if (faces != 4 || neighbors.size() != 4 * elements.size() || i < 0 ||
            static_cast<std::uint64_t>(i) >= elements.size() || elements[static_cast<std::size_t>(i)] != element)
            return false;
        for (int f = 0; f < 4; ++f) out[f] = neighbors[4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(f)];
        return true;
    }
};

}  // namespace

bool ttAddTetralistToMesh(TetraList* tetras, VertexList* vertices, Material* material, int maxNodeId) {
    (void)vertices;
    (void)maxNodeId;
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
        std::uint8_t created = 0;
        if (ok) mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, material, &created);
    }
    // The tetrahedra know their neighbours: the boundary lists below take
    // them from here rather than search for them. Each tetrahedron's mark
    // holds its position in the list meanwhile, and gets its own back.
    TtiTetraNeighbors known;
    std::vector<std::int32_t> marks;
    bool lend = ok && !idsRepeat && tetras->count > 0;
    if (lend) {
        try {
            const auto count = static_cast<std::size_t>(tetras->count);
            known.elements.reserve(count);
            marks.reserve(count);
        } catch (const std::bad_alloc&) {
            // Only slower: the lists find the neighbours themselves.
            lend = false;
        }
    }
    int made = 0;
    for (Tetra* t = tetras->first; ok && t; t = t->next) {
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, 4);
        if (!e) {
            ok = false;
            break;
        }
        if (lend && known.elements.size() < known.elements.capacity()) {
            known.elements.push_back(e);
            marks.push_back(t->mark);
            t->mark = made;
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
    } else {
        Element* e = mesh.elements.first;
        for (int k = 0; k < made && e; ++k, e = e->next) {
            elComputeCentroid(e);
            noLinkElementToNodes(e);
        }
    }
    if (!marks.empty()) {
        // Face i of a tetrahedron and of its element are both the face
        // opposite corner i.
        lend = lend && ok && known.elements.size() == static_cast<std::size_t>(made);
        if (lend) {
            try {
                known.neighbors.resize(known.elements.size() * 4);
            } catch (const std::bad_alloc&) {
                lend = false;
            }
        }
        std::size_t k = 0;
        for (const Tetra* t = tetras->first; lend && t && k < known.elements.size(); t = t->next, ++k)
            for (int f = 0; f < 4; ++f) {
                const Tetra* n = t->neighbors[f];
                Element*& across = known.neighbors[k * 4 + f];
                if (!n) {
                    across = nullptr;
                } else if (n->mark >= 0 && static_cast<std::size_t>(n->mark) < known.elements.size()) {
                    // A neighbour from outside the list that happens to
                    // carry a position names a wrong element, which the
                    // face check then turns down.
                    across = known.elements[static_cast<std::size_t>(n->mark)];
                } else {
                    // Something lies across that has no element: the
                    // lists must look for themselves.
                    lend = false;
                }
            }
        k = 0;
        for (Tetra* t = tetras->first; t && k < marks.size(); t = t->next, ++k) t->mark = marks[k];
        known.firstId = base + 1;
    }
    if (!lend) known.neighbors.clear();
    ElLentFaceNeighbors lent(&known);
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    mdiMeshListsChanged(&mesh.elements);
    fnMeshDisplayChanged(9);
    bdBuildAllMeshboundaryTrilists();
    bdBuildMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    return ok;
}

bool ttTesselateMeshNodes() {
    gnBusyCursor(1);
    VertexList vertices{};
    TetraList tetras{};
    vrInitTempVertexList(&vertices);
    taInitTetraList(&tetras);
    int largest = 0;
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
        largest = std::max(largest, n->id);
    }
    ttTesselateVertices(&vertices, &tetras);
    // The command deleted the elements; one called without it must not
    // lose them unlinked.
    if (me3DMesh.elements.first) elDeleteAllElements(&me3DMesh.elements);
    elInitElementList(&me3DMesh.elements);
    ttAddTetralistToMesh(&tetras, &vertices, mlCurrentMaterial, largest);
    taFreeTetraList(&tetras);
    vrClearTetraLinks(&vertices);
    vrFreeVertexList(&vertices);
    gnBusyCursor(0);
    return true;
}
