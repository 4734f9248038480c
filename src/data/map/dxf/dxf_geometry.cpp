/*
 * Reduces DXF inserts and polylines to plain coordinates. For an insert it decides whether the
 * block may be entered, how many copies to draw and where each one lies; transforms nest, each
 * result serving as `outer` for the inserts inside that block, starting from the top-level one.
 * For a polyline it yields a point list in which bulged segments are broken into chords. The
 * insert chain is only read here, so whoever enters a block must add it and remove it afterwards.
 */
#include "data/map/dxf/dxf_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::vector<const DxfBlock*> dxiInsertChain;

const Mtx4x4 dxiIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

void dxiTopLevelTransform(InsertTransform* t) {
    t->scale[0] = t->scale[1] = t->scale[2] = 1.0;
    t->rotation = 0.0;
    t->offset[0] = t->offset[1] = t->offset[2] = 0.0;
    utMtxCopy4x4(t->matrix, dxiIdentity);
}

// Null means the insert draws nothing: the block is unknown, the nesting is too deep, or the block
// is already being drawn. If A inserts B and B inserts A, the chain A, B refuses the second A and
// the recursion ends.
const DxfBlock* dxiEnterableBlock(const DxfInsert* insert) {
    const DxfBlock* b = dxiFindBlock(insert->blockName);
    if (!b) return nullptr;
    if (static_cast<int>(dxiInsertChain.size()) >= kDxfMaxInsertDepth) return nullptr;
    if (std::find(dxiInsertChain.begin(), dxiInsertChain.end(), b) != dxiInsertChain.end()) return nullptr;
    return b;
}

int dxiInsertCopies(const DxfInsert* insert, bool* whole) {
    // Counts below 1 are taken as 1. The product is formed in 64 bits, as 100000 by 100000 copies
    // would overflow an int; `whole` tells whether the limit cut nothing off.
    const long long columns = std::max(insert->columnCount, 1), rows = std::max(insert->rowCount, 1);
    const long long copies = columns * rows;
    if (whole) *whole = copies <= kDxfMaxInsertCopies;
    return static_cast<int>(std::min(copies, kDxfMaxInsertCopies));
}

void dxiInsertPlacement(const DxfInsert* insert, const DxfBlock* block, const InsertTransform& outer,
                        InsertTransform* inner, int copy) {
    inner->scale[0] = insert->xScale * outer.scale[0];
    inner->scale[1] = insert->yScale * outer.scale[1];
    inner->scale[2] = insert->zScale * outer.scale[2];
    inner->rotation = insert->rotation + outer.rotation;
    const double bx = block->x, by = block->y, bz = block->z;
    const double sx = insert->xScale, sy = insert->yScale, sz = insert->zScale;
    // Scales about the base point, which therefore stays put: with sx = 2 and bx = 10, x = 10
    // remains 10 and x = 12 becomes 14. The rotation below keeps it fixed in the same way.
    Mtx4x4 m1 = {{sx, 0, 0, (1 - sx) * bx}, {0, sy, 0, (1 - sy) * by}, {0, 0, sz, (1 - sz) * bz}, {0, 0, 0, 1}};
    const double t = insert->rotation * 0.017453293;
    const double c = std::cos(t), s = std::sin(t);
    Mtx4x4 m2 = {{c, -s, 0, (1 - c) * bx + s * by}, {s, c, 0, (1 - c) * by - s * bx}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // A block point is scaled first, then rotated, as the format places
    // blocks: with unequal x and y scales the other order skews the block.
    Mtx4x4 m12;
    utMtxMultiply4x4(m12, m2, m1);
    // The insertion point and the block's plane are in the insert's object
    // coordinates: a block inserted with the extrusion (0, 0, -1) is its
    // mirror image, placed about the mirrored point.
    Mtx4x4 axes, placed;
    dxiGetAxesMatrix(insert->xAxis, insert->yAxis, insert->extrusion, axes);
    utMtxMultiply4x4(placed, outer.matrix, axes);
    utMtxMultiply4x4(inner->matrix, placed, m12);
    // A MINSERT's copies lie along the insert's rotated columns and rows.
    const int columns = std::max(insert->columnCount, 1);
    // Copies are numbered along the rows, with integer division done before the conversion: with 3
    // columns, copy 7 is column 1, row 2.
    const double column = copy % columns, row = copy / columns;
    const double ax = column * insert->columnSpacing, ay = row * insert->rowSpacing;
    // The insert point lies in the outer block, so the outer scales and
    // rotation carry it too: a nested block turns and grows with the block
    // that holds it.
    const double d[3] = {insert->x + c * ax - s * ay - bx, insert->y + s * ax + c * ay - by, insert->z - bz};
    // `d` is a displacement, from the base point to this copy's insertion point, so only the 3x3
    // part of `placed` applies to it. The translation column is already in inner->matrix; adding
    // it here would count it twice.
    for (int i = 0; i < 3; ++i)
        inner->offset[i] = placed[i][0] * d[0] + placed[i][1] * d[1] + placed[i][2] * d[2] + outer.offset[i];
}

// An entity on layer "0" takes the layer of the insert that draws it; a negative insertLayer means
// there is none, and the entity keeps its own.
int dxiEffectiveLayer(int layer, int insertLayer) {
    if (insertLayer >= 0 && layer >= 0 && layer < dxfLayerCount && std::strcmp(dxfLayers[layer].name, "0") == 0)
        return insertLayer;
    return layer;
}

bool dxiLayerDrawn(int layer, int insertLayer) {
    layer = dxiEffectiveLayer(layer, insertLayer);
    // Checked after the substitution, because the insert's layer may be out of range as well.
    if (layer < 0 || layer >= dxfLayerCount) return false;
    const DxfLayer& l = dxfLayers[layer];
    return l.shown && !(l.flags & 1);
}

// A bulge is the tangent of a quarter of the arc's angle, so phi is half that angle. From (0, 0)
// to (8, 0) with bulge 0.5, sin phi is 0.8 and cos phi 0.6: the radius is 5, the centre (4, 3),
// and the angles run from 216.87 to 323.13. On false the segment is straight or has no length, and
// the outputs are not set.
bool dxiBulgeArc(const DxfPolyline* pl, const DxfVertex* v0, const DxfVertex* v1, DxfArc* arc, bool* reversed) {
    const double beta = v0->bulge;
    const double phi = 2.0 * std::atan(std::fabs(beta));
    const double dx = v1->x - v0->x, dy = v1->y - v0->y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (beta == 0.0 || len == 0.0 || std::sin(phi) == 0.0) return false;
    const double r = len / (2.0 * std::sin(phi));
    const double ux = dx / len, uy = dy / len;
    const double mx = v0->x + len / 2.0 * ux, my = v0->y + len / 2.0 * uy;
    *arc = DxfArc{};
    // Beyond a half circle, with a bulge over 1 in size, the cosine turns negative and moves the
    // centre across the chord without a separate case.
    const double k = r * std::cos(phi);
    const DxfVertex *from = v0, *to = v1;
    *reversed = beta < 0;
    if (beta > 0) {
        arc->x = mx - k * uy, arc->y = my + k * ux;
    } else {
        arc->x = mx + k * uy, arc->y = my - k * ux;
        // The arc is always stored counterclockwise, so a negative bulge swaps its ends and
        // `reversed` tells the caller.
        from = v1, to = v0;
    }
    // The polyline's elevation: its vertices' plane, not the plane z = 0.
    arc->z = v0->z;
    arc->radius = r;
    arc->startAngle = std::atan2(from->y - arc->y, from->x - arc->x) * 57.295779513 + 360.0;
    arc->endAngle = std::atan2(to->y - arc->y, to->x - arc->x) * 57.295779513 + 360.0;
    // Keeps the sweep positive across the 180 degree jump of atan2: 530 to 190 becomes 530 to 550,
    // a sweep of 20.
    if (arc->endAngle < arc->startAngle) arc->endAngle += 360.0;
    std::memcpy(arc->xAxis, pl->xAxis, sizeof arc->xAxis);
    std::memcpy(arc->yAxis, pl->yAxis, sizeof arc->yAxis);
    std::memcpy(arc->extrusion, pl->extrusion, sizeof arc->extrusion);
    return true;
}

// `i` runs from 0 at the start angle to kDxfArcChords at the end angle.
void dxiArcPoint(const DxfArc& arc, int i, double p[3]) {
    const double d = (arc.endAngle - arc.startAngle) / kDxfArcChords;
    const double ang = (arc.startAngle + i * d) * 0.017453293;
    p[0] = arc.x + arc.radius * std::cos(ang);
    p[1] = arc.y + arc.radius * std::sin(ang);
    p[2] = arc.z;
}

std::vector<const DxfVertex*> dxiOutlineVertices(const DxfPolyline* pl) {
    std::vector<const DxfVertex*> out;
    // In DXF, polyline flag 4 marks a spline fit and vertex flag 8 the points it produced; the
    // control points are then left out. If no vertex is marked, all are used.
    const bool splineFit = pl->flags & 4;
    for (const DxfVertex* v = pl->vertices; v; v = v->next)
        if (!splineFit || (v->flags & 8)) out.push_back(v);
    if (out.empty())
        for (const DxfVertex* v = pl->vertices; v; v = v->next) out.push_back(v);
    return out;
}

std::vector<std::array<double, 3>> dxiPolylineOutline(const DxfPolyline* pl) {
    const std::vector<const DxfVertex*> vs = dxiOutlineVertices(pl);
    const bool closed = pl->flags & 1;
    std::vector<std::array<double, 3>> out;
    out.reserve(vs.size());
    for (std::size_t k = 0; k < vs.size(); ++k) {
        const DxfVertex* v = vs[k];
        out.push_back({v->x, v->y, v->z});
        // A closed polyline also gets the segment from its last vertex to its first, but the first
        // point is not repeated at the end.
        const DxfVertex* next = k + 1 < vs.size() ? vs[k + 1] : (closed && vs.size() > 1 ? vs[0] : nullptr);
        DxfArc arc;
        bool reversed = false;
        if (!next || !dxiBulgeArc(pl, v, next, &arc, &reversed)) continue;
        for (int i = 1; i < kDxfArcChords; ++i) {
            double p[3];
            // Only the inner points are added, as the vertices supply the ends. A reversed arc is
            // read backwards, so its points still run from `v` to `next`.
            dxiArcPoint(arc, reversed ? kDxfArcChords - i : i, p);
            out.push_back({p[0], p[1], p[2]});
        }
    }
    return out;
}

std::vector<std::array<double, 3>> dxiPolylinePoints(const DxfPolyline* pl) {
    // Other polylines give their raw vertices, with bulges and spline flags ignored.
    if (dxiIsPlanarPolyline(pl)) return dxiPolylineOutline(pl);
    std::vector<std::array<double, 3>> out;
    for (const DxfVertex* v = pl->vertices; v; v = v->next) out.push_back({v->x, v->y, v->z});
    return out;
}
