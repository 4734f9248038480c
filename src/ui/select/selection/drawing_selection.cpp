/*
 * Picks and selects the map's drawing objects by click, rubber-band box or polygon, with the
 * selected byte in each record as the whole state; no separate list is kept. The pickers walk the
 * global line, shape and text lists and change nothing; the click functions call them, then clear
 * what may not stay selected and flip the hit object. Vertex selection and whole-object selection
 * exclude each other on clicks, so each side clears the other once a hit is certain. Byte and
 * marker change together, except where keepMarkers asks otherwise.
 */
#include "ui/select/selection/drawing_selection.h"

#include <cmath>

#include "foundation/geom2d.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_order.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/screen_tests.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr double kHandleWindow = 8.0;

// The view-plane position of a world point: itself in a plan view, else
// through the view matrix.
void viewPlane(double x, double y, double z, double* ox, double* oy) {
    if (!vwView.planView) vwTransformXYZ(&x, &y, &z);
    *ox = x;
    *oy = y;
}

// The nearest candidate within the window around the click; a later one
// replaces the pick only when strictly nearer.
struct Nearest {
    // The click and the window's half sizes, both in view-plane units: at an xScale of 4, the 8
    // pixels become 2 units. The absolute value keeps the half sizes positive when a scale is
    // negative.
    double vx, vy, tx, ty;
    bool have = false;
    double score = 0.0;
    Nearest(int px, int py)
        : vx(vwPixelToWorldX(px)),
          vy(vwPixelToWorldY(py)),
          tx(std::fabs(kHandleWindow / vwView.xScale)),
          ty(std::fabs(kHandleWindow / vwView.yScale)) {}
    bool offer(double x, double y) {
        // The window is a square tested per axis, so a candidate 7 pixels off both ways qualifies
        // although it is about 9.9 pixels away. Squared distance then ranks the candidates, and a
        // tie keeps the earlier one.
        if (std::fabs(x - vx) > tx || std::fabs(y - vy) > ty) return false;
        const double d = (x - vx) * (x - vx) + (y - vy) * (y - vy);
        if (have && d >= score) return false;
        have = true;
        score = d;
        return true;
    }
};

// A world point on the screen, truncated toward zero.
POINT truncated(double x, double y, double z) {
    const double p[3] = {x, y, z};
    double sx = 0.0, sy = 0.0;
    vwProjectPoint(p, &sx, &sy);
    return POINT{static_cast<LONG>(sx), static_cast<LONG>(sy)};
}

// The same, rounded (the box selections).
sesel::Pixel rounded(double x, double y, double z) {
    const double p[3] = {x, y, z};
    double sx = 0.0, sy = 0.0;
    vwProjectPoint(p, &sx, &sy);
    return sesel::Pixel{drPixel(sx + 0.5), drPixel(sy + 0.5)};
}

// The toggle helpers flip the byte and the marker from either state, so calling one twice for the
// same object in one command would cancel out.
void toggleLine(MapLine* line) {
    line->selected = line->selected ? 0 : 1;
    seToggleLineObjectMarker(line);
}
void toggleShape(MapShape* shape) {
    shape->selected = shape->selected ? 0 : 1;
    seToggleShapeObjectMarkers(shape);
}
void toggleText(MapText* text) {
    text->selected = text->selected ? 0 : 1;
    seToggleTextObjectMarker(text);
}
// The select helpers leave an already selected object alone, so its marker is not drawn a second
// time and a box never unselects.
void selectLine(MapLine* line) {
    if (line->selected) return;
    line->selected = 1;
    seDrawLineObjectMarker(line);
}
void selectShape(MapShape* shape) {
    if (shape->selected) return;
    shape->selected = 1;
    seDrawShapeObjectMarkers(shape);
}
void selectText(MapText* text) {
    if (text->selected) return;
    text->selected = 1;
    seDrawTextObjectMarker(text);
}

bool shapesShown() { return mwShowRectangles || mwShowOvals; }

}  // namespace

// ---- Clears ---------------------------------------------------------------------------------

void seClearSelectedMapLineVertices(int keepMarkers) {
    for (MapLine* l = mwLineList; l; l = l->next)
        for (MapLineVertex* v = l->vertices; v; v = v->next) {
            if (!v->selected) continue;
            // The marker is flipped just for vertices whose byte was set; flipping it for the
            // others would make markers appear.
            if (!keepMarkers) seToggleMapLineVertexMarker(v);
            v->selected = 0;
        }
}

void seClearSelectedMapLines(int keepMarkers) {
    for (MapLine* l = mwLineList; l; l = l->next) {
        if (!l->selected) continue;
        if (!keepMarkers) seToggleLineObjectMarker(l);
        l->selected = 0;
    }
}

void seClearSelectedMapShapes(int keepMarkers) {
    for (MapShape* s = mwShapeList; s; s = s->next) {
        if (!s->selected) continue;
        if (!keepMarkers) seToggleShapeObjectMarkers(s);
        s->selected = 0;
    }
}

void seClearSelectedMapTexts(int keepMarkers) {
    for (MapText* t = mwTextList; t; t = t->next) {
        if (!t->selected) continue;
        if (!keepMarkers) seToggleTextObjectMarker(t);
        t->selected = 0;
    }
}

void seClearAllDrawingObjectSelections(int keepMarkers) {
    seClearSelectedMapLineVertices(keepMarkers);
    seClearSelectedMapLines(keepMarkers);
    seClearSelectedMapShapes(keepMarkers);
    seClearSelectedMapTexts(keepMarkers);
}

// ---- Pickers --------------------------------------------------------------------------------

void seiFindClosestMapLineVertex(int px, int py, MapLineVertex** vertex, BYTE* found, MapLine** line) {
    *vertex = nullptr;
    *line = nullptr;
    Nearest n(px, py);
    for (MapLine* l = mwLineList; l; l = l->next)
        for (MapLineVertex* v = l->vertices; v; v = v->next) {
            double x = 0.0, y = 0.0;
            viewPlane(v->x, v->y, v->z, &x, &y);
            // offer records the candidate as the new best when it accepts it, so vertex and line
            // must be taken over on each true.
            if (n.offer(x, y)) {
                *vertex = v;
                *line = l;
            }
        }
    *found = *vertex ? 1 : 0;
}

void seiFindMapLineAtPoint(int px, int py, MapLine** line, BYTE* found) {
    *line = nullptr;
    *found = 0;
    for (MapLine* l = mwLineList; l; l = l->next) {
        // Segments need two vertices, so a line with a single vertex cannot be hit here.
        for (const MapLineVertex* v = l->vertices; v && v->next; v = v->next) {
            const POINT a = truncated(v->x, v->y, v->z);
            const POINT b = truncated(v->next->x, v->next->y, v->next->z);
            int xs[4], ys[4];
            mwGetSegmentPickBox(a.x, a.y, b.x, b.y, xs, ys);
            POINT band[4];
            for (int k = 0; k < 4; ++k) band[k] = POINT{xs[k], ys[k]};
            if (gmPointInScreenPolygon(band, 4, px, py) == 1) {
                *line = l;
                *found = 1;
                // The first hit ends the search: where lines cross, the one earlier in the list
                // wins, not the nearer one.
                return;
            }
        }
    }
}

void seiFindMapShapeAtPoint(int px, int py, MapShape** shape, BYTE* found) {
    // Each corner moves 3 pixels away from the shape (y grows downward; a
    // side view shows the corners mirrored).
    static constexpr int kOut[4][2] = {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}};
    static constexpr int kOutSide[4][2] = {{3, -3}, {-3, -3}, {-3, 3}, {3, 3}};
    const auto& out = vwView.sideView ? kOutSide : kOut;
    MapShape* last = nullptr;
    MapShape* lastSelected = nullptr;
    for (MapShape* s = mwShapeList; s; s = s->next) {
        POINT q[4];
        for (int k = 0; k < 4; ++k) {
            const POINT p = truncated(s->corners[k].x, s->corners[k].y, s->corners[k].z);
            q[k] = POINT{p.x + out[k][0], p.y + out[k][1]};
        }
        // The search goes on after a hit. With A, B and C in list order under the click and B
        // alone selected, B is returned; with none selected, C is.
        if (gmPointInScreenPolygon(q, 4, px, py) != 1) continue;
        last = s;
        if (s->selected) lastSelected = s;
    }
    *shape = lastSelected ? lastSelected : last;
    *found = *shape ? 1 : 0;
}

void seiFindClosestMapShapeHandle(int px, int py, MapShape** shape, double point[3], BYTE* found, BYTE* corner) {
    *shape = nullptr;
    *found = 0;
    *corner = 0;
    Nearest n(px, py);
    for (MapShape* s = mwShapeList; s; s = s->next) {
        double vx[4], vy[4];
        for (int k = 0; k < 4; ++k) viewPlane(s->corners[k].x, s->corners[k].y, s->corners[k].z, &vx[k], &vy[k]);
        // Handles 0 to 3 are the corners and 4 to 7 the side midpoints: h = 5 lies between corners
        // 1 and 2, and h = 7 between corners 3 and 0. Corners are offered first, so a corner wins
        // a tie with a midpoint of its own shape.
        for (int h = 0; h < 8; ++h) {
            const int a = h % 4, b = (a + 1) % 4;
            const bool isCorner = h < 4;
            const double x = isCorner ? vx[a] : (vx[a] + vx[b]) / 2.0;
            const double y = isCorner ? vy[a] : (vy[a] + vy[b]) / 2.0;
            if (!n.offer(x, y)) continue;
            *shape = s;
            *corner = isCorner ? 1 : 0;
            // The returned point is built from the world corners, since the view-plane x and y
            // used for the distance carry no depth. It stays unwritten when nothing is found.
            const MapPoint3& ca = s->corners[a];
            const MapPoint3& cb = s->corners[b];
            point[0] = isCorner ? ca.x : (ca.x + cb.x) / 2.0;
            point[1] = isCorner ? ca.y : (ca.y + cb.y) / 2.0;
            point[2] = isCorner ? ca.z : (ca.z + cb.z) / 2.0;
        }
    }
    *found = *shape ? 1 : 0;
}

void seiFindMapTextAtPoint(int px, int py, MapText** text, BYTE* found) {
    *text = nullptr;
    *found = 0;
    for (MapText* t = mwTextList; t; t = t->next) {
        const POINT p = truncated(t->x, t->y, t->z);
        int w = 0, ascent = 0, descent = 0;
        tkMeasureTextInFont(t->string, t->font.value, &w, &ascent, &descent);
        // The text's point is the left end of its baseline, and the box grows by 1 pixel on each
        // side. A point at (100, 200) with width 40, ascent 12 and descent 3 gives x from 99 to
        // 141 and y from 187 to 204.
        const POINT box[4] = {{p.x - 1, p.y - ascent - 1},
                              {p.x - 1, p.y + descent + 1},
                              {p.x + w + 1, p.y + descent + 1},
                              {p.x + w + 1, p.y - ascent - 1}};
        if (gmPointInScreenPolygon(box, 4, px, py) == 1) {
            *text = t;
            *found = 1;
            return;
        }
    }
}

// ---- Clicks, box and polygon ------------------------------------------------------------------

void seClickSelectMapLineVertex(int px, int py, BYTE* notFound) {
    MapLineVertex* v = nullptr;
    MapLine* line = nullptr;
    BYTE found = 0;
    seiFindClosestMapLineVertex(px, py, &v, &found, &line);
    *notFound = found ? 0 : 1;
    if (!found) return;
    // Whole objects are unselected but other vertices are not, so successive clicks build up a set
    // of vertices, possibly across several lines.
    seClearSelectedMapLines(0);
    seClearSelectedMapShapes(0);
    seClearSelectedMapTexts(0);
    v->selected = v->selected ? 0 : 1;
    seToggleMapLineVertexMarker(v);
}

void seClickSelectMapLine(int px, int py, BYTE* notFound) {
    MapLine* line = nullptr;
    BYTE found = 0;
    seiFindMapLineAtPoint(px, py, &line, &found);
    *notFound = found ? 0 : 1;
    if (!found) return;
    // Clearing waits until the pick has succeeded, so a miss leaves the selected vertices as they
    // were. Other selected lines, shapes and texts stay selected.
    seClearSelectedMapLineVertices(0);
    toggleLine(line);
}

void seClickSelectMapShapeByHandle(int px, int py, BYTE* notFound) {
    MapShape* shape = nullptr;
    double point[3];
    BYTE found = 0, corner = 0;
    seiFindClosestMapShapeHandle(px, py, &shape, point, &found, &corner);
    *notFound = found ? 0 : 1;
    if (!found) return;
    seClearSelectedMapLineVertices(0);
    toggleShape(shape);
}

void seClickSelectMapShape(int px, int py, BYTE* notFound) {
    MapShape* shape = nullptr;
    BYTE found = 0;
    seiFindMapShapeAtPoint(px, py, &shape, &found);
    *notFound = found ? 0 : 1;
    if (!found) return;
    seClearSelectedMapLineVertices(0);
    toggleShape(shape);
}

void seClickSelectMapText(int px, int py, MapText** text, BYTE* notFound) {
    BYTE found = 0;
    // The picker writes straight to the caller's pointer, which is therefore null after a miss.
    seiFindMapTextAtPoint(px, py, text, &found);
    *notFound = found ? 0 : 1;
    if (!found) return;
    seClearSelectedMapLineVertices(0);
    toggleText(*text);
}

void seBoxSelectDrawingObjects(int px, int py) {
    ScreenRect r{};
    // A drag that yields no box ends here with the selection unchanged.
    if (!sesel::dragBox(px, py, &r)) return;
    if (mwShowTexts)
        for (MapText* t = mwTextList; t; t = t->next)
            if (sesel::inBox(r, rounded(t->x, t->y, t->z))) selectText(t);
    // The record's own kind is not looked at: one of the two flags being on admits the whole shape
    // list.
    if (shapesShown())
        for (MapShape* s = mwShapeList; s; s = s->next)
            for (const MapPoint3& c : s->corners)
                if (sesel::inBox(r, rounded(c.x, c.y, c.z))) {
                    selectShape(s);
                    // One corner inside is enough. A box drawn wholly within a large rectangle
                    // touches no corner and so does not select it.
                    break;
                }
    if (mwShowLines)
        for (MapLine* l = mwLineList; l; l = l->next)
            for (const MapLineVertex* v = l->vertices; v; v = v->next)
                if (sesel::inBox(r, rounded(v->x, v->y, v->z))) {
                    selectLine(l);
                    break;
                }
}

void sePolySelectDrawingObjects(InputPoint* points, int count) {
    // The polygon takes the points before any return, so the caller must not use them afterwards.
    const sesel::SelectionPolygon polygon(points, count, __func__);
    if (polygon.empty()) return;
    bool any = false;
    for (MapText* t = mwTextList; t; t = t->next)
        if (polygon.inside(sesel::screenPixel(t->x, t->y, t->z))) {
            toggleText(t);
            any = true;
        }
    for (MapShape* s = mwShapeList; s; s = s->next) {
        // Indices 1 and 3 are opposite corners, so these two stand in for the whole outline.
        const MapPoint3& c2 = s->corners[1];
        const MapPoint3& c4 = s->corners[3];
        if (polygon.inside(sesel::screenPixel(c2.x, c2.y, c2.z)) && polygon.inside(sesel::screenPixel(c4.x, c4.y, c4.z))) {
            toggleShape(s);
            any = true;
        }
    }
    // A line is inside when every one of its vertices is, as the other map
    // kinds decide it.
    for (MapLine* l = mwLineList; l; l = l->next) {
        // Starting from false for a line without vertices keeps an empty line from counting as
        // inside.
        bool inside = l->vertices != nullptr;
        for (const MapLineVertex* v = l->vertices; v && inside; v = v->next)
            inside = polygon.inside(sesel::screenPixel(v->x, v->y, v->z));
        if (inside) {
            toggleLine(l);
            any = true;
        }
    }
    // The vertex selection is dropped just when an object was toggled; a polygon that catches
    // nothing leaves it intact.
    if (any) seClearSelectedMapLineVertices(0);
}
