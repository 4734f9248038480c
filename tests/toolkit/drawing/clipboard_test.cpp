// Copies to the clipboard: metafiles of a window's drawing that play back as
// the window showed it, bitmaps of its backing store in the display's depth,
// text rows, a clipboard held open elsewhere, the playback mapping, and the
// Copy To Clipboard dialog's rules and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/global_memory.h"
#include "platform/controls/controls.h"
#include "platform/gdi/png.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "render/shading/shaded_render.h"
#include "ui/series/plot_window.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit.h"
#include "ui/common/clipboard_dialog.h"

namespace {

constexpr int kWindow = 5;  // a graphic window of 180 x 120 in the frame

// The same picture, drawn on whatever the current canvas is.
void drawPicture() {
    // Each shape is drawn after the colour and line style it needs are set here, so the result
    // does not depend on what was current before. The tests rely on that when they compare the
    // window with a recording pixel by pixel.
    drSetLineStyle(0, 1);
    drSetColor(15);
    drDrawFilledRectangle(10, 10, 60, 40);
    drSetColor(1);
    drSetLineStyle(0, 2);
    drMoveTo(5, 5);
    drLineTo(150, 100);
    drSetColor(9);
    drDrawEllipse(80, 20, 50, 30);
    drDrawTextInColor("Copy 42", 20, 90, 2, 0, 1);
}

// The window's picture drawn directly: cleared white, then drawn.
std::vector<std::uint32_t> drawDirectly(int n) {
    // Selection comes first because clearing and drawing act on the current canvas. The pixels are
    // returned row by row from the top, the same order as Target::pixels(), so equal indexes are
    // equal places.
    drSelectCanvas(n, -1);
    drSetWindowBackground(0, n, -1);
    drClearCanvas();
    drawPicture();
    const Canvas* own = ownCanvas(n);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < own->height; ++y)
        for (int x = 0; x < own->width; ++x) pixels.push_back(pixelAt(own, x, y));
    return pixels;
}

// A white 32-bit bitmap of w x h in a memory DC, for playing pictures into.
struct Target {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int w, h;
    Target(int width, int height) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        // The depth is given outright: a new memory DC holds a one-bit bitmap, and a bitmap made
        // compatible with it would be black and white.
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Target() {
        // A bitmap cannot be deleted while it is selected, so the old one goes back first and the
        // target's own is deleted last.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    std::vector<std::uint32_t> pixels() const {
        // Playing a metafile leaves its own mapping on the DC, and GetPixel takes logical
        // coordinates, so without this the wrong places would be read.
        SetMapMode(dc, MM_TEXT);  // pixels are read in device units
        std::vector<std::uint32_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                // Turns a COLORREF, red in the low byte, into the 0xRRGGBB form of pixelAt:
                // 0x0000FF becomes 0xFF0000.
                out.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
            }
        return out;
    }
};

int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // -1 marks sizes that differ. It fails a comparison with 0, but a check that only sets an
    // upper limit has to rule it out separately.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Empties the clipboard for a clean start.
void emptyClipboard() {
    // In a helper, ASSERT leaves only the helper: the failure is recorded and the calling test
    // goes on.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

// The bytes are copied while the clipboard is open, since the block belongs to the clipboard and
// may not be used after closing. An empty result means that it could not be opened or has no such
// format.
std::vector<unsigned char> clipboardBytes(UINT format) {
    std::vector<unsigned char> out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE h = GetClipboardData(format)) {
        const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
        if (p) out.assign(p, p + GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

// A made-up handle, not null, that stands for another program's window holding the clipboard open.
HWND fakeWindow() { return reinterpret_cast<HWND>(std::uintptr_t{0x5000}); }

}  // namespace

TEST(ClipboardCopy, NormalMetafilePlaysBackAsTheWindowShowedIt) {
    runDrawing(8, [] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        emptyClipboard();
        // Taken before recording starts; it is the reference for both the window and the played
        // metafile.
        const std::vector<std::uint32_t> direct = drawDirectly(kWindow);
        const Canvas* own = ownCanvas(kWindow);
        HDC real = own->dc;

        cbBeginMetafile(kWindow, -1, 0);
        // Recording swaps the canvas's DC for the metafile's and keeps the real one in the lock.
        // The drawing calls therefore record without knowing it, and ending must swap them back.
        // The last argument chooses the kind: 0 for a normal metafile, 1 for an enhanced one.
        ASSERT_EQ(drMetafileLock, real);
        EXPECT_NE(own->dc, real);
        EXPECT_EQ(drClipboardCopyActive, 1);
        EXPECT_EQ(drSelectCanvas(6, 3), 1) << "no other canvas while recording";
        drSetWindowBackground(9, kWindow, -1);
        // Clearing is refused under the lock. If the red background were recorded, it would cover
        // the white target on playback and the comparison below would fail. The background is set
        // back to 0 before the picture is drawn.
        drClearCanvas();
        drSetWindowBackground(0, kWindow, -1);
        drawPicture();
        cbEndMetafile(kWindow, -1, 0);

        EXPECT_EQ(drMetafileLock, nullptr);
        EXPECT_EQ(own->dc, real);
        EXPECT_EQ(drClipboardCopyActive, 0);
        EXPECT_EQ(differing(drawDirectly(kWindow), direct), 0) << "the window itself is unchanged";

        ASSERT_TRUE(OpenClipboard(nullptr));
        // Formats are listed in the order they were put on the clipboard, and 0 asks for the
        // first. A reader that takes them in order meets the palette before the picture that needs
        // it.
        EXPECT_EQ(EnumClipboardFormats(0), CF_PALETTE) << "the palette comes first on a palette display";
        EXPECT_EQ(EnumClipboardFormats(CF_PALETTE), CF_METAFILEPICT);
        HANDLE block = GetClipboardData(CF_METAFILEPICT);
        ASSERT_NE(block, nullptr);
        METAFILEPICT pict;
        // The clipboard block holds a small structure with the metafile's handle in it. Copying
        // the structure does not copy the metafile, which still belongs to the clipboard, so it is
        // played before CloseClipboard.
        std::memcpy(&pict, GlobalLock(block), sizeof pict);
        GlobalUnlock(block);
        EXPECT_EQ(pict.mm, MM_ISOTROPIC);
        // The extents are 15 for each pixel: a canvas of 180 by 120 gives 2700 by 1800.
        EXPECT_EQ(pict.xExt, own->width * 15);
        EXPECT_EQ(pict.yExt, own->height * 15);
        // Emptying the clipboard deletes the objects it holds, so handing over drPalette itself
        // would take it from the running program.
        EXPECT_NE(GetClipboardData(CF_PALETTE), drPalette) << "the clipboard owns a copy, not the program's palette";

        // Played as other programs play it: with the palette that comes with it.
        Target target(own->width, own->height);
        // The palette has to be selected and realized before playing, because the colours are
        // resolved while the records run.
        SelectPalette(target.dc, static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)), FALSE);
        RealizePalette(target.dc);
        // Extents of 0 give no size to convert, so the picture fills the target, which has the
        // canvas's size; that makes a comparison pixel for pixel possible.
        cbSetMetafileMapping(target.dc, pict.mm, 0, 0, target.w, target.h);
        ASSERT_TRUE(PlayMetaFile(target.dc, pict.hMF));
        CloseClipboard();
        EXPECT_EQ(differing(target.pixels(), direct), 0);
        emptyClipboard();
        // GetObjectType returns 0 for a handle that has been deleted.
        EXPECT_NE(GetObjectType(drPalette), 0u) << "emptying the clipboard leaves the program's palette alone";
    });
}

TEST(ClipboardCopy, AMetafileOfA400By300CanvasCarriesExtents6000By4500) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        emptyClipboard();
        // The size recorded on the canvas sets the extents, not the window's real size: 400 x 15 =
        // 6000 and 300 x 15 = 4500.
        drSetCanvasSize(400, 300, kWindow, -1);
        cbBeginMetafile(kWindow, -1, 0);
        drawPicture();
        cbEndMetafile(kWindow, -1, 0);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_PALETTE)) << "no palette on a true-colour display";
        METAFILEPICT pict;
        std::memcpy(&pict, GlobalLock(GetClipboardData(CF_METAFILEPICT)), sizeof pict);
        GlobalUnlock(GetClipboardData(CF_METAFILEPICT));
        CloseClipboard();
        EXPECT_EQ(pict.xExt, 6000);
        EXPECT_EQ(pict.yExt, 4500);
        emptyClipboard();
    });
}

TEST(ClipboardCopy, EnhancedMetafileHasTheClientFrameAndPlaysBackAsDrawn) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        emptyClipboard();
        const std::vector<std::uint32_t> direct = drawDirectly(kWindow);
        const Canvas* own = ownCanvas(kWindow);
        RECT client{};
        GetClientRect(tkGetWindowHandle(kWindow), &client);
        const int horzSize = GetDeviceCaps(own->dc, HORZSIZE), horzRes = GetDeviceCaps(own->dc, HORZRES);
        const int vertSize = GetDeviceCaps(own->dc, VERTSIZE), vertRes = GetDeviceCaps(own->dc, VERTRES);

        cbBeginMetafile(kWindow, -1, 1);
        drawPicture();
        cbEndMetafile(kWindow, -1, 1);

        ASSERT_TRUE(OpenClipboard(nullptr));
        // The enhanced copy puts nothing beside the metafile, neither a palette nor a normal
        // metafile.
        EXPECT_EQ(CountClipboardFormats(), 1);
        auto emf = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
        ASSERT_NE(emf, nullptr);
        RECT frame{};
        SIZE size{};
        ASSERT_TRUE(platform::gdiEnhMetaFileFrame(emf, &frame, &size));
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.top, 0);
        // The frame is in hundredths of a millimetre. On a display 320 mm and 1280 pixels wide,
        // 180 pixels give 180 x 320 x 100 / 1280 = 4500, which is 45 mm. Multiplying before
        // dividing keeps the whole-number arithmetic from losing the fraction early.
        EXPECT_EQ(frame.right, client.right * horzSize * 100 / horzRes);
        EXPECT_EQ(frame.bottom, client.bottom * vertSize * 100 / vertRes);
        // The size comes back from the rounded frame, so it may be one pixel off.
        EXPECT_NEAR(size.cx, client.right, 1);
        EXPECT_NEAR(size.cy, client.bottom, 1);

        Target target(own->width, own->height);
        const RECT all{0, 0, target.w, target.h};
        ASSERT_TRUE(PlayEnhMetaFile(target.dc, emf, &all));
        CloseClipboard();
        // The frame is whole hundredths of a millimetre, so the scale may be
        // a hair off one; nearly every pixel is the same.
        const int off = differing(target.pixels(), direct);
        // A size mismatch gives -1, which would pass the upper limit on the next line.
        EXPECT_GE(off, 0);
        // At most under one pixel in a hundred may differ: for 180 by 120, fewer than 216 of
        // 21600.
        EXPECT_LT(off, static_cast<int>(direct.size()) / 100);

        // Other programs get it as a PNG of the window's size.
        std::vector<unsigned char> png;
        ASSERT_TRUE(platform::clipboardHasExportImage());
        ASSERT_TRUE(platform::clipboardExportPng(png));
        platform::Surface read;
        ASSERT_TRUE(platform::readPng(png.data(), png.size(), read));
        EXPECT_NEAR(read.width, own->width, 1);
        EXPECT_NEAR(read.height, own->height, 1);
        emptyClipboard();
    });
}

// Display depth and the bits per pixel of the copy.
class BitmapCopy : public testing::TestWithParam<std::pair<int, int>> {};

// Each pair is a display depth and the bits expected in the copy. They are not always equal: a
// 32-bit display gives a 24-bit bitmap.
TEST_P(BitmapCopy, HasTheDepthOfTheDisplayAndTheWindowsPixels) {
    const int depth = GetParam().first, bits = GetParam().second;
    runDrawing(depth, [bits] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        emptyClipboard();
        drawDirectly(kWindow);
        drSelectCanvas(6, 3);  // the copy takes the window's canvas, whatever is current
        cbCopyBitmap(kWindow, -1);
        const Canvas* own = ownCanvas(kWindow);
        const std::vector<unsigned char> dib = clipboardBytes(CF_DIB);
        ASSERT_GE(dib.size(), 40u);
        BITMAPINFOHEADER header;
        // The block starts with the 40-byte header. It is copied out, so no structure is read
        // through a byte pointer.
        std::memcpy(&header, dib.data(), sizeof header);
        EXPECT_EQ(header.biBitCount, bits);
        EXPECT_EQ(header.biWidth, own->width);
        EXPECT_EQ(header.biHeight, own->height) << "bottom-up";
        // Only 24-bit pixels are plain colour bytes that can be compared directly; the 8-bit form
        // holds palette indexes and the 16-bit form packed colours.
        if (bits != 24) return;
        // Row 0 of the DIB is the canvas's bottom row.
        const std::size_t stride = (static_cast<std::size_t>(own->width) * 3 + 3) / 4 * 4;
        // DIB rows are filled up to a multiple of 4 bytes: 180 pixels take 540 and need no
        // filling, while 181 take 543 and become 544. The size is checked before the loops index
        // into the block.
        ASSERT_GE(dib.size(), 40 + stride * own->height);
        // The corners and a point inside are enough to catch a flipped picture, a wrong stride or
        // a shift.
        for (int y : {0, 30, own->height - 1})
            for (int x : {0, 30, own->width - 1}) {
                // Canvas row 0 is the last row of the block, hence height - 1 - y. Each pixel is
                // stored blue, green, red, so p[2] is the high byte of pixelAt's value.
                const unsigned char* p = &dib[40 + stride * (own->height - 1 - y) + 3 * x];
                EXPECT_EQ((std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0], pixelAt(own, x, y))
                    << x << "," << y;
            }
    });
}

TEST(ClipboardCopy, BitmapBitsFollowTheColourClassAndResolution) {
    struct Case {
        int colorMode, colorResolution, bits;
    };
    // Modes 0 and 2 give 8 bits whatever the resolution says. For 10 and 20 a resolution that is a
    // DIB depth is taken as it is, so 20 with 8 gives 8; otherwise the mode decides, so 20 with 18
    // gives 24 and 10 with 0 gives 16.
    const Case cases[] = {
        {0, 18, 8},  {2, 24, 8},    // palette displays
        {10, 15, 16},               // a 16-bit display that reports 15
        {10, 16, 16}, {20, 24, 24}, {20, 32, 32}, {20, 8, 8},
        {20, 18, 24}, {10, 0, 16},  // resolutions that are no DIB depth
    };
    for (const Case& c : cases)
        EXPECT_EQ(cbiBitmapBits(c.colorMode, c.colorResolution), c.bits) << c.colorMode << " " << c.colorResolution;
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapCopy,
                         testing::Values(std::pair{8, 8}, std::pair{16, 16}, std::pair{24, 24}, std::pair{32, 24}));

TEST(ClipboardCopy, TextRowsEndInCarriageReturnLineFeed) {
    runDrawing(32, [] {
        emptyClipboard();
        const char* rows[] = {"ab", "cd"};
        cbCopyText(rows, 2);
        const std::vector<unsigned char> bytes = clipboardBytes(CF_TEXT);
        // The last row gets its line ending too, and one zero byte closes the text.
        const std::vector<unsigned char> want = {'a', 'b', 13, 10, 'c', 'd', 13, 10, 0};
        EXPECT_EQ(bytes, want);
        std::string exported;
        ASSERT_TRUE(platform::clipboardExportText(exported));
        // The export for other programs turns each carriage return and line feed pair into a
        // single line feed and drops the closing zero.
        EXPECT_EQ(exported, "ab\ncd\n");

        // A row is never read past 255 characters.
        const std::string longRow(300, 'x');
        // The second row is null and counts as an empty line: 255 characters, 2 for its line
        // ending, 2 for the empty row's and 1 for the closing zero make 260.
        const char* one[] = {longRow.c_str(), nullptr};
        cbCopyText(one, 2);
        EXPECT_EQ(clipboardBytes(CF_TEXT).size(), 255u + 2 + 2 + 1);
    });
}

TEST(ClipboardCopy, ABusyClipboardTellsTheUserAndEndsTheCopyCleanly) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        emptyClipboard();
        const char* rows[] = {"kept"};
        // Put there before the clipboard is taken, so the end of the test can prove that no failed
        // copy emptied it.
        cbCopyText(rows, 1);
        // Messages may have been shown earlier in the run, so the test counts and indexes from
        // here.
        const std::size_t before = messages().size();
        // Opening it for another window makes the later attempts to open it fail.
        ASSERT_TRUE(OpenClipboard(fakeWindow()));

        const char* other[] = {"lost"};
        cbCopyText(other, 1);
        cbCopyBitmap(kWindow, -1);
        HDC real = ownCanvas(kWindow)->dc;
        // The failure must not stop a recording halfway: both kinds still begin, record and end,
        // and the lock, the DC and the copy flag are all back in place afterwards.
        cbBeginMetafile(kWindow, -1, 1);
        drawPicture();
        cbEndMetafile(kWindow, -1, 1);
        cbBeginMetafile(kWindow, -1, 0);
        drawPicture();
        cbEndMetafile(kWindow, -1, 0);
        EXPECT_EQ(drMetafileLock, nullptr);
        EXPECT_EQ(ownCanvas(kWindow)->dc, real);
        EXPECT_EQ(drClipboardCopyActive, 0);
        EXPECT_EQ(GetOpenClipboardWindow(), fakeWindow()) << "the other window keeps it open";
        // Four copies were tried, one text, one bitmap and two metafiles, with one message each
        // and in that order. ASSERT, because the lines below index into the list.
        ASSERT_EQ(messages().size(), before + 4);
        for (std::size_t i = before; i < messages().size(); ++i)
            EXPECT_NE(messages()[i].find("The clipboard is in use by another program window"), std::string::npos)
                << messages()[i];
        EXPECT_NE(messages()[before].find("text"), std::string::npos);
        EXPECT_NE(messages()[before + 1].find("picture"), std::string::npos);
        CloseClipboard();
        const std::vector<unsigned char> bytes = clipboardBytes(CF_TEXT);
        // The zero is added as a character, since a string built from a literal stops before it,
        // while the clipboard's bytes include it.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("kept\r\n") + '\0');
    });
}

TEST(ClipboardCopy, ClearingEmptiesTheClipboardAndRaisesTheCopyFlagUntilTheEnd) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(kWindow, 0, 1), nullptr);
        const char* rows[] = {"x"};
        cbCopyText(rows, 1);
        cbClearForCopy(kWindow, -1);
        EXPECT_EQ(drClipboardCopyActive, 1);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(CountClipboardFormats(), 0);
        CloseClipboard();
        // Emptying gives ownership to the window that opened the clipboard. The check just above
        // opened it without emptying, so the owner has not changed.
        EXPECT_EQ(GetClipboardOwner(), tkGetWindowHandle(kWindow));
        cbEndCopy();
        EXPECT_EQ(drClipboardCopyActive, 0);
        // A window without a canvas is no target.
        cbClearForCopy(77, -1);
        // The flag stays down when there is nothing to copy, so no matching cbEndCopy is needed.
        EXPECT_EQ(drClipboardCopyActive, 0);
    });
}

TEST(ClipboardCopy, PlaybackMappingConvertsHundredthsOfAMillimetreToPixels) {
    runDrawing(32, [] {
        Target target(200, 100);
        const int horzRes = GetDeviceCaps(target.dc, HORZRES), horzSize = GetDeviceCaps(target.dc, HORZSIZE);
        const int vertRes = GetDeviceCaps(target.dc, VERTRES), vertSize = GetDeviceCaps(target.dc, VERTSIZE);
        // An isotropic viewport keeps the proportions of the window extent,
        // which a picture sets to its own.
        struct Case {
            int mode, x, y;
            SIZE window, viewport;
        };
        // Extents of 0 use the given 200 by 100. Positive ones are a size in hundredths of a
        // millimetre: 6000 is 60 mm, or 240 pixels at 4 to the millimetre. Negative extents, and
        // the anisotropic mode, leave the viewport of 40 by 30 set before the call.
        const Case cases[] = {
            {MM_ISOTROPIC, 0, 0, {200, 100}, {200, 100}},
            {MM_ISOTROPIC, 6000, 4500, {400, 300},
             {static_cast<LONG>(horzRes * 6000LL / horzSize / 100), static_cast<LONG>(vertRes * 4500LL / vertSize / 100)}},
            {MM_ISOTROPIC, -4, -3, {400, 300}, {40, 30}},
            {MM_ANISOTROPIC, 6000, 4500, {400, 300}, {40, 30}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.x);
            // Each case starts from the anisotropic mode, in which GDI takes both extents as
            // given. In the isotropic mode left by the case before, it would adjust the viewport
            // to keep the proportions.
            SetMapMode(target.dc, MM_ANISOTROPIC);
            SetWindowExtEx(target.dc, c.window.cx, c.window.cy, nullptr);
            SetViewportExtEx(target.dc, 40, 30, nullptr);
            cbSetMetafileMapping(target.dc, c.mode, c.x, c.y, 200, 100);
            EXPECT_EQ(GetMapMode(target.dc), c.mode);
            SIZE v{};
            GetViewportExtEx(target.dc, &v);
            // One pixel is allowed, since GDI may shrink an isotropic viewport with rounding.
            EXPECT_NEAR(v.cx, c.viewport.cx, 1);
            EXPECT_NEAR(v.cy, c.viewport.cy, 1);
        }
    });
}

// ---- The Copy To Clipboard dialog ------------------------------------------------------

namespace {

constexpr int kDialog = 279;

HWND item(int id) { return zuvtest::dialogItem(kDialog, id); }
void clickItem(int id) { zuvtest::clickItem(kDialog, id); }

// Which of the choices 9, 10, 12, 13, 15 and 16 are enabled, as "1" or "0".
std::string enabledChoices() {
    // The string follows the order of the ids: "110011" means that 9, 10, 15 and 16 can be chosen
    // while 12 and 13 are grey.
    std::string out;
    for (int id : {9, 10, 12, 13, 15, 16}) out += IsWindowEnabled(item(id)) ? '1' : '0';
    return out;
}

std::function<bool()> step(std::function<void()> action) { return zuvtest::whenShown(kDialog, std::move(action)); }

// What the drawing hooks saw. plotShownWhileDrawing starts at -1, so a scene that was never drawn
// is told apart from one drawn with the plots off.
struct HookLog {
    int drawn = 0;
    int rendered = 0;
    int plots = 0;
    int plotShownWhileDrawing = -1;
    bool lockedWhileDrawing = false;
};
// Global, because the hooks capture nothing and have no other place to write to.
HookLog gLog;

void installHooks() {
    // The log starts anew for each test; the counts of an earlier one would spoil the exact
    // comparisons.
    gLog = HookLog{};
    // The plot window counts as open, since otherwise the dialog greys the choice to copy it.
    obPlotWindowShown = 1;
    cbHooks.drawScene = [] {
        ++gLog.drawn;
        gLog.plotShownWhileDrawing = obPlotWindowShown;
        // The lock is set while a metafile is being recorded, so this tells a metafile copy from a
        // bitmap copy at the moment of drawing.
        gLog.lockedWhileDrawing = drMetafileLock != nullptr;
        drawPicture();
    };
    sdHooks.renderScene = [] {
        ++gLog.rendered;
        gLog.lockedWhileDrawing = drMetafileLock != nullptr;
        drawPicture();
        return 0;
    };
    obHooks.displayAllPlots = [] {
        ++gLog.plots;
        gLog.lockedWhileDrawing = drMetafileLock != nullptr;
        drawPicture();
    };
}

}  // namespace

TEST(CopyDialog, ChoicesGreyAsTheyStopMatteringAndOkCopiesAShadedBitmap) {
    runDrawing(32, [] {
        // Both windows that the dialog offers have to exist: 0 is the main window and 138 the plot
        // window.
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        ASSERT_NE(tkFindWindow(138, 0, 1), nullptr);
        installHooks();
        emptyClipboard();
        cbCopySettings = CbCopySettings{};
        std::vector<std::string> seen;
        int enhancedChecked = -1;
        // Each step notes the state left by the click before it and then makes the next one. 7 and
        // 6 choose the plot or the main window, 9 and 10 wireframe or shaded, 12 and 13 an object
        // or a bitmap. The captured locals stay valid, because the dialog has closed before they
        // go.
        zuvtest::IdleScript script({
            step([&] {
                seen.push_back(enabledChoices());
                enhancedChecked = static_cast<int>(SendMessageA(item(16), BM_GETCHECK, 0, 0));
                clickItem(7);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                clickItem(6);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                clickItem(10);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                clickItem(13);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                clickItem(12);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                clickItem(9);
            }),
            step([&] {
                seen.push_back(enabledChoices());
                // Shaded is chosen once more; the last two steps then take the bitmap and press
                // OK, which gives the settings checked below.
                clickItem(10);
            }),
            step([&] { clickItem(13); }),
            step([&] { clickItem(1); }),
        });
        cbCopyToClipboardDialog();
        // Without this check a dialog that closed early would leave steps undone and the failure
        // would be harder to place.
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(enhancedChecked, BST_CHECKED) << "the enhanced metafile is preset";
        const std::vector<std::string> want = {
            "110011",  // main window, wireframe: no shaded output
            "000000",  // plot window: nothing else to choose
            "110011",  // main window again
            "111111",  // shaded, as an object: any metafile
            "111100",  // shaded as a bitmap: no metafile kind
            "111111",  // as an object again
            "110011",  // wireframe
        };
        EXPECT_EQ(seen, want);
        // Source 0 is the main window, picture 1 is shaded and output 1 is the bitmap.
        EXPECT_EQ(cbCopySettings.source, 0);
        EXPECT_EQ(cbCopySettings.picture, 1);
        EXPECT_EQ(cbCopySettings.shadedOutput, 1);
        // Shaded output goes through the renderer's hook once and never through the wireframe's.
        EXPECT_EQ(gLog.rendered, 1);
        EXPECT_EQ(gLog.drawn, 0);
        EXPECT_FALSE(gLog.lockedWhileDrawing) << "a bitmap copy records no metafile";
        EXPECT_EQ(obPlotWindowShown, 1);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
        EXPECT_EQ(CountClipboardFormats(), 1);
        CloseClipboard();
        EXPECT_FALSE(tkIsWindowShown(kDialog));
    });
}

TEST(CopyDialog, WithoutAShadedRendererShadedIsGreyedAndWireframeIsCopied) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        installHooks();
        // Done after installHooks, which would otherwise connect the renderer again.
        sdHooks = ShadedRenderHooks{};
        emptyClipboard();
        cbCopySettings = CbCopySettings{};
        cbCopySettings.picture = 1;  // shaded, chosen when a renderer was there
        std::string choices;
        zuvtest::IdleScript script({step([&] {
                                        choices = enabledChoices();
                                        clickItem(1);
                                    })});
        cbCopyToClipboardDialog();
        // Compared with the usual "110011" the second place is 0: shaded itself is greyed,
        // although the settings asked for it.
        EXPECT_EQ(choices, "100011");  // wireframe only, and its metafile kinds
        EXPECT_EQ(gLog.drawn, 1);
        EXPECT_EQ(gLog.rendered, 0);
        // The hooks are global and are cleared so that later tests do not draw through them.
        cbHooks = ClipboardHooks{};
        obHooks = PlotWindowHooks{};
        emptyClipboard();
    });
}

// Until the plot module draws the plot window, or while the window is
// closed, a copy of it would replace the clipboard's contents with an empty
// picture: the choice is greyed, and one kept from before falls back to the
// main window.
TEST(CopyDialog, WithoutAnOpenDrawnPlotWindowThePlotWindowCannotBeChosen) {
    struct Case {
        const char* what;
        bool connected;
        BYTE open;
    };
    // Each case breaks one condition and keeps the other: an open window that nothing draws, then
    // a connected one that is closed. Either alone must grey the choice.
    const Case cases[] = {{"not connected", false, 1}, {"closed", true, 0}};
    for (const Case& c : cases) {
        runDrawing(32, [&c] {
            ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
            installHooks();
            if (!c.connected) obHooks = PlotWindowHooks{};
            obPlotWindowShown = c.open;
            emptyClipboard();
            cbCopySettings = CbCopySettings{};
            // A choice of the plot window left from an earlier use of the dialog.
            cbCopySettings.source = 1;
            // Both start with values that fail the checks below, so a step that never ran cannot
            // pass for success.
            bool plotEnabled = true;
            int mainChecked = -1;
            zuvtest::IdleScript script({step([&] {
                                            plotEnabled = IsWindowEnabled(item(7));
                                            mainChecked = static_cast<int>(SendMessageA(item(6), BM_GETCHECK, 0, 0));
                                            // A click on the greyed choice must have no effect; if
                                            // it had, source would be 1 and the plots would be
                                            // drawn.
                                            clickItem(7);
                                        }),
                                        step([&] { clickItem(1); })});
            cbCopyToClipboardDialog();
            EXPECT_TRUE(script.finished()) << c.what;
            EXPECT_FALSE(plotEnabled) << c.what;
            EXPECT_EQ(mainChecked, BST_CHECKED) << c.what;
            EXPECT_EQ(cbCopySettings.source, 0) << c.what;
            EXPECT_EQ(gLog.plots, 0) << c.what;
            EXPECT_EQ(gLog.drawn, 1) << c.what << ": the main window is copied";
            cbHooks = ClipboardHooks{};
            sdHooks = ShadedRenderHooks{};
            obHooks = PlotWindowHooks{};
            obPlotWindowShown = 0;
            emptyClipboard();
        });
    }
}

TEST(CopyDialog, WireframeCopyIsAMetafileOfTheSceneWithoutThePlots) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        installHooks();
        emptyClipboard();
        cbCopySettings = CbCopySettings{};
        // Pressing OK at once uses the default settings: main window, wireframe, enhanced
        // metafile.
        zuvtest::IdleScript script({step([] { clickItem(1); })});
        cbCopyToClipboardDialog();
        EXPECT_EQ(gLog.drawn, 1);
        EXPECT_TRUE(gLog.lockedWhileDrawing);
        // The flag is lowered just for the drawing and raised again after it, so the scene's own
        // code skips the plots while the window stays open.
        EXPECT_EQ(gLog.plotShownWhileDrawing, 0) << "the scene is drawn without redrawing the plots";
        EXPECT_EQ(obPlotWindowShown, 1) << "the plot window stays open";
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
        CloseClipboard();
        cbHooks = ClipboardHooks{};
        emptyClipboard();
    });
}

TEST(CopyDialog, PlotWindowCopyDrawsThePlotsIntoANormalMetafileWhenAsked) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(138, 0, 1), nullptr);
        installHooks();
        emptyClipboard();
        cbCopySettings = CbCopySettings{};
        // The normal metafile is chosen first, because choosing the plot window greys that choice.
        // The greyed setting must still count when OK copies.
        zuvtest::IdleScript script({step([] { clickItem(15); }), step([] { clickItem(7); }),
                                    step([] { clickItem(1); })});
        cbCopyToClipboardDialog();
        EXPECT_EQ(gLog.plots, 1);
        EXPECT_EQ(gLog.drawn + gLog.rendered, 0);
        EXPECT_TRUE(gLog.lockedWhileDrawing);
        ASSERT_TRUE(OpenClipboard(nullptr));
        // This format shows that the normal kind was used, not the preset enhanced one.
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
        CloseClipboard();
        cbHooks = ClipboardHooks{};
        emptyClipboard();
    });
}

TEST(CopyDialog, CancelCopiesNothingAndKeepsTheChoices) {
    runDrawing(32, [] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        installHooks();
        emptyClipboard();
        // Shaded differs from the default picture, so the test would also notice settings put back
        // to their defaults instead of kept.
        cbCopySettings = CbCopySettings{0, 1, 0, 0};
        std::string picture;
        zuvtest::IdleScript script({step([&] {
                                        picture = zuvtest::savePng(tkGetWindowHandle(kDialog), "copy-dialog");
                                        // Changes the source in the dialog; the last step presses
                                        // Cancel, control 2, and source must still be 0
                                        // afterwards.
                                        clickItem(7);
                                    }),
                                    step([] { clickItem(15); }), step([] { clickItem(2); })});
        cbCopyToClipboardDialog();
        EXPECT_EQ(cbCopySettings.source, 0);
        EXPECT_EQ(cbCopySettings.picture, 1);
        EXPECT_EQ(cbCopySettings.shadedOutput, 0);
        EXPECT_EQ(cbCopySettings.metafileKind, 0);
        // No hook may run, whichever source was marked when the dialog was cancelled.
        EXPECT_EQ(gLog.drawn + gLog.rendered + gLog.plots, 0);
        EXPECT_FALSE(picture.empty());
        ASSERT_TRUE(OpenClipboard(nullptr));
        EXPECT_EQ(CountClipboardFormats(), 0);
        CloseClipboard();
        cbHooks = ClipboardHooks{};
    });
}
