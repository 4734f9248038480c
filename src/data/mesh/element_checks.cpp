// Element checks of the creation tools and the node move code, and the
// triangle shape measure of the mesh display.
#include "data/mesh/element_checks.h"

#include <cmath>
#include <algorithm>
#include <vector>

#include "foundation/geom3d.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_locate.h"
#include "data/mesh/mesh_options.h"
#include "data/models/check/mesh_quality.h"
#include "foundation/messages.h"

namespace {

// Half the cross-product sum over the corners, signed: positive when they turn counter-clockwise.
// (0,0), (1,0), (0,1) give 0.5, and the same corners in reverse give -0.5.
double eliArea(double x1, double y1, double x2, double y2, double x3, double y3) {
    return (x1 * y2 - x2 * y1 + x2 * y3 - x3 * y2 + x3 * y1 - x1 * y3) / 2.0;
}

// Quadratic elements alternate corner and midside nodes, so half their slots are corners: 6 nodes
// give 3 corners, 8 give 4.
int eliCornerCount(const Element* element) {
    return elIsLinearElement(element) ? element->nodeCount : element->nodeCount / 2;
}

}  // namespace

// Joins each corner edge to the point and wants every such triangle counter-clockwise with at
// least elAreaThreshold of area, so the point must lie clearly to the left of each edge. A
// clockwise element therefore fails just as a badly shaped one does. With a count of zero the
// answer is true.
bool elIsStarShapedAboutPoint(const Element* element, double x, double y, int count) {
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        const int next = elNextCornerIndex(element, slot);
        const MeshNode* a = element->nodes[slot];
        const MeshNode* b = element->nodes[next];
        if (eliArea(a->x, a->y, b->x, b->y, x, y) < elAreaThreshold) return false;
        slot = next;
    }
    return true;
}

// Tests the corners about their average point, and on failure reverses them in place and tests
// again. The average does not depend on the order, so cx and cy serve both tests. The element
// keeps the reversed order even when the second test fails too.
void elCheckAndOrientElement(Element* element, int* illFormed) {
    const int count = eliCornerCount(element);
    double cx = 0.0, cy = 0.0;
    std::vector<int> slots;
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        slots.push_back(slot);
        cx += element->nodes[slot]->x;
        cy += element->nodes[slot]->y;
        slot = elNextCornerIndex(element, slot);
    }
    if (count > 0) {
        cx /= count;
        cy /= count;
    }
    if (elIsStarShapedAboutPoint(element, cx, cy, count)) {
        *illFormed = 0;
        return;
    }
    // Clicked clockwise: the corners are turned round; midside slots do not
    // exist yet when the tools ask.
    std::vector<MeshNode*> corners;
    // The pointers are copied out first, because the reversal below writes into the slots it would
    // otherwise still have to read.
    for (int s : slots) corners.push_back(element->nodes[s]);
    // Corners A, B, C become C, B, A; slots other than the corners are left as they are.
    for (int k = 0; k < count; ++k) element->nodes[slots[k]] = corners[count - 1 - k];
    *illFormed = elIsStarShapedAboutPoint(element, cx, cy, count) ? 0 : 1;
}

// The walk ends as soon as elNextSubTriangle steps off this element, so other elements of its list
// are not measured. The const_cast is there because SubTriangle holds a non-const pointer.
bool elHasBadSubTriangle(const Element* element) {
    Element* e = const_cast<Element*>(element);
    for (SubTriangle s{e, 0}; s.element == e; s = elNextSubTriangle(s.element, s.index))
        if (elComputeSubTriangleArea(s.element, s.index) < elAreaThreshold) return true;
    return false;
}

void elTouchesQuadraticNeighbor(const Element* element, int* incompatible) {
    *incompatible = 0;
    // Each edge is asked for from its end to its start, the direction in which a counter-clockwise
    // neighbour across it runs. The modulo closes the ring from the last node to the first.
    const int n = element->nodeCount;
    for (int i = 0; i < n && !*incompatible; ++i) {
        MeshNode* midside = nullptr;
        int linear = 0;
        meFindMidsideNodeOnEdge(element->nodes[(i + 1) % n], element->nodes[i], &midside, &linear);
        if (midside && !linear) *incompatible = 1;
    }
}

// Segments that share a node do not count as crossing, so neighbours along a common edge pass.
// Touching ends do count, since both parameters may be exactly 0 or 1.
bool meSegmentsCross(const MeshNode* a1, const MeshNode* a2, const MeshNode* b1, const MeshNode* b2) {
    if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2) return false;
    const double dx = a2->x - a1->x, dy = a2->y - a1->y;
    const double ex = b2->x - b1->x, ey = b2->y - b1->y;
    const double den = ey * dx - ex * dy;
    // Parallel segments, overlapping ones on the same line included, have a determinant near zero
    // and are reported as not crossing; this also keeps the division below away from zero.
    if (std::fabs(den) < mesh2DOptions.duplicateTolerance) return false;
    // t is the position along a. For (0,0)-(2,2) against (0,2)-(2,0), den is -8 and t is -4 / -8 =
    // 0.5.
    const double t = ((b1->x - a1->x) * ey + (a1->y - b1->y) * ex) / den;
    if (t < 0.0 || t > 1.0) return false;
    // The position along b is taken from its longer component, so a horizontal or vertical segment
    // does not divide by zero. The example above gives (1 + 0 - 2) / -2 = 0.5.
    const double s = std::fabs(ex) > std::fabs(ey) ? (t * dx + a1->x - b1->x) / ex : (t * dy + a1->y - b1->y) / ey;
    return s >= 0.0 && s <= 1.0;
}

bool elElementsOverlap(Element* a, Element* b) {
    for (int i = 0; i < a->nodeCount; ++i) {
        const MeshNode* a1 = a->nodes[i];
        const MeshNode* a2 = a->nodes[(i + 1) % a->nodeCount];
        for (int j = 0; j < b->nodeCount; ++j)
            if (meSegmentsCross(a1, a2, b->nodes[j], b->nodes[(j + 1) % b->nodeCount])) return true;
    }
    SubTriangle s{};
    int outside = 1;
    // No edges cross when one element lies wholly inside the other, so each centroid is looked up
    // in the other element. The stored centroids must be up to date; the sub-triangle found is not
    // used.
    elFindSubTriangleContainingPoint(b, &s, a->centroidX, a->centroidY, &outside);
    if (!outside) return true;
    elFindSubTriangleContainingPoint(a, &s, b->centroidX, b->centroidY, &outside);
    return !outside;
}

// Looks no further than the elements in the chains of its own nodes, so an overlap with an element
// that shares no node with it goes unreported. Empty slots are skipped.
bool elOverlapsNeighbors(const Element* element) {
    Element* self = const_cast<Element*>(element);
    for (int i = 0; i < element->nodeCount; ++i) {
        const MeshNode* node = element->nodes[i];
        if (!node) continue;
        for (const ElementLink* link = node->elementLinks; link; link = link->next)
            if (link->element != element && elElementsOverlap(link->element, self)) return true;
    }
    return false;
}

bool elIsQuadNotConvex(const Element* element) {
    int s[4];
    if (element->nodeCount == 4) {
        s[0] = 0, s[1] = 1, s[2] = 2, s[3] = 3;
    } else if (element->nodeCount == 8) {
        // With eight nodes the corners sit in the even slots.
        s[0] = 0, s[1] = 2, s[2] = 4, s[3] = 6;
    } else {
        return false;
    }
    const MeshNode* p[4] = {element->nodes[s[0]], element->nodes[s[1]], element->nodes[s[2]], element->nodes[s[3]]};
    // z of (u - o) x (v - o).
    auto cross = [](const MeshNode* o, const MeshNode* u, const MeshNode* v) {
        return (u->x - o->x) * (v->y - o->y) - (u->y - o->y) * (v->x - o->x);
    };
    auto sameStrictSign = [](double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); };
    // Corners 1 and 3 must lie strictly on opposite sides of diagonal 0-2; the next line asks the
    // same of corners 0 and 2 about diagonal 1-3. Both turning directions pass, but three corners
    // in a line give a zero product and count as not convex.
    const bool first = sameStrictSign(cross(p[0], p[2], p[1]), cross(p[0], p[3], p[2]));
    const bool second = sameStrictSign(cross(p[1], p[3], p[2]), cross(p[1], p[0], p[3]));
    return !(first && second);
}

// Area over the square of the longest side, which does not change with size or turning direction.
// A 3-4-5 triangle gives 6 / 25 = 0.24; an equilateral one gives the highest value, about 0.433.
double elComputeTriangleShape(const Element* element) {
    const int i0 = 1;
    const int i1 = elNextCornerIndex(element, i0);
    const int i2 = elNextCornerIndex(element, i1);
    const MeshNode* a = element->nodes[i0];
    const MeshNode* b = element->nodes[i1];
    const MeshNode* c = element->nodes[i2];
    const double area = std::fabs(eliArea(a->x, a->y, b->x, b->y, c->x, c->y));
    // Only the longest side's square is wanted: no root is taken (a pass
    // over a large mesh measures every triangle).
    auto squared = [](const MeshNode* p, const MeshNode* q) {
        const double dx = q->x - p->x, dy = q->y - p->y;
        return dx * dx + dy * dy;
    };
    const double longestSquared = std::fmax(squared(a, b), std::fmax(squared(b, c), squared(c, a)));
    // All three corners coincide; zero is the worst shape and avoids dividing by zero.
    if (longestSquared == 0.0) return 0.0;
    return area / longestSquared;
}

void elCheck3DElement(const Element* element, int* illFormed) {
    *illFormed = 0;
    cmUpdatePlaneTolerance();
    if (!cmCheckElementShape(element)) {
        *illFormed = 1;
        return;
    }
    // A tetrahedron that passes the shape check but not this one is left to the user: Yes reports
    // it as ill-formed, and No lets it through. Nothing is deleted here.
    if (element->nodeCount == 4 && !cmCheckTetraAlpha(element)) {
        unsigned char answer = 0;
        gnInquiryYesNo(mkInformation, "Bad Quality tetrahedron detected.  Delete from Mesh?", &answer);
        *illFormed = answer ? 1 : 0;
    }
}

// Nodes 0, 1, 2 run opposite to the outward face {0, 2, 1}, so their normal points into the
// element and node 3 must lie on that side.
bool elIsTetraInverted(const Element* element) {
    const MeshNode* const* n = element->nodes;
    const Mpoint3 normal = gmVecTriangleNormal(Mpoint3{n[0]->x, n[0]->y, n[0]->z}, Mpoint3{n[1]->x, n[1]->y, n[1]->z},
                                               Mpoint3{n[2]->x, n[2]->y, n[2]->z});
    const double dot =
        normal.x * (n[3]->x - n[0]->x) + normal.y * (n[3]->y - n[0]->y) + normal.z * (n[3]->z - n[0]->z);
    // Written as a negation so that a flat tetrahedron, or a product that is not a number, also
    // counts as inverted.
    return !(dot > 0.0);
}

bool elIs2DElementClockwiseOrFlat(const Element* element) {
    const int count = elGetCornerCount(element);
    if (count < 3) return true;
    double twiceArea = 0.0, longest = 0.0;
    const MeshNode* origin = element->nodes[0];
    // An element with a missing corner node is not reported, whereas fewer than three corners is.
    if (!origin) return false;
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        const int next = elNextCornerIndex(element, slot);
        const MeshNode* a = element->nodes[slot];
        const MeshNode* b = element->nodes[next];
        if (!a || !b) return false;
        // About the first corner: map coordinates would drown the area.
        twiceArea += (a->x - origin->x) * (b->y - origin->y) - (b->x - origin->x) * (a->y - origin->y);
        const double dx = b->x - a->x, dy = b->y - a->y;
        // Holds a squared length, to be compared directly with an area.
        longest = std::max(longest, dx * dx + dy * dy);
        slot = next;
    }
    // The limit scales with the element: with a longest side of 1000 the squared length is 1e6, so
    // twice the area must exceed 2e-4.
    return !(twiceArea > 2e-10 * longest);
}

