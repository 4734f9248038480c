// The drawn look of the standard controls and dialogs: raised and sunken
// 3-D edges in the system colours, check box and radio button glyphs,
// arrows, the message box icons and embossed (disabled) text, at 96 dpi.
// Everything draws with the graphics calls on the DC it is given.
#pragma once

#include "platform/gdi/gdi.h"

namespace platform::ctl {

// Solid colours and 1-pixel lines; lines are half-open like rectangles.
void fillSolid(HDC dc, const RECT& r, COLORREF colour);
void hLine(HDC dc, int x0, int x1, int y, COLORREF colour);
void vLine(HDC dc, int x, int y0, int y1, COLORREF colour);

enum class Edge {
    Raised,      // a button: white and light grey over grey and black
    Sunken,      // a field (edit, list): grey and black over light grey and white
    Pushed,      // a pressed push button: one grey line inside a black one
    Etched,      // a group box or etched frame: grey line with white beside it
    ThinRaised,  // one light line over one dark line (scroll bar thumbs in fields, panels)
    ThinSunken,
};
// Draws the edge just inside r and shrinks r to the area inside it.
void drawEdge(HDC dc, RECT& r, Edge edge);

// A push button's face, edges and (when default) black outline; r comes
// back as the area for the caption.
void drawPushButtonFrame(HDC dc, RECT& r, bool pushed, bool isDefault);

// 13 x 13 check box glyph at (x, y): state 0 clear, 1 checked, 2
// indeterminate.
constexpr int kCheckGlyphSize = 13;
void drawCheckGlyph(HDC dc, int x, int y, int state, bool pushed, bool disabled);
// 12 x 12 radio button glyph at (x, y).
constexpr int kRadioGlyphSize = 12;
void drawRadioGlyph(HDC dc, int x, int y, bool checked, bool pushed, bool disabled);

enum class Arrow { Up, Down, Left, Right };
// A black triangle centred in r (embossed grey when disabled).
void drawArrow(HDC dc, const RECT& r, Arrow arrow, bool disabled);
// A scroll bar arrow button: raised (or flat pushed) square with its arrow.
void drawArrowButton(HDC dc, const RECT& r, Arrow arrow, bool pushed, bool disabled);

// The four message box icons, 32 x 32 at (x, y); kind is the MB_ICON bits
// (0x10 stop, 0x20 question, 0x30 exclamation, 0x40 information).
constexpr int kIconSize = 32;
void drawMessageIcon(HDC dc, int x, int y, unsigned kind);

// Text drawn as greyed-out: white one pixel down and right, then grey.
// Uses the DC's font; format as DrawTextA.
void drawGrayText(HDC dc, const char* text, int length, const RECT& r, unsigned format);

}  // namespace platform::ctl
