// Canvases and the current drawing target: selection by window number,
// mirror modes, sizes and origins, clearing, the metafile lock, off-screen
// drawing and snapshots.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "platform/window/window.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

// The mode is a small number held from bit 8 of the flags up, so 0x300 reads as 3 and 0x500 as 5.
// The tests meet 2 and 4 with a backing canvas, not drawn into or drawn into, and 3 and 5 when a
// mirror page joins them.
int mirrorMode(int n) { return (ownCanvas(n)->flags & CF_MIRROR_MODE) >> 8; }

}  // namespace

TEST(Canvas, WindowNumbersNameOneWindowAndTheStoredFormIsRemembered) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        // The plain number and the two forms with 1000 and 2000 added lead to the same window, and
        // what is reported back is the form with 1000 added, 1005, whichever was given.
        for (int n : {5, 1005, 2005}) {
            ASSERT_EQ(drSelectCanvas(n, -1), 0) << n;
            int window = 0, control = 0;
            drGetCurrentCanvas(&window, &control);
            EXPECT_EQ(window, 1005);
            EXPECT_EQ(control, -1);
            EXPECT_EQ(drCurrentCanvas, ownCanvas(5));
            EXPECT_EQ(drCurrentBacking, backingCanvas(5));
            EXPECT_EQ(drCurrentMirror, nullptr);
        }
    });
}

TEST(Canvas, SelectingTheOwnCanvasOfAMissingWindowChangesNothing) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(5, -1), 0);
        // A return of 1 is a refusal. Control -1 means the window's own canvas, and asking for
        // that does not open the window, unlike asking for a control in the next test.
        EXPECT_EQ(drSelectCanvas(32, -1), 1);
        EXPECT_EQ(tkFindWindow(32, 0, 0), nullptr) << "no record is made for the own canvas";
        int window = 0;
        // Either result may be left out by passing null.
        drGetCurrentCanvas(&window, nullptr);
        EXPECT_EQ(window, 1005);
        EXPECT_EQ(drCurrentCanvas, ownCanvas(5));
    });
}

TEST(Canvas, SelectingAControlOpensItsDialogAndShowsIt) {
    runDrawing(32, [] {
        ASSERT_EQ(tkFindWindow(6, 0, 0), nullptr);
        // No record of dialog 6 exists before this call; selecting its control 3 must create the
        // dialog and also show it.
        ASSERT_EQ(drSelectCanvas(6, 3), 0);
        WindowRecord* dialog = tkFindWindow(6, 0, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->flags & WF_DIALOG);
        EXPECT_TRUE(dialog->flags & WF_SHOWN);
        int width = 0, height = 0;
        // This is the size of the control's canvas, 40 by 30, not that of the dialog around it.
        drGetCanvasSize(&width, &height);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 30);
        int window = 0, control = 0;
        drGetCurrentCanvas(&window, &control);
        EXPECT_EQ(window, 1006);
        EXPECT_EQ(control, 3);
        EXPECT_EQ(drCurrentBacking, nullptr) << "canvas controls have an own canvas only";
        EXPECT_EQ(drCurrentCanvas->flags & CF_MIRROR_MODE, 0);
    });
}

TEST(Canvas, MirrorModeFollowsWhatIsAttached) {
    runDrawing(32, [] {
        WindowRecord* r = tkFindWindow(5, 0, 1);
        ASSERT_NE(r, nullptr);
        // Whatever the mode was, selection sets it again.
        ownCanvas(5)->flags |= 0x300;
        // The mode is replaced and not merged: with the bits of 3 left in place, 4 would read back
        // as 7.
        ASSERT_EQ(drSelectCanvas(5, -1), 0);
        EXPECT_EQ(mirrorMode(5), 4) << "backing canvas drawn into (backing-store flag 1)";
        {
            // The page is attached only within this block, and the mode must fall back to 4 when
            // it goes.
            MirrorPage page(5, 1, 0, 1, 0);
            EXPECT_EQ(mirrorMode(5), 5);
            EXPECT_NE(drCurrentMirror, nullptr);
        }
        EXPECT_EQ(mirrorMode(5), 4);
        // The flag is read on selection, so the canvas has to be selected again before the mode
        // changes.
        tkBackingStore = 0;
        drSelectCanvas(5, -1);
        EXPECT_EQ(mirrorMode(5), 2) << "backing canvas attached but not drawn into";
        {
            MirrorPage page(5, 1, 0, 1, 0);
            EXPECT_EQ(mirrorMode(5), 3);
        }
    });
}

TEST(Canvas, SizesOfCanvasesAndClientAreas) {
    runDrawing(32, [] {
        int width = 0, height = 0;
        // With nothing selected yet the call still succeeds and gives 1 by 1, so code that divides
        // by the size does not meet a zero.
        EXPECT_EQ(drGetCanvasSize(&width, &height), 0);
        EXPECT_EQ(width, 1);
        EXPECT_EQ(height, 1);
        // Asking for the size of a window without a record opens it.
        width = height = -1;
        drGetWindowCanvasSize(&width, &height, 5, -1);
        ASSERT_NE(tkFindWindow(5, 0, 0), nullptr);
        RECT client{};
        GetClientRect(tkGetWindowHandle(5), &client);
        EXPECT_EQ(width, client.right);
        EXPECT_EQ(height, client.bottom);
        EXPECT_EQ(drGetWindowClientSize(&width, &height, 5, -1), 0);
        EXPECT_EQ(width, client.right);

        WindowRecord* r = tkFindWindow(5, 0, 0);
        // The handle is set aside to act out a record without a window: the call then returns 1
        // and gives 300 by 300. It is put back at once, because the record needs it for the rest
        // of the run.
        HWND saved = r->window;
        r->window = nullptr;
        EXPECT_EQ(drGetWindowClientSize(&width, &height, 5, -1), 1);
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 300);
        r->window = saved;

        drGetWindowCanvasSize(&width, &height, 6, 4);
        EXPECT_EQ(width, 301);
        EXPECT_EQ(height, 200);
    });
}

TEST(Canvas, OriginsAndSizesAreRecordedOnTheCanvasesOnly) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        int x = -1, y = -1;
        // x and y start at -1, so the zeros show that the call wrote them even for a window
        // without a record.
        drGetCanvasOrigin(&x, &y, 77, -1);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(tkFindWindow(77, 0, 0), nullptr) << "asking for an origin opens nothing";

        // The page scales by 2.5 across and 1.5 down. The origin 3, 5 becomes 7.5 and 7.5, cut to
        // 7 and 7. The offsets 7 and 3 passed with the scales are not added, or originX would be
        // 14.
        MirrorPage page(5, 2.5, 7, 1.5, 3);
        EXPECT_EQ(drSetCanvasOrigin(3, 5, 5, -1), 0);
        drGetCanvasOrigin(&x, &y, 5, -1);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 5);
        EXPECT_EQ(backingCanvas(5)->originX, 3);
        EXPECT_EQ(drCurrentMirror->originX, 7) << "3 x 2.5, truncated";
        EXPECT_EQ(drCurrentMirror->originY, 7) << "5 x 1.5, truncated";
        // The origin of the current canvas is also kept in a global, which has to move with it.
        EXPECT_EQ(drCanvasOriginX, 3);

        BITMAP before;
        GetObjectA(backingCanvas(5)->bitmap, sizeof before, &before);
        // Only the recorded width and height change. GetObjectA asks the bitmap itself, which is
        // neither made again nor cut, so before and after agree.
        EXPECT_EQ(drSetCanvasSize(50, 40, 5, -1), 1);
        BITMAP after;
        GetObjectA(backingCanvas(5)->bitmap, sizeof after, &after);
        EXPECT_EQ(ownCanvas(5)->width, 50);
        EXPECT_EQ(backingCanvas(5)->height, 40);
        EXPECT_EQ(after.bmWidth, before.bmWidth) << "the backing bitmap keeps its size";
        int width = 0, height = 0;
        drGetCanvasSize(&width, &height);
        EXPECT_EQ(width, 50);
        EXPECT_EQ(height, 40);
    });
}

TEST(Canvas, ClearingFillsOwnAndBackingButNeverThePrinter) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        MirrorPage page(5, 1, 0, 1, 0, 200, 200);
        // The page gets a colour that the test does not draw with, so a single overwritten pixel
        // would show.
        page.page.pixels.assign(page.page.pixels.size(), 0x123456);
        drSetWindowBackground(9, 5, -1);
        // Mode 5 proves that the page is attached and would be drawn into, so it is the clearing
        // itself that leaves it out.
        EXPECT_EQ(mirrorMode(5), 5);
        drClearCanvas();
        // Background 9 is red. pixelAt and pagePixel give red in the high byte, as 0xRRGGBB.
        EXPECT_EQ(pixelAt(ownCanvas(5), 3, 3), 0xFF0000u);
        EXPECT_EQ(pixelAt(backingCanvas(5), 10, 10), 0xFF0000u);
        EXPECT_EQ(pagePixel(page.page, 3, 3), 0x123456u);
        double r, g, b;
        drGetBackgroundColor(&r, &g, &b);
        EXPECT_DOUBLE_EQ(r, 1.0);
        EXPECT_DOUBLE_EQ(g, 0.0);
    });
}

TEST(Canvas, ClearingWithTheBackingNotDrawnMarksItStale) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        tkBackingStore = 0;
        drSelectCanvas(5, -1);
        // The bit is set by hand, so finding it gone can only come from the clearing. A backing
        // canvas that still counted as valid would bring the old picture back to the window.
        backingCanvas(5)->flags |= CF_BACKING_VALID;
        drSetWindowBackground(15, 5, -1);
        const std::uint32_t before = pixelAt(backingCanvas(5), 4, 4);
        drClearCanvas();
        EXPECT_EQ(pixelAt(ownCanvas(5), 4, 4), 0x0000FFu);
        EXPECT_EQ(pixelAt(backingCanvas(5), 4, 4), before);
        EXPECT_FALSE(backingCanvas(5)->flags & CF_BACKING_VALID);
    });
}

TEST(Canvas, TheViewportIsClearedFromTheBottomLeft) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        drSetWindowBackground(0, 5, -1);
        // The whole canvas is made white first, so red marks exactly what the viewport call
        // touched.
        drClearCanvas();
        drSetWindowBackground(9, 5, -1);
        // The left half of the lower half.
        drSetViewport(0, 0.5, 0, 0.5);
        drClearViewport();
        int w = 0, h = 0;
        drGetCanvasSize(&w, &h);
        // The viewport counts from the bottom and pixels from the top, so row h - 1 lies inside
        // it. On a canvas of 180 by 120 the probes are (1,119) and (89,61) in red, and (91,119)
        // and (1,58) just outside in white. They keep clear of the edge, where rounding could
        // decide.
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, h - 1), 0xFF0000u);
        EXPECT_EQ(pixelAt(backingCanvas(5), w / 2 - 1, h / 2 + 1), 0xFF0000u);
        EXPECT_EQ(pixelAt(ownCanvas(5), w / 2 + 1, h - 1), 0xFFFFFFu);
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, h / 2 - 2), 0xFFFFFFu);
    });
}

TEST(Canvas, TheMetafileLockRefusesSelectionAndClearing) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        drSetWindowBackground(9, 5, -1);
        // Setting the lock by hand acts out a recording in progress. It must be null again before
        // the later calls, which need selection and clearing to work.
        drMetafileLock = ownCanvas(5)->dc;
        EXPECT_EQ(drSelectCanvas(6, 3), 1);
        // The refusal comes before the dialog would be opened, so no record is left behind.
        EXPECT_EQ(tkFindWindow(6, 0, 0), nullptr);
        // 0 means that nothing was cleared; after the lock is gone the same call returns non-zero.
        EXPECT_EQ(drClearCanvas(), 0);
        EXPECT_NE(pixelAt(ownCanvas(5), 2, 2), 0xFF0000u);
        drMetafileLock = nullptr;
        EXPECT_NE(drClearCanvas(), 0);
        EXPECT_EQ(pixelAt(ownCanvas(5), 2, 2), 0xFF0000u);
    });
}

TEST(Canvas, OffscreenDrawingShowsInOneStep) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        drSetWindowBackground(0, 5, -1);
        drClearCanvas();
        Canvas* own = ownCanvas(5);
        // From here the current canvas is another one, so drawing calls need no changes to go off
        // screen. Showing copies the result to the window, and ending selects the window's own and
        // backing canvases again.
        drBeginOffscreenCanvas(5, -1);
        EXPECT_NE(drCurrentCanvas, own);
        drSetColor(15);
        drDrawFilledRectangle(2, 2, 10, 10);
        EXPECT_EQ(pixelAt(own, 5, 5), 0xFFFFFFu) << "nothing reaches the window yet";
        drShowOffscreenCanvas();
        EXPECT_EQ(pixelAt(own, 5, 5), 0x0000FFu);
        drEndOffscreenCanvas();
        EXPECT_EQ(drCurrentCanvas, own);
        EXPECT_EQ(drCurrentBacking, backingCanvas(5));
    });
}

TEST(Canvas, ASnapshotPutsThePictureBack) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        drSetWindowBackground(0, 5, -1);
        drClearCanvas();
        drSetColor(9);
        drDrawFilledRectangle(0, 0, 8, 8);
        // Taken before the clearing, so red at (3,3) afterwards can only come from the snapshot.
        // The pixel at (12,3) lies outside the 8 by 8 square and checks that the white around it
        // returns too.
        Canvas* snapshot = drSnapshotCanvas(5, -1);
        ASSERT_NE(snapshot, nullptr);
        drClearCanvas();
        EXPECT_EQ(pixelAt(ownCanvas(5), 3, 3), 0xFFFFFFu);
        EXPECT_EQ(drStretchSnapshotToWindow(snapshot, 5, -1), 0);
        EXPECT_EQ(pixelAt(ownCanvas(5), 3, 3), 0xFF0000u);
        EXPECT_EQ(pixelAt(ownCanvas(5), 12, 3), 0xFFFFFFu);
        // A null snapshot is refused with 1, here and when freeing.
        EXPECT_EQ(drStretchSnapshotToWindow(nullptr, 5, -1), 1);
        EXPECT_EQ(drFreeSnapshot(snapshot), 0);
        EXPECT_EQ(drFreeSnapshot(nullptr), 1);
    });
}

TEST(Canvas, PenAndBrushFollowTheParametersOnEveryCanvas) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        drSetColor(9);
        drSetLineStyle(2, 3);
        for (Canvas* c : {ownCanvas(5), backingCanvas(5)}) {
            LOGPEN pen;
            ASSERT_NE(GetObjectA(c->pen, sizeof pen, &pen), 0);
            EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
            EXPECT_EQ(pen.lopnWidth.x, 3);
            // A COLORREF has red in its low byte, so this is the same red that pixelAt reads as
            // 0xFF0000.
            EXPECT_EQ(pen.lopnColor, 0x0000FFu);
            EXPECT_EQ(c->penColor, 0x0000FFu);
            // The new pen must also be selected into the device context; a pen that is only stored
            // would not be drawn with.
            EXPECT_EQ(GetCurrentObject(c->dc, OBJ_PEN), c->pen);
            EXPECT_NE(c->previousPen, nullptr) << "the displaced pen is kept to be put back";
        }
    });
}

TEST(Canvas, ScreenPositionAndScreenSize) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        RECT r{};
        GetWindowRect(tkGetWindowHandle(5), &r);
        int x = -1, y = -1;
        EXPECT_EQ(drGetWindowScreenPosition(&x, &y, 5, -1), 0);
        EXPECT_EQ(x, r.left);
        EXPECT_EQ(y, r.top);
        // A control that does not exist makes the call return 1 instead of giving the window's
        // position.
        EXPECT_EQ(drGetWindowScreenPosition(&x, &y, 5, 9), 1) << "no such control";
        int w = 0, h = 0;
        drGetScreenSize(&w, &h);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
    });
}

TEST(Canvas, BackgroundsInRgbAndErasing) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
        drSelectCanvas(5, -1);
        const double teal[3] = {0, 0.6, 0.6};
        drSetWindowBackgroundRGB(teal, 5, -1);
        // With an opaque mode GDI would fill a box behind text and the gaps of dashed lines with
        // its background colour.
        EXPECT_EQ(GetBkMode(ownCanvas(5)->dc), TRANSPARENT);
        EXPECT_EQ(drEraseCanvas(), 0);
        // 0.6 x 255 = 153 = 0x99 for green and for blue. Erasing returns 0 on success, where a
        // clearing that was carried out returns non-zero.
        EXPECT_EQ(pixelAt(ownCanvas(5), 1, 1), 0x009999u);
        EXPECT_EQ(pixelAt(backingCanvas(5), 1, 1), 0x009999u);
    });
}
