// Solids built from shapes: primitives, prisms, TIN extrusion and the fill
// between TINs, each checked closed and outward against hand figures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "data/geology/boreholes/boundary_loops.h"
#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"

namespace {

using solidtest::unmatchedEdges;

class Builders : public testing::Test {
  protected:
    void TearDown() override {
        soDeleteAllSolids();
        tnDeleteAllTins();
    }
};

// Every triangle faces away from the centroid side it bounds: for the
// convex shapes here the volume is positive and each normal points away
// from the centroid.
void expectClosedOutward(const TriList* list) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(unmatchedEdges(list), 0);
    EXPECT_GT(soComputeVolume(list), 0.0);
}

// A TIN over the n x n grid of spacing h from (x0, y0) with z = f(x, y),
// triangulated; triangles whose plan centroid falls in the hole box are
// removed.
Tin* makeTin(int n, double h, double x0, double y0, const std::function<double(double, double)>& f,
             const double* hole = nullptr) {
    Tin* tin = tnNewTin();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = x0 + i * h;
            v->y = y0 + j * h;
            v->z = f(v->x, v->y);
            v->value = static_cast<float>(v->z);
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    if (hole) {
        for (TinTriangle* t = tin->triangles.first; t;) {
            TinTriangle* next = t->next;
            double c[3];
            trComputeCentroid(c, t);
            if (c[0] > hole[0] && c[0] < hole[2] && c[1] > hole[1] && c[1] < hole[3])
                trDeleteTriangleAndLinks(&tin->triangles, &t);
            t = next;
        }
    }
    return tin;
}

// Σ plan area × (mean z − base) over the TIN's triangles.
double prismSum(const Tin* tin, double base) {
    double sum = 0.0;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        const TinVertex *a = t->corners[0], *b = t->corners[1], *c = t->corners[2];
        const double area = 0.5 * std::fabs((b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y));
        sum += area * ((a->z + b->z + c->z) / 3.0 - base);
    }
    return sum;
}

TEST_F(Builders, CubeOfTheDefaultsHasItsAreaAndVolume) {
    const double o[3] = {-50, 50, 50}, a[3] = {50, 50, 50}, b[3] = {-50, 50, -50}, c[3] = {-50, -50, 50};
    TriList* list = spMakeCubeTriList(o, a, b, c);
    expectClosedOutward(list);
    EXPECT_NEAR(soComputeSurfaceArea(list), 60000.0, 1e-6);
    EXPECT_NEAR(soComputeVolume(list), 1e6, 1e-6);
    EXPECT_DOUBLE_EQ(list->bmin[0], -50);
    EXPECT_DOUBLE_EQ(list->bmax[2], 50);
    soFreeTriList(&list);
}

TEST_F(Builders, SphereAndCylinderVolumesRiseTowardsTheExactOnes) {
    const double centre[3] = {10, -20, 5}, base[3] = {0, 0, 0}, top[3] = {30, 0, 100};
    const double r = 100, rc = 50;
    const double sphere = 4.0 / 3.0 * M_PI * r * r * r;
    // The slanted cylinder's sections across its axis are circles: π r²
    // times the axis length.
    const double axis = std::sqrt(30.0 * 30.0 + 100.0 * 100.0);
    const double cylinder = M_PI * rc * rc * axis;
    double lastSphere = 0.0, lastCylinder = 0.0;
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        TriList* s = spiMakeSphereTriList(centre, r, index);
        TriList* c = spiMakeCylinderTriList(base, top, rc, index);
        expectClosedOutward(s);
        expectClosedOutward(c);
        const double vs = soComputeVolume(s), vc = soComputeVolume(c);
        EXPECT_LT(vs, sphere);
        EXPECT_LT(vc, cylinder);
        EXPECT_GT(vs, lastSphere);
        EXPECT_GT(vc, lastCylinder);
        lastSphere = vs;
        lastCylinder = vc;
        soFreeTriList(&s);
        soFreeTriList(&c);
    }
    EXPECT_GT(lastSphere, 0.95 * sphere);
    EXPECT_GT(lastCylinder, 0.97 * cylinder);
}

TEST_F(Builders, PrismsAreTheirShoelaceAreaTimesHeight) {
    struct Case {
        const char* name;
        std::vector<double> xy;
        double area;
        int triangles;
    };
    const std::vector<Case> cases = {
        {"triangle", {0, 0, 4, 0, 0, 3}, 6, 8},
        {"square", {0, 0, 10, 0, 10, 10, 0, 10}, 100, 12},
        {"L counter-clockwise", {0, 0, 20, 0, 20, 10, 10, 10, 10, 30, 0, 30}, 400, 20},
        {"L clockwise", {0, 30, 10, 30, 10, 10, 20, 10, 20, 0, 0, 0}, 400, 20},
        {"square with a repeated click", {0, 0, 10, 0, 10, 0, 10, 10, 0, 10, 0, 0}, 100, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriList* list = spiMakePrismTriList(c.xy.data(), static_cast<int>(c.xy.size() / 2), -5, 15);
        expectClosedOutward(list);
        EXPECT_EQ(list->ntris, c.triangles);
        EXPECT_NEAR(soComputeVolume(list), c.area * 20, 1e-9);
        for (int t = 0; t < list->ntris; ++t) EXPECT_GE(list->tris[t].kind, 0);
        soFreeTriList(&list);
    }
    const double flat[] = {0, 0, 1, 1, 2, 2};
    EXPECT_EQ(spiMakePrismTriList(flat, 3, 0, 1), nullptr);
    const double square[] = {0, 0, 1, 0, 1, 1, 0, 1};
    EXPECT_EQ(spiMakePrismTriList(square, 4, 1, 1), nullptr);
}

TEST_F(Builders, ExtrudedTinIsItsPrismSumAndTheExactIntegral) {
    // A linear surface: the exact integral over the 40 x 40 square.
    Tin* plane = makeTin(5, 10, 0, 0, [](double x, double y) { return 20 + 0.1 * x + 0.2 * y; });
    std::snprintf(plane->name, sizeof plane->name, "plane");
    Solid* s = spiExtrudeTin(plane, 0, 1);
    ASSERT_NE(s, nullptr);
    expectClosedOutward(s->trilist);
    EXPECT_NEAR(s->volume, 1600 * (20 + 0.1 * 20 + 0.2 * 20), 1e-9);
    EXPECT_STREQ(s->name, "plane");
    EXPECT_EQ(plane->visible, 0);
    EXPECT_EQ(plane->vertices.first->id, 0);
    // Straight sides free their vertical edges between wall quads.
    int freed = 0;
    for (int t = 0; t < s->trilist->ntris; ++t) {
        const TriListTriangle& tr = s->trilist->tris[t];
        int onBase = 0;
        for (int k = 0; k < 3; ++k) onBase += s->trilist->verts[tr.vertex[k]].z == 0.0;
        if (onBase == 1 || onBase == 2) freed += tr.kind == 2;
    }
    EXPECT_EQ(freed, 2 * 12);

    // A curved surface: the prism sum exactly, a fine quadrature closely.
    auto f = [](double x, double y) { return 50 + 5 * std::sin(x / 7.0) * std::cos(y / 9.0); };
    Tin* curved = makeTin(41, 1, 0, 0, f);
    Solid* c = spiExtrudeTin(curved, -10, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(unmatchedEdges(c->trilist), 0);
    EXPECT_NEAR(c->volume, prismSum(curved, -10), 1e-9 * c->volume);
    double quadrature = 0.0;
    const int m = 400;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) quadrature += (f((i + 0.5) * 40.0 / m, (j + 0.5) * 40.0 / m) + 10) * 0.01;
    EXPECT_NEAR(c->volume / quadrature, 1.0, 1e-4);

    // The base above: the solid hangs from the TIN.
    Tin* low = makeTin(3, 10, 0, 0, [](double, double) { return 0.0; });
    Solid* hanging = spiExtrudeTin(low, 7, 0);
    ASSERT_NE(hanging, nullptr);
    expectClosedOutward(hanging->trilist);
    EXPECT_NEAR(hanging->volume, 400 * 7, 1e-9);
}

TEST_F(Builders, OneTriangleGivesEightTrianglesAndSixVertices) {
    Tin* tin = makeTin(2, 1, 0, 0, [](double, double) { return 1.0; });
    TinTriangle* drop = tin->triangles.first;
    trDeleteTriangleAndLinks(&tin->triangles, &drop);
    Solid* s = spiExtrudeTin(tin, 0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->trilist->ntris, 8);
    EXPECT_EQ(s->trilist->nverts, 7);  // the unused fourth grid vertex stays in the list
    EXPECT_NEAR(s->volume, 0.5, 1e-12);
}

TEST_F(Builders, BoundaryLoopsFindTheHole) {
    const double hole[4] = {10, 10, 30, 30};
    Tin* tin = makeTin(5, 10, 0, 0, [](double, double) { return 10.0; }, hole);
    int last = -1;
    std::vector<int> sizes;
    std::vector<std::vector<TinVertex*>> loops;
    EXPECT_TRUE(gmBuildTinBoundaryLoops(tin->triangles.count, tin->triangles.first, &last, &sizes, &loops));
    ASSERT_EQ(last, 1);
    EXPECT_EQ(sizes[0] + sizes[1], 16 + 8);
    for (const auto& loop : loops) EXPECT_EQ(loop.front(), loop.back());
    Tin* whole = makeTin(5, 10, 0, 0, [](double, double) { return 10.0; });
    EXPECT_FALSE(gmBuildTinBoundaryLoops(whole->triangles.count, whole->triangles.first, &last, &sizes, &loops));
    EXPECT_EQ(last, 0);
    EXPECT_EQ(sizes[0], 16);
}

TEST_F(Builders, TinWithAHoleGivesASolidWithThatHole) {
    const double hole[4] = {10, 10, 30, 30};
    Tin* tin = makeTin(5, 10, 0, 0, [](double, double) { return 10.0; }, hole);
    const int before = tnTinCount;
    Solid* s = spiExtrudeTinWithHoles(tin, 0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(unmatchedEdges(s->trilist), 0);
    EXPECT_NEAR(s->volume, (1600 - 400) * 10, 1e-6);
    EXPECT_EQ(solidCount, 1);
    EXPECT_EQ(tnTinCount, before);
    EXPECT_EQ(tin->visible, 1);  // only its copies were extruded
}

TEST_F(Builders, FillBetweenIsTheIntegralOfTheDifference) {
    Tin* upper = makeTin(5, 10, 0, 0, [](double x, double) { return 40 + 0.1 * x; });
    Tin* lower = makeTin(5, 10, 0, 0, [](double, double y) { return 10 + 0.05 * y; });
    Tin* tins[2] = {upper, lower};
    bool failed = true;
    Solid* s = spiFillBetween(tins, 2, 0, &failed);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(unmatchedEdges(s->trilist), 0);
    EXPECT_NEAR(s->volume, 1600 * ((40 + 2) - (10 + 1)), 1e-6);
    EXPECT_EQ(solidCount, 1);

    // The lower TIN above the upper leaves nothing, silently.
    Tin* swapped[2] = {lower, upper};
    EXPECT_EQ(spiFillBetween(swapped, 2, 0, &failed), nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(solidCount, 1);
}

TEST(BuildersSort, InsertionSortAscending) {
    double v[] = {3, -1, 2, 2, 0};
    spiSortDoubles(5, v);
    EXPECT_EQ(std::vector<double>(v, v + 5), (std::vector<double>{-1, 0, 2, 2, 3}));
}

}  // namespace
