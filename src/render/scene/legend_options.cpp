/*
 * Starts the triad as shown, in colour 1, with axes 50 pixels long.
 */
#include "render/scene/legend_options.h"

DisplayStyle triadStyle = [] {
    DisplayStyle s;
    s.display = 1;
    s.color = 1;
    s.kind = dsLine;
    s.u.line.width = 1;
    return s;
}();
std::int32_t triadLength = 50;
