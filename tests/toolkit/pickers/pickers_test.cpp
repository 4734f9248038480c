/*
 * Checks the pickers at two levels: the grid geometry by direct calls, and the dialogs by scripts
 * that click and type while the dialog call is running. A script is built before the call because
 * the call returns only once a step has closed the dialog. A step that finds its window not ready
 * returns false and is tried again, so steps take effect in their listed order. What exists only
 * while the dialog is up, such as its title or pixels, is copied out inside a step and compared
 * after the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pickers_fixture.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// The frame around the chosen swatch, as canvasPixel reports it.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// ---- The swatch grid ------------------------------------------------------------------

TEST(SwatchGrid, RectanglesTileTheCanvasInFourColumnsAndFiveRows) {
    // Swatch n lies in column n % 4 and row n / 4. The 70 x 95 cases pin the rounding: columns are
    // 17.5 wide and each edge is cut down on its own, so swatch 5 spans 17 to 35 and swatch 18
    // spans 35 to 52. Neighbours share an edge, with neither gap nor overlap, although their
    // widths differ by one.
    struct Case {
        int width, height, n;
        RECT expected;
    } cases[] = {
        {100, 100, 0, {0, 0, 25, 20}},     {100, 100, 3, {75, 0, 100, 20}},  {100, 100, 4, {0, 20, 25, 40}},
        {100, 100, 19, {75, 80, 100, 100}}, {70, 95, 5, {17, 19, 35, 38}},    {70, 95, 18, {35, 76, 52, 95}},
    };
    for (const Case& c : cases) {
        RECT r{};
        apGetSwatchRect(c.width, c.height, c.n, &r);
        EXPECT_EQ(r.left, c.expected.left) << c.n;
        EXPECT_EQ(r.top, c.expected.top) << c.n;
        EXPECT_EQ(r.right, c.expected.right) << c.n;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.n;
    }
}

TEST(SwatchGrid, PointsOnBoundariesAndOutsideFallToTheLastColumnOrRow) {
    // The result is row * 4 + column, and a point counts as inside only strictly between two
    // edges. A coordinate that matches no column takes column 3 and one that matches no row takes
    // row 4, each axis on its own: (10, 0) gives 4 * 4 + 0 = 16, and (-5, -5) gives 4 * 4 + 3 =
    // 19.
    struct Case {
        int x, y, swatch;
    } cases[] = {
        {10, 10, 0},   // inside the first swatch
        {60, 50, 10},  // column 2, row 2
        {0, 10, 3},    // exactly on the left edge: the fourth column
        {25, 10, 3},   // on the boundary between columns 0 and 1
        {10, 0, 16},   // on the top edge: the last row
        {-5, -5, 19},  // above and left of the canvas
        {99, 99, 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apFindSwatchAtPoint(100, 100, c.x, c.y), c.swatch) << c.x << "," << c.y;
}

// ---- The colour and pattern picker -------------------------------------------------------

TEST(ColorPatternPicker, OkGivesTheClickedSwatchAndCancelTheInitialIndex) {
    runPickers([] {
        // No swatch has the index -1, so a call that leaves out untouched fails the comparison.
        int out = -1;
        // Two clicks before OK show that the last one counts: 9 is replaced by 14. In this dialog
        // item 3 is the swatch canvas, 1 is OK and 2 is Cancel.
        zuvtest::IdleScript pick({whenShown(AP_COLOR_DIALOG, [] { clickSwatch(AP_COLOR_DIALOG, 3, 9); }),
                                  whenShown(AP_COLOR_DIALOG, [] { clickSwatch(AP_COLOR_DIALOG, 3, 14); }),
                                  whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 1); })});
        apColorPatternDialog(1, 0, 0, 4, &out);
        EXPECT_EQ(out, 14);
        EXPECT_FALSE(tkIsWindowShown(AP_COLOR_DIALOG));

        std::string title;
        zuvtest::IdleScript cancel({whenShown(AP_COLOR_DIALOG,
                                              [&] {
                                                  title = zuvtest::text(tkGetWindowHandle(AP_COLOR_DIALOG));
                                                  clickSwatch(AP_COLOR_DIALOG, 3, 2);
                                              }),
                                    whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 2); })});
        // The first argument selects the variant, seen here by its title. The click on swatch 2
        // differs from the initial 7, so getting 7 back proves that Cancel drops the click.
        apColorPatternDialog(2, 0, 0, 7, &out);
        EXPECT_EQ(out, 7);
        EXPECT_EQ(title, "Patterns");
    });
}

TEST(ColorPatternPicker, TheFrameStaysOnTheChosenSwatchWhenTheDialogIsRepainted) {
    runPickers([] {
        int out = -1;
        std::uint32_t chosenEdge = 0, oldEdge = 0;
        // Samples the middle of the swatch's top edge, where the frame runs. The rectangle comes
        // from the canvas's current client size, so the point stays right whatever size the dialog
        // gives the canvas.
        auto edgeOf = [](int swatch) {
            HWND h = dialogItem(AP_COLOR_DIALOG, 3);
            RECT client{};
            GetClientRect(h, &client);
            RECT r{};
            apGetSwatchRect(client.right, client.bottom, swatch, &r);
            return canvasPixel(AP_COLOR_DIALOG, 3, (r.left + r.right) / 2, r.top);
        };
        zuvtest::IdleScript script({
            whenShown(AP_COLOR_DIALOG, [] { clickSwatch(AP_COLOR_DIALOG, 3, 6); }),
            whenShown(AP_COLOR_DIALOG, [] { tkRequestRedraw(AP_COLOR_DIALOG); }),
            whenShown(AP_COLOR_DIALOG,
                      [&] {
                          chosenEdge = edgeOf(6);
                          oldEdge = edgeOf(1);
                          zuvtest::savePng(tkGetWindowHandle(AP_COLOR_DIALOG), "color-picker");
                          clickItem(AP_COLOR_DIALOG, 1);
                      }),
        });
        apColorPatternDialog(1, 0, 0, 1, &out);
        EXPECT_EQ(out, 6);
        EXPECT_EQ(chosenEdge, kWhite);
        // This would also hold for the starting value 0; the check of chosenEdge, which starts at
        // 0 too, shows that the sampling step ran.
        EXPECT_NE(oldEdge, kWhite);
    });
}

// ---- Text attributes -----------------------------------------------------------------------

DisplayStyle textStyle(int color, BYTE fill) {
    DisplayStyle s;
    s.kind = dsText;
    s.color = color;
    s.u.text.font = 1;
    s.u.text.fill = fill;
    return s;
}

TEST(TextAttributes, OkKeepsTheColourAndTheFillBehindTheText) {
    runPickers([] {
        // Fill starts at 0, so the one toggle of item 7 must end at 1.
        DisplayStyle style = textStyle(1, 0);
        zuvtest::IdleScript script({
            whenShown(AP_TEXT_DIALOG, [] { clickSwatch(AP_TEXT_DIALOG, 3, 15); }),
            whenShown(AP_TEXT_DIALOG, [] { toggleCheck(AP_TEXT_DIALOG, 7); }),
            whenShown(AP_TEXT_DIALOG, [] { clickItem(AP_TEXT_DIALOG, 1); }),
        });
        apTextAttributesDialog(0, 0, &style);
        EXPECT_EQ(style.color, 15);
        EXPECT_EQ(style.u.text.fill, 1);
        EXPECT_EQ(style.u.text.font, 1);
        EXPECT_EQ(style.kind, dsText);
        EXPECT_FALSE(tkIsWindowShown(AP_TEXT_DIALOG));
    });
}

TEST(TextAttributes, CancelPutsBackColourFillAndAFontChosenOnTheWay) {
    runPickers([] {
        // Colour, fill and font are all changed on the way, the toggle turning fill off, so each
        // of the three has something to restore.
        DisplayStyle style = textStyle(4, 1);
        std::uint32_t sampleMiddle = 0;
        FontValue fontBeforeCancel = 1;
        zuvtest::IdleScript script({
            whenShown(AP_TEXT_DIALOG, [] { clickSwatch(AP_TEXT_DIALOG, 3, 9); }),
            whenShown(AP_TEXT_DIALOG, [] { toggleCheck(AP_TEXT_DIALOG, 7); }),
            whenShown(AP_TEXT_DIALOG, [] { clickItem(AP_TEXT_DIALOG, 6); }),
            // The font chooser: take what it offers.
            [] {
                // Returning false while the chooser is not up yet makes the script try this step
                // again instead of failing.
                HWND chooser = zuvtest::findWindow(nullptr, "Font");
                if (!chooser || !zuvtest::visible(chooser)) return false;
                HWND ok = GetDlgItem(chooser, 1);
                RECT r{};
                GetClientRect(ok, &r);
                // A click needs both the press and the release, given here at the button's middle.
                zuvtest::injectButton(ok, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
                zuvtest::injectButton(ok, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
                return true;
            },
            whenShown(AP_TEXT_DIALOG, [&] {
                sampleMiddle = canvasPixel(AP_TEXT_DIALOG, 4, 2, 2);
                // The dialog writes into the caller's style while it is still open, so the chosen
                // font can be read here before Cancel takes it back to 1.
                fontBeforeCancel = style.u.text.font;
                zuvtest::savePng(tkGetWindowHandle(AP_TEXT_DIALOG), "text-attributes");
                clickItem(AP_TEXT_DIALOG, 2);
            }),
        });
        apTextAttributesDialog(0, 0, &style);
        EXPECT_EQ(style.color, 4);
        EXPECT_EQ(style.u.text.fill, 1);
        EXPECT_EQ(style.u.text.font, 1);
        EXPECT_NE(sampleMiddle, 0xFFFFFFFFu);
        EXPECT_FALSE(ouIsStockFont(fontBeforeCancel));  // the chooser did give a font
    });
}

}  // namespace

namespace {

// Alt goes down first and comes up last, so the key's press and release both arrive with Alt held.
void pressKey(UINT vk, bool alt = false) {
    if (alt) platform::wmInputKey(VK_MENU, true);
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
    if (alt) platform::wmInputKey(VK_MENU, false);
}

}  // namespace

// The swatch grid by keyboard: the arrows move the frame (four columns),
// Enter takes the framed swatch, Escape and Alt+F4 cancel.
TEST(ColorPatternPicker, ArrowsMoveTheChoiceEnterTakesItEscapeCancels) {
    // Traced on the grid: from 5 (column 1, row 1) right gives 6 and down gives 10; left gives 4
    // and up gives 0. From 18 the first right reaches 19, and the second right and the down are
    // held there without wrapping to another row or column.
    struct Case {
        const char* name;
        int initial;
        std::vector<UINT> keys;
        int expected;
    } cases[] = {
        {"right and down", 5, {VK_RIGHT, VK_DOWN, VK_RETURN}, 10},
        {"left and up", 5, {VK_LEFT, VK_UP, VK_RETURN}, 0},
        {"held at the grid's edges", 0, {VK_LEFT, VK_UP, VK_RETURN}, 0},
        {"to the last swatch", 18, {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, 19},
        {"escape after moving", 5, {VK_RIGHT, VK_ESCAPE}, 5},
        {"alt+f4 after moving", 5, {VK_RIGHT, VK_F4}, 5},
    };
    for (const Case& c : cases) {
        runPickers([&] {
            int out = -1;
            std::vector<std::function<bool()>> steps;
            // One key per step. The key is captured by value because the loop variable is gone
            // when the script runs; F4 alone is sent with Alt.
            for (UINT vk : c.keys)
                steps.push_back(whenShown(AP_COLOR_DIALOG, [vk] { pressKey(vk, vk == VK_F4); }));
            zuvtest::IdleScript script(steps);
            apColorPatternDialog(1, 0, 0, c.initial, &out);
            EXPECT_EQ(out, c.expected) << c.name;
            // Steps left over would mean that an earlier key than the last had closed the dialog.
            EXPECT_TRUE(script.finished()) << c.name;
            EXPECT_FALSE(tkIsWindowShown(AP_COLOR_DIALOG)) << c.name;
        });
    }
}
