// Deleting the selected 2D elements: corner nodes stay, midside nodes left
// without elements go; the nodes that lost an element are redrawn with the
// elements left round them.
#include "app/delete_selection.h"
#include "app/shared_menus.h"
#include "data/datasets/dataset.h"
#include "work/display/contour/contour.h"
#include "data/files/file_hooks.h"
#include "ui/files/new_project.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "foundation/progress.h"

void meRedrawMarkedNodes(NodeList* nodes) {
    for (MeshNode* n = nodes->first; n; n = n->next) {
        if (!n->mark) continue;
        if (mesh2DDisplay.nodes.display) mdDrawNode(n);
        for (ElementLink* l = n->elementLinks; l; l = l->next) {
            if (mesh2DDisplay.elements.display) mdDrawElementEdges(l->element);
            if (mesh2DDisplay.nodes.display) mdDrawElementNodes(l->element);
        }
    }
}

void meDeleteSelectedElements(NodeList* nodes, ElementList* elements) {
    gnBusyCursor(1);
    for (MeshNode* n = nodes->first; n; n = n->next) n->mark = 0;
    for (Element* e = elements->first; e;) {
        Element* next = e->next;
        if (e->selected) {
            for (int i = 0; i < e->nodeCount; ++i) {
                if (!e->nodes[i]) continue;
                e->nodes[i]->mark = 1;
                noUnlinkElementFromNode(e->nodes[i], e);
            }
            mdEraseElement(e);
            elFreeElement(elements, &e);
        }
        e = next;
    }
    seClearAllSelections(1);
    for (MeshNode* n = nodes->first; n;) {
        MeshNode* next = n->next;
        if (n->midside && !n->elementLinks) noDeleteNode(nodes, &n);
        n = next;
    }
    meRedrawMarkedNodes(nodes);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    gnBusyCursor(0);
}

namespace {

int meiDataSetCount(const NodeList& nodes) { return nodes.scalarDataSets.count + nodes.vectorDataSets.count; }

void meiAfterNodeDeletion(Mesh& mesh) {
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    mdiMeshListsChanged(&mesh.nodes);
}

}  // namespace

void meEditConnect() {
    // Delete All of the 2D mesh (menu index 3) and the 3D mesh (6).
    gsSharedMenuHooks.deleteAll[3] = daDelete2DMesh;
    gsSharedMenuHooks.deleteAll[6] = [] {
        daDelete3DMesh();
        fwInitializeModel();
    };

    GsDeleteRow& nodes2D = gsDeleteHooks.rows[GS_DELETE_2DMESH_NODES];
    nodes2D.selected = [] { return seSelected2DNodes.first != nullptr; };
    nodes2D.remove = [] {
        meiDelete2DContourLabels();
        meDeleteSelected2DNodes(&seSelected2DNodes, &me2DMesh.nodes, &me2DMesh.elements);
    };
    nodes2D.dataSetCount = [] { return meiDataSetCount(me2DMesh.nodes); };
    nodes2D.always = [] { meiAfterNodeDeletion(me2DMesh); };

    // The 3D mesh is always deleted the plain way.
    GsDeleteRow& nodes3D = gsDeleteHooks.rows[GS_DELETE_3DMESH_NODES];
    nodes3D.selected = [] { return seSelected3DNodes.first != nullptr; };
    nodes3D.remove = [] {
        // The FEMWATER model refers to the nodes through its conditions and
        // canal reaches: it starts over before any node goes.
        fwDeleteModel();
        fwDeleteAllReaches();
        fwInitializeModel();
        if (allNodesSelected) {
            noFreeNodeList(&me3DMesh.nodes);
            elFreeElementList(&me3DMesh.elements);
        } else {
            meDeleteSelectedNodes(&seSelected3DNodes, &me3DMesh.nodes, &me3DMesh.elements);
        }
        seClearAllSelections(1);
    };
    nodes3D.dataSetCount = [] { return meiDataSetCount(me3DMesh.nodes); };
    nodes3D.always = [] { meiAfterNodeDeletion(me3DMesh); };

    GsDeleteRow& elements2D = gsDeleteHooks.rows[GS_DELETE_2DMESH_ELEMENTS];
    elements2D.selected = [] {
        for (const Element* e = me2DMesh.elements.first; e; e = e->next)
            if (e->selected) return true;
        return false;
    };
    elements2D.remove = [] {
        meiDelete2DContourLabels();
        meDeleteSelectedElements(&me2DMesh.nodes, &me2DMesh.elements);
    };
}
