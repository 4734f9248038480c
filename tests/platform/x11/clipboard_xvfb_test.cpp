// The clipboard offered to other programs on a private Xvfb server: a
// program that puts text, a bitmap or an enhanced metafile on its clipboard
// owns the X CLIPBOARD selection, and xclip, another program, pastes the text
// as UTF-8 or Latin-1 and the pictures as PNG (a large one in increments).
//
// The owner runs in a forked child (the backend is a process global, and the
// child starts it on the X display); it reports through a pipe once its
// clipboard is filled and then pumps its messages until it is ended.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/window/window.h"
#include "support/clipboard_paste.h"

namespace {

using xvfbtest::Clock;

enum class Offer { Text, Bitmap, Metafile };

// Windows-1252 text as the program keeps it, and what other programs get.
const char kText[] = "Zeile 1\r\n\xC4rger \x80";
const char kUtf8[] = "Zeile 1\n\xC3\x84rger \xE2\x82\xAC";
const char kLatin1[] = "Zeile 1\n\xC4rger ?";

// Large enough that its PNG goes in increments; noise does not compress.
constexpr int kNoiseW = 700, kNoiseH = 500;
// The metafile's frame: 200 x 120 pixels at 96 dpi, in 0.01 mm.
constexpr int kPictureW = 200, kPictureH = 120;

std::vector<std::uint32_t> noise() {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kNoiseW) * kNoiseH);
    std::uint32_t state = 12345;
    for (std::uint32_t& p : out) {
        state = state * 1664525u + 1013904223u;
        p = state >> 8;
    }
    return out;
}

// A packed bottom-up 24-bit DIB of the noise.
HGLOBAL noiseDib() {
    const std::vector<std::uint32_t> pixels = noise();
    const std::size_t stride = (static_cast<std::size_t>(kNoiseW) * 3 + 3) / 4 * 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + stride * kNoiseH);
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = kNoiseW;
    h.biHeight = kNoiseH;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    std::memcpy(p, &h, sizeof h);
    for (int y = 0; y < kNoiseH; ++y)
        for (int x = 0; x < kNoiseW; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * kNoiseW + x];
            unsigned char* q = p + 40 + stride * (kNoiseH - 1 - y) + 3 * x;
            q[0] = static_cast<unsigned char>(c);
            q[1] = static_cast<unsigned char>(c >> 8);
            q[2] = static_cast<unsigned char>(c >> 16);
        }
    GlobalUnlock(block);
    return block;
}

void drawPicture(HDC dc) {
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, blue);
    Rectangle(dc, 10, 10, 90, 60);
    SelectObject(dc, red);
    Ellipse(dc, 100, 30, 180, 100);
    MoveToEx(dc, 0, 119, nullptr);
    LineTo(dc, 199, 0);
    SelectObject(dc, old);
    DeleteObject(blue);
    DeleteObject(red);
}

HENHMETAFILE pictureMetafile() {
    const RECT frame{0, 0, kPictureW * 2540 / 96, kPictureH * 2540 / 96};
    HDC rec = CreateEnhMetaFileA(nullptr, nullptr, &frame, "test\0picture\0");
    drawPicture(rec);
    return CloseEnhMetaFile(rec);
}

// ---- The owner (forked child) -------------------------------------------------------

using xvfbtest::report;

LRESULT ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        report("TIMEOUT");
        _exit(3);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

[[noreturn]] void runOwner(const std::string& display, Offer offer, int reportFd) {
    xvfbtest::startOnDisplay(display, reportFd);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "ZuvClipboardOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    SetTimer(owner, 1, 20000, nullptr);
    if (!OpenClipboard(owner)) _exit(6);
    EmptyClipboard();
    switch (offer) {
    case Offer::Text: {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof kText);
        std::memcpy(GlobalLock(block), kText, sizeof kText);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
        break;
    }
    case Offer::Bitmap: SetClipboardData(CF_DIB, noiseDib()); break;
    case Offer::Metafile: SetClipboardData(CF_ENHMETAFILE, pictureMetafile()); break;
    }
    CloseClipboard();
    report("READY");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    _exit(0);
}

// ---- The test side ---------------------------------------------------------------------

class ClipboardOnX11 : public xvfbtest::PasteFixture {
protected:
    void startOwner(Offer offer) {
        startChild([this, offer](int fd) { runOwner(display(), offer, fd); });
    }
};

bool lists(const std::string& targets, const char* name) {
    return ("\n" + targets + "\n").find(std::string("\n") + name + "\n") != std::string::npos;
}

}  // namespace

TEST_F(ClipboardOnX11, TextPastesAsUtf8AndAsLatin1) {
    startOwner(Offer::Text);
    std::string targets, text;
    ASSERT_TRUE(paste("TARGETS", targets));
    for (const char* name : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"}) EXPECT_TRUE(lists(targets, name)) << targets;
    EXPECT_FALSE(lists(targets, "image/png")) << targets;
    ASSERT_TRUE(paste("UTF8_STRING", text));
    EXPECT_EQ(text, kUtf8);
    ASSERT_TRUE(paste("TEXT", text));
    EXPECT_EQ(text, kUtf8);
    ASSERT_TRUE(paste("STRING", text));
    EXPECT_EQ(text, kLatin1);
    EXPECT_FALSE(paste("image/png", text)) << "no picture is offered for text";
}

TEST_F(ClipboardOnX11, ALargeBitmapPastesAsPngInIncrements) {
    startOwner(Offer::Bitmap);
    std::string targets;
    ASSERT_TRUE(paste("TARGETS", targets));
    EXPECT_TRUE(lists(targets, "image/png")) << targets;
    EXPECT_FALSE(lists(targets, "UTF8_STRING")) << targets;
    platform::Surface image;
    ASSERT_TRUE(pastePng(image));
    ASSERT_EQ(image.width, kNoiseW);
    ASSERT_EQ(image.height, kNoiseH);
    const std::vector<std::uint32_t> want = noise();
    int off = 0;
    for (std::size_t i = 0; i < want.size(); ++i) off += (image.pixels[i] & 0xFFFFFFu) != (want[i] & 0xFFFFFFu);
    EXPECT_EQ(off, 0);
}

TEST_F(ClipboardOnX11, AnEnhancedMetafilePastesAsPngOfItsFrame) {
    startOwner(Offer::Metafile);
    platform::Surface image;
    ASSERT_TRUE(pastePng(image));
    ASSERT_EQ(image.width, kPictureW);
    ASSERT_EQ(image.height, kPictureH);
    // The same picture drawn straight into a white bitmap.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kPictureW, kPictureH, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, kPictureW, kPictureH, WHITENESS);
    drawPicture(dc);
    const platform::Surface* direct = platform::gdiBitmapSurface(bitmap);
    ASSERT_NE(direct, nullptr);
    int off = 0;
    for (std::size_t i = 0; i < direct->pixels.size(); ++i)
        off += (image.pixels[i] & 0xFFFFFFu) != (direct->pixels[i] & 0xFFFFFFu);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The frame is whole hundredths of a millimetre: the scale may be a hair
    // off one at the far edges.
    EXPECT_LT(off, kPictureW * kPictureH / 100);
}
