// Colour depth and classes, the palette table, the render palette and its
// ramps, the current colour and the conversions, on true-colour, 16-bit and
// emulated 8-bit displays; the DXF colour numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "drawing_fixture.h"
#include "toolkit/drawing/dxf_color.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/ramp_row.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit.h"

namespace {

// Compares three channels, each in 0 to 1, with an absolute tolerance of 1e-9, so that values such
// as 51 / 255.0 and 0.2 count as equal. A mismatch is recorded without ending the test, so the
// remaining channels and cases are still checked.
void expectRgb(const double* rgb, double r, double g, double b) {
    EXPECT_NEAR(rgb[0], r, 1e-9);
    EXPECT_NEAR(rgb[1], g, 1e-9);
    EXPECT_NEAR(rgb[2], b, 1e-9);
}

// The tests that look at ownCanvas(5) or backingCanvas(5) call this first. An ASSERT in a void
// helper returns from the helper alone, so after a failure here the calling test still goes on
// with its next statement.
void selectSmallWindow() {
    ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
    ASSERT_EQ(drSelectCanvas(5, -1), 0);
}

}  // namespace

TEST(Color, ColourClassAndDepthFollowTheDisplay) {
    struct Case {
        int depth, colorClass, imageDepth;
        // The third number is the depth the layer reports, not the one asked for: a 32-bit display
        // must report 24, and it shares class 20 with the 24-bit one.
        bool palette;
    } cases[] = {{8, 2, 8, true}, {16, 10, 16, false}, {24, 20, 24, false}, {32, 20, 24, false}};
    for (const Case& c : cases) {
        // Each depth runs in a child process of its own, so the globals set up by one start cannot
        // colour the result of the next.
        EXPECT_EXIT(
            {
                runDrawing(c.depth, [&] {
                    // A failed expectation inside the child would not reach the parent test, so
                    // the checks are folded into one condition and the exit code carries the
                    // answer: 1 for a mismatch, 0 otherwise.
                    if (drColorMode != c.colorClass || drDisplayDepth != c.imageDepth ||
                        drIsPaletteDisplay() != c.palette || drGetRenderPaletteType() != 2)
                        std::exit(1);
                });
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << c.depth << " bits";
    }
}

TEST(Color, TheFixedColoursOfThePaletteTable) {
    runDrawing(32, [] {
        const int fixed[20][3] = {{255, 255, 255}, {0, 0, 0},       {204, 204, 204}, {153, 153, 153}, {102, 102, 102},
                                  {255, 255, 102}, {255, 204, 0},   {255, 102, 0},   {153, 102, 51},  {255, 0, 0},
                                  {153, 51, 51},   {255, 153, 255}, {255, 0, 204},   {153, 0, 255},   {0, 204, 255},
                                  {0, 0, 255},     {102, 153, 153}, {51, 51, 153},   {0, 255, 51},    {51, 153, 51}};
        for (int n = 0; n < 20; ++n) {
            double rgb[3];
            EXPECT_EQ(drGetPaletteColor(n, &rgb[0], &rgb[1], &rgb[2]), 1);
            expectRgb(rgb, fixed[n][0] / 255.0, fixed[n][1] / 255.0, fixed[n][2] / 255.0);
        }
        // True-colour displays keep no render palette in the table.
        double rgb[3];
        // Entry 100 falls within 20 to 235, the range that holds the colour cube on an 8-bit
        // display. Here it must read as black.
        drGetPaletteColor(100, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 0, 0, 0);
    });
}

TEST(Color, OutOfRangeEntryNumbersAreHeldToThePalette) {
    runDrawing(32, [] {
        selectSmallWindow();
        double rgb[3];
        // A negative number is held to entry 0, which is white, and one past the end to the last
        // entry, which is black here.
        drGetPaletteColor(-7, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 1, 1, 1);
        drGetPaletteColor(100000, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 0, 0, 0);
        // Red is set first so that the white read back below can come from nothing but the call
        // with -3.
        drSetColor(9);
        drSetColor(-3);
        drGetCurrentColorRGB(&rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 1, 1, 1);
    });
}

TEST(Color, SetColorIsPlainRgbOnTrueColourDisplays) {
    runDrawing(32, [] {
        selectSmallWindow();
        EXPECT_EQ(drSetColor(9), 0);
        // A COLORREF keeps red in the lowest byte, so pure red is 0xFF. The top byte must be zero
        // for a plain RGB value.
        EXPECT_EQ(ownCanvas(5)->penColor, 0x000000FFu);
    });
}

TEST(Color, SetColorIsPaletteRelativeOnPaletteDisplays) {
    runDrawing(8, [] {
        selectSmallWindow();
        drSetColor(9);
        // The 2 in the top byte marks a palette-relative colour, which Windows matches to the
        // nearest entry of the selected logical palette. The window's own canvas and its backing
        // canvas must both get the pen, or the two pictures would differ.
        EXPECT_EQ(ownCanvas(5)->penColor, 0x020000FFu);
        EXPECT_EQ(backingCanvas(5)->penColor, 0x020000FFu);
        EXPECT_EQ(drRgbToColorref(1, 0.5, 0), 0x02007FFFu);
    });
}

TEST(Color, RgbToColorrefRoundsUpByAHundredthAndHoldsTheRange) {
    runDrawing(32, [] {
        struct Case {
            double r, g, b;
            COLORREF expected;
        } cases[] = {
            {1, 0.5, 0, RGB(255, 127, 0)},
            {0.2, 0.4, 0.6, RGB(51, 102, 153)},
            {1.5, -0.5, 2, RGB(255, 0, 255)},
            {NAN, 0, 0, RGB(0, 0, 0)},
        };
        // The last case matters because a NaN fails each comparison, so a range check has to be
        // written in a way that still sends it to 0.
        for (const Case& c : cases) EXPECT_EQ(drRgbToColorref(c.r, c.g, c.b), c.expected) << c.r << " " << c.g;
        double r, g, b;
        drSplitColorref(RGB(255, 51, 0), &r, &g, &b);
        EXPECT_DOUBLE_EQ(r, 1.0);
        EXPECT_DOUBLE_EQ(g, 0.2);
        // A caller that wants one channel may pass null for the others.
        drSplitColorref(RGB(255, 51, 0), nullptr, nullptr, &b);
        EXPECT_DOUBLE_EQ(b, 0.0);
    });
}

TEST(Color, TintsAreScaledSoThatTheLargestIsOne) {
    runDrawing(32, [] {
        struct Case {
            double tint[3];
            double stored[3];
        } cases[] = {
            {{0, 0, 0}, {1, 1, 1}},
            {{0.5, 0.25, 0}, {1, 0.5, 0}},
            {{0.2, 0.6, 0.6}, {1.0 / 3, 1, 1}},
            {{0.1, 0.2, 0.8}, {0.125, 0.25, 1}},
        };
        for (const Case& c : cases) {
            // The tint is copied because drSetRenderPalette takes a writable array and may change
            // it, as the check on black below shows.
            double tint[3] = {c.tint[0], c.tint[1], c.tint[2]};
            drSetRenderPalette(1, tint, 0, 1);
            EXPECT_EQ(drGetRenderPaletteType(), 1);
            double rgb[3];
            // With a ramp from 0 to 1, the value 1 gives the stored tint itself. For example {0.2,
            // 0.6, 0.6} is divided by 0.6 and reads back as {1/3, 1, 1}.
            drGetRampColor(1, &rgb[0], &rgb[1], &rgb[2]);
            expectRgb(rgb, c.stored[0], c.stored[1], c.stored[2]);
        }
        double black[3] = {0, 0, 0};
        drSetRenderPalette(0, nullptr, 0, 1);
        // Black has no largest channel to divide by, so it is taken as white, and the caller's own
        // array is overwritten with that.
        drSetRenderPalette(1, black, 0, 1);
        expectRgb(black, 1, 1, 1);
    });
}

TEST(Color, RampsAsTables) {
    runDrawing(32, [] {
        // A hue ramp from 240 (blue) back to 0 (red).
        drSetRenderPalette(0, nullptr, 240, 0);
        // The hue runs linearly between the two ends, downwards here: 0.25 gives 240 - 0.25 * 240
        // = 180, which is cyan.
        const struct {
            double v, r, g, b;
        } hue[] = {{0, 0, 0, 1}, {0.25, 0, 1, 1}, {0.5, 0, 1, 0}, {0.75, 1, 1, 0}, {1, 1, 0, 0}};
        for (const auto& c : hue) {
            double rgb[3];
            EXPECT_EQ(drGetRampColor(c.v, &rgb[0], &rgb[1], &rgb[2]), 0);
            expectRgb(rgb, c.r, c.g, c.b);
        }
        // A tinted ramp from 0.2 to 1.0 of orange.
        double tint[3] = {1, 0.5, 0};
        // The level is low + v * (high - low) and multiplies the tint: 0.5 gives 0.2 + 0.5 * 0.8 =
        // 0.6, so orange becomes 0.6, 0.3, 0.
        drSetRenderPalette(1, tint, 0.2, 1.0);
        const struct {
            double v, r, g;
        } tinted[] = {{0, 0.2, 0.1}, {0.5, 0.6, 0.3}, {1, 1, 0.5}};
        for (const auto& c : tinted) {
            double rgb[3];
            drGetRampColor(c.v, &rgb[0], &rgb[1], &rgb[2]);
            expectRgb(rgb, c.r, c.g, 0);
        }
    });
}

// A row converted at once gives each ramp value the colour drGetRampColor
// gives it, on both kinds of ramp, runs of one value included; palette
// codes, values that are not numbers and pixels outside the run stay.
TEST(Color, ARowOfRampValuesTakesEachValuesColour) {
    runDrawing(32, [] {
        double tint[3] = {1, 0.5, 0.25};
        const struct {
            int type;
            double* tint;
            double low, high;
        } ramps[] = {{0, nullptr, 240, 0}, {0, nullptr, 30, 400}, {1, tint, 0.2, 1.0}};
        // The run of 0.3 is broken by the palette code -103 and then taken up again, so a result
        // remembered from the previous pixel must not be spoilt by a skipped one. The list also
        // ends inside a run.
        const double values[] = {0.0, 0.3, 0.3, 0.3, -103.0, 0.3, 0.71, 1.0, NAN, 0.125, 0.125};
        const int n = static_cast<int>(std::size(values));
        for (const auto& ramp : ramps) {
            drSetRenderPalette(ramp.type, ramp.tint, ramp.low, ramp.high);
            // One extra pixel at each end stands guard around the converted range 1 to n, both
            // ends included. The 9.0 in green and blue of the inner pixels shows whether a pixel
            // was written.
            std::vector<ShadeColor> row(static_cast<std::size_t>(n) + 2, ShadeColor{0.5, 7.0, 7.0});
            for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(i) + 1] = ShadeColor{values[i], 9.0, 9.0};
            drGetRampColorsInRow(row.data(), 1, n);
            for (int i = 0; i < n; ++i) {
                const ShadeColor& p = row[static_cast<std::size_t>(i) + 1];
                // Written as a negation so that it catches NaN as well as negative codes;
                // values[i] < 0.0 would let NaN through to the colour comparison.
                if (!(values[i] >= 0.0)) {
                    EXPECT_TRUE(std::isnan(values[i]) ? std::isnan(p.red) : p.red == values[i]);
                    EXPECT_EQ(p.green, 9.0);
                    continue;
                }
                double rgb[3];
                drGetRampColor(values[i], &rgb[0], &rgb[1], &rgb[2]);
                // Exact equality, not a tolerance: the row conversion has to arrive at the very
                // same doubles as the single-value call.
                EXPECT_EQ(p.red, rgb[0]) << "type " << ramp.type << " value " << values[i];
                EXPECT_EQ(p.green, rgb[1]);
                EXPECT_EQ(p.blue, rgb[2]);
            }
            EXPECT_EQ(row.front().red, 0.5);
            EXPECT_EQ(row.back().red, 0.5);
        }
        drSetRenderPalette(2, tint, 0, 0);
    });
}

TEST(Color, RampColourBecomesTheDrawingColour) {
    runDrawing(32, [] {
        selectSmallWindow();
        drSetRenderPalette(0, nullptr, 0, 240);
        drSetRampColor(0.5);  // hue 120: green
        EXPECT_EQ(ownCanvas(5)->penColor, RGB(0, 255, 0));
        // The ramp colour has to reach the backing canvas as well as the window's own.
        EXPECT_EQ(backingCanvas(5)->penColor, RGB(0, 255, 0));
        double rgb[3];
        drGetCurrentColorRGB(&rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 0, 1, 0);
    });
}

TEST(Color, TheColourCubeOfPaletteDisplays) {
    runDrawing(8, [] {
        selectSmallWindow();
        const struct {
            int r, g, b;
        } cube[] = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 5}, {1, 2, 3}, {5, 5, 5}};
        for (const auto& c : cube) {
            double rgb[3];
            // Red counts in ones, green in sixes and blue in thirty-sixes from entry 20, with six
            // levels 0.2 apart. So {1, 2, 3} is entry 20 + 1 + 12 + 108 = 141, and the last one,
            // {5, 5, 5}, is entry 235.
            drGetPaletteColor(20 + c.r + 6 * c.g + 36 * c.b, &rgb[0], &rgb[1], &rgb[2]);
            expectRgb(rgb, c.r * 0.2, c.g * 0.2, c.b * 0.2);
        }
        // Entries above the cube stay black.
        double rgb[3];
        drGetPaletteColor(240, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 0, 0, 0);
        // The device colour of an entry is the logical palette's.
        ASSERT_EQ(drGetDeviceColorComponents(20 + 1 + 6 * 2 + 36 * 3, &rgb[0], &rgb[1], &rgb[2]), 0);
        expectRgb(rgb, 0.2, 0.4, 0.6);
        // The return value tells success from failure: 0 for an entry the palette has, 1 for a
        // number beyond it.
        EXPECT_EQ(drGetDeviceColorComponents(5000, &rgb[0], &rgb[1], &rgb[2]), 1);

        // A ramp type changes the class, not the table; the cube comes back
        // with type 2.
        drSetRenderPalette(0, nullptr, 0, 360);
        EXPECT_EQ(drColorMode, 0);
        drGetPaletteColor(20 + 5, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 1, 0, 0);
        double tint[3] = {1, 1, 1};
        drSetRenderPalette(1, tint, 0, 1);
        EXPECT_EQ(drColorMode, 1);
        drSetRenderPalette(2, tint, 0, 0);
        EXPECT_EQ(drColorMode, 2);
        EXPECT_EQ(drGetRenderPaletteType(), 2);
    });
}

TEST(Color, AStartBuildsTheCubeWhateverRenderPaletteCameBefore) {
    // Pictures drawn with no display up choose the cube as their render
    // palette too; the start that follows must still fill it in.
    double tint[3] = {1, 1, 1};
    // The render palette type outlives a start, so it is already 2 when the display comes up. If
    // the start took an unchanged type as nothing to do, entry 141 would read black.
    drSetRenderPalette(2, tint, 0, 0);
    runDrawing(8, [] {
        double rgb[3];
        drGetPaletteColor(20 + 1 + 6 * 2 + 36 * 3, &rgb[0], &rgb[1], &rgb[2]);
        expectRgb(rgb, 0.2, 0.4, 0.6);
        EXPECT_EQ(drColorMode, 2);
    });
}

TEST(Color, SixteenBitDisplaysKeepTheirClassUnderARamp) {
    runDrawing(16, [] {
        drSetRenderPalette(0, nullptr, 0, 360);
        EXPECT_EQ(drGetRenderPaletteType(), 0);
        EXPECT_EQ(drColorMode, 10);
        // An ignored type must leave the earlier one in force, so type 0 is still reported.
        drSetRenderPalette(20, nullptr, 0, 360);
        EXPECT_EQ(drGetRenderPaletteType(), 0) << "types 10, 20 and 30 load nothing";
        double rgb[3];
        // Without a palette the argument is itself the colour, with red in the highest of the
        // three bytes: 0x33 is 51, or 0.2. That is the reverse of a COLORREF's byte order.
        EXPECT_EQ(drGetDeviceColorComponents(0x336699, &rgb[0], &rgb[1], &rgb[2]), 0);
        expectRgb(rgb, 0.2, 0.4, 0.6);
    });
}

TEST(Color, NearestIndexOfAPaletteCodeTakesTheEntrysColour) {
    runDrawing(8, [] {
        // A palette code is -(100 + entry), so -103 means entry 3, the grey 153 / 255. The call
        // also replaces the code in the caller's array with that colour.
        double rgb[3] = {-103, 0, 0};
        EXPECT_EQ(drGetNearestColorIndex(rgb), 3);
        expectRgb(rgb, 0.6, 0.6, 0.6);
        double cube[3] = {0.4, 0.6, 0.8};
        EXPECT_EQ(drGetNearestColorIndex(cube), 20 + 2 + 6 * 3 + 36 * 4);
    });
}

TEST(Color, NearestIndexOnTrueColourKeepsAllThreeChannels) {
    runDrawing(32, [] {
        double red[3] = {1, 0, 0}, blue[3] = {0, 0, 1}, green[3] = {0, 1, 0};
        // The index packs the channels as five bits of red, six of green and five of blue, so each
        // full channel fills its own bit field.
        EXPECT_EQ(drGetNearestColorIndex(red), 0xF800);
        EXPECT_EQ(drGetNearestColorIndex(green), 0x07E0);
        EXPECT_EQ(drGetNearestColorIndex(blue), 0x001F);
        double purple[3] = {1, 0, 1}, teal[3] = {0, 0, 1};
        // The two colours differ in red alone, so equal indexes would mean that red was lost in
        // packing.
        EXPECT_NE(drGetNearestColorIndex(purple), drGetNearestColorIndex(teal)) << "red must count";
        double code[3] = {-109, 0, 0};
        EXPECT_EQ(drGetNearestColorIndex(code), 0xF800);
        // The code stands for entry 4900, far past the table, and is held to the last entry, which
        // is black on this display.
        double huge[3] = {-5000, 0, 0};
        drGetNearestColorIndex(huge);
        expectRgb(huge, 0, 0, 0);
        drSetRenderPalette(0, nullptr, 0, 240);
        EXPECT_EQ(drGetRampColorIndex(0), 0xF800);
    });
}

TEST(Color, DxfColourNumbersDuringAnExport) {
    runDrawing(32, [] {
        selectSmallWindow();
        EXPECT_EQ(drSetColor(9), 0) << "no number outside an export";
        // The flag is set by hand in place of a real export. While it is set, the colour calls
        // return a DXF colour number; otherwise they return 0 and leave dxCurrentColor alone.
        dxExportRunning = 1;
        EXPECT_EQ(drSetColor(9), 10);
        EXPECT_EQ(dxCurrentColor, 10);
        EXPECT_EQ(drSetColor(0), 255);
        EXPECT_EQ(drSetColor(1), 250);
        const double nearlyRed[3] = {0.9, 0.1, 0.05};
        EXPECT_EQ(drSetColorRGB(nearlyRed), 10) << "snapped to palette red first";
        dxExportRunning = 0;
        EXPECT_EQ(drSetColorRGB(nearlyRed), 0);
        EXPECT_EQ(dxCurrentColor, 10) << "the number stays after the export";

        // Hues go in 24 sectors of 15 degrees, numbered 10, 20 and so on up to 240: green at 120
        // gives 10 + 8 * 10 = 90. Blue at 240 starts at 170, and its low brightness of 0.4 moves
        // it on to 176. Hue 352.5 would round to a 25th sector, 250, which is the number for
        // black, so it has to wrap to 10. Equal channels have no hue and go to the greys 250 to
        // 255.
        const struct {
            double r, g, b;
            int number;
        } numbers[] = {
            {1, 0, 0, 10}, {0, 0, 0.4, 176}, {1, 1, 1, 255}, {0, 0, 0, 250}, {0.5, 0.5, 0.5, 252}, {0, 1, 0, 90},
            // The last sector before red, and the hues from 352.5 that wrap to red.
            {1, 0, 0.25, 240}, {1, 0, 0.125, 10}, {1, 0, 1.0 / 60, 10},
            // Each grey level's boundary and the value just under it.
            {0.245, 0.245, 0.245, 251}, {0.244, 0.244, 0.244, 250}, {0.415, 0.415, 0.415, 252},
            {0.414, 0.414, 0.414, 251}, {0.585, 0.585, 0.585, 253}, {0.584, 0.584, 0.584, 252},
            {0.755, 0.755, 0.755, 254}, {0.754, 0.754, 0.754, 253}, {0.92, 0.92, 0.92, 255}, {0.919, 0.919, 0.919, 254},
        };
        for (const auto& c : numbers) EXPECT_EQ(dxiColorNumber(c.r, c.g, c.b), c.number) << c.r << c.g << c.b;
    });
}

TEST(Color, ShutdownReleasesTheLayer) {
    runDrawing(8, [] {
        selectSmallWindow();
        drSetColor(9);
        // An off-screen canvas and a frame stream are deliberately left open, so that the shutdown
        // has both to clean up.
        drBeginOffscreenCanvas(5, -1);
        ASSERT_EQ(drCreateFrameStream(nullptr), 0);
        // A count of -1 means no stream is open. Ruling it out here gives the same check after the
        // shutdown its meaning.
        ASSERT_NE(drGetFrameCount(), -1);
        drShutdown();
        EXPECT_EQ(drGetFrameCount(), -1) << "the stream is closed";
        EXPECT_EQ(drCurrentCanvas, nullptr);
        EXPECT_EQ(tkFindWindow(5, 0, 0), nullptr);
        for (HBITMAP b : drPatternBrushes) EXPECT_EQ(b, nullptr);
        // Drawing after shutdown does nothing rather than fail.
        drMoveTo(1, 1);
        // No canvas is current any more, so the drawing calls have to cope with a null
        // drCurrentCanvas.
        drLineTo(5, 5);
        ShadeColor row[2] = {{1, 0, 0}, {0, 1, 0}};
        // The row covers pixels 0 to 1, matching the two colours supplied, and the 1 returned
        // reports that nothing was drawn.
        EXPECT_EQ(drDrawPixelRow(1, 0, 1, row), 1);
    });
}
