// The "Map Symbols" legend of the current coverage: which rows it lists and
// in what order, what it ignores (switched-off classes, the universal
// polygon, a hidden coverage), the colour of its frames and texts, and the
// cursor it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../render/geometry/canvas_recorder.h"
#include "../coverage/map_fixture.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/feature_display_options.h"
#include "ui/map/legend/map_legend.h"
#include "toolkit/drawing/draw.h"

namespace {

// The using lines put the map helpers in the public part, since the case functions get the fixture
// by reference and are not its members.
class MapLegend : public maptest::MapTest {
public:
    using MapTest::arc;
    using MapTest::node;
    using MapTest::polygon;
    // The display options and the background are globals. They are saved here and put back in
    // TearDown, so a switch turned off by one test does not reach the next.
    void SetUp() override {
        MapTest::SetUp();
        savedOptions = featureDisplayOptions;
        savedBackground = backgroundColor;
        featureDisplayOptions.displayPoly = 1;
    }
    void TearDown() override {
        featureDisplayOptions = savedOptions;
        backgroundColor = savedBackground;
        MapTest::TearDown();
    }
    // Every call makes two new end nodes at height y, so calls with different heights give arcs
    // that do not touch.
    FeatureArc* arcOfKind(double y, int kind) {
        FeatureArc* a = arc(node(0, y), node(10, y));
        feChangeArcAttsType(a, kind);
        feCreateArcAtts(&a->atts, feArcKindPart(kind));
        return a;
    }
    FeaturePoint* pointWith(AttPartMask parts) {
        FeaturePoint* p = node(50, 50, 'p');
        feCreateFpointAtts(&p->nodeData->atts, parts);
        return p;
    }
    // The legend's texts, top row first, and the cursor it leaves.
    std::vector<std::string> draw(int* y) {
        // The recorder lives only for this call, so its calls are copied to the fixture for the
        // checks that need positions and colours.
        CanvasRecorder r;
        feDrawMapSymbolLegend(40, y);
        calls = r.calls;
        return r.texts;
    }
    FeatureDisplayOptions savedOptions;
    std::int32_t savedBackground = 0;
    std::vector<CanvasCall> calls;
};

using Texts = std::vector<std::string>;

// Besides the texts, the places of the rows and the cursor are checked. The build functions are
// plain function pointers and can capture nothing, which is why the fixture is handed to them.
TEST_F(MapLegend, RowsFollowTheObjectsShownInTheirOrder) {
    const struct {
        const char* what;
        void (*build)(MapLegend&);
        Texts texts;
    } cases[] = {
        // An arc's end nodes carry its kind's part: with the Nodes switch
        // off only the arc row is left.
        {"stream arcs alone, nodes switched off",
         [](MapLegend& t) {
             featureDisplayOptions.displayNode = 0;
             t.arcOfKind(0, akStream);
         },
         {"Stream", "Map Symbols"}},
        {"a stream arc and its nodes", [](MapLegend& t) { t.arcOfKind(0, akStream); },
         {"Stream", "Stream", "Map Symbols"}},
        {"a point with a specified head and a well counts as specified head",
         [](MapLegend& t) { t.pointWith(apSpecHead | apWell); }, {"Specified Head", "Map Symbols"}},
        {"points first from the refinement down, then arcs, then polygons",
         [](MapLegend& t) {
             t.pointWith(apRefine);
             t.pointWith(apRiver);
             t.arcOfKind(0, akDrain);
             t.arcOfKind(5, akBarrier);
             // The loop has no attributes and adds no row; it is there only to give the polygon
             // with the general head a boundary.
             FeaturePoint* a = t.node(100, 0);
             FeatureArc* loop = t.arc(a, a, {{110, 0}, {110, 10}});
             FeaturePoly* p = t.polygon();
             maptest::MapTest::ring(p, {{loop, 0}}, false);
             feCreateFpolyAtts(&p->atts, apGenHead);
         },
         {"Refine", "Barrier", "River", "Drain", "Barrier", "Drain", "General Head", "Map Symbols"}},
        {"arcs switched off are ignored",
         [](MapLegend& t) {
             featureDisplayOptions.displayArc = 0;
             featureDisplayOptions.displayNode = 0;
             t.arcOfKind(0, akRiver);
             t.pointWith(apWell);
         },
         {"Well", "Map Symbols"}},
        {"the universal polygon never counts",
         [](MapLegend&) { feCreateFpolyAtts(&currentCoverage->polys.head->atts, apDrain); }, {}},
        {"objects without attributes", [](MapLegend& t) { t.arc(t.node(0, 0), t.node(5, 5)); }, {}},
        {"a hidden coverage",
         [](MapLegend& t) {
             t.pointWith(apWell);
             currentCoverage->shown = 0;
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Running both by hand gives each case a new map and the saved display options. The
        // closing TearDown of the last case is the test framework's own.
        TearDown();
        SetUp();
        c.build(*this);
        int y = 500;
        EXPECT_EQ(draw(&y), c.texts);
        // The last text is the title. A legend without rows has no title either, so the result is
        // -1: nothing is drawn and the cursor stays at 500.
        const int rows = static_cast<int>(c.texts.size()) - 1;
        if (rows < 0) {
            EXPECT_EQ(y, 500);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        // Rows 24 apart from 15 below the cursor; the title after them.
        const std::vector<CanvasCall> texts = [&] {
            std::vector<CanvasCall> out;
            for (const CanvasCall& k : calls)
                if (k.op == "text") out.push_back(k);
            return out;
        }();
        // The first row is at 500 - 15 = 485 and the second at 461, with the text 29 to the right
        // of the legend's left edge at 40. The title goes back to that edge, one step below the
        // last row.
        for (int k = 0; k < rows; ++k) {
            EXPECT_EQ(texts[k].a, 69);
            EXPECT_EQ(texts[k].b, 485 - 24 * k);
        }
        EXPECT_EQ(texts[rows].a, 40);
        EXPECT_EQ(texts[rows].b, 485 - 24 * rows);
        EXPECT_LT(y, 485 - 24 * rows);
        // The polygon was joined to its arc by hand, so both ends of that link are cleared before
        // the map is taken down.
        for (FeaturePoly* p = currentCoverage->polys.head; p; p = p->next) {
            for (FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
                for (PolygonSide& s : a->sides) s = {nullptr, nullptr, kSideUnused, nullptr};
            p->outer = nullptr;
        }
    }
}

// The frame of a point row is drawn first, in colour 0 on a background of
// palette entry 1 and in colour 1 otherwise.
TEST_F(MapLegend, FramesAndTextsContrastWithTheBackground) {
    pointWith(apWell);
    for (int background : {1, 3}) {
        backgroundColor = background;
        int y = 300;
        draw(&y);
        ASSERT_FALSE(calls.empty());
        // The very first recorded call must be the frame's colour. The same point serves both
        // backgrounds, so only the background can change the result.
        ASSERT_EQ(calls.front().op, "color");
        EXPECT_EQ(calls.front().n, background == 1 ? 0 : 1) << "background " << background;
    }
}

}  // namespace
