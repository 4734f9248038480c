// The cross sections in the scene pass and their step of the extents walk.
#include "ui/geology/sections/section_scene.h"

#include "data/display/contour_options.h"
#include "data/geology/cross_section_options.h"
#include "foundation/trilist.h"
#include "render/geometry/trilist_draw.h"
#include "render/scene/scene_extents.h"
#include "render/scene/scene_hooks.h"
#include "render/style/draw_calls.h"
#include "ui/display/scene_items.h"
#include "ui/geology/sections/section_commands.h"
#include "ui/media/dxf_export.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/geology/sections/xsection.h"
#include "toolkit/drawing/dxf_color.h"

namespace {

// Each part of the visible sections: its contours and their labels, its
// faces and its arrows; with colour fill, the fill mesh of all parts last.
bool drawCrossSections(DpScenePass* pass) {
    DpScenePass& p = *pass;
    rdSetLineStyle(0, 1);
    dpSetBaseLayer("zuv_xsection");
    const bool sections = xsectionList != nullptr;
    const bool fill = sections && crossSectionOptions.displayContours && contourOptions.contouringMethod == 1;
    if (fill) {
        dpPrepareContourRamp();
        mcResetXsectionFillMesh();
    }
    {
        TriList* list = nullptr;
        int color = 1;
        double angle = 0.0;
        ContourLabel** labels = nullptr;
        for (int i = 0; !p.trilistAbort && xsNextCrossSectionPart(i, &list, &color, &angle, &labels); ++i) {
            if (crossSectionOptions.displayContours) {
                p.legends.contours = 1;
                dpSetLayer("_contours");
                dpPrepareContourRamp();
                BYTE ownFlag = 0;
                mcContourXsectionTriList(list, labels, &ownFlag);
                if (labels && *labels) {
                    dpSetLayer("_clabel");
                    dpDrawSceneContourLabels(*labels, &ownFlag);
                }
            }
            dpSetLayer("_elements");
            if (list && !dpDrawTriList(list, color, crossSectionOptions.interiorEdgeRemoval ? angle : 0.0))
                p.interrupt = 1;
            if (dxExporting) dxWrite3DFaces(list, color);
            // A piece's arrows are its own list, built from its vertex vectors.
            TriList* arrowList = arCrossSectionArrowList(list);
            if (arrowList && list->vertVectors && crossSectionOptions.displayVectors) {
                rdSetLineStyle(0, 1);
                dpSetLayer("_arrows");
                arDrawArrows(arrowList, crossSectionOptions.vectorColor);
                p.legends.vectors = 1;
            }
        }
    }
    if (fill) dpPrepareContourRamp();
    if (fill) mcDrawXsectionFillMesh();
    return true;
}

// The boxes of the visible sections' pieces and their arrows.
bool walkCrossSections(VwExtentsWalk* walk) {
    bool found = false;
    for (const XSection* x = xsectionList; x; x = x->next) {
        if (!x->visible) continue;
        found = true;
        for (const XSectionLayer* layer = x->layers; layer; layer = layer->next) {
            if (layer->trilist) vwWalkBox(walk, layer->trilist);
            if (crossSectionOptions.displayVectors && layer->arrowList) vwWalkBox(walk, layer->arrowList);
        }
    }
    return found;
}

}  // namespace

void xsConnectScene() {
    dpSceneDrawers[DP_SLOT_CROSS_SECTIONS].draw = drawCrossSections;
    vwExtentsSteps[VW_STEP_CROSS_SECTIONS] = walkCrossSections;
}
