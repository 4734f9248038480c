// Drawing of the pickers: the swatch grid of colours and patterns, the
// frames that mark the chosen swatch, the samples of the attribute dialogs
// and the point symbols.
#include <cmath>

#include "foundation/display_style.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/draw_internal.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// The samples draw straight into the drawing layer.
const DsPen kSamplePen{[](std::int32_t color) { drSetColor(color); }, drSetPointSize, drSetLineStyle, drSetFillPattern};

// Equals kColumns times kRows; the paint loops count to this number while apGetSwatchRect places
// cells by columns and rows, so the three change together.
constexpr int kSwatches = 20;
constexpr int kColumns = 4;
constexpr int kRows = 5;

// Drops the fraction toward zero, so 25.5 gives 25.
int truncInt(double v) { return static_cast<int>(std::trunc(v)); }

// Answers for the canvas that is current, so the caller selects its canvas first.
int canvasWidth() {
    int w = 1, h = 1;
    drGetCanvasSize(&w, &h);
    return w;
}

int canvasHeight() {
    int w = 1, h = 1;
    drGetCanvasSize(&w, &h);
    return h;
}

// The canvas that was current before a sample, put back afterwards.
class SavedCanvas {
public:
    // Construct this before the sample selects its own canvas; afterwards it would record the
    // sample's canvas and put that one back.
    SavedCanvas() { drGetCurrentCanvas(&window_, &control_); }
    ~SavedCanvas() {
        // A window number of -1 means nothing was current yet.
        if (window_ >= 0) drSelectCanvas(window_, control_);
    }
    // A copy would select the saved canvas a second time when destroyed.
    SavedCanvas(const SavedCanvas&) = delete;
    SavedCanvas& operator=(const SavedCanvas&) = delete;

private:
    int window_ = -1;
    int control_ = -1;
};

// Turns the edges of a swatch into the corner and size the drawing calls take. On a width of 102,
// swatch 0 is 25 pixels wide and swatch 1, from 25 to 51, is 26.
void swatchBox(int width, int height, int n, int* x, int* y, int* w, int* h) {
    RECT r{};
    apGetSwatchRect(width, height, n, &r);
    *x = r.left;
    *y = r.top;
    *w = r.right - r.left;
    *h = r.bottom - r.top;
}

// Starts a swatch grid on the canvas of (window, control): cleared in a
// background entry, outlines 2 pixels wide. The canvas's width and height.
void beginGrid(int window, int control, int background, int* width, int* height) {
    // Selected first because the clear and the size queries below take no window and act on the
    // current canvas.
    drSelectCanvas(window, control);
    // The entry has to be in place before drClearCanvas, which paints with it.
    drSetWindowBackground(background, window, control);
    drSetLineStyle(0, 2);
    drClearCanvas();
    *width = canvasWidth();
    *height = canvasHeight();
}

// The pen goes back to one pixel here, so a caller that frames a swatch afterwards has to widen it
// again.
void endGrid() {
    drSetLineStyle(0, 1);
    drFlush();
}

// The pattern swatches in one colour on light grey.
void paintPatterns(int window, int control, int entry) {
    int width, height;
    beginGrid(window, control, 2, &width, &height);
    drSetColor(entry);
    for (int n = 0; n < kSwatches; ++n) {
        int x, y, w, h;
        swatchBox(width, height, n, &x, &y, &w, &h);
        drSetFillEnabled(1);
        // The swatch number is the pattern number, so a click on swatch n stands for pattern n.
        drSetFillPattern(n);
        drDrawFilledRectangle(x, y, w, h);
        // Filling is on just for the rectangle's body; the outline and whatever is drawn later
        // find it off.
        drSetFillEnabled(0);
        drDrawRectangle(x, y, w, h);
    }
    endGrid();
}

}  // namespace

// ---- The swatch grid ------------------------------------------------------------------

void apGetSwatchRect(int width, int height, int n, RECT* rect) {
    // A null rectangle is ignored; n is taken as given, and the callers here keep it within the
    // grid.
    if (!rect) return;
    const double cw = width / static_cast<double>(kColumns);
    const double rh = height / static_cast<double>(kRows);
    // Swatches run left to right, then down: number 6 lies in column 2 of row 1.
    const int column = n % kColumns, row = n / kColumns;
    // Edges are truncated one by one, not built from a rounded cell size, so a cell's right edge
    // is its neighbour's left edge and no gap opens. A width of 102 puts the edges at 0, 25, 51,
    // 76 and 102.
    rect->left = truncInt(column * cw);
    rect->top = truncInt(row * rh);
    rect->right = truncInt((column + 1) * cw);
    rect->bottom = truncInt((row + 1) * rh);
}

// The inverse of apGetSwatchRect, on the same untruncated cell sizes. On a canvas of 200 by 100
// the cells are 50 by 20, so the point (60, 45) is in column 1, row 2, and the answer is 9.
int apFindSwatchAtPoint(int width, int height, int x, int y) {
    const double cw = width / static_cast<double>(kColumns);
    const double rh = height / static_cast<double>(kRows);
    // The last column is the answer when no earlier one matches, which is why the loop stops short
    // of it; the rows work the same way, so the result stays within 0 to 19.
    int column = kColumns - 1;
    for (int i = 0; i < kColumns - 1; ++i) {
        if (i * cw < x && x < (i + 1) * cw) {
            column = i;
            break;
        }
    }
    int row = kRows - 1;
    for (int j = 0; j < kRows - 1; ++j) {
        if (j * rh < y && y < (j + 1) * rh) {
            row = j;
            break;
        }
    }
    return column + kColumns * row;
}

// Takes the size by window and control, so no canvas has to be selected for a click; x and y count
// from that canvas's corner.
int apSwatchAtClick(int window, int control, int x, int y) {
    int width = 1, height = 1;
    drGetWindowCanvasSize(&width, &height, window, control);
    return apFindSwatchAtPoint(width, height, x, y);
}

// ---- Swatches -----------------------------------------------------------------------------

void apFrameSwatch(int window, int control, int n, int entry) {
    // A number outside the grid leaves the canvas selection and the picture as they were.
    if (n < 0 || n >= kSwatches) return;
    drSelectCanvas(window, control);
    int x, y, w, h;
    swatchBox(canvasWidth(), canvasHeight(), n, &x, &y, &w, &h);
    drSetColor(entry);
    // Drawn with the pen width that is current, so the callers that mark a choice set it to 2
    // beforehand.
    drDrawRectangle(x, y, w, h);
    drFlush();
}

void apHighlightSwatch(int window, int control, int n) { apFrameSwatch(window, control, n, 0); }
// Entry 1 is also the outline colour of apPaintColorSwatches, so the frame goes back to looking
// like the rest of that grid.
void apUnhighlightSwatch(int window, int control, int n) { apFrameSwatch(window, control, n, 1); }

void apPaintColorSwatches(int window, int control) {
    int width, height;
    beginGrid(window, control, 1, &width, &height);
    for (int n = 0; n < kSwatches; ++n) {
        int x, y, w, h;
        swatchBox(width, height, n, &x, &y, &w, &h);
        // The swatch number is itself the palette entry shown.
        drSetColor(n);
        drDrawFilledRectangle(x, y, w, h);
        drSetColor(1);
        drDrawRectangle(x, y, w, h);
    }
    endGrid();
}

void apDrawColorSwatches(int window, int control, int index) {
    // An index outside the grid draws nothing, not even the swatches; the pen is still set to one
    // pixel at the end.
    if (index >= 0 && index < kSwatches) {
        drSelectCanvas(window, control);
        drSetLineStyle(0, 2);
        apPaintColorSwatches(window, control);
        // The frame of the choice is as wide as the outlines it replaces.
        drSetLineStyle(0, 2);
        apHighlightSwatch(window, control, index);
    }
    drSetLineStyle(0, 1);
}

void apPaintPatternSwatches(int window, int control) { paintPatterns(window, control, 1); }

void apDrawPatternSwatches(int window, int control, const DisplayStyle* style) {
    // The pattern doubles as the number of the swatch to frame, so one outside the grid leaves the
    // old drawing in place.
    if (!style || style->u.fill.pattern < 0 || style->u.fill.pattern >= kSwatches) return;
    paintPatterns(window, control, style->color);
    // paintPatterns ended with a pen of one pixel; the frame needs 2 to cover the outline beneath
    // it.
    drSetLineStyle(0, 2);
    apHighlightSwatch(window, control, style->u.fill.pattern);
    drSetLineStyle(0, 1);
}

// ---- Symbols ------------------------------------------------------------------------------

namespace {

// A filled square covers exactly size x size pixels: a wider pen would
// spread its outline past the right and bottom edges, so the square is
// drawn with a pen of one pixel and the line style put back after.
void filledSquare(int x, int y, int size) {
    // Read before the pen changes, so that the values put back are the caller's.
    const int width = drParams.lineWidth, type = drParams.lineType;
    // The stored type differs from the code drSetLineStyle takes: type 2 goes back as code 3 and
    // type 3 as code 2, 1 stays 1, and other types become 0.
    const int code = type == 1 ? 1 : type == 3 ? 2 : type == 2 ? 3 : 0;
    drSetLineStyle(0, 1);
    drDrawFilledRectangle(x, y, size, size);
    drSetLineStyle(code, width);
}

}  // namespace

void apDrawSymbolShape(double x, double y, int shape, int size) {
    // Half the size without its fraction. Size 9 gives 4, so the polygons and crosses reach 4
    // pixels to each side, while the filled square and the circle keep all 9.
    const int h = truncInt(size * 0.5);
    const double d = h;
    const Mpoint2 diamond[4] = {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
    // y grows downwards, so the first corner is the tip and the triangle points up.
    const Mpoint2 triangle[3] = {{x, y - d}, {x + d, y + d}, {x - d, y + d}};
    const Mpoint2 square[4] = {{x - d, y - d}, {x + d, y - d}, {x + d, y + d}, {x - d, y + d}};
    switch (shape) {
        case 0:
            // The point size is left at this value after the marker is drawn.
            drSetPointSize(h);
            drDrawPointMarker(x, y, 1);
            break;
        case 1: filledSquare(truncInt(x) - h, truncInt(y) - h, size); break;
        case 2: drDrawPolygon(4, diamond); break;
        case 3: drDrawPolygon(3, triangle); break;
        case 4:
            // Two separate strokes; the second drMoveTo keeps them from being joined.
            drMoveTo(x, y - d);
            drLineTo(x, y + d);
            drMoveTo(x - d, y);
            drLineTo(x + d, y);
            break;
        case 5: drDrawArc(truncInt(x) - h, truncInt(y) - h, size, size, 0, 360); break;
        case 6: drDrawPolygonOutline(4, square); break;
        case 7: drDrawPolygonOutline(4, diamond); break;
        case 8: drDrawPolygonOutline(3, triangle); break;
        case 9:
            drMoveTo(x - d, y - d);
            drLineTo(x + d, y + d);
            drMoveTo(x + d, y - d);
            drLineTo(x - d, y + d);
            break;
        default: break;
    }
}

void apDrawSymbol(double x, double y, const DisplayStyle* style) {
    if (!style) return;
    // Shapes take colour and pen from the drawing state, so both are set before the shape is
    // drawn, and they stay set.
    drSetColor(style->color);
    drSetLineStyle(0, 2);
    apDrawSymbolShape(x, y, style->u.symbol.shape, style->u.symbol.size);
}

// ---- Samples --------------------------------------------------------------------------------

void apDrawSymbolSample(int window, int control, const DisplayStyle* style) {
    if (!style) return;
    SavedCanvas saved;
    drSelectCanvas(window, control);
    drClearCanvas();
    // The size is read after the sample's canvas is selected; dividing by 2.0 keeps the half pixel
    // of an odd size.
    apDrawSymbol(canvasWidth() / 2.0, canvasHeight() / 2.0, style);
    drFlush();
}

void apDrawLineSample(int window, int control, const DisplayStyle* style) {
    if (!style) return;
    SavedCanvas saved;
    drSelectCanvas(window, control);
    drClearCanvas();
    const double w = canvasWidth(), h = canvasHeight();
    drMoveTo(0, h / 2.0);
    // The pen passes the style into the drawing state, so it has to run before the stroke that
    // should show it.
    dsApplyDisplayStyle(style, kSamplePen);
    drLineTo(w, h / 2.0);
    drFlush();
}

void apDrawPointSample(int window, int control, const DisplayStyle* style) {
    if (!style) return;
    // Unlike the symbol, line and fill samples, this one leaves its own canvas current on return;
    // so do the text and multi samples.
    drSelectCanvas(window, control);
    drClearCanvas();
    dsApplyDisplayStyle(style, kSamplePen);
    // Comes after the style, so that the radius decides the size whatever the style set.
    drSetPointSize(style->u.point.radius);
    drDrawPointMarker(canvasWidth() / 2.0, canvasHeight() / 2.0, 1);
    drFlush();
}

namespace {

void measureInFont(const char* text, FontValue font, int* width, int* ascent, int* descent) {
    *width = 0;
    *ascent = 0;
    *descent = 0;
    // The results start at zero, so a measurement that writes nothing still leaves defined numbers
    // for centring.
    tkMeasureTextInFont(text, font, width, ascent, descent);
}

// The baseline point that centres a measured text on the current canvas.
void centredOrigin(int tw, int ascent, int descent, int* x, int* y) {
    // With a canvas of 100 by 40 and a text 30 wide, 10 above and 4 below the baseline, the origin
    // is (35, 23): the text spans 13 to 27, with 13 pixels free above and below.
    const double w = canvasWidth(), h = canvasHeight();
    *x = truncInt(w / 2.0 - tw / 2.0);
    *y = truncInt((h - descent - ascent) / 2.0 + ascent);
}

}  // namespace

void apDrawTextSample(int window, int control, const DisplayStyle* style, const char* text) {
    if (!style) return;
    // Replaced here, before the measuring and drawing calls are handed the pointer.
    if (!text) text = "";
    drSelectCanvas(window, control);
    drClearCanvas();
    int tw, a, d, x, y;
    measureInFont(text, style->u.text.font, &tw, &a, &d);
    centredOrigin(tw, a, d, &x, &y);
    drDrawStyledText(text, x, y, style, 0);
    drFlush();
}

void apDrawMultiSample(int window, int control) {
    drSelectCanvas(window, control);
    drSetColor(3);
    // Covers the whole canvas, which takes the place of a clear.
    drDrawFilledRectangle(0, 0, canvasWidth(), canvasHeight());
    const char* text = "MULTI";
    int tw, a, d, x, y;
    measureInFont(text, 1, &tw, &a, &d);
    centredOrigin(tw, a, d, &x, &y);
    drDrawTextInColor(text, x, y, 1, 0, 9);
    drFlush();
}

void apDrawFillSample(int window, int control, const DisplayStyle* style) {
    if (!style) return;
    SavedCanvas saved;
    drSelectCanvas(window, control);
    drSetColor(style->color);
    drSetFillEnabled(1);
    drSetFillPattern(style->u.fill.pattern);
    drDrawFilledRectangle(0, 0, canvasWidth(), canvasHeight());
    // Switched off again so that later rectangles are not drawn with this pattern.
    drSetFillEnabled(0);
    drFlush();
    tkRedrawControl(window, control);
}
