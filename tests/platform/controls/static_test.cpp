// Statics: text alignment, frames and rectangles, the mouse passing through.
#include <string>

#include "fixture.h"

namespace {

using namespace ctltest;

// The leftmost and rightmost columns with dark (text) pixels.
std::pair<int, int> inkColumns(const platform::Surface& s) {
    int lo = s.width, hi = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if ((s.at(x, y) & 0xFF) < 0x40) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

TEST(Static, AlignmentFramesAndTheMouse) {
    setUp();
    HWND p = makeParent(420, 300);
    HWND left = makeControl(p, "Static", "Label", SS_LEFT, 10, 10, 150, 16, 1);
    HWND centre = makeControl(p, "Static", "Label", SS_CENTER, 10, 30, 150, 16, 2);
    HWND right = makeControl(p, "Static", "Label", SS_RIGHT, 10, 50, 150, 16, 3);
    const auto l = inkColumns(zuvtest::image(left));
    const auto c = inkColumns(zuvtest::image(centre));
    const auto r = inkColumns(zuvtest::image(right));
    EXPECT_LT(l.first, 3);
    EXPECT_GT(r.second, 145);
    EXPECT_NEAR((c.first + c.second) / 2, 75, 3);
    EXPECT_EQ(l.second - l.first, r.second - r.first);

    struct Frame {
        DWORD style;
        std::uint32_t edge, inside;
    } frames[] = {
        {SS_BLACKFRAME, 0x000000, 0xC0C0C0}, {SS_GRAYFRAME, 0x808080, 0xC0C0C0}, {SS_WHITEFRAME, 0xFFFFFF, 0xC0C0C0},
        {SS_BLACKRECT, 0x000000, 0x000000},  {SS_GRAYRECT, 0x808080, 0x808080},  {SS_ETCHEDFRAME, 0x808080, 0xC0C0C0},
    };
    int id = 10;
    for (const auto& f : frames) {
        HWND s = makeControl(p, "Static", "", f.style, 200, 10, 60, 40, ++id);
        const platform::Surface img = zuvtest::image(s);
        EXPECT_EQ(img.at(0, 20), f.edge) << f.style;
        EXPECT_EQ(img.at(30, 20), f.inside) << f.style;
        DestroyWindow(s);
    }
    // A prefix is shown underlined, not as '&'; SS_NOPREFIX shows it.
    HWND prefixed = makeControl(p, "Static", "&&", SS_LEFT, 10, 80, 50, 16, 30);
    HWND plain = makeControl(p, "Static", "&&", SS_LEFT | SS_NOPREFIX, 10, 100, 50, 16, 31);
    const auto a = inkColumns(zuvtest::image(prefixed));
    const auto b = inkColumns(zuvtest::image(plain));
    EXPECT_LT(a.second - a.first, b.second - b.first);  // one ampersand against two
    // Clicks go through a static to its parent.
    EXPECT_EQ(SendMessageA(left, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(left, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // Long texts wrap or are cut, never a fault.
    const std::string longText(50000, 'w');
    SetWindowTextA(left, longText.c_str());
    zuvtest::pumpUntilIdle();
    EXPECT_EQ(GetWindowTextLengthA(left), 50000);
    DestroyWindow(p);
}

TEST(Static, CheckBoxWithTextOnTheLeft) {
    setUp();
    HWND p = makeParent();
    HWND b = makeControl(p, "Button", "Left", BS_AUTOCHECKBOX | BS_LEFTTEXT, 10, 10, 120, 20, 1);
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    zuvtest::pumpUntilIdle();
    const platform::Surface img = zuvtest::image(b);
    EXPECT_EQ(img.at(119 - 6, 10), 0x000000u);  // the mark at the right edge
    EXPECT_EQ(img.at(2, 10), 0xC0C0C0u);         // no glyph at the left
    DestroyWindow(p);
}

}  // namespace
