// The TIN Display Options dialog driven headless: Cancel puts back every
// switch and style it changed, OK keeps them.
#include <gtest/gtest.h>

#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "ui/tin/tin_edit.h"
#include "data/tin/tin_options.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kDialog = 38;

TEST(TinDisplayDialog, CancelPutsBackAndOkKeeps) {
    zuvtest::useHeadless();
    gnSetMessagePresenter([](int, const char*) {});
    // Copied outside the program body, so the settings are put back even when an ASSERT ends the
    // body early.
    const TinDisplayOptions saved = tinDisplay;
    zuvtest::runAsProgram([] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        tinDisplay.triangles.display = 0;
        tinDisplay.boundary.display = 1;
        tinDisplay.displayVertices = 0;

        struct Case {
            int closeWith;  // 1 OK, 2 Cancel
            std::uint8_t cancelled;
            std::uint8_t triangles, boundary, vertices;
        };
        // The rows depend on their order. The switches start at 0, 1, 0 and the clicks flip them
        // to 1, 0, 1. Cancel in the first row must bring back 0, 1, 0, which is where the second
        // row starts; its OK then keeps 1, 0, 1.
        const Case cases[] = {{2, 1, 0, 1, 0}, {1, 0, 1, 0, 1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.closeWith);
            // 9 is neither expected answer, so a dialog that never writes the flag fails the
            // check.
            std::uint8_t cancelled = 9;
            {
                zuvtest::IdleScript script({zuvtest::whenShown(kDialog, [&] {
                    zuvtest::clickItem(kDialog, 8);   // triangles
                    zuvtest::clickItem(kDialog, 10);  // boundary
                    zuvtest::clickItem(kDialog, 5);   // vertices
                    zuvtest::clickItem(kDialog, c.closeWith);
                })});
                tnDisplayOptionsDialog(&cancelled);
                // Shows that the dialog was closed by the scripted clicks and that none of them
                // was left over.
                EXPECT_TRUE(script.finished());
            }
            EXPECT_EQ(cancelled, c.cancelled);
            EXPECT_EQ(tinDisplay.triangles.display, c.triangles);
            EXPECT_EQ(tinDisplay.boundary.display, c.boundary);
            EXPECT_EQ(tinDisplay.displayVertices, c.vertices);
        }
    });
    tinDisplay = saved;
}

}  // namespace
