// Kind, colour, width and style of a drawn line (drawing objects and the
// grid frame).
#pragma once

#include <cstdint>

enum LineAttributesKind : std::int32_t {
    laLine = 0,
    laRectangle = 1,
    laOval = 2,
    laText = 3,
    laGridFrame = 4,
};

struct LineAttributes {
    std::int32_t kind = 0;
    std::int32_t colour = 0;
    std::int32_t width = 0;
    std::int32_t style = 0;
};
