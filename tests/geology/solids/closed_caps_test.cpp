// Caps of many corners with tiny turns (digitised circles), and the set
// operations refusing what is not a closed surface: every solid built is
// closed and outward with its exact volume, and nothing open goes in or
// comes out of an operation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "work/geology/solids/builders.h"
#include "ui/geology/solids/builder_commands.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "foundation/trilist.h"
#include "disc_tin.h"
#include "solid_fixture.h"
#include "support/message_log.h"
#include "data/tin/tin.h"

namespace {

using solidtest::unmatchedEdges;

class ClosedCaps : public testing::Test {
  protected:
    void TearDown() override {
        soDeleteAllSolids();
        tnDeleteAllTins();
    }
};

// The area of the regular n-gon inscribed in the circle of that radius.
double regularPolygonArea(int n, double radius) { return 0.5 * n * radius * radius * std::sin(2 * M_PI / n); }

std::vector<double> regularPolygonCorners(int n, double radius, bool clockwise) {
    std::vector<double> xy;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * (clockwise ? n - k : k) / n;
        xy.push_back(radius * std::cos(a));
        xy.push_back(radius * std::sin(a));
    }
    return xy;
}

// Closed (every edge walked once each way), outward, and each triangle's
// free-edge count in range.
void expectCappedSolid(const TriList* list, double volume) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(unmatchedEdges(list), 0);
    EXPECT_NEAR(soComputeVolume(list), volume, 1e-9 * volume);
    EXPECT_EQ(sgCheckClosedSolid(list), sgClosed);
    for (int t = 0; t < list->ntris; ++t) {
        EXPECT_GE(list->tris[t].kind, 0);
        EXPECT_LE(list->tris[t].kind, 3);
    }
}

TEST_F(ClosedCaps, PrismsOverRegularPolygonsOfThreeToTenThousandCorners) {
    // 125 and 126 lie either side of the turn that used to count as flat.
    for (int n : {3, 4, 7, 64, 125, 126, 127, 500, 2000, 10000})
        for (bool clockwise : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (clockwise ? " corners, clockwise" : " corners"));
            const std::vector<double> xy = regularPolygonCorners(n, 100, clockwise);
            TriList* list = spiMakePrismTriList(xy.data(), n, -20, 30);
            expectCappedSolid(list, regularPolygonArea(n, 100) * 50);
            if (list) {
                EXPECT_EQ(list->ntris, 2 * (n - 2) + 2 * n);
            }
            soFreeTriList(&list);
        }
}

TEST_F(ClosedCaps, OutlinesThatCannotBeCappedAreRefusedAloud) {
    struct Case {
        const char* name;
        std::vector<double> xy;
    };
    const Case cases[] = {
        {"a bow tie", {0, 0, 10, 10, 10, 0, 0, 12}},
        {"a bow tie of no area", {0, 0, 10, 10, 10, 0, 0, 10}},
        {"a loop through one corner twice", {0, 0, 10, 0, 5, 5, 10, 10, 0, 10, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zuvtest::MessageLog log;
        EXPECT_EQ(spiMakePrismTriList(c.xy.data(), static_cast<int>(c.xy.size() / 2), 0, 1), nullptr);
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_EQ(log.all()[0].first, mkStop);
        EXPECT_NE(log.all()[0].second.find("No prism was made."), std::string::npos);
    }
    // Corners in line are no reason to fail: a square with a point on
    // every side, and a long straight run of them.
    zuvtest::MessageLog log;
    std::vector<double> square = {0, 0, 5, 0, 10, 0, 10, 5, 10, 10, 5, 10, 0, 10, 0, 5};
    for (int k = 1; k < 50; ++k) square.insert(square.end(), {0.0, 5.0 - 0.1 * k});
    TriList* list = spiMakePrismTriList(square.data(), static_cast<int>(square.size() / 2), 0, 2);
    expectCappedSolid(list, 200);
    soFreeTriList(&list);
    EXPECT_TRUE(log.empty());
}

// The plan area the TIN covers, from its own triangles.
double tinPlanArea(const Tin* tin) {
    double area = 0.0;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        const TinVertex *a = t->corners[0], *b = t->corners[1], *c = t->corners[2];
        area += 0.5 * std::fabs((b->x - a->x) * (c->y - a->y) - (c->x - a->x) * (b->y - a->y));
    }
    return area;
}

TEST_F(ClosedCaps, TinsWithRimsOfUpToTenThousandPoints) {
    for (int n : {3, 126, 1000, 10000})
        for (int below : {1, 0}) {
            SCOPED_TRACE(std::to_string(n) + (below ? " rim points, base below" : " rim points, base above"));
            Tin* tin = solidtest::discTin(n, 100, 40, "disc");
            const double area = tinPlanArea(tin);
            EXPECT_NEAR(area, regularPolygonArea(n, 100), 1e-9 * area);
            Solid* s = spiExtrudeTin(tin, below ? -10 : 90, below);
            ASSERT_NE(s, nullptr);
            expectCappedSolid(s->trilist, area * 50);
        }
}

// The result of an operation on two lists: the engine's answer and the
// result's volume (0 when none).
struct CapOutcome {
    int status;
    double volume;
    bool closed;
};

CapOutcome combineLists(const TriList* a, const TriList* b, int operation) {
    TriList* result = soInitTriList();
    CapOutcome o{sgPerformOperationStatus(a, b, operation, result), 0.0, false};
    if (o.status == 0) o.volume = soComputeVolume(result), o.closed = unmatchedEdges(result) == 0;
    soFreeTriList(&result);
    return o;
}

TEST_F(ClosedCaps, BoxAndDiscTinCombineToTheirExactVolumes) {
    // The box stands in the disc's middle and rises out of its top: a half
    // of it inside.
    for (int n : {126, 1000}) {
        SCOPED_TRACE(std::to_string(n) + " rim points");
        Tin* tin = solidtest::discTin(n, 100, 100, "disc");
        Solid* disc = spiExtrudeTin(tin, 0, 1);
        ASSERT_NE(disc, nullptr);
        const double discVolume = disc->volume;
        TriList* box = solidtest::box(-50, -50, 50, 50, 50, 150);
        struct Case {
            int operation;
            double volume;
        };
        const Case cases[] = {
            {sgIntersection, 500000},
            {sgUnion, discVolume + 500000},
            {sgDifference, 500000},  // the box minus the disc: its upper half
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("operation " + std::to_string(c.operation));
            const CapOutcome o = combineLists(box, disc->trilist, c.operation);
            ASSERT_EQ(o.status, 0);
            EXPECT_TRUE(o.closed);
            EXPECT_NEAR(o.volume, c.volume, 1e-9 * c.volume);
        }
        soFreeTriList(&box);
    }
}

TEST_F(ClosedCaps, OperationsRefuseOperandsThatAreNotClosedSolids) {
    TriList* whole = solidtest::box(0, 0, 0, 10, 10, 10);
    TriList* other = solidtest::box(5, 5, 5, 15, 15, 15);
    const double lo[3] = {0, 0, 0}, hi[3] = {10, 10, 10};
    TriList* inward = solidtest::box(lo, hi, {}, true);
    TriList* gap = solidtest::box(0, 0, 0, 10, 10, 10);
    gap->ntris = 11;  // the last triangle of the top left out
    TriList* flipped = solidtest::box(0, 0, 0, 10, 10, 10);
    std::swap(flipped->tris[4].vertex[0], flipped->tris[4].vertex[1]);
    struct Case {
        const char* name;
        const TriList* list;
        int closure;
    };
    const Case cases[] = {
        {"closed and outward", whole, sgClosed},
        {"a triangle missing", gap, sgOpen},
        {"one triangle turned over", flipped, sgOpen},
        {"every triangle turned inward", inward, sgInward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sgCheckClosedSolid(c.list), c.closure);
        for (int operation : {sgUnion, sgDifference, sgIntersection}) {
            const CapOutcome first = combineLists(c.list, other, operation);
            const CapOutcome second = combineLists(other, c.list, operation);
            if (c.closure == sgClosed) {
                EXPECT_EQ(first.status, 0);
                EXPECT_TRUE(first.closed);
            } else {
                EXPECT_EQ(first.status, 1);
                EXPECT_EQ(second.status, 1);
            }
        }
    }
    for (TriList* l : {whole, other, inward, gap, flipped}) soFreeTriList(&l);
}

}  // namespace
