// 2D element slots, the element across an edge, and walks around a node
// that tell boundary nodes and follow the mesh boundary.
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "foundation/messages.h"

// Slots run round the outline and include midside nodes: in a six-node triangle the corners are
// slots 0, 2 and 4 and the midside nodes 1, 3 and 5.
int elNextNodeIndex(const Element* element, int i) { return (i + 1) % element->nodeCount; }
// nodeCount is added before the subtraction so that slot 0 wraps without a negative remainder: (3
// + 0 - 1) % 3 is 2.
int elPreviousNodeIndex(const Element* element, int i) { return (element->nodeCount + i - 1) % element->nodeCount; }
bool elIsLinearElement(const Element* element) { return element->nodeCount == 3 || element->nodeCount == 4; }
bool elIsTriangle(const Element* element) { return element->nodeCount == 3 || element->nodeCount == 6; }

// The answer is 0 for a node count other than 3, 4, 6 or 8; elGetNeighborEdgeIndex then falls back
// to nodeCount.
int elGetCornerCount(const Element* element) {
    switch (element->nodeCount) {
        case 3:
        case 6: return 3;
        case 4:
        case 8: return 4;
        default: return 0;
    }
}

// Quadratic elements alternate corners and midside nodes, so a step of two stays on corners: 0, 2,
// 4 and back to 0 with six nodes. The start slot must itself be a corner.
int elNextCornerIndex(const Element* element, int i) {
    const int n = element->nodeCount;
    return elIsLinearElement(element) ? (i + 1) % n : (i + 2) % n;
}

int elPreviousCornerIndex(const Element* element, int i) {
    const int n = element->nodeCount;
    return elIsLinearElement(element) ? (n + i - 1) % n : (n + i - 2) % n;
}

Element* elFindElementById(const ElementList* list, int id) {
    for (Element* e = list->first; e; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

// Finds the element in which p is the corner just before node, that is, the edge running from p to
// node. Neighbours with the same winding run a shared edge in opposite directions, so swapping the
// arguments asks for the element on the other side.
Element* meFindElementWithEdge(const MeshNode* node, const MeshNode* p) {
    if (!node) return nullptr;
    for (const ElementLink* link = node->elementLinks; link; link = link->next) {
        Element* e = link->element;
        const int slot = elGetNodeIndex(e, node);
        // A slot of nodeCount or more means that the node is not in e, so it has to be ruled out
        // before nodes is indexed.
        if (slot < e->nodeCount && e->nodes[elPreviousCornerIndex(e, slot)] == p) return e;
    }
    return nullptr;
}

// Looks for an element that runs from corner a to corner b. If none does, both outputs stay
// cleared, even when an element runs from b to a. With a in slot 2 of a six-node triangle, b must
// be in slot 4 and the midside node is slot 3.
void meFindMidsideNodeOnEdge(const MeshNode* a, const MeshNode* b, MeshNode** midside, int* linear) {
    *midside = nullptr;
    *linear = 0;
    if (!a) return;
    for (const ElementLink* link = a->elementLinks; link; link = link->next) {
        const Element* e = link->element;
        const int slot = elGetNodeIndex(e, a);
        if (slot >= e->nodeCount || e->nodes[elNextCornerIndex(e, slot)] != b) continue;
        if (elIsLinearElement(e))
            *linear = 1;
        else
            *midside = e->nodes[elNextNodeIndex(e, slot)];
        return;
    }
}

// Sums signed sub-triangle areas until elNextSubTriangle leaves the element. A four-node element
// contributes indices 0 to 3, a three-node one just index 0. Counter-clockwise outlines give a
// positive area.
double elComputeElementArea(Element* element) {
    double area = 0.0;
    SubTriangle s{element, 0};
    while (s.element == element) {
        area += elComputeSubTriangleArea(s.element, s.index);
        s = elNextSubTriangle(s.element, s.index);
    }
    return area;
}

void noNotifyNodeMoved(MeshNode*) {
    // Which mesh holds the node is not known here: both are redrawn from new lists.
    mdiMeshListsChanged(nullptr);
}

// A three-node triangle is its own sub-triangle, so i is passed as the edge. In other elements
// sub-triangle i has the outline piece from slot i to i + 1 as its edge 0; for quadratic elements
// that is half an edge.
Element* elGetEdgeNeighbor(const Element* element, int i) {
    if (element->nodeCount == 3) return elGetSubTriangleNeighbor(element, 0, i).element;
    return elGetSubTriangleNeighbor(element, i, 0).element;
}

// Tries the edges from slot 0, corner by corner, so the index returned is a node slot: the third
// edge of a six-node triangle is 4. Passing null for other finds the first edge without a
// neighbour. A beep and 0 mean no match.
int elGetNeighborEdgeIndex(const Element* element, const Element* other) {
    int i = 0;
    const int corners = elGetCornerCount(element);
    for (int step = 0; step < (corners > 0 ? corners : element->nodeCount); ++step) {
        if (elGetEdgeNeighbor(element, i) == other) return i;
        i = elNextCornerIndex(element, i);
    }
    tkBeep();
    return 0;
}

Element* elGetNeighborBeforeNode(const Element* element, const MeshNode* node) {
    const int slot = elGetNodeIndex(element, node);
    if (slot >= element->nodeCount) return nullptr;
    // The edge that arrives at the node starts at the previous corner, and edges are named by
    // their starting slot.
    return elGetEdgeNeighbor(element, elPreviousCornerIndex(element, slot));
}

Element* elGetNeighborAfterNode(const Element* element, const MeshNode* node) {
    const int slot = elGetNodeIndex(element, node);
    if (slot >= element->nodeCount) return nullptr;
    return elGetEdgeNeighbor(element, slot);
}

bool meAreNodesAdjacent(const MeshNode* n, const MeshNode* p) {
    if (!n) return false;
    for (const ElementLink* link = n->elementLinks; link; link = link->next) {
        const Element* e = link->element;
        const int slot = elGetNodeIndex(e, n);
        if (slot >= e->nodeCount) continue;
        // Neighbouring slots count here, so in a quadratic element a corner is adjacent to its
        // midside nodes and not to the next corner; meAreCornersAdjacent steps over the midside
        // nodes.
        if (e->nodes[elNextNodeIndex(e, slot)] == p || e->nodes[elPreviousNodeIndex(e, slot)] == p) return true;
    }
    return false;
}

bool meAreCornersAdjacent(const MeshNode* n, const MeshNode* p) {
    if (!n) return false;
    for (const ElementLink* link = n->elementLinks; link; link = link->next) {
        const Element* e = link->element;
        const int slot = elGetNodeIndex(e, n);
        if (slot >= e->nodeCount) continue;
        if (e->nodes[elNextCornerIndex(e, slot)] == p || e->nodes[elPreviousCornerIndex(e, slot)] == p) return true;
    }
    return false;
}

namespace {

// Steps round the node across the edge that starts at it. Returns the
// element at which the walk met the boundary, or null when it came back to
// its start (an interior node; also when a fan that is not a disc never
// returns).
const Element* meiWalkAroundNode(const MeshNode* node) {
    const Element* start = node->elementLinks->element;
    int limit = 1;
    // Allows one step more than there are linked elements. A closed ring of six elements is back
    // at its start on the sixth step, within the limit of seven.
    for (const ElementLink* link = node->elementLinks; link; link = link->next) ++limit;
    const Element* e = start;
    for (int step = 0; step < limit; ++step) {
        const Element* next = elGetEdgeNeighbor(e, elGetNodeIndex(e, node));
        if (!next) return e;
        if (next == start) return nullptr;
        e = next;
    }
    return nullptr;
}

}  // namespace

bool meIsBoundaryNode(const MeshNode* node) {
    if (!node || !node->elementLinks) return false;
    return meiWalkAroundNode(node) != nullptr;
}

// The walk stops at an element whose edge starting at node has no neighbour, so the next slot
// holds the following boundary node, a midside node in quadratic elements. Repeated calls follow
// the boundary in the winding direction of the elements.
MeshNode* meGetNextBoundaryNode(const MeshNode* node) {
    if (!node || !node->elementLinks) return nullptr;
    const Element* e = meiWalkAroundNode(node);
    if (!e) return nullptr;
    return e->nodes[elNextNodeIndex(e, elGetNodeIndex(e, node))];
}

// Turns round the node where the given edge starts, crossing each time the edge that ends there,
// until one has no neighbour. That edge precedes the given one on the boundary. A null element, or
// an edge starting at the centre, leaves both arguments unchanged.
void meStepToPreviousBoundaryEdge(SubTriangle* subTriangle, int* edge) {
    if (!subTriangle->element) return;
    int isCentre = 0;
    const MeshNode* v = elGetSubTriangleNode(subTriangle->element, subTriangle->index, *edge, &isCentre);
    if (isCentre || !v) return;
    int limit = 4;
    // An element split about its centre takes two steps, one over an inner edge and one over the
    // outline, hence two per link.
    for (const ElementLink* link = v->elementLinks; link; link = link->next) limit += 2;
    // Edge k starts at corner k, so the edge ending at that corner is k - 1 modulo 3: edge 0 gives
    // 2.
    int ePrime = (*edge + 2) % 3;
    for (int step = 0; step < limit; ++step) {
        const SubTriangle next = elGetSubTriangleNeighbor(subTriangle->element, subTriangle->index, ePrime);
        if (!next.element) {
            *edge = ePrime;
            return;
        }
        *subTriangle = next;
        int notFound = 0;
        *edge = elGetSubTriangleCornerIndex(next.element, next.index, v, &notFound);
        if (notFound) return;
        ePrime = (*edge + 2) % 3;
    }
}
