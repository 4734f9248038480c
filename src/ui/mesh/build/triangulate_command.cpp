// Build Mesh > Triangulate: the nodes of the 2D mesh (the selected ones, or
// all) become a Delaunay mesh of 3- or 6-node triangles, the kind of the
// current element tool.
#include "ui/mesh/build/triangulate_command.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_locate.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/types.h"
#include "ui/common/module_state.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

constexpr int kLinearTriangleTool = 20;
constexpr int kQuadraticTriangleTool = 21;
constexpr int kMesh2DModule = 6;

// The element leaves its list (unlinked from its nodes) for another.
void mdiMoveElement(Element* e, ElementList* from, ElementList* to) {
    noUnlinkElementFromNodes(e);
    if (e->prev)
        e->prev->next = e->next;
    else if (from->first == e)
        from->first = e->next;
    if (e->next) e->next->prev = e->prev;
    --from->count;
    e->prev = nullptr;
    e->next = to->first;
    if (to->first) to->first->prev = e;
    to->first = e;
    ++to->count;
}

// The elements set aside go for good: their midside nodes with them, their
// corner nodes left alone (the run may have removed some as duplicates).
void mdiDropHeldElements(NodeList* nodes, ElementList* held) {
    while (Element* e = held->first) {
        for (int i = 0; i < e->nodeCount; ++i) {
            MeshNode* node = e->nodes[i];
            if (!node || !node->midside || node->elementLinks) continue;
            for (int j = i + 1; j < e->nodeCount; ++j)
                if (e->nodes[j] == node) e->nodes[j] = nullptr;
            noDeleteNode(nodes, &e->nodes[i]);
        }
        elFreeElement(held, &e);
    }
}

}  // namespace

void mdTriangulateNodes() {
    mdDuplicateNodeCount = 0;
    NodeList& meshNodes = me2DMesh.nodes;
    ElementList& meshElements = me2DMesh.elements;
    auto finish = [&] {
        noUpdateMaxNodeId(&meshNodes);
        elUpdateMaxElementId(&meshElements);
        if (mdDuplicateNodeCount > 0)
            gnMessage(mkInformation,
                      gnFormatText("Number of duplicate nodes removed = %d", mdDuplicateNodeCount).c_str());
    };
    if (currentTool != kLinearTriangleTool && currentTool != kQuadraticTriangleTool) {
        gnMessage(mkWarning, "You must select a triangle element tool first");
        return finish();
    }
    // The element kind follows the current tool: 3 or 6 nodes.
    mdRunNodeCount = currentTool == kQuadraticTriangleTool ? 6 : 3;
    NodeList chosen;
    noInitNodeList(&chosen);
    // Ids stay unique: new midside nodes and elements count on from the mesh's.
    chosen.maxId = meshNodes.maxId;
    ElementList made;
    elInitElementList(&made);
    made.maxId = meshElements.maxId;
    ElementList held;
    elInitElementList(&held);
    // The mesh's elements and nodes in their order before any was set aside.
    std::vector<Element*> order;
    std::vector<MeshNode*> nodeOrder;
    try {
        nodeOrder.reserve(static_cast<std::size_t>(meshNodes.count));
        for (MeshNode* n = meshNodes.first; n; n = n->next) nodeOrder.push_back(n);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mdTriangulateNodes");
        return finish();
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};

    if (seSelected2DNodes.first) {
        for (SelectionCell* c = seSelected2DNodes.first; c; c = c->next) {
            auto* n = static_cast<MeshNode*>(c->item);
            if (!n->midside) noMoveNodeToList(n, &meshNodes, &chosen);
        }
    } else if (meshElements.first) {
        for (MeshNode* n = meshNodes.first; n;) {
            MeshNode* next = n->next;
            if (!n->midside) noMoveNodeToList(n, &meshNodes, &chosen);
            n = next;
        }
    } else {
        chosen.first = meshNodes.first;
        chosen.count = meshNodes.count;
        meshNodes.first = nullptr;
        meshNodes.count = 0;
    }
    auto putBack = [&] { noAppendNodeList(&meshNodes, &chosen); };
    bool changed = false;
    auto rebuild = [&] {
        noBuildNodeElevationFunction(&meshNodes, kMesh2DModule);
        if (changed) tkRequestRedraw(0);
    };

    if (chosen.count == 3) {
        const MeshNode* a = chosen.first;
        const MeshNode* b = a->next;
        const MeshNode* c = b->next;
        if (meArePointsCollinear(Mpoint3{a->x, a->y, a->z}, Mpoint3{b->x, b->y, b->z}, Mpoint3{c->x, c->y, c->z})) {
            putBack();
            gnMessage(mkWarning, "Error: the three nodes are colinear.");
            return finish();
        }
    }
    if (chosen.count < 3) {
        putBack();
        gnMessage(mkWarning, "Not enough nodes to triangulate");
        return finish();
    }
    bool attached = false;
    for (const MeshNode* n = chosen.first; n && !attached; n = n->next) attached = n->elementLinks != nullptr;
    if (attached) {
        BYTE ok = 0;
        gnInquiry(mkInquiry, "Retriangulating will delete existing elements.  Continue???", &ok);
        if (!ok) {
            putBack();
            return finish();
        }
        // The chosen nodes' elements stay aside, unlinked, until the new
        // ones are made: a stopped or failed run gives them back, in the
        // list's order.
        try {
            order.reserve(static_cast<std::size_t>(meshElements.count));
            for (Element* e = meshElements.first; e; e = e->next) order.push_back(e);
        } catch (const std::bad_alloc&) {
            putBack();
            gnOutOfMemory("mdTriangulateNodes");
            return finish();
        }
        for (MeshNode* n = chosen.first; n; n = n->next)
            while (n->elementLinks) mdiMoveElement(n->elementLinks->element, &meshElements, &held);
        mdiMeshListsChanged(&meshElements);
        changed = true;
        tkRequestRedraw(0);
    }
    // The data sets go only once the triangulation goes ahead: a refusal or
    // a warning above leaves the mesh and its data sets as they were.
    fnDeleteAllFunctions(&meshNodes.scalarDataSets);
    gnBusyCursor(1);
    seClearAllSelections(0);
    // Duplicates wait beside the run: the held elements may use them, and a
    // run that fails gives both back.
    NodeList duplicates;
    noInitNodeList(&duplicates);
    mdDuplicatesAside = &duplicates;
    const MdRunEnd end = mdTriangulateChosenNodes(&chosen, &made);
    mdDuplicatesAside = nullptr;
    putBack();
    if (end == MdRunEnd::made) {
        changed = true;
        mdiDropHeldElements(&meshNodes, &held);
        while (MeshNode* n = duplicates.first) noDeleteNode(&duplicates, &n);
        elAppendElementList(&meshElements, &made);
        std::uint8_t created = 0;
        mlNewMaterialzone(&me2DMesh.materialZones, &me2DMesh.zoneCount, mlCurrentMaterial, &created);
    } else {
        mdDuplicateNodeCount = 0;
        noAppendNodeList(&meshNodes, &duplicates);
        if (held.first) {
            for (Element* e = held.first; e; e = e->next) noLinkElementToNodes(e);
            meshElements.first = meChainInOrder(order);
            meshElements.count = static_cast<std::int32_t>(order.size());
            elInitElementList(&held);
            mdiMeshListsChanged(&meshElements);
        }
        if (meshNodes.count == static_cast<std::int32_t>(nodeOrder.size())) meshNodes.first = meChainInOrder(nodeOrder);
        // Memory and a broken result have had their message.
        if (end == MdRunEnd::stopped)
            gnMessage(mkInformation, "Triangulation stopped: the mesh is as it was.");
    }
    gnBusyCursor(0);
    rebuild();
    finish();
}
