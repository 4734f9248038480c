/*
 * Answers plan questions about TIN vertices by passing their x and y to the plain-coordinate
 * helpers of geom2d, and works out triangle areas, circumcircles and segment crossings itself. The
 * vertices and triangles are only read; results go out by return value or through the caller's
 * pointers. Heights play no part in the plan tests and matter only to the segment crossing, which
 * interpolates them and may first pass the points through the view transform.
 */
#include "data/tin/vertex_geometry.h"

#include <cmath>

#include "data/common/view_hooks.h"
#include "data/tin/tin.h"
#include "foundation/geom2d.h"
#include "foundation/numeric.h"

bool gmPointOnVertexLine2D(const TinVertex* a, const TinVertex* b, double px, double py) {
    return gmiPointOnLine(a->x, a->y, b->x, b->y, px, py);
}

// The line's equation is evaluated at P and at C, and equal signs mean the same side. P is tested
// against the tolerance first, so a P on the line is accepted wherever C lies.
bool gmPointsOnSameSide2D(const TinVertex* a, const TinVertex* b, const TinVertex* c, double px, double py) {
    const gmiLine line = gmiLineThrough(a->x, a->y, b->x, b->y, a->x, a->y);
    if (line.degenerate) return gmPointsEqual2D(a->x, a->y, px, py);
    const double sp = line.a * px + line.b * py + line.c;
    if (std::fabs(sp) <= gmTolerance) return true;
    const double sc = line.a * c->x + line.b * c->y + line.c;
    return (sp < 0.0 && sc < 0.0) || (sp > 0.0 && sc > 0.0);
}

// Each pair of vertices serves as the baseline in turn and one success is enough. A very short
// pair gives a poorly fixed direction that can miss the far vertex, while the longest pair still
// finds the middle one within tolerance.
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

// Corners (0,0), (1,0), (0,1) run counterclockwise: the bracketed sum is 1 and the result -0.5.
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
    // The centre lies on the perpendicular bisectors of AC and AB, which gives two linear
    // equations: bx*X + by*Y = k2 and ax*X + ay*Y = k1. Only the second depends on B, so this one
    // is computed once.
    const double k2 = ((A->x + C->x) * bx + (A->y + C->y) * by) / 2.0;
    double px = B->x, py = B->y;
    // Reads px and py by reference, so each call uses the current trial position of B. It returns
    // the determinant of the two equations.
    auto solve = [&](double& ax, double& ay, double& k1) {
        ax = px - A->x;
        ay = py - A->y;
        k1 = ((px + A->x) * ax + (py + A->y) * ay) / 2.0;
        return by * ax - bx * ay;
    };
    double ax, ay, k1;
    double det = solve(ax, ay, k1);
    *degenerate = 0;
    // Only an exact zero counts as degenerate; nearly collinear corners go on and give a very
    // large circle.
    if (det == 0.0) {
        *degenerate = 1;
        // Move B at right angles to AB by k thousandths of its length, each
        // trial from the unmoved B. Collinear distinct corners need one
        // step; a first corner that coincides with another never gets a
        // solution, so the trials are bounded.
        for (int k = 1; k <= 1000 && det == 0.0; ++k) {
            // For A (0,0), B (1,0), C (2,0) the first trial puts B at (1,-0.001). The determinant
            // becomes 0.002 and the centre about (1, 499.9995).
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
    // The degenerate flag stays 1 here when B had to be moved, so success alone does not mean a
    // true triangle.
    return true;
}

Mpoint3 gmVertexToPoint(const TinVertex* vertex) { return {vertex->x, vertex->y, vertex->z}; }

void gmIntersectVertexSegments(const TinVertex* v1, const TinVertex* v2, const TinVertex* v3, const TinVertex* v4,
                               double* x, double* y, double* z1, double* z2, int project, std::uint8_t* crossed) {
    // These are copies, so the view transform below leaves the vertices unchanged.
    Mpoint3 p[4] = {gmVertexToPoint(v1), gmVertexToPoint(v2), gmVertexToPoint(v3), gmVertexToPoint(v4)};
    if (project && daViewHooks.vwTransformPoint)
        for (Mpoint3& q : p) {
            double xyz[3] = {q.x, q.y, q.z};
            daViewHooks.vwTransformPoint(xyz);
            q = {xyz[0], xyz[1], xyz[2]};
        }
    const Mpoint3 d1 = {p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const Mpoint3 d2 = {p[3].x - p[2].x, p[3].y - p[2].y, p[3].z - p[2].z};
    *crossed = 0;
    const double den = d2.y * d1.x - d2.x * d1.y;
    // Parallel segments, even overlapping ones, count as not crossing. The outputs other than
    // crossed are left unset on every such early return.
    if (std::fabs(den) < gmTolerance) return;
    const double s = ((p[2].x - p[0].x) * d2.y + (p[0].y - p[2].y) * d2.x) / den;
    if (s < 0.0 || s > 1.0) return;
    // Divides by the larger component of d2, which cannot be zero because den is not. With V1
    // (0,0), V2 (4,0), V3 (1,-1), V4 (1,3), den is 16 and s and t are both 0.25, giving the point
    // (1,0).
    const double t = std::fabs(d2.x) <= std::fabs(d2.y) ? (s * d1.y + p[0].y - p[2].y) / d2.y
                                                         : (s * d1.x + p[0].x - p[2].x) / d2.x;
    if (t < 0.0 || t > 1.0) return;
    *crossed = 1;
    *x = p[2].x + t * d2.x;
    *y = p[2].y + t * d2.y;
    *z2 = p[2].z + t * d2.z;
    *z1 = p[0].z + s * d1.z;
}
