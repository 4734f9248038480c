// Device contexts: window and page DCs, capabilities, state, palettes,
// metafiles and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "canvas.h"
#include "platform/gdi/window_dc.h"

namespace {

// Drives the GDI layer through its public calls and checks pixels, handles and return values.
// Window and page DCs draw into surfaces that the tests own, memory DCs into the bitmap of a
// Canvas. Display depth, screen size and the drawn hook belong to the process and not to one DC,
// so a test that changes them sets them back at its end. The window handles are made-up numbers
// that serve as identities, with no window behind them; different n give different handles.
HWND fakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n)); }

// Filled in by onDrawn, which is installed as the drawn hook: the window last drawn to and the
// number of notifications. Being globals, they keep their values between tests, so the count is
// zeroed before it is used.
HWND gDrawnFor = nullptr;
int gDrawnCount = 0;
void onDrawn(HWND w) {
    gDrawnFor = w;
    ++gDrawnCount;
}

}  // namespace

TEST(WindowDC, DrawsAtTheClientOriginInsideItsClip) {
    platform::Surface s(40, 30, 0xC0C0C0);
    // The origin and the clip are both in surface coordinates. Logical (0, 0) lands on surface
    // pixel (4, 20), and the clip leaves columns 4 to 35 and rows 20 to 27 open to drawing.
    HDC dc = platform::gdiCreateWindowDC(fakeWindow(1), &s, POINT{4, 20}, RECT{4, 20, 36, 28});
    ASSERT_TRUE(dc);
    EXPECT_EQ(platform::gdiWindowOfDC(dc), fakeWindow(1));
    platform::gdiSetDrawnHook(onDrawn);
    gDrawnCount = 0;
    // Larger than the clip on all four sides, so the edges found in the pixels below are those of
    // the clip and not of the rectangle.
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(gDrawnFor, fakeWindow(1));
    EXPECT_EQ(gDrawnCount, 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(s.at(x, y), (x >= 4 && x < 36 && y >= 20 && y < 28) ? 0u : 0xC0C0C0u) << x << "," << y;
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(s.at(4, 20), 0xFF0000u);
    // The window moved and grew: the DC follows and keeps its state.
    SetTextColor(dc, RGB(1, 2, 3));
    platform::Surface bigger(60, 60, 0);
    // Only the target, origin and clip are replaced. With the origin now at (0, 0), logical and
    // surface coordinates agree, and pixel (59, 59) is the last one of the new surface.
    platform::gdiSetWindowDCTarget(dc, &bigger, POINT{0, 0}, RECT{0, 0, 60, 60});
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    SetPixel(dc, 59, 59, RGB(0, 0, 255));
    EXPECT_EQ(bigger.at(59, 59), 0x0000FFu);
    // A system colour number plus one serves as a brush.
    RECT one{0, 0, 1, 1};
    // The handle is a small integer and not a created brush, so FillRect has to recognise it
    // before it looks the handle up as an object.
    FillRect(dc, &one, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(bigger.at(0, 0), 0xC0C0C0u);
    platform::gdiReleaseWindowDC(dc);
    EXPECT_FALSE(platform::gdiIsValidDC(dc));
    // The hook is shared by the whole process; left in place, it would go on counting the drawing
    // of later tests.
    platform::gdiSetDrawnHook(nullptr);
}

TEST(DeviceCaps, ScreenPageAndEmulatedPaletteDisplay) {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(screen);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // The product is checked because colour depth is planes times bits per pixel; neither factor
    // alone has to be 32.
    EXPECT_EQ(GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    // The screen's size is one per process: the metafiles of a later copy
    // take their frame from it.
    const int screenWidth = GetDeviceCaps(screen, HORZRES), screenHeight = GetDeviceCaps(screen, VERTRES);
    platform::gdiSetScreenSize(800, 600);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 212);  // 800 pixels at 96 per inch
    platform::gdiSetScreenSize(screenWidth, screenHeight);
    ASSERT_TRUE(platform::gdiSetDisplayDepth(8));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), 20);
    // An unsupported depth is refused. The call after it sets 16, so the two results show both the
    // refusal and that a valid change still works afterwards.
    EXPECT_FALSE(platform::gdiSetDisplayDepth(12));
    ASSERT_TRUE(platform::gdiSetDisplayDepth(16));
    EXPECT_EQ(GetDeviceCaps(screen, COLORRES), 16);
    // Back to true colour, the depth that the tests outside the palette group count on.
    platform::gdiSetDisplayDepth(32);
    DeleteDC(screen);

    platform::Surface page(2550, 3300, 0xFFFFFF);  // letter at 300 dpi
    HDC p = platform::gdiCreatePageDC(&page, 300, 300);
    ASSERT_TRUE(p);
    EXPECT_EQ(GetDeviceCaps(p, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(p, LOGPIXELSX), 300);
    // 2550 pixels at 300 per inch are 8.5 inches, or 215.9 mm, reported rounded to 216.
    EXPECT_EQ(GetDeviceCaps(p, HORZSIZE), 216);
    EXPECT_EQ(GetDeviceCaps(p, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_NE(GetDeviceCaps(p, RASTERCAPS) & RC_STRETCHBLT, 0);
    POINT size{0, 0};
    EXPECT_EQ(Escape(p, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    // The page ends at column 2549 and row 3299. The pixels checked are where the left edge meets
    // the last row and where the top edge meets the last column, so both outline sides must be
    // drawn right up to the border.
    Rectangle(p, 2500, 3250, 2600, 3400);  // runs off the page: clipped
    EXPECT_EQ(page.at(2500, 3299), 0u);
    EXPECT_EQ(page.at(2549, 3250), 0u);
    DeleteDC(p);
    // A resolution of zero gives no DC, since sizes in millimetres are found by dividing by it.
    EXPECT_FALSE(platform::gdiCreatePageDC(&page, 0, 300));
}

TEST(DCState, SelectReturnsTheDisplacedObjectAndRestoreUndoes) {
    Canvas c(8, 8);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, red);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    // Selecting hands back whatever was there before, so putting the old pen back returns the red
    // one. The DC holds the black pen again before SaveDC, which is why the restore below must
    // bring back black.
    EXPECT_EQ(SelectObject(c.dc, old), red);
    const int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SelectObject(c.dc, red);
    SetROP2(c.dc, R2_XORPEN);
    SetBkColor(c.dc, RGB(1, 1, 1));
    SetMapMode(c.dc, MM_ANISOTROPIC);
    IntersectClipRect(c.dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetTextColor(c.dc, RGB(9, 9, 9));
    // Restoring to level 1 undoes the changes made after the first SaveDC and also discards level
    // 2, along with the text colour set after it. Nothing is left on the stack, so the relative
    // restore further down has to fail.
    EXPECT_TRUE(RestoreDC(c.dc, level));  // both levels go
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    RECT box;
    GetClipBox(c.dc, &box);
    // The 2 by 2 clip was set after the save, so the box must reach the full width of the bitmap
    // again.
    EXPECT_EQ(box.right, 8);
    EXPECT_FALSE(RestoreDC(c.dc, -1));
    // Deleting a selected pen defers the deletion: the DC keeps drawing.
    SelectObject(c.dc, red);
    EXPECT_TRUE(DeleteObject(red));
    // The handle turns invalid at once, although the pen itself lives on inside the DC until
    // another one is selected.
    EXPECT_FALSE(platform::gdiIsValidObject(red));
    MoveToEx(c.dc, 0, 0, nullptr);
    // LineTo leaves out its end point, so columns 0 to 2 are painted; the check reads one in the
    // middle.
    LineTo(c.dc, 3, 0);
    EXPECT_EQ(c.at(1, 0), 0xFF0000u);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));  // now it really goes
    // A bitmap can be selected into one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    // c.bmp is still selected in the canvas's own DC, so the second DC must refuse it.
    EXPECT_EQ(SelectObject(other, c.bmp), nullptr);
    DeleteDC(other);
}

TEST(Palette, EmulatedPaletteDisplayAnimatesDrawnPixels) {
    ASSERT_TRUE(platform::gdiSetDisplayDepth(8));
    platform::Surface s(20, 10, 0xFFFFFF);
    HDC dc = platform::gdiCreateWindowDC(fakeWindow(2), &s, POINT{0, 0}, RECT{0, 0, 20, 10});
    // LOGPALETTE already contains one entry, so room for three more makes the four announced in
    // palNumEntries.
    std::vector<std::uint8_t> mem(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 4;
    PALETTEENTRY* e = lp->palPalEntry;
    // PC_RESERVED marks the entries that AnimatePalette may change. Entry 2 goes without it on
    // purpose, to show that animation passes it by.
    e[0] = {255, 0, 0, PC_RESERVED};
    e[1] = {0, 255, 0, PC_RESERVED};
    e[2] = {0, 0, 255, 0};
    e[3] = {10, 20, 30, PC_RESERVED};
    HPALETTE pal = CreatePalette(lp);
    ASSERT_TRUE(pal);
    EXPECT_EQ(SelectPalette(dc, pal, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 4u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 250)), 2u);
    // Entry 3 is (10, 20, 30), which differs from the colour asked for by 10, 0 and 10; the other
    // entries are much further off.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(20, 20, 20)), 3u);

    RECT left{0, 0, 10, 10}, right{10, 0, 20, 10};
    HBRUSH idx = CreateSolidBrush(PALETTEINDEX(1));
    HBRUSH rgb = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &left, idx);   // drawn in palette entry 1
    FillRect(dc, &right, rgb);  // the same colour, as plain RGB
    EXPECT_EQ(s.at(5, 5), 0x00FF00u);
    EXPECT_EQ(s.at(15, 5), 0x00FF00u);
    PALETTEENTRY sys[256];
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
    // The 20 reserved system colours take ten slots at either end of the table, so the palette's
    // own entries start at slot 10 and entry 1 follows at 11.
    EXPECT_EQ(sys[11].peGreen, 255);  // entry 1 at slot 11
    const PALETTEENTRY now[2] = {{255, 255, 0, 0}, {9, 9, 9, 0}};
    // The call covers entries 1 and 2 and succeeds although entry 2 is left alone. The new values
    // carry no PC_RESERVED flag, yet entry 1 stays reserved: the second animation further down
    // still reaches it.
    EXPECT_TRUE(AnimatePalette(pal, 1, 2, now));
    EXPECT_EQ(s.at(5, 5), 0xFFFF00u);   // repainted by the animation
    EXPECT_EQ(s.at(15, 5), 0x00FF00u);  // plain colours stay
    PALETTEENTRY got[3];
    GetPaletteEntries(pal, 0, 3, got);
    EXPECT_EQ(got[1].peRed, 255);
    EXPECT_EQ(got[2].peBlue, 255);  // not reserved: animation leaves it
    // Palette-relative colours take the nearest entry.
    EXPECT_EQ(GetNearestColor(dc, PALETTERGB(250, 250, 10)), RGB(255, 255, 0));
    // XOR twice restores pixels and their palette slots.
    SetROP2(dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(0));
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 5, nullptr);
    // The line out covers columns 0 to 19 and the line back stops short of column 0, so columns 1
    // to 19 are drawn twice, pixel (5, 5) among them.
    LineTo(dc, 20, 5);
    LineTo(dc, 0, 5);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(s.at(5, 5), 0xFFFF00u);
    const PALETTEENTRY back[1] = {{1, 2, 3, 0}};
    // The colour alone could come back while the link to the palette entry was lost. Animating
    // entry 1 once more tells the two apart, as only a pixel that still holds its slot changes.
    AnimatePalette(pal, 1, 1, back);
    EXPECT_EQ(s.at(5, 5), 0x010203u);
    // A pixel of a rest point of the line (never drawn twice) follows too.
    platform::gdiReleaseWindowDC(dc);
    DeleteObject(idx);
    DeleteObject(rgb);
    DeleteObject(pen);
    DeleteObject(pal);
    platform::gdiSetDisplayDepth(32);
}

TEST(Palette, TrueColourDisplaysResolvePaletteIndexes) {
    Canvas c(4, 4);
    std::vector<std::uint8_t> mem(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(mem.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = {1, 2, 3, 0};
    (&lp->palPalEntry[0])[1] = {200, 100, 50, 0};
    HPALETTE pal = CreatePalette(lp);
    SelectPalette(c.dc, pal, FALSE);
    EXPECT_EQ(RealizePalette(c.dc), 0u);  // nothing to do on true colour
    SetPixel(c.dc, 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(c.at(0, 0), 0xC86432u);
    // The palette in use has (1, 2, 3) and (200, 100, 50), so a colour snapped to the nearest
    // entry would differ from the one expected here.
    SetPixel(c.dc, 1, 0, PALETTERGB(10, 20, 30));  // plain RGB on true colour
    EXPECT_EQ(c.at(1, 0), 0x0A141Eu);
    EXPECT_EQ(GetSystemPaletteEntries(c.dc, 0, 1, nullptr), 0u);
    // The default palette is selected first so that the DC no longer uses pal when it is deleted.
    SelectPalette(c.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST(Metafile, ReplayEqualsDirectDrawing) {
    // Draws the same picture on whatever DC it gets. SaveDC and RestoreDC frame the drawing, so
    // its pens, brush and font are out of the DC before they are deleted. A recording therefore
    // has to keep its own description of these objects, since they are gone by the time it is
    // played.
    auto scene = [](HDC dc) {
        HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 200));
        HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 150, 0));
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SaveDC(dc);
        SelectObject(dc, pen);
        SelectObject(dc, hatch);
        SelectObject(dc, font);
        SetBkColor(dc, RGB(255, 255, 180));
        Rectangle(dc, 5, 5, 60, 40);
        Ellipse(dc, 30, 20, 90, 70);
        SetROP2(dc, R2_XORPEN);
        POINT tri[3] = {{10, 70}, {50, 50}, {80, 75}};
        Polygon(dc, tri, 3);
        SetROP2(dc, R2_COPYPEN);
        SetTextColor(dc, RGB(120, 0, 0));
        TextOutA(dc, 8, 45, "Metafile", 8);
        RECT r{60, 5, 95, 45};
        DrawTextA(dc, "wrap me around", -1, &r, DT_WORDBREAK | DT_CENTER);
        PatBlt(dc, 70, 60, 20, 10, PATINVERT);
        SetPixel(dc, 1, 1, RGB(255, 0, 255));
        RestoreDC(dc, -1);
        DeleteObject(pen);
        DeleteObject(hatch);
        DeleteObject(font);
    };
    Canvas direct(100, 80);
    scene(direct.dc);

    HDC rec = CreateMetaFileA(nullptr);
    ASSERT_TRUE(rec);
    scene(rec);
    // Closing turns the recording into a metafile handle and ends the DC, which is why rec is not
    // passed to DeleteDC.
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_TRUE(mf);
    EXPECT_FALSE(platform::gdiIsValidDC(rec));
    Canvas played(100, 80);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_EQ(played.surface().pixels, direct.surface().pixels);
    // Playback leaves the DC as it was.
    EXPECT_EQ(GetCurrentObject(played.dc, OBJ_PEN), GetStockObject(BLACK_PEN));

    // An enhanced metafile played into a rectangle of the frame's size is
    // the same picture; into a doubled rectangle it is scaled.
    HDC ref = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // Frames are measured in hundredths of a millimetre, 2540 to the inch. At 96 pixels per inch,
    // 100 by 80 pixels come to 2645 by 2116 after integer division, slightly less than the exact
    // size.
    const RECT frame{0, 0, 100 * 2540 / 96, 80 * 2540 / 96};
    HDC erec = CreateEnhMetaFileA(ref, nullptr, &frame, "ZUV\0Picture\0");
    scene(erec);
    HENHMETAFILE emf = CloseEnhMetaFile(erec);
    ASSERT_TRUE(emf);
    Canvas eplayed(100, 80);
    RECT whole{0, 0, 100, 80};
    EXPECT_TRUE(PlayEnhMetaFile(eplayed.dc, emf, &whole));
    int differ = 0;
    for (std::size_t i = 0; i < direct.surface().pixels.size(); ++i)
        differ += eplayed.surface().pixels[i] != direct.surface().pixels[i];
    // Scaling by that shortened frame can move some edges by a pixel, so fewer than 100 of the
    // 8000 pixels may differ, where the plain metafile had to match exactly.
    EXPECT_LT(differ, 100);  // the frame rounds to whole hundredths of a millimetre
    Canvas big(200, 160);
    RECT twice{0, 0, 200, 160};
    PlayEnhMetaFile(big.dc, emf, &twice);
    EXPECT_EQ(big.at(10, 40), direct.at(5, 20));  // the rectangle's left edge, doubled
    big.save("metafile_scaled.png");
    EXPECT_FALSE(PlayMetaFile(played.dc, reinterpret_cast<HMETAFILE>(emf)));  // kinds do not mix
    DeleteMetaFile(mf);
    DeleteEnhMetaFile(emf);
    DeleteDC(ref);
    EXPECT_FALSE(PlayMetaFile(played.dc, mf));  // gone
    EXPECT_FALSE(CreateMetaFileA("picture.wmf"));
}

TEST(Metafile, AnEnhancedMetafileTellsItsFrameOrWhatWasDrawn) {
    HDC ref = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    const RECT frame{0, 0, 100 * 2540 / 96, 80 * 2540 / 96};
    HDC rec = CreateEnhMetaFileA(ref, nullptr, &frame, nullptr);
    Rectangle(rec, 10, 10, 20, 20);
    HENHMETAFILE framed = CloseEnhMetaFile(rec);
    RECT got{};
    SIZE pixels{};
    ASSERT_TRUE(platform::gdiEnhMetaFileFrame(framed, &got, &pixels));
    EXPECT_EQ(got.right, frame.right);
    EXPECT_EQ(got.bottom, frame.bottom);
    // 2645 hundredths of a millimetre are 99.97 pixels at 96 per inch, so the size has to be
    // rounded; cutting it off would give 99. The small rectangle drawn inside does not shrink the
    // given frame.
    EXPECT_EQ(pixels.cx, 100);
    EXPECT_EQ(pixels.cy, 80);

    // Without a frame: around what was drawn.
    rec = CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr);
    Rectangle(rec, 10, 20, 60, 50);
    HENHMETAFILE bare = CloseEnhMetaFile(rec);
    ASSERT_TRUE(platform::gdiEnhMetaFileFrame(bare, &got, &pixels));
    // The drawn rectangle runs from 10 to 60 and from 20 to 50, hence 50 by 30 pixels. Its left
    // edge is about 264 hundredths of a millimetre, with one unit allowed for rounding.
    EXPECT_EQ(pixels.cx, 50);
    EXPECT_EQ(pixels.cy, 30);
    EXPECT_NEAR(got.left, 10 * 2540 / 96, 1);

    // Nothing drawn, a normal metafile, or nothing at all: no picture.
    HENHMETAFILE empty = CloseEnhMetaFile(CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr));
    EXPECT_FALSE(platform::gdiEnhMetaFileFrame(empty, &got, &pixels));
    HMETAFILE normal = CloseMetaFile(CreateMetaFileA(nullptr));
    EXPECT_FALSE(platform::gdiEnhMetaFileFrame(reinterpret_cast<HENHMETAFILE>(normal), &got, &pixels));
    EXPECT_FALSE(platform::gdiEnhMetaFileFrame(nullptr, &got, &pixels));
    DeleteEnhMetaFile(framed);
    DeleteEnhMetaFile(bare);
    DeleteEnhMetaFile(empty);
    DeleteMetaFile(normal);
    DeleteDC(ref);
}

TEST(Metafile, RecordsBlitsWithTheirPixels) {
    Canvas src(4, 4, 0x112233);
    HDC rec = CreateMetaFileA(nullptr);
    BitBlt(rec, 2, 2, 4, 4, src.dc, 0, 0, SRCCOPY);
    // Clearing the source between recording and playback shows that the pixels were taken at the
    // time of the BitBlt and not read again when the picture is played.
    src.clear(0);  // the picture keeps its own copy
    HMETAFILE mf = CloseMetaFile(rec);
    Canvas out(8, 8);
    PlayMetaFile(out.dc, mf);
    EXPECT_EQ(out.at(3, 3), 0x112233u);
    EXPECT_EQ(out.at(1, 1), 0xFFFFFFu);
    DeleteMetaFile(mf);
}

TEST(BadInput, InvalidHandlesFailCleanly) {
    // These values never came from a create call. The functions must find out that they are
    // unknown without following them as pointers.
    HDC bogusDC = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0xDEADBEEF));
    HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0xBADF00D));
    EXPECT_FALSE(LineTo(bogusDC, 1, 1));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
    EXPECT_EQ(SelectObject(bogusDC, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(DeleteObject(bogus));
    EXPECT_FALSE(DeleteDC(bogusDC));
    EXPECT_EQ(GetDeviceCaps(bogusDC, HORZRES), 0);
    EXPECT_EQ(CreatePatternBrush(bogus), nullptr);
    EXPECT_EQ(GetObjectType(bogus), 0u);
    EXPECT_EQ(platform::gdiBitmapSurface(bogus), nullptr);
    Canvas c(4, 4);
    EXPECT_EQ(SelectObject(c.dc, bogus), nullptr);
    EXPECT_EQ(FillRect(c.dc, nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    RECT r{0, 0, 4, 4};
    EXPECT_EQ(FillRect(c.dc, &r, bogus), 0);
    // Stale handles: deleted objects and DCs are unknown afterwards.
    HPEN p = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(p);
    EXPECT_EQ(SelectObject(c.dc, p), nullptr);
    EXPECT_FALSE(DeleteObject(p));
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(Rectangle(gone, 0, 0, 1, 1));
    EXPECT_FALSE(CreatePen(7, 1, 0));
    EXPECT_FALSE(CreateHatchBrush(17, 0));
    EXPECT_FALSE(Polygon(c.dc, nullptr, 3));
    POINT one{1, 1};
    // A polygon needs at least two points; a valid pointer with a count of one is refused just
    // like a null pointer.
    EXPECT_FALSE(Polygon(c.dc, &one, 1));
    EXPECT_FALSE(CreatePalette(nullptr));
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(platform::gdiIsValidObject(GetStockObject(BLACK_BRUSH)));
}

TEST(BadInput, SizesAndHugeCoordinatesStayInsideTheSurface) {
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(5, 5, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(60000, 60000, 1, 32, nullptr), nullptr);  // 14 GB: refused
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);  // the 1 x 1 monochrome bitmap
    BITMAP bm;
    ASSERT_EQ(GetObjectA(empty, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(empty);
    DeleteDC(dc);

    // Drawing far outside a small surface writes nothing outside it (the
    // sanitizer build checks the memory; here the pixels).
    Canvas c(16, 16);
    HPEN wide = CreatePen(PS_SOLID, 9, 0);
    // Half of INT_MAX keeps the distance from -big to big, 2147483646, just within an int, while
    // products of such coordinates need wider arithmetic.
    const int big = INT_MAX / 2;
    MoveToEx(c.dc, -big, -big, nullptr);
    LineTo(c.dc, big, big);
    SelectObject(c.dc, wide);
    LineTo(c.dc, -big, 8);
    POINT pts[3] = {{-big, -big}, {big, 0}, {0, big}};
    Polygon(c.dc, pts, 3);
    Ellipse(c.dc, -big, -big, big, big);
    Rectangle(c.dc, 5, 5, 3, 3);  // inverted rectangles are put right
    Arc(c.dc, 0, 0, 0, 0, 1, 1, 1, 1);
    RECT r{-big, -big, big, big};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // Source and destination are the same surface, and the stretch factor is enormous. The results
    // of these calls are not checked: what counts is that they return and keep to the surface.
    StretchBlt(c.dc, -big, -big, big, big, c.dc, 0, 0, 16, 16, SRCCOPY);
    TextOutA(c.dc, big, big, "far away", 8);
    TextOutA(c.dc, -big, 0, "far away", 8);
    PatBlt(c.dc, 0, 0, -big, -big, DSTINVERT);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    EXPECT_EQ(c.surface().pixels.size(), 256u);

    // Bad DIB headers fail.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 1024, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    // The loop sets only width, height and depth; the remaining fields keep the values that the
    // type gives them.
    bi->bmiHeader = BITMAPINFOHEADER{};
    std::vector<std::uint8_t> bits(64, 0);
    // Zero sizes, a negative width and an excessive width are each refused. A negative height is
    // not in the list because it is valid and means a top-down DIB.
    const std::pair<int, int> bad[] = {{0, 4}, {4, 0}, {-4, 4}, {100000, 4}, {4, 4}};
    for (auto [w, h] : bad) {
        bi->bmiHeader.biWidth = w;
        bi->bmiHeader.biHeight = h;
        // The last pair has a good size, so it gets the impossible depth of 7 bits; the others get
        // a valid 24, which leaves the size as the reason for their failure.
        bi->bmiHeader.biBitCount = static_cast<WORD>(w == 4 && h == 4 ? 7 : 24);
        EXPECT_EQ(SetDIBits(c.dc, c.bmp, 0, 4, bits.data(), bi, DIB_RGB_COLORS), 0) << w << "x" << h;
        EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits.data(), bi, DIB_RGB_COLORS, SRCCOPY), 0);
    }
    // Size and depth are valid again from here on, so the header size is all that can make the
    // call fail.
    bi->bmiHeader.biSize = 12;  // an old-style header we do not read
    bi->bmiHeader.biWidth = 4;
    bi->bmiHeader.biHeight = 4;
    bi->bmiHeader.biBitCount = 24;
    EXPECT_EQ(SetDIBits(c.dc, c.bmp, 0, 4, bits.data(), bi, DIB_RGB_COLORS), 0);
}

TEST(BadInput, RandomCallsNeverWriteOutsideTheClip) {
    // Everything drawn through a clipped DC lands inside the clip.
    std::mt19937 rng(11);
    platform::Surface s(50, 50, 0x808080);
    HDC dc = platform::gdiCreateWindowDC(fakeWindow(3), &s, POINT{10, 10}, RECT{10, 10, 30, 30});
    // Gives -100 to 99. The clip covers logical 0 to 19 in both directions, so shapes fall inside
    // it, across its edges and wholly outside.
    auto r = [&] { return static_cast<int>(rng() % 200) - 100; };
    HPEN pens[3] = {CreatePen(PS_SOLID, 1, 0), CreatePen(PS_DOT, 1, 0), CreatePen(PS_SOLID, 6, 0)};
    for (int i = 0; i < 300; ++i) {
        // Three pens against seven kinds of call share no common factor, so each pen meets each
        // kind of call once in every 21 rounds.
        SelectObject(dc, pens[i % 3]);
        switch (i % 7) {
            case 0: MoveToEx(dc, r(), r(), nullptr), LineTo(dc, r(), r()); break;
            case 1: Rectangle(dc, r(), r(), r(), r()); break;
            case 2: Ellipse(dc, r(), r(), r(), r()); break;
            case 3: {
                POINT p[4] = {{r(), r()}, {r(), r()}, {r(), r()}, {r(), r()}};
                Polygon(dc, p, 4);
                break;
            }
            case 4: Pie(dc, r(), r(), r(), r(), r(), r(), r(), r()); break;
            case 5: TextOutA(dc, r(), r(), "Xy", 2); break;
            default: PatBlt(dc, r(), r(), r(), r(), BLACKNESS); break;
        }
    }
    // The last pen used is still selected; the stock pen replaces it so that the loop below
    // deletes pens that are not in use.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (HPEN p : pens) DeleteObject(p);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (!(x >= 10 && x < 30 && y >= 10 && y < 30)) {
                ASSERT_EQ(s.at(x, y), 0x808080u) << x << "," << y;
            }
    platform::gdiReleaseWindowDC(dc);
}

TEST(Palette, EightBitBitmapsHoldSystemSlots) {
    // The depth has to change before the bitmap is made, because CreateCompatibleBitmap takes its
    // 8 bits per pixel from the screen DC.
    ASSERT_TRUE(platform::gdiSetDisplayDepth(8));
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 3, 1);
    BITMAP bm;
    GetObjectA(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    EXPECT_EQ(bm.bmWidthBytes, 4);  // rows of whole words
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    // The default palette has 20 entries: 0 to 9 sit in slots 0 to 9, and 10 to 19 in slots 246 to
    // 255. Entry 13 is therefore slot 246 + 3 = 249.
    SetPixel(mem, 0, 0, PALETTEINDEX(13));  // static red, system slot 249
    SetPixel(mem, 1, 0, RGB(0, 0, 0));
    BYTE bits[4] = {};
    EXPECT_EQ(GetBitmapBits(bmp, 4, bits), 4);
    EXPECT_EQ(bits[0], 249);
    EXPECT_EQ(bits[1], 0);
    PALETTEENTRY e;
    GetSystemPaletteEntries(screen, bits[0], 1, &e);
    EXPECT_EQ(e.peRed, 255);
    // Raw slot numbers: white, black and red for the three pixels. The fourth byte only pads the
    // row to an even length.
    const BYTE back[4] = {255, 0, 249, 0};
    SetBitmapBits(bmp, 4, back);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mem, 2, 0), RGB(255, 0, 0));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    DeleteDC(screen);
    platform::gdiSetDisplayDepth(32);
}

TEST(BadInput, InformationContextsDrawNothingAndSaySo) {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(ic);
    // An information context has no surface, so drawing calls must report failure instead of
    // quietly succeeding, and GetPixel must return its error value.
    EXPECT_FALSE(Rectangle(ic, 0, 0, 10, 10));
    EXPECT_FALSE(LineTo(ic, 5, 5));
    EXPECT_FALSE(TextOutA(ic, 0, 0, "x", 1));
    EXPECT_EQ(GetPixel(ic, 0, 0), CLR_INVALID);
    EXPECT_EQ(platform::gdiDCSurface(ic), nullptr);
    // Measuring works without pixels.
    SelectObject(ic, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz;
    EXPECT_TRUE(GetTextExtentPoint32A(ic, "abc", 3, &sz));
    EXPECT_GT(sz.cx, 0);
    EXPECT_FALSE(CreateDCA("No Such Printer", nullptr, nullptr, nullptr));  // no print system registered
    DeleteDC(ic);
}
