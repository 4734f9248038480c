// Painting helpers of the toolkit's control and window procedures.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Edge code of a point against a rectangle: 8 at or left of the left edge,
// else 4 at or right of the right edge; plus 2 at or below the bottom, else 1
// at or above the top.
std::uint16_t tkOutcode(int x, int y, int left, int top, int right, int bottom);
// A colour swatch, raised or pressed; the rectangle comes back as the inner
// area.
void tkDrawColorSwatch(HWND unused, HDC dc, COLORREF colour, int raised, RECT* rect);
// The etched two-pixel frame around a control, drawn in its parent.
void tkDrawControlFrame(HWND control);
// A one-pixel solid line.
void tkiLine(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1);
// The greyed look of a disabled bitmap over an area.
void tkiGreyDisabled(HDC dc, const RECT& area);
// A bitmap copied at its own size to the area's top-left, or stretched over it.
void tkiDrawBitmap(HDC dc, HBITMAP bitmap, const RECT& to, bool stretch);

// The light grey panel of toolkit dialogs.
constexpr COLORREF TK_PANEL_GREY = 0x02C0C0C0u;
