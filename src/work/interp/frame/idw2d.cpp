// Inverse distance weighted means in 2D and the least-squares nodal
// functions they use.
//
// The fits are solved in coordinates scaled by the neighbour radius, so the
// normal equations stay well scaled whatever the units of the data. A fit
// with fewer weighted neighbours than unknowns, or whose system is singular,
// falls back to the weighted plane through the vertex, then to a flat
// nodal function; no coefficient is ever left from an earlier run.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "work/interp/frame/interpolate_internal.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

double iniShepardWeight(double radiusSquared, double distanceSquared) {
    if (distanceSquared < 1e-20) return 1e10;
    const double r = std::sqrt(radiusSquared);
    const double d = std::sqrt(distanceSquared);
    const double w = (r - d) / (r * d);
    return w * w;
}

namespace {

enum class Nodal { constant, gradient, quadratic };

double nodalValue(Nodal kind, TinVertex* v, double x, double y) {
    const double f = v->value;
    if (kind == Nodal::constant) return f;
    const double dx = x - v->x;
    const double dy = y - v->y;
    double q = f + inGradX(v) * dx + inGradY(v) * dy;
    if (kind == Nodal::quadratic) q += inQuadXX(v) * dx * dx + inQuadXY(v) * dx * dy + inQuadYY(v) * dy * dy;
    return q;
}

double weightedMean(Nodal kind, TriangleList triangles, VertexList points, double x, double y,
                    std::uint8_t* failed) {
    const Interpolation2DOptions& o = inOptions2D;
    ClosestVertex* list = nullptr;
    const std::uint8_t useSubset = o.weightsComputation == 0 ? 1 : 0;
    const int count = iniGetWeightVertices(x, y, points, triangles, &list, failed, useSubset,
                                           o.weightsQuadrantOption, o.weightsSearchLocal, o.weightsNumberOfPoints);
    if (*failed || count <= 0 || !list) return 0.0;
    // The radius is the farthest listed point: the last of every list but
    // the quadrant lists, whose blocks are ordered only within themselves
    // and may end with the target itself (radius 0, weights without bound).
    double radiusSquared = list[count - 1].distanceSquared;
    for (int i = 0; i < count; ++i)
        if (list[i].vertex) radiusSquared = std::max(radiusSquared, list[i].distanceSquared);
    double sumW = 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!list[i].vertex) continue;
        const double d = list[i].distanceSquared;
        double w;
        if (kind == Nodal::quadratic) w = iniShepardWeight(radiusSquared, d);
        else w = d < 1e-20 ? 1e10 : 1.0 / d;
        sumW += w;
        sum += w * nodalValue(kind, list[i].vertex, x, y);
    }
    if (sumW <= 0.0) {
        // Every point at the radius (one point, or all equally far): the
        // radius weight gives each nothing, so they share equally.
        sum = 0.0;
        int used = 0;
        for (int i = 0; i < count; ++i) {
            if (!list[i].vertex) continue;
            sum += nodalValue(kind, list[i].vertex, x, y);
            ++used;
        }
        return used ? sum / used : 0.0;
    }
    return sum / sumW;
}

}  // namespace

double iniIdw2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed) {
    return weightedMean(Nodal::constant, triangles, points, x, y, failed);
}

double inIdwGradient2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed) {
    *failed = 0;
    return weightedMean(Nodal::gradient, triangles, points, x, y, failed);
}

double iniIdwQuadratic2D(TriangleList triangles, VertexList points, double x, double y, std::uint8_t* failed) {
    return weightedMean(Nodal::quadratic, triangles, points, x, y, failed);
}

namespace {

// The normal equations with every offset multiplied by scale, under the
// rules for close points (interpolate_internal.h).
void buildScaled(double x0, double y0, double f0, const ClosestVertex* list, int n, double scale,
                 DoubleMatrix2D a, DoubleVector r, int* weighted) {
    const InCloseRule rule = iniCloseRule(x0, y0, f0, list, n);
    f0 = rule.centreValue;
    const double floorSquared = rule.floor * rule.floor * scale * scale;
    double s[6] = {0, 0, 0, 0, 0, 0};
    double t[6] = {0, 0, 0, 0, 0, 0};
    // Sums kept here and stored once: the matrix rows are reached through
    // pointers the compiler cannot keep in registers.
    double m[6][6] = {};
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; j <= 5; ++j) a[i][j] = 0.0;
        r[i] = 0.0;
    }
    if (weighted) *weighted = 0;
    if (n <= 1) return;
    // The neighbours' records lie anywhere in memory: ask for all of them
    // at once rather than one miss after another.
    for (int k = 0; k <= n - 2; ++k)
        if (list[k].vertex) {
            __builtin_prefetch(&list[k].vertex->x);
            __builtin_prefetch(&list[k].vertex->value);
        }
    const double radiusSquared = list[n - 1].distanceSquared * scale * scale;
    for (int k = 0; k <= n - 2; ++k) {
        const TinVertex* v = list[k].vertex;
        if (!v || iniMergedWithCentre(v->x - x0, v->y - y0)) continue;
        const double d = std::max(list[k].distanceSquared * scale * scale, floorSquared);
        const double w = iniShepardWeight(radiusSquared, d);
        if (w <= 0.0) continue;
        if (weighted && list[k].distanceSquared >= 1e-20) ++*weighted;
        const double dx = (v->x - x0) * scale;
        const double dy = (v->y - y0) * scale;
        const double b[6] = {0.0, dx, dy, dx * dx, dx * dy, dy * dy};
        for (int i = 1; i <= 5; ++i) {
            for (int j = 1; i + j - 1 <= 5; ++j) m[i][j] += w * b[i] * b[i + j - 1];
            s[i] += w * v->value * b[i];
            t[i] += w * b[i];
        }
    }
    for (int i = 1; i <= 5; ++i) {
        for (int j = 1; i + j - 1 <= 5; ++j) a[i][j] = m[i][j];
        r[i] = s[i] - f0 * t[i];
    }
}

}  // namespace

void iniBuildQuadraticNormalEquations(double x0, double y0, double f0, const ClosestVertex* list, int n,
                                      DoubleMatrix2D matrix, DoubleVector rhs) {
    buildScaled(x0, y0, f0, list, n, 1.0, matrix, rhs, nullptr);
}

bool iniSolveNormalEquations(int n) {
    DoubleMatrix2D a = inRun().work.matrix;
    // A dense copy factored with a pivot test relative to each diagonal: a
    // column that the earlier ones already explain (a linear dependence in
    // the weighted data) makes the system singular even when the band
    // solver's absolute test would let it through.
    double m[9][9];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m[i][j] = 0.0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; i + j - 1 <= n; ++j) {
            m[i - 1][i + j - 2] = a[i][j];
            m[i + j - 2][i - 1] = a[i][j];
        }
    double diag[9];
    for (int i = 0; i < n; ++i) diag[i] = m[i][i];
    bool singular = false;
    for (int k = 0; k < n && !singular; ++k) {
        if (!(diag[k] > 0.0) || !(m[k][k] > 1e-10 * diag[k])) {
            singular = true;
            break;
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k; j < n; ++j) m[i][j] -= f * m[k][j];
        }
    }
    bool ok = !singular && mxSolveBandSystem(inRun().work.matrix, inRun().work.solution, inRun().work.rhs, n, n);
    for (int i = 1; i <= n && ok; ++i) ok = std::isfinite(inRun().work.solution[i]);
    if (!ok)
        for (int i = 1; i <= n; ++i) inRun().work.solution[i] = 0.0;
    return ok;
}

namespace {

// The fit around one vertex from its neighbour list; writes the gradient
// and, for quadratics, the three second-order coefficients.
void fitVertex(TinVertex* v, const ClosestVertex* list, int m, bool quadratics) {
    double c[5] = {0, 0, 0, 0, 0};
    const double radiusSquared = m > 0 ? list[m - 1].distanceSquared : 0.0;
    const double radius = std::sqrt(radiusSquared);
    if (m >= 2 && radius > 1e-10 && inRun().work.matrixOrder >= 5) {
        const double scale = 1.0 / radius;
        int weighted = 0;
        buildScaled(v->x, v->y, v->value, list, m, scale, inRun().work.matrix, inRun().work.rhs, &weighted);
        const double a11 = inRun().work.matrix[1][1], a12 = inRun().work.matrix[1][2], a22 = inRun().work.matrix[2][1];
        const double r1 = inRun().work.rhs[1], r2 = inRun().work.rhs[2];
        bool solved = false;
        if (weighted >= 5 && iniSolveNormalEquations(5)) {
            for (int i = 0; i < 5; ++i) c[i] = inRun().work.solution[i + 1];
            solved = true;
        }
        if (!solved && weighted >= 2) {
            // The weighted plane through the vertex.
            const double det = a11 * a22 - a12 * a12;
            if (a11 > 0.0 && a22 > 0.0 && det > 1e-10 * a11 * a22) {
                c[0] = (r1 * a22 - r2 * a12) / det;
                c[1] = (r2 * a11 - r1 * a12) / det;
            }
        }
        c[0] *= scale;
        c[1] *= scale;
        for (int i = 2; i < 5; ++i) c[i] *= scale * scale;
    }
    for (double& value : c)
        if (!std::isfinite(value)) value = 0.0;
    inGradX(v) = c[0];
    inGradY(v) = c[1];
    if (quadratics) {
        inQuadXX(v) = c[2];
        inQuadXY(v) = c[3];
        inQuadYY(v) = c[4];
    }
}

bool fitAll(VertexList points, int local, bool quadratics, const char* name) {
    iniResetStamps(&points);
    inRun().work.currentTriangle = nullptr;
    gnBusyCursor(1);
    const int n = std::min(points.count - 1, inOptions2D.nodalNumberOfPoints);
    std::vector<ClosestVertex> list;
    try {
        list.assign(static_cast<std::size_t>(std::max(n, 0)) + 4, ClosestVertex{nullptr, kInFarDistance});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(name);
        gnBusyCursor(0);
        return false;
    }
    std::vector<TinVertex*> order;
    if (!iniFitOrder(&points, 2, &order)) {
        gnOutOfMemory(name);
        gnBusyCursor(0);
        return false;
    }
    for (TinVertex* v : order) {
        int m = 0;
        if (n >= 1) {
            if (local && v->triangles) {
                std::uint8_t failed = 0;
                m = iniFindClosestVerticesToVertexLocal(points, v, n, list.data(), &failed);
                if (failed) {
                    gnBusyCursor(0);
                    return false;
                }
            } else {
                // A vertex outside the triangulation (a duplicate, or every
                // point on one line) takes its neighbours by a scan.
                iniFindClosestVerticesToVertexGlobal(points, v, n, list.data());
                m = n;
                while (m > 0 && !list[m - 1].vertex) --m;
            }
        }
        fitVertex(v, list.data(), m, quadratics);
    }
    gnBusyCursor(0);
    return true;
}

}  // namespace

void iniFitNodalFunction(TinVertex* v, const ClosestVertex* list, int m, bool quadratics) {
    fitVertex(v, list, m, quadratics);
}

bool iniComputeQuadraticsUsingLeastSquares(VertexList points, int local) {
    return fitAll(points, local, true, "iniComputeQuadraticsUsingLeastSquares");
}

bool iniComputePartialsUsingQuadratics(VertexList points, int local) {
    return fitAll(points, local, false, "iniComputePartialsUsingQuadratics");
}
