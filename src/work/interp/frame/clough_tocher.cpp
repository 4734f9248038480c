// Patches over one triangle of the scatter triangulation: the smooth blend
// of the corners' nodal functions, and the Clough-Tocher macro-element.
//
// The Clough-Tocher patch is held as the Bezier ordinates of its three
// cubics, one per sub-triangle (centroid, Vi, Vj); docs/clough-tocher.md
// derives them. The derivative across an edge at its midpoint is the mean
// of the two end gradients taken along the edge's true normal, so it depends
// on the edge alone and neighbouring patches join with continuous slopes.
#include <algorithm>
#include <cmath>

#include "work/interp/frame/interpolate_internal.h"

namespace {

constexpr int kSubCorners[3][2] = {{1, 2}, {0, 1}, {2, 0}};

}  // namespace

void iniSetBlendTriangle(const TinTriangle* triangle) {
    InBlendPatch& blend = inRun().blend;
    for (int i = 0; i < 3; ++i) {
        blend.x[i] = triangle->corners[i]->x;
        blend.y[i] = triangle->corners[i]->y;
        blend.f[i] = triangle->corners[i]->value;
    }
    const double* x = blend.x;
    const double* y = blend.y;
    blend.area = 0.5 * (x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
    auto sq = [&](int i, int j) { return (x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]); };
    blend.l01 = sq(0, 1);
    blend.l12 = sq(1, 2);
    blend.l20 = sq(2, 0);
}

void iniBlendWeights(double px, double py, double w[3]) {
    InBlendPatch& blend = inRun().blend;
    const double* x = blend.x;
    const double* y = blend.y;
    const double a2 = 2.0 * blend.area;
    const double scale = std::max({blend.l01, blend.l12, blend.l20});
    if (!(std::fabs(a2) > 1e-14 * scale) || scale <= 0.0) {
        // A flat triangle has no barycentric coordinates: its nearest
        // corner takes all the weight.
        int best = 0;
        double bestD = 1e300;
        for (int i = 0; i < 3; ++i) {
            const double d = (px - x[i]) * (px - x[i]) + (py - y[i]) * (py - y[i]);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        for (int i = 0; i < 3; ++i) w[i] = i == best ? 1.0 : 0.0;
        return;
    }
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        l[i] = ((x[j] * y[k] - y[j] * x[k]) + px * (y[j] - y[k]) + py * (x[k] - x[j])) / a2;
    }
    const double lsq[3][3] = {{0.0, blend.l01, blend.l20}, {blend.l01, 0.0, blend.l12}, {blend.l20, blend.l12, 0.0}};
    double d[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        d[i] = lsq[i][j] + lsq[i][k] - lsq[j][k];
    }
    const double m = l[0] * l[1] + l[1] * l[2] + l[2] * l[0];
    const double product = l[0] * l[1] * l[2];
    for (int j = 0; j < 3; ++j) {
        double wj = l[j] * l[j] * (3.0 - 2.0 * l[j]);
        // At a corner m and the product vanish together; the correction's
        // limit there is 0.
        if (m != 0.0 && product != 0.0) {
            double sum = 0.0;
            for (int i = 0; i < 3; ++i)
                if (i != j) sum += l[i] * d[i] / lsq[i][j];
            wj += 3.0 * product * l[j] / m * sum;
        }
        w[j] = wj;
    }
}

namespace {

double blendWith(const TinTriangle* triangle, double x, double y, bool quadratic) {
    double w[3];
    iniBlendWeights(x, y, w);
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        if (w[j] == 0.0) continue;
        TinVertex* v = triangle->corners[j];
        const double dx = x - v->x;
        const double dy = y - v->y;
        double q = static_cast<double>(v->value) + inGradX(v) * dx + inGradY(v) * dy;
        if (quadratic) q += inQuadXX(v) * dx * dx + inQuadXY(v) * dx * dy + inQuadYY(v) * dy * dy;
        sum += w[j] * q;
    }
    return sum;
}

}  // namespace

double iniBlendTriangleGradient(const TinTriangle* triangle, double x, double y) {
    return blendWith(triangle, x, y, false);
}

double iniBlendTriangleQuadratic(const TinTriangle* triangle, double x, double y) {
    return blendWith(triangle, x, y, true);
}

int iniCloughTocherSubTriangle(double u, double v) {
    const double s = std::sqrt(3.0);
    if (u > 0) return v <= -u / s ? 0 : 1;
    return v <= u / s ? 0 : 2;
}

bool iniCloughTocherTriangleIsSet(const TinTriangle* triangle) { return triangle && inRun().ct.triangle == triangle; }

void iniForgetPatch() { inRun().ct.triangle = nullptr; }

void iniSetCloughTocherTriangle(const TinTriangle* triangle) {
    InCloughTocherPatch& ct = inRun().ct;
    ct.triangle = triangle;
    double gx[3], gy[3];
    for (int i = 0; i < 3; ++i) {
        TinVertex* v = triangle->corners[i];
        ct.x[i] = v->x;
        ct.y[i] = v->y;
        ct.f[i] = v->value;
        gx[i] = inGradX(v);
        gy[i] = inGradY(v);
    }
    const double* x = ct.x;
    const double* y = ct.y;
    const double a2 = x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]);
    const double scale = std::max({(x[0] - x[1]) * (x[0] - x[1]) + (y[0] - y[1]) * (y[0] - y[1]),
                                   (x[1] - x[2]) * (x[1] - x[2]) + (y[1] - y[2]) * (y[1] - y[2]),
                                   (x[2] - x[0]) * (x[2] - x[0]) + (y[2] - y[0]) * (y[2] - y[0])});
    ct.degenerate = !(std::fabs(a2) > 1e-14 * scale) || scale <= 0.0;
    if (ct.degenerate) return;
    const double dd = -a2;
    const double s = std::sqrt(3.0);
    ct.ux = (2 * y[0] - y[1] - y[2]) / dd;
    ct.uy = (x[1] + x[2] - 2 * x[0]) / dd;
    ct.uc = (x[0] * (y[1] + y[2]) - y[0] * (x[1] + x[2])) / dd;
    ct.vx = -s * (y[1] - y[2]) / dd;
    ct.vy = s * (x[1] - x[2]) / dd;
    ct.vc = s * (x[0] * (y[1] - y[2]) - y[0] * (x[1] - x[2])) / dd + 2.0 / s;
    ct.cx = (x[0] + x[1] + x[2]) / 3.0;
    ct.cy = (y[0] + y[1] + y[2]) / 3.0;
    const double cx = ct.cx, cy = ct.cy;
    // The ordinate next to corner i in the direction of point p.
    auto toward = [&](int i, double px, double py) {
        return ct.f[i] + ((px - x[i]) * gx[i] + (py - y[i]) * gy[i]) / 3.0;
    };
    double a[3];  // next to each corner on its inner edge
    for (int i = 0; i < 3; ++i) a[i] = toward(i, cx, cy);
    double m[3];  // the middle ordinate of each sub-triangle, from the cross-edge slope
    for (int k = 0; k < 3; ++k) {
        const int i = kSubCorners[k][0], j = kSubCorners[k][1];
        const double c0 = ct.f[i], c1 = toward(i, x[j], y[j]), c2 = toward(j, x[i], y[i]), c3 = ct.f[j];
        const double ex = x[j] - x[i], ey = y[j] - y[i];
        const double len2 = ex * ex + ey * ey;
        // d runs from the edge midpoint to the centroid.
        const double dx = cx - 0.5 * (x[i] + x[j]), dy = cy - 0.5 * (y[i] + y[j]);
        // Slope along the edge at its midpoint, from the edge cubic.
        const double alongS = 3.0 * (0.25 * (c1 - c0) + 0.5 * (c2 - c1) + 0.25 * (c3 - c2));
        const double along = alongS * (dx * ex + dy * ey) / len2;
        // Slope across the edge: the end gradients' mean on the unit normal.
        const double nx = -ey, ny = ex;  // not unit; the two factors share its length
        const double mgx = 0.5 * (gx[i] + gx[j]), mgy = 0.5 * (gy[i] + gy[j]);
        const double across = (dx * nx + dy * ny) * (mgx * nx + mgy * ny) / len2;
        const double slope = along + across;
        const double a120 = toward(i, cx, cy), a102 = toward(j, cx, cy);
        // slope = 3 [ (a120 - (c0 + c1)/2)/4 + (m - (c1 + c2)/2)/2 + (a102 - (c2 + c3)/2)/4 ]
        m[k] = 2.0 * (slope / 3.0 - 0.25 * (a120 - 0.5 * (c0 + c1)) - 0.25 * (a102 - 0.5 * (c2 + c3))) +
               0.5 * (c1 + c2);
        double(&o)[4][4] = ct.b[k];
        o[0][3] = c0;
        o[0][2] = c1;
        o[0][1] = c2;
        o[0][0] = c3;
        o[1][2] = a120;
        o[1][0] = a102;
        o[1][1] = m[k];
    }
    // The ordinate two thirds of the way from corner i to the centroid makes
    // the two sub-triangles on that inner edge join smoothly: it is the mean
    // of the three ordinates around it.
    double e[3];
    for (int i = 0; i < 3; ++i) {
        double sum = a[i];
        for (int k = 0; k < 3; ++k)
            if (kSubCorners[k][0] == i || kSubCorners[k][1] == i) sum += m[k];
        e[i] = sum / 3.0;
    }
    const double centre = (e[0] + e[1] + e[2]) / 3.0;
    for (int k = 0; k < 3; ++k) {
        const int i = kSubCorners[k][0], j = kSubCorners[k][1];
        ct.b[k][3][0] = centre;
        ct.b[k][2][1] = e[i];
        ct.b[k][2][0] = e[j];
    }
}

double iniCloughTocher(double px, double py) {
    InCloughTocherPatch& ct = inRun().ct;
    if (ct.degenerate) {
        int best = 0;
        double bestD = 1e300;
        for (int i = 0; i < 3; ++i) {
            const double d = (px - ct.x[i]) * (px - ct.x[i]) + (py - ct.y[i]) * (py - ct.y[i]);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return ct.f[best];
    }
    const double u = ct.ux * px + ct.uy * py + ct.uc;
    const double v = ct.vx * px + ct.vy * py + ct.vc;
    const int k = iniCloughTocherSubTriangle(u, v);
    const int i = kSubCorners[k][0], j = kSubCorners[k][1];
    // Barycentric coordinates in (centroid, Vi, Vj).
    const double x0 = ct.cx, y0 = ct.cy, x1 = ct.x[i], y1 = ct.y[i], x2 = ct.x[j], y2 = ct.y[j];
    const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    const double l1 = ((px - x0) * (y2 - y0) - (x2 - x0) * (py - y0)) / det;
    const double l2 = ((x1 - x0) * (py - y0) - (px - x0) * (y1 - y0)) / det;
    const double l0 = 1.0 - l1 - l2;
    const double(&o)[4][4] = ct.b[k];
    const double p0[4] = {1.0, l0, l0 * l0, l0 * l0 * l0};
    const double p1[4] = {1.0, l1, l1 * l1, l1 * l1 * l1};
    const double p2[4] = {1.0, l2, l2 * l2, l2 * l2 * l2};
    static const double factorial[4] = {1, 1, 2, 6};
    double sum = 0.0;
    for (int a = 0; a <= 3; ++a)
        for (int b = 0; a + b <= 3; ++b) {
            const int c = 3 - a - b;
            const double coef = 6.0 / (factorial[a] * factorial[b] * factorial[c]);
            sum += coef * p0[a] * p1[b] * p2[c] * o[a][b];
        }
    return sum;
}
