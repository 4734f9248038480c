// The attribute dialogs that edit a display style in place: lines, points,
// symbols, fills and the plain colour, driven by clicks and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickers_fixture.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// The steps are set up before the dialog is called, because the call returns only after the last
// step has clicked item 1. The radio helper takes the first and last item of the group and then
// the one to choose: item 10 in the group 9 to 10 gives style 1.
TEST(LineAttributes, OkKeepsColourWidthAndStyle) {
    runPickers([] {
        DisplayStyle style = lineStyle(1, 2, 0);
        zuvtest::IdleScript script({
            whenShown(AP_LINE_DIALOG, [] { clickSwatch(AP_LINE_DIALOG, 3, 9); }),
            whenShown(AP_LINE_DIALOG, [] { typeInto(AP_LINE_DIALOG, 5, "7"); }),
            whenShown(AP_LINE_DIALOG, [] { chooseRadio(AP_LINE_DIALOG, 9, 10, 10); }),
            whenShown(AP_LINE_DIALOG, [] {
                // The picture is saved before the click on item 1, since that click ends the
                // dialog.
                zuvtest::savePng(tkGetWindowHandle(AP_LINE_DIALOG), "line-attributes");
                clickItem(AP_LINE_DIALOG, 1);
            }),
        });
        apLineAttributesDialog(0, 0, &style);
        EXPECT_EQ(style.color, 9);
        EXPECT_EQ(style.u.line.width, 7);
        EXPECT_EQ(style.u.line.style, 1);
        EXPECT_EQ(style.kind, dsLine);
    });
}

// Each of the three fields is changed first, to colour 18, width 12 and style 0, so a field that
// Cancel failed to restore would show up below.
TEST(LineAttributes, CancelRestoresColourWidthAndStyle) {
    runPickers([] {
        DisplayStyle style = lineStyle(15, 3, 1);
        int widthSeen = 0;
        zuvtest::IdleScript script({
            whenShown(AP_LINE_DIALOG, [] { clickSwatch(AP_LINE_DIALOG, 3, 18); }),
            whenShown(AP_LINE_DIALOG, [] { typeInto(AP_LINE_DIALOG, 5, "12"); }),
            whenShown(AP_LINE_DIALOG, [] { chooseRadio(AP_LINE_DIALOG, 9, 10, 9); }),
            whenShown(AP_LINE_DIALOG, [&] {
                // The width has to be read before the click on item 2; once the dialog has
                // returned, the old value 3 is back and the edit in place can no longer be seen.
                widthSeen = style.u.line.width;
                clickItem(AP_LINE_DIALOG, 2);
            }),
        });
        apLineAttributesDialog(0, 0, &style);
        EXPECT_EQ(widthSeen, 12);  // the dialog did edit the style in place
        EXPECT_EQ(style.color, 15);
        EXPECT_EQ(style.u.line.width, 3);
        EXPECT_EQ(style.u.line.style, 1);
    });
}

// A width outside 1 to 50 is refused with a warning; the width stays.
TEST(LineAttributes, AWidthOutsideOneToFiftyIsRefused) {
    // The presenter is a lambda without captures, so the list it fills must have static storage.
    // It therefore outlives each run and is cleared at the start of the next.
    static std::vector<std::string> told;
    // One value above the range and one below it, each in a program run of its own.
    for (const char* typed : {"99", "0"}) {
        runPickers([typed] {
            told.clear();
            gnSetMessagePresenter([](int, const char* text) { told.push_back(text); });
            DisplayStyle style = lineStyle(1, 4, 0);
            zuvtest::IdleScript script({
                whenShown(AP_LINE_DIALOG, [typed] { typeInto(AP_LINE_DIALOG, 5, typed); }),
                whenShown(AP_LINE_DIALOG, [] { clickItem(AP_LINE_DIALOG, 1); }),
            });
            apLineAttributesDialog(0, 0, &style);
            // The presenter is taken out before the checks: a failing ASSERT_EQ leaves the lambda
            // at once, and a reset placed after it would be skipped, so later tests would still
            // report to this list.
            gnSetMessagePresenter(nullptr);
            EXPECT_EQ(style.u.line.width, 4) << typed;
            // Exactly one warning is expected, although the typing is followed by a click on OK.
            // The assertion also guards the access to told[0].
            ASSERT_EQ(told.size(), 1u) << typed;
            EXPECT_EQ(told[0], "\"" + std::string(typed) + "\" is outside the range 1 to 50. The previous value is kept.");
        });
    }
}

// The width dialog uses the same window, AP_LINE_DIALOG, as the full line dialog, with items 7, 9
// and 10 hidden. The style starts at 1 and not 0, so a reset to zero would be noticed.
TEST(LineWidth, HidesTheStyleControlsAndKeepsTheStyle) {
    runPickers([] {
        DisplayStyle style = lineStyle(2, 1, 1);
        // Both flags start at the opposite of what is expected, so the test fails if the step that
        // reads them never runs.
        bool styleShown = true, widthShown = false;
        zuvtest::IdleScript script({
            whenShown(AP_LINE_DIALOG,
                      [&] {
                          styleShown = zuvtest::visible(dialogItem(AP_LINE_DIALOG, 9)) ||
                                       zuvtest::visible(dialogItem(AP_LINE_DIALOG, 10)) ||
                                       zuvtest::visible(dialogItem(AP_LINE_DIALOG, 7));
                          widthShown = zuvtest::visible(dialogItem(AP_LINE_DIALOG, 5));
                          typeInto(AP_LINE_DIALOG, 5, "5");
                      }),
            whenShown(AP_LINE_DIALOG, [] { clickSwatch(AP_LINE_DIALOG, 3, 13); }),
            whenShown(AP_LINE_DIALOG, [] { clickItem(AP_LINE_DIALOG, 1); }),
        });
        apLineWidthDialog(0, 0, &style);
        EXPECT_FALSE(styleShown);
        EXPECT_TRUE(widthShown);
        EXPECT_EQ(style.color, 13);
        EXPECT_EQ(style.u.line.width, 5);
        EXPECT_EQ(style.u.line.style, 1);
    });
}

TEST(PointAttributes, OkKeepsColourAndRadiusAndCancelRestoresThem) {
    runPickers([] {
        DisplayStyle style;
        style.kind = dsPoint;
        style.color = 1;
        style.u.point.radius = 3;
        std::uint32_t offCentre = 0;
        zuvtest::IdleScript ok({
            whenShown(AP_POINT_DIALOG, [] { clickSwatch(AP_POINT_DIALOG, 3, 14); }),
            whenShown(AP_POINT_DIALOG, [] { typeInto(AP_POINT_DIALOG, 5, "50"); }),
            whenShown(AP_POINT_DIALOG, [&] {
                // The sample follows the radius typed: a big round point.
                RECT r{};
                // The middle of the sample is worked out from the item's client size, so the check
                // doesn't depend on the dialog's layout.
                GetClientRect(dialogItem(AP_POINT_DIALOG, 4), &r);
                // Fifteen pixels right of the centre must already carry the new colour while the
                // dialog is still open, which shows that the sample was redrawn after the typing.
                offCentre = canvasPixel(AP_POINT_DIALOG, 4, r.right / 2 + 15, r.bottom / 2);
                zuvtest::savePng(tkGetWindowHandle(AP_POINT_DIALOG), "point-attributes");
                clickItem(AP_POINT_DIALOG, 1);
            }),
        });
        apPointAttributesDialog(0, 0, &style);
        EXPECT_EQ(style.color, 14);
        EXPECT_EQ(style.u.point.radius, 50);
        EXPECT_EQ(offCentre, 0x00CCFFu);  // palette entry 14

        // The second pass edits the style that the first one left, so Cancel must bring back 14
        // and 50, not the starting values 1 and 3.
        zuvtest::IdleScript cancel({
            whenShown(AP_POINT_DIALOG, [] { clickSwatch(AP_POINT_DIALOG, 3, 0); }),
            whenShown(AP_POINT_DIALOG, [] { typeInto(AP_POINT_DIALOG, 5, "8"); }),
            whenShown(AP_POINT_DIALOG, [] { clickItem(AP_POINT_DIALOG, 2); }),
        });
        apPointAttributesDialog(0, 0, &style);
        EXPECT_EQ(style.color, 14);
        EXPECT_EQ(style.u.point.radius, 50);
    });
}

// The shape is the chosen radio item counted from the first of its group: 127 - 120 = 7. Unlike
// the line and point dialogs, this one reports how it ended, with 1 for OK.
TEST(SymbolPicker, OkGivesOneWithColourShapeAndSize) {
    runPickers([] {
        DisplayStyle style = symbolStyle(1, 0, 6);
        zuvtest::IdleScript script({
            whenShown(AP_SYMBOL_DIALOG, [] { clickSwatch(AP_SYMBOL_DIALOG, 13, 17); }),
            whenShown(AP_SYMBOL_DIALOG, [] { chooseRadio(AP_SYMBOL_DIALOG, 120, 129, 127); }),
            whenShown(AP_SYMBOL_DIALOG, [] { typeInto(AP_SYMBOL_DIALOG, 8, "11"); }),
            whenShown(AP_SYMBOL_DIALOG, [] {
                zuvtest::savePng(tkGetWindowHandle(AP_SYMBOL_DIALOG), "symbol-picker");
                clickItem(AP_SYMBOL_DIALOG, 1);
            }),
        });
        EXPECT_EQ(apSymbolPickerDialog(&style, 0), 1);
        EXPECT_EQ(style.color, 17);
        EXPECT_EQ(style.u.symbol.shape, 7);
        EXPECT_EQ(style.u.symbol.size, 11);
    });
}

// Item 129 is the last of the group and would give shape 9. Colour, shape and size all change
// before Cancel, so each must be restored, and the result 0 tells the caller that nothing was
// chosen.
TEST(SymbolPicker, CancelGivesZeroAndRestoresEverything) {
    runPickers([] {
        DisplayStyle style = symbolStyle(9, 2, 5);
        zuvtest::IdleScript script({
            whenShown(AP_SYMBOL_DIALOG, [] { clickSwatch(AP_SYMBOL_DIALOG, 13, 3); }),
            whenShown(AP_SYMBOL_DIALOG, [] { chooseRadio(AP_SYMBOL_DIALOG, 120, 129, 129); }),
            whenShown(AP_SYMBOL_DIALOG, [] { typeInto(AP_SYMBOL_DIALOG, 8, "7"); }),
            whenShown(AP_SYMBOL_DIALOG, [] { clickItem(AP_SYMBOL_DIALOG, 2); }),
        });
        EXPECT_EQ(apSymbolPickerDialog(&style, -1), 0);
        EXPECT_EQ(style.color, 9);
        EXPECT_EQ(style.u.symbol.shape, 2);
        EXPECT_EQ(style.u.symbol.size, 5);
    });
}

// The dialog has two swatch grids, item 3 for the colour and item 4 for the pattern. The index
// clicked is the value stored, so swatch 11 of item 4 gives pattern 11.
TEST(FillOptions, OkKeepsColourAndPatternAndCancelRestoresThem) {
    runPickers([] {
        DisplayStyle style;
        style.kind = dsFill;
        style.color = 1;
        style.u.fill.pattern = 0;
        zuvtest::IdleScript ok({
            whenShown(AP_FILL_DIALOG, [] { clickSwatch(AP_FILL_DIALOG, 3, 15); }),
            whenShown(AP_FILL_DIALOG, [] { clickSwatch(AP_FILL_DIALOG, 4, 11); }),
            whenShown(AP_FILL_DIALOG, [] {
                zuvtest::savePng(tkGetWindowHandle(AP_FILL_DIALOG), "fill-options");
                clickItem(AP_FILL_DIALOG, 1);
            }),
        });
        apFillOptionsDialog(0, 0, &style);
        EXPECT_EQ(style.color, 15);
        EXPECT_EQ(style.u.fill.pattern, 11);

        // Cancel is tested against the values just accepted, colour 15 and pattern 11, after both
        // grids were clicked again.
        zuvtest::IdleScript cancel({
            whenShown(AP_FILL_DIALOG, [] { clickSwatch(AP_FILL_DIALOG, 3, 9); }),
            whenShown(AP_FILL_DIALOG, [] { clickSwatch(AP_FILL_DIALOG, 4, 2); }),
            whenShown(AP_FILL_DIALOG, [] { clickItem(AP_FILL_DIALOG, 2); }),
        });
        apFillOptionsDialog(0, 0, &style);
        EXPECT_EQ(style.color, 15);
        EXPECT_EQ(style.u.fill.pattern, 11);
    });
}

// A line style is passed in so that there is a width beside the colour: it must still be 6 after
// OK, as this dialog is used for styles of different kinds.
TEST(ColorDialog, EditsOnlyTheColour) {
    runPickers([] {
        DisplayStyle style = lineStyle(4, 6, 1);
        zuvtest::IdleScript ok({
            whenShown(AP_COLOR_DIALOG, [] { clickSwatch(AP_COLOR_DIALOG, 3, 11); }),
            whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 1); }),
        });
        apColorDialog(0, 0, &style);
        EXPECT_EQ(style.color, 11);
        EXPECT_EQ(style.u.line.width, 6);
        zuvtest::IdleScript cancel({
            whenShown(AP_COLOR_DIALOG, [] { clickSwatch(AP_COLOR_DIALOG, 3, 2); }),
            whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 2); }),
        });
        apColorDialog(0, 0, &style);
        EXPECT_EQ(style.color, 11);
    });
}

// ---- Symbols ---------------------------------------------------------------------------------

TEST(Symbols, AFilledSquareOfNineCoversNinePixelsFromItsCorner) {
    runPickers([] {
        // No dialog is run here: the symbol is drawn straight onto the canvas of item 3. The calls
        // that follow draw on the selected canvas, so the test stops if the selection fails.
        ASSERT_EQ(drSelectCanvas(AP_COLOR_DIALOG, 3), 0);
        // The background is set before the canvas is cleared, as the checks below count on white
        // wherever the symbol doesn't reach.
        drSetWindowBackground(0, AP_COLOR_DIALOG, 3);
        drClearCanvas();
        DisplayStyle style = symbolStyle(1, 1, 9);
        apDrawSymbol(30.7, 40.2, &style);
        // trunc(30.7) - 4 = 26 and trunc(40.2) - 4 = 36, nine pixels each way.
        for (int i = 0; i < 9; ++i) {
            // The loop walks the top row, the left column and the right column, which is 26 + 8 =
            // 34. Colour 1 is expected as black.
            EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 26 + i, 36), 0u) << i;
            EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 26, 36 + i), 0u) << i;
            EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 34, 36 + i), 0u) << i;
        }
        // These four pixels lie one step outside each side. The square covers x 26 to 34 and y 36
        // to 44, so 25 and 35 across and 35 and 45 down must still be white.
        EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 25, 40), 0xFFFFFFu);
        EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 35, 40), 0xFFFFFFu);
        EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 30, 35), 0xFFFFFFu);
        EXPECT_EQ(canvasPixel(AP_COLOR_DIALOG, 3, 30, 45), 0xFFFFFFu);
        // There is no OK or Cancel to close the window in this test, so it is closed by hand.
        tkCloseWindow(AP_COLOR_DIALOG);
    });
}

TEST(Symbols, EveryShapeDrawsAroundItsCentreAndOthersDrawNothing) {
    runPickers([] {
        ASSERT_EQ(drSelectCanvas(AP_COLOR_DIALOG, 3), 0);
        drSetWindowBackground(0, AP_COLOR_DIALOG, 3);
        // Shapes 0 to 9 exist; -1 and 10 are the nearest numbers on either side and must draw
        // nothing.
        for (int shape = -1; shape <= 10; ++shape) {
            // Without a fresh canvas for each shape, the pixels of the one before would be counted
            // too, and shape 10 would seem to draw.
            drClearCanvas();
            DisplayStyle style = symbolStyle(1, shape, 12);
            apDrawSymbol(40, 50, &style);
            int dark = 0, outside = 0;
            // The scan covers 40 by 40 pixels around the centre (40, 50), wider than the symbol,
            // so that stray pixels are found as well.
            for (int y = 30; y < 70; ++y) {
                for (int x = 20; x < 60; ++x) {
                    if (canvasPixel(AP_COLOR_DIALOG, 3, x, y) != 0xFFFFFFu) {
                        ++dark;
                        // A size of 12 reaches about 6 pixels from the centre. The box allows 8, x
                        // 32 to 48 and y 42 to 58, which leaves two pixels for rounding and line
                        // ends.
                        if (x < 32 || x > 48 || y < 42 || y > 58) ++outside;
                    }
                }
            }
            if (shape < 0 || shape > 9) {
                EXPECT_EQ(dark, 0) << shape;
            } else {
                // The shapes differ in how many pixels they fill, so only a lower bound is
                // checked, enough to tell a figure from a stray dot.
                EXPECT_GT(dark, 10) << shape;
                EXPECT_EQ(outside, 0) << shape;
            }
        }
        tkCloseWindow(AP_COLOR_DIALOG);
    });
}

}  // namespace

namespace {

// The test passes when all ten calls return; no pixel is compared. INT32_MAX is the largest int,
// so even size + 1 would overflow in int arithmetic, and a loop over the size would run two
// thousand million times.
TEST(Symbols, TheLargestSizeTheSymbolPickerAllowsDrawsAtOnce) {
    runPickers([] {
        ASSERT_EQ(drSelectCanvas(AP_COLOR_DIALOG, 3), 0);
        for (int shape = 0; shape <= 9; ++shape) {
            DisplayStyle style = symbolStyle(1, shape, INT32_MAX);
            apDrawSymbol(40.5, 50.5, &style);
        }
        tkCloseWindow(AP_COLOR_DIALOG);
    });
}

}  // namespace
