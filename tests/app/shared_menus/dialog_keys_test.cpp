// Closing the program's dialogs from the keyboard: Alt+F4 is the dialog's
// Cancel, and the program itself goes on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/shell.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "view_dialogs_fixture.h"

namespace {

// Alt goes down first and comes up last, so F4 arrives with Alt held. Both keys are released,
// leaving none down for the next case.
void altF4() {
    platform::wmInputKey(VK_MENU, true);
    platform::wmInputKey(VK_F4, true);
    platform::wmInputKey(VK_F4, false);
    platform::wmInputKey(VK_MENU, false);
}

// One dialog with a setting it edits: the text goes into the given field, and value returns the
// setting as a double so that all cases compare alike.
struct Case {
    const char* name;
    int dialog;
    int field;
    std::function<void()> open;
    // Called before and after the dialog, so it must read the live setting, not a captured copy.
    std::function<double()> value;
};

}  // namespace

TEST(DialogKeys, AltF4CancelsTheActiveDialog) {
    BYTE flag = 0;
    const std::vector<Case> cases = {
        {"triad options", 221, 5, [] { dpTriadOptionsDialog(); }, [] { return static_cast<double>(triadLength); }},
        {"drawing grid options", 12, 4, vwDrawingGridDialog, [] { return drawingGrid.spacing; }},
        {"view angle", 28, 5, [&] { vwViewAngleDialog(&flag); }, [] { return vwView.theta; }},
    };
    runProgram([&] {
        tkFindWindow(0, 0, 1);
        if (tkFrame) ShowWindow(tkFrame, tkShowCommand);
        tkFirstWait = 0;
        zuvtest::pumpUntilIdle();
        // The matrices are allocated before the view is set up and freed after the last case.
        ASSERT_TRUE(vwAllocViewMatrices());
        vwInitViewWindow();
        vwSetUpViewMapping();
        for (const Case& c : cases) {
            const double before = c.value();
            bool sawDialog = false;
            {
                // The script must exist before open() is called, since its step acts once the
                // dialog is shown.
                zuvtest::IdleScript script({zuvtest::whenShown(c.dialog, [&] {
                                                sawDialog = true;
                                                // An edit has to be pending; otherwise the value
                                                // would stay the same even if the keys accepted the
                                                // dialog.
                                                zuvtest::typeInto(c.dialog, c.field, "7");
                                                altF4();
                                            })});
                c.open();
            }
            // A dialog that never opened would pass the remaining checks.
            EXPECT_TRUE(sawDialog) << c.name;
            EXPECT_FALSE(tkIsWindowShown(c.dialog)) << c.name;
            EXPECT_DOUBLE_EQ(c.value(), before) << c.name << ": the change is cancelled";
            // The frame window must outlive the keystroke, which is meant for the dialog alone.
            EXPECT_TRUE(tkFrame && IsWindow(tkFrame)) << c.name << ": the program goes on";
        }
        vwFreeViewMatrices();
    });
}
