/*
 * Runs the attribute dialogs for the lines, shapes and texts drawn on the map, and draws the
 * samples shown in them. Each dialog edits one record in place, a selected object or else the
 * template for new ones, after saving a copy. Cancel puts the saved values back; OK copies the
 * edited ones to the other selected objects. Events come through nextEvent, which ends the loop on
 * OK without running its body, so the controls are read once more after it. mwAttributesCommand
 * chooses the dialogs from the selection, or from the current tool if nothing is selected.
 */
#include "ui/map/drawing/drawing_dialogs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/types.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_order.h"
#include "ui/map/drawing/drawing_render.h"
#include "foundation/display_style.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// Limits for line widths and arrow sizes, used both when a field is read and when the record is
// finally clamped.
constexpr std::int32_t kMinimumSize = 1, kMaximumSize = 1000000;

struct Event {
    int code = 0;
    int x = 0, y = 0;
};

// Waits for an event of this one dialog and keeps just its code and position, which is all that
// the dialogs below use.
Event waitOn(int n) {
    Event e;
    int dialog = n, window = -1, control = -1, modifiers[6] = {};
    e.code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &e.x, &e.y, &window, &control, modifiers);
    return e;
}

// The next event of dialog n; false once the dialog ends, `accepted` telling
// whether by OK.
bool nextEvent(int n, Event* e, bool* accepted) {
    *e = waitOn(n);
    *accepted = e->code == EV_ENTER;
    return !*accepted && e->code != EV_CANCEL && e->code != EV_CLOSE;
}

// Keeps the current canvas across a dialog.
struct CanvasKeeper {
    int window = 0, control = -1;
    CanvasKeeper() { drGetCurrentCanvas(&window, &control); }
    ~CanvasKeeper() { drSelectCanvas(window, control); }
};

// Returns null if nothing is selected, upon which the callers fall back to the template. Works for
// any list type with `next` and `selected`.
template <class T>
T* lastSelected(T* head) {
    T* last = nullptr;
    for (T* o = head; o; o = o->next)
        if (o->selected) last = o;
    return last;
}

// Sizes outside 1 to 1000000 are held at the nearer limit.
void readLong(int n, int id, std::int32_t* value) {
    char text[64] = {};
    // A failed read, or a text that does not start with a number, leaves the value as it was, so
    // an empty field while typing does no harm to the record.
    if (tkGetString(n, id, text, sizeof text) != 0) return;
    char* end = nullptr;
    // Parsed as a 64-bit number and clamped before narrowing: "0" gives 1, "2000000" gives 1000000
    // and "12abc" gives 12. A number too long even for 64 bits is held by strtoll at its own limit
    // and so ends at ours.
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) return;
    *value = std::int32_t(v < kMinimumSize ? kMinimumSize : v > kMaximumSize ? kMaximumSize : v);
}
std::int32_t clampSize(std::int32_t v) { return v < kMinimumSize ? kMinimumSize : v > kMaximumSize ? kMaximumSize : v; }

// Goes through a local variable, so a failed read cannot disturb *value.
void readSelection(int n, int id, std::int32_t* value) {
    std::int32_t v = *value;
    if (tkGetSelection(n, id, &v) == 0) *value = v;
}

// A picked swatch becomes the colour; the frame moves with it.
void pickSwatch(int n, int control, const Event& e, ApSwatchClicks& clicks, std::int32_t* colour) {
    if (!clicks.accept(e.x, e.y)) return;
    const int swatch = apSwatchAtClick(n, control, e.x, e.y);
    // Clicks outside the twenty swatches and on the present colour change nothing.
    if (swatch < 0 || swatch > 19 || swatch == *colour) return;
    // The old frame has to be taken away while *colour still names the old swatch.
    apUnhighlightSwatch(n, control, *colour);
    apHighlightSwatch(n, control, swatch);
    *colour = swatch;
}

}  // namespace

// ---- Samples ---------------------------------------------------------------------------------------

void mwDrawLineSample(int dialog, int control, const LineAttributes* a, int arrowType) {
    drSelectCanvas(dialog, control);
    drClearCanvas();
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    drSetColor(a->colour);
    drSetLineStyle(a->style, a->width);
    drMoveTo(0, h / 2);
    drLineTo(w, h / 2);
    // Other kinds, such as the outline of a shape, get no arrowheads.
    if (a->kind != laLine) return;
    // Back to style 0 and width 1, or a dashed or thick line would spoil the outline of the small
    // arrowheads.
    drSetLineStyle(0, 1);
    auto mark = [&](int tipX, int baseX) {
        // A triangle with its tip at the line's end. On a canvas 100 wide and 20 high the right
        // one has its tip at (100, 10) and its base at (90, 13) and (90, 7).
        const Mpoint2 t[3] = {{double(tipX), h / 2.0}, {double(baseX), h / 2.0 + 3}, {double(baseX), h / 2.0 - 3}};
        drDrawPolygonOutline(3, t);
        drSetFillEnabled(1);
        drSetFillPattern(0);
        drDrawPolygon(3, t);
        // Filling is switched off again so that it does not carry over into later drawing.
        drSetFillEnabled(0);
    };
    // Type 1 is an arrowhead at the left end, 2 at the right and 3 at both.
    if (arrowType == 2 || arrowType == 3) mark(w, w - 10);
    if (arrowType == 1 || arrowType == 3) mark(0, 10);
}

void mwDrawTextPreview(int dialog, int control, const MapText* text, const char* string) {
    drSelectCanvas(dialog, control);
    drClearCanvas();
    int w = 0, h = 0;
    drGetCanvasSize(&w, &h);
    int tw = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont(string, text->font.value, &tw, &ascent, &descent);
    // Centres the text on the canvas; y is the baseline and grows downwards. With h = 40, ascent
    // 12 and descent 4, y is 8 + 20 - 4 = 24, so the text reaches from 12 to 28, evenly around 20.
    const int x = int(w / 2.0 - tw / 2.0);
    const int y = int((ascent + descent) / 2.0 + h / 2.0 - descent);
    if (text->filled) {
        // The box leaves a margin of 3 pixels around the text, 2 below it, and is drawn first so
        // that the text lies on top.
        const Mpoint2 box[4] = {{double(x - 3), double(y - ascent - 3)},
                                {double(x - 3), double(y + descent + 2)},
                                {double(x + tw + 3), double(y + descent + 2)},
                                {double(x + tw + 3), double(y - ascent - 3)}};
        drSetColor(text->fillColour);
        drSetFillEnabled(1);
        drSetFillPattern(0);
        drDrawPolygon(4, box);
        drSetFillEnabled(0);
    }
    drDrawTextInColor(string, x, y, text->font.value, 0, text->line.colour);
}

// ---- Line Attributes --------------------------------------------------------------------------------

void mwLineAttributesDialog() {
    constexpr int n = 213;
    CanvasKeeper keeper;
    MapLine* selected = lastSelected(mwLineList);
    MapLine* r = selected ? selected : &mwDefaultLine;
    struct Values {
        std::int32_t colour, width, style, arrowType, arrowLength, arrowWidth;
        // Comparing bytes works because six integers of equal size leave no padding between them;
        // a member of another size could break it.
        bool operator!=(const Values& o) const { return std::memcmp(this, &o, sizeof o) != 0; }
    };
    auto valuesOf = [r] {
        return Values{r->line.colour, r->line.width, r->line.style, r->arrowType, r->arrowLength, r->arrowWidth};
    };
    const Values saved = valuesOf();
    // The values last drawn, against which changeTest decides whether the sample needs drawing
    // again.
    Values drawn = saved;
    tkBindLong(n, 5, &r->line.width);
    tkBindSelection(n, 8, &r->line.style);
    tkBindSelection(n, 12, &r->arrowType);
    tkBindLong(n, 18, &r->arrowLength);
    tkBindLong(n, 19, &r->arrowWidth);
    ApSwatchClicks clicks;
    bool changed = false, accepted = false;
    // Reads all controls into the record and redraws the sample if anything differs from the last
    // drawing. `changed` stays set from then on, even if the user goes back to the old values.
    auto changeTest = [&] {
        readLong(n, 5, &r->line.width);
        readSelection(n, 8, &r->line.style);
        readSelection(n, 12, &r->arrowType);
        readLong(n, 18, &r->arrowLength);
        readLong(n, 19, &r->arrowWidth);
        const Values now = valuesOf();
        if (now != drawn) {
            changed = true;
            mwDrawLineSample(n, 4, &r->line, r->arrowType);
            drawn = now;
        }
    };
    Event e;
    while (nextEvent(n, &e, &accepted)) {
        // The swatches and the sample are drawn by hand, so they have to be repeated whenever the
        // dialog is redrawn.
        if (e.code == EV_DIALOG_REDRAW) {
            apDrawColorSwatches(n, 3, r->line.colour);
            drSetWindowBackground(backgroundColor, n, 4);
            mwDrawLineSample(n, 4, &r->line, r->arrowType);
            continue;
        }
        if (e.code == 3) pickSwatch(n, 3, e, clicks, &r->line.colour);
        changeTest();
    }
    if (!accepted) {
        r->line.colour = saved.colour;
        r->line.width = saved.width;
        r->line.style = saved.style;
        r->arrowType = saved.arrowType;
        r->arrowLength = saved.arrowLength;
        r->arrowWidth = saved.arrowWidth;
    }
    // The bindings write back what the fields hold; sizes stay in range.
    r->line.width = clampSize(r->line.width);
    r->arrowLength = clampSize(r->arrowLength);
    r->arrowWidth = clampSize(r->arrowWidth);
    if (accepted) {
        // Picks up what was typed just before OK, which the loop did not get to see.
        changeTest();
        // OK without a change leaves the other selected lines alone, so lines with differing
        // attributes are not made alike by just looking at them.
        if (changed)
            for (MapLine* l = mwLineList; l; l = l->next) {
                if (!l->selected || l == r) continue;
                l->line.colour = r->line.colour;
                l->line.width = r->line.width;
                l->line.style = r->line.style;
                l->arrowType = r->arrowType;
                l->arrowLength = r->arrowLength;
                l->arrowWidth = r->arrowWidth;
            }
    }
    tkRequestRedraw(0);
    tkCloseWindow(n);
}

// ---- Rectangle / Oval Attributes ----------------------------------------------------------------------

void mwRectangleOvalAttributesDialog() {
    constexpr int n = 214;
    constexpr int kWidth = 4, kColour = 6, kStyle = 14, kPattern = 8, kFillColour = 10, kFillChoice = 17;
    CanvasKeeper keeper;
    MapShape* selected = lastSelected(mwShapeList);
    MapShape* r = selected ? selected : &mwDefaultShape;
    // Taken before any control is bound to the record, so that Cancel can restore from it.
    const MapShape saved = *r;
    // Remembers the pattern while the fill choice is 1 and the record holds 999. Starting from
    // pattern 5, button 19 stores 999 and button 18 brings back 5.
    std::int32_t lastPattern = r->fillPattern;
    // A fillPattern of 999 goes with fill choice 1, in which the pattern and fill colour controls
    // are greyed; any other value is choice 0. The two must be kept in step.
    std::int32_t fillChoice = r->fillPattern == 999 ? 1 : 0;
    tkBindLong(n, kWidth, &r->line.width);
    tkBindSelection(n, kStyle, &r->line.style);
    tkBindSelection(n, kFillChoice, &fillChoice);
    tkSetControlsEnabled(n, 8, 11, fillChoice == 0);
    std::int32_t sampleWidth = r->line.width;
    auto drawPattern = [&] {
        DisplayStyle style;
        // 999 is no pattern to draw, so the sample shows pattern 0 instead.
        const int pattern = fillChoice == 1 || r->fillPattern == 999 ? 0 : r->fillPattern;
        // A greyed control shows its pattern in light grey.
        dpSetDisplayStyle(&style, dsFill, fillChoice == 1 ? 2 : r->fillColour, pattern, 0, 0);
        apDrawFillSample(n, kPattern, &style);
    };
    bool accepted = false;
    Event e;
    while (nextEvent(n, &e, &accepted)) {
        switch (e.code) {
        case EV_DIALOG_REDRAW:
            mwDrawLineSample(n, kColour, &r->line, 0);
            drawPattern();
            gnFillCanvas(n, kFillColour, r->fillColour);
            break;
        case kColour: {
            int chosen = r->line.colour;
            apColorPatternDialog(1, e.x, e.y, r->line.colour, &chosen);
            if (chosen != r->line.colour) {
                r->line.colour = chosen;
                mwDrawLineSample(n, kColour, &r->line, 0);
            }
            break;
        }
        case kPattern: {
            // The canvas can still report clicks while greyed, so the choice is tested here too.
            if (fillChoice == 1) break;
            int chosen = lastPattern;
            apColorPatternDialog(2, e.x, e.y, r->fillPattern, &chosen);
            lastPattern = chosen;
            if (chosen != r->fillPattern) {
                r->fillPattern = chosen;
                drawPattern();
            }
            break;
        }
        case kFillColour: {
            if (fillChoice == 1) break;
            int chosen = r->fillColour;
            apColorPatternDialog(1, e.x, e.y, r->fillColour, &chosen);
            if (chosen != r->fillColour) {
                r->fillColour = chosen;
                gnFillCanvas(n, kFillColour, r->fillColour);
            }
            break;
        }
        case 15:
        case 16:
            readSelection(n, kStyle, &r->line.style);
            mwDrawLineSample(n, kColour, &r->line, 0);
            break;
        case 18:
            fillChoice = 0;
            tkSetControlsEnabled(n, 8, 11, true);
            // A shape that came in with 999 has no earlier pattern to return to and gets 0.
            r->fillPattern = lastPattern == 999 ? 0 : lastPattern;
            drawPattern();
            gnFillCanvas(n, kFillColour, r->fillColour);
            break;
        case 19:
            fillChoice = 1;
            tkSetControlsEnabled(n, 8, 11, false);
            r->fillPattern = 999;
            drawPattern();
            break;
        default: break;
        }
        // Read after every event, as typing in the width field has no case of its own; the sample
        // is redrawn just when the number differs.
        readLong(n, kWidth, &r->line.width);
        if (r->line.width != sampleWidth) {
            sampleWidth = r->line.width;
            mwDrawLineSample(n, kColour, &r->line, 0);
        }
    }
    r->line.width = clampSize(r->line.width);
    if (accepted) {
        // The loop ended before reading the last state of the controls.
        readLong(n, kWidth, &r->line.width);
        readSelection(n, kStyle, &r->line.style);
        BYTE more = 0;
        mwCheckShapesSelected(&more);
        if (more) {
            BYTE abort = 0;
            // The dialog's samples may have left another canvas current. The shapes are drawn here
            // before the new values are copied to them.
            drSelectCanvas(0, -1);
            mwDrawMapShapes(&abort, 1);
            for (MapShape* s = mwShapeList; s; s = s->next) {
                if (!s->selected) continue;
                s->line.width = r->line.width;
                s->line.colour = r->line.colour;
                s->line.style = r->line.style;
                s->fillPattern = r->fillPattern;
                s->fillColour = r->fillColour;
            }
        }
    } else {
        // Just the attributes edited here are put back; the rest of the record is left as it is.
        r->line = saved.line;
        r->fillPattern = saved.fillPattern;
        r->fillColour = saved.fillColour;
    }
    tkRequestRedraw(0);
    tkCloseWindow(n);
}

// ---- Map Text Attributes ----------------------------------------------------------------------------

void mwMapTextAttributesDialog(BYTE* cancelled) {
    constexpr int n = 224;
    constexpr int kSwatches = 3, kFont = 6, kString = 7, kPreview = 9, kFill = 10, kFillColour = 11, kFillLabel = 12;
    CanvasKeeper keeper;
    if (cancelled) *cancelled = 0;
    MapText* r = nullptr;
    MapText* previous = nullptr;
    int count = 0;
    bool mixed = false;
    for (MapText* t = mwTextList; t; t = t->next) {
        if (!t->selected) continue;
        r = t;
        ++count;
        // Comparing neighbours is enough to find any difference. For "A", "A", "B" the loop stops
        // at the third text with count 3 and r on "B"; the count is exact only if all strings
        // agree, but above 1 whenever several are selected.
        if (previous && std::strcmp(previous->string, t->string) != 0) {
            mixed = true;
            break;
        }
        previous = t;
    }
    if (!r) r = &mwDefaultText;
    const MapText saved = *r;
    tkBindString(n, kString, r->string, sizeof r->string);
    // Texts with differing strings show a mixed field; unless the user types there, each keeps its
    // own string on OK.
    if (mixed) tkSetMixedState(n, kString, 1);
    // The check box needs an 8-bit variable of its own, from which r->filled is set on each click.
    std::int8_t fill = r->filled ? 1 : 0;
    tkBindCheck(n, kFill, &fill);
    tkSetControlsEnabled(n, kFillColour, kFillLabel, r->filled != 0);
    tkSetFocusEdit(n, kString);
    ApSwatchClicks clicks;
    bool fontChosen = false;
    auto preview = [&] { mwDrawTextPreview(n, kPreview, r, r->string); };
    auto readString = [&] {
        // Read into a buffer first, so that a failed read leaves the string alone and the change
        // goes through mwSetTextString.
        char buffer[sizeof r->string] = {};
        if (tkGetString(n, kString, buffer, sizeof buffer) == 0) mwSetTextString(r, buffer);
    };
    bool accepted = false;
    Event e;
    while (nextEvent(n, &e, &accepted)) {
        switch (e.code) {
        case EV_DIALOG_REDRAW:
            apDrawColorSwatches(n, kSwatches, r->line.colour);
            drSetWindowBackground(backgroundColor, n, kPreview);
            preview();
            gnFillCanvas(n, kFillColour, r->fillColour);
            break;
        case kSwatches:
            pickSwatch(n, kSwatches, e, clicks, &r->line.colour);
            preview();
            break;
        case kFont:
            fontChosen = true;
            ouChooseFont(&r->font.value);
            // The chooser writes to the raw value inside the font object, so adopt() follows
            // before the font is drawn or copied.
            r->font.adopt();
            preview();
            break;
        case kFill:
            tkGetCheck(n, kFill, &fill);
            r->filled = fill ? 1 : 0;
            tkSetControlsEnabled(n, kFillColour, kFillLabel, r->filled != 0);
            preview();
            break;
        case kString:
            readString();
            preview();
            break;
        case kFillColour: {
            int chosen = r->fillColour;
            apColorPatternDialog(1, 300, 300, r->fillColour, &chosen);
            r->fillColour = chosen;
            preview();
            gnFillCanvas(n, kFillColour, r->fillColour);
            break;
        }
        default: break;
        }
    }
    if (accepted) {
        int stillMixed = mixed ? 1 : 0;
        // Asked again at OK: if the user has typed a string, the field is no longer mixed and the
        // string goes to all selected texts.
        if (mixed) tkIsMixedState(n, kString, &stillMixed);
        if (!stillMixed) readString();
        if (count > 1) {
            BYTE abort = 0;
            drSelectCanvas(0, -1);
            mwDrawMapTexts(&abort, 1);
            for (MapText* t = mwTextList; t; t = t->next) {
                if (!t->selected || t == r) continue;
                t->line.colour = r->line.colour;
                // Fonts are copied just after the font button was used; otherwise each text keeps
                // its own font, while colour and fill are made alike regardless.
                if (fontChosen) t->font = r->font;
                t->filled = r->filled;
                t->fillColour = r->fillColour;
                if (!stillMixed) mwSetTextString(t, r->string);
            }
        }
        // The field was bound to r->string, so the saved string is put back to keep r's own text
        // in a mixed selection.
        if (stillMixed) std::memcpy(r->string, saved.string, sizeof r->string);
        // The next new text starts with these attributes, but not with the string. The line and
        // shape dialogs leave their templates alone when an object was edited.
        if (r != &mwDefaultText) {
            mwDefaultText.line.colour = r->line.colour;
            mwDefaultText.font = r->font;
            mwDefaultText.filled = r->filled;
            mwDefaultText.fillColour = r->fillColour;
        }
    } else {
        r->line.colour = saved.line.colour;
        r->font = saved.font;
        std::memcpy(r->string, saved.string, sizeof r->string);
        r->filled = saved.filled;
        r->fillColour = saved.fillColour;
        if (cancelled) *cancelled = 1;
    }
    // No redraw is requested here, unlike in the other two dialogs; mwAttributesCommand does it
    // after editing selected texts.
    tkCloseWindow(n);
}

void mwAttributesCommand() {
    // All three tests are made before the first dialog opens. A mixed selection then gets one
    // dialog after another, and Cancel in one does not keep the next from opening.
    const bool lines = mwCheckLinesSelected(nullptr) || mwCheckLineVerticesSelected(nullptr);
    const bool shapes = mwCheckShapesSelected(nullptr);
    const bool texts = mwCheckTextsSelected(nullptr);
    if (lines) mwLineAttributesDialog();
    if (shapes) mwRectangleOvalAttributesDialog();
    if (texts) {
        BYTE cancelled = 0;
        mwMapTextAttributesDialog(&cancelled);
    }
    if (!lines && !shapes && !texts) {
        // With nothing selected, the current drawing tool tells which template to edit; other
        // tools open no dialog.
        switch (currentTool) {
        case 69: {
            BYTE cancelled = 0;
            mwMapTextAttributesDialog(&cancelled);
            break;
        }
        case 70:
        case 71: mwRectangleOvalAttributesDialog(); break;
        case 72: mwLineAttributesDialog(); break;
        default: break;
        }
        // Only the template of new objects changed: nothing drawn differs.
        return;
    }
    tkRequestRedraw(0);
}
