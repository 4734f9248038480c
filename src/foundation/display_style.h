// The display style: whether an item is shown, its palette colour and one or
// two values whose meaning depends on the kind (render/style/display_style.h
// puts one into the drawing layer).
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/font_record.h"

enum DisplayStyleKind : std::int32_t {
    dsPoint = 0,
    dsLine = 1,
    dsColorOnly = 2,
    dsText = 3,
    dsSymbol = 4,
    dsFill = 5,
};

struct DisplayStyle {
    BYTE display = 0;
    std::int32_t color = 0;
    std::int32_t kind = 0;
    // The font of a text style is a pointer-wide font value; the other
    // variants are two 32-bit words. A new style starts from the widest
    // variant zeroed: zeroing only the first (a 4-byte radius) left the
    // upper half of a default text style's font undefined.
    union {
        struct {
            std::int32_t radius;
        } point;
        struct {
            std::int32_t width;
            std::int32_t style;
        } line;
        struct {
            FontValue font;
            BYTE fill;
        } text;
        struct {
            std::int32_t shape;
            std::int32_t size;
        } symbol;
        struct {
            std::int32_t pattern;
        } fill;
    } u = {.text = {0, 0}};
};

// Stores kind and colour, then by kind: 0 b as radius; 1 a as line style and
// b as width; 3 a as font and flag as fill; 4 a as shape and b as size; 5 a as
// pattern. The shown flag is never touched.
void dpSetDisplayStyle(DisplayStyle* style, std::int32_t kind, std::int32_t color, std::intptr_t a, std::int32_t b,
                       std::int32_t flag);

// Copies kind, colour and shown flag, then the value fields the kind uses.
void dpCopyDisplayStyle(DisplayStyle* dst, const DisplayStyle* src);

// What putting a style into a drawing layer takes: its colour, point size,
// line style and width, and fill pattern.
struct DsPen {
    void (*color)(std::int32_t color);
    void (*pointSize)(int halfSize);
    void (*lineStyle)(int style, int width);
    void (*fillPattern)(int pattern);
};

// Makes the style current through the pen: its colour, then by kind the
// point size (0), line style and width (1), a solid line of width 2 for
// symbols (4) or the fill pattern (5). The shown flag is the caller's to
// test; nothing is restored afterwards.
void dsApplyDisplayStyle(const DisplayStyle* style, const DsPen& pen);
