// The Delete command's rows for the current coverage's points, arcs and
// polygons.
#include <initializer_list>

#include "ui/common/delete_hooks.h"
#include "data/map/featureedit/featureedit.h"
#include "ui/map/featureedit/featureedit_ui.h"
#include "ui/map/featureedit/featureedit_tools.h"

namespace {

int selectedPoints() {
    int n = 0;
    if (const Coverage* c = currentCoverage)
        for (const FeaturePointList* list : {&c->nodes, &c->points})
            for (const FeaturePoint* p = list->head; p; p = p->next) n += p->selected ? 1 : 0;
    return n;
}

int selectedArcs() {
    int n = 0;
    if (const Coverage* c = currentCoverage)
        for (const FeatureArc* a = c->arcs.head; a; a = a->next) n += a->selected ? 1 : 0;
    return n;
}

// The universal polygon (id 0) is never one of them.
int selectedPolys() {
    int n = 0;
    if (const Coverage* c = currentCoverage)
        for (const FeaturePoly* p = c->polys.head; p; p = p->next) n += p->selected && p->id > 0 ? 1 : 0;
    return n;
}

}  // namespace

void feDeleteSelectedPolys() {
    Coverage* c = currentCoverage;
    if (!c) return;
    const int count = selectedPolys();
    if (count == 0) return;
    // Every polygon but the universal one: the list starts over with it.
    if (count + 1 == c->polys.count) {
        feDeleteFeaturePolys(c);
        return;
    }
    // The arcs keep their places; their sides on these polygons go back to
    // unused with them.
    for (FeaturePoly* p = c->polys.head; p;) {
        FeaturePoly* next = p->next;
        if (p->selected && p->id > 0) feDeleteFeaturePoly(c, &p);
        p = next;
    }
}

void feDeleteAllSelectedArcs() {
    Coverage* c = currentCoverage;
    if (!c) return;
    const int count = selectedArcs();
    if (count == 0) return;
    if (count < c->arcs.count) {
        feDeleteSelectedFeatureArcs(count);
        return;
    }
    // Every arc goes: no arc is left for the polygons, so nothing is asked.
    while (FeatureArc* a = c->arcs.head) feDeleteFeatureArc(c, &a, 1);
    feDeleteFeaturePolys(c);
}

void feConnectFeatureEdit() {
    GsDeleteRow& points = gsDeleteHooks.rows[GS_DELETE_FEATURE_POINTS];
    points.selected = [] { return selectedPoints() > 0; };
    points.remove = [] { feDeleteSelectedFeaturePoints(selectedPoints()); };
    GsDeleteRow& arcs = gsDeleteHooks.rows[GS_DELETE_ARCS];
    arcs.selected = [] { return selectedArcs() > 0; };
    arcs.bordersPolygon = [] {
        if (const Coverage* c = currentCoverage)
            for (const FeatureArc* a = c->arcs.head; a; a = a->next)
                if (a->selected && (a->sides[0].polygon || a->sides[1].polygon)) return true;
        return false;
    };
    arcs.remove = feDeleteAllSelectedArcs;
    GsDeleteRow& polys = gsDeleteHooks.rows[GS_DELETE_POLYGONS];
    polys.selected = [] { return selectedPolys() > 0; };
    polys.remove = feDeleteSelectedPolys;
}
