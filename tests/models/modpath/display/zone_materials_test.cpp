// The cells shown in their zone materials: the sequences of display
// switches that must always end with every cell's own material, and the
// simulation deleted or read again while zones are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../modpath_fixture.h"
#include "data/datasets/material.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modpath/display/zone_legend.h"
#include "data/models/modpath/display/zone_materials.h"
#include "../../../render/geometry/canvas_recorder.h"

namespace zone_materials_test {
namespace {

using mptest::ModpathTest;

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

class ZoneMaterials : public ModpathTest {
protected:
    // Four cells with zone codes 2, 1, 2, 7 and their own materials.
    void SetUp() override {
        ModpathTest::SetUp();
        makeGrid(even(4), even(1), even(1));
        ASSERT_TRUE(mpInitializeModel());
        const int codes[] = {2, 1, 2, 7};
        for (int j = 1; j <= 4; ++j) {
            own_[j - 1].id = 40 + j;
            cell(j)->material = &own_[j - 1];
            particle(1, j, 1)->zoneCode = codes[j - 1];
        }
    }
    void TearDown() override {
        mpRestoreOwnMaterials();
        for (int j = 1; j <= 4; ++j)
            if (cell(j)) cell(j)->material = nullptr;
        mpZoneMaterialsApplied = 0;
        ModpathTest::TearDown();
    }
    static GridCell* cell(int j) { return gdGet3DGridCell(1, j, 1); }
    bool ownMaterials() const {
        for (int j = 1; j <= 4; ++j)
            if (cell(j)->material != &own_[j - 1]) return false;
        return true;
    }
    static std::string zoneNames() {
        std::string out;
        for (int j = 1; j <= 4; ++j) out += std::string(cell(j)->material ? cell(j)->material->name : "-") + " ";
        return out;
    }
    Material own_[4] = {};
};

TEST_F(ZoneMaterials, SwitchSequencesEndWithTheRightMaterials) {
    const struct {
        const char* what;
        std::vector<bool> oks;  // the zone setting at each OK
        bool zonesShown;
    } cases[] = {
        {"on", {true}, true},
        {"on, off", {true, false}, false},
        {"on twice, then off", {true, true, false}, false},
        {"off while never on", {false}, false},
        {"off, on, off, on", {false, true, false, true}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool show : c.oks) {
            gd3DGridDisplayValid = 1;
            mpSetZoneMaterialDisplay(show);
            EXPECT_EQ(gd3DGridDisplayValid, 0);
        }
        if (c.zonesShown) {
            EXPECT_EQ(zoneNames(), "zone_material_2 zone_material_1 zone_material_2 zone_material_7 ");
            EXPECT_EQ(cell(1)->material, cell(3)->material);
        } else {
            EXPECT_TRUE(ownMaterials());
        }
        mpSetZoneMaterialDisplay(false);
        EXPECT_TRUE(ownMaterials());
    }
}

TEST_F(ZoneMaterials, SettingOnAtStartUpStillKeepsTheOwnMaterials) {
    // The setting says zones are shown, but no cell was given one yet: the
    // first OK on must keep the own materials, the next OK off return them.
    mpDisplay.displayZoneCodes = 1;
    mpSetZoneMaterialDisplay(true);
    mpDisplay.displayZoneCodes = 0;
    mpSetZoneMaterialDisplay(false);
    EXPECT_TRUE(ownMaterials());
}

TEST_F(ZoneMaterials, DeleteOrReadAgainWhileShownLeavesNoCellOnAFreedMaterial) {
    for (const char* what : {"delete", "new simulation", "cells reset"}) {
        SCOPED_TRACE(what);
        mpSetZoneMaterialDisplay(true);
        ASSERT_FALSE(ownMaterials());
        if (std::string(what) == "delete") {
            mpDeleteModel();
        } else if (std::string(what) == "new simulation") {
            mpDeleteModel();
            ASSERT_TRUE(mpInitializeModel());
        } else {
            ASSERT_TRUE(mpInitializeModel());
        }
        // Reading each cell's material name would touch freed memory under
        // the address sanitizer if a zone material were still referenced.
        EXPECT_TRUE(ownMaterials());
        for (int j = 1; j <= 4; ++j) EXPECT_GT(cell(j)->material->id, 40);
        EXPECT_EQ(mpZoneMaterialsApplied, 0);
        if (!mpModelDefined) {
            ASSERT_TRUE(mpInitializeModel());
        }
        for (int j = 1; j <= 4; ++j) particle(1, j, 1)->zoneCode = j;
    }
}

TEST_F(ZoneMaterials, LegendListsEachCodeOnceInCellOrderFromTheBottomUp) {
    const MpDisplayOptions saved = mpDisplay;
    mpDisplay.displayZoneCodes = 1;
    mpDisplay.displayZoneLegend = 1;
    mpSetZoneMaterialDisplay(true);
    CanvasRecorder r;
    int y = 500;
    mpDrawZoneLegend(10, &y);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"zonecode 2", "zonecode 1", "zonecode 7", "MODPATH Zones"}));
    // Boxes 24 high from the cursor less 15 upwards, each in its zone
    // material's colour.
    const std::vector<CanvasCall> boxes = r.only("rect");
    ASSERT_EQ(boxes.size(), 3u);
    const int tops[] = {465, 441, 417};
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        EXPECT_EQ(boxes[n].a, 10);
        EXPECT_EQ(boxes[n].b, tops[n]);
        EXPECT_EQ(boxes[n].c, 24);
        EXPECT_EQ(boxes[n].n, 24);
    }
    std::vector<int> fills;
    int colour = -1;
    for (const CanvasCall& c : r.calls) {
        if (c.op == "color") colour = c.n;
        if (c.op == "rect") fills.push_back(colour);
    }
    std::uint8_t created = 0;
    EXPECT_EQ(fills, (std::vector<int>{mlGetZoneMaterial(2, &created)->color, mlGetZoneMaterial(1, &created)->color,
                                       mlGetZoneMaterial(7, &created)->color}));
    EXPECT_LT(y, 485 - 3 * 24);
    mpDisplay = saved;
}

TEST_F(ZoneMaterials, LegendOnlyWhileZonesAreShown) {
    const MpDisplayOptions saved = mpDisplay;
    const struct {
        const char* what;
        bool legend, codes, model, shown;
    } cases[] = {
        {"legend and codes", true, true, true, true},
        {"legend without codes", true, false, true, false},
        {"codes without legend", false, true, true, false},
        {"no simulation", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mpDisplay.displayZoneLegend = c.legend;
        mpDisplay.displayZoneCodes = c.codes;
        mpModelDefined = c.model;
        EXPECT_EQ(mpZoneLegendShown(), c.shown);
        CanvasRecorder r;
        int y = 500;
        mpDrawZoneLegend(10, &y);
        // The drawing itself asks only for a simulation and zone codes.
        EXPECT_EQ(r.texts.empty(), !(c.codes && c.model));
    }
    mpModelDefined = 1;
    mpDisplay = saved;
}

}  // namespace
}  // namespace zone_materials_test
