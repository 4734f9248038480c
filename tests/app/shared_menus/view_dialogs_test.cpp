// The view dialogs and the View menu's use of them, driven headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/common/shell_services.h"
#include "app/shared_menus.h"
#include "app/shell.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "data/grid/display/grid_contours.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "platform/backend/headless/headless.h"
#include "platform/window/input.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "view_dialogs_fixture.h"
#include "data/common/module_codes.h"
#include "render/view/view_options.h"
#include "ui/common/module_state.h"

namespace view_dialogs_test {
namespace {

// Each test opens the graphics window with openView, puts known values in the view globals, and
// calls the menu pick or dialog function, which blocks while an IdleScript fills in and closes the
// dialog. A step returns true when it is done and false to be tried again, which is how it waits
// for a window. Afterwards the test compares the globals with what OK or Cancel should have left.
// Messages that would be shown to the user are collected in this list, and the globals a test
// changes are set back at its end for the tests that follow.
std::vector<std::string> messages;

// Replaces the message display, so that a refusal adds a text here and does not wait for an
// answer. The list is emptied first, since it lives as long as the process. The tests that call
// this hand the presenter back with a null pointer.
void recordMessages() {
    messages.clear();
    gnSetMessagePresenter([](int, const char* text) { messages.push_back(text); });
}

// The graphics window and the view matrices, as the program's start-up
// makes them.
void openView() {
    tkFindWindow(0, 0, 1);
    // The frame shows at the first wait; shown now, window 0 has the size
    // the dialogs will see.
    if (tkFrame) ShowWindow(tkFrame, tkShowCommand);
    // The first wait would show the frame; that has been done here already.
    tkFirstWait = 0;
    // Lets the pending window messages run, so that the size is settled before the view mapping is
    // worked out from it.
    zuvtest::pumpUntilIdle();
    // Selected before the view calls, so that they work for the graphics window.
    drSelectCanvas(0, -1);
    ASSERT_TRUE(vwAllocViewMatrices());
    vwInitViewWindow();
    // The view is a global that an earlier test of the process may have turned.
    vwSetPlanView();
    vwSetUpViewMapping();
}

// Turns the view without the dialog. The flags and the matrix are derived from the two angles, so
// setting the angles alone would leave them out of step.
void setAngles(double theta, double alpha) {
    vwView.theta = theta;
    vwView.alpha = alpha;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
}

TEST(ViewMenu, ViewLastAfterViewAngleReturnsToTheViewBeforeTheDialog) {
    runProgram([] {
        openView();
        setAngles(30.0, 40.0);
        // Deliberately not the current 30 and 40. If the dialog did not store the view it
        // replaced, View Last would return to 0 and 90 and the checks would fail.
        vwView.previousView.theta = 0.0;
        vwView.previousView.alpha = 90.0;
        {
            // The first step only waits and takes the picture; the second types 60 and 10 and
            // presses OK.
            zuvtest::IdleScript script({[] {
                                            if (!tkIsWindowShown(28)) return false;
                                            zuvtest::savePng(tkGetWindowHandle(28), "view-angle");
                                            return true;
                                        },
                                        fillAndClick(28, {{5, "60"}, {6, "10"}}, 1)});
            // Item 9 opens the View Angle dialog and returns when it has closed; item 15 below is
            // View Last.
            gsiDoViewMenu(9);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_DOUBLE_EQ(vwView.theta, 60.0);
        EXPECT_DOUBLE_EQ(vwView.alpha, 10.0);
        // A dip of 10 is an oblique view, so it is also remembered as the last one.
        EXPECT_DOUBLE_EQ(vwView.lastObliqueAlpha, 10.0);
        gsiDoViewMenu(15);
        EXPECT_DOUBLE_EQ(vwView.theta, 30.0);
        EXPECT_DOUBLE_EQ(vwView.alpha, 40.0);

        // Cancel changes neither the view nor the view View Last returns to.
        const double previousTheta = vwView.previousView.theta;
        {
            // Only one field is typed before Cancel, so 123 must reach neither the view nor the
            // stored one.
            zuvtest::IdleScript script({fillAndClick(28, {{5, "123"}}, 2)});
            gsiDoViewMenu(9);
        }
        EXPECT_DOUBLE_EQ(vwView.theta, 30.0);
        EXPECT_DOUBLE_EQ(vwView.previousView.theta, previousTheta);
        vwFreeViewMatrices();
    });
}

// A dip beyond the vertical is refused at OK with a warning, and the dialog
// stays open with the dip it had. The warning belongs to the dialog: it
// stands above it, the dialog takes no input meanwhile, and a click on the
// dialog beeps and brings the warning back to the front.
TEST(ViewMenu, ViewAngleRefusesADipBeyondTheVerticalWithAWarningInFront) {
    runProgram([] {
        openView();
        setAngles(30.0, 40.0);
        HWND dialog = nullptr, box = nullptr;
        // All start false, so a step that did not run fails the checks after the script.
        bool ownedByDialog = false, dialogHeld = false, boxInFront = false, dialogFree = false;
        int bells = 0;
        std::string warning, dipShown;
        const auto boxAbove = [&] {
            const std::vector<HWND> order = platform::wmTopLevelWindows();
            // The position in the list of top-level windows, which runs from front to back: a
            // smaller number is nearer to the front. A window that is not in the list gets the
            // list's length and so counts as behind the others.
            const auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
            return GetActiveWindow() == box && at(box) < at(dialog);
        };
        {
            zuvtest::IdleScript script(
                {// Typed without leaving the field: OK reads it.
                 zuvtest::whenShown(28,
                                    [] {
                                        // Sets the text directly and not through typeInto, so that
                                        // the field does not lose the focus before OK is pressed.
                                        SetWindowTextA(zuvtest::dialogItem(28, 6), "500");
                                        zuvtest::clickItem(28, 1);
                                    }),
                 zuvtest::whenShown(16,
                                                                        [&] {
                                                                            dialog = tkGetWindowHandle(28);
                                                                            box = tkGetWindowHandle(16);
                                                                            // The warning is spread over several controls, so
                                                                            // their texts are joined before they are searched.
                                                                            for (int id = 3; id <= 5; ++id)
                                                                                warning += zuvtest::text(
                                                                                    zuvtest::dialogItem(16, id)) + " ";
                                                                            ownedByDialog =
                                                                                GetWindow(box, GW_OWNER) == dialog;
                                                                            dialogHeld = !IsWindowEnabled(dialog);
                                                                            // Counted just before the click, so that the next
                                                                            // step can ask for exactly one bell more, whatever
                                                                            // rang earlier.
                                                                            bells = platform::headlessBackend()->bells();
                                                                            // Clicks into the dialog while the warning holds it:
                                                                            // the click must change nothing there and only ring
                                                                            // and raise the warning.
                                                                            zuvtest::clickItem(28, 5);
                                                                        }),
                 [&] {
                     // Looked at one step after the click, when its messages have been handled.
                     // Then the warning is closed with its own button.
                     boxInFront = boxAbove() && platform::headlessBackend()->bells() == bells + 1;
                     zuvtest::clickItem(16, 1);
                     return true;
                 },
                 [&] {
                     // Waits for both conditions, the warning gone and the dialog still there,
                     // which is what a refusal has to leave behind.
                     if (!tkIsWindowShown(28) || tkIsWindowShown(16)) return false;
                     dialogFree = IsWindowEnabled(dialog) != 0;
                     dipShown = zuvtest::text(zuvtest::dialogItem(28, 6));
                     // -20 lies within -90 to 90, so this OK is accepted and ends the blocking
                     // call.
                     zuvtest::typeInto(28, 6, "-20");
                     zuvtest::clickItem(28, 1);
                     return true;
                 }});
            gsiDoViewMenu(9);
            EXPECT_TRUE(script.finished());
        }
        for (const char* said : {"\"500\" is outside the range", "-90 to 90"})
            EXPECT_NE(warning.find(said), std::string::npos) << warning;
        EXPECT_TRUE(ownedByDialog);
        EXPECT_TRUE(dialogHeld);
        EXPECT_TRUE(boxInFront);
        EXPECT_TRUE(dialogFree);
        // The field is back at the dip from before the dialog, in two decimals, and not at the
        // refused 500.
        EXPECT_EQ(dipShown, "40.00");
        EXPECT_DOUBLE_EQ(vwView.theta, 30.0);
        EXPECT_DOUBLE_EQ(vwView.alpha, -20.0);
        vwFreeViewMatrices();
    });
}

TEST(ViewMenu, ViewingModeSwitchesTheOrthoModeOfThe3DGrid) {
    runProgram([] {
        openView();
        // The layer contour information of a cell-centred grid is made anew.
        gd3DGrid.type = 1;
        // This flag and the next are set to 1 so that it can be seen that the switch clears them.
        gdLayerContourInfo.isCurrent = 1;
        gd3DGridDisplayValid = 1;
        currentModule = MODULE_3DGRID;
        currentMenuIndex = 7;
        // A tool that has to be given up when the ortho mode starts; the check below only asks
        // that it is no longer 54.
        currentTool = 54;
        orthoMode = 0;
        gsiDoViewMenu(8);
        EXPECT_EQ(orthoMode, 1);
        // The rotate tool gives way to the module's first tool.
        EXPECT_NE(currentTool, 54);
        EXPECT_EQ(gd3DGridDisplayValid, 0);  // the display lists are made anew
        // The item names the mode a pick would lead to, so in ortho mode it offers General Mode.
        EXPECT_EQ(gsMenuItemText(3, 8), "S&witch to General Mode");
        EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
        // Set again, because the first switch has cleared them and the way back must be shown to
        // clear them too.
        gdLayerContourInfo.isCurrent = 1;
        gd3DGridDisplayValid = 1;
        gsiDoViewMenu(8);
        EXPECT_EQ(orthoMode, 0);
        EXPECT_EQ(gd3DGridDisplayValid, 0);
        EXPECT_EQ(gsMenuItemText(3, 8), "S&witch to Ortho Mode");
        EXPECT_EQ(gdLayerContourInfo.isCurrent, 0);
        // The grid type, the menu hooks and the module are globals, so they go back to their
        // defaults for later tests.
        gd3DGrid.type = 0;
        gsSharedMenuHooks = GsSharedMenuHooks();
        currentModule = 0;
        currentMenuIndex = 0;
        vwFreeViewMatrices();
    });
}

TEST(ViewDialogs, ZMagnificationRefusesZeroAndTinyValues) {
    runProgram([] {
        openView();
        recordMessages();
        vwView.zMagnification = 3.0;
        // Neither 0 nor 1, so the checks show that the dialog wrote its answer.
        BYTE cancelled = 9;
        {
            // All three entries go to a single opening of the dialog: 0 and 1e-31 are refused and
            // leave it open, and -2 is taken and closes it.
            zuvtest::IdleScript script({fillAndClick(23, {{3, "0"}}, 1), fillAndClick(23, {{3, "1e-31"}}, 1),
                                        fillAndClick(23, {{3, "-2"}}, 1)});
            vwZMagnificationDialog(&cancelled);
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(cancelled, 0);
        EXPECT_DOUBLE_EQ(vwView.zMagnification, -2.0);
        // Two refusals, two messages; a third would mean that the negative value had been turned
        // down as well.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Z magnification can be positive or negative, but not zero.");
        // The matrix follows: z is scaled by -2 (plan view, z into the screen).
        double x = 0, y = 0, z = 1;
        // The point (0, 0, 1) is sent through the matrix. Only the size of z is checked, as its
        // sign depends on the direction of view.
        vwTransformXYZ(&x, &y, &z);
        EXPECT_DOUBLE_EQ(std::abs(z), 2.0);

        {
            // Cancel with a value that would be valid, so it is the button and not a refusal that
            // keeps -2.
            zuvtest::IdleScript script({fillAndClick(23, {{3, "7"}}, 2)});
            vwZMagnificationDialog(&cancelled);
        }
        EXPECT_EQ(cancelled, 1);
        EXPECT_DOUBLE_EQ(vwView.zMagnification, -2.0);
        gnSetMessagePresenter(nullptr);
        vwFreeViewMatrices();
    });
}

TEST(ViewDialogs, WindowBoundsGreyTheEdgeTheOptionDerivesAndCancelRestores) {
    runProgram([] {
        openView();
        int w = 0, h = 0;
        // The expected edges below are computed from the canvas's real size, so the test does not
        // depend on the window's dimensions. Both are checked, because each serves as a divisor.
        drGetWindowCanvasSize(&w, &h, 0, -1);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        windowBoundsOption = 0;
        // Each starts as the opposite of what is expected, so the first step must really have read
        // the controls.
        bool rightEnabled = false, topEnabled = true;
        BYTE changed = 9;
        {
            zuvtest::IdleScript script({[&] {
                                            if (!tkIsWindowShown(29)) return false;
                                            rightEnabled = controlEnabled(29, 8);
                                            topEnabled = controlEnabled(29, 9);
                                            zuvtest::savePng(tkGetWindowHandle(29), "window-bounds");
                                            return true;
                                        },
                                        fillAndClick(29, {{7, "0"}, {8, "100"}, {10, "20"}}, 1)});
            vwWindowBoundsDialog(&changed);
        }
        EXPECT_TRUE(rightEnabled);
        EXPECT_FALSE(topEnabled);
        EXPECT_EQ(changed, 1);
        // x 0..100 is kept; y follows the canvas's aspect from its bottom.
        EXPECT_NEAR(vwView.viewWindow.xMin, 0.0, 1e-9);
        EXPECT_NEAR(vwView.viewWindow.xMax, 100.0, 1e-9);
        EXPECT_NEAR(vwView.viewWindow.yMin, 20.0, 1e-9);
        // On a canvas of 400 by 300, for example, the top would be 20 + 100 * 300 / 400 = 95. The
        // leading 100.0 keeps the division from being done in integers.
        EXPECT_NEAR(vwView.viewWindow.yMax, 20.0 + 100.0 * h / w, 1e-9);
        // The window from before the dialog, with its right edge at 1000, is stored as the
        // previous view.
        EXPECT_DOUBLE_EQ(vwView.previousView.viewWindow.xMax, 1000.0);

        // A copy and not a reference, since the next dialog works on the same global.
        const ViewWindow before = vwView.viewWindow;
        {
            zuvtest::IdleScript script({fillAndClick(29, {{7, "-500"}, {8, "5"}}, 2)});
            vwWindowBoundsDialog(&changed);
        }
        EXPECT_EQ(changed, 0);
        EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, before.xMin);
        EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, before.xMax);

        // Picking the y range greys the right edge instead; x follows y.
        {
            // Here the option is changed by a press in the open dialog, and the greying is read
            // one step later, when the press has been handled.
            zuvtest::IdleScript script({[&] {
                                            if (!tkIsWindowShown(29)) return false;
                                            zuvtest::clickItem(29, 13);
                                            return true;
                                        },
                                        [&] {
                                            rightEnabled = controlEnabled(29, 8);
                                            topEnabled = controlEnabled(29, 9);
                                            return true;
                                        },
                                        fillAndClick(29, {{7, "10"}, {10, "0"}, {9, "50"}}, 1)});
            vwWindowBoundsDialog(&changed);
        }
        EXPECT_FALSE(rightEnabled);
        EXPECT_TRUE(topEnabled);
        EXPECT_EQ(windowBoundsOption, 1);
        EXPECT_NEAR(vwView.viewWindow.xMin, 10.0, 1e-9);
        // The same rule the other way round: at 400 by 300 the right edge would be 10 + 50 * 400 /
        // 300, about 76.67.
        EXPECT_NEAR(vwView.viewWindow.xMax, 10.0 + 50.0 * w / h, 1e-9);
        // The option is remembered between openings, so it is set back for the tests that expect x
        // to lead.
        windowBoundsOption = 0;
        vwFreeViewMatrices();
    });
}

TEST(ViewDialogs, WindowBoundsRefuseAnEmptyOrInvertedRangeAndKeepTheView) {
    runProgram([] {
        openView();
        recordMessages();
        const char* const kLeftRight = "The left boundary must be less than the right boundary.";
        const char* const kBottomTop = "The bottom boundary must be less than the top boundary.";
        const struct {
            // With 0 the x range is typed, with 1 the y range and with 2 both. A case types just
            // the fields that are live for its option.
            int option;
            std::vector<EditText> typed;
            const char* message;
        } cases[] = {
            {0, {{7, "100"}, {8, "5"}}, kLeftRight},             // left > right
            {0, {{7, "5"}, {8, "5"}}, kLeftRight},               // an empty range
            {1, {{7, "0"}, {10, "50"}, {9, "10"}}, kBottomTop},  // bottom > top
            {2, {{7, "0"}, {8, "10"}, {10, "3"}, {9, "3"}}, kBottomTop},
            {2, {{7, "9"}, {8, "1"}, {10, "0"}, {9, "3"}}, kLeftRight},
        };
        for (const auto& c : cases) {
            windowBoundsOption = c.option;
            const ViewWindow before = vwView.viewWindow;
            // Emptied for each case, so that exactly one message is expected every time.
            messages.clear();
            BYTE changed = 9;
            std::string shownLeft;
            {
                // OK with the bad range; then Cancel in the dialog that stayed open.
                const std::vector<EditText> typed = c.typed;
                zuvtest::IdleScript script({zuvtest::whenShown(29,
                                                               [typed] {
                                                                   for (const EditText& e : typed)
                                                                       zuvtest::typeInto(29, e.id, e.text);
                                                                   zuvtest::clickItem(29, 1);
                                                               }),
                                            [&] {
                                                // The message goes to the recorder and opens no
                                                // window, so the step after the refusal finds the
                                                // same dialog still open.
                                                if (!tkIsWindowShown(29)) return false;
                                                char text[64] = {};
                                                GetWindowTextA(zuvtest::dialogItem(29, 7), text, sizeof text);
                                                shownLeft = text;
                                                zuvtest::clickItem(29, 2);
                                                return true;
                                            }});
                vwWindowBoundsDialog(&changed);
                EXPECT_TRUE(script.finished()) << c.message;
            }
            EXPECT_EQ(changed, 0);
            ASSERT_EQ(messages.size(), 1u) << c.message;
            EXPECT_EQ(messages[0], c.message);
            // For the first case the field must not show the refused 100 but the left edge from
            // before, written with two decimals.
            EXPECT_EQ(shownLeft, tkFormatReal(before.xMin, 2)) << "the field shows the kept value";
            EXPECT_DOUBLE_EQ(vwView.viewWindow.xMin, before.xMin);
            EXPECT_DOUBLE_EQ(vwView.viewWindow.xMax, before.xMax);
            // All four edges are compared, since a refused x range must not have moved y either.
            EXPECT_DOUBLE_EQ(vwView.viewWindow.yMin, before.yMin);
            EXPECT_DOUBLE_EQ(vwView.viewWindow.yMax, before.yMax);
        }
        windowBoundsOption = 0;
        gnSetMessagePresenter(nullptr);
        vwFreeViewMatrices();
    });
}

TEST(DrawingGridDialog, CancelRestoresEveryOptionAndTheColour) {
    runProgram([] {
        openView();
        // Stands in for the colour picker: it checks that it is given the current colour 1, and
        // picks 7 without opening a window.
        vwColorPatternDialog = [](int mode, int, int, int current, int* chosen) {
            EXPECT_EQ(mode, 1);
            EXPECT_EQ(current, 1);
            *chosen = 7;
        };
        // Starts from the default options, because the checks after Cancel compare with those
        // defaults.
        drawingGrid = DrawingGridOptions();
        // Both start as the opposite of what is expected, so the steps must have read the control.
        bool lineEditBefore = true, lineEditAfter = false;
        int colourSeen = -1;
        {
            zuvtest::IdleScript script({
                [&] {
                    if (!tkIsWindowShown(12)) return false;
                    // Control 8 is greyed until control 11 has been clicked, so it is read once
                    // before the click and once in the step after it.
                    lineEditBefore = controlEnabled(12, 8);
                    zuvtest::clickItem(12, 11);
                    return true;
                },
                [&] {
                    lineEditAfter = controlEnabled(12, 8);
                    zuvtest::clickItem(12, 15);
                    return true;
                },
                [&] {
                    // The picked colour is already in the global while the dialog is open. Cancel
                    // therefore has to put the old one back, not merely drop the entries.
                    colourSeen = drawingGrid.color;
                    zuvtest::clickItem(12, 7);
                    return true;
                },
                fillAndClick(12, {{4, "25"}, {8, "9"}}, 2),
            });
            vwDrawingGridDialog();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(lineEditBefore);
        EXPECT_TRUE(lineEditAfter);
        EXPECT_EQ(colourSeen, 7);
        // The spacings are compared with a fresh default object, so the test holds no copy of
        // those numbers.
        const DrawingGridOptions defaults;
        EXPECT_EQ(drawingGrid.color, 1);
        EXPECT_EQ(drawingGrid.displayLines, 0);
        EXPECT_EQ(drawingGrid.snapToGrid, 0);
        EXPECT_DOUBLE_EQ(drawingGrid.spacing, defaults.spacing);
        EXPECT_EQ(drawingGrid.lineSpacing, defaults.lineSpacing);

        // OK takes the values, and the grid is shown while lines or points
        // are.
        {
            zuvtest::IdleScript script({
                [&] {
                    if (!tkIsWindowShown(12)) return false;
                    // Turns the points on while the lines stay off, which shows that one of the
                    // two is enough for the grid to be shown.
                    zuvtest::clickItem(12, 12);
                    return true;
                },
                [&] {
                    // A step of its own, so the picture shows the dialog after the click has been
                    // handled.
                    zuvtest::savePng(tkGetWindowHandle(12), "drawing-grid-options");
                    return true;
                },
                fillAndClick(12, {{4, "25"}, {14, "3"}}, 1),
            });
            vwDrawingGridDialog();
        }
        EXPECT_DOUBLE_EQ(drawingGrid.spacing, 25.0);
        EXPECT_EQ(drawingGrid.pointSpacing, 3);
        EXPECT_EQ(drawingGrid.displayPoints, 1);
        EXPECT_EQ(drawingGrid.shown, 1);
        vwColorPatternDialog = apColorPatternDialog;
        vwFreeViewMatrices();
    });
}

}  // namespace
}  // namespace view_dialogs_test
