#include <cmath>

#include "data/map/coverage/coverage.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/series/observation/observation_curves.h"

namespace {

Mpoint2 screenOf(const FeaturePoint* p) {
    Mpoint2 s{0.0, 0.0};
    vwWorldToScreen(p->x, p->y, p->z, &s.x, &s.y);
    return s;
}

// A 15-pixel arrow from the base, square to the screen direction (dx, dy),
// to its left on the screen.
void sideArrow(Mpoint2 base, double dx, double dy) {
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0) || !std::isfinite(length)) return;
    const double ux = dy / length, uy = -dx / length;  // the arrow's direction
    const Mpoint2 tip{base.x + 15.0 * ux, base.y + 15.0 * uy};
    // The head's two strokes end 4 pixels either side of the point 40
    // percent of the arrow back from the tip.
    const Mpoint2 back{tip.x - 0.4 * 15.0 * ux, tip.y - 0.4 * 15.0 * uy};
    const double px = -uy, py = ux;
    rdMoveTo(base.x, base.y);
    rdLineTo(tip.x, tip.y);
    rdMoveTo(tip.x, tip.y);
    rdLineTo(back.x + 4.0 * px, back.y + 4.0 * py);
    rdMoveTo(tip.x, tip.y);
    rdLineTo(back.x - 4.0 * px, back.y - 4.0 * py);
}

}  // namespace

void obDrawArcSideArrows(const FeatureArc* arc) {
    if (!arc || !arc->beginNode || !arc->endNode) return;
    const FeaturePoint* firstVertex = arc->vertices && arc->vertices->vertex ? arc->vertices->vertex : arc->endNode;
    const FeaturePoint* before = arc->beginNode;
    for (const ArcVertex* v = arc->vertices; v; v = v->next)
        if (v->vertex) before = v->vertex;
    const Mpoint2 b = screenOf(arc->beginNode), f = screenOf(firstVertex);
    const Mpoint2 l = screenOf(before), n = screenOf(arc->endNode);
    rdSetLineStyle(0, 1);
    sideArrow(b, f.x - b.x, f.y - b.y);
    sideArrow(n, n.x - l.x, n.y - l.y);
}
