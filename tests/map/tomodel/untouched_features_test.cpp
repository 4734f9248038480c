// Feature objects with attributes that touch no cell of the grid (drawn a
// hair beside it, or in layers it does not have): the conversion ends with
// one warning that says what to do and names each of them with how far off
// the grid it lies or which layers it asks for, and features inside are
// not named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "work/map/tomodel/tomodel_convert.h"
#include "support/message_log.h"
#include "tomodel_fixture.h"

namespace untouched_features_test {
namespace {

using tomodeltest::Ring;
using tomodeltest::ToModelTest;

Ring box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

class UntouchedFeatures : public ToModelTest {
protected:
    // A specified-head arc along x = at from y 1 to 9, its nodes at heads.
    FeatureArc* headArc(double at, int layer = 1) {
        FeaturePoint* a = node(at, 1.0);
        FeaturePoint* b = node(at, 9.0);
        for (FeaturePoint* p : {a, b}) {
            EXPECT_TRUE(feCreateFpointAtts(&p->nodeData->atts, apSpecHead));
            p->nodeData->atts.specHead->head = 10.0;
        }
        FeatureArc* line = arc(a, b);
        EXPECT_TRUE(feCreateArcAtts(&line->atts, apSpecHead));
        line->atts.beginLayer = line->atts.endLayer = layer;
        return line;
    }
    static std::vector<std::string> warnings(const zuvtest::MessageLog& log) {
        std::vector<std::string> out;
        for (const auto& [kind, text] : log.all())
            if (text.find("touch no cell") != std::string::npos) out.push_back(text);
        return out;
    }
};

// The grid spans 0..10 each way and three layers.
TEST_F(UntouchedFeatures, MapToModflowNamesEachInOneWarning) {
    makeModel();
    std::snprintf(cov()->name, sizeof cov()->name, "%s", "boundary");
    FeatureArc* outside = headArc(-0.13);    // 0.13 beside the west edge
    headArc(0.5);                            // inside: converted, not named
    FeatureArc* deep = headArc(5.5, 7);      // a layer the grid lacks
    FeaturePoint* well = point(12.0, 5.0, apWell);
    point(5.5, 5.5, apWell);
    FeaturePoly* field = shape(box(20, 20, 30, 30));
    ASSERT_TRUE(feCreateFpolyAtts(&field->atts, ppRecharge));
    field->atts.beginLayer = field->atts.endLayer = 1;
    zuvtest::MessageLog log;
    ASSERT_TRUE(convert());
    EXPECT_EQ(warnings(log),
              std::vector<std::string>{"Nothing was written for these feature objects: they touch no cell of the "
                                       "grid. Move them onto it or into its layers, or enlarge the grid: coverage "
                                       "\"boundary\" point " +
                                       std::to_string(well->nodeData->id) + " (2 off the grid), arcs " +
                                       std::to_string(outside->id) + " (0.13 off the grid), " +
                                       std::to_string(deep->id) + " (layer 7; the grid has 3), polygon " +
                                       std::to_string(field->id) + " (14.1 off the grid)."});
    // The arc inside fixed its heads; the one beside the grid nothing.
    EXPECT_EQ(flow(1, 5, 1).ibound, -1);
    EXPECT_EQ(flow(2, 5, 1).ibound, 1);
}

// Everything inside: no warning at all. Map -> MODPATH names a polygon of
// layer properties beside the grid.
TEST_F(UntouchedFeatures, OtherModelsAndNothingToName) {
    {
        makeModel();
        headArc(0.5);
        zuvtest::MessageLog log;
        ASSERT_TRUE(convert());
        EXPECT_TRUE(warnings(log).empty());
    }
    TearDown();
    SetUp();
    {
        makeModel();
        FeaturePoly* beside = shape(box(10.5, 0, 12, 10));
        ASSERT_TRUE(feCreateFpolyAtts(&beside->atts, ppMatProps));
        beside->atts.beginLayer = 1, beside->atts.endLayer = 3;
        zuvtest::MessageLog log;
        ASSERT_TRUE(feMapToMODFLOWCoverages(false, 1));
        ASSERT_EQ(warnings(log).size(), 1u);
        EXPECT_NE(warnings(log)[0].find("polygon " + std::to_string(beside->id)), std::string::npos);
    }
}

// More than a dozen: the first twelve named, the rest counted.
TEST_F(UntouchedFeatures, AFewAreNamedAndTheRestCounted) {
    tomodel::UntouchedFeatures list;
    Coverage c{};
    std::snprintf(c.name, sizeof c.name, "%s", "wells");
    std::vector<FeaturePoly> polygons(15);
    for (int k = 0; k < 15; ++k) {
        polygons[static_cast<std::size_t>(k)].id = k + 1;
        list.polygon(&c, &polygons[static_cast<std::size_t>(k)]);
    }
    list.polygon(&c, &polygons[0]);  // met twice: named once
    EXPECT_EQ(list.text(),
              "Nothing was written for these feature objects: they touch no cell of the grid. Move them onto it or "
              "into its layers, or enlarge the grid: coverage \"wells\" polygons 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
              "12; and 3 more.");
}

}  // namespace
}  // namespace untouched_features_test
