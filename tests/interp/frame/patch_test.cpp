// The triangle patches: Clough-Tocher's value and slope continuity across
// triangle edges and across the lines that split each triangle, what it
// interpolates at corners and edge midpoints, and the blend weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "frame_fixture.h"

namespace {

// Checks the Clough-Tocher patch and the blend weights one triangle at a time, calling the patch
// functions directly. The fixture triangulates 40 random points through the linear method's
// preparation, then writes a known field's values and exact gradients into the vertices, so
// expected slopes can be worked out from the corner data. Both patches work on a current triangle:
// iniSetCloughTocherTriangle or iniSetBlendTriangle must select it before anything is evaluated.
// Slopes are measured by one-sided differences, which lets a test approach an edge from either
// side and compare.
double smooth(double x, double y) { return std::sin(x) * std::cos(0.7 * y) + 0.1 * x * y; }
double smoothX(double x, double y) { return std::cos(x) * std::cos(0.7 * y) + 0.1 * y; }
double smoothY(double x, double y) { return -0.7 * std::sin(x) * std::sin(0.7 * y) + 0.1 * x; }

class PatchFixture : public ::testing::Test {
protected:
    // A triangulation of scattered points, with the corner data of a smooth
    // field written exactly (value and gradient).
    void SetUp() override {
        std::mt19937 random(42);
        std::uniform_real_distribution<double> pick(0.0, 6.0);
        for (int k = 0; k < 40; ++k) {
            // Drawn in one declaration, x always comes before y; as arguments of a single call
            // their order would be unspecified.
            const double x = pick(random), y = pick(random);
            TinVertex* v = set.add(x, y, 0);
            v->value = static_cast<float>(smooth(x, y));
        }
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 0;
        ASSERT_TRUE(inInitializeInterpolate2D());
        ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
        // Guards the tests that loop over the triangles: with an empty list they would pass
        // without checking anything.
        ASSERT_GT(set.triangles.count, 20);
        // Comes after preparation, so nothing done there to the coefficients can replace these.
        setGradients(smoothX, smoothY);
    }
    void TearDown() override {
        inEndInterpolate2D(&set.triangles, &set.list);
        inFreeInterpolate2D();
    }
    void setGradients(double (*gx)(double, double), double (*gy)(double, double)) {
        for (TinVertex* v : set.inOrder) {
            inGradX(v) = gx(v->x, v->y);
            inGradY(v) = gy(v->x, v->y);
            inQuadXX(v) = inQuadXY(v) = inQuadYY(v) = 0.0;
        }
    }
    // Selects the triangle on each call because comparisons alternate between t and its neighbour;
    // the evaluation alone would use whichever was set last.
    static double at(TinTriangle* t, double x, double y) {
        iniSetCloughTocherTriangle(t);
        return iniCloughTocher(x, y);
    }
    // The derivative along (dx, dy) at P, from the side the direction points
    // into: the four-point one-sided rule, exact for the cubic pieces.
    static double slope(TinTriangle* t, double px, double py, double dx, double dy, double h) {
        double f[4];
        for (int i = 0; i < 4; ++i) f[i] = at(t, px + i * h * dx, py + i * h * dy);
        // With h = 1, samples 0, 1, 2, 3 give (18 - 18 + 6) / 6 = 1, and the cubes 0, 1, 8, 27
        // give (18 - 72 + 54) / 6 = 0, the true slope at 0. The samples reach out to 3h and must
        // stay within one cubic piece, so callers keep h small.
        return (-11 * f[0] + 18 * f[1] - 9 * f[2] + 2 * f[3]) / (6 * h);
    }
    PointSet set;
};

}  // namespace

TEST_F(PatchFixture, CloughTocherValuesAndSlopesJoinAcrossTriangleEdges) {
    int edges = 0;
    for (TinTriangle* t = set.triangles.first; t; t = t->next) {
        for (int k = 0; k < 3; ++k) {
            TinTriangle* n = trGetAdjacentTriangle(t, k);
            if (!n) continue;
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[(k + 1) % 3];
            const double ex = b->x - a->x, ey = b->y - a->y;
            const double len = std::hypot(ex, ey);
            // Unit normal pointing into t.
            const TinVertex* c = t->corners[(k + 2) % 3];
            double nx = -ey / len, ny = ex / len;
            // For a = (0, 0), b = (1, 0), c = (0, -1) the normal starts as (0, 1); its product
            // with c - a is -1, so it turns to (0, -1), towards c.
            if ((c->x - a->x) * nx + (c->y - a->y) * ny < 0) {
                nx = -nx;
                ny = -ny;
            }
            for (double s : {0.2, 0.5, 0.7}) {
                const double px = a->x + s * ex, py = a->y + s * ey;
                EXPECT_NEAR(at(t, px, py), at(n, px, py), 1e-12);
                // Steps well inside both triangles, slivers on the hull included.
                const TinVertex* d = n->corners[0] == a || n->corners[0] == b
                                         ? (n->corners[1] == a || n->corners[1] == b ? n->corners[2] : n->corners[1])
                                         : n->corners[0];
                const double heightT = std::fabs((c->x - a->x) * nx + (c->y - a->y) * ny);
                const double heightN = std::fabs((d->x - a->x) * nx + (d->y - a->y) * ny);
                const double h = 1e-3 * std::min({len, heightT, heightN});
                const double inside = slope(t, px, py, nx, ny, h);
                // Measured on n's side along the opposite direction, so the sign is turned to
                // compare both slopes along the normal into t.
                const double outside = -slope(n, px, py, -nx, -ny, h);
                EXPECT_NEAR(inside, outside, 1e-9) << "edge point " << px << ", " << py;
            }
            ++edges;
        }
    }
    // An interior edge is met from both of its triangles and counts twice. The bound makes sure
    // that edges were really compared.
    EXPECT_GT(edges, 40);
}

TEST_F(PatchFixture, CloughTocherIsSmoothAcrossTheLinesToTheCentroid) {
    for (TinTriangle* t = set.triangles.first; t; t = t->next) {
        double cx = 0, cy = 0;
        for (TinVertex* v : t->corners) {
            cx += v->x / 3;
            cy += v->y / 3;
        }
        for (TinVertex* v : t->corners) {
            const double lx = v->x - cx, ly = v->y - cy;
            const double len = std::hypot(lx, ly);
            const double mx = -ly / len, my = lx / len;
            for (double s : {0.25, 0.6}) {
                const double px = cx + s * lx, py = cy + s * ly;
                const double h = 1e-4 * len;
                const double plus = slope(t, px, py, mx, my, h);
                const double minus = -slope(t, px, py, -mx, -my, h);
                EXPECT_NEAR(plus, minus, 1e-8);
                // The two points are 2e-12 apart, one on either side of the line, so the patch's
                // own change stays far below the tolerance and only a jump between pieces would
                // show.
                EXPECT_NEAR(at(t, px + 1e-12 * mx, py + 1e-12 * my), at(t, px - 1e-12 * mx, py - 1e-12 * my), 1e-9);
            }
        }
    }
}

TEST_F(PatchFixture, CloughTocherMatchesCornerDataAndTheMidpointNormalRule) {
    for (TinTriangle* t = set.triangles.first; t; t = t->next) {
        for (int k = 0; k < 3; ++k) {
            TinVertex* a = t->corners[k];
            TinVertex* b = t->corners[(k + 1) % 3];
            TinVertex* c = t->corners[(k + 2) % 3];
            // Compared with the stored float, not with smooth(), whose double result differs by
            // the rounding.
            EXPECT_NEAR(at(t, a->x, a->y), a->value, 1e-12);
            // The slope at the corner towards the other two corners.
            for (TinVertex* to : {b, c}) {
                const double dx = to->x - a->x, dy = to->y - a->y;
                const double len = std::hypot(dx, dy);
                const double got = slope(t, a->x, a->y, dx / len, dy / len, 1e-4 * len);
                // The gradient along a unit direction: (2, 3) towards (3, 4) gives (6 + 12) / 5 =
                // 3.6.
                EXPECT_NEAR(got, (inGradX(a) * dx + inGradY(a) * dy) / len, 1e-7);
            }
            // Across the edge ab at its midpoint: the mean of the corner
            // gradients taken along the true normal.
            const double ex = b->x - a->x, ey = b->y - a->y;
            const double len = std::hypot(ex, ey);
            double nx = -ey / len, ny = ex / len;
            if ((c->x - a->x) * nx + (c->y - a->y) * ny < 0) {
                nx = -nx;
                ny = -ny;
            }
            const double mx = 0.5 * (a->x + b->x), my = 0.5 * (a->y + b->y);
            // Depends on a and b alone, which both triangles on the edge share, so their slopes
            // across it can agree. Gradients (1, 0) and (3, 2) with normal (0, 1) give 0.5 * (4 *
            // 0 + 2 * 1) = 1.
            const double expected =
                0.5 * ((inGradX(a) + inGradX(b)) * nx + (inGradY(a) + inGradY(b)) * ny);
            EXPECT_NEAR(slope(t, mx, my, nx, ny, 1e-4 * len), expected, 1e-7);
        }
    }
}

TEST_F(PatchFixture, CloughTocherReproducesQuadraticsButNotCubics) {
    struct Case {
        double (*f)(double, double);
        double (*fx)(double, double);
        double (*fy)(double, double);
        bool reproduced;
    };
    // A quadratic's gradient is linear along an edge, so the mean of the corner gradients is exact
    // at the midpoint. For a cubic it is not: the slope of x * x * x is 0 at 0 and 12 at 2, mean
    // 6, but 3 at 1.
    const Case cases[] = {
        {[](double x, double y) { return quadraticField(x, y); }, [](double x, double y) { return 2 + 8 * x + 5 * y; },
         [](double x, double y) { return 3 + 5 * x + 12 * y; }, true},
        {[](double x, double y) { return x * x * x - 2 * x * y * y; },
         [](double x, double y) { return 3 * x * x - 2 * y * y; }, [](double x, double y) { return -4 * x * y; },
         false},
    };
    for (const Case& c : cases) {
        for (TinVertex* v : set.inOrder) v->value = static_cast<float>(c.f(v->x, v->y));
        setGradients(c.fx, c.fy);
        double worst = 0;
        for (TinTriangle* t = set.triangles.first; t; t = t->next) {
            // The weights sum to 1 and are positive, so the points lie inside. The smallest weight
            // tells which piece holds the point; the third point, with two equal ones, lies on the
            // line from the centroid to corner 2.
            for (const auto& w : {std::array<double, 3>{0.2, 0.3, 0.5}, {0.6, 0.3, 0.1}, {0.1, 0.1, 0.8}}) {
                const double x = w[0] * t->corners[0]->x + w[1] * t->corners[1]->x + w[2] * t->corners[2]->x;
                const double y = w[0] * t->corners[0]->y + w[1] * t->corners[1]->y + w[2] * t->corners[2]->y;
                // Corner values are single precision: compare with the
                // field through the rounded corner data's scale.
                worst = std::max(worst, std::fabs(at(t, x, y) - c.f(x, y)) / std::max(1.0, std::fabs(c.f(x, y))));
            }
        }
        if (c.reproduced) EXPECT_LT(worst, 1e-6);
        else EXPECT_GT(worst, 1e-4);
    }
}

TEST_F(PatchFixture, BlendWeightsSumToOneHalveAtMidpointsAndVanishAtCorners) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    for (TinTriangle* t = set.triangles.first; t; t = t->next) {
        iniSetBlendTriangle(t);
        for (int i = 0; i < 10; ++i) {
            double a = pick(random), b = pick(random);
            // Folds the unit square onto the triangle: a = 0.7, b = 0.6 lies outside and becomes
            // 0.3, 0.4.
            if (a + b > 1) {
                a = 1 - a;
                b = 1 - b;
            }
            const double x = t->corners[0]->x + a * (t->corners[1]->x - t->corners[0]->x) +
                             b * (t->corners[2]->x - t->corners[0]->x);
            const double y = t->corners[0]->y + a * (t->corners[1]->y - t->corners[0]->y) +
                             b * (t->corners[2]->y - t->corners[0]->y);
            double w[3];
            iniBlendWeights(x, y, w);
            EXPECT_NEAR(w[0] + w[1] + w[2], 1.0, 1e-12);
        }
        for (int k = 0; k < 3; ++k) {
            const TinVertex* a = t->corners[k];
            const TinVertex* b = t->corners[(k + 1) % 3];
            double w[3];
            iniBlendWeights(0.5 * (a->x + b->x), 0.5 * (a->y + b->y), w);
            EXPECT_NEAR(w[k], 0.5, 1e-12);
            EXPECT_NEAR(w[(k + 1) % 3], 0.5, 1e-12);
            EXPECT_NEAR(w[(k + 2) % 3], 0.0, 1e-12);
            iniBlendWeights(a->x, a->y, w);
            EXPECT_NEAR(w[k], 1.0, 1e-12);
            // At corner k its own weight is 1 and the blend must return that corner's value,
            // whichever nodal function is blended.
            EXPECT_NEAR(iniBlendTriangleQuadratic(t, a->x, a->y), a->value, 1e-9);
            EXPECT_NEAR(iniBlendTriangleGradient(t, a->x, a->y), a->value, 1e-9);
        }
    }
}

TEST(TrianglePatches, FlatTrianglesGiveFiniteValues) {
    PointSet set;
    TinVertex* a = set.add(0, 0, 1);
    TinVertex* b = set.add(1, 1, 2);
    TinVertex* c = set.add(3, 3, 4);
    TriangleList list;
    trInitTriangleList(&list);
    TinTriangle* t = nullptr;
    trNewTriangle(&list, &t);
    t->corners[0] = a;
    t->corners[1] = b;
    t->corners[2] = c;
    for (TinVertex* v : {a, b, c}) inGradX(v) = inGradY(v) = inQuadXX(v) = inQuadXY(v) = inQuadYY(v) = 0.0;
    iniSetBlendTriangle(t);
    EXPECT_TRUE(std::isfinite(iniBlendTriangleGradient(t, 1.1, 1.1)));
    // With all gradients zero, the expected result is the nearest corner's value: (1.1, 1.1) lies
    // by (1, 1), which holds 2, and (2.9, 2.9) below lies by (3, 3), which holds 4.
    EXPECT_DOUBLE_EQ(iniBlendTriangleQuadratic(t, 1.1, 1.1), 2.0);
    iniSetCloughTocherTriangle(t);
    EXPECT_DOUBLE_EQ(iniCloughTocher(2.9, 2.9), 4.0);
    trFreeTriangleList(&list);
}
