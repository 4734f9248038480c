// The DXF drawing as a wireframe overlay: every redraw walks the records
// and draws line segments, markers and stroke texts; nothing is kept.
#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/geom3d.h"
#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "data/map/dxf/dxf_geometry.h"
#include "data/map/dxf/dxf_internal.h"
#include "ui/map/dxf/dxf_trilists.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "render/geometry/stroke_font.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"

namespace {

int lastDXFColor = -1;
int currentLineType = 0;
// One more than the palette entry of each DXF colour 0 to 256 for this
// pass (0 not looked up yet): the nearest-colour search is the costly part of a pen
// change, and the palette does not change while the drawing is drawn.
int paletteOf[257];

// The pen's last world point, for the lines a DXF export writes.
double penWorld[3] = {0.0, 0.0, 0.0};

void penTo(const double p[3], bool line) {
    double sx, sy;
    vwWorldToScreen(p[0], p[1], p[2], &sx, &sy);
    if (line)
        rdLineTo(sx, sy);
    else
        rdMoveTo(sx, sy);
    // While the scene is written as DXF, every stroke is a LINE on the
    // layer of the entity it draws.
    if (line && dxExporting) dxWriteLine(penWorld[0], penWorld[1], penWorld[2], p[0], p[1], p[2]);
    std::memcpy(penWorld, p, sizeof penWorld);
}

// The entity's own layer is the export's layer.
void exportLayer(int layerIndex) {
    if (dxExporting && layerIndex >= 0 && layerIndex < dxfLayerCount) dxSetSourceLayer(dxfLayers[layerIndex].name);
}

// Object point (x, y, z) through the axes (when given), the matrix and the offset, then to the pen.
void penAt(double x, double y, double z, const Mtx4x4* axes, const double* off, const Mtx4x4 m, bool line) {
    double p[3] = {x, y, z};
    dxiPlace(p, axes, off, m);
    penTo(p, line);
}

template <class R>
void axesOf(const R* r, Mtx4x4 a) {
    dxiGetAxesMatrix(r->xAxis, r->yAxis, r->extrusion, a);
}

}  // namespace

void dxiResetDXFColor() {
    lastDXFColor = -1;
    std::fill(std::begin(paletteOf), std::end(paletteOf), 0);
}

void dxiSetDXFColor(int n) {
    if (n == lastDXFColor) return;
    lastDXFColor = n;
    const bool kept = n >= 0 && n <= 256;
    if (kept && paletteOf[n] > 0) {
        rdSetColor(paletteOf[n] - 1);
        return;
    }
    double rgb[3];
    // The hue of 10 to 249 by real division here (15 gives 7.5 degrees).
    dxiDXFColorToRgb(n, true, rgb);
    const int entry = dpGetNearestPaletteColor(rgb[0], rgb[1], rgb[2]);
    if (kept) paletteOf[n] = entry + 1;
    rdSetColor(entry);
}

// Line types are remembered but not drawn: every entity takes the line
// style then current.
void dxiSetDXFLineType(BYTE lineType) { currentLineType = lineType; }

void dxiDrawPoint(const DxfPoint* p, const double* off, const Mtx4x4 m) {
    double q[3] = {p->x, p->y, p->z};
    dxiPlace(q, nullptr, off, m);
    double sx, sy;
    vwWorldToScreen(q[0], q[1], q[2], &sx, &sy);
    rdDrawPointMarker(sx, sy, 1);
    if (dxExporting) dxWritePoint(q[0], q[1], q[2]);
    if (p->thickness > 0.0) {
        penTo(q, false);
        for (int i = 0; i < 3; ++i) q[i] += p->thickness * p->extrusion[i];
        penTo(q, true);
    }
}

void dxiDrawLine(const DxfLine* l, const double* off, const Mtx4x4 m) {
    double s0[3] = {l->x1, l->y1, l->z1}, s1[3] = {l->x2, l->y2, l->z2};
    dxiPlace(s0, nullptr, off, m);
    dxiPlace(s1, nullptr, off, m);
    penTo(s0, false);
    if (l->thickness > 0.0) {
        double q0[3], q1[3];
        for (int i = 0; i < 3; ++i) {
            q0[i] = s0[i] + l->thickness * l->extrusion[i];
            q1[i] = s1[i] + l->thickness * l->extrusion[i];
        }
        penTo(q0, true);
        penTo(q1, true);
    }
    penTo(s1, true);
}

void dxiDraw3DFace(const Dxf3DFace* f, const double* off, const Mtx4x4 m) {
    // Faces are drawn in world coordinates, as the extents and the ray
    // tracer's lists take them.
    double p[4][3];
    for (int i = 0; i < 4; ++i) {
        std::memcpy(p[i], f->corner[i], sizeof p[i]);
        dxiPlace(p[i], nullptr, off, m);
    }
    penTo(p[0], false);
    for (int e = 0; e < 4; ++e) penTo(p[(e + 1) % 4], !(f->edgeFlags & (1 << e)));
}

void dxiDrawSolid(const DxfSolid* s, const double* off, const Mtx4x4 m) {
    Mtx4x4 a;
    axesOf(s, a);
    for (int i = 0; i <= 4; ++i) {
        const double* c = s->corner[i % 4];
        penAt(c[0], c[1], c[2], &a, off, m, i > 0);
    }
    if (s->thickness > 0.0) {
        const double t = s->thickness;
        auto top = [&](int i, bool line) {
            const double* c = s->corner[i % 4];
            penAt(c[0] + t * s->extrusion[0], c[1] + t * s->extrusion[1], c[2] + t * s->extrusion[2], &a, off, m,
                  line);
        };
        for (int i = 0; i < 4; ++i) {
            top(i, false);
            top(i + 1, true);
            const double* c = s->corner[(i + 1) % 4];
            penAt(c[0], c[1], c[2], &a, off, m, true);
        }
    }
}

void dxiDrawTrace(const DxfTrace* t, const double* off, const Mtx4x4 m) { dxiDrawSolid(t, off, m); }

void dxiDrawArc(const DxfArc* arc, const double* off, const Mtx4x4 m, double kx, double ky, double kz) {
    Mtx4x4 a;
    axesOf(arc, a);
    const double a0 = arc->startAngle, d = (arc->endAngle - arc->startAngle) / 16.0;
    auto at = [&](int i, double lift, bool line) {
        const double ang = (a0 + i * d) * 0.017453293;
        penAt(arc->x + arc->radius * std::cos(ang) + lift * arc->extrusion[0] * kx,
              arc->y + arc->radius * std::sin(ang) + lift * arc->extrusion[1] * ky,
              arc->z + lift * arc->extrusion[2] * kz, &a, off, m, line);
    };
    for (int i = 0; i <= 16; ++i) at(i, 0.0, i > 0);
    if (arc->thickness > 0.0) {
        at(0, 0.0, false);
        for (int i = 0; i <= 16; ++i) at(i, arc->thickness, true);
        at(16, 0.0, true);
    }
}

void dxiDrawCircle(const DxfCircle* c, const double* off, const Mtx4x4 m) {
    Mtx4x4 a;
    axesOf(c, a);
    auto at = [&](int deg, double lift, bool line) {
        const double ang = deg * 0.017453293;
        penAt(c->x + c->radius * std::cos(ang) + lift * c->extrusion[0],
              c->y + c->radius * std::sin(ang) + lift * c->extrusion[1], c->z + lift * c->extrusion[2], &a, off, m,
              line);
    };
    for (int deg = 0; deg <= 360; deg += 10) at(deg, 0.0, deg > 0);
    if (c->thickness > 0.0)
        for (int deg = 10; deg <= 360; deg += 10) {
            at(deg - 10, c->thickness, false);
            at(deg, c->thickness, true);
            at(deg, 0.0, true);
        }
}

TriList* dxiTextStrokes(const DxfText* t, const double* off, const Mtx4x4 m, double heightScale) {
    Mtx4x4 a;
    axesOf(t, a);
    double origin[3] = {t->x, t->y, t->z};
    dxiPlace(origin, &a, off, m);
    // Direction and up stay the text's own: inside a rotated block the
    // text keeps its orientation.
    const double rho = t->rotation * 3.141592654 / 180.0;
    double dir[3], up[3];
    for (int i = 0; i < 3; ++i) {
        dir[i] = t->xAxis[i] * std::cos(rho) + t->yAxis[i] * std::sin(rho);
        up[i] = t->yAxis[i] * std::cos(rho) - t->xAxis[i] * std::sin(rho);
    }
    const double height = t->height * heightScale;
    double ll[3] = {0, 0, 0}, ur[3] = {0, 0, 0};
    ftGetTextExtents(t->text, 10, height, ll, ur);
    const double anchor[2] = {ll[0], ll[1]};
    return ftGenerateFont(t->text, 10, dir, up, origin, anchor, height);
}

int dxCreateTrilists(TriList* surfaces[20], TriList* segments[20]) {
    return dxBuildTrilists(surfaces, segments, dxiTextStrokes);
}

void dxiDrawText(const DxfText* t, const double* off, const Mtx4x4 m, double heightScale) {
    TriList* list = dxiTextStrokes(t, off, m, heightScale);
    if (list) {
        dpDrawTriList(list, -1, 0.0);
        if (dxExporting) dxWriteTriListEdges(list, -1);
        soFreeTriList(&list);
    }
}

namespace {

// The bulge arc from v0 to v1 in the plane of the vertices' z in the
// object coordinates. False when the chord is 0 long.
bool drawBulge(const DxfPolyline* pl, const DxfVertex* v0, const DxfVertex* v1, const double* off,
               const Mtx4x4 m) {
    DxfArc arc;
    bool reversed = false;
    if (!dxiBulgeArc(pl, v0, v1, &arc, &reversed)) return false;
    dxiDrawArc(&arc, off, m, 1.0, 1.0, 1.0);
    return true;
}

void drawMesh(const DxfPolyline* pl, const double* off, const Mtx4x4 m) {
    const long long mc = pl->mCount, nc = pl->nCount;
    if (mc < 1 || nc < 1) return;
    long long have = 0;
    for (const DxfVertex* v = pl->vertices; v && have < mc * nc; v = v->next) ++have;
    if (have < mc * nc) return;  // the list ends early: nothing is drawn
    std::vector<std::array<double, 3>> at(static_cast<std::size_t>(mc * nc));
    const DxfVertex* v = pl->vertices;
    for (std::size_t i = 0; i < at.size(); ++i, v = v->next) {
        at[i] = {v->x, v->y, v->z};
        dxiPlace(at[i].data(), nullptr, off, m);
    }
    const int M = static_cast<int>(mc), N = static_cast<int>(nc);
    auto outline = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
        penTo(at[a].data(), false);
        penTo(at[b].data(), true);
        penTo(at[c].data(), true);
        penTo(at[d].data(), true);
        penTo(at[a].data(), true);
    };
    auto quad = [&](int m0, int n0, int m1, int n1) {
        outline(std::size_t(m0) * N + n0, std::size_t(m0) * N + n1, std::size_t(m1) * N + n1, std::size_t(m1) * N + n0);
    };
    for (int i = 0; i + 1 < M; ++i)
        for (int j = 0; j + 1 < N; ++j) quad(i, j, i + 1, j + 1);
    if (pl->flags & 1)
        for (int j = 0; j + 1 < N; ++j) quad(M - 1, j, 0, j + 1);
    if (pl->flags & 32)
        for (int i = 0; i + 1 < M; ++i)
            outline(std::size_t(i) * N + N - 1, std::size_t(i) * N, std::size_t(i + 1) * N, std::size_t(i + 1) * N + N - 1);
}

}  // namespace

void dxiDrawPolyline(const DxfPolyline* pl, const double* off, const Mtx4x4 m) {
    if (!pl->vertices) return;
    if (pl->flags & 16) {
        drawMesh(pl, off, m);
        return;
    }
    if (pl->flags & 8) {
        const DxfVertex* first = pl->vertices;
        for (const DxfVertex* v = first; v; v = v->next) penAt(v->x, v->y, v->z, nullptr, off, m, v != first);
        if (pl->flags & 1) penAt(first->x, first->y, first->z, nullptr, off, m, true);
        return;
    }
    Mtx4x4 a;
    axesOf(pl, a);
    const std::vector<const DxfVertex*> vs = dxiOutlineVertices(pl);
    const std::size_t n = vs.size();
    const bool closed = pl->flags & 1;
    // Each vertex's bulge is the arc to the next one; a closed polyline's
    // last vertex's is the arc back to the first.
    auto bulgeFrom = [&](std::size_t k) {
        const DxfVertex* next = k + 1 < n ? vs[k + 1] : (closed && n > 1 ? vs[0] : nullptr);
        if (next && drawBulge(pl, vs[k], next, off, m)) {
            penAt(next->x, next->y, next->z, &a, off, m, false);
            return true;
        }
        return false;
    };
    const DxfVertex* start = vs[0];
    if (!bulgeFrom(0)) penAt(start->x, start->y, start->z, &a, off, m, false);
    for (std::size_t k = 1; k < n; ++k) {
        penAt(vs[k]->x, vs[k]->y, vs[k]->z, &a, off, m, true);
        bulgeFrom(k);
    }
    if (closed) penAt(start->x, start->y, start->z, &a, off, m, true);
    if (pl->thickness > 0.0) {
        // The top and the sides follow the arcs as the base does.
        const double t = pl->thickness;
        const double* e = pl->extrusion;
        const std::vector<std::array<double, 3>> outline = dxiPolylineOutline(pl);
        auto top = [&](const std::array<double, 3>& q, bool line) {
            penAt(q[0] + t * e[0], q[1] + t * e[1], q[2] + t * e[2], &a, off, m, line);
        };
        top(outline[0], false);
        for (std::size_t k = 1; k < outline.size(); ++k) top(outline[k], true);
        if (closed) top(outline[0], true);
        for (const std::array<double, 3>& q : outline) {
            penAt(q[0], q[1], q[2], &a, off, m, false);
            top(q, true);
        }
    }
}

namespace {

template <class R>
void takeBlockThickness(R* r, const DxfBlock* b) {
    if (r->thickness == 0.0) r->thickness = b->thickness;
}

// A block's entity on layer "0" takes the layer of the insert that places
// it, as its colour 0 takes the insert's colour. False when its layer is
// not drawn.
bool blockEntityPen(int layer, int color, BYTE lineType, const DxfInsert* ins, int insertLayer, bool setLineType) {
    if (!dxiLayerDrawn(layer, insertLayer)) return false;
    dxiSetDXFColor(color != 0 ? color : ins->color);
    if (setLineType) dxiSetDXFLineType(lineType != 0 ? lineType : ins->lineType);
    exportLayer(dxiEffectiveLayer(layer, insertLayer));
    return true;
}

void drawBlockCopy(const DxfInsert* ins, DxfBlock* b, const InsertTransform& t, int insertLayer) {
    const double* o = t.offset;
    const DxfLists& l = b->lists;
    auto pen = [&](auto* r, BYTE lineType, bool setLineType) {
        return blockEntityPen(r->layer, r->color, lineType, ins, insertLayer, setLineType);
    };
    rdSetPointSize(1);
    for (DxfPoint* r = l.points; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, 0, false)) dxiDrawPoint(r, o, t.matrix);
    }
    for (Dxf3DFace* r = l.faces; r; r = r->next)
        if (pen(r, r->lineType, true)) dxiDraw3DFace(r, o, t.matrix);
    for (DxfLine* r = l.lines; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawLine(r, o, t.matrix);
    }
    for (DxfArc* r = l.arcs; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawArc(r, o, t.matrix, t.scale[0], t.scale[1], t.scale[2]);
    }
    for (DxfCircle* r = l.circles; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawCircle(r, o, t.matrix);
    }
    for (DxfPolyline* r = l.polylines; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawPolyline(r, o, t.matrix);
    }
    for (DxfSolid* r = l.solids; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawSolid(r, o, t.matrix);
    }
    for (DxfTrace* r = l.traces; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawTrace(r, o, t.matrix);
    }
    for (DxfText* r = l.texts; r; r = r->next) {
        takeBlockThickness(r, b);
        if (pen(r, r->lineType, true)) dxiDrawText(r, o, t.matrix, t.scale[1]);
    }
    for (const DxfInsert* r = l.inserts; r; r = r->next)
        if (dxiLayerDrawn(r->layer, insertLayer)) dxiDrawInsert(r, t, dxiEffectiveLayer(r->layer, insertLayer));
}

}  // namespace

void dxiDrawInsert(const DxfInsert* ins, const InsertTransform& outer, int insertLayer) {
    const DxfBlock* cb = dxiEnterableBlock(ins);
    if (!cb) return;
    // Drawing writes the block's thickness into its entities.
    DxfBlock* b = const_cast<DxfBlock*>(cb);
    dxiInsertChain.push_back(b);
    const int copies = dxiInsertCopies(ins);
    for (int copy = 0; copy < copies; ++copy) {
        InsertTransform t;
        dxiInsertPlacement(ins, b, outer, &t, copy);
        drawBlockCopy(ins, b, t, insertLayer);
    }
    dxiInsertChain.pop_back();
}

namespace {

const DxfLayer* layerOf(int index) {
    return index >= 0 && index < dxfLayerCount ? &dxfLayers[index] : nullptr;
}

// Sets the pen for an entity of the layer; false when it is not drawn.
// Kinds: 0 lines and the like, 1 points, 2 texts.
bool entityPen(int layerIndex, int style, int color, BYTE lineType, int how) {
    const DxfLayer* layer = layerOf(layerIndex);
    if (!layer || !dxiLayerDrawn(layerIndex)) return false;
    const DisplayStyle& st = layer->styles[style];
    if (!st.display) return false;
    exportLayer(layerIndex);
    if (layer->colorMode == dxcOriginalColors) {
        dxiSetDXFColor(color);
        if (how == 0) dxiSetDXFLineType(lineType);
    } else {
        rdSetColor(st.color);
        // The pen no longer holds the last DXF colour set.
        lastDXFColor = -1;
        if (how == 0) rdSetLineStyle(st.u.line.style, st.u.line.width);
        if (how == 1) rdSetPointSize(st.u.point.radius);
    }
    return true;
}

}  // namespace

void dxDisplayDXF() {
    if (!dxfDrawing) return;
    const DxfDrawing& d = *dxfDrawing;
    const double zero[3] = {0.0, 0.0, 0.0};
    // Other items have drawn since the last pass, and the palette may have
    // changed: nothing of the pen is taken for granted.
    dxiResetDXFColor();
    dxiSetDXFColor(256);
    dxiSetDXFLineType(255);
    for (const Dxf3DFace* r = d.faces; r; r = r->next)
        if (entityPen(r->layer, dxsFaces, r->color, r->lineType, 0)) dxiDraw3DFace(r, zero, dxiIdentity);
    for (const DxfArc* r = d.arcs; r; r = r->next)
        if (entityPen(r->layer, dxsArcs, r->color, r->lineType, 0)) dxiDrawArc(r, zero, dxiIdentity, 1, 1, 1);
    for (const DxfCircle* r = d.circles; r; r = r->next)
        if (entityPen(r->layer, dxsCircles, r->color, r->lineType, 0)) dxiDrawCircle(r, zero, dxiIdentity);
    for (const DxfPolyline* r = d.polylines; r; r = r->next)
        if (entityPen(r->layer, dxsPolylines, r->color, r->lineType, 0)) dxiDrawPolyline(r, zero, dxiIdentity);
    for (const DxfSolid* r = d.solids; r; r = r->next)
        if (entityPen(r->layer, dxsSolids, r->color, r->lineType, 0)) dxiDrawSolid(r, zero, dxiIdentity);
    for (const DxfTrace* r = d.traces; r; r = r->next)
        if (entityPen(r->layer, dxsTraces, r->color, r->lineType, 0)) dxiDrawTrace(r, zero, dxiIdentity);
    for (const DxfLine* r = d.lines; r; r = r->next)
        if (entityPen(r->layer, dxsLines, r->color, r->lineType, 0)) dxiDrawLine(r, zero, dxiIdentity);
    if (d.points) rdSetPointSize(1);
    for (const DxfPoint* r = d.points; r; r = r->next)
        if (entityPen(r->layer, dxsPoints, r->color, 0, 1)) dxiDrawPoint(r, zero, dxiIdentity);
    for (const DxfText* r = d.texts; r; r = r->next)
        if (entityPen(r->layer, dxsTexts, r->color, r->lineType, 2)) dxiDrawText(r, zero, dxiIdentity, 1.0);
    InsertTransform top;
    dxiTopLevelTransform(&top);
    for (const DxfInsert* r = d.inserts; r; r = r->next) {
        const DxfLayer* layer = layerOf(r->layer);
        if (!layer || !dxiLayerDrawn(r->layer)) continue;
        if (!layer->styles[dxsInserts].display) continue;
        dxiDrawInsert(r, top, r->layer);
    }
    rdSetLineStyle(0, 1);
}
