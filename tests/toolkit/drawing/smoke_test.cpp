/*
 * Draws one horizontal line in colour 9 and expects its colour in both the window's own canvas and
 * its backing canvas, after a check that drPatternBrushes holds no null handle.
 */
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "toolkit/draw.h"
#include "toolkit/toolkit.h"

TEST(Smoke, DrawsALine) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(5, -1), 0);
        int w = 0, h = 0;
        drGetCanvasSize(&w, &h);
        std::printf("canvas %d x %d class %d\n", w, h, drColorMode);
        drSetColor(9);
        drMoveTo(2, 2);
        drLineTo(8, 2);
        EXPECT_EQ(pixelAt(ownCanvas(5), 8, 2), 0xFF0000u);
        EXPECT_EQ(pixelAt(backingCanvas(5), 5, 2), 0xFF0000u);
        for (HBITMAP b : drPatternBrushes) EXPECT_NE(b, nullptr);
    });
}
