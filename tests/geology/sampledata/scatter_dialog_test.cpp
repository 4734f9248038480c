// Dialog 156 driven headless: the arrows at their limits, the greying of a
// hole without samples, and OK making the scatter set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geology/boreholes/boreholes_fixture.h"
#include "ui/geology/sampledata/sample_dialogs.h"
#include "data/interp/scatter/scatter.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 156;

bool isEnabled(int id) { return zuvtest::enabled(zuvtest::dialogItem(kDialog, id)); }

// The buffer starts zeroed, so a failed read gives an empty string. Longer text is cut at 255
// characters.
std::string text(int id) {
    char buffer[256] = {};
    GetWindowTextA(zuvtest::dialogItem(kDialog, id), buffer, sizeof buffer);
    return buffer;
}

class ScatterDialogTest : public bhtest::BoreholeTest {
protected:
    // The scatter sets found are set aside, so the first set in the list after a run is the one
    // the dialog made, or null if it made none.
    void SetUp() override {
        bhtest::BoreholeTest::SetUp();
        saved = sc3DScatterSets;
        sc3DScatterSets = ScatterSetList{};
    }
    // The test's sets are deleted while the global list still holds them; the saved list goes back
    // afterwards.
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        sc3DScatterSets = saved;
        bhtest::BoreholeTest::TearDown();
    }
    ScatterSetList saved;
};

TEST_F(ScatterDialogTest, WithoutHolesOnlyAWarning) {
    zuvtest::runWithFrame([] {
        bhSampleDataToScatterPoints();
        ASSERT_EQ(bhtest::told().size(), 1u);
        EXPECT_EQ(bhtest::told()[0].first, mkWarning);
        // The dialog may not exist at all or may exist hidden; either one passes.
        EXPECT_FALSE(tkGetWindowHandle(kDialog) && IsWindowVisible(tkGetWindowHandle(kDialog)));
    });
}

TEST_F(ScatterDialogTest, ArrowsStopAtTheirLimitsAndOkMakesTheSet) {
    Borehole* a = hole("A", {100, 90});
    samples(a, {{1, 2, 3, 4}, {4, 3, 2, 1}}, {"qc", "fs"});
    Borehole* b = hole("B", {80, 70}, 10.0, 0.0);
    samples(b, {{5, 6, 7}, {1, 1, 1}}, {"qc", "fs"});
    // The script steps run inside the frame, so they store what they see in these variables, and
    // the checks follow once the frame has ended.
    std::string atOpen, afterUp, picture;
    bool upGreyAtN = false, downGreyAt1 = false, skipGrey = false, angleDownGrey = false, angleUpGreyAt180 = false,
         percentStops = false;
    std::string angleText, percentText;
    zuvtest::runWithFrame([&] {
        // A step ends with its clicks or choice, and the next one reads what came of them. The
        // script must exist before the command below opens the dialog.
        zuvtest::IdleScript script({
            zuvtest::whenShown(kDialog,
                               [&] {
                                   atOpen = text(58);
                                   downGreyAt1 = !isEnabled(54) && isEnabled(53);
                                   skipGrey = !isEnabled(61) && !isEnabled(72);
                                   // Six clicks are more than the 4 samples allow, so the last
                                   // ones must have no effect.
                                   for (int i = 0; i < 6; ++i) zuvtest::clickItem(kDialog, 53);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   afterUp = text(52);
                                   upGreyAtN = !isEnabled(53) && isEnabled(54);
                                   zuvtest::chooseRadio(kDialog, 41, 43, 43);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // Choosing the third method greys the averaging count and frees
                                   // the angle arrows. The lower one is grey at once, as the angle
                                   // starts at its limit.
                                   angleDownGrey = !isEnabled(74) && isEnabled(73) && !isEnabled(52);
                                   // The click counts are chosen to overrun both limits, 180
                                   // degrees and 100 percent.
                                   for (int i = 0; i < 40; ++i) zuvtest::clickItem(kDialog, 73);
                                   for (int i = 0; i < 120; ++i) zuvtest::clickItem(kDialog, 78);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   angleUpGreyAt180 = !isEnabled(73) && isEnabled(74);
                                   angleText = text(72);
                                   percentText = text(77);
                                   percentStops = !isEnabled(78);
                                   zuvtest::chooseRadio(kDialog, 41, 43, 41);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // The averaging count was left at 4 and is kept while another
                                   // method is chosen, so two clicks down bring it to 2.
                                   zuvtest::clickItem(kDialog, 54);
                                   zuvtest::clickItem(kDialog, 54);
                               }),
            zuvtest::whenShown(kDialog,
                               [&] {
                                   // The picture is taken before OK, while the dialog is still on
                                   // screen.
                                   picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "sample-data-scatter");
                                   zuvtest::clickItem(kDialog, 1);
                               }),
            zuvtest::whenShown(49,
                               [] {
                                   // After OK a second dialog asks for the name of the new set,
                                   // which is checked at the end.
                                   SetWindowTextA(zuvtest::dialogItem(49, 3), "samples");
                                   zuvtest::clickItem(49, 1);
                               }),
        });
        bhSampleDataToScatterPoints();
    });
    EXPECT_EQ(atOpen, "4");  // defaults keep every sample
    EXPECT_TRUE(downGreyAt1);
    EXPECT_TRUE(skipGrey);
    EXPECT_EQ(afterUp, "4");  // limited by the first hole's 4 samples
    EXPECT_TRUE(upGreyAtN);
    EXPECT_TRUE(angleDownGrey);
    EXPECT_TRUE(angleUpGreyAt180);
    EXPECT_EQ(angleText, "180.00");
    EXPECT_EQ(percentText, "100.00");
    EXPECT_TRUE(percentStops);
    EXPECT_FALSE(picture.empty());
    // Averaging by 2 with the ends kept: 3 points of A (1, 2.5, 4), 3 of B.
    const ScatterSet* set = sc3DScatterSets.first;
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->name, "samples");
    // The inner samples 2 and 3 of A merge into one point, while B has a single inner sample that
    // stays as it is. That gives 3 + 3 vertices, with "qc" and "fs" as their two data sets.
    EXPECT_EQ(set->vertices.count, 6);
    EXPECT_EQ(set->vertices.scalarDataSets.count, 2);
}

TEST_F(ScatterDialogTest, AHoleWithoutSamplesGreysTheFilters) {
    // The bare hole is made first. The second one does have samples, so the greying cannot come
    // from a lack of samples everywhere.
    hole("bare", {100, 90});
    Borehole* b = hole("B", {80, 70});
    samples(b, {{5, 6, 7}}, {"qc"});
    bool allGrey = false;
    zuvtest::runWithFrame([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
            // The flag starts false and is raised only once the dialog is shown. If the dialog
            // never opened, the test would fail rather than pass unnoticed.
            allGrey = true;
            for (int id : {11, 41, 42, 43, 45, 46, 52, 53, 54, 61, 70, 72, 75, 77})
                allGrey = allGrey && !isEnabled(id);
            // Item 2 is the standard Cancel id, so no scatter set may be left behind.
            zuvtest::clickItem(kDialog, 2);
        })});
        bhSampleDataToScatterPoints();
    });
    EXPECT_TRUE(allGrey);
    EXPECT_EQ(sc3DScatterSets.first, nullptr);
}

}  // namespace
