/*
 * Opens the information dialog that fits the current module and fills it from the global object
 * and selection lists. The dialogs here share one course: return early if nothing suitable is
 * selected (the map has no such test), bring up the window, write any totals, then pass the list
 * to giiRunStepping with a callback that fills in one object. A second callback, where given,
 * paints the material swatch. The fill functions write straight to fixed control numbers of their
 * dialog, so those numbers must agree with the dialog's layout.
 */
#include "ui/select/info/get_info.h"

#include <algorithm>

#include "foundation/geom2d.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/solids/solid.h"
#include "data/map/coverage/coverage.h"
#include "data/datasets/material.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/grid/grid.h"
#include "foundation/trilist.h"
#include "ui/select/info/get_info_steps.h"
#include "ui/select/selection/selection_lists.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "data/tin/vertex_geometry.h"
#include "ui/interp/scatter/scatter_active.h"

namespace {

// The first five numbers name dialogs, while kSwatch is the control within the TIN, solid and
// region dialogs that shows the material colour.
constexpr int kTinDialog = 81;
constexpr int kSolidDialog = 82;
constexpr int kRegionDialog = 100;
constexpr int kBoreholeDialog = 103;
constexpr int kMapDialog = 254;
constexpr int kSwatch = 15;

SelectionCell* nextCell(SelectionCell* c) { return c->next; }
Coverage* nextCoverage(Coverage* c) { return c->next; }

// An object without a material gets colour 0, so callers can pass the pointer unchecked.
int colorOf(const Material* m) { return m ? m->color : 0; }

// The elevation extremes of a vertex chain; false when it has none, and
// then nothing is shown for them.
bool zExtremes(const TinVertex* first, double* lo, double* hi) {
    // The bounds are left unwritten here, so callers initialise them and pass the false result on
    // to blank the fields.
    if (!first) return false;
    *lo = *hi = first->z;
    for (const TinVertex* v = first->next; v; v = v->next) {
        *lo = std::min(*lo, v->z);
        *hi = std::max(*hi, v->z);
    }
    return true;
}

// The control for the maximum comes before the one for the minimum, while the values come as lo,
// then hi; swapping either pair exchanges the two fields without any compile error.
void setExtremes(int dialog, int maxControl, int minControl, bool defined, double lo, double hi, int digits) {
    if (!defined) {
        tkSetText(dialog, maxControl, "");
        tkSetText(dialog, minControl, "");
        return;
    }
    giiSetReal(dialog, maxControl, hi, digits);
    giiSetReal(dialog, minControl, lo, digits);
}

// Fills three controls in a row, so first = 22 writes x, y and z to 22, 23 and 24. The dialog must
// keep these numbers consecutive.
void setPoint(int dialog, int first, double x, double y, double z, int digits) {
    giiSetReal(dialog, first, x, digits);
    giiSetReal(dialog, first + 1, y, digits);
    giiSetReal(dialog, first + 2, z, digits);
}

void setPoint(int dialog, int first, const Mpoint3& p) { setPoint(dialog, first, p.x, p.y, p.z, 3); }

// The "All" part of the TIN and solid dialogs: counts in 11 and 12, the
// elevation extremes over the objects that have any in 13 and 14.
struct Totals {
    long vertices = 0, triangles = 0;
    bool defined = false;
    double lo = 0, hi = 0;

    // An object without elevations still adds its counts, but its l and h are ignored. The defined
    // flag makes the first real range replace the initial zeros; otherwise objects between 120 and
    // 150 would report a minimum of 0.
    void add(long v, long t, bool any, double l, double h) {
        vertices += v;
        triangles += t;
        if (!any) return;
        lo = defined ? std::min(lo, l) : l;
        hi = defined ? std::max(hi, h) : h;
        defined = true;
    }
    void show(int dialog) const {
        tkSetLong(dialog, 11, static_cast<std::int32_t>(vertices));
        tkSetLong(dialog, 12, static_cast<std::int32_t>(triangles));
        setExtremes(dialog, 13, 14, defined, lo, hi, 3);
    }
};

}  // namespace

void giiSetReal(int dialog, int control, double value, int digits) {
    // The caller gives the decimals it wants, and tkExponentDigits picks the digits argument from
    // them and the size of the value.
    tkSetReal(dialog, control, value, tkExponentDigits(value, digits));
}

// ---- TINs ------------------------------------------------------------------------------------

void giiFillTinInfo(const Tin* tin) {
    if (!tin) return;
    const int n = kTinDialog;
    tkSetText(n, 16, tin->name);
    tkSetLong(n, 244, tin->id);
    tkSetLong(n, 17, tin->vertices.count);
    tkSetLong(n, 18, tin->triangles.count);
    double lo = 0, hi = 0;
    const bool defined = zExtremes(tin->vertices.first, &lo, &hi);
    setExtremes(n, 19, 20, defined, lo, hi, 3);
    double area = 0.0;
    // The area is added up afresh on each fill, so stepping to a TIN costs one walk over its
    // triangles and, for the extremes, one over its vertices.
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) area += gmComputeTriangleArea2D(t);
    giiSetReal(n, 21, area, 3);
    setPoint(n, 22, tin->iconPoint[0], tin->iconPoint[1], tin->iconPoint[2], 3);
}

void giShowTinInfo() {
    if (!seSelectedTins.first) return;
    const int n = kTinDialog;
    tkFindWindow(n, 1, 1);
    Totals totals;
    // The totals run over the whole TIN list, not just the selection, and are written once because
    // stepping does not change them.
    for (const Tin* t = tnFirstTin; t; t = t->next) {
        double l = 0, h = 0;
        const bool any = zExtremes(t->vertices.first, &l, &h);
        totals.add(t->vertices.count, t->triangles.count, any, l, h);
    }
    totals.show(n);
    auto tinOf = [](SelectionCell* c) { return static_cast<const Tin*>(c->item); };
    // The callbacks capture locals by reference, which holds only as long as they are not kept
    // after this call returns.
    giiRunStepping<SelectionCell>(
        n, seSelectedTins.first, nextCell, [&](SelectionCell* c) { giiFillTinInfo(tinOf(c)); },
        [&](SelectionCell* c) { gnFillCanvas(n, kSwatch, colorOf(tinOf(c)->material)); }, true);
}

// ---- Solids ----------------------------------------------------------------------------------

void giiFillSolidInfo(const Solid* solid) {
    if (!solid) return;
    const int n = kSolidDialog;
    tkSetText(n, 16, solid->name);
    const TriList* list = solid->trilist;
    tkSetLong(n, 17, list ? list->nverts : 0);
    tkSetLong(n, 18, list ? list->ntris : 0);
    // The arguments are evaluated even when the extremes are undefined, so the null tests on list
    // are needed here as well as in the defined flag.
    setExtremes(n, 19, 20, list && list->nverts > 0, list ? list->bmin[2] : 0, list ? list->bmax[2] : 0, 4);
    giiSetReal(n, 21, solid->volume, 6);
    setPoint(n, 22, solid->centroid[0], solid->centroid[1], solid->centroid[2], 4);
}

void giShowSolidInfo() {
    if (!seSelectedSolids.first) return;
    const int n = kSolidDialog;
    tkFindWindow(n, 1, 1);
    Totals totals;
    // A solid without a triangle list adds nothing, and one with an empty list adds its counts but
    // not its bounding box.
    for (const Solid* s = solidList; s; s = s->next)
        if (const TriList* list = s->trilist)
            totals.add(list->nverts, list->ntris, list->nverts > 0, list->bmin[2], list->bmax[2]);
    totals.show(n);
    auto solidOf = [](SelectionCell* c) { return static_cast<const Solid*>(c->item); };
    giiRunStepping<SelectionCell>(
        n, seSelectedSolids.first, nextCell, [&](SelectionCell* c) { giiFillSolidInfo(solidOf(c)); },
        [&](SelectionCell* c) { gnFillCanvas(n, kSwatch, colorOf(solidOf(c)->material)); }, false);
}

// ---- Boreholes -------------------------------------------------------------------------------

void giiFillBhRegionInfo(const BoreholeContact* region) {
    if (!region) return;
    const int n = kRegionDialog;
    if (const Borehole* b = region->borehole) {
        tkSetText(n, 11, b->name);
        setPoint(n, 12, b->topPoint);
        // The second point starts at 16 rather than 15 because control 15 is the swatch in this
        // dialog.
        setPoint(n, 16, b->bottomPoint);
    }
    setPoint(n, 19, region->x, region->y, region->z, 3);
    // A region always has a contact below; a bottom contact on its own
    // shows its own point for both.
    const BoreholeContact* below = region->next ? region->next : region;
    // The two points shown are the ends of the region: the contact itself and the next one down
    // the hole.
    setPoint(n, 22, below->x, below->y, below->z, 3);
}

void giShowBhRegionInfo() {
    if (!seSelectedBhRegions.first) return;
    const int n = kRegionDialog;
    tkFindWindow(n, 1, 1);
    auto regionOf = [](SelectionCell* c) { return static_cast<const BoreholeContact*>(c->item); };
    giiRunStepping<SelectionCell>(
        n, seSelectedBhRegions.first, nextCell, [&](SelectionCell* c) { giiFillBhRegionInfo(regionOf(c)); },
        [&](SelectionCell* c) {
            if (tkIsWindowShown(n)) gnFillCanvas(n, kSwatch, colorOf(regionOf(c)->material));
        },
        false);
}

// Takes the selection entry rather than a borehole because the entry's item is a contact, and the
// hole is reached through it. An item of another type would be misread by the cast.
void giiFillBoreholeInfo(const SelectionCell* entry) {
    if (!entry) return;
    const Borehole* b = static_cast<const BoreholeContact*>(entry->item)->borehole;
    if (!b) return;
    const int n = kBoreholeDialog;
    tkSetText(n, 11, b->name);
    giiSetReal(n, 12, b->waterTableElevation, 3);
    setPoint(n, 13, b->topPoint);
    setPoint(n, 16, b->bottomPoint);
    tkSetLong(n, 19, b->sampleCount);
}

void giShowBoreholeInfo() {
    if (!seSelectedBoreholes.first) return;
    const int n = kBoreholeDialog;
    tkFindWindow(n, 1, 1);
    giiRunStepping<SelectionCell>(n, seSelectedBoreholes.first, nextCell,
                                  [](SelectionCell* c) { giiFillBoreholeInfo(c); }, nullptr, false);
}

// ---- The map ---------------------------------------------------------------------------------

namespace {

// Every coverage holds its universal polygon, which is not counted.
int polygonsOf(const Coverage* c) { return std::max(0, c->polys.count - 1); }

}  // namespace

void giiFillMapInfo(const Coverage* coverage) {
    const int n = kMapDialog;
    // Without a coverage the five fields are blanked rather than left with earlier figures.
    if (!coverage) {
        for (int id : {25, 21, 22, 23, 24}) tkSetText(n, id, "");
        return;
    }
    tkSetText(n, 25, coverage->name);
    tkSetLong(n, 21, coverage->points.count);
    tkSetLong(n, 22, coverage->nodes.count);
    tkSetLong(n, 23, coverage->arcs.count);
    // A coverage whose list holds 4 polygons shows 3, and an empty list shows 0 instead of -1.
    tkSetLong(n, 24, polygonsOf(coverage));
}

// There is no early return, so the dialog comes up with zero totals even when no coverage exists.
void giShowMapInfo() {
    const int n = kMapDialog;
    tkFindWindow(n, 1, 1);
    long points = 0, nodes = 0, arcs = 0, polygons = 0;
    for (const Coverage* c = coverages; c; c = c->next) {
        points += c->points.count;
        nodes += c->nodes.count;
        arcs += c->arcs.count;
        polygons += polygonsOf(c);
    }
    tkSetLong(n, 11, static_cast<std::int32_t>(points));
    tkSetLong(n, 12, static_cast<std::int32_t>(nodes));
    tkSetLong(n, 13, static_cast<std::int32_t>(arcs));
    tkSetLong(n, 14, static_cast<std::int32_t>(polygons));
    // The coverage part starts at the current coverage; the one before it
    // is found from the head of the list.
    Coverage* start = currentCoverage ? currentCoverage : coverages;
    // The stepping goes over the coverages themselves instead of selection cells, hence the
    // different element type and next function.
    giiRunStepping<Coverage>(n, coverages, nextCoverage, [](Coverage* c) { giiFillMapInfo(c); }, nullptr, false,
                             start);
}

// ---- Dispatch --------------------------------------------------------------------------------

void giShowInfo() {
    switch (currentModule) {
        case MODULE_TIN: giShowTinInfo(); break;
        case MODULE_SOLID: giShowSolidInfo(); break;
        case MODULE_BOREHOLE:
            // Selected regions take precedence; the borehole dialog is reached only when no region
            // is selected.
            if (seSelectedBhRegions.first)
                giShowBhRegionInfo();
            else
                giShowBoreholeInfo();
            break;
        case MODULE_2DMESH:
            // Meshes and grids are tested for existence, not selection, since their dialogs
            // describe the whole object.
            if (me2DMesh.nodes.first) giShowMeshInfo(true);
            break;
        case MODULE_3DMESH:
            if (me3DMesh.nodes.first) giShowMeshInfo(false);
            break;
        case MODULE_2DGRID:
            if (gd2DGrid.nodes) giShowGridInfo(true);
            break;
        case MODULE_3DGRID:
            if (gd3DGrid.nodes) giShowGridInfo(false);
            break;
        case MODULE_2DSCAT:
        case MODULE_3DSCAT:
            // One case serves both modules because giShowScatterInfo picks the 2D or 3D list from
            // the current module itself.
            if (seIsAnyScatteredDataSetSelected(scCurrentList())) giShowScatterInfo();
            break;
        case MODULE_MAP: giShowMapInfo(); break;
        default: break;
    }
}
