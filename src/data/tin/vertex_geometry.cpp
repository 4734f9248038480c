#include "data/tin/vertex_geometry.h"

#include <cmath>

#include "data/tin/tin.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"

bool gmPointOnVertexLine2D(const TinVertex* a, const TinVertex* b, double px, double py) {
    return gmiPointOnLine(a->x, a->y, b->x, b->y, px, py);
}

bool gmPointsOnSameSide2D(const TinVertex* a, const TinVertex* b, const TinVertex* c, double px, double py) {
    const gmiLine line = gmiLineThrough(a->x, a->y, b->x, b->y, a->x, a->y);
    if (line.degenerate) return gmPointsEqual2D(a->x, a->y, px, py);
    const double sp = line.a * px + line.b * py + line.c;
    if (std::fabs(sp) <= gmTolerance) return true;
    const double sc = line.a * c->x + line.b * c->y + line.c;
    return (sp < 0.0 && sc < 0.0) || (sp > 0.0 && sc > 0.0);
}

bool gmVerticesCollinear2D(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return gmPointOnVertexLine2D(a, b, c->x, c->y) || gmPointOnVertexLine2D(b, c, a->x, a->y) ||
           gmPointOnVertexLine2D(c, a, b->x, b->y);
}

double gmDistanceVertexToSegment2D(const TinVertex* a, const TinVertex* b, const TinVertex* p) {
    return gmiDistanceToSegment(a->x, a->y, b->x, b->y, p->x, p->y);
}

double gmDistancePointToVertexSegment2D(const TinVertex* a, const TinVertex* b, Mpoint3 p) {
    return gmiDistanceToSegment(a->x, a->y, b->x, b->y, p.x, p.y);
}

double gmDistanceVertices2D(const TinVertex* a, const TinVertex* b) {
    return gnDistance2D(gmVertexToPoint(a), gmVertexToPoint(b));
}

double gmComputeTriangleArea2D(const TinTriangle* triangle) {
    const TinVertex* a = triangle->corners[0];
    const TinVertex* b = triangle->corners[1];
    const TinVertex* c = triangle->corners[2];
    return -0.5 * ((a->x * b->y - b->x * a->y) + (b->x * c->y - c->x * b->y) + (c->x * a->y - a->x * c->y));
}

bool gmComputeCircumcenter2D(const TinTriangle* triangle, double* cx, double* cy, double* radiusSquared,
                             std::uint8_t* degenerate) {
    const TinVertex* A = triangle->corners[0];
    const TinVertex* B = triangle->corners[1];
    const TinVertex* C = triangle->corners[2];
    const double bx = C->x - A->x, by = C->y - A->y;
    const double k2 = ((A->x + C->x) * bx + (A->y + C->y) * by) / 2.0;
    double px = B->x, py = B->y;
    auto solve = [&](double& ax, double& ay, double& k1) {
        ax = px - A->x;
        ay = py - A->y;
        k1 = ((px + A->x) * ax + (py + A->y) * ay) / 2.0;
        return by * ax - bx * ay;
    };
    double ax, ay, k1;
    double det = solve(ax, ay, k1);
    *degenerate = 0;
    if (det == 0.0) {
        *degenerate = 1;
        // Move B at right angles to AB by k thousandths of its length, each
        // trial from the unmoved B. Collinear distinct corners need one
        // step; a first corner that coincides with another never gets a
        // solution, so the trials are bounded.
        for (int k = 1; k <= 1000 && det == 0.0; ++k) {
            px = B->x + (k / 1000.0) * (B->y - A->y);
            py = B->y + (k / 1000.0) * (A->x - B->x);
            det = solve(ax, ay, k1);
        }
        if (det == 0.0) {
            *cx = A->x;
            *cy = A->y;
            *radiusSquared = 0.0;
            return false;
        }
    }
    *cx = (by * k1 - k2 * ay) / det;
    *cy = (k2 * ax - bx * k1) / det;
    *radiusSquared = (A->x - *cx) * (A->x - *cx) + (A->y - *cy) * (A->y - *cy);
    return true;
}

Mpoint3 gmVertexToPoint(const TinVertex* vertex) { return {vertex->x, vertex->y, vertex->z}; }
