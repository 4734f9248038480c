// Sub-triangles of 2D elements: the walk over a mesh, corners, areas,
// neighbours across their edges and the circumcircle of a triangle.
#include "data/mesh/element_topology.h"
#include "foundation/messages.h"

// An empty list gives a null element, which also marks the end of the walk.
SubTriangle elFirstSubTriangle(const ElementList* list) { return SubTriangle{list->first, 0}; }

// Goes through the sub-triangles of one element before moving to the next element in the list. A
// four-node element gives indices 0, 1, 2, 3 and then element->next with index 0; a three-node
// element moves on at once.
SubTriangle elNextSubTriangle(Element* element, int index) {
    if (!element) return SubTriangle{nullptr, 0};
    if (element->nodeCount == 3 || index >= element->nodeCount - 1) return SubTriangle{element->next, 0};
    return SubTriangle{element, index + 1};
}

bool elSameSubTriangle(const Element* a, int indexA, const Element* b, int indexB) {
    // The index is ignored for three-node triangles, because neighbour searches can return them
    // with index 1 or 2 although they have a single sub-triangle.
    if (a && a->nodeCount == 3) return b && b->nodeCount == 3 && a == b;
    return a == b && indexA == indexB;
}

// Elements with more than three nodes are split into a fan about the centroid: corner 0 is node
// index, corner 1 the next node, corner 2 the centre. Sub-triangle 3 of a four-node element
// therefore has nodes 3 and 0. The centre has no node, so null comes back with isCentre set, and
// callers must test that flag before using the pointer.
MeshNode* elGetSubTriangleNode(const Element* element, int index, int corner, int* isCentre) {
    *isCentre = 0;
    if (element->nodeCount == 3) return element->nodes[corner];
    const int n = element->nodeCount;
    if (corner == 0) return element->nodes[index];
    if (corner == 1) return element->nodes[(index + 1) % n];
    *isCentre = 1;
    return nullptr;
}

int elGetSubTriangleCornerIndex(const Element* element, int index, const MeshNode* node, int* notFound) {
    for (int corner = 0; corner < 3; ++corner) {
        int isCentre = 0;
        const MeshNode* n = elGetSubTriangleNode(element, index, corner, &isCentre);
        // The centre is skipped explicitly, so that a null node cannot match its null pointer.
        if (!isCentre && n == node) {
            *notFound = 0;
            return corner;
        }
    }
    *notFound = 1;
    return 3;
}

// The centre takes its position from the stored centroid and its value from the mean of all the
// element's nodes, midside nodes included. Node values 1, 2, 3 and 6 give 3 at the centre.
SubTriangleCorner elGetSubTriangleCorner(const Element* element, int index, int corner) {
    int isCentre = 0;
    const MeshNode* node = elGetSubTriangleNode(element, index, corner, &isCentre);
    if (!isCentre) return SubTriangleCorner{node->x, node->y, node->z, static_cast<double>(node->value)};
    double sum = 0.0;
    for (int i = 0; i < element->nodeCount; ++i) sum += static_cast<double>(element->nodes[i]->value);
    return SubTriangleCorner{element->centroidX, element->centroidY, element->centroidZ,
                             sum / static_cast<double>(element->nodeCount)};
}

// A null element beeps and leaves the corners untouched, so a caller that reads them regardless
// must initialise them.
void elGetSubTriangleCorners(const Element* element, int index, SubTriangleCorner corners[3]) {
    if (!element) {
        tkBeep();
        return;
    }
    for (int c = 0; c < 3; ++c) corners[c] = elGetSubTriangleCorner(element, index, c);
}

void elGetSubTriangleCoords(const Element* element, int index, Mpoint3 points[3]) {
    if (!element) {
        tkBeep();
        return;
    }
    for (int c = 0; c < 3; ++c) {
        int isCentre = 0;
        const MeshNode* node = elGetSubTriangleNode(element, index, c, &isCentre);
        points[c] = isCentre ? Mpoint3{element->centroidX, element->centroidY, element->centroidZ}
                             : Mpoint3{node->x, node->y, node->z};
    }
}

namespace {

// Shoelace formula, positive for counter-clockwise corners: (0,0), (1,0), (0,1) gives 0.5, and the
// reverse order -0.5.
double eliArea(double x1, double y1, double x2, double y2, double x3, double y3) {
    return (x1 * y2 - x2 * y1 + x2 * y3 - x3 * y2 + x3 * y1 - x1 * y3) / 2.0;
}

}  // namespace

double elComputeSubTriangleArea(const Element* element, int index) {
    // No element leaves the corners as they are: a zero area then, not garbage.
    Mpoint3 p[3]{};
    elGetSubTriangleCoords(element, index, p);
    // Only x and y enter, so this is the area of the projection and z has no effect.
    return eliArea(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
}

double elComputeCornerTriangleArea(const SubTriangleCorner& a, const SubTriangleCorner& b,
                                   const SubTriangleCorner& c) {
    return eliArea(a.x, a.y, b.x, b.y, c.x, c.y);
}

// Finds the element in which p directly follows q in slot order, so midside nodes count as edge
// ends. The indices are also written for elements that do not match; they mean something only when
// *element is not null.
void meFindElementWithNodeEdge(const MeshNode* q, const MeshNode* p, Element** element, int* qIndex, int* pIndex) {
    *element = nullptr;
    if (!q) return;
    for (const ElementLink* link = q->elementLinks; link; link = link->next) {
        Element* e = link->element;
        const int qi = elGetNodeIndex(e, q);
        if (qi >= e->nodeCount) continue;
        const int pi = (qi + 1) % e->nodeCount;
        *qIndex = qi;
        *pIndex = pi;
        if (e->nodes[pi] == p) {
            *element = e;
            return;
        }
    }
}

// Asks for the edge from node j back to node i, because a neighbour with the same winding runs the
// shared edge the other way. The slot where that edge starts is also the index of the neighbour's
// sub-triangle that lies on it.
SubTriangle elGetEdgeNeighborSubTriangle(const Element* element, int i, int j) {
    Element* neighbor = nullptr;
    int qIndex = 0, pIndex = 0;
    meFindElementWithNodeEdge(element->nodes[j], element->nodes[i], &neighbor, &qIndex, &pIndex);
    if (!neighbor) return SubTriangle{nullptr, 0};
    return SubTriangle{neighbor, qIndex};
}

// Edge 0 of a fan sub-triangle lies on the outline and may have no neighbour. Edges 1 and 2 run to
// and from the centre and lead to the sibling after or before: from index 0 of a four-node
// element, 1 and 3.
SubTriangle elGetSubTriangleNeighbor(const Element* element, int index, int edge) {
    if (!element) return SubTriangle{nullptr, 0};
    const int n = element->nodeCount;
    if (n == 3) {
        // The edge indexes the nodes directly for a triangle, so the range is checked first.
        if (edge < 0 || edge > 2) return SubTriangle{nullptr, 0};
        return elGetEdgeNeighborSubTriangle(element, edge, (edge + 1) % 3);
    }
    switch (edge) {
        case 0: return elGetEdgeNeighborSubTriangle(element, index, (index + 1) % n);
        case 1: return SubTriangle{const_cast<Element*>(element), (index + 1) % n};
        case 2: return SubTriangle{const_cast<Element*>(element), (index + n - 1) % n};
        default: return SubTriangle{nullptr, 0};
    }
}

namespace {

// Also tells which corner of the neighbour is the given corner: -1 when nothing lies across the
// edge.
void eliNeighborAcross(const Element* element, int index, int corner, int edge, SubTriangle* neighbor,
                       int* cornerIndex) {
    *neighbor = elGetSubTriangleNeighbor(element, index, edge);
    if (!neighbor->element) {
        *cornerIndex = -1;
        return;
    }
    int isCentre = 0;
    const MeshNode* node = elGetSubTriangleNode(element, index, corner, &isCentre);
    // Both edges that meet at the centre are inner ones, so the neighbour is a sibling in the same
    // element and its centre is corner 2 as well.
    if (isCentre) {
        *cornerIndex = 2;
        return;
    }
    int notFound = 0;
    *cornerIndex = elGetSubTriangleCornerIndex(neighbor->element, neighbor->index, node, &notFound);
}

}  // namespace

void elGetSubTriangleNeighborAfterCorner(const Element* element, int index, int corner, SubTriangle* neighbor,
                                         int* cornerIndex) {
    eliNeighborAcross(element, index, corner, corner, neighbor, cornerIndex);
}

void elGetSubTriangleNeighborBeforeCorner(const Element* element, int index, int corner, SubTriangle* neighbor,
                                          int* cornerIndex) {
    // Edge k runs from corner k to the next, so the edge before corner 0 is edge 2.
    eliNeighborAcross(element, index, corner, (corner + 2) % 3, neighbor, cornerIndex);
}

// Intersects the perpendicular bisectors of pq and qr by Cramer's rule. For p (2,0), q (0,0), r
// (0,2), c1 and c2 are 2 and det is 4, giving centre (1,1) and squared radius 2. When *degenerate
// is 1 the other outputs are not written.
void elComputeCircumcircle(const Element* element, double* cx, double* cy, double* radiusSquared, int* degenerate) {
    const MeshNode *p, *q, *r;
    if (element->nodeCount == 3) {
        p = element->nodes[0], q = element->nodes[1], r = element->nodes[2];
    } else if (element->nodeCount == 6) {
        // The corners of a six-node triangle are in the even slots; the midside nodes play no
        // part.
        p = element->nodes[0], q = element->nodes[2], r = element->nodes[4];
    } else {
        // Only triangles have a circumcircle.
        tkBeep();
        *degenerate = 1;
        return;
    }
    const double d1x = p->x - q->x, d1y = p->y - q->y;
    const double d2x = r->x - q->x, d2y = r->y - q->y;
    const double c1 = d1x * (q->x + p->x) / 2.0 + d1y * (q->y + p->y) / 2.0;
    const double c2 = d2x * (q->x + r->x) / 2.0 + d2y * (q->y + r->y) / 2.0;
    const double det = d2y * d1x - d2x * d1y;
    // Exactly collinear corners give zero here; a very thin triangle passes and gets a very large
    // circle.
    if (det == 0.0) {
        *degenerate = 1;
        return;
    }
    *degenerate = 0;
    *cx = (d2y * c1 - c2 * d1y) / det;
    *cy = (c2 * d1x - d2x * c1) / det;
    *radiusSquared = (p->x - *cx) * (p->x - *cx) + (p->y - *cy) * (p->y - *cy);
}
