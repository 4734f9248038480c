// The interpolation option dialogs driven headless: what each method
// enables, truncation and its effective range, Cancel, and the "Close" of
// a dialog whose subset dialog was confirmed.
#include "../../scatter/scatter_fixture.h"
#include "../../scatter/in_program.h"
#include "platform/controls/controls.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/toolkit.h"
#include "ui/interp/frame/interp_dialogs.h"

namespace {

// Each test sets the global option structs, opens a modal dialog inside run() and lets an
// IdleScript play the user while that call is in progress. The first step waits for the dialog to
// be shown, because its controls exist from then on. Steps look at live state; checks after run()
// look at what the closed dialog left in the globals. Button 1 is OK and button 2 is Cancel, as in
// the Win32 ids.
class OptionDialogs : public ScatterTest {
protected:
    template <class Body>
    void run(Body body) {
        runInProgram(body);
    }
    // Makes points (0,0), (1,1), (2,4), (3,9) and a set with two time steps. The closing 1 makes
    // the second step active, hence "head : 2.000" and values from -5 to 9. The first step's 1 to
    // 4 lies inside that range.
    void makeData() {
        for (int k = 0; k < 4; ++k) addPoint(k, k * k);
        addDataSet("head", {{1.0, {1, 2, 3, 4}, {}}, {2.0, {-5, 0, 7, 9}, {}}}, 1);
    }
};

bool enabled(int n, int id) { return IsWindowEnabled(zuvtest::dialogItem(n, id)) != 0; }

std::string text(int n, int id) {
    // The zeroed buffer makes an empty caption come back as "". Text beyond 255 characters is cut.
    char buf[256] = {};
    GetWindowTextA(zuvtest::dialogItem(n, id), buf, sizeof buf);
    return buf;
}

// A step that runs once the previous one has had its events handled.
std::function<bool()> then(std::function<void()> action) {
    // The action is moved into the closure because the step runs long after then() has returned.
    // The constant true reports the step as done, so its action runs once.
    return [action = std::move(action)] {
        action();
        return true;
    };
}

TEST_F(OptionDialogs, EachMethodEnablesItsOwnControlsAndCancelRestores) {
    makeData();
    inOptions2D.method = 0;
    inOptions2D.weightsComputation = 0;
    run([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(14, [] {
                EXPECT_EQ(text(14, 5), "head : 2.000");
                EXPECT_FALSE(enabled(14, 10));
                EXPECT_TRUE(enabled(14, 16));
                EXPECT_TRUE(enabled(14, 93));   // natural neighbour
                EXPECT_FALSE(enabled(14, 13));  // its options, for its method only
                EXPECT_TRUE(enabled(14, 94));   // kriging
                EXPECT_FALSE(enabled(14, 14));  // its options only while chosen
                EXPECT_TRUE(enabled(14, 18));
                EXPECT_FALSE(enabled(14, 96));
                zuvtest::chooseRadio(14, 90, 94, 91);
            }),
            then([] {
                // The choice reaches the global at once, while the dialog is still open: radio 91
                // of the group 90 to 94 gives method 1. Cancel therefore has to put the earlier
                // value back, not just skip a write.
                EXPECT_EQ(inOptions2D.method, 1);
                EXPECT_TRUE(enabled(14, 10));
                EXPECT_FALSE(enabled(14, 16));
                zuvtest::chooseRadio(14, 90, 94, 92);
            }),
            then([] {
                EXPECT_FALSE(enabled(14, 10));
                EXPECT_TRUE(enabled(14, 16));
                zuvtest::clickItem(14, 2);
            }),
        });
        in2DInterpolationOptionsDialog();
    });
    // The method went from 0 through two other choices, so a 0 here comes from the restore done by
    // Cancel.
    EXPECT_EQ(inOptions2D.method, 0);
}

TEST_F(OptionDialogs, OkSetsTheEffectiveTruncationRange) {
    makeData();
    struct Case {
        int option;
        std::uint8_t all;
        double lo, hi;
    };
    // Option 1 takes the specified limits, -2 to 3e7. Option 0 takes the data range, -5 to 9 for
    // the active step. Looking at all steps gives the same range, since the other step's 1 to 4
    // does not widen it.
    for (const Case& c : {Case{1, 0, -2.0, 3e7}, Case{0, 0, -5.0, 9.0}, Case{0, 1, -5.0, 9.0}}) {
        inOptions2D.truncate = 0;
        inOptions2D.truncateOption = c.option;
        inOptions2D.truncateMinSpecified = -2.0;
        inOptions2D.truncateMaxSpecified = 3e7;
        // Zero is no expected limit in the cases below, so a match must come from the dialog.
        inOptions2D.truncateMin = inOptions2D.truncateMax = 0.0;
        interpolateAllTimeSteps2D = c.all;
        run([&] {
            zuvtest::IdleScript script({
                zuvtest::whenShown(14, [] { zuvtest::toggleCheck(14, 18); }),
                then([] {
                    EXPECT_TRUE(enabled(14, 96));
                    // Turning truncation on enables 96 for either option, but 19 follows the
                    // option and is enabled for the specified limits alone.
                    EXPECT_EQ(enabled(14, 19), inOptions2D.truncateOption == 1);
                    zuvtest::clickItem(14, 1);
                }),
            });
            in2DInterpolationOptionsDialog();
        });
        EXPECT_EQ(inOptions2D.truncate, 1);
        // The cast prints the flag as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(inOptions2D.truncateMin, c.lo) << c.option << " " << int(c.all);
        EXPECT_EQ(inOptions2D.truncateMax, c.hi) << c.option << " " << int(c.all);
    }
}

TEST_F(OptionDialogs, WithoutADataSetTruncationIsOff) {
    // Truncation starts on and makeData() is not called, so the final 0 shows that OK cleared a
    // setting that has no data to work on.
    inOptions2D.truncate = 1;
    run([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(14, [] {
            EXPECT_EQ(text(14, 5), "???");
            EXPECT_FALSE(enabled(14, 18));
            zuvtest::clickItem(14, 1);
        })});
        in2DInterpolationOptionsDialog();
    });
    EXPECT_EQ(inOptions2D.truncate, 0);
}

TEST_F(OptionDialogs, AConfirmedSubsetMakesCancelClose) {
    inOptions2D.idwNodalFunction = 1;
    inOptions2D.weightsComputation = 0;
    // 16 differs from the 9 typed later, and nodal function 1 from the 0 chosen later, so both
    // checks at the end can tell a kept change from a restored one.
    inOptions2D.weightsNumberOfPoints = 16;
    bool changed = false;
    run([&] {
        zuvtest::IdleScript script({
            zuvtest::whenShown(93, [] {
                EXPECT_TRUE(enabled(93, 4));
                EXPECT_TRUE(enabled(93, 3));
                zuvtest::clickItem(93, 4);
            }),
            zuvtest::whenShown(108, [] {
                EXPECT_TRUE(enabled(108, 3));
                EXPECT_FALSE(enabled(108, 4));
                zuvtest::typeInto(108, 3, "9");
                // This OK belongs to the nested dialog 108 and commits the 9 while dialog 93 is
                // still open beneath it.
                zuvtest::clickItem(108, 1);
            }),
            then([] {
                EXPECT_EQ(text(93, 2), "Close");
                zuvtest::chooseRadio(93, 13, 15, 13);
            }),
            then([] {
                EXPECT_FALSE(enabled(93, 3));  // constant: no coefficients
                // Button 2 now reads "Close" and must keep what was done: the call returns true,
                // and the nodal function stays at 0 instead of going back to 1.
                zuvtest::clickItem(93, 2);
            }),
        });
        changed = in2DIdwOptionsDialog();
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(inOptions2D.weightsNumberOfPoints, 9);
    EXPECT_EQ(inOptions2D.idwNodalFunction, 0);
}

TEST_F(OptionDialogs, ThreeDimensionalOptionsUpdateTheEffectiveZScale) {
    inOptions3D.method = 0;
    inOptions3D.zScale = 1.0;
    run([&] {
        zuvtest::IdleScript script({zuvtest::whenShown(88, [] {
            EXPECT_TRUE(enabled(88, 10));
            EXPECT_TRUE(enabled(88, 16));
            EXPECT_FALSE(enabled(88, 23));
            EXPECT_TRUE(enabled(88, 92));  // kriging
            EXPECT_FALSE(enabled(88, 14));
            // Both scale fields must follow the typed text: zScale starts at 1, and
            // zScaleEffective has to be brought up to the same 10 by OK.
            zuvtest::typeInto(88, 16, "10");
            zuvtest::clickItem(88, 1);
        })});
        in3DInterpolationOptionsDialog();
    });
    EXPECT_EQ(inOptions3D.zScale, 10.0);
    EXPECT_EQ(inOptions3D.zScaleEffective, 10.0);
}

// Picks row `row` of the data set list of dialog 97 (a click in its middle).
void clickDataSetRow(int row) {
    HWND box = zuvtest::dialogItem(97, 3);
    RECT r{};
    // The row's rectangle comes back in the list box's client coordinates. SendMessage returns
    // after the box has filled it, so a local RECT will do.
    SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    zuvtest::clickAt(97, 3, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(OptionDialogs, DataSetButtonMakesTheChoiceActiveEvenUnderClose) {
    makeData();
    DataSet* head = set_.vertices.scalarDataSets.active;
    DataSet* conc = addDataSet("conc", {{0.0, {10, 20, 30, 40}, {}}});
    // Row 0 must be the active set when the dialog opens, so head is made active again after conc
    // was added. The values held by the points have to be reloaded to match, which the next call
    // does.
    set_.vertices.scalarDataSets.active = head;
    vrLoadActiveDataSetValues(&set_.vertices);
    struct Case {
        int row;           // picked in dialog 97 (0 head, the active one; 1 conc)
        const char* label;  // shown in control 5 afterwards
        bool concActive;    // the chosen set is the active one after Cancel in 14
        double truncMin, truncMax;  // a new choice sets the range from its values
    };
    // Picking conc is a new choice and sets the range to its values, 10 to 40. Picking head,
    // already active, leaves -7 to 7 alone; those limits belong to neither set, so a recomputed
    // range would show.
    for (const Case& c : {Case{1, "conc : 0.000", true, 10.0, 40.0}, Case{0, "head : 2.000", false, -7.0, 7.0}}) {
        set_.vertices.scalarDataSets.active = head;
        vrLoadActiveDataSetValues(&set_.vertices);
        inOptions2D.truncate = 0;
        inOptions2D.truncateMin = -7.0;
        inOptions2D.truncateMax = 7.0;
        interpolateAllTimeSteps2D = 0;
        std::string label, cancelText;
        run([&] {
            zuvtest::IdleScript script({
                zuvtest::whenShown(14, [] { zuvtest::clickItem(14, 4); }),
                zuvtest::whenShown(97, [&] { clickDataSetRow(c.row); }),
                then([] { zuvtest::clickItem(97, 1); }),
                then([&] {
                    label = text(14, 5);
                    cancelText = text(14, 2);
                    EXPECT_TRUE(enabled(14, 18));
                    zuvtest::clickItem(14, 2);
                }),
            });
            in2DInterpolationOptionsDialog();
        });
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(cancelText, "Close");
        EXPECT_EQ(set_.vertices.scalarDataSets.active, c.concActive ? conc : head);
        EXPECT_EQ(inOptions2D.truncateMin, c.truncMin);
        EXPECT_EQ(inOptions2D.truncateMax, c.truncMax);
        // The points carry the values of the data set now active.
        const float first = c.concActive ? 10.0f : -5.0f;
        bool found = false;
        // The point is looked up by id, so the list order does not matter. If no point has id 1,
        // found stays false and the check fails. Exact comparison works because 10 and -5 are
        // exact as floats.
        for (TinVertex* v = set_.vertices.first; v; v = v->next)
            if (v->id == 1) found = v->value == first;
        EXPECT_TRUE(found) << c.label;
    }
}

}  // namespace
