/*
 * Feeds the visible cross sections to the shaded, hidden-line and ray-traced renderers through
 * callbacks placed in their tables by xsConnectShading. The callbacks share one pattern: walk
 * xsectionList, skip hidden sections, then submit each layer's faces and, when vectors are
 * displayed, its arrows. Sections of kind 1 and 2 take their data state from the 3D mesh and the
 * 3D grid, which decides colouring, edge angles and flow tracing. In the shading pass a flow trace
 * may change a layer's material, so it runs before that material is read.
 */
#include "ui/geology/sections/section_shade.h"

#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include <string>

#include "foundation/transform.h"
#include "foundation/trilist.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/shade_groups.h"
#include "render/shading/hidden_line_pass.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "data/display/isosurface_data.h"
#include "data/geology/sections/xsection.h"
#include "work/media/film/film_options.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "ui/select/selection/selection_lists.h"

namespace {

// A section through the 3D mesh or grid carries that object's values.
bool xsiCarriesData(const XSection* s) { return s->kind == 1 || s->kind == 2; }

// The active scalar set is looked up on the mesh or grid itself, so switching data sets there
// changes the answer without touching the section. Other kinds, such as cuts through solids (kind
// 0), give false.
bool xsiHasActiveData(const XSection* s) {
    if (s->kind == 1) return me3DMesh.nodes.scalarDataSets.active != nullptr;
    if (s->kind == 2) return gd3DGrid.scalarDataSets.active != nullptr;
    return false;
}

// Adds to the caller's count and can only clear plain, never set it, so the caller has to
// initialise both. The conditions for faces and arrows match those in xsiShade, so the count
// covers the triangles that pass submits.
void xsiCount(long long* count, bool* plain) {
    for (const XSection* s = xsectionList; s; s = s->next) {
        if (!s->visible) continue;
        long long n = 0;
        for (const XSectionLayer* l = s->layers; l; l = l->next) {
            if (l->trilist) n += l->trilist->ntris;
            if (crossSectionOptions.displayVectors && l->arrowList) n += l->arrowList->ntris;
        }
        *count += n;
        // A section without triangles leaves plain alone, even when it belongs to the mesh or
        // grid.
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
            // A traced layer is drawn through the trace's material, which the
            // pass's end gives back (outside a film loop).
            if (l->trilist && xsTracesFlow(s, l)) flGenFlowData(l->trilist, &l->material);
            // Read after the trace on purpose: flGenFlowData receives the address of l->material
            // and may put another material there.
            const Material* m = l->material;
            // A material with overrideFringe keeps its own colour even while fringes are
            // displayed; a layer without a material can still be fringed.
            const bool fringed = o.displayFringes && !(m && m->overrideFringe);
            if (l->trilist) {
                if (fringed) sdFringedXsectDrawn = true;
                // A traced layer's particles are its material's texture,
                // laid on through the coordinates the trace gave the list.
                const void* image = m && m->texture && l->trilist->texCoords ? m->texture : nullptr;
                if (!sdiShadeTriList(*pass, l->trilist, m ? m->color : 1, false, fringed ? 1 : 0, image, angle, data))
                    return false;
            }
            // Arrows go in with no texture and angle 0. A failure in either list ends the whole
            // pass with false.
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
    // One vector colour serves the whole pass, so it is worked out once before the walk.
    const int vectorColour = sdiHiddenLineVectorColour(*pass, o.vectorColor, vectorOptions.varyColorWithMagnitude != 0);
    // The loop has no return value to report with; it stops at the next section once the pass is
    // marked as failed.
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

// Every layer of every shown section as a node; n counts the layers over
// all of them. Hidden sections stay out of the traced picture as they stay
// out of the others.
int xsiConvertForRayTracer() {
    const CrossSectionOptions& o = crossSectionOptions;
    int n = 0;
    for (const XSection* s = xsectionList; s; s = s->next) {
        if (!s->visible) continue;
        for (const XSectionLayer* l = s->layers; l; l = l->next) {
            ++n;
            const Material* m = l->material;
            const std::string node = "Xsections_" + std::to_string(n);
            int result;
            // With material opacity on, the node uses the material's own name and opacity.
            // Otherwise, or when the layer has no material, it gets a name of its own such as
            // Xsection_material_3, so the common opacity is not stored under the shared material's
            // name.
            if (o.useMaterialOpacity && m)
                result = rtStoreTriListNode(node, m->name, m->color, m->opacity, l->trilist);
            else
                result = rtStoreTriListNode(node, "Xsection_material_" + std::to_string(n), m ? m->color : 1, o.opacity,
                                      l->trilist);
            // The first node that cannot be stored ends the conversion with 1; nodes stored before
            // it are not taken back here.
            if (result != 0) return 1;
        }
    }
    return 0;
}

// Counts layers in the same order as xsiConvertForRayTracer, so Xsections_Vectors_3 holds the
// arrows of the layer named Xsections_3. Arrows are fully opaque whatever the section opacity, and
// with vectors off the result is 0, meaning success with nothing stored.
int xsiConvertVectorsForRayTracer() {
    const CrossSectionOptions& o = crossSectionOptions;
    if (!o.displayVectors) return 0;
    int n = 0;
    for (const XSection* s = xsectionList; s; s = s->next) {
        if (!s->visible) continue;
        for (const XSectionLayer* l = s->layers; l; l = l->next) {
            ++n;
            if (rtStoreTriListNode("Xsections_Vectors_" + std::to_string(n), "Xsection_Vectors_material_" + std::to_string(n),
                             o.vectorColor, 1.0, l->arrowList) != 0)
                return 1;
        }
    }
    return 0;
}

}  // namespace

// Every condition has to hold: a trace mode is set, the layer has a material that does not
// override fringes, and the mesh or grid behind the section has an active vector set. A section
// cut from solids therefore never traces.
bool xsTracesFlow(const XSection* s, const XSectionLayer* l) {
    if (crossSectionOptions.flowTraceMode == 0) return false;
    if (!l->material || l->material->overrideFringe) return false;
    // Setting 2 limits tracing to sections in the current selection; other values leave the
    // selection out of it.
    if (flOptions.crossSections == 2 && !seInSelection(&seSelectedXSections, s)) return false;
    const bool vectors = (s->kind == 1 && me3DMesh.nodes.vectorDataSets.active) ||
                         (s->kind == 2 && gd3DGrid.vectorDataSets.active);
    if (!vectors) return false;
    // While a playback is being created, tracing goes on only if that animation is a flow trace;
    // outside creation this test passes.
    return !flPlayback.creating || flIsFlowTraceAnimation();
}

// Sections without mesh or grid data get 0 whatever the options say. For the others, one made from
// iso-surfaces follows the iso-surface options, so a feature angle of 30 there gives 30, while an
// ordinary one gets 1 when interior edges are removed and 0 when not.
double xsShadeFeatureAngle(const XSection* s) {
    if (!xsiCarriesData(s)) return 0.0;
    if (s->fromIsoSurfaces) return isoSurfaceOptions.interiorEdgeRemoval ? isoSurfaceOptions.featureAngle : 0.0;
    return crossSectionOptions.interiorEdgeRemoval ? 1.0 : 0.0;
}

// Faces and arrows are separate ray-tracer groups, whereas the shading entry handles both within
// one callback.
void xsConnectShading() {
    rtConvertGroups[RT_GROUP_CROSS_SECTIONS] = xsiConvertForRayTracer;
    rtConvertGroups[RT_GROUP_SECTION_VECTORS] = xsiConvertVectorsForRayTracer;
    SdSceneGroupEntry& e = sdSceneGroups[SD_GROUP_CROSS_SECTIONS];
    e.count = xsiCount;
    e.shade = xsiShade;
    e.hiddenLines = xsiLines;
}
