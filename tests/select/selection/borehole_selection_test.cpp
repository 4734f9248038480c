// Picking borehole contacts, regions and whole boreholes from the screen
// points of their last drawing, and the similar-region selection.
#include <gtest/gtest.h>

#include <vector>

#include "data/datasets/material.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/select/selection/borehole_selection.h"
#include "selection_fixture.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

using seltest::SelectionTest;

struct Layer {
    double z;
    Material* material;
};

class BoreholePicking : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        vwView.alpha = 90.0;
        currentModule = MODULE_BOREHOLE;
    }
    void TearDown() override {
        bhDeleteAllBoreholes();
        vwView.alpha = 90.0;
        SelectionTest::TearDown();
    }

    // A hole at screen column sx, its contacts from the top down at the
    // depths given (screen y = 1000 - z), each drawn w pixels wide.
    Borehole* hole(int sx, const std::vector<Layer>& layers, int w = 20) {
        Borehole* b = nullptr;
        EXPECT_TRUE(bhNewBorehole(&boreholeList, &b));
        BoreholeContact* above = nullptr;
        for (const Layer& l : layers) {
            BoreholeContact* c = nullptr;
            EXPECT_TRUE(bhNewInterface(&c, b));
            c->x = sx;
            // World y = z: the fixture's plan view shows the hole as a
            // column, like a side view would.
            c->y = l.z;
            c->z = l.z;
            c->screenX = sx;
            c->screenY = static_cast<int>(1000 - l.z);
            c->drawWidth = w;
            c->material = l.material;
            c->prev = above;
            if (above)
                above->next = c;
            else
                b->contacts = c;
            above = c;
        }
        if (b->contacts) {
            b->topPoint = Mpoint3{b->contacts->x, b->contacts->y, b->contacts->z};
            b->bottomPoint = Mpoint3{above->x, above->y, above->z};
        }
        return b;
    }
    static BoreholeContact* contact(Borehole* b, int index) {
        BoreholeContact* c = b->contacts;
        while (c && index-- > 0) c = c->next;
        return c;
    }
    Material sand_{}, clay_{}, silt_{};
};

}  // namespace

// The contact click reaches 10 pixels beyond the contact's symbol box and
// not 11; the box is the disc seen from the view's elevation, so in a side
// view it has no height and only the margin is left above and below.
TEST_F(BoreholePicking, ContactClickReachesTenPixelsBeyondItsBox) {
    struct Case {
        double alpha;
        int px, py;
        bool hit;
    };
    const std::vector<Case> cases = {
        {90, 520, 500, true},  {90, 521, 500, false}, {90, 500, 480, true}, {90, 500, 479, false},
        {90, 500, 520, true},  {90, 500, 521, false}, {0, 500, 510, true},  {0, 500, 511, false},
        {0, 500, 490, true},   {0, 500, 489, false},  {0, 480, 500, true},  {0, 479, 500, false},
    };
    Borehole* b = hole(500, {{500, &sand_}, {300, &clay_}});
    for (const Case& c : cases) {
        vwView.alpha = c.alpha;
        seClearSelectedInterfaces(0);
        EXPECT_EQ(seClickSelectInterface(c.px, c.py), c.hit) << c.alpha << " " << c.px << "," << c.py;
        EXPECT_EQ(seSelectedInterfaces.count, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_EQ(seSelectedInterfaces.first->item, b->contacts);
        }
    }
    // A second click on the same contact toggles it off.
    seClearSelectedInterfaces(0);
    EXPECT_TRUE(seClickSelectInterface(500, 500));
    EXPECT_TRUE(seClickSelectInterface(500, 500));
    EXPECT_EQ(seSelectedInterfaces.count, 0);
}

// Two contacts equally far from the click: the first in borehole and
// contact order is taken.
TEST_F(BoreholePicking, EqualDistanceTakesTheFirstContact) {
    Borehole* left = hole(490, {{500, &sand_}});
    hole(510, {{500, &sand_}});
    EXPECT_TRUE(seClickSelectInterface(500, 500));
    EXPECT_EQ(items(seSelectedInterfaces), std::vector<void*>{left->contacts});
}

// Regions and boreholes are found through their boxes; a hole without
// contacts has no place on the screen and is passed over.
TEST_F(BoreholePicking, RegionAndBoreholeClicksAndHolesWithoutContacts) {
    hole(100, {});
    Borehole* b = hole(500, {{800, &sand_}, {600, &clay_}, {200, &silt_}});
    EXPECT_TRUE(seClickSelectBhRegion(505, 700));
    EXPECT_EQ(items(seSelectedBhRegions), std::vector<void*>{contact(b, 1)});
    EXPECT_FALSE(seClickSelectBhRegion(100, 700));
    EXPECT_TRUE(seClickSelectBorehole(495, 500));
    EXPECT_EQ(items(seSelectedBoreholes), std::vector<void*>{b->contacts});
    EXPECT_FALSE(seClickSelectBorehole(100, 500));
    seClearSelectedBoreholes(&seSelectedBoreholes, 0);
    seSelectAllBoreholes();
    EXPECT_EQ(items(seSelectedBoreholes), std::vector<void*>{b->contacts});
    seSelectAllBhRegions();
    // The region clicked before keeps its place at the head.
    EXPECT_EQ(items(seSelectedBhRegions), (std::vector<void*>{contact(b, 1), contact(b, 0)}));
}

// The similar region is the same material at the same occurrence from the
// top: quietly, a hole without one is skipped and an already selected one
// is unselected; loudly the first hole without one stops with the warning.
TEST_F(BoreholePicking, SimilarRegionsQuietAndLoud) {
    Borehole* a = hole(100, {{900, &sand_}, {800, &clay_}, {700, &sand_}, {600, &silt_}});
    Borehole* b = hole(200, {{900, &clay_}, {850, &sand_}, {750, &sand_}, {650, &clay_}});
    Borehole* c = hole(300, {{900, &sand_}, {800, &clay_}});
    Borehole* d = hole(400, {{900, &sand_}, {800, &sand_}, {700, &sand_}, {600, &clay_}});
    seInsertBhRegionIntoSelectedBhRegions(contact(a, 2), 0);
    seInsertBhRegionIntoSelectedBhRegions(contact(d, 1), 0);
    EXPECT_TRUE(seSelectSimilarBhRegions(1));
    EXPECT_EQ(items(seSelectedBhRegions), (std::vector<void*>{contact(a, 2), contact(b, 2)}));
    EXPECT_TRUE(seltest::messages().empty());
    EXPECT_EQ(contact(c, 0)->material, &sand_);

    seClearSelectedBhRegions(0);
    seInsertBhRegionIntoSelectedBhRegions(contact(a, 2), 0);
    EXPECT_FALSE(seSelectSimilarBhRegions(0));
    EXPECT_EQ(items(seSelectedBhRegions), (std::vector<void*>{contact(a, 2), contact(b, 2)}));
    EXPECT_EQ(seltest::messages(),
              std::vector<std::string>{"There must be a similar borehole region on every borehole in order to mesh."});
}

// A polygon takes a region only when both its contacts lie strictly
// inside; one around the middle of a long region takes nothing; a borehole
// needs its first and last contacts inside.
TEST_F(BoreholePicking, PolygonsNeedBothEndsInside) {
    hole(100, {});
    Borehole* b = hole(500, {{900, &sand_}, {850, &clay_}, {200, &silt_}});
    // Screen rectangles as 1-based polygons (index 0 unused).
    auto polygon = [](int top, int left, int bottom, int right) {
        return new InputPoint[5]{{0, 0}, {left, top}, {right, top}, {right, bottom}, {left, bottom}};
    };
    sePolySelectBhRegions(polygon(400, 450, 600, 550), 4);
    EXPECT_TRUE(items(seSelectedBhRegions).empty());
    sePolySelectBhRegions(polygon(50, 450, 160, 550), 4);
    EXPECT_EQ(items(seSelectedBhRegions), std::vector<void*>{b->contacts});
    sePolySelectInterfaces(polygon(50, 450, 160, 550), 4);
    EXPECT_EQ(items(seSelectedInterfaces), (std::vector<void*>{b->contacts, b->contacts->next}));
    sePolySelectBoreholes(polygon(50, 450, 700, 550), 4);
    EXPECT_TRUE(items(seSelectedBoreholes).empty());
    sePolySelectBoreholes(polygon(50, 450, 900, 550), 4);
    EXPECT_EQ(items(seSelectedBoreholes), std::vector<void*>{b->contacts});
}
