/*
 * Draws the lines, shapes and texts of the map, and while `dxExporting` is set also writes their
 * geometry to the DXF export in world coordinates. The full passes, reached by kind through
 * `mwDrawMapObjects`, walk a whole list; the passes for selected objects serve erasing and
 * rubber-banding. Erasing means drawing the same object again in the background colour. Arrow
 * heads and ellipses are first computed as world points and then projected like everything else.
 * Pen colour, line style and fill state are shared by all drawing calls, so the order in which
 * they are set matters throughout. The functions at the end feed the same objects into the scene
 * extents.
 */
#include "ui/map/drawing/drawing_render.h"

#include <cmath>
#include <cstdlib>

#include "foundation/geom2d.h"
#include "data/map/drawing/drawing_objects.h"
#include "ui/map/drawing/drawing_plane.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/select/marks/markers.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

std::int32_t mwApplyLineAttributes(const LineAttributes* a) {
    rdSetColor(a->colour);
    rdSetLineStyle(a->style, a->width);
    return a->kind;
}

namespace {

// Together with 0.5 this gives the corners of the regular hexagon at the base of an arrow head.
constexpr double kSin60 = 0.8660254038;

struct Pixel {
    double x, y;
};

// Keeps the fractions of a pixel; polyline vertices and oval fills use it unrounded.
Pixel screenOf(double x, double y, double z) {
    Pixel p{};
    vwWorldToScreen(x, y, z, &p.x, &p.y);
    return p;
}
// Whole pixels, for corners, arrow heads and text anchors.
Pixel wholeScreenOf(double x, double y, double z) {
    Pixel p = screenOf(x, y, z);
    return Pixel{double(drPixel(p.x)), double(drPixel(p.y))};
}

void lineMarker(const MapLine* l) {
    seDrawLineObjectMarker(l);
}
void shapeMarker(const MapShape* s) {
    seDrawShapeObjectMarkers(s);
}
void textMarker(const MapText* t) {
    seDrawTextObjectMarker(t);
}

// Filling is switched on for this polygon alone, so outlines drawn later stay open. The colour is
// left changed, and callers must set the line's pen again before they draw an outline.
void fillPolygon(int n, const Mpoint2* points, int pattern, int colour) {
    rdSetColor(colour);
    drSetFillEnabled(1);
    rdSetFillPattern(pattern);
    rdDrawPolygon(n, points);
    drSetFillEnabled(0);
}


void drawHeads(const MapLine* l) {
    if (l->arrowType == 0 || l->vertexCount < 2) return;
    // The heads live on the stack, and `mwComputeArrowHeads` clears a pointer when its head can't
    // or shouldn't be drawn. That is why the pointers are tested again before drawing.
    MwArrowHead endRoom{}, beginRoom{};
    MwArrowHead* end = &endRoom;
    MwArrowHead* begin = &beginRoom;
    mwComputeArrowHeads(l->vertices, l->vertexCount, &end, &begin, l->arrowType, l->arrowWidth, l->arrowLength);
    if (end && (l->arrowType == 2 || l->arrowType == 3)) mwDrawArrowHead(end);
    if (begin && (l->arrowType == 1 || l->arrowType == 3)) mwDrawArrowHead(begin);
}

// The line's pen: its own attributes, or the background colour to erase.
void applyLine(const MapLine* l, BYTE erase) {
    mwApplyLineAttributes(l);
    if (erase) rdSetColor(backgroundColor);
}

void drawPolyline(const MapLine* l, bool vertexMarkers, bool dxf, BYTE erase) {
    const MapLineVertex* previous = nullptr;
    for (const MapLineVertex* v = l->vertices; v; v = v->next) {
        const Pixel p = screenOf(v->x, v->y, v->z);
        // The first vertex only places the pen, so a line with a single vertex draws no segment.
        if (!previous) {
            rdMoveTo(p.x, p.y);
        } else {
            rdLineTo(p.x, p.y);
            if (dxf) dxWriteLine(previous->x, previous->y, previous->z, v->x, v->y, v->z);
        }
        if (vertexMarkers && v->selected) {
            seDrawMapLineVertexMarker(v);
            // Drawing the marker can change both the pen and its position. Without these two calls
            // the next segment could start elsewhere or take the marker's look.
            applyLine(l, erase);
            rdMoveTo(p.x, p.y);
        }
        previous = v;
    }
}

bool escapePressed() { return tkCheckEscape() != 0; }

}  // namespace

// ---- Arrow heads --------------------------------------------------------------------------------

void mwComputeArrowHeads(const MapLineVertex* first, int count, MwArrowHead** endHead, MwArrowHead** beginHead,
                         int arrowType, int arrowWidth, int arrowLength) {
    // Type 1 asks for the begin head, 2 for the end head and 3 for both. The caller supplies the
    // storage through the two pointers, and a pointer set to null means there is no such head.
    const bool wantEnd = arrowType == 2 || arrowType == 3;
    const bool wantBegin = arrowType == 1 || arrowType == 3;
    if (!wantEnd && endHead) *endHead = nullptr;
    if (!wantBegin && beginHead) *beginHead = nullptr;
    // One vertex gives no direction to point in, so neither head is made.
    if (!first || !first->next || count < 2) {
        if (endHead) *endHead = nullptr;
        if (beginHead) *beginHead = nullptr;
        return;
    }
    int width = 0, height = 0;
    rdGetWindowCanvasSize(&width, &height, 0, -1);
    const double dx = vwScreenToWorldX(width) - vwScreenToWorldX(0);
    const double dy = vwScreenToWorldY(height) - vwScreenToWorldY(0);
    // Arrow sizes are thousandths of the window's diagonal in world units, so the heads keep their
    // proportion to the window when the view is zoomed. With a diagonal of 500, an arrow length of
    // 20 gives m = 10.
    const double diagonal = std::sqrt(dx * dx + dy * dy);
    const double m = arrowLength * diagonal / 1000.0;
    const double s = arrowWidth * diagonal / 1000.0;
    const double zMag = vwView.zMagnification;

    const MapLineVertex* last = first;
    while (last->next) last = last->next;
    auto build = [&](const MapLineVertex* apex, const MapLineVertex* behind, MwArrowHead** head) {
        if (!head || !*head) return;
        double d[3] = {apex->x - behind->x, apex->y - behind->y, apex->z - behind->z};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Two vertices in the same place give no direction, and dividing by the length would fail.
        if (length < 1e-20) {
            *head = nullptr;
            return;
        }
        const double u[3] = {d[0] / length, d[1] / length, d[2] / length};
        double p[3];
        const double tol = gmTolerance;
        // `p` is a unit vector at right angles to `u`, normally taken level in y: u = (1, 0, 0)
        // gives p = (0, 0, -1). That form breaks down when `u` runs along the y axis, where both
        // of its parts vanish, so the other branch builds `p` from x and y: u = (0, 1, 0) gives p
        // = (-1, 0, 0).
        if (std::fabs(u[0]) >= tol || 1.0 - std::fabs(u[1]) >= tol || std::fabs(u[2]) >= tol) {
            double n = std::sqrt(u[0] * u[0] + u[2] * u[2]);
            if (n < 1e-20) n = 1e-20;
            p[0] = u[2] / n;
            p[1] = 0.0;
            p[2] = -u[0] / n;
        } else {
            double n = std::sqrt(u[0] * u[0] + u[1] * u[1]);
            if (n < 1e-20) n = 1e-20;
            p[0] = -u[1] / n;
            p[1] = u[0] / n;
            p[2] = 0.0;
        }
        // The cross product of `p` and `u`, so `p` and `q` span the plane of the base.
        double q[3] = {p[1] * u[2] - p[2] * u[1], p[2] * u[0] - p[0] * u[2], p[0] * u[1] - p[1] * u[0]};
        for (int i = 0; i < 3; ++i) {
            p[i] *= s;
            q[i] *= s;
        }
        // The view stretches z by its magnification. Dividing the z parts by it beforehand keeps
        // the head from being stretched as well.
        p[2] /= zMag;
        q[2] /= zMag;
        // The centre of the base, m behind the tip.
        const double b[3] = {apex->x - m * u[0], apex->y - m * u[1], apex->z - m * u[2] / zMag};
        MwArrowHead& h = **head;
        // Hexagon corners in steps of 60 degrees. Point 0 of the head is the tip and points 1 to 6
        // go round the base in order, which `mwDrawArrowHead` relies on when it joins neighbours.
        const double factors[6][2] = {{1, 0}, {0.5, kSin60}, {-0.5, kSin60}, {-1, 0}, {-0.5, -kSin60}, {0.5, -kSin60}};
        h.p[0][0] = apex->x;
        h.p[0][1] = apex->y;
        h.p[0][2] = apex->z;
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 3; ++i) h.p[k + 1][i] = b[i] + factors[k][0] * p[i] + factors[k][1] * q[i];
    };
    // The end head has its tip at the first vertex and the begin head at the last, each pointing
    // away from the neighbouring vertex.
    if (wantEnd) build(first, first->next, endHead);
    if (wantBegin) build(last, last->prev ? last->prev : first, beginHead);
}

// Sets no colour or line style, so the caller must have applied the line's pen, or the background
// colour to erase.
void mwDrawArrowHead(const MwArrowHead* head) {
    if (!head) return;
    // The caller has the graphics window's canvas current: during a scene
    // redraw that is its off-screen canvas, which selecting the window's
    // own canvas here would leave behind.
    Mpoint2 s[7];
    for (int k = 0; k < 7; ++k) {
        const Pixel p = wholeScreenOf(head->p[k][0], head->p[k][1], head->p[k][2]);
        s[k] = Mpoint2{p.x, p.y};
    }
    // One stroke runs from the tip to corner 1 and round the base; the loop after it adds the five
    // remaining edges to the tip.
    rdMoveTo(s[0].x, s[0].y);
    for (int k = 1; k <= 6; ++k) rdLineTo(s[k].x, s[k].y);
    rdLineTo(s[1].x, s[1].y);
    for (int k = 2; k <= 6; ++k) {
        rdMoveTo(s[k].x, s[k].y);
        rdLineTo(s[0].x, s[0].y);
    }
    drSetFillEnabled(1);
    rdSetFillPattern(0);
    // Only the six sides are filled. A line of sight through the head always crosses at least one
    // of them, so the base needs no polygon of its own.
    for (int k = 1; k <= 6; ++k) {
        const Mpoint2 triangle[3] = {s[0], s[k], s[k == 6 ? 1 : k + 1]};
        rdDrawPolygon(3, triangle);
    }
    drSetFillEnabled(0);
    // The export gets the twelve edges as world lines: six from the tip, then six round the base.
    if (dxExporting) {
        const auto& p = head->p;
        for (int k = 1; k <= 6; ++k) dxWriteLine(p[0][0], p[0][1], p[0][2], p[k][0], p[k][1], p[k][2]);
        for (int k = 1; k <= 6; ++k) {
            const int j = k == 6 ? 1 : k + 1;
            dxWriteLine(p[k][0], p[k][1], p[k][2], p[j][0], p[j][1], p[j][2]);
        }
    }
}

// ---- Ellipses -----------------------------------------------------------------------------------

TriList* mwCreateEllipseTrilist(double u, double a, double v, double b, double w) {
    // Comes to 72 steps of 5 degrees. There is one point more than steps because the last repeats
    // the first and closes the curve.
    const int steps = int((360.0 - 0.0) / 360.0 * 18.0 * 4.0 + 0.99);
    TriList* list = soInitTriList();
    if (!list) return nullptr;
    const int points = steps + 1;
    list->verts = static_cast<Mpoint3*>(std::calloc(points, sizeof(Mpoint3)));
    list->normals = static_cast<Mpoint3*>(std::calloc(points, sizeof(Mpoint3)));
    list->tris = static_cast<TriListTriangle*>(std::calloc(2 * steps, sizeof(TriListTriangle)));
    if (!list->verts || !list->normals || !list->tris) {
        // The arrays that were allocated go with the list, so nothing is left for the caller to
        // release after null.
        soFreeTriList(&list);
        gnOutOfMemory("mwCreateEllipseTrilist");
        return nullptr;
    }
    for (int i = 0; i <= steps; ++i) {
        const double t = i * 2.0 / steps;
        const double theta = t * 3.141592654;
        // Point 0 is (u + a, v) and point 18, a quarter of the way round, is (u, v + b). A
        // negative `a` or `b` only reverses the direction of travel.
        list->verts[i] = Mpoint3{u + a * std::cos(theta), v + b * std::sin(theta), w};
        list->normals[i] = Mpoint3{0.0, 0.0, 1.0};
    }
    // Segment records: each step once in each direction.
    for (int i = 0; i < 2 * steps; ++i) {
        TriListTriangle& s = list->tris[i];
        const int k = i % steps;
        s.kind = 4;
        // Record 0 runs from point 0 to 1 and record 72 from point 1 back to 0. The third vertex
        // repeats the second, since a segment has only two ends.
        s.vertex[0] = i < steps ? k : k + 1;
        s.vertex[1] = i < steps ? k + 1 : k;
        s.vertex[2] = s.vertex[1];
    }
    list->nverts = points;
    list->nnormals = points;
    list->ntris = 2 * steps;
    list->next = nullptr;
    return list;
}

// Fits an ellipse into the rectangle of the four corners. The caller owns the list and must free
// it with `soFreeTriList`; null means it couldn't be created.
TriList* mwCreateShapeEllipse(const MapShape* shape) {
    const MapPoint3* c = shape->corners;
    const ViewState& view = vwView;
    if (view.frontView || view.sideView || view.planView) {
        double u, a, v, b, w;
        if (view.frontView) {
            // Corners 0 and 2 are opposite, so their middle is the centre. Corners 2 and 3 must
            // share the horizontal end, and 0 and 3 the vertical one. With (0, 0), (0, 4), (10, 4)
            // and (10, 0) the centre is (5, 2), a is 5 and b is -2.
            u = (c[0].x + c[2].x) / 2;
            a = (c[2].x + c[3].x) / 2 - u;
            v = (c[0].z + c[2].z) / 2;
            b = (c[0].z + c[3].z) / 2 - v;
            w = c[0].y;
        } else if (view.sideView) {
            u = (c[0].y + c[2].y) / 2;
            a = (c[2].y + c[3].y) / 2 - u;
            v = (c[0].z + c[2].z) / 2;
            b = (c[0].z + c[3].z) / 2 - v;
            w = c[0].x;
        } else {
            u = (c[0].x + c[2].x) / 2;
            a = (c[2].x + c[3].x) / 2 - u;
            v = (c[0].y + c[2].y) / 2;
            b = (c[0].y + c[3].y) / 2 - v;
            w = c[0].z;
        }
        TriList* list = mwCreateEllipseTrilist(u, a, v, b, w);
        if (!list) return nullptr;
        for (int i = 0; i < list->nverts; ++i) {
            // Copied first because the vertex is overwritten with its coordinates in another
            // order. The ellipse was made in x and y, which already suits the plan view.
            const Mpoint3 p = list->verts[i];
            if (view.frontView)
                list->verts[i] = Mpoint3{p.x, w, p.y};
            else if (view.sideView)
                list->verts[i] = Mpoint3{w, p.x, p.y};
        }
        return list;
    }
    // In any other view the rectangle is upright only on the screen. The ellipse is therefore
    // built in view coordinates from the projected corners, and each point is then carried back
    // into the world.
    Pixel s[4];
    for (int k = 0; k < 4; ++k) s[k] = wholeScreenOf(c[k].x, c[k].y, c[k].z);
    const double u = ((s[0].x + s[2].x) / 2 - view.xOffset) / view.xScale;
    const double a = ((s[2].x + s[3].x) / 2 - view.xOffset) / view.xScale - u;
    const double v = ((s[0].y + s[2].y) / 2 - view.yOffset) / view.yScale;
    const double b = ((s[0].y + s[3].y) / 2 - view.yOffset) / view.yScale - v;
    TriList* list = mwCreateEllipseTrilist(u, a, v, b, 0.0);
    if (!list) return nullptr;
    double n[3];
    mwGetViewingDirection(n);
    // Puts the plane that faces the viewer through corner 0, so the ellipse lies at the shape's
    // own depth and not at the current drawing depth.
    const double d = -(n[0] * c[0].x + n[1] * c[0].y + n[2] * c[0].z);
    for (int i = 0; i < list->nverts; ++i) {
        const Mpoint3 p = list->verts[i];
        const int px = drPixel(p.x * view.xScale + view.xOffset);
        const int py = drPixel(p.y * view.yScale + view.yOffset);
        double world[3] = {p.x, p.y, 0.0};
        vwPickPointOnPlane(px, py, n[0], n[1], n[2], d, world);
        list->verts[i] = Mpoint3{world[0], world[1], world[2]};
    }
    return list;
}

// Draws the vertices in stored order and doesn't close the curve itself; an ellipse closes because
// its last point repeats the first.
void mwDrawTrilistPolyline(const TriList* list) {
    if (!list || list->nverts < 1) return;
    vwBuildViewMatrix();
    const Mpoint3* p = list->verts;
    vwMoveTo3D(p[0].x, p[0].y, p[0].z);
    for (int i = 1; i < list->nverts; ++i) {
        vwLineTo3D(p[i].x, p[i].y, p[i].z);
        if (dxExporting) dxWriteLine(p[i - 1].x, p[i - 1].y, p[i - 1].z, p[i].x, p[i].y, p[i].z);
    }
    drFlush();
}

// ---- Lines ----------------------------------------------------------------------------------------

void mwDrawMapLines(BYTE* abort, BYTE erase) {
    // The caller must set `*abort` to 0 beforehand. Escape is checked after each line, so the line
    // in progress is always finished.
    for (MapLine* l = mwLineList; l && !*abort; l = l->next) {
        applyLine(l, erase);
        drawPolyline(l, true, dxExporting != 0, erase);
        drawHeads(l);
        if (l->selected) lineMarker(l);
        drFlush();
        if (escapePressed()) *abort = 1;
    }
}

void mwDrawSelectedMapLines(BYTE* abort, BYTE erase, BYTE markers, BYTE rubberBand) {
    for (MapLine* l = mwLineList; l && !*abort; l = l->next) {
        if (!l->selected) continue;
        // For a rubber band only the colour of the marker style lasts, because the line's own
        // style and width are set again below. The background colour comes after both, so erasing
        // wins.
        if (rubberBand)
            dpApplyDisplayStyle(&seMarkerStyle);
        else
            mwApplyLineAttributes(l);
        // When erasing, the markers go before the line, and when drawing they go on top of it.
        if (markers && erase) lineMarker(l);
        rdSetLineStyle(l->line.style, l->line.width);
        if (erase) rdSetColor(backgroundColor);
        drawPolyline(l, false, false, erase);
        drawHeads(l);
        if (markers && !erase) lineMarker(l);
        drFlush();
        if (escapePressed()) *abort = 1;
    }
}

// ---- Shapes ---------------------------------------------------------------------------------------

namespace {

// One shape; the fill and outline colours are the caller's choice.
void drawShape(const MapShape* s, int fillColour, bool rubberBand, BYTE erase, bool dxf) {
    if (s->line.kind == laOval) {
        TriList* ellipse = mwCreateShapeEllipse(s);
        if (!ellipse) return;
        // Pattern 999 means no fill, here and for rectangles below.
        if (s->fillPattern != 999) {
            Mpoint2 ring[72];
            // Leaves out the closing point, which the polygon doesn't need, and keeps the count
            // within the array: 73 vertices give 72 ring points.
            const int n = ellipse->nverts - 1 < 72 ? ellipse->nverts - 1 : 72;
            for (int i = 0; i < n; ++i) {
                const Pixel p = screenOf(ellipse->verts[i].x, ellipse->verts[i].y, ellipse->verts[i].z);
                ring[i] = Mpoint2{p.x, p.y};
            }
            fillPolygon(n, ring, s->fillPattern, fillColour);
        }
        // Has to follow the fill, which changed the colour. The later calls override this pen, so
        // their order decides the final look.
        mwApplyLineAttributes(s);
        if (erase) rdSetColor(backgroundColor);
        if (rubberBand) dpApplyDisplayStyle(&seMarkerStyle);
        // `mwDrawTrilistPolyline` looks at the global flag and not at `dxf`, so the flag is
        // cleared during the call when this shape must stay out of the export.
        const BYTE saved = BYTE(dxExporting);
        if (!dxf) dxExporting = 0;
        mwDrawTrilistPolyline(ellipse);
        dxExporting = saved;
        soFreeTriList(&ellipse);
        return;
    }
    Mpoint2 c[4];
    for (int k = 0; k < 4; ++k) {
        const Pixel p = wholeScreenOf(s->corners[k].x, s->corners[k].y, s->corners[k].z);
        c[k] = Mpoint2{p.x, p.y};
    }
    if (s->fillPattern != 999) fillPolygon(4, c, s->fillPattern, fillColour);
    mwApplyLineAttributes(s);
    if (erase) rdSetColor(backgroundColor);
    if (rubberBand) dpApplyDisplayStyle(&seMarkerStyle);
    rdMoveTo(c[0].x, c[0].y);
    // The fourth step wraps round to corner 0 and closes the rectangle.
    for (int k = 1; k <= 4; ++k) rdLineTo(c[k % 4].x, c[k % 4].y);
    if (dxf)
        for (int k = 0; k < 4; ++k) {
            const MapPoint3& a = s->corners[k];
            const MapPoint3& b = s->corners[(k + 1) % 4];
            dxWriteLine(a.x, a.y, a.z, b.x, b.y, b.z);
        }
}

// A shape that isn't an oval counts as a rectangle. Drawing and extents share this test, so a
// hidden shape doesn't enlarge the scene either.
bool kindShown(const MapShape* s) { return s->line.kind == laOval ? mwShowOvals != 0 : mwShowRectangles != 0; }

}  // namespace

// Selects the graphics window's canvas itself, unlike the list passes, which draw on the current
// one. It ignores the display options and adds neither markers nor export lines.
void mwDrawMapShape(const MapShape* shape) {
    drSelectCanvas(0, -1);
    drawShape(shape, shape->fillColour, false, 0, false);
}

void mwDrawMapShapes(BYTE* abort, BYTE erase) {
    for (MapShape* s = mwShapeList; s && !*abort; s = s->next) {
        if (kindShown(s)) {
            drawShape(s, erase ? backgroundColor : s->fillColour, false, erase, dxExporting != 0);
            if (s->selected) shapeMarker(s);
        }
        if (escapePressed()) *abort = 1;
    }
}

void mwDrawSelectedMapShapes(BYTE erase, BYTE markers, BYTE rubberBand) {
    for (MapShape* s = mwShapeList; s; s = s->next) {
        if (!s->selected) continue;
        if (markers && erase) shapeMarker(s);
        const int fill = erase ? backgroundColor : rubberBand ? seMarkerStyle.color : s->fillColour;
        // The rubber-band style is dropped when erasing, because `drawShape` applies it after the
        // background colour and the outline would be painted instead of removed.
        drawShape(s, fill, rubberBand && !erase, erase, false);
        if (markers && !erase) shapeMarker(s);
    }
}

// ---- Texts ----------------------------------------------------------------------------------------

namespace {

void textBox(const MapText* t, int colour) {
    double sx = 0.0, sy = 0.0;
    const double position[3] = {t->x, t->y, t->z};
    vwProjectPoint(position, &sx, &sy);
    int w = 0, ascent = 0, descent = 0;
    tkMeasureTextInFont(t->string, t->font.value, &w, &ascent, &descent);
    // The box leaves 3 pixels round the text, with y growing downwards. A text at (100, 50) that
    // is 40 wide, with ascent 12 and descent 4, gets a box from (97, 35) to (143, 57).
    const Mpoint2 box[4] = {{sx - 3, sy - ascent - 3},
                            {sx - 3, sy + descent + 3},
                            {sx + w + 3, sy + descent + 3},
                            {sx + w + 3, sy - ascent - 3}};
    fillPolygon(4, box, 0, colour);
}

void drawText(const MapText* t, BYTE erase, bool dxf) {
    const Pixel p = wholeScreenOf(t->x, t->y, t->z);
    // The box goes first, or it would cover the string.
    if (t->filled) textBox(t, erase ? backgroundColor : t->fillColour);
    drDrawTextInColor(t->string, int(p.x), int(p.y), t->font.value, 0, erase ? backgroundColor : t->line.colour);
    if (dxf) {
        DisplayStyle style;
        dpSetDisplayStyle(&style, dsText, t->line.colour, t->font.value, 0, 0);
        dxWriteText(t->string, t->x, t->y, t->z, &style);
    }
}

}  // namespace

void mwDrawTextFill(const MapText* text) { textBox(text, text->fillColour); }

// The stop flag isn't used, so a pass over the texts runs to the end of the list.
void mwDrawMapTexts(BYTE* /*abort*/, BYTE erase) {
    for (MapText* t = mwTextList; t; t = t->next) {
        drawText(t, erase, dxExporting != 0);
        if (t->selected) textMarker(t);
    }
}

void mwDrawSelectedMapTexts(BYTE erase) {
    // This pass builds the view matrix itself, which `mwDrawMapTexts` leaves to its caller.
    vwBuildViewMatrix();
    for (MapText* t = mwTextList; t; t = t->next) {
        if (!t->selected) continue;
        drawText(t, erase, false);
        textMarker(t);
    }
}

// ---- The scene's pass -------------------------------------------------------------------------------

bool mwMapObjectsShown(int kind) {
    // Kinds here are 0 shapes, 1 lines and 2 texts. The list numbers of `mwSortMapObjects` have
    // lines and shapes the other way round, so the two must not be mixed.
    switch (kind) {
    case 0:
        return (mwShowRectangles || mwShowOvals) && mwShapeList;
    case 1:
        return mwShowLines && mwLineList;
    case 2:
        return mwShowTexts && mwTextList;
    default:
        return false;
    }
}

// Ask `mwMapObjectsShown` first: the passes for lines and texts don't look at the display options,
// and only the shapes are tested one by one.
void mwDrawMapObjects(int kind, BYTE* abort) {
    if (kind == 0) mwDrawMapShapes(abort, 0);
    if (kind == 1) mwDrawMapLines(abort, 0);
    if (kind == 2) mwDrawMapTexts(abort, 0);
}

// ---- Scene extents ----------------------------------------------------------------------------------

bool mwWalkMapLineExtents(VwExtentsWalk* walk, bool enter) {
    // With `enter` false no point is visited and the call only tells whether the list holds
    // anything.
    if (enter)
        for (const MapLine* l = mwLineList; l; l = l->next)
            for (const MapLineVertex* v = l->vertices; v; v = v->next) vwWalkPoint(walk, v->x, v->y, v->z);
    return mwLineList != nullptr;
}

bool mwWalkMapShapeExtents(VwExtentsWalk* walk, bool enter) {
    if (enter)
        for (const MapShape* s = mwShapeList; s; s = s->next) {
            if (!kindShown(s)) continue;
            for (const MapPoint3& c : s->corners) vwWalkPoint(walk, c.x, c.y, c.z);
        }
    // Tells whether the list has shapes, even if all of them were skipped as hidden.
    return mwShapeList != nullptr;
}

bool mwWalkMapTextExtents(VwExtentsWalk* walk, bool enter) {
    if (enter)
        for (const MapText* t = mwTextList; t; t = t->next) {
            // A text has one world point but a size in pixels, so it is measured in its font and
            // the walk receives both.
            int w = 0, ascent = 0, descent = 0;
            tkMeasureTextInFont(t->string, t->font.value, &w, &ascent, &descent);
            vwWalkTextCorners(walk, t->x, t->y, t->z, w, ascent, descent);
        }
    return mwTextList != nullptr;
}
