// A window's picture copied by the toolkit, as a bitmap and as an enhanced
// metafile, and pasted by another program (xclip) on a private Xvfb server:
// the PNG it gets is the window's picture.
//
// The program runs in a forked child on the X display: it draws into its
// window, saves what the window shows as a PNG for the test, copies it and
// reports; then it pumps its messages, answering the paste, until it is
// ended.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/clipboard_paste.h"
#include "support/program_body.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kWindow = 5;

enum class Copy { Bitmap, Metafile };

void drawPicture() {
    drSetLineStyle(0, 1);
    drSetColor(15);
    drDrawFilledRectangle(10, 10, 80, 50);
    drSetColor(9);
    drDrawEllipse(100, 30, 90, 60);
    drSetColor(1);
    drSetLineStyle(0, 3);
    drMoveTo(5, 150);
    drLineTo(220, 5);
    drDrawTextInColor("Pasted 7", 20, 120, 2, 0, 1);
}

// What the window's own canvas shows, as a surface.
platform::Surface windowPicture() {
    const Canvas* own = tkGetCanvas(kWindow, -1, 0x1000);
    platform::Surface s(own->width, own->height);
    for (int y = 0; y < own->height; ++y)
        for (int x = 0; x < own->width; ++x) {
            const COLORREF c = GetPixel(own->dc, x, y);
            s.at(x, y) = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return s;
}

[[noreturn]] void runCopier(const std::string& display, Copy copy, const std::string& picturePath, int reportFd) {
    alarm(60);  // never outlives a test that went away
    xvfbtest::startOnDisplay(display, reportFd);
    zuvtest::setProgramBody([&](int, char**) {
        drInitialize();
        if (!tkFindWindow(kWindow, 0, 1)) _exit(6);
        drSelectCanvas(kWindow, -1);
        drSetWindowBackground(0, kWindow, -1);
        drClearCanvas();
        drawPicture();
        if (!platform::writePng(windowPicture(), picturePath)) _exit(7);
        if (copy == Copy::Bitmap) {
            cbCopyBitmap(kWindow, -1);
        } else {
            cbBeginMetafile(kWindow, -1, 1);
            drawPicture();
            cbEndMetafile(kWindow, -1, 1);
        }
        xvfbtest::report("READY");
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    });
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    _exit(0);
}

class PasteFromZuv : public xvfbtest::PasteFixture {
protected:
    void SetUp() override {
        xvfbtest::PasteFixture::SetUp();
        picturePath_ = testing::TempDir() + "zuv-window-" + std::to_string(getpid()) + ".png";
    }

    void TearDown() override {
        xvfbtest::PasteFixture::TearDown();
        std::remove(picturePath_.c_str());
    }

    // Starts the copier and reads back what its window showed.
    void copyWindow(Copy copy, platform::Surface& shown) {
        startChild([this, copy](int fd) { runCopier(display(), copy, picturePath_, fd); });
        if (HasFatalFailure()) return;
        std::ifstream in(picturePath_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(platform::readPng(bytes.data(), bytes.size(), shown));
        int drawn = 0;
        for (std::uint32_t p : shown.pixels) drawn += (p & 0xFFFFFFu) != 0xFFFFFFu;
        ASSERT_GT(drawn, 2000) << "the window shows the picture";
    }

    std::string picturePath_;
};

int differing(const platform::Surface& a, const platform::Surface& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        n += (a.pixels[i] & 0xFFFFFFu) != (b.pixels[i] & 0xFFFFFFu);
    return n;
}

}  // namespace

TEST_F(PasteFromZuv, ABitmapCopyOfAWindowPastesAsItsPicture) {
    platform::Surface shown, pasted;
    ASSERT_NO_FATAL_FAILURE(copyWindow(Copy::Bitmap, shown));
    ASSERT_TRUE(pastePng(pasted));
    ASSERT_EQ(pasted.width, shown.width);
    ASSERT_EQ(pasted.height, shown.height);
    EXPECT_EQ(differing(pasted, shown), 0);
}

TEST_F(PasteFromZuv, AMetafileCopyOfAWindowPastesAsItsPicture) {
    platform::Surface shown, pasted;
    ASSERT_NO_FATAL_FAILURE(copyWindow(Copy::Metafile, shown));
    ASSERT_TRUE(pastePng(pasted));
    EXPECT_NEAR(pasted.width, shown.width, 1);
    EXPECT_NEAR(pasted.height, shown.height, 1);
    // The frame is whole hundredths of a millimetre: the scale may be a hair
    // off one at the far edges.
    EXPECT_LT(differing(pasted, shown), shown.width * shown.height / 100);
}
