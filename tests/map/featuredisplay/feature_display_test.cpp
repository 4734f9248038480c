// The feature drawers on a recording canvas: which colours, lines, markers
// and fills reach the drawing layer for the coverages' arcs, polygons and
// points, in the plan view of a 800 x 600 window.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../render/draw_recorder.h"
#include "../coverage/map_fixture.h"
#include "../featureedit/plan_view.h"
#include "data/datasets/material.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/topology/build_polygons.h"
#include "render/view/view.h"
#include "data/series/observation_options.h"
#include "support/dialog_driver.h"
#include "toolkit/drawing/draw.h"

namespace {

using maptest::MapTest;

class FeatureDisplay : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        savedOptions = featureDisplayOptions;
        savedObservation = obDisplayOptions;
        savedBackground = backgroundColor;
        FeatureDisplayOptions& f = featureDisplayOptions;
        f = FeatureDisplayOptions{};
        const int pointColors[fsKindCount] = {1, 9, 0, 10, 18, 15, 14, 8, 1, 6, 13};
        for (int k = 0; k < fsKindCount; ++k) {
            dpSetDisplayStyle(&f.points[k], dsSymbol, pointColors[k], 0, 6, 0);
            dpSetDisplayStyle(&f.arcs[k], dsLine, pointColors[k], 0, 1, 0);
            f.arcs[k].display = 1;
        }
        dpSetDisplayStyle(&f.inactiveCoverage, dsColorOnly, 2, 0, 0, 0);
        dpSetDisplayStyle(&f.polygon, dsFill, 1, 3, 0, 0);
        dpSetDisplayStyle(&f.polygonSpecHead, dsColorOnly, 9, 0, 0, 0);
        dpSetDisplayStyle(&f.polygonGenHead, dsColorOnly, 10, 0, 0, 0);
        dpSetDisplayStyle(&f.polygonDrain, dsColorOnly, 18, 0, 0, 0);
        f.displayPoly = 1;
        backgroundColor = 0;
    }
    void TearDown() override {
        featureDisplayOptions = savedOptions;
        obDisplayOptions = savedObservation;
        backgroundColor = savedBackground;
        MapTest::TearDown();
    }
    // Runs the drawing in the toolkit, in a plan view where world units are
    // pixels, with the drawing layer's calls recorded.
    template <class Body>
    void draw(Body body) {
        zuvtest::runInToolkit([&] {
            ASSERT_TRUE(vwAllocViewMatrices());
            featureedittest::planView(800, 600);
            {
                DrawRecorder recorder;
                recorder.ownCanvas();
                body(recorder);
            }
            vwFreeViewMatrices();
        });
    }
    static std::vector<int> colors(const DrawRecorder& r) {
        std::vector<int> out;
        for (const DrawnCall& c : r.only("color")) out.push_back(c.n);
        return out;
    }
    FeatureDisplayOptions savedOptions;
    ObservationDisplayOptions savedObservation;
    int savedBackground = 0;
};

TEST_F(FeatureDisplay, ArcsOfOtherCoveragesAreInactiveAndHiddenArcsAreSkipped) {
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    Coverage* mine = cov();
    currentCoverage = other;
    FeatureArc* grey = arc(node(10, 10), node(100, 10));
    grey->atts.kind = akRiver;
    currentCoverage = mine;
    FeatureArc* river = arc(node(10, 50), node(100, 50), {{50, 60}});
    river->atts.kind = akRiver;
    FeatureArc* hidden = arc(node(10, 90), node(100, 90));
    hidden->shown = 0;
    arc(node(10, 120), node(100, 120));
    draw([&](DrawRecorder& r) {
        BYTE cancel = 9;
        dpDisplayFeatureArcs(&cancel);
        EXPECT_EQ(cancel, 0);
        // The other coverage first, in the inactive colour after its style's;
        // then the current coverage's river and plain arcs.
        EXPECT_EQ(colors(r), (std::vector<int>{15, 2, 15, 1}));
        EXPECT_EQ(r.count("marker"), 1);  // the river's vertex
        for (const DrawnSegment& s : r.segments) EXPECT_NE(s.y0, 600 - 90.0) << "the hidden arc";
        EXPECT_EQ(r.segments.size(), 1u + 2u + 1u);
    });
}

TEST_F(FeatureDisplay, AStreamArcHasOneArrowCentredOnIt) {
    FeatureArc* s = arc(node(100, 100), node(300, 100));
    s->atts.kind = akStream;
    ASSERT_TRUE(feCreateArcAtts(&s->atts, apStream));
    featureDisplayOptions.streamDisplayArrows = 1;
    featureDisplayOptions.streamArrowSize = 16;
    draw([&](DrawRecorder& r) {
        dpDisplayFeatureArcs(nullptr);
        // Six triangles of one head around its tip.
        ASSERT_EQ(r.polygons.size(), 6u);
        const Mpoint2 tip = r.polygons[0][0];
        double bx = 0, by = 0;
        for (const auto& t : r.polygons) bx += t[1].x / 6, by += t[1].y / 6;
        // The head points from begin to end and its middle is the arc's.
        ASSERT_FALSE(r.segments.empty());
        const DrawnSegment& line = r.segments.back();
        EXPECT_EQ((tip.x - bx) > 0, (line.x1 - line.x0) > 0);
        EXPECT_NEAR((tip.x + bx) / 2, (line.x0 + line.x1) / 2, 1.5);
        EXPECT_NEAR((tip.y + by) / 2, (line.y0 + line.y1) / 2, 1.5);
    });
}

TEST_F(FeatureDisplay, ObservationArcsOfTheCurrentCoverageTakeTheirOwnColour) {
    FeatureArc* o = arc(node(10, 10), node(100, 10));
    o->atts.kind = akObservation;
    ASSERT_TRUE(feCreateArcAtts(&o->atts, apObservation));
    *o->atts.observation = 7;
    draw([&](DrawRecorder& r) {
        dpDisplayFeatureArcs(nullptr);
        EXPECT_EQ(colors(r), (std::vector<int>{1, 7}));
    });
}

// Polygons of the current general coverage without attributes: automatic
// colours from 6 (5 is the background) to 19 with pattern 11, then 6 again
// with pattern 12; the universal polygon is never filled.
TEST_F(FeatureDisplay, AutomaticPolygonColoursSkipTheBackground) {
    backgroundColor = 5;
    // Sixteen squares side by side make sixteen polygons.
    std::vector<FeaturePoint*> bottom, top;
    for (int i = 0; i <= 16; ++i) bottom.push_back(node(10 + 20 * i, 10)), top.push_back(node(10 + 20 * i, 30));
    for (int i = 0; i <= 16; ++i) arc(bottom[i], top[i]);
    for (int i = 0; i < 16; ++i) arc(bottom[i], bottom[i + 1]), arc(top[i], top[i + 1]);
    for (FeatureArc* a = cov()->arcs.head; a; a = a->next) a->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    ASSERT_EQ(cov()->polys.count, 17);
    draw([&](DrawRecorder& r) {
        dpDisplayFeaturePolygons(nullptr);
        ASSERT_EQ(r.polygons.size(), 16u);
        // After each polygon's style: its colour and pattern, then the fill.
        std::vector<std::pair<int, int>> fills;
        int color = -1, pattern = -1;
        for (const DrawnCall& c : r.calls) {
            if (c.op == "color") color = c.n;
            if (c.op == "fill") pattern = c.n;
            if (c.op == "polygon") fills.emplace_back(color, pattern);
        }
        for (int i = 0; i < 16; ++i) {
            const int expected = 6 + i % 14;
            EXPECT_EQ(fills[i].first, expected) << i;
            EXPECT_EQ(fills[i].second, i < 14 ? 11 : 12) << i;
        }
    });
}

TEST_F(FeatureDisplay, PolygonColoursByAttributeMaterialAndCoverage) {
    FeaturePoint* a = node(10, 10);
    FeaturePoint* b = node(60, 10);
    FeaturePoint* c = node(60, 60);
    FeaturePoint* d = node(10, 60);
    arc(a, b), arc(b, c), arc(c, d), arc(d, a);
    for (FeatureArc* r = cov()->arcs.head; r; r = r->next) r->selected = 1;
    ASSERT_TRUE(feBuildPolygons());
    FeaturePoly* p = cov()->polys.head->next;
    ASSERT_NE(p, nullptr);
    struct Case {
        int type;
        AttPartMask parts;
        bool material;
        int color, pattern;
    } cases[] = {
        {ctGeneral, apDrain | apGenHead, false, 10, 0},  // general head before drain
        {ct2DMesh, 0, true, 12, 4},                      // the material's
        {ct2DMesh, 0, false, 1, 0},                      // no material: the polygon style's
        {ctMfLocal, 0, false, 1, 0},
    };
    Material material{};
    material.color = 12;
    material.pattern = 4;
    for (const Case& k : cases) {
        cov()->type = k.type;
        feFreeFpolyAtts(&p->atts, kAllAttParts);
        if (k.parts) {
            ASSERT_TRUE(feCreateFpolyAtts(&p->atts, k.parts));
        }
        p->atts.material = k.material ? &material : nullptr;
        draw([&](DrawRecorder& r) {
            dpDisplayFeaturePolygons(nullptr);
            int color = -1, pattern = -1;
            for (const DrawnCall& call : r.calls) {
                if (call.op == "color") color = call.n;
                if (call.op == "fill") pattern = call.n;
                if (call.op == "polygon") break;
            }
            ASSERT_EQ(r.polygons.size(), 1u);
            EXPECT_EQ(color, k.color) << k.type;
            EXPECT_EQ(pattern, k.pattern) << k.type;
        });
    }
    p->atts.material = nullptr;
    feFreeFpolyAtts(&p->atts, kAllAttParts);
}

// Each attribute part draws its symbol over the previous: a river node's
// symbol comes after its specified head symbol; a point whose only part is
// an observation shows only the observation symbol, in its own colour.
TEST_F(FeatureDisplay, PointSymbolsPerPart) {
    FeaturePoint* n = node(50, 50);
    ASSERT_TRUE(feCreateFpointAtts(&n->nodeData->atts, apSpecHead | apRiver));
    FeaturePoint* p = node(80, 50, 'p');
    ASSERT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apObservation));
    p->nodeData->atts.observation->colorIndex = 4;
    dpSetDisplayStyle(&obDisplayOptions.pointSymbols, dsSymbol, 1, 0, 6, 0);
    obDisplayOptions.pointSymbols.display = 1;
    obDisplayOptions.displayTargets = 0;
    draw([&](DrawRecorder& r) {
        dpDisplayFeaturePoint(n, 0);
        EXPECT_EQ(colors(r), (std::vector<int>{9, 15}));
        r.clear();
        dpDisplayFeaturePoint(p, 0);
        EXPECT_EQ(colors(r), (std::vector<int>{4}));
        r.clear();
        dpDisplayFeaturePoint(n, 1);
        EXPECT_EQ(colors(r), (std::vector<int>{2, 2}));
        r.clear();
        featureDisplayOptions.displayPoint = 0;
        dpDisplayFeaturePoint(p, 0);
        EXPECT_TRUE(colors(r).empty());
    });
}

TEST_F(FeatureDisplay, EmptyAndBrokenCoveragesDrawNothingForThem) {
    FeaturePoint* bad = node(NAN, 0);
    FeatureArc* broken = arc(bad, node(10, 10));
    (void)broken;
    draw([&](DrawRecorder& r) {
        dpDisplayFeaturePolygons(nullptr);
        dpDisplayFeatureArcs(nullptr);
        dpDisplayFeaturePoints(nullptr);
        EXPECT_EQ(r.count("line"), 0);
        EXPECT_EQ(r.count("polygon"), 0);
    });
}

}  // namespace
