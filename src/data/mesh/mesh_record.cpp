// The one 2D and the one 3D mesh record, their reset, and the connection of
// the meshes to the data sets and materials.
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh_internal.h"

Mesh me2DMesh;
Mesh me3DMesh;

void meClearMesh(Mesh* mesh) {
    mdiMeshListsChanged(&mesh->nodes);
    NodeList& nodes = mesh->nodes;
    nodes.count = 0;
    nodes.maxId = 0;
    nodes.first = nullptr;
    nodes.elevationStale = 0;
    nodes.dataSetsCurrent = 0;
    nodes.elevationsEdited = 0;
    fnInitFunctionList(&nodes.scalarDataSets);
    fnInitFunctionList(&nodes.vectorDataSets);
    // The contour labels are left alone: elFreeElementList has cleared them.
    mesh->elements.count = 0;
    mesh->elements.maxId = 0;
    mesh->elements.first = nullptr;
    mesh->boundaryFaces = nullptr;
    mesh->boundaryNodes = nullptr;
    mesh->shellList = nullptr;
    mesh->zoneCount = 0;
    mesh->materialZones = nullptr;
    mesh->wells = nullptr;
    mesh->arrowList = nullptr;
}

void meClear2DMesh() {
    meClearMesh(&me2DMesh);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
}

void meClear3DMesh() { meClearMesh(&me3DMesh); }

namespace {

// The data sets name the meshes by module: 6 the 2D mesh, 9 the 3D mesh.
constexpr int kMesh2DModule = 6;
constexpr int kMesh3DModule = 9;
NodeList* meiModuleNodeList(int module) {
    if (module == kMesh2DModule) return &me2DMesh.nodes;
    return module == kMesh3DModule ? &me3DMesh.nodes : nullptr;
}
ElementList* meiModuleElementList(int module) {
    if (module == kMesh2DModule) return &me2DMesh.elements;
    return module == kMesh3DModule ? &me3DMesh.elements : nullptr;
}

}  // namespace

void meshConnect() {
    fnObjectHooks.meshNodeList = meiModuleNodeList;
    fnObjectHooks.meshElementList = meiModuleElementList;
    mlHooks.elDeleteElementWithNodes = elDeleteElementWithOrphans;
    me2DMesh.elements.contourLabels = nullptr;
    me2DMesh.elements.labelsExist = 0;
    me3DMesh.elements.contourLabels = nullptr;
    me3DMesh.elements.labelsExist = 0;
    meClear2DMesh();
    meClear3DMesh();
}
