// The mesh display option dialogs: OK keeps what was changed, Cancel puts
// back check boxes, radio choices, styles and the opacity; the 3D shell is
// rebuilt only when its feature angle changed.
#include <gtest/gtest.h>

#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh_options.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"

namespace {
// Numbers by which the scripts find each dialog's window and its items.
constexpr int k2D = 65;
constexpr int k3D = 50;
}  // namespace

// Makes the same changes twice, closing once with OK and once with Cancel, and expects the options
// to hold the new values or the starting ones.
TEST(MeshDisplayDialogs, TwoDimensionalOkKeepsAndCancelRestores) {
    zuvtest::runWithFrame([] {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            mesh2DDisplay = Mesh2DDisplayOptions{};
            // Elements have to be shown at the start, because the colour choice is enabled only
            // while they are; the script later switches them off to see it grey.
            mesh2DDisplay.elements.display = 1;
            bool materialsEnabled = false, greyedWithoutElements = false;
            // The script is set up before the dialog is opened, because the call that opens it
            // returns only once the dialog is closed. Its steps act from idle time in between.
            zuvtest::IdleScript script({zuvtest::whenShown(k2D,
                                                           [&] {
                                                               // Read before the toggles below, since switching
                                                               // elements off greys this same item.
                                                               materialsEnabled =
                                                                   zuvtest::enabled(zuvtest::dialogItem(k2D, 23));
                                                               zuvtest::toggleCheck(k2D, 6);   // nodes on
                                                               zuvtest::toggleCheck(k2D, 70);  // element numbers on
                                                               // The first two numbers are the ends of the radio
                                                               // group and the last is the button picked, here the
                                                               // second of two.
                                                               zuvtest::chooseRadio(k2D, 22, 23, 23);
                                                               zuvtest::chooseRadio(k2D, 245, 246, 246);
                                                               // Elements off: the colour choice greys.
                                                               zuvtest::toggleCheck(k2D, 8);
                                                           }),
                                        zuvtest::whenShown(k2D, [&] {
                                            if (ok) zuvtest::savePng(tkGetWindowHandle(k2D), "mesh-2d-display-options");
                                            // Read in a second step, apart from the toggles, and
                                            // before the click that closes the dialog, while its
                                            // items still exist.
                                            greyedWithoutElements = !zuvtest::enabled(zuvtest::dialogItem(k2D, 23));
                                            zuvtest::clickItem(k2D, ok ? 1 : 2);
                                        })});
            // Starts at a value that is neither answer, so the 0 or 1 checked below must have been
            // written by the dialog.
            BYTE cancelled = 2;
            md2DMeshDisplayOptionsDialog(&cancelled);
            const Mesh2DDisplayOptions& o = mesh2DDisplay;
            EXPECT_EQ(cancelled, ok ? 0 : 1);
            EXPECT_TRUE(materialsEnabled);
            EXPECT_TRUE(greyedWithoutElements);
            // With Cancel the expected values are the defaults plus the elements switched on
            // above; with OK each of the five has flipped.
            EXPECT_EQ(o.nodes.display, ok ? 1 : 0);
            EXPECT_EQ(o.elementNumbers.display, ok ? 1 : 0);
            EXPECT_EQ(o.elements.display, ok ? 0 : 1);
            EXPECT_EQ(o.elementDisplayMethod, ok ? 1 : 0);
            EXPECT_EQ(o.useMaterialOpacity, ok ? 0 : 1);
        }
        // The options are global, so the defaults are put back for later tests.
        mesh2DDisplay = Mesh2DDisplayOptions{};
    });
}

TEST(MeshDisplayDialogs, FeatureAngleMarksTheShellStaleOnlyWhenChanged) {
    struct Case {
        const char* what;
        // Null skips the typing, so OK is pressed on an untouched field holding the default angle
        // of 20.
        const char* typed;  // null: left alone
        bool ok;
        // Expected only in the first case: pressing OK on the same angle must not cost a rebuild,
        // and a cancelled change must not either.
        bool stale;
        double angle;
    };
    const Case cases[] = {
        {"changed, OK", "45", true, true, 45},
        {"unchanged, OK", nullptr, true, false, 20},
        {"changed, Cancel", "45", false, false, 20},
    };
    zuvtest::runWithFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            mesh3DDisplay = Mesh3DDisplayOptions{};
            mesh3DDisplay.meshShell.display = 1;
            elementDisplayMethod = 2;
            // Starts as valid, so a 0 afterwards shows that the dialog marked the shell for
            // rebuilding.
            bd3DMeshShellValid = 1;
            zuvtest::IdleScript script({zuvtest::whenShown(k3D, [&] {
                if (c.typed) zuvtest::typeInto(k3D, 242, c.typed);
                zuvtest::clickItem(k3D, c.ok ? 1 : 2);
            })});
            BYTE cancelled = 2;
            md3DMeshDisplayOptionsDialog(&cancelled);
            EXPECT_EQ(cancelled, c.ok ? 0 : 1);
            EXPECT_DOUBLE_EQ(mesh3DDisplay.meshShellFeatureAngle, c.angle);
            EXPECT_EQ(bd3DMeshShellValid == 0, c.stale);
            // Drawing nothing has no button of its own: it stays.
            EXPECT_EQ(elementDisplayMethod, 2);
        }
        mesh3DDisplay = Mesh3DDisplayOptions{};
        elementDisplayMethod = 0;
    });
}
