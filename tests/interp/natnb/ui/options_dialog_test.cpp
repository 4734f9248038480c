// The "Natural Neighbor Options" dialog driven headless: its greying rules,
// Shift held at the OK click choosing insertion mode, Cancel restoring, and
// the 2D options dialog opening it for its method.
#include <gtest/gtest.h>

#include "../../scatter/in_program.h"
#include "data/interp/frame/interp_options.h"
#include "ui/interp/frame/interp_dialogs.h"
#include "work/interp/frame/interpolate.h"
#include "work/interp/natnb/natnb.h"
#include "ui/interp/natnb/nb_dialog.h"
#include "support/dialog_driver.h"
#include "platform/window/input.h"
#include "support/headless.h"

namespace {

bool enabled(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }

// Wraps an action as a script step that runs it and reports itself finished at once, for steps
// that act on a dialog already up. Steps that must first wait for a dialog go through whenShown
// instead.
std::function<bool()> then(std::function<void()> action) {
    return [action = std::move(action)] {
        action();
        return true;
    };
}

// The dialogs write straight into the global option structs, so both are put back to their
// defaults before and after each test. Without the second reset, edits such as 20 closest points
// would carry over into later tests.
class NaturalNeighborDialog : public ::testing::Test {
protected:
    void SetUp() override {
        nbOptions = NaturalNeighborOptions{};
        inOptions2D = Interpolation2DOptions{};
    }
    void TearDown() override {
        nbOptions = NaturalNeighborOptions{};
        inOptions2D = Interpolation2DOptions{};
    }
};

TEST_F(NaturalNeighborDialog, GreyingFollowsTheChoicesAndShiftAtOkSelectsInsertion) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "plain click");
        nbOptions = NaturalNeighborOptions{};
        // The dialog opens on gradient nodal functions taken from all points, the state that the
        // first script step checks.
        nbOptions.nodalFunction = 1;
        nbOptions.nodalFunctionsFrom = 2;
        // The weight mode starts at the opposite of what OK should leave: 0 when Shift will be
        // held and 1 for the plain click. A dialog that left the field alone would therefore fail
        // in both passes.
        nbOptions.weightMode = shift ? 0 : 1;
        bool ok = false;
        runInProgram([&] {
            zuvtest::IdleScript script({
                zuvtest::whenShown(99, [] {
                    // Gradient from all points: the list is live, the count is not.
                    EXPECT_TRUE(enabled(99, 55));
                    EXPECT_TRUE(enabled(99, 59));
                    EXPECT_FALSE(enabled(99, 58));
                    // The first radio of the group 50 to 52 needs no source points, so the next
                    // step expects all five controls 55 to 59 to be grey.
                    zuvtest::chooseRadio(99, 50, 52, 50);
                }),
                then([] {
                    for (int id : {55, 56, 57, 58, 59}) EXPECT_FALSE(enabled(99, id)) << id;
                    // The third radio brings the source choices back to life. The choice is still
                    // all points, so the count in 58 stays grey until radio 56 is picked.
                    zuvtest::chooseRadio(99, 50, 52, 52);
                }),
                then([] {
                    EXPECT_TRUE(enabled(99, 56));
                    EXPECT_FALSE(enabled(99, 58));
                    zuvtest::chooseRadio(99, 55, 57, 56);
                }),
                then([] {
                    EXPECT_TRUE(enabled(99, 58));
                    // Item 58 can take text only now that radio 56 has enabled it, so the order of
                    // these steps matters.
                    zuvtest::typeInto(99, 58, "20");
                    zuvtest::typeInto(99, 8, "25");
                    zuvtest::toggleCheck(99, 10);
                }),
                then([shift] {
                    // The key goes down before the click and comes up after
                    // the dialog has gone.
                    if (shift) platform::wmInputKey(VK_SHIFT, true);
                    zuvtest::clickItem(99, 1);
                }),
            });
            // The call returns once the script's last step has clicked OK, so the Shift release
            // below comes after the weight mode has been decided.
            ok = nbNaturalNeighborOptionsDialog();
            if (shift) platform::wmInputKey(VK_SHIFT, false);
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(nbOptions.weightMode, shift ? 1 : 0);
        EXPECT_EQ(nbOptions.nodalFunction, 2);
        EXPECT_EQ(nbOptions.nodalFunctionsFrom, 1);
        EXPECT_EQ(nbOptions.closestPoints, 20);
        EXPECT_EQ(nbOptions.windowPercent, 25.0);
        EXPECT_EQ(nbOptions.extrapolate, 0);
    }
}

TEST_F(NaturalNeighborDialog, CancelRestoresEveryOption) {
    const NaturalNeighborOptions before = nbOptions;
    // Starts as true so that the check for false proves that the dialog's return value arrived.
    bool ok = true;
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(99, [] {
                zuvtest::chooseRadio(99, 50, 52, 50);
                zuvtest::typeInto(99, 8, "40");
                zuvtest::toggleCheck(99, 10);
            }),
            then([] { zuvtest::clickItem(99, 2); }),
        });
        ok = nbNaturalNeighborOptionsDialog();
    });
    EXPECT_FALSE(ok);
    // The fields compared are the ones the script changed: the nodal function radio, the
    // percentage in item 8 and the check box 10.
    EXPECT_EQ(nbOptions.nodalFunction, before.nodalFunction);
    EXPECT_EQ(nbOptions.windowPercent, before.windowPercent);
    EXPECT_EQ(nbOptions.extrapolate, before.extrapolate);
}

TEST_F(NaturalNeighborDialog, TheInterpolationOptionsOpenItForItsMethod) {
    runInProgram([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(14, [] {
                EXPECT_TRUE(enabled(14, 93));
                // Button 13 leads to the method's own options and stays grey until a method that
                // has them is chosen, here radio 93.
                EXPECT_FALSE(enabled(14, 13));
                zuvtest::chooseRadio(14, 90, 94, 93);
            }),
            then([] {
                EXPECT_TRUE(enabled(14, 13));
                zuvtest::clickItem(14, 13);
            }),
            zuvtest::whenShown(99, [] { zuvtest::clickItem(99, 1); }),
            then([] { zuvtest::clickItem(14, 1); }),
        });
        // The script spans two dialogs: 99 opens on top of 14 and must be closed by its own OK
        // before the last step can click OK in 14. Radio 93 is the fourth of 90 to 94, so the
        // stored method is 93 - 90 = 3.
        in2DInterpolationOptionsDialog();
    });
    EXPECT_EQ(inOptions2D.method, 3);
}

}  // namespace
