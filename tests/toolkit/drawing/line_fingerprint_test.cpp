// The drawing layer's lines held to fingerprints of the own canvas, its
// backing canvas and a printer page as the mirror: lines in every octant
// from points between pixels, through each edge and far outside, of no
// length, with their last pixel, in each draw mode, wide and dashed, with a
// canvas origin, on a palette display and at twice the resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "drawing_fixture.h"
#include "support/headless.h"
#include "support/surface_fingerprint.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace line_fingerprint_test {
namespace {

// Lines every 7.5 degrees out of a point between pixels, ending between
// pixels, then lines through each edge, far outside and of no length.
void lineScene() {
    const double cx = 20.3, cy = 17.6;
    for (int k = 0; k < 48; ++k) {
        const double a = k * 3.14159265358979 / 24.0;
        const double r = 2.0 + (k % 5) * 5.3;
        drMoveTo(cx, cy);
        drLineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    drMoveTo(-6.2, 3.5);
    drLineTo(44.7, 30.2);
    drLineTo(80.4, -9.1);
    drLineTo(5.5, 2.49);
    drMoveTo(-40000, 9);
    drLineTo(40000, 12.5);
    drMoveTo(33, -1e12);
    drLineTo(34.5, 1e12);
    drMoveTo(12.4, 30.6);
    drLineTo(12.4, 30.6);
    drLineToRelative(3, 0);
    drLineToRelative(0, -4);
}

// The scene in each draw mode and pen, on the own canvas, the backing
// canvas and the page; each mode's lines land on a picture left by the
// ones before, so XOR and merge mix with it.
std::uint64_t drawAll(const MirrorPage* page) {
    drSetWindowBackground(0, 5, -1);
    drClearCanvas();
    drSetColor(9);
    lineScene();
    drSetColor(12);
    drSetLineStyle(0, 3);
    drMoveTo(3, 28);
    drLineTo(40, 36);
    drSetLineStyle(1, 1);
    drMoveTo(2, 39.5);
    drLineTo(45, 41);
    drLineTo(46, 2);
    drSetLineStyle(0, 1);
    for (int mode : {1, 2, 3}) {
        drSetDrawMode(mode);
        drSetColor(10 + mode);
        lineScene();
    }
    drSetDrawMode(0);
    drSetCanvasOrigin(5, 4, 5, -1);
    drSetColor(14);
    lineScene();
    drSetCanvasOrigin(0, 0, 5, -1);
    std::uint64_t h = zuvtest::surfaceFingerprint(*platform::gdiDCSurface(ownCanvas(5)->dc));
    h = zuvtest::surfaceFingerprint(*platform::gdiDCSurface(backingCanvas(5)->dc), h);
    if (page) h = zuvtest::surfaceFingerprint(page->page, h);
    return h;
}

}  // namespace

// The display depth and screen scale of each run, the mirror page or none.
TEST(LineFingerprints, OwnBackingAndMirrorCanvasesOnEachDisplay) {
    struct Run {
        int depth, scale;
        bool mirror;
        std::uint64_t expected;
    };
    const Run runs[] = {
        {32, 1, false, 0xFCE624C9258C0DFEULL},
        {32, 1, true, 0x10C2A60FE2F6A590ULL},
        {8, 1, false, 0xA08B44CAAC527C76ULL},
        {32, 2, true, 0xBC69F4FAA2CD9F77ULL},
    };
    for (const Run& r : runs) {
        const zuvtest::ScreenScale scale(r.scale);
        runDrawing(r.depth, [&r] {
            ASSERT_NE(tkFindWindow(5, 0, 1), nullptr);
            ASSERT_EQ(drSelectCanvas(5, -1), 0);
            std::uint64_t got = 0;
            if (r.mirror) {
                MirrorPage page(5, 2, 10, 2, 20, 200, 200);
                got = drawAll(&page);
            } else {
                got = drawAll(nullptr);
            }
            EXPECT_EQ(got, r.expected) << "depth " << r.depth << " scale " << r.scale << " mirror " << r.mirror
                                       << ": " << zuvtest::fingerprintText(got);
        });
    }
    platform::gdiSetDisplayDepth(32);
}

}  // namespace line_fingerprint_test
