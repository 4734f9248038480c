// The advection, dispersion and chemical reaction package dialogs reached
// from the MT3D/RT3D menu of the program on an MT3D model with every
// optional package switched on.
#include <gtest/gtest.h>

#include "app/shell.h"
#include "app/shell_services.h"
#include "datasets/material.h"
#include "models/mt3d/mt3d_menu.h"
#include "render/view/view.h"
#include "support/frame_runner.h"
#include "support/message_log.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

void gsiDo3DGridMenu(BYTE* quit, int menu, int item);

namespace {

using zuvtest::clickItem;
using zuvtest::whenShown;

constexpr int kMtMenu = 8, kAdvection = 172, kParticles = 174, kDispersion = 175, kReaction = 179,
              kLayerArray = 116;

class TransportPackageMenuTest : public mtdialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        mlMaterialList = mlInitializeMaterialList();
        model(0, 2, 2, 2);
        mtTrnop.advection = mtTrnop.dispersion = mtTrnop.reaction = 1;
        mtInitializeTrnopPackages();
    }
    void TearDown() override {
        DialogTest::TearDown();
        mlDeleteMaterialList();
    }
    // Picks item of the MT3D/RT3D menu with the steps playing the user.
    void pick(int item, std::vector<std::function<bool()>> steps) {
        zuvtest::runWithFrame([&] {
            currentMenuIndex = 7;
            gsLoadModuleMenu(7);
            vwAllocViewMatrices();
            vwBuildViewMatrix();
            mtUpdateMenu();
            EXPECT_TRUE(gsMenuItemEnabled(kMtMenu, item)) << item;
            zuvtest::IdleScript script(std::move(steps));
            BYTE quit = 0;
            gsiDo3DGridMenu(&quit, kMtMenu, item);
            EXPECT_TRUE(script.finished());
            vwFreeViewMatrices();
        });
    }
};

TEST_F(TransportPackageMenuTest, EachPackageItemOpensItsDialog) {
    std::string png, label;
    std::vector<std::string> pngs;
    auto picture = [&pngs](int n, const char* name) {
        return whenShown(n, [&pngs, n, name] { pngs.push_back(zuvtest::savePng(tkGetWindowHandle(n), name)); });
    };
    pick(13, {picture(kAdvection, "mt3d-advection"),
              whenShown(kAdvection, [] { zuvtest::chooseRadio(kAdvection, 8, 11, 11); }),
              whenShown(kAdvection, [] { clickItem(kAdvection, 4); }),
              whenShown(kParticles, [] { zuvtest::chooseRadio(kParticles, 13, 14, 14); }),
              whenShown(kParticles,
                        [&] {
                            png = zuvtest::savePng(tkGetWindowHandle(kParticles), "mt3d-particles");
                            clickItem(kParticles, 1);
                        }),
              whenShown(kAdvection, [] { clickItem(kAdvection, 1); })});
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(mtAdvection->mixelm, 3);
    EXPECT_EQ(mtAdvection->initialPlacement, 1);
    EXPECT_EQ(mtAdvection->isDefault, 0);

    pick(14, {picture(kDispersion, "mt3d-dispersion"), whenShown(kDispersion, [] { clickItem(kDispersion, 14); }),
              whenShown(kLayerArray, [] { clickItem(kLayerArray, 1); }),
              whenShown(kDispersion,
                        [&] {
                            label = zuvtest::text(zuvtest::dialogItem(kDispersion, 2));
                            clickItem(kDispersion, 2);
                        })});
    EXPECT_EQ(label, "Close");

    pick(16, {whenShown(kReaction, [] { zuvtest::toggleCheck(kReaction, 7); }), picture(kReaction, "mt3d-reaction"),
              whenShown(kReaction, [] { clickItem(kReaction, 1); })});
    EXPECT_EQ(mtChemical->sorption, 1);
    EXPECT_EQ(mtChemical->isDefault, 0);
    for (const std::string& p : pngs) EXPECT_FALSE(p.empty());
}

TEST_F(TransportPackageMenuTest, AnRT3DModelIsToldItsReactionDialogIsNotBuilt) {
    mtModelKind = 1;
    std::vector<std::string> texts;
    {
        zuvtest::MessageLog log;
        pick(16, {});
        texts = log.texts();
    }
    EXPECT_EQ(texts, std::vector<std::string>{
                         "The RT3D chemical reaction package dialog is not available in this version of ZUV."});
}

}  // namespace
