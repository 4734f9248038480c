// The tests that guard moving a TIN vertex, a mesh node or a grid node: the
// geometry of what moving it would turn over or collapse.
#include "work/select/editwin/move_checks.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <new>
#include <vector>

#include "foundation/geom2d.h"
#include "data/grid/grid.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

// Minus the counter-clockwise signed area: positive for the clockwise corner
// order a TIN keeps.
double ewiClockwiseArea(double vx, double vy, double px, double py, double qx, double qy) {
    return -((px - vx) * (qy - vy) - (py - vy) * (qx - vx)) / 2.0;
}

// Which side of the line a-b the point p lies on (twice the signed area).
double ewiSide(const MeshNode* a, const MeshNode* b, const MeshNode* p) {
    return (b->x - a->x) * (p->y - a->y) - (b->y - a->y) * (p->x - a->x);
}

// A quadrilateral is strictly convex when each diagonal has the two other
// corners strictly on opposite sides; a corner on a diagonal fails.
bool ewiStrictlyConvex(const MeshNode* c0, const MeshNode* c1, const MeshNode* c2, const MeshNode* c3) {
    return ewiSide(c0, c2, c1) * ewiSide(c0, c2, c3) < 0.0 && ewiSide(c1, c3, c0) * ewiSide(c1, c3, c2) < 0.0;
}

// The corners of a quadrilateral element: local 0..3, or the even places of
// the 8-node element.
bool ewiQuadKeepsConvex(const Element* e) {
    const int step = e->nodeCount == 8 ? 2 : 1;
    const MeshNode* c[4];
    for (int k = 0; k < 4; ++k) {
        c[k] = e->nodes[k * step];
        if (!c[k]) return false;
    }
    return ewiStrictlyConvex(c[0], c[1], c[2], c[3]);
}

struct SavedPoint {
    MeshNode* node;
    double x, y, z;
    float value;
};

struct SavedCentroid {
    Element* element;
    double x, y, z;
};

}  // namespace

bool ewiVertexMoveFlattensTriangle(const TinVertex* vertex, double x, double y) {
    const double least = 10.0 * gmTolerance;
    for (const TriangleCornerLink* l = vertex->triangles; l; l = l->next) {
        const TinTriangle* t = l->triangle;
        if (!t) continue;
        int k = 0;
        while (k < 3 && t->corners[k] != vertex) ++k;
        if (k == 3) continue;
        const TinVertex* p = t->corners[(k + 1) % 3];
        const TinVertex* q = t->corners[(k + 2) % 3];
        if (ewiClockwiseArea(x, y, p->x, p->y, q->x, q->y) < least) return true;
    }
    return false;
}

bool ewiNodeMoveCollapsesTriangles(MeshNode* node, const NodeNeighbor* neighbours, double x, double y, double z) {
    // Everything the trial moves is put back exactly as it was, so a midside
    // node off its edge's midpoint (a curved edge read from a file) keeps its
    // place.
    std::vector<SavedPoint> points;
    std::vector<SavedCentroid> centroids;
    try {
        points.push_back({node, node->x, node->y, node->z, node->value});
        for (const NodeNeighbor* n = neighbours; n; n = n->next)
            if (n->midside) points.push_back({n->midside, n->midside->x, n->midside->y, n->midside->z, n->midside->value});
        for (ElementLink* l = node->elementLinks; l; l = l->next)
            centroids.push_back({l->element, l->element->centroidX, l->element->centroidY, l->element->centroidZ});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("ewiNodeMoveCollapsesTriangles");
        return true;  // untested: refuse rather than risk a folded element
    }
    node->x = x;
    node->y = y;
    node->z = z;
    mePlaceMidsideNodes(node, neighbours);
    meUpdateNodeElementCentroids(node);

    bool collapses = false;
    for (ElementLink* l = node->elementLinks; l && !collapses; l = l->next) {
        Element* e = l->element;
        for (SubTriangle s{e, 0}; s.element == e; s = elNextSubTriangle(e, s.index)) {
            if (elComputeSubTriangleArea(e, s.index) < 0.01) {
                collapses = true;
                break;
            }
        }
    }

    for (const SavedPoint& p : points) {
        p.node->x = p.x;
        p.node->y = p.y;
        p.node->z = p.z;
        p.node->value = p.value;
    }
    for (const SavedCentroid& c : centroids) {
        c.element->centroidX = c.x;
        c.element->centroidY = c.y;
        c.element->centroidZ = c.z;
    }
    return collapses;
}

bool ewi2DMeshNodeMoveKeepsElements(MeshNode* node, const NodeNeighbor* neighbours, double x, double y, double z) {
    for (ElementLink* l = node->elementLinks; l; l = l->next) {
        const Element* e = l->element;
        if (e->nodeCount == 4 || e->nodeCount == 8) {
            const double ox = node->x, oy = node->y, oz = node->z;
            node->x = x;
            node->y = y;
            node->z = z;
            const bool convex = ewiQuadKeepsConvex(e);
            node->x = ox;
            node->y = oy;
            node->z = oz;
            if (!convex) return false;
        } else if (e->nodeCount == 3 || e->nodeCount == 6) {
            if (ewiNodeMoveCollapsesTriangles(node, neighbours, x, y, z)) return false;
        }
    }
    return true;
}

// ---- Check planes of a 3D mesh node --------------------------------------------------

void ewiPlaneThroughPoints(const double p0[3], const double p1[3], const double p2[3], double* a, double* b, double* c,
                           double* d) {
    const double u[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    const double v[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Three points on a line span no plane; the zero normal then bounds
    // nothing, which only a degenerate element gives.
    if (length > 0.0)
        for (double& k : n) k /= length;
    *a = n[0];
    *b = n[1];
    *c = n[2];
    *d = -(n[0] * p1[0] + n[1] * p1[1] + n[2] * p1[2]);
}

namespace {

// The three nodes (element order) of the face a node must stay behind, by
// the node's place in its element.
constexpr int kTetraFaces[4][3] = {{2, 1, 3}, {2, 3, 0}, {3, 1, 0}, {1, 2, 0}};
constexpr int kPyramidFaces[4][3] = {{1, 4, 3}, {2, 4, 0}, {3, 4, 1}, {0, 4, 2}};
constexpr int kPyramidApexFaces[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}};
constexpr int kWedgeFaces[6][3] = {{1, 3, 2}, {2, 4, 0}, {5, 1, 0}, {4, 5, 0}, {5, 3, 1}, {3, 4, 2}};
constexpr int kHexFaces[8][3] = {{1, 4, 3}, {2, 5, 0}, {6, 1, 3}, {2, 0, 7},
                                 {5, 7, 0}, {6, 4, 1}, {7, 5, 2}, {6, 3, 4}};

}  // namespace

int ewiSetUpCheckPlanes(const MeshNode* node, double** a, double** b, double** c, double** d) {
    *a = *b = *c = *d = nullptr;
    if (!node) return 0;
    int room = 0;
    for (const ElementLink* l = node->elementLinks; l; l = l->next) room += l->element->nodeCount == 5 ? 4 : 1;
    if (room == 0) return 0;
    double* arrays[4] = {};
    for (double*& p : arrays) {
        p = new (std::nothrow) double[room];
        if (!p) {
            for (double*& q : arrays) delete[] q;
            gnOutOfMemory("ewiSetUpCheckPlanes");
            return 0;
        }
    }
    int count = 0;
    auto add = [&](const Element* e, const int face[3]) {
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            const MeshNode* n = e->nodes[face[k]];
            p[k][0] = n->x;
            p[k][1] = n->y;
            p[k][2] = n->z;
        }
        ewiPlaneThroughPoints(p[0], p[1], p[2], &arrays[0][count], &arrays[1][count], &arrays[2][count],
                              &arrays[3][count]);
        ++count;
    };
    bool complete = true;
    for (const ElementLink* l = node->elementLinks; l && complete; l = l->next) {
        const Element* e = l->element;
        int i = 0;
        while (i < e->nodeCount && e->nodes[i] != node) ++i;
        if (i == e->nodeCount) {
            complete = false;
            break;
        }
        for (int k = 0; k < e->nodeCount; ++k)
            if (!e->nodes[k]) complete = false;
        if (!complete) break;
        switch (e->nodeCount) {
            case 4: add(e, kTetraFaces[i]); break;
            case 5:
                if (i < 4)
                    add(e, kPyramidFaces[i]);
                else
                    for (const auto& face : kPyramidApexFaces) add(e, face);
                break;
            case 6: add(e, kWedgeFaces[i]); break;
            case 8: add(e, kHexFaces[i]); break;
            default: break;
        }
    }
    if (!complete || count == 0) {
        for (double*& q : arrays) delete[] q;
        return 0;
    }
    *a = arrays[0];
    *b = arrays[1];
    *c = arrays[2];
    *d = arrays[3];
    return count;
}

void ewiFreeCheckPlanes(double** a, double** b, double** c, double** d) {
    for (double** p : {a, b, c, d}) {
        delete[] *p;
        *p = nullptr;
    }
}

bool ewiInsideCheckPlanes(const double point[3], const double* a, const double* b, const double* c, const double* d,
                          int count) {
    if (count <= 0 || !a || !b || !c || !d) return false;
    for (int k = 0; k < count; ++k)
        if (a[k] * point[0] + b[k] * point[1] + c[k] * point[2] + d[k] > 1e-6) return false;
    return true;
}

// ---- Grid nodes ------------------------------------------------------------------------

namespace {

// A world point in the grid's own frame: origin subtracted, turned back by
// the grid's rotation about z.
void ewiWorldToGridFrame(const GridHeader& grid, double x, double y, double z, double out[3]) {
    const double radians = grid.angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double dx = x - grid.originX, dy = y - grid.originY;
    out[0] = c * dx + s * dy;
    out[1] = -s * dx + c * dy;
    out[2] = z - grid.originZ;
}

struct GridNodePlace {
    bool low[3] = {false, false, false};   // no neighbour on the low side of the axis
    bool high[3] = {false, false, false};  // none on the high side
    double least[3] = {0, 0, 0}, most[3] = {0, 0, 0};
    bool any[3] = {false, false, false};
};

// The node's neighbours along the world axes, in the grid frame, and which
// sides of each axis have none.
GridNodePlace ewiGridNodePlace(const GridHeader& grid, bool twoD, const GridNode* node) {
    GridNodePlace place;
    int ids[6] = {-1, -1, -1, -1, -1, -1};
    if (twoD)
        gdGet2DGridNodeNeighbors(node->id, ids);
    else
        gdGet3DGridNodeNeighbors(node->id, ids);
    bool seen = false;
    for (int d = 0; d < 6; ++d) {
        if (ids[d] < 1) continue;
        double w[3];
        if (twoD) {
            const Mpoint3 p = gdGet2DGridNodeXYZ(ids[d]);
            w[0] = p.x;
            w[1] = p.y;
            w[2] = p.z;
        } else {
            gdGet3DGridNodeXYZ(w, ids[d]);
        }
        double g[3];
        ewiWorldToGridFrame(grid, w[0], w[1], w[2], g);
        for (int a = 0; a < 3; ++a) {
            place.least[a] = seen ? std::fmin(place.least[a], g[a]) : g[a];
            place.most[a] = seen ? std::fmax(place.most[a], g[a]) : g[a];
        }
        seen = true;
    }
    for (int a = 0; a < 3; ++a) {
        place.high[a] = ids[2 * a] < 1;
        place.low[a] = ids[2 * a + 1] < 1;
        place.any[a] = seen;
    }
    return place;
}

// Strictly inside the neighbours along one axis; a side without a
// neighbour sets no bound.
bool ewiAxisViolated(const GridNodePlace& place, int axis, double value) {
    if (!place.any[axis]) return false;
    if (place.low[axis] && place.high[axis]) return false;
    if (!place.high[axis] && value >= place.most[axis]) return true;
    if (!place.low[axis] && value <= place.least[axis]) return true;
    return false;
}

// 0 low end, 1 high end, -1 neither.
int ewiEnd(const GridNodePlace& place, int axis) {
    if (place.low[axis] && !place.high[axis]) return 0;
    if (place.high[axis] && !place.low[axis]) return 1;
    return -1;
}

}  // namespace

bool ewi2DGridNodeMoveInvalid(const GridNode* node, double x, double y, double z, int* corner, int* edge) {
    *corner = 0;
    *edge = 0;
    if (!node) return true;
    int a = std::abs(gd2DGrid.codeI) - 1, b = std::abs(gd2DGrid.codeJ) - 1;
    if (a < 0 || a > 2 || b < 0 || b > 2 || a == b) return true;
    if (a > b) std::swap(a, b);
    const int orientation = a == 0 && b == 1 ? 0 : a == 0 ? 1 : 2;
    const GridNodePlace place = ewiGridNodePlace(gd2DGrid, true, node);
    const int endA = ewiEnd(place, a), endB = ewiEnd(place, b);
    if (endA >= 0 && endB >= 0) {
        // 1 (low, low), 2 (high, low), 3 (high, high), 4 (low, high).
        static constexpr int kCorner[2][2] = {{1, 4}, {2, 3}};
        *corner = 4 * orientation + kCorner[endA][endB];
    } else if (endA >= 0 || endB >= 0) {
        *edge = 2 * orientation + (endA >= 0 ? 1 : 2);
    }
    double g[3];
    ewiWorldToGridFrame(gd2DGrid, x, y, z, g);
    return ewiAxisViolated(place, a, g[a]) || ewiAxisViolated(place, b, g[b]);
}

bool ewi3DGridNodeMoveInvalid(const GridNode* node, double x, double y, double z, int* corner, int* edge, int* face) {
    *corner = 0;
    *edge = 0;
    *face = 0;
    if (!node) return true;
    const GridNodePlace place = ewiGridNodePlace(gd3DGrid, false, node);
    int ends[3];
    int onBoundary = 0;
    for (int a = 0; a < 3; ++a) {
        ends[a] = ewiEnd(place, a);
        if (ends[a] >= 0) ++onBoundary;
    }
    if (onBoundary == 3) {
        *corner = 1 + ends[0] + 2 * ends[1] + 4 * ends[2];
    } else if (onBoundary == 2) {
        // Four edges along each axis: the axis the edge runs along picks the
        // group, the ends of the other two the edge in it.
        int along = 0;
        while (ends[along] >= 0) ++along;
        const int p = along == 0 ? 1 : 0, q = along == 2 ? 1 : 2;
        *edge = 4 * along + 1 + ends[p] + 2 * ends[q];
    } else if (onBoundary == 1) {
        int axis = 0;
        while (ends[axis] < 0) ++axis;
        *face = 2 * axis + 1 + ends[axis];
    }
    double g[3];
    ewiWorldToGridFrame(gd3DGrid, x, y, z, g);
    for (int a = 0; a < 3; ++a)
        if (ewiAxisViolated(place, a, g[a])) return true;
    return false;
}
