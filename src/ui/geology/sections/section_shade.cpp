#include "ui/geology/sections/section_shade.h"

#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "work/display/iso/isosurface_data.h"
#include "work/geology/sections/xsection.h"

namespace {

// A section through the 3D mesh or grid carries that object's values.
bool xsiCarriesData(const XSection* s) { return s->kind == 1 || s->kind == 2; }

bool xsiHasActiveData(const XSection* s) {
    if (s->kind == 1) return me3DMesh.nodes.scalarDataSets.active != nullptr;
    if (s->kind == 2) return gd3DGrid.scalarDataSets.active != nullptr;
    return false;
}

void xsiCount(long long* count, bool* plain) {
    for (const XSection* s = xsectionList; s; s = s->next) {
        if (!s->visible) continue;
        long long n = 0;
        for (const XSectionLayer* l = s->layers; l; l = l->next) {
            if (l->trilist) n += l->trilist->ntris;
            if (crossSectionOptions.displayVectors && l->arrowList) n += l->arrowList->ntris;
        }
        *count += n;
        if (n > 0 && xsiCarriesData(s)) *plain = false;
    }
}

bool xsiShade(SdShadePass* pass) {
    const CrossSectionOptions& o = crossSectionOptions;
    for (XSection* s = xsectionList; s; s = s->next) {
        if (!s->visible) continue;
        const double angle = xsShadeFeatureAngle(s);
        const bool data = xsiHasActiveData(s);
        for (XSectionLayer* l = s->layers; l; l = l->next) {
            const Material* m = l->material;
            const bool fringed = o.displayFringes && !(m && m->overrideFringe);
            if (l->trilist) {
                if (fringed) sdFringedXsectDrawn = true;
                if (!sdiShadeTriList(*pass, l->trilist, m ? m->color : 1, false, fringed ? 1 : 0, nullptr, angle, data))
                    return false;
            }
            if (o.displayVectors && l->arrowList &&
                !sdiShadeTriList(*pass, l->arrowList, o.vectorColor, true, vectorOptions.varyColorWithMagnitude ? 1 : 0,
                                 nullptr, 0.0, true))
                return false;
        }
    }
    return true;
}

void xsiLines(SdHiddenLinePass* pass) {
    const CrossSectionOptions& o = crossSectionOptions;
    const int vectorColour = sdiHiddenLineVectorColour(*pass, o.vectorColor, vectorOptions.varyColorWithMagnitude != 0);
    for (XSection* s = xsectionList; s && !pass->failed; s = s->next) {
        if (!s->visible) continue;
        const double angle = xsShadeFeatureAngle(s);
        for (XSectionLayer* l = s->layers; l; l = l->next) {
            const Material* m = l->material;
            if (l->trilist)
                sdiStoreHiddenLinePolygons(*pass, l->trilist, sdiHiddenLineColour(*pass, m ? m->color : 1, o.displayFringes != 0),
                                           angle);
            // The vectors keep every edge, whatever the section's angle.
            if (o.displayVectors && l->arrowList) sdiStoreHiddenLinePolygons(*pass, l->arrowList, vectorColour, 0.0);
        }
    }
}

}  // namespace

double xsShadeFeatureAngle(const XSection* s) {
    if (!xsiCarriesData(s)) return 0.0;
    if (s->fromIsoSurfaces) return isoSurfaceOptions.interiorEdgeRemoval ? isoSurfaceOptions.featureAngle : 0.0;
    return crossSectionOptions.interiorEdgeRemoval ? 1.0 : 0.0;
}

void xsConnectShading() {
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_CROSS_SECTIONS];
    e.count = xsiCount;
    e.shade = xsiShade;
    e.hiddenLines = xsiLines;
}
