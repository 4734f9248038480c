/*
 * Draws and erases the small screen-space icons by which TINs, solids, cross sections, scatter
 * sets and material zones are shown. A loop per kind walks that kind's linked list, makes a colour
 * current and passes each object to the function for one icon; the erase loops take the same path
 * with the background colour. Icon positions are projected from model coordinates at the moment of
 * the call, so an erase covers the old icons only while the view is the one they were drawn in.
 * TIN icons also depend on the stored iconPoint, which the draw loop refreshes and the erase loop
 * leaves as it was.
 */
#include "ui/select/marks/icons.h"

#include <cmath>

#include "platform/types.h"
#include "data/datasets/material.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "render/view/view.h"
#include "data/tin/tin.h"
#include "foundation/numeric.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/input/interactive_input.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr FontValue kLabelFont = 2;
constexpr double kPi = 3.141592653589793;
constexpr int kNoMaterialColor = 1;  // black, for an object without a material

// Outlines and filled shapes use the doubles; text placement uses the whole pixels.
struct IconPoint {
    double x, y;  // screen, as doubles
    int ix, iy;   // the same to whole pixels
};

// The coordinates are held to the pixel range before the cast, because converting a double that
// does not fit an int is undefined. The added half makes the truncating cast round: 10.4 gives 10
// and 10.6 gives 11.
IconPoint iconAt(double wx, double wy, double wz) {
    IconPoint p{0.0, 0.0, 0, 0};
    vwWorldToScreen(wx, wy, wz, &p.x, &p.y);
    // Zoomed far in, an icon may lie some 10^14 pixels off the canvas.
    p.ix = static_cast<int>(gnHoldToPixelRange(p.x) + 0.5);
    p.iy = static_cast<int>(gnHoldToPixelRange(p.y) + 0.5);
    return p;
}

int materialColor(const Material* m) { return m ? m->color : kNoMaterialColor; }

// An icon function that takes the thick pen must put the thin one back, or later lines come out
// two pixels wide.
void thickPen() { drSetLineStyle(0, 2); }
void thinPen() { drSetLineStyle(0, 1); }

// The filled box behind a label cleared to the background, then the label
// in colour c, its origin centred on (ix, cy).
void boxedLabel(const char* name, int ix, int cy, int c) {
    // The right edge is the left one mirrored about ix, so the box fits any name length. With ix
    // 100 and a text origin at x 80, the box runs from 78 to 122, two pixels past the text's start
    // and past its mirror image.
    const InputPoint o = iaGetTextOrigin(ix, cy, name, kLabelFont);
    const double tx = o.x, ty = o.y, rx = 2.0 * ix - tx + 2;
    const Mpoint2 box[4] = {{tx - 2, ty + 2}, {rx, ty + 2}, {rx, ty - 10}, {tx - 2, ty - 10}};
    drSetColor(backgroundColor);
    drDrawPolygon(4, box);
    drSetColor(c);
    drDrawTextInColor(name, o.x, o.y, kLabelFont, 0, c);
}

void letterA(double wx, double wy, double wz, int c) {
    const IconPoint p = iconAt(wx, wy, wz);
    const InputPoint o = iaGetTextOrigin(p.ix, p.iy, "A", kLabelFont);
    drDrawTextInColor("A", o.x, o.y, kLabelFont, 0, c);
}

// Any module other than the 2D scatter one gets the 3D list's active set, which may be null.
const ScatterSet* activeSetOfModule() {
    return currentModule == MODULE_2DSCAT ? sc2DScatterSets.active : sc3DScatterSets.active;
}

// A section takes the colour of its first layer's material; without layers or material it falls
// back to black.
int xsectionColor(const XSection* s) { return materialColor(s->layers ? s->layers->material : nullptr); }

}  // namespace

int seTinIconColor(const Tin* tin) { return materialColor(tin ? tin->material : nullptr); }

void seComputeTinIconPoints() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        double sum[3] = {0.0, 0.0, 0.0};
        long count = 0;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
            sum[0] += v->x;
            sum[1] += v->y;
            sum[2] += v->z;
            ++count;
        }
        // A TIN without vertices would otherwise divide zero by zero and carry a NaN into the
        // projection. Vertices at z 0, 3 and 6 give an icon z of 3.
        for (int k = 0; k < 3; ++k) tin->iconPoint[k] = count ? sum[k] / static_cast<double>(count) : 0.0;
    }
}

// ---- One icon -------------------------------------------------------------------------

void seiDrawTinIcon(const Tin* tin, int c) {
    if (!tin) return;
    const IconPoint p = iconAt(tin->iconPoint[0], tin->iconPoint[1], tin->iconPoint[2]);
    const double x = p.x, y = p.y;
    thickPen();
    drMoveTo(x - 13, y + 8);
    drLineTo(x + 13, y + 8);
    drLineTo(x, y - 14);
    drLineTo(x - 13, y + 8);
    thinPen();
    // The inside is cleared after the outline, with a slightly smaller triangle so that the
    // outline stays. The label and the "A" must follow this fill, which would wipe out a letter
    // drawn earlier.
    const Mpoint2 inside[3] = {{x - 10, y + 7}, {x + 11, y + 7}, {x + 2, y - 11}};
    drSetColor(backgroundColor);
    drDrawPolygon(3, inside);
    drSetColor(c);
    boxedLabel(tin->name, p.ix, p.iy + 16, c);
    if (tin == tnActiveTin) seDrawActiveTinMark(c);
}

// Unlike the TIN icon, nothing is cleared here: what lies under the square and the name stays
// visible.
void seiDrawSolidIcon(const Solid* solid, int c) {
    if (!solid) return;
    const IconPoint p = iconAt(solid->centroid[0], solid->centroid[1], solid->centroid[2]);
    thickPen();
    drMoveTo(p.x - 11, p.y - 8);
    drLineTo(p.x + 9, p.y - 8);
    drLineTo(p.x + 9, p.y + 12);
    drLineTo(p.x - 11, p.y + 12);
    drLineTo(p.x - 11, p.y - 8);
    thinPen();
    const InputPoint o = iaGetTextOrigin(p.ix, p.iy + 17, solid->name, kLabelFont);
    drDrawTextInColor(solid->name, o.x, o.y, kLabelFont, 0, c);
}

// The colour argument is unused; the outline comes out in whatever colour the caller has made
// current.
void seiDrawXSectionIcon(const XSection* section, int) {
    if (!section) return;
    const IconPoint p = iconAt(section->centre[0], section->centre[1], section->centre[2]);
    thickPen();
    drMoveTo(p.x - 15, p.y);
    drLineTo(p.x, p.y + 15);
    drLineTo(p.x + 15, p.y);
    drLineTo(p.x, p.y - 15);
    drLineTo(p.x - 15, p.y);
    thinPen();
}

void seiScatterSetPentagon(const ScatterSet* set, Mpoint2 points[5]) {
    double x = 0.0, y = 0.0;
    vwWorldToScreen(set->center[0], set->center[1], set->center[2], &x, &y);
    // Going through the corners in this order runs from the apex to the left and round. About
    // (100, 100) the first point is (100, 85), the second about (85.7, 95.4) and the third about
    // (91.2, 112.1).
    static constexpr int kOrder[5] = {0, 4, 3, 2, 1};
    for (int i = 0; i < 5; ++i) {
        const double a = 72.0 * kOrder[i] * kPi / 180.0;
        points[i] = Mpoint2{x + 15.0 * std::sin(a), y - 15.0 * std::cos(a)};
    }
}

void seiDrawScatterSetIcon(const ScatterSet* set, int c) {
    if (!set) return;
    Mpoint2 pentagon[5];
    seiScatterSetPentagon(set, pentagon);
    thickPen();
    drMoveTo(pentagon[0].x, pentagon[0].y);
    // The index wraps at 5, so the last line returns to the apex and closes the outline.
    for (int i = 1; i <= 5; ++i) drLineTo(pentagon[i % 5].x, pentagon[i % 5].y);
    thinPen();
    drSetColor(backgroundColor);
    drDrawPolygon(5, pentagon);
    drSetColor(c);
    const IconPoint p = iconAt(set->center[0], set->center[1], set->center[2]);
    // 15 cos 36° is about 12.1, the distance from the centre down to the pentagon's flat bottom; 8
    // more pixels clear the label of it. A centre at y 100 puts the label at 120.
    const int labelY = static_cast<int>(p.iy + 8 + 15.0 * std::cos(36.0 * kPi / 180.0));
    boxedLabel(set->name, p.ix, labelY, c);
    if (set == activeSetOfModule()) seDrawActiveScatterSetMark(c);
}

void seiDrawMaterialZoneIcon(const MaterialZone* zone, int) {
    if (!zone) return;
    double x = 0.0, y = 0.0;
    vwWorldToScreen(zone->labelX, zone->labelY, zone->labelZ, &x, &y);
    const double r = 2 + 8;
    // Both corners are truncated before the size is taken from them: x 50.7 gives left 40 and
    // right 60, a circle 20 pixels wide.
    const int left = static_cast<int>(x - r), top = static_cast<int>(y - r);
    const int right = static_cast<int>(x + r), bottom = static_cast<int>(y + r);
    thickPen();
    drDrawArc(left, top, right - left, bottom - top, 0, 360);
    thinPen();
}

void seDrawActiveTinMark(int c) {
    const Tin* t = tnActiveTin;
    if (t) letterA(t->iconPoint[0], t->iconPoint[1], t->iconPoint[2], c);
}

void seDrawActiveScatterSetMark(int c) {
    const ScatterSet* s = activeSetOfModule();
    if (s) letterA(s->center[0], s->center[1], s->center[2], c);
}

// ---- Every icon of a kind ---------------------------------------------------------------

void seDrawTinIcons() {
    // The icon points must be brought up to date before the loop, since vertices may have moved
    // since the last draw.
    seComputeTinIconPoints();
    for (const Tin* t = tnFirstTin; t; t = t->next) {
        const int c = seTinIconColor(t);
        drSetColor(c);
        seiDrawTinIcon(t, c);
    }
}

// The icon points are deliberately not recomputed: the erase has to hit the place of the last
// draw, even if vertices have moved since.
void seEraseTinIcons() {
    for (const Tin* t = tnFirstTin; t; t = t->next) {
        drSetColor(backgroundColor);
        seiDrawTinIcon(t, backgroundColor);
    }
}

void seDrawSolidIcons() {
    for (const Solid* s = solidList; s; s = s->next) {
        const int c = materialColor(s->material);
        drSetColor(c);
        seiDrawSolidIcon(s, c);
    }
}

void seEraseSolidIcons() {
    for (const Solid* s = solidList; s; s = s->next) {
        drSetColor(backgroundColor);
        seiDrawSolidIcon(s, backgroundColor);
    }
}

void seDrawXSectionIcons() {
    for (const XSection* s = xsectionList; s; s = s->next) {
        const int c = xsectionColor(s);
        drSetColor(c);
        seiDrawXSectionIcon(s, c);
    }
}

void seEraseXSectionIcons() {
    for (const XSection* s = xsectionList; s; s = s->next) {
        drSetColor(backgroundColor);
        seiDrawXSectionIcon(s, backgroundColor);
    }
}

void seDrawScatterSetIcons(const ScatterSetList* list) {
    // A null list counts as an empty one. The colour is the set's own, not a material's.
    for (const ScatterSet* s = list ? list->first : nullptr; s; s = s->next) {
        drSetColor(s->style.color);
        seiDrawScatterSetIcon(s, s->style.color);
    }
}

void seEraseScatterSetIcons(const ScatterSetList* list) {
    for (const ScatterSet* s = list ? list->first : nullptr; s; s = s->next) {
        drSetColor(backgroundColor);
        seiDrawScatterSetIcon(s, backgroundColor);
    }
}

void seDrawMaterialZoneIcons(const MaterialZone* zones) {
    for (const MaterialZone* z = zones; z; z = z->next) {
        if (!z->material) continue;
        drSetColor(z->material->color);
        seiDrawMaterialZoneIcon(z, z->material->color);
    }
}

void seEraseMaterialZoneIcons(const MaterialZone* zones) {
    for (const MaterialZone* z = zones; z; z = z->next) {
        // The same test as in the draw loop, so that no background circle is drawn where there was
        // no icon.
        if (!z->material) continue;
        drSetColor(backgroundColor);
        seiDrawMaterialZoneIcon(z, backgroundColor);
    }
}
