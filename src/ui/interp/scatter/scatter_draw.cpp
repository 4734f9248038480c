// The item drawers of scatter point sets.
#include "ui/interp/scatter/scatter_draw.h"

#include <cstdio>

#include "data/common/module_codes.h"
#include "data/display/contour_options.h"
#include "data/interp/scatter_options.h"
#include "data/tin/tin.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/item_draw.h"
#include "ui/common/module_state.h"
#include "ui/interp/scatter/scatter_scene.h"
#include "ui/media/dxf_export.h"
#include "toolkit/drawing/dxf_color.h"

namespace {

// Any module but 2D scatter reads the 3D options here, while the data colour lookups below take 2D
// for anything but 3D. Callers should therefore pass one of the two scatter codes.
bool inactiveShown(int module) {
    return (module == MODULE_2DSCAT ? scatter2DDisplay : scatter3DDisplay).inactivePoints.display != 0;
}

}  // namespace

// Turns a value into a ramp position from 0 to 1. With a range of 10 to 30, the value 25 gives
// 0.75, while 40 gives 1.5 and is cut to 1.
void dpSetScatterRampColor(double minimum, double maximum, double value, int module) {
    const DataColorOptions& o = module == MODULE_3DSCAT ? dataColor3D : dataColor2D;
    if (o.specifiedRange) {
        minimum = o.minimum;
        maximum = o.maximum;
    }
    // A range of zero width would divide by zero, so all its values take the start of the ramp.
    double t = maximum == minimum ? 0.0 : (value - minimum) / (maximum - minimum);
    if (!(t > 0.0)) t = 0.0;  // also a NaN value
    if (t > 1.0) t = 1.0;
    rdSetRampColor(t);
}

void dpDrawScatterSymbols(const VertexList& vertices, const DisplayStyle* style, int module) {
    rdSetLineStyle(0, 2);
    dpApplyDisplayStyle(style);
    const bool dataColors = (module == MODULE_3DSCAT ? dataColor3D : dataColor2D).displayDataColors != 0;
    // With data colours on, the colour is set point by point in the loop below instead.
    if (!dataColors) rdSetColor(style->color);
    double minimum = 0.0, maximum = 0.0;
    if (dataColors) {
        const char* title = nullptr;
        if (!scScatterActiveRange(module, &minimum, &maximum, &title)) {
            // No data set range: the values of the points themselves.
            bool first = true;
            // Inactive points are skipped so that their values cannot stretch the ramp. The first
            // active value seeds both ends: 5, 2, 9 gives 2 to 9, where starting from zero would
            // give 0 to 9.
            for (const TinVertex* v = vertices.first; v; v = v->next) {
                if (!v->active) continue;
                if (first || v->value < minimum) minimum = v->value;
                if (first || v->value > maximum) maximum = v->value;
                first = false;
            }
        }
    }
    for (const TinVertex* v = vertices.first; v; v = v->next) {
        if (!v->active) continue;
        if (dataColors) dpSetScatterRampColor(minimum, maximum, v->value, module);
        dpDrawVertexSymbolShape(v, style);
    }
    // A second pass puts inactive points over the active ones, in a single colour even while data
    // colours are on.
    if (inactiveShown(module)) {
        rdSetColor((module == MODULE_3DSCAT ? scatter3DDisplay : scatter2DDisplay).inactivePoints.color);
        for (const TinVertex* v = vertices.first; v; v = v->next)
            if (!v->active) dpDrawVertexSymbolShape(v, style);
    }
    // Keeps the line style set at the top from reaching whatever is drawn next.
    rdSetLineStyle(0, 1);
}

namespace {

void scatterLabels(const VertexList& vertices, const DisplayStyle* style, bool values) {
    // No module is passed in, so the current one decides, narrowed to one of the two scatter
    // codes.
    const bool inactive = inactiveShown(currentModule == MODULE_2DSCAT ? MODULE_2DSCAT : MODULE_3DSCAT);
    char text[48];
    for (const TinVertex* v = vertices.first; v; v = v->next) {
        if (!v->active && !inactive) continue;
        double sx, sy;
        vwProjectVertex(v, &sx, &sy);
        if (values)
            std::snprintf(text, sizeof text, "%.4g", static_cast<double>(v->value));
        else
            std::snprintf(text, sizeof text, "%1d", static_cast<int>(v->id));
        // Numbers and values sit at different heights so both can show at once: for a point at
        // pixel (100, 200) the number goes to (104, 196) and the value to (104, 212).
        drDrawStyledText(text, drPixel(sx) + 4, drPixel(sy) + (values ? 12 : -4), style, 0);
        // The export takes the point's own coordinates, without the pixel offsets used on screen.
        if (dxExporting) dxWriteText(text, v->x, v->y, v->z, style);
    }
}

}  // namespace

void dpDrawScatterPointNumbers(const VertexList& vertices, const DisplayStyle* style) {
    scatterLabels(vertices, style, false);
}

void dpDrawScatterPointValues(const VertexList& vertices, const DisplayStyle* style) {
    scatterLabels(vertices, style, true);
}

