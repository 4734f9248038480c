// Every 2D method reproduces what it is built to reproduce: the value at a
// data point, planes, and quadratics where the nodal functions are
// quadratic or the patch is cubic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame_fixture.h"

namespace {

// One row of settings for choose to copy into inOptions2D. The tests select rows by method and
// nodal, so a new row joins every exactness test its numbers qualify it for.
struct Method2D {
    const char* name;
    int method;
    int nodal;
    int weights;  // 0 subset, 1 all, 2 enclosing triangle
    int local;
    int quadrants;
    bool exactAtData;  // interpolating, not only within the 1e10 weight bound
};

const Method2D kMethods[] = {
    {"linear", 0, 1, 0, 1, 0, true},
    {"IDW constant subset local", 1, 0, 0, 1, 0, false},
    {"IDW constant all", 1, 0, 1, 1, 0, false},
    {"IDW gradient subset local", 1, 1, 0, 1, 0, false},
    {"IDW gradient subset global", 1, 1, 0, 0, 0, false},
    {"IDW gradient quadrants local", 1, 1, 0, 1, 1, false},
    {"IDW gradient quadrants global", 1, 1, 0, 0, 1, false},
    {"IDW gradient all", 1, 1, 1, 0, 0, false},
    {"IDW quadratic subset local", 1, 2, 0, 1, 0, false},
    {"IDW quadratic subset global", 1, 2, 0, 0, 0, false},
    {"IDW quadratic quadrants local", 1, 2, 0, 1, 1, false},
    {"IDW quadratic quadrants global", 1, 2, 0, 0, 1, false},
    {"blend of gradient planes", 1, 1, 2, 1, 0, true},
    {"blend of quadratics", 1, 2, 2, 1, 0, true},
    {"Clough-Tocher", 2, 1, 0, 1, 0, true},
};

// Starts from default options so that nothing set for the previous row carries over. inOptions2D
// is global and keeps the last row after a test, which is why the other tests here also reset it
// first.
void choose(const Method2D& m) {
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = m.method;
    inOptions2D.idwNodalFunction = m.nodal;
    inOptions2D.weightsComputation = m.weights;
    inOptions2D.nodalSearchLocal = m.local;
    inOptions2D.weightsSearchLocal = m.local;
    inOptions2D.weightsQuadrantOption = m.quadrants;
    inOptions2D.weightsNumberOfPoints = m.quadrants ? 4 : 16;
}

// Keeps a tolerance absolute for values below 1 and makes it relative above: linearField(7, 7) =
// 36 turns 1e-10 into 3.6e-9.
double scaleOf(double v) { return std::max(1.0, std::fabs(v)); }

}  // namespace

TEST(InterpolationExactness, DataValueAtDataPoints) {
    for (const Method2D& m : kMethods) {
        // A quadrant search never picks a point on the axes through the
        // target, so the point itself only comes in when quadrants fall short.
        if (m.quadrants) continue;
        SCOPED_TRACE(m.name);
        PointSet set;
        fillLattice2D(set, 60, 7, [](double x, double y) { return std::sin(x) * 10 + std::cos(1.7 * y) * 5; });
        std::vector<std::pair<double, double>> targets;
        for (TinVertex* v : set.inOrder)
            if (v->x > 2 && v->x < 8 && v->y > 2 && v->y < 8) targets.push_back({v->x, v->y});
        // With no targets the loop below would compare nothing and the test would pass.
        ASSERT_FALSE(targets.empty());
        choose(m);
        const std::vector<double> got = run2D(set, targets);
        // run2D returns an empty vector when initialisation or preparation fails, so the size is
        // asserted before got is indexed. A failed target comes back as NaN, which EXPECT_NEAR
        // rejects.
        ASSERT_EQ(got.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // Takes the stored value instead of evaluating the field again, since rounding to
            // float can shift a value near 10 by almost 5e-7, far beyond the 1e-9 allowed.
            // Comparing coordinates exactly works because the targets were copied from these
            // vertices.
            double expected = 0;
            for (TinVertex* v : set.inOrder)
                if (v->x == targets[i].first && v->y == targets[i].second) expected = v->value;
            EXPECT_NEAR(got[i], expected, m.exactAtData ? 1e-9 : 1e-5) << "at " << targets[i].first << ", "
                                                                       << targets[i].second;
        }
    }
}

TEST(InterpolationExactness, PlanesAreReproducedByEveryMethodWithSlopes) {
    for (const Method2D& m : kMethods) {
        if (m.method == 1 && m.nodal == 0) continue;  // Shepard's mean flattens slopes
        SCOPED_TRACE(m.name);
        PointSet set;
        fillLattice2D(set, 80, 11, linearField);
        choose(m);
        const auto targets = interiorTargets(200, 3);
        const std::vector<double> got = run2D(set, targets);
        ASSERT_EQ(got.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const double expected = linearField(targets[i].first, targets[i].second);
            EXPECT_NEAR(got[i], expected, 1e-10 * scaleOf(expected));
        }
    }
}

TEST(InterpolationExactness, QuadraticsAreReproducedByQuadraticNodalFunctionsAndCloughTocher) {
    for (const Method2D& m : kMethods) {
        // Clough-Tocher qualifies although its nodal entry is 1; inverse distance weighting needs
        // nodal 2. That leaves six of the fifteen rows.
        const bool quadratic = m.method == 2 || (m.method == 1 && m.nodal == 2);
        if (!quadratic) continue;
        SCOPED_TRACE(m.name);
        PointSet set;
        // The tight tolerance needs data free of rounding. On the 1/8 lattice the field is a
        // multiple of 1/64 and at most 1551, and 1551 * 64 = 99264 fits the 24 bits of a float.
        fillLattice2D(set, 120, 5, quadraticField);
        choose(m);
        const auto targets = interiorTargets(200, 9);
        const std::vector<double> got = run2D(set, targets);
        ASSERT_EQ(got.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const double expected = quadraticField(targets[i].first, targets[i].second);
            EXPECT_NEAR(got[i], expected, 1e-9 * scaleOf(expected));
        }
    }
}

TEST(InterpolationExactness, QuadraticFitsGiveTheFieldsDerivativesAtEveryVertex) {
    for (int local = 0; local <= 1; ++local) {
        SCOPED_TRACE(local ? "local" : "global");
        PointSet set;
        fillLattice2D(set, 100, 21, quadraticField);
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.idwNodalFunction = 2;
        inOptions2D.nodalSearchLocal = local;
        inOptions2D.weightsSearchLocal = local;
        // The steps of run2D are taken by hand because the fitted terms are read between
        // preparation and the end of the run, and run2D has ended it before it returns.
        ASSERT_TRUE(inInitializeInterpolate2D());
        ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
        for (TinVertex* v : set.inOrder) {
            EXPECT_NEAR(inGradX(v), 2 + 8 * v->x + 5 * v->y, 1e-8);
            EXPECT_NEAR(inGradY(v), 3 + 5 * v->x + 12 * v->y, 1e-8);
            // These are polynomial coefficients, not second derivatives: the field's 4 * x * x
            // gives 4 here, where the second derivative would be 8.
            EXPECT_NEAR(inQuadXX(v), 4, 1e-8);
            EXPECT_NEAR(inQuadXY(v), 5, 1e-8);
            EXPECT_NEAR(inQuadYY(v), 6, 1e-8);
        }
        inEndInterpolate2D(&set.triangles, &set.list);
        inFreeInterpolate2D();
    }
}

TEST(InterpolationExactness, TinGradientsOfAPlaneAreExactAndIsolatedVerticesFlat) {
    PointSet set;
    fillLattice2D(set, 40, 2, linearField);
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.method = 0;
    ASSERT_TRUE(inInitializeInterpolate2D());
    ASSERT_TRUE(inPrepareInterpolate2D(&set.list, &set.triangles, 0));
    TinVertex* isolated = set.add(50, 50, 7);  // after the triangulation: no triangles
    // Has to follow the late add, so that the vertex without triangles is covered too. Its value 7
    // is far off the plane, which is 251 at (50, 50), so it would spoil any slope it entered.
    inComputeTinGradients(set.list, set.triangles);
    for (TinVertex* v : set.inOrder) {
        if (v == isolated) continue;
        EXPECT_NEAR(inGradX(v), 2.0, 1e-12);
        EXPECT_NEAR(inGradY(v), 3.0, 1e-12);
    }
    EXPECT_EQ(inGradX(isolated), 0.0);
    EXPECT_EQ(inGradY(isolated), 0.0);
    inEndInterpolate2D(&set.triangles, &set.list);
    inFreeInterpolate2D();
}

// All four values lie on one plane, so exact gradients at the corners give the plane at each
// target, however the corners are weighted. The method is not set, so the test relies on the
// default one.
TEST(InterpolationExactness, GradientIdwOnFourPointsTakesTinGradientsEvenWithGlobalSearches) {
    PointSet set;
    set.add(0, 0, linearField(0, 0));
    set.add(4, 0, linearField(4, 0));
    set.add(0, 4, linearField(0, 4));
    set.add(4, 5, linearField(4, 5));
    inOptions2D = Interpolation2DOptions{};
    inOptions2D.idwNodalFunction = 1;
    inOptions2D.nodalSearchLocal = 0;
    inOptions2D.weightsSearchLocal = 0;
    const std::vector<double> got = run2D(set, {{1, 1}, {2.5, 3}, {3.9, 0.1}});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], linearField(1, 1), 1e-10);
    EXPECT_NEAR(got[1], linearField(2.5, 3), 1e-10);
    EXPECT_NEAR(got[2], linearField(3.9, 0.1), 1e-10);
}
