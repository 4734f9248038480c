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
    bool ok = true;
    // The lookup from vertex id to node is sized by the largest id of every
    // node, midside nodes included: they are entered too.
    int largest = 0;
    for (const MeshNode* n = mesh.nodes.first; n; n = n->next) largest = std::max(largest, n->id);
    std::vector<MeshNode*> nodeOf;
    if (tetras->first) {
        try {
            nodeOf.assign(static_cast<std::size_t>(largest) + 1, nullptr);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("ttAddTetralistToMesh");
            ok = false;
        }
        for (MeshNode* n = mesh.nodes.first; ok && n; n = n->next)
            if (n->id >= 0) nodeOf[static_cast<std::size_t>(n->id)] = n;
        std::uint8_t created = 0;
        if (ok) mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, material, &created);
    }
    int made = 0;
    for (const Tetra* t = tetras->first; ok && t; t = t->next) {
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, 4);
        if (!e) {
            ok = false;
            break;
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
