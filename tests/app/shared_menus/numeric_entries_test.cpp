// The numeric fields of the built dialogs hold their ranges: a text that is
// not a number or a value outside the field's range is refused with a
// warning, and the value the field stood for is kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "render/scene/drawing_grid.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/legends.h"
#include "render/shading/lighting.h"
#include "render/shading/lighting_options.h"
#include "render/view/view.h"
#include "render/view/view_tools.h"
#include "support/headless.h"
#include "support/print_layouts.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/print/page_layout.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "view_dialogs_fixture.h"

namespace numeric_entries_test {
namespace {

// Holds the warnings of one case at a time: the loop clears it before each dialog, so messages[0]
// is that dialog's first warning. At namespace scope, the presenter lambda can reach it without a
// capture.
std::vector<std::string> messages;

// Returns void because ASSERT_TRUE needs a void function. The matrices are allocated and the
// mapping set up here, before the cases that work on the view.
void openView() {
    tkFindWindow(0, 0, 1);
    if (tkFrame) ShowWindow(tkFrame, tkShowCommand);
    tkFirstWait = 0;
    zuvtest::pumpUntilIdle();
    drSelectCanvas(0, -1);
    ASSERT_TRUE(vwAllocViewMatrices());
    // The loop sets this same window again for each case.
    vwView.viewWindow = ViewWindow{0.0, 1000.0, 0.0, 1000.0};
    vwSetPlanView();
    vwSetUpViewMapping();
}

// A Letter page with a 600 x 400 canvas printed 7.5 x 5 inches.
void pageLayout() {
    // Replaces the layout the loop has just set. The test reads its "before" value ahead of this
    // call, so both layouts must give the same printed size: 0.0125 x 600 = 7.5 and 0.0125 x 400 =
    // 5.
    pnWorkingLayout = zuvtest::letterLayout();
    pnPageLayoutDialog(0, -1);
}

// Turns the lines on just before the dialog opens, because the loop resets drawingGrid for each
// case. The too-close spacing and the line multiple are tried this way; the spacing of zero opens
// the dialog directly.
void drawingGridWithLines() {
    drawingGrid.displayLines = 1;
    vwDrawingGridDialog();
}

// One refused entry: open() shows the dialog, text goes into the field, and OK is pressed.
struct Case {
    const char* name;
    int dialog;
    std::function<void()> open;
    int field;
    const char* text;
    // A function rather than a number, because it is read once before the dialog opens and again
    // after the refusal.
    std::function<double()> value;  // what the refused field stands for
    // Compared as a prefix, so an upper limit that follows from the page can be left out, as in
    // "0.01 to".
    const char* message;            // the start of the warning
};

}  // namespace

TEST(NumericEntries, RefusedTextsKeepTheValueAndSayWhy) {
    // The view angle, magnification and window boundary cases capture this by reference, so it
    // must outlive their calls. No check reads it.
    BYTE flag = 0;
    // Some texts are near misses: "9O" ends in a letter, and "2.5" is refused by a whole-number
    // field as not a number. A spacing of 0.001 across the 1000-unit window would need a million
    // intervals, far less than a pixel each.
    const std::vector<Case> cases = {
        {"page layout height not a number", 149, pageLayout, 6, "abc",
         [] { return pnWorkingLayout.yScale * pnWorkingLayout.canvasHeight; }, "\"abc\" is not a number"},
        {"page layout height beyond the page", 149, pageLayout, 6, "500",
         [] { return pnWorkingLayout.yScale * pnWorkingLayout.canvasHeight; }, "\"500\" is outside the range 0.01 to"},
        {"page layout width of zero", 149, pageLayout, 8, "0",
         [] { return pnWorkingLayout.xScale * pnWorkingLayout.canvasWidth; }, "\"0\" is outside the range 0.01 to"},
        {"view angle dip not a number", 28, [&] { vwViewAngleDialog(&flag); }, 6, "9O",
         [] { return vwView.alpha; }, "\"9O\" is not a number"},
        {"z magnification with trailing letters", 23, [&] { vwZMagnificationDialog(&flag); }, 3, "2x",
         [] { return vwView.zMagnification; }, "\"2x\" is not a number"},
        {"window boundaries left beyond right", 29, [&] { vwWindowBoundsDialog(&flag); }, 7, "2000",
         [] { return vwView.viewWindow.xMin; }, "The left boundary must be less than the right boundary."},
        {"grid spacing of zero", 12, vwDrawingGridDialog, 4, "0", [] { return drawingGrid.spacing; },
         "\"0\" is outside the range 1e-06 to 1e+37"},
        {"grid spacing a pixel or less apart", 12, drawingGridWithLines, 4, "0.001",
         [] { return drawingGrid.spacing; }, "The grid spacing is too small for the current view"},
        {"grid line multiple of zero", 12, drawingGridWithLines, 8, "0",
         [] { return static_cast<double>(drawingGrid.lineSpacing); }, "\"0\" is outside the range 1 to 2147483647"},
        {"triad size of 5000 pixels", 221, [] { dpTriadOptionsDialog(); }, 5, "5000",
         [] { return static_cast<double>(triadLength); }, "\"5000\" is outside the range 1 to 1000"},
        {"triad size with a fraction", 221, [] { dpTriadOptionsDialog(); }, 5, "2.5",
         [] { return static_cast<double>(triadLength); }, "\"2.5\" is not a number"},
        {"ambient light above one", 15, dpLightingOptionsDialog, 6, "1.5", [] { return ambientLight; },
         "\"1.5\" is outside the range 0 to 1"},
        {"ambient light below zero", 15, dpLightingOptionsDialog, 6, "-0.1", [] { return ambientLight; },
         "\"-0.1\" is outside the range 0 to 1"},
        {"ambient light not a number", 15, dpLightingOptionsDialog, 6, "bright", [] { return ambientLight; },
         "\"bright\" is not a number"},
    };
    runProgram([&] {
        openView();
        // Sends warnings to the vector instead of showing them, so a refusal can be counted and
        // its words compared.
        gnSetMessagePresenter([](int, const char* text) { messages.push_back(text); });
        for (const Case& c : cases) {
            messages.clear();
            triadStyle.display = 1;
            // Undoes the displayLines that drawingGridWithLines may have set in an earlier case.
            drawingGrid = DrawingGridOptions{};
            drawingGrid.spacing = 10.0;
            drawingGrid.lineSpacing = 5;
            drawingGrid.pointSpacing = 1;
            // The mapping is derived from this window, so it is set up again after the window is
            // put back.
            vwView.viewWindow = ViewWindow{0.0, 1000.0, 0.0, 1000.0};
            vwSetUpViewMapping();
            pnWorkingLayout = PrintLayout{};
            pnWorkingLayout.canvasWidth = 600;
            pnWorkingLayout.canvasHeight = 400;
            pnWorkingLayout.xScale = pnWorkingLayout.yScale = 0.0125;
            const double before = c.value();
            // OK with the bad text. A dialog that stays open is read while
            // still open (its OK would read back the shown, rounded figures)
            // and then cancelled.
            double after = 0;
            // Tells the two outcomes of a refusal apart: the dialog stays open for a correction,
            // or it closes with the old value kept.
            bool stayedOpen = false;
            {
                // Must exist before c.open(), since its steps answer the dialog that call brings
                // up. If OK closes the dialog, the second step finds nothing to answer and
                // stayedOpen remains false.
                zuvtest::IdleScript script({fillAndClick(c.dialog, {{c.field, c.text}}, 1),
                                            zuvtest::whenShown(c.dialog, [&] {
                                                stayedOpen = true;
                                                after = c.value();
                                                // Cancel closes the dialog without its OK, so
                                                // c.open() can return.
                                                zuvtest::clickItem(c.dialog, 2);
                                            })});
                c.open();
            }
            if (!stayedOpen) after = c.value();
            // Guards the read of messages[0] below.
            ASSERT_FALSE(messages.empty()) << c.name;
            // With a start position of 0, rfind can match only at the beginning, so 0 means the
            // warning starts with the expected words.
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << c.name << ": " << messages[0];
            // Also catches a second warning raised while the dialog is being cancelled.
            EXPECT_EQ(messages.size(), 1u) << c.name << ": told once";
            EXPECT_DOUBLE_EQ(after, before) << c.name;
        }
        // Takes the test's presenter out again, so later tests do not write into this vector.
        gnSetMessagePresenter(nullptr);
        vwFreeViewMatrices();
    });
}
}  // namespace numeric_entries_test
