// Selection markers of the drawing objects: a line is traced again with a
// wider pen, a rectangle or oval gets eight standard markers around its
// frame, a text a dashed box, a line vertex the standard marker. All are
// XOR figures, so drawing one twice takes it away again.
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_render.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"

namespace {

struct Rounded {
    int x, y;
};

// Markers sit on whole pixels: the view's mapping plus a half, truncated.
Rounded roundedScreenOf(double x, double y, double z) {
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    return Rounded{drPixel(sx + 0.5), drPixel(sy + 0.5)};
}

void lineFigure(const MapLine* line) {
    if (!line || !line->vertices) return;
    DisplayStyle pen;
    dpSetDisplayStyle(&pen, dsLine, backgroundColor, line->line.style, line->line.width + 2, 0);
    dpApplyDisplayStyle(&pen);
    drSetDrawMode(1);
    bool first = true;
    for (const MapLineVertex* v = line->vertices; v; v = v->next) {
        const Rounded p = roundedScreenOf(v->x, v->y, v->z);
        if (first)
            drMoveTo(p.x, p.y);
        else
            drLineTo(p.x, p.y);
        first = false;
    }
    drSetDrawMode(0);
    mwApplyLineAttributes(line);
}

void shapeFigure(const MapShape* shape) {
    if (!shape) return;
    double sx[4], sy[4];
    for (int i = 0; i < 4; ++i) vwWorldToScreen(shape->corners[i].x, shape->corners[i].y, shape->corners[i].z, &sx[i], &sy[i]);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        seDrawMarker(drPixel(sx[i] + 0.5), drPixel(sy[i] + 0.5));
        seDrawMarker(drPixel((sx[i] + sx[j]) / 2.0 + 0.5), drPixel((sy[i] + sy[j]) / 2.0 + 0.5));
    }
}

void textFigure(const MapText* text) {
    if (!text) return;
    double x = 0.0, y = 0.0;
    vwWorldToScreen(text->x, text->y, text->z, &x, &y);
    int w = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont(text->string, text->font.value, &w, &ascent, &descent);
    dpApplyDisplayStyle(&seMarkerStyle);
    drSetDrawMode(1);
    drSetLineStyle(1, 2);
    const double box[5][2] = {{x - 5, y - ascent - 5}, {x - 5, y + descent + 5}, {x + w + 5, y + descent + 5},
                              {x + w + 5, y - ascent - 5}, {x - 5, y - ascent - 5}};
    drMoveTo(box[0][0], box[0][1]);
    for (int i = 1; i < 5; ++i) drLineTo(box[i][0], box[i][1]);
    drSetDrawMode(0);
    drSetLineStyle(0, 1);
}

void lineVertexFigure(const MapLineVertex* vertex) {
    if (!vertex) return;
    const Rounded p = roundedScreenOf(vertex->x, vertex->y, vertex->z);
    seDrawMarker(p.x, p.y);
}

}  // namespace

void seDrawLineObjectMarker(const MapLine* line) { lineFigure(line); }
void seToggleLineObjectMarker(const MapLine* line) { lineFigure(line); }
void seDrawShapeObjectMarkers(const MapShape* shape) { shapeFigure(shape); }
void seToggleShapeObjectMarkers(const MapShape* shape) { shapeFigure(shape); }
void seDrawTextObjectMarker(const MapText* text) { textFigure(text); }
void seToggleTextObjectMarker(const MapText* text) { textFigure(text); }
void seDrawMapLineVertexMarker(const MapLineVertex* vertex) { lineVertexFigure(vertex); }
void seToggleMapLineVertexMarker(const MapLineVertex* vertex) { lineVertexFigure(vertex); }
