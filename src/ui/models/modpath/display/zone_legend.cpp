/*
 * Gathers the distinct zone codes of the grid's cells and turns each into a legend entry, once as
 * text for measuring and once as a drawn box with its label. Both ways walk the list from
 * zoneCodes and format through entryText, so the texts measured are the texts drawn. Nothing is
 * kept between calls: the list is collected anew from the cells each time.
 */
#include "ui/models/modpath/display/zone_legend.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr FontValue kLegendFont = 2;
constexpr std::size_t kMostCodes = 1000;
constexpr const char* kTitle = "MODPATH Zones";

bool zonesShown() { return mpModelDefined && mpDisplay.displayZoneCodes; }

// The distinct zone codes of the cells, in cell order.
std::vector<int> zoneCodes() {
    std::vector<int> codes;
    int cells = 0, nodes = 0;
    if (!gd3DGrid.cells) return codes;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // The cap counts distinct codes, not cells, and also bounds the linear search below.
    for (int n = 0; n < cells && codes.size() < kMostCodes; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        if (!c || !c->modelData || !c->modelData->particleValues) continue;
        const int code = c->modelData->particleValues->zoneCode;
        bool known = false;
        for (int k : codes)
            if (k == code) {
                known = true;
                break;
            }
        if (!known) codes.push_back(code);
    }
    return codes;
}

std::string entryText(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "zonecode %d", code);
    return text;
}

}  // namespace

// The legend's own switch is tested only here; the texts and the drawing check just that zone
// codes are shown.
bool mpZoneLegendShown() { return mpDisplay.displayZoneLegend && zonesShown(); }

void mpZoneLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context) {
    if (!text || !zonesShown()) return;
    for (int code : zoneCodes()) text(entryText(code).c_str(), false, context);
    text(kTitle, true, context);
}

void mpDrawZoneLegend(int x, int* y) {
    if (!y || !zonesShown()) return;
    rdSelectCanvas(0, -1);
    const int ink = backgroundColor == 1 ? 0 : 1;
    DisplayStyle style;
    dpSetDisplayStyle(&style, dsText, ink, static_cast<std::intptr_t>(kLegendFont), 0, 0);
    *y -= 15;
    for (int code : zoneCodes()) {
        std::uint8_t created = 0;
        const Material* m = mlGetZoneMaterial(code, &created);
        // The box hangs around the cursor: with *y at 100 it spans 80 to 104, and the next one, at
        // 76, spans 56 to 80, so the boxes touch.
        const int top = *y - 20;
        // A code without a material still gets its outline and label.
        if (m) {
            rdSetColor(m->color);
            rdDrawFilledRectangle(x, top, 24, 24);
        }
        rdSetColor(ink);
        rdSetLineStyle(0, 1);
        rdMoveTo(x, top);
        rdLineTo(x + 24, top);
        rdLineTo(x + 24, top + 24);
        rdLineTo(x, top + 24);
        rdLineTo(x, top);
        rdDrawStyledText(entryText(code).c_str(), x + 29, *y, &style, 0);
        *y -= 24;
    }
    rdSetColor(ink);
    rdDrawStyledText(kTitle, x, *y, &style, 0);
    int width = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont(kTitle, kLegendFont, &width, &ascent, &descent);
    *y -= ascent + descent;
}
