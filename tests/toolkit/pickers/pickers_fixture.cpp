/*
 * Each builder sets the kind together with the part of u that belongs to it, so a test starts from
 * a matching pair.
 */
#include "pickers_fixture.h"

DisplayStyle lineStyle(int color, int width, int style) {
    DisplayStyle s;
    s.kind = dsLine;
    s.color = color;
    s.u.line.width = width;
    s.u.line.style = style;
    return s;
}

DisplayStyle symbolStyle(int color, int shape, int size) {
    DisplayStyle s;
    s.kind = dsSymbol;
    s.color = color;
    s.u.symbol.shape = shape;
    s.u.symbol.size = size;
    return s;
}
