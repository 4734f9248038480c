/*
 * Routes the four style setters through the rd* forwarders, so a style applied here also reaches a
 * recorder.
 */
#include "render/style/display_style.h"

#include "render/style/draw_calls.h"

DisplayStyle dpScratchStyle;

void dpApplyDisplayStyle(const DisplayStyle* style) {
    static const DsPen pen{[](std::int32_t color) { rdSetColor(color); }, rdSetPointSize, rdSetLineStyle,
                           rdSetFillPattern};
    dsApplyDisplayStyle(style, pen);
}
