// Holding a picture of the scan-line back end against Mesa's: the rows
// the back end draws caught in an RGB picture, and the comparison pixel by
// pixel, a pixel being close when each channel lies within 3/255 of the
// reference's, or else off by an edge when it lies that close to one of
// the reference's eight neighbours (or the reference's to one of ours).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/backends/scanline.h"
#include "support/mesa_reference.h"

namespace zuvtest {

// RGB bytes, bottom row first, as the reference reads them back.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    void reset(int w, int h) {
        width = w;
        height = h;
        rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
    }
    const std::uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
    }
};

// The back end's rows into the picture (colours of the colour cube).
inline RgbPicture*& capturedPicture() {
    static RgbPicture* picture = nullptr;
    return picture;
}
inline void captureRow(int y, int x0, int x1, const ShadeColor* pixels) {
    RgbPicture* p = capturedPicture();
    // The drawing layer's y counts from the bottom edge: y 1 is the bottom row.
    const int row = y - 1;
    if (!p || row < 0 || row >= p->height) return;
    for (int x = std::max(0, x0); x <= x1 && x < p->width; ++x) {
        std::uint8_t* o = &p->rgb[(static_cast<std::size_t>(row) * static_cast<std::size_t>(p->width) +
                                   static_cast<std::size_t>(x)) * 3];
        const double c[3] = {pixels[x].red, pixels[x].green, pixels[x].blue};
        for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0, 1.0) * 255.0));
    }
}

struct PictureComparison {
    long pixels = 0;
    long edgeOff = 0;   // close only to a neighbour of the reference's pixel
    long far = 0;       // close to nothing around it
    std::string firstFar;
    double edgeShare() const { return pixels ? static_cast<double>(edgeOff) / static_cast<double>(pixels) : 0.0; }
};

inline bool closeRgb(const std::uint8_t* a, const std::uint8_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k])) > 3) return false;
    return true;
}

inline PictureComparison comparePictures(const RgbPicture& ours, const std::vector<std::uint8_t>& reference) {
    PictureComparison r;
    const int w = ours.width, h = ours.height;
    auto ref = [&](int x, int y) {
        return &reference[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            ++r.pixels;
            const std::uint8_t* o = ours.at(x, y);
            if (closeRgb(o, ref(x, y))) continue;
            // An edge a pixel off either way: ours close to a neighbour of
            // the reference's pixel, or the reference's close to one of ours
            // (a pixel centre right on an edge falls to either side).
            bool neighbour = false;
            for (int dy = -1; dy <= 1 && !neighbour; ++dy)
                for (int dx = -1; dx <= 1 && !neighbour; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        neighbour = closeRgb(o, ref(nx, ny)) || closeRgb(ref(x, y), ours.at(nx, ny));
                }
            if (neighbour) {
                ++r.edgeOff;
            } else {
                if (r.far == 0)
                    r.firstFar = std::to_string(x) + ", " + std::to_string(y) + ": ours " + std::to_string(o[0]) + " " +
                                 std::to_string(o[1]) + " " + std::to_string(o[2]) + ", reference " +
                                 std::to_string(ref(x, y)[0]) + " " + std::to_string(ref(x, y)[1]) + " " +
                                 std::to_string(ref(x, y)[2]);
                ++r.far;
            }
        }
    return r;
}

}  // namespace zuvtest
