/*
 * Draws a page of text and a gallery of shapes, saves each canvas as a picture, and checks only
 * that enough pixels were painted. The device context carries the selected font, pen, brush and
 * modes from one call to the next, so the order of the selections decides how each item looks.
 * Stock objects are selected again before the created ones are deleted, so none is deleted while
 * the context still uses it.
 */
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
    // One structure describes every font in turn, so a field stays set until it is put back;
    // without this line the italic would be bold too.
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 1;
    lf.lfHeight = -16;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Times New Roman");
    HFONT it = CreateFontIndirectA(&lf);
    SelectObject(c.dc, it);
    TextOutA(c.dc, 5, 45, "Italic serif 16 px", -1);
    lf.lfItalic = 0;
    // Escapement counts tenths of a degree anticlockwise: 900 makes the text climb from (300,
    // 190). The height of -16 carries over from the italic font.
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

TEST(GdiSmoke, ShapeGallery) {
    Canvas c(320, 200);
    HPEN red3 = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 160));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HBRUSH solid = CreateSolidBrush(RGB(255, 200, 0));
    SelectObject(c.dc, red3);
    SelectObject(c.dc, solid);
    Ellipse(c.dc, 10, 10, 110, 70);
    SelectObject(c.dc, dash);
    SelectObject(c.dc, hatch);
    Rectangle(c.dc, 120, 10, 220, 70);
    RoundRect(c.dc, 230, 10, 310, 70, 20, 20);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, solid);
    // The last four numbers are two points giving the start and end directions, joined
    // anticlockwise: from three o'clock to twelve, so the upper right quarter is drawn.
    Pie(c.dc, 10, 80, 110, 180, 110, 130, 60, 80);
    Chord(c.dc, 120, 80, 220, 180, 220, 130, 120, 130);
    SelectObject(c.dc, red3);
    Arc(c.dc, 230, 80, 310, 180, 310, 130, 230, 130);
    const POINT star[5] = {{270, 100}, {295, 175}, {235, 128}, {305, 128}, {245, 175}};
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    // The star's outline crosses itself; winding mode fills its middle as well, which alternate
    // mode would leave open.
    SetPolyFillMode(c.dc, WINDING);
    Polygon(c.dc, star, 5);
    c.save("smoke_shapes.png");
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red3);
    DeleteObject(dash);
    DeleteObject(hatch);
    DeleteObject(solid);
    EXPECT_GT(c.painted().size(), 5000u);
}
