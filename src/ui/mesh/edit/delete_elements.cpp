// Deleting the selected 2D elements: corner nodes stay, midside nodes left
// without elements go; the nodes that lost an element are redrawn with the
// elements left round them. Deleting 3D elements and material zones, with
// the FEMWATER records that stood on what goes. The Delete command's mesh
// rows.
#include "ui/common/delete_hooks.h"
#include "platform/types.h"
#include "ui/common/shared_menu_hooks.h"
#include "data/datasets/dataset.h"
#include "work/display/contour/contour.h"
#include "data/files/file_hooks.h"
#include "ui/files/new_project.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/edit/node_commands.h"
#include "data/mesh/mesh_options.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "foundation/progress.h"
#include "data/mesh/mesh_boundary.h"
#include "data/datasets/material.h"
#include "ui/models/femwater/canals/reach_tool.h"
#include "data/models/femwater/conditions/conditions.h"
#include "ui/select/selection/element_selection.h"
#include "toolkit/services/standard_dialogs.h"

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

void meFreeElementsMarkingNodes(ElementList* elements, bool (*take)(const Element*)) {
    for (Element* e = elements->first; e;) {
        Element* next = e->next;
        if (take(e)) {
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
}

void meDeleteSelectedElements(NodeList* nodes, ElementList* elements) {
    gnBusyCursor(1);
    for (MeshNode* n = nodes->first; n; n = n->next) n->mark = 0;
    meFreeElementsMarkingNodes(elements, [](const Element* e) { return e->selected != 0; });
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

// ---- 3D elements and material zones ------------------------------------------------------------

// Frees a record's two conditions; how many there were.
int meiDropConditions(FemwaterBC*& a, FemwaterBC*& b) {
    const int n = (a != nullptr) + (b != nullptr);
    fwFreeBC(a);
    fwFreeBC(b);
    return n;
}

// The boundary faces of the marked elements lose their conditions before
// the elements are freed: the rebuild carries conditions by element, and a
// freed element's address may come back as a new element's.
int meiDropFaceConditionsOfMarkedElements() {
    int dropped = 0;
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->element && f->element->mark) dropped += meiDropConditions(f->flowCondition, f->transportCondition);
    return dropped;
}

bool meiZoneSelected(const Material* material) {
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
        if (z->selected && z->material == material) return true;
    return false;
}

bool meiAnyZoneSelected() {
    for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
        if (z->selected) return true;
    return false;
}

// Marks the elements of the selected zones and the nodes that only they
// use (the nodes their deletion frees); the number of such nodes.
long meiMarkSelectedZones() {
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = meiZoneSelected(e->material) ? 1 : 0;
    long going = 0;
    for (MeshNode* n = me3DMesh.nodes.first; n; n = n->next) {
        bool only = n->elementLinks != nullptr;
        for (const ElementLink* l = n->elementLinks; l && only; l = l->next) only = l->element->mark != 0;
        n->mark = only ? 1 : 0;
        going += only;
    }
    return going;
}

bool meiReachTouchesMarkedNode(const CanalReach* r) {
    if ((r->startNode && r->startNode->mark) || (r->endNode && r->endNode->mark)) return true;
    for (const ReachVertex* v = r->vertices; v; v = v->next)
        if (v->node && v->node->mark) return true;
    return false;
}

// Everything of the FEMWATER model that stands on a marked node goes, and
// the conditions of the marked nodes and of the marked elements' faces;
// the number of conditions freed. The boundary records of the marked nodes
// let go of them, so the rebuild never touches a freed node.
int meiDropWhatStandsOnMarkedNodes() {
    for (FemwaterWell* w = fwWells; w;) {
        FemwaterWell* next = w->next;
        if (w->node && w->node->mark) fwFreeWell(w);
        w = next;
    }
    bool stringTouches = false;
    for (const ReachVertex* v = fwReachToolString.first; v && !stringTouches; v = v->next)
        stringTouches = v->node && v->node->mark;
    if (stringTouches) fwAbandonReachString();
    for (CanalReach* r = fwReaches; r;) {
        CanalReach* next = r->next;
        if (meiReachTouchesMarkedNode(r)) fwDeleteReach(r, &fwReaches);
        r = next;
    }
    // Reach nodes no reach uses (a canal file may name some) go as well.
    for (CanalReachNode* rn = fwReachNodes; rn;) {
        CanalReachNode* next = rn->next;
        if (rn->node && rn->node->mark) fwiDeleteReachNode(rn, &fwReachNodes);
        rn = next;
    }
    int dropped = meiDropFaceConditionsOfMarkedElements();
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->node || !b->node->mark) continue;
        dropped += meiDropConditions(b->headCondition, b->headConcentrationCondition);
        b->node->boundaryNode = nullptr;
        b->node = nullptr;
    }
    return dropped;
}

// What every deletion of 3D elements ends with: the display lists out of
// date (the next drawing builds them), the boundary lists rebuilt with the
// conditions that went counted, zones without elements gone and the others'
// labels moved to their elements.
void meiAfter3DElementsWent(int dropped) {
    Mesh& m = me3DMesh;
    mdiMeshListsChanged(&m.elements);
    mdiMeshListsChanged(&m.nodes);
    bdBuildMeshboundaryList(&m.boundaryNodes, &m.boundaryFaces, 0, dropped);
    mlComputeMaterialzoneCentroids(&m.elements, &m.materialZones, &m.zoneCount);
}

int meiDataSetCount(const NodeList& nodes) { return nodes.scalarDataSets.count + nodes.vectorDataSets.count; }

void meiAfterNodeDeletion(Mesh& mesh) {
    noUpdateMaxNodeId(&mesh.nodes);
    elUpdateMaxElementId(&mesh.elements);
    mdiMeshListsChanged(&mesh.nodes);
}

}  // namespace

void meDeleteSelected3DElements() {
    gnBusyCursor(1);
    for (Element* e = me3DMesh.elements.first; e; e = e->next) e->mark = e->selected;
    const int dropped = meiDropFaceConditionsOfMarkedElements();
    // Their nodes stay, even those no element uses any more.
    elDeleteSelectedElements(&me3DMesh.elements);
    meiAfter3DElementsWent(dropped);
    gnBusyCursor(0);
}

bool meSelectedZonesTakeNodes() { return meiAnyZoneSelected() && meiMarkSelectedZones() > 0; }

void meDeleteSelected3DMaterialZones() {
    if (!meiAnyZoneSelected()) return;
    gnBusyCursor(1);
    meiMarkSelectedZones();
    const int dropped = meiDropWhatStandsOnMarkedNodes();
    Mesh& m = me3DMesh;
    mlDeleteSelectedMaterialzones(&m.nodes, &m.elements, &m.materialZones, &m.zoneCount);
    meiAfter3DElementsWent(dropped);
    gnBusyCursor(0);
}

void meEditConnect() {
    meEditHooks.drawElement = mdDrawElement;
    meEditHooks.eraseElement = mdEraseElement;
    meEditHooks.drawNode = mdDrawNode;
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

    GsDeleteRow& elements3D = gsDeleteHooks.rows[GS_DELETE_3DMESH_ELEMENTS];
    elements3D.selected = [] { return seGetFirstSelected3DMeshElement() != nullptr; };
    elements3D.remove = meDeleteSelected3DElements;

    // The shell asks for zones only in the 3D mesh module.
    GsDeleteRow& zones = gsDeleteHooks.rows[GS_DELETE_MATERIAL_ZONES];
    zones.selected = meiAnyZoneSelected;
    zones.remove = meDeleteSelected3DMaterialZones;
    // The data sets are asked about only when nodes would go with the zones.
    zones.dataSetCount = [] { return meSelectedZonesTakeNodes() ? meiDataSetCount(me3DMesh.nodes) : 0; };
}
