// Line style, fill and draw mode; lines, polygons, rectangles, ellipses,
// arcs and pies, point markers, pixels and text.
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/controls/controls.h"
#include "foundation/display_style.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/logfont.h"

namespace {

// Draws shapes, lines, markers and text on the current canvas with GDI and repeats them on the
// mirror and the backing when driRepeatTargets names them. Setters record a value in drParams
// first and then have the canvases rebuild their pen or draw mode from it, skipping the work if
// nothing changed. Lines start from the position held by each device context, so a move has to
// come before the line that depends on it. Canvas coordinates get the canvas origin added, whereas
// the mirror has an offset and scale of its own. Text remembers the last canvas and font to avoid
// making the font again.
constexpr double kDegree = 0.017453292522222223;
// Slightly less than 360 * kDegree, which is 6.283185308, so an end angle of 360 degrees wraps to
// almost 0.
constexpr double kFullTurn = 6.283185307;

// A floating-point canvas coordinate as a device coordinate of lines and
// moves: origin and half a pixel added, truncated, held to the device range.
int lineDevice(double v, int origin) {
    // Adding a half before truncation rounds positive values to the nearest pixel: with origin 3,
    // 10.2 gives 13 and 10.6 gives 14.
    const double d = v + 0.5 + origin;
    // The negated test also catches NaN, which becomes -32767 instead of reaching the undefined
    // conversion to int.
    if (!(d > -32767.0)) return -32767;
    if (d > 32767.0) return 32767;
    return static_cast<int>(d);
}

// Points of a polygon: converted into a buffer that lives across calls.
std::vector<POINT>& pointBuffer(int which) {
    // Buffer 0 holds the canvas's device points and buffer 1 the mirror's. They are separate
    // because the device points are used again for the backing after the mirror is drawn. The
    // contents last until the next polygon.
    static std::vector<POINT> buffers[2];
    return buffers[which];
}

// The parameter change of a setter, repeated by mode: the mirror, the
// backing canvas (or its valid bit when `invalidate`), in drawing order.
void repeatParameterChange(bool invalidate, void (*change)(Canvas*)) {
    // Modes 1, 3 and 5 pass the change to the mirror, 4 and 5 to the backing. Modes 2 and 3 mark
    // the backing invalid instead, and only for setters that ask for it.
    const int mode = driMirrorMode();
    if (invalidate && (mode == 2 || mode == 3)) driInvalidateBacking();
    if ((mode == 1 || mode == 3 || mode == 5) && drCurrentMirror) change(drCurrentMirror);
    if ((mode == 4 || mode == 5) && drCurrentBacking) change(drCurrentBacking);
}

// Reads the mode from drParams, so the setter has to store it before calling this.
void setRop(Canvas* canvas) {
    if (canvas && canvas->dc) SetROP2(canvas->dc, drParams.drawMode);
}

// ---- Per-canvas drawing of boxes ------------------------------------------------------

enum class Box { Filled, Outline, Ellipse };

void drawBox(Canvas* c, Box kind, int left, int top, int right, int bottom) {
    switch (kind) {
        case Box::Filled:
            if (!Rectangle(c->dc, left, top, right, bottom))
                MessageBoxA(nullptr, "Error", "Uh-oh.  The rectangle is failing!", MB_ICONEXCLAMATION);
            break;
        case Box::Outline: {
            // Rectangle fills with the selected brush, so the stock null brush is swapped in to
            // leave the inside untouched and the former brush is put back for later fills.
            HGDIOBJ brush = SelectObject(c->dc, GetStockObject(NULL_BRUSH));
            Rectangle(c->dc, left, top, right, bottom);
            SelectObject(c->dc, brush);
            break;
        }
        case Box::Ellipse: Ellipse(c->dc, left, top, right, bottom); break;
    }
}

void box(Box kind, int x, int y, int width, int height) {
    Canvas* own = driOwn();
    if (!own) return;
    const int right = x + width, bottom = y + height;
    drawBox(own, kind, x + own->originX, y + own->originY, right + own->originX, bottom + own->originY);
    const DrRepeat r = driRepeatTargets();
    // The right and bottom edges are mapped as positions instead of adding a rounded width to the
    // mapped corner, so rounding errors do not add up. With x = 10, width = 20, offset 4 and scale
    // 2.5, the right edge is 4 + 30 * 2.5 = 79.
    if (r.mirror)
        drawBox(r.mirror, kind, driMirrorX(x), driMirrorY(y), drPixel(drMirrorXOffset + right * drMirrorXScale),
                drPixel(drMirrorYOffset + bottom * drMirrorYScale));
    if (r.backing)
        drawBox(r.backing, kind, x + r.backing->originX, y + r.backing->originY, right + r.backing->originX,
                bottom + r.backing->originY);
}

// An arc (pie false) or a filled pie in the box, angles in radians.
void drawArcOn(Canvas* c, bool pie, int x, int y, int width, int height, double start, double end) {
    // Wraps the end once at most and leaves the start alone: a pie from 90 degrees with a sweep of
    // 360 ends at 450, which comes back to 90.
    if (end + 0.001 > kFullTurn) end -= kFullTurn;
    // Equal angles stand for the whole ellipse, so a full turn and a sweep of 0 both draw it
    // complete.
    if (std::fabs(start - end) < 0.001) {
        if (pie) {
            Ellipse(c->dc, x, y, x + width, y + height);
        } else {
            HGDIOBJ brush = SelectObject(c->dc, GetStockObject(NULL_BRUSH));
            Ellipse(c->dc, x, y, x + width, y + height);
            SelectObject(c->dc, brush);
        }
        return;
    }
    // Angle 0 points to the bottom of the box, because the cosine is added to a y that grows
    // downwards, and a quarter turn points right. In a 100 by 100 box at 0,0 these are (50,100)
    // and (100,50). Increasing angles therefore run counterclockwise, the default direction of Arc
    // and Pie.
    const int rx = width / 2, ry = height / 2;
    const int sx = drPixel(x + rx + rx * std::sin(start)), sy = drPixel(y + ry + ry * std::cos(start));
    const int ex = drPixel(x + rx + rx * std::sin(end)), ey = drPixel(y + ry + ry * std::cos(end));
    if (pie)
        Pie(c->dc, x, y, x + width, y + height, sx, sy, ex, ey);
    else
        Arc(c->dc, x, y, x + width, y + height, sx, sy, ex, ey);
}

void arc(bool pie, int x, int y, int width, int height, double start, double end) {
    Canvas* own = driOwn();
    if (!own) return;
    drawArcOn(own, pie, x + own->originX, y + own->originY, width, height, start, end);
    const DrRepeat r = driRepeatTargets();
    if (r.mirror)
        drawArcOn(r.mirror, pie, driMirrorX(x), driMirrorY(y), drPixel(width * drMirrorXScale),
                  drPixel(height * drMirrorYScale), start, end);
    if (r.backing)
        drawArcOn(r.backing, pie, x + r.backing->originX, y + r.backing->originY, width, height, start, end);
}

// A line or move on one canvas to a device point; a line also sets its end
// pixel, so that lines include their last point.
void lineOn(Canvas* c, bool line, int x, int y, bool endPixel) {
    if (!line) {
        MoveToEx(c->dc, x, y, nullptr);
        return;
    }
    // LineTo stops short of its last point, which is why the end pixel is set separately below.
    LineTo(c->dc, x, y);
    if (!endPixel) return;
    // In XOR mode the end pixel is mixed like the rest of the line, so that
    // a second drawing of the same line takes it away again. The mix is the
    // graphics layer's own: a window on a screen of high resolution holds
    // several pixels for it, which reading one back and setting them all
    // would not restore.
    if (GetROP2(c->dc) == R2_XORPEN) {
        // PATINVERT combines the selected brush with the screen by XOR, so a brush in the pen's
        // colour does what the XOR pen did to the rest of the line. It is deselected before it is
        // deleted.
        HBRUSH ink = CreateSolidBrush(c->penColor);
        HGDIOBJ old = SelectObject(c->dc, ink);
        PatBlt(c->dc, x, y, 1, 1, PATINVERT);
        SelectObject(c->dc, old);
        DeleteObject(ink);
    } else {
        SetPixelV(c->dc, x, y, c->penColor);
    }
}

void moveOrLine(bool line, double x, double y) {
    Canvas* own = driOwn();
    if (!own) return;
    const int px = lineDevice(x, own->originX), py = lineDevice(y, own->originY);
    lineOn(own, line, px, py, true);
    // The position is remembered as a device point, with the origin already included, for moves as
    // well as lines.
    drParams.lastPen = {px, py};
    const DrRepeat r = driRepeatTargets();
    // The mirror is mapped from the unrounded coordinates, so the canvas's rounding is not
    // magnified by the scale; its lines get no extra end pixel.
    if (r.mirror) lineOn(r.mirror, line, driMirrorX(x), driMirrorY(y), false);
    if (r.backing) lineOn(r.backing, line, px, py, true);
}

// ---- Text ---------------------------------------------------------------------------------

LOGFONTA logFontOf(const FontRecord& f) { return ouLogFontOf(f); }

// Makes the font of one canvas, scaled by the mirror mapping on the mirror.
void makeFont(Canvas* c, FontValue font, bool mirrorScaled) {
    // The font's own record comes first, then the toolkit font, and if neither exists a plain
    // height.
    const FontRecord* record = ouFontRecordOf(font);
    const auto* toolkitFont = static_cast<const LOGFONTA*>(tkGetToolkitFont());
    if (record || toolkitFont) {
        // Works on a copy, so scaling for the mirror does not alter the toolkit's font.
        LOGFONTA lf = record ? logFontOf(*record) : *toolkitFont;
        if (mirrorScaled) {
            lf.lfHeight = drPixel(lf.lfHeight * drMirrorYScale);
            lf.lfWidth = drPixel(lf.lfWidth * drMirrorXScale);
        }
        tkSetCanvasFont(c, &lf);
        return;
    }
    // Only one number can be given here, so the larger mirror scale is used: scales of 2 and 3 ask
    // for -30 in place of -10.
    const double scale = mirrorScaled ? std::fmax(drMirrorXScale, drMirrorYScale) : 1.0;
    tkSetCanvasFontHeight(c, drPixel(-10 * scale));
}

void textOn(Canvas* c, const char* text, int x, int y, FontValue font, bool reselect, bool mirrorScaled,
            COLORREF color, bool opaque, int alignment) {
    // Colour and background mode are set at each call, but the font is rebuilt only on request;
    // otherwise the one selected earlier in the device context is used.
    if (reselect) makeFont(c, font, mirrorScaled);
    SetTextColor(c->dc, color);
    SetBkMode(c->dc, opaque ? OPAQUE : TRANSPARENT);
    static constexpr UINT kAlign[] = {TA_LEFT | TA_BASELINE, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BASELINE};
    // Codes 0, 1 and 2 put the left end, centre or right end of the baseline at the point. Other
    // codes keep the alignment the device context already has.
    if (alignment >= 0 && alignment <= 2) SetTextAlign(c->dc, kAlign[alignment]);
    TextOutA(c->dc, x, y, text, static_cast<int>(std::strlen(text)));
}

int drawText(const char* text, int x, int y, FontValue font, COLORREF color, bool opaque, int alignment) {
    // Fonts 1 and 2 are folded into 0 before the comparison with drTextFont, so switching among
    // the three does not make the font again.
    if (font == 1 || font == 2) font = 0;
    Canvas* own = driOwn();
    if (!own || !text) return 1;
    // The font is made anew when the canvas or font differs from the last text drawn, or when the
    // canvas carries the reselect flag, which is cleared once it has been seen.
    const bool reselect = own != drTextCanvas || font != drTextFont || (own->flags & CF_FONT_RESELECT);
    if (reselect) {
        drTextCanvas = own;
        drTextFont = font;
        own->flags &= static_cast<std::uint16_t>(~CF_FONT_RESELECT);
    }
    x += own->originX;
    y += own->originY;
    textOn(own, text, x, y, font, reselect, false, color, opaque, alignment);
    const DrRepeat r = driRepeatTargets();
    // The remembered font is that of the canvas, so the mirror has its scaled font made for each
    // text.
    if (r.mirror) textOn(r.mirror, text, driMirrorX(x), driMirrorY(y), font, true, true, color, opaque, alignment);
    if (r.backing) textOn(r.backing, text, x, y, font, reselect, false, color, opaque, alignment);
    return 1;
}

}  // namespace

// ---- Parameters ---------------------------------------------------------------------------------

void drSetLineStyle(int code, int width) {
    // Codes 2 and 3 change places: 2 becomes type 3 and 3 becomes type 2. Code 1 stays 1, and
    // other codes give 0.
    const int type = code == 1 ? 1 : code == 2 ? 3 : code == 3 ? 2 : 0;
    if (width < 0) width = 0;
    // Without a current canvas the style is not even recorded, so a later call with the same
    // values still takes effect.
    if (!drCurrentCanvas || (type == drParams.lineType && width == drParams.lineWidth)) return;
    drParams.lineType = type;
    drParams.lineWidth = width;
    driRemakePen(drCurrentCanvas);
    repeatParameterChange(true, driRemakePen);
}

void drSetFillEnabled(int on) {
    if (on == drParams.fillEnabled) return;
    // Stored before the canvas check, unlike the line style, so the setting is kept for a canvas
    // that becomes current later.
    drParams.fillEnabled = on;
    if (!drCurrentCanvas) return;
    driRemakePen(drCurrentCanvas);
    repeatParameterChange(false, driRemakePen);
}

void drSetFillPattern(int kind) {
    if (!driOwn() || kind == drParams.fillKind) return;
    drParams.fillKind = kind;
    driRemakePen(drCurrentCanvas);
    repeatParameterChange(false, driRemakePen);
}

void drSetDrawMode(int mode) {
    // Modes 1, 2 and 3 choose the XOR, merge and not-mask pens; other values go back to plain
    // copying.
    const int rop = mode == 1 ? R2_XORPEN : mode == 2 ? R2_MERGEPEN : mode == 3 ? R2_NOTMASKPEN : R2_COPYPEN;
    if (!driOwn() || rop == drParams.drawMode) return;
    drParams.drawMode = rop;
    setRop(drCurrentCanvas);
    repeatParameterChange(true, setRop);
}

// The value is a distance from the centre to each side: markers are 2 * halfSize + 1 across.
void drSetPointSize(int halfSize) { drParams.pointSize = halfSize; }

// ---- Lines ---------------------------------------------------------------------------------------

void drMoveTo(double x, double y) { moveOrLine(false, x, y); }
void drLineTo(double x, double y) { moveOrLine(true, x, y); }

void drMoveToRelative(int dx, int dy) {
    drMoveTo(static_cast<double>(drParams.lastPen.x) + dx, static_cast<double>(drParams.lastPen.y) + dy);
}

void drLineToRelative(int dx, int dy) {
    drLineTo(static_cast<double>(drParams.lastPen.x) + dx, static_cast<double>(drParams.lastPen.y) + dy);
}

void drMoveToFraction(const Mpoint2* point) {
    // Fractions are of the canvas size, so 0.5 on a canvas 640 wide is x = 320.
    if (point) drMoveTo(point->x * drCanvasWidth, point->y * drCanvasHeight);
}

void drLineToFraction(const Mpoint2* point) {
    if (point) drLineTo(point->x * drCanvasWidth, point->y * drCanvasHeight);
}

// ---- Polygons ------------------------------------------------------------------------------------

void drDrawPolygon(int n, const Mpoint2* points) {
    Canvas* own = driOwn();
    if (!own || n <= 0 || !points) return;
    std::vector<POINT>& device = pointBuffer(0);
    device.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        device[i] = {drPixel(points[i].x + own->originX), drPixel(points[i].y + own->originY)};
    Polygon(own->dc, device.data(), n);
    const DrRepeat r = driRepeatTargets();
    if (r.mirror) {
        // The caller's points, not the origin-shifted ones, map onto the
        // mirror in every mode.
        std::vector<POINT>& mapped = pointBuffer(1);
        mapped.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) mapped[i] = {driMirrorX(points[i].x), driMirrorY(points[i].y)};
        Polygon(r.mirror->dc, mapped.data(), n);
    }
    // Reuses the device points in buffer 0, which the mirror's mapping has left intact.
    if (r.backing) Polygon(r.backing->dc, device.data(), n);
}

// Drawn as n lines, the last one returning to the first point, so the inside is not filled and the
// pen position ends where it began. A single point becomes a line onto itself.
int drDrawPolygonOutline(int n, const Mpoint2* points) {
    if (n <= 0 || !points) return 0;
    drMoveTo(points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) drLineTo(points[i].x, points[i].y);
    drLineTo(points[0].x, points[0].y);
    return 0;
}

void drFillPolygonInColor(int n, const int* xs, const int* ys, const double* color) {
    Canvas* own = driOwn();
    if (!own || n <= 0 || !xs || !ys || !color) return;
    // A first component below -99 is a palette code: -105 selects entry 5. The colour is not
    // restored afterwards, so it remains current for later drawing.
    if (color[0] >= -99)
        drSetColorRGB(color);
    else
        drSetColor(drPixel(-color[0] - 100));
    std::vector<POINT>& device = pointBuffer(0);
    device.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) device[i] = {xs[i] + own->originX, ys[i] + own->originY};
    Polygon(own->dc, device.data(), n);
    const DrRepeat r = driRepeatTargets();
    if (r.mirror) {
        std::vector<POINT>& mapped = pointBuffer(1);
        mapped.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) mapped[i] = {driMirrorX(xs[i]), driMirrorY(ys[i])};
        Polygon(r.mirror->dc, mapped.data(), n);
    }
    if (r.backing) Polygon(r.backing->dc, device.data(), n);
}

void drFillPolygonFraction(int n, const Mpoint2* points, const double* color) {
    if (n <= 0 || !points) return;
    // Converts to whole canvas pixels first; the canvas and the colour are checked by
    // drFillPolygonInColor.
    std::vector<int> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        xs[i] = drPixel(points[i].x * drCanvasWidth);
        ys[i] = drPixel(points[i].y * drCanvasHeight);
    }
    drFillPolygonInColor(n, xs.data(), ys.data(), color);
}

// ---- Rectangles, ellipses, arcs, pies ---------------------------------------------------------------

void drDrawFilledRectangle(int x, int y, int width, int height) { box(Box::Filled, x, y, width, height); }
void drDrawRectangle(int x, int y, int width, int height) { box(Box::Outline, x, y, width, height); }
void drDrawEllipse(int x, int y, int width, int height) { box(Box::Ellipse, x, y, width, height); }

void drDrawArc(int x, int y, int width, int height, int start, int end) {
    // Here the last argument is an end angle in degrees, while drDrawPie takes a sweep.
    arc(false, x, y, width, height, start * kDegree, end * kDegree);
}

void drDrawPie(int x, int y, int width, int height, int start, int sweep) {
    // Start and sweep are added as doubles, so large values do not overflow an int. Start 30 and
    // sweep 60 end at 90 degrees.
    arc(true, x, y, width, height, start * kDegree, (static_cast<double>(start) + sweep) * kDegree);
}

// ---- Markers and pixels --------------------------------------------------------------------------------

void drDrawPointMarker(double x, double y, int shape) {
    Canvas* own = driOwn();
    if (!own) return;
    const double px = x + 0.5 + own->originX, py = y + 0.5 + own->originY;
    // Positions beyond the device range, and NaN, fail this test and the marker is dropped, not
    // moved to the edge as line ends are.
    if (!(px <= 32767 && px >= -32767 && py <= 32767 && py >= -32767)) return;
    const double s = drParams.pointSize;
    // The extra 1 makes room for the centre pixel, since GDI leaves out the right and bottom
    // edges: size 3 spans 7.
    const int left = drPixel(px - s), top = drPixel(py - s), right = drPixel(px + s + 1), bottom = drPixel(py + s + 1);
    auto mark = [shape](HDC dc, int l, int t, int r, int b) {
        if (shape == 1)
            Ellipse(dc, l, t, r, b);
        else
            Rectangle(dc, l, t, r, b);
    };
    mark(own->dc, left, top, right, bottom);
    const DrRepeat r = driRepeatTargets();
    if (r.mirror) {
        const double gx = x * drMirrorXScale + drMirrorXOffset, gy = y * drMirrorYScale + drMirrorYOffset;
        // The size uses the mean of both scales, so the marker keeps its proportions on a mirror
        // stretched unevenly: size 4 with scales 2 and 3 gives 10.
        const double h = (drMirrorXScale + drMirrorYScale) / 2 * s;
        mark(r.mirror->dc, drPixel(gx - h), drPixel(gy - h), drPixel(gx + h + 1), drPixel(gy + h + 1));
    }
    if (r.backing) mark(r.backing->dc, left, top, right, bottom);
}

void drDrawMarkerOnCanvas(Canvas* canvas, int x, int y, int shape, int halfSize) {
    if (!canvas || !canvas->dc) return;
    // Coordinates are used as given, without an origin or any repetition on mirror and backing. At
    // x = 10 and half size 3, the ellipse spans 7 to 14 and the rectangle 7 to 13.
    const int h = halfSize;
    if (shape == 1)
        Ellipse(canvas->dc, x - h, y - h, x + h + 1, y + h + 1);
    else
        Rectangle(canvas->dc, x - h, y - h, x + h, y + h);
}

int drSetPixelRGB(int x, int y, const double* color) {
    Canvas* own = driOwn();
    if (!own) return 1;
    // A missing colour returns 0 like a pixel that was set; 1 is returned only when there is no
    // canvas.
    if (!color) return 0;
    const COLORREF c = drRgbToColorref(color[0], color[1], color[2]);
    SetPixelV(own->dc, x + own->originX, y + own->originY, c);
    // The mirror gets no pixel in any mode; modes 2 and 3 invalidate the backing, 4 and 5 set the
    // pixel there too.
    const int mode = driMirrorMode();
    if (mode == 2 || mode == 3) driInvalidateBacking();
    if ((mode == 4 || mode == 5) && drCurrentBacking && drCurrentBacking->dc)
        SetPixelV(drCurrentBacking->dc, x + own->originX, y + own->originY, c);
    return 0;
}

void drGetPixelRGB(int x, int y, double* color) {
    Canvas* own = driOwn();
    if (!own || !color) return;
    drSplitColorref(GetPixel(own->dc, x, y), &color[0], &color[1], &color[2]);
}

// ---- Text --------------------------------------------------------------------------------------------------

int drDrawTextInColor(const char* text, int x, int y, FontValue font, int alignment, int entry) {
    return drawText(text, x, y, font, driEntryColor(entry), false, alignment);
}

int drDrawTextRGB(const char* text, const Mpoint2* point, FontValue font, const double* color, int alignment,
                  int fractions) {
    // Returns 1 whether or not the text is drawn, as drawText does.
    if (!point || !color) return 1;
    int x, y;
    if (fractions) {
        x = drPixel(point->x * drCanvasWidth + 0.5);
        y = drPixel(point->y * drCanvasHeight + 0.5);
    } else {
        x = drPixel(point->x);
        y = drPixel(point->y);
    }
    return drawText(text, x, y, font, drRgbToColorref(color[0], color[1], color[2]), false, alignment);
}

int drDrawStyledText(const char* text, int x, int y, const DisplayStyle* style, int alignment) {
    if (!style) return 1;
    // The low byte of the style's fill decides whether the background behind the letters is
    // painted.
    return drawText(text, x, y, style->u.text.font, driEntryColor(style->color), (style->u.text.fill & 0xFF) != 0,
                    alignment);
}
