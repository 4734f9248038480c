/*
 * Fills, copies and applies a tagged union in which the kind decides which member of the value
 * part is live. Each switch touches no member but the one its kind names, so a value must be read
 * under the kind it was stored with. A style is normally filled or copied first and then put into
 * effect through the pen callbacks.
 */
#include "foundation/display_style.h"

// `a` is pointer-wide because a text style passes its font value here, which can be an address;
// the other kinds narrow it to 32 bits.
void dpSetDisplayStyle(DisplayStyle* style, std::int32_t kind, std::int32_t color, std::intptr_t a, std::int32_t b,
                       std::int32_t flag) {
    style->kind = kind;
    style->color = color;
    switch (kind) {
    case dsPoint:
        style->u.point.radius = b;
        break;
    case dsLine:
        style->u.line.style = static_cast<std::int32_t>(a);
        style->u.line.width = b;
        break;
    case dsText:
        style->u.text.font = a;
        style->u.text.fill = static_cast<BYTE>(flag);
        break;
    case dsSymbol:
        style->u.symbol.shape = static_cast<std::int32_t>(a);
        style->u.symbol.size = b;
        break;
    case dsFill:
        style->u.fill.pattern = static_cast<std::int32_t>(a);
        break;
    // A colour-only or unknown kind leaves the old value bytes in place.
    default:
        break;
    }
}

void dpCopyDisplayStyle(DisplayStyle* dst, const DisplayStyle* src) {
    dst->kind = src->kind;
    dst->color = src->color;
    dst->display = src->display;
    switch (src->kind) {
    case dsPoint:
        dst->u.point.radius = src->u.point.radius;
        break;
    case dsLine:
        dst->u.line.width = src->u.line.width;
        dst->u.line.style = src->u.line.style;
        break;
    case dsText:
        // Copies the font value, not the record, so both styles refer to one FontRecord.
        dst->u.text.font = src->u.text.font;
        dst->u.text.fill = src->u.text.fill;
        break;
    case dsSymbol:
        dst->u.symbol.shape = src->u.symbol.shape;
        dst->u.symbol.size = src->u.symbol.size;
        break;
    case dsFill:
        dst->u.fill.pattern = src->u.fill.pattern;
        break;
    default:
        break;
    }
}

void dsApplyDisplayStyle(const DisplayStyle* style, const DsPen& pen) {
    pen.color(style->color);
    switch (style->kind) {
    case dsPoint:
        pen.pointSize(style->u.point.radius);
        break;
    case dsLine:
        pen.lineStyle(style->u.line.style, style->u.line.width);
        break;
    case dsSymbol:
        pen.lineStyle(0, 2);
        break;
    case dsFill:
        pen.fillPattern(style->u.fill.pattern);
        break;
    default:
        break;
    }
}
