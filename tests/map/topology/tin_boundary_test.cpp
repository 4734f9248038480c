// Build TIN > TIN Boundary -> Polygon: the outline of the active TIN as
// nodes, arcs and a polygon of the map.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/topology/tin_boundary.h"
#include "support/message_log.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"

namespace {

using maptest::MapTest;

class TinBoundary : public MapTest {
protected:
    void TearDown() override {
        tnDeleteAllTins();
        tnActiveTin = nullptr;
        MapTest::TearDown();
    }
    // A triangulated TIN of the points, active, named.
    Tin* tinOf(const char* name, const std::vector<std::pair<double, double>>& points) {
        Tin* tin = tnNewTin();
        std::snprintf(tin->name, sizeof tin->name, "%s", name);
        for (auto [x, y] : points) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = x, v->y = y, v->z = x + y;
        }
        EXPECT_FALSE(tnTriangulate(&tin->vertices, &tin->triangles));
        tnActiveTin = tin;
        return tin;
    }
    static int count(const FeaturePointList& l) {
        int n = 0;
        for (const FeaturePoint* p = l.head; p; p = p->next) ++n;
        return n;
    }
    static int arcs(const Coverage* c) {
        int n = 0;
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) ++n;
        return n;
    }
    // Polygons besides the universal one (id 0).
    static int polygons(const Coverage* c) {
        int n = 0;
        for (const FeaturePoly* p = c->polys.head; p; p = p->next) n += p->id != 0;
        return n;
    }
};

TEST_F(TinBoundary, OneTriangleGivesThreeNodesThreeArcsAndAPolygon) {
    tinOf("one", {{0, 0}, {10, 0}, {0, 10}});
    Coverage* before = cov();
    feTinBoundaryToArcs();
    check();
    EXPECT_EQ(cov(), before) << "an empty current coverage is used";
    EXPECT_STREQ(cov()->name, "one TIN Boundary");
    EXPECT_EQ(count(cov()->nodes), 3);
    EXPECT_EQ(arcs(cov()), 3);
    EXPECT_EQ(polygons(cov()), 1);
    for (const FeatureArc* a = cov()->arcs.head; a; a = a->next) EXPECT_EQ(a->selected, 0);
}

// A 4 x 3 lattice of points: its hull has 4 + 3 + 4 + 3 = 14 edges between
// 14 nodes, one polygon inside; the default arc kind is kept.
TEST_F(TinBoundary, EveryHullEdgeBecomesOneArc) {
    std::vector<std::pair<double, double>> points;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 4; ++i) points.push_back({i * 10.0, j * 10.0});
    tinOf("lattice", points);
    defaultAttKinds.arc = 3;
    feTinBoundaryToArcs();
    check();
    EXPECT_EQ(count(cov()->nodes), 14);
    EXPECT_EQ(arcs(cov()), 14);
    EXPECT_EQ(polygons(cov()), 1);
    EXPECT_EQ(defaultAttKinds.arc, 3);
}

// A coverage holding a point keeps it: a new coverage, named after the TIN,
// becomes current and takes the outline.
TEST_F(TinBoundary, ACoverageWithPointsGetsANewCoverageBeside) {
    tinOf("site", {{0, 0}, {10, 0}, {0, 10}});
    Coverage* old = cov();
    std::snprintf(old->name, sizeof old->name, "%s", "wells");
    node(50, 50, 'p');
    feTinBoundaryToArcs();
    check();
    ASSERT_NE(cov(), old);
    EXPECT_STREQ(cov()->name, "site TIN Boundary");
    EXPECT_STREQ(old->name, "wells");
    EXPECT_EQ(count(old->points), 1);
    EXPECT_EQ(arcs(old), 0);
    EXPECT_EQ(arcs(cov()), 3);
}

TEST_F(TinBoundary, WithoutATinNothingChanges) {
    tnActiveTin = nullptr;
    zuvtest::MessageLog log;
    const std::string name = cov()->name;
    feTinBoundaryToArcs();
    EXPECT_EQ(log.texts(), std::vector<std::string>{"There is no TIN in memory!"});
    EXPECT_EQ(cov()->name, name);
    EXPECT_EQ(cov()->nodes.head, nullptr);
}

}  // namespace
