// Point location in the 2D and 3D meshes.
#include <algorithm>
#include <cmath>

#include "foundation/chain_streams.h"
#include "foundation/geom2d.h"
#include "foundation/predicates.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_internal.h"
#include "data/mesh/mesh_locate.h"
#include "foundation/trilist.h"

namespace {

constexpr int kMaxWalkSteps = 999;

// Plane coefficients through three (x, y, w) points.
void meiPlane(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3, double* a, double* b, double* c, double* d) {
    const double ux = p2.x - p1.x, uy = p2.y - p1.y, uw = p2.z - p1.z;
    const double vx = p3.x - p1.x, vy = p3.y - p1.y, vw = p3.z - p1.z;
    *a = uy * vw - uw * vy;
    *b = uw * vx - ux * vw;
    *c = ux * vy - uy * vx;
    *d = -(*a * p1.x + *b * p1.y + *c * p1.z);
}

// A walk over a large mesh spends its time waiting for memory: every step
// reads records nobody has touched for a while, and each record read names
// the next one to read. The fields a step reads of one record lie on one
// or two cache lines, which arrive one after the other when each is read
// only as it is needed; so as soon as a record's address is known, all of
// them are asked for at once. A hint only: it never faults.
inline void meiFetch(const void* at) { __builtin_prefetch(at); }

// An element's node count and node array, and the links of its chains.
inline void meiFetchElement(const Element* e) {
    meiFetch(e);
    meiFetch(&e->nodes);
}

// A node's value, place and element chain.
inline void meiFetchNode(const MeshNode* n) {
    meiFetch(&n->value);
    meiFetch(&n->elementLinks);
}

// The element a chain link belongs to, asked for one link ahead of the
// search: its record is on the way while the link before is tested.
void meiFetchLinkElement(const ElementLink* link) {
    if (link) meiFetchElement(link->element);
}

// The neighbour across the element edge from node i to node j of e: the
// element holding the edge from j to i, named by the index of node j in it
// (its sub-triangle of that index, whose edge 0 the edge is, or the
// triangle whose edge of that index it is), as elGetSubTriangleNeighbor
// names it. A conforming mesh has one element on the other side, in the
// chains of both nodes, and either chain read whole finds it. Each chain is
// read as two streams (foundation/chain_streams.h): four whose misses
// overlap.
SubTriangle meiNeighborAcross(const Element* e, int i, int j) {
    const MeshNode* p = e->nodes[i];
    const MeshNode* q = e->nodes[j];
    // An element made without links to its nodes has no place in their chains.
    GmChainStreams<ElementLink, meiFetchLinkElement> inP(p->elementLinks, e->links ? &e->links[i] : nullptr);
    GmChainStreams<ElementLink, meiFetchLinkElement> inQ(q->elementLinks, e->links ? &e->links[j] : nullptr);
    SubTriangle found{nullptr, 0};
    auto fromQ = [&](const ElementLink* link) {
        if (!link || link->element == e) return false;
        Element* other = link->element;
        const int n = other->nodeCount;
        const int k = elGetNodeIndex(other, q);
        if (k < n && other->nodes[k + 1 == n ? 0 : k + 1] == p) found = SubTriangle{other, k};
        return found.element != nullptr;
    };
    auto fromP = [&](const ElementLink* link) {
        if (!link || link->element == e) return false;
        Element* other = link->element;
        const int n = other->nodeCount;
        const int k = elGetNodeIndex(other, p);
        if (k < n) {
            const int before = k == 0 ? n - 1 : k - 1;
            if (other->nodes[before] == q) found = SubTriangle{other, before};
        }
        return found.element != nullptr;
    };
    while (!inP.through() && !inQ.through())
        if (fromQ(inQ.nextFromHead()) || fromP(inP.nextFromHead()) || fromQ(inQ.nextFromOwn()) ||
            fromP(inP.nextFromOwn()))
            return found;
    return SubTriangle{nullptr, 0};
}

}  // namespace

Mpoint3 meComputeMidpoint(Mpoint3 p, Mpoint3 q) {
    return Mpoint3{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0, (p.z + q.z) / 2.0};
}

bool meIsPointOnLine(Mpoint3 p1, Mpoint3 p2, Mpoint3 p) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length <= meGeometryTolerance) return gmPointsEqual2D(p.x, p.y, p1.x, p1.y);
    const double distance = (dx * (p.y - p2.y) - dy * (p.x - p2.x)) / length;
    return std::fabs(distance) <= meGeometryTolerance;
}

bool meArePointsCollinear(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3) {
    return meIsPointOnLine(p1, p2, p3) || meIsPointOnLine(p2, p3, p1) || meIsPointOnLine(p3, p1, p2);
}

bool meIsLeftTurn(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3) {
    if (meArePointsCollinear(p1, p2, p3)) {
        const double d13 = std::hypot(p3.x - p1.x, p3.y - p1.y);
        const double d12 = std::hypot(p2.x - p1.x, p2.y - p1.y);
        return d13 >= d12 - meGeometryTolerance;
    }
    return (p3.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p3.x - p1.x) > 0.0;
}

bool meIsOnSameSide(Mpoint3 a, Mpoint3 b, Mpoint3 c, Mpoint3 p) {
    // Scaled down before subtracting, so that large coordinates keep their
    // difference.
    const double dx = 1000.0 * (b.x / 1000.0 - a.x / 1000.0);
    const double dy = 1000.0 * (b.y / 1000.0 - a.y / 1000.0);
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared <= meGeometryTolerance * meGeometryTolerance) return gmPointsEqual2D(a.x, a.y, p.x, p.y);
    // The distances from the line times its length: the tolerance is
    // compared in the same scale, and the signs need no square root.
    const double sp = dx * (p.y - a.y) - dy * (p.x - a.x);
    const double sc = dx * (c.y - a.y) - dy * (c.x - a.x);
    if (sp * sp <= meGeometryTolerance * meGeometryTolerance * lengthSquared) return true;
    return (sp < 0.0 && sc < 0.0) || (sp > 0.0 && sc > 0.0);
}

void meIntersectSegments(Mpoint3 p1, Mpoint3 p2, Mpoint3 p3, Mpoint3 p4, double* x, double* y, double* z1,
                         double* z2, int* hit) {
    *hit = 0;
    const double d1x = p2.x - p1.x, d1y = p2.y - p1.y, d1z = p2.z - p1.z;
    const double d2x = p4.x - p3.x, d2y = p4.y - p3.y, d2z = p4.z - p3.z;
    const double den = d2y * d1x - d2x * d1y;
    if (std::fabs(den) < meGeometryTolerance) return;
    const double t = ((p1.y - p3.y) * d2x + (p3.x - p1.x) * d2y) / den;
    if (t < 0.0 || t > 1.0) return;
    const double s = std::fabs(d2x) > std::fabs(d2y) ? (t * d1x + p1.x - p3.x) / d2x : (t * d1y + p1.y - p3.y) / d2y;
    if (s < 0.0 || s > 1.0) return;
    *hit = 1;
    *x = p3.x + s * d2x;
    *y = p3.y + s * d2y;
    *z2 = p3.z + s * d2z;
    *z1 = p1.z + t * d1z;
}

bool elIsPointInSubTriangle(SubTriangle subTriangle, double x, double y) {
    if (!subTriangle.element) return false;
    Mpoint3 c[3];
    elGetSubTriangleCoords(subTriangle.element, subTriangle.index, c);
    const Mpoint3 p{x, y, 0.0};
    return meIsOnSameSide(c[0], c[1], c[2], p) && meIsOnSameSide(c[1], c[2], c[0], p) &&
           meIsOnSameSide(c[2], c[0], c[1], p);
}

void elFindSubTriangleContainingPoint(Element* element, SubTriangle* subTriangle, double x, double y,
                                      int* outside) {
    *outside = 1;
    *subTriangle = SubTriangle{element, 0};
    if (!element) return;
    const int count = element->nodeCount == 3 ? 1 : element->nodeCount;
    for (int i = 0; i < count; ++i) {
        if (elIsPointInSubTriangle(SubTriangle{element, i}, x, y)) {
            *outside = 0;
            *subTriangle = SubTriangle{element, i};
            return;
        }
    }
}

void elFindNearestElementNode(double x, double y, const Element* element, int* index) {
    *index = 0;
    if (element->nodeCount < 1) return;
    const double bx = element->nodes[0]->x - x, by = element->nodes[0]->y - y;
    double best = bx * bx + by * by;
    for (int i = 1; i < element->nodeCount; ++i) {
        const double dx = element->nodes[i]->x - x;
        if (dx * dx > best) continue;
        const double dy = element->nodes[i]->y - y;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            *index = i;
        }
    }
}

void elInterpolateScalarInSubTriangle(SubTriangle subTriangle, double* a, double* b, double* c, double* d) {
    SubTriangleCorner k[3];
    elGetSubTriangleCorners(subTriangle.element, subTriangle.index, k);
    meiPlane(Mpoint3{k[0].x, k[0].y, k[0].value}, Mpoint3{k[1].x, k[1].y, k[1].value},
             Mpoint3{k[2].x, k[2].y, k[2].value}, a, b, c, d);
}

void elInterpolateZInSubTriangle(SubTriangle subTriangle, double* a, double* b, double* c, double* d) {
    Mpoint3 p[3];
    elGetSubTriangleCoords(subTriangle.element, subTriangle.index, p);
    meiPlane(p[0], p[1], p[2], a, b, c, d);
}

double elEvaluateZInSubTriangle(SubTriangle subTriangle, double x, double y) {
    double a = 0, b = 0, c = 1, d = 0;
    elInterpolateZInSubTriangle(subTriangle, &a, &b, &c, &d);
    return -(a / c) * x - (b / c) * y - d / c;
}

void meWalkToPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y, int* outside) {
    if (!list->first) {
        *outside = 1;
        return;
    }
    *outside = 0;
    if (!subTriangle->element) *subTriangle = elFirstSubTriangle(list);
    const Mpoint3 p{x, y, 0.0};
    // Inside the mesh the sides are decided exactly: the walk leaves across
    // an edge only when the point lies strictly beyond it (on the other side
    // from the opposite corner), so it ends in a sub-triangle that truly
    // holds the point. A point beyond the boundary but within the tolerance
    // of the boundary triangle the walk leaves by is held by that one.
    //
    // The point's side of the edge the walk came in by is already known: the
    // neighbour runs that edge the other way round through the same corners,
    // and the side test is exactly antisymmetric. So each step takes the
    // turn of its corners and the point's side of the two other edges.
    int entry = -1, entrySide = 0;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
        const Element* e = subTriangle->element;
        Mpoint3 c[3];
        elGetSubTriangleCoords(e, subTriangle->index, c);
        const int turn = gmOrient2D(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y);
        int exitEdge = -1, exitSide = 0;
        for (int k = 0; k < 3; ++k) {
            const Mpoint3& a = c[k];
            const Mpoint3& b = c[k == 2 ? 0 : k + 1];
            const int side = k == entry ? entrySide : gmOrient2D(a.x, a.y, b.x, b.y, x, y);
            if (side * turn < 0) {
                exitEdge = k;
                exitSide = side;
                break;
            }
        }
        if (exitEdge < 0) return;
        SubTriangle next;
        if (e->nodeCount == 3)
            next = meiNeighborAcross(e, exitEdge, exitEdge == 2 ? 0 : exitEdge + 1);
        else if (exitEdge == 0)
            next = meiNeighborAcross(e, subTriangle->index, (subTriangle->index + 1) % e->nodeCount);
        else
            next = elGetSubTriangleNeighbor(e, subTriangle->index, exitEdge);
        if (!next.element) {
            const bool held = meIsOnSameSide(c[0], c[1], c[2], p) && meIsOnSameSide(c[1], c[2], c[0], p) &&
                              meIsOnSameSide(c[2], c[0], c[1], p);
            if (!held) *outside = 1;
            return;
        }
        // The edge crossed, as the neighbour has it: an element edge is edge
        // `index` of a triangle and edge 0 of a sub-triangle; the spokes to
        // the centre of one element are edges 1 and 2 of neighbouring
        // sub-triangles.
        if (next.element != e) {
            entry = next.element->nodeCount == 3 ? next.index : 0;
            // A triangle's corner off the edge is the node new to the walk.
            if (next.element->nodeCount == 3) meiFetchNode(next.element->nodes[next.index == 0 ? 2 : next.index - 1]);
        } else {
            entry = exitEdge == 1 ? 2 : 1;
        }
        entrySide = -exitSide;
        *subTriangle = next;
    }
    // A walk that never arrives (a cycle through a fold, or a very long
    // way) has not found the point: callers scan instead.
    *outside = 1;
}

void meFindElementContainingPoint(const ElementList* list, SubTriangle* subTriangle, double x, double y,
                                  int* notFound) {
    if (!list->first) {
        *notFound = 1;
        return;
    }
    SubTriangle walk = meLastHitSubTriangle.element ? meLastHitSubTriangle : elFirstSubTriangle(list);
    int outside = 0;
    meWalkToPoint(list, &walk, x, y, &outside);
    if (!outside) {
        *subTriangle = walk;
        // The next search starts here: points asked for in turn tend to lie
        // near each other, and a walk from afar may run out of steps.
        meLastHitSubTriangle = walk;
        *notFound = 0;
        return;
    }
    for (SubTriangle s = elFirstSubTriangle(list); s.element; s = elNextSubTriangle(s.element, s.index)) {
        if (elIsPointInSubTriangle(s, x, y)) {
            *subTriangle = s;
            meLastHitSubTriangle = s;
            *notFound = 0;
            return;
        }
    }
    *notFound = 1;
}

void meFindNearestElementCentroid(const double point[3], Element** element, Element* first) {
    *element = first;
    if (!first) return;
    auto distance = [point](const Element* e) {
        const double dx = e->centroidX - point[0], dy = e->centroidY - point[1], dz = e->centroidZ - point[2];
        return dx * dx + dy * dy + dz * dz;
    };
    double best = distance(first);
    for (Element* e = first->next; e; e = e->next) {
        const double d = distance(e);
        if (d < best) {
            best = d;
            *element = e;
        }
    }
}

bool elIsPointIn3DElement(const double point[3], const Element* element) {
    TriList* list = elCreateElementMtriList(element);
    if (!list) return false;
    bool inside = list->ntris > 0;
    for (int t = 0; t < list->ntris && inside; ++t) {
        const Mpoint3& a = list->verts[list->tris[t].vertex[0]];
        const Mpoint3& b = list->verts[list->tris[t].vertex[1]];
        const Mpoint3& c = list->verts[list->tris[t].vertex[2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double dot = nx * (point[0] - a.x) + ny * (point[1] - a.y) + nz * (point[2] - a.z);
        if (-dot < 0.0) inside = false;
    }
    soFreeTriList(&list);
    return inside;
}

void meFind3DElementContainingPoint(const double point[3], Element** element, const ElementList* list) {
    Element* nearest = nullptr;
    meFindNearestElementCentroid(point, &nearest, list->first);
    *element = nullptr;
    if (!nearest) return;
    if (elIsPointIn3DElement(point, nearest)) {
        *element = nearest;
        return;
    }
    // Every element around each node of the nearest one: a node's chain
    // runs newest first, so the elements before the nearest one's own link
    // are neighbours as much as those after it.
    for (int i = 0; i < nearest->nodeCount; ++i) {
        for (const ElementLink* link = nearest->nodes[i]->elementLinks; link; link = link->next) {
            if (link->element == nearest) continue;
            if (elIsPointIn3DElement(point, link->element)) {
                *element = link->element;
                return;
            }
        }
    }
    // The nearest centroid need not share a node with the element that
    // holds the point (a long element beside short ones, a node hanging on
    // a face): every element whose box holds the point is tried.
    for (Element* e = list->first; e; e = e->next) {
        if (e == nearest || e->nodeCount < 1) continue;
        bool inBox = true;
        for (int axis = 0; axis < 3 && inBox; ++axis) {
            double low = INFINITY, high = -INFINITY;
            for (int i = 0; i < e->nodeCount; ++i) {
                const double v = axis == 0 ? e->nodes[i]->x : axis == 1 ? e->nodes[i]->y : e->nodes[i]->z;
                low = std::min(low, v);
                high = std::max(high, v);
            }
            inBox = point[axis] >= low && point[axis] <= high;
        }
        if (inBox && elIsPointIn3DElement(point, e)) {
            *element = e;
            return;
        }
    }
}
