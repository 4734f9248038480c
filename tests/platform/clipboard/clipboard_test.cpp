/*
 * Checks the clipboard calls, the text and PNG export for the desktop, and the global memory
 * blocks that carry the data. The helpers build blocks and bitmaps, the tests hand them over
 * between OpenClipboard and CloseClipboard, and the export functions read them back from the
 * closed clipboard. A handle that SetClipboardData accepts belongs to the clipboard, which frees
 * it when it is replaced or emptied; a refused one stays with the caller. The clipboard is state
 * shared by the tests, so the fixture closes and empties it after each of its own.
 */
#include "platform/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"

namespace {

// A made-up handle that serves as an identity: different small numbers give different non-null
// values, and no real window stands behind them.
HWND fakeWindow(std::uintptr_t n) { return reinterpret_cast<HWND>(n * 0x1000); }

// A moveable block has no address until it is locked, so the copy happens between lock and unlock.
// Nothing is copied if the lock fails. The caller owns the result until the clipboard accepts it.
HGLOBAL blockWith(const void* bytes, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    void* p = GlobalLock(h);
    if (p) std::memcpy(p, bytes, size);
    GlobalUnlock(h);
    return h;
}

// The extra byte takes in the terminator that c_str() guarantees.
HGLOBAL textBlock(const std::string& text) { return blockWith(text.c_str(), text.size() + 1); }

// Copies the full GlobalSize of the block, so text comes back with its terminator. The handle must
// be a live block.
std::vector<unsigned char> blockBytes(HGLOBAL h) {
    const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
    std::vector<unsigned char> out(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

// Writes the value low byte first, as DIB headers store it: 40 becomes 28 00 00 00 in hexadecimal.
// The four bytes from the offset must lie inside the vector.
void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(std::vector<unsigned char>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// A packed bottom-up 8-bit DIB of 3 x 2 pixels with a 3-colour table: the
// bottom row red, green, blue; the top row blue, blue, red.
std::vector<unsigned char> smallDib() {
    // The 60 bytes are a 40-byte header, three colours of 4 bytes and two rows of 4 bytes, since
    // each row of 3 pixels is padded to a multiple of four. The zero fill also sets the
    // compression field to uncompressed.
    std::vector<unsigned char> b(40 + 3 * 4 + 2 * 4, 0);
    // Offsets in the header: 0 its own size, 4 width, 8 height, 12 planes, 14 bits per pixel, 32
    // colours used. The corrupt cases further down poke at these same places.
    put32(b, 0, 40);
    put32(b, 4, 3);
    put32(b, 8, 2);
    put16(b, 12, 1);
    put16(b, 14, 8);
    put32(b, 32, 3);
    const unsigned char table[12] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // blue, green, red (BGRx)
    std::memcpy(&b[40], table, sizeof table);
    // Index 0 is red, 1 green and 2 blue. The fourth byte of each row is padding.
    const unsigned char rows[8] = {0, 1, 2, 0, 2, 2, 0, 0};
    std::memcpy(&b[52], rows, sizeof rows);
    return b;
}

// Every test starts and ends with an empty, closed clipboard, so whatever a
// test leaves on it is freed (the leak checker sees anything that is not).
class ClipboardTest : public ::testing::Test {
protected:
    // A test that stops at a failed assertion may leave the clipboard open, hence the loop until
    // closing is refused. Emptying needs an open clipboard, so it is opened once more. The hook
    // goes last and may therefore still run during this clean-up.
    void TearDown() override {
        while (CloseClipboard()) {
        }
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        platform::clipboardSetChangeHook(nullptr);
    }

    // The picture other programs would be given (empty when none).
    static platform::Surface exported() {
        // EXPECT is used because the ASSERT macros return without a value and can't stand in a
        // function that returns a picture. After a failure the caller's size checks see the
        // surface as it was left.
        std::vector<unsigned char> png;
        platform::Surface img;
        EXPECT_TRUE(platform::clipboardExportPng(png));
        EXPECT_TRUE(platform::readPng(png.data(), png.size(), img));
        return img;
    }
};

TEST_F(ClipboardTest, TextGoesOnAndComesBackAsSetAndReachesTheDesktopAsUtf8) {
    const std::string rows = "ab\n\rcd\n\r";  // the program's own rows
    HGLOBAL h = textBlock(rows);
    ASSERT_TRUE(OpenClipboard(fakeWindow(1)));
    ASSERT_TRUE(EmptyClipboard());
    // From here the clipboard owns the block, so the test never frees it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // The owner is the window that had the clipboard open when it was emptied, and it stays the
    // owner after the close.
    EXPECT_EQ(GetClipboardOwner(), fakeWindow(1));
    ASSERT_TRUE(OpenClipboard(fakeWindow(2)));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_EQ(got, h);
    const std::vector<unsigned char> bytes = blockBytes(got);
    // Nine bytes: eight characters and the terminator. The length is given because a plain literal
    // would stop before the terminator.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("ab\n\rcd\n\r", 9));
    EXPECT_TRUE(CloseClipboard());

    std::string utf8;
    ASSERT_TRUE(platform::clipboardExportText(utf8));
    EXPECT_EQ(utf8, "ab\ncd\n");

    // Line ends of every kind become LF; Western code page bytes become
    // UTF-8, and UTF-8 stays as it is.
    struct Case {
        // A CR LF pair counts as one line end, so two pairs give two LFs. Byte E9 alone is not
        // UTF-8 and is taken from the code page, where 80 is the euro sign. ED A0 80 encodes the
        // surrogate D800 and F4 90 80 80 encodes 110000, just past the limit; each whole sequence
        // gives one replacement character, and the valid text around it is kept.
        std::string in, out;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb", "a\nb"},
        {"\r\n\r\n", "\n\n"},
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        // Encoded surrogates and code points past U+10FFFF have no valid
        // UTF-8 form: the desktop gets the replacement character.
        {"a\xED\xA0\x80" "b\xC3\xA9", "a\xEF\xBF\xBD" "b\xC3\xA9"},
        {"\xF4\x90\x80\x80!", "\xEF\xBF\xBD!"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::clipboardPutText(nullptr, c.in));
        std::string back;
        ASSERT_TRUE(platform::clipboardGetText(nullptr, back));
        // Reading inside the program gives the bytes unchanged; conversion belongs to the export.
        EXPECT_EQ(back, c.in);
        ASSERT_TRUE(platform::clipboardExportText(utf8));
        EXPECT_EQ(utf8, c.out) << c.in;
    }
}

TEST_F(ClipboardTest, TextStopsAtItsNulOrAtTheEndOfItsBlock) {
    // No terminator fits in the three bytes, so the block's size is what must end the text.
    const char unterminated[3] = {'x', 'y', 'z'};
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardData(CF_TEXT, blockWith(unterminated, 3)));
    CloseClipboard();
    std::string text;
    ASSERT_TRUE(platform::clipboardGetText(nullptr, text));
    EXPECT_EQ(text, "xyz");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Six bytes: ab, the inner NUL, cd, and the literal's own terminator.
    ASSERT_TRUE(SetClipboardData(CF_TEXT, blockWith("ab\0cd", 6)));
    CloseClipboard();
    ASSERT_TRUE(platform::clipboardGetText(nullptr, text));
    EXPECT_EQ(text, "ab");
}

TEST_F(ClipboardTest, PackedDibComesBackByteForByteAndExportsAsPng) {
    const std::vector<unsigned char> dib = smallDib();
    HGLOBAL h = blockWith(dib.data(), dib.size());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_DIB, h), h);
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(blockBytes(GetClipboardData(CF_DIB)), dib);
    CloseClipboard();

    // A lone bitmap counts as a picture and does not make text available.
    EXPECT_TRUE(platform::clipboardHasExportImage());
    EXPECT_FALSE(platform::clipboardHasExportText());
    const platform::Surface img = exported();
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // Bottom-up rows: the last row of the image is the first in the DIB.
    EXPECT_EQ(img.at(0, 1), 0xFF0000u);
    EXPECT_EQ(img.at(1, 1), 0x00FF00u);
    EXPECT_EQ(img.at(2, 1), 0x0000FFu);
    EXPECT_EQ(img.at(0, 0), 0x0000FFu);
    EXPECT_EQ(img.at(2, 0), 0xFF0000u);
}

TEST_F(ClipboardTest, CorruptDibsAreNotExported) {
    struct Case {
        const char* what;
        // The sixteen flag selects a two-byte write for the bit count at offset 14, where put32
        // would run on into the compression field at 16. The values are judged against the 60-byte
        // block: 200 colours alone would need 800 bytes, and the most negative height has no
        // positive 32-bit counterpart.
        std::size_t at;  // where to poke, or SIZE_MAX to cut the block
        std::uint32_t value;
        bool sixteen;
    } cases[] = {
        {"header size beyond the block", 0, 4000, false},
        {"header size too small", 0, 12, false},
        {"zero width", 4, 0, false},
        {"negative width", 4, 0xFFFFFFFFu, false},
        {"huge height", 8, 0x7FFFFFFFu, false},
        {"most negative height", 8, 0x80000000u, false},
        {"unknown bit count", 14, 7, true},
        {"run-length compressed", 16, BI_RLE8, false},
        {"colour table beyond the block", 32, 200, false},
        {"pixels cut short", SIZE_MAX, 0, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the good bitmap, so one fault at a time is tested.
        std::vector<unsigned char> dib = smallDib();
        if (c.at == SIZE_MAX)
            dib.resize(dib.size() - 3);
        else if (c.sixteen)
            put16(dib, c.at, static_cast<std::uint16_t>(c.value));
        else
            put32(dib, c.at, c.value);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // Setting accepts the corrupt block, since it is still a block; its contents are judged at
        // export.
        ASSERT_TRUE(SetClipboardData(CF_DIB, blockWith(dib.data(), dib.size())));
        CloseClipboard();
        std::vector<unsigned char> png;
        EXPECT_FALSE(platform::clipboardExportPng(png)) << c.what;
        EXPECT_TRUE(png.empty()) << c.what;
    }
}

TEST_F(ClipboardTest, PaletteAndMetafilePictureComeBackAndDrawIntoThePng) {
    LOGPALETTE pal;
    // LOGPALETTE has room for one entry built in, so a single colour needs no larger allocation.
    pal.palNumEntries = 1;
    pal.palPalEntry[0] = {10, 200, 30, 0};
    HPALETTE palette = CreatePalette(&pal);
    ASSERT_NE(palette, nullptr);

    // A 400 x 300 canvas recorded in canvas pixels, filled in palette entry 0.
    HDC rec = CreateMetaFileA(nullptr);
    ASSERT_NE(rec, nullptr);
    SetWindowOrgEx(rec, 0, 0, nullptr);
    SetWindowExtEx(rec, 400, 300, nullptr);
    SelectPalette(rec, palette, FALSE);
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(0));
    HGDIOBJ oldBrush = SelectObject(rec, brush);
    SelectObject(rec, GetStockObject(NULL_PEN));
    // Without a pen the filled area ends one pixel earlier at the right and bottom, so 401 and 301
    // are needed to cover the whole 400 x 300 canvas.
    Rectangle(rec, 0, 0, 401, 301);
    // The brush must be out of the device context before it can be deleted.
    SelectObject(rec, oldBrush);
    DeleteObject(brush);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);

    METAFILEPICT pict;
    pict.mm = MM_ISOTROPIC;
    pict.xExt = 400 * 15;
    pict.yExt = 300 * 15;
    pict.hMF = mf;
    HGLOBAL pictBlock = blockWith(&pict, sizeof pict);

    ASSERT_TRUE(OpenClipboard(fakeWindow(3)));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_PALETTE, palette), palette);
    ASSERT_EQ(SetClipboardData(CF_METAFILEPICT, pictBlock), pictBlock);
    EXPECT_EQ(CountClipboardFormats(), 2);
    // Formats are listed in the order they were set and not by number: CF_PALETTE is 9 and
    // CF_METAFILEPICT is 3. Zero starts the walk and also ends it.
    EXPECT_EQ(EnumClipboardFormats(0), CF_PALETTE);
    EXPECT_EQ(EnumClipboardFormats(CF_PALETTE), CF_METAFILEPICT);
    EXPECT_EQ(EnumClipboardFormats(CF_METAFILEPICT), 0u);
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_PALETTE), palette);
    EXPECT_EQ(GetObjectType(static_cast<HGDIOBJ>(GetClipboardData(CF_PALETTE))), OBJ_PAL);
    const auto* back = static_cast<const METAFILEPICT*>(GlobalLock(GetClipboardData(CF_METAFILEPICT)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mm, MM_ISOTROPIC);
    EXPECT_EQ(back->xExt, 6000);
    EXPECT_EQ(back->yExt, 4500);
    EXPECT_EQ(back->hMF, mf);
    GlobalUnlock(GetClipboardData(CF_METAFILEPICT));
    CloseClipboard();

    // 6000 x 4500 hundredths of a millimetre at 96 dpi.
    const platform::Surface img = exported();
    // 60 mm / 25.4 * 96 is 226.8, rounded to 227; 45 mm gives 170.1, rounded to 170. The colour
    // 0AC81E is the palette's 10, 200, 30, and the points near two corners show that the fill was
    // scaled to the whole picture.
    EXPECT_EQ(img.width, 227);
    EXPECT_EQ(img.height, 170);
    EXPECT_EQ(img.at(113, 85), 0x0AC81Eu);
    EXPECT_EQ(img.at(2, 2), 0x0AC81Eu);
    EXPECT_EQ(img.at(224, 167), 0x0AC81Eu);

    // Emptying frees the palette, the block and the picture's metafile.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_FALSE(platform::globalIsBlock(pictBlock));
    // The metafile is a separate object referred to from inside the block, so freeing the block
    // alone would leak it. A refused delete shows that it is gone.
    EXPECT_FALSE(DeleteMetaFile(mf));
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_FALSE(platform::clipboardHasExportImage());
}

TEST_F(ClipboardTest, SettingAFormatAgainFreesWhatItHeld) {
    // The two bitmaps differ in size, so the exported picture tells which one the clipboard holds.
    HBITMAP first = CreateBitmap(4, 4, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(5, 3, 1, 32, nullptr);
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(rec, 0, 0, 10, 10);
    HENHMETAFILE emf = CloseEnhMetaFile(rec);
    ASSERT_NE(emf, nullptr);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_BITMAP, first), first);
    ASSERT_EQ(SetClipboardData(CF_BITMAP, second), second);
    EXPECT_EQ(GetObjectType(first), 0u);
    // The handle already held must not be freed as the old content, or the clipboard would keep a
    // dead one.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, second), second);  // the same again changes nothing
    EXPECT_EQ(GetObjectType(second), OBJ_BITMAP);
    ASSERT_EQ(SetClipboardData(CF_ENHMETAFILE, emf), emf);
    EXPECT_EQ(CountClipboardFormats(), 2);
    CloseClipboard();

    const platform::Surface img = exported();
    // With a bitmap and an enhanced metafile both present, the exported picture has the bitmap's
    // size.
    EXPECT_EQ(img.width, 5);
    EXPECT_EQ(img.height, 3);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(GetObjectType(second), 0u);
    // A copy of a freed metafile fails, which serves here as the test that it is gone.
    EXPECT_EQ(CopyEnhMetaFileA(emf, nullptr), nullptr);
}

TEST_F(ClipboardTest, ChangeHookRunsOnceForEachChangedSession) {
    // Being static, the counter can be used by a lambda without captures and outlives the test, in
    // case the hook runs during TearDown. It also keeps its value when the test is repeated, hence
    // the reset.
    static int calls;
    calls = 0;
    platform::clipboardSetChangeHook([] { ++calls; });
    ASSERT_TRUE(platform::clipboardPutText(nullptr, "one"));
    EXPECT_EQ(calls, 1);
    std::string text;
    ASSERT_TRUE(platform::clipboardGetText(nullptr, text));
    EXPECT_EQ(calls, 1);  // reading changes nothing
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(calls, 1);  // only when closed
    CloseClipboard();
    EXPECT_EQ(calls, 2);
}

TEST_F(ClipboardTest, ClosedOrBusyClipboardAndBadDataAreRefused) {
    // The same block is refused while the clipboard is closed and accepted near the end of the
    // test. It stays valid in between because a refusal doesn't free it.
    HGLOBAL text = textBlock("keep");
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(EnumClipboardFormats(0), 0u);

    ASSERT_TRUE(OpenClipboard(fakeWindow(1)));
    EXPECT_EQ(GetOpenClipboardWindow(), fakeWindow(1));
    EXPECT_FALSE(OpenClipboard(fakeWindow(2)));
    EXPECT_FALSE(platform::clipboardPutText(fakeWindow(2), "x"));
    // The window that has the clipboard open may open it again. Opens are not counted: one close
    // below ends both, and the next is refused.
    EXPECT_TRUE(OpenClipboard(fakeWindow(1)));
    EmptyClipboard();

    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // One byte short of the structure a metafile picture has to hold.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT) - 1);
    int notAHandle = 0;
    struct Case {
        const char* what;
        UINT format;
        const void* data;
    } cases[] = {
        {"format 0", 0, text},
        {"unknown format", 4, text},
        {"registered-range format", 0xC001, text},
        {"null data", CF_TEXT, nullptr},
        {"text that is no block", CF_TEXT, &notAHandle},
        {"DIB that is no block", CF_DIB, pen},
        {"pen as a palette", CF_PALETTE, pen},
        {"pen as a bitmap", CF_BITMAP, pen},
        {"stack address as an enhanced metafile", CF_ENHMETAFILE, &notAHandle},
        {"metafile picture too small", CF_METAFILEPICT, small},
    };
    for (const Case& c : cases) EXPECT_EQ(SetClipboardData(c.format, c.data), nullptr) << c.what;
    // No refused call may leave an entry behind.
    EXPECT_EQ(CountClipboardFormats(), 0);

    // One handle under two formats would be freed twice.
    ASSERT_EQ(SetClipboardData(CF_TEXT, text), text);
    EXPECT_EQ(SetClipboardData(CF_DIB, text), nullptr);
    EXPECT_EQ(GetClipboardData(12345), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    // What was refused is still the caller's.
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_TRUE(platform::globalIsBlock(small));
    // The fixture frees just what is on the clipboard, so the test has to release these two
    // itself.
    DeleteObject(pen);
    GlobalFree(small);
}

TEST(GlobalMemory, BlocksAreZeroedCountedAndCheckedOnEveryCall) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    // A second lock gives the same address and raises the count to two. GlobalUnlock returns true
    // while locks remain, so false means unlocked and also answers a call with nothing to unlock.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h));   // still locked once
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(h));
    // Null means success; on failure the handle itself comes back.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalFree(h), h);  // freed already
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);

    // An empty block has a valid handle that must be freed, yet no address to lock.
    HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_EQ(GlobalLock(empty), nullptr);
    EXPECT_EQ(GlobalFree(empty), nullptr);

    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, PLATFORM_GLOBAL_MAX + 1), nullptr);
    // The largest SIZE_T would wrap round if anything were added to it before the limit is
    // checked.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(-1)), nullptr);
    // An ordinary address that never came from GlobalAlloc is refused and not freed.
    const char resourceLike[] = "resource";
    EXPECT_EQ(GlobalLock(resourceLike), nullptr);
    EXPECT_EQ(GlobalFree(resourceLike), static_cast<HGLOBAL>(resourceLike));
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

}  // namespace
