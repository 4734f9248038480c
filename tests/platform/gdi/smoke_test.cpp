#include <gtest/gtest.h>

#include "canvas.h"

TEST(GdiSmoke, TextLooksClean) {
    Canvas c(360, 200);
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SelectObject(c.dc, gui);
    SetBkMode(c.dc, TRANSPARENT);
    TextOutA(c.dc, 5, 5, "The quick brown fox jumps over 0123456789", -1);
    LOGFONTA lf;
    lf.lfHeight = -13;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectA(&lf);
    SelectObject(c.dc, bold);
    TextOutA(c.dc, 5, 25, "Bold Arial 13: File Edit Display View", -1);
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 1;
    lf.lfHeight = -16;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Times New Roman");
    HFONT it = CreateFontIndirectA(&lf);
    SelectObject(c.dc, it);
    TextOutA(c.dc, 5, 45, "Italic serif 16 px", -1);
    lf.lfItalic = 0;
    lf.lfEscapement = 900;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Courier New");
    HFONT rot = CreateFontIndirectA(&lf);
    SelectObject(c.dc, rot);
    TextOutA(c.dc, 300, 190, "Rotated 90", -1);
    SelectObject(c.dc, gui);
    RECT r{5, 70, 200, 190};
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 255, 200));
    DrawTextA(c.dc, "A long &paragraph of text that wraps across several lines within the rectangle.", -1, &r,
              DT_WORDBREAK);
    c.save("smoke_text.png");
    SelectObject(c.dc, gui);
    DeleteObject(bold);
    DeleteObject(it);
    DeleteObject(rot);
    EXPECT_GT(c.painted().size(), 500u);
}
