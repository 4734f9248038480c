// Polygons: filled by their boundary-condition attribute; in the current
// coverage the others take their material's colour and pattern (2D mesh
// coverages) or an automatic colour and pattern that changes from polygon
// to polygon. The universal polygon is never filled.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/datasets/material.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/display_common.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Fills one ring; false when its screen points could not be had.
bool fillRing(const Mpoint3* points, int count) {
    // A ring with fewer than three points has no area and counts as done. False is kept for a
    // failed allocation, because the callers answer it with an out-of-memory message.
    if (!points || count < 3) return true;
    std::vector<Mpoint2> screen;
    try {
        screen.resize(static_cast<std::size_t>(count));
    } catch (...) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // One vertex that is not finite drops the whole ring, since leaving out just that vertex
        // would fill a different shape. It is not a memory failure, so the result is still true.
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z)) return true;
        vwWorldToScreen(points[i].x, points[i].y, points[i].z, &screen[static_cast<std::size_t>(i)].x,
                        &screen[static_cast<std::size_t>(i)].y);
    }
    rdDrawPolygon(count, screen.data());
    return true;
}

// The attribute style of the first boundary-condition part present.
const DisplayStyle* attributeStyle(const FeaturePoly* p) {
    const FeatureDisplayOptions& f = featureDisplayOptions;
    // The order of the tests is the precedence: a polygon with both a specified head and a drain
    // is filled in the specified-head style.
    if (p->atts.specHead) return &f.polygonSpecHead;
    if (p->atts.specConc) return &f.polygonSpecConc;
    if (p->atts.genHead) return &f.polygonGenHead;
    if (p->atts.drain) return &f.polygonDrain;
    return nullptr;
}

// Automatic colours run from 5 to 19. Starting at 6 when the background is 5 keeps the first
// polygon, and the first after each wrap, from vanishing into the background.
int firstAutomaticColor() { return backgroundColor == 5 ? 6 : 5; }

}  // namespace

void dpDisplayFeaturePolygon1(const FeaturePoly* polygon, BYTE withHoles) {
    // Colour, pattern and the fill switch are the caller's to set beforehand; this function only
    // supplies the rings.
    if (!polygon || polygon->id == 0) return;
    if (!withHoles) {
        Mpoint3* points = nullptr;
        int count = 0;
        feGetPolygonMpoints(polygon, &points, &count);
        if (!fillRing(points, count)) gnOutOfMemory("dpDisplayFeaturePolygon1");
        // The point array is this function's to release, whether or not the ring was filled;
        // freeing null does nothing.
        std::free(points);
        return;
    }
    PolygonPointArrays* arrays = nullptr;
    feGetPolygonMpointArrays(polygon, &arrays);
    if (!arrays) return;
    // The outer ring goes first, then the holes, up to the first ring that runs out of memory. The
    // arrays are released below on either path.
    if (!fillRing(arrays->outer, arrays->outerCount)) {
        gnOutOfMemory("dpDisplayFeaturePolygon1");
    } else {
        for (int i = 0; i < arrays->holeCount; ++i)
            if (!fillRing(arrays->holes[i].points, arrays->holes[i].count)) {
                gnOutOfMemory("dpDisplayFeaturePolygon");
                break;
            }
    }
    feFreePolygonPointArrays(&arrays);
}

void dpDisplayFeaturePolygons(BYTE* cancel) {
    BYTE stop = 0;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    // Filling is switched on for the whole pass and off again at its end, also after Escape,
    // because both loops fall through to the closing lines.
    drSetFillEnabled(1);
    // Colour and pattern move on only when a polygon is filled automatically. Hidden polygons and
    // those with an attribute style use up no colour, so hiding one automatic polygon shifts the
    // colours of those after it.
    int autoColor = firstAutomaticColor();
    int autoPattern = 11;
    const Coverage* current = nullptr;
    for (const Coverage* c = coverages; c && !stop; c = c->next) {
        if (!c->shown) continue;
        if (c == currentCoverage) {
            current = c;
            continue;
        }
        for (const FeaturePoly* p = c->polys.head; p && !stop; p = p->next) {
            if (!p->shown || p->id <= 0) continue;
            const DisplayStyle* style = attributeStyle(p);
            dpApplyDisplayStyle(style ? style : &f.polygon);
            // Set after the style is applied, so that the inactive colour has the last word.
            rdSetColor(f.inactiveCoverage.color);
            dpDisplayFeaturePolygon1(p, 0);
            stop = static_cast<BYTE>(tkCheckEscape() != 0);
        }
    }
    if (current && !stop) {
        for (const FeaturePoly* p = current->polys.head; p && !stop; p = p->next) {
            if (!p->shown || p->id <= 0) continue;
            if (const DisplayStyle* style = attributeStyle(p)) {
                dpApplyDisplayStyle(style);
                // The previous polygon may have left a material or automatic pattern behind, so
                // the pattern goes back to 0 before the fill.
                rdSetFillPattern(0);
            } else {
                dpApplyDisplayStyle(&f.polygon);
                rdSetFillPattern(0);
                const int type = current->type;
                if (type == ct2DMesh) {
                    // Without a material the polygon keeps the polygon
                    // style's colour rather than reading a material that
                    // is not there.
                    if (const Material* m = p->atts.material) {
                        rdSetColor(m->color);
                        rdSetFillPattern(m->pattern);
                    }
                } else if (type == ctGeneral || type == ctMfAreal || type == ctMfLayer) {
                    rdSetColor(autoColor);
                    rdSetFillPattern(autoPattern);
                    auto advance = [&] {
                        // With a background outside 5 to 19, the first fifteen automatic polygons
                        // take colours 5 to 19 with pattern 11, and the sixteenth takes colour 5
                        // with pattern 12. After pattern 19 the count goes on from 0.
                        if (++autoColor >= 20) {
                            autoColor = firstAutomaticColor();
                            autoPattern = autoPattern >= 19 ? 0 : autoPattern + 1;
                        }
                    };
                    advance();
                    // One extra step is enough to pass the background colour. With background 7
                    // the colour goes from 6 to 7 and at once to 8; with background 19 the step
                    // wraps to 5 and also moves the pattern on.
                    if (autoColor == backgroundColor) advance();
                }
            }
            dpDisplayFeaturePolygon1(p, 0);
            stop = static_cast<BYTE>(tkCheckEscape() != 0);
        }
    }
    // Leaves no pattern set for whatever is drawn next.
    rdSetFillPattern(0);
    drSetFillEnabled(0);
    if (cancel) *cancel = stop;
}

void dpDisplayFeaturePolygonIds(BYTE* cancel) {
    BYTE stop = 0;
    const Coverage* c = currentCoverage;
    if (c && c->shown)
        for (const FeaturePoly* p = c->polys.head; p && !stop; p = p->next) {
            if (!p->shown || p->id <= 0) continue;
            dpDisplayFeaturePolygonId(p);
            stop = static_cast<BYTE>(tkCheckEscape() != 0);
        }
    drFlush();
    if (cancel) *cancel = stop;
}

void dpDisplayFeaturePolygonId(const FeaturePoly* polygon) {
    if (!polygon || polygon->id <= 0) return;
    const Mpoint3& l = polygon->labelPoint;
    // A label point that is not finite has no pixel position, so the polygon goes without its id.
    if (!std::isfinite(l.x) || !std::isfinite(l.y) || !std::isfinite(l.z)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", polygon->id);
    int px = 0, py = 0;
    dpiTextPixel(l.x, l.y, l.z, &px, &py);
    drDrawStyledText(text, px, py, &featureDisplayOptions.polygonIds, 0);
}
