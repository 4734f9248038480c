// The drawn pieces of the control look, on a memory bitmap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/controls/look.h"
#include "platform/gdi/png.h"

using namespace platform::ctl;

namespace {

// Draws the edges, check and radio marks, arrow buttons and message icons into a 32-bit memory
// bitmap and reads single pixels back to check their colours. Bitmap owns the memory DC and the
// bitmap selected into it, and starts out filled with the button face colour. Its destructor
// selects the old object back first, because a bitmap can't be deleted while a DC holds it. The
// tests set pieces side by side, so an expected coordinate is a piece's origin plus an offset
// inside it. Pictures are written only when ZUV_TEST_OUTPUT names a folder.
struct Bitmap {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp;
    HGDIOBJ old;
    Bitmap(int w, int h) {
        bmp = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bmp);
        fillSolid(dc, RECT{0, 0, w, h}, GetSysColor(COLOR_BTNFACE));
    }
    ~Bitmap() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    void save(const char* name) const {
        if (const char* dir = std::getenv("ZUV_TEST_OUTPUT")) {
            std::string cmd = std::string("mkdir -p '") + dir + "'";
            if (std::system(cmd.c_str()) == 0)
                platform::writePng(*platform::gdiBitmapSurface(bmp), std::string(dir) + "/" + name);
        }
    }
};

// The checks compare with these literals, so they depend on the system colours having the same
// values, such as a button face of 192.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(128, 128, 128),
               kFace = RGB(192, 192, 192), kLight = RGB(223, 223, 223);

TEST(Look, EdgesUseTheSystemColoursOnTheRightSides) {
    Bitmap b(120, 40);
    struct Case {
        Edge edge;
        COLORREF outerTopLeft, outerBottomRight;
        int inset;
    } cases[] = {
        {Edge::Raised, kWhite, kBlack, 2},   {Edge::Sunken, kGrey, kWhite, 2}, {Edge::Pushed, kBlack, kBlack, 2},
        {Edge::ThinRaised, kWhite, kGrey, 1}, {Edge::ThinSunken, kGrey, kWhite, 1},
    };
    int x = 0;
    for (const auto& c : cases) {
        RECT r{x, 0, x + 20, 20};
        drawEdge(b.dc, r, c.edge);
        EXPECT_EQ(b.at(x, 5), c.outerTopLeft);
        EXPECT_EQ(b.at(x + 5, 0), c.outerTopLeft);
        EXPECT_EQ(b.at(x + 19, 5), c.outerBottomRight);
        EXPECT_EQ(b.at(x + 5, 19), c.outerBottomRight);
        // drawEdge shrinks r in place to the area inside the edge, so the inset shows as the
        // distance that left and bottom have moved.
        EXPECT_EQ(r.left - x, c.inset);
        EXPECT_EQ(20 - r.bottom, c.inset);
        // Steps of 24 leave a gap of 4 between the squares; the fifth starts at 96 and ends at
        // 116, inside the width of 120.
        x += 24;
    }
    RECT raised{0, 20, 20, 40};
    drawEdge(b.dc, raised, Edge::Raised);
    EXPECT_EQ(b.at(1, 25), kLight);  // inner light line
    EXPECT_EQ(b.at(18, 25), kGrey);  // inner shadow line
    // A tiny rectangle is drawn into without trouble.
    RECT tiny{50, 30, 51, 31};
    drawEdge(b.dc, tiny, Edge::Sunken);
    // An inset of 2 from both sides would push left past right in a rectangle one pixel wide, so
    // the result must not turn inside out.
    EXPECT_LE(tiny.left, tiny.right);
}

TEST(Look, GlyphsShowTheirState) {
    Bitmap b(200, 60);
    drawCheckGlyph(b.dc, 0, 0, 0, false, false);
    drawCheckGlyph(b.dc, 20, 0, 1, false, false);
    // No pixel of this third state is checked; it is there for the saved picture.
    drawCheckGlyph(b.dc, 40, 0, 2, false, false);
    drawCheckGlyph(b.dc, 60, 0, 1, true, false);
    drawCheckGlyph(b.dc, 80, 0, 1, false, true);
    EXPECT_EQ(b.at(6, 6), kWhite);          // empty field
    EXPECT_EQ(b.at(20 + 6, 6), kBlack);     // the mark's middle
    EXPECT_EQ(b.at(60 + 2, 2), kFace);      // pressed: grey field
    EXPECT_EQ(b.at(80 + 6, 6), kGrey);      // disabled: grey mark
    drawRadioGlyph(b.dc, 0, 20, false, false, false);
    drawRadioGlyph(b.dc, 20, 20, true, false, false);
    EXPECT_EQ(b.at(5, 25), kWhite);
    EXPECT_EQ(b.at(25, 25), kBlack);
    EXPECT_EQ(b.at(0, 25), kGrey);   // shadowed left of the ring
    EXPECT_EQ(b.at(11, 25), kWhite);  // lit right of the ring
    RECT btn{0, 40, 16, 56};
    drawArrowButton(b.dc, btn, Arrow::Down, false, false);
    EXPECT_EQ(b.at(8, 47), kBlack);
    RECT off{20, 40, 36, 56};
    drawArrowButton(b.dc, off, Arrow::Left, false, true);
    EXPECT_NE(b.at(27, 48), kBlack);
    b.save("look-glyphs.png");
}

TEST(Look, MessageIconsAreDistinct) {
    Bitmap b(4 * 40, 40);
    const unsigned kinds[] = {0x10, 0x20, 0x30, 0x40};
    for (int i = 0; i < 4; ++i) drawMessageIcon(b.dc, i * 40 + 4, 4, kinds[i]);
    EXPECT_EQ(b.at(4 + 6, 4 + 16), RGB(255, 0, 0));       // stop: red disc
    EXPECT_EQ(b.at(4 + 16, 4 + 16), kWhite);             // with a white cross
    EXPECT_EQ(b.at(120 + 4 + 16, 4 + 18), RGB(0, 0, 255));  // information: blue i
    EXPECT_EQ(b.at(80 + 4 + 8, 4 + 26), RGB(255, 255, 0));  // exclamation: yellow
    EXPECT_EQ(b.at(80 + 4 + 16, 4 + 15), kBlack);
    // The whole 32 by 32 cell is searched, so the test doesn't depend on where the question mark's
    // strokes fall.
    bool blue = false;
    for (int y = 4; y < 36; ++y)
        for (int x = 44; x < 76; ++x) blue = blue || b.at(x, y) == RGB(0, 0, 255);
    EXPECT_TRUE(blue);  // question: a blue mark
    drawMessageIcon(b.dc, 0, 0, 0);  // no icon: nothing drawn, no fault
    b.save("look-icons.png");
}

}  // namespace
