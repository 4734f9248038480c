// The modal picker dialogs: the colour and pattern picker, the attribute
// dialogs that edit a display style in place (colour, line, line width,
// point, text, symbol) and the fill options.
#include <cstdint>

#include "platform/window/window.h"
#include "foundation/display_style.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

namespace {

// Runs the pickers as modal loops that wait for an event, change the choice and redraw what
// depends on it. The attribute and fill dialogs write into the caller's style while the user
// works, so OK has nothing left to store and Cancel must put the old values back; the colour and
// pattern picker works on a local index and stores it at the end. One loop serves the attribute
// dialogs, with describe, bindControls, drawnOf and drawSample holding what differs between them.
// An event code is either an EV_ value or a control's id, which is why these ids are compared with
// codes. Each loop ends by selecting a canvas and then closing its window.
constexpr int kSwatchCanvas = 3;
constexpr int kSampleCanvas = 4;
constexpr int kSymbolSwatchCanvas = 13;
constexpr int kSymbolSampleCanvas = 6;
const char* const kTextSample = "AaBbCc 1234567890";

// Waits on the single dialog n and returns the event's code. The position goes to x and y for
// swatch presses; the dialog, window and modifiers are received because the call delivers them,
// and are dropped.
int waitOn(int n, int* x, int* y) {
    int dialog = -1, window = -1, modifiers[6] = {};
    return tkWaitEvent(0, &n, 1, nullptr, 0, x, y, &dialog, &window, modifiers);
}

// Closing the window and pressing Escape count as Cancel, so these ways out restore the old values
// too.
bool isCancel(int code) { return code == EV_CANCEL || code == EV_CLOSE || code == EV_ESCAPE; }

constexpr int kSwatchCount = 20;
constexpr int kSwatchColumns = 4;

// The swatch an arrow key moves to from `from` in the grid of four columns
// and five rows: left and right step through the grid in reading order, up
// and down by a row; a step off the grid stays put. -1 for any other code.
int arrowTarget(int code, int from) {
    // From swatch 5, up gives 1 and down gives 9. Right from 3 gives 4, the start of the next row,
    // while up from 2 would give -2 and so stays at 2.
    int to;
    switch (code) {
        case EV_LEFT: to = from - 1; break;
        case EV_RIGHT: to = from + 1; break;
        case EV_UP: to = from - kSwatchColumns; break;
        case EV_DOWN: to = from + kSwatchColumns; break;
        default: return -1;
    }
    // A style may hold a colour that is not on the grid, such as -1. There is nothing to step from
    // then, so an arrow key of either direction lands on swatch 0.
    if (from < 0 || from >= kSwatchCount) return 0;
    return to < 0 || to >= kSwatchCount ? from : to;
}

// The swatch grid takes the keyboard when the dialog first shows, so the
// arrows move the choice without a click first.
void focusSwatches(int n, int control, bool* focused) {
    // The flag outlives the single redraw, so later redraws do not pull the focus away from where
    // the user has moved it. It stays false while the canvas is missing or hidden, and the next
    // redraw tries again.
    if (*focused) return;
    if (HWND h = tkGetControlHandle(n, control); h && IsWindowVisible(h)) {
        SetFocus(h);
        *focused = true;
    }
}

// Moves the frame from one swatch to another: the old one in `oldEntry`,
// the new one in white.
void moveFrame(int n, int control, int from, int to, int oldEntry) {
    // Frames are drawn in the current line style, so it is set before both; the old frame is
    // painted over at the same width as the new one.
    drSetLineStyle(0, 2);
    apFrameSwatch(n, control, from, oldEntry);
    apHighlightSwatch(n, control, to);
}

// The canvas current when a dialog opened, made current again when it ends.
struct NotedCanvas {
    int window = -1;
    int control = -1;
    // The canvas is noted on construction, so the object must be created before the dialog selects
    // a canvas of its own.
    NotedCanvas() { drGetCurrentCanvas(&window, &control); }
    void restore() const {
        // A negative window means that there was no canvas to go back to.
        if (window >= 0) drSelectCanvas(window, control);
    }
};

enum class Attributes { Color, Line, LineWidth, Point, Text, Symbol };

// The two canvas ids serve twice: as drawing targets and as the event codes the loop compares.
struct AttributeDialog {
    Attributes kind;
    int n;
    int swatches;
    int sample;  // -1: none
};

AttributeDialog describe(Attributes kind) {
    switch (kind) {
        case Attributes::Color: return {kind, AP_COLOR_DIALOG, kSwatchCanvas, -1};
        case Attributes::Line:
        // Line and line width share one dialog; bindControls hides the controls that line width
        // does not use.
        case Attributes::LineWidth: return {kind, AP_LINE_DIALOG, kSwatchCanvas, kSampleCanvas};
        case Attributes::Point: return {kind, AP_POINT_DIALOG, kSwatchCanvas, kSampleCanvas};
        case Attributes::Text: return {kind, AP_TEXT_DIALOG, kSwatchCanvas, kSampleCanvas};
        case Attributes::Symbol: return {kind, AP_SYMBOL_DIALOG, kSymbolSwatchCanvas, kSymbolSampleCanvas};
    }
    return {kind, AP_COLOR_DIALOG, kSwatchCanvas, -1};
}

// What the sample shows, to tell when it must be drawn again.
struct Drawn {
    // The meaning of first and second depends on the kind, so two of these compare sensibly just
    // within one dialog. For a line they are width and style, for a symbol shape and size; a
    // colour leaves both at -1.
    std::int32_t color = -1;
    std::intptr_t first = -1;
    std::int32_t second = -1;
    bool operator==(const Drawn&) const = default;
};

Drawn drawnOf(Attributes kind, const DisplayStyle* style) {
    Drawn d;
    d.color = style->color;
    switch (kind) {
        case Attributes::Line:
        case Attributes::LineWidth:
            d.first = style->u.line.width;
            d.second = style->u.line.style;
            break;
        case Attributes::Point: d.first = style->u.point.radius; break;
        case Attributes::Text:
            d.first = style->u.text.font;
            d.second = style->u.text.fill;
            break;
        case Attributes::Symbol:
            d.first = style->u.symbol.shape;
            d.second = style->u.symbol.size;
            break;
        case Attributes::Color: break;
    }
    return d;
}

void bindControls(const AttributeDialog& d, DisplayStyle* style) {
    const int n = d.n;
    switch (d.kind) {
        case Attributes::Line:
        case Attributes::LineWidth:
            // Binding hands the toolkit the address of the style's own value, so the style must
            // stay alive until the dialog ends. tkRestoreBoundValues later undoes these bindings'
            // edits.
            tkBindLong(n, 5, &style->u.line.width);
            tkSetLongLimits(n, 5, 1, 50);
            if (d.kind == Attributes::Line) {
                tkBindSelection(n, 8, &style->u.line.style);
            } else {
                // The line style is not bound here and control 8, which would select it, is hidden
                // with its neighbours, so the style's dash setting passes through unchanged.
                for (int id = 7; id <= 10; ++id) tkHideControl(n, id);
            }
            break;
        case Attributes::Point:
            tkBindLong(n, 5, &style->u.point.radius);
            tkSetLongLimits(n, 5, 1, 50);
            break;
        case Attributes::Text: tkBindCheck(n, 7, reinterpret_cast<std::int8_t*>(&style->u.text.fill)); break;
        case Attributes::Symbol:
            tkBindSelection(n, 12, &style->u.symbol.shape);
            tkBindLong(n, 8, &style->u.symbol.size);
            // The size has a lower limit of 1 and no practical upper one, unlike the widths and
            // radii, which end at 50.
            tkSetLongLimits(n, 8, 1, INT32_MAX);
            tkSetIconBitmap(n, 10, 70, 0, 0, 0);
            tkSetIconBitmap(n, 11, 71, 0, 0, 0);
            break;
        case Attributes::Color: break;
    }
}

void drawSample(const AttributeDialog& d, const DisplayStyle* style) {
    switch (d.kind) {
        case Attributes::Line:
        case Attributes::LineWidth: apDrawLineSample(d.n, d.sample, style); break;
        case Attributes::Point: apDrawPointSample(d.n, d.sample, style); break;
        case Attributes::Text: apDrawTextSample(d.n, d.sample, style, kTextSample); break;
        case Attributes::Symbol: apDrawSymbolSample(d.n, d.sample, style); break;
        case Attributes::Color: return;
    }
    drFlush();
    // The swatch canvas is current again after each sample, as it was when the loop began.
    drSelectCanvas(d.n, d.swatches);
}

// The loop every attribute dialog runs; true after OK. Cancel puts back
// every value the dialog may have changed: the bound ones, the colour and
// the font (a font chosen on the way stays registered, unused).
bool runAttributeDialog(Attributes kind, DisplayStyle* style, int sampleBackground) {
    const AttributeDialog d = describe(kind);
    const int n = d.n;
    // The colour and the font are changed by this loop rather than by bound controls, so
    // tkRestoreBoundValues does not cover them and they need copies of their own.
    const std::int32_t rememberedColor = style->color;
    const FontValue rememberedFont = style->u.text.font;
    const NotedCanvas noted;
    bindControls(d, style);
    // The symbol sample gets its background once, from the caller. The other samples get the
    // general background colour at each redraw.
    if (kind == Attributes::Symbol && sampleBackground >= 0) drSetWindowBackground(sampleBackground, n, d.sample);
    drSelectCanvas(n, d.swatches);

    ApSwatchClicks clicks;
    Drawn drawn;
    bool ok = false;
    bool focused = false;
    for (;;) {
        int x = 0, y = 0;
        const int code = waitOn(n, &x, &y);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (isCancel(code)) {
            tkRestoreBoundValues(n);
            style->color = rememberedColor;
            // The font is put back for the text dialog alone, the one kind whose loop can change
            // it.
            if (kind == Attributes::Text) style->u.text.font = rememberedFont;
            break;
        }
        bool sampleDue = false;
        if (code == EV_DIALOG_REDRAW) {
            apDrawColorSwatches(n, d.swatches, style->color);
            if (d.sample >= 0 && kind != Attributes::Symbol) drSetWindowBackground(backgroundColor, n, d.sample);
            sampleDue = true;
            // The colour dialog alone gives its swatches the focus. In the others the arrows act
            // on the grid once the user has moved the focus there.
            if (kind == Attributes::Color) focusSwatches(n, d.swatches, &focused);
        } else if (code == d.swatches) {
            // A repeated press skips the rest of the pass, the sample included.
            if (!clicks.accept(x, y)) continue;
            const int chosen = apSwatchAtClick(n, d.swatches, x, y);
            // The frame moves before the colour is stored, because the style's colour still tells
            // which swatch is framed.
            if (chosen != style->color) moveFrame(n, d.swatches, style->color, chosen, 1);
            style->color = chosen;
            sampleDue = true;
        } else if (const int to = GetFocus() == tkGetControlHandle(n, d.swatches) ? arrowTarget(code, style->color) : -1;
                   to >= 0) {
            // This branch needs the focus on the swatch canvas, so that arrow keys used in another
            // control leave the colour alone. At the edge of the grid the target equals the
            // current colour and no frame is redrawn.
            if (to != style->color) moveFrame(n, d.swatches, style->color, to, 1);
            style->color = to;
            sampleDue = true;
        } else if (code == d.sample) {
            sampleDue = true;
        } else if (kind == Attributes::Text && code == 6) {
            // The chooser works directly on the style's font. The sample is drawn again whatever
            // the user did there.
            ouChooseFont(&style->u.text.font);
            sampleDue = true;
        }
        // Typing, the radio buttons and the check box change the style
        // between the events above; the sample follows them.
        if (d.sample < 0) continue;
        // The flag covers events that need a new sample even with equal values, such as a redraw;
        // the comparison catches edits through bound controls. Typing a width of 12 over 3 changes
        // first from 3 to 12 and draws the sample, while an event that changes nothing leaves it.
        if (sampleDue || drawnOf(kind, style) != drawn) {
            drawSample(d, style);
            drawn = drawnOf(kind, style);
        }
    }
    noted.restore();
    tkCloseWindow(n);
    return ok;
}

}  // namespace

void apColorPatternDialog(int kind, int, int, int initial, int* out) {
    const int n = AP_COLOR_DIALOG;
    drSelectCanvas(n, kSwatchCanvas);
    tkSetWindowTitle(n, kind == 1 ? "Colors" : "Patterns", 7);
    int chosen = initial;
    // The swatch framed on the screen is kept apart from the choice, so a move knows which frame
    // to paint over.
    int framed = initial;
    bool focused = false;
    ApSwatchClicks clicks;
    for (;;) {
        int x = 0, y = 0;
        const int code = waitOn(n, &x, &y);
        if (code == EV_ENTER) break;
        if (isCancel(code)) {
            // Cancel resets the choice instead of returning, so both ways out share the store and
            // the closing steps below.
            chosen = initial;
            break;
        }
        if (code == EV_DIALOG_REDRAW) {
            drSelectCanvas(n, kSwatchCanvas);
            drSetLineStyle(0, 2);
            if (kind == 1)
                apPaintColorSwatches(n, kSwatchCanvas);
            else
                apPaintPatternSwatches(n, kSwatchCanvas);
            // The highlight uses the current line style, so the style is set again after the
            // swatches are painted.
            drSetLineStyle(0, 2);
            apHighlightSwatch(n, kSwatchCanvas, chosen);
            // Repainting the grid has removed the earlier frame; the highlighted swatch is now the
            // one to paint over next.
            framed = chosen;
            focusSwatches(n, kSwatchCanvas, &focused);
        } else if (code == kSwatchCanvas) {
            if (!clicks.accept(x, y)) continue;
            chosen = apSwatchAtClick(n, kSwatchCanvas, x, y);
            if (chosen != framed) moveFrame(n, kSwatchCanvas, framed, chosen, 1);
            framed = chosen;
        } else if (const int to = arrowTarget(code, chosen); to >= 0) {
            // Arrows work here without a check of the focus, unlike in the attribute dialogs.
            chosen = to;
            if (chosen != framed) moveFrame(n, kSwatchCanvas, framed, chosen, 1);
            framed = chosen;
        }
    }
    if (out) *out = chosen;
    // This picker ends on canvas (0, -1) with line width 1 instead of returning to the canvas that
    // was current at the start.
    drSelectCanvas(0, -1);
    drSetLineStyle(0, 1);
    tkCloseWindow(n);
}

void apColorDialog(int, int, DisplayStyle* style) {
    // A null style opens no dialog. The -1 stands for no sample background, which matters to the
    // symbol dialog alone.
    if (style) runAttributeDialog(Attributes::Color, style, -1);
}

void apLineAttributesDialog(int, int, DisplayStyle* style) {
    if (style) runAttributeDialog(Attributes::Line, style, -1);
}

void apLineWidthDialog(int, int, DisplayStyle* style) {
    if (style) runAttributeDialog(Attributes::LineWidth, style, -1);
}

void apPointAttributesDialog(int, int, DisplayStyle* style) {
    if (style) runAttributeDialog(Attributes::Point, style, -1);
}

void apTextAttributesDialog(int, int, DisplayStyle* style) {
    if (style) runAttributeDialog(Attributes::Text, style, -1);
}

int apSymbolPickerDialog(DisplayStyle* style, int sampleBackground) {
    if (!style) return 0;
    // A null style has already given 0, the same answer as Cancel.
    return runAttributeDialog(Attributes::Symbol, style, sampleBackground) ? 1 : 0;
}

void apFillOptionsDialog(int, int, DisplayStyle* style) {
    if (!style) return;
    const int n = AP_FILL_DIALOG;
    const int colorCanvas = kSwatchCanvas, patternCanvas = kSampleCanvas;
    // No controls are bound in this dialog, so these two copies are all that Cancel needs.
    const std::int32_t rememberedColor = style->color;
    const std::int32_t rememberedPattern = style->u.fill.pattern;
    const NotedCanvas noted;
    drSelectCanvas(n, colorCanvas);
    // Each canvas has its own filter: a press at 10, 10 on the colours followed by one at 10, 10
    // on the patterns counts as two choices.
    ApSwatchClicks colorClicks, patternClicks;
    for (;;) {
        int x = 0, y = 0;
        const int code = waitOn(n, &x, &y);
        if (code == EV_ENTER) break;
        if (isCancel(code)) {
            style->color = rememberedColor;
            style->u.fill.pattern = rememberedPattern;
            break;
        }
        if (code == EV_DIALOG_REDRAW) {
            apDrawColorSwatches(n, colorCanvas, style->color);
            apDrawPatternSwatches(n, patternCanvas, style);
        } else if (code == colorCanvas) {
            if (!colorClicks.accept(x, y)) continue;
            // No frame is moved here; the redraw requested next paints both grids from the style,
            // with the new colour framed.
            style->color = apSwatchAtClick(n, colorCanvas, x, y);
            // The patterns are shown in the colour: the whole dialog repaints.
            tkRequestRedraw(n);
        } else if (code == patternCanvas) {
            if (!patternClicks.accept(x, y)) continue;
            const int chosen = apSwatchAtClick(n, patternCanvas, x, y);
            // The old frame is painted over in the style's colour, the one the patterns are drawn
            // in, where the colour grids use entry 1. As above, it must happen before the new
            // pattern is stored.
            if (chosen != style->u.fill.pattern) moveFrame(n, patternCanvas, style->u.fill.pattern, chosen, style->color);
            style->u.fill.pattern = chosen;
        }
    }
    noted.restore();
    tkCloseWindow(n);
}
