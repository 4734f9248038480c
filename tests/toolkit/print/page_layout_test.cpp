// The page layout: its rules on their own (typed scale, width, height and
// position; the modes, Max Aspect, dragging, Cancel and closing), and the
// dialog driven by clicks and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/window/window.h"
#include "print_fixture.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/print_layouts.h"
#include "toolkit/print/page_layout.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"

namespace {

// A Letter page, a 600 x 400 canvas printed 7.5 x 5 inches with its left
// margin 0.5 and bottom margin 3 inches, and a world 1000 units wide.
void openRules() {
    // The hook has to be in place before pniOpen, which derives the scale limits from the world
    // width. Layout and state are set anew on each call, so tests and cases do not inherit each
    // other's changes.
    pnPrintHooks.worldWidth = [] { return 1000.0; };
    pnWorkingLayout = zuvtest::letterLayout();
    pniOpen(0, -1, 200, 260, true);
}

// Sizes and margins are in inches, sx and sy in inches per canvas pixel, scale in world units per
// inch. The opening state is 7.5 / 600 = 0.0125 for sx and 1000 / 7.5 = 133.33 for scale.
struct Expect {
    double pictureWidth, pictureHeight, sx, sy, left, bottom, scale;
};

// Compares the dialog's state within a small tolerance, then the working layout against that state
// exactly, since the layout must hold the very same values and not recomputed ones.
void expectState(const Expect& e, const std::string& name) {
    const PlState& s = pniState();
    EXPECT_NEAR(s.pictureWidth, e.pictureWidth, 1e-9) << name;
    EXPECT_NEAR(s.pictureHeight, e.pictureHeight, 1e-9) << name;
    EXPECT_NEAR(s.sx, e.sx, 1e-12) << name;
    EXPECT_NEAR(s.sy, e.sy, 1e-12) << name;
    EXPECT_NEAR(s.left, e.left, 1e-9) << name;
    EXPECT_NEAR(s.bottom, e.bottom, 1e-9) << name;
    EXPECT_NEAR(pnWorkingLayout.scale, e.scale, 1e-9) << name;
    // The working layout follows at once: scales and margins.
    EXPECT_EQ(pnWorkingLayout.xScale, s.sx) << name;
    EXPECT_EQ(pnWorkingLayout.yScale, s.sy) << name;
    EXPECT_EQ(pnWorkingLayout.xOffset, s.left) << name;
    EXPECT_EQ(pnWorkingLayout.yOffset, s.bottom) << name;
}

}  // namespace

TEST(PageLayoutRules, OpeningDerivesRoomLimitsAndValues) {
    openRules();
    const PlState& s = pniState();
    EXPECT_EQ(s.aspect, 1);
    EXPECT_DOUBLE_EQ(s.pictureWidth, 7.5);
    EXPECT_DOUBLE_EQ(s.pictureHeight, 5.0);
    // The margins opposite the given ones are what the page leaves: 8.5 - 0.5 - 7.5 = 0.5 on the
    // right and 11 - 3 - 5 = 3 on top.
    EXPECT_DOUBLE_EQ(s.right, 0.5);
    EXPECT_DOUBLE_EQ(s.top, 3.0);
    EXPECT_DOUBLE_EQ(s.hValue, 0.5) << "Left mode: the left margin";
    EXPECT_DOUBLE_EQ(s.vValue, 3.0) << "Bottom mode: the bottom margin";
    // Room 8 x 8 shrunk to the picture's proportions.
    EXPECT_DOUBLE_EQ(s.roomWidth, 8.0);
    // The page leaves 8.5 - 0.5 = 8 across and 11 - 3 = 8 upwards from the margins. At the full
    // width of 8 the picture is 5 * 8 / 7.5 = 5.333 high, which fits, so the width is the limit.
    EXPECT_NEAR(s.roomHeight, 5.0 * 8.0 / 7.5, 1e-12);
    // The smallest scale belongs to the widest picture the room takes, 1000 / 8 = 125; the largest
    // is a thousand times that.
    EXPECT_DOUBLE_EQ(s.minimumScale, 125.0);
    EXPECT_DOUBLE_EQ(s.maximumScale, 125000.0);
}

TEST(PageLayoutRules, TypedChangesApplyScaleThenSizesThenPosition) {
    // A case changes the state as a control would, and code names the control whose event is being
    // handled, 0 standing for none of the scroll bars tested here.
    struct Case {
        const char* name;
        std::function<void(PlState&)> change;
        int code;
        Expect expect;
    };
    // The scale at opening, 133.33, expected wherever a case must leave the scale alone.
    const double s0 = 1000.0 / 7.5;
    // For A, scale 200 gives 1000 / 200 = 5 inches and a height of 400 * 5 / 600 = 3.33. For B,
    // width 6 gives sx = 6 / 600 = 0.01, and the aspect carries it to a height of 400 * 0.01 = 4;
    // C runs the same way from the height. For D, the left margin can be at most 8.5 - 7.5 = 1, so
    // 5 becomes 1 and -4 becomes 0. In the middle mode the typed value counts from the centred
    // margin: 0.5 + 0.25 = 0.75.
    const Case cases[] = {
        {"A: a new scale resizes the picture", [](PlState&) { pnWorkingLayout.scale = 200.0; }, 0,
         {5.0, 400.0 * 5.0 / 600.0, 5.0 / 600.0, 5.0 / 600.0, 0.5, 3.0, 200.0}},
        {"A: a change of 0.0001 or less is not one", [](PlState&) { pnWorkingLayout.scale += 0.00009; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 0.5, 3.0, s0 + 0.00009}},
        {"B: a typed width with aspect", [](PlState& s) { s.typedWidth = 6.0; }, 0,
         {6.0, 4.0, 0.01, 0.01, 0.5, 3.0, 1000.0 / 6.0}},
        {"B: within 0.1 inch nothing happens", [](PlState& s) { s.typedWidth = 7.59; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 0.5, 3.0, s0}},
        {"B: without aspect the height stays", [](PlState& s) { s.aspect = 0, s.typedWidth = 6.0; }, 0,
         {6.0, 5.0, 0.01, 0.0125, 0.5, 3.0, 1000.0 / 6.0}},
        {"B: not for the width scroll bar's own event", [](PlState& s) { s.typedWidth = 6.0; }, 7,
         {7.5, 5.0, 0.0125, 0.0125, 0.5, 3.0, s0}},
        {"C: a typed height with aspect changes width and scale", [](PlState& s) { s.typedHeight = 4.0; }, 0,
         {6.0, 4.0, 0.01, 0.01, 0.5, 3.0, 1000.0 / 6.0}},
        {"C: not for the height scroll bar's own event", [](PlState& s) { s.typedHeight = 4.0; }, 5,
         {7.5, 5.0, 0.0125, 0.0125, 0.5, 3.0, s0}},
        {"D: a typed left margin", [](PlState& s) { s.typedH = 1.0; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 1.0, 3.0, s0}},
        {"D: a typed bottom margin", [](PlState& s) { s.typedV = 2.0; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 0.5, 2.0, s0}},
        {"D: a margin past the page is held to it", [](PlState& s) { s.typedH = 5.0, s.typedV = -4.0; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 1.0, 0.0, s0}},
        {"D: an offset in the middle mode", [](PlState& s) { s.hMode = 1, s.typedH = 0.25; }, 0,
         {7.5, 5.0, 0.0125, 0.0125, 0.75, 3.0, s0}},
    };
    for (const Case& c : cases) {
        // Reopening gives every case the same start; without it a width typed in one case would
        // carry over into the next.
        openRules();
        c.change(pniState());
        pniApplyTypedChanges(c.code, false);
        expectState(c.expect, c.name);
    }
}

// The mode changes only which distance hValue or vValue shows. For the horizontal one 0 is left, 1
// the middle and 2 right; for the vertical one 0 is the top.
TEST(PageLayoutRules, ModesCentreAndMaxAspect) {
    openRules();
    PlState& s = pniState();
    // Centred horizontally already (0.5 on either side): X Mid shows 0.
    pniSetHorizontalMode(1);
    EXPECT_DOUBLE_EQ(s.hValue, 0.0);
    pniSetHorizontalMode(2);
    EXPECT_DOUBLE_EQ(s.hValue, 0.5) << "the right margin";
    pniSetVerticalMode(0);
    EXPECT_DOUBLE_EQ(s.vValue, 3.0) << "the top margin";

    // The picture is already centred, (11 - 5) / 2 = 3, so centring must leave both margins as
    // they are.
    pniCenter();
    EXPECT_DOUBLE_EQ(s.bottom, 3.0);
    EXPECT_DOUBLE_EQ(s.top, 3.0);

    // Max Aspect fills the tighter axis (the width) edge to edge and centres.
    pniMaxAspect();
    // The width allows 8.5 / 600 = 0.0142 inches per pixel and the height 11 / 400 = 0.0275; the
    // smaller one is used for both axes, as the larger would run off the page. The whole page
    // width counts here, not the 8 inches of room found at opening.
    EXPECT_DOUBLE_EQ(s.sx, 8.5 / 600);
    EXPECT_DOUBLE_EQ(s.sy, 8.5 / 600);
    EXPECT_DOUBLE_EQ(s.pictureWidth, 8.5);
    EXPECT_NEAR(s.pictureHeight, 400 * 8.5 / 600, 1e-12);
    EXPECT_DOUBLE_EQ(s.left, 0.0);
    EXPECT_DOUBLE_EQ(s.right, 0.0);
    // The height left over is split evenly: (11 - 5.667) / 2 = 2.667 below and above.
    EXPECT_NEAR(s.bottom, (11.0 - s.pictureHeight) / 2, 1e-12);
    EXPECT_NEAR(s.top, s.bottom, 1e-12);
    EXPECT_NEAR(pnWorkingLayout.scale, 1000.0 / 8.5, 1e-9);
    EXPECT_EQ(s.aspect, 1) << "the aspect box is left alone";

    // Switching aspect on after unequal scales takes the smaller one.
    s.sx = 0.0125;
    s.sy = 0.01;
    pniSetAspect(true);
    EXPECT_DOUBLE_EQ(s.sx, 0.01);
    EXPECT_DOUBLE_EQ(s.pictureWidth, 6.0);
}

TEST(PageLayoutRules, CentimetresShowTheScaleInCentimetres) {
    openRules();
    PlState& s = pniState();
    pniSetLegendUnits(1);
    // 133.33 per inch is 52.49 per centimetre, and the lower limit of 125 becomes 49.21. Only the
    // shown scale and its limits are converted, so switching units back and forth does not change
    // the picture.
    EXPECT_NEAR(s.legendScale, (1000.0 / 7.5) / 2.54, 1e-12);
    EXPECT_NEAR(s.minimumScale, 125.0 / 2.54, 1e-12);
    EXPECT_NEAR(pnWorkingLayout.scale, 1000.0 / 7.5, 1e-12) << "the scale itself stays per inch";
    pniSetLegendUnits(0);
    EXPECT_NEAR(s.legendScale, 1000.0 / 7.5, 1e-12);
}

TEST(PageLayoutRules, DraggingStopsAtThePageEdgeKeepingTheWidth) {
    openRules();
    PlState& s = pniState();
    // The box must be computed before its edges are read. Its vertical axis points up, boxTop
    // being the larger, while the mouse's y grows downwards.
    pniComputePictureBox();
    const int width = s.boxRight - s.boxLeft, height = s.boxTop - s.boxBottom;
    // Stands in for the button press: a drag moves the box by the distance from the last point,
    // here (100, 100).
    s.dragging = true;
    s.lastX = 100;
    s.lastY = 100;
    // A move of -1000 would push the box off the page; it is shifted back as a whole, so its width
    // stays and is not cut at the edge.
    pniDragTo(-900, 100);  // far past the left edge
    EXPECT_EQ(s.boxLeft, s.x0);
    EXPECT_EQ(s.boxRight - s.boxLeft, width);
    pniDragTo(-900, 1000);  // and far down
    EXPECT_EQ(s.boxBottom, s.y0);
    EXPECT_EQ(s.boxTop - s.boxBottom, height);
    // Dropping turns the box's position back into margins. The size is not read back from the box,
    // so 7.5 stays exact whatever rounding the box has.
    pniDrop();
    EXPECT_FALSE(s.dragging);
    EXPECT_NEAR(s.left, 0.0, 1e-12);
    EXPECT_NEAR(s.bottom, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.pictureWidth, 7.5) << "the size is not changed by a drag";
    EXPECT_EQ(pnWorkingLayout.xOffset, 0.0);
}

TEST(PageLayoutRules, CancelRestoresTheDerivedScaleToo) {
    openRules();
    // Copied after opening, so it already holds the scale that opening derived; that is the state
    // Cancel has to return to.
    const PrintLayout before = pnWorkingLayout;
    pniState().typedWidth = 6.0;
    pniApplyTypedChanges(0, false);
    // Without a real change here the comparisons after Cancel would prove nothing.
    ASSERT_NE(pnWorkingLayout.scale, before.scale);
    pnWorkingLayout.legendColor = 5;
    pniCancel();
    EXPECT_EQ(pnWorkingLayout.scale, before.scale);
    EXPECT_EQ(pnWorkingLayout.xScale, before.xScale);
    EXPECT_EQ(pnWorkingLayout.yScale, before.yScale);
    EXPECT_EQ(pnWorkingLayout.xOffset, before.xOffset);
    EXPECT_EQ(pnWorkingLayout.yOffset, before.yOffset);
    EXPECT_EQ(pnWorkingLayout.legendColor, before.legendColor);
}

TEST(PageLayoutRules, ClosingKeepsAScaleWithinItsLimits) {
    openRules();
    PlState& s = pniState();
    s.typedWidth = 6.0;
    // Closing applies a typed width that no event has picked up yet: the picture becomes 6 inches
    // and xScale 6 / 600 = 0.01. The scale stays at 133.33, which lies between 125 and 125000,
    // instead of following to 166.67 as it does in pniApplyTypedChanges.
    pniClose();
    EXPECT_DOUBLE_EQ(s.pictureWidth, 6.0);
    EXPECT_NEAR(pnWorkingLayout.scale, 1000.0 / 7.5, 1e-9) << "within [Smin, Smax]: kept";
    EXPECT_DOUBLE_EQ(pnWorkingLayout.xScale, 0.01);
}

// ---- The dialog ----------------------------------------------------------------------------------

namespace {

// Opens the Page Layout dialog from the Printing dialog, runs `inLayout`
// on it, and cancels the Printing dialog afterwards.
void throughPrinting(std::vector<std::function<bool()>> inLayout) {
    std::vector<std::function<bool()>> steps;
    // Item 37 of the Printing dialog (19) opens the Page Layout dialog (149).
    steps.push_back(whenShown(19, [] { clickItem(19, 37); }));
    for (auto& s : inLayout) steps.push_back(std::move(s));
    // Dialog 19 stays shown underneath 149, so waiting for 19 alone would cancel too early. The
    // steps in inLayout therefore have to close 149 themselves, or this step never gets its turn.
    steps.push_back(whenOnlyShown(19, 149, [] { clickItem(19, 2); }));
    zuvtest::IdleScript script(std::move(steps));
    int ok = 0;
    // Returns only when the last step has closed the Printing dialog; ok stays 0 because that step
    // cancels.
    pnPrintWindow(&ok, 0, -1);
    EXPECT_EQ(ok, 0);
}

// Text that does not begin with a number reads as 0, so an empty or missing field shows up as a
// failed comparison.
double fieldValue(int id) { return std::atof(itemText(149, id).c_str()); }

}  // namespace

TEST(PageLayoutDialog, CentimetresAndCancel) {
    runPrinting([] {
        pnPrintHooks.worldWidth = [] { return 1000.0; };
        double scaleAtOpening = 0, shownInches = 0, shownCentimetres = 0;
        std::string labelInches, labelCentimetres;
        // Starts at a value no scale can have, so a last step that never ran is noticed.
        double scaleAfterCancel = -1;
        throughPrinting({
            whenShown(149,
                      [&] {
                          // Everything in inches is read before the radio button is pressed,
                          // because the press changes both the label and the number.
                          scaleAtOpening = pnWorkingLayout.scale;
                          labelInches = itemText(149, 12);
                          shownInches = fieldValue(13);
                          zuvtest::savePng(tkGetWindowHandle(149), "page-layout");
                          pressRadio(149, 53);
                      }),
            whenShown(149,
                      [&] {
                          labelCentimetres = itemText(149, 12);
                          shownCentimetres = fieldValue(13);
                          // A smaller picture: the scale follows at the next event.
                          SetWindowTextA(dialogItem(149, 8), "3.00");
                          // Setting the text raises no event of the dialog's own; this click
                          // supplies the one that applies the new width, so that Cancel has a
                          // changed scale to undo.
                          clickItem(149, 9);
                      }),
            whenShown(149, [] { clickItem(149, 2); }),
            whenOnlyShown(19, 149, [&] { scaleAfterCancel = pnWorkingLayout.scale; }),
        });
        EXPECT_EQ(labelInches, "1 in. = ");
        EXPECT_EQ(labelCentimetres, "1 cm. = ");
        // The field holds a rounded text, hence a tolerance far wider than the one the rules are
        // checked with.
        EXPECT_NEAR(shownInches, scaleAtOpening, 1e-3);
        EXPECT_NEAR(shownCentimetres, scaleAtOpening / 2.54, 1e-3);
        EXPECT_EQ(scaleAfterCancel, scaleAtOpening) << "Cancel gives the derived scale back";
        EXPECT_EQ(pnWorkingLayout.legendUnits, 0);
    });
}

TEST(PageLayoutDialog, ATypedWidthResizesWithTheAspectAndOkKeepsIt) {
    runPrinting([] {
        pnPrintHooks.worldWidth = [] { return 1000.0; };
        double width = 0, height = 0, shownHeight = 0, canvasW = 0, canvasH = 0;
        throughPrinting({
            whenShown(149,
                      [&] {
                          // The canvas here is the real window's and not the 600 x 400 of the
                          // rules tests, so the expected height is worked out from its own
                          // proportions.
                          canvasW = pnWorkingLayout.canvasWidth;
                          canvasH = pnWorkingLayout.canvasHeight;
                          SetWindowTextA(dialogItem(149, 8), "4.00");
                          clickItem(149, 9);  // Center: any event applies the typed width
                      }),
            whenShown(149,
                      [&] {
                          shownHeight = fieldValue(6);
                          clickItem(149, 1);
                      }),
            whenOnlyShown(19, 149,
                          [&] {
                              // Inches per pixel times pixels gives the printed size. It is read
                              // once 149 has closed, which shows that OK kept the change.
                              width = pnWorkingLayout.xScale * canvasW;
                              height = pnWorkingLayout.yScale * canvasH;
                          }),
        });
        EXPECT_NEAR(width, 4.0, 1e-9);
        EXPECT_NEAR(height, 4.0 * canvasH / canvasW, 1e-9);
        // Half of the last of two decimals is 0.005; the tolerance is just above that.
        EXPECT_NEAR(shownHeight, height, 0.006);
    });
}

// A text that is not a number, typed into a field, is refused with a
// warning; OK then keeps the dialog open with the field's value, and a
// second OK closes it with the layout unchanged.
TEST(PageLayoutDialog, ATextThatIsNoNumberIsRefusedAndOkKeepsTheDialogOpen) {
    // Field 8 is the width and field 13 the scale.
    for (int field : {8, 13}) {
        SCOPED_TRACE(field);
        runPrinting([field] {
            pnPrintHooks.worldWidth = [] { return 1000.0; };
            double before = 0, shownAgain = 0, scaleBefore = 0;
            std::string warning;
            bool stillOpen = false;
            throughPrinting({
                whenShown(149,
                          [&, field] {
                              // Read before the bad text goes in, to compare with what the field
                              // shows after the refusal.
                              before = fieldValue(field);
                              scaleBefore = pnWorkingLayout.scale;
                              SetWindowTextA(dialogItem(149, field), "abc");
                              clickItem(149, 1);
                          }),
                whenShown(16,
                          [&] {
                              // The message can be spread over two items, so they are joined
                              // before the search.
                              warning = itemText(16, 3) + " " + itemText(16, 4);
                              clickItem(16, 1);
                          }),
                whenOnlyShown(149, 16,
                              [&, field] {
                                  // Reached only when the warning (16) is gone and 149 is still
                                  // up, which is what shows that the first OK did not close it.
                                  stillOpen = true;
                                  shownAgain = fieldValue(field);
                                  clickItem(149, 1);
                              }),
            });
            EXPECT_NE(warning.find("\"abc\" is not a number"), std::string::npos) << warning;
            EXPECT_TRUE(stillOpen);
            EXPECT_NEAR(shownAgain, before, 1e-9);
            EXPECT_NEAR(pnWorkingLayout.scale, scaleBefore, 1e-9);
        });
    }
}
