// The layer data dialog on a small grid: what it greys and protects by the
// bed codes and the grid kind, the one-layer warning, what OK and Cancel
// keep, and the layer-array dialogs its buttons open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cell_dialogs_fixture.h"
#include "ui/models/modpath/dialogs/layer_data_dialog.h"

namespace layer_data_dialog_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

using mptest::act;
using mptest::enabled;
using mptest::isProtected;
using zuvtest::clickItem;
using zuvtest::whenShown;

constexpr int kDialog = 163, kLayerArray = 116;
constexpr int kBedSheet = 3, kThicknessSheet = 18;
constexpr const char* kOneLayerWarning =
    "The bottom elevations for the current model are not constant.  Not having constant bottom elevations in a "
    "single layer model can cause erroneous results when executing MODPATH.";

class LayerDataDialog : public mptest::CellDialogsTest {
protected:
    // Opens the dialog through the menu and runs the steps in it.
    static void run(std::vector<std::function<bool()>> steps) { pickWith(11, std::move(steps)); }
};

TEST_F(LayerDataDialog, CasesOfBedCodesLayersAndKinds) {
    struct Case {
        const char* name;
        int layers;
        std::vector<std::int32_t> bedCodes;
        int layer1Type;
        // What the user does once the dialog is up (the last step closes it).
        std::function<std::vector<std::function<bool()>>()> steps;
        std::function<void(const std::vector<std::string>& messages)> after;
    };
    const std::vector<double> storedAquifer{10.0, 10.0, 10.0};
    const Case cases[] = {
        {"bed codes 1 1 0", 3, {1, 1, 0}, 0,
         [] {
             return std::vector<std::function<bool()>>{whenShown(kDialog, [] {
                 EXPECT_FALSE(enabled(kDialog, 7)) << "layer 3 has no bed";
                 EXPECT_TRUE(enabled(kDialog, 6));
                 EXPECT_TRUE(enabled(kDialog, 8));
                 EXPECT_TRUE(isProtected(kDialog, kThicknessSheet, 1, 2));
                 EXPECT_FALSE(isProtected(kDialog, kThicknessSheet, 1, 0));
                 EXPECT_FALSE(isProtected(kDialog, kThicknessSheet, 1, 1));
                 EXPECT_TRUE(isProtected(kDialog, kBedSheet, 0, 2));
                 EXPECT_FALSE(isProtected(kDialog, kBedSheet, 0, 1));
                 EXPECT_TRUE(isProtected(kDialog, kThicknessSheet, 0, 0));
                 EXPECT_FALSE(isProtected(kDialog, kThicknessSheet, 0, 1));
                 // Variable kind: the elevation buttons, not the rectangular controls.
                 EXPECT_TRUE(enabled(kDialog, 14));
                 EXPECT_TRUE(enabled(kDialog, 15));
                 EXPECT_FALSE(enabled(kDialog, 17));
                 zuvtest::savePng(tkGetWindowHandle(kDialog), "modpath-layer-data");
                 clickItem(kDialog, 2);
             })};
         },
         [](const std::vector<std::string>& messages) { EXPECT_TRUE(messages.empty()); }},
        {"bed codes 1 0 0", 3, {1, 0, 0}, 0,
         [] {
             return std::vector<std::function<bool()>>{whenShown(kDialog, [] {
                 EXPECT_FALSE(isProtected(kDialog, kThicknessSheet, 1, 0));
                 EXPECT_TRUE(isProtected(kDialog, kThicknessSheet, 1, 1));
                 EXPECT_TRUE(isProtected(kDialog, kThicknessSheet, 1, 2));
                 EXPECT_FALSE(enabled(kDialog, 7));
                 clickItem(kDialog, 2);
             })};
         },
         [](const std::vector<std::string>&) {}},
        {"bed codes 0 1 1: layer 1's aquifer thickness editable; a code 0 in any layer greys the porosity button", 3, {0, 1, 1}, 0,
         [] {
             return std::vector<std::function<bool()>>{whenShown(kDialog, [] {
                 EXPECT_FALSE(isProtected(kDialog, kThicknessSheet, 0, 0));
                 EXPECT_TRUE(isProtected(kDialog, kThicknessSheet, 1, 0));
                 EXPECT_FALSE(enabled(kDialog, 7));
                 clickItem(kDialog, 2);
             })};
         },
         [](const std::vector<std::string>&) {}},
        {"one layer of type 1", 1, {0}, 1,
         [] {
             return std::vector<std::function<bool()>>{whenShown(kDialog,
                                                                 [] {
                                                                     EXPECT_FALSE(enabled(kDialog, 14));
                                                                     EXPECT_TRUE(enabled(kDialog, 15));
                                                                     EXPECT_FALSE(enabled(kDialog, 7));
                                                                     zuvtest::chooseRadio(kDialog, 12, 13, 13);
                                                                 }),
                                                       whenShown(kDialog, [] {
                                                           EXPECT_TRUE(enabled(kDialog, 17));
                                                           EXPECT_FALSE(enabled(kDialog, 14));
                                                           EXPECT_FALSE(enabled(kDialog, 15));
                                                           zuvtest::chooseRadio(kDialog, 12, 13, 12);
                                                       }),
                                                       whenShown(kDialog, [] {
                                                           EXPECT_FALSE(enabled(kDialog, 14)) << "one layer of type 1";
                                                           EXPECT_TRUE(enabled(kDialog, 15));
                                                           EXPECT_FALSE(enabled(kDialog, 17));
                                                           clickItem(kDialog, 1);
                                                       })};
         },
         [](const std::vector<std::string>& messages) {
             EXPECT_EQ(messages, std::vector<std::string>{kOneLayerWarning});
             EXPECT_EQ(mpLayerData->igrid, 0);
         }},
        {"edit, porosity, Cancel", 3, {1, 1, 1}, 0,
         [] {
             std::vector<std::function<bool()>> steps{whenShown(kDialog, [] { EXPECT_TRUE(enabled(kDialog, 7)); })};
             for (auto& s : mptest::typeIntoCell(kDialog, kBedSheet, 0, 1, "0")) steps.push_back(s);
             steps.push_back(act([] { clickItem(kDialog, 7); }));
             steps.push_back(whenShown(kLayerArray, [] {
                 // The array dialog sees the codes as edited.
                 EXPECT_EQ(mpLayerData->bedCodes, (std::vector<std::int32_t>{1, 0, 1}));
                 clickItem(kLayerArray, 2);
             }));
             steps.push_back(whenShown(kDialog, [] {
                 EXPECT_TRUE(enabled(kDialog, 7)) << "decided at opening";
                 clickItem(kDialog, 2);
             }));
             return steps;
         },
         [](const std::vector<std::string>&) {
             EXPECT_EQ(mpLayerData->bedCodes, (std::vector<std::int32_t>{1, 1, 1}));
         }},
        {"OK with the variable kind after editing the thicknesses", 3, {1, 0, 0}, 0,
         [] {
             std::vector<std::function<bool()>> steps{whenShown(kDialog, [] {})};
             for (auto& s : mptest::typeIntoCell(kDialog, kThicknessSheet, 0, 1, "42.5")) steps.push_back(s);
             for (auto& s : mptest::typeIntoCell(kDialog, kBedSheet, 0, 0, "0")) steps.push_back(s);
             steps.push_back(whenShown(kDialog, [] { clickItem(kDialog, 1); }));
             return steps;
         },
         [&storedAquifer](const std::vector<std::string>&) {
             EXPECT_EQ(mpLayerData->aquiferThickness, storedAquifer);
             EXPECT_EQ(mpLayerData->bedCodes, (std::vector<std::int32_t>{0, 0, 0}));
             EXPECT_EQ(mpLayerData->igrid, 0);
         }},
        {"OK with the rectangular kind takes bottom and thicknesses", 3, {1, 0, 0}, 0,
         [] {
             std::vector<std::function<bool()>> steps{
                 whenShown(kDialog, [] { zuvtest::chooseRadio(kDialog, 12, 13, 13); }),
                 whenShown(kDialog, [] { zuvtest::typeInto(kDialog, 17, "-12.5"); })};
             for (auto& s : mptest::typeIntoCell(kDialog, kThicknessSheet, 0, 1, "42.5")) steps.push_back(s);
             for (auto& s : mptest::typeIntoCell(kDialog, kThicknessSheet, 1, 0, "3.5")) steps.push_back(s);
             steps.push_back(whenShown(kDialog, [] { clickItem(kDialog, 1); }));
             return steps;
         },
         [](const std::vector<std::string>& messages) {
             EXPECT_TRUE(messages.empty()) << "more than one layer";
             EXPECT_EQ(mpLayerData->igrid, 1);
             EXPECT_EQ(mpLayerData->bottomElevation, -12.5);
             EXPECT_EQ(mpLayerData->aquiferThickness, (std::vector<double>{10.0, 42.5, 10.0}));
             EXPECT_EQ(mpLayerData->confiningThickness, (std::vector<double>{3.5, 0.0, 0.0}));
         }},
    };
    inProgram([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            cube(c.layers);
            mpLayerData->bedCodes = c.bedCodes;
            mpLayerData->igrid = 0;
            mfBCF->layers[0].laycon = c.layer1Type;
            mfBCF->layers[0].bot.cnstnt = 0.0;
            zuvtest::MessageLog log;
            run(c.steps());
            c.after(log.texts());
            resetGrid();
        }
    });
}

TEST_F(LayerDataDialog, EachArrayButtonOpensItsArrayAtItsLayer) {
    const struct {
        int button;
        const char* title;
        int layer;
    } buttons[] = {{6, "Aquifer Layer Porosity", 1},
                   {7, "Confining Layer Porosity", 1},
                   {8, "Zone Codes", 1},
                   {14, "Top Elevation", 2},
                   {15, "Bottom Elevation", 1}};
    inProgram([&] {
        cube(3);
        mpLayerData->bedCodes = {1, 1, 1};
        mpLayerData->igrid = 0;
        // A first layer of type 1 has its top from the heads: the top
        // elevations start at layer 2.
        mfBCF->layers[0].laycon = 1;
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.title);
            std::string title, layer;
            run({whenShown(kDialog, [&] { clickItem(kDialog, b.button); }), whenShown(kLayerArray,
                                                                                     [&] {
                                                                                         title = mptest::caption(kLayerArray);
                                                                                         layer = mptest::shown(kLayerArray, 11);
                                                                                         clickItem(kLayerArray, 2);
                                                                                     }),
                 whenShown(kDialog, [] { clickItem(kDialog, 2); })});
            EXPECT_EQ(title, b.title);
            EXPECT_EQ(layer, std::to_string(b.layer));
        }
    });
}

}  // namespace
}  // namespace layer_data_dialog_test
