// The items every object's scene drawer shares, and the display
// subsystem's own part of the scene.
#include "ui/display/scene_items.h"

#include <cstdio>
#include <cstring>

#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/display/vector_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh_options.h"
#include "data/tin/tin_options.h"
#include "render/render_hooks.h"
#include "render/scene/legends.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/shading/lighting_options.h"
#include "render/style/colors.h"
#include "render/style/draw_calls.h"
#include "ui/display/contour/legend_sources.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/iso/iso.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"

// A display that colours by scalar value has to be part of this test; otherwise, when it is the
// only one on, its colours come from whatever ramp was selected before.
void dpPrepareContourRamp() {
    const bool any = tinDisplay.displayContours || grid2DDisplay.displayContours || mesh2DDisplay.displayContours ||
                     mesh3DDisplay.displayContours || grid3DDisplay.displayGridContours ||
                     grid3DDisplay.displayLayerContours || crossSectionOptions.displayContours ||
                     dataColor2D.displayDataColors || dataColor3D.displayDataColors;
    if (any) dpSelectColorRamp(1);
}

// The bounds start inverted, so a maximum below the minimum tells the caller that no data was
// found. The maximum comes first here, unlike in valueRange below.
void dpSceneScalarRange(double* maximum, double* minimum) {
    *maximum = -1e37;
    *minimum = 1e37;
    fnGetActiveScalarRange(maximum, minimum, 0);
}

// Method 1 qualifies with or without labels, method 0 only without them; any other method gives
// false.
bool dpOwnContourDrawer() {
    return contourOptions.contouringMethod == 1 || (contourOptions.contouringMethod == 0 && !contourOptions.labelContours);
}

// Call this before drawing: the layer applies to what follows, and the legend flag is raised
// whether or not a contour then appears.
void dpBeginSceneContours(DpScenePass* pass, double* maximum, double* minimum) {
    dpSetLayer("_contours");
    pass->legends.contours = 1;
    dpSceneScalarRange(maximum, minimum);
}

// The list arrives untyped, so the caller must pass a real ContourLabel list; the cast cannot
// check it.
void dpDrawSceneContourLabels(void* labels, BYTE* interrupt) {
    if (labels) cnDrawContourLabels(static_cast<ContourLabel*>(labels), interrupt);
}

// The legend flag is raised only once arrows have been drawn. A hidden object or one without a
// list returns early and leaves the flag as an earlier object set it.
void dpDrawSceneArrows(DpScenePass* pass, bool shown, TriList* list, int color) {
    if (!shown || !list) return;
    dpSetLayer("_arrows");
    rdSetLineStyle(0, 1);
    arDrawArrows(list, color);
    pass->legends.vectors = 1;
}

void dpDrawSceneLabelsItem(DpScenePass* pass, bool shown, void* labels) {
    if (!shown || !labels) return;
    dpSetLayer("_clabels");
    // The pass's own interrupt byte is handed on, not a copy, so a stop during the labels is
    // visible to the rest of the pass.
    dpDrawSceneContourLabels(labels, &pass->interrupt);
}

namespace {

// ---- Iso-surfaces ------------------------------------------------------------------------------

bool drawIsoSurfaces(DpScenePass* p) {
    dpSetFullLayer("zuv_isosurf", "", "");
    if (mesh3DDisplay.displayIsosurfaces) p->legends.isoSurfaces = isDisplayIsoSurfaces(1) ? 1 : 0;
    // The grid's iso-surfaces are left out while orthoMode is on; the mesh's above do not depend
    // on it. The argument selects the source, 1 for the mesh and 0 for the grid.
    if (orthoMode == 0 && grid3DDisplay.displayIsosurfaces) p->legends.isoSurfaces = isDisplayIsoSurfaces(0) ? 1 : 0;
    return true;
}

// The surfaces (slots 1 to 12) and caps (0 to 12); they count as nothing
// found.
bool walkIsoSurfaces(VwExtentsWalk* walk) {
    if (!(mesh3DDisplay.displayIsosurfaces || grid3DDisplay.displayIsosurfaces) || !isoSurfaceData.initialised)
        return false;
    // A slot may be empty, or hold a value without a list, so both pointers are tested before the
    // box is walked.
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces)
        if (s && s->list) vwWalkBox(walk, s->list);
    for (const IsoCapRange* c : isoSurfaceData.caps)
        if (c && c->list) vwWalkBox(walk, c->list);
    return false;
}

// ---- Colour legends ------------------------------------------------------------------------------

// Contours and iso-surfaces in the scene, fringes in a rendered picture.
bool scalarLegend(const DpLegendRequest& r, ColorLegendBox* box) {
    // Mode -1 means no legend, 0 the contour legend and 1 the fringe legend. A plain scene whose
    // only display is contours with colorOption 0 and method 0 stays at -1, and so does any
    // rendered picture with shadingAlgorithm 0.
    int mode = -1;
    if (!r.rendered &&
        (r.isoSurfaces || (r.contours && (contourOptions.colorOption == 1 || contourOptions.contouringMethod == 1))))
        mode = 0;
    else if (r.rendered &&
             (fringeOptions.displayFringes || (crossSectionOptions.displayFringes && r.fringesXsect) || r.fringes) &&
             shadingAlgorithm != 0 && !r.noFringeLegend)
        mode = 1;
    // The order of these tests matters: the query must not run with mode -1, and it has to fill
    // the title before the title is compared. The box may therefore have been written to even when
    // the result is false.
    return mode >= 0 &&
           cnGetScalarLegend(&box->minimum, &box->maximum, box->title, sizeof box->title, &box->exponent,
                             static_cast<BYTE>(mode)) &&
           std::strcmp(box->title, "__NONE__") != 0;
}

// Arrows need a legend only when their colour varies with magnitude. In a rendered picture the
// vectors flag is not asked for; any shading algorithm but 0 is enough.
bool vectorLegend(const DpLegendRequest& r, ColorLegendBox* box) {
    return vectorOptions.varyColorWithMagnitude && ((!r.rendered && r.vectors) || (r.rendered && shadingAlgorithm != 0)) &&
           cnGetVectorLegend(&box->minimum, &box->maximum, box->title, sizeof box->title, &box->exponent);
}

// ---- The colour ramp's range ---------------------------------------------------------------------

void valueRange(int isVector, double* minimum, double* maximum) {
    *minimum = 1e37;
    *maximum = -1e37;
    // A range the user specified is passed on as it stands, without a look at the data.
    if (!isVector) {
        if (fringeOptions.specifiedRange) {
            *minimum = fringeOptions.minimum;
            *maximum = fringeOptions.maximum;
        } else {
            // This call takes the maximum first, the reverse of this function's own order; as both
            // are double pointers, a mix-up would still compile.
            fnGetActiveScalarRange(maximum, minimum, 0);
        }
        return;
    }
    arGetVectorColorRange(minimum, maximum);
}

}  // namespace

// These are plain assignments into shared tables, so a second call changes nothing, but the first
// must come before a scene is drawn or its extents are walked.
void dpConnectDisplayScene() {
    dpSceneDrawers[DP_SLOT_ISO_SURFACES].draw = drawIsoSurfaces;
    vwExtentsSteps[VW_STEP_ISO_SURFACES] = walkIsoSurfaces;
    dpColorLegendSources[DP_RAMP_SCALARS] = scalarLegend;
    dpColorLegendSources[DP_RAMP_VECTORS] = vectorLegend;
    rdObjectHooks.valueRange = valueRange;
}
