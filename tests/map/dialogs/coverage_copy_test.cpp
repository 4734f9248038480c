// Copies of coverages: every object carried over, polygons rebuilt ring for
// ring with their ids, points and vertices at the source's elevation while
// nodes keep theirs, node ids anywhere in their range, and the copy
// passing the invariant checker once it joins the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../coverage/map_fixture.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/dialogs/coverage_copy.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/heap.h"
#include "support/message_log.h"

namespace {

using Ring = std::vector<std::vector<double>>;

Ring points(const Mpoint3* p, int n) {
    Ring r;
    for (int i = 0; i < n; ++i) r.push_back({p[i].x, p[i].y});
    return r;
}

// A polygon's outer ring and holes as coordinates.
std::vector<Ring> rings(const FeaturePoly* polygon) {
    PolygonPointArrays* a = nullptr;
    feGetPolygonMpointArrays(polygon, &a);
    std::vector<Ring> out;
    if (!a) return out;
    out.push_back(points(a->outer, a->outerCount));
    for (int h = 0; h < a->holeCount; ++h) out.push_back(points(a->holes[h].points, a->holes[h].count));
    feFreePolygonPointArrays(&a);
    return out;
}

class CoverageCopy : public maptest::MapTest {
protected:
    // Two squares side by side, the left one with a square island inside,
    // built into polygons; a well and a refined point.
    void build() {
        Coverage* c = cov();
        c->elevation = 7.5;
        c->type = ctMfLocal;
        c->beginLayer = 2, c->endLayer = 3;
        c->shown = 0;
        FeaturePoint* a = node(0, 0);
        FeaturePoint* b = node(10, 0);
        FeaturePoint* d = node(20, 0);
        a->z = 1.0, b->z = 2.0, d->z = 3.0;
        arc(a, b, {{5, -1}});
        arc(b, d);
        arc(d, d, {{20, 10}, {10, 10}});
        arc(b, a, {{10, 10}, {0, 10}});
        FeaturePoint* i = node(3, 3);
        arc(i, i, {{6, 3}, {6, 6}, {3, 6}});
        // A node id as large as a file may give.
        d->nodeData->id = 2147483000;
        feUpdateLastNodeId(d->nodeData->id);
        feChangeArcAttsType(c->arcs.head, akRiver);
        feCreateArcAtts(&c->arcs.head->atts, apRiver);
        c->arcs.head->atts.river->conductance = 4.0;
        for (FeatureArc* x = c->arcs.head; x; x = x->next) x->selected = 1;
        feBuildPolygons();
        FeaturePoint* w = node(15, 5, 'p');
        feCreateFpointAtts(&w->nodeData->atts, apWell | apRefine);
        w->nodeData->atts.well->flux = -3.0;
        w->z = 99.0;
    }
};

TEST_F(CoverageCopy, TheCopyHoldsEveryObjectWithPolygonsRebuiltRingForRing) {
    build();
    const Coverage* source = cov();
    Coverage* copy = feiCopyCoverage(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->next, nullptr);
    EXPECT_STREQ(copy->name, "copied coverage");
    EXPECT_EQ(copy->type, source->type);
    EXPECT_EQ(copy->shown, 0);
    EXPECT_DOUBLE_EQ(copy->elevation, 7.5);
    EXPECT_EQ(copy->beginLayer, 2);
    EXPECT_EQ(copy->endLayer, 3);
    EXPECT_EQ(copy->arcs.count, source->arcs.count);
    EXPECT_EQ(copy->polys.count, source->polys.count);

    // Polygon by polygon: the same ids and the same rings.
    const FeaturePoly* q = copy->polys.head;
    int holes = 0;
    for (const FeaturePoly* p = source->polys.head; p; p = p->next, q = q->next) {
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->id, p->id);
        const std::vector<Ring> expected = rings(p);
        EXPECT_EQ(rings(q), expected) << "polygon " << p->id;
        if (expected.size() > 1) holes += static_cast<int>(expected.size()) - 1;
    }
    EXPECT_GE(holes, 1);

    // Points and vertices at the coverage's elevation, nodes at their own z.
    for (const FeaturePoint* p = copy->points.head; p; p = p->next) EXPECT_DOUBLE_EQ(p->z, 7.5);
    std::vector<double> nodeZ;
    for (const FeaturePoint* p = copy->nodes.head; p; p = p->next) {
        if (p->kind == 'v') {
            EXPECT_DOUBLE_EQ(p->z, 7.5);
        } else if (p->kind == 'n') {
            nodeZ.push_back(p->z);
        }
    }
    EXPECT_NE(std::find(nodeZ.begin(), nodeZ.end(), 3.0), nodeZ.end());
    // Attributes: the arc's river part, the well with its refinement.
    const FeatureArc* river = nullptr;
    for (const FeatureArc* a = copy->arcs.head; a; a = a->next)
        if (a->atts.river) river = a;
    ASSERT_NE(river, nullptr);
    EXPECT_DOUBLE_EQ(river->atts.river->conductance, 4.0);
    ASSERT_NE(copy->points.head, nullptr);
    ASSERT_NE(copy->points.head->nodeData->atts.well, nullptr);
    EXPECT_DOUBLE_EQ(copy->points.head->nodeData->atts.well->flux, -3.0);
    EXPECT_NE(copy->points.head->nodeData->atts.refine, nullptr);

    // In the list, the copy is as sound as any coverage.
    copy->next = coverages;
    coverages = copy;
    ++coverageCount;
    check();
}

TEST_F(CoverageCopy, ACopyOfAnEmptyCoverageHasOnlyItsUniversalPolygon) {
    Coverage* copy = feiCopyCoverage(cov());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->arcs.count, 0);
    EXPECT_EQ(copy->nodes.head, nullptr);
    ASSERT_NE(copy->polys.head, nullptr);
    EXPECT_EQ(copy->polys.head->id, 0);
    EXPECT_EQ(copy->polys.head->next, nullptr);
    feiFreeUnlinkedCoverage(copy);
    EXPECT_EQ(copy, nullptr);
}

// No memory for the copy's record: a report naming the copy, no copy, and
// the source as it was.
TEST_F(CoverageCopy, ACopyWithoutMemoryIsReportedAndLeavesNothing) {
    build();
    const int arcsBefore = cov()->arcs.count;
    zuvtest::MessageLog log;
    utFailAllocationAfter(0);
    Coverage* copy = feiCopyCoverage(cov());
    utFailAllocationAfter(-1);
    EXPECT_EQ(copy, nullptr);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.texts()[0].find("feiCopyCoverage"), std::string::npos) << log.texts()[0];
    EXPECT_EQ(cov()->arcs.count, arcsBefore);
}

}  // namespace
