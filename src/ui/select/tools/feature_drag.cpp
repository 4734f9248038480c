// Dragging a feature point, node or arc vertex of the current coverage: the
// point and the arc pieces meeting it follow the cursor; at the release the
// arcs' midpoints and the polygons beside them are brought up to date. A
// point dropped on another goes back to where the drag began, so that the
// coverage never holds two points on one spot.
#include <cmath>
#include <cstdlib>

#include "foundation/geom2d.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/featureedit/featureedit.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/editwin/edit_window.h"
#include "ui/select/feature_selection.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/feature_pick.h"
#include "ui/select/tools/drags.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// The arcs that end at a node, or the one arc that holds a vertex.
template <class Fn>
void forEachArcOf(FeaturePoint* point, Fn&& fn) {
    Coverage* c = point->coverage ? point->coverage : currentCoverage;
    if (!c) return;
    if (point->kind == 'v') {
        if (FeatureArc* a = feFindArcWithVertex(&c->arcs, point)) fn(c, a);
        return;
    }
    if (!point->nodeData) return;
    for (ArcEnd* e = point->nodeData->arcEnds; e; e = e->next)
        if (e->arc) fn(c, e->arc);
}

}  // namespace

void ewRedrawFeaturePointArcs(FeaturePoint* point, bool) {
    // The arcs meeting the point are drawn whole: their pieces away from
    // the point lie where they were, so drawing them again changes nothing.
    forEachArcOf(point, [](Coverage*, FeatureArc* a) {
        const DisplayStyle* style = feGetArcKindDisplayStyle(a->atts.kind);
        if (style && style->display) {
            dpApplyDisplayStyle(style);
            dpDisplayFeatureArc(a);
        }
    });
    dpDisplayFeaturePoint(point, 0);
}

void ewMoveFeaturePoint(FeaturePoint* point, double x, double y, double z) {
    dpEraseFeaturePoint(point);
    dpEraseArcsAtPoint(point);
    point->x = x;
    point->y = y;
    point->z = z;
    ewRedrawFeaturePointArcs(point, false);
}

void ewUpdateFeaturePointShapes(FeaturePoint* point) {
    forEachArcOf(point, [](Coverage* c, FeatureArc* a) {
        feUpdateArcMidpoint(c, a);
        for (const PolygonSide& side : a->sides)
            if (side.polygon) feUpdatePolygonCentroid(side.polygon);
    });
}

void ewDragFeaturePoint(FeaturePoint* point, int control) {
    if (!point || !currentCoverage) return;
    int count = 0;
    FeaturePoint* previous = seGetSelectedFeaturePoint(&count, seFpAll);
    if (count == 1 && previous) {
        seToggleFeaturePointMarker(previous);
        previous->selected = 0;
    } else {
        seClearSelectedFeaturePoints();
        previous = nullptr;
    }
    editWindow.currentFeaturePoint = previous;
    ewUpdateEditWindow(0, 0, false);
    point->selected = 1;

    const double start[3] = {point->x, point->y, point->z};
    double at[3] = {point->x, point->y, point->z};
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(at[0], at[1], at[2], &sx, &sy);
    DragCursor cursor{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))};
    DragPosition p{};
    while (ewiNextDragPosition(&cursor, at, control, control != 0, &p)) {
        ewiSetDragCoordinates(p.x, p.y, p.z);
        ewMoveFeaturePoint(point, p.x, p.y, p.z);
        at[0] = p.x;
        at[1] = p.y;
        at[2] = p.z;
        drFlush();
    }

    FeaturePoint* other = nullptr;
    feFindClosestFeaturePoint(point->x, point->y, point->z, &other);
    if (other && other != point && gmPointsEqual2D(other->x, other->y, point->x, point->y)) {
        gnMessage(mkWarning, "Feature point already exists at that location.");
        ewMoveFeaturePoint(point, start[0], start[1], start[2]);
    }
    ewUpdateFeaturePointShapes(point);
    seDrawFeaturePointMarker(point);
    drFlush();
    tkRequestRedraw(0);
}
