// Meshes > Tesselate: the Delaunay tetrahedralisation of the 3D mesh's
// nodes becomes its elements.
#include <algorithm>
#include <new>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/tetra/tetra_mesh.h"
#include "work/mesh/tetra/tetrahedralize.h"

bool ttAddTetralistToMesh(TetraList* tetras, VertexList* vertices, Material* material, int maxNodeId) {
    (void)vertices;
    (void)maxNodeId;
    Mesh& mesh = me3DMesh;
    const int base = mesh.elements.maxId;
    int made = 0;
    bool ok = true;
    for (Tetra* t = tetras->first; t; t = t->next) {
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, 4);
        if (!e) {
            ok = false;
            break;
        }
        ++made;
        e->id = base + made;
        e->material = material;
        std::uint8_t created = 0;
        mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, material, &created);
    }
    // The lookup is sized by the largest id of every node, midside nodes
    // included: they are entered too.
    int largest = 0;
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) largest = std::max(largest, n->id);
    std::vector<MeshNode*> nodeOf;
    if (made > 0) {
        try {
            nodeOf.assign(static_cast<std::size_t>(largest) + 1, nullptr);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("ttAddTetralistToMesh");
            ok = false;
        }
    }
    if (!nodeOf.empty()) {
        for (MeshNode* n = mesh.nodes.first; n; n = n->next)
            if (n->id >= 0) nodeOf[static_cast<std::size_t>(n->id)] = n;
    }
    // The new elements are the first `made` of the element list, the one
    // of the last tetrahedron first.
    Element* e = mesh.elements.first;
    std::vector<Tetra*> order;
    try {
        order.reserve(static_cast<std::size_t>(made));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ttAddTetralistToMesh");
        ok = false;
    }
    for (Tetra* u = tetras->first; ok && u && static_cast<int>(order.size()) < made; u = u->next) order.push_back(u);
    if (!ok) e = nullptr;
    // Element k from the head was made for tetrahedron made - 1 - k.
    for (int k = 0; k < made && e; ++k, e = e->next) {
        const Tetra* from = order[static_cast<std::size_t>(made - 1 - k)];
        bool whole = !nodeOf.empty();
        for (int c = 0; c < 4; ++c) {
            const int id = from->vertices[c] ? from->vertices[c]->id : -1;
            MeshNode* node = whole && id >= 0 && id <= largest ? nodeOf[static_cast<std::size_t>(id)] : nullptr;
            e->nodes[c] = node;
            if (!node) whole = false;
        }
        if (!whole) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        // Nothing half made stays: the run's elements go again.
        for (int k = 0; k < made; ++k) {
            Element* first = mesh.elements.first;
            elFreeElement(&mesh.elements, &first);
        }
    } else {
        e = mesh.elements.first;
        for (int k = 0; k < made && e; ++k, e = e->next) {
            elComputeCentroid(e);
            noLinkElementToNodes(e);
        }
    }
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
