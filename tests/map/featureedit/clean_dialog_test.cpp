// The Clean command's dialog, driven as the user would: options bound to
// the run, the enabling of the values, Cancel and the selection modes.
#include <gtest/gtest.h>

#include <string>

#include "../coverage/map_fixture.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "platform/window/window.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"

namespace {

using maptest::MapTest;

// The Clean dialog is opened on small sets of arcs and worked by scripted clicks and typing, after
// which both the coverage and the global options are checked. The script has to exist before
// feDialogClean is called, because that call returns only once the dialog has closed.
constexpr int kCleanDialog = 253;

class CleanDialog : public MapTest {
protected:
    // The options are a global that the dialog writes to, so they are reset before and after each
    // test to keep one test's choices out of the next.
    void SetUp() override {
        MapTest::SetUp();
        feCleanOptions = CleanOptions{};
    }
    void TearDown() override {
        feCleanOptions = CleanOptions{};
        MapTest::TearDown();
    }
    // Each end gets its own node, so arcs that cross share none until they are split.
    FeatureArc* segment(double x1, double y1, double x2, double y2) { return arc(node(x1, y1), node(x2, y2)); }
};

TEST_F(CleanDialog, OkRunsTheCheckedOperationsWithTheTypedValues) {
    segment(0, 5, 10, 5);
    segment(5, 0, 5, 10);
    segment(20, 0, 20, 0.5);  // a dangle of 0.5
    zuvtest::runInToolkit([&] {
        bool enabledAfter = true, labelEnabledAfter = true;
        zuvtest::IdleScript script({zuvtest::whenShown(kCleanDialog, [&] {
            zuvtest::savePng(tkGetWindowHandle(kCleanDialog), "clean_options_dialog");
            // The 0.5 long dangle falls below 0.75 and goes, while the pieces of the cross are 5
            // long and stay, although their outer ends are free as well.
            zuvtest::typeInto(kCleanDialog, 11, "0.75");
            zuvtest::toggleCheck(kCleanDialog, 3);  // snap off: its value is disabled
        }),
                                    zuvtest::whenShown(kCleanDialog, [&] {
            // Read in a second step, after the click on the snap box has been handled.
            enabledAfter = IsWindowEnabled(zuvtest::dialogItem(kCleanDialog, 10));
            labelEnabledAfter = IsWindowEnabled(zuvtest::dialogItem(kCleanDialog, 20));
            zuvtest::clickItem(kCleanDialog, 1);
        })});
        feDialogClean();
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(enabledAfter);
        EXPECT_FALSE(labelEnabledAfter);
    });
    check();
    EXPECT_EQ(feCleanOptions.snapNodes, 0);
    EXPECT_DOUBLE_EQ(feCleanOptions.minimumLength, 0.75);
    // The cross split into four arcs, the dangle gone.
    EXPECT_EQ(cov()->arcs.count, 4);
}

TEST_F(CleanDialog, CancelChangesNothing) {
    segment(0, 5, 10, 5);
    segment(5, 0, 5, 10);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(kCleanDialog, [] {
            zuvtest::typeInto(kCleanDialog, 10, "3");
            zuvtest::toggleCheck(kCleanDialog, 4);
            zuvtest::clickItem(kCleanDialog, 2);
        })});
        feDialogClean();
        EXPECT_TRUE(script.finished());
    });
    check();
    // Running the operations would have split the cross into four arcs.
    EXPECT_EQ(cov()->arcs.count, 2);
    EXPECT_EQ(feCleanOptions.intersectArcs, 1);
    EXPECT_DOUBLE_EQ(feCleanOptions.tolerance, 0.0001);
}

// With arcs selected the options open cleared and only the selected arcs
// are split; the options come back as they were.
TEST_F(CleanDialog, SelectedArcsAreIntersectedAlone) {
    FeatureArc* a = segment(0, 5, 10, 5);
    FeatureArc* b = segment(5, 0, 5, 10);
    segment(2, 0, 2, 10);
    a->selected = b->selected = 1;
    zuvtest::runInToolkit([&] {
        // Starting from 9 ensures that a 0 found later was really read from the dialog.
        std::int8_t shown[3] = {9, 9, 9};
        zuvtest::IdleScript script({zuvtest::whenShown(kCleanDialog, [&] {
            for (int i = 0; i < 3; ++i) tkGetCheck(kCleanDialog, 3 + i, &shown[i]);
            zuvtest::clickItem(kCleanDialog, 1);
        })});
        feDialogClean();
        EXPECT_TRUE(script.finished());
        for (std::int8_t s : shown) EXPECT_EQ(s, 0);
    });
    check();
    // The selected pair crosses at (5, 5) and gives four pieces, and the third arc stays whole.
    // Had it been cut at (2, 5) as well, there would be seven.
    EXPECT_EQ(cov()->arcs.count, 5);
    for (const FeatureArc* r = cov()->arcs.head; r; r = r->next) EXPECT_EQ(r->selected, 0);
    // The boxes were shown cleared and accepted that way, yet the stored options keep their
    // earlier values.
    EXPECT_EQ(feCleanOptions.snapNodes, 1);
    EXPECT_EQ(feCleanOptions.intersectArcs, 1);
    EXPECT_EQ(feCleanOptions.removeDangles, 1);
}

}  // namespace
