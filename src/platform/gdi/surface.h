// A 32-bit pixel surface: the backing store of every window, memory bitmap
// and printer page. Pixels are 0x00RRGGBB words, row-major, top row first,
// which is also what the X11 backend hands to the server unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A text drawn on a surface that keeps its texts (printer pages): its
// reference point on the baseline, its width along the baseline, its
// cell height and angle (radians, counter-clockwise), in pixels, its
// colour (0x00RRGGBB) and its characters (UTF-8). The print layer lays
// the texts over the page image as real text, so a printed file can be
// searched and its text copied.
struct TextRun {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double angle = 0;
    std::uint32_t color = 0;
    std::string text;
};

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Pixels per program pixel. Window surfaces on a screen of high
    // resolution hold `scale` x `scale` pixels for each pixel of the
    // program's coordinates, so that text and lines are drawn sharp at
    // the screen's own resolution; width and height count the surface's
    // own pixels. Bitmaps and printer pages are always 1.
    int scale = 1;
    // On an emulated palette display, the system palette slot each pixel was
    // drawn with (0xFFFF: drawn in a plain RGB colour), so that animating a
    // palette entry recolours what was drawn in it. Empty unless palette
    // colours were drawn; a size that no longer matches the pixels (after a
    // resize) reads as empty.
    std::vector<std::uint16_t> paletteSlots;
    // The texts drawn since the surface was last cleared, kept only when
    // keepTexts is set.
    bool keepTexts = false;
    std::vector<TextRun> texts;

    Surface() = default;
    Surface(int w, int h, std::uint32_t fill = 0x00FFFFFF) { resize(w, h, fill); }

    // Resizing keeps the overlapping top-left part of the old image, so a
    // window that grows keeps what it showed until it repaints.
    void resize(int w, int h, std::uint32_t fill = 0x00FFFFFF) {
        if (w < 0) w = 0;
        if (h < 0) h = 0;
        std::vector<std::uint32_t> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
        const int cw = w < width ? w : width;
        const int ch = h < height ? h : height;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                next[static_cast<std::size_t>(y) * w + x] = pixels[static_cast<std::size_t>(y) * width + x];
        width = w;
        height = h;
        pixels.swap(next);
        paletteSlots.clear();
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace platform
