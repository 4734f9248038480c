// The colour, pattern and attribute pickers: small modal dialogs that show
// the drawing layer's 20 fixed colours (or its 20 fill patterns) as a grid
// of 4 x 5 swatches on a canvas control, frame the chosen one and draw a
// live sample. The attribute dialogs edit a DisplayStyle in place; the plain
// colour and pattern picker hands back an index. Also the drawing of the
// point symbols that scatter points and markers use everywhere.
//
// Windows are toolkit window numbers, controls dialog item ids. The two
// ints the dialogs take first are a screen position their callers pass;
// the dialogs open where their templates place them and ignore it.
#pragma once

#include "platform/types.h"

struct DisplayStyle;  // render/display_style.h

// Toolkit dialog numbers of the pickers (templates 1000 + n).
enum : int {
    AP_COLOR_DIALOG = 18,
    AP_SYMBOL_DIALOG = 141,
    AP_LINE_DIALOG = 193,
    AP_POINT_DIALOG = 198,
    AP_TEXT_DIALOG = 199,
    AP_FILL_DIALOG = 226,
};

// ---- The swatch grid ------------------------------------------------------------------
// Swatch n (0..19) of a canvas of width x height pixels lies in row n / 4 and
// column n % 4 of a grid of 4 columns and 5 rows.
void apGetSwatchRect(int width, int height, int n, RECT* rect);
// The swatch under a canvas point. Points on a boundary, or left of or
// above the canvas, fall to the last column or row.
int apFindSwatchAtPoint(int width, int height, int x, int y);

// A press repeated at exactly the point of the press before it (the second
// half of a double click) chooses nothing; the first press always counts.
class ApSwatchClicks {
public:
    bool accept(int x, int y) {
        if (seen_ && x == x_ && y == y_) return false;
        seen_ = true;
        x_ = x;
        y_ = y;
        return true;
    }

private:
    bool seen_ = false;
    int x_ = 0;
    int y_ = 0;
};
// The swatch under a press in the canvas of (window, control).
int apSwatchAtClick(int window, int control, int x, int y);

// ---- Drawing on the canvas of (window, control) -----------------------------------------
// Each of these makes that canvas current first; the samples that say so put
// the canvas that was current back afterwards.

// Outline of swatch n in a palette entry with the current line style; n = -1
// draws nothing.
void apFrameSwatch(int window, int control, int n, int entry);
// The chosen swatch in entry 0 (white), a swatch no longer chosen in entry 1.
void apHighlightSwatch(int window, int control, int n);
void apUnhighlightSwatch(int window, int control, int n);
// The 20 colours on black, each outlined in black.
void apPaintColorSwatches(int window, int control);
// The colours with the swatch of `index` framed; an index outside 0..19
// paints nothing.
void apDrawColorSwatches(int window, int control, int index);
// The 20 fill patterns in black on light grey.
void apPaintPatternSwatches(int window, int control);
// The patterns in the style's colour with the style's pattern framed; a
// pattern outside 0..19 paints nothing.
void apDrawPatternSwatches(int window, int control, const DisplayStyle* style);

// A point symbol centred on (x, y) of the current canvas: the style's colour,
// a solid line of width 2, the shape of the style's first value (0..9) at the
// size of its second value. Any other shape draws nothing.
void apDrawSymbol(double x, double y, const DisplayStyle* style);
// The same shapes, in the current colour and line style.
void apDrawSymbolShape(double x, double y, int shape, int size);

// Samples: a symbol, a line across the middle, a round point, a text, the
// "MULTI" mark of differing styles, and a fill.
void apDrawSymbolSample(int window, int control, const DisplayStyle* style);
void apDrawLineSample(int window, int control, const DisplayStyle* style);
void apDrawPointSample(int window, int control, const DisplayStyle* style);
void apDrawTextSample(int window, int control, const DisplayStyle* style, const char* text);
void apDrawMultiSample(int window, int control);
void apDrawFillSample(int window, int control, const DisplayStyle* style);

// ---- The dialogs (modal) ----------------------------------------------------------------

// Kind 1 picks one of the 20 colours, any other kind one of the 20 fill
// patterns. *out gets the choice after OK and `initial` after Cancel.
void apColorPatternDialog(int kind, int x, int y, int initial, int* out);
// The style's colour.
void apColorDialog(int x, int y, DisplayStyle* style);
// Colour, width 1..50 and solid or dashed.
void apLineAttributesDialog(int x, int y, DisplayStyle* style);
// Colour and width 1..50.
void apLineWidthDialog(int x, int y, DisplayStyle* style);
// Colour and radius 1..50.
void apPointAttributesDialog(int x, int y, DisplayStyle* style);
// Colour, font and the fill behind the text.
void apTextAttributesDialog(int x, int y, DisplayStyle* style);
// Colour, shape 0..9 and size in pixels; the sample canvas gets the
// background `sampleBackground` (a palette entry; -1 leaves it). 1 after OK,
// 0 after Cancel.
int apSymbolPickerDialog(DisplayStyle* style, int sampleBackground);
// Colour and fill pattern 0..19.
void apFillOptionsDialog(int x, int y, DisplayStyle* style);
