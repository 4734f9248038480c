// Lines, shapes, markers, pixels and text on small canvases: where each
// lands on the own, backing and mirror canvases, the rounding and clamping
// of coordinates, pens, fills and draw modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "support/headless.h"
#include "render/style/display_style.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// Colours read back from a canvas or page are 0xRRGGBB. The drawing calls name the same colours by
// palette index: 9 gives this red and 15 this blue. A colour triple can carry an index too, as
// -(100 + index) in its first component, so -109 is red and -115 is blue.
constexpr std::uint32_t kPrimitivesRed = 0xFF0000, kPrimitivesWhite = 0xFFFFFF, kBlue = 0x0000FF;

// ASSERT_ macros return only from the function they stand in, so a failure here ends this helper
// while the calling test carries on. Window 5 has to be found before its canvas is selected, and
// the tests then read the results through ownCanvas(5) and backingCanvas(5).
void selectPrimitivesWindow() {
    ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
    ASSERT_EQ(drSelectCanvas(5, -1), 0);
}

// White own and backing canvases, drawing colour red.
void whiteCanvas() {
    // The background comes before the clear because the clear paints with it. A canvas origin set
    // earlier stays in force, which the last test relies on.
    drSetWindowBackground(0, 5, -1);
    drClearCanvas();
    drSetColor(9);
}

// Pixels of one colour inside a rectangle of a canvas or page.
int countIn(const Canvas* c, int x0, int y0, int x1, int y1, std::uint32_t color) {
    // The rectangle is half-open: x1 and y1 are not counted, so 2, 2, 10, 10 covers 8 x 8 = 64
    // pixels. An empty or reversed range gives 0.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixelAt(c, x, y) == color;
    return n;
}

// The bounds are page coordinates, so a caller must first apply the mirror's scale and offset to a
// canvas position. The far edges are excluded here too.
int countIn(const platform::Surface& page, int x0, int y0, int x1, int y1, std::uint32_t color) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pagePixel(page, x, y) == color;
    return n;
}

// The pen position is read from the device context, so it shows a coordinate after rounding,
// clamping and the origin shift, without anything having to be drawn.
POINT penPosition(const Canvas* c) {
    POINT p{};
    GetCurrentPositionEx(c->dc, &p);
    return p;
}

// Every primitive once, around canvas point (8, 8).
struct Primitive {
    const char* name;
    // Runs against whichever canvas is selected at that moment. Several entries rely on the
    // current colour being red, so whiteCanvas() or drSetColor(9) must come first.
    std::function<void()> draw;
    // True for a primitive that writes to the backing canvas even while tkBackingStore is 0.
    bool backingInEveryMode;
    // Defaults to true so that the table names only the exception: the single pixel is not copied
    // to the mirror page.
    bool onMirror = true;
};

std::vector<Primitive> primitives() {
    // The data is static because the lambdas capture nothing and run after this function has
    // returned. Automatic arrays would neither compile inside them nor live long enough. The block
    // holds 64 entries for its 8 x 8 pixels.
    static ShadeColor row[20];
    static ShadeColor block[64];
    for (ShadeColor& p : row) p = {1, 0, 0};
    for (ShadeColor& p : block) p = {1, 0, 0};
    static const Mpoint2 square[] = {{4, 4}, {13, 4}, {13, 13}, {4, 13}};
    static DisplayStyle style;
    style.color = 9;
    style.kind = dsText;
    return {
        {"line", [] { drMoveTo(4, 8); drLineTo(12, 8); }, false},
        {"polygon", [] { drDrawPolygon(4, square); }, false},
        {"filled rectangle", [] { drDrawFilledRectangle(4, 4, 9, 9); }, false},
        {"ellipse", [] { drDrawEllipse(3, 3, 11, 11); }, false},
        {"pie", [] { drDrawPie(3, 3, 11, 11, 0, 360); }, false},
        {"marker", [] { drSetPointSize(2); drDrawPointMarker(8, 8, 0); }, false},
        {"pixel", [] { const double red[3] = {1, 0, 0}; drSetPixelRGB(8, 8, red); }, false, false},
        {"coloured polygon",
         [] {
             // These parallel arrays describe the same corners as the square above, (4, 4), (13,
             // 4), (13, 13) and (4, 13), with the colour given as a palette code.
             const int xs[] = {4, 13, 13, 4}, ys[] = {4, 4, 13, 13};
             const double code[3] = {-109, 0, 0};
             drFillPolygonInColor(4, xs, ys, code);
         },
         false},
        {"text", [] { drDrawTextInColor("MMM", 2, 12, 0, 0, 9); }, false},
        {"styled text", [] { drDrawStyledText("MMM", 2, 12, &style, 0); }, false},
        {"pixel row",
         [] {
             // The row number depends on the canvas height: h - 8 brings the row to about y 8 from
             // the top, inside the box from 2 to 16 where the tests look for red.
             int w, h;
             drGetCanvasSize(&w, &h);
             drDrawPixelRow(h - 8, 4, 12, row);
         },
         true},
        {"pixel block", [] { drDrawPixelBlock(4, 4, 8, 8, block); }, true},
    };
}

}  // namespace

TEST(Primitives, EveryPrimitiveLandsOnOwnBackingAndPrinter) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        // The mirror maps x to 2 * x + 10 and y to 2 * y + 20, so canvas (8, 8) becomes (26, 36).
        // The different offsets would expose swapped axes.
        MirrorPage page(5, 2, 10, 2, 20, 200, 200);
        for (const Primitive& p : primitives()) {
            SCOPED_TRACE(p.name);
            whiteCanvas();
            // The page is whitened separately, after the canvases, so that red counted below comes
            // from this primitive alone and not from the previous round.
            page.page.pixels.assign(page.page.pixels.size(), kPrimitivesWhite);
            p.draw();
            EXPECT_GT(countIn(ownCanvas(5), 2, 2, 16, 16, kPrimitivesRed), 0);
            EXPECT_GT(countIn(backingCanvas(5), 2, 2, 16, 16, kPrimitivesRed), 0);
            // Canvas (8, 8) is page (26, 36): the shapes lie around it, text
            // (at twice its size) starts there.
            EXPECT_EQ(countIn(page.page, 12, 22, 40, 50, kPrimitivesRed) > 0, p.onMirror);
            // Page columns below 10 match negative canvas x, and rows from 52 match canvas y 16
            // and beyond. Red in either area would mean a wrong scale or offset.
            EXPECT_EQ(countIn(page.page, 0, 0, 10, 200, kPrimitivesRed), 0);
            EXPECT_EQ(countIn(page.page, 0, 52, 200, 200, kPrimitivesRed), 0);
        }
    });
}

TEST(Primitives, WithTheBackingNotDrawnOnlyRowsAndBlocksReachIt) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        tkBackingStore = 0;
        for (const Primitive& p : primitives()) {
            SCOPED_TRACE(p.name);
            drSelectCanvas(5, -1);
            drSetWindowBackground(0, 5, -1);
            drClearCanvas();
            // Clearing in this mode does not reach the backing canvas either.
            PatBlt(backingCanvas(5)->dc, 0, 0, 50, 50, WHITENESS);
            // The flag is raised by hand so that the check after drawing can see it fall. It must
            // fall for rows and blocks too, although those do write to the backing canvas.
            backingCanvas(5)->flags |= CF_BACKING_VALID;
            drSetColor(9);
            p.draw();
            EXPECT_GT(countIn(ownCanvas(5), 2, 2, 16, 16, kPrimitivesRed), 0);
            EXPECT_EQ(countIn(backingCanvas(5), 2, 2, 16, 16, kPrimitivesRed) > 0, p.backingInEveryMode);
            EXPECT_FALSE(backingCanvas(5)->flags & CF_BACKING_VALID);
        }
    });
}

TEST(Primitives, LinesRoundHalfUpAndClampToTheDeviceRange) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        // The results fit adding 0.5 and then cutting toward zero: 2.5 becomes 3.0 and gives 3,
        // 2.49 becomes 2.99 and gives 2, and -1.7 becomes -1.2 and gives -1, not -2. The range is
        // symmetric, so -40000 stops at -32767 rather than -32768.
        const struct {
            double x, y;
            int px, py;
        } cases[] = {
            {10.9, 3.2, 11, 3}, {-1.7, 0, -1, 0}, {40000, -40000, 32767, -32767}, {2.5, 2.49, 3, 2},
        };
        for (const auto& c : cases) {
            drMoveTo(c.x, c.y);
            POINT p = penPosition(ownCanvas(5));
            EXPECT_EQ(p.x, c.px) << c.x;
            EXPECT_EQ(p.y, c.py) << c.y;
            EXPECT_EQ(penPosition(backingCanvas(5)).x, c.px);
        }
        // The first two arguments are the origin, x 5 and y 7; the later 5 is the window. Point
        // (1, 1) therefore lands on (6, 8).
        drSetCanvasOrigin(5, 7, 5, -1);
        drMoveTo(1, 1);
        EXPECT_EQ(penPosition(ownCanvas(5)).x, 6);
        EXPECT_EQ(penPosition(ownCanvas(5)).y, 8);
        // Relative moves start from the device point, origin included.
        drMoveToRelative(2, 0);
        // The origin counts twice here: the pen stands at device x 6, the step adds 2, and mapping
        // the sum adds the origin's 5 again, giving 13.
        EXPECT_EQ(penPosition(ownCanvas(5)).x, 13);
    });
}

TEST(Primitives, LinesIncludeTheirLastPoint) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drMoveTo(2, 2);
        drLineTo(8, 2);
        // A plain GDI LineTo stops short of its end point, so the red pixel at x 8 shows that the
        // end is drawn as well, and the white one at x 9 that the line goes no further.
        EXPECT_EQ(pixelAt(ownCanvas(5), 8, 2), kPrimitivesRed);
        EXPECT_EQ(pixelAt(backingCanvas(5), 8, 2), kPrimitivesRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 9, 2), kPrimitivesWhite);
        // The step starts at (8, 2), where the previous line left the pen, and so ends at (8, 5).
        drLineToRelative(0, 3);
        EXPECT_EQ(pixelAt(ownCanvas(5), 8, 5), kPrimitivesRed);
        const Mpoint2 unit{0, 0};
        drMoveToFraction(&unit);
        EXPECT_EQ(penPosition(ownCanvas(5)).x, 0);
    });
}

TEST(Primitives, PolygonPointsTruncateAndOutlinesClose) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drSetLineStyle(0, 0);
        // Polygon corners drop their fraction, unlike line ends: 10.9 becomes 10, where drMoveTo
        // would give 11. The left edge is therefore at x 10 and the top edge at y 3.
        const Mpoint2 box[] = {{10.9, 3.2}, {20.9, 3.2}, {20.9, 13.2}, {10.9, 13.2}};
        drDrawPolygon(4, box);
        EXPECT_EQ(pixelAt(ownCanvas(5), 10, 3), kPrimitivesRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 9, 3), kPrimitivesWhite);
        EXPECT_EQ(pixelAt(ownCanvas(5), 10, 2), kPrimitivesWhite);

        whiteCanvas();
        const Mpoint2 triangle[] = {{2, 20}, {12, 20}, {2, 30}};
        EXPECT_EQ(drDrawPolygonOutline(3, triangle), 0);
        // Pixel (2, 25) lies on the side from (2, 30) to (2, 20), which the caller did not list as
        // a pair. Pixel (5, 23) is inside the triangle, since the slanted side runs along x + y =
        // 32.
        EXPECT_EQ(pixelAt(ownCanvas(5), 2, 25), kPrimitivesRed) << "closed back to the first point";
        EXPECT_EQ(pixelAt(ownCanvas(5), 5, 23), kPrimitivesWhite) << "not filled";
        // A fraction polygon in a palette code's colour.
        whiteCanvas();
        // Fractions are taken of the canvas size and start at the top left, so this square covers
        // the upper left quarter, where (5, 5) lies.
        const Mpoint2 half[] = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
        const double blue[3] = {-115, 0, 0};
        drFillPolygonFraction(4, half, blue);
        EXPECT_EQ(pixelAt(ownCanvas(5), 5, 5), kBlue);
    });
}

TEST(Primitives, LineStylesAndWidths) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        // Each row gives the style code and width passed in, then the pen style and width
        // expected. Code 7 has no style of its own and falls back to a solid pen, and a negative
        // width becomes 0.
        const struct {
            int code, width, style, penWidth;
        } cases[] = {{1, 1, PS_DASH, 1}, {2, 3, PS_DASHDOT, 3}, {3, 1, PS_DOT, 1}, {7, -4, PS_SOLID, 0}, {0, 2, PS_SOLID, 2}};
        for (const auto& c : cases) {
            drSetLineStyle(c.code, c.width);
            LOGPEN pen;
            GetObjectA(ownCanvas(5)->pen, sizeof pen, &pen);
            EXPECT_EQ(static_cast<int>(pen.lopnStyle), c.style) << c.code;
            EXPECT_EQ(pen.lopnWidth.x, c.penWidth) << c.code;
        }
    });
}

TEST(Primitives, PatternFillsHaveNoOutlineAndFollowThePattern) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drSetFillPattern(9);  // "CUSTOMBRUSH2", a checkerboard
        drSetFillEnabled(1);
        LOGPEN pen;
        GetObjectA(ownCanvas(5)->pen, sizeof pen, &pen);
        // A null pen keeps a solid outline from being added around the pattern.
        EXPECT_EQ(static_cast<int>(pen.lopnStyle), PS_NULL);
        drDrawFilledRectangle(0, 0, 20, 20);
        // The counted area starts two pixels inside the rectangle and is one full tile in size, so
        // the checkerboard gives 32 of 64 wherever the pattern's origin falls.
        const int red = countIn(ownCanvas(5), 2, 2, 10, 10, kPrimitivesRed);
        EXPECT_EQ(red, 32) << "half of an 8 x 8 tile";
        EXPECT_NE(pixelAt(ownCanvas(5), 2, 2), pixelAt(ownCanvas(5), 3, 2));
        EXPECT_EQ(countIn(backingCanvas(5), 2, 2, 10, 10, kPrimitivesRed), 32);

        whiteCanvas();
        // Pattern 9 is still chosen; turning the fill off is enough to bring back the solid pen
        // and the solid interior.
        drSetFillEnabled(0);
        GetObjectA(ownCanvas(5)->pen, sizeof pen, &pen);
        EXPECT_EQ(static_cast<int>(pen.lopnStyle), PS_SOLID);
        drDrawFilledRectangle(0, 0, 20, 20);
        EXPECT_EQ(countIn(ownCanvas(5), 2, 2, 10, 10, kPrimitivesRed), 64) << "solid without fill";

        whiteCanvas();
        drSetFillEnabled(1);
        drSetFillPattern(5);  // horizontal hatch
        drDrawFilledRectangle(0, 0, 20, 20);
        const int hatched = countIn(ownCanvas(5), 2, 2, 10, 10, kPrimitivesRed);
        EXPECT_GT(hatched, 0);
        EXPECT_LT(hatched, 64);
    });
}

TEST(Primitives, SettersWithoutACanvas) {
    runDrawing(32, [] {
        // The setters run before a canvas is selected. The pattern and the line style are kept per
        // canvas and are lost here, while the fill flag is kept apart from any canvas and
        // survives.
        drSetFillPattern(9);
        drSetFillEnabled(1);
        drSetLineStyle(2, 3);
        selectPrimitivesWindow();
        EXPECT_EQ(ownCanvas(5)->fillKind, 0) << "the fill kind was not stored";
        EXPECT_EQ(ownCanvas(5)->lineType, 0) << "the line style was not stored";
        // Filling is not enabled again, so the null pen can only result from the flag set before
        // the window was selected.
        drSetFillPattern(9);
        LOGPEN pen;
        GetObjectA(ownCanvas(5)->pen, sizeof pen, &pen);
        EXPECT_EQ(static_cast<int>(pen.lopnStyle), PS_NULL) << "the fill flag was stored";
    });
}

TEST(Primitives, MarkersRoundAndStopAtTheDeviceRange) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drSetPointSize(0);
        // Size 0 marks a single pixel, and the position rounds as lines do: 5.4 gives 5 and 6.6
        // gives 7.
        drDrawPointMarker(5.4, 6.6, 0);
        EXPECT_EQ(countIn(ownCanvas(5), 0, 0, 30, 30, kPrimitivesRed), 1);
        EXPECT_EQ(pixelAt(ownCanvas(5), 5, 7), kPrimitivesRed);
        drSetPointSize(3);
        drDrawPointMarker(40000, 5, 1);
        drDrawPointMarker(5, -33000, 0);
        // Nothing was cleared since the first marker, so the count of 1 is that marker's pixel and
        // the two out-of-range markers added none.
        EXPECT_EQ(countIn(ownCanvas(5), 0, 0, 60, 60, kPrimitivesRed), 1);
        drDrawPointMarker(20, 20, 0);
        // The square runs from 20 - 3 = 17 to 20 + 3 = 23 with both ends included, which fills the
        // whole counted area.
        EXPECT_EQ(countIn(ownCanvas(5), 17, 17, 24, 24, kPrimitivesRed), 49) << "half-size 3: a 7 x 7 square";

        whiteCanvas();
        drDrawMarkerOnCanvas(ownCanvas(5), 10, 10, 0, 2);
        // This call leaves out the far edge: with h = 2 it covers 8 to 11 in each direction, 4 x 4
        // = 16 pixels, where drDrawPointMarker would cover 2 * h + 1. It paints only the canvas it
        // is given.
        EXPECT_EQ(countIn(ownCanvas(5), 0, 0, 30, 30, kPrimitivesRed), 16) << "(x - h, y - h) to (x + h, y + h)";
        EXPECT_EQ(countIn(backingCanvas(5), 0, 0, 30, 30, kPrimitivesRed), 0) << "no mirror rule";
    });
}

TEST(Primitives, ArcsRunCounterClockwiseFromTheBottom) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        // The box runs from 10 to 50, so the centre is (30, 30) and the radius 20. Angle 0 is the
        // bottom point and 90 the right-hand one.
        drDrawArc(10, 10, 40, 40, 0, 90);
        // The quarter from the bottom point to the right-hand point.
        EXPECT_GT(countIn(ownCanvas(5), 30, 30, 52, 52, kPrimitivesRed), 10);
        EXPECT_EQ(countIn(ownCanvas(5), 8, 8, 30, 52, kPrimitivesRed), 0);
        // This area ends at y 28 rather than 30, leaving room for the arc's end at the right-hand
        // point.
        EXPECT_EQ(countIn(ownCanvas(5), 30, 8, 52, 28, kPrimitivesRed), 0);

        whiteCanvas();
        drDrawArc(10, 10, 40, 40, 0, 360);
        for (const RECT& q : {RECT{8, 8, 30, 30}, RECT{30, 8, 52, 30}, RECT{8, 30, 30, 52}, RECT{30, 30, 52, 52}})
            EXPECT_GT(countIn(ownCanvas(5), q.left, q.top, q.right, q.bottom, kPrimitivesRed), 10);
        EXPECT_EQ(pixelAt(ownCanvas(5), 30, 30), kPrimitivesWhite) << "an outline, not filled";

        whiteCanvas();
        drDrawPie(10, 10, 40, 40, 0, 90);
        // (36, 36) lies about 8.5 pixels from the centre, well inside the lower right quarter, and
        // (24, 24) is its mirror image in the opposite quarter.
        EXPECT_EQ(pixelAt(ownCanvas(5), 36, 36), kPrimitivesRed) << "a filled quarter";
        EXPECT_EQ(pixelAt(ownCanvas(5), 24, 24), kPrimitivesWhite);
    });
}

TEST(Primitives, OutlinedRectangleLeavesItsInside) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drDrawRectangle(2, 2, 10, 10);
        EXPECT_EQ(pixelAt(ownCanvas(5), 2, 6), kPrimitivesRed);
        EXPECT_EQ(pixelAt(ownCanvas(5), 6, 6), kPrimitivesWhite);
        // Later fills use whichever brush is selected in the device context, so the canvas's own
        // brush must be back in place after an outline.
        EXPECT_EQ(GetCurrentObject(ownCanvas(5)->dc, OBJ_BRUSH), ownCanvas(5)->brush) << "the brush is put back";
    });
}

TEST(Primitives, ExclusiveOrDrawingUndoesItself) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        drSetColor(15);
        drDrawFilledRectangle(0, 0, 10, 10);
        drSetColor(9);
        drSetDrawMode(1);
        // The line crosses the blue rectangle and then white ground, so both undoing on a coloured
        // pixel, (5, 5), and on a blank one, (15, 5), are tested.
        drMoveTo(0, 5);
        drLineTo(20, 5);
        EXPECT_EQ(GetROP2(ownCanvas(5)->dc), R2_XORPEN);
        EXPECT_EQ(GetROP2(backingCanvas(5)->dc), R2_XORPEN);
        EXPECT_NE(pixelAt(ownCanvas(5), 15, 5), kPrimitivesWhite);
        // The pen is at (20, 5) after the first line and must return to the start, so that the
        // second line covers the same pixels. Two XORs cancel for any pen value: with 0xFF0000,
        // white turns to 0x00FFFF and then back to 0xFFFFFF.
        drMoveTo(0, 5);
        drLineTo(20, 5);
        drSetDrawMode(0);
        EXPECT_EQ(pixelAt(ownCanvas(5), 15, 5), kPrimitivesWhite);
        EXPECT_EQ(pixelAt(ownCanvas(5), 5, 5), kBlue);
        EXPECT_EQ(pixelAt(backingCanvas(5), 5, 5), kBlue);
    });
}

// On a screen of twice the resolution the own canvas and its backing hold
// four pixels for each of the canvas's. A rubber band drawn in XOR mode over
// sharp text and a slanted line (squares of four pixels that do not share a
// colour, its corners on such squares) leaves no trace when drawn again, its
// end pixels included.
TEST(Primitives, ExclusiveOrDrawingUndoesItselfAtTwiceTheResolution) {
    // The scale is set before runDrawing so that it applies when the canvases are made, and it
    // lasts until the end of the test. The asserts on scale below confirm that it took effect.
    const zuvtest::ScreenScale atTwo(2);
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        for (int row = 0; row < 3; ++row) drDrawTextInColor("WAVY 12.5", 1, 10 + 9 * row, 0, 0, 15);
        drMoveTo(0, 0);
        drLineTo(30, 17);
        const platform::Surface* own = platform::gdiDCSurface(ownCanvas(5)->dc);
        const platform::Surface* back = platform::gdiDCSurface(backingCanvas(5)->dc);
        ASSERT_TRUE(own && back);
        ASSERT_EQ(own->scale, 2);
        ASSERT_EQ(back->scale, 2);
        // Without enough squares of mixed colours the test would pass even if XOR drawing treated
        // each square as one pixel.
        ASSERT_GT(zuvtest::finerSquares(*back), 20);
        // Corners where the slanted line splits a square.
        std::vector<POINT> corners;
        for (int x = 1; x < 30 && corners.size() < 3; x += 3) {
            // This is x * 17 / 30 rounded to the nearest integer, the slanted line's y at x. For x
            // = 4 it is (136 + 30) / 60 = 2, from an exact 2.27.
            const int y = (2 * x * 17 + 30) / 60;
            const RECT one{x, y, x + 1, y + 1};
            if (zuvtest::finerSquares(*back, &one)) corners.push_back(POINT{x, y});
        }
        ASSERT_EQ(corners.size(), 3u);
        // These are copies, taken after the background is finished and before the XOR drawing,
        // because own and back keep pointing at the live surfaces.
        const std::vector<std::uint32_t> ownBefore = own->pixels, backBefore = back->pixels;
        drSetColor(9);
        drSetDrawMode(1);
        for (int pass = 0; pass < 2; ++pass) {
            drMoveTo(corners[0].x, corners[0].y);
            // This corner and the last one lie below the slanted line, so the band also crosses
            // the rows of text.
            drLineTo(corners[1].x, 25);
            drLineTo(corners[2].x, corners[2].y);
            drLineTo(4, 28);
            if (pass == 0) {
                // After one pass the band has to be visible; otherwise the comparisons at the end
                // would also hold if nothing had been drawn.
                EXPECT_FALSE(back->pixels == backBefore);
            }
        }
        drSetDrawMode(0);
        EXPECT_TRUE(own->pixels == ownBefore);
        EXPECT_TRUE(back->pixels == backBefore);
    });
}

TEST(Primitives, PixelsAreSetAndReadBack) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        // These components are exact in eight bits, 51, 102 and 153 out of 255, so they come back
        // unchanged and give 0x336699.
        const double color[3] = {0.2, 0.4, 0.6};
        EXPECT_EQ(drSetPixelRGB(3, 4, color), 0);
        double back[3];
        drGetPixelRGB(3, 4, back);
        EXPECT_DOUBLE_EQ(back[0], 0.2);
        EXPECT_DOUBLE_EQ(back[2], 0.6);
        EXPECT_EQ(pixelAt(backingCanvas(5), 3, 4), 0x336699u);
        // Setting adds the origin; reading does not.
        drSetCanvasOrigin(10, 0, 5, -1);
        drSetPixelRGB(3, 4, color);
        drGetPixelRGB(13, 4, back);
        EXPECT_DOUBLE_EQ(back[1], 0.4);
    });
}

TEST(Primitives, TextFontsAlignmentAndColour) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        whiteCanvas();
        EXPECT_EQ(drDrawTextInColor("Wm", 10, 20, 0, 0, 15), 1);
        // This count is the reference for the later fonts: an equal count stands for the same
        // font, a greater one for a larger font.
        const int stock = countIn(ownCanvas(5), 0, 0, 60, 30, kBlue);
        EXPECT_GT(stock, 5);
        // The area stops at x 9, one pixel before the start, and the next check begins at y 21,
        // just below the baseline at y 20. The letters of "Wm" have no descenders.
        EXPECT_EQ(countIn(ownCanvas(5), 0, 0, 9, 30, kBlue), 0) << "left aligned at x 10";
        EXPECT_EQ(countIn(ownCanvas(5), 0, 21, 60, 30, kBlue), 0) << "on the baseline";
        whiteCanvas();
        drDrawTextInColor("Wm", 10, 20, 1, 0, 15);
        EXPECT_EQ(countIn(ownCanvas(5), 0, 0, 60, 30, kBlue), stock) << "font 1 is the default font";
        whiteCanvas();
        drDrawTextInColor("Wm", 40, 20, 0, 2, 15);
        EXPECT_EQ(countIn(ownCanvas(5), 41, 0, 80, 30, kBlue), 0) << "right aligned";
        EXPECT_EQ(GetTextAlign(ownCanvas(5)->dc), TA_RIGHT | TA_BASELINE);
        drDrawTextInColor("Wm", 40, 20, 0, 5, 15);
        EXPECT_EQ(GetTextAlign(ownCanvas(5)->dc), TA_RIGHT | TA_BASELINE) << "alignment 5 keeps it";

        // A font record of its own draws larger.
        whiteCanvas();
        // The record is passed by way of its address and has to live until the drawing call
        // returns. A negative height asks GDI for the character height rather than the cell
        // height.
        FontRecord big;
        big.height = -20;
        big.weight = 400;
        drDrawTextInColor("Wm", 10, 40, ouFontValueOf(&big), 0, 15);
        EXPECT_GT(countIn(ownCanvas(5), 0, 0, 100, 50, kBlue), stock);

        whiteCanvas();
        const Mpoint2 at{0.5, 0.5};
        const double green[3] = {0, 1, 0};
        drDrawTextRGB("Wm", &at, 0, green, 1, 1);
        int w, h;
        drGetCanvasSize(&w, &h);
        // The area ends at h / 2 + 1 because the baseline is at half the height and the letters
        // stand above it.
        EXPECT_GT(countIn(ownCanvas(5), w / 2 - 12, h / 2 - 12, w / 2 + 12, h / 2 + 1, 0x00FF00), 5);
    });
}

TEST(Primitives, TextMapsTheShiftedPointWhereLinesMapTheCallersPoint) {
    runDrawing(32, [] {
        selectPrimitivesWindow();
        drSetCanvasOrigin(10, 0, 5, -1);
        // Scale 1 and offset 0 make page coordinates equal to the coordinates that are mapped, so
        // any shift seen on the page comes from the canvas origin.
        MirrorPage page(5, 1, 0, 1, 0, 200, 200);
        whiteCanvas();
        drMoveTo(2, 40);
        drLineTo(20, 40);
        // The page line starts at x 2; with the origin added it would start at 12 and leave x 3
        // white. The own canvas does add the origin, so its line starts at 12 and covers 13.
        EXPECT_EQ(pagePixel(page.page, 3, 40), kPrimitivesRed) << "lines map the caller's coordinates";
        EXPECT_EQ(pixelAt(ownCanvas(5), 13, 40), kPrimitivesRed);
        page.page.pixels.assign(page.page.pixels.size(), kPrimitivesWhite);
        drDrawTextInColor("MM", 0, 20, 0, 0, 9);
        // The text was asked for at x 0, but on the page it starts at x 10, so the columns before
        // that stay white.
        EXPECT_EQ(countIn(page.page, 0, 0, 10, 25, kPrimitivesRed), 0);
        EXPECT_GT(countIn(page.page, 10, 0, 40, 25, kPrimitivesRed), 0) << "text maps the origin-shifted point";
    });
}
