// Deleting the selected mesh nodes: the plain way deletes every element
// that uses a selected node; with "Retriangulate When Deleting" the 2D mesh
// deletes the nodes one at a time and fills each hole
// (work/mesh/edit/delete_nodes.h).
#include <vector>

#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/mesh_edit_ui.h"
#include "ui/mesh/edit/node_commands.h"
#include "data/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "work/mesh/edit/delete_nodes.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

// Removes the chosen nodes from a mesh in one of two ways. The refill way hands each node to
// meiDeleteNodeAndRefill; the plain way marks and frees the elements round the nodes, then deletes
// the nodes themselves. Both copy the selection into a vector and clear it first, so no selection
// cell refers to a node that is gone. meDeleteSelected2DNodes goes through here unless all nodes
// are selected, when it frees both lists whole.
void meDeleteSelectedNodes(SelectionList* selection, NodeList* nodes, ElementList* elements) {
    if (!selection->first) return;
    gnBusyCursor(1);
    const bool refill = nodes == &me2DMesh.nodes && mesh2DOptions.retriangulateWhenDeleting;
    if (refill) {
        std::vector<MeshNode*> chosen;
        for (SelectionCell* c = selection->first; c; c = c->next) {
            auto* n = static_cast<MeshNode*>(c->item);
            if (!n->midside) chosen.push_back(n);
        }
        seClearAllSelections(1);
        bool beeped = false;
        for (MeshNode* n : chosen) {
            if (gnCheckAbort()) break;
            // A fill that stops leaves the rest of its hole open: one beep.
            if (!meiDeleteNodeAndRefill(n) && !beeped) beeped = tkBeep() == 0;
        }
    } else {
        // Marks must start at zero: an element mark means "uses a selected node", and
        // meFreeElementsMarkingNodes sets a node's mark when it loses an element.
        for (MeshNode* n = nodes->first; n; n = n->next) n->mark = 0;
        for (Element* e = elements->first; e; e = e->next) e->mark = 0;
        for (SelectionCell* c = selection->first; c; c = c->next)
            for (ElementLink* l = static_cast<MeshNode*>(c->item)->elementLinks; l; l = l->next) l->element->mark = 1;
        meFreeElementsMarkingNodes(elements, [](const Element* e) { return e->mark != 0; });
        std::vector<MeshNode*> chosen;
        for (SelectionCell* c = selection->first; c; c = c->next) chosen.push_back(static_cast<MeshNode*>(c->item));
        seClearAllSelections(1);
        for (MeshNode* n : chosen) noDeleteNode(nodes, &n);
        // Only midside nodes that lost their last element just now go. One that had no elements
        // before is unmarked and stays. The successor is read before the node is deleted.
        for (MeshNode* n = nodes->first; n;) {
            MeshNode* next = n->next;
            if (n->mark && n->midside && !n->elementLinks) noDeleteNode(nodes, &n);
            n = next;
        }
    }
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    gnBusyCursor(0);
    tkRequestRedraw(0);
}

void meDeleteSelected2DNodes(SelectionList* selection, NodeList* nodes, ElementList* elements) {
    if (allNodesSelected) {
        noFreeNodeList(nodes);
        elFreeElementList(elements);
        meLastHitSubTriangle = SubTriangle{nullptr, 0};
        tkRequestRedraw(0);
    } else {
        meDeleteSelectedNodes(selection, nodes, elements);
    }
    seClearAllSelections(1);
}
