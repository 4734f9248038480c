// The kriging option dialogs driven headless: what opening Kriging Options
// sets, the controls greyed in 2D, the search grid dialog and Cancel.
#include <cmath>

#include "../../scatter/in_program.h"
#include "kriging_ui.h"
#include "data/interp/kriging/kriging.h"
#include "ui/interp/kriging/kriging_ui.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace {

// Each dialog test queues steps in an IdleScript and then calls the dialog, which returns only
// once a step has closed it. The steps therefore run while it is open, and they check the global
// settings as well as the controls.
class KrigingDialogs : public KrigingDialogTest {
protected:
    void makeData() {
        // The bounds are 0 to 100 in x and 0 to 50 in y; the grid sizes and radius expected below
        // follow from them.
        const double pts[][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}, {40, 20}};
        for (const auto& p : pts) addPoint(p[0], p[1]);
        addDataSet("head", {{1.0, {1, 2, 3, 4, 5}, {}}}, 0);
    }
};

TEST_F(KrigingDialogs, OpeningSetsTheGridAndRadiusAndGreysWhat2DLacks) {
    makeData();
    // A radius unlike the expected one shows that opening the dialog overwrites it.
    krigingSettings.searchRadius = 5.0;
    bool result = true;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(122, [] {
                const KrigingSettings& k = krigingSettings;
                EXPECT_EQ(k.searchGrid[0].blockCount, 10);
                EXPECT_EQ(k.searchGrid[1].blockCount, 10);
                EXPECT_EQ(k.searchGrid[2].blockCount, 1);
                // The bounds are first widened by one block's share of their length, half at each
                // end: 100 / 10 adds 10, so x runs from -5 to 105 and a block is 110 / 10 = 11.
                // The origin is the first block's centre, -5 + 5.5 = 0.5.
                EXPECT_DOUBLE_EQ(k.searchGrid[0].blockSize, 11.0);
                EXPECT_DOUBLE_EQ(k.searchGrid[1].blockSize, 5.5);
                EXPECT_DOUBLE_EQ(k.searchGrid[2].blockSize, 1.0);
                EXPECT_DOUBLE_EQ(k.searchGrid[0].origin, 0.5);
                EXPECT_DOUBLE_EQ(k.searchGrid[1].origin, 0.25);
                // The radius is the diagonal of the bounds before widening, about 111.8.
                EXPECT_DOUBLE_EQ(k.searchRadius, std::sqrt(100.0 * 100.0 + 50.0 * 50.0));
                EXPECT_FALSE(enabled(122, 60));  // drift: ordinary kriging
                EXPECT_FALSE(enabled(122, 6));   // cutoff off
                EXPECT_TRUE(enabled(122, 64));  // the variogram editor
                zuvtest::chooseRadio(122, 58, 59, 59);
            }),
            then([] {
                EXPECT_TRUE(enabled(122, 60));
                zuvtest::savePng(tkGetWindowHandle(122), "kriging-options-dialog");
                // This button can only be clicked now, since the radio choice in the step before
                // is what enabled it.
                zuvtest::clickItem(122, 60);
            }),
            zuvtest::whenShown(152, [] {
                for (int id : {6, 9, 11, 12}) EXPECT_FALSE(enabled(152, id)) << id;
                for (int id : {4, 5, 7, 8, 10}) EXPECT_TRUE(enabled(152, id)) << id;
                zuvtest::toggleCheck(152, 4);
            }),
            then([] { zuvtest::clickItem(152, 1); }),
            then([] {
                // Confirming the sub-dialog writes the term straight to the global settings, while
                // the outer dialog is still open.
                EXPECT_EQ(krigingSettings.driftTerms[0], 1);
                zuvtest::clickItem(122, 14);
            }),
            zuvtest::whenShown(218, [] {
                for (int id : {8, 10, 14, 24, 25}) EXPECT_FALSE(enabled(218, id)) << id;
                for (int id : {6, 7, 9, 11, 12, 13}) EXPECT_TRUE(enabled(218, id)) << id;
                zuvtest::clickItem(218, 15);
            }),
            zuvtest::whenShown(151, [] {
                for (int id : {23, 25, 27, 29, 70, 101, 102}) EXPECT_FALSE(enabled(151, id)) << id;
                EXPECT_TRUE(enabled(151, 9));
                EXPECT_FALSE(enabled(151, 50));
                zuvtest::clickItem(151, 2);
            }),
            then([] {
                // Cancel still makes the grid again from the widened bounds.
                EXPECT_DOUBLE_EQ(krigingSettings.searchGrid[0].blockSize, 12.1);
                zuvtest::clickItem(218, 2);
            }),
            then([] { zuvtest::clickItem(122, 2); }),
        });
        result = ikKrigingOptionsDialog(true);
    });
    // Cancel after a confirmed sub-dialog still reports a change.
    EXPECT_TRUE(result);
    // The radio choice made in the outer dialog does not survive its Cancel.
    EXPECT_EQ(krigingSettings.krigingType, 0);
    // Cancel does not take away the model: the active time step has one, and it is the current
    // one.
    ASSERT_NE(set_.vertices.scalarDataSets.active->activeTimeStep->variograms, nullptr);
    EXPECT_EQ(currentKrigingData, set_.vertices.scalarDataSets.active->activeTimeStep->variograms);
}

TEST_F(KrigingDialogs, CutoffSwitchKeepsTheTypedLimitsAndNoSetIsRefused) {
    makeData();
    krigingSettings.useCutoff = 1;
    krigingSettings.cutoffMin = 2;
    krigingSettings.cutoffMax = 4;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(122, [] {
                EXPECT_TRUE(enabled(122, 6));
                // The limit is typed before the switch goes off, so the next step can tell whether
                // the text was stored when the field was greyed.
                zuvtest::typeInto(122, 6, "2.5");
                zuvtest::toggleCheck(122, 5);
            }),
            then([] {
                EXPECT_FALSE(enabled(122, 6));
                EXPECT_EQ(krigingSettings.cutoffMin, 2.5);
                // With the cutoff off, the effective limit opens to -1e15 while the typed 2.5
                // stays in cutoffMin, ready to be used again when the switch goes back on.
                EXPECT_EQ(krigingSettings.effectiveMin, -1e15);
                zuvtest::toggleCheck(122, 5);
            }),
            then([] {
                EXPECT_EQ(krigingSettings.effectiveMin, 2.5);
                EXPECT_EQ(krigingSettings.effectiveMax, 4.0);
                zuvtest::clickItem(122, 1);
            }),
        });
        EXPECT_TRUE(ikKrigingOptionsDialog(true));
    });
    EXPECT_EQ(krigingSettings.cutoffMin, 2.5);
    // With no scatter set the call returns at once with a message, so it needs no script to close
    // a dialog.
    sc2DScatterSets = ScatterSetList{};
    EXPECT_FALSE(ikKrigingOptionsDialog(true));
    EXPECT_TRUE(shown("There is no active dataset!"));
}

TEST(SearchGrid, FromBoundsByCountOrBySize) {
    // This test has no fixture, so it saves and restores the global settings itself.
    const KrigingSettings saved = krigingSettings;
    KrigingSettings& k = krigingSettings;
    k.searchGrid[0] = {1, 4, 0, 0};
    k.searchGrid[1] = {1, 0, 0, 30};
    k.searchGrid[2] = {1, 2, 0, 0};
    double b[6] = {0, 100, 10, 100, 5, 5};  // all z equal
    // Mode 1 keeps the block count and derives the size; mode 0 keeps the size and derives the
    // count.
    const int modes[3] = {1, 0, 1};
    ikiSetSearchGrid(modes, b);
    EXPECT_DOUBLE_EQ(k.searchGrid[0].blockSize, 31.25);  // (100 + 25) / 4
    // The bounds are widened in the caller's array: 100 / 4 = 25 is added, 12.5 at each end. The
    // second call below therefore starts from the widened values.
    EXPECT_DOUBLE_EQ(b[0], -12.5);
    EXPECT_DOUBLE_EQ(k.searchGrid[0].origin, -12.5 + 31.25 / 2);
    EXPECT_EQ(k.searchGrid[1].blockCount, 3);
    // With the size given, the low end drops by half a block, from 10 to -5, and the first centre
    // lies half a block above that, at 10.
    EXPECT_DOUBLE_EQ(k.searchGrid[1].origin, -5.0 + 15.0);
    EXPECT_DOUBLE_EQ(k.searchGrid[2].blockSize, 1.0);  // z below 0.1 becomes 1
    // A zero size in size mode leaves the axis as it was.
    k.searchGrid[1] = {1, 7, 3, 0};
    const int sizeMode[3] = {1, 0, 1};
    ikiSetSearchGrid(sizeMode, b);
    EXPECT_EQ(k.searchGrid[1].blockCount, 7);
    EXPECT_EQ(k.searchGrid[1].origin, 3);
    krigingSettings = saved;
}

}  // namespace
