// Sections through solids: a box cut along a line, a diagonal and a bent
// line, against areas and corners worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "data/datasets/material.h"
#include "ui/geology/sections/section_cut.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "foundation/trilist.h"
#include "solid_fixture.h"

namespace {

// The fixture owns the cutting quads in `quads`. Sections and solids live in global lists, so
// TearDown empties all three and no test starts with what another left.
class SectionCut : public testing::Test {
  protected:
    void TearDown() override {
        // The loop takes each pointer by reference because soFreeTriList wants the address of the
        // pointer itself.
        for (TriList*& q : quads) soFreeTriList(&q);
        xsDeleteAllXSections();
        soDeleteAllSolids();
    }
    // Quads of a plan polyline, from z 20 down to -10.
    void polyline(const std::vector<std::array<double, 2>>& points) {
        // Writing i + 1 < size() rather than i < size() - 1 keeps an empty polyline from wrapping
        // the unsigned size. Three points give two quads, one per segment.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const auto &a = points[i], &b = points[i + 1];
            // The corners run round the rim: along the top from a to b, then back along the
            // bottom. The height of 30 overshoots every box here at both ends, so the solid and
            // not the quad sets the depth of a cut.
            const Mpoint3 c[4] = {{a[0], a[1], 20}, {b[0], b[1], 20}, {b[0], b[1], -10}, {a[0], a[1], -10}};
            quads.push_back(xsiMakeQuadFromCorners(c));
        }
    }
    Solid* box(double x0, double y0, double z0, double x1, double y1, double z1) {
        Solid* s = soNewSolid();
        soFinishSolid(s, solidtest::box(x0, y0, z0, x1, y1, z1));
        return s;
    }
    std::vector<TriList*> quads;
};

std::vector<double> layerAreas(const XSection* x) {
    std::vector<double> areas;
    for (const XSectionLayer* l = x->layers; l; l = l->next) areas.push_back(soComputeSurfaceArea(l->trilist));
    return areas;
}

TEST_F(SectionCut, BoxAlongALineADiagonalAndABentLine) {
    Solid* s = box(0, 0, 0, 10, 10, 10);
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> line;
        std::vector<double> areas;  // newest layer first
    };
    const std::vector<Case> cases = {
        {"y = 5", {{-5, 5}, {15, 5}}, {100}},
        {"diagonal", {{-2, -2}, {12, 12}}, {100 * std::sqrt(2.0)}},
        {"bent", {{-5, 5}, {5, 5}, {5, 15}}, {50, 50}},
        {"missing", {{-5, 20}, {15, 20}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        polyline(c.line);
        XSection* x = xsiCutSolids(quads);
        // The quads go before the section is read, so its layers must not depend on the lists they
        // were cut from.
        for (TriList*& q : quads) soFreeTriList(&q);
        quads.clear();
        // A line that misses gives a null result and also leaves no empty section in the global
        // list.
        if (c.areas.empty()) {
            EXPECT_EQ(x, nullptr);
            EXPECT_EQ(xsectionCount, 0);
            continue;
        }
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->kind, 0);
        const std::vector<double> areas = layerAreas(x);
        ASSERT_EQ(areas.size(), c.areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-9);
        for (const XSectionLayer* l = x->layers; l; l = l->next) {
            EXPECT_EQ(l->material, s->material);
            // The quads reach from z 20 to -10, so bounds of 0 and 10 show that they were trimmed
            // to the box.
            EXPECT_NEAR(l->trilist->bmin[2], 0, 1e-12);
            EXPECT_NEAR(l->trilist->bmax[2], 10, 1e-12);
        }
        // Each case starts with an empty section list, which the count of 0 in the missing case
        // relies on.
        xsDeleteAllXSections();
    }
}

TEST_F(SectionCut, HiddenSolidsAreNotCutAndTwoSolidsGiveTwoLayers) {
    box(0, 0, 0, 10, 10, 10);
    box(20, 0, 0, 30, 10, 5);
    box(40, 0, 0, 50, 10, 5)->visible = 0;
    // The line crosses all three boxes, so only the visible flag can keep the third out of the
    // result.
    polyline({{-5, 5}, {55, 5}});
    XSection* x = xsiCutSolids(quads);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(layerAreas(x).size(), 2u);
    // The first layer made (the newest solid seen first) sets the centre.
    EXPECT_NEAR(x->centre[1], 5, 1e-12);
}

}  // namespace

#include "ui/geology/sections/section_commands.h"

namespace {

TEST_F(SectionCut, TheSceneWalksThePartsOfVisibleSectionsInOrder) {
    XSection* older = xsNewXSection();
    XSection* hidden = xsNewXSection();
    XSection* newer = xsNewXSection();
    hidden->visible = 0;
    newer->kind = 2;
    std::vector<TriList*> expected;
    for (XSection* x : {older, hidden, newer})
        for (int k = 0; k < 2; ++k) {
            // xsNewXLayer takes the old head and its result becomes the new one, so the layer made
            // last is the first of its section.
            x->layers = xsNewXLayer(x->layers);
            x->layers->trilist = soInitTriList();
        }
    // The expected order is the newest section first and, within it, the newest layer first. The
    // hidden section adds nothing and takes up no index.
    for (XSection* x : {newer, older})
        for (XSectionLayer* l = x->layers; l; l = l->next) expected.push_back(l->trilist);
    // The second pass starts again at index 0 and must give the same parts, so nothing remembered
    // from the first walk may leak into it.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<TriList*> seen;
        std::vector<double> angles;
        TriList* list = nullptr;
        int color = 0;
        double angle = -1;
        ContourLabel** labels = nullptr;
        for (int i = 0; xsNextCrossSectionPart(i, &list, &color, &angle, &labels); ++i) {
            seen.push_back(list);
            angles.push_back(angle);
            EXPECT_NE(labels, nullptr);
        }
        EXPECT_EQ(seen, expected);
        // The first two parts belong to the newer section, of kind 2, and carry 1. The two of the
        // older section, whose kind was not set here, carry 0.
        EXPECT_EQ(angles, (std::vector<double>{1, 1, 0, 0}));
    }
    TriList* list = nullptr;
    int color = 0;
    double angle = 0;
    ContourLabel** labels = nullptr;
    // Index 3 is asked for straight after a finished walk, without 0 to 2 before it, so the lookup
    // must also work out of sequence.
    ASSERT_TRUE(xsNextCrossSectionPart(3, &list, &color, &angle, &labels));
    EXPECT_EQ(list, expected[3]);
}

}  // namespace
