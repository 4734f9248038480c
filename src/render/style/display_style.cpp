#include "render/style/display_style.h"

#include "render/style/draw_calls.h"

DisplayStyle dpScratchStyle;

void dpApplyDisplayStyle(const DisplayStyle* style) {
    rdSetColor(style->color);
    switch (style->kind) {
    case dsPoint:
        rdSetPointSize(style->u.point.radius);
        break;
    case dsLine:
        rdSetLineStyle(style->u.line.style, style->u.line.width);
        break;
    case dsSymbol:
        rdSetLineStyle(0, 2);
        break;
    case dsFill:
        rdSetFillPattern(style->u.fill.pattern);
        break;
    default:
        break;
    }
}
