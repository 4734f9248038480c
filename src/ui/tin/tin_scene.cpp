// Each visible TIN in the scene pass: contours, triangles, boundary,
// circumcircles, Thiessen polygons, vectors, vertices, their labels and the
// contour labels; the vertices in the extents walk; the on-screen flags of
// vertices and triangles.
#include "ui/tin/tin_scene.h"

#include <cstdint>
#include <cstring>

#include "data/tin/tin.h"
#include "foundation/chain_streams.h"
#include "data/tin/tin_options.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "ui/common/item_draw.h"
#include "ui/display/scene_items.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"

namespace {

// Draws the parts of one TIN that are switched on and that it has data for, later parts over
// earlier ones. False means that the user interrupted the drawing, and the caller then gives up
// the remaining TINs too.
bool drawTin(Tin* tin, DpScenePass& p) {
    const bool hasTriangles = tin->triangles.first != nullptr;
    const bool hasVertices = tin->vertices.first != nullptr;
    // The name may fill its array without a terminator, so it is copied into a buffer one
    // character longer and ended there.
    char name[sizeof tin->name + 1];
    std::memcpy(name, tin->name, sizeof tin->name);
    name[sizeof tin->name] = '\0';
    // Set before any part is drawn, since the parts below name only their own suffix, such as
    // "_contours".
    dpSetBaseLayer("zuv_tin_", name);
    if (tinDisplay.displayContours && hasTriangles) {
        dpSetLayer("_contours");
        p.legends.contours = 1;
        dpPrepareContourRamp();
        // Cleared first, so that the test after the call sees an interrupt raised by these
        // contours and not an earlier one.
        p.interrupt = 0;
        cnDisplayAllContours(tin, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (tinDisplay.triangles.display && hasTriangles) {
        dpSetLayer("_triangles");
        // The triangles take the colour of the TIN's material, where the boundary and the circles
        // take a display style.
        rdSetColor(dpiTinMaterialColor(tin));
        rdSetLineStyle(0, 1);
        dpDrawTriangles(tin->triangles.first, &p.interrupt);
        if (p.interrupt) return false;
    }
    if (tinDisplay.boundary.display && hasTriangles) {
        dpSetLayer("_boundary");
        dpApplyDisplayStyle(&tinDisplay.boundary);
        dpDrawTinBoundary(tin->triangles.first);
    }
    // Circumcircles, like the Thiessen polygons below, are figures of the horizontal plane and are
    // left out of other views.
    if (tinDisplay.circumcircles.display && vwView.planView && hasTriangles) {
        dpSetLayer("_ccircles");
        dpApplyDisplayStyle(&tinDisplay.circumcircles);
        dpDrawCircumcircles(tin->triangles.first);
    }
    if (tinDisplay.thiessenPolygons.display && vwView.planView && hasTriangles) {
        dpSetLayer("_thiessen");
        dpApplyDisplayStyle(&tinDisplay.thiessenPolygons);
        dpDrawThiessenPolygons(tin->triangles.first);
    }
    // Arrows depend on an active vector data set, not on triangles.
    if (tinDisplay.displayVectors && tin->vertices.vectorDataSets.active)
        dpDrawSceneArrows(&p, true, tinVectorTriList(tin), tinDisplay.vectorColor);
    if (tinDisplay.displayVertices) {
        dpSetLayer("_nodes");
        dpDrawTinVertices(tin->vertices);
    }
    if (tinDisplay.elevations.display && hasVertices) {
        dpSetLayer("_elevations");
        dpDrawTinVertexElevations(tin->vertices);
    }
    if (tinDisplay.vertexNumbers.display && hasVertices) {
        dpSetLayer("_nodenums");
        dpDrawTinVertexNumbers(tin->vertices, &tinDisplay.vertexNumbers);
    }
    // Called even with contours off: the switch is passed along with the labels.
    dpDrawSceneLabelsItem(&p, tinDisplay.displayContours, tin->contourLabels);
    if (p.interrupt) return false;
    return true;
}

// Draws the visible TINs that have vertices, in list order, and stops at the first interrupted
// one.
bool drawTins(DpScenePass* p) {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->vertices.first || !tin->visible) continue;
        if (!drawTin(tin, *p)) return false;
    }
    // The contour intervals are set from the scalar range of the scene once all TINs are drawn; an
    // interrupted pass returns before this.
    if (tnActiveTin && tinDisplay.displayContours) {
        double maximum, minimum;
        dpSceneScalarRange(&maximum, &minimum);
        cnInitContourIntervals(maximum, minimum);
    }
    return true;
}

// How many vertices ahead the box walk asks for: far enough to cover the
// wait for memory, a page or so, near enough to stay in the first cache.
constexpr std::uintptr_t kAhead = 16;

// Every vertex of each visible TIN while anything of the TINs is shown.
bool walkTins(VwExtentsWalk* walk) {
    // With every TIN display switch off, the TINs must not widen the view, so nothing is walked.
    const TinDisplayOptions& o = tinDisplay;
    if (!(o.displayVertices || o.triangles.display || o.displayContours || o.boundary.display ||
          o.elevations.display || o.vertexNumbers.display || o.thiessenPolygons.display || o.circumcircles.display ||
          o.displayVectors))
        return false;
    bool found = false;
    for (const Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible || !tin->vertices.first) continue;
        found = true;
        // A box along the world axes is fixed by its two extreme corners, so two points stand for
        // all the vertices. Vertices (0, 5, 1) and (4, 2, 3) give the corners (0, 2, 1) and (4, 5,
        // 3), neither of them a vertex. Any other walk gets every vertex below, as corners that
        // are not vertices could make its extents too large.
        if (walk->worldOnly && !walk->gridFrame) {
            // Only the world box: the TIN's own box, kept in registers, then
            // its two corners into the walk.
            const TinVertex* v = tin->vertices.first;
            // Starting from the first vertex instead of zero keeps the origin out of a box that
            // lies far from it.
            double lo[3] = {v->x, v->y, v->z}, hi[3] = {v->x, v->y, v->z};
            for (v = v->next; v; v = v->next) {
                // Asks for memory further along the list before the loop gets there; it has no
                // effect on the box.
                gmFetchAheadAlongList(v, kAhead);
                lo[0] = v->x < lo[0] ? v->x : lo[0];
                hi[0] = v->x > hi[0] ? v->x : hi[0];
                lo[1] = v->y < lo[1] ? v->y : lo[1];
                hi[1] = v->y > hi[1] ? v->y : hi[1];
                lo[2] = v->z < lo[2] ? v->z : lo[2];
                hi[2] = v->z > hi[2] ? v->z : hi[2];
            }
            vwWalkPoint(walk, lo[0], lo[1], lo[2]);
            vwWalkPoint(walk, hi[0], hi[1], hi[2]);
            continue;
        }
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) vwWalkPoint(walk, v->x, v->y, v->z);
    }
    // Arrows widen the view even for a hidden TIN.
    if (o.displayVectors)
        for (const Tin* tin = tnFirstTin; tin; tin = tin->next)
            if (tin->displayList) vwWalkBox(walk, tin->displayList);
    return found;
}

// A triangle is on screen when one of its corners is.
void cullTins(double width, double height) {
    // Hidden TINs are skipped and keep the flags they had.
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible) continue;
        // The vertices are flagged before the triangles, whose flags are made from those of their
        // corners.
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->visible = vwPointOnScreen(width, height, v->x, v->y, v->z);
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) {
            std::uint8_t any = 0;
            // A missing corner counts as off screen.
            for (TinVertex* corner : t->corners)
                if (corner && corner->visible) any = 1;
            t->visible = any;
        }
    }
}

// The counterpart of cullTins for when everything counts as on screen: it sets the same flags
// without testing a position.
void markTinsOnScreen() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        if (!tin->visible) continue;
        for (TinVertex* v = tin->vertices.first; v; v = v->next) v->visible = 1;
        for (TinTriangle* t = tin->triangles.first; t; t = t->next) t->visible = 1;
    }
}

}  // namespace

// Puts the functions above into the tables that the render code calls through; until this has run,
// the TINs' entries do not lead here. Running it again stores the same pointers.
void tnConnectScene() {
    dpSceneDrawers[DP_SLOT_TINS].draw = drawTins;
    vwExtentsSteps[VW_STEP_TINS] = walkTins;
    rdObjectHooks.kinds[RD_KIND_TINS].cull = cullTins;
    rdObjectHooks.kinds[RD_KIND_TINS].markAllOnScreen = markTinsOnScreen;
}
