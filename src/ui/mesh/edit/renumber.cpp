// Renumbering the 2D and 3D meshes: consecutive node and element ids by a
// breadth-first traversal from a selected node string (2D) or from the
// nodes of the selected boundary faces (3D), and the node and element lists
// relinked in the new order. Whatever the traversal cannot reach is
// numbered last and shown in colour 9.
#include <deque>
#include <vector>

#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/edit/mesh_edit.h"
#include "ui/mesh/edit/node_commands.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_options.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Working state of one renumbering. An id of 0 means not yet numbered, and the next id is the size
// of the vector after the append, so ids run from 1 without gaps. Both meshes must go through
// meiResetIds before this is used.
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
    // Harmless to repeat for a node. The element version below has no such check, so its callers
    // test for id 0 first; otherwise an element would be listed twice.
    void number(MeshNode* n) {
        if (n->id != 0) return;
        nodes.push_back(n);
        n->id = static_cast<std::int32_t>(nodes.size());
    }
    void number(Element* e) {
        elements.push_back(e);
        e->id = static_cast<std::int32_t>(elements.size());
    }
};

// Takes nodes from the queue in order and numbers the unnumbered elements round each one as a
// continuous sweep, together with their nodes. backwards reverses both the sweep round the node
// and the walk round each element.
void meiNumber2DByBreadthFirst(bool backwards, Numbering& w) {
    while (!w.queue.empty()) {
        MeshNode* n = w.queue.front();
        w.queue.pop_front();
        for (ElementLink* l = n->elementLinks; l; l = l->next) {
            Element* e = l->element;
            if (e->id != 0) continue;
            // Out to the last unnumbered element one way round n ...
            auto out = [&](Element* x) {
                return backwards ? elGetNeighborBeforeNode(x, n) : elGetNeighborAfterNode(x, n);
            };
            auto back = [&](Element* x) {
                return backwards ? elGetNeighborAfterNode(x, n) : elGetNeighborBeforeNode(x, n);
            };
            Element* start = e;
            // Stops at a gap, at a numbered element, or on coming full circle to e, without which
            // a closed ring would loop forever. In an open fan A to E entered at C, the way out
            // ends at E, and the way back numbers E, D, C, B, A.
            for (Element* x = out(e); x && x->id == 0 && x != e; x = out(x)) start = x;
            // ... then numbered on the way back round.
            for (Element* x = start; x && x->id == 0; x = back(x)) {
                w.number(x);
                const int k = elGetNodeIndex(x, n);
                // The walk starts at n and visits every node of the element once. Midside nodes
                // get an id but are not queued, so the traversal spreads from corners only.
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

// The links are rebuilt purely from the vector, so a node absent from it would drop out of the
// list. The vector must therefore be complete, which meiFinishNumbering sees to before calling
// this.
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

// Spreads along element edges instead of sweeping round a node: each element at n is numbered when
// first met, then the nodes joined to n by its edges are numbered and queued.
void meiNumber3DByBreadthFirst(Numbering& w) {
    while (!w.queue.empty()) {
        MeshNode* n = w.queue.front();
        w.queue.pop_front();
        for (ElementLink* l = n->elementLinks; l; l = l->next) {
            Element* e = l->element;
            if (e->id == 0) w.number(e);
            MeshNode* joined[4] = {nullptr, nullptr, nullptr, nullptr};
            int count = 0;
            elGetCornerEdgeNeighbors(e, n, &joined[0], &joined[1], &joined[2], &joined[3], &count);
            for (int i = 0; i < count; ++i) {
                // A node that has an id was queued when it received it, so the id alone keeps it
                // from being queued again.
                if (!joined[i] || joined[i]->id != 0) continue;
                w.number(joined[i]);
                w.enqueue(joined[i]);
            }
        }
    }
}

// Numbers what the traversal did not reach (drawn in colour 9), relinks
// both lists in id order and warns when anything was left over.
void meiFinishNumbering(Mesh& mesh, Numbering& w, void (*drawElement)(const Element*)) {
    bool unreached = false;
    drSetColor(9);
    // Both walks still follow the old links, so they must finish before the relinking. Leftovers
    // keep their old relative order: with 8 of 10 nodes reached, the other two become 9 and 10.
    for (MeshNode* n = mesh.nodes.first; n; n = n->next) {
        if (n->id != 0) continue;
        unreached = true;
        w.number(n);
        mdDrawNode(n);
    }
    for (Element* e = mesh.elements.first; e; e = e->next) {
        if (e->id != 0) continue;
        unreached = true;
        w.number(e);
        drawElement(e);
    }
    // The drawing colour is put back whether or not anything was drawn.
    drSetColor(1);
    meiRelink(&mesh.nodes, w.nodes);
    meiRelink(&mesh.elements, w.elements);
    if (unreached)
        gnMessage(mkWarning, "Warning: the grid is disjoint, unvisited items (shown in red) were numbered arbitrarily.");
}

// Clears the node marks too, since enqueue takes a set mark to mean that the node was already
// queued.
void meiResetIds(Mesh& mesh) {
    for (MeshNode* n = mesh.nodes.first; n; n = n->next) n->id = 0, n->mark = 0;
    for (Element* e = mesh.elements.first; e; e = e->next) e->id = 0;
    mesh.nodes.maxId = mesh.elements.maxId = 0;
}

}  // namespace

void meRenumber2DMesh() {
    NodeList& nodes = me2DMesh.nodes;
    ElementList& elements = me2DMesh.elements;
    if (!elements.first) {
        gnMessage(mkStop, "Error: this renumbering option only works when elements exist.");
        return;
    }
    // Only the first selected string is used; further ones have no effect on the numbering.
    const NodeString* string = seSelectedNodeStrings;
    if (!string || !string->first) {
        gnMessage(mkWarning, "You must select a string first.");
        return;
    }
    auto* first = static_cast<MeshNode*>(string->first->item);
    if (first->midside) {
        gnMessage(mkStop, "ERROR: Renumbering cannot begin on a midside node.");
        return;
    }
    meiDelete2DContourLabels();
    // The marks serve here to find a node that occurs twice in the string. All checks come before
    // the ids are reset, so a refused command leaves the old numbering intact.
    for (MeshNode* n = nodes.first; n; n = n->next) n->mark = 0;
    for (const SelectionCell* c = string->first; c; c = c->next) {
        auto* n = static_cast<MeshNode*>(c->item);
        if (n->mark) {
            gnMessage(mkStop, "ERROR: Duplicate nodes in the node string.");
            for (const SelectionCell* d = string->first; d; d = d->next) static_cast<MeshNode*>(d->item)->mark = 0;
            return;
        }
        n->mark = 1;
    }
    // Also clears the marks just set by the duplicate check; left in place, they would keep every
    // node of the string out of the queue.
    meiResetIds(me2DMesh);

    bool backwards = false;
    // The direction is read from the string's first edge, taking the next corner if the second
    // node is a midside node. When both ends lie on the boundary and no element is found for the
    // edge from other to first, the sweep runs backwards. A shorter string, or one that starts
    // inside the mesh, goes forwards.
    if (string->first->next) {
        const SelectionCell* second = string->first->next;
        auto* other = static_cast<MeshNode*>(second->item);
        if (other->midside && second->next) other = static_cast<MeshNode*>(second->next->item);
        if (meIsBoundaryNode(first) && meIsBoundaryNode(other)) backwards = meFindElementWithEdge(other, first) == nullptr;
    }
    const bool linear = elIsLinearElement(elements.first);
    Numbering w;
    // Nodes without elements are left for the final pass. In a linear mesh the string takes the
    // first ids in its own order; otherwise only the queue order is set here, and ids are given as
    // the elements are visited.
    for (const SelectionCell* c = string->first; c; c = c->next) {
        auto* n = static_cast<MeshNode*>(c->item);
        if (!n->elementLinks) continue;
        w.enqueue(n);
        if (linear) w.number(n);
    }
    meiNumber2DByBreadthFirst(backwards, w);

    meiFinishNumbering(me2DMesh, w, mdDrawElementEdges);
    // The lists have been relinked and renumbered, so the remembered search hit is dropped.
    meLastHitSubTriangle = SubTriangle{nullptr, 0};
    if (mesh2DDisplay.nodeNumbers.display || mesh2DDisplay.elementNumbers.display) tkRequestRedraw(0);
    seClearAllSelections(0);
}

void meRenumber3DMesh() {
    if (!me3DMesh.elements.first) {
        gnMessage(mkStop, "Error: this renumbering option only works when 3D elements exist.");
        return;
    }
    gnBusyCursor(1);
    std::vector<MeshNode*> start;
    // A failure here leaves the mesh untouched, because ids are reset only afterwards; only the
    // busy cursor has to be undone.
    if (!meiCreate3dNodeStringFromBoundaryFaces(&start)) {
        gnBusyCursor(0);
        return;
    }
    meiDeleteContourLabels(&me3DMesh.elements);
    meiResetIds(me3DMesh);
    // The whole start string takes the first ids.
    Numbering w;
    for (MeshNode* n : start) {
        w.enqueue(n);
        w.number(n);
    }
    meiNumber3DByBreadthFirst(w);
    meiFinishNumbering(me3DMesh, w, mdiDraw3DElementEdges);
    // New ids change the picture only where node or element numbers are displayed.
    if (mesh3DDisplay.nodeNumbers.display || mesh3DDisplay.elementNumbers.display) tkRequestRedraw(0);
    gnBusyCursor(0);
}
