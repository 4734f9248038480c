#include "render/geometry/edge_quad.h"

#include <cmath>

#include "render/view/view.h"

void rtBuildEdgeQuad(const double* p1, const double* p2, double* quad) {
    double a[3] = {p1[0], p1[1], p1[2]};
    double b[3] = {p2[0], p2[1], p2[2]};
    vwTransformXYZ(&a[0], &a[1], &a[2]);
    vwTransformXYZ(&b[0], &b[1], &b[2]);
    const double dx = std::fabs(a[0] - b[0]);
    const double dy = std::fabs(a[1] - b[1]);
    // The strip widens across each screen axis the edge runs along, so an
    // edge seen end-on keeps no width at all.
    const double ox = dy >= 0.001 ? vwScreenToWorldX(4) - vwScreenToWorldX(0) : 0.0;
    const double oy = dx >= 0.001 ? vwScreenToWorldY(4) - vwScreenToWorldY(0) : 0.0;
    double q2[3] = {b[0] + ox, b[1] + oy, b[2]};
    double q1[3] = {a[0] + ox, a[1] + oy, a[2]};
    vwInvertViewMatrix();
    vwUntransformPoint(q2);
    vwUntransformPoint(q1);
    for (int c = 0; c < 3; ++c) {
        quad[c] = p1[c];
        quad[3 + c] = p2[c];
        quad[6 + c] = q2[c];
        quad[9 + c] = q1[c];
    }
}
