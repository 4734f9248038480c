// A memory DC over a bitmap, the common fixture of the graphics tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"

// Pairs a memory DC with a 32-bit bitmap selected into it, so a test can draw through GDI calls on
// dc and read the result straight from the bitmap's surface. Pixels are 0xRRGGBB, the reverse byte
// order of a COLORREF: RGB(255, 0, 0) reads back as 0xFF0000.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ oldBmp = nullptr;
    int w, h;

    Canvas(int width, int height, std::uint32_t fill = 0xFFFFFF) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(width, height, 1, 32, nullptr);
        oldBmp = SelectObject(dc, bmp);
        clear(fill);
    }
    ~Canvas() {
        // The former bitmap goes back first, so that bmp is no longer selected when it is deleted.
        SelectObject(dc, oldBmp);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    platform::Surface& surface() const { return *platform::gdiBitmapSurface(bmp); }
    void clear(std::uint32_t rgb) {
        for (auto& p : surface().pixels) p = rgb;
    }
    std::uint32_t at(int x, int y) const { return surface().at(x, y); }
    // The pixels that differ from a background colour.
    std::set<std::pair<int, int>> painted(std::uint32_t background = 0xFFFFFF) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != background) out.insert({x, y});
        return out;
    }
    int count(std::uint32_t rgb) const {
        int n = 0;
        for (auto p : surface().pixels) n += p == rgb;
        return n;
    }
    void save(const std::string& name) const {
        const char* dir = std::getenv("ZUV_TEST_OUTPUT");
        // Pictures are written on request: with the variable unset or empty nothing is saved.
        // Errors are ignored, so a failed save cannot fail a test.
        if (!dir || !*dir) return;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        platform::writePng(surface(), std::string(dir) + "/" + name);
    }
};

using PixelSet = std::set<std::pair<int, int>>;
