// The MODPATH Display Options dialog from the menu: the legend check box
// following the zone codes, what OK does to the cells' materials (also when
// the setting said zone codes were on before any cell had its zone), and
// Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "ui/models/modpath/display/display_options_dialog.h"
#include "data/models/modpath/display/zone_materials.h"
#include "data/models/modpath/modpath_options.h"
#include "platform/window/window.h"
#include "program_fixture.h"
#include "support/dialog_driver.h"
#include "toolkit/toolkit.h"

namespace display_options_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

constexpr int kDialog = kMpDisplayOptionsDialog;

bool on(int id) { return IsWindowEnabled(zuvtest::dialogItem(kDialog, id)) != 0; }

class DisplayOptionsTest : public mptest::ModpathProgramTest {
protected:
    void SetUp() override {
        ModpathProgramTest::SetUp();
        saved_ = mpDisplay;
    }
    void TearDown() override {
        mpRestoreOwnMaterials();
        clearOwn();
        mpDisplay = saved_;
        ModpathProgramTest::TearDown();
    }
    // Every cell of the model's grid gets an own material.
    void giveOwn() {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        own_.assign(static_cast<std::size_t>(cells), Material{});
        for (int n = 0; n < cells; ++n) {
            own_[n].id = 100 + n;
            gd3DGrid.cells[n]->material = &own_[n];
            gd3DGrid.cells[n]->modelData->particleValues->zoneCode = 1 + n % 3;
        }
    }
    void clearOwn() {
        int cells = 0, nodes = 0;
        if (gd3DGrid.cells) gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        for (int n = 0; n < cells && n < static_cast<int>(own_.size()); ++n) gd3DGrid.cells[n]->material = nullptr;
        own_.clear();
    }
    bool ownMaterials() const {
        for (std::size_t n = 0; n < own_.size(); ++n)
            if (gd3DGrid.cells[n]->material != &own_[n]) return false;
        return true;
    }
    bool zoneMaterials() const {
        for (std::size_t n = 0; n < own_.size(); ++n) {
            const Material* m = gd3DGrid.cells[n]->material;
            if (!m || m->id != gd3DGrid.cells[n]->modelData->particleValues->zoneCode ||
                std::string(m->name).rfind("zone_material_", 0) != 0)
                return false;
        }
        return true;
    }
    // Opens the dialog from the menu, runs the steps, and reports what the
    // legend check box's state was on opening.
    void run(std::vector<std::function<void()>> steps) {
        std::vector<std::function<bool()>> script;
        for (std::size_t n = 0; n < steps.size(); ++n) {
            auto s = steps[n];
            if (n == 0)
                script.push_back(zuvtest::whenShown(kDialog, s));
            else
                script.push_back([s] {
                    s();
                    return true;
                });
        }
        zuvtest::IdleScript idle(std::move(script));
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kMpMenuPopup, 7);
        EXPECT_TRUE(idle.finished());
    }
    MpDisplayOptions saved_;
    std::vector<Material> own_;
};

TEST_F(DisplayOptionsTest, OkSwapsMaterialsAndTheLegendFollowsZoneCodes) {
    inProgram([&] {
        makeModel(1);
        giveOwn();
        mpDisplay.displayZoneCodes = 0;
        std::vector<std::string> legend;
        const auto see = [&] { legend.push_back(on(18) ? "1" : "0"); };
        run({[&] {
                 see();
                 zuvtest::toggleCheck(kDialog, 17);
             },
             [&] {
                 see();
                 zuvtest::clickItem(kDialog, 1);
             }});
        EXPECT_EQ(legend, (std::vector<std::string>{"0", "1"}));
        EXPECT_EQ(mpDisplay.displayZoneCodes, 1);
        EXPECT_TRUE(zoneMaterials());
        // OK again with zones on, then off: the own materials come back.
        run({[&] { zuvtest::clickItem(kDialog, 1); }});
        EXPECT_TRUE(zoneMaterials());
        run({[&] {
            zuvtest::toggleCheck(kDialog, 17);
            zuvtest::clickItem(kDialog, 1);
        }});
        EXPECT_EQ(mpDisplay.displayZoneCodes, 0);
        EXPECT_TRUE(ownMaterials());
    });
}

TEST_F(DisplayOptionsTest, SettingOnAtStartUpThenOkOnAndOffGivesOwnMaterialsBack) {
    inProgram([&] {
        makeModel(1);
        giveOwn();
        mpDisplay.displayZoneCodes = 1;  // as read from the settings file
        run({[&] { zuvtest::clickItem(kDialog, 1); }});
        EXPECT_TRUE(zoneMaterials());
        run({[&] {
            zuvtest::toggleCheck(kDialog, 17);
            zuvtest::clickItem(kDialog, 1);
        }});
        EXPECT_TRUE(ownMaterials());
    });
}

TEST_F(DisplayOptionsTest, CancelKeepsSettingsAndMaterials) {
    inProgram([&] {
        makeModel(1);
        giveOwn();
        mpDisplay.displayZoneCodes = 0;
        mpDisplay.layerContourValue = 2;
        run({[&] {
            zuvtest::toggleCheck(kDialog, 17);
            zuvtest::chooseRadio(kDialog, 36, 39, 39);
            zuvtest::clickItem(kDialog, 2);
        }});
        EXPECT_EQ(mpDisplay.displayZoneCodes, 0);
        EXPECT_EQ(mpDisplay.layerContourValue, 2);
        EXPECT_TRUE(ownMaterials());
    });
}

TEST_F(DisplayOptionsTest, ResizeLayerThicknessTakesTheLayerData) {
    const double origin = gd3DGrid.originZ;
    inProgram([&] {
        makeModel(1);  // IGRID 1, layer 1's bottom 20.125, thicknesses 10, 9.5, 10.25
        run({[&] { zuvtest::clickItem(kDialog, 40); }, [&] { zuvtest::clickItem(kDialog, 2); }});
        // Boundaries 30.125, 20.125, 10.625, 0.375 from the top.
        EXPECT_DOUBLE_EQ(gd3DGrid.originZ, 0.375);
        EXPECT_EQ(std::vector<double>(gd3DGrid.coordZ, gd3DGrid.coordZ + 4),
                  (std::vector<double>{0.0, 10.25, 19.75, 29.75}));
        EXPECT_DOUBLE_EQ(gd3DGrid.lengthZ, 29.75);
    });
    gd3DGrid.originZ = origin;
}

TEST_F(DisplayOptionsTest, AsDrawn) {
    inProgram([&] {
        makeModel(1);
        for (const int zones : {0, 1}) {
            SCOPED_TRACE(zones);
            mpDisplay.displayZoneCodes = static_cast<BYTE>(zones);
            std::string png;
            bool legend = false;
            run({[&] {
                png = zuvtest::savePng(tkGetWindowHandle(kDialog), "modpath-display-options");
                legend = on(18);
                zuvtest::clickItem(kDialog, 2);
            }});
            // The picture was taken of the dialog as opened: the legend choice
            // offered only while zone codes are shown; Cancel keeps the setting.
            EXPECT_FALSE(png.empty());
            EXPECT_EQ(legend, zones == 1);
            EXPECT_EQ(mpDisplay.displayZoneCodes, zones);
        }
    });
}

}  // namespace
}  // namespace display_options_dialog_test
