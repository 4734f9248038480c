// Points and nodes: one symbol per attribute part, each over the previous,
// observation symbols and labels, and the ids of the current coverage.
#include <cmath>
#include <cstdio>

#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/display_common.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/media/dxf_export.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "data/series/observation_options.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/toolkit.h"

// The drawing code tests each hook before calling it, so a hook left empty only drops its own
// step.
DpFeatureHooks dpFeatureHooks;

namespace {

// The observation arcs' node symbol: its colour is the arc's.
DisplayStyle observationArcNodeStyle = [] {
    DisplayStyle s;
    s.display = 1;
    // This colour is only a fallback: dpDisplayFeaturePoint takes the arc's observation colour
    // when the arc has one.
    s.color = 1;
    s.kind = dsSymbol;
    s.u.symbol = {0, 6};
    return s;
}();

// The parts that have a symbol, in drawing order, with their styles.
struct PartSymbol {
    bool (*present)(const FpointAtts&);
    int style;
};
// Row order decides what stays visible, since later symbols cover earlier ones. A point with a
// specified head and a well gets the fsSpecHead symbol first and the fsWell symbol on top, and the
// DXF export then writes the well's symbol unless an observation symbol follows.
const PartSymbol kPartSymbols[] = {
    {[](const FpointAtts& a) { return a.specHead != nullptr; }, fsSpecHead},
    {[](const FpointAtts& a) { return a.specConc != nullptr; }, fsSpecConc},
    {[](const FpointAtts& a) { return a.genHead != nullptr; }, fsGenHead},
    {[](const FpointAtts& a) { return a.drain != nullptr; }, fsDrain},
    {[](const FpointAtts& a) { return a.river != nullptr; }, fsRiver},
    {[](const FpointAtts& a) { return a.stream != nullptr; }, fsStream},
    {[](const FpointAtts& a) { return a.barrier != nullptr; }, fsBarrier},
    {[](const FpointAtts& a) { return a.well != nullptr; }, fsWell},
    {[](const FpointAtts& a) { return a.refine != nullptr; }, fsRefine},
};

// True also for an observation, which has no row in the table. A point that is only an observation
// therefore does not get the plain symbol.
bool anyPart(const FpointAtts& a) {
    for (const PartSymbol& s : kPartSymbols)
        if (s.present(a)) return true;
    return a.observation != nullptr;
}

// Draws the style's symbol, in the inactive colour when asked; remembers
// it as the last symbol drawn.
void symbol(double sx, double sy, const DisplayStyle& style, bool inactive, int color, const DisplayStyle** last) {
    // The work is done on a copy, so that the shared options keep their own kind and colour. What
    // goes into last is the address of the caller's style, not of the copy, so that style has to
    // outlive this call; the callers pass only global ones.
    DisplayStyle s = style;
    s.kind = dsSymbol;
    s.color = inactive ? featureDisplayOptions.inactiveCoverage.color : color;
    dpApplyDisplayStyle(&s);
    apDrawSymbol(sx, sy, &s);
    *last = &style;
}

// The stop flag is tested before the first point and set again after each one, so Escape lets the
// point in progress finish and a flag that is already set draws nothing. Points without node data
// are passed over here, although dpDisplayFeaturePoint draws a marker for them when it is called
// directly.
void drawPoints(const FeaturePointList& list, BYTE inactive, BYTE* stop) {
    for (const FeaturePoint* p = list.head; p && !*stop; p = p->next) {
        if (!p->shown || !p->nodeData) continue;
        dpDisplayFeaturePoint(p, inactive);
        *stop = static_cast<BYTE>(tkCheckEscape() != 0);
    }
}

}  // namespace

// Coverages other than the current one are drawn in the inactive colour as the list is walked; the
// current one is held back and drawn last, so that its symbols lie on top. The cancel pointer may
// be null, and otherwise receives 1 when Escape ended the drawing.
void dpDisplayFeaturePoints(BYTE* cancel) {
    BYTE stop = 0;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    // Stays null when the current coverage is hidden or there is none, and the final pass is then
    // skipped.
    const Coverage* current = nullptr;
    for (const Coverage* c = coverages; c && !stop; c = c->next) {
        if (!c->shown) continue;
        if (c == currentCoverage) {
            current = c;
            continue;
        }
        if (f.displayPoint) drawPoints(c->points, 1, &stop);
        if (f.displayNode && !stop) drawPoints(c->nodes, 1, &stop);
    }
    if (current && !stop) {
        if (f.displayPoint || obDisplayOptions.pointSymbols.display) {
            // The two hooks bracket the drawing of the points. The end hook runs even when Escape
            // stopped drawPoints, so a begin is followed by its end.
            if (dpFeatureHooks.obBeginTargetDrawing) dpFeatureHooks.obBeginTargetDrawing();
            drawPoints(current->points, 0, &stop);
            if (dpFeatureHooks.obEndTargetDrawing) dpFeatureHooks.obEndTargetDrawing();
        }
        if (f.displayNode && !stop) drawPoints(current->nodes, 0, &stop);
    }
    drFlush();
    if (cancel) *cancel = stop;
}

void dpDisplayFeaturePoint(const FeaturePoint* point, BYTE inactive) {
    if (!dpiFinite(point)) return;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(point->x, point->y, point->z, &sx, &sy);
    // Without node data there are no attributes to choose a symbol by, so a bare marker is drawn,
    // whatever the point and node switches say.
    if (!point->nodeData) {
        rdDrawPointMarker(sx, sy, 1);
        if (dxExportOpen()) dxWritePoint(point->x, point->y, point->z);
        return;
    }
    // Kind 'n' follows the node switch; every other kind follows the point switch.
    const bool node = point->kind == 'n';
    if (!(node ? f.displayNode : f.displayPoint)) return;
    const FpointAtts& atts = point->nodeData->atts;
    const DisplayStyle* last = nullptr;
    if (!anyPart(atts)) {
        symbol(sx, sy, f.points[fsPlain], inactive, f.points[fsPlain].color, &last);
    } else {
        for (const PartSymbol& s : kPartSymbols)
            if (s.present(atts)) symbol(sx, sy, f.points[s.style], inactive, f.points[s.style].color, &last);
    }
    if (atts.observation) {
        // A point takes the observation options' symbol in its own observation colour, while a
        // node takes its colour from an arc that ends there. Calibration targets belong to points
        // of the active coverage only.
        if (!node && obDisplayOptions.pointSymbols.display) {
            symbol(sx, sy, obDisplayOptions.pointSymbols, inactive, atts.observation->colorIndex, &last);
            if (!inactive && obDisplayOptions.displayTargets && dpFeatureHooks.obDrawCalibrationTarget)
                dpFeatureHooks.obDrawCalibrationTarget(point);
        } else if (node && observationArcNodeStyle.display && point->nodeData->arcEnds) {
            // Only the first arc end in the list is consulted, so where several arcs meet, that
            // arc alone decides the colour.
            const FeatureArc* arc = point->nodeData->arcEnds->arc;
            const int color = arc->atts.observation ? *arc->atts.observation : observationArcNodeStyle.color;
            symbol(sx, sy, observationArcNodeStyle, inactive, color, &last);
        }
    }
    // The export gets one symbol for the whole stack, the topmost one. The pointer is still null
    // when nothing was drawn, as for an observation point whose observation symbols are switched
    // off.
    if (last && dxExportOpen())
        dxWriteSymbol(point->x, point->y, point->z, last->u.symbol.shape, last->u.symbol.size);
}

// Erasing means painting the same shapes again in the background colour, so it has to run with the
// view and the options the point was drawn with. If a symbol size changed in between, the old
// outline would not be covered.
void dpEraseFeaturePoint(const FeaturePoint* point) {
    if (!dpiFinite(point)) return;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(point->x, point->y, point->z, &sx, &sy);
    rdSetColor(backgroundColor);
    rdSetLineStyle(0, 2);
    // Passes on the shape and size alone, so that the background colour set above stays in force
    // instead of the style's own.
    auto shape = [&](const DisplayStyle& s) { apDrawSymbolShape(sx, sy, s.u.symbol.shape, s.u.symbol.size); };
    if (!point->nodeData) {
        if (f.displayVertex) shape(f.points[fsPlain]);
        return;
    }
    if (!(point->kind == 'n' ? f.displayNode : f.displayPoint)) return;
    const FpointAtts& a = point->nodeData->atts;
    if (!anyPart(a)) {
        shape(f.points[fsPlain]);
        return;
    }
    // Every shape the drawing can have made, so that nothing is left.
    for (const PartSymbol& s : kPartSymbols)
        if (s.present(a)) shape(f.points[s.style]);
    if (a.observation) shape(obDisplayOptions.pointSymbols);
}

void dpDisplayFeaturePointIds(BYTE* cancel) {
    BYTE stop = 0;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    const Coverage* c = currentCoverage;
    if (c && c->shown) {
        // In an observation coverage the id and name switches of the observation options decide
        // what is labelled, not the point and node switches.
        if (c->type != ctObserve) {
            if (f.displayPoint)
                for (const FeaturePoint* p = c->points.head; p && !stop; p = p->next) {
                    if (!p->shown) continue;
                    dpDisplayFeaturePointId(p);
                    stop = static_cast<BYTE>(tkCheckEscape() != 0);
                }
            if (f.displayNode)
                for (const FeaturePoint* p = c->nodes.head; p && !stop; p = p->next) {
                    if (!p->shown || !p->nodeData) continue;
                    dpDisplayFeaturePointId(p);
                    stop = static_cast<BYTE>(tkCheckEscape() != 0);
                }
        } else if (obDisplayOptions.pointIds.display || obDisplayOptions.pointNames.display) {
            for (const FeaturePoint* p = c->points.head; p && !stop; p = p->next) {
                if (!p->nodeData) continue;
                dpDisplayObservationPointLabels(p);
                stop = static_cast<BYTE>(tkCheckEscape() != 0);
            }
        }
    }
    drFlush();
    if (cancel) *cancel = stop;
}

void dpDisplayFeaturePointId(const FeaturePoint* point) {
    if (!dpiFinite(point) || !point->nodeData) return;
    char text[16];
    // Sixteen characters hold any 32-bit id: the longest, -2147483648, takes eleven and the
    // terminator one more.
    std::snprintf(text, sizeof text, "%d", point->nodeData->id);
    int px = 0, py = 0;
    dpiTextPixel(point->x, point->y, point->z, &px, &py);
    // The screen text is placed by pixel, the exported text by world coordinates.
    drDrawStyledText(text, px, py, &featureDisplayOptions.pointIds, 0);
    if (dxExportOpen()) dxWriteText(text, point->x, point->y, point->z, &featureDisplayOptions.pointIds);
}

void dpDisplayObservationPointLabels(const FeaturePoint* point) {
    if (!dpiFinite(point) || !point->nodeData) return;
    int px = 0, py = 0;
    dpiTextPixel(point->x, point->y, point->z, &px, &py);
    // Shifts both the id and the name five pixels from where dpDisplayFeaturePointId would put its
    // text.
    px += 5;
    char text[16];
    std::snprintf(text, sizeof text, "%d", point->nodeData->id);
    const ObservationDisplayOptions& o = obDisplayOptions;
    if (o.pointIds.display) {
        drDrawStyledText(text, px, py, &o.pointIds, 0);
        if (dxExportOpen()) dxWriteText(text, point->x, point->y, point->z, &o.pointIds);
    }
    const ObservationAtts* obs = point->nodeData->atts.observation;
    if (o.pointNames.display && obs) {
        int width = 0, ascent = 0, descent = 0;
        // The id is measured in its own font even when ids are switched off, so the name keeps its
        // place either way. With py at 200, an ascent of 10 and a descent of 3, the name is drawn
        // at 213.
        tkMeasureTextInFont(text, o.pointIds.u.text.font, &width, &ascent, &descent);
        drDrawStyledText(obs->name, px, py + ascent + descent, &o.pointNames, 0);
        if (dxExportOpen()) dxWriteText(obs->name, point->x, point->y, point->z, &o.pointNames);
    }
}
