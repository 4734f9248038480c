// Renumbering the 2D mesh: consecutive node and element ids by a
// breadth-first traversal from a selected node string, and the node and
// element lists relinked in the new order. Whatever the traversal cannot
// reach is numbered last and shown in colour 9.
#include <deque>
#include <vector>

#include "mesh/display/mesh_display.h"
#include "mesh/edit/mesh_edit.h"
#include "mesh/element_topology.h"
#include "mesh/mesh_options.h"
#include "select/mesh_node_selection.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Collects the new order of a 2D mesh while a breadth-first sweep hands out ids, then rebuilds the
// node and element lists from it. Id 0 means "not yet numbered" throughout, so ids and node marks
// must be cleared before the first call to number or enqueue. The sweep fills the two vectors,
// leftovers are appended to them, and only then are the lists relinked.
struct Numbering {
    std::deque<MeshNode*> queue;
    std::vector<MeshNode*> nodes;      // in id order
    std::vector<Element*> elements;    // in id order

    // A node is queued at most once: its mark says it was.
    void enqueue(MeshNode* n) {
        if (!n || n->mark) return;
        n->mark = 1;
        queue.push_back(n);
    }
    void number(MeshNode* n) {
        // Repeated calls are harmless here, as neighbouring elements share nodes; the element
        // overload has no such test, so its callers check the id first.
        if (n->id != 0) return;
        nodes.push_back(n);
        // The size after the push is the id: the first node gets 1, and 0 stays free as the
        // unnumbered state.
        n->id = static_cast<std::int32_t>(nodes.size());
    }
    void number(Element* e) {
        elements.push_back(e);
        e->id = static_cast<std::int32_t>(elements.size());
    }
};

// Takes nodes in queue order and numbers the elements around each as a contiguous fan, queueing
// their corner nodes in turn. Midside nodes get ids but are not queued from here.
void meiNumber2DByBreadthFirst(bool backwards, Numbering& w) {
    while (!w.queue.empty()) {
        MeshNode* n = w.queue.front();
        w.queue.pop_front();
        for (ElementLink* l = n->elementLinks; l; l = l->next) {
            Element* e = l->element;
            // The outer loop goes on after a fan is numbered, so a second fan at n, cut off by a
            // gap or by numbered elements, is still picked up.
            if (e->id != 0) continue;
            // Out to the last unnumbered element one way round n ...
            auto out = [&](Element* x) {
                return backwards ? elGetNeighborBeforeNode(x, n) : elGetNeighborAfterNode(x, n);
            };
            auto back = [&](Element* x) {
                return backwards ? elGetNeighborAfterNode(x, n) : elGetNeighborBeforeNode(x, n);
            };
            Element* start = e;
            // The test against e ends the walk on a closed ring. With e, A, B around n, start ends
            // at B, and the way back numbers B, A, e before meeting B again.
            for (Element* x = out(e); x && x->id == 0 && x != e; x = out(x)) start = x;
            // ... then numbered on the way back round.
            for (Element* x = start; x && x->id == 0; x = back(x)) {
                w.number(x);
                const int k = elGetNodeIndex(x, n);
                // Starts at n itself and goes once round the element, so new ids follow the
                // sweep's turning direction.
                for (int i = 0, s = k; i < x->nodeCount; ++i) {
                    MeshNode* node = x->nodes[s];
                    w.number(node);
                    if (!node->midside) w.enqueue(node);
                    s = backwards ? elPreviousNodeIndex(x, s) : elNextNodeIndex(x, s);
                }
            }
        }
    }
}

// Rewrites every link from the vector, so a node missing from it would drop out of the list. Since
// ids run 1 to n, the size is also the highest id.
void meiRelink(NodeList* list, const std::vector<MeshNode*>& nodes) {
    MeshNode* prev = nullptr;
    for (MeshNode* n : nodes) {
        n->prev = prev;
        n->next = nullptr;
        if (prev) prev->next = n;
        prev = n;
    }
    list->first = nodes.empty() ? nullptr : nodes.front();
    list->maxId = static_cast<std::int32_t>(nodes.size());
}

void meiRelink(ElementList* list, const std::vector<Element*>& elements) {
    Element* prev = nullptr;
    for (Element* e : elements) {
        e->prev = prev;
        e->next = nullptr;
        if (prev) prev->next = e;
        prev = e;
    }
    list->first = elements.empty() ? nullptr : elements.front();
    list->maxId = static_cast<std::int32_t>(elements.size());
}

}  // namespace

void meRenumber2DMesh() {
    NodeList& nodes = me2DMesh.nodes;
    ElementList& elements = me2DMesh.elements;
    if (!elements.first) {
        gnMessage(mkStop, "Error: this renumbering option only works when elements exist.");
        return;
    }
    const NodeString* string = seSelectedNodeStrings;
    if (!string || !string->first) {
        gnMessage(mkWarning, "You must select a string first.");
        return;
    }
    auto* first = static_cast<MeshNode*>(string->first->object);
    if (first->midside) {
        gnMessage(mkStop, "ERROR: Renumbering cannot begin on a midside node.");
        return;
    }
    meiDelete2DContourLabels();
    for (MeshNode* n = nodes.first; n; n = n->next) n->mark = 0;
    // Marks expose a node that occurs twice in the string. This runs while the old ids are intact,
    // so refusing leaves the numbering unchanged.
    for (const SelectionCell* c = string->first; c; c = c->next) {
        auto* n = static_cast<MeshNode*>(c->object);
        if (n->mark) {
            gnMessage(mkStop, "ERROR: Duplicate nodes in the node string.");
            for (const SelectionCell* d = string->first; d; d = d->next) static_cast<MeshNode*>(d->object)->mark = 0;
            return;
        }
        n->mark = 1;
    }
    // The marks set by the duplicate check must go too, or enqueue would refuse the string's own
    // nodes.
    for (MeshNode* n = nodes.first; n; n = n->next) n->id = 0, n->mark = 0;
    for (Element* e = elements.first; e; e = e->next) e->id = 0;
    nodes.maxId = elements.maxId = 0;

    bool backwards = false;
    if (string->first->next) {
        const SelectionCell* second = string->first->next;
        auto* other = static_cast<MeshNode*>(second->object);
        // When the second entry is a midside node, the third is used instead, so that the edge
        // lookup gets two corners.
        if (other->midside && second->next) other = static_cast<MeshNode*>(second->next->object);
        if (meIsBoundaryNode(first) && meIsBoundaryNode(other)) backwards = meFindElementWithEdge(other, first) == nullptr;
    }
    const bool linear = elIsLinearElement(elements.first);
    Numbering w;
    for (const SelectionCell* c = string->first; c; c = c->next) {
        auto* n = static_cast<MeshNode*>(c->object);
        // A node without elements leads nowhere; it is numbered with the leftovers below.
        if (!n->elementLinks) continue;
        w.enqueue(n);
        // In a linear mesh the string's nodes take the first ids in string order; otherwise they
        // are numbered as their elements are visited.
        if (linear) w.number(n);
    }
    meiNumber2DByBreadthFirst(backwards, w);

    bool unreached = false;
    drSetColor(9);
    // Still follows the old links, so relinking has to wait until both loops are done. If 7 of 10
    // nodes were reached, the others get 8, 9 and 10 in their old list order.
    for (MeshNode* n = nodes.first; n; n = n->next) {
        if (n->id != 0) continue;
        unreached = true;
        w.number(n);
        mdDrawNode(n);
    }
    for (Element* e = elements.first; e; e = e->next) {
        if (e->id != 0) continue;
        unreached = true;
        w.number(e);
        mdDrawElementEdges(e);
    }
    drSetColor(1);
    meiRelink(&nodes, w.nodes);
    meiRelink(&elements, w.elements);
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    if (unreached)
        gnMessage(mkWarning, "Warning: the grid is disjoint, unvisited items (shown in red) were numbered arbitrarily.");
    if (mesh2DDisplay.nodeNumbers.display || mesh2DDisplay.elementNumbers.display) tkRequestRedraw(0);
    seClearAllSelections(0);
}
